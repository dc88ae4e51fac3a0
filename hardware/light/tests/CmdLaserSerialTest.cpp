// The serial laser command classes against simulated lasers on their own
// ports: connection and version check, the exact switching texts, power and
// current encodings, state decoding, the warm-up on the manual clock,
// simulation and failures.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "hardware/interfaces/SerialPort.h"
#include "hardware/light/CmdLaserEnterprise.h"
#include "hardware/light/CmdLaserYAG.h"
#include "hardware/testing/ClockDriver.h"
#include "hardware/testing/ErrorRecorder.h"
#include "hardware/testing/SimulatedComPort.h"
#include "platform/base/ManualClock.h"
#include "platform/instrument/CanGateway.h"
#include "platform/instrument/InstrumentDevices.h"
#include "platform/instrument/SerialLaser.h"

namespace yrel::hardware {
namespace {

using yrel::instrument::SerialLaser;
using yrel::instrument::SerialLines;

// The simulated laser is attached and the port is opened under this one number, so the command
// classes reach the laser the test scripts.
constexpr int kPort = 5;

// Each test connects one simulated laser, builds command objects on its port, and then compares
// the command's return values and stored state with the texts the laser received. TakeReceived
// empties the laser's record, so a test that checks exact texts first takes away what the
// connection left there.
class SerialLaserFixture : public ::testing::Test {
 protected:
  // The laser has to be attached before the port is opened on its number. The default warm-up of 0
  // ms leaves out the busy phase after switching on.
  void Connect(SerialLaser::Protocol protocol, uint64_t warmUpMs = 0) {
    yrel::instrument::CanGateway::Instance().Reset();
    SerialLines::Instance().Reset();
    laser_ = std::make_shared<SerialLaser>(protocol, "1.00", warmUpMs);
    SerialLines::Instance().Attach(kPort, laser_);
    // A plain assignment would open the new port first and destroy the old one afterwards, so the
    // old port's closing would hit the line just opened.
    port_.reset();  // closing the old port closes its line
    port_ = yrel::hardware::testing::OpenSimulatedComPort(kPort, 9600L, "laser port");
  }
  // The command gets a raw pointer to port_, so it must not outlive the fixture; commands held as
  // locals of a test body meet this. The expected version equals the one given to the laser in
  // Connect, so the connection succeeds unless a fault is set.
  template <class Command>
  std::unique_ptr<Command> Make(bool simulated = false) {
    auto command = std::make_unique<Command>(simulated);
    command->SetInterface(port_.get(), 0, nullptr, 0);
    command->SetExpectedVersion("1.00");
    command->SetLaserName("Laser");
    return command;
  }
  // Runs the call with the manual clock moved on whenever it sleeps.
  bool Run(const std::function<bool()>& call) { return testing::RunWithClock(clock_, call).first; }

