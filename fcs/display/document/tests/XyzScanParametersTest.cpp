// The X, Y, Z scan parameters dialog over the stand-in controller: the
// windows "Refresh positions" centres on the stage and focus, the lower
// range limit, the start and end coupling, the channel boxes, the step's
// lower limit and the direction read on Start.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "fcs/display/objects/FcsControllerDriver.h"
#include "fcs/display/testing/FcsSessionFixture.h"
#include "fcs/display/ui/XyzScanParametersDialog.h"
#include "interfaces/controls/OutsideControls.h"
#include "platform/afx/Wnd.h"

namespace {

namespace dispid = yrel::fcs;

// Holds the values handed to the dialog as members, so a test sets them before Run and reads the
// results from the same place. Positions are in metres here and in micrometres in the dialog's
// fields: 10e-6 is shown as 10.
class XyzScanParameters : public FcsSessionFixture {
 protected:
  // Runs the dialog with the values below, `act` doing what the user does.
  BOOL Run(std::function<void(HWND)> act, int button = IDOK) {
    // The action runs on the open dialog, and the button returned afterwards ends it. With IDOK
    // the fields are taken over; IDCANCEL makes Run return FALSE.
    yrel::platform::SetUiResponder([act, button](const yrel::platform::UiCall& call) {
      yrel::platform::UiAnswer answer;
      answer.result = IDOK;
      if (call.kind != yrel::platform::UiKind::Dialog) return answer;
      act(call.window);
      answer.result = button;
      return answer;
    });
    // The dialog gets pointers into the fixture's arrays and writes its results through them. A
    // second Run in the same test therefore starts from what the first one left.
    double* s[3] = {&start[0], &start[1], &start[2]};
    double* e[3] = {&end[0], &end[1], &end[2]};
    double* d[3] = {&step[0], &step[1], &step[2]};
    CFcsXyzScanParametersDialog dialog(standIn, piezo);
    dialog.m_direction = direction;
    const BOOL ok = dialog.RunScanParameters(s, e, d, range, resolution, current, &channels, freeChannels);
    // The direction travels through a member of the dialog instead of an argument, so it is copied
    // in before the run and back out after it.
    direction = dialog.m_direction;
    return ok;
  }
  // Reads a field as the user sees it, in the dialog's units. Text that is no number reads as 0.
  static double Shown(HWND dialog, int id) {
    char text[64] = {};
    ::GetDlgItemTextA(dialog, id, text, sizeof text);
    return std::atof(text);
  }
  // Imitates an edit by the user in three steps. Setting the text from code leaves an edit control
  // unmodified, so the modify flag is set afterwards, and only then is the dialog told that the
  // field lost the focus.
  static void Type(HWND dialog, int id, const char* text) {
    ::SetDlgItemTextA(dialog, id, text);
    ::SendDlgItemMessageA(dialog, id, EM_SETMODIFY, TRUE, 0);
    ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
  }
  // Only notifies the dialog; the button's own check mark does not change. A test that ticks a box
  // has to set its state first.
  static void Click(HWND dialog, int id) {
    ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
  }
  // X and Y go to the stage in one call, Z goes to the focus.
  void PlaceStage(double x, double y, double z) {
    yrel::fcs::CFcsControllerDriver c(standIn);
    c.Call(dispid::kDispMoveStageToPosition, {CComVariant(x), CComVariant(y)});
    c.Call(dispid::kDispMoveFocusToPosition, {CComVariant(z)});
  }

