// The four dialog bars of an FCS document window in a frame owned by the
// test host's window: their starting state from an empty and from a
// written profile, what clicks write back, and the commands the frame
// receives while the host's loop runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "dataserver/foundation/ProfileSettings.h"
#include "fcs/display/testing/FcsTestApp.h"
#include "fcs/display/testing/TestHost.h"
#include "fcs/display/ui/FcsCorrelationDialogBar.h"
#include "fcs/display/ui/FcsDisplayBarTables.h"
#include "fcs/display/ui/FcsPrintDialogBar.h"
#include "fcs/display/ui/FcsResultTable.h"
#include "fcs/display/ui/FcsTableDialogBar.h"
#include "fcs/display/ui/FcsViewSelectDialogBar.h"
#include "platform/afx/FrameWnd.h"
#include "platform/win/Controls.h"
#include "platform/win/WinUser.h"

namespace {

using yrel::fcs::testing::TestHost;

class CommandFrame : public CFrameWnd {
 public:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    // The low word of wParam is the command id; the high word, a notification code, is dropped.
    // The base class still gets the message, so recording does not change how the frame handles
    // it.
    commands.push_back(LOWORD(wParam));
    return CFrameWnd::OnCommand(wParam, lParam);
  }
  // The list only grows, so a command heard once satisfies every later wait for it in the same
  // test. Each test starts with a new frame and an empty list.
  bool Heard(UINT command) const {
    for (UINT c : commands)
      if (c == command) return true;
    return false;
  }
  std::vector<UINT> commands;
};

// Each test has its own app, host and frame. The bars are locals of the test body, so they are
// destroyed before TearDown takes down the frame they were created in.
class FcsDisplayBars : public ::testing::Test {
 protected:
  void SetUp() override {
    frame = new CommandFrame;
    ASSERT_TRUE(frame->Create(nullptr, "Measurement", WS_OVERLAPPEDWINDOW, RECT{10, 10, 900, 900},
                              CWnd::FromHandle(host.Window())));
    // Windows reports a child as visible only while its parents are, so without this the check on
    // the hidden outliers box would pass for the wrong reason.
    frame->ShowWindow(SW_SHOW);
  }
  void TearDown() override {
    if (frame && ::IsWindow(frame->GetSafeHwnd())) frame->DestroyWindow();
    // The frame object went with its window, so the pointer must not outlive this point.
    frame = nullptr;
    TestHost::Drain();
  }
  // Runs the bar's start as the view manager does: InitBar, then CreateBar.
  template <class Bar>
  std::unique_ptr<Bar> Make() {
    auto bar = std::make_unique<Bar>();
    // EXPECT is used because a failing ASSERT returns without a value, which a function returning
    // a pointer cannot do.
    EXPECT_TRUE(bar->InitBar());
    EXPECT_TRUE(bar->CreateBar(frame, WS_CHILD | WS_VISIBLE | CBRS_RIGHT, 0));
    // The frame places its bars here, before the test reads rectangles or clicks on them.
    frame->RecalcLayout();
    TestHost::Drain();
    return bar;
  }
  // A click on a toolbar button as the mouse gives it.
  void Click(CKqvToolbarControl& toolbar, UINT command) {
    RECT r{};
    // The rectangle is in the toolbar's own coordinates, as the mouse messages expect, and the
    // click lands in its middle. The frame is not assumed to have the command when Click returns;
    // WaitFor runs the host's loop until it does.
    ASSERT_TRUE(toolbar.GetButtonRectById(static_cast<int>(command), &r)) << command;
    const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    ::SendMessageA(toolbar.GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::SendMessageA(toolbar.GetSafeHwnd(), WM_LBUTTONUP, 0, at);
  }
  void WaitFor(UINT command) {
    ASSERT_TRUE(host.PumpUntil([&] { return frame->Heard(command); })) << command;
  }

  FcsTestApp app;
  TestHost host;
  CommandFrame* frame = nullptr;  // deleted with its window
};

TEST_F(FcsDisplayBars, AnEmptyProfileShowsTheDefaults) {
  auto correlation = Make<CFcsCorrelationDialogBar>();
  const BOOL diagrams[4] = {TRUE, TRUE, FALSE, FALSE};
  for (int d = 0; d < 4; ++d) {
    EXPECT_EQ(correlation->IsDiagramShown(d), diagrams[d]) << d;
    // Minus one is neither TRUE nor FALSE, so the comparison fails if the call succeeds without
    // writing the result.
    BOOL shown = -1;
    EXPECT_TRUE(correlation->GetDiagramShown(d, &shown));
    EXPECT_EQ(shown, diagrams[d]);
  }
  const BOOL legend[kFcsLegendCount] = {TRUE, FALSE, FALSE, FALSE, FALSE, TRUE, TRUE};
  for (int i = 0; i < kFcsLegendCount; ++i) {
    EXPECT_EQ(correlation->IsLegendShown(i), legend[i]) << i;
    // The real check box is asked as well, so the bar's stored state and what the user sees cannot
    // drift apart.
    EXPECT_EQ(::SendMessageA(correlation->GetLegendBox(i), BM_GETCHECK, 0, 0), legend[i] ? BST_CHECKED : BST_UNCHECKED);
  }
  auto table = Make<CFcsTableDialogBar>();
  // A COLORREF holds blue in its high byte and red in its low one: 0x800000 is half blue, and
  // 0x8080FF is full red with half green and blue.
  const COLORREF colours[3] = {0x800000, 0x8080FF, 0xC0C0C0};  // navy, light red, silver
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(table->GetColour(c), colours[c]) << c;
    // The popup identifies a colour by its value, not by its position in the list.
    EXPECT_EQ(table->ColourSelector(c).GetPopupSelectedValue(kFcsCmdColours), static_cast<int>(colours[c]));
  }
  struct Column {
    int column;
    BOOL shown;
  } columns[] = {{kResultNumber, TRUE},   {kResultTime, FALSE},         {kResultCarrier, FALSE},
                 {kResultChamber, TRUE},  {kResultDiffusionTime3, TRUE}, {kResultChi, FALSE},
                 {kResultCutSections, FALSE}, {kResultOutliers, FALSE}};
  for (const Column& c : columns) EXPECT_EQ(table->IsColumnShown(c.column), c.shown) << c.column;
  EXPECT_FALSE(::IsWindowVisible(table->GetColumnBox(kResultOutliers))) << "made, never shown";
  EXPECT_FALSE(table->IsOrderByCorrelation());
  EXPECT_FALSE(table->IsHidingUnusedRows());
  auto print = Make<CFcsPrintDialogBar>();
  EXPECT_TRUE(print->IsCompressedReport());
  EXPECT_FALSE(print->IsFullReport());
  EXPECT_TRUE(print->IsPrintAll());
}

