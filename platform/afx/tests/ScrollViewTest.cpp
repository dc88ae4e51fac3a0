// A scroll view's positions under scroll messages, sizes and the drawing origin.
#include <gtest/gtest.h>

#include "platform/afx/Afx.h"
#include "platform/afx/ScrollView.h"
#include "platform/win/Controls.h"

namespace {

class TestScrollView : public CScrollView {
 public:
  void OnDraw(CDC*) override {}
};

class ScrollViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app_ = std::make_unique<CWinApp>("Scroll view test");
    frame_ = new CFrameWnd;
    ASSERT_TRUE(frame_->Create(nullptr, "Scroll", WS_OVERLAPPEDWINDOW, RECT{0, 0, 500, 400}));
    view_ = new TestScrollView;
    ASSERT_TRUE(view_->Create(nullptr, nullptr, WS_VISIBLE | WS_HSCROLL | WS_VSCROLL, RECT{0, 0, 200, 100}, frame_,
                              AFX_IDW_PANE_FIRST));
    view_->SetScrollSizes(MM_TEXT, SIZE{1000, 500});
    view_->GetClientRect(&client_);
  }
  void TearDown() override {
    frame_->DestroyWindow();
    app_.reset();
  }
  void Scroll(UINT message, UINT code, UINT position = 0) {
    view_->SendMessage(message, MAKEWPARAM(code, position), 0);
  }
  std::unique_ptr<CWinApp> app_;
  CFrameWnd* frame_ = nullptr;
  TestScrollView* view_ = nullptr;
  CRect client_;
};

TEST_F(ScrollViewTest, ScrollCodesMoveWithinTheExtent) {
  const int bottom = 500 - client_.Height();
  const int right = 1000 - client_.Width();
  ASSERT_GT(bottom, 0);
  struct Case {
    UINT message, code, position;
    CPoint expected;  // page steps are a tenth of the extent, lines a tenth of a page
  } cases[] = {
      {WM_VSCROLL, SB_LINEDOWN, 0, {0, 5}},
      {WM_VSCROLL, SB_PAGEDOWN, 0, {0, 55}},
      {WM_VSCROLL, SB_THUMBTRACK, 300, {0, 300}},
      {WM_VSCROLL, SB_BOTTOM, 0, {0, bottom}},
      {WM_VSCROLL, SB_PAGEDOWN, 0, {0, bottom}},
      {WM_VSCROLL, SB_ENDSCROLL, 0, {0, bottom}},
      {WM_VSCROLL, SB_TOP, 0, {0, 0}},
      {WM_VSCROLL, SB_LINEUP, 0, {0, 0}},
      {WM_HSCROLL, SB_PAGERIGHT, 0, {100, 0}},
      {WM_HSCROLL, SB_THUMBPOSITION, 5000, {right, 0}},
      {WM_HSCROLL, SB_LINELEFT, 0, {right - 10, 0}},
  };
  for (const Case& c : cases) {
    Scroll(c.message, c.code, c.position);
    EXPECT_EQ(view_->GetScrollPosition(), c.expected) << c.message << " code " << c.code;
  }
  SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
  ASSERT_TRUE(GetScrollInfo(view_->m_hWnd, SB_HORZ, &info));
  EXPECT_EQ(info.nMax, 999);
  EXPECT_EQ(info.nPage, static_cast<UINT>(client_.Width()));
  EXPECT_EQ(info.nPos, right - 10);
}

TEST_F(ScrollViewTest, DrawingOriginFollowsThePositionAndGrowingClampsIt) {
  view_->ScrollToPosition(POINT{40, 30});
  HDC memory = CreateCompatibleDC(nullptr);
  CDC dc(memory);
  view_->OnPrepareDC(&dc);
  POINT origin{};
  GetViewportOrgEx(memory, &origin);
  EXPECT_EQ(origin.x, -40);
  EXPECT_EQ(origin.y, -30);
  DeleteDC(memory);

  view_->ScrollToPosition(POINT{-5, 100000});
  EXPECT_EQ(view_->GetScrollPosition(), CPoint(0, 500 - client_.Height()));
  // A window larger than the extent shows it from the origin.
  view_->MoveWindow(0, 0, 1200, 700);
  EXPECT_EQ(view_->GetScrollPosition(), CPoint(0, 0));
  view_->SetScrollSizes(MM_TEXT, SIZE{3000, 2000});
  view_->ScrollToPosition(POINT{2500, 10});
  RECT client{};
  view_->GetClientRect(&client);
  EXPECT_EQ(view_->GetScrollPosition(), CPoint(3000 - client.right, 10)) << "new sizes take effect at once";
}

}  // namespace

namespace {

// The view's own bars, pressed where a user presses them: the frame asks
// the hit test what lies under the point and hands the press on as the
// non-client message, as the desktop's input does.
class ScrollViewBarsTest : public ScrollViewTest {
 protected:
  // A press at a point of the view's frame (relative to its client area),
  // with the moves and the release that follow it waiting in the queue.
  void PressAt(int x, int y, std::initializer_list<POINT> movesThenRelease = {}) {
    POINT screen{x, y};
    ::ClientToScreen(view_->m_hWnd, &screen);
    const LRESULT hit = view_->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
    ASSERT_TRUE(hit == HTVSCROLL || hit == HTHSCROLL) << "no bar at " << x << "," << y;
    POINT last = {x, y};
    for (POINT p : movesThenRelease) ::PostMessageA(view_->m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(p.x, p.y)), last = p;
    ::PostMessageA(view_->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(last.x, last.y));
    view_->SendMessage(WM_NCLBUTTONDOWN, static_cast<WPARAM>(hit), MAKELPARAM(screen.x, screen.y));
    MSG msg;
    while (::PeekMessageA(&msg, view_->m_hWnd, 0, 0, PM_REMOVE)) ::DispatchMessageA(&msg);
  }
};

// An image of 1000 x 500 shown in a smaller view: its arrows step a line (a
// tenth of a page), the track a page (a tenth of the image), and the dragged thumb scrolls to
// where it is let go.
TEST_F(ScrollViewBarsTest, ItsBarsScrollTheViewWhenPressed) {
  const int w = client_.Width(), h = client_.Height();
  const int bottom = 500 - h;
  struct Case {
    const char* what;
    int x, y;
    CPoint expected;
  } cases[] = {
      {"the down arrow", w + 8, h - 4, {0, 5}},
      {"the down arrow again", w + 8, h - 4, {0, 10}},
      {"the up arrow", w + 8, 4, {0, 5}},
      {"the right arrow", w - 4, h + 8, {10, 5}},
      {"the track below the thumb", w + 8, h - 20, {10, 5 + 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PressAt(c.x, c.y);
    EXPECT_EQ(view_->GetScrollPosition(), c.expected);
  }
  // The thumb taken and dragged to the bottom of the track: the view ends
  // at the bottom of the image.
  SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
  ASSERT_TRUE(::GetScrollInfo(view_->m_hWnd, SB_VERT, &info));
  const int trackLength = h - 2 * 16;
  const int thumbAt = 16 + (trackLength - std::max(8, trackLength * static_cast<int>(info.nPage) / 500)) * info.nPos /
                               (info.nMax - static_cast<int>(info.nPage) + 1);
  PressAt(w + 8, thumbAt + 2, {POINT{w + 8, thumbAt + 2 + h}});
  EXPECT_EQ(view_->GetScrollPosition(), CPoint(10, bottom));
}

}  // namespace
