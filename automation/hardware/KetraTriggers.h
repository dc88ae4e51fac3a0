#pragma once
// CKetraTriggers: the wrapper of the electronics units, for their trigger lines of the hardware server (the common
// pattern of KetraCollection.h). The device-specific members come with the
// automation object of this kind.
#include "automation/hardware/KetraCollection.h"

KQV_KETRA_COLLECTION(CKetraTriggers, IYrelDsps, IYrelDsp, get_pDsps);
