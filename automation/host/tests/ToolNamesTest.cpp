// The tool functions' channel types and name makers, the keys of the user
// interface's settings, the user's buttons with their events and the
// user's home path, on the simulated instrument after a log-in.
#include "automation/core/SettingsRegistry.h"
#include "automation/data/LaserLineNames.h"
#include "automation/host/tests/DataFixture.h"
#include "automation/tools/Tools.h"
#include "platform/base/Environment.h"
#include "platform/instrument/install/InstrumentInstall.h"
#include "platform/testing/TestHome.h"

namespace kqv::testing {
namespace {

// The fixture supplies the logged-in host as kqv. Most makers tested here are static and called as
// CTools::; Tools() serves those that look something up in the instrument, the illumination names
// and the filter check.
class ToolNames : public DataObjects {
 protected:
  CTools& Tools() { return kqv->GetTools(); }
};

// Turns the result into a std::string, so that EXPECT_EQ compares characters and prints both texts
// on a failure.
std::string S(const CString& text) { return text.str(); }

// A plain TEST without the fixture: the mapping is static and needs no host or instrument.
TEST(ChannelTypes, ANameGivesItsTypeByItsPrefixAndItsLastCharacter) {
  // The prefix picks a base and the last character is added to it: Ch3 gives 9 + 3 = 12, NDD2
  // gives 18 + 2 = 20, ChS5 gives 5. XYZ8 gives 17 and D gives 19, so a name without a known
  // prefix is still judged by its last character, just as Ch8 and ChD are. A digit outside the
  // prefix's range (ChS9, NDD5, Ch9, Ch0) gives 0 and does not run on into the next group of
  // types.
  const struct {
    const char* name;
    LONG type;
  } cases[] = {
      {"Ch3", 12},  {"ChD", 19}, {"ChM", 18}, {"ChS", 9},   {"ChS5", 5}, {"ChS1", 1}, {"ChS8", 8},
      {"NDD2", 20}, {"NDD4", 22}, {"TV", 23}, {"TVR", 24},  {"TVG", 25}, {"TVB", 26}, {"NDD", 0},
      {"NDD5", 0},  {"ChS9", 0}, {"TVX", 0},  {"Ch9", 0},   {"ch1", 10}, {"", 0},     {"XYZ8", 17},
      {"Ch0", 0},   {"D", 19},
  };
  for (const auto& c : cases) EXPECT_EQ(CTools::GetChannelTypeFromName(c.name), c.type) << c.name;
  // A null name counts as an unknown one and gives 0, the same answer as the empty text.
  EXPECT_EQ(CTools::GetChannelTypeFromName(nullptr), 0);
}

TEST(ChannelTypes, EachTypeNamesItsChannelAndDevicesAsTheTableGives) {
  // An empty text means that the type has no such device. Types 1 to 8 are represented by 1, 5 and
  // 8, which share one detector, pinhole and integrator; type 9 has the same detector and pinhole
  // but no integrator. The rows 27 and -1 lie outside the known types and must give empty texts
  // throughout.
  const struct {
    LONG type;
    // The rows are filled by position, so this order has to stay the same as the order of the
    // columns in the table.
    const char *channel, *filterSet, *pmt, *pinhole, *amplifier, *integrator, *splitter;
  } cases[] = {
      {0, "", "", "", "", "", "", ""},
      {1, "ChS1", "", "PmtZOV1", "PH1", "", "IntegratorZOV", ""},
      {5, "ChS5", "", "PmtZOV1", "PH1", "", "IntegratorZOV", ""},
      {8, "ChS8", "", "PmtZOV1", "PH1", "", "IntegratorZOV", ""},
      {9, "ChS", "", "PmtZOV1", "PH1", "", "", ""},
      {10, "Ch1", "EF1", "Pmt1", "PH1", "Amplifier1", "Integrator1", "HT"},
      {11, "Ch2", "EF2", "Pmt2", "PH2", "Amplifier2", "Integrator2", "NT1"},
      {12, "Ch3", "EF3", "Pmt3", "PH3", "Amplifier3", "Integrator3", "NT2"},
      {13, "Ch4", "EF4", "Pmt4", "PH4", "Amplifier4", "Integrator4", "NT3"},
      {14, "Ch5", "", "Pmt5", "PH5", "", "Integrator5", ""},
      {17, "Ch8", "", "Pmt8", "PH8", "", "Integrator8", ""},
      {18, "ChM", "", "PmtM", "", "", "IntegratorM", ""},
      {19, "ChD", "NDD_EF5", "PmtD", "", "", "IntegratorD", "NDD_NT2"},
      {20, "NDD2", "NDD_EF6", "NDD_Pmt6", "", "", "Integrator6", "FW1"},
      {21, "NDD3", "NDD_EF7", "NDD_Pmt7", "", "", "Integrator7", "NDD_NT1"},
      {22, "NDD4", "NDD_EF8", "NDD_Pmt8", "", "", "Integrator8", "HT"},
      {23, "TV", "", "", "", "", "", ""},
      {24, "TVR", "", "", "", "", "", ""},
      {26, "TVB", "", "", "", "", "", ""},
      {27, "", "", "", "", "", "", ""},
      {-1, "", "", "", "", "", "", ""},
  };
  for (const auto& c : cases) {
    // Puts the type into the message of whichever check below fails, since the seven name
    // comparisons carry no text of their own.
    SCOPED_TRACE(c.type);
    EXPECT_EQ(S(CTools::MakeChannelName(c.type)), c.channel);
    EXPECT_EQ(S(CTools::MakeFilterSetName(c.type)), c.filterSet);
    EXPECT_EQ(S(CTools::MakePmtName(c.type)), c.pmt);
    EXPECT_EQ(S(CTools::MakePinholeName(c.type)), c.pinhole);
    EXPECT_EQ(S(CTools::MakeAmplifierName(c.type)), c.amplifier);
    EXPECT_EQ(S(CTools::MakeIntegratorName(c.type)), c.integrator);
    EXPECT_EQ(S(CTools::MakeBeamSplitterName(c.type)), c.splitter);
    // The way back is tested just for types that have a name. An empty name reads as type 0, so
    // the rows 27 and -1 could not return their own number.
    if (*c.channel) EXPECT_EQ(CTools::GetChannelTypeFromName(c.channel), c.type) << "the name reads back";
  }
}

TEST(ChannelTypes, RatioModeMarkerAndTimerNamesFollowTheirNumbers) {
  // The ratio types start at 50: 50 and 51 give R1 and R2, and from 52 on the number is the type
  // less 51, so 59 gives RS8. A monitor filter set other than 1 falls back to EF5, as 0 and 7
  // show. The special modes 3 and 4 share one name, so that name cannot be turned back into a
  // single number. Marker numbers are appended without a range check, hence Marker-2.
  const struct {
    std::string made, expected;
  } cases[] = {
      {S(CTools::MakeRatioChannelName(50)), "R1"},       {S(CTools::MakeRatioChannelName(51)), "R2"},
      {S(CTools::MakeRatioChannelName(52)), "RS1"},      {S(CTools::MakeRatioChannelName(59)), "RS8"},
      {S(CTools::MakeRatioChannelName(49)), ""},         {S(CTools::MakeRatioChannelName(60)), ""},
      {S(CTools::MakeMonitorFilterSetName(1)), "EF6"},   {S(CTools::MakeMonitorFilterSetName(0)), "EF5"},
      {S(CTools::MakeMonitorFilterSetName(7)), "EF5"},   {S(CTools::MakeScanModeName(0)), "Point"},
      {S(CTools::MakeScanModeName(2)), "LineSelect"},    {S(CTools::MakeScanModeName(3)), "Plane"},
      {S(CTools::MakeScanModeName(5)), "ZScan"},         {S(CTools::MakeScanModeName(6)), ""},
      {S(CTools::MakeScanModeName(-1)), ""},             {S(CTools::MakeSpecialScanModeName(0)), "NoSpecialMode"},
      {S(CTools::MakeSpecialScanModeName(1)), "FocusStep"}, {S(CTools::MakeSpecialScanModeName(2)), "OnTheFly"},
      {S(CTools::MakeSpecialScanModeName(3)), "ZScanner"}, {S(CTools::MakeSpecialScanModeName(4)), "ZScanner"},
      {S(CTools::MakeSpecialScanModeName(5)), ""},       {S(CTools::MakeMarkerName(3)), "Marker3"},
      {S(CTools::MakeMarkerName(-2)), "Marker-2"},       {S(CTools::MakeTimerName(12)), "Timer12"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.made, c.expected);
}

TEST_F(ToolNames, IlluminationNamesComeFromTheSimulatedLaserLines) {
  CKetraLaserLines& lines = kqv->GetHardware().LaserLines();
  const LONG count = lines.GetCount();
  // With no lines the loop below would run zero times and the test would pass without checking a
  // name.
  ASSERT_GT(count, 0);
  // The tool counts laser lines from 1 while GetLineInfo counts from 0, hence line - 1 in the
  // lookup. Mixing the two would shift each name by one line.
  for (LONG line = 1; line <= count; ++line) {
    LONG wavelength = 0;
    ASSERT_TRUE(lines.GetLineInfo(line - 1, &wavelength, nullptr, nullptr, nullptr));
    std::string expected = std::to_string(wavelength);
    // A tunable line carries its range behind the wavelength; a fixed one is the bare number. The
    // expected text is built from the same line object that the host uses, so the loop holds for
    // whichever lines are installed.
    if (lines.IsWavelengthTunable(wavelength))
      expected += " (" + std::to_string(lines.GetTunableWavelengthMinimum(wavelength)) + "-" +
                  std::to_string(lines.GetTunableWavelengthMaximum(wavelength)) + ")";
    EXPECT_EQ(S(Tools().MakeIlluminationChannelName(line)), expected) << line;
  }
  // A literal value as an anchor: the loop above takes its expectation from the instrument and
  // would not notice a wrong database.
  EXPECT_EQ(S(Tools().MakeIlluminationChannelName(1)), "405") << "the first line of the simulated instrument";
  EXPECT_EQ(S(Tools().MakeIlluminationChannelName(count + 1)), "") << "a line that cannot be read";
  EXPECT_EQ(S(Tools().MakeIlluminationChannelName(0)), "");
  // The text is made from three plain numbers, so it can be checked without a tunable line in the
  // instrument. Before the double colon the compiler looks for namespaces and types, so kqv means
  // the namespace here and not the fixture's host pointer.
  EXPECT_EQ(S(kqv::MakeTunableName(561, 540, 600)), "561 (540-600)");
}

// The instrument whose laser lines offer choices: besides the default
// lines a tunable one and a switchable helium-neon channel at 633 nm.
class ToolNamesWithLineChoices : public ToolNames {
 protected:
  // The test framework calls this once, before the first test of this class has its fixture set
  // up, so the other laser lines are in place when the host logs in. Being static, it would hide a
  // function of the same name in a base class and not add to it.
  static void SetUpTestSuite() {
    ASSERT_TRUE(yrel::instrument::InstallSimulatedInstrument(yrel::testing::TestHome(),
                                                             yrel::instrument::DatabaseLayout::kLineChoices));
  }
};

TEST_F(ToolNamesWithLineChoices, ATunableLineIsNamedWithItsRangeAndAFixedOneWithItsWavelength) {
  CKetraLaserLines& lines = kqv->GetHardware().LaserLines();
  std::vector<std::string> names;
  // The names are collected in line order, so the comparison below checks the order and the number
  // of lines as well as the texts.
  for (LONG line = 1; line <= lines.GetCount(); ++line) names.push_back(S(Tools().MakeIlluminationChannelName(line)));
  EXPECT_EQ(names, (std::vector<std::string>{"405", "488", "561 (540-600)", "633"}));
  EXPECT_EQ(S(Tools().MakeIlluminationChannelName(lines.GetCount() + 1)), "");
}

TEST_F(ToolNames, AFilterCountsOnlyInTheFilterSetOfItsName) {
  CKetraFilterSets& sets = kqv->GetHardware().FilterSets();
  ASSERT_GT(sets.GetCount(), 0);
  // The selection has to come first: the name, the filter count and the filter names read below
  // are asked without a set index and belong to the selected filter set.
  ASSERT_TRUE(sets.SelectByIndex(0));
  const CString wheel = sets.GetName();
  ASSERT_GT(sets.GetFilterCount(), 0);
  const CString filter = sets.GetFilterName(0);
  // The filter's name is used as the valid half of the checks below, so an empty one would make
  // them meaningless.
  ASSERT_FALSE(filter.IsEmpty());
  // One matching pair, then one side wrong at a time, so that a check which looks at just the
  // wheel or just the filter would fail. A null wheel name is answered with false as well.
  EXPECT_TRUE(Tools().IsFilterInFilterSet(wheel, filter));
  EXPECT_FALSE(Tools().IsFilterInFilterSet(wheel, "no such filter"));
  EXPECT_FALSE(Tools().IsFilterInFilterSet("no such wheel", filter));
  EXPECT_FALSE(Tools().IsFilterInFilterSet(nullptr, filter));
}

TEST_F(ToolNames, TheKeysOfTheUserInterfaceLieBelowTheMakersKey) {
  // The paths of the user interface are relative, without a leading backslash, and the maker's key
  // ends in one, so a path can be appended to it as it stands. Saved settings are found under
  // these texts, so a changed one would make existing settings unreachable.
  const struct {
    std::string made, expected;
  } cases[] = {
      {S(CTools::GetSettingKey()), "UI\\Settings"},
      {S(CTools::GetBleachConfigurationKey()), "UI\\BleachSettings"},
      {S(CTools::GetRecordConfigurationKey()), "UI\\RecordSettings"},
      {S(CTools::GetMacroButtonKey()), "UI\\Macros"},
      {S(CTools::GetMicroscopeConfigButtonKey()), "UI\\MicroscopeConfigurations"},
      {S(CTools::GetDisplayKey()), "UI\\Display"},
      {S(CTools::GetWindowPositionKey()), "UI\\WindowPositions"},
      {S(CTools::GetMarkerKey()), "UI\\Marker"},
      {S(CTools::GetTimerKey()), "UI\\Timer"},
      {S(CTools::GetUiKey()), "UI"},
      {S(CTools::GetMakerKey()), "Software\\Gorm Kvist Pelm GmbH\\"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.made, c.expected);
}

TEST_F(ToolNames, ButtonsKeepTheirValuesAndADeleteRemovesOnlyItsOwnAndTellsTheListeners) {
  // The buttons' events (macro buttons 1003, configuration buttons 1008): the
  // simulated hardware's own events may come in between.
  auto buttonEvents = [&] {
    // Events may still be on their way when a call returns; they are delivered first and then
    // taken from the sink.
    Pump();
    std::vector<std::string> events;
    for (const std::string& e : sink.Take())
      if (e.rfind("ThrowEvent(1003,", 0) == 0 || e.rfind("ThrowEvent(1008,", 0) == 0) events.push_back(e);
    return events;
  };
  // Two buttons are filled alike, so that after button 3 is deleted button 2 shows whether
  // anything else was touched.
  for (LONG index : {2L, 3L}) {
    const std::string n = std::to_string(index);
    CTools::SetMacroButtonCaption(index, ("Caption " + n).c_str());
    CTools::SetMacroButtonPath(index, ("C:\\Macros\\p" + n + ".qvb").c_str());
    CTools::SetMacroButtonName(index, ("Macro" + n).c_str());
    CTools::SetMicroscopeConfigButtonCaption(index, ("Scope " + n).c_str());
    CTools::SetMicroscopeConfigButtonName(index, ("Conf" + n).c_str());
  }
  // Read straight from the registry and not through the getters, which pins the value names: the
  // caption is stored under Macro3 itself, the path under Macro3File and the name under
  // Macro3Name.
  EXPECT_EQ(S(KqvReadRegistryString("UI\\Macros", "Macro3")), "Caption 3");
  EXPECT_EQ(S(KqvReadRegistryString("UI\\Macros", "Macro3File")), "C:\\Macros\\p3.qvb");
  EXPECT_EQ(S(KqvReadRegistryString("UI\\Macros", "Macro3Name")), "Macro3");
  EXPECT_EQ(S(KqvReadRegistryString("UI\\MicroscopeConfigurations", "Configuration3")), "Scope 3");
  EXPECT_EQ(S(KqvReadRegistryString("UI\\MicroscopeConfigurations", "Configuration3Name")), "Conf3");
  EXPECT_EQ(S(CTools::GetMacroButtonCaption(7)), "") << "never stored";
  Pump();
  // The result is dropped on purpose: events raised while the buttons were being filled must not
  // be counted with those of the deletes.
  sink.Take();

  EXPECT_TRUE(CTools::MacroButtonDelete(3));
  EXPECT_TRUE(CTools::MicroscopeConfigButtonDelete(3));
  EXPECT_TRUE(CTools::MacroButtonDelete(9)) << "never set";
  // A delete raises its event even when there was nothing to remove, so button 9 adds a second
  // 1003. The events must come in the order of the three calls.
  EXPECT_EQ(buttonEvents(), (std::vector<std::string>{"ThrowEvent(1003,empty)", "ThrowEvent(1008,empty)", "ThrowEvent(1003,empty)"}));
  // A button is spread over several values of one key, and the delete has to take them together; a
  // value left behind would reappear with the next button of that number.
  for (const char* name : {"Macro3", "Macro3File", "Macro3Name"})
    EXPECT_FALSE(CTools::RegValueExists("UI\\Macros", name)) << name;
  for (const char* name : {"Configuration3", "Configuration3Name"})
    EXPECT_FALSE(CTools::RegValueExists("UI\\MicroscopeConfigurations", name)) << name;
  EXPECT_EQ(S(CTools::GetMacroButtonCaption(2)), "Caption 2");
  EXPECT_EQ(S(CTools::GetMacroButtonPath(2)), "C:\\Macros\\p2.qvb");
  EXPECT_EQ(S(CTools::GetMacroButtonName(2)), "Macro2");
  EXPECT_EQ(S(CTools::GetMicroscopeConfigButtonCaption(2)), "Scope 2");
  EXPECT_EQ(S(CTools::GetMicroscopeConfigButtonName(2)), "Conf2");

  // Setting the empty text removes a value and raises nothing.
  CTools::SetMacroButtonCaption(2, "");
  EXPECT_FALSE(CTools::RegValueExists("UI\\Macros", "Macro2"));
  // The index is not checked against a range but written into the value name as it is, so -1
  // becomes Macro-1.
  CTools::SetMacroButtonCaption(-1, "minus");
  EXPECT_TRUE(CTools::RegValueExists("UI\\Macros", "Macro-1"));
  // Covers both calls since the last collection, the removal by an empty text and the store under
  // -1: setting a caption raises no button event, deleting a button does.
  EXPECT_EQ(buttonEvents(), std::vector<std::string>());
}

TEST(UserPath, TheDriveAndThePathJoinAndEitherMissingGivesNothing) {
  const struct {
    const char *drive, *path, *expected;
  } cases[] = {
      {"C:", "\\Users\\anna", "C:\\Users\\anna"},
      {"C:", nullptr, ""},
      {nullptr, "\\Users\\anna", ""},
      {nullptr, nullptr, ""},
  };
  for (const auto& c : cases) {
    // A null value removes the variable from the environment, which is how the rows with nullptr
    // produce a missing drive or path.
    SetEnvironmentVariableA("HOMEDRIVE", c.drive);
    SetEnvironmentVariableA("HOMEPATH", c.path);
    EXPECT_EQ(S(CTools::GetUserPath()), c.expected) << (c.drive ? c.drive : "-") << (c.path ? c.path : "-");
  }
  // The environment belongs to the whole process. Both variables are left unset, whatever the last
  // row was, so that later tests do not see a path from this table.
  SetEnvironmentVariableA("HOMEDRIVE", nullptr);
  SetEnvironmentVariableA("HOMEPATH", nullptr);
}

}  // namespace
}  // namespace kqv::testing
