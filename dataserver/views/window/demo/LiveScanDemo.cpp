// A scan written line by line into a recording's image window at a real
// line rate, as the scan controller writes one, followed by the window's own
// tick; at its end the picture is read back (from the screen on a desktop,
// from the window headless) and checked: the image area shows the specimen's
// gradient and the status bar shows the recording as ready.
//
//   darvo_live_scan_demo [--screenshot <file.png>]
#include <cstdio>
#include <cstring>
#include <string>

#include "dataserver/display/engine/DisplayEngine.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/document/testing/ScriptedScanJob.h"
#include "dataserver/foundation/DarvoApp.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/views/modes/RecordingViewXY.h"
#include "dataserver/views/status/RecordingViewStatusBar.h"
#include "dataserver/views/window/RegisterImageWindowViews.h"
#include "dataserver/views/window/WindowModeView.h"
#include "dataserver/views/window/demo/DemoSupport.h"
#include "platform/afx/FrameWnd.h"
#include "platform/base/Clock.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/gdi/WinGdi.h"
#include "platform/win/qt/GuiApplication.h"

namespace {

constexpr int kLines = 128, kSamples = 256;
constexpr double kLinesPerSecond = 256;

int Fail(const char* what) {
  std::fprintf(stderr, "darvo_live_scan_demo: %s\n", what);
  return 1;
}

// A horizontal ramp of 12-bit values: dark at the left, bright at the right.
WORD Specimen(int, int, int, int, int x) { return static_cast<WORD>(16 * x); }

// The brightest component: a channel shows in its own colour.
int Brightness(COLORREF c) {
  const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
  return r > g ? (r > b ? r : b) : (g > b ? g : b);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string screenshot = demo::ScreenshotPath(argc, argv);
  CDarvoApp app("Live scan demo");
  InstallDisplayEngine();
  RegisterImageWindowViews();
  CRecordingDocument document;
  document.SetAutoDelete(FALSE);
  CImageDataStore* store = nullptr;
  if (document.GetMainStore(&store) != 1) return Fail("no image store");
  const int types[1] = {kImageType12Bit};
  if (!store->Allocate(1, 1, 1, kLines, kSamples, types, 0, nullptr)) return Fail("no image memory");
  if (!document.ViewManager().CreateImageWindow(kViewModeXY, TRUE, TRUE)) return Fail("no image window");
  CFrameWnd* frame = document.ViewManager().GetFrameWindow();
  auto* handle = dynamic_cast<CWindowModeView*>(document.ViewManager().GetCurrentView());
  auto* view = handle ? dynamic_cast<CRecordingViewXY*>(handle->GetView()) : nullptr;
  if (!frame || !view) return Fail("no XY view");
  ::ShowWindow(frame->m_hWnd, SW_SHOW);
  ::MoveWindow(frame->m_hWnd, 0, 0, 640, 480, TRUE);
  view->SetFitToWindow(FALSE);
  view->SetZoomIndex(0);
  demo::Pump();

  ScriptedScanJob* job = ScriptedScanJob::Create(store, 1, FALSE, Specimen);
  if (!job || document.AddScanJob(job) != 1) return Fail("the scan did not start");
  const int perTick = ScriptedScanJob::LinesPerTick(kLinesPerSecond, 100);
  const bool headless = yrel::platform::IsHeadless();
  RECT image{};
  if (!view->CalcImageRect(&image)) return Fail("no image rectangle");
  // The right end of a line of the image area, read from the screen or the window.
  auto rightEnd = [&](int line) {
    HBITMAP shot = headless ? yrel::platform::win::CaptureWindow(view->m_hWnd) : yrel::platform::win::GrabScreen();
    if (!shot) return -1;
    POINT at{image.right - 8, image.top + line};
    if (!headless) ::ClientToScreen(view->m_hWnd, &at);
    const int value = Brightness(demo::PixelOf(shot, at));
    DeleteObject(shot);
    return value;
  };
  int ticks = 0;
  while (job->Advance(perTick)) {
    // The frame's own 100 ms timer redraws what the scan wrote.
    for (int i = 0; i < (ticks == 0 ? 40 : 15); ++i) {
      demo::Pump();
      Sleep(10);
    }
    if (++ticks == 1) {
      const int scanned = rightEnd(2), pending = rightEnd(kLines - 2);
      std::printf("after the first tick: line 2 ends at %d, line %d at %d\n", scanned, kLines - 2, pending);
      if (!(scanned > pending + 150)) return Fail("the window did not follow the scan line by line");
    }
  }
  for (int i = 0; i < 30; ++i) {
    demo::Pump();
    Sleep(10);
  }
  if (!job->IsFinished()) return Fail("the scan did not finish");
  job->Release();
  view->Invalidate(FALSE);
  view->UpdateWindow();
  demo::Pump();

  HBITMAP picture = headless ? yrel::platform::win::CaptureWindow(view->m_hWnd) : yrel::platform::win::GrabScreen();
  if (!picture) return Fail("no picture of the window");
  const int y = (image.top + image.bottom) / 2;
  POINT left{image.left + 8, y}, right{image.right - 8, y};
  if (!headless) {
    ::ClientToScreen(view->m_hWnd, &left);
    ::ClientToScreen(view->m_hWnd, &right);
  }
  const COLORREF dark = demo::PixelOf(picture, left), bright = demo::PixelOf(picture, right);
  DeleteObject(picture);
  std::printf("%d ticks; image area left %06lx, right %06lx\n", ticks, static_cast<unsigned long>(dark),
              static_cast<unsigned long>(bright));
  if (!(Brightness(bright) > Brightness(dark) + 150)) return Fail("the image area does not show the scanned ramp");

  HWND barWindow = ::GetDlgItem(frame->m_hWnd, kStatusBarId);
  auto* bar = dynamic_cast<CRecordingViewStatusBar*>(CWnd::FromHandlePermanent(barWindow));
  if (!bar) return Fail("no status bar");
  const std::string status = static_cast<const char*>(bar->GetText());
  std::printf("status bar: %s\n", status.c_str());
  if (status.find("Ready") == std::string::npos) return Fail("the status bar does not show the recording ready");
  if (!screenshot.empty() && !headless) {
    if (!yrel::platform::win::SaveScreenshot(screenshot.c_str())) return Fail("no screenshot");
    std::printf("screenshot: %s\n", screenshot.c_str());
  }
  frame->DestroyWindow();
  std::printf("darvo_live_scan_demo: the scanned ramp shows in the image window (%s)\n",
              headless ? "headless" : "screen");
  return 0;
}
