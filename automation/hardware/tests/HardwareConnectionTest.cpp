// The host's connection to the hardware server, against the hardware
// server's double: the system-information connection, the main connection
// bound through the data server's document, every device wrapper bound to
// its collection with its first device selected, and the selection rules of
// the wrapper pattern.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "automation/core/KqvModuleState.h"
#include "automation/core/KqvServices.h"
#include "automation/hardware/KqvKetra.h"
#include "automation/hardware/tests/HardwareObjectTesting.h"
#include "hardware/testing/doubles/FakeDocumentClass.h"
#include "hardware/testing/doubles/FakeHardwareServer.h"
#include "platform/com/Bstr.h"
#include "platform/com/ClassObjects.h"
#include "platform/registry/Registry.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UiService.h"
#include "scan/testing/FakeOldRastrion.h"

namespace {

using yrel::hardware::testing::FakeHardwareServer;

// Gives each test a fresh server double, a data-server document built on it and a proxy bound to
// that document. A test chooses its path itself: ConnectForSystemInfo goes through the registered
// class, AttachToDarvo and AttachAll go through darvo.
class HardwareConnection : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    // "KETRA.DOCUMENT" names the hardware server's class.
    HKEY key = nullptr;
    // Registry key names ignore case, so this key also serves a lookup of "KETRA.DOCUMENT".
    ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, "Ketra.Document\\CLSID", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    const char* clsid = "{FDF93F09-3E18-11D1-9D9B-00C04FC34C0D}";
    // The size of a REG_SZ value counts the terminating null, hence the + 1.
    RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(clsid), DWORD(std::strlen(clsid) + 1));
    RegCloseKey(key);
    // Discards message boxes recorded earlier, so that a test counts only its own.
    yrel::platform::TakeUiCalls();
    yrel::platform::AnswerEveryCall(IDOK);
    // AttachAll reads the services through this global state, so the pointer must be set before a
    // test connects and cleared before the member it points to is destroyed.
    KqvLibraryState().services = &services;
    // FALSE turns off the automatic release: document is a member of the fixture and not the
    // proxy's to release.
    darvo.AttachDispatch(&document, FALSE);
  }
  void TearDown() override {
    // The proxy lets go while COM is still initialised; CoUninitialize comes last.
    darvo.ReleaseDispatch();
    KqvLibraryState().services = nullptr;
    yrel::platform::ClearUiScript();
    CoUninitialize();
  }
  // Keeps the calls that start with "bBootAll". Searching backwards from position 0 can match only
  // at the start of the text, so "bBootAllNew(3)" is kept while "bIsBootComplete" would not be.
  std::vector<std::string> BootCalls() {
    std::vector<std::string> boots;
    for (const std::string& call : server.CallsNow())
      if (call.rfind("bBootAll", 0) == 0) boots.push_back(call);
    return boots;
  }

  // Members are built in the order of declaration, and document takes server and rastrion in its
  // constructor, so both must stay above it.
  FakeHardwareServer server;
  yrel::scan::testing::FakeOldRastrion rastrion;
  kqv::testing::DataServerDocument document{server.Document(), static_cast<IOldRastrion*>(&rastrion)};
  CKqvProxy<IDarvo> darvo;
  kqv::testing::TestServices services;
};

// Follows the choice between the two boot calls: a null and an empty path both end in
// bBootAllNew(3), a real path in bBootAllWithDatabase with the same mode and the path as its
// second argument.
TEST_F(HardwareConnection, TheSystemInformationIsPreparedAloneFromTheGivenDatabase) {
  yrel::hardware::testing::FakeDocumentClass ketraClass(server);
  server.systemTexts["strSystemVersion"] = "Yrel 3.2";
  // The key carries the argument, so the text is found only if the unit name "Dsp1" reaches the
  // server.
  server.systemTexts["strFirmwareVersion(Dsp1)"] = "DSP 4.07";
  struct Case {
    const char* database;
    std::string boot;
  } cases[] = {{nullptr, "bBootAllNew(3)"}, {"", "bBootAllNew(3)"}, {"C:\\db.mdb", "bBootAllWithDatabase(3,C:\\db.mdb)"}};
  for (const Case& c : cases) {
    // The server double outlives the loop pass; without clearing, the second case would also see
    // the first one's boot call and the comparison with a single entry would fail.
    server.ClearCalls();
    CKqvKetra connection;
    ASSERT_TRUE(connection.ConnectForSystemInfo(c.database));
    EXPECT_EQ(BootCalls(), std::vector<std::string>{c.boot});
    EXPECT_EQ(connection.System().GetSystemVersion().str(), "Yrel 3.2");
    EXPECT_EQ(connection.System().GetFirmwareVersion("Dsp1").str(), "DSP 4.07");
    EXPECT_FALSE(connection.FilterSets().IsConnected()) << "no device wrapper of the system-information connection";
    // Disconnecting explicitly allows the unbound state to be checked; the destructor then repeats
    // it on the same object.
    connection.DisconnectAll();
    EXPECT_FALSE(connection.IsConnected());
    EXPECT_TRUE(connection.System().GetSystemVersion().IsEmpty()) << "not connected: an empty text";
  }
}

