#pragma once
// MulDiv: number × numerator / denominator through a 64-bit product, rounded
// half away from zero; -1 when the denominator is 0 or the result does not
// fit in 32 bits.
#include "platform/base/WinTypes.h"

int MulDiv(int number, int numerator, int denominator);
