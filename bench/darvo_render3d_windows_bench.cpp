// Volume texel extraction (Z, Y and X tiles of one and three channels, 8
// and 16 bit) against a memcpy of the same bytes, and a render window's
// read-back into a bitmap (RGB to BGRX) against a memcpy of the bitmap.
// Run the pairs side by side; the ratio of their times is the figure.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "dataserver/render3d/core/DibSurface.h"
#include "dataserver/render3d/core/LibraryLock.h"
#include "dataserver/render3d/stages/VolumeTextureBuilder.h"
#include "dataserver/render3d/testing/VolumePhantom.h"
#include "dataserver/render3d/windows/RenderWindowBase.h"
#include "platform/gl/WinGl.h"

namespace {

using yrel::testing::PhantomChannel;
using yrel::testing::VolumePhantom;

constexpr int kX = 256, kY = 256, kZ = 64;

struct Volume {
  VolumePhantom phantom;
  CImageSource source;
  CRenderPropertyData settings;
  CVolumeLookupTables tables;
  Volume(int bits, int channels) {
    std::vector<PhantomChannel> list(channels);
    for (auto& c : list) c.shape = PhantomChannel::Noise, c.bits = bits;
    phantom.Build(kX, kY, kZ, list);
    source.Attach(phantom.Image());
  }
};

Volume& VolumeOf(int bits, int channels) {
  static Volume v8x1(8, 1), v16x1(16, 1), v8x3(8, 3), v16x3(16, 3);
  return bits == 8 ? (channels == 1 ? v8x1 : v8x3) : (channels == 1 ? v16x1 : v16x3);
}

// Arguments: axis (0 z, 1 y, 2 x), bits, channels.
void BM_ExtractTile(benchmark::State& state) {
  const int axis = static_cast<int>(state.range(0)), bits = static_cast<int>(state.range(1));
  const int channels = static_cast<int>(state.range(2));
  Volume& volume = VolumeOf(bits, channels);
  CVolumeTextureBuilder builder;
  const int format = channels == 1 ? kTexelPalette : kTexelRgba;
  builder.BuildLookupTables(volume.tables, volume.source, volume.settings, false, format);
  CSliceTexture record;
  record.axis = axis, record.format = format, record.z0 = axis == 0 ? kZ / 2 : 0;
  record.y0 = axis == 1 ? kY / 2 : 0, record.x0 = axis == 2 ? kX / 2 : 0;
  record.width = axis == 2 ? kY : kX;
  record.height = axis == 0 ? kY : kZ;
  std::vector<BYTE> texels;
  for (auto _ : state) {
    builder.ExtractSlice(texels, record, &volume.tables, volume.settings, volume.source);
    benchmark::DoNotOptimize(texels.data());
  }
  state.SetBytesProcessed(state.iterations() * int64_t(record.width) * record.height * TexelSizeOf(format));
}
BENCHMARK(BM_ExtractTile)->ArgsProduct({{0, 1, 2}, {8, 16}, {1, 3}})->Unit(benchmark::kMicrosecond);

// The same bytes as the tile, copied.
void BM_ExtractTileMemcpy(benchmark::State& state) {
  const int axis = static_cast<int>(state.range(0)), channels = static_cast<int>(state.range(2));
  const size_t bytes = size_t(axis == 2 ? kY : kX) * (axis == 0 ? kY : kZ) * (channels == 1 ? 1 : 4);
  std::vector<BYTE> from(bytes, 1), to(bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
  }
  state.SetBytesProcessed(state.iterations() * int64_t(bytes));
}
BENCHMARK(BM_ExtractTileMemcpy)->ArgsProduct({{0, 1, 2}, {8, 16}, {1, 3}})->Unit(benchmark::kMicrosecond);

class ReadBackWindow : public CRenderWindowBase {
 protected:
  BOOL CanReuseImage() override { return TRUE; }
  HRESULT ReleaseResources(IRenderDevice*, LONG) override { return S_OK; }
  HRESULT Render(IRenderDevice*, CProgressSink*) override { return S_OK; }
  HRESULT Paint(IRenderDevice*, CProgressSink*) override { return S_OK; }
  void OnRenderDone() override {}
  HRESULT Resize(IRenderDevice*, CProgressSink*) override { return S_OK; }
};

void BM_CopyToBitmap(benchmark::State& state) {
  yrel::platform::gl::RegisterOpenGlModules();
  SetRenderLibraryInstance(GetModuleHandleA(nullptr));
  auto* window = new ReadBackWindow;
  window->Create(nullptr, 0);
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  window->SetPosition(RECT{0, 0, width, height}, FALSE);
  CDibSurface surface;
  for (auto _ : state) window->CopyToBitmap(&surface, TRUE);
  state.SetBytesProcessed(state.iterations() * int64_t(width) * height * 4);
  window->Destroy();
  window->Release();
}
BENCHMARK(BM_CopyToBitmap)->Args({640, 480})->Args({1920, 1080})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CopyToBitmapMemcpy(benchmark::State& state) {
  const size_t bytes = size_t(state.range(0)) * state.range(1) * 4;
  std::vector<BYTE> from(bytes, 1), to(bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
  }
  state.SetBytesProcessed(state.iterations() * int64_t(bytes));
}
BENCHMARK(BM_CopyToBitmapMemcpy)->Args({640, 480})->Args({1920, 1080})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
