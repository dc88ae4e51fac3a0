#pragma once
// CoDarvoTimers: the timer object of a recording (IDarvoTimers), over its
// own CDarvoTimers. Every put records "Timers.<property> = <value>" while a
// macro is recorded, also when the value does not change.
#include "automation/data/CoDarvoObject.h"
#include "automation/data/DarvoTimers.h"
#include "interfaces/automation/IDarvoTimers.h"

class CoDarvoTimers : public CoDarvoObject<CoDarvoTimers, IDarvoTimers, CDarvoTimers, &CLSID_DarvoTimers> {
 public:
  CoDarvoTimers() : CoDarvoObject("CoDarvoTimers", "Timers") {}
  YREL_DISP_OVERRIDES(IDARVOTIMERS_MEMBERS)
};
