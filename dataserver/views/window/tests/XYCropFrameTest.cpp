// The XY view's crop frame in its window: command 2199, the frame's pixels
// and mouse drags that reach the scan-area target.
#include <gtest/gtest.h>

#include <vector>

#include "dataserver/document/tests/RecordingDocumentSupport.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/toolbars/bars/DialogBarSelectDialogBar.h"
#include "dataserver/views/modes/RecordingViewXY.h"
#include "dataserver/views/modes/ScanAreaTarget.h"
#include "dataserver/views/window/RegisterImageWindowViews.h"
#include "dataserver/views/window/WindowModeView.h"
#include "dataserver/views/window/tests/ViewTestSupport.h"
#include "platform/afx/FrameWnd.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/gdi/DisplayMetrics.h"

namespace {

struct Area {
  double rotation, cx, cy, width, height;
  BOOL start, final;
};

// Records what the view sends. Areas and widths go into separate lists, so a test can tell a drag
// that changes the whole area from an edge drag that changes just the width. The view keeps a
// pointer to it, and a test clears the record by assigning a fresh object in place.
class AreaRecorder : public IScanAreaTarget {
 public:
  void SetScanArea(int, double r, double cx, double cy, double w, double h, BOOL s, BOOL f) override {
    areas.push_back({r, cx, cy, w, h, s, f});
  }
  void SetScanWidth(int, double w) override { widths.push_back(w); }
  void SetScanHeight(int, double) override {}
  void BeginScanArea(int) override { ++begun; }
  std::vector<Area> areas;
  std::vector<double> widths;
  int begun = 0;
};

// Red is in the high byte, as Surface::Pixel returns a pixel; a COLORREF has the two ends the
// other way round.
constexpr DWORD kBlue = 0x0000FF, kRed = 0xFF0000;

class XYCropFrameTest : public RecordingDocumentTest {
 protected:
  void SetUp() override {
    RecordingDocumentTest::SetUp();
    yrel::platform::SetDisplayMonitors({{{0, 0, 1280, 1024}, {0, 0, 1280, 1024}}});
    RegisterImageWindowViews();
    document_.SetSession(&session_);
    document_.ViewManager().SetViewOptions(&options_);
    CImageDataStore* store = Fill(document_, 1, 1, 1, kLines, kSamples);
    ASSERT_NE(store, nullptr);
    // With a voxel of 1e-6, a size of n samples reaches the target as n times 1e-6.
    store->SetVoxelSize(1e-6, 1e-6, 1e-6);
    ASSERT_TRUE(document_.ViewManager().CreateImageWindow(kViewModeXY, TRUE, TRUE));
    auto* handle = dynamic_cast<CWindowModeView*>(document_.ViewManager().GetCurrentView());
    ASSERT_NE(handle, nullptr);
    view_ = dynamic_cast<CRecordingViewXY*>(handle->GetView());
    ASSERT_NE(view_, nullptr);
    view_->SetScanAreaTarget(&target_);
    ::MoveWindow(view_->m_hWnd, 0, 0, 300, 200, TRUE);
    view_->SetFitToWindow(FALSE);
    view_->SetZoomIndex(2);  // four window pixels a sample
    document_.ViewManager().RefreshCurrentDisplay();
    // Taken after the window's size and zoom are set, since At() builds its positions on this
    // rectangle; a later change of either would leave them stale.
    ASSERT_TRUE(view_->CalcImageRect(&image_));
    ASSERT_EQ(image_.right - image_.left, 4 * kSamples);
  }
  void TearDown() override {
    // The document is a member, not a heap object. As in MFC, an auto-delete document would delete
    // itself when its last view goes, so the flag is cleared before the frame is destroyed.
    document_.SetAutoDelete(FALSE);
    if (CFrameWnd* frame = document_.ViewManager().GetFrameWindow()) frame->DestroyWindow();
    CImageWindowPart::SetFactory(nullptr);
    RecordingDocumentTest::TearDown();
  }
  std::unique_ptr<Surface> Draw() {
    auto surface = std::make_unique<Surface>(300, 200);
    CDC dc(surface->dc());
    view_->OnPrepareDC(&dc);
    view_->OnDraw(&dc);
    return surface;
  }
  // Window point of image sample (x, y).
  POINT At(double x, double y) const {
    return {image_.left + static_cast<LONG>(4 * x), image_.top + static_cast<LONG>(4 * y)};
  }
  void Mouse(UINT message, POINT pt, WPARAM keys) {
    ::SendMessage(view_->m_hWnd, message, keys, MAKELPARAM(pt.x, pt.y));
  }
  static constexpr int kLines = 20, kSamples = 40;
  StoreGreyEngine engine_;
  SessionDouble session_;
  CRecordingViewOptions options_;
  CRecordingDocument document_;
  CRecordingViewXY* view_ = nullptr;
  AreaRecorder target_;
  RECT image_{};
};

}  // namespace

