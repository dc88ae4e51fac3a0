// The mean-of-regions bar docked in a frame on a real (virtual) desktop over
// a two-channel recording with three regions. The program grabs the screen
// and checks that three region rows show (and no fourth) and that the
// threshold colour buttons show their colours; with --screenshot it saves
// the screen. Exit code 0 when all hold.
//   yrel_mean_of_roi_on_desktop [--screenshot <file.png>]
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "dataserver/foundation/DarvoApp.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelColorTable.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/toolbars/measure/MeanOfRoiDialogBar.h"
#include "dataserver/toolbars/testing/BarHostFrame.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/qt/GuiApplication.h"

namespace {

// Stands in for a recording at the bar's image data pipe and answers its colour table question
// straight from the store. Without a store the answer is 0, which the callers treat as no table.
struct Recording : IImageDataLink {
  CImageDataStore* store = nullptr;
  LinkResult GetChannelColorTable(LinkWord out) override {
    return store ? store->GetChannelColorTable(reinterpret_cast<CChannelColorTable**>(out)) : 0;
  }
};

int Fail(const char* what) {
  std::fprintf(stderr, "mean of ROIs: %s\n", what);
  return 1;
}

// Handling a message can post another or make a window need painting, so the thread's message
// queue and the GUI events are served in turn 50 times. The number of rounds is fixed: nothing
// here waits for a particular window to be ready.
void Run() {
  for (int round = 0; round < 50; ++round) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    yrel::platform::ProcessGuiEvents();
  }
}

// The screen's colour at a point of a window's client area.
COLORREF ScreenAt(HBITMAP screen, CWnd& window, int x, int y) {
  POINT p{x, y};
  // The picture covers the screen, so the client point has to become a screen point before it can
  // serve as a pixel position in the bitmap.
  window.ClientToScreen(&p);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, screen);
  const COLORREF colour = GetPixel(dc, p.x, p.y);
  // The bitmap is taken out of the DC again because the caller goes on using it for the next
  // button and deletes it itself.
  SelectObject(dc, old);
  DeleteDC(dc);
  return colour;
}

}  // namespace

int main(int argc, char** argv) {
  std::string screenshot;
  // The bound i + 1 < argc guarantees a value after the option; a trailing --screenshot without a
  // file name is ignored.
  for (int i = 1; i + 1 < argc; ++i)
    if (!std::strcmp(argv[i], "--screenshot")) screenshot = argv[++i];
  yrel::platform::EnsureGuiApplication();
  if (yrel::platform::IsHeadless()) return Fail("needs a desktop");
  auto app = std::make_unique<CDarvoApp>();
  Recording recording;
  recording.store = new CImageDataStore;
  const int types[] = {kImageType12Bit, kImageType8Bit};
  if (!recording.store->Allocate(2, 1, 1, 8, 8, types, kStorageMemory, 0)) return Fail("no recording");
  auto* overlay = new CVectorOverlay;
  for (int i = 0; i < 3; ++i) {
    // Each rectangle lies 20 to the right of the one before: i = 0 spans (10, 10) to (25, 30) and
    // i = 2 spans (50, 10) to (65, 30).
    const OverlayPoint knots[] = {{10.0 + 20 * i, 10}, {25.0 + 20 * i, 30}};
    overlay->AddElement(kOverlayRectangle, knots, 2);
  }

  BarHostFrame* host = BarHostFrame::Open(RECT{20, 20, 760, 900});
  if (!host) return Fail("no frame");
  host->m_imageData.m_linkA = &recording;
  CMeanOfRoiDialogBar bar;
  if (!host->AddBar(&bar, true, false) || !host->ShowBar(&bar, TRUE)) return Fail("the bar cannot be shown");
  bar.SetOverlay(overlay);
  if (!bar.SetChannelCount(2, recording.store)) return Fail("no channels");
  const COLORREF low = RGB(0, 160, 0), high = RGB(200, 0, 200);
  bar.SetThresholdLowColor(low);
  bar.SetThresholdHighColor(high);
  bar.OnOverlayChanged();
  host->RecalcLayout();
  // The screen can only be grabbed after the bar has been laid out and painted, and that happens
  // while messages are pumped here.
  Run();

  HBITMAP screen = yrel::platform::win::GrabScreen();
  if (!screen) return Fail("no screen picture");
  int rows = 0;
  // Every row the bar has is counted, not just the first three, so a visible fourth row makes the
  // check fail as well.
  for (int row = 0; row < CRoiTableDialogBar::kRows; ++row) rows += ::IsWindowVisible(bar.m_rowChecks[row].m_hWnd) ? 1 : 0;
  if (rows != 3) return Fail("not three region rows");
  const struct {
    CKqvToolbarControl* toolbar;
    int id;
    COLORREF colour;
  } buttons[] = {{&bar.m_lowColor, kCmdMeanRoiLowColor, low}, {&bar.m_highColor, kCmdMeanRoiHighColor, high}};
  for (const auto& b : buttons) {
    RECT r{};
    b.toolbar->GetButtonRectById(b.id, &r);
    // The middle of the button is sampled, away from its frame. The rectangle is in the toolbar's
    // client coordinates, which is why the toolbar and not the bar is passed.
    if (ScreenAt(screen, *b.toolbar, (r.left + r.right) / 2, (r.top + r.bottom) / 2) != b.colour)
      return Fail("a threshold colour button does not show its colour");
  }
  DeleteObject(screen);
  if (!screenshot.empty() && !yrel::platform::win::SaveScreenshot(screenshot.c_str())) return Fail("no screenshot");
  host->DestroyWindow();
  overlay->DropUse();
  recording.store->Release();
  std::printf("mean of ROIs: three region rows, threshold colour buttons in their colours\n");
  return 0;
}
