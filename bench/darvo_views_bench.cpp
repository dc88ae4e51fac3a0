// The XY view redrawing a 512 x 512 frame of four 12-bit channels into its
// window at zoom 0 through the display engine, against the engine's own
// render of the same frame; and the redraw of one 100 ms tick's lines at
// 512 lines/s. Prints the view's time as a multiple of the engine's.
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

// One image window on a filled four-channel frame, made once.
struct Window {
  Window() {
    yrel::platform::SetUiResponder([](const yrel::platform::UiCall&) { return yrel::platform::UiAnswer{}; });
    app = std::make_unique<CDarvoApp>("Views benchmark");
    yrel::platform::SetDisplayMonitors({{{0, 0, 1920, 1200}, {0, 0, 1920, 1200}}});
    InstallDisplayEngine();
    RegisterImageWindowViews();
    document = std::make_unique<CRecordingDocument>();
    document->SetAutoDelete(FALSE);
    document->SetSession(&session);
    CImageDataStore* store = nullptr;
    document->GetMainStore(&store);
    const int types[kChannels] = {kImageType12Bit, kImageType12Bit, kImageType12Bit, kImageType12Bit};
    store->Allocate(kChannels, 1, 1, kFrame, kFrame, types, 0, nullptr);
    std::vector<WORD> line(kFrame);
    for (int c = 0; c < kChannels; ++c)
      for (int y = 0; y < kFrame; ++y) {
        for (int x = 0; x < kFrame; ++x) line[x] = static_cast<WORD>((x * 7 + y * 3 + c * 1000) & 0xFFF);
        store->WriteLine(c, 0, 0, y, kFrame, kImageType12Bit, line.data());
      }
    document->ViewManager().CreateImageWindow(kViewModeXY, TRUE, TRUE);
    auto* handle = dynamic_cast<CWindowModeView*>(document->ViewManager().GetCurrentView());
    view = handle ? dynamic_cast<CRecordingViewXY*>(handle->GetView()) : nullptr;
    if (!view) return;
    display = document->ViewManager().GetImageDisplay();
    const COLORREF colors[kChannels] = {0x0000FF, 0x00FF00, 0xFF0000, 0x808080};
    for (int c = 0; c < kChannels; ++c) display->Parameters().SetChannelColor(c, colors[c]);
    ::MoveWindow(view->GetParentFrame()->m_hWnd, 0, 0, kFrame + 64, kFrame + 128, TRUE);
    ::MoveWindow(view->m_hWnd, 0, 0, kFrame + 8, kFrame + 8, TRUE);
    view->SetZoomIndex(0);
  }
  QuietSession session;
  std::unique_ptr<CDarvoApp> app;
  std::unique_ptr<CRecordingDocument> document;
  CRecordingViewXY* view = nullptr;
  CImageDisplay* display = nullptr;
};

Window& TheWindow() {
  static Window* window = new Window;  // lives to the end of the process
  return *window;
}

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
    w.view->RedrawLines(FALSE, 0, 0, first, first + kPerTick - 1);
    first = (first + kPerTick) % kFrame;
  }
}

BENCHMARK(BM_EngineRender)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XYViewFullRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XYViewTickLines)->Unit(benchmark::kMillisecond);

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
