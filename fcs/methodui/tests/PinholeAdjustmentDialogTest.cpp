// "Pinhole Adjustment" against the FCS display server on the simulated
// instrument: the light path and adjustable channels of the method
// database's beam paths, the shown positions, spin steps within the limits,
// the reset when a collimator moved, the automatic adjustment, and the
// opening beam path restored on close with 509 and 510 told.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "fcs/methodui/dialogs/PinholeAdjustmentDialog.h"
#include "fcs/methodui/tests/SimulatedInstrumentFixture.h"
#include "platform/com/testing/DispatchInterposer.h"
#include "platform/win/Controls.h"

namespace pinhole_test {

using namespace fluxpanel::testing;
using Axis = CPinholeAdjustmentDlg::Axis;

// Drives the dialog by the messages its controls would send and compares three places: the values
// shown, the beam path stored in the method database, and the measure parameters' beam path used
// for measuring. A listener registered with the link records the event codes told to other
// windows. Where the simulated instrument cannot give the needed answer, an interposer put in
// front of the server or its device replaces single members by DISPID and counts the calls. Stored
// values are prepared before a beam path is chosen, because choosing it loads them into the
// dialog.
constexpr int kCombo = 1011;

// Records the events the link throws to its registered windows. Its window handle has to be set
// before registration and stay valid until the listener is unregistered.
class Listener final : public CFcsLinkWindow {
 public:
  HWND GetLinkHwnd() const override { return window; }
  void OnThrowEvent(long code, VARIANT* parameter) override {
    codes.push_back(code);
    // One text is pushed per code, empty unless the parameter is a string, so the last entries of
    // both vectors belong to the same event.
    texts.push_back(parameter && parameter->vt == VT_BSTR ? yrel::com::BstrToUtf8(parameter->bstrVal) : "");
  }
  void OnThrowPropertyEvent(long, const char*, long, VARIANT*) override {}
  HWND window = nullptr;
  std::vector<long> codes;
  std::vector<std::string> texts;
};

class PinholeAdjustmentDialogTest : public SimulatedInstrumentFixture {
 protected:
  void SetUp() override {
    SimulatedInstrumentFixture::SetUp();
    // A window that is never shown is enough to give the listener a real handle.
    listener.window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    link->RegisterWindow(&listener);
  }
  void TearDown() override {
    // Unregistered before its window is destroyed and before the base fixture drops the link.
    if (link) link->UnregisterWindow(&listener);
    DestroyWindow(listener.window);
    SimulatedInstrumentFixture::TearDown();
  }
  // Chooses a beam path in the combo box as the user does.
  void Choose(CPinholeAdjustmentDlg& dialog, const char* name) {
    const LRESULT index = SendDlgItemMessageA(dialog.m_hWnd, kCombo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                              reinterpret_cast<LPARAM>(name));
    ASSERT_NE(index, CB_ERR) << name;
    SendDlgItemMessageA(dialog.m_hWnd, kCombo, CB_SETCURSEL, index, 0);
    // CB_SETCURSEL does not notify the parent, so the selection change has to be sent by hand for
    // the dialog to act on it.
    SendMessageA(dialog.m_hWnd, WM_COMMAND, MAKEWPARAM(kCombo, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog.m_hWnd, kCombo)));
  }
  // Sends the notification an up-down control gives before it moves. Only the delta is filled in;
  // the position field stays 0.
  void Spin(CPinholeAdjustmentDlg& dialog, int id, int delta) {
    NMUPDOWN step{};
    step.hdr.hwndFrom = GetDlgItem(dialog.m_hWnd, id);
    step.hdr.idFrom = static_cast<UINT_PTR>(id);
    step.hdr.code = UDN_DELTAPOS;
    step.iDelta = delta;
    SendMessageA(dialog.m_hWnd, WM_NOTIFY, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&step));
  }
  std::string Text(HWND dialog, int id) {
    char text[256] = {};
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
  }
  bool Visible(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    // Reads the control's own style bit, since IsWindowVisible would also depend on its parents
    // being visible. A missing control counts as hidden.
    return control && (GetWindowLongPtrA(control, GWL_STYLE) & WS_VISIBLE);
  }
  // The stored beam path's values through the database.
  CKqvProxy<IFcsBeamPath>& Stored(const char* name) {
    // Moves the database to the named beam path and returns the link's one shared proxy. Tests
    // call this again before reading back, so that they look at the right record whatever the
    // dialog moved to.
    EXPECT_TRUE(link->methodDatabase.driver.BeamPathMoveSilent(name)) << name;
    return link->methodDatabase.beamPath.driver;
  }
  // What the UI service was asked since the last call, for failure messages.
  static std::string Asked() {
    std::string asked;
    for (const yrel::platform::UiCall& call : yrel::platform::TakeUiCalls())
      asked += "[" + std::to_string(static_cast<int>(call.kind)) + " " + call.caption + ": " + call.text + "] ";
    return asked;
  }
  void Open(CPinholeAdjustmentDlg& dialog) {
    // The link is attached before the window is created. The dialog is modeless, so the test goes
    // on and can send it messages.
    dialog.AttachLink(link.get());
    ASSERT_TRUE(dialog.CreateModeless());
  }

  Listener listener;
};

