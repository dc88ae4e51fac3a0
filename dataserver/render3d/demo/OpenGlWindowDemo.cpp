// The data server's OpenGL window in a host window, drawing a lit triangle
// through the OpenGL render device when the window asks its host to paint:
// the program reads the picture back (from the screen on a desktop, from
// the window headless) and checks the lit and the unlit side and the
// background against the light and material it set.
//
//   darvo_opengl_window_demo [--screenshot <file.png>]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "dataserver/foundation/StringTable.h"
#include "dataserver/render3d/OpenGlSurface.h"
#include "dataserver/render3d/core/LibraryMessages.h"
#include "dataserver/render3d/device/OpenGlRenderDevice.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"
#include "platform/win/qt/GuiApplication.h"

namespace {

constexpr int kWidth = 160, kHeight = 120;
constexpr COLORREF kBackground = RGB(0, 0, 64);

int Fail(const char* why) {
  std::fprintf(stderr, "demo: %s\n", why);
  return 1;
}

// The host: on WM_DRAWITEM it draws through a render device into the
// OpenGL window's context and swaps.
class Host : public CWnd, public CRenderSurfaceServices {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // The surface is still null while the host window is being created, so an early request goes
    // to the base class. The context has to be current from before the drawing until after the
    // swap.
    if (message == WM_DRAWITEM && surface && surface->MakeCurrent()) {
      ++paints;
      Draw();
      surface->SwapBuffers();
      surface->ReleaseCurrent();
      return TRUE;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
  void Draw() {
    // Each paint makes its own device and holds it from this AddRef to the Release at the end.
    auto* device = new COpenGlRenderDevice;
    device->AddRef();
    // The host itself answers the device's questions about size and video memory; main has loaded
    // the binding before the first paint can get here.
    device->Attach(this, &binding);
    // With identity matrices the vertices are already in the range -1 to 1 that spans the window.
    const FLOAT identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // The chain stops at the first call that fails, and ok then stays false for this paint.
    ok = device->Clear(kBackground) == S_OK && device->SetProjectionMatrix(identity) == S_OK &&
         device->SetModelViewMatrix(identity) == S_OK && device->EnableLighting(1) == S_OK &&
         device->SetLight(0, 0, 5, RGB(0, 255, 0), RGB(96, 96, 96)) == S_OK &&
         device->SetMaterial(RGB(255, 255, 255), RGB(255, 255, 255), 0) == S_OK;
    // Left: facing the light; right: facing away.
    const FLOAT triangles[36] = {-0.9f, -0.9f, 0, 0, 0, 1, -0.1f, -0.9f, 0, 0, 0, 1, -0.5f, 0.9f, 0, 0, 0, 1,
                                 0.1f,  -0.9f, 0, 0, 0, -1, 0.9f, -0.9f, 0, 0, 0, -1, 0.5f, 0.9f, 0, 0, 0, -1};
    // Six vertices of six numbers, position and then normal. The light is at z = 5, so normals
    // with z = 1 face it and those with z = -1 face away.
    ok = ok && device->DrawTriangles(triangles, 6) == S_OK && device->Finish() == S_OK;
    device->Release();
  }
  // The size of the OpenGL window, not of the host window, which main makes 40 pixels larger each
  // way.
  BOOL GetClientRect(RECT* rect) override {
    *rect = RECT{0, 0, kWidth, kHeight};
    return TRUE;
  }
  // No budget, nothing in use and no booking pending: the demo keeps no account of video memory.
  HRESULT GetVideoMemoryBudget(LONG* bytes) override { return *bytes = 0, S_OK; }
  HRESULT GetVideoMemoryInUse(LONG* bytes) override { return *bytes = 0, S_OK; }
  HRESULT BookVideoMemory(LONG, BOOL* pending) override { return *pending = FALSE, S_OK; }
  HRESULT ReturnVideoMemory(LONG) override { return S_OK; }
  LONG GetTrimRequest() override { return 0; }
  BOOL SwapPreservesImage() override { return FALSE; }
  HRESULT RepresentImage() override { return S_OK; }
  void RequestTrim() override {}

  COpenGlSurface* surface = nullptr;
  COpenGlBinding binding;
  int paints = 0;
  bool ok = false;
};

// The largest difference in a single channel, not the sum, so a tolerance holds for each channel:
// (96, 250, 96) is 5 away from (96, 255, 96).
int Distance(COLORREF a, COLORREF b) {
  return std::max({std::abs(GetRValue(a) - GetRValue(b)), std::abs(GetGValue(a) - GetGValue(b)),
                   std::abs(GetBValue(a) - GetBValue(b))});
}

// Empties the message queue and then lets the GUI layer work, over several rounds because either
// may leave new work for the other.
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
  // Stops one short of the end, so that the option has a file name after it; as the last argument
  // it is ignored.
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--screenshot") == 0) screenshot = argv[i + 1];
  yrel::platform::EnsureGuiApplication();
  const bool headless = yrel::platform::IsHeadless();
  RenderLibraryModuleStart(kRenderLibraryFailures, kRenderLibraryTexts);

