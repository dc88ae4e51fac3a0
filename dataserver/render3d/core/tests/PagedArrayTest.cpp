// Paged buffers and arrays: the growth rule, commits by whole pages within
// the reservation, one copy when the reservation is exhausted, and failures
// that leave the array as it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/core/PagedArray.h"
#include "dataserver/render3d/core/PagedArrayArray.h"

// The expected values follow three branches. An empty array gets the larger of the need and 16384.
// A need up to the step gives twice the need, 2 x 16385 = 32770. A larger need gives need + step,
// 43691 + 43690 = 87381. Doubling starts from the need and not from the old capacity, and an
// overflow gives 0, which no successful row returns.
TEST(PagedArray, GrowthRuleStartsAt16384DoublesToOneMiBThenGrowsLinearly) {
  struct Case {
    // In the rows of 24 and 4 byte elements the step is the number of elements that fit in 1 MiB:
    // 1048576 / 24 = 43690 and 1048576 / 4 = 262144.
    size_t capacity, needed, size, step, expected;
  };
  const Case cases[] = {
      {0, 1, 24, 43690, 16384},                // empty: 16384 elements
      {0, 20000, 24, 43690, 20000},            // never below the need
      {16384, 16385, 24, 43690, 32770},        // twice the need within 1 MiB
      {16384, 43690, 24, 43690, 87380},        // 43690 x 24 bytes is still within 1 MiB
      {87380, 43691, 24, 43690, 87381},        // beyond 1 MiB: need + the step
      {16384, 262144, 4, 262144, 524288},      // lengths: 1 MiB exactly still doubles
      {524288, 262145, 4, 262144, 524289},     // then + 262144
      {16, SIZE_MAX / 8, 24, 43690, 0},        // overflow of the byte size
      {16, SIZE_MAX - 10, 1, 43690, 0},        // overflow of need + step
  };
  for (const Case& c : cases)
    EXPECT_EQ(CPagedArray::GrownCapacity(c.capacity, c.needed, c.size, c.step), c.expected)
        << c.capacity << " " << c.needed << " " << c.size;
}

TEST(PagedBuffer, CommitsWholePagesAndKeepsItsAddressWithinTheReservation) {
  CPagedBuffer buffer;
  ASSERT_TRUE(buffer.Reserve(64 * GetPageSize()));
  void* base = buffer.GetBase();
  ASSERT_EQ(buffer.Commit(1), base);
  EXPECT_EQ(buffer.GetCommittedBytes(), GetPageSize());
  const size_t calls = buffer.GetCommitCalls();
  EXPECT_EQ(buffer.Commit(GetPageSize()), base);
  EXPECT_EQ(buffer.GetCommitCalls(), calls) << "within the committed page nothing is asked of the system";
  std::memset(base, 0x5A, GetPageSize());
  // Three bytes short of 40 pages still rounds up to 40. The base stays the same because 40 pages
  // lie within the 64 reserved.
  ASSERT_EQ(buffer.Commit(40 * GetPageSize() - 3), base);
  EXPECT_EQ(buffer.GetCommittedBytes(), 40 * GetPageSize());
  EXPECT_EQ(static_cast<unsigned char*>(base)[GetPageSize() - 1], 0x5A);
  EXPECT_TRUE(buffer.Reserve(GetPageSize()));
  EXPECT_EQ(buffer.GetReservedBytes(), 64 * GetPageSize()) << "a smaller reservation does nothing";
  // Beyond the reservation the committed part moves once, with its bytes.
  ASSERT_NE(buffer.Commit(100 * GetPageSize()), nullptr);
  // The base is read again from the buffer: 100 pages exceed the 64 reserved, so the block may lie
  // elsewhere and the old pointer must not be used. The byte compared is the last one the memset
  // wrote.
  EXPECT_EQ(static_cast<unsigned char*>(buffer.GetBase())[GetPageSize() - 1], 0x5A);
  EXPECT_EQ(buffer.GetCommittedBytes(), 100 * GetPageSize());
  buffer.Free();
  EXPECT_EQ(buffer.GetBase(), nullptr);
  EXPECT_EQ(buffer.GetReservedBytes(), 0u);
  EXPECT_EQ(RoundToPages(0), 0u);
  EXPECT_EQ(RoundToPages(GetPageSize() + 1), 2 * GetPageSize());
}

