// The volume texture builder: tile lengths and the cost choice, the slice
// and brick layout against the recording device, and the texels taken out
// of a real image store (clipping, sampling steps, all three section
// kinds, lookup tables per format, the channel mix, two-byte samples above
// 4095 and two-byte texels without a table).
#include "dataserver/render3d/stages/VolumeTextureBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/image/ImageDataBridge.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/render3d/stages/TexelRowShares.h"
#include "dataserver/render3d/testing/FakeRenderDevice.h"
#include "platform/base/WorkerPool.h"

namespace yrel::testing {
namespace {

// A recording volume whose channel c holds value(c, x, y, z); 32-bit and
// float channels are written as their own type.
class TestVolume {
 public:
  // Allocate takes the sizes from the outside in: channels, one time point, z, y, x. 8-, 12- and
  // 16-bit channels are written a whole z plane at a time, the wider ones line by line, which is
  // why the first two buffers hold sx * sy samples and the last two a single line.
  TestVolume(int sx, int sy, int sz, std::vector<int> types, std::function<double(int, int, int, int)> value) {
    store_ = new CImageDataStore;
    EXPECT_EQ(store_->Allocate(static_cast<int>(types.size()), 1, sz, sy, sx, types.data(), 0, nullptr), 1);
    // Three different voxel sizes, so that a corner position computed with the wrong axis cannot
    // pass for the right one in the layout tests.
    store_->SetVoxelSize(2e-7, 3e-7, 5e-7);
    std::vector<uint8_t> bytes(static_cast<size_t>(sx) * sy);
    std::vector<uint16_t> words(bytes.size());
    std::vector<DWORD> dwords(static_cast<size_t>(sx));
    std::vector<float> floats(dwords.size());
    for (int c = 0; c < static_cast<int>(types.size()); ++c)
      for (int z = 0; z < sz; ++z) {
        if (types[c] == kImageType32Bit || types[c] == kImageTypeFloat) {
          for (int y = 0; y < sy; ++y) {
            // Both line buffers are filled whatever the type is; the flag below picks the one
            // whose element type matches the channel.
            for (int x = 0; x < sx; ++x)
              dwords[x] = static_cast<DWORD>(value(c, x, y, z)), floats[x] = static_cast<float>(value(c, x, y, z));
            const bool real = types[c] == kImageTypeFloat;
            EXPECT_EQ(store_->WriteLine(c, 0, z, y, sx, types[c],
                                        real ? static_cast<const void*>(floats.data()) : dwords.data()),
                      1);
          }
          continue;
        }
        for (int y = 0; y < sy; ++y)
          for (int x = 0; x < sx; ++x) {
            bytes[size_t(y) * sx + x] = static_cast<uint8_t>(value(c, x, y, z));
            words[size_t(y) * sx + x] = static_cast<uint16_t>(value(c, x, y, z));
          }
        const bool eight = types[c] == kImageType8Bit;
        // The bit depth passed tells the store how to take the buffer: 8 goes with the bytes, 12
        // and 16 with the two-byte words.
        EXPECT_EQ(store_->WriteRegion(c, 0, 0, z, 0, sx, sy, 1, 1, eight ? 8 : types[c] == kImageType12Bit ? 12 : 16,
                                      eight ? static_cast<const void*>(bytes.data()) : words.data()),
                  1);
      }
    CImageDataBridge* bridge = nullptr;
    EXPECT_EQ(CreateImageDataBridge(&bridge), S_OK);
    bridge->SetStore(store_);
    bridge->QueryInterface(IID_PPV_ARGS(&image_));
    source.Attach(image_);
  }
  ~TestVolume() {
    // The source is a member and is destroyed only after this body has run, so it has to let go of
    // the image before the reference taken by QueryInterface is given back.
    source.Attach(nullptr);
    if (image_) image_->Release();
    store_->Release();
  }
  CImageSource source;
  CImageDataStore* Store() const { return store_; }

