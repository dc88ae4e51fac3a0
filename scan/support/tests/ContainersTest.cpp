// The arrays the scan controller keeps its data in: the foundation's plain
// and class arrays as the scan controller relies on them, and the owning
// pointer list.
#include <gtest/gtest.h>

#include <string>

#include "dataserver/foundation/DynArray.h"
#include "dataserver/foundation/DynObjectArray.h"
#include "dataserver/foundation/SafeString.h"
#include "scan/support/OwningPtrArray.h"

namespace {

// With one element, index 1 is the first one past the end. The default is set to 0.5 so that it
// cannot be mistaken for a zeroed element.
TEST(PlainArray, ReadsOutsideTheRangeGiveTheDefault) {
  CDynArray<double> values;
  values.DefaultElement() = 0.5;
  ASSERT_TRUE(values.Add(2.0));
  for (int index : {-1, 1, 100}) EXPECT_EQ(values.GetAt(index), 0.5) << index;
  EXPECT_EQ(values.GetAt(0), 2.0);
}

TEST(PlainArray, GrowingAndInsertingFollowTheIndexRules) {
  CDynArray<int> values;
  EXPECT_FALSE(values.Create(0));
  EXPECT_FALSE(values.SetAtGrow(-1, 1));
  // Index 5 on an empty array gives 6 elements, and the gap from 0 to 4 reads as 0. InsertAt then
  // takes an index equal to the size as an append, while one beyond it is refused rather than
  // filled up.
  ASSERT_TRUE(values.SetAtGrow(5, 9));
  EXPECT_EQ(values.GetSize(), 6);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(values.GetAt(i), 0);
  EXPECT_TRUE(values.InsertAt(values.GetSize(), 7));
  EXPECT_EQ(values.GetAt(6), 7);
  EXPECT_FALSE(values.InsertAt(values.GetSize() + 1, 8));
  EXPECT_FALSE(values.InsertAt(-1, 8));
}

TEST(PlainArray, EmptyingFreesOrKeepsTheStorage) {
  CDynArray<int> single;
  single.Add(1);
  // Removing the sole element with RemoveAt leaves no storage, whereas Pop below keeps a buffer of
  // 100 elements and frees one of 101.
  ASSERT_TRUE(single.RemoveAt(0));
  EXPECT_EQ(single.GetCapacity(), 0);
  struct Case {
    int capacity;
    int afterPop;
  } cases[] = {{100, 100}, {101, 0}};
  for (const Case& c : cases) {
    CDynArray<int> values;
    ASSERT_TRUE(values.SetSize(c.capacity));
    // Shrinking to one element leaves the large buffer in place, so that Pop is the call that
    // empties the array and decides about the storage.
    ASSERT_TRUE(values.SetSize(1));
    values.Pop();
    EXPECT_EQ(values.GetSize(), 0);
    EXPECT_EQ(values.GetCapacity(), c.afterPop) << c.capacity;
  }
}

TEST(ClassArray, StringsAreCopiedAndReadsOutsideGiveAnEmptyString) {
  CDynObjectArray<CSafeString> names;
  CSafeString name;
  name.Assign("Pmt1");
  // Index 2 makes three strings; 0 and 1 are filled in as empty ones, and 3 is already out of
  // range.
  ASSERT_TRUE(names.SetAtGrow(2, name));
  EXPECT_EQ(names.GetSize(), 3);
  EXPECT_STREQ(names.GetAt(2), "Pmt1");
  EXPECT_STREQ(names.GetAt(0), "");
  EXPECT_STREQ(names.GetAt(3), "");
  EXPECT_STREQ(names.Pop(), "Pmt1");
}

// The zero initial values matter: the test of the const default expects a to read 0.
struct Record {
  int a = 0;
  int b = 0;
};

TEST(OwningPtrArray, GetOrCreateMakesEveryElementUpToTheIndex) {
  COwningPtrArray<Record> records;
  EXPECT_EQ(records.GetOrCreate(-1), nullptr);
  Record* fourth = records.GetOrCreate(3);
  ASSERT_NE(fourth, nullptr);
  EXPECT_EQ(records.GetSize(), 4);
  EXPECT_EQ(records.GetAt(3), fourth);
  fourth->a = 4;
  // Elements keep their address when the list grows.
  records.GetOrCreate(10);
  // Growth moves only the buffer of pointers, not the records, so a pointer handed out earlier
  // stays valid. Index 10 needs 11 slots, and the buffer has exactly that many.
  EXPECT_EQ(records.GetAt(3), fourth);
  EXPECT_EQ(records.GetBufferSize(), 11);
}

// Growth reallocates the pointer buffer to exactly the new count, also after
// a shrink or a removal left a larger buffer behind.
TEST(OwningPtrArray, EveryGrowthMakesABufferOfExactlyTheNewCount) {
  struct Case {
    const char* name;
    int removed;  // elements removed from the front (0: shrunk with SetSize)
    int shrinkTo;
    int growTo;
    bool byGetOrCreate;
    int bufferBeforeGrowth;
  } cases[] = {
      {"SetSize after SetSize", 0, 2, 3, false, 5},
      {"GetOrCreate after SetSize", 0, 2, 4, true, 5},
      {"SetSize after RemoveAt", 3, 2, 3, false, 5},
      {"GetOrCreate after RemoveAt", 2, 3, 4, true, 5},
  };
  // The last row traced: of 5 records two are removed from the front, which leaves 3 in a buffer
  // of 5. The record once at index 4 is now at 2, which is shrinkTo - 1. GetOrCreate(3) then makes
  // the count 4 and the buffer 4, smaller than before.
  for (const Case& c : cases) {
    COwningPtrArray<Record> records;
    ASSERT_TRUE(records.Create(5));
    const Record* last = records.GetAt(4);
    if (c.removed)
      for (int i = 0; i < c.removed; ++i) ASSERT_TRUE(records.RemoveAt(0));
    else
      ASSERT_TRUE(records.SetSize(c.shrinkTo));
    ASSERT_EQ(records.GetSize(), c.shrinkTo) << c.name;
    EXPECT_EQ(records.GetBufferSize(), c.bufferBeforeGrowth) << c.name << ": shrinking keeps the buffer";
    // GetOrCreate takes an index and SetSize a count, hence the minus one.
    if (c.byGetOrCreate)
      ASSERT_NE(records.GetOrCreate(c.growTo - 1), nullptr);
    else
      ASSERT_TRUE(records.SetSize(c.growTo));
    EXPECT_EQ(records.GetSize(), c.growTo) << c.name;
    EXPECT_EQ(records.GetBufferSize(), c.growTo) << c.name;
    if (c.removed) EXPECT_EQ(records.GetAt(c.shrinkTo - 1), last) << c.name << ": elements keep their address";
  }
}

TEST(OwningPtrArray, ReadsOutsideTheRangeHandOutTheConstDefault) {
  COwningPtrArray<Record> records;
  records.Create(2);
  for (int index : {-1, 2, 50}) {
    const Record* outside = records.GetAt(index);
    ASSERT_NE(outside, nullptr);
    // The same default object is handed out for each bad index, so a write through it would show
    // up in later reads. The const pointer type checked below prevents that.
    EXPECT_EQ(outside, &records.DefaultElement());
    EXPECT_EQ(outside->a, 0);
  }
  static_assert(std::is_same_v<decltype(records.GetAt(0)), const Record*>);
}

TEST(OwningPtrArray, InsertingAndRemovingFollowTheIndexRules) {
  COwningPtrArray<Record> records;
  // The list is empty, so index 1 lies beyond the append position 0.
  EXPECT_EQ(records.InsertNew(1), nullptr);
  Record* first = records.InsertNew(0);
  ASSERT_NE(first, nullptr);
  Record* appended = records.InsertNew(records.GetSize());
  ASSERT_NE(appended, nullptr);
  EXPECT_EQ(records.GetAt(1), appended);
  // The list owns a record once InsertAt succeeds, so this one comes from new and is not deleted
  // here; RemoveAt(0) below takes it out again.
  auto* front = new Record{7, 8};
  ASSERT_TRUE(records.InsertAt(0, front));
  // A refused insert must leave ownership with the caller. This record is on the stack, so the
  // list must not keep or delete it.
  Record rejected;
  EXPECT_FALSE(records.InsertAt(5, &rejected));
  EXPECT_FALSE(records.InsertAt(0, nullptr));
  EXPECT_EQ(records.GetSize(), 3);
  EXPECT_FALSE(records.RemoveAt(3));
  ASSERT_TRUE(records.RemoveAt(0));
  EXPECT_EQ(records.GetAt(0), first);
  EXPECT_TRUE(records.SetSize(0));
  EXPECT_EQ(records.GetSize(), 0);
  EXPECT_FALSE(records.Create(0));
}

TEST(OwningPtrArray, CopiesOfNestedListsShareNoElement) {
  COwningPtrArray<COwningPtrArray<Record>> tracks;
  // Makes 2 inner lists, the second with 3 records. GetOrCreate is used for writing because GetAt
  // gives const pointers only.
  tracks.GetOrCreate(1)->GetOrCreate(2)->a = 5;
  COwningPtrArray<COwningPtrArray<Record>> copy;
  ASSERT_TRUE(copy.CopyFrom(tracks));
  ASSERT_EQ(copy.GetSize(), 2);
  ASSERT_EQ(copy.GetAt(1)->GetSize(), 3);
  EXPECT_EQ(copy.GetAt(1)->GetAt(2)->a, 5);
  EXPECT_NE(copy.GetAt(1)->GetAt(2), tracks.GetAt(1)->GetAt(2));
  // Changing the source to 6 while the copy still reads 5 shows that the inner lists were copied
  // too, not just their pointers.
  tracks.GetOrCreate(1)->GetOrCreate(2)->a = 6;
  EXPECT_EQ(copy.GetAt(1)->GetAt(2)->a, 5);
}

}  // namespace
