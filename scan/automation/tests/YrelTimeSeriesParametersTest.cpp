// The time-series views of the requested and current sets: every member by
// DISPID with its apply row, the value and index tests in their order, the
// bleach region and the text dump.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/com/Bstr.h"
#include "platform/com/DispatchCall.h"
#include "platform/com/Variant.h"
#include "scan/automation/tests/AutomationValues.h"
#include "scan/automation/YrelTimeSeriesParameters.h"
#include "scan/automation/tests/RecordingScanSetup.h"
#include "scan/parameters/RegionMask.h"

namespace {

using Object = CYrelTimeSeriesParameters;
using V = std::vector<std::string>;

// Three markers, one timer, two bleaches of three attenuators, two stages.
class TimeSeriesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CScanParameterSet& s = setup.requested;
    s.SetMarkerCount(3, false);
    s.SetTimerCount(1, false);
    s.SetBleachCount(2, false);
    // Each bleach has its own attenuator list, so the bleaches must exist before their lists are
    // given a length.
    for (int b = 0; b < 2; ++b) s.SetBleachAttenuatorCount(b, 3, false);
    s.SetTimeStageCount(2, false);
    // The lists must have the same lengths in the current set, or the running view would refuse
    // indices that exist in the requested set before the first apply.
    setup.current.CopyFrom(&s);
    plain = Object::Create(nullptr);
    running = Object::Create(nullptr);
    // Both views share the lock. The 0 makes plain writable and the 1 makes running refuse puts.
    plain->Attach(&setup, &setup.requested, 0, &setup.lock);
    running->Attach(&setup, &setup.current, 1, &setup.lock);
    plain->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&plainDispatch));
    running->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&runningDispatch));
  }
  // The dispatch pointers came from QueryInterface and hold references of their own, so each
  // object is released twice. All this happens before the setup is destroyed.
  void TearDown() override {
    plainDispatch->Release();
    runningDispatch->Release();
    plain->Release();
    running->Release();
  }
  HRESULT Put(IDispatch* d, DISPID id, std::vector<VARIANT> args) {
    return yrel::com::DispatchInvoke(d, id, DISPATCH_PROPERTYPUT, args.data(), UINT(args.size()), nullptr);
  }
  // The flags have a default because nearly all calls are property gets. The one method in the
  // tests passes DISPATCH_METHOD instead.
  HRESULT Get(IDispatch* d, DISPID id, std::vector<VARIANT> args, VARIANT& result, WORD flags = DISPATCH_PROPERTYGET) {
    VariantInit(&result);
    return yrel::com::DispatchInvoke(d, id, flags, args.data(), UINT(args.size()), &result);
  }

  CRecordingScanSetup setup;
  Object* plain = nullptr;
  Object* running = nullptr;
  IDispatch* plainDispatch = nullptr;
  IDispatch* runningDispatch = nullptr;
};

// One property: its DISPID, the indices before the value, a value to put and
// the value read back, and the applies the put runs.
struct RoundTrip {
  const char* name;
  DISPID dispid;
  std::vector<LONG> indices;
  // Type of the result, which the get must answer exactly. It also decides whether the value is
  // put as a whole number or as a real one.
  VARTYPE vt;
  double put;
  // Differs from the value put for flags, where a non-zero number comes back as -1: 7, 9, 1 and -3
  // all do so in the table.
  double read;
  // The applies in the order they must run. BleachArraySize has two, the bleaches first and then
  // the time series.
  V applies;
};

const V kSeries{"ApplyTimeSeries"};
const V kBleach{"ApplyBleach"};

