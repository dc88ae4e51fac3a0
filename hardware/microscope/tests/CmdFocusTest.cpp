// The focus drives' command classes on the simulated CAN node: the exact
// texts per variant and what the drive makes of them, the speed formulas,
// the Quorix load position, and the LN texts through a recording link.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "hardware/interfaces/InterfaceRegistry.h"
#include "hardware/microscope/CmdFocusQuorix.h"
#include "hardware/microscope/CmdFocusStativF.h"
#include "hardware/microscope/CmdFocusZM.h"
#include "hardware/testing/CanBusFixture.h"
#include "hardware/testing/ClockDriver.h"
#include "platform/base/ManualClock.h"
#include "platform/instrument/FocusDrive.h"

namespace yrel::hardware {
namespace {

using Texts = std::vector<std::string>;
using yrel::instrument::CanFault;
using yrel::instrument::FocusDrive;

// Each test creates one command class with Make, calls it, and compares two things: the texts that
// went out, through TakeSent, and what the simulated drive made of them, through drive(). TakeSent
// empties the list, so a comparison covers everything sent since the last call.
class CmdFocusTest : public testing::CanBusFixture {
 protected:
  // Connects a command object to CAN1 and gives it its step size and speed range before Init. With
  // `init` false it stops short of Init, so that a test can inject a fault first. The texts sent
  // up to here are dropped, which lets tests list only their own.
  template <class T>
  std::unique_ptr<T> Make(double stepSize = 0.05, bool init = true) {
    auto command = std::make_unique<T>(false);
    command->AttachSystem(false);
    command->SetInterface(InterfaceRegistry::Instance().Find("CAN1"), 0, nullptr, 0);
    command->SetStepSize(stepSize);
    command->SetSpeedRange(20.0, 500.0);
    if (init) EXPECT_TRUE(command->Init());
    TakeSent();
    return command;
  }
  // The node letter 'A' is also the first letter of the texts expected below.
  FocusDrive& drive() { return *gateway().Focus('A'); }
};

TEST_F(CmdFocusTest, StandCommandsAndWhatTheDriveKeeps) {
  auto focus = Make<CCmdFocusStativF>();
  // Positions travel as six hex digits in 24-bit two's complement: 1000.4 is rounded to 1000,
  // 0003E8, and -2 becomes FFFFFE. Speeds and the other settings are decimal, and a value that is
  // too large is lowered to the highest allowed one. A speed of -1 read as unsigned is huge and so
  // ends at 127. Rows for refused calls negate the result and expect no text. The rows share one
  // drive and run in order.
  struct Case {
    const char* what;
    std::function<bool()> call;
    Texts sent;
    std::function<bool()> check;
  } cases[] = {
      {"set position", [&] { return focus->SetFoc(1000.4); }, {"APZP0003E8"}, [&] { return drive().Position() == 1000; }},
      {"negative position", [&] { return focus->SetFoc(-2); }, {"APZPFFFFFE"}, [&] { return drive().Position() == -2; }},
      {"speed", [&] { return focus->SetFocSpeed(40); }, {"APZV40"}, [&] { return drive().Speed() == 40; }},
      {"speed clamped", [&] { return focus->SetFocSpeed(200); }, {"APZV127"}, [&] { return drive().Speed() == 127; }},
      {"negative speed taken unsigned", [&] { return focus->SetFocSpeed(-1); }, {"APZV127"}, [] { return true; }},
      {"acceleration clamped", [&] { return focus->SetFocAcceleration(300); }, {"APZA255"},
       [&] { return drive().Acceleration() == 255; }},
      {"sample timer clamped", [&] { return focus->SetFocSampleTimer(999); }, {"APZN255"},
       [&] { return drive().SampleTimer() == 255; }},
      {"register", [&] { return focus->SetMode(7, 3); }, {"APZM3,7"}, [&] { return drive().Register(3) == 7; }},
      {"register above 9 refused", [&] { return !focus->SetMode(1, 10); }, {}, [] { return true; }},
      {"limits", [&] { return focus->SetLowerLimit(-5000) && focus->SetUpperLimit(90000); },
       {"APZLFFEC78", "APZU015F90"}, [&] { return drive().LowerLimit() == -5000 && drive().UpperLimit() == 90000; }},
      {"motor parameters c, a, b", [&] { return focus->SetFocMotorParam(1, 2, 3); },
       {"APZR32,3", "APZR33,1", "APZR34,2"},
       [&] { return drive().MotorParameter(32) == 3 && drive().MotorParameter(33) == 1 && drive().MotorParameter(34) == 2; }},
      {"stop", [&] { return focus->StopFoc(); }, {"APZS"}, [&] { return !drive().Moving(); }},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(c.call()) << c.what;
    EXPECT_EQ(TakeSent(), c.sent) << c.what;
    EXPECT_TRUE(c.check()) << c.what;
  }
}

TEST_F(CmdFocusTest, StandQueriesReadWhatTheDriveHolds) {
  auto focus = Make<CCmdFocusStativF>();
  drive().SetLimits(-300, 123456);
  // This is the lowest 24-bit value; reading it back as negative proves that the sign bit is
  // extended.
  drive().SetPosition(-8388608);  // 800000 hex on the wire
  double steps = 0;
  ASSERT_TRUE(focus->GetFoc(steps));
  EXPECT_EQ(steps, -8388608.0);
  long value = 0;
  ASSERT_TRUE(focus->GetLowerLimit(value));
  EXPECT_EQ(value, -300);
  ASSERT_TRUE(focus->GetUpperLimit(value));
  EXPECT_EQ(value, 123456);
  focus->SetFocSpeed(33);
  double speed = 0;
  ASSERT_TRUE(focus->GetFocSpeed(speed));
  EXPECT_EQ(speed, 33.0);
  short mode = 0;
  ASSERT_TRUE(focus->GetMode(mode, 0));
  // Register 0 holds 1, the value that Init requires before it calls the drive accessible.
  EXPECT_EQ(mode, 1);
  short position = 0;
  ASSERT_TRUE(focus->GetFocWorkPos(position));
  EXPECT_EQ(position, 1);
  // The limits and the position were set on the simulated drive directly, so they leave no text
  // here; only calls on the command object do.
  EXPECT_EQ(TakeSent(), (Texts{"APZp", "APZl", "APZu", "APZV33", "APZv", "APZm0", "APZw"}));
}

TEST_F(CmdFocusTest, StepTargetsStayWithinTwentyFourBits) {
  auto focus = Make<CCmdFocusStativF>();
  // Halves round upwards, so 0.5 gives 1 but -0.5 gives 0. Targets outside 24 bits are clamped and
  // not cut off: the low six digits of 20000000 would be 312D00, a quite different target, and
  // -9000000 would wrap round to a positive one.
  struct Case {
    double steps;
    const char* hex;
  } cases[] = {
      {-1, "FFFFFF"},       {20000000, "7FFFFF"},  // a large target stays the largest step
      {8388607, "7FFFFF"},  {-8388608, "800000"},  {-9000000, "800000"},
      {0.49, "000000"},     {0.5, "000001"},       {-0.5, "000000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CCmdFocus::StepsToHex6(c.steps), c.hex) << c.steps;
    EXPECT_TRUE(focus->MoveFoc(c.steps));
    EXPECT_EQ(TakeSent(), (Texts{std::string("APZT") + c.hex})) << c.steps;
  }
  // The drive reads the clamped target as a positive one and stops at its limit.
  drive().SetLimits(-1000, 1000);
  focus->MoveFoc(20000000);
  EXPECT_EQ(drive().Target(), 1000);
}

TEST_F(CmdFocusTest, MovesRunInSimulatedTimeAndEndOnALimit) {
  // Drive motion follows this clock, so the positions below depend only on the Advance calls and
  // not on how fast the test runs.
  platform::ManualClock clock;
  auto focus = Make<CCmdFocusStativF>();
  drive().SetLimits(-100000, 30000);
  focus->SetFocSpeed(10);  // 10000 steps per second
  focus->MoveFoc(50000);
  long status = 0;
  ASSERT_TRUE(focus->GetStatus(status));
  // Bit 0 is set while the drive moves; the other bits are left open here.
  EXPECT_EQ(status & 1, 1);
  unsigned char trapez = 0;
  ASSERT_TRUE(focus->ReadTrapezFlag(trapez));
  EXPECT_NE(trapez, 0);
  clock.Advance(1000);
  double steps = 0;
  focus->GetFoc(steps);
  // One second at 10000 steps per second. The five seconds that follow would be enough for the
  // target of 50000, so only the limit can explain the stop at 30000.
  EXPECT_EQ(steps, 10000.0);
  clock.Advance(5000);
  focus->GetFoc(steps);
  EXPECT_EQ(steps, 30000.0);  // the upper limit
  ASSERT_TRUE(focus->GetStatus(status));
  EXPECT_EQ(status, 0);
  // The lower end switch shows in bit 2.
  drive().SetEndSwitch(-50000);
  // SetFoc declares the current position and does not travel, so the drive is below the switch at
  // once and the moving bit stays clear. The status is therefore exactly 4.
  focus->SetFoc(-60000);
  ASSERT_TRUE(focus->GetStatus(status));
  EXPECT_EQ(status, 4);
}

TEST_F(CmdFocusTest, StandSpeedsAndJogs) {
  auto focus = Make<CCmdFocusStativF>();
  // Slow speeds go out as a jog: a four-digit hex value, where 0015 is 21 and a smaller number
  // means faster, then a far target that gives the direction, 10FFFF up or FFFFFF down. Fast
  // speeds go out as one signed decimal number. The 900 row is cut to 500, which gives 5.2 and is
  // sent as 5.
  struct Case {
    double speed;
    Texts sent;
  } cases[] = {
      {5.0, {"APZJV0015", "APZJ10FFFF"}},    // f = 100 steps/s, g = 21.5
      {-5.0, {"APZJV0015", "APZJFFFFFF"}},
      {10.0, {"APZJV0014", "APZJ10FFFF"}},   // f = 200, g = (4200 - 200) * 0.005 + 0.5
      {100.0, {"APZIV1"}},                   // 100 * 60 / 0.05 * 0.00052 * 0.01667 = 1.04
      {-400.0, {"APZIV-4"}},
      {900.0, {"APZIV5"}},                   // clamped to the maximum speed (500)
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(focus->GoFoc(c.speed)) << c.speed;
    EXPECT_EQ(TakeSent(), c.sent) << c.speed;
  }
  // A speed this close to zero counts as standing still.
  EXPECT_EQ(focus->CalcNearestSpeed(0.00001), 0.0);
  EXPECT_NEAR(focus->CalcNearestSpeed(5.0), 200.0 / 2 * 0.05, 1e-12);  // k = 21
  EXPECT_NEAR(focus->CalcNearestSpeed(20.0), 2 * 200 * 0.05, 1e-12);    // a = 400, k = 19
}

TEST_F(CmdFocusTest, InitReadsTheErrorByteAndTheDriveRegister) {
  // Init is held back so that the injected error byte meets its first query and its texts remain
  // to be compared.
  auto focus = Make<CCmdFocusStativF>(0.05, false);
  gateway().InjectFault('A', CanFault::ErrorByte, 1, 0x21);
  EXPECT_TRUE(focus->Init());
  EXPECT_TRUE(focus->Accessible());
  // The error byte is read, then the status, then the error byte once more, and last register 0,
  // which decides whether the drive is accessible. A pending error is reported but does not make
  // Init fail.
  EXPECT_EQ(TakeSent(), (Texts{"APEb", "APFs", "APEb", "APZm0"}));
  EXPECT_FALSE(errors.Texts().empty());  // the pending error was reported

  // A drive whose register 0 is not 1 stays inaccessible and sends nothing.
  focus->SetMode(0, 0);
  EXPECT_FALSE(focus->Init());
  EXPECT_FALSE(focus->Accessible());
  TakeSent();
  // The refusal happens in the command object: after a failed Init nothing reaches the bus, not
  // even a stop.
  EXPECT_FALSE(focus->MoveFoc(10));
  EXPECT_FALSE(focus->StopFoc());
  EXPECT_TRUE(TakeSent().empty());
}

TEST_F(CmdFocusTest, InitFailures) {
  {
    auto noLink = std::make_unique<CCmdFocusStativF>(false);
    noLink->AttachSystem(false);
    EXPECT_FALSE(noLink->Init());
    EXPECT_EQ(noLink->LastErrorCode(), 3);  // no Interface
    short mode = 0;
    EXPECT_FALSE(noLink->GetMode(mode, 0));
  }
  {
    // A simulated command needs no interface and its Init succeeds, but it does not count as
    // accessible.
    auto simulated = std::make_unique<CCmdFocusStativF>(true);
    EXPECT_TRUE(simulated->Init());
    EXPECT_FALSE(simulated->Accessible());
  }
  auto focus = Make<CCmdFocusStativF>(0.05, false);
  platform::ManualClock clock;
  gateway().InjectFault('A', CanFault::NoAnswer);
  // The wait for an answer is measured on the manual clock, so without driving it Init would not
  // come to its timeout.
  auto [ok, waited] = testing::RunWithClock(clock, [&] { return focus->Init(); }, 100);
  EXPECT_FALSE(ok);
  EXPECT_EQ(focus->LastErrorCode(), 18);  // IsHwAccessible failed
  EXPECT_TRUE(errors.Contains("No answer from: Zm0"));
}

TEST_F(CmdFocusTest, APositionThatIsNotAnsweredIsAnUpdateError) {
  auto focus = Make<CCmdFocusStativF>();
  platform::ManualClock clock;
  gateway().InjectFault('A', CanFault::NoAnswer, 2);
  // An arbitrary start value, which shows that a failed read leaves the caller's variable
  // untouched.
  double steps = 77;
  auto [ok, waited] = testing::RunWithClock(clock, [&] { return focus->GetFoc(steps); }, 100);
  EXPECT_FALSE(ok);
  EXPECT_EQ(steps, 77.0);
  EXPECT_TRUE(errors.Contains("No answer from: Zp"));
  EXPECT_TRUE(errors.Contains("Error Update Error"));
  // A wrong node letter fails the read as well.
  gateway().InjectFault('A', CanFault::WrongLetter, 1);
  auto [wrong, waited2] = testing::RunWithClock(clock, [&] { return focus->GetFoc(steps); }, 100);
  EXPECT_FALSE(wrong);
}

TEST_F(CmdFocusTest, ZmCommands) {
  auto focus = Make<CCmdFocusZM>();
  drive().SetPosition(1000);
  drive().SetCorrection(40);
  long steps = 0;
  ASSERT_TRUE(focus->GetFocWithoutCorr(steps));
  // The position without correction is the drive's position less its correction, 1000 - 40, and
  // takes two queries.
  EXPECT_EQ(steps, 960);
  EXPECT_EQ(TakeSent(), (Texts{"APZp", "APZpi"}));

  EXPECT_TRUE(focus->SetPrecisionMoveMode(2));
  // Setting the mode that is already set succeeds without sending, and mode 4 is refused, so the
  // three calls produce a single text.
  EXPECT_TRUE(focus->SetPrecisionMoveMode(2));
  EXPECT_FALSE(focus->SetPrecisionMoveMode(4));
  EXPECT_EQ(TakeSent(), (Texts{"APZFM2"}));
  int mode = 0;
  ASSERT_TRUE(focus->GetPrecisionMoveMode(mode));
  EXPECT_EQ(mode, 2);

  EXPECT_TRUE(focus->SetControlFlags(0x41));
  short flags = 0;
  ASSERT_TRUE(focus->GetControlFlags(flags));
  EXPECT_EQ(flags, 0x41);
  // The first text belongs to the query of the precision mode above, which had not been taken from
  // the list yet.
  EXPECT_EQ(TakeSent(), (Texts{"APZFm", "APZFC0041", "APZFc"}));

  EXPECT_TRUE(focus->WriteParfocalByPosition(3, 0x1A2));
  EXPECT_TRUE(focus->WriteFocusStepByPosition(5, 12));
  EXPECT_FALSE(focus->WriteFocusStepByPosition(8, 12));
  // The digit after the command letters is the position. The parfocal value follows in four hex
  // digits, 01A2, the focus step in two, 0C for 12. Each write is followed by APAX3,3, which the
  // drive counts as a store. The write to position 8 is refused and sends neither.
  EXPECT_EQ(TakeSent(), (Texts{"APPF301A2", "APAX3,3", "APPS50C", "APAX3,3"}));
  EXPECT_EQ(drive().Stores(), 2);
  long value = 0;
  ASSERT_TRUE(focus->ReadParfocalByPosition(3, value));
  EXPECT_EQ(value, 0x1A2);
  ASSERT_TRUE(focus->ReadFocusStepByPosition(5, value));
  EXPECT_EQ(value, 12);
  EXPECT_EQ(TakeSent(), (Texts{"APPf3", "APPs5"}));

  drive().SetLimits(-100, 5000);
  double reached = 0;
  // The result is the position the drive acknowledges, not the one asked for: 7000 goes out as
  // 001B58 and 5000 comes back.
  ASSERT_TRUE(focus->MoveFocWithAcknowledge(7000, reached));
  EXPECT_EQ(reached, 5000.0);  // the drive stops at its limit
  EXPECT_TRUE(focus->SwitchMotor(false));
  EXPECT_FALSE(drive().MotorOn());
  EXPECT_TRUE(focus->SwitchMotor(true));
  // This variant has no such motor parameters; the call fails and adds no text to the list below.
  EXPECT_FALSE(focus->SetFocMotorParam(1, 2, 3));
  EXPECT_EQ(TakeSent(), (Texts{"APZD001B58", "APZXO", "APZXI"}));

  // 10 um/s at 0.05 um: 10 * 16.777216 / 0.05 = 3355 = D1B.
  EXPECT_TRUE(focus->GoFoc(10));
  EXPECT_TRUE(focus->GoFoc(-10));
  EXPECT_TRUE(focus->StopFoc());
  // The speed is a plain hex number, and a negative one takes eight digits: -3355 is FFFFF2E5.
  // Each start is followed by APZS+, while the stop is the single text APZSS.
  EXPECT_EQ(TakeSent(), (Texts{"APZGD1B", "APZS+", "APZGFFFFF2E5", "APZS+", "APZSS"}));
  // The nearest speed is computed back from the whole number sent: 3355 stands for about 9.9987
  // um/s, not 10.
  EXPECT_NEAR(focus->CalcNearestSpeed(10), 0.05 * 3355 * 0.0596046, 1e-9);
  // Here the variant's own ceiling of 200 um/s applies, although Make allowed up to 500.
  EXPECT_NEAR(focus->CalcNearestSpeed(900), 0.05 * long(200 * 16.777216 / 0.05) * 0.0596046, 1e-9);
}

TEST_F(CmdFocusTest, QuorixSpeeds) {
  auto focus = Make<CCmdFocusQuorix>(0.05);
  // The same split into slow jogs and fast speeds as on the stand, but the jog value is decimal
  // and built around 167 steps per second. For 5 um/s, 167 / 100 + 23.5 = 25.17 is sent as 25; for
  // 10 um/s, 25 - 200 / 167 + 0.5 = 24.3 is sent as 24.
  struct Case {
    double speed;
    Texts sent;
  } cases[] = {
      {5.0, {"APZJV25", "APZJ10FFFF"}},   // e = 100: 167 / 100 + 23.5
      {-10.0, {"APZJV24", "APZJFFFFFF"}}, // e = 200: 25 - 200 / 167 + 0.5
      {100.0, {"APZIV1"}},                // 2000 * 0.00052
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(focus->GoFoc(c.speed)) << c.speed;
    EXPECT_EQ(TakeSent(), c.sent) << c.speed;
  }
  EXPECT_EQ(focus->CalcNearestSpeed(0), 0.0);
  // Jog speeds are coarse: 5 um/s asks for 100 steps per second, but the nearest is 83.5, or 4.175
  // um/s.
  EXPECT_NEAR(focus->CalcNearestSpeed(5.0), 167.0 / 2 * 0.05, 1e-12);  // a = 100 -> 83.5, k = 25
  EXPECT_NEAR(focus->CalcNearestSpeed(20.0), 2 * 167 * 0.05, 1e-12);   // a = 400, k = 23
}

TEST_F(CmdFocusTest, QuorixLowersTwoMillimetresForTheLoadPosition) {
  platform::ManualClock clock;
  auto focus = Make<CCmdFocusQuorix>(0.05);
  drive().SetLimits(-100000, 100000);
  drive().SetPosition(5000);
  focus->SetFocSpeed(50);
  TakeSent();
  // False asks for the load position and true for the work position; GetFocWorkPos answers 4 and 1
  // for them.
  auto [ok, waited] = testing::RunWithClock(clock, [&] { return focus->SetFocWorkPos(false); }, 50);
  EXPECT_TRUE(ok);
  // Two millimetres at 0.05 um per step are 40000 steps.
  EXPECT_EQ(drive().Position(), 5000 - 40000);
  EXPECT_EQ(focus->LoadPosition(), -35000.0);
  EXPECT_EQ(drive().Speed(), 50);  // restored
  short state = 0;
  focus->GetFocWorkPos(state);
  EXPECT_EQ(state, 4);
  const Texts sent = TakeSent();
  ASSERT_GE(sent.size(), 6u);
  // The drive is queried first, then its speed is read so that it can be restored, lowered to 10
  // for the travel, and the start position is read. The number of status polls during the move is
  // not fixed, so after the target only the last text is checked.
  EXPECT_EQ(Texts(sent.begin(), sent.begin() + 5), (Texts{"APZt", "APZm1", "APZv", "APZV10", "APZp"}));
  EXPECT_EQ(sent[5], "APZT" + CCmdFocus::StepsToHex6(-35000));
  EXPECT_EQ(sent.back(), "APZV50");

  // Asked again: nothing to do.
  EXPECT_TRUE(focus->SetFocWorkPos(false));
  EXPECT_TRUE(TakeSent().empty());
  auto [back, waited2] = testing::RunWithClock(clock, [&] { return focus->SetFocWorkPos(true); }, 50);
  EXPECT_TRUE(back);
  EXPECT_EQ(drive().Position(), 5000);
  focus->GetFocWorkPos(state);
  EXPECT_EQ(state, 1);
}

TEST_F(CmdFocusTest, QuorixGivesUpOnAMotionThatNeverEnds) {
  platform::ManualClock clock;
  auto focus = Make<CCmdFocusQuorix>(0.05);
  drive().SetNeverEnds(true);
  // This leaves the drive in motion, and SetFocWorkPos first waits for it to stand still.
  focus->MoveFoc(100);
  TakeSent();
  auto [ok, waited] = testing::RunWithClock(clock, [&] { return focus->SetFocWorkPos(false); }, 50);
  EXPECT_FALSE(ok);
  EXPECT_GE(waited, CCmdFocusQuorix::kStillWaitMs);
  // The 200 ms leave room for the last polling steps.
  EXPECT_LE(waited, CCmdFocusQuorix::kStillWaitMs + 200);
  short state = 0;
  focus->GetFocWorkPos(state);
  EXPECT_EQ(state, 1);  // still at work
  // Until the drive stands still only queries may go out; a speed or a target here would disturb a
  // motion that is still running.
  for (const std::string& text : TakeSent()) EXPECT_TRUE(text == "APZt" || text == "APZm1") << text;
}

TEST_F(CmdFocusTest, TheBaseClassReportsWhatAVariantLacks) {
  // The base object has no interface and no Init, yet each call still reports the name of the
  // function that is lacking.
  CCmdFocus base(false);
  double steps = 0;
  EXPECT_FALSE(base.GetFoc(steps));
  EXPECT_TRUE(errors.Contains("Base class should not be called!!->CCmdFocus::GetFoc()"));
  EXPECT_EQ(base.CalcNearestSpeed(3), 0.0);
  EXPECT_TRUE(errors.Contains("Base class should not be called!!->CCmdFocus::CalcNearestSpeed()"));
  auto stand = Make<CCmdFocusStativF>();
  long flags = 0;
  // The stand variant does not override this function, so the call ends in the base class and
  // nothing goes out on the bus.
  EXPECT_FALSE(stand->ReadParfocalByPosition(0, flags));
  EXPECT_TRUE(errors.Contains("Base class should not be called!!->CCmdFocus::ReadParfocalByPosition()"));
  EXPECT_TRUE(TakeSent().empty());
}

}  // namespace
}  // namespace yrel::hardware
