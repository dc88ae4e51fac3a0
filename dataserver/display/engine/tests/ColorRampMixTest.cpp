// The arithmetic colour mix of channels with the engine's own colour ramps:
// recognised for every component value, rejected for any other table, and
// mixed exactly as the plain Store and Add loops mix the tables.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "dataserver/display/engine/ColorMixKernels.h"
#include "dataserver/display/engine/ColorRampMix.h"
#include "dataserver/display/engine/ColorTables.h"
#include "dataserver/display/engine/ScratchPool.h"

namespace {

struct Slot {
  DWORD* table;
  bool words;
  std::vector<BYTE> bytes;
  std::vector<WORD> samples;
  const void* row() const { return words ? static_cast<const void*>(samples.data()) : bytes.data(); }
};

// The one-pass mix against the plain loops slot after slot on the same rows:
// pixels the pass reports equal in every colour byte with the fourth 0, the
// rest untouched. With 8-bit slots of any table (`more`), those go through
// the same pass and are added after the ramps by the plain loops. Returns
// the pixels the pass did.
int CompareWithPlainLoops(const std::vector<Slot>& slots, int n, bool mirrored, std::mt19937& rng,
                          const std::vector<Slot>& more = {}) {
  std::vector<ColorRamp> ramps(slots.size());
  std::vector<const ColorRamp*> rampOf;
  std::vector<const void*> rows;
  for (size_t s = 0; s < slots.size(); ++s) {
    EXPECT_TRUE(RecognizeColorRamp(slots[s].table, slots[s].words, &ramps[s])) << "slot " << s;
    rampOf.push_back(&ramps[s]);
    rows.push_back(slots[s].row());
  }
  std::vector<BYTE> start(static_cast<size_t>(n) * 4 + 64);
  for (auto& v : start) v = static_cast<BYTE>(rng());
  std::vector<BYTE> plain = start, fast = start;
  for (size_t s = 0; s < slots.size(); ++s)
    SelectColorLineKernelOf(false, s > 0, slots[s].words, false, mirrored, 4)(plain.data(), rows[s], nullptr,
                                                                            slots[s].table, n);
  std::vector<ColorBytePlanes> planes(more.size());
  std::vector<const ColorBytePlanes*> planeOf;
  std::vector<const BYTE*> moreRows;
  for (size_t s = 0; s < more.size(); ++s) {
    SelectColorLineKernelOf(false, true, false, false, mirrored, 4)(plain.data(), more[s].bytes.data(), nullptr,
                                                                  more[s].table, n);
    SplitColorTable8(more[s].table, &planes[s]);
    planeOf.push_back(&planes[s]);
    moreRows.push_back(more[s].bytes.data());
  }
  const int slotCount = static_cast<int>(slots.size()), moreCount = static_cast<int>(more.size());
  const int done = more.empty() ? MixColorRamps32(fast.data(), rows.data(), rampOf.data(), slotCount, n, mirrored)
                                : MixColorRampsAndTables32(fast.data(), rows.data(), rampOf.data(), slotCount,
                                                           moreRows.data(), planeOf.data(), moreCount, n, mirrored);
  EXPECT_EQ(done, n - n % 64) << "every whole group of 64 pixels";
  for (size_t i = 0; i < start.size(); ++i) {
    const int pixel = static_cast<int>(i / 4);
    // Mirrored, the pass does the row's last pixels.
    const bool passed = mirrored ? pixel >= n - done && pixel < n : pixel < done;
    const int want = !passed ? start[i] : i % 4 == 3 ? 0 : plain[i];
    if (fast[i] != want) {
      ADD_FAILURE() << "slots " << slots.size() << " + " << more.size() << " mirrored " << mirrored << " n " << n
                    << " pixel " << pixel
                    << " byte " << i % 4 << (passed ? "" : " (outside the pass)") << ": " << int(fast[i])
                    << " for " << want;
      return -1;
    }
  }
  return done;
}

class ColorRampMixTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = ForcePlainKernels(0);
    busy_ = ScratchPool::ForThisThread()->BusySlots();
    ASSERT_TRUE(CanMixColorRamps()) << "every supported processor has AVX2";
  }
  void TearDown() override {
    ForcePlainKernels(previous_);
    if (!HasFatalFailure()) EXPECT_EQ(ScratchPool::ForThisThread()->BusySlots(), busy_) << "every table freed";
  }
  int previous_ = 0;
  int busy_ = 0;
};

