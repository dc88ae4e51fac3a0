#pragma once
// CKetraAomDrv: the wrapper of the acousto-optic modulator drivers of the hardware server (the common
// pattern of KetraCollection.h). The device-specific members come with the
// automation object of this kind.
#include "automation/hardware/KetraCollection.h"

KQV_KETRA_COLLECTION(CKetraAomDrv, IAOMDriver, IAOMDriver, get_pAOMDrivers);
