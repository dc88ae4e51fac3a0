// The overlay edited in every cell of the split, gallery and time-image
// views: the mouse draws in the image of the cell it pressed in, a gesture
// stays in its cell, a press outside every cell selects nothing, only the
// changed areas are painted again, Delete asks before it takes every
// element, and region pixels move between the cells' planes and times.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "dataserver/display/ImageDisplay.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/toolbars/bars/OverlayDialogBar.h"
#include "dataserver/views/base/RecordingViewWithOverlay.h"
#include "dataserver/views/modes/RecordingViewGallery.h"
#include "dataserver/document/tests/RecordingDocumentSupport.h"
#include "dataserver/views/window/RegisterImageWindowViews.h"
#include "dataserver/views/window/WindowModeView.h"
#include "dataserver/views/window/tests/ViewTestSupport.h"
#include "platform/afx/FrameWnd.h"
#include "platform/win/gdi/DisplayMetrics.h"
#include "platform/win/VirtualKeys.h"

namespace {

// An 8 by 6 image is large enough for two separate boxes and small enough that the copy test can
// give each sample of four planes its own byte value (see Value). The two sizes differ, so an
// exchange of samples and lines would show.
constexpr int kCellSamples = 8, kCellLines = 6;

// One view set-up run by the looped tests. Where cell equals other, as in the x-t case with its
// single image, the checks on a neighbouring cell are skipped. Both indices must be below the
// view's cell count, which Open asserts.
struct CellCase {
  const char* name;
  int mode;         // view mode
  int galleryMode;  // -1: not a gallery
  int channels, times, planes;
  int cell;   // the cell drawn in
  int other;  // another cell (for copy and paste)
};

// The order matters: two tests pick entries by index, [2] for the gallery of planes and [4] for
// x-t, so new cases belong at the end. In the split view of three channels, cells 0 to 2 are the
// channels and cell 3 is the mixed one.
constexpr CellCase kCases[] = {
    {"split, three channels", kViewModeSplitXY, -1, 3, 1, 1, 1, 2},
    {"split, the mixed cell", kViewModeSplitXY, -1, 3, 1, 1, 3, 0},
    {"gallery of planes", kViewModeGallery, CRecordingViewGallery::kZ, 1, 1, 4, 2, 1},
    {"gallery of times", kViewModeGallery, CRecordingViewGallery::kTime, 1, 4, 1, 3, 0},
    {"x-t", kViewModeXT, -1, 1, 6, 1, 0, 0},
    {"split x-t", kViewModeSplitXT, -1, 2, 6, 1, 1, 0},
};

class OverlayCellsViewTest : public RecordingDocumentTest {
 protected:
  void SetUp() override {
    RecordingDocumentTest::SetUp();
    // One fixed monitor of 1280 by 1024 keeps the window layout independent of the machine that
    // runs the test.
    yrel::platform::SetDisplayMonitors({{{0, 0, 1280, 1024}, {0, 0, 1280, 1024}}});
    RegisterImageWindowViews();
  }
  // The window and document go first, while the session, the engine and the base fixture they work
  // with still exist. The factory is class-wide state, so it is cleared here rather than left for
  // the next test.
  void TearDown() override {
    Close();
    CImageWindowPart::SetFactory(nullptr);
    RecordingDocumentTest::TearDown();
  }
  // Builds a fresh document and window for one case, closing the previous one first, so a loop can
  // call it again and again. The gallery mode, fit and zoom are set before the layout is
  // calculated, because the cell count and rectangles come from that layout. The closing
  // UpdateWindow carries out the pending paint before a test sends input.
  void Open(const CellCase& c, int type = kImageType16Bit) {
    Close();
    document_ = std::make_unique<CRecordingDocument>();
    document_->SetSession(&session_);
    store_ = Fill(*document_, c.channels, c.times, c.planes, kCellLines, kCellSamples, type);
    ASSERT_TRUE(document_->ViewManager().CreateImageWindow(c.mode, TRUE, TRUE));
    auto* handle = dynamic_cast<CWindowModeView*>(document_->ViewManager().GetCurrentView());
    view_ = handle ? dynamic_cast<CRecordingViewWithOverlay*>(handle->GetView()) : nullptr;
    ASSERT_NE(view_, nullptr);
    view_->ShowBar(kBarOverlay, TRUE);
    ASSERT_NE(view_->GetBar<COverlayDialogBar>(kBarOverlay), nullptr);
    ::MoveWindow(view_->m_hWnd, 0, 0, 300, 240, TRUE);
    if (c.galleryMode >= 0) {
      auto* gallery = dynamic_cast<CRecordingViewGallery*>(view_);
      ASSERT_NE(gallery, nullptr);
      gallery->SetGalleryMode(c.galleryMode);
    }
    // With fitting off and a fixed zoom index the scale is known: 8 samples become 16 window
    // pixels, whatever the window size. The points made by Over depend on this.
    view_->SetFitToWindow(FALSE);
    view_->SetZoomIndex(1);
    ASSERT_TRUE(view_->CalcImageLayout());
    ASSERT_GT(view_->GetOverlayCellCount(), std::max(c.cell, c.other));
    display_ = document_->ViewManager().GetImageDisplay();
    ::UpdateWindow(view_->m_hWnd);
  }
  // Does nothing when no document is open, so tests may call it and TearDown may call it again.
  // Only view_ is cleared; store_ and display_ must not be used until the next Open sets them.
  void Close() {
    if (!document_) return;
    // The unique_ptr owns the document. With auto-delete on, destroying the frame would delete the
    // document as its last view closes, and the reset below would delete it a second time.
    document_->SetAutoDelete(FALSE);
    if (CFrameWnd* frame = document_->ViewManager().GetFrameWindow()) frame->DestroyWindow();
    document_.reset();
    view_ = nullptr;
  }
  void Send(UINT message, WPARAM keys, POINT at) {
    ::SendMessage(view_->m_hWnd, message, keys, MAKELPARAM(at.x, at.y));
  }
  void Command(UINT command) { ::SendMessage(view_->m_hWnd, WM_COMMAND, MAKEWPARAM(command, 0), 0); }
  // A move halfway comes before the one to the end point, so the view sees the pointer travel with
  // the button held. The release carries no key flags, as the button is already up by then.
  void DragIn(POINT from, POINT to) {
    Send(WM_LBUTTONDOWN, MK_LBUTTON, from);
    Send(WM_MOUSEMOVE, MK_LBUTTON, POINT{(from.x + to.x) / 2, (from.y + to.y) / 2});
    Send(WM_MOUSEMOVE, MK_LBUTTON, to);
    Send(WM_LBUTTONUP, 0, to);
  }
  void Click(POINT at) {
    Send(WM_LBUTTONDOWN, MK_LBUTTON, at);
    Send(WM_LBUTTONUP, 0, at);
  }
  // Calculates the layout again before reading it, so the rectangle fits the current window. An
  // index out of range throws from at() instead of reading past the end.
  RECT Cell(int index) {
    view_->CalcImageLayout();
    return view_->GetCellRects().at(static_cast<size_t>(index));
  }
  // Window pixels per image pixel (zoom 1 here).
  static constexpr int kScale = 2;
  // The window point over image pixel (x, y) of a cell.
  POINT Over(int cell, int x, int y) {
    const RECT r = Cell(cell);
    return POINT{r.left + kScale * x, r.top + kScale * y};
  }
  // Looks the overlay up anew on each call. The local reference ends on return, so use the pointer
  // at once and don't keep it across Close or Open.
  CVectorOverlay* Overlay() {
    DisplayOverlayRef o = display_->GetImageOverlay(store_, TRUE);
    return dynamic_cast<CVectorOverlay*>(o.Get());
  }
  // The 8-bit samples the copy test writes, and what the store holds.
  static int Value(int t, int z, int y, int x) { return x + 8 * y + 64 * (z + t); }
  int Sample(int t, int z, int y, int x) {
    std::vector<BYTE> line(kCellSamples);
    store_->ReadLine(0, t, z, y, kCellSamples, kImageType8Bit, line.data());
    return line[static_cast<size_t>(x)];
  }
  // The plane and time a gallery cell shows (the single image of the other views: 0, 0).
  static void CellPosition(const CellCase& c, int cell, int* t, int* z) {
    *t = c.galleryMode == CRecordingViewGallery::kTime ? cell : 0;
    *z = c.galleryMode == CRecordingViewGallery::kZ ? cell : 0;
  }

