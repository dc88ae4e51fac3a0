#pragma once
// The configuration number (0 to 9) that picks the packed guided-mode
// database fitting the instrument's detectors and lasers
// ("GuidedModeDatabase%ld").
#include <functional>

#include "platform/com/HResult.h"

// The number from the installed detectors ("Pmt1" ... "Pmt3") and lasers
// ("Ar/Kr", "Argon", "HeNe1", "HeNe2", "Enterprise").
long GuidedModeConfigurationNumber(const std::function<bool(const char*)>& detectorExists,
                                   const std::function<bool(const char*)>& laserExists);

// Asks the hardware server. 0 in `number` when its document cannot be
// created; E_POINTER when an interface of it is missing, E_OUTOFMEMORY when
// a text cannot be made (number 0 then too).
HRESULT GetGuidedModeConfigurationNumber(long& number);
