// The tunable pulsed laser command classes against simulated lasers on
// their own ports: start sequences, key switch, version, stepper, warm-up,
// tuning, mode locking, pump power, error codes and shutdown, with the
// manual clock driving every wait.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "hardware/interfaces/SerialPort.h"
#include "hardware/light/CmdLaserChameleon.h"
#include "hardware/light/CmdLaserMaiTai.h"
#include "hardware/light/CmdLaserVitesse.h"
#include "hardware/testing/ClockDriver.h"
#include "hardware/testing/ErrorRecorder.h"
#include "hardware/testing/SimulatedComPort.h"
#include "platform/base/ManualClock.h"
#include "platform/instrument/CanGateway.h"
#include "platform/instrument/InstrumentDevices.h"
#include "platform/instrument/PulsedLaser.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UiService.h"

namespace yrel::hardware {
namespace {

using yrel::instrument::PulsedLaser;
using yrel::instrument::SerialLines;
using Texts = std::vector<std::string>;

// The laser is attached to this line and the port is opened on it, so both sides must use the same
// number.
constexpr int kPort = 6;

// The protocol fixtures below call Connect from SetUp, so a test starts with a laser on the line
// but no command yet. Faults that should affect the start sequence are set on laser_ before
// IsHwAccessible, which runs that sequence.
class PulsedLaserFixture : public ::testing::Test {
 protected:
  // Both times are in milliseconds of the manual clock and default to 0. Old box answers and
  // recorded calls are dropped here, so that a test counting message boxes sees its own alone.
  void Connect(PulsedLaser::Protocol protocol, uint64_t warmUpMs = 0, uint64_t tuningMs = 0) {
    yrel::instrument::CanGateway::Instance().Reset();
    SerialLines::Instance().Reset();
    yrel::platform::ClearUiScript();
    yrel::platform::TakeUiCalls();
    laser_ = std::make_shared<PulsedLaser>(protocol, "1.00", warmUpMs, tuningMs);
    SerialLines::Instance().Attach(kPort, laser_);
    // The reset must come before the assignment, which would otherwise destroy the old port after
    // the new one had opened the same line.
    port_.reset();  // closing the old port closes its line
    port_ = yrel::hardware::testing::OpenSimulatedComPort(kPort, 19200L, "laser port");
  }
  template <class Command>
  std::unique_ptr<Command> Make(bool simulated = false) {
    auto command = std::make_unique<Command>(simulated);
    command->SetInterface(port_.get(), 0, nullptr, 0);
    // This is the version that Connect gives the simulated laser, so a mismatch arises just where
    // a test sets the OtherVersion fault.
    command->SetExpectedVersion("1.00");
    return command;
  }
  // Needed when a call waits on the manual clock. stepMs is how far the clock is moved at a time;
  // a long wait can pass a larger step to need fewer rounds.
  template <class F>
  auto Run(F call, uint64_t stepMs = 10) {
    return testing::RunWithClock(clock_, std::function<decltype(call())()>(call), stepMs).first;
  }

