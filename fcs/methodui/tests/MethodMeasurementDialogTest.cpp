// "Method Measurement" against the FCS display server on the simulated
// instrument: task names, the laser check, the carrier and beam path
// questions, the transfer read back from the server, the kinetics time
// rule, image positions on the piezo stage, the start, the events, and what
// the window puts back when it goes. Boxes are answered by the UI service.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fcs/methodui/dialogs/MethodMeasurementDialog.h"
#include "fcs/methodui/link/FcsServerLink.h"
#include "fcs/methodui/tests/SimulatedInstrumentFixture.h"
#include "platform/base/AllocationFaults.h"
#include "platform/base/ProgramFolder.h"
#include "platform/com/testing/DispatchInterposer.h"
#include "platform/registry/Registry.h"
#include "platform/win/Controls.h"

namespace measurement_test {

using namespace fluxpanel::testing;
using yrel::com::testing::DispatchInterposer;
using yrel::platform::UiAnswer;
using yrel::platform::UiCall;

// A method whose laser the simulated instrument has.
constexpr const char* kMethod = "Autocorr Rhodamine 6G";

// The data server's document with its image positions: IsFcsKqv (119), the
// selection mode (125), FcsCanAddKqvPositions (120) and the picked point
// FcsGetKqvCoordinates (121, metres); the rest as the fixture's stand-in.
class ImageDarvo final : public yrel::com::testing::CountedDispatch {
 public:
  // The wrapped object is kept as a plain pointer without a reference of its own, so it has to
  // outlive this one. The image test passes the fixture's darvo, which lives until TearDown.
  explicit ImageDarvo(IDispatch* inner) : inner_(inner) {}
  // Logs the id first, then answers the image members itself and passes other ids to the wrapped
  // object with the arguments and result pointer untouched.
  STDMETHOD(Invoke)(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                    EXCEPINFO* error, UINT* argError) override {
    calls.push_back(id);
    // Automation callers may pass a null result when they do not want the value, so the answer is
    // written only if there is room for it.
    auto answerShort = [&](SHORT value) {
      if (result) result->vt = VT_I2, result->iVal = value;
      return S_OK;
    };
    switch (id) {
      case 119: return answerShort(-1);
      case 120: return answerShort(-1);
      case 125:
        // Reading and writing the selection mode share id 125, and only the flags tell them apart.
        // The written value may come as another VARIANT type, so it is converted to a short.
        // VariantInit has to come first because VariantChangeType clears its destination.
        if (flags & DISPATCH_PROPERTYPUT) {
          VARIANT v;
          VariantInit(&v);
          VariantChangeType(&v, &params->rgvarg[0], 0, VT_I2);
          selection = v.iVal;
          selections.push_back(selection);
          return S_OK;
        }
        return answerShort(selection);
      case 121:
        // The three arguments are out pointers to doubles. With another count the indexes below
        // would reach outside rgvarg, so the call is refused before they are used.
        if (!params || params->cArgs != 3) return DISP_E_BADPARAMCOUNT;
        *params->rgvarg[2].pdblVal = point[0];  // arguments arrive last first
        *params->rgvarg[1].pdblVal = point[1];
        *params->rgvarg[0].pdblVal = point[2];
        return answerShort(-1);
      // Accepted without effect: the caller sees success, and the result is left as it was.
      case 122:
      case 123: return S_OK;
      default: return inner_->Invoke(id, iid, lcid, flags, params, result, error, argError);
    }
  }
  IDispatch* inner_;
  SHORT selection = 0;
  // The written modes in order, while selection holds just the latest. A test can clear this list
  // and then check exactly which writes one step caused.
  std::vector<SHORT> selections;
  double point[3] = {};
  std::vector<DISPID> calls;
};

// The link, the corvisto root and darvo come from the base fixture. Each test arranges the method
// and the database through the link, calls Open, and then drives the window by control ids as a
// user would.
class MethodMeasurementDialogTest : public SimulatedInstrumentFixture {
 protected:
  void SetUp() override {
    SimulatedInstrumentFixture::SetUp();
    // Done before a test calls Open: the window takes its method from the measure parameters, and
    // the events test expects MethodName() to be kMethod right after opening.
    ASSERT_TRUE(link->LoadMethod(kMethod));
    link->parameters.driver.put_MethodName(kMethod);
  }
  void TearDown() override {
    // The window holds the plain link pointer given in Open, so it has to go before the base
    // fixture takes its objects down.
    dialog.reset();
    SimulatedInstrumentFixture::TearDown();
  }
  void Open() {
    dialog = std::make_unique<CMethodMeasurementDlg>();
    dialog->AttachLink(link.get());
    ASSERT_TRUE(dialog->CreateModeless());
    // Drops the UI calls made while opening, so that the first Boxes() of a test reports only what
    // the test itself caused.
    yrel::platform::TakeUiCalls();
  }
  // Taking the calls also empties the record, so each box is reported once. A second call in a row
  // gives an empty list, and a bare call serves to discard earlier boxes.
  static std::vector<std::string> Boxes() {
    std::vector<std::string> texts;
    for (const UiCall& call : yrel::platform::TakeUiCalls())
      if (call.kind == yrel::platform::UiKind::Box) texts.push_back(call.text);
    return texts;
  }
  // The buffer starts zeroed, so an empty or missing control gives an empty string. Texts longer
  // than 511 characters are cut.
  std::string Text(int id) {
    char text[512] = {};
    GetDlgItemTextA(dialog->m_hWnd, id, text, sizeof text);
    return text;
  }
  // The method's beam path made adjusted in the database, its carrier not in
  // the database (no grid), both lasers on.
  void ReadyToStart() {
    const CString beamPath = link->parameters.beamPath.driver.get_Name();
    // The puts below go to the database's current record, so the database has to be moved to the
    // method's beam path first. The name comes from the measure parameters, which have a beam path
    // object of their own.
    ASSERT_TRUE(link->methodDatabase.driver.BeamPathMoveSilent(beamPath));
    CKqvProxy<IFcsBeamPath>& stored = link->methodDatabase.beamPath.driver;
    // The carrier and beam path test sets this back to 0.0 to bring up the "not adjusted"
    // question.
    stored.put_PinholeAdjustment(40000.0);
    for (LONG i = 0; i < stored.get_DetectorCount(); ++i) {
      stored.put_DetectorPinholePositionX(i, 100.0);
      stored.put_DetectorPinholePositionY(i, 100.0);
      stored.put_DetectorPinholePositionZ(i, 50.0);
    }
    ASSERT_TRUE(SwitchOnLaser("Argon"));
  }
  // After the window loaded the method: a carrier of the database, its
  // reference stored and the grid oriented, so it is drawn and can be used.
  void CarrierOnTheBench() {
    ASSERT_TRUE(link->SelectSampleCarrier("96 well MTP"));
    // The same two numbers go into the stored reference and the grid's orientation. LayOut comes
    // last because it draws from both, and the asserts below check that the grid and the carrier
    // name have appeared.
    SetCarrierReference(0.01, 0.02);
    dialog->Grid().SetOrientation(0.01, 0.02);
    dialog->LayOut();
    ASSERT_TRUE(dialog->IsGridShown());
    ASSERT_EQ(Text(1176), "96 well MTP");
  }
  void SetCarrierReference(double x, double y) {
    // Selects the carrier record before writing, as the puts act on the current one. A reference
    // of (-1, -1) makes the carrier count as not adjusted; (0.01, 0.02) makes it usable.
    ASSERT_TRUE(link->methodDatabase.driver.SampleCarrierMoveSilent("96 well MTP"));
    link->methodDatabase.sampleCarrier.driver.put_ReferencePositionX(x);
    link->methodDatabase.sampleCarrier.driver.put_ReferencePositionY(y);
  }

