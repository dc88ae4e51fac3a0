/*
 * Checks the image warp through the pixels it writes and the positions it hands to a sampler. The
 * calls pass the source step per destination row, then the step per column, then the origin, so
 * pixel (r, c) reads the source at origin + c * column step + r * row step. Numbered sources make
 * a wrong position visible in the pixel value, and a recording subclass captures the fixed-point
 * positions themselves. Destinations start with a value other than the fill, so a pixel that was
 * neither filled nor sampled shows up.
 */
#include "dataserver/render3d/software/ImageWarper.h"

#include <gtest/gtest.h>

#include "platform/com/HResult.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "dataserver/render3d/software/ByteImageWarper.h"
#include "dataserver/render3d/software/FloatImageWarper.h"
#include "dataserver/render3d/software/SpanWarper.h"

namespace {

constexpr DWORD kFill = 0xDEADBEEF;

// A source whose pixel (x, y) holds x in byte 0 and y in byte 1.
std::vector<DWORD> NumberedSource(int w, int h) {
  // The coordinates share one word with a constant third byte, so width and height must stay at
  // 256 or less for x and y to keep to their own bytes.
  std::vector<DWORD> s(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) s[static_cast<size_t>(y) * w + x] = static_cast<DWORD>(x | y << 8 | 0x77 << 16);
  return s;
}

struct Sampled {
  int row, column;
  LONG u, v;
};

// Records every sampled position and checks it against the source bounds.
class RecordingWarper : public CImageWarper {
 public:
  // The arguments carry no destination row or column, so both are recovered from the distance
  // between the span and base. base and width must therefore be set before Warp runs; a width of 0
  // would divide by zero.
  void SampleSpan(const WarpSpanArgs& a) override {
    auto* out = static_cast<DWORD*>(a.destination);
    const int column = static_cast<int>(out - base) % width;
    const int row = static_cast<int>(out - base) / width;
    LONG u = a.u, v = a.v;
    for (int i = 0; i < a.count; ++i, u += a.du, v += a.dv) {
      positions.push_back({row, column + i, u, v});
      // Any value other than kFill serves here, as it only marks the pixel as sampled.
      out[i] = 0x12345678;
    }
  }
  DWORD* base = nullptr;
  int width = 0;
  std::vector<Sampled> positions;
};

struct WarpCase {
  const char* name;
  int sourceW, sourceH;
  double rowX, rowY, colX, colY, originX, originY;
};

TEST(ImageWarper, TheIdentitySamplesEachPixelFromItselfAndFillsTheLastRowAndColumn) {
  const int w = 6, h = 5, dw = 8, dh = 7;
  const std::vector<DWORD> source = NumberedSource(w, h);
  std::vector<DWORD> dest(static_cast<size_t>(dw) * dh, 0);
  CSpanWarper warper(FillWords, SampleColor);
  warper.Warp(dest.data(), dw, dh, source.data(), w, h, 0, 1, 1, 0, 0, 0, kFill);
  for (int r = 0; r < dh; ++r)
    for (int c = 0; c < dw; ++c) {
      const DWORD got = dest[static_cast<size_t>(r) * dw + c];
      // A sample also reads the pixel to the right and the row below, so the last source column
      // and row cannot be a position's whole part: with w = 6, columns 0..4 are sampled and column
      // 5 is filled.
      if (c <= w - 2 && r <= h - 2)
        EXPECT_EQ(got, static_cast<DWORD>(c | r << 8 | 0x77 << 16)) << r << "," << c;
      else
        EXPECT_EQ(got, kFill) << r << "," << c;
    }
}

TEST(ImageWarper, RowsThatMissTheSourceAreFilledOrKept) {
  const WarpCase cases[] = {
      {"left of the source", 10, 10, 0, 1, 1, 0, -100, 0},
      {"above the source", 10, 10, 0, 1, 1, 0, 0, -100},
      {"one row", 10, 1, 0, 1, 1, 0, 0, 0},
      {"one column", 1, 10, 0, 1, 1, 0, 0, 0},
      {"flat step outside", 10, 10, 0, 1, 1e-9, 0, -3, 2},
      {"reversed past the end", 10, 10, 0, 1, -1, 0, 200, 2},
  };
  // Each case misses for the whole 8 x 8 destination. Reversed, for instance, runs x from 200 down
  // to 193 against a width of 10, and a source of one row or column has no second neighbour to
  // blend with.
  for (const WarpCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<DWORD> source = NumberedSource(c.sourceW, c.sourceH);
    std::vector<DWORD> filled(64, 0), kept(64, 0x55);
    // The second warper pairs the fill that writes nothing with the blending sampler, so a missed
    // row must keep its 0x55 although a fill value is passed.
    CSpanWarper fill(FillWords, SampleColor), keep(KeepDestination, SampleColorOver);
    fill.Warp(filled.data(), 8, 8, source.data(), c.sourceW, c.sourceH, c.rowX, c.rowY, c.colX, c.colY, c.originX,
              c.originY, kFill);
    keep.Warp(kept.data(), 8, 8, source.data(), c.sourceW, c.sourceH, c.rowX, c.rowY, c.colX, c.colY, c.originX,
              c.originY, kFill);
    for (DWORD p : filled) EXPECT_EQ(p, kFill);
    for (DWORD p : kept) EXPECT_EQ(p, 0x55u);
  }
}

TEST(ImageWarper, AColumnStepBelowTheEpsilonSamplesTheWholeRowWhenInside) {
  const std::vector<DWORD> source = NumberedSource(10, 10);
  std::vector<DWORD> dest(16 * 4, 0);
  CSpanWarper warper(FillWords, SampleColor);
  // Over 16 columns x moves by less than 1e-7, far below one 16.16 unit (about 1.5e-5), so the
  // entire row reads the source near column 3.
  warper.Warp(dest.data(), 16, 4, source.data(), 10, 10, 0, 1, 5e-9, 0, 3.0, 2.0, kFill);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 16; ++c) {
      // Sampled, not filled, at (3, 2 + r) to within one 16.16 unit (which
      // the bilinear blend truncates to the pixel before).
      const DWORD got = dest[static_cast<size_t>(r) * 16 + c];
      EXPECT_NE(got, kFill);
      EXPECT_NEAR(static_cast<int>(got & 0xFF), 3, 1);
      EXPECT_NEAR(static_cast<int>((got >> 8) & 0xFF), 2 + r, 1);
    }
}

