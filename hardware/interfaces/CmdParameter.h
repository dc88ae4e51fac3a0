#pragma once
// CCmdParameter: the command object of a firmware parameter, owned by its
// parameter. The base answers every command with the base-class report;
// the CAN node variant (CCmdParameterCan) talks the node's register
// protocol.
#include "hardware/interfaces/CmdObject.h"

namespace yrel::hardware {

class CCmdParameter : public CCmdObject {
 public:
  explicit CCmdParameter(std::string className = "CCmdParameter") : CCmdObject(std::move(className)) {}

  virtual bool ReadValue(long& value);
  virtual bool WriteValue(long value);
  virtual bool SetDefaultValue();
  virtual bool WriteDoubleHexValue(long value);
  virtual bool ReadDoubleHexValue(long& value);
};

}  // namespace yrel::hardware
