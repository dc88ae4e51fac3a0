/*
 * Drives a mean-of-regions bar in a live host frame and checks what it shows, stores in the
 * profile and sends to its view. Tests put regions into an overlay, click or type into the bar's
 * controls, and read back cell texts, thresholds, colours and painted pixels. Commands from the
 * bar collect in the host until they are taken, so a test empties that queue before the action it
 * wants to observe. Changes made straight on the overlay reach the table only after
 * OnOverlayChanged, which the tests call themselves.
 */
#include "dataserver/toolbars/measure/MeanOfRoiDialogBar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "dataserver/drawing/testing/DibCanvas.h"
#include "dataserver/toolbars/measure/RoiTypeImage.h"
#include "dataserver/toolbars/measure/tests/RegionBarFixture.h"
#include "dataserver/toolbars/testing/BarPictureChecks.h"
#include "dataserver/toolbars/testing/ButtonPictureResources.h"
#include "dataserver/toolbars/tools/RoiColors.h"
#include "platform/win/VirtualKeys.h"

namespace {

namespace fs = std::filesystem;

// The mean-of-regions view stand-in: the Z-range buttons set the current
// region's range at the view's slice, then the table is refreshed.
struct MeanOfRoiTestView {
  // Zero-based section index; the table shows it one higher, so slice 3 appears as "4".
  int slice = 0;
  // Takes the whole queue, so each command is applied once and commands with other ids are
  // dropped. A test must set the slice before calling this, because it is read here and not at the
  // click.
  void Handle(BarHostFrame& host, CMeanOfRoiDialogBar& bar) {
    for (const auto& c : host.TakeCommands()) {
      if (c.id == kCmdMeanRoiZStart) bar.SetCurrentRegionZStart(slice);
      if (c.id == kCmdMeanRoiZEnd) bar.SetCurrentRegionZEnd(slice);
      if (c.id == kCmdMeanRoiZReset) bar.ResetCurrentRegionZRange();
    }
  }
};

class MeanOfRoiBarTest : public RegionBarTest<CMeanOfRoiDialogBar> {
 protected:
  // The base class provides the bar, host and store, so it has to run first. Two channels are set
  // up for the threshold tests, and the commands this causes are thrown away so that each test
  // starts with an empty queue.
  void SetUp() override {
    RegionBarTest::SetUp();
    ASSERT_EQ(bar->SetChannelCount(2, store), 1);
    host->TakeCommands();
  }
  // Setting the text from code leaves an edit control marked as unmodified, so the flag is set by
  // hand to make the entry look typed. The Return character then commits it, and Pump delivers
  // whatever was posted.
  static void Type(CEdit& edit, const char* text) {
    edit.SetWindowText(text);
    edit.SendMessage(EM_SETMODIFY, TRUE);
    edit.SendMessage(WM_CHAR, VK_RETURN);
    Pump();
  }
  // The scroll bar's handle goes along as the sender, as with a real scroll message. The position
  // matters only for thumb codes; line and page codes pass 0.
  void Scroll(int code, int position = 0) {
    bar->SendMessage(WM_VSCROLL, MAKEWPARAM(code, position), reinterpret_cast<LPARAM>(bar->m_scroll.m_hWnd));
  }
  MeanOfRoiTestView view;
};

}  // namespace

