#pragma once
// CShutter (kinds "Shutter", "Slider" and "FL Mode"): a shutter or slider
// with its own commands on a CAN node. Keeps the kind read from its table
// across reboots, so a rebooted slider or lamp shutter keeps its commands.
// Owned by the shutter map; the booting thread creates it, clients and the
// update thread call it.
#include <memory>

#include "hardware/light/CmdShutterCan.h"
#include "hardware/light/ShutterOle.h"

namespace yrel::hardware {

class CShutter : public CShutterOle {
 public:
  explicit CShutter(long kind) : CShutterOle("CShutter") { SetHardwareKind(kind); }
  ~CShutter() override;

  BOOL Init() override;
  bool SelectPosition(long position) override;
  bool IsBusy() override;
  bool RebootDevice() override;
  void Update() override;
  CCmdShutter* GetCommandObject() const { return command_.get(); }

 private:
  std::unique_ptr<CCmdShutter> command_;
};

}  // namespace yrel::hardware
