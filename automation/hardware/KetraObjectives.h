#pragma once
// CKetraObjectives: the wrapper of the objective revolvers of the hardware server (the common
// pattern of KetraCollection.h). The device-specific members come with the
// automation object of this kind.
#include "automation/hardware/KetraCollection.h"

KQV_KETRA_COLLECTION(CKetraObjectives, IObjRev, IObjRev, get_pObjectiveRevolvers);
