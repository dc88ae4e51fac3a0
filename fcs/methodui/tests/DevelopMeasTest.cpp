// "Analysis Procedure", the method optimization window's second page,
// against the FCS display server on the simulated instrument: the kinetics
// checks and what applying writes, the hint of positions that fit into the
// kinetics, the times reloaded from a loaded method, and the stage moved by
// the arrow buttons.
#include <string>
#include <vector>

#include "fcs/methodui/pages/MethodOptimizationDialog.h"
#include "fcs/methodui/tests/SimulatedInstrumentFixture.h"
#include "platform/com/testing/DispatchInterposer.h"
#include "platform/win/Controls.h"

namespace develop_meas_test {
namespace {

using namespace fluxpanel::testing;

class DevelopMeasTest : public SimulatedInstrumentFixture {
 protected:
  void TearDown() override {
    if (window.m_hWnd) window.DestroyWindow();
    SimulatedInstrumentFixture::TearDown();
  }
  void Open() {
    window.AttachLink(link.get());
    ASSERT_TRUE(window.CreateModeless());
    ASSERT_NE(Page(), nullptr);
    yrel::platform::TakeUiCalls();
  }
  CDevelopMeas& page() { return window.MeasurementPage(); }
  HWND Page() { return page().m_hWnd; }
  void Enter(int id, int value) {
    SetDlgItemInt(Page(), id, static_cast<UINT>(value), TRUE);
    SendMessageA(Page(), WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS), 0);
  }
  void Kinetics(bool on) {
    CheckDlgButton(Page(), 1078, on ? BST_CHECKED : BST_UNCHECKED);
    SendMessageA(Page(), WM_COMMAND, MAKEWPARAM(1078, BN_CLICKED), 0);
  }
  std::string Text(int id) {
    char text[256] = {};
    GetDlgItemTextA(Page(), id, text, sizeof text);
    return text;
  }
  static std::string Asked() {
    std::string asked;
    for (const yrel::platform::UiCall& call : yrel::platform::TakeUiCalls()) asked += "[" + call.text + "] ";
    return asked;
  }

  CMethodOptimizationDlg window;
};

TEST_F(DevelopMeasTest, KineticsMustHoldTheWholeMeasureTime) {
  Open();
  Kinetics(true);
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(Page(), 1125)));
  const struct {
    int measure, repeat, duration, cycles;
    const char* refusal;
    int focused;  // the edit refused
  } cases[] = {
      {10, 6, 10, 10, nullptr, 0},  // 600 s of 600 s
      {10, 6, 10, 11, "The whole measure time is greater than the kinetic duration.", 1125},
      {10, 1, 0, 10, "Please enter a number between 1 and 10000.", 1125},
      {10, 1, 10001, 10, "Please enter a number between 1 and 10000.", 1125},
      {10, 1, 10, 1, "Please enter a number between 2 and 1000.", 1070},
      {10, 1, 10, 1001, "Please enter a number between 2 and 1000.", 1070},
  };
  CKqvProxy<IFcsMeasureParameters>& p = link->parameters.driver;
  for (const auto& c : cases) {
    Enter(1069, c.measure);
    Enter(1072, c.repeat);
    Enter(1125, c.duration);
    Enter(1070, c.cycles);
    yrel::platform::TakeUiCalls();
    const bool taken = page().ApplyPage(CDevelopControlParent::kApplyBeforeStore) != FALSE;
    const std::string asked = Asked();
    if (c.refusal) {
      EXPECT_FALSE(taken) << c.cycles;
      EXPECT_EQ(asked, std::string("[") + c.refusal + "] ");
      EXPECT_EQ(GetFocus(), GetDlgItem(Page(), c.focused)) << c.refusal;
      continue;
    }
    ASSERT_TRUE(taken) << asked;
    EXPECT_EQ(p.get_Kinetics() != 0, true);
    EXPECT_DOUBLE_EQ(p.get_KineticsMeasureDuration(), 600.0);
    EXPECT_EQ(p.get_KineticsCount(), 10);
    EXPECT_DOUBLE_EQ(p.get_MeasureTime(), 10.0);
    EXPECT_EQ(p.get_MeasureRepeatCount(), 6);
  }
  Kinetics(false);
  ASSERT_TRUE(page().ApplyPage(CDevelopControlParent::kApplyBeforeStore)) << Asked();
  EXPECT_EQ(p.get_Kinetics(), 0);
  EXPECT_EQ(p.get_KineticsCount(), 1) << "one cycle without kinetics";
}

