// The bars an image window shows in XY mode (Select, Display, Zoom) in a host
// frame: a full repaint of every button face into one DIB section, and a
// relayout of the frame and its bars on a resize. Each is set against one
// BitBlt of the bars' whole area ("ratio": the path's time over the blit's).
// The curve numerics: the overlay's hit test of 100 closed Bezier curves of 8
// segments per mouse move by exact distance against sampling each segment at
// 64 points ("ratio": exact over sampled), a closed spline through 1000
// knots and a 4096-entry spline lookup table.
// The tool windows: the region list catalogue of 1000 ".rls" files, with and
// without their region blocks, against reading the same files with plain
// open/read ("ratio": catalogue over plain reads); a tick of the visible
// status window with nothing changed ("painted" cells, which must be 0, and
// "core_percent": the tick's share of its 100 ms period).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/support/DibCanvas.h"
#include "dataserver/foundation/CurveNumerics.h"
#include "dataserver/foundation/DarvoApp.h"
#include "dataserver/toolbars/bars/DialogBarSelectDialogBar.h"
#include "dataserver/toolbars/bars/DisplayDialogBar.h"
#include "dataserver/toolbars/bars/ZoomDialogBar.h"
#include "dataserver/toolbars/testing/BarHostFrame.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/toolbars/StatusDialog.h"
#include "dataserver/toolbars/tools/RoiListCatalogue.h"
#include "platform/base/PathLayer.h"

#include <fcntl.h>
#include <unistd.h>
#include <filesystem>
#include <string>

namespace {

using Dib = bench_support::Canvas;

struct XyWindow {
  std::unique_ptr<CDarvoApp> app = std::make_unique<CDarvoApp>();
  BarHostFrame* host = BarHostFrame::Open(RECT{0, 0, 900, 800});
  CDialogBarSelectDialogBar select;
  CDisplayDialogBar display;
  CZoomDialogBar zoom;
  std::vector<CKqvToolbarControl*> strips{&select.m_tools, &select.m_files, &display.m_toolbar, &zoom.m_toolbar};
  RECT area{};  // the bars' union in the frame's client area

  XyWindow() {
    for (CDialogBarWithPipes* bar : std::initializer_list<CDialogBarWithPipes*>{&select, &display, &zoom}) {
      host->AddBar(bar, false, false);
      host->ShowBar(bar, TRUE);
    }
    Measure();
  }
  ~XyWindow() {
    if (::IsWindow(host->m_hWnd)) host->DestroyWindow();
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&msg);
  }
  void Measure() {
    SetRectEmpty(&area);
    for (CDialogBarWithPipes* bar : std::initializer_list<CDialogBarWithPipes*>{&select, &display, &zoom}) {
      RECT r{};
      bar->GetWindowRect(&r);
      ::MapWindowPoints(nullptr, host->m_hWnd, reinterpret_cast<POINT*>(&r), 2);
      UnionRect(&area, &area, &r);
    }
  }
  int Faces() const {
    int n = 0;
    for (CKqvToolbarControl* s : strips) n += s->GetVisibleCount();
    return n;
  }
  // Every strip painted at its place in the frame's client area.
  void Repaint(HDC dc) {
    for (CKqvToolbarControl* s : strips) {
      POINT at{0, 0};
      s->ClientToScreen(&at);
      host->ScreenToClient(&at);
      POINT old{};
      SetViewportOrgEx(dc, at.x - area.left, at.y - area.top, &old);
      s->PaintInto(dc);
      SetViewportOrgEx(dc, old.x, old.y, nullptr);
    }
  }
};

// Made before the runs and destroyed after them, while the window layer lives.
XyWindow* g_window = nullptr;
XyWindow& Window() { return *g_window; }

double BlitSeconds(int width, int height) {
  Dib from(width, height), to(width, height);
  constexpr int kRuns = 200;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kRuns; ++i) BitBlt(to.dc, 0, 0, width, height, from.dc, 0, 0, SRCCOPY);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kRuns;
}

void FullRepaintOfTheXyBars(benchmark::State& state) {
  XyWindow& w = Window();
  const int width = w.area.right - w.area.left, height = w.area.bottom - w.area.top;
  Dib target(width, height);
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    w.Repaint(target.dc);
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  const double each = total / state.iterations();
  state.counters["faces"] = w.Faces();
  state.counters["repaint_ms"] = 1e3 * each;
  state.counters["ratio"] = each / BlitSeconds(width, height);
}

