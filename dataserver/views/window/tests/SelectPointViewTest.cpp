// The point selection view: points set and read through the document's
// link, its crosshairs, drags of the nearer crosshair and the report at
// release.
#include <gtest/gtest.h>

#include "dataserver/document/tests/RecordingDocumentSupport.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/views/modes/RecordingViewSelectPoint.h"
#include "dataserver/views/window/RegisterImageWindowViews.h"
#include "dataserver/views/window/WindowModeView.h"
#include "dataserver/views/window/tests/ViewTestSupport.h"
#include "platform/afx/FrameWnd.h"
#include "platform/win/gdi/DisplayMetrics.h"

namespace {

// The client's end of the link: counts the reports.
struct ReportCounter final : IPointSelectionLink {
  LinkResult Op8() override { return ++reports; }
  int reports = 0;
};

// Red marks the first point and green the second, in the byte order that Surface::Pixel returns.
constexpr DWORD kRed = 0xFF0000, kGreen = 0x00FF00;

class SelectPointViewTest : public RecordingDocumentTest {
 protected:
  // Opens the window on 40 x 20 samples before each test. A failed ASSERT here ends SetUp and the
  // test body is skipped, so the tests can use view_ without a null check; TearDown still runs and
  // does not touch view_.
  void SetUp() override {
    RecordingDocumentTest::SetUp();
    yrel::platform::SetDisplayMonitors({{{0, 0, 1280, 1024}, {0, 0, 1280, 1024}}});
    RegisterImageWindowViews();
    document_.SetSession(&session_);
    CImageDataStore* store = Fill(document_, 1, 1, 1, kLines, kSamples);
    ASSERT_NE(store, nullptr);
    // Step and origin differ between x and y, so exchanged axes or a forgotten step give wrong
    // samples.
    store->SetVoxelSize(1e-6, 2e-6, 1e-6);
    store->SetPositionAndRotation(10e-6, -4e-6, 0);
    ASSERT_TRUE(document_.ViewManager().CreateImageWindow(kViewModeSelectPoint, TRUE, TRUE));
    auto* handle = dynamic_cast<CWindowModeView*>(document_.ViewManager().GetCurrentView());
    ASSERT_NE(handle, nullptr);
    view_ = dynamic_cast<CRecordingViewSelectPoint*>(handle->GetView());
    ASSERT_NE(view_, nullptr);
    ::MoveWindow(view_->m_hWnd, 0, 0, 300, 200, TRUE);
    view_->SetFitToWindow(FALSE);
    view_->SetZoomIndex(2);  // four window pixels a sample
    document_.ViewManager().RefreshCurrentDisplay();
    ASSERT_TRUE(view_->CalcImageRect(&image_));
    // Connected last, so nothing that happens while the window is set up can reach the counter.
    document_.m_xPointSelectionLink.m_linkA = &client_;
  }
  void TearDown() override {
    // client_ is declared after document_ and destroyed before it, so the link must let go of it
    // here.
    document_.m_xPointSelectionLink.m_linkA = nullptr;
    document_.SetAutoDelete(FALSE);
    if (CFrameWnd* frame = document_.ViewManager().GetFrameWindow()) frame->DestroyWindow();
    CImageWindowPart::SetFactory(nullptr);
    RecordingDocumentTest::TearDown();
  }
  // The client's calls, as the automation side makes them.
  void SetPoint(double x, double y) {
    // Two words for each coordinate, x first. The expected reply is 1 even for points beyond the
    // image, which are limited to its edge.
    LinkWord w[4];
    LinkWordsOfDouble(x, &w[0], &w[1]);
    LinkWordsOfDouble(y, &w[2], &w[3]);
    EXPECT_EQ(document_.m_xPointSelectionLink.Op5(w[0], w[1], w[2], w[3]), 1);
  }
  void SetSecond(double x, double y, BOOL show) {
    LinkWord w[4];
    LinkWordsOfDouble(x, &w[0], &w[1]);
    LinkWordsOfDouble(y, &w[2], &w[3]);
    // The point is stored even when show is FALSE. It is then neither drawn nor considered for a
    // drag.
    EXPECT_EQ(document_.m_xPointSelectionLink.Op7(w[0], w[1], w[2], w[3], show), 1);
  }
  POINT Centre(int x, int y) const { return {image_.left + 4 * x + 2, image_.top + 4 * y + 2}; }
  void Mouse(UINT message, POINT pt, WPARAM keys) {
    ::SendMessage(view_->m_hWnd, message, keys, MAKELPARAM(pt.x, pt.y));
  }
  std::unique_ptr<Surface> Draw() {
    auto surface = std::make_unique<Surface>(300, 200);
    CDC dc(surface->dc());
    view_->OnPrepareDC(&dc);
    view_->OnDraw(&dc);
    return surface;
  }
  static constexpr int kLines = 20, kSamples = 40;
  StoreGreyEngine engine_;
  SessionDouble session_;
  CRecordingDocument document_;
  CRecordingViewSelectPoint* view_ = nullptr;
  ReportCounter client_;
  RECT image_{};
};

}  // namespace