TEST_F(PinholeAdjustmentDialogTest, TheSecondSplitterDecidesWhichChannelsCanBeAdjusted) {
  CPinholeAdjustmentDlg dialog;
  Open(dialog);
  ASSERT_EQ(dialog.ChannelCount(), 2) << "the simulated instrument's FCS unit has two channels";
  const struct {
    const char* beamPath;
    const char* splitter;
    // Bit 0 stands for channel 0 and bit 1 for channel 1: 2 leaves only the second channel
    // adjustable, 3 leaves both.
    LONG mask;
  } cases[] = {{"488/FITC", "Mirror", 2}, {"633/Cy5", "Plate", 1}, {"488/633 CC  (RhGreen/Cy5)", "DBS 635", 3},
               {"458/BP 475-525", "Mirror", 2}};
  for (const auto& c : cases) {
    Choose(dialog, c.beamPath);
    EXPECT_TRUE(dialog.IsBeamPathValid()) << c.beamPath;
    EXPECT_EQ(Text(dialog.m_hWnd, 1036), c.splitter) << c.beamPath;
    EXPECT_EQ(dialog.AdjustableMask(), c.mask) << c.beamPath;
    for (int channel : {0, 1}) {
      // Button 1252 selects channel 0 and 1253 channel 1. A channel can be selected even when it
      // cannot be adjusted.
      SendMessageA(dialog.m_hWnd, WM_COMMAND, MAKEWPARAM(channel ? 1253 : 1252, BN_CLICKED), 0);
      ASSERT_EQ(dialog.CurrentChannel(), channel);
      // With mask 2, shifting by 0 gives an even number and so false for channel 0; shifting by 1
      // gives 1 and so true for channel 1.
      const bool adjustable = (c.mask >> channel) & 1;
      // Both channels share these controls, so their state must follow each change of channel.
      for (int id : {1221, 1222, 1223, 1257, 1258, 1259})
        EXPECT_EQ(IsWindowEnabled(GetDlgItem(dialog.m_hWnd, id)) != FALSE, adjustable) << c.beamPath << " " << id;
      // Each channel has a control of its own here, shown only while that channel is selected and
      // adjustable.
      EXPECT_EQ(Visible(dialog.m_hWnd, channel ? 1271 : 1270), adjustable) << c.beamPath << " channel " << channel;
      EXPECT_FALSE(Visible(dialog.m_hWnd, channel ? 1270 : 1271));
    }
    EXPECT_EQ(link->parameters.beamPath.driver.get_Name().str(), c.beamPath) << "chosen for measuring";
    // Back to channel 0, so that each beam path is chosen from the same starting state.
    SendMessageA(dialog.m_hWnd, WM_COMMAND, MAKEWPARAM(1252, BN_CLICKED), 0);
  }
}

