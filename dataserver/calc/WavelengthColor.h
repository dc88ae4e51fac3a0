#pragma once
// The display colour of a light wavelength given in metres, from a table of
// one RGB triplet per whole nanometre (the wavelength truncated): a spectral
// scale that fades into the ultraviolet and the infrared, black outside
// 173..1113 nm.
#include "platform/base/WinTypes.h"

COLORREF WavelengthColor(double metres);

// The colour bar of a wavelength range (metres): entry i of 256 is the colour
// of first + i x (last - first) / 255, red in bytes 0..255, green in
// 256..511 and blue in 512..767.
void BuildWavelengthBar(double first, double last, BYTE table[768]);
