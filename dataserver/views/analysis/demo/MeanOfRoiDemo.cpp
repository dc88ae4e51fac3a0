// A two-channel time series with three regions over patches of known
// values, shown in its image window's mean-of-regions mode with one diagram
// per channel. The program grabs the screen and checks it against the data:
// two diagram panes are shown, each with three curves in the colours of the
// three regions, the curves lie where the values put them, and the table
// pane lies below the diagrams showing the values. Exit code 0 when all hold.
//
//   darvo_mean_of_roi_demo [--screenshot <file.png>]
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "dataserver/display/ImageDisplay.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/drawing/testing/ScreenPicture.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/OverlayElement.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/toolbars/measure/MeanOfRoiDialogBar.h"
#include "dataserver/toolbars/tools/RoiColors.h"
#include "dataserver/topography/Diagram.h"
#include "dataserver/views/analysis/MeanOfRoiDiagramView.h"
#include "dataserver/views/analysis/MeanOfRoiTableView.h"
#include "dataserver/views/analysis/MeanOfRoiView.h"
#include "dataserver/views/analysis/demo/AnalysisDemo.h"
#include "dataserver/views/jobs/MeanOfRoiJob.h"
#include "dataserver/views/window/WindowModeView.h"
#include "dataserver/views/window/demo/DemoSupport.h"
#include "platform/afx/FrameWnd.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/gdi/WinGdi.h"
#include "platform/win/qt/GuiApplication.h"

