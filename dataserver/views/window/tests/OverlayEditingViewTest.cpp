// Editing the recording's overlay in the XY view with the mouse and the
// overlay bar: elements drawn and painted over the image, selected, moved
// and deleted; the bar's colour, width, hide and measure commands; the
// region tools' overlays in their mouse modes; a paste that follows its
// frame; the sub-stack of a region.
#include <gtest/gtest.h>

#include <vector>

#include "dataserver/display/ImageDisplay.h"
#include "dataserver/document/RecordingViewOptions.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/image/ImageGeometry.h"
#include "dataserver/overlay/ChannelLookupTables.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/parameters/tests/RecordingTreeBuilder.h"
#include "dataserver/toolbars/bars/DialogBarSelectDialogBar.h"
#include "dataserver/toolbars/bars/OverlayDialogBar.h"
#include "dataserver/toolbars/window/ImageWindowBars.h"
#include "dataserver/views/modes/RecordingViewXY.h"
#include "dataserver/views/window/tests/ImageWindowViewTest.h"
#include "platform/win/VirtualKeys.h"

namespace {

// The colour the tests expect an element to be painted in when they have picked no other on the
// bar. It is a COLORREF, so it compares with what PixelOverSample returns, not with a raw surface
// pixel.
constexpr COLORREF kRed = RGB(255, 0, 0);

// Tests call Open first, or fill the same members themselves, because the helpers below use
// store_, display_ and view_ without checking them. Mouse, Drag, OverSample and DrawIntoSurface
// are inherited, and positions passed through OverSample are image samples, not screen pixels.
class OverlayEditingViewTest : public ImageWindowViewTest {
 protected:
  // Fills the document before the view is opened on it, then shows the overlay bar. The fatal
  // checks return from Open itself, as gtest's ASSERT macros leave the function they stand in.
  void Open(int planes, int lines, int samples, int type = kImageType16Bit) {
    store_ = Fill(document_, 1, 1, planes, lines, samples, type);
    view_ = OpenXY();
    ASSERT_NE(view_, nullptr);
    display_ = document_.ViewManager().GetImageDisplay();
    // The bar is shown before it is fetched, since the tests need its real window: they set its
    // buttons and read messages from its queue.
    view_->ShowBar(kBarOverlay, TRUE);
    bar_ = view_->GetBar<COverlayDialogBar>(kBarOverlay);
    ASSERT_NE(bar_, nullptr);
    ASSERT_NE(bar_->m_hWnd, nullptr);
  }
  // SendMessage returns after the view has handled the command, so a test can check the result on
  // the next line. The message carries no value beyond the id and code, so any button state or
  // colour that matters has to be set on the bar beforehand.
  void Command(UINT command, WORD code = 0) {
    ::SendMessage(view_->m_hWnd, WM_COMMAND, MAKEWPARAM(command, code), 0);
  }
  // The reference o is dropped on return, so the plain pointer handed back owns nothing and is
  // good while something else holds the overlay. The result is null when the overlay is not a
  // CVectorOverlay.
  CVectorOverlay* RecordingOverlay() {
    DisplayOverlayRef o = display_->GetImageOverlay(store_, TRUE);
    return dynamic_cast<CVectorOverlay*>(o.Get());
  }
  // Paints the view afresh on every call, so the colour shows the overlay's present state. The
  // surface keeps red in the high byte and COLORREF keeps it in the low one: 0xFF0000 from the
  // surface becomes RGB(255, 0, 0).
  COLORREF PixelOverSample(int x, int y) {
    const auto surface = DrawIntoSurface(view_);
    const POINT at = OverSample(x, y);
    const DWORD p = surface->Pixel(at.x, at.y);
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }
  // The stored sample, as the store keeps it (no contrast).
  static int Raw(CImageDataStore* store, int plane, int y, int x) {
    std::vector<WORD> line(static_cast<size_t>(store->GetGeometry().m_nSamples));
    const int type = store->GetGeometry().GetChannelDataType(0);
    // 12-bit data is read as its own type and all other data as 16-bit, so one WORD per sample
    // holds the line in either case. The 8-bit store of the palette test is read this way too.
    store->ReadLine(0, 0, plane, y, static_cast<int>(line.size()), type == kImageType12Bit ? type : kImageType16Bit,
                    line.data());
    return line[static_cast<size_t>(x)];
  }
  int Sample(int plane, int y, int x) { return Raw(store_, plane, y, x); }

  // These are plain pointers that the fixture does not delete. They stay null until Open, or a
  // test doing its own set-up, fills them.
  CImageDataStore* store_ = nullptr;
  CImageDisplay* display_ = nullptr;
  COverlayDialogBar* bar_ = nullptr;
  CRecordingViewXY* view_ = nullptr;
};

}  // namespace

