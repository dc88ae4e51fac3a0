/*
 * Both functions take the smallest figure over the adapters, since a texture has to fit on each of
 * them, and give 0 as soon as one adapter does not qualify.
 */
#include "dataserver/render3d/direct3d/TextureMemory.h"

#include <algorithm>
#include <cstdint>

#include "platform/d3d/D3D8Types.h"

DWORD Direct3D8TextureMemory(const std::vector<Direct3D8AdapterMemory>& adapters,
                             const std::vector<DWORD>& lastAdapterBookings) {
  if (adapters.empty()) return 0;
  DWORD smallest = 0xFFFFFFFFu;
  for (const Direct3D8AdapterMemory& a : adapters) {
    if (!a.hasDevice ||
        !(a.behaviour & (D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MIXED_VERTEXPROCESSING)))
      return 0;
    smallest = std::min(smallest, a.available);
  }
  // Booked bytes are added back to get a total: 100 available with bookings of 20 and 30 gives
  // 150.
  DWORD total = smallest;
  for (DWORD booked : lastAdapterBookings) total += booked;
  return total;
}

DWORD Direct3D7TextureMemory(const std::vector<Direct3D7AdapterMemory>& adapters, int screenWidth,
                             int screenHeight) {
  if (adapters.empty()) return 0;
  DWORD smallest = 0xFFFFFFFFu;
  for (const Direct3D7AdapterMemory& a : adapters) {
    if (!a.hardwareRasterization) return 0;
    smallest = std::min(smallest, a.videoMemoryTotal);
  }
  // The 64-bit product cannot wrap as a DWORD would; 1024 x 768 takes 5505024 bytes.
  const uint64_t screen = 7ull * static_cast<uint64_t>(std::max(0, screenWidth)) * std::max(0, screenHeight);
  return screen < smallest ? static_cast<DWORD>(smallest - screen) : 0;
}
