#pragma once
// The framing of a control's saved properties in a client's stream: a
// 4-byte length, then that many bytes of a tagged memory archive. The
// control's one serialise routine runs on the archive in either direction.
// Failures are recorded for the calling thread and returned.
#include <functional>

#include "diagram/module/PropertyArchive.h"
#include "platform/com/Storage.h"

using ArchiveSerializer = std::function<HRESULT(CPropertyArchive& archive)>;

// E_INVALIDARG for a null stream; a failing write gives the stream's code.
HRESULT SaveArchiveToStream(IStream* stream, const ArchiveSerializer& serialize);
// E_FAIL for a null stream or a failing read. The stated length is capped
// by the bytes the stream still holds.
HRESULT LoadArchiveFromStream(IStream* stream, const ArchiveSerializer& serialize);
