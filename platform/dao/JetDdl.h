#pragma once
// The engine's data definition statements run on a database: CREATE TABLE
// (its field types, NOT NULL, DEFAULT, PRIMARY KEY, UNIQUE and CONSTRAINT
// clauses with REFERENCES ... ON UPDATE/DELETE CASCADE), CREATE [UNIQUE]
// INDEX ... ON ... [WITH PRIMARY], ALTER TABLE ... ADD|DROP [COLUMN] and
// ADD CONSTRAINT, DROP TABLE, DROP INDEX ... ON .... Internal.
#include "platform/dao/DbConnection.h"
#include "platform/dao/JetSql.h"

namespace yrel::dao {

void RunJetDdl(DbConnection& db, const JetStatement& statement);

}  // namespace yrel::dao
