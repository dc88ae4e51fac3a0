// The line and range selection views: selections set and read through the
// document's links, their lines in the picture, drags and the reports.
#include <gtest/gtest.h>

#include "dataserver/document/tests/RecordingDocumentSupport.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/toolbars/bars/DialogBarSelectDialogBar.h"
#include "dataserver/toolbars/bars/SliceDialogBar.h"
#include "dataserver/toolbars/bars/ZoomDialogBar.h"
#include "dataserver/toolbars/window/ImageWindowBars.h"
#include "dataserver/views/modes/RecordingViewSelectHorizontalLine.h"
#include "dataserver/views/modes/RecordingViewSelectPoint.h"
#include "dataserver/views/modes/RecordingViewSelectRange.h"
#include "dataserver/views/window/RegisterImageWindowViews.h"
#include "dataserver/views/window/WindowModeView.h"
#include "dataserver/views/window/tests/ViewTestSupport.h"
#include "platform/afx/FrameWnd.h"
#include "platform/win/gdi/DisplayMetrics.h"

namespace {

// Takes the place of the client at the far end of the line link. Op6 raises the count and replies
// with it, so the reply is nonzero from the first call on and a test can check both whether and
// how often a report came.
struct LineReports final : ILineSelectionLink {
  LinkResult Op6() override { return ++reports; }
  int reports = 0;
};
struct RangeReports final : IRangeSelectionLink {
  LinkResult Op10() override { return ++reports; }
  int reports = 0;
};

// These are compared with what Surface::Pixel returns, where red is the high byte of the three. A
// COLORREF from RGB() has red in the low byte and would not match.
constexpr DWORD kRed = 0xFF0000, kGreen = 0x00FF00;

// A double crosses the link as two words. Calls that take x and y therefore need four: x goes to w
// and y to w + 2.
void Words(double value, LinkWord* w) { LinkWordsOfDouble(value, &w[0], &w[1]); }

// Holds one document whose line and range links report to counters in the fixture. Each test opens
// its own window through Open or OpenStack, so a test can also choose to read a link before the
// view concerned exists.
class SelectLineAndRangeViewTest : public RecordingDocumentTest {
 protected:
  void SetUp() override {
    RecordingDocumentTest::SetUp();
    // Set before a window is created, so that window placement works from this one 1280 x 1024
    // monitor and not from the machine running the test.
    yrel::platform::SetDisplayMonitors({{{0, 0, 1280, 1024}, {0, 0, 1280, 1024}}});
    RegisterImageWindowViews();
    document_.SetSession(&session_);
    document_.m_xLineSelectionLink.m_linkA = &lineClient_;
    document_.m_xRangeSelectionLink.m_linkA = &rangeClient_;
  }
  // The links go first because the clients are declared after document_ and so are destroyed
  // before it. A pointer left in a link would dangle while the document is torn down.
  void TearDown() override {
    document_.m_xLineSelectionLink.m_linkA = nullptr;
    document_.m_xRangeSelectionLink.m_linkA = nullptr;
    // The document is a member of the fixture, not a heap object. It must be told not to delete
    // itself before the frame goes, because closing the last view of a document normally deletes
    // the document.
    document_.SetAutoDelete(FALSE);
    // The frame is null when a test opened no window or has already destroyed it at the end of its
    // loop.
    if (CFrameWnd* frame = document_.ViewManager().GetFrameWindow()) frame->DestroyWindow();
    // The factory is set through a static call, so without this it would outlast the fixture and
    // reach the next test.
    CImageWindowPart::SetFactory(nullptr);
    RecordingDocumentTest::TearDown();
  }
  // Opens the mode on samples x lines of 1 um at four window pixels a sample.
  template <class View>
  View* Open(int mode, int samples, int lines, double originY = 0) {
    // One plane, one time point and the store's own kind: the plain image that the tests of lines
    // within a plane need.
    return OpenStack<View>(mode, samples, lines, 1, 1, -1, originY);
  }
  // The same for planes and time points of a scan kind (-1: the store's own).
  template <class View>
  View* OpenStack(int mode, int samples, int lines, int planes, int times, int kind, double originY = 0) {
    // Fill takes the sizes in the reverse of this function's order, with samples last. Swapping
    // two of them still compiles and gives an image of another shape.
    CImageDataStore* store = Fill(document_, 1, times, planes, lines, samples);
    if (!store) return nullptr;
    if (kind >= 0) store->SetImageKind(kind);
    // With a step of 1 um, a distance of n micrometres is n lines or n planes, which is how the
    // expected positions in the tests are worked out.
    store->SetVoxelSize(1e-6, 1e-6, 1e-6);
    store->SetPositionAndRotation(3e-6, originY, 0);
    if (!document_.ViewManager().CreateImageWindow(mode, TRUE, TRUE)) return nullptr;
    // The manager's current view is a wrapper around the recording view. The second cast gives
    // null when the mode made a view of another class, and the callers assert on that.
    auto* handle = dynamic_cast<CWindowModeView*>(document_.ViewManager().GetCurrentView());
    View* view = handle ? dynamic_cast<View*>(handle->GetView()) : nullptr;
    if (!view) return nullptr;
    ::MoveWindow(view->m_hWnd, 0, 0, 300, 200, TRUE);
    // Fitting is switched off so that the fixed zoom decides the scale. At four pixels a sample,
    // 40 samples take 160 pixels and fit into the 300 x 200 window with room around them.
    view->SetFitToWindow(FALSE);
    view->SetZoomIndex(2);
    document_.ViewManager().RefreshCurrentDisplay();
    // Taken last, after size, zoom and refresh have settled. image_ is a snapshot that the tests
    // add their offsets to, so a test that changes the zoom or the window size has to calculate it
    // again.
    view->CalcImageRect(&image_);
    return view;
  }
  void Mouse(CWnd* view, UINT message, LONG x, LONG y, WPARAM keys) {
    ::SendMessage(view->m_hWnd, message, keys, MAKELPARAM(x, y));
  }
  // Draws into a bitmap of the size given to the window in OpenStack, so offsets from image_ can
  // be used directly as pixel positions. OnPrepareDC comes before OnDraw, as when a view paints
  // itself.
  std::unique_ptr<Surface> Draw(CRecordingView* view) {
    auto surface = std::make_unique<Surface>(300, 200);
    CDC dc(surface->dc());
    view->OnPrepareDC(&dc);
    view->OnDraw(&dc);
    return surface;
  }
  // The engine and the session are declared before the document that uses the session, so they are
  // still alive when the document is destroyed.
  StoreGreyEngine engine_;
  SessionDouble session_;
  CRecordingDocument document_;
  LineReports lineClient_;
  RangeReports rangeClient_;
  RECT image_{};
};

}  // namespace