 private:
  CImageDataStore* store_ = nullptr;
  IUnknown* image_ = nullptr;
};

// The rule checked besides the listed tiles: n tiles in a row cover 1 + the sum of (t - 1)
// samples, since the last sample of one is the first of the next. For 600 the tiles 512, 64, 16,
// 8, 8 cover 1 + 511 + 63 + 15 + 7 + 7 = 604, while without the last 8 they would reach 597.
TEST(VolumeTextureTiles, SplitsCoverTheLengthWithNeighboursSharingOneSample) {
  struct Case {
    int length, minimum, maximum;
    std::vector<int> tiles;
  } cases[] = {
      {600, 8, 512, {512, 64, 16, 8, 8}},
      {64, 8, 512, {64}},
      {65, 8, 512, {64, 8}},
      {1, 8, 512, {8}},
      {20, 8, 8, {8, 8, 8}},
      {513, 8, 1000, {512, 8}},  // the largest power of two not above the maximum
  };
  for (const Case& c : cases) {
    // The list starts with a stray entry, so the comparison also shows that earlier contents are
    // replaced and not appended to.
    std::vector<int> list{99};
    EXPECT_EQ(CVolumeTextureBuilder::SplitIntoTiles(list, c.length, c.minimum, c.maximum), S_OK);
    EXPECT_EQ(list, c.tiles) << c.length;
    int covered = 1;
    for (int t : list) covered += t - 1;
    EXPECT_GE(covered, c.length);
  }
  std::vector<int> list;
  ClearRecordedError();
  // A minimum above the maximum leaves no tile length to choose. The failure has to be both
  // returned and recorded, hence the cleared record before the call.
  EXPECT_EQ(CVolumeTextureBuilder::SplitIntoTiles(list, 10, 16, 8), E_UNEXPECTED);
  EXPECT_EQ(GetRecordedError(), E_UNEXPECTED);
}

// By the figures in the cases, an axis costs its number of tiles times the square of their summed
// length, and the two axes multiply. For 65 samples in equal tiles that is 10 x 80^2 = 64000 for
// 8s, 5 x 80^2 = 32000 for 16s, 3 x 96^2 = 27648 for 32s and 2 x 128^2 = 32768 for 64s, all above
// the 16384 of a single 128. Mixed lengths such as 64 and 8 are open to devices that take
// non-square textures.
TEST(VolumeTextureTiles, TheCheapestCandidateWinsWithEqualEdgesOnSquareDevices) {
  struct Case {
    int a, b, depth;
    bool square;
    std::vector<int> tilesA, tilesB;
  } cases[] = {
      // 2 x 72^2 per axis beats one 128 tile (16384).
      {65, 65, 1, false, {64, 8}, {64, 8}},
      // Square: 128 wins over ten 8s, five 16s, three 32s and two 64s.
      {65, 65, 1, true, {128}, {128}},
      {64, 1, 64, false, {64}, {8}},
      // Square: nine 8s and one 8 (9 x 72^2 x 8^2) beat 64 x 64.
      {64, 1, 64, true, {8, 8, 8, 8, 8, 8, 8, 8, 8}, {8}},
  };
  for (const Case& c : cases) {
    std::vector<int> a, b;
    ASSERT_EQ(CVolumeTextureBuilder::ChooseTiles2D(a, b, c.a, c.b, c.depth, 8, 512, c.square), S_OK);
    EXPECT_EQ(a, c.tilesA) << c.a << "x" << c.b << (c.square ? " square" : "");
    EXPECT_EQ(b, c.tilesB) << c.a << "x" << c.b << (c.square ? " square" : "");
  }
  std::vector<int> x, y, z;
  // For 65 samples the plain sums are 128 for one tile and 64 + 8 = 72 for two, so two tiles cost
  // 2 x 72 = 144 against 128. With squares, as for slices, the same two would win.
  ASSERT_EQ(CVolumeTextureBuilder::ChooseTiles3D(x, y, z, 65, 64, 1, 8, 512, false), S_OK);
  EXPECT_EQ(x, (std::vector<int>{128})) << "1 x 128 beats 2 x 72: the brick cost is not squared";
  EXPECT_EQ(y, (std::vector<int>{64}));
  EXPECT_EQ(z, (std::vector<int>{8}));
  ASSERT_EQ(CVolumeTextureBuilder::ChooseTiles3D(x, y, z, 65, 64, 1, 8, 512, true), S_OK);
  // On a square device the edge is shared by the three axes, so comparing the first tile of each
  // is enough to show a cube.
  EXPECT_EQ(x.front(), y.front());
  EXPECT_EQ(y.front(), z.front());
  EXPECT_EQ(CVolumeTextureBuilder::ChooseTiles2D(x, y, 10, 10, 1, 16, 8, false), E_UNEXPECTED);
}

class VolumeTextureLayout : public ::testing::Test {
 protected:
  void SetUp() override { ClearRecordedError(); }
  void TearDown() override {
    device->Release();
    ClearRecordedError();
  }
  // googletest makes a new fixture for each test, so the capabilities a test changes on its device
  // do not reach the next one. TearDown gives back the reference held here.
  FakeRenderDevice* device = new FakeRenderDevice;
  CVolumeTextureBuilder builder;
  CRenderPropertyData settings;
};

TEST_F(VolumeTextureLayout, AFlatVolumeGetsOneZTileAndThinYAndXTiles) {
  TestVolume volume(64, 64, 1, {kImageType8Bit}, [](int, int, int, int) { return 1; });
  std::vector<CSliceTexture> records;
  ASSERT_EQ(builder.LayoutSliceTextures(records, volume.source, settings, kTexelRgba, device), S_OK);
  // The records come in stack order: the single z section first, then 64 y sections, then 64 x
  // sections. The indices below rest on that: 1 + 10 is y section 10, and 1 + 64 + 5 is x section
  // 5.
  ASSERT_EQ(records.size(), 1u + 64u + 64u);
  const CSliceTexture& z = records[0];
  EXPECT_EQ(z.axis, 0);
  EXPECT_EQ(z.width, 64);
  EXPECT_EQ(z.height, 64);
  EXPECT_EQ(z.cz, 1);
  EXPECT_EQ(z.format, kTexelRgba);
  // Corners: origin, +x, +y, +x+y at the physical sample positions.
  EXPECT_FLOAT_EQ(z.corners[3].x, float(63 * 2e-7));
  // Corners lie on sample positions, so 64 samples span 63 voxel steps and not 64.
  EXPECT_FLOAT_EQ(z.corners[3].y, float(63 * 3e-7));
  EXPECT_FLOAT_EQ(z.corners[3].s, 1.f);
  EXPECT_FLOAT_EQ(z.corners[1].t, 0.f);
  EXPECT_FLOAT_EQ(z.corners[0].nz, 1.f);
  const CSliceTexture& y = records[1 + 10];
  EXPECT_EQ(y.axis, 1);
  EXPECT_EQ(y.y0, 10);
  EXPECT_EQ(y.width, 64);
  EXPECT_EQ(y.height, 8) << "8 samples high for the single z sample";
  // The tile keeps its full 8 rows although the volume has one z sample, so its upper corners lie
  // 7 steps up, beyond the volume. Extraction fills such rows with zeros.
  EXPECT_FLOAT_EQ(y.corners[2].z, float(7 * 5e-7));
  EXPECT_FLOAT_EQ(y.corners[0].ny, 1.f);
  const CSliceTexture& x = records[1 + 64 + 5];
  EXPECT_EQ(x.axis, 2);
  EXPECT_EQ(x.x0, 5);
  EXPECT_EQ(x.cx, 1);
  EXPECT_EQ(x.width, 64);
  // In an x section the columns run along y and the rows along z, so corner 1, the one at the end
  // of the first row, moves along y.
  EXPECT_FLOAT_EQ(x.corners[1].y, float(63 * 3e-7));
  EXPECT_FLOAT_EQ(x.corners[0].nx, 1.f);
}

TEST_F(VolumeTextureLayout, SquareDevicesSmallRangesStepsAndBricks) {
  TestVolume volume(65, 40, 9, {kImageType8Bit}, [](int, int, int, int) { return 1; });
  device->caps.nonSquare = false;
  std::vector<CSliceTexture> records;
  ASSERT_EQ(builder.LayoutSliceTextures(records, volume.source, settings, kTexelBgra, device), S_OK);
  // A device without non-square textures gets width equal to height in the records of all three
  // stacks, although the volume is 65 x 40 x 9.
  for (const CSliceTexture& r : records) EXPECT_EQ(r.width, r.height);
  device->caps.nonSquare = true;
  device->caps.textureMax = 4;
  EXPECT_EQ(builder.LayoutSliceTextures(records, volume.source, settings, kTexelBgra, device), E_UNEXPECTED)
      << "the minimum is raised to 8";
  // The limit has to go back up before the next layouts, which would otherwise fail for the same
  // reason as the one above.
  device->caps.textureMax = 2048;
  settings.SetStepX(2);
  ASSERT_EQ(builder.LayoutSliceTextures(records, volume.source, settings, kTexelBgra, device), S_OK);
  // Whole division drops the remainder: the used samples are 0, 2, up to 62, and sample 64 is left
  // out. A step of 2 also doubles the distance between texels to 4e-7, so the last column lies at
  // 31 x 4e-7.
  EXPECT_EQ(records[0].width, 32) << "65 / 2 = 32 used samples";
  EXPECT_FLOAT_EQ(records[0].corners[1].x, float(31 * 4e-7));
  EXPECT_EQ(builder.LayoutSliceTextures(records, volume.source, settings, kTexelBgra, nullptr), E_INVALIDARG);

  // The step of 2 along x is still set here, so the bricks are laid out over 32 used samples in
  // that direction.
  std::vector<CBrickTexture> bricks;
  ASSERT_EQ(builder.LayoutBrickTextures(bricks, volume.source, settings, kTexelRgba, device), S_OK);
  ASSERT_FALSE(bricks.empty());
  const CBrickTexture& first = bricks[0];
  // A brick carries a stack of sections for each viewing axis, with one section per texel layer.
  // The last layer of a stack has texture coordinate 1, as the checks on r and s below show.
  EXPECT_EQ(first.zSlices.size(), size_t(first.depth));
  EXPECT_EQ(first.ySlices.size(), size_t(first.height));
  EXPECT_EQ(first.xSlices.size(), size_t(first.width));
  EXPECT_FLOAT_EQ(first.zSlices.back().corners[0].r, 1.f);
  EXPECT_FLOAT_EQ(first.ySlices[0].corners[3].s, 1.f);
  EXPECT_FLOAT_EQ(first.xSlices.back().corners[0].s, 1.f);
  device->caps.textures3d = false;  // a 0..0 range
  EXPECT_EQ(builder.LayoutBrickTextures(bricks, volume.source, settings, kTexelRgba, device), E_UNEXPECTED);
}

TEST(VolumeTextureBrick, AMoveLeavesTheSourceZeroAndACopyKeepsBoth) {
  CBrickTexture source;
  source.textureId = 7, source.width = 16, source.height = 8, source.depth = 4, source.x0 = 3;
  source.zSlices.resize(4);
  CBrickTexture target;
  // A move hands over the section lists and resets the source to zero, texture id included, so
  // that one texture does not end up with two holders.
  target.MoveFrom(&source);
  EXPECT_EQ(target.textureId, 7u);
  EXPECT_EQ(target.width, 16);
  EXPECT_EQ(target.x0, 3);
  EXPECT_EQ(target.zSlices.size(), 4u);
  EXPECT_EQ(source.textureId, 0u);
  EXPECT_EQ(source.width, 0);
  EXPECT_EQ(source.format, 0);
  EXPECT_TRUE(source.zSlices.empty());
  CBrickTexture copy;
  EXPECT_TRUE(copy.CopyFrom(&target));
  EXPECT_EQ(copy.zSlices.size(), 4u);
  EXPECT_EQ(target.zSlices.size(), 4u);
  // Copying from null succeeds and empties the target, whose width was 16 until this call.
  EXPECT_TRUE(copy.CopyFrom(nullptr));
  EXPECT_EQ(copy.width, 0);
}

class VolumeTexels : public ::testing::Test {
 protected:
  void SetUp() override { ClearRecordedError(); }
  static CSliceTexture Record(int axis, int width, int height, int x0, int y0, int z0, int format) {
    CSliceTexture r;
    r.axis = axis, r.width = width, r.height = height, r.x0 = x0, r.y0 = y0, r.z0 = z0, r.format = format;
    return r;
  }
  // One builder serves all extractions of a test, so what it keeps from one call is present in the
  // next. Tests that need an independent answer make a second builder.
  CVolumeTextureBuilder builder;
  CRenderPropertyData settings;
  std::vector<BYTE> texels;
};

// value = x + 10 y + 60 z, 10 x 6 x 3 samples.
int Ramp(int, int x, int y, int z) { return x + 10 * y + 60 * z; }

// Ramp gives each sample of the volume its own value, from 0 to 9 + 50 + 120 = 179, so it fits a
// byte and a wrong sample shows as a wrong number. In the four cases no sample inside the volume
// is 0, so a zero texel can only mean one beyond it.
TEST_F(VolumeTexels, EachSectionKindReadsItsSamplesAndZeroesBeyondTheVolume) {
  TestVolume volume(10, 6, 3, {kImageType8Bit}, Ramp);
  struct Case {
    int axis, x0, y0, z0;
    // the sample at texel (column c, row r), or -1 beyond the volume
    std::function<int(int, int)> expected;
  } cases[] = {
      {0, 0, 0, 1, [](int c, int r) { return c < 10 && r < 6 ? Ramp(0, c, r, 1) : -1; }},
      {0, 8, 4, 2, [](int c, int r) { return c < 2 && r < 2 ? Ramp(0, 8 + c, 4 + r, 2) : -1; }},
      {1, 0, 5, 0, [](int c, int r) { return c < 10 && r < 3 ? Ramp(0, c, 5, r) : -1; }},
      {2, 7, 1, 1, [](int c, int r) { return c < 5 && r < 2 ? Ramp(0, 7, 1 + c, 1 + r) : -1; }},
  };
  for (const Case& c : cases) {
    const CSliceTexture record = Record(c.axis, 16, 8, c.x0, c.y0, c.z0, kTexelPalette);
    ASSERT_EQ(builder.ExtractSlice(texels, record, nullptr, settings, volume.source), S_OK);
    for (int r = 0; r < 8; ++r)
      for (int col = 0; col < 16; ++col) {
        // In the second case the tile starts at (8, 4), so two columns and two rows are left
        // inside. Texel (1, 1) is sample (9, 5, 2) = 9 + 50 + 120 = 179, and texel (2, 0) is
        // already zero.
        const int want = c.expected(col, r);
        ASSERT_EQ(texels[size_t(r) * 16 + col], want < 0 ? 0 : want) << "axis " << c.axis << " (" << col << ", " << r << ")";
      }
  }
  // A tile wholly beyond the volume is all zero.
  ASSERT_EQ(builder.ExtractSlice(texels, Record(0, 8, 8, 0, 0, 5, kTexelPalette), nullptr, settings, volume.source),
            S_OK);
  // The buffer keeps the 128 bytes of the earlier tiles, and the 8 x 8 record owns the first 64.
  for (int i = 0; i < 64; ++i) EXPECT_EQ(texels[i], 0);
  // The section kinds are 0, 1 and 2; another axis is refused and not read as one of them.
  EXPECT_EQ(builder.ExtractSlice(texels, Record(3, 8, 8, 0, 0, 0, kTexelPalette), nullptr, settings, volume.source),
            E_UNEXPECTED);
}

TEST_F(VolumeTexels, SamplingStepsPickEveryStepthSample) {
  TestVolume volume(10, 6, 3, {kImageType8Bit}, Ramp);
  settings.SetStepX(2);
  settings.SetStepY(3);
  // Tile origins count used samples, not recorded ones: x0 = 1 with a step of 2 starts at sample
  // 2. Texel (3, 1) is therefore sample (8, 3, 2) = 8 + 30 + 120 = 158.
  ASSERT_EQ(builder.ExtractSlice(texels, Record(0, 8, 8, 1, 0, 2, kTexelPalette), nullptr, settings, volume.source),
            S_OK);
  // 5 x 2 used samples; from used x 1: samples 2, 4, 6, 8.
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c)
      EXPECT_EQ(texels[size_t(r) * 8 + c], c < 4 && r < 2 ? Ramp(0, 2 * (1 + c), 3 * r, 2) : 0) << c << "," << r;
}

TEST_F(VolumeTexels, TwoByteSamplesAboveTheirRangeAreClampedAndTexelsWithoutATableGetFullAlpha) {
  // 16-bit samples up to 65535.
  TestVolume volume(4, 1, 1, {kImageType16Bit}, [](int, int x, int, int) { return x == 0 ? 16 : x == 1 ? 4095 : x == 2 ? 5000 : 65535; });
  ASSERT_EQ(builder.ExtractSlice(texels, Record(0, 4, 1, 0, 0, 0, kTexelIntensityAlpha), nullptr, settings, volume.source),
            S_OK);
  // Two bytes a texel, intensity then alpha. Without a table the sample is limited to 4095 and
  // shifted right by 4, so 16 gives 1 and 4095 gives 255, as do 5000 and 65535. The whole vector
  // can be compared because this is the first extraction into an empty buffer.
  EXPECT_EQ(texels, (std::vector<BYTE>{1, 255, 255, 255, 255, 255, 255, 255}));
  // With a 4096-entry table: above 4095 reads the last entry.
  CVolumeLookupTables tables;
  ASSERT_EQ(builder.BuildLookupTables(tables, volume.source, settings, false, kTexelPalette), S_OK);
  ASSERT_EQ(tables.entries[0], 4096);
  ASSERT_EQ(builder.ExtractSlice(texels, Record(0, 4, 1, 0, 0, 0, kTexelPalette), &tables, settings, volume.source),
            S_OK);
  EXPECT_EQ(texels[0], tables.tables[0][16]);
  EXPECT_EQ(texels[1], tables.tables[0][4095]);
  EXPECT_EQ(texels[2], tables.tables[0][4095]);
  EXPECT_EQ(texels[3], tables.tables[0][4095]);
  // Forced 8-bit tables: the sample scaled into 256 entries, still inside.
  ASSERT_EQ(builder.BuildLookupTables(tables, volume.source, settings, true, kTexelPalette), S_OK);
  ASSERT_EQ(tables.entries[0], 256);
  ASSERT_EQ(builder.ExtractSlice(texels, Record(0, 4, 1, 0, 0, 0, kTexelPalette), &tables, settings, volume.source),
            S_OK);
  // With 256 entries the index is the limited sample shifted right by 4: 16 reads entry 1, and
  // 65535 is limited to 4095 and reads entry 255.
  EXPECT_EQ(texels[0], tables.tables[0][1]);
  EXPECT_EQ(texels[3], tables.tables[0][255]);
}

TEST_F(VolumeTexels, TwelveBitRecordingsAreReadAsTheirSamplesAloneAndMixed) {
  // x + 500 y + 1500 z up to 4095, two 12-bit channels.
  const auto value = [](int c, int x, int y, int z) { return std::min(4095, c * 7 + x + 500 * y + 1500 * z); };
  TestVolume volume(4, 3, 3, {kImageType12Bit, kImageType12Bit}, value);
  CVolumeLookupTables tables;
  ASSERT_EQ(builder.BuildLookupTables(tables, volume.source, settings, false, kTexelPalette), S_OK);
  ASSERT_EQ(tables.entries[0], 4096);
  // A one-byte texel holds a single channel, so the second one is switched off until the format
  // changes to four bytes.
  settings.SetChannelEnabled(1, 0);
  for (int axis = 0; axis < 3; ++axis) {
    const CSliceTexture record = Record(axis, 4, 4, 0, 0, 0, kTexelPalette);
    ASSERT_EQ(builder.ExtractSlice(texels, record, &tables, settings, volume.source), S_OK) << "axis " << axis;
    for (int r = 0; r < 3; ++r)
      for (int col = 0; col < 3; ++col) {
        // This line spells out which sample a texel shows. Columns run along x in z and y sections
        // and along y in x sections; rows run along y in z sections and along z in the other two.
        const int sample = axis == 0 ? value(0, col, r, 0) : axis == 1 ? value(0, col, 0, r) : value(0, 0, col, r);
        EXPECT_EQ(texels[size_t(r) * 4 + col], tables.tables[0][sample]) << "axis " << axis << " " << col << "," << r;
      }
  }
  // Both channels mixed, without tables: each sample's byte (>> 4) weighs it.
  settings.SetChannelEnabled(1, 1);
  ASSERT_EQ(builder.ExtractSlice(texels, Record(0, 4, 4, 0, 0, 2, kTexelRgba), nullptr, settings, volume.source),
            S_OK);
  const int a = value(0, 1, 0, 2) >> 4, b = value(1, 1, 0, 2) >> 4;
  // The mean uses a truncated 16-bit reciprocal, and the shift applies to the whole sum because +
  // binds tighter than >>. Here a = 3001 >> 4 = 187 and b = 3008 >> 4 = 188, so 65536 / 375 = 174
  // and (34969 + 35344) x 174 + 2, shifted, gives 186, a little under the true 187.5. The test
  // expects this rounding exactly.
  const int mean = (a * a + b * b) * (65536 / (a + b)) + 2 >> 16;
  // Byte 4 is the first byte of the texel in column 1, at four bytes a texel.
  EXPECT_EQ(texels[4], mean);
}

TEST_F(VolumeTexels, FloatRecordingsAreReadAsTheirOwnTypeAndNarrowedToTwelveBits) {
  // Two float channels; samples below 0, fractions and samples above 4095
  // on every line. (The store copies no float regions, so they are read in
  // place only.)
  const auto value = [](int c, int x, int y, int z) -> double {
    return -300.0 + 1500.0 * x + 200.0 * y + 700.0 * z + (c == 1 ? 0.75 - 40.0 * x : 0.0);
  };
  // Samples are limited to 0..4095 first and then lose their fraction. Channel 1 at x = 1, y = z =
  // 0 holds 1160.75 and becomes 1160; at x = 0 the value is below zero and becomes 0.
  const auto narrowed = [&](int c, int x, int y, int z) {
    return static_cast<int>(std::clamp(value(c, x, y, z), 0.0, 4095.0));
  };
  TestVolume volume(4, 3, 3, {kImageTypeFloat, kImageTypeFloat}, value);
  CImageSource& image = volume.source;
  CVolumeLookupTables tables;
  ASSERT_EQ(builder.BuildLookupTables(tables, image, settings, false, kTexelPalette), S_OK);
  ASSERT_EQ(tables.entries, (std::vector<int>{4096, 4096}));
  settings.SetStepX(1);
  for (int c = 0; c < 2; ++c) {
    // One channel is on at a time, because these tiles have one-byte texels, which cannot take a
    // mix.
    settings.SetChannelEnabled(c, 1);
    settings.SetChannelEnabled(1 - c, 0);
    for (int axis = 0; axis < 3; ++axis)
      for (bool table : {true, false}) {
        const CSliceTexture record = Record(axis, 4, 4, 0, 0, 0, kTexelPalette);
        ASSERT_EQ(builder.ExtractSlice(texels, record, table ? &tables : nullptr, settings, image), S_OK)
            << "channel " << c << " axis " << axis;
        // The volume is 4 x 3 x 3. Columns of an x section run along y and so end at 3, while rows
        // end at 3 for the three section kinds.
        const int columns = axis == 2 ? 3 : 4;
        for (int r = 0; r < 4; ++r)
          for (int col = 0; col < 4; ++col) {
            int want = 0;
            if (r < 3 && col < columns) {
              const int sample = axis == 0   ? narrowed(c, col, r, 0)
                                 : axis == 1 ? narrowed(c, col, 0, r)
                                             : narrowed(c, 0, col, r);
              // Without a table the byte is the narrowed sample without its low four bits: 1160 >>
              // 4 = 72.
              want = table ? tables.tables[c][sample] : sample >> 4;
            }
            EXPECT_EQ(texels[size_t(r) * 4 + col], want)
                << "channel " << c << " axis " << axis << (table ? " table " : " ") << col << "," << r;
          }
      }
  }
  // Both mixed in a brick, with a sampling step: each weighed by its
  // narrowed sample.
  settings.SetChannelEnabled(0, 1);
  settings.SetChannelEnabled(1, 1);
  settings.SetStepX(2);
  CVolumeLookupTables colours;
  ASSERT_EQ(builder.BuildLookupTables(colours, image, settings, false, kTexelRgba), S_OK);
  CBrickTexture brick;
  // With a step of 2 the four x samples leave two used ones, 0 and 2, so this 2 x 2 x 2 brick just
  // fits inside the volume.
  brick.width = brick.height = brick.depth = 2, brick.format = kTexelRgba;
  ASSERT_EQ(builder.ExtractBrick(texels, brick, &colours, settings, image), S_OK);
  for (int z = 0; z < 2; ++z)
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 2; ++x) {
        const int a = narrowed(0, 2 * x, y, z), b = narrowed(1, 2 * x, y, z);
        const size_t at = 4 * (size_t(z) * 4 + size_t(y) * 2 + x);
        for (int k = 0; k < 4; ++k) {
          const int sum = a * colours.tables[0][4 * a + k] + b * colours.tables[1][4 * b + k];
          // Two zero weights would divide by zero, so the factor is 1 in 16-bit fixed point; the
          // sum is zero then, and so is the texel. At x = 1 and y = z = 0 the weights are 2700 and
          // 2620, and 65536 / 5320 is cut to 12, which makes the mean darker by about 2.6 percent.
          const int f = a + b == 0 ? 65536 : 65536 / (a + b);
          EXPECT_EQ(texels[at + k], std::min<int64_t>(255, (int64_t(f) * sum + 2) >> 16))
              << x << "," << y << "," << z;
        }
      }
}