  // port_ is declared last and so destroyed first, before the laser and the clock. Commands are
  // locals of the test body and are gone before any of these members.
  platform::ManualClock clock_{1000};
  testing::ErrorRecorder errors_;
  std::shared_ptr<PulsedLaser> laser_;
  std::unique_ptr<CiComport> port_;
};

// ---- Vitesse XT

class VitesseTest : public PulsedLaserFixture {
 protected:
  void SetUp() override { Connect(PulsedLaser::Protocol::Vitesse); }
  ~VitesseTest() override { yrel::platform::ClearUiScript(); }
};

TEST_F(VitesseTest, ComesUpThroughItsStartSequence) {
  auto command = Make<CCmdLaserVitesse>();
  EXPECT_TRUE(command->IsHwAccessible());
  EXPECT_TRUE(command->Connected());
  // The texts are compared in order, so this fixes the sequence itself: echo and prompt are
  // switched off before the first query, and homing comes after the stepper status has been read.
  EXPECT_EQ(laser_->TakeReceived(), (Texts{"E=0\r\n", ">=0\r\n", "?K\r\n", "S=1\r\n", "VLL=0\r\n", "AMDLK=1\r\n",
                                           "PZTM=0\r\n", "?SV\r\n", "STEPPER=AE+\r\n", "?STPRSTAT\r\n", "HM=1\r\n"}));
  EXPECT_TRUE(errors_.Texts().empty());
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty());
}

// Each row spoils one step of the start sequence. A different version is reported but still
// connects here, whereas the Mai Tai and Chameleon tests expect it to leave the laser unconnected.
TEST_F(VitesseTest, StartFailuresAreReportedByStep) {
  const struct {
    const char* name;
    std::function<void(PulsedLaser&)> fault;
    bool connects;
    const char* report;
  } cases[] = {
      {"stepper homed", [](PulsedLaser& l) { l.SetAnswer("?STPRSTAT", "32"); }, true, nullptr},
      {"stepper not homed", [](PulsedLaser& l) { l.SetFault(PulsedLaser::Fault::StepperError); }, false,
       "Vitesse Stepper Error"},
      {"mode lock refused", [](PulsedLaser& l) { l.SetAnswer("AMDLK=1", "Error"); }, false, "Vitesse Init 8"},
      {"homing refused", [](PulsedLaser& l) { l.SetAnswer("HM=1", "Error"); }, false, "Vitesse Init 14"},
      {"other version", [](PulsedLaser& l) { l.SetFault(PulsedLaser::Fault::OtherVersion); }, true,
       "Ver.: 1.00x\r should be 1.00\r"},
      {"echo refused", [](PulsedLaser& l) { l.SetAnswer("E=0", "Error"); }, false, "No Answer from Vitesse"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Connect(PulsedLaser::Protocol::Vitesse);
    errors_.Clear();
    // The fault has to be set after Connect, which creates a new laser, and before IsHwAccessible,
    // which runs the steps it disturbs.
    c.fault(*laser_);
    auto command = Make<CCmdLaserVitesse>();
    EXPECT_EQ(command->IsHwAccessible(), c.connects);
    // A row without a report makes no claim about the error list.
    if (c.report) {
      EXPECT_TRUE(errors_.Contains(c.report));
    }
  }
}

TEST_F(VitesseTest, AKeySwitchThatIsOffIsShownAndTheStartGoesOn) {
  laser_->SetFault(PulsedLaser::Fault::KeyOff);
  auto command = Make<CCmdLaserVitesse>();
  EXPECT_TRUE(command->IsHwAccessible());
  const auto calls = yrel::platform::TakeUiCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].text, "Laser Vitesse: Switch Key to ON!");
  // The mask picks out this one flag, so other style bits of the box don't matter.
  EXPECT_EQ(calls[0].style & MB_SYSTEMMODAL, UINT(MB_SYSTEMMODAL));
  std::string text;
  long code = 0;
  command->GetStatusText(text, code);
  EXPECT_EQ(text, "Key switch is off");
  EXPECT_EQ(code, 1);
}

TEST_F(VitesseTest, SwitchingSetsThePumpPowerAndBusyFollowsIt) {
  auto command = Make<CCmdLaserVitesse>();
  ASSERT_TRUE(command->IsHwAccessible());
  ASSERT_TRUE(command->SetPumpPowerW(5.0, true));
  laser_->TakeReceived();
  EXPECT_TRUE(command->IsBusy()) << "the pump starts from 0 W";
  // The simulated pump climbs 1 W per second, so the 5 W set above are reached after 5000 ms.
  clock_.Advance(5000);
  EXPECT_FALSE(command->IsBusy());
  EXPECT_TRUE(command->LaserOff());
  // The two "?P" come from the two IsBusy calls. LaserOff then sets the pump to 0 W but remembers
  // the 5 W, which LaserOn sends again below.
  EXPECT_EQ(laser_->TakeReceived(), (Texts{"?P\r\n", "?P\r\n", "L=0\r\n", "P=0.000000\r\n"}));
  EXPECT_DOUBLE_EQ(command->TargetPumpPower(), 0.0);
  EXPECT_DOUBLE_EQ(command->RememberedPumpPower(), 5.0);
  EXPECT_TRUE(command->LaserOn());
  EXPECT_EQ(laser_->TakeReceived(), (Texts{"S=1\r\n", "L=1\r\n", "P=5.000000\r\n"}));
  EXPECT_EQ(command->GetState(), CCmdLaser::kOn);
}

