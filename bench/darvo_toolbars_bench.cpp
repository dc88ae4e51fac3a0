// The bars an image window shows in XY mode (Select, Display, Zoom) in a host
// frame: a full repaint of every button face into one DIB section, and a
// relayout of the frame and its bars on a resize. Each is set against one
// BitBlt of the bars' whole area ("ratio": the path's time over the blit's).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "dataserver/foundation/DarvoApp.h"
#include "dataserver/toolbars/bars/DialogBarSelectDialogBar.h"
#include "dataserver/toolbars/bars/DisplayDialogBar.h"
#include "dataserver/toolbars/bars/ZoomDialogBar.h"
#include "dataserver/toolbars/testing/BarHostFrame.h"

namespace {

class Dib {
 public:
  Dib(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    m_bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    m_dc = CreateCompatibleDC(nullptr);
    m_old = SelectObject(m_dc, m_bitmap);
  }
  ~Dib() {
    SelectObject(m_dc, m_old);
    DeleteDC(m_dc);
    DeleteObject(m_bitmap);
  }
  HDC dc() const { return m_dc; }

 private:
  HBITMAP m_bitmap = nullptr;
  HDC m_dc = nullptr;
  HGDIOBJ m_old = nullptr;
};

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
  for (int i = 0; i < kRuns; ++i) BitBlt(to.dc(), 0, 0, width, height, from.dc(), 0, 0, SRCCOPY);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kRuns;
}

void FullRepaintOfTheXyBars(benchmark::State& state) {
  XyWindow& w = Window();
  const int width = w.area.right - w.area.left, height = w.area.bottom - w.area.top;
  Dib target(width, height);
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    w.Repaint(target.dc());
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

}  // namespace

BENCHMARK(FullRepaintOfTheXyBars)->Unit(benchmark::kMillisecond);
BENCHMARK(RelayoutOnResize)->Unit(benchmark::kMillisecond);
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  g_window = new XyWindow;
  benchmark::RunSpecifiedBenchmarks();
  delete g_window;
  benchmark::Shutdown();
  return 0;
}
