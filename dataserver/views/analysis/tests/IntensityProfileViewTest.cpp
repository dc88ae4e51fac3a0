// The intensity profile mode in its image window on a line scan of known
// samples: the selection between rectangle and bar, spot and time slices
// against the stored samples through the display table, the table's time
// column, the landscape's settings at the surface renderer, pane
// visibility and print items, and the text export.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dataserver/document/tests/RecordingDocumentSupport.h"
#include "dataserver/views/analysis/tests/TimeAspectChecks.h"
#include "dataserver/drawing/testing/DibCanvas.h"
#include "dataserver/drawing/testing/MetafilePicture.h"
#include "dataserver/foundation/TextBuffer.h"
#include "dataserver/foundation/ParameterArchive.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelLookupTables.h"
#include "dataserver/overlay/OverlayElement.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/toolbars/measure/IntensityProfileDialogBar.h"
#include "dataserver/topography/Diagram.h"
#include "dataserver/topography/DiagramSeries.h"
#include "dataserver/topography/testing/FakeSurfaceRenderer.h"
#include "dataserver/views/analysis/IntensityProfileDiagramView.h"
#include "dataserver/views/analysis/IntensityProfilePseudo3dView.h"
#include "dataserver/views/analysis/IntensityProfileTableView.h"
#include "dataserver/views/analysis/IntensityProfileView.h"
#include "dataserver/views/analysis/IntensityProfileViewXT.h"
#include "dataserver/views/analysis/MeanOfRoiDiagramView.h"
#include "dataserver/views/analysis/tests/PrintItemChecks.h"
#include "dataserver/views/analysis/tests/TimeImageSelectionChecks.h"
#include "dataserver/views/window/RegisterImageWindowViews.h"
#include "dataserver/views/window/WindowModeView.h"
#include "dataserver/views/window/tests/ViewTestSupport.h"
#include "platform/afx/Dc.h"
#include "platform/afx/FrameWnd.h"
#include "platform/win/Clipboard.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/gdi/DisplayMetrics.h"