TEST_F(PinholeAdjustmentDialogTest, AStoredPositionIsShownAsItsAbsoluteValueAndZeroAsTheMiddleOfTheRange) {
  const LONG minimum = link->device.driver.GetPinholeMinimumPositionY(1L);
  const LONG maximum = link->device.driver.GetPinholeMaximumPositionY(1L);
  CKqvProxy<IFcsBeamPath>& stored = Stored("488/FITC");
  // A minus sign marks a position as not adjusted; the number behind it is still the one to show.
  stored.put_DetectorPinholePositionX(1L, -120.0);
  stored.put_DetectorPinholePositionY(1L, 0.0);
  stored.put_DetectorPinholePositionZ(1L, 77.0);
  CPinholeAdjustmentDlg dialog;
  Open(dialog);
  Choose(dialog, "488/FITC");
  SendMessageA(dialog.m_hWnd, WM_COMMAND, MAKEWPARAM(1253, BN_CLICKED), 0);
  EXPECT_EQ(dialog.ShownPosition(CPinholeAdjustmentDlg::kX), 120);
  // Half the number of positions in whole numbers: limits of 0 and 255, for example, would give
  // 128.
  EXPECT_EQ(dialog.ShownPosition(CPinholeAdjustmentDlg::kY), (maximum - minimum + 1) / 2);
  EXPECT_EQ(dialog.ShownPosition(CPinholeAdjustmentDlg::kZ), 77);
  EXPECT_EQ(Text(dialog.m_hWnd, 1228), "120");
  EXPECT_EQ(Text(dialog.m_hWnd, 1231), "77");
}

// A step by hand is stored but is no adjustment: the date stays the last
// adjustment run's.
TEST_F(PinholeAdjustmentDialogTest, SpinStepsWithinTheLimitsAreStoredUndatedAndStepsBeyondAreIgnored) {
  const LONG maximumX = link->device.driver.GetPinholeMaximumPositionX(1L);
  CKqvProxy<IFcsBeamPath>& stored = Stored("633/Cy5");  // channel 1 adjustable only
  // A DATE counts days, and the quarter is a time of day. It has an exact binary form, so the
  // comparisons below can ask for equality.
  const DATE lastRun = 46000.25;
  stored.put_PinholeAdjustment(lastRun);
  // One below the limit: the first step up just reaches it and the second would pass it.
  stored.put_DetectorPinholePositionX(0L, static_cast<double>(maximumX - 1));
  stored.put_DetectorPinholePositionY(0L, 100.0);
  stored.put_DetectorPinholePositionZ(0L, 50.0);
  const LONG visibleDefault = link->device.driver.GetCollimatorDefaultPositionVis();
  // With the collimator at its default a step changes only its own axis. Away from it, the step
  // would also clear the date checked here.
  if (stored.get_CollimatorCount() > 0) stored.put_CollimatorPosition(0L, visibleDefault);
  CPinholeAdjustmentDlg dialog;
  Open(dialog);
  Choose(dialog, "633/Cy5");
  ASSERT_EQ(dialog.CurrentChannel(), 0);
  const std::string lastShown = Text(dialog.m_hWnd, 1225);
  ASSERT_FALSE(lastShown.empty());
  // Drops whatever was told while opening and choosing, so that only the steps are counted.
  listener.codes.clear();
  const struct {
    int spin;
    int delta;
    LONG x, y;
  } steps[] = {{1221, 1, maximumX, 100}, {1221, 1, maximumX, 100}, {1222, -3, maximumX, 97}, {1221, -2, maximumX - 2, 97}};
  // The steps build on each other. The second would reach maximumX + 1 and changes nothing; then y
  // goes from 100 to 97 and x from the limit to two below it.
  for (const auto& s : steps) {
    Spin(dialog, s.spin, s.delta);
    EXPECT_EQ(dialog.ShownPosition(CPinholeAdjustmentDlg::kX), s.x);
    EXPECT_EQ(dialog.ShownPosition(CPinholeAdjustmentDlg::kY), s.y);
    CKqvProxy<IFcsBeamPath>& now = Stored("633/Cy5");
    EXPECT_EQ(now.get_DetectorPinholePositionX(0L), s.x) << "stored in the database";
    EXPECT_EQ(now.get_DetectorPinholePositionY(0L), s.y);
    EXPECT_EQ(link->parameters.beamPath.driver.get_DetectorPinholePositionX(0L), s.x) << "and measured with";
    EXPECT_EQ(now.get_PinholeAdjustment(), lastRun) << "a step by hand dates nothing";
  }
  // Four steps were made, but the refused one stores nothing and tells nobody.
  EXPECT_EQ(std::count(listener.codes.begin(), listener.codes.end(), 510L), 3) << "one 510 per stored step";
  EXPECT_EQ(Text(dialog.m_hWnd, 1225), lastShown) << "the last run's date is still shown";
}

