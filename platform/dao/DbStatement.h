#pragma once
// One prepared statement of a DbConnection; reset after every use so that
// no statement keeps a read open between calls (a transaction can always be
// ended). Owned by whoever prepared it; the connection must outlive it.
#include <string>
#include <vector>

#include "platform/dao/DbValue.h"

struct sqlite3;
struct sqlite3_stmt;

namespace yrel::dao {

class DbConnection;

class DbStatement {
 public:
  DbStatement() = default;
  DbStatement(DbConnection* connection, sqlite3_stmt* statement);
  DbStatement(DbStatement&& other) noexcept;
  DbStatement& operator=(DbStatement&& other) noexcept;
  DbStatement(const DbStatement&) = delete;
  DbStatement& operator=(const DbStatement&) = delete;
  ~DbStatement();

  bool Valid() const { return statement_ != nullptr; }
  // Binds the values to ?1, ?2, ... in order.
  void BindAll(const std::vector<DbValue>& values);
  void Bind(int index, const DbValue& value);
  // True while a row is there; a database error throws the matching CDaoException.
  bool Step();
  void Reset();
  int ColumnCount() const;
  std::string ColumnName(int index) const;
  // The declared type of a result column that is a plain table column, else "".
  std::string ColumnDeclType(int index) const;
  std::string ColumnTable(int index) const;
  std::string ColumnOrigin(int index) const;
  DbValue Column(int index) const;
  std::vector<DbValue> Row() const;

 private:
  DbConnection* connection_ = nullptr;
  sqlite3_stmt* statement_ = nullptr;
};

}  // namespace yrel::dao