// Shows that the connected flag of the connection and that of its system wrapper mean different
// things: the first is TRUE after each of these failures, the second stays FALSE.
TEST_F(HardwareConnection, AFailedPreparationLeavesTheSystemUnboundButTheAttemptMarked) {
  yrel::hardware::testing::FakeDocumentClass ketraClass(server);
  struct Case {
    const char* what;
    bool bootSucceeds, hasHardwareObjects, databaseMissing;
    const char* message;
  } cases[] = {{"boot refused", false, true, false, nullptr},
               {"no hardware objects", true, false, false, nullptr},
               {"database missing", true, true, true, "Wrong Database Path!"}};
  for (const Case& c : cases) {
    // All three switches are set on each pass, so no case inherits a setting from the one before.
    server.bootSucceeds = c.bootSucceeds;
    server.hasHardwareObjects = c.hasHardwareObjects;
    server.databaseMissing = c.databaseMissing;
    CKqvKetra connection;
    EXPECT_FALSE(connection.ConnectForSystemInfo("C:\\missing.mdb")) << c.what;
    EXPECT_TRUE(connection.IsConnected()) << "the attempt is marked: " << c.what;
    EXPECT_FALSE(connection.System().IsConnected());
    // Only the missing database brings up a message box; the refused boot and the missing hardware
    // object must fail silently.
    const auto shown = yrel::platform::TakeUiCalls();
    if (c.message) {
      ASSERT_EQ(shown.size(), 1u) << c.what;
      EXPECT_EQ(shown[0].text, c.message);
    } else {
      EXPECT_TRUE(shown.empty()) << c.what;
    }
  }
  // A hardware server that cannot be created at all.
  CKqvKetra connection;
  EXPECT_FALSE(connection.ConnectForSystemInfo(nullptr));
}

// Walks the order the main connection needs: AttachAll fails before AttachToDarvo, succeeds after
// it, and DisconnectAll takes everything back.
TEST_F(HardwareConnection, EveryWrapperIsBoundBelowTheDataServersDocumentWithItsFirstDeviceSelected) {
  CKqvKetra connection;
  EXPECT_FALSE(connection.AttachAll(&darvo)) << "no document yet: the hardware object cannot be attached";
  EXPECT_FALSE(connection.FilterSets().IsConnected());
  // A null driver is turned away at once, before the document is looked at.
  EXPECT_FALSE(connection.AttachAll(nullptr));

  ASSERT_TRUE(connection.AttachToDarvo(&darvo));
  // Comparing the pointers proves that the document is shared and not a second one created by
  // ProgID.
  EXPECT_EQ(connection.Document().m_lpDispatch, server.Document()) << "the data server's own document";
  ASSERT_TRUE(connection.AttachAll(&darvo));
  // Pairs a collection of the double with its wrapper. The wrappers have different types, so the
  // name is read through a plain function pointer, to which a lambda without captures converts.
  struct Bound {
    const char* kind;
    CKqvBase* wrapper;
    CString (*first)(CKqvKetra&);
  } bound[] = {
      {"pFilterSets", &connection.FilterSets(), [](CKqvKetra& k) { return k.FilterSets().GetName(); }},
      {"pPhotoDetectors", &connection.Pmts(), [](CKqvKetra& k) { return k.Pmts().GetName(); }},
      {"pAmplifiers", &connection.Amplifiers(), [](CKqvKetra& k) { return k.Amplifiers().GetName(); }},
      {"pIntegrators", &connection.Integrators(), [](CKqvKetra& k) { return k.Integrators().GetName(); }},
      {"pPinholes", &connection.Pinholes(), [](CKqvKetra& k) { return k.Pinholes().GetName(); }},
      {"pDsps", &connection.Dsps(), [](CKqvKetra& k) { return k.Dsps().GetName(); }},
  };
  for (const Bound& b : bound) {
    EXPECT_TRUE(b.wrapper->IsConnected()) << b.wrapper->GetClassName().str();
    EXPECT_TRUE(b.wrapper->IsItemSelected()) << b.wrapper->GetClassName().str();
    // The expected name is read from the double's own list, so the check holds whatever its
    // default devices are called.
    const std::string first = server.devices[b.kind].front().name;
    EXPECT_EQ(b.first(connection).str(), first) << b.wrapper->GetClassName().str();
  }
  EXPECT_TRUE(connection.System().IsConnected());
  EXPECT_TRUE(connection.Triggers().IsConnected()) << "below the signal processors";
  EXPECT_FALSE(connection.Triggers().IsItemSelected()) << "the triggers select nothing";
  EXPECT_EQ(connection.Triggers().GetTriggerCount(), 4);
  // Bound only because the test services report a laser-scanning system by default.
  EXPECT_TRUE(connection.Scancontrol().IsConnected()) << "a laser-scanning system";
  EXPECT_TRUE(connection.Cameras().IsConnected()) << "the scan controller's hardware information";
  EXPECT_EQ(connection.Cameras().GetCount(), 0) << "the double cannot count them";

  connection.DisconnectAll();
  // Checks both flags, since a wrapper could drop its collection and still report a selected
  // device.
  EXPECT_FALSE(connection.Pmts().IsConnected());
  EXPECT_FALSE(connection.Pmts().IsItemSelected());
  EXPECT_FALSE(connection.HasHardwareObjects());
  EXPECT_EQ(connection.Document().m_lpDispatch, nullptr);
}

