#pragma once
// CKetraShutters: the wrapper of the shutters of the hardware server (the common
// pattern of KetraCollection.h). The device-specific members come with the
// automation object of this kind.
#include "automation/hardware/KetraCollection.h"

KQV_KETRA_COLLECTION(CKetraShutters, IShutter, IShutter, get_pShutters);