// Every value 0..255 of every component, 8-bit and 12-bit ramps side by
// side, over rows holding every sample value (12-bit words with stray high
// bits) in every lane position.
TEST_F(ColorRampMixTest, EveryComponentValueOverEverySampleMixesAsThePlainLoops) {
  std::mt19937 rng(5);
  constexpr int n = 4096 + 64 * 3 + 5;
  Slot bytes{nullptr, false, std::vector<BYTE>(n), {}}, words{nullptr, true, {}, std::vector<WORD>(n)};
  for (int i = 0; i < n; ++i) {
    bytes.bytes[i] = static_cast<BYTE>(i * 7 + i / 256);
    words.samples[i] = static_cast<WORD>((i % 4096) | (rng() & 0xF000));
  }
  for (unsigned c = 0; c < 256; ++c) {
    // Red c, green 255 - c, blue a permutation of 0..255.
    const COLORREF a = c | (255 - c) << 8 | ((c * 37 + 11) & 255) << 16;
    const COLORREF b = ((c * 101 + 3) & 255) | c << 8 | (255 - c) << 16;
    bytes.table = BuildByteColorTable8(a, nullptr, 0);
    words.table = BuildByteColorTable12(b, nullptr, 0);
    ASSERT_TRUE(bytes.table && words.table);
    for (int mirrored = 0; mirrored < 2; ++mirrored) {
      ASSERT_GT(CompareWithPlainLoops({bytes}, n, mirrored, rng), 0) << "component " << c;
      ASSERT_GT(CompareWithPlainLoops({words}, n, mirrored, rng), 0) << "component " << c;
      ASSERT_GT(CompareWithPlainLoops({words, bytes}, n, mirrored, rng), 0) << "component " << c;
    }
    ScratchFree(bytes.table);
    ScratchFree(words.table);
  }
}

// One to six slots of either or both sample widths, bright enough to
// saturate, at odd lengths around the step of 64 pixels, mirrored or not.
TEST_F(ColorRampMixTest, ManySlotsAtOddLengthsSaturateAsThePlainLoops) {
  std::mt19937 rng(9);
  const COLORREF colors[6] = {0x0000FF, 0xFFFFFF, 0x808080, 0xFF8001, 0x00FF00, 0x7F40C0};
  for (int widths = 0; widths < 3; ++widths)  // both alternating, all bytes, all words
    for (int slots = 1; slots <= 6; ++slots)
      for (int n : {0, 31, 32, 63, 64, 65, 95, 127, 128, 129, 191, 193, 2049}) {
        std::vector<Slot> rows;
        for (int s = 0; s < slots; ++s) {
          const bool words = widths == 0 ? (s + slots) % 2 == 1 : widths == 2;
          DWORD* table =
              words ? BuildByteColorTable12(colors[s], nullptr, 0) : BuildByteColorTable8(colors[s], nullptr, 0);
          Slot slot{table, words, std::vector<BYTE>(static_cast<size_t>(n)), std::vector<WORD>(static_cast<size_t>(n))};
          for (auto& v : slot.bytes) v = static_cast<BYTE>(rng() | 0x80);
          for (auto& v : slot.samples) v = static_cast<WORD>(rng() | 0x0800);
          if (n > 0) slot.bytes[0] = 255, slot.samples[0] = 0xFFFF, slot.bytes[n - 1] = 0, slot.samples[n - 1] = 0xF000;
          rows.push_back(std::move(slot));
        }
        for (int mirrored = 0; mirrored < 2; ++mirrored) ASSERT_GE(CompareWithPlainLoops(rows, n, mirrored, rng), 0);
        for (Slot& s : rows) ScratchFree(s.table);
      }
}

