#pragma once
// A byte block carried in a VARIANT as a one-dimensional array of unsigned
// bytes from index 0, the form in which the FCS servers pass a sample
// carrier's distribution; both servers use these, so neither links the other.
#include "platform/com/Variant.h"

// Initialises *variant and fills it with count bytes; FALSE when the array
// cannot be made or filled (a null block of non-zero count), the VARIANT
// then holding nothing.
BOOL MakeByteArrayVariant(VARIANT* variant, const BYTE* bytes, ULONG count);

// Destroys the array when *variant holds unsigned bytes, then leaves it
// empty; FALSE only for a null variant.
BOOL ClearByteArrayVariant(VARIANT* variant);