  std::unique_ptr<CMethodMeasurementDlg> dialog;
};

// The table shows that the whole name is compared, without regard to case: COM3 and com3 are
// refused, while COM, COM0, com10 and conx pass. A path character refuses the name wherever it
// stands, and so does an empty name.
TEST_F(MethodMeasurementDialogTest, TaskNamesThatNameADeviceOrHoldAPathCharacterAreRefused) {
  const struct {
    const char* name;
    BOOL valid;
  } cases[] = {{"run1", TRUE},  {"COM3", FALSE}, {"com3", FALSE}, {"clock$", FALSE}, {"CLOCK$", FALSE},
               {"COM0", TRUE},  {"com10", TRUE}, {"LPT1", FALSE}, {"lpt9", FALSE},   {"nul", FALSE},
               {"Aux", FALSE},  {"con", FALSE},  {"prn", FALSE},  {"a:b", FALSE},    {"a/b", FALSE},
               {"a\\b", FALSE}, {"a*", FALSE},   {"a?", FALSE},   {"\"a\"", FALSE},  {"<a>", FALSE},
               {"a|b", FALSE},  {"", FALSE},     {"COM", TRUE},   {"conx", TRUE}};
  for (const auto& c : cases) EXPECT_EQ(CMethodMeasurementDlg::IsValidTaskName(c.name), c.valid) << c.name;

  Open();
  const struct {
    const char* typed;
    BOOL valid;
    const char* field;
  } typed[] = {{"  run 7  ", TRUE, "run 7"}, {" COM3 ", FALSE, " COM3 "}};
  // Spaces around a name do not hide a device: " COM3 " is refused. The field is rewritten only
  // for an accepted name, so "  run 7  " becomes "run 7", while the refused text stays as typed
  // for the user to correct.
  for (const auto& t : typed) {
    SetDlgItemTextA(dialog->m_hWnd, 1201, t.typed);
    // Moves the typed text from the control into the dialog's member before the check is made.
    dialog->UpdateData(TRUE);
    EXPECT_EQ(dialog->CheckTaskName(), t.valid) << t.typed;
    EXPECT_EQ(Text(1201), t.field);
    EXPECT_EQ(Boxes(), t.valid ? std::vector<std::string>{} : std::vector<std::string>{"Please enter a valid task name."});
  }
}

// An unavailable laser ends the check before the switched-off ones are looked at. In the first
// case Argon is off and Krypton missing, yet the single box names Krypton only. Several missing
// lasers share one box, in the method's order.
TEST_F(MethodMeasurementDialogTest, TheLaserCheckNamesAnUnavailableLaserBeforeOnesSwitchedOff) {
  ASSERT_EQ(link->parameters.driver.get_LaserCount(), 1);
  const std::string laser = link->parameters.driver.get_LaserName(0L).str();
  ASSERT_EQ(laser, "Argon");
  ASSERT_TRUE(SwitchOnLaser("Argon", 0)) << "off, as it runs from boot";
  Open();
  const struct {
    std::vector<const char*> names;  // the method's lasers
    bool switchOn;
    std::vector<std::string> boxes;
  } cases[] = {
      {{"Argon", "Krypton"}, false, {"Laser not available: Krypton."}},
      {{"Xenon", "Argon", "Krypton"}, false, {"Laser not available: Xenon, Krypton."}},
      {{"Argon"}, false, {"Please switch on Laser Argon."}},
      {{"Argon"}, true, {}},
      {{"Argon", "Krypton"}, true, {"Laser not available: Krypton."}},
  };
  for (const auto& c : cases) {
    // The count goes first, because the names are then put by index. From the second case to the
    // third it falls from 3 to 1, and index 0 changes from Xenon to Argon.
    link->parameters.driver.put_LaserCount(static_cast<LONG>(c.names.size()));
    ASSERT_EQ(link->parameters.driver.get_LaserCount(), static_cast<LONG>(c.names.size()));
    for (size_t i = 0; i < c.names.size(); ++i) link->parameters.driver.put_LaserName(static_cast<LONG>(i), c.names[i]);
    // The laser stays on for the cases that follow, so a case that needs Argon off has to stand
    // before the first one with switchOn.
    if (c.switchOn) ASSERT_TRUE(SwitchOnLaser("Argon"));
    EXPECT_EQ(dialog->CheckLasers(), c.boxes.empty()) << c.names.size();
    EXPECT_EQ(Boxes(), c.boxes);
  }
}

// Each case leaves exactly one thing wrong and expects exactly one box. The cases build on each
// other: an arrange step first repairs what the case before it broke, so their order matters.
TEST_F(MethodMeasurementDialogTest, StartAsksForTheCarrierAndTheBeamPathBeforeAnythingIsWritten) {
  ReadyToStart();
  Open();
  CarrierOnTheBench();
  const CString beamPath = link->parameters.beamPath.driver.get_Name();
  // The database can be made to miss the beam path.
  IDispatch* realDatabase = link->corvisto.MethodDatabase();
  ASSERT_NE(realDatabase, nullptr);
  auto* database = DispatchInterposer::Create(realDatabase);
  realDatabase->Release();
  auto* root = DispatchInterposer::Create(corvisto.p);
  // The root hands out the method database under id 8, so answering it with the interposer sends
  // later fetches through an object whose answers the test can change.
  root->AnswerAt(8, Object(database));
  link->corvisto.AttachDispatch(root);
  struct Case {
    const char* name;
    std::function<void()> arrange;
    std::string box;
  };
  const std::vector<Case> cases = {
      {"no carrier name", [&] { SetDlgItemTextA(dialog->m_hWnd, 1176, ""); },
       "No sample carrier name specified!\nDo you want to select one?"},
      {"carrier not in the database",
       [&] {
         dialog->LayOut();
         SetDlgItemTextA(dialog->m_hWnd, 1176, "gone");
       },
       "The specified sample carrier could not be found in the database!"},
      {"carrier not adjusted",
       [&] {
         // Puts the carrier's name back in place of "gone"; otherwise the start would stop at the
         // missing carrier before it came to the reference.
         dialog->LayOut();
         SetCarrierReference(-1, -1);
       },
       "The carrier is not adjusted. Do you want to adjust (orientate) it?"},
      {"beam path not adjusted",
       [&] {
         // Makes the carrier usable again, so the start gets as far as the beam path. The database
         // is then moved to that path, since the pinhole value is written to its current record.
         SetCarrierReference(0.01, 0.02);
         link->methodDatabase.driver.BeamPathMoveSilent(beamPath);
         link->methodDatabase.beamPath.driver.put_PinholeAdjustment(0.0);
       },
       "The beam path is not adjusted. Do you want to adjust it?"},
      {"beam path not in the database",
       [&] {
         // A short 0 is the "not found" answer of the move. It stays set on the interposer from
         // here on, which is why this case is the last.
         VARIANT missing;
         VariantInit(&missing);
         missing.vt = VT_I2, missing.iVal = 0;
         database->AnswerAt(24, missing);  // BeamPathMoveSilent
       },
       "The specified beam path could not be found in the database!"},
  };
  for (const Case& c : cases) {
    c.arrange();
    SetDlgItemTextA(dialog->m_hWnd, 1201, "run1");
    // A marker: Start would replace it with "run1" if it wrote the parameters before asking.
    link->parameters.driver.put_MeasureTask("before");
    // One scripted answer for the one box expected. Cancel declines the offered selection or
    // adjustment, and Start then has to return FALSE.
    UiAnswer cancel;
    cancel.result = IDCANCEL;
    yrel::platform::SetUiScript({cancel});
    EXPECT_FALSE(dialog->Start()) << c.name;
    EXPECT_EQ(Boxes(), std::vector<std::string>{c.box}) << c.name;
    EXPECT_EQ(link->parameters.driver.get_MeasureTask().str(), "before") << "nothing written: " << c.name;
    // The log is not cleared between cases, so the zero covers the earlier cases as well.
    EXPECT_EQ(root->CountCalls(10), 0) << "nothing started: " << c.name;
  }
  // Kept until after the loop because the last case still calls AnswerAt through this pointer.
  database->Release();
}

// The first part runs the four measuring directions without Auto Save. The second turns it on and
// then compares the current beam path with the method's powers and pinholes.
TEST_F(MethodMeasurementDialogTest, StartWritesTheChoicesAndTheMethodsBeamPathSettingsAndMeasures) {
  ReadyToStart();
  Open();
  CarrierOnTheBench();
  // The method's powers and pinholes, found by wavelength.
  CKqvProxy<IFcsMeasureParameters>& parameters = link->parameters.driver;
  ASSERT_GT(parameters.get_AttenuatorPowersCount(), 0);
  const CString beamPath = link->parameters.beamPath.driver.get_Name();
  ASSERT_TRUE(link->methodDatabase.driver.BeamPathMoveSilent(beamPath));
  const LONG attenuators = link->methodDatabase.beamPath.driver.get_AttenuatorCount();
  ASSERT_GT(attenuators, 0);
  // Each entry gets its own power (0.1, 0.2, 0.3 and so on) and acquire alternates between on and
  // off, so a value taken from the wrong entry shows up in the comparison below.
  for (LONG i = 0; i < parameters.get_AttenuatorPowersCount(); ++i) {
    parameters.put_AttenuatorPowersPower(i, 0.1 * (i + 1));
    parameters.put_AttenuatorPowersAcquire(i, static_cast<SHORT>(i % 2 ? 0 : -1));
  }
  for (LONG i = 0; i < parameters.get_PinholeDiametersCount(); ++i)
    parameters.put_PinholeDiametersDiameter(i, 30e-6 + i * 10e-6);
  // A marker that equals none of the powers above, which are multiples of 0.1. An attenuator that
  // still has 0.999 after the start was not written.
  for (LONG i = 0; i < attenuators; ++i) link->parameters.beamPath.driver.put_AttenuatorRelativePower(i, 0.999);

  auto* root = DispatchInterposer::Create(corvisto.p);
  link->corvisto.AttachDispatch(root);
  // StartMeasure returns an object, so the canned answer is a null one of type VT_DISPATCH. Ids
  // without a canned answer still reach the real root.
  VARIANT none;
  VariantInit(&none);
  none.vt = VT_DISPATCH, none.pdispVal = nullptr;
  root->AnswerAt(10, none);  // StartMeasure: counted, not run here
  const struct {
    int direction;  // 0 row, 1 column
    BOOL meander;
    // The written value is the direction plus 2 for meander: by column with meander gives 1 + 2 =
    // 3.
    LONG written;
  } cases[] = {{0, FALSE, 0}, {1, FALSE, 1}, {0, TRUE, 2}, {1, TRUE, 3}};
  for (const auto& c : cases) {
    // Makes the counts below hold for one start. Without it the second pass would find two calls
    // of id 10 and four of id 29.
    root->ClearLog();
    SetDlgItemTextA(dialog->m_hWnd, 1201, " run1 ");
    SetDlgItemTextA(dialog->m_hWnd, 1108, "a comment");
    CheckRadioButton(dialog->m_hWnd, 1206, 1207, c.direction ? 1207 : 1206);
    CheckDlgButton(dialog->m_hWnd, 1071, c.meander ? BST_CHECKED : BST_UNCHECKED);
    ASSERT_TRUE(dialog->Start()) << c.written;
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(root->CountCalls(10), 1) << "the measurement is started";
    EXPECT_EQ(root->CountCalls(29), 2) << "the light off and on again";
    EXPECT_EQ(parameters.get_WorkingDirection(), c.written);
    EXPECT_EQ(parameters.get_MeasureTask().str(), "run1");
    EXPECT_EQ(parameters.get_MeasureSampleComment().str(), "a comment");
    EXPECT_EQ(parameters.get_AutoSave(), 0);
    EXPECT_EQ(parameters.get_AutoSaveDirectory().str(), "");
  }
  // With Auto Save into a folder of the program folder.
  std::filesystem::create_directories(yrel::platform::ProgramFolder() + "/fcsruns");
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, CAutoSaveDirectoryList::kKey, &key), ERROR_SUCCESS);
  RegCloseKey(key);
  CheckDlgButton(dialog->m_hWnd, 1075, BST_CHECKED);
  // CheckDlgButton changes the box without notifying the dialog, so the click is sent by hand. The
  // same goes for the edit notification of the directory field below.
  SendMessageA(dialog->m_hWnd, WM_COMMAND, MAKEWPARAM(1075, BN_CLICKED), 0);
  SetDlgItemTextA(dialog->m_hWnd, 1248, "C:\\fcsruns\\");
  SendMessageA(dialog->m_hWnd, WM_COMMAND, MAKEWPARAM(1248, CBN_EDITCHANGE), 0);
  SetDlgItemTextA(dialog->m_hWnd, 1201, "run1");
  ASSERT_TRUE(dialog->Start()) << ::testing::PrintToString(Boxes());
  EXPECT_EQ(parameters.get_AutoSave(), -1);
  // The typed "C:\fcsruns\" loses its trailing backslash in the parameters and in the registry
  // list, while the shown file path joins folder, task name and extension.
  EXPECT_EQ(parameters.get_AutoSaveDirectory().str(), "C:\\fcsruns");
  EXPECT_EQ(Text(1230), "C:\\fcsruns\\run1.fcs");
  char latest[MAX_PATH] = {};
  // In and out: the call reads the buffer size from it and writes back the number of bytes.
  DWORD size = sizeof latest;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, CAutoSaveDirectoryList::kKey, 0, KEY_READ, &key), ERROR_SUCCESS);
  EXPECT_EQ(RegQueryValueExA(key, "Directory1", nullptr, nullptr, reinterpret_cast<BYTE*>(latest), &size),
            ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_STREQ(latest, "C:\\fcsruns") << "the directory list takes it";
  CKqvProxy<IFcsBeamPath>& current = link->parameters.beamPath.driver;
  for (LONG i = 0; i < attenuators; ++i) {
    // The attenuators and the method's powers are separate lists with their own order, so they are
    // matched by wavelength rather than by index. A negative result means the method has no power
    // for that wavelength.
    const LONG entry = link->parameters.FindAttenuatorPowerEntry(
        link->methodDatabase.beamPath.driver.get_AttenuatorWavelength(i));
    if (entry < 0) {
      EXPECT_EQ(current.get_AttenuatorRelativePower(i), 0.999) << "no entry of its wavelength: left alone";
      continue;
    }
    EXPECT_EQ(current.get_AttenuatorRelativePower(i), parameters.get_AttenuatorPowersPower(entry)) << i;
    // Compared as on or off, since the number that stands for "on" need not be the same on both
    // sides.
    EXPECT_EQ(current.get_AttenuatorAcquire(i) != 0, parameters.get_AttenuatorPowersAcquire(entry) != 0) << i;
  }
  for (LONG i = 0; i < parameters.get_PinholeDiametersCount(); ++i)
    EXPECT_DOUBLE_EQ(current.get_DetectorPinholeDiameter(i), parameters.get_PinholeDiametersDiameter(i)) << i;
}

