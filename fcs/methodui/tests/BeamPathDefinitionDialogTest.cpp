// "Beam Path Definition" and "Save Beam Path" over the FCS display server's
// method database and device: the laser lines and light path read at
// start, the validation rules as a table, the element menus (at most eight
// choices) and their cursor, storing new and again with 502 and 501, storing
// with no laser line, one channel, loading by exact wavelength, and deleting
// with 500.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "fcs/methodui/dialogs/BeamPathDefinitionDialog.h"
#include "fcs/methodui/link/FluxpanelModule.h"
#include "fcs/display/testing/FcsUiCalls.h"
#include "fcs/methodui/tests/FluxpanelTestSupport.h"
#include "fcs/methodui/tests/SimulatedInstrumentFixture.h"
#include "platform/afx/OleControlSite.h"
#include "platform/afx/WinApp.h"
#include "platform/com/testing/DispatchInterposer.h"
#include "platform/win/Controls.h"
#include "platform/win/UiService.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/gdi/WinGdi.h"

namespace beam_path_definition_test {

using namespace fluxpanel::testing;
using yrel::com::testing::DispatchInterposer;
using yrel::platform::UiAnswer;
using yrel::platform::UiCall;
using yrel::platform::UiKind;

constexpr int kCombo = 1011, kFirstBox = 1047;

// Keeps each thrown event as "code:text", so a test compares code and name in one string, such as
// "502:Test path". A null parameter, or one that is no BSTR, leaves the text after the colon
// empty.
class Listener final : public CFcsLinkWindow {
 public:
  HWND GetLinkHwnd() const override { return window; }
  void OnThrowEvent(long code, VARIANT* parameter) override {
    told.push_back(std::to_string(code) + ":" +
                   (parameter && parameter->vt == VT_BSTR ? yrel::com::BstrToUtf8(parameter->bstrVal) : ""));
  }
  void OnThrowPropertyEvent(long, const char*, long, VARIANT*) override {}
  // Created and destroyed by the fixture; the listener just hands it to the link.
  HWND window = nullptr;
  std::vector<std::string> told;
};

// The dialog is not opened in SetUp: a test that needs other device answers has to put its
// interposer in place first and then call Open.
class BeamPathDefinitionDialogTest : public SimulatedInstrumentFixture {
 protected:
  // The base class goes first because the link is used right after it. Clearing the script keeps
  // answers of an earlier test from reaching this one.
  void SetUp() override {
    SimulatedInstrumentFixture::SetUp();
    listener.window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    link->RegisterWindow(&listener);
    yrel::platform::ClearUiScript();
  }
  // The dialog goes first, since it was given a plain pointer to the link. The listener is
  // unregistered before its window is destroyed, so the link is not left with a dead window
  // handle. The device interposer is released last, after the base class has finished.
  void TearDown() override {
    yrel::platform::ClearUiScript();
    dialog.reset();
    if (link) link->UnregisterWindow(&listener);
    DestroyWindow(listener.window);
    SimulatedInstrumentFixture::TearDown();
    if (device) device->Release();
  }
  // Opening may itself record UI calls; they are taken and dropped here so that Boxes() later
  // returns what the test caused. A failed ASSERT leaves this helper, not the test that called it.
  void Open() {
    dialog = std::make_unique<CBeamPathDefinitionDlg>();
    dialog->AttachLink(link.get());
    ASSERT_TRUE(dialog->CreateModeless());
    yrel::platform::TakeUiCalls();
  }
  // The device through an interposer, for answers the simulated instrument does not give.
  DispatchInterposer& InterposeDevice() {
    // Device() returns a counted reference, which is given back as soon as the interposer has been
    // made over the object.
    IDispatch* real = link->corvisto.Device();
    device = DispatchInterposer::Create(real);
    real->Release();
    // The link gets its device by asking the root object, so the root needs an interposer too: its
    // answer for 9 is what leads the link to the interposed device.
    auto* root = DispatchInterposer::Create(corvisto.p);
    root->AnswerAt(9, Object(device));  // Device
    // The link takes over the reference of the root, so the root is not released here; the one to
    // `device` stays with the fixture until TearDown.
    link->corvisto.AttachDispatch(root);
    return *device;
  }
  // Clears every slot first, so `lines` is the complete selection and Tick({}) means no line at
  // all. CheckDlgButton sends no click notification, so no click handler runs here.
  void Tick(std::vector<int> lines) {
    for (int i = 0; i < CBeamPathDefinitionDlg::kLineSlots; ++i) CheckDlgButton(dialog->m_hWnd, kFirstBox + i, 0);
    for (int line : lines) CheckDlgButton(dialog->m_hWnd, kFirstBox + line, 1);
  }
  // Writes controls 1035 to 1038 in the order that Element(0) to Element(3) use: main splitter,
  // secondary splitter, filter 1, filter 2. The texts need not be choices of the device.
  void Elements(const char* main, const char* secondary, const char* filter1, const char* filter2) {
    const char* texts[] = {main, secondary, filter1, filter2};
    for (int e = 0; e < 4; ++e) SetDlgItemTextA(dialog->m_hWnd, 1035 + e, texts[e]);
  }
  void Choose(const char* name) {
    const LRESULT index = SendDlgItemMessageA(dialog->m_hWnd, kCombo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                              reinterpret_cast<LPARAM>(name));
    ASSERT_NE(index, CB_ERR) << name;
    // CB_SETCURSEL sends no CBN_SELCHANGE to the parent, so the notification that makes the dialog
    // load the path is sent by hand on the next line.
    SendDlgItemMessageA(dialog->m_hWnd, kCombo, CB_SETCURSEL, index, 0);
    SendMessageA(dialog->m_hWnd, WM_COMMAND, MAKEWPARAM(kCombo, CBN_SELCHANGE), 0);
  }
  // Answers the save dialog with a name and the message boxes from `boxes`.
  void AnswerSave(const std::string& name, std::vector<int> boxes = {}) {
    // The lambda owns copies of the name and the answers, so it can outlive this call. It is
    // mutable because each box uses up the front answer; when none is left, boxes get IDOK.
    yrel::platform::SetUiResponder([name, boxes](const UiCall& call) mutable {
      UiAnswer answer;
      // The display server's message dialogs are its boxes.
      if (call.kind == UiKind::Dialog && !yrel::fcs::testing::NoteMessageDialog(call)) {
        // Control 1040 is the name field. The text goes in exactly as given, with its blanks, so
        // trimming is left to the code under test.
        SetDlgItemTextA(call.window, 1040, name.c_str());
        answer.result = IDOK;
        return answer;
      }
      answer.result = boxes.empty() ? IDOK : boxes.front();
      if (!boxes.empty()) boxes.erase(boxes.begin());
      return answer;
    });
  }
  // Taking the calls also empties the record, so a second call returns just the boxes shown since
  // the first.
  std::vector<std::string> Boxes() { return yrel::fcs::testing::BoxAndNotedTexts(yrel::platform::TakeUiCalls()); }
  // Asks the combo box, not the database. CB_FINDSTRINGEXACT compares whole strings but ignores
  // case.
  bool Listed(const char* name) {
    return SendDlgItemMessageA(dialog->m_hWnd, kCombo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                               reinterpret_cast<LPARAM>(name)) != CB_ERR;
  }
  // Moves the database to the named record and returns the link's one proxy for the current beam
  // path. References from two calls are the same object, so finish with one record before moving
  // to the next. The check is an EXPECT because ASSERT cannot be used in a function that returns a
  // value.
  CKqvProxy<IFcsBeamPath>& Stored(const char* name) {
    EXPECT_TRUE(link->methodDatabase.driver.BeamPathMoveSilent(name)) << name;
    return link->methodDatabase.beamPath.driver;
  }
  // Reads the control's own style bit. IsWindowVisible would also ask for a visible parent, and
  // most tests here never show the dialog.
  bool Shown(int id) { return (GetWindowLongPtrA(GetDlgItem(dialog->m_hWnd, id), GWL_STYLE) & WS_VISIBLE) != 0; }
  // The centre of a control in the pixels of frame 1025.
  POINT InFrame(int id) {
    RECT icon{}, frame{};
    GetWindowRect(GetDlgItem(dialog->m_hWnd, id), &icon);
    GetWindowRect(GetDlgItem(dialog->m_hWnd, 1025), &frame);
    return POINT{(icon.left + icon.right) / 2 - frame.left, (icon.top + icon.bottom) / 2 - frame.top};
  }