  Host host;
  if (!host.CreateEx(0, nullptr, "OpenGL window", WS_POPUP | WS_VISIBLE, RECT{40, 40, 40 + kWidth + 40, 40 + kHeight + 40},
                     nullptr, 0))
    return Fail("no host window");
  if (FAILED(host.binding.Load())) return Fail("no OpenGL binding");
  COpenGlSurface surface;
  // Set before the window is created, because the host draws nothing without it.
  host.surface = &surface;
  if (!surface.CreateSurface(&host, 300)) return Fail("no OpenGL window");
  if (!surface.SetPosition(RECT{20, 20, 20 + kWidth, 20 + kHeight}, TRUE)) return Fail("the window cannot be placed");
  surface.InvalidateSurface();
  surface.UpdateWindow();
  Pump(30);
  // The count shows that a paint was asked for, and ok that the device calls of the latest one
  // succeeded.
  if (!host.paints || !host.ok) return Fail("the host did not draw");

  HBITMAP picture = headless ? yrel::platform::win::CaptureWindow(surface.GetSafeHwnd())
                             : yrel::platform::win::GrabScreen();
  if (!picture) return Fail("no picture");
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, picture);
  auto at = [&](int x, int y) {
    POINT p{x, y};
    // The screen picture starts at the desktop's corner, while the headless one holds just the
    // window and takes client coordinates as they are.
    if (!headless) ::ClientToScreen(surface.GetSafeHwnd(), &p);
    return GetPixel(dc, p.x, p.y);
  };
  // Ambient 96 on every channel; the lit side adds the full green specular.
  const COLORREF lit = at(kWidth / 4, kHeight * 3 / 4), unlit = at(kWidth * 3 / 4, kHeight * 3 / 4),
                 background = at(4, 4);
  // A bitmap must not be deleted while it is selected into a device context.
  SelectObject(dc, old);
  DeleteObject(picture);
  DeleteDC(dc);
  // A COLORREF keeps red in its lowest byte, so the hex digits read blue, green, red: the
  // background prints as 400000.
  std::printf("demo: lit %06lx, unlit %06lx, background %06lx (%s)\n", static_cast<unsigned long>(lit),
              static_cast<unsigned long>(unlit), static_cast<unsigned long>(background),
              headless ? "headless" : "screen");
  // Green would be 96 + 255 = 351 and is capped at 255; red and blue keep the ambient 96. The
  // sample at (40, 90) lies at (-0.5, -0.5) in the drawing, well within the left triangle.
  if (Distance(lit, RGB(96, 255, 96)) > 3) return Fail("the lit side is not ambient plus specular");
  if (Distance(unlit, RGB(96, 96, 96)) > 3) return Fail("the far side is not ambient only");
  if (Distance(background, kBackground) > 1) return Fail("the background is not the clear colour");
  // Without a desktop the option has no effect, and the run still succeeds.
  if (!screenshot.empty() && !headless) {
    if (!yrel::platform::win::SaveScreenshot(screenshot.c_str())) return Fail("no screenshot");
    std::printf("screenshot: %s\n", screenshot.c_str());
  }
  // The OpenGL window goes before the host window it was created in.
  surface.Destroy();
  host.DestroyWindow();
  return 0;
}
