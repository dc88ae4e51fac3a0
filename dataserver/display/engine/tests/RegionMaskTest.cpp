// Masked cut, copy and paste of section pixels and the bit-to-byte mask
// expansion, against direct reads of random stores with masks that reach
// past the section.
#include <gtest/gtest.h>

#include <cstdlib>

#include "dataserver/display/RowBuffer.h"
#include "dataserver/display/engine/EngineEntryPoints.h"
#include "dataserver/display/engine/RegionMaskWorkers.h"
#include "dataserver/display/engine/ScratchPool.h"
#include "dataserver/display/engine/tests/EngineTestSupport.h"
#include "dataserver/foundation/testing/ReportingFixture.h"

using namespace enginetest;

namespace {

// Each test builds a TestStore of random samples, points a CDisplayParameters at one section with
// At, runs a region call and compares the store's current values (Stored) with the values it was
// built with (Sample). Bit masks are indexed from the rectangle's own corner, so a rectangle may
// start at negative coordinates. Buffers filled by a cut are checked first and then feed the paste
// that must bring the store back. Messages are read through TakeUiCalls, which also empties its
// list, so each count covers only the calls since the last read.
class RegionMaskTest : public ReportingTest {
 protected:
  // Googletest runs this even after an ASSERT has ended the body early, so a slot leaked on a
  // failing path is reported too.
  void TearDown() override {
    EXPECT_EQ(ScratchPool::ForThisThread()->BusySlots(), 0) << "every pool slot free";
    ReportingTest::TearDown();
  }
  // Assigns the display mode outright, with the axis pair in its low bits, so mode flags must be
  // OR-ed in after this call or they are lost.
  static void At(CDisplayParameters& p, int pair, const int fixed[4]) {
    p.m_displayMode = static_cast<DWORD>(pair);
    p.m_sectionX = fixed[0], p.m_sectionY = fixed[1], p.m_sectionZ = fixed[2], p.m_timeIndex = fixed[3];
  }
  // Whether the sample lies in the section at `fixed`, and its section column and row.
  static bool InSection(int pair, const int fixed[4], const int idx[4], int* column, int* row) {
    // The two axes outside the pair must match `fixed`. For pair 0 (XY) and fixed {2, 3, 1, 2} a
    // sample needs z = 1 and t = 2, while x and y are free. The outputs are written only on a
    // match, so a caller may read them only after a true result.
    for (int a = 0; a < 4; ++a)
      if (a != kAxes[pair][0] && a != kAxes[pair][1] && idx[a] != fixed[a]) return false;
    *column = idx[kAxes[pair][0]];
    *row = idx[kAxes[pair][1]];
    return true;
  }
};

TEST_F(RegionMaskTest, CutThenPasteRestoresEverySectionOfEveryStore) {
  // Four different sizes, so a mix-up of two axes changes the section's width or height and shows
  // up in the comparisons.
  const int dims[4] = {6, 5, 4, 3};  // samples, lines, planes, time points
  const int fixed[4] = {2, 3, 1, 2};
  for (int mode : {kStorageMemory, kStorageSwap})
    for (int type : {kImageType8Bit, kImageType12Bit})
      for (int pair = 0; pair < 12; ++pair) {
        TestStore s(2, dims[3], dims[2], dims[1], dims[0], type, mode, 70 + pair);
        const int W = dims[kAxes[pair][0]], H = dims[kAxes[pair][1]];
        // The rectangle overhangs the section on all four sides. For pair 0, with W = 6 and H = 5,
        // it runs from -3 to 11 and from -1 to 7, which makes a mask of 14 by 8.
        const int left = -3, top = -1, right = W + 5, bottom = H + 2;
        const int width = right - left, height = bottom - top;
        const auto mask = RandomBitMask(width, height, 90 + pair);
        CDisplayParameters p;
    At(p, pair, fixed);
        SCOPED_TRACE(testing::Message() << "mode " << mode << " type " << type << " pair " << pair);
        // The plain copy has to come first: it must leave the store unchanged, and the cut pass
        // then starts from the original samples.
        for (int cut : {0, 1}) {
          void** data = nullptr;
          int* types = nullptr;
          int count = 0;
          // Returns newly allocated tables through the three out-pointers. The caller owns them
          // and releases both with std::free at the end of the pass.
          ASSERT_EQ(CutMaskedPixels(&data, &types, &count, &p, s.store(), mask.data(), left, top, right, bottom, cut,
                                    FALSE),
                    1);
          ASSERT_EQ(count, 2);
          for (int c = 0; c < 2; ++c) {
            ASSERT_EQ(types[c], type);
            for (int y = top; y < bottom; ++y)
              for (int x = left; x < right; ++x) {
                // Buffers cover the whole rectangle without row padding, not just the part inside
                // the section. With width 14, section pixel (0, 0) sits at 1 * 14 + 3 = 17.
                const size_t i = static_cast<size_t>(y - top) * width + (x - left);
                // Twelve-bit samples take a WORD each, so the element type has to follow the image
                // type for the index to hit the right pixel.
                const int got = type == kImageType8Bit ? static_cast<BYTE*>(data[c])[i] : static_cast<WORD*>(data[c])[i];
                const bool inside = x >= 0 && x < W && y >= 0 && y < H;
                // Pixels outside the section, and pixels whose mask bit is clear, must come back
                // as 0 rather than stay unset.
                const int want = inside && MaskBit(mask, width, x - left, y - top) ? s.SectionSample(c, pair, y, x, fixed)
                                                                                  : 0;
                ASSERT_EQ(got, want) << "channel " << c << " at " << x << "," << y;
              }
          }
          // Cutting clears exactly the masked section samples.
          for (int c = 0; c < 2; ++c)
            for (int t = 0; t < dims[3]; ++t)
              for (int z = 0; z < dims[2]; ++z)
                for (int y = 0; y < dims[1]; ++y)
                  for (int x = 0; x < dims[0]; ++x) {
                    const int idx[4] = {x, y, z, t};
                    int col, row;
                    // The order of the && terms matters: InSection fills col and row, and MaskBit
                    // may only use them once it has returned true.
                    const bool cleared = cut && InSection(pair, fixed, idx, &col, &row) &&
                                         MaskBit(mask, width, col - left, row - top);
                    ASSERT_EQ(s.Stored(c, x, y, z, t), cleared ? 0 : s.Sample(c, x, y, z, t))
                        << "cut " << cut << " channel " << c << " at " << x << "," << y << "," << z << "," << t;
                  }
          if (cut) {
            // The paste needs the same mask as the cut. The buffer holds 0 at unmasked pixels, so
            // pasting without it would wipe section samples that were never cut.
            ASSERT_EQ(PasteMaskedPixels(data, types, count, mask.data(), left, top, right, bottom, &p, s.store(), FALSE),
                      1);
            for (int c = 0; c < 2; ++c)
              for (int t = 0; t < dims[3]; ++t)
                for (int z = 0; z < dims[2]; ++z)
                  for (int y = 0; y < dims[1]; ++y)
                    for (int x = 0; x < dims[0]; ++x)
                      ASSERT_EQ(s.Stored(c, x, y, z, t), s.Sample(c, x, y, z, t)) << "restored";
          }
          std::free(data);
          std::free(types);
        }
      }
  // None of the successful calls above may have put up a message.
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty());
}