  Listener listener;
  std::unique_ptr<CBeamPathDefinitionDlg> dialog;
  // Stays null unless a test calls InterposeDevice; TearDown releases it.
  DispatchInterposer* device = nullptr;
};

TEST_F(BeamPathDefinitionDialogTest, TheLaserLinesAndChannelsAreTheDevicesAndANewEntryIsEmpty) {
  Open();
  CKqvProxy<IFcsDevice>& dev = link->device.driver;
  const LONG lines = dev.GetNumberAttenuators();
  ASSERT_GE(lines, 2);
  EXPECT_EQ(dialog->ChannelCount(), dev.GetNumberChannels());
  EXPECT_EQ(dialog->BeamPathName().str(), " (new)");
  // The dialog keeps no more than seven lines: a device with nine attenuators would give seven
  // wavelengths, one with three gives three.
  ASSERT_EQ(dialog->Wavelengths().size(), static_cast<size_t>(std::min<LONG>(lines, 7)));
  // Runs over all slots, also those past the device's last line, because their check box and laser
  // name must be hidden.
  for (int i = 0; i < CBeamPathDefinitionDlg::kLineSlots; ++i) {
    EXPECT_EQ(Shown(kFirstBox + i), i < lines) << i;
    EXPECT_EQ(Shown(1062 + i), i < lines) << i;
    if (i >= lines) continue;
    char text[32] = {}, name[64] = {};
    GetDlgItemTextA(dialog->m_hWnd, kFirstBox + i, text, sizeof text);
    GetDlgItemTextA(dialog->m_hWnd, 1062 + i, name, sizeof name);
    // The device gives metres and the caption whole nanometres. The cast cuts the fraction off
    // instead of rounding, so 632.8 nm reads "632 nm".
    EXPECT_EQ(std::string(text), std::to_string(static_cast<int>(dev.GetAttenuatorWavelength(i) * 1e9)) + " nm");
    EXPECT_EQ(std::string(name), dev.GetLaserNameForAttenuator(i).str());
    EXPECT_FALSE(dialog->LineTicked(i));
  }
  for (int e = 0; e < 4; ++e) EXPECT_TRUE(dialog->Element(e).IsEmpty()) << e;
}

// The order is: number of lines, main splitter, secondary splitter, filter 1, filter 2, and last
// whether the splitter suits the number of lines. An outright refusal ends the check, so a case
// shows one message at most.
TEST_F(BeamPathDefinitionDialogTest, ValidationRulesInOrderWithTwoChannels) {
  Open();
  ASSERT_EQ(dialog->ChannelCount(), 2);
  const std::string kNoLine = "There is no laser line selected.\nContinue?";
  const std::string kTwoNeeded = "The selected dichroic beam splitter requires two laser lines.\nContinue?";
  const std::string kOneNeeded = "The selected dichroic beam splitter requires only one laser line.\nContinue?";
  // `answers` are given to the message boxes in turn and `shown` is the full list of texts
  // expected. A failing case without answers is a plain refusal; one with IDNO is a question that
  // was declined. "Mirror" needs no filter 1, "None" and "Plate" need no filter 2. The last case,
  // "mirror" in lower case, counts as an ordinary splitter and so takes two lines without a
  // question.
  const struct {
    std::vector<int> lines;
    const char *main, *secondary, *filter1, *filter2;
    std::vector<int> answers;
    bool passes;
    std::vector<std::string> shown;
  } cases[] = {
      {{}, "TFT", "NFT", "BP", "LP", {IDNO}, false, {kNoLine}},
      {{}, "TFT", "NFT", "BP", "LP", {IDYES, IDYES}, true, {kNoLine}},
      {{0, 1, 2}, "TFT", "NFT", "BP", "LP", {}, false, {"There are too many laser lines selected."}},
      {{0}, "", "NFT", "BP", "LP", {}, false, {"Please select a FCM main beam splitter."}},
      {{0}, "TFT", "", "BP", "LP", {}, false, {"Please select a FCM dichroic splitter."}},
      {{0, 1}, "TFT", "NFT", "", "LP", {}, false, {"Please select a FCM emission filter1."}},
      {{0}, "TFT", "Mirror", "", "LP", {}, true, {}},
      {{0, 1}, "TFT", "NFT", "BP", "", {}, false, {"Please select a FCM emission filter2."}},
      {{0}, "TFT", "None", "BP", "", {}, true, {}},
      {{0}, "TFT", "NFT", "BP", "LP", {IDNO}, false, {kTwoNeeded}},
      {{0}, "TFT", "NFT", "BP", "LP", {IDYES}, true, {kTwoNeeded}},
      {{0, 1}, "TFT", "Plate", "BP", "", {IDNO}, false, {kOneNeeded}},
      {{0, 1}, "TFT", "mirror", "BP", "LP", {}, true, {}},
  };
  for (const auto& c : cases) {
    // The cases share one dialog, so all ticks and texts are set anew and nothing carries over
    // from the case before.
    Tick(c.lines);
    Elements(c.main, c.secondary, c.filter1, c.filter2);
    std::vector<UiAnswer> script;
    for (int a : c.answers) {
      UiAnswer answer;
      answer.result = a;
      script.push_back(answer);
    }
    yrel::platform::SetUiScript(script);
    EXPECT_EQ(dialog->Validate() != FALSE, c.passes) << c.lines.size() << " " << c.secondary << " " << c.filter1;
    // Comparing the whole list also catches a box too many. In the second case two answers are
    // ready but one box is expected: with no line ticked, the question about two lines is not
    // asked as well.
    EXPECT_EQ(Boxes(), c.shown) << c.lines.size() << " " << c.secondary;
    // Drops answers a case left unused, which would otherwise answer the boxes of the next one.
    yrel::platform::ClearUiScript();
  }
}

TEST_F(BeamPathDefinitionDialogTest, StoringNewAndAgainWritesThePathWithDefaultPinholesAndCollimators) {
  Open();
  CKqvProxy<IFcsDevice>& dev = link->device.driver;
  Tick({1});
  // A mirror with a single line passes without a question, so AnswerSave needs no box answers
  // below.
  Elements("TFT 1", "Mirror", "BP 1", "LP 2");
  // Both channels get a detector name, but the mirror sends light to channel 2 alone; the checks
  // below expect the name for channel 1 to be left out.
  SetDlgItemTextA(dialog->m_hWnd, 1023, "APD 1");
  SetDlgItemTextA(dialog->m_hWnd, 1021, "APD 2");
  // The blanks around the name must be gone in the event, the list and the database.
  AnswerSave("  Test path  ");
  ASSERT_TRUE(dialog->Store());
  EXPECT_EQ(listener.told, std::vector<std::string>{"502:Test path"});
  EXPECT_TRUE(Listed("Test path"));
  {
    CKqvProxy<IFcsBeamPath>& stored = Stored("Test path");
    EXPECT_EQ(stored.get_Name().str(), "Test path");
    EXPECT_EQ(stored.get_PinholeAdjustment(), 0.0);
    ASSERT_EQ(stored.get_AttenuatorCount(), 1);
    // Compared exactly, not roughly, because loading finds a line again only by an equal
    // wavelength.
    EXPECT_EQ(stored.get_AttenuatorWavelength(0L), dev.GetAttenuatorWavelength(1L));
    EXPECT_DOUBLE_EQ(stored.get_AttenuatorRelativePower(0L), 0.01);
    EXPECT_NE(stored.get_AttenuatorAcquire(0L), 0) << "acquired";
    ASSERT_EQ(stored.get_BeamSplitterCount(), 2);
    EXPECT_EQ(stored.get_BeamSplitterFilterSet(0L).str(), dev.GetPrimaryBeamSplitterName().str());
    EXPECT_EQ(stored.get_BeamSplitterFilterSet(1L).str(), dev.GetSecondaryBeamSplitterName().str());
    EXPECT_EQ(stored.get_BeamSplitterFilterName(0L).str(), "TFT 1");
    EXPECT_EQ(stored.get_BeamSplitterFilterName(1L).str(), "Mirror");
    ASSERT_EQ(stored.get_DetectorCount(), 2);
    EXPECT_EQ(stored.get_DetectorFilterName(0L).TrimRight().str(), "") << "a mirror sends nothing to channel 1";
    EXPECT_EQ(stored.get_DetectorName(0L).TrimRight().str(), "") << "the database keeps empty texts as a blank";
    EXPECT_EQ(stored.get_DetectorFilterName(1L).str(), "LP 2");
    EXPECT_EQ(stored.get_DetectorName(1L).str(), "APD 2");
    // Each channel has its own default diameter, and channel 1 gets one although the mirror sends
    // it no light.
    EXPECT_DOUBLE_EQ(stored.get_DetectorPinholeDiameter(0L), 0.00009);
    EXPECT_DOUBLE_EQ(stored.get_DetectorPinholeDiameter(1L), 0.00007);
    EXPECT_EQ(stored.get_DetectorPinholeName(1L).str(), dev.GetPinholeName(1L).str());
    EXPECT_EQ(stored.get_DetectorFilterSet(0L).str(), dev.GetEmissionFiltersetName(0L).str());
    // One collimator for each kind the device reports, so the count runs from 0 to 2.
    const LONG collimators = (dev.IsCollimatorVis() ? 1 : 0) + (dev.IsCollimatorUv() ? 1 : 0);
    ASSERT_EQ(stored.get_CollimatorCount(), collimators);
    if (collimators >= 1) {
      EXPECT_EQ(stored.get_CollimatorName(0L).str(), dev.GetCollimatorNameVis().str());
      EXPECT_EQ(stored.get_CollimatorPosition(0L), dev.GetCollimatorDefaultPositionVis());
    }
    // Writes an adjustment straight into the stored record. It gives the loaded path an adjustment
    // text to show, and the second store a value that it has to reset.
    stored.put_PinholeAdjustment(45000.5);  // adjusted meanwhile
    stored.put_DetectorPinholePositionX(1L, 0.001);
  }
  Choose("Test path");
  EXPECT_FALSE(dialog->AdjustmentText().IsEmpty());
  EXPECT_TRUE(dialog->LineTicked(1));
  EXPECT_FALSE(dialog->LineTicked(0));
  EXPECT_EQ(dialog->Element(1).str(), "Mirror");
  EXPECT_FALSE(Shown(1088)) << "a mirror: no path to channel 1";
  EXPECT_TRUE(Shown(1087));
  // Again under another spelling, with two lines and a plate.
  Tick({0, 1});
  Elements("TFT 1", "Plate", "BP 1", "LP 2");
  // The first IDYES accepts two lines for a plate, the second the overwriting. The lookup ignores
  // case, and both the question and the event use the stored spelling "Test path".
  AnswerSave("test PATH", {IDYES, IDYES});
  ASSERT_TRUE(dialog->Store());
  EXPECT_EQ(Boxes(), (std::vector<std::string>{
                         "The selected dichroic beam splitter requires only one laser line.\nContinue?",
                         "Overwrite beam path ?\n\nTest path"}));
  // The list still begins with the 502 of the first store, so the last entry is compared.
  EXPECT_EQ(listener.told.back(), "501:Test path");
  // The text disappears with the store itself, without loading the path again.
  EXPECT_TRUE(dialog->AdjustmentText().IsEmpty());
  CKqvProxy<IFcsBeamPath>& again = Stored("Test path");
  EXPECT_EQ(again.get_PinholeAdjustment(), 0.0) << "not adjusted any more";
  ASSERT_EQ(again.get_AttenuatorCount(), 2);
  // With both lines stored, the indices of record and device agree again.
  EXPECT_EQ(again.get_AttenuatorWavelength(1L), dev.GetAttenuatorWavelength(1L));
  EXPECT_EQ(again.get_DetectorFilterName(1L).TrimRight().str(), "") << "a plate sends nothing to channel 2";
  // The 0.001 written above is reset together with the adjustment.
  EXPECT_EQ(again.get_DetectorPinholePositionX(1L), 0.0);
}

// The path is stored with two lines first, so that the second store has to bring an existing count
// of 2 down to 0 and not just leave a new record empty.
TEST_F(BeamPathDefinitionDialogTest, StoringWithNoLineTickedStoresNoAttenuator) {
  Open();
  Tick({0, 1});
  // "NFT" with two lines raises no question, so the box list compared further down belongs to the
  // second store alone.
  Elements("TFT", "NFT", "BP", "LP");
  AnswerSave("No line");
  ASSERT_TRUE(dialog->Store());
  ASSERT_EQ(Stored("No line").get_AttenuatorCount(), 2);
  Tick({});
  // One answer for the missing laser line and one for the overwriting, in that order.
  AnswerSave("No line", {IDYES, IDYES});
  ASSERT_TRUE(dialog->Store());
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"There is no laser line selected.\nContinue?",
                                               "Overwrite beam path ?\n\nNo line"}));
  EXPECT_EQ(Stored("No line").get_AttenuatorCount(), 0);
  // A record with no attenuator must clear the boxes on loading.
  Choose("No line");
  for (int i = 0; i < CBeamPathDefinitionDlg::kLineSlots; ++i) EXPECT_FALSE(dialog->LineTicked(i)) << i;
}