// With a duration of 60 seconds a total of 61 still starts, and 62 brings the message and no
// start. The limit itself is therefore allowed.
TEST_F(MethodMeasurementDialogTest, WithKineticsTheTotalMeasureTimeMayExceedTheDurationByOneSecond) {
  ReadyToStart();
  Open();
  CarrierOnTheBench();
  SetDlgItemTextA(dialog->m_hWnd, 1201, "kinetics");
  link->parameters.driver.put_Kinetics(static_cast<SHORT>(-1));
  link->parameters.driver.put_KineticsMeasureDuration(60.0);
  auto* root = DispatchInterposer::Create(corvisto.p);
  link->corvisto.AttachDispatch(root);
  VARIANT none;
  VariantInit(&none);
  none.vt = VT_DISPATCH, none.pdispVal = nullptr;
  root->AnswerAt(10, none);
  const struct {
    double total;
    bool started;
  } cases[] = {{61.0, true}, {62.0, false}};
  for (const auto& c : cases) {
    root->ClearLog();
    VARIANT total;
    VariantInit(&total);
    total.vt = VT_R8, total.dblVal = c.total;
    // Replaces the answer of the pass before, so the total comes from the table and not from the
    // selected positions.
    root->AnswerAt(14, total);  // GetMeasureTime
    EXPECT_EQ(dialog->Start() != FALSE, c.started) << c.total;
    EXPECT_EQ(root->CountCalls(10), c.started ? 1 : 0) << c.total;
    const std::vector<std::string> expected =
        c.started ? std::vector<std::string>{}
                  : std::vector<std::string>{"Too much sample positions.\nThe total measure time is greater than "
                                             "the\nspecified kinetics measure duration."};
    EXPECT_EQ(Boxes(), expected) << c.total;
  }
}

