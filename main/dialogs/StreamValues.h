#pragma once
// The values of the user-interface configuration streams: a VARTYPE word
// followed by the value's bytes (2 for VT_I2 and VT_BOOL, 4 for VT_I4, 8 for
// VT_R8, a byte count and UTF-16 characters with their terminating 0 for
// VT_BSTR), length-prefixed blocks whose length is patched after they are
// written, and the property block of an automation object.
// Any thread that may use the stream.
#include <vector>

#include "dataserver/foundation/SmallString.h"
#include "platform/com/Storage.h"
#include "platform/com/Variant.h"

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
