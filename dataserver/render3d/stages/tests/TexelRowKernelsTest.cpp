// The row-wise texel kernels give the texels of the plain per-texel loop,
// with their AVX2 paths and without:
// row by row for one- and two-byte samples (above 4095 too), every texel
// size, full, short and missing tables and sampling steps; and whole tiles
// and bricks of a recording through the builder, 8, 12 and 16 bit, one to
// three channels, with and without tables.
#include "dataserver/render3d/stages/TexelRowKernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "dataserver/foundation/DynArray.h"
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
      // The same from weighted tables.
      std::vector<std::vector<int32_t>> weighted(channels);
      for (int k = 0; k < channels && c.entries; ++k) {
        weighted[k].resize(4 * size_t(c.entries));
        WeighTable(weighted[k].data(), sources[k].table, c.entries);
        sources[k].weighted = weighted[k].data();
      }
      std::vector<BYTE> fromWeighted(4 * kCount, 0xEE);
      EXPECT_EQ(MixTexelRowsAtOnce(fromWeighted.data(), sources.data(), channels, kCount, reciprocals.data(),
                                   reciprocals.size()),
                serves);
      EXPECT_EQ(fromWeighted, serves ? plain : std::vector<BYTE>(4 * kCount, 0xEE))
          << "weighted: bytes " << c.bytes << " entries " << c.entries << " channels " << channels;
    }
  }
  });
}

// Three channels whose weighted mean lies within 2 / 65536 below a whole
// byte, so that the rounding term alone carries it up: 65534 and 65535 of
// the 65536ths, one- and two-byte samples (above 4095 too), every road.
TEST(TexelRowKernels, MixesThatTheRoundingTermCarriesMatchThePlainLoop) {
  std::vector<int32_t> reciprocals(3 * 65536);
  for (size_t i = 0; i < reciprocals.size(); ++i) reciprocals[i] = i == 0 ? 65536 : static_cast<int32_t>(65536 / i);
  for (int bytes : {1, 2}) {
    const int entries = bytes == 1 ? 256 : 4096;
    std::mt19937 random(17u + bytes);
    std::vector<BYTE> tables[3];
    std::vector<int32_t> weighted[3];
    for (int c = 0; c < 3; ++c) {
      for (int i = 0; i < 4 * entries; ++i) tables[c].push_back(static_cast<BYTE>(random()));
      weighted[c].resize(4 * size_t(entries));
      WeighTable(weighted[c].data(), tables[c].data(), entries);
    }
    // Texels found by search, each with a byte at 65534 or 65535 / 65536.
    std::vector<uint16_t> samples[3];
    int carried[2] = {0, 0};
    for (int tries = 0; tries < 2000000 && samples[0].size() < 61; ++tries) {
      uint16_t s[3];
      int weight = 0;
      for (int c = 0; c < 3; ++c) {
        s[c] = static_cast<uint16_t>(bytes == 1 ? random() % 256 : random() % 4400);
        weight += std::min<int>(s[c], 4095);
      }
      int found = -1;
      for (int k = 0; k < 4; ++k) {
        int64_t sum = 0;
        for (int c = 0; c < 3; ++c) {
          const int v = std::min<int>(s[c], 4095);
          sum += int64_t(v) * tables[c][4 * size_t(v) + k];
        }
        const int64_t fraction = (reciprocals[weight] * sum) & 0xFFFF;
        if (fraction >= 65534) found = int(fraction - 65534);
      }
      if (found < 0) continue;
      ++carried[found];
      for (int c = 0; c < 3; ++c) samples[c].push_back(s[c]);
    }
    ASSERT_GT(carried[0], 0) << "bytes " << bytes;
    ASSERT_GT(carried[1], 0) << "bytes " << bytes;
    const int count = static_cast<int>(samples[0].size());
    std::vector<uint8_t> narrow[3];
    TexelRowSource sources[3];
    for (int c = 0; c < 3; ++c) {
      for (uint16_t v : samples[c]) narrow[c].push_back(static_cast<uint8_t>(v));
      sources[c].samples = bytes == 1 ? static_cast<const void*>(narrow[c].data()) : samples[c].data();
      sources[c].bytes = bytes, sources[c].table = tables[c].data(), sources[c].entries = entries;
    }
    WideAndPortable([&](bool wide) {
      std::vector<int32_t> sums(5 * count), plainSums(5 * count);
      for (int c = 0; c < 3; ++c) {
        AccumulateTexelRow(sums.data(), sums.data() + count, c > 0, sources[c], count);
        AccumulateTexelRowPlain(plainSums.data(), plainSums.data() + count, c > 0, sources[c], count);
      }
      std::vector<BYTE> plain(4 * count), rows(4 * count), once(4 * count), fromWeighted(4 * count);
      MixTexelRowPlain(plain.data(), plainSums.data(), plainSums.data() + count, count, reciprocals.data(),
                       reciprocals.size());
      MixTexelRow(rows.data(), sums.data(), sums.data() + count, count, reciprocals.data(), reciprocals.size());
      EXPECT_EQ(rows, plain) << "bytes " << bytes;
      const bool atOnce = wide && __builtin_cpu_supports("avx2");
      EXPECT_EQ(MixTexelRowsAtOnce(once.data(), sources, 3, count, reciprocals.data(), reciprocals.size()), atOnce);
      TexelRowSource withWeights[3] = {sources[0], sources[1], sources[2]};
      for (int c = 0; c < 3; ++c) withWeights[c].weighted = weighted[c].data();
      EXPECT_EQ(MixTexelRowsAtOnce(fromWeighted.data(), withWeights, 3, count, reciprocals.data(),
                                   reciprocals.size()),
                atOnce);
      if (atOnce) {
        EXPECT_EQ(once, plain) << "at once: bytes " << bytes;
        EXPECT_EQ(fromWeighted, plain) << "weighted: bytes " << bytes;
      }
    });
  }
}

