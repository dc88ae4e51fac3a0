/*
 * Checks two array classes that keep their elements in one row-major block and reach them through
 * tables of row pointers, so that root[i][j][k] works for sizes known only at run time. Creation
 * takes the element size, the number of dimensions and then the sizes, outermost first. The tests
 * compare nested access with the flat block, then follow ownership through resize, copy and
 * takeover. Overriding AllocateBlock lets them force failures or see what fresh storage held.
 */
#include "dataserver/foundation/MultiDimArray.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "dataserver/foundation/NdArray.h"
#include "dataserver/foundation/RowPointerTable.h"

namespace {

TEST(MultiDimArray, OneDimensionHasNoRowTableAndTheRootIsTheBlock) {
  CMultiDimArray a;
  ASSERT_EQ(1, a.Create(8, 1, 5));
  EXPECT_EQ(a.GetData(), a.GetAccessRoot());
  EXPECT_EQ(5, a.GetDimension(0));
  EXPECT_EQ(1, a.GetDimensionCount());
}

TEST(MultiDimArray, TwoDimensionsGiveOneRowPointerPerRow) {
  CMultiDimArray a;
  ASSERT_EQ(1, a.Create(4, 2, 2, 3));
  auto** rows = static_cast<char**>(a.GetAccessRoot());
  EXPECT_EQ(static_cast<char*>(a.GetData()), rows[0]);
  // A row is 3 elements of 4 bytes, and the char pointers count in bytes.
  EXPECT_EQ(12, rows[1] - rows[0]);
  // An index outside the dimensions gives 0 and is no error.
  EXPECT_EQ(0, a.GetDimension(5));
  EXPECT_EQ(0, a.GetDimension(-1));
}

TEST(MultiDimArray, NestedIndexingReachesTheRowMajorElement) {
  CMultiDimArray a;
  ASSERT_EQ(1, a.Create(4, 3, 2, 3, 4));
  auto* data = static_cast<int32_t*>(a.GetData());
  for (int i = 0; i < 24; ++i) data[i] = i;
  auto*** root = static_cast<int32_t***>(a.GetAccessRoot());
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 4; ++k) EXPECT_EQ((i * 3 + j) * 4 + k, root[i][j][k]);
  // (1 * 3 + 2) * 4 + 3 = 23, the last element.
  EXPECT_EQ(&data[23], &root[1][2][3]);
}

TEST(MultiDimArray, FourDimensionsIndexThroughEveryLevel) {
  CMultiDimArray a;
  ASSERT_EQ(1, a.Create(2, 4, 2, 3, 4, 5));
  auto* data = static_cast<int16_t*>(a.GetData());
  for (int i = 0; i < 120; ++i) data[i] = static_cast<int16_t>(i);
  auto**** root = static_cast<int16_t****>(a.GetAccessRoot());
  // Comes to 108: 5 rows of 4, plus 1, makes 21 rows of 5, plus 3.
  EXPECT_EQ(((1 * 3 + 2) * 4 + 1) * 5 + 3, root[1][2][1][3]);
  EXPECT_EQ(0, root[0][0][0][0]);
}

TEST(MultiDimArray, NewStorageIsZeroed) {
  CMultiDimArray a;
  ASSERT_EQ(1, a.Create(1, 2, 16, 16));
  const auto* bytes = static_cast<const unsigned char*>(a.GetData());
  for (int i = 0; i < 256; ++i) ASSERT_EQ(0, bytes[i]);
}

TEST(MultiDimArray, CreatingWithoutDimensionsFailsAndLeavesItEmpty) {
  CMultiDimArray a;
  ASSERT_EQ(1, a.Create(4, 1, 3));
  // Has one element because C++ allows no empty array; the count of 0 passed below is what gets
  // refused. The array held elements before, so the checks also show that a failed creation drops
  // them.
  const int none[] = {0};
  EXPECT_EQ(0, a.CreateFromDims(4, 0, none));
  EXPECT_EQ(nullptr, a.GetData());
  EXPECT_EQ(0, a.GetDimensionCount());
  EXPECT_EQ(0u, a.GetElementSize());
}

TEST(MultiDimArray, ResizeWithTheSameDimensionsKeepsTheBlock) {
  CMultiDimArray a;
  ASSERT_EQ(1, a.Create(4, 2, 3, 3));
  void* block = a.GetData();
  EXPECT_EQ(1, a.Resize(4, 2, 3, 3));
  // With an equal shape nothing is reallocated, so pointers into the block remain usable.
  EXPECT_EQ(block, a.GetData());
}

