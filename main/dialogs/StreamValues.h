#pragma once
// The values of the user-interface configuration streams: a VARTYPE word
// followed by the value's bytes (1, 2, 4 or 8 for the number types, a byte
// count and UTF-16 characters with their terminating 0 for VT_BSTR, a class
// id and the object's own bytes for objects, of which only the null object
// can be read back), length-prefixed blocks whose length is patched after
// they are written, and the property block of an automation object. Counts
// beyond the bytes left in the stream are refused.
// Any thread that may use the stream.
#include <vector>

#include "dataserver/foundation/SmallString.h"
#include "platform/com/Storage.h"
#include "platform/com/Variant.h"
#include "platform/com/Dispatch.h"

HRESULT WriteVariant(const VARIANT* value, IStream* stream);
HRESULT ReadVariant(VARIANT* value, IStream* stream);
HRESULT WriteStringValue(const char* text, IStream* stream);
HRESULT ReadStringValue(CSmallString& text, IStream* stream);
HRESULT WriteLongValue(LONG value, IStream* stream);
HRESULT ReadLongValue(LONG* value, IStream* stream);

// Raw words and block lengths.
HRESULT WriteWord(IStream* stream, ULONG value);
HRESULT ReadWord(IStream* stream, ULONG* value);
HRESULT StreamPosition(IStream* stream, ULONGLONG* position);
HRESULT SeekStream(IStream* stream, ULONGLONG position);
// Writes the distance from the remembered position to the end there.
HRESULT PatchBlockLength(IStream* stream, ULONGLONG start);

// The property block: version 1, the interface the properties go through,
// then the DISPIDs given, each with its value got through that interface.
HRESULT WritePropertyBlock(IStream* stream, IDispatch* object, const std::vector<DISPID>& dispids);
// Puts every stored property in stored order; the first failure ends it.
HRESULT ReadPropertyBlock(IStream* stream, IUnknown* object);
