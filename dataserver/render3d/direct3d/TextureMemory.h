#pragma once
// The texture memory a Direct3D back-end reports to the render-memory
// budget; 0 means the back-end does not manage texture memory.
// Free functions; any thread.
#include <vector>

#include "platform/base/WinTypes.h"

// Direct3D 8: per adapter its chosen behaviour flags, whether it has a
// device and the device's available texture memory. 0 when an adapter has
// no device or neither hardware nor mixed vertex processing; else the
// smallest available memory plus the bytes booked for the last adapter's ids.
struct Direct3D8AdapterMemory {
  DWORD behaviour = 0;
  bool hasDevice = false;
  DWORD available = 0;
};
DWORD Direct3D8TextureMemory(const std::vector<Direct3D8AdapterMemory>& adapters,
                             const std::vector<DWORD>& lastAdapterBookings);

// Direct3D 7: per adapter whether its chosen device rasterizes in hardware
// and its total video memory. 0 unless all do; else the smallest total less
// seven bytes per screen pixel, 0 when that leaves nothing.
struct Direct3D7AdapterMemory {
  bool hardwareRasterization = false;
  DWORD videoMemoryTotal = 0;
};
DWORD Direct3D7TextureMemory(const std::vector<Direct3D7AdapterMemory>& adapters, int screenWidth,
                             int screenHeight);
