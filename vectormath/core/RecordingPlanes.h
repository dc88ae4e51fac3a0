#pragma once
// Planes and region masks of a recording, copied between the automation
// host's recording document and overlay (queried from the objects a macro
// hands in, released before each function returns) and flat arrays.
//
// An XY plane is the Y lines of one plane; an XZ plane is line 0 of every
// plane. Samples of code 1 (bytes) and 2 (12-bit in words) are converted;
// a channel of another code is read without storing anything and cannot be
// written (E_OUTOFMEMORY, as for a line buffer that cannot be made).
// Results: S_OK, E_INVALIDARG (bad arguments, failed queries or mask
// requests), E_UNEXPECTED (failed reads and stores, unusable buffers),
// E_OUTOFMEMORY.
// Threads: the caller's; no state.
#include "platform/com/Unknown.h"

namespace vectormath {

enum class PlaneKind { XY, XZ };

HRESULT PlaneSize(IUnknown* source, PlaneKind kind, LONG* size);
// z is ignored for XZ planes.
HRESULT ReadPlane(IUnknown* source, PlaneKind kind, LONG c, LONG t, LONG z, LONG destinationSize, FLOAT* destination);
HRESULT WritePlane(IUnknown* destination, PlaneKind kind, LONG c, LONG t, LONG z, LONG sourceSize,
                   const FLOAT* source);
// drawingElement < 0: the mask of all drawing elements.
HRESULT ReadMask(IUnknown* image, IUnknown* overlay, PlaneKind kind, LONG drawingElement, LONG destinationSize,
                 BYTE* destination);
HRESULT SampleCode(IUnknown* image, LONG c, LONG* code);

}  // namespace vectormath