TEST_F(RegionMaskTest, PastingConvertsBetweenEightAndTwelveBits) {
  struct Case {
    // Going from 8 to 12 bits multiplies by 16 (200 becomes 3200), and going from 12 to 8 bits
    // divides by 16 (4000 becomes 250). Equal types copy the value as it is.
    int imageType, bufferType, value, stored;
  } cases[] = {
      {kImageType12Bit, kImageType8Bit, 200, 3200},
      {kImageType8Bit, kImageType12Bit, 4000, 250},
      {kImageType12Bit, kImageType12Bit, 4000, 4000},
      {kImageType8Bit, kImageType8Bit, 77, 77},
  };
  for (const Case& k : cases) {
    TestStore s(1, 1, 2, 3, 4, k.imageType, kStorageMemory, 80);
    const int fixed[4] = {1, 0, 1, 0};
    CDisplayParameters p;
    At(p, 4, fixed);  // YZ at sample 1: 3 columns, 2 rows
    // Mask rows are padded to four bytes and the lowest bit is the leftmost column. Three columns
    // therefore still take 4 bytes a row, and row 1 starts at mask[4].
    std::vector<BYTE> mask(8, 0);
    mask[0] = 0x05;  // row 0: columns 0 and 2
    mask[4] = 0x02;  // row 1: column 1
    // Both buffers are filled, but only the one matching bufferType is passed on, so the narrowing
    // of 4000 to a BYTE never reaches the store.
    std::vector<WORD> words(6, static_cast<WORD>(k.value));
    std::vector<BYTE> bytes(6, static_cast<BYTE>(k.value));
    void* data[1] = {k.bufferType == kImageType8Bit ? static_cast<void*>(bytes.data()) : words.data()};
    ASSERT_EQ(InsertRegionPixels(data, &k.bufferType, 1, mask.data(), 0, 0, 3, 2, &p, s.store(), FALSE), 1);
    for (int z = 0; z < 2; ++z)
      for (int y = 0; y < 3; ++y) {
        // The expected pattern repeats the mask by hand: the section's column is the line y and
        // its row is the plane z.
        const bool set = z == 0 ? (y == 0 || y == 2) : y == 1;
        EXPECT_EQ(s.Stored(0, 1, y, z, 0), set ? k.stored : s.Sample(0, 1, y, z, 0))
            << k.imageType << " from " << k.bufferType << " at " << y << "," << z;
      }
  }
}

