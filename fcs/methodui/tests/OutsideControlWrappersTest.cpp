// The position and fit tables, the option button and the transmission
// slider over the outside control library, hosted by class identifier in a
// dialog; positions written to and read from the FCS display server's
// current sample carrier.
#include <memory>
#include <string>
#include <vector>

#include "fcs/methodui/dialogs/OutsideControlWrappers.h"
#include "fcs/methodui/tests/FluxpanelTestSupport.h"
#include "interfaces/controls/OutsideControls.h"
#include "platform/afx/Dialog.h"
#include "platform/afx/OleControlSite.h"
#include "platform/win/Dialogs.h"

namespace {

using namespace fluxpanel::testing;

// Runs the table, option button and slider wrappers against real controls in a dialog built from
// the script below, whose control ids must match these constants. The controls are named there by
// class identifier, so their library is registered before the dialog is created. The position
// table also needs a link, through which it writes its rows to the server's current carrier and
// reads them back. Each test sets cells or values through a wrapper and reads back what the
// control, label or carrier then holds.
constexpr int kLabel = 1001, kOption = 1020, kSlider = 2250, kTable = 1300;
const char* const kScript = R"(
960 DIALOGEX 0, 0, 260, 200
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION
CAPTION "Positions"
FONT 8, "MS Sans Serif"
BEGIN
  CONTROL "", 1001, "{A43ED4E6-18AC-11D1-A981-0020AF394243}", WS_VISIBLE, 10, 10, 80, 10
  CONTROL "Auto", 1020, "{8DF506DA-B711-11D0-A379-0020AF394243}", WS_VISIBLE, 140, 30, 50, 14
  CONTROL "", 2250, "{FD7002D3-7FA7-11D0-A302-0020AF394243}", WS_VISIBLE, 10, 100, 200, 14
  CONTROL "", 1300, "{3484B1AC-CD77-11D2-8BB9-00C04FA9E953}", WS_VISIBLE, 10, 120, 240, 70
END
)";

class OutsideControlWrappersTest : public CorvistoFixture {
 protected:
  void SetUp() override {
    CorvistoFixture::SetUp();
    ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(OUTSIDE_CONTROLS_PATH), S_OK);
    // SetUp runs for each test, but the script is added once per process; later tests reuse the
    // result.
    static bool added = yrel::platform::AddDialogScript(nullptr, kScript);
    ASSERT_TRUE(added);
    AfxEnableControlContainer();
    ASSERT_TRUE(dialog.CreateIndirect(yrel::platform::FindDialogResource(nullptr, MAKEINTRESOURCE(960)), nullptr));
    ASSERT_TRUE(table.Attach(GetDlgItem(dialog.m_hWnd, kTable)));
    link = std::make_unique<CFcsServerLink>();
    // AttachDispatch takes over a reference without adding one, so the AddRef gives the link its
    // own to release.
    darvo.AddRef();
    link->darvo.AttachDispatch(&darvo);
    corvisto.p->AddRef();
    link->corvisto.AttachDispatch(corvisto.p);
  }
  void TearDown() override {
    // The wrappers let go while their windows still exist, and the link drops its references
    // before the base fixture shuts the server down.
    table.Detach();
    slider.Detach();
    if (dialog.m_hWnd) dialog.DestroyWindow();
    link.reset();
    CorvistoFixture::TearDown();
  }
  // Reads a column from top to bottom; column 0 holds the row number, 1 to 3 hold x, y and z.
  std::vector<std::string> Column(LONG column) {
    std::vector<std::string> texts;
    for (LONG r = 0; r < table.RowCount(); ++r) texts.push_back(table.GetCellText(r, column).str());
    return texts;
  }
  std::string Label() {
    char text[64] = {};
    GetDlgItemTextA(dialog.m_hWnd, kLabel, text, sizeof(text));
    return text;
  }

  CDialog dialog;
  CTable table;
  CTransmissionSlider slider;
  std::unique_ptr<CFcsServerLink> link;
};

