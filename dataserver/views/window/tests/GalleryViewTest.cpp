// The gallery view: its mode follows what the recording has, cells and
// positions map both ways, the slice bar redraws only for dimensions that
// are not tiled, labels carry time, wavelength and z in their units, and
// every cell paints its own plane.
#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

#include "dataserver/document/testing/ScriptedScanJob.h"
#include "dataserver/document/tests/RecordingDocumentSupport.h"
#include "dataserver/overlay/RecordingTimeLine.h"
#include "dataserver/toolbars/bars/DialogBarSelectDialogBar.h"
#include "dataserver/toolbars/bars/GalleryDialogBar.h"
#include "dataserver/toolbars/bars/SliceDialogBar.h"
#include "dataserver/views/modes/AnnotationWindow.h"
#include "dataserver/views/modes/GalleryCellPainter.h"
#include "platform/base/ManualClock.h"
#include "dataserver/views/modes/RecordingViewGallery.h"
#include "dataserver/views/window/RegisterImageWindowViews.h"
#include "dataserver/views/window/WindowModeView.h"
#include "dataserver/views/window/tests/ViewTestSupport.h"
#include "platform/afx/FrameWnd.h"
#include "platform/base/Module.h"
#include "platform/win/InputState.h"
#include "platform/win/gdi/DisplayMetrics.h"

namespace {

using G = CRecordingViewGallery;

// Each Open builds a new document, frame and gallery view. view_ and store_ belong to that
// document's window and data and must be fetched anew after another Open or Close.
class GalleryViewTest : public RecordingDocumentTest {
 protected:
  void SetUp() override {
    RecordingDocumentTest::SetUp();
    yrel::platform::SetDisplayMonitors({{{0, 0, 1280, 1024}, {0, 0, 1280, 1024}}});
    RegisterImageWindowViews();
  }
  void TearDown() override {
    Close();
    CImageWindowPart::SetFactory(nullptr);
    RecordingDocumentTest::TearDown();
  }
  void Open(int channels, int times, int planes, int lines, bool spectral = false) {
    // Lets a test open several recordings in turn, as the table tests do, with one window at a
    // time.
    Close();
    document_ = std::make_unique<CRecordingDocument>();
    document_->SetSession(&session_);
    store_ = Fill(*document_, channels, times, planes, lines, 8);
    // Separates a lambda stack from a recording that merely has several channels; the lambda modes
    // depend on it.
    store_->SetSpectral(spectral ? TRUE : FALSE);
    ASSERT_TRUE(document_->ViewManager().CreateImageWindow(kViewModeGallery, TRUE, TRUE));
    auto* handle = dynamic_cast<CWindowModeView*>(document_->ViewManager().GetCurrentView());
    view_ = handle ? dynamic_cast<G*>(handle->GetView()) : nullptr;
    ASSERT_NE(view_, nullptr);
    ::MoveWindow(view_->m_hWnd, 0, 0, 400, 300, TRUE);
  }
  // The window point of sample (5, 2) in the cell of the mode, at zoom 2;
  // (-1, -1) when the layout fails.
  POINT SamplePointInCell(int mode, int cell) {
    view_->SetGalleryMode(mode);
    // Puts the dimensions that the cells do not tile at position 0, so that earlier slider moves
    // do not change what a cell shows.
    view_->OnSliceBarMoved(0, 0, 0);
    const bool laidOut = view_->CalcImageLayout() != FALSE;
    EXPECT_TRUE(laidOut);
    if (!laidOut) return POINT{-1, -1};
    const RECT r = view_->GetCellRects().at(static_cast<size_t>(cell));
    return POINT{r.left + 2 * 5 + 1, r.top + 2 * 2 + 1};
  }
  // An unwritten one-channel image of 8 samples (image kind -1: as made) for
  // a scan to fill, shown at zoom 1 in the mode.
  void OpenForScan(int times, int planes, int lines, int imageKind, int mode) {
    Close();
    document_ = std::make_unique<CRecordingDocument>();
    document_->SetSession(&session_);
    ASSERT_EQ(document_->GetMainStore(&store_), 1);
    const int types[1] = {kImageType16Bit};
    ASSERT_TRUE(store_->Allocate(1, times, planes, lines, 8, types, 0, nullptr));
    // A negative kind leaves the store with the kind it was made with.
    if (imageKind >= 0) store_->SetImageKind(imageKind);
    ASSERT_TRUE(document_->ViewManager().CreateImageWindow(kViewModeGallery, TRUE, TRUE));
    auto* handle = dynamic_cast<CWindowModeView*>(document_->ViewManager().GetCurrentView());
    view_ = handle ? dynamic_cast<G*>(handle->GetView()) : nullptr;
    ASSERT_NE(view_, nullptr);
    ::MoveWindow(view_->m_hWnd, 0, 0, 400, 300, TRUE);
    view_->SetZoomIndex(1);
    view_->SetGalleryMode(mode);
    // The cell rectangles that the scan tests read next come from this layout.
    ASSERT_TRUE(view_->CalcImageLayout());
  }
  // Does nothing when no document is open. The frame goes before the document, and self-deletion
  // is switched off because document_ owns the object.
  void Close() {
    if (!document_) return;
    document_->SetAutoDelete(FALSE);
    if (CFrameWnd* frame = document_->ViewManager().GetFrameWindow()) frame->DestroyWindow();
    document_.reset();
  }
  StoreGreyEngine engine_;
  SessionDouble session_;
  std::unique_ptr<CRecordingDocument> document_;
  CImageDataStore* store_ = nullptr;
  G* view_ = nullptr;
};

}  // namespace

TEST_F(GalleryViewTest, TheModeFallsBackToWhatTheRecordingHas) {
  // A combined mode falls back to the part the recording has: time and z with three time points
  // and one plane becomes time, or the lambda stack's time mode when the data are spectral. With
  // one line per frame even a single time point gives the time mode.
  struct Case {
    const char* name;
    int channels, times, planes, lines;
    bool spectral;
    int mode, after;
  } cases[] = {
      {"one image of several lines", 1, 1, 1, 4, false, G::kZ, G::kZ},
      {"one line per frame", 1, 1, 1, 1, false, G::kZ, G::kTime},
      {"time and z without planes", 1, 3, 1, 4, false, G::kTimeAndZ, G::kTime},
      {"the same of a lambda stack", 3, 3, 1, 4, true, G::kTimeAndZ, G::kLambdaStackTime},
      {"z of a time series", 1, 3, 1, 4, false, G::kZ, G::kTime},
      {"lambda without spectral data", 2, 1, 4, 4, false, G::kLambda, G::kZ},
      {"lambda of a lambda stack", 3, 1, 4, 4, true, G::kLambda, G::kLambda},
      {"lambda and z without planes", 3, 1, 1, 4, true, G::kLambdaAndZ, G::kLambda},
      {"time and lambda without spectral data", 1, 3, 1, 4, false, G::kTimeAndLambda, G::kTime},
      {"time of a stack", 1, 1, 4, 4, false, G::kTime, G::kZ},
      {"time and z of a stack in time", 1, 2, 3, 4, false, G::kTimeAndZ, G::kTimeAndZ},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(c.channels, c.times, c.planes, c.lines, c.spectral);
    // Sets a mode the recording may not support; the adjustment below is what brings it back.
    view_->SetGalleryMode(c.mode);
    view_->AdjustGalleryMode();
    EXPECT_EQ(view_->GetGalleryMode(), c.after);
  }
}