// Follows a selection from the grid into the database's carrier, and on start into the measure
// parameters' carrier.
TEST_F(MethodMeasurementDialogTest, StartHandsTheSelectedPositionsToTheServerOnTheSimulatedInstrument) {
  ReadyToStart();
  Open();
  CarrierOnTheBench();
  SetDlgItemTextA(dialog->m_hWnd, 1201, "simulated");
  SendMessageA(dialog->m_hWnd, WM_COMMAND, MAKEWPARAM(1215, BN_CLICKED), 0);  // "Select All"
  const std::vector<BYTE> stored = link->methodDatabase.sampleCarrier.GetSampleDistribution();
  // The distribution is an array of 32-bit numbers seen as bytes, four per cell with the lowest
  // first. A selected cell reads 1, 0, 0, 0, so counting the bytes equal to 1 counts the selected
  // cells.
  ASSERT_EQ(stored.size(), 4u * dialog->Grid().CellCount());
  EXPECT_EQ(std::count(stored.begin(), stored.end(), 1), dialog->Grid().CellCount()) << "one 1 per position";
  SendMessageA(dialog->m_hWnd, WM_COMMAND, MAKEWPARAM(1217, BN_CLICKED), 0);  // "Clear All"
  const std::vector<BYTE> cleared = link->methodDatabase.sampleCarrier.GetSampleDistribution();
  EXPECT_EQ(std::count(cleared.begin(), cleared.end(), 0), static_cast<long>(cleared.size()));
  dialog->Grid().Select(5, 1);  // one position, measured within the method's kinetics time
  CheckDlgButton(dialog->m_hWnd, 1075, BST_UNCHECKED);  // the server's own saving is not under test
  SendMessageA(dialog->m_hWnd, WM_COMMAND, MAKEWPARAM(1075, BN_CLICKED), 0);
  // The start goes to the real server (counted on its way).
  auto* root = DispatchInterposer::Create(corvisto.p);
  // No answer is set for id 10 here, so the call is counted and still passed on to the server.
  link->corvisto.AttachDispatch(root);
  ASSERT_TRUE(dialog->Start()) << ::testing::PrintToString(Boxes());
  EXPECT_EQ(root->CountCalls(10), 1) << "StartMeasure";
  EXPECT_EQ(link->parameters.driver.get_MeasureTask().str(), "simulated");
  const std::vector<BYTE> measured = link->parameters.sampleCarrier.GetSampleDistribution();
  ASSERT_EQ(measured.size(), stored.size()) << "the measure parameters' carrier has the selection";
  // Looks at the low byte of each cell's number. Cell 5 begins at byte 4 * 5 = 20, the one place
  // where a 1 is expected.
  for (size_t i = 0; i < measured.size(); i += 4) EXPECT_EQ(measured[i], i == 4 * 5 ? 1 : 0) << i / 4;
  // The measurement was really started on the simulated instrument, so it is ended before the
  // fixture is taken down.
  dialog->Stop();
}

