#pragma once
// CKetraServos: the wrapper of the servos of the hardware server (the common
// pattern of KetraCollection.h). The device-specific members come with the
// automation object of this kind.
#include "automation/hardware/KetraCollection.h"

KQV_KETRA_COLLECTION(CKetraServos, IServo, IServo, get_pServos);
