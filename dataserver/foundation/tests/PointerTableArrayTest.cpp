/*
 * Checks an array that is reached through nested pointer tables while its elements lie in one
 * block, so the same element can be found by its indexes or by its position. Further tests cover
 * sizes that cannot be created and the release of the old contents on a new Create.
 */
#include "dataserver/foundation/PointerTableArray.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(PointerTableArray, RowsIndexLikeANestedArrayOverOneZeroedBlock) {
  CPointerTableArray array;
  // The arguments are the element size, the number of dimensions and then the sizes, outermost
  // first, while GetDimension counts from the innermost.
  auto*** root = static_cast<int32_t***>(array.Create(4, 3, 2, 3, 5));
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(array.GetDimensionCount(), 3);
  EXPECT_EQ(array.GetDimension(0), 5);  // innermost first
  EXPECT_EQ(array.GetDimension(2), 2);
  EXPECT_EQ(array.GetDimension(3), 0);
  EXPECT_EQ(array.GetDimension(-1), 0);
  const auto* block = static_cast<const int32_t*>(array.GetData());
  for (int i = 0; i < 30; ++i) EXPECT_EQ(block[i], 0);
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 5; ++k) root[i][j][k] = i * 100 + j * 10 + k;
  // Position 17 is 1 * 15 + 0 * 5 + 2, so it must hold 102, written as root[1][0][2].
  for (int n = 0; n < 30; ++n) EXPECT_EQ(block[n], (n / 15) * 100 + (n / 5 % 3) * 10 + n % 5);
}

TEST(PointerTableArray, OneDimensionIsTheBlockAndBadSizesLeaveItEmpty) {
  CPointerTableArray array;
  void* root = array.Create(2, 1, 7);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root, array.GetData());
  EXPECT_EQ(array.GetDimension(0), 7);
  EXPECT_EQ(array.Create(2, 2, 3, 0), nullptr);
  EXPECT_EQ(array.GetDimensionCount(), 0);
  EXPECT_EQ(array.GetAccessRoot(), nullptr);
  // This asks for 8 * 2^30 * 2^30 = 2^63 bytes, so the product must not wrap into a small size.
  EXPECT_EQ(array.Create(8, 2, 0x40000000, 0x40000000), nullptr);
  EXPECT_EQ(array.Create(0, 1, 3), nullptr);
}

TEST(PointerTableArray, CreateFreesThroughTheVirtualFree) {
  struct Counting : CPointerTableArray {
    void Free() override {
      ++frees;
      CPointerTableArray::Free();
    }
    int frees = 0;
  } array;
  ASSERT_NE(array.Create(1, 2, 4, 4), nullptr);
  ASSERT_NE(array.Create(1, 2, 2, 2), nullptr);
  // Two calls of Create give two frees, so the first one also calls Free, with nothing held yet.
  EXPECT_EQ(array.frees, 2);
  EXPECT_EQ(array.GetDimension(1), 2);
}

}  // namespace
