// The set-up windows on the simulated instrument's FCS controller: the scan
// set-up's "Refresh positions" centres its windows where the stage and the
// focus stand, and the collimator settings show the unit's stored default
// position and write what the user typed on OK only.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "fcs/display/document/tests/FcsInstrumentFixture.h"
#include "fcs/display/ui/XyzScanParametersDialog.h"
#include "platform/com/Bstr.h"

namespace HardwareSettingsOnInstrument {
namespace {

class HardwareSettingsOnInstrument : public FcsInstrumentFixture {
 protected:
  void SetUp() override {
    FcsInstrumentFixture::SetUp();
    ASSERT_TRUE(ConnectSession());
  }
  // Answers the next dialog with `button` after `act` has done what the user does.
  static void Answer(std::function<void(HWND)> act, int button = IDOK) {
    // Both arguments are captured by value because the responder outlives this call. The action
    // itself usually refers to locals of the test, which is why the tests clear the script as soon
    // as their dialog has returned.
    yrel::platform::SetUiResponder([act, button](const yrel::platform::UiCall& call) {
      yrel::platform::UiAnswer answer;
      answer.result = IDOK;
      if (call.kind != yrel::platform::UiKind::Dialog) return answer;
      act(call.window);
      answer.result = button;
      return answer;
    });
  }
  static std::string Text(HWND dialog, int id) {
    char text[64] = {};
    ::GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
  }
  LONG DefaultPosition(const char* collimator) {
    LONG position = -1;
    CComBSTR name(collimator);
    // A failed call leaves the -1 in place, which the test's check for a stored position above 0
    // then rejects.
    EXPECT_EQ(fcs->GetCollimatorDefaultPosition(name, &position), S_OK);
    return position;
  }
};

TEST_F(HardwareSettingsOnInstrument, RefreshCentresTheScanWindowsWhereTheStageAndFocusStand) {
  ASSERT_TRUE(MoveTo(100e-6, -30e-6, 5e-6));
  double x = 0, y = 0, z = 0;
  // The position is read back instead of taking the values asked for, so the expectations rest on
  // where the drives really stand.
  ASSERT_TRUE(StageAndFocus(x, y, z));
  // Each window is 20 um wide, but they are centred on 20, 10 and 10 um, away from the drives.
  // Refreshing must move them and keep their width.
  double start[3] = {10e-6, 0, 0}, end[3] = {30e-6, 20e-6, 20e-6}, step[3] = {1, 1, 1};
  const double range[3] = {0.01, 0.01, 0.01}, resolution[2] = {1e-7, 1e-7};
  double current[3] = {};
  int channels = 0;
  double shownCurrent = 0;
  // Button 4 is the refresh. It is handled before SendMessage returns, so field 2013 already shows
  // the new X, about 100 for 100e-6 m.
  Answer([&](HWND d) {
    ::SendMessageA(d, WM_COMMAND, MAKEWPARAM(4, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(d, 4)));
    shownCurrent = std::atof(Text(d, 2013).c_str());
  });
  double* s[3] = {&start[0], &start[1], &start[2]};
  double* e[3] = {&end[0], &end[1], &end[2]};
  double* d[3] = {&step[0], &step[1], &step[2]};
  CFcsXyzScanParametersDialog dialog(controller, FALSE);
  // On OK the dialog writes through the pointers in s and e, so the results appear in start and
  // end.
  ASSERT_TRUE(dialog.RunScanParameters(s, e, d, range, resolution, current, &channels, TRUE));
  yrel::platform::ClearUiScript();
  EXPECT_NEAR(shownCurrent, x * 1e6, 0.05) << "the stage's X in um";
  // With the stage at X = 100 um, the window of 10 to 30 um becomes 90 to 110 um.
  const double at[3] = {x, y, z};
  for (int axis = 0; axis < 3; ++axis) {
    SCOPED_TRACE(axis);
    EXPECT_NEAR(start[axis], at[axis] - 10e-6, 1e-9) << "a 20 um window around the drive's position";
    EXPECT_NEAR(end[axis], at[axis] + 10e-6, 1e-9);
  }
}

TEST_F(HardwareSettingsOnInstrument, TheCollimatorsStoredPositionIsShownAndWhatIsTypedIsWrittenOnOkOnly) {
  const LONG stored = DefaultPosition("FCS_COLL_VIS");
  ASSERT_GT(stored, 0) << "the simulated unit keeps a default position";
  const std::string typed = std::to_string(stored + 7);
  struct Case {
    int button;
    LONG expected;
  };
  // Cancel has to come first: it leaves the stored position as it was, while OK raises it by 7,
  // and a run after that would no longer show the value in stored.
  for (const Case& c : {Case{IDCANCEL, stored}, Case{IDOK, stored + 7}}) {
    SCOPED_TRACE(c.button == IDOK ? "OK" : "Cancel");
    std::string shown;
    // Setting the text from code clears the edit control's modified flag, which real typing would
    // set. It is set by hand so that the field counts as changed by the user.
    Answer(
        [&](HWND window) {
          shown = Text(window, 2016);
          ::SetDlgItemTextA(window, 2016, typed.c_str());
          ::SendDlgItemMessageA(window, 2016, EM_SETMODIFY, TRUE, 0);
        },
        c.button);
    // The call returns true for Cancel as well, so the stored position read afterwards is what
    // tells the two cases apart.
    ASSERT_TRUE(session->HardwareSettingsDialog());
    yrel::platform::ClearUiScript();
    EXPECT_EQ(shown, std::to_string(stored)) << "the unit's stored position";
    EXPECT_EQ(DefaultPosition("FCS_COLL_VIS"), c.expected);
  }
}

}  // namespace
}  // namespace HardwareSettingsOnInstrument