// Against a target of 5 W, 4.995 is 5 mW off and 5.01 lies on the 10 mW limit, so neither is busy;
// 4.98 and 5.02 are 20 mW off and are. The fixed answers replace the simulated climb, so the clock
// plays no part.
TEST_F(VitesseTest, BusyMeansThePumpIsMoreThanTenMilliwattsOff) {
  auto command = Make<CCmdLaserVitesse>();
  ASSERT_TRUE(command->IsHwAccessible());
  ASSERT_TRUE(command->SetPumpPowerW(5.0, true));
  const struct {
    const char* reading;
    bool busy;
  } cases[] = {{"4.995", false}, {"5.01", false}, {"4.98", true}, {"5.02", true}};
  for (const auto& c : cases) {
    laser_->SetAnswer("?P", c.reading);
    EXPECT_EQ(command->IsBusy(), c.busy) << c.reading;
  }
}

TEST_F(VitesseTest, ABusyWaitEndsWithTheTimeOut) {
  auto command = Make<CCmdLaserVitesse>();
  ASSERT_TRUE(command->IsHwAccessible());
  ASSERT_TRUE(command->SetPumpPowerW(3.0, true));
  const uint64_t start = clock_.Now();
  EXPECT_TRUE(Run([&] { return command->WaitWhileBusy(); })) << "3 W are reached after 3 s";
  EXPECT_GE(clock_.Now() - start, 3000u);
  // From 3 W to 10 W the pump needs 7 s at 1 W per second, longer than the wait allows, so it
  // gives up with error code 1.
  ASSERT_TRUE(command->SetPumpPowerW(10.0, true));
  EXPECT_FALSE(Run([&] { return command->WaitWhileBusy(); })) << "7 W more take longer than 5 s";
  EXPECT_EQ(command->LastErrorCode(), 1);
}

TEST_F(VitesseTest, ErrorCodesComeFromOneListInTheirOrder) {
  auto command = Make<CCmdLaserVitesse>();
  ASSERT_TRUE(command->IsHwAccessible());
  laser_->SetErrorCodes({12, 7, 0});
  laser_->TakeReceived();
  for (int expected : {12, 7, 0}) {
    int code = -1;
    EXPECT_TRUE(command->ReadErrorCodes(code));
    EXPECT_EQ(code, expected);
  }
  // Three reads cost one query: the first fetches the whole list, and the next two take their
  // codes from it, ending with 0.
  EXPECT_EQ(laser_->TakeReceived(), Texts{"?F\r\n"});
  // All codes read: each is reported.
  laser_->SetAnswer("?L", "2");
  int state = -1;
  EXPECT_TRUE(command->LaserGetState(state));
  EXPECT_EQ(state, CCmdLaser::kOff);
  // The codes were already read down to their 0 above, yet a state query that gets "2" for the
  // light still reports both of them.
  EXPECT_TRUE(errors_.Contains("Error: 12"));
  EXPECT_TRUE(errors_.Contains("Error: 7"));
}

// On needs both light and mode lock to answer "1". A lock answer of "2" counts as off and is also
// reported as continuous wave; light "0" gives off even with the lock at "1".
TEST_F(VitesseTest, TheStateComesFromLightAndModeLock) {
  auto command = Make<CCmdLaserVitesse>();
  ASSERT_TRUE(command->IsHwAccessible());
  const struct {
    const char* light;
    const char* lock;
    int state;
    const char* report;
  } cases[] = {{"1", "1", CCmdLaser::kOn, nullptr},
               {"1", "0", CCmdLaser::kOff, nullptr},
               {"1", "2", CCmdLaser::kOff, "Laser is CW"},
               {"0", "1", CCmdLaser::kOff, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.light) + "/" + c.lock);
    laser_->SetAnswer("?L", c.light);
    laser_->SetAnswer("?MDLK", c.lock);
    int state = -1;
    EXPECT_TRUE(command->LaserGetState(state));
    EXPECT_EQ(state, c.state);
    if (c.report) {
      EXPECT_TRUE(errors_.Contains(c.report));
    }
  }
}