// LayOut reads the selection from the database each time. A failed read empties the grid but
// leaves the stored selection alone, which the second LayOut shows by bringing cells 3 and 7 back.
TEST_F(MethodMeasurementDialogTest, TheGridShowsTheCarriersStoredSelectionAndAFailedReadOfItSaysLowOnMemory) {
  Open();
  CarrierOnTheBench();
  std::vector<LONG> chosen(static_cast<size_t>(dialog->Grid().CellCount()), 0);
  chosen[3] = chosen[7] = 1;
  ASSERT_TRUE(link->methodDatabase.sampleCarrier.SetSampleDistribution(chosen));
  Boxes();
  // The copy of the stored selection cannot be made: the user is told, and
  // the grid shows nothing selected.
  yrel::platform::FailAllocations(kSampleDistributionCopy, 1);
  dialog->LayOut();
  // A count of 0 turns the fault off again, so the next LayOut can make its copy.
  yrel::platform::FailAllocations(kSampleDistributionCopy, 0);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Low on memory."});
  for (int i = 0; i < dialog->Grid().CellCount(); ++i) EXPECT_FALSE(dialog->Grid().IsSelected(i)) << i;
  // Read again: the two stored positions, and no message.
  dialog->LayOut();
  EXPECT_TRUE(Boxes().empty());
  for (int i = 0; i < dialog->Grid().CellCount(); ++i) EXPECT_EQ(dialog->Grid().IsSelected(i) != 0, i == 3 || i == 7) << i;
}