  // Members are destroyed in reverse order, so the document goes before the session and engine
  // declared above it.
  StoreGreyEngine engine_;
  SessionDouble session_;
  std::unique_ptr<CRecordingDocument> document_;
  CImageDataStore* store_ = nullptr;
  CImageDisplay* display_ = nullptr;
  CRecordingViewWithOverlay* view_ = nullptr;
};

}  // namespace

// The client area is filled with a sentinel colour before the drag. A pixel that still has this
// colour afterwards was not painted, which is how the test tells a partial repaint from a full
// one.
TEST_F(OverlayCellsViewTest, ARectangleDrawnInACellLandsInItsImageAndOnlyChangedAreasArePainted) {
  for (const CellCase& c : kCases) {
    SCOPED_TRACE(c.name);
    Open(c);
    // The image source of the cell: x-t shows samples across and time down.
    const RECT cell = Cell(c.cell);
    ASSERT_EQ(cell.right - cell.left, kScale * kCellSamples);
    Command(kCmdOverlayRectangle);
    ::UpdateWindow(view_->m_hWnd);
    FillClientWithSentinel(view_->m_hWnd);
    Send(WM_LBUTTONDOWN, MK_LBUTTON, Over(c.cell, 1, 1));
    Send(WM_MOUSEMOVE, MK_LBUTTON, Over(c.cell, 2, 2));
    Send(WM_MOUSEMOVE, MK_LBUTTON, Over(c.cell, 4, 3));
    const bool others = c.cell != c.other;
    if (others) {
      // While the mouse drags only the cell drawn in is painted again.
      const WindowPicture dragging = CaptureClient(view_->m_hWnd);
      // Image point (2, 1) lies on the top edge of the box dragged from (1, 1) to (4, 3), between
      // its corners.
      const POINT in = Over(c.cell, 2, 1), beside = Over(c.other, 2, 1);
      EXPECT_EQ(dragging.At(in.x, in.y), 0xFF0000u) << "drawn while dragging";
      EXPECT_EQ(dragging.At(beside.x, beside.y), kSentinelColour) << "another cell waits for the release";
    }
    Send(WM_LBUTTONUP, 0, Over(c.cell, 4, 3));
    EXPECT_EQ(view_->GetCurrentOverlayCell(), c.cell);
    ASSERT_EQ(Overlay()->GetElementCount(), 1);
    OverlayElementInfo e;
    ASSERT_TRUE(Overlay()->GetElement(0, e));
    EXPECT_EQ(e.type, kOverlayRectangle);
    // The drag ran from top left to bottom right, yet knot 0 holds the left side with the larger y
    // and knot 1 the right side with the smaller y. The tolerance of 0.5 image pixels is one
    // window pixel at this scale.
    EXPECT_NEAR(e.knots[0].x, 1, 0.5);
    EXPECT_NEAR(e.knots[0].y, 3, 0.5);
    EXPECT_NEAR(e.knots[1].x, 4, 0.5);
    EXPECT_NEAR(e.knots[1].y, 1, 0.5);
    EXPECT_TRUE(document_->IsModified());

    const WindowPicture picture = CaptureClient(view_->m_hWnd);
    ASSERT_GT(picture.cx, 0);
    const POINT edge = Over(c.cell, 2, 1);
    EXPECT_EQ(picture.At(edge.x, edge.y), 0xFF0000u) << "the top edge in the cell drawn in";
    if (others) {
      const POINT beside = Over(c.other, 2, 1);
      EXPECT_EQ(picture.At(beside.x, beside.y), 0xFF0000u) << "and, released, in every cell";
    }
    EXPECT_EQ(picture.At(1, 1), kSentinelColour) << "what lies outside the cells is not painted again";
    Close();
  }
}

