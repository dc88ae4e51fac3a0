// Relay and servo switches on the simulated stand node: the open value's
// mapping both ways, the initial position, the settling time on the
// manual clock, the servo switch's positions, simulation and failures.
#include <gtest/gtest.h>

#include "hardware/light/Servo.h"
#include "hardware/light/ServoSwitch.h"
#include "hardware/testing/CanBusFixture.h"
#include "hardware/testing/ClockDriver.h"
#include "hardware/testing/MapRecord.h"
#include "interfaces/hardware/ISwitch.h"
#include "platform/atl/AtlBase.h"
#include "platform/base/Clock.h"
#include "platform/base/ManualClock.h"

namespace yrel::hardware {
namespace {

using testing::MapRecord;

// Builds the relay record that most tests start from, varying just the open value, the initial
// position text and the settling delay. "CANH" with subaddress "1" is what shows up later as the
// prefix "HPCK1" and as register 'H', "CK", 1.
MapRecord Relay(long open, const std::string& initial, long delayMs = 0) {
  return MapRecord{{"ID Available", std::string("ArgonMains")},
                   {"Status", std::string()},
                   {"Summary", std::string("relay")},
                   {"Control Position", std::string("CANH")},
                   {"Control Position Subaddress", std::string("1")},
                   {"Control Manual", false},
                   {"Open", open},
                   {"Initial Position", initial},
                   {"Delay ms", delayMs},
                   {"Next Optical Device", std::string("Laser")}};
}

class SwitchTest : public testing::CanBusFixture {
 protected:
  // Switches go first, because a servo switch works through a servo held in the CServoOle
  // collection. That collection is reached statically and outlives the fixture, so it is emptied
  // here to keep one test's servo out of the next.
  ~SwitchTest() override {
    switches_.clear();
    CServoOle::Devices().Clear();
  }
  // Takes a device through attach, record and Init, and keeps it even when Init fails, so that
  // failure tests can go on using it. The result of Init lands in started_, which the next Make
  // overwrites. The returned reference stays valid while more switches are made, since a growing
  // vector moves the unique_ptrs and not the devices.
  template <class T>
  T& Make(const MapRecord& record) {
    auto device = std::make_unique<T>();
    device->AttachSystem(false);
    device->ReadFieldsData(record);
    started_ = device->Init();
    switches_.push_back(std::move(device));
    return static_cast<T&>(*switches_.back());
  }
  // Declared before switches_, so it is destroyed after them.
  platform::ManualClock clock_;
  BOOL started_ = FALSE;
  std::vector<std::unique_ptr<CSwitch>> switches_;
};

TEST_F(SwitchTest, TheOpenValueMapsPositionsToRelayValuesBothWays) {
  const struct {
    long open;
    short position;
    long relay;
  } cases[] = {{0, 1, 1}, {0, 0, 0}, {1, 1, 0}, {1, 0, 1}};
  // With open 0 the relay value equals the position; with open 1 it is inverted, so position 1
  // sends "HPCK1,0".
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "open " << c.open << " position " << c.position);
    CSwitch& relay = Make<CSwitch>(Relay(c.open, ""));
    // Drops whatever the start sent, so that front() below is the command from put_bOn.
    TakeSent();
    CComQIPtr<ISwitch> automation(relay.GetDispatch());
    ASSERT_EQ(automation->put_bOn(c.position), S_OK);
    EXPECT_EQ(TakeSent().front(), "HPCK1," + std::to_string(c.relay));
    EXPECT_EQ(gateway().Register('H', "CK", 1), c.relay);
    // Read back, the switch answers its position, not the relay value.
    SHORT on = -1;
    ASSERT_EQ(automation->get_bOn(&on), S_OK);
    EXPECT_EQ(on, c.position);
  }
}

TEST_F(SwitchTest, TheStartReadsOrSetsThePosition) {
  // The register is set before the switch is made, because with an empty initial position the
  // start leaves the relay alone and the position comes from the hardware.
  gateway().SetRegister('H', "CK", 1, 0);
  CSwitch& read = Make<CSwitch>(Relay(1, ""));
  EXPECT_TRUE(started_);
  EXPECT_EQ(read.StatusText(), "connected");
  short position = -1;
  read.ReadPosition(position);
  EXPECT_EQ(position, 1);  // relay 0 with open 1 is on
  TakeSent();
  // The initial position is matched in any case. TakeSent empties the list on every pass, so
  // front() belongs to the switch just made.
  for (const char* text : {"ON", "On", "on"}) {
    Make<CSwitch>(Relay(0, text));
    EXPECT_EQ(TakeSent().front(), "HPCK1,1") << text;
  }
  Make<CSwitch>(Relay(1, "on"));  // through the open value like any selection
  EXPECT_EQ(TakeSent().front(), "HPCK1,0");
  // A text that names no position gives -1, distinct from off (0) and on (1).
  EXPECT_EQ(CSwitch::InitialPosition("maybe"), -1);
}

TEST_F(SwitchTest, SwitchingOnStartsTheSettlingTime) {
  CSwitch& relay = Make<CSwitch>(Relay(0, "", 500));
  // Lets more than the 500 ms delay pass first, so the busy state seen below can come only from
  // SelectPosition.
  clock_.Advance(1000);
  EXPECT_FALSE(relay.IsBusy());
  relay.SelectPosition(1);
  EXPECT_TRUE(relay.IsBusy());
  // Checks both sides of the limit: still busy at 499 ms, ready at exactly 500 ms.
  clock_.Advance(499);
  EXPECT_TRUE(relay.IsBusy());
  clock_.Advance(1);
  EXPECT_FALSE(relay.IsBusy());
  relay.SelectPosition(0);  // switching off does not restart it
  EXPECT_FALSE(relay.IsBusy());
}