TEST_F(VolumeTexels, TheYAndXStacksAreReadInBlocksOfNeighbouringSectionsThatNewTablesForget) {
  // 70 x 40 x 9, an 8-bit and a 16-bit channel, against each section read
  // by itself: the y and x stacks in layout order, backwards and at
  // random, one channel and both mixed, with sampling steps.
  const auto value = [](int c, int x, int y, int z) { return (c * 37 + x * 7 + y * 13 + z * 29) % (c ? 4600 : 256); };
  TestVolume volume(70, 40, 9, {kImageType8Bit, kImageType16Bit}, value);
  FakeRenderDevice* device = new FakeRenderDevice;
  CVolumeTextureBuilder plain;
  // The plain loop gives the reference: it reads a section by itself, so its answer does not
  // depend on which sections were read before.
  plain.UsePlainLoop(true);
  // A fixed seed makes the random order the same in each run, so a failure can be repeated.
  std::mt19937 random(3);
  for (int axis : {1, 2})
  for (int step : {1, 2})
    for (int enabled : {1, 2, 3}) {  // channel bits
      settings.SetStepX(step), settings.SetStepY(step), settings.SetStepZ(1);
      settings.SetChannelEnabled(0, enabled & 1);
      settings.SetChannelEnabled(1, (enabled & 2) != 0);
      // Channel bits 1 and 2 stand for one channel alone and go into one-byte texels; 3 is a mix
      // and needs the four-byte format.
      const int format = enabled == 3 ? kTexelRgba : kTexelPalette;
      std::vector<CSliceTexture> records;
      ASSERT_EQ(builder.LayoutSliceTextures(records, volume.source, settings, format, device), S_OK);
      CVolumeLookupTables tables;
      ASSERT_EQ(builder.BuildLookupTables(tables, volume.source, settings, false, format), S_OK);
      std::vector<CSliceTexture> stack;
      for (const CSliceTexture& r : records)
        if (r.axis == axis) stack.push_back(r);
      ASSERT_GE(stack.size(), 35u / step);
      // The order decides whether a section is found in the block the builder holds or makes it
      // read another. Going forwards, then backwards, then jumping 40 times covers a step to
      // either neighbour, the same section twice at the turn, and moves far away.
      std::vector<CSliceTexture> order = stack;
      order.insert(order.end(), stack.rbegin(), stack.rend());
      for (int i = 0; i < 40; ++i) order.push_back(stack[random() % stack.size()]);
      std::vector<BYTE> want;
      for (const CSliceTexture& r : order) {
        ASSERT_EQ(builder.ExtractSlice(texels, r, &tables, settings, volume.source), S_OK);
        ASSERT_EQ(plain.ExtractSlice(want, r, &tables, settings, volume.source), S_OK);
        // Buffers only grow: the record's texels.
        const size_t used = size_t(r.width) * r.height * TexelSizeOf(format);
        texels.resize(used), want.resize(used);
        ASSERT_EQ(texels, want) << "axis " << axis << " x " << r.x0 << " y " << r.y0 << " z " << r.z0 << " step "
                                << step << " channels " << enabled;
      }
    }
  // New samples of a section already read show once the tables are built.
  std::vector<BYTE> bytes(70, 200);
  CSliceTexture record = Record(2, 32, 16, 3, 0, 0, kTexelPalette);
  settings.SetStepX(1), settings.SetStepY(1), settings.SetChannelEnabled(0, 1), settings.SetChannelEnabled(1, 0);
  // Reading section 3 leaves its block with the builder, and the samples of section 4 may lie in
  // it. The line is then overwritten in the store behind the builder's back.
  ASSERT_EQ(builder.ExtractSlice(texels, record, nullptr, settings, volume.source), S_OK);
  EXPECT_EQ(texels[0], value(0, 3, 0, 0));
  ASSERT_EQ(volume.Store()->WriteLine(0, 0, 0, 0, 70, kImageType8Bit, bytes.data()), 1);
  CVolumeLookupTables tables;
  // The tables built here are not passed on below. The call itself is what makes the builder drop
  // the samples it holds; without it the old value of section 4 could still come out.
  ASSERT_EQ(builder.BuildLookupTables(tables, volume.source, settings, false, kTexelPalette), S_OK);
  record.x0 = 4;
  ASSERT_EQ(builder.ExtractSlice(texels, record, nullptr, settings, volume.source), S_OK);
  EXPECT_EQ(texels[0], 200);
  // Only the line at y = 0, z = 0 was rewritten, so the next column still shows the old sample, 4
  // x 7 + 13 = 41.
  EXPECT_EQ(texels[1], value(0, 4, 1, 0));
  device->Release();
}