TEST_F(PinholeAdjustmentDialogTest, AStepWithTheCollimatorAwayFromItsDefaultClearsTheDateAndMarksThePositions) {
  // The simulated FCS unit has no collimator of its own: the device answers
  // for a visible-range one standing at 30.
  const LONG visibleDefault = 30;
  // Device hands over a reference of its own, which is released below once the interposer wraps
  // the object.
  IDispatch* realDevice = link->corvisto.Device();
  ASSERT_NE(realDevice, nullptr);
  auto* device = yrel::com::testing::DispatchInterposer::Create(realDevice);
  realDevice->Release();
  VARIANT present;
  VariantInit(&present);
  // A short of -1 is how Automation writes true.
  present.vt = VT_I2, present.iVal = -1;
  device->AnswerAt(22, present);  // IsCollimatorVis
  device->AnswerAt(35, Long(visibleDefault));  // GetCollimatorDefaultPositionVis
  // A second interposer on the root is needed because the link asks the root for the device;
  // without it the link would reach the real one.
  auto* root = yrel::com::testing::DispatchInterposer::Create(corvisto.p);
  root->AnswerAt(9, Object(device));  // Device
  device->Release();
  // The link takes over the creating reference, so root is not released here.
  link->corvisto.AttachDispatch(root);

  CKqvProxy<IFcsBeamPath>& stored = Stored("488/633 CC  (RhGreen/Cy5)");
  ASSERT_GT(stored.get_CollimatorCount(), 0);
  // Stored at 35 against a default of 30, which is what sets off the reset.
  stored.put_CollimatorPosition(0L, visibleDefault + 5);
  stored.put_PinholeAdjustment(40000.0);
  // All positions start positive, that is adjusted, so any minus sign found later comes from the
  // step.
  for (LONG channel : {0L, 1L}) {
    stored.put_DetectorPinholePositionX(channel, 100.0);
    stored.put_DetectorPinholePositionY(channel, 110.0);
    stored.put_DetectorPinholePositionZ(channel, 60.0);
  }
  CPinholeAdjustmentDlg dialog;
  Open(dialog);
  Choose(dialog, "488/633 CC  (RhGreen/Cy5)");
  // The label names both positions while they differ, here old 35 and new 30.
  EXPECT_EQ(Text(dialog.m_hWnd, 1265),
            "Collimator - Old: " + std::to_string(visibleDefault + 5) + ",  New: " + std::to_string(visibleDefault));
  // One step on channel 0's x gives 101 and keeps it positive. The other positions of both
  // channels keep their numbers and turn negative, as y goes from 110 to -110.
  Spin(dialog, 1221, 1);
  CKqvProxy<IFcsBeamPath>& now = Stored("488/633 CC  (RhGreen/Cy5)");
  EXPECT_EQ(now.get_PinholeAdjustment(), 0) << "the other channel is no longer adjusted: no date";
  EXPECT_EQ(now.get_DetectorPinholePositionX(0L), 101) << "the step itself";
  EXPECT_EQ(now.get_DetectorPinholePositionY(0L), -110) << "the rest marked not adjusted";
  EXPECT_EQ(now.get_DetectorPinholePositionX(1L), -100);
  EXPECT_EQ(now.get_DetectorPinholePositionZ(1L), -60);
  EXPECT_EQ(now.get_CollimatorPosition(0L), visibleDefault) << "the collimator goes to its default";
  // Once the default is stored old and new agree, and the label shows one number.
  EXPECT_EQ(Text(dialog.m_hWnd, 1265), "Collimator: " + std::to_string(visibleDefault));
}

