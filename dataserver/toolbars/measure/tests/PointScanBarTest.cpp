#include "dataserver/toolbars/measure/PointScanDialogBar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/session/SessionOptionsPart.h"
#include "dataserver/session/UserOptions.h"
#include "dataserver/toolbars/testing/BarHostFrame.h"
#include "dataserver/toolbars/testing/BarPictureChecks.h"
#include "dataserver/toolbars/testing/ButtonPictureResources.h"
#include "platform/win/VirtualKeys.h"

namespace {

// The point-scan view stand-in: what the view reads of the bar at each
// command it handles (edit notifications, code other than 0, it ignores).
struct PointScanTestView {
  // The state is read when the commands are taken, not when they were sent. Several commands taken
  // together therefore all show the same, latest values.
  struct Seen {
    int id;
    BOOL cycles, range, automatic;
    int cycleCount;
    double seconds;
    int average;
  };
  std::vector<Seen> Handle(BarHostFrame& host, const CPointScanDialogBar& bar) {
    std::vector<Seen> seen;
    for (const auto& c : host.TakeCommands())
      if (c.code == 0)
        seen.push_back({c.id, bar.IsScalingCycles(), bar.IsScalingTimeRange(), bar.IsScalingAutomatic(), bar.m_cycles,
                      bar.m_timeRange, bar.GetAverage()});
    return seen;
  }
};

class PointScanBarTest : public ReportingTest {
 protected:
  // The order counts: the session part is built on the options, and the host must be linked to the
  // session before Open, so that the new bar finds the stored values. They mean automatic scaling,
  // one diagram per channel, 10000 cycles and 0.25 s.
  void SetUp() override {
    ReportingTest::SetUp();
    app->SetRegistryKey("Yrel");
    app->m_pszProfileName = "PointScanBarTest";
    options = std::make_unique<CUserOptions>();
    options->SetPointScanScalingType(0);
    options->SetPointScanDiagramType(1);
    options->SetPointScanCycleRange(10000);
    options->SetPointScanSecondsRange(0.25);
    session = std::make_unique<CSessionOptionsPart>(*options);
    host = BarHostFrame::Open(RECT{10, 10, 610, 760});
    ASSERT_NE(host, nullptr);
    host->m_session.m_linkA = session.get();
    bar = Open();
    ASSERT_NE(bar, nullptr);
  }
  // The bars go first, while their frame still exists, then the frame, and Pump works off what its
  // closing left behind. The session refers to the options and so has to be released before them.
  void TearDown() override {
    bars.clear();
    if (::IsWindow(host->m_hWnd)) host->DestroyWindow();
    Pump();
    session.reset();
    options.reset();
    ReportingTest::TearDown();
  }
  // Bars from earlier calls stay in the vector until TearDown, so several can be open at once and
  // older pointers remain valid. Commands sent while opening are discarded, so a test sees only
  // its own.
  CPointScanDialogBar* Open() {
    bars.push_back(std::make_unique<CPointScanDialogBar>());
    CPointScanDialogBar* made = bars.back().get();
    if (!host->AddBar(made, false, false) || !host->ShowBar(made, TRUE)) return nullptr;
    host->TakeCommands();
    return made;
  }
  static void Click(CKqvToolbarControl& toolbar, int id) {
    RECT r{};
    ASSERT_TRUE(toolbar.GetButtonRectById(id, &r));
    const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    toolbar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    toolbar.SendMessage(WM_LBUTTONUP, 0, at);
    Pump();  // the toolbar posts to the bar
  }
  // Text set from code does not count as modified, so the flag is set before Return commits the
  // entry, as if a user had typed it.
  static void Type(CEdit& edit, const char* text) {
    edit.SetWindowText(text);
    edit.SendMessage(EM_SETMODIFY, TRUE);
    edit.SendMessage(WM_CHAR, VK_RETURN);
    Pump();
  }
  static std::string Text(CWnd& w) {
    char buffer[64] = {};
    ::GetWindowTextA(w.m_hWnd, buffer, sizeof buffer);
    return buffer;
  }
  // A field counts as shown only if it is both visible and enabled; one that is merely greyed does
  // not pass.
  static bool Shown(CWnd& w) { return ::IsWindowVisible(w.m_hWnd) && ::IsWindowEnabled(w.m_hWnd); }

  std::unique_ptr<CUserOptions> options;
  std::unique_ptr<CSessionOptionsPart> session;
  BarHostFrame* host = nullptr;
  std::vector<std::unique_ptr<CPointScanDialogBar>> bars;
  CPointScanDialogBar* bar = nullptr;
  PointScanTestView view;
};

// The diagram and table buttons show their pictures (the scaling buttons
// have none), raised, sunken and disabled as the toolbar control composes them.
TEST_F(PointScanBarTest, TheDiagramAndTableButtonsShowTheirPicturesInEachLook) {
  const ScopedButtonPictures pictures;
  ASSERT_TRUE(pictures.Added());
  // Opened after the pictures were added, unlike the fixture's bar, so its buttons can pick them
  // up.
  CPointScanDialogBar* shown = Open();
  ASSERT_NE(shown, nullptr);
  const std::vector<CKqvToolbarControl*> toolbars = {&shown->m_diagram, &shown->m_table};
  ExpectPicturesOnEveryButton("Point scan", toolbars, true);
  ExpectFacesComposeThePictures("Point scan", toolbars);
  for (int i = 0; i < shown->m_scaling.GetButtonCount(); ++i)
    EXPECT_EQ(shown->m_scaling.GetButton(i)->GetImage(), nullptr) << "scaling button " << i;
}

}  // namespace

