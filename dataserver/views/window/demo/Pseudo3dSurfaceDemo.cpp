// A peak of 8-bit data in its image window's pseudo-3D mode, drawn as the
// filled surface: the program reads the picture back from the screen (on a
// desktop) or from the window's picture (headless) and checks it against
// the data and the renderer: the image rectangle shows what the renderer
// draws offscreen from the same plane; the front slope of the peak shows
// the palette colour of each sample's value where the projection puts it;
// the background lies above the summit; the axes, ticks and labels stand
// outside the surface. Before that, a 256 x 256 plane switched from XY at
// the size the window opens at shows its surface in every mode. Exit code
// 0 when all hold.
//
//   darvo_pseudo3d_surface_demo [--screenshot <file.png>]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "dataserver/display/engine/DisplayEngine.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/drawing/testing/DibCanvas.h"
#include "dataserver/foundation/DarvoApp.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/topography/Pseudo3dRenderer.h"
#include "dataserver/topography/SurfaceProjection.h"
#include "dataserver/views/modes/Pseudo3dView.h"
#include "dataserver/views/window/RegisterImageWindowViews.h"
#include "dataserver/views/window/WindowModeView.h"
#include "dataserver/views/window/demo/DemoSupport.h"
#include "platform/afx/FrameWnd.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/gdi/WinGdi.h"
#include "platform/win/qt/GuiApplication.h"

namespace {

constexpr int kLines = 60, kSamples = 80;
constexpr double kCentreX = 40, kCentreY = 30, kWidth = 11;

int Fail(const char* what) {
  std::fprintf(stderr, "darvo_pseudo3d_surface_demo: %s\n", what);
  return 1;
}

// A round peak of 240 on a floor of 20.
BYTE PeakAt(int x, int y) {
  const double r2 = (x - kCentreX) * (x - kCentreX) + (y - kCentreY) * (y - kCentreY);
  return static_cast<BYTE>(std::lround(20 + 220 * std::exp(-r2 / (2 * kWidth * kWidth))));
}

int Distance(COLORREF a, COLORREF b) {
  return std::max({std::abs(GetRValue(a) - GetRValue(b)), std::abs(GetGValue(a) - GetGValue(b)),
                   std::abs(GetBValue(a) - GetBValue(b))});
}

// The picture of the view: the screen or the window's own, read in client coordinates.
class ViewPicture {
 public:
  ViewPicture(HWND view, bool headless)
      : view_(view), headless_(headless),
        bitmap_(headless ? yrel::platform::win::CaptureWindow(view) : yrel::platform::win::GrabScreen()),
        dc_(CreateCompatibleDC(nullptr)) {
    if (bitmap_) old_ = SelectObject(dc_, bitmap_);
  }
  ~ViewPicture() {
    if (bitmap_) SelectObject(dc_, old_), DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  bool ok() const { return bitmap_ != nullptr; }
  COLORREF At(int x, int y) const {
    POINT p{x, y};
    if (!headless_) ::ClientToScreen(view_, &p);
    return GetPixel(dc_, p.x, p.y);
  }

 private:
  HWND view_;
  bool headless_;
  HBITMAP bitmap_;
  HDC dc_;
  HGDIOBJ old_ = nullptr;
};

// A 256 x 256 plane shown as an XY image and switched to the pseudo-3D
// mode: the window keeps the size the program gives it for the image,
// too small for the axes' labels, and its pane shows the surface in each
// mode the bar offers (each changing the picture) rather than white.
int CheckAtTheOpeningSize(bool headless) {
  constexpr int kSide = 256;
  CRecordingDocument document;
  document.SetAutoDelete(FALSE);
  CImageDataStore* store = nullptr;
  if (document.GetMainStore(&store) != 1) return Fail("no image store");
  const int types[1] = {kImageType8Bit};
  if (!store->Allocate(1, 1, 1, kSide, kSide, types, 0, nullptr)) return Fail("no image memory");
  std::vector<BYTE> line(kSide);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) line[static_cast<size_t>(x)] = PeakAt(x * kSamples / kSide, y * kLines / kSide);
    store->WriteLine(0, 0, 0, y, kSide, kImageType8Bit, line.data());
  }
  CRecordingViewManager& manager = document.ViewManager();
  if (!manager.CreateImageWindow(kViewModeXY, TRUE, TRUE)) return Fail("no image window");
  demo::Pump(20);
  if (!manager.SwitchMode(kViewModePseudo3d, TRUE, FALSE)) return Fail("no switch to the pseudo-3D mode");
  demo::Pump(20);
  auto* handle = dynamic_cast<CWindowModeView*>(manager.GetCurrentView());
  auto* view = handle ? dynamic_cast<CPseudo3dView*>(handle->GetView()) : nullptr;
  if (!view) return Fail("no pseudo-3D view after the switch");
  const RECT image = view->GetImageRect();
  std::vector<std::vector<COLORREF>> shown;
  for (UINT mode : {CPseudo3dView::kProfile, CPseudo3dView::kHorizontalGrid, CPseudo3dView::kFilled}) {
    ::SendMessage(view->m_hWnd, WM_COMMAND, mode, 0);
    view->Invalidate();
    view->UpdateWindow();
    demo::Pump(20);
    ViewPicture picture(view->m_hWnd, headless);
    if (!picture.ok()) return Fail("no picture of the view at its opening size");
    shown.emplace_back();
    int white = 0;
    for (int y = image.top; y < image.bottom; ++y)
      for (int x = image.left; x < image.right; ++x) {
        shown.back().push_back(picture.At(x, y));
        white += shown.back().back() == RGB(255, 255, 255);
      }
    if (white * 10 > static_cast<int>(shown.back().size()) * 9) {
      std::fprintf(stderr, "mode %u: %d of %zu pixels white\n", mode, white, shown.back().size());
      return Fail("the pane at its opening size is white");
    }
  }
  for (size_t a = 0; a < shown.size(); ++a)
    for (size_t b = a + 1; b < shown.size(); ++b) {
      int differing = 0;
      for (size_t i = 0; i < shown[a].size(); ++i) differing += shown[a][i] != shown[b][i];
      if (differing < 100) return Fail("a mode button does not change the picture at the opening size");
    }
  std::printf("darvo_pseudo3d_surface_demo: at the opening size (%ld x %ld) each mode draws its surface\n",
              image.right - image.left, image.bottom - image.top);
  if (CFrameWnd* frame = manager.GetFrameWindow()) frame->DestroyWindow();
  demo::Pump(20);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string screenshot = demo::ScreenshotPath(argc, argv);
  CDarvoApp app("Pseudo-3D surface demo");
  InstallDisplayEngine();
  RegisterImageWindowViews();
  CRecordingDocument document;
  document.SetAutoDelete(FALSE);
  CImageDataStore* store = nullptr;
  if (document.GetMainStore(&store) != 1) return Fail("no image store");
  const int types[1] = {kImageType8Bit};
  if (!store->Allocate(1, 1, 1, kLines, kSamples, types, 0, nullptr)) return Fail("no image memory");
  std::vector<BYTE> line(kSamples);
  for (int y = 0; y < kLines; ++y) {
    for (int x = 0; x < kSamples; ++x) line[static_cast<size_t>(x)] = PeakAt(x, y);
    store->WriteLine(0, 0, 0, y, kSamples, kImageType8Bit, line.data());
  }