TEST_F(RegionMaskTest, ChannelsOfOtherTypesAreSkipped) {
  TestStore s(2, 1, 1, 3, 4, kImageType8Bit, kStorageMemory, 81);
  const std::vector<BYTE> mask(12, 0xFF);
  std::vector<BYTE> a(12, 0x77), b(12, 0x77);
  void* buffers[2] = {a.data(), b.data()};
  // Read again on each pass, because the first pass cuts this sample: the second pass expects 0 in
  // both the buffer and the store.
  for (int other : {3, 5}) {
    const int types[2] = {kImageType8Bit, other};
    const int before = s.Stored(0, 1, 1, 0, 0);
    // The last argument 1 asks for a cut. A channel of another type does not make the call fail:
    // it returns 1 while that channel's buffer keeps its 0x77 fill and its samples stay.
    ASSERT_EQ(ExtractMaskedRegion(buffers, 0, 0, 4, 3, mask.data(), RegionSection{0, 0, 0, 0, 0}, s.geometry(),
                                  s.root(), types, 2, 1),
              1);
    // Index 5 is row 1, column 1 of the four-wide rectangle, the same sample that `before` was
    // read from.
    EXPECT_EQ(a[5], before);
    EXPECT_EQ(b, std::vector<BYTE>(12, 0x77)) << "type " << other << " untouched";
    EXPECT_EQ(s.Stored(1, 1, 1, 0, 0), s.Sample(1, 1, 1, 0, 0)) << "type " << other << " not cut";
    EXPECT_EQ(s.Stored(0, 1, 1, 0, 0), 0);
  }
  const int types[2] = {kImageType8Bit, kImageType8Bit};
  // Axis pairs run from 0 to 11, so 12 is the first invalid one.
  EXPECT_EQ(ExtractMaskedRegion(buffers, 0, 0, 4, 3, mask.data(), RegionSection{12, 0, 0, 0, 0}, s.geometry(),
                                s.root(), types, 2, 0),
            0)
      << "invalid axis pair";
}

