#pragma once
// Byte records in VARIANTs (a one-dimensional VT_UI1 array, lower bound 0),
// the form in which parameter objects exchange their records with the scan
// controller.
#include "platform/com/Com.h"

// FALSE (nothing left allocated) when an argument is null or a step fails.
BOOL MakeByteArrayVariant(VARIANT* variant, const void* bytes, long length);
// Destroys a byte array held by the VARIANT and leaves it VT_EMPTY.
BOOL ClearByteArrayVariant(VARIANT* variant);
// A heap copy of the bytes (free() it) and their number; null for any other
// VARIANT. The array is destroyed on failure, and on success when destroy is set.
BYTE* TakeByteArray(VARIANT* variant, long* length, BOOL destroy);
// The first length bytes into buffer; FALSE (buffer untouched) when fewer
// arrived. The array is destroyed in every case.
BOOL CopyByteArray(VARIANT* variant, void* buffer, long length);
