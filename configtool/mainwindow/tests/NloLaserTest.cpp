/*
 * Tests how the laser page switches the tunable NLO laser and what follows it: its AOM and driver,
 * the AOTF line, the IR wavelength line and the collimator. Tests start the page with SQL, act
 * through its controls or call its switching methods directly, and compare the database with the
 * page. The order matters in two places: the laser kind is chosen before CheckNLO is pressed, and
 * a dump for comparison is taken after the preparing steps.
 */
#include <gtest/gtest.h>

#include "configtool/mainwindow/tests/LaserPageFixture.h"
#include "configtool/testing/DialogScript.h"
#include "platform/win/InputState.h"

namespace {

using namespace yrel::setarn;
namespace tool = yrel::setarn::testing;
using tool::InUse;

class NloLaser : public tool::LaserPageFixture {
 protected:
  // Joins the line number and its kind of wavelength change, as in "1:tunable". "none" tells a
  // missing record from one with empty fields.
  std::string AotfLine(long channel) {
    CDaoRecordset line(SystemDatabase());
    line.Open(dbOpenSnapshot, "SELECT * FROM [Available AOTF Lines] WHERE [Channel] = ?", {COleVariant(channel)});
    if (line.IsEOF()) return "none";
    return Tools::NullToEmpty(line.GetFieldValue("Line")) + ":" +
           Tools::NullToEmpty(line.GetFieldValue("Kind of Wavelength Change"));
  }
  // The lookup is by whole nanometres, so the cast drops a fraction. A channel of "0" is what the
  // tests expect for a line that is switched off.
  std::string LineChannel(double wavelength) {
    return Tools::NullToEmpty(Tools::LookupFieldByNumber("Available Attenuator Channels", "Wavelength",
                                                         static_cast<long>(wavelength), "Channel No"));
  }
  std::string Model() { return Field("Available AOM Drivers", "AOTF Driver", "ID Potential"); }
};

TEST_F(NloLaser, TheTunableLaserBringsItsAomPathLineAndCollimator) {
  struct Case {
    bool programmable;
    const char* lineWhenOff;
  };
  const Case cases[] = {{true, "6:switchable"}, {false, "6:fixed"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.programmable ? "programmable AOTF" : "fixed AOTF");
    Start(c.programmable ? "" : "UPDATE [Available AOM Drivers] SET [Status] = 'Do not use' WHERE [ID Available] = 'AOTF Driver'");
    f().Option("OptionNLOLaserMaiTai").Press();  // no tunable laser yet: nothing is written
    EXPECT_EQ(Status("Mai Tai"), "Do not use");
    // The option pressed before has set the kind, so this is the press that writes the Mai Tai to
    // the database.
    f().Check("CheckNLO").Press();
    EXPECT_EQ(Status("Mai Tai"), " ");
    EXPECT_EQ(f().NloLaserId, "Mai Tai");
    EXPECT_EQ(Field("Available AOM Drivers", "NLO AOM Driver", "Status"), " ");
    EXPECT_EQ(Field("Available AOMs", "AOM NLO", "Status"), " ");
    EXPECT_EQ(LineChannel(800), "6");  // the template's line of the AOM, switched on by the IR box
    EXPECT_EQ(AotfLine(6), "1:tunable");
    EXPECT_EQ(Model(), "AA.MOD.5C");
    EXPECT_EQ(Field("Available Collimators", "NIR", "Status"), " ");
    EXPECT_EQ(Field("Available Switches", "MainShutter2", "Next Optical Device"), "C/\"NIR\"");
    EXPECT_TRUE(f().Check("CheckLineIR").Checked());
    EXPECT_EQ(f().Text("ENLOWavelength").Text(), "800");
    // The two other laser boxes are locked while the tunable laser is in use; the blue one is
    // checked again after switching off.
    EXPECT_FALSE(f().Check("CheckBlueLaser").Enabled());
    EXPECT_FALSE(f().Check("CheckEnterprise").Enabled());
    EXPECT_EQ(f().Combo("ComboConnectionAOM").Text(), "COM2");  // the driver is in use now
    EXPECT_EQ(f().Message(), "No Interface");                     // its port was still empty on the page
    EXPECT_EQ(f().MousePointer(), f().DefaultMousePointer);

    f().Check("CheckNLO").Press();
    EXPECT_EQ(Status("Mai Tai"), "Do not use");
    EXPECT_TRUE(f().NloLaserId.empty());
    EXPECT_EQ(Field("Available AOM Drivers", "NLO AOM Driver", "Status"), "Do not use");
    EXPECT_EQ(AotfLine(6), c.lineWhenOff);
    EXPECT_EQ(Model(), "AA.MOD.6C");
    // The 800 nm line keeps its record and loses its channel: "6" becomes "0".
    EXPECT_EQ(LineChannel(800), "0");
    EXPECT_FALSE(f().Check("CheckLineIR").Checked());
    EXPECT_EQ(Field("Available Collimators", "NIR", "Status"), "Do not use");
    EXPECT_TRUE(f().Check("CheckBlueLaser").Enabled());
  }
}

// Choosing another kind while a laser is in use acts at once, unlike the same option without a
// laser. The old laser goes off, so two are not left in use together.
TEST_F(NloLaser, AnotherKindSwitchesTheOneInUseOff) {
  Start(InUse("'Mai Tai'"));
  ASSERT_EQ(f().NloLaserId, "Mai Tai");
  f().Option("OptionNLOLaserChameleon").Press();
  EXPECT_EQ(Status("Mai Tai"), "Do not use");
  EXPECT_EQ(Status("Chameleon"), " ");
  EXPECT_EQ(f().NloLaserId, "Chameleon");
  EXPECT_TRUE(f().Option("OptionNLOLaserChameleon").Value());
  EXPECT_EQ(Field("Available Interfaces", "COM2", "Baud Rate"), "115200");  // the Chameleon's settings
}

// A control of 'None' means that there is no port to set up, so switching the laser off and on
// must leave the interface table identical.
TEST_F(NloLaser, ALaserWithoutPortTouchesNoInterface) {
  Start("UPDATE [Available Lasers] SET [Control] = 'None' WHERE [ID Available] = 'Mai Tai';" + InUse("'Mai Tai'"));
  const auto interfaces = tool::DumpDatabase(*SystemDatabase())["table Available Interfaces"];
  f().SetNloLaserInUse("Mai Tai", false);
  f().SetNloLaserInUse("Mai Tai", true);
  EXPECT_EQ(Status("Mai Tai"), " ");
  EXPECT_EQ(tool::DumpDatabase(*SystemDatabase())["table Available Interfaces"], interfaces);
  // An empty ID is ignored and does not clear the laser that is in use.
  f().SetNloLaserInUse("", true);
  EXPECT_EQ(f().NloLaserId, "Mai Tai");
}

// A missing record gives a message and one beep, but it does not stop the remaining switching.
TEST_F(NloLaser, MissingAomRecordsAreReportedAndTheRestIsSwitched) {
  struct Case {
    const char* sql;
    const char* message;
    const char* driverStatus;
  };
  // Without the driver its status reads as empty. Without the AOM the driver is still there and
  // must have been switched on, so its status is a blank.
  const Case cases[] = {{"DELETE FROM [Available AOM Drivers] WHERE [ID Available] = 'NLO AOM Driver'",
                         "No NLO AOM Driver exists!", ""},
                        {"DELETE FROM [Available AOMs] WHERE [ID Available] = 'AOM NLO'", "No AOM NLO exists!", " "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // Start must restore the database: the second case expects the driver record that the first
    // one deleted.
    Start(c.sql);
    // The beep counter runs on across cases, so the difference is compared and not the total.
    const unsigned beeps = yrel::platform::BeepCount();
    f().SetNloAomInUse(true);
    EXPECT_EQ(f().Message(), c.message);
    EXPECT_EQ(yrel::platform::BeepCount() - beeps, 1u);
    EXPECT_EQ(Field("Available AOM Drivers", "NLO AOM Driver", "Status"), c.driverStatus);
  }
}

// The failure comes from the absent channel 6 record. The writes for the laser and its AOM must
// then be rolled back together, and the mouse pointer must be reset on this path too.
TEST_F(NloLaser, AnAomLineWithoutAotfLineUndoesTheWholeAction) {
  Start("DELETE FROM [Available AOTF Lines] WHERE [Channel] = 6");
  f().Option("OptionNLOLaserMaiTai").Press();
  const auto before = tool::DumpDatabase(*SystemDatabase());
  tool::DialogScript script({});
  f().Check("CheckNLO").Press();
  EXPECT_EQ(tool::DumpDatabase(*SystemDatabase()), before);
  // rfind with start position 0 can match at the very beginning alone, so this tests a prefix and
  // leaves the rest of the text open.
  EXPECT_EQ(f().Message().rfind("The change was undone", 0), 0u) << f().Message();
  EXPECT_EQ(f().MousePointer(), f().DefaultMousePointer);
}

// Accepted values go to the laser, the IR line, the text box and the caption alike. 651 and 1100
// are kept, while 649, 1101, "9x0" and an empty text end at 800.
TEST_F(NloLaser, TheWavelengthIsStoredWithinItsLimits) {
  struct Case {
    const char* typed;
    const char* stored;  // in "Available Laser Wavelength" and on the IR line
  };
  const Case cases[] = {{"1100", "1100"}, {"651", "651"}, {"1101", "800"}, {"649", "800"}, {"9x0", "800"}, {"", "800"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Applying a wavelength moves the line that has the previous one, so a line at 800 on channel
    // 6 must exist beforehand.
    Start(InUse("'Mai Tai'") +
          "INSERT INTO [Available Attenuator Channels] ([Wavelength], [Status], [Not Include], [Channel No], [Available AOM Driver], [Calibration Wavelength], [ID Available AOM]) VALUES (800, ' ', 0, 6, 'AOTF Driver', 800, 'AOM NLO');");
    ASSERT_EQ(f().NloWavelength, 800);
    f().Text("ENLOWavelength").SetText(c.typed);
    // Editing the text enables the button even for input that will be refused; the limits are
    // checked on pressing it.
    ASSERT_TRUE(f().Button("CmdApplyNLOWavelength").Enabled());
    f().Button("CmdApplyNLOWavelength").Press();
    EXPECT_EQ(Field("Available Laser Wavelength", "Mai Tai", "Wavelength"), c.stored);
    EXPECT_EQ(LineChannel(std::stod(c.stored)), "6");
    EXPECT_EQ(f().Text("ENLOWavelength").Text(), c.stored);
    EXPECT_EQ(f().NloWavelength, std::stol(c.stored));
    EXPECT_EQ(f().Check("CheckLineIR").Caption(), std::string(c.stored) + " nm");
    EXPECT_FALSE(f().Button("CmdApplyNLOWavelength").Enabled());
  }
}

TEST_F(NloLaser, WithoutALineOfThePreviousWavelengthOnlyTheLaserIsWritten) {
  Start(InUse("'Mai Tai'"));
  // Deleted after the start, so the form still holds 800 as the previous wavelength and finds no
  // line for it.
  SystemDatabase()->Execute("DELETE FROM [Available Attenuator Channels] WHERE [Wavelength] = 800");
  const auto lines = tool::DumpDatabase(*SystemDatabase())["table Available Attenuator Channels"];
  f().Text("ENLOWavelength").SetText("900");
  f().Button("CmdApplyNLOWavelength").Press();
  EXPECT_EQ(Field("Available Laser Wavelength", "Mai Tai", "Wavelength"), "900");
  // No line is created as a replacement and no other line is changed.
  EXPECT_EQ(tool::DumpDatabase(*SystemDatabase())["table Available Attenuator Channels"], lines);
}

TEST_F(NloLaser, TheConnectButtonShowsTheLineDialog) {
  Start();
  EXPECT_FALSE(f().WavelengthToLine().Visible());
  f().Button("CmdLaserConnect").Press();
  EXPECT_TRUE(f().WavelengthToLine().Visible());
  EXPECT_TRUE(f().WavelengthToLine().Cell(FormWavelengthToLine::RowOf(488), 2).Value());
  EXPECT_TRUE(f().WavelengthToLine().Cell(FormWavelengthToLine::RowOf(458), 7).Value());
  EXPECT_FALSE(f().WavelengthToLine().Cell(FormWavelengthToLine::RowOf(458), 7).Enabled());
}

}  // namespace
