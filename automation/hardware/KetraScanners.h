#pragma once
// CKetraScanners: the wrapper of the scanners of the hardware server (the common
// pattern of KetraCollection.h). The device-specific members come with the
// automation object of this kind.
#include "automation/hardware/KetraCollection.h"

KQV_KETRA_COLLECTION(CKetraScanners, IScanner, IScanner, get_pScanner);
