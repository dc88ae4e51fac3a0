/*
 * Checks the bar that lists regions in a five-row table and offers diagram type, scaling and table
 * choices for their mean values. The fixture holds user options behind a session link of the host
 * frame: a bar reads them when it opens and writes the user's choices back. Regions come from an
 * overlay that a test fills and passes to SetRois, which must be called again after the overlay
 * changes. Clicks, scroll messages and typed text go to the real controls, and the commands that
 * result are read from the frame.
 */
#include "dataserver/toolbars/measure/ScanMeanOfRoiDialogBar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dataserver/drawing/testing/DibCanvas.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/session/SessionOptionsPart.h"
#include "dataserver/session/UserOptions.h"
#include "dataserver/toolbars/measure/RoiTypeImage.h"
#include "dataserver/toolbars/testing/BarHostFrame.h"
#include "dataserver/toolbars/testing/BarPictureChecks.h"
#include "dataserver/toolbars/testing/ButtonPictureResources.h"
#include "platform/win/VirtualKeys.h"

namespace {

// The scan mean-of-regions view stand-in: at every command it handles it
// asks the bar which regions are shown.
struct ScanMeanOfRoiTestView {
  struct Seen {
    int id;
    std::vector<int> shown;  // element indices the diagram includes
  };
  // Goes through the recorded commands in order, skipping notifications. The bar is asked at the
  // time of this call, not when the command was sent, so the entries of one call all see the same
  // set of shown regions.
  std::vector<Seen> Handle(BarHostFrame& host, const CScanMeanOfRoiDialogBar& bar, int elements) {
    std::vector<Seen> seen;
    for (const auto& c : host.TakeCommands()) {
      if (c.code != 0) continue;
      Seen s{c.id, {}};
      for (int i = 0; i < elements; ++i)
        if (bar.IsRoiShown(i)) s.shown.push_back(i);
      seen.push_back(s);
    }
    return seen;
  }
};

class ScanMeanOfRoiBarTest : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    app->SetRegistryKey("Yrel");
    app->m_pszProfileName = "ScanMeanOfRoiBarTest";
    WriteProfileStringValue("ScanMeanOfROIs", "ShowImage", nullptr);
    // The options must be set and reachable through the frame's session link before the bar opens,
    // because it takes its starting state from them. The values here are what the first test
    // expects to find.
    options = std::make_unique<CUserOptions>();
    options->SetMeanOfRoiScalingType(0);
    options->SetMeanOfRoiDiagramType(2);
    options->SetMeanOfRoiMonoDiagram(0);
    options->SetMeanOfRoiCycleRange(1000);
    options->SetMeanOfRoiSecondsRange(90.0);
    options->SetMeanOfRoisUnit(0);
    session = std::make_unique<CSessionOptionsPart>(*options);
    host = BarHostFrame::Open(RECT{10, 10, 610, 760});
    ASSERT_NE(host, nullptr);
    host->m_session.m_linkA = session.get();
    // Not given to the bar yet; a test fills it and then calls SetRois.
    overlay = new CVectorOverlay;
    bar = Open();
    ASSERT_NE(bar, nullptr);
  }
  void TearDown() override {
    bars.clear();
    overlay->DropUse();
    if (::IsWindow(host->m_hWnd)) host->DestroyWindow();
    Pump();
    // The session part was built on the options, so it goes before them, and both outlive the bars
    // and the frame that reach them.
    session.reset();
    options.reset();
    ReportingTest::TearDown();
  }
  CScanMeanOfRoiDialogBar* Open() {
    bars.push_back(std::make_unique<CScanMeanOfRoiDialogBar>());
    CScanMeanOfRoiDialogBar* made = bars.back().get();
    if (!host->AddBar(made, false, false) || !host->ShowBar(made, TRUE)) return nullptr;
    host->TakeCommands();
    return made;
  }
  // Element i: a rectangle of 10 + i by 20 at (10 i, 5), sections i to i + 2.
  void AddRectangles(int count) {
    for (int i = 0; i < count; ++i) {
      const OverlayPoint k[] = {{10.0 * i, 5}, {10.0 * i + 10 + i, 25}};
      const int index = overlay->AddElement(kOverlayRectangle, k, 2);
      overlay->SetElementRange(index, i, i + 2);
    }
  }
  static void Click(CKqvToolbarControl& toolbar, int id) {
    RECT r{};
    ASSERT_TRUE(toolbar.GetButtonRectById(id, &r));
    const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    toolbar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    toolbar.SendMessage(WM_LBUTTONUP, 0, at);
    Pump();
  }
  static std::string Text(CWnd& w) {
    char buffer[64] = {};
    ::GetWindowTextA(w.m_hWnd, buffer, sizeof buffer);
    return buffer;
  }
  static bool Shown(CWnd& w) { return ::IsWindowVisible(w.m_hWnd) && ::IsWindowEnabled(w.m_hWnd); }
  // Sends what the scroll bar would send to its parent. The position matters for the thumb codes;
  // the line and page steps leave it at 0.
  void Scroll(int code, int position = 0) {
    bar->SendMessage(WM_VSCROLL, MAKEWPARAM(code, position), reinterpret_cast<LPARAM>(bar->m_scroll.m_hWnd));
  }
  // Reads the numbers beside the rows in use. Rows without a region have their check box hidden or
  // disabled and are left out.
  std::vector<std::string> RowNumbers() {
    std::vector<std::string> numbers;
    for (int row = 0; row < CScanMeanOfRoiDialogBar::kRows; ++row)
      if (Shown(bar->m_rowChecks[row])) numbers.push_back(Text(bar->m_rowChecks[row]));
    return numbers;
  }

  std::unique_ptr<CUserOptions> options;
  std::unique_ptr<CSessionOptionsPart> session;
  BarHostFrame* host = nullptr;
  CVectorOverlay* overlay = nullptr;
  std::vector<std::unique_ptr<CScanMeanOfRoiDialogBar>> bars;
  CScanMeanOfRoiDialogBar* bar = nullptr;
  ScanMeanOfRoiTestView view;
};

