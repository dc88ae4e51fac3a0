// The indexed min-heap: order, position fields and removal from anywhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "dataserver/render3d/core/IndexedHeap.h"

namespace {

// The record carries its own heap position, so an owner can remove it without searching the heap.
struct Record {
  int id;
  LONG position;
};

// Heap order holds and every record's position names its item.
void ExpectConsistent(const CIndexedHeap& heap) {
  const CIndexedHeap::Item* items = heap.GetItems();
  for (int i = 0; i < heap.GetCount(); ++i) {
    EXPECT_EQ(static_cast<Record*>(items[i].record)->position, i);
    if (i > 0) {
      // The parent of item i sits at (i - 1) / 2, so items 3 and 4 both check against item 1.
      // Equal keys are allowed.
      EXPECT_LE(items[(i - 1) / 2].key, items[i].key) << "item " << i;
    }
  }
}

}  // namespace

TEST(IndexedHeap, PushesAndRemovalsKeepTheOrderAndThePositions) {
  struct Step {
    bool push;
    int record;  // push: record to push; remove: index to remove
    float key;
    int expectedTop;  // record on top afterwards, -1 empty
  };
  std::vector<Record> records(8);
  for (int i = 0; i < 8; ++i) records[i] = {i, -1};
  // After seven pushes the keys are 1, 3, 2, 5, 7, 8, 9. Removing index 0 brings key 2 (record 5)
  // to the top, removing index 2 takes key 8 from the middle, and the next removal at 0 leaves key
  // 3 (record 1) on top.
  const Step steps[] = {
      {true, 0, 5, 0},  {true, 1, 3, 1},  {true, 2, 8, 1},  {true, 3, 1, 3},  {true, 4, 7, 3},
      {true, 5, 2, 3},  {true, 6, 9, 3},  {false, 0, 0, 5}, {false, 2, 0, 5}, {false, 0, 0, 1},
      {true, 7, 0.5f, 7}, {false, 0, 0, 1},
  };
  // The heap knows records only as untyped pointers; this byte offset tells it where to write the
  // position.
  CIndexedHeap heap(offsetof(Record, position));
  int count = 0;
  for (const Step& step : steps) {
    if (step.push) {
      ASSERT_TRUE(heap.Push(&records[step.record], step.key));
      ++count;
    } else {
      ASSERT_NE(heap.RemoveAt(step.record), nullptr);
      --count;
    }
    ASSERT_EQ(heap.GetCount(), count);
    ExpectConsistent(heap);
    // Reading item 0 is valid after every step because this table never empties the heap.
    EXPECT_EQ(static_cast<Record*>(heap.GetItems()[0].record)->id, step.expectedTop);
  }
}

TEST(IndexedHeap, EdgeCasesOfRemoval) {
  std::vector<Record> records(16);
  CIndexedHeap heap(offsetof(Record, position));
  // A removal from an empty heap or with an index outside it returns null.
  EXPECT_EQ(heap.RemoveAt(0), nullptr);
  ASSERT_TRUE(heap.Push(&records[0], 4));
  EXPECT_EQ(heap.RemoveAt(1), nullptr);
  EXPECT_EQ(heap.RemoveAt(-1), nullptr);
  EXPECT_EQ(heap.RemoveAt(0), &records[0]);
  EXPECT_EQ(heap.GetCount(), 0);

  // Removing deep in one subtree: the last item, smaller than the removed
  // one's parent, rises above the removed position.
  const float keys[] = {1, 10, 2, 11, 12, 3, 4, 13, 14, 15, 16, 5};
  for (int i = 0; i < 12; ++i) ASSERT_TRUE(heap.Push(&records[i], keys[i]));
  ExpectConsistent(heap);
  // Item 8 has key 14 under parents 11 and 10. The last key, 5, takes its place and climbs past
  // both to index 1; sifting only downwards would leave the order broken.
  Record* deep = static_cast<Record*>(heap.GetItems()[8].record);
  EXPECT_EQ(heap.RemoveAt(8), deep);
  ExpectConsistent(heap);
  EXPECT_EQ(heap.GetItems()[0].key, 1.0f);
  std::vector<float> drained;
  while (heap.GetCount()) drained.push_back(heap.GetItems()[0].key), heap.RemoveAt(0);
  EXPECT_TRUE(std::is_sorted(drained.begin(), drained.end()));
  // Twelve pushes less the one removal from the middle.
  EXPECT_EQ(drained.size(), 11u);
}

TEST(IndexedHeap, OfTwoChildrenWithEqualKeysTheRightOneMovesUp) {
  std::vector<Record> records(4);
  CIndexedHeap heap(offsetof(Record, position));
  heap.Push(&records[0], 1);
  heap.Push(&records[1], 2);
  heap.Push(&records[2], 2);
  heap.Push(&records[3], 9);
  // The last item, key 9, replaces the root and sinks. Both children have key 2 and the right one
  // rises, so record 2 becomes the top, record 1 stays at index 1 and record 3 ends at index 2.
  heap.RemoveAt(0);
  EXPECT_EQ(heap.GetItems()[0].record, &records[2]);
  EXPECT_EQ(records[2].position, 0);
  EXPECT_EQ(records[1].position, 1);
  EXPECT_EQ(records[3].position, 2);
}
