/*
 * Checks how the laser page's switches for attenuator drivers, AOTF lines and collimators change
 * the system database. The tests start the form on an installed database, altered by SQL where
 * needed, then press a control or call the form's setter and compare the stored fields and line
 * records. Since the form writes as soon as a control is used, no storing step comes between the
 * action and the comparison. The resets also run against scripted answers to their message boxes.
 */
#include <gtest/gtest.h>

#include "configtool/mainwindow/tests/LaserPageFixture.h"
#include "configtool/testing/DialogScript.h"
#include "platform/win/MessageBox.h"

namespace {

using namespace yrel::setarn;
namespace tool = yrel::setarn::testing;

// Lines of the UV AOTF and of the programmable one, in this table order.
constexpr const char* kAotfLines =
    "INSERT INTO [Available Attenuator Channels] ([Wavelength], [Status], [Not Include], [Channel No], [Available AOM Driver], [Calibration Wavelength], [ID Available AOM]) VALUES (364, ' ', 0, 6, 'AOTF Driver', 0, 'AOTF UV');"
    "INSERT INTO [Available Attenuator Channels] ([Wavelength], [Status], [Not Include], [Channel No], [Available AOM Driver], [Calibration Wavelength], [ID Available AOM]) VALUES (413, ' ', -1, 4, 'AOTF Driver', 0, 'AOTF UV');"
    "INSERT INTO [Available Attenuator Channels] ([Wavelength], [Status], [Not Include], [Channel No], [Available AOM Driver], [Calibration Wavelength], [ID Available AOM]) VALUES (351, ' ', 0, 5, 'AOTF Driver', 0, 'AOTF UV');"
    "INSERT INTO [Available Attenuator Channels] ([Wavelength], [Status], [Not Include], [Channel No], [Available AOM Driver], [Calibration Wavelength], [ID Available AOM]) VALUES (900, ' ', 0, 0, 'AOTF Driver', 0, 'AOTF UV');"
    "UPDATE [Available Attenuator Channels] SET [ID Available AOM] = 'AOTF 4 PR' WHERE [Wavelength] IN (488, 543);"
    "INSERT INTO [Available Attenuator Channels] ([Wavelength], [Status], [Not Include], [Channel No], [Available AOM Driver], [Calibration Wavelength], [ID Available AOM]) VALUES (633, ' ', -1, 1, 'AOTF Driver', 0, 'AOTF 4 PR');";

// Adds a reader for the AOTF line table, whose rows show what the driver switches did to channel
// numbers and kinds.
class AotfDrivers : public tool::LaserPageFixture {
 protected:
  // "channel:line:kind" of every AOTF line record.
  std::vector<std::string> AotfLines() {
    // The query names no order, so the rows come as the table holds them; the tests compare whole
    // lists and rely on channels 1 to 6 arriving in that order.
    std::vector<std::string> rows;
    CDaoRecordset lines(SystemDatabase());
    lines.Open(dbOpenSnapshot, "SELECT * FROM [Available AOTF Lines]");
    for (; !lines.IsEOF(); lines.MoveNext())
      rows.push_back(Tools::NullToEmpty(lines.GetFieldValue("Channel")) + ":" +
                     Tools::NullToEmpty(lines.GetFieldValue("Line")) + ":" +
                     Tools::NullToEmpty(lines.GetFieldValue("Kind of Wavelength Change")));
    return rows;
  }
};

TEST_F(AotfDrivers, TheUvAotfNumbersItsIncludedLinesInTableOrder) {
  Start(kAotfLines);
  f().SetUvAotfInUse(true);
  EXPECT_EQ(Field("Available AOMs", "AOTF UV", "Status"), " ");
  // 364 nm on channel 6 first, then 351 nm on 5; 413 nm is not included, 900 nm has no line record.
  EXPECT_EQ(AotfLines(), (std::vector<std::string>{"1:3:fixed", "2:2:switchable", "3:1:fixed", "4:4:fixed",
                                                   "5:2:fixed", "6:1:fixed"}));
  // Taken out of use, the two lines are numbered on from 5, again in table order: channel 6 gets 5
  // and channel 5 gets 6.
  f().SetUvAotfInUse(false);
  EXPECT_EQ(Field("Available AOMs", "AOTF UV", "Status"), "Do not use");
  EXPECT_EQ(AotfLines(), (std::vector<std::string>{"1:3:fixed", "2:2:switchable", "3:1:fixed", "4:4:fixed",
                                                   "5:6:fixed", "6:5:fixed"}));
}

// Switches the driver off and on again. Its interface follows its status both times, and so does
// the kind of its lines.
TEST_F(AotfDrivers, TheProgrammableAotfMakesItsLinesSwitchable) {
  Start(kAotfLines);
  // Press toggles, so the box has to start checked for the first press to mean off.
  ASSERT_TRUE(f().Check("CheckProgrAOTF").Checked());
  f().Check("CheckProgrAOTF").Press();  // off
  EXPECT_EQ(Field("Available AOM Drivers", "AOTF Driver", "Status"), "Do not use");
  EXPECT_EQ(Field("Available Interfaces", "COM8", "Status"), "Do not use");
  EXPECT_FALSE(f().Combo("ComboAOTFChannels").Enabled());
  EXPECT_FALSE(f().Combo("ComboConnectionAOTF").Enabled());  // the page was loaded again
  EXPECT_EQ(f().Message(), "");
  // Row 1 is channel 2, the 488 nm line of this AOTF. Row 0 is channel 1, whose 633 nm line is
  // marked as not included, and stays fixed throughout.
  EXPECT_EQ(AotfLines()[1], "2:2:fixed");
  EXPECT_EQ(AotfLines()[0], "1:3:fixed");
  f().Check("CheckProgrAOTF").Press();  // on
  EXPECT_EQ(Field("Available AOM Drivers", "AOTF Driver", "Status"), " ");
  EXPECT_EQ(Field("Available Interfaces", "COM8", "Status"), " ");
  EXPECT_EQ(Field("Available Interfaces", "COM8", "Baud Rate"), "19200");  // the driver's settings
  EXPECT_TRUE(f().Combo("ComboAOTFChannels").Enabled());
  EXPECT_TRUE(f().Check("CheckProgrAOTF").Checked());
  // 488 and 543 nm (channels 2 and 3) are its lines; 633 nm on channel 1 is not included.
  EXPECT_EQ(AotfLines(), (std::vector<std::string>{"1:3:fixed", "2:2:switchable", "3:1:switchable", "4:4:fixed",
                                                   "5:5:fixed", "6:6:fixed"}));
}

// A driver whose [Control] is null names no port, so both presses must leave the interface table
// equal to the copy taken before them, while the driver's own status still changes.
TEST_F(AotfDrivers, ADriverWithoutInterfaceTouchesNoInterfaceRecord) {
  // The ports of the CAN bus and the piezo stage as their re-apply leaves them, so only the driver could change them.
  Start("UPDATE [Available AOM Drivers] SET [Control] = NULL WHERE [ID Available] = 'AOTF Driver';"
        "UPDATE [Available Interfaces] SET [Status] = ' ' WHERE [ID Available] IN ('COM1', 'COM9')");
  const auto interfaces = tool::DumpDatabase(*SystemDatabase())["table Available Interfaces"];
  f().Check("CheckProgrAOTF").Press();
  EXPECT_EQ(tool::DumpDatabase(*SystemDatabase())["table Available Interfaces"], interfaces);
  f().Check("CheckProgrAOTF").Press();
  EXPECT_EQ(Field("Available AOM Drivers", "AOTF Driver", "Status"), " ");
  EXPECT_EQ(tool::DumpDatabase(*SystemDatabase())["table Available Interfaces"], interfaces);
  // The missing interface is reported in the message line, and the driver is put in use all the
  // same.
  EXPECT_NE(f().Message().find("No Interface"), std::string::npos) << f().Message();
}

// Counts of 6 and 4 have models of their own; 5 and 7 both give the five-channel model.
TEST_F(AotfDrivers, TheChannelCountChoosesTheDriverModel) {
  Start();
  const std::pair<const char*, const char*> cases[] = {{"6", "AA.MOD.6C"}, {"5", "AA.MOD.5C"}, {"7", "AA.MOD.5C"},
                                                       {"4", "AA.MOD.4C"}};
  forms::ComboBox& channels = f().Combo("ComboAOTFChannels");
  // The loop asserts that the text is accepted, so the extra count is first added to the list.
  channels.AddItem("7");
  for (const auto& [text, model] : cases) {
    SCOPED_TRACE(text);
    ASSERT_TRUE(channels.SetText(text));
    EXPECT_EQ(Field("Available AOM Drivers", "AOTF Driver", "ID Potential"), model);
  }
  // With the handlers off a changed text must not reach the database: the model stays that of the
  // last case, 4, although 6 would choose "AA.MOD.6C".
  f().HandlersActive = false;
  channels.SetText("6");
  EXPECT_EQ(Field("Available AOM Drivers", "AOTF Driver", "ID Potential"), "AA.MOD.4C");
}

// Presses both resets in each case. Answering no has to leave the whole database as it was;
// answering yes is checked row by row, with and without a KALTOR scan unit.
TEST_F(AotfDrivers, TheResetsAskFirstAndWriteTheStandardValues) {
  struct Case {
    bool kaltor;
    int answer;
  };
  const Case cases[] = {{false, IDNO}, {false, IDYES}, {true, IDYES}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kaltor ? "KALTOR " : "") + (c.answer == IDYES ? "yes" : "no"));
    // The KALTOR case also gets a table of channel controls, created before the form loads.
    Start(c.kaltor ? std::string(tool::kKaltor) +
                         "CREATE TABLE [Available Channel Controls] ([Channel No] LONG, [Control Attenuation] TEXT(50));"
                   : std::string());
    const auto before = tool::DumpDatabase(*SystemDatabase());
    // No dialogs are expected, only two message boxes, one for each button, and both get the same
    // answer.
    tool::DialogScript script({}, {c.answer, c.answer});
    f().Button("CmdAOMReset").Press();
    f().Button("CmdResetAOMCalibration").Press();
    EXPECT_EQ(script.Boxes(), (std::vector<std::string>{"Are You sure ?|Reset AOM frequency to standard values",
                                                        "Are You sure ?|Reset all AOTF calibration data"}));
    const auto after = tool::DumpDatabase(*SystemDatabase());
    if (c.answer != IDYES) {
      EXPECT_EQ(after, before);
      continue;
    }
    // Only the NLO driver's row gets the standard values; the row before it must come through
    // unchanged.
    EXPECT_EQ(after.at("table Calibration AOM Drivers")[2], "NLO AOM Driver|1|110|690|1064|85|135|");
    EXPECT_EQ(after.at("table Calibration AOM Drivers")[1], before.at("table Calibration AOM Drivers")[1]);
    // One value of the calibration rows depends on the scan unit: 999 for a KALTOR, otherwise 1.
    const std::string b1 = c.kaltor ? "999" : "1";
    const auto& calibrations = after.at("table Calibration Attenuator Channels");
    // Every line of the instrument: 405, 458, 488, 514 and 543 nm.
    ASSERT_EQ(calibrations.size(), 6u);
    // Six entries for five lines: entry 0 is not a line, so 488 nm, the third, is entry 3 and 543
    // nm, the fifth, is entry 5.
    EXPECT_EQ(calibrations[3], "488|1|0|100|0|0|0|0|0|0|0|0|0|0|" + b1 + "|0|0|0|0|0|0|0|0|0|");
    EXPECT_EQ(calibrations[5], "543|1|0|100|0|0|0|0|0|0|0|0|0|0|" + b1 + "|0|0|0|0|0|0|0|0|0|");
  }
}

