// A measured document's window in its coincidence mode: the coincidence
// diagram above the result table, read back from the screen (on a desktop)
// or from the panes' pictures (headless). The diagram is checked against
// the frequency image (the bins the two channels' rates fill show their
// palette colours, the empty ones black), the table pane against its rows
// (the heading and the one result's row drawn in the lower quarter, nothing
// below them).
//
//   corvisto_coincidence_demo [--screenshot <file.png>]
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "dataserver/foundation/DarvoApp.h"
#include "fcs/display/data/FcsData.h"
#include "fcs/display/ui/demo/DemoWindows.h"
#include "fcs/display/objects/FcsMeasureParameters.h"
#include "dataserver/display/PaneLayout.h"
#include "fcs/display/data/FcsDataSet.h"
#include "fcs/display/ui/FcsCorrelationViews.h"
#include "fcs/display/ui/FcsFrameWindows.h"
#include "fcs/display/ui/FcsPaneViews.h"
#include "fcs/display/ui/FcsResultTable.h"
#include "fcs/display/ui/FcsTableView.h"
#include "fcs/display/ui/FcsViewManager.h"
#include "fcs/display/views/FcsCoincidenceDiagramView.h"
#include "fcs/display/views/FcsViewRegistry.h"
#include "platform/afx/Document.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/WindowStyles.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"
#include "platform/win/qt/GuiApplication.h"

namespace {

int Fail(const char* what) {
  std::fprintf(stderr, "corvisto_coincidence_demo: %s\n", what);
  return 1;
}


// Reads one pixel through a temporary memory DC. The bitmap is selected out again before the DC
// goes, so the next call can select it. A point outside the bitmap gives CLR_INVALID, whose
// components are all 255, so Dark() takes it as no ink.
COLORREF PixelOf(HBITMAP bitmap, POINT at) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  const COLORREF colour = GetPixel(dc, at.x, at.y);
  SelectObject(dc, old);
  DeleteDC(dc);
  return colour;
}


// The picture of a window: the screen on a desktop, its own headless.
HBITMAP Picture(HWND window, bool headless) {
  return headless ? yrel::platform::win::CaptureWindow(window) : yrel::platform::win::GrabScreen();
}

// The desktop grab is addressed in screen coordinates, the headless picture in the window's client
// coordinates, so only the former needs the shift.
POINT OnPicture(HWND window, POINT at, bool headless) {
  if (!headless) ::ClientToScreen(window, &at);
  return at;
}

// The limit is a component sum of 432: grey 0x80 (384) is dark, grey 0x90 (432) is not.
bool Dark(COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 0x90; }


}  // namespace

