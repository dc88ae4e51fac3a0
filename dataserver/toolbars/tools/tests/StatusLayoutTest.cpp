/*
 * Tests the status window from its figures to its pixels. Figures are filled by hand or gathered
 * from a recording, LayoutStatusCells turns them and the options into a list of cells with text
 * and rectangle, and CStatusCells keeps that list, finds what changed and paints it. Layout tests
 * compare texts and coordinates without a window, and painting tests draw on a bitmap and look at
 * single pixels. The expected texts are exact, down to padding and trailing blanks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dataserver/drawing/testing/DibCanvas.h"
#include "dataserver/parameters/OleIlluminationChannel.h"
#include "dataserver/parameters/OleIlluminationChannels.h"
#include "dataserver/parameters/OleLaser.h"
#include "dataserver/parameters/OleLasers.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/parameters/OleTrack.h"
#include "dataserver/parameters/OleTracks.h"
#include "dataserver/toolbars/tools/StatusCells.h"
#include "dataserver/toolbars/tools/StatusFiguresOfRecording.h"
#include "dataserver/toolbars/tools/StatusLayout.h"

namespace {

// Starting point with the rows switched off, so that a test can turn on just the options it looks
// at.
StatusOptions NoRows() {
  StatusOptions o;
  o.objective = o.pixelDepth = o.stackSize = o.scaling = o.scanTime = o.laser = o.wavelength = o.position =
      o.average = o.memoryNextScan = o.freeRam = o.freePageFile = o.freeHarddisk = o.memoryType = false;
  return o;
}

// label -> value of each row, in order.
std::vector<std::pair<std::string, std::string>> Rows(const std::vector<StatusCellSpec>& cells) {
  std::vector<std::pair<std::string, std::string>> rows;
  // A row is a label cell followed directly by its value, so the value is taken from the next
  // index. Writing i + 1 < size instead of i < size - 1 keeps an empty list from wrapping round.
  for (size_t i = 0; i + 1 < cells.size(); ++i)
    if (cells[i].kind == StatusCellKind::kLabel) rows.emplace_back(cells[i].text, cells[i + 1].text);
  return rows;
}

// Turns on one option at a time over the same full set of figures, so a row that leaks in from
// another option shows up as a difference.
TEST(StatusLayout, EachOptionShowsItsRows) {
  StatusFigures f;
  f.objective = "Plan-Neofluar 40x";
  f.pixelDepth = 12;
  f.samplesPerLine = 512, f.linesPerPlane = 256, f.planes = 20;
  // Width and height count samples, 512 x 0.1 = 51.20 and 256 x 0.2 = 51.20, but the depth counts
  // the steps between planes: 19 x 0.5 = 9.50.
  f.sampleSpacing = 0.1, f.lineSpacing = 0.2, f.planeSpacing = 0.5;
  f.scanTimeKnown = true, f.scanTime = 1.5;
  f.lasers = {{"Argon", 25, true}, {"HeNe1", 1, false}, {"Diode", 5.5, true}};
  // Wavelengths are in metres, so 4.88e-7 reads as 488 nm. The second line has a wavelength of 0
  // and is shown by its name, without a unit.
  f.illumination = {{"488", 4.88e-7, 10, true}, {"Line 2", 0, 2.5, false}};
  f.stageX = 1, f.stageY = -2.5, f.focusZ = 3.25;
  f.sampling = {{2, 2, 4}};
  // One frame takes 1024 x 1024 x 2 bytes = 2.0 MByte, and 3 stacks of it make the 6.0 MByte of
  // the time series.
  f.scanMode = "Plane", f.imageBytesPerPixel = 2, f.frameWidth = 1024, f.frameHeight = 1024, f.stacks = 3;
  f.ram = {"", 512, 0.75};
  f.pageFile = {"", 2048, 0.1};
  f.drives = {{"C:\\", 10000, 0.5}};
  struct Case {
    // A pointer to member lets the table name the option that the loop switches on.
    bool StatusOptions::*option;
    std::vector<std::pair<std::string, std::string>> rows;
  } cases[] = {
      {&StatusOptions::objective, {{"Objective", "Plan-Neofluar 40x"}}},
      {&StatusOptions::pixelDepth, {{"Pixel Depth", "12 bit"}}},
      {&StatusOptions::stackSize,
       {{"Stack Size [\xC2\xB5m]", "51.20 \xC2\xB5m  x  51.20 \xC2\xB5m  x  9.50 \xC2\xB5m"},
        {"              [Pixel]", "512  x  256  x  20"}}},
      {&StatusOptions::scaling, {{"Scaling", "0.10 \xC2\xB5m  x  0.20 \xC2\xB5m  x  0.50 \xC2\xB5m"}}},
      {&StatusOptions::scanTime, {{"Scan Time", "1.500000 s"}}},
      {&StatusOptions::laser,
       {{"Laser Units", "Argon - 25.00 mW  On"}, {" ", "HeNe1 - 1.00 mW  Off"}, {" ", "Diode - 5.50 mW  On"}}},
      {&StatusOptions::wavelength,
       {{"Wavelength", "488 nm ( 10.0 % Power )   On"}, {" ", "Line 2 (  2.5 % Power )   Off"}}},
      {&StatusOptions::position, {{"Stage Position", "X: 1.00 \xC2\xB5m,  Y: -2.50 \xC2\xB5m,  Z: 3.250 \xC2\xB5m  "}}},
      {&StatusOptions::average, {{"Average", "Frame sum 4"}}},
      {&StatusOptions::memoryNextScan, {{"Next Scan", "Plane 2.0 MByte     Time 6.0 MByte     "}}},
      {&StatusOptions::freeRam, {{"RAM", "512 MB free"}}},
      {&StatusOptions::freePageFile, {{"Pagefile", "2048 MB free"}}},
      {&StatusOptions::freeHarddisk, {{"C:\\", "10000 MB free"}}},
      {&StatusOptions::memoryType, {{"Image Memory", ""}}},
  };
  for (const Case& c : cases) {
    StatusOptions o = NoRows();
    o.*c.option = true;
    RECT client{};
    const auto cells = LayoutStatusCells(o, f, SIZE{120, 24}, &client);
    EXPECT_EQ(Rows(cells), c.rows) << c.rows[0].first;
    // Margin 9, label 105, gap 1, value 230 and margin 9 give a width of 354, whichever option is
    // on.
    EXPECT_EQ(client.right, 9 + 105 + 1 + 230 + 9);
  }
  StatusOptions lasers = NoRows();
  lasers.laser = true;
  // Empty lists are treated differently: without lasers the row disappears, without illumination
  // lines the row stays and says so. These calls also pass no client rectangle, which is optional.
  f.lasers.clear();
  EXPECT_TRUE(Rows(LayoutStatusCells(lasers, f, SIZE{0, 0}, nullptr)).empty()) << "no lasers, no row";
  StatusOptions wavelength = NoRows();
  wavelength.wavelength = true;
  f.illumination.clear();
  EXPECT_EQ(Rows(LayoutStatusCells(wavelength, f, SIZE{0, 0}, nullptr)),
            (std::vector<std::pair<std::string, std::string>>{{"Wavelength", "No active wavelength"}}));
}

// Checks the coordinates, first with the bottom line alone and then with one row in the first
// group and two in the second.
TEST(StatusLayout, RowsStackInTwoGroupsAboveTheBottomLine) {
  StatusFigures f;
  RECT client{};
  auto cells = LayoutStatusCells(NoRows(), f, SIZE{0, 0}, &client);
  ASSERT_EQ(cells.size(), 3u) << "every option off: the bottom line alone";
  EXPECT_EQ(cells[0].rect.top, 9);
  // The bottom line starts below a margin of 9, is 17 high and leaves 2 below it, so the client
  // area is 28 high.
  EXPECT_EQ(client.bottom, 9 + 17 + 2);
  EXPECT_EQ(cells[2].rect.right, client.right - 2) << "the clock";
  EXPECT_EQ(cells[1].rect.right, cells[2].rect.left - 1) << "the date";
  EXPECT_EQ(cells[0].rect.left, 2);
  EXPECT_EQ(cells[0].rect.right, cells[1].rect.left - 1) << "the mode";

  StatusOptions two = NoRows();
  two.objective = true;
  two.freeRam = true;
  two.memoryType = true;
  cells = LayoutStatusCells(two, f, SIZE{100, 30}, &client);
  // Three rows of label and value make six cells, and the bottom line adds three more behind them.
  ASSERT_EQ(cells.size(), 9u);
  EXPECT_EQ(cells[0].rect.top, 9) << "first group below a margin";
  EXPECT_EQ(cells[0].rect.left, 9);
  EXPECT_EQ(cells[0].rect.right, 114);
  EXPECT_EQ(cells[1].rect.left, 115);
  // A row advances by 18, its gap of 1 included. That gap is already part of the distance to the
  // next group, so 8 rather than 9 is added and the second group starts at 35.
  EXPECT_EQ(cells[2].rect.top, 9 + 18 + 8) << "second group below margin - gap";
  EXPECT_EQ(cells[5].rect.bottom - cells[5].rect.top, 30) << "the selector row is as tall as the selector";
  // Below the last row come its gap of 1 and a full margin of 9 before the bottom line.
  EXPECT_EQ(cells[6].rect.top, cells[5].rect.bottom + 1 + 9);
}

// A group whose options are on but that shows no row (no lasers, no fixed
// drive) adds no margin: the window keeps the bottom line alone.
TEST(StatusLayout, AGroupWithoutRowsAddsNoMargin) {
  StatusFigures f;
  StatusOptions lasers = NoRows(), drives = NoRows();
  lasers.laser = true;
  drives.freeHarddisk = true;
  const struct {
    const char* name;
    StatusOptions options;
    bool withItem;
    // The sums run from top to bottom: margin, row of 18, margin of 9, bottom line of 17 and 2
    // below. A drive belongs to the second group, whose margin is 8 even with the first group
    // empty, so its window is 54 high against 55 with a laser.
    LONG bottom;
  } cases[] = {{"no lasers", lasers, false, 9 + 17 + 2},
               {"one laser", lasers, true, 9 + 18 + 9 + 17 + 2},
               {"no fixed drive", drives, false, 9 + 17 + 2},
               {"one fixed drive", drives, true, 8 + 18 + 9 + 17 + 2}};
  for (const auto& c : cases) {
    f.lasers.clear();
    f.drives.clear();
    // Both lists get an entry, though just the one whose option is on makes a row.
    if (c.withItem) {
      f.lasers.push_back({"HeNe 543", 1.0, true});
      f.drives.push_back({"/", 100, 0.5});
    }
    RECT client{};
    LayoutStatusCells(c.options, f, SIZE{0, 0}, &client);
    EXPECT_EQ(client.bottom, c.bottom) << c.name;
  }
}

// Checks the text functions directly, without a layout.
TEST(StatusLayout, AveragingAndMemoryFollowTheTracksAndTheMode) {
  struct Case {
    // In each track the first number tells frame (2) from line (1), the second sum (2) from plain
    // averaging (1), and the third is the count. A count of 0 reads as continuous, and a count of
    // 1 means no averaging and shows as a bare 1.
    std::vector<StatusTrackSampling> tracks;
    const char* text;
  } cases[] = {
      {{}, "1"},
      {{{2, 2, 0}}, "Frame sum continuous"},
      {{{2, 2, 5}}, "Frame sum 5"},
      {{{2, 1, 3}}, "Frame 3"},
      {{{2, 1, 0}}, "Frame continuous"},
      {{{1, 2, 4}}, "Line sum 4"},
      {{{1, 1, 2}}, "Line 2"},
      {{{1, 1, 1}, {2, 1, 1}}, "1"},
      {{{2, 2, 6}, {2, 2, 1}}, "1"},  // the last matching track counts
  };
  for (const auto& c : cases) EXPECT_EQ(StatusAverageText(c.tracks), c.text) << c.text;
  // A line scan does not count the 512 lines: a whole frame of 1024 x 512 x 2 bytes would already
  // show as 1.0 MByte. The mode is given in lower case and shown with a capital.
  EXPECT_EQ(StatusNextScanText("line", 2, 1024, 512, 10, 4), "Line 0.0 MByte     Time 0.0 MByte     ");
  EXPECT_EQ(StatusNextScanText("Stack", 1, 1024, 1024, 10, 2), "Stack 10.0 MByte     Time 20.0 MByte ");
  // Here each plane is a single line, so 1024 samples x 1024 planes x 1 byte make 1.0 MByte.
  EXPECT_EQ(StatusNextScanText("ZScan", 1, 1024, 1, 1024, 1), "Z-Scan 1.0 MByte     Time 1.0 MByte     ");
  // 4096 x 4096 x 200 planes x 4 bytes x 100 stacks: beyond 32 bits.
  EXPECT_EQ(StatusNextScanText("Stack", 4, 4096, 4096, 200, 100),
            "Stack 12800.0 MByte     Time 1280000.0 MByte ");
  // The mode numbers do not follow the order of the system states. An unknown state, such as 9,
  // and a query without an answer both end in mode 4 with a blank text. The last case repeats
  // state 1 to show that the state is ignored when nothing was answered.
  struct State {
    BOOL answered;
    LONG state;
    int mode;
    const char* text;
  } states[] = {{TRUE, 1, 2, "KQV"}, {TRUE, 2, 3, "FCM"}, {TRUE, 3, 0, "VIS"}, {TRUE, 4, 1, "TV"},
                {TRUE, 9, 4, " "},   {FALSE, 1, 4, " "}};
  for (const State& s : states) {
    EXPECT_EQ(StatusModeOfSystemState(s.answered, s.state), s.mode) << s.state;
    EXPECT_STREQ(StatusModeText(s.mode), s.text);
  }
}

// Take compares the new cells with those it holds and returns how many differ, and Paint draws
// those and returns how many it drew. The test alternates the two, as a timer tick would.
TEST(StatusCells, OnlyChangedCellsArePainted) {
  StatusFigures f;
  f.ram = {"", 100, 0.5};
  StatusOptions o = NoRows();
  o.position = o.freeRam = true;
  const auto first = LayoutStatusCells(o, f, SIZE{0, 0}, nullptr);
  CStatusCells cells;
  EXPECT_EQ(cells.Take(first), static_cast<int>(first.size()));
  DibCanvas canvas(400, 200);
  EXPECT_EQ(cells.Paint(canvas.Dc()), static_cast<int>(first.size()));
  EXPECT_EQ(cells.Take(first), 0) << "an unchanged tick";
  EXPECT_EQ(cells.Paint(canvas.Dc()), 0);
  f.stageX = 12.5;
  EXPECT_EQ(cells.Take(LayoutStatusCells(o, f, SIZE{0, 0}, nullptr)), 1) << "the position value only";
  EXPECT_EQ(cells.Paint(canvas.Dc()), 1);
  f.ram.usedFraction = 0.5001;  // the same bar length
  EXPECT_EQ(cells.Take(LayoutStatusCells(o, f, SIZE{0, 0}, nullptr)), 0);
  // Over the 152 pixels of the bar, 0.5 and 0.5001 both end at pixel 76, while 0.9 ends at about
  // 136 and so counts as a change.
  f.ram.usedFraction = 0.9;
  EXPECT_EQ(cells.Take(LayoutStatusCells(o, f, SIZE{0, 0}, nullptr)), 1);
  cells.Paint(canvas.Dc());
  // The RAM bar: red up to 90 % of its length.
  const StatusCellSpec& bar = cells.GetAt(3);
  ASSERT_EQ(bar.kind, StatusCellKind::kBar);
  // The bar starts behind a frame of 2, a gap of 1, 70 pixels for the text and another gap of 1.
  // On the right it stops 4 pixels short of the cell.
  const int left = bar.rect.left + 2 + 1 + 70 + 1, right = bar.rect.right - 2 - 1 - 1;
  const int y = (bar.rect.top + bar.rect.bottom) / 2;
  EXPECT_EQ(canvas.At(left + 1, y), RGB(255, 0, 0));
  // 85 % lies inside a bar filled to 90 %, and the pixel 2 before the right end lies outside it.
  EXPECT_EQ(canvas.At(left + (right - left) * 85 / 100, y), RGB(255, 0, 0));
  EXPECT_NE(canvas.At(right - 2, y), RGB(255, 0, 0));
  // Clear forgets the cells held, so the next Take reports all of them although no figure changed.
  cells.Clear();
  EXPECT_EQ(cells.Take(LayoutStatusCells(o, f, SIZE{0, 0}, nullptr)), static_cast<int>(first.size()))
      << "after a paint of the window everything is drawn again";
}

// The ink of one cell drawn alone at its place, as rows of 0 (background) and 1.
std::vector<std::string> Ink(const StatusCellSpec& cell, int width, int height) {
  // A new CStatusCells holds nothing yet, so the single cell counts as changed and is painted.
  CStatusCells cells;
  cells.Take({cell});
  DibCanvas canvas(width, height);
  cells.Paint(canvas.Dc());
  std::vector<std::string> rows;
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  // Leaves out 2 pixels on each side so that the cell's frame is not taken for ink. Any other
  // pixel that differs from the button face colour counts as text.
  for (int y = cell.rect.top + 2; y < cell.rect.bottom - 2; ++y) {
    std::string row;
    for (int x = cell.rect.left + 2; x < cell.rect.right - 2; ++x) row += canvas.At(x, y) == face ? '0' : '1';
    rows.push_back(row);
  }
  return rows;
}

// Draws each text twice, in its own cell and in a cell 200 pixels wider. If the text fits, both
// drawings agree over the width of the cell and the wider one has no ink beyond it.
TEST(StatusCells, EveryLabelValueClockAndDateShowsWhole) {
  StatusFigures f;
  f.time = "12:58 PM", f.date = "12/28/27";
  f.illumination = {{"488", 4.88e-7, 10, true}};
  f.lasers = {{"Argon/2", 30, true}};
  f.drives = {{"/", 100, 0.5}};
  StatusOptions all;
  all.scaling = all.scanTime = all.laser = all.wavelength = all.freeHarddisk = true;
  RECT client{};
  const auto cells = LayoutStatusCells(all, f, SIZE{0, 0}, &client);
  int checked = 0;
  for (const StatusCellSpec& cell : cells) {
    // Other kinds, such as the bars, are skipped, because a bar's drawing depends on the width of
    // its cell and would differ when widened.
    if (cell.kind != StatusCellKind::kLabel && cell.kind != StatusCellKind::kValue &&
        cell.kind != StatusCellKind::kClock)
      continue;
    SCOPED_TRACE(cell.text);
    // The same text with room to spare: whatever it draws beyond the cell was cut.
    StatusCellSpec wide = cell;
    // Moves the right edge alone, so text drawn from the left edge stays where it was. The canvas
    // is 200 pixels wider than the window to hold the extra room.
    wide.rect.right += 200;
    const auto inCell = Ink(cell, client.right + 200, client.bottom);
    const auto withRoom = Ink(wide, client.right + 200, client.bottom);
    ASSERT_EQ(inCell.size(), withRoom.size());
    for (size_t y = 0; y < inCell.size(); ++y) {
      EXPECT_EQ(inCell[y], withRoom[y].substr(0, inCell[y].size()));
      EXPECT_EQ(withRoom[y].find('1', inCell[y].size()), std::string::npos) << "cut at row " << y;
    }
    ++checked;
  }
  // Guards against a loop that passes because it compared next to nothing.
  EXPECT_GE(checked, 28);
}

// Fills a recording through its own setters and checks that GatherStatusFigures finds the values
// again. The items made by AddNewItem stay with their lists, so the test releases just the
// recording.
TEST(StatusFigures, TheRecordingGivesLasersIlluminationAndSizes) {
  auto* recording = new COleRecording;
  recording->SetSamplesPerLine(512);
  recording->SetLinesPerPlane(512);
  auto* laser = static_cast<COleLaser*>(recording->GetLaserList()->AddNewItem());
  laser->SetIdAvailableLaser("Argon");
  laser->SetPower(30);
  // Any on flag here is -1, the automation form of true, and must arrive as on.
  laser->SetAcquire(-1);
  auto* track = static_cast<COleTrack*>(recording->GetTrackList()->AddNewItem());
  track->SetMultiplexOrder(1);
  track->SetSamplingMode(2);
  track->SetSamplingMethod(2);
  track->SetSamplingNumber(8);
  auto* line = static_cast<COleIlluminationChannel*>(track->IlluminationChannels()->AddNewItem());
  line->SetName("514");
  line->SetWavelength(5.14e-7);
  line->SetPower(12.5);
  line->SetAcquire(-1);
  StatusFigures f;
  GatherStatusFigures(*recording, f);
  EXPECT_EQ(f.samplesPerLine, 512);
  ASSERT_EQ(f.lasers.size(), 1u);
  EXPECT_EQ(f.lasers[0].name, "Argon");
  EXPECT_TRUE(f.lasers[0].on);
  ASSERT_EQ(f.illumination.size(), 1u);
  EXPECT_DOUBLE_EQ(f.illumination[0].wavelength, 5.14e-7);
  // Passing the gathered sampling through StatusAverageText checks mode, method and count
  // together: 2, 2 and 8 read as Frame sum 8.
  EXPECT_EQ(StatusAverageText(f.sampling), "Frame sum 8");
  EXPECT_FALSE(f.scanTimeKnown) << "no scan controller";
  recording->Release();
}

TEST(StatusFigures, TheRecordingsSpacingsGiveTheSizesInMicrometres) {
  // The recording keeps its spacings in micrometres: a frame of 512 samples
  // 1.9483 um apart is 997.53 um wide, a stack of 10 planes 2 um apart 18 um deep.
  struct Case {
    // With one plane the texts leave out the third dimension altogether, and with ten planes it
    // shows 9 steps x 2 um = 18.00.
    long planes;
    const char* size;
    const char* pixels;
    const char* scaling;
  } cases[] = {
      {1, "997.53 \xC2\xB5m  x  498.76 \xC2\xB5m", "512  x  256", "1.95 \xC2\xB5m  x  1.95 \xC2\xB5m"},
      {10, "997.53 \xC2\xB5m  x  498.76 \xC2\xB5m  x  18.00 \xC2\xB5m", "512  x  256  x  10",
       "1.95 \xC2\xB5m  x  1.95 \xC2\xB5m  x  2.00 \xC2\xB5m"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.planes);
    auto* recording = new COleRecording;
    recording->SetSamplesPerLine(512);
    recording->SetLinesPerPlane(256);
    recording->SetPlanesPerVolume(c.planes);
    recording->SetStoredSampleSpacing(1.9483);
    recording->SetStoredLineSpacing(1.9483);
    recording->SetPlaneSpacing(2.0);
    StatusFigures f;
    GatherStatusFigures(*recording, f);
    StatusOptions o = NoRows();
    o.stackSize = o.scaling = true;
    const auto rows = Rows(LayoutStatusCells(o, f, SIZE{0, 0}, nullptr));
    // Stack size gives two rows, micrometres and pixels, and scaling gives the third.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].second, c.size);
    EXPECT_EQ(rows[1].second, c.pixels);
    EXPECT_EQ(rows[2].second, c.scaling);
    recording->Release();
  }
}

}  // namespace

// The page file's figures are differences: total commit less total RAM, and free commit less free
// RAM. In the second case that is 10 - 8 = 2 GB in all and 3.5 - 2 = 1.5 GB free, so 1536 MB and a
// used share of 0.25. In the first case the total is 0, and the used share must come out as 0
// instead of a division by zero.
TEST(StatusMemoryFigures, ThePageFileIsTheCommitLimitBeyondTheRam) {
  constexpr unsigned long long kGb = 1024ull * 1024 * 1024;
  const struct {
    unsigned long long totalRam, freeRam, totalCommit, freeCommit;
    double ramFree, ramUsed, pageFree, pageUsed;
  } cases[] = {
      // No swap: the commit figures are the RAM's, the page file has nothing.
      {16 * kGb, 4 * kGb, 16 * kGb, 4 * kGb, 4096, 0.75, 0, 0},
      // 2 GB of swap, 1.5 GB of it free.
      {8 * kGb, 2 * kGb, 10 * kGb, 7 * kGb / 2, 2048, 0.75, 1536, 0.25},
  };
  for (const auto& c : cases) {
    StatusFigures f;
    SetMemoryFigures(f, c.totalRam, c.freeRam, c.totalCommit, c.freeCommit);
    EXPECT_DOUBLE_EQ(f.ram.freeMb, c.ramFree);
    EXPECT_DOUBLE_EQ(f.ram.usedFraction, c.ramUsed);
    EXPECT_DOUBLE_EQ(f.pageFile.freeMb, c.pageFree) << "of " << c.totalCommit;
    EXPECT_DOUBLE_EQ(f.pageFile.usedFraction, c.pageUsed);
  }
}