TEST_F(OverlayCellsViewTest, APressOutsideEveryCellSelectsNothingAndAGestureStaysInItsCell) {
  for (const CellCase& c : kCases) {
    SCOPED_TRACE(c.name);
    Open(c);
    const DisplayOverlayPoint box[2] = {{1, 1}, {3, 3}};
    ASSERT_GE(display_->AddElement(store_, kOverlayRectangle, box, 2), 0);
    Command(kCmdOverlaySelect);
    Click(Over(c.cell, 2, 1));
    ASSERT_EQ(Overlay()->GetSelectedElement(), 0);
    EXPECT_EQ(view_->GetCurrentOverlayCell(), c.cell);
    Click(POINT{1, 1});
    EXPECT_EQ(Overlay()->GetSelectedElement(), -1) << "deselected outside every cell";
    EXPECT_EQ(view_->GetCurrentOverlayCell(), c.cell) << "the cell stays";
    // Dragged out over the cell's left edge (into the cell or gap beside
    // it): the move is in the pressed cell's frame, so the box goes left.
    const RECT cell = Cell(c.cell);
    // The press on the top edge selects the box again. The pointer goes from 4 pixels right of the
    // cell's left edge to 3 pixels left of it: 7 window pixels, or 3.5 image pixels to the left.
    DragIn(Over(c.cell, 2, 1), POINT{cell.left - 3, Over(c.cell, 2, 1).y});
    OverlayElementInfo e;
    ASSERT_TRUE(Overlay()->GetElement(0, e));
    EXPECT_LT(e.knots[0].x, 1) << "moved left in its own cell";
    Close();
  }
}