TEST_F(SelectLineAndRangeViewTest, TheLineIsSetReadDrawnAndDragged) {
  auto* view = Open<CRecordingViewSelectHorizontalLine>(kViewModeXY22, 40, 20, -2e-6);
  ASSERT_NE(view, nullptr);
  ILineSelectionLink& link = document_.m_xLineSelectionLink;
  // Before anything is set, the selection is the middle line: 20 / 2 = 10.
  EXPECT_EQ(view->GetSelectedLine(), 10);
  double x = 0, y = 0;
  ASSERT_EQ(link.Op4(reinterpret_cast<LinkWord>(&x), reinterpret_cast<LinkWord>(&y)), 1);
  EXPECT_DOUBLE_EQ(x, 3e-6);
  EXPECT_NEAR(y, -2e-6, 1e-15);

  const struct {
    double y;
    int line;
  } sets[] = {{1.5e-6, 13}, {1, 19}, {-1, 0}};
  for (const auto& s : sets) {
    LinkWord w[4];
    Words(3e-6, w);
    Words(s.y, w + 2);
    EXPECT_EQ(link.Op5(w[0], w[1], w[2], w[3]), 1);
    EXPECT_EQ(view->GetSelectedLine(), s.line) << s.y;
  }
  LinkWord w[4];
  // x is 0 here and 3 um in the loop above. The line follows from y alone.
  Words(0, w);
  Words(-2e-6 + 4.5e-6, w + 2);
  link.Op5(w[0], w[1], w[2], w[3]);  // line 14: rows 56..59 of the image
  ASSERT_EQ(view->GetSelectedLine(), 14);
  const auto picture = Draw(view);
  EXPECT_EQ(picture->Pixel(image_.left + 3, image_.top + 58), kRed);
  EXPECT_NE(picture->Pixel(image_.left + 3, image_.top + 50), kRed);

  // 25 pixels away catches nothing; 18 pixels away takes the line under the cursor.
  Mouse(view, WM_LBUTTONDOWN, image_.left + 10, image_.top + 58 - 25, MK_LBUTTON);
  EXPECT_FALSE(view->IsDragging());
  EXPECT_EQ(view->GetSelectedLine(), 14);
  Mouse(view, WM_LBUTTONDOWN, image_.left + 10, image_.top + 58 - 18, MK_LBUTTON);
  EXPECT_TRUE(view->IsDragging());
  EXPECT_EQ(view->GetSelectedLine(), 10);
  Mouse(view, WM_MOUSEMOVE, image_.left + 500, image_.top + 6, MK_LBUTTON);
  EXPECT_EQ(view->GetSelectedLine(), 1);
  // Neither the client's own Op5 calls nor the moves of a drag are reported. The single report
  // comes with the release.
  EXPECT_EQ(lineClient_.reports, 0);
  Mouse(view, WM_LBUTTONUP, image_.left + 500, image_.top + 6, 0);
  EXPECT_EQ(lineClient_.reports, 1);
  EXPECT_FALSE(view->IsDragging());
}

