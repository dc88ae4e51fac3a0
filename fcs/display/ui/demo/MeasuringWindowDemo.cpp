// The window of a measuring FCS document over a host program's window: the
// frame with its status bar (message, progress, "Stop"), the display,
// correlation, table and print bars, and the result table filling as the
// measurement's results come in, each measured entry a row of text on the
// window's picture (the screen on a desktop), the status text drawn whole;
// checked headless and, on a
// desktop, with a screenshot.
//
//   corvisto_measuring_window_demo [--screenshot <file.png>]
#include <algorithm>
#include <cstdio>
#include <string>

#include "dataserver/foundation/DarvoApp.h"
#include "fcs/display/CorvistoResource.h"
#include "fcs/display/data/FcsData.h"
#include "fcs/display/data/FcsDataSet.h"
#include "fcs/display/objects/FcsMeasureParameters.h"
#include "fcs/display/ui/FcsCorrelationDialogBar.h"
#include "fcs/display/ui/FcsDisplayBarTables.h"
#include "fcs/display/ui/FcsFrameWindows.h"
#include "fcs/display/ui/FcsJobStatus.h"
#include "fcs/display/ui/FcsPaneViews.h"
#include "fcs/display/ui/FcsPrintDialogBar.h"
#include "fcs/display/ui/FcsResultTable.h"
#include "fcs/display/ui/FcsStatusBar.h"
#include "fcs/display/ui/FcsTableDialogBar.h"
#include "fcs/display/ui/FcsViewManager.h"
#include "fcs/display/ui/FcsViewSelectDialogBar.h"
#include "platform/afx/Document.h"
#include "platform/base/Clock.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/WinUser.h"
#include "platform/win/qt/GuiApplication.h"

namespace {

int Fail(const char* what) {
  std::fprintf(stderr, "corvisto_measuring_window_demo: %s\n", what);
  return 1;
}

void Pump(int rounds) {
  for (int i = 0; i < rounds; ++i) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    yrel::platform::ProcessGuiEvents();
    Sleep(5);
  }
}

std::string ScreenshotPath(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--screenshot") return argv[i + 1];
  return std::string();
}

// A measurement as its window sees it: running, with its progress.
class RunningJob : public IFcsJobStatus {
 public:
  int GetStatusTextId() const override { return IDS_FCS_MEASURE_RUNNING; }
  double GetProgress() const override { return progress; }
  BOOL GetFreeStatusText(CSafeString& text) const override { return text.Assign(" | Time left 00:00:12"); }
  BOOL IsDone() const override { return FALSE; }
  BOOL IsViewPolling() const override { return TRUE; }
  double progress = 0;
};

class MeasuringDocument : public CDocument, public IFcsFrameDocument, public IFcsJobSource {
 public:
  MeasuringDocument() { m_bAutoDelete = FALSE; }
  BOOL AttachFrame(CFrameWnd* frame, int mode) override { return windows.AttachFrame(frame, mode); }
  CWnd* GetCurrentView() override { return windows.GetCurrentView(); }
  void ReleaseJobs() override {}
  void DetachFrame(CFrameWnd* frame) override { windows.DetachFrame(frame); }
  void MakeCurrentDocument() override {}
  CFcsViewManager* GetViewManager() override { return &windows; }
  IFcsJobStatus* AcquireFirstJobStatus() override { return &job; }
  void ReleaseJobStatus(IFcsJobStatus*) override {}

  RunningJob job;
  CFcsViewManager windows;
};

bool Shown(CWnd* bar) { return bar && ::IsWindowVisible(bar->GetSafeHwnd()); }

}  // namespace

