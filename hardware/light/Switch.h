#pragma once
// CSwitch (kind "Relais", 524): a relay output on a CAN node. "Open" is
// the relay value of the off position; the switch is busy for "Delay ms"
// after each switch-on. The position kept and answered is the switch's
// (0 off, 1 on, 10 unknown), never the raw relay value. Owned by the
// switch registry; the booting thread creates it, clients and the update
// thread call it.
#include <cstdint>
#include <memory>

#include "hardware/light/CmdSwitchCan.h"
#include "hardware/light/SwitchOle.h"

namespace yrel::hardware {

class CSwitch : public CSwitchOle {
 public:
  CSwitch();
  ~CSwitch() override;

  BOOL ReadFieldsData(const DeviceRecord& record) override;
  BOOL Init() override;
  bool ReadPosition(short& position) override;
  bool SelectPosition(short position) override;
  bool RebootDevice() override;
  bool IsBusy() override;
  // Registered for polling; nothing to poll.
  void Update() override {}

  const std::string& NextOpticalDevice() const { return next_; }
  CCmdSwitch* GetCommandObject() const { return command_.get(); }

  // "on" 1, "off" 0 (without case), else none (-1).
  static short InitialPosition(const std::string& text);

 protected:
  // The relay value of a position and the position of a relay value.
  short RelayOf(short position) const { return short(position == kOn ? open_ == 0 : open_ != 0); }
  short PositionOf(short relay) const;

  short open_ = 0;
  short position_ = kUnknown;
  short initial_ = -1;
  std::string next_;

 private:
  long delayMs_ = 0;
  std::unique_ptr<CCmdSwitch> command_;
  uint64_t onTickMs_ = 0;
};

}  // namespace yrel::hardware