namespace intensity_profile_view_test {

// Thirty time points of one 80-sample line. The two sizes differ, so width and height swapped
// anywhere show up in the tests.
constexpr int kSamples = 80, kTimes = 30;
// Metres per sample. The diagram's x axis is checked in this unit, so pixel 10 stands at 10 *
// 0.5e-6 = 5e-6.
constexpr double kVoxel = 0.5e-6;

// One sample to the right adds 3 and one time point later adds 5, modulo 256, so a slice that is
// off by one in either direction reads another value. Raw(6, 12) is 36 + 30 = 66; Raw(29, 79) is
// 237 + 145 = 382, which wraps to 126.
int Raw(int t, int x) { return (x * 3 + t * 5) % 256; }

// Binary mode keeps line ends and zero bytes as they are on disk, which the comparison of a saved
// table depends on. A file that can't be opened gives an empty string.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Fixture for one line scan. Open must run first in a test, since it fills the store and sets
// store_, view_ and table_; Choose then drives the dialog bar as a user would, and the tests read
// the result from the view's panes. Expected display values are formed as table_[Raw(t, x)], with
// t and x counted from 0, while the bar counts from 1.
class IntensityProfileViewTest : public RecordingDocumentTest {
 protected:
  void SetUp() override {
    RecordingDocumentTest::SetUp();
    yrel::platform::SetDisplayMonitors({{{0, 0, 1280, 1024}, {0, 0, 1280, 1024}}});
    RegisterImageWindowViews();
    document_.SetSession(&session_);
  }
  void TearDown() override {
    // The document is a member of the fixture, so it must not delete itself when its window
    // closes. The frame has to go while the document is still alive, and the view factory is
    // cleared only after the window is gone.
    document_.SetAutoDelete(FALSE);
    if (CFrameWnd* frame = document_.ViewManager().GetFrameWindow()) frame->DestroyWindow();
    CImageWindowPart::SetFactory(nullptr);
    RecordingDocumentTest::TearDown();
  }
  // The ASSERT macros return only from this function, so callers wrap it in
  // ASSERT_NO_FATAL_FAILURE to stop before they use a null view_. The time interval is in seconds
  // and becomes the spacing of the time axis.
  void Open(double interval) {
    CImageDataStore* store = nullptr;
    ASSERT_EQ(document_.GetMainStore(&store), 1);
    const int type = kImageType8Bit;
    // The order is channels, time points, planes, lines, samples: one channel and one line,
    // repeated over time.
    ASSERT_TRUE(store->Allocate(1, kTimes, 1, 1, kSamples, &type, 0, nullptr));
    store->SetVoxelSize(kVoxel, kVoxel, 1e-6);
    store->SetTimeInterval(interval);
    store->SetImageKind(2);
    for (int t = 0; t < kTimes; ++t) {
      std::vector<BYTE> bytes(kSamples);
      for (int x = 0; x < kSamples; ++x) bytes[x] = static_cast<BYTE>(Raw(t, x));
      store->WriteLine(0, t, 0, 0, kSamples, type, bytes.data());
    }
    CChannelLookupTables* lut = nullptr;
    ASSERT_TRUE(store->GetLookupTables(&lut) && lut);
    std::vector<BYTE> ramp(256);
    // The ramp is inverted so that display values can't be mistaken for stored ones: 255 - i
    // equals i for no whole i. A raw 51 has the ramp entry 204.
    for (int i = 0; i < 256; ++i) ramp[i] = static_cast<BYTE>(255 - i);
    lut->SetCurveFromTable8(0, ramp.data());
    table_.resize(256);
    // The expectations use the table as the store's lookup object returns it, not the ramp that
    // was set. It has to be copied out before the use of the lookup object is dropped in the next
    // statement.
    lut->GetTable8(0, table_.data(), 0);
    lut->DropUse();
    store_ = store;
    ASSERT_TRUE(document_.ViewManager().CreateImageWindow(kViewModeXY, TRUE, TRUE));
    ASSERT_TRUE(document_.ViewManager().SwitchMode(kViewModeIntensityProfile, FALSE, TRUE));
    // The window's current view is a wrapper for the mode, and the profile view is the one inside
    // it. Either cast may give null, which the assertion below catches before the window handle is
    // used.
    auto* handle = dynamic_cast<CWindowModeView*>(document_.ViewManager().GetCurrentView());
    view_ = handle ? dynamic_cast<CIntensityProfileView*>(handle->GetView()) : nullptr;
    ASSERT_NE(view_, nullptr);
    ::MoveWindow(view_->m_hWnd, 0, 0, 900, 700, TRUE);
    ASSERT_NE(view_->Bar(), nullptr);
    ASSERT_NE(view_->GetDiagramPane(), nullptr);
    Pump();
  }
  static void Pump() {
    MSG msg;
    // PeekMessage doesn't wait, so the loop ends when the queue is empty and a test can't hang
    // here.
    for (int i = 0; i < 3; ++i)
      while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
  }
  void Command(UINT id) {
    ::SendMessage(view_->m_hWnd, WM_COMMAND, id, 0);
    // SendMessage has already run the handler by now; pumping delivers whatever the handler
    // posted, so that the panes are up to date when the caller looks at them.
    Pump();
  }
  // The bar's ranges (1-based, inclusive) and a slice.
  void Choose(int lineStart, int lineEnd, int timeStart, int timeEnd, bool timeSlice, int position) {
    CIntensityProfileDialogBar* bar = view_->Bar();
    bar->m_lineStart = lineStart, bar->m_lineEnd = lineEnd, bar->m_timeStart = timeStart, bar->m_timeEnd = timeEnd;
    // Exactly one of the two slice buttons ends up pressed. They are set before the range command,
    // so the view handles that command with the right kind of slice.
    bar->m_options.PressButton(kCmdProfileTimeSlice, timeSlice);
    bar->m_options.PressButton(kCmdProfileSpotSlice, !timeSlice);
    Command(kCmdProfileRangeChanged);
    bar->UpdateSliceControls();
    CEdit& slice = bar->m_edits[2];
    slice.SetWindowText(std::to_string(position).c_str());
    // Text set by code doesn't count as a user's edit, so the modify flag is raised by hand before
    // Return is sent. The position is 1-based like the ranges: 13 means pixel 12, or time point 12
    // for a time slice.
    slice.SendMessage(EM_SETMODIFY, TRUE);
    slice.SendMessage(WM_CHAR, VK_RETURN);
    Pump();
    // The bar must have taken the typed number into the field for this kind of slice before the
    // view is told to read it.
    ASSERT_EQ(timeSlice ? bar->m_timeSlicePosition : bar->m_spotPosition, position);
    Command(kProfileSliceEdit);
  }
  std::string TableText() {
    CMeasurementTablePainter* painter = view_->GetTablePane()->GetPainter();
    char* text = nullptr;
    if (!painter || !painter->FormatAsText(&text)) return "<none>";
    std::string s = text;
    StrFree(&text);
    return s;
  }

