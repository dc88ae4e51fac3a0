// The multi-pane analysis view: its panes follow the view's size and the
// dragged splitter, whole-window requests go to the panes, and the overlay
// commands to the image pane.
#include <gtest/gtest.h>

#include <memory>

#include "dataserver/display/ImageDisplay.h"
#include "dataserver/drawing/testing/MetafilePicture.h"
#include "dataserver/formats/ClipboardRecordBlock.h"
#include "dataserver/views/base/MultiPaneRecordingView.h"
#include "dataserver/views/modes/RecordingViewXY.h"
#include "dataserver/views/window/tests/ImageWindowViewTest.h"
#include "platform/afx/CreateContext.h"

namespace {

// Two image panes side by side; the first takes the overlay commands.
class TwoPaneView : public CMultiPaneRecordingView {
 public:
  // The returned pointer is the fixture's to change: null stands for a view that has no image
  // pane, the case the overlay test ends with.
  CRecordingView* GetImagePaneView() override { return first; }
  CRecordingView* first = nullptr;
};

// The base fixture supplies document_ and its window. SetUp then adds a second view, view_, as a
// child of the same frame, with two XY views as children of view_. The panes have no place or size
// until a test calls BuildPanes, so a test that skips it sees the view without panes.
class MultiPaneViewTest : public ImageWindowViewTest {
 protected:
  void SetUp() override {
    ImageWindowViewTest::SetUp();
    // One plane of 20 lines with 24 samples each; the print test relies on the width of 24.
    Fill(document_, 1, 1, 1, 20, 24, kImageType12Bit);
    // The window has to be open before GetFrameWindow can give the parent for view_.
    ASSERT_NE(OpenWindow<CRecordingViewXY>(kViewModeXY), nullptr);
    CFrameWnd* frame = document_.ViewManager().GetFrameWindow();
    view_ = Make<TwoPaneView>(frame);
    ASSERT_NE(view_, nullptr);
    panes_[0] = Make<CRecordingViewXY>(view_);
    panes_[1] = Make<CRecordingViewXY>(view_);
    ASSERT_TRUE(panes_[0] && panes_[1]);
    view_->first = panes_[0];
  }
  // A view of the document as a child of parent, as the frame makes its views.
  template <class View>
  View* Make(CWnd* parent) {
    // The view is linked to the document first and gets its window second. If the window cannot be
    // created the view is deleted here and null returned, so callers must check the result. A view
    // that was created is not deleted by the fixture.
    auto* view = new View;
    document_.AddView(view);
    CCreateContext context;
    context.m_pCurrentDoc = &document_;
    // The window starts with an empty rectangle; a pane gets its real size from the layout later
    // on.
    if (!view->CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 0, 0}, parent, 0, &context)) {
      delete view;
      return nullptr;
    }
    return view;
  }
  // The layout is filled completely before the view gets it, and the view is resized last, which
  // is what puts the panes in place. At a width of 408 the two columns share what the splitter bar
  // leaves.
  void BuildPanes() {
    auto layout = std::make_unique<CPaneLayout>();
    ASSERT_TRUE(layout->SplitIntoColumns(2, 0));
    for (int i = 0; i < 2; ++i) {
      ASSERT_TRUE(layout->SetPaneWindow(panes_[i], 1, i));
      ASSERT_TRUE(layout->ShowPane(TRUE, 1, i));
    }
    // Ownership passes to the view here, so the local pointer is null afterwards.
    view_->SetPaneLayout(std::move(layout));
    ::MoveWindow(view_->m_hWnd, 0, 0, 408, 200, TRUE);
  }
  // The result is in the client coordinates of view_, the same ones Mouse takes. MapWindowPoints
  // treats the rectangle as two points, hence the count of 2.
  RECT PaneRect(int i) const {
    RECT r{};
    ::GetWindowRect(panes_[i]->m_hWnd, &r);
    ::MapWindowPoints(nullptr, view_->m_hWnd, reinterpret_cast<POINT*>(&r), 2);
    return r;
  }
  // The message goes straight to view_ and is handled before the call returns. No window lookup
  // takes place, so the view gets the press even where a pane covers the point.
  void Mouse(UINT message, WPARAM keys, POINT at) {
    ::SendMessage(view_->m_hWnd, message, keys, MAKELPARAM(at.x, at.y));
  }

  TwoPaneView* view_ = nullptr;
  CRecordingViewXY* panes_[2] = {};
};

}  // namespace

