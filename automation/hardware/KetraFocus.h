#pragma once
// CKetraFocus: the wrapper of the focus drives of the hardware server (the common
// pattern of KetraCollection.h). The device-specific members come with the
// automation object of this kind.
#include "automation/hardware/KetraCollection.h"

KQV_KETRA_COLLECTION(CKetraFocus, IFocus, IFocus, get_pFocus);
