// The line-scan mode in its image window on line scans of known samples:
// curves and table columns equal to the stored lines of the chosen
// repetition, axes by data type, markers and their table, the legend, the
// text export, and a scripted scan followed to its end from its own thread.
#include <gtest/gtest.h>

#include <algorithm>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "dataserver/document/testing/ScriptedScanJob.h"
#include "dataserver/document/tests/RecordingDocumentSupport.h"
#include "dataserver/drawing/testing/DibCanvas.h"
#include "dataserver/drawing/testing/MetafilePicture.h"
#include "dataserver/foundation/TextBuffer.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelColorTable.h"
#include "dataserver/toolbars/bars/SliceDialogBar.h"
#include "dataserver/toolbars/controls/ChannelColorSelectCtrl.h"
#include "dataserver/toolbars/measure/LinscanDiagramDialogBar.h"
#include "dataserver/dialogs/ImageToolDialog.h"
#include "dataserver/toolbars/window/ImageWindowBars.h"
#include "dataserver/topography/Diagram.h"
#include "dataserver/topography/DiagramSeries.h"
#include "dataserver/views/analysis/LinescanDiagramView.h"
#include "dataserver/views/analysis/LinescanTableView.h"
#include "dataserver/views/analysis/MeanOfRoiDiagramView.h"
#include "dataserver/views/analysis/RecordingViewLinescan.h"
#include "dataserver/views/analysis/tests/PrintItemChecks.h"
#include "dataserver/views/window/RegisterImageWindowViews.h"
#include "dataserver/views/window/WindowModeView.h"
#include "dataserver/views/window/tests/ViewTestSupport.h"
#include "platform/afx/FrameWnd.h"
#include "platform/win/Clipboard.h"
#include "dataserver/views/analysis/AnalysisStrings.h"
#include "dataserver/foundation/testing/WordedString.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/UiService.h"
#include "platform/win/gdi/DisplayMetrics.h"

namespace linescan_view_test {

// Line length and number of repetitions of the recording that Open allocates. Every expected
// position, last index or middle repetition below follows from these two, so the x axis ends at 99
// and the last repetition is 19.
constexpr int kSamples = 100, kTimes = 20;
// Pixel size in metres, 0.2 µm. Pixel 30 therefore lies at 6.00 µm and pixel 10 at 2.00 µm, which
// are the texts the marker table is expected to show.
constexpr double kVoxel = 0.2e-6;

// Grey value of the test pattern; the plane and line arguments are ignored. It differs between
// neighbouring pixels, repetitions and channels, so a curve taken from the wrong line shows up.
// Pixel 30 of repetition 4 gives 90 + 28 = 118 in channel 0 and 218 in channel 2. The result stays
// within 0 to 255, so the factor 16 used for twelve-bit data reaches 4080 at most.
WORD Sample(int c, int t, int, int, int x) { return static_cast<WORD>((x * 3 + t * 7 + c * 50) % 256 + (c ? 0 : 0)); }

// Reads the file in binary mode, so that the "\r\n" line ends and a zero byte at the end arrive
// unchanged for the comparison.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Fixture with a real document, its window and the line-scan view in it. Open has to run first in
// a test, since it sets store_ and view_, which the other helpers use. Helpers that assert return
// void, and callers wrap them in ASSERT_NO_FATAL_FAILURE, because a failed ASSERT leaves just the
// helper and not the test.
class LinescanViewTest : public RecordingDocumentTest {
 protected:
  void SetUp() override {
    RecordingDocumentTest::SetUp();
    // The monitor is set to a fixed size before a window exists, so that window placement does not
    // depend on the machine running the test.
    yrel::platform::SetDisplayMonitors({{{0, 0, 1280, 1024}, {0, 0, 1280, 1024}}});
    RegisterImageWindowViews();
    document_.SetSession(&session_);
  }
  // Closes the window before the base class cleans up. The document is a member of the fixture, so
  // its automatic deletion is switched off first; otherwise closing its last view would delete an
  // object that was not allocated with new. The frame can be missing when a test never got as far
  // as Open, hence the test for null.
  void TearDown() override {
    document_.SetAutoDelete(FALSE);
    if (CFrameWnd* frame = document_.ViewManager().GetFrameWindow()) frame->DestroyWindow();
    CImageWindowPart::SetFactory(nullptr);
    RecordingDocumentTest::TearDown();
  }
  // Allocates the store, optionally fills it, then shows it in a window and switches to the
  // line-scan mode. The data is written before the window is created, so the first display already
  // has it. With fill off the lines are left for a scripted scan to write.
  void Open(int type, int channels, bool fill = true, bool spectral = false) {
    CImageDataStore* store = nullptr;
    ASSERT_EQ(document_.GetMainStore(&store), 1);
    const std::vector<int> types(static_cast<size_t>(channels), type);
    ASSERT_TRUE(store->Allocate(channels, kTimes, 1, 1, kSamples, types.data(), 0, nullptr));
    store->SetSpectral(spectral ? TRUE : FALSE);
    store->SetVoxelSize(kVoxel, kVoxel, 1e-6);
    store->SetImageKind(2);
    for (int c = 0; fill && c < channels; ++c)
      for (int t = 0; t < kTimes; ++t) {
        std::vector<BYTE> bytes(kSamples);
        std::vector<WORD> words(kSamples);
        // One pass prepares both buffers. Eight-bit values fit a byte unchanged; for twelve-bit
        // data the byte copy is cut off, but then the word buffer is the one written.
        for (int x = 0; x < kSamples; ++x) bytes[x] = static_cast<BYTE>(words[x] = Sample(c, t, 0, 0, x) * (type == kImageType12Bit ? 16 : 1));
        if (type == kImageType8Bit) store->WriteLine(c, t, 0, 0, kSamples, type, bytes.data());
        else store->WriteLine(c, t, 0, 0, kSamples, type, words.data());
      }
    store_ = store;
    ASSERT_TRUE(document_.ViewManager().CreateImageWindow(kViewModeXY, TRUE, TRUE));
    ASSERT_TRUE(document_.ViewManager().SwitchMode(kViewModeLinescan, FALSE, TRUE));
    // The manager hands out a wrapper for the mode, not the line-scan view itself, so the view is
    // fetched through it. Either cast may yield null, which the assertion below catches.
    auto* handle = dynamic_cast<CWindowModeView*>(document_.ViewManager().GetCurrentView());
    view_ = handle ? dynamic_cast<CRecordingViewLinescan*>(handle->GetView()) : nullptr;
    ASSERT_NE(view_, nullptr);
    ::MoveWindow(view_->m_hWnd, 0, 0, 700, 600, TRUE);
    ASSERT_NE(view_->Bar(), nullptr);
    ASSERT_NE(view_->GetDiagramPane(), nullptr);
    ASSERT_NE(view_->GetTablePane(), nullptr);
    Pump();
  }
  // Handles the messages waiting for this thread, so that posted updates and paints have happened
  // before a test looks at the result. Three passes also pick up messages that arrive after the
  // queue was found empty once.
  static void Pump() {
    MSG msg;
    for (int i = 0; i < 3; ++i)
      while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
  }
  // Shows repetition t, counted from 0. The second slider of the slice bar carries the time; after
  // setting it the view's handler is called directly, as the slider's own notification would do
  // for a user.
  void ShowTime(int t) {
    ASSERT_NE(view_->Slice(), nullptr);
    view_->Slice()->SetSecondSliderPos(t);
    view_->OnTimeSliderChanged();
    Pump();
  }
  // The stored line of channel c at repetition t, read from the store on each call, so it also
  // fits after the store has been given another size. EXPECT is used because ASSERT cannot leave a
  // function that returns a value.
  std::vector<int> Stored(int c, int t) {
    std::vector<int> values;
    EXPECT_TRUE(CLinescanDiagramView::ReadProfile(store_, c, t, &values));
    return values;
  }
  std::string TableText() {
    CMeasurementTablePainter* painter = view_->GetTablePane()->GetPainter();
    char* text = nullptr;
    if (!painter || !painter->FormatAsText(&text)) return "<none>";
    std::string s = text;
    StrFree(&text);
    return s;
  }
  std::string Name(int c) {
    CSafeString name;
    view_->GetChannelName(c, &name);
    return static_cast<const char*>(name);
  }

