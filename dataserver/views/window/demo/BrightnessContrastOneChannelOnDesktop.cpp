// A one-channel image with its brightness and contrast window, driven by a
// user's clicks and keys through the display server: a number typed into the
// contrast field, a click on the brightness slider's track, an arrow key on
// it, then More, Gamma and Ramp. After each step the image's lookup table
// holds the new value, and at the end a screen grab of the curve area shows
// the finished table.
// Exit code 0 when all hold.
//
//   darvo_brightness_contrast_one_channel [--screenshot <file.png>]
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <vector>

#include "dataserver/display/engine/DisplayEngine.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/drawing/testing/ScreenPicture.h"
#include "dataserver/foundation/DarvoApp.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelLookupTables.h"
#include "dataserver/toolbars/window/BrightnessContrastDialog.h"
#include "dataserver/toolbars/window/ImageWindowBars.h"
#include "dataserver/views/base/RecordingView.h"
#include "dataserver/views/window/RegisterImageWindowViews.h"
#include "dataserver/views/window/WindowModeView.h"
#include "dataserver/views/window/demo/DemoSupport.h"
#include "platform/afx/FrameWnd.h"
#include "platform/win/DesktopInput.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/gdi/WinGdi.h"
#include "platform/win/qt/GuiApplication.h"

