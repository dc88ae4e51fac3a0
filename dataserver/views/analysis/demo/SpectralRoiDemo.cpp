// A 32-band lambda stack with two regions over patches of known spectra,
// shown in its image window's spectral-region mode with the lambda-coded
// picture chosen. The program grabs the screen and checks it against the
// data: the lambda-coded pane shows the patches in colour, the diagram
// shows both spectra in their region colours where their values put them,
// and the channel extraction strip lies below the diagram. Exit code 0 when
// all hold.
//
//   darvo_spectral_roi_demo [--screenshot <file.png>]
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "dataserver/calc/SpectralRoiParameters.h"
#include "dataserver/display/ImageDisplay.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/drawing/testing/ScreenPicture.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelColorTable.h"
#include "dataserver/toolbars/measure/SpectralRoiDialogBar.h"
#include "dataserver/toolbars/tools/RoiColors.h"
#include "dataserver/topography/Diagram.h"
#include "dataserver/views/analysis/MeanOfRoiDiagramView.h"
#include "dataserver/views/analysis/SpectralRoiDiagramView.h"
#include "dataserver/views/analysis/SpectralRoiExtractView.h"
#include "dataserver/views/analysis/SpectralRoiView.h"
#include "dataserver/views/analysis/SpectralRoiViewLambdaCode.h"
#include "dataserver/views/analysis/demo/AnalysisDemo.h"
#include "dataserver/views/jobs/SpectralRoiJob.h"
#include "dataserver/views/window/WindowModeView.h"
#include "dataserver/views/window/demo/DemoSupport.h"
#include "platform/afx/FrameWnd.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/gdi/WinGdi.h"
#include "platform/win/qt/GuiApplication.h"

namespace {

// The sample positions below assume two patches side by side, each in a half 48 samples wide.
constexpr int kBands = 32, kLines = 64, kSamples = 96, kRegions = 2;
// Band b covers kFirstBand + b * kBandWidth up to the start of the next, so the 32 bands run
// without gaps from 450e-9 to 706e-9.
constexpr double kFirstBand = 450e-9, kBandWidth = 8e-9;

// Region 0 peaks in the blue-green, region 1 in the red.
int SpectrumValue(int r, int b) {
  // The curve falls to half its 200 above the base six bands from the peak: 30 + 7200 / 72 = 130,
  // against 230 at the peak, which still fits a byte. The product is formed before the integer
  // division; dividing 36 first would give 0 everywhere but at the peak.
  const int peak = r == 0 ? 8 : 24, d = b - peak;
  return 30 + 200 * 36 / (36 + d * d);
}

int Fail(const char* what) {
  std::fprintf(stderr, "darvo_spectral_roi_demo: %s\n", what);
  return 1;
}

// A job that does not exist counts as idle, so a false result may also mean that nothing has
// started yet; the waiting loop allows for that.
bool Busy(CSpectralRoiView* view) {
  return (view->GetRegionJob() && view->GetRegionJob()->IsRunning()) ||
         (view->GetComponentJob() && view->GetComponentJob()->IsRunning());
}

}  // namespace