// Drives the grid with real mouse messages. After each release the grid and the database's
// distribution have to agree cell by cell.
TEST_F(MethodMeasurementDialogTest, ABandBegunAnywhereInTheGridTogglesTheCellsItCoversWhollyAndStoresThem) {
  Open();
  CarrierOnTheBench();
  SendMessageA(dialog->m_hWnd, WM_COMMAND, MAKEWPARAM(1217, BN_CLICKED), 0);  // "Clear All"
  CCarrierGrid& grid = dialog->Grid();
  HWND frame = GetDlgItem(dialog->m_hWnd, 1142);  // the mouse comes relative to "Sample"
  // Cell rectangles and centres are in the dialog's client coordinates, while the mouse messages,
  // Contains and HitTest use those of the frame. Going through screen coordinates converts one
  // into the other.
  auto toFrame = [&](POINT p) {
    ClientToScreen(dialog->m_hWnd, &p);
    ScreenToClient(frame, &p);
    return p;
  };
  // Finds the neighbour by position: the same centre height and the nearest centre further right,
  // or -1 at the end of a row. This way the test does not depend on how the cells are numbered.
  auto rightOf = [&](int cell) {
    int next = -1;
    for (int i = 0; i < grid.CellCount(); ++i)
      if (grid.CellCentre(i).y == grid.CellCentre(cell).y && grid.CellCentre(i).x > grid.CellCentre(cell).x &&
          (next < 0 || grid.CellCentre(i).x < grid.CellCentre(next).x))
        next = i;
    return next;
  };
  const int a = 0, b = rightOf(a);
  ASSERT_GE(b, 0);
  const RECT ra = grid.CellRect(a), rb = grid.CellRect(b);
  // Between a and b above the top row, and past b's lower right corner: in
  // the grid's rectangle, on no cell.
  const POINT gap = toFrame({(ra.right + rb.left) / 2, rb.top - 1});
  const POINT past = toFrame({rb.right + 1, rb.bottom + 1});
  const POINT onA = toFrame(grid.CellCentre(a)), onB = toFrame(grid.CellCentre(b));
  // The cases below rely on this: both points lie inside the grid's rectangle, where a band may
  // begin, but on no cell, which HitTest reports as -1.
  for (POINT p : {gap, past}) {
    ASSERT_TRUE(grid.Contains(p.x, p.y));
    ASSERT_EQ(grid.HitTest(p.x, p.y), -1);
  }
  const struct {
    const char* what;
    POINT from, to;
    std::vector<int> toggled;
  } cases[] = {
      {"a band from a gap over b", gap, past, {b}},
      {"a press and release on a", onA, onA, {a}},
      {"a band from a gap into b covers no cell wholly", gap, onB, {}},
      {"the first band again", gap, past, {b}},
  };
  // Runs on through the cases, because a band toggles and does not replace the selection. After
  // the four cases b has been flipped twice and a once, so only a is left selected.
  std::vector<int> expected(static_cast<size_t>(grid.CellCount()), 0);
  for (const auto& c : cases) {
    SendMessageA(frame, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.from.x, c.from.y));
    SendMessageA(frame, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(c.to.x, c.to.y));
    SendMessageA(frame, WM_LBUTTONUP, 0, MAKELPARAM(c.to.x, c.to.y));
    for (int i : c.toggled) expected[static_cast<size_t>(i)] ^= 1;
    const std::vector<BYTE> stored = link->methodDatabase.sampleCarrier.GetSampleDistribution();
    ASSERT_EQ(stored.size(), 4u * grid.CellCount()) << c.what;
    for (int i = 0; i < grid.CellCount(); ++i) {
      EXPECT_EQ(grid.IsSelected(i), expected[static_cast<size_t>(i)]) << c.what << ": cell " << i;
      EXPECT_EQ(stored[4 * static_cast<size_t>(i)], expected[static_cast<size_t>(i)]) << c.what << ": stored " << i;
    }
  }
  // Moves without a button only show the cell under the mouse: cell 0 reads "A - 1", and the gap
  // empties the text again.
  SendMessageA(frame, WM_MOUSEMOVE, 0, MAKELPARAM(onA.x, onA.y));
  EXPECT_EQ(Text(1162), "A - 1");
  SendMessageA(frame, WM_MOUSEMOVE, 0, MAKELPARAM(gap.x, gap.y));
  EXPECT_EQ(Text(1162), "");
}