  StoreGreyEngine engine_;
  SessionDouble session_;
  CRecordingDocument document_;
  CImageDataStore* store_ = nullptr;
  CIntensityProfileView* view_ = nullptr;
  std::vector<BYTE> table_;
  FakeSurfaceRenderer surfaces_;
};

// The three drags run from top left to bottom right, the reverse, and from bottom left to top
// right. Coordinates are truncated, and only the start gains 1: 9.7 becomes 9 and shows as 10,
// 40.9 becomes 40 and shows as 40. Rounding would give 11 and 41 instead.
TEST_F(IntensityProfileViewTest, ARectangleDrawnEitherWayGivesTheSameTruncatedRanges) {
  ASSERT_NO_FATAL_FAILURE(Open(0.02));
  struct Case {
    double x0, y0, x1, y1;
  } cases[] = {{9.7, 3.2, 40.9, 20.6}, {40.9, 20.6, 9.7, 3.2}, {9.7, 20.6, 40.9, 3.2}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.x0 << "," << k.y0);
    CVectorOverlay* overlay = view_->Overlay();
    ASSERT_NE(overlay, nullptr);
    // Each case starts with an empty overlay, so the selection is read from the rectangle just
    // added and not from the one before.
    overlay->RemoveAllElements();
    const OverlayPoint knots[] = {{k.x0, k.y0}, {k.x1, k.y1}};
    ASSERT_TRUE(overlay->AddElement(kOverlayRectangle, 2, knots));
    Command(CIntensityProfileView::kCmdSelectionFromImage);
    EXPECT_EQ(view_->Bar()->m_lineStart, 10) << "the left edge at 9.7";
    EXPECT_EQ(view_->Bar()->m_lineEnd, 40);
    EXPECT_EQ(view_->Bar()->m_timeStart, 4);
    EXPECT_EQ(view_->Bar()->m_timeEnd, 20);
  }
  // And the bar's ranges become the rectangle.
  Choose(5, 25, 2, 12, true, 3);
  OverlayPoint k0{}, k1{};
  ASSERT_TRUE(view_->Overlay()->GetElementKnot(0, 0, &k0) && view_->Overlay()->GetElementKnot(0, 1, &k1));
  // The way back mirrors the reading: the starts lose 1 (5 to 4, 2 to 1) and the ends stay (25 and
  // 12). The count of one below shows that the bar's ranges change the rectangle rather than add a
  // second.
  EXPECT_EQ(k0.x, 4);
  EXPECT_EQ(k0.y, 1);
  EXPECT_EQ(k1.x, 25);
  EXPECT_EQ(k1.y, 12);
  EXPECT_EQ(view_->Overlay()->GetElementCount(), 1);
}

TEST_F(IntensityProfileViewTest, SpotAndTimeSlicesAreTheStoredSamplesThroughTheTable) {
  ASSERT_NO_FATAL_FAILURE(Open(0.02));
  // Spot slice at pixel 12 over time points 3..17 (bar 4..17): every time point, the last one kept.
  Choose(1, kSamples, 4, 17, false, 13);
  CDiagram* diagram = view_->GetDiagramPane()->GetDiagram();
  ASSERT_NE(diagram, nullptr);
  ASSERT_NE(diagram->GetYSeries(0), nullptr);
  // The bar's start 4 becomes index 3 and its end 17 is used as an index, which gives 15 values.
  // The first belongs to t = 3: raw 36 + 15 = 51 looked up in the table, at 3 * 0.02 = 0.06 s.
  ASSERT_EQ(diagram->GetYSeries(0)->GetCount(), 17 - 3 + 1);
  for (int t = 3; t <= 17; ++t) {
    EXPECT_EQ(diagram->GetYSeries(0)->GetValue(t - 3), table_[static_cast<size_t>(Raw(t, 12))]) << t;
    EXPECT_DOUBLE_EQ(diagram->GetXSeries(0)->GetValue(t - 3), t * 0.02);
  }
  EXPECT_EQ(view_->GetTablePane()->GetPainter()->GetColumnSeries(1)->GetCount(), 15);
  // Time slice at time point 6 from pixel 10 to 50: the sampler's points along the line.
  Choose(11, 50, 1, kTimes, true, 7);
  diagram = view_->GetDiagramPane()->GetDiagram();
  CDiagramSeries* y = diagram->GetYSeries(0);
  ASSERT_NE(y, nullptr);
  const int n = y->GetCount();
  // A time slice is sampled much more finely than the 40 pixels it crosses, so neighbouring points
  // repeat the same stored sample.
  ASSERT_GE(n, 1000);
  for (int j = 0; j < n; j += 37) {
    // Point j lies at an even fraction of the way from 10 to 50 and takes the sample at the
    // truncated position. With n = 1000, j = 37 lies at 10 + 1480 / 999 = 11.48, so pixel 11 with
    // raw 33 + 30 = 63 is expected. The step of 37 checks points spread over the curve without
    // going through them all.
    const int x = static_cast<int>(10 + j * 40.0 / (n - 1));
    ASSERT_EQ(y->GetValue(j), table_[static_cast<size_t>(Raw(6, x))]) << j;
  }
  EXPECT_NEAR(diagram->GetXAxis()->GetFullMinimum(), 10 * kVoxel, 1e-12);
  EXPECT_NEAR(diagram->GetXAxis()->GetFullMaximum(), 50 * kVoxel, 1e-12);
  // Line start equal to line end: nothing to show.
  Choose(20, 19, 1, kTimes, true, 7);
  // A start of 20 becomes index 19, the same as the end 19. The diagram object stays but holds no
  // curve, and the table gives no text.
  EXPECT_EQ(view_->GetDiagramPane()->GetDiagram()->GetYSeriesCount(), 0);
  EXPECT_EQ(TableText(), "<none>");
  // A line end past the line is clamped to the last sample.
  IntensityProfileSlice slice;
  // Written straight into the bar without a command, because GetSlice reads the bar at the time of
  // the call. The range is cut to index 79, not refused.
  view_->Bar()->m_lineEnd = 500;
  ASSERT_TRUE(view_->GetSlice(&slice));
  EXPECT_EQ(slice.lineEnd, kSamples - 1);
}

