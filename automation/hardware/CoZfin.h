#pragma once
// CoZfin: the automation object of the high-resolution z-drives (IKetraZfin, coclass KetraZfin) over its own
// CKetraZfin. Create (CoKetraObject.h) makes one bound below the hardware object.
#include "automation/hardware/CoKetraObject.h"
#include "automation/hardware/KetraZfin.h"
#include "interfaces/automation/IKetraZfin.h"

class CoZfin : public CoKetraObject<CoZfin, IKetraZfin, CKetraZfin, &CLSID_KetraZfin> {
 public:
  CoZfin() : CoKetraObject("CoZfin") {}
  YREL_DISP_OVERRIDES(IKETRAZFIN_MEMBERS)
};
