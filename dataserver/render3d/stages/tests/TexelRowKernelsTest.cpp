// The row-wise texel kernels give the texels of the plain per-texel loop,
// with their AVX2 paths and without:
// row by row for one- and two-byte samples (above 4095 too), every texel
// size, full, short and missing tables and sampling steps; and whole tiles
// and bricks of a recording through the builder, 8, 12 and 16 bit, one to
// three channels, with and without tables.
#include "dataserver/render3d/stages/TexelRowKernels.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/stages/VolumeTextureBuilder.h"
#include "dataserver/render3d/testing/VolumePhantom.h"

namespace yrel::testing {
namespace {

struct RowCase {
  int bytes, size, entries, step;  // entries 0: no table
};

std::vector<RowCase> RowCases() {
  std::vector<RowCase> cases;
  for (int bytes : {1, 2})
    for (int size : {1, 2, 4})
      for (int entries : {0, 100, 256, 4096})
        for (int step : {1, 3}) cases.push_back({bytes, size, entries, step});
  return cases;
}

// Samples over the whole range of their size; tables of distinct bytes.
struct RowData {
  std::vector<uint8_t> bytes;
  std::vector<uint16_t> words;
  std::vector<BYTE> table;
  RowData(int count, int entries, int size, uint32_t seed) {
    std::mt19937 random(seed);
    for (int i = 0; i < count; ++i) bytes.push_back(static_cast<uint8_t>(random()));
    for (int i = 0; i < count; ++i) words.push_back(static_cast<uint16_t>(i % 5 == 0 ? random() : random() % 4200));
    for (int i = 0; i < entries * size; ++i) table.push_back(static_cast<BYTE>(random()));
  }
  TexelRowSource Source(const RowCase& c, int entries) const {
    TexelRowSource source;
    source.samples = c.bytes == 1 ? static_cast<const void*>(bytes.data()) : words.data();
    source.bytes = c.bytes, source.step = c.step;
    source.table = entries ? table.data() : nullptr, source.entries = entries;
    return source;
  }
};

// Runs a test body with the AVX2 paths on (where the processor has them)
// and off, and leaves them on.
template <class Body>
void WideAndPortable(Body body) {
  for (bool wide : {true, false}) {
    UseWideTexelKernels(wide);
    SCOPED_TRACE(wide ? "wide" : "portable");
    body(wide);
  }
  UseWideTexelKernels(true);
}

TEST(TexelRowKernels, RowsOfTexelsMatchThePlainLoop) {
  // Below and above the widest step, neither a multiple of the unrolled ones.
  WideAndPortable([](bool) {
  for (const int kCount : {13, 47})
  for (const RowCase& c : RowCases()) {
    const RowData data(kCount * c.step, c.entries, c.size, 7u + c.entries + c.step + kCount);
    const TexelRowSource source = data.Source(c, c.entries);
    std::vector<BYTE> fast(kCount * c.size + 1, 0xEE), plain(kCount * c.size + 1, 0xEE);
    WriteTexelRow(fast.data(), c.size, source, kCount);
    WriteTexelRowPlain(plain.data(), c.size, source, kCount);
    EXPECT_EQ(fast, plain) << "bytes " << c.bytes << " size " << c.size << " entries " << c.entries << " step "
                           << c.step << " count " << kCount;
  }
  // Palette ramps marked as such are computed; the plain loop reads them.
  for (const int kCount : {13, 47, 100})
    for (int bytes : {1, 2}) {
      const int entries = bytes == 1 ? 256 : 4096;
      RowData data(kCount, 0, 1, 9u + kCount);
      for (int i = 0; i < entries; ++i) data.table.push_back(static_cast<BYTE>(i * 255 / entries));
      TexelRowSource source = data.Source({bytes, 1, entries, 1}, entries);
      source.ramp = true;
      std::vector<BYTE> fast(kCount + 1, 0xEE), plain(kCount + 1, 0xEE);
      WriteTexelRow(fast.data(), 1, source, kCount);
      WriteTexelRowPlain(plain.data(), 1, source, kCount);
      EXPECT_EQ(fast, plain) << "ramp: bytes " << bytes << " count " << kCount;
    }
  });
}

TEST(TexelRowKernels, MixedRowsOfOneToThreeChannelsMatchThePlainLoop) {
  WideAndPortable([](bool wide) {
  constexpr int kCount = 29;
  std::vector<int32_t> reciprocals(3 * 65536);
  for (size_t i = 0; i < reciprocals.size(); ++i) reciprocals[i] = i == 0 ? 65536 : static_cast<int32_t>(65536 / i);
  // Sums no accumulation gives: negative, colours above 255 x the weight,
  // weights at and beyond the table's end, one such texel among ordinary ones.
  std::mt19937 random(5);
  for (int odd : {0, 3, 7, 11, 17}) {
    std::vector<int32_t> sums(5 * kCount);
    for (int i = 0; i < kCount; ++i) {
      const int32_t weight = static_cast<int32_t>(random() % 12000);
      sums[i] = weight;
      for (int k = 0; k < 4; ++k) sums[kCount + 4 * i + k] = static_cast<int32_t>(random() % (255 * weight + 1));
    }
    const int32_t strange[][2] = {{-5, 100}, {40, 255 * 40 + 1}, {3 * 65536, 1000}, {1 << 30, -7}, {7, -1}};
    const auto& pick = strange[odd % 5];
    sums[odd] = pick[0], sums[kCount + 4 * odd + (odd & 3)] = pick[1];
    std::vector<BYTE> fast(4 * kCount, 0xEE), plain(4 * kCount, 0xEE);
    MixTexelRow(fast.data(), sums.data(), sums.data() + kCount, kCount, reciprocals.data(), reciprocals.size());
    MixTexelRowPlain(plain.data(), sums.data(), sums.data() + kCount, kCount, reciprocals.data(),
                     reciprocals.size());
    EXPECT_EQ(fast, plain) << "odd texel " << odd;
  }
  for (const RowCase& c : RowCases()) {
    if (c.size != 4) continue;
    for (int channels = 1; channels <= 4; ++channels) {
      std::vector<int32_t> fastSums(5 * kCount, -1), plainSums(5 * kCount, -1);
      std::vector<RowData> data;
      std::vector<TexelRowSource> sources;
      for (int k = 0; k < channels; ++k) data.emplace_back(kCount * c.step, c.entries, 4, 11u * (k + 1) + c.entries);
      for (int k = 0; k < channels; ++k) {
        const TexelRowSource source = data[k].Source(c, c.entries);
        sources.push_back(source);
        AccumulateTexelRow(fastSums.data(), fastSums.data() + kCount, k > 0, source, kCount);
        AccumulateTexelRowPlain(plainSums.data(), plainSums.data() + kCount, k > 0, source, kCount);
      }
      ASSERT_EQ(fastSums, plainSums) << "bytes " << c.bytes << " entries " << c.entries << " channels " << channels;
      std::vector<BYTE> fast(4 * kCount, 0xEE), plain(4 * kCount, 0xEE);
      MixTexelRow(fast.data(), fastSums.data(), fastSums.data() + kCount, kCount, reciprocals.data(),
                  reciprocals.size());
      MixTexelRowPlain(plain.data(), plainSums.data(), plainSums.data() + kCount, kCount, reciprocals.data(),
                       reciprocals.size());
      EXPECT_EQ(fast, plain) << "bytes " << c.bytes << " entries " << c.entries << " channels " << channels;
      // All channels at once, where it serves: full tables, every sample,
      // 2 to 4 channels, AVX2.
      std::vector<BYTE> once(4 * kCount, 0xEE);
      const bool serves = MixTexelRowsAtOnce(once.data(), sources.data(), channels, kCount, reciprocals.data(),
                                             reciprocals.size());
      const bool full = c.entries >= (c.bytes == 1 ? 256 : 4096);
      EXPECT_EQ(serves, full && c.step == 1 && channels >= 2 && __builtin_cpu_supports("avx2") && wide)
          << "bytes " << c.bytes << " entries " << c.entries << " step " << c.step << " channels " << channels;
      EXPECT_EQ(once, serves ? plain : std::vector<BYTE>(4 * kCount, 0xEE))
          << "at once: bytes " << c.bytes << " entries " << c.entries << " channels " << channels;
    }
  }
  });
}

// Whole tiles and bricks of a noisy recording, cut at its edges.
TEST(TexelRowKernels, TilesAndBricksOfARecordingMatchThePlainLoop) {
  struct Case {
    int bits, channels, format;
    bool tables;
  };
  std::vector<Case> cases;
  for (int bits : {8, 12, 16})  // 12 bit: read through copies as 16
    for (bool tables : {false, true}) {
      for (int format : {kTexelPalette, kTexelIntensityAlpha, kTexelRgba}) cases.push_back({bits, 1, format, tables});
      for (int channels : {2, 3}) cases.push_back({bits, channels, kTexelRgba, tables});
    }
  for (const Case& c : cases) {
    VolumePhantom phantom;
    std::vector<PhantomChannel> list(c.channels);
    for (int k = 0; k < c.channels; ++k)
      list[k].shape = PhantomChannel::Noise, list[k].bits = c.bits, list[k].seed = 3u + k;
    ASSERT_TRUE(phantom.Build(40, 30, 20, list));
    CImageSource source;
    source.Attach(phantom.Image());
    for (int steps : {1, 2}) {
      ClearRecordedError();
      CRenderPropertyData settings;
      settings.SetStepX(steps), settings.SetStepY(steps), settings.SetStepZ(steps);
      CVolumeTextureBuilder fast, plain;
      plain.UsePlainLoop(true);
      CVolumeLookupTables tables;
      if (c.tables) ASSERT_EQ(fast.BuildLookupTables(tables, source, settings, false, c.format), S_OK);
      const std::string name = "bits " + std::to_string(c.bits) + " channels " + std::to_string(c.channels) +
                               " format " + std::to_string(c.format) + (c.tables ? " tables" : "") + " step " +
                               std::to_string(steps);
      // Tiles of each axis: from the corner and reaching beyond the edges,
      // narrower than the used lines, as wide (rows that follow on from
      // each other in the image and in the tile) and wider.
      for (int axis = 0; axis < 3; ++axis)
        for (int origin : {0, 9})
          for (int width : {32, (axis == 2 ? 30 : 40) / steps, 64}) {
            CSliceTexture record;
            record.axis = axis, record.format = c.format, record.width = width, record.height = 32;
            record.x0 = origin, record.y0 = origin / 2, record.z0 = origin / 3;
            std::vector<BYTE> a(7, 0xEE), b(9, 0x11);
            ASSERT_EQ(fast.ExtractSlice(a, record, c.tables ? &tables : nullptr, settings, source), S_OK) << name;
            ASSERT_EQ(plain.ExtractSlice(b, record, c.tables ? &tables : nullptr, settings, source), S_OK) << name;
            a.resize(size_t(width) * 32 * TexelSizeOf(c.format)), b.resize(a.size());
            EXPECT_EQ(a, b) << name << " axis " << axis << " origin " << origin << " width " << width;
          }
      for (int width : {32, 40 / steps}) {
        CBrickTexture brick;
        brick.format = c.format, brick.width = width, brick.height = 16, brick.depth = 16;
        brick.x0 = width == 32 ? 10 : 0, brick.y0 = 3, brick.z0 = 8;
        std::vector<BYTE> a, b;
        ASSERT_EQ(fast.ExtractBrick(a, brick, c.tables ? &tables : nullptr, settings, source), S_OK) << name;
        ASSERT_EQ(plain.ExtractBrick(b, brick, c.tables ? &tables : nullptr, settings, source), S_OK) << name;
        EXPECT_EQ(a, b) << name << " brick width " << width;
      }
    }
  }
}

}  // namespace
}  // namespace yrel::testing
