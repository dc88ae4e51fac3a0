// "Instrumentation", the method optimization window's first page, against
// the FCS display server on the simulated instrument: the channels each
// beam path lets be correlated, the correlations proposed and kept, what
// applying writes into the current parameters and what it refuses, the
// laser lines and pinhole ranges shown, and the list following the
// database's notifications.
#include <algorithm>
#include <string>
#include <vector>

#include "fcs/methodui/pages/MethodOptimizationDialog.h"
#include "fcs/methodui/tests/SimulatedInstrumentFixture.h"
#include "interfaces/controls/OutsideControls.h"
#include "platform/base/UserName.h"
#include "platform/com/testing/DispatchInterposer.h"
#include "platform/win/Controls.h"

namespace develop_conf_test {
namespace {

using namespace fluxpanel::testing;

constexpr int kCombo = 1011;
// Choose() looks these names up with CB_FINDSTRINGEXACT, so each must match a whole list entry,
// down to the two blanks before the parenthesis in kDichroic.
constexpr const char* kMirror = "488/FITC";                    // secondary splitter "Mirror"
constexpr const char* kPlate = "633/Cy5";                      // "Plate"
constexpr const char* kDichroic = "488/633 CC  (RhGreen/Cy5)";  // "DBS 635"

// Drives a real window through the messages a user's actions would cause and reads the outcome
// back from the link's parameters. SendMessage returns only once the handler has run, so a test
// can check the result on the very next line.
class DevelopConfTest : public SimulatedInstrumentFixture {
 protected:
  void TearDown() override {
    // The handle is null when Open() never got as far as creating the window. Destroying comes
    // before detaching, so the pages still have their link while they are taken down.
    if (window.m_hWnd) window.DestroyWindow();
    // The window outlives the fixture's link: it lets the link go first.
    window.AttachLink(nullptr);
    SimulatedInstrumentFixture::TearDown();
  }
  // The link has to be attached before the window is created. A failed ASSERT in here only leaves
  // this helper; the calling test runs on.
  void Open() {
    window.AttachLink(link.get());
    ASSERT_TRUE(window.CreateModeless());
    ASSERT_NE(page().m_hWnd, nullptr) << "the page took the placeholder's place";
    ASSERT_EQ(window.ChannelCount(), 2) << "the simulated FCS unit has two channels";
  }
  CDevelopConf& page() { return window.ConfigurationPage(); }
  HWND Page() { return page().m_hWnd; }
  // CB_SETCURSEL sends no notification of its own, so CBN_SELCHANGE is sent by hand. It goes out
  // even if the entry was already selected, which lets a test choose the same beam path twice.
  void Choose(const char* name) {
    const LRESULT index = SendDlgItemMessageA(Page(), kCombo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                              reinterpret_cast<LPARAM>(name));
    ASSERT_NE(index, CB_ERR) << name;
    SendDlgItemMessageA(Page(), kCombo, CB_SETCURSEL, index, 0);
    SendMessageA(Page(), WM_COMMAND, MAKEWPARAM(kCombo, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(GetDlgItem(Page(), kCombo)));
  }
  // Sets the box to the given state instead of toggling it, then reports the click, which
  // CheckDlgButton does not do itself.
  void Click(int id, bool checked) {
    CheckDlgButton(Page(), id, checked ? BST_CHECKED : BST_UNCHECKED);
    SendMessageA(Page(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(Page(), id)));
  }
  // Hides the namespace's Text(), which makes a VARIANT; tests that need that one have to qualify
  // it in full.
  std::string Text(int id) {
    char text[256] = {};
    GetDlgItemTextA(Page(), id, text, sizeof text);
    return text;
  }
  bool Checked(int id) { return IsDlgButtonChecked(Page(), id) == BST_CHECKED; }
  bool Enabled(int id) { return IsWindowEnabled(GetDlgItem(Page(), id)) != FALSE; }
  // Reads the control's own style bit. IsWindowVisible would also depend on whether the parent
  // windows are shown. A control that does not exist counts as not visible.
  bool Visible(int id) {
    HWND control = GetDlgItem(Page(), id);
    return control && (GetWindowLongPtrA(control, GWL_STYLE) & WS_VISIBLE);
  }
  // The correlations of the current parameters as "A:B" pairs.
  std::string Correlations() {
    // Each pair is followed by a blank, the last one too, so expected strings end in one: three
    // correlations may read "1:0 2:0 1:2 ". No correlations give an empty string.
    CKqvProxy<IFcsMeasureParameters>& p = link->parameters.driver;
    std::string pairs;
    for (LONG i = 0; i < p.get_CorrelationCount(); ++i)
      pairs += std::to_string(static_cast<int>(p.get_CorrelationChannelA(i))) + ":" +
               std::to_string(static_cast<int>(p.get_CorrelationChannelB(i))) + " ";
    return pairs;
  }
  // Taking the calls also empties the record, so each use reports only what was asked since the
  // last one. Streamed after an ASSERT or EXPECT, it is evaluated only if the check fails.
  static std::string Asked() {
    std::string asked;
    for (const yrel::platform::UiCall& call : yrel::platform::TakeUiCalls()) asked += "[" + call.text + "] ";
    return asked;
  }

  CMethodOptimizationDlg window;
};

TEST_F(DevelopConfTest, TheSecondSplitterDecidesWhichCorrelationsCanBeChosenAndApplyingWritesThem) {
  Open();
  const struct {
    const char* beamPath;
    const char* splitter;
    // Bit 0 stands for channel 1 and bit 1 for channel 2. The cross-correlation needs both, hence
    // the test for 3 below.
    LONG mask;
    // Three places in fixed order: channel 1, channel 2, cross. A place not in use stays as "0:0"
    // instead of closing up, so mask 2 gives "0:0 2:0 0:0 ".
    std::string correlations;  // all usable ones proposed
  } cases[] = {{kMirror, "Mirror", 2, "0:0 2:0 0:0 "},
               {kPlate, "Plate", 1, "1:0 0:0 0:0 "},
               {kDichroic, "DBS 635", 3, "1:0 2:0 1:2 "}};
  for (const auto& c : cases) {
    Choose(c.beamPath);
    EXPECT_EQ(Text(1036), c.splitter) << c.beamPath;
    EXPECT_EQ(page().UsableChannels(), c.mask) << c.beamPath;
    EXPECT_EQ(Enabled(1074), (c.mask & 1) != 0) << c.beamPath;
    EXPECT_EQ(Enabled(1175), (c.mask & 2) != 0) << c.beamPath;
    EXPECT_EQ(Enabled(1073), c.mask == 3) << c.beamPath;
    EXPECT_EQ(Checked(1074), (c.mask & 1) != 0) << c.beamPath;
    EXPECT_EQ(Visible(1121), (c.mask & 1) != 0) << "pinhole of channel 1, " << c.beamPath;
    EXPECT_EQ(Visible(1122), (c.mask & 2) != 0) << "pinhole of channel 2, " << c.beamPath;
    // Each of these two controls is hidden for one splitter only: 1088 for "Mirror", 1087 for
    // "Plate". "DBS 635" shows both.
    EXPECT_EQ(Visible(1088), std::string(c.splitter) != "Mirror") << c.beamPath;
    EXPECT_EQ(Visible(1087), std::string(c.splitter) != "Plate") << c.beamPath;
    // ApplyPage is not called in this test; the selection change alone has to bring the parameters
    // up to date.
    EXPECT_EQ(Correlations(), c.correlations) << "applied quietly on the change, " << c.beamPath;
    EXPECT_EQ(link->parameters.beamPath.driver.get_Name().str(), c.beamPath);
    EXPECT_EQ(std::string(static_cast<LPCSTR>(page().AppliedBeamPath())), std::string(c.beamPath));
  }
}

TEST_F(DevelopConfTest, TheAppliedBeamPathKeepsItsChoiceAndAnotherProposesAll) {
  Open();
  Choose(kDichroic);
  Click(1074, false);  // channel 1 and the cross-correlation off
  Click(1073, false);
  ASSERT_TRUE(page().ApplyPage(CDevelopControlParent::kApplyBeforeStore)) << Asked();
  // The same string as for the mirror, though both channels are usable here: the places follow the
  // ticks, not just the mask.
  EXPECT_EQ(Correlations(), "0:0 2:0 0:0 ");
  EXPECT_FALSE(page().IsCorrelationUsed(0));
  EXPECT_TRUE(page().IsCorrelationUsed(1));
  // The parameters still hold this beam path with channel 2 alone, and that must survive the
  // renewed selection.
  Choose(kDichroic);  // the same one again: the parameters' choice
  EXPECT_FALSE(Checked(1074));
  EXPECT_TRUE(Checked(1175));
  EXPECT_FALSE(Checked(1073));
  // Choosing the plate writes its own correlations, "1:0 0:0 0:0 ", over the reduced choice, so
  // nothing is left to restore it from.
  Choose(kPlate);
  Choose(kDichroic);  // another one in between: everything usable again
  EXPECT_TRUE(Checked(1074));
  EXPECT_TRUE(Checked(1175));
  EXPECT_TRUE(Checked(1073));
}

TEST_F(DevelopConfTest, ApplyingRefusesWhatAMethodCannotHoldWithItsMessage) {
  Open();
  Choose(kDichroic);
  yrel::platform::TakeUiCalls();
  // An index of -1 clears the selection. No CBN_SELCHANGE follows, so the page first meets the
  // empty selection in ApplyPage.
  SendDlgItemMessageA(Page(), kCombo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  EXPECT_FALSE(page().ApplyPage(CDevelopControlParent::kApplyQuiet));
  EXPECT_EQ(Asked(), "") << "quiet with no beam path";
  // The refused quiet apply still has an effect: it leaves neither correlations nor an applied
  // beam path behind.
  EXPECT_EQ(link->parameters.driver.get_CorrelationCount(), 0);
  EXPECT_TRUE(page().AppliedBeamPath().IsEmpty());
  EXPECT_FALSE(page().ApplyPage(CDevelopControlParent::kApplyBeforeStore));
  EXPECT_EQ(Asked(), "[No beam path name specified!] ");

  Choose(kDichroic);
  // Unticking may itself raise messages, so they are discarded before the apply whose message is
  // checked.
  for (int id : {1074, 1175, 1073}) Click(id, false);
  yrel::platform::TakeUiCalls();
  EXPECT_FALSE(page().ApplyPage(CDevelopControlParent::kApplyBeforeStore));
  EXPECT_EQ(Asked(), "[No Correlation!] ");
  // One correlation is needed again, or the next apply would be refused for lack of one before the
  // adjustment matters.
  Click(1074, true);

  // Before a measurement the beam path must be adjusted; Cancel opens nothing.
  link->methodDatabase.driver.BeamPathMoveSilent(kDichroic);
  // A zero date marks the beam path as not adjusted. It is written after moving to kDichroic, so
  // that it lands in the beam path being applied.
  link->methodDatabase.beamPath.driver.put_PinholeAdjustment(static_cast<DATE>(0));
  yrel::platform::AnswerEveryCall(IDCANCEL);
  EXPECT_FALSE(page().ApplyPage(CDevelopControlParent::kApplyBeforeMeasure));
  const std::vector<yrel::platform::UiCall> calls = yrel::platform::TakeUiCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].text, "The beam path is not adjusted. Do you want to adjust it?");
  // The low four bits of a message box style hold the button set; the mask leaves icon and other
  // flags out of the comparison.
  EXPECT_EQ(calls[0].style & 0xF, static_cast<UINT>(MB_OKCANCEL));
  // The prepared answer stays in force until replaced, so Cancel is taken back.
  yrel::platform::AnswerEveryCall(IDOK);
}

TEST_F(DevelopConfTest, TheMethodHeaderAndUserGoIntoTheParameters) {
  Open();
  Choose(kMirror);
  SetDlgItemTextA(Page(), 1149, "Rhodamine test");
  SetDlgItemTextA(Page(), 1106, "Dyes");
  SetDlgItemTextA(Page(), 1108, "two lines\r\nof comment");
  ASSERT_TRUE(page().ApplyPage(CDevelopControlParent::kApplyBeforeStore)) << Asked();
  CKqvProxy<IFcsMeasureParameters>& p = link->parameters.driver;
  EXPECT_EQ(p.get_MethodName().str(), "Rhodamine test");
  EXPECT_EQ(p.get_MethodCategory().str(), "Dyes");
  EXPECT_EQ(p.get_MethodComment().str(), "two lines\r\nof comment");
  char user[256] = {};
  DWORD size = sizeof user;
  // The && binds tighter than the ?:, so "(noname)" is expected both when the call fails and when
  // it yields an empty name.
  const std::string expected = GetUserName(user, &size) && *user ? user : "(noname)";
  EXPECT_EQ(p.get_MethodUser().str(), expected);
  // Written past the page: the edit field still holds "Rhodamine test" until the notification
  // makes the page read the parameters again.
  p.put_MethodName("Stored elsewhere");
  page().OnPageNotify(17, nullptr);
  EXPECT_EQ(Text(1149), "Stored elsewhere") << "the header reloaded";
  char caption[128] = {};
  GetWindowTextA(window.m_hWnd, caption, sizeof caption);
  EXPECT_EQ(std::string(caption), "Method Optimization - Stored elsewhere");
}

TEST_F(DevelopConfTest, TheLaserLinesOfTheBeamPathBecomeTheParametersLasers) {
  // The simulated instrument has a laser for 488 nm only; the device is
  // made to name one for every line where a case needs it.
  IDispatch* real = link->device.GetCurrentObject();
  ASSERT_NE(real, nullptr);
  // The interposer passes calls on to the real device unless a rule answers them. It holds its own
  // reference, so the one from GetCurrentObject is released right after.
  auto* device = yrel::com::testing::DispatchInterposer::Create(real);
  real->Release();
  auto* root = yrel::com::testing::DispatchInterposer::Create(corvisto.p);
  root->AnswerAt(9, Object(device));  // Device
  device->Release();                  // the rule keeps it
  // Attached before Open(), so that the page already works through the interposers when it is
  // created.
  link->corvisto.AttachDispatch(root);
  Open();
  const struct {
    const char* beamPath;
    const char* everyLine;  // the device's name for every wavelength, or null for its own
    std::string line1, line2;
    // Lines sharing a laser count once: with "Argon" named for both 633 and 488 nm there is 1
    // laser. With the device's own names there are 2, the 633 nm one having an empty name and
    // "Argon" coming last.
    LONG lasers;
    std::string asked;  // the page's message; a line without a laser (no name) is not reported
  } cases[] = {{kMirror, nullptr, "488 nm", "", 1, ""},
               {kDichroic, "Argon", "633 nm", "488 nm", 1, ""},
               {kDichroic, nullptr, "633 nm", "488 nm", 2, ""},
               {kMirror, "Nobody", "488 nm", "", 1, "Laser not available: Nobody."}};
  for (const auto& c : cases) {
    // Drops the previous case's rule, so that a null everyLine really gets the device's own names.
    device->Clear();
    if (c.everyLine) {
      VARIANT name = fluxpanel::testing::Text(c.everyLine);
      device->AnswerAt(12, name);  // GetLaserNameForWavelength
      VariantClear(&name);
    }
    // Makes the next choice a change of beam path in every case. With "Nobody" in force the plate
    // can raise messages as well, so they are thrown away.
    Choose(kPlate);
    yrel::platform::TakeUiCalls();
    Choose(c.beamPath);
    // Quietly applied, the page goes on and the server is asked about the
    // laser too.
    const std::vector<yrel::platform::UiCall> calls = yrel::platform::TakeUiCalls();
    ASSERT_EQ(calls.empty(), c.asked.empty()) << c.beamPath;
    if (!calls.empty()) EXPECT_EQ(calls[0].text, c.asked);
    EXPECT_EQ(Text(1150), c.line1) << c.beamPath;
    EXPECT_EQ(Text(1153), c.line2) << c.beamPath;
    EXPECT_EQ(Text(1047), c.line1) << "the acquire check box's caption";
    EXPECT_EQ(Visible(1048), !c.line2.empty()) << c.beamPath;
    EXPECT_EQ(Visible(1113), !c.line2.empty()) << c.beamPath;
    CKqvProxy<IFcsMeasureParameters>& p = link->parameters.driver;
    // Fatal, because the next line reads the entry at lasers - 1.
    ASSERT_EQ(p.get_LaserCount(), c.lasers) << c.beamPath;
    EXPECT_EQ(std::string(p.get_LaserName(c.lasers - 1).str()), c.everyLine ? c.everyLine : "Argon") << c.beamPath;
    for (LONG i = 0; i < c.lasers; ++i) {
      EXPECT_NE(p.get_LaserAcquire(i), 0);
      const CString name = p.get_LaserName(i);
      // A line without a laser has no name to ask the device about and is expected at power 0; the
      // others start at their laser's maximum.
      const double maximum = name.IsEmpty() ? 0.0 : link->device.driver.GetMaximumLaserPower(name);
      EXPECT_DOUBLE_EQ(p.get_LaserPower(i), maximum) << c.beamPath << " laser " << i;
    }
  }
  // Before a measurement a laser that is off stops the start (the argon
  // laser, running from boot, switched off).
  ASSERT_TRUE(SwitchOnLaser("Argon", 0));
  // Removes the "Nobody" rule left by the last case; 488 nm belongs to the argon laser again.
  device->Clear();
  Choose(kMirror);
  yrel::platform::TakeUiCalls();
  link->methodDatabase.driver.BeamPathMoveSilent(kMirror);
  CKqvProxy<IFcsBeamPath>& stored = link->methodDatabase.beamPath.driver;
  // The stored beam path gets an adjustment date and pinhole positions for all its detectors.
  // Otherwise the question about adjusting would come up instead of the laser message.
  stored.put_PinholeAdjustment(40000.0);
  for (LONG i = 0; i < stored.get_DetectorCount(); ++i) {
    stored.put_DetectorPinholePositionX(i, 100.0);
    stored.put_DetectorPinholePositionY(i, 100.0);
    stored.put_DetectorPinholePositionZ(i, 50.0);
  }
  ASSERT_TRUE(link->methodDatabase.beamPath.IsBeamPathAdjusted());
  EXPECT_FALSE(page().ApplyPage(CDevelopControlParent::kApplyBeforeMeasure));
  EXPECT_EQ(Asked(), "[Please switch on Laser Argon.] ");
  ASSERT_TRUE(SwitchOnLaser("Argon"));
  // Only the laser's state has changed since the refusal, so this shows that it was the sole
  // obstacle.
  EXPECT_TRUE(page().ApplyPage(CDevelopControlParent::kApplyBeforeMeasure)) << Asked();
}

TEST_F(DevelopConfTest, TheSlidersWriteTheBeamPathAndTheParametersAndTheirRangesFollowTheDevice) {
  Open();
  Choose(kDichroic);
  for (LONG channel : {0L, 1L}) {
    CBSlider slider;
    ASSERT_TRUE(slider.Attach(GetDlgItem(Page(), channel ? 1122 : 1121)));
    // The device reports metres and the slider shows micrometres. A device maximum of 0.00015
    // would give 150; anything above 0.0002 is held at 200.
    const double maximum = std::min(link->device.driver.GetPinholeMaximumDiameter(channel), 0.0002) * 1e6;
    double shownMaximum = 0;
    slider.GetProperty(outside::kSliderMaximum, VT_R8, &shownMaximum);
    EXPECT_NEAR(shownMaximum, maximum, 1e-9) << "at most 200 µm, channel " << channel;
    // Setting the value only prepares the start; the key press then acts as the user's change and
    // raises 55 to 56, stored as 56e-6 m in both places.
    slider.SetValue(55.0);
    SendMessageA(slider.m_hWnd, WM_KEYDOWN, VK_RIGHT, 0);  // the user's step: 56 µm
    EXPECT_NEAR(link->parameters.beamPath.driver.get_DetectorPinholeDiameter(channel), 56e-6, 1e-12) << channel;
    EXPECT_NEAR(link->parameters.driver.get_PinholeDiametersDiameter(channel), 56e-6, 1e-12) << channel;
    // The control belongs to the page, so the wrapper lets go of it before leaving scope.
    slider.Detach();
  }
}

TEST_F(DevelopConfTest, TheListFollowsTheDatabasesNotifications) {
  Open();
  Choose(kPlate);
  const LRESULT before = SendDlgItemMessageA(Page(), kCombo, CB_GETCOUNT, 0, 0);
  VARIANT name = fluxpanel::testing::Text(kPlate);
  // The notification is handed straight to the page; nothing is deleted from the database itself.
  // The argument carries the beam path's name.
  page().OnPageNotify(500, &name);  // deleted while selected
  EXPECT_EQ(SendDlgItemMessageA(Page(), kCombo, CB_GETCOUNT, 0, 0), before - 1);
  EXPECT_EQ(SendDlgItemMessageA(Page(), kCombo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                reinterpret_cast<LPARAM>(kPlate)),
            CB_ERR);
  EXPECT_EQ(SendDlgItemMessageA(Page(), kCombo, CB_GETCURSEL, 0, 0), 0) << "the first entry instead";
  // Falling back to the first entry has to move the applied beam path too, not just the selection
  // in the list.
  EXPECT_NE(std::string(static_cast<LPCSTR>(page().AppliedBeamPath())), std::string(kPlate));
  page().OnPageNotify(502, &name);  // added again
  EXPECT_EQ(SendDlgItemMessageA(Page(), kCombo, CB_GETCOUNT, 0, 0), before);
  VariantClear(&name);
}

}  // namespace
}  // namespace develop_conf_test
