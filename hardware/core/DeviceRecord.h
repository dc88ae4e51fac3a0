#pragma once
// One record of a device table as a device reads it: columns by name. The
// boot hands each device its record; tests hand it a table of values.
#include <string>

namespace yrel::hardware {

class DeviceRecord {
 public:
  virtual bool ColumnExists(const char* column) const = 0;
  // A NULL column reads as an empty text; false when the column is missing
  // or not a text.
  virtual bool ReadText(const char* column, std::string& value) const = 0;
  virtual bool ReadDouble(const char* column, double& value) const = 0;
  virtual bool ReadInt(const char* column, long& value) const = 0;
  virtual bool ReadBool(const char* column, bool& value) const = 0;

 protected:
  ~DeviceRecord() = default;
};

}  // namespace yrel::hardware