TEST_F(IntensityProfileViewTest, TheTimeColumnTakesItsUnitAndDecimalsFromTheStep) {
  struct Case {
    double interval;
    // The head is the first column's title and second is the time printed for time point 1: a step
    // of 0.005 s is shown as 5.0 ms, while 0.02 s keeps seconds and gets three decimals.
    const char* head;
    const char* second;
  } cases[] = {{0.005, "Time  (ms)", "5.0"}, {0.02, "Time  (s)", "0.020"}, {2.0, "Time  (s)", "2.0"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.interval);
    ASSERT_NO_FATAL_FAILURE(Open(k.interval));
    Choose(1, kSamples, 1, 6, false, 4);
    const std::string text = TableText();
    EXPECT_EQ(text.substr(0, text.find('\t')), k.head);
    // The first line end closes the header and the next closes time point 0, so row2 is where the
    // row of time point 1 starts.
    const size_t row2 = text.find("\r\n", text.find("\r\n") + 2) + 2;
    EXPECT_EQ(text.substr(row2, text.find('\t', row2) - row2), k.second);
    char expected[32];
    // Position 4 is pixel 3, so this row holds the table's entry for raw 9 + 5 = 14, with one
    // decimal, as the last cell of its row.
    std::snprintf(expected, sizeof expected, "\t%d.0\r\n", table_[static_cast<size_t>(Raw(1, 3))]);
    EXPECT_NE(text.find(expected, row2), std::string::npos) << text;
    // Each interval needs a fresh window on the same document, so the fixture is taken down and
    // set up by hand. The last SetUp leaves a state that the framework's own TearDown can close.
    TearDown();
    SetUp();
  }
}

