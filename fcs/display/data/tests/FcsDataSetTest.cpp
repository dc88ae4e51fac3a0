// The data set: its repeat rule, averages, count rates per molecule, mean
// count rates, the method's fit settings, channel indices and names, and
// where its positions lie on a carrier.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "fcs/display/data/FcsDataSet.h"
#include "fcs/display/objects/FcsMeasureParameters.h"
#include "interfaces/hardware/FcsResultLayout.h"

namespace {


// With channel A above 0, a channel B of 0 makes an auto-correlation of detector A, and a channel
// B above 0 a cross-correlation. A channel A of 0 marks an entry that is not in use.
FcsCorrelationRecord Correlation(LONG a, LONG b) {
  FcsCorrelationRecord entry;
  entry.CorrelationChannelA = a;
  entry.CorrelationChannelB = b;
  return entry;
}

// A data set whose parameters name the correlations given (channel A, B).
std::unique_ptr<CFcsDataSet> MakeSet(int positions, int kinetics, int repeats,
                                     const std::vector<std::pair<LONG, LONG>>& correlations, int size = 20) {
  auto set = std::make_unique<CFcsDataSet>(TRUE, &CFcsMeasureParameters::CreateForRun);
  // The cast holds because the set makes its parameters through the factory passed to its
  // constructor, which yields this class.
  auto* parameters = static_cast<CFcsMeasureParameters*>(set->GetMeasureParameters());
  // The list has to be filled before Create, whose correlation and channel counts are both taken
  // from it.
  parameters->m_correlations.SetCount(static_cast<int>(correlations.size()));
  int active = 0;
  for (size_t i = 0; i < correlations.size(); ++i) {
    *parameters->m_correlations.GetRecord(static_cast<int>(i)) = Correlation(correlations[i].first, correlations[i].second);
    // Entries with channel A 0 stay in the list but get no place in the data set: {0, 1} and {1,
    // 0} together count as one correlation.
    active += correlations[i].first > 0;
  }
  EXPECT_TRUE(set->Create(positions, kinetics, repeats, active, static_cast<int>(parameters->CountChannels())));
  EXPECT_TRUE(set->SetArraySizes(size, size, size, size));
  return set;
}

// For example, Ramp(10, 0.5) runs from 0.5 to 9.5.
std::vector<double> Ramp(int n, double start, double step = 1) {
  std::vector<double> values(n);
  for (int i = 0; i < n; ++i) values[i] = start + step * i;
  return values;
}

// Owns the arrays the set's getters allocate for their caller. The pointers start null, so a
// getter that returns nothing is fine too. Use a new object for each call, as a second call would
// overwrite pointers still to be freed, and never copy one, as both would free the same arrays.
struct Copy {
  double *values = nullptr, *axis = nullptr, *marks = nullptr;
  ~Copy() {
    delete[] values;
    delete[] axis;
    delete[] marks;
  }
};

TEST(FcsDataSet, TheRepeatRuleAddressesTheAverageSlotOnlyWithTwoOrMoreRepeats) {
  struct Case {
    int repeats, repeat;
    bool valid;
    int slotLike;  // the repeat whose value a write through `repeat` reaches
  } cases[] = {
      {1, -1, true, 0}, {1, 0, true, 0}, {1, 1, false, 0},   // R = 1: negative reads repeat 0
      {3, -1, true, 3}, {3, 2, true, 2}, {3, 3, false, 0},   // R = 3: negative is the average slot
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "R " << c.repeats << " repeat " << c.repeat);
    auto set = MakeSet(1, 1, c.repeats, {{1, 0}});
    // The write itself must report whether the repeat exists; R = 3 refuses 3 as a plain repeat
    // although the average slot lies there.
    EXPECT_EQ(set->SetFitDiffusionTime1(0, 0, c.repeat, 0, 4e-5), c.valid ? TRUE : FALSE);
    if (!c.valid) {
      // A refused repeat reads as 0.0, so the getter alone cannot tell it from a stored zero.
      EXPECT_EQ(set->GetFitDiffusionTime1(0, 0, c.repeat, 0), 0.0);
      continue;
    }
    EXPECT_EQ(set->GetFitDiffusionTime1(0, 0, c.repeat, 0), 4e-5);
    // Both records take a fit-set write; the design set keeps its own.
    EXPECT_EQ(set->GetDesignFitDiffusionTime1(0, 0, c.repeat, 0), 4e-5);
    // The direction matters: a write to the fit set also reaches the design set, while a write to
    // the design set leaves the fit set at 4e-5.
    EXPECT_TRUE(set->SetDesignFitDiffusionTime1(0, 0, c.repeat, 0, 7e-5));
    EXPECT_EQ(set->GetFitDiffusionTime1(0, 0, c.repeat, 0), 4e-5);
    EXPECT_EQ(set->GetDesignFitDiffusionTime1(0, 0, c.repeat, 0), 7e-5);
    // Reads the value back by its plain repeat number. The average slot of R = 3 is left out,
    // because 3 is not a valid repeat to ask for.
    if (c.slotLike < c.repeats) {
      EXPECT_EQ(set->GetFitDiffusionTime1(0, 0, c.slotLike, 0), 4e-5);
    }
  }
}

