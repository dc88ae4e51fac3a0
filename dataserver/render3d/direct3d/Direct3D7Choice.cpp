/*
 * Picks a device index by comparing two capability bits exactly, going through the whole list for
 * the preferred mask before trying the second.
 */
#include "dataserver/render3d/direct3d/Direct3D7Choice.h"

#include "dataserver/foundation/ErrorRegistry.h"

HRESULT ChooseDirect3D7Device(const std::vector<DWORD>& deviceCaps, int mode, int* chosen) {
  constexpr DWORD kRaster = D3DDEVCAPS_HWRASTERIZATION, kLight = D3DDEVCAPS_HWTRANSFORMANDLIGHT;
  static const DWORD kMasks[3][2] = {{0, kRaster}, {kRaster, 0}, {kRaster | kLight, kRaster}};
  if (mode < 0 || mode > 2) return RecordError(E_INVALIDARG);
  // Equality matters: mode 1 passes over a device that also has transform and lighting.
  for (DWORD mask : kMasks[mode])
    for (size_t i = 0; i < deviceCaps.size(); ++i)
      if ((deviceCaps[i] & (kRaster | kLight)) == mask) {
        *chosen = static_cast<int>(i);
        return S_OK;
      }
  *chosen = 0;
  return S_OK;
}
