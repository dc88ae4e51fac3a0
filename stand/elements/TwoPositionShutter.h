#pragma once
// The two-position shutters of the stand (condenser front lens, reflected
// light shutter, transmission mirror): lValue 1 is open (in), 2 closed (out),
// any other value means moving or in error.
#include "stand/elements/HardwareLookup.h"

namespace stativo {

// The shutter's state as 1 (open) or 0 (closed); E_UNEXPECTED for another value.
HRESULT ReadShutterOpen(IDispatch* document, const char* name, LONG* open);
// Writes 1 for open and 2 for anything else.
HRESULT WriteShutterOpen(IDispatch* document, const char* name, bool open);
// The kind of a shutter: 2 motorised, 1 coded, 4 absent.
HRESULT ReadShutterKind(IDispatch* document, const char* name, LONG* kind);
// The open state a shutter event announces: 1, 0, or the previous state.
LONG ShutterStateFromEvent(const VARIANT& value, LONG previous);

}  // namespace stativo