TEST_F(RegionMaskTest, ByteMasksFollowTheBitsInsideTheClippedRectangle) {
  const int W = 37, H = 9;
  struct Case {
    RECT rect;
    // The rectangles overhang the top left, overhang the bottom right, fit exactly, and lie wholly
    // to the right of the 37 columns. The last case passes no mask at all.
    bool withMask;
  } cases[] = {{{-5, -2, 30, 7}, true}, {{3, 4, 50, 20}, true}, {{0, 0, W, H}, true},
               {{40, 0, 60, 5}, true},  {{0, 0, W, H}, false}};
  for (const Case& k : cases)
    for (int polarity : {0, 1})
      for (int bottomUp : {0, 1}) {
        const int mw = static_cast<int>(k.rect.right - k.rect.left), mh = static_cast<int>(k.rect.bottom - k.rect.top);
        const auto bits = RandomBitMask(mw, mh, 7 + mw);
        CRowBuffer plane;
        ASSERT_EQ(plane.Resize(W, H, 1, TRUE), 1);
        // A rectangle that misses the plane is still a success: the call returns 1 and the plane
        // is filled as all outside the region.
        ASSERT_EQ(TransferRegionMask(plane.GetRowTable(), W, H, k.withMask ? bits.data() : nullptr, k.rect, bottomUp,
                                     polarity),
                  1);
        for (int d = 0; d < H; ++d)
          for (int x = 0; x < W; ++x) {
            const int cx = x - k.rect.left, cy = d - k.rect.top;
            const bool region = k.withMask ? cx >= 0 && cx < mw && cy >= 0 && cy < mh && MaskBit(bits, mw, cx, cy)
                                           : false;  // without a mask: 0xFF with the polarity set, 0x00 clear
            // With the polarity set, region pixels become 0x00 and the rest 0xFF; with it clear
            // the two values swap.
            const BYTE want = (region == (polarity != 0)) ? 0x00 : 0xFF;
            // Bottom-up planes keep display row d in table row H - 1 - d, so of nine rows the top
            // one is read from row 8.
            ASSERT_EQ(plane.GetRow(bottomUp ? H - 1 - d : d)[x], want)
                << "polarity " << polarity << " bottom up " << bottomUp << " at " << x << "," << d;
          }
      }
  // Without a mask every pixel is part of the region.
  CRowBuffer plane;
  // The plane takes its size from the second rectangle: 7 - 2 = 5 columns and 5 - 3 = 2 rows.
  ASSERT_EQ(FillPlaneFromMask(&plane, nullptr, 0, 0, 4, 4, 2, 3, 7, 5, FALSE), 1);
  ASSERT_EQ(plane.GetColumns(), 5);
  ASSERT_EQ(plane.GetRows(), 2);
  for (int r = 0; r < 2; ++r)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(plane.GetRow(r)[x], 0);
}

TEST_F(RegionMaskTest, OverlayMasksTakeTheSectionSizeOfTheirAxisPair) {
  TestStore s(1, 2, 3, 4, 5, kImageType8Bit, kStorageMemory, 82);
  const int fixed[4] = {0, 0, 0, 0};
  CDisplayParameters p;
    At(p, 7, fixed);  // ZY: 3 columns, 4 rows
  // Added after At, which overwrites the mode. The low bits keep pair 7, and an overlay call with
  // mode 0x000 is refused.
  p.m_displayMode |= 0x0C0;
  const std::vector<BYTE> bits(16, 0x01);  // column 0 of every row
  CRowBuffer plane;
  // The mask's left edge is 1, so its column 0 lands on plane column 1. That gives 0xFF, 0x00,
  // 0xFF in each row, with 0x00 marking the region.
  ASSERT_EQ(FillOverlayFromMask(&plane, &p, s.store(), bits.data(), 1, 0, 4, 4, FALSE), 1);
  ASSERT_EQ(plane.GetColumns(), 3);
  ASSERT_EQ(plane.GetRows(), 4);
  for (int r = 0; r < 4; ++r) EXPECT_EQ(std::vector<BYTE>(plane.GetRow(r), plane.GetRow(r) + 3),
                                        (std::vector<BYTE>{0xFF, 0x00, 0xFF}));
}