TEST_F(MultiPaneViewTest, ThePanesFollowTheViewsSizeAndTheDraggedSplitter) {
  BuildPanes();
  const RECT left = PaneRect(0), right = PaneRect(1);
  EXPECT_EQ(left.left, 0);
  EXPECT_EQ(right.right, 408);
  EXPECT_GT(right.left, left.right) << "a splitter bar between them";
  // An odd number of pixels left beside the bar cannot be halved, hence the tolerance of 1.
  EXPECT_NEAR(left.right - left.left, right.right - right.left, 1) << "equal weights";
  // Halfway between the panes is inside the bar whatever its thickness; with edges at 202 and 206,
  // for example, x would be 204.
  const POINT bar{(left.right + right.left) / 2, 100};
  Mouse(WM_LBUTTONDOWN, MK_LBUTTON, bar);
  EXPECT_EQ(::GetCapture(), view_->m_hWnd);
  Mouse(WM_MOUSEMOVE, MK_LBUTTON, POINT{bar.x + 60, 100});
  Mouse(WM_LBUTTONUP, 0, POINT{bar.x + 60, 100});
  EXPECT_NE(::GetCapture(), view_->m_hWnd);
  EXPECT_NEAR(PaneRect(0).right, left.right + 60, 2) << "the bar moved with the mouse";
  // The outer edge stays put, so the 60 pixels the first pane gains are taken from the second.
  EXPECT_EQ(PaneRect(1).right, 408);
  const RECT before = PaneRect(0);
  // The release is 60 pixels further right, so a drag begun by mistake would show as a moved pane
  // edge.
  Mouse(WM_LBUTTONDOWN, MK_LBUTTON, POINT{20, 20});  // on a pane, not a bar
  Mouse(WM_LBUTTONUP, 0, POINT{80, 20});
  EXPECT_EQ(PaneRect(0).right, before.right) << "no drag off the bars";
}

TEST_F(MultiPaneViewTest, WithoutPanesTheViewPaintsWhiteAndIgnoresClicks) {
  ::MoveWindow(view_->m_hWnd, 0, 0, 120, 80, TRUE);
  Mouse(WM_LBUTTONDOWN, MK_LBUTTON, POINT{60, 40});
  EXPECT_NE(::GetCapture(), view_->m_hWnd);
  Mouse(WM_LBUTTONUP, 0, POINT{60, 40});
  auto surface = DrawIntoSurface(view_);
  EXPECT_EQ(surface->Pixel(60, 40), 0xFFFFFFu);
  EXPECT_TRUE(view_->GetPaneViews(TRUE).empty());
  EXPECT_FALSE(view_->AppendStatusText(nullptr));
}

// The scale is the smaller of the two side ratios and the result is centred. In the first case 200
// x 100 goes into 400 x 400: min(2, 4) = 2 gives 400 x 200, with (400 - 200) / 2 = 100 left above.
// In the third, 100 x 50 doubles to 200 x 100 and starts at x = 50; the panes' own origin of 10
// drops out.
TEST_F(MultiPaneViewTest, FittedDrawingKeepsThePanesProportions) {
  struct Case {
    RECT panes, rect, fitted;
  } cases[] = {{{0, 0, 200, 100}, {0, 0, 400, 400}, {0, 100, 400, 300}},
               {{0, 0, 100, 200}, {0, 0, 400, 400}, {100, 0, 300, 400}},
               {{10, 10, 110, 60}, {0, 0, 300, 100}, {50, 0, 250, 100}}};
  for (const Case& c : cases) {
    const RECT r = CMultiPaneRecordingView::FitProportions(c.panes, c.rect);
    EXPECT_EQ(r.left, c.fitted.left);
    EXPECT_EQ(r.top, c.fitted.top);
    EXPECT_EQ(r.right, c.fitted.right);
    EXPECT_EQ(r.bottom, c.fitted.bottom);
  }
  BuildPanes();
  ::ShowWindow(panes_[1]->m_hWnd, SW_HIDE);
  EXPECT_EQ(view_->GetPaneViews(TRUE).size(), 1u) << "a hidden pane takes no part";
  EXPECT_EQ(view_->GetPaneViews(FALSE).size(), 2u);
}

