// The laser command classes switched through other devices: the fibre
// laser's register bits, the helium-neon and diode lasers' mains switch, the
// gas lasers' mains switch, run relay, power output, tube current input and
// head signal; the tunable laser without remote control.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "hardware/detection/DacOle.h"
#include "hardware/interfaces/DioOle.h"
#include "hardware/interfaces/StatusOle.h"
#include "hardware/light/CmdLaserArKr.h"
#include "hardware/light/CmdLaserArgon.h"
#include "hardware/light/CmdLaserDiode.h"
#include "hardware/light/CmdLaserFiber.h"
#include "hardware/light/CmdLaserMultiFreq.h"
#include "hardware/light/SwitchOle.h"
#include "hardware/light/tests/LaserStubs.h"
#include "hardware/testing/ErrorRecorder.h"

namespace yrel::hardware {
namespace {

using testing::StubOutput;
using testing::StubRegister;
using testing::StubSignals;
using testing::StubSwitch;

// The device registries are shared by the whole process, so each test adds the stubs it needs and
// the destructor empties all three. Otherwise the next test would find the devices of this one.
class SwitchedLaserTest : public ::testing::Test {
 protected:
  // This runs after the lasers local to the test body are gone, so no laser is left that could use
  // a device while the registries delete it.
  ~SwitchedLaserTest() override {
    CSwitchOle::Devices().Clear();
    CDACOle::Devices().Clear();
    CDIOOle::Devices().Clear();
  }
  // T must derive from exactly one of the three device classes, because the matching registry
  // takes over the ownership. The returned pointer is valid until that registry is cleared.
  template <class T, class... A>
  T* Add(A&&... args) {
    auto device = std::make_unique<T>(std::forward<A>(args)...);
    // Taken before the move, which leaves the unique_ptr empty.
    T* raw = device.get();
    if constexpr (std::is_base_of_v<CSwitchOle, T>) CSwitchOle::Devices().Add(std::move(device));
    if constexpr (std::is_base_of_v<CDACOle, T>) CDACOle::Devices().Add(std::move(device));
    if constexpr (std::is_base_of_v<CDIOOle, T>) CDIOOle::Devices().Add(std::move(device));
    return raw;
  }
  testing::ErrorRecorder errors_;
};

// Bit 0 is set in standby and on, bit 1 only when on; the other bits must stay as they are. From 6
// (binary 110) standby gives 101 = 5, off gives 100 = 4, on gives 111 = 7, with bit 2 kept
// throughout. Continue writes the same value as on.
TEST_F(SwitchedLaserTest, TheFibreLaserSwitchesTheTwoLowRegisterBits) {
  StubRegister* reg = Add<StubRegister>();
  reg->value = 6;
  CCmdLaserFiber laser(false);
  ASSERT_TRUE(laser.IsHwAccessible());
  const struct {
    const char* name;
    bool (CCmdLaser::*call)();
    long written;
    int state;
  } steps[] = {{"standby", &CCmdLaser::LaserStandby, 5, CCmdLaser::kStandby},
               {"off", &CCmdLaser::LaserOff, 4, CCmdLaser::kOff},
               {"on", &CCmdLaser::LaserOn, 7, CCmdLaser::kOn},
               {"continue", &CCmdLaser::LaserContinue, 7, CCmdLaser::kOn}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    EXPECT_TRUE((laser.*step.call)());
    EXPECT_EQ(reg->written.back(), step.written);
    int state = -1;
    EXPECT_TRUE(laser.LaserGetState(state));
    EXPECT_EQ(state, step.state);
  }
}

// Without a register the laser is neither accessible nor switchable. A simulated one does the same
// bit arithmetic on a value of its own: standby sets bit 0 and gives 1, while the registered
// device stays untouched.
TEST_F(SwitchedLaserTest, TheFibreLaserNeedsItsConnectedRegister) {
  CCmdLaserFiber missing(false);
  EXPECT_FALSE(missing.IsHwAccessible());
  EXPECT_FALSE(missing.LaserOn());
  StubRegister* reg = Add<StubRegister>();
  CCmdLaserFiber simulated(true);
  EXPECT_TRUE(simulated.IsHwAccessible());
  EXPECT_TRUE(simulated.LaserStandby());
  EXPECT_EQ(simulated.RegisterValue(), 1);
  EXPECT_TRUE(reg->written.empty()) << "a simulated laser writes nothing";
}

// The state is kNone until IsHwAccessible has run, which then sets kOff. No device is registered,
// yet the check succeeds, since there is nothing to reach; state and wavelength are simply what
// was last set.
TEST_F(SwitchedLaserTest, TheTunableLaserWithoutRemoteKeepsWhatItIsTold) {
  CCmdLaserMultiFreq laser(false);
  EXPECT_EQ(laser.GetState(), CCmdLaser::kNone);
  EXPECT_TRUE(laser.IsHwAccessible());
  EXPECT_EQ(laser.GetState(), CCmdLaser::kOff);
  EXPECT_TRUE(laser.LaserOn());
  EXPECT_TRUE(laser.SetWavelength(790));
  EXPECT_EQ(laser.CurrentWavelength(), 790);
  int state = -1;
  EXPECT_TRUE(laser.LaserGetState(state));
  EXPECT_EQ(state, CCmdLaser::kOn);
  EXPECT_TRUE(laser.IsWavelengthChangeable());
  EXPECT_FALSE(laser.IsStandbyPossible());
}

// The diode laser runs through the same calls by way of its helium-neon base class. The two differ
// in the state before the connection check: kNone for the diode laser, kOff for the helium-neon
// laser.
TEST_F(SwitchedLaserTest, HeliumNeonAndDiodeLasersAreSwitchedByTheirMainsSwitch) {
  for (bool diode : {false, true}) {
    SCOPED_TRACE(diode ? "diode" : "helium-neon");
    std::unique_ptr<CCmdLaserHeNe> laser =
        diode ? std::make_unique<CCmdLaserDiode>(false) : std::make_unique<CCmdLaserHeNe>(false);
    EXPECT_EQ(laser->GetState(), diode ? CCmdLaser::kNone : CCmdLaser::kOff);
    StubSwitch mains("Mains", true);
    laser->SetMainsSwitch(&mains);
    ASSERT_TRUE(laser->IsHwAccessible());
    EXPECT_TRUE(laser->LaserOn());
    EXPECT_TRUE(laser->LaserOff());
    EXPECT_EQ(mains.selected, (std::vector<short>{1, 0}));
    // The stored state is kOff at this point, so the kOn below can come only from asking the
    // switch.
    mains.position = 1;  // switched on by hand
    int state = -1;
    EXPECT_TRUE(laser->LaserGetState(state));
    EXPECT_EQ(state, CCmdLaser::kOn);
    // A refused switch leaves the state.
    mains.answers = false;
    EXPECT_FALSE(laser->PowerOff());
    EXPECT_EQ(laser->GetState(), CCmdLaser::kOn);
  }
}

// Two separate conditions are checked: a switch has to be set, and it has to be connected. While
// either is not met, LaserOn must not select a position.
TEST_F(SwitchedLaserTest, AMainsSwitchedLaserNeedsAConnectedSwitch) {
  StubSwitch mains("Mains", false);
  CCmdLaserHeNe laser(false);
  EXPECT_FALSE(laser.IsHwAccessible()) << "no switch";
  laser.SetMainsSwitch(&mains);
  EXPECT_FALSE(laser.IsHwAccessible()) << "switch not connected";
  EXPECT_FALSE(laser.LaserOn());
  EXPECT_TRUE(mains.selected.empty());
}

// The switch is connected and would accept a selection, so the empty list shows that the dummy
// leaves it alone.
TEST_F(SwitchedLaserTest, ADummyHeliumNeonLaserChangesOnlyItsState) {
  StubSwitch mains("Mains", true);
  CCmdLaserHeNe laser(true);
  laser.SetMainsSwitch(&mains);
  ASSERT_TRUE(laser.IsHwAccessible());
  EXPECT_TRUE(laser.LaserOn());
  int state = -1;
  EXPECT_TRUE(laser.LaserGetState(state));
  EXPECT_EQ(state, CCmdLaser::kOn);
  EXPECT_TRUE(mains.selected.empty());
}

// The lasers find the power output, the current input and the run relay in the device registries,
// while the mains switch is handed to them directly. The tests play the hardware by changing the
// stubs' positions and voltages.
class GasLaserTest : public SwitchedLaserTest {
 protected:
  void SetUp() override {
    output_ = Add<StubOutput>("DAC411");
    current_ = Add<StubOutput>("ADCLaser");
    relay_ = Add<StubSwitch>("REL9", true);
    // The mains have to be on for the relay and the output voltage to count; with the mains at 0
    // the laser reads as off whatever the others say.
    mains_.position = 1;
  }
  // A special value of 0 leaves the laser class its own limit voltage. The name given here is also
  // the signal name that the head check looks for.
  template <class T>
  std::unique_ptr<T> Make(double special = 0) {
    auto laser = std::make_unique<T>(false);
    laser->SetMainsSwitch(&mains_);
    laser->SetLaserName("Argon");
    laser->SetSpecialValue(special);
    return laser;
  }
  // The first three pointers belong to the registries and dangle once these are cleared. The mains
  // switch is a member of the fixture and stays valid.
  StubOutput* output_ = nullptr;
  StubOutput* current_ = nullptr;
  StubSwitch* relay_ = nullptr;
  StubSwitch mains_{"Mains", true};
};

TEST_F(GasLaserTest, PowerValuesFollowTheLimitVoltage) {
  const struct {
    double special;
    int percent;
    int value;
    int readBack;  // integer division truncates
  } cases[] = {{0, 50, 563, 50}, {0, 100, 1126, 100}, {3.3, 50, 675, 49}, {3.3, 100, 1351, 100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.special << " " << c.percent);
    auto laser = Make<CCmdLaserArgon>(c.special);
    EXPECT_EQ(laser->PowerValue(c.percent), c.value);
    EXPECT_EQ(laser->PercentOfValue(c.value), c.readBack);
  }
  auto arkr = Make<CCmdLaserArKr>();
  EXPECT_DOUBLE_EQ(arkr->LimitVoltage(), 3.0);
  EXPECT_EQ(arkr->PowerValue(100), 1229);
}

// Relay position 0 means running for polarity 1 and stopped for polarity 0. A running laser with
// its mains on is in standby at 0.25 V and on at 0.3 V, so 0.25 V still counts as standby. Mains
// off or a stopped relay give off even at 2.0 V.
TEST_F(GasLaserTest, TheRunRelayAndTheOutputVoltageGiveTheState) {
  const struct {
    int polarity;
    short relay;
    short mains;
    double volts;
    int state;
  } cases[] = {
      {1, 0, 1, 0.25, CCmdLaser::kStandby}, {1, 0, 1, 0.3, CCmdLaser::kOn}, {1, 1, 1, 2.0, CCmdLaser::kOff},
      {1, 0, 0, 2.0, CCmdLaser::kOff},      {0, 1, 1, 1.0, CCmdLaser::kOn}, {0, 0, 1, 1.0, CCmdLaser::kOff},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.polarity << " relay " << c.relay << " mains " << c.mains << " " << c.volts);
    std::unique_ptr<CCmdLaserArgon> laser =
        c.polarity == 1 ? Make<CCmdLaserArgon>() : std::unique_ptr<CCmdLaserArgon>(Make<CCmdLaserArKr>());
    ASSERT_TRUE(laser->IsHwAccessible());
    relay_->position = c.relay;
    mains_.position = c.mains;
    output_->volts = c.volts;
    int state = -1;
    EXPECT_TRUE(laser->LaserGetState(state));
    EXPECT_EQ(state, c.state);
    EXPECT_EQ(laser->GetState(), c.state);
  }
}

// LaserOn does not lead to kOn: it puts out the standby voltage of 0.1 V, closes the run relay and
// leaves the laser in standby. Only LaserContinue writes the power value. The stub records
// voltages and raw values in separate lists, so the two kinds of output can be told apart.
TEST_F(GasLaserTest, SwitchingOnStartsInStandbyAndContinuesAtSixtyPercent) {
  auto laser = Make<CCmdLaserArKr>();
  ASSERT_TRUE(laser->IsHwAccessible());
  EXPECT_TRUE(laser->PowerOn());
  EXPECT_TRUE(laser->LaserOn());
  EXPECT_EQ(output_->voltages, std::vector<double>{0.1});
  EXPECT_EQ(relay_->selected, std::vector<short>{1}) << "polarity 0 runs on position 1";
  EXPECT_EQ(laser->GetState(), CCmdLaser::kStandby);
  // A power set in standby is kept for the continue.
  EXPECT_TRUE(laser->LaserSetPowerPerc(60));
  EXPECT_TRUE(output_->values.empty());
  EXPECT_TRUE(laser->LaserContinue());
  EXPECT_EQ(output_->values, std::vector<int>{laser->PowerValue(60)});
  EXPECT_EQ(laser->GetState(), CCmdLaser::kOn);
  // While the laser is on, a new power is written at once and not kept back as in standby.
  EXPECT_TRUE(laser->LaserSetPowerPerc(30));
  EXPECT_EQ(output_->values.back(), laser->PowerValue(30));
  int percent = 0;
  // Both conversions cut off the fraction, so 30 percent set comes back as 29, and the value read
  // replaces the last power.
  EXPECT_TRUE(laser->LaserReadPowerPerc(percent));
  EXPECT_EQ(percent, 29) << "337 of 1126";
  EXPECT_EQ(laser->LastPower(), 29);
  EXPECT_TRUE(laser->LaserOff());
  EXPECT_EQ(relay_->selected.back(), 0);
  EXPECT_FALSE(laser->LaserSetPowerPerc(50)) << "no power while off";
}

// With a last power of 0, LaserOn supplies 60 percent itself, so a following continue has
// something to write.
TEST_F(GasLaserTest, AnUnpoweredLaserComesUpAtSixtyPercent) {
  auto laser = Make<CCmdLaserArgon>();
  ASSERT_TRUE(laser->IsHwAccessible());
  ASSERT_EQ(laser->LastPower(), 0);
  EXPECT_TRUE(laser->LaserOn());
  EXPECT_EQ(relay_->selected, std::vector<short>{0}) << "polarity 1 runs on position 0";
  EXPECT_EQ(laser->LastPower(), 60);
  EXPECT_TRUE(laser->LaserContinue());
  EXPECT_EQ(output_->values, std::vector<int>{laser->PowerValue(60)});
}

// Ten amperes correspond to one volt at the current input, so 0.5 V reads 5.0 A, but only once the
// laser counts as on. Ignition is reported at 0.5 V and no longer at 0.09 V.
TEST_F(GasLaserTest, TheTubeCurrentAndTheIgnition) {
  auto laser = Make<CCmdLaserArgon>();
  ASSERT_TRUE(laser->IsHwAccessible());
  current_->volts = 0.5;
  double amperes = -1;
  EXPECT_TRUE(laser->ReadTubeCurrent(amperes));
  EXPECT_DOUBLE_EQ(amperes, 0.0) << "off reads no current";
  // Position 0 runs a laser of polarity 1, and 1.0 V lies above standby. LaserGetState has to poll
  // both before the current is read again.
  relay_->position = 0;
  output_->volts = 1.0;
  int state = 0;
  ASSERT_TRUE(laser->LaserGetState(state));
  ASSERT_EQ(state, CCmdLaser::kOn);
  EXPECT_TRUE(laser->ReadTubeCurrent(amperes));
  EXPECT_DOUBLE_EQ(amperes, 5.0);
  EXPECT_TRUE(laser->ReadIgnitionState());
  current_->volts = 0.09;
  EXPECT_FALSE(laser->ReadIgnitionState());
  EXPECT_TRUE(laser->IsCurrentReadable());
  EXPECT_TRUE(laser->IsPowerPercChangeable());
}

// The signal is looked up by the laser's name. Present and set it lets the laser connect, present
// but not set it also causes a report, and a name that is not listed refuses without a report.
TEST_F(GasLaserTest, TheHeadSignalIdentifiesTheLaser) {
  StubSignals signals;
  const struct {
    std::vector<std::string> names;
    bool value;
    bool connected;
    bool report;
  } cases[] = {{{"Other", "Argon"}, true, true, false},
               {{"Other", "Argon"}, false, false, true},
               {{"Other"}, true, false, false}};
  for (const auto& c : cases) {
    errors_.Clear();
    signals.names = c.names;
    // The value stays in the map even in the last case, so there the refusal rests on the list of
    // names.
    signals.values["Argon"] = c.value;
    auto laser = Make<CCmdLaserArgon>();
    laser->SetStatusSignals(&signals);
    EXPECT_EQ(laser->IsHwAccessible(), c.connected);
    EXPECT_EQ(errors_.Contains("No correct Laser available; should be Argon"), c.report);
  }
}

// Connecting needs just the mains switch, so it still succeeds after the registries are cleared.
// From here on output_, current_ and relay_ point to deleted stubs and must not be used. Setting a
// power succeeds without an output, whereas switching and state queries fail.
TEST_F(GasLaserTest, WithoutItsDevicesTheLaserRefuses) {
  CSwitchOle::Devices().Clear();
  CDACOle::Devices().Clear();
  auto laser = Make<CCmdLaserArgon>();
  ASSERT_TRUE(laser->IsHwAccessible());
  EXPECT_FALSE(laser->LaserOff()) << "no run relay";
  EXPECT_FALSE(laser->LaserStandby()) << "no power output";
  int state = -1;
  EXPECT_FALSE(laser->LaserGetState(state));
  EXPECT_FALSE(laser->IsPowerPercReadable());
  EXPECT_FALSE(laser->IsCurrentReadable());
  EXPECT_TRUE(laser->LaserSetPowerPerc(40)) << "nothing to set";
}

// The model current follows the state: 4.0 A when on, 2.0 A in standby and 0 when off. Relay and
// output are registered, so their empty lists show that the simulation does not touch them.
TEST_F(GasLaserTest, ASimulatedGasLaserAnswersItsModelCurrent) {
  CCmdLaserArgon laser(true);
  laser.SetMainsSwitch(&mains_);
  ASSERT_TRUE(laser.IsHwAccessible());
  ASSERT_TRUE(laser.LaserSetPowerPerc(50));
  const struct {
    bool (CCmdLaser::*call)();
    double amperes;
  } cases[] = {{&CCmdLaser::LaserContinue, 4.0}, {&CCmdLaser::LaserStandby, 2.0}, {&CCmdLaser::LaserOff, 0.0}};
  for (const auto& c : cases) {
    ASSERT_TRUE((laser.*c.call)());
    double amperes = -1;
    EXPECT_TRUE(laser.ReadTubeCurrent(amperes));
    EXPECT_DOUBLE_EQ(amperes, c.amperes);
  }
  EXPECT_TRUE(relay_->selected.empty());
  EXPECT_TRUE(output_->values.empty());
}

}  // namespace
}  // namespace yrel::hardware