TEST_F(VolumeTexels, XBlocksOfLargeSectionsHoldWholeCacheLinesOfTheirLinesAsFarAsTheyFit) {
  // 200 x 512 x 140, an 8-bit and a 16-bit channel: X sections of 512 x
  // 140 samples, so that a block holds only part of the stack (192 one-byte
  // or 96 two-byte sections). Tiles at either side of each block's end,
  // from y 0 and from y 100 (running beyond the volume), taller than the
  // volume, against each section read by itself.
  const auto value = [](int c, int x, int y, int z) { return (c * 11 + x * 3 + y * 17 + z * 5) % (c ? 4500 : 256); };
  TestVolume volume(200, 512, 140, {kImageType8Bit, kImageType16Bit}, value);
  CVolumeTextureBuilder plain;
  plain.UsePlainLoop(true);
  std::vector<BYTE> want;
  for (int enabled : {1, 2, 3}) {
    settings.SetChannelEnabled(0, enabled & 1);
    settings.SetChannelEnabled(1, (enabled & 2) != 0);
    const int format = enabled == 3 ? kTexelRgba : kTexelPalette;
    CVolumeLookupTables tables;
    ASSERT_EQ(builder.BuildLookupTables(tables, volume.source, settings, false, format), S_OK);
    for (int y0 : {0, 100})
      for (int x0 : {0, 1, 95, 96, 97, 191, 192, 193, 199, 3}) {
        const CSliceTexture r = Record(2, 512, 160, x0, y0, 0, format);
        ASSERT_EQ(builder.ExtractSlice(texels, r, &tables, settings, volume.source), S_OK);
        ASSERT_EQ(plain.ExtractSlice(want, r, &tables, settings, volume.source), S_OK);
        // No trimming is needed here: the tiles share one size and the four-byte format comes
        // last, so both buffers grow alike and end where the tile ends.
        ASSERT_EQ(texels, want) << "x " << x0 << " y " << y0 << " channels " << enabled;
      }
  }
}

