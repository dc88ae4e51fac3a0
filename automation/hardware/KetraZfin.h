#pragma once
// CKetraZfin: the wrapper of the high-resolution z-drives of the hardware server (the common
// pattern of KetraCollection.h). The device-specific members come with the
// automation object of this kind.
#include "automation/hardware/KetraCollection.h"

KQV_KETRA_COLLECTION(CKetraZfin, IHighResFoc, IHighResFoc, get_pHighResFoc);