TEST_F(SelectLineAndRangeViewTest, RangePositionsAreClampedAndKeptInOrder) {
  auto* view = Open<CRecordingViewSelectRange>(kViewModeXY23, 40, 20);
  ASSERT_NE(view, nullptr);
  IRangeSelectionLink& link = document_.m_xRangeSelectionLink;
  // Slots 4, 5 and 6 read the upper, lower and current position. The start value of -7 is outside
  // the possible range, so an output that was never written shows up.
  auto get = [&link](int slot) {
    double value = -7;
    const LinkWord out = reinterpret_cast<LinkWord>(&value);
    EXPECT_EQ(slot == 4 ? link.Op4(out) : slot == 5 ? link.Op5(out) : link.Op6(out), 1);
    return value;
  };
  // Slots 7, 8 and 9 set upper, lower and current, in the same order as the reading slots 4, 5 and
  // 6.
  auto set = [&link](int slot, double value) {
    LinkWord w[2];
    Words(value, w);
    EXPECT_EQ(slot == 7 ? link.Op7(w[0], w[1]) : slot == 8 ? link.Op8(w[0], w[1]) : link.Op9(w[0], w[1]), 1);
  };
  // The 20 lines span 19 steps, so the start values are quarters of 19 um: 4.75, 9.5 and 14.25.
  // They are not rounded to whole lines, and 0 is the first line, unlike the line view, which
  // measures from the middle.
  EXPECT_NEAR(get(5), 19e-6 * 0.25, 1e-15);
  EXPECT_NEAR(get(6), 19e-6 * 0.5, 1e-15);
  EXPECT_NEAR(get(4), 19e-6 * 0.75, 1e-15);
  const struct {
    const char* name;
    int slot;
    double value;
    double upper, lower, current;
  } cases[] = {{"upper below lower takes lower along", 7, 2e-6, 2e-6, 2e-6, 9.5e-6},
               {"lower above upper takes upper along", 8, 6e-6, 6e-6, 6e-6, 9.5e-6},
               {"negative becomes 0", 9, -3e-6, 6e-6, 6e-6, 0},
               {"beyond the last line becomes the last", 7, 1, 19e-6, 6e-6, 0}};
  // The cases build on one another and must stay in this order. Upper 2 pulls lower from 4.75 down
  // to 2, lower 6 then pushes upper up to 6, and the last case raises upper alone. The current
  // position may lie outside the range: it stays at 9.5 while both limits are 2.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    set(c.slot, c.value);
    EXPECT_NEAR(get(4), c.upper, 1e-15);
    EXPECT_NEAR(get(5), c.lower, 1e-15);
    EXPECT_NEAR(get(6), c.current, 1e-15);
  }
}