TEST(FcsDataSet, TheAverageOverRepeatsTakesEveryRepeatThatReachesAPointAndLeavesExcludedOnesOut) {
  auto set = MakeSet(1, 1, 3, {{1, 0}});
  // The repeats hold 100 to 109 and 200 to 207, and repeat 2 stays without data. Point 0 must then
  // average to 150, and point 8, which only the first repeat reaches, must stay 108 instead of
  // being halved.
  const std::vector<double> first = Ramp(10, 100), second = Ramp(8, 200), times = Ramp(10, 0.5);
  // Every stored point is marked as cut, so an uncut mark in the result can only come from the
  // averaging.
  const std::vector<double> marks(10, kFcsPointCut);
  EXPECT_EQ(set->SetCountRate(0, 0, 0, 0, first.data(), times.data(), marks.data(), 10), 10);
  EXPECT_EQ(set->SetCountRate(0, 0, 1, 0, second.data(), times.data(), marks.data(), 8), 8);
  EXPECT_EQ(set->SetCorrelation(0, 0, 0, 0, first.data(), times.data(), 10), 10);
  EXPECT_EQ(set->SetCorrelation(0, 0, 1, 0, second.data(), times.data(), 8), 8);
  {
    Copy out;
    ASSERT_EQ(set->GetCountRate(0, 0, -1, 0, &out.values, &out.axis, &out.marks), 10);
    for (int i = 0; i < 8; ++i) EXPECT_DOUBLE_EQ(out.values[i], (first[i] + second[i]) / 2) << i;
    EXPECT_DOUBLE_EQ(out.values[8], first[8]);  // the first repeat alone
    EXPECT_DOUBLE_EQ(out.values[9], first[9]);
    EXPECT_DOUBLE_EQ(out.axis[9], times[9]);
    EXPECT_EQ(out.marks[0], kFcsPointNotCut) << "an average carries no cut";
  }
  // Excluding repeat 1 of the channel's auto-correlation leaves the first repeat.
  EXPECT_TRUE(set->SetExcluded(0, 0, 1, 0, TRUE));
  // With repeat 1 excluded, both the trace and the correlation curve must fall back to repeat 0
  // over all ten points.
  Copy trace, curve;
  ASSERT_EQ(set->GetCountRate(0, 0, -1, 0, &trace.values, &trace.axis, &trace.marks), 10);
  ASSERT_EQ(set->GetCorrelation(0, 0, -1, 0, &curve.values, &curve.axis), 10);
  for (int i = 0; i < 10; ++i) {
    EXPECT_DOUBLE_EQ(trace.values[i], first[i]);
    EXPECT_DOUBLE_EQ(curve.values[i], first[i]);
  }
}

