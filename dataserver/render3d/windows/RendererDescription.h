#pragma once
// The texts a render window gives about a renderer kind (0 "OpenGl -
// Software" to 4 "Direct3D - Hardware"): its name, version and capability
// report, asked of a temporary hardware render window of that kind made
// without a parent. A kind whose library is missing or fails keeps the
// starting text ("Not supported" for the name, empty otherwise). Uses no
// object state; the window thread. The caller frees the BSTR.
#include "platform/com/Bstr.h"

enum class RendererText { kName, kVersion, kCapabilities };

// E_INVALIDARG (recorded) for a null pointer; E_OUTOFMEMORY when a text
// cannot be made; else S_OK with the calling thread's recorded error cleared.
HRESULT DescribeRenderer(LONG kind, RendererText which, BSTR* text);