  // The clock stands still except when a test advances it or a call inside Run sleeps. A call that
  // waits for an answer or a pause therefore has to go through Run.
  platform::ManualClock clock_{1000};
  testing::ErrorRecorder errors_;
  std::shared_ptr<SerialLaser> laser_;
  // Declared last and so destroyed first, while the laser behind the line still exists.
  std::unique_ptr<CiComport> port_;
};

class EnterpriseTest : public SerialLaserFixture {
 protected:
  // The 5000 ms matter to the tests that poll the laser's own state. The state kept by the command
  // becomes kOn as soon as LaserOn succeeds.
  void SetUp() override { Connect(SerialLaser::Protocol::Enterprise, 5000); }
};

// The connection is an exchange of two texts in a fixed order, each ended by carriage return and
// line feed: EC=0 first, then the version query.
TEST_F(EnterpriseTest, ConnectsWhenTheVersionMatches) {
  auto command = Make<CCmdLaserEnterprise>();
  EXPECT_TRUE(command->IsHwAccessible());
  EXPECT_TRUE(command->Connected());
  EXPECT_EQ(laser_->TakeReceived(), (std::vector<std::string>{"EC=0\r\n", "?VERSION\r\n"}));
  EXPECT_TRUE(errors_.Texts().empty());
}

// A wrong version is queried a second time before the connection is given up, while EC=0 is not
// repeated. The report quotes both versions with their trailing carriage return, so the expected
// text needs it too.
TEST_F(EnterpriseTest, AnotherVersionIsAskedTwiceAndReported) {
  laser_->SetFault(SerialLaser::Fault::OtherVersion);
  auto command = Make<CCmdLaserEnterprise>();
  EXPECT_FALSE(command->IsHwAccessible());
  EXPECT_FALSE(command->Connected());
  EXPECT_EQ(laser_->TakeReceived(), (std::vector<std::string>{"EC=0\r\n", "?VERSION\r\n", "?VERSION\r\n"}));
  EXPECT_TRUE(errors_.Contains("Ver.: 1.00x\r should be 1.00\r"));
  EXPECT_FALSE(command->LaserOn()) << "an unconnected laser is not switched";
  // The record was emptied by the comparison above, so anything found here could come only from
  // the refused LaserOn.
  EXPECT_TRUE(laser_->TakeReceived().empty());
}

// Without an answer to EC=0 the version query is not sent at all. The call sleeps while it waits,
// so it needs Run to get to its end.
TEST_F(EnterpriseTest, ALaserThatDoesNotAnswerStaysUnconnected) {
  laser_->SetFault(SerialLaser::Fault::NoAnswer);
  auto command = Make<CCmdLaserEnterprise>();
  EXPECT_FALSE(Run([&] { return command->IsHwAccessible(); }));
  EXPECT_EQ(laser_->TakeReceived(), (std::vector<std::string>{"EC=0\r\n"}));
}

// The steps build on each other, since each starts in the state the one before left, and they
// cannot be reordered freely. A null text marks a call that must be refused: it returns false,
// sends nothing and leaves the state. Standby and continue are both refused while the laser is
// off.
TEST_F(EnterpriseTest, SwitchingSendsTheCommandsAndKeepsTheState) {
  auto command = Make<CCmdLaserEnterprise>();
  ASSERT_TRUE(command->IsHwAccessible());
  laser_->TakeReceived();
  const struct {
    const char* name;
    std::function<bool(CCmdLaser&)> call;
    const char* sent;
    int state;
  } steps[] = {
      {"standby while off", [](CCmdLaser& c) { return c.LaserStandby(); }, nullptr, CCmdLaser::kOff},
      {"on", [](CCmdLaser& c) { return c.LaserOn(); }, "LASER=1\r\n", CCmdLaser::kOn},
      {"standby", [](CCmdLaser& c) { return c.LaserStandby(); }, "ST\r\n", CCmdLaser::kStandby},
      {"continue", [](CCmdLaser& c) { return c.LaserContinue(); }, "CO\r\n", CCmdLaser::kOn},
      {"off", [](CCmdLaser& c) { return c.LaserOff(); }, "LASER=0\r\n", CCmdLaser::kOff},
      {"continue while off", [](CCmdLaser& c) { return c.LaserContinue(); }, nullptr, CCmdLaser::kOff},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    const bool ok = step.call(*command);
    EXPECT_EQ(ok, step.sent != nullptr);
    EXPECT_EQ(command->GetState(), step.state);
    const auto sent = laser_->TakeReceived();
    if (step.sent)
      EXPECT_EQ(sent, std::vector<std::string>{step.sent});
    else
      EXPECT_TRUE(sent.empty());
  }
}

// The value is the percentage of 4095 with the fraction cut off: 50 percent is 2047.5 and goes out
// as 2047, 1 percent is 40.95 and goes out as 40. By the same rule 101 percent would be 4135,
// above the largest twelve-bit value, so it is refused with a report.
TEST_F(EnterpriseTest, PowerIsATwelveBitValue) {
  auto command = Make<CCmdLaserEnterprise>();
  ASSERT_TRUE(command->IsHwAccessible());
  laser_->TakeReceived();
  const struct {
    int percent;
    const char* sent;
  } cases[] = {{50, "DA=2047\r\n"}, {100, "DA=4095\r\n"}, {0, "DA=0\r\n"}, {1, "DA=40\r\n"}};
  for (const auto& c : cases) {
    EXPECT_TRUE(command->LaserSetPowerPerc(c.percent));
    EXPECT_EQ(laser_->TakeReceived(), std::vector<std::string>{c.sent});
  }
  // Outside the value range nothing is sent.
  EXPECT_FALSE(command->LaserSetPowerPerc(101));
  EXPECT_TRUE(errors_.Contains("no correct dac value"));
  EXPECT_TRUE(laser_->TakeReceived().empty());
}

// Reading back cuts off the fraction as well: 2047 * 100 / 4095 is 49.98 and reads 49, so a laser
// set to 50 percent reads one less. Values below 0 or above 4095 fail and set the result to 0.
TEST_F(EnterpriseTest, ThePowerReadBackIsCheckedAgainstTheValueRange) {
  auto command = Make<CCmdLaserEnterprise>();
  ASSERT_TRUE(command->IsHwAccessible());
  const struct {
    const char* answer;
    bool ok;
    int percent;
  } cases[] = {{"4095", true, 100}, {"2047", true, 49}, {"0", true, 0}, {"5000", false, 0}, {"-3", false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    errors_.Clear();
    laser_->SetAnswer("?DA", c.answer);
    // No expected result is -1, so a call that left the variable alone would be noticed.
    int percent = -1;
    EXPECT_EQ(command->LaserReadPowerPerc(percent), c.ok);
    EXPECT_EQ(percent, c.percent);
    EXPECT_EQ(errors_.Contains("no correct answer for dac value"), !c.ok);
    if (c.ok) {
      EXPECT_EQ(command->LastPower(), c.percent);
    }
  }
}

// Both answers are needed to decode the state. Lasing 0 means off in either mode. With mode 1,
// lasing 2 is on and 1 or 3 is busy; with mode 3, lasing 1 and 2 are both standby. An unknown mode
// or lasing value makes the call fail, names the query at fault and hands out the stored state.
TEST_F(EnterpriseTest, TheStateComesFromTheModeAndTheLasingAnswers) {
  auto command = Make<CCmdLaserEnterprise>();
  ASSERT_TRUE(command->IsHwAccessible());
  const struct {
    const char* mode;
    const char* lasing;
    bool ok;
    int state;
    const char* report;
  } cases[] = {
      {"3", "2", true, CCmdLaser::kStandby, nullptr}, {"1", "2", true, CCmdLaser::kOn, nullptr},
      {"1", "1", true, CCmdLaser::kBusy, nullptr},    {"1", "3", true, CCmdLaser::kBusy, nullptr},
      {"1", "0", true, CCmdLaser::kOff, nullptr},     {"3", "0", true, CCmdLaser::kOff, nullptr},
      {"3", "1", true, CCmdLaser::kStandby, nullptr},
      {"7", "2", false, CCmdLaser::kOff, "No correct answer from: ?MO\r\n"},
      {"1", "9", false, CCmdLaser::kOff, "No correct answer from: ?LA\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + "/" + c.lasing);
    errors_.Clear();
    command->LaserOff();  // the stored state a refused answer leaves
    laser_->SetAnswer("?MO", c.mode);
    laser_->SetAnswer("?LA", c.lasing);
    int state = -1;
    EXPECT_EQ(command->LaserGetState(state), c.ok);
    EXPECT_EQ(state, c.state);
    EXPECT_EQ(command->GetState(), c.state);
    if (c.report) {
      EXPECT_TRUE(errors_.Contains(c.report));
    }
  }
}

// The end of the warm-up is inclusive: 4999 ms after switching on the laser is still busy, at 5000
// ms it is on. The calls do not go through Run, so that just the two Advance calls move the time.
TEST_F(EnterpriseTest, TheLaserReadsBusyUntilItsWarmUpHasPassed) {
  auto command = Make<CCmdLaserEnterprise>();
  ASSERT_TRUE(command->IsHwAccessible());
  ASSERT_TRUE(command->LaserOn());
  int state = -1;
  EXPECT_TRUE(command->LaserGetState(state));
  EXPECT_EQ(state, CCmdLaser::kBusy);
  clock_.Advance(4999);
  EXPECT_TRUE(command->LaserGetState(state));
  EXPECT_EQ(state, CCmdLaser::kBusy);
  clock_.Advance(1);
  EXPECT_TRUE(command->LaserGetState(state));
  EXPECT_EQ(state, CCmdLaser::kOn);
}

// The upper limit of 250 is itself valid, while 250.5 and -1 are refused. A refused answer sets
// the current to 0 and does not leave the caller's old value.
TEST_F(EnterpriseTest, TheTubeCurrentIsCheckedAgainstItsRange) {
  auto command = Make<CCmdLaserEnterprise>();
  ASSERT_TRUE(command->IsHwAccessible());
  const struct {
    const char* answer;
    bool ok;
    double amperes;
  } cases[] = {{"12.5", true, 12.5}, {"250", true, 250}, {"250.5", false, 0}, {"-1", false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    errors_.Clear();
    laser_->SetAnswer("?CU", c.answer);
    double amperes = -1;
    EXPECT_EQ(command->ReadTubeCurrent(amperes), c.ok);
    EXPECT_DOUBLE_EQ(amperes, c.amperes);
    EXPECT_EQ(errors_.Contains("no correct answer for current value"), !c.ok);
  }
}

// The port is connected here too, so the empty record at the end proves that the simulated command
// does not use it. Power and state come back as last set, and the tube current is a fixed 100.0,
// even in standby.
TEST_F(EnterpriseTest, ASimulatedLaserExchangesNothing) {
  auto command = Make<CCmdLaserEnterprise>(true);
  EXPECT_TRUE(command->IsHwAccessible());
  EXPECT_TRUE(command->LaserOn());
  EXPECT_TRUE(command->LaserSetPowerPerc(40));
  int percent = 0, state = -1;
  EXPECT_TRUE(command->LaserReadPowerPerc(percent));
  EXPECT_EQ(percent, 40);
  EXPECT_TRUE(command->LaserStandby());
  EXPECT_TRUE(command->LaserGetState(state));
  EXPECT_EQ(state, CCmdLaser::kStandby);
  double amperes = 0;
  EXPECT_TRUE(command->ReadTubeCurrent(amperes));
  EXPECT_DOUBLE_EQ(amperes, 100.0);
  EXPECT_TRUE(laser_->TakeReceived().empty());
}

// No interface was set, so the check fails with error code 3 and does not use the null port. A
// purge has to survive the same condition, and the code still reads 3 after it.
TEST_F(EnterpriseTest, WithoutAnInterfaceTheLaserIsNotReached) {
  CCmdLaserEnterprise command(false);
  EXPECT_FALSE(command.IsHwAccessible());
  EXPECT_EQ(command.LastErrorCode(), 3);
  command.PurgeInterface();
  EXPECT_EQ(command.LastErrorCode(), 3);
}

class YagTest : public SerialLaserFixture {
 protected:
  // No warm-up is passed, so this laser has no busy phase after switching on.
  void SetUp() override { Connect(SerialLaser::Protocol::Yag); }
};

// One status query is the whole connection, ended by a carriage return alone. The report appears
// although the connection succeeds, so a recorded text does not mean a failure here.
TEST_F(YagTest, ConnectsOnAStatusAnswerAndSaysItIsNotTested) {
  auto command = Make<CCmdLaserYAG>();
  EXPECT_TRUE(command->IsHwAccessible());
  EXPECT_TRUE(errors_.Contains("Laser not tested!"));
  EXPECT_EQ(laser_->TakeReceived(), std::vector<std::string>{"B?\r"});
  // The fault is set after a successful connection, which shows that a further call asks the laser
  // again and does not return the earlier result.
  laser_->SetFault(SerialLaser::Fault::NoAnswer);
  EXPECT_FALSE(Run([&] { return command->IsHwAccessible(); }));
}

// Power goes out as twenty units per percent, so 50 percent is P1000. Continue has no text of its
// own but sends the last power again, which is why the power step must come before standby and
// continue.
TEST_F(YagTest, SwitchingAndPowerSendTheirCommands) {
  auto command = Make<CCmdLaserYAG>();
  ASSERT_TRUE(command->IsHwAccessible());
  laser_->TakeReceived();
  const struct {
    const char* name;
    std::function<bool(CCmdLaser&)> call;
    const char* sent;
    int state;
  } steps[] = {
      {"on", [](CCmdLaser& c) { return c.LaserOn(); }, "D1\r", CCmdLaser::kOn},
      {"power", [](CCmdLaser& c) { return c.LaserSetPowerPerc(50); }, "P1000\r", CCmdLaser::kOn},
      {"standby", [](CCmdLaser& c) { return c.LaserStandby(); }, "M3\r", CCmdLaser::kStandby},
      {"continue", [](CCmdLaser& c) { return c.LaserContinue(); }, "P1000\r", CCmdLaser::kOn},
      {"off", [](CCmdLaser& c) { return c.LaserOff(); }, "D0\r", CCmdLaser::kOff},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    // The time is taken anew for each step, since the pause applies to each command and not just
    // to the first.
    const uint64_t before = clock_.Now();
    EXPECT_TRUE(Run([&] { return step.call(*command); }));
    EXPECT_GE(clock_.Now() - before, 100u) << "a command waits 100 ms first";
    EXPECT_EQ(command->GetState(), step.state);
    EXPECT_EQ(laser_->TakeReceived(), std::vector<std::string>{step.sent});
  }
}

// The heads' powers are added before the conversion: 0.4 + 0.6 = 1.0 reads as 50 percent. The
// currents add up to 0.0249, which is 24.9 in thousandths; the result of 25.0 shows that the
// reading is rounded.
TEST_F(YagTest, PowerAndCurrentAreTheSumOfBothHeads) {
  auto command = Make<CCmdLaserYAG>();
  ASSERT_TRUE(command->IsHwAccessible());
  laser_->SetAnswer("W1?", "0.4");
  laser_->SetAnswer("W2?", "0.6");
  int percent = 0;
  EXPECT_TRUE(command->LaserReadPowerPerc(percent));
  EXPECT_EQ(percent, 50);
  EXPECT_EQ(command->LastPower(), 50);
  laser_->SetAnswer("I1?", "0.0124");
  laser_->SetAnswer("I2?", "0.0125");
  double amperes = 0;
  EXPECT_TRUE(command->ReadTubeCurrent(amperes));
  EXPECT_DOUBLE_EQ(amperes, 25.0);
  // One head that does not answer fails the whole reading.
  laser_->SetAnswer("W2?", "Error");
  EXPECT_FALSE(command->LaserReadPowerPerc(percent));
  EXPECT_TRUE(errors_.Contains("no correct answer for dac value"));
}

// The bit with the value 2 decides: 2 and 3 read as on, 0 and 1 as off, so the lowest bit has no
// influence. A status that is no number fails and gives kOff.
TEST_F(YagTest, TheStateIsTheStatusBitOfTheDiodes) {
  auto command = Make<CCmdLaserYAG>();
  ASSERT_TRUE(command->IsHwAccessible());
  const struct {
    const char* status;
    bool ok;
    int state;
  } cases[] = {{"2", true, CCmdLaser::kOn}, {"3", true, CCmdLaser::kOn}, {"1", true, CCmdLaser::kOff},
               {"0", true, CCmdLaser::kOff}, {"Error", false, CCmdLaser::kOff}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    errors_.Clear();
    laser_->SetAnswer("B?", c.status);
    int state = -1;
    EXPECT_EQ(command->LaserGetState(state), c.ok);
    EXPECT_EQ(state, c.state);
    EXPECT_EQ(errors_.Contains("No correct answer from: B?\r"), !c.ok);
  }
  // In standby the stored state answers without a query.
  ASSERT_TRUE(Run([&] { return command->LaserStandby(); }));
  laser_->TakeReceived();
  int state = -1;
  EXPECT_TRUE(command->LaserGetState(state));
  EXPECT_EQ(state, CCmdLaser::kStandby);
  EXPECT_TRUE(laser_->TakeReceived().empty());
}

// The command itself is not in simulation here; it talks to the simulated laser over the port. No
// answers are set, so the 30 percent read back come from the value 600 which the laser took from
// the power command.
TEST_F(YagTest, TheSimulatedLaserRunsOnTheModel) {
  auto command = Make<CCmdLaserYAG>();
  ASSERT_TRUE(command->IsHwAccessible());
  ASSERT_TRUE(Run([&] { return command->LaserOn() && command->LaserSetPowerPerc(30); }));
  int percent = 0;
  EXPECT_TRUE(command->LaserReadPowerPerc(percent));
  EXPECT_EQ(percent, 30);
  EXPECT_TRUE(laser_->Lasing());
  EXPECT_EQ(laser_->PowerValue(), 600);
}

}  // namespace
}  // namespace yrel::hardware
