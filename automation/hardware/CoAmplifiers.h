#pragma once
// CoAmplifiers: the automation object of the detection amplifiers
// (IKetraAmplifiers, coclass KetraAmplifiers) over its own CKetraAmplifiers.
// Create (CoKetraObject.h) makes one bound below the hardware object.
#include "automation/hardware/CoKetraObject.h"
#include "automation/hardware/KetraAmplifiers.h"
#include "interfaces/automation/IKetraAmplifiers.h"

class CoAmplifiers : public CoKetraObject<CoAmplifiers, IKetraAmplifiers, CKetraAmplifiers, &CLSID_KetraAmplifiers> {
 public:
  CoAmplifiers() : CoKetraObject("CoAmplifiers") {}
  YREL_DISP_OVERRIDES(IKETRAAMPLIFIERS_MEMBERS)
};