TEST_F(RegionMaskTest, BadRecordsReportOnceAndLeaveNothingBehind) {
  TestStore s(1, 1, 2, 3, 4, kImageType8Bit, kStorageMemory, 83);
  const int fixed[4] = {0, 0, 0, 0};
  const std::vector<BYTE> mask(12, 0xFF);
  struct Case {
    const char* what;
    DWORD mode;
    // The store has two planes, 0 and 1, so plane 2 is the first one out of range.
    int plane;  // hot-spot plane
    bool withMask;
    const char* text;
  } cases[] = {
      {"mode without cut and paste", 0x0B0, 0, true, "Invalid image paint mode specified."},
      {"hot spot beyond the planes", 0x000, 2, true, "Invalid parameter on painting image."},
      {"no mask", 0x0A0, 0, false, "Invalid parameter on painting image."},
  };
  for (const Case& k : cases) {
    CDisplayParameters p;
    At(p, 0, fixed);
    p.m_displayMode |= k.mode;
    p.m_sectionZ = k.plane;
    // The outputs start as non-null junk, so the checks below prove that a failing cut resets them
    // instead of leaving them alone. A caller can then pass them to free without looking at the
    // result.
    void** data = reinterpret_cast<void**>(&p);
    int* types = reinterpret_cast<int*>(&p);
    int count = 5;
    EXPECT_EQ(CutMaskedPixels(&data, &types, &count, &p, s.store(), k.withMask ? mask.data() : nullptr, 0, 0, 4, 3, 1,
                              FALSE),
              0)
        << k.what;
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(types, nullptr);
    EXPECT_EQ(count, 0);
    std::vector<BYTE> bytes(12, 1);
    void* buffers[1] = {bytes.data()};
    const int type = kImageType8Bit;
    EXPECT_EQ(PasteMaskedPixels(buffers, &type, 1, k.withMask ? mask.data() : nullptr, 0, 0, 4, 3, &p, s.store(),
                                FALSE),
              0)
        << k.what;
    const auto calls = yrel::platform::TakeUiCalls();
    // One message from the cut and one from the paste, both with the same text.
    ASSERT_EQ(calls.size(), 2u) << k.what;
    EXPECT_EQ(calls[0].text, k.text);
    EXPECT_EQ(calls[1].text, k.text);
    // The early error returns must also release the store's lock, or later work on the store would
    // be blocked.
    EXPECT_TRUE(StoreUnlocked(s.store())) << k.what;
    EXPECT_EQ(s.Stored(0, 1, 1, 0, 0), s.Sample(0, 1, 1, 0, 0)) << "nothing cut or pasted";
  }
  // Paste refuses an empty table and data of another type.
  CDisplayParameters p;
    At(p, 0, fixed);
  std::vector<BYTE> bytes(12, 1);
  void* buffers[1] = {bytes.data()};
  const int float32 = 5;
  // The mask, rectangle and record are valid here, so only the buffer type can cause the refusal;
  // the next call fails on its channel count of 0.
  EXPECT_EQ(PasteMaskedPixels(buffers, &float32, 1, mask.data(), 0, 0, 4, 3, &p, s.store(), FALSE), 0);
  EXPECT_EQ(PasteMaskedPixels(buffers, &float32, 0, mask.data(), 0, 0, 4, 3, &p, s.store(), FALSE), 0);
  CRowBuffer plane;
  EXPECT_EQ(FillOverlayFromMask(&plane, &p, s.store(), mask.data(), 0, 0, 4, 3, FALSE), 0) << "mode 0x000";
  const auto calls = yrel::platform::TakeUiCalls();
  // Two refused pastes and one refused overlay, each reporting exactly once.
  ASSERT_EQ(calls.size(), 3u);
  for (const auto& c : calls) EXPECT_EQ(c.text, "Invalid parameter on painting image.");
  EXPECT_TRUE(StoreUnlocked(s.store()));
}

}  // namespace
