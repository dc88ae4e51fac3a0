#pragma once
// CoTriggers: the automation object of the trigger lines (IKetraTriggers, coclass KetraTriggers) over its own
// CKetraTriggers. Create (CoKetraObject.h) makes one bound below the hardware object.
#include "automation/hardware/CoKetraObject.h"
#include "automation/hardware/KetraTriggers.h"
#include "interfaces/automation/IKetraTriggers.h"

class CoTriggers : public CoKetraObject<CoTriggers, IKetraTriggers, CKetraTriggers, &CLSID_KetraTriggers> {
 public:
  CoTriggers() : CoKetraObject("CoTriggers") {}
  YREL_DISP_OVERRIDES(IKETRATRIGGERS_MEMBERS)
};