TEST_F(BeamPathDefinitionDialogTest, ALineTheDeviceNoLongerOffersIsNeitherShownNorStored) {
  // Has to come before Open, so that the dialog reads its lines through the interposer from the
  // start.
  DispatchInterposer& dev = InterposeDevice();
  Open();
  ASSERT_GE(dialog->Wavelengths().size(), 2u);
  Tick({1});
  // From here the device reports one line, but the open dialog learns of it through the event on
  // the next line.
  dev.AnswerAt(9, Long(1));  // GetNumberAttenuators: one line left
  link->BroadcastPropertyEvent(22, "Device", 1, nullptr);
  EXPECT_EQ(dialog->Wavelengths().size(), 1u);
  EXPECT_FALSE(Shown(kFirstBox + 1));
  // Hiding the box is not enough: the tick has to go as well, and the store below confirms it by
  // asking about a missing laser line.
  EXPECT_FALSE(IsDlgButtonChecked(dialog->m_hWnd, kFirstBox + 1));
  link->BroadcastPropertyEvent(21, "Device", 1, nullptr);  // another event: ignored
  EXPECT_EQ(dialog->Wavelengths().size(), 1u);
  // "None" needs no filter 2, so the missing line is the one thing left to ask about.
  Elements("TFT", "None", "BP", "");
  AnswerSave("Gone line", {IDYES});
  ASSERT_TRUE(dialog->Store());
  EXPECT_EQ(Boxes(), std::vector<std::string>{"There is no laser line selected.\nContinue?"});
  EXPECT_EQ(Stored("Gone line").get_AttenuatorCount(), 0);
}

