#pragma once
// A value as the database file stores it: null, integer, real, UTF-8 text or
// bytes. Internal to the DAO layer: VARIANTs become DbValues at the record
// set's edge (DaoValueMapping.h) and only DbValues are bound into statements.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace yrel::dao {

using Blob = std::vector<uint8_t>;
using DbValue = std::variant<std::monostate, int64_t, double, std::string, Blob>;

inline bool IsNull(const DbValue& v) { return std::holds_alternative<std::monostate>(v); }

}  // namespace yrel::dao
