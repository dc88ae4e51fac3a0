/*
 * Checks what the form derives from the system database when it loads and what the configuration
 * page writes back. A table of variants alters a newly installed database by SQL, loads a form and
 * checks flags, controls and enabled tabs. The remaining tests load the installed system and work
 * the controls, comparing dumps of the database to show that viewing writes nothing and that a
 * failed action is undone completely. Dialogs are answered by a script that has to exist before
 * the button is pressed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "configtool/mainwindow/Form1.h"
#include "configtool/testing/DialogScript.h"
#include "configtool/testing/InstalledTool.h"
#include "configtool/tools/SystemDatabase.h"
#include "configtool/tools/Tools.h"
#include "platform/base/AccessToken.h"

namespace {

using namespace yrel::setarn;
namespace tool = yrel::setarn::testing;

// The form's waits are replaced by a function that returns at once, so loading does not pause the
// tests.
Form1Options Quick() {
  Form1Options options;
  options.wait = [](long) {};
  return options;
}

// One starting state and the expectations for it. An empty `sql` leaves the installed database as
// it is, and `check` gets the form after Load.
struct Variant {
  const char* name;
  const char* sql;  // applied to the installed system database
  std::function<void(Form1&)> check;
};

class ConfigurationPage : public ::testing::Test {
 protected:
  // The token groups are set through a free function and not held by the fixture, so they are
  // cleared after each test, also when it failed, and cannot reach the next one.
  void TearDown() override { yrel::platform::SetTokenGroupsForTesting(std::nullopt); }
};

TEST_F(ConfigurationPage, FlagsControlsAndTabsFollowTheSystemRecord) {
  const Variant variants[] = {
      // The installed system: the scan head on the base port, the FCS head on the side port.
      {"inverted stand with the scan head on the base port", "",
       [](Form1& f) {
         // The base case, which the other variants change in one or two points. The two heads take
         // different ports: with HeadOnSideport false the scan head is on the base port and the
         // FCS head on the side port.
         EXPECT_TRUE(f.IsInvertedStand);
         EXPECT_TRUE(f.HasScanHead);
         EXPECT_FALSE(f.IsKaltor);
         EXPECT_TRUE(f.HasFcsHead);
         EXPECT_FALSE(f.HeadOnSideport);
         EXPECT_TRUE(f.Option("OptionButtonHeadBasePort").Value());
         EXPECT_FALSE(f.Option("OptionButtonHeadUpright").Enabled());
         EXPECT_TRUE(f.Option("OptionButtonFCSSideport").Value());
         EXPECT_TRUE(f.Option("OptionButtonHeadNone").Enabled());
         EXPECT_TRUE(f.Tabs().TabEnabled(3));
         EXPECT_TRUE(f.Tabs().TabEnabled(4));
         // No NDD detector is usable in the installed system, so tab 5 starts disabled. The NDD
         // test further down relies on this when its first press switches NDD on.
         EXPECT_FALSE(f.Tabs().TabEnabled(5));
         EXPECT_EQ(f.Caption("Frame2").Caption(), "KQV Head");
         EXPECT_TRUE(f.Check("CheckBRIX").Enabled());
         EXPECT_FALSE(f.Check("CheckBRIX").Checked());
         EXPECT_EQ(f.Combo("ComboBrixType").Text(), "Vis");
         EXPECT_EQ(f.Caption("LIDMicroscope").Caption(), "Ulvikton 200 M");
         EXPECT_EQ(f.Caption("LIDLasermodul").Caption(), "LM 3 lines");
         EXPECT_EQ(f.Combo("ComboConnection").Text(), "COM1");
         EXPECT_EQ(f.Combo("ComboConnectionAOTF").ListCount(), 4);
         EXPECT_EQ(f.Combo("ComboConnectionAOTF").Text(), "COM8");  // the Laser Modul page shows the driver's port
         EXPECT_EQ(f.Text("EScsi").Text(), "0");
         EXPECT_TRUE(f.Check("CheckStage").Checked());
         EXPECT_TRUE(f.Option("OptionHandwheelyes").Value());
         EXPECT_TRUE(f.Check("CheckPiezo1").Checked());  // the FCS unit's piezo stage
         EXPECT_FALSE(f.Check("CheckTransmissionMirror").Checked());
         EXPECT_TRUE(f.Check("CheckTransmissionPmt").Checked());
         EXPECT_TRUE(f.FlipMirrorY);
         EXPECT_TRUE(f.Check("CheckImageFlip").Checked());
         EXPECT_EQ(f.Combo("ComboCamera").Text(), "Falvi 2.0");  // a kind of its own
         EXPECT_EQ(f.InitialConfigurationId, "Simulation");
         EXPECT_FALSE(f.ScanHeadWasNone);
         // The stand's own controls on the Microscope page.
         EXPECT_TRUE(f.Combo("ComboOptovar").Enabled());
         EXPECT_TRUE(f.Combo("ComboCameraPort").Visible());
         EXPECT_TRUE(f.Caption("LabelPort").Visible());
       }},
      {"inverted stand without scan head", "UPDATE [Available Systems] SET [ID Scan Unit] = 'none'",
       [](Form1& f) {
         // Without a scan head an inverted stand loses the Scan Head tab and the BRIX choice, and
         // ScanHeadWasNone records the state found at loading.
         EXPECT_FALSE(f.HasScanHead);
         EXPECT_TRUE(f.Option("OptionButtonHeadNone").Value());
         EXPECT_FALSE(f.Check("CheckBRIX").Enabled());
         EXPECT_FALSE(f.Tabs().TabEnabled(3));
         EXPECT_TRUE(f.ScanHeadWasNone);
       }},
      {"upright stand without scan head keeps its tab",
       "UPDATE [Available Systems] SET [ID Stand] = 'Tolmarin', [ID Scan Unit] = 'none'",
       [](Form1& f) {
         // The same 'none' gives another result on an upright stand: the upright option is chosen,
         // tab 3 stays enabled and ScanHeadWasNone stays false. A change to one of the two rules
         // has to keep the other.
         EXPECT_FALSE(f.IsInvertedStand);
         EXPECT_TRUE(f.Option("OptionButtonHeadUpright").Value());
         EXPECT_FALSE(f.Option("OptionButtonHeadSideport").Enabled());
         EXPECT_TRUE(f.Tabs().TabEnabled(3));
         EXPECT_FALSE(f.Tabs().TabEnabled(4));
         EXPECT_FALSE(f.ScanHeadWasNone);
         // No microscope of that stand has the system's turret: the first entry.
         EXPECT_EQ(f.Caption("LIDMicroscope").Caption(), "Ulvikton 100");
         EXPECT_FALSE(f.Combo("ComboSideport").Enabled());
         EXPECT_FALSE(f.Combo("ComboCameraPort").Visible());
       }},
      {"the turret tells two microscopes of one stand apart",
       "UPDATE [Available Systems] SET [ID Stand] = 'Tolmarin';"
       "UPDATE [Available Filtersets] SET [ID Potential] = 'Reflector Tol 5' WHERE [ID Available] = 'FW1'",
       [](Form1& f) { EXPECT_EQ(f.Caption("LIDMicroscope").Caption(), "Tolmarin 2 Fluo"); }},
      {"KALTOR", "UPDATE [Available Systems] SET [ID Scan Unit] = 'KALTOR 1', [ID FCS Unit] = 'FCS 1'",
       [](Form1& f) {
         // The SQL names an FCS unit as well, so the disabled FCS tab and port options follow from
         // the KALTOR and not from a missing unit. BRIX and NDD are closed for the same reason.
         EXPECT_TRUE(f.IsKaltor);
         EXPECT_EQ(f.Caption("Frame2").Caption(), "KALTOR Head");
         EXPECT_FALSE(f.Check("CheckBRIX").Enabled());
         EXPECT_FALSE(f.Combo("ComboBrixType").Enabled());
         EXPECT_FALSE(f.Check("CheckNDD").Enabled());
         EXPECT_FALSE(f.Tabs().TabEnabled(4));
         EXPECT_FALSE(f.Option("OptionButtonFCSSideport").Enabled());
         EXPECT_FALSE(f.Option("OptionButtonFCSBaseport").Enabled());
       }},
      {"FCS head beside the scan head", "UPDATE [Available Systems] SET [ID FCS Unit] = 'FCS 1'",
       [](Form1& f) {
         // The scan head holds the base port, so the FCS head is shown on the side port. With both
         // heads present each can still be set to none.
         EXPECT_TRUE(f.HasFcsHead);
         EXPECT_TRUE(f.Option("OptionButtonFCSSideport").Value());
         EXPECT_TRUE(f.Option("OptionButtonFCSNone").Enabled());
         EXPECT_TRUE(f.Option("OptionButtonHeadNone").Enabled());
         EXPECT_TRUE(f.Check("CheckPiezo").Enabled());
         EXPECT_TRUE(f.Tabs().TabEnabled(4));
       }},
      {"scan head on the side port",
       "UPDATE [Available Systems] SET [ID FCS Unit] = 'FCS 1'; UPDATE [System Versions] SET [Version Name] = '3.2 S'",
       [](Form1& f) {
         // The trailing " S" of the version name puts the scan head on the side port, and the FCS
         // head changes over to the base port.
         EXPECT_TRUE(f.HeadOnSideport);
         EXPECT_TRUE(f.Option("OptionButtonHeadSideport").Value());
         EXPECT_TRUE(f.Option("OptionButtonFCSBaseport").Value());
       }},
      {"FCS head alone", "UPDATE [Available Systems] SET [ID FCS Unit] = 'FCS 1', [ID Scan Unit] = 'NONE'",
       [](Form1& f) {
         // With the FCS head as the only head its "None" option is disabled. The scan unit is
         // written in capitals here and still counts as none.
         EXPECT_TRUE(f.Option("OptionButtonFCSBaseport").Value());
         EXPECT_FALSE(f.Option("OptionButtonFCSNone").Enabled());
       }},
      {"an FCS unit of none in capitals", "UPDATE [Available Systems] SET [ID FCS Unit] = 'NONE'",
       [](Form1& f) { EXPECT_FALSE(f.HasFcsHead); }},
      {"an empty FCS unit", "UPDATE [Available Systems] SET [ID FCS Unit] = ''",
       [](Form1& f) { EXPECT_FALSE(f.HasFcsHead); }},
      {"an empty scan unit", "UPDATE [Available Systems] SET [ID Scan Unit] = NULL",
       [](Form1& f) {
         // A null scan unit has to be read as no head without matching KALTOR or ZOV.
         EXPECT_FALSE(f.HasScanHead);
         EXPECT_FALSE(f.IsKaltor);
         EXPECT_FALSE(f.HasZovUnit);
       }},
      {"a ZOV unit", "UPDATE [Available Systems] SET [ID Scan Unit] = 'KQV ZOV'",
       [](Form1& f) {
         // A ZOV scan unit checks the BRIX box from the name in the system record alone.
         EXPECT_TRUE(f.HasZovUnit);
         EXPECT_TRUE(f.Check("CheckBRIX").Checked());
       }},
      {"a usable NDD detector switches NDD on and stores it",
       "UPDATE [Available Point Detectors] SET [Status] = ' ' WHERE [ID Available] = 'NDD_Pmt6'",
       [](Form1& f) {
         // One usable detector is enough to check the box and enable tab 5. The record is read
         // back because loading also stores the switch.
         EXPECT_TRUE(f.Check("CheckNDD").Checked());
         EXPECT_TRUE(f.Tabs().TabEnabled(5));
         CDaoRecordset systems(SystemDatabase());
         systems.Open(dbOpenSnapshot, "Available Systems");
         // A true VARIANT_BOOL is -1 and not 1, so the value is compared with VARIANT_FALSE.
         EXPECT_NE(systems.GetFieldValue("NDD").boolVal, VARIANT_FALSE);
       }},
      {"an ampersand in the configuration name",
       "UPDATE [Available Systems] SET [ID Configuration] = 'Lab & Co'",
       [](Form1& f) {
         // In a Windows caption a single ampersand marks the access key and is not drawn, so the
         // label gets it doubled. The edit field shows the plain text, which is also what is
         // stored.
         EXPECT_EQ(f.Caption("LConfiguration").Caption(), "Lab && Co");
         EXPECT_EQ(f.EditConf().EConf().Text(), "Lab & Co");
       }},
      {"a Tessiv database", "UPDATE [Available Systems] SET [ID Available] = 'Tessiv 2'",
       [](Form1& f) { EXPECT_EQ(f.Message(), "Warning : Database is Tessiv !"); }},
      {"no serial port carries the CAN bus",
       "UPDATE [Available Interfaces] SET [Control] = 'COM7' WHERE [ID Available] IN ('CANI', 'CANH', 'CANO')",
       [](Form1& f) { EXPECT_EQ(f.Combo("ComboConnection").ListIndex(), 0); }},
      // The bus record is the scan unit's node, else the stand's, else "CANO".
      {"the CAN bus on the second port",
       "UPDATE [Available Interfaces] SET [Status] = 'Dummy' WHERE [ID Available] = 'COM2';"
       "UPDATE [Available Interfaces] SET [Control] = 'COM2' WHERE [ID Available] = 'CANI'",
       [](Form1& f) { EXPECT_EQ(f.Combo("ComboConnection").Text(), "COM2"); }},
      {"the stand's and the last node's ports are not read beside the scan unit's",
       "UPDATE [Available Interfaces] SET [Status] = 'Dummy' WHERE [ID Available] = 'COM2';"
       "UPDATE [Available Interfaces] SET [Control] = 'COM2' WHERE [ID Available] IN ('CANH', 'CANO')",
       [](Form1& f) { EXPECT_EQ(f.Combo("ComboConnection").Text(), "COM1"); }},
      {"without the scan unit's node the stand's is read",
       "DELETE FROM [Available Interfaces] WHERE [ID Available] = 'CANI';"
       "UPDATE [Available Interfaces] SET [Status] = 'Dummy' WHERE [ID Available] = 'COM2';"
       "UPDATE [Available Interfaces] SET [Control] = 'COM2' WHERE [ID Available] = 'CANH'",
       [](Form1& f) { EXPECT_EQ(f.Combo("ComboConnection").Text(), "COM2"); }},
      {"with neither node \"CANO\" is read",
       "DELETE FROM [Available Interfaces] WHERE [ID Available] IN ('CANI', 'CANH');"
       "UPDATE [Available Interfaces] SET [Status] = 'Dummy' WHERE [ID Available] = 'COM2';"
       "UPDATE [Available Interfaces] SET [Control] = 'COM2' WHERE [ID Available] = 'CANO'",
       [](Form1& f) { EXPECT_EQ(f.Combo("ComboConnection").Text(), "COM2"); }},
      {"a spectral NLO option", "UPDATE [Available AOMs] SET [Status] = ' ' WHERE [ID Available] = 'AOM NLO'",
       [](Form1& f) { EXPECT_EQ(f.Combo("ComboBrixType").Text(), "Vis/IR"); }},
      {"no transmission mirror record", "DELETE FROM [Available Shutters]",
       [](Form1& f) {
         // With the record gone the mirror counts as present and motorized.
         EXPECT_TRUE(f.Check("CheckTransmissionMirror").Checked());
         EXPECT_TRUE(f.Option("OptionTransmMirrorMot").Value());
       }},
      {"a usable piezo stage", "UPDATE [Available Stages] SET [Status] = 'Dummy' WHERE [ID Available] = 'StageP'",
       [](Form1& f) {
         // One stage record drives two boxes, CheckPiezo and CheckPiezo1. The status 'Dummy'
         // counts as usable, as it does for the ports in the variants above.
         EXPECT_TRUE(f.Check("CheckPiezo").Checked());
         EXPECT_TRUE(f.Check("CheckPiezo1").Checked());
       }},
  };
  // Each variant gets its own installation and its own form, so the SQL of one cannot influence
  // the next and their order does not matter.
  for (const Variant& v : variants) {
    SCOPED_TRACE(v.name);
    tool::InstallTool();
    // The SQL has to run before Load, since the flags are derived there.
    if (*v.sql) tool::ExecuteOnSystemDatabase(v.sql);
    Form1 form(Quick());
    form.Load();
    // A failed load ends the whole test, not just this variant; the trace names the variant and
    // the form's message the reason.
    ASSERT_TRUE(SystemDatabase()) << form.Message();
    v.check(form);
  }
}

// Choosing a tab loads its page and fills the controls, which must not look like edits by the
// user.
TEST_F(ConfigurationPage, ViewingATabWritesNothingButTheNddSwitch) {
  tool::InstallTool();
  Form1 form(Quick());
  form.Load();
  ASSERT_TRUE(SystemDatabase());
  const auto before = tool::DumpDatabase(*SystemDatabase());
  // Page 0 is chosen twice, so returning to the first page is covered as well as leaving it.
  for (int tab : {2, 0, 1, 0}) ASSERT_TRUE(form.Tabs().Choose(tab));
  EXPECT_EQ(tool::DumpDatabase(*SystemDatabase()), before);
  // The handlers have to be active again after the pages were filled, and the filling must not
  // count as an unsaved edit.
  EXPECT_TRUE(form.HandlersActive);
  EXPECT_FALSE(form.UnsavedEdits);
}

TEST_F(ConfigurationPage, TheNddBoxUnchecksTheSecondDetectorOnlyWhenTheUserClicks) {
  tool::InstallTool();
  Form1 form(Quick());
  form.Load();
  ASSERT_TRUE(SystemDatabase());
  // Opens a new snapshot at each call, so it reads the stored value as it is now and not an
  // earlier one.
  const auto stored = [] {
    CDaoRecordset systems(SystemDatabase());
    systems.Open(dbOpenSnapshot, "Available Systems");
    return systems.GetFieldValue("NDD").boolVal != VARIANT_FALSE;
  };
  form.Check("CheckNDD").Press();
  EXPECT_TRUE(stored());
  EXPECT_TRUE(form.Tabs().TabEnabled(5));
  EXPECT_TRUE(form.UnsavedEdits);
  // SetChecked gives the second detector a check for the next press to remove. That press switches
  // NDD off, clears the detector's box and disables tab 5 again.
  form.Check("CheckNDD2").SetChecked(true);
  form.Check("CheckNDD").Press();
  EXPECT_FALSE(stored());
  EXPECT_FALSE(form.Check("CheckNDD2").Checked());
  EXPECT_FALSE(form.Tabs().TabEnabled(5));
}

// Brings about a failure after the first write of an action, to show that the write does not
// survive.
TEST_F(ConfigurationPage, AFailingHandlerRollsItsWholeActionBack) {
  tool::InstallTool();
  Form1 form(Quick());
  form.Load();
  ASSERT_TRUE(SystemDatabase());
  // The name is stored, then the page's reload finds no serial port: the action fails as a whole.
  SystemDatabase()->Execute("DELETE FROM [Available Interfaces] WHERE [ID Potential] = 'SerialPort'");
  // The dump is taken after the ports were deleted, so it describes the state that the undo has to
  // restore.
  const auto before = tool::DumpDatabase(*SystemDatabase());
  // The scripted answer is a result and a text: 1 accepts the dialog, and 2 cancels it in the test
  // below.
  tool::DialogScript script({{1, "New name"}});
  form.Button("CmdEditConf").Press();
  EXPECT_EQ(script.Dialogs(), std::vector<std::string>{"Edit Configuration Name"});
  EXPECT_EQ(tool::DumpDatabase(*SystemDatabase()), before);
  EXPECT_NE(form.Message().find("The change was undone"), std::string::npos) << form.Message();
  // The failure shows exactly one message box, besides the text in the message line.
  EXPECT_EQ(script.Boxes().size(), 1u);
  // The failed action must leave the form usable: handlers on again, and nothing counted as
  // unsaved because nothing was kept.
  EXPECT_TRUE(form.HandlersActive);
  EXPECT_FALSE(form.UnsavedEdits);
}

TEST_F(ConfigurationPage, EditingTheNameStoresItAndCancellingReloadsTheOldOne) {
  tool::InstallTool();
  Form1 form(Quick());
  form.Load();
  ASSERT_TRUE(SystemDatabase());
  {
    // The inner block ends this script before the next one is made for the second press.
    tool::DialogScript script({{2, "Not taken"}});
    form.Button("CmdEditConf").Press();
  }
  // The text typed before cancelling is dropped, and the old name stands without an unsaved edit.
  EXPECT_EQ(form.Caption("LConfiguration").Caption(), "Simulation");
  EXPECT_FALSE(form.UnsavedEdits);
  // The name holds the two characters that need care: an apostrophe, which would end a quoted SQL
  // text, and an ampersand, which is doubled in the caption only.
  tool::DialogScript script({{1, "Lab's & scope"}});
  form.Button("CmdEditConf").Press();
  EXPECT_EQ(form.Caption("LConfiguration").Caption(), "Lab's && scope");
  // Read from the database itself, the name is exactly what was typed, with a single ampersand.
  EXPECT_EQ(Tools::NullToEmpty(Tools::LookupField("Available Systems", "ID Available", "YREL simulated confocal",
                                                  "ID Configuration")),
            "Lab's & scope");
  EXPECT_TRUE(form.UnsavedEdits);
}

}  // namespace
