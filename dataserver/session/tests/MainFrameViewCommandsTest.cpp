// The main frame's display commands on a real image window of the session:
// brightness and contrast, palette and animation windows, the copies of the
// window's picture and full screen are available when the current view can
// take them and reach it; a pasted bitmap becomes a new window; the
// automation's test grid draws into the XY view.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "dataserver/calc/ImageCalculationEngine.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/document/tests/DispatchCalls.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelColorTable.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/session/tests/SessionWindowTest.h"
#include "dataserver/session/DarvoSessionRoot.h"
#include "dataserver/session/DarvoTemplateServer.h"
#include "dataserver/session/MainFrame.h"
#include "dataserver/session/MainFrameCommands.h"
#include "dataserver/display/ImageDisplay.h"
#include "dataserver/views/window/RegisterImageWindowViews.h"
#include "dataserver/views/window/WindowModeView.h"
#include "dataserver/views/window/tests/ViewTestSupport.h"
#include "platform/afx/FrameWnd.h"
#include "platform/win/Clipboard.h"
#include "platform/win/UiService.h"
#include "platform/win/gdi/DisplayMetrics.h"

namespace {

class MainFrameViewCommandsTest : public SessionWindowTest {
 protected:
  BOOL Available(UINT id) { return frame->OnCmdMsg(id, CN_COMMAND, nullptr, reinterpret_cast<void*>(1)); }
  BOOL Execute(UINT id) { return frame->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr); }
  // Gives 0 by 0 when the clipboard cannot be opened or holds no bitmap. The bitmap still belongs
  // to the clipboard, so it is measured before closing and not deleted.
  static SIZE ClipboardBitmapSize() {
    SIZE size{};
    if (!OpenClipboard(nullptr)) return size;
    if (auto bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP))) {
      BITMAP info{};
      if (GetObjectA(bitmap, sizeof info, &info)) size = SIZE{info.bmWidth, info.bmHeight};
    }
    CloseClipboard();
    return size;
  }
  static void ClearClipboard() {
    if (!OpenClipboard(nullptr)) return;
    EmptyClipboard();
    CloseClipboard();
  }
};

// The commands that act on the current image window's view; without such a window they must all be
// refused.
constexpr UINT kViewCommands[] = {kCmdBrightnessContrast, kCmdPalette,           kCmdAnimate,
                                  kCmdFullScreen,         kCmdCopyWindowContents, kCmdCopyFullResolution};

}  // namespace

TEST_F(MainFrameViewCommandsTest, WithoutAnImageWindowTheViewCommandsAreDisabled) {
  for (UINT id : kViewCommands) {
    EXPECT_FALSE(Available(id)) << id;
    EXPECT_FALSE(Execute(id)) << id;
  }
}

// Opens the image window with 3 as its first argument, since with 1 the animation command would
// not be available.
TEST_F(MainFrameViewCommandsTest, TheToolWindowCommandsOpenTheCurrentWindowsToolWindows) {
  struct Case {
    UINT command;
    int tool;
  } cases[] = {{kCmdBrightnessContrast, kToolContrast}, {kCmdPalette, kToolPalette}, {kCmdAnimate, kToolAnimation}};
  CRecordingDocument* document = Window(3, kViewModeXY);
  ASSERT_NE(document, nullptr);
  CImageWindowBars* bars = ViewOf(document)->GetBars();
  ASSERT_NE(bars, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    EXPECT_TRUE(Available(c.command));
    CImageToolDialog* before = bars->GetToolWindow(c.tool);
    // A dialog object may exist beforehand, so it counts as opened only when it has both a window
    // and an attachment.
    EXPECT_FALSE(before && IsWindow(before->m_hWnd) && before->m_attachment1) << "not yet asked for";
    EXPECT_TRUE(Execute(c.command));
    CImageToolDialog* tool = bars->GetToolWindow(c.tool);
    ASSERT_NE(tool, nullptr);
    EXPECT_TRUE(IsWindow(tool->m_hWnd));
    EXPECT_NE(tool->m_attachment1, nullptr);
  }
}

// The counterpart to the test above: with 1 in place of 3, brightness and contrast remain
// available while animation is refused, both when queried and when executed.
TEST_F(MainFrameViewCommandsTest, AnimationNeedsPlanesToAnimate) {
  ASSERT_NE(Window(1, kViewModeXY), nullptr);
  EXPECT_TRUE(Available(kCmdBrightnessContrast));
  EXPECT_FALSE(Available(kCmdAnimate));
  EXPECT_FALSE(Execute(kCmdAnimate));
}