TEST_F(XYCropFrameTest, CropCommandShowsTheCentralHalfWithItsHandlesAndHidingTheBarsEndsIt) {
  const auto plain = Draw();
  // The tool bar's crop button is down when its command comes.
  auto* select = view_->GetBar<CDialogBarSelectDialogBar>(kBarSelect);
  ASSERT_NE(select, nullptr);
  ASSERT_TRUE(select->SetCropDown(TRUE));
  ::SendMessage(view_->m_hWnd, WM_COMMAND, CRecordingViewXY::kCropScanArea, 0);
  ASSERT_TRUE(view_->Frame().IsCropOn());
  ASSERT_EQ(target_.areas.size(), 1u);
  EXPECT_NEAR(target_.areas[0].width, 20e-6, 1e-12);
  EXPECT_NEAR(target_.areas[0].height, 10e-6, 1e-12);
  EXPECT_EQ(target_.begun, 1);

  const auto framed = Draw();
  const struct {
    const char* name;
    double x, y;
    DWORD colour;
  } pixels[] = {{"top side", 15, 5, kBlue},          {"bottom side", 25, 15, kRed},
                {"left side", 10, 8, kRed},          {"right side", 30, 12, kRed},
                {"vertical centre line", 20, 1, kRed}, {"horizontal centre line", 3, 10, kRed}};
  for (const auto& p : pixels) {
    SCOPED_TRACE(p.name);
    const POINT at = At(p.x, p.y);
    EXPECT_EQ(framed->Pixel(at.x, at.y), p.colour);
    // The plain picture must differ here, or the colour could come from the image itself.
    EXPECT_NE(plain->Pixel(at.x, at.y), p.colour);
  }
  // This point lies on no side and on neither centre line, so drawing the frame must leave it as
  // it was.
  const POINT away = At(5, 3);
  EXPECT_EQ(framed->Pixel(away.x, away.y), plain->Pixel(away.x, away.y));

  view_->HideModeBars();
  EXPECT_FALSE(view_->Frame().IsCropOn());
  const auto after = Draw();
  const POINT side = At(15, 5);
  EXPECT_EQ(after->Pixel(side.x, side.y), plain->Pixel(side.x, side.y));
}

TEST_F(XYCropFrameTest, HidingTheBarsLetsTheCropButtonUp) {
  auto* select = view_->GetBar<CDialogBarSelectDialogBar>(kBarSelect);
  ASSERT_NE(select, nullptr);
  ASSERT_TRUE(select->SetCropDown(TRUE));
  ::SendMessage(view_->m_hWnd, WM_COMMAND, CRecordingViewXY::kCropScanArea, 0);
  ASSERT_TRUE(view_->Frame().IsCropOn());
  // A button left down would come up at the next press, and that press would then mean crop off.
  view_->HideModeBars();
  EXPECT_FALSE(select->IsCropDown()) << "the button shows crop off";
  // Its next press switches the frame on again, not off.
  ASSERT_TRUE(select->SetCropDown(TRUE));
  ::SendMessage(view_->m_hWnd, WM_COMMAND, CRecordingViewXY::kCropScanArea, 0);
  EXPECT_TRUE(view_->Frame().IsCropOn());
}