TEST_F(BeamPathDefinitionDialogTest, AWavelengthOffByOneBitIsNotTheLine) {
  Open();
  const double exact = dialog->Wavelengths()[0];
  CKqvProxy<IFcsBeamPath>& path = link->methodDatabase.beamPath.driver;
  // BeamPathAdd makes the new record the current one, so the writes through `path` below go into
  // it; before the call they would change another record.
  ASSERT_TRUE(link->methodDatabase.driver.BeamPathAdd());
  path.put_Name("Off by a bit");
  path.put_AttenuatorCount(2L);
  // nextafter gives the neighbouring double towards 1.0, the smallest difference there is. The
  // second attenuator is exact and shows that loading itself works.
  path.put_AttenuatorWavelength(0L, std::nextafter(exact, 1.0));
  path.put_AttenuatorWavelength(1L, dialog->Wavelengths()[1]);
  // The path went into the database behind the dialog's back, so its name is added to the list by
  // hand; otherwise Choose would not find it.
  SendDlgItemMessageA(dialog->m_hWnd, kCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Off by a bit"));
  Choose("Off by a bit");
  EXPECT_FALSE(dialog->LineTicked(0));
  EXPECT_TRUE(dialog->LineTicked(1));
}

TEST_F(BeamPathDefinitionDialogTest, WithOneChannelNoSecondarySplitterIsAskedForOrStored) {
  DispatchInterposer& dev = InterposeDevice();
  // Set before Open because the dialog lays out its channels when it starts.
  dev.AnswerAt(1, Long(1));  // GetNumberChannels
  Open();
  ASSERT_EQ(dialog->ChannelCount(), 1);
  for (int id : {1031, 1034, 1083, 1102, 1087, 1021, 1220}) EXPECT_FALSE(Shown(id)) << id;
  EXPECT_TRUE(Shown(1029));
  // A hidden control keeps its rectangle, so the point can still be worked out, but pointing there
  // must find nothing.
  EXPECT_EQ(dialog->HitTest(InFrame(1031).x, InFrame(1031).y), 0) << "no secondary splitter to point at";
  // With one channel the limit is one line, so two are already refused; with two channels it takes
  // three.
  Tick({0, 1});
  Elements("TFT", "", "BP", "");
  EXPECT_FALSE(dialog->Validate());
  EXPECT_EQ(Boxes(), std::vector<std::string>{"There are too many laser lines selected."});
  // Only the ticks change. The empty secondary splitter and filter 2 from above stay, and the
  // store has to accept them without a box.
  Tick({1});
  AnswerSave("One channel");
  ASSERT_TRUE(dialog->Store());
  EXPECT_TRUE(Boxes().empty());
  CKqvProxy<IFcsBeamPath>& stored = Stored("One channel");
  // The counts follow the channel number: one splitter and one detector, where two channels store
  // two of each.
  EXPECT_EQ(stored.get_BeamSplitterCount(), 1);
  EXPECT_EQ(stored.get_DetectorCount(), 1);
  EXPECT_EQ(stored.get_AttenuatorCount(), 1);
  EXPECT_EQ(stored.get_DetectorFilterName(0L).str(), "BP");
}

TEST_F(BeamPathDefinitionDialogTest, ElementMenusOfferTheDevicesChoicesUnderTheirOwnCursor) {
  Open();
  CKqvProxy<IFcsDevice>& dev = link->device.driver;
  // `element` counts from 1, as HoverElement does, with 0 for none. Element() and the text
  // controls count from 0, hence the "- 1" below.
  const struct {
    int icon, element;
  } elements[] = {{1029, 1}, {1031, 2}, {1033, 3}, {1034, 4}};
  HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
  for (const auto& e : elements) {
    const POINT p = InFrame(e.icon);
    // Moving over an icon sets both the hovered element and its cursor, before any button is
    // pressed.
    dialog->OnFrameMouseMove(0, 0, p.x, p.y);
    EXPECT_EQ(dialog->HoverElement(), e.element) << e.icon;
    EXPECT_NE(GetCursor(), arrow) << e.icon;
    EXPECT_NE(GetCursor(), nullptr);
    // Elements 1 and 2 are splitters 0 and 1 of the device, elements 3 and 4 are emission filters
    // 0 and 1. Element 4 therefore asks for filter index 4 - 3 = 1.
    const LONG count = e.element <= 2 ? dev.GetNumberBeamSplitters(e.element - 1)
                                      : dev.GetNumberEmissionFilters(e.element - 3);
    ASSERT_GE(count, 1) << e.icon;
    const CString first = e.element <= 2 ? dev.GetBeamSplitterFilterName(e.element - 1, 0L)
                                         : dev.GetEmissionFilterName(e.element - 3, 0L);
    UiAnswer choose;
    choose.result = 32772;  // the first choice
    // The answer must be ready before the mouse button goes down, because the menu opens and
    // closes inside that call.
    yrel::platform::SetUiScript({choose});
    dialog->OnFrameMouseDown(1, 0, p.x, p.y);
    EXPECT_EQ(dialog->HoverElement(), 0);
    const std::vector<UiCall> calls = yrel::platform::TakeUiCalls();
    ASSERT_EQ(calls.size(), 1u) << e.icon;
    EXPECT_EQ(calls[0].kind, UiKind::Menu);
    // rfind with position 0 tests just the beginning: "Cancel", a separator and the first choice.
    // How many more choices follow depends on the device.
    EXPECT_EQ(calls[0].text.rfind("Cancel=32771|-|" + first.str() + "=32772", 0), 0u) << calls[0].text;
    EXPECT_EQ(dialog->Element(e.element - 1).str(), first.str()) << e.icon;
    char text[64] = {};
    GetDlgItemTextA(dialog->m_hWnd, 1035 + e.element - 1, text, sizeof text);
    EXPECT_EQ(std::string(text), first.str());
  }
  // A point in the corner of the frame belongs to no element and brings the arrow back.
  dialog->OnFrameMouseMove(0, 0, 1, 1);
  EXPECT_EQ(dialog->HoverElement(), 0);
  EXPECT_EQ(GetCursor(), arrow);
  // "Cancel" changes nothing.
  const CString before = dialog->Element(0);
  UiAnswer cancel;
  cancel.result = 32771;
  yrel::platform::SetUiScript({cancel});
  dialog->OpenElementMenu(0, POINT{5, 5});
  EXPECT_EQ(dialog->Element(0).str(), before.str());
}

TEST_F(BeamPathDefinitionDialogTest, AMenuOffersAtMostEightChoices) {
  DispatchInterposer& dev = InterposeDevice();
  VARIANT name;
  VariantInit(&name);
  name.vt = VT_BSTR, name.bstrVal = yrel::com::BstrFromUtf8("Splitter");
  // Eleven splitters, three more than a menu may hold, all answering with the same name.
  dev.AnswerAt(5, Long(11));  // GetNumberBeamSplitters
  dev.AnswerAt(8, name);      // GetBeamSplitterFilterName
  VariantClear(&name);
  Open();
  UiAnswer pick;
  // Ids start at 32772 for the first choice, so the eighth and last one is 32772 + 7 = 32779.
  pick.result = 32779;
  yrel::platform::SetUiScript({pick});
  dialog->OpenElementMenu(1, POINT{5, 5});
  const std::vector<UiCall> calls = yrel::platform::TakeUiCalls();
  ASSERT_EQ(calls.size(), 1u);
  std::string expected = "Cancel=32771|-";
  for (int i = 0; i < 8; ++i) expected += "|Splitter=" + std::to_string(32772 + i);
  EXPECT_EQ(calls[0].text, expected);
  EXPECT_EQ(dialog->Element(1).str(), "Splitter");
}

TEST_F(BeamPathDefinitionDialogTest, TheSaveDialogRefusesNoNameAndDeletingAsks) {
  Open();
  size_t typed = 0;
  const std::vector<std::string> names = {"   ", " (new)", "Fresh"};
  // Presses OK in the save dialog itself, since a refused name leaves the window open for the next
  // one. The refusal boxes come up while SendMessage is still running and reach this same
  // responder, which answers them with IDOK.
  yrel::platform::SetUiResponder([&](const UiCall& call) {
    UiAnswer answer;
    answer.result = IDOK;
    if (call.kind != UiKind::Dialog) return answer;
    // Two names are refused with the window still there, "Fresh" closes it, and IsWindow or the
    // end of the list stops the loop.
    for (; typed < names.size() && IsWindow(call.window); ++typed) {
      SetDlgItemTextA(call.window, 1040, names[typed].c_str());
      SendMessageA(call.window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    }
    // Reports the result that fits how the dialog ended: cancelled if it is still open, OK if a
    // name was accepted.
    answer.result = IsWindow(call.window) ? IDCANCEL : IDOK;
    return answer;
  });
  Tick({0});
  // Filter 1 may stay empty behind a mirror, so the boxes below come from the save dialog alone.
  Elements("TFT", "Mirror", "", "LP");
  ASSERT_TRUE(dialog->Store());
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"No beam path name specified!", "No beam path name specified!"}));
  EXPECT_EQ(listener.told, std::vector<std::string>{"502:Fresh"});
  // Delete: No keeps it, Yes removes it and starts a new entry.
  ASSERT_TRUE(link->SelectBeamPath("Fresh"));
  // No comes first, because the record must still exist when Yes is answered.
  const struct {
    int answer;
    bool deleted;
  } cases[] = {{IDNO, false}, {IDYES, true}};
  for (const auto& c : cases) {
    Choose("Fresh");
    UiAnswer answer;
    answer.result = c.answer;
    yrel::platform::SetUiScript({answer});
    EXPECT_EQ(dialog->Delete() != FALSE, c.deleted);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Delete beam path ?\n\nFresh"});
    EXPECT_EQ(Listed("Fresh"), !c.deleted);
  }
  EXPECT_EQ(listener.told.back(), "500:Fresh");
  EXPECT_EQ(dialog->BeamPathName().str(), " (new)");
  // "Fresh" was selected for measuring before it was deleted, so the deletion has to clear that
  // selection too.
  EXPECT_EQ(link->parameters.beamPath.driver.get_Name().str(), "") << "no beam path for the next measurement";
  // Puts the deleted name back into the list without a record behind it. Deleting it must report
  // this and ask no question.
  SendDlgItemMessageA(dialog->m_hWnd, kCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Fresh"));
  Choose("Fresh");
  EXPECT_FALSE(dialog->Delete());
  EXPECT_EQ(Boxes(), std::vector<std::string>{"The specified beam path could not be found in the database!"});
}