// A table of 4-byte texels whose bytes are the lines given, worked out
// here in 64 bits: byte k of entry i = clamp(floor((i x scale + offset) /
// 65536), 0, 255).
std::vector<BYTE> TableOfLines(int entries, const int64_t (&scale)[4], const int64_t (&offset)[4]) {
  std::vector<BYTE> table(4 * size_t(entries));
  for (int i = 0; i < entries; ++i)
    for (int k = 0; k < 4; ++k) {
      const int64_t y = (i * scale[k] + offset[k]) >> 16;
      table[4 * size_t(i) + k] = static_cast<BYTE>(std::clamp<int64_t>(y, 0, 255));
    }
  return table;
}

// The tables the builder makes: colour ramps of several colours and
// brightnesses with opacity ramps, channel by channel.
std::vector<std::vector<BYTE>> BuilderTables(int entries) {
  struct Look {
    COLORREF colour;
    double brightness, ascent, offset, maximum;
  };
  const Look looks[] = {{0xFFFFFF, 1.0, 2.0, -0.25, 1.0},  // the defaults
                        {0x0000FF, 1.0, 2.0, -0.25, 1.0},  {0x00FF00, 1.0, 1.0, 0.0, 1.0},
                        {0xFF0000, 1.7, 0.5, 0.1, 0.5},    {0x1E64C8, 1.0, 2.0, -0.25, 1.0},
                        {0x00FFFF, 0.6, 3.0, -0.5, 0.8},   {0xFFFFFF, 1.7, 0.5, 0.1, 0.5},
                        {0xFFFFFF, 0.6, 3.0, -0.5, 0.8}};
  std::vector<std::vector<BYTE>> tables;
  for (const Look& look : looks) {
    CRenderPropertyData settings;
    settings.SetChannelColor(0, look.colour), settings.SetBrightness(look.brightness);
    settings.SetTransparencyAscent(0, look.ascent), settings.SetTransparencyOffset(0, look.offset);
    settings.SetTransparencyMaximum(0, look.maximum);
    CDynArray<DWORD> colours;
    EXPECT_EQ(settings.BuildTransferTableAbgr(colours, entries, 0, true), S_OK);
    std::vector<BYTE> table(4 * size_t(entries));
    for (int i = 0; i < entries; ++i) {
      const DWORD colour = colours.GetAt(i);
      std::memcpy(&table[4 * size_t(i)], &colour, 4);
    }
    tables.push_back(table);
  }
  return tables;
}