// The diagram, image and table buttons show their pictures ("Chan" and
// "ROI" share one; the scaling buttons have none), raised, sunken and
// disabled as the toolbar control composes them.
TEST_F(ScanMeanOfRoiBarTest, TheDiagramImageAndTableButtonsShowTheirPicturesInEachLook) {
  const ScopedButtonPictures pictures;
  ASSERT_TRUE(pictures.Added());
  // The bar from SetUp was opened before the pictures were added, so a new one is opened to be
  // examined.
  CScanMeanOfRoiDialogBar* shown = Open();
  ASSERT_NE(shown, nullptr);
  const std::vector<CKqvToolbarControl*> toolbars = {&shown->m_diagram, &shown->m_imageTable};
  ExpectPicturesOnEveryButton("Scan mean of regions", toolbars, false);
  ExpectFacesComposeThePictures("Scan mean of regions", toolbars);
  for (int i = 0; i < shown->m_scaling.GetButtonCount(); ++i)
    EXPECT_EQ(shown->m_scaling.GetButton(i)->GetImage(), nullptr) << "scaling button " << i;
}

}  // namespace

// Diagram type 2 means one diagram per region and 1 one per channel; scaling 0 is automatic and 2
// goes by cycles. The changed options are checked on a second bar because they are read at
// opening.
TEST_F(ScanMeanOfRoiBarTest, StartsWithTheStoredChoices) {
  EXPECT_TRUE(bar->IsDiagramPerRoi());
  EXPECT_TRUE(bar->IsScalingAutomatic());
  EXPECT_FALSE(bar->UsesSymbols());
  EXPECT_FALSE(bar->IsShowImage());
  EXPECT_EQ(bar->m_cycles, 1000);
  EXPECT_DOUBLE_EQ(bar->m_timeRange, 90.0);
  options->SetMeanOfRoiDiagramType(1);
  options->SetMeanOfRoiScalingType(2);
  options->SetMeanOfRoiMonoDiagram(1);
  WriteProfileLong("ScanMeanOfROIs", "ShowImage", 1);
  CScanMeanOfRoiDialogBar* next = Open();
  ASSERT_NE(next, nullptr);
  EXPECT_TRUE(next->IsDiagramPerChannel());
  EXPECT_TRUE(next->IsScalingCycles());
  EXPECT_TRUE(next->UsesSymbols());
  EXPECT_TRUE(next->IsShowImage());
  // The button is down from the stored 1, so the click releases it and the setting must be 0
  // straight away.
  Click(next->m_imageTable, kCmdScanRoiShowImage);
  EXPECT_EQ(GetProfileLong("ScanMeanOfROIs", "ShowImage", -1, -1, 1), 0);
}

