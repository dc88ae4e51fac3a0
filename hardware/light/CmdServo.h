#pragma once
// CCmdServo: the command object of a servo drive, owned by its servo. The
// base answers every command with the base-class report; the CAN node
// variant (CCmdServoCan) sends them.
#include "hardware/interfaces/CmdObject.h"

namespace yrel::hardware {

class CCmdServo : public CCmdObject {
 public:
  explicit CCmdServo(std::string className = "CCmdServo");

  virtual bool SetServo(int value);
  // what: 0 status, 1 value, 2 number of positions.
  virtual bool ReadServo(int what, int& value);
  virtual bool IsBusy();
  virtual bool IsChanged();
  virtual bool Reset();

  // The change bits of the stand node that the type-1 servos share (one
  // answer serves them all, each takes its own bit).
  static int& SharedChangeBits();
};

}  // namespace yrel::hardware
