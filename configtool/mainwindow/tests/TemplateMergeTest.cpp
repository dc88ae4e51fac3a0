#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "configtool/mainwindow/Form1.h"
#include "configtool/testing/InstalledTool.h"
#include "configtool/tools/SystemDatabase.h"
#include "configtool/tools/Tools.h"
#include "platform/base/AccessToken.h"

namespace {

using namespace yrel::setarn;
namespace tool = yrel::setarn::testing;

// A started window whose template and working copy get the tables of each test.
class TemplateMerge : public ::testing::Test {
 protected:
  void SetUp() override {
    tool::InstallTool();
    Form1Options options;
    options.wait = [](long) {};
    form = std::make_unique<Form1>(options);
    form->Load();
    ASSERT_TRUE(SystemDatabase()) << form->Message();
  }
  void TearDown() override {
    form.reset();
    yrel::platform::SetTokenGroupsForTesting(std::nullopt);
  }
  void OnTemplate(const std::string& sql) { yrel::dao::RunScript(*form->TemplateDatabase(), sql); }
  void OnWorkingCopy(const std::string& sql) { tool::RunWithFieldNames(*SystemDatabase(), sql); }
  static std::vector<std::string> Rows(const std::string& table) {
    return tool::DumpDatabase(*SystemDatabase())["table " + table];
  }
  std::unique_ptr<Form1> form;
};

TEST_F(TemplateMerge, MissingRecordsComeInWithTheFieldsBothTablesHave) {
  OnTemplate(
      "CREATE TABLE [Available Widgets] ([ID Available] TEXT(50), [Status] TEXT(50), [Only Here] TEXT(50));"
      "INSERT INTO [Available Widgets] VALUES ('W1', 'from template', 'x');"
      "INSERT INTO [Available Widgets] VALUES ('W2', 'new', 'y');"
      "INSERT INTO [Available Widgets] VALUES ('w1', 'other case', 'z')");
  OnWorkingCopy(
      "CREATE TABLE [Available Widgets] ([ID Available] TEXT(50), [Status] TEXT(50), [Own] TEXT(50) DEFAULT 'def');"
      "INSERT INTO [Available Widgets] VALUES ('W1', 'mine', 'kept')");
  form->MergeTemplateRecords("Available Widgets", "Available Widgets", "ID Available");
  const auto once = Rows("Available Widgets");
  EXPECT_EQ(once, (std::vector<std::string>{"ID Available|Status|Own|", "W1|mine|kept|", "W2|new|def|",
                                            "w1|other case|def|"}));
  form->MergeTemplateRecords("Available Widgets", "Available Widgets", "ID Available");
  EXPECT_EQ(Rows("Available Widgets"), once);
}

TEST_F(TemplateMerge, NumericKeysAreComparedAsNumbers) {
  OnTemplate(
      "CREATE TABLE [Lines] ([Wavelength] DOUBLE, [Channel No] LONG);"
      "INSERT INTO [Lines] VALUES (488, 5); INSERT INTO [Lines] VALUES (633, 4)");
  form->MergeTemplateRecords("Lines", "Available Attenuator Channels", "Wavelength");
  const auto rows = Rows("Available Attenuator Channels");
  ASSERT_EQ(rows.size(), 7u);  // the header, the five lines of the instrument and 633 nm
  EXPECT_EQ(rows[3].substr(0, 4), "488|");
  EXPECT_EQ(rows[6], "633|<Null>|0|4|<Null>|<Null>|<Null>|0|<Null>|<Null>|")
      << "fields the template lacks keep their defaults";
}

TEST_F(TemplateMerge, TheCanInterfaceIsRefreshedOnlyWhenItsSummaryDiffers) {
  struct Case {
    const char* name;
    const char* templateSummary;  // nullptr: Null
    const char* address;          // the template's "Address"
    bool refreshed;
  } cases[] = {{"same summary", "CAN bus of the motorised devices", "B", false},
               {"other summary", "CAN bus Mk2", "B", true},
               {"empty summary", nullptr, "B", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OnTemplate("DROP TABLE [Available Interfaces];"
               "CREATE TABLE [Available Interfaces] ([ID Available] TEXT(50), [Summary] TEXT(255), "
               "[Address] TEXT(50), [Control] TEXT(50), [Status] TEXT(50))");
    form->TemplateDatabase()->Execute("INSERT INTO [Available Interfaces] VALUES ('CANO', ?, ?, 'CANO', NULL)",
                                      {c.templateSummary ? COleVariant(c.templateSummary) : yrel::dao::NullVariant(),
                                       COleVariant(c.address)});
    OnWorkingCopy("UPDATE [Available Interfaces] SET [Address] = 'A', [Summary] = 'CAN bus of the motorised devices', "
                  "[Status] = 'Dummy' WHERE [ID Available] = 'CANO'");
    form->MergeTemplateRecords("Available Interfaces", "Available Interfaces", "ID Available");
    EXPECT_EQ(Tools::NullToEmpty(Tools::LookupField("Available Interfaces", "ID Available", "CANO", "Address")),
              c.refreshed ? "B" : "A");
    // The template's empty fields and its "CANO" texts are not written.
    EXPECT_EQ(Tools::NullToEmpty(Tools::LookupField("Available Interfaces", "ID Available", "CANO", "Control")), "COM1");
    EXPECT_EQ(Tools::NullToEmpty(Tools::LookupField("Available Interfaces", "ID Available", "CANO", "Status")), "Dummy");
  }
}

TEST_F(TemplateMerge, RecordTablesApplyTheRowsOfTheObjectAndOfAll) {
  OnTemplate(
      "CREATE TABLE [Record Rows] ([Id Object] TEXT(50), [Table] TEXT(50), [Row] TEXT(50), [Key] TEXT(50), "
      "[ValueRow] TEXT(50), [Value] TEXT(255), [Record Table] TEXT(50), [Copy] YESNO);"
      "INSERT INTO [Record Rows] VALUES ('All', 'Available Systems', 'ID Available', '', 'ID Laser Module', 'LM all', NULL, 0);"
      "INSERT INTO [Record Rows] VALUES ('Other', 'Available Systems', 'ID Available', '', 'ID Stand', 'Wrong', NULL, 0);"
      "INSERT INTO [Record Rows] VALUES ('', 'Available Systems', 'ID Available', '', 'ID Stand', 'Wrong', NULL, 0);"
      "INSERT INTO [Record Rows] VALUES ('Scope', 'Available Lamps', 'ID Available', 'Lamp9', 'Status', 'Wrong', NULL, 0);"
      "INSERT INTO [Record Rows] VALUES ('Scope', 'Available Lamps', 'ID Available', 'Lamp1', 'Status', ' ', NULL, 0);"
      "INSERT INTO [Record Rows] VALUES ('Scope', 'Available Shutters', NULL, NULL, NULL, NULL, 'Scope Shutters', -1);"
      "CREATE TABLE [Scope Shutters] ([ID Available] TEXT(50), [Id Microscope] TEXT(50), [ID Potential] TEXT(50), "
      "[Status] TEXT(50), [Control] TEXT(50));"
      "INSERT INTO [Scope Shutters] VALUES ('Shutter A', 'Scope', 'Mk1', ' ', 'CANO');"
      "INSERT INTO [Scope Shutters] VALUES ('ATBLOffset', 'Scope', 'Offset', 'new', 'CANO');"
      "INSERT INTO [Scope Shutters] VALUES ('Shutter B', 'Other', 'Mk1', ' ', 'CANO')");
  OnWorkingCopy(
      "INSERT INTO [Available Shutters] VALUES ('ATBLOffset', 'Offset', 'old', 'CANO', '');"
      "INSERT INTO [Available Shutters] VALUES ('ATTROffset', 'Offset', 'old', 'CANO', '');"
      "INSERT INTO [Available Shutters] VALUES (NULL, 'Nameless', 'x', NULL, NULL)");
  form->ApplyRecordTable("Record Rows", "Scope", "Id Microscope");
  EXPECT_EQ(Tools::NullToEmpty(Tools::LookupField("Available Systems", "ID Available", "YREL simulated confocal",
                                                  "ID Laser Module")),
            "LM all");
  EXPECT_EQ(Tools::NullToEmpty(Tools::LookupField("Available Systems", "ID Available", "YREL simulated confocal",
                                                  "ID Stand")),
            "Ulvi");
  EXPECT_EQ(Tools::NullToEmpty(Tools::LookupField("Available Lamps", "ID Available", "Lamp1", "Status")), " ");
  EXPECT_FALSE(Tools::RecordExists(*SystemDatabase(), "Available Lamps", "ID Available", "Lamp9"));
  // The copy row cleared the shutters but the offsets and the nameless record, then copied the object's.
  // The tool's fields, before those of the instrument's shutters.
  std::vector<std::string> shutters = Rows("Available Shutters");
  for (std::string& row : shutters) {
    size_t at = 0;
    for (int field = 0; field < 5 && at != std::string::npos; ++field) at = row.find('|', at) + 1;
    row = row.substr(0, at);
  }
  EXPECT_EQ(shutters,
            (std::vector<std::string>{"ID Available|ID Potential|Status|Control|Control Position|",
                                      "ATBLOffset|Offset|new|CANO||", "ATTROffset|Offset|old|CANO||",
                                      "<Null>|Nameless|x|<Null>|<Null>|", "Shutter A|Mk1| |CANO|<Null>|"}));
}

TEST_F(TemplateMerge, AnFcsHeadKeepsItsOwnCanInterfaceAgainstARecordTable) {
  OnTemplate(
      "CREATE TABLE [Can Rows] ([Id Object] TEXT(50), [Table] TEXT(50), [Row] TEXT(50), [Key] TEXT(50), "
      "[ValueRow] TEXT(50), [Value] TEXT(255), [Record Table] TEXT(50), [Copy] YESNO);"
      "INSERT INTO [Can Rows] VALUES ('Scope', 'Available Interfaces', NULL, NULL, NULL, NULL, 'Can Records', 0);"
      "CREATE TABLE [Can Records] ([ID Available] TEXT(50), [Id Microscope] TEXT(50), [ID Potential] TEXT(50), "
      "[Status] TEXT(50), [Summary] TEXT(255), [Address] TEXT(50), [Baud Rate] LONG, [Control] TEXT(50));"
      "INSERT INTO [Can Records] VALUES ('CANO', 'Scope', 'CanBusMk1', ' ', 'CAN of the stand', 'S', 0, 'COM2')");
  for (bool fcs : {true, false}) {
    SCOPED_TRACE(fcs ? "with an FCS head" : "without");
    form->Option(fcs ? "OptionButtonFCSSideport" : "OptionButtonFCSNone").SetValue(true);
    form->ApplyRecordTable("Can Rows", "Scope", "Id Microscope");
    EXPECT_EQ(Tools::NullToEmpty(Tools::LookupField("Available Interfaces", "ID Available", "CANO", "Address")),
              fcs ? "O" : "S");
  }
}

TEST_F(TemplateMerge, ListedObjectsAreSwitchedOnlyWhenTheirConditionHolds) {
  OnTemplate(
      "CREATE TABLE [Test Objects] ([ID Available] TEXT(50), [Table] TEXT(50), [Check Table] TEXT(50), "
      "[Check Object] TEXT(50));"
      "INSERT INTO [Test Objects] VALUES ('PmtM', 'Available Point Detectors', 'None', NULL);"
      "INSERT INTO [Test Objects] VALUES ('AOM NLO', 'Available AOMs', 'Available Lasers', 'Chameleon');"
      "INSERT INTO [Test Objects] VALUES ('AOTF UV', 'Available AOMs', 'Available Lasers', 'Argon');"
      "INSERT INTO [Test Objects] VALUES ('Missing', 'Available AOMs', NULL, NULL)");
  const auto status = [](const char* table, const char* id) {
    return Tools::NullToEmpty(Tools::LookupField(table, "ID Available", id, "Status"));
  };
  form->SetListedObjectsInUse("Test Objects", "", true);
  EXPECT_EQ(status("Available Point Detectors", "PmtM"), " ");
  EXPECT_EQ(status("Available AOMs", "AOM NLO"), "Do not use") << "its laser is not there";
  EXPECT_EQ(status("Available AOMs", "AOTF UV"), " ");
  EXPECT_FALSE(Tools::RecordExists(*SystemDatabase(), "Available AOMs", "ID Available", "Missing"));
  form->SetListedObjectsInUse("Test Objects", "", false);
  for (const char* id : {"AOM NLO", "AOTF UV"}) EXPECT_EQ(status("Available AOMs", id), "Do not use");
  // A named table overrides the list's, without conditions.
  form->SetListedObjectsInUse("Test Objects", "Available AOMs", true);
  EXPECT_EQ(status("Available AOMs", "AOM NLO"), " ");
}

TEST_F(TemplateMerge, AQueryIsCopiedOnlyWhenTheTemplateHasIt) {
  CDaoQueryDef lamps(SystemDatabase());
  lamps.Open("Ketra Lamps");
  const std::string before = lamps.GetSQL();
  lamps.Close();
  form->CopyTemplateQuery("Ketra Nothing", "Ketra Lamps");
  lamps.Open("Ketra Lamps");
  EXPECT_EQ(lamps.GetSQL(), before);
  lamps.Close();
  form->CopyTemplateQuery("Ketra Dsps", "Ketra Lamps");
  lamps.Open("Ketra Lamps");
  EXPECT_NE(lamps.GetSQL().find("[Available Dsps]"), std::string::npos);
}

}  // namespace
