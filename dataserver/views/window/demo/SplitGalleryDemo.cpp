// A three-channel recording in the split and in the gallery display mode,
// read back from the screen (on a desktop) or from the window's picture
// (headless) and checked: each channel's cell shows in the channel's colour.
//
//   darvo_split_gallery_demo [--screenshot <file.png>]
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dataserver/display/engine/DisplayEngine.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/foundation/DarvoApp.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/views/modes/RecordingViewGallery.h"
#include "dataserver/views/modes/RecordingViewSplit.h"
#include "dataserver/views/window/RegisterImageWindowViews.h"
#include "dataserver/views/window/WindowModeView.h"
#include "dataserver/views/window/demo/DemoSupport.h"
#include "platform/afx/FrameWnd.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/gdi/WinGdi.h"
#include "platform/win/qt/GuiApplication.h"

namespace {

// The channel count must stay at three: Dominant can return just 0, 1 or 2, and CheckCells
// compares that result with the channel index.
constexpr int kChannels = 3, kLines = 32, kSamples = 40;

// Returns 1 so that a caller can print and leave in one statement. In main that 1 is the exit
// status; from CheckCells it is added to the count of failures.
int Fail(const char* what) {
  std::fprintf(stderr, "darvo_split_gallery_demo: %s\n", what);
  return 1;
}

// The component (0 red, 1 green, 2 blue) that stands out, -1 for none.
int Dominant(COLORREF c) {
  const int v[3] = {GetRValue(c), GetGValue(c), GetBValue(c)};
  // A component stands out when it is above 100 and more than 20 above twice either of the others.
  // (255, 0, 0) gives 0, since 255 > 20; grey (200, 200, 200) gives -1, since 200 is not above
  // 420.
  for (int k = 0; k < 3; ++k)
    if (v[k] > 100 && v[k] > 2 * v[(k + 1) % 3] + 20 && v[k] > 2 * v[(k + 2) % 3] + 20) return k;
  return -1;
}

// Checks that cell i of the view (i < 3) shows channel i's colour; the
// default channel colours are red, green and blue.
int CheckCells(CRecordingView* view, const std::vector<RECT>& cells, const char* mode, bool headless) {
  // The two pictures have different origins: the window's own picture is read in client
  // coordinates, the screen's in screen coordinates. The conversion of the point below must follow
  // the same choice.
  HBITMAP picture = headless ? yrel::platform::win::CaptureWindow(view->m_hWnd) : yrel::platform::win::GrabScreen();
  if (!picture) return Fail("no picture of the window");
  int failures = 0;
  for (int i = 0; i < kChannels; ++i) {
    // The middle of the cell keeps the probe away from separators and borders. The rectangles are
    // in the view's client coordinates.
    POINT at{(cells[i].left + cells[i].right) / 2, (cells[i].top + cells[i].bottom) / 2};
    if (!headless) ::ClientToScreen(view->m_hWnd, &at);
    const COLORREF shown = demo::PixelOf(picture, at);
    if (Dominant(shown) != i) {
      std::fprintf(stderr, "%s: cell %d shows %06lx\n", mode, i, static_cast<unsigned long>(shown));
      ++failures;
    }
  }
  // One picture serves the three cells and belongs to this function, so it is freed once, after
  // the last cell is read.
  DeleteObject(picture);
  return failures;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string screenshot = demo::ScreenshotPath(argc, argv);
  CDarvoApp app("Split and gallery demo");
  InstallDisplayEngine();
  RegisterImageWindowViews();
  CRecordingDocument document;
  // The document is a local of main, so it must not delete itself when its last window closes at
  // the end.
  document.SetAutoDelete(FALSE);
  CImageDataStore* store = nullptr;
  if (document.GetMainStore(&store) != 1) return Fail("no image store");
  const int types[kChannels] = {kImageType8Bit, kImageType8Bit, kImageType8Bit};
  if (!store->Allocate(kChannels, 1, 1, kLines, kSamples, types, 0, nullptr)) return Fail("no image memory");
  store->SetSpectral(TRUE);  // one gallery cell per channel
  // Full 8-bit brightness in each sample: a cell drawn in its channel's colour then lies far above
  // the threshold of 100 in Dominant.
  const std::vector<BYTE> bright(kSamples, 255);
  // The three channels get the same data, so nothing but the channel colour can tell their cells
  // apart.
  for (int c = 0; c < kChannels; ++c)
    for (int y = 0; y < kLines; ++y) store->WriteLine(c, 0, 0, y, kSamples, kImageType8Bit, bright.data());

  const bool headless = yrel::platform::IsHeadless();
  int failures = 0;
  struct Mode {
    int viewMode;
    const char* name;
  } modes[] = {{kViewModeSplitXY, "split"}, {kViewModeGallery, "gallery"}};
  // CreateImageWindow is tried first. When it returns false, the && goes on to SwitchMode, and the
  // run ends if that fails as well.
  for (const Mode& m : modes) {
    if (!document.ViewManager().CreateImageWindow(m.viewMode, TRUE, TRUE) &&
        !document.ViewManager().SwitchMode(m.viewMode, FALSE, TRUE))
      return Fail("the mode could not be shown");
    CFrameWnd* frame = document.ViewManager().GetFrameWindow();
    // The current view is a holder, and the recording view sits inside it. Both are looked up
    // again in each round because the two modes use different view classes.
    auto* handle = dynamic_cast<CWindowModeView*>(document.ViewManager().GetCurrentView());
    CRecordingView* view = handle ? handle->GetView() : nullptr;
    if (!frame || !view) return Fail("no image window");
    ::ShowWindow(frame->m_hWnd, SW_SHOW);
    ::MoveWindow(frame->m_hWnd, 0, 0, 640, 480, TRUE);
    std::vector<RECT> cells;
    // The layout is computed before the rectangles are read, after the window got its size. A view
    // of neither class leaves the list empty, which the size check below catches.
    if (auto* split = dynamic_cast<CRecordingViewSplit*>(view)) {
      split->CalcImageLayout();
      cells = split->GetCellRects();
    } else if (auto* gallery = dynamic_cast<CRecordingViewGallery*>(view)) {
      // The gallery mode decides what a cell stands for, so it is set before the layout is
      // computed.
      gallery->SetGalleryMode(CRecordingViewGallery::kLambda);
      gallery->CalcImageLayout();
      cells = gallery->GetCellRects();
    }
    // CheckCells indexes the first three rectangles without a check of its own, so a shorter list
    // must not reach it.
    if (cells.size() < kChannels) return Fail("fewer cells than channels");
    // Handles the messages left by showing and sizing the window. The repaint then runs inside
    // UpdateWindow, and the second Pump comes before the picture is taken.
    demo::Pump(20);
    view->Invalidate();
    view->UpdateWindow();
    demo::Pump(20);
    // Failures are summed over both modes, so a wrong cell in the split does not keep the gallery
    // from being checked.
    failures += CheckCells(view, cells, m.name, headless);
    std::printf("%s: %zu cells\n", m.name, cells.size());
    if (!screenshot.empty() && !headless) {
      // Each mode gets its own file: a path of shot gives shot.split.png and shot.gallery.png.
      const std::string file = screenshot + "." + m.name + ".png";
      if (!yrel::platform::win::SaveScreenshot(file.c_str())) return Fail("no screenshot");
      std::printf("screenshot: %s\n", file.c_str());
    }
  }
  if (CFrameWnd* frame = document.ViewManager().GetFrameWindow()) frame->DestroyWindow();
  if (failures) return Fail("a cell does not show its channel's colour");
  std::printf("darvo_split_gallery_demo: each channel's cell shows in its colour (%s)\n", headless ? "headless" : "screen");
  return 0;
}