// The table has five rows. With more regions it scrolls so that the newest, current one is in the
// last row: 10 regions put index 5 first and show numbers 6 to 10.
TEST_F(MeanOfRoiBarTest, TheTableFollowsTheRegionCountAndKeepsTheCurrentOneVisible) {
  struct Case {
    int total;  // regions drawn so far; the last one is the current one
    std::vector<std::string> rows;
    bool scroll;
  } cases[] = {
      {0, {}, false},
      {1, {"1"}, false},
      {5, {"1", "2", "3", "4", "5"}, false},
      {6, {"2", "3", "4", "5", "6"}, true},
      {10, {"6", "7", "8", "9", "10"}, true},
  };
  for (const Case& c : cases) {
    // Draw takes the number of regions to add, not the total, so the cases must be in rising order
    // of total.
    Draw(c.total - overlay->GetElementCount());
    EXPECT_EQ(RowNumbers(), c.rows) << c.total;
    EXPECT_EQ(Shown(bar->m_scroll), c.scroll) << c.total;
    EXPECT_EQ(bar->m_listToolbar.IsButtonEnabled(kCmdRoiAddList), c.total > 0) << c.total;
  }
  // Each move starts where the previous one ended, beginning at first row 5 of 10 regions. One
  // line up gives 4, a page up would give -1 and stops at 0, a page down gives 5, and 5 is also
  // the end, since 10 regions less 5 rows leaves no more to scroll.
  struct Move {
    int code, position, first;
  } moves[] = {{SB_LINEUP, 0, 4}, {SB_PAGEUP, 0, 0}, {SB_LINEUP, 0, 0},
               {SB_PAGEDOWN, 0, 5}, {SB_LINEDOWN, 0, 5}, {SB_THUMBTRACK, 2, 2}};
  for (const Move& m : moves) {
    Scroll(m.code, m.position);
    EXPECT_EQ(bar->GetFirstVisibleRow(), m.first) << m.code;
  }
  // The thumb left index 2 at the top, so row 0 now stands for region 3; row numbers and region
  // indices differ while the table is scrolled.
  EXPECT_EQ(Text(bar->m_rowChecks[0]), "3");
  // Region 3 (index 2): 14 x 20 with its corner at (20, 5).
  const std::string cells[] = {bar->CellText(0, 0), bar->CellText(0, 1), bar->CellText(0, 2), bar->CellText(0, 3)};
  // The first two cells are the centre, the next two the size: 20 + 14/2 = 27 and 5 + 20/2 = 15.
  EXPECT_EQ(std::vector<std::string>(cells, cells + 4), (std::vector<std::string>{"27", "15", "14", "20"}));
  while (overlay->GetElementCount() > 5) overlay->RemoveElement(overlay->GetElementCount() - 1);
  // With five regions left everything fits, so the old first row 2 is no longer a valid position
  // and the bar has to go back to 0 and hide the scroll bar.
  bar->OnOverlayChanged();
  EXPECT_EQ(bar->GetFirstVisibleRow(), 0);
  EXPECT_FALSE(Shown(bar->m_scroll));
  // Row 4 is region 5 again now that the table starts at 0: 40 + 18/2 = 49.
  EXPECT_EQ(bar->CellText(4, 0), "49") << "region 5: 18 wide from 40";
  overlay->RemoveAllElements();
  bar->OnOverlayChanged();
  EXPECT_EQ(bar->CellText(0, 0), " ") << "no region: blanks";
}

TEST_F(MeanOfRoiBarTest, RowChecksIncludeRegionsAndTellTheView) {
  Draw(3);
  host->TakeCommands();
  // SetCheck changes the box without notifying the parent, so the click notification is sent by
  // hand afterwards. The bar can then read the new state from the box.
  bar->m_rowChecks[1].SetCheck(BST_UNCHECKED);
  // The control id is the first row's id plus the row. Three regions do not scroll, so row 1 is
  // also region index 1.
  bar->SendMessage(WM_COMMAND, MAKEWPARAM(kRoiFirstRowCheck + 1, BN_CLICKED),
                   reinterpret_cast<LPARAM>(bar->m_rowChecks[1].m_hWnd));
  EXPECT_FALSE(overlay->IsElementEnabled(1));
  EXPECT_TRUE(overlay->IsElementEnabled(0));
  const std::vector<int> ids = CommandIds();
  const auto shown = std::find(ids.begin(), ids.end(), kCmdRoiShownChanged);
  ASSERT_NE(shown, ids.end());
  // Makes sure a second command exists before shown[1] is read. The pair is expected back to back,
  // with nothing in between.
  ASSERT_NE(shown + 1, ids.end());
  EXPECT_EQ(shown[1], kCmdRoiShownChangedAfter);
}