int main(int argc, char** argv) {
  const std::string screenshot = fcs_demo::ScreenshotPath(argc, argv);
  CDarvoApp app("Coincidence demo");
  // Two channels whose rates move together around 30 and 40 kHz: a cloud
  // along the diagonal.
  auto* data = new CFcsData(&CFcsMeasureParameters::CreateForRun);
  CFcsMeasureParameters method;
  method.PrepareForImport(0);
  method.m_correlations.GetRecord(0)->CorrelationChannelB = 2;
  const int n = 20000;
  // The checks run left to right, and the later calls address data set 0, which the first one
  // adds. The arrays get room for n rates in each of two channels before SetCountRate fills them.
  if (!data->AddDataSet(1, 1, 1, 1, 2) || !data->SetMeasureParameters(0, &method) ||
      !data->SetArraySizes(0, 2, n, 1, 1)) {
    return Fail("no data set");
  }
  std::vector<double> first(n), second(n), times(n), marks(n, -1e150);
  unsigned seed = 7;
  // Sums six uniform values from -0.5 to 0.5, giving a roughly bell-shaped number between -3 and 3
  // with a deviation near 0.7. The fixed seed and the wrapping unsigned arithmetic make every run
  // draw the same cloud.
  auto noise = [&seed] {
    double sum = 0;
    for (int k = 0; k < 6; ++k) {
      seed = seed * 1103515245u + 12345u;
      sum += ((seed >> 8) & 0xFFFF) / 65536.0 - 0.5;
    }
    return sum;
  };
  for (int i = 0; i < n; ++i) {
    times[i] = i * 1e-3;
    // The shared part has a deviation of about 5.7 kHz against 2.1 kHz for each channel's own
    // part, which stretches the cloud along the diagonal.
    const double common = 8000 * noise();
    first[i] = 30000 + common + 3000 * noise();
    second[i] = 40000 + common + 3000 * noise();
  }
  // Both channels use the same times, so the rates at index i belong to the same millisecond.
  data->SetCountRate(0, 0, 0, 0, 0, first.data(), times.data(), marks.data(), n);
  data->SetCountRate(0, 0, 0, 0, 1, second.data(), times.data(), marks.data(), n);

  // Marked complete only once both traces are in, then made the current result for the views to
  // show.
  if (!data->SetMeasureFlags(0, 0, 0, 0, 0, kCellComplete) || !data->SetCurrentCorrelation(0, 0))
    return Fail("the result could not be marked");
  RegisterFcsViews();
  auto document = std::make_unique<fcs_demo::DemoDocument>();
  document->SetTitle("Two channels");
  document->windows.Attach(document.get(), data);
  CFcsViewManager& windows = document->windows;
  if (!windows.CreateDisplayFrame(kFcsViewCorrelation, CFcsViewManager::kHostFrame))
    return Fail("no document window");
  // As the "Coincidence" button switches.
  if (!windows.SwitchDisplayMode(kFcsViewCoincidence, TRUE, FALSE)) return Fail("no coincidence mode");
  auto* mode = dynamic_cast<CFcsCoincidenceView*>(windows.GetCurrentView());
  CWnd* diagramPane = nullptr;
  CWnd* tablePane = nullptr;
  if (!mode || !mode->GetPaneLayout()->GetPaneWindow(&diagramPane, 1, 0) ||
      !mode->GetPaneLayout()->GetPaneWindow(&tablePane, 1, 1))
    return Fail("no coincidence view with its panes");
  auto* view = dynamic_cast<CFcsCoincidenceDiagramView*>(diagramPane);
  auto* table = dynamic_cast<CFcsTableView*>(tablePane);
  if (!view || !table) return Fail("the panes are not the diagram and the table");
  CFrameWnd* frame = windows.GetFrames()[0];
  ::SetWindowPos(frame->GetSafeHwnd(), nullptr, 0, 0, 720, 640, SWP_NOZORDER | SWP_SHOWWINDOW);
  frame->RecalcLayout();
  ::RedrawWindow(frame->GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  // Forty rounds sleep at least 200 ms in total, time for timers and late paints before anything
  // is read back.
  fcs_demo::Pump(40);
  const bool headless = yrel::platform::IsHeadless();
  // The layout: the diagram on three quarters of the height, the table on
  // the quarter below it, both shown.
  RECT diagramRect{}, tableRect{};
  ::GetWindowRect(view->GetSafeHwnd(), &diagramRect);
  ::GetWindowRect(table->GetSafeHwnd(), &tableRect);
  // Checks the 3:1 split with 12 pixels to spare: a table 150 high accepts a diagram of 438 to
  // 462.
  const int diagramHeight = diagramRect.bottom - diagramRect.top, tableHeight = tableRect.bottom - tableRect.top;
  std::printf("diagram %ld,%ld %dx%d, table %ld,%ld %dx%d\n", diagramRect.left, diagramRect.top,
              static_cast<int>(diagramRect.right - diagramRect.left), diagramHeight, tableRect.left, tableRect.top,
              static_cast<int>(tableRect.right - tableRect.left), tableHeight);
  if (!::IsWindowVisible(view->GetSafeHwnd()) || !::IsWindowVisible(table->GetSafeHwnd()) || tableHeight <= 0 ||
      tableRect.top < diagramRect.bottom || std::abs(diagramHeight - 3 * tableHeight) > 12)
    return Fail("the table is not shown below the diagram on a quarter of the height");
  // The table's rows: ink in its heading and its one row, none below.
  CFcsResultTable* model = windows.GetResultTable();
  if (!model || model->GetShownRowCount() != 1) return Fail("the table does not hold the result's row");
  {
    HBITMAP grab = Picture(table->GetSafeHwnd(), headless);
    if (!grab) return Fail("no picture of the table");
    RECT client{};
    ::GetClientRect(table->GetSafeHwnd(), &client);
    // Counts dark pixels between two client rows, bottom excluded. The scan leaves out a strip at
    // the left about as wide as a row is high, and stops at the client edge so that nothing
    // outside the table counts.
    const auto inked = [&](int top, int bottom) {
      int n = 0;
      for (int y = std::max(0, top); y < bottom && y < client.bottom; ++y)
        for (int x = model->GetRowHeight() + 2; x < client.right - 2; ++x)
          n += Dark(PixelOf(grab, OnPicture(table->GetSafeHwnd(), POINT{x, y}, headless)));
      return n;
    };
    const int heading = model->GetHeadingHeight(), row = model->GetRowHeight();
    const int inHeading = inked(2, heading - 2), inRow = inked(heading + 2, heading + row - 2),
              below = inked(heading + row + 3, heading + 2 * row);
    DeleteObject(grab);
    std::printf("table ink: heading %d, row %d, below %d\n", inHeading, inRow, below);
    if (inHeading <= 20 || inRow <= 10 || below > 0) return Fail("the table's heading and row are not drawn");
  }
  HBITMAP picture = Picture(view->GetSafeHwnd(), headless);
  if (!picture) return Fail("no picture of the window");
  const RECT square = view->GetImageRect();
  const CFcsCoincidenceImage& image = view->Image();
  int failures = 0, checked = 0;
  // Samples about eight bins each way: a height of 128 gives a step of 16. The minimum of 1 keeps
  // the loop moving for images under eight bins.
  for (int by = 0; by < image.GetHeight(); by += std::max(1, image.GetHeight() / 8)) {
    for (int bx = 0; bx < image.GetWidth(); bx += std::max(1, image.GetWidth() / 8)) {
      const int side = square.right - square.left;
      // Aims at the middle of the bin, with row 0 at the bottom of the square. Multiplying first
      // limits the rounding: bin 16 of 128 on a side of 400 covers 50 to 53.1 and is read at 51.
      POINT at{square.left + (2 * bx + 1) * side / (2 * image.GetWidth()),
               square.bottom - 1 - (2 * by + 1) * side / (2 * image.GetHeight())};
      at = OnPicture(view->GetSafeHwnd(), at, headless);
      const auto colour = CFcsCoincidenceImage::PaletteEntry(image.GetPixel(bx, by));
      const COLORREF shown = PixelOf(picture, at);
      ++checked;
      if (GetRValue(shown) != colour.red || GetGValue(shown) != colour.green || GetBValue(shown) != colour.blue) {
        // The value is printed as a COLORREF, blue first, so pure red reads 0000ff. The loop goes
        // on to list every wrong bin.
        std::fprintf(stderr, "bin %d,%d shows %06lx\n", bx, by, static_cast<unsigned long>(shown));
        ++failures;
      }
    }
  }
  DeleteObject(picture);
  if (!screenshot.empty() && !headless) {
    if (!yrel::platform::win::SaveScreenshot(screenshot.c_str())) return Fail("no screenshot");
    std::printf("screenshot: %s\n", screenshot.c_str());
  }
  const int width = image.GetWidth(), height = image.GetHeight();  // the image goes with its view
  // Windows go first, then the messages they left, then the document, and last the data they were
  // showing.
  windows.DestroyWindows();
  fcs_demo::Pump(5);
  document.reset();
  data->Release();
  // Reported only now, so that a colour mismatch still goes through the whole teardown.
  if (failures) return Fail("a bin does not show its palette colour");
  std::printf("corvisto_coincidence_demo: %d bins of %dx%d show their colours (%s)\n", checked, width, height,
              headless ? "headless" : "screen");
  return 0;
}
