// The XY mode's bars docked in a frame on a real (virtual) desktop: Select,
// Display, Channels over a three-channel recording and Zoom. The program
// grabs the screen and checks that the bars stand at the right of the
// client area, that "xy" is drawn sunken and that every channel swatch shows
// its channel's colour. Exit code 0 when all hold.
//   yrel_bars_on_desktop
#include <cstdio>
#include <memory>
#include <vector>

#include "dataserver/foundation/DarvoApp.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelColorTable.h"
#include "dataserver/toolbars/bars/ChannelsDialogBar.h"
#include "dataserver/toolbars/bars/DialogBarSelectDialogBar.h"
#include "dataserver/toolbars/bars/DisplayDialogBar.h"
#include "dataserver/toolbars/bars/ZoomDialogBar.h"
#include "dataserver/toolbars/testing/BarHostFrame.h"
#include "dataserver/drawing/testing/ScreenPicture.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/qt/GuiApplication.h"

namespace {

// Lends the store to the bars through the frame's link. It does not own the store: main creates it
// and releases it at the end.
struct Recording : IImageDataLink {
  CImageDataStore* store = nullptr;
  // The word carries the address of the caller's pointer, which is written even when there is no
  // store; the result 0 then tells the caller so.
  LinkResult GetMainImageStore(LinkWord out) override {
    *reinterpret_cast<CImageDataStore**>(out) = store;
    return store ? 1 : 0;
  }
  LinkResult GetChannelColorTable(LinkWord out) override {
    return store ? store->GetChannelColorTable(reinterpret_cast<CChannelColorTable**>(out)) : 0;
  }
};

// Returns the exit code, so a failed check can report and leave main in one statement.
int Fail(const char* what) {
  std::fprintf(stderr, "bars: %s\n", what);
  return 1;
}

// The screen's picture, read by pixel.
POINT OnScreen(CWnd& window, int x, int y) {
  POINT p{x, y};
  // Converts the point in place, from the window's client coordinates to the screen's.
  window.ClientToScreen(&p);
  return p;
}

}  // namespace

int main() {
  yrel::platform::EnsureGuiApplication();
  if (yrel::platform::IsHeadless()) return Fail("needs a desktop");
  auto app = std::make_unique<CDarvoApp>();
  const COLORREF colours[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
  Recording recording;
  recording.store = new CImageDataStore;
  const int types[] = {1, 1, 1};
  if (!recording.store->Allocate(3, 1, 1, 8, 8, types, kStorageMemory, 0)) return Fail("no recording");
  CChannelColorTable* table = nullptr;
  recording.store->GetChannelColorTable(&table);
  // Index i ties a channel to colours[i], and the swatch check at the end relies on the same
  // pairing.
  for (int i = 0; i < 3; ++i) table->SetChannelColor(i, static_cast<int>(colours[i]));
  table->DropUse();

  BarHostFrame* host = BarHostFrame::Open(RECT{20, 20, 760, 740});
  if (!host) return Fail("no frame");
  host->m_imageData.m_linkA = &recording;
  CDialogBarSelectDialogBar select;
  CDisplayDialogBar display;
  CChannelsDialogBar channels;
  CZoomDialogBar zoom;
  std::vector<CDialogBarWithPipes*> bars{&select, &display, &channels, &zoom};
  for (CDialogBarWithPipes* bar : bars)
    if (!host->AddBar(bar, bar == &channels, bar == &channels)) return Fail("a bar cannot define its buttons");
  for (CDialogBarWithPipes* bar : bars)
    if (!host->ShowBar(bar, TRUE)) return Fail("a bar cannot be shown");
  channels.SetChannelCount(3);
  // Only "xy" is pressed; "xt" stays up and serves as the contrast in the pixel checks.
  display.m_toolbar.PressButton(kCmdModeXy, TRUE);
  // Runs once the bars are shown and the channel count is set, so the layout takes both into
  // account.
  host->RecalcLayout();
  // Handling one message can post others, so both queues are emptied repeatedly. PeekMessageA
  // returns at once on an empty queue, and the fixed number of rounds keeps the wait bounded.
  for (int round = 0; round < 50; ++round) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    yrel::platform::ProcessGuiEvents();
  }
  // Has to follow the message loop, because the windows paint while their messages are dispatched.
  ScreenPicture screen;
  if (!screen.ok()) return Fail("no screen picture");

  RECT client{};
  host->GetClientRect(&client);
  // GetWindowRect answers in screen coordinates and GetClientRect in client ones, so the client
  // edges are converted before comparing.
  const POINT clientRight = OnScreen(*host, client.right, 0), clientLeft = OnScreen(*host, 0, 0);
  for (CDialogBarWithPipes* bar : bars) {
    RECT r{};
    bar->GetWindowRect(&r);
    // A bar must lie outside the left third: with a client area from 20 to 740, its left edge may
    // not be below 20 + 720 / 3 = 260.
    if (r.right > clientRight.x || r.left < clientLeft.x + (clientRight.x - clientLeft.x) / 3)
      return Fail("a bar does not stand at the right of the client area");
  }
  RECT xy{};
  display.m_toolbar.GetButtonRectById(kCmdModeXy, &xy);
  // A sunken edge is black at the top left and highlighted at the bottom right. RECT excludes its
  // right and bottom, hence the - 1: a button from 0 to 20 ends at pixel 19.
  if (screen.At(OnScreen(display.m_toolbar, xy.left, xy.top)) != RGB(0, 0, 0) ||
      screen.At(OnScreen(display.m_toolbar, xy.right - 1, xy.bottom - 1)) != GetSysColor(COLOR_BTNHIGHLIGHT))
    return Fail("\"xy\" is not drawn sunken");
  RECT xt{};
  display.m_toolbar.GetButtonRectById(kCmdModeXt, &xt);
  if (screen.At(OnScreen(display.m_toolbar, xt.left, xt.top)) != GetSysColor(COLOR_BTNHIGHLIGHT))
    return Fail("\"xt\" is not drawn raised");
  for (int i = 0; i < 3; ++i) {
    const RECT item = channels.m_selector.GetItemRect(i);
    // Samples halfway across the item and 8 pixels below its top; an item from 10 to 40 is read at
    // x = 25.
    const POINT swatch = OnScreen(channels.m_selector, (item.left + item.right) / 2, item.top + 8);
    if (screen.At(swatch) != colours[i]) return Fail("a channel swatch does not show its colour");
  }
  host->DestroyWindow();
  // Gives back main's own hold on the store, after the frame whose link leads to it is gone.
  recording.store->Release();
  std::printf("bars: docked right, xy sunken, three channel swatches in their colours\n");
  return 0;
}