TEST(PagedArray, AppendsKeepTheirAddressUntilTheReservationIsExhausted) {
  CPagedArray array;
  ASSERT_TRUE(array.Reserve(1 << 24));
  int moves = 0;
  void* base = nullptr;
  for (uint32_t i = 0; i < 1000000; ++i) {
    // By the growth rule above, with 0x40000 = 262144 as the step, the capacity runs through
    // 16384, 32770, 65542, 131086 and 262174, then by need + step through 524319 and 786464 to
    // 1048609. At 4 bytes each that is about 4.2 MB, well inside the reservation.
    auto* p = static_cast<uint32_t*>(array.Append(1, sizeof(uint32_t), 0x40000));
    ASSERT_NE(p, nullptr);
    *p = i;
    // The first append counts as a move away from null, so a total of one means the address held
    // from then on. base keeps it for the comparison after the reservation runs out.
    if (array.m_elements != base) ++moves, base = array.m_elements;
  }
  EXPECT_EQ(moves, 1) << "4 MB of elements fit the 16 MB reservation";
  const auto* values = static_cast<const uint32_t*>(array.m_elements);
  for (uint32_t i = 0; i < 1000000; i += 9973) EXPECT_EQ(values[i], i);
  // Exhausted: one copy to a larger reservation, the elements kept.
  ASSERT_NE(array.Append(4000000, sizeof(uint32_t), 0x40000), nullptr);
  EXPECT_NE(array.m_elements, base);
  // The pointer is fetched again because the old block is gone: 5000000 elements of 4 bytes need
  // 20000000 bytes, more than the 16777216 reserved.
  values = static_cast<const uint32_t*>(array.m_elements);
  for (uint32_t i = 0; i < 1000000; i += 9973) EXPECT_EQ(values[i], i);
}

TEST(PagedArray, AFailedGrowthLeavesTheArrayAsItWas) {
  CPagedArray array;
  ASSERT_NE(array.Append(10, 8, 43690), nullptr);
  std::memset(array.m_elements, 7, 80);
  const void* base = array.m_elements;
  const size_t capacity = array.m_capacity;
  ClearRecordedError();
  // 2^56 elements of 8 bytes are 2^59 bytes, which a 64-bit size_t still holds. This is therefore
  // a size too large to obtain, not the arithmetic overflow covered by the growth table.
  EXPECT_EQ(array.Append(size_t{1} << 56, 8, 43690), nullptr);
  EXPECT_EQ(GetRecordedError(), E_OUTOFMEMORY);
  EXPECT_EQ(array.m_elements, base);
  EXPECT_EQ(array.m_count, 10u);
  EXPECT_EQ(array.m_capacity, capacity);
  EXPECT_EQ(static_cast<const unsigned char*>(array.m_elements)[79], 7);
  ClearRecordedError();
}

TEST(PagedArray, CopiesReserve16384OrTheSourceCountAndMovesLeaveTheSourceEmpty) {
  CPagedArray empty, copy;
  EXPECT_TRUE(copy.CopyFrom(empty, 4));
  EXPECT_EQ(copy.GetBase(), nullptr) << "an empty source leaves no reservation";
  CPagedArray source;
  ASSERT_NE(source.Append(20000, 4, 0x40000), nullptr);
  for (size_t i = 0; i < 20000; ++i) static_cast<int*>(source.m_elements)[i] = static_cast<int>(i);
  ASSERT_TRUE(copy.CopyFrom(source, 4));
  EXPECT_EQ(copy.m_count, 20000u);
  // The capacity of a copy is the larger of 16384 and the source count, without the doubling of an
  // append: 20000 here, 16384 for the three elements below.
  EXPECT_EQ(copy.m_capacity, 20000u);
  EXPECT_EQ(static_cast<int*>(copy.m_elements)[19999], 19999);
  CPagedArray small;
  ASSERT_NE(small.Append(3, 4, 0x40000), nullptr);
  // The target already holds 20000 elements. Copying replaces them and also brings the capacity
  // down.
  ASSERT_TRUE(copy.CopyFrom(small, 4));
  EXPECT_EQ(copy.m_capacity, 16384u);
  CPagedArray moved;
  // The address is saved before the move, since MoveFrom clears the source's pointer, count and
  // reservation.
  void* base = source.m_elements;
  moved.MoveFrom(source);
  EXPECT_EQ(moved.m_elements, base);
  EXPECT_EQ(moved.m_count, 20000u);
  EXPECT_EQ(source.m_elements, nullptr);
  EXPECT_EQ(source.m_count, 0u);
  EXPECT_EQ(source.GetBase(), nullptr);
}

