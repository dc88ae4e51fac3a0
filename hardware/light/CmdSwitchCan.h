#pragma once
// CCmdSwitchCan: a relay on a CAN node, "CK<sub>,<value>" to set and
// "Ck<sub>" to read, sent straight to the node (no pacing) and followed by
// the node's error check. Nothing is sent while simulated or when the node
// is not connected.
#include "hardware/light/CmdSwitch.h"

namespace yrel::hardware {

class CCmdSwitchCan : public CCmdSwitch {
 public:
  explicit CCmdSwitchCan(bool simulated) : CCmdSwitch("CCmdSwitchCan"), simulated_(simulated) {}
  // Whether the node reads "connected".
  bool IsHwAccessible() override;
  bool SetRelais(short value) override;
  bool ReadRelais(short& value) override;

 private:
  bool simulated_;
  bool accessible_ = false;
};

}  // namespace yrel::hardware