TEST_F(FcsDisplayBars, AWrittenProfileIsTheStartingState) {
  // The bars read the profile while they start, so every key has to be written before Make is
  // called.
  WriteProfileLong("FcsCorrelation", "CountrateDiagram", 0);
  WriteProfileLong("FcsCorrelation", "PulseDensityHistogram", 1);
  WriteProfileLong("FcsCorrelation", "LetteringChamber", 1);
  WriteProfileLong("FcsTableColumns", "ColumnTime", 1);
  WriteProfileLong("FcsTableColumns", "ColumnNumberOutliers", 1);
  WriteProfileLong("FcsTableColumns", "ColorSelection", 0x00FF00);
  WriteProfileLong("FcsTableColumns", "ColorFixedFitParameter", 0x7FFFFFFF);  // beyond the range
  WriteProfileLong("FcsTableColumns", "HideUnusedRows", 1);
  WriteProfileLong("FcsPrint", "ReportType", 2);
  WriteProfileLong("FcsPrint", "Selection", 1);
  auto correlation = Make<CFcsCorrelationDialogBar>();
  EXPECT_FALSE(correlation->IsDiagramShown(kFcsCountRateDiagram));
  EXPECT_TRUE(correlation->IsDiagramShown(kFcsPulseHistogram));
  EXPECT_TRUE(correlation->IsLegendShown(kFcsLegendChamber));
  auto table = Make<CFcsTableDialogBar>();
  // This column, the hiding of unused rows and the full report are all off with an empty profile,
  // so finding them on shows that the stored values were read.
  EXPECT_TRUE(table->IsColumnShown(kResultTime));
  EXPECT_FALSE(table->IsColumnShown(kResultOutliers)) << "the outliers column is never shown";
  EXPECT_EQ(table->GetColour(kFcsSelectionColour), 0x00FF00u);
  EXPECT_EQ(table->GetColour(kFcsFixedParameterColour), 0xFFFFFFu) << "limited to the colour range";
  EXPECT_TRUE(table->IsHidingUnusedRows());
  EXPECT_EQ(table->GetOutlierColour(), 0u);
  auto print = Make<CFcsPrintDialogBar>();
  // Report type 2 stands for the full report, and the two report buttons exclude each other.
  EXPECT_TRUE(print->IsFullReport());
  EXPECT_FALSE(print->IsCompressedReport());
  EXPECT_TRUE(print->IsPrintSelection());
}