  // The engine and the session are declared before the document and so are destroyed after it; the
  // document holds a pointer to the session. Keep this order.
  StoreGreyEngine engine_;
  SessionDouble session_;
  CRecordingDocument document_;
  // Plain pointers set by Open. The view goes away with the frame window, so view_ must not be
  // used after TearDown until Open has run again.
  CImageDataStore* store_ = nullptr;
  CRecordingViewLinescan* view_ = nullptr;
};

TEST_F(LinescanViewTest, AResetOffersTheBrightnessWindowAndNeitherPaletteNorAnimation) {
  ASSERT_NO_FATAL_FAILURE(Open(kImageType8Bit, 2));
  CImageWindowBars* bars = view_->GetBars();
  ASSERT_NE(bars, nullptr);
  for (int tool : {kToolContrast, kToolPalette, kToolAnimation}) {
    ASSERT_NE(bars->GetToolWindow(tool), nullptr);
    // Each tool starts in the opposite of the state expected after the reset: contrast off,
    // palette and animation on. A reset that did nothing would then fail on all three.
    bars->EnableToolWindow(tool, tool != kToolContrast);
  }
  view_->ResetModeAndDisplay();
  Pump();
  EXPECT_NE(bars->GetToolWindow(kToolContrast)->m_attachment2, nullptr) << "brightness and contrast enabled";
  EXPECT_EQ(bars->GetToolWindow(kToolPalette)->m_attachment2, nullptr) << "the palette disabled";
  EXPECT_EQ(bars->GetToolWindow(kToolAnimation)->m_attachment2, nullptr) << "the animation disabled";
}

// A reset of the line-scan view brings its window back to the line-scan
// mode when the recording has no second store; with one it stays.
TEST_F(LinescanViewTest, AResetWithoutASecondStoreShowsTheLineScanModeAgain) {
  ASSERT_NO_FATAL_FAILURE(Open(kImageType8Bit, 2));
  CRecordingViewManager& manager = document_.ViewManager();
  ASSERT_TRUE(manager.SwitchMode(kViewModeXT, FALSE, TRUE));
  Pump();
  ASSERT_EQ(manager.GetMode(), kViewModeXT);
  view_->ResetModeAndDisplay();
  Pump();
  EXPECT_EQ(manager.GetMode(), kViewModeLinescan);
  auto* shown = dynamic_cast<CWindowModeView*>(manager.GetCurrentView());
  EXPECT_EQ(shown ? shown->GetView() : nullptr, view_) << "the same view, shown again";
  EXPECT_TRUE(::IsWindowVisible(view_->m_hWnd));
  // With a second store the window keeps the mode it shows.
  CImageDataStore* second = nullptr;
  // Fetching store 2 makes the second store exist in the document; from here on the same reset
  // must leave the mode alone.
  ASSERT_TRUE(document_.GetStore(2, &second, TRUE));
  ASSERT_NE(second, nullptr);
  ASSERT_TRUE(manager.SwitchMode(kViewModeXT, FALSE, TRUE));
  Pump();
  view_->ResetModeAndDisplay();
  Pump();
  EXPECT_EQ(manager.GetMode(), kViewModeXT);
}

TEST_F(LinescanViewTest, CurvesAndColumnsAreTheStoredLinesOfTheChosenRepetition) {
  ASSERT_NO_FATAL_FAILURE(Open(kImageType12Bit, 2));
  // The command handler takes the wanted state from the button, and sending WM_COMMAND does not
  // press it. The button is therefore set first and the command sent afterwards.
  view_->Bar()->m_table.PressButton(kCmdLinscanShowTable, TRUE);
  ::SendMessage(view_->m_hWnd, WM_COMMAND, kCmdLinscanShowTable, 0);
  for (int t : {0, 7, kTimes - 1}) {
    SCOPED_TRACE(t);
    ASSERT_NO_FATAL_FAILURE(ShowTime(t));
    CDiagram* diagram = view_->GetDiagramPane()->GetDiagram();
    ASSERT_NE(diagram, nullptr);
    ASSERT_EQ(diagram->GetYSeriesCount(), 2);
    CMeasurementTablePainter* table = view_->GetTablePane()->GetPainter();
    ASSERT_NE(table, nullptr);
    // Two position columns, in pixels and in µm, come before the channels, so channel c is found
    // in column 2 + c.
    ASSERT_EQ(table->GetColumnCount(), 4);
    for (int c = 0; c < 2; ++c) {
      const std::vector<int> stored = Stored(c, t);
      for (int x = 0; x < kSamples; ++x) {
        ASSERT_EQ(diagram->GetYSeries(c)->GetValue(x), stored[static_cast<size_t>(x)]) << "curve " << c << " x " << x;
        ASSERT_EQ(table->GetColumnSeries(2 + c)->GetValue(x), stored[static_cast<size_t>(x)]) << "column " << c;
      }
    }
  }
  // Pixel 50 of repetition 19 is (150 + 133) % 256 = 27, times 16 gives 432. This makes sure the
  // comparison above really covered values beyond the eight-bit range.
  EXPECT_GT(Stored(0, kTimes - 1)[50], 255) << "twelve-bit values shown raw although the column axis ends at 255";
}

// A recording that takes another size (a new scan into the window, which
// also redraws the display) shows the repetition the slice bar moves to, at
// its new length.
TEST_F(LinescanViewTest, ARecordingOfAnotherSizeShowsTheRepetitionTheSliderMovesTo) {
  constexpr int kShorter = 60, kFewer = 9;
  const int types[2] = {kImageType8Bit, kImageType8Bit};
  // Gives the same store a smaller size and another pattern. The factors differ from those of
  // Sample, so curves left over from the old recording are not taken for the new ones.
  auto resize = [&] {
    ASSERT_TRUE(store_->Allocate(2, kFewer, 1, 1, kShorter, types, 0, nullptr));
    for (int c = 0; c < 2; ++c)
      for (int t = 0; t < kFewer; ++t) {
        std::vector<BYTE> bytes(kShorter);
        for (int x = 0; x < kShorter; ++x) bytes[x] = static_cast<BYTE>((x * 5 + t * 11 + c * 70) % 256);
        store_->WriteLine(c, t, 0, 0, kShorter, kImageType8Bit, bytes.data());
      }
  };
  // Checks the curve length before the values: a series still holding the old 100 points fails
  // there, and the loop then reads no index beyond the new line.
  auto expectRepetition = [&](int t) {
    CDiagram* diagram = view_->GetDiagramPane()->GetDiagram();
    ASSERT_NE(diagram, nullptr);
    ASSERT_EQ(diagram->GetYSeriesCount(), 2);
    for (int c = 0; c < 2; ++c) {
      const std::vector<int> stored = Stored(c, t);
      ASSERT_EQ(diagram->GetYSeries(c)->GetCount(), kShorter) << c;
      for (int x = 0; x < kShorter; ++x)
        ASSERT_EQ(diagram->GetYSeries(c)->GetValue(x), stored[static_cast<size_t>(x)]) << c;
    }
  };
  {
    SCOPED_TRACE("the size broadcast");
    ASSERT_NO_FATAL_FAILURE(Open(kImageType8Bit, 2));
    ASSERT_NO_FATAL_FAILURE(ShowTime(3));
    ASSERT_NO_FATAL_FAILURE(resize());
    document_.ViewManager().OnRecordingSizeChanged();
    Pump();
    // The broadcast puts the slider in the middle of the new range, (9 - 1) / 2 = 4. It stood at
    // 3, which would still be valid, so the expected 4 proves that it was moved.
    const int middle = (kFewer - 1) / 2;
    EXPECT_EQ(view_->Slice()->GetSecondSliderPos(), middle);
    ASSERT_NO_FATAL_FAILURE(expectRepetition(middle));
  }
  {
    SCOPED_TRACE("the display's refresh");
    const int types100[2] = {kImageType8Bit, kImageType8Bit};
    // Back to the long recording for the second way of learning about a new size. The panes are
    // refreshed at this size first, so that they hold 100 points when the store shrinks beneath
    // them.
    ASSERT_TRUE(store_->Allocate(2, kTimes, 1, 1, kSamples, types100, 0, nullptr));
    ASSERT_NO_FATAL_FAILURE(ShowTime(2));
    view_->RefreshPanes();
    ASSERT_NO_FATAL_FAILURE(resize());
    // No size broadcast this time, just a redraw. Repetition 2 exists among the new nine as well,
    // so the slider keeps its place and the panes must reload that line at its new length.
    document_.ViewManager().RefreshCurrentDisplay();
    Pump();
    ASSERT_NO_FATAL_FAILURE(expectRepetition(2));
  }
}

// The diagram's title and axis titles and the table's channel columns are
// the module's strings, as the string table words them.
TEST_F(LinescanViewTest, TitlesAreTheModulesStrings) {
  // The replaced wordings have to be in place before Open, because the titles are set while the
  // view is built, and they have to live until the last comparison.
  const WordedString title(kLineScanTitle, "One line"), pixel(kPixelTitle, "Pixel along the line"),
      intensity(kIntensityText, "Brightness");
  ASSERT_NO_FATAL_FAILURE(Open(kImageType8Bit, 2));
  CDiagram* diagram = view_->GetDiagramPane()->GetDiagram();
  ASSERT_NE(diagram, nullptr);
  ASSERT_NE(diagram->GetHeaderText(0), nullptr);
  EXPECT_STREQ(diagram->GetHeaderText(0)->GetText(), "One line");
  EXPECT_STREQ(diagram->GetXAxis()->GetTitle(), "Pixel along the line");
  EXPECT_STREQ(diagram->GetYAxis()->GetTitle(), "Brightness");
  CMeasurementTablePainter* table = view_->GetTablePane()->GetPainter();
  ASSERT_NE(table, nullptr);
  ASSERT_GE(table->GetColumnCount(), 3);
  // A column title has two lines, the intensity text and the channel name. In the text export the
  // line break becomes a blank.
  EXPECT_EQ(std::string(table->GetColumnAxis(2)->GetTitle()), "Brightness\n" + Name(0));
}

// The y axis ends at the number of grey levels, 256 or 4096, while the x axis ends at the last
// pixel index, 99 for 100 pixels.
TEST_F(LinescanViewTest, AxesFollowTheDataTypeAndTheLineLength) {
  struct Case {
    int type;
    double yMax;
  } cases[] = {{kImageType8Bit, 256}, {kImageType12Bit, 4096}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.type);
    ASSERT_NO_FATAL_FAILURE(Open(k.type, 1));
    CDiagram* diagram = view_->GetDiagramPane()->GetDiagram();
    ASSERT_NE(diagram, nullptr);
    EXPECT_EQ(diagram->GetXAxis()->GetFullMinimum(), 0);
    EXPECT_EQ(diagram->GetXAxis()->GetFullMaximum(), kSamples - 1);
    EXPECT_EQ(diagram->GetYAxis()->GetFullMaximum(), k.yMax);
    RECT legend{};
    ASSERT_TRUE(view_->GetDiagramPane()->MeasureLegend(&legend, -1.0));
    EXPECT_TRUE(::IsRectEmpty(&legend)) << "one channel: no legend, no room for it";
    // Closes this window and prepares the same fixture object for the next data type. After the
    // last round the framework's own TearDown meets a fixture without a window, which TearDown
    // allows for.
    TearDown();
    SetUp();
  }
}

