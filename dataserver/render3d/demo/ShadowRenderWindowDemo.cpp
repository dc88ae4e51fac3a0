// A render window of render mode 2 over a sphere phantom: a host window
// whose paint presents the software renderer set's last frame (shadow
// rendering with the walls behind the volume). The program reads the window
// back (from the screen on a desktop, from the window headless), compares it
// with the off-screen picture of the same settings, and checks that it shows
// the sphere, the walls and the sphere's shadow on the walls on the side
// away from the light.
//
//   darvo_shadow_render_window_demo [--screenshot <file.png>]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dataserver/image/ImageMessages.h"
#include "dataserver/render3d/core/DibSurface.h"
#include "dataserver/render3d/core/RenderPropertyData.h"
#include "dataserver/render3d/software/SoftwareRendererSet.h"
#include "dataserver/render3d/testing/VolumePhantom.h"
#include "platform/afx/Wnd.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"
#include "platform/win/qt/GuiApplication.h"

namespace {

constexpr int kWidth = 200, kHeight = 160;
constexpr COLORREF kBackground = RGB(255, 255, 255);

int Fail(const char* why) {
  std::fprintf(stderr, "demo: %s\n", why);
  return 1;
}

class RenderWindow : public CWnd {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_PAINT) {
      PAINTSTRUCT paint;
      HDC dc = ::BeginPaint(m_hWnd, &paint);
      result = set->Present(dc, RECT{0, 0, kWidth, kHeight}, settings);
      ++paints;
      ::EndPaint(m_hWnd, &paint);
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
  CSoftwareRendererSet* set = nullptr;
  const CRenderPropertyData* settings = nullptr;
  int paints = 0;
  HRESULT result = E_FAIL;
};

void Pump(int rounds) {
  for (int i = 0; i < rounds; ++i) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    yrel::platform::ProcessGuiEvents();
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string screenshot;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--screenshot") == 0) screenshot = argv[i + 1];
  yrel::platform::EnsureGuiApplication();
  SetImageMessageSink({[](DWORD) {}, {}, {}});
  const bool headless = yrel::platform::IsHeadless();

  yrel::testing::VolumePhantom phantom;
  yrel::testing::PhantomChannel ball;
  ball.radius = 0.3;
  if (!phantom.Build(40, 40, 40, {ball})) return Fail("no phantom");
  CRenderPropertyData settings;
  settings.SetRenderMode(2);
  settings.SetChannelColor(0, RGB(255, 64, 32));
  settings.SetTransparencyOffset(0, 0.0);
  settings.SetTransparencyAscent(0, 3.0);
  settings.SetBackgroundColor(kBackground);
  settings.SetDrawBackground(1);
  settings.SetBackgroundDistance(0.4);
  settings.SetProjectionZoom(0.7);
  settings.SetRoughness(0.3);
  // The light from the upper right and in front: the shadow falls lower left.
  settings.SetLightAzimut(45);
  settings.SetLightElongation(35);
  CMatrix4 turn;
  turn.RotateDegrees(15, 0, 1, 0);
  settings.SetTransformation(turn);

  CSoftwareRendererSet set;
  if (set.Render(phantom.Image(), nullptr, nullptr, &settings) < 0) return Fail("the render failed");
  // The same picture off screen.
  CDibSurface offscreen;
  if (offscreen.Resize(kWidth, kHeight) < 0 ||
      set.Present(offscreen.GetDC(), RECT{0, 0, kWidth, kHeight}, &settings) < 0)
    return Fail("no off-screen picture");
  GdiFlush();
  const auto* bits = static_cast<const uint32_t*>(offscreen.GetBits());
  auto expected = [&](int x, int y) {  // window coordinates, y down; the DIB is bottom-up
    const uint32_t p = bits[static_cast<size_t>(kHeight - 1 - y) * kWidth + x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  };

  RenderWindow window;
  window.set = &set;
  window.settings = &settings;
  if (!window.CreateEx(0, nullptr, "Shadow rendering", WS_POPUP | WS_VISIBLE, RECT{60, 60, 60 + kWidth, 60 + kHeight},
                       nullptr, 0))
    return Fail("no window");
  ::InvalidateRect(window.GetSafeHwnd(), nullptr, FALSE);
  ::UpdateWindow(window.GetSafeHwnd());
  Pump(30);
  if (!window.paints || window.result < 0) return Fail("the window did not present");

  HBITMAP picture = headless ? yrel::platform::win::CaptureWindow(window.GetSafeHwnd())
                             : yrel::platform::win::GrabScreen();
  if (!picture) return Fail("no picture");
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, picture);
  auto at = [&](int x, int y) {
    POINT p{x, y};
    if (!headless) ::ClientToScreen(window.GetSafeHwnd(), &p);
    return GetPixel(dc, p.x, p.y);
  };
  int differing = 0;
  double sx = 0, sy = 0, sn = 0, hx = 0, hy = 0, hn = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const COLORREF c = at(x, y), e = expected(x, y);
      const int d = std::max({std::abs(GetRValue(c) - GetRValue(e)), std::abs(GetGValue(c) - GetGValue(e)),
                              std::abs(GetBValue(c) - GetBValue(e))});
      differing += d > 2;
      // The sphere: reddish; the shadow: grey, darker than the lit walls.
      const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
      if (r > g + 40) sx += x, sy += y, sn += 1;
      else if (std::abs(r - g) < 12 && std::abs(g - b) < 12 && g < 160) hx += x, hy += y, hn += 1;
    }
  const COLORREF corner = at(kWidth - 3, 2);
  SelectObject(dc, old);
  DeleteObject(picture);
  DeleteDC(dc);
  std::printf("demo: %d of %d pixels differ from the off-screen picture; sphere %.0f px at (%.1f, %.1f), shadow %.0f px "
              "at (%.1f, %.1f), corner %06lx (%s)\n",
              differing, kWidth * kHeight, sn, sn ? sx / sn : 0, sn ? sy / sn : 0, hn, hn ? hx / hn : 0,
              hn ? hy / hn : 0, static_cast<unsigned long>(corner), headless ? "headless" : "screen");
  if (differing > kWidth * kHeight / 200) return Fail("the window does not show the rendered picture");
  if (sn < 200) return Fail("no sphere");
  if (hn < 200) return Fail("no shadow on the walls");
  if (!(hx / hn < sx / sn - 3 && hy / hn > sy / sn + 3)) return Fail("the shadow does not fall away from the light");
  if (GetRValue(corner) < 200 || GetGValue(corner) < 200 || GetBValue(corner) < 200) return Fail("no lit wall");
  if (!screenshot.empty() && !headless) {
    if (!yrel::platform::win::SaveScreenshot(screenshot.c_str())) return Fail("no screenshot");
    std::printf("screenshot: %s\n", screenshot.c_str());
  }
  window.DestroyWindow();
  return 0;
}