TEST_F(IntensityProfileViewTest, TheLandscapeTakesTheSelectedRangesAndTheBarsSettings) {
  ASSERT_NO_FATAL_FAILURE(Open(0.02));
  Choose(6, 30, 3, 21, false, 10);
  CIntensityProfilePseudo3dView* pane = view_->GetPseudo3dPane();
  ASSERT_NE(pane->GetRenderer(), nullptr);
  Command(kCmdProfileGrid);
  EXPECT_EQ(pane->GetDiagramMode(), 1304u);
  Command(kCmdProfileProfile);
  EXPECT_EQ(pane->GetDiagramMode(), 1306u) << "the profile button chooses the palette profiles";
  pane->SetDiagramMode(CPseudo3dView::kOpenGl);
  // Calls recorded by earlier painting are dropped, so the last one recorded comes from the
  // drawing below.
  surfaces_.calls.clear();
  DibCanvas canvas(300, 300, 24);
  {
    CDC dc(canvas.Dc());
    const RECT rect{0, 0, 300, 300};
    pane->DrawToMetafile(&dc, 0, &rect, 1.0, 1.0);
  }
  ASSERT_FALSE(surfaces_.calls.empty());
  const SurfaceCall& call = surfaces_.calls.back();
  // The renderer gets the size of the whole time image, and the data rectangle picks out the
  // selection. That rectangle is half open: bar samples 6..30 become left 5 and right 30, times
  // 3..21 become top 2 and bottom 21. The axes checked at the end name the last index included, so
  // they stop at 29 and 20.
  EXPECT_EQ(call.width, kSamples);
  EXPECT_EQ(call.height, kTimes);
  EXPECT_EQ(call.dataRect.left, 5);
  EXPECT_EQ(call.dataRect.top, 2);
  EXPECT_EQ(call.dataRect.right, 30);
  EXPECT_EQ(call.dataRect.bottom, 21);
  EXPECT_EQ(call.axisTitle[0], "x");
  EXPECT_EQ(call.axisTitle[1], "Time");
  // The first sample is that of the selection's corner: raw 15 + 10 = 25 through the table.
  EXPECT_EQ(call.firstSample, table_[static_cast<size_t>(Raw(2, 5))]) << "the time image through the display table";
  // The axes span the selected samples across and the selected time points up.
  EXPECT_EQ(pane->GetRenderer()->GetXAxis()->GetFullMinimum(), 5);
  EXPECT_EQ(pane->GetRenderer()->GetXAxis()->GetFullMaximum(), 29);
  EXPECT_EQ(pane->GetRenderer()->GetYAxis()->GetFullMinimum(), 2);
  EXPECT_EQ(pane->GetRenderer()->GetYAxis()->GetFullMaximum(), 20);
}

TEST_F(IntensityProfileViewTest, TheSliceCurveIsBuiltAtHalfIntensityAndPaintedInTheShadeOfTheBackground) {
  ASSERT_NO_FATAL_FAILURE(Open(0.02));
  Choose(1, kSamples, 1, kTimes, false, 20);
  CIntensityProfileDiagramView* pane = view_->GetDiagramPane();
  view_->SetBackgroundColor(RGB(0, 0, 0));
  // Building gives the curve the halved colour even though the background is already black. The
  // shade that suits the background is chosen when the pane paints, on the same series object.
  ASSERT_TRUE(pane->BuildDiagram(TRUE));
  const COLORREF channel = view_->GetChannelColor(0);
  EXPECT_EQ(pane->GetDiagram()->GetYSeries(0)->GetColor(), ScaleColor(0.5, channel));
  // Painted on the dark background: the full colour.
  ::SendMessage(pane->m_hWnd, WM_PAINT, 0, 0);
  EXPECT_EQ(pane->GetDiagram()->GetYSeries(0)->GetColor(), channel);
}

TEST_F(IntensityProfileViewTest, APrintedSliceTakesTheViewsBackgroundAndTextColours) {
  ASSERT_NO_FATAL_FAILURE(Open(0.02));
  Choose(1, kSamples, 1, kTimes, false, 20);
  CIntensityProfileDiagramView* pane = view_->GetDiagramPane();
  // Shown on white first, then printed after the view turned dark.
  ::SendMessage(pane->m_hWnd, WM_PAINT, 0, 0);
  // The diagram now remembers white from the screen, so the drawing below has to set background,
  // text and curve colours afresh and can't rely on what the last paint left.
  ASSERT_EQ(pane->GetDiagram()->GetBackgroundColor(), RGB(255, 255, 255));
  view_->SetBackgroundColor(RGB(0, 0, 64));
  DibCanvas sheet(400, 300);
  CDC dc(sheet.Dc());
  const RECT rect{0, 0, 400, 300};
  // The target is a bitmap's device context, so the printed pixels can be read back and counted.
  ASSERT_TRUE(pane->DrawToMetafile(&dc, 0, &rect, 2.0, 2.0));
  CDiagram* diagram = pane->GetDiagram();
  EXPECT_EQ(diagram->GetBackgroundColor(), RGB(0, 0, 64));
  EXPECT_EQ(diagram->GetForegroundColor(), RGB(207, 207, 207));
  EXPECT_EQ(diagram->GetYSeries(0)->GetColor(), view_->GetChannelColor(0));
  EXPECT_EQ(sheet.At(1, 1), RGB(0, 0, 64)) << "the sheet filled with the view's background";
  // The axis texts in light grey: a white sheet would have shown them black.
  EXPECT_EQ(sheet.Count(0, 0, 400, 300, RGB(0, 0, 0)), 0);
  EXPECT_EQ(sheet.Count(0, 0, 400, 300, RGB(255, 255, 255)), 0);
}