TEST_F(LinescanViewTest, TheMarkerTableReadsDistancesAndEachShownCurveAtBothMarkers) {
  ASSERT_NO_FATAL_FAILURE(Open(kImageType8Bit, 3));
  // Channel 1 off: rows belong to the switched-on channels and their curves.
  CChannelColorTable* colours = nullptr;
  ASSERT_TRUE(store_->GetChannelColorTable(&colours));
  // Colour 0 switches a channel off. The command sent below tells the view about it, and DropUse
  // gives back the use that fetching the table took.
  colours->SetChannelColor(1, 0);
  colours->DropUse();
  ::SendMessage(view_->m_hWnd, WM_COMMAND, kChannelColorSelectId, 0);
  ASSERT_NO_FATAL_FAILURE(ShowTime(4));
  view_->Bar()->SelectMarker1();
  ::SendMessage(view_->m_hWnd, WM_COMMAND, kCmdLinscanMarker1, 0);
  CLinescanDiagramView* pane = view_->GetDiagramPane();
  ASSERT_EQ(pane->GetDiagram()->GetYSeriesCount(), 2);
  // Marker 1 is placed to the right of marker 2 on purpose, so that the differences come out
  // negative and their sign is tested.
  pane->GetDiagram()->SetCursor1(30);
  pane->GetDiagram()->SetCursor2(10);
  CStringMatrix cells;
  ASSERT_TRUE(pane->FillMarkerCells(&cells));
  // A heading row, the distance row and one row for each of the two channels still on.
  ASSERT_EQ(cells.Rows(), 4);
  EXPECT_EQ(cells.At(0, 1), "Marker 1");
  EXPECT_EQ(cells.At(0, 3), "Difference");
  EXPECT_EQ(cells.At(1, 0), "Distance");
  EXPECT_EQ(cells.At(1, 1), "6.00 µm");
  EXPECT_EQ(cells.At(1, 2), "2.00 µm");
  EXPECT_EQ(cells.At(1, 3), "-4.00 µm") << "marker 2 minus marker 1";
  // Channel numbers and curve numbers part here: channel 2 is curve 1 and stands in row 3. At
  // repetition 4 its values are 218 and 158, so the difference reads -60; for channel 0 they are
  // 118 and 58.
  const int shown[2] = {0, 2};
  for (int k = 0; k < 2; ++k) {
    const std::vector<int> stored = Stored(shown[k], 4);
    EXPECT_EQ(cells.At(2 + k, 0), "Intensity " + Name(shown[k]));
    EXPECT_EQ(cells.At(2 + k, 1), std::to_string(stored[30]) + " ");
    EXPECT_EQ(cells.At(2 + k, 2), std::to_string(stored[10]) + " ");
    EXPECT_EQ(cells.At(2 + k, 3), std::to_string(stored[10] - stored[30]) + " ");
  }
  EXPECT_EQ(cells.At(9, 9), "") << "outside the matrix";
  // The table fills the pane's width exactly when it is narrower.
  RECT table{};
  // Measured without a device context: the size comes back in the rectangle and nothing is drawn.
  ASSERT_TRUE(pane->DrawMarkerTable(nullptr, &table, RECT{0, 0, 900, 400}, TRUE, -1.0));
  EXPECT_EQ(table.right, 900);
  EXPECT_GT(table.bottom, 4 * 5);
  RECT narrow{};
  ASSERT_TRUE(pane->DrawMarkerTable(nullptr, &narrow, RECT{0, 0, 50, 400}, TRUE, -1.0));
  EXPECT_GT(narrow.right, 50) << "a wider table keeps its natural widths";
  // Another repetition keeps the markers; autozoom keeps them too.
  ASSERT_NO_FATAL_FAILURE(ShowTime(9));
  EXPECT_EQ(pane->GetDiagram()->GetCursor1(), 30);
  ::SendMessage(view_->m_hWnd, WM_COMMAND, kCmdLinscanAutozoom, 0);
  EXPECT_EQ(pane->GetDiagram()->GetCursor2(), 10);
}

