#pragma once
// CoPmts: the automation object of the point detectors (IKetraPmts, coclass
// KetraPmts) over its own CKetraPmts. Create (CoKetraObject.h) makes one bound
// below the hardware object.
#include "automation/hardware/CoKetraObject.h"
#include "automation/hardware/KetraPmts.h"
#include "interfaces/automation/IKetraPmts.h"

class CoPmts : public CoKetraObject<CoPmts, IKetraPmts, CKetraPmts, &CLSID_KetraPmts> {
 public:
  CoPmts() : CoKetraObject("CoPmts") {}
  YREL_DISP_OVERRIDES(IKETRAPMTS_MEMBERS)
};
