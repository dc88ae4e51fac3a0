#pragma once
// CoIntegrators: the automation object of the signal integrators
// (IKetraIntegrators, coclass KetraIntegrators) over its own CKetraIntegrators.
// Create (CoKetraObject.h) makes one bound below the hardware object.
#include "automation/hardware/CoKetraObject.h"
#include "automation/hardware/KetraIntegrators.h"
#include "interfaces/automation/IKetraIntegrators.h"

class CoIntegrators : public CoKetraObject<CoIntegrators, IKetraIntegrators, CKetraIntegrators, &CLSID_KetraIntegrators> {
 public:
  CoIntegrators() : CoKetraObject("CoIntegrators") {}
  YREL_DISP_OVERRIDES(IKETRAINTEGRATORS_MEMBERS)
};
