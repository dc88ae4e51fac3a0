// The stand object over recording stand devices and a scripted light path:
// the tube slider moved or asked for, each set-up's device steps from each
// state, the remembered observation settings, coded reflector turrets, the
// bounded tube lens wait, the aggregated status and busy state.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>

#include "hardware/core/HardwareSystem.h"
#include "hardware/core/LightPathService.h"
#include "hardware/light/FilterOle.h"
#include "hardware/light/FiltersetsOle.h"
#include "hardware/light/ShutterOle.h"
#include "hardware/light/SwitchOle.h"
#include "hardware/microscope/Microscope.h"
#include "hardware/light/LampOle.h"
#include "hardware/microscope/MicroscopeBoot.h"
#include "hardware/testing/ClockDriver.h"
#include "hardware/testing/ErrorRecorder.h"
#include "hardware/testing/MapRecord.h"
#include "interfaces/hardware/IMicroscope.h"
#include "platform/atl/AtlBase.h"
#include "platform/base/Clock.h"
#include "platform/base/ManualClock.h"
#include "platform/com/Bstr.h"
#include "platform/dao/testing/DaoFixture.h"
#include "platform/instrument/InstrumentDatabase.h"
#include "platform/win/UiService.h"

namespace yrel::hardware {
namespace {

using testing::MapRecord;
using Texts = std::vector<std::string>;

// What the stand devices were told to do, in order.
class DeviceLog {
 public:
  void Add(const std::string& text) {
    std::lock_guard<std::mutex> guard(lock_);
    texts_.push_back(text);
  }
  // Swapping the list out empties the log, so a result holds just the steps since the last Take.
  // Tests also call it and drop the result to forget steps they don't check.
  Texts Take() {
    std::lock_guard<std::mutex> guard(lock_);
    Texts taken;
    taken.swap(texts_);
    return taken;
  }

 private:
  std::mutex lock_;
  Texts texts_;
};

// The "ID Available" text becomes the name under which the device is later found in its collection
// and logged.
MapRecord Named(const std::string& name) { return MapRecord{{"ID Available", name}, {"Status", std::string()}}; }

// A filter set with named filters at logical positions 1, 2, ...
class RecordingSet : public CFiltersetsOle {
 public:
  // Logical positions count from 1 and the vector from 0, so filters[0] gets Position 1. The start
  // position is stored without a log entry.
  RecordingSet(const std::string& name, const Texts& filters, int position, DeviceLog& log)
      : position_(position), log_(log) {
    ReadCommonFields(Named(name));
    for (size_t i = 0; i < filters.size(); ++i)
      filters_.push_back(std::make_unique<CFilterOle>(MapRecord{{"ID Potential", filters[i]}, {"Position", long(i + 1)}}, this));
  }
  // The comma expression assigns first and then returns true, so success doesn't depend on the
  // value of the position.
  bool ReadLogPosition(int& position) override { return position = position_, true; }
  // Moves by number are logged with "@", as in "FW1 @3", which tells them apart from moves by name
  // such as "FW1 None".
  bool SetLogicalPosition(int position) override {
    log_.Add(Name() + " @" + std::to_string(position));
    position_ = position;
    return true;
  }
  // An unknown name is still logged and reported as success, but leaves the position as it was.
  bool SelectFilterfromName(const std::string& name) override {
    log_.Add(Name() + " " + name);
    for (size_t i = 0; i < filters_.size(); ++i)
      if (filters_[i]->Name() == name) position_ = int(i + 1);
    return true;
  }
  // Logs the whole percentage, so 1.0 gives "T100", and leaves the position alone. FW3 therefore
  // still stands at 2 after a KQV set-up that asked it for T100.
  bool SelectFilterfromTransmission(double transmission) override {
    log_.Add(Name() + " T" + std::to_string(int(transmission * 100)));
    return true;
  }
  // Position 0 or one past the last filter yields a null filter and false. The set keeps ownership
  // of the filter it hands out.
  bool ReturnFilterByPosition(CFilterOle*& filter, int logical) override {
    filter = logical >= 1 && size_t(logical) <= filters_.size() ? filters_[size_t(logical - 1)].get() : nullptr;
    return filter != nullptr;
  }
  bool ReturnCurrentFilter(CFilterOle*& filter) override { return ReturnFilterByPosition(filter, position_); }
  int lMotorization() override { return motorization; }
  bool IsBusy() override { return busy; }
  int Position() const { return position_; }
  // Moves the set without a log entry, as if turned by hand, so expected step lists stay free of
  // the test's own preparation.
  void Put(int position) { position_ = position; }