// Lines are found exactly in tables of lines (the builder's among them)
// and not in others.
TEST(TexelRowKernels, LinesAreFoundInTablesOfLinesOnly) {
  const auto holds = [](const std::vector<BYTE>& table, int entries) {
    TexelLines lines;
    if (!FitTexelLines(&lines, table.data(), entries)) return false;
    EXPECT_EQ(lines.entries, entries);
    for (int i = 0; i < entries; ++i) {
      BYTE texel[4];
      TexelOfLines(texel, lines, i);
      for (int k = 0; k < 4; ++k)
        if (texel[k] != table[4 * size_t(i) + k]) {
          ADD_FAILURE() << "entry " << i << " byte " << k << ": " << int(texel[k]) << " for "
                        << int(table[4 * size_t(i) + k]);
          return false;
        }
    }
    // The whole form, where there is one, over the first 256 entries.
    for (int k = 0; k < 4; ++k)
      for (int i = 0; i < 256 && lines.whole[k] >= 0; ++i) {
        const int y = std::max(std::min(i * lines.whole[k] + lines.add[k], 65535) - uint16_t(lines.sub[k]), 0);
        if (std::min(y, int(lines.top[k])) != table[4 * size_t(i) + k]) {
          ADD_FAILURE() << "whole form, entry " << i << " byte " << k;
          return false;
        }
      }
    // The word form, where there is one, over the first 4096 entries.
    for (int k = 0; k < 4; ++k)
      for (int i = 0; i < std::min(entries, 4096) && lines.wordShift[k] >= 0; ++i) {
        const int h = int((int64_t(16 * i) * lines.wordScale[k]) >> 16);
        const int y = std::max(std::min(h + lines.wordAdd[k], 65535) - lines.wordSub[k], 0) >> lines.wordShift[k];
        if (std::min(y, int(lines.top[k])) != table[4 * size_t(i) + k]) {
          ADD_FAILURE() << "word form, entry " << i << " byte " << k;
          return false;
        }
      }
    return true;
  };
  for (int entries : {256, 4096}) {
    for (const std::vector<BYTE>& table : BuilderTables(entries))
      EXPECT_TRUE(holds(table, entries)) << "builder's table of " << entries;
    // The default one-byte table has a whole form in every byte.
    TexelLines defaults;
    ASSERT_TRUE(FitTexelLines(&defaults, BuilderTables(256)[0].data(), 256));
    for (int k = 0; k < 4; ++k) EXPECT_GE(defaults.whole[k], 0) << "byte " << k;
    // And the default two-byte table a word form.
    ASSERT_TRUE(FitTexelLines(&defaults, BuilderTables(4096)[0].data(), 4096));
    for (int k = 0; k < 4; ++k) EXPECT_GE(defaults.wordShift[k], 0) << "byte " << k;
    // Steep, shallow, constant, clamped at both ends, whole and not.
    const int64_t scales[][4] = {{65536, 131072, 0, 4081}, {3 * 65536 + 7, 65536 / 3, 65536 * 40, 1},
                                 {255 * 65536 / (entries - 1), 0, 77777, 65536 * 255 / 10}};
    const int64_t offsets[][4] = {{0, -64 * 65536, 200 * 65536, 32768}, {-5 * 65536 - 9, 65535, -60 * 65536, 0},
                                  {32768, 255 * 65536, -1000000, -70 * 65536}};
    for (int t = 0; t < 3; ++t)
      EXPECT_TRUE(holds(TableOfLines(entries, scales[t], offsets[t]), entries)) << "lines " << t << " of " << entries;
    // Random bytes; a ramp that falls once; one that steps by 2 once.
    std::mt19937 random(23u + entries);
    std::vector<BYTE> noise(4 * size_t(entries));
    for (BYTE& b : noise) b = static_cast<BYTE>(random());
    EXPECT_FALSE(holds(noise, entries));
    std::vector<BYTE> falls = TableOfLines(entries, scales[0], offsets[0]);
    falls[4 * 200 + 3] = static_cast<BYTE>(falls[4 * 199 + 3] - 1);
    EXPECT_FALSE(holds(falls, entries));
    std::vector<BYTE> steps = TableOfLines(entries, scales[2], offsets[2]);
    for (int i = entries / 2; i < entries; ++i) steps[4 * size_t(i)] = static_cast<BYTE>(std::min(255, steps[4 * size_t(i)] + 2));
    EXPECT_FALSE(holds(steps, entries));
  }
}

