// The list containers of the calculation engine: lists of double rows and of
// two-dimensional arrays, and the arrays of owned strings, number lists and
// optics records.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "dataserver/foundation/ArrayList.h"
#include "dataserver/foundation/OwnedPtrArray.h"

namespace {

// A row of doubles holding the values.
struct Row : CDoubleRow {
  // Values land at index 0, 1, 2 and so on, so the row's size ends equal to their number; an empty
  // list leaves the row empty.
  Row(std::initializer_list<double> values) {
    int i = 0;
    for (double v : values) SetAtGrow(i++, v);
  }
};
// Gives a vector so that one EXPECT_EQ compares the size and the values together.
std::vector<double> Values(const CDynArray<double>& row) {
  std::vector<double> out;
  for (int i = 0; i < row.GetSize(); ++i) out.push_back(row.GetAt(i));
  return out;
}
// A lines x samples array counting up from first.
struct Plane : CFilledArray<double> {
  // Create takes the element size, the number of dimensions and then each extent. The values are
  // written as one contiguous block, so [line][sample] holds first + line * samples + sample:
  // Plane(2, 3, 10) has 10 + 1 * 3 + 2 = 15 at [1][2].
  Plane(int lines, int samples, double first) {
    Create(sizeof(double), 2, lines, samples);
    auto* data = static_cast<double*>(GetData());
    for (int i = 0; i < lines * samples; ++i) data[i] = first + i;
  }
};

}  // namespace

TEST(DoubleArrayListTest, RowsAreCopiesAndOutOfRangeReadsGiveTheDefaultRow) {
  CDoubleArrayList list;
  // Set before the list grows, because new rows copy the default. Growing an empty row to index 1
  // also creates index 0, which reads 0.
  list.DefaultElement().SetAtGrow(1, 7.0);  // every new row: {0, 7}
  EXPECT_EQ(list.GetAt(0).GetSize(), 2) << "an empty list answers the default row";
  // The result is a success flag, not a count: SetSize(0) answers 0, SetSize(2) answers 1.
  EXPECT_EQ(list.SetSize(0), 0);
  ASSERT_EQ(list.SetSize(2), 1);
  EXPECT_EQ(Values(list.GetAt(1)), (std::vector<double>{0, 7}));
  const Row source{1, 2, 3};
  // From two rows, setting index 4 makes five; the skipped rows 2 and 3 are copies of the default
  // row.
  ASSERT_EQ(list.SetAt(4, source), 1) << "setting past the end grows the list";
  EXPECT_EQ(list.GetCount(), 5);
  EXPECT_EQ(Values(list.GetAt(3)), (std::vector<double>{0, 7}));
  EXPECT_EQ(Values(list.GetAt(4)), (std::vector<double>{1, 2, 3}));
  // A negative index is refused, and reads at -1 and at the count (5) fall back to the default row
  // instead of failing.
  EXPECT_EQ(list.SetAt(-1, source), 0);
  EXPECT_EQ(Values(list.GetAt(-1)), (std::vector<double>{0, 7}));
  EXPECT_EQ(Values(list.GetAt(5)), (std::vector<double>{0, 7}));
  // The stored row is a copy: changing the source changes nothing.
  Row changed{1, 2, 3};
  list.SetAt(0, changed);
  // If the list shared the source's buffer, the stored row would now read 99.
  changed.SetAtGrow(0, 99);
  EXPECT_EQ(list.GetAt(0).GetAt(0), 1);
}

TEST(DoubleArrayListTest, ResizeShrinksTheCountAndGrowsWithFreshDefaultRows) {
  CDoubleArrayList list;
  const Row a{1}, b{2}, c{3};
  list.Add(a), list.Add(b), list.Add(c);
  // Shrinking to a nonzero size lowers the count only, so rows b and c still have memory behind
  // them. Growing again must therefore reset those rows; otherwise 2 and 3 would reappear.
  ASSERT_EQ(list.Resize(1), 1);
  EXPECT_EQ(list.GetCount(), 1);
  EXPECT_TRUE(list.HasStorage()) << "the dropped rows stay allocated";
  ASSERT_EQ(list.Resize(3), 1);
  // The default row was not changed in this test, so a fresh row is empty.
  EXPECT_EQ(list.GetAt(1).GetSize(), 0) << "no value of a dropped row comes back";
  EXPECT_EQ(list.GetAt(2).GetSize(), 0);
  EXPECT_EQ(list.GetAt(0).GetAt(0), 1);
  // Unlike SetSize(0), Resize(0) reports success, and it also releases the row array.
  ASSERT_EQ(list.Resize(0), 1);
  EXPECT_FALSE(list.HasStorage());
}

