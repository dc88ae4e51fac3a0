/*
 * Plays the lamp, servo, shutter, filter set and camera collections of a microscope stand as COM
 * objects over plain state records that a test can read and change. A call is logged, checked
 * against the server's failing set, and then reads or writes the record. A write takes effect at
 * once, marks the device busy for a while and queues a property event, which reaches the sinks
 * only when DeliverEvents runs. States and objects lie in parallel deques, grown together by the
 * Add methods, so one index serves both and earlier references stay valid.
 */
#include "hardware/testing/doubles/FakeStandDevices.h"

#include <cmath>

#include "hardware/testing/doubles/FakeOwnedObject.h"
#include "interfaces/hardware/ICameras.h"
#include "interfaces/hardware/IFilter.h"
#include "interfaces/hardware/IFiltersets.h"
#include "interfaces/hardware/ILamp.h"
#include "interfaces/hardware/IServo.h"
#include "interfaces/hardware/IShutter.h"
#include "platform/atl/AtlBase.h"
#include "platform/base/Clock.h"
#include "platform/com/Utf16.h"

namespace yrel::hardware::testing {
namespace {

std::string Narrow(BSTR text) {
  return text ? com::Utf16ToUtf8(std::u16string_view(text, SysStringLen(text))) : std::string();
}

// Owned answers IUnknown and the interface itself; the generated Answers adds IDispatch, the type
// in which collections and items are handed out. Without it a client that queries them for
// IDispatch gets E_NOINTERFACE.
#define YREL_FAKE_STUBS_(Name, I, MEMBERS)    \
  class Name : public Owned<I, IDispatchImpl<I>> { \
   public:                                     \
    using Owned::Owned;                        \
    MEMBERS(YREL_FAKE_STUB_)                   \
                                               \
   protected:                                  \
    bool Answers(REFIID iid) override { return Owned::Answers(iid) || iid == IID_IDispatch; } \
  };
YREL_FAKE_STUBS_(LampStubs, ILamp, ILAMP_MEMBERS)
YREL_FAKE_STUBS_(ServoStubs, IServo, ISERVO_MEMBERS)
YREL_FAKE_STUBS_(ShutterStubs, IShutter, ISHUTTER_MEMBERS)
YREL_FAKE_STUBS_(FilterSetStubs, IFiltersets, IFILTERSETS_MEMBERS)
YREL_FAKE_STUBS_(FilterStubs, IFilter, IFILTER_MEMBERS)
#undef YREL_FAKE_STUBS_
class CamerasStubs : public Owned<ICameras, IDispatchImpl<ICameras>> {
 public:
  using Owned::Owned;
  IYRELOBJECTCOLLECTION_MEMBERS(YREL_FAKE_STUB_)
  ICAMERAS_MEMBERS(YREL_FAKE_STUB_)
};

// One device kind: the same interface serves the collection (state null)
// and each device (its state). Self is the concrete class.
template <class Stubs, class State, class Self>
class FakeDevice : public Stubs {
 public:
  // Holds references to both deques, which must outlive the object. A null state marks the
  // collection; a device's state pointer stays valid while the deque grows at its end.
  FakeDevice(FakeHardwareServer& server, FakeStandDevices& devices, State* state, std::deque<State>& states,
             std::deque<Self>& objects)
      : Stubs(server), devices_(devices), state_(state), states_(states), objects_(objects) {}