TEST_F(LinescanViewTest, ALambdaStackShowsNoLegendAndItsMarkerTableSpeaksOfTheThirdSlidersChannel) {
  ASSERT_NO_FATAL_FAILURE(Open(kImageType8Bit, 3, true, true));
  ASSERT_NE(view_->Slice(), nullptr);
  // The third slider picks the channel of a lambda stack. Its range is set first so that position
  // 2 is a valid one.
  view_->Slice()->SetThirdSliderRange(0, 2);
  view_->Slice()->SetThirdSliderPos(2);
  ASSERT_NO_FATAL_FAILURE(ShowTime(4));
  CLinescanDiagramView* pane = view_->GetDiagramPane();
  EXPECT_EQ(pane->ChannelRange(), std::vector<int>{2});
  ASSERT_EQ(pane->GetDiagram()->GetYSeriesCount(), 3) << "every switched-on channel keeps its curve";
  RECT legend{};
  ASSERT_TRUE(pane->MeasureLegend(&legend, -1.0));
  EXPECT_TRUE(::IsRectEmpty(&legend)) << "one channel at a time: no legend, no room for it";
  // The canvas is filled with a colour the picture does not use, so counting that colour tells how
  // many pixels were left untouched.
  DibCanvas canvas(600, 40, 24);
  canvas.Fill(RGB(1, 2, 3));
  pane->DrawLegend(canvas.Dc(), RECT{0, 0, 600, 40}, -1.0);
  EXPECT_EQ(canvas.Count(0, 0, 600, 40, RGB(1, 2, 3)), 600 * 40) << "nothing drawn";
  // The marker table's one channel row: channel 2 and its own curve.
  view_->Bar()->SelectMarker1();
  ::SendMessage(view_->m_hWnd, WM_COMMAND, kCmdLinscanMarker1, 0);
  pane->GetDiagram()->SetCursor1(30);
  pane->GetDiagram()->SetCursor2(10);
  CStringMatrix cells;
  ASSERT_TRUE(pane->FillMarkerCells(&cells));
  ASSERT_EQ(cells.Rows(), 3);
  const std::vector<int> stored = Stored(2, 4);
  // The row must read curve 2, although it is the first channel row of the table. Repetition 4
  // gives 218 at pixel 30 and 158 at pixel 10.
  EXPECT_EQ(cells.At(2, 0), "Intensity " + Name(2));
  EXPECT_EQ(cells.At(2, 1), std::to_string(stored[30]) + " ");
  EXPECT_EQ(cells.At(2, 2), std::to_string(stored[10]) + " ");
  // Without the lambda stack the same recording has its legend again.
  store_->SetSpectral(FALSE);
  EXPECT_EQ(pane->ChannelRange(), (std::vector<int>{0, 1, 2}));
  ASSERT_TRUE(pane->MeasureLegend(&legend, -1.0));
  EXPECT_GT(legend.bottom, 0);
  pane->DrawLegend(canvas.Dc(), RECT{0, 0, 600, 40}, -1.0);
  EXPECT_LT(canvas.Count(0, 0, 600, 40, RGB(1, 2, 3)), 600 * 40);
}