TEST_F(VolumeTexels, LookupTablesPerFormat) {
  TestVolume volume(2, 1, 1, {kImageType8Bit, kImageType12Bit}, [](int, int, int, int) { return 0; });
  settings.SetChannelColor(0, RGB(255, 0, 0));
  CVolumeLookupTables tables;
  ASSERT_EQ(builder.BuildLookupTables(tables, volume.source, settings, false, kTexelPalette), S_OK);
  EXPECT_EQ(tables.entries, (std::vector<int>{256, 4096}));
  EXPECT_EQ(tables.tables[0][255], 254);  // 255 x 255 / 256
  // The top entry of a 12-bit table stays at 254 too: 4095 x 255 / 4096 is 254.9, and the fraction
  // is cut off.
  EXPECT_EQ(tables.tables[1][4095], 4095 * 255 / 4096);
  ASSERT_EQ(builder.BuildLookupTables(tables, volume.source, settings, false, kTexelRgba), S_OK);
  CVolumeLookupTables bgra;
  ASSERT_EQ(builder.BuildLookupTables(bgra, volume.source, settings, false, kTexelBgra), S_OK);
  // Four bytes an entry, so the entry for sample 255 starts at byte 1020.
  const BYTE* rgbaTop = &tables.tables[0][4 * 255];
  const BYTE* bgraTop = &bgra.tables[0][4 * 255];
  EXPECT_GT(rgbaTop[0], 200) << "red first";
  EXPECT_EQ(rgbaTop[2], 0);
  EXPECT_EQ(bgraTop[2], rgbaTop[0]) << "the same colour, blue first";
  // Blue and red change places between the two formats, while alpha stays in the fourth byte.
  EXPECT_EQ(bgraTop[3], rgbaTop[3]);
  // Intensity-alpha: a factor below 1 counts as 1.
  CVolumeLookupTables half, one;
  settings.SetBrightness(0.5);
  ASSERT_EQ(builder.BuildLookupTables(half, volume.source, settings, false, kTexelIntensityAlpha), S_OK);
  settings.SetBrightness(1.0);
  ASSERT_EQ(builder.BuildLookupTables(one, volume.source, settings, false, kTexelIntensityAlpha), S_OK);
  // Entries have two bytes here, and the even ones hold the intensity.
  for (int i = 0; i < 256; ++i) EXPECT_EQ(half.tables[0][2 * i], one.tables[0][2 * i]) << i;
  // 128 x 255 / 256 is 127.5 and is stored as 127.
  EXPECT_EQ(one.tables[0][2 * 128], BYTE(128 * 255.0 / 256));
}