TEST_F(VitesseTest, ReadingsAndSettingsUseTheirTexts) {
  auto command = Make<CCmdLaserVitesse>();
  ASSERT_TRUE(command->IsHwAccessible());
  laser_->TakeReceived();
  EXPECT_TRUE(command->SetWavelength(815));
  int nanometres = 0;
  EXPECT_TRUE(command->ReadWavelength(nanometres));
  EXPECT_EQ(nanometres, 815);
  EXPECT_TRUE(command->SetPowermW(1234.567));
  laser_->SetHours(2345.9);
  int hours = 0;
  EXPECT_TRUE(command->ReadHours(hours));
  EXPECT_EQ(hours, 2345);
  EXPECT_TRUE(command->SwitchVitesseLigthLoop(1));
  EXPECT_TRUE(command->SwitchVitesseLigthLoop(1));
  // 1234.567 is sent with two decimals as 1234.57, while the hours are cut, not rounded, from
  // 2345.9 to 2345. The start sequence sent VLL=0, so the first switch to 1 is a change and is
  // sent; the second repeats it and is not.
  EXPECT_EQ(laser_->TakeReceived(), (Texts{"VW=815\r\n", "?VW\r\n", "UF=1234.57\r\n", "?HH\r\n", "VLL=1\r\n"}));
}

TEST_F(VitesseTest, GoingAwayLeavesTheLaserDarkWithEchoAndPromptOn) {
  auto command = Make<CCmdLaserVitesse>();
  ASSERT_TRUE(command->IsHwAccessible());
  laser_->TakeReceived();
  // Destroying the command sends the closing texts. Echo and prompt, switched off first at the
  // start, are restored last and in reverse order.
  command.reset();
  EXPECT_EQ(laser_->TakeReceived(), (Texts{"S=0\r\n", "L=0\r\n", "LFP=0\r\n", ">=1\r\n", "E=1\r\n"}));
}

TEST_F(VitesseTest, UnconnectedOrSimulatedItExchangesNothing) {
  for (bool simulated : {false, true}) {
    auto command = Make<CCmdLaserVitesse>(simulated);
    // Skipping IsHwAccessible in the first pass is what leaves that command unconnected.
    if (simulated) {
      ASSERT_TRUE(command->IsHwAccessible());
    }
    EXPECT_TRUE(command->LaserOn());
    double watts = -1;
    EXPECT_TRUE(command->ReadPumpPowerW(watts));
    EXPECT_DOUBLE_EQ(watts, 0.0);
    int hours = -1;
    EXPECT_TRUE(command->ReadHours(hours));
    EXPECT_GE(hours, 0);
    // The simulated hours may be anything from 0 to 23, so a range is checked; unconnected, the
    // value must be exactly 0.
    EXPECT_LE(hours, simulated ? 23 : 0);
    // The command is destroyed before the check, so that texts sent by its destructor would be
    // caught as well.
    command.reset();
    EXPECT_TRUE(laser_->TakeReceived().empty()) << simulated;
  }
}

// ---- Mai Tai

class MaiTaiTest : public PulsedLaserFixture {
 protected:
  // The laser takes 60000 ms to warm up. The switch-on test relies on this: 30000 ms give "Heating
  // 50%", and another 30000 ms make it ready.
  void SetUp() override { Connect(PulsedLaser::Protocol::MaiTai, 60000); }
};

TEST_F(MaiTaiTest, ConnectsWithItsWatchdogOffAndShutterClosed) {
  auto command = Make<CCmdLaserMaiTai>();
  EXPECT_TRUE(command->IsHwAccessible());
  EXPECT_EQ(laser_->TakeReceived(), (Texts{"\r\n", "*IDN?\r\n", "TIM:WATC 0\r\n", "WAV:MIN?\r\n", "WAV:MAX?\r\n",
                                           "READ:WAV?\r\n", "SHUT 0\r\n"}));
  EXPECT_EQ(command->MinWavelength(), 690);
  EXPECT_EQ(command->MaxWavelength(), 1040);
  EXPECT_EQ(command->CurrentWavelength(), 800);
  // The same command connects a second time, now against another version. Its sequence lacks
  // "READ:WAV?", so the current wavelength is not read after a mismatch.
  laser_->SetFault(PulsedLaser::Fault::OtherVersion);
  EXPECT_FALSE(command->IsHwAccessible());
  EXPECT_TRUE(errors_.Contains("Ver.: 1.00x should be 1.00"));
  // Unconnected, it still has its watchdog switched off and its shutter closed.
  EXPECT_EQ(laser_->TakeReceived(), (Texts{"\r\n", "*IDN?\r\n", "TIM:WATC 0\r\n", "WAV:MIN?\r\n", "WAV:MAX?\r\n",
                                           "SHUT 0\r\n"}));
}

