/*
 * Checks a buffer that loads a band of one image plane per channel and turns it round: a buffer
 * row is an x position and a column within it a y position. Each test initialises a buffer with
 * its size and reduction factors, loads planes and compares the rows with the samples of a noise
 * phantom. Samples wider than a byte are expected as 12-bit values in words. The fill paths are
 * chosen through process-wide switches, which the fixture resets after each test.
 */
#include "dataserver/render3d/stages/SlicePlaneBuffer.h"

#include <algorithm>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "dataserver/foundation/ProcessorFeatures.h"
#include "dataserver/image/ImageDataBridge.h"
#include "dataserver/image/tests/StoreTestSupport.h"
#include "dataserver/render3d/testing/VolumePhantom.h"

namespace slice_plane_buffer_test {

using yrel::testing::PhantomChannel;
using yrel::testing::VolumePhantom;

class SlicePlaneBufferTest : public StoreTest {
 protected:
  // The forced loop and processor are static state that would carry over into later tests, so they
  // go back to their defaults. The phantom is released before the base class tears down its own
  // part.
  void TearDown() override {
    CSlicePlaneBuffer::UsePlainLoop(false);
    ForceProcessorFeatures(ForcedProcessor::Detected);
    phantom_.reset();
    StoreTest::TearDown();
  }
  // An 8-bit and a 16-bit noise channel (the 16-bit one reaching past 4095).
  bool BuildTwoChannels(int x, int y, int z) {
    PhantomChannel bytes{PhantomChannel::Noise};
    PhantomChannel words{PhantomChannel::Noise};
    words.bits = 16, words.seed = 5;
    return phantom_->Build(x, y, z, {bytes, words});
  }
  // A missing row gives -1, which no unsigned sample can equal, so the comparison fails instead of
  // reading through null. The cast relies on the channel order of BuildTwoChannels: bytes first,
  // then words.
  int Sample(const CSlicePlaneBuffer& buffer, int channel, int row, int column) const {
    const void* r = buffer.GetRow(channel, row);
    if (!r) return -1;
    return channel == 0 ? static_cast<const BYTE*>(r)[column] : static_cast<const WORD*>(r)[column];
  }
  // What the buffer should hold for a source sample: a 16-bit value of 5000 is held as 4095, an
  // 8-bit value as it is.
  int Held(int c, int x, int y, int z) const {
    const int v = phantom_->Value(c, x, y, z);
    return c == 1 ? std::min(v, 4095) : v;
  }
  std::unique_ptr<VolumePhantom> phantom_ = std::make_unique<VolumePhantom>();
};

TEST_F(SlicePlaneBufferTest, BandsHoldColumnsFirstAndStopAtTheImagesEdge) {
  ASSERT_TRUE(BuildTwoChannels(45, 21, 3));
  for (ForcedProcessor processor : {ForcedProcessor::MmxFamily6, ForcedProcessor::NoMmx}) {
    ForceProcessorFeatures(processor);
    CSlicePlaneBuffer buffer;
    // The sizes are 16 columns (y) by 32 rows (x). The first band covers x 0..31 and y 3..18,
    // inside the 45 x 21 image, so it fills the whole buffer.
    ASSERT_EQ(buffer.InitAllChannels(phantom_->Image(), 16, 32, 1, 1, 1, TRUE), S_OK);
    for (int c = 0; c < 2; ++c) {
      ASSERT_EQ(buffer.LoadPlane(0, 3, 1, 0, c), S_OK);
      for (int i = 0; i < 32; ++i)
        for (int j = 0; j < 16; ++j) ASSERT_EQ(Sample(buffer, c, i, j), Held(c, i, 3 + j, 1)) << c << " " << i << " " << j;
      // A band at x0 = X - 5 fills five rows; the others keep the first band,
      // and columns past y = 20 keep theirs too.
      ASSERT_EQ(buffer.LoadPlane(40, 10, 2, 0, c), S_OK);
      for (int i = 0; i < 32; ++i)
        for (int j = 0; j < 16; ++j) {
          // From (40, 10) the image has 45 - 40 = 5 rows and 21 - 10 = 11 columns left.
          const bool fresh = i < 5 && j < 11;
          ASSERT_EQ(Sample(buffer, c, i, j), fresh ? Held(c, 40 + i, 10 + j, 2) : Held(c, i, 3 + j, 1))
              << c << " " << i << " " << j;
        }
    }
  }
}

TEST_F(SlicePlaneBufferTest, TheKernelThePlainLoopAndRefusedMemoryFillTheSameValues) {
  ASSERT_TRUE(BuildTwoChannels(37, 29, 2));
  ForceProcessorFeatures(ForcedProcessor::MmxFamily6);
  std::vector<std::vector<int>> results;
  // Way 0 runs the kernel, way 1 the plain loop, and way 2 has the next two block copies refused.
  // The refusal is armed before the buffer exists, so it covers both setup and loading.
  for (int way = 0; way < 3; ++way) {
    CSlicePlaneBuffer::UsePlainLoop(way == 1);
    if (way == 2) CVirtualBlock::RefuseNextCopies(2);
    CSlicePlaneBuffer buffer;
    ASSERT_EQ(buffer.InitAllChannels(phantom_->Image(), 24, 40, 1, 1, 1, FALSE), S_OK);
    std::vector<int> values;
    for (int c = 0; c < 2; ++c) {
      ASSERT_EQ(buffer.LoadPlane(0, 0, 1, 0, c), S_OK);
      // The image is 37 wide, so the last three of the 40 rows are never filled and are left out.
      for (int i = 0; i < 37; ++i)
        for (int j = 0; j < 24; ++j) values.push_back(Sample(buffer, c, i, j));
    }
    results.push_back(values);
  }
  // Refusals that were not used up must not reach a later test.
  CVirtualBlock::RefuseNextCopies(0);
  EXPECT_EQ(results[0], results[1]);
  EXPECT_EQ(results[0], results[2]);
  // Three equally wrong results would agree, so one value is checked against the phantom. Channel
  // 1 starts after 37 * 24 = 888 values; row 5, column 7 is at 888 + 127 = 1015.
  EXPECT_EQ(results[0][37 * 24 + 5 * 24 + 7], Held(1, 5, 7, 1));
}

TEST_F(SlicePlaneBufferTest, SubSamplingTakesBlockMeansOrFirstSamples) {
  ASSERT_TRUE(BuildTwoChannels(10, 9, 6));
  for (BOOL averaging : {TRUE, FALSE}) {
    CSlicePlaneBuffer buffer;
    ASSERT_EQ(buffer.InitAllChannels(phantom_->Image(), 8, 8, 2, 2, 2, averaging), S_OK);
    for (int c = 0; c < 2; ++c) {
      // The position counts in reduced units: x0 = 1 starts at source x = 2 and plane 1 covers
      // source planes 2 and 3. The ninth y line has no partner and drops out, 9 / 2 = 4.
      ASSERT_EQ(buffer.LoadPlane(1, 0, 1, 0, c), S_OK);
      // Reduced sizes 5 x 4: from x0 = 1 four rows, four columns.
      for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
          const int x = (1 + i) * 2, y = j * 2;
          int expected;
          if (averaging) {
            long sum = 0;
            for (int dz = 0; dz < 2; ++dz)
              for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) sum += phantom_->Value(c, x + dx, y + dy, 2 + dz);
            expected = static_cast<int>(((65536 / 8) * sum) >> 16);  // the truncated mean
          } else {
            expected = phantom_->Value(c, x, y, 2);
          }
          // The limit applies to the mean, not to the samples: seven zeros and one 8000 give 1000,
          // whereas limiting first would give 511.
          if (c == 1) expected = std::min(expected, 4095);
          ASSERT_EQ(Sample(buffer, c, i, j), expected) << averaging << " " << c << " " << i << " " << j;
        }
    }
  }
}