TEST_F(OutsideControlWrappersTest, PositionsAreNumberedAndRenumberedAfterADeletion) {
  table.SetProperty(outside::kTableColumns, VT_I4, 4L);
  table.SetupPositionTable(link.get());
  table.AddPosition(1.25, -2.0, 3.04);
  table.AddPosition(10, 20, 30);
  table.AddPosition(-5.55, 0, 7);
  EXPECT_EQ(table.CurrentPosition(), 2) << "the added row is current";
  // One decimal is shown. 1.25 lies exactly halfway and goes to the even digit, 1.2; -5.55 is held
  // slightly nearer to zero than written and gives -5.5.
  EXPECT_EQ(Column(1), (std::vector<std::string>{"1.2", "10.0", "-5.5"}));
  // Rows count from 0, so this deletes the 10, 20, 30 row and the third one moves up to number 2.
  table.SelectRow(1);
  EXPECT_TRUE(table.DeleteCurrentPosition());
  EXPECT_EQ(Column(0), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(Column(3), (std::vector<std::string>{"3.0", "7.0"}));
  EXPECT_TRUE(table.ClearPositions());
  EXPECT_FALSE(table.ClearPositions()) << "no rows left";
}

TEST_F(OutsideControlWrappersTest, PositionsGoToTheCurrentCarrierInMetresAndComeBackOnlyWhenTheCountDiffers) {
  table.SetProperty(outside::kTableColumns, VT_I4, 4L);
  table.SetupPositionTable(link.get());
  ASSERT_TRUE(link->SelectSampleCarrier("single coverslip"));
  for (int i = 0; i < 4; ++i) table.AddPosition(100.0 * i, 10.0 - 50.0 * i, 2.5);
  table.SetCellText(2, 2, "");  // keeps the number read before it: x of that row
  table.WritePositionsToCarrier();
  CKqvProxy<IFcsSampleCarrier>& carrier = link->parameters.sampleCarrier.driver;
  ASSERT_EQ(carrier.get_NumberSamplePositions(), 4);
  // The table holds micrometres: row 3 has x = 300, which becomes 300e-6 m.
  EXPECT_DOUBLE_EQ(carrier.get_SamplePositionX(3L), 300e-6);
  EXPECT_DOUBLE_EQ(carrier.get_SamplePositionY(3L), -140e-6);
  // This row's own y was -90 before its cell was emptied; its x of 200 arrives instead.
  EXPECT_DOUBLE_EQ(carrier.get_SamplePositionY(2L), 200e-6);
  EXPECT_DOUBLE_EQ(carrier.get_SamplePositionZ(1L), 2.5e-6);

  table.SetCellText(0, 1, "edited");  // same count: the table is not reread
  table.ReadPositionsFromCarrier();
  EXPECT_EQ(table.GetCellText(0, 1).str(), "edited");
  EXPECT_EQ(table.CurrentPosition(), 0);
  // Three rows against the carrier's four force a full reread, which also replaces "edited" with
  // 0.0 and brings row 2's y back as 200.0.
  table.DeleteRow(3);
  table.ReadPositionsFromCarrier();
  EXPECT_EQ(Column(1), (std::vector<std::string>{"0.0", "100.0", "200.0", "300.0"}));
  EXPECT_EQ(Column(2), (std::vector<std::string>{"10.0", "-40.0", "200.0", "-140.0"}));
  EXPECT_EQ(table.CurrentPosition(), 0);
}

TEST_F(OutsideControlWrappersTest, FitValuesAreShownWithTheirRowsPrecision) {
  // Rows 0 and 12 cut the fraction off, while 6 and 10 round to a whole number. A negative value
  // blanks rows 0 and 2, but in row 13 it reads "max", as a huge one does.
  const struct {
    LONG row;
    double value;
    const char* text;
  } cases[] = {{0, 2.9, "2"},      {1, 12.5, "12"},    {6, 3.7, "4"},     {7, 0.12345, "0.123"}, {8, 1.0, "1.000"},
               {9, 2.25, "2.2"},   {10, 99.6, "100"},  {11, 0.125, "0.12"}, {12, 7.9, "7"},     {13, 5, "5"},
               {13, -1, "max"},    {13, 3e10, "max"},  {2, -1, ""},       {0, -0.5, ""}};
  table.SetupFitTable(3);
  EXPECT_EQ(table.RowCount(), 14);
  for (const auto& c : cases) {
    // All cases share one table, so a later value must replace an earlier text: row 0 goes from
    // "2" to empty.
    table.SetFitValue(c.row, 2, c.value);
    EXPECT_EQ(table.GetCellText(c.row, 2).str(), c.text) << c.row << " " << c.value;
  }
}

TEST_F(OutsideControlWrappersTest, TheTransmissionSliderStepsThroughItsScaleAndLabelsThePercentage) {
  ASSERT_TRUE(slider.Attach(dialog.m_hWnd, kSlider, kLabel));
  EXPECT_EQ(Label(), "0.1 %");
  EXPECT_DOUBLE_EQ(slider.Fraction(), 0.001);
  // A fraction between two steps goes up to the next one, as 0.0071 goes to 0.01 while 0.007
  // stays. Values outside the scale end at its first or last step, 0 or 17.
  const struct {
    double set;
    double position;
    double fraction;
    const char* label;
  } cases[] = {{0.004, 3, 0.005, "0.5 %"}, {0.06, 10, 0.07, "7 %"}, {0.007, 4, 0.007, "0.7 %"},
               {0.0071, 5, 0.01, "1 %"},  {2.0, 17, 1.0, "100 %"}, {0.0, 0, 0.001, "0.1 %"}};
  for (const auto& c : cases) {
    slider.SetFraction(c.set);
    EXPECT_DOUBLE_EQ(slider.Slider().GetValue(), c.position) << c.set;
    EXPECT_DOUBLE_EQ(slider.Fraction(), c.fraction) << c.set;
    EXPECT_EQ(Label(), c.label) << c.set;
  }
  COptionButton option;
  ASSERT_TRUE(option.Attach(GetDlgItem(dialog.m_hWnd, kOption)));
  for (BOOL state : {TRUE, FALSE}) {
    option.SetState(state);
    // Starts as the opposite of the expected state, so a read that delivers nothing fails the
    // comparison.
    BOOL shown = !state;
    option.GetProperty(outside::kButtonValue, VT_BOOL, &shown);
    EXPECT_EQ(shown, state);
  }
  // The button is local to this test and TearDown does not know it, so it is detached here while
  // the dialog still exists.
  option.Detach();
}

}  // namespace
