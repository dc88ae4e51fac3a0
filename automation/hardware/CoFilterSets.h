#pragma once
// CoFilterSets: the automation object of the filter wheels (IKetraFilterSets,
// coclass KetraFilterSets) over its own CKetraFilterSets. Create
// (CoKetraObject.h) makes one bound below the hardware object.
#include "automation/hardware/CoKetraObject.h"
#include "automation/hardware/KetraFilterSets.h"
#include "interfaces/automation/IKetraFilterSets.h"

class CoFilterSets
    : public CoKetraObject<CoFilterSets, IKetraFilterSets, CKetraFilterSets, &CLSID_KetraFilterSets> {
 public:
  CoFilterSets() : CoKetraObject("CoFilterSets") {}
  YREL_DISP_OVERRIDES(IKETRAFILTERSETS_MEMBERS)
};
