#pragma once
// CoPinholes: the automation object of the pinholes (IKetraPinholes, coclass
// KetraPinholes) over its own CKetraPinholes. Create (CoKetraObject.h) makes
// one bound below the hardware object.
#include "automation/hardware/CoKetraObject.h"
#include "automation/hardware/KetraPinholes.h"
#include "interfaces/automation/IKetraPinholes.h"

class CoPinholes : public CoKetraObject<CoPinholes, IKetraPinholes, CKetraPinholes, &CLSID_KetraPinholes> {
 public:
  CoPinholes() : CoKetraObject("CoPinholes") {}
  YREL_DISP_OVERRIDES(IKETRAPINHOLES_MEMBERS)
};