TEST_F(SelectPointViewTest, ClientsSetAndReadThePointsInRecordingCoordinates) {
  // Both points start on the middle sample, (20, 10).
  EXPECT_EQ(view_->GetPoint(1).x, kSamples / 2);
  EXPECT_EQ(view_->GetPoint(2).y, kLines / 2);
  const struct {
    const char* name;
    double a, b;
    LONG x, y;
  } cases[] = {{"origin", 10e-6, -4e-6, 20, 10},
               {"a few steps", 15.5e-6, 2.5e-6, 25, 13},
               {"beyond the right and bottom edges", 1e-3, 1e-3, kSamples - 1, kLines - 1},
               {"before the left and top edges", -1e-3, -1e-3, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetPoint(c.a, c.b);
    EXPECT_EQ(view_->GetPoint(1).x, c.x);
    EXPECT_EQ(view_->GetPoint(1).y, c.y);
    double a = 0, b = 0;
    ASSERT_EQ(document_.m_xPointSelectionLink.Op4(reinterpret_cast<LinkWord>(&a), reinterpret_cast<LinkWord>(&b)), 1);
    // Reading returns the position of the chosen sample, not the value that was set: 15.5 um and
    // 2.5 um come back as 15 um and 2 um.
    EXPECT_NEAR(a, 10e-6 + 1e-6 * (c.x - kSamples / 2), 1e-15);
    EXPECT_NEAR(b, -4e-6 + 2e-6 * (c.y - kLines / 2), 1e-15);
  }
  SetSecond(12e-6, -4e-6, TRUE);
  EXPECT_TRUE(view_->IsSecondPointShown());
  double a = 0, b = 0;
  document_.m_xPointSelectionLink.Op6(reinterpret_cast<LinkWord>(&a), reinterpret_cast<LinkWord>(&b));
  EXPECT_NEAR(a, 12e-6, 1e-15);
}

TEST_F(SelectPointViewTest, CrosshairsAreDrawnAtBothPoints) {
  SetPoint(5e-6, -10e-6);   // sample 15, line 7
  SetSecond(20e-6, 6e-6, TRUE);  // sample 30, line 15
  const auto picture = Draw();
  const POINT p1 = Centre(15, 7), p2 = Centre(30, 15);
  // Each pixel lies near an edge of the image, away from the point itself, so the crosshair has to
  // run across the whole image to reach it.
  const struct {
    const char* name;
    LONG x, y;
    DWORD colour;
  } pixels[] = {{"point 1's row at the left edge", image_.left + 1, p1.y, kRed},
                {"point 1's column at the bottom", p1.x, image_.bottom - 2, kRed},
                {"point 2's row at the right edge", image_.right - 2, p2.y, kGreen},
                {"point 2's column at the top", p2.x, image_.top + 1, kGreen}};
  for (const auto& p : pixels) {
    SCOPED_TRACE(p.name);
    EXPECT_EQ(picture->Pixel(p.x, p.y), p.colour);
  }
  // Three pixels off in both directions is neither on the row nor on the column of the crosshair.
  EXPECT_NE(picture->Pixel(p1.x + 3, p1.y + 3), kRed);
  EXPECT_NE(picture->Pixel(image_.right + 5, p1.y), kRed) << "clipped to the image";
  SetSecond(20e-6, 6e-6, FALSE);
  // The earlier picture is a finished bitmap, so the view is drawn again to see the second
  // crosshair gone.
  EXPECT_NE(Draw()->Pixel(p2.x, image_.top + 1), kGreen);
}

TEST_F(SelectPointViewTest, TheNearerCrosshairFollowsTheDragAndTheReportReachesTheClient) {
  const struct {
    const char* name;
    BOOL second;
    POINT press, to;  // samples
    int target;
  } cases[] = {{"second hidden: point 1 moves", FALSE, {30, 15}, {33, 16}, 1},
               {"nearer point 2", TRUE, {29, 14}, {5, 3}, 2},
               {"nearer point 1", TRUE, {18, 9}, {0, 0}, 1},
               {"dragged beyond the image stops at its edge", TRUE, {31, 15}, {60, 40}, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetPoint(10e-6, -4e-6);       // sample 20, line 10
    SetSecond(20e-6, 6e-6, c.second);  // sample 30, line 15
    client_.reports = 0;
    Mouse(WM_LBUTTONDOWN, Centre(c.press.x, c.press.y), MK_LBUTTON);
    EXPECT_EQ(view_->GetDragTarget(), c.target);
    // The point jumps to the sample under the cursor at the press, before the first move.
    EXPECT_EQ(view_->GetPoint(c.target).x, c.press.x);
    Mouse(WM_MOUSEMOVE, Centre(c.to.x, c.to.y), MK_LBUTTON);
    // Neither the client's own calls nor the move are reported; the one report follows the
    // release.
    EXPECT_EQ(client_.reports, 0);
    Mouse(WM_LBUTTONUP, Centre(c.to.x, c.to.y), 0);
    EXPECT_EQ(client_.reports, 1);
    EXPECT_EQ(view_->GetDragTarget(), 0);
    EXPECT_EQ(view_->GetPoint(c.target).x, std::min<LONG>(c.to.x, kSamples - 1));
    EXPECT_EQ(view_->GetPoint(c.target).y, std::min<LONG>(c.to.y, kLines - 1));
    // 3 - target turns 1 into 2 and 2 into 1. The other point is checked in the first case too,
    // where it is hidden but keeps its sample 30.
    EXPECT_EQ(view_->GetPoint(3 - c.target).x, c.target == 1 ? 30 : 20) << "the other point stays";
  }
  // A press outside the image starts nothing.
  client_.reports = 0;
  // Inside the image any distance would do, but outside it no drag begins, and a release without a
  // drag reports nothing.
  Mouse(WM_LBUTTONDOWN, POINT{image_.left - 5, image_.top - 5}, MK_LBUTTON);
  Mouse(WM_LBUTTONUP, POINT{image_.left - 5, image_.top - 5}, 0);
  EXPECT_EQ(client_.reports, 0);
}

// The window's mouse position is the sample under the cursor, as over the
// other views.
TEST_F(SelectPointViewTest, TheSampleUnderTheCursorIsTheWindowsMousePosition) {
  // Two samples with different x and y, so a fixed answer or exchanged coordinates would fail.
  for (const POINT sample : {POINT{7, 3}, POINT{33, 18}}) {
    POINT at = Centre(sample.x, sample.y);
    ::ClientToScreen(view_->m_hWnd, &at);
    // GetCurrentMousePosition is given no position and has to ask for the cursor itself, so the
    // real cursor is moved. SetCursorPos expects screen coordinates, hence the conversion before
    // it.
    ASSERT_TRUE(::SetCursorPos(at.x, at.y));
    // The start value -1 is no valid index, so a coordinate that was not written is noticed.
    LONG c = -1, t = -1, z = -1, y = -1, x = -1;
    EXPECT_TRUE(document_.ViewManager().GetCurrentMousePosition(&c, &t, &z, &y, &x));
    EXPECT_EQ(x, sample.x);
    EXPECT_EQ(y, sample.y);
  }
}