TEST_F(MeanOfRoiBarTest, TheZRangeShowsOneBasedSectionsAndStartNeverPassesEnd) {
  Draw(2);
  EXPECT_FALSE(Shown(bar->m_zRangeCheck)) << "fewer than two sections";
  // The cell adds one to the stored index, so -1 reads as "0".
  EXPECT_EQ(bar->CellText(0, 4), "0") << "section count 0 lowers the range to -1";
  bar->SetSectionCount(10);
  EXPECT_TRUE(Shown(bar->m_zRangeCheck));
  EXPECT_TRUE(bar->m_zRangeBar.IsButtonEnabled(kCmdMeanRoiZStart)) << "a current region";
  // The steps build on each other and act on region index 1, the last one drawn. Start at slice 3
  // gives 4 to 10 and end at 6 gives 4 to 7. Start at 8 lies past that end and takes it along,
  // giving 9 to 9; end at 1 lies before the start and pulls it down, giving 2 to 2. Reset restores
  // 1 to 10.
  struct Step {
    int command, slice;
    const char *start, *end;
  } steps[] = {
      {kCmdMeanRoiZStart, 3, "4", "10"}, {kCmdMeanRoiZEnd, 6, "4", "7"},  {kCmdMeanRoiZStart, 8, "9", "9"},
      {kCmdMeanRoiZEnd, 1, "2", "2"},    {kCmdMeanRoiZReset, 0, "1", "10"},
  };
  for (const Step& s : steps) {
    view.slice = s.slice;
    Click(bar->m_zRangeBar, s.command);
    view.Handle(*host, *bar);
    EXPECT_EQ(bar->CellText(1, 4), s.start) << s.command << " at " << s.slice;
    EXPECT_EQ(bar->CellText(1, 5), s.end) << s.command << " at " << s.slice;
    // Checks the stored indices as well as the cell texts, so the order of start and end holds in
    // the overlay itself.
    EXPECT_LE(overlay->GetElementRangeFirst(1), overlay->GetElementRangeLast(1));
  }
  EXPECT_EQ(bar->CellText(0, 4), "1") << "the other region keeps its range";
  bar->m_zRangeCheck.SetCheck(BST_UNCHECKED);
  // The check box was changed from code, so its command has to be sent for the bar to take notice.
  // With the range off, the cells go blank and the Z buttons disappear.
  Command(kMeanRoiZRangeCheck);
  EXPECT_FALSE(bar->IsZRange());
  EXPECT_EQ(bar->CellText(1, 4), " ");
  EXPECT_FALSE(::IsWindowVisible(bar->m_zRangeBar.m_hWnd));
}

TEST_F(MeanOfRoiBarTest, ThresholdsStayInTheChannelsLevelsAndCoupled) {
  EXPECT_EQ(bar->m_channels.GetButtonCount(), 2);
  // A channel's untouched thresholds span its levels: 4095 is the top of 12 bits, 255 of 8 bits.
  // An index outside the two channels, 2 or -1, gets the widest range instead of failing.
  struct Case {
    int channel, low, high;
  } cases[] = {{0, 0, 4095}, {1, 0, 255}, {2, 0, 2147483647}, {-1, 0, 2147483647}};
  for (const Case& c : cases) {
    EXPECT_EQ(bar->GetLowThreshold(c.channel), c.low) << c.channel;
    EXPECT_EQ(bar->GetHighThreshold(c.channel), c.high) << c.channel;
  }
  // These entries go to channel 0 in sequence. Low 2500 is above high 2000 and raises it to 2500;
  // high 1000 is below low 2500 and lowers it to 1000. Low 9000 is beyond 4095 and is refused
  // rather than clamped, so both stay at 1000.
  struct Typed {
    CEdit* edit;
    const char* text;
    int low, high;
  } typed[] = {{&bar->m_highEdit, "2000", 0, 2000},
               {&bar->m_lowEdit, "2500", 2500, 2500},
               {&bar->m_highEdit, "1000", 1000, 1000},
               {&bar->m_lowEdit, "9000", 1000, 1000}};
  for (const Typed& t : typed) {
    Type(*t.edit, t.text);
    EXPECT_EQ(bar->GetLowThreshold(0), t.low) << t.text;
    EXPECT_EQ(bar->GetHighThreshold(0), t.high) << t.text;
  }
  Click(bar->m_channels, kCmdMeanRoiChannel);  // the first button: nothing changes
  host->TakeCommands();
  // The channel buttons share one command id, and a click by id lands on the first. The second is
  // therefore pressed by its index and the command sent separately.
  bar->m_channels.PressButtonAt(1, TRUE);
  Command(kCmdMeanRoiChannel);
  EXPECT_EQ(bar->m_currentChannel, 1);
  EXPECT_EQ(Text(bar->m_highEdit), "255");
  // The queue was emptied before the switch, so a channel command found here comes from it and not
  // from the earlier click.
  const std::vector<int> ids = CommandIds();
  EXPECT_NE(std::find(ids.begin(), ids.end(), kCmdMeanRoiChannel), ids.end()) << "the view hears of the channel";
  CImageDataStore* eight = MakeRegionStore({kImageType8Bit, kImageType8Bit, kImageType8Bit});
  ASSERT_EQ(bar->SetChannelCount(3, eight), 1);
  // Both thresholds of channel 0 stood at 1000, which does not exist on an 8-bit scale, so the low
  // one comes down to the new top level.
  EXPECT_EQ(bar->GetLowThreshold(0), 255) << "the first channel became 8-bit";
  EXPECT_EQ(bar->GetHighThreshold(2), 255) << "a new channel spans its scale";
  ASSERT_EQ(bar->SetChannelCount(1, nullptr), 1);
  EXPECT_EQ(bar->m_channels.GetButtonCount(), 0) << "one channel: no buttons, its thresholds still apply";
  EXPECT_EQ(bar->GetHighThreshold(0), 255);
  // Cuts the host's link to its image data, through which the bar gets at the colour table.
  // SetChannelCount then returns 0 and must leave the count of 1 as it was.
  host->m_imageData.m_linkA = nullptr;
  EXPECT_EQ(bar->SetChannelCount(2, nullptr), 0);
  EXPECT_EQ(bar->GetChannelCount(), 1) << "without the colour table nothing changes";
  // Gives up the test's own reference to the store, after the bar has been switched to a null
  // store.
  eight->Release();
}

