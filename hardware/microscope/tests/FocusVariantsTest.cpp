// The speed-table focus drives (FS and Tolmarin on the CAN node), their
// table, and the FS stand's LN texts through a recording link.
#include <gtest/gtest.h>

#include <deque>
#include <memory>

#include "hardware/interfaces/InterfaceRegistry.h"
#include "hardware/microscope/CmdFocusFS.h"
#include "hardware/microscope/CmdFocusFSCan.h"
#include "hardware/microscope/CmdFocusTolmarin.h"
#include "hardware/microscope/FocusSpeedTable.h"
#include "hardware/testing/CanBusFixture.h"
#include "hardware/testing/ErrorRecorder.h"
#include "platform/instrument/FocusDrive.h"

namespace yrel::hardware {
namespace {

using Texts = std::vector<std::string>;

// The order of the fills matters: the FS fill writes its own 32 rows over the Tolmarin ones and
// leaves the rest, so row 40 still holds the Tolmarin speed that NearestRows compares at its end.
CFocusSpeedTable FsTable() {
  CFocusSpeedTable table;
  table.FillTolmarin();
  table.FillFs();
  return table;
}

CFocusSpeedTable TolmarinTable() {
  CFocusSpeedTable table;
  table.FillTolmarin();
  return table;
}

// The lookup takes the upper of the two neighbouring rows unless it is more than twice as far away
// as the lower one. For 1.7 the distances are 0.7 up and 0.1 down, so row 1 wins. The sign of the
// speed goes into the index, and a speed at or beyond the top row gives that row with a false
// result.
TEST(FocusSpeedTableTest, NearestRows) {
  const CFocusSpeedTable fs = FsTable(), tolmarin = TolmarinTable();
  struct Case {
    const CFocusSpeedTable* table;
    double speed;
    int index;
    bool inside;
  } cases[] = {
      {&fs, 10.0, 14, true},  // row 15 (10.616) is more than twice as far as row 14 (9.932)
      {&fs, -10.0, -14, true},
      {&fs, 10.6, 15, true},
      {&fs, 146500.0 / 292, 32, false},  // the top row itself
      {&fs, 9999, 32, false},
      {&tolmarin, 2.0, 2, true},  // 2.4 - 2.0 is not more than twice 2.0 - 1.6
      {&tolmarin, 1.7, 1, true},
      {&tolmarin, 0.000001, 1, true},  // never row 0 for a speed
      {&tolmarin, 0.0, 0, true},
      {&tolmarin, -400, -20, false},
  };
  for (const Case& c : cases) {
    // No case expects 99, so a lookup that leaves the index unwritten fails the check.
    int index = 99;
    EXPECT_EQ(c.table->NearestIndex(c.speed, index), c.inside) << c.speed;
    EXPECT_EQ(index, c.index) << c.speed;
  }
  // A row's speed in micrometres per second is its steps per second divided by the steps per
  // micrometre: 3100 / 292 = 10.616 for row 15.
  EXPECT_NEAR(fs.RowSpeed(15), 3100.0 / 292, 1e-12);
  EXPECT_NEAR(fs.RowSpeed(32), 501.712, 1e-3);
  EXPECT_EQ(tolmarin.Count(), 20);
  EXPECT_EQ(fs.Count(), 32);
  EXPECT_EQ(tolmarin.RowAt(70).speed, 40000u);
  EXPECT_EQ(tolmarin.RowAt(70).acceleration, 0u);  // rows beyond the count have no derived columns
  EXPECT_EQ(fs.RowAt(40).speed, tolmarin.RowAt(40).speed);  // the FS fill leaves the rows above it
}

TEST(FocusSpeedTableTest, SpeedsAndAccelerationsOfRows) {
  const CFocusSpeedTable tolmarin = TolmarinTable();
  // Starting at 1 shows that index 0 really writes a zero.
  double speed = 1;
  EXPECT_TRUE(tolmarin.SpeedForIndex(0, speed));
  EXPECT_EQ(speed, 0.0);
  EXPECT_TRUE(tolmarin.SpeedForIndex(-3, speed));
  EXPECT_NEAR(speed, -60 * 0.08, 1e-12);
  // An index beyond the 20 rows is refused, yet the speed is still filled in, with the top row's
  // 3980 * 0.08 = 318.4.
  EXPECT_FALSE(tolmarin.SpeedForIndex(25, speed));
  EXPECT_NEAR(speed, 3980 * 0.08, 1e-12);  // the top row
  // 2.4 um/s is row 2 (30 steps/s): 30 / 10 + 30 / 4 = 10 steps.
  EXPECT_NEAR(tolmarin.AccelerationDistance(2.4), 10 * 0.08, 1e-12);
  EXPECT_EQ(tolmarin.AccelerationTime(2.4), 0);
  CFocusSpeedTable divided = TolmarinTable();
  // The divisor scales the speeds read from the rows: row 2 goes from 2.4 to 1.2.
  divided.SetDivisor(2.0);
  EXPECT_NEAR(divided.RowSpeed(2), 1.2, 1e-12);
}

class FocusVariantsTest : public testing::CanBusFixture {
 protected:
  // Builds a command on the simulated CAN node, with step size and speed range taken from the
  // table. The table goes in by address, so the tests declare it before the command and it is
  // destroyed after it. Init already sends texts, which a test has to take before it checks those
  // of its own calls.
  template <class T>
  std::unique_ptr<T> Make(CFocusSpeedTable& table, bool init = true) {
    auto command = std::make_unique<T>(false);
    command->AttachSystem(false);
    command->SetInterface(InterfaceRegistry::Instance().Find("CAN1"), 0, nullptr, 0);
    command->SetStepSize(table.StepSize());
    command->SetSpeedTable(&table);
    command->SetSpeedRange(0.0, table.RowSpeed(table.Count()));
    if (init) EXPECT_TRUE(command->Init());
    return command;
  }
  // The simulated drive behind the node, for setting or reading its state without going through
  // the command.
  instrument::FocusDrive& drive() { return *gateway().Focus('A'); }
};

TEST_F(FocusVariantsTest, FsDriveOnTheCanNode) {
  CFocusSpeedTable table = FsTable();
  auto focus = Make<CCmdFocusFSCan>(table);
  EXPECT_EQ(TakeSent(), (Texts{"APZZ", "APEb", "APEb", "APZm0"}));
  EXPECT_EQ(drive().Zeroings(), 1);

  // The position is set behind the command's back, so the checks below can tell a refused SetFoc,
  // which leaves 500 and sends nothing, from the accepted zero.
  drive().SetPosition(500);
  EXPECT_FALSE(focus->SetFoc(5));
  EXPECT_TRUE(errors.Contains("SetFoc > 0"));
  EXPECT_TRUE(TakeSent().empty());
  EXPECT_EQ(drive().Position(), 500);
  EXPECT_TRUE(focus->SetFoc(0));
  EXPECT_EQ(drive().Position(), 0);

  short mode = 0;
  // Both refused calls leave no text: in the list below, APZP000000 is followed directly by the
  // text of SetMode(4, 5), which names the register first and the value second.
  EXPECT_FALSE(focus->GetMode(mode, 2));
  EXPECT_FALSE(focus->SetMode(1, 3));
  EXPECT_TRUE(focus->SetMode(4, 5));
  // 120 is above what the drive takes and goes out as 100, see APZV100 below.
  EXPECT_TRUE(focus->SetFocSpeed(120));
  EXPECT_TRUE(focus->GoFoc(10));
  EXPECT_TRUE(focus->GoFoc(-600));  // clamped to the top row
  EXPECT_TRUE(focus->StopFoc());
  // 9 is a value the drive does not answer here, so the 0 below must come from the reading.
  unsigned char trapez = 9;
  EXPECT_TRUE(focus->ReadTrapezFlag(trapez));
  EXPECT_EQ(trapez, 0);
  EXPECT_EQ(TakeSent(), (Texts{"APZP000000", "APZM5,4", "APZV100", "APZIV14", "APZIV-32", "APZIV0", "APZm1"}));
  EXPECT_NEAR(focus->CalcNearestSpeed(10), 2900.0 / 292, 1e-12);
  EXPECT_EQ(focus->CalcNearestSpeed(0), 0.0);
  // Row 14 runs at 2900 steps per second, so the distance is 290 + 725 = 1015 steps, about 3.48
  // um.
  EXPECT_NEAR(focus->CalcAccelerationDistance(10), (2900 / 10 + 2900 / 4) / 292.0, 1e-12);
  EXPECT_EQ(focus->CalcTimeForAcceleration(10), 0);
}

TEST_F(FocusVariantsTest, TolmarinRegistersComeFromTheStatusWord) {
  CFocusSpeedTable table = TolmarinTable();
  auto focus = Make<CCmdFocusTolmarin>(table);
  EXPECT_EQ(TakeSent(), (Texts{"APEb", "APEb", "APZs"}));
  struct Case {
    int reg;
    short value;
    bool asks;
  } idle[] = {{0, 1, true}, {1, 0, true}, {2, 0, false}, {7, 1, false}, {10, 0, false}, {4, 0, true}};
  // The flag in the table tells whether reading the register costs a status query. Registers 2, 7
  // and 10 are answered without a text, the others send one.
  for (const Case& c : idle) {
    short value = -1;
    EXPECT_TRUE(focus->GetMode(value, c.reg)) << c.reg;
    EXPECT_EQ(value, c.value) << c.reg;
    EXPECT_EQ(TakeSent().size(), c.asks ? 1u : 0u) << c.reg;
  }
  // Moving onto the end switch: status 1 | 8 gives register 1 = 4 | 1.
  drive().SetEndSwitch(1000000);
  // A drive that does not end its move keeps the moving bit set in the status until the register
  // is read.
  drive().SetNeverEnds(true);
  EXPECT_TRUE(focus->MoveFoc(10));
  short value = 0;
  EXPECT_TRUE(focus->GetMode(value, 1));
  EXPECT_EQ(value, 5);
  // The same clamping as on the FS drive but with a lower top: 99 goes out as 70.
  EXPECT_TRUE(focus->SetFocSpeed(99));
  EXPECT_TRUE(focus->GoFoc(2.0));
  // Here a stop sends APEb after the zero speed, which the FS drive does not do.
  EXPECT_TRUE(focus->StopFoc());
  EXPECT_EQ(TakeSent(), (Texts{"APZT00000A", "APZs", "APZV70", "APZIV2", "APZIV0", "APEb"}));
  EXPECT_EQ(focus->CalcTimeForAcceleration(2.0), 0);
  EXPECT_NEAR(focus->CalcNearestSpeed(2.0), 2.4, 1e-12);
}

// An LN link that records what it is given and answers from a script.
class RecordingLink : public CInterfaces {
 public:
  RecordingLink() : CInterfaces("RecordingLink", 505, "LNControl") {}
  // The text is recorded before the refusal is decided, so refused commands show up in the list
  // too.
  bool SendCmd(const std::string& text) override {
    sent.push_back(text);
    return !refuse;
  }
  bool SendCmdWait4Answer(const std::string& text, std::string& answer) override {
    sent.push_back(text);
    // An empty script counts as a failed exchange, and the caller's answer stays untouched.
    if (refuse || answers.empty()) return false;
    answer = answers.front();
    answers.pop_front();
    return true;
  }
  Texts sent;
  std::deque<std::string> answers;
  bool refuse = false;
};

// The texts count turns of 50 steps with the sign reversed, and the two digits after the dot count
// upward from the turn below. So 1234 steps become -1234 = -25 * 50 + 16, written -00025.16, while
// -1234 becomes 24 * 50 + 34, written +00024.34.
TEST(FocusLnTest, MoveTextsAndPositions) {
  struct Case {
    double steps;
    const char* text;
  } moves[] = {
      {1234, "#1!GF-00025.16"},
      {-1234, "#1!GF+00024.34"},
      {0, "#1!GF+00000.00"},
      {50, "#1!GF-00001.00"},
  };
  for (const Case& c : moves) {
    EXPECT_EQ(CCmdFocusFS::MoveText(c.steps), c.text) << c.steps;
    double back = 0;
    // Skipping the five characters of the command head leaves sign and digits. With a P in front
    // they form a position answer, so each move text must parse back to the same steps.
    ASSERT_TRUE(CCmdFocusFS::ParsePosition(std::string("P") + (c.text + 5), back)) << c.text;
    EXPECT_EQ(back, c.steps) << c.text;
  }
  double steps = 0;
  EXPECT_FALSE(CCmdFocusFS::ParsePosition("Z12", steps));
  EXPECT_FALSE(CCmdFocusFS::ParsePosition("P12", steps));
  EXPECT_FALSE(CCmdFocusFS::ParsePosition("Pab.cd", steps));
}

TEST(FocusLnTest, TheDriveThroughTheLink) {
  testing::ErrorRecorder errors;
  RecordingLink link;
  CCmdFocusFS focus(false);
  focus.AttachSystem(false);
  EXPECT_FALSE(focus.Init());  // no link
  EXPECT_EQ(focus.LastErrorCode(), 3);
  focus.SetInterface(&link, 0, nullptr, 0);
  link.answers = {""};
  EXPECT_FALSE(focus.Init());  // an empty answer: not there
  EXPECT_FALSE(focus.MoveFoc(10));
  // One answer each for Init, GetMode and GetFoc, used up in that order.
  link.answers = {"Z M E-", "Z M E-", "P+00002.10"};
  EXPECT_TRUE(focus.Init());
  short mode = 0;
  EXPECT_TRUE(focus.GetMode(mode, 1));
  EXPECT_EQ(mode, 5);  // moving, lower end
  double position = 0;
  EXPECT_TRUE(focus.GetFoc(position));
  // +00002.10 is 2 * 50 + 10 = 110, and the reversed sign makes it -110.
  EXPECT_EQ(position, -110.0);
  EXPECT_TRUE(focus.MoveFoc(1234));
  EXPECT_FALSE(focus.SetFoc(3));
  EXPECT_TRUE(focus.SetFoc(0));
  short work = 0;
  EXPECT_TRUE(focus.GetFocWorkPos(work));
  EXPECT_EQ(work, 1);
  // The list also shows what was not sent: the move after the failed Init, SetFoc(3) and
  // GetFocWorkPos leave no text.
  EXPECT_EQ(link.sent, (Texts{"#1?Z", "#1?Z", "#1?Z", "#1?P", "#1!GF-00025.16", "#1!@S"}));
  link.refuse = true;
  EXPECT_FALSE(focus.MoveFoc(1));
  EXPECT_TRUE(errors.Contains("MoveFoc"));
  EXPECT_FALSE(focus.GetFoc(position));
  EXPECT_TRUE(errors.Contains("GetFoc"));
}

}  // namespace
}  // namespace yrel::hardware
