/*
 * Checks what the laser page shows once it is loaded from the system database: lasers and lines in
 * use, boxes that can be pressed, connections and the special value. The tests plant rows through
 * Start, which loads the form, and some load the page again by changing tabs or calling
 * LoadLaserModulePage. LaserPageBusy and HandlersActive guard a load: the first turns a nested
 * load away, the second keeps handlers from reacting to changed controls. Both have to be back in
 * their idle state after each load, even one that fails.
 */
#include <gtest/gtest.h>

#include "configtool/mainwindow/tests/LaserPageFixture.h"
#include "configtool/testing/DialogScript.h"

namespace {

using namespace yrel::setarn;
namespace tool = yrel::setarn::testing;
using tool::InUse;

class LaserModulePage : public tool::LaserPageFixture {};

TEST_F(LaserModulePage, TheInstalledSystemShowsItsLasersLinesAndDrivers) {
  Start();
  EXPECT_TRUE(f().Check("CheckArgon").Checked());
  EXPECT_FALSE(f().Check("CheckArgon2").Checked());
  EXPECT_TRUE(f().Check("CheckHeNeGreen").Checked());
  EXPECT_FALSE(f().Check("CheckHeNeRed").Checked());
  EXPECT_TRUE(f().Check("CheckBlueLaser").Checked());
  EXPECT_FALSE(f().Check("CheckEnterprise").Checked());
  EXPECT_FALSE(f().Check("CheckNLO").Checked());
  // The line helpers return the wavelengths as one text, ascending and separated by blanks, so a
  // single comparison covers missing and surplus lines alike.
  EXPECT_EQ(CheckedLines(), "405 488 543");
  EXPECT_EQ(EnabledLines(), "405 458 488 514 543");  // the argon's 514 nm line has its channel record
  EXPECT_FALSE(f().Check("CheckLineIR").Enabled());
  EXPECT_EQ(f().Check("CheckLineIR").Caption(), "800 nm");
  EXPECT_TRUE(f().Text("ESpecialValue").Enabled());
  EXPECT_EQ(f().Text("ESpecialValue").Text(), "0");
  EXPECT_FALSE(f().Button("CmdApplySpecialValue").Enabled());
  EXPECT_EQ(f().Combo("ComboConnectionUVLaser").Text(), "");
  EXPECT_FALSE(f().Combo("ComboConnectionUVLaser").Enabled());
  EXPECT_EQ(f().Combo("ComboConnectionNLOLaser").Text(), "");
  EXPECT_TRUE(f().Check("CheckProgrAOTF").Checked());
  EXPECT_EQ(f().Combo("ComboConnectionAOTF").Text(), "COM8");  // the RF driver's serial line
  EXPECT_TRUE(f().Combo("ComboAOTFChannels").Enabled());
  EXPECT_EQ(f().Combo("ComboAOTFChannels").ListCount(), 3);
  EXPECT_EQ(f().Combo("ComboAOTFChannels").Text(), "4");
  EXPECT_EQ(f().Combo("ComboConnectionAOM").Text(), "");
  EXPECT_FALSE(f().Combo("ComboConnectionAOM").Enabled());
  EXPECT_FALSE(f().Check("CheckAMIR").Enabled());
  EXPECT_TRUE(f().NloLaserId.empty());
  // A finished load is no longer busy and has the handlers switched on again, so the user's next
  // press takes effect.
  EXPECT_FALSE(f().LaserPageBusy);
  EXPECT_TRUE(f().HandlersActive);
}

// The page goes through the argon lasers in the order Argon/2, Argon, Ar/Kr, and each one in use
// replaces the value shown. With the first two in use it shows 1, not 2, so the later laser wins
// and not the larger value.
TEST_F(LaserModulePage, TheSpecialValueIsTheLastArgonsInItsOrder) {
  const std::string values =
      "UPDATE [Available Lasers] SET [Special Value] = 2 WHERE [ID Available] = 'Argon/2';"
      "UPDATE [Available Lasers] SET [Special Value] = 1 WHERE [ID Available] = 'Argon';"
      "UPDATE [Available Lasers] SET [Special Value] = 3 WHERE [ID Available] = 'Ar/Kr';";
  struct Case {
    const char* inUse;
    const char* shown;
    const char* enabledLines;
  };
  const Case cases[] = {{"'Argon/2'", "2", "405 458 477 488 514 543"},
                        {"'Argon/2', 'Argon'", "1", "405 458 477 488 514 543"},  // 514 nm: its channel record
                        {"'Argon/2', 'Argon', 'Ar/Kr'", "3", "405 458 477 488 514 543 568"},
                        {"'Ar/Kr'", "3", "405 488 543 568"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inUse);
    // The Argon is switched off first and InUse comes last, so that a case naming 'Argon' switches
    // it on again.
    Start(values + "UPDATE [Available Lasers] SET [Status] = 'Do not use' WHERE [ID Available] = 'Argon';" +
          InUse(c.inUse));
    EXPECT_EQ(f().Text("ESpecialValue").Text(), c.shown);
    EXPECT_EQ(EnabledLines(), c.enabledLines);
    EXPECT_FALSE(f().Button("CmdApplySpecialValue").Enabled());
  }
}

// The record is out of use and has no channel, yet its mere presence enables the box.
// ExistLaserLine likewise asks only whether a row exists: 514 has one, 515 has none.
TEST_F(LaserModulePage, The514LineFollowsItsChannelRecordWithTheSmallArgon) {
  Start("INSERT INTO [Available Attenuator Channels] ([Wavelength], [Status], [Not Include], [Channel No], [Available AOM Driver], [Calibration Wavelength], [ID Available AOM]) VALUES (514, 'Do not use', -1, 0, 'AOTF Driver', 0, 'AOTF Vis')");
  EXPECT_TRUE(f().Check("CheckLine514").Enabled());
  EXPECT_FALSE(f().Check("CheckLine514").Checked());
  EXPECT_TRUE(f().ExistLaserLine(514));
  EXPECT_FALSE(f().ExistLaserLine(515));
}

TEST_F(LaserModulePage, KaltorHidesWhatItCannotHaveForGood) {
  Start(std::string(tool::kKaltor) + InUse("'Argon/2', 'Enterprise'") +
        "UPDATE [Available Lasers] SET [Status] = 'Do not use' WHERE [ID Available] = 'Argon';");
  ASSERT_TRUE(f().IsKaltor);
  // The first pass checks the load done by Start, the second the state after leaving and reopening
  // tabs. A later load must not bring the hidden controls back.
  for (int load = 0; load < 2; ++load) {
    SCOPED_TRACE(load);
    EXPECT_FALSE(f().Check("CheckArKr").Visible());
    // Argon/2 is in use and would enable this line on another scan unit, as the special value test
    // shows.
    EXPECT_FALSE(f().Check("CheckLine477").Enabled());
    for (const char* name : {"CheckProgrAOTF", "CmdLaserConnect", "CheckNLO", "CheckLineIR", "CheckBMIR",
                             "OptionNLOLaserMaiTai", "CheckLine413", "CmdApplyNLOWavelength"})
      EXPECT_FALSE(f().Get<forms::Control>(name).Enabled()) << name;
    // Later steps enable what is in use: the UV laser's lines, the driver's port.
    EXPECT_TRUE(f().Check("CheckLine351").Enabled());
    EXPECT_TRUE(f().Combo("ComboConnectionAOTF").Enabled());
    EXPECT_TRUE(f().Check("CheckLine514").Enabled());
    f().Tabs().SetTab(2);
    f().Tabs().SetTab(0);
  }
}

TEST_F(LaserModulePage, AMissingDiodeLaserComesFromTheTemplate) {
  // Both rows are deleted, the laser and its model, and loading has to restore both. The restored
  // laser arrives as "Do not use", so neither its box nor its 405 nm line is offered as in use.
  Start("DELETE FROM [Available Lasers] WHERE [ID Available] = 'Laser Diode 405';"
        "DELETE FROM [Potential Lasers] WHERE [ID Potential] = 'LD 405'");
  EXPECT_EQ(Status("Laser Diode 405"), "Do not use");
  EXPECT_EQ(Field("Available Lasers", "Laser Diode 405", "Control"), "Diode Switch");
  EXPECT_TRUE(Tools::RecordExists(*SystemDatabase(), "Potential Lasers", "ID Potential", "LD 405"));
  EXPECT_FALSE(f().Check("CheckBlueLaser").Checked());
  EXPECT_FALSE(f().Check("CheckLine405").Enabled());
}

// A line counts as in use with a channel other than 0, a status other than "Do not use" and Not
// Include unset; 'Dummy' is a usable status. Wavelengths above 650 nm belong to the IR box: 651
// checks it and fills the wavelength field, while 650 does neither and has no box in the list.
TEST_F(LaserModulePage, OnlyUsableLinesWithAChannelAreShownInUse) {
  struct Case {
    const char* row;
    const char* lines;
    bool ir;
    const char* wavelength;
  };
  const Case cases[] = {{"(458, ' ', 0, 0, 'AOTF Driver', 0, 'AOTF Vis')", "405 488 543", false, ""},
                        {"(458, 'Do not use', 0, 4, 'AOTF Driver', 0, 'AOTF Vis')", "405 488 543", false, ""},
                        {"(458, 'Dummy', 0, 4, 'AOTF Driver', 0, 'AOTF Vis')", "405 458 488 543", false, ""},
                        {"(800, ' ', 0, 6, 'AOTF Driver', 0, 'AOTF Vis')", "405 488 543", true, "800"},
                        {"(651, ' ', 0, 6, 'AOTF Driver', 0, 'AOTF Vis')", "405 488 543", true, "651"},
                        {"(650, ' ', 0, 6, 'AOTF Driver', 0, 'AOTF Vis')", "405 488 543", false, ""},
                        {"(458, ' ', -1, 4, 'AOTF Driver', 0, 'AOTF Vis')", "405 488 543", false, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    // The line's record in place of the installed one, with a calibration.
    Start(std::string("DELETE FROM [Available Attenuator Channels] WHERE [Wavelength] = 458;"
                      "INSERT INTO [Calibration Attenuator Channels] ([Wavelength]) VALUES (0);"
                      "INSERT INTO [Available Attenuator Channels] ([Wavelength], [Status], [Not Include], [Channel No], "
                      "[Available AOM Driver], [Calibration Wavelength], [ID Available AOM]) VALUES ") +
          c.row);
    EXPECT_EQ(CheckedLines(), c.lines);
    EXPECT_EQ(f().Check("CheckLineIR").Checked(), c.ir);
    EXPECT_EQ(f().Text("ENLOWavelength").Text(), c.wavelength);
  }
}

// With several tunable lasers in use the first in the order Titanium:Sapphire, Mai Tai, Chameleon
// decides the option, the connection and NloLaserId.
TEST_F(LaserModulePage, TheTunableLaserKindDecidesItsControls) {
  const std::string kinds =
      "UPDATE [Available Lasers] SET [Control] = 'COM1' WHERE [ID Available] = 'Mai Tai';"
      "UPDATE [Available Lasers] SET [Control] = 'Null' WHERE [ID Available] = 'Chameleon';";
  struct Case {
    const char* inUse;
    const char* option;
    int irEnabled;  // -1: the off-line laser leaves it as it was
    const char* connection;
  };
  const Case cases[] = {{"'Titanium:Sapphire', 'Mai Tai'", "OptionNLOLaserOffline", -1, ""},
                        {"'Mai Tai', 'Chameleon'", "OptionNLOLaserMaiTai", 1, "COM1"},
                        {"'Chameleon'", "OptionNLOLaserChameleon", 1, "Null"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inUse);
    Start(kinds + InUse(c.inUse));
    EXPECT_TRUE(f().Check("CheckNLO").Checked());
    EXPECT_TRUE(f().Option(c.option).Value());
    if (c.irEnabled >= 0) EXPECT_EQ(f().Check("CheckLineIR").Enabled(), c.irEnabled == 1);
    EXPECT_EQ(f().Combo("ComboConnectionNLOLaser").Text(), c.connection);
    // Any text enables the combo box, including the word "Null" stored as the Chameleon's control;
    // only an empty connection leaves it disabled.
    EXPECT_EQ(f().Combo("ComboConnectionNLOLaser").Enabled(), *c.connection != 0);
    EXPECT_FALSE(f().Check("CheckBlueLaser").Enabled());
    EXPECT_FALSE(f().Check("CheckEnterprise").Enabled());
    // Cuts out the first quoted name: in "'Mai Tai', 'Chameleon'" the closing quote is at index 8,
    // so 7 characters are taken from index 1.
    EXPECT_EQ(f().NloLaserId, std::string(c.inUse).substr(1, std::string(c.inUse).find('\'', 1) - 1));
  }
}

// UV and tunable lasers exclude each other in both directions: here the UV laser disables the
// tunable controls, and in the test before a tunable laser disabled the Enterprise box.
TEST_F(LaserModulePage, AUvLaserInUseDisablesTheTunableLaser) {
  Start(InUse("'Krypton 413'") + "UPDATE [Available Lasers] SET [Control] = 'COM7' WHERE [ID Available] = 'Krypton 413'");
  EXPECT_EQ(f().Combo("ComboConnectionUVLaser").Text(), "COM7");
  EXPECT_TRUE(f().Combo("ComboConnectionUVLaser").Enabled());
  EXPECT_EQ(EnabledLines(), "405 413 458 488 514 543");
  for (const char* name : {"CheckNLO", "OptionNLOLaserOffline", "OptionNLOLaserMaiTai", "OptionNLOLaserChameleon"})
    EXPECT_FALSE(f().Get<forms::Control>(name).Enabled()) << name;
}

TEST_F(LaserModulePage, TheIrCaptionKeepsTheLastTunableWavelength) {
  Start("UPDATE [Available Laser Wavelength] SET [Wavelength] = 910 WHERE [ID Available] = 'Mai Tai';" +
        InUse("'Mai Tai'"));
  EXPECT_EQ(f().NloWavelength, 910);
  EXPECT_EQ(f().Check("CheckLineIR").Caption(), "910 nm");
  EXPECT_EQ(f().Text("ENLOWavelength").Text(), "");  // no IR channel in use
  Tools::UpdateField("Available Lasers", "ID Available", "Mai Tai", "Status", COleVariant("Do not use"));
  // The reload clears the box because the laser is out of use, but does not reset the wavelength
  // to the 800 nm shown on a new installation.
  f().LoadLaserModulePage();
  EXPECT_FALSE(f().Check("CheckNLO").Checked());
  EXPECT_EQ(f().Check("CheckLineIR").Caption(), "910 nm");
  EXPECT_EQ(f().NloWavelength, 910);
}

TEST_F(LaserModulePage, AChannelHeldTwiceIsReportedAndNothingChanged) {
  // The script has to exist before Start, since the box already opens during the first load.
  tool::DialogScript script({});
  // The 488 nm line holds channel 2 as well. The conflict is only reported: both lines stay
  // checked and the tables stay as they are.
  Start("UPDATE [Available Attenuator Channels] SET [Channel No] = 2 WHERE [Wavelength] = 543");
  EXPECT_EQ(script.Boxes(), std::vector<std::string>{"Channels are multiple checked, you must change !|Setarn"});
  const auto before = tool::DumpDatabase(*SystemDatabase());
  f().Tabs().SetTab(2);
  // The count is still 1, so changing the tab does not repeat the report.
  EXPECT_EQ(script.Boxes().size(), 1u);
  EXPECT_EQ(tool::DumpDatabase(*SystemDatabase()), before);
  EXPECT_EQ(CheckedLines(), "405 488 543");
}

TEST_F(LaserModulePage, TheLedControlFollowsTheHeads) {
  Start();
  // With the handlers off, setting the options below writes nothing itself; the control text can
  // only change through the explicit load.
  f().HandlersActive = false;
  struct Case {
    const char* head;
    const char* fcs;
    const char* led;
  };
  // The installed system has both heads: its start wrote both lights.
  const Case cases[] = {{"OptionButtonHeadNone", "OptionButtonFCSNone", "REG100,FCS_LED"},  // left as it was
                        {"OptionButtonHeadBasePort", "OptionButtonFCSSideport", "REG100,FCS_LED"},
                        {"OptionButtonHeadNone", "OptionButtonFCSSideport", "FCS_LED"},
                        {"OptionButtonHeadBasePort", "OptionButtonFCSNone", "FCS_LED"}};  // left as it was
  // The cases build on each other, as Start runs only once. The last one expects "FCS_LED" because
  // the third wrote it and a base port head without FCS writes nothing; in another order the
  // expected texts would differ.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.head) + " " + c.fcs);
    f().Option(c.head).SetValue(true);
    f().Option(c.fcs).SetValue(true);
    f().LoadLaserModulePage();
    EXPECT_EQ(Field("Available Lasers", "Argon", "Control LED"), c.led);
    // The Chameleon is not in use, so the text is written to lasers out of use too.
    EXPECT_EQ(Field("Available Lasers", "Chameleon", "Control LED"), c.led);
  }
}

TEST_F(LaserModulePage, ANestedLoadReturnsAtOnce) {
  Start();
  // Setting the flag by hand imitates a load in progress. The inner call must touch neither the
  // cleared box nor HandlersActive, both of which a full load would set again.
  f().LaserPageBusy = true;
  f().HandlersActive = false;
  // The handlers are off, so clearing the box leaves the laser's status in the database alone and
  // the later load can check it again.
  f().Check("CheckArgon").SetValue(0);
  f().LoadLaserModulePage();
  EXPECT_FALSE(f().Check("CheckArgon").Checked());
  EXPECT_FALSE(f().HandlersActive);
  f().LaserPageBusy = false;
  f().LoadLaserModulePage();
  EXPECT_TRUE(f().Check("CheckArgon").Checked());
}

TEST_F(LaserModulePage, ADatabaseErrorLeavesThePageReadyForTheNextLoad) {
  Start();
  tool::DialogScript script({});
  // The load depends on this stored query, so removing it makes the next load fail partway
  // through.
  SystemDatabase()->DeleteQueryDef("Ketra Attenuator Channels");
  f().Tabs().SetTab(2);
  // rfind with position 0 matches only at the start of the text, so the message has to begin with
  // these words.
  EXPECT_EQ(f().Message().rfind("The change was undone", 0), 0u) << f().Message();
  EXPECT_EQ(script.Boxes().size(), 1u);
  // A flag left set would make each later load return at once, as the nested one does, and the
  // page would never be filled again.
  EXPECT_FALSE(f().LaserPageBusy);
  EXPECT_TRUE(f().HandlersActive);
}

}  // namespace
