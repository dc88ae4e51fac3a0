/*
 * Switches laser lines on and off, through their check boxes or directly through SwitchLaserLine,
 * and checks which attenuator channel each line gains, keeps or loses. The results are read from
 * the channel table, where a line switched off has Not Include set and mostly channel 0, while its
 * status stays as it was. When no channel is free, a visible line can get one through the change
 * dialog, whereas a UV line takes its preferred channel from the holder. Further tests cover the
 * drive frequencies, the table built at start, the Kaltor servos and the tunable IR line.
 */
#include <gtest/gtest.h>

#include <string>

#include "configtool/dialogs/FormChangeLaserLine.h"
#include "configtool/mainwindow/Form1.h"
#include "configtool/testing/DialogScript.h"
#include "configtool/testing/InstalledTool.h"
#include "configtool/tools/SystemDatabase.h"
#include "configtool/tools/Tools.h"
#include "platform/base/AccessToken.h"

namespace {

using namespace yrel::setarn;
namespace tool = yrel::setarn::testing;

Form1Options Quick() {
  Form1Options options;
  options.wait = [](long) {};
  return options;
}

// A missing row keeps these defaults. Channel -1 cannot be mistaken for 0, which is stored for a
// line without a channel.
struct Line {
  bool exists = false;
  std::string status;
  long channel = -1;
  bool notInclude = false;
};

// Reads the first row with this wavelength, so a second row for the same line would go unnoticed
// here.
Line ReadLine(long wavelength) {
  CDaoRecordset lines(SystemDatabase());
  lines.Open(dbOpenSnapshot, "SELECT * FROM [Available Attenuator Channels] WHERE [Wavelength] = ?",
             {COleVariant(static_cast<double>(wavelength))});
  Line line;
  if (lines.IsEOF()) return line;
  line.exists = true;
  line.status = Tools::NullToEmpty(lines.GetFieldValue("Status"));
  // std::stol throws on an empty text, so a row with a null channel number ends the test with an
  // exception instead of passing as channel 0.
  line.channel = std::stol(Tools::NullToEmpty(lines.GetFieldValue("Channel No")));
  // The flag is stored as -1 when set, as the inserted rows below show, so it is converted and not
  // compared with 1.
  line.notInclude = Tools::IsTrue(lines.GetFieldValue("Not Include"));
  return line;
}

std::string Field(const char* table, const char* id, const char* field) {
  return Tools::NullToEmpty(Tools::LookupField(table, "ID Available", id, field));
}

// The 30 mW argon laser in use: its lines 458 to 514 nm can be switched.
constexpr const char* kArgon2 = "UPDATE [Available Lasers] SET [Status] = ' ' WHERE [ID Available] = 'Argon/2';";

class LaserLines : public ::testing::Test {
 protected:
  // May be called repeatedly in one test: the loops call it for each case, so that every case
  // begins with a new installation and a new form and sees nothing of the lines switched before.
  void Start(const std::string& sql = "") {
    tool::InstallTool();
    if (!sql.empty()) tool::ExecuteOnSystemDatabase(sql);
    form_ = std::make_unique<Form1>(Quick());
    form_->Load();
    ASSERT_TRUE(SystemDatabase()) << form_->Message();
  }
  void TearDown() override {
    form_.reset();
    yrel::platform::SetTokenGroupsForTesting(std::nullopt);
  }
  Form1& f() { return *form_; }
  std::unique_ptr<Form1> form_;
};

// The visible range includes both its ends, 450 and 650 nm. Without the programmable AOTF, 450
// keeps channel 4 while 449 drops to 0, and 650 keeps it while 651 drops to 0. With the
// programmable AOTF each of the tested lines ends on 0.
TEST_F(LaserLines, SwitchingOffFollowsTheWavelengthAndKeepsTheStatus) {
  struct Case {
    long wavelength;
    bool programmable;
    long channel;
    bool notInclude;
  };
  // Every line switched off is left out, so no switchable channel offers it
  // again; only a visible line without the programmable AOTF keeps its channel.
  const Case cases[] = {{449, false, 0, true}, {449, true, 0, true},  {450, false, 4, true}, {450, true, 0, true},
                        {650, false, 4, true}, {650, true, 0, true},  {651, false, 0, true}, {419, true, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.wavelength) + (c.programmable ? " programmable" : ""));
    Start("INSERT INTO [Available Attenuator Channels] ([Wavelength], [Status], [Not Include], [Channel No], [Available AOM Driver], [Calibration Wavelength], [ID Available AOM]) VALUES (" + std::to_string(c.wavelength) +
          ", ' ', 0, 4, 'AOTF Driver', 0, 'AOTF Vis')");
    f().Check("CheckProgrAOTF").SetChecked(c.programmable);
    long preferred = 0;
    f().SwitchLaserLine(c.wavelength, false, preferred, false);
    const Line line = ReadLine(c.wavelength);
    EXPECT_EQ(line.channel, c.channel);
    EXPECT_EQ(line.notInclude, c.notInclude);
    // Being switched off is recorded in Not Include alone; the blank status still marks the record
    // as usable.
    EXPECT_EQ(line.status, " ");
  }
}

