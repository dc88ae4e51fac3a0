#pragma once
// CoServos: the automation object of the servo drives (IKetraServos, coclass KetraServos) over its own
// CKetraServos. Create (CoKetraObject.h) makes one bound below the hardware object.
#include "automation/hardware/CoKetraObject.h"
#include "automation/hardware/KetraServos.h"
#include "interfaces/automation/IKetraServos.h"

class CoServos : public CoKetraObject<CoServos, IKetraServos, CKetraServos, &CLSID_KetraServos> {
 public:
  CoServos() : CoKetraObject("CoServos") {}
  YREL_DISP_OVERRIDES(IKETRASERVOS_MEMBERS)
};