TEST(FcsDataSet, ChannelCurvesAreAveragedWithTheExclusionsOfThatChannelsAutoCorrelation) {
  // Correlations: cross (1,2) first, then the auto-correlation of detector 2.
  auto set = MakeSet(1, 1, 2, {{1, 2}, {2, 0}});
  // Detector 1 appears only in the cross-correlation and still gets a channel, so correlation and
  // channel numbers differ here: correlation 0 has no trace of its own and correlation 1 belongs
  // to channel 1.
  ASSERT_EQ(set->GetNumberChannels(), 2);
  const std::vector<double> low = Ramp(5, 10), high = Ramp(5, 30), times = Ramp(5, 0), marks(5, kFcsPointNotCut);
  for (int repeat = 0; repeat < 2; ++repeat)
    set->SetCountRate(0, 0, repeat, 1, repeat ? high.data() : low.data(), times.data(), marks.data(), 5);
  // Detector 2 is channel 1; its auto-correlation is correlation 1.
  EXPECT_TRUE(set->SetExcluded(0, 0, 1, 1, TRUE));
  Copy out;
  ASSERT_EQ(set->GetCountRate(0, 0, -1, 1, &out.values, &out.axis, &out.marks), 5);
  // Leaving out repeat 1 gives 10 at the first point; the average of both repeats would be 20.
  EXPECT_DOUBLE_EQ(out.values[0], low[0]);
  // Excluding the cross-correlation's repeat changes no channel curve.
  EXPECT_TRUE(set->SetExcluded(0, 0, 1, 1, FALSE));
  EXPECT_TRUE(set->SetExcluded(0, 0, 1, 0, TRUE));
  Copy both;
  ASSERT_EQ(set->GetCountRate(0, 0, -1, 1, &both.values, &both.axis, &both.marks), 5);
  // The exclusion now sits on the cross-correlation, so both repeats count again: (10 + 30) / 2 =
  // 20.
  EXPECT_DOUBLE_EQ(both.values[0], (low[0] + high[0]) / 2);
}