TEST_F(XYCropFrameTest, MouseDragsReachTheTargetWhenReleased) {
  view_->OnCropScanArea(TRUE);
  // Sizing works about the fixed centre at sample 20. The corner goes from 10 to 15 samples away,
  // so the width becomes 2 * 15 = 30; the right edge goes to 16 away, so it becomes 32. A move
  // leaves 20 by 10 as it was.
  const struct {
    const char* name;
    BOOL edgeSizing;
    POINT press, to;
    int handle;
    double width, height;  // what the target receives
    int widthCalls;
  } cases[] = {
      // Corner c from sample 30 to 35: 2:1 kept, the height follows the width.
      {"corner", FALSE, At(30, 15), At(35, 15), kFrameCornerC, 30e-6, 15e-6, 0},
      {"move", FALSE, At(22, 11), At(25, 12), kFrameCentre, 20e-6, 10e-6, 0},
      {"right edge", TRUE, At(30, 10.5), At(36, 10.5), kFrameEdgeRight, 0, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    view_->ResetFrame();
    view_->OnCropScanArea(TRUE);
    options_.m_edgeSizing = c.edgeSizing;
    // Cleared after crop is switched on, because that sends an area of its own, which would fail
    // the check for silence during the drag.
    target_ = AreaRecorder();
    ASSERT_EQ(view_->HitTestFrame(c.press), c.handle);
    Mouse(WM_LBUTTONDOWN, c.press, MK_LBUTTON);
    EXPECT_EQ(::GetCapture(), view_->m_hWnd);
    Mouse(WM_MOUSEMOVE, c.to, MK_LBUTTON);
    EXPECT_TRUE(target_.areas.empty()) << "nothing goes out during the drag";
    Mouse(WM_LBUTTONUP, c.to, 0);
    EXPECT_NE(::GetCapture(), view_->m_hWnd);
    if (c.widthCalls) {
      ASSERT_EQ(target_.widths.size(), 1u);
      EXPECT_NEAR(target_.widths[0], 32e-6, 1e-12);
      continue;
    }
    ASSERT_EQ(target_.areas.size(), 1u);
    EXPECT_TRUE(target_.areas[0].final);
    EXPECT_NEAR(target_.areas[0].width, c.width, 1e-12);
    EXPECT_NEAR(target_.areas[0].height, c.height, 1e-12);
  }
  // A press away from the frame starts nothing.
  target_ = AreaRecorder();
  Mouse(WM_LBUTTONDOWN, At(1, 1), MK_LBUTTON);
  Mouse(WM_MOUSEMOVE, At(20, 10), MK_LBUTTON);
  Mouse(WM_LBUTTONUP, At(20, 10), 0);
  EXPECT_TRUE(target_.areas.empty());
}

TEST_F(XYCropFrameTest, WhileTheWaitCursorShowsTheFrameSetsNoCursor) {
  view_->OnCropScanArea(TRUE);
  options_.m_edgeSizing = TRUE;
  // WM_SETCURSOR carries a hit-test code and a mouse message but no position, so the pointer
  // itself is put on the edge, in screen coordinates.
  POINT edge = At(30, 10.5);
  ASSERT_EQ(view_->HitTestFrame(edge), kFrameEdgeRight);
  ::ClientToScreen(view_->m_hWnd, &edge);
  ::SetCursorPos(edge.x, edge.y);
  auto cursorAfterSetCursor = [&] {
    ::SendMessage(view_->m_hWnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(view_->m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    return ::GetCursor();
  };
  ::SetCursor(nullptr);
  const HCURSOR sizing = ::LoadCursor(nullptr, IDC_SIZEWE);
  ASSERT_EQ(cursorAfterSetCursor(), sizing) << "the unturned frame's right edge sizes west-east";
  // The wait cursor shows from here to the end of the test, so the same message at the same point
  // must now give something other than the sizing cursor.
  CWaitCursor wait;
  EXPECT_NE(cursorAfterSetCursor(), sizing) << "the default handling decides";
}
