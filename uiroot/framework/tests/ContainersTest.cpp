// The root's containers over their operations: growth without spare room,
// defaults out of range, removal freeing the block, failure leaving the
// contents as they were.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "uiroot/framework/ContainerMemory.h"
#include "uiroot/framework/GrowArray.h"
#include "uiroot/framework/LongArray.h"
#include "uiroot/framework/RecordTable.h"

namespace frontis {
namespace {

// Its strings own heap memory, so an element read after its block has gone, or copied byte by
// byte, can show up in the tests that use it. Plain ints would hide such a mistake.
struct TextPair {
  std::string first;
  std::string second;
  bool operator==(const TextPair&) const = default;
};

// Reads through GetCount and GetAt, so it sees the elements below the count and not what may
// remain in the block behind it. The cast lets CGrowArray<int> and CLongArray share one form of
// expected contents.
template <class A>
std::vector<int> Longs(A& a) {
  std::vector<int> values;
  for (int i = 0; i < a.GetCount(); ++i) values.push_back(static_cast<int>(a.GetAt(i)));
  return values;
}

class ContainerMemoryReset : public ::testing::Test {
 protected:
  // The count of failures to come is static state shared by the tests. A case that left one
  // pending would make the first Add of the next test fail, so zero clears it, even when an ASSERT
  // ended the test early.
  void TearDown() override { CContainerMemory::FailNextAllocations(0); }
};

// ---- CGrowArray ----

struct GrowCase {
  // Becomes the last part of the test's name, so it must be unique within the suite and hold
  // nothing but letters, digits and underscores.
  const char* name;
  std::function<int(CGrowArray<int>&)> step;  // after the array holds 1, 2, 3
  int answer;
  // The whole contents expected after the step. Whether it is empty also settles whether the array
  // may still have storage.
  std::vector<int> after;
};

class GrowArrayCases : public ContainerMemoryReset, public ::testing::WithParamInterface<GrowCase> {};

TEST_P(GrowArrayCases, EachOperationAnswersAndLeavesTheElements) {
  // No case stores -7 itself, so a gap filled with the default can be told from a stored value and
  // from zeroed memory.
  CGrowArray<int> a(-7);
  // ASSERT ends the case here if the start is wrong, because the expected contents below assume 1,
  // 2, 3.
  ASSERT_EQ(a.Add(1), 1);
  ASSERT_EQ(a.Add(2), 1);
  ASSERT_EQ(a.Add(3), 1);
  EXPECT_EQ(GetParam().step(a), GetParam().answer);
  EXPECT_EQ(Longs(a), GetParam().after);
  // Checked after failed steps too: a refused call must keep the block, while a step that ends at
  // count zero must have freed it.
  EXPECT_EQ(a.HasStorage(), a.GetCount() > 0);
}

// SetAtGrow(5, 9) on 1, 2, 3 raises the count to 6: indexes 3 and 4 take the default -7 and index
// 5 takes 9. InsertAt(6, 9) lies past the count, so nothing moves up; indexes 3 to 5 take -7 and
// the count becomes 7.
INSTANTIATE_TEST_SUITE_P(
    Operations, GrowArrayCases,
    ::testing::Values(
        GrowCase{"SetAtGrowPastTheEndFillsWithTheDefault", [](auto& a) { return a.SetAtGrow(5, 9); }, 1,
                 {1, 2, 3, -7, -7, 9}},
        GrowCase{"SetAtGrowNegativeFails", [](auto& a) { return a.SetAtGrow(-1, 9); }, 0, {1, 2, 3}},
        GrowCase{"InsertAtTheFrontMovesTheRestUp", [](auto& a) { return a.InsertAt(0, 9); }, 1, {9, 1, 2, 3}},
        GrowCase{"InsertAtCountPlusThreeActsAsSetAtGrow", [](auto& a) { return a.InsertAt(6, 9); }, 1,
                 {1, 2, 3, -7, -7, -7, 9}},
        GrowCase{"InsertAtNegativeFails", [](auto& a) { return a.InsertAt(-1, 9); }, 0, {1, 2, 3}},
        GrowCase{"RemoveAtClosesTheGap", [](auto& a) { return a.RemoveAt(1); }, 1, {1, 3}},
        GrowCase{"RemoveAtTheCountFails", [](auto& a) { return a.RemoveAt(3); }, 0, {1, 2, 3}},
        GrowCase{"RemoveAtMinusOneFails", [](auto& a) { return a.RemoveAt(-1); }, 0, {1, 2, 3}},
        GrowCase{"SetSizeZeroFreesTheBlock", [](auto& a) { return a.SetSize(0); }, 1, {}},
        GrowCase{"SetSizeNegativeIsRefused", [](auto& a) { return a.SetSize(-2); }, 0, {1, 2, 3}},
        GrowCase{"SetSizeLargerFillsWithTheDefault", [](auto& a) { return a.SetSize(5); }, 1, {1, 2, 3, -7, -7}},
        GrowCase{"CreateZeroEmptiesAndFails", [](auto& a) { return a.Create(0); }, 0, {}},
        GrowCase{"CreateFillsWithTheDefault", [](auto& a) { return a.Create(2); }, 1, {-7, -7}},
        GrowCase{"SetFromBufferOverwritesAndGrows",
                 [](auto& a) {
                   // The buffer ends with the lambda and the contents are read after that, so the
                   // array must have copied the values. Four values over three elements also make
                   // it grow.
                   const int values[] = {5, 6, 7, 8};
                   return a.SetFromBuffer(values, 4);
                 },
                 1, {5, 6, 7, 8}},
        GrowCase{"SetFromANullBufferChangesNothing", [](auto& a) { return a.SetFromBuffer(nullptr, 4); }, 0,
                 {1, 2, 3}},
        GrowCase{"AGrowthWhoseBlockCannotBeHadChangesNothing",
                 [](auto& a) {
                   // Set after the three adds, so the request that fails is the one for growing
                   // from 3 to 5 elements. The old block may be given up once the new one exists,
                   // not before.
                   CContainerMemory::FailNextAllocations(1);
                   return a.SetAtGrow(4, 9);
                 },
                 0, {1, 2, 3}},
        GrowCase{"AnInsertWhoseBlockCannotBeHadChangesNothing",
                 [](auto& a) {
                   // With no spare room, one more element needs a new block even in the middle.
                   // The failure must come before 2 and 3 are moved up.
                   CContainerMemory::FailNextAllocations(1);
                   return a.InsertAt(1, 9);
                 },
                 0, {1, 2, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContainerMemoryReset, GetAtOutOfRangeAndRemoveLastOnEmptyAnswerTheDefault) {
  CGrowArray<TextPair> a(TextPair{"none", "-"});
  EXPECT_EQ(a.GetAt(-1), (TextPair{"none", "-"}));
  // With a count of zero even index 0 is out of range, and the default is the answer.
  EXPECT_EQ(a.GetAt(0), (TextPair{"none", "-"}));
  EXPECT_EQ(a.RemoveLast(), (TextPair{"none", "-"}));
  // RemoveLast on an empty array must not take the count to -1.
  EXPECT_EQ(a.GetCount(), 0);
  ASSERT_EQ(a.Add(TextPair{"Cyanines", "Cy5"}), 1);
  ASSERT_EQ(a.Add(TextPair{"Alexa", "488"}), 1);
  EXPECT_EQ(a.GetAt(2), (TextPair{"none", "-"}));
  EXPECT_EQ(a.RemoveLast(), (TextPair{"Alexa", "488"}));
  // This removal frees the storage, yet the answer is compared afterwards, so it must not refer
  // into the freed block.
  EXPECT_EQ(a.RemoveLast(), (TextPair{"Cyanines", "Cy5"}));
  EXPECT_FALSE(a.HasStorage()) << "removing the only element frees the storage";
}

TEST_F(ContainerMemoryReset, ShrinkingKeepsTheBlockAndItsElementsUntilTheNextGrowth) {
  CGrowArray<TextPair> a;
  // Each add makes a block of exactly the new count, so the block holds 4 elements after the loop.
  for (const char* name : {"a", "b", "c", "d"}) ASSERT_EQ(a.Add(TextPair{name, name}), 1);
  ASSERT_EQ(a.SetSize(2), 1);
  EXPECT_EQ(a.GetCount(), 2);
  EXPECT_EQ(a.GetBlockCount(), 4);
  // BlockAt counts by the block and not by the count, so it still reaches index 3 although the
  // count is 2.
  EXPECT_EQ(a.BlockAt(3).first, "d");
  // The old block of 4 would have room for 3 elements, but raising the count replaces it all the
  // same, here with a smaller one.
  ASSERT_EQ(a.SetSize(3), 1);
  EXPECT_EQ(a.GetBlockCount(), 3) << "growth makes a block of exactly the count";
  EXPECT_EQ(a.GetAt(2), TextPair{}) << "the new element is the default, not the old one behind the count";
}

TEST_F(ContainerMemoryReset, AddingAnElementOfTheArrayItselfCopiesItBeforeTheBlockMoves) {
  CGrowArray<TextPair> a;
  // The text is too long for the inline buffer of the usual std::string, so it lies on the heap,
  // where a read after the element is destroyed is more likely to be noticed.
  ASSERT_EQ(a.Add(TextPair{"Cyanines and other long folder names", "Cy5"}), 1);
  ASSERT_EQ(a.Add(a.GetAt(0)), 1);
  // Grows from 2 elements to 5 while the value comes from the array itself. Indexes 2 and 3 take
  // the default, and index 4 must equal element 1 as it was before the growth.
  ASSERT_EQ(a.SetAtGrow(4, a.GetAt(1)), 1);
  EXPECT_EQ(a.GetAt(1), a.GetAt(0));
  EXPECT_EQ(a.GetAt(4), a.GetAt(0));
  EXPECT_EQ(a.GetAt(2), TextPair{});
}

// ---- CLongArray ----

struct LongCase {
  const char* name;
  std::function<long(CLongArray&)> step;  // after the array holds 10, 20, 30
  // Either a status of 1 or 0 or a value from the array, depending on the step: RemoveLast answers
  // 30, and two reads out of range add up to -1 + -1 = -2.
  long answer;
  std::vector<int> after;
};

class LongArrayCases : public ContainerMemoryReset, public ::testing::WithParamInterface<LongCase> {};

TEST_P(LongArrayCases, EachOperationAnswersAndLeavesTheValues) {
  CLongArray a(-1);
  for (LONG v : {10, 20, 30}) ASSERT_EQ(a.Add(v), 1);
  EXPECT_EQ(GetParam().step(a), GetParam().answer);
  EXPECT_EQ(Longs(a), GetParam().after);
  EXPECT_EQ(a.HasStorage(), a.GetCount() > 0);
}

INSTANTIATE_TEST_SUITE_P(
    Operations, LongArrayCases,
    ::testing::Values(
        LongCase{"GetAtOutOfRangeIsTheDefault", [](auto& a) { return a.GetAt(3) + a.GetAt(-1); }, -2, {10, 20, 30}},
        LongCase{"SetAtGrowFillsWithTheDefault", [](auto& a) { return a.SetAtGrow(4, 50); }, 1, {10, 20, 30, -1, 50}},
        LongCase{"RemoveAtMovesTheTailDown", [](auto& a) { return a.RemoveAt(0); }, 1, {20, 30}},
        LongCase{"RemoveAtOutOfRangeFails", [](auto& a) { return a.RemoveAt(3); }, 0, {10, 20, 30}},
        LongCase{"RemoveLastAnswersTheValue", [](auto& a) { return a.RemoveLast(); }, 30, {10, 20}},
        LongCase{"ShrinkingLowersTheCount", [](auto& a) { return a.SetSize(1); }, 1, {10}},
        LongCase{"SetSizeZeroFrees", [](auto& a) { return a.SetSize(0); }, 1, {}},
        LongCase{"SetFromANullBufferChangesNothing", [](auto& a) { return a.SetFromBuffer(nullptr, 2); }, 0,
                 {10, 20, 30}},
        LongCase{"AFailedGrowthKeepsTheValues",
                 [](auto& a) {
                   // Index 5 needs six values where three are held, so the step has to ask for a
                   // block and meets the failure.
                   CContainerMemory::FailNextAllocations(1);
                   return a.SetAtGrow(5, 1);
                 },
                 0, {10, 20, 30}},
        LongCase{"CreateFailingLeavesItEmpty",
                 [](auto& a) {
                   // Unlike a failed SetAtGrow, a failed Create does not keep the old values: the
                   // array ends empty and without storage.
                   CContainerMemory::FailNextAllocations(1);
                   return a.Create(4);
                 },
                 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContainerMemoryReset, RemoveLastOnAnEmptyLongArrayAnswersTheDefault) {
  CLongArray a(77);
  EXPECT_EQ(a.RemoveLast(), 77);
  ASSERT_EQ(a.Add(5), 1);
  // 5 differs from the default 77, so this shows the stored value coming back and not the answer
  // for an empty array.
  EXPECT_EQ(a.RemoveLast(), 5);
  EXPECT_FALSE(a.HasStorage());
}

// ---- CRecordTable ----

struct Item {
  // Shared by all the table cases, so a record leaked in one case would also upset the counts of
  // the next.
  static int alive;
  Item() { ++alive; }
  // Written out because a defaulted copy constructor would not count the copy, while the
  // destructor would still subtract it.
  Item(const Item& other) : name(other.name), id(other.id) { ++alive; }
  // Assignment makes no new object, so the count stays as it is.
  Item& operator=(const Item&) = default;
  ~Item() { --alive; }
  std::string name;
  int id = 0;
};
int Item::alive = 0;

std::vector<int> Ids(CRecordTable<Item>& t) {
  std::vector<int> ids;
  for (int i = 0; i < t.GetCount(); ++i) ids.push_back(t.GetAt(i)->id);
  return ids;
}

// Numbers from 1, so that a record made later stands out by its id of 0. It writes through the
// pointers GetAt gives, straight into the table's own records.
void Number(CRecordTable<Item>& t) {
  for (int i = 0; i < t.GetCount(); ++i) t.GetAt(i)->id = i + 1;
}

struct TableCase {
  const char* name;
  std::function<long(CRecordTable<Item>&)> step;  // after the table holds records 1, 2, 3
  long answer;
  std::vector<int> after;
};

class RecordTableCases : public ContainerMemoryReset, public ::testing::WithParamInterface<TableCase> {};

TEST_P(RecordTableCases, EachOperationAnswersAndOwnsItsRecords) {
  {
    // The inner block ends the table's life before the last check, which can then expect that no
    // record is left.
    CRecordTable<Item> t;
    ASSERT_EQ(t.Create(3), 1);
    Number(t);
    EXPECT_EQ(GetParam().step(t), GetParam().answer);
    EXPECT_EQ(Ids(t), GetParam().after);
    // After RemoveAt(1), for example, two entries remain and three items are alive. A leaked
    // record makes the number too high, a lost one too low.
    EXPECT_EQ(Item::alive, t.GetCount() + 1) << "one record per entry and the default record";
  }
  EXPECT_EQ(Item::alive, 0) << "the table deletes its records";
}

// Steps that get a pointer turn it into 1 or 0 to fit the common answer. GetAtGrow(4) on three
// records makes indexes 3 and 4, so the count is 5 and both new ids are 0.
INSTANTIATE_TEST_SUITE_P(
    Operations, RecordTableCases,
    ::testing::Values(
        TableCase{"GetAtOutOfRangeIsTheDefaultRecord",
                  [](auto& t) { return t.IsDefault(t.GetAt(3)) && t.IsDefault(t.GetAt(-1)) ? 1 : 0; }, 1, {1, 2, 3}},
        TableCase{"GetAtGrowMakesNewRecords", [](auto& t) { return t.GetAtGrow(4) ? t.GetCount() : -1; }, 5,
                  {1, 2, 3, 0, 0}},
        TableCase{"GetAtGrowNegativeIsNone", [](auto& t) { return t.GetAtGrow(-1) ? 1 : 0; }, 0, {1, 2, 3}},
        TableCase{"InsertNewAtTheCountAppends", [](auto& t) { return t.InsertNew(3) ? 1 : 0; }, 1, {1, 2, 3, 0}},
        TableCase{"InsertNewAtTheCountPlusOneFails", [](auto& t) { return t.InsertNew(4) ? 1 : 0; }, 0, {1, 2, 3}},
        TableCase{"InsertNewAtTheFront", [](auto& t) { return t.InsertNew(0) ? 1 : 0; }, 1, {0, 1, 2, 3}},
        TableCase{"RemoveAtDeletesTheRecord", [](auto& t) { return t.RemoveAt(1); }, 1, {1, 3}},
        TableCase{"RemoveAtOutOfRangeFails", [](auto& t) { return t.RemoveAt(3); }, 0, {1, 2, 3}},
        TableCase{"SetSizeSmallerDeletesFromTheEnd", [](auto& t) { return t.SetSize(1); }, 1, {1}},
        TableCase{"SetSizeZeroDeletesAll", [](auto& t) { return t.SetSize(0); }, 1, {}},
        TableCase{"CreateZeroFails", [](auto& t) { return t.Create(0); }, 0, {}},
        TableCase{"CreateKeepsTheRecordsMadeBeforeAFailure",
                  [](auto& t) {
                    // The second number is how many requests succeed before the failure. Create(5)
                    // gets its block and records 0 and 1, then fails on the third record, so the
                    // count must be 2 and not 5.
                    CContainerMemory::FailNextAllocations(1, 3);  // the block and two records
                    return t.Create(5);
                  },
                  0, {0, 0}},
        TableCase{"GrowthKeepsTheRecordsMadeBeforeAFailure",
                  [](auto& t) {
                    // Growing from 3 to 6 gets the block and the record for index 3, then fails.
                    // The three old records and the new one stay.
                    CContainerMemory::FailNextAllocations(1, 2);  // the block and one record
                    return t.SetSize(6);
                  },
                  0, {1, 2, 3, 0}},
        TableCase{"AnInsertWhoseBlockCannotBeHadDeletesTheNewRecord",
                  [](auto& t) {
                    // InsertNew makes the record before it asks for the larger block. When the
                    // block fails, no entry holds that record, so it has to be deleted or the
                    // count of live items would be one too high.
                    CContainerMemory::FailNextAllocations(1, 1);  // the record, not the block
                    return t.InsertNew(1) ? 1 : 0;
                  },
                  0, {1, 2, 3}},
        TableCase{"CopyFromItselfKeepsTheRecords", [](auto& t) { return t.CopyFrom(t); }, 1, {1, 2, 3}},
        TableCase{"CopyFromCopiesEveryRecord",
                  [](auto& t) {
                    // This table is destroyed before the ids are read, so the target must hold
                    // records of its own. Sharing pointers would leave it with deleted ones.
                    CRecordTable<Item> other;
                    other.Create(2);
                    other.GetAt(0)->id = 8;
                    other.GetAt(1)->id = 9;
                    return t.CopyFrom(other);
                  },
                  1, {8, 9}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace frontis
