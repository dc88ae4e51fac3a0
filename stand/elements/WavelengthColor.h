#pragma once
// The display colour of a light wavelength: a spectral scale over 101 to
// 1199 nm (0x00BBGGRR), black outside that range and in the far ultraviolet
// and infrared.
#include "platform/base/WinTypes.h"

namespace stativo {

LONG WavelengthColor(LONG nanometres);

}  // namespace stativo
