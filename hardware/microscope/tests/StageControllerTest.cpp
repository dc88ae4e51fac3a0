// The stage controllers' command objects: the CAN controller's texts, each
// with the value read back from the simulated controller, the 24-bit
// clamping of step values, busy while an axis moves, the not-accessible,
// no-interface and no-answer paths; the piezo controller on its serial line
// with its range clamping, closed loop, settling time and position answers.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "hardware/interfaces/InterfaceRegistry.h"
#include "hardware/interfaces/SerialPort.h"
#include "hardware/microscope/CmdStagePiezo.h"
#include "hardware/microscope/CmdStageQuorix.h"
#include "hardware/microscope/CmdStageTembral.h"
#include "hardware/testing/CanBusFixture.h"
#include "hardware/testing/ClockDriver.h"
#include "hardware/testing/MapRecord.h"
#include "platform/base/Clock.h"
#include "platform/base/ManualClock.h"
#include "platform/instrument/PiezoStageController.h"
#include "platform/instrument/SerialLine.h"
#include "platform/instrument/TembralStageController.h"

namespace yrel::hardware {
namespace {

using Texts = std::vector<std::string>;

// Works on the command object and on the simulated controller behind it, so a test can compare the
// texts sent with the state they left in the controller.
class StageControllerTest : public testing::CanBusFixture {
 protected:
  // Builds a command object that is not simulated on the registered CANO interface. With start the
  // access check runs and its texts are discarded, so the first TakeSent of a test sees its own
  // traffic alone; without it the object stays not accessible.
  std::unique_ptr<CCmdStageQuorix> Quorix(bool start = true) {
    auto stage = std::make_unique<CCmdStageQuorix>(false);
    stage->SetInterface(InterfaceRegistry::Instance().Find("CANO"), 0, nullptr, 0);
    if (start) EXPECT_TRUE(stage->IsHwAccessible());
    TakeSent();
    return stage;
  }
  // Node 'O' is also the first letter of the CAN texts expected below.
  instrument::StageController& controller() { return *gateway().Stage('O'); }
  platform::ManualClock clock_;
};

// The cases share one stage and one controller and depend on their order: "one axis alone" still
// expects the 500 that the case before it wrote to Y.
TEST_F(StageControllerTest, TheCanControllersTextsAndWhatTheControllerTookFromThem) {
  auto stage = std::make_unique<CCmdStageQuorix>(false);
  stage->SetInterface(InterfaceRegistry::Instance().Find("CANO"), 0, nullptr, 0);
  EXPECT_TRUE(stage->IsHwAccessible());
  EXPECT_EQ(TakeSent(), (Texts{"OPXm0", "OPYm0"}));
  auto& c = controller();
  int x = 0, y = 0;
  short sx = 0, sy = 0;
  double value = 0, vx = 0, vy = 0;
  // run has to return true, sent is the exact sequence of texts it causes, and check then looks at
  // the controller or at the locals that run filled through its references.
  const struct {
    const char* what;
    std::function<bool()> run;
    Texts sent;
    std::function<void()> check;
  } cases[] = {
      {"motor parameters", [&] { return stage->SetStageMotorParam(1, 2, 3, 4, 5, -1); },
       {"OPXKP1", "OPXKG2", "OPXKZ3", "OPYKP4", "OPYKG5", "OPYKZ65535"},
       [&] {
         EXPECT_EQ(c.MotorParameter(0, 'G'), 2);
         // The -1 passed as the last parameter goes out as its unsigned 16-bit pattern, 65536 - 1
         // = 65535.
         EXPECT_EQ(c.MotorParameter(1, 'Z'), 65535);
       }},
      {"accelerations", [&] { return stage->SetStageAcceleration(7, 8) && stage->GetStageAcceleration(&sx, &sy); },
       {"OPXA7", "OPYA8", "OPXa", "OPYa"},
       [&] {
         EXPECT_EQ(sx, 7);
         EXPECT_EQ(sy, 8);
       }},
      {"position set and read, negative as two's complement",
       [&] { return stage->SetStagePosition(-123, 500) && stage->GetStagePosition(&x, &y); },
       {"OPXPFFFF85", "OPYP0001F4", "OPXp", "OPYp"},
       [&] {
         // In 24 bits -123 is 0x1000000 - 123 = 0xFFFF85. The reading has to be sign-extended from
         // bit 23, or it would come back as 16777093.
         EXPECT_EQ(x, -123);
         EXPECT_EQ(y, 500);
       }},
      {"one axis alone", [&] { return stage->GetStagePosition(nullptr, &y); }, {"OPYp"}, [&] { EXPECT_EQ(y, 500); }},
      {"speeds", [&] { return stage->SetStageSpeed(12, 13) && stage->GetStageSpeed(&sx, &sy); },
       {"OPXV12", "OPYV13", "OPXv", "OPYv"},
       [&] {
         EXPECT_EQ(sx, 12);
         EXPECT_EQ(sy, 13);
       }},
      {"sample timers", [&] { return stage->GetSampleTimer(&vx, &vy); }, {"OPXn", "OPYn"},
       [&] {
         EXPECT_EQ(vx, 64.0);
         EXPECT_EQ(vy, 64.0);
       }},
      {"upper limit rounded", [&] { return stage->SetUpperLimit(0, 15000.4) && stage->GetUpperLimit(0, &value); },
       {"OPXU003A98", "OPXu"}, [&] { EXPECT_EQ(value, 15000.0); }},
      {"lower limit of Y", [&] { return stage->SetLowerLimit(1, -1000) && stage->GetLowerLimit(1, &value); },
       {"OPYLFFFC18", "OPYl"}, [&] { EXPECT_EQ(value, -1000.0); }},
      {"mode register", [&] { return stage->SetMode(1, "X", 8) && stage->GetMode(&sx, "X", 8); },
       {"OPXM8,1", "OPXm8"}, [&] { EXPECT_EQ(sx, 1); }},
      {"zero", [&] { return stage->SetStageZero() && stage->GetStagePosition(&x, &y); },
       {"OPXP000000", "OPYP000000", "OPXp", "OPYp"},
       [&] {
         EXPECT_EQ(x, 0);
         EXPECT_EQ(y, 0);
       }},
  };
  // TakeSent empties the record, so calling it once per case keeps the texts of one case out of
  // the next comparison.
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    EXPECT_TRUE(k.run());
    EXPECT_EQ(TakeSent(), k.sent);
    k.check();
  }
}

// A signed 24-bit step value runs from -8388608 (800000) to 8388607 (7FFFFF). Targets are limited
// twice: by the command object to this range and then by the controller to its own axis limits.
TEST_F(StageControllerTest, StepValuesAreClampedTo24BitsAndMovesEndWithinTheLimits) {
  auto stage = Quorix();
  // A large positive target never goes out as FFFFFF (-1).
  EXPECT_TRUE(stage->MoveStageXY(20000000, 1));
  // The second argument picks the axis: 1 moves X, 0 moves Y.
  EXPECT_TRUE(stage->MoveStageXY(-20000000, 0));
  EXPECT_EQ(TakeSent(), (Texts{"OPXT7FFFFF", "OPYT800000"}));
  // The remembered count is the target as requested; the 24-bit clamping affects the text and not
  // the memory.
  EXPECT_EQ(stage->RememberedX(), 20000000);
  // The controller accepts the clamped value but cuts its target to the axis limit, so a move out
  // of range still ends.
  EXPECT_EQ(controller().Target(0), controller().UpperLimit(0));
  EXPECT_EQ(controller().Target(1), controller().LowerLimit(1));
  EXPECT_EQ(CCmdStage::Hex6(-123), "FFFF85");
  // Cutting off the high bits instead of clamping would give 800004, which reads as a large
  // negative position.
  EXPECT_EQ(CCmdStage::Hex6(0x7FFFFF + 5), "7FFFFF");
}

// Busy comes from the controller's status register 1: bit 0 is set while the axis moves, and bit 1
// (value 2) when it stands at its lower limit.
TEST_F(StageControllerTest, BusyWhileAnAxisMoves) {
  auto stage = Quorix();
  EXPECT_FALSE(stage->IsBusy());
  EXPECT_TRUE(stage->MoveStageXY(5000, 1));
  EXPECT_TRUE(stage->IsBusy());
  short mode = 0;
  EXPECT_TRUE(stage->GetMode(&mode, "X", 1));
  EXPECT_EQ(mode & 1, 1);
  // RunWithClock yields the callable's result and the elapsed milliseconds. The poll interval of
  // 10 ms divides the 500 ms evenly, so the wait can be compared exactly; polling every 7 ms would
  // end at 504.
  const uint64_t waited = testing::RunWithClock(clock_, [&] {
                            while (stage->IsBusy()) Sleep(10);
                            return true;
                          }).second;
  EXPECT_EQ(waited, 500u);  // 5000 steps at speed 10
  int x = 0;
  EXPECT_TRUE(stage->GetStagePosition(&x, nullptr));
  EXPECT_EQ(x, 5000);
  // At the lower limit the switch bit is set.
  EXPECT_TRUE(stage->SetLowerLimit(0, 4000));
  // X stands at 5000 and the target of 3000 lies below the new limit of 4000, so the move ends at
  // the switch and not at the target.
  EXPECT_TRUE(stage->MoveStageXY(3000, 1));
  testing::RunWithClock(clock_, [&] {
    while (stage->IsBusy()) Sleep(10);
    return true;
  });
  EXPECT_TRUE(stage->GetMode(&mode, "X", 1));
  // Comparing the whole value also shows that the moving bit is clear again.
  EXPECT_EQ(mode, 2);
  // An axis that never arrives stays busy.
  controller().SetStuck(1, true);
  EXPECT_TRUE(stage->MoveStageXY(100, 0));
  // A minute compares with the 500 ms that 5000 steps took above. Nothing sleeps here, so the
  // clock can be advanced directly.
  clock_.Advance(60000);
  EXPECT_TRUE(stage->IsBusy());
}

// Goes through the ways a command object can be cut off: no access check yet, no interface set, a
// controller that stops answering, and simulation.
TEST_F(StageControllerTest, NotAccessibleNoInterfaceAndNoAnswer) {
  auto idle = Quorix(false);
  // Both start at 1, so the zero expected below shows that the call wrote its result.
  int x = 1, y = 1;
  // Before the access check the parameter and speed setters fail, while the move and the position
  // query report success without touching the bus.
  EXPECT_FALSE(idle->SetStageMotorParam(1, 1, 1, 1, 1, 1));
  EXPECT_FALSE(idle->SetStageSpeed(1, 1));
  EXPECT_TRUE(idle->MoveStageXY(10, 1));
  EXPECT_TRUE(idle->GetStagePosition(&x, &y));
  EXPECT_EQ(x, 0);  // the remembered counts
  // The move by 10 returned true but neither sent a text nor changed the remembered count.
  EXPECT_TRUE(TakeSent().empty());

  CCmdStageQuorix unplugged(false);
  // Without an interface the question is answered with false and the error is reported, so false
  // alone does not prove that the axes have arrived.
  EXPECT_FALSE(unplugged.IsBusy());
  EXPECT_TRUE(errors.Contains("no Interface"));
  short mode = 0;
  EXPECT_FALSE(unplugged.GetMode(&mode, "X", 0));

  auto stage = Quorix();
  // The fault is set after the start, so the object already has access when the answers stop.
  gateway().InjectFault('O', instrument::CanFault::NoAnswer);
  // The call waits for an answer that does not come and therefore runs with the clock driven. Its
  // result is left unchecked; the reported text is what counts here.
  testing::RunWithClock(clock_, [&] { return stage->GetStagePosition(&x, &y); });
  EXPECT_TRUE(errors.Contains("No answer from: Xp"));
  EXPECT_FALSE(testing::RunWithClock(clock_, [&] { return stage->IsHwAccessible(); }).first);
  EXPECT_TRUE(errors.Contains("IsHwAccessible failed"));
  // A failed check also takes back the access that an earlier successful one had granted.
  EXPECT_FALSE(stage->Accessible());
  gateway().ClearFaults();

  CCmdStageQuorix simulated(true);
  EXPECT_TRUE(simulated.IsHwAccessible());
  // In simulation the check succeeds but Accessible() stays false, so the two answers cannot stand
  // in for each other.
  EXPECT_FALSE(simulated.Accessible());
  EXPECT_TRUE(simulated.SetStagePosition(3, 4));
  EXPECT_EQ(simulated.RememberedX(), 0);  // nothing remembered without access
  // The limit search is not this controller's yet.
  EXPECT_FALSE(stage->FindLowerLimit(&x, &y));
}

// Puts a simulated piezo controller on a serial line and opens a port to it; the CAN base is still
// needed for the collected error texts.
class PiezoStageTest : public testing::CanBusFixture {
 protected:
  static constexpr int kPort = 3;
  // The device is attached before the port is initialised. The number in "Address" has to match
  // kPort, or the port would open a different line from the one the device sits on.
  PiezoStageTest() {
    instrument::SerialLines::Instance().Attach(kPort, piezo_);
    port_ = std::make_unique<CiComport>();
    port_->AttachSystem(false);
    port_->ReadFieldsData(testing::MapRecord{{"ID Available", std::string("COM3")},
                                             {"Status", std::string()},
                                             {"Address", std::string("3")},
                                             {"Software File", std::string("V24.DLL")},
                                             {"Baud Rate", 9600L}});
    port_->Init();
  }
  // The line table is a singleton that outlives the test, so the line is given back for the next
  // test's device.
  ~PiezoStageTest() override { instrument::SerialLines::Instance().Detach(kPort); }
  // Leaves the access check to the test, because the texts it sends are part of what is tested.
  // The range of 65535 sets both the clamping bounds and the centre.
  std::unique_ptr<CCmdStagePiezo> Make() {
    auto stage = std::make_unique<CCmdStagePiezo>(false);
    stage->SetInterface(port_.get(), 0, nullptr, 0);
    stage->SetRange(65535, 65535);
    return stage;
  }
  // Default member initialisers run before the constructor body, so the device exists when it is
  // attached there.
  std::shared_ptr<instrument::PiezoStageController> piezo_ = std::make_shared<instrument::PiezoStageController>();
  std::unique_ptr<CiComport> port_;
  platform::ManualClock clock_;
};

TEST_F(PiezoStageTest, StartClosesTheLoopsAndCentresBothChannels) {
  auto stage = Make();
  EXPECT_TRUE(stage->IsHwAccessible());
  // The start asks for the version, closes the loop of channel 0 (X) and channel 1 (Y), then sends
  // both to the middle of the range: 65535 / 2 = 32767 in whole numbers.
  EXPECT_EQ(piezo_->Received(), (Texts{"ver", "setk,0,1", "setk,1,1", "set,0,32767", "set,1,32767"}));
  EXPECT_TRUE(piezo_->ClosedLoop(0));
  EXPECT_TRUE(piezo_->ClosedLoop(1));
  int x = 0, y = 0;
  EXPECT_TRUE(stage->GetStagePosition(&x, &y));
  EXPECT_EQ(x, 32767);
  EXPECT_EQ(y, 32767);
}

TEST_F(PiezoStageTest, TargetsAreClampedToTheRangeAndSettleAfter200Ms) {
  auto stage = Make();
  ASSERT_TRUE(stage->IsHwAccessible());
  const struct {
    int target;
    long sent;
  } cases[] = {{-5, 0}, {70000, 65535}, {1234, 1234}};
  // No clock time passes in this loop, so the settling time checked below counts from the same
  // instant for the three moves.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    EXPECT_TRUE(stage->MoveStageXY(c.target, 1));
    EXPECT_EQ(piezo_->Target(0), c.sent);
    // Here the clamped value is remembered: 70000 becomes 65535 in memory too, unlike the CAN
    // command object, which keeps the requested count.
    EXPECT_EQ(stage->RememberedX(), c.sent);
  }
  EXPECT_TRUE(stage->IsBusy());
  // One millisecond short of the 200 must still count as busy, which fixes the edge exactly.
  clock_.Advance(199);
  EXPECT_TRUE(stage->IsBusy());
  clock_.Advance(1);
  EXPECT_FALSE(stage->IsBusy());
  int x = 0;
  EXPECT_TRUE(stage->GetStagePosition(&x, nullptr));
  EXPECT_EQ(x, 1234);
  double limit = 0;
  EXPECT_TRUE(stage->GetUpperLimit(1, &limit));
  EXPECT_EQ(limit, 65535.0);
  short mode = 5;
  // Register 2 is answered with 1 and register 1 is refused, so code that reads status bits from
  // register 1 gets no answer from this controller.
  EXPECT_TRUE(stage->GetMode(&mode, "X", 2));
  EXPECT_EQ(mode, 1);
  EXPECT_FALSE(stage->GetMode(&mode, "X", 1));
  EXPECT_FALSE(stage->SetStageSpeed(1, 1));  // no speeds on this controller
}