TEST(MultiDimArray, ResizeKeepsTheElementsInsideBothShapes) {
  CMultiDimArray a;
  ASSERT_EQ(1, a.Create(4, 2, 2, 3));
  auto** rows = static_cast<int32_t**>(a.GetAccessRoot());
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 3; ++j) rows[i][j] = 10 * i + j + 1;
  ASSERT_EQ(1, a.Resize(4, 2, 3, 2));
  // The root must be fetched again, since the old row table belongs to the old shape.
  rows = static_cast<int32_t**>(a.GetAccessRoot());
  // Elements keep their indices, not their places in the block: 3 and 13 fall outside the new
  // width and the added row is zero. A flat copy would have put 3 and 11 in the second row.
  const int32_t expected[3][2] = {{1, 2}, {11, 12}, {0, 0}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 2; ++j) EXPECT_EQ(expected[i][j], rows[i][j]) << i << "," << j;
}

TEST(MultiDimArray, CopyFromAnEmptyArrayEmptiesThisOne) {
  CMultiDimArray a, empty;
  ASSERT_EQ(1, a.Create(4, 1, 3));
  // Both an empty source and a null one count as success and return 1.
  EXPECT_EQ(1, a.CopyFrom(&empty));
  EXPECT_EQ(nullptr, a.GetData());
  EXPECT_EQ(1, a.CopyFrom(nullptr));
}

TEST(MultiDimArray, CopyFromCopiesShapeAndElementsIntoNewStorage) {
  CMultiDimArray a, b;
  ASSERT_EQ(1, a.Create(8, 2, 2, 2));
  static_cast<double**>(a.GetAccessRoot())[1][1] = 2.5;
  ASSERT_EQ(1, b.CopyFrom(&a));
  // Separate blocks: each array owns its own, so a later change to one does not reach the other.
  EXPECT_NE(a.GetData(), b.GetData());
  EXPECT_DOUBLE_EQ(2.5, static_cast<double**>(b.GetAccessRoot())[1][1]);
}

TEST(MultiDimArray, TakeOverMovesTheStorageAndItStillIndexes) {
  CMultiDimArray a, b;
  ASSERT_EQ(1, a.Create(4, 3, 2, 2, 2));
  static_cast<int32_t***>(a.GetAccessRoot())[1][0][1] = 77;
  void* block = a.GetData();
  b.TakeOver(&a);
  // The block itself does not move, so the row pointers into it still hold. The source ends up
  // empty, which leaves the block with a single owner.
  EXPECT_EQ(block, b.GetData());
  EXPECT_EQ(nullptr, a.GetData());
  EXPECT_EQ(0, a.GetDimensionCount());
  EXPECT_EQ(77, static_cast<int32_t***>(b.GetAccessRoot())[1][0][1]);
}

// An allocator that fails, to show that a failed build leaves nothing behind.
struct FailingArray : CMultiDimArray {
  void* AllocateBlock(size_t, size_t) override { return nullptr; }
};

TEST(MultiDimArray, AFailedAllocationLeavesTheArrayEmpty) {
  FailingArray a;
  EXPECT_EQ(0, a.Create(4, 2, 3, 3));
  EXPECT_EQ(0, a.GetDimensionCount());
  EXPECT_EQ(nullptr, a.GetAccessRoot());
}

// Dimensions whose product wraps a 64-bit count once made a tiny block with a
// row table for the full sizes.
TEST(MultiDimArray, DimensionsWhoseProductWouldWrapAreRefused) {
  CMultiDimArray a;
  // 65536 to the fourth is 2^64, which wraps to 0 in 64 bits, and the last factor 2 keeps it 0.
  EXPECT_EQ(0, a.Create(8, 5, 65536, 65536, 65536, 65536, 2));
  EXPECT_EQ(nullptr, a.GetAccessRoot());
  CNdArray n;
  EXPECT_EQ(nullptr, n.Create(8, 5, 65536, 65536, 65536, 65536, 2));
  const int dims[] = {65536, 65536, 65536, 65536, 2};
  // SIZE_MAX stands for a product that does not fit. The second call overflows in the byte count:
  // about 2^62 elements of 8 bytes need about 2^65.
  EXPECT_EQ(SIZE_MAX, darvo::ElementCount(dims, 5));
  EXPECT_EQ(SIZE_MAX, darvo::BlockBytes(SIZE_MAX / 4, 8));
}

