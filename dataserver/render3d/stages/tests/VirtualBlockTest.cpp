/*
 * Checks that a block copies the first byte range it is given and from then on returns that same
 * copy, whatever range is passed, so operands patched in it stay patched. The ranges are the bytes
 * of a plain struct, which are compared and patched but not executed. The second test takes a
 * block through move construction and move assignment and follows who holds it and when it is
 * released.
 */
#include "dataserver/render3d/stages/VirtualBlock.h"

#include <cstring>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/VirtualMemory.h"

namespace virtual_block_test {

struct Operands {
  unsigned stride;
  unsigned count;
};

constexpr Operands kTemplate{0x77777777u, 0x77777777u};
constexpr Operands kOther{1u, 2u};

const void* Begin(const Operands& o) { return &o; }
// One past the last byte, so Begin and End bound a half-open range of sizeof o bytes.
const void* End(const Operands& o) { return reinterpret_cast<const char*>(&o) + sizeof o; }

TEST(VirtualBlockTest, KeepsItsFirstCopyForEveryLaterTemplate) {
  CVirtualBlock block;
  EXPECT_EQ(block.GetBlock(), nullptr);
  void* copy = block.GetExecutableCopy(Begin(kTemplate), End(kTemplate));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(std::memcmp(copy, &kTemplate, sizeof kTemplate), 0);
  PatchOperand(copy, &Operands::stride, 640);
  EXPECT_EQ(block.GetExecutableCopy(Begin(kOther), End(kOther)), copy) << "one block, one template";
  EXPECT_EQ(static_cast<Operands*>(copy)->stride, 640u) << "the patched copy is not copied again";
  EXPECT_EQ(static_cast<Operands*>(copy)->count, 0x77777777u);
}

TEST(VirtualBlockTest, MovingHandsTheBlockOn) {
  std::vector<CVirtualBlock> owners;
  void* copy = nullptr;
  {
    CVirtualBlock first;
    copy = first.GetExecutableCopy(Begin(kTemplate), End(kTemplate));
    ASSERT_NE(copy, nullptr);
    PatchOperand(copy, &Operands::count, 12);
    owners.push_back(std::move(first));
    EXPECT_EQ(first.GetBlock(), nullptr) << "the moved-from holder is empty";
  }  // the moved-from holder releases nothing
  ASSERT_EQ(owners.size(), 1u);
  EXPECT_EQ(owners[0].GetBlock(), copy);
  EXPECT_EQ(static_cast<Operands*>(owners[0].GetBlock())->count, 12u) << "the block outlives the old holder";
  EXPECT_EQ(owners[0].GetExecutableCopy(Begin(kOther), End(kOther)), copy);

  CVirtualBlock other;
  void* replaced = other.GetExecutableCopy(Begin(kOther), End(kOther));
  ASSERT_NE(replaced, nullptr);
  other = std::move(owners[0]);
  EXPECT_EQ(other.GetBlock(), copy);
  EXPECT_EQ(owners[0].GetBlock(), nullptr);
  // VirtualFree with MEM_RELEASE fails on a region that is already free, so FALSE shows that the
  // old block went back during the assignment, after which no holder would have its address.
  EXPECT_FALSE(VirtualFree(replaced, 0, MEM_RELEASE)) << "the block it held before was released by the assignment";
  EXPECT_EQ(static_cast<Operands*>(other.GetBlock())->count, 12u);
}

}  // namespace virtual_block_test
