// The scroll layer of the image views: which of its own bars exist for a
// client size, a virtual size, a zoom and a magnification, where they lie,
// their ranges (in units of ceil(size / 32768) pixels for large images),
// the image area they leave, and how the scroll codes move them.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <thread>

#include "dataserver/views/base/KqvScrollView.h"
#include "platform/afx/Afx.h"
#include "platform/base/ThreadObject.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/WinUser.h"

namespace {

// A scroll view that draws nothing and counts the hooks the layer calls, so the tests can tell how
// often and in what pairs they ran.
class LayerView : public CKqvScrollView {
 public:
  void OnDraw(CDC*) override {}
  // A depth rather than a total: back at 0 after a message, it shows that each begin met its end.
  void BeginUpdate() override { ++updates; }
  void EndUpdate() override { --updates; }
  BOOL CalcImageLayout(BOOL, const RECT*) override {
    ++layouts;
    return TRUE;
  }
  void OnMagnifierScroll() override { ++magnifierScrolls; }
  int updates = 0, layouts = 0, magnifierScrolls = 0;
  // While set, the creation of a bar asks for a layout from within the layout.
  BOOL nestOnCreate = FALSE;
  int nestedLayouts = 0;

 protected:
  // Windows sends WM_PARENTNOTIFY to the parent while the child is still being created, before the
  // creating call returns. A size set from here therefore lands in the middle of the layout that
  // is making the bar.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_PARENTNOTIFY && LOWORD(wParam) == WM_CREATE && nestOnCreate) {
      ++nestedLayouts;
      SetVirtualSize(0, 0);  // would take the bar being made away
    }
    return CKqvScrollView::WindowProc(message, wParam, lParam);
  }
};

class KqvScrollViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app_ = std::make_unique<CWinApp>("Scroll layer test");
    // Frame and view are not deleted by the fixture: as usual in MFC, these window objects delete
    // themselves when their windows are destroyed. TearDown destroys the frame, and the view with
    // it as its child, before the application object goes.
    frame_ = new CFrameWnd;
    ASSERT_TRUE(frame_->Create(nullptr, "Scroll layer", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 900, 700}));
    view_ = new LayerView;
    ASSERT_TRUE(view_->Create(nullptr, nullptr, WS_VISIBLE | WS_CHILD, RECT{0, 0, 300, 200}, frame_, 1));
    bar_ = GetSystemMetrics(SM_CXVSCROLL);
    ASSERT_EQ(GetSystemMetrics(SM_CYHSCROLL), bar_) << "the cases take both bars equally thick";
  }
  void TearDown() override {
    frame_->DestroyWindow();
    app_.reset();
  }
  // The view is created without border or caption, so the window size given here is also its
  // client size.
  void Resize(int cx, int cy) { ::MoveWindow(view_->m_hWnd, 0, 0, cx, cy, TRUE); }
  // The control's rectangle in the view's client coordinates, or the value of kNone when the
  // control has no window. MapWindowPoints takes the RECT as two points, hence the count of 2.
  RECT RectOf(UINT id) const {
    CWnd* control = id == CKqvScrollView::kCornerId ? static_cast<CWnd*>(view_->GetCornerSquare())
                                                     : view_->GetScrollBarControl(id);
    RECT r{};
    if (!control || !control->m_hWnd) return RECT{-1, -1, -1, -1};
    ::GetWindowRect(control->m_hWnd, &r);
    ::MapWindowPoints(nullptr, view_->m_hWnd, reinterpret_cast<POINT*>(&r), 2);
    return r;
  }
  // Without a bar the result stays zero apart from cbSize, so callers may ask for a bar that need
  // not exist.
  static SCROLLINFO Info(CScrollBar* bar) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    if (bar) bar->GetScrollInfo(&info, SIF_ALL);
    return info;
  }

  std::unique_ptr<CWinApp> app_;
  CFrameWnd* frame_ = nullptr;
  LayerView* view_ = nullptr;
  int bar_ = 0;
};

constexpr RECT kNone{-1, -1, -1, -1};

// What one bar should look like: its place in the client area and its range from 0 to maximum,
// with page and position in scroll units.
struct Bar {
  RECT rect;
  int maximum, page, position;  // unused when the bar does not exist
};
constexpr Bar kNoBar{kNone, 0, 0, 0};

// RECT has no comparison of its own. The tests write EXPECT_TRUE(a == b) because the templates
// behind EXPECT_EQ would not find an operator declared in this unnamed namespace.
bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