TEST(TypedArray, FillsNewStorageOnlyWhenAsked) {
  struct Watch : CTypedArray<uint16_t> {
    void* AllocateBlock(size_t count, size_t size) override {
      void* block = CMultiDimArray::AllocateBlock(count, size);
      // Soils the block so that storage nobody filled can be told from storage that was zeroed or
      // filled.
      std::memset(block, 0xAB, count * size);
      return block;
    }
  };
  Watch unfilled;  // fill flag 0: the block stays as allocated
  // Setting the value alone does nothing; m_doFill decides.
  unfilled.m_fill = 0x1212;
  ASSERT_EQ(1, unfilled.Create(2, 1, 4));
  EXPECT_EQ(0xABAB, static_cast<uint16_t*>(unfilled.GetData())[3]);

  // The first value has four equal bytes and would also pass with a bytewise fill; the second has
  // four different ones and would not.
  const uint32_t fills[] = {0x12121212u, 0x00010203u};
  for (uint32_t fill : fills) {
    CTypedArray32 filled;
    // Both fields are set before Create, because the fill is part of creating the storage.
    filled.m_fill = fill;
    filled.m_doFill = 1;
    ASSERT_EQ(1, filled.Create(4, 2, 3, 5));
    auto** rows = static_cast<uint32_t**>(filled.GetAccessRoot());
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 5; ++j) EXPECT_EQ(fill, rows[i][j]);
  }
}

TEST(NdArray, DimensionsAreCountedFromTheInnermost) {
  CNdArray a;
  void* root = a.Create(2, 3, 4, 5, 6);
  ASSERT_NE(nullptr, root);
  // Sizes are passed as 4, 5, 6 but index 0 is the innermost, 6. CMultiDimArray takes its sizes in
  // the same order.
  EXPECT_EQ(6, a.GetDimension(0));
  EXPECT_EQ(5, a.GetDimension(1));
  EXPECT_EQ(4, a.GetDimension(2));
  EXPECT_EQ(0, a.GetDimension(3));
  EXPECT_EQ(0, a.GetDimension(-1));
  EXPECT_EQ(4u * 5 * 6 * 2, a.GetBlockBytes());
  auto*** nested = static_cast<int16_t***>(root);
  // (3 * 5 + 4) * 6 + 5 = 119, the last of the 120 elements.
  EXPECT_EQ(static_cast<int16_t*>(a.GetData()) + (3 * 5 + 4) * 6 + 5, &nested[3][4][5]);
}

TEST(NdArray, OneDimensionRootIsTheBlock) {
  CNdArray a;
  void* root = a.Create(4, 1, 9);
  ASSERT_NE(nullptr, root);
  EXPECT_EQ(root, a.GetData());
  EXPECT_EQ(1, a.GetDimensionCount());
}

// A new request releases what the array held, also when it is refused.
TEST(NdArray, ARefusedRequestReleasesThePreviousArray) {
  CNdArray a;
  ASSERT_NE(nullptr, a.Create(4, 2, 3, 5));
  // No dimensions are given, so the request is refused, but the 3 x 5 array is already gone.
  EXPECT_EQ(nullptr, a.Create(4, 0));
  EXPECT_EQ(0, a.GetDimensionCount());
  EXPECT_EQ(0, a.GetDimension(0));
  EXPECT_EQ(nullptr, a.GetAccessRoot());
  EXPECT_EQ(nullptr, a.GetData());
  EXPECT_EQ(0u, a.GetBlockBytes());
}

// Counts OnFailure calls, so the test can show that one failed Create reports exactly once.
struct FailingNd : CNdArray {
  int failures = 0;
  void* AllocateBlock(size_t) override { return nullptr; }
  void OnFailure() override { ++failures; }
};

TEST(NdArray, AFailingAllocatorLeavesTheArrayEmpty) {
  FailingNd a;
  EXPECT_EQ(nullptr, a.Create(4, 2, 3, 3));
  EXPECT_EQ(1, a.failures);
  EXPECT_EQ(0, a.GetDimensionCount());
  EXPECT_EQ(0, a.GetDimension(0));
  EXPECT_EQ(nullptr, a.GetAccessRoot());
}

}  // namespace