TEST_F(OverlayEditingViewTest, ARectangleDrawnWithTheMouseIsPaintedAndCanBeSelectedMovedAndDeleted) {
  Open(1, 20, 24);
  Command(kCmdOverlayRectangle);
  EXPECT_TRUE(bar_->IsRectangleDown());
  EXPECT_EQ(view_->GetMouseMode(), CRecordingViewWithOverlay::kDrawingMouseMode);
  Mouse(WM_LBUTTONDOWN, MK_LBUTTON, OverSample(2, 2));
  EXPECT_EQ(::GetCapture(), view_->m_hWnd) << "the drag holds the mouse";
  Mouse(WM_MOUSEMOVE, MK_LBUTTON, OverSample(8, 8));
  // The second move ends where the button is released, so the box has its final size before the
  // release arrives.
  Mouse(WM_MOUSEMOVE, MK_LBUTTON, OverSample(20, 16));
  Mouse(WM_LBUTTONUP, 0, OverSample(20, 16));
  EXPECT_NE(::GetCapture(), view_->m_hWnd);
  CVectorOverlay* overlay = RecordingOverlay();
  ASSERT_NE(overlay, nullptr);
  ASSERT_EQ(overlay->GetElementCount(), 1);
  OverlayElementInfo e;
  ASSERT_TRUE(overlay->GetElement(0, e));
  EXPECT_EQ(e.type, kOverlayRectangle);
  // The mouse drags corner 2: the box runs from the press to the release.
  EXPECT_DOUBLE_EQ(e.knots[0].x, 2);
  // Knot 0 has the left x and the bottom y, knot 1 the right x and the top y. A press at (2, 2)
  // and a release at (20, 16) therefore give (2, 16) and (20, 2).
  EXPECT_DOUBLE_EQ(e.knots[0].y, 16);
  EXPECT_DOUBLE_EQ(e.knots[1].x, 20);
  EXPECT_DOUBLE_EQ(e.knots[1].y, 2);
  EXPECT_TRUE(document_.IsModified());
  EXPECT_TRUE(bar_->m_tools.IsButtonDown(kCmdOverlaySelect)) << "back to selection mode";
  EXPECT_EQ(view_->GetDrawingKind(), 1);

  // Sample 11 is midway between the sides at 2 and 20, so the pixel belongs to the top edge and to
  // no corner.
  EXPECT_EQ(PixelOverSample(11, 2), kRed) << "the top edge over the image";
  EXPECT_NE(PixelOverSample(11, 9), kRed) << "the image inside";

  // Selected on its top edge, away from its corners, and dragged two samples right and down.
  Drag(OverSample(11, 2), OverSample(13, 4));
  ASSERT_TRUE(overlay->GetElement(0, e));
  EXPECT_DOUBLE_EQ(e.knots[0].x, 4);
  EXPECT_DOUBLE_EQ(e.knots[0].y, 18);
  EXPECT_EQ(PixelOverSample(11, 4), kRed) << "drawn where it went";
  EXPECT_NE(PixelOverSample(11, 2), kRed) << "and not where it was";

  ::SendMessage(view_->m_hWnd, WM_KEYDOWN, VK_DELETE, 0);
  EXPECT_EQ(overlay->GetElementCount(), 0);
}

TEST_F(OverlayEditingViewTest, AtEveryZoomTheMouseDrawsInImagePixels) {
  Open(1, 20, 24);
  for (int zoom : {1, -1, 2}) {
    // Each round starts empty, so that the new rectangle is element 0 and the count of 1 belongs
    // to this zoom.
    RecordingOverlay()->RemoveAllElements();
    view_->SetZoomIndex(zoom);
    RECT image{};
    // The rectangle is read after the zoom is set, because the scale and the mouse positions are
    // worked out from it.
    ASSERT_TRUE(view_->CalcImageRect(&image));
    // Screen pixels per sample, from the 24 samples of a line. An image shown 48 pixels wide would
    // give 2, and sample 4 would lie 8 pixels from its left edge.
    const double scale = (image.right - image.left) / 24.0;
    auto over = [&](int x, int y) {
      return POINT{image.left + static_cast<LONG>(x * scale), image.top + static_cast<LONG>(y * scale)};
    };
    Command(kCmdOverlayRectangle);
    Drag(over(4, 4), over(12, 10));
    ASSERT_EQ(RecordingOverlay()->GetElementCount(), 1) << "zoom " << zoom;
    OverlayElementInfo e;
    ASSERT_TRUE(RecordingOverlay()->GetElement(0, e));
    EXPECT_DOUBLE_EQ(e.knots[0].x, 4) << "zoom " << zoom;
    EXPECT_DOUBLE_EQ(e.knots[0].y, 10) << "zoom " << zoom;
    EXPECT_DOUBLE_EQ(e.knots[1].x, 12) << "zoom " << zoom;
    EXPECT_DOUBLE_EQ(e.knots[1].y, 4) << "zoom " << zoom;
    const auto surface = DrawIntoSurface(view_);
    const POINT top = over(8, 4);
    // This is the surface's own pixel value with red in the high byte, so it is not compared with
    // kRed.
    EXPECT_EQ(surface->Pixel(top.x, top.y), 0xFF0000u) << "the top edge drawn at zoom " << zoom;
  }
}