TEST(DoubleArrayListTest, InsertRemoveAndRemoveLast) {
  CDoubleArrayList list;
  const Row a{1}, b{2}, c{3};
  // Valid positions run from 0 to the count inclusive, so an empty list accepts 0 alone.
  EXPECT_EQ(list.InsertAt(1, a), 0) << "past the count";
  ASSERT_EQ(list.InsertAt(0, a), 1);
  ASSERT_EQ(list.InsertAt(1, c), 1) << "at the count appends";
  // The list holds 1, 3 at this point; inserting at 1 pushes 3 to index 2 and gives 1, 2, 3, which
  // the loop checks as i + 1.
  ASSERT_EQ(list.InsertAt(1, b), 1);
  EXPECT_EQ(list.InsertAt(4, a), 0);
  ASSERT_EQ(list.GetCount(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(list.GetAt(i).GetAt(0), i + 1) << i;
  EXPECT_EQ(list.RemoveAt(3), 0);
  ASSERT_EQ(list.RemoveAt(0), 1);
  EXPECT_EQ(list.GetAt(0).GetAt(0), 2);
  EXPECT_EQ(list.RemoveLast().GetAt(0), 3);
  // Removing the last row frees the row array, yet the returned reference must stay readable; that
  // is why the value is handed out through a row kept apart from the array.
  EXPECT_EQ(list.RemoveLast().GetAt(0), 2) << "the last row through the spare row";
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_FALSE(list.HasStorage()) << "an emptied list frees its row array";
  EXPECT_EQ(list.RemoveLast().GetSize(), 0) << "an empty list answers the default row";
  const CDoubleRow* none = nullptr;
  CDoubleRow rows[2];
  rows[0].SetAtGrow(0, 4), rows[1].SetAtGrow(0, 5), rows[1].SetAtGrow(1, 6);
  // A null source is refused even with a nonzero count.
  EXPECT_EQ(list.SetAll(none, 2), 0);
  ASSERT_EQ(list.SetAll(rows, 2), 1);
  EXPECT_EQ(Values(list.GetAt(1)), (std::vector<double>{5, 6}));
}

TEST(MultiDimArrayListTest, ElementsAreDeepCopiesOfTheirSources) {
  CMultiDimArrayList list;
  const Plane m(2, 3, 10);
  // Setting index 5 of an empty list creates six elements, 0 to 4 as copies of the default.
  ASSERT_EQ(list.SetAt(5, m), 1);
  EXPECT_EQ(list.GetCount(), 6);
  EXPECT_EQ(list.GetAt(4).GetDimensionCount(), 0) << "the elements before it copy the empty default";
  const CFilledArray<double>& copy = list.GetAt(5);
  ASSERT_EQ(copy.GetDimension(0), 2);
  ASSERT_EQ(copy.GetDimension(1), 3);
  // Different addresses show that the copy has storage of its own; the next check reads 10 + 1 * 3
  // + 2 = 15 through the copy's own access root.
  EXPECT_NE(copy.GetData(), m.GetData());
  EXPECT_EQ(static_cast<double**>(copy.GetAccessRoot())[1][2], 15.0);
  EXPECT_EQ(list.GetAt(-1).GetDimensionCount(), 0);
  EXPECT_EQ(list.GetAt(6).GetDimensionCount(), 0);
  // With six elements, position 6 would still append; 7 is the first one refused.
  EXPECT_EQ(list.InsertAt(7, m), 0);
  EXPECT_EQ(list.GetCount(), 6) << "a refused insertion changes nothing";
  // Leaves one empty element, so the following RemoveLast empties the list and releases the array
  // while its result is still read.
  ASSERT_EQ(list.Resize(1), 1);
  EXPECT_EQ(list.RemoveLast().GetDimensionCount(), 0);
  EXPECT_FALSE(list.HasStorage());
}

TEST(MultiDimArrayListTest, AnElementThatChangesPlaceTakesItsStorageAlong) {
  CMultiDimArrayList list;
  const Plane a(2, 2, 0), b(2, 2, 10), c(2, 3, 20);
  ASSERT_EQ(list.Add(a), 1);
  ASSERT_EQ(list.Add(b), 1);
  // Only the addresses are kept. Comparing them after each operation tells a moved element from
  // one that was copied into new storage, which equal values could not show.
  const void* storageA = list.GetAt(0).GetData();
  const void* storageB = list.GetAt(1).GetData();
  // Looks the element up afresh on each call, so it follows elements that have changed index.
  auto at = [&](int i, int line, int sample) { return static_cast<double**>(list.GetAt(i).GetAccessRoot())[line][sample]; };

  ASSERT_EQ(list.InsertAt(0, c), 1);
  EXPECT_EQ(list.GetAt(1).GetData(), storageA) << "moved up with its storage";
  EXPECT_EQ(list.GetAt(2).GetData(), storageB);
  // c counts from 20 with three samples a line: 20 + 1 * 3 + 2 = 25. The a and b elements have two
  // samples a line, so their [1][1] is first + 3.
  EXPECT_EQ(at(0, 1, 2), 25.0);
  EXPECT_EQ(at(1, 1, 1), 3.0);
  EXPECT_EQ(at(2, 1, 1), 13.0);

  ASSERT_EQ(list.RemoveAt(0), 1);
  EXPECT_EQ(list.GetAt(0).GetData(), storageA) << "moved down with its storage";
  EXPECT_EQ(list.GetAt(1).GetData(), storageB);

  // Growing from two to four must hand the old elements' storage to the larger array; the two
  // added elements are empty.
  ASSERT_EQ(list.Resize(4), 1);
  EXPECT_EQ(list.GetAt(0).GetData(), storageA) << "a new element array takes the elements over";
  EXPECT_EQ(list.GetAt(1).GetData(), storageB);
  EXPECT_EQ(list.GetAt(2).GetDimensionCount(), 0);
  EXPECT_EQ(list.GetAt(3).GetDimensionCount(), 0);

  // Drops the two empty elements so that b is the last one again.
  ASSERT_EQ(list.Resize(2), 1);
  CFilledArray<double>& spare = list.RemoveLast();
  EXPECT_EQ(spare.GetData(), storageB) << "the spare element receives the last one's storage";
  ASSERT_EQ(spare.GetDimension(1), 2);
  EXPECT_EQ(static_cast<double**>(spare.GetAccessRoot())[1][1], 13.0);
  EXPECT_EQ(list.GetCount(), 1);
  EXPECT_EQ(list.GetAt(0).GetData(), storageA);
}

TEST(DoubleArrayListTest, ARowThatChangesPlaceTakesItsBufferAlong) {
  CDoubleArrayList list;
  const Row a{1, 2}, b{3, 4}, c{5};
  list.Add(a), list.Add(b);
  // As with the arrays above, unchanged buffer addresses prove that rows move without copying
  // their numbers.
  const double* bufferA = list.GetAt(0).GetData();
  const double* bufferB = list.GetAt(1).GetData();
  ASSERT_EQ(list.InsertAt(0, c), 1);
  EXPECT_EQ(list.GetAt(1).GetData(), bufferA);
  EXPECT_EQ(list.GetAt(2).GetData(), bufferB);
  EXPECT_EQ(Values(list.GetAt(2)), (std::vector<double>{3, 4}));
  ASSERT_EQ(list.RemoveAt(0), 1);
  EXPECT_EQ(list.GetAt(0).GetData(), bufferA);
  ASSERT_EQ(list.Resize(3), 1);
  EXPECT_EQ(list.GetAt(1).GetData(), bufferB);
  // Drops the empty third row so that RemoveLast returns b.
  ASSERT_EQ(list.Resize(2), 1);
  CDoubleRow& spare = list.RemoveLast();
  EXPECT_EQ(spare.GetData(), bufferB);
  EXPECT_EQ(Values(spare), (std::vector<double>{3, 4}));
}

TEST(MultiDimArrayListTest, NewStorageOfAnElementIsFilledWithItsFillValue) {
  struct Case {
    WORD fill;
  } cases[] = {{0}, {0x1234}, {0x5555}};
  for (const Case& c : cases) {
    // A new list for each case makes Create allocate new storage instead of meeting one filled by
    // the case before.
    CShortArrayList list;
    ASSERT_EQ(list.SetSize(1), 1);
    CFilledArray<WORD>& element = list.GetAt(0);
    // The fill value must be set before Create, which writes it into all 3 x 5 = 15 samples.
    element.m_fill = c.fill;
    ASSERT_EQ(element.Create(sizeof(WORD), 2, 3, 5), 1);
    const auto* samples = static_cast<const WORD*>(element.GetData());
    for (int i = 0; i < 15; ++i) EXPECT_EQ(samples[i], c.fill) << i;
  }
  // Here m_fill is left alone, so the doubles start at 0.0.
  CMultiDimArrayList doubles;
  ASSERT_EQ(doubles.SetSize(1), 1);
  CFilledArray<double>& element = doubles.GetAt(0);
  ASSERT_EQ(element.Create(sizeof(double), 2, 4, 4), 1);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(static_cast<const double*>(element.GetData())[i], 0.0);
}

TEST(OwnedPtrArrayTest, TheStringArrayGrowsOnElementAccessAndCopiesByValue) {
  CSafeStringArray names;
  EXPECT_EQ(names.SetSize(0), 0);
  EXPECT_STREQ(names.GetAt(0), "") << "out of range reads the default string";
  // ElementAt grows the array to hold the index, here from 0 to 5 strings, whereas GetAt never
  // grows it and answers the default.
  CSafeString* fifth = names.ElementAt(4);
  ASSERT_NE(fifth, nullptr);
  EXPECT_EQ(names.GetCount(), 5);
  fifth->Assign("ChS5");
  EXPECT_EQ(names.ElementAt(-1), nullptr);
  CSafeStringArray copy;
  ASSERT_EQ(copy.CopyFrom(names), 1);
  // Changed after the copy: a shared string would make the copy read "other" too.
  names.ElementAt(4)->Assign("other");
  EXPECT_STREQ(copy.GetAt(4), "ChS5");
  CSafeStringArray empty;
  EXPECT_EQ(copy.CopyFrom(empty), 0) << "copying an empty array reports 0";
  EXPECT_EQ(copy.GetCount(), 0) << "and leaves this one empty";
}

TEST(OwnedPtrArrayTest, InsertTakesOwnershipOnlyWhenItSucceeds) {
  CSafeStringArray names;
  names.Resize(2);
  auto* appended = new CSafeString();
  appended->Assign("last");
  ASSERT_EQ(names.InsertAt(2, appended), 1) << "at the count appends";
  auto* refused = new CSafeString();
  // The array holds three strings, so 4 lies past the append position. On refusal the pointer
  // stays with the caller, who must delete it; the accepted one must not be deleted here, as the
  // array owns it.
  EXPECT_EQ(names.InsertAt(4, refused), 0);
  delete refused;  // still the caller's
  // InsertNew creates the element itself and returns a pointer the array keeps owning, or null for
  // a position past the count.
  CSafeString* made = names.InsertNew(0);
  ASSERT_NE(made, nullptr);
  made->Assign("first");
  EXPECT_EQ(names.InsertNew(9), nullptr);
  // "first", the two strings from Resize(2) and "last" make four.
  ASSERT_EQ(names.GetCount(), 4);
  EXPECT_STREQ(names.GetAt(0), "first");
  EXPECT_STREQ(names.GetAt(3), "last");
  EXPECT_EQ(names.RemoveAt(4), 0);
  ASSERT_EQ(names.RemoveAt(0), 1);
  EXPECT_STREQ(names.GetAt(2), "last");
  ASSERT_EQ(names.Resize(1), 1);
  EXPECT_EQ(names.GetCount(), 1);
  ASSERT_EQ(names.Resize(0), 1);
  EXPECT_EQ(names.GetCount(), 0);
}

TEST(OwnedPtrArrayTest, CopiedNumberListsAndRecordsHaveTheirOwnStorage) {
  CDoubleArrayPtrArray lists;
  ASSERT_EQ(lists.SetSize(2), 1);
  // Growing to index 2 gives a list of three numbers; the copy must keep 5.5 when this one is
  // overwritten with -1.
  lists.ElementAt(1)->SetAtGrow(2, 5.5);
  CDoubleArrayPtrArray copy;
  ASSERT_EQ(copy.CopyFrom(lists), 1);
  lists.ElementAt(1)->SetAtGrow(2, -1);
  EXPECT_EQ(copy.GetAt(1).GetSize(), 3);
  EXPECT_EQ(copy.GetAt(1).GetAt(2), 5.5);

  CRecordPtrArray records;
  // Reading an empty record array yields the default record, which shows the values a new record
  // starts with.
  const CPsfChannelParameters& fresh = records.GetAt(0);
  EXPECT_STREQ(fresh.name, "");
  EXPECT_EQ(fresh.multiphoton, 0);
  EXPECT_DOUBLE_EQ(fresh.excitation, 6.33e-7);
  EXPECT_DOUBLE_EQ(fresh.emission, 6.33e-7);
  EXPECT_DOUBLE_EQ(fresh.pinhole, 1.0);
  CPsfChannelParameters* record = records.ElementAt(0);
  record->name.Assign("Ch1");
  record->multiphoton = 3, record->excitation = 4.88e-7;
  CRecordPtrArray kept;
  ASSERT_EQ(kept.CopyFrom(records), 1);
  // The name owns its text, so copying a record must duplicate that too; otherwise the kept record
  // would change to "Ch2".
  record->name.Assign("Ch2");
  EXPECT_STREQ(kept.GetAt(0).name, "Ch1");
  EXPECT_EQ(kept.GetAt(0).multiphoton, 3);
  EXPECT_DOUBLE_EQ(kept.GetAt(0).excitation, 4.88e-7);
}
