#pragma once
// A database made from a script in the engine's SQL: the statements, split
// at the ";" outside texts, names and dates, run in order (CREATE TABLE with
// the engine's field types, CREATE INDEX, CONSTRAINT ... REFERENCES, INSERT
// ...). A database kind keeps its schema as one such script, so every
// program that makes the file makes the same tables.
#include <string>
#include <string_view>
#include <vector>

class CDaoDatabase;

namespace yrel::dao {

std::vector<std::string> SplitScript(std::string_view script);
// Runs the statements on an open database; a failing one throws its CDaoException.
void RunScript(CDaoDatabase& database, std::string_view script);
// Makes the file (kErrDatabaseExists when it exists) and runs the script on
// it; a failing script leaves no file behind.
void CreateDatabaseFromScript(const std::string& path, std::string_view script);

}  // namespace yrel::dao