TEST_F(PointScanBarTest, StartsWithTheStoredScalingAndLayoutAndNoSymbols) {
  // Stored scaling 0 is automatic, 1 the time range and 2 cycles, and exactly one getter is true
  // for each. Stored diagram 0 is all in one, 1 is per channel.
  struct Case {
    long scaling, diagram;
    BOOL automatic, range, cycles, allInOne;
  } cases[] = {{0, 0, TRUE, FALSE, FALSE, TRUE}, {1, 1, FALSE, TRUE, FALSE, FALSE}, {2, 0, FALSE, FALSE, TRUE, TRUE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scaling);
    options->SetPointScanScalingType(c.scaling);
    options->SetPointScanDiagramType(c.diagram);
    CPointScanDialogBar* made = Open();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->IsScalingAutomatic(), c.automatic);
    EXPECT_EQ(made->IsScalingTimeRange(), c.range);
    EXPECT_EQ(made->IsScalingCycles(), c.cycles);
    EXPECT_EQ(made->IsAllInOneDiagram(), c.allInOne);
    EXPECT_EQ(made->IsDiagramPerChannel(), !c.allInOne);
  }
  EXPECT_EQ(bar->m_diagram.GetVisibleCount(), 2) << "Mono is hidden";
  // Even when the hidden button is pressed from code, the bar must not report symbols.
  bar->m_diagram.PressButton(kCmdPointScanMono, TRUE);
  EXPECT_FALSE(bar->UsesSymbols());
  EXPECT_EQ(bar->GetAverage(), 1);
  EXPECT_EQ(bar->m_cycles, 10000);
  EXPECT_DOUBLE_EQ(bar->m_timeRange, 0.25);
}

TEST_F(PointScanBarTest, ScalingChoosesWhichRangeFieldIsShownAndIsKeptInTheOptions) {
  // Scaling starts out automatic, so that button comes last and each click makes a real change. At
  // most one range field is shown, and none for automatic; the average stays visible throughout.
  struct Case {
    int button;
    long stored;
    bool range, cycles;
  } cases[] = {{kCmdPointScanTimeRange, 1, true, false},
               {kCmdPointScanCycles, 2, false, true},
               {kCmdPointScanAutomatic, 0, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Click(bar->m_scaling, c.button);
    EXPECT_EQ(options->GetPointScanScalingType(), c.stored);
    EXPECT_EQ(Shown(bar->m_timeRangeEdit), c.range);
    EXPECT_EQ(Shown(bar->m_timeRangeSpin), c.range);
    EXPECT_EQ(Shown(bar->m_cyclesEdit), c.cycles);
    EXPECT_EQ(Shown(bar->m_cyclesSpin), c.cycles);
    EXPECT_TRUE(Shown(bar->m_averageEdit));
    EXPECT_TRUE(Shown(bar->m_averageSpin));
    // Taking the commands in each round empties the queue, which is why exactly one is expected
    // per click.
    const auto seen = view.Handle(*host, *bar);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].id, c.button);
    EXPECT_EQ(seen[0].range, c.range) << "the view sees the new scaling";
  }
  // The loop ended on automatic, so a stored choice is made again to tell the next bar's start
  // from the default.
  Click(bar->m_scaling, kCmdPointScanTimeRange);
  CPointScanDialogBar* next = Open();
  ASSERT_NE(next, nullptr);
  EXPECT_TRUE(next->IsScalingTimeRange()) << "the next point-scan bar starts with it";
}

TEST_F(PointScanBarTest, TheTimeRangeIsShownInMillisecondsAndKeptInSeconds) {
  Click(bar->m_scaling, kCmdPointScanTimeRange);
  // Takes away the scaling click's command, so the typed value's command is the only one found
  // later.
  view.Handle(*host, *bar);
  EXPECT_EQ(Text(bar->m_timeRangeEdit), "250");
  // The field is in milliseconds: the stored 0.25 s reads as 250, and a typed 5 is kept as 0.005
  // s.
  Type(bar->m_timeRangeEdit, "5");
  EXPECT_DOUBLE_EQ(bar->m_timeRange, 0.005);
  EXPECT_DOUBLE_EQ(options->GetPointScanSecondsRange(), 0.005);
  const auto seen = view.Handle(*host, *bar);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].id, kPointScanTimeRangeEdit);
  EXPECT_DOUBLE_EQ(seen[0].seconds, 0.005);
  Type(bar->m_timeRangeEdit, "200000");  // 200 s is beyond 100 s
  // An entry beyond the limit is refused, not cut to 100 s, so the previous value stays.
  EXPECT_DOUBLE_EQ(bar->m_timeRange, 0.005);
}