  const bool headless = yrel::platform::IsHeadless();
  if (const int failed = CheckAtTheOpeningSize(headless)) return failed;
  CRecordingViewManager& manager = document.ViewManager();
  if (!manager.CreateImageWindow(kViewModePseudo3d, TRUE, TRUE)) return Fail("no image window");
  CFrameWnd* frame = manager.GetFrameWindow();
  auto* handle = dynamic_cast<CWindowModeView*>(manager.GetCurrentView());
  auto* view = handle ? dynamic_cast<CPseudo3dView*>(handle->GetView()) : nullptr;
  if (!frame || !view || !view->GetRenderer()) return Fail("no pseudo-3D view with a renderer");
  ::ShowWindow(frame->m_hWnd, SW_SHOW);
  ::MoveWindow(frame->m_hWnd, 0, 0, 800, 640, TRUE);
  // "Filled" as the pseudo-3D bar sends it; the bar then shows the view's mode.
  ::SendMessage(view->m_hWnd, WM_COMMAND, CPseudo3dView::kFilled, 0);
  view->ResetDisplay();
  view->SetAnglePositions(30, 60, 0);  // turned by 30 degrees, tipped by 30, at full height
  demo::Pump(20);
  view->Invalidate();
  view->UpdateWindow();
  demo::Pump(20);
  CPseudo3dRenderer& renderer = *view->GetRenderer();
  if (renderer.GetSurfaceMode() != CPseudo3dRenderer::eSurfaceFilled) return Fail("the view is not in the filled mode");
  const CSurfaceProjection* projection = renderer.GetProjection();
  const BYTE* palette = renderer.GetPalette();
  if (!projection || !palette) return Fail("the renderer has drawn nothing");
  ViewPicture picture(view->m_hWnd, headless);
  if (!picture.ok()) return Fail("no picture of the view");
  const RECT image = view->GetImageRect();
  const int width = image.right - image.left, height = image.bottom - image.top;