  STDMETHOD(lCount)(LONG* count) override {
    if (!Log("lCount")) return E_FAIL;
    *count = static_cast<LONG>(states_.size());
    return S_OK;
  }
  STDMETHOD(bExists)(BSTR name, SHORT* exists) override {
    if (!Log("bExists " + Narrow(name))) return E_FAIL;
    *exists = Find(Narrow(name)) >= 0 ? 1 : 0;
    return S_OK;
  }
  // A miss is no error: the answer is S_OK with a null item, so a caller has to test the pointer
  // as well. Names and zero-based positions are both accepted.
  STDMETHOD(pItem)(VARIANT nameOrPosition, IDispatch** item) override {
    *item = nullptr;
    int index = -1;
    if (nameOrPosition.vt == VT_BSTR) {
      if (!Log("pItem " + Narrow(nameOrPosition.bstrVal))) return E_FAIL;
      index = Find(Narrow(nameOrPosition.bstrVal));
    } else {
      CComVariant number;
      // Other numeric types are converted to LONG first. A value that cannot be converted is
      // turned away before anything is logged.
      if (FAILED(VariantChangeType(&number, &nameOrPosition, 0, VT_I4))) return DISP_E_TYPEMISMATCH;
      if (!Log("pItem " + std::to_string(number.lVal))) return E_FAIL;
      index = number.lVal >= 0 && number.lVal < static_cast<LONG>(states_.size()) ? number.lVal : -1;
    }
    // A state with delivered false plays a device that is listed but cannot be had: lCount and
    // bExists still report it, while pItem gives null.
    if (index < 0 || !states_[index].delivered) return S_OK;
    Self& object = objects_[index];
    // This reference belongs to the caller. Releasing it frees nothing, since the deque owns the
    // object.
    object.AddRef();
    *item = static_cast<IDispatch*>(&object);
    return S_OK;
  }

 protected:
  // Logs a call of this object (the device's name first); false when it is to fail.
  bool Log(const std::string& member) {
    // The same text goes into the log and is looked up in failing. A device gives "HAL.put_bOn", a
    // collection just "lCount", so failing "lCount" hits the lamp, servo, shutter and filter set
    // collections together.
    const std::string name = state_ ? state_->name + "." + member : member;
    this->server_.Log(name);
    return this->server_.failing.count(name) == 0;
  }
  // Compares exactly, case included, and returns the first of equal names.
  int Find(const std::string& name) const {
    for (size_t i = 0; i < states_.size(); ++i)
      if (states_[i].name == name) return static_cast<int>(i);
    return -1;
  }
  // A device member on the collection object has no device.
  HRESULT Enter(const std::string& member) {
    // The check for a forced failure comes first, so a device member called on the collection is
    // still logged, and answers E_NOTIMPL only if it is not set to fail.
    if (!Log(member)) return E_FAIL;
    return state_ ? S_OK : E_NOTIMPL;
  }
  // With busyMs at 200 and a write at 1000, IsBusy answers 1 up to 1199 and 0 from 1200. Another
  // write restarts the time.
  void Busy() { state_->busyUntil = platform::NowMs() + devices_.busyMs; }
  SHORT IsBusy() const { return platform::NowMs() < state_->busyUntil ? 1 : 0; }
  void Changed(LONG eventNr, LONG propertyNr, const CComVariant& value) {
    Busy();
    devices_.QueuePropertyEvent(eventNr, state_->name, propertyNr, value);
  }

