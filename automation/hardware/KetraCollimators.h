#pragma once
// CKetraCollimators: the wrapper of the collimators of the hardware server (the common
// pattern of KetraCollection.h). The device-specific members come with the
// automation object of this kind.
#include "automation/hardware/KetraCollection.h"

KQV_KETRA_COLLECTION(CKetraCollimators, ICollim, ICollim, get_pCollimators);
