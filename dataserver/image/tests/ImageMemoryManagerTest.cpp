/*
 * Exercises the manager that holds image memory in counted blocks. AllocateImage builds a tree of
 * arrays from channel down to line addresses, ExtendImage grows such a tree in place or from a
 * null root, and ReleaseImage gives the blocks back. The tests look at the result through
 * LineArray, the header words and the use counts. M::Instance() outlives a single test, so the
 * fixture compares the block count before and after, and a test has to release any root it
 * obtained.
 */
#include "dataserver/image/ImageMemoryManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "dataserver/image/ImageMessages.h"

namespace {
using M = CImageMemoryManager;

class ImageMemoryManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    before_ = M::Instance().UsedBlockCount();
    // Only the code callback is filled; it captures this, so TearDown has to put the old sink back
    // before the fixture is destroyed.
    old_ = SetImageMessageSink({[this](DWORD code) { reported_.push_back(code); }, {}, {}});
  }
  void TearDown() override {
    SetImageMessageSink(old_);
    EXPECT_EQ(M::Instance().UsedBlockCount(), before_) << "blocks leaked";
  }
  // The entries of a line array are addresses stored as words, hence the cast. The indices are
  // zero-based and not checked here.
  static BYTE* Line(ImageWord* root, size_t c, size_t t, size_t z, size_t y) {
    return reinterpret_cast<BYTE*>(M::LineArray(root, c, t, z)[y]);
  }
  int before_ = 0;
  ImageMessageSink old_;
  std::vector<DWORD> reported_;
};

TEST_F(ImageMemoryManagerTest, AllDimensionsZeroGiveOneSampleOfOneChannel) {
  const int types[] = {kImageType8Bit};
  // A size of zero counts as one in every dimension, channels included, so a single type entry is
  // enough. With 8-bit data the block is 1 * 1 * 1 * 1 = 1 byte in all three storage modes.
  for (int mode : {kStorageMemory, kStorageMapping, kStorageSwap}) {
    ImageWord* root = M::Instance().AllocateImage(0, 0, 0, 0, 0, types, mode, nullptr);
    ASSERT_NE(root, nullptr) << mode;
    EXPECT_EQ(M::Header(root)[1], 1u);
    ImageWord* lines = M::LineArray(root, 0, 0, 0);
    EXPECT_EQ(M::Header(lines)[1], 1u);
    EXPECT_EQ(M::Header(lines)[2], 1u);
    EXPECT_EQ(M::IsSwapped(root), mode == kStorageSwap);
    EXPECT_EQ(M::Instance().BlockSize(static_cast<int>(M::Header(lines)[3])), 1u);
    M::Instance().ReleaseImage(root);
  }
}

TEST_F(ImageMemoryManagerTest, LinesStepThroughOneDataBlockInTimePlaneLineOrder) {
  const int types[] = {kImageType16Bit, kImageType16Bit};
  ImageWord* root = M::Instance().AllocateImage(2, 2, 3, 4, 5, types, kStorageMemory, nullptr);
  ASSERT_NE(root, nullptr);
  for (size_t c = 0; c < 2; ++c) {
    ImageWord* first = M::LineArray(root, c, 0, 0);
    // Header word 3 of a line array is the handle of the block with the samples, while HandleOf
    // gives the block that contains the array itself.
    const int data = static_cast<int>(M::Header(first)[3]);
    EXPECT_EQ(M::Instance().BlockSize(data), 2u * 3 * 4 * 5 * 2);
    // 2 time points * 3 planes give 6 line arrays, and they all point into the same data block.
    EXPECT_EQ(M::Instance().BlockUses(data), 6) << "one use per line array";
    EXPECT_EQ(M::Instance().BlockUses(M::HandleOf(first)), 9) << "1 + 2 + 6 arrays in the tree block";
    EXPECT_EQ(Line(root, c, 1, 2, 3) - Line(root, c, 0, 0, 0), 230);
    EXPECT_NE(M::Header(first)[0] & M::kLeafFlag, 0u);
  }
  M::Instance().ReleaseImage(root);
}

