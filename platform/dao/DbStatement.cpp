/*
 * Owns one compiled SQLite statement and carries values into it and out of it. Values are bound by
 * position, Step moves to a row or to the end, and the column readers copy from the current row,
 * so they are used between a Step that returned true and the next Step or Reset. Errors go through
 * the connection's ThrowError, which is why the statement keeps a pointer to it.
 */
#include "platform/dao/DbStatement.h"

#include <sqlite3.h>

#include <utility>

#include "platform/dao/DbConnection.h"

namespace yrel::dao {

DbStatement::DbStatement(DbConnection* connection, sqlite3_stmt* statement)
    : connection_(connection), statement_(statement) {}

DbStatement::DbStatement(DbStatement&& other) noexcept
    : connection_(std::exchange(other.connection_, nullptr)), statement_(std::exchange(other.statement_, nullptr)) {}

// The statement held so far is finalized before the new one is taken over. Without the self check,
// moving an object onto itself would finalize the statement it is meant to keep.
DbStatement& DbStatement::operator=(DbStatement&& other) noexcept {
  if (this != &other) {
    if (statement_) sqlite3_finalize(statement_);
    connection_ = std::exchange(other.connection_, nullptr);
    statement_ = std::exchange(other.statement_, nullptr);
  }
  return *this;
}

DbStatement::~DbStatement() {
  if (statement_) sqlite3_finalize(statement_);
}

void DbStatement::BindAll(const std::vector<DbValue>& values) {
  // SQLite refuses to bind to a statement in the middle of a run, so it is reset first. Clearing
  // makes parameters without a value null: two values for ?1 to ?3 leave ?3 null, not at its
  // previous value.
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
  for (size_t i = 0; i < values.size(); ++i) Bind(static_cast<int>(i + 1), values[i]);
}

void DbStatement::Bind(int index, const DbValue& value) {
  int rc = SQLITE_OK;
  if (std::holds_alternative<std::monostate>(value)) {
    rc = sqlite3_bind_null(statement_, index);
  } else if (const int64_t* i = std::get_if<int64_t>(&value)) {
    rc = sqlite3_bind_int64(statement_, index, *i);
  } else if (const double* d = std::get_if<double>(&value)) {
    rc = sqlite3_bind_double(statement_, index, *d);
  } else if (const std::string* s = std::get_if<std::string>(&value)) {
    rc = sqlite3_bind_text64(statement_, index, s->data(), s->size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  } else if (const Blob* b = std::get_if<Blob>(&value)) {
    // An empty vector may have a null data pointer, which SQLite would bind as NULL; a zeroblob of
    // length 0 keeps empty bytes distinct from null.
    rc = b->empty() ? sqlite3_bind_zeroblob(statement_, index, 0)
                    : sqlite3_bind_blob64(statement_, index, b->data(), b->size(), SQLITE_TRANSIENT);
  }
  // SQLITE_RANGE is let through, so values beyond the statement's last parameter are ignored.
  if (rc != SQLITE_OK && rc != SQLITE_RANGE) connection_->ThrowError(rc);
}

bool DbStatement::Step() {
  int rc = sqlite3_step(statement_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) {
    // The reset ends the read at once; another Step would run the statement again from the start.
    sqlite3_reset(statement_);
    return false;
  }
  // Code and message are copied first, since a later call on the connection may replace them.
  rc = sqlite3_extended_errcode(connection_->Handle());
  std::string message = sqlite3_errmsg(connection_->Handle());
  sqlite3_reset(statement_);
  connection_->ThrowError(rc, message);
}

void DbStatement::Reset() { sqlite3_reset(statement_); }

int DbStatement::ColumnCount() const { return sqlite3_column_count(statement_); }

std::string DbStatement::ColumnName(int index) const {
  const char* name = sqlite3_column_name(statement_, index);
  return name ? name : "";
}

std::string DbStatement::ColumnDeclType(int index) const {
  const char* type = sqlite3_column_decltype(statement_, index);
  return type ? type : "";
}

// Gives the real table, not its alias. For SELECT c.Name AS n FROM Customers AS c, ColumnName is
// n, this is Customers and ColumnOrigin is Name; an expression gives empty strings for the last
// two.
std::string DbStatement::ColumnTable(int index) const {
  const char* table = sqlite3_column_table_name(statement_, index);
  return table ? table : "";
}

std::string DbStatement::ColumnOrigin(int index) const {
  const char* origin = sqlite3_column_origin_name(statement_, index);
  return origin ? origin : "";
}

DbValue DbStatement::Column(int index) const {
  switch (sqlite3_column_type(statement_, index)) {
    case SQLITE_INTEGER:
      return static_cast<int64_t>(sqlite3_column_int64(statement_, index));
    case SQLITE_FLOAT:
      return sqlite3_column_double(statement_, index);
    case SQLITE_TEXT: {
      // The text is fetched before its length, because fetching may convert the encoding and so
      // change the byte count. Using the count keeps embedded zero bytes.
      const unsigned char* text = sqlite3_column_text(statement_, index);
      return std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(statement_, index));
    }
    case SQLITE_BLOB: {
      const uint8_t* data = static_cast<const uint8_t*>(sqlite3_column_blob(statement_, index));
      int size = sqlite3_column_bytes(statement_, index);
      // SQLite returns a null pointer for a zero-length blob; it becomes an empty Blob, not a null
      // value.
      return data ? Blob(data, data + size) : Blob();
    }
    default:
      return std::monostate();
  }
}

std::vector<DbValue> DbStatement::Row() const {
  std::vector<DbValue> row;
  int n = ColumnCount();
  row.reserve(n);
  for (int i = 0; i < n; ++i) row.push_back(Column(i));
  return row;
}

}  // namespace yrel::dao
