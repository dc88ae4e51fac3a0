#pragma once
// CKetraDSPs: the wrapper of the electronics units (signal processors) of the hardware server (the common
// pattern of KetraCollection.h). The device-specific members come with the
// automation object of this kind.
#include "automation/hardware/KetraCollection.h"

KQV_KETRA_COLLECTION(CKetraDSPs, IYrelDsps, IYrelDsp, get_pDsps);