  // With 2 the stand drives the set itself; the reflector test sets 1, and the stand then shows a
  // message box instead.
  int motorization = 2;
  bool busy = false;

 private:
  std::vector<std::unique_ptr<CFilterOle>> filters_;
  int position_;
  DeviceLog& log_;
};

class RecordingShutter : public CShutterOle {
 public:
  RecordingShutter(const std::string& name, long position, DeviceLog& log) : position_(position), log_(log) {
    ReadCommonFields(Named(name));
  }
  bool ReadPosition(long& position) override { return position = position_, true; }
  // A direct call from a test is logged too, so it has to be taken out of the log before steps are
  // compared.
  bool SelectPosition(long position) override {
    log_.Add(Name() + " " + std::to_string(position));
    position_ = position;
    return true;
  }
  bool IsBusy() override { return busy; }
  bool busy = false;

 private:
  long position_;
  DeviceLog& log_;
};

class BusySwitch : public CSwitchOle {
 public:
  BusySwitch() { ReadCommonFields(Named("FCS_BMIR")); }
  bool IsBusy() override { return busy; }
  bool busy = false;
};

// Added by the lamp test alone, which is why the step lists in the other tests hold no "HAL"
// entries.
class RecordingLamp : public CLampOle {
 public:
  explicit RecordingLamp(DeviceLog& log) : log_(log) { ReadCommonFields(Named("HAL")); }
  bool WriteOnOff(bool on) override {
    log_.Add(std::string("HAL ") + (on ? "on" : "off"));
    return true;
  }

 private:
  DeviceLog& log_;
};

class MicroscopeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = yrel::dao::testing::NewTestDatabasePath("stand");
    ASSERT_TRUE(instrument::WriteDefaultHardwareDatabase(path_, "bin\\YrelDsp.out"));
    ASSERT_EQ(CComObject<CHardwareSystem>::CreateInstance(&system_), S_OK);
    // CreateInstance hands back an object with a reference count of zero; this reference is the
    // one TearDown releases.
    system_->AddRef();
    system_->Init(0);
    ASSERT_TRUE(system_->OpenDatabaseOnly(path_, false));
    LightPathService service;
    // The lambdas read the fixture's fields at call time, so a test scripts the slider by
    // assigning sliderState_, sliderKind_ or stateKnown_ between switches.
    service.getState = [this](long& state, long& kind) {
      state = sliderState_;
      kind = sliderKind_;
      return stateKnown_;
    };
    // Storing the new state makes the next query report it, as a slider that has really moved
    // would.
    service.setState = [this](long state) {
      log_.Add("slider " + std::to_string(state));
      sliderState_ = state;
      return true;
    };
    RegisterLightPathService(std::move(service));
    // The last argument is the start position: FW1 begins at "Reflector" and pTubelens at "Lens
    // 1.6x". The expected "@" steps in the tests below follow from these numbers, so changing one
    // changes those lists.
    Set("FW1", {"None", "Reflector", "NDD T20"}, 2);
    Set("FW2", {"BF", "DIC", "Pol"}, 2);
    Set("FW3", {"Open", "ND 50"}, 2);
    Set("FW4", {"Open", "ND 25"}, 1);
    Set("FWVirtual", {"Open"}, 1);
    Set("NDD_NT1", {"NT 80/20", "HBO Mirror"}, 1);
    Set("pTubelens", {"Lens KQV", "Lens 1x", "Lens 1.6x"}, 3);
    for (const char* name : {"Transmission Mirror", "Shutter Auflicht", "Tubus Slider", "Vis Slider", "Side Port Slider"})
      CShutterOle::Devices().Add(std::make_unique<RecordingShutter>(name, 2, log_));
    CSwitchOle::Devices().Add(std::make_unique<BusySwitch>());
    BootContext context{system_->Database(), false, system_->SystemInfo()};
    boot_.CreateObjects(context);
    platform::SetUiScript({});
    // Drops the calls made during set-up, so that Boxes() returns those of the test itself.
    platform::TakeUiCalls();
  }
  // The collections outlive the fixture, while the recording devices refer to log_ and the service
  // lambdas to this. Both must be gone before the fixture is destroyed.
  void TearDown() override {
    boot_.DeleteCollection();
    CFiltersetsOle::Devices().Clear();
    CShutterOle::Devices().Clear();
    CSwitchOle::Devices().Clear();
    RegisterLightPathService(LightPathService{});
    platform::ClearUiScript();
    testing::RunWithClock(clock_, [&] {
      system_->Database().Detach();
      system_->Release();
      return true;
    });
  }
  void Set(const std::string& name, const Texts& filters, int position) {
    CFiltersetsOle::Devices().Add(std::make_unique<RecordingSet>(name, filters, position, log_));
  }
  // The name must be one that SetUp added, because the result of the lookup is dereferenced
  // directly.
  RecordingSet& SetOf(const std::string& name) { return *dynamic_cast<RecordingSet*>(CFiltersetsOle::Devices().Find(name)); }
  RecordingShutter& ShutterOf(const std::string& name) {
    return *dynamic_cast<RecordingShutter*>(CShutterOle::Devices().Find(name));
  }
  CMicroscope& Stand() { return *boot_.Microscope(); }
  CComQIPtr<IMicroscope> Face() { return CComQIPtr<IMicroscope>(Stand().GetDispatch()); }
  // Returns the state the stand reports as the previous one. It starts at -1, which is no state,
  // so a value left unwritten shows up in the comparison.
  long Switch(long state, SHORT lamp = 0) {
    LONG previous = -1;
    // On the test's thread: the boxes are answered there.
    EXPECT_EQ(Face()->SetState(state, lamp, &previous), S_OK);
    return previous;
  }
  Texts Boxes() {
    Texts texts;
    for (const platform::UiCall& call : platform::TakeUiCalls()) texts.push_back(call.text);
    return texts;
  }