TEST_F(GalleryViewTest, TheBarOffersTheModesTheRecordingHasAndAClickOnOneTilesItsDimension) {
  ASSERT_NO_FATAL_FAILURE(Open(1, 3, 4, 6));
  CGalleryDialogBar* bar = view_->GetBar<CGalleryDialogBar>(kBarGallery);
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(bar->m_hWnd) << "the gallery shows its bar";
  // For 3 time points, 4 planes and no spectral data the three lambda buttons must be off.
  const struct {
    int button;
    bool enabled;
  } buttons[] = {{kCmdGalleryZ, true},        {kCmdGalleryTime, true},      {kCmdGalleryTimeZ, true},
                 {kCmdGalleryLambda, false},  {kCmdGalleryLambdaZ, false}, {kCmdGalleryTimeLambda, false},
                 {kCmdGallerySubset, true}};
  for (const auto& b : buttons) EXPECT_EQ(bar->m_toolbar.IsButtonEnabled(b.button) != 0, b.enabled) << b.button;
  EXPECT_EQ(bar->GetGalleryType(), kCmdGalleryZ);
  EXPECT_EQ(view_->GetImageCellCount(), 4) << "one cell a plane";

  // Goes through the toolbar, so the button's command is tested together with the mode it sets.
  ClickToolbarButton(bar->m_toolbar, kCmdGalleryTime);
  EXPECT_EQ(view_->GetGalleryMode(), G::kTime);
  EXPECT_EQ(view_->GetImageCellCount(), 3) << "one cell a time point";

  // A recording of one plane: the mode falls back to time and the bar shows it.
  ASSERT_NO_FATAL_FAILURE(Open(1, 3, 1, 6));
  // Open has replaced the window, so the earlier bar pointer no longer holds.
  bar = view_->GetBar<CGalleryDialogBar>(kBarGallery);
  EXPECT_FALSE(bar->m_toolbar.IsButtonEnabled(kCmdGalleryZ));
  EXPECT_EQ(bar->GetGalleryType(), kCmdGalleryTime);
}

