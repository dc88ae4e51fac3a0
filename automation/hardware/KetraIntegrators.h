#pragma once
// CKetraIntegrators: the wrapper of the hardware server's signal
// integrators (the common pattern of KetraCollection.h); they have no
// device properties of their own.
//
// Owner: the hardware-server connection or the integrators automation
// object, by value. Threads: the host's main thread.
#include "automation/hardware/KetraCollection.h"

KQV_KETRA_COLLECTION(CKetraIntegrators, IIntegrator, IIntegrator, get_pIntegrators);
