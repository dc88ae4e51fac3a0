// Values, ranges, nearest indices and pairing of data sets of every kind.
#include "diagram/model/DataSet.h"

#include <gtest/gtest.h>

#include <vector>

#include "dataserver/foundation/DynObjectArray.h"
#include "dataserver/foundation/ErrorRegistry.h"
#include "diagram/module/PlotwerkErrors.h"
#include "diagram/testing/TestDataCallback.h"

namespace {

class DataSetTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(StartPlotwerkErrors(), S_OK); }
  void TearDown() override { ClearRecordedError(); }
};

struct Range {
  double minimum, maximum;
};

// Uses EXPECT because the ASSERT macros return without a value and so need a void function.
Range RangeOf(const CDataSet& set) {
  Range r{};
  EXPECT_EQ(set.GetMinimum(&r.minimum), S_OK);
  EXPECT_EQ(set.GetMaximum(&r.maximum), S_OK);
  return r;
}

TEST_F(DataSetTest, EveryKindAnswersValuesRangesAndNearestPositions) {
  // The test owns one reference from here on and gives it up after the loop, when the sets that
  // used the callback are gone.
  CTestDataCallback* callback = CTestDataCallback::Create({}, {5, 9, 7});
  const double doubles[] = {5, 9, 7};
  const LONG longs[] = {5, 9, 7};
  const BYTE bytes[] = {5, 9, 7};
  struct Case {
    const char* kind;
    // The result of the setter is dropped; a failed fill shows up in the size and value checks.
    std::function<void(CDataSet&)> fill;
    std::vector<double> values;
    Range range;
    double probe;
    // A position, that is the start of the set plus the index of the value: probe 8.1 is nearest
    // to 9 at index 1, which gives 10 + 1 = 11.
    LONG nearest;
  } cases[] = {
      {"doubles", [&](CDataSet& s) { s.SetDoubleValues(doubles, 3); }, {5, 9, 7}, {5, 9}, 8.1, 11},
      {"longs", [&](CDataSet& s) { s.SetLongValues(longs, 3); }, {5, 9, 7}, {5, 9}, 6.9, 12},
      {"bytes", [&](CDataSet& s) { s.SetByteValues(bytes, 3); }, {5, 9, 7}, {5, 9}, 0, 10},
      {"equidistant", [&](CDataSet& s) { s.SetEquidistant(5, 2, 3); }, {5, 7, 9}, {5, 9}, 8.1, 12},
      {"falling", [&](CDataSet& s) { s.SetEquidistant(5, -2, 3); }, {5, 3, 1}, {1, 5}, 100, 10},
      {"callback", [&](CDataSet& s) { s.SetCallback(static_cast<IPlotwerkDataCallback*>(callback), 3); },
       {5, 9, 7}, {5, 9}, 8.1, 11},
  };
  for (const Case& c : cases) {
    CDataSet set;
    // Set before the fill, so each setter also has to leave the start alone.
    set.SetStart(10);
    c.fill(set);
    EXPECT_EQ(set.GetSize(), 3) << c.kind;
    std::vector<double> values(3);
    // Counts from index 0 whatever the start is, unlike the positions FindNearestIndex gives.
    ASSERT_EQ(set.GetValues(0, 3, values.data()), S_OK) << c.kind;
    EXPECT_EQ(values, c.values) << c.kind;
    Range r = RangeOf(set);
    EXPECT_EQ(r.minimum, c.range.minimum) << c.kind;
    EXPECT_EQ(r.maximum, c.range.maximum) << c.kind;
    LONG nearest = -1;
    ASSERT_EQ(set.FindNearestIndex(c.probe, &nearest), S_OK);
    EXPECT_EQ(nearest, c.nearest) << c.kind;
  }
  callback->Release();
}

TEST_F(DataSetTest, BadCountsAndRangesAreRefusedAndLoseNothing) {
  CDataSet set;
  const double values[] = {1, 2, 3};
  ASSERT_EQ(set.SetDoubleValues(values, 3), S_OK);
  EXPECT_EQ(set.SetDoubleValues(values, -1), E_INVALIDARG);
  EXPECT_EQ(set.GetSize(), 3) << "the earlier values are kept";
  const LONG longs[] = {1};
  EXPECT_EQ(set.SetLongValues(longs, -5), E_INVALIDARG);
  EXPECT_EQ(set.SetByteValues(nullptr, 4), E_INVALIDARG);
  double out[4] = {};
  // Filled again so that the range checks below begin with three values, independent of the two
  // refusals above.
  ASSERT_EQ(set.SetDoubleValues(values, 3), S_OK);
  // Indices 2 and 3 are asked for, but the last stored one is 2.
  EXPECT_EQ(set.GetValues(2, 2, out), E_INVALIDARG) << "beyond the stored values";
  EXPECT_EQ(set.GetValues(-1, 1, out), E_INVALIDARG);
  EXPECT_EQ(set.GetValues(0, 1, nullptr), E_INVALIDARG);
  // A request for no values needs no buffer.
  EXPECT_EQ(set.GetValues(0, 0, nullptr), S_OK);
  // In 32 bits 0x7FFFFFFF + 2 would turn negative and slip past a plain comparison with the size.
  EXPECT_EQ(set.GetValues(0x7FFFFFFF, 2, out), E_INVALIDARG) << "the range end does not wrap";
}