TEST_F(MaiTaiTest, ALaserThatDoesNotAnswerHasNoVersion) {
  laser_->SetFault(PulsedLaser::Fault::NoAnswer);
  auto command = Make<CCmdLaserMaiTai>();
  // The query waits for an answer that never comes, so the clock must be driven for the call to
  // return.
  EXPECT_FALSE(Run([&] { return command->IsHwAccessible(); }));
  EXPECT_TRUE(errors_.Contains("Can't read version"));
  const Texts sent = laser_->TakeReceived();
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "*IDN?\r\n"), 2) << "asked twice";
}

TEST_F(MaiTaiTest, TheWarmUpIsShownInPercent) {
  auto command = Make<CCmdLaserMaiTai>();
  ASSERT_TRUE(command->IsHwAccessible());
  const struct {
    const char* answer;
    const char* text;
    long code;
  } cases[] = {{"45.3", "Heating 45%", 5}, {"0.0", "Sleep ", 1}, {"100.0", "Ready", 7}};
  // The percentage loses its decimals, 45.3 becoming 45. Zero reads as asleep rather than as
  // "Heating 0%", and its text ends in a space.
  for (const auto& c : cases) {
    laser_->SetAnswer("READ:PCTW?", c.answer);
    std::string text;
    long code = 0;
    command->GetStatusText(text, code);
    EXPECT_EQ(text, c.text) << c.answer;
    EXPECT_EQ(code, c.code) << c.answer;
  }
  laser_->SetAnswer("READ:PCTW?", "100.0");
  EXPECT_FALSE(command->IsBusy());
}

// Switching on is spread over several calls. LaserOn on a cold laser just wakes the pumps and
// leaves a request pending; GetStatusText, called repeatedly, carries it out once the laser is
// warm, and a later call opens the shutter and restores the wavelength. GetStatusText therefore
// changes the laser and isn't a mere query.
TEST_F(MaiTaiTest, IsSwitchedOnAt800AndTunedBackOnceModeLocked) {
  auto command = Make<CCmdLaserMaiTai>();
  ASSERT_TRUE(command->IsHwAccessible());
  ASSERT_TRUE(command->SetWavelength(920));
  laser_->TakeReceived();
  // Asleep: the first switch-on wakes the pumps.
  EXPECT_TRUE(command->LaserOn());
  EXPECT_TRUE(command->SwitchOnPending());
  EXPECT_EQ(laser_->TakeReceived(), (Texts{"READ:PCTW?\r\n", "ON\r\n"}));
  std::string text;
  long code = 0;
  clock_.Advance(30000);
  command->GetStatusText(text, code);
  EXPECT_EQ(text, "Heating 50%");
  clock_.Advance(30000);
  // Warm: the pending switch-on runs.
  command->GetStatusText(text, code);
  EXPECT_EQ(text, "Ready");
  EXPECT_FALSE(command->SwitchOnPending());
  const Texts on = laser_->TakeReceived();
  const Texts expected{"ON\r\n", "CONT:MLEN 1\r\n", "MODE PPOW\r\n", "SHUT 0\r\n", "WAV 800\r\n"};
  // Polling the status sends queries of its own, so the switch-on texts are looked for as one
  // unbroken run within everything sent.
  EXPECT_TRUE(std::search(on.begin(), on.end(), expected.begin(), expected.end()) != on.end());
  EXPECT_EQ(laser_->Wavelength(), 800);
  // The laser itself is at 800 now, while the requested 920 is kept for the return after mode
  // locking.
  EXPECT_EQ(command->SavedWavelength(), 920);
  // Mode-locked: the shutter opens and the wavelength comes back.
  command->GetStatusText(text, code);
  EXPECT_EQ(text, "Mode-locked");
  EXPECT_EQ(code, 7);
  EXPECT_TRUE(laser_->ShutterOpen());
  EXPECT_EQ(laser_->Wavelength(), 920);
  EXPECT_TRUE(command->LaserOff());
  EXPECT_FALSE(laser_->Lasing());
}