TEST_F(OverlayEditingViewTest, MagnifiedTheMouseDrawsWhereTheMagnifiedImageShows) {
  Open(1, 20, 24);
  view_->SetZoomIndex(2);
  view_->SetMagnification(1);
  // The centre is the middle of the 24 x 20 image, and the rectangle drawn below, from (10, 8) to
  // (14, 12), lies evenly around it.
  view_->SetMagnifierCentre(12, 10);
  view_->OnMagnifierScroll();
  RECT image{};
  ASSERT_TRUE(view_->CalcImageRect(&image));
  // The magnified image has its own placement, different from the image rectangle. The scale and
  // origin for the mouse come from it, or the clicks would land on other samples.
  const RECT placed = display_->ZoomPlacement(image);
  // Without a real enlargement the two rectangles would agree and the test would show nothing
  // about the magnifier.
  ASSERT_GT(placed.right - placed.left, image.right - image.left) << "the magnifier enlarges the image";
  const double scale = (placed.right - placed.left) / 24.0;
  auto over = [&](int x, int y) {
    return POINT{placed.left + static_cast<LONG>(x * scale), placed.top + static_cast<LONG>(y * scale)};
  };
  Command(kCmdOverlayRectangle);
  Drag(over(10, 8), over(14, 12));
  ASSERT_EQ(RecordingOverlay()->GetElementCount(), 1);
  OverlayElementInfo e;
  ASSERT_TRUE(RecordingOverlay()->GetElement(0, e));
  EXPECT_DOUBLE_EQ(e.knots[0].x, 10);
  EXPECT_DOUBLE_EQ(e.knots[0].y, 12);
  EXPECT_DOUBLE_EQ(e.knots[1].x, 14);
  EXPECT_DOUBLE_EQ(e.knots[1].y, 8);
}

TEST_F(OverlayEditingViewTest, ThePolygonToolTakesAKnotPerClickAndEndsWithTheRightButton) {
  Open(1, 20, 24);
  Command(kCmdOverlayClosedPolyline);
  const POINT knots[] = {OverSample(2, 2), OverSample(15, 3), OverSample(10, 15)};
  for (const POINT& at : knots) {
    // The pointer is moved with no button held, as between real clicks, so the polygon has to
    // survive moves and releases without ending.
    Mouse(WM_MOUSEMOVE, 0, at);
    Mouse(WM_LBUTTONDOWN, MK_LBUTTON, at);
    Mouse(WM_LBUTTONUP, 0, at);
    EXPECT_EQ(::GetCapture(), view_->m_hWnd) << "the mouse stays with the polygon between its clicks";
  }
  // The polygon is already an element of the overlay while it is being drawn; its complete flag
  // tells it from a finished one.
  ASSERT_EQ(RecordingOverlay()->GetElementCount(), 1);
  OverlayElementInfo e;
  ASSERT_TRUE(RecordingOverlay()->GetElement(0, e));
  EXPECT_FALSE(e.complete) << "unfinished";
  // The right press lies on the last knot and adds none: the finished polygon still has the three
  // knots clicked with the left button.
  Mouse(WM_RBUTTONDOWN, MK_RBUTTON, knots[2]);
  EXPECT_NE(::GetCapture(), view_->m_hWnd);
  ASSERT_EQ(RecordingOverlay()->GetElementCount(), 1);
  ASSERT_TRUE(RecordingOverlay()->GetElement(0, e));
  EXPECT_TRUE(e.complete);
  EXPECT_EQ(e.knots.size(), 3u);
  EXPECT_TRUE(bar_->m_tools.IsButtonDown(kCmdOverlaySelect)) << "back to selection mode";
  // A closed polygon is a region: the copy and cut buttons come on.
  EXPECT_TRUE(bar_->m_regions.IsButtonEnabled(kCmdOverlayCopyRoi));
  EXPECT_TRUE(bar_->m_extract.IsButtonEnabled(kCmdOverlayExtractRegion));
}

TEST_F(OverlayEditingViewTest, TheBarsColourWidthHideAndMeasureReachTheOverlay) {
  Open(1, 20, 24);
  // The size is in metres, 0.2 micrometres per sample in x and y. The label checked further down
  // depends on it.
  store_->SetVoxelSize(0.2e-6, 0.2e-6, 1e-6);
  Command(kCmdOverlayLine);
  Drag(OverSample(2, 10), OverSample(20, 10));
  CVectorOverlay* overlay = RecordingOverlay();
  ASSERT_EQ(overlay->GetElementCount(), 1);
  Mouse(WM_LBUTTONDOWN, MK_LBUTTON, OverSample(10, 10));  // selects the line
  Mouse(WM_LBUTTONUP, 0, OverSample(10, 10));

  // The bar holds the new colour before the command is sent, as the command itself names none. The
  // width, measure and hide steps below keep the same order.
  bar_->SetOverlayColor(RGB(0, 255, 0));
  Command(kOverlayColorWindowId);
  OverlayElementInfo e;
  ASSERT_TRUE(overlay->GetElement(0, e));
  EXPECT_EQ(e.colour, RGB(0, 255, 0)) << "the selected line";
  EXPECT_EQ(PixelOverSample(10, 10), RGB(0, 255, 0));

  bar_->SetLineWidth(4);
  // The width commands are numbered in a row from width 1, so width 4 is the first id plus 3.
  Command(kCmdOverlayWidth1 + 3);
  EXPECT_EQ(display_->GetLineWidth(store_), 4);
  ASSERT_TRUE(overlay->GetElement(0, e));
  EXPECT_EQ(e.lineWidth, 4);

  bar_->SetMeasureDown(TRUE);
  Command(kCmdOverlayMeasure);
  EXPECT_TRUE(display_->GetMeasureMode(store_));
  ASSERT_TRUE(overlay->GetElement(0, e));
  // The line runs from sample 2 to sample 20 on one line of the image: 18 x 0.2 = 3.60, at an
  // angle of 0. The escapes are the UTF-8 bytes of the micro and degree signs; a hex digit written
  // straight after one would be read as part of it.
  EXPECT_EQ(e.label, "l = 3.60 \xC2\xB5m ,  0.0 \xC2\xB0") << "18 samples of 0.2 micrometres";

  bar_->SetOverlayShown(FALSE);
  Command(kCmdOverlayHide);
  EXPECT_FALSE(display_->IsVisible(store_));
  EXPECT_NE(PixelOverSample(10, 10), RGB(0, 255, 0)) << "hidden";
  // The same command hides and shows; the state set on the bar decides which.
  bar_->SetOverlayShown(TRUE);
  Command(kCmdOverlayHide);
  EXPECT_EQ(PixelOverSample(10, 10), RGB(0, 255, 0));
}