TEST_F(PinholeAdjustmentDialogTest, TheAutomaticAdjustmentChecksTheLaserAndStoresWhatTheServerFound) {
  CKqvProxy<IFcsBeamPath>& stored = Stored("488/FITC");
  stored.put_PinholeAdjustment(static_cast<DATE>(0));
  // Negative positions and a zero date are the state of a beam path not yet adjusted.
  stored.put_DetectorPinholePositionX(1L, -200.0);
  stored.put_DetectorPinholePositionY(1L, -200.0);
  stored.put_DetectorPinholePositionZ(1L, -90.0);
  // The server's adjustment answers as the server does after its scans: the
  // positions found are in the measure parameters' beam path.
  auto* root = yrel::com::testing::DispatchInterposer::Create(corvisto.p);
  link->corvisto.AttachDispatch(root);
  CPinholeAdjustmentDlg dialog;
  Open(dialog);
  Choose(dialog, "488/FITC");
  SendMessageA(dialog.m_hWnd, WM_COMMAND, MAKEWPARAM(1253, BN_CLICKED), 0);
  ASSERT_TRUE(SwitchOnLaser("Argon", 0)) << "off, as it runs from boot";
  // Empties the record of boxes, so that the next reading holds only the refusal.
  yrel::platform::TakeUiCalls();
  EXPECT_FALSE(dialog.AdjustAutomatically(-1)) << "the laser is off";
  EXPECT_EQ(Asked(), "[0 Error: Please switch on Laser Argon.] ");
  // The laser is checked before the server is asked to adjust anything.
  EXPECT_EQ(root->CountCalls(17), 0) << "nothing started";
  ASSERT_TRUE(SwitchOnLaser("Argon"));
  ASSERT_TRUE(link->device.driver.IsLaserOn("Argon"));

  VARIANT no, yes;
  VariantInit(&no), VariantInit(&yes);
  no.vt = yes.vt = VT_I2, no.iVal = 0, yes.iVal = -1;
  // The cases run in order on the same stored beam path. The failed run leaves -200, -200, -90.
  // The second stores all three values found. The third adjusts y alone, so it takes 244 and keeps
  // x = 251 and z = 103, although 260 and 110 were found.
  const struct {
    int axis;  // -1 "X - Y - Z"
    DISPID member;
    const VARIANT* answer;
    double found[3];
    LONG expected[3];  // in the database afterwards
    bool dated;
  } cases[] = {
      {-1, 17, &no, {250, 240, 100}, {-200, -200, -90}, false},
      {-1, 17, &yes, {251, 242, 103}, {251, 242, 103}, true},
      {CPinholeAdjustmentDlg::kY, 19, &yes, {260, 244, 110}, {251, 244, 103}, true},
  };
  for (const auto& c : cases) {
    // Removes the previous case's answer and its calls, so that the count below covers one run.
    root->Clear();
    root->ClearLog();
    // The call is answered without a scan, so the positions found are put into the measure
    // parameters by hand.
    root->AnswerAt(c.member, *c.answer);
    CKqvProxy<IFcsBeamPath>& measured = link->parameters.beamPath.driver;
    measured.put_DetectorPinholePositionX(1L, c.found[0]);
    measured.put_DetectorPinholePositionY(1L, c.found[1]);
    measured.put_DetectorPinholePositionZ(1L, c.found[2]);
    // Back to no date, so that a date found afterwards can only come from this run.
    Stored("488/FITC").put_PinholeAdjustment(static_cast<DATE>(0));
    EXPECT_EQ(dialog.AdjustAutomatically(c.axis) != FALSE, c.answer == &yes) << c.member;
    EXPECT_EQ(root->CountCalls(c.member), 1) << c.member;
    CKqvProxy<IFcsBeamPath>& now = Stored("488/FITC");
    EXPECT_EQ(now.get_DetectorPinholePositionX(1L), c.expected[0]) << c.member;
    EXPECT_EQ(now.get_DetectorPinholePositionY(1L), c.expected[1]) << c.member;
    EXPECT_EQ(now.get_DetectorPinholePositionZ(1L), c.expected[2]) << c.member;
    EXPECT_EQ(now.get_PinholeAdjustment() > 0, c.dated) << c.member;
    // After the failed run the stored -200 is still shown as 200.
    EXPECT_EQ(dialog.ShownPosition(CPinholeAdjustmentDlg::kX), std::labs(c.expected[0])) << c.member;
  }
}

