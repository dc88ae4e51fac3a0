#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "configtool/mainwindow/tests/MicroscopeFixture.h"
#include "configtool/testing/DialogScript.h"
#include "platform/win/MessageBox.h"

namespace {

using namespace yrel::setarn;
namespace tool = yrel::setarn::testing;

constexpr const char* kStepDac = "Software\\Gorm Kvist Pelm GmbH\\Ketra\\StepDAC";
// The FCS unit's wheels switched off.
constexpr const char* kNoFcsWheels =
    "UPDATE [Available Filtersets] SET [Status] = 'Do not use' WHERE [Control Position] = 'CANO';";
// The FCS shutters and the dampening DAC off: the lasers lead to the main shutter.
constexpr const char* kShuttersOff =
    "UPDATE [Available Filtersets] SET [Status] = 'Do not use' WHERE [ID Available] IN ('AF1', 'AF2');"
    "UPDATE [Available DACs] SET [Status] = 'Do not use' WHERE [ID Available] = 'DAC413';"
    "UPDATE [Available Lasers] SET [Next Optical Device] = 'S/MainShutter1' "
    "WHERE [ID Available] IN ('Argon', 'Argon/2', 'HeNe1', 'HeNe2');";

class FcsPage : public tool::MicroscopeFixture {
 protected:
  void SetUp() override { RegDeleteKeyA(HKEY_LOCAL_MACHINE, kStepDac); }
  static std::vector<std::string> Entries(const forms::ComboBox& list) {
    std::vector<std::string> entries;
    for (int i = 0; i < list.ListCount(); ++i) entries.push_back(list.List(i) + "=" + std::to_string(list.ItemData(i)));
    return entries;
  }
  std::string VisibleLines() {
    std::string lines;
    for (const char* line : {"458", "477", "488", "514", "543", "568", "633"})
      if (f().Caption(std::string("Label") + line).Visible()) lines += std::string(lines.empty() ? "" : " ") + line;
    return lines;
  }
  static std::string Path(const char* laser) { return Field("Available Lasers", laser, "Next Optical Device"); }
  static int Placements(const char* set) {
    int count = 0;
    CDaoRecordset rows(SystemDatabase());
    rows.Open(dbOpenSnapshot, "SELECT * FROM [Available FilterPlacement]");
    for (; !rows.IsEOF(); rows.MoveNext()) count += Tools::NullToEmpty(rows.GetFieldValue("ID Available")) == set;
    return count;
  }
};

TEST_F(FcsPage, TheWheelListHoldsTheUsableFcsWheelsWithTheirIncludedPositions) {
  Start(std::string(kNoFcsWheels) +
        "UPDATE [Available Filtersets] SET [Status] = ' ' WHERE [ID Available] IN ('FCS_EF1', 'FCS_EF5', 'FCS_MBS1');"
        "INSERT INTO [Available Filtersets] VALUES ('FCS_Other', 'Wheel', ' ', 'CANO', 2, 'CANO', '', NULL);"
        "INSERT INTO [Available Filtersets] VALUES ('FCS_DBS2', 'Wheel', ' ', 'CANO', 2, 'cano', '', NULL);"
        "INSERT INTO [Available FilterPlacement] VALUES ('FCS_Other', 1, 'None', 0, 1);");
  forms::ComboBox& wheels = f().Combo("ComboFCSFilterWheel");
  EXPECT_EQ(Entries(wheels), (std::vector<std::string>{"FCS_EF1=4", "FCS_MBS1=2", "FCS_EF5=2", "FCS_Other=1"}))
      << "a stand wheel, an unused wheel and another node's wheel are not listed";
  EXPECT_EQ(wheels.Text(), "FCS_EF1");
  UserChangeFilter& display = f().UserChangeFilter4();
  EXPECT_EQ(display.WheelId(), "FCS_EF1");
  EXPECT_EQ(display.Positions(), 4);
  EXPECT_EQ(display.Types(), (std::vector<std::string>{"BP", "LP", "KP"}));
  struct Case {
    const char* wheel;
    const char* shown;  // the wheel the display shows afterwards
    int positions;
    std::vector<std::string> kinds;
  } cases[] = {{"FCS_EF5", "FCS_EF5", 2, {"FW3"}},
               {"FCS_MBS1", "FCS_MBS1", 2, {"HFT"}},
               {"FCS_Other", "FCS_MBS1", 2, {"HFT"}},  // no kinds for it: the display stays
               {"FCS_EF1", "FCS_EF1", 4, {"BP", "LP", "KP"}}};
  for (const Case& c : cases) {
    Choose("ComboFCSFilterWheel", c.wheel);
    EXPECT_EQ(display.WheelId(), c.shown) << c.wheel;
    EXPECT_EQ(display.Positions(), c.positions) << c.wheel;
    EXPECT_EQ(display.Types(), c.kinds) << c.wheel;
  }
  TearDown();
  // No FCS wheel: an empty list and no position shown.
  Start(kNoFcsWheels);
  EXPECT_EQ(f().Combo("ComboFCSFilterWheel").ListCount(), 0);
  EXPECT_EQ(f().UserChangeFilter4().Positions(), 0);
  EXPECT_EQ(f().UserChangeFilter4().WheelId(), "");
}

TEST_F(FcsPage, OnlyUsableFcsLinesWithAChannelShowTheirLabels) {
  // 458 nm takes its channel's flag, which is not for FCS.
  Start("UPDATE [Available AOTF Lines] SET [FCS] = 0 WHERE [Channel] = 4;"
        "INSERT INTO [Available Attenuator Channels] VALUES (458, ' ', 0, 4, 'AOTF Driver', 0, 'AOTF Vis', NULL);"
        "INSERT INTO [Available Attenuator Channels] VALUES (514, ' ', 0, 0, 'AOTF Driver', 0, 'AOTF Vis', -1);"
        "INSERT INTO [Available Attenuator Channels] VALUES (633, 'Do not use', 0, 5, 'AOTF Driver', 0, 'AOTF Vis', -1);"
        "INSERT INTO [Available Attenuator Channels] VALUES (477, ' ', 0, 4, 'AOTF Driver', 0, 'AOTF Vis', -1);"
        "INSERT INTO [Available Attenuator Channels] VALUES (477, ' ', 0, 6, 'AOTF Driver', 0, 'AOTF Vis', -1);"
        "INSERT INTO [Available Attenuator Channels] VALUES (700, ' ', 0, 6, 'AOTF Driver', 0, 'AOTF Vis', -1);");
  EXPECT_EQ(VisibleLines(), "477 488 543");
  TearDown();
  // A database whose channels know no FCS lines shows none.
  Start("", [](CDaoDatabase& database) {
    database.DeleteQueryDef("Ketra Attenuator Channels");
    CDaoQueryDef query(&database);
    query.Create("Ketra Attenuator Channels",
                 "SELECT Wavelength, Status, [Channel No] FROM [Available Attenuator Channels];");
    query.Append();
  });
  EXPECT_EQ(VisibleLines(), "");
}

TEST_F(FcsPage, DampeningVoltagesComeFromTheRegistryAndTheDacIsSwitched) {
  // No stored voltages: the boxes keep their texts and the key is made.
  Start();
  EXPECT_EQ(f().Text("EU100").Text(), "10.0");
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kStepDac, 0, KEY_READ, &key), ERROR_SUCCESS);
  RegCloseKey(key);
  TearDown();

  ASSERT_TRUE(Tools::CreateMachineRegistryKey("\\Ketra\\StepDAC"));
  const auto store = [](const char* v0, const char* v1, const char* v2, const char* v3) {
    const char* texts[] = {v0, v1, v2, v3};
    for (int i = 0; i < 4; ++i)
      ASSERT_TRUE(Tools::SetMachineRegistryString("\\Ketra\\StepDAC", "Voltage " + std::to_string(i), texts[i]));
  };
  store("9", "3.856", "2.5 V", "1.2");
  Start();
  EXPECT_EQ(f().Text("EU100").Text(), "9.00");
  EXPECT_EQ(f().Text("EU10").Text(), "3.86");
  EXPECT_EQ(f().Text("EU1").Text(), "2.5 V") << "a text that is no number shows as stored";
  EXPECT_EQ(f().Text("EU01").Text(), "1.20");
  EXPECT_EQ(f().StepDacVoltage1, "3.856");
  TearDown();
  // A changed box reaches the registry with the store.
  store("9", "3.8", "2.5", "1.2");
  Start(kShuttersOff);
  f().Text("EU01").SetText("1.5");
  tool::DialogScript script({}, {IDYES});
  f().Button("CmdStore").Press();
  ASSERT_TRUE(SystemDatabase()) << f().Message();
  EXPECT_EQ(Tools::GetMachineRegistryString(Tools::kStepDacKey, "Voltage 3"), "1.5");
  EXPECT_EQ(f().Text("EU01").Text(), "1.50") << "the store reloads the page";

  EXPECT_FALSE(f().Check("CheckFading").Checked());
  f().Check("CheckFading").Press();
  EXPECT_EQ(Field("Available DACs", "DAC413", "Status"), " ");
  f().Check("CheckFading").Press();
  EXPECT_EQ(Field("Available DACs", "DAC413", "Status"), "Do not use");
}

