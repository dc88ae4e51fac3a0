// The XY view redrawing a 512 x 512 frame of four 12-bit channels into its
// window at zoom 0 through the display engine, against the engine's own
// render of the same frame; the redraw of one 100 ms tick's lines at
// 512 lines/s in the XY and the split view; and the user-interface stall of
// a paint of a 100-cell gallery, whose budget leaves the rest to its
// painter. Prints each time as a multiple of the engine's render.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dataserver/display/DisplayBitmap.h"
#include "dataserver/display/ImageDisplay.h"
#include "dataserver/display/engine/DisplayEngine.h"
#include "dataserver/display/engine/EngineEntryPoints.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/document/RecordingSession.h"
#include "dataserver/document/ScanJobList.h"
#include "dataserver/foundation/DarvoApp.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/views/modes/RecordingViewGallery.h"
#include "dataserver/views/modes/RecordingViewSplit.h"
#include "dataserver/views/modes/RecordingViewXY.h"
#include "dataserver/views/window/RegisterImageWindowViews.h"
#include "dataserver/views/window/WindowModeView.h"
#include "platform/afx/FrameWnd.h"
#include "platform/win/UiService.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/DisplayMetrics.h"

namespace {

constexpr int kFrame = 512, kChannels = 4;

class QuietSession final : public IRecordingSession {
 public:
  int GetSavePrompt() override { return 0; }
  DWORD GetDisplayOption() override { return 0; }
  CDocTemplate* GetRecordingTemplate() override { return nullptr; }
  BOOL SaveDocumentToDatabase(CRecordingDocument*) override { return FALSE; }
  BOOL SaveDocumentToNewRecord(CRecordingDocument*) override { return FALSE; }
  LONG SaveDocumentToNamedDatabase(CRecordingDocument*, const char*, const char*) override { return 0; }
  BOOL CopyDocumentRegion(CRecordingDocument*, const LONG*, CRecordingDocument*, const LONG*, const LONG*) override {
    return FALSE;
  }
  BOOL ExportDocument(CRecordingDocument*, LONG, const char*, BOOL, BOOL, LONG, LONG, BOOL, LONG, LONG,
                      LONG) override {
    return FALSE;
  }
  CScanJobList* GetScanJobList() override { return &jobs; }
  BOOL AcceptsReuseRequest() override { return FALSE; }
  BOOL AcceptsReusedFeature(ReusedFeature) override { return FALSE; }
  void ApplyScanParameters(COleRecording*) override {}
  void* OnViewRequest(CRecordingDocument*, int, void*) override { return nullptr; }
  LONG RecordDocument(CRecordingDocument*, void*) override { return 0; }
  void OnDisplayChanged() override {}
  void OnDocumentChanged(CRecordingDocument*) override {}
  CScanJobList jobs;
};

// One image window in a mode on a filled recording, made once per mode.
struct Window {
  Window(int mode, int channels, int planes) {
    static std::unique_ptr<CDarvoApp> app;
    if (!app) {
      yrel::platform::SetUiResponder([](const yrel::platform::UiCall&) { return yrel::platform::UiAnswer{}; });
      app = std::make_unique<CDarvoApp>("Views benchmark");
      yrel::platform::SetDisplayMonitors({{{0, 0, 1920, 1200}, {0, 0, 1920, 1200}}});
      InstallDisplayEngine();
      RegisterImageWindowViews();
    }
    document = std::make_unique<CRecordingDocument>();
    document->SetAutoDelete(FALSE);
    document->SetSession(&session);
    CImageDataStore* store = nullptr;
    document->GetMainStore(&store);
    const std::vector<int> types(static_cast<size_t>(channels), kImageType12Bit);
    store->Allocate(channels, 1, planes, kFrame, kFrame, types.data(), 0, nullptr);
    std::vector<WORD> line(kFrame);
    for (int c = 0; c < channels; ++c)
      for (int z = 0; z < planes; ++z)
        for (int y = 0; y < kFrame; ++y) {
          for (int x = 0; x < kFrame; ++x) line[x] = static_cast<WORD>((x * 7 + y * 3 + c * 1000 + z * 50) & 0xFFF);
          store->WriteLine(c, 0, z, y, kFrame, kImageType12Bit, line.data());
        }
    document->ViewManager().CreateImageWindow(mode, TRUE, TRUE);
    auto* handle = dynamic_cast<CWindowModeView*>(document->ViewManager().GetCurrentView());
    view = handle ? handle->GetView() : nullptr;
    if (!view) return;
    display = document->ViewManager().GetImageDisplay();
    const COLORREF colors[kChannels] = {0x0000FF, 0x00FF00, 0xFF0000, 0x808080};
    for (int c = 0; c < kChannels; ++c) display->Parameters().SetChannelColor(c, colors[c]);
    ::MoveWindow(view->GetParentFrame()->m_hWnd, 0, 0, 1900, 1180, TRUE);
    ::MoveWindow(view->m_hWnd, 0, 0, mode == kViewModeXY ? kFrame + 8 : 1880, mode == kViewModeXY ? kFrame + 8 : 1100,
                 TRUE);
    view->SetZoomIndex(0);
  }
  QuietSession session;
  std::unique_ptr<CRecordingDocument> document;
  CRecordingView* view = nullptr;
  CImageDisplay* display = nullptr;
};

Window& TheWindow() {
  static Window* window = new Window(kViewModeXY, kChannels, 1);  // lives to the end of the process
  return *window;
}

CRecordingViewXY* XYView(Window& w) { return dynamic_cast<CRecordingViewXY*>(w.view); }

void BM_EngineRender(benchmark::State& state) {
  Window& w = TheWindow();
  if (!w.view) return state.SkipWithError("no view");
  CDisplayBitmap target;
  BOOL recreated = FALSE;
  target.PrepareExact(nullptr, 0, 0, kFrame, kFrame, kFrame, kFrame, &recreated);
  for (auto _ : state)
    if (!PaintImage(&target, nullptr, nullptr, w.document->PeekMainStore(), &w.display->Parameters(), 1.0, TRUE))
      return state.SkipWithError("paint failed");
}

void BM_XYViewFullRedraw(benchmark::State& state) {
  Window& w = TheWindow();
  if (!w.view) return state.SkipWithError("no view");
  for (auto _ : state) {
    ::InvalidateRect(w.view->m_hWnd, nullptr, FALSE);
    ::UpdateWindow(w.view->m_hWnd);
  }
}

// 512 lines/s: 51 lines a tick, moving down the frame.
void BM_XYViewTickLines(benchmark::State& state) {
  Window& w = TheWindow();
  if (!w.view) return state.SkipWithError("no view");
  constexpr int kPerTick = 51;
  int first = 0;
  for (auto _ : state) {
    XYView(w)->RedrawLines(FALSE, 0, 0, first, first + kPerTick - 1);
    first = (first + kPerTick) % kFrame;
  }
}

// The split view of four channels: one tick's lines in all five cells.
void BM_SplitViewTickLines(benchmark::State& state) {
  static Window* window = new Window(kViewModeSplitXY, kChannels, 1);
  auto* view = dynamic_cast<CRecordingViewSplit*>(window->view);
  if (!view) return state.SkipWithError("no split view");
  constexpr int kPerTick = 51;
  int first = 0;
  for (auto _ : state) {
    view->DrawAllCellsLines(0, 0, first, first + kPerTick - 1);
    first = (first + kPerTick) % kFrame;
  }
}

// A 100-cell gallery: the user-interface thread's part of a full paint.
void BM_GalleryPaintStall(benchmark::State& state) {
  static Window* window = new Window(kViewModeGallery, 1, 100);
  auto* view = dynamic_cast<CRecordingViewGallery*>(window->view);
  if (!view) return state.SkipWithError("no gallery");
  for (auto _ : state) {
    ::InvalidateRect(view->m_hWnd, nullptr, TRUE);
    ::UpdateWindow(view->m_hWnd);
  }
}

BENCHMARK(BM_EngineRender)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XYViewFullRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XYViewTickLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplitViewTickLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GalleryPaintStall)->Unit(benchmark::kMillisecond)->Iterations(5);

// Prints each run's time against the engine's own render.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) times_[r.benchmark_name()] = r.GetAdjustedRealTime();
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const double engine = times_["BM_EngineRender"];
    if (engine <= 0) return;
    std::printf("\nTime as a multiple of the engine's own render (goal: full redraw at most 1.25, under 16 ms)\n");
    for (const auto& [name, time] : times_) std::printf("  %-24s %8.3f ms  %.2f\n", name.c_str(), time, time / engine);
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
