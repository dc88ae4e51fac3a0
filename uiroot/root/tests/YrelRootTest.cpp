// The root over the scripted automation host: command lines, the host's start
// and every way it fails, login and group creation, the events of the three
// sources, configuration changes, shutdown and the last release.
#include <algorithm>

#include "uiroot/root/tests/RootFixture.h"

namespace frontis::testing {
namespace {

using Calls = std::vector<std::string>;

// Compares whole log lines wherever they stand, so a longer line that merely begins with the text
// does not match, and the order of the calls stays unchecked.
bool Contains(const Calls& calls, const std::string& call) {
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

// ---- command lines ----

struct LineCase {
  // One command line and what the root must make of it. With neither -KQV nor -FCS both switches
  // read true; naming one turns the other off, and naming both equals naming none. The mode is
  // online until a switch says otherwise.
  const char* line;
  bool modeGiven, offline, kqv, fcs;
  const char* database;
};

// Through RootTest every row gets a fresh root that has no distributor yet, so these cases never
// start the host.
class CommandLines : public RootTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(CommandLines, SwitchesAreWholeArgumentsAndTheDatabaseTakesItsOwn) {
  const LineCase& c = GetParam();
  ASSERT_EQ(SetLine(c.line), S_OK);
  EXPECT_EQ(object->IsModeGiven(), c.modeGiven);
  EXPECT_EQ(object->IsOffline(), c.offline);
  EXPECT_EQ(object->IsKqvSwitch(), c.kqv);
  EXPECT_EQ(object->IsFcsSwitch(), c.fcs);
  EXPECT_EQ(object->GetDatabaseName(), c.database);
  // The root gives back the mode alone, not the line it was handed: "-KQV" comes back as
  // "-online". The string belongs to the caller, who frees it.
  BSTR line = nullptr;
  ASSERT_EQ(root->GetCommandLine(&line), S_OK);
  EXPECT_EQ(yrel::com::BstrToUtf8(line), c.offline ? "-offline" : "-online");
  SysFreeString(line);
}

// A switch must match in full and in case, so "-offlineX" and "-Offline" set nothing. The database
// argument takes its text whatever it looks like: in "-db:/KQV -FCS" the name is "/KQV" and only
// FCS counts as a switch. Outer quotes are dropped, doubled inner ones stay doubled, and of two
// names or two modes the last one holds.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLines,
    ::testing::Values(LineCase{"", false, false, true, true, ""},
                      LineCase{"-offline", true, true, true, true, ""},
                      LineCase{"/offline", true, true, true, true, ""},
                      LineCase{"-online", true, false, true, true, ""},
                      LineCase{"-online -offline", true, true, true, true, ""},
                      LineCase{"-KQV", false, false, true, false, ""},
                      LineCase{"/FCS", false, false, false, true, ""},
                      LineCase{"-KQV -FCS", false, false, true, true, ""},
                      LineCase{"-Offline -kqv", false, false, true, true, ""},
                      LineCase{"-offlineX", false, false, true, true, ""},
                      LineCase{"-db: \"C:\\My Data\\lsm.mdb\" -offline", true, true, true, true, "C:\\My Data\\lsm.mdb"},
                      LineCase{"/db:plain.mdb", false, false, true, true, "plain.mdb"},
                      LineCase{"-db:\"a \"\"b\"\" c\"", false, false, true, true, "a \"\"b\"\" c"},
                      LineCase{"-db:", false, false, true, true, ""},
                      LineCase{"-db:\"D:\\-offline\\-FCS /KQV\\x.mdb\"", false, false, true, true,
                               "D:\\-offline\\-FCS /KQV\\x.mdb"},
                      LineCase{"-db:/KQV -FCS", false, false, false, true, "/KQV"},
                      LineCase{"/db:first -db:second", false, false, true, true, "second"},
                      LineCase{"-db:Grün.mdb -online", true, false, true, true, "Grün.mdb"}));

// A null BSTR stands for an empty string in COM, hence S_OK; a null out pointer is a caller's
// error and gives E_INVALIDARG.
TEST_F(RootTest, ANullCommandLineIsAnEmptyOne) {
  EXPECT_EQ(root->SetCommandLine(nullptr), S_OK);
  EXPECT_FALSE(object->IsModeGiven());
  EXPECT_EQ(root->GetCommandLine(nullptr), E_INVALIDARG);
  EXPECT_EQ(root->GetStartupConfiguration(nullptr), E_INVALIDARG);
  BSTR name = nullptr;
  ASSERT_EQ(root->GetStartupConfiguration(&name), S_OK);
  EXPECT_EQ(yrel::com::BstrToUtf8(name), "StartupKqv770");
  SysFreeString(name);
}

// ---- the host's start ----

TEST_F(RootTest, TheDistributorStartsTheHostWithTheDatabaseAndRegistersTheCoreCommandsOnly) {
  // Must exist before the start: the root sleeps between its InitDone polls, and the driver moves
  // the test clock on by 200 ms whenever it does.
  ClockDriver clock;
  // The third poll is the first to answer yes, which gives the three InitDone entries expected
  // below.
  FakeAutomationHost::Script().initDoneAfterPolls = 3;
  ASSERT_EQ(SetLine("-db:lsm.mdb -offline"), S_OK);
  ASSERT_EQ(root->SetCommandDistributor(distributor), S_OK);
  const Calls calls = FakeAutomationHost::TakeCalls();
  // The order is part of the check: the splash screen and the sub-objects come only after InitDone
  // has answered yes, and IsLoggedIn comes last. As nobody is logged in, no group is made yet.
  EXPECT_EQ(calls, (Calls{"Create", "Kqv7", "Initialize 'lsm.mdb'", "InitDone", "InitDone", "InitDone",
                          "ShowSplashScreen 1", "Tools", "Info", "Constants", "Options", "Fcs", "IsLoggedIn"}))
      << "with the mode given the saved boot mode is not read";
  // 21 is the core group alone; later tests expect 24, these plus one command from each of the
  // three test groups.
  EXPECT_EQ(distributor->ServedNames().size(), 21u);
  EXPECT_TRUE(distributor->IsServed("Configuration.Online"));
  EXPECT_TRUE(object->HasAutomationHost());
}

TEST_F(RootTest, WithoutAModeTheSavedBootModeDecides) {
  FakeAutomationHost::Script().bootModeSaved = true;
  FakeAutomationHost::Script().bootMode = 0;
  ASSERT_EQ(root->SetCommandDistributor(distributor), S_OK);
  EXPECT_TRUE(Contains(FakeAutomationHost::TakeCalls(), "Tools.LoadHardwareBootMode"));
  EXPECT_TRUE(object->IsOffline()) << "boot mode 0 means offline";
}

struct StartCase {
  const char* name;
  void (*script)(kqv::testing::FakeHostScript&);
  HRESULT expected;
  bool entryObtained = true;  // the entry object was had and must be uninitialised again
};

class StartFailures : public RootTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartFailures, EveryStepFailingUndoesTheStartAndReportsItsReason) {
  ClockDriver clock;
  GetParam().script(FakeAutomationHost::Script());
  EXPECT_EQ(root->SetCommandDistributor(distributor), GetParam().expected);
  EXPECT_FALSE(object->HasAutomationHost());
  EXPECT_TRUE(distributor->ServedNames().empty()) << "nothing is registered";
  EXPECT_EQ(FakeAutomationHost::Alive(), 0) << "the application is released";
  const Calls calls = FakeAutomationHost::TakeCalls();
  // UnInitialize is owed only once the entry object was obtained; the first two rows fail before
  // that.
  EXPECT_EQ(Contains(calls, "UnInitialize"), GetParam().entryObtained);
  EXPECT_EQ(Contains(calls, "Application released"), GetParam().expected != REGDB_E_CLASSNOTREG);
  // The next try with a working host succeeds.
  FakeAutomationHost::ResetScript();
  // Succeeds only if the failed try left nothing behind in the root.
  EXPECT_EQ(root->SetCommandDistributor(distributor), S_OK);
}

// The rows follow the steps of the start. A call that fails passes its own code through, such as
// E_ACCESSDENIED from Initialize; a call that works but answers no, or an InitDone that never
// answers yes, becomes E_UNEXPECTED.
INSTANTIATE_TEST_SUITE_P(
    Steps, StartFailures,
    ::testing::Values(
        StartCase{"ClassCannotBeCreated", [](auto& s) { s.createFails = true; }, REGDB_E_CLASSNOTREG, false},
        StartCase{"EntryObjectMissing", [](auto& s) { s.kqv7 = static_cast<HRESULT>(0x80040111); },
                  static_cast<HRESULT>(0x80040111), false},
        StartCase{"InitializeAnswersFalse", [](auto& s) { s.initializeAnswer = false; }, E_UNEXPECTED},
        StartCase{"InitializeFailsAsACall", [](auto& s) { s.initialize = E_ACCESSDENIED; }, E_ACCESSDENIED},
        StartCase{"InitDoneNeverWithin8000ms", [](auto& s) { s.initDoneAfterPolls = -1; }, E_UNEXPECTED},
        StartCase{"InitDoneFailsAsACall", [](auto& s) { s.initDone = E_FAIL; }, E_FAIL},
        StartCase{"SplashScreenFails", [](auto& s) { s.splash = E_OUTOFMEMORY; }, E_OUTOFMEMORY},
        StartCase{"ToolsMissing", [](auto& s) { s.tools = E_NOINTERFACE; }, E_NOINTERFACE},
        StartCase{"InfoMissing", [](auto& s) { s.info = E_POINTER; }, E_POINTER},
        StartCase{"ConstantsMissing", [](auto& s) { s.constants = E_FAIL; }, E_FAIL},
        StartCase{"OptionsMissing", [](auto& s) { s.options = E_ABORT; }, E_ABORT},
        StartCase{"FcsMissing", [](auto& s) { s.fcs = E_HANDLE; }, E_HANDLE},
        StartCase{"NoMessageFilter", [](auto& s) { s.answersMessageFilter = false; }, E_NOINTERFACE}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RootTest, TheWaitForTheHostEndsAfter8000msOnTheTestClock) {
  ClockDriver clock;
  FakeAutomationHost::Script().initDoneAfterPolls = -1;
  const uint64_t start = clock.Now();
  EXPECT_EQ(root->SetCommandDistributor(distributor), E_UNEXPECTED);
  const uint64_t waited = clock.Now() - start;
  // The clock moves in steps of 200 ms, so a wait over 8000 and up to 8400 can read only 8200 or
  // 8400.
  EXPECT_GT(waited, 8000u);
  EXPECT_LE(waited, 8400u);
  const Calls calls = FakeAutomationHost::TakeCalls();
  // Polls at 0, 200 and so on up to 8000 ms make 8000 / 200 + 1 = 41.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "InitDone"), 41) << "once before the first sleep, then every 200 ms";
}

TEST_F(RootTest, BeforeTheHostExistsTheMessageFilterAndIdleAnswerWithoutWriting) {
  // 7 is neither VARIANT_TRUE (-1) nor VARIANT_FALSE (0), so it shows whether the call wrote the
  // flag.
  VARIANT_BOOL handled = 7;
  EXPECT_EQ(root->MessageFilter(0, 0x100, 0, 0, &handled), S_OK);
  EXPECT_EQ(handled, 7);
  EXPECT_EQ(root->DoIdle(&handled), S_OK);
  EXPECT_EQ(handled, 7);
  IUnknown* apc = reinterpret_cast<IUnknown*>(0x1);
  EXPECT_EQ(root->GetIApc(&apc), S_OK);
  EXPECT_EQ(apc, reinterpret_cast<IUnknown*>(0x1));
  EXPECT_EQ(root->SetMainWindow(42), S_OK);
  EXPECT_TRUE(FakeAutomationHost::TakeCalls().empty());
  // With the host they are its own answers.
  ASSERT_EQ(root->SetCommandDistributor(distributor), S_OK);
  // Drops the calls made by the start, so the list at the end holds just the four forwarded ones.
  FakeAutomationHost::TakeCalls();
  EXPECT_EQ(root->MessageFilter(0, 0x100, 0, 0, &handled), S_OK);
  EXPECT_EQ(handled, VARIANT_TRUE);
  EXPECT_EQ(root->SetMainWindow(42), S_OK);
  handled = 7;
  EXPECT_EQ(root->DoIdle(&handled), S_OK);
  EXPECT_EQ(handled, VARIANT_FALSE);
  EXPECT_EQ(root->GetIApc(&apc), E_NOTIMPL) << "the filter's own answer";
  EXPECT_EQ(apc, nullptr);
  EXPECT_EQ(FakeAutomationHost::TakeCalls(),
            (Calls{"MessageFilter 256", "SetParentWindowHandle 42", "DoIdle", "GetIApc"}));
}

// ---- login and the groups ----

TEST_F(RootTest, TheFirstLoadLogsInConnectsAndCreatesTheGroupsInOrderWithTheCoreCommandsLast) {
  object->UseGroupFactories(TestGroups());
  ASSERT_EQ(SetLine("-offline -db:x.mdb"), S_OK);
  ASSERT_EQ(root->SetCommandDistributor(distributor), S_OK);
  FakeAutomationHost::TakeCalls();
  distributor->ForgetCalls();
  VARIANT_BOOL go = 5;
  ASSERT_EQ(root->PreConfigurationLoad(&go), S_OK);
  // The login path gives 1 and the repeated load below gives VARIANT_TRUE, which is -1, so a
  // caller that compares with VARIANT_TRUE would take the first load for a refusal.
  EXPECT_EQ(go, 1);
  const Calls calls = FakeAutomationHost::TakeCalls();
  EXPECT_EQ(calls.front(), "IsLoggedIn");
  EXPECT_EQ(calls.at(1), "LoginEx -1 'x.mdb'");
  EXPECT_TRUE(Contains(calls, "GetIMicroscopeController"));
  EXPECT_TRUE(Contains(calls, "DyeDatabase"));
  // Each group gets the distributor first, then the automation objects, then what it takes
  // besides. G0 takes nothing more, and G10 gets the dye database before the controller. The next
  // group starts only when the one before is complete.
  EXPECT_EQ(GroupLog(), (Calls{"G0 distributor", "G0 automation all", "G2 distributor", "G2 automation all",
                               "G2 controller", "G10 distributor", "G10 automation all", "G10 dye database",
                               "G10 controller"}));
  EXPECT_TRUE(object->HasGroup(0) && object->HasGroup(2) && object->HasGroup(10));
  const std::vector<std::string> names = distributor->ServedNames();
  EXPECT_EQ(names.size(), 24u);
  EXPECT_TRUE(distributor->IsServed("G10.Command"));
  // The second load answers at once.
  FakeAutomationHost::TakeCalls();
  // Already logged in, the root asks once and stops there: no second login and no second set of
  // groups.
  ASSERT_EQ(root->PreConfigurationLoad(&go), S_OK);
  EXPECT_EQ(go, VARIANT_TRUE);
  EXPECT_EQ(FakeAutomationHost::TakeCalls(), (Calls{"IsLoggedIn"}));
}

TEST_F(RootTest, ARefusedLoginCreatesNoGroupsAndKeepsTheCoreCommands) {
  object->UseGroupFactories(TestGroups());
  // A refusal is an answer, not an error: the load still returns S_OK, which StartAndLogIn checks,
  // and the flag is 0.
  FakeAutomationHost::Script().loginAnswer = false;
  EXPECT_EQ(StartAndLogIn(), 0);
  EXPECT_TRUE(GroupLog().empty());
  EXPECT_EQ(distributor->ServedNames().size(), 21u);
}

TEST_F(RootTest, AGroupThatCannotBeCreatedEndsTheLoopAndTheCoreCommandsAreNotRegisteredAgain) {
  CGroupFactoryTable table = TestGroups();
  // Slot 5 lies between the working slots 2 and 10, so the loop has to stop halfway. What was made
  // before it stays; nothing is rolled back.
  table[5].create = &FailingCreation;
  object->UseGroupFactories(table);
  ASSERT_EQ(root->SetCommandDistributor(distributor), S_OK);
  distributor->ForgetCalls();
  VARIANT_BOOL go = 5;
  EXPECT_EQ(root->PreConfigurationLoad(&go), E_OUTOFMEMORY);
  EXPECT_EQ(go, 1) << "the login itself succeeded";
  EXPECT_TRUE(object->HasGroup(0) && object->HasGroup(2));
  EXPECT_FALSE(object->HasGroup(10)) << "later groups do not exist";
  EXPECT_TRUE(distributor->IsServed("G2.Command"));
  EXPECT_EQ(distributor->Calls("UnregisterCommandServer"), 0) << "the core group was not registered again";
}

TEST_F(RootTest, AStandControllerThatDoesNotAnswerItsInterfaceIsNotKept) {
  object->UseGroupFactories(TestGroups());
  FakeAutomationHost::Script().controllerAnswersInterface = false;
  ASSERT_EQ(root->SetCommandDistributor(distributor), S_OK);
  VARIANT_BOOL go = 5;
  EXPECT_EQ(root->PreConfigurationLoad(&go), E_NOINTERFACE);
  EXPECT_TRUE(GroupLog().empty()) << "no group is made without a working controller";
}

TEST_F(RootTest, WithoutADyeDatabaseTheGroupsAreNotCreated) {
  object->UseGroupFactories(TestGroups());
  // S_FALSE is a success code, so a test with FAILED alone would let the missing database through;
  // the load must turn it into E_NOINTERFACE.
  FakeAutomationHost::Script().dyeDatabase = S_FALSE;
  ASSERT_EQ(root->SetCommandDistributor(distributor), S_OK);
  VARIANT_BOOL go = 5;
  EXPECT_EQ(root->PreConfigurationLoad(&go), E_NOINTERFACE);
  EXPECT_FALSE(object->HasGroup(0));
}

TEST_F(RootTest, ALoadWhileTheCoreGroupHoldsNoDistributorLogsInAndKeepsTheHostRunning) {
  // Logged in already at the start, the dye database missing: the start fails after the host is up,
  // before the core group had the distributor.
  FakeAutomationHost::Script().loggedIn = true;
  // This failure differs from those in StartFailures: it comes after the host is running, so the
  // host is kept although the call reports an error.
  FakeAutomationHost::Script().dyeDatabase = S_FALSE;
  ASSERT_EQ(root->SetCommandDistributor(distributor), E_NOINTERFACE);
  ASSERT_TRUE(object->HasAutomationHost());
  EXPECT_TRUE(distributor->ServedNames().empty());
  FakeAutomationHost::Script().loggedIn = false;
  VARIANT_BOOL go = 5;
  ASSERT_EQ(root->PreConfigurationLoad(&go), S_OK);
  EXPECT_EQ(go, 1);
  EXPECT_TRUE(object->HasAutomationHost()) << "no null distributor is handed on, so nothing is shut down";
}

TEST_F(RootTest, ANewDistributorGoesToTheExistingGroupsAndTheOldOneKeepsNothing) {
  object->UseGroupFactories(TestGroups());
  ASSERT_EQ(StartAndLogIn(), 1);
  CTestCommandDistributor* other = CTestCommandDistributor::Create();
  GroupLog().clear();
  ASSERT_EQ(root->SetCommandDistributor(other), S_OK);
  // The groups are handed the new distributor directly, with no null in between, and the
  // automation objects are not handed over again.
  EXPECT_EQ(GroupLog(), (Calls{"G0 distributor", "G2 distributor", "G10 distributor"}));
  EXPECT_TRUE(distributor->ServedNames().empty());
  EXPECT_EQ(other->ServedNames().size(), 24u);
  ASSERT_EQ(root->SetCommandDistributor(nullptr), S_OK);
  EXPECT_TRUE(other->ServedNames().empty());
  EXPECT_FALSE(object->HasAutomationHost());
  other->Release();
}

// ---- events ----

TEST_F(RootTest, TheThreeSourcesEventsReachTheGroupsLastAttachedFirst) {
  object->UseGroupFactories(TestGroups());
  ASSERT_EQ(StartAndLogIn(), 1);
  GroupLog().clear();
  CComVariant value(LONG(7));
  ASSERT_EQ(FakeAutomationHost::FireEvent(12, value), S_OK);
  ASSERT_EQ(FakeAutomationHost::FirePropertyEvent(33, "SamplesPerLine", 1, CComVariant(LONG(512))), S_OK);
  ASSERT_EQ(FakeAutomationHost::FireControllerEvent(5, CComVariant(2.5)), S_OK);
  // Reaches the groups as property change 100 of "DyeDB"; the names "Cyanines" and "Cy5" do not
  // come along.
  ASSERT_EQ(FakeAutomationHost::FireDyeDatabaseChange(eDyeWritten, "Cyanines", "Cy5"), S_OK);
  ASSERT_EQ(root->PostConfigurationLoad(), S_OK);
  // The groups were attached as G0, G2, G10 and hear each event in the reverse order. Host and
  // controller events share OnEvent, so only the number tells them apart. PostConfigurationLoad
  // shows up as shared value 6 with an empty value.
  EXPECT_EQ(GroupLog(),
            (Calls{"G10 event 12 7", "G2 event 12 7", "G0 event 12 7", "G10 property 33 SamplesPerLine 1 512",
                   "G2 property 33 SamplesPerLine 1 512", "G0 property 33 SamplesPerLine 1 512", "G10 event 5 2.5",
                   "G2 event 5 2.5", "G0 event 5 2.5", "G10 property 100 DyeDB 5 0", "G2 property 100 DyeDB 5 0",
                   "G0 property 100 DyeDB 5 0", "G10 value 6 empty", "G2 value 6 empty", "G0 value 6 empty"}));
}

// ---- configuration changes and shutdown ----

TEST_F(RootTest, UnloadingClosesWhatBelongsToTheConfigurationAndKeptWindowsAbortIt) {
  ASSERT_EQ(StartAndLogIn(), 1);
  FakeAutomationHost::TakeCalls();
  VARIANT_BOOL go = 5;
  ASSERT_EQ(root->PreConfigurationUnload(&go), S_OK);
  EXPECT_EQ(go, VARIANT_TRUE);
  // The order is fixed: macros are cancelled first, and the dialogs' visibility is saved before
  // they are closed, since afterwards none would be left to record.
  EXPECT_EQ(FakeAutomationHost::TakeCalls(), (Calls{"CancelMacros", "SaveAllDialogsVisible", "CloseAllDialogs",
                                                    "ShowVBAEditor 0", "CloseAllImageWindows -1"}));
  // Windows that stay open give E_ABORT and leave the flag unwritten; the other failures scripted
  // here end as E_FAIL, even the E_ACCESSDENIED from saving the dialogs.
  FakeAutomationHost::Script().windowsClosed = false;
  go = 5;
  EXPECT_EQ(root->PreConfigurationUnload(&go), E_ABORT);
  EXPECT_EQ(go, 5);
  FakeAutomationHost::Script().windowsClosed = true;
  FakeAutomationHost::Script().showVbaEditorAnswer = false;
  EXPECT_EQ(root->PreConfigurationUnload(&go), E_FAIL);
  FakeAutomationHost::Script().showVbaEditorAnswer = true;
  FakeAutomationHost::Script().saveDialogs = E_ACCESSDENIED;
  EXPECT_EQ(root->PreConfigurationUnload(&go), E_FAIL);
  EXPECT_EQ(root->PreConfigurationUnload(nullptr), E_INVALIDARG);
  EXPECT_EQ(root->PostConfigurationUnload(), S_OK);
  FakeAutomationHost::Script().restoreDialogs = E_FAIL;
  EXPECT_EQ(root->PostConfigurationLoad(), E_FAIL);
}

TEST_F(RootTest, ARefusedLogoutKeepsEverythingAndTheProgramRunning) {
  object->UseGroupFactories(TestGroups());
  ASSERT_EQ(StartAndLogIn(), 1);
  // A refused logout returns S_OK with the flag false, and host, groups and all 24 commands stay
  // as they were.
  FakeAutomationHost::Script().logoutAnswer = false;
  VARIANT_BOOL go = 5;
  ASSERT_EQ(root->Shutdown(&go), S_OK);
  EXPECT_EQ(go, VARIANT_FALSE);
  EXPECT_TRUE(object->HasAutomationHost());
  EXPECT_TRUE(object->HasGroup(0));
  EXPECT_EQ(distributor->ServedNames().size(), 24u);
  FakeAutomationHost::Script().logoutAnswer = true;
  ASSERT_EQ(root->Shutdown(&go), S_OK);
  EXPECT_EQ(go, VARIANT_TRUE);
  EXPECT_FALSE(object->HasAutomationHost());
  EXPECT_FALSE(object->HasGroup(0));
  EXPECT_EQ(distributor->ServedNames().size(), 21u) << "the core commands stay registered";
  EXPECT_EQ(FakeAutomationHost::Alive(), 0);
  EXPECT_GE(FakeAutomationHost::ControllerDeInitializations(), 1);
}

TEST_F(RootTest, ShutdownWhileNotLoggedInMakesNoLogoutCall) {
  ASSERT_EQ(root->SetCommandDistributor(distributor), S_OK);
  FakeAutomationHost::TakeCalls();
  VARIANT_BOOL go = 5;
  // Without a login there is nothing to log out of, but the host was started and still has to be
  // uninitialised.
  ASSERT_EQ(root->Shutdown(&go), S_OK);
  EXPECT_EQ(go, VARIANT_TRUE);
  const Calls calls = FakeAutomationHost::TakeCalls();
  EXPECT_FALSE(Contains(calls, "Logout"));
  EXPECT_TRUE(Contains(calls, "UnInitialize"));
  EXPECT_EQ(root->Shutdown(nullptr), E_INVALIDARG);
}

TEST_F(RootTest, TheLastReleaseUnregistersEverythingAndReleasesTheHost) {
  object->UseGroupFactories(TestGroups());
  ASSERT_EQ(StartAndLogIn(), 1);
  distributor->DropServers();  // the distributor keeps the root no longer
  EXPECT_EQ(FakeAutomationHost::Alive(), 1);
  object->Release();
  // Cleared because the object is gone and TearDown skips its calls on null pointers.
  object = nullptr;
  root = nullptr;
  EXPECT_TRUE(distributor->ServedNames().empty());
  EXPECT_EQ(FakeAutomationHost::Alive(), 0);
  EXPECT_TRUE(Contains(GroupLog(), "G10 released"));
}

}  // namespace
}  // namespace frontis::testing