  FakeStandDevices& devices_;
  State* state_;
  std::deque<State>& states_;
  std::deque<Self>& objects_;
};

// Leaves the calling method with E_FAIL or E_NOTIMPL; after it state_ is not null. Outputs written
// before this line keep that value on failure, those written after it stay untouched.
#define YREL_ENTER_(member)          \
  if (HRESULT hr_ = Enter(member); hr_ != S_OK) return hr_

class FakeLamp final : public FakeDevice<LampStubs, FakeStandDevices::Lamp, FakeLamp> {
 public:
  using FakeDevice::FakeDevice;
  STDMETHOD(get_bOn)(SHORT* on) override { return GetSwitch("get_bOn", &State::on, on); }
  STDMETHOD(put_bOn)(SHORT on) override { return PutSwitch("put_bOn", &State::on, eLampPropertyOn, on); }
  STDMETHOD(get_bRemote)(SHORT* on) override { return GetSwitch("get_bRemote", &State::remote, on); }
  STDMETHOD(put_bRemote)(SHORT on) override { return PutSwitch("put_bRemote", &State::remote, eLampPropertyRemote, on); }
  STDMETHOD(get_b3200K)(SHORT* on) override { return GetSwitch("get_b3200K", &State::k3200, on); }
  STDMETHOD(put_b3200K)(SHORT on) override { return PutSwitch("put_b3200K", &State::k3200, eLampProperty3200K, on); }
  STDMETHOD(get_dIntensityPerc)(DOUBLE* percent) override {
    YREL_ENTER_("get_dIntensityPerc");
    *percent = state_->intensity;
    return S_OK;
  }
  STDMETHOD(put_dIntensityPerc)(DOUBLE percent) override {
    YREL_ENTER_("put_dIntensityPerc");
    state_->intensity = percent;
    Changed(eEventLamp, eLampPropertyIntensity, CComVariant(percent));
    return S_OK;
  }
  STDMETHOD(lReadActiveLevel)(LONG* level) override {
    YREL_ENTER_("lReadActiveLevel");
    *level = state_->level;
    return S_OK;
  }
  STDMETHOD(WriteActiveLevel)(LONG level) override {
    YREL_ENTER_("WriteActiveLevel");
    state_->level = level;
    Changed(eEventLamp, eLampPropertyActiveLevel, CComVariant(level));
    return S_OK;
  }
  STDMETHOD(lLampHours)(LONG* hours) override {
    YREL_ENTER_("lLampHours");
    *hours = state_->hours;
    return S_OK;
  }
  STDMETHOD(bIsReflectedLight)(SHORT* reflected) override {
    YREL_ENTER_("bIsReflectedLight");
    *reflected = state_->reflected ? 1 : 0;
    return S_OK;
  }
  STDMETHOD(bIsBusy)(SHORT* busy) override {
    YREL_ENTER_("bIsBusy");
    *busy = IsBusy();
    return S_OK;
  }