TEST_F(MaiTaiTest, ThePumpPowerIsLimitedAndSentOnlyWhenItChanges) {
  // Fully warm from the start, so that LaserOn switches on at once instead of leaving the request
  // pending.
  laser_->SetAnswer("READ:PCTW?", "100.0");
  auto command = Make<CCmdLaserMaiTai>();
  ASSERT_TRUE(command->IsHwAccessible());
  laser_->TakeReceived();
  EXPECT_TRUE(command->SetPumpPowerW(3.0, true));
  EXPECT_TRUE(laser_->TakeReceived().empty()) << "nothing while off";
  ASSERT_TRUE(command->LaserOn());
  laser_->TakeReceived();
  EXPECT_TRUE(command->SetPumpPowerW(7.0, true));
  EXPECT_TRUE(command->SetPumpPowerW(7.0, true));
  EXPECT_TRUE(command->SetPumpPowerW(-2.0, true));
  // 7.0 W is limited to 5.50 and sent once, since its repetition changes nothing; -2.0 W is raised
  // to 0.00. Three calls thus give two texts.
  EXPECT_EQ(laser_->TakeReceived(), (Texts{"PLAS:POW 5.50\r\n", "PLAS:POW 0.00\r\n"}));
}

TEST_F(MaiTaiTest, TheStateBitsGiveOnContinuousWaveAndOff) {
  auto command = Make<CCmdLaserMaiTai>();
  ASSERT_TRUE(command->IsHwAccessible());
  const struct {
    const char* bits;
    int state;
  } cases[] = {{"3", CCmdLaser::kOn}, {"2", CCmdLaser::kOn}, {"1", CCmdLaser::kStandby}, {"0", CCmdLaser::kOff}};
  // The bit with value 2 decides: "3" and "2" both mean on, whatever the lowest bit says. The
  // lowest bit alone gives standby.
  for (const auto& c : cases) {
    laser_->SetAnswer("*STB?", c.bits);
    int state = -1;
    EXPECT_TRUE(command->LaserGetState(state));
    EXPECT_EQ(state, c.state) << c.bits;
  }
  // The shutter opened at the first "on" only.
  const Texts sent = laser_->TakeReceived();
  // Two rows read as on, but the shutter text appears once, so a repeated on state does not send
  // it again.
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "SHUT 1\r\n"), 1);
}

TEST_F(MaiTaiTest, ASimulatedLaserAnswersFromItsStoredValues) {
  auto command = Make<CCmdLaserMaiTai>(true);
  ASSERT_TRUE(command->IsHwAccessible());
  ASSERT_TRUE(command->LaserOn());
  EXPECT_TRUE(command->SetPumpPowerW(4.0, true));
  double milliwatts = 0, watts = 0;
  EXPECT_TRUE(command->ReadPowermW(milliwatts));
  // The simulated power is a fixed 700 mW while on and 0 when off; the pump power is the 4.0 W set
  // before. The real line stays silent throughout.
  EXPECT_DOUBLE_EQ(milliwatts, 700.0);
  EXPECT_TRUE(command->ReadPumpPowerW(watts));
  EXPECT_DOUBLE_EQ(watts, 4.0);
  ASSERT_TRUE(command->LaserOff());
  EXPECT_TRUE(command->ReadPowermW(milliwatts));
  EXPECT_DOUBLE_EQ(milliwatts, 0.0);
  EXPECT_TRUE(laser_->TakeReceived().empty());
}

// ---- Chameleon

class ChameleonTest : public PulsedLaserFixture {
 protected:
  // No warm-up, but each change of wavelength keeps the laser tuning for 4000 ms, which the busy
  // test waits out.
  void SetUp() override { Connect(PulsedLaser::Protocol::Chameleon, 0, 4000); }
};

TEST_F(ChameleonTest, ConnectsAndReadsItsTuningRange) {
  auto command = Make<CCmdLaserChameleon>();
  EXPECT_TRUE(command->IsHwAccessible());
  EXPECT_EQ(laser_->TakeReceived(), (Texts{"\r\n", "ECHO=0\r\n", "PROMPT=0\r\n", "?SV\r\n", "?TMIN\r\n", "?TMAX\r\n",
                                           "?VW\r\n"}));
  EXPECT_EQ(command->MinWavelength(), 680);
  EXPECT_EQ(command->MaxWavelength(), 1080);
  EXPECT_EQ(command->SavedWavelength(), 800);
}

