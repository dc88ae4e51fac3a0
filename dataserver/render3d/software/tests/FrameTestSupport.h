#pragma once
// Shared pieces of the frame tests: a store-backed fixture that resets the
// forced processor, settings for one phantom, and the off-screen road of one
// picture (a renderer set renders, then presents into a memory device
// context holding a surface of the picture's size).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/foundation/ProcessorFeatures.h"
#include "dataserver/image/tests/StoreTestSupport.h"
#include "dataserver/render3d/core/DibSurface.h"
#include "dataserver/render3d/core/RenderPropertyData.h"
#include "dataserver/render3d/software/SoftwareRendererSet.h"
#include "dataserver/render3d/testing/VolumePhantom.h"
#include "platform/win/gdi/WinGdi.h"

namespace yrel::testing {

class FrameTest : public StoreTest {
 protected:
  void TearDown() override {
    ForceProcessorFeatures(ForcedProcessor::Detected);
    ClearRecordedError();
    StoreTest::TearDown();
  }
};

// Settings for a phantom: all channels white, opaque ramp, black background.
inline void PhantomSettings(CRenderPropertyData& s, int mode, int channels) {
  s.SetRenderMode(mode);
  s.SetBackgroundColor(0x000000);
  for (int c = 0; c < channels; ++c) {
    s.SetChannelColor(c, 0xFFFFFF);
    s.SetTransparencyOffset(c, 0.0);
    s.SetTransparencyAscent(c, 1.0);
    s.SetTransparencyMaximum(c, 1.0);
    s.SetLowerThreshold(c, 0.0);
    s.SetUpperThreshold(c, 1.0);
  }
}

// The picture's pixels (BGRA, rows bottom-up), or empty when a call failed
// (the failing code in *result).
inline std::vector<uint32_t> RenderPicture(CSoftwareRendererSet& set, IUnknown* image, const CRenderPropertyData& s,
                                           int width, int height, HRESULT* result = nullptr,
                                           IUnknown* progress = nullptr, bool render = true) {
  CDibSurface picture;
  HRESULT hr = picture.Resize(width, height);
  if (hr >= 0 && render) hr = set.Render(image, progress, nullptr, &s);
  HDC dc = hr >= 0 ? picture.GetDC() : nullptr;
  if (hr >= 0) hr = set.Present(dc, RECT{0, 0, width, height}, &s);
  if (result) *result = hr;
  if (hr < 0) return {};
  GdiFlush();
  const auto* bits = static_cast<const uint32_t*>(picture.GetBits());
  std::vector<uint32_t> out(bits, bits + static_cast<size_t>(width) * height);
  for (uint32_t& p : out) p &= 0x00FFFFFFu;
  return out;
}

inline int Byte(uint32_t pixel, int k) { return static_cast<int>((pixel >> (8 * k)) & 0xFF); }

}  // namespace yrel::testing