// The runs of blanks belong to the captions and are compared exactly.
TEST_F(AotfDrivers, TheLaserLinesControlsCarryTheirCaptions) {
  Start();
  EXPECT_EQ(f().Check("CheckProgrAOTF").Caption(), "Programmable        AOTF");
  EXPECT_EQ(f().Button("CmdResetAOMCalibration").Caption(), "        Reset              AOM/AOTF          Calibration");
  EXPECT_EQ(f().Button("CmdAOMReset").Caption(), "AOM Frequency          Reset");
  EXPECT_EQ(f().Caption("Label28").Caption(), "AOTF Driver Channels");
}

TEST_F(AotfDrivers, ACollimatorTheWorkingCopyLacksComesFromTheTemplate) {
  Start();
  // An empty name is tried first; the calls after it must still work as usual.
  f().SetCollimatorInUse("", true);
  f().SetCollimatorInUse("FCS Collimator", true);
  EXPECT_EQ(Field("Available Collimators", "FCS Collimator", "Status"), " ");
  EXPECT_EQ(Field("Available Switches", "MainShutter1", "Next Optical Device"), "C/\"FCS Collimator\"");
  EXPECT_EQ(Field("Available Switches", "MainShutter2", "Next Optical Device"), "");  // untouched
  // VIS also brings its servo and the default position shown on the form. Off again, MainShutter1
  // leads to "none" and does not return to the FCS collimator set above.
  f().SetCollimatorInUse("VIS", true);
  EXPECT_EQ(f().Caption("LDefaultVis").Caption(), "30");
  EXPECT_EQ(Field("Available Servos", "Servo Vis", "Status"), " ");
  f().SetCollimatorInUse("VIS", false);
  EXPECT_EQ(Field("Available Collimators", "VIS", "Status"), "Do not use");
  EXPECT_EQ(Field("Available Servos", "Servo Vis", "Status"), "Do not use");
  EXPECT_EQ(Field("Available Switches", "MainShutter1", "Next Optical Device"), "none");
  EXPECT_EQ(f().Caption("LDefaultVis").Caption(), "");
}

}  // namespace