TEST_F(FcsDisplayBars, ClickingOneLegendBoxWritesAllSevenKeys) {
  auto correlation = Make<CFcsCorrelationDialogBar>();
  ::SendMessageA(correlation->GetLegendBox(kFcsLegendChannel), BM_CLICK, 0, 0);
  TestHost::Drain();
  EXPECT_TRUE(correlation->IsLegendShown(kFcsLegendChannel));
  // The keys stand in the order of the legend indices, so entry i belongs to box i.
  const char* keys[kFcsLegendCount] = {"LetteringNumber", "LetteringCarrier", "LetteringChamber",
                                       "LetteringKinetics", "LetteringCorType", "LetteringCutInfo",
                                       "LetteringNormalizedMarkers"};
  // These are the defaults 1, 0, 0, 0, 0, 1, 1 with the clicked box, index 4, turned on.
  const long expected[kFcsLegendCount] = {1, 0, 0, 0, 1, 1, 1};
  for (int i = 0; i < kFcsLegendCount; ++i) {
    CSafeString stored;
    // The text is read first because "missing" tells an absent key from a stored 0. The zeros of
    // boxes nobody clicked show that one click writes the whole set.
    ASSERT_TRUE(GetProfileStringValue(stored, "FcsCorrelation", keys[i], "missing"));
    EXPECT_STRNE(stored, "missing") << keys[i];
    EXPECT_EQ(GetProfileLong("FcsCorrelation", keys[i], -1, 0, 1), expected[i]) << keys[i];
  }
}

TEST_F(FcsDisplayBars, TableBoxesAndOptionsAreWrittenWhenClicked) {
  auto table = Make<CFcsTableDialogBar>();
  // The value is the state after one click: the date column starts shown and is turned off, the
  // other three start off and are turned on. All the clicks go to the same bar, so their effects
  // add up.
  struct Case {
    HWND box;
    const char* key;
    long value;
  } cases[] = {{table->GetColumnBox(kResultDate), "ColumnDate", 0},
               {table->GetColumnBox(kResultChi), "ColumnChi", 1},
               {table->GetOptionBox(0), "OrderByCorrelation", 1},
               {table->GetOptionBox(1), "HideUnusedRows", 1}};
  for (const Case& c : cases) {
    ::SendMessageA(c.box, BM_CLICK, 0, 0);
    TestHost::Drain();
    EXPECT_EQ(GetProfileLong("FcsTableColumns", c.key, -1, 0, 1), c.value) << c.key;
  }
  EXPECT_FALSE(table->IsColumnShown(kResultDate));
  EXPECT_TRUE(table->IsColumnShown(kResultChi));
  EXPECT_TRUE(table->IsOrderByCorrelation());
}

TEST_F(FcsDisplayBars, ChoosingFullWritesTheReportTypeAndTheFrameHearsIt) {
  auto print = Make<CFcsPrintDialogBar>();
  Click(print->Toolbar(), kFcsCmdFullReport);
  WaitFor(kFcsCmdFullReport);
  // The default of -1 differs from the expected 2, so a key that was not written fails here.
  EXPECT_EQ(GetProfileLong("FcsPrint", "ReportType", -1, 0, 2), 2);
  EXPECT_TRUE(print->IsFullReport());
  EXPECT_FALSE(print->IsCompressedReport()) << "one of the group";
  // Orientation is set by calls on the bar rather than by clicks, and is tried in both directions
  // to show that it can be undone.
  print->SetLandscape(TRUE);
  EXPECT_TRUE(print->IsLandscape());
  print->SetLandscape(FALSE);
  EXPECT_FALSE(print->IsLandscape());
  print->EnableOrientation(FALSE);
  EXPECT_FALSE(print->Toolbar().IsButtonEnabled(kFcsCmdPortrait));
}

