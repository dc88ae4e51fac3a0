// A two-channel specimen shown in its image window's histogram mode. The
// program grabs the screen and checks it against the data: one diagram
// pane per channel, each with its channel's curve in the channel's colour
// (half brightness on the white diagram) passing through the counts, the
// other channel's colour absent, and the table pane below them; then the
// colocalisation threshold window with each channel panel's title shown
// whole above its row. Exit code 0 when all hold.
//
//   darvo_histogram_demo [--screenshot <file.png>]
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>
#include <string>
#include <vector>

#include "dataserver/display/ImageDisplay.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/drawing/testing/ScreenPicture.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/toolbars/measure/HistogramDialogBar.h"
#include "dataserver/toolbars/testing/ButtonPictureResources.h"
#include "dataserver/toolbars/window/ThresholdDialogs.h"
#include "dataserver/topography/Diagram.h"
#include "dataserver/topography/DiagramSeries.h"
#include "dataserver/views/analysis/HistogramDiagramView.h"
#include "dataserver/views/analysis/HistogramTableView.h"
#include "dataserver/views/analysis/HistogramView.h"
#include "dataserver/views/analysis/MeanOfRoiDiagramView.h"
#include "dataserver/views/analysis/demo/AnalysisDemo.h"
#include "dataserver/views/analysis/demo/ColocalisationTableOnScreen.h"
#include "dataserver/views/jobs/ColocalisationThread.h"
#include "dataserver/views/window/WindowModeView.h"
#include "dataserver/views/window/demo/DemoSupport.h"
#include "platform/afx/FrameWnd.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/gdi/WinGdi.h"
#include "platform/win/qt/GuiApplication.h"

