// The filter kernel against straightforward double-precision readings of its
// rules on small planes: every mode and size, offset, Subtract, saturation,
// XY planes and XZ sections, previews, the channel word, swapped stacks,
// float data and stop; and the set's coefficient queries.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "dataserver/calc/FilterParameters.h"
#include "dataserver/calc/kernels/FilterKernel.h"
#include "dataserver/calc/kernels/KernelConventions.h"
#include "dataserver/calc/testing/CalculationTestStores.h"
#include "dataserver/foundation/testing/ReportingFixture.h"

using calctest::KernelJob;
using calctest::Sample;
using calctest::Shape;
using calctest::TestStore;

namespace {

using Plane = std::vector<std::vector<int>>;  // [row][column]

// Checks the filter kernel by computing the same result a second, slow way. Texture fills a source
// store, the kernel filters it into a destination, Read pulls planes or sections out of both, and
// Reference applies the filter's rules to the source plane for comparison. Set supplies a neutral
// parameter set, so a test states just what it varies. The kernel returns 1 when done, -1 when
// stopped and -2 when it refuses its input, and Boxes gives the messages that go with a refusal.
class FilterKernelTest : public ReportingTest {
 protected:
  // Takes the recorded message texts, so a second call reports only what has come up since the
  // first. The tests rely on this when they check two refusals in a row.
  std::vector<std::string> Boxes() {
    std::vector<std::string> texts;
    for (const auto& call : yrel::platform::TakeUiCalls()) texts.push_back(call.text);
    return texts;
  }
};

// A set in a mode without the profile's values.
CFilterParameters Set(int mode, int size = 3) {
  CFilterParameters p;
  p.m_mode = mode;
  p.m_sizeX = p.m_sizeY = size;
  p.m_factor = p.m_divisor = 1;
  p.m_offset = p.m_subtract = 0;
  p.m_sharpnessDivisor = 1;
  p.m_sourceChannel = 0;
  p.m_xz = 0;
  std::fill(std::begin(p.m_user), std::end(p.m_user), 0);
  return p;
}

// Reads beyond the plane return the nearest edge sample. On a plane of 9 rows and 11 columns, row
// -1 and column 12 give the sample at row 0, column 10.
int At(const Plane& in, int y, int x) {
  const int h = static_cast<int>(in.size()), w = static_cast<int>(in[0].size());
  return in[std::clamp(y, 0, h - 1)][std::clamp(x, 0, w - 1)];
}

// The values passed in are already whole numbers, rounded or floored by the caller, so the cast
// drops nothing.
int Saturated(double v, int maximum) { return v < 0 ? 0 : v > maximum ? maximum : static_cast<int>(v); }

// The filter's rules read literally, in doubles, over edge-repeated samples.
Plane Reference(const CFilterParameters& p, const Plane& in, int maximum) {
  const int h = static_cast<int>(in.size()), w = static_cast<int>(in[0].size());
  Plane out(h, std::vector<int>(w));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double v = 0;
      // The median is taken in two steps, first down each of three columns and then across the
      // three results. This is not the median of all nine samples: the columns (1, 2, 9), (3, 4,
      // 8) and (5, 6, 7) give 2, 4 and 6 and so 4, while the median of the nine is 5.
      if (p.m_mode == CFilterParameters::kMedian) {
        int m[3];
        for (int i = -1; i <= 1; ++i) {
          int c[3] = {At(in, y - 1, x + i), At(in, y, x + i), At(in, y + 1, x + i)};
          std::sort(c, c + 3);
          m[i + 1] = c[1];
        }
        std::sort(m, m + 3);
        v = m[1];
      } else if (p.m_mode == CFilterParameters::kBoxMean) {
        // An even box has no centre, so it reaches one sample further down or to the right. For 9
        // x 4 the columns run from x - 4 to x + 4 and the rows from y - 1 to y + 2. Offset and
        // Subtract play no part in this mode.
        const int bw = p.m_meanWidth, bh = p.m_meanHeight;
        double sum = 0;
        for (int dy = 0; dy < bh; ++dy)
          for (int dx = 0; dx < bw; ++dx) sum += At(in, y - (bh - 1) / 2 + dy, x - (bw - 1) / 2 + dx);
        v = std::floor(sum / (bw * bh));
      } else if (p.m_mode == CFilterParameters::kLowpass && p.m_sizeX == 3) {
        // The 3 x 3 lowpass has a branch of its own because it rounds down, while the general
        // branch rounds to nearest. The weights 1, 2, 1 in both directions add up to 16.
        const int k[3] = {1, 2, 1};
        double sum = 0;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) sum += k[dy + 1] * k[dx + 1] * At(in, y + dy, x + dx);
        v = std::floor(sum / 16) + p.m_offset;
        // The offset is added before the subtraction, so with Subtract a positive offset lowers
        // the result.
        if (p.m_subtract) v = in[y][x] - v;
      } else {
        const bool named = p.m_mode == CFilterParameters::kNamedKernel;
        // Coefficients sit in the middle of a 7 x 7 table whatever the kernel's size. For size 3
        // the window starts at row and column 2 and reaches 1 sample to each side. A named kernel
        // brings its own size, and the set's size is then ignored.
        const int size = named ? p.m_named.size : p.m_sizeX, first = (7 - size) / 2, half = (size - 1) / 2;
        double sum = 0, weights = p.m_mode == CFilterParameters::kSharpness ? p.SharpnessBonus() : 0;
        for (int r = 0; r < 7; ++r)
          for (int c = 0; c < 7; ++c) {
            const int k = p.GetCoefficient(r, c);
            weights += k;
            // Coefficients outside the window do not touch the image, even if the table holds
            // values there.
            if (k && r >= first && r < first + size && c >= first && c < first + size)
              sum += k * At(in, y - half + r - first, x - half + c - first);
          }
        // Lowpass and sharpness divide by the sum of their weights, the others multiply by factor
        // over divisor. A sum or divisor of 0 stands for no division, so with divisor 0 the factor
        // alone remains.
        double norm = 1;
        if (p.m_mode == CFilterParameters::kLowpass || p.m_mode == CFilterParameters::kSharpness)
          norm = weights ? 1 / weights : 1;
        else if (named)
          norm = p.m_named.divisor ? double(p.m_named.factor) / p.m_named.divisor : p.m_named.factor;
        else
          norm = p.m_divisor ? double(p.m_factor) / p.m_divisor : p.m_factor;
        // The offset goes in before rounding. In the default rounding mode halves go to the even
        // neighbour, so 2.5 becomes 2 and 3.5 becomes 4; a kernel that rounds halves up would
        // differ here.
        v = std::nearbyint(sum * norm + (named ? p.m_named.offset : p.m_offset));
        if (named ? p.m_named.subtract : p.m_subtract) v = in[y][x] - v;
      }
      out[y][x] = Saturated(v, maximum);
    }
  return out;
}