TEST_F(ImageMemoryManagerTest, UnknownDataTypeIsRefused) {
  // The first type is valid and the second is not; the whole request must fail, and TearDown
  // confirms that channel 0 left no block behind.
  const int types[] = {kImageType8Bit, 9};
  EXPECT_EQ(M::Instance().AllocateImage(2, 1, 1, 1, 1, types, kStorageMemory, nullptr), nullptr);
  EXPECT_EQ(reported_, std::vector<DWORD>{image_messages::kInvalidBuildParameter});
}

TEST_F(ImageMemoryManagerTest, ExhaustedMemoryReportsAndLeavesNothing) {
  const int types[] = {kImageType64Bit};
  // The sample count is 2^120, which wraps to 0 in 64-bit arithmetic. A plain product would look
  // like a tiny request, so the size calculation must notice the overflow.
  EXPECT_EQ(M::Instance().AllocateImage(1, 1 << 30, 1 << 30, 1 << 30, 1 << 30, types, kStorageMemory, nullptr),
            nullptr);
  EXPECT_EQ(reported_, std::vector<DWORD>{image_messages::kLowOnMemory});
}

// The two add fields are counts beyond the 2 time points and 2 planes built first. The boundary is
// pinned from both sides: 10 added time points get a tree block each, 11 share one.
struct ExtendCase {
  const char* name;
  int addTime, addPlanes;
  int expectedNewTreeBlocks;
};

class ExtendLevelTest : public ImageMemoryManagerTest, public ::testing::WithParamInterface<ExtendCase> {};

TEST_P(ExtendLevelTest, EarlierLinesKeepAddressesAndContents) {
  const ExtendCase& c = GetParam();
  const int types[] = {kImageType8Bit};
  CImageGeometry g;
  ImageWord* root = nullptr;
  // Channel, time and plane are passed as the highest index wanted, lines and samples as sizes.
  // Index 1 thus gives 2 time points and 2 planes of 3 lines with 4 samples.
  ASSERT_EQ(M::Instance().ExtendImage(root, 0, 1, 1, 3, 4, types, g, kStorageMemory, nullptr), 1);
  BYTE* kept = Line(root, 0, 1, 1, 2);
  std::memset(kept, 0x5A, 4);
  // Counted after the first build, so the difference below covers the extension alone.
  const int blocks = M::Instance().UsedBlockCount();
  ASSERT_EQ(M::Instance().ExtendImage(root, 0, 1 + c.addTime, 1 + c.addPlanes, 3, 4, types, g, kStorageMemory,
                                      nullptr),
            1);
  EXPECT_EQ(g.m_nTimePoints, 2u + c.addTime);
  EXPECT_EQ(g.m_nPlanes, 2u + c.addPlanes);
  EXPECT_EQ(Line(root, 0, 1, 1, 2), kept);
  EXPECT_EQ(kept[3], 0x5A);
  // One rebuilt array block and one data block, plus the trees of the added elements.
  EXPECT_EQ(M::Instance().UsedBlockCount() - blocks, c.expectedNewTreeBlocks + 2);
  for (DWORD t = 0; t < g.m_nTimePoints; ++t)
    for (DWORD z = 0; z < g.m_nPlanes; ++z) {
      BYTE* line = Line(root, 0, t, z, 2);
      // Index 3 is the last sample of a line. The largest value is 12 * 16 + 1 = 193, which fits a
      // byte.
      line[3] = static_cast<BYTE>(t * 16 + z);  // every line is writable memory
    }
  M::Instance().ReleaseImage(root);
}

