#pragma once
// CoShutters: the automation object of the shutters (IKetraShutters, coclass KetraShutters) over its own
// CKetraShutters. Create (CoKetraObject.h) makes one bound below the hardware object.
#include "automation/hardware/CoKetraObject.h"
#include "automation/hardware/KetraShutters.h"
#include "interfaces/automation/IKetraShutters.h"

class CoShutters : public CoKetraObject<CoShutters, IKetraShutters, CKetraShutters, &CLSID_KetraShutters> {
 public:
  CoShutters() : CoKetraObject("CoShutters") {}
  YREL_DISP_OVERRIDES(IKETRASHUTTERS_MEMBERS)
};