TEST_F(SlicePlaneBufferTest, ChannelsAreFoundThroughTheirIndexAndBadRequestsAreRefused) {
  ASSERT_TRUE(BuildTwoChannels(12, 8, 2));
  CSlicePlaneBuffer one;
  ASSERT_EQ(one.InitChannel(phantom_->Image(), 8, 12, 1, 1, 1, 1, TRUE), S_OK);
  EXPECT_EQ(one.GetRow(0, 0), nullptr);  // no plane for the 8-bit channel
  EXPECT_NE(one.GetRow(1, 0), nullptr);  // the 16-bit channel through the short index
  EXPECT_NE(one.GetRow(1, 11), nullptr);
  EXPECT_EQ(one.GetRow(1, 12), nullptr);  // a row equal to R
  EXPECT_EQ(one.GetRow(2, 0), nullptr);
  // A valid channel this buffer was not set up for is a different error from a negative position.
  EXPECT_EQ(one.LoadPlane(0, 0, 0, 0, 0), E_UNEXPECTED);
  EXPECT_EQ(one.LoadPlane(-1, 0, 0, 0, 1), E_INVALIDARG);
  void** pointers = one.GetRowPointers(3);
  EXPECT_EQ(pointers[0], nullptr);
  EXPECT_EQ(pointers[1], one.GetRow(1, 3));

  CSlicePlaneBuffer bad;
  // Refused in turn: channel 2 of two, a width of 0, and a reduction factor of 0.
  EXPECT_EQ(bad.InitChannel(phantom_->Image(), 8, 12, 2, 1, 1, 1, TRUE), E_INVALIDARG);
  EXPECT_EQ(bad.InitChannel(phantom_->Image(), 0, 12, 0, 1, 1, 1, TRUE), E_INVALIDARG);
  EXPECT_EQ(bad.InitAllChannels(phantom_->Image(), 8, 12, 1, 0, 1, TRUE), E_INVALIDARG);
}