// Element 1 is disabled and gets no row, so the rows hold elements 0, 2 and 3 but keep their own
// numbers 1, 3 and 4. Row and element index differ from there on.
TEST_F(ScanMeanOfRoiBarTest, TheTableListsEnabledRegionsWithTheirCentreSizeAndSections) {
  AddRectangles(4);
  overlay->SetElementEnabled(1, FALSE);
  bar->SetShowZ(TRUE);
  // Switching the section columns on needs a new layout before the table is filled and read.
  bar->RepeatLayout();
  bar->SetRois(overlay);
  ASSERT_EQ(bar->GetRoiCount(), 3);
  EXPECT_EQ(RowNumbers(), (std::vector<std::string>{"1", "3", "4"})) << "one-based element numbers";
  EXPECT_FALSE(Shown(bar->m_scroll)) << "five rows hold them";
  // Each row against the element's own box.
  const int elements[] = {0, 2, 3};
  for (int row = 0; row < 3; ++row) {
    const int i = elements[row];
    const double width = 10 + i;
    // Centre x, centre y, width, height, first and last section (one-based),
    // each shown as "%.0f" shows it.
    const double values[] = {10.0 * i + width / 2, 15, width, 20, i + 1.0, i + 3.0};
    for (int column = 0; column < 6; ++column) {
      char expected[32];
      // Element 3 has its centre at 36.5, a tie. Formatting the expected value with the same
      // pattern leaves the rounding of ties to the library instead of fixing it in the test.
      std::snprintf(expected, sizeof expected, "%.0f", values[column]);
      EXPECT_EQ(bar->CellText(row, column), expected) << "row " << row << " column " << column;
    }
    EXPECT_EQ(bar->RowTypeImage(row), kRoiImageRectangle);
  }
  EXPECT_EQ(bar->CellText(3, 0), " ") << "a row without a region";
  EXPECT_EQ(bar->RowTypeImage(3), 0);
}

// Upper and lower case do not matter. A name without a picture, an empty name and a null name give
// 0, which stands for no image.
TEST_F(ScanMeanOfRoiBarTest, TypeImagesFollowTheShapeNameWhateverItsCase) {
  struct Case {
    const char* name;
    int image;
  } cases[] = {{"Rectangle", kRoiImageRectangle}, {"ellipse", kRoiImageEllipse}, {"CIRCLE", kRoiImageCircle},
               {"Polyline", kRoiImagePolyline},   {"bezier", kRoiImageBezier},   {"Line", 0},
               {"", 0}};
  for (const Case& c : cases) EXPECT_EQ(RoiTypeImageOf(c.name), c.image) << c.name;
  EXPECT_EQ(RoiTypeImageOf(nullptr), 0);
  // The image is an outline on the button face in the type cell.
  const OverlayPoint e[] = {{0, 0}, {30, 20}};
  overlay->AddElement(kOverlayEllipse, e, 2);
  bar->SetRois(overlay);
  EXPECT_EQ(bar->RowTypeImage(0), kRoiImageEllipse);
  RECT client{};
  bar->GetClientRect(&client);
  // The cell rectangles are in the bar's client coordinates, so the canvas is as large as the
  // client area and needs no offset.
  DibCanvas canvas(client.right, client.bottom);
  bar->PaintTable(canvas.Dc());
  const RECT cell = bar->m_typeRects[0];
  int black = 0;
  for (int y = cell.top; y < cell.bottom; ++y)
    for (int x = cell.left; x < cell.right; ++x) black += canvas.At(x, y) == RGB(0, 0, 0);
  // Enough black pixels show that an outline is there, while the corner still in the face colour
  // shows that the picture has no background of its own.
  EXPECT_GT(black, 10);
  EXPECT_EQ(canvas.At(cell.left, cell.top), ::GetSysColor(COLOR_BTNFACE));
  const RECT empty = bar->m_typeRects[1];
  // The assertion stops at the first wrong pixel; an expectation would report each one in the
  // cell.
  for (int y = empty.top; y < empty.bottom; ++y)
    for (int x = empty.left; x < empty.right; ++x) ASSERT_EQ(canvas.At(x, y), ::GetSysColor(COLOR_BTNFACE));
}

