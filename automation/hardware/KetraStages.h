#pragma once
// CKetraStages: the wrapper of the stages of the hardware server (the common
// pattern of KetraCollection.h). The device-specific members come with the
// automation object of this kind.
#include "automation/hardware/KetraCollection.h"

KQV_KETRA_COLLECTION(CKetraStages, IStage, IStage, get_pStage);