TEST_F(PinholeAdjustmentDialogTest, ClosingReturnsTheMeasureParametersToTheOpeningBeamPathAndTellsTheWindows) {
  // Selected before the dialog opens, because this is the beam path that closing must bring back.
  ASSERT_TRUE(link->SelectBeamPath("633/Cy5"));
  CPinholeAdjustmentDlg dialog;
  dialog.AttachLink(link.get());
  // DoModal returns only when the dialog is finished, so the user's actions are carried out inside
  // the responder, and its IDOK becomes the result.
  yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
    yrel::platform::UiAnswer answer;
    answer.result = IDOK;
    // Message boxes come through the same responder; they are just answered with IDOK.
    if (call.kind != yrel::platform::UiKind::Dialog) return answer;
    Choose(dialog, "488/FITC");
    EXPECT_EQ(link->parameters.beamPath.driver.get_Name().str(), "488/FITC") << "measured with while open";
    SendMessageA(dialog.m_hWnd, WM_COMMAND, MAKEWPARAM(1253, BN_CLICKED), 0);  // the adjustable channel
    Spin(dialog, 1221, 1);
    return answer;
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(link->parameters.beamPath.driver.get_Name().str(), "633/Cy5") << "the opening beam path again";
  ASSERT_FALSE(listener.codes.empty());
  // 509 is the last event told, with an empty text; the 510 from the spin step came before it.
  EXPECT_EQ(listener.codes.back(), 509);
  EXPECT_EQ(listener.texts.back(), "");
  EXPECT_NE(std::find(listener.codes.begin(), listener.codes.end(), 510L), listener.codes.end());
}

TEST_F(PinholeAdjustmentDialogTest, TheLightIsSwitchedOnAgainWhateverTheBeamPathAnswers) {
  auto* root = yrel::com::testing::DispatchInterposer::Create(corvisto.p);
  link->corvisto.AttachDispatch(root);
  CPinholeAdjustmentDlg dialog;
  Open(dialog);
  const struct {
    bool databaseFails;
  } cases[] = {{false}, {true}};
  for (const auto& c : cases) {
    root->Clear();
    root->ClearLog();
    // Set only after the dialog has opened, so the failure meets the update alone.
    if (c.databaseFails) root->FailAt(8, E_FAIL);  // MethodDatabase
    // A failing database ends the update (the framework reports it).
    bool ended = false;
    try {
      dialog.ApplyBeamPath();
    } catch (CException* e) {
      // Framework exceptions are thrown by pointer and freed with their own Delete.
      e->Delete();
      ended = true;
    }
    EXPECT_EQ(ended, c.databaseFails);
    // Two calls are expected in both cases. If the failure skipped the second, the light would
    // stay disabled.
    EXPECT_EQ(root->CountCalls(29), 2) << "DisableLight off and on, database failing: " << c.databaseFails;
  }
}

}  // namespace pinhole_test
