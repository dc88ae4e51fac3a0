#pragma once
// CCmdSwitch: the command object of a relay switch, owned by its switch.
// The base answers with the base-class report; CCmdSwitchCan sends.
#include "hardware/interfaces/CmdObject.h"

namespace yrel::hardware {

class CCmdSwitch : public CCmdObject {
 public:
  explicit CCmdSwitch(std::string className = "CCmdSwitch") : CCmdObject(std::move(className)) {}
  virtual bool SetRelais(short value);
  virtual bool ReadRelais(short& value);
};

}  // namespace yrel::hardware
