#pragma once
// CKetraAmplifiers: the wrapper of the video amplifiers of the hardware server (the common
// pattern of KetraCollection.h). The device-specific members come with the
// automation object of this kind.
#include "automation/hardware/KetraCollection.h"

KQV_KETRA_COLLECTION(CKetraAmplifiers, IAmplifier, IAmplifier, get_pAmplifiers);