TEST_F(MeanOfRoiBarTest, ColoursAndLineWidthReachEveryRegionAndTheProfile) {
  Draw(7);
  // The automatic colour is not one colour: each region gets the one for its index, and the
  // overlay is set to the one for index 7, which the eighth region will use.
  bar->SetRoiColor(kAutoRoiColor);
  for (int i = 0; i < 7; ++i) {
    OverlayElementInfo element;
    ASSERT_TRUE(overlay->GetElement(i, element));
    EXPECT_EQ(static_cast<COLORREF>(element.colour), GetAutoRoiColor(i)) << i;
  }
  // The automatic choice is kept in the profile as -1, outside the range of real colours.
  EXPECT_EQ(GetProfileLong("RoiEditorFlags", "Color", 0, -1, 0xFFFFFF), -1);
  EXPECT_EQ(static_cast<COLORREF>(overlay->GetColor()), GetAutoRoiColor(7)) << "the next region's colour";
  Command(kCmdRoiRectangle);
  // Choosing a drawing tool must not disturb the colour waiting for the next region.
  EXPECT_EQ(static_cast<COLORREF>(overlay->GetColor()), GetAutoRoiColor(7));
  host->TakeCommands();
  bar->SetRoiColor(RGB(0, 128, 128));
  for (int i = 0; i < 7; ++i) {
    OverlayElementInfo element;
    ASSERT_TRUE(overlay->GetElement(i, element));
    EXPECT_EQ(static_cast<COLORREF>(element.colour), RGB(0, 128, 128)) << i;
  }
  bar->SetLineWidth(4);
  EXPECT_EQ(overlay->GetLineWidth(), 4);
  EXPECT_EQ(GetProfileLong("RoiEditorFlags", "LineWidth", 0, 0, 9), 4);
  const std::vector<int> ids = CommandIds();
  // One notice for the colour and one for the line width; the queue was emptied just before both
  // calls.
  EXPECT_EQ(std::count(ids.begin(), ids.end(), kCmdRoiShownChanged), 2);
  // This bar is constructed but never given a window, so the constructor alone must read the
  // stored values.
  CMeanOfRoiDialogBar fresh;
  EXPECT_EQ(fresh.GetRoiColor(), RGB(0, 128, 128)) << "read back by the next bar";
  EXPECT_EQ(fresh.GetLineWidth(), 4);
}

