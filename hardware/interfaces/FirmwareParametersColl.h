#pragma once
// CFirmwareParametersColl: the firmware parameter kind's base (table "Ketra
// Firmware Parameters"). Its operations report the missing override and
// answer 0; CFirmwareParameter supplies them.
#include <string>

#include "hardware/core/KqvObject.h"

namespace yrel::hardware {

class CFirmwareParametersColl : public CKqvObject {
 public:
  explicit CFirmwareParametersColl(std::string className = "CFirmwareParametersColl");

  virtual bool WriteValue(long value);
  virtual bool ReadValue(long& value);
  virtual bool ResetDefaultValue();
  virtual long ReadMaxValue();
  virtual long ReadMinValue();
  virtual long ReadDefaultValue();
  virtual std::string KindText() const { return {}; }
};

}  // namespace yrel::hardware