TEST(ImageWarper, ByteWarperFillsWithTheLowByteAndSamplesBytes) {
  std::vector<BYTE> source(4 * 4);
  for (int i = 0; i < 16; ++i) source[i] = static_cast<BYTE>(10 * i);
  std::vector<BYTE> dest(6 * 3, 0);
  CByteImageWarper warper;
  // Only 0xAB of the fill value fits a byte pixel. Source rows are 4 wide and hold 10 * i, so
  // destination row 1 starts at 40, and column 3 is already filled because it has no right
  // neighbour.
  warper.Warp(dest.data(), 6, 3, source.data(), 4, 4, 0, 1, 1, 0, 0, 0, 0x1234AB);
  const BYTE expected[3][6] = {{0, 10, 20, 0xAB, 0xAB, 0xAB}, {40, 50, 60, 0xAB, 0xAB, 0xAB}, {80, 90, 100, 0xAB, 0xAB, 0xAB}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 6; ++c) EXPECT_EQ(dest[static_cast<size_t>(r) * 6 + c], expected[r][c]) << r << "," << c;
}

TEST(ImageWarper, FloatWarperFillsWithTheFillWordAndInterpolatesDepths) {
  const float source[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  std::vector<float> dest(4 * 2, 0.0f);
  const float empty = -3.4028235e38f;
  DWORD fill;
  // The fill travels as a DWORD, so the float's bits are copied; a numeric conversion of this
  // value would be out of range.
  std::memcpy(&fill, &empty, sizeof fill);
  CFloatImageWarper warper;
  // The column step of 0.5 puts the four columns at x = 0, 0.5, 1 and 1.5. The float sampler drops
  // fractions, so the exact 2.5 in column 3 reads 2.
  warper.Warp(dest.data(), 4, 2, source, 3, 3, 0, 1, 0.5, 0, 0, 0, fill);
  EXPECT_FLOAT_EQ(dest[0], 1.0f);
  EXPECT_FLOAT_EQ(dest[1], 1.0f);  // 1.5 in whole numbers
  EXPECT_FLOAT_EQ(dest[2], 2.0f);
  EXPECT_FLOAT_EQ(dest[3], 2.0f);
  EXPECT_FLOAT_EQ(dest[4], 4.0f);
  // Column 3 of a row lies at x = 1.5: inside; a row past the source is filled.
  std::vector<float> past(4, 0.0f);
  // Rows 0..2 exist and a blend needs the row below, so y = 2.5 lies outside and the whole row is
  // filled.
  warper.Warp(past.data(), 4, 1, source, 3, 3, 0, 1, 1, 0, 0, 2.5, fill);
  for (float f : past) EXPECT_EQ(f, empty);
}

// Random affine maps: every sampled position lies inside, sits on the exact
// position of its column, and every column well inside is sampled.
TEST(ImageWarper, RandomAffineMapsSampleEveryInsideColumnAndNothingOutside) {
  // The fixed seed repeats the same maps on every run with one standard library, so a trial number
  // in a failure message can be found again.
  std::mt19937 random(20261228);
  std::uniform_real_distribution<double> step(-2.5, 2.5), origin(-60, 60);
  std::uniform_int_distribution<int> size(1, 40);
  for (int trial = 0; trial < 400; ++trial) {
    // Sizes start at 1, so some sources have a single row or column and allow no sample at all.
    const int sw = size(random), sh = size(random), dw = size(random) + 10, dh = size(random);
    const double rx = step(random), ry = step(random), cx = step(random), cy = step(random);
    const double ox = origin(random), oy = origin(random);
    std::vector<DWORD> source(static_cast<size_t>(sw) * sh, 1), dest(static_cast<size_t>(dw) * dh, 0);
    RecordingWarper warper;
    warper.base = dest.data();
    warper.width = dw;
    warper.Warp(dest.data(), dw, dh, source.data(), sw, sh, rx, ry, cx, cy, ox, oy, kFill);
    // Exclusive limits in 16.16: a width of 10 gives 9 << 16, so the largest whole column is 8. A
    // width of 1 gives 0, and then any recorded sample fails.
    const int64_t limitX = (static_cast<int64_t>(sw) << 16) - 65536, limitY = (static_cast<int64_t>(sh) << 16) - 65536;
    std::vector<char> sampled(dest.size(), 0);
    for (const Sampled& s : warper.positions) {
      ASSERT_GE(s.u, 0);
      ASSERT_LT(s.u, limitX);
      ASSERT_GE(s.v, 0);
      ASSERT_LT(s.v, limitY);
      // The position is computed directly from row and column, whereas u and v add a rounded step
      // per pixel. The tolerance of 0.01 leaves room for that drift over a span of up to 50
      // columns.
      const double x = ox + cx * s.column + rx * s.row, y = oy + cy * s.column + ry * s.row;
      EXPECT_NEAR(s.u / 65536.0, x, 0.01);
      EXPECT_NEAR(s.v / 65536.0, y, 0.01);
      sampled[static_cast<size_t>(s.row) * dw + s.column] = 1;
    }
    for (int r = 0; r < dh; ++r)
      for (int c = 0; c < dw; ++c) {
        const double x = ox + cx * c + rx * r, y = oy + cy * c + ry * r;
        // Columns within 0.02 of an edge are left out, because rounding to fixed point may put
        // them on either side.
        const bool deepInside = x > 0.02 && x < sw - 1 - 0.02 && y > 0.02 && y < sh - 1 - 0.02;
        const size_t i = static_cast<size_t>(r) * dw + c;
        if (deepInside) { EXPECT_TRUE(sampled[i]) << "trial " << trial << " " << r << "," << c; }
        // Together with the check above this covers the whole destination: what was not sampled
        // must have been filled, not left at 0.
        if (!sampled[i]) { EXPECT_EQ(dest[i], kFill); }
      }
  }
}

}  // namespace
