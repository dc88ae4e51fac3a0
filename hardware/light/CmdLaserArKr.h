#pragma once
// CCmdLaserArKr: the argon/krypton gas laser; its run relay has the other
// polarity and its output is limited at 3.0 V.
#include "hardware/light/CmdLaserArgon.h"

namespace yrel::hardware {

class CCmdLaserArKr : public CCmdLaserArgon {
 public:
  explicit CCmdLaserArKr(bool simulated = false) : CCmdLaserArgon(simulated, "CCmdLaserArKr", 0, 3.0) {}
};

}  // namespace yrel::hardware