// Samples of a store's plane (XY) or section at a line (XZ).
Plane Read(CImageDataStore* store, int c, int t, int z, bool xz = false, int line = 0) {
  const CImageGeometry g = store->GetGeometry();
  const int rows = static_cast<int>(xz ? g.m_nPlanes : g.m_nLines);
  Plane out(rows, std::vector<int>(g.m_nSamples));
  for (int r = 0; r < rows; ++r)
    for (int x = 0; x < static_cast<int>(g.m_nSamples); ++x)
      out[r][x] = static_cast<int>(xz ? Sample(store, c, t, r, line, x) : Sample(store, c, t, z, r, x));
  return out;
}

// Irregular samples in 0..maximum with some extremes.
double Texture(int c, int t, int z, int y, int x, int maximum) {
  // The value depends on the coordinates alone, so two stores filled separately hold the same
  // image. The products are unsigned and may wrap. The multiples of 11 and 13 scatter maxima and
  // zeros over the image, which brings the saturation at both ends into play.
  const unsigned h = static_cast<unsigned>(x * 73856093u ^ y * 19349663u ^ z * 83492791u ^ t * 2654435761u ^ c * 97u);
  if (h % 11 == 0) return maximum;
  if (h % 13 == 0) return 0;
  return (h >> 4) % (maximum + 1);
}