// Rows of 4-byte texels of one channel from its table's lines: the
// builder's tables and other lines, grey and not, odd lengths, every
// sample and a step, samples above 4095 too, against the plain loop.
TEST(TexelRowKernels, RowsFromLinesMatchThePlainLoop) {
  for (int bytes : {1, 2}) {
    const int entries = bytes == 1 ? 256 : 4096;
    std::vector<std::vector<BYTE>> tables = BuilderTables(entries);
    const int64_t scale[4] = {255 * 65536 / (entries - 1) + 5, 0, 65536, 2 * 65536};
    const int64_t offset[4] = {-3 * 65536, 65535, 0, -64 * 65536};
    tables.push_back(TableOfLines(entries, scale, offset));
    for (size_t t = 0; t < tables.size(); ++t) {
      TexelLines lines;
      ASSERT_TRUE(FitTexelLines(&lines, tables[t].data(), entries)) << "table " << t;
      for (int count : {7, 13, 47, 100})
        for (int step : {1, 3}) {
          const RowData data(count * step, 0, 4, 41u + count + step);
          TexelRowSource source = data.Source({bytes, 4, entries, step}, 0);
          source.table = tables[t].data(), source.entries = entries, source.lines = &lines;
          std::vector<BYTE> fast(4 * size_t(count) + 1, 0xEE), plain(4 * size_t(count) + 1, 0xEE);
          WriteTexelRow(fast.data(), 4, source, count);
          WriteTexelRowPlain(plain.data(), 4, source, count);
          ASSERT_EQ(fast, plain) << "bytes " << bytes << " table " << t << " count " << count << " step " << step;
        }
    }
  }
}