TEST_F(HardwareConnection, OnASystemThatDoesNotScanTheScanControlStaysUnbound) {
  // Has to be set before AttachAll, which asks the services once, while attaching.
  services.laserScanning = FALSE;
  CKqvKetra connection;
  ASSERT_TRUE(connection.AttachToDarvo(&darvo));
  ASSERT_TRUE(connection.AttachAll(&darvo));
  EXPECT_FALSE(connection.Scancontrol().IsConnected());
  EXPECT_FALSE(connection.Scancontrol().IsScanning());
  EXPECT_FALSE(connection.Scancontrol().RebootDsp()) << "neutral values, no call";
  // A FALSE result alone could also come from a failed call; the empty count shows that the scan
  // controller was not reached.
  EXPECT_EQ(std::count(rastrion.calls.begin(), rastrion.calls.end(), "RebootDsp"), 0);
}

TEST_F(HardwareConnection, TheSelectionFollowsTheServersRulesForNumbersAndNames) {
  // The devices are replaced before the connection attaches, so the wrapper sees exactly these
  // three.
  server.devices["pServos"].clear();
  for (const char* name : {"ServoA", "ServoB", "ServoC"}) server.AddDevice("pServos", name);
  CKqvKetra connection;
  connection.AttachToDarvo(&darvo);
  connection.AttachAll(&darvo);
  CKetraServos& servos = connection.Servos();
  const auto& devices = server.devices["pServos"];
  ASSERT_EQ(servos.GetCount(), 3);

  VARIANT number;
  VariantInit(&number);
  number.vt = VT_I4;
  // Indexes start at 0, so 2 picks the third device, added as "ServoC".
  number.lVal = 2;
  ASSERT_TRUE(servos.SelectByVariant(number));
  EXPECT_EQ(servos.GetName().str(), devices[2].name);
  // With three devices the last valid index is 2, so 3 is the first one out of range. The earlier
  // selection of index 2 must not survive the failure.
  number.lVal = 3;
  EXPECT_FALSE(servos.SelectByVariant(number));
  EXPECT_FALSE(servos.IsItemSelected()) << "a failed selection leaves nothing selected";
  EXPECT_TRUE(servos.GetName().IsEmpty());

  // The variant holds only the address of this variable, and its value 1 picks the second device.
  LONG held = 1;
  VARIANT byReference;
  VariantInit(&byReference);
  byReference.vt = VT_BYREF | VT_I4;
  byReference.plVal = &held;
  ASSERT_TRUE(servos.SelectByVariant(byReference)) << "a macro's Long variable, passed by reference, selects";
  EXPECT_EQ(servos.GetName().str(), devices[1].name);
  // The value 1.0 would name a valid index, so the refusal can only come from the variant's type.
  double fraction = 1.0;
  byReference.vt = VT_BYREF | VT_R8;
  byReference.pdblVal = &fraction;
  EXPECT_FALSE(servos.SelectByVariant(byReference)) << "a floating-point number selects nothing";
  byReference.vt = VT_BYREF | VT_I4;
  byReference.plVal = nullptr;
  EXPECT_FALSE(servos.SelectByVariant(byReference)) << "a reference to nothing selects nothing";

  // Also shows that a selection works again after the failed ones above.
  ASSERT_TRUE(servos.Select(devices[1].name.c_str()));
  EXPECT_EQ(servos.GetName().str(), devices[1].name);
  std::string otherCase = devices[1].name;
  // Swaps the case of each letter, so "ServoB" becomes "sERVOb": the same letters, but a different
  // name when case counts.
  for (char& c : otherCase) c = static_cast<char>(std::islower(static_cast<unsigned char>(c)) ? std::toupper(c) : std::tolower(c));
  EXPECT_FALSE(servos.Select(otherCase.c_str())) << "names match with case";
  EXPECT_TRUE(servos.Exist(devices[0].name.c_str()));
  EXPECT_FALSE(servos.Exist("Nobody"));
}

