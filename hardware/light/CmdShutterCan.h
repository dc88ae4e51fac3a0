#pragma once
// CCmdShutterCan: a shutter or slider on a CAN node, "Cm<sub>,0" (kind),
// "Cm<sub>,1" (position) and "CM<sub>,<p>"; a lamp shutter ("FL Mode")
// reads "Ct<sub>" (0 closed) and sets "CT<sub>,<1 open / 0 closed>".
// Nothing is sent while simulated or not accessible.
#include "hardware/light/CmdShutter.h"

namespace yrel::hardware {

class CCmdShutterCan : public CCmdShutter {
 public:
  CCmdShutterCan(bool simulated, long kind) : CCmdShutter("CCmdShutterCan"), simulated_(simulated), kind_(kind) {}
  bool IsHwAccessible() override;
  bool SetMotor(short position) override;
  bool ReadMotor(short& position) override;
  bool ReadKind(short& kind) override;

 private:
  bool LampShutter() const;
  bool Query(const std::string& command, long& number);

  bool simulated_;
  long kind_;
  bool accessible_ = false;
};

}  // namespace yrel::hardware