// Ramps of either or both widths with one to seven 8-bit slots of arbitrary
// tables in the same pass: tables with entries bright in some components
// and dark in others, so that some bytes saturate and others do not, over
// every sample value in every lane, at odd lengths, mirrored or not.
TEST_F(ColorRampMixTest, SlotsOfAnyTableInTheRampsPassMixAsThePlainLoops) {
  std::mt19937 rng(13);
  std::vector<std::vector<DWORD>> tables(7, std::vector<DWORD>(256));
  for (size_t t = 0; t < tables.size(); ++t)
    for (int i = 0; i < 256; ++i)
      tables[t][i] = t == 0 ? rng() & 0x00FFFFFF : t == 1 ? 0x00E00000 | (i & 0x3F) << 8 | (255 - i) : rng() & 0x003F7F1F;
  tables[2][255] = 0x00FFFFFF;
  const COLORREF colors[3] = {0x0000FF, 0x808080, 0xFF8001};
  for (int widths = 0; widths < 3; ++widths)  // alternating, all bytes, all words
    for (int ramps = 1; ramps <= 3; ++ramps)
      for (int extra : {1, 2, 3, 4, 5, 7})
        for (int n : {0, 63, 64, 65, 127, 129, 191, 2049}) {
          std::vector<Slot> rows, more;
          for (int s = 0; s < ramps; ++s) {
            const bool words = widths == 0 ? s % 2 == 1 : widths == 2;
            DWORD* table =
                words ? BuildByteColorTable12(colors[s], nullptr, 0) : BuildByteColorTable8(colors[s], nullptr, 0);
            Slot slot{table, words, std::vector<BYTE>(static_cast<size_t>(n)), std::vector<WORD>(static_cast<size_t>(n))};
            for (auto& v : slot.bytes) v = static_cast<BYTE>(rng());
            for (auto& v : slot.samples) v = static_cast<WORD>(rng());
            rows.push_back(std::move(slot));
          }
          for (int s = 0; s < extra; ++s) {
            Slot slot{tables[static_cast<size_t>(s)].data(), false, std::vector<BYTE>(static_cast<size_t>(n)), {}};
            // Every sample value in every position of a group of 64, shifted per slot.
            for (int i = 0; i < n; ++i) slot.bytes[static_cast<size_t>(i)] = static_cast<BYTE>(i * 5 + i / 64 + s * 17);
            if (n > 0) slot.bytes[0] = 255, slot.bytes[static_cast<size_t>(n) - 1] = 0;
            more.push_back(std::move(slot));
          }
          for (int mirrored = 0; mirrored < 2; ++mirrored)
            ASSERT_GE(CompareWithPlainLoops(rows, n, mirrored, rng, more), 0) << "widths " << widths;
          for (Slot& s : rows) ScratchFree(s.table);
        }
}

// As many white table slots as the pass takes, over a dark ramp: every byte
// 255; one more and the pass leaves the row to the other forms.
TEST_F(ColorRampMixTest, TheRampsPassTakesTableSlotsUpToItsLimit) {
  std::vector<DWORD> white(256, 0x00FFFFFF);
  ColorBytePlanes whitePlanes;
  SplitColorTable8(white.data(), &whitePlanes);
  DWORD* dark = BuildByteColorTable8(0x010101, nullptr, 0);
  ColorRamp ramp;
  ASSERT_TRUE(RecognizeColorRamp(dark, false, &ramp));
  const ColorRamp* rampOf[1] = {&ramp};
  std::vector<BYTE> samples(64, 200);
  const void* rows[1] = {samples.data()};
  for (int slots : {kMaxTableSlots - 1, kMaxTableSlots, kMaxTableSlots + 1}) {
    std::vector<const ColorBytePlanes*> many(static_cast<size_t>(slots), &whitePlanes);
    std::vector<const BYTE*> tableRows(static_cast<size_t>(slots), samples.data());
    std::vector<BYTE> pixels(64 * 4, 7);
    const int done =
        MixColorRampsAndTables32(pixels.data(), rows, rampOf, 1, tableRows.data(), many.data(), slots, 64, false);
    ASSERT_EQ(done, slots <= kMaxTableSlots ? 64 : 0) << "slots " << slots;
    for (int i = 0; i < 64 * 4; ++i)
      ASSERT_EQ(pixels[static_cast<size_t>(i)], done == 0 ? 7 : i % 4 == 3 ? 0 : 255) << "slots " << slots;
  }
  ScratchFree(dark);
}