TEST_F(OverlayEditingViewTest, ADoubleClickOnATextAsksTheBarForItsText) {
  Open(1, 20, 24);
  const DisplayOverlayPoint at{5, 6};
  ASSERT_GE(display_->GetImageOverlay(store_, TRUE)->AddText(at, 8, "nucleus"), 0);
  PixelOverSample(0, 0);  // painted once, the text knows its place
  Command(kCmdOverlaySelect);
  MSG stale{};
  // Empties the bar's queue of earlier commands, so that whatever is found later was posted by the
  // double click under test.
  while (::PeekMessage(&stale, bar_->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
  }
  Mouse(WM_LBUTTONDBLCLK, MK_LBUTTON, OverSample(20, 18));
  EXPECT_FALSE(::PeekMessage(&stale, bar_->m_hWnd, WM_COMMAND, WM_COMMAND, PM_NOREMOVE)) << "no text there";
  // Windows delivers a press and a release ahead of the double-click message, and the test keeps
  // that order. Sample (6, 7) is just inside the text that begins at (5, 6).
  Mouse(WM_LBUTTONDOWN, MK_LBUTTON, OverSample(6, 7));
  Mouse(WM_LBUTTONUP, 0, OverSample(6, 7));
  Mouse(WM_LBUTTONDBLCLK, MK_LBUTTON, OverSample(6, 7));
  // The clicks on the text added no second element.
  ASSERT_EQ(RecordingOverlay()->GetElementCount(), 1);
  MSG asked{};
  // The request is posted to the bar's window, not sent, which is why it can be taken from the
  // queue here. Its lParam names the view that asks.
  ASSERT_TRUE(::PeekMessage(&asked, bar_->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE));
  EXPECT_EQ(LOWORD(asked.wParam), kCmdOverlayText);
  EXPECT_EQ(reinterpret_cast<HWND>(asked.lParam), view_->m_hWnd);
}

TEST_F(OverlayEditingViewTest, ReleasingTheOverlayButtonEndsDrawing) {
  Open(1, 20, 24);
  view_->ShowBar(kBarSelect, TRUE);
  auto* select = view_->GetBar<CDialogBarSelectDialogBar>(kBarSelect);
  ASSERT_NE(select, nullptr);
  ASSERT_TRUE(select->SetOverlayDown(TRUE));
  Command(kCmdOverlayEllipse);
  ASSERT_EQ(view_->GetMouseMode(), CRecordingViewWithOverlay::kDrawingMouseMode);
  ASSERT_EQ(view_->GetDrawingKind(), kOverlayEllipse);
  // The button is released first and the command sent after it, as the command does not say which
  // way the button went.
  select->SetOverlayDown(FALSE);
  Command(CRecordingViewWithOverlay::kOverlayToolbar);
  EXPECT_EQ(view_->GetMouseMode(), 0);
  EXPECT_EQ(view_->GetDrawingKind(), 0);
  // With the drawing kind back at 0 the same drag that would have drawn an ellipse leaves the
  // overlay empty.
  Drag(OverSample(3, 3), OverSample(9, 9));
  EXPECT_EQ(RecordingOverlay()->GetElementCount(), 0);
}

TEST_F(OverlayEditingViewTest, EachMouseModeEditsItsOwnOverlayOrNone) {
  Open(1, 20, 24);
  CVectorOverlay* recording = RecordingOverlay();
  DisplayOverlayRef toolA = DisplayOverlayRef::Adopt(CreateDisplayOverlay());
  DisplayOverlayRef toolB = DisplayOverlayRef::Adopt(CreateDisplayOverlay());
  // The two tool overlays are attached by different routes, one through the view and the other
  // straight to the display. No case expects tool B's overlay to be edited, so it stands as a
  // check that drags do not stray into it.
  view_->OnToolAAttachRegion(toolA.Get());
  display_->AttachToolOverlay(1, toolB.Get());
  struct Case {
    int mode;
    IDisplayOverlay* edited;  // null: none
  } cases[] = {{0, nullptr}, {1, recording}, {4, recording}, {6, toolA.Get()},
               // Mode 7 moves the FCS markers' position, it draws nothing.
               {7, nullptr}};
  for (const Case& c : cases) {
    view_->ResetControlBars(c.mode);
    // All three overlays are emptied and set to draw rectangles, so the mouse mode alone decides
    // which of them receives the drag.
    for (IDisplayOverlay* o : {static_cast<IDisplayOverlay*>(recording), toolA.Get(), toolB.Get()}) {
      o->RemoveAllElements();
      o->SetDrawingMode(kOverlayRectangle, TRUE);
    }
    Drag(OverSample(3, 3), OverSample(9, 9));
    for (IDisplayOverlay* o : {static_cast<IDisplayOverlay*>(recording), toolA.Get(), toolB.Get()})
      EXPECT_EQ(o->GetElementCount(), o == c.edited ? 1 : 0) << "mouse mode " << c.mode;
  }
  // Delete takes the tool-A region's current element first.
  view_->ResetControlBars(6);
  Drag(OverSample(3, 3), OverSample(9, 9));
  ASSERT_EQ(toolA->GetElementCount(), 1);
  ::SendMessage(view_->m_hWnd, WM_KEYDOWN, VK_DELETE, 0);
  EXPECT_EQ(toolA->GetElementCount(), 0);
}

TEST_F(OverlayEditingViewTest, ToolARegionsLieInTheScanFrameOfAnImageFittedToTheScanRegions) {
  Open(1, 20, 24);
  // The image was scanned as the bounding box of two scan regions of a
  // 64 x 48 frame: it begins at frame sample 7, line 5.
  yrel::document::testing::RecordingTreeBuilder tree;
  tree.Track(1, {{"Ch1", true}}, {});
  tree.recording->SetSamplesPerLine(64);
  tree.recording->SetLinesPerPlane(48);
  tree.recording->SetScanMode("Plane");
  tree.recording->SetUseROIs(-1);
  // The box around both regions runs from (7, 5) to (30, 24). Counted with both ends that is 24
  // samples by 20 lines, the size of the image opened above.
  const OverlayPoint a[2] = {{7, 5}, {20, 14}}, b[2] = {{12, 10}, {30, 24}};
  ASSERT_TRUE(tree.recording->GetRoiOverlay()->AddElement(kOverlayRectangle, 2, a));
  ASSERT_TRUE(tree.recording->GetRoiOverlay()->AddElement(kOverlayRectangle, 2, b));
  store_->SetRecording(tree.recording);
  // dx and dy are what must be added to an image position to get the scan frame position: nothing
  // when the frame was not fitted, the corner of the bounding box when it was.
  struct Case {
    long fitted;
    double dx, dy;
  } cases[] = {{0, 0, 0}, {-1, 7, 5}};
  for (const Case& c : cases) {
    tree.recording->SetFitFramesizeToROIs(c.fitted);
    // A new overlay for each round keeps the count at 1 and leaves no element placed by the other
    // offset.
    DisplayOverlayRef toolA = DisplayOverlayRef::Adopt(CreateDisplayOverlay());
    view_->ResetControlBars(CRecordingViewWithOverlay::kToolAMouseMode);
    ASSERT_TRUE(view_->OnToolAAttachRegion(toolA.Get()));
    toolA->SetDrawingMode(kOverlayRectangle, TRUE);
    Drag(OverSample(3, 3), OverSample(9, 9));
    auto* region = dynamic_cast<CVectorOverlay*>(toolA.Get());
    ASSERT_NE(region, nullptr);
    ASSERT_EQ(region->GetElementCount(), 1) << "fitted " << c.fitted;
    OverlayElementInfo e;
    ASSERT_TRUE(region->GetElement(0, e));
    // For the fitted case the drag from (3, 3) to (9, 9) is stored as (10, 14) and (16, 8), that
    // is with 7 added to each x and 5 to each y.
    EXPECT_DOUBLE_EQ(e.knots[0].x, 3 + c.dx) << "fitted " << c.fitted;
    EXPECT_DOUBLE_EQ(e.knots[0].y, 9 + c.dy) << "fitted " << c.fitted;
    EXPECT_DOUBLE_EQ(e.knots[1].x, 9 + c.dx) << "fitted " << c.fitted;
    EXPECT_DOUBLE_EQ(e.knots[1].y, 3 + c.dy) << "fitted " << c.fitted;
    // Detached before toolA gives up its reference at the end of the round.
    view_->OnToolAAttachRegion(nullptr);
  }
}

TEST_F(OverlayEditingViewTest, ToolBLoadsACopyOfItsOverlayAndSelectsItsElements) {
  Open(1, 20, 24);
  DisplayOverlayRef regions = DisplayOverlayRef::Adopt(CreateDisplayOverlay());
  // A rectangle is given by two opposite corners and an ellipse by three points, hence the
  // different counts passed below.
  const DisplayOverlayPoint a[2] = {{2, 2}, {6, 6}}, b[3] = {{13, 13}, {16, 13}, {13, 15}};
  regions->AddElement(kOverlayRectangle, a, 2);
  regions->AddElement(kOverlayEllipse, b, 3);
  view_->ResetControlBars(CRecordingViewWithOverlay::kToolBMouseMode);
  ASSERT_TRUE(view_->OnToolBLoadOverlay(regions.Get()));
  ASSERT_EQ(RecordingOverlay()->GetElementCount(), 2);
  // Emptying the source shows whether the view's overlay shares its elements; the count of 2 must
  // not change.
  regions->RemoveAllElements();
  EXPECT_EQ(RecordingOverlay()->GetElementCount(), 2) << "a copy, not the tool's overlay";
  // The markers' selection comes down the document's marker link.
  EXPECT_EQ(document_.m_xFcsPositionLink.SelectMarker(1), 1);
  // Elements count from 0, so marker 1 is the ellipse, the second one added.
  EXPECT_EQ(RecordingOverlay()->GetSelectedElement(), 1);
}

TEST_F(OverlayEditingViewTest, APressOutsideTheImageDropsTheSelectionAndADragStaysInItsCell) {
  Open(1, 20, 24);
  const DisplayOverlayPoint box[2] = {{2, 2}, {20, 16}};
  ASSERT_GE(display_->AddElement(store_, kOverlayRectangle, box, 2), 0);
  Command(kCmdOverlaySelect);
  Mouse(WM_LBUTTONDOWN, MK_LBUTTON, OverSample(6, 6));
  Mouse(WM_LBUTTONUP, 0, OverSample(6, 6));
  ASSERT_EQ(RecordingOverlay()->GetSelectedElement(), 0);
  RECT image{};
  view_->CalcImageRect(&image);
  // A press 20 pixels beyond the bottom right corner hits no cell's image. The selection becomes
  // -1, meaning none, while the current cell is kept.
  Mouse(WM_LBUTTONDOWN, MK_LBUTTON, POINT{image.right + 20, image.bottom + 20});
  Mouse(WM_LBUTTONUP, 0, POINT{image.right + 20, image.bottom + 20});
  EXPECT_EQ(RecordingOverlay()->GetSelectedElement(), -1);
  EXPECT_EQ(view_->GetCurrentOverlayCell(), 0) << "the cell stays";
  // A drag that leaves the image keeps moving the element in the image's frame.
  Drag(OverSample(11, 2), POINT{image.right + 4, image.top + 6});
  OverlayElementInfo e;
  ASSERT_TRUE(RecordingOverlay()->GetElement(0, e));
  // The box is taken by its top edge at sample 11 and released 4 pixels past the right edge, at 24
  // + 4 = 28 with one pixel per sample. The shift is 17, so the left side goes from 2 to 19: the
  // movement is not cut off at the image's edge.
  EXPECT_DOUBLE_EQ(e.knots[0].x, 2 + (24 + 4 - 11));
}

TEST_F(OverlayEditingViewTest, APastedRegionFollowsItsFrameWhenTheFrameIsDragged) {
  Open(1, 20, 24, kImageType12Bit);
  const DisplayOverlayPoint box[2] = {{12, 10}, {18, 16}};
  ASSERT_GE(display_->AddElement(store_, kOverlayRectangle, box, 2), 0);
  view_->ShowBar(kBarSelect, TRUE);
  auto* select = view_->GetBar<CDialogBarSelectDialogBar>(kBarSelect);
  ASSERT_NE(select, nullptr);
  ASSERT_TRUE(select->SetOverlayDown(TRUE));
  Command(CRecordingViewWithOverlay::kCopyRegion);
  const RECT region = document_.ViewManager().RegionClipboard().GetMask().rect;
  // A probe two samples in from the region's corner. The paste lands in the image's top left
  // corner, so this value has to turn up at (2, 2).
  const int copied = Sample(0, region.top + 2, region.left + 2);
  const int before = Sample(0, 2, 2), underTarget = Sample(0, 5, 7);
  Command(CRecordingViewWithOverlay::kPasteRegion);
  ASSERT_EQ(Sample(0, 2, 2), copied);
  RECT frame{};
  ASSERT_TRUE(display_->GetPasteFrame(&frame, 1.0));
  EXPECT_EQ(frame.left, 0);
  EXPECT_EQ(frame.right, region.right - region.left);

  // The frame is dragged in selection mode, and the check after the command makes sure that
  // changing the mode has not ended the paste.
  Command(kCmdOverlaySelect);
  ASSERT_TRUE(display_->GetPasteFrame(&frame, 1.0));
  // The drag moves the frame by 5 samples and 3 lines, so its corner goes from (0, 0) to (5, 3)
  // and the probe from (2, 2) to (7, 5).
  Drag(OverSample(2, 2), OverSample(7, 5));
  ASSERT_TRUE(display_->GetPasteFrame(&frame, 1.0));
  EXPECT_EQ(frame.left, 5);
  const RECT at = document_.ViewManager().RegionUndoStore().GetRect();
  EXPECT_EQ(at.left, 5);
  EXPECT_EQ(at.top, 3);
  EXPECT_EQ(Sample(0, 2, 2), before) << "what lay under the paste is back";
  EXPECT_EQ(Sample(0, 5, 7), copied) << "the region went with the frame";
  EXPECT_EQ(RecordingOverlay()->GetElementCount(), 1) << "the frame drag moved no element";
  Command(CRecordingViewWithOverlay::kUndoPaste);
  // The undo works at the paste's new place, so the undo store must have taken in the pixels there
  // when the frame moved.
  EXPECT_EQ(Sample(0, 5, 7), underTarget);
  EXPECT_FALSE(display_->GetPasteFrame(&frame, 1.0)) << "the frame goes with the paste";
}

TEST_F(OverlayEditingViewTest, ARegionSubStackAsksForTheClosedElementsMask) {
  Open(3, 20, 24);
  // With no closed element there is no region to cut out, and the command must not ask the session
  // for anything.
  Command(CRecordingViewWithOverlay::kExtractSubStack);
  EXPECT_TRUE(session_.subStacks.empty()) << "no closed element";
  // The centre, then the end of each half axis: 6 samples to the right and 5 lines down.
  const DisplayOverlayPoint ellipse[3] = {{10, 7}, {16, 7}, {10, 12}};
  ASSERT_GE(display_->AddElement(store_, kOverlayEllipse, ellipse, 3), 0);
  DWORD* bits = nullptr;
  RECT rect{};
  // The mask is built directly as well, to know the rectangle the request should carry. The bits
  // belong to the caller and are freed at once, as the rectangle is all that is needed.
  ASSERT_TRUE(display_->MakeRoiMask(&bits, &rect, store_, -1, FALSE));
  std::free(bits);
  Command(CRecordingViewWithOverlay::kExtractSubStack);
  ASSERT_EQ(session_.subStacks.size(), 1u);
  const auto& asked = session_.subStacks[0];
  EXPECT_EQ(asked.rect.left, rect.left);
  EXPECT_EQ(asked.rect.top, rect.top);
  EXPECT_EQ(asked.rect.right, rect.right);
  EXPECT_EQ(asked.rect.bottom, rect.bottom);
  ASSERT_EQ(asked.bits.size(), RegionMaskBytes(rect.right - rect.left, rect.bottom - rect.top));
  const int cx = (rect.right - rect.left) / 2, cy = (rect.bottom - rect.top) / 2;
  // Inside takes positions counted from the corner of the mask's rectangle, not from the image's.
  // Half its width and height is therefore the ellipse's centre, and (0, 0) is a corner of the box
  // that the ellipse does not reach.
  EXPECT_TRUE(asked.Inside(cx, cy)) << "the centre lies inside the ellipse";
  EXPECT_FALSE(asked.Inside(0, 0)) << "the corner lies outside the ellipse";
}

// The overlay button shows the bar only when the user options want the bar.
TEST_F(OverlayEditingViewTest, TheOverlayButtonShowsTheBarOnlyWhenTheUserWantsIt) {
  Open(1, 20, 24);
  CRecordingViewOptions options;
  // The manager is given the address of a local object, so the changes made to options in the loop
  // reach it without another call.
  document_.ViewManager().SetViewOptions(&options);
  view_->ShowBar(kBarSelect, TRUE);
  auto* select = view_->GetBar<CDialogBarSelectDialogBar>(kBarSelect);
  ASSERT_NE(select, nullptr);
  CImageWindowBars* bars = document_.ViewManager().GetWindowPart()->GetBars();
  const struct {
    BOOL wanted;
    bool shown;
  } cases[] = {{FALSE, false}, {TRUE, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wanted);
    // The bar is hidden at the start of each round, or the bar opened by Open or by an earlier
    // round would pass for one shown by the button.
    view_->ShowBar(kBarOverlay, FALSE);
    ASSERT_FALSE(bars->IsBarShown(kBarOverlay));
    options.m_overlayBar = c.wanted;
    ASSERT_TRUE(select->SetOverlayDown(TRUE));
    Command(CRecordingViewWithOverlay::kOverlayToolbar);
    EXPECT_EQ(bars->IsBarShown(kBarOverlay) != FALSE, c.shown);
  }
  // Taken back before options goes out of scope, so that the manager keeps no pointer to a dead
  // object.
  document_.ViewManager().SetViewOptions(nullptr);
}

// Every display reset hands the palette elements the recording's tables
// again, and the undo of a paste is offered whenever the window has its
// undo store, which undoes nothing while it is empty.
TEST_F(OverlayEditingViewTest, AResetHandsThePaletteTheTablesAndUndoIsAlwaysOffered) {
  // Open passes 1 as Fill's second argument, and this test needs a store with more than one
  // channel's table, so it repeats Open's steps with 3.
  store_ = Fill(document_, 3, 1, 1, 20, 24, kImageType8Bit);
  view_ = OpenXY();
  ASSERT_NE(view_, nullptr);
  display_ = document_.ViewManager().GetImageDisplay();
  view_->ShowBar(kBarOverlay, TRUE);
  bar_ = view_->GetBar<COverlayDialogBar>(kBarOverlay);
  ASSERT_NE(bar_, nullptr);
  CChannelLookupTables* tables = nullptr;
  ASSERT_TRUE(store_->GetLookupTables(&tables) && tables);
  BYTE inverted[256];
  for (int v = 0; v < 256; ++v) inverted[v] = static_cast<BYTE>(255 - v);
  ASSERT_TRUE(tables->SetCurveFromTable8(1, inverted));
  // Gives back the use that came with GetLookupTables; the tables are not touched through this
  // pointer afterwards.
  tables->DropUse();
  // The changed curve reaches the overlay with this reset, so the palette is read after it.
  view_->ResetDisplay();
  const BYTE* palette = RecordingOverlay()->GetPaletteTables();
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ(palette[0], 0) << "red: channel 0's table";
  // The tables lie one after another, 256 bytes each, so channel 1 begins at 256. Its inverted
  // curve turns 0 into 255 and 255 into 0.
  EXPECT_EQ(palette[256 + 0], 255) << "green: channel 1's inverted table";
  EXPECT_EQ(palette[256 + 255], 0);

  EXPECT_FALSE(document_.ViewManager().RegionUndoStore().HasPaste());
  EXPECT_TRUE(bar_->m_regions.IsButtonEnabled(kCmdOverlayUndoPaste));
  // The button is enabled although the store holds no paste, so the command can arrive with
  // nothing to undo. It must change neither the pixels nor the document's modified flag.
  const int before = Raw(store_, 0, 3, 3);
  Command(CRecordingViewWithOverlay::kUndoPaste);
  EXPECT_EQ(Raw(store_, 0, 3, 3), before);
  EXPECT_FALSE(document_.IsModified());
}

// A cut leaves what it cleared in the undo store: undoing the paste puts
// the region's pixels back where they were.
TEST_F(OverlayEditingViewTest, TheUndoOfACutPutsTheRegionsPixelsBack) {
  Open(1, 20, 24, kImageType12Bit);
  const DisplayOverlayPoint box[2] = {{12, 10}, {18, 16}};
  ASSERT_GE(display_->AddElement(store_, kOverlayRectangle, box, 2), 0);
  const int inside = Sample(0, 13, 15), outside = Sample(0, 2, 2);
  // A cut writes 0, so a sample that was 0 already could not show that the cut or its undo did
  // anything.
  ASSERT_NE(inside, 0);
  Command(CRecordingViewWithOverlay::kCutRegion);
  ASSERT_EQ(Sample(0, 13, 15), 0) << "cut";
  // A reference to the manager's own store, so the later HasPaste calls see what each command did
  // to it.
  const CRegionUndoStore& undo = document_.ViewManager().RegionUndoStore();
  ASSERT_TRUE(undo.HasPaste());
  EXPECT_EQ(undo.GetRect().left, document_.ViewManager().RegionClipboard().GetMask().rect.left);
  Command(CRecordingViewWithOverlay::kUndoPaste);
  EXPECT_EQ(Sample(0, 13, 15), inside);
  EXPECT_EQ(Sample(0, 2, 2), outside);
  EXPECT_FALSE(undo.HasPaste());
  // A copy commits: nothing is left to undo.
  Command(CRecordingViewWithOverlay::kCutRegion);
  // The second cut fills the undo store again; the copy then empties it without restoring the
  // pixels through an undo.
  Command(CRecordingViewWithOverlay::kCopyRegion);
  EXPECT_FALSE(undo.HasPaste());
}

// A floating paste follows a position setter whenever it was taken at
// another value of that position, even when the display had been moved
// there already.
TEST_F(OverlayEditingViewTest, APasteTakenAtAnotherPlaneFollowsThePlaneSetter) {
  Open(2, 20, 24, kImageType12Bit);
  const DisplayOverlayPoint box[2] = {{12, 10}, {18, 16}};
  ASSERT_GE(display_->AddElement(store_, kOverlayRectangle, box, 2), 0);
  view_->ShowBar(kBarSelect, TRUE);
  auto* select = view_->GetBar<CDialogBarSelectDialogBar>(kBarSelect);
  ASSERT_NE(select, nullptr);
  ASSERT_TRUE(select->SetOverlayDown(TRUE));
  display_->Parameters().SetSectionZ(0);
  Command(CRecordingViewWithOverlay::kCopyRegion);
  const RECT region = document_.ViewManager().RegionClipboard().GetMask().rect;
  const int copied = Sample(0, region.top + 2, region.left + 2);
  const int plane0 = Sample(0, 2, 2), plane1 = Sample(1, 2, 2);
  // The planes must differ at the probe, or the old and the new plane could not be told apart
  // below.
  ASSERT_NE(plane0, plane1);
  Command(CRecordingViewWithOverlay::kPasteRegion);
  ASSERT_EQ(Sample(0, 2, 2), copied);
  // The store remembers the plane the paste was taken at. That remembered value, not the
  // display's, is what the setter has to compare with.
  ASSERT_EQ(document_.ViewManager().RegionUndoStore().GetPosition(CRegionUndoStore::kPlane), 0);
  // The display is now at plane 1 while the paste still belongs to plane 0. A setter that compared
  // its argument with the display would see no change and leave the paste behind.
  display_->Parameters().SetSectionZ(1);  // moved without the setter
  view_->SetPlanePosition(1);
  EXPECT_EQ(Sample(0, 2, 2), plane0) << "the old plane has its pixels back";
  EXPECT_EQ(Sample(1, 2, 2), copied) << "pasted again on the new plane";
  EXPECT_EQ(document_.ViewManager().RegionUndoStore().GetPosition(CRegionUndoStore::kPlane), 1);
}