namespace {

constexpr int kChannels = 2, kLines = 64, kSamples = 64;

// Channel 0: a ramp of 64 values, each 64 times; channel 1: two levels.
int Value(int c, int x, int y) { return c == 0 ? 100 + x : (y < 16 ? 40 : 200); }

int Fail(const char* what) {
  std::fprintf(stderr, "darvo_histogram_demo: %s\n", what);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string screenshot = demo::ScreenshotPath(argc, argv);
  demo::AnalysisDemo start("Histogram demo");
  if (const char* failed = start.Start()) return Fail(failed);
  if (!AddButtonPictureResources()) return Fail("no button pictures");  // the dialogs' panel texture among them
  CRecordingDocument& document = start.Document();
  CImageDataStore* store = start.Store();
  const int types[kChannels] = {kImageType8Bit, kImageType8Bit};
  if (!store->Allocate(kChannels, 1, 1, kLines, kSamples, types, 0, nullptr)) return Fail("no image memory");
  std::vector<BYTE> line(kSamples);
  for (int c = 0; c < kChannels; ++c)
    for (int y = 0; y < kLines; ++y) {
      for (int x = 0; x < kSamples; ++x) line[x] = static_cast<BYTE>(Value(c, x, y));
      store->WriteLine(c, 0, 0, y, kSamples, kImageType8Bit, line.data());
    }
  CRecordingViewManager& manager = document.ViewManager();
  if (!manager.CreateImageWindow(kViewModeXY, TRUE, TRUE)) return Fail("no image window");
  CFrameWnd* frame = manager.GetFrameWindow();
  if (!manager.SwitchMode(kViewModeHistogram, FALSE, FALSE)) return Fail("no switch to the histogram mode");
  auto* handle = dynamic_cast<CWindowModeView*>(manager.GetCurrentView());
  auto* view = handle ? dynamic_cast<CHistogramView*>(handle->GetView()) : nullptr;
  if (!frame || !view || !view->Bar()) return Fail("no histogram view with its bar");
  const COLORREF colours[kChannels] = {RGB(255, 0, 0), RGB(0, 255, 0)};
  for (int c = 0; c < kChannels; ++c) manager.GetImageDisplay()->SetChannelColor(c, colours[c]);
  ::ShowWindow(frame->m_hWnd, SW_SHOW);
  ::MoveWindow(frame->m_hWnd, 0, 0, 1100, 800, TRUE);
  view->Bar()->m_main.PressButton(kCmdHistShowTable, TRUE);
  view->UpdatePanes();
  view->LayoutPanes();
  view->RecomputeHistograms(TRUE, -1, -1);
  demo::Pump(30);
  ::RedrawWindow(frame->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  demo::Pump(30);

  ScreenPicture picture;
  if (!picture.ok()) return Fail("no screen grab");
  int lowest = 0;
  for (int c = 0; c < kChannels; ++c) {
    CHistogramDiagramView* pane = view->GetDiagramPane(c);
    if (!pane || !::IsWindowVisible(pane->m_hWnd) || !pane->GetDiagram()) return Fail("a diagram pane is not shown");
    CDiagram& diagram = *pane->GetDiagram();
    const RECT plot = diagram.GetPlotRect();
    RECT window{};
    ::GetWindowRect(pane->m_hWnd, &window);
    lowest = std::max<int>(lowest, window.bottom);
    const COLORREF own = ScaleColor(0.5, colours[c]), other = ScaleColor(0.5, colours[1 - c]);
    int inOwn = 0, inOther = 0;
    for (int y = plot.top; y < plot.bottom; ++y)
      for (int x = plot.left; x < plot.right; ++x) {
        const COLORREF at = picture.At(pane->m_hWnd, x, y);
        inOwn += at == own, inOther += at == other;
      }
    // The curve reaches its largest count: channel 0 has 64 at each of its
    // values, channel 1 3072 at 200; the top of the axis is that count.
    const CDiagramAxis& xAxis = *diagram.GetXAxis();
    const int peak = c == 0 ? 130 : 200;
    const int px = static_cast<int>(std::lround(plot.left + (peak - xAxis.GetVisibleMinimum()) /
                                                                (xAxis.GetVisibleMaximum() - xAxis.GetVisibleMinimum()) *
                                                                (plot.right - plot.left)));
    bool top = false;
    for (int dy = 0; dy <= 3 && !top; ++dy)
      for (int dx = -2; dx <= 2 && !top; ++dx) top = picture.At(pane->m_hWnd, px + dx, plot.top + dy) == own;
    std::printf("channel %d: %d pixels of its colour, %d of the other's, peak %s\n", c, inOwn, inOther,
                top ? "at the top" : "missing");
    if (inOwn < 50) return Fail("a channel's curve is not drawn in its colour");
    if (inOther != 0) return Fail("a diagram shows the other channel's colour");
    if (!top) return Fail("a curve does not reach its largest count at the top");
  }
  CHistogramTableView* table = view->GetTablePane();
  if (!table || !::IsWindowVisible(table->m_hWnd) || !table->GetPainter()) return Fail("no table shown");
  RECT tableRect{};
  ::GetWindowRect(table->m_hWnd, &tableRect);
  if (tableRect.top < lowest) return Fail("the table does not lie below the diagrams");
  if (table->GetPainter()->GetColumnCount() != 1 + kChannels) return Fail("the table has not 3 columns");
  if (!screenshot.empty()) {
    if (!yrel::platform::win::SaveScreenshot(screenshot.c_str())) return Fail("no screenshot");
    std::printf("screenshot: %s\n", screenshot.c_str());
  }
  // The colocalisation thresholds: each channel panel shows its title, white
  // on grey, and its row of controls below it.
  view->Bar()->m_main.PressButton(kCmdHistColocalisation, TRUE);
  ::SendMessage(view->m_hWnd, WM_COMMAND, kCmdHistColocalisation, 0);
  ::SendMessage(view->m_hWnd, WM_COMMAND, kCmdHistThreshold, 0);
  CScatterThresholdDialog* thresholds = view->Thresholds();
  if (!thresholds || !thresholds->m_hWnd || !::IsWindowVisible(thresholds->m_hWnd)) return Fail("no threshold window");
  thresholds->SetChannelName(0, "Ch1 FITC");
  thresholds->SetChannelName(1, "Ch2 Texas Red");
  ::RedrawWindow(thresholds->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  demo::Pump(30);
  ScreenPicture dialogPicture;
  if (!dialogPicture.ok()) return Fail("no screen grab");
  // The title's band is as high as the panel font's line.
  HFONT titleFont = CreateFontByName("Arial Bold", 10);
  HDC screenDc = ::GetDC(nullptr);
  HGDIOBJ oldFont = ::SelectObject(screenDc, titleFont);
  TEXTMETRICA metrics{};
  ::GetTextMetricsA(screenDc, &metrics);
  ::SelectObject(screenDc, oldFont);
  ::ReleaseDC(nullptr, screenDc);
  ::DeleteObject(titleFont);
  for (int panel : {2009, 2010}) {
    RECT p{};
    ::GetWindowRect(::GetDlgItem(thresholds->m_hWnd, panel), &p);
    // Every pixel of the band white (the text) or grey (its background):
    // no control drawn over it.
    int white = 0, covered = 0;
    for (LONG y = p.top + 3; y < p.top + 3 + metrics.tmHeight; ++y)
      for (LONG x = p.left + 3; x < p.right - 3; ++x) {
        const COLORREF c = dialogPicture.At(POINT{x, y});
        white += c == RGB(255, 255, 255);
        covered += c != RGB(255, 255, 255) && c != RGB(128, 128, 128);
      }
    std::printf("panel %d: title band %ld pixels high, %d white, %d covered\n", panel, metrics.tmHeight, white, covered);
    if (white < 40 || covered > 0) return Fail("a threshold panel does not show its channel's title whole");
  }
  // The colocalisation table of both channels below the scatter pane, every
  // pixel counted (thresholds 0), so that its values are the specimen's, one
  // row per quadrant.
  thresholds->SetLowerThreshold(0, FALSE, 0);
  thresholds->SetLowerThreshold(1, FALSE, 0);
  ::ShowWindow(thresholds->m_hWnd, SW_HIDE);
  ::MoveWindow(frame->m_hWnd, 0, 0, 1900, 1000, TRUE);
  view->Bar()->m_sourceChannel1 = 0, view->Bar()->m_sourceChannel2 = 1;
  view->Bar()->m_drawing.PressButton(kCmdHistMask, FALSE);  // the whole image, not an ink mask
  view->Bar()->SetQuadrantMode();  // three quadrants: three rows to select from
  view->UpdatePanes();
  view->LayoutPanes();
  if (!view->UpdateColocalisationResult()) return Fail("no colocalisation computed");
  for (int i = 0; i < 500 && view->GetColocalisationJob() && view->GetColocalisationJob()->IsRunning(); ++i) {
    demo::Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (view->GetColocalisationJob() && view->GetColocalisationJob()->IsRunning())
    return Fail("the colocalisation job did not end within 5 seconds");
  demo::Pump(30);
  if (!view->GetColocalisationResult()) return Fail("no colocalisation result");
  if (const char* failed = demo::CheckColocalisationTableOnScreen(view->GetScatterTablePane())) return Fail(failed);
  if (const char* failed = demo::CheckColocalisationTableMouse(view->GetScatterTablePane())) return Fail(failed);
  if (!screenshot.empty()) {
    const std::string table = screenshot.substr(0, screenshot.rfind('.')) + "_colocalisation_table.png";
    if (!yrel::platform::win::SaveScreenshot(table.c_str())) return Fail("no screenshot");
    std::printf("screenshot: %s\n", table.c_str());
  }
  frame->DestroyWindow();
  demo::Pump(10);
  std::printf("darvo_histogram_demo: one curve per channel in its colour and the table below, the colocalisation table whole\n");
  return 0;
}
