// The host's own settings on the test's hive: what a first start writes,
// what later starts read, and values of the wrong kind.
#include <gtest/gtest.h>

#include <string>

#include "automation/core/SettingsRegistry.h"
#include "automation/tools/ProgramOptions.h"
#include "automation/tools/Tools.h"

namespace {

constexpr const char* kSection = "Vobrin\\Settings";

TEST(ProgramOptions, AFirstLoadCreatesTheKeyAndGivesTheInformationWindowsThreeSeconds) {
  CTools::RegDeleteKey(kSection);
  CProgramOptions options;
  EXPECT_TRUE(options.Load());
  EXPECT_TRUE(CTools::RegExistKey(kSection));
  EXPECT_FALSE(options.GetAutoStart());
  EXPECT_FALSE(options.GetTrackDataForAll());
  EXPECT_FALSE(options.GetFastTrackSwitch());
  EXPECT_FALSE(options.GetAutoColor());
  EXPECT_FALSE(options.GetNoAutoBeamSplitter());
  EXPECT_FALSE(options.GetDisableStopThread());
  EXPECT_EQ(options.GetProjectFilePath().str(), "");
  EXPECT_EQ(options.GetAutoStartMacroName().str(), "AutoStart");
  EXPECT_EQ(options.GetDialogDisplayTime(), 3);
  EXPECT_EQ(KqvGetRegistryDword(kSection, "DialogDisplayTime"), 3u) << "written too";
}

TEST(ProgramOptions, StoredValuesAreReadAndValuesOfAnotherKindCountAsMissing) {
  CTools::RegDeleteKey(kSection);
  const struct {
    const char* name;
    DWORD value;
  } stored[] = {{"AutoStart", 1}, {"FastTrackSwitch", 1}, {"NoAutoBeamSplitter", 1}, {"DisableStopThread", 1},
                {"DialogDisplayTime", 10}};
  for (const auto& s : stored) KqvSetRegistryDword(kSection, s.name, s.value);
  CTools::SetRegStringValue(kSection, "TrackDataForAll", "1");  // a text, not a DWORD
  CTools::SetRegStringValue(kSection, "ProjectFilePath", "C:\\Macros");
  CProgramOptions options;
  options.Load();
  EXPECT_TRUE(options.GetAutoStart());
  EXPECT_TRUE(options.GetFastTrackSwitch());
  EXPECT_TRUE(options.GetNoAutoBeamSplitter());
  EXPECT_TRUE(options.GetDisableStopThread());
  EXPECT_EQ(options.GetDialogDisplayTime(), 10);
  EXPECT_FALSE(options.GetTrackDataForAll()) << "a text counts as missing";
  EXPECT_EQ(options.GetProjectFilePath().str(), "C:\\Macros");

  // The setters write at once; an empty project path removes the value.
  options.SetTrackDataForAll(1);
  options.SetAutoColor(0);
  options.SetDialogDisplayTime(0);
  options.SetProjectFilePath("");
  EXPECT_EQ(KqvGetRegistryDword(kSection, "TrackDataForAll"), 1u);
  EXPECT_EQ(KqvGetRegistryDword(kSection, "AutoColor"), 0u);
  EXPECT_FALSE(CTools::RegValueExists(kSection, "ProjectFilePath"));
  CProgramOptions next;
  next.Load();
  EXPECT_EQ(next.GetDialogDisplayTime(), 3) << "a stored 0 becomes 3 at the next start";
  EXPECT_EQ(next.GetProjectFilePath().str(), "");
}

}  // namespace
