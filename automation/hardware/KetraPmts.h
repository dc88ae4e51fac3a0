#pragma once
// CKetraPmts: the wrapper of the photo detectors of the hardware server (the common
// pattern of KetraCollection.h). The device-specific members come with the
// automation object of this kind.
#include "automation/hardware/KetraCollection.h"

KQV_KETRA_COLLECTION(CKetraPmts, IPhotoDetector, IPhotoDetector, get_pPhotoDetectors);
