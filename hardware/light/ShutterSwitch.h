#pragma once
// CShutterSwitch (kind "Switch"): the main shutter made of a switch of
// "Ketra Switches" (switch on: position 1, off: 2). The boot makes the
// switches one step after the shutters, so the switch is looked up again
// whenever it is still missing; without one nothing can be switched. The
// switch is not owned.
#include "hardware/light/ShutterOle.h"

namespace yrel::hardware {

class CSwitchColl;

class CShutterSwitch : public CShutterOle {
 public:
  CShutterSwitch() : CShutterOle("CShutterSwitch") { SetHardwareKind(kSwitch); }
  BOOL Init() override;
  bool SelectPosition(long position) override;
  bool IsBusy() override;
  bool RebootDevice() override { return false; }
  void Update() override;

 private:
  CSwitchColl* Switch();
  CSwitchColl* switch_ = nullptr;
};

}  // namespace yrel::hardware