TEST_F(PiezoStageTest, AControllerWithoutItsVersionIsNotAccessible) {
  piezo_->SetVersionMissing(true);
  auto stage = Make();
  EXPECT_FALSE(stage->IsHwAccessible());
  EXPECT_TRUE(errors.Contains("Can't read version"));
  // The start stops at the first failed question: the loops stay open and no target goes out.
  EXPECT_EQ(piezo_->Received(), (Texts{"ver"}));
  piezo_->SetVersionMissing(false);
  piezo_->SetSilent(true);
  EXPECT_FALSE(testing::RunWithClock(clock_, [&] { return stage->IsHwAccessible(); }).first);
  CCmdStagePiezo simulated(true);
  EXPECT_TRUE(simulated.IsHwAccessible());
  // A simulated stage stands at the centre after its check although SetRange was not called on it.
  EXPECT_EQ(simulated.RememberedY(), 32767);
  EXPECT_FALSE(simulated.IsBusy());
}

// Same arrangement as for the piezo controller, on a line of its own, for a controller whose texts
// are each followed by a pause.
class TembralStageTest : public testing::CanBusFixture {
 protected:
  static constexpr int kPort = 4;
  TembralStageTest() {
    instrument::SerialLines::Instance().Attach(kPort, device_);
    port_ = std::make_unique<CiComport>();
    port_->AttachSystem(false);
    port_->ReadFieldsData(testing::MapRecord{{"ID Available", std::string("COM4")},
                                             {"Status", std::string()},
                                             {"Address", std::string("4")},
                                             {"Software File", std::string("V24.DLL")},
                                             {"Baud Rate", 9600L}});
    port_->Init();
  }
  ~TembralStageTest() override { instrument::SerialLines::Instance().Detach(kPort); }
  // Does not start the stage. The check itself pauses, so tests run it through Timed.
  std::unique_ptr<CCmdStageTembral> Make() {
    auto stage = std::make_unique<CCmdStageTembral>(false);
    stage->SetInterface(port_.get(), 0, nullptr, 0);
    return stage;
  }
  // Gives the result as first and the elapsed milliseconds as second. Calls that send texts go
  // through it because their pauses sleep on the manual clock.
  template <class F>
  auto Timed(F f) {
    return testing::RunWithClock(clock_, std::move(f));
  }
  std::shared_ptr<instrument::TembralStageController> device_ =
      std::make_shared<instrument::TembralStageController>();
  std::unique_ptr<CiComport> port_;
  platform::ManualClock clock_;
};

