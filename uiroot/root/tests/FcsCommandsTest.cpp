// The FCS command group as the root creates it after login and a control
// meets it through the distributor, on systems with and without the FCS unit.
#include "uiroot/root/tests/RootFixture.h"

namespace frontis::testing {
namespace {

using Calls = std::vector<std::string>;

// The position in this table is the command id, and kPages below must keep the same order.
const char* const kFcsCommands[] = {"FCS.MethodeAdministration", "FCS.Adjust",        "FCS.Measure",
                                    "FCS.MethodeDevelopement",   "FCS.Laser",         "FCS.Micro",
                                    "FCS.Pinhole",               "FCS.Beampath",      "FCS.SampleCarrier",
                                    "FCS.Evaluate",              "FCS.HardwareSettings", "FCS.Options"};
// The spellings differ from the command names on purpose of the comparison:
// "FCS.MethodeDevelopement" opens "MethodDevelopment", and "laser" and "pinhole" are lower case.
// They are compared as exact text with the host's call log.
const char* const kPages[] = {"MethodAdministration", "Adjust", "Measure", "MethodDevelopment",
                              "laser",                "Micro",  "pinhole", "BeamPath",
                              "SampleCarrier",        "Evaluate", "HardwareSettings", "Options"};

class FcsCommands : public RootTest {
 protected:
  // Sets the unit's fact before the login and clears the log after it, so a test sees just its own
  // calls. An ASSERT that fails here leaves this helper but not the test that called it.
  void LogIn(bool fcsUnit) {
    FakeAutomationHost::Script().isFcs = fcsUnit;
    ASSERT_EQ(StartAndLogIn(), 1);
    ASSERT_TRUE(object->HasGroup(13)) << "the FCS group is the fourteenth";
    FakeAutomationHost::TakeCalls();
  }
};

TEST_F(FcsCommands, WithTheUnitEachCommandIsShownAndOpensItsPage) {
  LogIn(true);
  for (int id = 0; id < 12; ++id) {
    const LONG handle = distributor->HandleOf(kFcsCommands[id]);
    ASSERT_NE(handle, 0) << kFcsCommands[id];
    // Both start at 0, so an answer that was never written fails the check below. The test without
    // the unit starts them at 5 for the same reason.
    VARIANT_BOOL visible = 0, enabled = 0;
    EXPECT_EQ(distributor->IsVisible(handle, &visible), S_OK);
    EXPECT_EQ(distributor->IsEnabled(handle, &enabled), S_OK);
    EXPECT_TRUE(visible && enabled) << kFcsCommands[id];
    FakeAutomationHost::Script().fcsEvaluateAnswer = true;
    EXPECT_EQ(distributor->ExecuteCommand(handle), S_OK) << kFcsCommands[id];
    // The whole log is compared, so a command that opened a second page or asked the host anything
    // else would fail too.
    EXPECT_EQ(FakeAutomationHost::TakeCalls(), (Calls{std::string("Fcs.") + kPages[id]})) << kFcsCommands[id];
  }
}

TEST_F(FcsCommands, WithoutTheUnitAllTwelveAreHiddenAndDisabled) {
  LogIn(false);
  for (const char* name : kFcsCommands) {
    VARIANT_BOOL visible = 5, enabled = 5;
    EXPECT_EQ(distributor->IsVisible(distributor->HandleOf(name), &visible), S_OK);
    EXPECT_EQ(distributor->IsEnabled(distributor->HandleOf(name), &enabled), S_OK);
    EXPECT_EQ(visible, 0) << name;
    EXPECT_EQ(enabled, 0) << name;
  }
}

// Id 9 is FCS.Evaluate. For it a false answer from the panel still counts as success, while for
// the other eleven it becomes E_FAIL. A call that fails outright is an error for Evaluate as well.
TEST_F(FcsCommands, EvaluateSucceedsWhenThePanelAnswersFalseAndEveryOtherCommandFails) {
  LogIn(true);
  FakeAutomationHost::Script().fcsPageAnswer = false;
  FakeAutomationHost::Script().fcsEvaluateAnswer = false;
  for (int id = 0; id < 12; ++id)
    EXPECT_EQ(distributor->ExecuteCommand(distributor->HandleOf(kFcsCommands[id])), id == 9 ? S_OK : E_FAIL)
        << kFcsCommands[id];
  FakeAutomationHost::Script().fcsPagesFail = true;
  EXPECT_EQ(distributor->ExecuteCommand(distributor->HandleOf("FCS.Evaluate")), E_FAIL)
      << "a failing call is a failure for Evaluate too";
}

TEST_F(FcsCommands, AFailingQuestionForTheUnitHidesTheCommands) {
  LogIn(true);
  // The fact starts failing after the login, so the group exists and must ask the host again when
  // the visibility is queried. The query itself still succeeds and answers hidden.
  FakeAutomationHost::Script().failingFacts = {"IsFCS"};
  VARIANT_BOOL visible = 5;
  EXPECT_EQ(distributor->IsVisible(distributor->HandleOf("FCS.Measure"), &visible), S_OK);
  EXPECT_EQ(visible, 0);
}

// Going offline releases the groups and their names leave the distributor. The next configuration
// load logs in again and creates them anew.
TEST_F(FcsCommands, SwitchingOfflineTakesTheFcsCommandsAwayUntilTheNextLoad) {
  LogIn(true);
  ASSERT_EQ(distributor->ExecuteCommand(distributor->HandleOf("Configuration.Offline")), S_OK);
  EXPECT_FALSE(distributor->IsServed("FCS.Measure"));
  VARIANT_BOOL go = 5;
  ASSERT_EQ(root->PreConfigurationLoad(&go), S_OK);
  EXPECT_TRUE(distributor->IsServed("FCS.Measure"));
}

}  // namespace
}  // namespace frontis::testing
