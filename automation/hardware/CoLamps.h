#pragma once
// CoLamps: the automation object of the lamps (IKetraLamps, coclass KetraLamps) over its own
// CKetraLamps. Create (CoKetraObject.h) makes one bound below the hardware object.
#include "automation/hardware/CoKetraObject.h"
#include "automation/hardware/KetraLamps.h"
#include "interfaces/automation/IKetraLamps.h"

class CoLamps : public CoKetraObject<CoLamps, IKetraLamps, CKetraLamps, &CLSID_KetraLamps> {
 public:
  CoLamps() : CoKetraObject("CoLamps") {}
  YREL_DISP_OVERRIDES(IKETRALAMPS_MEMBERS)
};
