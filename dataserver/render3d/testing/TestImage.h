#pragma once
// A real image data store behind an image data bridge, of any geometry, for
// the render series' tests: outputs to render into and inputs to render
// from, read back sample by sample. Header-only; one thread.
#include <cstdint>
#include <vector>

#include "dataserver/image/ImageDataBridge.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/image/ImageGeometry.h"

namespace yrel::testing {

class TestImage {
 public:
  TestImage() = default;
  ~TestImage() {
    if (m_bridge) m_bridge->Release();
    if (m_store) m_store->Release();
  }
  TestImage(const TestImage&) = delete;
  TestImage& operator=(const TestImage&) = delete;

  // types: one image type code per channel (kImageType8Bit, ...).
  bool Build(int samples, int lines, int planes, int timePoints, const std::vector<int>& types) {
    m_store = new CImageDataStore;
    if (m_store->Allocate(static_cast<int>(types.size()), timePoints, planes, lines, samples, types.data(), 0,
                          nullptr) != 1)
      return false;
    CImageDataBridge* bridge = nullptr;
    if (CreateImageDataBridge(&bridge) != S_OK) return false;
    bridge->SetStore(m_store);
    return bridge->QueryInterface(IID_PPV_ARGS(&m_bridge)) == S_OK;
  }
  bool Build(int samples, int lines, int planes, int timePoints, int channels, int type) {
    return Build(samples, lines, planes, timePoints, std::vector<int>(static_cast<size_t>(channels), type));
  }

  IUnknown* Image() const { return m_bridge; }
  CImageDataStore* Store() const { return m_store; }

  // One line as 8-bit samples.
  std::vector<uint8_t> Line(int channel, int time, int plane, int line) const {
    std::vector<uint8_t> out(static_cast<size_t>(m_store->GetGeometry().m_nSamples));
    m_store->ReadLine(channel, time, plane, line, static_cast<int>(out.size()), kImageType8Bit, out.data());
    return out;
  }
  // A whole plane, channel after channel, line after line.
  std::vector<uint8_t> Plane(int time, int plane) const {
    const CImageGeometry g = m_store->GetGeometry();
    std::vector<uint8_t> out;
    for (int c = 0; c < static_cast<int>(g.m_nChannels); ++c)
      for (int y = 0; y < static_cast<int>(g.m_nLines); ++y) {
        const std::vector<uint8_t> line = Line(c, time, plane, y);
        out.insert(out.end(), line.begin(), line.end());
      }
    return out;
  }

 private:
  CImageDataStore* m_store = nullptr;
  IUnknown* m_bridge = nullptr;
};

}  // namespace yrel::testing
