#pragma once
// CCmdShutter: the command object of a shutter or slider, owned by its
// shutter. The base answers with the base-class report; CCmdShutterCan
// sends.
#include "hardware/interfaces/CmdObject.h"

namespace yrel::hardware {

class CCmdShutter : public CCmdObject {
 public:
  explicit CCmdShutter(std::string className = "CCmdShutter") : CCmdObject(std::move(className)) {}
  virtual bool SetMotor(short position);
  virtual bool ReadMotor(short& position);
  virtual bool ReadKind(short& kind);
};

}  // namespace yrel::hardware