// Runs the kernel over the whole store into a new store of its shape.
int Filtered(const CFilterParameters& p, TestStore& source, TestStore& destination, KernelJob& job, int preview = 0) {
  return FilterKernel(&p, &job, preview, destination, source);
}

}  // namespace

TEST_F(FilterKernelTest, EveryModeAndSizeMatchesTheRulesOnEightAndTwelveBitPlanes) {
  struct Mode {
    const char* name;
    std::function<void(CFilterParameters&)> set;
  };
  const Mode modes[] = {
      {"median", [](CFilterParameters& p) { p.m_mode = CFilterParameters::kMedian; }},
      {"binomial", [](CFilterParameters& p) { p.m_mode = CFilterParameters::kLowpass; }},
      {"binomial with offset", [](CFilterParameters& p) { p.m_mode = CFilterParameters::kLowpass, p.m_offset = 9; }},
      {"binomial subtracted", [](CFilterParameters& p) { p.m_mode = CFilterParameters::kLowpass, p.m_subtract = 1; }},
      {"lowpass 5", [](CFilterParameters& p) { p.m_mode = CFilterParameters::kLowpass, p.m_sizeX = p.m_sizeY = 5; }},
      {"lowpass 7 subtracted",
       [](CFilterParameters& p) { p.m_mode = CFilterParameters::kLowpass, p.m_sizeX = p.m_sizeY = 7, p.m_subtract = 1; }},
      {"sharpness 3", [](CFilterParameters& p) { p.m_mode = CFilterParameters::kSharpness; }},
      {"sharpness 5 divisor 4",
       [](CFilterParameters& p) { p.m_mode = CFilterParameters::kSharpness, p.m_sizeX = p.m_sizeY = 5, p.m_sharpnessDivisor = 4; }},
      {"sharpness 7 divisor 90",
       [](CFilterParameters& p) { p.m_mode = CFilterParameters::kSharpness, p.m_sizeX = p.m_sizeY = 7, p.m_sharpnessDivisor = 90; }},
      {"user 5 with factor, divisor and offset",
       [](CFilterParameters& p) {
         p.m_mode = CFilterParameters::kUserDefined, p.m_sizeX = p.m_sizeY = 5;
         p.m_factor = 3, p.m_divisor = 7, p.m_offset = -20;
         const int k[5] = {1, 0, -2, 0, 3};
         // The coefficients of k land in columns 2, 3, 4, 5 and 1 of rows 1 to 5, inside the 5 x 5
         // window. In row 2 the column is 3, where the 2 written afterwards replaces the 0.
         for (int r = 1; r < 6; ++r) p.m_user[r * 7 + 1 + (r % 5)] = k[r - 1], p.m_user[r * 7 + 3] = 2;
       }},
      {"user 7 sparse, divisor 0",
       [](CFilterParameters& p) {
         p.m_mode = CFilterParameters::kUserDefined, p.m_sizeX = p.m_sizeY = 7, p.m_factor = 1, p.m_divisor = 0;
         // Entries 0, 6 and 48 are three corners of the 7 x 7 table, so the sum draws on the
         // outermost samples of the largest window. With divisor 0 it is multiplied by the factor
         // 1.
         p.m_user[0] = 1, p.m_user[48] = 1, p.m_user[6] = -1;
       }},
      {"named kernel with its own offset and Subtract",
       [](CFilterParameters& p) {
         CFilterParameters kernel = Set(CFilterParameters::kUserDefined, 3);
         // Fills rows and columns 2 to 4 with 1 and 2 in turn, which adds up to 5 * 1 + 4 * 2 =
         // 13, the divisor in the next line.
         for (int i = 0; i < 9; ++i) kernel.m_user[(2 + i / 3) * 7 + 2 + i % 3] = 1 + i % 2;
         kernel.m_factor = 1, kernel.m_divisor = 13, kernel.m_offset = 4, kernel.m_subtract = 1;
         // The set's own offset must have no effect once a file kernel is in place. If it were
         // used instead of the kernel's 4, the results would be off by 46.
         p.m_offset = 50;
         p.SetFileKernel(&kernel);
       }},
      {"box mean 3 x 3", [](CFilterParameters& p) { p.m_mode = CFilterParameters::kBoxMean; }},
      {"box mean 9 x 4",
       [](CFilterParameters& p) { p.m_mode = CFilterParameters::kBoxMean, p.m_meanWidth = 9, p.m_meanHeight = 4; }},
  };
  for (const int type : {kImageType8Bit, kImageType12Bit}) {
    const int maximum = MaximumSample(type);
    // At 9 lines and 11 samples even the 9-wide box and the 7 x 7 kernels have a few positions
    // that lie wholly inside, next to many that reach over the edges.
    const Shape shape{1, 2, 2, 9, 11};
    TestStore source(shape, {type}, [&](int c, int t, int z, int y, int x) { return Texture(c, t, z, y, x, maximum); });
    for (const Mode& m : modes) {
      SCOPED_TRACE(std::string(m.name) + (type == kImageType8Bit ? " 8-bit" : " 12-bit"));
      CFilterParameters p = Set(CFilterParameters::kLowpass);
      m.set(p);
      TestStore destination(shape, {type});
      KernelJob job(eOpFilter);
      // One over the 396 samples of the store, so the progress checked below ends at 1 only if all
      // rows are counted once.
      job.SetScale(1.0 / (2 * 2 * 9 * 11), TRUE);
      ASSERT_EQ(Filtered(p, source, destination, job), 1);
      for (int t = 0; t < 2; ++t)
        for (int z = 0; z < 2; ++z) {
          const Plane want = Reference(p, Read(source, 0, t, z), maximum), got = Read(destination, 0, t, z);
          if (p.m_mode == CFilterParameters::kBoxMean) {
            // Divided through a truncated reciprocal: at most one below.
            for (size_t y = 0; y < want.size(); ++y)
              for (size_t x = 0; x < want[y].size(); ++x) {
                EXPECT_LE(got[y][x], want[y][x]) << t << z << y << x;
                EXPECT_GE(got[y][x], want[y][x] - 1) << t << z << y << x;
              }
          } else {
            EXPECT_EQ(got, want) << "t " << t << " z " << z;
          }
        }
      EXPECT_NEAR(job.GetProgress(), 1.0, 1e-9);
      EXPECT_TRUE(Boxes().empty());
    }
  }
}