 private:
  using State = FakeStandDevices::Lamp;
  // Takes a pointer to member so that the three switches share one body. It hands out the stored
  // SHORT unchanged, so a test that puts -1 in the state reads -1.
  HRESULT GetSwitch(const char* member, SHORT State::*field, SHORT* on) {
    YREL_ENTER_(member);
    *on = state_->*field;
    return S_OK;
  }
  // Any nonzero input is stored as 1: a client that writes VARIANT_TRUE (-1) reads back 1, and the
  // event carries 1 too.
  HRESULT PutSwitch(const char* member, SHORT State::*field, LONG property, SHORT on) {
    YREL_ENTER_(member);
    state_->*field = on ? 1 : 0;
    Changed(eEventLamp, property, CComVariant(static_cast<SHORT>(state_->*field)));
    return S_OK;
  }
};

class FakeServo final : public FakeDevice<ServoStubs, FakeStandDevices::Servo, FakeServo> {
 public:
  using FakeDevice::FakeDevice;
  STDMETHOD(get_dPosition)(DOUBLE* position) override {
    YREL_ENTER_("get_dPosition");
    *position = state_->position;
    return S_OK;
  }
  // The limits are not applied: on a servo from 10 to 30 a write of 50 is stored and reported as
  // 50.
  STDMETHOD(put_dPosition)(DOUBLE position) override {
    YREL_ENTER_("put_dPosition");
    state_->position = position;
    Changed(eEventServo, 2, CComVariant(position));
    return S_OK;
  }
  STDMETHOD(dMinPosition)(DOUBLE* position) override {
    YREL_ENTER_("dMinPosition");
    *position = state_->minimum;
    return S_OK;
  }
  STDMETHOD(dMaxPosition)(DOUBLE* position) override {
    YREL_ENTER_("dMaxPosition");
    *position = state_->maximum;
    return S_OK;
  }
  STDMETHOD(bIsBusy)(SHORT* busy) override {
    YREL_ENTER_("bIsBusy");
    *busy = IsBusy();
    return S_OK;
  }
};

class FakeShutter final : public FakeDevice<ShutterStubs, FakeStandDevices::Shutter, FakeShutter> {
 public:
  using FakeDevice::FakeDevice;
  STDMETHOD(get_lValue)(LONG* value) override {
    YREL_ENTER_("get_lValue");
    *value = state_->value;
    return S_OK;
  }
  STDMETHOD(put_lValue)(LONG value) override {
    YREL_ENTER_("put_lValue");
    state_->value = value;
    Changed(eEventShutter, 1, CComVariant(value));
    return S_OK;
  }
  STDMETHOD(bIsMotorized)(SHORT* motorized) override {
    YREL_ENTER_("bIsMotorized");
    *motorized = state_->motorized ? 1 : 0;
    return S_OK;
  }
  STDMETHOD(bIsBusy)(SHORT* busy) override {
    YREL_ENTER_("bIsBusy");
    *busy = IsBusy();
    return S_OK;
  }
};

// One filter of a set, read live from the set's table.
class FakeFilter final : public FilterStubs {
 public:
  // Keeps the set and an index instead of a copy, so changes a test makes to the table show at
  // once. The table must not become shorter than index_ + 1 while a client uses the filter.
  FakeFilter(FakeHardwareServer& server, FakeStandDevices::FilterSet& set, size_t index)
      : FilterStubs(server), set_(set), index_(index) {}
  STDMETHOD(strName)(BSTR* name) override {
    if (!Log("strName")) return E_FAIL;
    *name = com::BstrFromUtf8(Filter().name.c_str());
    return S_OK;
  }
  STDMETHOD(dTransmission)(DOUBLE* fraction) override {
    if (!Log("dTransmission")) return E_FAIL;
    *fraction = Filter().transmission;
    return S_OK;
  }
  STDMETHOD(strKind)(BSTR* kind) override {
    if (!Log("strKind")) return E_FAIL;
    *kind = com::BstrFromUtf8(Filter().kind.c_str());
    return S_OK;
  }
  STDMETHOD(lCenterWavelength)(LONG* nm) override {
    if (!Log("lCenterWavelength")) return E_FAIL;
    *nm = Filter().center;
    return S_OK;
  }
  STDMETHOD(lLowerWavelength)(LONG* nm) override {
    if (!Log("lLowerWavelength")) return E_FAIL;
    *nm = Filter().lower;
    return S_OK;
  }
  STDMETHOD(lPosition)(LONG* position) override {
    if (!Log("lPosition")) return E_FAIL;
    *position = static_cast<LONG>(index_) + 1;
    return S_OK;
  }

