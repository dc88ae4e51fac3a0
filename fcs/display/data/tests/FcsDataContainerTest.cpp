// The data container: global correlation indices and their inverse, the
// selection count, the settings handed to new data sets and an append
// racing a reader.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "fcs/display/data/FcsData.h"
#include "fcs/display/objects/FcsMeasureParameters.h"

namespace {

// Adds a data set of P positions, K kinetics steps and the given number of
// auto-correlations (detectors 1, 2, ...) with the method's correlations.
void AddSet(CFcsData& data, int positions, int kinetics, int correlations, int repeats = 1) {
  // A failing ASSERT in this helper returns from the helper only; the test that called it carries
  // on.
  ASSERT_TRUE(data.AddDataSet(positions, kinetics, repeats, correlations, correlations));
  CFcsMeasureParameters method;
  method.m_correlations.SetCount(correlations);
  // Channel A starts at 1 because detectors count from 1 and an entry with channel A 0 is not in
  // use.
  for (int c = 0; c < correlations; ++c) method.m_correlations.GetRecord(c)->CorrelationChannelA = c + 1;
  ASSERT_TRUE(data.SetMeasureParameters(data.GetNumberDataSets() - 1, &method));
}

// Each kind of answer has its own way to say "nothing": counts give 0, lookups FALSE, an index -1,
// a count rate -1.0 and the parameters a null pointer.
TEST(FcsDataContainer, AnEmptyContainerAnswersNothing) {
  CFcsData data(&CFcsMeasureParameters::CreateForRun);
  int set = 0, position = 0, kinetics = 0, correlation = 0, g = 0;
  EXPECT_EQ(data.GetTotalNumberCorrelations(), 0);
  EXPECT_FALSE(data.GetCorrelationLocation(0, set, position, kinetics, correlation));
  EXPECT_FALSE(data.GetGlobalIndex(g, 0, 0, 0, 0));
  EXPECT_EQ(data.GetRepeatCount(0), 0);
  EXPECT_EQ(data.GetDataSetIndex(0), -1);
  EXPECT_EQ(data.GetMeanCountRate(0, 0), -1.0);
  EXPECT_EQ(data.GetMeasureParameters(0), nullptr);
  EXPECT_FALSE(data.SetMethodName(-1, "Method")) << "no last data set";
}

TEST(FcsDataContainer, GlobalIndicesNumberPositionSlowestAndCorrelationFastestAndInvertExactly) {
  CFcsData data(&CFcsMeasureParameters::CreateForRun);
  // This set takes 2 x 1 x 3 = 6 global indices, 0 to 5; the next one takes 1 x 2 x 2 = 4, 6 to 9.
  // Index 9 is therefore offset 3 in set 1, which is kinetics step 1 and correlation 1.
  AddSet(data, 2, 1, 3);
  AddSet(data, 1, 2, 2);
  ASSERT_EQ(data.GetTotalNumberCorrelations(), 10);
  struct Case {
    int g, set, position, kinetics, correlation;
  } cases[] = {{5, 0, 1, 0, 2}, {6, 1, 0, 0, 0}, {9, 1, 0, 1, 1}, {0, 0, 0, 0, 0}, {3, 0, 1, 0, 0}};
  for (int round = 0; round < 2; ++round) {  // the second round reads the cache
    for (const Case& c : cases) {
      int set = -1, position = -1, kinetics = -1, correlation = -1;
      ASSERT_TRUE(data.GetCorrelationLocation(c.g, set, position, kinetics, correlation)) << c.g;
      EXPECT_EQ(set, c.set);
      EXPECT_EQ(position, c.position);
      EXPECT_EQ(kinetics, c.kinetics);
      EXPECT_EQ(correlation, c.correlation);
    }
  }
  // The valid range is 0 to 9, so the first index behind it and the first one before it must both
  // be refused.
  int set = 0, position = 0, kinetics = 0, correlation = 0;
  EXPECT_FALSE(data.GetCorrelationLocation(10, set, position, kinetics, correlation));
  EXPECT_FALSE(data.GetCorrelationLocation(-1, set, position, kinetics, correlation));
  // Going there and back over every index shows that the two lookups are exact inverses, also
  // across the border between the sets at 5 and 6.
  for (int g = 0; g < 10; ++g) {
    ASSERT_TRUE(data.GetCorrelationLocation(g, set, position, kinetics, correlation));
    int back = -1;
    ASSERT_TRUE(data.GetGlobalIndex(back, set, position, kinetics, correlation));
    EXPECT_EQ(back, g);
  }
  int g = 0;
  EXPECT_FALSE(data.GetGlobalIndex(g, 1, 0, 2, 0)) << "kinetics beyond the data set";
  EXPECT_FALSE(data.GetGlobalIndex(g, 0, -1, 0, 0));
  EXPECT_EQ(data.GetKineticsIndex(9), 1);
  EXPECT_EQ(data.GetCorrelationInDataSet(9), 1);
  // Index 9 is correlation 1 of its set, for which AddSet stored channel A as 1 + 1 = 2.
  EXPECT_EQ(data.GetCorrelationChannelA(9), 2);
}

TEST(FcsDataContainer, TheSelectionCountFollowsChangesOfTheFlagsOnly) {
  CFcsData data(&CFcsMeasureParameters::CreateForRun);
  // One position, one kinetics step and two correlations give the global indices 0 and 1, each
  // with three repeats. The count must follow real changes of a flag, not the number of calls.
  AddSet(data, 1, 1, 2, 3);
  EXPECT_FALSE(data.HasSelection());
  EXPECT_TRUE(data.SetSelected(0, 1, TRUE));
  EXPECT_TRUE(data.SetSelected(0, 1, 5));  // already set: no second count
  EXPECT_EQ(data.GetSelectedCount(), 1);
  EXPECT_TRUE(data.SetSelected(1, -1, FALSE));  // clear already: no change
  EXPECT_EQ(data.GetSelectedCount(), 1);
  EXPECT_TRUE(data.SetSelected(1, -1, TRUE));
  EXPECT_TRUE(data.HasSelection());
  EXPECT_TRUE(data.GetSelected(-1, 0)) << "any flag of any data set";
  EXPECT_TRUE(data.GetSelectedOfDataSet(0, -1, 0, 0, 0));
  // Only the global indices 0 and 1 exist here, so 7 is refused.
  EXPECT_FALSE(data.SetSelected(7, 0, TRUE));
  EXPECT_TRUE(data.ClearSelection());
  EXPECT_EQ(data.GetSelectedCount(), 0);
  EXPECT_FALSE(data.GetSelected(-1, 0));
}

TEST(FcsDataContainer, TheAverageSlotExistsOnlyForMoreThanOneRepeat) {
  CFcsData data(&CFcsMeasureParameters::CreateForRun);
  AddSet(data, 1, 1, 1, 1);
  AddSet(data, 1, 1, 1, 3);
  // With one repeat there is no slot behind it, so index 1 is no average, although a negative
  // repeat still counts as one. With three repeats the slot is index 3, right behind repeat 2.
  EXPECT_FALSE(data.IsAverageSlot(0, 1));
  EXPECT_TRUE(data.IsAverageSlot(0, -1));
  EXPECT_TRUE(data.IsAverageSlot(1, 3));
  EXPECT_FALSE(data.IsAverageSlot(1, 2));
  EXPECT_FALSE(data.IsAverageSlot(2, -1));
}

TEST(FcsDataContainer, DataSetsTakeTheSkipEndSettingOfTheirCreationAndTheLastOneItsMethodName) {
  CFcsData data(&CFcsMeasureParameters::CreateForRun);
  AddSet(data, 1, 1, 1);
  // The setting is changed between the two additions: set 0 must keep the TRUE it was created
  // with, and only set 1 takes the new value.
  ASSERT_TRUE(data.SetSkipEndAbsolute(FALSE));
  AddSet(data, 1, 1, 1);
  EXPECT_TRUE(data.GetDataSet(0)->GetSkipEndAbsolute());
  EXPECT_FALSE(data.GetDataSet(1)->GetSkipEndAbsolute());
  // Starts as TRUE so that the FALSE checked below can only come from the call.
  BOOL flag = TRUE;
  EXPECT_TRUE(data.GetSkipEndAbsolute(flag));
  EXPECT_FALSE(flag);
  EXPECT_TRUE(data.SetMethodName(-1, "Dye|A\xC2\xB2"));
  CSafeString name;
  EXPECT_TRUE(data.GetMethodName(1, name));
  EXPECT_STREQ(name, "DyeIA2");
  EXPECT_TRUE(data.GetMethodName(0, name));
  EXPECT_STREQ(name, "");
}

TEST(FcsDataContainer, AppendingNeverMovesWhatAnotherThreadWalks) {
  CFcsData data(&CFcsMeasureParameters::CreateForRun);
  AddSet(data, 1, 1, 1);
  // The reader reports through these flags and the main thread does the checking. The third flag
  // ends the wait for 500 reads when the reader has stopped early on a failure; without it that
  // loop would never finish.
  std::atomic<bool> done{false}, failed{false}, ended{false};
  std::atomic<long> reads{0};
  std::thread reader([&] {
    // Walks every data set again and again while the list grows.
    while (!done.load() && !failed.load()) {
      const int count = data.GetNumberDataSets();
      for (int i = 0; i < count && !failed.load(); ++i) {
        // The pointer is used while the main thread appends, so growth must leave existing sets
        // where they are. Each set holds exactly one correlation, which makes its global index
        // equal to its set index.
        CFcsDataSet* set = data.GetDataSet(i);
        int g = -1;
        if (!set || set->GetNumberPositions() != 1 || !data.GetGlobalIndex(g, i, 0, 0, 0) ||
            data.GetDataSetIndex(g) != i)
          failed = true;
        ++reads;
      }
    }
    ended = true;
  });
  // More than one block of the list.
  for (int i = 0; i < 70; ++i)
    if (!data.AddDataSet(1, 1, 1, 1, 1)) {
      // Records the failure and leaves the loop instead of returning: a return would destroy the
      // reader thread before it is joined, which ends the process.
      ADD_FAILURE() << "data set " << i;
      break;
    }
  while (reads.load() < 500 && !ended.load()) std::this_thread::yield();
  // Must come before the join, because the reader loops until it sees this flag or a failure.
  done = true;
  reader.join();
  EXPECT_FALSE(failed.load());
  // One set from AddSet and 70 from the loop.
  EXPECT_EQ(data.GetNumberDataSets(), 71);
  EXPECT_EQ(data.GetTotalNumberCorrelations(), 71);
}

// A job adds a data set and hands it its method while a view reads the
// newest set's method name: whichever comes first makes the set's parameters,
// and the other works on the same ones, never on a replaced copy.
TEST(FcsDataContainer, AViewReadingANewSetsMethodWhileTheJobSetsItSharesOneParameterObject) {
  CFcsData data(&CFcsMeasureParameters::CreateForRun);
  CFcsMeasureParameters method;
  ASSERT_TRUE(method.SetMethodName("Raw data"));
  int replaced = 0;
  // Which thread gets there first differs from round to round, so the race is repeated on a fresh
  // set each time.
  for (int round = 0; round < 300; ++round) {
    ASSERT_TRUE(data.AddDataSet(1, 1, 1, 1, 1));
    const int index = data.GetNumberDataSets() - 1;
    CFcsDataSet* set = data.GetDataSet(index);
    // A starting gate: each thread adds one and spins until the count is 2, so that both calls
    // begin as nearly together as possible.
    std::atomic<int> ready{0};
    // A plain pointer is enough, since the view thread writes it and this thread reads it only
    // after the join.
    IFcsRunParameters* seen = nullptr;
    std::thread view([&] {
      ready.fetch_add(1);
      while (ready.load() < 2) {
      }
      seen = set->GetMeasureParameters();
      CSafeString name;
      data.GetMethodName(index, name);
    });
    ready.fetch_add(1);
    while (ready.load() < 2) {
    }
    ASSERT_TRUE(data.SetMeasureParameters(index, &method));
    view.join();
    // Adds 1 when the object the view got is no longer the one the set holds, so the total counts
    // the rounds that went wrong.
    replaced += seen != set->GetMeasureParameters();
  }
  EXPECT_EQ(replaced, 0) << "rounds in which the view's parameters were replaced under it";
  CSafeString name;
  ASSERT_TRUE(data.GetMethodName(-1, name));
  EXPECT_STREQ(static_cast<const char*>(name), "Raw data");
}

}  // namespace