TEST_F(ChameleonTest, AnotherVersionIsReportedAndLeavesItUnconnectedWithItsRangeRead) {
  laser_->SetFault(PulsedLaser::Fault::OtherVersion);
  auto command = Make<CCmdLaserChameleon>();
  EXPECT_FALSE(command->IsHwAccessible());
  EXPECT_TRUE(errors_.Contains("Ver.: 1.00x should be 1.00"));
  // Compared with a normal start, the closing "?VW" is missing: the tuning range is read in spite
  // of the mismatch, the current wavelength is not.
  EXPECT_EQ(laser_->TakeReceived(), (Texts{"\r\n", "ECHO=0\r\n", "PROMPT=0\r\n", "?SV\r\n", "?TMIN\r\n", "?TMAX\r\n"}));
  EXPECT_EQ(command->MinWavelength(), 680);
  EXPECT_EQ(command->MaxWavelength(), 1080);
  // An unconnected laser is not switched.
  EXPECT_TRUE(command->LaserOn());
  EXPECT_EQ(laser_->TakeReceived(), Texts{});
}

TEST_F(ChameleonTest, SwitchingOffStopsTheLaserBehindItsClosedShutter) {
  auto command = Make<CCmdLaserChameleon>();
  ASSERT_TRUE(command->IsHwAccessible());
  laser_->TakeReceived();
  EXPECT_TRUE(command->LaserOn());
  EXPECT_EQ(laser_->TakeReceived(), (Texts{"?TS\r\n", "S=1\r\n", "L=1\r\n"}));
  int state = -1;
  EXPECT_TRUE(command->LaserGetState(state));
  EXPECT_EQ(state, CCmdLaser::kOn);
  EXPECT_TRUE(command->LaserOff());
  // Nothing took the texts after LaserOn, so this list also holds the queries of LaserGetState.
  // LaserOff adds the last three: the tuning check, then the shutter closed before the laser is
  // stopped.
  EXPECT_EQ(laser_->TakeReceived(), (Texts{"?TS\r\n", "?L\r\n", "?S\r\n", "?TS\r\n", "S=0\r\n", "L=0\r\n"}));
  EXPECT_FALSE(laser_->Lasing());
  EXPECT_FALSE(laser_->ShutterOpen());
  EXPECT_TRUE(command->LaserGetState(state));
  EXPECT_EQ(state, CCmdLaser::kOff);
}

TEST_F(ChameleonTest, WhileTuningItReadsBusyAndItsLastPower) {
  auto command = Make<CCmdLaserChameleon>();
  ASSERT_TRUE(command->IsHwAccessible());
  ASSERT_TRUE(command->LaserOn());
  double milliwatts = 0;
  ASSERT_TRUE(command->ReadPowermW(milliwatts));
  ASSERT_DOUBLE_EQ(milliwatts, 2500.0);
  EXPECT_TRUE(command->SetWavelength(900));
  laser_->TakeReceived();
  int state = -1;
  EXPECT_TRUE(command->LaserGetState(state));
  EXPECT_EQ(state, CCmdLaser::kBusy);
  // A reading that differs from the earlier 2500 makes the source visible: had the laser been
  // asked, 10.0 would come back. The two "?TS" below, one for the state and one for the power,
  // confirm that "?UF" wasn't sent.
  laser_->SetAnswer("?UF", "10.0");
  EXPECT_TRUE(command->ReadPowermW(milliwatts));
  EXPECT_DOUBLE_EQ(milliwatts, 2500.0);
  EXPECT_EQ(laser_->TakeReceived(), (Texts{"?TS\r\n", "?TS\r\n"}));
  std::string text;
  long code = 0;
  command->GetStatusText(text, code);
  EXPECT_EQ(text, "Busy");
  EXPECT_EQ(code, 5);
  // The wavelength last sent is not sent again.
  laser_->TakeReceived();
  EXPECT_TRUE(command->SetWavelength(900));
  EXPECT_TRUE(laser_->TakeReceived().empty());
  // This completes the 4000 ms of tuning, so the state goes from busy back to on.
  clock_.Advance(4000);
  EXPECT_TRUE(command->LaserGetState(state));
  EXPECT_EQ(state, CCmdLaser::kOn);
}