INSTANTIATE_TEST_SUITE_P(Cases, ExtendLevelTest,
                         ::testing::Values(ExtendCase{"ElevenTimePointsAsOneTree", 11, 0, 1},
                                           ExtendCase{"TenTimePointsAsTenTrees", 10, 0, 10},
                                           ExtendCase{"ElevenPlanesAsOneTree", 0, 11, 1},
                                           ExtendCase{"ThreePlanesAsThreeTrees", 0, 3, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// With a single channel a new frame size is accepted and replaces the old frame; compare the
// refusal once two channels exist.
TEST_F(ImageMemoryManagerTest, ExtendingOneChannelWithOtherFrameRebuildsIt) {
  const int types[] = {kImageType8Bit};
  CImageGeometry g;
  ImageWord* root = nullptr;
  ASSERT_EQ(M::Instance().ExtendImage(root, 0, 0, 0, 3, 4, types, g, kStorageMemory, nullptr), 1);
  ASSERT_EQ(M::Instance().ExtendImage(root, 0, 0, 0, 6, 7, types, g, kStorageMemory, nullptr), 1);
  EXPECT_EQ(g.m_nLines, 6u);
  EXPECT_EQ(g.m_nSamples, 7u);
  EXPECT_EQ(M::Header(M::LineArray(root, 0, 0, 0))[2], 7u);
  M::Instance().ReleaseImage(root);
}

TEST_F(ImageMemoryManagerTest, TwoChannelsRefuseOtherFrameSizes) {
  const int types[] = {kImageType8Bit, kImageType12Bit};
  CImageGeometry g;
  ImageWord* root = nullptr;
  // Asking for channel index 1 on an empty root creates channels 0 and 1 together, so types needs
  // an entry for both.
  ASSERT_EQ(M::Instance().ExtendImage(root, 1, 0, 0, 3, 4, types, g, kStorageMemory, nullptr), 1);
  EXPECT_EQ(M::Instance().ExtendImage(root, 1, 0, 0, 3, 5, types, g, kStorageMemory, nullptr), 0);
  EXPECT_EQ(M::Instance().ExtendImage(root, 1, 0, 0, 2, 4, types, g, kStorageMemory, nullptr), 0);
  const int otherCode[] = {kImageType8Bit, kImageType8Bit};
  EXPECT_EQ(M::Instance().ExtendImage(root, 1, 0, 0, 3, 4, otherCode, g, kStorageMemory, nullptr), 0);
  // The order follows the three calls: 5 samples instead of 4, 2 lines instead of 3, then an 8-bit
  // type for the 12-bit channel. A refused call must leave the geometry as it was.
  EXPECT_EQ(reported_, (std::vector<DWORD>{image_messages::kVariableX, image_messages::kVariableY,
                                           image_messages::kInvalidBuildParameter}));
  EXPECT_EQ(g.m_nSamples, 4u);
  M::Instance().ReleaseImage(root);
}

TEST_F(ImageMemoryManagerTest, NewChannelsJoinWithoutMovingOldOnes) {
  const int types[] = {kImageType8Bit, kImageTypeFloat, kImageType16Bit};
  CImageGeometry g;
  ImageWord* root = nullptr;
  ASSERT_EQ(M::Instance().ExtendImage(root, 0, 1, 1, 2, 2, types, g, kStorageMemory, nullptr), 1);
  BYTE* kept = Line(root, 0, 1, 1, 1);
  // One call goes from channel index 0 to 2 and from 2 to 3 time points. Channel 1 is created on
  // the way with its own type, and the old line must stay at its address.
  ASSERT_EQ(M::Instance().ExtendImage(root, 2, 2, 1, 2, 2, types, g, kStorageMemory, nullptr), 1);
  EXPECT_EQ(g.m_nChannels, 3u);
  EXPECT_EQ(g.GetChannelDataType(1), kImageTypeFloat);
  EXPECT_EQ(g.m_nTimePoints, 3u);
  EXPECT_EQ(Line(root, 0, 1, 1, 1), kept);
  EXPECT_EQ(M::Header(root)[1], 3u);
  EXPECT_EQ(M::Header(M::LineArray(root, 2, 2, 1))[1], 2u);
  M::Instance().ReleaseImage(root);
}

TEST_F(ImageMemoryManagerTest, FreedEntriesAreReused) {
  const int first = M::Instance().RegisterBlock(8, reinterpret_cast<ImageWord>(M::AllocatePages(8)), nullptr, nullptr);
  M::Instance().AddUse(first, 2);
  M::Instance().ReleaseUse(first, 1);
  EXPECT_EQ(M::Instance().BlockUses(first), 1);
  // Dropping the last use frees the table entry, and the next registration must get the same
  // handle back.
  M::Instance().ReleaseUse(first, 1);
  const int second = M::Instance().RegisterBlock(8, reinterpret_cast<ImageWord>(M::AllocatePages(8)), nullptr, nullptr);
  EXPECT_EQ(second, first);
  // The use is taken so that the final release brings the count to zero and TearDown finds no
  // extra block.
  M::Instance().AddUse(second, 1);
  M::Instance().AddUse(100000, 1);  // beyond the table: nothing
  M::Instance().ReleaseUse(second, 1);
}
}  // namespace