TEST_F(TembralStageTest, TheSerialControllersTextsEachAfterItsPause) {
  auto stage = Make();
  const auto started = Timed([&] { return stage->IsHwAccessible(); });
  EXPECT_TRUE(started.first);
  // The elapsed time counts the texts: one pause for each of the two.
  EXPECT_EQ(started.second, 2 * CCmdStageTembral::kPauseMs);  // reset and firmware question
  EXPECT_EQ(device_->Resets(), 1);
  // The calls are chained with &&, so a single false stops the rest and fails the expectation.
  EXPECT_TRUE(Timed([&] {
                return stage->SetStageMotorParam(1, 2, 3, 4, 5, 6) && stage->SetStageAcceleration(0x1234, 0x0056) &&
                       stage->SetStageSpeed(9, 10) && stage->MoveStageXY(500, 1) && stage->MoveStageXY(-40, 0);
              }).first);
  // The first letter is the axis and the second the parameter, so "XY" is not about both axes: it
  // holds the third argument, the zero of X.
  EXPECT_EQ(device_->Value("XY"), 3);  // zero, pole, gain
  EXPECT_EQ(device_->Value("XP"), 1);
  EXPECT_EQ(device_->Value("YG"), 5);
  // An acceleration is split into bytes: 0x1234 leaves 0x34 under H and 0x12 under C, while 0x0056
  // has a high byte of 0.
  EXPECT_EQ(device_->Value("XH"), 0x34);
  EXPECT_EQ(device_->Value("XC"), 0x12);
  EXPECT_EQ(device_->Value("YC"), 0);
  EXPECT_EQ(device_->Value("YV"), 10);
  int x = 0, y = 0;
  const auto read = Timed([&] { return stage->GetStagePosition(&x, &y); });
  EXPECT_TRUE(read.first);
  EXPECT_EQ(read.second, 2 * CCmdStageTembral::kPauseMs);
  EXPECT_EQ(x, 500);
  EXPECT_EQ(y, -40);
  // Setting a position sends only the zeroing.
  const size_t before = device_->Received().size();
  // A nonzero position returns true without sending anything, so success does not mean that the
  // controller took the value; with both at zero the zeroing text goes out.
  EXPECT_TRUE(Timed([&] { return stage->SetStagePosition(7, 0); }).first);
  EXPECT_EQ(device_->Received().size(), before);
  EXPECT_TRUE(Timed([&] { return stage->SetStagePosition(0, 0); }).first);
  EXPECT_EQ(device_->Received().back(), "XX;");
  EXPECT_EQ(device_->Position('X'), 0);
  double tx = 0, ty = 0;
  EXPECT_TRUE(stage->GetSampleTimer(&tx, &ty));
  EXPECT_EQ(tx, 64.0);
  EXPECT_FALSE(stage->FindLowerLimit(&x, &y));
}