TEST_F(FcsPage, TheShuttersEnterAndLeaveTheLaserPaths) {
  Start(kShuttersOff);
  ASSERT_EQ(Path("HeNe1"), "S/MainShutter1");
  EXPECT_FALSE(f().Check("CheckShutters").Checked());
  f().Check("CheckShutters").Press();
  EXPECT_EQ(FilterSet("AF1"), " ");
  EXPECT_EQ(FilterSet("AF2"), " ");
  EXPECT_EQ(FilterSet("AF1", "Next Optical Device"), "S/MainShutter1");
  EXPECT_EQ(FilterSet("AF2", "Next Optical Device"), "S/MainShutter1");
  EXPECT_EQ(Path("Argon"), "F/AF1");
  EXPECT_EQ(Path("Argon/2"), "S/MainShutter1") << "an argon laser not in use keeps its path";
  EXPECT_EQ(Path("HeNe1"), "F/AF2");
  EXPECT_EQ(Path("HeNe2"), "F/AF2");
  EXPECT_EQ(Placements("AF1"), 5);  // the instrument's five places
  EXPECT_TRUE(Tools::RecordExists(*SystemDatabase(), "Potential Filters", "ID Potential", "Shutter"));

  f().Check("CheckShutters").Press();
  EXPECT_EQ(FilterSet("AF1"), "Do not use");
  EXPECT_EQ(FilterSet("AF2"), "Do not use");
  for (const char* laser : {"Argon", "Argon/2", "HeNe1", "HeNe2"}) EXPECT_EQ(Path(laser), "S/MainShutter1") << laser;
  EXPECT_EQ(Placements("AF1"), 5) << "placements are taken once, by set and position";

  // Switching on while the HeNe lasers already lead to the shutters takes them out again.
  Tools::UpdateField("Available Lasers", "ID Available", "HeNe1", "Next Optical Device", COleVariant("F/AF2"));
  f().Check("CheckShutters").Press();
  EXPECT_EQ(FilterSet("AF1"), " ");
  EXPECT_EQ(Path("HeNe1"), "S/MainShutter1");
  EXPECT_EQ(Path("Argon"), "S/MainShutter1");
}