TEST_F(MeanOfRoiBarTest, ListsLoadWithTheSaveQuestionAndRemoveDeletesWithoutAWord) {
  CVectorOverlay* three = Regions(3);
  // The list box shows the name stored in the file, "three", and not the file name "a.rls".
  Put("a.rls", FileBytes("three", Block(*three)));
  three->DropUse();
  CVectorOverlay* two = Regions(2);
  int size = 0;
  BYTE* scan = two->SaveToBuffer(size);
  two->DropUse();
  bar->SetScanRoiList(scan, static_cast<size_t>(size));
  // The list from the scan comes first, ahead of those found as files.
  ASSERT_EQ(Lines(), 2);
  EXPECT_EQ(Line(0), "ROIs used during scan");
  EXPECT_EQ(Line(1), "three");

  // Clears the recorded message boxes, so that Boxes reports only what the next steps bring up.
  yrel::platform::TakeUiCalls();
  Select(0);
  EXPECT_EQ(overlay->GetElementCount(), 2) << "the scan regions";
  EXPECT_TRUE(Boxes().empty()) << "nothing was modified";
  EXPECT_FALSE(bar->m_listToolbar.IsButtonEnabled(kCmdRoiRemoveList)) << "the scan line cannot be removed";
  const auto loaded = host->TakeCommands();
  EXPECT_TRUE(std::any_of(loaded.begin(), loaded.end(), [](const auto& c) { return c.id == kRoiListBox; }));

  // Each round draws a region first, which marks the list as modified and makes the next selection
  // ask once. Cancel keeps the 3 regions. No drops the changes, so 4 regions become the 3 of the
  // selected list. Yes saves the 4 regions as "Five" but does not go on to load "three".
  struct Case {
    int answer;
    bool loads;       // the selected list replaces the regions
    bool savedFirst;  // "Five.rls" exists
  } cases[] = {{IDCANCEL, false, false}, {IDNO, true, false}, {IDYES, false, true}};
  for (const Case& c : cases) {
    Draw(1);
    const int before = overlay->GetElementCount();
    Answer(c.answer, "Five");
    Select(LineOf("three"));
    EXPECT_EQ(Boxes().size(), 1u) << c.answer;
    EXPECT_EQ(overlay->GetElementCount(), c.loads ? 3 : before) << c.answer;
    EXPECT_EQ(fs::exists(folder / "Five.rls"), c.savedFirst) << c.answer;
  }
  EXPECT_EQ(bar->IsModified(), FALSE) << "saving cleared the flag";
  EXPECT_EQ(Lines(), 3) << "the saved list is listed";

  Select(LineOf("Five"));
  EXPECT_TRUE(bar->m_listToolbar.IsButtonEnabled(kCmdRoiRemoveList));
  fs::remove(folder / "Five.rls");  // gone behind the bar's back
  yrel::platform::TakeUiCalls();
  Command(kCmdRoiRemoveList);
  EXPECT_TRUE(Boxes().empty()) << "a failed delete is not reported: the box shows what is left";
  // The file was already gone, yet its line disappears too, because the box is filled again from
  // what the folder holds.
  EXPECT_EQ(LineOf("Five"), -1);
  EXPECT_EQ(Lines(), 2);
  Select(LineOf("three"));
  Command(kCmdRoiRemoveList);
  EXPECT_FALSE(fs::exists(folder / "a.rls")) << "deleted without asking";
  EXPECT_TRUE(Boxes().empty());
  // Only the scan line is left, and that one cannot be removed.
  EXPECT_EQ(Lines(), 1);
}

TEST_F(MeanOfRoiBarTest, ButtonsAndTableCellsPaintTheirColoursAndShapes) {
  bar->SetThresholdLowColor(RGB(10, 200, 30));
  bar->SetThresholdHighColor(RGB(250, 0, 120));
  // A colour button is painted in its own colour, so the pixel at its centre must match exactly.
  struct Case {
    CKqvToolbarControl* toolbar;
    int id;
    COLORREF color;
  } cases[] = {{&bar->m_lowColor, kCmdMeanRoiLowColor, RGB(10, 200, 30)},
               {&bar->m_highColor, kCmdMeanRoiHighColor, RGB(250, 0, 120)}};
  for (const Case& c : cases) {
    RECT client{}, button{};
    c.toolbar->GetClientRect(&client);
    ASSERT_TRUE(c.toolbar->GetButtonRectById(c.id, &button));
    // Painting goes into a memory bitmap of the toolbar's size, so the result does not depend on
    // what is on the screen.
    DibCanvas canvas(client.right, client.bottom);
    c.toolbar->PaintInto(canvas.Dc());
    EXPECT_EQ(canvas.At((button.left + button.right) / 2, (button.top + button.bottom) / 2), c.color);
  }
  const OverlayPoint circle[] = {{50, 50}, {60, 50}};
  Draw(1);
  // Added straight to the overlay, past the fixture's Draw, so the bar has to be told before it
  // can show the circle in row 1.
  overlay->AddElement(kOverlayCircle, circle, 2);
  bar->OnOverlayChanged();
  EXPECT_EQ(bar->RowTypeImage(0), kRoiImageRectangle);
  EXPECT_EQ(bar->RowTypeImage(1), kRoiImageCircle);
  EXPECT_EQ(bar->RowTypeImage(2), 0);
  RECT client{};
  bar->GetClientRect(&client);
  DibCanvas canvas(client.right, client.bottom);
  bar->PaintRows(canvas.Dc());
  for (int row = 0; row < 3; ++row) {
    const RECT& cell = bar->m_typeRects[row];
    // Counts pure black pixels in the type cell. Rows 0 and 1 hold an outline and need at least
    // one; row 2 has no region and must have none.
    int dark = 0;
    for (int y = cell.top; y < cell.bottom; ++y)
      for (int x = cell.left; x < cell.right; ++x) dark += canvas.At(x, y) == RGB(0, 0, 0);
    EXPECT_EQ(dark > 0, row < 2) << "row " << row << ": an outline only for a region";
  }
}