TEST_F(IntensityProfileViewTest, HiddenSlicesHideTheDiagramAndLeaveTwoPrintItems) {
  ASSERT_NO_FATAL_FAILURE(Open(0.02));
  CIntensityProfileDialogBar* bar = view_->Bar();
  bar->m_options.PressButton(kCmdProfileShowImage, TRUE);
  bar->m_options.PressButton(kCmdProfileTimeSlice, FALSE);
  bar->m_options.PressButton(kCmdProfileSpotSlice, FALSE);
  // The buttons only hold state; this command makes the view read them and lay out its panes
  // again.
  Command(kCmdProfileSpotSlice);
  EXPECT_FALSE(::IsWindowVisible(view_->GetDiagramPane()->m_hWnd));
  const RECT page{0, 0, 2000, 1000};
  RECT rect{};
  double sx = 0, sy = 0;
  int a = 0, b = 0;
  // The first argument is the index of the print item, and the call returns false past the last
  // one. With the slice hidden, 0 is the image and 1 the landscape.
  EXPECT_TRUE(view_->CalcPrintLayout(1, &page, &rect, &sx, &sy, &a, &b));
  EXPECT_FALSE(view_->CalcPrintLayout(2, &page, &rect, &sx, &sy, &a, &b)) << "image and landscape only";
  EXPECT_TRUE(view_->CalcPrintLayout(0, &page, &rect, &sx, &sy, &a, &b));
  // The page is 2000 wide, so the right 30 % begins at 2000 * 0.7 = 1400.
  EXPECT_GE(rect.left, 1400) << "the image in the right 30 %";
}

TEST_F(IntensityProfileViewTest, TheTableIsSavedWithItsZero) {
  ASSERT_NO_FATAL_FAILURE(Open(0.02));
  Choose(1, kSamples, 2, 9, false, 30);
  const std::string text = TableText();
  ASSERT_NE(text, "<none>");
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "intensity_profile_table";
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "slice.txt").string();
  ASSERT_TRUE(view_->GetTablePane()->SaveTableTo(path.c_str()));
  const std::string saved = Slurp(path);
  EXPECT_EQ(saved.size(), text.size() + 1);
  // The zero is built by count, since the literal "\0" would be taken as an empty string. The file
  // is the table's text followed by exactly one zero byte.
  EXPECT_EQ(saved, text + std::string(1, '\0'));
  std::filesystem::remove_all(folder);
}

TEST_F(IntensityProfileViewTest, TheClipboardPictureHoldsTheSliceAndTheDataItemIsTheLandscapes) {
  ASSERT_NO_FATAL_FAILURE(Open(0.02));
  Choose(1, kSamples, 1, kTimes, false, 20);
  Command(kCmdProfileSpotSlice);
  ASSERT_TRUE(::IsWindowVisible(view_->GetDiagramPane()->m_hWnd));
  ASSERT_TRUE(view_->CopyToClipboard());
  // Pasted on the print sheet: the landscape and the slice, not the table.
  ExpectOwnFormatPicturesAreThePrintItems(*view_, 2);
  const METAFILEPICT picture = ClipboardMetafilePicture();
  ASSERT_NE(picture.hMF, nullptr);
  // Dividing the extents by 10 gives a canvas on which one pixel matches one window pixel, so pane
  // rectangles measured in the window can be used on the played picture.
  const int w = picture.xExt / 10, h = picture.yExt / 10;
  ASSERT_GT(w, 0);
  ASSERT_GT(h, 0);
  DibCanvas played(w, h, 24);
  ASSERT_TRUE(PlayMetafilePicture(played, picture));
  // The union starts at the landscape's corner; the diagram lies below it.
  const RECT landscape = CMultiPaneRecordingView::PaneRectIn(view_->GetPseudo3dPane(), view_->m_hWnd);
  RECT at = CMultiPaneRecordingView::PaneRectIn(view_->GetDiagramPane(), view_->m_hWnd);
  ::OffsetRect(&at, -landscape.left, -landscape.top);
  // The view still has its light background here, so the curve is looked for in the halved channel
  // colour.
  const COLORREF curve = ScaleColor(0.5, view_->GetChannelColor(0));
  EXPECT_GT(played.Count(at.left, at.top, at.right, at.bottom, curve), 20) << "the slice's curve in the picture";
  CParameterArchive archive;
  int cx = 0, cy = 0;
  DWORD flags = 0;
  // Only item 0 can be exported, and its width is that of the landscape pane's client area.
  EXPECT_FALSE(view_->ExportImageItem(&archive, 1, &cx, &cy, &flags));
  EXPECT_TRUE(view_->ExportImageItem(&archive, 0, &cx, &cy, &flags));
  RECT client{};
  ::GetClientRect(view_->GetPseudo3dPane()->m_hWnd, &client);
  EXPECT_EQ(cx, client.right) << "the landscape pane's item";
}