TEST_F(TimeSeriesTest, EveryPropertyRoundTripsByDispidAndRunsItsApplyRow) {
  // The cases run in order on one fixture, and the sizes are put before the entries they govern.
  // Each size grows its list by one, so the indices after it stay valid. The stage rows use stage
  // 1 because stage 0 takes no cycle count.
  const RoundTrip cases[] = {
      {"TimeSeriesStartEvent", 21, {}, VT_I4, 4, 4, kSeries},
      {"TimeSeriesStartTime", 22, {}, VT_R8, 2.5, 2.5, kSeries},
      {"TimeSeriesStartClockTime", 23, {}, VT_DATE, 45000.25, 45000.25, kSeries},
      {"TimeSeriesStartTriggerIn", 24, {}, VT_I4, 4, 4, kSeries},
      {"TimeSeriesStartTriggerOut", 25, {}, VT_I4, 3, 3, kSeries},
      {"TimeSeriesIntervalIsTreatedAsPause", 26, {}, VT_I4, 7, -1, {"ApplyScanParameters"}},
      {"MarkerArraySize", 601, {}, VT_I4, 4, 4, kSeries},
      {"MarkerTriggerIn", 610, {2}, VT_I4, 1, 1, kSeries},
      {"MarkerTriggerOut", 611, {2}, VT_I4, 2, 2, kSeries},
      {"TimerArraySize", 701, {}, VT_I4, 2, 2, kSeries},
      {"TimerTriggerIn", 710, {0}, VT_I4, 3, 3, kSeries},
      {"TimerTriggerOut", 711, {0}, VT_I4, 4, 4, kSeries},
      {"TimerTimeInterval", 712, {0}, VT_R8, 0.75, 0.75, kSeries},
      {"BleachArraySize", 801, {}, VT_I4, 3, 3, {"ApplyBleach", "ApplyTimeSeries"}},
      {"BleachStartEvent", 810, {1}, VT_I4, 2, 2, kBleach},
      {"BleachEndEvent", 811, {1}, VT_I4, 5, 5, kBleach},
      {"BleachStartTime", 812, {1}, VT_R8, 1.5, 1.5, kBleach},
      {"BleachStartNumber", 813, {1}, VT_I4, 12, 12, kBleach},
      {"BleachDuration", 814, {1}, VT_R8, 0.5, 0.5, kBleach},
      {"BleachCycles", 815, {1}, VT_I4, 6, 6, kBleach},
      {"BleachTriggerIn", 816, {1}, VT_I4, 2, 2, kBleach},
      {"BleachTriggerOut", 817, {1}, VT_I4, 1, 1, kBleach},
      {"BleachAttenuatorOn", 910, {1, 2}, VT_I4, 9, -1, kBleach},
      {"BleachAttenuatorTransmission", 911, {1, 2}, VT_R8, 0.25, 0.25, kBleach},
      {"TimeStageArraySize", 1001, {}, VT_I4, 3, 3, kSeries},
      {"TimeStageUsed", 1010, {1}, VT_I4, 1, -1, kSeries},
      {"TimeStageEndEvent", 1011, {1}, VT_I4, 4, 4, kSeries},
      {"TimeStageTimeInterval", 1012, {1}, VT_R8, 3.0, 3.0, kSeries},
      {"TimeStageDuration", 1013, {1}, VT_R8, 60.0, 60.0, kSeries},
      {"TimeStageClockTime", 1014, {1}, VT_DATE, 45001.5, 45001.5, kSeries},
      {"TimeStageTimeCycles", 1015, {1}, VT_I4, 8, 8, kSeries},
      {"TimeStageTriggerIn", 1016, {1}, VT_I4, 4, 4, kSeries},
      {"TimeStageTriggerOut", 1017, {1}, VT_I4, 2, 2, kSeries},
      {"TimeStageBleachIndex", 1018, {1}, VT_I4, -1, -1, kSeries},
      {"TimeStageBleachOnly", 1019, {1}, VT_I4, -3, -1, kSeries},
  };
  for (const RoundTrip& c : cases) {
    std::vector<VARIANT> index;
    for (LONG i : c.indices) index.push_back(LongVariant(i));
    std::vector<VARIANT> put = index;
    // Dates are sent as plain reals, since a DATE is a double counting days: 45000.25 is a quarter
    // of a day past midnight. Whether the get turns it back into VT_DATE is tested below.
    put.push_back(c.vt == VT_I4 ? LongVariant(LONG(c.put)) : RealVariant(c.put));
    ASSERT_EQ(Put(plainDispatch, c.dispid, put), S_OK) << c.name;
    EXPECT_EQ(setup.Calls(), c.applies) << c.name;
    // Both views are asked, so a value that was stored but not applied fails on the second round.
    for (IDispatch* d : {plainDispatch, runningDispatch}) {
      VARIANT result;
      ASSERT_EQ(Get(d, c.dispid, index, result), S_OK) << c.name;
      EXPECT_EQ(result.vt, c.vt) << c.name;
      // For VT_DATE this still reads the right number, because the date member of a VARIANT is a
      // double sharing its storage with dblVal.
      EXPECT_EQ(c.vt == VT_I4 ? double(result.lVal) : result.dblVal, c.read) << c.name;
    }
    // The same arguments were just accepted by plain, so the refusal can come only from the
    // read-only flag.
    EXPECT_EQ(Put(runningDispatch, c.dispid, put), E_ACCESSDENIED) << c.name;
    EXPECT_TRUE(setup.Calls().empty()) << c.name << ": the running object applies nothing";
  }
  VARIANT result;
  // Called as a method, not as a property get. Bleach 1 still has its three attenuators after the
  // bleach list grew from two to three.
  ASSERT_EQ(Get(plainDispatch, 901, {LongVariant(1)}, result, DISPATCH_METHOD), S_OK);
  EXPECT_EQ(result.lVal, 3);
}

