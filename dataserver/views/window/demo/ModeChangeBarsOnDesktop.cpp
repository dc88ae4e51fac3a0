// A three-channel z stack in its image window, driven as a user drives it on
// a desktop: the window is moved to a place of the user's, then the display
// mode is changed by clicks on the Display bar (gallery, split, 2.5D and
// back to XY). Each change lays the window out anew (it widens or narrows
// to the left); after each the view's top-right corner is where it was, the
// bars stand where the program put them on the screen, and clicks at their
// new places run their commands: a tool of the Overlay bar, "Mono" of the
// Channels bar, the surface kinds of the 2.5D bar. Then, moved to the
// screen's right edge, the window fitted onto the screen for the gallery
// returns to its place in XY.
// Exit code 0 when all hold.
//
//   darvo_mode_change_bars [--screenshot <file.png>]
#include <cstdio>
#include <string>
#include <vector>

#include "dataserver/display/engine/DisplayEngine.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/drawing/testing/ScreenPicture.h"
#include "dataserver/foundation/DarvoApp.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/toolbars/bars/ChannelsDialogBar.h"
#include "dataserver/toolbars/bars/DisplayDialogBar.h"
#include "dataserver/toolbars/bars/OverlayDialogBar.h"
#include "dataserver/toolbars/volume/Pseudo3dDialogBar.h"
#include "dataserver/toolbars/window/ImageWindowBars.h"
#include "dataserver/views/base/RecordingView.h"
#include "dataserver/views/modes/Pseudo3dView.h"
#include "dataserver/views/window/RegisterImageWindowViews.h"
#include "dataserver/views/window/WindowModeView.h"
#include "dataserver/views/window/demo/DemoSupport.h"
#include "platform/afx/FrameWnd.h"
#include "platform/win/DesktopInput.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/qt/GuiApplication.h"

