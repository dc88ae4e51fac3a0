#pragma once
// The three coefficient arrays (frequency, amplitude, phase) of the scanner
// automation, as triples. An array arrives in a VARIANT directly or through
// a VARIANT by reference, one-dimensional from index 0 and at least count
// long; its elements are integers or reals of the eight number types, or
// VARIANTs holding those. Anything else refuses the whole call: nothing is
// half converted.
#include <array>
#include <vector>

#include "platform/com/Variant.h"

namespace yrel::hardware {

using Coefficient = std::array<double, 3>;  // Hz, amplitude, degrees

// The first count values of the array; false (and out untouched) when it
// is refused.
bool ArrayToDoubles(const VARIANT& array, long count, std::vector<double>& out);
bool ArraysToCoefficients(const VARIANT& frequency, const VARIANT& amplitude, const VARIANT& phase, long count,
                          std::vector<Coefficient>& out);
// Three VT_ARRAY|VT_R8 arrays of the coefficients; false when one cannot be made.
bool CoefficientsToArrays(const std::vector<Coefficient>& coefficients, VARIANT* frequency, VARIANT* amplitude,
                          VARIANT* phase);

}  // namespace yrel::hardware
