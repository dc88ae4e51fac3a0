// A three-channel z stack opened in its image window in XY mode, the
// window's bars docked by the window itself: the program grabs the screen
// and checks that the bars stand right of the image, share one length, that
// "xy" is drawn sunken, that each channel swatch shows its channel's colour
// and that the image shows the first channel's red.
// Exit code 0 when all hold.
//
//   darvo_image_window_bars_demo [--screenshot <file.png>]
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dataserver/display/engine/DisplayEngine.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/foundation/DarvoApp.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/toolbars/bars/ChannelsDialogBar.h"
#include "dataserver/toolbars/bars/DisplayDialogBar.h"
#include "dataserver/toolbars/window/ImageWindowBars.h"
#include "dataserver/views/base/RecordingView.h"
#include "dataserver/views/window/RegisterImageWindowViews.h"
#include "dataserver/views/window/demo/DemoSupport.h"
#include "dataserver/views/window/WindowModeView.h"
#include "platform/afx/FrameWnd.h"
#include "dataserver/drawing/testing/ScreenPicture.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/gdi/WinGdi.h"
#include "platform/win/qt/GuiApplication.h"

namespace {

constexpr int kChannels = 3, kPlanes = 4, kLines = 64, kSamples = 64;

// The user options: every switchable bar shown.
struct ShowAllBars : IOptionsLink {
  LinkResult Op6() override { return 1; }
  LinkResult Op7() override { return 1; }
  LinkResult Op8() override { return 1; }
  LinkResult Op9() override { return 1; }
  LinkResult Op13() override { return 1; }
};

int Fail(const char* what) {
  std::fprintf(stderr, "darvo_image_window_bars_demo: %s\n", what);
  return 1;
}

POINT OnScreen(HWND window, int x, int y) {
  POINT p{x, y};
  ::ClientToScreen(window, &p);
  return p;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string screenshot = demo::ScreenshotPath(argc, argv);
  yrel::platform::EnsureGuiApplication();
  if (yrel::platform::IsHeadless()) return Fail("needs a desktop");
  CDarvoApp app("Image window bars demo");
  InstallDisplayEngine();
  RegisterImageWindowViews();
  ShowAllBars options;
  CRecordingDocument document;
  document.SetAutoDelete(FALSE);
  document.m_xOptionsLink.m_linkA = &options;
  CImageDataStore* store = nullptr;
  if (document.GetMainStore(&store) != 1) return Fail("no image store");
  const int types[kChannels] = {kImageType8Bit, kImageType8Bit, kImageType8Bit};
  if (!store->Allocate(kChannels, 1, kPlanes, kLines, kSamples, types, 0, nullptr)) return Fail("no image memory");
  const std::vector<BYTE> bright(kSamples, 255), dark(kSamples, 0);
  for (int z = 0; z < kPlanes; ++z)
    for (int y = 0; y < kLines; ++y) {
      store->WriteLine(0, 0, z, y, kSamples, kImageType8Bit, bright.data());
      for (int c = 1; c < kChannels; ++c) store->WriteLine(c, 0, z, y, kSamples, kImageType8Bit, dark.data());
    }

  CRecordingViewManager& manager = document.ViewManager();
  if (!manager.CreateImageWindow(kViewModeXY, TRUE, TRUE)) return Fail("no image window");
  CFrameWnd* frame = manager.GetFrameWindow();
  CImageWindowBars* bars = manager.GetWindowPart() ? manager.GetWindowPart()->GetBars() : nullptr;
  auto* handle = dynamic_cast<CWindowModeView*>(manager.GetCurrentView());
  CRecordingView* view = handle ? handle->GetView() : nullptr;
  if (!frame || !bars || !view) return Fail("the window has no bars or view");
  demo::Pump(30);
  view->Invalidate();
  view->UpdateWindow();
  demo::Pump(30);
  ScreenPicture screen;
  if (!screen.ok()) return Fail("no screen picture");

  RECT pane{};
  ::GetWindowRect(view->m_hWnd, &pane);
  int shown = 0;
  for (int bar = kBarSelect; bar < kBarCount; ++bar) {
    if (!bars->IsBarShown(bar)) continue;
    ++shown;
    RECT r{};
    ::GetWindowRect(bars->GetBar(bar)->m_hWnd, &r);
    if (r.left < pane.right) return Fail("a bar does not stand right of the image");
    if (bars->GetBar(bar)->GetDockLengthHint() != bars->GetCommonLength()) return Fail("the bars differ in length");
  }
  if (shown < 5) return Fail("fewer bars than XY mode shows");
  CDisplayDialogBar& display = *bars->Display();
  RECT xy{};
  display.m_toolbar.GetButtonRectById(kCmdModeXy, &xy);
  if (screen.At(OnScreen(display.m_toolbar.m_hWnd, xy.left, xy.top)) != RGB(0, 0, 0) ||
      screen.At(OnScreen(display.m_toolbar.m_hWnd, xy.right - 1, xy.bottom - 1)) != GetSysColor(COLOR_BTNHIGHLIGHT))
    return Fail("\"xy\" is not drawn sunken");
  RECT image{};
  if (!view->CalcImageRect(&image)) return Fail("no image rectangle");
  const COLORREF middle =
      screen.At(OnScreen(view->m_hWnd, (image.left + image.right) / 2, (image.top + image.bottom) / 2));
  if (GetRValue(middle) < 200 || GetGValue(middle) > 60 || GetBValue(middle) > 60)
    return Fail("the image does not show the first channel's red");
  // The channel swatches in the recording's default colours: red, green, blue.
  CChannelsDialogBar& channels = *bars->Channels();
  if (channels.m_selector.GetChannelCount() != kChannels) return Fail("the channels bar does not count three channels");
  for (int i = 0; i < kChannels; ++i) {
    const RECT item = channels.m_selector.GetItemRect(i);
    const COLORREF swatch = screen.At(OnScreen(channels.m_selector.m_hWnd, (item.left + item.right) / 2, item.top + 8));
    const int v[3] = {GetRValue(swatch), GetGValue(swatch), GetBValue(swatch)};
    if (v[i] < 200 || v[(i + 1) % 3] > 60 || v[(i + 2) % 3] > 60) return Fail("a channel swatch does not show its colour");
  }
  if (!screenshot.empty() && !yrel::platform::win::SaveScreenshot(screenshot.c_str())) return Fail("no screenshot");
  frame->DestroyWindow();
  demo::Pump(30);
  std::printf("darvo_image_window_bars_demo: %d bars docked right at one length, xy sunken, channel swatches and image in their colours\n", shown);
  return 0;
}