namespace {

// Releases the old content first, so Append starts at element 0. An empty list returns before
// Append and leaves the array without a reservation.
CPagedArray& Filled(CPagedArray& a, std::initializer_list<uintptr_t> values) {
  a.Release();
  if (values.size() == 0) return a;
  auto* p = static_cast<uintptr_t*>(a.Append(values.size(), sizeof(void*), 0x40000));
  for (uintptr_t v : values) *p++ = v;
  return a;
}

// Gives 0 for an empty array, so the values stored by these tests are nonzero to stay
// distinguishable.
uintptr_t First(CPagedArray& a) { return a.m_count ? *static_cast<uintptr_t*>(a.m_elements) : 0; }

}  // namespace

// The contents, with - for an empty slot, go from [a] to [a, -, -, b] by growing, to [a, b, -, -,
// b] by inserting and to [b, -, -, b] by removing the first. Removing the last leaves [b, -, -].
TEST(PagedArrayArray, SlotsCopyTheirSourceMoveWhenTheBlockChangesAndAnswerTheDefaultOutside) {
  CPagedArrayArray rows;
  CPagedArray a, b;
  Filled(a, {11, 12, 13});
  Filled(b, {21});
  ASSERT_EQ(rows.Add(&a), 1);
  ASSERT_EQ(rows.SetAtGrow(3, &b), 1);
  EXPECT_EQ(rows.GetSize(), 4);
  EXPECT_EQ(rows.GetAt(0).m_count, 3u);
  EXPECT_NE(rows.GetAt(0).m_elements, a.m_elements) << "a copy, not the source's storage";
  EXPECT_EQ(rows.GetAt(0).m_capacity, 16384u);
  EXPECT_EQ(rows.GetAt(1).m_count, 0u) << "new slots copy the empty default";
  EXPECT_EQ(First(rows.GetAt(3)), 21u);
  EXPECT_EQ(&rows.GetAt(9), &rows.DefaultElement());
  EXPECT_EQ(&rows.GetAt(-1), &rows.DefaultElement());
  // Remembers the storage of the last slot, which is followed through the insertion, the removal
  // and RemoveLast to show that it is handed on, not copied.
  const void* kept = rows.GetAt(3).m_elements;
  ASSERT_EQ(rows.InsertAt(1, &b), 1);
  EXPECT_EQ(rows.GetSize(), 5);
  EXPECT_EQ(rows.GetAt(4).m_elements, kept) << "elements move up without copying";
  ASSERT_EQ(rows.RemoveAt(0), 1);
  EXPECT_EQ(First(rows.GetAt(0)), 21u);
  EXPECT_EQ(rows.GetAt(3).m_elements, kept);
  // Four elements remain, so index 4 is just past the end. The refused calls answer 0.
  EXPECT_EQ(rows.RemoveAt(4), 0);
  EXPECT_EQ(rows.InsertAt(6, &a), 0);
  EXPECT_EQ(rows.SetAtGrow(-1, &a), 0);
  CPagedArray& last = rows.RemoveLast();
  EXPECT_EQ(last.m_elements, kept) << "the scratch element takes the last one over";
  EXPECT_EQ(rows.GetSize(), 3);
  CPagedArray empty;
  ASSERT_EQ(rows.SetAtGrow(0, &empty), 1);
  EXPECT_EQ(rows.GetAt(0).GetBase(), nullptr) << "an empty source leaves the slot without reservation";
  ASSERT_EQ(rows.SetFromBuffer(&a, 1), 1);
  EXPECT_EQ(First(rows.GetAt(0)), 11u);
  EXPECT_EQ(rows.SetFromBuffer(nullptr, 1), 0);
  ASSERT_EQ(rows.Allocate(2), 1);
  EXPECT_EQ(rows.GetSize(), 2);
  EXPECT_EQ(rows.GetAt(1).m_count, 0u);
  // The result is 0 although the array has been emptied as asked, so a 0 from Allocate does not by
  // itself mean the size is unchanged.
  EXPECT_EQ(rows.Allocate(0), 0);
  EXPECT_EQ(rows.GetSize(), 0);
  CPagedArrayArray none;
  EXPECT_EQ(&none.RemoveLast(), &none.DefaultElement()) << "an empty array changes nothing";
}
