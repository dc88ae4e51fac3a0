#pragma once
// CKetraPinholes: the wrapper of the pinholes of the hardware server (the common
// pattern of KetraCollection.h). The device-specific members come with the
// automation object of this kind.
#include "automation/hardware/KetraCollection.h"

KQV_KETRA_COLLECTION(CKetraPinholes, IPinhole, IPinhole, get_pPinholes);