TEST_F(OverlayCellsViewTest, DeleteAsksBeforeItTakesEveryElementAndTakesASelectedOneAtOnce) {
  for (const CellCase& c : kCases) {
    SCOPED_TRACE(c.name);
    Open(c);
    const DisplayOverlayPoint a[2] = {{1, 1}, {3, 3}}, b[2] = {{4, 2}, {6, 4}};
    ASSERT_GE(display_->AddElement(store_, kOverlayRectangle, a, 2), 0);
    ASSERT_GE(display_->AddElement(store_, kOverlayRectangle, b, 2), 0);
    Command(kCmdOverlaySelect);
    Click(POINT{1, 1});  // nothing selected
    // Reading the shown messages also empties the list, so each later count covers just one press
    // of Delete.
    Shown();
    struct Step {
      int answer;
      int left;  // elements after Delete
    } steps[] = {{IDNO, 2}, {IDYES, 0}};
    for (const Step& s : steps) {
      answer_ = s.answer;
      ::SendMessage(view_->m_hWnd, WM_KEYDOWN, VK_DELETE, 0);
      EXPECT_EQ(Overlay()->GetElementCount(), s.left) << "answer " << s.answer;
      const std::vector<std::string> asked = Shown();
      ASSERT_EQ(asked.size(), 1u);
      EXPECT_EQ(asked[0], "Do you want to delete all drawing elements?");
    }
    // A selected element goes without a question.
    ASSERT_GE(display_->AddElement(store_, kOverlayRectangle, a, 2), 0);
    ASSERT_GE(display_->AddElement(store_, kOverlayRectangle, b, 2), 0);
    // The point (2, 1) is on the edge of the first box only, so one element is selected and the
    // other must survive.
    Click(Over(c.cell, 2, 1));
    ASSERT_GE(Overlay()->GetSelectedElement(), 0);
    ::SendMessage(view_->m_hWnd, WM_KEYDOWN, VK_DELETE, 0);
    EXPECT_EQ(Overlay()->GetElementCount(), 1);
    EXPECT_TRUE(Shown().empty());
    answer_ = IDOK;
    Close();
  }
}

TEST_F(OverlayCellsViewTest, ARegionCopiedInOneCellIsPastedIntoAnotherCellsImage) {
  for (const CellCase& c : kCases) {
    if (c.galleryMode < 0) continue;  // one plane and time point in the other views
    SCOPED_TRACE(c.name);
    Open(c, kImageType8Bit);  // the region engine moves 8- and 12-bit samples
    std::vector<BYTE> line(kCellSamples);
    for (int t = 0; t < c.times; ++t)
      for (int z = 0; z < c.planes; ++z)
        for (int y = 0; y < kCellLines; ++y) {
          for (int x = 0; x < kCellSamples; ++x) line[static_cast<size_t>(x)] = static_cast<BYTE>(Value(t, z, y, x));
          ASSERT_TRUE(store_->WriteLine(0, t, z, y, kCellSamples, kImageType8Bit, line.data()));
        }
    const DisplayOverlayPoint box[2] = {{4, 2}, {7, 5}};
    ASSERT_GE(display_->AddElement(store_, kOverlayRectangle, box, 2), 0);
    Command(kCmdOverlaySelect);
    // The point (1, 4) lies outside the box, so the click changes the current cell without
    // touching the element.
    Click(Over(c.cell, 1, 4));  // the cell becomes the current one
    ASSERT_EQ(view_->GetCurrentOverlayCell(), c.cell);
    int t = 0, z = 0, pt = 0, pz = 0;
    CellPosition(c, c.cell, &t, &z);
    CellPosition(c, c.other, &pt, &pz);
    Command(CRecordingViewWithOverlay::kCopyRegion);
    const RECT region = document_->ViewManager().RegionClipboard().GetMask().rect;
    ASSERT_LT(region.left, region.right);
    // The paste puts the region's corner at the image's origin, so the sample one in from that
    // corner must turn up at (1, 1). With a region starting at (4, 2) in plane 2 this is 157,
    // against 73 at (1, 1) of plane 1.
    const int copied = Sample(t, z, region.top + 1, region.left + 1);
    const int before = Sample(pt, pz, 1, 1);
    ASSERT_NE(copied, before);
    // Filling the store and adding the box came earlier, so the flag is cleared to let the later
    // check speak for the paste alone.
    document_->SetModifiedFlag(FALSE);
    Click(Over(c.other, 1, 4));
    ASSERT_EQ(view_->GetCurrentOverlayCell(), c.other);
    Command(CRecordingViewWithOverlay::kPasteRegion);
    EXPECT_EQ(Sample(pt, pz, 1, 1), copied) << "pasted into the other cell's image";
    // A paste that went to the copied cell's image by mistake would have overwritten this very
    // sample.
    EXPECT_EQ(Sample(t, z, 1, 1), Value(t, z, 1, 1)) << "the copied cell's image is unchanged";
    EXPECT_TRUE(document_->IsModified());
    Command(CRecordingViewWithOverlay::kUndoPaste);
    EXPECT_EQ(Sample(pt, pz, 1, 1), before);
    Close();
  }
}

