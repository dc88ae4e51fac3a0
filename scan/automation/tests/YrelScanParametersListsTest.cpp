// The list functions of the scan parameter views: counts and acquire
// indices by DISPID, the usage rules, track exchange, ratio list size,
// constants and source circles, scanner positions and the dump.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scan/automation/tests/ScanParametersViews.h"
#include "scan/hardware/tests/AccessFixture.h"
#include "scan/parameters/ScanParameterDump.h"

namespace {

using Object = CYrelScanParameters;
using V = std::vector<std::string>;

// Exercises the list functions through two views of one recording setup: plain edits the requested
// set, while running reads the current set and refuses changes. Tests prepare values directly in
// setup.requested, which applies nothing, and then call a view by DISPID or by typed method. A
// successful edit is stored and then applied, which copies it to the current set and records the
// name of the apply step. setup.Calls() returns those names and empties the record, so tests call
// it first to discard earlier entries and again to see what one action applied.
class ScanListMembers : public ScanParametersViews {};

TEST_F(ScanListMembers, CountsAndAcquireIndicesAnswerByDispid) {
  // Tracks 1 and 3 are acquired, so acquire index 0 means track 1 and index 1 means track 3. On
  // track 3, detectors 0 and 2 are acquired, so its acquire index 1 means detector 2. The gaps
  // make a mix-up between list index and acquire index visible.
  setup.requested.SetTrackAcquire(1, 1);
  setup.requested.SetTrackAcquire(3, 1);
  setup.requested.SetDetectorAcquire(3, 0, 1);
  setup.requested.SetDetectorAcquire(3, 2, 1);
  setup.requested.SetBeamSplitterCount(2, 5, false);
  const struct {
    const char* what;
    DISPID id;
    std::vector<LONG> args;
    HRESULT result;
    // A question mark stands for a result still VT_EMPTY, which is what a refused call must leave
    // behind.
    std::string value;
  } cases[] = {
      {"tracks", 101, {}, S_OK, "4"},
      {"acquired tracks", 103, {}, S_OK, "2"},
      {"second acquired track", 104, {1}, S_OK, "3"},
      {"no third acquired track", 104, {2}, E_INVALIDARG, "?"},
      {"negative acquire index", 104, {-1}, E_INVALIDARG, "?"},
      {"detectors", 201, {3}, S_OK, "3"},
      {"detectors of no track", 201, {4}, E_INVALIDARG, "?"},
      {"acquired detectors", 202, {3}, S_OK, "2"},
      {"acquired detectors of no track", 202, {-1}, E_INVALIDARG, "?"},
      {"second acquired detector", 203, {3, 1}, S_OK, "2"},
      {"no third acquired detector", 203, {3, 2}, E_INVALIDARG, "?"},
      {"acquired detector of no track", 203, {9, 0}, E_INVALIDARG, "?"},
      {"attenuators", 301, {0}, S_OK, "2"},
      {"attenuators of no track", 301, {4}, E_INVALIDARG, "?"},
      {"beam splitters", 401, {2}, S_OK, "5"},
      {"beam splitters of no track", 401, {-1}, E_INVALIDARG, "?"},
      {"ratios", 501, {}, S_OK, "3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Only 501, the ratio list size, is a property; the other ids are methods and need the method
    // flag.
    const WORD kind = c.id == 501 ? DISPATCH_PROPERTYGET : DISPATCH_METHOD;
    VARIANT result;
    ASSERT_EQ(Call(plain, c.id, kind, c.args, {}, &result), c.result);
    EXPECT_EQ(result.vt == VT_EMPTY ? "?" : Shown(result), c.value);
  }
  // A missing index still answers -1 beside the refusal.
  LONG index = 5;
  // Only two tracks are acquired, so index 2 is one too many. Starting from 5 shows that the typed
  // method itself writes -1, although the same refusal by DISPID leaves the VARIANT empty.
  EXPECT_EQ(plain->GetTrackAcquireIndex(2, &index), E_INVALIDARG);
  EXPECT_EQ(index, -1);
  index = 5;
  EXPECT_EQ(plain->GetDetectorAcquireIndex(9, 0, &index), E_INVALIDARG);
  EXPECT_EQ(index, -1);
  LONG size = 0;
  EXPECT_EQ(plain->GetTrackArraySize(nullptr), E_INVALIDARG);
  // The acquire flags were set directly in the requested set and not applied, so the current set
  // still has no acquired track.
  EXPECT_EQ(running->GetTrackAcquireSize(&size), S_OK);
  EXPECT_EQ(size, 0) << "the running view counts the current set";
}

// A track counts as used when it is acquired with at least one acquired detector, or when a used
// ratio names it as a source. Track 0 passes by the first rule and track 2 by the second. Track 1
// has no acquired detector, and track 3 has one but is not acquired itself.
TEST_F(ScanListMembers, UsageFollowsAcquiredDetectorsAndUsedRatioSources) {
  CScanParameterSet& set = setup.requested;
  set.SetTrackAcquire(0, 1);
  set.SetDetectorAcquire(0, 1, 1);
  set.SetTrackAcquire(1, 1);  // no acquired detector
  set.SetDetectorAcquire(3, 0, 1);  // track not acquired
  set.SetRatioUsed(0, 1);
  set.SetRatioTrackSource(0, 0, 2);
  set.SetRatioChannelSource(0, 0, 2);
  set.SetRatioTrackSource(0, 1, 7);  // a track the list does not have
  // Ratio 1 names track 1 but is switched off, so it must not make that track or its detector 0
  // used.
  set.SetRatioUsed(1, 0);
  set.SetRatioTrackSource(1, 0, 1);
  set.SetRatioChannelSource(1, 0, 0);
  // IsTrackUsed does not refuse numbers outside the list: 7 is used because ratio 0 names it, and
  // 8 is simply unused. IsDetectorUsed does test its range, so track 4 and detector 3 are refused
  // and the 5 put in beforehand stays.
  const struct {
    LONG track, detector;  // detector -1: the track's usage
    HRESULT result;
    BOOL used;
  } cases[] = {
      {0, -1, S_OK, -1}, {1, -1, S_OK, 0},  {2, -1, S_OK, -1}, {3, -1, S_OK, 0}, {7, -1, S_OK, -1},
      {8, -1, S_OK, 0},  {0, 1, S_OK, -1},  {0, 0, S_OK, 0},   {3, 0, S_OK, 0},  {2, 2, S_OK, -1},
      {1, 0, S_OK, 0},   {4, 0, E_INVALIDARG, 5}, {0, 3, E_INVALIDARG, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "track " << c.track << " detector " << c.detector);
    BOOL used = 5;
    const HRESULT hr = c.detector < 0 ? plain->IsTrackUsed(c.track, &used)
                                      : plain->IsDetectorUsed(c.track, c.detector, &used);
    EXPECT_EQ(hr, c.result);
    EXPECT_EQ(used, c.used);
  }
  VARIANT result;
  // The same two questions by DISPID: 105 asks for track 2 and 204 for detector 1 of track 0. True
  // is shown as -1.
  ASSERT_EQ(Call(plain, 105, DISPATCH_METHOD, {2}, {}, &result), S_OK);
  EXPECT_EQ(Shown(result), "-1");
  ASSERT_EQ(Call(plain, 204, DISPATCH_METHOD, {0, 1}, {}, &result), S_OK);
  EXPECT_EQ(Shown(result), "-1");
}

// Different values on tracks 0 and 1 show the swap in both directions. A ratio source holds a
// track number, so it has to be renumbered along with the swap or the ratio would silently read
// other data.
TEST_F(ScanListMembers, TrackExchangeSwapsTracksAndTheRatioSourcesNamingThem) {
  CScanParameterSet& set = setup.requested;
  set.SetTrackCollimator1Position(0, 11);
  set.SetTrackCollimator1Position(1, 22);
  set.SetDetectorVoltage(1, 2, 700.0);
  set.SetRatioTrackSource(0, 0, 1);
  set.SetRatioTrackSource(0, 1, 3);
  // Empties the record, so the comparison after the exchange sees that call alone.
  setup.Calls();
  ASSERT_EQ(Call(plain, 102, DISPATCH_METHOD, {0, 1}, {}, nullptr), S_OK);
  EXPECT_EQ(setup.Calls(), V{"ApplyTracks"});
  EXPECT_EQ(set.GetTrackCollimator1Position(0), 22);
  EXPECT_EQ(set.GetTrackCollimator1Position(1), 11);
  EXPECT_EQ(set.GetDetectorVoltage(0, 2), 700.0) << "the lists go with their track";
  // The source named track 1, whose settings now sit at 0, so it becomes 0. The source naming
  // track 3 took no part in the exchange and stays.
  EXPECT_EQ(set.GetRatioTrackSource(0, 0), 0) << "the source follows its track";
  EXPECT_EQ(set.GetRatioTrackSource(0, 1), 3);
  EXPECT_EQ(setup.current.GetTrackCollimator1Position(0), 22) << "applied";
  EXPECT_EQ(plain->TrackExchange(0, 4), E_INVALIDARG);
  EXPECT_EQ(plain->TrackExchange(-1, 0), E_INVALIDARG);
  EXPECT_EQ(running->TrackExchange(0, 1), E_ACCESSDENIED);
  // The three refusals above must not have applied anything.
  EXPECT_EQ(setup.Calls(), V{});
}

TEST_F(ScanListMembers, EveryStoredConstantReadsBackTheUnmixingScaleAndOffsetIncluded) {
  // Both ends of the range, 0 and 33, are covered, and 34 is refused below. Each index gets its
  // own value, 32.5 for 32 for example, so a leftover from the previous round cannot pass.
  for (LONG k : {0L, 3L, 5L, 32L, 33L}) {
    SCOPED_TRACE(k);
    ASSERT_EQ(plain->put_RatioConstant(2, k, 0.5 + k), S_OK);
    double value = 0.0;
    ASSERT_EQ(plain->get_RatioConstant(2, k, &value), S_OK);
    EXPECT_EQ(value, 0.5 + k);
  }
  double value = 0.0;
  EXPECT_EQ(plain->get_RatioConstant(2, 34, &value), E_INVALIDARG);
  EXPECT_EQ(plain->put_RatioConstant(2, 34, 1.0), E_INVALIDARG);
  EXPECT_EQ(plain->put_RatioConstant(2, -1, 1.0), E_INVALIDARG);
}

TEST_F(ScanListMembers, RatioSourcesThatWouldCircleAreRefused) {
  // Ratio r names ratio n through source s: the channel first, then a negative track.
  auto name = [&](LONG r, LONG s, LONG n) {
    const HRESULT channel = plain->put_RatioChannelSource(r, s, n);
    return FAILED(channel) ? channel : plain->put_RatioTrackSource(r, s, -1);
  };
  EXPECT_EQ(name(0, 0, 1), S_OK) << "0 takes 1";
  EXPECT_EQ(name(1, 1, 2), S_OK) << "1 takes 2";
  // Ratio 0 already takes 1 and 1 takes 2, so 2 taking 0 would lead back to its start. The channel
  // alone is accepted; the negative track is what gets refused.
  EXPECT_EQ(name(2, 0, 0), E_INVALIDARG) << "2 taking 0 closes 0, 1, 2";
  EXPECT_EQ(setup.requested.GetRatioTrackSource(2, 0), 0) << "the refused source is not stored";
  // No channel was set for this source. It still holds 0, so a negative track alone would name
  // ratio 0 and close the same circle.
  EXPECT_EQ(plain->put_RatioTrackSource(2, 1, -1), E_INVALIDARG) << "2 taking 0 through its other source";
  setup.Calls();
  // While a source names a track its channel is a detector: no circle yet.
  ASSERT_EQ(plain->put_RatioChannelSource(0, 1, 0), S_OK);
  EXPECT_EQ(plain->put_RatioTrackSource(0, 1, -1), E_INVALIDARG) << "0 taking itself";
  // This source already has a negative track, so changing the channel alone redirects the ratio.
  // The circle test therefore has to run on channel puts as well as on track puts.
  EXPECT_EQ(plain->put_RatioChannelSource(0, 0, 0), E_INVALIDARG) << "re-pointing a ratio source at itself";
  EXPECT_EQ(setup.requested.GetRatioChannelSource(0, 0), 1);
  EXPECT_EQ(setup.Calls(), V{"ApplyRatios"}) << "only the stored change was applied";
  // Source 0 of ratio 1 still has channel 0, so the negative track would make 1 take 0 while 0
  // takes 1.
  EXPECT_EQ(plain->put_RatioTrackSource(1, 0, -1), E_INVALIDARG) << "1 taking 0 closes 0, 1";
  EXPECT_EQ(plain->put_RatioTrackSource(2, 0, 3), S_OK) << "a track source never circles";
  BOOL used = 5;
  setup.requested.SetRatioUsed(2, 1);
  // Ratio 2 is now used and names track 3 directly, so the track is used without being acquired.
  // Following sources from ratio to ratio ends only because circles were refused when they were
  // put.
  ASSERT_EQ(plain->IsTrackUsed(3, &used), S_OK);
  EXPECT_EQ(used, -1) << "the usage rules end over the ratios that were stored";
}

TEST_F(ScanListMembers, RatioListSizeResizesTheList) {
  ASSERT_EQ(plain->put_RatioArraySize(5), S_OK);
  EXPECT_EQ(setup.requested.GetRatioCount(), 5);
  EXPECT_EQ(setup.current.GetRatioCount(), 5) << "applied";
  ASSERT_EQ(plain->put_RatioArraySize(0), S_OK);
  // Starts at -1 so that the 0 read back is known to have been written.
  LONG count = -1;
  ASSERT_EQ(plain->get_RatioArraySize(&count), S_OK);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(setup.Calls(), (V{"ApplyRatios", "ApplyRatios"}));
  // The view's read-only state decides before the size is looked at, so even -1 gives
  // E_ACCESSDENIED.
  EXPECT_EQ(running->put_RatioArraySize(-1), E_ACCESSDENIED);
}

// One pair is too few and either array may be the missing one. These refusals come before anything
// is stored or applied.
TEST_F(ScanListMembers, ScannerPositionsNeedTwoPairsAndApplyTheSplineTiming) {
  const double x[] = {1e-6, 2e-6, 3e-6}, y[] = {-1e-6, 0.0, 1e-6};
  EXPECT_EQ(plain->SetScannerPositions(x, y, 1), E_INVALIDARG);
  EXPECT_EQ(plain->SetScannerPositions(nullptr, y, 3), E_INVALIDARG);
  EXPECT_EQ(plain->SetScannerPositions(x, nullptr, 3), E_INVALIDARG);
  EXPECT_EQ(setup.Calls(), V{});
  ASSERT_EQ(plain->SetScannerPositions(x, y, 3), S_OK);
  EXPECT_EQ(setup.Calls(), V{"ApplySplinePixelTime"});
  ASSERT_EQ(setup.requested.GetScannerPositionCount(), 3);
  EXPECT_EQ(setup.requested.GetScannerPosition(2).x, 3e-6);
  EXPECT_EQ(setup.requested.GetScannerPosition(0).y, -1e-6);
  double oneX = 1e-6, oneY = 2e-6;
  VARIANT byX, byY;
  // Over IDispatch the coordinate arrays travel as pointers to doubles. One double each is enough
  // here because the count of 1 is refused.
  byX.vt = byY.vt = VT_R8 | VT_BYREF;
  byX.pdblVal = &oneX;
  byY.pdblVal = &oneY;
  EXPECT_EQ(Call(plain, 700, DISPATCH_METHOD, {}, {byX, byY, LongVariant(1)}, nullptr), E_INVALIDARG)
      << "reached by DISPID";
  // The positions are stored before the timing is applied, so a failed apply returns E_FAIL but
  // leaves the two new pairs in the requested set.
  setup.failing.insert("ApplySplinePixelTime");
  EXPECT_EQ(plain->SetScannerPositions(x, y, 2), E_FAIL);
  EXPECT_EQ(setup.requested.GetScannerPositionCount(), 2);
  EXPECT_EQ(running->SetScannerPositions(x, y, 3), E_ACCESSDENIED);
  // A new object refuses edits as read-only. Attached as writable but without a set, it answers
  // E_OUTOFMEMORY instead, and does so before testing the count of 1.
  Object* loose = Object::Create(nullptr);
  EXPECT_EQ(loose->SetScannerPositions(x, y, 3), E_ACCESSDENIED);
  loose->Attach(nullptr, nullptr, 0, nullptr);
  EXPECT_EQ(loose->SetScannerPositions(x, y, 1), E_OUTOFMEMORY) << "the attachment is tested first";
  EXPECT_EQ(loose->TrackExchange(0, 1), E_OUTOFMEMORY);
  LONG size = 0;
  EXPECT_EQ(loose->GetTrackArraySize(&size), E_OUTOFMEMORY);
  BOOL used = 0;
  EXPECT_EQ(loose->IsTrackUsed(0, &used), E_OUTOFMEMORY);
  loose->Release();
}

TEST_F(ScanListMembers, DumpNeedsAResultAndAHardwareModel) {
  EXPECT_EQ(plain->Dump(nullptr), E_INVALIDARG);
  // A non-null dummy value shows that the failing call resets the result to null, so a caller
  // cannot free or read a stale pointer. The value is never dereferenced.
  BSTR text = reinterpret_cast<BSTR>(1);
  EXPECT_EQ(plain->Dump(&text), E_UNEXPECTED);
  EXPECT_EQ(text, nullptr);
  Object* loose = Object::Create(nullptr);
  EXPECT_EQ(loose->Dump(&text), E_OUTOFMEMORY);
  loose->Release();
}

// The dump over the model of the identified double names its detectors and
// beam splitters.
class ScanDumpTest : public AccessTest {};

TEST_F(ScanDumpTest, DumpIsTheScanPartOfTheAttachedSetWithModelNames) {
  CRecordingScanSetup setup;
  setup.model = &model;
  // The lists are sized from the model so that the set's detector, attenuator and beam splitter
  // indices correspond to entries the model can name.
  setup.Size(1, model.GetNumberDetectors(), model.GetNumberAttenuators());
  setup.requested.SetBeamSplitterCount(0, model.GetNumberBeamSplitters(), false);
  setup.requested.SetTrackAcquire(0, 1);
  setup.requested.SetDetectorAcquire(0, 0, 1);
  setup.requested.SetDetectorVoltage(0, 0, 650.5);
  setup.requested.SetRatioCount(1, false);
  setup.requested.SetRatioType(0, eRatioUnmix);
  setup.requested.SetRatioUsed(0, 1);
  Object* object = Object::Create(nullptr);
  object->Attach(&setup, &setup.current, 1, &setup.lock);
  // The view was attached before this copy. It refers to the set and does not keep a snapshot, so
  // the dump must show the values copied now.
  setup.current.CopyFrom(&setup.requested);
  VARIANT text;
  ASSERT_EQ(ScanParametersViews::Call(object, 800, DISPATCH_METHOD, {}, {}, &text), S_OK);
  ASSERT_EQ(text.vt, VT_BSTR);
  const std::string dumped = yrel::com::BstrToUtf8(text.bstrVal);
  VariantClear(&text);
  CSafeString expected;
  ASSERT_TRUE(CScanParameterDump::DumpScan(setup.current, &model, expected));
  // The whole text must match a direct dump of the current set. The searches after it guard
  // against both being equally incomplete: 650.5 must appear with two decimals, and the names must
  // come from the model.
  EXPECT_EQ(dumped, std::string(expected));
  EXPECT_NE(dumped.find("650.50"), std::string::npos) << dumped;
  EXPECT_NE(dumped.find("DD0"), std::string::npos) << "detector named from the model: " << dumped;
  EXPECT_NE(dumped.find("Unmix"), std::string::npos) << dumped;
  EXPECT_NE(dumped.find("MBS_"), std::string::npos) << "main beam splitter named from the model: " << dumped;
  object->Release();
}

}  // namespace