TEST_F(FilterKernelTest, ConstantImagesStayConstantUpToTheirEdgesAndSharpnessSaturates) {
  for (const int type : {kImageType8Bit, kImageType12Bit}) {
    // A third of the maximum, 85 or 1365, leaves room on both sides, so an error in the weights
    // cannot hide behind saturation.
    const int maximum = MaximumSample(type), level = maximum / 3;
    const Shape shape{1, 1, 1, 7, 8};
    TestStore flat(shape, {type}, [&](int, int, int, int, int) { return level; });
    for (const int mode : {CFilterParameters::kMedian, CFilterParameters::kLowpass, CFilterParameters::kSharpness,
                           CFilterParameters::kBoxMean})
      for (const int size : {3, 5, 7}) {
        CFilterParameters p = Set(mode, size);
        // The box mean takes its extent from its own two fields and not from the kernel size, so
        // both are set.
        p.m_meanWidth = p.m_meanHeight = size;
        TestStore out(shape, {type});
        KernelJob job(eOpFilter);
        ASSERT_EQ(Filtered(p, flat, out, job), 1);
        // The box mean divides through a truncated reciprocal: one below.
        const int want = mode == CFilterParameters::kBoxMean ? level - 1 : level;
        EXPECT_EQ(Read(out, 0, 0, 0), Plane(7, std::vector<int>(8, want))) << mode << " " << size;
      }
    // A bright spot on black: the sharpness kernel drives its neighbours below 0
    // and the spot above the maximum.
    TestStore spot(shape, {type}, [&](int, int, int, int y, int x) { return y == 3 && x == 4 ? maximum : 0; });
    CFilterParameters p = Set(CFilterParameters::kSharpness, 3);
    // With this divisor the centre coefficient is 50 and the scaling 1/3, as the coefficient test
    // below shows. In 8 bits the spot becomes 50 * 255 / 3 = 4250 and is cut to 255.
    p.m_sharpnessDivisor = 2;
    TestStore out(shape, {type});
    KernelJob job(eOpFilter);
    ASSERT_EQ(Filtered(p, spot, out, job), 1);
    EXPECT_EQ(Sample(out, 0, 0, 0, 3, 4), maximum);
    EXPECT_EQ(Sample(out, 0, 0, 0, 3, 3), 0);
    EXPECT_EQ(Sample(out, 0, 0, 0, 2, 5), 0);
    // An identity user kernel copies the image.
    CFilterParameters identity = Set(CFilterParameters::kUserDefined, 3);
    // Entry 3 * 7 + 3 = 24 is the centre of the 7 x 7 table. With factor and divisor 1 the result
    // is the pixel itself.
    identity.m_user[3 * 7 + 3] = 1;
    TestStore texture(shape, {type}, [&](int c, int t, int z, int y, int x) { return Texture(c, t, z, y, x, maximum); });
    TestStore copy(shape, {type});
    ASSERT_EQ(Filtered(identity, texture, copy, job), 1);
    EXPECT_EQ(Read(copy, 0, 0, 0), Read(texture, 0, 0, 0));
  }
}

