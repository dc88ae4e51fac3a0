/*
 * Runs one set of typed tests over the value array and the object array, then tests each template
 * for what is its own. The typed tests reach the array only through a fixture, which makes
 * elements from ints and turns them back, so the expected contents can be written as lists of
 * ints. Storing and resizing calls report 1 for success and 0 for refusal, and the tests check the
 * contents after a refusal as well. The later tests cover block reuse and release, overridden
 * storing, and element copies that fail part way.
 */
#include <gtest/gtest.h>

#include <vector>

#include "dataserver/foundation/DynArray.h"
#include "dataserver/foundation/DynObjectArray.h"
#include "dataserver/foundation/SafeString.h"

namespace {

// Both templates behave alike for the operations they share; each fixture
// gives the element values and reads them back as ints.
struct ValueArray {
  CDynArray<int> array;
  static int Value(int i) { return i; }
  int Read(int i) { return array.GetAt(i); }
  int* Default() { return &array.DefaultElement(); }
  int* Element(int i) { return array.ElementAt(i); }
};

struct StringArray {
  CDynObjectArray<CSafeString> array;
  static CSafeString Value(int i) {
    CSafeString s;
    s.Assign(std::to_string(i).c_str());
    return s;
  }
  int Read(int i) {
    const CSafeString& s = array.GetAt(i);
    // An empty string reads as -1000, which no test stores; atoi would give 0 for it, the same as
    // a stored "0".
    return s.IsEmpty() ? -1000 : std::atoi(s);
  }
  CSafeString* Default() { return &array.DefaultElement(); }
  // ElementAt gives a reference here and a pointer in the value array, so the address is taken to
  // let a test compare it with Default() for both.
  CSafeString* Element(int i) { return &array.ElementAt(i); }
};

template <class F>
class DynArrays : public ::testing::Test {
 protected:
  F f;
  std::vector<int> Contents() {
    std::vector<int> out;
    for (int i = 0; i < f.array.GetSize(); ++i) out.push_back(f.Read(i));
    return out;
  }
};
using Fixtures = ::testing::Types<ValueArray, StringArray>;
TYPED_TEST_SUITE(DynArrays, Fixtures);

TYPED_TEST(DynArrays, ReadsOutOfRangeGiveTheDefaultElement) {
  // The this-> is required: f belongs to a base class that depends on the template parameter, so a
  // plain f would not be found.
  auto& a = this->f.array;
  *this->f.Default() = TypeParam::Value(7);
  EXPECT_EQ(1, a.Add(TypeParam::Value(1)));
  // With one element the only valid index is 0, so -1 and 1 are the nearest misses on either side.
  EXPECT_EQ(7, this->f.Read(-1));
  EXPECT_EQ(7, this->f.Read(1));
  // Compares addresses: an out-of-range access hands out the default element itself, not a copy of
  // it.
  EXPECT_EQ(this->f.Default(), this->f.Element(5));
}

TYPED_TEST(DynArrays, SetAtGrowFillsTheGapWithTheDefaultElement) {
  auto& a = this->f.array;
  *this->f.Default() = TypeParam::Value(9);
  // Index 5 on an empty array makes the size 6: elements 0 to 4 take the default 9 and element 5
  // takes the 3.
  EXPECT_EQ(1, a.SetAtGrow(5, TypeParam::Value(3)));
  EXPECT_EQ((std::vector<int>{9, 9, 9, 9, 9, 3}), this->Contents());
  EXPECT_EQ(0, a.SetAtGrow(-1, TypeParam::Value(3)));
}

TYPED_TEST(DynArrays, CreateMakesExactlyCountDefaultElements) {
  auto& a = this->f.array;
  *this->f.Default() = TypeParam::Value(4);
  a.Add(TypeParam::Value(1));
  // Create(0) returns 0 and still empties the array, so a 0 from it does not mean that nothing
  // changed.
  EXPECT_EQ(0, a.Create(0));
  EXPECT_EQ(0, a.GetSize());
  EXPECT_EQ(1, a.Create(3));
  EXPECT_EQ((std::vector<int>{4, 4, 4}), this->Contents());
}

TYPED_TEST(DynArrays, InsertAndRemoveShiftTheFollowingElements) {
  auto& a = this->f.array;
  for (int i = 0; i < 4; ++i) a.Add(TypeParam::Value(i));
  EXPECT_EQ(1, a.InsertAt(1, TypeParam::Value(10)));
  EXPECT_EQ((std::vector<int>{0, 10, 1, 2, 3}), this->Contents());
  // Index 5 equals the size, so this appends. Index 7 is past the size of 6 and is refused, where
  // SetAtGrow would fill the gap.
  EXPECT_EQ(1, a.InsertAt(5, TypeParam::Value(11)));
  EXPECT_EQ(0, a.InsertAt(7, TypeParam::Value(12)));
  EXPECT_EQ(0, a.InsertAt(-1, TypeParam::Value(12)));
  EXPECT_EQ((std::vector<int>{0, 10, 1, 2, 3, 11}), this->Contents());
  EXPECT_EQ(1, a.RemoveAt(0));
  // After the first removal the array is {10, 1, 2, 3, 11}, so index 4 is the last element; the
  // same index is then out of range.
  EXPECT_EQ(1, a.RemoveAt(4));
  EXPECT_EQ(0, a.RemoveAt(4));
  EXPECT_EQ((std::vector<int>{10, 1, 2, 3}), this->Contents());
}

TYPED_TEST(DynArrays, PopTakesTheLastElementAndAnEmptyArrayGivesTheDefault) {
  auto& a = this->f.array;
  *this->f.Default() = TypeParam::Value(5);
  a.Add(TypeParam::Value(1));
  a.Add(TypeParam::Value(2));
  a.Pop();
  EXPECT_EQ((std::vector<int>{1}), this->Contents());
  a.Pop();
  EXPECT_EQ(0, a.GetSize());
  a.Pop();
  EXPECT_EQ(0, a.GetSize());
  EXPECT_EQ(5, this->f.Read(0));
}

TYPED_TEST(DynArrays, SetFromBufferRefusesNullAndKeepsTheTail) {
  auto& a = this->f.array;
  for (int i = 0; i < 4; ++i) a.Add(TypeParam::Value(i));
  std::vector<decltype(TypeParam::Value(0))> values = {TypeParam::Value(7), TypeParam::Value(8)};
  EXPECT_EQ(0, a.SetFromBuffer(nullptr, 2));
  EXPECT_EQ(1, a.SetFromBuffer(values.data(), 2));
  // Two values overwrite elements 0 and 1; the size is not cut down to the count.
  EXPECT_EQ((std::vector<int>{7, 8, 2, 3}), this->Contents());
}

// Overriding SetAtGrow changes Add and SetFromBuffer, which go through it.
template <class Base, class V>
struct CountingArray : Base {
  int calls = 0;
  // Counts refused calls too, and refuses any index from 3 up.
  int SetAtGrow(int index, V value) override {
    ++calls;
    return index >= 3 ? 0 : Base::SetAtGrow(index, value);
  }
};

TEST(DynArrayValue, BulkOperationsGoThroughTheOverriddenSetAtGrow) {
  CountingArray<CDynArray<int>, int> a;
  const int values[] = {1, 2, 3, 4, 5};
  // Indexes 0 to 2 are stored and index 3 is refused, which ends the copy: four calls, three
  // elements, and the 5 is never tried.
  EXPECT_EQ(0, a.SetFromBuffer(values, 5));
  EXPECT_EQ(4, a.calls);
  EXPECT_EQ(3, a.GetSize());
  EXPECT_EQ(0, a.Add(9));
  EXPECT_EQ(5, a.calls);
}

TEST(DynArrayValue, ShrinkingKeepsTheBlockAndRegrowingRefillsWithTheDefault) {
  CDynArray<int> a;
  a.DefaultElement() = -1;
  for (int i = 0; i < 5; ++i) a.Add(i);
  EXPECT_EQ(1, a.SetSize(2));
  EXPECT_EQ(5, a.GetCapacity());
  EXPECT_EQ(1, a.SetSize(5));
  // Elements 2 to 4 still lie in the kept block, so regrowing must overwrite them with -1 or the
  // old 2, 3 and 4 would reappear.
  EXPECT_EQ(-1, a.GetAt(2));
  EXPECT_EQ(-1, a.GetAt(4));
  EXPECT_EQ(1, a.GetAt(1));
  EXPECT_EQ(1, a.SetSize(0));
  EXPECT_EQ(nullptr, a.GetData());
  EXPECT_EQ(0, a.GetCapacity());
}

TEST(DynArrayValue, GrowthIsExact) {
  CDynArray<double> a;
  for (int i = 0; i < 7; ++i) {
    a.Add(i * 0.5);
    EXPECT_EQ(i + 1, a.GetCapacity());
  }
  EXPECT_DOUBLE_EQ(3.0, a.GetAt(6));
}

TEST(DynArrayValue, RemovingTheOnlyElementReleasesTheBlock) {
  CDynArray<short> a;
  a.Add(3);
  EXPECT_EQ(1, a.RemoveAt(0));
  EXPECT_EQ(0, a.GetCapacity());
  EXPECT_EQ(nullptr, a.GetData());
}

TEST(DynArrayValue, PopReleasesOnlyLargeBlocksWhenTheArrayEmpties) {
  // Each pair is the capacity before the pop and after it; 100 is the largest block that is kept.
  const std::pair<int, int> cases[] = {{150, 0}, {101, 0}, {100, 100}, {50, 50}};
  for (const auto& [capacity, after] : cases) {
    CDynArray<int> a;
    ASSERT_EQ(1, a.SetSize(capacity));
    // Shrinking to one element keeps the large block, so the pop empties an array whose capacity
    // is still the full one.
    ASSERT_EQ(1, a.SetSize(1));
    a.Pop();
    EXPECT_EQ(after, a.GetCapacity()) << capacity;
  }
}

TEST(DynArrayValue, WritingThroughAnOutOfRangeElementChangesTheDefault) {
  CDynArray<int> a;
  *a.ElementAt(3) = 42;
  EXPECT_EQ(42, a.GetAt(0));
}

TEST(DynArrayValue, CopyFromCopiesTheElements) {
  CDynArray<int> a, b;
  for (int i = 0; i < 3; ++i) a.Add(i * 10);
  EXPECT_EQ(1, b.CopyFrom(a));
  a.SetAtGrow(0, 99);
  EXPECT_EQ(3, b.GetSize());
  EXPECT_EQ(0, b.GetAt(0));
  EXPECT_EQ(20, b.GetAt(2));
}

// An element whose copy fails after a number of successful copies.
struct FallibleRecord {
  // Number of copies that still succeed; 0 makes each copy fail and a negative value sets no
  // limit. It is shared by all records and outlives a test, so tests set it before use and put -1
  // back.
  static int budget;
  int value = 0;
  int CopyFrom(const FallibleRecord& other) {
    if (budget == 0) return 0;
    if (budget > 0) --budget;
    value = other.value;
    return 1;
  }
};
int FallibleRecord::budget = -1;

TEST(DynObjectArray, AFailedElementCopyIsTheResultOfStoring) {
  CDynObjectArray<FallibleRecord> a;
  FallibleRecord r;
  r.value = 5;
  FallibleRecord::budget = -1;
  EXPECT_EQ(1, a.Add(r));
  FallibleRecord::budget = 0;
  EXPECT_EQ(0, a.SetAtGrow(0, r));
  EXPECT_EQ(0, a.Add(r));
  FallibleRecord::budget = -1;
  EXPECT_EQ(1, a.GetSize());
  EXPECT_EQ(5, a.GetAt(0).value);
}

TEST(DynObjectArray, GrowingKeepsTheOldArrayWhenAnElementCopyFails) {
  CDynObjectArray<FallibleRecord> a;
  FallibleRecord r;
  FallibleRecord::budget = -1;
  for (int i = 0; i < 3; ++i) {
    r.value = i;
    a.Add(r);
  }
  // One element copy succeeds and the next fails, so the growth breaks off part way and must leave
  // the three old elements in place.
  FallibleRecord::budget = 1;
  EXPECT_EQ(0, a.SetSize(6));
  FallibleRecord::budget = -1;
  EXPECT_EQ(3, a.GetSize());
  EXPECT_EQ(2, a.GetAt(2).value);
}

TEST(DynObjectArray, StringElementsAreSharedCopiesOfTheirSources) {
  CDynObjectArray<CSafeString> a;
  CSafeString s;
  s.Assign("name");
  EXPECT_EQ(1, a.Add(s));
  // Compares the pointers, not the text: the stored string shares its source's buffer.
  EXPECT_EQ(static_cast<const char*>(s), static_cast<const char*>(a.GetAt(0)));
  EXPECT_EQ(1, a.Add(a.GetAt(0)));
  EXPECT_STREQ("name", a.GetAt(1));
}

TEST(DynObjectArray, PopReturnsThePoppedElementAndReleasesTheStorage) {
  CDynObjectArray<CSafeString> a;
  CSafeString s;
  s.Assign("last");
  a.Add(s);
  // The reference is read after the array has given up its storage, so the popped element must
  // outlive that storage.
  CSafeString& popped = a.Pop();
  EXPECT_STREQ("last", popped);
  EXPECT_FALSE(a.HasStorage());
}

TEST(DynObjectArray, ArraysOfValueArraysCopyDeeply) {
  CDynObjectArray<CDynArray<int>> rows;
  CDynArray<int> row;
  row.Add(1);
  row.Add(2);
  EXPECT_EQ(1, rows.Add(row));
  row.SetAtGrow(0, 7);
  EXPECT_EQ(1, rows.GetAt(0).GetAt(0));
  EXPECT_EQ(2, rows.GetAt(0).GetSize());
}

}  // namespace