TEST_F(DevelopMeasTest, TheHintCountsThePositionsThatFitIntoTheKinetics) {
  Open();
  Kinetics(true);
  Enter(1118, 0);
  Enter(1069, 10);
  Enter(1072, 1);
  Enter(1070, 10);
  Enter(1125, 10);
  EXPECT_EQ(Text(1308), "Maximum possible number of sample\npositions (standard conditions): 4") << "600 / 130";
  Kinetics(false);
  EXPECT_EQ(Text(1308), "");
}

TEST_F(DevelopMeasTest, ALoadedMethodsTimesAreShown) {
  Open();
  CKqvProxy<IFcsMeasureParameters>& p = link->parameters.driver;
  p.put_BleachTime(3.7);
  p.put_MeasureTime(12.0);
  p.put_MeasureRepeatCount(4L);
  p.put_Kinetics(static_cast<SHORT>(-1));
  p.put_KineticsMeasureDuration(629.0);  // 10.5 minutes: 10
  p.put_KineticsCount(7L);
  p.put_KineticsType(2L);
  page().OnPageNotify(511, nullptr);
  EXPECT_EQ(Text(1118), "3");
  EXPECT_EQ(Text(1069), "12");
  EXPECT_EQ(Text(1072), "4");
  EXPECT_EQ(Text(1125), "10");
  EXPECT_EQ(Text(1070), "7");
  EXPECT_EQ(SendDlgItemMessageA(Page(), 1156, CB_GETCURSEL, 0, 0), 2) << "log";
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(Page(), 1070)));
}

TEST_F(DevelopMeasTest, TheArrowsMoveTheStageByOneStep) {
  // The moves are recorded, not made: each one starts from the same place.
  auto* root = yrel::com::testing::DispatchInterposer::Create(corvisto.p);
  VARIANT moved;
  VariantInit(&moved);
  moved.vt = VT_I2, moved.iVal = -1;
  root->AnswerAt(31, moved);  // MoveStageToPosition
  link->corvisto.AttachDispatch(root);
  Open();
  double x = 0, y = 0;
  ASSERT_TRUE(link->corvisto.GetCurrentStagePosition(&x, &y)) << "the simulated stage";
  CBSlider step;
  ASSERT_TRUE(step.Attach(GetDlgItem(Page(), 1233)));
  const double micrometres = step.GetValue();
  step.Detach();
  ASSERT_GT(micrometres, 0);
  const struct {
    int button;
    double dx, dy;
  } arrows[] = {{1305, 0, 1}, {1304, 1, 0}, {1303, 0, -1}, {1306, -1, 0}};
  for (const auto& a : arrows) {
    root->ClearLog();
    HWND control = GetDlgItem(Page(), a.button);
    SendMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    SendMessageA(control, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    ASSERT_EQ(root->CountCalls(31), 1) << a.button;
    for (const auto& call : root->Log()) {
      if (call.dispid != 31) continue;
      ASSERT_EQ(call.arguments.size(), 2u);
      EXPECT_NEAR(std::stod(call.arguments[0]), x + a.dx * micrometres * 1e-6, 1e-9) << a.button;
      EXPECT_NEAR(std::stod(call.arguments[1]), y + a.dy * micrometres * 1e-6, 1e-9) << a.button;
    }
  }
}

}  // namespace
}  // namespace develop_meas_test