// A put and what it answers, in the order the tests run.
struct PutCase {
  const char* what;
  std::function<HRESULT(Object*)> put;
  // Answer of the writable view, which is attached to a full set, so an error here comes from the
  // value or the index.
  HRESULT plain;
  // Answer of the read-only view to the same call. Where it is E_INVALIDARG as well, the value is
  // tested before the read-only flag. The bleach start and end events are such cases.
  HRESULT running;
};

TEST_F(TimeSeriesTest, ValueAndIndexTestsAnswerInvalidArgumentInTheirOrder) {
  // The limits are probed closely: trigger 0 passes while 5 and -1 do not, and zero stages are
  // refused. Timer 2 would be a valid marker index, but there is one timer, so it shows which list
  // is counted. Stage 0 refuses a cycle count of 5, which stage 1 would not refuse for its index.
  const PutCase cases[] = {
      {"start event number", [](Object* o) { return o->put_TimeSeriesStartEvent(eTimeSeriesNumber); }, E_INVALIDARG, E_ACCESSDENIED},
      {"start event invalid", [](Object* o) { return o->put_TimeSeriesStartEvent(eTimeSeriesInvalid); }, E_INVALIDARG, E_ACCESSDENIED},
      {"start time negative", [](Object* o) { return o->put_TimeSeriesStartTime(-0.1); }, E_INVALIDARG, E_ACCESSDENIED},
      {"start trigger 5", [](Object* o) { return o->put_TimeSeriesStartTriggerIn(5); }, E_INVALIDARG, E_ACCESSDENIED},
      {"start trigger 0", [](Object* o) { return o->put_TimeSeriesStartTriggerIn(0); }, S_OK, E_ACCESSDENIED},
      {"start trigger out -1", [](Object* o) { return o->put_TimeSeriesStartTriggerOut(-1); }, E_INVALIDARG, E_ACCESSDENIED},
      {"markers -1", [](Object* o) { return o->put_MarkerArraySize(-1); }, E_INVALIDARG, E_ACCESSDENIED},
      {"marker 3", [](Object* o) { return o->put_MarkerTriggerIn(3, 1); }, E_INVALIDARG, E_ACCESSDENIED},
      {"marker trigger 5 before index", [](Object* o) { return o->put_MarkerTriggerOut(9, 5); }, E_INVALIDARG, E_ACCESSDENIED},
      {"timer 2 counts timers", [](Object* o) { return o->put_TimerTriggerIn(2, 1); }, E_INVALIDARG, E_ACCESSDENIED},
      {"timer interval negative", [](Object* o) { return o->put_TimerTimeInterval(0, -1.0); }, E_INVALIDARG, E_ACCESSDENIED},
      {"bleaches -1", [](Object* o) { return o->put_BleachArraySize(-1); }, E_INVALIDARG, E_ACCESSDENIED},
      {"bleach end none", [](Object* o) { return o->put_BleachEndEvent(0, eTimeSeriesNone); }, E_INVALIDARG, E_INVALIDARG},
      {"bleach end clock", [](Object* o) { return o->put_BleachEndEvent(0, eTimeSeriesClock); }, E_INVALIDARG, E_INVALIDARG},
      {"bleach end number", [](Object* o) { return o->put_BleachEndEvent(0, eTimeSeriesNumber); }, S_OK, E_ACCESSDENIED},
      {"bleach start clock", [](Object* o) { return o->put_BleachStartEvent(0, eTimeSeriesClock); }, E_INVALIDARG, E_INVALIDARG},
      {"bleach start of bleach 2", [](Object* o) { return o->put_BleachStartEvent(2, eTimeSeriesNone); }, E_INVALIDARG, E_ACCESSDENIED},
      {"bleach cycles 0", [](Object* o) { return o->put_BleachCycles(0, 0); }, E_INVALIDARG, E_ACCESSDENIED},
      {"bleach start number -1", [](Object* o) { return o->put_BleachStartNumber(0, -1); }, E_INVALIDARG, E_ACCESSDENIED},
      {"bleach duration -1", [](Object* o) { return o->put_BleachDuration(0, -1.0); }, E_INVALIDARG, E_ACCESSDENIED},
      {"bleach trigger out 5", [](Object* o) { return o->put_BleachTriggerOut(0, 5); }, E_INVALIDARG, E_ACCESSDENIED},
      {"bleach attenuator 3", [](Object* o) { return o->put_BleachAttenuatorTransmission(0, 3, 0.5); }, E_INVALIDARG, E_ACCESSDENIED},
      {"bleach attenuator of bleach 2", [](Object* o) { return o->put_BleachAttenuatorOn(2, 0, 1); }, E_INVALIDARG, E_ACCESSDENIED},
      {"stages 0", [](Object* o) { return o->put_TimeStageArraySize(0); }, E_INVALIDARG, E_ACCESSDENIED},
      {"stage end none", [](Object* o) { return o->put_TimeStageEndEvent(0, eTimeSeriesNone); }, E_INVALIDARG, E_ACCESSDENIED},
      {"stage 2", [](Object* o) { return o->put_TimeStageUsed(2, 1); }, E_INVALIDARG, E_ACCESSDENIED},
      {"stage cycles on stage 0", [](Object* o) { return o->put_TimeStageTimeCycles(0, 5); }, E_INVALIDARG, E_ACCESSDENIED},
      {"stage cycles -1", [](Object* o) { return o->put_TimeStageTimeCycles(1, -1); }, E_INVALIDARG, E_ACCESSDENIED},
      {"stage interval negative", [](Object* o) { return o->put_TimeStageTimeInterval(0, -2.0); }, E_INVALIDARG, E_ACCESSDENIED},
      {"stage bleach only of stage -1", [](Object* o) { return o->put_TimeStageBleachOnly(-1, 1); }, E_INVALIDARG, E_ACCESSDENIED},
  };
  for (const PutCase& c : cases) {
    EXPECT_EQ(c.put(plain), c.plain) << c.what;
    EXPECT_EQ(c.put(running), c.running) << c.what;
  }
  // The two accepted cases touch the start trigger and the end event of bleach 0. The start event
  // therefore keeps its default, while the end event on the next line shows the accepted value and
  // not one of the refused ones around it.
  EXPECT_EQ(setup.requested.GetTimeSeriesStartEvent(), eTimeSeriesNone) << "refused values are not stored";
  EXPECT_EQ(setup.requested.GetBleachEndEvent(0), eTimeSeriesNumber);
  EXPECT_EQ(setup.requested.GetTimeStageCount(), 2);
}

