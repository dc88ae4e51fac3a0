#pragma once
// Number arrays in and out of VARIANTs, for the automation members that take
// or give arrays: one-dimensional safe arrays with lower bound 0, held by
// value or through a by-reference VARIANT. The host's main thread.
#include "platform/com/Variant.h"

// A VARIANT (VT_ARRAY | VT_R8) holding count doubles; FALSE for null
// arguments or when the array cannot be made.
BOOL MakeDoubleArrayVariant(VARIANT* variant, const double* values, LONG count);
// Destroys the array the VARIANT holds (also through VT_BYREF | VT_VARIANT,
// whose inner VARIANT becomes empty too) and empties it; FALSE for null.
BOOL ClearArrayVariant(VARIANT* variant);
// A new[] array of the elements turned into doubles or 32-bit integers
// (truncated towards zero), count set; elements of types VT_I2, VT_I4,
// VT_R4, VT_R8, VT_I1, VT_UI1, VT_UI2, VT_UI4 or VARIANTs holding them. Null
// when the VARIANT holds no such array (no array, more dimensions, a lower
// bound other than 0, another type); the VARIANT is left as it was.
double* VariantToDoubles(const VARIANT* variant, LONG* count);
LONG* VariantToLongs(const VARIANT* variant, LONG* count);
