// "Result Handling", the method optimization window's third page, against
// the FCS display server on the simulated instrument: the fit table's
// columns after the configuration page's correlations, its entries checked
// against their ranges, rounded to their steps and stored as start values
// or left free, and the data handling written into the current parameters.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "fcs/methodui/pages/MethodOptimizationDialog.h"
#include "fcs/methodui/tests/SimulatedInstrumentFixture.h"
#include "platform/win/Controls.h"
#include "platform/win/gdi/WinGdi.h"

namespace develop_evaluate_test {
namespace {

using namespace fluxpanel::testing;

constexpr const char* kDichroic = "488/633 CC  (RhGreen/Cy5)";

// Works with two pages of one window: beam path and correlations are set on the configuration
// page, and the fit table on the evaluation page follows them. Results are read from the link's
// parameters.
class DevelopEvaluateTest : public SimulatedInstrumentFixture {
 protected:
  void TearDown() override {
    if (window.m_hWnd) window.DestroyWindow();
    // The window outlives the fixture's link: it lets the link go first.
    window.AttachLink(nullptr);
    SimulatedInstrumentFixture::TearDown();
  }
  // The beam path is chosen before the page is activated, so that the table is set up with all
  // three correlations in use. Messages raised on the way are dropped, and a test's first Asked()
  // reports only its own.
  void Open() {
    window.AttachLink(link.get());
    ASSERT_TRUE(window.CreateModeless());
    ASSERT_NE(page().m_hWnd, nullptr);
    Choose(kDichroic);  // all three correlations in use
    ASSERT_EQ(link->parameters.driver.get_CorrelationCount(), 3);
    page().ActivatePage();
    yrel::platform::TakeUiCalls();
  }
  CDevelopEvaluate& page() { return window.EvaluationPage(); }
  CTable& table() { return page().FitTable(); }
  // Selecting by message does not notify the page, so the change is reported by hand, here without
  // a control handle: the id and code in wParam are enough.
  void Choose(const char* name) {
    HWND conf = window.ConfigurationPage().m_hWnd;
    const LRESULT index = SendDlgItemMessageA(conf, 1011, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                              reinterpret_cast<LPARAM>(name));
    ASSERT_NE(index, CB_ERR) << name;
    SendDlgItemMessageA(conf, 1011, CB_SETCURSEL, index, 0);
    SendMessageA(conf, WM_COMMAND, MAKEWPARAM(1011, CBN_SELCHANGE), 0);
  }
  // Unticks a correlation on the configuration page, not on the page under test.
  void Untick(int id) {
    HWND conf = window.ConfigurationPage().m_hWnd;
    CheckDlgButton(conf, id, BST_UNCHECKED);
    SendMessageA(conf, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
  }
  std::string Cell(LONG row, LONG column) { return std::string(static_cast<LPCSTR>(table().GetCellText(row, column))); }
  static std::string Asked() {
    std::string asked;
    for (const yrel::platform::UiCall& call : yrel::platform::TakeUiCalls()) asked += "[" + call.text + "] ";
    return asked;
  }

  CMethodOptimizationDlg window;
};

TEST_F(DevelopEvaluateTest, EntriesAreCheckedRoundedAndStoredAsStartValuesOrLeftFree) {
  Open();
  ASSERT_EQ(page().Columns(), 3) << "two channels: channel 1, channel 2 and cross";
  CKqvProxy<IFcsMeasureParameters>& p = link->parameters.driver;
  const struct {
    LONG row, column;
    const char* entry;
    const char* refusal;  // the row's message inside "Invalid value.", or null when taken
    // Entries are rounded to their row's step: "1.4" becomes "1", "12.34567" becomes "12.346",
    // "5.26" becomes "5.3" and "0.333" becomes "0.33".
    const char* shown;    // the cell after a taken entry
    // The table and the parameters use different units: "1" in row 1 is stored as 1e-6, "56" in
    // row 4 as 0.56, while rows 8 and 9 are stored as shown.
    double stored;        // in the member's unit
    // 0 is a fixed start value and 1 is left free, which is what an empty cell in row 1 gives. Row
    // 0 has no type, so its 0 is not looked at.
    LONG type;
  } cases[] = {
      {0, 0, "", "Please enter 1, 2 or 3.", nullptr, 0, 0},
      {0, 0, "4", "Please enter 1, 2 or 3.", nullptr, 0, 0},
      {0, 0, "2", nullptr, "2", 2, 0},
      {1, 0, "0.4", "Please enter a value between 1 and 10000.", nullptr, 0, 0},
      {1, 0, "1.4", nullptr, "1", 1e-6, 0},
      {1, 1, "12abc", "Please enter a value between 1 and 10000.", nullptr, 0, 0},
      {1, 1, "", nullptr, "", -1, 1},
      {4, 1, "55.5", nullptr, "56", 0.56, 0},
      {8, 2, "12.34567", nullptr, "12.346", 12.346, 0},
      {7, 0, "0.0001", "Please enter a value between 0.001 and 1000.", nullptr, 0, 0},
      {9, 2, "5.26", nullptr, "5.3", 5.3, 0},
      {11, 1, "0.333", nullptr, "0.33", 0.33e-6, 0},
  };
  // The cases share one table and run in order, so entries taken earlier stay in it and are
  // checked again by each later apply.
  for (const auto& c : cases) {
    table().SetCellText(c.row, c.column, c.entry);
    const bool taken = page().ApplyPage(CDevelopControlParent::kApplyBeforeStore) != FALSE;
    const std::string asked = Asked();
    if (c.refusal) {
      EXPECT_FALSE(taken) << c.row << "/" << c.column << " " << c.entry;
      EXPECT_EQ(asked, std::string("[Invalid value. -\n") + c.refusal + "] ") << c.entry;
      // A refused entry left in place would make every later apply fail as well. Row 0 may not be
      // empty and gets "1"; in the other rows an empty cell is valid.
      table().SetCellText(c.row, c.column, c.row == 0 ? "1" : "");  // back to something valid
      continue;
    }
    ASSERT_TRUE(taken) << c.row << "/" << c.column << " " << c.entry << asked;
    EXPECT_EQ(Cell(c.row, c.column), c.shown) << "rounded in the table";
    // The number of components is a whole number with no type beside it, so it is compared
    // directly.
    if (c.row == 0) {
      EXPECT_EQ(p.get_FitNumberComponents(c.column), c.stored);
      continue;
    }
    // Remembers the row, so that the matching value can be read below once its type is checked.
    // Row 7 is absent because its only case is refused and never gets here.
    DISPID value = 0;
    switch (c.row) {
      case 1: EXPECT_EQ(p.get_FitDiffusionTime1Type(c.column), c.type); value = 1; break;
      case 4: EXPECT_EQ(p.get_FitFraction1Type(c.column), c.type); value = 4; break;
      case 8: EXPECT_EQ(p.get_FitNumberParticlesType(c.column), c.type); value = 8; break;
      case 9: EXPECT_EQ(p.get_FitStructureParamType(c.column), c.type); value = 9; break;
      case 11: EXPECT_EQ(p.get_FitTripletLifetimeType(c.column), c.type); value = 11; break;
      default: FAIL() << c.row;
    }
    // A free entry has no start value to compare; its -1 in the table is only a filler.
    if (c.type != 0) continue;
    const double stored = value == 1   ? p.get_FitDiffusionTime1(c.column)
                          : value == 4 ? p.get_FitFraction1(c.column)
                          : value == 8 ? p.get_FitNumberParticles(c.column)
                          : value == 9 ? p.get_FitStructureParam(c.column)
                                       : p.get_FitTripletLifetime(c.column);
    // The tolerance is relative because the values range from 1e-6 to above 12; a fixed one fit
    // for the large values would let errors in the small ones pass.
    EXPECT_NEAR(stored, c.stored, std::abs(c.stored) * 1e-9) << c.row << "/" << c.column;
  }
}

TEST_F(DevelopEvaluateTest, AColumnWhoseCorrelationIsOffIsNeitherCheckedNorWritten) {
  Open();
  CKqvProxy<IFcsMeasureParameters>& p = link->parameters.driver;
  // A marker that differs from anything the table is given here: still finding 3 after the apply
  // proves the column was not written.
  p.put_FitNumberComponents(1L, 3L);
  Untick(1175);  // channel 2 off
  ASSERT_FALSE(window.ConfigurationPage().IsCorrelationUsed(1));
  table().SetCellText(0, 1, "");  // would be refused
  // A valid change in a column still in use shows that the apply did write, so the kept 3 is not
  // due to nothing having happened.
  table().SetCellText(0, 0, "2");
  ASSERT_TRUE(page().ApplyPage(CDevelopControlParent::kApplyBeforeStore)) << Asked();
  EXPECT_EQ(p.get_FitNumberComponents(1L), 3) << "kept";
  EXPECT_EQ(p.get_FitNumberComponents(0L), 2);
}

TEST_F(DevelopEvaluateTest, TheDataHandlingGoesIntoTheParametersWithBothThresholdsFromTheSlider) {
  Open();
  HWND h = page().m_hWnd;
  CBSlider deviation;
  ASSERT_TRUE(deviation.Attach(GetDlgItem(h, 1275)));
  deviation.SetValue(35.0);
  deviation.Detach();
  // Selecting by message is silent, so the page is told of the change separately.
  SendDlgItemMessageA(h, 1127, CB_SETCURSEL, 1, 0);  // dust filter on
  SendMessageA(h, WM_COMMAND, MAKEWPARAM(1127, CBN_SELCHANGE), 0);
  SendDlgItemMessageA(h, 1131, CB_SETCURSEL, 0, 0);
  for (int id : {1141, 1160}) CheckDlgButton(h, id, BST_CHECKED);
  CheckDlgButton(h, 1136, BST_UNCHECKED);
  // Clears the whole group from 1182 to 1192 and sets 1188, which is expected as print mode 2
  // below.
  CheckRadioButton(h, 1182, 1192, 1188);
  ASSERT_TRUE(page().ApplyPage(CDevelopControlParent::kApplyBeforeStore)) << Asked();
  CKqvProxy<IFcsMeasureParameters>& p = link->parameters.driver;
  // Both thresholds are 100 less the slider's value: 35 gives 65.
  EXPECT_DOUBLE_EQ(p.get_AutoCutThresholdHighIntensity(), 65.0);
  EXPECT_DOUBLE_EQ(p.get_AutoCutThresholdLowIntensity(), 65.0);
  EXPECT_NE(p.get_AutoCut(), 0);
  EXPECT_EQ(p.get_FitAverageType(), 0);
  EXPECT_EQ(p.get_DisplayCountRate(), 0);
  EXPECT_NE(p.get_DisplayCountRateHistogram(), 0);
  EXPECT_NE(p.get_AutoSavePulseDensityHistogram(), 0);
  EXPECT_NE(p.get_AutoSaveFitResults(), 0) << "fit results are always saved";
  EXPECT_EQ(p.get_AutoPrintMode(), 2) << "Standard";
  // Changed behind the page's back; the notification must move the radio button from 1188 to 1192.
  p.put_AutoPrintMode(3L);
  page().OnPageNotify(511, nullptr);
  EXPECT_EQ(IsDlgButtonChecked(h, 1192), BST_CHECKED) << "reloaded from the parameters";
}

TEST_F(DevelopEvaluateTest, AWrittenFitResultReloadsItsColumnOnly) {
  Open();
  CKqvProxy<IFcsMeasureParameters>& p = link->parameters.driver;
  // Both columns get the same value, with type 0 so that it shows as a start value. Whichever cell
  // then reads "7.0" has been reloaded.
  for (LONG column : {0L, 2L}) {
    p.put_FitStructureParam(column, 7.0);
    p.put_FitStructureParamType(column, 0L);
  }
  // The notification counts correlations from 1 and the table its columns from 0, so 3 means
  // column 2.
  VARIANT number = Long(3);
  page().OnPageNotify(16, &number);
  EXPECT_EQ(Cell(9, 2), "7.0") << "the cross column";
  EXPECT_NE(Cell(9, 0), "7.0") << "channel 1 not reloaded";
}

// Every shown check box and radio button of the page shows its caption whole: the
// text in the control's font, after the box, within the control; a
// multi-line one's words wrapped into its height.
TEST_F(DevelopEvaluateTest, EveryCheckBoxShowsItsWholeCaption) {
  Open();
  std::vector<std::string> cut;
  int boxes = 0, wrapped = 0;
  // Walks the page's direct children in their window order.
  for (HWND child = GetWindow(page().m_hWnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    char kind[16] = {}, text[128] = {};
    GetClassNameA(child, kind, sizeof kind);
    const LONG style = GetWindowLong(child, GWL_STYLE);
    // The low four bits of a button's style hold its kind, as a number and not as separate flags,
    // so they are compared as a whole.
    const LONG type = style & 0x0F;
    if (std::string(kind) != "Button" || !(style & WS_VISIBLE) ||
        (type != BS_AUTOCHECKBOX && type != BS_CHECKBOX && type != BS_AUTORADIOBUTTON && type != BS_RADIOBUTTON))
      continue;
    GetWindowTextA(child, text, sizeof text);
    if (!text[0]) continue;
    ++boxes;
    RECT client{};
    GetClientRect(child, &client);
    // The box and the gap after it take 17 pixels.
    RECT room{0, 0, client.right - 17, 10000};
    HDC dc = GetDC(child);
    // A fresh device context has the system font, so the control's own is selected for measuring
    // and the old one put back before the release.
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(child, WM_GETFONT, 0, 0)));
    RECT needed = room;
    const bool multi = (style & BS_MULTILINE) != 0;
    wrapped += multi;
    // DT_CALCRECT draws nothing and only adjusts the rectangle: a single line grows to the right,
    // wrapped text grows downwards.
    DrawTextA(dc, text, -1, &needed, DT_CALCRECT | (multi ? DT_WORDBREAK : DT_SINGLELINE));
    // No word may be wider than the room either.
    for (const char* word = std::strtok(text, " "); word; word = std::strtok(nullptr, " ")) {
      SIZE extent{};
      GetTextExtentPoint32A(dc, word, static_cast<int>(std::strlen(word)), &extent);
      needed.right = std::max<LONG>(needed.right, extent.cx);
    }
    SelectObject(dc, old);
    ReleaseDC(child, dc);
    // The width catches single lines and overlong words, the height catches wrapped text with too
    // many lines.
    if (needed.right > room.right || needed.bottom > client.bottom) {
      // strtok has put terminators into the buffer, so the caption is fetched again for the
      // report.
      GetWindowTextA(child, text, sizeof text);
      cut.push_back(std::string(text) + " (" + std::to_string(needed.right) + " x " + std::to_string(needed.bottom) +
                    " in " + std::to_string(room.right) + " x " + std::to_string(client.bottom) + ")");
    }
  }
  // Without these minimums the test would also pass if the loop had found no boxes to measure.
  EXPECT_GE(boxes, 10);
  EXPECT_GE(wrapped, 1);
  // Drift correction, its outlier test and the low-intensity threshold are
  // made but never shown.
  for (int id : {1128, 1132, 1276})
    EXPECT_FALSE(GetWindowLong(GetDlgItem(page().m_hWnd, id), GWL_STYLE) & WS_VISIBLE) << id;
  // Checked once at the end, so that a single run names every cut caption with its sizes.
  EXPECT_TRUE(cut.empty()) << ::testing::PrintToString(cut);
}

}  // namespace
}  // namespace develop_evaluate_test