TEST_F(FcsDisplayBars, TheDisplayBarForwardsItsCommandsAndShowsReuseOnlyWhenAViewDoes) {
  auto select = Make<CFcsViewSelectDialogBar>();
  // The checks below reach Reuse by its position, so the test stops here if another button has
  // moved to index 17.
  ASSERT_EQ(select->Toolbar().GetButton(17)->m_commandId, static_cast<int>(kFcsCmdReuse));
  EXPECT_TRUE(select->Toolbar().GetButton(17)->IsHidden()) << "Reuse is hidden after InitBar";
  // The result tells whether the call changed anything: TRUE for the first showing, FALSE for the
  // repeated one and for a command that cannot be shown or hidden.
  EXPECT_TRUE(select->ShowCommand(kFcsCmdReuse, TRUE));
  EXPECT_FALSE(select->Toolbar().GetButton(17)->IsHidden());
  EXPECT_FALSE(select->ShowCommand(kFcsCmdReuse, TRUE)) << "already shown";
  EXPECT_FALSE(select->ShowCommand(kFcsCmdClose, FALSE)) << "Close has no show operation";
  EXPECT_TRUE(select->PressModeButton(kFcsCmdFitMode));
  EXPECT_TRUE(select->Toolbar().IsButtonDown(kFcsCmdFitMode));
  EXPECT_TRUE(select->PressModeButton(kFcsCmdPreviewMode));
  EXPECT_FALSE(select->Toolbar().IsButtonDown(kFcsCmdFitMode)) << "the mode buttons are one group";
  // A refused command is reported by the result, so callers can pass any command and learn whether
  // it was a mode.
  EXPECT_FALSE(select->PressModeButton(kFcsCmdSaveData)) << "not a mode";
  Click(select->Toolbar(), kFcsCmdSaveData);
  WaitFor(kFcsCmdSaveData);
  EXPECT_FALSE(select->IsColumnsButtonDown());
  Click(select->Toolbar(), kFcsCmdColumns);
  WaitFor(kFcsCmdColumns);
  // The button holds its state: one click leaves it down, where a plain command button such as
  // Save Data is only checked for its command.
  EXPECT_TRUE(select->IsColumnsButtonDown());
  EXPECT_TRUE(select->EnableCommand(kFcsCmdInfo, FALSE));
  EXPECT_FALSE(select->Toolbar().IsButtonEnabled(kFcsCmdInfo));
}

// The check boxes of a run stand under one another, the run centred in the
// bar, whatever the lengths of their captions.
TEST_F(FcsDisplayBars, CheckBoxesStandInAColumnCentredInTheBar) {
  auto table = Make<CFcsTableDialogBar>();
  SIZE size{0, 0};
  // Ten by ten is less than the contents need, so size comes back as the bar's own minimum; its
  // width serves for the centring check below.
  table->CalcBarSize(size, 10, 10);
  std::vector<RECT> boxes;
  for (int column : {kResultNumber, kResultDate, kResultChamber, kResultCountsPerMolecule, kResultDiffusionTime1,
                     kResultStructureParameter, kResultChi, kResultCutSections}) {
    RECT r{};
    ::GetWindowRect(table->GetColumnBox(column), &r);
    boxes.push_back(r);
  }
  RECT bar{};
  ::GetWindowRect(table->GetSafeHwnd(), &bar);
  int right = 0, shortest = 1 << 30;
  for (const RECT& r : boxes) {
    EXPECT_EQ(r.left, boxes[0].left) << "a box out of the column";
    right = std::max<int>(right, r.right);
    shortest = std::min<int>(shortest, r.right - r.left);
  }
  // With captions of equal length, centring each box by itself would also line up the left edges.
  // In a bar 120 wide, a box of 80 starts at 20 and one of 60 centred alone at 30, but in a column
  // both start at 20.
  EXPECT_LT(shortest, right - boxes[0].left) << "captions of one length prove nothing";
  // The left margin is compared with the right one, measured from the longest box. An odd
  // remainder cannot be halved: a run of 80 in a width of 121 leaves 20 and 21, hence the
  // tolerance of one pixel. The rectangles are in screen coordinates, so the bar's left edge is
  // subtracted.
  EXPECT_LE(std::abs((boxes[0].left - bar.left) - (size.cx - (right - bar.left))), 1) << "the column is centred";
  RECT order{}, hide{};
  ::GetWindowRect(table->GetOptionBox(0), &order);
  ::GetWindowRect(table->GetOptionBox(1), &hide);
  EXPECT_EQ(order.left, hide.left);
}