// With XZ set, the rows of the filter window are planes, so the sections here have 6 rows and 7
// columns. The edge rule applies to the first and last plane just as it does to lines in XY.
TEST_F(FilterKernelTest, XzSectionsRunThroughThePlanesAtEachLine) {
  const Shape shape{2, 2, 6, 3, 7};
  TestStore source(shape, {kImageType12Bit}, [](int c, int t, int z, int y, int x) { return Texture(c, t, z, y, x, 4095); });
  for (const int mode : {CFilterParameters::kMedian, CFilterParameters::kLowpass, CFilterParameters::kSharpness}) {
    CFilterParameters p = Set(mode, mode == CFilterParameters::kSharpness ? 5 : 3);
    p.m_xz = 1;
    // This channel word stands for all channels; both are compared below.
    p.m_sourceChannel = 1023;
    TestStore destination(shape, {kImageType12Bit});
    KernelJob job(eOpFilter);
    // The scale is one over the 252 samples of a single channel. Although two channels are
    // filtered, the progress must end at 1.
    job.SetScale(1.0 / (2 * 6 * 3 * 7), TRUE);
    ASSERT_EQ(Filtered(p, source, destination, job), 1);
    for (int c = 0; c < 2; ++c)
      for (int t = 0; t < 2; ++t)
        for (int line = 0; line < 3; ++line)
          EXPECT_EQ(Read(destination, c, t, 0, true, line), Reference(p, Read(source, c, t, 0, true, line), 4095))
              << mode << " c " << c << " t " << t << " line " << line;
    EXPECT_NEAR(job.GetProgress(), 1.0, 1e-9) << "the progress scale is shared by the channels";
  }
}