TEST_F(SlicePlaneBufferTest, SwappingExchangesTheSlicesOfTwoBuffers) {
  ASSERT_TRUE(BuildTwoChannels(12, 8, 3));
  CSlicePlaneBuffer current, next;
  ASSERT_EQ(current.InitAllChannels(phantom_->Image(), 8, 12, 1, 1, 1, TRUE), S_OK);
  ASSERT_EQ(next.InitAllChannels(phantom_->Image(), 8, 12, 1, 1, 1, TRUE), S_OK);
  for (int c = 0; c < 2; ++c) {
    ASSERT_EQ(current.LoadPlane(0, 0, 0, 0, c), S_OK);
    ASSERT_EQ(next.LoadPlane(0, 0, 1, 0, c), S_OK);
  }
  // The address is taken before the swap, since afterwards the other buffer owns the row.
  const void* nextRow = next.GetRow(1, 4);
  current.Swap(next);
  EXPECT_EQ(current.GetRow(1, 4), nextRow);  // the planes move, not their samples
  for (int c = 0; c < 2; ++c) {
    EXPECT_EQ(Sample(current, c, 4, 5), Held(c, 4, 5, 1));
    EXPECT_EQ(Sample(next, c, 4, 5), Held(c, 4, 5, 0));
  }
}

// A float channel is narrowed to 0..4095 as the render data set does, in
// the transposition and in block means.
TEST_F(SlicePlaneBufferTest, WideSamplesAreNarrowedToTwelveBits) {
  const float line[4] = {12.7f, -3.0f, 5000.0f, 7.0f};
  const int types[] = {kImageTypeFloat};
  ASSERT_EQ(store_->Allocate(1, 1, 2, 2, 4, types, 0, nullptr), 1);
  for (int z = 0; z < 2; ++z)
    for (int y = 0; y < 2; ++y) ASSERT_EQ(store_->WriteLine(0, 0, z, y, 4, kImageTypeFloat, line), 1);
  CImageDataBridge* bridge = nullptr;
  ASSERT_EQ(CreateImageDataBridge(&bridge), S_OK);
  bridge->SetStore(store_);
  IUnknown* image = nullptr;
  ASSERT_EQ(bridge->QueryInterface(IID_PPV_ARGS(&image)), S_OK);
  {
    // The inner block destroys both buffers before the image is released below.
    CSlicePlaneBuffer direct, averaged;
    ASSERT_EQ(direct.InitChannel(image, 8, 8, 0, 1, 1, 1, TRUE), S_OK);
    ASSERT_EQ(direct.LoadPlane(0, 0, 1, 0, 0), S_OK);
    const int expected[4] = {12, 0, 4095, 7};
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 2; ++j) EXPECT_EQ(static_cast<const WORD*>(direct.GetRow(0, i))[j], expected[i]) << i;
    // The two y lines are equal, so a 2 x 2 mean is the mean of an x pair. Float samples are
    // narrowed before averaging: 5000 counts as 4095, giving 2051 and not 2503.
    ASSERT_EQ(averaged.InitChannel(image, 8, 8, 0, 2, 2, 1, TRUE), S_OK);
    ASSERT_EQ(averaged.LoadPlane(0, 0, 0, 0, 0), S_OK);
    EXPECT_EQ(static_cast<const WORD*>(averaged.GetRow(0, 0))[0], 6);     // (12 + 0) / 2
    EXPECT_EQ(static_cast<const WORD*>(averaged.GetRow(0, 1))[0], 2051);  // (4095 + 7) / 2
  }
  image->Release();
}

}  // namespace slice_plane_buffer_test
