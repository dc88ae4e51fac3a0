// Three render windows of the library, made by class id as the 3D view makes
// them, side by side in one top-level window over a recording of two
// cubes: a red one (channel 1) left of the middle and a green one
// (channel 2) right of it. The left window renders in mode 4 (OpenGL
// volume textures), the middle one in mode 3 (the software transparency
// renderer), the right one in mode 4 in renderer kind 4 (the platform's
// Direct3D on Mesa). The program reads the windows back (from the screen on a
// desktop, from the window headless) and checks that each view shows the
// red cube left and the green cube right of its centre, level with it,
// the background in the view's corners, and the strip of wheels and
// buttons along its left and bottom edges.
//
//   darvo_render_window_demo [--screenshot <file.png>]
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "dataserver/image/ImageMessages.h"
#include "dataserver/render3d/RenderModule.h"
#include "dataserver/render3d/testing/VolumePhantom.h"
#include "interfaces/render3d/RenderProperties.h"
#include "interfaces/render3d/RenderWindow.h"
#include "platform/afx/Wnd.h"
#include "platform/atl/CComPtr.h"
#include "platform/base/Clock.h"
#include "platform/base/Module.h"
#include "platform/com/Apartment.h"
#include "platform/com/ClassObjects.h"
#include "platform/com/ConnectionPoint.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"
#include "platform/win/qt/GuiApplication.h"

namespace {

constexpr int kWidth = 300, kHeight = 260;  // each render window
constexpr COLORREF kBackground = RGB(0, 0, 96);
constexpr int kStrip = 28;  // the frame's control size

int Fail(const char* why) {
  std::fprintf(stderr, "demo: %s\n", why);
  return 1;
}

// Counts the frames the window reports done or failed.
class FrameCounter final : public IDispatch {
 public:
  STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    if (riid != IID_IUnknown && riid != IID_IDispatch && riid != DIID_RenderWindowEvents)
      return *object = nullptr, E_NOINTERFACE;
    *object = static_cast<IDispatch*>(this);
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    // 2: a frame is done, 3: it failed or was aborted.
    if (id == 2) ++done;
    if (id == 3) ++failed;
    return S_OK;
  }
  int done = 0, failed = 0;
};

void Pump(int rounds) {
  for (int i = 0; i < rounds; ++i) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    yrel::platform::ProcessGuiEvents();
    Sleep(5);
  }
}

// A window of the library in the host at x, rendering the recording in the mode.
struct View {
  int mode = 0;
  LONG kind = 1;
  int x = 0;
  CComPtr<IRenderWindow> window;
  FrameCounter events;
  DWORD cookie = 0;
};

bool Make(View& view, HWND host, IUnknown* image) {
  if (FAILED(CoCreateInstance(CLSID_RenderWindow, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&view.window))))
    return false;
  CComPtr<IDispatch> dispatch;
  CComPtr<IRenderProperties> p;
  if (FAILED(view.window->get_Properties(&dispatch)) || FAILED(dispatch->QueryInterface(IID_PPV_ARGS(&p))))
    return false;
  p->put_RendererType(view.kind);
  p->put_RenderMode(view.mode);
  p->put_BackgroundColor(kBackground);
  p->put_DrawBackground(VARIANT_FALSE);
  const COLORREF colours[] = {RGB(255, 0, 0), RGB(0, 255, 0)};
  for (LONG c = 0; c < 2; ++c) {
    p->put_ChannelEnabled(c, VARIANT_TRUE);
    p->put_ChannelColor(c, colours[c]);
    p->put_TransparencyOffset(c, 0.0);
    p->put_TransparencyAscent(c, 1.0);
    p->put_TransparencyMaximum(c, 1.0);
    p->put_LowerThreshold(c, 0.0);
    p->put_UpperThreshold(c, 1.0);
  }
  if (FAILED(view.window->SetImage(image)) || FAILED(view.window->Create(host)) ||
      FAILED(view.window->Move(view.x, 0, kWidth, kHeight, VARIANT_TRUE)))
    return false;
  if (FAILED(yrel::com::Advise(view.window, &view.events, DIID_RenderWindowEvents, &view.cookie))) return false;
  return SUCCEEDED(view.window->Update(VARIANT_TRUE));
}

struct Centroid {
  double x = 0, y = 0, n = 0;
  void Add(int px, int py) { x += px, y += py, n += 1; }
  double X() const { return n ? x / n : 0; }
  double Y() const { return n ? y / n : 0; }
};

}  // namespace