TEST_F(MethodMeasurementDialogTest, AnImagePointOutsideThePiezoRangeIsReportedAndStillAdded) {
  ImageDarvo image(&darvo);
  // Attached without automatic release because image is a local object. It has to be detached
  // again before the test returns.
  link->darvo.AttachDispatch(&image, FALSE);
  // The measure parameters with a piezo stage.
  IDispatch* realParameters = link->corvisto.MeasureParameters();
  ASSERT_NE(realParameters, nullptr);
  auto* parameters = DispatchInterposer::Create(realParameters);
  realParameters->Release();
  VARIANT yes, piezo;
  VariantInit(&yes), VariantInit(&piezo);
  yes.vt = VT_I2, yes.iVal = -1;
  piezo.vt = VT_BSTR, piezo.bstrVal = yrel::com::BstrFromUtf8("StageP");
  parameters->AnswerAt(85, yes);    // IsStage
  parameters->AnswerAt(86, piezo);  // GetCurrentStage
  // Frees the test's own string once the answer has been set.
  VariantClear(&piezo);
  auto* root = DispatchInterposer::Create(corvisto.p);
  root->AnswerAt(7, Object(parameters));
  parameters->Release();
  link->corvisto.AttachDispatch(root);
  // Set before Open, because the window is expected to use image positions as soon as it is
  // created.
  link->parameters.sampleCarrier.driver.put_KqvPositions(static_cast<SHORT>(-1));
  Open();
  ASSERT_TRUE(dialog->UsesImagePositions());
  EXPECT_EQ(dialog->StageKey().str(), "StageP");
  EXPECT_EQ(Text(1176), " Define Positions in KQV Image");
  dialog->SetImageSelection(TRUE);
  // The table marks the edges of the range: -80 is still inside, while -81 and +1 are reported.
  // One coordinate outside is enough, as y is -10 in both reported cases.
  const struct {
    double x, y;  // micrometres
    bool reported;
  } cases[] = {{-40, -40, false}, {-81, -10, true}, {1, -10, true}, {-10, -80, false}};
  LONG rows = dialog->PositionTable().RowCount();
  for (const auto& c : cases) {
    image.point[0] = c.x * 1e-6, image.point[1] = c.y * 1e-6, image.point[2] = 2e-6;
    dialog->AddImagePosition();
    EXPECT_EQ(Boxes(), c.reported ? std::vector<std::string>{"Measure point out of piezo stage range!!"}
                                  : std::vector<std::string>{})
        << c.x;
    // rows goes up on every pass, so a reported point that was dropped would fail here.
    EXPECT_EQ(dialog->PositionTable().RowCount(), ++rows) << "added all the same: " << c.x;
  }
  // The table keeps the coordinates and hands them to the carrier in metres.
  CKqvProxy<IFcsSampleCarrier>& carrier = link->parameters.sampleCarrier.driver;
  // The last row is the last case, (-10, -80) micrometres with z at 2, so the carrier should hold
  // -10e-6, -80e-6 and 2e-6 to within a nanometre.
  EXPECT_EQ(carrier.get_NumberSamplePositions(), rows);
  EXPECT_NEAR(carrier.get_SamplePositionX(rows - 1), -10e-6, 1e-9);
  EXPECT_NEAR(carrier.get_SamplePositionY(rows - 1), -80e-6, 1e-9);
  EXPECT_NEAR(carrier.get_SamplePositionZ(rows - 1), 2e-6, 1e-9);
  // The window going switches the image selection off again.
  image.selections.clear();
  dialog->DestroyWindow();
  EXPECT_EQ(image.selections, std::vector<SHORT>{0});
  link->darvo.DetachDispatch();
  // The plain attach below takes over a reference and releases it later, so one is added for it
  // first. This puts the fixture's own object back before image goes out of scope.
  darvo.AddRef();
  link->darvo.AttachDispatch(&darvo);
}

