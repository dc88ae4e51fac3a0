/*
 * Presses the laser, line and special-value controls of a loaded Form1 and checks what their
 * handlers write to the working database and show on the page. Start shapes the installed database
 * with SQL and loads the form, so it must run before f() or a field lookup. Press toggles a box,
 * so the status the SQL leaves decides whether the first press switches a laser on or off. Results
 * are read back through SystemDatabase(), where a laser in use has the status " " on a standard
 * system and "Dummy" on KALTOR, and one switched off has "Do not use".
 */
#include <gtest/gtest.h>

#include "configtool/mainwindow/tests/LaserPageFixture.h"
#include "configtool/testing/DialogScript.h"

namespace {

using namespace yrel::setarn;
namespace tool = yrel::setarn::testing;
using tool::InUse;

class LaserSelection : public tool::LaserPageFixture {
 protected:
  // Lists the rows in the order the table yields them, so a test can name the expected value of
  // each signal by its place; rows added by a test's SQL are expected last.
  std::vector<std::string> Characteristics() {
    std::vector<std::string> values;
    CDaoRecordset signals(SystemDatabase());
    signals.Open(dbOpenSnapshot, "SELECT * FROM [Available Status Signals]");
    for (; !signals.IsEOF(); signals.MoveNext()) {
      // NullToEmpty alone would make a null look like an empty text, so a null gets its own
      // marker. This lets a test see that a null stayed null.
      const COleVariant value = signals.GetFieldValue("Characteristic");
      values.push_back(value.vt == VT_NULL ? "<Null>" : Tools::NullToEmpty(value));
    }
    return values;
  }
  // The driver model is kept in the "AOTF Driver" row, which the laser handlers rewrite when the
  // set of short-wave lasers changes.
  std::string Model() { return Field("Available AOM Drivers", "AOTF Driver", "ID Potential"); }
  bool NloEnabled() { return f().Check("CheckNLO").Enabled(); }
};

TEST_F(LaserSelection, TheArgonKryptonSwitchesTheArgonOffFirst) {
  Start();
  f().Check("CheckArKr").Press();
  EXPECT_EQ(Status("Argon"), "Do not use");
  EXPECT_EQ(Status("Ar/Kr"), " ");
  EXPECT_FALSE(f().Check("CheckArgon").Checked());
  EXPECT_FALSE(f().Check("CheckLine458").Enabled());
  EXPECT_FALSE(f().Check("CheckLine458").Checked());
  EXPECT_TRUE(f().Check("CheckLine488").Checked());  // off with the argon, on again with the argon-krypton
  EXPECT_TRUE(f().Check("CheckLine568").Checked());
  EXPECT_TRUE(f().Text("ESpecialValue").Enabled());
  EXPECT_EQ(f().MousePointer(), f().DefaultMousePointer);
}

TEST_F(LaserSelection, TheArgonsRewriteTheStatusSignalsAndExcludeEachOther) {
  // The two added rows probe how signals are matched: the null must stay null, and the lower-case
  // 'argon' must not be taken for "Argon". Only the two rows that name an argon exactly are
  // rewritten, first to "Argon/2" and later back to "Argon".
  Start("UPDATE [Available Lasers] SET [Status] = 'Do not use' WHERE [ID Available] = 'Argon';"
        "UPDATE [Available AOM Drivers] SET [Lines] = 6;"
        "INSERT INTO [Available Status Signals] ([ID Available], [Status], [Control], [Characteristic]) "
        "VALUES ('Spare', ' ', 'CANO', NULL);"
        "INSERT INTO [Available Status Signals] ([ID Available], [Status], [Control], [Characteristic]) "
        "VALUES ('Lower', ' ', 'CANO', 'argon');");
  f().Check("CheckArgon2").Press();
  // The detectors' status signals stay as they are.
  EXPECT_EQ(Characteristics(), (std::vector<std::string>{"HV Ready", "Overload", "Cooling", "Argon/2", "Argon/2",
                                                         "Interlock", "<Null>", "argon"}));
  EXPECT_EQ(CheckedLines(), "405 458 477 488 514 543");
  f().Check("CheckArgon").Press();
  EXPECT_EQ(Characteristics(), (std::vector<std::string>{"HV Ready", "Overload", "Cooling", "Argon", "Argon",
                                                         "Interlock", "<Null>", "argon"}));
  EXPECT_EQ(Status("Argon"), " ");
  EXPECT_EQ(Status("Argon/2"), "Do not use");
  EXPECT_FALSE(f().Check("CheckArgon2").Checked());
  // The 514 nm line's record came with the 30 mW argon: the 25 mW one enables it, but does not check it.
  EXPECT_EQ(CheckedLines(), "405 458 488 543");
  // A line box is enabled by the laser together with a channel record. 514 still has its record,
  // but 477 is disabled again because the 25 mW argon does not offer it.
  EXPECT_TRUE(f().Check("CheckLine514").Enabled());
  EXPECT_FALSE(f().Check("CheckLine477").Enabled());
}

// Counterpart to the test above: with the 514 record deleted before the load, switching the argon
// off and on must bring back 458 and 488 but neither create a 514 record nor enable its box.
TEST_F(LaserSelection, TheSmallArgonLeavesA514LineWithoutChannelRecordAlone) {
  Start("DELETE FROM [Available Attenuator Channels] WHERE [Wavelength] = 514;");
  f().Check("CheckArgon").Press();  // off
  EXPECT_EQ(Status("Argon"), "Do not use");
  // 405 and 543 remain because they belong to the diode laser and the green helium-neon, which
  // this press does not touch.
  EXPECT_EQ(CheckedLines(), "405 543");
  EXPECT_FALSE(f().ExistLaserLine(514));
  EXPECT_FALSE(f().Text("ESpecialValue").Enabled());
  f().Check("CheckArgon").Press();  // on again
  EXPECT_EQ(CheckedLines(), "405 458 488 543");
  EXPECT_FALSE(f().Check("CheckLine514").Enabled());
  EXPECT_EQ(Status("Argon"), " ");
}

TEST_F(LaserSelection, OnKaltorTheBigArgonNeverTouchesLine477AndStatusesAreDummy) {
  Start(std::string(tool::kKaltor) +
        "UPDATE [Available Lasers] SET [Status] = 'Do not use' WHERE [ID Available] = 'Argon';"
        "CREATE TABLE [Available Channel Controls] ([Channel No] LONG, [Control Attenuation] TEXT(50));");
  f().Check("CheckArgon2").Press();
  EXPECT_EQ(Status("Argon/2"), "Dummy");
  EXPECT_FALSE(f().Check("CheckLine477").Checked());
  EXPECT_FALSE(f().Check("CheckLine477").Enabled());
  // Checks the table as well as the box, since a 477 channel record could exist without being
  // shown.
  EXPECT_FALSE(Tools::RecordExistsByValue(*SystemDatabase(), "Available Attenuator Channels", "Wavelength",
                                          COleVariant(477.0)));
  EXPECT_TRUE(f().Check("CheckLine458").Checked());
}

TEST_F(LaserSelection, AMissingArgonRecordMakesTheBoxWriteNothing) {
  Start("DELETE FROM [Available Lasers] WHERE [ID Available] = 'Argon'");
  const auto before = tool::DumpDatabase(*SystemDatabase());
  // Enables the box by hand so that the press does not depend on the state the load gave it
  // without an Argon record.
  f().Check("CheckArgon").SetEnabled(true);
  f().Check("CheckArgon").Press();
  EXPECT_EQ(tool::DumpDatabase(*SystemDatabase()), before);
  EXPECT_EQ(f().MousePointer(), f().DefaultMousePointer);
}

TEST_F(LaserSelection, TheUvLasersExcludeEachOtherAndSetTheDriverModel) {
  // The diode laser is switched off first because it and the UV lasers exclude each other on a
  // standard system.
  Start("UPDATE [Available Lasers] SET [Status] = 'Do not use' WHERE [ID Available] = 'Laser Diode 405'");
  f().Check("CheckKr413").Press();
  EXPECT_EQ(Status("Krypton 413"), " ");
  // The model follows the UV laser in use: AA.MOD.5C with the Krypton 413, AA.MOD.4C with the
  // Enterprise and AA.MOD.6C once neither is left.
  EXPECT_EQ(Model(), "AA.MOD.5C");
  EXPECT_EQ(CheckedLines(), "405 413 488 543");  // the 405 nm line keeps its channel
  EXPECT_FALSE(NloEnabled());
  // Pressed while the Krypton 413 is on, so the handler must first take that laser and its 413
  // line away, then add 351 and 364 with the UV optics checked below.
  f().Check("CheckEnterprise").Press();
  EXPECT_EQ(Status("Krypton 413"), "Do not use");
  EXPECT_EQ(Status("Enterprise"), " ");
  EXPECT_EQ(Model(), "AA.MOD.4C");
  EXPECT_FALSE(f().Check("CheckKr413").Checked());
  EXPECT_EQ(CheckedLines(), "351 364 405 488 543");
  EXPECT_EQ(Field("Available AOMs", "AOTF UV", "Status"), " ");
  EXPECT_EQ(Field("Available Collimators", "UV/Vis", "Status"), " ");
  EXPECT_EQ(Field("Available Servos", "Servo UV", "Status"), " ");
  EXPECT_EQ(Field("Available Switches", "MainShutter2", "Next Optical Device"), "C/\"UV/Vis\"");
  EXPECT_EQ(f().Caption("LDefaultUV").Caption(), "12");
  // Both lasers share COM2: the Krypton 413 going off leaves it in use for the Enterprise.
  EXPECT_EQ(Field("Available Interfaces", "COM2", "Status"), " ");
  EXPECT_EQ(Field("Available Interfaces", "COM2", "Baud Rate"), "9600");  // the Enterprise's settings
  EXPECT_FALSE(NloEnabled());
  // The last UV laser off: the tunable laser can be chosen again.
  f().Check("CheckEnterprise").Press();
  EXPECT_EQ(Status("Enterprise"), "Do not use");
  EXPECT_EQ(Model(), "AA.MOD.6C");
  EXPECT_EQ(CheckedLines(), "405 488 543");
  EXPECT_EQ(Field("Available AOMs", "AOTF UV", "Status"), "Do not use");
  EXPECT_EQ(Field("Available Interfaces", "COM2", "Status"), "Do not use");
  EXPECT_EQ(Field("Available Switches", "MainShutter2", "Next Optical Device"), "none");
  EXPECT_EQ(f().Caption("LDefaultUV").Caption(), "");
  EXPECT_EQ(f().Message(), "");
  EXPECT_TRUE(NloEnabled());
  // One press may switch two lasers, so the busy flag must be down again after the whole sequence.
  EXPECT_FALSE(f().LaserPageBusy);
}

TEST_F(LaserSelection, TheDiodeLaserExcludesTheUvLasersOnStandardSystems) {
  // InUse ends its statement with a semicolon, so further SQL can follow it directly.
  Start(InUse("'Enterprise'") +
        "UPDATE [Available Lasers] SET [Status] = 'Do not use' WHERE [ID Available] = 'Laser Diode 405'");
  // Stops here if the Enterprise did not load as in use, because the exclusion below would then
  // prove nothing.
  ASSERT_TRUE(f().Check("CheckEnterprise").Checked());
  f().Check("CheckBlueLaser").Press();
  EXPECT_EQ(Status("Enterprise"), "Do not use");
  EXPECT_EQ(Status("Laser Diode 405"), " ");
  // The laser's own switch, its mains relay.
  EXPECT_EQ(Field("Available Switches", "DiodeMains", "Status"), " ");
  EXPECT_EQ(Field("Available Switches", "DiodeMains", "Initial Position"), "undefined");
  EXPECT_EQ(Model(), "AA.MOD.5C");
  EXPECT_EQ(f().Combo("ComboAOTFChannels").Text(), "4");
  EXPECT_TRUE(f().Check("CheckLine405").Checked());
  EXPECT_FALSE(NloEnabled());
  f().Check("CheckBlueLaser").Press();
  EXPECT_EQ(Status("Laser Diode 405"), "Do not use");
  EXPECT_EQ(Field("Available Switches", "DiodeMains", "Status"), "Do not use");
  EXPECT_EQ(Model(), "AA.MOD.6C");
  EXPECT_FALSE(f().Check("CheckLine405").Checked());
  EXPECT_TRUE(NloEnabled());
}

TEST_F(LaserSelection, OnKaltorTheDiodeAndTheRedHeliumNeonExcludeEachOther) {
  Start(std::string(tool::kKaltor) + "UPDATE [Available Lasers] SET [Status] = 'Dummy' WHERE [ID Available] = 'HeNe2';" +
        "CREATE TABLE [Available Channel Controls] ([Channel No] LONG, [Control Attenuation] TEXT(50));" +
        "INSERT INTO [Available AOMs] VALUES ('Kaltor Attenuator', 'Kaltor Attenuator4', ' ', 'CANO');");
  // Both lasers load as checked although they exclude each other: the rule is applied when a box
  // is pressed, not when the database is loaded.
  ASSERT_TRUE(f().Check("CheckHeNeRed").Checked());
  ASSERT_TRUE(f().Check("CheckBlueLaser").Checked());
  const std::string model = Model();
  // The box starts checked, so it takes two presses to reach the switching-on step that excludes
  // the diode.
  f().Check("CheckHeNeRed").Press();  // off
  f().Check("CheckHeNeRed").Press();  // on: the diode goes off
  EXPECT_EQ(Status("HeNe2"), "Dummy");
  EXPECT_EQ(Field("Available Switches", "HeNe2 Switch", "Status"), "Dummy");
  EXPECT_EQ(Status("Laser Diode 405"), "Do not use");
  EXPECT_FALSE(f().Check("CheckBlueLaser").Checked());
  f().Check("CheckBlueLaser").Press();  // on: the red helium-neon goes off
  EXPECT_EQ(Status("Laser Diode 405"), "Dummy");
  EXPECT_EQ(Status("HeNe2"), "Do not use");
  EXPECT_EQ(Field("Available Switches", "HeNe2 Switch", "Status"), "Do not use");
  EXPECT_EQ(Model(), model);  // KALTOR's driver model stays
}

// Covers a null and an empty Control, one laser each. Both lasers start in use and are switched
// off, which would otherwise write the status of their switches.
TEST_F(LaserSelection, ALaserWithoutControlWritesNoSwitch) {
  Start(std::string(tool::kKaltor) +
        "UPDATE [Available Lasers] SET [Control] = NULL WHERE [ID Available] = 'HeNe2';"
        "UPDATE [Available Lasers] SET [Control] = '' WHERE [ID Available] = 'Laser Diode 405';"
        "CREATE TABLE [Available Channel Controls] ([Channel No] LONG, [Control Attenuation] TEXT(50));" +
        InUse("'HeNe2'"));
  const auto switches = tool::DumpDatabase(*SystemDatabase())["table Available Switches"];
  f().Check("CheckBlueLaser").Press();
  f().Check("CheckHeNeRed").Press();
  EXPECT_EQ(Status("HeNe2"), "Do not use");
  // Compares the switch table alone, because the lasers' own statuses are meant to change.
  EXPECT_EQ(tool::DumpDatabase(*SystemDatabase())["table Available Switches"], switches);
}

TEST_F(LaserSelection, TheHeliumNeonsSwitchTheirLines) {
  Start();
  f().Check("CheckHeNeGreen").Press();
  EXPECT_EQ(Status("HeNe1"), "Do not use");
  EXPECT_FALSE(f().Check("CheckLine543").Enabled());
  EXPECT_EQ(CheckedLines(), "405 488");
  f().Check("CheckHeNeRed").Press();
  EXPECT_EQ(Status("HeNe2"), " ");
  EXPECT_EQ(Field("Available Switches", "HeNe2 Switch", "Status"), "Do not use");  // only KALTOR switches it
  EXPECT_EQ(CheckedLines(), "405 488 633");
}

TEST_F(LaserSelection, TheSpecialValueIsReadByItsLeadingNumber) {
  struct Case {
    const char* inUse;
    const char* text;
    const char* target;
    const char* stored;
  };
  // Text after the number is ignored, an empty text counts as 0, blanks inside the number are
  // skipped and an exponent is honoured: " 7 . 25" gives 7.25, and "3e1x" is read as 3e1, stored
  // as 30.
  const Case cases[] = {{"Argon", "12.5 mW", "Argon", "12.5"},
                        {"Argon", "", "Argon", "0"},
                        {"Argon/2", " 7 . 25", "Argon/2", "7.25"},
                        {"Ar/Kr", "3e1x", "Ar/Kr", "30"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.inUse) + " '" + c.text + "'");
    // Each case starts the tool anew with one argon in use. The 99 in every laser row shows
    // afterwards which rows were written.
    Start("UPDATE [Available Lasers] SET [Status] = 'Do not use', [Special Value] = 99;" +
          InUse(std::string("'") + c.inUse + "'"));
    // Setting a different text first makes the next SetText a real change whatever the box held
    // after loading, even for the empty text.
    f().Text("ESpecialValue").SetText(std::string(c.text) + "?");
    f().Text("ESpecialValue").SetText(c.text);
    ASSERT_TRUE(f().Button("CmdApplySpecialValue").Enabled());
    f().Button("CmdApplySpecialValue").Press();
    EXPECT_EQ(Field("Available Lasers", c.target, "Special Value"), c.stored);
    EXPECT_FALSE(f().Button("CmdApplySpecialValue").Enabled());
    for (const char* other : {"Argon", "Argon/2", "Ar/Kr"})
      if (std::string(other) != c.target) EXPECT_EQ(Field("Available Lasers", other, "Special Value"), "99") << other;
  }
}

