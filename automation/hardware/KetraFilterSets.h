#pragma once
// CKetraFilterSets: the wrapper of the filter wheels, sliders and fixed holders of the hardware server (the common
// pattern of KetraCollection.h). The device-specific members come with the
// automation object of this kind.
#include "automation/hardware/KetraCollection.h"

KQV_KETRA_COLLECTION(CKetraFilterSets, IFiltersets, IFiltersets, get_pFilterSets);
