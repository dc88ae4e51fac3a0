// The slice compositing driver with empty hooks: Render over a 512 x 512 x
// 128 8-bit phantom, one and three channels, looking along each principal
// axis, beside memcpy of the same samples, the ratio printed as x_memcpy
// (goals: within 3x of memcpy, the x axis within 5x); Present of the last
// frame reusing its composition (hit) and composing it again (miss); and the
// overlay with its three options (frame, axes, scales) over an 800 x 600
// picture (goal: under 2 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "dataserver/render3d/core/RenderPropertyData.h"
#include "dataserver/render3d/software/SliceRenderer.h"
#include "dataserver/render3d/testing/VolumePhantom.h"

namespace {

using yrel::testing::PhantomChannel;
using yrel::testing::VolumePhantom;

// Measures what the slice driver itself costs by giving it hooks that do next to no work. Phantom
// and Settings supply the volume and the view, Render or Present drives the hooks, and the time is
// set against a plain copy of as many bytes. The phantoms are shared between runs, while each run
// has its own driver and settings. Present is measured only after one Render, because it shows
// that frame.
class EmptyHooks : public CSliceRenderer {
 public:
  EmptyHooks() : CSliceRenderer(0) {}
  HRESULT BeginProjection(CMultiDimArray*, const CRenderPropertyData*) override { return S_OK; }
  HRESULT ProjectSlice(int, int, int, int, int, int, const void* const* first, const void* const*, int count) override {
    // Keeps the pointer and the count alive for the optimizer without reading a sample, so the
    // hook adds almost nothing to the driver's time.
    benchmark::DoNotOptimize(first[m_channelList.GetAt(0)]);
    benchmark::DoNotOptimize(count);
    return S_OK;
  }
  HRESULT FinishProjection(CMultiDimArray*, const CRenderPropertyData*) override { return S_OK; }
  HRESULT WarpToSurface(CDibSurface* surface, const CMultiDimArray&, const CMatrix4&, DWORD fill) override {
    DWORD* bits = static_cast<DWORD*>(surface->GetBits());
    // The null test sits in the loop condition: a surface without bits is left alone and the call
    // still succeeds. One DWORD is written per pixel.
    for (int i = 0; bits && i < surface->GetWidth() * surface->GetHeight(); ++i) bits[i] = fill;
    return S_OK;
  }
  // Sets by hand the extents DrawOverlay is to work with, since the overlay run never calls
  // Render.
  void SetExtents() { m_extentX = 5e-5, m_extentY = 5e-5, m_extentZ = 1.2e-5, m_uncalibrated = FALSE; }

 protected:
  CSliceRenderer* NewWorkerStages() const override { return new EmptyHooks; }
};

VolumePhantom& Phantom(int channels) {
  // Indexed by channel count, so 0 to 3 are the valid values. A phantom is built on first use and
  // kept until the process ends, which keeps its building out of the timed loops.
  static VolumePhantom* built[4] = {};
  if (!built[channels]) {
    built[channels] = new VolumePhantom;
    std::vector<PhantomChannel> list(static_cast<size_t>(channels), PhantomChannel{PhantomChannel::Noise});
    built[channels]->Build(512, 512, 128, list);
  }
  return *built[channels];
}

CRenderPropertyData* Settings(int axis, int channels) {
  auto* s = new CRenderPropertyData;
  s->SetRenderMode(3);
  for (int c = 0; c < channels; ++c) s->SetChannelEnabled(c, 1);
  CMatrix4 m;
  // Axis 0 adds no rotation; 1 and 2 turn the volume a quarter about x or y, so another principal
  // axis faces the viewer. The caller deletes the result.
  if (axis == 1) m.RotateDegrees(90, 1, 0, 0);
  if (axis == 2) m.RotateDegrees(90, 0, 1, 0);
  s->SetTransformation(m);
  return s;
}

// Seconds of the fastest of three memcpy of the bytes.
double MemcpySeconds(size_t bytes) {
  // Both vectors are filled before the clock starts, so their first memory accesses are not
  // charged to the copy.
  std::vector<unsigned char> from(bytes, 1), to(bytes);
  double best = 1e30;
  for (int k = 0; k < 3; ++k) {
    const auto t0 = std::chrono::steady_clock::now();
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::ClobberMemory();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  return best;
}

void BM_RenderEmptyHooks(benchmark::State& state) {
  const int axis = static_cast<int>(state.range(0)), channels = static_cast<int>(state.range(1));
  VolumePhantom& phantom = Phantom(channels);
  CRenderPropertyData* settings = Settings(axis, channels);
  EmptyHooks driver;
  const size_t bytes = static_cast<size_t>(512) * 512 * 128 * channels;
  double copy = MemcpySeconds(bytes);
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) benchmark::DoNotOptimize(driver.Render(phantom.Image(), nullptr, settings));
  const double each = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() /
                      static_cast<double>(state.iterations());
  // Copies are timed before and after the renders and the faster one counts, so a passing
  // disturbance of one does not flatter the ratio.
  copy = std::min(copy, MemcpySeconds(bytes));
  // The render's time over memcpy's, both measured here under the same load.
  state.counters["x_memcpy"] = each / copy;
  state.counters["axis"] = driver.GetPrincipalAxis();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 512 * 512 * 128 * channels);
  delete settings;
}
BENCHMARK(BM_RenderEmptyHooks)->ArgsProduct({{0, 1, 2}, {1, 3}})->Unit(benchmark::kMillisecond);

void BM_MemcpySameSamples(benchmark::State& state) {
  const size_t bytes = static_cast<size_t>(512) * 512 * 128 * state.range(0);
  std::vector<unsigned char> from(bytes, 1), to(bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_MemcpySameSamples)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

void BM_Present(benchmark::State& state) {
  const bool hit = state.range(0) != 0;
  CRenderPropertyData* settings = Settings(0, 1);
  EmptyHooks driver;
  driver.Render(Phantom(1).Image(), nullptr, settings);
  CDibSurface target;
  target.Resize(800, 600);
  HDC dc = target.GetDC();
  for (auto _ : state) {
    // Flipping the lowest colour bit makes the background differ from the previous pass every
    // time, so a stored composition no longer fits. A hit leaves the settings untouched.
    if (!hit) settings->SetBackgroundColor(settings->GetBackgroundColor() ^ 1);
    benchmark::DoNotOptimize(driver.Present(dc, RECT{0, 0, 800, 600}, settings));
  }
  delete settings;
}
BENCHMARK(BM_Present)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_OverlayThreeOptions(benchmark::State& state) {
  CRenderPropertyData settings;
  settings.SetDrawFrame(1);
  settings.SetDrawAxes(1);
  settings.SetDrawScale(1);
  EmptyHooks stage;
  stage.SetExtents();
  CDibSurface dib;
  dib.Resize(800, 600);
  CMatrix4 m;
  m.RotateDegrees(25, 1, 0, 0);
  m.RotateDegrees(35, 0, 1, 0);
  CMatrix4 overlay;
  // Scales the rotation by 200 and then moves the origin to (400, 300), the middle of the 800 x
  // 600 picture.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) overlay.SetElement(r, c, 200 * m.GetElement(r, c));
  overlay.SetElement(0, 3, 400);
  overlay.SetElement(1, 3, 300);
  for (auto _ : state) benchmark::DoNotOptimize(stage.DrawOverlay(&dib, nullptr, &settings, 0.75, overlay));
}
BENCHMARK(BM_OverlayThreeOptions)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