TEST_F(LaserLines, VisibleLinesTakeTheDriversChannelsAndALineWithoutOneStaysOff) {
  Start(kArgon2);  // 405 nm on 1, 488 on 2, 543 on 3; a four-channel AOTF driver
  f().Check("CheckLine458").Press();
  EXPECT_EQ(ReadLine(458).channel, 4);  // merged from the template
  EXPECT_EQ(ReadLine(458).status, " ");
  EXPECT_FALSE(ReadLine(458).notInclude);
  EXPECT_TRUE(f().Check("CheckLine458").Checked());
  // Channels 1 to 4 are now held by 405, 488, 543 and 458 nm, so the four-channel driver has none
  // left for this line. The press is taken back: the box ends unchecked.
  f().Check("CheckLine477").Press();
  const Line off = ReadLine(477);
  EXPECT_EQ(off.channel, 0);
  EXPECT_TRUE(off.notInclude);
  EXPECT_FALSE(f().Check("CheckLine477").Checked());
  EXPECT_EQ(f().Message(), "Line 477 nm has no free attenuator channel and stays off.");
  // A line switched off and on gets the channel it had at start.
  f().Check("CheckLine488").Press();
  f().Check("CheckLine458").Press();
  // Channels 2 and 4 are both free at this press. That 488 nm still ends on 2 afterwards shows
  // that a line returns to its start channel and not to the lowest free one by chance of order.
  f().Check("CheckLine458").Press();
  f().Check("CheckLine488").Press();
  EXPECT_EQ(ReadLine(488).channel, 2);
  EXPECT_TRUE(f().Check("CheckLine488").Checked());
}