TEST_F(BeamPathDefinitionDialogTest, ABeamPathAMethodUsesIsNeitherDeletedNorOverwritten) {
  CKqvProxy<IFcsMethodDatabase>& database = link->methodDatabase.driver;
  ASSERT_GT(database.GetMethodCount(), 0);
  ASSERT_TRUE(database.MethodMoveIndex(0L));
  // The path of the first method serves as the one in use, whatever its name is.
  const CString used = database.MethodBeamPathName();
  ASSERT_FALSE(used.IsEmpty());
  Open();
  Choose(used);
  AnswerSave("");  // the server's own message is answered with OK
  EXPECT_FALSE(dialog->Delete());
  EXPECT_TRUE(Listed(used));
  std::vector<std::string> shown = Boxes();
  ASSERT_EQ(shown.size(), 1u) << "the server tells which methods use it";
  EXPECT_EQ(shown[0].find("Delete beam path"), std::string::npos);
  EXPECT_TRUE(link->methodDatabase.driver.BeamPathMoveSilent(used));
  // Storing under its name leaves the save dialog open.
  bool open = false;
  // Presses OK directly and looks whether the window is still there, which a mere IDOK result
  // would not show. IDCANCEL then ends the dialog, so Store returns false.
  yrel::platform::SetUiResponder([&](const UiCall& call) {
    UiAnswer answer;
    answer.result = IDOK;
    if (call.kind != UiKind::Dialog || yrel::fcs::testing::NoteMessageDialog(call)) return answer;
    SetDlgItemTextA(call.window, 1040, used);
    SendMessageA(call.window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    open = IsWindow(call.window);
    answer.result = IDCANCEL;
    return answer;
  });
  // One line with "None" passes validation without a question, so Store gets as far as the save
  // dialog and the single box below comes from there.
  Tick({0});
  Elements("TFT", "None", "BP", "");
  listener.told.clear();
  EXPECT_FALSE(dialog->Store());
  EXPECT_TRUE(open);
  shown = Boxes();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].find("Overwrite"), std::string::npos) << "no overwrite question for a path in use";
  EXPECT_TRUE(listener.told.empty());
}