TEST_F(TimeSeriesTest, GetsTestTheirIndicesAgainstTheirOwnLists) {
  // Written straight into the requested set, past the puts and their tests. This is how stage 0
  // gets a cycle count of 3, which the put would refuse.
  setup.requested.SetTimeStageEndEvent(0, eTimeSeriesTrigger);
  setup.requested.SetTimeStageEndEvent(1, eTimeSeriesClock);
  setup.requested.SetTimerTimeInterval(0, 4.5);
  setup.requested.SetTimeStageTimeCycles(0, 3);
  // Starts with a value that neither stage holds, so a get that answers S_OK without filling it in
  // is noticed.
  enumTimeSeriesEvent event = eTimeSeriesInvalid;
  ASSERT_EQ(plain->get_TimeStageEndEvent(0, &event), S_OK);
  EXPECT_EQ(event, eTimeSeriesTrigger);
  ASSERT_EQ(plain->get_TimeStageEndEvent(1, &event), S_OK);
  EXPECT_EQ(event, eTimeSeriesClock);
  EXPECT_EQ(plain->get_TimeStageEndEvent(2, &event), E_INVALIDARG);
  double interval = 0.0;
  ASSERT_EQ(plain->get_TimerTimeInterval(0, &interval), S_OK);
  EXPECT_EQ(interval, 4.5);
  LONG value = 0;
  EXPECT_EQ(plain->get_TimerTriggerIn(1, &value), E_INVALIDARG) << "one timer, though three markers";
  EXPECT_EQ(plain->get_MarkerTriggerIn(2, &value), S_OK);
  EXPECT_EQ(plain->get_MarkerTriggerIn(3, &value), E_INVALIDARG);
  ASSERT_EQ(plain->get_TimeStageTimeCycles(0, &value), S_OK) << "the get on stage 0 works";
  EXPECT_EQ(value, 3);
  EXPECT_EQ(plain->get_BleachCycles(2, &value), E_INVALIDARG);
  // There are two bleaches, so 2 is refused as a bleach index even though it is a valid attenuator
  // index within a bleach.
  EXPECT_EQ(plain->GetBleachAttenuatorArraySize(2, &value), E_INVALIDARG);
  EXPECT_EQ(plain->GetBleachAttenuatorArraySize(0, nullptr), E_INVALIDARG);
  BOOL on = 0;
  EXPECT_EQ(plain->get_BleachAttenuatorOn(0, 3, &on), E_INVALIDARG);
  // Stage 0 exists, so the refusal here is for the null result alone.
  EXPECT_EQ(plain->get_TimeStageUsed(0, nullptr), E_INVALIDARG);
  EXPECT_EQ(plain->get_MarkerArraySize(nullptr), E_INVALIDARG);
}