// Hovering any button of the display and print bars shows its tooltip: each
// command has its prompt in the string table.
TEST_F(FcsDisplayBars, EveryButtonOfTheDisplayAndPrintBarsHasItsPrompt) {
  auto select = Make<CFcsViewSelectDialogBar>();
  auto print = Make<CFcsPrintDialogBar>();
  std::vector<int> missing;
  int buttons = 0;
  for (CKqvToolbarControl* toolbar : {&select->Toolbar(), &print->Toolbar()})
    for (int i = 0; i < toolbar->GetButtonCount(); ++i) {
      const int command = toolbar->GetButton(i)->m_commandId;
      if (command <= 0) continue;  // a separator
      ++buttons;
      CSafeString prompt;
      // Commands without a prompt are collected instead of failing at once, so a single run names
      // all of them.
      if (!prompt.LoadString(static_cast<UINT>(command)) || prompt.IsEmpty()) missing.push_back(command);
    }
  // Without a minimum count, toolbars with no buttons would pass, as nothing could be missing.
  EXPECT_GE(buttons, 20);
  EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
  CSafeString copy;
  ASSERT_TRUE(copy.LoadString(kFcsCmdCopyGraphs));
  // In an MFC prompt the text before the line feed goes to the status bar and the text after it to
  // the tooltip; here the first part is empty.
  EXPECT_STREQ(copy, "\n\"Copy\" window contents to the clipboard");
}

// The legend boxes stand one row (their height + 2) apart, with one row
// left empty after the fifth.
TEST_F(FcsDisplayBars, TheLegendLeavesOneEmptyRowAfterItsFifthBox) {
  auto correlation = Make<CFcsCorrelationDialogBar>();
  SIZE size{0, 0};
  correlation->CalcBarSize(size, 10, 10);
  RECT boxes[kFcsLegendCount] = {};
  for (int i = 0; i < kFcsLegendCount; ++i) ::GetWindowRect(correlation->GetLegendBox(i), &boxes[i]);
  const int row = boxes[0].bottom - boxes[0].top + 2;
  // With boxes 14 high a row is 16, so the tops lie 16 apart, except for the 32 between the fifth
  // box and the sixth, which has index 5.
  for (int i = 1; i < kFcsLegendCount; ++i)
    EXPECT_EQ(boxes[i].top - boxes[i - 1].top, i == 5 ? 2 * row : row) << i;
}

// The table's boxes stand one row (their height + 2) apart, 4 more pixels
// after the eight column boxes and 8 more after the result columns.
TEST_F(FcsDisplayBars, TheTableGroupsItsBoxesWithFourAndEightPixels) {
  auto table = Make<CFcsTableDialogBar>();
  SIZE size{0, 0};
  table->CalcBarSize(size, 10, 10);
  RECT result{}, type{}, counts{}, cuts{}, colours{};
  ::GetWindowRect(table->GetColumnBox(kResultChannel), &result);
  ::GetWindowRect(table->GetColumnBox(kResultType), &type);
  ::GetWindowRect(table->GetColumnBox(kResultCountsPerMolecule), &counts);
  ::GetWindowRect(table->GetColumnBox(kResultCutSections), &cuts);
  // The label has no accessor, so it is found among the bar's children by its caption; a changed
  // caption stops the test here.
  HWND label = ::FindWindowExA(table->GetSafeHwnd(), nullptr, nullptr, "Colors");
  ASSERT_NE(label, nullptr);
  ::GetWindowRect(label, &colours);
  const int row = type.bottom - type.top + 2;
  // With boxes 14 high the three distances are 16 within a group, 20 after the column boxes and 24
  // before the colours.
  EXPECT_EQ(type.top - result.top, row);
  EXPECT_EQ(counts.top - type.top, row + 4);
  EXPECT_EQ(colours.top - cuts.top, row + 8);
}

TEST_F(FcsDisplayBars, BarsAreAsWideAsTheirWidestElementAndKeepTheProposedSize) {
  auto table = Make<CFcsTableDialogBar>();
  SIZE wide{0, 0}, narrow{0, 0};
  table->CalcBarSize(narrow, 10, 10);
  table->CalcBarSize(wide, 400, 2000);
  EXPECT_GT(narrow.cx, 60);
  // Twenty-five rows of at least 14 pixels make 350, a lower bound that does not depend on the
  // exact font height.
  EXPECT_GT(narrow.cy, 25 * 14) << "every row";
  // A proposal larger than the contents is returned unchanged, while the one of ten by ten was
  // raised to what they need.
  EXPECT_EQ(wide.cx, 400);
  EXPECT_EQ(wide.cy, 2000);
}

}  // namespace