TEST_F(ChameleonTest, TuningThatNeverEndsTimesOutTheSwitch) {
  auto command = Make<CCmdLaserChameleon>();
  ASSERT_TRUE(command->IsHwAccessible());
  // Set after connecting, so that the start succeeds and LaserOn is the call that meets the
  // endless tuning.
  laser_->SetFault(PulsedLaser::Fault::EndlessTuning);
  const uint64_t start = clock_.Now();
  // The wait lasts at least 30000 ms, so the clock moves in steps of 200 ms: some 150 rounds
  // instead of 3000 with the default 10.
  EXPECT_FALSE(Run([&] { return command->LaserOn(); }, 200));
  EXPECT_GE(clock_.Now() - start, 30000u);
  EXPECT_EQ(command->LastErrorCode(), 1);
  EXPECT_FALSE(laser_->Lasing());
}

// The rows share one laser and build on each other, so their order matters. "mode-locked" first
// clears the key fault of the row before it, and "optimizing" needs the laser that this row
// switched on. The "?PHLDC" answer stays in force in the last row, where a lock answer of "2"
// outranks it.
TEST_F(ChameleonTest, TheStatusTextFollowsModeKeyAndLock) {
  auto command = Make<CCmdLaserChameleon>();
  ASSERT_TRUE(command->IsHwAccessible());
  const struct {
    const char* name;
    std::function<void(PulsedLaser&, CCmdLaserChameleon&)> set;
    const char* text;
    long code;
  } cases[] = {
      {"ready", [](PulsedLaser&, CCmdLaserChameleon&) {}, "Ready", 7},
      {"key locked", [](PulsedLaser& l, CCmdLaserChameleon&) { l.SetFault(PulsedLaser::Fault::KeyOff); }, "Key locked",
       7},
      {"mode-locked", [](PulsedLaser& l, CCmdLaserChameleon& c) {
         l.SetFault(PulsedLaser::Fault::None);
         c.LaserOn();
       }, "Mode-locked M", 7},
      {"optimizing", [](PulsedLaser& l, CCmdLaserChameleon&) { l.SetAnswer("?PHLDC", "0"); }, "Optimizing M", 7},
      {"continuous wave", [](PulsedLaser& l, CCmdLaserChameleon&) { l.SetAnswer("?MDLK", "2"); }, "CW lasing", 5},
  };
  for (const auto& c : cases) {
    c.set(*laser_, *command);
    std::string text;
    long code = 0;
    command->GetStatusText(text, code);
    EXPECT_EQ(text, c.text) << c.name;
    EXPECT_EQ(code, c.code) << c.name;
  }
}

TEST_F(ChameleonTest, ErrorCodesHoursAndRecovery) {
  auto command = Make<CCmdLaserChameleon>();
  ASSERT_TRUE(command->IsHwAccessible());
  laser_->SetErrorCodes({3, 0});
  int code = -1;
  EXPECT_TRUE(command->ReadErrorCodes(code));
  EXPECT_EQ(code, 3);
  EXPECT_TRUE(command->ReadErrorCodes(code));
  EXPECT_EQ(code, 0);
  laser_->SetHours(77.8);
  int hours = 0;
  EXPECT_TRUE(command->ReadHours(hours));
  // The fraction is dropped, 77.8 giving 77, as with the Vitesse.
  EXPECT_EQ(hours, 77);
  laser_->TakeReceived();
  EXPECT_TRUE(command->Recovery());
  EXPECT_EQ(laser_->TakeReceived(), Texts{"REQ=1\r\n"});
}

TEST_F(ChameleonTest, GoingAwayClosesTheShutter) {
  auto command = Make<CCmdLaserChameleon>();
  ASSERT_TRUE(command->IsHwAccessible());
  ASSERT_TRUE(command->LaserOn());
  laser_->TakeReceived();
  // The fixture still holds laser_, so what the destructor sent can be read after the command is
  // gone. Unlike the Vitesse, the Chameleon gets the shutter text alone, without "L=0".
  command.reset();
  EXPECT_EQ(laser_->TakeReceived(), Texts{"S=0\r\n"});
  EXPECT_FALSE(laser_->ShutterOpen());
}

}  // namespace
}  // namespace yrel::hardware