TEST_F(FilterKernelTest, TheChannelWordAndThePreviewChooseTheSections) {
  const Shape shape{3, 2, 3, 5, 6};
  TestStore source(shape, {kImageType8Bit}, [](int c, int t, int z, int y, int x) { return Texture(c, t, z, y, x, 255); });
  CFilterParameters p = Set(CFilterParameters::kLowpass, 5);
  {
    SCOPED_TRACE("one channel");
    // A valid channel index filters that channel into the channel of the same index in the
    // destination. The other channels are skipped, so they still hold the zeros of the new store.
    p.m_sourceChannel = 1;
    TestStore destination(shape, {kImageType8Bit});
    KernelJob job(eOpFilter);
    ASSERT_EQ(Filtered(p, source, destination, job), 1);
    EXPECT_EQ(Read(destination, 1, 1, 2), Reference(p, Read(source, 1, 1, 2), 255));
    EXPECT_EQ(Read(destination, 0, 1, 2), Plane(5, std::vector<int>(6, 0))) << "other channels untouched";
  }
  {
    SCOPED_TRACE("a channel word of 5 on 3 channels filters all");
    p.m_sourceChannel = 5;
    TestStore destination(shape, {kImageType8Bit});
    KernelJob job(eOpFilter);
    ASSERT_EQ(Filtered(p, source, destination, job), 1);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(Read(destination, c, 1, 1), Reference(p, Read(source, c, 1, 1), 255)) << c;
  }
  {
    SCOPED_TRACE("a channel the destination lacks");
    // Channel 2 exists in the source, but the destination has channels 0 and 1. The index must be
    // valid in both, otherwise the call is refused with a message.
    p.m_sourceChannel = 2;
    TestStore destination(Shape{2, 2, 3, 5, 6}, {kImageType8Bit});
    KernelJob job(eOpFilter);
    EXPECT_EQ(Filtered(p, source, destination, job), -2);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Invalid parameter for filter operation."});
  }
  {
    SCOPED_TRACE("previews in XY and XZ");
    struct Case {
      // In XY the first word is the plane and the second the time. In XZ the first word is the
      // time, so the value 2 is refused there because the source has 2 times, while in XY it is a
      // valid plane out of 3.
      int xz, word1, word2, channel, result;
      int time, plane;  // of the source section shown
    } cases[] = {{0, 2, 1, 1, 1, 1, 2}, {0, 0, 0, 1023, 1, 0, 0}, {0, 3, 0, 0, -2, 0, 0}, {0, 0, 2, 0, -2, 0, 0},
                 {1, 1, 0, 2, 1, 1, 0}, {1, 2, 0, 0, -2, 0, 0}};
    for (const Case& c : cases) {
      CFilterParameters q = p;
      q.m_xz = c.xz, q.m_previewPlane = c.word1, q.m_previewTime = c.word2, q.m_sourceChannel = c.channel;
      const int channels = c.channel == 1023 ? 3 : 1;
      // A preview destination holds one time and one plane, with one channel for a single source
      // channel or three for the whole set.
      TestStore destination(Shape{channels, 1, 1, 5, 6}, {kImageType8Bit});
      KernelJob job(eOpFilter);
      ASSERT_EQ(Filtered(q, source, destination, job, 1), c.result) << c.xz << c.word1 << c.word2;
      if (c.result != 1) {
        EXPECT_EQ(Boxes(), std::vector<std::string>{"Invalid parameter for filter operation."});
        continue;
      }
      for (int k = 0; k < channels; ++k) {
        // When one channel is previewed, its result goes to destination channel 0, not to the
        // channel of its own index as in a full run.
        const int from = c.channel == 1023 ? k : c.channel;
        if (c.xz) {
          // The section through the destination's one plane at line 0.
          const Plane section = Read(source, from, c.time, 0, true, 0);
          // The destination's single plane limits the section to one row. The reference gets the
          // same single row, so its window repeats plane 0 up and down instead of reading planes 1
          // and 2.
          const Plane want = Reference(q, Plane(section.begin(), section.begin() + 1), 255);
          EXPECT_EQ(Read(destination, k, 0, 0, true, 0), want);
        } else {
          EXPECT_EQ(Read(destination, k, 0, 0), Reference(q, Read(source, from, c.time, c.plane), 255)) << k;
        }
      }
    }
  }
}

TEST_F(FilterKernelTest, FloatDataAreRefusedBeforeAnythingIsWritten) {
  const Shape shape{1, 1, 1, 4, 4};
  TestStore source(shape, {kImageTypeFloat}, [](int, int, int, int, int) { return 0.5; });
  // The destination starts at 7.0, a value the filter could not produce from a constant 0.5, so an
  // early write would be noticed.
  TestStore destination(shape, {kImageTypeFloat}, [](int, int, int, int, int) { return 7.0; });
  CFilterParameters p = Set(CFilterParameters::kLowpass);
  KernelJob job(eOpFilter);
  EXPECT_EQ(Filtered(p, source, destination, job), -2);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Invalid parameter for filter operation."});
  EXPECT_EQ(Sample(destination, 0, 0, 0, 2, 2), 7.0);
  // The message of the first refusal was taken above, so the empty list that follows speaks for
  // this call alone.
  EXPECT_EQ(FilterKernel(nullptr, &job, 0, destination, source), -2);
  EXPECT_TRUE(Boxes().empty()) << "no set: refused without a message";
}