// The controller's commands the stage leaves alone go out as they stand,
// each after its pause; without an interface they fail and are reported.
TEST_F(TembralStageTest, TheCommandsTheStageDoesNotUseGoOutAsTheyStand) {
  auto stage = Make();
  ASSERT_TRUE(Timed([&] { return stage->IsHwAccessible(); }).first);
  // Counts the texts of the start, so that the comparison below begins after them.
  const size_t before = device_->Received().size();
  const auto sent = Timed([&] {
    return stage->SwitchAxesK1() && stage->Reset() && stage->SetXMode17(true) && stage->SetXMode17(false);
  });
  EXPECT_TRUE(sent.first);
  // SwitchAxesK1 sends one text per axis and the other three calls one each: 2 + 3 = 5 pauses.
  EXPECT_EQ(sent.second, 5 * CCmdStageTembral::kPauseMs);
  const std::vector<std::string> received = device_->Received();
  EXPECT_EQ(std::vector<std::string>(received.begin() + static_cast<long>(before), received.end()),
            (std::vector<std::string>{"XK1;", "YK1;", "!!!", "XM17;", "XM16;"}));
  // One reset belongs to the start and one to the Reset() call.
  EXPECT_EQ(device_->Resets(), 2);
  EXPECT_EQ(device_->Value("XM"), 16);
  CCmdStageTembral unplugged(false);
  errors.Clear();
  EXPECT_FALSE(Timed([&] { return unplugged.SwitchAxesK1(); }).first);
  EXPECT_FALSE(Timed([&] { return unplugged.SetXMode17(true); }).first);
  EXPECT_EQ(errors.Texts(), (std::vector<std::string>{"no Interface", "no Interface"}));
}