TEST_F(FcsPage, ShuttersThatLeadNowhereLeaveTheLaserPathsAlone) {
  Start(std::string(kShuttersOff) +
        "UPDATE [Available Lasers] SET [Next Optical Device] = 'F/AF2' WHERE [ID Available] = 'HeNe1';");
  f().Check("CheckShutters").Press();
  EXPECT_EQ(FilterSet("AF1"), " ");
  EXPECT_EQ(Path("HeNe1"), "F/AF2");
  EXPECT_EQ(Path("Argon"), "S/MainShutter1");
}

TEST_F(FcsPage, TheMirrorBoxesSwitchTheirSwitchAndItsServo) {
  struct Case {
    const char* box;
    const char* sql;
    const char* switchStatus;  // "" when there is no switch
    const char* servoStatus;
  } cases[] = {
      {"CheckAMIR",
       "INSERT INTO [Available Switches] VALUES ('FCS_AMIR', 'Mirror Switch', 'Do not use', 'CANO', 'closed', 'none', "
       "'AMIR Servo');",
       " ", " "},
      {"CheckBMIR",
       "INSERT INTO [Available Switches] VALUES ('FCS_BMIR', 'Mirror Switch', 'Do not use', 'CANO', 'closed', 'none', "
       "NULL);",
       " ", "Do not use"},
  };
  for (const Case& c : cases) {
    Start(c.sql);
    ASSERT_TRUE(f().Check(c.box).Enabled()) << c.box;
    f().Check(c.box).Press();
    const std::string id = std::string("FCS_") + (c.box + 5);
    EXPECT_EQ(Field("Available Switches", id, "Status"), c.switchStatus) << c.box;
    EXPECT_EQ(Field("Available Servos", "AMIR Servo", "Status"), c.servoStatus) << c.box;
    f().Check(c.box).Press();
    EXPECT_EQ(Field("Available Switches", id, "Status"), "Do not use") << c.box;
    EXPECT_EQ(Field("Available Servos", "AMIR Servo", "Status"), "Do not use") << c.box;
    TearDown();
  }
  // Without the switch record nothing is written.
  Start();
  const auto before = tool::DumpDatabase(*SystemDatabase());
  f().Check("CheckAMIR").SetChecked(true);
  EXPECT_EQ(tool::DumpDatabase(*SystemDatabase()), before);
}

