// The AA.MOD RF driver command classes against a simulated driver on its
// own port: the status parse, value steps with their prompts, the store,
// line selection, simulation and failures.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "hardware/interfaces/SerialPort.h"
#include "hardware/light/CmdAAMODnC.h"
#include "hardware/testing/ClockDriver.h"
#include "hardware/testing/ErrorRecorder.h"
#include "hardware/testing/SimulatedComPort.h"
#include "platform/base/ManualClock.h"
#include "platform/instrument/CanGateway.h"
#include "platform/instrument/InstrumentDevices.h"
#include "platform/instrument/RfDriver.h"

namespace yrel::hardware {
namespace {

using yrel::instrument::RfDriver;
using yrel::instrument::SerialLines;
using Texts = std::vector<std::string>;

// Connect attaches the simulated driver to this line and opens the port on the same number; the
// two must match, or the commands would never reach the driver.
constexpr int kPort = 7;

// A test calls Connect first and Make second, because Make passes on the raw pointer of port_.
// Connect replaces that port, so a command made earlier must be gone by then; the table tests see
// to this by declaring the command inside the loop body.
class AomDriverTest : public ::testing::Test {
 protected:
  void Connect(int lines) {
    yrel::instrument::CanGateway::Instance().Reset();
    SerialLines::Instance().Reset();
    driver_ = std::make_shared<RfDriver>(lines);
    SerialLines::Instance().Attach(kPort, driver_);
    // Assignment alone would open the new port first and destroy the old one afterwards, closing
    // the line that was just opened.
    port_.reset();  // closing the old port closes its line
    port_ = yrel::hardware::testing::OpenSimulatedComPort(kPort, 19200L, "driver port");
  }
  template <class Command>
  std::unique_ptr<Command> Make(bool simulated = false) {
    auto command = std::make_unique<Command>(simulated);
    command->SetInterface(port_.get(), 0, nullptr, 0);
    return command;
  }
  // For calls that wait on the manual clock, which stands still unless something advances it. The
  // call is wrapped with its own return type, and the first part of the pair that comes back is
  // its result.
  template <class F>
  auto Run(F call) {
    return testing::RunWithClock(clock_, std::function<decltype(call())()>(call), 100).first;
  }