TEST_F(VolumeTexels, SeveralChannelsMixIntoTheSampleWeightedMeanOfTheirColours) {
  TestVolume volume(3, 1, 1, {kImageType8Bit, kImageType8Bit},
                    [](int c, int x, int, int) { return x == 0 ? (c == 0 ? 100 : 0) : x == 1 ? 200 : 0; });
  settings.SetChannelColor(0, RGB(255, 0, 0));
  settings.SetChannelColor(1, RGB(0, 0, 255));
  CVolumeLookupTables tables;
  ASSERT_EQ(builder.BuildLookupTables(tables, volume.source, settings, false, kTexelRgba), S_OK);
  ASSERT_EQ(builder.ExtractSlice(texels, Record(0, 4, 1, 0, 0, 0, kTexelRgba), &tables, settings, volume.source), S_OK);
  const BYTE* first = &tables.tables[0][4 * 100];
  for (int k = 0; k < 4; ++k) {
    // The second channel is 0 here and adds no weight, yet the colour can come out one lower:
    // 65536 / 100 is cut to 655, so a colour byte of 255 gives (25500 x 655 + 2) >> 16 = 254.
    EXPECT_LE(texels[k], first[k]);
    EXPECT_GE(texels[k] + 1, first[k]) << "the first channel's colour, at most one below";
  }
  const BYTE* red = &tables.tables[0][4 * 200];
  const BYTE* blue = &tables.tables[1][4 * 200];
  // Equal samples: nearly the mean (the reciprocal 65536 / 400 is truncated).
  for (int k = 0; k < 4; ++k) {
    const double mean = (red[k] + blue[k]) / 2.0;
    EXPECT_LE(texels[4 + k], mean);
    // 65536 / 400 is 163.84 and is cut to 163, which keeps 65200 / 65536, or 99.5 percent, of the
    // mean. The factor 0.99 allows for that, and the 1 for the fraction lost in the shift.
    EXPECT_GE(texels[4 + k], mean * 0.99 - 1) << k;
  }
  for (int k = 8; k < 16; ++k) EXPECT_EQ(texels[k], 0) << "no sample, and beyond the volume";
  EXPECT_EQ(builder.ExtractSlice(texels, Record(0, 4, 1, 0, 0, 0, kTexelPalette), &tables, settings, volume.source),
            E_UNEXPECTED)
      << "a mix into one-byte texels";
  settings.SetChannelEnabled(0, 0);
  settings.SetChannelEnabled(1, 0);
  // The buffer is filled with a value other than zero, so the zeros checked below must have been
  // written by the extraction.
  texels.assign(16, 0xAA);
  ASSERT_EQ(builder.ExtractSlice(texels, Record(0, 4, 1, 0, 0, 0, kTexelRgba), &tables, settings, volume.source), S_OK);
  for (int k = 0; k < 16; ++k) EXPECT_EQ(texels[k], 0) << "no enabled channel";
}

