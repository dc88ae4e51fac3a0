/*
 * Switches the scan head and the FCS head on, off and between ports, and checks what each choice
 * writes to the system database. A choice sets the system's ids, the version name, the lasers' LED
 * control and the status of the head's devices. Taking a head off records its earlier state in a
 * memory table of the template database, and fitting it again reads that table and empties it, so
 * many tests look at both databases. The order of presses matters for that reason. Where nothing
 * may change, or all must come back, whole database dumps are compared instead of single fields.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "configtool/mainwindow/Form1.h"
#include "configtool/mainwindow/VersionMark.h"
#include "configtool/testing/DialogScript.h"
#include "configtool/testing/InstalledTool.h"
#include "configtool/tools/SystemDatabase.h"
#include "configtool/tools/Tools.h"
#include "platform/base/AccessToken.h"

namespace {

using namespace yrel::setarn;
namespace tool = yrel::setarn::testing;

// Options with an empty wait function, so that the pauses the form asks for take no time.
Form1Options Quick() {
  Form1Options options;
  options.wait = [](long) {};
  return options;
}

// Takes the field from the first record without moving on, as the table is used as a single row
// that describes the whole system.
std::string System(const char* field) {
  CDaoRecordset systems(SystemDatabase());
  systems.Open(dbOpenSnapshot, "Available Systems");
  return Tools::NullToEmpty(systems.GetFieldValue(field));
}

std::string Version() {
  CDaoRecordset versions(SystemDatabase());
  versions.Open(dbOpenSnapshot, "System Versions");
  return Tools::NullToEmpty(versions.GetFieldValue("Version Name"));
}

// Results are compared as exact text. One blank means in use, so it must not be trimmed or
// mistaken for the empty text that stands for a null value.
std::string Status(const char* table, const char* id) {
  return Tools::NullToEmpty(Tools::LookupField(table, "ID Available", id, "Status"));
}

std::string Detector(const char* id) { return Status("Available Point Detectors", id); }

// Every laser's LED control, or "mixed" when they differ.
std::string LedControl() {
  // The first laser's value is the yardstick and the loop compares each record with it, the first
  // one included. One laser that differs is enough for "mixed". The table must hold at least one
  // laser, because the value is read before the end is tested.
  CDaoRecordset lasers(SystemDatabase());
  lasers.Open(dbOpenSnapshot, "Available Lasers");
  std::string led = Tools::NullToEmpty(lasers.GetFieldValue("Control LED"));
  for (; !lasers.IsEOF(); lasers.MoveNext())
    if (Tools::NullToEmpty(lasers.GetFieldValue("Control LED")) != led) return "mixed";
  return led;
}

// "Table|ID|Removed" of every memory row.
std::vector<std::string> Memory(Form1& form) {
  // The memory lives in the template database, not in the system database. Rows are listed as the
  // table delivers them, and the tests compare that order too.
  CDaoRecordset rows(form.TemplateDatabase());
  rows.Open(dbOpenSnapshot, "Scan Head Memory");
  std::vector<std::string> memory;
  for (; !rows.IsEOF(); rows.MoveNext())
    memory.push_back(Tools::NullToEmpty(rows.GetFieldValue("Table")) + "|" +
                     Tools::NullToEmpty(rows.GetFieldValue("ID Available")) + "|" +
                     (Tools::IsTrue(rows.GetFieldValue("Removed")) ? "1" : "0"));
  return memory;
}

class HeadSelection : public ::testing::Test {
 protected:
  // The SQL runs after the installation and before Load, so the form starts from the altered data
  // as if it had been stored that way. Tests that loop over cases call this again and get a new
  // installation and a new form each time.
  void Start(const std::string& sql = "") {
    tool::InstallTool();
    if (!sql.empty()) tool::ExecuteOnSystemDatabase(sql);
    form_ = std::make_unique<Form1>(Quick());
    form_->Load();
    ASSERT_TRUE(SystemDatabase()) << form_->Message();
    // Without active handlers the presses in the tests would write nothing, and a check for
    // "unchanged" would pass for the wrong reason.
    ASSERT_TRUE(form_->HandlersActive);
  }
  // Also runs after a failed ASSERT, so neither the form nor the token groups set for a test reach
  // the next one.
  void TearDown() override {
    form_.reset();
    yrel::platform::SetTokenGroupsForTesting(std::nullopt);
  }
  Form1& f() { return *form_; }
  std::unique_ptr<Form1> form_;
};

// The installed system has both heads; these start with the scan head alone.
constexpr const char* kNoFcsHead = "UPDATE [Available Systems] SET [ID FCS Unit] = 'None';";
// A scan head whose spectral and transmitted-light channels and scanners are
// in use (its detector "PmtD" and "ChS2" off), with the FCS head "FCS 1".
constexpr const char* kWithFcsHead =
    "UPDATE [Available Systems] SET [ID FCS Unit] = 'FCS 1';"
    "UPDATE [Available Point Detectors] SET [Status] = 'Dummy' WHERE [ID Available] IN ('ChS1', 'ChD');"
    "UPDATE [Available Point Detectors] SET [Status] = 'Do not use' WHERE [ID Available] IN ('ChS2', 'PmtD');"
    "UPDATE [Available Scanners] SET [Status] = 'Dummy' WHERE [ID Available] IN ('ScanX', 'ScanY');";

// Works on a form that is built but not loaded, so what it sees are the controls' starting values.
// The handlers are still off at this point; Load is what turns them on.
TEST_F(HeadSelection, BeforeTheLoadNoHeadIsSelected) {
  Form1 form(Quick());
  EXPECT_EQ(form.Caption("Frame2").Caption(), "KQV/KALTOR Head");
  EXPECT_TRUE(form.Option("OptionButtonHeadNone").Value());
  EXPECT_FALSE(form.Option("OptionButtonHeadSideport").Value());
  EXPECT_TRUE(form.Option("OptionButtonFCSNone").Value());
  EXPECT_FALSE(form.Option("OptionButtonFCSBaseport").Value());
  EXPECT_FALSE(form.HandlersActive);
}

TEST_F(HeadSelection, RemovingAndRefittingTheScanHeadRestoresExactlyTheDevicesInUse) {
  // This start gives a mix of states. "ChS1" and "ChD" are "Dummy", which counts as in use, so the
  // removal remembers them with 1; "ChS2" and "PmtD" are off and are remembered with 0. The flag
  // is what later decides which devices come back.
  Start(kWithFcsHead);
  ASSERT_TRUE(f().Option("OptionButtonHeadNone").Enabled());
  f().Option("OptionButtonHeadNone").Press();
  EXPECT_EQ(System("ID Scan Unit"), "None");
  // With the FCS head left alone, the system takes the id and the configuration of that head, and
  // the LED control loses its "REG100" part.
  EXPECT_EQ(System("ID Available"), "Cirvexon2");
  EXPECT_EQ(System("ID Configuration"), "Conf3.0_FCS2");
  for (const char* id : {"ChS1", "ChS2", "ChD", "PmtD"}) EXPECT_EQ(Detector(id), "Do not use") << id;
  EXPECT_EQ(Status("Available Scanners", "ScanX"), "Do not use");
  EXPECT_EQ(Status("Available Temperature Sensors", "ZOV Temperature Sensor"), "Do not use");
  EXPECT_EQ(LedControl(), "FCS_LED");
  EXPECT_EQ(f().Message(), "");
  EXPECT_FALSE(f().Check("CheckBRIX").Enabled());
  // The list's "Pinhole KQV" has no record in the working copy: no memory row.
  EXPECT_EQ(Memory(f()), (std::vector<std::string>{
                             "Available Systems|KQV7|0", "Available Point Detectors|ChS1|1",
                             "Available Point Detectors|ChS2|0", "Available Point Detectors|ChD|1",
                             "Available Point Detectors|PmtD|0", "Available Point Detectors|PmtM|0",
                             "Available Scanners|ScanX|1", "Available Scanners|ScanY|1"}));
  // The two flags tell the form that no scan head is fitted now and that there is something to
  // store.
  EXPECT_TRUE(f().ScanHeadWasNone);
  EXPECT_TRUE(f().UnsavedEdits);

  // Refitting goes by the flag, not by the old status text: "ChS1" was "Dummy" before and returns
  // as the blank, while a row with 0, such as "ChS2", stays at "Do not use".
  f().Option("OptionButtonHeadSideport").Press();
  EXPECT_EQ(System("ID Scan Unit"), "KQV7");
  EXPECT_EQ(System("ID Available"), "KQV-FCS");
  EXPECT_EQ(Detector("ChS1"), " ");
  EXPECT_EQ(Detector("ChD"), " ");
  EXPECT_EQ(Status("Available Scanners", "ScanY"), " ");
  for (const char* id : {"ChS2", "PmtD", "PmtM"}) EXPECT_EQ(Detector(id), "Do not use") << id;
  // The memory is used up by the refit. Rows left behind would be applied again at a later change
  // of heads.
  EXPECT_TRUE(Memory(f()).empty());
  EXPECT_FALSE(f().ScanHeadWasNone);
  // The side port was chosen, so the version "3.2" gains the trailing mark.
  EXPECT_EQ(Version(), "3.2 S");
  EXPECT_EQ(LedControl(), "REG100,FCS_LED");
  EXPECT_TRUE(f().Option("OptionButtonHeadSideport").Value());
  EXPECT_TRUE(f().Check("CheckBRIX").Enabled());
}

// The planted rows stand for a removal that was never followed by a refit. Its scan unit is kept,
// because the one to return to is the first; its device rows are replaced by the devices of this
// removal, so "Stale" disappears.
TEST_F(HeadSelection, ASecondRemovalKeepsTheScanUnitOfTheFirst) {
  Start(kWithFcsHead);
  f().TemplateDatabase()->Execute("INSERT INTO [Scan Head Memory] VALUES ('Available Systems', 'KQV OLD', 0)");
  f().TemplateDatabase()->Execute("INSERT INTO [Scan Head Memory] VALUES ('Available Scanners', 'Stale', -1)");
  f().Option("OptionButtonHeadNone").Press();
  const std::vector<std::string> memory = Memory(f());
  ASSERT_FALSE(memory.empty());
  EXPECT_EQ(memory.front(), "Available Systems|KQV OLD|0");
  for (const std::string& row : memory) EXPECT_EQ(row.find("Stale"), std::string::npos) << row;
}

TEST_F(HeadSelection, NoHeadAtAllIsAllowedWithAWarning) {
  // The scan unit is written in lower case here, and the form still takes it as no scan head.
  Start("UPDATE [Available Systems] SET [ID FCS Unit] = 'FCS 1', [ID Scan Unit] = 'none'");
  // The loader leaves "None" disabled when the FCS head is the only head; code may still choose it.
  f().Option("OptionButtonFCSNone").SetValue(true);
  // The form warns but does not refuse: the ids are written as no head at all, and the LED control
  // falls back to "REG100".
  EXPECT_EQ(f().Message(), "There is no scan head and no FCS head, you must have 1 head!");
  EXPECT_EQ(System("ID Available"), "NONE");
  EXPECT_EQ(System("ID Configuration"), "None");
  EXPECT_EQ(System("ID FCS Unit"), "None");
  EXPECT_EQ(LedControl(), "REG100");
}

// The mark is a blank and an "S" at the very end. "3.2 SP2" is therefore unmarked, and so is a
// bare "S", which has no blank before it. Adding the mark to "3.2 S" changes nothing, and removing
// it from "3.2" changes nothing either. The functions work on plain text, so no form is started.
TEST_F(HeadSelection, TheSidePortMarkIsOnlyATrailingToken) {
  struct Case {
    const char* version;
    const char* marked;
    const char* unmarked;
    bool isMarked;
  };
  const Case cases[] = {{"3.2", "3.2 S", "3.2", false},
                        {"3.2 S", "3.2 S", "3.2", true},
                        {"3.2 SP2", "3.2 SP2 S", "3.2 SP2", false},
                        {"3.2 SP2 S", "3.2 SP2 S", "3.2 SP2", true},
                        {"S", "S S", "S", false},
                        {"", " S", "", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    EXPECT_EQ(HasSidePortMark(c.version), c.isMarked);
    EXPECT_EQ(WithSidePortMark(c.version), c.marked);
    EXPECT_EQ(WithoutSidePortMark(c.version), c.unmarked);
  }
}

TEST_F(HeadSelection, ScanHeadPortsMarkTheVersionAndSetTheLedControl) {
  for (const char* version : {"3.2", "3.2 SP2"}) {
    SCOPED_TRACE(version);
    Start(std::string(kNoFcsHead) + "UPDATE [System Versions] SET [Version Name] = '" + version + "'");
    // A service-pack version is no side-port mark.
    EXPECT_TRUE(f().Option("OptionButtonHeadBasePort").Value());
    f().Option("OptionButtonHeadSideport").Press();
    EXPECT_EQ(Version(), std::string(version) + " S");
    EXPECT_EQ(System("ID Available"), "KQV770");
    EXPECT_EQ(LedControl(), "REG100");
    EXPECT_TRUE(f().HeadOnSideport);
    f().Option("OptionButtonHeadBasePort").Press();
    EXPECT_EQ(Version(), version);
    EXPECT_FALSE(f().HeadOnSideport);
  }
}

TEST_F(HeadSelection, TheFcsHeadMergesItsDevicesAndIsSwitchedOffAgain) {
  // The start has the scan head alone, so the rows checked below show what fitting the FCS head
  // brings in.
  Start(kNoFcsHead);
  f().Option("OptionButtonFCSSideport").Press();
  EXPECT_EQ(System("ID FCS Unit"), "Cirvexon2");
  EXPECT_EQ(System("ID Available"), "KQV-FCS");
  EXPECT_EQ(System("ID Configuration"), "Conf3.0&3.0_Simulation");
  EXPECT_EQ(Version(), "3.2");  // the scan head keeps the base port
  EXPECT_EQ(LedControl(), "REG100,FCS_LED");
  EXPECT_EQ(Status("Available Servos", "FCS Servo"), " ");
  EXPECT_EQ(Status("Available Pinholes", "FCS Pinhole"), " ");
  EXPECT_EQ(Status("Available Switches", "FCS Shutter Switch"), " ");
  EXPECT_EQ(Status("Available Temperature Sensors", "FCS Heater"), "Do not use");  // not standard
  EXPECT_EQ(Status("Available Interfaces", "CANF"), "Do not use");
  // The heater is merged although it stays off, and its calibration record comes with it, so it
  // can be switched on later without another merge.
  EXPECT_FALSE(Tools::LookupField("Calibration Temperature Sensors", "ID Available", "FCS Heater", "Offset").vt ==
               VT_NULL);
  EXPECT_EQ(Tools::NullToEmpty(Tools::LookupField("Available Switches", "ID Available", "FCS Shutter Switch", "Close")),
            "1");
  // Besides the rows, the merge must leave a stored query for the switches that reads the
  // "Available Switches" table.
  CDaoQueryDef switches(SystemDatabase());
  switches.Open("Ketra Switches");
  EXPECT_NE(switches.GetSQL().find("Available Switches"), std::string::npos);
  switches.Close();
  EXPECT_TRUE(f().Option("OptionButtonFCSSideport").Value());

  // Taking the head off marks its devices "Do not use" and keeps their records. The ids and the
  // LED control return to those of a scan head alone.
  f().Option("OptionButtonFCSNone").Press();
  EXPECT_EQ(System("ID Available"), "KQV770");
  EXPECT_EQ(System("ID Configuration"), "Simulation");
  EXPECT_EQ(System("ID FCS Unit"), "None");
  EXPECT_EQ(Status("Available Servos", "FCS Servo"), "Do not use");
  EXPECT_EQ(LedControl(), "REG100");
  EXPECT_EQ(f().Message(), "");
}

TEST_F(HeadSelection, TheFcsHeadTakenOffAndPutBackLeavesTheConfigurationAsItWas) {
  // Two details that a plain merge would level out: one laser has a different LED control from the
  // rest, and the FCS pinhole is "Dummy". They come back only if the removal remembered the old
  // values.
  Start("UPDATE [Available Lasers] SET [Control LED] = 'REG100' WHERE [ID Available] = 'Argon';"
        "INSERT INTO [Available Pinholes] ([ID Available], [ID Potential], [Status], [Control]) "
        "VALUES ('FCS Pinhole', 'Pinhole FCS', 'Dummy', 'CANF')");
  ASSERT_TRUE(f().Option("OptionButtonFCSSideport").Value());
  // The removal has to create the memory table itself when the template lacks it; the dump below
  // covers the system database and so is not affected by it.
  f().TemplateDatabase()->DeleteTableDef("FCS Head Memory");  // a template of an earlier release
  const auto before = tool::DumpDatabase(*SystemDatabase());
  f().Option("OptionButtonFCSNone").Press();
  EXPECT_EQ(System("ID FCS Unit"), "None");
  EXPECT_EQ(Status("Available Pinholes", "FCS Pinhole"), "Do not use");
  f().Option("OptionButtonFCSSideport").Press();
  // The whole database is compared, so a changed value fails the test just as an added or missing
  // record does.
  EXPECT_EQ(tool::DumpDatabase(*SystemDatabase()), before);
  // The merge of a new FCS head would have added this servo. Its absence shows that the head was
  // put back from memory instead.
  EXPECT_FALSE(Tools::RecordExists(*SystemDatabase(), "Available Servos", "ID Available", "FCS Servo"));

  CDaoRecordset memory(f().TemplateDatabase());
  memory.Open(dbOpenSnapshot, "FCS Head Memory");
  // Putting the head back empties the memory, as it does for the scan head.
  EXPECT_TRUE(memory.IsEOF());
}

TEST_F(HeadSelection, TheFcsHeadsConfigurationAndVersionFollowTheScanHead) {
  struct Case {
    const char* name;
    const char* sql;
    const char* option;
    const char* available, *configuration, *version, *led;
  };
  // The version mark follows the scan head when there is one: an FCS head on the base port leaves
  // it the side port, hence "3.2 S". An FCS head alone carries the mark itself, so the base port
  // turns "3.2 S" into "3.2". With both heads the configuration is joined from two parts, except
  // that a stored id with an underscore, "Conf_A", is kept whole.
  const Case cases[] = {
      {"base port beside the scan head", "", "OptionButtonFCSBaseport", "KQV-FCS", "Conf3.0&3.0_Simulation", "3.2 S",
       "REG100,FCS_LED"},
      {"an initial id with an underscore stays", "UPDATE [Available Systems] SET [ID Configuration] = 'Conf_A'",
       "OptionButtonFCSSideport", "KQV-FCS", "Conf_A", "3.2", "REG100,FCS_LED"},
      {"side port alone", "UPDATE [Available Systems] SET [ID Scan Unit] = 'none'", "OptionButtonFCSSideport",
       "Cirvexon2", "Conf3.0_FCS2", "3.2 S", "FCS_LED"},
      {"base port alone", "UPDATE [Available Systems] SET [ID Scan Unit] = 'none';"
                          "UPDATE [System Versions] SET [Version Name] = '3.2 S'",
       "OptionButtonFCSBaseport", "Cirvexon2", "Conf3.0_FCS2", "3.2", "FCS_LED"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The common SQL comes first and ends in a semicolon, so a case's own statements can follow it
    // directly, and an empty text adds nothing.
    Start(kNoFcsHead + std::string(c.sql));
    ASSERT_TRUE(f().Option(c.option).Enabled());
    f().Option(c.option).Press();
    EXPECT_EQ(System("ID Available"), c.available);
    EXPECT_EQ(System("ID Configuration"), c.configuration);
    EXPECT_EQ(Version(), c.version);
    EXPECT_EQ(LedControl(), c.led);
  }
}

// On this scan unit a change of port neither applies nor clears the remembered rows: the planted
// one is still there after the press. The system id is the name of the scan unit itself, not
// "KQV770" as for the other scan head.
TEST_F(HeadSelection, KaltorKeepsItsMemoryAndItsBrixBoxOff) {
  Start(kNoFcsHead + std::string("UPDATE [Available Systems] SET [ID Scan Unit] = 'KQV 7 KALTOR'"));
  ASSERT_TRUE(f().IsKaltor);
  f().TemplateDatabase()->Execute("INSERT INTO [Scan Head Memory] VALUES ('Available Point Detectors', 'ChS1', -1)");
  f().Option("OptionButtonHeadSideport").Press();
  EXPECT_EQ(System("ID Available"), "KQV 7 KALTOR");
  EXPECT_EQ(Memory(f()), std::vector<std::string>{"Available Point Detectors|ChS1|1"});
  EXPECT_FALSE(f().Check("CheckBRIX").Enabled());
}

// The opposite of the port change above: here the id becomes "KQV770" although the scan unit is
// still the KALTOR one.
TEST_F(HeadSelection, RemovingTheFcsHeadOnKaltorWritesTheStandardVariant) {
  Start("UPDATE [Available Systems] SET [ID Scan Unit] = 'KQV 7 KALTOR', [ID FCS Unit] = 'FCS 1'");
  ASSERT_TRUE(f().Option("OptionButtonFCSNone").Enabled());
  f().Option("OptionButtonFCSNone").Press();
  EXPECT_EQ(System("ID Available"), "KQV770");
}

TEST_F(HeadSelection, WithHandlersOffOnlyTheBrixBoxFollows) {
  Start(kWithFcsHead);
  // Both dumps are taken before the handlers go off, so whatever a choice writes in either
  // database afterwards would show as a difference.
  const auto before = tool::DumpDatabase(*SystemDatabase());
  const auto templateBefore = tool::DumpDatabase(*f().TemplateDatabase());
  f().HandlersActive = false;
  // SetValue stands for code that fills the controls, as a load does. Enabling the box is pure
  // display and has to follow even then, whereas database writes must wait for a real choice by
  // the user.
  f().Option("OptionButtonHeadNone").SetValue(true);
  EXPECT_FALSE(f().Check("CheckBRIX").Enabled());
  f().Option("OptionButtonHeadSideport").SetValue(true);
  EXPECT_TRUE(f().Check("CheckBRIX").Enabled());
  f().Option("OptionButtonFCSNone").SetValue(true);
  f().Option("OptionButtonFCSBaseport").SetValue(true);
  EXPECT_EQ(tool::DumpDatabase(*SystemDatabase()), before);
  EXPECT_EQ(tool::DumpDatabase(*f().TemplateDatabase()), templateBefore);
}

TEST_F(HeadSelection, AFirstScanHeadGetsTheStandardDevicesWithoutTheBrixOnes) {
  // All detectors are switched off except "PmtM", which is switched on. The blank found later on
  // the standard ones, and the "Do not use" on "PmtM", must then both come from the choice of the
  // head and not from the start.
  Start("UPDATE [Available Systems] SET [ID Scan Unit] = 'none', [ID FCS Unit] = 'FCS 1';"
        "UPDATE [Available Point Detectors] SET [Status] = 'Do not use';"
        "UPDATE [Available Point Detectors] SET [Status] = ' ' WHERE [ID Available] = 'PmtM'");
  ASSERT_TRUE(f().ScanHeadWasNone);
  f().Option("OptionButtonHeadBasePort").Press();
  for (const char* id : {"ChS1", "ChS2", "ChD", "PmtD"}) EXPECT_EQ(Detector(id), " ") << id;
  EXPECT_EQ(Detector("PmtM"), "Do not use");
  EXPECT_EQ(Detector("NDD_Pmt6"), "Do not use");  // not a scan head device
  EXPECT_TRUE(f().ScanHeadWasNone);               // no memory was restored
}

// Fitting the FCS head needs the "Available Switches" table, so without it the change breaks off.
// Whatever was written up to then has to be taken back in both databases, since a head memory that
// does not fit the system would mislead the next change.
TEST_F(HeadSelection, AFailingStepLeavesBothDatabasesUnchanged) {
  Start(kNoFcsHead);
  SystemDatabase()->DeleteTableDef("Available Switches");
  // Taken after the table is deleted, so that the missing table belongs to the state the form has
  // to return to.
  const auto before = tool::DumpDatabase(*SystemDatabase());
  const auto templateBefore = tool::DumpDatabase(*f().TemplateDatabase());
  // Has no answers to give; it stands in for the dialogs while the failing press runs.
  tool::DialogScript script({});
  f().Option("OptionButtonFCSSideport").Press();
  EXPECT_NE(f().Message().find("The change was undone"), std::string::npos) << f().Message();
  EXPECT_EQ(tool::DumpDatabase(*SystemDatabase()), before);
  EXPECT_EQ(tool::DumpDatabase(*f().TemplateDatabase()), templateBefore);
  // The handlers must be active again after the failure, or the user's next choices would change
  // the controls without reaching the database.
  EXPECT_TRUE(f().HandlersActive);
}

}  // namespace
