// The volume tool windows' paths that run per user step: the cut display's
// redraw per slider step (the whole picture rendered and copied), the
// transparency ramp and the light preview per mouse move, and one value
// change of "3D Rendering" (the whole working set of 8 channels, 87 keys,
// written to the file-backed profile). Each is set against its peer: a
// BitBlt of the same area for the drawings, one profile key for the save
// ("ratio": the path's time over the peer's). Each should stay under 2 ms
// (drawings) and 5 ms (the save).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/support/DibCanvas.h"
#include "dataserver/foundation/DarvoApp.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/toolbars/volume/CutDisplayWindow.h"
#include "dataserver/volume/RenderC3dDialog.h"

namespace {

using Dib = bench_support::Canvas;

using Clock = std::chrono::steady_clock;
double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

double BlitSeconds(int width, int height) {
  Dib from(width, height), to(width, height);
  constexpr int kRuns = 200;
  const auto start = Clock::now();
  for (int i = 0; i < kRuns; ++i) BitBlt(to.dc, 0, 0, width, height, from.dc, 0, 0, SRCCOPY);
  return Seconds(start) / kRuns;
}

void CutDisplayRedrawPerSliderStep(benchmark::State& state) {
  CCutDisplayWindow display;
  display.m_xMax = 512, display.m_yMax = 512, display.m_zMax = 80;
  display.SetXPos(256), display.SetYPos(256), display.SetZPos(40);
  Dib target(130, 120);
  double total = 0, pitch = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    display.SetPitch(pitch = pitch >= 89 ? -89 : pitch + 1);
    C3dSketchBitmap canvas;
    display.RenderPicture(canvas, 130, 120);
    canvas.Draw(target.dc, RECT{0, 0, 130, 120});
    total += Seconds(start);
  }
  const double each = total / state.iterations();
  state.counters["redraw_ms"] = 1e3 * each;
  state.counters["ratio"] = each / BlitSeconds(130, 120);
}

template <bool kRamp>
void PreviewRedrawPerMouseMove(benchmark::State& state) {
  CRenderC3dDialog dialog;
  dialog.ShowFeaturesSurface();
  constexpr int kSize = 120;
  Dib target(kSize, kSize);
  double total = 0;
  int step = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    ++step;
    if (kRamp) {
      dialog.m_rampThreshold = (step % 50) / 100.0, dialog.m_ramp = 0.4;
      dialog.DrawTransparencyPreview(target.dc, RECT{0, 0, kSize, kSize});
    } else {
      dialog.m_values.lightElongation = (step % 360) * 0.0174;
      dialog.DrawLightPreview(target.dc, RECT{0, 0, kSize, kSize});
    }
    total += Seconds(start);
  }
  const double each = total / state.iterations();
  state.counters["redraw_ms"] = 1e3 * each;
  state.counters["ratio"] = each / BlitSeconds(kSize, kSize);
}

void ValueChangeToTheProfile(benchmark::State& state) {
  CRenderC3dParameters set;
  set.EnsureChannel(7);
  WriteProfileLong("RenderC3D", "Peer", 0);
  constexpr int kPeerRuns = 200;
  auto start = Clock::now();
  for (int i = 0; i < kPeerRuns; ++i) WriteProfileDouble("RenderC3D", "Peer", i * 0.001, 3);
  const double peer = Seconds(start) / kPeerRuns;
  double total = 0;
  int step = 0;
  for (auto _ : state) {
    RenderC3dChannel c = set.GetChannel(3);
    c.materialShininess = (++step % 100) / 100.0;
    start = Clock::now();
    set.SetChannel(3, c);
    set.SaveToProfile();
    total += Seconds(start);
  }
  const double each = total / state.iterations();
  state.counters["save_ms"] = 1e3 * each;
  state.counters["ratio"] = each / peer;
}

}  // namespace

BENCHMARK(CutDisplayRedrawPerSliderStep)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(PreviewRedrawPerMouseMove, true)->Name("RampPreviewRedrawPerMouseMove")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(PreviewRedrawPerMouseMove, false)->Name("LightPreviewRedrawPerMouseMove")->Unit(benchmark::kMillisecond);
BENCHMARK(ValueChangeToTheProfile)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  // A program folder of its own, so the profile is not the user's.
  const std::filesystem::path home = std::filesystem::temp_directory_path() / "yrel-calc-dialogs-bench";
  std::filesystem::create_directories(home);
  setenv("YREL_HOME", home.c_str(), 1);
  benchmark::Initialize(&argc, argv);
  auto app = std::make_unique<CDarvoApp>();
  app->SetRegistryKey("Yrel");
  app->m_pszProfileName = "CalcDialogsBench";
  benchmark::RunSpecifiedBenchmarks();
  app.reset();
  benchmark::Shutdown();
  std::filesystem::remove_all(home);
  return 0;
}