  platform::ManualClock clock_;
  testing::ErrorRecorder errors_;
  DeviceLog log_;
  std::string path_;
  CComObject<CHardwareSystem>* system_ = nullptr;
  MicroscopeBoot boot_;
  // Kind 2 is a motorised slider that the stand moves through setState; with kind 0 the user is
  // asked to move it.
  long sliderState_ = 3, sliderKind_ = 2;
  bool stateKnown_ = true;
};

TEST_F(MicroscopeTest, TheTubeSliderMovesOrIsAskedForFromEveryStateToEveryOther) {
  // States count from 1, so the first entry is a filler that lets a state index its own name.
  const char* names[] = {"", "KQV", "FCS", "VIS", "TV"};
  for (long kind : {2L, 0L}) {
    for (long from = 1; from <= 4; ++from) {
      for (long to = 1; to <= 4; ++to) {
        SCOPED_TRACE(std::to_string(kind) + ": " + names[from] + " -> " + names[to]);
        sliderKind_ = kind;
        // The start state is set on the slider, not by a switch. The previous state returned must
        // therefore come from the slider query, since the stand's last set-up was usually another
        // one.
        sliderState_ = from;
        log_.Take();
        EXPECT_EQ(Switch(to), from);
        const Texts steps = log_.Take();
        const Texts boxes = Boxes();
        if (from == to) {
          EXPECT_TRUE(steps.empty());
          EXPECT_TRUE(boxes.empty());
          continue;
        }
        EXPECT_EQ(Stand().SetupMode(), to);
        // The slider has to be the first step, ahead of the other devices. The empty check comes
        // first because front() needs an entry.
        const bool moved = !steps.empty() && steps.front() == "slider " + std::to_string(to);
        EXPECT_EQ(moved, kind == 2);
        if (kind == 2) EXPECT_TRUE(boxes.empty());
        else EXPECT_EQ(boxes, Texts{std::string("Move the Tubus slider to position  '") + names[to] + "'"});
      }
    }
  }
  // After a failed state query a motorised slider does not move, but the
  // set-up runs.
  sliderKind_ = 2;
  sliderState_ = 1;
  stateKnown_ = false;
  log_.Take();
  Switch(3);
  const Texts steps = log_.Take();
  ASSERT_FALSE(steps.empty());
  EXPECT_NE(steps.front(), "slider 3");
  // Not a state: nothing changes.
  stateKnown_ = true;
  // The result 1 also shows that the switch after the failed query left the slider alone: a move
  // would have stored 3.
  EXPECT_EQ(Switch(5), 1);
  EXPECT_TRUE(log_.Take().empty());
}

