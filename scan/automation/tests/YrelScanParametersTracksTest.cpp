// The indexed properties of the scan parameter views (tracks, detectors,
// spectral ranges, attenuators, beam splitters, ratios), one table by
// DISPID: stored values and apply rows, the running view after an apply and
// while the group is locked, failing applies, index tests, and the result
// order for null results, unattached and read-only objects.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "scan/automation/tests/ScanParametersViews.h"

namespace {

using Object = CYrelScanParameters;
using V = std::vector<std::string>;
using Indices = std::vector<LONG>;

// One indexed property and what a round trip through it must give. The tests below walk the whole
// table, so a new row has to suit storing, failing and locked applies, refused indices and the
// result order alike.
struct Row {
  const char* name;
  DISPID id;
  Indices at;         // where the value is put
  // Sent as VT_R8 whatever the property's own type, so flags, counts and enum values depend on the
  // conversion made on the way in. For TrackAcquire 5 goes in, the set holds 1 and the get answers
  // -1.
  double number;      // the value put, unless text is set
  const char* text;   // a string value
  // Compared with the text that Shown makes of the result: a string stands in single quotes, a
  // true flag is -1, and 5.5e-7 becomes 5.5e-07.
  std::string shown;  // what the get answers afterwards
  // Serves both as the expected entry in the recorded calls and as the key that makes this group
  // fail or stay locked, so it must match the recorder's name for the apply exactly.
  const char* apply;
  // Each entry has as many indices as the property takes. For DetectorVoltage, {4, 0} is one past
  // the last track and {0, 3} one past the last detector. TrackAcquire has no entries because its
  // get answers false outside the list instead of refusing.
  std::vector<Indices> outside;  // refused by get and put
  // Calls the typed getter directly, because the null result is the very thing under test and the
  // calls by DISPID hand over a real VARIANT.
  std::function<HRESULT(Object*)> nullGet;
};

// The commas of the call stand inside its own parentheses, so the preprocessor takes it as one
// macro argument. The lambda captures nothing and can therefore live in the static table.
#define NULL_GET(call) [](Object* o) { return o->call; }

const std::vector<Row>& Rows() {
  // Two of the tests put the rows in turn on one fixture, so a stored value stays for the rows
  // after it. The row that changes a range count uses detector (2, 1), which the later range start
  // and end rows do not touch.
  static const std::vector<Row> rows = {
      {"TrackAcquire", 110, {1}, 5, nullptr, "-1", "ApplyTracks", {}, NULL_GET(get_TrackAcquire(0, nullptr))},
      {"TrackCollimator1Position", 111, {1}, 35, nullptr, "35", "ApplyTracks", {{4}, {-1}},
       NULL_GET(get_TrackCollimator1Position(0, nullptr))},
      {"TrackCollimator2Position", 112, {2}, 12, nullptr, "12", "ApplyTracks", {{4}, {-1}},
       NULL_GET(get_TrackCollimator2Position(0, nullptr))},
      {"TrackZovCenterWavelength", 113, {2}, 5.5e-7, nullptr, "5.5e-07", "ApplyTracks", {{4}},
       NULL_GET(get_TrackZovCenterWavelength(0, nullptr))},
      {"TrackCameraIntegrationTime", 114, {3}, 0.02, nullptr, "0.02", "ApplyTracks", {{4}},
       NULL_GET(get_TrackCameraIntegrationTime(0, nullptr))},
      {"DetectorAcquire", 210, {1, 2}, 7, nullptr, "-1", "ApplyTracks", {{4, 0}, {0, 3}, {-1, 0}, {0, -1}},
       NULL_GET(get_DetectorAcquire(0, 0, nullptr))},
      {"DetectorVoltage", 212, {1, 2}, 650.5, nullptr, "650.5", "ApplyDetectors", {{4, 0}, {0, 3}},
       NULL_GET(get_DetectorVoltage(0, 0, nullptr))},
      {"DetectorAmplifierGain", 213, {0, 1}, 2.5, nullptr, "2.5", "ApplyDetectors", {{4, 0}, {0, 3}},
       NULL_GET(get_DetectorAmplifierGain(0, 0, nullptr))},
      {"DetectorAmplifierOffset", 214, {3, 0}, 0.125, nullptr, "0.125", "ApplyDetectors", {{4, 0}, {0, 3}},
       NULL_GET(get_DetectorAmplifierOffset(0, 0, nullptr))},
      {"DetectorPinholeDiameter", 215, {2, 2}, 5e-5, nullptr, "5e-05", "ApplyDetectors", {{4, 0}, {0, 3}},
       NULL_GET(get_DetectorPinholeDiameter(0, 0, nullptr))},
      {"DetectorFilter", 216, {1, 0}, 0, "LP 505 \xC2\xB5", "'LP 505 \xC2\xB5'", "ApplyDetectors", {{4, 0}, {0, 3}},
       NULL_GET(get_DetectorFilter(0, 0, nullptr))},
      {"DetectorZovSpectralScanChannels", 217, {1, 1}, 8, nullptr, "8", "ApplyDetectors", {{4, 0}, {0, 3}},
       NULL_GET(get_DetectorZovSpectralScanChannels(0, 0, nullptr))},
      {"DetectorZovWavelengthArraySize", 218, {2, 1}, 5, nullptr, "5", "ApplyDetectors", {{4, 0}, {0, 3}},
       NULL_GET(get_DetectorZovWavelengthArraySize(0, 0, nullptr))},
      {"DetectorZovWavelengthStart", 219, {1, 2, 2}, 5.1e-7, nullptr, "5.1e-07", "ApplyDetectors",
       {{1, 2, 3}, {1, 2, -1}, {1, 3, 0}, {4, 0, 0}}, NULL_GET(get_DetectorZovWavelengthStart(0, 0, 0, nullptr))},
      {"DetectorZovWavelengthEnd", 220, {0, 0, 1}, 6.2e-7, nullptr, "6.2e-07", "ApplyDetectors",
       {{0, 0, 3}, {0, 3, 0}}, NULL_GET(get_DetectorZovWavelengthEnd(0, 0, 0, nullptr))},
      {"AttenuatorOn", 310, {3, 1}, -1, nullptr, "-1", "ApplyAttenuators", {{0, 2}, {4, 0}},
       NULL_GET(get_AttenuatorOn(0, 0, nullptr))},
      {"AttenuatorTransmission", 311, {0, 1}, 0.35, nullptr, "0.35", "ApplyAttenuators", {{0, 2}, {4, 0}},
       NULL_GET(get_AttenuatorTransmission(0, 0, nullptr))},
      {"BeamSplitterFilter", 410, {2, 1}, 0, "NFT 545", "'NFT 545'", "ApplyBeamSplitters", {{2, 2}, {4, 0}},
       NULL_GET(get_BeamSplitterFilter(0, 0, nullptr))},
      {"RatioUsed", 510, {1}, 3, nullptr, "-1", "ApplyRatios", {{3}, {-1}}, NULL_GET(get_RatioUsed(0, nullptr))},
      {"RatioType", 511, {1}, eRatioUnmix, nullptr, "6", "ApplyRatios", {{3}}, NULL_GET(get_RatioType(0, nullptr))},
      {"RatioConstant", 512, {1, 33}, 0.75, nullptr, "0.75", "ApplyRatios", {{3, 0}, {1, 34}, {1, -1}},
       NULL_GET(get_RatioConstant(0, 0, nullptr))},
      {"RatioChannelSource", 513, {1, 1}, 2, nullptr, "2", "ApplyRatios", {{3, 0}, {1, 2}},
       NULL_GET(get_RatioChannelSource(0, 0, nullptr))},
      {"RatioTrackSource", 514, {1, 0}, 3, nullptr, "3", "ApplyRatios", {{3, 0}, {1, 2}},
       NULL_GET(get_RatioTrackSource(0, 0, nullptr))},
      {"RatioFirstImages", 515, {0, 1}, 4, nullptr, "4", "ApplyRatios", {{3, 0}, {0, 2}},
       NULL_GET(get_RatioFirstImages(0, 0, nullptr))},
  };
  return rows;
}

// The row's value as an argument; a string is freed by the caller.
VARIANT ValueOf(const Row& row) {
  VARIANT value;
  // Each branch sets vt together with the matching union member, so VariantClear finds a valid
  // type later. A row with text ignores its number, which is why the filter rows carry a 0 there.
  if (row.text) {
    value.vt = VT_BSTR;
    value.bstrVal = yrel::com::BstrFromUtf8(row.text);
  } else {
    value.vt = VT_R8;
    value.dblVal = row.number;
  }
  return value;
}

class ScanTrackMembers : public ScanParametersViews {
 protected:
  // The indices come separately from the row so that the same value can also be put at the places
  // the row lists as refused.
  HRESULT PutRow(Object* object, const Row& row, const Indices& at) {
    VARIANT value = ValueOf(row);
    const HRESULT hr = Put(object, row.id, at, value);
    // Frees the BSTR of a text row and has nothing to free for a number. It runs after the put
    // because the call still needs the string.
    VariantClear(&value);
    return hr;
  }
  std::string Read(Object* object, const Row& row) {
    VARIANT value;
    const HRESULT hr = Get(object, row.id, row.at, &value);
    // No row expects the word "failed", so a refused get shows up as a mismatch instead of as a
    // comparison with an unfilled VARIANT.
    return hr == S_OK ? Shown(value) : "failed";
  }
};

TEST_F(ScanTrackMembers, EveryPutStoresItsValueAndAppliesItsGroupToTheRunningView) {
  for (const Row& row : Rows()) {
    SCOPED_TRACE(row.name);
    // Reading the calls also empties the list, so the comparison after the put sees the applies of
    // this row alone.
    setup.Calls();
    ASSERT_EQ(PutRow(plain, row, row.at), S_OK);
    EXPECT_EQ(setup.Calls(), V{row.apply});
    EXPECT_EQ(Read(plain, row), row.shown);
    // The put went through the requested set's view. The same value here shows that the apply
    // carried it over, since the running view reads the other set.
    EXPECT_EQ(Read(running, row), row.shown) << "the apply took it to the current set";
  }
  EXPECT_EQ(setup.requested.GetTrackAcquire(1), 1) << "a true flag is stored as 1";
  EXPECT_EQ(setup.requested.GetAttenuatorOn(3, 1), 1);
  // The typed put takes a whole number while the table sends 5.0, so this checks the converted
  // count in the set itself and not just its text form.
  EXPECT_EQ(setup.requested.GetZovWavelengthCount(2, 1), 5);
  CSafeString filter;
  ASSERT_TRUE(setup.requested.GetDetectorFilter(1, 0, filter));
  EXPECT_EQ(std::string(filter), "LP 505 \xC2\xB5") << "stored as 8-bit text";
}

TEST_F(ScanTrackMembers, LockedGroupsKeepTheOldRunningValueAndFailingOnesAnswerFail) {
  for (const Row& row : Rows()) {
    SCOPED_TRACE(row.name);
    const std::string before = Read(running, row);
    // With equal values the checks below could not tell a running view that kept its old value
    // from one that took the new one.
    ASSERT_NE(before, row.shown) << "the table's value must differ from the default";
    setup.failing = {row.apply};
    // The value is stored before the apply runs, so a failing apply changes the answer to E_FAIL
    // but does not roll the requested set back.
    EXPECT_EQ(PutRow(plain, row, row.at), E_FAIL);
    EXPECT_EQ(Read(plain, row), row.shown) << "kept in the requested set";
    EXPECT_EQ(Read(running, row), before);
    setup.failing.clear();
    // The failure has to be cleared first, or the second put would fail instead of being held
    // back. A locked group still answers S_OK, because the put itself succeeded and its apply
    // merely waits.
    setup.locked = {row.apply};
    EXPECT_EQ(PutRow(plain, row, row.at), S_OK);
    EXPECT_EQ(Read(running, row), before) << "locked: the hardware keeps its value";
    // Unlocking runs the waiting apply without another put. It also brings the running view up to
    // date before the next row reads its starting value.
    setup.Unlock(row.apply);
    EXPECT_EQ(Read(running, row), row.shown) << "released: applied";
  }
}

TEST_F(ScanTrackMembers, IndicesOutsideTheListsAreRefusedWithoutApply) {
  for (const Row& row : Rows()) {
    for (const Indices& at : row.outside) {
      SCOPED_TRACE(std::string(row.name) + " at " + ::testing::PrintToString(at));
      VARIANT value;
      EXPECT_EQ(Get(plain, row.id, at, &value), E_INVALIDARG);
      EXPECT_EQ(PutRow(plain, row, at), E_INVALIDARG);
    }
    // Checked once after all the refused places of a row, so a single apply from one of them is
    // enough to fail it.
    EXPECT_EQ(setup.Calls(), V{}) << row.name;
  }
  // A track acquire flag outside the list reads as false.
  VARIANT flag;
  // 110 is the DISPID of TrackAcquire, the row without refused indices. Index 7 is past the track
  // list, yet the get succeeds.
  ASSERT_EQ(Get(plain, 110, {7}, &flag), S_OK);
  EXPECT_EQ(Shown(flag), "0");
}

TEST_F(ScanTrackMembers, NullResultsUnattachedAndReadOnlyObjectsAnswerInTheirOrder) {
  // Created but not attached: it has no parameter set and refuses puts until Attach says
  // otherwise.
  Object* fresh = Object::Create(nullptr);
  ASSERT_NE(fresh, nullptr);
  for (const Row& row : Rows()) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.nullGet(plain), E_INVALIDARG);
    EXPECT_EQ(row.nullGet(fresh), E_INVALIDARG) << "the result pointer is tested first";
    VARIANT value;
    // With a real result pointer the get reaches the attachment test, which answers E_OUTOFMEMORY.
    // The put on the next line stops earlier, at the read-only test.
    EXPECT_EQ(Get(fresh, row.id, row.at, &value), E_OUTOFMEMORY);
    EXPECT_EQ(PutRow(fresh, row, row.at), E_ACCESSDENIED) << "read-only until attached";
    EXPECT_EQ(PutRow(running, row, row.at), E_ACCESSDENIED);
    // Parentheses pick the count-and-value constructor, so a row at {1, 2, 2} gives {-1, -1, -1}.
    // The number of indices stays right, so the call is refused for the running object's own
    // reason.
    EXPECT_EQ(PutRow(running, row, Indices(row.at.size(), -1)), E_ACCESSDENIED) << "before the index test";
  }
  // Track 9 and the null string are both wrong, and the read-only answer still wins.
  EXPECT_EQ(running->put_DetectorFilter(9, 0, nullptr), E_ACCESSDENIED) << "before the null string";
  // The 0 makes the object writable although it gets no set. Puts now pass the read-only test and
  // stop at the missing set instead.
  fresh->Attach(nullptr, nullptr, 0, nullptr);
  for (const Row& row : Rows()) EXPECT_EQ(PutRow(fresh, row, row.at), E_OUTOFMEMORY) << row.name;
  EXPECT_EQ(setup.Calls(), V{});
  fresh->Release();
}

