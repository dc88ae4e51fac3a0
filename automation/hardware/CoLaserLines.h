#pragma once
// CoLaserLines: the automation object of the laser lines (IKetraLaserLines,
// coclass KetraLaserLines) over its own CKetraLaserLines. Create
// (CoKetraObject.h) makes one bound below the hardware object.
#include "automation/hardware/CoKetraObject.h"
#include "automation/hardware/KetraLaserLines.h"
#include "interfaces/automation/IKetraLaserLines.h"

class CoLaserLines : public CoKetraObject<CoLaserLines, IKetraLaserLines, CKetraLaserLines, &CLSID_KetraLaserLines> {
 public:
  CoLaserLines() : CoKetraObject("CoLaserLines") {}
  YREL_DISP_OVERRIDES(IKETRALASERLINES_MEMBERS)
};