// Whether each component of the table is that of the engine's ramp of some
// component value (the grey ramps hold every value in each component).
bool IsEngineRamp(const DWORD* table, bool words, const std::vector<std::vector<DWORD>>& greys) {
  const int count = words ? 4096 : 256;
  for (int x = 0; x < count; ++x)
    if (table[x] >> 24) return false;
  for (int b = 0; b < 3; ++b) {
    bool any = false;
    for (int c = 0; c < 256 && !any; ++c) {
      any = true;
      for (int x = 0; x < count && any; ++x) any = (table[x] >> (8 * b) & 0xFF) == (greys[c][x] >> (8 * b) & 0xFF);
    }
    if (!any) return false;
  }
  return true;
}

// An entry changed in a colour byte or the fourth is recognised only where
// the table is still the ramp of another colour; tables of other forms never.
TEST_F(ColorRampMixTest, OnlyTheEngineRampsAreRecognised) {
  ColorRamp ramp;
  int rejected = 0;
  for (int words = 0; words < 2; ++words) {
    std::vector<std::vector<DWORD>> greys;
    for (DWORD c = 0; c < 256; ++c) {
      const COLORREF grey = c * 0x010101u;
      DWORD* t = words ? BuildByteColorTable12(grey, nullptr, 0) : BuildByteColorTable8(grey, nullptr, 0);
      greys.emplace_back(t, t + (words ? 4096 : 256));
      ScratchFree(t);
    }
    for (COLORREF color : {0x000000u, 0x0000FFu, 0x808080u, 0xFFFFFFu, 0x3080F0u}) {
      DWORD* table = words ? BuildByteColorTable12(color, nullptr, 0) : BuildByteColorTable8(color, nullptr, 0);
      ASSERT_NE(table, nullptr);
      EXPECT_TRUE(RecognizeColorRamp(table, words, &ramp)) << std::hex << color;
      const int last = words ? 4095 : 255;
      for (int at : {0, 1, last / 2, last - 15, last - 1, last})
        for (DWORD change : {0x000001u, 0x000100u, 0x010000u, 0x01000000u}) {
          table[at] ^= change;
          const bool stillRamp = IsEngineRamp(table, words, greys);
          EXPECT_EQ(RecognizeColorRamp(table, words, &ramp), stillRamp)
              << std::hex << color << " entry " << at << " ^ " << change;
          rejected += !stillRamp;
          table[at] ^= change;
        }
      ScratchFree(table);
    }
  }
  EXPECT_GT(rejected, 200) << "most changed tables are no ramp";
  // The 8-bit ramp read as a 12-bit one and the other way round, and a packed-word division.
  DWORD* bytes = BuildByteColorTable8(0xFFFFFF, nullptr, 0);
  DWORD* words = BuildByteColorTable12(0xFFFFFF, nullptr, 0);
  EXPECT_FALSE(RecognizeColorRamp(words, false, &ramp));
  std::vector<DWORD> widened(4096);
  for (int i = 0; i < 4096; ++i) widened[i] = bytes[i & 255];
  EXPECT_FALSE(RecognizeColorRamp(widened.data(), true, &ramp));
  std::vector<DWORD> packed(256);
  for (DWORD i = 0; i < 256; ++i) packed[i] = i * 0x00404040u / 255;
  EXPECT_FALSE(RecognizeColorRamp(packed.data(), false, &ramp));
  ScratchFree(bytes);
  ScratchFree(words);
}

}  // namespace