// Mixes of channels whose tables are lines, from their lines: 2 to 4
// channels of the builder's tables and other lines, grey (the first three
// bytes alike) and not, rows of every weight and random ones of odd
// lengths, samples above 4095 too, against the plain loop.
TEST(TexelRowKernels, MixesFromLinesMatchThePlainLoop) {
  std::vector<int32_t> reciprocals(4 * 65536);
  for (size_t i = 0; i < reciprocals.size(); ++i) reciprocals[i] = i == 0 ? 65536 : static_cast<int32_t>(65536 / i);
  for (int bytes : {1, 2}) {
    const int entries = bytes == 1 ? 256 : 4096, largest = bytes == 1 ? 255 : 4095;
    std::vector<std::vector<BYTE>> tables = BuilderTables(entries);
    const int64_t scale[4] = {255 * 65536 / (entries - 1) + 5, 0, 65536, 2 * 65536};
    const int64_t offset[4] = {-3 * 65536, 65535, 0, -64 * 65536};
    tables.push_back(TableOfLines(entries, scale, offset));
    // Every byte 255: the largest sums, where products with the reciprocal
    // come closest to 2^24.
    const int64_t flat[4] = {0, 0, 0, 0}, full[4] = {255 * 65536, 255 * 65536, 255 * 65536, 255 * 65536};
    tables.push_back(TableOfLines(entries, flat, full));
    // Whole scales, not grey, offsets above and below 0, clamped at 0 and
    // at the top (one-byte samples take their whole form).
    const int64_t wholes[4] = {3 * 65536, 65536, 0, 2 * 65536}, shifts[4] = {-100 * 65536, 20 * 65536, 77 * 65536,
                                                                             -64 * 65536};
    tables.push_back(TableOfLines(entries, wholes, shifts));
    // Grey, its colour above 0 and clamped at the top, its opacity below 0
    // and clamped: each line must keep its clamps.
    const int64_t steep = 255 * 65536 * 8 / 5 / (entries - 1), steeps[4] = {steep, steep, steep, 2 * steep / 3};
    const int64_t lifts[4] = {3 * 65536, 3 * 65536, 3 * 65536, -40 * 65536};
    tables.push_back(TableOfLines(entries, steeps, lifts));
    // Grey, its colour lifted and below its top, its opacity lowered and
    // clamped, at another slope: the loop made for the default looks' terms
    // must work out each line from its own scale.
    const int64_t rise = 200 * 65536 / (entries - 1), rises[4] = {rise, rise, rise, 2 * 255 * 65536 / (entries - 1)};
    const int64_t lifted[4] = {40 * 65536, 40 * 65536, 40 * 65536, -64 * 65536};
    tables.push_back(TableOfLines(entries, rises, lifted));
    std::vector<TexelLines> lines(tables.size());
    for (size_t t = 0; t < tables.size(); ++t)
      ASSERT_TRUE(FitTexelLines(&lines[t], tables[t].data(), entries)) << "table " << t;
    // Channel tables: each table in every channel (white ones are grey),
    // then the table list turned.
    for (int channels = 2; channels <= 4; ++channels)
      for (size_t turn = 0; turn < 2 * tables.size(); ++turn) {
        std::mt19937 random(31u * channels + turn + bytes);
        // Rows: every weight from 0 to the largest, split over the
        // channels; random samples (two-byte ones above 4095 too).
        const int every = channels * largest + 1;
        for (int count : {every, 8, 29, 47, 3}) {
          std::vector<std::vector<uint16_t>> words(channels, std::vector<uint16_t>(count));
          for (int i = 0; i < count; ++i)
            for (int c = 0; c < channels; ++c) {
              const int share = i / channels + (c < i % channels ? 1 : 0);
              words[c][i] = static_cast<uint16_t>(count == every ? share
                                                   : bytes == 1     ? random() % 256
                                                                    : random() % 4400);
            }
          std::vector<std::vector<uint8_t>> narrow(channels);
          std::vector<TexelRowSource> sources(channels);
          std::vector<int32_t> sums(5 * size_t(count));
          for (int c = 0; c < channels; ++c) {
            const size_t t = turn < tables.size() ? turn : (c + turn) % tables.size();
            for (uint16_t w : words[c]) narrow[c].push_back(static_cast<uint8_t>(w));
            TexelRowSource& source = sources[c];
            source.samples = bytes == 1 ? static_cast<const void*>(narrow[c].data()) : words[c].data();
            source.bytes = bytes, source.table = tables[t].data(), source.entries = entries;
            AccumulateTexelRowPlain(sums.data(), sums.data() + count, c > 0, source, count);
            source.lines = &lines[t];
          }
          std::vector<BYTE> plain(4 * size_t(count)), fast(4 * size_t(count), 0xEE);
          MixTexelRowPlain(plain.data(), sums.data(), sums.data() + count, count, reciprocals.data(),
                           reciprocals.size());
          ASSERT_TRUE(MixTexelRowsAtOnce(fast.data(), sources.data(), channels, count, reciprocals.data(),
                                         reciprocals.size()));
          ASSERT_EQ(fast, plain) << "bytes " << bytes << " channels " << channels << " turn " << turn << " count "
                                 << count;
        }
      }
  }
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
      for (int channels : {2, 3})
        for (int format : {kTexelRgba, kTexelBgra}) cases.push_back({bits, channels, format, tables});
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
      // Tables changed in place: the texels follow them.
      if (!c.tables) continue;
      for (std::vector<BYTE>& table : tables.tables)
        for (BYTE& b : table) b = static_cast<BYTE>(255 - b);
      tables.Changed();
      CSliceTexture record;
      record.format = c.format, record.width = 32, record.height = 32;
      std::vector<BYTE> a, b;
      ASSERT_EQ(fast.ExtractSlice(a, record, &tables, settings, source), S_OK) << name;
      ASSERT_EQ(plain.ExtractSlice(b, record, &tables, settings, source), S_OK) << name;
      EXPECT_EQ(a, b) << name << " tables changed";
    }
  }
}

}  // namespace
}  // namespace yrel::testing
