// The window of a measuring FCS document over a host program's window: the
// frame with its status bar (message, progress, "Stop"), the display,
// correlation, table and print bars, and the result table filling as the
// measurement's results come in; checked headless and, on a desktop, with
// a screenshot.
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
#include "fcs/display/ui/FcsTableView.h"
#include "fcs/display/ui/FcsTableDialogBar.h"
#include "fcs/display/ui/FcsViewManager.h"
#include "fcs/display/ui/FcsViewSelectDialogBar.h"
#include "platform/afx/Document.h"
#include "platform/base/Clock.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"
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
      // Each comes in measured, as the measurement marks it.
      if (!data->AddDataSet(1, 1, 1, 1, 1) || !data->SetMeasureParameters(i - 1, &method) ||
          !data->SetMeasureFlags(i - 1, 0, 0, 0, 0, kCellComplete))
        return Fail("no data set");
      document.job.progress = static_cast<double>(i) / (results + 1);
      Pump(40);
      const int now = windows.GetResultTable()->GetRowCount();
      if (now <= rows) return Fail("the result table does not fill");
      rows = now;
    }
    ::RedrawWindow(frame->GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Pump(20);
    const bool headless = yrel::platform::IsHeadless();
    if (!screenshot.empty() && !headless) {
      if (!yrel::platform::win::SaveScreenshot(screenshot.c_str())) return Fail("no screenshot");
      std::printf("screenshot: %s\n", screenshot.c_str());
    }
    // The table pane shows one row per result: text in each of the five row
    // bands below the heading (the current one dark, selected), none below.
    CFcsResultTable* table = windows.GetResultTable();
    CFcsTableView* pane = correlation->GetTablePane();
    if (table->GetShownRowCount() != results) return Fail("the table does not show every result's row");
    if (!headless) {
      HBITMAP grab = yrel::platform::win::GrabScreen();
      if (!grab) return Fail("no screen grab");
      DIBSECTION dib{};
      GetObjectA(grab, sizeof dib, &dib);
      const auto* px = static_cast<const DWORD*>(dib.dsBm.bmBits);
      RECT client{};
      ::GetClientRect(pane->m_hWnd, &client);
      POINT origin{0, 0};
      ::ClientToScreen(pane->m_hWnd, &origin);
      const auto inked = [&](int top, int bottom) {
        int n = 0;
        for (int y = std::max(0, top); y < bottom && y < client.bottom; ++y)
          for (int x = table->GetRowHeight() + 2; x < client.right - 2; ++x)
          {
            const DWORD c = px[(origin.y + y) * dib.dsBm.bmWidth + origin.x + x];
            n += ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) < 3 * 0x90;  // text, or a selected row
          }
        return n;
      };
      int rowsInked = 0;
      for (int r = 0; r < results; ++r) {
        const int top = table->GetHeadingHeight() + r * table->GetRowHeight();
        rowsInked += inked(top + 2, top + table->GetRowHeight() - 2) > 10;
      }
      const int below = table->GetHeadingHeight() + results * table->GetRowHeight();
      const int after = inked(below + 3, below + table->GetRowHeight());
      DeleteObject(grab);
      std::printf("rows drawn %d of %d, ink below them %d\n", rowsInked, results, after);
      if (rowsInked != results || after > 0) return Fail("the screen does not show the table's rows");
    }
    CFcsStatusBar* status = windows.GetStatusBar();
    // The message is drawn whole: ink across its pane (which is as wide as
    // the text), with no gap wider than a word space.
    if (!headless) {
      const RECT pane = status->GetTextRect();
      HBITMAP grab = yrel::platform::win::GrabScreen();
      if (!grab) return Fail("no grab of the status bar");
      DIBSECTION g{};
      GetObjectA(grab, sizeof g, &g);
      POINT origin{0, 0};
      ::ClientToScreen(status->m_hWnd, &origin);
      int first = -1, last = -1, gap = 0;
      for (int x = pane.left + 2; x < pane.right - 2; ++x) {
        bool ink = false;
        for (int y = pane.top + 2; y < pane.bottom - 2 && !ink; ++y) {
          const DWORD c = static_cast<const DWORD*>(g.dsBm.bmBits)[(origin.y + y) * g.dsBm.bmWidth + origin.x + x];
          ink = ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) < 3 * 0x70;
        }
        if (!ink) continue;
        if (last >= 0) gap = std::max(gap, x - last);
        if (first < 0) first = x;
        last = x;
      }
      DeleteObject(grab);
      std::printf("status message ink %d..%d of %ld..%ld, widest gap %d\n", first, last, pane.left, pane.right, gap);
      if (first < 0 || last - first < (pane.right - pane.left) * 7 / 10 || gap > 12)
        return Fail("the status message is not drawn whole");
    }
    if (!status->IsProgressShown() || !status->IsStopShown() || status->GetProgress() <= 0.5)
      return Fail("no progress and Stop in the status bar");
    if (!Shown(windows.GetViewSelectBar()) || !Shown(windows.GetCorrelationBar()) || !Shown(windows.GetTableBar()) ||
        !Shown(windows.GetPrintBar()) || !Shown(status))
      return Fail("a bar is not shown");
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