TEST(FcsDataSet, TheCountRateReadIntoCallerBuffersEqualsTheCopyOutAndRefusesBuffersTooSmall) {
  // Three repeats of different lengths with cuts in their marks.
  auto set = MakeSet(1, 1, 3, {{1, 0}});
  const std::vector<double> times = Ramp(12, 0.25, 0.5);
  const int lengths[3] = {12, 9, 11};
  for (int r = 0; r < 3; ++r) {
    // Start and slope differ for each repeat, so a value taken from the wrong repeat or a wrong
    // average shows up.
    const std::vector<double> values = Ramp(lengths[r], 100 * (r + 1), 1.5 + r);
    std::vector<double> marks(lengths[r], kFcsPointNotCut);
    // The cuts lie at points 1, 5, 9 of repeat 0, at 2, 6 of repeat 1 and at 3, 7 of repeat 2, so
    // the marks tell the repeats apart as well.
    for (int i = r + 1; i < lengths[r]; i += 4) marks[i] = kFcsPointCut;
    ASSERT_EQ(set->SetCountRate(0, 0, r, 0, values.data(), times.data(), marks.data(), lengths[r]), lengths[r]);
  }
  struct Case {
    const char* name;
    int repeat;
    int excluded;  // the repeat excluded first, or -1
    bool withMarks;
  } cases[] = {
      {"repeat 0", 0, -1, true},          {"repeat 1 (shorter)", 1, -1, true}, {"repeat 2, no marks", 2, -1, false},
      {"average", -1, -1, true},          {"average, no marks", -1, -1, false},
      {"average without repeat 0", -1, 0, true}, {"average without repeat 1", -1, 1, true},
  };
  // No stored value, time or mark is expected to equal this number, so finding it again proves
  // that the element was not written.
  constexpr double kUnwritten = -12345.0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Sets the flag of all three repeats each time, so that an exclusion from the case before does
    // not carry over.
    for (int r = 0; r < 3; ++r) ASSERT_TRUE(set->SetExcluded(0, 0, r, 0, r == c.excluded ? TRUE : FALSE));
    Copy old;
    // The allocating getter serves as the reference. The results are compared for exact equality,
    // so both ways must do the same arithmetic in the same order.
    const int n = set->GetCountRate(0, 0, c.repeat, 0, &old.values, &old.axis, c.withMarks ? &old.marks : nullptr);
    ASSERT_GT(n, 0);
    // Room for n points and a guard behind them.
    std::vector<double> values(n + 1, kUnwritten), axis(n + 1, kUnwritten), marks(n + 1, kUnwritten);
    // The room offered is one more than needed; the return value must be the number of points, not
    // the size of the buffers.
    ASSERT_EQ(set->ReadCountRate(0, 0, c.repeat, 0, values.data(), axis.data(), c.withMarks ? marks.data() : nullptr,
                                 n + 1),
              n);
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(values[i], old.values[i]) << i;
      EXPECT_EQ(axis[i], old.axis[i]) << i;
      if (c.withMarks) EXPECT_EQ(marks[i], old.marks[i]) << i;
    }
    // The guard element shows that nothing is written behind the last point.
    EXPECT_EQ(values[n], kUnwritten);
    EXPECT_EQ(axis[n], kUnwritten);
    EXPECT_EQ(marks[n], kUnwritten);
    if (!c.withMarks) EXPECT_EQ(marks[0], kUnwritten);
    // One point short: the points needed, negated, and nothing written.
    std::vector<double> small(n, kUnwritten), smallAxis(n, kUnwritten), smallMarks(n, kUnwritten);
    // A caller can size its buffers from this answer: repeat 0 with room for 11 points returns
    // -12. All three buffers must stay untouched, so that no half-filled curve is taken for a
    // result.
    EXPECT_EQ(set->ReadCountRate(0, 0, c.repeat, 0, small.data(), smallAxis.data(), smallMarks.data(), n - 1), -n);
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(small[i], kUnwritten) << i;
      EXPECT_EQ(smallAxis[i], kUnwritten) << i;
      EXPECT_EQ(smallMarks[i], kUnwritten) << i;
    }
  }
  // The cuts of a single repeat come through as stored.
  std::vector<double> values(12), axis(12), marks(12);
  // Room for exactly the number of points is enough. Repeat 0 has its first cut at point 1, and
  // point 2 is free.
  ASSERT_EQ(set->ReadCountRate(0, 0, 0, 0, values.data(), axis.data(), marks.data(), 12), 12);
  EXPECT_EQ(marks[1], kFcsPointCut);
  EXPECT_EQ(marks[2], kFcsPointNotCut);
  // No data, a bad cell or channel, and missing buffers give 0.
  EXPECT_EQ(set->ReadCountRate(0, 0, 3, 0, values.data(), axis.data(), marks.data(), 12), 0);
  EXPECT_EQ(set->ReadCountRate(1, 0, 0, 0, values.data(), axis.data(), marks.data(), 12), 0);
  EXPECT_EQ(set->ReadCountRate(0, 0, 0, 5, values.data(), axis.data(), marks.data(), 12), 0);
  EXPECT_EQ(set->ReadCountRate(0, 0, 0, 0, nullptr, axis.data(), marks.data(), 12), 0);
}

TEST(FcsDataSet, SettersStoreAtMostTheArraySizeAndRefuseBadCalls) {
  auto set = MakeSet(2, 1, 1, {{1, 0}}, 6);
  const std::vector<double> values = Ramp(9, 1), marks(9, kFcsPointNotCut);
  // Nine points are offered to arrays of six: the call stores the first six and returns 6 rather
  // than refusing.
  EXPECT_EQ(set->SetCountRate(1, 0, 0, 0, values.data(), values.data(), marks.data(), 9), 6);
  EXPECT_EQ(set->SetCountRate(2, 0, 0, 0, values.data(), values.data(), marks.data(), 9), 0);  // position
  EXPECT_EQ(set->SetCountRate(0, 0, 0, 1, values.data(), values.data(), marks.data(), 9), 0);  // channel
  EXPECT_EQ(set->SetCountRate(0, 0, 0, 0, values.data(), nullptr, marks.data(), 9), 0);
  EXPECT_EQ(set->SetCountRate(0, 0, 0, 0, values.data(), values.data(), nullptr, 9), 0);
  Copy out;
  // Only refused calls addressed position 0, so it must still be empty, and the getter then leaves
  // the pointer null.
  EXPECT_EQ(set->GetCountRate(0, 0, 0, 0, &out.values, &out.axis, &out.marks), 0);
  EXPECT_EQ(out.values, nullptr);
  Copy stored;
  ASSERT_EQ(set->GetCountRate(1, 0, 0, 0, &stored.values, &stored.axis, &stored.marks), 6);
  // The values run from 1, so the last one kept, at index 5, is 6.
  EXPECT_EQ(stored.values[5], 6.0);
}

