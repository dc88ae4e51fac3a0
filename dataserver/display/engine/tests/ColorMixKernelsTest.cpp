// The colour-mixing line kernels: plain and accelerated forms agree, adds
// saturate, mirrored and half forms read the right positions.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "dataserver/display/engine/ColorMixKernels.h"

namespace {

// Holds the fast colour kernels to the plain loops: the same random rows go through both and the
// bytes are compared, including those behind the row. Kernels are chosen by flags for
// acceleration, add or store, sample width, half size, mirroring and pixel size. Small tests with
// hand-picked numbers pin down saturation and reading order. The last test covers the pass that
// mixes all slots of a row at once; it switches the plain-kernel override and puts it back at the
// end. The fourth byte of a pixel has its own rule and is checked apart.
TEST(ColorMixKernelsTest, PlainAndAcceleratedFormsAgreeOnRandomRowsOfEveryLength) {
  std::mt19937 rng(3);
  std::vector<DWORD> table(4096);
  for (auto& e : table) e = rng() & 0x00FFFFFF;  // fourth byte 0, as the renderer's tables
  for (int add = 0; add < 2; ++add)
    for (int words = 0; words < 2; ++words)
      for (int half = 0; half < 2; ++half)
        for (int mirrored = 0; mirrored < 2; ++mirrored)
          for (int bpp = 3; bpp <= 4; ++bpp)
            for (int n = 0; n <= 33; ++n) {
              // Half forms read two samples per pixel from each row; the extra one keeps the
              // vectors non-empty when n is 0.
              std::vector<WORD> a(2 * n + 1), b(2 * n + 1);
              // Word samples stay below 4096 and byte samples below 256, the number of entries
              // they may select.
              for (auto& v : a) v = static_cast<WORD>(rng() % (words ? 4096 : 256));
              for (auto& v : b) v = static_cast<WORD>(rng() % (words ? 4096 : 256));
              std::vector<BYTE> a8(a.begin(), a.end()), b8(b.begin(), b.end());
              // The kernels take untyped rows, so the words flag and the pointer must agree;
              // otherwise samples are read at the wrong width.
              const void* pa = words ? static_cast<const void*>(a.data()) : a8.data();
              const void* pb = words ? static_cast<const void*>(b.data()) : b8.data();
              // Eight bytes beyond the row hold random values and reveal a write past its end.
              std::vector<BYTE> start(n * bpp + 8);
              for (auto& v : start) v = static_cast<BYTE>(rng());
              // Both runs start from the same pixels, because an add depends on what is already
              // there.
              std::vector<BYTE> plain = start, fast = start;
              SelectColorLineKernelOf(false, add, words, half, mirrored, bpp)(plain.data(), pa, pb, table.data(), n);
              SelectColorLineKernelOf(true, add, words, half, mirrored, bpp)(fast.data(), pa, pb, table.data(), n);
              for (int i = 0; i < static_cast<int>(start.size()); ++i) {
                const bool fourth = bpp == 4 && i < n * 4 && i % 4 == 3;
                if (fourth) {
                  EXPECT_EQ(plain[i], start[i]) << "plain forms leave the fourth byte";
                  // Groups of four go through the vector path; the rest pixel by pixel.
                  const bool grouped = i / 4 < n - n % 4;
                  EXPECT_EQ(fast[i], add || !grouped ? start[i] : 0) << "accelerated store writes the entry's 0";
                } else {
                  ASSERT_EQ(plain[i], fast[i]) << "add " << add << " words " << words << " half " << half
                                               << " mirrored " << mirrored << " bpp " << bpp << " n " << n
                                               << " byte " << i;
                }
              }
              // Runs for n = 0 as well, where no byte at all may change.
              for (size_t i = n * bpp; i < start.size(); ++i) ASSERT_EQ(fast[i], start[i]) << "past the row";
            }
}

TEST(ColorMixKernelsTest, AddsSaturateAndStoresFollowTheTable) {
  // Entries are stored low byte first, so 0x00102030 adds 0x30, 0x20, 0x10: the first pixel goes
  // from 0x20 to 0x50 in byte 0 and to 0x30 in byte 2.
  const DWORD table[256] = {0x00102030, 0x00F0F0F0};
  const BYTE samples[2] = {0, 1};
  for (int accelerated = 0; accelerated < 2; ++accelerated) {
    BYTE px[8] = {0x20, 0x20, 0x20, 9, 0x20, 0x20, 0x20, 9};
    // The second row is null because only half forms are given one in these tests.
    SelectColorLineKernelOf(accelerated, true, false, false, false, 4)(px, samples, nullptr, table, 2);
    EXPECT_EQ(px[0], 0x50);
    EXPECT_EQ(px[2], 0x30);
    EXPECT_EQ(px[4], 255) << "0x20 + 0xF0 saturates";
    const BYTE many[4] = {1, 1, 1, 1};
    BYTE grey[12] = {};
    SelectColorLineKernelOf(accelerated, false, false, false, false, 3)(grey, many, nullptr, table, 4);
    // One store and six adds of 0xF0 sum to 1680; wrapped to a byte that would be 144, so a single
    // add that fails to saturate shows.
    for (int k = 0; k < 6; ++k)
      SelectColorLineKernelOf(accelerated, true, false, false, false, 3)(grey, many, nullptr, table, 4);
    for (BYTE v : grey) EXPECT_EQ(v, 255) << "seven bright channels show 255, never a wrapped value";
  }
}

TEST(ColorMixKernelsTest, HalfSizeAndMirroredFormsReadTheirPositions) {
  std::vector<DWORD> table(4096);
  // Entry i holds i itself across its two low bytes, so the stored pixel tells which entry was
  // read.
  for (int i = 0; i < 4096; ++i) table[i] = static_cast<DWORD>(i & 0xFF) | static_cast<DWORD>(i >> 8) << 8;
  // Each pixel averages two neighbours from both rows. The first sums to 16380, which needs more
  // than 12 bits before the division by 4; the second is (1 + 2 + 3 + 6) / 4 = 3.
  const WORD a[4] = {4095, 4095, 1, 2}, b[4] = {4095, 4095, 3, 6};
  BYTE px[6] = {};
  ColorStore16HalfLine24(px, a, b, table.data(), 2);
  EXPECT_EQ(px[0] | px[1] << 8, 4095) << "four samples of 4095 use entry 4095";
  EXPECT_EQ(px[3] | px[4] << 8, 3);
  const BYTE s[3] = {10, 20, 30};
  DWORD grey[256];
  for (int i = 0; i < 256; ++i) grey[i] = static_cast<DWORD>(i) * 0x010101u;
  BYTE m[12] = {};
  // The mirrored form writes the last sample first, each to its own 4-byte pixel.
  ColorStore8MirroredLine32(m, s, nullptr, grey, 3);
  EXPECT_EQ(m[0], 30);
  EXPECT_EQ(m[4], 20);
  EXPECT_EQ(m[8], 10);
}

// Long rows go through the widest form the processor has, 64 pixels a step,
// and end in groups of four and single pixels: all of it must match the plain
// loop, at every length around the step, mirrored or not, with saturation.
TEST(ColorMixKernelsTest, WideFormsMatchThePlainLoopOnLongRowsAndTheirEdges) {
  std::mt19937 rng(7);
  std::vector<DWORD> table(4096);
  for (auto& e : table) e = rng() & 0x00FFFFFF;
  // Full-scale samples select white for both widths: byte 255 directly, and word 0xFFFF as entry
  // 4095 once the high bits are dropped.
  table[255] = table[4095] = 0x00FFFFFF;
  table[0] = 0;
  for (int words = 0; words < 2; ++words)
  for (int add = 0; add < 2; ++add)
    for (int mirrored = 0; mirrored < 2; ++mirrored)
      for (int n : {15, 16, 17, 31, 63, 64, 65, 67, 127, 128, 129, 131, 191, 256, 333, 2049}) {
        // 12-bit words carry stray high bits, which the index drops.
        std::vector<WORD> samples(static_cast<size_t>(n));
        for (auto& v : samples) v = static_cast<WORD>(words ? rng() & 0xFFFF : rng() & 0xFF);
        const WORD top = words ? 0xFFFF : 255;
        // Sets the extremes at the edges of the row, and 127 and 128, where the top bit of a byte
        // changes, in the middle and at the end. All lengths are at least 15, so the three places
        // differ.
        samples[0] = top, samples[static_cast<size_t>(n) - 1] = 128, samples[static_cast<size_t>(n) / 2] = 127;
        std::vector<BYTE> bytes(samples.begin(), samples.end());
        const void* source = words ? static_cast<const void*>(samples.data()) : bytes.data();
        // Sixteen bytes beyond the row stay random; the comparison runs over them too, so an
        // overrun in one form shows.
        std::vector<BYTE> start(static_cast<size_t>(n) * 4 + 16);
        for (auto& v : start) v = static_cast<BYTE>(rng() | (add ? 0x80 : 0));  // bright: adds saturate
        std::vector<BYTE> plain = start, fast = start;
        SelectColorLineKernelOf(false, add, words, false, mirrored, 4)(plain.data(), source, nullptr, table.data(), n);
        SelectColorLineKernelOf(true, add, words, false, mirrored, 4)(fast.data(), source, nullptr, table.data(), n);
        for (size_t i = 0; i < start.size(); ++i) {
          if (i < static_cast<size_t>(n) * 4 && i % 4 == 3) {
            // Here too the pixels left over after the last group of four keep their fourth byte
            // when storing.
            const bool grouped = static_cast<int>(i / 4) < n - n % 4;
            ASSERT_EQ(fast[i], add || !grouped ? start[i] : 0) << "n " << n << " pixel " << i / 4;
          } else {
            ASSERT_EQ(plain[i], fast[i]) << "words " << words << " add " << add << " mirrored " << mirrored << " n "
                                         << n << " byte " << i;
          }
        }
      }
}

// All slots of a row in one pass against the plain Store and Add loops one
// slot after the other: every length around the step, mirrored or not, one to
// six slots, tables whose sums saturate in some bytes and not in others. The
// pass must not write past the pixels it reports, and on this processor it
// must run (else the comparison proves nothing).
TEST(ColorMixKernelsTest, OnePassOverAllSlotsMatchesTheSlotBySlotPlainLoops) {
  std::mt19937 rng(11);
  constexpr int kSlots = 6;
  std::vector<std::vector<DWORD>> tables(kSlots, std::vector<DWORD>(256));
  for (int s = 0; s < kSlots; ++s)
    for (int i = 0; i < 256; ++i) {
      // Slot 0 random; slot 1 bright in red only; the rest ramps: sums cross 255 in some bytes.
      const DWORD ramp = static_cast<DWORD>(i) * (s + 1) / 8;
      tables[s][i] = s == 0 ? (rng() & 0x00FFFFFF) : s == 1 ? 0x00F00000 | (i & 0x3F) : ramp | ramp << 8 | (255 - ramp) << 16;
    }
  // White in one table and black in another, reached through the forced samples 255 and 0 below.
  tables[2][255] = 0x00FFFFFF;
  tables[3][0] = 0;
  std::vector<ColorBytePlanes> planes(kSlots);
  std::vector<const ColorBytePlanes*> planePointers(kSlots);
  for (int s = 0; s < kSlots; ++s) {
    // The one-pass form reads each table as separate byte planes. The pointers stay valid because
    // planes has its final size before they are taken.
    SplitColorTable8(tables[s].data(), &planes[s]);
    planePointers[s] = &planes[s];
  }
  // Turns the override off for the comparison and remembers the earlier setting for the end of the
  // test.
  const int previous = ForcePlainKernels(0);
  ASSERT_TRUE(CanMixColorRows()) << "every supported processor has AVX2 or byte permutes";
  for (int add = 0; add < 2; ++add)
  for (int slots = 1; slots <= kSlots; ++slots)
    for (int mirrored = 0; mirrored < 2; ++mirrored)
      for (int n : {1, 3, 4, 5, 7, 8, 9, 15, 16, 63, 64, 65, 127, 129, 255, 2047, 2048, 2049}) {
        std::vector<std::vector<BYTE>> samples(kSlots, std::vector<BYTE>(static_cast<size_t>(n)));
        std::vector<const BYTE*> rows(kSlots);
        for (int s = 0; s < kSlots; ++s) {
          for (auto& v : samples[s]) v = static_cast<BYTE>(rng());
          // Puts both ends of the table into each row; at n = 1 the second write wins and the
          // sample is 0.
          samples[s][0] = 255, samples[s][static_cast<size_t>(n) - 1] = 0;
          rows[s] = samples[s].data();
        }
        std::vector<BYTE> start(static_cast<size_t>(n) * 4 + 32);
        for (auto& v : start) v = static_cast<BYTE>(rng());
        std::vector<BYTE> plain = start, fast = start;
        // The reference stores the first slot unless adding, then adds the others. Saturating
        // after each slot gives the same as saturating the whole sum, since nothing is ever
        // subtracted: 200 + 100 + 50 is 255 either way.
        for (int s = 0; s < slots; ++s)
          SelectColorLineKernelOf(false, add || s > 0, false, false, mirrored, 4)(plain.data(), rows[s], nullptr,
                                                                                tables[s].data(), n);
        // The pass returns how many pixels it finished, always in whole groups of four; the rest
        // of the row is left to the caller, and 0 is a valid answer for short rows.
        const int done = add ? AddColor8Rows32(fast.data(), rows.data(), planePointers.data(), slots, n, mirrored)
                             : MixColor8Rows32(fast.data(), rows.data(), planePointers.data(), slots, n, mirrored);
        ASSERT_GE(done, 0);
        ASSERT_LE(done, n);
        ASSERT_EQ(done % 4, 0);
        if (n >= 64) ASSERT_GT(done, 0) << "long rows take the one-pass form";
        // The reference covers the whole row, but it is compared only up to the reported count;
        // from there on the starting bytes must still be in place.
        for (size_t i = 0; i < start.size(); ++i) {
          const int pixel = static_cast<int>(i / 4);
          if (pixel >= done)
            ASSERT_EQ(fast[i], start[i]) << "untouched beyond the reported pixels, n " << n << " byte " << i;
          else if (i % 4 == 3)
            ASSERT_EQ(fast[i], add ? start[i] : 0) << "the fourth byte is kept adding, else stored 0, pixel " << pixel;
          else
            ASSERT_EQ(fast[i], plain[i]) << "add " << add << " slots " << slots << " mirrored " << mirrored << " n "
                                         << n << " pixel " << pixel << " byte " << i % 4;
        }
      }
  // As many white slots as the sums have room for, added to white pixels: every byte stays 255.
  for (int slots : {126, 127, 128, 129}) {
    std::vector<DWORD> white(256, 0x00FFFFFF);
    ColorBytePlanes whitePlanes;
    SplitColorTable8(white.data(), &whitePlanes);
    // All slots share one table and one row, which is enough because each entry is white whatever
    // the sample.
    std::vector<const ColorBytePlanes*> many(static_cast<size_t>(slots), &whitePlanes);
    std::vector<BYTE> samples(64, 7);
    std::vector<const BYTE*> rows(static_cast<size_t>(slots), samples.data());
    for (int add = 0; add < 2; ++add) {
      std::vector<BYTE> pixels(64 * 4, 0xFF);
      const int done = add ? AddColor8Rows32(pixels.data(), rows.data(), many.data(), slots, 64, false)
                           : MixColor8Rows32(pixels.data(), rows.data(), many.data(), slots, 64, false);
      // Checks just the pixels reported as done, so a pass that declines a slot count by returning
      // 0 is accepted.
      for (int i = 0; i < done * 4; ++i)
        if (i % 4 != 3) ASSERT_EQ(pixels[static_cast<size_t>(i)], 255) << "slots " << slots << " add " << add;
    }
  }
  // Setting the override must switch off both queries at once, so callers fall back to the
  // slot-by-slot kernels.
  ForcePlainKernels(1);
  EXPECT_FALSE(CanMixColorRows()) << "forced plain kernels turn the one-pass form off";
  EXPECT_FALSE(MixesColorRowsByPermutes()) << "and its permute form";
  // The override outlasts the call that sets it, so the earlier value is restored for the tests
  // that follow.
  ForcePlainKernels(previous);
}

}  // namespace