// Seven regions over five rows leave 0 to 2 as possible first rows. The test covers the empty
// list, scrolling up to both limits, and a list that becomes short enough to need no scrolling.
TEST_F(ScanMeanOfRoiBarTest, SevenRegionsScrollAndARemovalPullsTheTableBack) {
  // A null overlay is accepted and counts as an empty list.
  bar->SetRois(nullptr);
  EXPECT_TRUE(RowNumbers().empty()) << "no region: no check box";
  EXPECT_FALSE(Shown(bar->m_scroll));
  EXPECT_TRUE(bar->IsRoiShown(0)) << "an empty list shows element 0";
  EXPECT_FALSE(bar->IsRoiShown(1));
  EXPECT_FALSE(bar->IsRoiShown(-1));
  AddRectangles(7);
  bar->SetRois(overlay);
  EXPECT_TRUE(Shown(bar->m_scroll));
  EXPECT_EQ(RowNumbers(), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
  // Each step goes on from the previous one. The third line down stays at 2, the last possible
  // first row; a page down from 0 also stops at 2 instead of 5; the end of scrolling leaves the
  // row at 1.
  struct Step {
    int code, position, first;
  } steps[] = {{SB_LINEDOWN, 0, 1}, {SB_LINEDOWN, 0, 2}, {SB_LINEDOWN, 0, 2}, {SB_LINEUP, 0, 1},
               {SB_PAGEUP, 0, 0},   {SB_PAGEDOWN, 0, 2}, {SB_THUMBTRACK, 1, 1}, {SB_ENDSCROLL, 0, 1},
               {SB_THUMBPOSITION, 2, 2}};
  for (const Step& s : steps) {
    Scroll(s.code, s.position);
    EXPECT_EQ(bar->GetFirstVisibleRow(), s.first) << s.code;
  }
  EXPECT_EQ(RowNumbers(), (std::vector<std::string>{"3", "4", "5", "6", "7"}));
  EXPECT_EQ(bar->CellText(4, 2), "16") << "the seventh rectangle is 16 wide";
  // The higher index goes first, so that the removal does not shift the other one. Five regions
  // then fit the five rows, and the first row falls back from 2 to 0.
  overlay->RemoveElement(6);
  overlay->RemoveElement(5);
  bar->SetRois(overlay);
  EXPECT_EQ(bar->GetFirstVisibleRow(), 0);
  EXPECT_FALSE(Shown(bar->m_scroll));
  EXPECT_EQ(RowNumbers(), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
}

TEST_F(ScanMeanOfRoiBarTest, ARowCheckBoxTakesItsRegionOutOfTheDiagram) {
  AddRectangles(7);
  bar->SetRois(overlay);
  Scroll(SB_PAGEDOWN);  // rows show elements 2 to 6
  // Drops what scrolling may have sent, so the three entries checked below come from the click.
  host->TakeCommands();
  // With element 2 in the first row, row 1 stands for element 3. One click gives three commands in
  // a fixed order: the check box's own, the change, and the one after the change.
  bar->m_rowChecks[1].SendMessage(BM_CLICK, 0, 0);
  Pump();
  const auto seen = view.Handle(*host, *bar, 7);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].id, GetRoiRowCheckId(1));
  EXPECT_EQ(seen[1].id, kCmdScanRoiShownChanged);
  EXPECT_EQ(seen[2].id, kCmdScanRoiShownChangedAfter);
  EXPECT_EQ(seen[2].shown, (std::vector<int>{0, 1, 2, 4, 5, 6})) << "element 3 is out";
  Scroll(SB_PAGEUP);
  Scroll(SB_PAGEDOWN);
  // The check boxes are reused for other regions while scrolling, so the unchecked state must
  // belong to the region and come back with it.
  EXPECT_EQ(bar->m_rowChecks[1].GetCheck(), BST_UNCHECKED) << "kept while scrolling";
  // Row ids are 2606 plus the row for rows 0 to 4, so row 4 has 2610; a row outside the table
  // gives 0.
  struct Row {
    int row, id;
  } rows[] = {{0, 2606}, {4, 2610}, {5, 0}, {-1, 0}};
  for (const Row& r : rows) EXPECT_EQ(GetRoiRowCheckId(r.row), r.id);
}

