#pragma once
// A device record made of column values given by the test: texts, numbers
// and booleans by column name; a column given as std::monostate is NULL.
#include <map>
#include <string>
#include <variant>

#include "hardware/core/DeviceRecord.h"

namespace yrel::hardware::testing {

using ColumnValue = std::variant<std::monostate, std::string, double, long, bool>;

class MapRecord : public DeviceRecord {
 public:
  MapRecord() = default;
  MapRecord(std::initializer_list<std::pair<const std::string, ColumnValue>> columns) : columns_(columns) {}
  void Set(const std::string& column, ColumnValue value) { columns_[column] = std::move(value); }
  void Erase(const std::string& column) { columns_.erase(column); }

  bool ColumnExists(const char* column) const override { return columns_.count(column) != 0; }
  bool ReadText(const char* column, std::string& value) const override;
  bool ReadDouble(const char* column, double& value) const override;
  bool ReadInt(const char* column, long& value) const override;
  bool ReadBool(const char* column, bool& value) const override;

 private:
  std::map<std::string, ColumnValue> columns_;
};

}  // namespace yrel::hardware::testing
