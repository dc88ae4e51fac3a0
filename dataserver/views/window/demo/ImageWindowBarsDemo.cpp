// A three-channel z stack opened in its image window in XY mode, the
// window's bars docked by the window itself: the program grabs the screen
// and checks that the bars stand right of the image, share one length, that
// "xy" is drawn sunken, that the Select and Display bars show their buttons'
// pictures, that each channel swatch shows its channel's colour and that the
// image shows the first channel's red. The bars at the right draw the edge
// they ask for, an etched line (shadow, then highlight) on the side that
// faces the image; after a click on "Split xy" so does the scan information
// bar at the image's left, on its right side.
// Exit code 0 when all hold.
//
//   darvo_image_window_bars_demo [--screenshot <file.png>]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "dataserver/display/engine/DisplayEngine.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/foundation/DarvoApp.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/toolbars/bars/ChannelsDialogBar.h"
#include "dataserver/toolbars/bars/DialogBarSelectDialogBar.h"
#include "dataserver/toolbars/bars/DisplayDialogBar.h"
#include "dataserver/toolbars/testing/ButtonPictureResources.h"
#include "dataserver/toolbars/window/ImageWindowBars.h"
#include "dataserver/views/base/RecordingView.h"
#include "dataserver/views/status/RecordingViewStatusDialogBar.h"
#include "dataserver/views/window/RegisterImageWindowViews.h"
#include "dataserver/views/window/demo/DemoSupport.h"
#include "dataserver/views/window/WindowModeView.h"
#include "platform/afx/FrameWnd.h"
#include "dataserver/drawing/testing/ScreenPicture.h"
#include "platform/win/DesktopInput.h"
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
  LinkResult Op11() override { return 0xFFFFFF; }  // the image background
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

// Whether every shown button of the toolbar has its picture on the screen:
// the picture's own pixels where the face lays it out, one pixel lower
// right when the button is down, embossed in the shadow colour when disabled.
bool ShowsPictures(const ScreenPicture& screen, CKqvToolbarControl& toolbar) {
  int checked = 0;
  for (int i = 0; i < toolbar.GetButtonCount(); ++i) {
    CToolbarButton* button = toolbar.GetButton(i);
    if (button->IsSeparator() || button->IsHidden()) continue;
    const SIZE size = button->GetImageSize();
    if (!button->GetImage() || size.cx <= 0) return false;
    const RECT r = button->m_rect;
    const int gap = std::max<int>((r.bottom - r.top - size.cy - button->MeasureText().cy - 7) / 3, 0);
    const int shift = button->IsDown() || button->IsPushed() ? 1 : 0;
    const int left = r.left + (r.right - r.left - size.cx) / 2 + shift, top = r.top + gap + 3 + shift;
    const bool plain = button->IsEnabled() || button->IsPushed();
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, button->GetImage());
    int wrong = 0;
    for (int y = 0; y < size.cy; ++y)
      for (int x = 0; x < size.cx; ++x) {
        const COLORREF own = ::GetPixel(dc, x, y);
        if (own == kPictureKeyColor) continue;
        wrong += screen.At(OnScreen(toolbar.m_hWnd, left + x, top + y)) != (plain ? own : GetSysColor(COLOR_BTNSHADOW));
      }
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    if (wrong) return false;
    ++checked;
  }
  return checked > 0;
}

// Whether a bar's column (x from the bar's left, negative: from its right)
// shows the colour over the bar's whole height.
bool ColumnShows(const ScreenPicture& screen, HWND bar, int x, COLORREF colour) {
  RECT client{};
  ::GetClientRect(bar, &client);
  const int column = x >= 0 ? x : client.right + x;
  for (int y = 0; y < client.bottom; ++y)
    if (screen.At(OnScreen(bar, column, y)) != colour) return false;
  return client.bottom > 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string screenshot = demo::ScreenshotPath(argc, argv);
  yrel::platform::EnsureGuiApplication();
  if (yrel::platform::IsHeadless() || !yrel::platform::win::DesktopInputAvailable())
    return Fail("needs a desktop with synthetic input");
  CDarvoApp app("Image window bars demo");
  InstallDisplayEngine();
  RegisterImageWindowViews();
  if (!AddButtonPictureResources()) return Fail("no button pictures");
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
  CDialogBarSelectDialogBar& select = *bars->Select();
  if (!ShowsPictures(screen, select.m_tools) || !ShowsPictures(screen, select.m_files))
    return Fail("the Select bar does not show its pictures");
  if (!ShowsPictures(screen, display.m_toolbar)) return Fail("the Display bar does not show its pictures");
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
  // The bars at the right draw their left edge.
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
  for (int bar : {kBarSelect, kBarDisplay, kBarChannels})
    if (!ColumnShows(screen, bars->GetBar(bar)->m_hWnd, 0, shadow) ||
        !ColumnShows(screen, bars->GetBar(bar)->m_hWnd, 1, highlight))
      return Fail("a bar at the right draws no etched left edge");

  // The user puts the window where there is room to its left and switches
  // to the split display, which shows the scan information at the image's
  // left: that bar draws its right edge.
  if (!yrel::platform::win::DesktopMoveWindow(frame->m_hWnd, POINT{300, 60}))
    return Fail("the window did not follow the user's move");
  demo::Pump(20);
  RECT info{};
  display.m_toolbar.GetButtonRectById(kCmdModeSplitXy, &info);
  if (!yrel::platform::win::DesktopClick(
          OnScreen(display.m_toolbar.m_hWnd, (info.left + info.right) / 2, (info.top + info.bottom) / 2)))
    return Fail("the split button took no click");
  // The click reaches the window through the display server.
  for (int wait = 0; wait < 200 && !bars->IsBarShown(kBarStatus); ++wait) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (app.PreTranslateMessage(&msg)) continue;
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    yrel::platform::ProcessGuiEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  demo::Pump(30);
  if (!bars->IsBarShown(kBarStatus)) return Fail("the split display shows no scan information bar");
  HWND scanInfo = bars->GetBar(kBarStatus)->m_hWnd;
  RECT infoRect{};
  ::GetWindowRect(scanInfo, &infoRect);
  auto* splitHandle = dynamic_cast<CWindowModeView*>(manager.GetCurrentView());
  CRecordingView* split = splitHandle ? splitHandle->GetView() : nullptr;
  if (!split || manager.GetMode() != kViewModeSplitXY) return Fail("the click did not switch to the split display");
  ::GetWindowRect(split->m_hWnd, &pane);
  if (infoRect.right > pane.left) return Fail("the scan information bar does not stand left of the image");
  ScreenPicture withInfo;
  if (!withInfo.ok()) return Fail("no screen picture");
  if (!ColumnShows(withInfo, scanInfo, -2, shadow) || !ColumnShows(withInfo, scanInfo, -1, highlight))
    return Fail("the scan information bar draws no etched right edge");
  if (ColumnShows(withInfo, scanInfo, 0, shadow) || ColumnShows(withInfo, scanInfo, 1, highlight))
    return Fail("the scan information bar draws an edge it does not ask for");
  if (!screenshot.empty() && !yrel::platform::win::SaveScreenshot(screenshot.c_str())) return Fail("no screenshot");
  frame->DestroyWindow();
  demo::Pump(30);
  std::printf(
      "darvo_image_window_bars_demo: %d bars docked right at one length, xy sunken, Select and Display pictures, "
      "channel swatches and image in their colours, the bars' edges drawn\n",
      shown);
  return 0;
}