TEST_F(LinescanViewTest, TheTableListsEveryPixelAndIsSavedWithItsZero) {
  ASSERT_NO_FATAL_FAILURE(Open(kImageType8Bit, 2));
  ASSERT_NO_FATAL_FAILURE(ShowTime(3));
  std::string expected = "Position ( Pixel ) \tPosition  (µm)\tIntensity " + Name(0) + " \tIntensity " + Name(1) + " \r\n";
  const std::vector<int> a = Stored(0, 3), b = Stored(1, 3);
  for (int x = 0; x < kSamples; ++x) {
    char row[96];
    // Row 7 of repetition 3, for example, is "7", "1.40", "42" and "92": 7 times 0.2 µm, then 21 +
    // 21 and the same plus 50.
    std::snprintf(row, sizeof row, "%d\t%.2f\t%d\t%d\r\n", x, x * kVoxel * 1e6, a[static_cast<size_t>(x)],
                  b[static_cast<size_t>(x)]);
    expected += row;
  }
  EXPECT_EQ(TableText(), expected);
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "linescan_table";
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "line.txt").string();
  ASSERT_TRUE(view_->GetTablePane()->SaveTableTo(path.c_str()));
  // The saved file is the exported text followed by its terminating zero byte, so it is one byte
  // longer than the text.
  EXPECT_EQ(Slurp(path), expected + std::string(1, '\0'));
  std::filesystem::remove_all(folder);
}