TEST_F(TimeSeriesTest, UnattachedObjectRefusesGetsAndPuts) {
  Object* fresh = Object::Create(nullptr);
  LONG value = 0;
  EXPECT_EQ(fresh->get_MarkerArraySize(&value), E_OUTOFMEMORY);
  // The null pointer outranks the missing set, which the get above reports as E_OUTOFMEMORY.
  EXPECT_EQ(fresh->get_TimeStageUsed(0, nullptr), E_INVALIDARG);
  EXPECT_EQ(fresh->put_TimerArraySize(1), E_ACCESSDENIED);
  EXPECT_EQ(fresh->put_BleachEndEvent(0, eTimeSeriesNone), E_INVALIDARG) << "the event value comes first";
  BSTR text = nullptr;
  EXPECT_EQ(fresh->Dump(&text), E_OUTOFMEMORY);
  // Writable from here on, but still without a set, so a put with a good argument gets as far as
  // the attachment test.
  fresh->Attach(nullptr, nullptr, 0, nullptr);
  EXPECT_EQ(fresh->put_TimerArraySize(1), E_OUTOFMEMORY);
  EXPECT_EQ(fresh->put_TimerArraySize(-1), E_INVALIDARG) << "argument tests before the attachment test";
  fresh->Release();
}

TEST_F(TimeSeriesTest, BleachRegionNeedsWholeWordRowsAndAnExistingBleach) {
  // Exactly enough for the first case: a row of 33 bits takes two 32-bit words, or 8 bytes, and
  // ten rows make 80. Rows packed to bytes would need 50 and 16-bit words 60, so refusing 79 bytes
  // fixes the row width.
  std::vector<BYTE> mask(80, 0xFF);
  struct {
    const char* what;
    LONG bleach;
    BYTE* bits;
    LONG size, left, top, width, height;
    HRESULT result;
    // State of bleach 1 after the call, whatever the answer. The case with left -1 is refused and
    // still leaves the region empty, without an apply.
    bool empty;
    V applies;
  } cases[] = {
      {"33 x 10 in 80 bytes", 1, mask.data(), 80, 2, 3, 33, 10, S_OK, false, kBleach},
      {"33 x 10 in 79 bytes", 1, mask.data(), 79, 2, 3, 33, 10, E_INVALIDARG, false, {}},
      {"bleach 2", 2, mask.data(), 80, 0, 0, 33, 10, E_INVALIDARG, false, {}},
      {"width 0 empties", 1, mask.data(), 80, 0, 0, 0, 10, S_OK, true, kBleach},
      {"null mask empties", 1, nullptr, 0, 0, 0, 0, 0, S_OK, true, kBleach},
      {"left -1 empties and refuses", 1, mask.data(), 80, -1, 0, 8, 8, E_INVALIDARG, true, {}},
  };
  for (const auto& c : cases) {
    // Puts a filled 8 x 8 region back before each case, so an empty region afterwards is the work
    // of the call under test and not of the case before.
    ASSERT_EQ(plain->SetBleachRoiMask(1, mask.data(), 80, 1, 1, 8, 8), S_OK);
    // Drops the apply recorded for that preparation, which would otherwise be counted with the
    // case.
    setup.Calls();
    EXPECT_EQ(plain->SetBleachRoiMask(c.bleach, c.bits, c.size, c.left, c.top, c.width, c.height), c.result) << c.what;
    EXPECT_EQ(setup.Calls(), c.applies) << c.what;
    // Bleach 1 is inspected even in the case that names bleach 2, which shows that a refused index
    // leaves the neighbouring region alone.
    const CRegionMask* region = setup.requested.GetBleachRoiMask(1);
    // Stops the test here if there is no region, because the next line follows the pointer.
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(region->IsEmpty(), c.empty) << c.what;
  }
  EXPECT_EQ(running->SetBleachRoiMask(1, mask.data(), 80, 0, 0, 8, 8), E_ACCESSDENIED);
}