// No devices is a state of its own: the wrapper is connected and counts 0, yet even index 0 is out
// of range and the texts come back empty.
TEST_F(HardwareConnection, AnEmptyCollectionAttachesWithNothingSelected) {
  server.devices["pServos"].clear();
  CKqvKetra connection;
  connection.AttachToDarvo(&darvo);
  connection.AttachAll(&darvo);
  CKetraServos& servos = connection.Servos();
  EXPECT_TRUE(servos.IsConnected());
  EXPECT_FALSE(servos.IsItemSelected());
  EXPECT_EQ(servos.GetCount(), 0);
  EXPECT_FALSE(servos.Exist("Servo1"));
  EXPECT_FALSE(servos.SelectByIndex(0));
  EXPECT_TRUE(servos.GetName().IsEmpty());
  EXPECT_TRUE(servos.GetSummary().IsEmpty());
}

TEST_F(HardwareConnection, TheScanControlAsksTheDataServerAndTheScanControllerAndRaisesWhatFails) {
  CKqvKetra connection;
  connection.AttachToDarvo(&darvo);
  connection.AttachAll(&darvo);
  CKetraScancontrol& scan = connection.Scancontrol();
  ASSERT_TRUE(scan.IsConnected());
  EXPECT_FALSE(scan.IsScanning());
  // The two sources are switched on one after the other, so each is shown to make IsScanning TRUE
  // by itself: first the data server's job, then bleaching on the scan controller.
  services.dataServerScanning = TRUE;
  EXPECT_TRUE(scan.IsScanning()) << "a scan job of the data server counts";
  services.dataServerScanning = FALSE;
  rastrion.bleaching = true;
  EXPECT_TRUE(scan.IsScanning());
  EXPECT_TRUE(scan.IsBleaching());
  EXPECT_FALSE(scan.IsGrabbing());
  // The scan controller's reboot always fails: the proxy raises.
  bool raised = false;
  // Caught by hand because the exception arrives as a pointer that the catcher must delete.
  try {
    scan.RebootDsp();
  } catch (CException* e) {
    raised = true;
    e->Delete();
  }
  EXPECT_TRUE(raised);
  // An exception that passes through the wrapper must not unbind it, so later queries still reach
  // the scan controller.
  EXPECT_TRUE(scan.IsConnected()) << "the wrapper stays usable";
  EXPECT_TRUE(scan.IsBleaching());
}

TEST_F(HardwareConnection, SystemStateAndImageAxesForwardOnlyWhileBound) {
  CKqvKetra connection;
  // Starting at -1 makes an output that the server really wrote distinguishable from one left
  // alone, since -1 is neither TRUE nor FALSE.
  LONG state = -1, kind = -1;
  EXPECT_EQ(connection.GetSystemState(&state, &kind), 0);
  EXPECT_EQ(connection.IsAnyHardwareBusy(), 0);
  BOOL exchange = -1, mirrorX = -1, mirrorY = -1;
  EXPECT_FALSE(connection.GetImageAxisState(&exchange, &mirrorX, &mirrorY));
  server.ClearCalls();
  EXPECT_TRUE(server.CallsNow().empty());

  connection.AttachToDarvo(&darvo);
  connection.AttachAll(&darvo);
  // Only one of the three axis flags is raised, so outputs passed on in the wrong order would show
  // up.
  server.mirrorY = TRUE;
  ASSERT_TRUE(connection.GetImageAxisState(&exchange, &mirrorX, &mirrorY));
  EXPECT_EQ(mirrorY, TRUE);
  EXPECT_EQ(exchange, FALSE);
  server.systemState = 3;
  // The return value reports only success; the state and its kind arrive through the pointers and
  // are compared with the double's own fields.
  EXPECT_NE(connection.GetSystemState(&state, &kind), 0);
  EXPECT_EQ(state, 3);
  EXPECT_EQ(kind, server.systemKind);
}

}  // namespace
