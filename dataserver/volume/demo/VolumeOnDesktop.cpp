// "3D Rendering" in Define mode with the shadow feature set, beside an image
// window stand-in with the cut bar, on a real (virtual) desktop. The program
// grabs the screen and checks that the transparency ramp's polyline, the
// shadow light's dot and the cut square are drawn. With a path argument it
// also saves the screen as a PNG file. Exit code 0 when all hold.
//   yrel_volume_on_desktop [screenshot.png]
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numbers>

#include "dataserver/foundation/DarvoApp.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/toolbars/testing/BarHostFrame.h"
#include "dataserver/toolbars/volume/CutDialogBar.h"
#include "dataserver/volume/RenderC3dDialog.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/qt/GuiApplication.h"

namespace {

int Fail(const char* what) {
  std::fprintf(stderr, "volume: %s\n", what);
  return 1;
}

class Screen {
 public:
  Screen() : m_bitmap(yrel::platform::win::GrabScreen()), m_dc(CreateCompatibleDC(nullptr)) {
    if (m_bitmap) m_old = SelectObject(m_dc, m_bitmap);
  }
  ~Screen() {
    if (m_bitmap) SelectObject(m_dc, m_old), DeleteObject(m_bitmap);
    DeleteDC(m_dc);
  }
  bool ok() const { return m_bitmap != nullptr; }
  COLORREF At(POINT p) const { return GetPixel(m_dc, p.x, p.y); }
  // How many pixels of the screen rectangle have the colour.
  int Count(const RECT& r, COLORREF colour) const {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += At(POINT{x, y}) == colour;
    return n;
  }

 private:
  HBITMAP m_bitmap;
  HDC m_dc;
  HGDIOBJ m_old = nullptr;
};

RECT OnScreen(HWND window, RECT r) {
  POINT a{r.left, r.top}, b{r.right, r.bottom};
  ClientToScreen(window, &a);
  ClientToScreen(window, &b);
  return RECT{a.x, a.y, b.x, b.y};
}

void Pump() {
  for (int round = 0; round < 50; ++round) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    yrel::platform::ProcessGuiEvents();
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path home = std::filesystem::temp_directory_path() / "yrel-volume-on-desktop";
  std::filesystem::create_directories(home);
  setenv("YREL_HOME", home.c_str(), 1);
  yrel::platform::EnsureGuiApplication();
  if (yrel::platform::IsHeadless()) return Fail("needs a desktop");
  auto app = std::make_unique<CDarvoApp>();
  app->SetRegistryKey("Yrel");
  app->m_pszProfileName = "VolumeOnDesktop";
  WriteProfileLong("RenderC3D", "Define", 1);

  BarHostFrame* host = BarHostFrame::Open(RECT{20, 20, 620, 760});
  if (!host) return Fail("no frame");
  CCutDialogBar cut;
  if (!host->AddBar(&cut, false, false) || !host->ShowBar(&cut, TRUE)) return Fail("the cut bar cannot be shown");
  cut.SetXRange(0, 63), cut.SetYRange(0, 63), cut.SetZRange(0, 31);
  cut.SetXPos(31), cut.SetYPos(31), cut.SetZPos(15);
  cut.SetPitch(30), cut.SetYaw(20);
  host->RecalcLayout();

  CRenderC3dDialog dialog;
  dialog.SetChannelCount(1);
  dialog.ShowFeaturesShadow();
  if (!dialog.Create(host)) return Fail("no 3D Rendering window");
  // A ramp of threshold 0.2, width 0.5 and maximum 0.8, the shadow light 60 degrees up.
  RenderC3dChannel channel = dialog.GetParameters().GetChannel(0);
  channel.transparencyAscent = 1.6, channel.transparencyOffset = -0.32, channel.transparencyMaximum = 0.8;
  dialog.GetParameters().SetChannel(0, channel);
  RenderC3dGlobals globals = dialog.GetParameters().GetGlobals();
  globals.shadowLightAzimut = std::numbers::pi / 3, globals.shadowLightElongation = 0;
  dialog.GetParameters().SetGlobals(globals);
  dialog.RefreshFromParameters();
  dialog.SetAttachment1(&dialog), dialog.SetAttachment2(&dialog), dialog.SetAttachment3(&dialog);
  dialog.PlaceBesideOwner();
  InvalidateRect(dialog.m_hWnd, nullptr, TRUE);
  Pump();
  if (argc > 1) yrel::platform::win::SaveScreenshot(argv[1]);
  Screen screen;
  if (!screen.ok()) return Fail("no screen picture");

  // The ramp: the bottom line left of the threshold and the maximum's line.
  const RECT ramp = OnScreen(dialog.m_hWnd, dialog.m_rampRect);
  const int w = ramp.right - ramp.left, h = ramp.bottom - ramp.top;
  const int maximumRow = ramp.top + static_cast<int>(std::lround(0.2 * (h - 1)));
  const RECT maximumLine{ramp.left + w * 8 / 10, maximumRow - 1, ramp.left + w * 9 / 10, maximumRow + 2};
  const RECT bottomLine{ramp.left + w / 20, ramp.bottom - 2, ramp.left + w * 3 / 20, ramp.bottom};
  if (w <= 0 || screen.Count(bottomLine, RGB(0, 0, 0)) < w / 10 ||
      screen.Count(maximumLine, RGB(0, 0, 0)) < w / 10 || screen.Count(ramp, RGB(0, 0, 0)) > w + 2 * h)
    return Fail("the transparency ramp's polyline is missing");
  // The shadow light's dot: half way to the disc's right edge.
  RECT disc = OnScreen(dialog.m_hWnd, dialog.m_lightRect);
  InflateRect(&disc, -6, -6);
  const POINT dot{(disc.left + disc.right) / 2 + (disc.right - disc.left) / 4, (disc.top + disc.bottom) / 2};
  if (disc.right <= disc.left || screen.At(dot) != RGB(255, 255, 255)) return Fail("the light dot is missing");
  // The cut square in the cut display.
  RECT display{};
  GetClientRect(cut.m_display.m_hWnd, &display);
  display = OnScreen(cut.m_display.m_hWnd, display);
  if (screen.Count(display, CCutDisplayWindow::kInsideColor) + screen.Count(display, CCutDisplayWindow::kPlaneColor) < 50)
    return Fail("the cut square is missing");

  dialog.DestroyWindow();
  host->DestroyWindow();
  app.reset();
  std::filesystem::remove_all(home);
  std::printf("volume: ramp polyline, light dot and cut square drawn\n");
  return 0;
}
