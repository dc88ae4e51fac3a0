// Shutters on the simulated nodes: the swap through "Open", sliders, the
// lamp shutter's commands, coded and three-position shutters, the position
// events, polling, kinds kept across a reboot, and shutters made of a
// filter wheel or of a switch (found even when the switch comes later).
#include <gtest/gtest.h>

#include <mutex>

#include "hardware/core/HardwareEvents.h"
#include "hardware/light/FilterRevolver.h"
#include "hardware/light/Shutter.h"
#include "hardware/light/ShutterFW.h"
#include "hardware/light/ShutterSwitch.h"
#include "hardware/light/Switch.h"
#include "hardware/testing/CanBusFixture.h"
#include "hardware/testing/ClockDriver.h"
#include "hardware/testing/MapRecord.h"
#include "interfaces/hardware/IHardware.h"
#include "interfaces/hardware/IShutter.h"
#include "platform/atl/AtlBase.h"
#include "platform/base/ManualClock.h"
#include "platform/com/Bstr.h"

namespace yrel::hardware {
namespace {

using testing::MapRecord;

// This sink stays in place as long as the object lives and then gives the former one back. It
// keeps only shutter events, as pairs of name and position, in the order they came in.
class ShutterEvents : public HardwareEventSink {
 public:
  ShutterEvents() { previous_ = SetHardwareEventSink(this); }
  ~ShutterEvents() { SetHardwareEventSink(previous_); }
  void FireHardwareEvent(long event, const std::string& object, long, const VARIANT& parameter) override {
    std::lock_guard<std::mutex> guard(lock_);
    // The position is read as a long without looking at the variant's type, so the event is tested
    // first.
    if (event == eEventShutter) fired_.push_back({object, parameter.lVal});
  }
  std::vector<std::pair<std::string, long>> Take() {
    std::lock_guard<std::mutex> guard(lock_);
    std::vector<std::pair<std::string, long>> fired;
    fired.swap(fired_);
    return fired;
  }