// A window without a channels bar cannot say which channels the table
// lists: no table is built and the user is told.
TEST_F(LinescanViewTest, WithoutAChannelsBarTheTableIsNotBuiltAndSaysSo) {
  ASSERT_NO_FATAL_FAILURE(Open(kImageType8Bit, 2));
  CLinescanTableView* table = view_->GetTablePane();
  ASSERT_NE(table->GetPainter(), nullptr);
  // Taking the recorded calls also empties the record, so the message boxes found later stem from
  // the calls below.
  yrel::platform::TakeUiCalls();
  // This removes just the view's binding. The bar itself stays with the window's bars, from where
  // it is fetched and bound again later.
  view_->BindControlBar(kBarChannels, nullptr);
  CWnd* channels = view_->GetBars()->GetBar(kBarChannels);
  EXPECT_FALSE(table->ReloadColumns()) << "no live update either";
  EXPECT_FALSE(table->BuildTable(FALSE));
  std::vector<std::string> boxes;
  for (const auto& call : yrel::platform::TakeUiCalls()) boxes.push_back(call.text);
  // Exactly one box after two refused calls: BuildTable(FALSE) reports the failure, ReloadColumns
  // fails without a word.
  EXPECT_EQ(boxes, std::vector<std::string>{"Abnormal termination of a program thread"});
  EXPECT_FALSE(table->BuildTable(TRUE));
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty()) << "silent when asked";
  view_->BindControlBar(kBarChannels, channels);
  EXPECT_TRUE(table->BuildTable(FALSE));
  EXPECT_TRUE(table->ReloadColumns());
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty());
}

TEST_F(LinescanViewTest, TheViewFollowsAScanFromItsOwnThreadAndPaintsOnlyOnTheWindowThread) {
  ASSERT_NO_FATAL_FAILURE(Open(kImageType12Bit, 2, false));
  CLinscanDiagramDialogBar* bar = view_->Bar();
  bar->m_table.PressButton(kCmdLinscanShowTable, TRUE);
  ::SendMessage(view_->m_hWnd, WM_COMMAND, kCmdLinscanShowTable, 0);
  auto specimen = [](int c, int t, int z, int y, int x) { return static_cast<WORD>(Sample(c, t, z, y, x) * 16); };
  ScriptedScanJob* job = ScriptedScanJob::Create(store_, 2, FALSE, specimen);
  ASSERT_NE(job, nullptr);
  for (int repetitions = 1; repetitions <= kTimes; repetitions += 3) {
    SCOPED_TRACE(repetitions);
    // The target is the total number of repetitions, 1, 4, 7 up to 19, so the job advances by what
    // is missing: one line first, then three at a time. Lines between two reports are skipped by
    // the display.
    ASSERT_TRUE(job->Advance(repetitions - job->GetLinesWritten()));
    // The window thread waits in join while the scan thread reports. OnScanProgress must therefore
    // not wait for the window thread, for instance through SendMessage, or both would hang. The
    // display catches up in Pump.
    std::thread scanThread([&] { view_->OnScanProgress(job); });
    scanThread.join();
    Pump();
    EXPECT_FALSE(bar->m_table.IsButtonEnabled(kCmdLinscanCopyTable)) << "no copy while the scan runs";
    EXPECT_FALSE(bar->m_table.IsButtonEnabled(kCmdLinscanSaveTable));
    const int newest = repetitions - 1;
    EXPECT_EQ(view_->GetDiagramPane()->GetTimePosition(), newest);
    EXPECT_EQ(view_->GetTablePane()->GetTimePosition(), newest);
    const std::vector<int> stored = Stored(1, newest);
    // Steps of 9 cover the line from pixel 0 to the last one, 99. Column 3 of the table is channel
    // 1.
    for (int x = 0; x < kSamples; x += 9) {
      ASSERT_EQ(view_->GetDiagramPane()->GetDiagram()->GetYSeries(1)->GetValue(x), stored[static_cast<size_t>(x)]);
      ASSERT_EQ(view_->GetTablePane()->GetPainter()->GetColumnSeries(3)->GetValue(x), stored[static_cast<size_t>(x)]);
    }
  }
  job->Stop(1000);
  job->Release();
  // A null job tells the view that the scan has ended; the job was stopped and released before and
  // must not be used any more.
  view_->OnScanProgress(nullptr);
  Pump();
  EXPECT_TRUE(bar->m_table.IsButtonEnabled(kCmdLinscanCopyTable)) << "the scan is over";
}

