/*
 * Presses and edits controls of the main window for focus, stage and transmission mirror, then
 * compares the rows this leaves in the system database with what the form shows. Start takes SQL
 * that alters the stored database, and the assertions then read the same tables back through
 * Field, FilterSet or Tools::LookupField. Device state travels as a Status text: one blank for in
 * use, "Dummy" for a manual mirror, "Do not use" for switched off. Control state and database rows
 * are checked separately, because a handler may refuse an edit, put the old text back or leave a
 * shared record alone.
 */
#include <gtest/gtest.h>

#include "configtool/mainwindow/tests/MicroscopeFixture.h"
#include "configtool/testing/ClockDriver.h"
#include "configtool/testing/DialogScript.h"
#include "platform/win/InputState.h"
#include "platform/win/MessageBox.h"

namespace {

using namespace yrel::setarn;
namespace tool = yrel::setarn::testing;

class FocusAndStage : public tool::MicroscopeFixture {
 protected:
  // Reads the stored record, not the text box, so a test can tell a step that was written from one
  // that was merely typed.
  static std::string Step() { return Field("Available Focus Control", "Focus", "Step Size"); }
  // The text has to be set before the press: a finished press leaves the button disabled, and it
  // is the edit that enables it again.
  void Apply(const std::string& step) {
    f().Text("EFocusStep").SetText(step);
    f().Button("CmdFocusStep").Press();
  }
  // Writes past the form, so the text box keeps what it showed. The step goes into the SQL without
  // quotes and must therefore be a numeric literal.
  static void SetStep(const char* step) {
    SystemDatabase()->Execute(
        (std::string("UPDATE [Available Focus Control] SET [Step Size] = ") + step + " WHERE [ID Available] = 'Focus'")
            .c_str());
  }
  // "kind=status" of every focus record.
  static std::string Zfin() {
    // Rows appear in the order the table delivers them, and the expected strings below depend on
    // that. With one of two kinds in use the result reads "ZFIN 250= ;Piezo Objective=Do not
    // use;", where the blank after the equals sign is the status in use.
    CDaoRecordset rows(SystemDatabase());
    rows.Open(dbOpenSnapshot, "Available ZFIN");
    std::string text;
    for (; !rows.IsEOF(); rows.MoveNext())
      text += Tools::NullToEmpty(rows.GetFieldValue("ID Potential")) + "=" + Tools::NullToEmpty(rows.GetFieldValue("Status")) +
              ";";
    return text;
  }
};

TEST_F(FocusAndStage, AFocusStepMayChangeByLessThanATenth) {
  Start("UPDATE [Available Focus Control] SET [Step Size] = 1;");
  tool::ClockDriver clock;
  EXPECT_EQ(f().Text("EFocusStep").Text(), "1");
  struct Case {
    const char* typed;
    bool accepted;
  };
  for (const Case& c : {Case{"1.05", true}, Case{"0.95", true}, Case{"1.2", false}, Case{"0.8", false},
                        Case{"1.1", false}, Case{"abc", false}}) {
    SetStep("1");
    const unsigned beeps = yrel::platform::BeepCount();
    // The result is dropped on purpose: taking the count here leaves just the wait caused by the
    // Apply below for the check further down.
    clock.TakeWaitedMs();
    Apply(c.typed);
    EXPECT_EQ(Step(), c.accepted ? c.typed : "1") << c.typed;
    // A refusal puts the stored step back into the box, so the box and the record agree after
    // either outcome.
    EXPECT_EQ(f().Text("EFocusStep").Text(), c.accepted ? c.typed : "1") << c.typed;
    EXPECT_EQ(f().Message(), c.accepted ? "" : "Do not change the focus step more then 10% !") << c.typed;
    EXPECT_EQ(yrel::platform::BeepCount() - beeps, c.accepted ? 0u : 1u) << c.typed;
    // A refused step has to wait at least 1000 ms; the bound for an accepted step is 0, which
    // leaves its wait open.
    EXPECT_GE(clock.TakeWaitedMs(), c.accepted ? 0u : 1000u) << c.typed;
    EXPECT_FALSE(f().Button("CmdFocusStep").Enabled()) << c.typed;
  }
  // The next edit takes the message away and offers the button again.
  f().Text("EFocusStep").SetText("1.01");
  EXPECT_EQ(f().Message(), "");
  EXPECT_TRUE(f().Button("CmdFocusStep").Enabled());
}

// A tenth of 0 is 0, so the relative limit could not let a first step through. A positive step is
// therefore put to the user as a question, and the record changes on Yes alone.
TEST_F(FocusAndStage, AStoredStepOfZeroTakesAPositiveStepOnceConfirmed) {
  Start("UPDATE [Available Focus Control] SET [Step Size] = 0;");
  tool::ClockDriver clock;
  {
    // The second list holds the answers for message boxes, and Boxes keeps the text of those
    // shown. Here one box appears, gets No, and the step stays 0.
    tool::DialogScript script({}, {IDNO});
    Apply("0.5");
    EXPECT_EQ(script.Boxes().size(), 1u);
    EXPECT_EQ(Step(), "0");
  }
  {
    tool::DialogScript script({}, {IDYES});
    Apply("-1");  // never a step: not even asked
    EXPECT_TRUE(script.Boxes().empty());
    EXPECT_EQ(Step(), "0");
    Apply("0.5");
    // A recorded box is its text and its title joined by a bar. Finding just this entry also shows
    // that the -1 before it raised no box.
    EXPECT_EQ(script.Boxes(), std::vector<std::string>{"The stored focus step is 0. Store 0.5 as the focus step ?|Setarn"});
    EXPECT_EQ(Step(), "0.5");
  }
}

// Walks one form through switching on, changing the kind, setting its position and choosing a kind
// that has no record. The steps build on each other, so their order matters.
TEST_F(FocusAndStage, OneFocusKindAtATime) {
  Start("UPDATE [Available ZFIN] SET [Status] = 'Do not use';");
  EXPECT_FALSE(f().Check("CheckZFIN").Checked());
  EXPECT_FALSE(f().Combo("ComboZFINs").Enabled());
  const forms::ComboBox& kinds = f().Combo("ComboZFINs");
  ASSERT_EQ(kinds.ListCount(), 3);  // "ZFIN 400" is never offered
  EXPECT_EQ(kinds.List(0) + "," + kinds.List(1) + "," + kinds.List(2), "ZFIN 250,ZFIN 500,Piezo Objective");
  f().Check("CheckZFIN").Press();
  EXPECT_EQ(Zfin(), "ZFIN 250= ;Piezo Objective=Do not use;");
  EXPECT_TRUE(f().Text("EPosPiezoObj").Enabled());  // follows the box whatever the kind
  Choose("ComboZFINs", "Piezo Objective");
  // Choosing another kind writes two records: the former kind goes to "Do not use" and the new one
  // to the blank.
  EXPECT_EQ(Zfin(), "ZFIN 250=Do not use;Piezo Objective= ;");
  EXPECT_TRUE(f().Text("EPosPiezoObj").Enabled());
  EXPECT_EQ(f().Text("EPosPiezoObj").Text(), "3");
  // Its position in the nosepiece.
  f().Text("EPosPiezoObj").SetText("5");
  ASSERT_TRUE(f().Button("CmdApplyRevolverPos").Enabled());
  f().Button("CmdApplyRevolverPos").Press();
  EXPECT_EQ(Tools::NullToEmpty(Tools::LookupField("Available ZFIN", "ID Potential", "Piezo Objective", "Revolver Position")),
            "5");
  // Applying the position disables its button, as there is no edit left to write.
  EXPECT_FALSE(f().Button("CmdApplyRevolverPos").Enabled());
  // A kind without a record leaves none in use.
  Choose("ComboZFINs", "ZFIN 500");
  EXPECT_EQ(Zfin(), "ZFIN 250=Do not use;Piezo Objective=Do not use;");
  EXPECT_FALSE(f().Check("CheckZFIN").Checked());
  EXPECT_FALSE(f().Text("EPosPiezoObj").Enabled());
}

// The update has no WHERE, so each focus record gets a kind the list lacks. The list falls back to
// index 0, and the position box stays disabled although the focus box is checked.
TEST_F(FocusAndStage, AKindInUseThatIsNotOfferedShowsTheFirstEntry) {
  Start("UPDATE [Available ZFIN] SET [ID Potential] = 'ZFIN 400', [Status] = ' ';");
  EXPECT_TRUE(f().Check("CheckZFIN").Checked());
  EXPECT_EQ(f().Combo("ComboZFINs").ListIndex(), 0);
  EXPECT_FALSE(f().Text("EPosPiezoObj").Enabled());
}

TEST_F(FocusAndStage, TheStageSwitchesItsInterfaceAndWritesTheHandWheel) {
  Start();
  ASSERT_TRUE(f().Check("CheckStage").Checked());
  ASSERT_TRUE(f().Option("OptionHandwheelyes").Value());
  f().Check("CheckStage").Press();
  EXPECT_EQ(Field("Available Stages", "Stage", "Status"), "Do not use");
  // The lasers, pinholes, detectors and shutters in use are on the stage's bus too.
  EXPECT_NE(Field("Available Interfaces", "CANO", "Status"), "Do not use");
  EXPECT_FALSE(f().Option("OptionHandwheelyes").Enabled());
  EXPECT_FALSE(f().Option("OptionHandwheelno").Enabled());
  // Switching the stage off disables the two options but leaves the stored hand wheel flag true,
  // so the choice is still there when the stage comes back.
  EXPECT_TRUE(Tools::IsTrue(Tools::LookupField("Potential Stages", "ID Potential", "StageZorvan", "Handwheel")));
  f().Check("CheckStage").Press();
  EXPECT_EQ(Field("Available Stages", "Stage", "Status"), " ");
  EXPECT_EQ(Field("Available Interfaces", "CANO", "Status"), " ");
  f().Option("OptionHandwheelno").Press();
  EXPECT_FALSE(Tools::IsTrue(Tools::LookupField("Potential Stages", "ID Potential", "StageZorvan", "Handwheel")));
  // Loading the page again proves that the option is read from the record and is not just left
  // over from the press.
  f().LoadConfigurationPage();
  EXPECT_TRUE(f().Option("OptionHandwheelno").Value());
}

// An interface follows the stage when nothing else in use sits on it. CANX is added for the stage
// alone and goes off and on with it, while CANO, which the stage no longer uses, is left as it is.
TEST_F(FocusAndStage, AStageAloneOnItsInterfaceSwitchesItOffWithIt) {
  Start("INSERT INTO [Available Interfaces] ([ID Available], [Status]) VALUES ('CANX', ' ');"
        "UPDATE [Available Stages] SET [Control] = 'CANX' WHERE [ID Available] = 'Stage';");
  f().Check("CheckStage").Press();
  EXPECT_EQ(Field("Available Interfaces", "CANX", "Status"), "Do not use");
  EXPECT_NE(Field("Available Interfaces", "CANO", "Status"), "Do not use");
  f().Check("CheckStage").Press();
  EXPECT_EQ(Field("Available Interfaces", "CANX", "Status"), " ");
}

TEST_F(FocusAndStage, ThePiezoStageBoxOnTheFcsPageSwitchesTheStage) {
  // StageP is deleted so that switching on has to bring the record in, and the AOTF driver is
  // moved to COM2 so that the two devices meet on one port.
  Start("DELETE FROM [Available Stages] WHERE [ID Available] = 'StageP';"
        "UPDATE [Available AOM Drivers] SET [Control] = 'COM2' WHERE [ID Available] = 'AOTF Driver';");
  // The hidden box that switches, and the one the user clicks.
  EXPECT_EQ(f().Check("CheckPiezo").Caption(), "PiezoStage");
  EXPECT_EQ(f().Check("CheckPiezo1").Caption(), "Piezo XY Stage");
  f().Check("CheckPiezo1").Press();
  EXPECT_TRUE(f().Check("CheckPiezo").Checked());
  EXPECT_TRUE(f().Check("CheckPiezo1").Checked());
  // The stage came from the template with its calibration, then was switched on at its port.
  EXPECT_EQ(Field("Available Stages", "StageP", "Status"), " ");
  EXPECT_TRUE(Tools::RecordExists(*SystemDatabase(), "Calibration Stages", "ID Available", "StageP"));
  EXPECT_TRUE(Tools::RecordExists(*SystemDatabase(), "Potential Stages", "ID Potential", "Piezo XYZ"));
  EXPECT_EQ(Field("Available Interfaces", "COM2", "Baud Rate"), "9600");
  // The FCS page shows the stage's port, which the AOTF driver shares.
  EXPECT_EQ(f().Combo("ComboConnectionPiezo").Text(), "COM2");
  // The shared port is reported as a message and does not stop the switch: the stage's status is
  // already the blank.
  EXPECT_EQ(f().Message(), "Change Connection to AOTF Driver!");
  f().Check("CheckPiezo1").Press();
  EXPECT_FALSE(f().Check("CheckPiezo").Checked());
  EXPECT_EQ(Field("Available Stages", "StageP", "Status"), "Do not use");
}

TEST_F(FocusAndStage, TheTransmissionMirrorAndItsFilterSet) {
  struct Case {
    bool checked, motorized;
    const char* position;  // "Control Position" of the shutter
    const char* shutter;
    const char* filterSet;
  };
  // The first two cases differ in motorized or manual, which decides between the blank and
  // "Dummy". In the third the shutter's control position names something else, so the filter set
  // is off although the shutter is in use. The fourth switches both off.
  for (const Case& c : {Case{true, true, "Transmission Mirror", " ", " "},
                        Case{true, false, "Transmission Mirror", "Dummy", "Dummy"},
                        Case{true, true, "Elsewhere", " ", "Do not use"},
                        Case{false, true, "Transmission Mirror", "Do not use", "Do not use"}}) {
    Start(std::string("UPDATE [Available Shutters] SET [Control Position] = '") + c.position +
          "' WHERE [ID Available] = 'Transmission Mirror';");
    // With handlers off, the option and the box can be set up without writing to the database. The
    // box gets the opposite of the wanted state because Press toggles it: for checked = true it
    // starts false, and the press makes it true.
    f().HandlersActive = false;
    f().Option(c.motorized ? "OptionTransmMirrorMot" : "OptionTransmMirrorMan").SetValue(true);
    f().Check("CheckTransmissionMirror").SetChecked(!c.checked);
    f().HandlersActive = true;
    f().Check("CheckTransmissionMirror").Press();
    EXPECT_EQ(Field("Available Shutters", "Transmission Mirror", "Status"), c.shutter) << c.position;
    EXPECT_EQ(FilterSet("Transmission Mirror"), c.filterSet) << c.position;
    // Reloaded: the options are offered only with the mirror in use.
    EXPECT_EQ(f().Option("OptionTransmMirrorMot").Enabled(), c.checked);
    // The form goes before the next Start, so no case inherits control state from the one before.
    form_.reset();
  }
  // The kind alone, without looking at the box.
  Start("UPDATE [Available Shutters] SET [Status] = 'Dummy' WHERE [ID Available] = 'Transmission Mirror';");
  f().Option("OptionTransmMirrorMot").Press();
  EXPECT_EQ(Field("Available Shutters", "Transmission Mirror", "Status"), " ");
  f().Option("OptionTransmMirrorMan").Press();
  EXPECT_EQ(Field("Available Shutters", "Transmission Mirror", "Status"), "Dummy");
  EXPECT_EQ(FilterSet("Transmission Mirror"), "Do not use");  // the installed mirror names no position
}

}  // namespace