 private:
  HardwareEventSink* previous_;
  std::mutex lock_;
  std::vector<std::pair<std::string, long>> fired_;
};

// The control is the name of a CAN node or, for shutters made of other devices, the name of the
// filter set or switch that does the work. The subaddress has no use there and is passed as 0.
MapRecord ShutterRecord(const std::string& name, const std::string& control, long sub, long open, long positions = 2,
                        bool manual = false) {
  return MapRecord{{"ID Available", name},
                   {"Status", std::string()},
                   {"Summary", std::string("shutter")},
                   {"Control Position", control},
                   {"Control Position Subaddress", std::to_string(sub)},
                   {"Control Manual", manual},
                   {"Open", open},
                   {"Positions", positions},
                   {"SubBus Delay", 0.0},
                   {"Next Optical Device", std::string()}};
}

class ShutterTest : public testing::CanBusFixture {
 protected:
  // Shutters can work through a switch or a filter set, so they are destroyed before the device
  // lists are emptied. Those lists outlive a single test, and anything left in them would be found
  // by the next one.
  ~ShutterTest() override {
    shutters_.clear();
    CSwitchOle::Devices().Clear();
    CFiltersetsOle::Devices().Clear();
  }
  // The extra arguments go to the constructor of T, for example the hardware kind of a CShutter.
  // The list holds base class pointers, and the cast back is valid because the last element was
  // made as a T just before. A failed Init does not stop the shutter from being kept and returned.
  template <class T, class... Args>
  T& Make(const MapRecord& record, Args... args) {
    auto shutter = std::make_unique<T>(args...);
    shutter->AttachSystem(false);
    shutter->ReadFieldsData(record);
    started_ = shutter->Init();
    shutters_.push_back(std::move(shutter));
    return static_cast<T&>(*shutters_.back());
  }
  ShutterEvents events_;
  BOOL started_ = FALSE;
  std::vector<std::unique_ptr<CShutterOle>> shutters_;
};

// With "Open" at 1 the numbers go through unchanged. At 0 the positions 1 and 2 change places on
// the way to the node and again on the way back, so a request for 1 sends 2 and still reads as 1.
// Position 0 is never swapped.
TEST_F(ShutterTest, OpenSwapsThePositionsBothWays) {
  const struct {
    long open, requested, hardware, read;
  } cases[] = {{1, 1, 1, 1}, {1, 2, 2, 2}, {0, 1, 2, 1}, {0, 2, 1, 2}, {0, 0, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "open " << c.open << " requested " << c.requested);
    CShutter& slider = Make<CShutter>(ShutterRecord("Tubus Slider", "CANH", 7, c.open), CShutterColl::kSlider);
    // The start sends questions of its own. They are taken out here so that the move can be
    // compared as exactly one command.
    TakeSent();
    EXPECT_TRUE(slider.SelectPosition(c.requested));
    EXPECT_EQ(TakeSent(), (std::vector<std::string>{"HPCM7," + std::to_string(c.hardware)}));
    EXPECT_EQ(gateway().ShutterPosition('H', 7), c.hardware);
    long read = -1;
    slider.ReadPosition(read);
    EXPECT_EQ(read, c.read);
    // Each case makes the shutter anew, because "Open" is read from the row when it is made.
    shutters_.clear();
  }
}

TEST_F(ShutterTest, TheStartReadsKindAndPositionAndAnnouncesIt) {
  // The slider is moved before the shutter exists, so the start has to find position 2 at the node
  // and cannot get it from a default.
  gateway().MoveShutterByHand('H', 8, 2);
  CShutter& slider = Make<CShutter>(ShutterRecord("Vis Slider", "CANH", 8, 1), CShutterColl::kSlider);
  EXPECT_TRUE(started_);
  EXPECT_EQ(TakeSent(), (std::vector<std::string>{"HPCm8,0", "HPCm8,0", "HPCm8,1"}));
  EXPECT_EQ(events_.Take(), (std::vector<std::pair<std::string, long>>{{"Vis Slider", 2}}));
  CComQIPtr<IShutter> automation(slider.GetDispatch());
  CComBSTR kind;
  ASSERT_EQ(automation->strKind(&kind), S_OK);
  EXPECT_EQ(yrel::com::BstrToUtf8(kind), "Tubusslider");
  SHORT motorized = 0;
  ASSERT_EQ(automation->bIsMotorized(&motorized), S_OK);
  EXPECT_EQ(motorized, 1);
  // Only a change is announced.
  slider.SelectPosition(2);
  EXPECT_TRUE(events_.Take().empty());
  slider.SelectPosition(1);
  EXPECT_EQ(events_.Take(), (std::vector<std::pair<std::string, long>>{{"Vis Slider", 1}}));
}

// The node answers this shutter with 1 for open and 0 for closed, so position 2 is sent as 0 and
// an answer of 0 is read as 2. Both directions are checked, as they are separate conversions.
TEST_F(ShutterTest, TheLampShutterHasItsOwnCommands) {
  CShutter& lamp = Make<CShutter>(ShutterRecord("HAL Shutter", "CANH", 10, 1), CShutterColl::kLampShutter);
  EXPECT_TRUE(started_);
  TakeSent();
  EXPECT_TRUE(lamp.SelectPosition(2));
  EXPECT_EQ(TakeSent(), (std::vector<std::string>{"HPCT10,0"}));
  gateway().MoveShutterByHand('H', 10, 1);
  lamp.Update();
  long read = 0;
  lamp.ReadPosition(read);
  EXPECT_EQ(read, 1);
  gateway().MoveShutterByHand('H', 10, 2);
  lamp.Update();  // answered 0: closed
  lamp.ReadPosition(read);
  EXPECT_EQ(read, 2);
  CComQIPtr<IShutter> automation(lamp.GetDispatch());
  CComBSTR kind;
  automation->strKind(&kind);
  EXPECT_EQ(yrel::com::BstrToUtf8(kind), "Lampshutter");
}

// Position 3 on a row with two positions leaves the node where it was, at 1. On a row with three
// it is passed on, even with "Open" at 0, which swaps only 1 and 2.
TEST_F(ShutterTest, ThreePositionsOnlyWhereTheRowHasThree) {
  CShutter& two = Make<CShutter>(ShutterRecord("Tubus Slider", "CANH", 7, 1, 2), CShutterColl::kSlider);
  two.SelectPosition(3);
  EXPECT_EQ(gateway().ShutterPosition('H', 7), 1);
  CShutter& three = Make<CShutter>(ShutterRecord("Side Port Slider", "CANH", 9, 0, 3), CShutterColl::kSlider);
  three.SelectPosition(3);
  EXPECT_EQ(gateway().ShutterPosition('H', 9), 3);
  long read = 0;
  three.ReadPosition(read);
  EXPECT_EQ(read, 3);  // never swapped
}

TEST_F(ShutterTest, ACodedShutterIgnoresRequests) {
  MapRecord record = ShutterRecord("KQV Shutter", "CANI", 3, 1);
  CShutter& kqv = Make<CShutter>(record, CShutterColl::kShutter);
  EXPECT_TRUE(started_);
  EXPECT_EQ(kqv.ReadKind(), 2);  // as the node answers
  // A shutter whose motion is not motorised sends nothing and succeeds.
  struct Coded : CShutter {
    using CShutter::CShutter;
    void MakeCoded() { motion_ = 1; }
  };
  Coded& coded = Make<Coded>(record, CShutterColl::kShutter);
  TakeSent();
  // The motion is changed after the start, so the start itself runs as usual and only the request
  // below meets the changed value.
  coded.MakeCoded();
  EXPECT_TRUE(coded.SelectPosition(1));
  EXPECT_TRUE(TakeSent().empty());
}

TEST_F(ShutterTest, PollingFindsAHandMoveAndARebootKeepsTheTableKind) {
  CShutter& slider =
      Make<CShutter>(ShutterRecord("Tubus Slider", "CANH", 7, 1, 2, true), CShutterColl::kSlider);
  events_.Take();
  gateway().MoveShutterByHand('H', 7, 2);
  // Busy here means that the node and the shutter disagree about the position. Update takes over
  // the node's position, announces it, and so ends the disagreement.
  EXPECT_TRUE(slider.IsBusy());  // the node stands elsewhere than the shutter thinks
  slider.Update();
  EXPECT_EQ(events_.Take(), (std::vector<std::pair<std::string, long>>{{"Tubus Slider", 2}}));
  CShutter& lamp = Make<CShutter>(ShutterRecord("HAL Shutter", "CANH", 10, 1), CShutterColl::kLampShutter);
  // Without a database the reboot reads nothing, but the kind stays and so
  // do the lamp shutter's commands.
  lamp.RebootDevice();
  EXPECT_EQ(lamp.HardwareKind(), CShutterColl::kLampShutter);
  lamp.Init();
  TakeSent();
  lamp.SelectPosition(2);
  EXPECT_EQ(TakeSent(), (std::vector<std::string>{"HPCT10,0"}));
}

TEST_F(ShutterTest, AFilterWheelShutter) {
  auto wheel = std::make_unique<CFilterRevolver>(CFilterRevolver::kWheel);
  wheel->AttachSystem(false);
  wheel->ReadFieldsData(MapRecord{{"ID Available", std::string("EF1")}, {"Status", std::string()},
                                  {"Control Position", std::string("CANH")}, {"Positions", 8L},
                                  {"Control Position Subaddress", std::string("5")},
                                  {"Motorization", std::string("motorized")}, {"Busy Question", std::string("Cr")}});
  // The logical and the output position of "Closed" differ, 2 and 4, so the test can tell that the
  // shutter selects by the logical one.
  for (auto [name, logical, physical] : {std::tuple{"Open", 1L, 1L}, std::tuple{"Closed", 2L, 4L}})
    wheel->AddFilter(MapRecord{{"ID Potential", std::string(name)}, {"Position", logical}, {"Output Position", physical}});
  ASSERT_TRUE(wheel->Init());
  // The plain pointer is taken before the wheel is handed to the device list, which owns it from
  // then on. The wheel has to be in that list before the shutter is made, as the shutter's start
  // looks it up under the name "EF1".
  CFilterRevolver* set = wheel.get();
  CFiltersetsOle::Devices().Add(std::move(wheel));
  CShutterFW& shutter = Make<CShutterFW>(ShutterRecord("FW Shutter", "EF1", 0, 1));
  EXPECT_TRUE(started_);
  EXPECT_TRUE(shutter.SelectPosition(2));
  int logical = 0;
  set->ReadLogPosition(logical);
  EXPECT_EQ(logical, 2);
  std::string name;
  EXPECT_TRUE(shutter.GetFilterName(name));
  EXPECT_EQ(name, "Closed");
  // The events of the start and of the first move are dropped, so the list below holds only what
  // selecting by name fires.
  events_.Take();
  EXPECT_TRUE(shutter.SetByFilterName("Open"));
  EXPECT_EQ(events_.Take(), (std::vector<std::pair<std::string, long>>{{"FW Shutter", 1}}));
  // A name that no filter of the wheel has is refused.
  EXPECT_FALSE(shutter.SetByFilterName("Other"));
}

TEST_F(ShutterTest, AMainShutterFindsItsSwitchWhenFirstUsed) {
  CShutterSwitch& main = Make<CShutterSwitch>(ShutterRecord("Main Shutter", "ArgonMains", 0, 1));
  EXPECT_FALSE(started_);  // the switches come one boot step later
  // Each request looks for the switch again. While there is none, the request fails with an error,
  // but the shutter stays usable and succeeds with the same call once the switch is in the list.
  EXPECT_FALSE(main.SelectPosition(1));
  EXPECT_TRUE(errors.Contains("Select Position"));
  // The switch is started before it is added, so the shutter finds it ready for use. Its name has
  // to match the control in the shutter's row, "ArgonMains".
  auto relay = std::make_unique<CSwitch>();
  relay->AttachSystem(false);
  relay->ReadFieldsData(MapRecord{{"ID Available", std::string("ArgonMains")}, {"Status", std::string()},
                                  {"Control Position", std::string("CANH")},
                                  {"Control Position Subaddress", std::string("1")}, {"Open", 0L},
                                  {"Initial Position", std::string("off")}});
  ASSERT_TRUE(relay->Init());
  CSwitchOle::Devices().Add(std::move(relay));
  TakeSent();
  EXPECT_TRUE(main.SelectPosition(1));
  // The shutter's position 1 sets the switch's register to 1, and position 2, further down, sets
  // it back to 0.
  EXPECT_EQ(gateway().Register('H', "CK", 1), 1);
  EXPECT_EQ(main.StatusText(), "connected");
  EXPECT_TRUE(main.SelectPosition(2));
  EXPECT_EQ(gateway().Register('H', "CK", 1), 0);
  CComQIPtr<IShutter> automation(main.GetDispatch());
  CComBSTR kind;
  automation->strKind(&kind);
  EXPECT_EQ(yrel::com::BstrToUtf8(kind), "Mainshutter");
}

TEST_F(ShutterTest, Failures) {
  Make<CShutter>(ShutterRecord("Lost", "CANX", 7, 1), CShutterColl::kSlider);
  EXPECT_FALSE(started_);
  EXPECT_TRUE(errors.Contains("CANX: Interface not found"));
  // This fixture has no clock of its own. The start at an address where no shutter answers waits
  // for a time-out, so it runs while this manual clock is moved on.
  platform::ManualClock clock;
  CShutter& absent = *testing::RunWithClock(clock, [&] {
                        return &Make<CShutter>(ShutterRecord("Nowhere", "CANH", 30, 1), CShutterColl::kSlider);
                      }, 100).first;
  EXPECT_FALSE(started_);
  EXPECT_TRUE(errors.Contains("IsHwAccessible failed"));
  long read = 0;
  absent.ReadPosition(read);
  // The position is still readable after the failed start, so code that follows the light path
  // gets a usable number.
  EXPECT_EQ(read, 1);  // left at 1 for the light path
}

}  // namespace
}  // namespace yrel::hardware