TEST_F(MultiPaneViewTest, OverlayCommandsGoToTheImagePane) {
  BuildPanes();
  CImageDisplay* display = document_.ViewManager().GetImageDisplay();
  const DisplayOverlayPoint corners[2] = {{2, 2}, {8, 8}};
  // Without a region in the overlay the copy would have nothing to put on the clipboard, so a
  // failed insertion (a negative result) ends the test.
  ASSERT_GE(display->AddElement(document_.PeekMainStore(), 10 /* rectangle */, corners, 2), 0);
  ASSERT_FALSE(document_.ViewManager().RegionClipboard().HasContent());
  ::SendMessage(view_->m_hWnd, WM_COMMAND, CRecordingViewWithOverlay::kCopyRegion, 0);
  EXPECT_TRUE(document_.ViewManager().RegionClipboard().HasContent()) << "the image pane copied the region";
  view_->first = nullptr;
  // The first copy's content must go, or the last check would find it and fail although nothing
  // was copied.
  document_.ViewManager().RegionClipboard().Clear();
  ::SendMessage(view_->m_hWnd, WM_COMMAND, CRecordingViewWithOverlay::kCopyRegion, 0);
  EXPECT_FALSE(document_.ViewManager().RegionClipboard().HasContent()) << "without an image pane nothing happens";
}

TEST_F(MultiPaneViewTest, PrintItemsAreNumberedAcrossThePanesEachInItsShareOfThePage) {
  BuildPanes();
  const RECT printable{100, 0, 1100, 500};
  const RECT left = PaneRect(0), right = PaneRect(1);
  // The page x at which the second pane's share begins: its offset in the view scaled to the 1000
  // units of the printable width. An offset of 206 out of 408 would give 100 + 504 = 604.
  const LONG split = printable.left + (right.left - left.left) * 1000 / (right.right - left.left);
  for (int item = 0; item < 2; ++item) {
    RECT rect{};
    double sx = 0, sy = 0;
    int keep = 0, scaled = 1;
    ASSERT_TRUE(view_->CalcPrintLayout(item, &printable, &rect, &sx, &sy, &keep, &scaled)) << item;
    EXPECT_EQ(rect.right - rect.left, 24) << "the pane's image unzoomed";
    EXPECT_DOUBLE_EQ(sx, 9.0);
    // The rectangle's width is in image pixels while its left edge is on the page, so half the
    // printed width is 24 * 9 / 2 = 108, not half of rect's own width.
    const LONG centre = rect.left + static_cast<LONG>(24 * sx / 2);
    if (item == 0) EXPECT_LT(centre, split);
    else EXPECT_GT(centre, split);
  }
  RECT rect{};
  double sx = 0, sy = 0;
  int keep = 0, scaled = 0;
  EXPECT_FALSE(view_->CalcPrintLayout(2, &printable, &rect, &sx, &sy, &keep, &scaled)) << "two panes, two items";
  EXPECT_FALSE(view_->DrawPageItem(2, view_, 0, 0));
  ::ShowWindow(panes_[1]->m_hWnd, SW_HIDE);
  EXPECT_FALSE(view_->CalcPrintLayout(1, &printable, &rect, &sx, &sy, &keep, &scaled)) << "hidden panes give none";
}

namespace {

// An image pane whose exported item answers as told and counts the asks.
class ExportingPane : public CRecordingViewXY {
 public:
  BOOL ExportImageItem(CParameterArchive*, int index, int* cx, int* cy, DWORD*) override {
    // Counted before the answer is chosen, so refused requests count as well.
    ++asked;
    if (index != 0 || !exports) return FALSE;
    if (cx) *cx = width;
    if (cy) *cy = 1;
    return TRUE;
  }
  BOOL exports = TRUE;
  int width = 0, asked = 0;
};

}  // namespace