TEST_F(TembralStageTest, OldFirmwareIsQuietlyRefusedAndSilenceReported) {
  // 107 is refused and 120, set further down, is accepted; the boundary between them is not pinned
  // by this test.
  device_->SetFirmware(107);
  auto stage = Make();
  EXPECT_FALSE(Timed([&] { return stage->IsHwAccessible(); }).first);
  EXPECT_TRUE(errors.Texts().empty());
  int x = 3, y = 3;
  EXPECT_FALSE(stage->GetStagePosition(&x, &y));  // not accessible: the remembered counts
  // The call returned false and still overwrote the 3, so the outputs change even on failure. The
  // CAN command object returns true in the same state.
  EXPECT_EQ(x, 0);
  device_->SetSilent(true);
  EXPECT_FALSE(Timed([&] { return stage->IsHwAccessible(); }).first);
  EXPECT_TRUE(errors.Contains("IsHwAccessible failed"));
  device_->SetSilent(false);
  device_->SetFirmware(120);
  // Access can be regained by repeating the check on the same object once the device answers
  // again.
  ASSERT_TRUE(Timed([&] { return stage->IsHwAccessible(); }).first);
  device_->SetSilent(true);
  EXPECT_FALSE(Timed([&] { return stage->GetStagePosition(&x, nullptr); }).first);
  EXPECT_TRUE(errors.Contains("No answer from: Xi"));
  CCmdStageTembral unplugged(false);
  EXPECT_FALSE(unplugged.IsHwAccessible());
}

}  // namespace
}  // namespace yrel::hardware
