#pragma once
// CSwitchColl: the switch kind's base (table "Ketra Switches"). Positions
// are 0 off, 1 on, 10 unknown. Its operations report the missing override
// and answer 0; CSwitch and CServoSwitch supply them.
#include "hardware/core/KqvObject.h"

namespace yrel::hardware {

class CSwitchColl : public CKqvObject {
 public:
  static constexpr short kOff = 0, kOn = 1, kUnknown = 10;
  static constexpr long kServoKind = 512, kRelayKind = 524;

  explicit CSwitchColl(std::string className = "CSwitchColl");

  virtual bool ReadPosition(short& position);
  virtual bool SelectPosition(short position);
  virtual bool RebootDevice();
  bool IsBusy() override;
  // "Servo" for a servo switch, "Relais" for a relay.
  std::string KindText() const;
};

}  // namespace yrel::hardware
