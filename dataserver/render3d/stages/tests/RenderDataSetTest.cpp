// The render data set over real stores through the image data bridge: rows
// reduced by every kind of factor against a plain loop, direct rows handed
// out without a copy, channel kinds with wide channels narrowed, twelve-bit
// clamping, refused factors, voxel sizes, whole slices, copies and moves.
#include "dataserver/render3d/stages/RenderDataSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <thread>
#include <vector>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/image/ImageDataBridge.h"
#include "dataserver/image/tests/StoreTestSupport.h"
#include "dataserver/render3d/core/RenderPropertyData.h"
#include "dataserver/render3d/testing/ForeignImageProvider.h"
#include "dataserver/render3d/testing/VolumePhantom.h"

namespace {

using yrel::testing::ForeignImageProvider;
using yrel::testing::PhantomChannel;
using yrel::testing::VolumePhantom;

// StoreTest supplies store_, which the tests that need chosen samples or watch the lock fill by
// hand; the others take their image from a VolumePhantom and check against phantom.Value.
class RenderDataSetTest : public StoreTest {
 protected:
  // A refused Init leaves its code in the recorded error, so it is cleared here and the next test
  // starts without it.
  void TearDown() override {
    ClearRecordedError();
    StoreTest::TearDown();
  }
  // A 4 x 2 x 2 image of one channel of the type in store_, every line
  // holding the samples.
  IUnknown* SmallImage(int type, const void* line) {
    const int types[] = {type};
    // The sizes run from the slowest index to the fastest: 2 slices, 2 rows, 4 samples. WriteLine
    // below takes z before y in the same way.
    EXPECT_EQ(store_->Allocate(1, 1, 2, 2, 4, types, 0, nullptr), 1);
    for (int z = 0; z < 2; ++z)
      for (int y = 0; y < 2; ++y) EXPECT_EQ(store_->WriteLine(0, 0, z, y, 4, type, line), 1);
    CImageDataBridge* bridge = nullptr;
    EXPECT_EQ(CreateImageDataBridge(&bridge), S_OK);
    bridge->SetStore(store_);
    IUnknown* image = nullptr;
    EXPECT_EQ(bridge->QueryInterface(IID_PPV_ARGS(&image)), S_OK);  // the bridge's first reference
    // The caller owns this reference and has to release it; it also keeps the bridge alive.
    return image;
  }
  // Whether another thread can take the image's lock now.
  bool LockableElsewhere() {
    // The attempt needs a thread of its own, because the question is whether anyone but the holder
    // of the rows gets in. That thread unlocks what it locked, and the join comes before taken is
    // read, so there is no race on it.
    bool taken = false;
    std::thread other([&] {
      taken = store_->TryLock();
      if (taken) store_->UnlockData();
    });
    other.join();
    return taken;
  }
  // Reads one sample of the current row at the width the flags announce: 1 for bytes, otherwise
  // WORDs. A row must be held, since without one the table is null and the flags are 0.
  static int Sample(const CRenderDataSet& set, int x) {
    return set.GetFlags() == 1 ? static_cast<const BYTE*>(set.GetByteTable())[x]
                               : static_cast<const WORD*>(set.GetByteTable())[x];
  }
};

// One reduction: the block's side on each axis, skip 0 for the block mean or 1 for its first
// sample, and the bit depth of the phantom.
struct ReductionCase {
  const char* name;
  int fx, fy, fz, skip, bits;
};

// Every row of the reduced volume against the stored samples, reduced by a
// plain loop: the truncated block mean, or the block's first sample.
TEST_F(RenderDataSetTest, RowsAreReducedAveragedOrDecimatedAndDeepSamplesClamped) {
  // The factors are uneven on purpose, so that an exchange of two axes or a divisor taken from the
  // wrong one shows up in the samples.
  const ReductionCase cases[] = {
      {"8-bit full", 1, 1, 1, 0, 8},          {"8-bit 2x2x1", 2, 2, 1, 0, 8},
      {"8-bit 3x3x3", 3, 3, 3, 0, 8},         {"8-bit 3x1x1", 3, 1, 1, 0, 8},
      {"8-bit 1x2x3", 1, 2, 3, 0, 8},         {"8-bit 2x2x2 first", 2, 2, 2, 1, 8},
      {"8-bit 1x3x2 first", 1, 3, 2, 1, 8},   {"12-bit 3x3x3", 3, 3, 3, 0, 12},
      {"12-bit 2x2x1", 2, 2, 1, 0, 12},       {"12-bit 2x1x2 first", 2, 1, 2, 1, 12},
      {"16-bit full", 1, 1, 1, 0, 16},        {"16-bit 2x2x1", 2, 2, 1, 0, 16},
      {"16-bit 3x2x1", 3, 2, 1, 0, 16},       {"16-bit 1x2x2 first", 1, 2, 2, 1, 16}};
  for (const ReductionCase& c : cases) {
    SCOPED_TRACE(c.name);
    VolumePhantom phantom;
    PhantomChannel noise{PhantomChannel::Noise};
    noise.bits = c.bits;
    // 13 and 7 do not divide evenly by most of these factors. With a factor of 3 the row has 13 /
    // 3 = 4 samples, made of stored samples 0 to 11; sample 12 fills no block and is left out.
    ASSERT_TRUE(phantom.Build(13, 7, 6, {noise}));
    CRenderPropertyData settings;
    settings.SetStepX(c.fx), settings.SetStepY(c.fy), settings.SetStepZ(c.fz);
    settings.SetSubsampleBySkipping(c.skip);
    CRenderDataSet set;
    ASSERT_EQ(set.Init(phantom.Image(), &settings, 1), S_OK);
    ASSERT_EQ(set.GetSizeX(), 13 / c.fx);
    ASSERT_EQ(set.GetSizeY(), 7 / c.fy);
    ASSERT_EQ(set.GetSizeZ(), 6 / c.fz);
    EXPECT_EQ(set.GetChannelKind(0), c.bits == 8 ? 1 : 2);
    // Records that at least one expected value went over the limit, so the clamping is known to
    // have been exercised.
    bool sawClamp = false;
    for (int z = 0; z < set.GetSizeZ(); ++z)
      for (int y = 0; y < set.GetSizeY(); ++y) {
        ASSERT_EQ(set.GetRow(0, 0, z, y), S_OK);
        // The flags equal the bytes per sample, which is what lets Sample choose the type to read.
        ASSERT_EQ(set.GetFlags(), c.bits == 8 ? 1 : 2);
        for (int x = 0; x < set.GetSizeX(); ++x) {
          long sum = 0, n = 0;
          for (int dz = 0; dz < (c.skip ? 1 : c.fz); ++dz)
            for (int dy = 0; dy < (c.skip ? 1 : c.fy); ++dy)
              for (int dx = 0; dx < (c.skip ? 1 : c.fx); ++dx)
                sum += phantom.Value(0, x * c.fx + dx, y * c.fy + dy, z * c.fz + dz), ++n;
          long expected = sum / n;
          // The limit applies to the mean, not to the samples that go into it. Stored samples of 0
          // and 6000 give 3000; limiting them first would give (0 + 4095) / 2 = 2047.
          if (c.bits != 8 && expected > 4095) expected = 4095, sawClamp = true;
          ASSERT_EQ(Sample(set, x), expected) << x << "," << y << "," << z;
        }
      }
    if (c.bits == 16) EXPECT_TRUE(sawClamp);
  }
}

// The mean is exact: three samples of 1 stay 1 (a reciprocal of 65536 / 3
// would make them 0).
TEST_F(RenderDataSetTest, ABlockOfEqualSamplesKeepsTheirValue) {
  for (int bits : {8, 12}) {
    VolumePhantom phantom;
    PhantomChannel one{PhantomChannel::Constant};
    one.bits = bits;
    // The phantom scales the level by the largest value of the depth, so this level yields a
    // stored sample of exactly 1: 1/255 for 8 bits, 1/4095 for 12. The assertion on Value below
    // confirms it before anything is concluded from the rows.
    one.level = 1.0 / ((1 << bits) - 1);
    ASSERT_TRUE(phantom.Build(9, 3, 3, {one}));
    ASSERT_EQ(phantom.Value(0, 4, 1, 1), 1);
    CRenderPropertyData settings;
    // Blocks of 27 samples sum to 27, and 27 / 27 is 1. Any step that rounds down early loses the
    // whole value: 65536 / 3 is 21845, and 3 * 21845 = 65535 falls one short of a full 65536.
    settings.SetStepX(3), settings.SetStepY(3), settings.SetStepZ(3);
    CRenderDataSet set;
    ASSERT_EQ(set.Init(phantom.Image(), &settings, 1), S_OK);
    ASSERT_EQ(set.GetRow(0, 0, 0, 0), S_OK);
    for (int x = 0; x < 3; ++x) EXPECT_EQ(Sample(set, x), 1) << bits << " bits";
  }
}

// Without reduction the row is the image's own line; a two-byte line with
// samples above 4095 is copied clamped instead.
TEST_F(RenderDataSetTest, DirectRowsAreTheImagesOwnLinesGivenBackOnRelease) {
  struct Case {
    int bits;
    double level;
    bool copied;
  };
  // A copy is needed only when a sample exceeds 4095. Twelve bits at full level reach exactly 4095
  // and pass as they are, 16 bits at 0.05 give about 3276 and pass too, while 16 bits at full
  // level give 65535 and must be copied.
  for (const Case& c : {Case{8, 1.0, false}, Case{12, 1.0, false}, Case{16, 0.05, false}, Case{16, 1.0, true}}) {
    SCOPED_TRACE(testing::Message() << c.bits << " bits at " << c.level);
    VolumePhantom phantom;
    PhantomChannel flat{PhantomChannel::Constant};
    flat.bits = c.bits;
    flat.level = c.level;
    ASSERT_TRUE(phantom.Build(6, 4, 3, {flat}));
    CImageSource source(phantom.Image());
    // The address is kept beyond the unlock but only compared, not read through.
    const void* own = source.LockLine(0, 0, 2, 3, CImageSource::kRead, 0);
    ASSERT_NE(own, nullptr);
    ASSERT_EQ(source.Unlock(), 1);
    CRenderPropertyData settings;
    CRenderDataSet set;
    ASSERT_EQ(set.Init(phantom.Image(), &settings, 0), S_OK);
    ASSERT_EQ(set.GetRow(0, 0, 2, 3), S_OK);
    EXPECT_EQ(set.GetByteTable() != own, c.copied);
    // Value takes x, y, z while GetRow takes z before y, so GetRow(0, 0, 2, 3) and Value(0, 5, 3,
    // 2) mean the same row: slice 2, row 3.
    const int expected = phantom.Value(0, 5, 3, 2) > 4095 && c.bits != 8 ? 4095 : phantom.Value(0, 5, 3, 2);
    EXPECT_EQ(Sample(set, 5), expected);
    set.ReleaseRow();
    EXPECT_EQ(set.GetByteTable(), nullptr);
    EXPECT_EQ(set.GetFlags(), 0);
  }
}

// A float channel (the widest the image bridge hands out) is delivered as
// kind 2, narrowed to 0..4095, directly and averaged.
TEST_F(RenderDataSetTest, WideChannelsAreDeliveredAsTwelveBitSamples) {
  const float floats[4] = {12.7f, -3.0f, 5000.0f, 7.0f};
  struct Case {
    const char* name;
    int type;
    const void* line;
    int direct[4];
    int averaged[2];  // 2 x 2 x 1 blocks: (a + b) / 2 of the narrowed samples
  };
  // Samples are narrowed first and averaged afterwards. 12.7 is cut to 12, -3 rises to 0 and 5000
  // drops to 4095, so the pairs give (12 + 0) / 2 = 6 and (4095 + 7) / 2 = 2051. Averaging the
  // floats first would give 4 and 2503.
  const Case cases[] = {{"float", kImageTypeFloat, floats, {12, 0, 4095, 7}, {6, 2051}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store_->Release();
    // The case gets a fresh store because SmallImage allocates into whatever store_ points at.
    store_ = new CImageDataStore;
    IUnknown* image = SmallImage(c.type, c.line);
    ASSERT_NE(image, nullptr);
    CRenderPropertyData settings;
    CRenderDataSet set;
    ASSERT_EQ(set.Init(image, &settings, 0), S_OK);
    EXPECT_EQ(set.GetChannelKind(0), 2);
    ASSERT_EQ(set.GetRow(0, 0, 1, 1), S_OK);
    EXPECT_EQ(set.GetFlags(), 2);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(Sample(set, x), c.direct[x]) << x;
    std::vector<WORD> slice(8);
    ASSERT_EQ(set.LoadSlice(0, 0, 0, slice.data()), S_OK);
    // The slice is packed in rows of 4, so index 5 is row 1, sample 1: the negative float that
    // became 0.
    EXPECT_EQ(slice[5], c.direct[1]);
    settings.SetStepX(2), settings.SetStepY(2);
    // Changed factors take part through a new Init, here on a set that has already delivered rows
    // of the unreduced image.
    ASSERT_EQ(set.Init(image, &settings, 0), S_OK);
    ASSERT_EQ(set.GetRow(0, 0, 1, 0), S_OK);
    for (int x = 0; x < 2; ++x) EXPECT_EQ(Sample(set, x), c.averaged[x]) << x;
    // Clear comes before the release so that the planes go back while the image is certainly still
    // there.
    set.Clear();
    image->Release();
  }
}

// The planes of a slice stay locked from its first row until ReleaseRow,
// Clear or the destructor; a row of another slice gives the first ones back.
TEST_F(RenderDataSetTest, RowsHoldTheImageUntilTheyAreReleased) {
  const BYTE line[4] = {1, 2, 3, 4};
  IUnknown* image = SmallImage(kImageType8Bit, line);
  ASSERT_NE(image, nullptr);
  // Factor 1 hands out the image's own lines and factor 2 computes rows of its own; both have to
  // hold the planes in the same way.
  for (int factor : {1, 2}) {
    SCOPED_TRACE(factor);
    CRenderPropertyData settings;
    settings.SetStepX(factor), settings.SetStepY(factor);
    {
      CRenderDataSet set;
      ASSERT_EQ(set.Init(image, &settings, 0), S_OK);
      EXPECT_TRUE(LockableElsewhere()) << "nothing held before a row";
      ASSERT_EQ(set.GetRow(0, 0, 0, 0), S_OK);
      EXPECT_FALSE(LockableElsewhere());
      ASSERT_EQ(set.GetRow(0, 0, 1, 0), S_OK);
      // Without reduction sample 1 is the stored 2. With 2 x 2 blocks it is the mean of 3, 4, 3
      // and 4, which is 14 / 4 = 3 after truncation.
      EXPECT_EQ(Sample(set, 1), factor == 1 ? 2 : 3);
      set.ReleaseRow();
      EXPECT_TRUE(LockableElsewhere());
      ASSERT_EQ(set.GetRow(0, 0, 0, 0), S_OK);
      set.Clear();
      EXPECT_TRUE(LockableElsewhere());
      // The set is filled again and left holding a row, so that the end of the scope has something
      // to give back.
      ASSERT_EQ(set.Init(image, &settings, 0), S_OK);
      ASSERT_EQ(set.GetRow(0, 0, 0, 0), S_OK);
    }
    EXPECT_TRUE(LockableElsewhere()) << "given back by the destructor";
  }
  image->Release();
}

// A factor equal to the side is the largest allowed and leaves one sample, 8 / 8 = 1. One more
// would leave 9 > 8 with no complete block and a size of 0, so Init refuses it and records the
// error.
TEST_F(RenderDataSetTest, FactorsAboveTheirSideAreRefused) {
  VolumePhantom phantom;
  ASSERT_TRUE(phantom.Build(8, 4, 2, {PhantomChannel{}}));
  struct Case {
    int x, y, z;
    HRESULT expected;
  };
  for (const Case& c : {Case{8, 4, 2, S_OK}, Case{9, 1, 1, E_INVALIDARG}, Case{1, 5, 1, E_INVALIDARG},
                        Case{1, 1, 3, E_INVALIDARG}}) {
    CRenderPropertyData settings;
    settings.SetStepX(c.x), settings.SetStepY(c.y), settings.SetStepZ(c.z);
    CRenderDataSet set;
    // Cleared for each case so that the code read back below can only come from this Init.
    ClearRecordedError();
    EXPECT_EQ(set.Init(phantom.Image(), &settings, 0), c.expected) << c.x << " " << c.y << " " << c.z;
    if (c.expected < 0) EXPECT_EQ(GetRecordedError(), c.expected);
  }
  CRenderPropertyData settings;
  CRenderDataSet set;
  EXPECT_EQ(set.Init(nullptr, &settings, 0), E_INVALIDARG);
  ASSERT_EQ(set.Init(phantom.Image(), &settings, 0), S_OK);
  // One slice past the end, a negative row and a first index of 1 are refused one after the other,
  // and none of them may leave a row behind.
  EXPECT_EQ(set.GetRow(0, 0, 2, 0), E_UNEXPECTED);
  EXPECT_EQ(set.GetRow(0, 0, 0, -1), E_UNEXPECTED);
  EXPECT_EQ(set.GetRow(1, 0, 0, 0), E_UNEXPECTED);
  EXPECT_EQ(set.GetByteTable(), nullptr);
  EXPECT_EQ(set.GetFlags(), 0);
}

TEST_F(RenderDataSetTest, VoxelSizesAreTheImagesTimesTheFactors) {
  VolumePhantom phantom;
  ASSERT_TRUE(phantom.Build(8, 8, 8, {PhantomChannel{}}, 1e-7, 2e-7, 4e-7));
  CRenderPropertyData settings;
  // The y factor keeps its default of 1. The sizes become 2 * 1e-7, 1 * 2e-7 and 4 * 4e-7, and
  // relative to x that is 1, 1 and 16e-7 / 2e-7 = 8.
  settings.SetStepX(2), settings.SetStepZ(4);
  CRenderDataSet set;
  ASSERT_EQ(set.Init(phantom.Image(), &settings, 0), S_OK);
  EXPECT_DOUBLE_EQ(set.GetVoxelSizeX(false), 2e-7);
  EXPECT_DOUBLE_EQ(set.GetVoxelSizeY(false), 2e-7);
  EXPECT_DOUBLE_EQ(set.GetVoxelSizeZ(false), 16e-7);
  EXPECT_DOUBLE_EQ(set.GetVoxelSizeX(true), 1.0);
  EXPECT_DOUBLE_EQ(set.GetVoxelSizeY(true), 1.0);
  EXPECT_DOUBLE_EQ(set.GetVoxelSizeZ(true), 8.0);
  EXPECT_EQ(set.GetSizeX(), 4);
  EXPECT_EQ(set.GetSizeZ(), 2);
  // An x voxel size of 0 makes the relative sizes 1.0.
  IImageDataProvider* inner = nullptr;
  ASSERT_EQ(phantom.Image()->QueryInterface(IID_PPV_ARGS(&inner)), S_OK);
  auto* uncalibrated = new ForeignImageProvider(inner);
  inner->Release();
  // The relative sizes are quotients by the x size, which a size of 0 does not allow; y and z then
  // fall back to 1.0 although their own sizes are known.
  uncalibrated->voxelSizeX = 0;
  ASSERT_EQ(set.Init(uncalibrated, &settings, 0), S_OK);
  EXPECT_DOUBLE_EQ(set.GetVoxelSizeX(false), 0.0);
  EXPECT_DOUBLE_EQ(set.GetVoxelSizeY(true), 1.0);
  EXPECT_DOUBLE_EQ(set.GetVoxelSizeZ(true), 1.0);
  set.Clear();
  uncalibrated->Release();
}

TEST_F(RenderDataSetTest, SixteenBitSamplesReadAsTwelveBitsWhetherReducedOrNot) {
  VolumePhantom phantom;
  PhantomChannel full;
  full.shape = PhantomChannel::Constant;
  full.bits = 16;
  ASSERT_TRUE(phantom.Build(4, 4, 4, {full}));
  ASSERT_EQ(phantom.Value(0, 0, 0, 0), 65535);
  for (int skip : {0, 1})
    for (int step : {1, 2, 3}) {
      CRenderPropertyData settings;
      settings.SetStepX(step), settings.SetStepY(step), settings.SetStepZ(step);
      settings.SetSubsampleBySkipping(skip);
      CRenderDataSet set;
      ASSERT_EQ(set.Init(phantom.Image(), &settings, 0), S_OK);
      ASSERT_EQ(set.GetRow(0, 0, 0, 0), S_OK);
      EXPECT_EQ(set.GetChannelKind(0), 2);
      EXPECT_EQ(static_cast<const WORD*>(set.GetByteTable())[0], 4095) << "step " << step << " skip " << skip;
    }
}

TEST_F(RenderDataSetTest, WholeSlicesHoldTheRowsOfGetRow) {
  for (int step : {1, 2})
    for (int bits : {8, 16}) {
      SCOPED_TRACE(testing::Message() << "step " << step << ", " << bits << " bits");
      VolumePhantom phantom;
      PhantomChannel noise{PhantomChannel::Noise};
      noise.bits = bits;
      ASSERT_TRUE(phantom.Build(9, 6, 4, {noise}));
      CRenderPropertyData settings;
      settings.SetStepY(step);
      CRenderDataSet set;
      ASSERT_EQ(set.Init(phantom.Image(), &settings, 0), S_OK);
      const int bytes = bits == 8 ? 1 : 2;
      // LoadSlice writes rows without padding between them: 9 bytes each for 8 bits, 18 for 16
      // bits. The buffer must hold this length times the reduced number of rows.
      const size_t row = static_cast<size_t>(set.GetSizeX()) * bytes;
      std::vector<BYTE> slice(row * set.GetSizeY());
      for (int z = 0; z < set.GetSizeZ(); ++z) {
        ASSERT_EQ(set.LoadSlice(0, 0, z, slice.data()), S_OK);
        for (int y = 0; y < set.GetSizeY(); ++y) {
          ASSERT_EQ(set.GetRow(0, 0, z, y), S_OK);
          ASSERT_EQ(std::memcmp(slice.data() + y * row, set.GetByteTable(), row), 0) << z << "," << y;
        }
      }
      EXPECT_EQ(set.LoadSlice(0, 0, 4, slice.data()), E_UNEXPECTED);
    }
}

TEST_F(RenderDataSetTest, CopiesReadTheSameRowsAndMovesNeedTheSameRowLength) {
  VolumePhantom small, other, large;
  ASSERT_TRUE(small.Build(6, 4, 4, {PhantomChannel{PhantomChannel::RampX}}));
  ASSERT_TRUE(other.Build(6, 4, 4, {PhantomChannel{PhantomChannel::Noise}}));
  ASSERT_TRUE(large.Build(8, 4, 4, {PhantomChannel{PhantomChannel::RampY}}));
  CRenderPropertyData settings;
  settings.SetStepY(2);
  CRenderDataSet a, copy;
  // The 7 is the caller's flag; it does not affect the rows here and has to travel with a copy.
  ASSERT_EQ(a.Init(small.Image(), &settings, 7), S_OK);
  EXPECT_TRUE(copy.CopyFrom(&a));
  // Copying a set onto itself must succeed and leave it whole, which the flag and the row read
  // below depend on.
  EXPECT_TRUE(copy.CopyFrom(&copy));
  EXPECT_EQ(copy.GetFlag(), 7);
  ASSERT_EQ(copy.GetRow(0, 0, 3, 1), S_OK);
  ASSERT_EQ(a.GetRow(0, 0, 3, 1), S_OK);
  EXPECT_NE(copy.GetByteTable(), a.GetByteTable()) << "rows of their own";
  EXPECT_EQ(std::memcmp(copy.GetByteTable(), a.GetByteTable(), 6), 0);
  // A null source is no error: the copy succeeds and empties the set, after which GetRow is
  // refused.
  EXPECT_TRUE(copy.CopyFrom(nullptr));
  EXPECT_EQ(copy.GetSizeX(), 0);
  EXPECT_EQ(copy.GetChannelCount(), 0);
  EXPECT_EQ(copy.GetRow(0, 0, 0, 0), E_UNEXPECTED);

  CRenderDataSet wide;
  ASSERT_EQ(wide.Init(large.Image(), &settings, 0), S_OK);
  ClearRecordedError();
  // Rows of 8 samples do not fit a set whose rows have 6. The refusal has to leave both sides as
  // they were, so a still reports 6 and wide still delivers rows.
  EXPECT_EQ(a.MoveFrom(&wide), E_INVALIDARG);
  EXPECT_EQ(a.MoveFrom(nullptr), E_INVALIDARG);
  EXPECT_EQ(a.GetSizeX(), 6);
  ASSERT_EQ(wide.GetRow(0, 0, 0, 1), S_OK) << "nothing taken";
  // With a y factor of 2, reduced row 1 is the mean of stored rows 2 and 3.
  EXPECT_EQ(static_cast<const BYTE*>(wide.GetByteTable())[0], (large.Value(0, 0, 2, 0) + large.Value(0, 0, 3, 0)) / 2);

  CRenderDataSet b;
  ASSERT_EQ(b.Init(other.Image(), &settings, 0), S_OK);
  ASSERT_EQ(b.GetRow(0, 0, 2, 1), S_OK);
  // Remembered before the move, because b has no table afterwards.
  const BYTE held = static_cast<const BYTE*>(b.GetByteTable())[4];
  ASSERT_EQ(a.MoveFrom(&b), S_OK);
  EXPECT_EQ(a.GetFlags(), 1) << "the row comes along";
  EXPECT_EQ(static_cast<const BYTE*>(a.GetByteTable())[4], held);
  EXPECT_EQ(b.GetByteTable(), nullptr);
  EXPECT_EQ(b.GetChannelCount(), 0);
  ASSERT_EQ(a.GetRow(0, 0, 1, 0), S_OK) << "the other's image";
  EXPECT_EQ(static_cast<const BYTE*>(a.GetByteTable())[5], (other.Value(0, 5, 0, 1) + other.Value(0, 5, 1, 1)) / 2);
}

// A walk that steps across slices row by row, coming back to slices read
// before and ranging over more of them than are kept: every row holds the
// stored samples, at most a few planes stay locked, DropRow keeps them for
// the next rows, ReleaseRow gives them all back, and a move takes them along.
TEST_F(RenderDataSetTest, RowsAcrossSlicesKeepAFewPlanesLockedUntilReleased) {
  const int X = 5, Y = 3, Z = 24;
  const int types[] = {kImageType8Bit};
  ASSERT_EQ(store_->Allocate(1, 1, Z, Y, X, types, 0, nullptr), 1);
  // 13 is odd, so 13 * z modulo 256 differs for all 24 slices, and a row taken from a wrong slice
  // cannot match at the same x and y.
  auto stored = [](int x, int y, int z) { return (x + 7 * y + 13 * z) & 0xFF; };
  for (int z = 0; z < Z; ++z)
    for (int y = 0; y < Y; ++y) {
      BYTE line[X];
      for (int x = 0; x < X; ++x) line[x] = static_cast<BYTE>(stored(x, y, z));
      ASSERT_EQ(store_->WriteLine(0, 0, z, y, X, kImageType8Bit, line), 1);
    }
  CImageDataBridge* bridge = nullptr;
  ASSERT_EQ(CreateImageDataBridge(&bridge), S_OK);
  // The bridge pointer is kept beside the image, unlike in SmallImage, because LockedSlotCount is
  // read from it. It stays valid only until the image is released at the end.
  bridge->SetStore(store_);
  IUnknown* image = nullptr;
  ASSERT_EQ(bridge->QueryInterface(IID_PPV_ARGS(&image)), S_OK);
  struct Case {
    const char* name;
    int stepZ;
  };
  for (const Case& c : {Case{"direct", 1}, Case{"every second slice", 2}}) {
    SCOPED_TRACE(c.name);
    CRenderPropertyData settings;
    settings.SetStepZ(c.stepZ);
    // With skipping, reduced slice z is stored slice z * stepZ itself, so the expected samples
    // need no mean.
    settings.SetSubsampleBySkipping(1);
    CRenderDataSet set;
    ASSERT_EQ(set.Init(image, &settings, 0), S_OK);
    const int n = set.GetSizeZ();
    // Up and down, then strides that revisit slices out of order.
    std::vector<int> walk;
    for (int z = 0; z < n; ++z) walk.push_back(z);
    for (int z = n - 1; z >= 0; --z) walk.push_back(z);
    // 5 shares no factor with 24 or 12, so n strides reach every slice once: for 12 the order is
    // 0, 5, 10, 3, 8, 1 and so on. Three rounds bring back slices whose planes were given up in
    // between.
    for (int i = 0; i < 3 * n; ++i) walk.push_back(i * 5 % n);
    int most = 0;
    for (size_t i = 0; i < walk.size(); ++i) {
      const int z = walk[i], y = static_cast<int>(i % Y);
      ASSERT_EQ(set.GetRow(0, 0, z, y), S_OK) << z;
      for (int x = 0; x < X; ++x) ASSERT_EQ(Sample(set, x), stored(x, y, z * c.stepZ)) << x << "," << y << "," << z;
      // Dropping the row at every fourth step shows that the next GetRow works equally well with
      // and without a current row.
      if (i % 4 == 0) set.DropRow();
      most = std::max(most, bridge->LockedSlotCount());
    }
    // At least 2 proves that planes are kept beyond the current slice; at most 8 keeps the number
    // bounded while the walk covers 24 or 12 slices.
    EXPECT_GE(most, 2);
    EXPECT_LE(most, 8);
    set.DropRow();
    EXPECT_EQ(set.GetByteTable(), nullptr);
    const int held = bridge->LockedSlotCount();
    EXPECT_GT(held, 0) << "kept over DropRow";
    CRenderDataSet moved;
    moved.TakeFrom(&set);
    // An unchanged count means the planes changed owner without being unlocked, so set must not
    // give them back a second time when it is destroyed.
    EXPECT_EQ(bridge->LockedSlotCount(), held);
    ASSERT_EQ(moved.GetRow(0, 0, walk.back(), 1), S_OK);
    EXPECT_EQ(Sample(moved, 2), stored(2, 1, walk.back() * c.stepZ));
    moved.ReleaseRow();
    EXPECT_EQ(bridge->LockedSlotCount(), 0);
    EXPECT_TRUE(LockableElsewhere());
    // A row is taken once more so that the destructor of moved has planes to return, which is
    // checked after the loop.
    ASSERT_EQ(moved.GetRow(0, 0, 1, 0), S_OK);
  }
  EXPECT_EQ(bridge->LockedSlotCount(), 0) << "given back by the destructor";
  image->Release();
}

}  // namespace