TEST_F(DataSetTest, StateChangesFollowTheRulesOfEachSetter) {
  CDataSet set;
  set.SetEquidistant(3, 0.5, 100);
  const double none[] = {0};
  set.SetDoubleValues(none, 0);
  EXPECT_EQ(set.GetSize(), 100) << "an empty copy leaves the equidistant rule";
  EXPECT_EQ(set.GetFirstValue(), 3);
  // A null callback leaves the set empty; the count of 50 is ignored and the equidistant rule is
  // gone.
  set.SetCallback(nullptr, 50);
  EXPECT_EQ(set.GetSize(), 0);
  // The resolution is kept as a magnitude, whereas a negative start below becomes 0.
  set.SetResolution(-0.5);
  EXPECT_EQ(set.GetResolution(), 0.5);
  set.SetStart(-3);
  EXPECT_EQ(set.GetStart(), 0);
  // A COM object that offers no interface at all. Its constant reference counts let it live on the
  // stack, since Release never deletes it.
  struct Bare : IUnknown {
    STDMETHODIMP QueryInterface(REFIID, void** object) override {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 1; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
  } bare;
  // The object is not null but lacks the callback interface, so it is refused and no callback is
  // stored.
  EXPECT_EQ(set.SetCallback(&bare, 5), E_INVALIDARG);
  EXPECT_EQ(set.GetCallback(), nullptr);
}

TEST_F(DataSetTest, ExtendMinMaxWidensStoredAndComputedRanges) {
  CDataSet stored, equidistant;
  const double values[] = {10, 20, 15};
  stored.SetDoubleValues(values, 3);
  stored.ExtendMinMax(0, 100);
  // Gives 10, 15, 20 and so the same range as the stored values, but worked out from the rule
  // instead of read from an array.
  equidistant.SetEquidistant(10, 5, 3);
  equidistant.ExtendMinMax(0, 100);
  for (const CDataSet* set : {&stored, &equidistant}) {
    Range r = RangeOf(*set);
    EXPECT_EQ(r.minimum, 0);
    EXPECT_EQ(r.maximum, 100);
  }
}

TEST_F(DataSetTest, NearestIndexOfADegenerateRuleIsTheMiddle) {
  CDataSet set;
  set.SetStart(2);
  // A step this small vanishes next to 1 in a double, so all seven values are equal and dividing
  // by the step would tell nothing. The answer is the middle, start 2 + 7 / 2 = 5, for any probe.
  set.SetEquidistant(1, 1e-21, 7);
  LONG position = 0;
  for (double v : {-1e9, 0.0, 1e9}) {
    ASSERT_EQ(set.FindNearestIndex(v, &position), S_OK);
    EXPECT_EQ(position, 5);
  }
  CDataSet empty;
  // An empty set is no error: the call succeeds with position 0.
  ASSERT_EQ(empty.FindNearestIndex(3, &position), S_OK);
  EXPECT_EQ(position, 0);
}

TEST_F(DataSetTest, AFailingCallbackHandsBackItsOwnError) {
  CTestDataCallback* callback = CTestDataCallback::Create({}, {1, 2, 3});
  CDataSet set;
  ASSERT_EQ(set.SetCallback(static_cast<IPlotwerkDataCallback*>(callback), 3), S_OK);
  // Only the maximum fails, and the failure has to surface when it is read; attaching the callback
  // above succeeded.
  callback->FailWith(CTestDataCallback::kGetMaximum, static_cast<HRESULT>(0x80045678), "no maximum today");
  double value = 0;
  EXPECT_EQ(set.GetMaximum(&value), static_cast<HRESULT>(0x80045678));
  HRESULT code = 0;
  CSafeString text;
  // Both the code and the text of the callback must arrive, not a general error put in their
  // place.
  ASSERT_TRUE(TakeRecordedError(&code, &text));
  EXPECT_EQ(code, static_cast<HRESULT>(0x80045678));
  EXPECT_STREQ(text, "no maximum today");
  // The test still holds its own reference here, so the callback outlives the reset.
  set.Reset();
  callback->Release();
}

// The common range runs from the larger start to the smaller end. Positions 0 to 9 and 4 to 13
// share 4 to 9, six pairs; sets that do not meet give a count of 0, not a negative one, and their
// first position is left unchecked.
TEST_F(DataSetTest, PairsCoverThePositionsBothSetsCover) {
  struct Case {
    int startX, sizeX, startY, sizeY;
    long long first, count;
  } cases[] = {
      {0, 10, 4, 10, 4, 6},
      {5, 3, 0, 2, 5, 0},
      {0x7FFFFFF0, 0x7FFFFFF0, 0x7FFFFFF8, 0x7FFFFFF0, 0x7FFFFFF8, 0x7FFFFFE8},
  };
  for (const Case& c : cases) {
    CDataSet x, y;
    x.SetStart(c.startX);
    x.SetEquidistant(0, 1, c.sizeX);
    y.SetStart(c.startY);
    y.SetEquidistant(0, 1, c.sizeY);
    PairRange range = CommonPositions(x, y);
    EXPECT_EQ(range.Count(), c.count) << c.startX;
    if (c.count) {
      EXPECT_EQ(range.first, c.first);
    }
  }
}

TEST_F(DataSetTest, ArraysOfDataSetsGrowWithDefaultsAndKeepTheirEntries) {
  CDynObjectArray<CDataSet> sets;
  // Reading past the end yields a default data set, whose style is 1.
  EXPECT_EQ(sets.GetAt(7).GetStyle(), 1);
  EXPECT_EQ(sets.GetSize(), 0) << "reading does not grow";
  const double values[] = {4, 5};
  CDataSet first;
  first.SetDoubleValues(values, 2);
  first.SetStyle(3);
  ASSERT_TRUE(sets.SetAtGrow(0, first));
  // Growing must carry entry 0 over with its values and fill the new entries with defaults.
  ASSERT_TRUE(sets.SetSize(8));
  EXPECT_EQ(sets.GetAt(0).GetStyle(), 3);
  EXPECT_EQ(sets.GetAt(0).GetSize(), 2);
  EXPECT_EQ(sets.GetAt(7).GetStyle(), 1);
}

}  // namespace