void RelayoutOnResize(benchmark::State& state) {
  XyWindow& w = Window();
  const int width = w.area.right - w.area.left, height = w.area.bottom - w.area.top;
  double total = 0;
  int step = 0;
  for (auto _ : state) {
    const int h = 700 + (step++ % 2) * 60;
    const auto start = std::chrono::steady_clock::now();
    w.host->MoveWindow(0, 0, 900, h, FALSE);
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  const double each = total / state.iterations();
  state.counters["relayout_ms"] = 1e3 * each;
  state.counters["ratio"] = each / BlitSeconds(width, height);
}

// 100 closed curves of 8 knots each, spread over a 2048 x 2048 image.
std::vector<double*> HundredClosedCurves() {
  std::vector<double*> curves;
  for (int k = 0; k < 100; ++k) {
    const double cx = 100 + (k % 10) * 190, cy = 100 + (k / 10) * 190;
    std::vector<CDoublePoint> knots;
    for (int i = 0; i < 8; ++i) {
      const double angle = 6.283185307179586 * i / 8, radius = 40 + 25 * ((i + k) % 3);
      knots.push_back({cx + radius * std::cos(angle), cy + radius * std::sin(angle)});
    }
    curves.push_back(CalcClosedCubicSpline(8, knots.data()));
  }
  return curves;
}

double NearestBySampling(const std::vector<double*>& curves, double x, double y) {
  double best = 1e20;
  for (const double* chain : curves)
    for (int j = 0; j < 8; ++j) {
      const double* r = chain + j * 6;
      for (int i = 0; i <= 64; ++i) {
        const double t = i / 64.0;
        best = std::min(best, std::hypot(EvalBezierCoordinate(t, r[0], r[2], r[4], r[6]) - x,
                                         EvalBezierCoordinate(t, r[1], r[3], r[5], r[7]) - y));
      }
    }
  return best;
}

double NearestExactly(const std::vector<double*>& curves, double x, double y) {
  double best = 1e20;
  for (const double* chain : curves)
    for (int j = 0; j < 8; ++j) {
      const double* r = chain + j * 6;
      const CDoublePoint control[4] = {{r[0], r[1]}, {r[2], r[3]}, {r[4], r[5]}, {r[6], r[7]}};
      best = std::min(best, DistanceToBezier(x, y, control));
    }
  return best;
}

void OverlayHitTestPerMouseMove(benchmark::State& state) {
  const std::vector<double*> curves = HundredClosedCurves();
  int move = 0;
  double exact = 0;
  for (auto _ : state) {
    const double x = 37 + (move * 53) % 1900, y = 41 + (move * 97) % 1900;
    ++move;
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(NearestExactly(curves, x, y));
    exact += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  const auto start = std::chrono::steady_clock::now();
  constexpr int kSampledMoves = 20;
  for (int i = 0; i < kSampledMoves; ++i) benchmark::DoNotOptimize(NearestBySampling(curves, 37 + i * 53, 41 + i * 97));
  const double sampled = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kSampledMoves;
  state.counters["hit_test_ms"] = 1e3 * exact / state.iterations();
  state.counters["ratio"] = (exact / state.iterations()) / sampled;
  for (double* chain : curves) std::free(chain);
}

void ClosedSplineOf1000Knots(benchmark::State& state) {
  std::vector<CDoublePoint> knots;
  for (int i = 0; i < 1000; ++i) {
    const double angle = 6.283185307179586 * i / 1000;
    knots.push_back({1000 + 800 * std::cos(angle), 1000 + (600 + 50 * (i % 7)) * std::sin(angle)});
  }
  for (auto _ : state) {
    double* chain = CalcClosedCubicSpline(1000, knots.data());
    benchmark::DoNotOptimize(chain);
    std::free(chain);
  }
}

void SplineLutOf4096Entries(benchmark::State& state) {
  const CLutKnot knots[] = {{0, 0}, {40, 300}, {100, 900}, {160, 2500}, {220, 3600}, {255, 4095}};
  std::vector<WORD> table(4096);
  for (auto _ : state) benchmark::DoNotOptimize(BuildSplineLut(TRUE, TRUE, table.data(), 6, knots, 1.0 / 16, 0));
}

}  // namespace

constexpr int kRoiLists = 1000;

// 1000 region lists of three regions each in the program folder's ROIS.
const std::vector<std::string>& RoiListFiles() {
  static std::vector<std::string> files = [] {
    std::vector<std::string> made;
    std::string root;
    if (!yrel::platform::ToPosixPath("C:\\", root)) return made;
    std::filesystem::create_directories(root + "/ROIS");
    auto* overlay = new CVectorOverlay;
    for (int i = 0; i < 3; ++i) {
      const OverlayPoint knots[] = {{10.0 * i, 5}, {10.0 * i + 8, 9}};
      overlay->AddElement(kOverlayRectangle, knots, 2);
    }
    int size = 0;
    BYTE* block = overlay->SaveToBuffer(size);
    overlay->DropUse();
    for (int i = 0; i < kRoiLists; ++i) {
      CRoiListFile list;
      const std::string name = "C:\\ROIS\\list" + std::to_string(i) + ".rls";
      list.SetFileName(name.c_str());
      list.SetDescription(("List " + std::to_string(i)).c_str());
      if (list.Write(block, static_cast<size_t>(size))) made.push_back(root + "/ROIS/list" + std::to_string(i) + ".rls");
    }
    std::free(block);
    return made;
  }();
  return files;
}

double PlainReadSeconds() {
  const auto& files = RoiListFiles();
  std::vector<char> buffer(1 << 16);
  const auto start = std::chrono::steady_clock::now();
  for (int run = 0; run < 5; ++run)
    for (const std::string& file : files) {
      const int fd = ::open(file.c_str(), O_RDONLY);
      if (fd < 0) continue;
      while (::read(fd, buffer.data(), buffer.size()) > 0) {
      }
      ::close(fd);
    }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / 5;
}

void RoiListCatalogue(benchmark::State& state) {
  RoiListFiles();
  const BOOL blocks = state.range(0) ? TRUE : FALSE;
  CRoiListCatalogue catalogue;
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    catalogue.Scan(blocks);
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  const double each = total / state.iterations();
  state.counters["lists"] = catalogue.GetCount();
  state.counters["scan_ms"] = 1e3 * each;
  state.counters["ratio"] = each / PlainReadSeconds();
}

struct StatusSession final : IStatusOwner {
  COleRecording* GetScanRecording() override { return recording; }
  void FireDataServerEvent(LONG, LONG) override {}
  COleRecording* recording = new COleRecording;
};

void StatusTickUnchanged(benchmark::State& state) {
  StatusSession session;
  session.recording->SetAvailableObjective("Plan-Apochromat 63x");
  CStatusDialog dialog;
  dialog.SetConnection([] { return std::unique_ptr<IStatusHardware>(); });
  dialog.Show(&session);
  dialog.Update();
  int painted = 0;
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    painted += dialog.Update();
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  const double each = total / state.iterations();
  state.counters["painted"] = painted;
  state.counters["tick_us"] = 1e6 * each;
  state.counters["core_percent"] = 100.0 * each / 0.1;
  dialog.DestroyWindow();
  session.recording->Release();
}

BENCHMARK(RoiListCatalogue)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(StatusTickUnchanged)->Unit(benchmark::kMicrosecond);
BENCHMARK(OverlayHitTestPerMouseMove)->Unit(benchmark::kMillisecond);
BENCHMARK(ClosedSplineOf1000Knots)->Unit(benchmark::kMillisecond);
BENCHMARK(SplineLutOf4096Entries)->Unit(benchmark::kMillisecond);
BENCHMARK(FullRepaintOfTheXyBars)->Unit(benchmark::kMillisecond);
BENCHMARK(RelayoutOnResize)->Unit(benchmark::kMillisecond);
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // The region lists go to a program folder of the run's own.
  std::string home = (std::filesystem::temp_directory_path() / "yrel-bench-XXXXXX").string();
  if (mkdtemp(home.data())) setenv("YREL_HOME", home.c_str(), 1);
  g_window = new XyWindow;
  // The status window's idle tick: the memory bars follow the machine, so
  // they stay off here.
  g_window->app->SetRegistryKey("Yrel");
  g_window->app->m_pszProfileName = "DarvoToolbarsBench";
  WriteProfileLong("ScanInformationFlags", "ScanInformationFreeRam", 0);
  WriteProfileLong("ScanInformationFlags", "ScanInformationFreePageFile", 0);
  benchmark::RunSpecifiedBenchmarks();
  delete g_window;
  benchmark::Shutdown();
  std::error_code ignored;
  std::filesystem::remove_all(home, ignored);
  return 0;
}
