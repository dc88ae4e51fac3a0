/*
 * Reads typed values out of the column map. A missing column, or one of a type the reader does not
 * take, returns false and leaves the caller's value untouched.
 */
#include "hardware/testing/MapRecord.h"

namespace yrel::hardware::testing {

bool MapRecord::ReadText(const char* column, std::string& value) const {
  auto it = columns_.find(column);
  if (it == columns_.end()) return false;
  // NULL reads as an empty text and succeeds, whereas the number and boolean readers refuse it.
  if (std::holds_alternative<std::monostate>(it->second)) {
    value.clear();
    return true;
  }
  if (!std::holds_alternative<std::string>(it->second)) return false;
  value = std::get<std::string>(it->second);
  return true;
}

bool MapRecord::ReadDouble(const char* column, double& value) const {
  auto it = columns_.find(column);
  if (it == columns_.end()) return false;
  if (auto d = std::get_if<double>(&it->second)) return value = *d, true;
  // Integers widen, so 9600L reads as 9600.0; ReadInt does not convert the other way.
  if (auto l = std::get_if<long>(&it->second)) return value = double(*l), true;
  return false;
}

bool MapRecord::ReadInt(const char* column, long& value) const {
  auto it = columns_.find(column);
  if (it == columns_.end()) return false;
  if (auto l = std::get_if<long>(&it->second)) return value = *l, true;
  return false;
}

bool MapRecord::ReadBool(const char* column, bool& value) const {
  auto it = columns_.find(column);
  if (it == columns_.end()) return false;
  if (auto b = std::get_if<bool>(&it->second)) return value = *b, true;
  return false;
}

}  // namespace yrel::hardware::testing