TEST_F(TimeSeriesTest, LockedAndFailingAppliesKeepTheRequestedValue) {
  setup.locked.insert("ApplyBleach");
  // Answers S_OK although the apply is held back, so a caller cannot tell from the result that the
  // hardware still has the old value.
  ASSERT_EQ(plain->put_BleachAttenuatorTransmission(0, 1, 0.25), S_OK);
  double value = 0.0;
  plain->get_BleachAttenuatorTransmission(0, 1, &value);
  EXPECT_EQ(value, 0.25);
  running->get_BleachAttenuatorTransmission(0, 1, &value);
  EXPECT_NE(value, 0.25) << "the running object keeps the old value while locked";
  setup.Unlock("ApplyBleach");
  running->get_BleachAttenuatorTransmission(0, 1, &value);
  EXPECT_EQ(value, 0.25);
  // Empties the recorded calls, so that the check after the failing put does not see the applies
  // from the locked part.
  setup.Calls();
  setup.failing.insert("ApplyBleach");
  // A new bleach count runs ApplyBleach and then ApplyTimeSeries. The first one fails, so the
  // second must not run, and the list below holds a single entry.
  EXPECT_EQ(plain->put_BleachArraySize(4), E_FAIL);
  EXPECT_EQ(setup.Calls(), kBleach) << "stops at the first failing apply";
  // The count of 4 was stored before the apply failed and is kept, while the current set still has
  // the two bleaches from SetUp.
  EXPECT_EQ(setup.requested.GetBleachCount(), 4);
  EXPECT_EQ(setup.current.GetBleachCount(), 2);
}

TEST_F(TimeSeriesTest, DumpNeedsAHardwareModel) {
  // The result pointer is tested before the model, as this setup has no model and the null call
  // still answers E_INVALIDARG.
  EXPECT_EQ(plain->Dump(nullptr), E_INVALIDARG);
  BSTR text = nullptr;
  EXPECT_EQ(plain->Dump(&text), E_UNEXPECTED);
}

}  // namespace