// With the Argon off no argon laser is in use, so the value has no row to go to and the whole
// database must stay as it was.
TEST_F(LaserSelection, NoArgonInUseStoresNoSpecialValue) {
  Start("UPDATE [Available Lasers] SET [Status] = 'Do not use' WHERE [ID Available] = 'Argon'");
  const auto before = tool::DumpDatabase(*SystemDatabase());
  f().Text("ESpecialValue").SetText("5");
  f().Button("CmdApplySpecialValue").Press();
  EXPECT_EQ(tool::DumpDatabase(*SystemDatabase()), before);
  EXPECT_FALSE(f().Button("CmdApplySpecialValue").Enabled());
}

TEST_F(LaserSelection, AFailingStepLeavesTheWorkingCopyUnchanged) {
  // Choosing an argon rewrites the status signals, so dropping their table makes the change fail
  // partway. The dump is taken after the drop and must match in full, including the laser
  // statuses.
  Start("DROP TABLE [Available Status Signals]");
  const auto before = tool::DumpDatabase(*SystemDatabase());
  tool::DialogScript script({});
  f().Check("CheckArgon2").Press();
  EXPECT_EQ(tool::DumpDatabase(*SystemDatabase()), before);
  // rfind with position 0 only accepts a match at the start, so this tests the prefix and leaves
  // the rest of the message, the cause, open.
  EXPECT_EQ(f().Message().rfind("The change was undone", 0), 0u) << f().Message();
  EXPECT_EQ(f().MousePointer(), f().DefaultMousePointer);
  // Handlers left off after a failure would make later input on the form go unanswered.
  EXPECT_TRUE(f().HandlersActive);
}

}  // namespace
