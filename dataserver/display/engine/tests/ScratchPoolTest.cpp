// The scratch pool's size classes, exhaustion and per-thread slots.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "dataserver/display/engine/ScratchPool.h"

namespace {

// Exercises a pool of fixed slots in two sizes that falls back to the heap when a request is too
// big or the slots run out. BusySlots counts the slots in use now, while HeapRequests only grows,
// so the tests read the two together to tell where a block came from. ScratchAlloc and ScratchFree
// work on the calling thread's own pool.
TEST(ScratchPoolTest, RequestsTakeTheirSizeClassThenTheHeap) {
  ScratchPool pool;
  ASSERT_TRUE(pool.HasBacking());
  struct Row {
    size_t size;
    int busy;  // slots busy after the request
    size_t heap;
  };
  // Even a request for 0 bytes takes a slot. The largest slot holds 77824 bytes, so one byte more
  // goes to the heap. That row stands last because the heap count is never reset.
  const Row rows[] = {{0, 1, 0}, {16384, 1, 0}, {16385, 1, 0}, {77824, 1, 0}, {77825, 0, 1}};
  for (const Row& r : rows) {
    void* block = pool.Alloc(r.size);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(pool.BusySlots(), r.busy) << r.size;
    EXPECT_EQ(pool.HeapRequests(), r.heap) << r.size;
    pool.Free(block);
    EXPECT_EQ(pool.BusySlots(), 0);
  }
  EXPECT_EQ(pool.HeapRequests(), 1u);
}

TEST(ScratchPoolTest, FullClassesOverflowToLargeSlotsThenToTheHeap) {
  ScratchPool pool;
  std::vector<void*> blocks;
  for (int i = 0; i < ScratchPool::kSmallCount; ++i) blocks.push_back(pool.Alloc(100));
  EXPECT_EQ(pool.HeapRequests(), 0u);
  void* eleventh = pool.Alloc(100);
  EXPECT_EQ(pool.BusySlots(), 11) << "an eleventh small request takes a large slot";
  std::vector<void*> large;
  // Starts at 1 because the eleventh small request already holds one of the four large slots: 10 +
  // 1 + 3 makes 14 busy.
  for (int j = 1; j < ScratchPool::kLargeCount; ++j) large.push_back(pool.Alloc(20000));
  EXPECT_EQ(pool.BusySlots(), 14);
  void* heap = pool.Alloc(20000);
  EXPECT_EQ(pool.HeapRequests(), 1u) << "a fifth large request comes from the heap";
  pool.Free(heap);
  // With all small slots taken, the one freed here is the only one that can serve the next 50
  // bytes.
  pool.Free(blocks[3]);
  EXPECT_EQ(pool.Alloc(50), blocks[3]) << "a freed slot serves the next request of its class";
  pool.Free(blocks[3]);
  for (void* b : blocks) pool.Free(b);
  for (void* b : large) pool.Free(b);
  pool.Free(eleventh);
  EXPECT_EQ(pool.BusySlots(), 0);
}

TEST(ScratchPoolTest, EachThreadHasItsOwnSlots) {
  void* mine = ScratchAlloc(64);
  void* theirs = nullptr;
  int theirBusy = -1;
  std::thread other([&] {
    theirs = ScratchAlloc(64);
    theirBusy = ScratchPool::ForThisThread()->BusySlots();
    // Freed on the thread that took it, since each thread's slots belong to its own pool.
    ScratchFree(theirs);
  });
  other.join();
  EXPECT_NE(mine, theirs);
  EXPECT_EQ(theirBusy, 1) << "the other thread's pool knew nothing of this thread's block";
  ScratchFree(mine);
  EXPECT_EQ(ScratchPool::ForThisThread()->BusySlots(), 0);
}

TEST(ScratchPoolTest, AThreadsPoolGoesWithTheThread) {
  // Compared relative to this value, because the main thread may already own a pool from an
  // earlier test.
  const size_t before = ScratchPool::ThreadsWithPools();
  size_t during = 0;
  std::thread([&] {
    // The first request creates the thread's pool, and freeing the block does not remove it: only
    // the thread's end does.
    ScratchFree(ScratchAlloc(64));
    during = ScratchPool::ThreadsWithPools();
  }).join();
  EXPECT_EQ(during, before + 1);
  EXPECT_EQ(ScratchPool::ThreadsWithPools(), before);
}

}  // namespace