TEST(FcsDataSet, SetArraySizesReleasesTheKindsItIsGivenAndLeavesTheNegativeOnes) {
  auto set = MakeSet(1, 1, 1, {{1, 0}}, 8);
  // Zero releases a kind and -1 leaves it alone. Here only the count rate goes, while the
  // correlation and the histogram stay at 8.
  EXPECT_TRUE(set->SetArraySizes(-1, 0, -1, -1));
  EXPECT_EQ(set->GetCountRateArraySize(), 0);
  EXPECT_EQ(set->GetCorrelationArraySize(), 8);
  EXPECT_EQ(set->GetCountRateHistogramArraySize(), 8);
  CSafeString usage, values, times, marks, sections;
  EXPECT_FALSE(set->GetCountRateBufferNames(usage, values, times, marks, sections));
  EXPECT_TRUE(set->GetCorrelationBufferNames(usage, values, times, sections) == FALSE)
      << "the cut-section counts went with the count rate";
}

// A data set of one repeat whose auto-correlation is complete: a trace of
// 10 points with the given cut points and a correlation curve of m points.
std::unique_ptr<CFcsDataSet> CompleteCell(const std::vector<int>& cutPoints, int curvePoints) {
  auto set = MakeSet(1, 1, 1, {{1, 0}, {2, 0}, {1, 2}});
  std::vector<double> rates = Ramp(10, 1000, 100), times = Ramp(10, 0), marks(10, kFcsPointNotCut);
  for (int point : cutPoints) marks[point] = kFcsPointCut;
  set->SetCountRate(0, 0, 0, 0, rates.data(), times.data(), marks.data(), 10);
  std::vector<double> g(curvePoints), lag = Ramp(curvePoints, 1e-6, 1e-6);
  // The curve rises by 0.1 per point from 1.0, so each point's value minus 1 tells its index:
  // point 4 is 1.4.
  for (int i = 0; i < curvePoints; ++i) g[i] = 1.0 + 0.1 * i;
  if (curvePoints) set->SetCorrelation(0, 0, 0, 0, g.data(), lag.data(), curvePoints);
  // The flags are needed for the derived values: the mean count rate of a cell that is not
  // complete reads as -1.
  for (int c = 0; c < 3; ++c) set->SetMeasureFlags(0, 0, 0, c, kCellComplete);
  return set;
}

TEST(FcsDataSet, TheMeanCountRateCountsEveryMarkedPointAsCut) {
  struct Case {
    std::vector<int> cut;
    double mean;
  } cases[] = {
      {{}, 1450.0},                            // 1000 ... 1900
      {{0, 1, 2}, (1300.0 + 1900.0) / 2},      // a cut at the start
      {{0, 5}, (14500.0 - 1000 - 1500) / 8},   // marked points only
      {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 0.0},   // no point left
  };
  // With points 0 and 5 marked, the ten rates of 14500 in all lose 1000 and 1500, and 12000 / 8
  // gives 1500. With every point marked the answer is 0.0, not the -1.0 of a refused call.
  for (const Case& c : cases) {
    auto set = CompleteCell(c.cut, 10);
    EXPECT_DOUBLE_EQ(set->GetMeanCountRate(0, 0, 0, 0), c.mean);
  }
}