// The two copies are told apart by size and format: the full resolution ignores the zoom and gives
// 20 by 24, while the window's picture is wider than 20 and brings the view's own format along.
TEST_F(MainFrameViewCommandsTest, CopiesPutTheWindowsPictureOrTheWholeImageOnTheClipboard) {
  CRecordingDocument* document = Window(1, kViewModeXY);
  ASSERT_NE(document, nullptr);
  CRecordingView* view = ViewOf(document);
  ASSERT_TRUE(view->SetZoomIndex(1));  // the window shows the image twice as large
  Pump();
  ClearClipboard();
  ASSERT_TRUE(Available(kCmdCopyFullResolution));
  ASSERT_TRUE(Execute(kCmdCopyFullResolution));
  const SIZE whole = ClipboardBitmapSize();
  EXPECT_EQ(whole.cx, 20);
  EXPECT_EQ(whole.cy, 24);
  EXPECT_FALSE(IsClipboardFormatAvailable(RegisterClipboardFormatA("KQV770 Image Data")));

  // Cleared between the copies, so that what the second one finds cannot be left over from the
  // first.
  ClearClipboard();
  ASSERT_TRUE(Available(kCmdCopyWindowContents));
  ASSERT_TRUE(Execute(kCmdCopyWindowContents));
  const SIZE shown = ClipboardBitmapSize();
  EXPECT_GT(shown.cx, 20) << "the picture as the zoomed window shows it";
  EXPECT_TRUE(IsClipboardFormatAvailable(RegisterClipboardFormatA("KQV770 Image Data")))
      << "the view's own format joins the bitmap";
}

// The gallery can go to full screen but has no full-resolution copy, and the intensity profile has
// neither. Each command's availability is compared with its expected value, and full screen is
// also run to see whether a window really appears.
TEST_F(MainFrameViewCommandsTest, FullScreenAndFullResolutionFollowTheDisplayMode) {
  struct Case {
    int mode;
    bool fullScreen, fullResolution;
  } cases[] = {{kViewModeXY, true, true}, {kViewModeGallery, true, false}, {kViewModeIntensityProfile, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    CRecordingDocument* document = Window(3, c.mode);
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(document->ViewManager().GetMode(), c.mode);
    EXPECT_EQ(Available(kCmdFullScreen) != FALSE, c.fullScreen);
    EXPECT_EQ(Available(kCmdCopyFullResolution) != FALSE, c.fullResolution);
    EXPECT_EQ(Execute(kCmdFullScreen) != FALSE, c.fullScreen);
    CRecordingView* view = ViewOf(document);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetFullScreenWindow() != nullptr, c.fullScreen);
    // The full-screen window is closed before the next case opens its own image window.
    if (CWnd* window = view->GetFullScreenWindow()) window->DestroyWindow();
    Pump();
  }
}

TEST_F(MainFrameViewCommandsTest, TheTestGridDrawsLinesAndCirclesIntoTheXYWindowsOverlay) {
  // Calls automation member 109, whose 16-bit result is 0 when nothing is drawn and -1 when the
  // grid goes to the view.
  auto testGrid = [&] {
    VARIANT result = Call(darvo, 109);
    EXPECT_EQ(V_VT(&result), VT_I2);
    return V_I2(&result);
  };
  EXPECT_EQ(testGrid(), 0) << "no image window";

  CRecordingDocument* document = Window(1, kViewModeXY);
  ASSERT_NE(document, nullptr);
  CImageDisplay* display = document->ViewManager().GetImageDisplay();
  // TRUE has the overlay created if the display has none yet, so the test holds it before the grid
  // is drawn.
  DisplayOverlayRef overlay = display->GetImageOverlay(document->PeekMainStore(), TRUE);
  ASSERT_TRUE(overlay);
  // A width other than the grid's own 1, so the check at the end can tell that it was restored.
  overlay->SetLineWidth(3, FALSE);
  EXPECT_EQ(testGrid(), -1);
  Pump();  // the command is posted to the view
  // Fifty-three elements have the indices 0 to 52, which is why the last one is read at 52.
  ASSERT_EQ(overlay->GetElementCount(), 53);
  auto* vector = dynamic_cast<CVectorOverlay*>(overlay.Get());
  ASSERT_NE(vector, nullptr);
  OverlayElementInfo first, second, last;
  ASSERT_TRUE(vector->GetElement(0, first));
  ASSERT_TRUE(vector->GetElement(1, second));
  ASSERT_TRUE(vector->GetElement(52, last));
  EXPECT_EQ(first.type, kOverlayLine);
  // 0.9823 * 20 + 0.602 is 20.248. The first line has this as its y and the second as its x, so a
  // row and a column share each distance.
  EXPECT_NEAR(first.knots[0].y, 0.9823 * 20 + 0.602, 1e-9);
  EXPECT_EQ(first.knots[1].x, 512);
  EXPECT_NEAR(second.knots[0].x, 0.9823 * 20 + 0.602, 1e-9) << "each distance gives a row, then a column";
  EXPECT_EQ(first.lineWidth, 1);
  EXPECT_EQ(last.type, kOverlayCircle);
  // The two knots of the last circle are 0.9823 * 200 = 196.46 apart in x. The tolerance is wider
  // here than for the lines.
  EXPECT_NEAR(last.knots[1].x - last.knots[0].x, 0.9823 * 200, 1e-3);
  EXPECT_EQ(overlay->GetLineWidth(), 3) << "the overlay's own width comes back";

  ASSERT_TRUE(document->ViewManager().SwitchMode(kViewModeGallery, TRUE, FALSE));
  EXPECT_EQ(testGrid(), 0) << "only the XY view draws it";
}