// Just one pair of controls, the time range or the cycles, is shown for its scaling, and neither
// for automatic. The fixture starts with automatic scaling, so that case comes last, where the
// click really changes something.
TEST_F(ScanMeanOfRoiBarTest, ScalingShowsTheCyclesOrTheRangeInTheChosenUnit) {
  struct Case {
    int button;
    long stored;
    bool range, cycles;
  } cases[] = {{kCmdScanRoiCycles, 2, false, true},
               {kCmdScanRoiTimeRange, 1, true, false},
               {kCmdScanRoiAutomatic, 0, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Click(bar->m_scaling, c.button);
    EXPECT_EQ(options->GetMeanOfRoiScalingType(), c.stored);
    EXPECT_EQ(Shown(bar->m_timeRangeEdit), c.range);
    EXPECT_EQ(Shown(bar->m_timeRangeSpin), c.range);
    EXPECT_EQ(Shown(bar->m_cyclesEdit), c.cycles);
    EXPECT_EQ(Shown(bar->m_cyclesSpin), c.cycles);
  }
  Click(bar->m_scaling, kCmdScanRoiTimeRange);
  EXPECT_DOUBLE_EQ(std::stod(Text(bar->m_timeRangeEdit)), 90.0);
  // The range is kept in seconds and the unit changes just its display: 90 seconds read as 1.5
  // minutes, and a typed 2 becomes 120. After the option changes, UpdateTimeUnit brings the edit
  // field in line.
  options->SetMeanOfRoisUnit(1);
  bar->UpdateTimeUnit();
  EXPECT_DOUBLE_EQ(std::stod(Text(bar->m_timeRangeEdit)), 1.5) << "minutes";
  bar->m_timeRangeEdit.SetWindowText("2");
  // Setting the text by code clears an edit control's modified flag. It is set by hand so the
  // field looks typed in when Return is sent to take the value over.
  bar->m_timeRangeEdit.SendMessage(EM_SETMODIFY, TRUE);
  bar->m_timeRangeEdit.SendMessage(WM_CHAR, VK_RETURN);
  Pump();
  EXPECT_DOUBLE_EQ(bar->m_timeRange, 120.0);
  EXPECT_DOUBLE_EQ(options->GetMeanOfRoiSecondsRange(), 120.0);
  Click(bar->m_scaling, kCmdScanRoiCycles);
  bar->m_cyclesEdit.SetWindowText("250");
  bar->m_cyclesEdit.SendMessage(EM_SETMODIFY, TRUE);
  bar->m_cyclesEdit.SendMessage(WM_CHAR, VK_RETURN);
  Pump();
  EXPECT_EQ(bar->m_cycles, 250);
  EXPECT_EQ(options->GetMeanOfRoiCycleRange(), 250);
}

// The four parts share 80 spare pixels in equal steps of 20: the header moves by 20, the diagram
// buttons by 40 and the scaling buttons by 60, while the last toolbar ends 4 above the new bottom.
TEST_F(ScanMeanOfRoiBarTest, TableButtonsAndSpareHeight) {
  Click(bar->m_imageTable, kCmdScanRoiShowTable);
  EXPECT_TRUE(bar->m_imageTable.IsButtonEnabled(kCmdScanRoiCopyTable));
  bar->EnableShowTable(FALSE);
  EXPECT_FALSE(bar->m_imageTable.IsButtonEnabled(kCmdScanRoiSaveTable));
  const CSize natural = bar->CalcLayout(0, 0);
  // Copied before the second layout, which overwrites these rectangles in the bar.
  const RECT header = bar->m_headerTop[1], diagram = bar->m_diagramRect, scaling = bar->m_scalingRect;
  bar->CalcLayout(0, natural.cy + 80);
  EXPECT_EQ(bar->m_headerTop[1].top, header.top + 20);
  EXPECT_EQ(bar->m_diagramRect.top, diagram.top + 40);
  EXPECT_EQ(bar->m_scalingRect.top, scaling.top + 60);
  EXPECT_EQ(bar->m_imageTableRect.bottom, natural.cy + 80 - 4);
  bar->SetShowZ(FALSE);
  // The width is measured by a new layout after each switch, since the section columns enter into
  // the calculation there.
  const CSize narrow = bar->CalcLayout(0, 0);
  bar->SetShowZ(TRUE);
  const CSize wide = bar->CalcLayout(0, 0);
  EXPECT_GT(wide.cx, narrow.cx) << "the section columns take room";
}