// The inserted 458 nm line holds channel 4, the last free one, so pressing 477 nm has to open the
// dialog. Confirming 488 moves channel 2 from 488 to 477 nm; in the other cases 488 nm keeps it
// and 477 nm stays off.
TEST_F(LaserLines, TheChangeDialogFreesTheChosenLinesChannelOrLeavesTheLineOff) {
  struct Case {
    const char* name;
    yrel::platform::UiAnswer answer;
    long channel477, channel488;
    const char* message;
  };
  // The number in an answer is the button, 1 for OK and 2 for Cancel, and the text is what is
  // entered. "488 OR 1=1" must be refused as a whole, not read as 488 from its leading digits.
  const Case cases[] = {
      {"the user frees 488 nm", {1, "488"}, 2, 0, "Line 488 nm switched off: its channel goes to Line 477 nm."},
      {"the user cancels", {2, ""}, 0, 2, "Line 477 nm has no free attenuator channel and stays off."},
      {"a typed text that is no wavelength", {1, "488 OR 1=1"}, 0, 2,
       "Line 477 nm has no free attenuator channel and stays off."},
      {"a wavelength no line has", {1, "600"}, 0, 2, "Line 477 nm has no free attenuator channel and stays off."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(std::string(kArgon2) +
          "INSERT INTO [Available Attenuator Channels] ([Wavelength], [Status], [Not Include], [Channel No], [Available AOM Driver], [Calibration Wavelength], [ID Available AOM]) VALUES (458, ' ', 0, 4, 'AOTF Driver', 0, 'AOTF Vis')");
    tool::DialogScript script({c.answer});
    f().Check("CheckLine477").Press();
    EXPECT_EQ(script.Dialogs(), std::vector<std::string>{"Change Laserline"});
    EXPECT_EQ(ReadLine(477).channel, c.channel477);
    // For both lines the flag and the channel must agree: Not Include is set exactly when the
    // channel is 0.
    EXPECT_EQ(ReadLine(477).notInclude, c.channel477 == 0);
    const Line other = ReadLine(488);
    EXPECT_EQ(other.channel, c.channel488);
    EXPECT_EQ(other.notInclude, c.channel488 == 0);  // never in use without a channel
    EXPECT_EQ(f().Check("CheckLine477").Checked(), c.channel477 != 0);
    EXPECT_EQ(f().Message(), c.message);
  }
}

// None of the three inserted rows may appear in a list: 458 nm is on channel 7, 477 nm has channel
// 0, and 514 nm has a channel but the status "Do not use".
TEST_F(LaserLines, TheChangeDialogOffersOnlyLinesHoldingAChannel) {
  Start("INSERT INTO [Available Attenuator Channels] ([Wavelength], [Status], [Not Include], [Channel No], [Available AOM Driver], [Calibration Wavelength], [ID Available AOM]) VALUES (458, ' ', 0, 7, 'AOTF Driver', 0, 'AOTF Vis');"
        "INSERT INTO [Available Attenuator Channels] ([Wavelength], [Status], [Not Include], [Channel No], [Available AOM Driver], [Calibration Wavelength], [ID Available AOM]) VALUES (477, ' ', 0, 0, 'AOTF Driver', 0, 'AOTF Vis');"
        "INSERT INTO [Available Attenuator Channels] ([Wavelength], [Status], [Not Include], [Channel No], [Available AOM Driver], [Calibration Wavelength], [ID Available AOM]) VALUES (514, 'Do not use', 0, 4, 'AOTF Driver', 0, 'AOTF Vis')");
  // A visible line is offered the visible lines only, a UV line the UV ones.
  const std::pair<long, std::vector<std::string>> cases[] = {{477, {"488", "543"}}, {364, {"405"}}};
  for (const auto& [wavelength, offered] : cases) {
    SCOPED_TRACE(wavelength);
    FormChangeLaserLine dialog(wavelength);
    tool::DialogScript script({{2, ""}});
    dialog.ShowModal();
    forms::ComboBox& list = dialog.LineList();
    std::vector<std::string> shown;
    for (int i = 0; i < list.ListCount(); ++i) shown.push_back(list.List(i));
    EXPECT_EQ(shown, offered);
    // Cancelling releases nothing, and 0 stands for that.
    EXPECT_EQ(dialog.ReleasedWavelength(), 0);
  }
}

// The 405 nm line does hold channel 1 and the dialog is confirmed, but the request comes from a
// visible line. The typed value is therefore refused although it is a real wavelength in use.
TEST_F(LaserLines, TheChangeDialogGivesAVisibleLineNoUvChannelWhateverIsTyped) {
  Start(kArgon2);
  FormChangeLaserLine dialog(514);
  tool::DialogScript script({{1, "405"}});
  dialog.ShowModal();
  EXPECT_EQ(dialog.ReleasedWavelength(), 0);
  EXPECT_EQ(ReadLine(405).channel, 1);
  EXPECT_FALSE(ReadLine(405).notInclude);
}

TEST_F(LaserLines, AUvLineTakingTheChannelOfAnotherSwitchesThatOneOff) {
  Start("UPDATE [Available Attenuator Channels] SET [Channel No] = 5 WHERE [Wavelength] = 405;"
        "UPDATE [Available Lasers] SET [Status] = ' ' WHERE [ID Available] IN ('Enterprise', 'Krypton 413')");
  // Channels 1 and 4 are free at this point, since 405 nm was moved to 5 and the visible lines
  // hold 2 and 3. The UV line still takes 6, so a free channel of the visible lines is no choice
  // for it.
  f().Check("CheckLine351").Press();
  EXPECT_EQ(ReadLine(351).channel, 6);
  f().Check("CheckLine413").Press();  // 5 and 6 are held: it takes its preferred 6
  EXPECT_EQ(ReadLine(413).channel, 6);
  const Line lost = ReadLine(351);
  EXPECT_EQ(lost.channel, 0);
  EXPECT_TRUE(lost.notInclude);
  EXPECT_FALSE(f().Check("CheckLine351").Checked());
  EXPECT_TRUE(f().Check("CheckLine413").Checked());
  EXPECT_EQ(f().Message(), "Line 351 nm switched off: its channel 6 goes to Line 413 nm.");
}

// The AOTF passes the line of the frequency a channel is driven at: each
// line switched on drives its channel at its own frequency (the driver's
// calibration: 405 nm at 140 MHz, falling with the inverse wavelength), and
// the other channels keep theirs.
TEST_F(LaserLines, ALineSwitchedOnDrivesItsChannelAtItsOwnFrequency) {
  Start(kArgon2);
  // A stored value that cannot be converted to a double gives -1, which lies far from any expected
  // frequency and so fails the comparison.
  const auto frequency = [](long channel) {
    COleVariant value;
    const COleVariant stored = Tools::LookupFieldByNumber("Available AOTF Lines", "Channel", channel, "Frequency");
    return SUCCEEDED(value.ChangeType(VT_R8, &stored)) ? value.dblVal : -1.0;
  };
  const double before2 = frequency(2);
  f().Check("CheckLine405").Press();  // channel 1 freed
  struct Step {
    const char* box;
    long wavelength;
  } steps[] = {{"CheckLine514", 514}, {"CheckLine458", 458}, {"CheckLine405", 405}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.wavelength);
    f().Check(step.box).Press();
    const Line line = ReadLine(step.wavelength);
    // Which channel a line gets is left open; the test follows the one recorded. It stops here if
    // there is none, as channel 0 has no frequency to compare.
    ASSERT_GT(line.channel, 0);
    // For 514 nm this is 56700 / 514 = 110.311 MHz, for 458 nm 123.799 MHz and for 405 nm 140 MHz.
    EXPECT_NEAR(frequency(line.channel), 405.0 * 140.0 / double(step.wavelength), 0.001);
  }
  EXPECT_EQ(frequency(2), before2) << "488 nm's channel is left as it was";
}