namespace {

constexpr int kChannels = 3, kPlanes = 4, kLines = 64, kSamples = 64;
using namespace yrel::platform::win;

// The user options: every switchable bar shown.
struct ShowAllBars : IOptionsLink {
  LinkResult Op6() override { return 1; }
  LinkResult Op7() override { return 1; }
  LinkResult Op8() override { return 1; }
  LinkResult Op9() override { return 1; }
  LinkResult Op13() override { return 1; }
  LinkResult Op11() override { return 0xFFFFFF; }  // the image background
};

int Fail(const char* what, const char* mode = "") {
  std::fprintf(stderr, "darvo_mode_change_bars: %s%s%s\n", mode, *mode ? ": " : "", what);
  return 1;
}

// The program's loop: the application's translation, then dispatch.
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

POINT Centre(HWND window, const RECT& r) {
  POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  ::ClientToScreen(window, &p);
  return p;
}

// A click on a toolbar button at its place on the screen.
bool ClickButton(CKqvToolbarControl& toolbar, int command) {
  RECT r{};
  if (!toolbar.m_hWnd || !::IsWindowVisible(toolbar.m_hWnd) || !toolbar.GetButtonRectById(command, &r)) return false;
  const bool clicked = DesktopClick(Centre(toolbar.m_hWnd, r));
  Pump(20);
  return clicked;
}

// The view's client top-right corner on the screen.
POINT TopRight(CRecordingView* view) {
  RECT r{};
  ::GetClientRect(view->m_hWnd, &r);
  POINT p{r.right, 0};
  ::ClientToScreen(view->m_hWnd, &p);
  return p;
}

CRecordingView* ShownView(CRecordingViewManager& manager) {
  auto* handle = dynamic_cast<CWindowModeView*>(manager.GetCurrentView());
  return handle ? handle->GetView() : nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string screenshot = demo::ScreenshotPath(argc, argv);
  yrel::platform::EnsureGuiApplication();
  if (yrel::platform::IsHeadless() || !DesktopInputAvailable()) return Fail("needs a desktop with synthetic input");
  CDarvoApp app("Image window bars after a mode change");
  g_app = &app;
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
  std::vector<BYTE> line(kSamples);
  for (int c = 0; c < kChannels; ++c)
    for (int z = 0; z < kPlanes; ++z)
      for (int y = 0; y < kLines; ++y) {
        for (int x = 0; x < kSamples; ++x) line[x] = static_cast<BYTE>((x + y + 40 * c + 20 * z) & 0xff);
        store->WriteLine(c, 0, z, y, kSamples, kImageType8Bit, line.data());
      }

  CRecordingViewManager& manager = document.ViewManager();
  if (!manager.CreateImageWindow(kViewModeXY, TRUE, TRUE)) return Fail("no image window");
  CFrameWnd* frame = manager.GetFrameWindow();
  CImageWindowBars* bars = manager.GetWindowPart() ? manager.GetWindowPart()->GetBars() : nullptr;
  if (!frame || !bars || !ShownView(manager)) return Fail("the window has no bars or view");
  Pump(30);
  // The user puts the window where there is room to its left.
  if (!DesktopMoveWindow(frame->m_hWnd, POINT{520, 150})) return Fail("the window did not follow the user's move");
  Pump(20);

  struct Step {
    const char* name;
    int command, mode;
  };
  const Step steps[] = {{"gallery", kCmdModeGallery, kViewModeGallery},
                        {"split", kCmdModeSplitXy, kViewModeSplitXY},
                        {"2.5D", kCmdModePseudo3d, kViewModePseudo3d},
                        {"xy", kCmdModeXy, kViewModeXY}};
  int widthChanges = 0;
  for (const Step& step : steps) {
    const POINT corner = TopRight(ShownView(manager));
    const RECT window = demo::ScreenRect(frame->m_hWnd);
    if (!ClickButton(bars->Display()->m_toolbar, step.command)) return Fail("the mode button took no click", step.name);
    if (manager.GetMode() != step.mode) return Fail("the click did not change the display mode", step.name);
    CRecordingView* view = ShownView(manager);
    if (!view) return Fail("no view shown", step.name);
    const POINT now = TopRight(view);
    if (now.x != corner.x || now.y != corner.y) {
      std::fprintf(stderr, "top-right (%ld, %ld) before, (%ld, %ld) after\n", static_cast<long>(corner.x),
                   static_cast<long>(corner.y), static_cast<long>(now.x), static_cast<long>(now.y));
      return Fail("the window did not keep its place", step.name);
    }
    const RECT placed = demo::ScreenRect(frame->m_hWnd);
    widthChanges += (placed.right - placed.left) != (window.right - window.left);

    if (step.mode == kViewModePseudo3d) {
      auto* bar = dynamic_cast<CPseudo3dDialogBar*>(bars->GetBar(kBarPseudo3d));
      auto* surface = dynamic_cast<CPseudo3dView*>(view);
      if (!bar || !surface || !bars->IsBarShown(kBarPseudo3d)) return Fail("no 2.5D bar", step.name);
      for (int command : {kCmdPseudo3dGrid, kCmdPseudo3dFilled, kCmdPseudo3dProfile}) {
        if (!ClickButton(bar->m_mode, command)) return Fail("a surface button took no click", step.name);
        if (surface->GetDiagramMode() != static_cast<UINT>(command))
          return Fail("a surface button did not set the view's drawing", step.name);
      }
    } else {
      // The Channels bar: "Mono" switches the monochrome display, and back.
      CChannelsDialogBar* channels = bars->Channels();
      if (!channels || !bars->IsBarShown(kBarChannels)) return Fail("no Channels bar", step.name);
      CChannelColorSelectCtrl& selector = channels->m_selector;
      const BOOL mono = selector.IsMonochrome();
      for (int click = 0; click < 2; ++click) {
        if (!DesktopClick(Centre(selector.m_hWnd, selector.GetItemRect(selector.GetChannelCount()))))
          return Fail("\"Mono\" took no click", step.name);
        Pump(20);
        if ((selector.IsMonochrome() != FALSE) != (click ? mono != FALSE : mono == FALSE)) return Fail("\"Mono\" did not switch", step.name);
      }
      COverlayDialogBar* overlay = bars->Overlay();
      if (!overlay || !bars->IsBarShown(kBarOverlay)) return Fail("no Overlay bar", step.name);
      for (int command : {kCmdOverlayLine, kCmdOverlayRectangle}) {
        if (!ClickButton(overlay->m_tools, command)) return Fail("an overlay tool took no click", step.name);
        if (!overlay->m_tools.IsButtonDown(command)) return Fail("an overlay tool was not taken", step.name);
      }
    }
    if (!screenshot.empty() && step.mode == kViewModePseudo3d) SaveScreenshot(screenshot.c_str());
  }
  if (widthChanges == 0) return Fail("no mode change laid the window out anew: nothing was tried");

  // At the screen's right edge the wider gallery is fitted onto the screen
  // (it moves left); back in XY the window is where the user left it.
  const RECT screen = demo::ScreenRect(::GetDesktopWindow());
  RECT left = demo::ScreenRect(frame->m_hWnd);
  if (!DesktopMoveWindow(frame->m_hWnd, POINT{screen.right - (left.right - left.left), 300}))
    return Fail("the window did not follow the user's move to the screen's edge");
  Pump(20);
  left = demo::ScreenRect(frame->m_hWnd);
  if (!ClickButton(bars->Display()->m_toolbar, kCmdModeGallery)) return Fail("the mode button took no click", "edge");
  const RECT fitted = demo::ScreenRect(frame->m_hWnd);
  if (fitted.right > screen.right || fitted.left >= left.left)
    return Fail("the wider window was not fitted onto the screen", "edge");
  if (!ClickButton(bars->Display()->m_toolbar, kCmdModeXy)) return Fail("the mode button took no click", "edge");
  const RECT back = demo::ScreenRect(frame->m_hWnd);
  if (!::EqualRect(&back, &left)) {
    std::fprintf(stderr, "left at %ld,%ld-%ld,%ld, back at %ld,%ld-%ld,%ld\n", static_cast<long>(left.left),
                 static_cast<long>(left.top), static_cast<long>(left.right), static_cast<long>(left.bottom),
                 static_cast<long>(back.left), static_cast<long>(back.top), static_cast<long>(back.right),
                 static_cast<long>(back.bottom));
    return Fail("back in XY the window is not where the user left it", "edge");
  }
  frame->DestroyWindow();
  Pump(30);
  std::printf("darvo_mode_change_bars: the bars took clicks after %d width changes and the window kept its place\n",
              widthChanges);
  return 0;
}
