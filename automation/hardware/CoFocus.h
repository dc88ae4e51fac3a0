#pragma once
// CoFocus: the automation object of the focus drives (IKetraFocus, coclass
// KetraFocus) over its own CKetraFocus. Create (CoKetraObject.h) makes one
// bound below the hardware object.
#include "automation/hardware/CoKetraObject.h"
#include "automation/hardware/KetraFocus.h"
#include "interfaces/automation/IKetraFocus.h"

class CoFocus : public CoKetraObject<CoFocus, IKetraFocus, CKetraFocus, &CLSID_KetraFocus> {
 public:
  CoFocus() : CoKetraObject("CoFocus") {}
  YREL_DISP_OVERRIDES(IKETRAFOCUS_MEMBERS)
};