// Stores given a folder are compared with stores held in memory. The size 7 kernel needs rows from
// three lines above and below, which also tests the in-place run, where those rows are being
// overwritten.
TEST_F(FilterKernelTest, ASwappedStackFiltersAsInMemoryAndAStopEndsAfterItsRow) {
  const std::string folder = ::testing::TempDir();
  const Shape shape{1, 1, 3, 6, 9};
  auto value = [](int c, int t, int z, int y, int x) { return Texture(c, t, z, y, x, 4095); };
  TestStore inMemory(shape, {kImageType12Bit}, value), swapped(shape, {kImageType12Bit}, value, folder);
  CFilterParameters p = Set(CFilterParameters::kSharpness, 7);
  TestStore a(shape, {kImageType12Bit}), b(shape, {kImageType12Bit}, nullptr, folder);
  KernelJob job(eOpFilter);
  ASSERT_EQ(Filtered(p, inMemory, a, job), 1);
  ASSERT_EQ(Filtered(p, swapped, b, job), 1);
  for (int z = 0; z < 3; ++z) EXPECT_EQ(Read(a, 0, 0, z), Read(b, 0, 0, z)) << z;
  // In place, as the topography filters.
  ASSERT_EQ(Filtered(p, swapped, swapped, job), 1);
  for (int z = 0; z < 3; ++z) EXPECT_EQ(Read(swapped, 0, 0, z), Read(a, 0, 0, z)) << z;

  TestStore stopped(shape, {kImageType12Bit});
  KernelJob stopping(eOpFilter);
  // Plane 0 takes checks 1 to 6, and rows 0 and 1 of plane 1 take 7 and 8. The ninth check belongs
  // to row 2, which is still written completely. Plane 2 stays at 0.
  stopping.stopAfterChecks = 8;  // the 9th row check stops: plane 1, row 2
  EXPECT_EQ(Filtered(p, inMemory, stopped, stopping), -1);
  EXPECT_EQ(Read(stopped, 0, 0, 0), Read(a, 0, 0, 0));
  EXPECT_EQ(Sample(stopped, 0, 0, 1, 2, 3), Sample(a, 0, 0, 1, 2, 3));
  EXPECT_EQ(Read(stopped, 0, 0, 2), Plane(6, std::vector<int>(9, 0)));
}