TEST_F(SwitchTest, KindsAndTheirTexts) {
  CSwitch& relay = Make<CSwitch>(Relay(0, ""));
  CComQIPtr<ISwitch> automation(relay.GetDispatch());
  CComBSTR kind;
  ASSERT_EQ(automation->strKind(&kind), S_OK);
  EXPECT_EQ(yrel::com::BstrToUtf8(kind), "Relais");
  EXPECT_EQ(relay.NextOpticalDevice(), "Laser");
}

// The servo has to be started and in the collection before the switch is made, because the switch
// refers to it by its name, "FlapServo", in "Control Position". The values 100 for open and 0 for
// close lie at the two ends of the servo's input range.
TEST_F(SwitchTest, AServoSwitchDrivesItsServoBetweenTwoValues) {
  auto servo = std::make_unique<CServo>();
  servo->AttachSystem(false);
  servo->ReadFieldsData(MapRecord{{"ID Available", std::string("FlapServo")}, {"Status", std::string()},
                                  {"Control", std::string("CANH")},           {"Control Subaddress", std::string("3")},
                                  {"Maximum Input", 100L},                     {"Minimum Input", 0L},
                                  {"Default Value", 0L},                       {"Max Positioning Time", 2000L},
                                  {"ID Potential", std::string("ServoF")},     {"UpperLimit", 100.0},
                                  {"LowerLimit", 0.0},                         {"a0", 0.0},
                                  {"a1", 1.0},                                 {"Control Manual", true}});
  ASSERT_TRUE(servo->Init());
  CServoOle::Devices().Add(std::move(servo));
  MapRecord record{{"ID Available", std::string("FluorescenceFlap")}, {"Status", std::string()},
                   {"Control Position", std::string("FlapServo")},    {"Open", 100L},
                   {"Close", 0L},                                     {"Initial Position", std::string()}};
  CServoSwitch& flap = Make<CServoSwitch>(record);
  EXPECT_TRUE(started_);
  // Starts at -1, so a read that leaves it untouched cannot pass for position 0. The servo's
  // default value 0 equals the close value, hence closed.
  short position = -1;
  flap.ReadPosition(position);
  EXPECT_EQ(position, 0);
  EXPECT_TRUE(flap.SelectPosition(1));
  // The wait runs inside RunWithClock because the loop itself only sleeps and does not advance the
  // manual clock.
  testing::RunWithClock(clock_, [&] {
    while (flap.IsBusy()) Sleep(20);
    return true;
  });
  EXPECT_EQ(gateway().ServoValue('H', 3), 100);
  flap.ReadPosition(position);
  EXPECT_EQ(position, 1);
  gateway().MoveServoByHand('H', 3, 40);  // by hand, between the two
  flap.ReadPosition(position);
  // A servo value of 40 matches neither 0 nor 100, so the answer is 10, which is neither off nor
  // on.
  EXPECT_EQ(position, 10);
  CComQIPtr<ISwitch> automation(flap.GetDispatch());
  CComBSTR kind;
  ASSERT_EQ(automation->strKind(&kind), S_OK);
  EXPECT_EQ(yrel::com::BstrToUtf8(kind), "Servo");
}

// The record asks for "on", yet the simulated switch reads 0 after its start. Nothing is taken
// from the sent list before the last check, so that check covers the start as well as
// SelectPosition.
TEST_F(SwitchTest, ASimulatedRelayStartsOffAndSendsNothing) {
  MapRecord record = Relay(0, "on");
  record.Set("Status", std::string("Dummy"));
  CSwitch& relay = Make<CSwitch>(record);
  EXPECT_TRUE(started_);
  short position = -1;
  relay.ReadPosition(position);
  EXPECT_EQ(position, 0);
  EXPECT_TRUE(relay.SelectPosition(1));
  EXPECT_TRUE(TakeSent().empty());
}

// Covers an unknown CAN interface, a serial port given to a relay, and a servo switch whose servo
// does not exist. Each is reported, and the objects that failed to start still answer calls,
// refusing a selection with false.
TEST_F(SwitchTest, Failures) {
  MapRecord missing = Relay(0, "");
  missing.Set("Control Position", std::string("CANX"));
  CSwitch& lost = Make<CSwitch>(missing);
  EXPECT_FALSE(started_);
  EXPECT_TRUE(errors.Contains("CANX: Interface not found"));
  EXPECT_EQ(lost.LastErrorCode(), 3);
  EXPECT_FALSE(lost.SelectPosition(1));
  EXPECT_TRUE(errors.Contains("Select Position"));
  MapRecord serial = Relay(0, "");
  serial.Set("Control Position", std::string("COM1"));
  Make<CSwitch>(serial);
  EXPECT_TRUE(errors.Contains("no Interface"));
  // The serial case has already reported "no Interface"; without clearing, the same check for the
  // servo switch would pass on that old entry.
  errors.Clear();
  MapRecord noServo{{"ID Available", std::string("Flap")}, {"Status", std::string()},
                    {"Control Position", std::string("Nobody")}};
  CServoSwitch& orphan = Make<CServoSwitch>(noServo);
  EXPECT_FALSE(started_);
  EXPECT_TRUE(errors.Contains("no Interface"));
  EXPECT_FALSE(orphan.IsBusy());
  EXPECT_FALSE(orphan.SelectPosition(1));
}

}  // namespace
}  // namespace yrel::hardware