namespace {

// Enlarging these needs care: patch values are stored as bytes, and the three patches fill samples
// 2 to 46 of the 50.
constexpr int kChannels = 2, kTimes = 8, kLines = 40, kSamples = 50, kRegions = 3;

// Region r's patch rises with time; channel 1 lies higher.
int PatchValue(int c, int t, int r) { return 30 + 50 * r + 10 * t + 20 * c; }

int Fail(const char* what) {
  std::fprintf(stderr, "darvo_mean_of_roi_demo: %s\n", what);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string screenshot = demo::ScreenshotPath(argc, argv);
  demo::AnalysisDemo start("Mean of regions demo");
  // The document and the store are asked for only once Start has returned no message.
  if (const char* failed = start.Start()) return Fail(failed);
  CRecordingDocument& document = start.Document();
  CImageDataStore* store = start.Store();
  const int types[kChannels] = {kImageType8Bit, kImageType8Bit};
  if (!store->Allocate(kChannels, kTimes, 1, kLines, kSamples, types, 0, nullptr)) return Fail("no image memory");
  store->SetTimeInterval(1.0);
  std::vector<BYTE> line(kSamples);
  for (int c = 0; c < kChannels; ++c)
    for (int t = 0; t < kTimes; ++t)
      for (int y = 0; y < kLines; ++y) {
        for (int x = 0; x < kSamples; ++x) {
          // Patches are 15 samples wide: 2 to 16, 17 to 31 and 32 to 46. Division truncates
          // towards zero, so samples 0 and 1 would also give region 0; the test for x >= 2 keeps
          // them dark, and r < kRegions does the same for 47 to 49.
          const int r = (x - 2) / 15;
          line[x] = static_cast<BYTE>(x >= 2 && r < kRegions && y >= 2 && y < 30 ? PatchValue(c, t, r) : 0);
        }
        // The one line buffer is refilled for each row before it is written.
        store->WriteLine(c, t, 0, y, kSamples, kImageType8Bit, line.data());
      }

  CRecordingViewManager& manager = document.ViewManager();
  if (!manager.CreateImageWindow(kViewModeXY, TRUE, TRUE)) return Fail("no image window");
  CFrameWnd* frame = manager.GetFrameWindow();
  // The recording's regions, which the mode shows and measures.
  COleRecording* recording = nullptr;
  // The reference obtained here is given back by Release once the regions are added; the overlay
  // pointer taken from it is not used after that.
  if (!store->GetRecording(&recording) || !recording) return Fail("no recording");
  CVectorOverlay* regions = recording->GetRoiOverlay();
  for (int r = 0; r < kRegions; ++r) {
    // Each rectangle lies wholly inside its patch: region 2 spans samples 35 to 43 within 32 to
    // 46, and rows 5 to 20 lie within 2 to 29. The mean is therefore exactly the patch value,
    // however the edge pixels are counted.
    const OverlayPoint corners[2] = {{5.0 + 15 * r, 5}, {13.0 + 15 * r, 20}};
    if (!regions || !regions->AddElement(kOverlayRectangle, 2, corners)) return Fail("no region");
  }
  recording->Release();
  if (!manager.SwitchMode(kViewModeMeanOfRoi, FALSE, FALSE)) return Fail("no switch to the mean-of-regions mode");
  auto* handle = dynamic_cast<CWindowModeView*>(manager.GetCurrentView());
  auto* view = handle ? dynamic_cast<CMeanOfRoiView*>(handle->GetView()) : nullptr;
  if (!frame || !view || !view->Bar()) return Fail("no mean-of-regions view with its bar");
  ::ShowWindow(frame->m_hWnd, SW_SHOW);
  ::MoveWindow(frame->m_hWnd, 0, 0, 1100, 800, TRUE);
  // Both buttons are set before the command is sent, so a handler that reads the bar finds the
  // diagram and table choices together.
  view->Bar()->m_diagram.PressButton(kCmdMeanRoiPerChannel, TRUE);
  view->Bar()->m_table.PressButton(kCmdRoiShowTable, TRUE);
  ::SendMessage(view->m_hWnd, WM_COMMAND, kCmdMeanRoiPerChannel, 0);
  // Waits at most 3000 rounds of at least a millisecond, and not at all when there is no job.
  // Running out of rounds is no failure by itself; the checks below decide. No messages are
  // dispatched until the pump that follows.
  for (int i = 0; i < 3000 && view->GetJob() && view->GetJob()->IsRunning(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  demo::Pump(30);
  ::RedrawWindow(frame->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  demo::Pump(30);

  if (view->GetDiagramCount() != kChannels) return Fail("not one diagram per channel");
  ScreenPicture picture;
  if (!picture.ok()) return Fail("no screen grab");
  // Bottom edge of the lowest diagram pane in screen coordinates, gathered over both panes so that
  // their arrangement does not matter.
  int lowestDiagram = 0;
  for (int j = 0; j < kChannels; ++j) {
    CMeanOfRoiDiagramView* pane = view->GetDiagramPane(j);
    if (!pane || !::IsWindowVisible(pane->m_hWnd) || !pane->GetDiagram()) return Fail("a diagram pane is not shown");
    CDiagram& diagram = *pane->GetDiagram();
    if (diagram.GetYSeriesCount() != kRegions) return Fail("a diagram does not hold three curves");
    const RECT plot = diagram.GetPlotRect();
    lowestDiagram = std::max<int>(lowestDiagram, demo::ScreenRect(pane->m_hWnd).bottom);
    for (int r = 0; r < kRegions; ++r) {
      // The colour depends on the region alone, so both panes are searched for the same three
      // colours; only the expected height differs by channel.
      const COLORREF colour = ScaleColor(0.5, GetAutoRoiColor(r));
      int inPlot = 0;
      for (int y = plot.top; y < plot.bottom; ++y)
        for (int x = plot.left; x < plot.right; ++x) inPlot += picture.At(pane->m_hWnd, x, y) == colour;
      // Where the values put it: the curve's middle time point at its value's row.
      const CDiagramAxis& yAxis = *diagram.GetYAxis();
      // Time index 4: region 1 of channel 0 is then 30 + 50 + 40 = 120. On an axis from 0 to 200
      // and a plot from 20 to 420 that is a fraction of 0.6 and row 180.
      const int t = kTimes / 2;
      const double value = PatchValue(j, t, r);
      const double fraction = (value - yAxis.GetVisibleMinimum()) / (yAxis.GetVisibleMaximum() - yAxis.GetVisibleMinimum());
      const int row = static_cast<int>(std::lround(plot.bottom - fraction * (plot.bottom - plot.top)));
      POINT column{};
      // The diagram itself supplies the column of this time index; only the x of the point is
      // used.
      diagram.GetCursorColumn(&column, t);
      // The colour count above would accept a curve at the wrong height; this search ties it to
      // its value, within two columns and three rows.
      bool near = false;
      for (int dy = -3; dy <= 3 && !near; ++dy)
        for (int dx = -2; dx <= 2 && !near; ++dx) near = picture.At(pane->m_hWnd, column.x + dx, row + dy) == colour;
      std::printf("channel %d region %d: %d pixels of its colour, %s at (%ld, %d)\n", j, r, inPlot,
                  near ? "found" : "missing", column.x, row);
      if (inPlot < 50) return Fail("a region's curve is not drawn in its colour");
      if (!near) return Fail("a curve does not pass through its value");
    }
  }
  CMeanOfRoiTableView* table = view->GetTablePane();
  if (!table || !::IsWindowVisible(table->m_hWnd) || !table->GetPainter()) return Fail("no table shown");
  // Separate windows can only be compared in screen coordinates. A table starting exactly at the
  // diagrams' bottom edge passes.
  const RECT tableRect = demo::ScreenRect(table->m_hWnd);
  if (tableRect.top < lowestDiagram) return Fail("the table does not lie below the diagrams");
  // One column for each pair of channel and region, 2 * 3, plus one more.
  if (table->GetPainter()->GetColumnCount() != 1 + kChannels * kRegions) return Fail("the table has not 7 columns");
  // The values' ink in the region colours of the first channel's columns.
  const CMeasurementTablePainter& painter = *table->GetPainter();
  // x is the left edge of the current column, found by adding up the widths from 0, so it has to
  // advance even when a column shows no ink.
  int x = 0, inked = 0;
  for (int i = 0; i < painter.GetColumnCount(); ++i) {
    const int w = painter.GetColumnWidths()[static_cast<size_t>(i)];
    const COLORREF colour = painter.GetColumnSeries(i)->GetColor();
    int n = 0;
    // Searches the first three rows below the header, each column for the colour of its own
    // series.
    for (int yy = painter.GetHeaderHeight(); yy < painter.GetHeaderHeight() + 3 * painter.GetRowHeight(); ++yy)
      for (int xx = x; xx < x + w; ++xx) n += picture.At(table->m_hWnd, xx, yy) == colour;
    // A column counts from 11 matching pixels on, and every column must count, the first one
    // included.
    inked += n > 10;
    x += w;
  }
  if (inked != painter.GetColumnCount()) return Fail("not every table column shows values");
  if (!screenshot.empty()) {
    if (!yrel::platform::win::SaveScreenshot(screenshot.c_str())) return Fail("no screenshot");
    std::printf("screenshot: %s\n", screenshot.c_str());
  }
  // The view, its panes and the table are not touched after this.
  frame->DestroyWindow();
  demo::Pump(10);
  std::printf("darvo_mean_of_roi_demo: two diagrams with three curves each and the table below\n");
  return 0;
}