TEST_F(IntensityProfileViewTest, TheTimeAspectBarStretchesTheLineTimeImage) {
  ASSERT_NO_FATAL_FAILURE(Open(0.02));
  view_->Bar()->m_options.PressButton(kCmdProfileShowImage, TRUE);
  Command(kCmdProfileShowImage);
  CRecordingView* image = view_->GetImagePane();
  ASSERT_TRUE(::IsWindowVisible(image->m_hWnd));
  // The check leaves the time aspect at 2.0, which the landscape must follow. ResetModeAndDisplay
  // must not put it back, hence the second look.
  ExpectTheTimeAspectStretchesTheImage(*view_, *image, *store_, kTimes, 2.0);
  EXPECT_DOUBLE_EQ(view_->GetPseudo3dPane()->GetAspectRatio(), 2.0) << "the landscape's time rows as stretched";
  view_->ResetModeAndDisplay();
  EXPECT_DOUBLE_EQ(view_->GetPseudo3dPane()->GetAspectRatio(), 2.0) << "and after a reset";
}

// A rectangle drawn with the mouse over the line-time image becomes the
// selection: the bar's ranges follow it, its selection mode comes back and
// the pane stops drawing rectangles.
TEST_F(IntensityProfileViewTest, ARectangleDrawnOnTheLineTimeImageChoosesTheRanges) {
  ASSERT_NO_FATAL_FAILURE(Open(0.02));
  // The button as a click leaves it: the bar enables its drawing tools, the view shows the pane.
  view_->Bar()->m_options.PressButton(kCmdProfileShowImage, TRUE);
  ::SendMessage(view_->Bar()->m_hWnd, WM_COMMAND, kCmdProfileShowImage, 0);
  Command(kCmdProfileShowImage);
  auto* image = dynamic_cast<CIntensityProfileViewXT*>(view_->GetImagePane());
  ASSERT_NE(image, nullptr);
  ASSERT_TRUE(::IsWindowVisible(image->m_hWnd));
  view_->Bar()->SelectRectangleMode();
  ASSERT_TRUE(view_->Bar()->IsRectangleMode());
  // Choosing the tool on the bar isn't enough: the view passes the drawing mode on to the image
  // pane when it gets this command.
  Command(kCmdProfileToolRectangle);
  ASSERT_EQ(image->GetDrawingMode(), 10);
  // The cell rectangles come from the layout, so it is calculated before they are read.
  ASSERT_TRUE(image->CalcImageLayout());
  ASSERT_FALSE(image->GetCellRects().empty());
  const RECT cell = image->GetCellRects().front();
  // The drag runs from lower right to upper left, so both ranges come in reversed and have to be
  // put in order.
  const POINT from{cell.left + (cell.right - cell.left) * 3 / 4, cell.top + (cell.bottom - cell.top) * 2 / 3};
  const POINT to{cell.left + (cell.right - cell.left) / 5, cell.top + (cell.bottom - cell.top) / 6};
  int x0, y0, z, t0, ch, x1, y1, t1;
  ASSERT_TRUE(image->HitTest(&from, &x0, &y0, &z, &t0, &ch));
  ASSERT_TRUE(image->HitTest(&to, &x1, &y1, &z, &t1, &ch));
  // The drag must cover more than the tolerance of one sample allowed below, or wrong ends could
  // still pass.
  ASSERT_LT(x1 + 2, x0);
  ASSERT_NE(t0, t1);
  const HWND pane = image->m_hWnd;
  ::SendMessage(pane, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
  ::SendMessage(pane, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
  ::SendMessage(pane, WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
  Pump();
  EXPECT_EQ(view_->Overlay()->GetElementCount(), 1);
  EXPECT_TRUE(view_->Bar()->IsSelectionMode()) << "a finished rectangle brings the selection mode back";
  EXPECT_EQ(image->GetDrawingMode(), 1) << "and the pane draws no more rectangles";
  CIntensityProfileDialogBar* bar = view_->Bar();
  // The samples x1..x0 and the time points between t0 and t1, each within a sample of the mouse.
  EXPECT_NEAR(bar->m_lineStart, x1 + 1, 1);
  EXPECT_NEAR(bar->m_lineEnd, x0 + 1, 1);
  // The 1-based bar value is the index plus 1. The smaller of the two times is the start,
  // whichever end the mouse began at.
  EXPECT_NEAR(bar->m_timeStart, std::min(t0, t1) + 1, 1);
  EXPECT_NEAR(bar->m_timeEnd, std::max(t0, t1) + 1, 1);
}

// The clipboard picture shows the line-time image with its selection
// filling the image pane's share, not drawn at window size into a corner.
TEST_F(IntensityProfileViewTest, TheClipboardPictureShowsTheLineTimeImageInItsPlace) {
  ASSERT_NO_FATAL_FAILURE(Open(0.02));
  Choose(1, kSamples, 1, kTimes, false, 20);
  view_->Bar()->m_options.PressButton(kCmdProfileShowImage, TRUE);
  Command(kCmdProfileShowImage);
  CRecordingView* image = view_->GetImagePane();
  ASSERT_TRUE(::IsWindowVisible(image->m_hWnd));
  ASSERT_TRUE(view_->CopyToClipboard());
  const METAFILEPICT picture = ClipboardMetafilePicture();
  ASSERT_NE(picture.hMF, nullptr);
  DibCanvas played(picture.xExt / 10, picture.yExt / 10, 24);
  ASSERT_TRUE(PlayMetafilePicture(played, picture));
  const RECT landscape = CMultiPaneRecordingView::PaneRectIn(view_->GetPseudo3dPane(), view_->m_hWnd);
  const RECT at = CMultiPaneRecordingView::PaneRectIn(image, view_->m_hWnd);
  // The picture begins at the landscape's corner, so the image pane's place in it is its window
  // position less that corner.
  ExpectPaneImageFillsItsShare(*image, played, POINT{at.left - landscape.left, at.top - landscape.top});
}

// The selection rectangle is part of the line-time image wherever the view
// draws its panes: fitted into a rectangle it is where the window shows it,
// at the fitted scale; printed, where the window shows it.
TEST_F(IntensityProfileViewTest, TheLineTimeImageDrawnIntoARectangleShowsItsSelection) {
  constexpr COLORREF kSelection = RGB(13, 200, 77);  // in no pane's own picture
  ASSERT_NO_FATAL_FAILURE(Open(0.02));
  CIntensityProfileDialogBar* bar = view_->Bar();
  bar->m_lineColor = kSelection, bar->m_lineWidth = 1;
  Command(kCmdProfileStyleChanged);
  // The ranges give a rectangle from (20, 5) to (60, 25), well inside the 80 by 30 image, so none
  // of its four edges falls on the image's border.
  Choose(21, 60, 6, 25, false, 30);
  bar->m_options.PressButton(kCmdProfileShowImage, TRUE);
  Command(kCmdProfileShowImage);
  auto* image = dynamic_cast<CIntensityProfileViewXT*>(view_->GetImagePane());
  ASSERT_TRUE(image && ::IsWindowVisible(image->m_hWnd));
  Command(kCmdProfileStyleChanged);  // the rectangle of the bar's ranges takes the style
  ExpectSelectionWhereTheWindowShowsIt(*image, kSelection);
  // The view's panes into a rectangle: the line-time image's share shows the selection.
  RECT view{};
  ::GetClientRect(view_->m_hWnd, &view);
  DibCanvas panes(view.right, view.bottom, 24);
  {
    CDC dc(panes.Dc());
    ASSERT_TRUE(view_->DrawImageFitted(&dc, &view));
  }
  // The wrapper around the device context has already gone out of scope, and the canvas gives up
  // its context before the pixels are read.
  panes.FreeDc();
  // The box encloses the pixels of the given colour; a right edge of 0 or more means that at least
  // one was found.
  EXPECT_GE(ColourBox(panes, kSelection).right, 0) << "no selection in the panes drawn into a rectangle";
  // Copied: the clipboard's picture holds it too.
  ASSERT_TRUE(view_->CopyToClipboard());
  const METAFILEPICT picture = ClipboardMetafilePicture();
  ASSERT_NE(picture.hMF, nullptr);
  DibCanvas played(picture.xExt / 10, picture.yExt / 10, 24);
  ASSERT_TRUE(PlayMetafilePicture(played, picture));
  EXPECT_GE(ColourBox(played, kSelection).right, 0) << "no selection in the copied picture";
}

}  // namespace intensity_profile_view_test
