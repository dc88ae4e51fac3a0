#pragma once
// CKetraLasers: the wrapper of the lasers of the hardware server (the common
// pattern of KetraCollection.h). The device-specific members come with the
// automation object of this kind.
#include "automation/hardware/KetraCollection.h"

KQV_KETRA_COLLECTION(CKetraLasers, ILaser, ILaser, get_pLasers);