TEST_F(MicroscopeTest, TheLampGoesOffForScanningWhenAskedAndAlwaysForFcs) {
  CLampOle::Devices().Add(std::make_unique<RecordingLamp>(log_));
  // Each call empties the log, so a count covers the steps since the previous call.
  auto lampSwitches = [this] {
    int off = 0;
    for (const std::string& entry : log_.Take()) off += entry == "HAL off";
    return off;
  };
  sliderState_ = 3;
  Switch(1, 0);
  EXPECT_EQ(lampSwitches(), 0) << "KQV without the lamp switch";
  // Leaves KQV first, because switching to the state already set takes no steps and would not
  // reach the lamp.
  Switch(3);
  log_.Take();
  Switch(1, 1);
  EXPECT_EQ(lampSwitches(), 1);
  Switch(2);
  EXPECT_EQ(lampSwitches(), 1) << "FCS switches the lamp off";
  // TearDown does not clear the lamps, and this one refers to the fixture's log, so it has to go
  // here.
  CLampOle::Devices().Clear();
}

TEST_F(MicroscopeTest, EachSetUpTakesItsStepsAndObservationIsRestored) {
  sliderState_ = 3;
  EXPECT_EQ(Switch(1), 3);  // KQV, first time: the shutter and tube lens are remembered
  EXPECT_EQ(log_.Take(), (Texts{"slider 1", "Transmission Mirror 1", "Shutter Auflicht 2", "FW2 BF", "FW3 T100",
                                "FW4 T100", "FWVirtual T100", "FW1 None", "pTubelens Lens KQV"}));
  EXPECT_EQ(Switch(2), 1);  // FCS after KQV: nothing more is remembered
  EXPECT_EQ(log_.Take(), (Texts{"slider 2", "Transmission Mirror 1", "FW1 None", "pTubelens Lens KQV"}));
  // VIS restores the tube lens remembered on the way into KQV.
  SetOf("FW1").Put(2);
  EXPECT_EQ(Switch(3), 2);
  // The tube lens started at 3 and KQV moved it to "Lens KQV" at 1, hence "@3" here. NDD_NT1 moves
  // from 1 to 2, which the last KQV visit below undoes.
  EXPECT_EQ(log_.Take(), (Texts{"slider 3", "Transmission Mirror 2", "NDD_NT1 HBO Mirror", "Shutter Auflicht 2",
                                "pTubelens @3"}));

  // Observation settings saved in VIS come back after a KQV visit; TV takes
  // its steps in its own order.
  SetOf("FW2").Put(3);
  SetOf("FW4").Put(2);
  SetOf("pTubelens").Put(1);  // "Lens KQV": changed to "Lens 1x" after the wait
  ShutterOf("Shutter Auflicht").SelectPosition(1);
  // Saves FW2 at 3, FW3 at 2, FW4 at 2, FWVirtual at 1, FW1 at 2, the shutter at 1 and the lens at
  // 1. The KQV visit then changes several of them, so the TV steps have something to bring back.
  Face()->SaveMicroscopeState();
  Switch(1);
  log_.Take();
  Switch(4);
  EXPECT_EQ(log_.Take(), (Texts{"slider 4", "Transmission Mirror 2", "Shutter Auflicht 1", "FW2 @3", "FW3 @2",
                                "FW4 @2", "FWVirtual @1", "FW1 @2", "NDD_NT1 HBO Mirror", "pTubelens @1",
                                "pTubelens Lens 1x"}));
  // Back in KQV the NDD filter goes back where it stood before observation.
  Switch(1);
  const Texts kqv = log_.Take();
  EXPECT_NE(std::find(kqv.begin(), kqv.end(), "NDD_NT1 @1"), kqv.end());
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(MicroscopeTest, TheKqvReflectorIsRestoredOnlyForAnNddFilterAndACodedTurretIsAskedFor) {
  sliderState_ = 3;
  Switch(1);
  SetOf("FW1").Put(3);  // the user picks the NDD filter while scanning
  Switch(3);            // leaving KQV remembers it
  log_.Take();
  Switch(1);
  Texts steps = log_.Take();
  EXPECT_NE(std::find(steps.begin(), steps.end(), "FW1 @3"), steps.end());
  EXPECT_EQ(steps[steps.size() - 2], "Shutter Auflicht 1");  // after the turret, before the tube lens

  SetOf("FW1").motorization = 1;  // coded: the user moves it
  Switch(3);
  Switch(1);
  EXPECT_EQ(Boxes(), Texts{"Move reflector turret to NDD position"});
  // A remembered position without "NDD" counts as none.
  SetOf("FW1").Put(2);
  Switch(3);
  Switch(1);
  EXPECT_EQ(Boxes(), Texts{"Move reflector turret to position  'None'"});
  Switch(2);
  EXPECT_EQ(Boxes(), Texts{"Move reflector turret to position 'None'"});
}

TEST_F(MicroscopeTest, TheTubeLensWaitIsBoundedAndReportsATimeOut) {
  sliderState_ = 1;
  // Nothing clears this flag, so the wait can end only by its time limit.
  SetOf("pTubelens").busy = true;
  SetOf("pTubelens").Put(1);
  // The wait runs on the manual clock, so SwitchState is called inside RunWithClock, which also
  // returns the time that passed.
  const auto [result, elapsed] = testing::RunWithClock(clock_, [&] { return Stand().SwitchState(3, false); });
  EXPECT_EQ(result, 1);
  EXPECT_GE(elapsed, CMicroscope::kTubeLensWaitMs);
  EXPECT_TRUE(errors_.Contains("Time Out"));
  const Texts steps = log_.Take();
  // From "Lens KQV" a finished wait would be followed by the change to "Lens 1x", as in the TV
  // steps above. After a time-out that change is left out.
  EXPECT_EQ(std::count(steps.begin(), steps.end(), "pTubelens Lens 1x"), 0);
}

TEST_F(MicroscopeTest, StatusBusyNameAndKind) {
  // The caller owns the returned BSTR, so it is freed once its text has been copied.
  auto text = [](BSTR b) {
    std::string s = yrel::com::BstrToUtf8(b);
    SysFreeString(b);
    return s;
  };
  BSTR b = nullptr;
  Face()->strStatus(&b);
  EXPECT_EQ(text(b), "connected");
  ShutterOf("Transmission Mirror").SetState(200);  // does not count
  Face()->strStatus(&b);
  EXPECT_EQ(text(b), "connected");
  for (const char* name : {"FW3", "pTubelens"}) {
    SetOf(name).SetState(200);
    Face()->strStatus(&b);
    EXPECT_EQ(text(b), "inaccessible") << name;
    // Takes the device out of state 200 again, so the next "inaccessible" is owed to the next
    // device.
    SetOf(name).SetState(201);
  }
  ShutterOf("Side Port Slider").SetState(200);
  Face()->strStatus(&b);
  EXPECT_EQ(text(b), "inaccessible");

  // Starts at 1 so that the 0 expected below must have been written by the call.
  SHORT busy = 1;
  Face()->bIsBusy(&busy);
  EXPECT_EQ(busy, 0);
  dynamic_cast<BusySwitch*>(CSwitchOle::Devices().Find("FCS_BMIR"))->busy = true;
  Face()->bIsBusy(&busy);
  EXPECT_EQ(busy, 1);

  LONG state = 0;
  sliderState_ = 4;
  Face()->GetState(&state);
  EXPECT_EQ(state, 4);
  // The scripted service still fills in 4 but reports failure, so the 0 shows that the value of a
  // failed query is not passed on.
  stateKnown_ = false;
  Face()->GetState(&state);
  EXPECT_EQ(state, 0);
  Face()->strName(&b);
  EXPECT_EQ(text(b), system_->SystemInfo()->Stand());
  Face()->strKind(&b);
  EXPECT_EQ(text(b), system_->SystemInfo()->IsUlvi() ? "invers" : "upright");
}

}  // namespace
}  // namespace yrel::hardware