TEST_F(MainFrameViewCommandsTest, APastedBitmapBecomesARedGreenBlueWindow) {
  ClearClipboard();
  EXPECT_FALSE(Available(kCmdPasteBitmap)) << "nothing to paste";
  // Two rows of three pixels, top row first: 0x00RRGGBB.
  const DWORD pixels[6] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00102030, 0x00405060, 0x00FFFFFF};
  BITMAPINFO info{};
  // The negative height makes the rows run from top to bottom, so the pixels can be copied in the
  // order they are written above. At 32 bits a pixel the rows need no padding.
  info.bmiHeader = BITMAPINFOHEADER{40, 3, -2, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(bitmap, nullptr);
  std::memcpy(bits, pixels, sizeof pixels);
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  // Once this succeeds the system owns the bitmap, so the test does not delete it.
  ASSERT_NE(SetClipboardData(CF_BITMAP, bitmap), nullptr);
  CloseClipboard();

  ASSERT_TRUE(Available(kCmdPasteBitmap));
  // The calculation engine imports the bitmap as a job of the new window.
  IImageCalculationEngine* previous = InstallImageCalculationEngine();
  ASSERT_TRUE(Execute(kCmdPasteBitmap));
  CRecordingDocument* document = root->GetRecordingDocument(nullptr, TRUE);
  ASSERT_NE(document, nullptr) << "the new window is current";
  // The import runs as a job of the new window. Messages are dispatched while waiting, so that
  // work handed to this thread can complete, and the image is read only after the job is gone.
  while (document->GetCurrentScanJob()) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    std::this_thread::yield();
  }
  SetImageCalculationEngine(previous);
  EXPECT_TRUE(document->ViewManager().IsAttached());
  CImageDataStore* store = document->PeekMainStore();
  ASSERT_NE(store, nullptr);
  const CImageGeometry g = store->GetGeometry();
  EXPECT_EQ(g.m_nSamples, 3u);
  EXPECT_EQ(g.m_nLines, 2u);
  ASSERT_EQ(g.m_nChannels, 3u);
  // Indexed by channel, row and sample. The first pixel of the second row, 0x00102030, is split
  // into 0x10 in channel 0, 0x20 in channel 1 and 0x30 in channel 2.
  const BYTE expected[3][2][3] = {{{255, 0, 0}, {0x10, 0x40, 255}},
                                  {{0, 255, 0}, {0x20, 0x50, 255}},
                                  {{0, 0, 255}, {0x30, 0x60, 255}}};
  for (int c = 0; c < 3; ++c)
    for (int y = 0; y < 2; ++y) {
      BYTE line[3] = {};
      ASSERT_TRUE(store->ReadLine(c, 0, 0, y, 3, kImageType8Bit, line));
      EXPECT_EQ(std::vector<BYTE>(line, line + 3), std::vector<BYTE>(expected[c][y], expected[c][y] + 3))
          << "channel " << c << " row " << y;
    }
  CChannelColorTable* colours = nullptr;
  ASSERT_TRUE(store->GetChannelColorTable(&colours) && colours);
  EXPECT_EQ(colours->GetChannelColor(0), static_cast<int>(RGB(255, 0, 0)));
  EXPECT_EQ(colours->GetChannelColor(2), static_cast<int>(RGB(0, 0, 255)));
  // Gives back the use of the table that the store handed out above; it is not touched after this.
  colours->DropUse();
  ClearClipboard();
}