TEST_F(GalleryViewTest, CellsAndPositionsMapBothWays) {
  // Three different counts, so that a mix-up of two dimensions changes the number of cells or
  // their order.
  Open(4, 2, 3, 4, true);  // Z 3, T 2, L 4
  struct Case {
    int mode, count;
  } cases[] = {{G::kZ, 3},         {G::kTime, 2},          {G::kLambda, 4}, {G::kTimeAndZ, 6},
               {G::kLambdaAndZ, 12}, {G::kTimeAndLambda, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    view_->SetGalleryMode(c.mode);
    ASSERT_EQ(view_->GetImageCellCount(), c.count);
    // A round trip for each cell: the positions a cell reports must lead back to the same cell,
    // with dimensions that are not tiled taking no part.
    for (int cell = 0; cell < c.count; ++cell) {
      int plane, time, lambda;
      view_->GetCellPositions(cell, &plane, &time, &lambda);
      EXPECT_EQ(view_->GetCellOfPosition(plane, time, lambda), cell);
    }
  }
  view_->SetGalleryMode(G::kLambdaAndZ);
  int plane, time, lambda;
  // Here the channels run across, four to a row, so cell 11 is row 2, column 3: plane 2 and
  // channel 3.
  view_->GetCellPositions(2 * 4 + 3, &plane, &time, &lambda);
  EXPECT_EQ(plane, 2);
  EXPECT_EQ(lambda, 3);
  view_->SetGalleryMode(G::kTimeAndLambda);
  // Here the two time points run across and the channels down: cell 5 = 2 * 2 + 1 is row 2, column
  // 1, which is channel 2 at time point 1.
  view_->GetCellPositions(5, &plane, &time, &lambda);
  EXPECT_EQ(time, 1);
  EXPECT_EQ(lambda, 2);
  view_->SetGalleryMode(G::kTimeAndZ);
  ASSERT_TRUE(view_->CalcImageLayout());
  EXPECT_EQ(view_->GetColumns(), 2) << "time across";
  EXPECT_EQ(view_->GetRows(), 3) << "planes down";
}

TEST_F(GalleryViewTest, TheSliceBarRedrawsOnlyForDimensionsNotTiled) {
  Open(4, 2, 3, 4, true);
  struct Case {
    int mode;
    int plane, time, lambda;
    bool redraws;
  } cases[] = {{G::kTimeAndZ, 0, 1, 0, false}, {G::kTimeAndZ, 0, 0, 2, true}, {G::kZ, 2, 0, 0, false},
               {G::kZ, 0, 1, 0, true},         {G::kLambdaAndZ, 0, 0, 3, false}, {G::kLambdaAndZ, 0, 1, 0, true},
               {G::kTimeAndLambda, 1, 0, 0, true}};
  for (const Case& c : cases) {
    view_->SetGalleryMode(c.mode);
    // Starts each case from the same positions, so that the next call moves exactly one dimension.
    view_->OnSliceBarMoved(0, 0, 0);
    // The return value tells whether the cells need drawing. With time and z tiled, a move in time
    // changes nothing shown, while a move in the channel does.
    EXPECT_EQ(view_->OnSliceBarMoved(c.plane, c.time, c.lambda) != FALSE, c.redraws) << c.mode;
  }
}

// The slice bar offers a slider only for a dimension of two or more
// positions that the cells do not tile, and follows each mode button: a
// dimension no longer tiled shows the slider's position.
TEST_F(GalleryViewTest, TheSliceBarOffersOnlyTheDimensionsTheCellsDoNotTile) {
  struct Case {
    const char* name;
    int channels, times, planes;
    bool spectral;
    int button;  // 0: as the gallery opens
    bool plane, time, lambda;  // the sliders offered
  } cases[] = {
      {"z of a stack in time", 1, 3, 4, false, 0, false, true, false},
      {"time of a stack in time", 1, 3, 4, false, kCmdGalleryTime, true, false, false},
      {"time and z of a stack in time", 1, 3, 4, false, kCmdGalleryTimeZ, false, false, false},
      {"z of a lambda stack", 3, 1, 4, true, 0, false, false, true},
      {"lambda of a lambda stack", 3, 1, 4, true, kCmdGalleryLambda, true, false, false},
      {"lambda and z of a lambda stack", 3, 2, 4, true, kCmdGalleryLambdaZ, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Open(c.channels, c.times, c.planes, 6, c.spectral));
    CGalleryDialogBar* gallery = view_->GetBar<CGalleryDialogBar>(kBarGallery);
    CSliceDialogBar* slice = view_->GetBar<CSliceDialogBar>(kBarSlice);
    CDialogBarSelectDialogBar* select = view_->GetBar<CDialogBarSelectDialogBar>(kBarSelect);
    ASSERT_TRUE(gallery && slice && select);
    // Set while z may still be tiled and the slider without effect; once a mode button frees the
    // planes, the view must take up this position.
    slice->SetFirstSliderPos(2);
    if (c.button) ClickToolbarButton(gallery->m_toolbar, c.button);
    // In the order of the slice bar's columns: plane, time, lambda.
    const bool offered[3] = {c.plane, c.time, c.lambda};
    for (int i = 0; i < 3; ++i) {
      const CSliceDialogBar::Column& column = slice->m_columns[i];
      // A slider counts as offered only when its column is both shown and enabled.
      EXPECT_EQ(column.Visible() && column.enabled, offered[i]) << "slider " << i;
    }
    // With no dimension left to slide, as in time and z of a stack without spectral data, the
    // button for the slice bar is off as well.
    EXPECT_EQ(select->m_tools.IsButtonEnabled(kCmdShowSliceBar) != FALSE, c.plane || c.time || c.lambda);
    int plane = -1, time = -1, lambda = -1;
    view_->GetPositions(&plane, &time, &lambda);
    // Checked only after a click on a mode, since no click means that the planes are tiled from
    // the start.
    if (c.button && c.plane) EXPECT_EQ(plane, 2) << "the plane slider's position is shown";
  }
}

TEST_F(GalleryViewTest, LabelsCarryTimeWavelengthAndZInTheirUnits) {
  struct Case {
    const char* name;
    int times, planes;
    int mode, cell;
    // The span of the whole series picks the time unit, not the cell's own time: 2 points at 5 s
    // give seconds, at 0.005 s milliseconds, at 0.001 s microseconds. A voxel below a micrometre
    // adds a decimal to z.
    double interval, voxelZ;
    // In a grid the top row carries the times and the left column the z positions. With two
    // columns, cell 0 is in both, cell 1 in the top row, and cell 3 in neither. The bytes C2 B5
    // are the micro sign in UTF-8.
    const char* label;
  } cases[] = {
      {"ten seconds in all", 2, 1, G::kTime, 1, 5.0, 1e-6, "5.000 s"},
      {"a hundredth of a second", 2, 1, G::kTime, 1, 0.005, 1e-6, "5.00 ms"},
      {"shorter", 2, 1, G::kTime, 1, 0.001, 1e-6, "1000.000000 \xC2\xB5s"},
      {"z at a micrometre voxel", 1, 3, G::kZ, 2, 1.0, 1e-6, "2.0 \xC2\xB5m"},
      {"z at a finer voxel", 1, 3, G::kZ, 2, 1.0, 5e-7, "1.00 \xC2\xB5m"},
      {"the grid's top-left cell", 2, 3, G::kTimeAndZ, 0, 5.0, 1e-6, "0.000 s\n0.0 \xC2\xB5m"},
      {"inside the grid: nothing", 2, 3, G::kTimeAndZ, 3, 5.0, 1e-6, ""},
      {"the top row", 2, 3, G::kTimeAndZ, 1, 5.0, 1e-6, "5.000 s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(1, c.times, c.planes, 4);
    store_->SetTimeInterval(c.interval);
    store_->SetVoxelSize(1e-7, 1e-7, c.voxelZ);
    view_->SetGalleryMode(c.mode);
    view_->SetLabels(TRUE, 0xFFFFFF);
    // A grid label depends on the cell's row and column, so the layout comes first.
    ASSERT_TRUE(view_->CalcImageLayout());
    EXPECT_EQ(view_->GetCellLabel(c.cell), c.label);
  }
  view_->SetLabels(FALSE, 0);
  EXPECT_EQ(view_->GetCellLabel(0), "");
}

// The full screen, the clipboard's picture and the print sheet carry the
// cells' labels as the window does.
// The pixels of one colour in the view's fitted picture of w x h on black:
// their count and the rows they span.
struct ColourPixels {
  // The rows stay at -1 when no pixel of the colour is found.
  int count = 0, top = -1, bottom = -1;
};
// Draws the view into a memory bitmap on black and scans it. The result tells how many pixels have
// the colour and between which rows they lie.
ColourPixels FittedPixelsOf(G* view, int w, int h, COLORREF colour) {
  HDC screen = ::GetDC(nullptr);
  HDC memory = ::CreateCompatibleDC(screen);
  // Made to match the screen: a new memory context holds a monochrome bitmap, and one made to
  // match that would have no colours.
  HBITMAP bitmap = ::CreateCompatibleBitmap(screen, w, h);
  ::ReleaseDC(nullptr, screen);
  HGDIOBJ old = ::SelectObject(memory, bitmap);
  CDC dc(memory);
  const RECT whole{0, 0, w, h};
  ::FillRect(memory, &whole, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
  // EXPECT and not ASSERT, because ASSERT needs a function that returns nothing; the clean-up
  // below also runs either way.
  EXPECT_TRUE(view->DrawImageFitted(&dc, &whole));
  ColourPixels found;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (::GetPixel(memory, x, y) == colour) {
        ++found.count;
        // Rows are scanned downwards, so the first hit is the top row and the last one the bottom.
        if (found.top < 0) found.top = y;
        found.bottom = y;
      }
  ::SelectObject(memory, old);
  ::DeleteObject(bitmap);
  ::DeleteDC(memory);
  return found;
}

TEST_F(GalleryViewTest, TheFittedPictureCarriesTheLabels) {
  Open(1, 1, 3, 4);
  store_->SetVoxelSize(1e-7, 1e-7, 1e-6);
  view_->SetGalleryMode(G::kZ);
  view_->SetLabels(FALSE, 0);
  // The image is grey, so pure red can come from the labels alone, and with the labels off there
  // must be none.
  EXPECT_EQ(FittedPixelsOf(view_, 400, 300, RGB(255, 0, 0)).count, 0);
  view_->SetLabels(TRUE, RGB(255, 0, 0));
  EXPECT_GT(FittedPixelsOf(view_, 400, 300, RGB(255, 0, 0)).count, 10) << "the labels in their colour";
}

// A picture of the gallery drawn twice as large carries its labels twice as
// high, as it does the cells.
TEST_F(GalleryViewTest, ALabelScalesWithThePictureItIsDrawnInto) {
  Open(1, 1, 1, 40);
  store_->SetVoxelSize(1e-7, 1e-7, 1e-6);
  view_->SetGalleryMode(G::kZ);
  view_->SetLabels(TRUE, RGB(255, 0, 0));
  view_->SetZoomIndex(2);
  // The cell is 8 x 40 samples: the picture's height decides its scale.
  const ColourPixels small = FittedPixelsOf(view_, 200, 320, RGB(255, 0, 0));
  // With 320 rows each of the 40 lines is 8 pixels high and the cell 64 wide; with 640 rows it is
  // 16 and 128. The width has room to spare in both, so the scale doubles exactly.
  const ColourPixels large = FittedPixelsOf(view_, 400, 640, RGB(255, 0, 0));
  ASSERT_GT(small.count, 0);
  ASSERT_GT(large.count, 0);
  // The label's height in rows, both ends included. Font sizes are rounded to whole pixels, so the
  // test allows 1.6 to 2.4 and not just 2.
  const double ratio = double(large.bottom - large.top + 1) / double(small.bottom - small.top + 1);
  EXPECT_GT(ratio, 1.6) << "rows " << small.top << "-" << small.bottom << " and " << large.top << "-" << large.bottom;
  EXPECT_LT(ratio, 2.4);
}

TEST_F(GalleryViewTest, EachCellPaintsItsPlaneWithSeparators) {
  Open(1, 1, 4, 4);
  // Zoom index 1 draws a sample as 2 x 2 pixels, which is where the factors of 2 in the pixel
  // positions come from.
  view_->SetZoomIndex(1);
  view_->Invalidate();
  view_->UpdateWindow();
  const std::vector<RECT> cells = view_->GetCellRects();
  ASSERT_EQ(cells.size(), 4u);
  const WindowPicture picture = CaptureClient(view_->m_hWnd);
  for (int cell = 0; cell < 4; ++cell)
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 8; ++x) {
        const DWORD grey = static_cast<DWORD>((x + 10 * y + 100 * cell) & 0xFF) * 0x010101u;
        EXPECT_EQ(picture.At(cells[cell].left + 2 * x, cells[cell].top + 2 * y), grey) << cell;
      }
  // A RECT's right edge lies just outside it, so this is the first pixel after the cell.
  EXPECT_EQ(picture.At(cells[0].right, cells[0].top), 0xFFFFFFu) << "the separator";
}

namespace {

// The grey engine, taking 30 ms of the test clock for every picture and
// noting which plane it drew on which thread.
class SlowEngine final : public IDisplayRenderingEngine {
 public:
  // Puts itself in as the engine for all drawing and keeps the one it replaces, which the
  // destructor puts back. It must be declared after the clock, so that it goes first.
  explicit SlowEngine(yrel::platform::ManualClock& clock) : clock_(clock), previous_(SetDisplayRenderingEngine(this)) {}
  ~SlowEngine() override { SetDisplayRenderingEngine(previous_); }
  int IsStoreReadable(CImageDataStore* s) override { return grey_.IsStoreReadable(s); }
  int RenderDisplayBitmap(CDisplayBitmap* b, CRowBuffer* r1, CRowBuffer* r2, CImageDataStore* s, CDisplayParameters* p,
                          double h, WORD v, BOOL q) override {
    {
      // Both the window's thread and the painter's draw through this engine. The lock covers the
      // note alone; the clock and the drawing run outside it.
      std::lock_guard<std::mutex> guard(lock);
      drawn.emplace_back(p->m_sectionZ, std::this_thread::get_id());
    }
    // Time passes before the picture is made, so a caller that checks the clock after the call
    // finds 30 ms gone.
    clock_.Advance(30);
    return grey_.RenderDisplayBitmap(b, r1, r2, s, p, h, v, q);
  }
  int GetImageExtent(RECT* o, CDisplayParameters* p, CImageDataStore* s, int k, double sc, BOOL q) override {
    return grey_.GetImageExtent(o, p, s, k, sc, q);
  }
  int MapImageToOutput(double v[4], POINT i, POINT* o, CDisplayParameters* p, CImageDataStore* s, double sc,
                       BOOL q) override {
    return grey_.MapImageToOutput(v, i, o, p, s, sc, q);
  }
  int MapOutputToImage(double v[4], POINT i, POINT* o, CDisplayParameters* p, CImageDataStore* s, double sc,
                       BOOL q) override {
    return grey_.MapOutputToImage(v, i, o, p, s, sc, q);
  }
  int ScaleCoordinate(int a, int b, int c) override { return grey_.ScaleCoordinate(a, b, c); }
  int UnscaleCoordinate(int a, int b, int c) override { return grey_.UnscaleCoordinate(a, b, c); }
  int RenderOverlayPass(CDisplayBitmap*, int, int, const RECT&, CRowBuffer*, CRowBuffer*, CDisplayParameters*,
                        CImageDataStore*, BOOL) override {
    // Reports success and draws nothing, so the pictures hold the grey image alone.
    return 1;
  }
  // Hands out a copy made under the lock, as the painter may be adding entries meanwhile.
  std::vector<std::pair<int, std::thread::id>> Drawn() {
    std::lock_guard<std::mutex> guard(lock);
    return drawn;
  }

 private:
  StoreGreyEngine grey_;
  yrel::platform::ManualClock& clock_;
  IDisplayRenderingEngine* previous_;
  std::mutex lock;
  std::vector<std::pair<int, std::thread::id>> drawn;
};

}  // namespace

TEST_F(GalleryViewTest, APaintOverItsBudgetLeavesTheRestToThePainterWhichTheViewShows) {
  yrel::platform::ManualClock clock;
  constexpr int kCells = 100;
  Open(1, 1, kCells, 4);
  ::MoveWindow(view_->m_hWnd, 0, 0, 900, 700, TRUE);
  view_->SetZoomIndex(1);
  ::UpdateWindow(view_->m_hWnd);
  // Installed after the first paint, so that its list and the clock start with the repaint below.
  SlowEngine slow(clock);
  ::InvalidateRect(view_->m_hWnd, nullptr, TRUE);
  ::UpdateWindow(view_->m_hWnd);
  std::vector<std::pair<int, std::thread::id>> direct;
  // The painter may have begun before the list is read, so entries from its thread are left out of
  // the paint's own count.
  for (const auto& entry : slow.Drawn())
    if (entry.second == std::this_thread::get_id()) direct.push_back(entry);
  // 30 ms a cell: cells 0 to 6 start within 200 ms, the rest waits.
  ASSERT_EQ(direct.size(), 7u);
  // Cell 6 starts at 180 ms, and cell 7 would start at 210 ms, past the 200.
  for (size_t i = 0; i < direct.size(); ++i) {
    EXPECT_EQ(direct[i].first, static_cast<int>(i));
    EXPECT_EQ(direct[i].second, std::this_thread::get_id());
  }
  const std::vector<RECT> cells = view_->GetCellRects();
  ASSERT_EQ(cells.size(), static_cast<size_t>(kCells));
  ASSERT_NE(view_->GetCellPainter(), nullptr);
  WindowPicture before = CaptureClient(view_->m_hWnd);
  EXPECT_EQ(before.At(cells[99].left + 1, cells[99].top + 1), 0u) << "a deferred cell is black until drawn";
  // The painter waits by the clock when its queue is empty, so one timed waiter means that all the
  // deferred cells are drawn.
  ASSERT_TRUE(clock.WaitForTimedWaiters(1)) << "the painter is idle";
  const auto all = slow.Drawn();
  ASSERT_EQ(all.size(), static_cast<size_t>(kCells)) << "every cell once";
  for (int i = 7; i < kCells; ++i) {
    // The painter goes on where the paint stopped, from cell 7 to cell 99, and does not repeat the
    // first seven.
    EXPECT_EQ(all[static_cast<size_t>(i)].first, i) << "cyclic order after the last drawn";
    EXPECT_NE(all[static_cast<size_t>(i)].second, std::this_thread::get_id()) << "drawn by the painter";
  }
  before = CaptureClient(view_->m_hWnd);
  EXPECT_EQ(before.At(cells[99].left + 1, cells[99].top + 1), 0u) << "the painter never draws into the window";
  // The finished cells reach the window through messages, so this thread must dispatch them before
  // the picture can change.
  MSG message{};
  while (::PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&message);
  const WindowPicture after = CaptureClient(view_->m_hWnd);
  for (int cell = 0; cell < kCells; ++cell)
    EXPECT_EQ(after.At(cells[cell].left + 2 * 2, cells[cell].top + 2 * 1),
              static_cast<DWORD>((2 + 10 + 100 * cell) & 0xFF) * 0x010101u)
        << cell;
  // Leaving the gallery stops its painter.
  ASSERT_TRUE(document_->ViewManager().SwitchMode(kViewModeXY, TRUE, FALSE));
  // The view outlives the switch of mode, but its painter must have ended.
  EXPECT_EQ(view_->GetCellPainter(), nullptr);
}

TEST_F(GalleryViewTest, AfterAnEmptyQueueThePainterSearchesFromTheFirstCell) {
  yrel::platform::ManualClock clock;
  constexpr int kCells = 20;
  Open(1, 1, kCells, 4);
  ::MoveWindow(view_->m_hWnd, 0, 0, 900, 700, TRUE);
  view_->SetZoomIndex(1);
  ::UpdateWindow(view_->m_hWnd);
  SlowEngine slow(clock);
  ::InvalidateRect(view_->m_hWnd, nullptr, TRUE);
  ::UpdateWindow(view_->m_hWnd);
  CGalleryCellPainter* painter = view_->GetCellPainter();
  ASSERT_NE(painter, nullptr);
  ASSERT_TRUE(clock.WaitForTimedWaiters(1)) << "the painter is idle";
  // The count from which the later entries are read: the repaint and the painter together drew
  // each of the 20 cells once.
  ASSERT_EQ(slow.Drawn().size(), static_cast<size_t>(kCells));
  // Cell 5 alone, then the queue runs empty.
  ASSERT_TRUE(painter->QueueCell(5));
  // Wakes the idle painter, which then finds the queued cell; the wait below ends when the queue
  // is empty again.
  clock.Advance(50);
  ASSERT_TRUE(clock.WaitForTimedWaiters(1));
  // The next search starts at cell 0, not after cell 5.
  ASSERT_TRUE(painter->QueueCell(7));
  // Queued after 7 on purpose. A search going on from cell 5 would meet 7 first, one from the
  // start meets 2, and the order of queueing must not count.
  ASSERT_TRUE(painter->QueueCell(2));
  clock.Advance(50);
  ASSERT_TRUE(clock.WaitForTimedWaiters(1));
  const auto drawn = slow.Drawn();
  ASSERT_EQ(drawn.size(), static_cast<size_t>(kCells + 3));
  EXPECT_EQ(drawn[kCells].first, 5);
  EXPECT_EQ(drawn[kCells + 1].first, 2);
  EXPECT_EQ(drawn[kCells + 2].first, 7);
}

// Uses a bare painter without a view, so the queue is tested with nothing drawn.
TEST(GalleryCellPainterQueue, ACellQueuedTwiceWaitsOnceAndAClearEmptiesTheQueue) {
  auto* painter = new CGalleryCellPainter;
  EXPECT_FALSE(painter->QueueCell(-1));
  EXPECT_TRUE(painter->QueueCell(3));
  // Queueing a waiting cell again succeeds as well, so callers need not ask first.
  EXPECT_TRUE(painter->QueueCell(3));
  EXPECT_TRUE(painter->QueueCell(0));
  EXPECT_TRUE(painter->IsQueued(3));
  EXPECT_FALSE(painter->IsQueued(2));
  // An index far beyond the queued ones gives FALSE, so the query needs no range check by the
  // caller.
  EXPECT_FALSE(painter->IsQueued(40));
  painter->ClearQueue();
  EXPECT_FALSE(painter->IsQueued(3));
  EXPECT_FALSE(painter->IsQueued(0));
  painter->Release();
}

TEST_F(GalleryViewTest, APointGivesItsSampleAndTheCellsPositions) {
  Open(4, 2, 3, 4, true);  // Z 3, T 2, L 4
  view_->SetZoomIndex(1);
  struct Case {
    // A channel of -1 stands for a cell that shows all channels at once. In lambda and z, cell 6 =
    // 1 * 4 + 2 is plane 1, channel 2; in the lambda stack's time and z, cell 5 = 2 * 2 + 1 is
    // plane 2, time point 1.
    int mode, cell, plane, time, channel;
  } cases[] = {{G::kLambdaStackZ, 2, 2, 0, -1},
               {G::kLambda, 3, 0, 0, 3},
               {G::kLambdaAndZ, 6, 1, 0, 2},
               {G::kLambdaStackTimeAndZ, 5, 2, 1, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    const POINT pt = SamplePointInCell(c.mode, c.cell);
    // The channel starts at -2 because -1 is a valid answer.
    int x = -1, y = -1, z = -1, t = -1, channel = -2;
    ASSERT_TRUE(view_->HitTest(&pt, &x, &y, &z, &t, &channel));
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 2);
    EXPECT_EQ(z, c.plane);
    EXPECT_EQ(t, c.time);
    EXPECT_EQ(channel, c.channel);
  }
  int x, y, z, t, channel;
  const POINT outside{-5, -5};
  EXPECT_FALSE(view_->HitTest(&outside, &x, &y, &z, &t, &channel));
}

// The status line lists the 1-based coordinates the recording has more than
// one of; a cell of one spectral channel adds its value, a cell of all
// channels every shown channel's, named.
TEST_F(GalleryViewTest, TheStatusLineListsTheVoxelUnderTheMouse) {
  Open(2, 2, 3, 4, true);  // Z 3, T 2, L 2
  view_->SetZoomIndex(1);
  auto value = [this](int c, int t, int z) {
    int v = -1;
    EXPECT_TRUE(store_->GetPixelValue(v, c, t, z, 2, 5));
    return std::to_string(v);
  };
  struct Case {
    int mode, cell;
    std::string expected;
  } cases[] = {{G::kLambda, 1, ", Intensity (6,3,1,1,2) " + value(1, 0, 0)},
               {G::kLambdaStackZ, 2, ", Intensity (6,3,3,1) Ch1: " + value(0, 0, 2) + " Ch2: " + value(1, 0, 2)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    const std::string line = StatusLineWithMouseAt(view_, SamplePointInCell(c.mode, c.cell));
    // Compares the end of the line only and asks for more text before it, whose content is not
    // tested.
    EXPECT_TRUE(line.size() > c.expected.size() &&
                line.compare(line.size() - c.expected.size(), c.expected.size(), c.expected) == 0)
        << line;
  }
}

TEST_F(GalleryViewTest, TheSubsetTakesTheTiledDimensionsWholeAndTheOthersAtStepOne) {
  Open(4, 2, 3, 4, true);  // Z 3, T 2, L 4
  // Three different positions, so that the dialog's current values show if two are exchanged.
  view_->OnSliceBarMoved(2, 1, 3);
  struct Case {
    int mode;
    UINT dialog;
    // The editor below sets the three flags to 1 and the three steps to 3. A tiled dimension must
    // lose the flag and keep the step; one that is not tiled keeps the flag and goes back to step
    // 1. For time and z that gives 0, 0, 1 and 3, 3, 1.
    int currentZ, currentT, currentL;  // the use-current flags after OK
    int stepZ, stepT, stepL;
  } cases[] = {
      {G::kZ, 3066, 0, 1, 0, 3, 1, 1},          {G::kTime, 3063, 1, 0, 0, 1, 3, 1},
      {G::kLambda, 3061, 1, 1, 0, 1, 1, 3},     {G::kTimeAndZ, 3065, 0, 0, 0, 3, 3, 1},
      {G::kLambdaAndZ, 3062, 0, 1, 0, 3, 1, 3}, {G::kTimeAndLambda, 3064, 1, 0, 0, 1, 3, 3},
      {G::kLambdaStackTime, 3063, 1, 0, 1, 1, 3, 1}, {G::kLambdaStackZ, 3066, 0, 1, 1, 3, 1, 1},
      {G::kLambdaStackTimeAndZ, 3065, 0, 0, 1, 3, 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    UINT shown = 0;
    CGalleryExtractParameters asked;
    // Takes the place of the dialog: it notes what the gallery passed in, changes the settings as
    // a user would, and returns 1 for OK.
    G::SetSubsetEditor([&](UINT dialog, CWnd*, CGalleryExtractParameters* set, IGalleryCellLocator* locator) {
      shown = dialog;
      asked = *set;
      // The dialog picks cells through this interface, so it must be the gallery that opened it.
      EXPECT_EQ(locator, static_cast<IGalleryCellLocator*>(view_));
      set->m_forceCurrentZ = set->m_forceCurrentTime = set->m_forceCurrentChannel = 1;
      set->m_everyNthZ = set->m_everyNthTime = set->m_everyNthChannel = 3;
      return 1;
    });
    view_->SetGalleryMode(c.mode);
    const size_t before = session_.subsets.size();
    view_->OnExtractSubset();
    EXPECT_EQ(shown, c.dialog);
    EXPECT_EQ(asked.m_currentZ, 2);
    EXPECT_EQ(asked.m_currentTime, 1);
    EXPECT_EQ(asked.m_currentChannel, 3);
    // Packs the three counts into one number: 3 planes, 2 time points and 4 channels give 324.
    EXPECT_EQ(asked.m_zCount * 100 + asked.m_timeCount * 10 + asked.m_channelCount, 324);
    ASSERT_EQ(session_.subsets.size(), before + 1);
    const CGalleryExtractParameters& s = session_.subsets.back();
    EXPECT_EQ(s.m_forceCurrentZ, c.currentZ);
    EXPECT_EQ(s.m_forceCurrentTime, c.currentT);
    EXPECT_EQ(s.m_forceCurrentChannel, c.currentL);
    EXPECT_EQ(s.m_everyNthZ, c.stepZ);
    EXPECT_EQ(s.m_everyNthTime, c.stepT);
    EXPECT_EQ(s.m_everyNthChannel, c.stepL);
  }
  // An editor that returns 0 acts as Cancel, after which no subset may reach the session.
  G::SetSubsetEditor([](UINT, CWnd*, CGalleryExtractParameters*, IGalleryCellLocator*) { return 0; });
  const size_t made = session_.subsets.size();
  view_->OnExtractSubset();
  EXPECT_EQ(session_.subsets.size(), made) << "cancelled: nothing";
  // The editor is shared by all galleries and outlasts this test, so it is taken out again.
  G::SetSubsetEditor(nullptr);
}

TEST_F(GalleryViewTest, APlainRecordingGivesAllChannelsAndAZScanAllPlanes) {
  struct Case {
    const char* name;
    int kind, mode;
    int firstZ, lastZ, zCount;
  } cases[] = {{"a stack in time: the chosen planes", kImageKindFrame, G::kTime, 2, 2, 1},
               {"a z-scan in time: every plane", kImageKindZScan, G::kTime, 1, 3, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Three channels without spectral data: the channels are no dimension the user can choose from
    // here.
    Open(3, 2, 3, 4);
    store_->SetImageKind(c.kind);
    G::SetSubsetEditor([](UINT, CWnd*, CGalleryExtractParameters* set, IGalleryCellLocator*) {
      // The user narrows the subset to plane 2 and channel 1, counted from 1. The channel choice
      // must be overruled in both cases, the plane choice only for the z-scan.
      set->m_firstZ = set->m_lastZ = 2, set->m_zCount = 1;
      set->m_firstChannel = set->m_lastChannel = 1;
      return 1;
    });
    view_->SetGalleryMode(c.mode);
    view_->OnExtractSubset();
    ASSERT_FALSE(session_.subsets.empty());
    const CGalleryExtractParameters& s = session_.subsets.back();
    EXPECT_EQ(s.m_firstChannel, 1);
    EXPECT_EQ(s.m_lastChannel, 3) << "no lambda stack: every channel";
    EXPECT_EQ(s.m_channelCount, 3);
    EXPECT_EQ(s.m_firstZ, c.firstZ);
    EXPECT_EQ(s.m_lastZ, c.lastZ);
    EXPECT_EQ(s.m_zCount, c.zCount);
  }
  G::SetSubsetEditor(nullptr);
}

TEST_F(GalleryViewTest, TheSubsetDialogPicksTheCellUnderAScreenPoint) {
  Open(4, 2, 3, 4, true);  // Z 3, T 2, L 4
  view_->SetZoomIndex(1);
  HWND frameWindow = document_->ViewManager().GetFrameWindow()->m_hWnd;
  ::ShowWindow(frameWindow, SW_SHOW);  // picked on screen, the view inside its frame
  ::MoveWindow(frameWindow, 0, 0, 700, 600, TRUE);
  ::MoveWindow(view_->m_hWnd, 0, 0, 400, 300, TRUE);
  // The dimensions each mode's cells fix; the others come back as -1.
  struct Case {
    int mode, cell;
    bool plane, time, lambda;
  } cases[] = {{G::kLambdaStackZ, 2, true, false, false},      {G::kLambda, 3, false, false, true},
               {G::kLambdaAndZ, 6, true, false, true},         {G::kLambdaStackTime, 1, false, true, false},
               {G::kTimeAndLambda, 5, false, true, true},      {G::kLambdaStackTimeAndZ, 5, true, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    view_->SetGalleryMode(c.mode);
    view_->OnSliceBarMoved(0, 0, 0);
    ASSERT_TRUE(view_->CalcImageLayout());
    const RECT cell = view_->GetCellRects().at(static_cast<size_t>(c.cell));
    int plane, time, lambda;
    view_->GetCellPositions(c.cell, &plane, &time, &lambda);
    // Three pixels into the cell, on an image sample and clear of its edges, then turned into the
    // screen coordinates the dialog works with.
    POINT screen{cell.left + 3, cell.top + 3};
    ::ClientToScreen(view_->m_hWnd, &screen);
    // The start values are -2, because -1 is the answer for a dimension the cell does not fix.
    int z = -2, t = -2, channel = -2;
    ASSERT_TRUE(view_->GetCellPositionAtScreenPoint(screen, &z, &t, &channel));
    EXPECT_EQ(z, c.plane ? plane : -1);
    EXPECT_EQ(t, c.time ? time : -1);
    EXPECT_EQ(channel, c.lambda ? lambda : -1);
    // Guards the checks above: if the positions were all 0, a lookup that ignored the point could
    // pass.
    if (c.cell > 0) EXPECT_GT(plane + time + lambda, 0) << "a cell other than the first";
  }
  RECT frame{};
  ::GetWindowRect(frameWindow, &frame);
  int z, t, channel;
  EXPECT_FALSE(view_->GetCellPositionAtScreenPoint(POINT{frame.right + 50, frame.bottom + 50}, &z, &t, &channel))
      << "outside the gallery's frame";
}

TEST_F(GalleryViewTest, TheStripsStandWhereTheModeTilesTimeAndShowTheirTimePointsEvents) {
  // Where the strips of time events stand. It follows the mode: a strip per cell when time alone
  // is tiled, one for the whole grid when time is not, and one per column when time runs across.
  enum Where { kBesideEachCell, kLeftOfTheGrid, kAboveEachColumn };
  struct Case {
    const char* name;
    int planes, mode;
    Where where;
    size_t strips;
  } cases[] = {{"time gallery", 1, G::kTime, kBesideEachCell, 3},
               {"z gallery of the stored time point", 2, G::kZ, kLeftOfTheGrid, 1},
               {"time and z gallery", 2, G::kTimeAndZ, kAboveEachColumn, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(1, 3, c.planes, 6);
    store_->SetTimeInterval(1.0);
    // With one second between time points, the events at 1.0 and 2.0 belong to the time points 1
    // and 2, and time point 0 stays without.
    store_->GetTimeLine()->AddEvent(1.0, kEventMarker, "stimulus");
    store_->GetTimeLine()->AddEvent(2.0, kEventTimerChange, "faster");
    view_->SetZoomIndex(1);
    view_->SetGalleryMode(c.mode);
    view_->OnSliceBarMoved(0, 1, 0);  // the stored time point for the modes that do not tile time
    ASSERT_TRUE(view_->CalcImageLayout());
    ASSERT_EQ(view_->GetGalleryMode(), c.mode);
    view_->Invalidate();
    view_->UpdateWindow();
    const WindowPicture picture = CaptureClient(view_->m_hWnd);
    const std::vector<RECT> cells = view_->GetCellRects(), strips = view_->GetStripRects();
    ASSERT_EQ(strips.size(), c.strips);
    for (size_t j = 0; j < strips.size(); ++j) {
      const RECT& s = strips[j];
      switch (c.where) {
        case kBesideEachCell: EXPECT_EQ(s.right, cells[j].left); break;
        case kLeftOfTheGrid:
          EXPECT_EQ(s.right, cells[0].left);
          // The single strip reaches down to the last cell, not just the first.
          EXPECT_GE(s.bottom, cells.back().bottom);
          break;
        case kAboveEachColumn:
          EXPECT_EQ(s.bottom, cells[j].top);
          EXPECT_EQ(s.left, cells[j].left);
          break;
      }
      int plane, time, lambda;
      // Strip j and cell j share a time point in the three modes: in the grid the first three
      // cells are the top row, and the z gallery's cell 0 has the stored time point 1.
      view_->GetCellPositions(static_cast<int>(j), &plane, &time, &lambda);
      // A marker shows red, a timer change blue, and a strip without events stays white.
      const DWORD expected = time == 1 ? 0xFF0000u : time == 2 ? 0x0000FFu : 0xFFFFFFu;
      EXPECT_EQ(picture.At(s.left + 3, s.top + 3), expected) << "strip " << j << " of time point " << time;
    }
    // A repaint of the first strip alone draws it again.
    FillClientWithSentinel(view_->m_hWnd);
    ::InvalidateRect(view_->m_hWnd, &strips[0], FALSE);
    view_->UpdateWindow();
    // The sentinel colour would still stand there if the partial repaint had passed over the
    // strip.
    EXPECT_NE(CaptureClient(view_->m_hWnd).At(strips[0].left + 3, strips[0].bottom - 2), 0xFF00FFu);
  }
}

TEST_F(GalleryViewTest, TheTipOverAColumnsStripDescribesTheEventsOfItsTimePoint) {
  Open(1, 3, 2, 6);
  store_->SetTimeInterval(1.0);
  store_->GetTimeLine()->AddEvent(1.0, kEventMarker, "stimulus");
  // 1.5 s lies between the time points 1 and 2 and counts towards the earlier one, so both events
  // appear in the tip of strip 1.
  store_->GetTimeLine()->AddEvent(1.5, kEventBleachStop, "bleached");
  view_->SetZoomIndex(1);
  view_->SetGalleryMode(G::kTimeAndZ);
  ASSERT_TRUE(view_->CalcImageLayout());
  const std::vector<RECT> strips = view_->GetStripRects();
  ASSERT_EQ(strips.size(), 3u);
  // Moves the mouse onto the strip by message and returns the tip's text, or an empty string when
  // there is no tip.
  auto hover = [&](const RECT& strip) {
    ::SendMessage(view_->m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(strip.left + 2, strip.top + 2));
    CAnnotationWindow* tip = view_->MarkerTip().GetTip();
    return tip ? tip->GetText() : std::string();
  };
  EXPECT_EQ(hover(strips[1]), "     1.000 s : stimulus\n     1.500 s : bleached");
  // The tick looks at the real cursor and not at the last mouse message, so the cursor has to be
  // placed on the strip in screen coordinates.
  POINT on{strips[1].left + 2, strips[1].top + 2};
  ::ClientToScreen(view_->m_hWnd, &on);
  ::SetCursorPos(on.x, on.y);
  view_->OnTick();
  EXPECT_NE(view_->MarkerTip().GetTip(), nullptr) << "kept while the cursor stays on the strip";
  ::SetCursorPos(on.x + 1000, on.y + 1000);
  view_->OnTick();
  EXPECT_EQ(view_->MarkerTip().GetTip(), nullptr) << "the tick closes it once the cursor has left the window";
  // Moving onto a strip without events must not bring up a tip.
  EXPECT_EQ(hover(strips[0]), "") << "time point 0 has no events";
}

TEST_F(GalleryViewTest, AnEventMarkedDuringAScanAppearsInItsColumnsStrip) {
  OpenForScan(3, 2, 6, kImageKindStackTimeSeries, G::kTimeAndZ);
  store_->SetTimeInterval(1.0);
  ScriptedScanJob* job = ScriptedScanJob::Create(store_, 1, FALSE, [](int, int, int, int y, int x) {
    return static_cast<WORD>(1 + x + 10 * y);
  });
  ASSERT_NE(job, nullptr);
  ASSERT_EQ(document_->AddScanJob(job), 1);
  // Eight lines are the six of plane 0 and two of plane 1.
  ASSERT_TRUE(job->Advance(8));  // into plane 1 of time point 0: the second row
  view_->OnTick();
  const std::vector<RECT> strips = view_->GetStripRects();
  ASSERT_EQ(strips.size(), 3u);
  // Painted after the first report, so that whatever the next tick draws stands out from the
  // sentinel.
  FillClientWithSentinel(view_->m_hWnd);
  store_->GetTimeLine()->AddEvent(0.5, kEventMarker, "stimulus");
  // One more line gives the tick something new to report while the scan stays in time point 0.
  ASSERT_TRUE(job->Advance(1));
  view_->OnTick();
  const WindowPicture picture = CaptureClient(view_->m_hWnd);
  EXPECT_EQ(picture.At(strips[0].left + 3, strips[0].top + 3), 0xFF0000u) << "the marker of time point 0";
  EXPECT_EQ(picture.At(strips[1].left + 3, strips[1].top + 3), 0xFF00FFu) << "time point 1 had no new event";
  job->Release();
}

TEST_F(GalleryViewTest, AScanDrawsItsNewLinesIntoTheirCellsOnly) {
  constexpr int kLines = 6;
  struct Drawn {
    int first, last, plane, time;  // lines first..last of (plane, time), in that position's cell
  };
  // One report of the scan: the lines it adds, and the ranges that must be drawn for it. A range
  // starts at the last line reported before, which is drawn once more.
  struct Step {
    int lines;
    std::vector<Drawn> drawn;
  };
  // From the last reported line (2) of plane 1 of time 0 on: the rest of that
  // plane, all of plane 0 and the start of plane 1 of time 1.
  const std::vector<Drawn> kIntoTheNextTime = {{2, 5, 1, 0}, {0, 5, 0, 1}, {0, 2, 1, 1}};
  // kPlain is passed as the image kind and, being negative, leaves the store's own.
  constexpr int kPlain = -1, kInTime = kImageKindStackTimeSeries;
  struct Case {
    const char* name;
    LONG kind;
    int imageKind, times, planes, mode;
    std::vector<Step> steps;
  } cases[] = {
      {"a stack in a z gallery", 1, kPlain, 1, 3, G::kZ,
       {{4, {{0, 3, 0, 0}}}, {5, {{3, 5, 0, 0}, {0, 2, 1, 0}}}, {1, {{2, 3, 1, 0}}}}},
      {"a time series in a time gallery", 1, kPlain, 3, 1, G::kTime,
       {{2, {{0, 1, 0, 0}}}, {6, {{1, 5, 0, 0}, {0, 1, 0, 1}}}}},
      {"a stack in time, kind 2, time gallery: a plane after the other in the time point's cell", 2, kInTime, 3, 2, G::kTime,
       {{4, {{0, 3, 0, 0}}}, {5, {{3, 5, 0, 0}, {0, 2, 1, 0}}}, {12, kIntoTheNextTime}}},
      {"a stack in time, kind 1, time gallery", 1, kInTime, 3, 2, G::kTime,
       {{4, {{0, 3, 0, 0}}}, {5, {{3, 5, 0, 0}, {0, 2, 1, 0}}}, {12, kIntoTheNextTime}}},
      {"a stack in time, kind 2, time and z gallery: the plane's own cell", 2, kInTime, 3, 2, G::kTimeAndZ,
       {{4, {{0, 3, 0, 0}}}, {5, {{3, 5, 0, 0}, {0, 2, 1, 0}}}, {12, kIntoTheNextTime}}},
      {"a stack in time, kind 1, z gallery", 1, kInTime, 3, 2, G::kZ, {{4, {{0, 3, 0, 0}}}, {5, {{3, 5, 0, 0}, {0, 2, 1, 0}}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenForScan(c.times, c.planes, kLines, c.imageKind, c.mode);
    CImageDataStore* store = store_;
    const std::vector<RECT> cells = view_->GetCellRects();
    // Differs with time, plane, line and sample, so a line drawn into the wrong cell or row shows
    // a wrong grey. It starts at 1, so the first voxel is not 0 like an unwritten one.
    auto specimen = [](int, int t, int z, int y, int x) { return static_cast<WORD>(1 + x + 10 * y + 60 * z + 90 * t); };
    ScriptedScanJob* job = ScriptedScanJob::Create(store, c.kind, FALSE, specimen);
    ASSERT_NE(job, nullptr);
    ASSERT_EQ(document_->AddScanJob(job), 1);
    for (const Step& step : c.steps) {
      ASSERT_TRUE(job->Advance(step.lines));
      // Fills the window anew for each step, so that lines drawn in an earlier step do not count
      // for this one.
      FillClientWithSentinel(view_->m_hWnd);
      view_->OnTick();
      const WindowPicture picture = CaptureClient(view_->m_hWnd);
      for (size_t cell = 0; cell < cells.size(); ++cell)
        for (int y = 0; y < kLines; ++y) {
          const Drawn* expected = nullptr;
          for (const Drawn& d : step.drawn)
            if (view_->GetCellOfPosition(d.plane, d.time, 0) == static_cast<int>(cell) && y >= d.first && y <= d.last)
              expected = &d;
          // Reads sample 3 at two pixels a sample, on the first pixel row of line y.
          const DWORD shown = picture.At(cells[cell].left + 2 * 3, cells[cell].top + 2 * y);
          if (expected)
            EXPECT_EQ(shown, static_cast<DWORD>(specimen(0, expected->time, expected->plane, y, 3) & 0xFF) * 0x010101u)
                << "cell " << cell << ", line " << y;
          else
            EXPECT_EQ(shown, 0xFF00FFu) << "cell " << cell << ", line " << y << " was drawn";
        }
    }
    job->Release();
  }
}

TEST_F(GalleryViewTest, AZScanDrawsItsNewPlanesIntoTheTimeCellsOnly) {
  // A z-scan in time: each cell shows one time point, its rows the planes;
  // a recording of one line per plane in time is drawn so whatever its kind.
  for (int imageKind : {static_cast<int>(kImageKindZScan), -1}) {
  SCOPED_TRACE(imageKind);
  constexpr int kPlanes = 6, kTimes = 3;
  struct Drawn {
    int first, last, time;  // planes first..last of the time point's cell
  };
  struct Step {
    // One line is one plane here. After 3 + 2 + 4 lines the scan has passed the six planes of time
    // point 0 and stands at plane 2 of time point 1; 8 more end at plane 4 of time point 2.
    int lines;
    std::vector<Drawn> drawn;
  } steps[] = {{3, {{0, 2, 0}}},
               {2, {{2, 4, 0}}},
               {4, {{4, 5, 0}, {0, 2, 1}}},
               {8, {{2, 5, 1}, {0, 4, 2}}}};
  // One line per plane, so the rows of a time cell are free to show the planes.
  OpenForScan(kTimes, kPlanes, 1, imageKind, G::kTime);
  CImageDataStore* store = store_;
  const std::vector<RECT> cells = view_->GetCellRects();
  ASSERT_EQ(cells.size(), static_cast<size_t>(kTimes));
  // Rises by 20 a plane and 70 a time point, so neighbouring rows and cells have different greys.
  auto specimen = [](int, int t, int z, int, int x) { return static_cast<WORD>(1 + x + 20 * z + 70 * t); };
  ScriptedScanJob* job = ScriptedScanJob::Create(store, 2, FALSE, specimen);
  ASSERT_NE(job, nullptr);
  ASSERT_EQ(document_->AddScanJob(job), 1);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.lines);
    ASSERT_TRUE(job->Advance(step.lines));
    FillClientWithSentinel(view_->m_hWnd);
    view_->OnTick();
    const WindowPicture picture = CaptureClient(view_->m_hWnd);
    for (int t = 0; t < kTimes; ++t)
      for (int z = 0; z < kPlanes; ++z) {
        bool drawn = false;
        // A plane reported last in one step is drawn again in the next, as with lines; plane 2 of
        // time point 0 appears in the first two steps.
        for (const Drawn& d : step.drawn) drawn = drawn || (d.time == t && z >= d.first && z <= d.last);
        // Row z of the cell is plane z, so the plane goes into the pixel position and the cell is
        // looked up by time alone.
        const DWORD shown = picture.At(cells[static_cast<size_t>(view_->GetCellOfPosition(0, t, 0))].left + 2 * 3,
                                       cells[static_cast<size_t>(view_->GetCellOfPosition(0, t, 0))].top + 2 * z);
        if (drawn)
          EXPECT_EQ(shown, static_cast<DWORD>(specimen(0, t, z, 0, 3) & 0xFF) * 0x010101u) << "time " << t << ", plane " << z;
        else
          EXPECT_EQ(shown, 0xFF00FFu) << "time " << t << ", plane " << z << " was drawn";
      }
  }
  job->Release();
  }
}

TEST_F(GalleryViewTest, AReportPastSeveralTimePointsDrawsTheOldOneWhole) {
  constexpr int kLines = 6, kTimes = 4;
  OpenForScan(kTimes, 1, kLines, -1, G::kTime);
  const std::vector<RECT> cells = view_->GetCellRects();
  ASSERT_EQ(cells.size(), static_cast<size_t>(kTimes));
  auto specimen = [](int, int t, int, int y, int x) { return static_cast<WORD>(1 + x + 10 * y + 70 * t); };
  ScriptedScanJob* job = ScriptedScanJob::Create(store_, 1, FALSE, specimen);
  ASSERT_NE(job, nullptr);
  ASSERT_EQ(document_->AddScanJob(job), 1);
  ASSERT_TRUE(job->Advance(2));
  view_->OnTick();
  // From line 1 of time point 0 to line 3 of time point 2 in one report.
  ASSERT_TRUE(job->Advance(4 + kLines + 4));
  FillClientWithSentinel(view_->m_hWnd);
  view_->OnTick();
  const WindowPicture picture = CaptureClient(view_->m_hWnd);
  for (int t = 0; t < kTimes; ++t)
    for (int y = 0; y < kLines; ++y) {
      const RECT& cell = cells[static_cast<size_t>(view_->GetCellOfPosition(0, t, 0))];
      const DWORD shown = picture.At(cell.left + 2 * 3, cell.top + 2 * y);
      const bool drawn = t < 2 || (t == 2 && y <= 3);
      if (drawn)
        EXPECT_EQ(shown, static_cast<DWORD>(specimen(0, t, 0, y, 3) & 0xFF) * 0x010101u) << "time " << t << ", line " << y;
      else
        EXPECT_EQ(shown, 0xFF00FFu) << "time " << t << ", line " << y << " was drawn";
    }
  job->Release();
}

TEST_F(GalleryViewTest, AfterTheScanEndedTheEventsAreExaminedAnew) {
  OpenForScan(3, 2, 6, kImageKindStackTimeSeries, G::kTimeAndZ);
  store_->SetTimeInterval(1.0);
  // Added before the scan's first report, so that report counts it as new, although the scan is
  // still in time point 0.
  store_->GetTimeLine()->AddEvent(1.5, kEventMarker, "stimulus");  // time point 1
  ScriptedScanJob* job = ScriptedScanJob::Create(store_, 1, FALSE, [](int, int, int, int y, int x) {
    return static_cast<WORD>(1 + x + 10 * y);
  });
  ASSERT_NE(job, nullptr);
  ASSERT_EQ(document_->AddScanJob(job), 1);
  ASSERT_TRUE(job->Advance(8));
  view_->OnTick();
  const std::vector<RECT> strips = view_->GetStripRects();
  ASSERT_EQ(strips.size(), 3u);
  // The first report has drawn the event's marker in the strip of time point 1.
  EXPECT_EQ(CaptureClient(view_->m_hWnd).At(strips[1].left + 3, strips[1].top + 3), 0xFF0000u);
  // Another report of the same scan leaves the strip of time point 1 alone.
  FillClientWithSentinel(view_->m_hWnd);
  ASSERT_TRUE(job->Advance(1));
  view_->OnTick();
  EXPECT_EQ(CaptureClient(view_->m_hWnd).At(strips[1].left + 3, strips[1].top + 3), 0xFF00FFu);
  // The scan ended: the next report counts every event as new.
  view_->OnScanProgress(nullptr);
  FillClientWithSentinel(view_->m_hWnd);
  // The same kind of one-line report as above, yet now the old event is drawn, which shows that
  // the memory was cleared.
  ASSERT_TRUE(job->Advance(1));
  view_->OnTick();
  EXPECT_EQ(CaptureClient(view_->m_hWnd).At(strips[1].left + 3, strips[1].top + 3), 0xFF0000u);
  job->Release();
}

TEST_F(GalleryViewTest, ACellLeftToThePainterUnderAnEraseIsBlackWithItsStripAndKeepsItsSeparator) {
  yrel::platform::ManualClock clock;
  // At 30 ms a cell, 40 cells need 1200 ms, far beyond the paint's 200 ms, so the last cell is
  // surely left to the painter.
  constexpr int kTimes = 40;
  Open(1, kTimes, 1, 4);
  store_->SetTimeInterval(1.0);
  ::MoveWindow(view_->m_hWnd, 0, 0, 900, 700, TRUE);
  view_->SetZoomIndex(1);
  view_->SetGalleryMode(G::kTime);
  ::UpdateWindow(view_->m_hWnd);
  SlowEngine slow(clock);
  // Sentinel first, then a repaint with erase: what the paint leaves out would keep this colour.
  FillClientWithSentinel(view_->m_hWnd);
  ::InvalidateRect(view_->m_hWnd, nullptr, TRUE);
  ::UpdateWindow(view_->m_hWnd);
  const std::vector<RECT> cells = view_->GetCellRects(), strips = view_->GetStripRects();
  ASSERT_EQ(cells.size(), static_cast<size_t>(kTimes));
  ASSERT_EQ(strips.size(), static_cast<size_t>(kTimes));
  ASSERT_NE(view_->GetCellPainter(), nullptr);
  // The last cell is the one looked at, as the paint runs out of time long before it.
  const RECT& cell = cells.back();
  const RECT& strip = strips.back();
  ASSERT_EQ(strip.right, cell.left) << "the strip stands beside its cell";
  const WindowPicture picture = CaptureClient(view_->m_hWnd);
  EXPECT_EQ(picture.At(cell.left + 1, cell.top + 1), 0u) << "the deferred cell";
  EXPECT_EQ(picture.At(strip.left + 1, strip.top + 1), 0u) << "its strip";
  // The separator belongs to the paint and not to the painter's picture of the cell, so it is
  // there before the cell is.
  EXPECT_EQ(picture.At(cell.right, cell.top + 1), 0xFFFFFFu) << "its separator";
  // The painter draws through slow and waits by clock, both local, so the test lets it come to
  // rest before they end.
  ASSERT_TRUE(clock.WaitForTimedWaiters(1)) << "the painter is idle";
}

TEST_F(GalleryViewTest, TheManagersGalleryPictureHasTheAskedSizeOnlyInTheGallery) {
  Open(1, 1, 4, 4);
  CRecordingViewManager& manager = document_->ViewManager();
  int cx = 0, cy = 0;
  // The manager passes on the gallery's own bitmap size, which is compared with the view's below.
  ASSERT_TRUE(manager.GetGallerySize(&cx, &cy));
  int viewX = 0, viewY = 0;
  ASSERT_TRUE(view_->GetBitmapSize(&viewX, &viewY));
  EXPECT_EQ(cx, viewX);
  EXPECT_EQ(cy, viewY);
  EXPECT_GE(cx, 8) << "the whole grid of four 8 x 4 cells";
  // Asks for half the size, so a picture made at the gallery's own size would fail the checks. The
  // caller owns the bitmap and deletes it.
  HBITMAP picture = manager.RenderGallery(cx / 2, cy / 2);
  ASSERT_NE(picture, nullptr);
  BITMAP info{};
  ASSERT_TRUE(GetObjectA(picture, sizeof info, &info));
  EXPECT_EQ(info.bmWidth, cx / 2);
  EXPECT_EQ(info.bmHeight, cy / 2);
  DeleteObject(picture);
  // A width of zero gives no picture even while the gallery is shown.
  EXPECT_EQ(manager.RenderGallery(0, 5), nullptr);
  ASSERT_TRUE(manager.SwitchMode(kViewModeXY, FALSE, TRUE));
  // Both calls depend on the current mode: after the switch to x-y there is no gallery to measure
  // or draw.
  EXPECT_FALSE(manager.GetGallerySize(&cx, &cy));
  EXPECT_EQ(manager.RenderGallery(16, 16), nullptr) << "outside the gallery";
}

// The gallery shares the split view's cursor: the zoom cursor over the
// image in mouse zoom, the arrow beside it and with other tools.
TEST_F(GalleryViewTest, InMouseZoomTheCursorOverTheCellsIsTheZoomCursor) {
  Open(1, 1, 3, 6);
  view_->SetZoomIndex(1);
  ASSERT_TRUE(view_->CalcImageLayout());
  // The first cell stands for the image area; the layout above must have been made for its
  // rectangle to be valid.
  ExpectTheZoomCursorOnlyOverTheImageInMouseZoom(view_, view_->GetCellRects().front());
}