TEST_F(MeanOfRoiBarTest, ButtonsReachTheViewAndTheGettersFollowThem) {
  using Getter = BOOL (CMeanOfRoiDialogBar::*)() const;
  // Pointers to members let one loop cover three toolbars. The order of the entries matters: a
  // getter must still be false just before its own button is clicked, so a button pressed at the
  // start cannot come first in its group.
  struct Case {
    CKqvToolbarControl CMeanOfRoiDialogBar::*toolbar;
    int id;
    Getter getter;
  } cases[] = {
      {&CMeanOfRoiDialogBar::m_diagram, kCmdMeanRoiArea, &CMeanOfRoiDialogBar::IsAreaAboveThreshold},
      {&CMeanOfRoiDialogBar::m_diagram, kCmdMeanRoiPerChannel, &CMeanOfRoiDialogBar::IsDiagramPerChannel},
      {&CMeanOfRoiDialogBar::m_diagram, kCmdMeanRoiAllInOne, &CMeanOfRoiDialogBar::IsAllInOneDiagram},
      {&CMeanOfRoiDialogBar::m_diagram, kCmdMeanRoiMono, &CMeanOfRoiDialogBar::UsesSymbols},
      {&CMeanOfRoiDialogBar::m_drawing, kCmdRoiSelection, &CMeanOfRoiDialogBar::IsSelectionTool},
      {&CMeanOfRoiDialogBar::m_drawing, kCmdRoiEllipse, &CMeanOfRoiDialogBar::IsEllipseTool},
      {&CMeanOfRoiDialogBar::m_drawing, kCmdRoiCircle, &CMeanOfRoiDialogBar::IsCircleTool},
      {&CMeanOfRoiDialogBar::m_drawing, kCmdRoiPolyline, &CMeanOfRoiDialogBar::IsPolylineTool},
      {&CMeanOfRoiDialogBar::m_drawing, kCmdRoiFreeShape, &CMeanOfRoiDialogBar::IsFreeShapeTool},
      {&CMeanOfRoiDialogBar::m_drawing, kCmdRoiRectangle, &CMeanOfRoiDialogBar::IsRectangleTool},
      {&CMeanOfRoiDialogBar::m_table, kCmdRoiShowTable, &CMeanOfRoiDialogBar::IsShowTable},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE((bar->*c.getter)()) << c.id;
    Click(bar->*c.toolbar, c.id);
    EXPECT_TRUE((bar->*c.getter)()) << c.id;
    const std::vector<int> ids = CommandIds();
    EXPECT_NE(std::find(ids.begin(), ids.end(), c.id), ids.end()) << c.id << " reaches the view";
  }
  // The all-in-one click released the per-channel button, while the area button, pressed first of
  // all, is still down.
  EXPECT_TRUE(bar->IsDiagramPerChannel() == FALSE && bar->IsAreaAboveThreshold()) << "two groups apart";
  bar->ReleaseDrawingTools();
  EXPECT_FALSE(bar->IsRectangleTool());
  bar->SelectSelectionTool();
  EXPECT_TRUE(bar->IsSelectionTool());
  // The last round of the loop took the remaining commands, so anything found here would come from
  // the two tool calls above.
  EXPECT_TRUE(CommandIds().empty()) << "selecting the tool for the view posts nothing";

  // Copy and save need both conditions, an enabled show-table button and an available table;
  // either one missing turns them off.
  struct Table {
    BOOL enable, available;
    bool copy;
  } tables[] = {{TRUE, TRUE, true}, {FALSE, TRUE, false}, {TRUE, FALSE, false}};
  for (const Table& t : tables) {
    bar->SetTableAvailable(t.available);
    bar->EnableShowTable(t.enable);
    EXPECT_EQ(bar->m_table.IsButtonEnabled(kCmdRoiShowTable), t.enable);
    EXPECT_EQ(bar->m_table.IsButtonEnabled(kCmdRoiCopyTable) != FALSE, t.copy) << t.enable << t.available;
    EXPECT_EQ(bar->m_table.IsButtonEnabled(kCmdRoiSaveTable) != FALSE, t.copy) << t.enable << t.available;
  }
}