  // What the view hands to the renderer is the data, from the image's last line up.
  BYTE* samples = nullptr;
  int w = 0, h = 0;
  if (!view->GetSurfaceData(&samples, &w, &h) || w != kSamples || h != kLines) return Fail("no surface data");
  std::unique_ptr<BYTE[]> owned(samples);
  for (int y = 0; y < kLines; ++y)
    for (int x = 0; x < kSamples; ++x)
      if (samples[y * kSamples + x] != PeakAt(x, kLines - 1 - y)) return Fail("the surface data differ from the image");

  // 1. The image rectangle shows the renderer's own drawing of the plane.
  DibCanvas reference(width, height, 24);
  RECT target{0, 0, width, height};
  const RECT whole{0, 0, kSamples, kLines};
  if (!renderer.Render(reference.Dc(), &target, whole, samples, kSamples, kLines, kSamples, -1, -1, -1, TRUE))
    return Fail("the renderer does not draw offscreen");
  int differing = 0, black = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const COLORREF shown = picture.At(image.left + x, image.top + y);
      differing += shown != reference.At(x, y);
      black += shown == RGB(0, 0, 0);
    }
  if (differing > width * height / 100) {
    std::fprintf(stderr, "%d of %d pixels differ\n", differing, width * height);
    return Fail("the view does not show the renderer's drawing");
  }

  // 2. The front slope of the peak: where the projection puts each sample's
  // top, its palette colour (within a pixel and a few levels).
  const CSurfaceProjection& p = *projection;
  auto screen = [&](double x, double y, double z) {
    return POINT{image.left + static_cast<int>(std::floor(p.ProjectX(x, y, z))),
                 image.top + static_cast<int>(std::floor(p.ProjectY(x, y, z)))};
  };
  auto colourOf = [&](int v) { return RGB(palette[512 + v], palette[256 + v], palette[v]); };
  // The front is the side nearer the viewer, of the larger depth.
  const int frontY = p.ProjectDepth(0, 0, 0) > p.ProjectDepth(0, kLines - 1, 0) ? 0 : kLines - 1;
  const int step = frontY == 0 ? -1 : 1;
  int tested = 0, matched = 0;
  for (int x = static_cast<int>(kCentreX) - 8; x <= static_cast<int>(kCentreX) + 8; x += 4)
    for (int y = kLines - 1 - static_cast<int>(kCentreY); y >= 0 && y < kLines; y += step * 3) {
      const int v = samples[y * kSamples + x];
      const POINT at = screen(x + 0.5, y + 0.5, v);
      bool found = false;
      for (int dy = -1; dy <= 2 && !found; ++dy)
        for (int dx = -1; dx <= 1 && !found; ++dx) found = Distance(picture.At(at.x + dx, at.y + dy), colourOf(v)) <= 12;
      ++tested;
      matched += found;
    }
  if (matched * 10 < tested * 9) {
    std::fprintf(stderr, "%d of %d samples of the front slope in their colour\n", matched, tested);
    return Fail("the surface does not show the data's values");
  }
  // 3. Above the summit: the background.
  const POINT summit = screen(kCentreX + 0.5, kLines - 1 - kCentreY + 0.5, 240);
  if (picture.At(summit.x, summit.y - 12) != renderer.GetBackgroundColor()) return Fail("no background above the summit");
  // 4. Axes, ticks, labels and the frame in the pen colour.
  if (renderer.GetPenColor() != RGB(0, 0, 0) || black < 400) {
    std::fprintf(stderr, "%d black pixels\n", black);
    return Fail("no axes and labels");
  }
  int outside = 0;
  double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
  for (double x : {0.0, double(kSamples)})
    for (double y : {0.0, double(kLines)})
      for (double z : {double(renderer.GetZMinimum()), double(renderer.GetZMaximum())}) {
        left = std::min(left, p.ProjectX(x, y, z)), right = std::max(right, p.ProjectX(x, y, z));
        top = std::min(top, p.ProjectY(x, y, z)), bottom = std::max(bottom, p.ProjectY(x, y, z));
      }
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if ((x < left - 2 || x > right + 2 || y < top - 2 || y > bottom + 2) &&
          picture.At(image.left + x, image.top + y) == RGB(0, 0, 0))
        ++outside;
  if (outside < 150) {
    std::fprintf(stderr, "%d black pixels outside the surface's box\n", outside);
    return Fail("no tick labels and titles beside the surface");
  }
  if (!screenshot.empty() && !headless) {
    if (!yrel::platform::win::SaveScreenshot(screenshot.c_str())) return Fail("no screenshot");
    std::printf("screenshot: %s\n", screenshot.c_str());
  }
  frame->DestroyWindow();
  demo::Pump(20);
  std::printf("darvo_pseudo3d_surface_demo: the filled surface shows %d of %d front samples in their colour, "
              "%d pen pixels, %d of them beside the surface (%s)\n",
              matched, tested, black, outside, headless ? "headless" : "screen");
  return 0;
}
