// The root's core commands as a bound control meets them through the
// distributor: the test commands, the stand and configuration kinds over the
// host's answers and the switches, the texts from the library's own version
// block, and the switch between online and offline.
#include "uiroot/root/tests/RootFixture.h"

namespace frontis::testing {
namespace {

using Calls = std::vector<std::string>;

// Both helpers resolve a name to a handle and ask through the distributor, so a test covers the
// registration of a command as well as the root's answer to it. A test must call
// SetCommandDistributor first, since the root registers its commands with the distributor it is
// given.
class CoreCommands : public RootTest {
 protected:
  // The distributor's answer for IsChecked of a command.
  bool Checked(const char* name) {
    // Starts at 5, which is neither VARIANT_TRUE (-1) nor VARIANT_FALSE (0). If the call left it
    // unwritten, the helper would return true and a test expecting an unchecked command would
    // fail.
    VARIANT_BOOL checked = 5;
    EXPECT_EQ(distributor->IsChecked(distributor->HandleOf(name), &checked), S_OK) << name;
    return checked != 0;
  }
  // A null text comes back as "<null>", so a test can tell a command that gave no text from one
  // that gave an empty one. The result code is compared here as well, against S_OK unless the test
  // names a failure.
  std::string Text(const char* name, HRESULT expected = S_OK) {
    BSTR text = nullptr;
    EXPECT_EQ(distributor->GetStringValue(distributor->HandleOf(name), &text), expected) << name;
    std::string answer = text ? yrel::com::BstrToUtf8(text) : "<null>";
    // The caller owns the returned text. SysFreeString accepts null, so the failure case needs no
    // branch.
    SysFreeString(text);
    return answer;
  }
  // The checked one of a list of commands ("" when none is).
  std::string CheckedOf(const std::vector<const char*>& names) {
    std::string checked;
    // Two checked commands give "A and B", which equals no single name. One comparison with the
    // expected name therefore also proves that the rest of the list is unchecked.
    for (const char* name : names)
      if (Checked(name)) checked += checked.empty() ? name : std::string(" and ") + name;
    return checked;
  }
};

TEST_F(CoreCommands, TheTestCommandsToggleStoreAndAnswerAnEmptyText) {
  ASSERT_EQ(root->SetCommandDistributor(distributor), S_OK);
  const LONG command = distributor->HandleOf("Test.Command");
  EXPECT_FALSE(Checked("Test.Command"));
  ASSERT_EQ(distributor->ExecuteCommand(command), S_OK);
  EXPECT_TRUE(Checked("Test.Command"));
  ASSERT_EQ(distributor->ExecuteCommand(command), S_OK);
  EXPECT_FALSE(Checked("Test.Command"));
  const LONG value = distributor->HandleOf("Test.Value");
  double minimum = -1, maximum = -1;
  ASSERT_EQ(distributor->GetMinimum(value, &minimum), S_OK);
  ASSERT_EQ(distributor->GetMaximum(value, &maximum), S_OK);
  EXPECT_EQ(minimum, 0);
  EXPECT_EQ(maximum, 100);
  // 250 lies above the maximum of 100 just read, and it must come back unclipped.
  ASSERT_EQ(distributor->SetLongValue(value, 250), S_OK);
  LONG stored = 0;
  ASSERT_EQ(distributor->GetLongValue(value, &stored), S_OK);
  EXPECT_EQ(stored, 250) << "the range is advice, not enforced";
  // Test.Value holds a number and has no action, so executing it answers E_NOTIMPL and not the
  // E_FAIL of an action that went wrong.
  EXPECT_EQ(distributor->ExecuteCommand(value), E_NOTIMPL);
  EXPECT_EQ(Text("Test.String"), "");
}

// name becomes part of the test's name, so it must be unique and made of letters and digits. facts
// is a plain function pointer, so the lambdas in the table can't capture anything. An empty
// checked means that no stand command may be checked.
struct StandCase {
  const char* name;
  void (*facts)(kqv::testing::FakeHostScript&);
  const char* checked;
};

// CheckedOf walks the whole list, so a stand command left out here could be checked wrongly
// without failing a case.
const std::vector<const char*> kStandCommands = {
    "DeviceInfo.IsFCS",         "DeviceInfo.IsKaltor",       "DeviceInfo.IsDravinel",
    "DeviceInfo.IsDravinelFs",  "DeviceInfo.IsUlvikton",     "DeviceInfo.IsUlvikton200",
    "DeviceInfo.IsTolmarinBrix", "DeviceInfo.IsDravinelBrix", "DeviceInfo.IsUlvikton200Brix"};

class StandKinds : public CoreCommands, public ::testing::WithParamInterface<StandCase> {};

TEST_P(StandKinds, ExactlyTheStandOfTheHostsFactsIsChecked) {
  // The facts are changed before the root gets its distributor, so they already hold whenever the
  // root reads them from then on.
  GetParam().facts(FakeAutomationHost::Script());
  ASSERT_EQ(root->SetCommandDistributor(distributor), S_OK);
  EXPECT_EQ(CheckedOf(kStandCommands), GetParam().checked);
}

// Each lambda changes just the facts it names, and the empty one of "Drav" shows what the defaults
// give. The Ulvi test compares two texts: both null count as equal and give IsUlvikton, one null
// counts as different and falls through to IsDravinel. The Brix fact matters only together with a
// stand that has such a variant: with "Ivo" it changes nothing, with the default stand it gives
// IsDravinelBrix. When StandDrav can't be read, no command is checked at all.
INSTANTIATE_TEST_SUITE_P(
    Facts, StandKinds,
    ::testing::Values(
        StandCase{"FcsOnly", [](auto& s) { s.isKqv = false, s.isFcs = true; }, "DeviceInfo.IsFCS"},
        StandCase{"NeitherKqvNorFcs", [](auto& s) { s.isKqv = false; }, "DeviceInfo.IsDravinel"},
        StandCase{"Kaltor", [](auto& s) { s.isKaltor = true; }, "DeviceInfo.IsKaltor"},
        StandCase{"UlviWithDizaruzoAndBrix",
                  [](auto& s) { s.standType = "Ulvi", s.isDizaruzo200D = true, s.isZov = true; },
                  "DeviceInfo.IsUlvikton200Brix"},
        StandCase{"UlviWithDizaruzo", [](auto& s) { s.standType = "Ulvi", s.isDizaruzo200D = true; },
                  "DeviceInfo.IsUlvikton200"},
        StandCase{"Ulvi", [](auto& s) { s.standType = "Ulvi"; }, "DeviceInfo.IsUlvikton"},
        StandCase{"BothTextsMissingAreEqual", [](auto& s) { s.standType = nullptr, s.standUlvi = nullptr; },
                  "DeviceInfo.IsUlvikton"},
        StandCase{"OneTextMissingIsNotEqual", [](auto& s) { s.standType = nullptr; }, "DeviceInfo.IsDravinel"},
        StandCase{"FixedStage", [](auto& s) { s.isFs = true; }, "DeviceInfo.IsDravinelFs"},
        StandCase{"TolmarinWithBrix", [](auto& s) { s.isTolmarin = true, s.isZov = true; },
                  "DeviceInfo.IsTolmarinBrix"},
        StandCase{"Tolmarin", [](auto& s) { s.isTolmarin = true; }, "DeviceInfo.IsDravinel"},
        StandCase{"DravWithBrix", [](auto& s) { s.isZov = true; }, "DeviceInfo.IsDravinelBrix"},
        StandCase{"Drav", [](auto&) {}, "DeviceInfo.IsDravinel"},
        StandCase{"OtherStandType", [](auto& s) { s.standType = "Ivo", s.isZov = true; }, "DeviceInfo.IsDravinel"},
        StandCase{"AFailingQuestionLeavesItUnknown", [](auto& s) { s.failingFacts = {"StandDrav"}; }, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// line is the command line of the start, the three flags are what the host answers. Their order is
// kqv, fcs, kaltor, which differs from TitleCase below.
struct ConfigurationCase {
  const char* name;
  const char* line;
  bool kqv, fcs, kaltor;
  const char* checked;
};

const std::vector<const char*> kConfigurationCommands = {
    "DeviceInfo.IsConfigurationKqv", "DeviceInfo.IsConfigurationCpombi", "DeviceInfo.IsConfigurationFcs",
    "DeviceInfo.IsConfigurationKaltor"};

class ConfigurationKinds : public CoreCommands, public ::testing::WithParamInterface<ConfigurationCase> {};

TEST_P(ConfigurationKinds, FollowTheFactsAndTheSwitches) {
  const ConfigurationCase& c = GetParam();
  FakeAutomationHost::Script().isKqv = c.kqv;
  FakeAutomationHost::Script().isFcs = c.fcs;
  FakeAutomationHost::Script().isKaltor = c.kaltor;
  // The line goes in before the distributor, so the switches are known by the time the root can
  // work out the configuration.
  ASSERT_EQ(SetLine(c.line), S_OK);
  ASSERT_EQ(root->SetCommandDistributor(distributor), S_OK);
  EXPECT_EQ(CheckedOf(kConfigurationCommands), c.checked);
}

// The host's facts come first and the switches only narrow them. With both KQV and FCS present,
// "-KQV" alone gives IsConfigurationKqv, while both switches or none give IsConfigurationCpombi.
// With FCS alone, "/KQV" still gives IsConfigurationFcs, because a switch can't select a part the
// host doesn't report. FCS also outweighs Kaltor: the two together give IsConfigurationCpombi.
INSTANTIATE_TEST_SUITE_P(
    Facts, ConfigurationKinds,
    ::testing::Values(
        ConfigurationCase{"Kqv", "", true, false, false, "DeviceInfo.IsConfigurationKqv"},
        ConfigurationCase{"KqvAndFcs", "", true, true, false, "DeviceInfo.IsConfigurationCpombi"},
        ConfigurationCase{"KqvAndFcsBothSwitches", "-KQV -FCS", true, true, false, "DeviceInfo.IsConfigurationCpombi"},
        ConfigurationCase{"KqvAndFcsStartedKqvOnly", "-KQV", true, true, false, "DeviceInfo.IsConfigurationKqv"},
        ConfigurationCase{"KqvAndFcsStartedFcsOnly", "-FCS", true, true, false, "DeviceInfo.IsConfigurationFcs"},
        ConfigurationCase{"FcsOnly", "", false, true, false, "DeviceInfo.IsConfigurationFcs"},
        ConfigurationCase{"FcsOnlyStartedKqvOnly", "/KQV", false, true, false, "DeviceInfo.IsConfigurationFcs"},
        ConfigurationCase{"Kaltor", "", true, false, true, "DeviceInfo.IsConfigurationKaltor"},
        ConfigurationCase{"KaltorAndFcs", "", true, true, true, "DeviceInfo.IsConfigurationCpombi"},
        ConfigurationCase{"NothingKnown", "", false, false, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Executing one of these commands forces its kind although the host's facts stay as they were.
// CheckedOf then shows that the kind detected before is no longer checked.
TEST_F(CoreCommands, AConfigurationCanForceAStandKind) {
  ASSERT_EQ(root->SetCommandDistributor(distributor), S_OK);
  ASSERT_TRUE(Checked("DeviceInfo.IsDravinel"));
  ASSERT_EQ(distributor->ExecuteCommand(distributor->HandleOf("DeviceInfo.IsKaltor")), S_OK);
  EXPECT_EQ(CheckedOf(kStandCommands), "DeviceInfo.IsKaltor");
  ASSERT_EQ(distributor->ExecuteCommand(distributor->HandleOf("DeviceInfo.IsConfigurationFcs")), S_OK);
  EXPECT_EQ(CheckedOf(kConfigurationCommands), "DeviceInfo.IsConfigurationFcs");
}

TEST_F(CoreCommands, TheTextsComeFromTheLibrarysOwnVersionBlockAndTheHostsFacts) {
  ASSERT_EQ(root->SetCommandDistributor(distributor), S_OK);
  EXPECT_EQ(Text("DeviceInfo.Version"), "Version 3.2 SP2");
  EXPECT_EQ(Text("DeviceInfo.Copyright"), "Copyright (C) Gorm Kvist Pelm GmbH");
  EXPECT_EQ(Text("DeviceInfo.DeviceName"), "Laser Scanning Microscope KQV 770");
  OLE_COLOR color = 0;
  ASSERT_EQ(distributor->GetColor(distributor->HandleOf("DeviceInfo.Version"), &color), S_OK);
  // This is the root's kButtonFace. The high bit marks an OLE_COLOR as a system colour index, here
  // 15, so the shade follows the user's settings.
  EXPECT_EQ(static_cast<ULONG>(color), 0x8000000Fu);
}

// " 3, 2, 1, 0" loses its spaces, turns into "3.2,1,0" at the first comma and is cut at the
// second, which leaves "3.2". The parts stay text and are not read as numbers, so "04" keeps its
// zero. Without a comma the input comes back whole, and an empty input stays empty.
TEST(VersionNumber, TakesMajorAndMinorOfTheProductVersion) {
  const std::pair<const char*, const char*> cases[] = {
      {"3,2,0,0", "3.2"}, {" 3, 2, 1, 0", "3.2"}, {"10, 04, 7", "10.04"}, {"7", "7"}, {"1,5", "1.5"}, {"", ""}};
  for (const auto& [version, number] : cases) EXPECT_EQ(CYrelRoot::VersionNumber(version), number) << version;
}

// Mind the order kqv, kaltor, fcs when adding a row: the fields are all bool, so a swapped pair
// compiles.
struct TitleCase {
  bool kqv, kaltor, fcs;
  const char* title;
};

class ProductTitles : public CoreCommands, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(ProductTitles, NameTheSystem) {
  FakeAutomationHost::Script().isKqv = GetParam().kqv;
  FakeAutomationHost::Script().isKaltor = GetParam().kaltor;
  FakeAutomationHost::Script().isFcs = GetParam().fcs;
  ASSERT_EQ(root->SetCommandDistributor(distributor), S_OK);
  EXPECT_EQ(Text("DeviceInfo.DeviceName"), GetParam().title);
}

// Kaltor decides the title before the other two facts are looked at, even without KQV or with FCS.
// With no fact set the title is an empty text and still a success, unlike the unreadable fact in
// the next test.
INSTANTIATE_TEST_SUITE_P(Facts, ProductTitles,
                         ::testing::Values(TitleCase{true, true, false, "Laser Scanning Microscope KQV 7 KALTOR"},
                                           TitleCase{false, true, true, "Laser Scanning Microscope KQV 7 KALTOR"},
                                           TitleCase{true, false, true, "Laser Scanning Microscope KQV 770 / Cirvexon 2"},
                                           TitleCase{false, false, true, "Fluorescence Correlation Microscope Cirvexon 2"},
                                           TitleCase{false, false, false, ""}));

TEST_F(CoreCommands, ATitleWhoseFactsCannotBeReadIsAFailure) {
  FakeAutomationHost::Script().failingFacts = {"IsFCS"};
  // The failing fact must not stop the root from taking the distributor; the failure shows up
  // later, when the title is asked for.
  ASSERT_EQ(root->SetCommandDistributor(distributor), S_OK);
  EXPECT_EQ(Text("DeviceInfo.DeviceName", E_FAIL), "<null>");
}

TEST_F(CoreCommands, SwitchingOfflineDropsTheGroupsLogsOutSavesTheModeAndTheNextLoadLogsInAgain) {
  // The replacement table has to be in place before the login, because the groups are created from
  // it right after.
  object->UseGroupFactories(TestGroups());
  ASSERT_EQ(SetLine("-online"), S_OK);
  ASSERT_EQ(StartAndLogIn(), 1);
  CRequeryClient client(distributor);
  ASSERT_EQ(client.Bind("Configuration.Online"), S_OK);
  ASSERT_EQ(client.Bind("Configuration.Offline"), S_OK);
  EXPECT_TRUE(client.Of("Configuration.Online").checked);
  // Taking the calls also empties the log, so the comparison below sees nothing of the start and
  // the login.
  FakeAutomationHost::TakeCalls();
  ASSERT_EQ(distributor->ExecuteCommand(distributor->HandleOf("Configuration.Offline")), S_OK);
  const Calls calls = FakeAutomationHost::TakeCalls();
  // The order matters: the controller is shut down while the host is still logged in, then comes
  // the logout, and the boot mode 0 for offline is saved last.
  EXPECT_EQ(calls, (Calls{"IsLoggedIn", "Controller.DeInitialize", "Logout", "Tools.SaveHardwareBootMode 0"}));
  EXPECT_FALSE(object->HasGroup(0));
  // The 21 names left are the core commands: 3 for tests, 2 for the connection mode, 9 stands, 4
  // configurations and 3 texts. The root serves them itself, so they outlive the groups.
  EXPECT_EQ(distributor->ServedNames().size(), 21u);
  EXPECT_EQ(client.Of("Configuration.Online").notices, 1) << "the other command of the pair is told";
  EXPECT_FALSE(client.Of("Configuration.Online").checked);
  EXPECT_TRUE(object->IsOffline());
  // Again offline: nothing happens.
  ASSERT_EQ(distributor->ExecuteCommand(distributor->HandleOf("Configuration.Offline")), S_OK);
  EXPECT_TRUE(FakeAutomationHost::TakeCalls().empty());
  // The next load logs in offline and brings the groups back.
  VARIANT_BOOL go = 5;
  ASSERT_EQ(root->PreConfigurationLoad(&go), S_OK);
  // The login is the second call of the load, and its -1 is VARIANT_TRUE for offline. at() throws
  // when there is no second call, which fails the test instead of reading past the end.
  EXPECT_EQ(FakeAutomationHost::TakeCalls().at(1), "LoginEx -1 ''");
  EXPECT_TRUE(object->HasGroup(0));
  // And back online: the offline command is told once more.
  const int before = client.Of("Configuration.Offline").notices;
  ASSERT_EQ(distributor->ExecuteCommand(distributor->HandleOf("Configuration.Online")), S_OK);
  EXPECT_TRUE(FakeAutomationHost::Script().bootModeSaved);
  // Online is saved as 1, against the 0 saved on the way offline.
  EXPECT_EQ(FakeAutomationHost::Script().bootMode, 1);
  EXPECT_EQ(client.Of("Configuration.Offline").notices, before + 1);
  EXPECT_FALSE(client.Of("Configuration.Offline").checked);
}

TEST_F(CoreCommands, ACommandLineTellsTheOnlineCommandItChanged) {
  ASSERT_EQ(root->SetCommandDistributor(distributor), S_OK);
  // The client binds before the line is set, because a notice reaches just the controls bound at
  // that moment.
  CRequeryClient client(distributor);
  ASSERT_EQ(client.Bind("Configuration.Online"), S_OK);
  ASSERT_EQ(SetLine("-offline"), S_OK);
  EXPECT_EQ(client.Of("Configuration.Online").notices, 1);
  EXPECT_FALSE(client.Of("Configuration.Online").checked);
}

}  // namespace
}  // namespace frontis::testing
