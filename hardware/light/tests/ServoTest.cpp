// Servos on the simulated CAN nodes, on a manual clock: the calibration
// mapping, the start and its position check, direct and backlash moves, a
// move that times out and stays busy, polling of a hand move, the stand
// node's shared change answer, events, simulation and the failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>

#include "hardware/core/HardwareEvents.h"
#include "hardware/light/Servo.h"
#include "hardware/testing/CanBusFixture.h"
#include "hardware/testing/ClockDriver.h"
#include "hardware/testing/MapRecord.h"
#include "interfaces/hardware/IHardware.h"
#include "interfaces/hardware/IServo.h"
#include "platform/atl/AtlBase.h"
#include "platform/base/Clock.h"
#include "platform/base/ManualClock.h"

namespace yrel::hardware {
namespace {

using testing::MapRecord;

struct Event {
  std::string object;
  long property;
  double value;
};

// The recorder puts itself in place of the current sink and gives the former one back when it is
// destroyed, so recorders must end in the reverse order of their creation. The lock guards the
// list, as events can come from another thread than the one that takes them.
class EventRecorder : public HardwareEventSink {
 public:
  EventRecorder() { previous_ = SetHardwareEventSink(this); }
  ~EventRecorder() { SetHardwareEventSink(previous_); }
  void FireHardwareEvent(long event, const std::string& object, long property, const VARIANT& parameter) override {
    if (event != eEventServo) return;
    std::lock_guard<std::mutex> guard(lock_);
    // Positions arrive as VT_R8 and values as a long. Both are kept as double so that one list can
    // hold them in the order they were fired.
    events_.push_back({object, property, parameter.vt == VT_R8 ? parameter.dblVal : double(parameter.lVal)});
  }
  std::vector<Event> Take() {
    std::lock_guard<std::mutex> guard(lock_);
    std::vector<Event> events;
    // Swapping empties the list under the lock, so each call returns just the events since the one
    // before.
    events.swap(events_);
    return events;
  }