TEST(FcsDataSet, CountsPerMoleculeAndMeanCountRateFollowTheirPreconditionsAndAreCached) {
  {
    // Points 4 ... 15 of the curve, at most 12, give g.
    auto set = CompleteCell({}, 20);
    // The mean of points 4 to 15, from 1.4 to 2.5, is 1.95, so the result is 1450 x 0.95 = 1377.5.
    // The curve has 20 points to show that those behind point 15 are ignored.
    double g = 0;
    for (int i = 4; i <= 15; ++i) g += 1.0 + 0.1 * i;
    g /= 12;
    EXPECT_DOUBLE_EQ(set->GetCountsPerMolecule(0, 0, 0, 0), 1450.0 * (g - 1));
  }
  {
    auto set = CompleteCell({}, 5);  // point 4 alone
    EXPECT_DOUBLE_EQ(set->GetCountsPerMolecule(0, 0, 0, 0), 1450.0 * 0.4);
    // A second call answers the cached value, whatever the data do.
    const std::vector<double> other(10, 5.0), marks(10, kFcsPointNotCut);
    // Computed afresh, the new rates would give 5 x 0.4 = 2. The call below must still answer 580:
    // storing a new trace does not drop the cached value.
    set->SetCountRate(0, 0, 0, 0, other.data(), other.data(), marks.data(), 10);
    EXPECT_DOUBLE_EQ(set->GetCountsPerMolecule(0, 0, 0, 0), 1450.0 * 0.4);
  }
  // Points 0 to 3 exist but the average starts at point 4, so there is nothing to take and the
  // answer is -1.
  auto four = CompleteCell({}, 4);
  EXPECT_EQ(four->GetCountsPerMolecule(0, 0, 0, 0), -1.0);
  auto set = CompleteCell({}, 20);
  EXPECT_EQ(set->GetCountsPerMolecule(0, 0, 0, 2), -1.0) << "a cross-correlation";
  EXPECT_EQ(set->GetMeanCountRate(0, 0, 0, 2), -1.0);
  EXPECT_EQ(set->GetMeanCountRate(0, 0, 0, 3), -1.0) << "no such correlation";
  // Only correlation 1 goes back to an unfinished state; correlation 0 must keep answering, as the
  // check is made for each cell.
  set->SetMeasureFlags(0, 0, 0, 1, kCellStarted);
  EXPECT_EQ(set->GetMeanCountRate(0, 0, 0, 1), -1.0) << "a cell not complete";
  EXPECT_EQ(set->GetMeanCountRate(0, 0, 0, 0), 1450.0);
}

TEST(FcsDataSet, CutSectionsReachTheSlotOfTheirAutoCorrelationsChannelAndACrossCorrelationSumsThem) {
  // Correlation 0 is detector 2 alone (channel 1), correlation 1 detector 1
  // (channel 0), correlation 2 their cross-correlation.
  auto set = MakeSet(1, 1, 1, {{2, 0}, {1, 0}, {1, 2}});
  // The count belongs to the trace of the detector: this 3 goes to channel 1 and the 2 below to
  // channel 0. A mix-up of correlation and channel numbers would swap them.
  EXPECT_TRUE(set->SetNumberCutSections(0, 0, 0, 0, 3));
  EXPECT_TRUE(set->SetNumberCutSections(0, 0, 0, 1, 2));
  EXPECT_TRUE(set->SetNumberCutSections(0, 0, 0, 2, 9));  // a cross-correlation names no trace
  // The cells must be complete before the mean count rates are asked for, as these calls are what
  // carries the counts over into the records read below.
  for (int c = 0; c < 3; ++c) set->SetMeasureFlags(0, 0, 0, c, kCellComplete);
  // The mean count rate brings the records up to date from the traces' counts.
  set->GetMeanCountRate(0, 0, 0, 0);
  set->GetMeanCountRate(0, 0, 0, 1);
  set->GetMeanCountRate(0, 0, 0, 2);
  EXPECT_EQ(set->GetNumberCutSections(0, 0, 0, 0), 3);
  EXPECT_EQ(set->GetNumberCutSections(0, 0, 0, 1), 2);
  // The sum of both detectors' counts, 3 + 2; the 9 written for this correlation does not survive.
  EXPECT_EQ(set->GetNumberCutSections(0, 0, 0, 2), 5);
}

