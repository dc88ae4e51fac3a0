#pragma once
// CCmdLaserDiode: a diode laser switched by its mains switch; it has no
// state before it is first connected.
#include "hardware/light/CmdLaserHeNe.h"

namespace yrel::hardware {

class CCmdLaserDiode : public CCmdLaserHeNe {
 public:
  explicit CCmdLaserDiode(bool simulated = false) : CCmdLaserHeNe(simulated, "CCmdLaserDiode") {
    SetLaserState(kNone);
  }
};

}  // namespace yrel::hardware