 private:
  HardwareEventSink* previous_;
  std::mutex lock_;
  std::vector<Event> events_;
};

// Servo1 and Servo2 of the stand node (type 1) and the scan unit's drive
// (type 2) as the default database has them; values 0-1000, 0.01 per value.
MapRecord StandServo(int sub, long defaultValue, long backlash, bool manual) {
  // The number sub is used twice, for the name and for the subaddress: 2 gives "Servo2" and the
  // drive addressed as 2 in texts such as "HPCS2,20".
  return MapRecord{{"ID Available", std::string("Servo") + std::to_string(sub)},
                   {"Status", std::string()},
                   {"Summary", std::string("servo")},
                   {"Kind of FW Automation", std::string()},
                   {"Control", std::string("CANH")},
                   {"Control Subaddress", std::to_string(sub)},
                   {"Maximum Input", 1000L},
                   {"Minimum Input", 0L},
                   {"Default Value", defaultValue},
                   {"Max Positioning Time", 3000L},
                   {"Control Manual", manual},
                   {"ID Potential", std::string("ServoF")},
                   {"UpperLimit", 10.0},
                   {"LowerLimit", 0.0},
                   {"a0", 0.0},
                   {"a1", 0.01},
                   {"Loose", backlash},
                   {"SubBus Delay", 0.0}};
}

class ServoTest : public testing::CanBusFixture {
 protected:
  // The servos go first, while the clock, the recorder and the simulated nodes of the base class
  // still exist.
  ~ServoTest() override { servos_.clear(); }
  CServo& Make(const MapRecord& record) {
    // The record has to be read before Init, which works with its fields. The result of Init is
    // kept in started_, which thus speaks only for the servo made last. The returned reference
    // stays valid when more servos are made, because the vector moves the pointers and not the
    // servos.
    auto servo = std::make_unique<CServo>();
    servo->AttachSystem(false);
    servo->ReadFieldsData(record);
    started_ = servo->Init();
    servos_.push_back(std::move(servo));
    return *servos_.back();
  }
  // Lets the worker and the drive run until the servo is idle; answers the
  // clock time it took.
  uint64_t Settle(CServo& servo) {
    return testing::RunWithClock(clock_, [&] {
             while (servo.IsBusy()) Sleep(20);
             return true;
           }).second;
  }
  std::vector<std::string> Moves() {
    std::vector<std::string> moves;
    for (const std::string& text : TakeSent())
      if (text.rfind("HPCS", 0) == 0 || text.rfind("IPCS", 0) == 0) moves.push_back(text);
    return moves;
  }
  platform::ManualClock clock_;
  EventRecorder events_;
  BOOL started_ = FALSE;
  std::vector<std::unique_ptr<CServo>> servos_;
};

// The position is 10 - 0.5 * value, so value 4 lies at 8.0. The limits of -100 and 100 are wider
// than this range and do not cut anything.
TEST_F(ServoTest, ValuesAndPositions) {
  MapRecord record = StandServo(2, 0, 0, false);
  record.Set("a0", 10.0);
  record.Set("a1", -0.5);
  record.Set("Maximum Input", 20L);
  record.Set("UpperLimit", 100.0);
  record.Set("LowerLimit", -100.0);
  CServo& servo = Make(record);
  const struct {
    int value;
    double position;
  } forward[] = {{4, 8.0}, {0, 10.0}, {20, 0.0}};
  for (const auto& c : forward) EXPECT_DOUBLE_EQ(servo.dValueToPosition(c.value), c.position);
  // The way back rounds to the nearest value. 7.3 gives 2.7 / 0.5 = 5.4 and so 5, 7.25 gives
  // exactly 5.5 and so 6, and -0.2 gives 20.4 and so 20.
  const struct {
    double position;
    int value;
  } backward[] = {{7.3, 5}, {7.25, 6}, {10.0, 0}, {-0.2, 20}};
  for (const auto& c : backward) EXPECT_EQ(servo.lPositionToValue(c.position), c.value) << c.position;
  EXPECT_DOUBLE_EQ(servo.ReadMaxPosition(), 10.0);  // of the minimum input, as a1 < 0
  EXPECT_DOUBLE_EQ(servo.ReadMinPosition(), 0.0);
  // The increment is the size of the slope without its sign.
  EXPECT_DOUBLE_EQ(servo.ReadMotorIncrement(), 0.5);
  // A slope of 0 cannot be inverted, so the answer is 0 instead of a division by zero. At the
  // start, below, the same slope is reported as an error.
  servo.SetCalibrationConstants(1.0, 0.0);
  EXPECT_EQ(servo.lPositionToValue(5.0), 0);  // no slope
  MapRecord flat = StandServo(1, 0, 0, false);
  flat.Set("a1", 0.0);
  Make(flat);
  EXPECT_TRUE(errors.Contains("A1 == 0"));
}

TEST_F(ServoTest, StartChecksPresenceAndPositionsThenGoesToTheDefault) {
  CServo& servo = Make(StandServo(2, 300, 0, false));
  EXPECT_TRUE(started_);
  EXPECT_EQ(servo.StatusText(), "connected");
  EXPECT_EQ(servo.KindText(), "ServoF");
  const std::vector<std::string> sent = TakeSent();
  ASSERT_GE(sent.size(), 3u);
  // Only the first three texts are compared, because the move to the default value can already
  // have added more to the log.
  EXPECT_EQ(std::vector<std::string>(sent.begin(), sent.begin() + 3),
            (std::vector<std::string>{"HPCs2,0", "HPCs2,1", "HPCs2,2"}));
  Settle(servo);
  EXPECT_EQ(gateway().ServoValue('H', 2), 300);
  double position = 0;
  servo.ReadPosition(position);
  EXPECT_DOUBLE_EQ(position, 3.0);

  // The simulated drive now reports 4 positions while the row's maximum input is 5. The start must
  // stop at this mismatch, with the same text in the status and in the error list.
  gateway().SetServoPositions('H', 1, 4);
  MapRecord five = StandServo(1, 0, 0, false);
  five.Set("Maximum Input", 5L);
  CServo& wrong = Make(five);
  EXPECT_FALSE(started_);
  EXPECT_EQ(wrong.StatusText(), "Has 4 Positions, should be 5");
  EXPECT_EQ(wrong.StateCode(), CServo::kWrongPositions);
  EXPECT_EQ(wrong.LastErrorCode(), 20);
  EXPECT_TRUE(errors.Contains("Has 4 Positions, should be 5"));
}

// With a backlash of 5, a move upwards first goes to 20 + 5 = 25 and then back to 20, so that the
// drive always ends its way downwards. Coming from 30 it already does, and one command is enough.
TEST_F(ServoTest, BacklashApproachesFromOneSide) {
  const struct {
    const char* what;
    long start, target;
    std::vector<std::string> moves;
  } cases[] = {
      {"from below: overshoot, then back", 10, 20, {"HPCS2,25", "HPCS2,20"}},
      {"from above: straight", 30, 20, {"HPCS2,20"}},
      {"already there: nothing at all", 20, 20, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The start position is reached by making it the default value. That move sends commands and
    // fires events of its own, which is why both logs are emptied before the move under test.
    CServo& servo = Make(StandServo(2, c.start, 5, false));
    Settle(servo);
    TakeSent();
    events_.Take();
    EXPECT_TRUE(servo.WriteValue(int(c.target)));
    Settle(servo);
    EXPECT_EQ(Moves(), c.moves);
    EXPECT_EQ(gateway().ServoValue('H', 2), c.target);
    int value = 0;
    EXPECT_TRUE(servo.ReadValue(value));
    EXPECT_EQ(value, c.target);
    const std::vector<Event> fired = events_.Take();
    // A servo that is already at its target must neither move nor announce anything. The next case
    // begins here, after the servo has been destroyed, as each case makes a new one for the same
    // drive.
    if (c.moves.empty()) {
      EXPECT_TRUE(fired.empty());
      servos_.clear();
      continue;
    }
    // The turn at 25 is not announced: even with two commands there is one pair of events, the
    // position first and then the value. For target 20 these are 0.2 and 20.
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_EQ(fired[0].property, 102);
    EXPECT_DOUBLE_EQ(fired[0].value, c.target * 0.01);
    EXPECT_EQ(fired[1].property, 101);
    EXPECT_EQ(fired[1].value, c.target);
    servos_.clear();
  }
}

TEST_F(ServoTest, WritingThePositionItHoldsDoesNothing) {
  CServo& servo = Make(StandServo(2, 400, 0, false));
  Settle(servo);
  TakeSent();
  // Position 4.0 is value 400, which the servo holds already. The request succeeds, but the servo
  // never becomes busy and nothing is sent.
  EXPECT_TRUE(servo.WritePosition(4.0));
  EXPECT_FALSE(servo.IsBusy());
  Settle(servo);
  EXPECT_TRUE(TakeSent().empty());
  // Beyond the limits the position is cut to them.
  EXPECT_TRUE(servo.WritePosition(12.0));
  Settle(servo);
  EXPECT_EQ(gateway().ServoValue('H', 2), 1000);
}

// The row allows 3000 ms for a move. After that the error is reported once the time is over, but
// the servo must not claim to be idle, as the drive has not arrived and a caller would go on too
// early.
TEST_F(ServoTest, AMoveThatOutlastsItsTimeStaysBusyUntilTheDriveRests) {
  CServo& servo = Make(StandServo(2, 0, 0, false));
  Settle(servo);
  gateway().SetServoStuck('H', 2, true);
  servo.WriteValue(800);
  const uint64_t waited = testing::RunWithClock(clock_, [&] {
    while (!servo.TimedOut()) Sleep(20);
    return true;
  }).second;
  EXPECT_GT(waited, 3000u);
  EXPECT_TRUE(errors.Contains("Time Out"));
  EXPECT_TRUE(servo.IsBusy());
  // The automation object has to give the same answer as the class itself, also after the time has
  // run out.
  CComQIPtr<IServo> automation(servo.GetDispatch());
  SHORT busy = 0;
  ASSERT_EQ(automation->bIsBusy(&busy), S_OK);
  EXPECT_EQ(busy, 1);
  // Once the drive is free it finishes the old move without a new command. The end of the move
  // also takes back the timed-out state.
  gateway().SetServoStuck('H', 2, false);
  Settle(servo);
  EXPECT_FALSE(servo.TimedOut());
  EXPECT_EQ(gateway().ServoValue('H', 2), 800);
}

// The last argument of the record marks the servo as moved by hand, which Update looks for. A
// first Update without a change must stay silent, or each poll would fire events.
TEST_F(ServoTest, PollingFindsAHandMove) {
  CServo& servo = Make(StandServo(1, 100, 0, true));
  Settle(servo);
  events_.Take();
  servo.Update();
  EXPECT_TRUE(events_.Take().empty());  // nothing changed
  gateway().MoveServoByHand('H', 1, 700);
  testing::RunWithClock(clock_, [&] {
    servo.Update();
    return true;
  });
  const std::vector<Event> fired = events_.Take();
  // A move found by polling is announced with properties 2 and 1, where a commanded move uses 102
  // and 101. The order is the same, position before value: 700 * 0.01 = 7.0, then 700.
  ASSERT_EQ(fired.size(), 2u);
  EXPECT_EQ(fired[0].property, 2);
  EXPECT_DOUBLE_EQ(fired[0].value, 7.0);
  EXPECT_EQ(fired[1].property, 1);
  EXPECT_EQ(fired[1].value, 700);
  double position = 0;
  servo.ReadPosition(position);
  EXPECT_DOUBLE_EQ(position, 7.0);
}

// Asking the first servo fetches the change bits of both from the node. Both hand moves therefore
// come before the first question, so that the second servo's bit can only reach it if it was put
// aside. Each bit is used up by its own servo, so the second round finds nothing.
TEST_F(ServoTest, TwoStandServosShareOneChangeAnswer) {
  CServo& first = Make(StandServo(1, 0, 0, true));
  CServo& second = Make(StandServo(2, 0, 0, true));
  Settle(first);
  Settle(second);
  gateway().MoveServoByHand('H', 1, 10);
  gateway().MoveServoByHand('H', 2, 20);
  EXPECT_TRUE(first.GetCommandObject()->IsChanged());   // reads bits 1 and 2
  EXPECT_TRUE(second.GetCommandObject()->IsChanged());  // its bit was kept for it
  EXPECT_FALSE(first.GetCommandObject()->IsChanged());
  EXPECT_FALSE(second.GetCommandObject()->IsChanged());
}

TEST_F(ServoTest, TheScanUnitDriveUsesItsGroupRegister) {
  MapRecord record = StandServo(9, 1000, 0, false);
  record.Set("Control", std::string("CANI"));
  record.Set("ID Potential", std::string("ServoKQV"));
  record.Set("Maximum Input", 2000L);
  record.Set("UpperLimit", 20.0);
  CServo& drive = Make(record);
  EXPECT_TRUE(started_);
  Settle(drive);
  TakeSent();
  drive.WriteValue(1500);
  Settle(drive);
  const std::vector<std::string> sent = TakeSent();
  // The log also holds other traffic, so the two texts are searched for and not compared at a
  // fixed place.
  EXPECT_NE(std::find(sent.begin(), sent.end(), "IPCS9,1500"), sent.end());
  EXPECT_NE(std::find(sent.begin(), sent.end(), "IPCc1,1"), sent.end());  // busy bit 1 of group 1
  // This servo is not marked as moved by hand, yet IsChanged compares the value read, 1200, with
  // the 1500 known so far. The second call is false because the new value has been taken over.
  gateway().MoveServoByHand('I', 9, 1200);
  EXPECT_TRUE(drive.GetCommandObject()->IsChanged());  // the value read differs
  EXPECT_FALSE(drive.GetCommandObject()->IsChanged());
}

TEST_F(ServoTest, ASimulatedServoMovesWithoutTraffic) {
  MapRecord record = StandServo(2, 100, 5, false);
  // The status "Dummy" in the row turns the simulation on before Init runs. The log is not emptied
  // after the start, so the last check covers the start and the move to 600 with its backlash
  // alike.
  record.Set("Status", std::string("Dummy"));
  CServo& servo = Make(record);
  EXPECT_TRUE(started_);
  servo.WriteValue(600);
  Settle(servo);
  int value = 0;
  servo.ReadValue(value);
  EXPECT_EQ(value, 600);
  EXPECT_TRUE(TakeSent().empty());
}

TEST_F(ServoTest, StartFailures) {
  MapRecord missing = StandServo(2, 0, 0, false);
  missing.Set("Control", std::string("CANX"));
  CServo& lost = Make(missing);
  EXPECT_FALSE(started_);
  EXPECT_TRUE(errors.Contains("CANX: Interface not found"));
  EXPECT_EQ(lost.LastErrorCode(), 3);
  EXPECT_EQ(lost.ReadStatus(), -1);
  // The name COM1 fails in another way than CANX, with its own text. The error list is not emptied
  // between the cases, so each case has to look for a text that the others do not produce.
  MapRecord serial = StandServo(2, 0, 0, false);
  serial.Set("Control", std::string("COM1"));
  Make(serial);
  EXPECT_TRUE(errors.Contains("no Interface"));
  MapRecord absent = StandServo(7, 0, 0, false);  // no drive at 7
  // The start waits for a drive that does not answer, so it has to run while the manual clock is
  // moved on. The lambda returns a pointer, and the index 0 turns it back into a reference.
  CServo& silent = testing::RunWithClock(clock_, [&]() -> CServo* { return &Make(absent); }, 100).first[0];
  EXPECT_FALSE(started_);
  EXPECT_EQ(silent.StatusText(), "inaccessible");
  EXPECT_TRUE(errors.Contains("IsHwAccessible failed"));
}

TEST_F(ServoTest, TheAutomationFace) {
  CServo& servo = Make(StandServo(2, 250, 0, false));
  Settle(servo);
  CComQIPtr<IServo> automation(servo.GetDispatch());
  ASSERT_TRUE(automation);
  ASSERT_EQ(automation->put_dPosition(6.5), S_OK);
  LONG target = 0;
  // The target is asked for before the servo has settled and is already 650, while the current
  // value is read only after the move.
  ASSERT_EQ(automation->lTargetValue(&target), S_OK);
  EXPECT_EQ(target, 650);
  Settle(servo);
  LONG value = 0;
  ASSERT_EQ(automation->get_lValue(&value), S_OK);
  EXPECT_EQ(value, 650);
  DOUBLE a0 = -1, a1 = -1;
  ASSERT_EQ(automation->GetCalibrationConstants(&a0, &a1), S_OK);
  EXPECT_DOUBLE_EQ(a1, 0.01);
  // Null pointers are allowed for results that the caller does not want.
  ASSERT_EQ(automation->GetCalibrationConstants(nullptr, nullptr), S_OK);
  CComBSTR kind;
  ASSERT_EQ(automation->strKind(&kind), S_OK);
  EXPECT_EQ(yrel::com::BstrToUtf8(kind), "ServoF");
  DOUBLE maximum = 0;
  ASSERT_EQ(automation->dMaxPosition(&maximum), S_OK);
  EXPECT_DOUBLE_EQ(maximum, 10.0);
}

}  // namespace
}  // namespace yrel::hardware