namespace {

constexpr int kLines = 64, kSamples = 64;
using Dialog = CBrightnessContrastDialog;
using namespace yrel::platform::win;

int Fail(const char* what) {
  std::fprintf(stderr, "darvo_brightness_contrast_one_channel: %s\n", what);
  return 1;
}

// The centre of a control of the dialog on the screen, or a point at a
// fraction of its width.
POINT At(HWND dialog, int id, double across = 0.5) {
  RECT r{};
  ::GetWindowRect(::GetDlgItem(dialog, id), &r);
  return POINT{r.left + static_cast<LONG>((r.right - r.left) * across), (r.top + r.bottom) / 2};
}

struct Values {
  double brightness, contrast;
  int mode;
};

Values Read(CImageDataStore* store) {
  CChannelLookupTables* tables = nullptr;
  Values v{-1, -1, -1};
  if (!store->GetLookupTables(&tables) || !tables) return v;
  v = {tables->GetBrightness(0), tables->GetContrast(0), tables->GetTableMode()};
  tables->DropUse();
  return v;
}

bool Near(double a, double b) { return std::fabs(a - b) < 1e-6; }

// The program's loop: each message goes by the application's translation
// (a modeless dialog's keys, Tab among them) before it is dispatched.
CWinApp* g_app = nullptr;
void Pump(int rounds) {
  for (int i = 0; i < rounds; ++i) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (g_app && g_app->PreTranslateMessage(&msg)) continue;
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    yrel::platform::ProcessGuiEvents();
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string screenshot = demo::ScreenshotPath(argc, argv);
  yrel::platform::EnsureGuiApplication();
  if (yrel::platform::IsHeadless() || !DesktopInputAvailable()) return Fail("needs a desktop with synthetic input");
  CDarvoApp app("Brightness and contrast of one channel");
  g_app = &app;
  InstallDisplayEngine();
  RegisterImageWindowViews();
  CRecordingDocument document;
  document.SetAutoDelete(FALSE);
  CImageDataStore* store = nullptr;
  if (document.GetMainStore(&store) != 1) return Fail("no image store");
  const int types[1] = {kImageType8Bit};
  if (!store->Allocate(1, 1, 1, kLines, kSamples, types, 0, nullptr)) return Fail("no image memory");
  std::vector<BYTE> ramp(kSamples);
  for (int x = 0; x < kSamples; ++x) ramp[x] = static_cast<BYTE>(4 * x);
  for (int y = 0; y < kLines; ++y) store->WriteLine(0, 0, 0, y, kSamples, kImageType8Bit, ramp.data());

  CRecordingViewManager& manager = document.ViewManager();
  if (!manager.CreateImageWindow(kViewModeXY, TRUE, TRUE)) return Fail("no image window");
  CFrameWnd* frame = manager.GetFrameWindow();
  CImageWindowBars* bars = manager.GetWindowPart() ? manager.GetWindowPart()->GetBars() : nullptr;
  auto* handle = dynamic_cast<CWindowModeView*>(manager.GetCurrentView());
  CRecordingView* view = handle ? handle->GetView() : nullptr;
  if (!frame || !bars || !view) return Fail("the window has no bars or view");
  Pump(30);
  if (!view->ShowToolWindow(kToolContrast, TRUE)) return Fail("no brightness and contrast window");
  auto* dialog = dynamic_cast<Dialog*>(bars->GetToolWindow(kToolContrast));
  if (!dialog || !dialog->m_hWnd) return Fail("the tool window is not the brightness and contrast window");
  const HWND hwnd = dialog->m_hWnd;
  Pump(30);
  const Values start = Read(store);
  if (!Near(start.brightness, 0.5) || !Near(start.contrast, 0.5)) return Fail("the table does not start at 50 %");

  // Contrast typed: click into the field, clear it, type, Tab away.
  if (!DesktopClick(At(hwnd, Dialog::kContrastEdit))) return Fail("the contrast field took no click");
  Pump(5);
  if (!DesktopKey(VK_END)) return Fail("no key");
  for (int i = 0; i < 8; ++i) DesktopKey(VK_BACK);
  if (!DesktopType("75")) return Fail("no typing");
  Pump(5);
  char typed[32] = {};
  ::GetWindowTextA(::GetDlgItem(hwnd, Dialog::kContrastEdit), typed, sizeof typed);
  if (std::string(typed) != "75") {
    std::fprintf(stderr, "field holds '%s'\n", typed);
    return Fail("the contrast field did not take the typing");
  }
  if (!DesktopKey(VK_TAB)) return Fail("no Tab");
  Pump(10);
  Values v = Read(store);
  if (!Near(v.contrast, 0.75)) {
    std::fprintf(stderr, "contrast %.3f\n", v.contrast);
    return Fail("the typed contrast did not reach the table");
  }
  // A click on the brightness track right of the thumb: one page up.
  if (!DesktopClick(At(hwnd, Dialog::kBrightnessSlider, 0.95))) return Fail("the slider took no click");
  Pump(10);
  v = Read(store);
  if (!Near(v.brightness, 0.6)) {
    std::fprintf(stderr, "brightness %.3f\n", v.brightness);
    return Fail("a click on the brightness track did not move it a page");
  }
  // The arrow key on the slider that has the focus now: one line down.
  if (!DesktopKey(VK_LEFT)) return Fail("no key");
  Pump(10);
  v = Read(store);
  if (!Near(v.brightness, 0.55)) {
    std::fprintf(stderr, "brightness %.3f\n", v.brightness);
    return Fail("the arrow key did not move the brightness a line");
  }
  // More shows the shapes; Gamma and Ramp choose them.
  if (!DesktopClick(At(hwnd, Dialog::kMoreButton))) return Fail("More took no click");
  Pump(10);
  if (!::IsWindowVisible(::GetDlgItem(hwnd, Dialog::kGammaButton))) return Fail("More did not show the shapes");
  if (!DesktopClick(At(hwnd, Dialog::kGammaButton))) return Fail("Gamma took no click");
  Pump(10);
  if (Read(store).mode != CChannelLookupTables::kGamma) return Fail("Gamma did not choose the gamma curve");
  if (!DesktopClick(At(hwnd, Dialog::kRampButton))) return Fail("Ramp took no click");
  Pump(10);
  if (Read(store).mode != CChannelLookupTables::kRamp) return Fail("Ramp did not choose the ramp");

  // The curve area shows the finished table.
  ::RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  Pump(30);
  CChannelLookupTables* tables = nullptr;
  if (!store->GetLookupTables(&tables) || !tables) return Fail("no lookup tables");
  BYTE finished[256];
  tables->GetTable8(0, finished, 0);
  tables->DropUse();
  ScreenPicture screen;
  if (!screen.ok()) return Fail("no screen picture");
  if (!screenshot.empty() && !yrel::platform::win::SaveScreenshot(screenshot.c_str())) return Fail("no screenshot");
  const RECT area = dialog->GetCurveRect();
  int inked = 0, checked = 0;
  for (int i = 20; i < 240; i += 7) {
    if (finished[i] == 0 || finished[i] == 255) continue;
    POINT p{area.left + i, area.bottom - finished[i] / 2 - 1};
    ::ClientToScreen(hwnd, &p);
    const COLORREF c = screen.At(p);
    ++checked;
    inked += !(GetRValue(c) < 40 && GetGValue(c) < 40 && GetBValue(c) < 40);
  }
  if (checked < 5 || inked < checked - 1) return Fail("the curve area does not show the finished table");
  // The image: each sample through the finished table.
  RECT image{};
  if (!view->CalcImageRect(&image)) return Fail("no image rectangle");
  int matched = 0, samples = 0;
  for (int x = 2; x < kSamples - 2; x += 5) {
    POINT p{image.left + (2 * x + 1) * (image.right - image.left) / (2 * kSamples), (image.top + image.bottom) / 2};
    ::ClientToScreen(view->m_hWnd, &p);
    const COLORREF c = screen.At(p);
    ++samples;
    matched += std::abs(GetRValue(c) - finished[4 * x]) <= 2;
  }
  if (matched < samples - 1) return Fail("the image does not show the channel through the changed table");
  frame->DestroyWindow();
  Pump(30);
  std::printf("darvo_brightness_contrast_one_channel: typed, clicked and keyed values reached the table; curve drawn (%d of %d)\n",
              inked, checked);
  return 0;
}