// Where the image shows planes (a z-scan, also one in time), the range runs
// along z: the positions span the planes and are limited to the last.
TEST_F(SelectLineAndRangeViewTest, TheRangeOfAZScanRunsAlongItsPlanes) {
  const struct {
    const char* name;
    int kind, times;
  } cases[] = {{"a z-scan", kImageKindZScan, 1},
               {"a z-scan of kind 9", kImageKind9, 1},
               {"a z-scan in time", kImageKindLineTimeSeries, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // With a single line, a range along y would have no length. The quarters of 19 um can only
    // come from the 20 planes.
    auto* view = OpenStack<CRecordingViewSelectRange>(kViewModeXY23, 40, 1, 20, c.times, c.kind);
    ASSERT_NE(view, nullptr);
    double lower = 0, upper = 0, current = 0;
    view->GetLowerPosition(&lower);
    view->GetUpperPosition(&upper);
    view->GetCurrentPosition(&current);
    EXPECT_NEAR(lower, 19e-6 * 0.25, 1e-15);
    EXPECT_NEAR(current, 19e-6 * 0.5, 1e-15);
    EXPECT_NEAR(upper, 19e-6 * 0.75, 1e-15);
    // One metre is limited to plane 19 at 19 um. The three time points of the last case have no
    // influence on it.
    view->SetUpperPosition(1);
    view->GetUpperPosition(&upper);
    EXPECT_NEAR(upper, 19e-6, 1e-15) << "the last plane";
    document_.SetAutoDelete(FALSE);
    // The next case opens a new window on the same document, so this one is closed first, again
    // with automatic deletion off.
    if (CFrameWnd* frame = document_.ViewManager().GetFrameWindow()) frame->DestroyWindow();
  }
}

TEST_F(SelectLineAndRangeViewTest, RangeLinesAreDrawnAndTheNearestIsDragged) {
  auto* view = Open<CRecordingViewSelectRange>(kViewModeXY23, 40, 20);
  ASSERT_NE(view, nullptr);
  // Twice as wide as high: stretched to square, 8 window rows a line.
  EXPECT_DOUBLE_EQ(view->GetVerticalStretch(), 2.0);
  ASSERT_EQ(image_.bottom - image_.top, 160);
  // A position is drawn in the middle of its line: (5 + 0.5) * 8 = 44, and 8.75 um, between two
  // lines, gives 9.25 * 8 = 74. Both limits are red and the current position is green.
  view->SetLowerPosition(5e-6);     // row 44
  view->SetUpperPosition(8.75e-6);  // row 74
  view->SetCurrentPosition(18e-6);  // row 148
  const auto picture = Draw(view);
  EXPECT_EQ(picture->Pixel(image_.left + 2, image_.top + 44), kRed);
  EXPECT_EQ(picture->Pixel(image_.left + 2, image_.top + 74), kRed);
  EXPECT_EQ(picture->Pixel(image_.left + 2, image_.top + 148), kGreen);
  EXPECT_NE(picture->Pixel(image_.left + 2, image_.top + 100), kRed);

  const struct {
    const char* name;
    LONG pressRow, toRow;
    int target;
    double lower, upper, current;  // after the drag
  } cases[] = {
      {"15 pixels from lower and upper picks lower", 59, 60, CRecordingViewSelectRange::kLower, 7e-6, 8.75e-6, 18e-6},
      {"lower dragged past upper takes it along", 46, 100, CRecordingViewSelectRange::kLower, 12e-6, 12e-6, 18e-6},
      {"upper below lower takes it along", 74, 10, CRecordingViewSelectRange::kUpper, 1e-6, 1e-6, 18e-6},
      {"current", 140, 120, CRecordingViewSelectRange::kCurrent, 5e-6, 8.75e-6, 15e-6},
      {"21 pixels from every line picks none", 95, 120, CRecordingViewSelectRange::kNone, 5e-6, 8.75e-6, 18e-6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous drag moved at least one position, so each case starts again from rows 44, 74
    // and 148, the rows that the press positions in the table refer to.
    view->SetLowerPosition(5e-6);
    view->SetUpperPosition(8.75e-6);
    view->SetCurrentPosition(18e-6);
    rangeClient_.reports = 0;
    Mouse(view, WM_LBUTTONDOWN, image_.left + 20, image_.top + c.pressRow, MK_LBUTTON);
    EXPECT_EQ(view->GetDragTarget(), c.target);
    Mouse(view, WM_MOUSEMOVE, image_.left + 20, image_.top + c.toRow, MK_LBUTTON);
    Mouse(view, WM_LBUTTONUP, image_.left + 20, image_.top + c.toRow, 0);
    // Press, move and release together give one report, and a press that caught no line gives none
    // at its release either.
    EXPECT_EQ(rangeClient_.reports, c.target == CRecordingViewSelectRange::kNone ? 0 : 1);
    double lower = 0, upper = 0, current = 0;
    view->GetLowerPosition(&lower);
    view->GetUpperPosition(&upper);
    view->GetCurrentPosition(&current);
    EXPECT_NEAR(lower, c.lower, 1e-15);
    EXPECT_NEAR(upper, c.upper, 1e-15);
    EXPECT_NEAR(current, c.current, 1e-15);
  }
}

TEST_F(SelectLineAndRangeViewTest, AnImageOneAndAHalfTimesAsWideIsNotStretched) {
  auto* view = Open<CRecordingViewSelectRange>(kViewModeXY23, 30, 20);
  ASSERT_NE(view, nullptr);
  EXPECT_DOUBLE_EQ(view->GetVerticalStretch(), 1.0);
  // 30 by 20 is 1.5 times as wide as high, which is under the limit for stretching, so 20 lines
  // take four rows each.
  EXPECT_EQ(image_.bottom - image_.top, 80);
}

TEST_F(SelectLineAndRangeViewTest, AClientReadingTheSelectionFirstHasTheSelectionViewMadeInTheWindow) {
  ASSERT_NE(Open<CRecordingViewXY>(kViewModeXY, 40, 20, -2e-6), nullptr);
  CRecordingViewManager& manager = document_.ViewManager();
  ASSERT_EQ(manager.GetView(kViewModeXY22), nullptr) << "never shown";
  double x = 0, y = 0;
  ASSERT_EQ(document_.m_xLineSelectionLink.Op4(reinterpret_cast<LinkWord>(&x), reinterpret_cast<LinkWord>(&y)), 1);
  EXPECT_NEAR(y, -2e-6, 1e-15) << "the middle line of the new view";
  ASSERT_NE(manager.GetView(kViewModeXY22), nullptr);
  EXPECT_EQ(manager.GetMode(), kViewModeXY) << "made, not shown";
  double upper = 0;
  EXPECT_NE(document_.m_xRangeSelectionLink.Op4(reinterpret_cast<LinkWord>(&upper)), 0);
  EXPECT_NE(manager.GetView(kViewModeXY23), nullptr);
  // Without a window no view is made.
  CRecordingDocument alone;
  // The document has no window to put a view in, so the call replies 0 where a successful read
  // replies 1.
  EXPECT_EQ(alone.m_xLineSelectionLink.Op4(reinterpret_cast<LinkWord>(&x), reinterpret_cast<LinkWord>(&y)), 0);
  EXPECT_EQ(alone.ViewManager().GetView(kViewModeXY22), nullptr);
}

// Shown for a client's selection, the view takes the mouse from every tool,
// mouse zoom and drawing too: a drag moves the selection lines or point only.
TEST_F(SelectLineAndRangeViewTest, ASelectionViewTakesTheMouseFromEveryTool) {
  using Request = CRecordingViewManager::ModeRequest;
  auto* xy = Open<CRecordingViewXY>(kViewModeXY, 40, 20);
  ASSERT_NE(xy, nullptr);
  CRecordingViewManager& manager = document_.ViewManager();
  const struct {
    const char* name;
    int tool;
    Request request;
  } cases[] = {{"drawing, line", 1, Request::kHorizontalLineSelection},
               {"mouse zoom, line", 2, Request::kHorizontalLineSelection},
               {"drawing, range", 1, Request::kRangeSelection},
               {"mouse zoom, range", 2, Request::kRangeSelection},
               {"drawing, point", 1, Request::kPointSelection},
               {"mouse zoom, point", 2, Request::kPointSelection}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case left a selection view on the screen. Returning to the plain view lets the
    // tool be chosen there again; xy stays valid because switching modes does not destroy the
    // view.
    ASSERT_TRUE(manager.SwitchMode(kViewModeXY, FALSE, TRUE));
    xy->ResetControlBars(c.tool);
    // Makes sure the tool really is active, so that the 0 after the selection view is shown is a
    // change and not the state from before.
    ASSERT_EQ(manager.GetMouseMode(), c.tool);
    ASSERT_TRUE(manager.MakeSureModeShown(c.request));
    EXPECT_EQ(manager.GetMouseMode(), 0);
    // The zoom bar keeps a mouse zoom state of its own besides the manager's mouse mode, and the
    // two have to agree.
    EXPECT_FALSE(xy->GetBar<CZoomDialogBar>(kBarZoom)->IsMouseZoom()) << "the zoom bar let go of mouse zoom";
  }
}

// Every selection view shows the first plane of a stack wherever a macro
// placed the hot spot.
TEST_F(SelectLineAndRangeViewTest, TheSelectionViewsShowTheFirstPlane) {
  const struct {
    const char* name;
    int mode;
  } cases[] = {{"line", kViewModeXY22}, {"range", kViewModeXY23}, {"point", kViewModeSelectPoint}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The three selection views derive from CRecordingViewXY, so one type serves for the whole
    // table.
    auto* view = OpenStack<CRecordingViewXY>(c.mode, 40, 30, 4, 1, -1);
    ASSERT_NE(view, nullptr);
    // Moves the hot spot to plane 2, where the sample checked below would have the value 231 and
    // not 31.
    view->SetHotSpot(0, 0, 2, 7, 5);
    const auto picture = Draw(view);
    // Sample 1 of line 3 (value 1 + 30 + 100 z) at four pixels a sample (not
    // stretched: the image is less than 1.6 times as wide as high).
    EXPECT_EQ(picture->Pixel(image_.left + 1 * 4 + 1, image_.top + 3 * 4 + 1), 31u * 0x010101u) << "plane 0";
    document_.SetAutoDelete(FALSE);
    if (CFrameWnd* frame = document_.ViewManager().GetFrameWindow()) frame->DestroyWindow();
  }
}

// While a client waits for the pick no tool of the selector bar works; the
// slice bar stays hidden with its sliders set up for the stack.
TEST_F(SelectLineAndRangeViewTest, TheSelectionViewsDisableEveryToolButton) {
  const struct {
    const char* name;
    int mode;
  } cases[] = {{"line", kViewModeXY22}, {"range", kViewModeXY23}, {"point", kViewModeSelectPoint}};
  const int buttons[] = {kCmdShowChannelsBar, kCmdShowZoomBar,     kCmdContrastDialog,  kCmdPaletteDialog,
                         kCmdShowOverlayBar,  kCmdShowSliceBar,    kCmdAnimationDialog, kCmdReuseParameters,
                         kCmdCropScanArea,    kCmdCopyToClipboard, kCmdSaveToDatabase,  kCmdSaveAsToDatabase};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Several planes as well as several time points, so that both sliders of the slice bar have
    // something to run over.
    auto* view = OpenStack<CRecordingViewXY>(c.mode, 40, 30, 4, 3, -1);
    ASSERT_NE(view, nullptr);
    CImageWindowBars* bars = view->GetBars();
    ASSERT_NE(bars, nullptr);
    CKqvToolbarControl& tools = bars->Select()->m_tools;
    for (int id : buttons) EXPECT_FALSE(tools.IsButtonEnabled(id)) << "button " << id;
    CSliceDialogBar* slice = bars->Slice();
    ASSERT_NE(slice, nullptr);
    for (int column : {0, 1}) {
      EXPECT_TRUE(slice->m_columns[column].shown) << "slider " << column;
      EXPECT_TRUE(slice->m_columns[column].enabled) << "slider " << column;
    }
    // A bar without a window counts as hidden too, so the handle is tested before it is passed on.
    EXPECT_FALSE(slice->m_hWnd && ::IsWindowVisible(slice->m_hWnd)) << "the slice bar is hidden";
    document_.SetAutoDelete(FALSE);
    if (CFrameWnd* frame = document_.ViewManager().GetFrameWindow()) frame->DestroyWindow();
  }
}