// With three driver lines, channels 1 to 3 are all held, by 405, 488 and 543 nm. The preferred
// channel 1 belongs to a UV line, so 514 nm ends with 0 and does not push the holder out.
TEST_F(LaserLines, AVisibleLineNeverTakesAUvChannel) {
  Start("UPDATE [Available AOM Drivers] SET [Lines] = 3 WHERE [ID Available] = 'AOTF Driver'");
  long preferred = 1;  // held by the 405 nm line
  f().SwitchLaserLine(514, true, preferred, false);
  EXPECT_EQ(ReadLine(514).channel, 0);
  EXPECT_EQ(ReadLine(405).channel, 1);
}

// Twenty lines share six channels here, so the table has to grow with the lines and not with the
// channels. 1 + w % 6 stays within 1 to 6; for 619 the remainder is 1, which gives channel 2.
TEST_F(LaserLines, TheStartTableHoldsEveryLineInUse) {
  std::string sql;
  for (int w = 600; w < 620; ++w)
    sql += "INSERT INTO [Available Attenuator Channels] ([Wavelength], [Status], [Not Include], [Channel No], [Available AOM Driver], [Calibration Wavelength], [ID Available AOM]) VALUES (" + std::to_string(w) + ", ' ', 0, " +
           std::to_string(1 + w % 6) + ", 'AOTF Driver', 0, 'AOTF Vis');";
  sql += "INSERT INTO [Available Attenuator Channels] ([Wavelength], [Status], [Not Include], [Channel No], [Available AOM Driver], [Calibration Wavelength], [ID Available AOM]) VALUES (700, 'Do not use', 0, 6, 'AOTF Driver', 0, 'AOTF Vis');";
  Start(sql);
  EXPECT_EQ(f().LineChannels.size(), 23u);  // 20 + the three installed lines; the unused one is left out
  EXPECT_EQ(f().LookupLineChannel(619), 1 + 619 % 6);
  // A wavelength without an entry reads as 0, the same value as a line without a channel.
  EXPECT_EQ(f().LookupLineChannel(800), 0);  // no IR line in use at start
}

// The missing line is looked for in the system database first and then in the template, whose
// lines are merged in on the way. The merge remains although the switch itself fails.
TEST_F(LaserLines, ALineNeitherDatabaseHoldsIsReported) {
  Start();
  long preferred = 0;
  f().SwitchLaserLine(999, true, preferred, true);
  EXPECT_EQ(f().Message(), "Line 999 nm not exist! Database Error!");
  // The template's lines were merged on the way; the three installed ones are unchanged.
  auto lines = tool::DumpDatabase(*SystemDatabase())["table Available Attenuator Channels"];
  EXPECT_EQ(lines.size(), 1u + 12u);
  EXPECT_EQ(ReadLine(488).channel, 2);
  EXPECT_FALSE(ReadLine(999).exists);
}

