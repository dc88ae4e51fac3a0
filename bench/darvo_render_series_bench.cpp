// The render series: a 1024x1024 frame written into its output slice
// (CopyBitmapToImage) against a memcpy of the same bitmap, reported as
// `x_memcpy`, its time over the memcpy's in the same run; and a whole series
// of 40 and of 80 frames (maximum projection of a 48^3 recording into
// 128x128 slices), whose `per_frame` times should agree.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "dataserver/foundation/StringTable.h"
#include "dataserver/render3d/com/LibraryClassMap.h"
#include "dataserver/render3d/core/DibSurface.h"
#include "dataserver/render3d/core/LibraryMessages.h"
#include "dataserver/render3d/testing/TestImage.h"
#include "dataserver/render3d/testing/VolumePhantom.h"
#include "dataserver/render3d/windows/SeriesRenderer.h"
#include "interfaces/render3d/RenderProperties.h"
#include "interfaces/render3d/RenderSeries.h"
#include "platform/atl/CComPtr.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Both copies run in each iteration and are summed separately, so the ratio compares them under
// the same conditions. The time the benchmark itself reports covers the two together.
void BM_CopyBitmapToImage(benchmark::State& state) {
  constexpr int kSide = 1024;
  CDibSurface bitmap;
  bitmap.Resize(kSide, kSide);
  auto* bits = static_cast<DWORD*>(bitmap.GetBits());
  // The unsigned product wraps modulo 2^32 and the mask clears the top byte, so neighbouring
  // pixels differ widely: i = 1 gives 0x3779B1.
  for (int i = 0; i < kSide * kSide; ++i) bits[i] = static_cast<DWORD>(i * 2654435761u) & 0xFFFFFF;
  yrel::testing::TestImage output;
  output.Build(kSide, kSide, 1, 1, 3, kImageType8Bit);
  CImageSource target(output.Image());
  // Four bytes per pixel, 4 MiB in all, matching the DWORD pixels that memcpy reads from the
  // bitmap.
  std::vector<BYTE> copy(static_cast<size_t>(kSide) * kSide * 4);
  double copying = 0, plain = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    CSeriesImageRenderer::CopyBitmapToImage(target, 0, 0, bitmap);
    copying += SecondsSince(start);
    start = Clock::now();
    std::memcpy(copy.data(), bits, copy.size());
    // Nothing reads the copy, so without this the compiler could drop the memcpy and leave plain
    // near zero.
    benchmark::DoNotOptimize(copy.data());
    plain += SecondsSince(start);
  }
  state.counters["x_memcpy"] = plain > 0 ? copying / plain : 0;
}
BENCHMARK(BM_CopyBitmapToImage)->Unit(benchmark::kMillisecond);

void BM_SeriesOfFrames(benchmark::State& state) {
  // A static, because the library calls this function again for each argument and while it settles
  // the iteration count; the start runs once and its result, failure included, holds for the
  // process.
  static const bool started = RenderLibraryModuleStart(kRenderLibraryFailures, kRenderLibraryTexts) == S_OK;
  if (!started) return state.SkipWithError("no library texts");
  const int frames = static_cast<int>(state.range(0));
  yrel::testing::VolumePhantom input;
  yrel::testing::PhantomChannel cube;
  cube.shape = yrel::testing::PhantomChannel::Box;
  input.Build(48, 48, 48, {cube});
  yrel::testing::TestImage output;
  // The output has one slice per frame, so its depth follows the argument while the input stays
  // the same.
  output.Build(128, 128, frames, 1, 3, kImageType8Bit);
  CComPtr<IRenderSeries> series;
  CreateLibraryObject(CLSID_RenderSeries, IID_IRenderSeries, reinterpret_cast<void**>(&series));
  CComPtr<IDispatch> base;
  series->get_Properties(&base);
  CComPtr<IRenderProperties> properties;
  base->QueryInterface(IID_PPV_ARGS(&properties));
  properties->put_RenderMode(5);
  series->put_Count(4);
  // Four keys turned to 0, 30, 60 and 90 degrees, whatever the number of frames rendered.
  for (LONG k = 0; k < 4; ++k) {
    // Declared inside the loop, so each pass starts with empty pointers and releases its
    // references at the end.
    CComPtr<IDispatch> frame;
    series->get_Frame(k, &frame);
    CComPtr<IRenderProperties> key;
    frame->QueryInterface(IID_PPV_ARGS(&key));
    key->SetRotationAngles(0, 30.0 * k, 0);
  }
  double seconds = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    if (FAILED(series->Render(output.Image(), input.Image(), nullptr, 0x8000))) return state.SkipWithError("render");
    seconds += SecondsSince(start);
  }
  // kAvgIterations divides by the iteration count as well: 6 s over 3 iterations of 40 frames
  // gives 0.05 s per frame.
  state.counters["per_frame"] = benchmark::Counter(seconds / frames, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SeriesOfFrames)->Arg(1)->Arg(40)->Arg(80)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