TEST_F(PointScanBarTest, CyclesStepByThousandsWithinTheirRangeAndReachTheOptions) {
  Click(bar->m_scaling, kCmdPointScanCycles);
  view.Handle(*host, *bar);
  // Arrow keys move by 1000 and page keys by 10000, each step starting from the last: 10000,
  // 11000, 21000, 20000 and back to 10000.
  struct Step {
    int key, cycles;
  } steps[] = {{VK_UP, 11000}, {VK_PRIOR, 21000}, {VK_DOWN, 20000}, {VK_NEXT, 10000}};
  for (const Step& s : steps) {
    bar->m_cyclesEdit.SendMessage(WM_KEYDOWN, s.key, 0);
    bar->m_cyclesEdit.SendMessage(WM_KEYUP, s.key, 0);
    EXPECT_EQ(bar->m_cycles, s.cycles) << s.key;
    EXPECT_EQ(options->GetPointScanCycleRange(), s.cycles);
  }
  // A typed value need not be a multiple of the step. Page down from 150 would go far below zero
  // and stops at the minimum of 100.
  Type(bar->m_cyclesEdit, "150");
  EXPECT_EQ(bar->m_cycles, 150);
  bar->m_cyclesEdit.SendMessage(WM_KEYDOWN, VK_NEXT, 0);
  bar->m_cyclesEdit.SendMessage(WM_KEYUP, VK_NEXT, 0);
  EXPECT_EQ(bar->m_cycles, 100) << "not below 100";
  Type(bar->m_averageEdit, "12");
  EXPECT_EQ(bar->GetAverage(), 12);
  EXPECT_EQ(options->GetPointScanCycleRange(), 100) << "the average is no option";
}

TEST_F(PointScanBarTest, CopyAndSaveFollowShowTableWhileATableIsAvailable) {
  auto copy = [&] { return bar->m_table.IsButtonEnabled(kCmdPointScanCopyTable) != FALSE; };
  auto save = [&] { return bar->m_table.IsButtonEnabled(kCmdPointScanSaveTable) != FALSE; };
  // The show-table button starts out released, so there is nothing to copy yet.
  EXPECT_FALSE(copy());
  Click(bar->m_table, kCmdPointScanShowTable);
  EXPECT_TRUE(bar->IsShowTable());
  EXPECT_TRUE(copy());
  EXPECT_TRUE(save());
  bar->EnableShowTable(FALSE);
  EXPECT_FALSE(bar->m_table.IsButtonEnabled(kCmdPointScanShowTable));
  // Disabling the show-table button takes copy along, although nobody has released the button.
  EXPECT_FALSE(copy());
  bar->m_tableAvailable = 0;
  bar->EnableShowTable(TRUE);
  EXPECT_FALSE(copy()) << "no table to copy";
  bar->m_tableAvailable = 1;
  // Writing the member directly updates no button, so EnableShowTable is called again to work out
  // copy and save anew.
  bar->EnableShowTable(TRUE);
  EXPECT_TRUE(copy());
  EXPECT_TRUE(save());
}

TEST_F(PointScanBarTest, SpareHeightDropsTheScalingGroupHalfWayAndTheTableToTheBottom) {
  // Zero for both sizes asks for the natural layout. The rectangles are copied next because each
  // further CalcLayout overwrites them.
  const CSize natural = bar->CalcLayout(0, 0);
  const RECT scaling = bar->m_scalingRect, table = bar->m_tableRect, average = bar->m_averageEditRect;
  EXPECT_EQ(bar->m_titleRect.top, 4);
  EXPECT_EQ(bar->m_diagramRect.top, bar->m_diagramLabelRect.bottom);
  EXPECT_LT(bar->m_rangeEditRect.right, bar->m_rangeSpinRect.left);
  EXPECT_EQ(bar->m_rangeSpinRect.right, bar->m_scalingRect.right) << "right-aligned";
  // Of 100 spare pixels, the scaling group moves down by half, 50, while the table and the average
  // field move by all 100 and so keep to the bottom.
  const CSize tall = bar->CalcLayout(0, natural.cy + 100);
  EXPECT_EQ(tall.cy, natural.cy + 100);
  EXPECT_EQ(bar->m_scalingRect.top, scaling.top + 50);
  EXPECT_EQ(bar->m_tableRect.top, table.top + 100);
  EXPECT_EQ(bar->m_averageEditRect.top, average.top + 100);
  // Height 0 asks for the natural height again. The 40 extra pixels of width are split between
  // both sides, which moves the content 20 to the right.
  const CSize wide = bar->CalcLayout(natural.cx + 40, 0);
  EXPECT_EQ(wide.cx, natural.cx + 40);
  EXPECT_EQ(bar->m_scalingRect.left, scaling.left + 20) << "content centred";
}
