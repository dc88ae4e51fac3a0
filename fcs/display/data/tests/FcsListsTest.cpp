// The small containers: label grids, interval lists, the work queue and the
// method record lists.
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>
#include <vector>

#include "dataserver/foundation/ParameterArchive.h"
#include "dataserver/foundation/RecordArray.h"
#include "fcs/display/data/FcsMethodRecords.h"
#include "fcs/display/data/IntervalList.h"
#include "fcs/display/data/LabelGrid.h"
#include "fcs/display/data/WorkQueue.h"

namespace {

// Rows and columns grow on their own: writing cell (2, 3) into an empty grid makes rows 0 to 2,
// gives row 2 the columns 0 to 3 and leaves row 1 with none.
TEST(LabelGrid, CellsBeyondTheTableGrowItAndUnwrittenOnesReadEmpty) {
  CLabelGrid grid;
  ASSERT_TRUE(grid.SetLabel(2, 3, "GFP"));
  EXPECT_EQ(grid.GetRowCount(), 3);
  EXPECT_EQ(grid.GetColumnCount(2), 4);
  EXPECT_EQ(grid.GetColumnCount(1), 0) << "a row never written";
  // Row 3 is past the end yet still answers 0, so a count of 0 does not tell a missing row from an
  // unwritten one.
  EXPECT_EQ(grid.GetColumnCount(3), 0);
  // Found means inside the table, not written: (2, 1) is found and empty, while (3, 0) and (2, 4)
  // lie one past the end and negative indexes are refused.
  struct Case {
    int row, column;
    BOOL found;
    const char* text;
  } cases[] = {{0, 0, TRUE, ""}, {3, 0, FALSE, ""}, {2, 1, TRUE, ""}, {2, 3, TRUE, "GFP"},
               {2, 4, FALSE, ""}, {-1, 0, FALSE, ""}, {0, -1, FALSE, ""}};
  for (const Case& c : cases) {
    CSafeString text;
    // The old text makes an empty cell prove that GetLabel overwrites its output; a fresh string
    // would be empty anyway.
    text.Assign("stale");
    EXPECT_EQ(grid.GetLabel(text, c.row, c.column), c.found) << c.row << "," << c.column;
    if (c.found) {
      EXPECT_STREQ(text, c.text);
    }
  }
  EXPECT_FALSE(grid.SetLabel(-1, 0, "x"));
  ASSERT_TRUE(grid.SetLabel(2, 3, "RFP"));
  CSafeString text;
  ASSERT_TRUE(grid.GetLabel(text, 2, 3));
  EXPECT_STREQ(text, "RFP");
  grid.Clear();
  EXPECT_EQ(grid.GetRowCount(), 0);
}

// The values are a flat list of start and end pairs. For {7, 9, 3, 1, 8, 12, 2, 2}, the pair 3, 1
// turns into 1, 3, the pair 2, 2 goes, and 7 to 9 joins 8 to 12, which leaves {1, 3, 7, 12}.
TEST(IntervalList, IntervalsAreOrientedSortedMergedAndEmptyOnesDropped) {
  struct Case {
    std::vector<double> in, out;
  } cases[] = {
      {{5, 1}, {1, 5}},
      {{0, 2, 1, 3}, {0, 3}},
      {{0, 2, 2, 3}, {0, 2, 2, 3}},  // touching intervals stay apart
      {{4, 4}, {}},
      {{1, 6, 2, 3}, {1, 6}},
      {{7, 9, 3, 1, 8, 12, 2, 2}, {1, 3, 7, 12}},
      {{}, {}},
      {{3}, {3}},
      {{2, 1, 9}, {1, 2, 9}},  // an odd last value stays behind the pairs
  };
  for (const Case& c : cases) {
    std::vector<double> values = c.in;
    int count = static_cast<int>(values.size());
    // The count is in values, not pairs, and comes back reduced. The vector keeps its old size, so
    // only the first count values are compared below.
    NormalizeIntervals(values.data(), count);
    ASSERT_EQ(count, static_cast<int>(c.out.size()));
    for (int i = 0; i < count; ++i) EXPECT_EQ(values[i], c.out[i]) << i;
  }
  // Only the first value of a pair takes part: a and b both start at 1 and compare equal despite
  // their ends, and d counts as 3 although its end is lower.
  const double a[2] = {1, 9}, b[2] = {1, 2}, d[2] = {3, 0};
  EXPECT_EQ(CompareIntervalStart(a, b), 0);
  EXPECT_EQ(CompareIntervalStart(a, d), -1);
  EXPECT_EQ(CompareIntervalStart(d, a), 1);
}

TEST(WorkQueue, EntriesComeOutInTheOrderTheyWentIn) {
  CFcsWorkQueue queue(FcsElement{0, 0, 0, -1, 0});
  ASSERT_TRUE(queue.Push(1, 2, 3, 4, 5));
  ASSERT_TRUE(queue.Push(6, 7, 8, 9, 10));
  FcsElement element;
  ASSERT_TRUE(queue.Pop(element));
  EXPECT_EQ(element.position, 1);
  EXPECT_EQ(element.dataSet, 5);
  ASSERT_TRUE(queue.Pop(element));
  EXPECT_EQ(element.position, 6);
  EXPECT_EQ(element.correlation, 9);
  EXPECT_FALSE(queue.Pop(element));
  // Even after the queue has run empty, the head still shows the element given to the constructor.
  EXPECT_EQ(queue.GetHead().correlation, -1) << "the head carries no entry";
}

TEST(WorkQueue, APusherAndAPopperOnTwoThreadsKeepTheOrder) {
  CFcsWorkQueue queue;
  constexpr int kEntries = 5000;
  std::thread pusher([&] {
    for (int i = 0; i < kEntries; ++i) queue.Push(i, i / 7, i % 3, i % 5, i / 100);
  });
  std::vector<LONG> seen;
  while (static_cast<int>(seen.size()) < kEntries) {
    FcsElement element;
    // A false Pop only means that nothing is waiting yet, so the popper yields and tries again
    // until it has all 5000 entries.
    if (queue.Pop(element)) seen.push_back(element.position);
    else std::this_thread::yield();
  }
  // Destroying a joinable std::thread ends the process, and a failed ASSERT leaves the test at
  // once, so the checks come after the join.
  pusher.join();
  for (int i = 0; i < kEntries; ++i) ASSERT_EQ(seen[i], i);
}

TEST(RecordArray, CountsGrowWithDefaultsShrinkFromTheEndAndRemovalClosesTheGap) {
  CRecordArray<FcsCollimatorRecord> list;
  EXPECT_TRUE(list.SetCount(0));
  EXPECT_EQ(list.GetSize(), 0);
  EXPECT_FALSE(list.SetCount(-1));
  ASSERT_TRUE(list.SetCount(5));
  for (int i = 0; i < 5; ++i) {
    list.GetRecord(i)->Name.Format("C%d", i);
    EXPECT_EQ(list.GetRecord(i)->Position, 0);
  }
  ASSERT_TRUE(list.SetCount(2));
  EXPECT_STREQ(list.GetRecord(1)->Name, "C1");
  EXPECT_EQ(list.GetRecord(2), nullptr);
  // Growing again appends a default record behind C0 and C1. Removing index 0 moves C1 to the
  // front, and removing index 1 then takes the default one, after which index 1 is out of range.
  ASSERT_TRUE(list.SetCount(3));
  EXPECT_TRUE(list.RemoveAt(0));
  EXPECT_STREQ(list.GetRecord(0)->Name, "C1");
  EXPECT_TRUE(list.RemoveAt(1));  // the last one
  EXPECT_EQ(list.GetSize(), 1);
  EXPECT_FALSE(list.RemoveAt(1));
}

// A record that notes its number in a list when it is destroyed.
struct NotedRecord {
  int number = -1;
  // Destructions are noted only while this points to a list; null switches the noting off.
  static std::vector<int>* destroyed;
  ~NotedRecord() {
    if (destroyed) destroyed->push_back(number);
  }
};
std::vector<int>* NotedRecord::destroyed = nullptr;

TEST(RecordArray, ShrinkingDestroysTheLastRecordsLastFirstAndKeepsTheFirstOnes) {
  struct Case {
    int from, to;
    std::vector<int> destroyed;  // record numbers, in the order they go
  } cases[] = {
      {5, 2, {4, 3, 2}},
      {5, 4, {4}},
      {3, 3, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    CRecordArray<NotedRecord> list;
    ASSERT_TRUE(list.SetCount(c.from));
    for (int i = 0; i < c.from; ++i) list.GetRecord(i)->number = i;
    std::vector<int> destroyed;
    NotedRecord::destroyed = &destroyed;
    EXPECT_TRUE(list.SetCount(c.to));
    // The vector is declared after the list and so dies first. The pointer must be null again
    // before the list destroys its remaining records at the end of the pass.
    NotedRecord::destroyed = nullptr;
    EXPECT_EQ(destroyed, c.destroyed);
    ASSERT_EQ(list.GetSize(), c.to);
    for (int i = 0; i < c.to; ++i) EXPECT_EQ(list.GetRecord(i)->number, i);
  }
}

TEST(RecordArray, AListIsOneArchiveBlockInBothForms) {
  for (BOOL text : {TRUE, FALSE}) {
    CRecordArray<FcsCollimatorRecord> list;
    list.SetCount(2);
    list.GetRecord(0)->Name.Assign("FCS_COLL_VIS");
    list.GetRecord(1)->Position = 1234;
    CParameterArchive archive;
    archive.SetTextForm(text);
    archive.StartWriting();
    ASSERT_TRUE(list.Exchange(archive, "Collimators"));
    DWORD length = 0;
    BYTE* bytes = archive.CopyBuffer(&length);
    ASSERT_NE(bytes, nullptr);
    if (text) {
      // The string is built without a length, so the text form has to end in a zero byte.
      const std::string written(reinterpret_cast<char*>(bytes));
      EXPECT_NE(written.find("Count = 2"), std::string::npos) << written;
      EXPECT_NE(written.find("CollimatorName = FCS_COLL_VIS"), std::string::npos);
      EXPECT_EQ(written.find("Reserved"), std::string::npos);
    }
    CParameterArchive reading;
    reading.SetTextForm(text);
    ASSERT_TRUE(reading.SetBuffer(bytes, length));
    // The bytes are freed before reading starts, so the round trip depends on the archive keeping
    // its own copy.
    std::free(bytes);
    reading.StartReading();
    CRecordArray<FcsCollimatorRecord> back;
    // Seven records stand here beforehand, so reading has to replace the count with the stored 2
    // instead of appending or keeping extras.
    back.SetCount(7);
    ASSERT_TRUE(back.Exchange(reading, "Collimators"));
    ASSERT_EQ(back.GetSize(), 2);
    EXPECT_STREQ(back.GetRecord(0)->Name, "FCS_COLL_VIS");
    EXPECT_EQ(back.GetRecord(1)->Position, 1234);
  }
}

}  // namespace