TEST_F(MeanOfRoiBarTest, StoredSettingsAreReadWithDefaultsAndClamps) {
  // Line widths are held to 1 to 6, so 9 becomes 6 and 0 becomes 1. Colours below -1 turn into
  // automatic, and 16777300 is cut to 16777215, which is white. Text that is no number gives the
  // default, but "0" is a valid black. A COLORREF has blue in the high byte, so 16711680 is blue.
  // The nullptr row stands for missing entries.
  struct Case {
    const char *width, *color, *low;
    int lineWidth;
    COLORREF roiColor, lowColor;
  } cases[] = {
      {nullptr, nullptr, nullptr, 3, kAutoRoiColor, RGB(255, 0, 0)},
      {"9", "-7", "0", 6, kAutoRoiColor, RGB(0, 0, 0)},
      {"0", "16777300", "abc", 1, RGB(255, 255, 255), RGB(255, 0, 0)},
      {"4", "65280", "16711680", 4, RGB(0, 255, 0), RGB(0, 0, 255)},
  };
  for (const Case& c : cases) {
    WriteProfileStringValue("RoiEditorFlags", "LineWidth", c.width);
    WriteProfileStringValue("RoiEditorFlags", "Color", c.color);
    WriteProfileStringValue("RoiEditorFlags", "ThresholdLowColor", c.low);
    CMeanOfRoiDialogBar fresh;
    EXPECT_EQ(fresh.GetLineWidth(), c.lineWidth) << (c.width ? c.width : "none");
    EXPECT_EQ(fresh.GetRoiColor(), c.roiColor) << (c.color ? c.color : "none");
    EXPECT_EQ(fresh.m_lowColorValue, c.lowColor) << (c.low ? c.low : "none");
    // No case writes this entry, so the default blue must appear whatever the other settings are.
    EXPECT_EQ(fresh.m_highColorValue, RGB(0, 0, 255));
  }
}

// Every button but the width, colour and spot popups' shows the module's
// picture in each look ("Chan" and "ROI" share one); the list buttons
// theirs while disabled too.
TEST_F(MeanOfRoiBarTest, EveryButtonShowsItsPictureInEachLook) {
  const ScopedButtonPictures pictures;
  ASSERT_TRUE(pictures.Added());
  // A second bar is opened because the fixture's own was created before the pictures were added.
  auto* shown = Open();
  ASSERT_NE(shown, nullptr);
  const std::vector<CKqvToolbarControl*> toolbars = {&shown->m_listToolbar, &shown->m_drawing, &shown->m_diagram, &shown->m_table};
  ExpectPicturesOnEveryButton("Mean of regions", toolbars, false, {kCmdRoiLineWidth});
  ExpectFacesComposeThePictures("Mean of regions", toolbars, {kCmdRoiLineWidth});
  ExpectPicturesAlone("Mean of regions", {&shown->m_drawing},
                      {kCmdRoiSelection, kCmdRoiRectangle, kCmdRoiFreeShape, kCmdRoiEllipse, kCmdRoiCircle,
                       kCmdRoiPolyline, kCmdRoiDelete});
}