  // Members are destroyed in reverse order, so port_ goes first, while the driver and the clock
  // still exist.
  platform::ManualClock clock_{1000};
  testing::ErrorRecorder errors_;
  std::shared_ptr<RfDriver> driver_;
  std::unique_ptr<CiComport> port_;
};

TEST_F(AomDriverTest, TheStatusLineGivesFrequencyAndPower) {
  Connect(1);
  driver_->SetStatus("L1  110.500 MHz P 23\n");
  auto command = Make<CCmdAAMOD1C>();
  ASSERT_TRUE(command->IsHwAccessible());
  EXPECT_DOUBLE_EQ(command->ReadLineFrequency(1), 110.5);
  EXPECT_EQ(command->ReadLinePower(1), 23);
  EXPECT_DOUBLE_EQ(command->ReadLineFrequency(2), 0.0);
  // One "s" for all the reads above: IsHwAccessible fetches the status, and the line reads answer
  // from what was parsed then.
  EXPECT_EQ(driver_->TakeReceived(), Texts{"s"});
}

// Parsing stops at a line it can't accept. In "line seven", L1 is stored, L7 is reported, and the
// L2 after it stays 0, so the last line read is 1.
TEST_F(AomDriverTest, StatusAnswersAreParsedLineByLine) {
  const struct {
    const char* name;
    int lines;
    const char* status;
    std::vector<double> frequencies;  // lines 1 to 6 after the parse
    bool report;
    int lastLine;
  } cases[] = {
      {"four of six", 6, "L1  100.000 MHz P 10\nL2  101.000 MHz P 11\nL3  102.000 MHz P 12\nL4  103.000 MHz P 13\n",
       {100, 101, 102, 103, 0, 0}, false, 4},
      {"line seven", 6, "L1  100.000 MHz P 10\nL7  107.000 MHz P 17\nL2  101.000 MHz P 11\n",
       {100, 0, 0, 0, 0, 0}, true, 1},
      {"no MHz", 6, "L1  100.000 P 10\n", {0, 0, 0, 0, 0, 0}, true, 0},
      {"a letter after L is line 0 and fills no entry", 6, "LX  100.000 MHz P 10\nL2  101.000 MHz P 11\n",
       {0, 101, 0, 0, 0, 0}, false, 2},
      {"one channel stops after line 1", 1, "L1  100.000 MHz P 10\nL2  101.000 MHz P 11\n", {100, 0, 0, 0, 0, 0},
       false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Connect(c.lines);
    errors_.Clear();
    driver_->SetStatus(c.status);
    // Both branches need one pointer type, so the multi-channel command is held through its base
    // class CCmdAAMOD1C.
    std::unique_ptr<CCmdAAMOD1C> command =
        c.lines == 1 ? Make<CCmdAAMOD1C>() : std::unique_ptr<CCmdAAMOD1C>(Make<CCmdAAMODnC>());
    ASSERT_TRUE(command->IsHwAccessible());
    for (int line = 1; line <= 6; ++line) {
      if (c.lines == 1 && line > 1) continue;
      EXPECT_DOUBLE_EQ(command->ReadLineFrequency(line), c.frequencies[size_t(line - 1)]) << line;
    }
    EXPECT_EQ(errors_.Contains("Can't read Frequency and Power"), c.report);
    EXPECT_EQ(command->LastLineRead(), c.lastLine);
  }
}

TEST_F(AomDriverTest, SettingsGoThroughTheirPromptsAndAreReadBack) {
  Connect(1);
  auto command = Make<CCmdAAMOD1C>();
  ASSERT_TRUE(command->IsHwAccessible());
  driver_->TakeReceived();
  EXPECT_DOUBLE_EQ(command->WriteFrequency(112.25), 112.25);
  // A setting takes three steps: the letter, the value with three decimals and a carriage return,
  // then a status request whose answer supplies the returned value.
  EXPECT_EQ(driver_->TakeReceived(), (Texts{"f", "112.250\r", "s"}));
  EXPECT_EQ(command->WritePower(17), 17);
  EXPECT_EQ(driver_->TakeReceived(), (Texts{"p", "17\r", "s"}));
  EXPECT_EQ(command->WritePLLState(0), 1) << "no status tells the PLL state";
  EXPECT_EQ(driver_->Pll(), 0);
  // One step up is 0.1 MHz, from 112.25 to 112.35, and one step down in power is 1, from 17 to 16.
  EXPECT_NEAR(command->IncFrequency(true), 112.35, 1e-9);
  EXPECT_EQ(command->IncPower(false), 16);
  EXPECT_DOUBLE_EQ(driver_->Frequency(1), command->Frequency());
}

TEST_F(AomDriverTest, AShortIncrementAnswerLeavesTheFrequency) {
  Connect(1);
  auto command = Make<CCmdAAMOD1C>();
  ASSERT_TRUE(command->IsHwAccessible());
  const double before = command->Frequency();
  // A driver that answers the step with three characters only.
  class Terse : public yrel::instrument::SerialDevice {
   public:
    int Receive(int, const std::string&, std::vector<std::string>& answers) override {
      answers.push_back("F11?");
      return 0;
    }
  };
  // The device is swapped after connecting, since IsHwAccessible needs a proper status answer
  // first.
  SerialLines::Instance().Attach(kPort, std::make_shared<Terse>());
  EXPECT_DOUBLE_EQ(command->IncFrequency(true), before);
}

TEST_F(AomDriverTest, TheStoreIsTrueOnlyWhenTheDriverConfirmsIt) {
  const struct {
    RfDriver::Fault fault;
    bool stored;
  } cases[] = {{RfDriver::Fault::None, true}, {RfDriver::Fault::FailedStore, false}, {RfDriver::Fault::NoAnswer, false}};
  for (const auto& c : cases) {
    Connect(1);
    auto command = Make<CCmdAAMOD1C>();
    ASSERT_TRUE(command->IsHwAccessible());
    driver_->SetFault(c.fault);
    const uint64_t start = clock_.Now();
    EXPECT_EQ(Run([&] { return command->StoreData(); }), c.stored) << int(c.fault);
    EXPECT_GE(clock_.Now() - start, 1000u) << "the driver writes its memory first";
  }
  // Connect makes a new driver for each row, so this count belongs to the last row alone, the one
  // without an answer.
  EXPECT_EQ(driver_->Stores(), 0);
}

TEST_F(AomDriverTest, TheMultiChannelDriverSelectsItsLine) {
  Connect(6);
  auto command = Make<CCmdAAMODnC>();
  ASSERT_TRUE(command->IsHwAccessible());
  driver_->TakeReceived();
  EXPECT_TRUE(command->SelectLine(3));
  EXPECT_EQ(driver_->TakeReceived(), (Texts{"x", "3\r"}));
  EXPECT_EQ(driver_->SelectedLine(), 3);
  command->WritePower(30);
  EXPECT_EQ(driver_->Power(3), 30);
  EXPECT_EQ(command->ReadLinePower(3), 30);
  EXPECT_EQ(command->ReadLinePower(7), 0);
  auto single = Make<CCmdAAMOD1C>();
  ASSERT_TRUE(single->IsHwAccessible());
  driver_->TakeReceived();
  EXPECT_FALSE(single->SelectLine(2));
  EXPECT_TRUE(driver_->TakeReceived().empty());
}

TEST_F(AomDriverTest, UnreachableOrSimulatedDriversSendNothing) {
  Connect(1);
  driver_->SetFault(RfDriver::Fault::NoAnswer);
  auto command = Make<CCmdAAMOD1C>();
  EXPECT_FALSE(Run([&] { return command->IsHwAccessible(); }));
  EXPECT_EQ(driver_->TakeReceived(), (Texts{"s", "s"})) << "asked twice";
  EXPECT_DOUBLE_EQ(command->WriteFrequency(100.0), 0.0);
  EXPECT_EQ(command->WritePower(10), 0);
  // True here doesn't mean that data was stored: an unconnected command reports success and sends
  // nothing, as the empty list below shows.
  EXPECT_TRUE(command->StoreData());
  EXPECT_TRUE(driver_->TakeReceived().empty());
  auto simulated = Make<CCmdAAMOD1C>(true);
  ASSERT_TRUE(simulated->IsHwAccessible());
  EXPECT_DOUBLE_EQ(simulated->WriteFrequency(100.0), 100.0);
  EXPECT_EQ(simulated->WritePower(10), 10);
  EXPECT_TRUE(driver_->TakeReceived().empty());
  // SetInterface was never called on this one, so the query has no port to use and leaves error
  // code 3.
  CCmdAAMOD1C unbound(false);
  std::string answer;
  EXPECT_FALSE(unbound.QueryDriver("s", &answer, '?'));
  EXPECT_EQ(unbound.LastErrorCode(), 3);
}

}  // namespace
}  // namespace yrel::hardware