int main(int argc, char** argv) {
  const std::string screenshot = demo::ScreenshotPath(argc, argv);
  demo::AnalysisDemo start("Spectral region demo");
  if (const char* failed = start.Start()) return Fail(failed);
  CRecordingDocument& document = start.Document();
  CImageDataStore* store = start.Store();
  // One 8-bit type for each band, since the bands are stored as channels.
  std::vector<int> types(kBands, kImageType8Bit);
  if (!store->Allocate(kBands, 1, 1, kLines, kSamples, types.data(), 0, nullptr)) return Fail("no image memory");
  store->SetSpectral(TRUE);
  std::vector<BYTE> line(kSamples);
  for (int b = 0; b < kBands; ++b) {
    store->SetDetectionRange(b, kFirstBand + b * kBandWidth, kFirstBand + (b + 1) * kBandWidth);
    for (int y = 0; y < kLines; ++y) {
      for (int x = 0; x < kSamples; ++x) {
        const int r = x / 48;
        // The patches cover samples 6 to 41 and 54 to 89 in rows 8 to 55; everything around them
        // stays 0.
        line[x] = static_cast<BYTE>(y >= 8 && y < 56 && x % 48 >= 6 && x % 48 < 42 ? SpectrumValue(r, b) : 0);
      }
      store->WriteLine(b, 0, 0, y, kSamples, kImageType8Bit, line.data());
    }
  }
  CRecordingViewManager& manager = document.ViewManager();
  if (!manager.CreateImageWindow(kViewModeXY, TRUE, TRUE)) return Fail("no image window");
  CFrameWnd* frame = manager.GetFrameWindow();
  CImageDisplay* display = manager.GetImageDisplay();
  for (int r = 0; r < kRegions; ++r) {
    // The corners, samples 12 to 36 and rows 14 to 50 for region 0, keep well inside the patch, so
    // the region mean equals the band's value without any dark border mixed in.
    const DisplayOverlayPoint corners[2] = {{12.0 + 48 * r, 14}, {36.0 + 48 * r, 50}};
    if (display->AddElement(store, 10, corners, 2) < 0) return Fail("no region");
  }
  if (!manager.SwitchMode(kViewModeLambdaMean, FALSE, FALSE)) return Fail("no switch to the spectral-region mode");
  auto* handle = dynamic_cast<CWindowModeView*>(manager.GetCurrentView());
  auto* view = handle ? dynamic_cast<CSpectralRoiView*>(handle->GetView()) : nullptr;
  if (!frame || !view || !view->Bar()) return Fail("no spectral-region view with its bar");
  ::ShowWindow(frame->m_hWnd, SW_SHOW);
  ::MoveWindow(frame->m_hWnd, 0, 0, 1200, 860, TRUE);
  view->Bar()->m_diagram.PressButton(kCmdSpectralRoiAllInOne, TRUE);
  view->Bar()->m_image.PressButton(kCmdSpectralRoiCoded, TRUE);
  // Two detection channels over the two peaks.
  if (CSpectralRoiExtractView* strip = view->GetExtractPane(); strip && strip->GetParameters()) {
    // Without a strip this block is passed over, and the strip check near the end reports its
    // absence.
    CSpectralRoiParameters* p = strip->GetParameters();
    p->SetRegionCount(2);
    // The two ranges do not overlap, and each contains its peak, band 8 in the first and band 24
    // in the second.
    const int ranges[2][2] = {{4, 13}, {19, 29}};
    for (int k = 0; k < 2; ++k) {
      p->SetStart(k, ranges[k][0]);
      p->SetEnd(k, ranges[k][1]);
      p->SetColor(k, static_cast<int>(k == 0 ? RGB(0, 160, 0) : RGB(200, 0, 0)));
    }
    // Called after both ranges and colours are set, so the display is reset with the complete
    // parameters.
    strip->ResetDisplay();
  }
  ::SendMessage(view->m_hWnd, WM_COMMAND, kCmdSpectralRoiAllInOne, 0);
  ::SendMessage(view->m_hWnd, WM_COMMAND, kCmdSpectralRoiCoded, 0);
  // Pumping inside the loop lets the window thread handle its messages while the jobs run. After
  // 200 rounds the program goes on regardless and leaves the verdict to the checks.
  for (int i = 0; i < 200; ++i) {
    demo::Pump(5);
    // The first 21 rounds never leave the loop, because a job not yet started looks the same as a
    // finished one.
    if (!Busy(view) && i > 20) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::RedrawWindow(frame->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  demo::Pump(30);
  // The lambda picture is computed in the background: wait for it.
  CSpectralRoiViewLambdaCode* coded = view->GetLambdaCodedPane();
  if (!coded || !::IsWindowVisible(coded->m_hWnd)) return Fail("the lambda-coded pane is not shown");
  // Ends at once when there is no worker, otherwise after a valid result or 500 rounds. The second
  // redraw is needed because the first one may have painted before the result was there.
  for (int i = 0; i < 500 && coded->GetWorker() && !coded->GetWorker()->IsResultValid(); ++i) {
    demo::Pump(2);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::RedrawWindow(frame->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  demo::Pump(30);

  ScreenPicture picture;
  if (!picture.ok()) return Fail("no screen grab");
  // Saved before the picture is examined, so a run that fails one of the checks below still leaves
  // its screenshot.
  if (!screenshot.empty()) {
    if (!yrel::platform::win::SaveScreenshot(screenshot.c_str())) return Fail("no screenshot");
    std::printf("screenshot: %s\n", screenshot.c_str());
  }
  RECT image{};
  if (!coded->CalcImageRect(&image)) return Fail("the lambda-coded pane has no image");
  int coloured = 0;
  for (int y = image.top; y < image.bottom; ++y)
    for (int x = image.left; x < image.right; ++x) {
      const COLORREF c = picture.At(coded->m_hWnd, x, y);
      // A pixel is grey when its three parts are equal, so black, white and grey surroundings do
      // not count: (90, 90, 90) is passed over, (0, 160, 0) is counted.
      coloured += !(GetRValue(c) == GetGValue(c) && GetGValue(c) == GetBValue(c));
    }
  std::printf("lambda-coded pane: %d coloured pixels\n", coloured);
  if (coloured < 200) return Fail("the lambda-coded picture shows no colours");

  // With the all-in-one button pressed, diagram 0 is expected to hold both spectra.
  CSpectralRoiDiagramView* pane = view->GetDiagramPane(0);
  if (!pane || !::IsWindowVisible(pane->m_hWnd) || !pane->GetDiagram()) return Fail("no spectrum diagram shown");
  CDiagram& diagram = *pane->GetDiagram();
  if (diagram.GetYSeriesCount() != kRegions) return Fail("the diagram does not hold two spectra");
  const RECT plot = diagram.GetPlotRect();
  const CDiagramAxis& xAxis = *diagram.GetXAxis();
  const CDiagramAxis& yAxis = *diagram.GetYAxis();
  for (int r = 0; r < kRegions; ++r) {
    const COLORREF colour = ScaleColor(0.5, GetAutoRoiColor(r));
    int found = 0;
    // Bands 2, 5 and so on up to 29, ten in all, which is the total named in the printed line;
    // changing the step or the limits changes that number.
    for (int b = 2; b < kBands - 2; b += 3) {
      // Uses the centre of the band: band 8 gives 450e-9 + 8.5 * 8e-9 = 518e-9. With an axis from
      // 450e-9 to 706e-9 and a plot from 50 to 1074 that is column 322.
      const double wx = kFirstBand + (b + 0.5) * kBandWidth;
      const int px = plot.left + static_cast<int>((wx - xAxis.GetVisibleMinimum()) /
                                                  (xAxis.GetVisibleMaximum() - xAxis.GetVisibleMinimum()) * (plot.right - plot.left));
      const int py = plot.bottom - static_cast<int>((SpectrumValue(r, b) - yAxis.GetVisibleMinimum()) /
                                                    (yAxis.GetVisibleMaximum() - yAxis.GetVisibleMinimum()) *
                                                    (plot.bottom - plot.top));
      // The casts above cut off fractions, so the position may be off by a pixel; the search
      // window of five by seven pixels takes that up.
      bool near = false;
      for (int dy = -3; dy <= 3 && !near; ++dy)
        for (int dx = -2; dx <= 2 && !near; ++dx) near = picture.At(pane->m_hWnd, px + dx, py + dy) == colour;
      found += near;
    }
    std::printf("region %d: %d of 10 band values on its curve\n", r, found);
    // One of the ten bands may miss.
    if (found < 9) return Fail("a spectrum does not pass through its values");
  }
  CSpectralRoiExtractView* strip = view->GetExtractPane();
  if (!strip || !::IsWindowVisible(strip->m_hWnd)) return Fail("no extraction strip");
  // Both edges are screen coordinates, as the strip and the diagram are separate windows; touching
  // edges pass.
  if (demo::ScreenRect(strip->m_hWnd).top < demo::ScreenRect(pane->m_hWnd).bottom) return Fail("the strip is not below the diagram");
  for (int k = 0; k < 2; ++k)
    if (!::IsWindowVisible(strip->Slider(k).m_hWnd)) return Fail("the strip does not show both channel ranges");
  // Each range's colour bar lies on its slider.
  for (int k = 0; k < 2; ++k) {
    // The colour comes from the strip, not from the constants set earlier, so the comparison
    // follows what the strip reports for its channel.
    const COLORREF colour = strip->GetChannelColor(k);
    RECT client{};
    ::GetClientRect(strip->Slider(k).m_hWnd, &client);
    int inked = 0;
    // Only the middle row of the slider is scanned, so the count measures the bar's length and not
    // its area.
    for (int x = 0; x < client.right; ++x) inked += picture.At(strip->Slider(k).m_hWnd, x, client.bottom / 2) == colour;
    std::printf("channel %d: %d pixels of its colour on its slider\n", k, inked);
    if (inked < 20) return Fail("a channel range is not drawn in its colour");
  }
  // Last use of the frame; the pump after it handles messages still waiting before the program
  // ends.
  frame->DestroyWindow();
  demo::Pump(10);
  std::printf("darvo_spectral_roi_demo: the coloured picture, two spectra and the extraction strip\n");
  return 0;
}