// Event 511 brings a new method name, 509 carries none and makes the window load the method it
// already has, and a property event counts only for the window's own stage.
TEST_F(MethodMeasurementDialogTest, EventsRetitleReloadAndRefreshTheWindow) {
  Open();
  EXPECT_EQ(dialog->MethodName().str(), kMethod);
  const CString other = "Autocorr Cy5";
  VARIANT name;
  VariantInit(&name);
  name.vt = VT_BSTR, name.bstrVal = yrel::com::BstrFromUtf8(other.str());
  link->Broadcast(511, &name);
  VariantClear(&name);
  EXPECT_EQ(dialog->MethodName().str(), other.str());
  char caption[256] = {};
  GetWindowTextA(dialog->m_hWnd, caption, sizeof caption);
  EXPECT_EQ(std::string(caption), "Method Measurement - " + other.str());
  EXPECT_EQ(link->parameters.driver.get_MethodName().str(), other.str()) << "the method is loaded";

  // Makes the reload visible: without it the parameters would already hold the expected name
  // before event 509 was sent.
  link->parameters.driver.put_MethodName(kMethod);  // changed elsewhere
  VARIANT empty;
  VariantInit(&empty);
  link->Broadcast(509, &empty);
  EXPECT_EQ(link->parameters.driver.get_MethodName().str(), other.str()) << "509 loads the dialog's method again";

  // A stage property event of the other stage is not this window's.
  SetDlgItemTextA(dialog->m_hWnd, 1178, "stale");
  link->BroadcastPropertyEvent(0, "StageP", 1, &empty);
  EXPECT_EQ(Text(1178), "stale");
  link->BroadcastPropertyEvent(0, "STAGE", 1, &empty);
  EXPECT_EQ(Text(1178), "") << "refreshed: no image positions, no position text";
}

}  // namespace measurement_test