TEST_F(KqvScrollViewTest, BarsCornerAndImageAreaFollowClientVirtualSizeZoomAndMagnification) {
  const int b = bar_;
  // Positions follow from centre / divisor - page / 2, held between 0 and maximum - page. The wide
  // image gives 200 - 150 = 50. 70000 pixels need ceil(70000 / 32768) = 3 pixels a unit, so the
  // page is 300 / 3 = 100 and the position 11666 - 50 = 11616. At zoom 1 the centre 200 counts as
  // 400, which gives 250.
  struct Case {
    const char* name;
    SIZE client, virtualSize, magnifierImage;
    int zoom, magnification;
    POINT viewCentre, magnifierCentre;
    // A magnifier bar's page is the image size divided by 2^magnification: 160 at magnification 1
    // gives 80 and a position of 100 - 40 = 60; 1000 at magnification 2 gives 250 and 500 - 125 =
    // 375.
    Bar hView, vView, hMagnifier, vMagnifier;
    // With a single view bar the corner square still exists but is empty: for a horizontal bar its
    // left and right are both 300. That differs from kNone, which means no square at all.
    RECT corner, area;
    int divisorX;
  } cases[] = {
      {"a small image in a large window has no bar and no square",
       {300, 200}, {100, 100}, {100, 100}, 0, 0, {0, 0}, {0, 0},
       kNoBar, kNoBar, kNoBar, kNoBar, kNone, {0, 0, 300, 200}, 1},
      {"a wide image: the horizontal view bar, centred on the view centre",
       {300, 200}, {400, 100}, {400, 100}, 0, 0, {200, 0}, {0, 0},
       {{0, 200 - b, 300, 200}, 399, 300, 50}, kNoBar, kNoBar, kNoBar,
       {300, 200 - b, 300, 200}, {0, 0, 300, 200 - b}, 1},
      {"a tall image narrows the window, so the wide test is made again",
       {300, 200}, {300 - b / 2, 250}, {300 - b / 2, 250}, 0, 0, {0, 10000}, {0, 0},
       {{0, 200 - b, 300 - b, 200}, 300 - b / 2 - 1, 300 - b, 0},
       {{300 - b, 0, 300, 200 - b}, 249, 200 - b, 250 - (200 - b) - 1}, kNoBar, kNoBar,
       {300 - b, 200 - b, 300, 200}, {0, 0, 300 - b, 200 - b}, 1},
      {"70000 pixels scroll in units of 3",
       {300, 200}, {70000, 100}, {70000, 100}, 0, 0, {35000, 0}, {0, 0},
       {{0, 200 - b, 300, 200}, 23332, 100, 35000 / 3 - 50}, kNoBar, kNoBar, kNoBar,
       {300, 200 - b, 300, 200}, {0, 0, 300, 200 - b}, 3},
      {"at zoom 1 the view centre is doubled",
       {300, 200}, {800, 100}, {400, 50}, 1, 0, {200, 0}, {0, 0},
       {{0, 200 - b, 300, 200}, 799, 300, 250}, kNoBar, kNoBar, kNoBar,
       {300, 200 - b, 300, 200}, {0, 0, 300, 200 - b}, 1},
      {"magnification 1 shows the magnifier bars and the square without view bars",
       {300, 200}, {100, 100}, {160, 120}, 0, 1, {0, 0}, {100, 60},
       kNoBar, kNoBar, {{0, 200 - b, 300 - b, 200}, 159, 80, 60},
       {{300 - b, 0, 300, 200 - b}, 119, 60, 30}, {300 - b, 200 - b, 300, 200}, {0, 0, 300 - b, 200 - b}, 1},
      {"all four bars: view bars outside, magnifier bars inside them",
       {300, 200}, {1000, 1000}, {1000, 1000}, 0, 2, {0, 0}, {500, 500},
       {{0, 200 - b, 300 - 2 * b, 200}, 999, 300 - 2 * b, 0},
       {{300 - b, 0, 300, 200 - 2 * b}, 999, 200 - 2 * b, 0},
       {{0, 200 - 2 * b, 300 - 2 * b, 200 - b}, 999, 250, 375},
       {{300 - 2 * b, 0, 300 - b, 200 - 2 * b}, 999, 250, 375},
       {300 - 2 * b, 200 - 2 * b, 300, 200}, {0, 0, 300 - 2 * b, 200 - 2 * b}, 1},
      {"a centre beyond the end stops at maximum - page",
       {300, 200}, {400, 100}, {400, 100}, 0, 0, {100000, 0}, {0, 0},
       {{0, 200 - b, 300, 200}, 399, 300, 99}, kNoBar, kNoBar, kNoBar,
       {300, 200 - b, 300, 200}, {0, 0, 300, 200 - b}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The view carries over from case to case, so every input is set anew. The virtual size comes
    // last: the layout it causes then sees all the others.
    Resize(c.client.cx, c.client.cy);
    view_->SetZoomExponent(c.zoom);
    view_->SetMagnificationExponent(c.magnification);
    view_->SetViewCentre(c.viewCentre.x, c.viewCentre.y);
    view_->SetMagnifierCentre(c.magnifierCentre.x, c.magnifierCentre.y);
    view_->SetMagnifierImageSize(c.magnifierImage.cx, c.magnifierImage.cy);
    view_->SetVirtualSize(c.virtualSize.cx, c.virtualSize.cy);
    const struct {
      UINT id;
      const Bar& bar;
    } bars[] = {{CKqvScrollView::kHorizontalViewId, c.hView},
                {CKqvScrollView::kVerticalViewId, c.vView},
                {CKqvScrollView::kHorizontalMagnifierId, c.hMagnifier},
                {CKqvScrollView::kVerticalMagnifierId, c.vMagnifier}};
    for (const auto& expected : bars) {
      SCOPED_TRACE(expected.id);
      CScrollBar* control = view_->GetScrollBarControl(expected.id);
      const RECT rect = RectOf(expected.id);
      // For a bar that should not exist both sides are kNone; its range fields mean nothing and
      // are skipped below.
      EXPECT_TRUE(rect == expected.bar.rect) << rect.left << "," << rect.top << "," << rect.right << ","
                                             << rect.bottom;
      if (expected.bar.rect == kNone) continue;
      ASSERT_NE(control, nullptr);
      EXPECT_EQ(::GetDlgCtrlID(control->m_hWnd), static_cast<int>(expected.id));
      const SCROLLINFO info = Info(control);
      EXPECT_EQ(info.nMin, 0);
      EXPECT_EQ(info.nMax, expected.bar.maximum);
      EXPECT_EQ(static_cast<int>(info.nPage), expected.bar.page);
      EXPECT_EQ(info.nPos, expected.bar.position);
    }
    const RECT corner = RectOf(CKqvScrollView::kCornerId);
    EXPECT_TRUE(corner == c.corner) << corner.left << "," << corner.top << "," << corner.right << ","
                                    << corner.bottom;
    // The number is written out, so a changed identifier shows up here; the bar identifiers are
    // pinned the same way further down.
    if (!(c.corner == kNone)) EXPECT_EQ(::GetDlgCtrlID(view_->GetCornerSquare()->m_hWnd), 4397);
    RECT area{};
    view_->GetImageArea(&area);
    EXPECT_TRUE(area == c.area) << area.right << " x " << area.bottom;
    EXPECT_EQ(view_->GetDivisor(0), c.divisorX);
    // The offset is in pixels, the bar's position in units: in the 70000 pixel case 11616 * 3 =
    // 34848.
    const SCROLLINFO h = Info(view_->GetScrollBarControl(CKqvScrollView::kHorizontalViewId));
    EXPECT_EQ(view_->GetScrollOffset(0), c.hView.rect == kNone ? 0 : h.nPos * c.divisorX);
  }
  // Large enough in both directions, and magnified, so that the view would want all four bars;
  // their absence is then due to the switch alone.
  view_->SetVirtualSize(1000, 1000);
  view_->SetMagnificationExponent(1);
  view_->EnableScrollBars(FALSE);
  for (UINT id : {4393u, 4394u, 4395u, 4396u}) EXPECT_EQ(view_->GetScrollBarControl(id), nullptr) << id;
  EXPECT_EQ(view_->GetCornerSquare(), nullptr) << "disabled: no bar and no square";
  view_->EnableScrollBars(TRUE);
  EXPECT_NE(view_->GetScrollBarControl(4395), nullptr);
  EXPECT_EQ(view_->GetScrollOffset(2), 0) << "no such axis";
}

TEST_F(KqvScrollViewTest, ScrollCodesMoveTheBarWithinMinimumAndMaximumMinusPage) {
  Resize(300, 200);
  view_->SetVirtualSize(1000, 100);
  CScrollBar* bar = view_->GetScrollBarControl(CKqvScrollView::kHorizontalViewId);
  ASSERT_NE(bar, nullptr);
  // The highest position the bar may take: with 1000 pixels and a page of 300 it is 699.
  const int page = static_cast<int>(Info(bar).nPage), top = 999 - page;
  struct Step {
    int exponent, code, position, expected;
  } steps[] = {
      {0, SB_LINEDOWN, 0, 1},          {2, SB_LINEDOWN, 0, 5},          {-3, SB_LINEDOWN, 0, 6},
      {0, SB_PAGEDOWN, 0, 6 + page},   {0, SB_PAGEUP, 0, 6},            {0, SB_THUMBTRACK, 400, 400},
      {0, SB_THUMBPOSITION, 10, 400},  {0, SB_ENDSCROLL, 0, 400},       {0, SB_BOTTOM, 0, top},
      {0, SB_LINEDOWN, 0, top},        {0, SB_TOP, 0, 0},               {0, SB_LINEUP, 0, 0},
      {0, SB_THUMBTRACK, 5000, top},
  };
  for (const Step& s : steps) {
    const int centre = view_->TrackScrollBar(s.exponent, bar, s.code, s.position);
    EXPECT_EQ(bar->GetScrollPos(), s.expected) << s.code << " from exponent " << s.exponent;
    // The return value is the middle of the visible page, the reverse of how a layout places the
    // bar: position 400 with a page of 300 gives 550.
    EXPECT_EQ(centre, s.expected + page / 2);
  }
  EXPECT_EQ(view_->TrackScrollBar(0, nullptr, SB_LINEDOWN, 0), 0) << "no bar";
}

TEST_F(KqvScrollViewTest, BarMessagesMoveTheCentresUnderTheUpdateLock) {
  Resize(300, 200);
  view_->SetZoomExponent(1);
  view_->SetVirtualSize(1000, 1000);
  view_->SetMagnificationExponent(1);
  view_->SetMagnifierImageSize(500, 500);
  struct Case {
    UINT message, id;
    int position;
  } cases[] = {{WM_HSCROLL, CKqvScrollView::kHorizontalViewId, 300},
               {WM_VSCROLL, CKqvScrollView::kVerticalViewId, 200},
               {WM_HSCROLL, CKqvScrollView::kHorizontalMagnifierId, 100},
               {WM_VSCROLL, CKqvScrollView::kVerticalMagnifierId, 50}};
  for (const Case& c : cases) {
    CScrollBar* bar = view_->GetScrollBarControl(c.id);
    ASSERT_NE(bar, nullptr) << c.id;
    const int page = static_cast<int>(Info(bar).nPage);
    // The setup above has already caused layouts, so the counts are compared with their values
    // just before the message.
    const int layouts = view_->layouts, scrolls = view_->magnifierScrolls;
    ::SendMessage(view_->m_hWnd, c.message, MAKEWPARAM(SB_THUMBTRACK, c.position), reinterpret_cast<LPARAM>(bar->m_hWnd));
    EXPECT_EQ(view_->updates, 0) << "begin and end pair up";
    EXPECT_EQ(view_->layouts, layouts + 1) << c.id;
    const bool magnifier = c.id == CKqvScrollView::kHorizontalMagnifierId || c.id == CKqvScrollView::kVerticalMagnifierId;
    EXPECT_EQ(view_->magnifierScrolls, scrolls + (magnifier ? 1 : 0)) << c.id;
    // A magnifier bar at 100 with a page of 250 puts the centre at 100 + 125 = 225. A view bar at
    // 300 with a page of 260 would give 430 screen pixels and so 215 image pixels.
    const POINT centre = magnifier ? view_->GetMagnifierCentre() : view_->GetViewCentre();
    // View bars count screen pixels at zoom 2^1; the centre is in image pixels.
    const int expected = magnifier ? c.position + page / 2 : (c.position + page / 2) / 2;
    EXPECT_EQ(c.message == WM_HSCROLL ? centre.x : centre.y, expected) << c.id;
  }
  // A null lParam is how Windows reports a window's own standard scroll bar; there is no control
  // to move then.
  const POINT before = view_->GetViewCentre();
  ::SendMessage(view_->m_hWnd, WM_HSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
  EXPECT_EQ(view_->GetViewCentre().x, before.x) << "a message without a bar is ignored";
}

TEST_F(KqvScrollViewTest, ALayoutNestedOrFromAnotherThreadDoesNothing) {
  Resize(300, 200);
  // Switched on for this one call, because later layouts create windows too and would store 0 x 0
  // again.
  view_->nestOnCreate = TRUE;
  view_->SetVirtualSize(1000, 100);
  view_->nestOnCreate = FALSE;
  // At least one rather than exactly one: the corner square is created in the same layout and may
  // send the notice as well.
  EXPECT_GE(view_->nestedLayouts, 1) << "the bar's creation asked for a layout";
  EXPECT_NE(view_->GetScrollBarControl(CKqvScrollView::kHorizontalViewId), nullptr)
      << "the nested call left the bar the outer layout made";
  EXPECT_EQ(view_->GetVirtualSize().cx, 0) << "the nested call only stored its size";
  // Until this call the bar belongs to the width of 1000, while the stored size is already 0.
  view_->LayoutScrollBars();
  EXPECT_EQ(view_->GetScrollBarControl(CKqvScrollView::kHorizontalViewId), nullptr) << "the next layout uses it";

  // A window belongs to the thread that creates it and is destroyed when that thread ends, so a
  // bar made here would not outlast the join. The size is kept for a later layout.
  std::thread other([this] { view_->SetVirtualSize(1000, 1000); });
  other.join();
  EXPECT_EQ(view_->GetVirtualSize().cx, 1000);
  EXPECT_EQ(view_->GetScrollBarControl(CKqvScrollView::kHorizontalViewId), nullptr)
      << "no bar is made off the user-interface thread";
  EXPECT_EQ(view_->GetScrollBarControl(CKqvScrollView::kVerticalViewId), nullptr);
  // On the user-interface thread the stored 1000 x 1000 takes effect without being set again.
  view_->LayoutScrollBars();
  EXPECT_NE(view_->GetScrollBarControl(CKqvScrollView::kVerticalViewId), nullptr);
}

TEST_F(KqvScrollViewTest, TheViewClipsItsChildrenAndTheBarsFollowTheBorder) {
  // SetUp did not ask for this style, so the view adds it itself. Without it, painting the view
  // would draw over the bars.
  EXPECT_TRUE(::GetWindowLongPtrA(view_->m_hWnd, GWL_STYLE) & WS_CLIPCHILDREN);
  int cx = 0, cy = 0;
  view_->GetScrollBarSizes(&cx, &cy);
  EXPECT_EQ(cx, GetSystemMetrics(SM_CXVSCROLL));
  EXPECT_EQ(cy, GetSystemMetrics(SM_CYHSCROLL));
  ::SetWindowLongPtrA(view_->m_hWnd, GWL_STYLE, ::GetWindowLongPtrA(view_->m_hWnd, GWL_STYLE) | WS_BORDER);
  // Asked a second time on purpose: the sizes must follow the window's present style, not a value
  // kept from the first call.
  view_->GetScrollBarSizes(&cx, &cy);
  EXPECT_EQ(cx, GetSystemMetrics(SM_CXVSCROLL) - 1) << "one less with a border";
  EXPECT_EQ(cy, GetSystemMetrics(SM_CYHSCROLL) - 1);
}

// Lays out all four bars at a normal height first, then shrinks the window and changes the sizes.
// The bars stay, but three of them keep the ranges of the first layout.
TEST_F(KqvScrollViewTest, AWindowShorterThanItsBarsRangesOnlyTheVerticalViewBar) {
  Resize(300, 200);
  view_->SetMagnificationExponent(1);
  view_->SetMagnifierImageSize(160, 120);
  view_->SetVirtualSize(1000, 1000);
  // Less height than the two horizontal bars take: no height is left for
  // an image, while width is.
  Resize(300, bar_ + bar_ / 2);
  // Different from the first sizes in both directions, so an old range can be told from a new one.
  view_->SetMagnifierImageSize(500, 400);
  view_->SetVirtualSize(2000, 3000);
  // 2999 comes from the new height of 3000; 999, 159 and 119 still come from the earlier 1000, 160
  // and 120. With bars 17 thick the window is 25 high and the two horizontal bars want 34, which
  // leaves -9 for the image.
  const struct {
    UINT id;
    int maximum;
  } cases[] = {{CKqvScrollView::kVerticalViewId, 2999},
               {CKqvScrollView::kHorizontalViewId, 999},
               {CKqvScrollView::kHorizontalMagnifierId, 159},
               {CKqvScrollView::kVerticalMagnifierId, 119}};
  for (const auto& c : cases) {
    CScrollBar* bar = view_->GetScrollBarControl(c.id);
    ASSERT_NE(bar, nullptr) << c.id;
    EXPECT_EQ(Info(bar).nMax, c.maximum) << c.id;
  }
}
