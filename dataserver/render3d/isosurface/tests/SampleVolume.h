#pragma once
// A one-channel recording of given samples (x fastest, then y, then z),
// stored in a real image data store and read through the image data bridge.
#include <cstdint>
#include <vector>

#include "dataserver/image/ImageDataBridge.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/image/ImageGeometry.h"
#include "dataserver/render3d/core/RenderPropertyData.h"

namespace yrel::testing {

class SampleVolume {
 public:
  SampleVolume() = default;
  ~SampleVolume() {
    if (m_bridge) m_bridge->Release();
    if (m_store) m_store->Release();
  }
  SampleVolume(const SampleVolume&) = delete;
  SampleVolume& operator=(const SampleVolume&) = delete;

  // bits 8 or 16.
  bool Build(int nx, int ny, int nz, int bits, const std::vector<int>& samples, double vx = 1.0, double vy = 1.0,
             double vz = 1.0) {
    m_store = new CImageDataStore;
    const int type = bits == 8 ? kImageType8Bit : kImageType16Bit;
    if (m_store->Allocate(1, 1, nz, ny, nx, &type, 0, nullptr) != 1) return false;
    if (m_store->SetVoxelSize(vx, vy, vz) != 1) return false;
    std::vector<uint8_t> bytes(static_cast<size_t>(nx) * ny);
    std::vector<uint16_t> words(static_cast<size_t>(nx) * ny);
    for (int z = 0; z < nz; ++z) {
      for (int i = 0; i < nx * ny; ++i) {
        const int v = samples[static_cast<size_t>(z) * nx * ny + i];
        bytes[i] = static_cast<uint8_t>(v);
        words[i] = static_cast<uint16_t>(v);
      }
      const void* data = bits == 8 ? static_cast<const void*>(bytes.data()) : static_cast<const void*>(words.data());
      if (m_store->WriteRegion(0, 0, 0, z, 0, nx, ny, 1, 1, bits, data) != 1) return false;
    }
    CImageDataBridge* bridge = nullptr;
    if (CreateImageDataBridge(&bridge) != S_OK) return false;
    bridge->SetStore(m_store);
    return bridge->QueryInterface(IID_PPV_ARGS(&m_bridge)) == S_OK;
  }

  IUnknown* Image() const { return m_bridge; }

 private:
  CImageDataStore* m_store = nullptr;
  IUnknown* m_bridge = nullptr;
};

// Default render settings with channel 0's threshold at `threshold`; one
// object, reset on each call.
inline CRenderPropertyData& ThresholdSettings(double threshold) {
  static CRenderPropertyData settings;
  settings.Reset();
  settings.SetLowerThreshold(0, threshold);
  return settings;
}

}  // namespace yrel::testing