 private:
  const FakeStandDevices::Filter& Filter() const { return set_.filters[index_]; }
  bool Log(const std::string& member) {
    // The second filter of FW2 logs "FW2[2].strName", with the position counted from 1 as clients
    // see it.
    const std::string name = set_.name + "[" + std::to_string(index_ + 1) + "]." + member;
    server_.Log(name);
    return server_.failing.count(name) == 0;
  }
  FakeStandDevices::FilterSet& set_;
  size_t index_;
};

class FakeFilterSet final : public FakeDevice<FilterSetStubs, FakeStandDevices::FilterSet, FakeFilterSet> {
 public:
  using FakeDevice::FakeDevice;
  STDMETHOD(lCount)(LONG* count) override {
    if (!state_) return FakeDevice::lCount(count);
    YREL_ENTER_("lCount");
    *count = static_cast<LONG>(state_->filters.size());
    return S_OK;
  }
  STDMETHOD(lKind)(LONG* kind) override {
    YREL_ENTER_("lKind");
    *kind = state_->kind;
    return S_OK;
  }
  STDMETHOD(bIsBusy)(SHORT* busy) override {
    YREL_ENTER_("bIsBusy");
    *busy = IsBusy();
    return S_OK;
  }
  STDMETHOD(lGetPosition)(LONG* position) override {
    YREL_ENTER_("lGetPosition");
    *position = state_->position;
    return S_OK;
  }
  STDMETHOD(pFilterByPosition)(LONG position, IDispatch** filter) override {
    *filter = nullptr;
    // The null is written first, so that a failing call also leaves a defined pointer. A position
    // outside the set gives S_OK with null.
    YREL_ENTER_("pFilterByPosition");
    *filter = FilterAt(position);
    return S_OK;
  }
  STDMETHOD(pCurrentFilter)(IDispatch** filter) override {
    *filter = nullptr;
    YREL_ENTER_("pCurrentFilter");
    *filter = FilterAt(state_->position);
    return S_OK;
  }
  STDMETHOD(bSetByPosition)(LONG position, SHORT* moved) override {
    YREL_ENTER_("bSetByPosition");
    *moved = 0;
    // A refused move answers S_OK with moved 0, leaves the position alone, and causes neither busy
    // time nor event. Asking for the present position counts as a move and causes both.
    if (!state_->movesAnswerTrue || position < 1 || position > static_cast<LONG>(state_->filters.size())) return S_OK;
    MoveTo(position);
    *moved = 1;
    return S_OK;
  }
  STDMETHOD(bSetByTransmission)(DOUBLE fraction, SHORT* moved) override {
    YREL_ENTER_("bSetByTransmission");
    *moved = 0;
    if (!state_->movesAnswerTrue || state_->filters.empty()) return S_OK;
    size_t nearest = 0;
    // The strict comparison keeps the lower position on a tie: with 0.25, 0.5 and 1.0 a request
    // for 0.75 lies 0.25 from both the second and the third and picks position 2, while 0.8 picks
    // 3.
    for (size_t i = 1; i < state_->filters.size(); ++i) {
      if (std::fabs(state_->filters[i].transmission - fraction) <
          std::fabs(state_->filters[nearest].transmission - fraction))
        nearest = i;
    }
    MoveTo(static_cast<LONG>(nearest) + 1);
    *moved = 1;
    return S_OK;
  }

 private:
  void MoveTo(LONG position) {
    state_->position = position;
    Changed(eEventFilterwheel, 1, CComVariant(position));
  }
  // Turns the position into an index (3 becomes 2) and creates the filter object on first use.
  // Later calls return the same object, so a client sees one identity per position, and the object
  // lives as long as the set's. A position of 0, as an empty set has, gives null.
  IDispatch* FilterAt(LONG position) {
    if (position < 1 || position > static_cast<LONG>(state_->filters.size())) return nullptr;
    auto key = std::make_pair(state_, static_cast<size_t>(position - 1));
    auto found = filters_.find(key);
    if (found == filters_.end())
      found = filters_.emplace(key, std::make_unique<FakeFilter>(this->server_, *state_, key.second)).first;
    found->second->AddRef();
    return static_cast<IDispatch*>(found->second.get());
  }
  std::map<std::pair<FakeStandDevices::FilterSet*, size_t>, std::unique_ptr<FakeFilter>> filters_;
};

class FakeCameras final : public CamerasStubs {
 public:
  FakeCameras(FakeHardwareServer& server, FakeStandDevices& devices) : CamerasStubs(server), devices_(devices) {}
  STDMETHOD(Count)(LONG* count) override {
    server_.Log("Cameras.Count");
    if (server_.failing.count("Cameras.Count")) return E_FAIL;
    *count = devices_.cameras;
    return S_OK;
  }

 protected:
  bool Answers(REFIID iid) override {
    // With camerasAnswerICameras false the object refuses ICameras but still answers IUnknown and
    // IDispatch, which leaves a client with late binding.
    if (iid == __uuidof(ICameras)) return devices_.camerasAnswerICameras;
    return iid == IID_IUnknown || iid == IID_IDispatch;
  }