TEST_F(BeamPathDefinitionDialogTest, TheChosenSecondarySplitterDrawsItsLightPath) {
  DispatchInterposer& dev = InterposeDevice();
  // With one splitter in the menu, id 32772 picks whatever name the interposer currently answers.
  dev.AnswerAt(5, Long(1));  // GetNumberBeamSplitters
  Open();
  // The drawing is read from a captured picture, so here, unlike in the other tests, the dialog
  // has to be on the screen.
  ShowWindow(dialog->m_hWnd, SW_SHOW);
  // "Mirror" lights channel 2, "None" and "Plate" channel 1, any other name both. The lower case
  // "plate" is such another name.
  const struct {
    const char* splitter;
    bool toChannel1, toChannel2;  // 1088, 1089, 1090; 1087, 1102
  } cases[] = {
      {"Mirror", false, true}, {"None", true, false}, {"Plate", true, false}, {"NFT 545", true, true},
      {"plate", true, true},  // compared exactly
  };
  // Tells whether the picture is black at one point of a control: the middle of its width, two
  // pixels above its lower edge. A control at 10, 20, 50, 80 in the dialog is read at 30, 78.
  auto inked = [&](HBITMAP picture, int id) {
    RECT r{};
    GetWindowRect(GetDlgItem(dialog->m_hWnd, id), &r);
    MapWindowPoints(nullptr, dialog->m_hWnd, reinterpret_cast<POINT*>(&r), 2);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, picture);
    const COLORREF pixel = GetPixel(dc, (r.left + r.right) / 2, r.bottom - 2);  // below the combo box
    // The bitmap is taken out of the DC before the DC goes; the caller still needs it and deletes
    // it later.
    SelectObject(dc, old);
    DeleteDC(dc);
    return pixel == RGB(0, 0, 0);
  };
  for (const auto& c : cases) {
    VARIANT name;
    VariantInit(&name);
    name.vt = VT_BSTR, name.bstrVal = yrel::com::BstrFromUtf8(c.splitter);
    // Replaces the answer of the pass before, so the same menu entry carries another name each
    // time.
    dev.AnswerAt(8, name);  // GetBeamSplitterFilterName
    VariantClear(&name);
    UiAnswer pick;
    pick.result = 32772;
    yrel::platform::SetUiScript({pick});
    dialog->OpenElementMenu(CBeamPathDefinitionDlg::kSecondarySplitter, POINT{5, 5});
    ASSERT_EQ(dialog->Element(1).str(), c.splitter);
    for (int id : {1088, 1089, 1090}) EXPECT_EQ(Shown(id), c.toChannel1) << c.splitter << " " << id;
    for (int id : {1087, 1102}) EXPECT_EQ(Shown(id), c.toChannel2) << c.splitter << " " << id;
    // RDW_UPDATENOW paints before the call returns; without it the picture could still show the
    // path of the previous splitter.
    RedrawWindow(dialog->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    HBITMAP picture = yrel::platform::win::CaptureWindow(dialog->m_hWnd);
    ASSERT_NE(picture, nullptr);
    // The style bits above tell what should be visible, the pixels whether it was really drawn.
    EXPECT_EQ(inked(picture, 1088), c.toChannel1) << c.splitter;
    EXPECT_EQ(inked(picture, 1087), c.toChannel2) << c.splitter;
    DeleteObject(picture);
  }
}

}  // namespace beam_path_definition_test