TEST_F(LinescanViewTest, WhileAScanRunsAPaintRedrawsOnlyThePlotAreaWithTheNewestLine) {
  ASSERT_NO_FATAL_FAILURE(Open(kImageType12Bit, 2, false));
  CLinescanDiagramView* pane = view_->GetDiagramPane();
  auto specimen = [](int c, int t, int z, int y, int x) { return static_cast<WORD>(Sample(c, t, z, y, x) * 16); };
  ScriptedScanJob* job = ScriptedScanJob::Create(store_, 2, FALSE, specimen);
  ASSERT_NE(job, nullptr);
  RECT client{};
  ::GetClientRect(pane->m_hWnd, &client);
  DibCanvas canvas(client.right, client.bottom, 24);
  CDC dc;
  ASSERT_TRUE(dc.Attach(canvas.Dc()));
  const COLORREF mark = RGB(1, 2, 3);
  // Curves are drawn at half the channel's brightness, so this is the colour to count in the
  // picture.
  const COLORREF curve = ScaleColor(0.5, view_->GetChannelColor(1));
  // Pixels of the pane below the plot area (the axis labels) that a paint left alone.
  auto untouchedBelowPlot = [&](const RECT& plot) { return canvas.Count(0, plot.bottom + 2, client.right, client.bottom, mark); };
  canvas.Fill(mark);
  pane->OnDraw(&dc);
  EXPECT_EQ(canvas.Count(0, 0, client.right, client.bottom, mark), 0) << "before the scan the pane is drawn whole";
  for (int step = 0; step < 3; ++step) {
    SCOPED_TRACE(step);
    ASSERT_TRUE(job->Advance(1));
    std::thread scanThread([&] { view_->OnScanProgress(job); });
    scanThread.join();
    canvas.Fill(mark);
    // The paint is called directly on the prepared canvas, without Pump, so what is counted comes
    // from this one paint.
    pane->OnDraw(&dc);
    const RECT plot = pane->GetDiagram()->GetPlotRect();
    EXPECT_EQ(pane->GetTimePosition(), step);
    EXPECT_GT(canvas.Count(plot.left, plot.top, plot.right, plot.bottom, curve), 20) << "the newest line is drawn";
    // The left column and the bottom row of the plot rectangle are left out of the count; within
    // the rest not one pixel may keep the fill colour.
    EXPECT_EQ(canvas.Count(plot.left + 1, plot.top, plot.right, plot.bottom - 1, mark), 0) << "the plot area is repainted";
    EXPECT_GT(untouchedBelowPlot(plot), 1000) << "axes and labels are not drawn again";
  }
  job->Stop(1000);
  job->Release();
  view_->OnScanProgress(nullptr);
  canvas.Fill(mark);
  pane->OnDraw(&dc);
  EXPECT_EQ(canvas.Count(0, 0, client.right, client.bottom, mark), 0) << "after the scan the pane is drawn whole";
  // The canvas owns the device context. Without Detach the destructor of dc would delete it as
  // well.
  dc.Detach();
}