TEST_F(FilterKernelTest, TheSetsCoefficientQueries) {
  struct Case {
    const char* what;
    CFilterParameters set;
    int count;
    double normalisation;
    // The taps are numbered row by row over the non-zero coefficients, and x and y count from the
    // corner of the kernel's own window. For lowpass 3 tap 4 is therefore the centre at (1, 1),
    // and tap 9 lies past the end.
    std::vector<std::vector<int>> firstTaps;  // {k, x, y, value}
    int shownFactor, shownDivisor;            // what the dialog shows the kernel scaled by
  };
  auto sharp = Set(CFilterParameters::kSharpness, 3);
  sharp.m_sharpnessDivisor = 2;
  auto user = Set(CFilterParameters::kUserDefined, 5);
  // The window of size 5 starts at row and column 1 of the table, so the two entries become (1, 0)
  // and (4, 4). The 9 is not counted.
  user.m_user[1 * 7 + 2] = 4, user.m_user[5 * 7 + 5] = -3, user.m_user[0] = 9;  // (0,0) lies outside 5 x 5
  user.m_factor = 3, user.m_divisor = 0;
  // Starts as a 7 x 7 median, so the expected values show that the file kernel replaces both the
  // mode and the size. Its 6 at table row 2, column 4 is position (2, 0) in a 3 x 3 window.
  auto named = Set(CFilterParameters::kMedian, 7);
  {
    CFilterParameters kernel = Set(CFilterParameters::kUserDefined, 3);
    kernel.m_user[2 * 7 + 4] = 6;
    kernel.m_factor = 2, kernel.m_divisor = 8;
    named.SetFileKernel(&kernel);
  }
  // A set without coefficients still reports a count of 1, as the median does, while its tap 0 is
  // not found and has the value 0. The normalisation remains 5 / 2.
  auto empty = Set(CFilterParameters::kUserDefined, 3);
  empty.m_factor = 5, empty.m_divisor = 2;
  const Case cases[] = {
      {"lowpass 3", Set(CFilterParameters::kLowpass, 3), 9, 1.0 / 16, {{0, 0, 0, 1}, {4, 1, 1, 4}, {8, 2, 2, 1}, {9, 0, 0, 0}}, 1, 16},
      {"lowpass 7", Set(CFilterParameters::kLowpass, 7), 49, 1.0 / 80, {{24, 3, 3, 4}}, 1, 80},
      {"sharpness 3 divisor 2", sharp, 9, 1.0 / 3, {{4, 1, 1, 50}, {0, 0, 0, -6}}, 1, 3},
      {"user 5, divisor 0", user, 2, 3.0, {{0, 1, 0, 4}, {1, 4, 4, -3}, {2, 0, 0, 0}, {-1, 0, 0, 0}}, 3, 0},
      {"named 3 in a 7 set", named, 1, 0.25, {{0, 2, 0, 6}, {1, 0, 0, 0}}, 2, 8},
      {"no coefficients", empty, 1, 2.5, {{0, 0, 0, 0}}, 5, 2},
      {"median", Set(CFilterParameters::kMedian, 3), 1, 1.0, {{0, 0, 0, 0}}, 1, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.set.CountNonZero(), c.count) << c.what;
    EXPECT_DOUBLE_EQ(c.set.GetNormalisation(), c.normalisation) << c.what;
    // The shown pair keeps a divisor of 0 as it was entered, while the normalisation above treats
    // it as no division and gives 3.
    const CFilterParameters::Scaling shown = c.set.GetShownScaling();
    EXPECT_EQ(shown.factor, c.shownFactor) << c.what;
    EXPECT_EQ(shown.divisor, c.shownDivisor) << c.what;
    for (const auto& tap : c.firstTaps) {
      // Starting at -1 shows that the position is written even when no tap is found: both then
      // become 0, for a number past the end as well as for a negative one.
      int x = -1, y = -1;
      EXPECT_EQ(c.set.FindNonZero(tap[0], x, y), tap[3] != 0) << c.what << " k " << tap[0];
      EXPECT_EQ(x, tap[1]) << c.what << " k " << tap[0];
      EXPECT_EQ(y, tap[2]) << c.what << " k " << tap[0];
      EXPECT_EQ(c.set.GetNonZeroValue(tap[0]), tap[3]) << c.what << " k " << tap[0];
      EXPECT_EQ(c.set.GetNonZeroX(tap[0]), tap[1]);
      EXPECT_EQ(c.set.GetNonZeroY(tap[0]), tap[2]);
    }
  }
}

// Needs no fixture, since no messages are checked. Taking over a kernel returns true and replaces
// coefficients, scaling and mode together; a null kernel returns false and leaves the set as it
// was.
TEST(FilterFileKernel, AKernelFromAFileTakesTheSlotAndModeFourAndNoneChangesNothing) {
  CFilterParameters set;
  set.m_mode = CFilterParameters::kLowpass;
  set.m_sizeX = set.m_sizeY = 3;
  EXPECT_FALSE(set.SetFileKernel(nullptr));
  EXPECT_EQ(set.m_mode, CFilterParameters::kLowpass);
  EXPECT_EQ(set.GetCoefficient(3, 3), 4) << "still the lowpass table";
  CFilterParameters kernel;
  kernel.m_sizeX = kernel.m_sizeY = 3;
  // Cleared first, so the two entries set below are the only non-zero ones and the count of 2 at
  // the end holds.
  std::fill(std::begin(kernel.m_user), std::end(kernel.m_user), 0);
  kernel.m_user[3 * 7 + 3] = 11, kernel.m_user[2 * 7 + 2] = -2;
  kernel.m_factor = 3, kernel.m_divisor = 4, kernel.m_subtract = 1;
  ASSERT_TRUE(set.SetFileKernel(&kernel));
  EXPECT_EQ(set.m_mode, CFilterParameters::kNamedKernel);
  // The coefficients are read at their place in the 7 x 7 table, not relative to the 3 x 3 window,
  // so (3, 3) is the centre and (2, 2) the window's upper left corner.
  EXPECT_EQ(set.GetCoefficient(3, 3), 11);
  EXPECT_EQ(set.GetCoefficient(2, 2), -2);
  EXPECT_DOUBLE_EQ(set.GetNormalisation(), 0.75);
  EXPECT_EQ(set.CountNonZero(), 2);
}