TEST_F(OverlayCellsViewTest, ASubStackIsExtractedFromAGalleryCellsRegion) {
  Open(kCases[2]);
  const DisplayOverlayPoint ellipse[3] = {{2, 1}, {6, 1}, {2, 4}};
  ASSERT_GE(display_->AddElement(store_, kOverlayEllipse, ellipse, 3), 0);
  Command(kCmdOverlaySelect);
  // The click at the image's last sample and line makes cell 2 current before the command runs.
  Click(Over(2, 7, 5));
  Command(CRecordingViewWithOverlay::kExtractSubStack);
  ASSERT_EQ(session_.subStacks.size(), 1u);
  DWORD* bits = nullptr;
  RECT rect{};
  // The expected rectangle comes from the display's own mask of the same overlay. The mask bits
  // are not needed and are the caller's to free.
  ASSERT_TRUE(display_->MakeRoiMask(&bits, &rect, store_, -1, FALSE));
  std::free(bits);
  EXPECT_EQ(session_.subStacks[0].rect.left, rect.left);
  EXPECT_EQ(session_.subStacks[0].rect.right, rect.right);
  EXPECT_EQ(session_.subStacks[0].rect.bottom, rect.bottom);
}

// Both lines span 4 pixels. At 0.2 µm per sample that is 0.80 µm along samples, while along time
// it adds no length. The end points stay within 6 times and 8 samples, so the same coordinates
// suit both orientations.
TEST_F(OverlayCellsViewTest, MeasurementsInATimeImageCountTheSampleAxisOnly) {
  const CellCase tx{"t-x", kViewModeTX, -1, 1, 6, 1, 0, 0};
  const struct {
    const CellCase& view;
    DisplayOverlayPoint from, to;
    const char* length;
  } cases[] = {
      {kCases[4], {1, 1}, {5, 1}, "l = 0.80 \xC2\xB5m"},  // x-t: samples across
      {kCases[4], {1, 1}, {1, 5}, "l = 0.00 \xC2\xB5m"},  // and time down
      {tx, {1, 1}, {5, 1}, "l = 0.00 \xC2\xB5m"},         // t-x: time across
      {tx, {1, 1}, {1, 5}, "l = 0.80 \xC2\xB5m"},         // and samples down
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.view.name);
    Open(c.view);
    store_->SetVoxelSize(0.2e-6, 0.5e-6, 1e-6);
    const DisplayOverlayPoint line[2] = {c.from, c.to};
    ASSERT_GE(display_->AddElement(store_, kOverlayLine, line, 2), 0);
    view_->GetBar<COverlayDialogBar>(kBarOverlay)->SetMeasureDown(TRUE);
    Command(kCmdOverlayMeasure);
    OverlayElementInfo e;
    ASSERT_TRUE(Overlay()->GetElement(0, e));
    // A prefix test: rfind from position 0 can match only at the start, so the label may go on
    // with further text after the length.
    EXPECT_EQ(e.label.rfind(c.length, 0), 0u) << e.label;
    Close();
  }
}

TEST_F(OverlayCellsViewTest, EnteringTheDisplayEndsDrawingAndTheBarFollowsTheEditor) {
  for (const CellCase& c : kCases) {
    SCOPED_TRACE(c.name);
    Open(c);
    Command(kCmdOverlayRectangle);
    ASSERT_EQ(view_->GetDrawingKind(), kOverlayRectangle);
    display_->SetLineWidth(store_, 5, FALSE);
    auto* bar = view_->GetBar<COverlayDialogBar>(kBarOverlay);
    // The bar is given a width that differs from the display's 5, so reading 5 afterwards shows
    // that ResetDisplay refreshed the bar.
    bar->SetLineWidth(1);
    view_->ResetDisplay();
    EXPECT_EQ(view_->GetDrawingKind(), 0);
    EXPECT_EQ(bar->GetLineWidth(), 5);
    DragIn(Over(c.cell, 1, 1), Over(c.cell, 4, 3));
    EXPECT_EQ(Overlay()->GetElementCount(), 0) << "nothing is drawn";
    Close();
  }
}
