#pragma once
// CKetraIntegrators: the wrapper of the integrators of the hardware server (the common
// pattern of KetraCollection.h). The device-specific members come with the
// automation object of this kind.
#include "automation/hardware/KetraCollection.h"

KQV_KETRA_COLLECTION(CKetraIntegrators, IIntegrator, IIntegrator, get_pIntegrators);