// Builders keep what they derive from a table while its stamp stays: each
// way of writing tables shows in the next extraction (against a builder
// that derives nothing), which differs from the one before.
TEST_F(VolumeTexels, TexelsFollowTheirTablesHoweverTheyAreWritten) {
  const auto value = [](int c, int x, int y, int) { return (c * 37 + x * 29 + y * 13) % 256 * (c + 1) * 5; };
  for (int type : {kImageType8Bit, kImageType16Bit})
    for (int channels : {1, 3}) {
      TestVolume volume(48, 8, 1, {type, type, type}, value);
      CVolumeTextureBuilder plain;
      plain.UsePlainLoop(true);
      for (int c = 0; c < 3; ++c) settings.SetChannelEnabled(c, c < channels), settings.SetChannelColor(c, RGB(255, 255, 255));
      const CSliceTexture record = Record(0, 64, 8, 0, 0, 0, kTexelRgba);
      std::vector<BYTE> last, want;
      const std::string name = "type " + std::to_string(type) + " channels " + std::to_string(channels);
      // A step passes when the builder agrees with the plain one and the texels differ from the
      // last step's. Without the second check, a step that changed nothing would pass even if old
      // derived data were still in use. The assertions inside return from the lambda only, so
      // later steps still run.
      const auto follows = [&](const CVolumeLookupTables& tables, const char* road) {
        ASSERT_EQ(builder.ExtractSlice(texels, record, &tables, settings, volume.source), S_OK) << road;
        ASSERT_EQ(plain.ExtractSlice(want, record, &tables, settings, volume.source), S_OK) << road;
        EXPECT_EQ(texels, want) << name << ": " << road;
        EXPECT_NE(texels, last) << name << ": " << road << " changes nothing";
        last = texels;
      };
      CVolumeLookupTables tables, other;
      ASSERT_EQ(builder.BuildLookupTables(tables, volume.source, settings, false, kTexelRgba), S_OK);
      follows(tables, "built");
      const uint64_t first = tables.stamp;
      EXPECT_NE(first, 0u) << "built tables are stamped";
      settings.SetChannelColor(0, RGB(255, 0, 0));
      ASSERT_EQ(builder.BuildLookupTables(tables, volume.source, settings, false, kTexelRgba), S_OK);
      EXPECT_NE(tables.stamp, first);
      follows(tables, "built again");
      // Written in place: no longer lines, then lines again.
      for (BYTE& b : tables.tables[0]) b = static_cast<BYTE>(b * 7 + 1);
      // Bytes written straight into a table leave the stamp as it was, so Changed has to follow;
      // the builder would otherwise take its derived data as still valid.
      tables.Changed();
      follows(tables, "written in place");
      settings.SetChannelColor(0, RGB(0, 255, 0));
      ASSERT_EQ(plain.BuildLookupTables(other, volume.source, settings, false, kTexelRgba), S_OK);
      tables.tables[0] = other.tables[0];
      tables.Changed();
      follows(tables, "a table replaced");
      settings.SetChannelColor(0, RGB(0, 0, 255));
      ASSERT_EQ(plain.BuildLookupTables(other, volume.source, settings, false, kTexelRgba), S_OK);
      // Assignment brings the stamp along with the bytes, so no call to Changed is needed here.
      tables = other;
      follows(tables, "assigned");
      last.clear();  // a copy keeps the stamp and the texels
      // The copy lives at another address with the same stamp and bytes, so the texels have to
      // stay the same. That is why the last result is cleared first, or the check for a difference
      // would fail.
      follows(*std::make_unique<CVolumeLookupTables>(tables), "copied");
      // Never stamped: the bytes are compared.
      CVolumeLookupTables unstamped;
      // The fields are filled one by one and the stamp is left out, so the builder has nothing but
      // the bytes to tell this table from the one before.
      unstamped.format = kTexelRgba, unstamped.entries = tables.entries, unstamped.tables = tables.tables;
      for (BYTE& b : unstamped.tables[0]) b = static_cast<BYTE>(255 - b);
      follows(unstamped, "not stamped");
      // Flips the top bit in the first byte of each four-byte entry, in the table of the last
      // enabled channel: table 0 for one channel, table 2 for three. A comparison that looked at
      // the first table alone would miss it when three channels are mixed.
      for (size_t i = 0; i < unstamped.tables[channels - 1].size(); i += 4) unstamped.tables[channels - 1][i] ^= 0x80;
      follows(unstamped, "not stamped, written again");
      follows(tables, "the other tables again");
    }
}