// Hovering a threshold edit or slider or the region lists shows what it is:
// the module string of the control's id.
TEST_F(MeanOfRoiBarTest, TheThresholdControlsAndTheListsShowTheirTooltips) {
  // The upper and lower texts come in pairs that differ only in the case of one letter, so swapped
  // ids would show up here.
  const struct {
    int id;
    const char* tip;
  } controls[] = {{2625, "Lower Threshold"}, {2623, "Upper Threshold"}, {2626, "Lower threshold"},
                  {2624, "Upper threshold"}, {2615, "Select ROI list"}};
  for (const auto& c : controls) {
    SCOPED_TRACE(c.id);
    HWND control = ::GetDlgItem(bar->m_hWnd, c.id);
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(::GetWindowLongPtrA(control, GWL_STYLE) & WS_VISIBLE);
    RECT r{};
    ::GetWindowRect(control, &r);
    // The window rectangle is in screen coordinates, but the hit test expects a point in the bar's
    // client area, hence the conversion.
    POINT middle{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ::ScreenToClient(bar->m_hWnd, &middle);
    TOOLINFOA info{};
    info.cbSize = sizeof(info);
    EXPECT_EQ(bar->OnToolHitTest(middle, &info), c.id);
    NMTTDISPINFOA tip{};
    // Imitates the tooltip's request for text. The control id travels in the header, and the bar
    // copies its answer into the structure's own buffer.
    tip.hdr = NMHDR{nullptr, static_cast<UINT_PTR>(c.id), TTN_NEEDTEXT};
    LRESULT result = 0;
    ASSERT_TRUE(bar->OnNotify(0, reinterpret_cast<LPARAM>(&tip), &result));
    EXPECT_STREQ(tip.szText, c.tip);
  }
}

TEST_F(MeanOfRoiBarTest, ACrossHairHasNoTypeImageInThisTable) {
  const OverlayPoint hair[] = {{40, 40}, {44, 44}};
  Draw(1);
  overlay->AddElement(kOverlayCrossHair, hair, 2);
  bar->OnOverlayChanged();
  ASSERT_EQ(overlay->GetElementCount(), 2);
  EXPECT_EQ(bar->RowTypeImage(0), kRoiImageRectangle);
  // The cross hair still counts as a region and takes up a row; only its picture is missing.
  EXPECT_EQ(bar->RowTypeImage(1), 0) << "the shapes listed are Polyline, Circle, Ellipse, Rectangle and Bezier";
}

TEST_F(MeanOfRoiBarTest, AddingWithoutRegionsSaysMemoryIsLow) {
  // Without an overlay there is nothing to save, and AddRoiList reports this failure with the
  // memory message in a single box.
  bar->SetOverlay(nullptr);
  yrel::platform::TakeUiCalls();
  EXPECT_FALSE(bar->AddRoiList());
  const auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "System is low on memory.");
}

TEST_F(MeanOfRoiBarTest, TheListBoxHoldsFiveLinesAndTheTableWidthFollowsTheSections) {
  RECT lines{};
  ASSERT_TRUE(CDialogControlHelper::MeasureCharBox(bar, 15, 5, &lines));
  RECT need{};
  bar->m_listToolbar.CalcSize(&need);
  bar->CalcLayout(0, 0);
  // The list is as tall as five text lines or as the toolbar measured above, whichever is more.
  EXPECT_EQ(bar->m_listRect.bottom - bar->m_listRect.top, std::max<LONG>(lines.bottom - lines.top, need.bottom));
  // Without buttons the table is the widest part of the bar: its two Z
  // cells count for the width only with two sections or more.
  for (CKqvToolbarControl* t : {&bar->m_drawing, &bar->m_color, &bar->m_diagram, &bar->m_channels, &bar->m_lowColor,
                                &bar->m_highColor, &bar->m_table, &bar->m_zRangeBar, &bar->m_listToolbar})
    t->RemoveAllButtons();
  // The Z range has to be on here, or the number of sections would make no difference to the
  // width.
  ASSERT_TRUE(bar->IsZRange());
  bar->SetSectionCount(0);
  const int without = bar->CalcLayout(0, 0).cx;
  const int q = (bar->m_headerTop[1].right - bar->m_headerTop[1].left) / 2;  // "Center" spans two cells
  bar->SetSectionCount(4);
  const int with = bar->CalcLayout(0, 0).cx;
  // Going from 0 to 4 sections adds exactly the start and end cells, each as wide as one of the
  // two cells under "Center".
  EXPECT_EQ(with - without, 2 * q);
  EXPECT_EQ(bar->m_scrollRect.right, bar->m_titleRect.right) << "the table fills the content";
}