 private:
  FakeStandDevices& devices_;
};

#undef YREL_ENTER_

}  // namespace

struct FakeStandDevices::Objects {
  // Only binds references to the deques and reads no element, so it can run while FakeStandDevices
  // is itself being constructed.
  Objects(FakeHardwareServer& server, FakeStandDevices& devices)
      : lampCollection(server, devices, nullptr, devices.lamps_, lamps),
        servoCollection(server, devices, nullptr, devices.servos_, servos),
        shutterCollection(server, devices, nullptr, devices.shutters_, shutters),
        filterSetCollection(server, devices, nullptr, devices.filterSets_, filterSets),
        cameras(server, devices) {}
  std::deque<FakeLamp> lamps;
  std::deque<FakeServo> servos;
  std::deque<FakeShutter> shutters;
  std::deque<FakeFilterSet> filterSets;
  FakeLamp lampCollection;
  FakeServo servoCollection;
  FakeShutter shutterCollection;
  FakeFilterSet filterSetCollection;
  FakeCameras cameras;
};

// The revolver's, sold objectives', catalogue's and interfaces' objects.
FakeStandDevices::ObjectiveObjects* MakeObjectiveObjects(FakeHardwareServer& server, FakeStandDevices& devices);

FakeStandDevices::FakeStandDevices(FakeHardwareServer& server)
    : server_(server),
      objects_(std::make_unique<Objects>(server, *this)),
      objectiveObjects_(MakeObjectiveObjects(server, *this)) {}

FakeStandDevices::~FakeStandDevices() {
  // Events that were not delivered still own their values, for example a string, and are released
  // here.
  for (QueuedEvent& event : events_) VariantClear(&event.value);
}

FakeStandDevices::Lamp& FakeStandDevices::AddLamp(const std::string& name) {
  // The state is added before its object because the object keeps its address. Both deques must
  // grow together, as pItem uses one index for both. The returned reference stays valid when more
  // lamps are added.
  Lamp& lamp = lamps_.emplace_back();
  lamp.name = name;
  objects_->lamps.emplace_back(server_, *this, &lamp, lamps_, objects_->lamps);
  return lamp;
}

FakeStandDevices::Servo& FakeStandDevices::AddServo(const std::string& name, double minimum, double maximum) {
  Servo& servo = servos_.emplace_back();
  servo.name = name;
  servo.minimum = minimum;
  servo.maximum = maximum;
  // A new servo rests at its minimum, so LFB1 of the standard stand reads 10 at first.
  servo.position = minimum;
  objects_->servos.emplace_back(server_, *this, &servo, servos_, objects_->servos);
  return servo;
}

FakeStandDevices::Shutter& FakeStandDevices::AddShutter(const std::string& name, LONG value) {
  Shutter& shutter = shutters_.emplace_back();
  shutter.name = name;
  shutter.value = value;
  objects_->shutters.emplace_back(server_, *this, &shutter, shutters_, objects_->shutters);
  return shutter;
}

FakeStandDevices::FilterSet& FakeStandDevices::AddFilterSet(const std::string& name, LONG kind,
                                                            std::vector<Filter> filters) {
  FilterSet& set = filterSets_.emplace_back();
  set.name = name;
  set.kind = kind;
  set.filters = std::move(filters);
  // Positions count from 1, and 0 says that the set has no filter.
  set.position = set.filters.empty() ? 0 : 1;
  objects_->filterSets.emplace_back(server_, *this, &set, filterSets_, objects_->filterSets);
  return set;
}

template <class State>
static State* FindIn(std::deque<State>& states, const std::string& name) {
  for (State& state : states)
    if (state.name == name) return &state;
  return nullptr;
}
FakeStandDevices::Lamp* FakeStandDevices::FindLamp(const std::string& name) { return FindIn(lamps_, name); }
FakeStandDevices::Servo* FakeStandDevices::FindServo(const std::string& name) { return FindIn(servos_, name); }
FakeStandDevices::Shutter* FakeStandDevices::FindShutter(const std::string& name) { return FindIn(shutters_, name); }
FakeStandDevices::FilterSet* FakeStandDevices::FindFilterSet(const std::string& name) {
  return FindIn(filterSets_, name);
}

// Adds to what is there and clears nothing: a second call would double the names, raising lCount
// while lookups still find the first device.
void FakeStandDevices::AddStandardStand(bool virtualWheel) {
  AddLamp("HAL").intensity = 40.0;
  AddLamp("HAL Refl").reflected = true;
  Lamp& hbo = AddLamp("HBO");
  hbo.reflected = true;
  hbo.intensity = 80.0;
  hbo.hours = 120;
  AddServo("LFB1", 10.0, 30.0);
  AddServo("KAB1", 0.0, 200.0);
  AddServo("RAB1", 0.0, 100.0);
  AddShutter("Kondensor Frontlinse", 1);
  AddShutter("Shutter Auflicht", 2);
  AddShutter("Transmission Mirror", 2);
  const std::vector<Filter> neutral = {{"100%", 1.0, "ND"}, {"50%", 0.5, "ND"}};
  if (virtualWheel) {
    // Starts at position 3, the 100% filter, where AddFilterSet alone would leave it at 25%. FW3
    // and FW4 below have 100% at position 1, so both variants begin at full transmission.
    AddFilterSet("FWVirtual", 2, {{"25%", 0.25, "ND"}, {"50%", 0.5, "ND"}, {"100%", 1.0, "ND"}}).position = 3;
  } else {
    AddFilterSet("FW4", 2, neutral);
    AddFilterSet("FW3", 2, neutral);
  }
  AddFilterSet("FW2", 2, {{"DIC", 1.0, "POL"}, {"Green", 0.8, "BP", 546, 530}, {"Blue", 0.7, "BP", 450, 430}});
  AddFilterSet("FW1", 2, {{"FT 488", 1.0, "FT", 488, 480}, {"FT 543", 1.0, "FT", 543, 530}});
  AddFilterSet("Tubelens", 2, {{"1x", 1.0, "TL"}, {"1.6x", 1.0, "TL"}});
  AddFilterSet("NDD_NT1", 2, {{"LP 505", 1.0, "LP", 0, 505}, {"BP 420-480", 1.0, "BP", 450, 420}});
  cameras = 1;
}

IDispatch* FakeStandDevices::Lamps() { return &objects_->lampCollection; }
IDispatch* FakeStandDevices::Servos() { return &objects_->servoCollection; }
IDispatch* FakeStandDevices::Shutters() { return &objects_->shutterCollection; }
IDispatch* FakeStandDevices::FilterSets() { return &objects_->filterSetCollection; }
IDispatch* FakeStandDevices::Cameras() { return static_cast<ICameras*>(&objects_->cameras); }

void FakeStandDevices::QueuePropertyEvent(LONG eventNr, const std::string& name, LONG propertyNr,
                                          const VARIANT& value) {
  QueuedEvent event{eventNr, name, propertyNr, {}};
  // VariantInit has to come first because VariantCopy clears its target. The copy makes the queue
  // independent of the caller's value, which may be gone before delivery.
  VariantInit(&event.value);
  VariantCopy(&event.value, &value);
  events_.push_back(event);
}

void FakeStandDevices::DeliverEvents() {
  std::vector<QueuedEvent> events;
  // Takes the queue over before firing. A sink that writes to a device queues a further event,
  // which waits for the next call; pushing into the vector being walked could invalidate the loop.
  events.swap(events_);
  for (QueuedEvent& event : events) {
    server_.FirePropertyEvent(event.eventNr, event.name.c_str(), event.propertyNr, event.value);
    VariantClear(&event.value);
  }
}

}  // namespace yrel::hardware::testing
