// A measured document's coincidence diagram beside its result table, in one
// window, read back from the screen (on a desktop) or from the window's
// picture (headless) and checked against the frequency image: the bins the
// two channels' rates fill show their palette colours, the empty ones black.
//
//   corvisto_coincidence_demo [--screenshot <file.png>]
#include <cstdio>
#include <string>
#include <vector>

#include "dataserver/foundation/DarvoApp.h"
#include "fcs/display/data/FcsData.h"
#include "fcs/display/objects/FcsMeasureParameters.h"
#include "fcs/display/ui/FcsPaneCreators.h"
#include "fcs/display/ui/FcsPaneViews.h"
#include "fcs/display/views/FcsCoincidenceDiagramView.h"
#include "fcs/display/views/FcsViewRegistry.h"
#include "platform/afx/Wnd.h"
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

void Pump(int rounds) {
  for (int i = 0; i < rounds; ++i) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    yrel::platform::ProcessGuiEvents();
  }
}

COLORREF PixelOf(HBITMAP bitmap, POINT at) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  const COLORREF colour = GetPixel(dc, at.x, at.y);
  SelectObject(dc, old);
  DeleteDC(dc);
  return colour;
}

std::string ScreenshotPath(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--screenshot") return argv[i + 1];
  return std::string();
}

}  // namespace

int main(int argc, char** argv) {
  const std::string screenshot = ScreenshotPath(argc, argv);
  CDarvoApp app("Coincidence demo");
  // Two channels whose rates move together around 30 and 40 kHz: a cloud
  // along the diagonal.
  auto* data = new CFcsData(&CFcsMeasureParameters::CreateForRun);
  CFcsMeasureParameters method;
  method.PrepareForImport(0);
  method.m_correlations.GetRecord(0)->CorrelationChannelB = 2;
  const int n = 20000;
  if (!data->AddDataSet(1, 1, 1, 1, 2) || !data->SetMeasureParameters(0, &method) ||
      !data->SetArraySizes(0, 2, n, 1, 1)) {
    return Fail("no data set");
  }
  std::vector<double> first(n), second(n), times(n), marks(n, -1e150);
  unsigned seed = 7;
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
    const double common = 8000 * noise();
    first[i] = 30000 + common + 3000 * noise();
    second[i] = 40000 + common + 3000 * noise();
  }
  data->SetCountRate(0, 0, 0, 0, 0, first.data(), times.data(), marks.data(), n);
  data->SetCountRate(0, 0, 0, 0, 1, second.data(), times.data(), marks.data(), n);

  HWND window = CreateWindowExA(0, "STATIC", "Coincidence", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 720, 420, nullptr,
                                nullptr, nullptr, nullptr);
  CWnd frame;
  if (!window || !frame.Attach(window)) return Fail("no window");
  CView* diagram = nullptr;
  CView* table = nullptr;
  RegisterFcsViews();
  if (!CreateCoincidencePane(diagram, &frame, nullptr) || !CreateResultTablePane(table, &frame, nullptr)) {
    return Fail("no panes");
  }
  auto* view = static_cast<CFcsCoincidenceDiagramView*>(diagram);
  if (!view->BuildImage(*data, 0, 0)) return Fail("no image");
  ::MoveWindow(view->GetSafeHwnd(), 0, 0, 480, 400, TRUE);
  ::MoveWindow(table->GetSafeHwnd(), 480, 0, 220, 400, TRUE);
  Pump(20);
  view->Invalidate();
  view->UpdateWindow();
  Pump(20);
  const bool headless = yrel::platform::IsHeadless();
  HBITMAP picture = headless ? yrel::platform::win::CaptureWindow(view->GetSafeHwnd()) : yrel::platform::win::GrabScreen();
  if (!picture) return Fail("no picture of the window");
  const RECT square = view->GetImageRect();
  const CFcsCoincidenceImage& image = view->Image();
  int failures = 0, checked = 0;
  for (int by = 0; by < image.GetHeight(); by += std::max(1, image.GetHeight() / 8)) {
    for (int bx = 0; bx < image.GetWidth(); bx += std::max(1, image.GetWidth() / 8)) {
      const int side = square.right - square.left;
      POINT at{square.left + (2 * bx + 1) * side / (2 * image.GetWidth()),
               square.bottom - 1 - (2 * by + 1) * side / (2 * image.GetHeight())};
      if (!headless) ::ClientToScreen(view->GetSafeHwnd(), &at);
      const auto colour = CFcsCoincidenceImage::PaletteEntry(image.GetPixel(bx, by));
      const COLORREF shown = PixelOf(picture, at);
      ++checked;
      if (GetRValue(shown) != colour.red || GetGValue(shown) != colour.green || GetBValue(shown) != colour.blue) {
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
  table->DestroyWindow();
  view->DestroyWindow();
  DestroyWindow(frame.Detach());
  data->Release();
  if (failures) return Fail("a bin does not show its palette colour");
  std::printf("corvisto_coincidence_demo: %d bins of %dx%d show their colours (%s)\n", checked, width, height,
              headless ? "headless" : "screen");
  return 0;
}
