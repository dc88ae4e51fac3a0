// The stack brightness correction views of the requested and current sets:
// every member through the vtable and by DISPID, the common result order,
// the apply rows, locked and failing applies, and the text dump.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/com/Bstr.h"
#include "platform/com/DispatchCall.h"
#include "platform/com/Variant.h"
#include "scan/automation/YrelStackBrightnessCorrectionParameters.h"
#include "scan/automation/tests/RecordingScanSetup.h"
#include "scan/hardware/tests/AccessFixture.h"
#include "scan/parameters/ScanParameterDump.h"

namespace {

using Object = CYrelStackBrightnessCorrectionParameters;
using V = std::vector<std::string>;

// One member: its DISPID, whether it takes (track, index), the set's field
// and the apply it runs.
struct Member {
  const char* name;
  DISPID dispid;
  bool indexed;
  // One signature serves all members, so the tests can loop without telling the kinds apart. The
  // members without indices ignore the two LONG arguments.
  std::function<HRESULT(Object*, LONG, LONG, double*)> get;
  std::function<HRESULT(Object*, LONG, LONG, double)> put;
  // Reads the parameter set directly, past the view, so that a getter and setter sharing the same
  // wrong field cannot confirm each other.
  std::function<double(const CScanParameterSet&, int, int)> field;
  const char* apply;
  // The index that is past the end of a track's list.
  int (CScanParameterSet::*count)(int) const;
};

// The name is pasted into the getter, the setter and the set's accessor, so the three cannot drift
// apart in a row. Members without indices belong to ApplyTracks here and have no count function.
#define SCALAR(Name, id)                                                                     \
  Member{#Name, id, false, [](Object* o, LONG, LONG, double* v) { return o->get_##Name(v); }, \
         [](Object* o, LONG, LONG, double v0) { return o->put_##Name(v0); },                          \
         [](const CScanParameterSet& s, int, int) { return s.Get##Name(); }, "ApplyTracks", nullptr}
// Here count is the macro's own parameter: with GetDetectorCount the last entry becomes
// &CScanParameterSet::GetDetectorCount, which gives the length of one track's list.
#define INDEXED(Name, id, apply, count)                                                             \
  Member{#Name, id, true, [](Object* o, LONG t, LONG i, double* v) { return o->get_##Name(t, i, v); }, \
         [](Object* o, LONG t, LONG i, double v0) { return o->put_##Name(t, i, v0); },                 \
         [](const CScanParameterSet& s, int t, int i) { return s.Get##Name(t, i); }, apply,            \
         &CScanParameterSet::count}

const std::vector<Member>& Members() {
  static const std::vector<Member> members = {
      SCALAR(PositionFirst, 11),
      SCALAR(PositionLast, 12),
      INDEXED(DetectorVoltageFirst, 21, "ApplyDetectors", GetDetectorCount),
      INDEXED(DetectorVoltageLast, 22, "ApplyDetectors", GetDetectorCount),
      INDEXED(DetectorAmplifierGainFirst, 23, "ApplyDetectors", GetDetectorCount),
      INDEXED(DetectorAmplifierGainLast, 24, "ApplyDetectors", GetDetectorCount),
      INDEXED(DetectorAmplifierOffsetFirst, 25, "ApplyDetectors", GetDetectorCount),
      INDEXED(DetectorAmplifierOffsetLast, 26, "ApplyDetectors", GetDetectorCount),
      INDEXED(AttenuatorTransmissionFirst, 27, "ApplyAttenuators", GetAttenuatorCount),
      INDEXED(AttenuatorTransmissionLast, 28, "ApplyAttenuators", GetAttenuatorCount),
  };
  return members;
}

// Two views share one setup and one lock. Values are put through plain into the requested set, and
// running shows what an apply has brought into the current set.
class StackBrightnessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Gives two tracks, so track 2 is the first one refused. Index 2 exists for detectors and
    // attenuators alike, and attenuators go up to 3. The tests below have these limits written
    // into their indices.
    setup.Size(2, 3, 4);
    plain = Object::Create(nullptr);
    running = Object::Create(nullptr);
    // The third argument is the read-only flag: 0 lets plain take puts, 1 makes running refuse
    // them.
    plain->Attach(&setup, &setup.requested, 0, &setup.lock);
    running->Attach(&setup, &setup.current, 1, &setup.lock);
  }
  // Runs before the fixture's members are destroyed, so the views are released while the setup,
  // the sets and the lock they point to still exist.
  void TearDown() override {
    plain->Release();
    running->Release();
  }
  CRecordingScanSetup setup;
  Object* plain = nullptr;
  Object* running = nullptr;
};

TEST_F(StackBrightnessTest, UnattachedObjectsRefuseGetsAsOutOfMemoryAndPutsAsAccessDenied) {
  Object* fresh = Object::Create(nullptr);
  EXPECT_FALSE(fresh->IsAttached());
  EXPECT_EQ(fresh->GetLock(), nullptr);
  for (const Member& m : Members()) {
    double value = 0.0;
    // A null result is refused even on an object without a set, so the pointer test comes before
    // the attachment test.
    EXPECT_EQ(m.get(fresh, 0, 0, nullptr), E_INVALIDARG) << m.name;
    EXPECT_EQ(m.get(fresh, 0, 0, &value), E_OUTOFMEMORY) << m.name;
    // A new object counts as read-only, which hides the missing set from puts. The attach further
    // down lifts the flag and lets the other answer show.
    EXPECT_EQ(m.put(fresh, 0, 0, 1.0), E_ACCESSDENIED) << m.name;
  }
  BSTR text = nullptr;
  EXPECT_EQ(fresh->Dump(&text), E_OUTOFMEMORY);
  // Detached writable (an initialise without hardware server): puts get as far as the attachment test.
  fresh->Attach(nullptr, nullptr, 0, nullptr);
  for (const Member& m : Members()) EXPECT_EQ(m.put(fresh, 0, 0, 1.0), E_OUTOFMEMORY) << m.name;
  fresh->Release();
}

TEST_F(StackBrightnessTest, PutsStoreUnchangedValuesAndRunTheirApplyRow) {
  // Rises by 1.25 for each member, from 651.75 for the first one. No two members get the same
  // value, so a first and a last field mixed up with each other would be noticed.
  double stored = 650.5;
  for (const Member& m : Members()) {
    stored += 1.25;
    // The two indices differ on purpose: swapped, they would name track 2, which does not exist,
    // and the put would be refused.
    const int t = m.indexed ? 1 : 0, i = m.indexed ? 2 : 0;
    ASSERT_EQ(m.put(plain, t, i, stored), S_OK) << m.name;
    EXPECT_EQ(setup.Calls(), V{m.apply}) << m.name;
    double value = 0.0;
    ASSERT_EQ(m.get(plain, t, i, &value), S_OK) << m.name;
    EXPECT_EQ(value, stored) << m.name;
    EXPECT_EQ(m.field(setup.requested, t, i), stored) << m.name;
    ASSERT_EQ(m.get(running, t, i, &value), S_OK) << m.name;
    EXPECT_EQ(value, stored) << m.name << ": the running view follows the apply";
  }
  // No range: a negative transmission and a huge voltage are kept as given.
  ASSERT_EQ(plain->put_AttenuatorTransmissionFirst(0, 0, -3.0), S_OK);
  ASSERT_EQ(plain->put_DetectorVoltageLast(0, 0, 1e9), S_OK);
  double value = 0.0;
  plain->get_AttenuatorTransmissionFirst(0, 0, &value);
  EXPECT_EQ(value, -3.0);
  plain->get_DetectorVoltageLast(0, 0, &value);
  EXPECT_EQ(value, 1e9);
}

TEST_F(StackBrightnessTest, IndicesOutsideTheTrackListsAreInvalidForGetAndPut) {
  for (const Member& m : Members()) {
    // Members without indices have no count function, and calling through that null pointer on the
    // next line would be undefined.
    if (!m.indexed) continue;
    // The first parentheses are needed because a call binds tighter than the .* operator. The
    // result is the length of track 0's detector or attenuator list, which is the first index past
    // its end.
    const int past = (setup.requested.*m.count)(0);
    // One fault at a time: the track below and past its list, then the index below and past its
    // list. The 2 is the number of tracks set up by the fixture.
    const int cases[][2] = {{-1, 0}, {2, 0}, {0, -1}, {0, past}};
    for (const auto& c : cases) {
      double value = 0.0;
      EXPECT_EQ(m.get(plain, c[0], c[1], &value), E_INVALIDARG) << m.name << " " << c[0] << "," << c[1];
      EXPECT_EQ(m.put(plain, c[0], c[1], 5.0), E_INVALIDARG) << m.name << " " << c[0] << "," << c[1];
    }
    EXPECT_TRUE(setup.Calls().empty()) << m.name << ": a refused put applies nothing";
  }
}

TEST_F(StackBrightnessTest, RunningObjectRefusesEveryPutBeforeAnyOtherTest) {
  for (const Member& m : Members()) {
    EXPECT_EQ(m.put(running, 0, 0, 1.0), E_ACCESSDENIED) << m.name;
    // Both indices are wrong here, yet the answer stays the read-only one, unlike the E_INVALIDARG
    // that the writable view gives.
    EXPECT_EQ(m.put(running, -1, 99, 1.0), E_ACCESSDENIED) << m.name << ": before the index test";
  }
  EXPECT_TRUE(setup.Calls().empty());
  // The current set is read directly, since an error code alone would not show that nothing had
  // been written.
  EXPECT_EQ(setup.current.GetPositionFirst(), 0.0);
}

TEST_F(StackBrightnessTest, LockedGroupShowsTheOldRunningValueUntilReleased) {
  // Holds back every apply of the group. The put still succeeds and stores, so the two views
  // differ until the release.
  setup.locked.insert("ApplyDetectors");
  ASSERT_EQ(plain->put_DetectorVoltageFirst(0, 1, 650.5), S_OK);
  double value = 0.0;
  plain->get_DetectorVoltageFirst(0, 1, &value);
  EXPECT_EQ(value, 650.5);
  running->get_DetectorVoltageFirst(0, 1, &value);
  EXPECT_EQ(value, 100.0) << "still the value the hardware holds";
  // Releasing the group runs the apply that was held back, so the running view changes without a
  // second put.
  setup.Unlock("ApplyDetectors");
  running->get_DetectorVoltageFirst(0, 1, &value);
  EXPECT_EQ(value, 650.5);
}

TEST_F(StackBrightnessTest, FailingApplyAnswersFailWithTheValueKeptInTheRequestedSet) {
  setup.failing.insert("ApplyAttenuators");
  EXPECT_EQ(plain->put_AttenuatorTransmissionLast(1, 3, 0.25), E_FAIL);
  // The new value stays in the requested set after the failure, while the running view below still
  // gives the 0.1 it started with. The two sets therefore differ until a later apply succeeds.
  EXPECT_EQ(setup.requested.GetAttenuatorTransmissionLast(1, 3), 0.25);
  double value = 0.0;
  running->get_AttenuatorTransmissionLast(1, 3, &value);
  EXPECT_EQ(value, 0.1);
}

TEST_F(StackBrightnessTest, AppliesRunUnderTheSetupLock) {
  ASSERT_EQ(plain->put_PositionLast(2e-5), S_OK);
  EXPECT_EQ(setup.Calls(), V{"ApplyTracks"}) << "an entry marked ! ran without the lock";
  EXPECT_EQ(plain->GetLock(), &setup.lock);
  // An owner of 0 means that no thread holds the critical section. A member that returned without
  // leaving it would still show this thread as the owner.
  EXPECT_EQ(yrel::platform::CriticalSectionOwner(&setup.lock), 0u) << "released after the member";
}

TEST_F(StackBrightnessTest, EveryMemberAnswersByItsDispid) {
  IDispatch* dispatch = nullptr;
  ASSERT_EQ(running->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)), S_OK);
  IDispatch* plainDispatch = nullptr;
  // Asks for the object's own interface and stores it as IDispatch, which works because that
  // interface derives from IDispatch. The running object is asked for IID_IDispatch itself, so
  // both ways in are covered.
  ASSERT_EQ(plain->QueryInterface(__uuidof(IYrelStackBrightnessCorrectionParameters),
                                  reinterpret_cast<void**>(&plainDispatch)),
            S_OK);
  double stored = 10.0;
  for (const Member& m : Members()) {
    stored += 0.5;
    std::vector<VARIANT> args;
    // The arguments stand in declared order, track, index and then the value, whereas the argument
    // array of IDispatch::Invoke holds them last to first. Members without indices pass an empty
    // list to the get.
    if (m.indexed) {
      VARIANT t, i;
      t.vt = i.vt = VT_I4;
      t.lVal = 1;
      i.lVal = 2;
      args = {t, i};
    }
    VARIANT value;
    value.vt = VT_R8;
    value.dblVal = stored;
    // A copy, because the get further down needs the indices without the value at the end.
    std::vector<VARIANT> putArgs = args;
    putArgs.push_back(value);
    EXPECT_EQ(yrel::com::DispatchInvoke(plainDispatch, m.dispid, DISPATCH_PROPERTYPUT, putArgs.data(),
                                        UINT(putArgs.size()), nullptr),
              S_OK)
        << m.name;
    VARIANT result;
    VariantInit(&result);
    // Put through plain but read through running, so the value has passed both the dispatch call
    // and the apply.
    ASSERT_EQ(yrel::com::DispatchInvoke(dispatch, m.dispid, DISPATCH_PROPERTYGET, args.data(), UINT(args.size()),
                                        &result),
              S_OK)
        << m.name;
    EXPECT_EQ(result.vt, VT_R8) << m.name;
    EXPECT_EQ(result.dblVal, stored) << m.name;
    EXPECT_NE(yrel::com::DispatchInvoke(dispatch, m.dispid, DISPATCH_PROPERTYPUT, putArgs.data(),
                                        UINT(putArgs.size()), nullptr),
              S_OK)
        << m.name << ": the running object refuses through Invoke too";
  }
  // Gives back the references from QueryInterface. Those from Create are released in TearDown.
  dispatch->Release();
  plainDispatch->Release();
}

TEST_F(StackBrightnessTest, DumpNeedsAResultAndAHardwareModel) {
  EXPECT_EQ(plain->Dump(nullptr), E_INVALIDARG);
  // Starts as a pointer that is neither null nor a string, so the null found afterwards can only
  // come from Dump clearing its result before it fails.
  BSTR text = reinterpret_cast<BSTR>(1);
  EXPECT_EQ(plain->Dump(&text), E_UNEXPECTED);
  EXPECT_EQ(text, nullptr);
}

// The dump over the model of the identified double names its detectors.
class StackBrightnessDumpTest : public AccessTest {};

// Takes the hardware model from the base fixture and builds its own setup and view, since the dump
// needs a model to name the detectors.
TEST_F(StackBrightnessDumpTest, DumpIsTheCorrectionPartOfTheAttachedSetWithModelNames) {
  CRecordingScanSetup setup;
  setup.model = &model;
  setup.Size(1, 2, 2);
  // Track and detector are switched on and one voltage is set, so that the dump has an entry with
  // a value to look for.
  setup.requested.SetTrackAcquire(0, 1);
  setup.requested.SetDetectorAcquire(0, 0, 1);
  setup.requested.SetDetectorVoltageFirst(0, 0, 650.5);
  Object* object = Object::Create(nullptr);
  // Attached read-only although it views the requested set: a dump only reads, so the flag does
  // not stand in its way.
  object->Attach(&setup, &setup.requested, 1, &setup.lock);
  BSTR text = nullptr;
  ASSERT_EQ(object->Dump(&text), S_OK);
  CSafeString expected;
  // The same set and model go straight to the dump function. Equality then shows that the view
  // passes its own set and model and that the text survives the trip through a BSTR.
  ASSERT_TRUE(CScanParameterDump::DumpStackBrightnessCorrection(setup.requested, &model, expected));
  const std::string dumped = yrel::com::BstrToUtf8(text);
  EXPECT_EQ(dumped, std::string(expected));
  // Two texts lacking the correction would also be equal, so the voltage and the detector name are
  // looked up separately. The dump writes 650.5 with two decimals.
  EXPECT_NE(dumped.find("650.50"), std::string::npos) << dumped;
  EXPECT_NE(dumped.find("DD0"), std::string::npos) << "detector named from the model: " << dumped;
  // The string belongs to the caller. The object is then released before the local setup it points
  // to goes out of scope.
  SysFreeString(text);
  object->Release();
}

}  // namespace