TEST(FcsDataSet, TheMethodsFitSettingsReachBothSetsOfEveryCellAndTheAverageSlot) {
  // The first entry is not in use, so the set has one correlation, and its index 0 must take its
  // settings from record 1 of the method.
  auto set = MakeSet(2, 2, 2, {{0, 1}, {1, 0}});
  CFcsMeasureParameters method;
  method.m_correlations.SetCount(2);
  FcsCorrelationRecord ignored = Correlation(0, 1), used = Correlation(1, 0);
  used.FitNumberComponents = 2;
  used.FitDiffusionTime1 = 5e-5;
  used.FitDiffusionTime1Type = 0;
  used.FitSkipStartChannels = 8;
  used.FitSkipEndChannels = 0;
  *method.m_correlations.GetRecord(0) = ignored;
  *method.m_correlations.GetRecord(1) = used;
  // Stored before the method is applied, to show that the call overwrites settings but not a fit
  // result.
  set->SetChi(1, 1, 0, 0, 3.5);
  ASSERT_TRUE(set->ApplyMethodFitParameters(&method));
  // The -1 reaches the average slot, which exists because the set has two repeats.
  for (int repeat : {-1, 0, 1}) {
    for (int p = 0; p < 2; ++p) {
      EXPECT_EQ(set->GetFitNumberComponents(p, 1, repeat, 0), 2);
      // This getter reads the design set while the one above reads the fit set, so together they
      // show that both were filled.
      EXPECT_EQ(set->GetDesignFitStartDiffusionTime1(p, 1, repeat, 0), 5e-5);
      EXPECT_EQ(set->GetFitDiffusionTime1Type(p, 1, repeat, 0), 0);
      EXPECT_EQ(set->GetSkipStart(p, 1, repeat, 0), 8);
      EXPECT_EQ(set->GetSkipEnd(p, 1, repeat, 0), kSkipEndAll) << "a skip end of 0 uses the whole curve";
    }
  }
  EXPECT_EQ(set->GetChi(1, 1, 0, 0), 3.5) << "results stay";
}

TEST(FcsDataSet, ChannelIndicesAndNamesFollowTheDetectorsInUse) {
  auto onlyTwo = MakeSet(1, 1, 1, {{2, 0}});
  // Channels number the detectors in use, not the detectors themselves: detector 2 alone is
  // channel 0. The second argument picks channel A or B, and an auto-correlation has no B, hence
  // -1.
  EXPECT_EQ(onlyTwo->GetChannelIndex(0, 0), 0);
  EXPECT_EQ(onlyTwo->GetChannelIndex(0, 1), -1);
  auto both = MakeSet(1, 1, 1, {{1, 0}, {2, 0}, {1, 2}});
  EXPECT_EQ(both->GetChannelIndex(1, 0), 1);
  // Channel B of the cross-correlation is detector 2, which is channel 1 here; a second argument
  // of 2 names neither side and gives -1.
  EXPECT_EQ(both->GetChannelIndex(2, 1), 1);
  EXPECT_EQ(both->GetChannelIndex(0, 2), -1);
  CSafeString name;
  EXPECT_FALSE(both->GetCorrelationName(0, name)) << "without a beam path there is no name";
  auto* parameters = static_cast<CFcsMeasureParameters*>(both->GetMeasureParameters());
  CFcsBeamPath* path = parameters->EnsureBeamPath();
  path->SetEntryCount(2);
  path->SetEntryName(1, "APD 2");
  // A blank name counts as none, so the channel falls back to a numbered one, "Channel 1" for
  // channel 0.
  path->SetEntryName(0, " ");
  struct Case {
    int correlation;
    const char* name;
  } cases[] = {{0, "Channel 1"}, {1, "APD 2"}, {2, "Cross correlation"}};
  for (const Case& c : cases) {
    EXPECT_TRUE(both->GetCorrelationName(c.correlation, name));
    EXPECT_STREQ(name, c.name);
  }
  EXPECT_TRUE(both->GetChannelName(1, name));
  EXPECT_STREQ(name, "APD 2");
  // Two detectors are in use, so the channels end at 1.
  EXPECT_FALSE(both->GetChannelName(2, name));
}