// The view's pictures and exported items are its panes', numbered across
// the visible panes; its clipboard picture holds every pane at ten times
// its size with the program's own format beside it; the panes paint over
// the view, which has no clip-children style.
TEST_F(MultiPaneViewTest, PicturesExportsAndTheClipboardAreThePanesNumberedAcrossThem) {
  BuildPanes();
  RECT r{};
  double scale = 0;
  DWORD flags = 0;
  RECT own0{}, own1{};
  // The panes' own answers are the reference; the view must pass on the same rectangle for the
  // matching number.
  ASSERT_TRUE(panes_[0]->CalcMetafileExtent(0, &own0, nullptr, nullptr));
  ASSERT_TRUE(panes_[1]->CalcMetafileExtent(0, &own1, nullptr, nullptr));
  ASSERT_TRUE(view_->CalcMetafileExtent(0, &r, &scale, &flags));
  EXPECT_TRUE(::EqualRect(&r, &own0));
  ASSERT_TRUE(view_->CalcMetafileExtent(1, &r, &scale, &flags));
  EXPECT_TRUE(::EqualRect(&r, &own1));
  EXPECT_FALSE(view_->CalcMetafileExtent(2, &r, &scale, &flags)) << "each pane has one picture";

  ASSERT_TRUE(view_->CopyToClipboard());
  const METAFILEPICT picture = ClipboardMetafilePicture();
  ASSERT_NE(picture.hMF, nullptr);
  const RECT left = PaneRect(0), right = PaneRect(1);
  // The first pane starts at 0 and the second ends at 408, so the picture is 4080 wide, splitter
  // bar included.
  EXPECT_EQ(picture.xExt, 10 * (right.right - left.left));
  EXPECT_EQ(picture.yExt, 10 * (left.bottom - left.top));
  // GetClipboardData needs the clipboard open; the handle it returns stays the clipboard's and is
  // not freed here.
  ASSERT_TRUE(::OpenClipboard(view_->m_hWnd));
  EXPECT_NE(::GetClipboardData(CClipboardRecordBlock().GetFormat()), nullptr) << "the program's own format";
  ::CloseClipboard();

  EXPECT_EQ(::GetWindowLongPtrA(view_->m_hWnd, GWL_STYLE) & WS_CLIPCHILDREN, 0);

  // Exports: the index-th success, every pane before it asked too.
  auto* failing = Make<ExportingPane>(view_);
  auto* giving = Make<ExportingPane>(view_);
  ASSERT_TRUE(failing && giving);
  failing->exports = FALSE;
  giving->width = 7;
  auto layout = std::make_unique<CPaneLayout>();
  ASSERT_TRUE(layout->SplitIntoColumns(2, 0));
  ASSERT_TRUE(layout->SetPaneWindow(failing, 1, 0) && layout->ShowPane(TRUE, 1, 0));
  ASSERT_TRUE(layout->SetPaneWindow(giving, 1, 1) && layout->ShowPane(TRUE, 1, 1));
  view_->SetPaneLayout(std::move(layout));
  // The view keeps its size this time, so no resize would place the new panes; the layout is
  // computed by hand for the same 408 x 200.
  view_->RecalcPaneLayout(0, 408, 200);
  int cx = 0, cy = 0;
  ASSERT_TRUE(view_->ExportImageItem(nullptr, 0, &cx, &cy, &flags));
  EXPECT_EQ(cx, 7) << "the second pane's item is the first export";
  EXPECT_EQ(failing->asked, 1);
  // Each call asks each pane once. The only success is number 0, so number 1 is not found, though
  // both panes have been asked again and stand at 2.
  EXPECT_FALSE(view_->ExportImageItem(nullptr, 1, &cx, &cy, &flags));
  EXPECT_EQ(failing->asked, 2);
  EXPECT_EQ(giving->asked, 2);
}