int main(int argc, char** argv) {
  std::string screenshot;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--screenshot") == 0) screenshot = argv[i + 1];
  yrel::platform::EnsureGuiApplication();
  SetImageMessageSink({[](DWORD) {}, {}, {}});
  const bool headless = yrel::platform::IsHeadless();
  if (FAILED(CoInitialize(nullptr))) return Fail("no apartment");
  if (FAILED(InitializeRenderModule(GetModuleHandleA(nullptr)))) return Fail("the render module did not start");

  yrel::testing::VolumePhantom phantom;
  yrel::testing::PhantomChannel left, right;
  left.shape = right.shape = yrel::testing::PhantomChannel::Box;
  left.radius = right.radius = 0.14;
  left.cx = 0.27;
  right.cx = 0.73;
  if (!phantom.Build(64, 40, 40, {left, right})) return Fail("no recording");

  CWnd host;
  if (!host.CreateEx(0, nullptr, "Render windows", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                     RECT{40, 40, 40 + 3 * kWidth, 40 + kHeight}, nullptr, 0))
    return Fail("no host window");
  View views[3];
  views[0].mode = 4;
  views[1].mode = 3;
  views[1].x = kWidth;
  views[2].mode = 4;
  views[2].kind = 4;
  views[2].x = 2 * kWidth;
  for (View& view : views)
    if (!Make(view, host.GetSafeHwnd(), phantom.Image())) return Fail("no render window");
  // Each window's frame is done when it reports it; a repaint then shows it.
  for (int round = 0; round < 3000; ++round) {
    Pump(1);
    bool settled = true;
    for (View& view : views) settled = settled && view.events.done + view.events.failed > 0;
    if (settled) break;
  }
  for (View& view : views) {
    HWND child = nullptr;
    view.window->get_Window(&child);
    ::RedrawWindow(child, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  }
  Pump(40);

  HBITMAP picture = headless ? yrel::platform::win::CaptureWindow(host.GetSafeHwnd())
                             : yrel::platform::win::GrabScreen();
  if (!picture) return Fail("no picture");
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, picture);
  auto at = [&](int x, int y) {
    POINT p{x, y};
    if (!headless) ::ClientToScreen(host.GetSafeHwnd(), &p);
    return GetPixel(dc, p.x, p.y);
  };
  auto near = [](COLORREF a, COLORREF b, int tolerance) {
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
  };
  int result = 0;
  for (View& view : views) {
    LONG viewWidth = 0, viewHeight = 0;
    if (FAILED(view.window->GetViewSize(&viewWidth, &viewHeight)) || viewWidth <= 0 || viewHeight <= 0) {
      result = Fail("no view size");
      continue;
    }
    // The view stands right of the left strip and above the bottom one.
    const int left0 = view.x + (kWidth - viewWidth), top0 = 0;
    Centroid red, green;
    for (int y = top0; y < top0 + viewHeight; ++y)
      for (int x = left0; x < left0 + viewWidth; ++x) {
        const COLORREF c = at(x, y);
        const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
        if (r > g + 60 && r > b + 40) red.Add(x, y);
        if (g > r + 60 && g > b + 40) green.Add(x, y);
      }
    const double cx = left0 + viewWidth / 2.0, cy = top0 + viewHeight / 2.0;
    const COLORREF corners[] = {at(left0 + 2, top0 + 2), at(left0 + viewWidth - 3, top0 + 2),
                                at(left0 + 2, top0 + viewHeight - 3),
                                at(left0 + viewWidth - 3, top0 + viewHeight - 3)};
    int background = 0;
    for (COLORREF c : corners) background += near(c, kBackground, 10);
    // The strips: the controls' pixels, in several colours, not the background.
    std::set<COLORREF> stripColours;
    int stripPixels = 0, stripBackground = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = view.x; x < view.x + kWidth; ++x) {
        if (x >= left0 && y < top0 + viewHeight) continue;
        const COLORREF c = at(x, y);
        stripColours.insert(c);
        ++stripPixels;
        stripBackground += near(c, kBackground, 10);
      }
    if (view.events.failed) result = Fail("a frame failed");
    std::printf("demo: mode %d, kind %ld, view %ldx%ld: red %.0f px at (%.1f, %.1f), green %.0f px at (%.1f, %.1f), centre "
                "(%.1f, %.1f), %d background corners, strip %d px in %zu colours, %d frames done (%s)\n",
                view.mode, static_cast<long>(view.kind), static_cast<long>(viewWidth), static_cast<long>(viewHeight), red.n, red.X(), red.Y(),
                green.n, green.X(), green.Y(), cx, cy, background, stripPixels, stripColours.size(), view.events.done,
                headless ? "headless" : "screen");
    if (red.n < 200 || green.n < 200) result = Fail("a cube is missing");
    else if (!(red.X() < cx - 10 && green.X() > cx + 10)) result = Fail("the cubes are not left and right of the centre");
    else if (std::fabs((red.X() + green.X()) / 2 - cx) > 6) result = Fail("the cubes are not placed about the centre");
    else if (std::fabs(red.Y() - cy) > 6 || std::fabs(green.Y() - cy) > 6) result = Fail("the cubes are not level");
    if (background != 4) result = Fail("the view's corners do not show the background");
    if (stripColours.size() < 3 || stripBackground > stripPixels / 10) result = Fail("no strip of controls");
  }
  SelectObject(dc, old);
  DeleteObject(picture);
  DeleteDC(dc);
  if (result == 0 && !screenshot.empty() && !headless) {
    if (!yrel::platform::win::SaveScreenshot(screenshot.c_str())) return Fail("no screenshot");
    std::printf("screenshot: %s\n", screenshot.c_str());
  }
  for (View& view : views) {
    yrel::com::Unadvise(view.window, DIID_RenderWindowEvents, view.cookie);
    view.window.Release();
  }
  host.DestroyWindow();
  TerminateRenderModule();
  CoUninitialize();
  return result;
}
