// The scatter mode: the colocalisation statistics and their table against
// sums and counts over the samples, quadrants, the image mask the scatter
// regions give, the scatter pane's cells, axes, legend and cross-hair as it
// draws them, thresholds from points at the edges, and the area pane's
// measurement and value texts.
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include "dataserver/views/analysis/tests/PrintItemChecks.h"
#include "dataserver/display/DisplayBitmap.h"
#include "dataserver/drawing/testing/DibCanvas.h"
#include "dataserver/drawing/testing/MetafilePicture.h"
#include "dataserver/display/engine/EngineEntryPoints.h"
#include "dataserver/drawing/TextTable.h"
#include "dataserver/topography/ValueAxis.h"

#include "dataserver/overlay/OverlayElement.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/overlay/ViewMapping.h"
#include "dataserver/views/jobs/ColocalisationThread.h"
#include "dataserver/views/analysis/tests/HistogramViewTest.h"
#include "dataserver/topography/Diagram.h"
#include "dataserver/topography/DiagramSeries.h"
#include "platform/win/Clipboard.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/UiService.h"
#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/document/RecordingViewManager.h"

namespace {

// Recordings of computed samples are opened in the histogram view's scatter or area mode, and what
// the view counts, draws or writes is compared with figures the tests work out from the same
// samples. OpenScatter or OpenForAreaMeasure prepares the view, SetThresholds and Colocalise bring
// in a result, and DrawScatterPane turns the pane into pixels. Mouse gestures are sent straight to
// a pane, so work done at once is visible on return, while posted work waits for Pump or
// DispatchQueued. Masks are read from the display's row buffers by their code. Loops that open a
// recording for each case call Renew before the next one.
DWORD ScatterPixel(COLORREF c) { return static_cast<DWORD>(GetRValue(c)) << 16 | GetGValue(c) << 8 | GetBValue(c); }

class HistogramScatterTest : public HistogramViewTest {
 protected:
  // 8-bit data of 0.2 x 0.3 µm pixels; channel 0 measured between 50 and 200.
  void OpenForAreaMeasure() {
    ASSERT_NO_FATAL_FAILURE(Open(kImageType8Bit));
    store_->SetVoxelSize(2e-7, 3e-7, 1e-6);
    view_->Bar()->m_areaChannel = 0;
    view_->Bar()->m_lowThreshold = 50, view_->Bar()->m_highThreshold = 200;
  }
  // The assertions here end only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
  // stop as well. The source channels and the table button are set before the command is sent, so
  // the mode starts with them.
  void OpenScatter(int type, int lines = kHistLines, int samples = kHistSamples, int planes = 1) {
    ASSERT_NO_FATAL_FAILURE(Open(type, lines, samples, planes));
    CHistogramDialogBar* bar = view_->Bar();
    bar->m_sourceChannel1 = 0, bar->m_sourceChannel2 = 1;
    bar->m_main.PressButton(kCmdHistColocalisation, TRUE);
    bar->m_main.PressButton(kCmdHistShowTable, TRUE);
    Command(kCmdHistColocalisation);
    ASSERT_TRUE(view_->IsScatterMode());
    ASSERT_NE(view_->Thresholds(), nullptr);
  }
  // Both thresholds are shares of the value range: for 8-bit data 0.4 stands for 102 of 255.
  void SetThresholds(double a, double b) {
    view_->Thresholds()->SetLowerThreshold(0, FALSE, a);
    view_->Thresholds()->SetLowerThreshold(1, FALSE, b);
  }
  // Runs the job and shows its result.
  void Colocalise() {
    // Starts the calculation and waits for its thread, at most 5000 sleeps of a millisecond.
    ASSERT_TRUE(view_->UpdateColocalisationResult());
    for (int i = 0; i < 5000 && view_->GetColocalisationJob()->IsRunning(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The end of the thread is not yet the result in the view: messages are handled a few rounds
    // longer before the result is read.
    for (int i = 0; i < 5; ++i) {
      Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_NE(view_->GetColocalisationResult(), nullptr);
  }
  // The scatter pane at its test size, drawn as a paint would draw it.
  std::unique_ptr<Surface> DrawScatterPane() {
    // At 420 by 460 the 8-bit diagram comes out 256 pixels square, one pixel for each pair of
    // values. The tests that turn values into pixels assert this first.
    CHistogramScatterView* pane = view_->GetScatterPane();
    ::MoveWindow(pane->m_hWnd, 0, 0, 420, 460, TRUE);
    return DrawIntoSurface(pane);
  }
  // The image sides of the tests of large images: updates at once, posted, posted.
  struct SizeCase {
    int side;
    bool posted;
  };
  // In pixels these are 250000, 360000 and 1060900.
  static constexpr SizeCase kSizeCases[] = {{500, false}, {600, true}, {1030, true}};
  // The queued commands of the view dispatched; how many were `command`.
  int DispatchQueued(UINT command) {
    // Takes out the view's WM_COMMAND messages alone and leaves other messages queued. Commands
    // other than the wanted one are dispatched too but not counted, and a command posted during
    // the dispatch is taken in the same loop.
    int queued = 0;
    MSG msg;
    while (::PeekMessage(&msg, view_->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
      queued += LOWORD(msg.wParam) == command;
      ::DispatchMessage(&msg);
    }
    return queued;
  }
  // Display values of a pixel (8-bit: the samples; the identity tables).
  int A(int x, int y) const { return SampleValue(0, x, y, levels_); }
  // For a line scan the plane number is passed as y, since its planes take the place of the
  // image's lines.
  int B(int x, int y) const { return SampleValue(1, x, y, levels_); }
  // The lower thresholds expected for the two channels as shares of 255, filled in by the test of
  // the thresholds taken from image regions.
  double expected_[2] = {};
};

}  // namespace

TEST_F(HistogramScatterTest, CorrelationMeansAndCountsAgreeWithTheSamples) {
  ASSERT_NO_FATAL_FAILURE(OpenScatter(kImageType8Bit));
  SetThresholds(0, 0);
  ASSERT_NO_FATAL_FAILURE(Colocalise());
  const ColocalisationResult& result = *view_->GetColocalisationResult();
  // Without drawn regions the whole diagram is one region with one record.
  ASSERT_EQ(result.regions, 1);
  ASSERT_EQ(result.records, 1);
  // Pearson over every pair outside the diagram's top bins, computed here.
  double n = 0, sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
  for (int y = 0; y < kHistLines; ++y)
    for (int x = 0; x < kHistSamples; ++x) {
      const double a = A(x, y), b = B(x, y);
      // A pair is left out as soon as either value is 255: (254, 10) counts and (255, 10) does
      // not.
      if (a >= 255 || b >= 255) continue;
      n += 1, sa += a, sb += b, saa += a * a, sbb += b * b, sab += a * b;
    }
  // Pearson's coefficient from the raw sums, which needs no second pass with the means.
  const double r = (n * sab - sa * sb) / std::sqrt((n * saa - sa * sa) * (n * sbb - sb * sb));
  const ColocalisationRecord& rec = result.table[0];
  EXPECT_EQ(rec.count, static_cast<int>(n));
  EXPECT_NEAR(rec.meanA, sa / n, 1e-9);
  EXPECT_NEAR(rec.meanB, sb / n, 1e-9);
  EXPECT_NEAR(rec.correlation, r, 1e-9);
  // The overlap is the same kind of quotient without the means taken off: the sum of a * b over
  // the root of the two sums of squares.
  EXPECT_NEAR(rec.overlap, sab / std::sqrt(saa * sbb), 1e-9);
  EXPECT_GT(r, 0.3) << "the fixture's channels correlate";
  // The table shows them, and coefficients a region record cannot give as "n.a.".
  const std::string text = TableText(view_->GetScatterTablePane());
  std::vector<std::string> lines;
  // A line is taken only up to a line end, so the empty rest after the last one adds nothing and
  // header and row make two.
  for (size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2) lines.push_back(text.substr(at, end - at));
  ASSERT_EQ(lines.size(), 2u) << text;
  std::vector<std::string> cells;
  // After the last cell there is no tab: find returns npos, the length then reaches to the end of
  // the line, and the loop stops.
  for (size_t at = 0, end = 0; end != std::string::npos; at = end + 1) cells.push_back(lines[1].substr(at, (end = lines[1].find('\t', at)) - at));
  // One region of each kind: the two region columns are not shown.
  ASSERT_EQ(cells.size(), 14u);
  EXPECT_EQ(lines[0].rfind("Number Pixels \t", 0), 0u) << lines[0];
  EXPECT_EQ(cells[0], std::to_string(static_cast<int>(n)));
  char expected[32];
  std::snprintf(expected, sizeof expected, "%.2f", r);
  EXPECT_EQ(cells[12], expected);
  // These four are the shares and intensity sums that compare one quadrant with another, so a
  // single region has nothing to give them.
  for (int c = 7; c <= 10; ++c) EXPECT_EQ(cells[static_cast<size_t>(c)], "n.a.") << c;
  EXPECT_NE(cells[11], "n.a.") << "the overlap of a region record is given";
  // The relative area: the region's pairs as a share of all pairs that reach
  // the pixel thresholds (here every pair), in per cent to 0.1 %.
  EXPECT_NEAR(rec.countOfThresholded, n / (kHistLines * kHistSamples), 1e-12);
  // This text is used twice, for the cell here and for the saved file further down.
  std::snprintf(expected, sizeof expected, "%.1f", 100.0 * n / (kHistLines * kHistSamples));
  EXPECT_EQ(cells[2], expected);
  const size_t title = lines[0].find("Relative Area");
  ASSERT_NE(title, std::string::npos) << lines[0];
  EXPECT_EQ(lines[0].substr(title, lines[0].find('\t', title) - title), "Relative Area  (%)") << "the column names its unit";
  // The saved table holds the same cells, the relative area in per cent.
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "scatter_table";
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "scatter.txt").string();
  ASSERT_TRUE(view_->GetScatterTablePane()->SaveTableTo(path.c_str()));
  // Read as binary, so that the line ends and the closing zero byte arrive unchanged.
  std::ifstream in(path, std::ios::binary);
  const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The file is the table's text followed by one zero byte.
  EXPECT_EQ(saved, text + std::string(1, '\0'));
  EXPECT_NE(saved.find(std::string("\t") + expected + "\t"), std::string::npos) << saved;
  std::filesystem::remove_all(folder);
}

TEST_F(HistogramScatterTest, QuadrantsCountTheirPairsAndGiveTheCoefficients) {
  ASSERT_NO_FATAL_FAILURE(OpenScatter(kImageType8Bit));
  view_->Bar()->SetQuadrantMode();
  ASSERT_TRUE(view_->IsQuadrantMode());
  SetThresholds(0.4, 0.3);
  // 0.4 * 255 gives 102, and 0.3 * 255 = 76.5 is cut to 76; a value equal to the threshold belongs
  // to the upper side.
  const int qa = static_cast<int>(0.4 * 255), qb = static_cast<int>(0.3 * 255);
  ASSERT_NO_FATAL_FAILURE(Colocalise());
  const ColocalisationResult& result = *view_->GetColocalisationResult();
  ASSERT_EQ(result.records, 3);
  long long count[3] = {};
  double sumA[3] = {}, sumB[3] = {};
  for (int y = 0; y < kHistLines; ++y)
    for (int x = 0; x < kHistSamples; ++x) {
      const int a = A(x, y), b = B(x, y);
      if (a >= 255 || b >= 255) continue;
      // The records' order: first channel alone, second alone, both. (150, 50) goes to record 0,
      // (50, 150) to record 1 and (150, 100) to record 2; a pair below both thresholds has no
      // record.
      const int k = a >= qa && b < qb ? 0 : a < qa && b >= qb ? 1 : a >= qa && b >= qb ? 2 : -1;
      if (k < 0) continue;
      ++count[k], sumA[k] += a, sumB[k] += b;
    }
  for (int k = 0; k < 3; ++k) EXPECT_EQ(result.table[static_cast<size_t>(k)].count, count[k]) << "quadrant record " << k;
  const ColocalisationRecord& both = result.table[2];
  // Of the pixels where the first channel reaches its threshold, the share where the second does
  // too; the next line is the same for the second channel.
  EXPECT_NEAR(both.shareOfA, double(count[2]) / (count[2] + count[0]), 1e-12);
  EXPECT_NEAR(both.shareOfB, double(count[2]) / (count[2] + count[1]), 1e-12);
  // The intensity sums pair up crosswise: the second channel's sum is set against record 0 and the
  // first channel's against record 1, the quadrants where that channel is below its threshold.
  EXPECT_NEAR(both.sumB, sumB[2] / (sumB[2] + sumB[0]), 1e-12);
  EXPECT_NEAR(both.sumA, sumA[2] / (sumA[2] + sumA[1]), 1e-12);
  const std::string text = TableText(view_->GetScatterTablePane());
  char coefficient[32];
  // The tabs around and between the numbers require the four to be neighbouring cells in this
  // order.
  std::snprintf(coefficient, sizeof coefficient, "\t%.3f\t%.3f\t%.3f\t%.3f\t", both.shareOfA, both.shareOfB, both.sumB, both.sumA);
  EXPECT_NE(text.find(coefficient), std::string::npos) << text;
}

TEST_F(HistogramScatterTest, TheScatterRegionGivesTheImageMaskOfItsPairs) {
  ASSERT_NO_FATAL_FAILURE(OpenScatter(kImageType8Bit));
  SetThresholds(0, 0);
  // Region: first channel 100..199, second channel 50..149 (diagram rows top down).
  const OverlayPoint knots[] = {{100, 255 - 149}, {200, 256 - 50}};
  view_->GetScatterPane()->GetOverlay()->AddElement(kOverlayRectangle, 2, knots);
  ASSERT_TRUE(view_->UpdateImageMaskFromScatter());
  const CRowBuffer* mask = Display()->GetRowBuffer(0xb0);
  ASSERT_EQ(mask->GetRows(), kHistLines);
  int wrong = 0, inside = 0;
  for (int y = 0; y < kHistLines; ++y)
    for (int x = 0; x < kHistSamples; ++x) {
      const int a = A(x, y), b = B(x, y);
      // Region borders are the rasteriser's: only pairs clear of them are judged.
      const bool clearInside = a > 101 && a < 198 && b > 51 && b < 148;
      // Pairs in the strip between the two conditions are judged by neither. (150, 100) must be
      // marked, (90, 100) must not be, and (100, 100) may be either.
      const bool clearOutside = a < 98 || a > 201 || b < 48 || b > 151;
      // In this buffer 0 marks a pixel whose pair lies in the region.
      const bool marked = mask->GetRow(y)[x] == 0;
      if (clearInside) wrong += !marked, ++inside;
      if (clearOutside) wrong += marked;
    }
  // Without enough pairs well inside the region, no wrong pixel would mean little.
  EXPECT_GT(inside, 50);
  EXPECT_EQ(wrong, 0) << mask->GetRow(0)[0] << " " << A(0, 0) << " " << B(0, 0);
}

TEST_F(HistogramScatterTest, TheFillToolInksTheScatterMaskInsideAnOutlineAndTheImageMaskFollows) {
  ASSERT_NO_FATAL_FAILURE(OpenScatter(kImageType8Bit));
  SetThresholds(0, 0);
  CHistogramDialogBar* bar = view_->Bar();
  ClickMaskButton(true);
  CHistogramScatterView* pane = view_->GetScatterPane();
  // Drawn first, so that the rectangle read next is the one for the test's pane size.
  DrawScatterPane();
  const RECT d = pane->GetDiagramRect();
  ASSERT_EQ(d.right - d.left, 256);
  // The outline: first channel 100..200, second channel 50..150.
  const OverlayPoint knots[] = {{100, 255 - 150}, {200, 256 - 50}};
  pane->GetOverlay()->AddElement(kOverlayRectangle, 2, knots);
  bar->SelectFloodFill();
  pane->UpdateDrawingMode();
  // Turns a pair of values into a window position: b = 0 is the lowest row of the diagram, at
  // bottom - 1. The pumping afterwards runs the mask update that the fill posts.
  auto click = [&](int a, int b) {
    ::SendMessage(pane->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(d.left + a, d.bottom - 1 - b));
    ::SendMessage(pane->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(d.left + a, d.bottom - 1 - b));
    Pump();
  };
  click(150, 100);
  std::vector<BYTE> ink;
  ASSERT_TRUE(pane->GetInkMask(&ink));
  int wrong = 0;
  for (int b = 0; b < 256; ++b)
    for (int a = 0; a < 256; ++a) {
      const bool clearInside = a > 102 && a < 198 && b > 52 && b < 148;
      const bool clearOutside = a < 98 || a > 202 || b < 48 || b > 152;
      // The ink mask is stored top down like the diagram, 256 bytes a row, with 0x00 for ink and
      // 0xFF for none.
      const bool inked = ink[static_cast<size_t>(255 - b) * 256 + a] == 0x00;
      if (clearInside) wrong += !inked;
      if (clearOutside) wrong += inked;
    }
  EXPECT_EQ(wrong, 0) << "ink inside the outline, none outside";
  EXPECT_TRUE(bar->IsSelectionTool()) << "the fill hands the bar back to selection";
  // The posted update made the image mask of the inked pairs.
  const CRowBuffer* mask = Display()->GetRowBuffer(0xb0);
  ASSERT_EQ(mask->GetRows(), kHistLines);
  int inside = 0;
  wrong = 0;
  for (int y = 0; y < kHistLines; ++y)
    for (int x = 0; x < kHistSamples; ++x) {
      const int a = A(x, y), b = B(x, y);
      const bool marked = mask->GetRow(y)[x] == 0;
      if (a > 102 && a < 198 && b > 52 && b < 148) wrong += !marked, ++inside;
      if (a < 98 || a > 202 || b < 48 || b > 152) wrong += marked;
    }
  EXPECT_GT(inside, 50);
  EXPECT_EQ(wrong, 0);
  // A press outside the diagram inks nothing; the fill tool again clears the inked region.
  bar->SelectFloodFill();
  pane->UpdateDrawingMode();
  ::SendMessage(pane->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(d.right + 5, d.top));
  std::vector<BYTE> unchanged;
  ASSERT_TRUE(pane->GetInkMask(&unchanged));
  EXPECT_EQ(unchanged, ink);
  // The tool is not chosen again here: the release outside the diagram must have left it active.
  click(150, 100);
  ASSERT_TRUE(pane->GetInkMask(&ink));
  // Row 155 and column 150, the very cell that was clicked.
  EXPECT_EQ(ink[static_cast<size_t>(255 - 100) * 256 + 150], 0xFF) << "filling an inked region clears it";
}

// While the image pane shows the scatter regions' area, a click of the fill
// tool inside an outline leaves the ink and the regions' image mask as they were.
TEST_F(HistogramScatterTest, TheFillToolEditsNothingInTheImagePaneOfTheScatterRegions) {
  ASSERT_NO_FATAL_FAILURE(OpenScatter(kImageType8Bit));
  CHistogramDialogBar* bar = view_->Bar();
  // The area button in scatter mode makes the image pane show the pixels belonging to the scatter
  // regions.
  bar->m_main.PressButton(kCmdHistArea, TRUE);
  Command(kCmdHistArea);
  ClickMaskButton(true);
  ASSERT_FALSE(bar->IsQuadrantMode());
  CVectorOverlay* overlay = view_->ImageOverlay();
  ASSERT_NE(overlay, nullptr);
  const OverlayPoint knots[] = {{10, 5}, {30, 25}};
  overlay->AddElement(kOverlayRectangle, 2, knots);
  CHistogramAreaMeasureView* pane = view_->GetAreaMeasurePane();
  ::MoveWindow(pane->m_hWnd, 0, 0, 300, 300, TRUE);
  ::RedrawWindow(pane->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  bar->SelectFloodFill();
  Command(kCmdHistFloodFill);
  ASSERT_TRUE(bar->IsFloodFillTool());
  // Joins the rows of a display buffer. A missing or empty buffer gives an empty vector, so the
  // comparisons below also notice a buffer that the click fills for the first time.
  auto contents = [&](DWORD code) {
    const CRowBuffer* buffer = Display()->GetRowBuffer(code);
    std::vector<BYTE> bytes;
    for (int y = 0; buffer && y < buffer->GetRows(); ++y)
      bytes.insert(bytes.end(), buffer->GetRow(y), buffer->GetRow(y) + buffer->GetColumns());
    return bytes;
  };
  const std::vector<BYTE> ink = contents(0xe0), regions = contents(0xb0);
  // Read after the pane was moved and repainted, so the mapping fits the 300 by 300 pane.
  ASSERT_NE(overlay->GetViewMapping(), nullptr);
  POINT at{};
  // The middle of the outline from (10, 5) to (30, 25), well away from its edges.
  ASSERT_TRUE(overlay->GetViewMapping()->ImageToWindow(POINT{20, 15}, &at));
  ::SendMessage(pane->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
  ::SendMessage(pane->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
  Pump();
  EXPECT_EQ(contents(0xe0), ink) << "no ink";
  EXPECT_EQ(contents(0xb0), regions) << "the regions' image mask is the view's";
  EXPECT_EQ(view_->GetDrawingTarget(), 1) << "the press still makes the image pane the target";
  EXPECT_TRUE(bar->IsFloodFillTool());
}

TEST_F(HistogramScatterTest, TheScatterPaneShowsACellForEveryPairAndItsAxesAndLegend) {
  ASSERT_NO_FATAL_FAILURE(OpenScatter(kImageType8Bit));
  SetThresholds(0, 0);
  CHistogramScatterView* pane = view_->GetScatterPane();
  auto surface = DrawScatterPane();
  const RECT d = pane->GetDiagramRect();
  ASSERT_EQ(d.right - d.left, 256);
  ASSERT_EQ(d.bottom - d.top, 256);
  // Each pixel's pair is counted at second value * 256 + first value. Pairs with 255 are counted
  // too: the picture shows them, although the statistics leave them out.
  std::vector<int> pairs(256 * 256, 0);
  for (int y = 0; y < kHistLines; ++y)
    for (int x = 0; x < kHistSamples; ++x) ++pairs[static_cast<size_t>(B(x, y)) * 256 + A(x, y)];
  int wrong = 0, cells = 0;
  for (int b = 0; b < 256; ++b)
    for (int a = 0; a < 256; ++a) {
      const bool black = surface->Pixel(d.left + a, d.bottom - 1 - b) == 0;
      // Equal truth values are the error in both directions: a pair that occurs but is black, or
      // one that does not occur but is lit.
      wrong += black == (pairs[static_cast<size_t>(b) * 256 + a] > 0);
      cells += pairs[static_cast<size_t>(b) * 256 + a] > 0;
    }
  EXPECT_GT(cells, 500);
  EXPECT_EQ(wrong, 0) << "a lit cell for every pair that occurs, black elsewhere";
  // Axis lines in black under and left of the square.
  int axis = 0;
  // The bottom of a RECT lies outside it, so this row is the first one under the square.
  for (int x = d.left; x < d.right; ++x) axis += surface->Pixel(x, d.bottom) == 0;
  EXPECT_EQ(axis, d.right - d.left);
  // The legend: somewhere below, columns running from black through blue to red.
  int legendRow = -1;
  // Looks down a column near the right end of the legend, where red is expected, and takes the
  // first row that is pure red or has a red part above 0xC0. The search starts 10 rows down, past
  // the axis line.
  for (int y = d.bottom + 10; y < surface->cy_ && legendRow < 0; ++y)
    if (surface->Pixel(d.left + 200, y) == ScatterPixel(RGB(255, 0, 0)) || (surface->Pixel(d.left + 200, y) & 0xFF0000) > 0xC00000)
      legendRow = y;
  ASSERT_GE(legendRow, 0) << "no red end of the legend";
}

// A line scan's image is its one line over its planes: every plane's pairs
// light their cells.
TEST_F(HistogramScatterTest, ALineScansCellsCountThePairsOfAllItsPlanes) {
  constexpr int kPlanes = 40;
  // One line in 40 planes: the recording has no second line, and the planes supply the rest of the
  // pairs.
  ASSERT_NO_FATAL_FAILURE(OpenScatter(kImageType8Bit, 1, kHistSamples, kPlanes));
  SetThresholds(0, 0);
  CHistogramScatterView* pane = view_->GetScatterPane();
  auto surface = DrawScatterPane();
  const RECT d = pane->GetDiagramRect();
  ASSERT_EQ(d.right - d.left, 256);
  std::vector<int> pairs(256 * 256, 0);
  for (int z = 0; z < kPlanes; ++z)
    for (int x = 0; x < kHistSamples; ++x) ++pairs[static_cast<size_t>(B(x, z)) * 256 + A(x, z)];
  int wrong = 0, cells = 0;
  for (int b = 0; b < 256; ++b)
    for (int a = 0; a < 256; ++a) {
      const bool lit = pairs[static_cast<size_t>(b) * 256 + a] > 0;
      wrong += (surface->Pixel(d.left + a, d.bottom - 1 - b) == 0) == lit;
      cells += lit;
    }
  // One plane has at most kHistSamples pairs, so a picture made from a single plane could not
  // light this many cells.
  EXPECT_GT(cells, 1000);
  EXPECT_EQ(wrong, 0) << "a lit cell for every pair of every plane, black elsewhere";
}

// After a region edit a line scan is as large as its planes times its
// samples: 600 x 600 is past the size measured at once.
TEST_F(HistogramScatterTest, ARegionEditOnALongLineScanPostsItsMaskUpdate) {
  // The arguments are one line, 600 samples and 600 planes, which makes 360000 pairs.
  ASSERT_NO_FATAL_FAILURE(OpenScatter(kImageType8Bit, 1, 600, 600));
  SetThresholds(0, 0);
  CHistogramScatterView* pane = view_->GetScatterPane();
  DrawScatterPane();
  view_->Bar()->m_drawing.PressButton(kCmdHistRectangle, TRUE);
  pane->UpdateDrawingMode();
  const RECT d = pane->GetDiagramRect();
  ::SendMessage(pane->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(d.left + 50, d.top + 50));
  ::SendMessage(pane->m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(d.left + 120, d.top + 150));
  // Clears what the press and the move have queued, so that the count after the release belongs to
  // the release alone.
  DispatchQueued(CHistogramView::kCmdImageMaskFromScatter);
  // The buffer is shrunk to a single row as a marker: its row count then tells whether the mask
  // has been made since.
  ASSERT_TRUE(Display()->GetRowBuffer(0xb0)->Resize(1, 1, 1, TRUE));
  ::SendMessage(pane->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(d.left + 120, d.top + 150));
  ASSERT_EQ(pane->GetOverlay()->GetElementCount(), 1);
  // SendMessage returns when the handler is done, so a mask made at once would be visible here
  // already.
  EXPECT_EQ(Display()->GetRowBuffer(0xb0)->GetRows(), 1) << "not made at once";
  EXPECT_EQ(DispatchQueued(CHistogramView::kCmdImageMaskFromScatter), 1);
  EXPECT_EQ(Display()->GetRowBuffer(0xb0)->GetRows(), 600) << "the posted update makes the planes' mask";
}

// Drawn into a rectangle the diagram keeps to the centred square of its
// shorter side; what the longer side has more stays untouched.
TEST_F(HistogramScatterTest, TheScatterPaneDrawnIntoARectangleKeepsToItsCentredSquare) {
  ASSERT_NO_FATAL_FAILURE(OpenScatter(kImageType8Bit));
  SetThresholds(0, 0);
  CHistogramScatterView* pane = view_->GetScatterPane();
  // The strips beside the square share the difference evenly: (700 - 350) / 2 = 175 left and
  // right, (720 - 360) / 2 = 180 above and below.
  struct Case {
    int cx, cy;
    RECT square;
  } const cases[] = {{700, 350, {175, 0, 525, 350}}, {360, 720, {0, 180, 360, 540}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cx);
    Surface surface(c.cx, c.cy);
    const RECT rect{0, 0, c.cx, c.cy};
    // An odd colour that reads back as 0x123456, so each pixel with another value counts as drawn.
    HBRUSH brush = ::CreateSolidBrush(RGB(0x12, 0x34, 0x56));
    ::FillRect(surface.dc(), &rect, brush);
    ::DeleteObject(brush);
    CDC dc(surface.dc());
    ASSERT_TRUE(pane->DrawImageFitted(&dc, &rect));
    int outside = 0, inside = 0;
    for (int y = 0; y < c.cy; ++y)
      for (int x = 0; x < c.cx; ++x) {
        const POINT p{x, y};
        const bool drawn = surface.Pixel(x, y) != 0x123456;
        if (::PtInRect(&c.square, p)) inside += drawn;
        else outside += drawn;
      }
    EXPECT_EQ(outside, 0) << "nothing drawn beside the square";
    // Equality with the whole area means that the pane also paints its own background and leaves
    // no gap in the square.
    EXPECT_EQ(inside, (c.square.right - c.square.left) * (c.square.bottom - c.square.top)) << "the square filled";
    const RECT d = pane->GetDiagramRect();
    EXPECT_TRUE(d.left >= c.square.left && d.right <= c.square.right && d.top >= c.square.top &&
                d.bottom <= c.square.bottom);
  }
}

TEST_F(HistogramScatterTest, ThresholdsFromPointsStayInsideTheSquareAndTheCrossHairShowsThem) {
  ASSERT_NO_FATAL_FAILURE(OpenScatter(kImageType8Bit));
  view_->Bar()->SetQuadrantMode();
  CHistogramScatterView* pane = view_->GetScatterPane();
  auto first = DrawScatterPane();
  const RECT d = pane->GetDiagramRect();
  // The first two points lie on the RECT's right and bottom edges, one past the last column and
  // row, and must be held at 1 and 0. In the third, row bottom - 1 is value 0, so bottom - 65 is
  // value 64, and column 128 is value 128.
  struct Case {
    int x, y;
    double a, b;
  } cases[] = {{static_cast<int>(d.right), static_cast<int>(d.top), 1.0, 1.0},
               {static_cast<int>(d.left), static_cast<int>(d.bottom), 0.0, 0.0},
               {static_cast<int>(d.left) + 128, static_cast<int>(d.bottom) - 65, 128 / 255.0, 64 / 255.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    ASSERT_TRUE(pane->SetThresholdsFromPoint(c.x, c.y));
    EXPECT_NEAR(view_->Thresholds()->m_lower[0], c.a, 1e-12);
    EXPECT_NEAR(view_->Thresholds()->m_lower[1], c.b, 1e-12);
    auto surface = DrawIntoSurface(pane);
    // At a share of 1.0 the line belongs in column 255, the last one inside the square, and for
    // the second channel in the top row.
    const int t0 = static_cast<int>(c.a * 255), t1 = static_cast<int>(c.b * 255);
    int vertical = 0, horizontal = 0;
    for (int k = 0; k < 255; ++k) {
      vertical += surface->Pixel(d.left + t0, d.top + k) == 0xFFFFFF;
      horizontal += surface->Pixel(d.left + k, d.top + 255 - t1) == 0xFFFFFF;
    }
    // 200 of the 255 pixels looked at are enough, since the line need not be white over its whole
    // length.
    EXPECT_GT(vertical, 200) << "the cross-hair column lies inside the square";
    EXPECT_GT(horizontal, 200);
  }
}

TEST_F(HistogramScatterTest, TheAreaPaneMeasuresThePixelsBetweenItsLimitsInsideTheRegion) {
  ASSERT_NO_FATAL_FAILURE(OpenForAreaMeasure());
  CHistogramDialogBar* bar = view_->Bar();
  struct Case {
    bool region;
  } cases[] = {{false}, {true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.region);
    view_->ImageOverlay()->RemoveAllElements();
    if (c.region) {
      const OverlayPoint knots[] = {{10, 5}, {30, 25}};
      view_->ImageOverlay()->AddElement(kOverlayRectangle, 2, knots);
    }
    ASSERT_TRUE(view_->GetAreaMeasurePane()->MeasureArea());
    double n = 0, s = 0, ss = 0;
    for (int y = 0; y < kHistLines; ++y)
      for (int x = 0; x < kHistSamples; ++x) {
        // Counts only x 11 to 28 and y 6 to 23, the pixels clearly inside the rectangle; which
        // border pixels belong to it is left open.
        if (c.region && !(x > 10 && x < 29 && y > 5 && y < 24)) continue;
        const double v = A(x, y);
        if (v < 50 || v > 200) continue;
        n += 1, s += v, ss += v * v;
      }
    const HistogramChannelStatistics st = bar->GetStatistics();
    if (!c.region) {
      EXPECT_NEAR(st.area, n * 2e-7 * 3e-7, 1e-20);
      EXPECT_NEAR(st.mean, s / n, 1e-9);
      // The deviation of a sample, dividing by n - 1; the comparison below allows 2 per cent.
      const double sd = std::sqrt((ss - s * s / n) / (n - 1));
      EXPECT_NEAR(st.standardDeviation, sd, 0.02 * sd);
    } else {
      // The bounds for the region: at most 21 * 21 pixels, which is the rectangle with all its
      // borders, and at least 0.8 of those counted strictly inside.
      EXPECT_LT(st.area, 21 * 21 * 2e-7 * 3e-7);
      EXPECT_GT(st.area, 0.8 * n * 2e-7 * 3e-7);
    }
    const std::vector<std::string> rows = view_->GetAreaMeasurePane()->GetValueStrings();
    ASSERT_EQ(rows.size(), 3u);
    char text[64];
    // The mean is cut to a whole number, not rounded.
    std::snprintf(text, sizeof text, "Mean = %ld", static_cast<long>(st.mean));
    EXPECT_EQ(rows[0], text);
    // 1e12 turns square metres into square micrometres.
    std::snprintf(text, sizeof text, "Area = %.2f \xC2\xB5m x \xC2\xB5m", st.area * 1e12);
    EXPECT_EQ(rows[2], text) << "areas up to 1e-8 m2 in square micrometres";
    // The histograms then count the measured pixels only.
    view_->RecomputeHistograms(TRUE, -1, -1);
    // The bins are added up to the last one, so the sum is the number of pixels the histogram took
    // in.
    double counted = 0;
    CDiagramSeries* y = view_->GetDiagramPane(0)->GetDiagram()->GetYSeries(0);
    for (int b = 0; b <= y->m_last; ++b) counted += y->GetValue(b);
    if (!c.region) EXPECT_EQ(counted, n);
  }
  // An area of exactly 1e-8 m2 is written in square micrometres.
  bar->SetStatistics(1e-8, 3.7, 12.9);
  EXPECT_EQ(view_->GetAreaMeasurePane()->AreaValuesText(),
            "Mean :\t12\r\nStandard deviation :\t3\r\nArea :\t10000.00\t\xC2\xB5m x \xC2\xB5m ");
  bar->SetStatistics(2e-8, 3.7, 12.9);
  // Above the limit the unit changes: 2e-8 square metres are 0.0200 square millimetres.
  EXPECT_EQ(view_->GetAreaMeasurePane()->GetValueStrings()[2], "Area = 0.0200 mm x mm");
}

TEST_F(HistogramScatterTest, TheAreaPanesPaintMeasuresNewDataOfTheShownImageAgain) {
  ASSERT_NO_FATAL_FAILURE(OpenForAreaMeasure());
  CHistogramDialogBar* bar = view_->Bar();
  view_->Bar()->m_main.PressButton(kCmdHistArea, TRUE);
  Command(kCmdHistArea);
  CHistogramAreaMeasureView* pane = view_->GetAreaMeasurePane();
  // Measured and painted once with the old data, so that the later paint has an earlier result it
  // must not keep.
  ASSERT_TRUE(pane->MeasureArea());
  DrawIntoSurface(pane);
  const double before = bar->GetStatistics().mean;
  // New data of the frame: rows 0 to 9 read 120, the others 20 (below the limits).
  std::vector<BYTE> row(kHistSamples);
  // 120 lies between the limits 50 and 200 and 20 lies below them, so only the first ten rows
  // count: mean 120, deviation 0 and an area of 10 * kHistSamples pixels.
  for (int y = 0; y < kHistLines; ++y) {
    std::fill(row.begin(), row.end(), static_cast<BYTE>(y < 10 ? 120 : 20));
    ASSERT_TRUE(store_->WriteLine(0, 0, 0, y, kHistSamples, kImageType8Bit, row.data()));
  }
  // The lines were written straight into the store, so the display is told here that its pictures
  // of it are out of date.
  Display()->InvalidateAllBitmaps(store_);
  DrawIntoSurface(pane);
  const HistogramChannelStatistics st = bar->GetStatistics();
  // Makes sure that the old mean was not 120 by chance, which would hide a missing measurement.
  EXPECT_NE(st.mean, before);
  EXPECT_DOUBLE_EQ(st.mean, 120);
  EXPECT_DOUBLE_EQ(st.standardDeviation, 0);
  EXPECT_NEAR(st.area, 10.0 * kHistSamples * 2e-7 * 3e-7, 1e-20);
  EXPECT_EQ(pane->GetValueStrings()[0], "Mean = 120");
  // The histograms count the new data's measured pixels.
  Pump();
  CDiagramSeries* y = view_->GetDiagramPane(0)->GetDiagram()->GetYSeries(0);
  EXPECT_EQ(y->GetValue(120), 10 * kHistSamples);
}

TEST_F(HistogramScatterTest, TheScatterValuesTextGivesSharesAndBothChannels) {
  ASSERT_NO_FATAL_FAILURE(OpenScatter(kImageType8Bit));
  // The arguments are area, the two deviations, the two means, then matching and differing pixels.
  // With both counts at 0 the shares have no divisor and must read 0 %.
  view_->Bar()->SetScatterStatistics(1e-8, 2.5, 3.5, 10.9, 20.1, 0, 0);
  std::string text = view_->GetScatterPane()->AreaValuesText();
  EXPECT_NE(text.find("Pixels match :\t0 (0 %)\r\nPixels differ :\t0 (0 %)\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Area :\t10000.00 \xC2\xB5m x \xC2\xB5m\r\n"), std::string::npos) << text;
  // 30 of 40 pixels are 75 %. Means and deviations lose their fractions: 10.9 becomes 10 and 3.5
  // becomes 3.
  view_->Bar()->SetScatterStatistics(3e-8, 2.5, 3.5, 10.9, 20.1, 30, 10);
  text = view_->GetScatterPane()->AreaValuesText();
  EXPECT_NE(text.find("Pixels match :\t30 (75 %)\r\nPixels differ :\t10 (25 %)\r\nArea :\t0.0300 mm x mm\r\n"
                      "Mean:\tCh1 :    10\r\n\tCh2 :    20\r\nStandard deviation :\tCh1 :    2\r\n\tCh2 :    3\r\n"),
            std::string::npos)
      << text;
}

TEST_F(HistogramScatterTest, ARegionEditOnALargeImagePostsOneMaskUpdateAndNeverSkipsIt) {
  for (const SizeCase& c : kSizeCases) {
    SCOPED_TRACE(c.side);
    ASSERT_NO_FATAL_FAILURE(OpenScatter(kImageType8Bit, c.side, c.side));
    SetThresholds(0, 0);
    CHistogramScatterView* pane = view_->GetScatterPane();
    DrawScatterPane();
    view_->Bar()->m_drawing.PressButton(kCmdHistRectangle, TRUE);
    pane->UpdateDrawingMode();
    // One row stands for a mask that has not been made; afterwards the row count tells whether it
    // was.
    ASSERT_TRUE(Display()->GetRowBuffer(0xb0)->Resize(1, 1, 1, TRUE));  // not made yet
    const RECT d = pane->GetDiagramRect();
    // A whole gesture in messages that return when handled, so nothing posted runs in between.
    auto drag = [&](int x0, int y0, int x1, int y1) {
      ::SendMessage(pane->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(d.left + x0, d.top + y0));
      ::SendMessage(pane->m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(d.left + x1, d.top + y1));
      ::SendMessage(pane->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(d.left + x1, d.top + y1));
    };
    drag(50, 50, 120, 150);
    ASSERT_EQ(pane->GetOverlay()->GetElementCount(), 1);
    // The new element's press posts an update (its current element changed).
    EXPECT_TRUE(pane->IsUpdatePending());
    // The 500 side has its mask already although an update is pending as well; the larger ones
    // still show the single row.
    EXPECT_EQ(Display()->GetRowBuffer(0xb0)->GetRows(), c.posted ? 1 : c.side) << "at once only for small images";
    // A second region is drawn while the first update still waits, and it must not queue another
    // one.
    drag(150, 150, 200, 220);
    EXPECT_EQ(DispatchQueued(CHistogramView::kCmdImageMaskFromScatter), 1) << "one update pending at a time";
    EXPECT_FALSE(pane->IsUpdatePending());
    EXPECT_EQ(Display()->GetRowBuffer(0xb0)->GetRows(), c.side) << "the image mask is made, not skipped";
    // A new view and document for the next size, free of this one's regions and queued commands.
    Renew();
  }
}

// A region dragged in the image pane while the scatter regions' area is
// shown: each change makes the scatter mask at once on small images, posts
// it on larger ones and leaves it to the release on the largest, which
// posts it then.
TEST_F(HistogramScatterTest, AnImageRegionDragFollowsTheScatterMaskByTheImagesSize) {
  // When the scatter mask follows the drag: during the move itself, by a command posted from the
  // move, or by one posted on release.
  enum During { kAtOnce, kPosted, kAfterRelease };
  struct Case {
    int side;
    During during;
  } const cases[] = {{500, kAtOnce}, {600, kPosted}, {1030, kAfterRelease}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.side);
    ASSERT_NO_FATAL_FAILURE(OpenScatter(kImageType8Bit, c.side, c.side));
    CHistogramDialogBar* bar = view_->Bar();
    bar->m_main.PressButton(kCmdHistArea, TRUE);
    Command(kCmdHistArea);
    CHistogramAreaMeasureView* pane = view_->GetAreaMeasurePane();
    ::MoveWindow(pane->m_hWnd, 0, 0, 300, 300, TRUE);
    ::RedrawWindow(pane->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    bar->m_drawing.PressButton(kCmdHistRectangle, TRUE);
    Command(kCmdHistRectangle);
    CVectorOverlay* overlay = view_->ImageOverlay();
    ASSERT_NE(overlay->GetViewMapping(), nullptr);
    POINT from{}, to{};
    // The image is scaled into a pane 300 pixels wide, so the corners at a tenth and at half of
    // the side are converted to window positions.
    ASSERT_TRUE(overlay->GetViewMapping()->ImageToWindow(POINT{c.side / 10, c.side / 10}, &from));
    ASSERT_TRUE(overlay->GetViewMapping()->ImageToWindow(POINT{c.side / 2, c.side / 2}, &to));
    CRowBuffer* plane = view_->GetScatterPane()->GetImageRegionPlane();
    ::SendMessage(pane->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
    // The press can queue an update of its own; it is run off here so that the pending state below
    // comes from the move.
    DispatchQueued(CHistogramView::kCmdScatterMaskFromImage);
    ASSERT_FALSE(pane->IsUpdatePending());
    ASSERT_TRUE(plane->Resize(1, 1, 1, TRUE));  // not made yet
    ::SendMessage(pane->m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
    // Checked between move and release, where the three sizes differ.
    EXPECT_EQ(pane->IsUpdatePending(), c.during == kPosted);
    EXPECT_EQ(plane->GetRows(), c.during == kAtOnce ? c.side : 1);
    ::SendMessage(pane->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
    ASSERT_EQ(overlay->GetElementCount(), 1);
    // On the middle size the move has already posted the update and the release must not add
    // another; on the largest the release posts the only one.
    EXPECT_EQ(DispatchQueued(CHistogramView::kCmdScatterMaskFromImage), c.during == kAtOnce ? 0 : 1)
        << "one update pending at a time";
    EXPECT_FALSE(pane->IsUpdatePending());
    EXPECT_EQ(plane->GetRows(), c.side) << "the scatter mask is made, not skipped";
    Renew();
  }
}

// In the ink mask mode an outline drawn in the image pane measures the ink
// again at once on images up to 0x100000 pixels; on larger ones not within
// the gesture.
TEST_F(HistogramScatterTest, AnOutlineDrawnInTheInkMaskModeMeasuresAtOnceOnlyUpToAMillionPixels) {
  // 1024 * 1024 is exactly 0x100000 and still measured at once; 1025 * 1025 = 1050625 is just
  // above.
  struct Case {
    int side;
    bool atOnce;
  } const cases[] = {{1024, true}, {1025, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.side);
    ASSERT_NO_FATAL_FAILURE(Open(kImageType8Bit, c.side, c.side));
    store_->SetVoxelSize(2e-7, 3e-7, 1e-6);
    CHistogramDialogBar* bar = view_->Bar();
    bar->m_areaChannel = 0;
    bar->m_lowThreshold = 50, bar->m_highThreshold = 200;
    bar->m_main.PressButton(kCmdHistArea, TRUE);
    Command(kCmdHistArea);
    // The mask button selects the ink mode, which the assertion after it confirms for one channel.
    ClickMaskButton(true);
    ASSERT_TRUE(bar->IsSingleChannelMask());
    CHistogramAreaMeasureView* pane = view_->GetAreaMeasurePane();
    ::MoveWindow(pane->m_hWnd, 0, 0, 300, 300, TRUE);
    ::RedrawWindow(pane->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    bar->m_drawing.PressButton(kCmdHistRectangle, TRUE);
    Command(kCmdHistRectangle);
    CVectorOverlay* overlay = view_->ImageOverlay();
    ASSERT_NE(overlay->GetViewMapping(), nullptr);
    POINT from{}, to{};
    ASSERT_TRUE(overlay->GetViewMapping()->ImageToWindow(POINT{c.side / 10, c.side / 10}, &from));
    ASSERT_TRUE(overlay->GetViewMapping()->ImageToWindow(POINT{c.side / 2, c.side / 2}, &to));
    // Zeroed, so that any measurement made during the gesture shows.
    bar->SetStatistics(0, 0, 0);
    ::SendMessage(pane->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
    ::SendMessage(pane->m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
    ::SendMessage(pane->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
    ASSERT_EQ(overlay->GetElementCount(), 1);
    // No ink: the whole image between the limits.
    double n = 0, sum = 0;
    for (int y = 0; y < c.side; ++y)
      for (int x = 0; x < c.side; ++x)
        if (A(x, y) >= 50 && A(x, y) <= 200) n += 1, sum += A(x, y);
    // Read without pumping, so a measurement that is only posted does not count.
    const HistogramChannelStatistics st = bar->GetStatistics();
    if (c.atOnce) {
      EXPECT_NEAR(st.mean, sum / n, 1e-9);
      EXPECT_NEAR(st.area, n * 2e-7 * 3e-7, 1e-18);
    } else {
      EXPECT_EQ(st.mean, 0.0) << "not measured within the gesture";
      EXPECT_EQ(st.area, 0.0);
    }
    // A fill inks inside the outline: the small image measures what the ink leaves.
    bar->SelectFloodFill();
    Command(kCmdHistFloodFill);
    POINT inside{};
    ASSERT_TRUE(overlay->GetViewMapping()->ImageToWindow(POINT{c.side / 4, c.side / 4}, &inside));
    // Zeroed again, so that the result of the outline cannot pass for that of the fill.
    bar->SetStatistics(0, 0, 0);
    ::SendMessage(pane->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(inside.x, inside.y));
    ::SendMessage(pane->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(inside.x, inside.y));
    const CRowBuffer* ink = Display()->GetRowBuffer(0xe0);
    ASSERT_EQ(ink->GetRows(), c.side);
    // A pixel is measured where its ink byte is 0 and its value lies between the limits.
    double left = 0, kept = 0;
    for (int y = 0; y < c.side; ++y)
      for (int x = 0; x < c.side; ++x)
        if (ink->GetRow(y)[x] == 0 && A(x, y) >= 50 && A(x, y) <= 200) left += 1, kept += A(x, y);
    // If the fill had inked nothing, the mean below would be that of the whole image and prove
    // nothing.
    ASSERT_LT(left, n) << "the fill inked part of the image";
    if (c.atOnce) EXPECT_NEAR(bar->GetStatistics().mean, kept / left, 1e-9) << "the pixels the ink leaves";
    else EXPECT_EQ(bar->GetStatistics().mean, 0.0) << "not measured within the click";
    Renew();
  }
}

// Channel 0 reads 100 over x 5..29, y 0..23, 150 over x 30..49, y 24..39 and
// 20 (below the limits 50 .. 200) elsewhere.
void WriteTwoPatches(CImageDataStore* store) {
  std::vector<BYTE> row(kHistSamples);
  for (int y = 0; y < kHistLines; ++y) {
    for (int x = 0; x < kHistSamples; ++x)
      row[static_cast<size_t>(x)] = y < 24 ? (x >= 5 && x < 30 ? 100 : 20) : (x >= 30 ? 150 : 20);
    store->WriteLine(0, 0, 0, y, kHistSamples, kImageType8Bit, row.data());
  }
}

TEST_F(HistogramScatterTest, TheAreaPaneMeasuresTheCurrentRegionAlone) {
  ASSERT_NO_FATAL_FAILURE(OpenForAreaMeasure());
  WriteTwoPatches(store_);
  CVectorOverlay* overlay = view_->ImageOverlay();
  // Each rectangle lies well inside one patch: x 8 to 26 and y 3 to 20 in the one reading 100, x
  // 34 to 46 and y 27 to 37 in the one reading 150. Its border pixels therefore read the same
  // value too.
  const OverlayPoint first[] = {{8, 3}, {26, 20}}, second[] = {{34, 27}, {46, 37}};
  overlay->AddElement(kOverlayRectangle, 2, first);
  overlay->AddElement(kOverlayRectangle, 2, second);
  struct Case {
    int current;
    double mean;
  } const cases[] = {{0, 100}, {1, 150}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current);
    // Both regions exist in both cases and only the current one changes. Measured together they
    // would give a mean between 100 and 150 and a deviation above 0.
    ASSERT_TRUE(overlay->SelectElement(c.current));
    ASSERT_EQ(overlay->GetCurrentElementIndex(), c.current);
    ASSERT_TRUE(view_->GetAreaMeasurePane()->MeasureArea());
    const HistogramChannelStatistics st = view_->Bar()->GetStatistics();
    EXPECT_DOUBLE_EQ(st.mean, c.mean);
    EXPECT_DOUBLE_EQ(st.standardDeviation, 0);
  }
}

// A change of the limits goes into the display; as a change of the mask
// mode it makes the scatter mask at once in scatter mode, but not while
// the scatter regions' area is shown (the view makes that one).
TEST_F(HistogramScatterTest, ALimitChangeGoesToTheDisplayAndMakesTheScatterMaskOutsideTheRegionsArea) {
  // Whether the regions' area is shown, and whether the limit change makes the mask.
  struct Case {
    bool area;
    bool made;
  } const cases[] = {{false, true}, {true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.area);
    ASSERT_NO_FATAL_FAILURE(OpenScatter(kImageType8Bit));
    CHistogramDialogBar* bar = view_->Bar();
    if (c.area) {
      bar->m_main.PressButton(kCmdHistArea, TRUE);
      Command(kCmdHistArea);
    }
    const OverlayPoint knots[] = {{8, 3}, {26, 20}};
    view_->ImageOverlay()->AddElement(kOverlayRectangle, 2, knots);
    CRowBuffer* plane = view_->GetScatterPane()->GetImageRegionPlane();
    // Shrunk to one row, so that the row count below tells whether the mask was made.
    ASSERT_TRUE(plane->Resize(1, 1, 1, TRUE));  // not made yet
    bar->m_lowThreshold = 37, bar->m_highThreshold = 181;
    view_->GetAreaMeasurePane()->OnLimitsChanged();
    // The display keeps the lower and upper limit in entries 2 and 3 of its default range.
    EXPECT_EQ(Display()->Parameters().m_defaultRange[2], 37);
    EXPECT_EQ(Display()->Parameters().m_defaultRange[3], 181);
    EXPECT_EQ(plane->GetRows(), c.made ? kHistLines : 1);
    Renew();
  }
}

// The mode the mouse edits in, from the mode's word the pane shows.
TEST_F(HistogramScatterTest, TheMouseEditsTheInkInOneChannelAndTheRegionBufferInScatterMode) {
  // The buttons' state and the display mode's word the mouse must then edit in. The quadrant
  // button overrides the area: with both down the word is 0xc0, with the area alone 0xb0.
  struct Case {
    bool scatter, quadrant, area, mask;
    DWORD word;
  } const cases[] = {{false, false, true, false, 0xe0}, {false, false, true, true, 0xe0},
                     {true, true, true, false, 0xc0},   {true, true, true, true, 0xc0},
                     {true, false, false, true, 0xc0},  {true, false, true, false, 0xb0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.scatter << c.quadrant << c.area << c.mask);
    if (c.scatter) ASSERT_NO_FATAL_FAILURE(OpenScatter(kImageType8Bit));
    else ASSERT_NO_FATAL_FAILURE(Open(kImageType8Bit));
    CHistogramDialogBar* bar = view_->Bar();
    // The buttons are only pressed, no command is sent; UpdateDisplayMode reads their state below.
    bar->m_main.PressButton(kCmdHistCrosshair, c.quadrant);
    bar->m_main.PressButton(kCmdHistArea, c.area);
    bar->m_drawing.PressButton(kCmdHistMask, c.mask);
    CHistogramAreaMeasureView* pane = view_->GetAreaMeasurePane();
    pane->UpdateDisplayMode();
    pane->SetEditMode();
    // 0xFF0 picks the two middle hex digits, so the other bits of the display mode play no part.
    EXPECT_EQ(Display()->Parameters().m_displayMode & 0xFF0, c.word);
    // Before the cell is drawn the measurement mode comes back.
    ASSERT_TRUE(pane->SelectImageCell(0));
    // Selecting the cell puts the measurement word back: 0xb0 for the scatter regions, 0xd0 in one
    // channel.
    EXPECT_EQ(Display()->Parameters().m_displayMode & 0xFF0, c.scatter ? 0xb0u : 0xd0u);
    Renew();
  }
}

// The full-screen picture shows the measurement mode, and the overlay's
// regions with it.
TEST_F(HistogramScatterTest, TheFittedPictureOfTheAreaPaneShowsTheMeasurementWithItsRegions) {
  ASSERT_NO_FATAL_FAILURE(OpenForAreaMeasure());
  CHistogramAreaMeasureView* pane = view_->GetAreaMeasurePane();
  // Leaves the pane in the mouse's edit mode and the overlay switched off, the two states the
  // fitted picture has to change.
  pane->SetEditMode();
  ASSERT_EQ(Display()->Parameters().m_displayMode & 0xFF0, 0xe0u);
  view_->ImageOverlay()->SetOverlayEnabled(FALSE);
  Surface surface(200, 200);
  CDC dc(surface.dc());
  const RECT rect{0, 0, 200, 200};
  ASSERT_TRUE(pane->DrawImageFitted(&dc, &rect));
  EXPECT_EQ(Display()->Parameters().m_displayMode & 0xFF0, 0xd0u);
  EXPECT_TRUE(view_->ImageOverlay()->IsOverlayEnabled());
}

// Clearing the mask clears the edited mode's mask and measures again; with
// the scatter regions' area shown it clears nothing.
TEST_F(HistogramScatterTest, ClearingTheMaskClearsTheInkExceptInTheScatterRegionsArea) {
  struct Case {
    bool scatter;
    bool cleared;
  } const cases[] = {{false, true}, {true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scatter);
    if (c.scatter) ASSERT_NO_FATAL_FAILURE(OpenScatter(kImageType8Bit));
    else ASSERT_NO_FATAL_FAILURE(OpenForAreaMeasure());
    CHistogramDialogBar* bar = view_->Bar();
    bar->m_main.PressButton(kCmdHistArea, TRUE);
    Command(kCmdHistArea);
    CRowBuffer* ink = Display()->GetRowBuffer(0xe0);
    ASSERT_TRUE(ink->Resize(kHistSamples, kHistLines, 1, TRUE));
    // The first 20 rows are filled with ones, the rest with zeros, so an untouched buffer holds 20
    // * kHistSamples bytes other than 0.
    for (int y = 0; y < kHistLines; ++y) std::memset(ink->GetRow(y), y < 20 ? 1 : 0, kHistSamples);
    // Zeroed, so that the mean checked at the end must come from a new measurement.
    bar->SetStatistics(0, 0, 0);
    view_->GetAreaMeasurePane()->OnClearMask();
    int inked = 0;
    for (int y = 0; y < ink->GetRows(); ++y)
      for (int x = 0; x < ink->GetColumns(); ++x) inked += ink->GetRow(y)[x] != 0;
    EXPECT_EQ(inked, c.cleared ? 0 : 20 * kHistSamples);
    if (c.scatter) {
      // Renewed before the continue, since the next round would open a recording again.
      Renew();
      continue;
    }
    // Measured again over the whole image.
    double n = 0, sum = 0;
    // With the ink gone, all pixels between 50 and 200 count again, those of the first 20 rows
    // included.
    for (int y = 0; y < kHistLines; ++y)
      for (int x = 0; x < kHistSamples; ++x)
        if (A(x, y) >= 50 && A(x, y) <= 200) n += 1, sum += A(x, y);
    EXPECT_NEAR(bar->GetStatistics().mean, sum / n, 1e-9);
    Renew();
  }
}

// Deleting makes region editing the window's mouse mode, whatever tool was on.
// Deleting the regions of the image or of the scatter diagram makes region
// editing the window's mouse mode.
TEST_F(HistogramScatterTest, DeletingTheImageRegionsMakesRegionEditingTheMouseMode) {
  for (bool scatter : {false, true}) {
    SCOPED_TRACE(scatter);
    if (scatter) ASSERT_NO_FATAL_FAILURE(OpenScatter(kImageType8Bit));
    else ASSERT_NO_FATAL_FAILURE(OpenForAreaMeasure());
    // The same check runs on two overlays, the scatter diagram's own and the image's.
    CVectorOverlay* overlay = scatter ? view_->GetScatterPane()->GetOverlay() : view_->ImageOverlay();
    const OverlayPoint knots[] = {{8, 3}, {26, 20}};
    // Starting from two different mouse modes shows that the result does not depend on the one
    // before.
    for (int before : {0, 2}) {
      SCOPED_TRACE(before);
      // The deletion empties the overlay, so each round adds its own region again.
      ASSERT_TRUE(overlay->AddElement(kOverlayRectangle, 2, knots));
      ASSERT_TRUE(overlay->SelectElement(0));
      view_->ResetControlBars(before);
      ASSERT_EQ(view_->GetMouseMode(), before);
      if (scatter) view_->GetScatterPane()->OnDeleteElements();
      else view_->GetAreaMeasurePane()->OnDeleteElements();
      EXPECT_EQ(view_->GetMouseMode(), CRecordingViewWithOverlay::kDrawingMouseMode);
      EXPECT_EQ(overlay->GetElementCount(), 0);
    }
    Renew();
  }
}

// The quadrant button (2983) gives the image's regions the bar's colour and width.
TEST_F(HistogramScatterTest, TheQuadrantButtonGivesTheImageRegionsTheBarsColourAndWidth) {
  ASSERT_NO_FATAL_FAILURE(OpenScatter(kImageType8Bit));
  CVectorOverlay* overlay = view_->ImageOverlay();
  const OverlayPoint knots[] = {{8, 3}, {26, 20}};
  overlay->AddElement(kOverlayRectangle, 2, knots);
  CHistogramDialogBar* bar = view_->Bar();
  const COLORREF colour = RGB(0, 0, 255);
  ASSERT_TRUE(bar->m_drawing.SelectPopupItemByValue(kCmdHistColor, static_cast<int>(colour)));
  // The second entry of the width menu, which the bar reports as a width of 2.
  ASSERT_TRUE(bar->m_drawing.SelectPopupItemByIndex(kCmdHistLineWidth, 1));
  ASSERT_EQ(bar->GetLineWidth(), 2);
  // If the region were blue already, the colour check at the end would pass without the button.
  ASSERT_NE(overlay->GetElementColor(0), colour);
  // The button is pressed before its command is sent, so the handler finds the quadrant mode
  // switched on.
  bar->m_main.PressButton(kCmdHistCrosshair, TRUE);
  Command(kCmdHistCrosshair);
  EXPECT_EQ(overlay->GetElementColor(0), colour);
  EXPECT_EQ(overlay->GetLineWidth(), 2);
}

TEST_F(HistogramScatterTest, TheChannelToggleShowsBothSourceChannelsOrOneInTheAreaPane) {
  ASSERT_NO_FATAL_FAILURE(OpenScatter(kImageType8Bit));
  CHistogramDialogBar* bar = view_->Bar();
  bar->m_main.PressButton(kCmdHistArea, TRUE);
  Command(kCmdHistArea);
  bar->m_sourceColor1 = RGB(255, 0, 0), bar->m_sourceColor2 = RGB(0, 255, 0);
  // The mask colours are blue and the sources red and green, so mask pixels cannot pass for source
  // pixels.
  for (COLORREF& c : bar->m_maskColors) c = RGB(0, 0, 255);
  // Toggle 0 shows both channels, 1 the first alone, 2 the second alone. The last case changes the
  // mask display; with no mask drawn the picture must stay the same.
  struct Case {
    int toggle, maskDisplay;
    bool red, green;
  } cases[] = {{0, 0, true, true}, {1, 0, true, false}, {2, 0, false, true}, {0, 1, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "toggle " << c.toggle << " mask display " << c.maskDisplay);
    bar->m_channelToggle = c.toggle;
    bar->m_maskDisplay = c.maskDisplay;
    Command(kCmdHistChannelToggle);
    EXPECT_EQ(Display()->Parameters().m_defaultRange[0], c.maskDisplay) << "the masked pixels' display type";
    // The area pane's picture as the engine paints it from the pane's display.
    HDC screen = ::GetDC(nullptr);
    CDisplayBitmap bitmap;
    BOOL recreated = FALSE;
    // The bitmap has the image's own size, so pixel (x, y) shows exactly sample (x, y).
    ASSERT_TRUE(bitmap.PrepareExact(screen, 0, 0, kHistSamples, kHistLines, kHistSamples, kHistLines, &recreated));
    ::ReleaseDC(nullptr, screen);
    ASSERT_TRUE(PaintImage(&bitmap, nullptr, nullptr, store_, &Display()->Parameters(), 1.0, TRUE));
    int wrong = 0;
    for (int y = 0; y < kHistLines; ++y)
      for (int x = 0; x < kHistSamples; ++x) {
        const COLORREF v = ::GetPixel(bitmap.GetMemoryDC(), x, y);
        // Each source channel in its colour at its value, the other zeroed by the toggle.
        const int red = c.red ? A(x, y) : 0, green = c.green ? B(x, y) : 0;
        // A difference of up to 2 is allowed for the colour scaling; blue is not looked at.
        wrong += std::abs(GetRValue(v) - red) > 2 || std::abs(GetGValue(v) - green) > 2;
      }
    EXPECT_EQ(wrong, 0);
  }
}

TEST_F(HistogramScatterTest, SetFromImageRoisTakesMeanPlusTwoDeviationsOfTheMaskedPixels) {
  ASSERT_NO_FATAL_FAILURE(OpenScatter(kImageType8Bit));
  struct Case {
    bool ink;
  } cases[] = {{false}, {true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ink);
    // The ink buffer below is filled in both cases. With the button up it must be ignored, with it
    // down it decides.
    view_->Bar()->m_drawing.PressButton(kCmdHistMask, c.ink);
    CRowBuffer* ink = Display()->GetRowBuffer(0xe0);
    ASSERT_TRUE(ink->Resize(kHistSamples, kHistLines, 1, TRUE));
    for (int y = 0; y < kHistLines; ++y)
      for (int x = 0; x < kHistSamples; ++x) ink->GetRow(y)[x] = x >= 30 ? 0 : 0xFF;  // 0: inked, counted
    // Whole image without regions; the inked part in ink mask mode.
    for (int k = 0; k < 2; ++k) {
      // Worked out for each channel on its own: all pixels without the ink mode, the columns from
      // 30 on with it.
      double n = 0, s = 0, ss = 0;
      for (int y = 0; y < kHistLines; ++y)
        for (int x = 0; x < kHistSamples; ++x) {
          if (c.ink && x < 30) continue;
          const double v = k ? B(x, y) : A(x, y);
          n += 1, s += v, ss += v * v;
        }
      const double mean = s / n, sd = std::sqrt((ss - s * s / n) / (n - 1));
      // The limit is cut to a whole data value and capped at the top of the range. A mean of 100.2
      // with a deviation of 30.5 gives 161.2, hence 161 / 255; 270 would give 1.0.
      expected_[k] = std::min(1.0, std::trunc(mean + 2 * sd) / 255.0);
    }
    // Set to 0 first, so that the thresholds read below are the command's work.
    SetThresholds(0, 0);
    Command(CHistogramView::kCmdThresholdsFromRois);
    EXPECT_DOUBLE_EQ(view_->Thresholds()->m_lower[0], expected_[0]);
    EXPECT_DOUBLE_EQ(view_->Thresholds()->m_lower[1], expected_[1]);
    EXPECT_GT(expected_[0], 0.5);
  }
}

TEST(HistogramScatterTableText, PrintCellsSplitAtTabsAndAnyLineEnd) {
  // Both "\r\n" and "\n\r" are one line end, while "\r\r" is two with an empty line between. Text
  // after the last line end forms a row even when it is empty, so a closing line end adds a row
  // with one empty cell, and an empty text gives exactly that row.
  struct Case {
    const char* text;
    std::vector<std::vector<std::string>> cells;
  } cases[] = {{"A\tB\r\n1\t2\r\n", {{"A", "B"}, {"1", "2"}, {""}}},
               {"A\tB\n\r1\t2", {{"A", "B"}, {"1", "2"}}},
               {"A\r\rB", {{"A"}, {""}, {"B"}}},
               {"", {{""}}}};
  for (const Case& c : cases) EXPECT_EQ(CHistogramScatterTableView::SplitIntoCells(c.text), c.cells) << c.text;
}

TEST_F(HistogramScatterTest, TheColocalisationTablePrintsItsHeaderAndRows) {
  ASSERT_NO_FATAL_FAILURE(OpenScatter(kImageType8Bit));
  SetThresholds(0, 0);
  ASSERT_NO_FATAL_FAILURE(Colocalise());
  CHistogramScatterTableView* table = view_->GetScatterTablePane();
  const RECT page{0, 0, 4000, 1500};
  RECT rect{};
  double sx = 1, sy = 1;
  ASSERT_TRUE(table->CalcPrintLayout(0, &page, &rect, &sx, &sy, nullptr, nullptr));
  // The table is a single part, so part 1 has no layout.
  EXPECT_FALSE(table->CalcPrintLayout(1, &page, &rect, &sx, &sy, nullptr, nullptr));
  EXPECT_GE(rect.left, 0);
  // This comes to rect.left <= page.right: the table has to start on the page but may be wider
  // than it.
  EXPECT_LE(rect.right, page.right + (rect.right - rect.left));
  // Ten pixels are left free on each side of the table's rectangle.
  Surface surface(rect.right - rect.left + 20, rect.bottom - rect.top + 20);
  CDC dc(surface.dc());
  const RECT at{10, 10, 10 + rect.right - rect.left, 10 + rect.bottom - rect.top};
  // Drawn onto a bitmap instead of a metafile, so that its pixels can be counted.
  ASSERT_TRUE(table->DrawToMetafile(&dc, 0, &at, 1.33, 1.33));
  int ink = 0;
  for (int y = at.top; y < at.bottom; ++y)
    for (int x = at.left; x < at.right; ++x) ink += surface.Pixel(x, y) == 0;
  EXPECT_GT(ink, 500) << "headers and values in black";
}

TEST_F(HistogramScatterTest, ThePrintTextIsTheAreaValuesOrTheColocalisationTable) {
  ASSERT_NO_FATAL_FAILURE(Open(kImageType8Bit));
  // Area, deviation and mean again; the printed lines show 42, 3 and 0.0200.
  view_->Bar()->SetStatistics(2e-8, 3.5, 42.7);
  CTextTable text;
  ASSERT_TRUE(view_->GetScanInfoTable(&text, 0));
  ASSERT_EQ(text.GetLineCount(), 3);
  EXPECT_STREQ(text.GetAt(0, 0), "Mean = 42");
  EXPECT_STREQ(text.GetAt(1, 0), "Standard deviation = 3");
  EXPECT_STREQ(text.GetAt(2, 0), "Area = 0.0200 mm x mm");
  Renew();
  ASSERT_NO_FATAL_FAILURE(OpenScatter(kImageType8Bit));
  SetThresholds(0, 0);
  ASSERT_NO_FATAL_FAILURE(Colocalise());
  // The same text table is used for both modes, so the area lines are removed first.
  text.Clear();
  ASSERT_TRUE(view_->GetScanInfoTable(&text, 0));
  const std::string table = TableText(view_->GetScatterTablePane());
  const auto cells = CHistogramScatterTableView::SplitIntoCells(table);
  ASSERT_EQ(text.GetLineCount(), static_cast<int>(cells.size()));
  ASSERT_GE(cells.size(), 3u) << "the header, a row and the empty cell after the last line end";
  // Compared cell by cell with the table's own text. A cell that is missing reads as "<null>",
  // since a std::string must not be built from a null pointer.
  for (size_t r = 0; r < cells.size(); ++r)
    for (size_t c = 0; c < cells[r].size(); ++c)
      EXPECT_EQ(std::string(text.GetAt(static_cast<int>(r), static_cast<int>(c)) ? text.GetAt(static_cast<int>(r), static_cast<int>(c)) : "<null>"), cells[r][c]);
  EXPECT_FALSE(view_->GetScanInfoTable(&text, 1)) << "the table is one part";
  view_->Bar()->m_main.PressButton(kCmdHistShowTable, FALSE);
  EXPECT_FALSE(view_->GetScanInfoTable(&text, 0)) << "no table shown, no print text";
}

TEST_F(HistogramScatterTest, ChoosingAScatterRegionToolMakesTheWindowEditRegions) {
  ASSERT_NO_FATAL_FAILURE(OpenScatter(kImageType8Bit));
  CHistogramDialogBar* bar = view_->Bar();
  CHistogramScatterView* pane = view_->GetScatterPane();
  // With the quadrant button up the region tool brings mouse mode 1; with it down the mode set
  // before, 0, stays.
  struct Case {
    bool quadrant;
    int mouseMode;
  } cases[] = {{false, 1}, {true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.quadrant);
    // Each case starts from mode 0, so that a 1 from the case before cannot remain.
    view_->ResetControlBars(0);
    bar->m_main.PressButton(kCmdHistCrosshair, c.quadrant);
    bar->m_drawing.PressButton(kCmdHistRectangle, TRUE);
    pane->UpdateDrawingMode();
    EXPECT_EQ(view_->GetMouseMode(), c.mouseMode);
  }
}

TEST_F(HistogramScatterTest, TheScatterAxesCarryTheTicksOfAValueAxisOverTheChannelsIntensities) {
  for (int type : {kImageType8Bit, kImageType12Bit}) {
    SCOPED_TRACE(type);
    ASSERT_NO_FATAL_FAILURE(OpenScatter(type));
    SetThresholds(0, 0);
    CHistogramScatterView* pane = view_->GetScatterPane();
    auto surface = DrawScatterPane();
    const RECT d = pane->GetDiagramRect();
    CValueAxis axis;
    // The number of values the axis spans, 4096 for 12 bits and 256 for 8.
    const int maximum = type == kImageType12Bit ? 4096 : 256;
    CHistogramScatterView::SetUpIntensityAxis(&axis, maximum);
    std::vector<int> expected;
    // The axis has as many ticks as it has labels, and the first missing label ends the loop. Each
    // label belongs to the caller and is given back with StrFree.
    for (int i = 0;; ++i) {
      char* label = axis.GetTickLabel(i);
      if (!label) break;
      StrFree(&label);
      // A tick's value is scaled to the diagram's width and cut to a whole pixel. In a diagram 256
      // wide, value 1000 of 4096 falls at 62.5, hence in column 62.
      expected.push_back(static_cast<int>(d.left + axis.GetTickValue(i) * (d.right - d.left) / maximum));
    }
    ASSERT_GE(expected.size(), 3u);
    // The row just under the axis line holds only the ticks.
    std::vector<int> ticks;
    // Two columns more are searched on each side, so a tick drawn beyond the diagram would be
    // found as well.
    for (int x = d.left - 2; x <= d.right + 2; ++x)
      if (surface->Pixel(x, d.bottom + 2) == 0) ticks.push_back(x);
    EXPECT_EQ(ticks, expected);
    Renew();
  }
}

// The margins around the diagram follow the axes' labels and titles; the
// last x label's overhang moves the right edge; a rectangle too small for
// the labels keeps the diagram's minimum and grows the outer rectangle.
TEST(HistogramScatterLayout, MarginsComeFromTheLabelsAndTitles) {
  using Margins = CHistogramScatterView::AxisMargins;
  Margins m;
  // Label sizes of both axes, tick lengths and title heights in pixels; the next line gives the
  // last x label's place as a share of the width and half its own width.
  m.hx = 10, m.wx = 20, m.hy = 10, m.wy = 24, m.xTicks = 5, m.yTicks = 5, m.xTitle = 12, m.yTitle = 12;
  m.lastXAt = 1.0, m.lastXHalf = 12;
  // For a diagram 256 square the right edge is the larger of 256 + 5 and the last label's end: at
  // 1.0 that is 256 + 12 = 268, at 0.9 the label ends at 242 and 261 wins. A title of 12 takes 17
  // with its gap: without them the top goes from -22 to -5 and the bottom from 293 to 276.
  struct Around {
    double lastAt;
    int xTitle, yTitle;
    RECT outer;
  } around[] = {
      {1.0, 12, 12, {-39, -22, 268, 293}},  // the last label sticks out 12 past the end
      {0.9, 12, 12, {-39, -22, 261, 293}},  // 230 + 12 is inside the hy / 2 margin
      {1.0, 0, 0, {-39, -5, 268, 276}},     // no titles
  };
  for (const Around& c : around) {
    Margins k = m;
    k.lastXAt = c.lastAt, k.xTitle = c.xTitle, k.yTitle = c.yTitle;
    const RECT o = CHistogramScatterView::LayoutAroundDiagram(RECT{0, 0, 256, 256}, k);
    EXPECT_EQ(o.left, c.outer.left);
    EXPECT_EQ(o.top, c.outer.top);
    EXPECT_EQ(o.right, c.outer.right) << c.lastAt;
    EXPECT_EQ(o.bottom, c.outer.bottom);
  }
  // In 400 by 300 the diagram gets what the margins leave: 39 left, 22 above, 12 right and 37
  // below. In 100 by 80 the minimum holds: 5 * 10 = 50 high, from 22 to 72, and 1.5 * 5 * 20 = 150
  // wide, from 39 to 189. The margins are then added outside, which gives 201 by 109.
  struct Inside {
    RECT available, diagram, outer;
  } inside[] = {
      {{0, 0, 400, 300}, {39, 22, 388, 263}, {0, 0, 400, 300}},
      {{0, 0, 100, 80}, {39, 22, 189, 72}, {0, 0, 201, 109}},  // at least 5 y labels high, 1.5 x 5 x labels wide
  };
  for (const Inside& c : inside) {
    RECT outer{};
    const RECT d = CHistogramScatterView::LayoutInsideRect(c.available, m, &outer);
    EXPECT_EQ(d.left, c.diagram.left);
    EXPECT_EQ(d.top, c.diagram.top);
    EXPECT_EQ(d.right, c.diagram.right);
    EXPECT_EQ(d.bottom, c.diagram.bottom);
    EXPECT_EQ(outer.right, c.outer.right);
    EXPECT_EQ(outer.bottom, c.outer.bottom);
  }
}

// Drawn at its preferred size, everything the pane draws lies inside it;
// on a dark background axes, labels and legend texts are light grey.
TEST_F(HistogramScatterTest, ThePaneFitsItsLabelsAndDrawsLightOnADarkBackground) {
  for (int type : {kImageType8Bit, kImageType12Bit}) {
    SCOPED_TRACE(type);
    ASSERT_NO_FATAL_FAILURE(OpenScatter(type));
    SetThresholds(0, 0);
    CHistogramScatterView* pane = view_->GetScatterPane();
    RECT preferred{};
    ASSERT_TRUE(pane->GetPreferredRect(&preferred));
    // A frame around the preferred size, so that anything drawn beyond it still lands on the
    // surface and can be counted.
    constexpr int kBorder = 30;
    const int w = preferred.right + 2 * kBorder, h = preferred.bottom + 2 * kBorder;
    for (COLORREF background : {RGB(255, 255, 255), RGB(0, 0, 40)}) {
      pane->SetBackgroundColor(background);
      Surface surface(w, h);
      // The pane gets the whole surface including the frame, and must still keep its drawing to
      // the preferred size.
      ASSERT_TRUE(pane->DrawDiagram(surface.dc(), RECT{0, 0, w, h}, -1.0, TRUE, FALSE));
      const bool dark = background != RGB(255, 255, 255);
      // The axis colour is light grey on the dark background and black on white; `other` is the
      // one that would be wrong there.
      const DWORD paper = ScatterPixel(background), ink = dark ? 0xCFCFCF : 0, other = dark ? 0 : 0xCFCFCF;
      int outside = 0, inkPixels = 0, wrongInk = 0;
      const RECT d = pane->GetDiagramRect();
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const DWORD p = surface.Pixel(x, y);
          const bool inDiagram = x >= d.left && x < d.right && y >= d.top && y < d.bottom;
          // In the frame each pixel must still be the bare background.
          if (p != paper && (x < kBorder || y < kBorder || x >= w - kBorder || y >= h - kBorder)) ++outside;
          // The axes' column left of the diagram holds the y labels and ticks only.
          if (!inDiagram && x < d.left - 1 && y >= d.top && y < d.bottom && p != paper) {
            inkPixels += p == ink;
            wrongInk += p == other;
          }
        }
      EXPECT_EQ(outside, 0) << "labels, titles and legend inside the preferred size";
      EXPECT_GT(inkPixels, 30) << "y labels in the axis colour";
      EXPECT_EQ(wrongInk, 0) << "no black labels on dark, no grey ones on white";
    }
    // White again before the view is replaced.
    pane->SetBackgroundColor(RGB(255, 255, 255));
    Renew();
  }
}

// The colocalisation job goes to the document, which holds it while it
// runs and lets it go at its end; the table then shows its result.
TEST_F(HistogramScatterTest, TheColocalisationJobIsHandedToTheDocumentWhileItRuns) {
  // A million pairs keep the job busy long enough to be seen running.
  ASSERT_NO_FATAL_FAILURE(OpenScatter(kImageType8Bit, 1024, 1024));
  SetThresholds(0, 0);
  Pump();
  // The mode may have started a calculation of its own; it is waited for first, so that the job
  // looked at below is the one this test starts.
  for (int i = 0; i < 5000 && view_->GetColocalisationJob() && view_->GetColocalisationJob()->IsRunning(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  Pump();
  ASSERT_TRUE(view_->UpdateColocalisationResult());
  IBackgroundJob* job = view_->GetColocalisationJob();
  ASSERT_NE(job, nullptr);
  // A million pairs are not counted before the next statement.
  EXPECT_EQ(document_->GetCurrentScanJob(), job) << "the document holds the running calculation";
  EXPECT_FALSE(document_->IsLiveScanRunning()) << "a calculation is no scan";
  ASSERT_NO_FATAL_FAILURE(Colocalise());
  // The document lets the finished job go through a message, so the queue is worked off for up to
  // 50 rounds of 2 milliseconds.
  for (int i = 0; i < 50 && document_->GetCurrentScanJob(); ++i) {
    Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(document_->GetCurrentScanJob(), nullptr) << "the finished job left the document";
  // Counted here from the sample function, without the pairs that hold a 255.
  int pairs = 0;
  for (int y = 0; y < 1024; ++y)
    for (int x = 0; x < 1024; ++x) pairs += SampleValue(0, x, y, 256) < 255 && SampleValue(1, x, y, 256) < 255;
  EXPECT_EQ(view_->GetColocalisationResult()->table.front().count, pairs) << "the table shows the job's count";
}

// The area pane's snapshot: its image, ten times its size, with the values
// block under it in one metafile picture; played back at a tenth it shows
// the image as the pane renders it and the values' text below.
TEST_F(HistogramScatterTest, TheAreaPaneCopiesItsImageWithTheValuesUnderIt) {
  ASSERT_NO_FATAL_FAILURE(Open(kImageType8Bit));
  view_->Bar()->m_main.PressButton(kCmdHistArea, TRUE);
  Command(kCmdHistArea);
  Pump();
  view_->Bar()->SetStatistics(2e-8, 3.5, 42.7);
  CHistogramAreaMeasureView* pane = view_->GetAreaMeasurePane();
  ASSERT_TRUE(::IsWindowVisible(pane->m_hWnd));
  const RECT image = pane->GetImageRect();
  ASSERT_GT(image.right - image.left, 0);
  ASSERT_TRUE(pane->CopyToClipboard());
  const METAFILEPICT picture = ClipboardMetafilePicture();
  ASSERT_NE(picture.hMF, nullptr);
  const int imageW = image.right - image.left, imageH = image.bottom - image.top;
  // The picture's extents are ten times the size on screen, so a tenth of them is the canvas to
  // play it on.
  const int w = picture.xExt / 10, h = picture.yExt / 10;
  EXPECT_EQ(picture.mm, MM_ANISOTROPIC);
  EXPECT_GE(w, imageW);
  ASSERT_GT(h, imageH) << "the values block under the image";
  DibCanvas played(w, h, 24);
  // A colour not expected in the picture, so pixels the metafile leaves alone can be recognised.
  played.Fill(RGB(1, 2, 3));
  ASSERT_TRUE(PlayMetafilePicture(played, picture));
  // The pane as it paints on screen, its image at the image rectangle.
  auto screen = DrawIntoSurface(pane);
  ASSERT_LE(image.right, screen->cx_);
  ASSERT_LE(image.bottom, screen->cy_);
  // The noise image is compared by its brightness and colours: scaling
  // by ten and back may move an edge by a pixel.
  const int left = (w - imageW) / 2;
  // The image is centred when the values block is wider, which gives the offset `left`; the sums
  // then compare the total brightness of the two pictures.
  double playedSum = 0, screenSum = 0;
  int blank = 0;
  for (int y = 0; y < imageH; ++y)
    for (int x = 0; x < imageW; ++x) {
      const COLORREF p = played.At(left + x, y);
      blank += p == RGB(1, 2, 3);
      playedSum += GetRValue(p) + GetGValue(p) + GetBValue(p);
      // Times three, because the other sum adds red, green and blue.
      screenSum += screen->Grey(image.left + x, image.top + y) * 3.0;
    }
  // Room for an edge one pixel wide along the width and the height, as scaling down may lose one.
  EXPECT_LT(blank, imageW + imageH) << "the image fills its place but for an edge";
  EXPECT_NEAR(playedSum, screenSum, 0.05 * screenSum) << "the image as the pane paints it";
  // Only the part below the image is searched, so black pixels of the image cannot stand in for
  // the text.
  EXPECT_GT(played.Count(0, imageH, w, h, RGB(0, 0, 0)), 20) << "the values in black below";
}

// The image is printed into metafiles only; a pane with nothing to render
// reports "Out of drawing resources." and draws nothing.
TEST_F(HistogramScatterTest, TheAreaPanesPrintImageFailsWithItsMessage) {
  ASSERT_NO_FATAL_FAILURE(Open(kImageType8Bit));
  CHistogramAreaMeasureView* pane = view_->GetAreaMeasurePane();
  DibCanvas canvas(64, 64);
  CDC screenDc(canvas.Dc());
  EXPECT_FALSE(pane->PrintImage(&screenDc, 0, RECT{0, 0, 64, 64})) << "not on a screen";
  HDC recorder = ::CreateMetaFileA(nullptr);
  ASSERT_NE(recorder, nullptr);
  CDC metafileDc(recorder);
  EXPECT_FALSE(pane->PrintImage(&metafileDc, 1, RECT{0, 0, 64, 64})) << "part 0 only";
  // Older user interface calls are dropped, so the message found below comes from the empty pane.
  yrel::platform::TakeUiCalls();
  // A view without a window, a recording or a picture.
  CHistogramAreaMeasureView empty;
  EXPECT_FALSE(empty.PrintImage(&metafileDc, 0, RECT{0, 0, 64, 64}));
  bool reported = false;
  for (const auto& call : yrel::platform::TakeUiCalls()) reported = reported || call.text == "Out of drawing resources.";
  EXPECT_TRUE(reported);
  // The same metafile takes the opened pane's image, so the failure before was the empty pane's
  // and not the device's.
  EXPECT_TRUE(pane->PrintImage(&metafileDc, 0, RECT{0, 0, 64, 64}));
  ::DeleteMetaFile(::CloseMetaFile(recorder));
}

// A region column is shown only with more than one region of its kind:
// the quadrants' three records number their scatter regions, and rows go
// by image region first.
TEST_F(HistogramScatterTest, TheRegionColumnsShowOnlyWithMoreThanOneRegionOfTheirKind) {
  // The arguments are the column, the number of image regions and the number of scatter regions.
  // Column 0 names the scatter region and goes by the last number, column 1 names the image region
  // and goes by the one before; other columns are shown even with no regions.
  EXPECT_FALSE(CHistogramScatterTableView::IsColumnShown(0, 1, 1));
  EXPECT_FALSE(CHistogramScatterTableView::IsColumnShown(1, 1, 3));
  EXPECT_TRUE(CHistogramScatterTableView::IsColumnShown(0, 1, 3));
  EXPECT_TRUE(CHistogramScatterTableView::IsColumnShown(1, 2, 1));
  EXPECT_TRUE(CHistogramScatterTableView::IsColumnShown(5, 0, 0));
  ASSERT_NO_FATAL_FAILURE(OpenScatter(kImageType8Bit));
  view_->Bar()->SetQuadrantMode();
  SetThresholds(0.4, 0.3);
  ASSERT_NO_FATAL_FAILURE(Colocalise());
  ASSERT_EQ(view_->GetColocalisationResult()->records, 3);
  const std::string text = TableText(view_->GetScatterTablePane());
  const auto cells = CHistogramScatterTableView::SplitIntoCells(text);
  // The header and three records; the closing line end adds one more row with an empty cell.
  ASSERT_GE(cells.size(), 4u);
  EXPECT_EQ(cells[0][0], "Scatter Region ") << "a title's line break becomes a blank";
  EXPECT_EQ(cells[0][1], "Number Pixels ") << "one image region: its column is not shown";
  // The scatter regions are numbered from 1.
  for (int k = 0; k < 3; ++k) EXPECT_EQ(cells[static_cast<size_t>(k + 1)][0], std::to_string(k + 1));
  // With no result at all the table is its header.
  view_->GetScatterTablePane()->SetData(ColocalisationResult{});
  const std::string header = TableText(view_->GetScatterTablePane());
  // A single line end means the header stands alone, and with no regions at all it names neither
  // region column.
  EXPECT_EQ(std::count(header.begin(), header.end(), '\n'), 1) << header;
  EXPECT_EQ(header.find("Region"), std::string::npos) << header;
}

// The colocalisation table in panes of several widths: every column at least
// as wide as its title and values need; a pane too narrow for them shows the
// column scroll bar along its bottom, whose thumb, arrows and track move the
// columns until the last one ends at the pane's right edge, and a new result
// keeps the place.
TEST_F(HistogramScatterTest, TheColocalisationTableKeepsItsTextsWholeAndScrollsToItsLastColumn) {
  ASSERT_NO_FATAL_FAILURE(OpenScatter(kImageType8Bit));
  SetThresholds(0, 0);
  ASSERT_NO_FATAL_FAILURE(Colocalise());
  CHistogramScatterTableView* table = view_->GetScatterTablePane();
  // Two panes narrower than the columns' total, the second of them still wide, and one that has
  // room to spare.
  struct Case {
    int width;
    bool scrolls;
  } cases[] = {{400, true}, {1470, true}, {8000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    ::MoveWindow(table->m_hWnd, 0, 0, c.width, 240, TRUE);
    Pump();
    CMeasurementTablePainter* painter = table->GetPainter();
    ASSERT_NE(painter, nullptr);
    ASSERT_TRUE(painter->KeepsTextsWhole());
    ASSERT_EQ(painter->GetColumnCount(), 14) << "one scatter and one image region: no region columns";
    RECT client{};
    ::GetClientRect(table->m_hWnd, &client);
    int total = 0;
    for (int i = 0; i < painter->GetColumnCount(); ++i) {
      // Beyond the text itself each column keeps 4 pixels free.
      const int w = painter->GetColumnWidths()[static_cast<size_t>(i)];
      EXPECT_GE(w, painter->GetTitleWidths()[static_cast<size_t>(i)] + 4) << "title of column " << i;
      EXPECT_GE(w, painter->GetValueWidths()[static_cast<size_t>(i)] + 4) << "values of column " << i;
      total += w;
    }
    HWND bar = table->GetColumnScrollBar();
    const bool shown = bar && ::IsWindowVisible(bar);
    ASSERT_EQ(shown, c.scrolls);
    if (!c.scrolls) {
      // Spare width is spread over the columns, so that together they end at the pane's edge.
      EXPECT_EQ(total, client.right) << "a wide pane is filled";
      continue;
    }
    ASSERT_GT(total, client.right);
    RECT barRect{};
    ::GetWindowRect(bar, &barRect);
    ::MapWindowPoints(nullptr, table->m_hWnd, reinterpret_cast<POINT*>(&barRect), 2);
    // The bar's rectangle was converted from the screen to the pane by treating the RECT as two
    // points, so it compares directly with the client area.
    EXPECT_EQ(barRect.left, 0);
    EXPECT_EQ(barRect.right, client.right);
    EXPECT_EQ(barRect.bottom, client.bottom) << "along the pane's bottom";
    EXPECT_EQ(table->TableArea().bottom, barRect.top) << "the rows end above the bar";
    // The greatest offset is what the columns have more than the pane shows; at that offset the
    // last column ends at the right edge.
    const int pane = client.right, last = total - pane, mid = (barRect.bottom - barRect.top) / 2;
    // One click at x on the bar; returns where the columns stand afterwards.
    auto press = [&](int x) {
      ::SendMessage(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, mid));
      ::SendMessage(bar, WM_LBUTTONUP, 0, MAKELPARAM(x, mid));
      Pump();
      return painter->GetLeftOffset();
    };
    // The painter and the bar are both set back, so that the thumb really stands at the start of
    // the track when it is grabbed.
    painter->SetLeftOffset(0);
    ::SetScrollPos(bar, SB_CTL, 0, TRUE);
    // The thumb, at the track's start, dragged past the bar's right end.
    const int arrow = barRect.bottom - barRect.top;
    ::SendMessage(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(arrow + 2, mid));
    // The arrow button is taken to be as wide as the bar is high, so the thumb begins just after
    // it. The drag goes in steps of 40 and ends 60 beyond the bar, which must stop at the greatest
    // offset.
    for (int x = arrow + 2; x < pane + 60; x += 40) ::SendMessage(bar, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, mid));
    ::SendMessage(bar, WM_LBUTTONUP, 0, MAKELPARAM(pane + 60, mid));
    Pump();
    EXPECT_EQ(painter->GetLeftOffset(), last) << "the last column ends at the pane's right edge";
    EXPECT_EQ(::GetScrollPos(bar, SB_CTL), last);
    EXPECT_EQ(press(3), last - CMeasurementTableView::kColumnLineStep) << "the left arrow: a line";
    // A page is the pane's width; where less than that is left the columns stop at 0.
    EXPECT_EQ(press(arrow + 1), std::max(0, last - CMeasurementTableView::kColumnLineStep - pane))
        << "the track left of the thumb: a page";
    const int before = painter->GetLeftOffset();
    // A line to the right, but not past the greatest offset.
    EXPECT_EQ(press(pane - 3), std::min(last, before + CMeasurementTableView::kColumnLineStep)) << "the right arrow";
    // A new result keeps the columns where they are.
    const int kept = painter->GetLeftOffset();
    table->SetData(*view_->GetColocalisationResult());
    // Asked for again after SetData, since the table may have a new painter by then.
    ASSERT_NE(table->GetPainter(), nullptr);
    EXPECT_EQ(table->GetPainter()->GetLeftOffset(), kept);
    // A column widened by its border makes the table and the bar's range
    // wider by as much.
    painter = table->GetPainter();
    painter->SetLeftOffset(0);
    // With the columns at offset 0, the first column's right border lies at its own width.
    const int border = painter->GetColumnWidths()[0];
    ::SendMessage(table->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(border, 5));
    ::SendMessage(table->m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(border + 40, 5));
    ::SendMessage(table->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(border + 40, 5));
    Pump();
    EXPECT_EQ(painter->GetColumnWidths()[0], border + 40);
    // The other columns keep their widths: the table grows by 40 instead of taking the space from
    // them.
    EXPECT_EQ(painter->GetTotalWidth(), total + 40);
    SCROLLINFO range{sizeof range, SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(::GetScrollInfo(bar, SB_CTL, &range));
    // The upper end of a Windows scroll range is itself part of the range, hence one less than the
    // width.
    EXPECT_EQ(range.nMax, total + 40 - 1);
  }
}

// The scatter pane's print item offers the scatter diagram's own print
// properties as a menu, and there is one item only.
TEST_F(HistogramScatterTest, TheScatterPaneOffersItsPrintPropertiesMenu) {
  ASSERT_NO_FATAL_FAILURE(OpenScatter(kImageType8Bit));
  ExpectPrintMenuOnItemZeroOnly(*view_->GetScatterPane(), view_);
}

// The colocalisation table is copied (command 2017), saved (command 2020)
// and painted only while no job holds the recording's update lock: each
// waits for a holder on another thread and then gives the table's text.
TEST_F(HistogramScatterTest, TheColocalisationTableIsCopiedSavedAndPaintedUnderTheUpdateLock) {
  ASSERT_NO_FATAL_FAILURE(OpenScatter(kImageType8Bit));
  SetThresholds(0, 0);
  ASSERT_NO_FATAL_FAILURE(Colocalise());
  CHistogramScatterTableView* table = view_->GetScatterTablePane();
  CRecordingViewManager* manager = table->GetViewManager();
  ASSERT_NE(manager, nullptr);
  // Taken before the lock comes into play, as the text that the copy and the save have to give.
  const std::string text = TableText(table);
  ASSERT_NE(text.find("Number Pixels"), std::string::npos) << text;
  // Runs `act` while another thread holds the lock for a while; TRUE when
  // `act` ended only after the holder let go.
  auto waitsForTheLock = [&](const std::function<void()>& act) {
    std::atomic<bool> held{false}, released{false};
    // The holder sets `released` before it ends the update. An action that had to wait can only go
    // on after that and so finds the flag set; in the opposite order it could still read false.
    std::thread holder([&] {
      manager->BeginUpdate();
      held = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      released = true;
      manager->EndUpdate();
    });
    while (!held) std::this_thread::yield();
    act();
    // Read before the join, because afterwards the flag is true in any case.
    const bool waited = released;
    holder.join();
    return waited;
  };
  EXPECT_TRUE(waitsForTheLock([&] { Command(kCmdHistCopyTable); })) << "the copy";
  ASSERT_TRUE(::OpenClipboard(nullptr));
  // The handle stays the clipboard's property: it is locked to read the text, unlocked again and
  // not freed.
  HANDLE data = ::GetClipboardData(CF_TEXT);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(std::string(static_cast<const char*>(GlobalLock(data))), text);
  GlobalUnlock(data);
  ::CloseClipboard();
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "scatter_table_lock";
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "coloc.txt").string();
  // The answer the file dialog will give, OK with this path, so the save command runs without a
  // user.
  yrel::platform::UiAnswer answer;
  answer.result = IDOK;
  answer.text = path;
  yrel::platform::SetUiScript({answer});
  EXPECT_TRUE(waitsForTheLock([&] { Command(kCmdHistSaveTable); })) << "the save";
  std::ifstream in(path, std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), text + std::string(1, '\0'));
  // Closed first, because Windows does not delete a file that is still open.
  in.close();
  std::filesystem::remove_all(folder);
  // UpdateWindow paints before it returns, so the waiting for the lock falls inside the action.
  EXPECT_TRUE(waitsForTheLock([&] {
    ::InvalidateRect(table->m_hWnd, nullptr, FALSE);
    ::UpdateWindow(table->m_hWnd);
  })) << "the painting";
}

// Without the histogram bar the table cannot be built: the build records the
// unexpected failure for its caller, and the first update shows it.
TEST_F(HistogramScatterTest, AColocalisationTableWithoutItsBarRecordsAndShowsTheUnexpectedFailure) {
  ASSERT_NO_FATAL_FAILURE(OpenScatter(kImageType8Bit));
  CHistogramScatterTableView* table = view_->GetScatterTablePane();
  // Takes the table's way to the histogram bar, which its columns are built from.
  table->SetOwner(nullptr);
  ClearRecordedError();
  yrel::platform::TakeUiCalls();
  // Built directly, the failure is only recorded; showing it is left to the caller.
  EXPECT_FALSE(table->BuildTable(ColocalisationResult{}));
  EXPECT_EQ(GetRecordedError(), E_UNEXPECTED);
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty()) << "the build itself shows nothing";
  HRESULT code = S_OK;
  CSafeString expected;
  // The text is fetched while the error is still recorded; the record is cleared afterwards, so
  // that the update has to produce the failure itself.
  ASSERT_TRUE(GetRecordedErrorAndText(&code, &expected));
  ClearRecordedError();
  // The update builds the table again, fails in the same way and this time shows one box.
  table->OnInitialUpdate();
  const auto calls = yrel::platform::TakeUiCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].kind, yrel::platform::UiKind::Box);
  EXPECT_EQ(calls[0].text, static_cast<const char*>(expected));
  EXPECT_NE(calls[0].text.find("Catastrophic failure"), std::string::npos) << calls[0].text;
  // The owner is put back, so that the view is whole again when the fixture closes it.
  table->SetOwner(view_);
}