  // Each axis starts with a window 20 um wide: X from 10 to 30, Y and Z from 0 to 20.
  double start[3] = {10e-6, 0, 0}, end[3] = {30e-6, 20e-6, 20e-6}, step[3] = {1, 1, 1};
  // A range of 0.01 m puts the lower limit at -10000 um, which the Y axis runs into in the refresh
  // test.
  double range[3] = {0.01, 0.01, 0.01}, resolution[2] = {1e-7, 1e-7}, current[3] = {};
  int channels = 0, direction = 0;
  // With freeChannels FALSE, only the box of the channel already selected is enabled.
  BOOL freeChannels = TRUE, piezo = FALSE;
};

TEST_F(XyzScanParameters, RefreshCentresTheWindowsOnTheStageAndFocus) {
  PlaceStage(100e-6, -9995e-6, 50e-6);
  range[1] = 0.01;
  double shownStart = 0, shownEnd = 0, shownCurrent = 0, shownY = 0;
  ASSERT_TRUE(Run([&](HWND d) {
    // Control 4 is "Refresh positions". The fields are read straight after it, while the dialog is
    // still open.
    Click(d, 4);
    shownStart = Shown(d, 1997), shownEnd = Shown(d, 2001), shownCurrent = Shown(d, 2013), shownY = Shown(d, 1993);
  }));
  // The width of 20 um is kept around the stage: 100 - 10 = 90 and 100 + 10 = 110.
  EXPECT_NEAR(start[0], 90e-6, 1e-12);
  EXPECT_NEAR(end[0], 110e-6, 1e-12);
  EXPECT_DOUBLE_EQ(shownStart, 90);
  EXPECT_DOUBLE_EQ(shownEnd, 110);
  EXPECT_DOUBLE_EQ(shownCurrent, 100);
  // Y: a 20 um window at -9995 um is pushed up to start at -10000 um.
  EXPECT_NEAR(start[1], -10000e-6, 1e-12);
  // Centring alone would give -10005 to -9985 um. The window is shifted by 5 um as a whole, so its
  // end moves too and the width stays 20 um.
  EXPECT_NEAR(end[1], -9980e-6, 1e-12);
  EXPECT_DOUBLE_EQ(shownY, -10000);
  EXPECT_NEAR(start[2], 40e-6, 1e-12);
  EXPECT_NEAR(end[2], 60e-6, 1e-12);
}

TEST_F(XyzScanParameters, EditsCoupleStartAndEndAndLimitTheStep) {
  ASSERT_TRUE(Run([&](HWND d) {
    Type(d, 1997, "50");  // X start beyond its end of 30
    Type(d, 1999, "0");   // Z step
  }));
  EXPECT_NEAR(start[0], 50e-6, 1e-12);
  EXPECT_NEAR(end[0], 50e-6, 1e-12) << "the end follows the start";
  // A step of 0 is raised to the lower limit instead of being refused.
  EXPECT_DOUBLE_EQ(step[2], 0.001);
  // Only the end is set back; the start is still the 50 um of the first run. The 5 typed as the
  // end lies below it and pulls the start down to 5.
  end[0] = 30e-6;
  ASSERT_TRUE(Run([&](HWND d) { Type(d, 2001, "5"); }));  // X end below its start of 50
  EXPECT_NEAR(start[0], 5e-6, 1e-12);
}

TEST_F(XyzScanParameters, ChannelBoxesAndTheDirection) {
  struct Case {
    int channels;
    BOOL free;
    std::vector<int> clicks;
    int expected;
    bool firstEnabled, secondEnabled;
  };
  // A value of 0 selects the first channel, 1 the second and 2 both. Unticking the first box of 2
  // leaves 1; unticking the second as well changes nothing, so the result is still 1.
  const Case cases[] = {
      {2, TRUE, {2293}, 1, true, true},          // untick channel 1
      {2, TRUE, {2293, 2294}, 1, true, true},    // none ticked: the choice of the last tick stays
      {0, FALSE, {}, 0, true, false},
      {1, FALSE, {}, 1, false, true},
  };
  for (const Case& c : cases) {
    channels = c.channels, freeChannels = c.free;
    bool first = false, second = false;
    ASSERT_TRUE(Run([&](HWND d) {
      // The enabled states are read before any click, as the dialog set them up from channels and
      // freeChannels.
      first = ::IsWindowEnabled(::GetDlgItem(d, 2293)), second = ::IsWindowEnabled(::GetDlgItem(d, 2294));
      for (int id : c.clicks) {
        ::CheckDlgButton(d, id, ::IsDlgButtonChecked(d, id) == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
        // The box was toggled in the line before, because Click sends the notification without
        // changing the check mark.
        Click(d, id);
      }
      ::CheckRadioButton(d, 2277, 2287, 2285);  // "Z"
    }));
    EXPECT_EQ(channels, c.expected);
    EXPECT_EQ(first, c.firstEnabled);
    EXPECT_EQ(second, c.secondEnabled);
    // The radio button chosen last in the callback arrives as direction 4 once the dialog has
    // ended with OK.
    EXPECT_EQ(direction, 4);
  }
  EXPECT_FALSE(Run([](HWND) {}, IDCANCEL));
}

TEST_F(XyzScanParameters, ThePiezoIndicatorIsTheOutsideLabelShownOnlyForAPiezoStage) {
  for (const BOOL withPiezo : {FALSE, TRUE}) {
    SCOPED_TRACE(withPiezo ? "piezo stage" : "no piezo stage");
    piezo = withPiezo;
    // Starts as the opposite of the expected value, so the test fails if the callback does not get
    // as far as reading the window.
    bool shown = !withPiezo, isControl = false;
    std::string caption;
    ASSERT_TRUE(Run([&](HWND d) {
      CWnd indicator;
      ASSERT_TRUE(indicator.Attach(::GetDlgItem(d, 1503)));
      shown = ::IsWindowVisible(indicator.m_hWnd);
      // Non-null only if the window hosts an ActiveX control; a plain static label with the same
      // text would give null.
      isControl = indicator.GetControlUnknown() != nullptr;
      CString text;
      indicator.GetProperty(outside::kCaption, VT_BSTR, &text);
      caption = static_cast<const char*>(text);
      // The dialog owns the window. Without Detach, the CWnd destructor would destroy it while the
      // dialog is still open.
      indicator.Detach();
    }));
    EXPECT_TRUE(isControl) << "made by its class id";
    EXPECT_EQ(caption, "Piezo active");
    EXPECT_EQ(shown, withPiezo != FALSE);
  }
}

}  // namespace
