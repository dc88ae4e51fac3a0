// Filter sets on the simulated stand node: selection by position, name,
// transmission and wavelength, the logical position and its events, block
// positions, coupled wheels, busy and polling on the manual clock, the
// spectral factors of the current filter, and the failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>

#include "hardware/core/HardwareEvents.h"
#include "hardware/light/FilterRevolver.h"
#include "hardware/testing/CanBusFixture.h"
#include "hardware/testing/ClockDriver.h"
#include "hardware/testing/MapRecord.h"
#include "interfaces/hardware/IFiltersets.h"
#include "interfaces/hardware/IHardware.h"
#include "platform/atl/AtlBase.h"
#include "platform/base/Clock.h"
#include "platform/base/ManualClock.h"
#include "platform/com/Bstr.h"

namespace yrel::hardware {
namespace {

using testing::MapRecord;

// Takes the place of the current event sink for its lifetime and puts the previous one back at the
// end, so such sinks must end in the reverse order of their creation.
class WheelEvents : public HardwareEventSink {
 public:
  WheelEvents() { previous_ = SetHardwareEventSink(this); }
  ~WheelEvents() { SetHardwareEventSink(previous_); }
  void FireHardwareEvent(long event, const std::string& object, long, const VARIANT& parameter) override {
    std::lock_guard<std::mutex> guard(lock_);
    // Other events are dropped; for a filter wheel event the parameter holds the new logical
    // position.
    if (event == eEventFilterwheel) fired_.push_back({object, parameter.lVal});
  }
  // Hands over the events and empties the list, so each call answers only what was fired since the
  // last one. The lock lets events arrive from another thread.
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

// The sub-address is stored as text and reappears in the commands, as the 5 in "HPCr5,0". The
// "CANH" control position is the node the gateway addresses as 'H'. A true `manual` makes the set
// one that Update polls.
MapRecord SetRecord(const std::string& name, long sub, long positions, bool manual = false,
                    const std::string& motorization = "motorized") {
  return MapRecord{{"ID Available", name},
                   {"Status", std::string()},
                   {"Summary", std::string("wheel")},
                   {"Control Position", std::string("CANH")},
                   {"Positions", positions},
                   {"Control Position Subaddress", std::to_string(sub)},
                   {"Control Manual", manual},
                   {"Motorization", motorization},
                   {"Busy Question", std::string("Cr")},
                   {"SubBus Delay", 0.0},
                   {"Next Optical Device", std::string()}};
}

// `logical` is the number a filter is selected by, `physical` the place on the wheel where it
// sits. The two differ as soon as a wheel has gaps.
MapRecord Filter(const std::string& name, long logical, long physical, long center = 0, double transmission = 0.5,
                 const std::string& type = "BP", long lower = 0, long upper = 0) {
  return MapRecord{{"ID Potential", name},         {"Position", logical},          {"Summary", name},
                   {"Output Position", physical},  {"Center Wavelength", center},  {"Lower Wavelength", lower},
                   {"Upper Wavelength", upper},    {"Average Transmission", transmission},
                   {"Kvist Code No", std::string("0")}, {"Spectral Type", type}};
}

class FilterRevolverTest : public testing::CanBusFixture {
 protected:
  // A set with filters at the given physical positions (logical 1, 2, ...).
  CFilterRevolver& Make(const MapRecord& record, const std::vector<MapRecord>& filters,
                        long kind = CFilterRevolver::kWheel) {
    // The filters are added before Init, since the start already turns the wheel to the first of
    // them.
    auto set = std::make_unique<CFilterRevolver>(kind);
    set->AttachSystem(false);
    set->ReadFieldsData(record);
    for (const MapRecord& filter : filters) set->AddFilter(filter);
    // Kept in the fixture because the caller gets only the set back, and some tests expect the
    // start to fail.
    started_ = set->Init();
    sets_.push_back(std::move(set));
    // The vector holds pointers, so the reference stays good when later sets are added; clearing
    // `sets_` ends it.
    return *sets_.back();
  }
  // Logical numbers follow the order of the list: {1, 4, 6} gives F1, F4 and F6 the logical
  // positions 1, 2 and 3.
  CFilterRevolver& Wheel(const std::vector<long>& places, long positions = 8) {
    std::vector<MapRecord> filters;
    long logical = 1;
    for (long p : places) filters.push_back(Filter("F" + std::to_string(p), logical++, p));
    return Make(SetRecord("EF1", 5, positions), filters);
  }
  // The wheel turns on the manual clock, so the wait runs under the clock driver; nothing would
  // move the time on otherwise. There is no upper limit: a stuck wheel must be freed before this
  // is called.
  void Settle(CFilterRevolver& set) {
    testing::RunWithClock(clock_, [&] {
      while (set.IsBusy()) Sleep(20);
      return true;
    });
  }
  // Members are destroyed in reverse order, so the sets go first, while the event sink and the
  // clock they may use still exist.
  platform::ManualClock clock_;
  WheelEvents events_;
  BOOL started_ = FALSE;
  std::vector<std::unique_ptr<CFilterRevolver>> sets_;
};

TEST_F(FilterRevolverTest, TheStartTurnsToTheFirstFilterAndAnnouncesIt) {
  CFilterRevolver& set = Make(SetRecord("EF1", 5, 8), {Filter("BP 500-550", 1, 3), Filter("LP 560", 2, 5)});
  EXPECT_TRUE(started_);
  EXPECT_EQ(set.StatusText(), "connected");
  const std::vector<std::string> sent = TakeSent();
  // Presence, the node's error check, the position count.
  EXPECT_EQ(std::vector<std::string>(sent.begin(), sent.begin() + 3),
            (std::vector<std::string>{"HPCr5,0", "HPEb", "HPCr5,2"}));
  // The last command is the move, with an upper-case R and the physical place 3 of the first
  // filter.
  EXPECT_EQ(sent.back(), "HPCR5,3");
  // The event carries the logical position 1, not the place 3, and is there before the test lets
  // the clock run for the wheel to settle.
  EXPECT_EQ(events_.Take(), (std::vector<std::pair<std::string, long>>{{"EF1", 1}}));
  Settle(set);
  EXPECT_EQ(gateway().RevolverPosition('H', 5), 3);
}

TEST_F(FilterRevolverTest, SelectionByPositionNameTransmissionAndWavelength) {
  CFilterRevolver& set = Make(SetRecord("EF1", 5, 8), {Filter("BP 500-550", 1, 1, 525, 0.85),
                                                       Filter("LP 560", 2, 3, 600, 0.5),
                                                       Filter("NF 10%", 3, 5, 0, 0.1)});
  Settle(set);
  CComQIPtr<IFiltersets> automation(set.GetDispatch());
  SHORT ok = 0;
  // The cases run in this order on one wheel, and each ends at another place than the one before,
  // so a selection that did nothing would show. Transmission and wavelength need no exact match:
  // 0.8 picks the filter with 0.85, and 590 the one centred on 600.
  const struct {
    const char* what;
    std::function<HRESULT()> select;
    long physical, logical;
  } cases[] = {
      {"position", [&] { return automation->bSetByPosition(2, &ok); }, 3, 2},
      {"name", [&] { return automation->bSetByFilterID(CComBSTR(u"NF 10%"), &ok); }, 5, 3},
      {"transmission", [&] { return automation->bSetByTransmission(0.8, &ok); }, 1, 1},
      {"wavelength", [&] { return automation->bSetByWavelength(590, &ok); }, 3, 2},
      {"physical, no filter there", [&] { return automation->bSetPhysicalPosition(8, &ok); }, 8, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Reset, so that the success of the previous case cannot stand in for this one.
    ok = 0;
    ASSERT_EQ(c.select(), S_OK);
    EXPECT_EQ(ok, 1);
    Settle(set);
    EXPECT_EQ(gateway().RevolverPosition('H', 5), c.physical);
    LONG value = -1;
    automation->lGetPhysicalPosition(&value);
    EXPECT_EQ(value, c.physical);
    automation->lGetPosition(&value);
    EXPECT_EQ(value, c.logical);
  }
  CComBSTR current;
  // The last case left the wheel at place 8, where no filter sits: the call still succeeds and
  // answers an empty name.
  ASSERT_EQ(automation->strGetCurrentFilterID(&current), S_OK);
  EXPECT_EQ(yrel::com::BstrToUtf8(current), "");
  // Failures leave the wheel where it is.
  EXPECT_FALSE(set.SelectFilterfromName("GFP"));
  EXPECT_TRUE(errors.Contains("Wrong Filter: GFP"));
  EXPECT_FALSE(set.SetLogicalPosition(9));
  EXPECT_TRUE(errors.Contains("Wrong logical position: 9"));
  EXPECT_FALSE(set.SetPhysicalPosition(9));
  EXPECT_TRUE(errors.Contains("Wrong Position: 9"));
  // Drops the traffic so far, so that the emptiness check below covers just the two calls in
  // between.
  TakeSent();
  // A blank name counts as success and moves nothing.
  EXPECT_TRUE(set.SelectFilterfromName(" "));
  EXPECT_TRUE(set.SetPhysicalPosition(8));  // where it was sent last: nothing goes out
  EXPECT_TRUE(TakeSent().empty());
}

TEST_F(FilterRevolverTest, EachLogicalChangeIsAnnouncedOnce) {
  CFilterRevolver& set = Wheel({1, 3, 5});
  // Drops the announcement of the first filter made by the start.
  events_.Take();
  // Logical 2 is the filter at place 3; place 2 below is one of the gaps. Of the four calls the
  // first and the last are announced.
  set.SetLogicalPosition(2);
  set.SetLogicalPosition(2);
  set.SetPhysicalPosition(2);  // no filter: nothing, and the next filter is news again
  set.SetLogicalPosition(2);
  EXPECT_EQ(events_.Take(), (std::vector<std::pair<std::string, long>>{{"EF1", 2}, {"EF1", 2}}));
}

TEST_F(FilterRevolverTest, BlockPositionsLieBetweenFilters) {
  // The expected target is a place without a filter in each case. With filters at 1, 4 and 6 and
  // the wheel at 4, the upper neighbour is 2 away and the lower one 3, so the wheel goes up to 5.
  // From 1 with a filter at 3, the step down leads to 0, which is place 8 on a wheel of eight.
  const struct {
    std::vector<long> places;
    long at, target;
  } cases[] = {
      {{1, 4, 6}, 4, 5},     // spacing 2 to the upper neighbour
      {{1, 3, 5, 7}, 3, 2},  // spacing 2 to the lower neighbour
      {{1, 3, 5, 7}, 1, 8},  // below 1 wraps round
      {{2, 5}, 5, 4},        // neighbours on one side only: towards the nearer
  };
  for (const auto& c : cases) {
    CFilterRevolver& set = Wheel(c.places);
    set.SetPhysicalPosition(int(c.at));
    Settle(set);
    EXPECT_TRUE(set.SelectBlockPosition());
    // Read without settling first: the position already answers the target.
    int physical = 0;
    set.ReadPhysPosition(physical);
    EXPECT_EQ(physical, c.target) << "filters at " << c.places.size() << " places, from " << c.at;
    // Each case builds its wheel on the same node address, so the old one goes before the next is
    // made.
    sets_.clear();
  }
  CFilterRevolver& empty = Wheel({});
  // Without a filter there is no current one to step away from, and the call fails.
  EXPECT_FALSE(empty.SelectBlockPosition());
}

TEST_F(FilterRevolverTest, ACoupledWheelFollowsTheWheelItNames) {
  MapRecord record = SetRecord("EF2", 5, 8);
  // The column names the wheel to follow, here FW1. A change reported for FW2 is ignored, one for
  // FW1 takes over its logical position.
  record.Set("Next Optical Device", std::string("F/ FW1"));
  CFilterRevolver& coupled = Make(record, {Filter("A", 1, 1), Filter("B", 2, 4)}, CFilterRevolver::kCoupledWheel);
  coupled.ChangeCoupledFilter(2, "FW2");
  int logical = 0;
  coupled.ReadLogPosition(logical);
  EXPECT_EQ(logical, 1);
  coupled.ChangeCoupledFilter(2, "FW1");
  coupled.ReadLogPosition(logical);
  EXPECT_EQ(logical, 2);
  // Built from the same record and filters, so the kind is the only difference. Its own start has
  // turned the shared node back to the first filter.
  CFilterRevolver& plain = Make(record, {Filter("A", 1, 1), Filter("B", 2, 4)});
  plain.ChangeCoupledFilter(2, "FW1");  // only the coupled kind follows
  plain.ReadLogPosition(logical);
  EXPECT_EQ(logical, 1);
}

TEST_F(FilterRevolverTest, BusyWhileTurningAndAWheelThatNeverStops) {
  CFilterRevolver& set = Wheel({1, 3});
  Settle(set);
  set.SetLogicalPosition(2);
  // Busy at once after the command, before any time has passed on the clock.
  EXPECT_TRUE(set.IsBusy());
  Settle(set);
  EXPECT_FALSE(set.IsBusy());
  gateway().SetRevolverStuck('H', 5, true);
  set.SetLogicalPosition(1);
  // Five seconds do not end the busy state by themselves; it lasts until the node reports that the
  // wheel stands still.
  clock_.Advance(5000);
  EXPECT_TRUE(set.IsBusy());
  // Has to come before Settle, which would otherwise wait for ever.
  gateway().SetRevolverStuck('H', 5, false);
  Settle(set);
  EXPECT_EQ(gateway().RevolverPosition('H', 5), 1);
}

TEST_F(FilterRevolverTest, PollingFindsAHandTurn) {
  MapRecord record = SetRecord("EF1", 5, 8, true);
  CFilterRevolver& set = Make(record, {Filter("A", 1, 1), Filter("B", 2, 4)});
  Settle(set);
  events_.Take();
  // The node's position changes without any command from the set, which learns of it only through
  // Update: place 4 holds filter B, logical 2.
  gateway().TurnRevolverByHand('H', 5, 4);
  set.Update();
  int logical = 0;
  set.ReadLogPosition(logical);
  EXPECT_EQ(logical, 2);
  EXPECT_EQ(events_.Take(), (std::vector<std::pair<std::string, long>>{{"EF1", 2}}));
}

// The update thread's rounds over polled sets: a simulated set or one of a
// dummy boot has no node to read and reports nothing, round after round; a
// node that stops answering is one "Update Error", however long it stays
// silent, and a new one after it answered again.
TEST_F(FilterRevolverTest, PollingReportsOnlyANodeThatFailsToAnswer) {
  // The simulated set and the dummy boot also face a silent node. That they report nothing shows
  // that they never ask it, not that it answered.
  const struct {
    const char* name;
    const char* status;
    bool dummyBoot, silentNode, reported;
  } cases[] = {
      {"answering node", "", false, false, false},
      {"simulated set", "Dummy", false, true, false},
      {"dummy boot", "", true, true, false},
      {"silent node", "", false, true, true},
  };
  for (const auto& c : cases) {
    MapRecord record = SetRecord("EF1", 5, 8, true);
    record.Set("Status", std::string(c.status));
    // Built by hand instead of with Make, because the dummy boot flag varies and Init has to run
    // under the clock driver.
    auto set = std::make_unique<CFilterRevolver>(CFilterRevolver::kWheel);
    set->AttachSystem(c.dummyBoot);
    set->ReadFieldsData(record);
    set->AddFilter(Filter("A", 1, 1));
    // A query waits for its answer on the clock.
    auto update = [&](int rounds) {
      testing::RunWithClock(clock_, [&] {
        for (int round = 0; round < rounds; ++round) set->Update();
        return true;
      });
    };
    testing::RunWithClock(clock_, [&] { return set->Init(); });
    // Messages of the start must not count among those of the polling. The fault comes after Init
    // for the same reason: the start itself needs a node that answers.
    errors.Clear();
    if (c.silentNode) gateway().InjectFault('H', instrument::CanFault::NoAnswer);
    // Four rounds against the silent node must still add up to a single report.
    update(4);
    gateway().ClearFaults();
    const std::vector<std::string> texts = errors.Texts();
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                            [](const std::string& t) { return t.find("Update Error") != std::string::npos; }),
              c.reported ? 1 : 0)
        << c.name;
    // The front of an empty list is not touched: gtest evaluates the streamed message only when
    // the expectation fails.
    if (!c.reported) EXPECT_TRUE(texts.empty()) << c.name << ": " << texts.front();
    if (c.reported) {
      // The answered round arms the report again. The errors are not cleared in between, so the
      // second silence brings the total to 2.
      update(1);  // answering again
      gateway().InjectFault('H', instrument::CanFault::NoAnswer);
      update(1);
      gateway().ClearFaults();
      const std::vector<std::string> again = errors.Texts();
      EXPECT_EQ(std::count_if(again.begin(), again.end(),
                              [](const std::string& t) { return t.find("Update Error") != std::string::npos; }),
                2)
          << c.name;
    }
    sets_.push_back(std::move(set));
  }
}

TEST_F(FilterRevolverTest, SpectralFactorsOfTheCurrentAndANamedFilter) {
  // The main beam splitter blocks near its lines and passes between them: 490 is 2 away from 488
  // and gives 0, 520 lies clear of 488 and 543 and gives 1. The second filter reflects everything
  // because of its name, although its record has the default type "BP".
  CFilterRevolver& set = Make(SetRecord("HT", 4, 8), {Filter("HFT 488/543/633", 1, 1, 543, 0.9, "HFT", 488, 633),
                                                        Filter("Mirror", 2, 3)});
  EXPECT_DOUBLE_EQ(set.TransmissionFactor(520), 1.0);
  EXPECT_DOUBLE_EQ(set.TransmissionFactor(490), 0.0);
  EXPECT_DOUBLE_EQ(set.ReflectionFactorForFilter(520, "Mirror"), 1.0);
  // A name that is not in the set yields 0 rather than an error value.
  EXPECT_DOUBLE_EQ(set.TransmissionFactorForFilter(520, "Nothing", 0), 0.0);
  set.SetPhysicalPosition(8);
  EXPECT_DOUBLE_EQ(set.TransmissionFactor(520), 0.0);  // no filter there
}

TEST_F(FilterRevolverTest, StartFailuresAndSetsWithoutCommands) {
  // The node now claims 6 places against the 8 of the record, and the start fails over that
  // difference.
  gateway().SetRevolverPositions('H', 5, 6);
  CFilterRevolver& wrong = Make(SetRecord("EF1", 5, 8), {Filter("A", 1, 1)});
  EXPECT_FALSE(started_);
  EXPECT_EQ(wrong.StatusText(), "Has 6 Positions, should be 8");
  EXPECT_EQ(wrong.LastErrorCode(), 20);
  MapRecord serial = SetRecord("EF1", 5, 8);
  serial.Set("Control Position", std::string("COM1"));
  // With no interface behind "COM1" the set can still be built and asked, but each move is
  // refused.
  CFilterRevolver& orphan = Make(serial, {Filter("A", 1, 1), Filter("B", 2, 4)});
  EXPECT_FALSE(started_);
  EXPECT_FALSE(orphan.SetPhysicalPosition(4));
  EXPECT_TRUE(errors.Contains("no Interface"));
  int logical = -1;
  orphan.ReadLogPosition(logical);
  EXPECT_EQ(logical, 1);  // derived again from the unchanged position
  // A filter at place 9 of 8 is reported and left out, so the set ends up with no logical
  // position.
  CFilterRevolver& toFar = Make(SetRecord("EF1", 5, 8), {Filter("A", 1, 9)});
  EXPECT_TRUE(errors.Contains("Create Filter\nPosition 9 not available"));
  EXPECT_EQ(toFar.ReturnLogicalPositions(), 0);
  // A fixed set accepts a selection and is never busy, yet sends nothing: there is no motor to
  // command.
  CFilterRevolver& fixed = Make(SetRecord("Fix", 5, 2, false, "fixed"), {Filter("A", 1, 1), Filter("B", 2, 2)});
  TakeSent();
  EXPECT_TRUE(fixed.SetLogicalPosition(2));
  EXPECT_FALSE(fixed.IsBusy());
  EXPECT_TRUE(TakeSent().empty());
}

}  // namespace
}  // namespace yrel::hardware