TEST(FcsDataSet, PositionsWalkTheMarkedChambersInTheWorkingDirection) {
  // 2 rows x 3 columns, every chamber marked but (0, 1).
  struct Case {
    // Directions 1 and 3 give the same walk here: they differ only in column 1, which a meander
    // runs upwards, and with (0, 1) unmarked that column has just one chamber.
    LONG direction;
    std::vector<std::pair<int, int>> walk;  // (row, column) of positions 0, 1, ...
  } cases[] = {
      {0, {{0, 0}, {0, 2}, {1, 0}, {1, 1}, {1, 2}}},
      {1, {{0, 0}, {1, 0}, {1, 1}, {0, 2}, {1, 2}}},
      {2, {{0, 0}, {0, 2}, {1, 2}, {1, 1}, {1, 0}}},
      {3, {{0, 0}, {1, 0}, {1, 1}, {0, 2}, {1, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.direction);
    auto set = MakeSet(5, 1, 1, {{1, 0}});
    auto* parameters = static_cast<CFcsMeasureParameters*>(set->GetMeasureParameters());
    parameters->WorkingDirection = c.direction;
    CFcsSampleCarrier* carrier = parameters->EnsureSampleCarrier();
    carrier->SetGrid(2, 3);
    // Chambers count along the rows, column + 3 x row, so chamber 1 is the unmarked (0, 1).
    for (LONG chamber = 0; chamber < 6; ++chamber) carrier->SetSampleInChamber(chamber, chamber != 1);
    for (size_t n = 0; n < c.walk.size(); ++n) {
      EXPECT_EQ(set->GetChamberRow(static_cast<int>(n)), c.walk[n].first) << n;
      EXPECT_EQ(set->GetChamberColumn(static_cast<int>(n)), c.walk[n].second) << n;
      EXPECT_EQ(set->GetChamberIndex(static_cast<int>(n)), c.walk[n].second + 3 * c.walk[n].first);
    }
    // Five chambers are marked, so position 5 has none. A carrier that uses its chambers has no
    // free position index either.
    EXPECT_EQ(set->GetChamberIndex(5), -1);
    EXPECT_EQ(set->GetSamplePositionIndex(0), -1);
  }
}

TEST(FcsDataSet, FreeSamplePositionsAreCountedByTheirUseAndOneCanBeSelected) {
  auto set = MakeSet(3, 1, 1, {{1, 0}});
  auto* parameters = static_cast<CFcsMeasureParameters*>(set->GetMeasureParameters());
  CFcsSampleCarrier* carrier = parameters->EnsureSampleCarrier();
  carrier->SetUseFreePositions(TRUE);
  carrier->SetNumberSamplePositions(4);
  for (LONG i = 0; i < 4; ++i) carrier->SetSamplePosition(i, 1e-3 * i, -1e-3 * i, 0);
  // With entry 1 out of use the entries 0, 2 and 3 remain, so position 1 is entry 2 at x = 2e-3
  // and position 2 is entry 3 at y = -3e-3.
  carrier->SetPositionUsage(1, 0);
  EXPECT_EQ(set->GetSamplePositionIndex(1), 2);
  EXPECT_DOUBLE_EQ(set->GetSamplePositionX(1), 2e-3);
  EXPECT_DOUBLE_EQ(set->GetSamplePositionY(2), -3e-3);
  EXPECT_EQ(set->GetChamberIndex(0), -1);
  // Selecting an entry clears all others: entry 3 becomes position 0 and there is no position 1
  // any more.
  EXPECT_TRUE(set->SelectSamplePosition(3));
  EXPECT_EQ(set->GetSamplePositionIndex(0), 3);
  EXPECT_EQ(set->GetSamplePositionIndex(1), -1);
  // An index behind the four entries still returns TRUE, so a caller cannot use the result to
  // learn whether a position was selected.
  EXPECT_TRUE(set->SelectSamplePosition(7)) << "beyond the list every position is cleared";
  EXPECT_EQ(set->GetSamplePositionIndex(0), -1);
}

}  // namespace