TEST_F(ScanTrackMembers, RefusedValuesStoreNothing) {
  // Direct calls with valid indices and a bad value or pointer. The upper limits are hit exactly:
  // kDetectors and kTracks are one past the last index, and ratio type 7 is one above eRatioUnmix,
  // which the table shows as 6.
  const struct {
    const char* what;
    std::function<HRESULT(Object*)> put;
  } cases[] = {
      {"null detector filter", [](Object* o) { return o->put_DetectorFilter(0, 0, nullptr); }},
      {"null beam splitter filter", [](Object* o) { return o->put_BeamSplitterFilter(0, 0, nullptr); }},
      {"negative range count", [](Object* o) { return o->put_DetectorZovWavelengthArraySize(0, 0, -1); }},
      {"ratio type 0", [](Object* o) { return o->put_RatioType(0, eRatioInvalid); }},
      {"ratio type 7", [](Object* o) { return o->put_RatioType(0, enumRatioType(7)); }},
      {"negative first images", [](Object* o) { return o->put_RatioFirstImages(0, 0, -1); }},
      {"channel past track 0's detectors", [](Object* o) { return o->put_RatioChannelSource(0, 0, kDetectors); }},
      {"negative channel", [](Object* o) { return o->put_RatioChannelSource(0, 0, -1); }},
      {"track past the list", [](Object* o) { return o->put_RatioTrackSource(0, 0, kTracks); }},
      {"negative ratio count", [](Object* o) { return o->put_RatioArraySize(-1); }},
  };
  for (const auto& c : cases) EXPECT_EQ(c.put(plain), E_INVALIDARG) << c.what;
  EXPECT_EQ(setup.Calls(), V{});
  // These three still hold the values the fixture started with, so the refusal came before the
  // store and not after it.
  EXPECT_EQ(setup.requested.GetZovWavelengthCount(0, 0), kRanges);
  EXPECT_EQ(setup.requested.GetRatioType(0), eRatioDivide);
  EXPECT_EQ(setup.requested.GetRatioCount(), kRatios);
}

}  // namespace