int main(int argc, char** argv) {
  const std::string screenshot = ScreenshotPath(argc, argv);
  CDarvoApp app("Measuring window demo");
  HWND host = CreateWindowExA(0, "STATIC", "Host program", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                              nullptr, nullptr, nullptr);
  if (!host) return Fail("no host window");
  app.SetHostMainWindow(host);
  auto* data = new CFcsData(&CFcsMeasureParameters::CreateForRun);
  CFcsMeasureParameters method;
  method.PrepareForImport(0);
  {
    MeasuringDocument document;
    document.SetTitle("Two chambers *");
    document.windows.Attach(&document, data);
    if (!document.windows.CreateDisplayFrame(kFcsViewCorrelation, CFcsViewManager::kHostFrame))
      return Fail("no document window");
    CFcsViewManager& windows = document.windows;
    CFrameWnd* frame = windows.GetFrames()[0];
    if (::GetWindow(frame->GetSafeHwnd(), GW_OWNER) != host) return Fail("the host does not own the window");
    // "Columns" down shows the table bar; the print bar is shown beside them.
    windows.GetViewSelectBar()->Toolbar().PressButton(kFcsCmdColumns, TRUE);
    if (!windows.ShowBar(windows.GetTableBar(), TRUE) || !windows.ShowBar(windows.GetPrintBar(), TRUE))
      return Fail("a bar is missing");
    auto* correlation = dynamic_cast<CFcsCorrelationView*>(windows.GetCurrentView());
    if (!correlation || !correlation->GetTablePane()) return Fail("no result table");
    // Five results come in, one every few ticks of the frame.
    const int results = 5;
    int rows = 0;
    for (int i = 1; i <= results; ++i) {
      // Measured as the engine marks each correlation it has done.
      if (!data->AddDataSet(1, 1, 1, 1, 1) || !data->SetMeasureParameters(i - 1, &method) ||
          !data->SetMeasureFlags(i - 1, 0, 0, 0, 0, kCellComplete))
        return Fail("no data set");
      document.job.progress = static_cast<double>(i) / (results + 1);
      Pump(40);
      const int now = windows.GetResultTable()->GetShownRowCount();
      if (now <= rows) return Fail("the result table does not fill");
      rows = now;
    }
    ::RedrawWindow(frame->GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Pump(20);
    CFcsStatusBar* status = windows.GetStatusBar();
    if (!status->IsProgressShown() || !status->IsStopShown() || status->GetProgress() <= 0.5)
      return Fail("no progress and Stop in the status bar");
    if (!Shown(windows.GetViewSelectBar()) || !Shown(windows.GetCorrelationBar()) || !Shown(windows.GetTableBar()) ||
        !Shown(windows.GetPrintBar()) || !Shown(status))
      return Fail("a bar is not shown");
    const bool headless = yrel::platform::IsHeadless();
    // The rows as the user sees them: text in each of the five row bands of
    // the table pane, plain white below the last.
    {
      HWND pane = correlation->GetTablePane()->GetSafeHwnd();
      CFcsResultTable* table = windows.GetResultTable();
      HBITMAP picture = headless ? yrel::platform::win::CaptureWindow(pane) : yrel::platform::win::GrabScreen();
      HDC dc = CreateCompatibleDC(nullptr);
      HGDIOBJ old = picture ? SelectObject(dc, picture) : nullptr;
      RECT client{};
      ::GetClientRect(pane, &client);
      const int heading = table->GetHeadingHeight(), height = table->GetRowHeight();
      auto dark = [&](int band) {
        int n = 0;
        for (int y = heading + band * height + 2; y < heading + (band + 1) * height - 2; ++y)
          for (int x = height + 2; x < client.right - 2; ++x) {
            POINT at{x, y};
            if (!headless) ::ClientToScreen(pane, &at);
            const COLORREF c = GetPixel(dc, at.x, at.y);
            n += GetRValue(c) + GetGValue(c) + GetBValue(c) < 300;
          }
        return n;
      };
      int failed = picture && height > 0 && heading + (results + 1) * height < client.bottom ? 0 : 1;
      for (int band = 0; band < results && !failed; ++band)
        if (dark(band) < 10) {
          std::fprintf(stderr, "row %d: %d dark pixels\n", band + 1, dark(band));
          failed = 1;
        }
      if (!failed && dark(results) != 0) failed = 2;
      // The status text whole: its dark columns without a gap wider than a
      // few spaces, left of the Stop button.
      HWND bar = status->GetSafeHwnd();
      RECT barClient{}, stop{};
      ::GetClientRect(bar, &barClient);
      if (HWND button = ::GetDlgItem(bar, kFcsStopButtonId)) {
        ::GetWindowRect(button, &stop);
        ::ScreenToClient(bar, reinterpret_cast<POINT*>(&stop.left));
      }
      HBITMAP barPicture = headless ? yrel::platform::win::CaptureWindow(bar) : nullptr;
      HDC barDc = barPicture ? CreateCompatibleDC(nullptr) : dc;
      HGDIOBJ barOld = barPicture ? SelectObject(barDc, barPicture) : nullptr;
      int first = -1, last = -1, widestGap = 0;
      for (int x = 2; x < (stop.left > 0 ? stop.left - 2 : barClient.right / 2); ++x) {
        bool column = false;
        for (int y = 3; y < barClient.bottom - 3 && !column; ++y) {
          POINT at{x, y};
          if (!headless) ::ClientToScreen(bar, &at);
          const COLORREF c = GetPixel(barDc, at.x, at.y);
          column = GetRValue(c) + GetGValue(c) + GetBValue(c) < 200;
        }
        if (!column) continue;
        if (last >= 0) widestGap = std::max(widestGap, x - last);
        if (first < 0) first = x;
        last = x;
      }
      if (barPicture) SelectObject(barDc, barOld), DeleteObject(barPicture), DeleteDC(barDc);
      if (!failed && (first < 0 || last - first < 100 || widestGap > 12)) {
        std::fprintf(stderr, "status text from %d to %d, widest gap %d\n", first, last, widestGap);
        failed = 3;
      }
      if (picture) SelectObject(dc, old), DeleteObject(picture);
      DeleteDC(dc);
      if (failed == 1) return Fail("the result table does not show its rows");
      if (failed == 2) return Fail("the result table shows more rows than it holds");
      if (failed == 3) return Fail("the status text is not drawn whole");
    }
    if (!screenshot.empty() && !headless) {
      if (!yrel::platform::win::SaveScreenshot(screenshot.c_str())) return Fail("no screenshot");
      std::printf("screenshot: %s\n", screenshot.c_str());
    }
    std::printf("corvisto_measuring_window_demo: %d result rows, progress %.0f %%, \"%s\" (%s)\n", rows,
                status->GetProgress() * 100, static_cast<const char*>(status->GetMessageText()),
                headless ? "headless" : "screen");
    windows.DestroyWindows();
    Pump(5);
  }
  data->Release();
  app.SetHostMainWindow(nullptr);
  DestroyWindow(host);
  return 0;
}
