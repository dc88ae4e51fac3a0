#pragma once
// CKetraLamps: the wrapper of the lamps of the hardware server (the common
// pattern of KetraCollection.h). The device-specific members come with the
// automation object of this kind.
#include "automation/hardware/KetraCollection.h"

KQV_KETRA_COLLECTION(CKetraLamps, ILamp, ILamp, get_pLamps);