TEST_F(LinescanViewTest, TheDiagramPaneDrawsOneCurvePerChannelAndTheClipboardGetsItsPicture) {
  ASSERT_NO_FATAL_FAILURE(Open(kImageType8Bit, 2));
  CLinescanDiagramView* pane = view_->GetDiagramPane();
  DibCanvas canvas(600, 400, 24);
  canvas.Fill(RGB(1, 2, 3));
  ASSERT_TRUE(pane->DrawInto(canvas.Dc(), RECT{0, 0, 600, 400}, -1.0, TRUE));
  EXPECT_EQ(canvas.Count(0, 0, 600, 400, RGB(1, 2, 3)), 0) << "every pixel drawn";
  const RECT plot = pane->GetDiagram()->GetPlotRect();
  for (int c = 0; c < 2; ++c)
    EXPECT_GT(canvas.Count(plot.left, plot.top, plot.right, plot.bottom, ScaleColor(0.5, view_->GetChannelColor(c))), 50)
        << "curve " << c;
  EXPECT_GT(canvas.Count(0, plot.bottom, 600, 400, ScaleColor(0.5, view_->GetChannelColor(1))), 10) << "the legend";
  // Its picture: the pane, at least the diagram's extent, ten times over at scale 10.
  RECT client{}, extent{}, extentRect{};
  ::GetClientRect(pane->m_hWnd, &client);
  ASSERT_TRUE(pane->GetDiagramExtent(&extent));
  double scale = 0;
  // Starts at a value other than 0 to show that the call really clears it.
  DWORD flags = 5;
  ASSERT_TRUE(pane->CalcMetafileExtent(0, &extentRect, &scale, &flags));
  EXPECT_EQ(extentRect.right, 10 * std::max(client.right, extent.right));
  EXPECT_EQ(extentRect.bottom, 10 * std::max(client.bottom, extent.bottom));
  EXPECT_DOUBLE_EQ(scale, 10.0);
  EXPECT_EQ(flags, 0u);
  EXPECT_FALSE(pane->CalcMetafileExtent(1, &extentRect, &scale, &flags));
  // Rendered into a bitmap it is the picture the window paints.
  HBITMAP rendered = pane->RenderPartToBitmap(TRUE, client);
  ASSERT_NE(rendered, nullptr);
  // The bitmap is copied onto a canvas of the same size because pixels are counted there. The old
  // bitmap is selected back before clean-up, since a bitmap still selected into a device context
  // cannot be deleted.
  DibCanvas fromBitmap(client.right, client.bottom, 24);
  HDC source = ::CreateCompatibleDC(fromBitmap.Dc());
  HGDIOBJ old = ::SelectObject(source, rendered);
  ::BitBlt(fromBitmap.Dc(), 0, 0, client.right, client.bottom, source, 0, 0, SRCCOPY);
  ::SelectObject(source, old);
  ::DeleteDC(source);
  ::DeleteObject(rendered);
  for (int c = 0; c < 2; ++c)
    EXPECT_GT(fromBitmap.Count(0, 0, client.right, client.bottom, ScaleColor(0.5, view_->GetChannelColor(c))), 20)
        << "the rendered pane holds curve " << c;
  ASSERT_TRUE(view_->CopyToClipboard());
  const METAFILEPICT picture = ClipboardMetafilePicture();
  ASSERT_NE(picture.hMF, nullptr);
  RECT window{};
  ::GetClientRect(pane->m_hWnd, &window);
  EXPECT_EQ(picture.xExt, 10 * window.right);
  // The metafile is ten times the pane's size; it is replayed at the pane's own size, which scales
  // the curves back to what the window shows.
  DibCanvas played(window.right, window.bottom, 24);
  ASSERT_TRUE(PlayMetafilePicture(played, picture));
  for (int c = 0; c < 2; ++c)
    EXPECT_GT(played.Count(0, 0, window.right, window.bottom, ScaleColor(0.5, view_->GetChannelColor(c))), 20)
        << "the replayed picture holds curve " << c;
}

TEST_F(LinescanViewTest, TheTableRowComesAndGoesWithItsButtonAndZoomSurvivesAnotherRepetition) {
  ASSERT_NO_FATAL_FAILURE(Open(kImageType8Bit, 2));
  EXPECT_FALSE(::IsWindowVisible(view_->GetTablePane()->m_hWnd)) << "a fresh view shows the diagram only";
  view_->Bar()->m_table.PressButton(kCmdLinscanShowTable, TRUE);
  ::SendMessage(view_->m_hWnd, WM_COMMAND, kCmdLinscanShowTable, 0);
  EXPECT_TRUE(::IsWindowVisible(view_->GetTablePane()->m_hWnd));
  view_->Bar()->m_table.PressButton(kCmdLinscanShowTable, FALSE);
  ::SendMessage(view_->m_hWnd, WM_COMMAND, kCmdLinscanShowTable, 0);
  EXPECT_FALSE(::IsWindowVisible(view_->GetTablePane()->m_hWnd));
  // A zoom of the x axis is kept for another repetition; autozoom shows the full range.
  CDiagramAxis* x = view_->GetDiagramPane()->GetDiagram()->GetXAxis();
  // The zoom is written straight into the axis, so its ticks have to be brought into line by hand.
  x->m_visibleMinimum = 20, x->m_visibleMaximum = 60;
  x->UpdateTicks();
  ASSERT_NO_FATAL_FAILURE(ShowTime(5));
  // The axis is fetched again after each step, so the test does not rely on the diagram object
  // staying the same.
  x = view_->GetDiagramPane()->GetDiagram()->GetXAxis();
  EXPECT_EQ(x->GetVisibleMinimum(), 20);
  EXPECT_EQ(x->GetVisibleMaximum(), 60);
  ::SendMessage(view_->m_hWnd, WM_COMMAND, kCmdLinscanAutozoom, 0);
  x = view_->GetDiagramPane()->GetDiagram()->GetXAxis();
  EXPECT_EQ(x->GetVisibleMinimum(), 0);
  EXPECT_EQ(x->GetVisibleMaximum(), kSamples - 1);
  RECT size{};
  ASSERT_TRUE(view_->GetContentSize(&size));
  EXPECT_GE(size.right, 400) << "never narrower than 400";
}

// Pasted on the print sheet the view is its diagram alone: the table pane,
// shown or not, is no picture.
TEST_F(LinescanViewTest, TheOwnFormatHoldsTheDiagramAloneWithTheTableShown) {
  ASSERT_NO_FATAL_FAILURE(Open(kImageType8Bit, 2));
  view_->Bar()->m_table.PressButton(kCmdLinscanShowTable, TRUE);
  ::SendMessage(view_->m_hWnd, WM_COMMAND, kCmdLinscanShowTable, 0);
  Pump();
  // The table must really be visible here, otherwise its absence from the picture would prove
  // nothing.
  ASSERT_TRUE(::IsWindowVisible(view_->GetTablePane()->m_hWnd));
  ExpectOwnFormatPicturesAreThePrintItems(*view_, 1);
}

}  // namespace linescan_view_test
