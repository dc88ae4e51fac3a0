// A client of the diagram view: a diagram of y = 10 x in a top-level window,
// read back from the screen (on a desktop) or from the window's picture
// (headless), and checked: the graph colour along the line, the axes in
// their colour and the background elsewhere.
//
//   plotwerk_demo [--screenshot <file.png>]
#include <cstdio>
#include <chrono>
#include <cstring>
#include <thread>
#include <string>

#include "diagram/module/PlotwerkErrors.h"
#include "diagram/render/DrawContext.h"
#include "diagram/window/DiagramView.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/gdi/WinGdi.h"
#include "platform/win/qt/GuiApplication.h"

namespace {

constexpr COLORREF kGraph = RGB(220, 30, 30), kAxis = RGB(0, 0, 160), kBackground = RGB(255, 255, 230);

int Fail(const char* what) {
  std::fprintf(stderr, "plotwerk_demo: %s\n", what);
  return 1;
}

void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

// The pixel of a 32-bit top-down DIB section as COLORREF.
COLORREF PixelOf(HBITMAP bitmap, int x, int y) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  COLORREF colour = GetPixel(dc, x, y);
  SelectObject(dc, old);
  DeleteDC(dc);
  return colour;
}

}  // namespace

int main(int argc, char** argv) {
  std::string screenshot;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--screenshot") == 0) screenshot = argv[i + 1];
  if (FAILED(StartPlotwerkErrors())) return Fail("the library's errors could not start");

  CDiagramView view;
  CDiagramModel& model = view.Model();
  model.DataSetX(0)->SetEquidistant(0, 1, 11);
  model.DataSetY(0)->SetEquidistant(0, 10, 11);
  model.DataSetY(0)->SetLineColor(kGraph);
  model.SetGridColor(ColourNone);
  model.BackgroundColor = kBackground;
  model.ScaleX().SetAxisColour(kAxis);
  model.ScaleY().SetAxisColour(kAxis);
  if (FAILED(model.Update())) return Fail("the scales could not be fitted");
  view.Reposition(0, 0, 480, 360);
  if (FAILED(view.SetVisible(true))) return Fail("the window could not be shown");
  bool headless = yrel::platform::IsHeadless();
  // The differences between a picture of the window and what was last drawn
  // (in the layout of that drawing), told when `tell` is set.
  auto differences = [&](HBITMAP picture, bool tell) {
    const DiagramLayout& l = model.StoredLayout();
    AxisMapping mx = model.GetMappingX(l.PlotLeft, l.PlotRight), my = model.GetMappingY(l.PlotTop, l.PlotBottom);
    int failures = 0;
    // The graph: near every point of the line within one pixel.
    for (double v = 0.5; v < 10; v += 0.5) {
      int x = static_cast<int>(v * mx.factor + mx.offset), y = static_cast<int>(10 * v * my.factor + my.offset);
      bool found = false;
      for (int dy = -1; dy <= 1 && !found; ++dy)
        for (int dx = -1; dx <= 1 && !found; ++dx) found = PixelOf(picture, x + dx, y + dy) == kGraph;
      if (!found) {
        if (tell) std::fprintf(stderr, "no graph colour near (%d, %d)\n", x, y);
        ++failures;
      }
    }
    // The axes: the X axis along the plot's bottom, the Y axis along its left.
    int axisX = 0, axisY = 0;
    for (int x = l.PlotLeft + 5; x < l.PlotRight - 5; ++x)
      for (int dy = -1; dy <= 1; ++dy) axisX += PixelOf(picture, x, l.PlotBottom + dy) == kAxis;
    for (int y = l.PlotTop + 5; y < l.PlotBottom - 5; ++y)
      for (int dx = -1; dx <= 1; ++dx) axisY += PixelOf(picture, l.PlotLeft + dx, y) == kAxis;
    if (axisX < (l.PlotRight - l.PlotLeft - 10) || axisY < (l.PlotBottom - l.PlotTop - 10)) {
      if (tell) std::fprintf(stderr, "axes: %d and %d pixels in the axis colour\n", axisX, axisY);
      ++failures;
    }
    // The background: above the line (upper left) and below it (lower right).
    int x1 = static_cast<int>(2 * mx.factor + mx.offset), y1 = static_cast<int>(80 * my.factor + my.offset);
    int x2 = static_cast<int>(8 * mx.factor + mx.offset), y2 = static_cast<int>(20 * my.factor + my.offset);
    if (PixelOf(picture, x1, y1) != kBackground || PixelOf(picture, x2, y2) != kBackground) {
      if (tell)
        std::fprintf(stderr, "background: %06lx and %06lx\n", static_cast<unsigned long>(PixelOf(picture, x1, y1)),
                     static_cast<unsigned long>(PixelOf(picture, x2, y2)));
      ++failures;
    }
    return failures;
  };
  // The display shows the window once it has drawn it, which a loaded machine
  // may do late: the screen is looked at until it shows the diagram, for ten
  // seconds at most.
  HBITMAP picture = nullptr;
  int failures = 0;
  for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);;) {
    Pump();
    yrel::platform::ProcessGuiEvents();
    if (picture) DeleteObject(picture);
    picture = headless ? yrel::platform::win::CaptureWindow(view.GetHwnd()) : yrel::platform::win::GrabScreen();
    if (!picture) return Fail("no picture of the window");
    failures = differences(picture, false);
    if (!failures || std::chrono::steady_clock::now() > end) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (failures) differences(picture, true);
  DeleteObject(picture);
  if (!screenshot.empty()) {
    if (headless) return Fail("a screenshot needs a desktop");
    if (!yrel::platform::win::SaveScreenshot(screenshot.c_str())) return Fail("no screenshot");
    std::printf("screenshot: %s\n", screenshot.c_str());
  }
  view.DestroyHandle();
  if (failures) return Fail("the shown diagram is not what was drawn");
  std::printf("plotwerk_demo: the diagram shows as drawn (%s)\n", headless ? "headless" : "screen");
  return 0;
}