TEST_F(LaserLines, KaltorLinesSwitchTheirServoAndTheAttenuatorModel) {
  // The scan unit makes the form a Kaltor one. The control table links channel 5 to 'Attenuator
  // Servo 1', and the 'Dummy' status puts the 633 nm laser in use so that its box can be pressed.
  Start("UPDATE [Available Systems] SET [ID Scan Unit] = 'KQV 7 KALTOR';"
        "UPDATE [Available Attenuator Channels] SET [Not Include] = -1, [Channel No] = 0 WHERE [Wavelength] = 405;"
        "CREATE TABLE [Available Channel Controls] ([Channel No] LONG, [Control Attenuation] TEXT(50));"
        "INSERT INTO [Available Channel Controls] VALUES (5, 'Attenuator Servo 1');"
        "INSERT INTO [Available AOMs] VALUES ('Kaltor Attenuator', 'Kaltor Attenuator4', ' ', 'CANO');"
        "INSERT INTO [Available Firmware Parameters] VALUES ('Offset Servo 1', 0, 0, 'Do not use');"
        "UPDATE [Available Lasers] SET [Status] = 'Dummy' WHERE [ID Available] = 'HeNe2';");
  ASSERT_TRUE(f().IsKaltor);
  f().Check("CheckLine633").Press();
  // The channel selects the servo: 5 leads to 'Attenuator Servo 1' in the control table, and that
  // servo and its offset parameter are then put in use.
  EXPECT_EQ(ReadLine(633).channel, 5);
  EXPECT_EQ(Field("Available Servos", "Attenuator Servo 1", "Status"), " ");
  EXPECT_EQ(Field("Available Firmware Parameters", "Offset Servo 1", "Status"), " ");
  EXPECT_EQ(Field("Available AOMs", "Kaltor Attenuator", "ID Potential"), "Kaltor Attenuator5");
  // The second press switches the line off and has to reverse all three changes: the servo, its
  // offset parameter and the attenuator model.
  f().Check("CheckLine633").Press();
  EXPECT_EQ(Field("Available Servos", "Attenuator Servo 1", "Status"), "Do not use");
  EXPECT_EQ(Field("Available Firmware Parameters", "Offset Servo 1", "Status"), "Do not use");
  EXPECT_EQ(Field("Available AOMs", "Kaltor Attenuator", "ID Potential"), "Kaltor Attenuator4");
}

// The planted 760 nm channel row and the 900 nm calibration row stand for an earlier tuning.
// Switching the line on at 800 nm removes both and leaves one row for 800 nm in each table, so no
// second tunable line remains.
TEST_F(LaserLines, TheIrLineKeepsOneTunableLineAndOneCalibration) {
  Start("INSERT INTO [Potential Lasers] VALUES ('Mai Tai HP', 'NLO Laser', 800, 1500, 690, 1040);"
        "UPDATE [Available Lasers] SET [ID Potential] = 'Mai Tai HP', [Status] = ' ' WHERE [ID Available] = 'Mai Tai';"
        "INSERT INTO [Calibration Attenuator Channels] ([Wavelength], [Factor]) VALUES (900, 1);"
        "INSERT INTO [Available Attenuator Channels] ([Wavelength], [Status], [Not Include], [Channel No], [Available AOM Driver], [Calibration Wavelength], [ID Available AOM]) VALUES (760, 'Do not use', -1, 0, 'AOTF Driver', 0, 'AOTF Vis');");
  f().NloLaserId = "Mai Tai";
  f().Check("CheckLineIR").Press();
  const Line ir = ReadLine(800);
  EXPECT_EQ(ir.channel, 6);
  EXPECT_EQ(ir.status, " ");
  EXPECT_FALSE(ReadLine(760).exists);
  EXPECT_EQ(f().Text("ENLOWavelength").Text(), "800");
  EXPECT_TRUE(f().Check("CheckLineIR").Checked());
  EXPECT_EQ(f().Message(), "In Calibration Attenuator Channels was more then 1 NLO line, now deleted !");
  EXPECT_FALSE(Tools::RecordExistsByValue(*SystemDatabase(), "Calibration Attenuator Channels", "Wavelength",
                                          COleVariant(900.0)));
  EXPECT_TRUE(Tools::RecordExistsByValue(*SystemDatabase(), "Calibration Attenuator Channels", "Wavelength",
                                         COleVariant(800.0)));
}

TEST_F(LaserLines, TheIrLineWithoutATunableLaserDoesNothing) {
  Start();
  const auto before = tool::DumpDatabase(*SystemDatabase());
  EXPECT_FALSE(f().Check("CheckLineIR").Enabled());  // no tunable laser in use
  // The page has the box disabled, so it is enabled by hand to reach the handler, which must
  // itself do nothing without a tunable laser.
  f().Check("CheckLineIR").SetEnabled(true);
  f().Check("CheckLineIR").Press();
  EXPECT_EQ(tool::DumpDatabase(*SystemDatabase()), before);
}

}  // namespace