TEST_F(FcsPage, ATabChangeRunsTheShutterAndDampeningHandlersForWhatChanged) {
  tool::DialogScript script({});  // the wheels' missing placements are only reported
  Start(std::string(kShuttersOff) + kNoFcsWheels +
        "UPDATE [Available Systems] SET [ID FCS Unit] = 'FCS Head';"
        "UPDATE [Available Filtersets] SET [Status] = ' ' WHERE [ID Available] = 'FCS_EF1';");
  ASSERT_TRUE(f().Tabs().TabEnabled(4)) << "an inverted stand with an FCS head";
  // The shutters once in and out again: their sets exist, out of use.
  f().Check("CheckShutters").Press();
  f().Check("CheckShutters").Press();
  ASSERT_EQ(FilterSet("AF1"), "Do not use");
  ASSERT_TRUE(f().Tabs().Choose(4));
  ASSERT_TRUE(f().Tabs().Choose(0));
  // In agreement the tab change writes nothing.
  auto before = tool::DumpDatabase(*SystemDatabase());
  ASSERT_TRUE(f().Tabs().Choose(4));
  EXPECT_EQ(tool::ChangedRows(before, tool::DumpDatabase(*SystemDatabase())), std::vector<std::string>{});
  EXPECT_EQ(f().Combo("ComboFCSFilterWheel").Text(), "FCS_EF1");
  ASSERT_TRUE(f().Tabs().Choose(0));

  // The first shutter set and the dampening DAC were switched on behind the
  // page's back.
  Tools::UpdateField("Available Filtersets", "ID Available", "AF1", "Status", COleVariant(" "));
  Tools::UpdateField("Available DACs", "ID Available", "DAC413", "Status", COleVariant(" "));
  before = tool::DumpDatabase(*SystemDatabase());
  ASSERT_TRUE(f().Tabs().Choose(4));
  EXPECT_TRUE(f().Check("CheckShutters").Checked());
  EXPECT_TRUE(f().Check("CheckFading").Checked());
  // The shutter handler puts both sets in use and in the lasers' paths; the
  // dampening handler writes the DAC's state as shown, which it already had.
  EXPECT_EQ(tool::ChangedRows(before, tool::DumpDatabase(*SystemDatabase())),
            (std::vector<std::string>{"Available Filtersets: AF2", "Available Lasers: Argon",
                                      "Available Lasers: HeNe1", "Available Lasers: HeNe2"}));
  EXPECT_EQ(FilterSet("AF2"), " ");
  EXPECT_EQ(Path("Argon"), "F/AF1");
  EXPECT_EQ(Path("HeNe1"), "F/AF2");

  // Switched off behind its back: the tab change takes the shutters out again.
  Tools::UpdateField("Available Filtersets", "ID Available", "AF1", "Status", COleVariant("Do not use"));
  ASSERT_TRUE(f().Tabs().Choose(0));
  ASSERT_TRUE(f().Tabs().Choose(4));
  EXPECT_FALSE(f().Check("CheckShutters").Checked());
  EXPECT_EQ(FilterSet("AF2"), "Do not use");
  for (const char* laser : {"Argon", "HeNe1", "HeNe2"}) EXPECT_EQ(Path(laser), "S/MainShutter1") << laser;
}

}  // namespace