// Mixed z sections with their rows shared out to worker threads, one row a
// share and more, the last share short: every texel as the calling thread
// alone and the plain loop make it. Tiles as wide as the lines (rows mixed
// as one run) and wider, from 1 to 37 rows (fewer than the workers too),
// a brick, and a sampling step (the kernel turns the rows down).
TEST_F(VolumeTexels, MixedSectionsSharedOutToWorkersAreTheSameTexels) {
  // The share settings are process-wide, and an ASSERT leaves the test early, so a destructor puts
  // the defaults back on each way out.
  struct Restore {
    ~Restore() {
      UseTexelRowShares(true);
      SetTexelRowShareWork(0, 0);
    }
  } restore;
  CVolumeTextureBuilder plain;
  plain.UsePlainLoop(true);
  std::vector<BYTE> alone, want;
  const auto value = [](int c, int x, int y, int z) { return (c * 41 + x * 23 + y * 11 + z * 7) * (c + 3) % 4096; };
  for (int type : {kImageType8Bit, kImageType16Bit})
    for (int width : {64, 45}) {
      TestVolume volume(width, 37, 3, {type, type, type, type}, value);
      for (int channels : {2, 3, 4})
        for (int step : {1, 2}) {
          for (int c = 0; c < 4; ++c) settings.SetChannelEnabled(c, c < channels);
          settings.SetStepX(step);
          CVolumeLookupTables tables;
          ASSERT_EQ(builder.BuildLookupTables(tables, volume.source, settings, false, kTexelRgba), S_OK);
          // The used samples of a line that fall inside the 64-wide tile: 64 or 45 at step 1, 32
          // or 22 at step 2.
          const int columns = std::min(64, width / step);
          for (int rowsEach : {1, 2, 3, 5}) {
            // The work of a share is set to exactly rowsEach rows, and one unit of work is enough
            // to ask for a helper. At width 45, step 2 and three channels a row is 22 x 3 = 66, so
            // two rows a share need 132.
            SetTexelRowShareWork(int64_t(rowsEach) * columns * channels, 1);
            for (int y0 : {0, 1, 24, 32, 34, 35, 36}) {
              const std::string name = "type " + std::to_string(type) + " width " + std::to_string(width) +
                                       " channels " + std::to_string(channels) + " step " + std::to_string(step) +
                                       " rows each " + std::to_string(rowsEach) + " y " + std::to_string(y0);
              const int rows = 37 - y0;
              // A band that fits in one share has nothing to hand out, so helpers are expected
              // only above that. Five rows at two a share make three shares, the last with one
              // row.
              if (rows > rowsEach) EXPECT_GT(TexelRowSharesOf(rows, columns, channels).helpers, 0) << name;
              for (int depth : {1, 4}) {
                CBrickTexture brick;
                // A brick one layer deep takes section 1. The one of depth 4 starts at 0 and
                // reaches one layer beyond the three sections, which has to come out as zeros.
                brick.width = 64, brick.height = 64, brick.depth = depth, brick.y0 = y0, brick.z0 = depth == 1;
                brick.format = kTexelRgba;
                texels.assign(texels.size(), 0x5A);
                ASSERT_EQ(builder.ExtractBrick(texels, brick, &tables, settings, volume.source), S_OK) << name;
                UseTexelRowShares(false);
                // The two buffers are filled with different bytes before they are used again, so a
                // texel that neither run wrote could not compare as equal.
                alone.assign(alone.size(), 0xA5);
                ASSERT_EQ(builder.ExtractBrick(alone, brick, &tables, settings, volume.source), S_OK) << name;
                UseTexelRowShares(true);
                ASSERT_EQ(plain.ExtractBrick(want, brick, &tables, settings, volume.source), S_OK) << name;
                const size_t used = size_t(64) * 64 * depth * 4;
                // Buffers left from a brick of depth 4 are longer than one layer needs, so the
                // three are cut to the texels of this brick before they are compared.
                texels.resize(used), alone.resize(used), want.resize(used);
                ASSERT_EQ(texels, alone) << name << " depth " << depth;
                ASSERT_EQ(texels, want) << name << " depth " << depth;
              }
            }
          }
        }
    }
  // Asked only where more than one hardware thread is reported. hardware_concurrency may return 0
  // when the number is unknown, and the check is skipped then as well.
  if (std::thread::hardware_concurrency() > 1) EXPECT_GT(yrel::platform::WorkerPool::Workers(), 0);
}

TEST_F(VolumeTexels, ABrickFillsItsSectionsAndZeroesThoseBeyond) {
  TestVolume volume(10, 6, 3, {kImageType8Bit}, Ramp);
  CBrickTexture brick;
  brick.width = 16, brick.height = 8, brick.depth = 4, brick.x0 = 0, brick.y0 = 0, brick.z0 = 0;
  brick.format = kTexelPalette;
  ASSERT_EQ(builder.ExtractBrick(texels, brick, nullptr, settings, volume.source), S_OK);
  ASSERT_GE(texels.size(), size_t(16 * 8 * 4));
  // The sections follow one another at 16 x 8 = 128 bytes each. Texel (9, 5, 2) is byte (2 x 8 +
  // 5) x 16 + 9 = 345 and holds 179; the fourth section lies beyond the volume and is zero
  // throughout.
  for (int z = 0; z < 4; ++z)
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 16; ++x)
        ASSERT_EQ(texels[(size_t(z) * 8 + y) * 16 + x], x < 10 && y < 6 && z < 3 ? Ramp(0, x, y, z) : 0);
}

}  // namespace
}  // namespace yrel::testing
