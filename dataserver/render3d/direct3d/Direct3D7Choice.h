#pragma once
// The Direct3D 7 device an adapter uses for a device mode (0 software, 1
// hardware rasterizer, 2 hardware rasterizer with transform and lighting),
// from the capability bits of its devices in enumeration order.
// Free function; any thread.
#include <vector>

#include "platform/d3d/D3D7Types.h"

// Two masks of the rasterization and transform-and-lighting bits are tried
// in turn; the first device whose bits equal one is taken, else device 0.
// E_INVALIDARG (recorded) for another mode.
HRESULT ChooseDirect3D7Device(const std::vector<DWORD>& deviceCaps, int mode, int* chosen);
