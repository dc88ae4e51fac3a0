// The rotated projection renderer and the projection and stereo operations:
// the folding of angles, the views at 0, 90, 180 and 270 degrees against
// exact maxima along the viewing axis, other angles against the rotated
// position of a voxel, the transparent compositing of both members against
// its rules, swapped stacks, stop, and the results' geometries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "dataserver/calc/ProjectionParameters.h"
#include "dataserver/calc/StereoImageParameters.h"
#include "dataserver/calc/kernels/KernelConventions.h"
#include "dataserver/calc/testing/CalculationTestStores.h"
#include "dataserver/calc/volume/ProjectionCompositing.h"
#include "dataserver/calc/volume/ProjectionOperations.h"
#include "dataserver/calc/volume/RotatedProjection.h"
#include "dataserver/image/ImageMemoryManager.h"
#include "dataserver/foundation/testing/ReportingFixture.h"

using calctest::KernelJob;
using calctest::Sample;
using calctest::Shape;
using calctest::TestStore;

namespace {

// Adds Boxes to the reporting fixture. It takes the texts shown so far out of the platform's
// record, so each call returns only what came since the last one and also serves to empty the
// record.
class RotatedProjectionTest : public ReportingTest {
 protected:
  std::vector<std::string> Boxes() {
    std::vector<std::string> texts;
    for (const auto& call : yrel::platform::TakeUiCalls()) texts.push_back(call.text);
    return texts;
  }
};

constexpr double kPi = 3.14159265358979323846;

// A fixed hash of the position gives values from 1 to 250. They are never 0, so a written sample
// differs from the black border, and 16 times the value is at most 4000, which still fits 12 bits.
double Texture(int c, int t, int z, int y, int x) {
  const unsigned h = static_cast<unsigned>(x * 73856093u ^ y * 19349663u ^ z * 83492791u ^ t * 2654435761u ^ c * 97u);
  return 1 + (h >> 5) % 250;
}

CTransparencyParameters Maximum() {
  CTransparencyParameters t;
  // With both switches off the renderer keeps the largest sample along each ray, the one mode
  // whose result can be predicted without opacity tables.
  t.m_transparent = t.m_keepMaximum = 0;
  return t;
}

std::vector<int> Row(CImageDataStore* store, int c, int t, int z, int y) {
  std::vector<int> row;
  const int samples = static_cast<int>(store->GetGeometry().m_nSamples);
  for (int x = 0; x < samples; ++x) row.push_back(static_cast<int>(Sample(store, c, t, z, y, x)));
  return row;
}

// Renders one channel's view into a fresh single-plane store of the width.
int View(TestStore& out, TestStore& source, double angle, int axis, const VoxelSize& voxel,
         const CTransparencyParameters& t, KernelJob* job = nullptr) {
  // The voxel size is passed explicitly, so tests can vary the spacing without touching the store.
  // Results seen here are 1 for a finished view and -1 for a stopped one.
  return RenderRotatedProjection(out, 0, 0, 0, 0, 0, source, 0, 0, voxel, false, angle, t, axis, nullptr, job);
}

// The output position of scan sample j of slice k by the view's set-up in
// double precision: folding, anisotropy, shear, the accumulation line's
// steps and mirror, the stretch from its (truncated) start and the final
// compression, without any fixed-point rounding; and how many output
// samples one accumulation sample (the grid the set-up rounds in) covers.
struct Placed {
  double position, width;
};
// L is the slice spacing over the sample spacing, c the scan length, K the number of slices and M
// the output width. The result is an independent estimate to compare a rendered block with, so it
// must not call the renderer's own planning.
Placed GeometryPosition(double angle, double L, int c, int K, int M, int j, int k) {
  double Q = std::fmod(angle, 360.0);
  if (Q < 0) Q += 360;
  // The rows are chosen in rounded tenths of a degree while the angle itself stays exact: 90.04
  // gives 900 and is still in the first row.
  const int S = static_cast<int>(10 * Q + 0.5);
  double working;
  bool negate, mirrorAccumulation, mirrorScan;
  // Each row folds the angle into 0 to 90 degrees and makes up for it with mirrors: 100 becomes 80
  // with the accumulation mirrored, 200 becomes 20 with the scan mirrored, and 290 becomes 70 with
  // both.
  if (S <= 900) working = Q, negate = false, mirrorAccumulation = false, mirrorScan = false;
  else if (S <= 1800) working = 180 - Q, negate = true, mirrorAccumulation = true, mirrorScan = false;
  else if (S <= 2699) working = Q - 180, negate = true, mirrorAccumulation = false, mirrorScan = true;
  else working = 360 - Q, negate = false, mirrorAccumulation = true, mirrorScan = true;
  const double theta = working * kPi / 180;
  // Anisotropic spacing changes the shear angle: at 45 degrees with L = 2 it is atan(2), about
  // 63.4 degrees. Multiples of 90 take theta directly, because the tangent has no usable value at
  // 90.
  const double phi = S % 900 == 0 ? theta : std::atan(L * std::tan(theta));
  const double shrink = L >= 1 ? std::cos(phi) : std::cos(theta);
  double E = 1, step = shrink, Y = M;
  // Shallow views accumulate on a finer grid that is compressed later. With the 63.4 degrees
  // above, shrink is 0.447, so n = 2, E = 0.894 and the step is 0.5; a width of 31 then needs
  // lround(34.66) = 35 accumulation samples. Steeper views keep E = 1.
  if (std::cos(phi) > 0.4) {
    const int n = static_cast<int>(1 / shrink);
    E = shrink * n, step = 1.0 / n, Y = std::lround(M / E);
  }
  const double along = L >= 1 ? phi : theta;
  // N is the start that centres the turned scan line in the width, measured in accumulation
  // samples because of the division by E.
  const double N = ((1 - std::cos(along)) * (c - 1) / 2 + (M - c) / 2.0) / E;
  double G = std::sin(along) / E * (L < 1 ? L : 1);
  if (negate) G = -G;
  const double scan = mirrorScan ? c - 1 - j : j;
  // Subtracting G * (K - 1) / 2 makes the middle of the stack the fixed point, so slices before
  // and after it shift in opposite directions.
  double a = N - G * (K - 1) / 2 + k * G + scan * step;
  if (mirrorAccumulation) a = Y - 1 - a;
  double F = 1;
  if (L >= 1) {
    // For L of at least 1 the accumulation is too narrow and is stretched by 1 / F. At 90 and 270
    // degrees the cosines vanish, so their limit 1 / L is used instead of a quotient of near
    // zeros.
    F = S % 1800 == 900 ? 1 / L : std::cos(phi) / std::cos(theta);
    // The cast truncates as the view's integer start does. At 90 degrees with L = 2 and a width of
    // 31, F is 0.5 and the start is int(8.25) = 8.
    const double start = static_cast<int>(((1 - F) * Y + 1) / 2);
    a = (a - start) / F;
  }
  // Multiplying by E returns from the accumulation grid to output samples. At 90 degrees with L =
  // 2 one accumulation sample covers 1 / 0.5 = 2 of them.
  return Placed{a * E, E / F};
}

}  // namespace

TEST_F(RotatedProjectionTest, AnglesFoldIntoFourRowsWithTheirBoundaries) {
  // The cases sit on both sides of each row's limit: 180 against 180.1, and 269.9 against 270.
  // Angles outside one turn are brought back first, so -90 behaves as 270 and 450 as 90.
  struct Case {
    double angle;
    int tenths;
    bool reverse, mirrorAccumulation, mirrorScan;
  } cases[] = {{0, 0, true, false, false},       {90, 900, true, false, false},    {90.04, 900, true, false, false},
               {90.1, 901, false, true, false},   {180, 1800, false, true, false},  {180.1, 1801, false, false, true},
               {269.9, 2699, false, false, true}, {270, 2700, true, true, true},    {359.9, 3599, true, true, true},
               {-90, 2700, true, true, true},     {450, 900, true, false, false},   {-360, 0, true, false, false}};
  for (const Case& c : cases) {
    const ProjectionView v = PlanProjectionView(kRotateAboutY, c.angle, 4, 5, 6, VoxelSize{1e-6, 1e-6, 1e-6}, 8);
    EXPECT_EQ(v.tenths, c.tenths) << c.angle;
    EXPECT_EQ(v.reverseSlices, c.reverse) << c.angle;
    EXPECT_EQ(v.mirrorAccumulation, c.mirrorAccumulation) << c.angle;
    EXPECT_EQ(v.mirrorScan, c.mirrorScan) << c.angle;
  }
  // Steep views composite without compression; 90 degrees stretches by 1 / L.
  const ProjectionView steep = PlanProjectionView(kRotateAboutY, 80, 4, 5, 6, VoxelSize{1e-6, 1e-6, 1e-6}, 8);
  EXPECT_FALSE(steep.compress);
  // Steps are fractions of a sample in units of about 1/65536: cos 80 degrees is 0.1736, which
  // gives 11380.
  EXPECT_EQ(steep.sliceStep, static_cast<int>(std::lround(std::cos(80 * kPi / 180) * 65535)));
  const ProjectionView deep = PlanProjectionView(kRotateAboutY, 90, 4, 5, 6, VoxelSize{1e-6, 1e-6, 2e-6}, 9);
  EXPECT_TRUE(deep.stretch);
  // Planes twice as far apart as samples need twice the width, so each output sample advances half
  // an input sample, 32768 of 65536.
  EXPECT_EQ(deep.stretchStep, 32768);
}

TEST_F(RotatedProjectionTest, RightAnglesAreTheExactMaximaAlongTheViewingAxis) {
  // The stack has different extents along the two possible viewing axes, so a view taken along the
  // wrong one has a row of the wrong length: 7 values at 0 and 180 degrees, 4 at 90 and 270.
  const Shape shape{1, 1, 4, 3, 7};  // K = 4 planes, 3 lines, 7 samples
  const VoxelSize cubic{1e-6, 1e-6, 1e-6};
  for (const int type : {kImageType8Bit, kImageType12Bit}) {
    const int scale = type == kImageType8Bit ? 1 : 16;
    auto value = [&](int c, int t, int z, int y, int x) { return scale * Texture(c, t, z, y, x); };
    TestStore source(shape, {type}, value);
    for (const double angle : {0.0, 90.0, 180.0, 270.0, -90.0, 360.0}) {
      SCOPED_TRACE(std::to_string(angle) + (type == kImageType8Bit ? " 8-bit" : " 12-bit"));
      // The store starts filled with 5, so the black border is proved to be written and not merely
      // left over from allocation.
      TestStore out(Shape{1, 1, 1, 3, 9}, {type}, [](int, int, int, int, int) { return 5; });
      ASSERT_EQ(View(out, source, angle, kRotateAboutY, cubic, Maximum()), 1);
      // Adding a turn before the second fmod makes negative angles positive: -90 gives 270 and q =
      // 3, while 360 gives q = 0.
      const int q = static_cast<int>(std::lround(std::fmod(std::fmod(angle, 360) + 360, 360))) / 90;
      for (int y = 0; y < 3; ++y) {
        std::vector<int> along;  // the maxima, left to right as the view shows them
        // At even quarter turns the view looks along z and shows one value per x; at odd ones it
        // looks along x and shows one value per plane.
        if (q % 2 == 0) {
          for (int x = 0; x < 7; ++x) {
            int m = 0;
            for (int z = 0; z < 4; ++z) m = std::max(m, static_cast<int>(value(0, 0, z, y, x)));
            along.push_back(m);
          }
        } else {
          for (int z = 0; z < 4; ++z) {
            int m = 0;
            for (int x = 0; x < 7; ++x) m = std::max(m, static_cast<int>(value(0, 0, z, y, x)));
            along.push_back(m);
          }
        }
        // The views at 180 and 270 degrees show the row from the other side.
        if (q >= 2) std::reverse(along.begin(), along.end());
        const std::vector<int> row = Row(out, 0, 0, 0, y);
        // Centred in the width, black around it.
        const int first = (9 - static_cast<int>(along.size())) / 2;
        std::vector<int> want(9, 0);
        std::copy(along.begin(), along.end(), want.begin() + first);
        const bool centred = row == want;
        std::vector<int> shifted(9, 0);
        std::copy(along.begin(), along.end(), shifted.begin() + first + 1);
        EXPECT_TRUE(centred || row == shifted) << "line " << y;
      }
    }
  }
}

TEST_F(RotatedProjectionTest, ABlockLandsWhereTheRotationPutsIt) {
  // For each axis the extents are permuted so that the scan has 15 samples, the stack 7 slices and
  // the turning axis 3 lines. The same block indices then work for the three axes.
  struct Axis {
    int code;
    int planes, lines, samples;
  } axes[] = {{kRotateAboutY, 7, 3, 15}, {kRotateAboutX, 7, 15, 3}, {kRotateAboutZ, 3, 7, 15}};
  for (const double zRatio : {1.0, 2.0})
    for (const Axis& a : axes)
      for (const double angle : {0.0, 20.0, 45.0, 60.0, 70.0, 89.0, 90.0, 100.0, 110.0, 135.0, 200.0, 250.0, 270.0, 290.0, 300.0, 340.0}) {
        SCOPED_TRACE("axis " + std::to_string(a.code) + " angle " + std::to_string(angle) + " z/x " + std::to_string(zRatio));
        // A bright 2 x 2 block off the centre (point samples may fall between
        // the samples a shallow view keeps); along the turning axis at index 1.
        const Shape shape{1, 1, a.planes, a.lines, a.samples};
        int scanIndex = 0, sliceIndex = 0, outputIndex = 1, scanLength = 0, slices = 0;
        if (a.code == kRotateAboutY) scanIndex = 10, sliceIndex = 2, scanLength = a.samples, slices = a.planes;
        if (a.code == kRotateAboutX) scanIndex = 10, sliceIndex = 2, scanLength = a.lines, slices = a.planes;
        if (a.code == kRotateAboutZ) scanIndex = 10, sliceIndex = 2, scanLength = a.samples, slices = a.lines;
        VoxelSize voxel{1e-6, 1e-6, zRatio * 1e-6};
        // About Z the source's lines act as slices, so the spacing ratio has to go into the y
        // spacing instead of the z spacing.
        if (a.code == kRotateAboutZ) voxel = VoxelSize{1e-6, zRatio * 1e-6, 1e-6};
        auto in = [](int v, int first) { return v == first || v == first + 1; };
        auto value = [&](int, int, int z, int y, int x) {
          if (a.code == kRotateAboutY) return in(x, scanIndex) && in(z, sliceIndex) && y == outputIndex ? 200.0 : 0.0;
          if (a.code == kRotateAboutX) return in(y, scanIndex) && in(z, sliceIndex) && x == outputIndex ? 200.0 : 0.0;
          return in(x, scanIndex) && in(y, sliceIndex) && z == outputIndex ? 200.0 : 0.0;
        };
        TestStore source(shape, {kImageType8Bit}, value);
        const int width = 31;
        TestStore out(Shape{1, 1, 1, 3, width}, {kImageType8Bit});
        ASSERT_EQ(View(out, source, angle, a.code, voxel, Maximum()), 1);
        // Where the view's geometry, in double precision, puts the block's voxels.
        double predicted = 0, grid = 0;
        // The four voxels seen along the turning axis have equal weight, so the block's centre is
        // the mean of their predicted positions. The grid width is the same for each of them.
        for (const int j : {scanIndex, scanIndex + 1})
          for (const int k : {sliceIndex, sliceIndex + 1}) {
            const Placed p = GeometryPosition(angle, zRatio, scanLength, slices, width, j, k);
            predicted += p.position / 4, grid = p.width;
          }
        const std::vector<int> row = Row(out, 0, 0, 0, outputIndex);
        // The measured position is the brightness-weighted mean: samples of 200 at 14 and 15 give
        // 14.5. It does not depend on how many output samples the block is spread over.
        double sum = 0, moment = 0;
        for (size_t x = 0; x < row.size(); ++x) sum += row[x], moment += row[x] * double(x);
        // A view without the block would otherwise divide by zero in the comparison below.
        ASSERT_GT(sum, 0);
        // Within one sample: one output sample, or one accumulation sample
        // where the stretch widens it (z = 2x, steep views).
        EXPECT_LE(std::fabs(moment / sum - predicted), std::max(1.0, grid)) << "predicted " << predicted;
        // Rotation must not move anything along the turning axis, so the lines beside the block's
        // own stay black.
        for (int y = 0; y < 3; ++y)
          if (y != outputIndex) EXPECT_EQ(Row(out, 0, 0, 0, y), std::vector<int>(width, 0)) << "line " << y;
      }
}

TEST_F(RotatedProjectionTest, TransparentCompositingOfBothMembersFollowsItsRules) {
  const Shape shape{1, 1, 5, 2, 6};
  const VoxelSize cubic{1e-6, 1e-6, 1e-6};
  for (const int keep : {0, 1})
    for (const double brightness : {1.0, 2.0})
      for (const int type : {kImageType8Bit, kImageType12Bit}) {
        SCOPED_TRACE("keep " + std::to_string(keep) + " brightness " + std::to_string(brightness) + " type " +
                     std::to_string(type));
        // Opacities are scaled to 127 for 8-bit and 2047 for 12-bit data, just below the powers of
        // two that the blending shifts by, 7 and 11 bits.
        const int top = type == kImageType8Bit ? 255 : 4095, factor = type == kImageType8Bit ? 127 : 2047;
        const int opaque = factor + 1, shift = type == kImageType8Bit ? 7 : 11;
        // Wrapping at top + 1 spreads the samples over the full range of the type, so values below
        // the threshold, on the ramp and above it can occur.
        auto value = [&](int c, int t, int z, int y, int x) { return std::fmod(Texture(c, t, z, y, x) * 17, top + 1.0); };
        TestStore source(shape, {type}, value);
        CTransparencyParameters p;
        p.m_transparent = 1, p.m_keepMaximum = keep;
        p.m_threshold = 0.2, p.m_ramp = 0.5, p.m_maximumLevel = 0.7, p.m_brightness = brightness;
        TestStore out(Shape{1, 1, 1, 2, 6}, {type});
        ASSERT_EQ(View(out, source, 0, kRotateAboutY, cubic, p), 1);
        // Each product is truncated. For 8-bit data this gives t = 25, r = 63 and e = 88, so a
        // sample of 50 has the opacity (50 * 88 - 25 * 88) / 63 = 34, and samples from 88 up have
        // 88.
        const int t = int(p.m_threshold * factor), r = int(p.m_ramp * factor), e = int(p.m_maximumLevel * factor);
        auto alpha = [&](int v) { return v < t ? 0 : v >= t + r ? e : (v * e - t * e) / r; };
        for (int y = 0; y < 2; ++y)
          for (int x = 0; x < 6; ++x) {
            int d = 0;
            // At 0 degrees the stack is composited from the last plane to the first, so plane 0 is
            // blended last and lies on top. The order matters for blending, unlike for a plain
            // maximum.
            for (int z = 4; z >= 0; --z) {  // the last slice first
              const int s = static_cast<int>(value(0, 0, z, y, x)), a = alpha(s);
              // When the maximum is kept, a brighter sample replaces the result and only darker
              // ones are blended. The 8-bit form truncates its two products separately: s = 200, a
              // = 34 and d = 100 give 100 + 53 - 26 = 127. The 12-bit form shifts one product of
              // the difference.
              if (keep && s > d) d = s;
              else if (type == kImageType8Bit) d = std::clamp(d + s * a / 128 - ((a * d) >> 7), 0, 255);
              else d = std::clamp(d + (((s - d) * a) >> shift), 0, 4095);
              (void)opaque;
            }
            // Brightness 2 makes the exponent 0.5, and the mirrored curve squares the distance
            // from the top: d = 128 has i = 127, which becomes 63, so the result is 192. Both 0
            // and top stay as they are.
            if (brightness != 1) {
              const double g = 1 / brightness;  // below 1: the curve is mirrored
              const int i = top - d;
              d = d == 0 || d == top ? d : top - std::min(top, static_cast<int>(top * std::pow(double(i) / top, 1 / g) + 0.5));
            }
            EXPECT_EQ(Sample(out, 0, 0, 0, y, x), d) << y << " " << x;
          }
      }
}

TEST_F(RotatedProjectionTest, TheFastCompositingGivesThePlainLoopsSamples) {
  // One scan line into a line with room on both sides and past its ends,
  // for each slice step, position, mode and member.
  const int steps[] = {65535, 32768, 43000, 20000, 11000};
  // With the origin at 12, position -90 puts the whole scan left of the line, and 90 starts it at
  // 102, beyond the 80 samples. Neither loop may write outside then.
  const int positions[] = {-90, -20, -3, 0, 5, 40, 62, 90};  // some past either end
  CTransparencyParameters modes[4];
  modes[1].m_transparent = 1, modes[1].m_threshold = 0.1, modes[1].m_ramp = 0.4, modes[1].m_maximumLevel = 0.8;
  modes[2] = modes[1], modes[2].m_keepMaximum = 1;
  modes[3] = modes[1], modes[3].m_brightness = 0.5;
  auto run = [&](auto zero, int top) {
    using T = decltype(zero);
    constexpr int size = 80, origin = 12, length = 53;
    std::vector<T> scan(length);
    // The multiplier scatters the values over 0 to top + 199. As words they can exceed 4095 and
    // must be clamped; the cast to a byte wraps them into 0 to 255.
    for (int j = 0; j < length; ++j) scan[static_cast<size_t>(j)] = static_cast<T>((j * 7919 + 13) % (top + 200));
    for (const CTransparencyParameters& mode : modes) {
      ProjectionCompositing<T> k;
      BuildProjectionCompositing(k, mode, 1.3);
      for (const int step : steps) {
        // The placement depends on length and step alone, so it is computed once and reused for
        // each position. Only the step 65535 gives the scan samples separate output positions.
        const ScanPlacement placement = PlaceScanSamples(length, step);
        EXPECT_EQ(placement.distinct, step == 65535);
        for (const int position : positions) {
          SCOPED_TRACE("step " + std::to_string(step) + " position " + std::to_string(position) + " top " +
                       std::to_string(top) + " transparent " + std::to_string(mode.m_transparent));
          std::vector<int> plain(size, 0), fast(size, 0);
          std::vector<T> line(size, 0);
          // Each pass lands one sample further right, so the later two blend over earlier results
          // and not over an empty line.
          for (int pass = 0; pass < 3; ++pass) {  // composited over what is there
            CompositeScanPlain(k, plain.data(), size, origin, position + pass, step, scan.data(), length);
            CompositeScanFast(k, line.data(), size, origin, position + pass, placement, scan.data(), length);
          }
          // The fast form accumulates in the sample type itself, so its line is brought into range
          // and widened to int before it can be compared with the plain one.
          ClampAccumulation(line.data(), fast.data(), size);
          EXPECT_EQ(fast, plain);
          // Two loops that both write nothing would agree, so a lit sample is demanded wherever
          // the scan meets the line. The 2 covers the later passes: at position -90 and full step,
          // to is -78 + 2 + 52 = -24 and nothing is demanded.
          const int from = origin + position, to = from + 2 + placement.offset.back();
          if (to > 0 && from < size) EXPECT_NE(plain, std::vector<int>(size, 0)) << "something lands";
        }
      }
    }
  };
  run(BYTE{}, 255);
  run(WORD{}, 4095);
}

TEST_F(RotatedProjectionTest, TheFastFormsRenderTheSameViewsAsThePlainLoops) {
  // The line counts are the extents along the turning axis: 5 lines, 21 samples, and for Z the 7
  // planes at their widest spacing, 7 * 2 = 14.
  struct Axis {
    int code, lines;
  } axes[] = {{kRotateAboutY, 5}, {kRotateAboutX, 21}, {kRotateAboutZ, 14}};
  const Shape shape{1, 1, 7, 5, 21};
  CTransparencyParameters modes[3];
  modes[1].m_transparent = 1, modes[1].m_threshold = 0.1, modes[1].m_ramp = 0.4, modes[1].m_maximumLevel = 0.8,
  modes[1].m_brightness = 1.5;
  modes[2] = modes[1], modes[2].m_keepMaximum = 1;
  for (const int type : {kImageType8Bit, kImageType12Bit}) {
    const int top = type == kImageType8Bit ? 255 : 4095;
    // 12-bit words above 4095 too.
    TestStore source(shape, {type}, [&](int c, int t, int z, int y, int x) {
      // Texture times 17 reaches 4250, so the wider limit lets 12-bit words above 4095 through,
      // while bytes are wrapped at 256.
      return std::fmod(Texture(c, t, z, y, x) * 17, top + (type == kImageType8Bit ? 1.0 : 300.0));
    });
    for (const double zRatio : {1.0, 2.0, 0.5})
      for (const Axis& a : axes)
        for (const CTransparencyParameters& mode : modes)
          for (const double angle : {0.0, 30.0, 60.0, 75.0, 90.0, 135.0, 200.0, 290.0, 345.0}) {
            SCOPED_TRACE("type " + std::to_string(type) + " axis " + std::to_string(a.code) + " angle " +
                         std::to_string(angle) + " z/x " + std::to_string(zRatio) + " transparent " +
                         std::to_string(mode.m_transparent));
            const VoxelSize voxel{1e-6, 1e-6, zRatio * 1e-6};
            TestStore fast(Shape{1, 1, 1, a.lines, 29}, {type}), plain(Shape{1, 1, 1, a.lines, 29}, {type});
            ASSERT_EQ(View(fast, source, angle, a.code, voxel, mode), 1);
            // The switch is global to the process, so it is set back before the result is
            // asserted. An ASSERT between the two calls could leave the plain loops on for later
            // tests.
            UsePlainProjectionLoops(true);
            const int done = View(plain, source, angle, a.code, voxel, mode);
            UsePlainProjectionLoops(false);
            ASSERT_EQ(done, 1);
            // Guards against a comparison of two black views, which would pass whatever the loops
            // do.
            bool lit = false;
            for (int y = 0; y < a.lines; ++y) {
              const std::vector<int> row = Row(fast, 0, 0, 0, y);
              EXPECT_EQ(row, Row(plain, 0, 0, 0, y)) << "line " << y;
              lit = lit || row != std::vector<int>(29, 0);
            }
            EXPECT_TRUE(lit);
          }
  }
}

TEST_F(RotatedProjectionTest, TheColumnCacheGivesTheColumnsAsReadDirectly) {
  // 12-bit blocks of 8 columns, 32 to a gathered span of this stack: three
  // spans, the last short, and a partial block of 4 columns read directly.
  const Shape shape{1, 1, 32, 512, 604};
  TestStore source(shape, {kImageType12Bit}, [](int c, int t, int z, int y, int x) { return 16 * Texture(c, t, z, y, x); });
  const VoxelSize voxel{1e-6, 1e-6, 1e-6};
  for (const double angle : {0.0, 30.0}) {
    // A rotation about X turns the source's 604 columns into output lines, which is why the
    // destination has 604 lines and the order of reading columns matters.
    TestStore cached(Shape{1, 1, 1, 604, 560}, {kImageType12Bit}), direct(Shape{1, 1, 1, 604, 560}, {kImageType12Bit});
    ASSERT_EQ(View(cached, source, angle, kRotateAboutX, voxel, Maximum()), 1);
    // As with the plain loops, the cache switch is global and is restored before the assertion
    // that could leave the test.
    UseProjectionColumnCache(false);
    const int done = View(direct, source, angle, kRotateAboutX, voxel, Maximum());
    UseProjectionColumnCache(true);
    ASSERT_EQ(done, 1);
    // The lines lie on both sides of a block limit (7 and 8) and of the span limits (255 and 256,
    // 511 and 512). 600 to 603 is the partial block, as 604 is 75 * 8 + 4.
    for (const int y : {0, 7, 8, 255, 256, 511, 512, 599, 600, 603})
      EXPECT_EQ(Row(cached, 0, 0, 0, y), Row(direct, 0, 0, 0, y)) << angle << " column " << y;
  }
}

// One view about Y of a (planes, lines, samples) stack by a literal reading
// of the per-output-line rules, from the view's set-up: every output line.
std::vector<std::vector<int>> LiteralViewAboutY(const std::vector<std::vector<std::vector<int>>>& stack, double angle,
                                                const VoxelSize& voxel, int M, const CTransparencyParameters& t,
                                                bool twelveBit) {
  const int planes = static_cast<int>(stack.size()), lines = static_cast<int>(stack[0].size()),
            samples = static_cast<int>(stack[0][0].size());
  const int top = twelveBit ? 4095 : 255;
  // The set-up comes from the same planning function as the renderer's, so this checks how a plan
  // is carried out. The plan itself is checked by the angle and block tests.
  const ProjectionView v = PlanProjectionView(kRotateAboutY, angle, planes, lines, samples, voxel, M);
  const int K = v.slices, c = v.scanLength, Y = v.accumulation;
  // P is the room needed left of index 0 when the first or last slice starts at a negative shift.
  // Looking at the two ends suffices if the shifts run evenly through the stack.
  const int P = std::max({0, -v.shift.front(), -v.shift.back()});
  int size = std::max(std::abs(v.shift.back() - v.shift.front()) + c * v.sliceStep / 65536, P + Y) + 10;
  size += size / 10;
  // The tables, as the rules give them.
  const int factor = twelveBit ? 2047 : 127;
  // Threshold, ramp and level are truncated to integers before use; rounding them would move the
  // ramp and change single output samples.
  const int tt = int(t.m_threshold * factor), r = int(t.m_ramp * factor), e = int(t.m_maximumLevel * factor);
  std::vector<int> alpha(top + 1);
  for (int s = 0; s <= top; ++s) alpha[s] = s < tt ? 0 : s >= tt + r ? e : (s * e - tt * e) / r;
  // A slanted ray crosses more of each slice, so the opacity is raised to match the distance. For
  // 8-bit data an opacity of 64 over a distance of 2 becomes (1 - 0.5 * 0.5) * 128 = 96. A
  // distance of 1 leaves the table untouched.
  if (std::fabs(v.distance - 1) > 1e-10) {
    std::vector<int> corrected(alpha.size());
    // Equal neighbours copy the corrected value, so the flat parts below the threshold and above
    // the ramp stay flat.
    for (int s = 0; s <= top; ++s)
      corrected[s] = s > 0 && alpha[s] == alpha[s - 1]
                         ? corrected[s - 1]
                         : std::clamp(int((1 - std::pow(1 - alpha[s] / double(factor + 1), v.distance)) * (factor + 1) + 0.5),
                                      0, top);
    alpha = corrected;
  }
  auto composite = [&](int& d, int s) {
    // Words may lie above the 12-bit range, and the opacity table has only top + 1 entries, so the
    // sample is limited before the lookup.
    s = std::min(s, top);
    if (!t.m_transparent) d = std::max(d, s);
    else if (t.m_keepMaximum && d < s) d = s;
    else if (!twelveBit) d = std::clamp(d + s * alpha[s] / 128 - ((alpha[s] * d) >> 7), 0, 255);
    else d = std::clamp(d + (((s - d) * alpha[s]) >> 11), 0, 4095);
  };
  std::vector<int> curve;
  // The curve belongs to transparent views only. A brightness near zero is left out because its
  // reciprocal would have no usable value, and 1 would change nothing.
  if (t.m_transparent && t.m_brightness > 1e-10 && t.m_brightness != 1) {
    curve.assign(top + 1, 0);
    curve[top] = top;
    const double g = 1 / t.m_brightness;
    // Index 0 and top are fixed outside the loop. For g below 1 the entries are filled from the
    // upper end as top - i, which still covers 1 to top - 1.
    for (int i = 1; i < top; ++i) {
      if (g >= 1) curve[i] = std::min(top, int(top * std::pow(double(i) / top, g) + 0.5));
      else curve[top - i] = top - std::min(top, int(top * std::pow(double(i) / top, 1 / g) + 0.5));
    }
  }
  std::vector<std::vector<int>> out;
  for (int o = 0; o < v.outputs; ++o) {
    std::vector<int> buffer(size, 0);
    // acc points P entries into the buffer, so indices down to -P are valid and negative slice
    // shifts need no special case.
    int* acc = buffer.data() + P;
    for (int i = 0; i < K; ++i) {
      // The compositing order comes from the view's row of angles; it decides which slice lies on
      // top in transparent modes.
      const int k = v.reverseSlices ? K - 1 - i : i;
      std::vector<int> scan = stack[k][o];
      if (v.mirrorScan) std::reverse(scan.begin(), scan.end());
      int position = v.shift[k];
      // Starting at half a unit rounds positions to the nearest sample. With a step of 32768 the
      // scan samples land on 0, 1, 1, 2, 2.
      unsigned fraction = 0x8000;
      for (int j = 0; j < c; ++j) {
        if (position + P >= 0 && position + P < size) composite(acc[position], scan[j]);
        fraction += v.sliceStep;
        position += fraction >> 16;
        fraction &= 0xFFFF;
      }
    }
    const int available = size - P;
    // Mirroring covers the Y accumulation samples only, not the spare room behind them, and comes
    // before the stretch, which reads from a fixed start.
    if (v.mirrorAccumulation) std::reverse(acc, acc + std::min(Y, available));
    if (!curve.empty())
      for (int i = 0; i < std::min(Y, available); ++i) acc[i] = curve[acc[i]];
    std::vector<int> line0(acc, acc + available);
    if (v.stretch) {
      // The stretch can read before the first or past the last accumulated sample; such reads
      // count as black.
      auto at = [&](int i) { return i >= 0 && i < available ? acc[i] : 0; };
      const int bits = twelveBit ? 16 : 8;
      std::vector<int> stretched;
      int read = v.stretchStart;
      unsigned a = 0;
      // Each round emits one input sample and the values interpolated towards the next. A step of
      // 32768 needs two additions to pass 65536, so n = 2: from neighbours 10 and 20 the round
      // gives 10, then 20. With n = 3 it gives 10, 15, 20.
      while (static_cast<int>(stretched.size()) < Y - 1) {
        int n = 0;
        do a += v.stretchStep, ++n;
        while (a < 65536);
        a -= 65536;
        stretched.push_back(at(read));
        // With n = 1 there is nothing to interpolate, and the test also avoids a division by zero.
        // The extra fraction bits keep small differences from being lost.
        const long long step = n > 1 ? ((static_cast<long long>(at(read + 1) - at(read))) << bits) / (n - 1) : 0;
        long long value = static_cast<long long>(at(read)) << bits;
        for (int m = 1; m < n && static_cast<int>(stretched.size()) < Y - 1; ++m) {
          value += step;
          stretched.push_back(static_cast<int>(value >> bits));
        }
        ++read;
      }
      // The loop stops one short, and the last sample is read directly without interpolation,
      // which brings the line to Y entries.
      stretched.push_back(at(read));
      line0 = stretched;
    }
    std::vector<int> line(M, 0);
    // Several accumulation samples may fall on one output sample, and the last one stays. With a
    // step of 32768, samples 1 and 2 both go to output 1, which ends up holding sample 2.
    if (v.compress) {
      int x = 0;
      unsigned a = 0x8000;
      for (int i = 0; i < Y && x < M; ++i) {
        line[x] = line0[i];
        a += v.compressStep;
        x += a >> 16;
        a &= 0xFFFF;
      }
    } else {
      // Without compression the samples map one to one, and whatever lies beyond the Y accumulated
      // ones is black.
      for (int x = 0; x < M; ++x) line[x] = x < Y && x < static_cast<int>(line0.size()) ? line0[x] : 0;
    }
    out.push_back(line);
  }
  return out;
}

TEST_F(RotatedProjectionTest, BothMembersFollowALiteralReadingOfTheFixedPointRules) {
  const Shape shape{1, 1, 6, 3, 17};
  // The modes are the plain maximum, blending, blending that keeps the maximum, and blending with
  // a brightness below 1, which takes the unmirrored branch of the curve.
  CTransparencyParameters modes[4];
  modes[1].m_transparent = 1, modes[1].m_threshold = 0.15, modes[1].m_ramp = 0.3, modes[1].m_maximumLevel = 0.9;
  modes[2] = modes[1], modes[2].m_keepMaximum = 1;
  modes[3] = modes[1], modes[3].m_brightness = 0.6;
  for (const int type : {kImageType8Bit, kImageType12Bit}) {
    const bool twelve = type == kImageType12Bit;
    auto value = [&](int c, int t, int z, int y, int x) { return Texture(c, t, z, y, x) * (twelve ? 16 : 1); };
    TestStore source(shape, {type}, value);
    // The literal reading works on plain integers, so it shares no storage or line access with the
    // renderer it is compared with.
    std::vector<std::vector<std::vector<int>>> stack(6, std::vector<std::vector<int>>(3, std::vector<int>(17)));
    for (int z = 0; z < 6; ++z)
      for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 17; ++x) stack[z][y][x] = static_cast<int>(value(0, 0, z, y, x));
    for (const double zRatio : {1.0, 2.0, 0.5})
      for (const CTransparencyParameters& mode : modes)
        for (const double angle : {0.0, 25.0, 50.0, 70.0, 90.0, 115.0, 160.0, 200.0, 250.0, 300.0, 330.0}) {
          SCOPED_TRACE("type " + std::to_string(type) + " angle " + std::to_string(angle) + " z/x " +
                       std::to_string(zRatio) + " transparent " + std::to_string(mode.m_transparent) + " keep " +
                       std::to_string(mode.m_keepMaximum));
          const VoxelSize voxel{1e-6, 1e-6, zRatio * 1e-6};
          constexpr int width = 27;
          TestStore out(Shape{1, 1, 1, 3, width}, {type});
          // The comparison is exact, sample by sample: one different rounding in a position, an
          // opacity or the stretch is enough to fail it.
          ASSERT_EQ(View(out, source, angle, kRotateAboutY, voxel, mode), 1);
          const auto want = LiteralViewAboutY(stack, angle, voxel, width, mode, twelve);
          for (int y = 0; y < 3; ++y) EXPECT_EQ(Row(out, 0, 0, 0, y), want[y]) << "line " << y;
        }
  }
}

TEST_F(RotatedProjectionTest, ASwappedStackRendersAsInMemoryAndAStopEndsAfterItsLine) {
  const std::string folder = ::testing::TempDir();
  const Shape shape{1, 1, 6, 5, 40};  // columns of two cache blocks and a partial one
  const VoxelSize voxel{1e-6, 1e-6, 1.5e-6};
  TestStore memory(shape, {kImageType12Bit}, [](int c, int t, int z, int y, int x) { return 16 * Texture(c, t, z, y, x); });
  // The folder argument makes the store keep its lines in a swap file; the samples are the same as
  // in the memory store.
  TestStore swapped(shape, {kImageType12Bit}, [](int c, int t, int z, int y, int x) { return 16 * Texture(c, t, z, y, x); },
                    folder);
  for (const int axis : {kRotateAboutX, kRotateAboutY, kRotateAboutZ})
    for (const double angle : {30.0, 150.0}) {
      // The view needs one line per step along the turning axis: 40 samples about X, 5 lines about
      // Y, and about Z 6 planes * 1.5 = 9.
      const int lines = axis == kRotateAboutX ? 40 : axis == kRotateAboutY ? 5 : 9;
      // The second destination is swapped as well, so writing mapped lines is covered along with
      // reading them.
      TestStore a(Shape{1, 1, 1, lines, 48}, {kImageType12Bit}), b(Shape{1, 1, 1, lines, 48}, {kImageType12Bit}, nullptr, folder);
      ASSERT_EQ(View(a, memory, angle, axis, voxel, Maximum()), 1);
      ASSERT_EQ(View(b, swapped, angle, axis, voxel, Maximum()), 1);
      for (int y = 0; y < lines; ++y) EXPECT_EQ(Row(a, 0, 0, 0, y), Row(b, 0, 0, 0, y)) << axis << " " << angle << " " << y;
    }
  // About Y a swapped stack is read in runs of lines (a run holds 4 MB of
  // every plane): several runs and a short last one.
  const Shape deep{1, 1, 64, 150, 512};
  auto texture = [](int c, int t, int z, int y, int x) { return 16 * Texture(c, t, z, y, x); };
  TestStore deepMemory(deep, {kImageType12Bit}, texture), deepSwapped(deep, {kImageType12Bit}, texture, folder);
  for (const double angle : {0.0, 40.0}) {
    TestStore a(Shape{1, 1, 1, 150, 560}, {kImageType12Bit}), b(Shape{1, 1, 1, 150, 560}, {kImageType12Bit});
    ASSERT_EQ(View(a, deepMemory, angle, kRotateAboutY, voxel, Maximum()), 1);
    ASSERT_EQ(View(b, deepSwapped, angle, kRotateAboutY, voxel, Maximum()), 1);
    // One line of the 64 planes takes 64 * 512 * 2 bytes = 64 KB, so 4 MB hold 64 lines. The rows
    // checked lie on both sides of the limits at 64 and 128, and 149 ends the short last run.
    for (const int y : {0, 63, 64, 127, 128, 149}) EXPECT_EQ(Row(a, 0, 0, 0, y), Row(b, 0, 0, 0, y)) << angle << " " << y;
  }
  // The value 7 marks lines the renderer has not reached, since neither a multiple of 16 nor black
  // can equal it.
  TestStore stopped(Shape{1, 1, 1, 5, 48}, {kImageType12Bit}, [](int, int, int, int, int) { return 7; });
  KernelJob job(eOpProjection);
  job.stopAfterChecks = 1;
  // A stop gives -1 and not an error, and the lines already finished keep their new contents.
  EXPECT_EQ(View(stopped, memory, 0, kRotateAboutY, voxel, Maximum(), &job), -1);
  EXPECT_NE(Row(stopped, 0, 0, 0, 1), std::vector<int>(48, 7)) << "the second line is written";
  EXPECT_EQ(Row(stopped, 0, 0, 0, 2), std::vector<int>(48, 7)) << "the third is not";
}

// Points the swap-file offset of a plane's lines past the end of the file
// while it lives, so that none of them can be mapped.
class UnmappablePlane {
 public:
  // The line array is looked up under the data lock but its address is kept for the destructor, so
  // the store must outlive this object and must not be allocated anew meanwhile.
  UnmappablePlane(CImageDataStore* store, int plane) : m_store(store) {
    const CImageGeometry* g = nullptr;
    ImageWord* root = store->LockData(&g);
    m_lines = root ? CImageMemoryManager::LineArray(root, 0, 0, static_cast<size_t>(plane)) : nullptr;
    // Only a swapped plane holds a file offset in its first entry. For a plane in memory nothing
    // is changed, and Moved tells the test so.
    m_moved = m_lines && CImageMemoryManager::SwapFileOf(m_lines);
    // The offset is saved before it is overwritten. The new one is 2 to the power of 40, far
    // beyond the few kilobytes these tests put into a file.
    if (m_moved) m_offset = m_lines[0], m_lines[0] = ImageWord(1) << 40;
    store->UnlockData();
  }
  // The old offset has to be back before anything else reads the plane's lines, so the tests keep
  // this object in an inner block around the render.
  ~UnmappablePlane() {
    m_store->LockData(nullptr);
    if (m_moved) m_lines[0] = m_offset;
    m_store->UnlockData();
  }
  bool Moved() const { return m_moved; }

 private:
  // The store is borrowed: no reference is taken here and none is released.
  CImageDataStore* m_store;
  ImageWord* m_lines = nullptr;
  ImageWord m_offset = 0;
  bool m_moved = false;
};

// A swapped line that cannot be mapped is left out and the view goes on: a
// source plane counts as empty, a destination line keeps what it held.
TEST_F(RotatedProjectionTest, ASwappedLineThatCannotBeMappedIsSkipped) {
  const std::string folder = ::testing::TempDir();
  const Shape shape{1, 1, 6, 5, 40};
  const VoxelSize voxel{1e-6, 1e-6, 1.5e-6};
  auto texture = [](int c, int t, int z, int y, int x) { return 16 * Texture(c, t, z, y, x); };
  // The comparison stack holds zeros in plane 2. Under the maximum a zero sample adds nothing,
  // which is what leaving the plane out must amount to.
  auto withoutPlane2 = [&](int c, int t, int z, int y, int x) { return z == 2 ? 0.0 : texture(c, t, z, y, x); };
  TestStore swapped(shape, {kImageType12Bit}, texture, folder), emptied(shape, {kImageType12Bit}, withoutPlane2);
  for (const double angle : {0.0, 30.0, 150.0}) {
    TestStore expected(Shape{1, 1, 1, 5, 48}, {kImageType12Bit}), got(Shape{1, 1, 1, 5, 48}, {kImageType12Bit});
    ASSERT_EQ(View(expected, emptied, angle, kRotateAboutY, voxel, Maximum()), 1);
    {
      const UnmappablePlane lost(swapped, 2);
      // Without this check a plane that was never swapped would leave the render undisturbed, and
      // the test would no longer be about mapping.
      ASSERT_TRUE(lost.Moved());
      ASSERT_EQ(View(got, swapped, angle, kRotateAboutY, voxel, Maximum()), 1) << angle;
    }
    for (int y = 0; y < 5; ++y) EXPECT_EQ(Row(got, 0, 0, 0, y), Row(expected, 0, 0, 0, y)) << angle << " " << y;
  }
  // Here the destination is the swapped store; its 7s show afterwards whether any line was
  // written.
  TestStore kept(Shape{1, 1, 1, 5, 48}, {kImageType12Bit}, [](int, int, int, int, int) { return 7; }, folder);
  {
    const UnmappablePlane lost(kept, 0);
    ASSERT_TRUE(lost.Moved());
    // The view still reports success although none of its lines could be written, since a line
    // that cannot be mapped is skipped and not treated as a failure.
    EXPECT_EQ(View(kept, swapped, 30, kRotateAboutY, voxel, Maximum()), 1);
  }
  for (int y = 0; y < 5; ++y) EXPECT_EQ(Row(kept, 0, 0, 0, y), std::vector<int>(48, 7)) << y;
}

// The job's progress item before each output-line step is the number of
// destination lines written so far, on every axis and with the vertical
// stretch of a rotation about Z (one line first, then two per plane).
TEST_F(RotatedProjectionTest, TheJobSeesTheDestinationLinesWrittenBeforeEachStep) {
  // Uses the job's stop check as a probe: each call records the current progress item and answers
  // that no stop is wanted, so the view runs to its end.
  class ProgressJob : public KernelJob {
   public:
    using KernelJob::KernelJob;
    std::vector<LONG> items;  // the item at each stop check
    BOOL WaitForStopRequest(DWORD) override {
      items.push_back(m_currentItem);
      return FALSE;
    }
  };
  const Shape shape{1, 1, 4, 5, 40};
  TestStore source(shape, {kImageType8Bit}, Texture);
  // In the last case 4 planes at double spacing give 7 lines: one for the first plane and two for
  // each of the other three. The items before the steps are therefore 0, 1, 3 and 5.
  struct Case {
    int axis;
    VoxelSize voxel;
    int lines;
    std::vector<LONG> before;
  } cases[] = {
      {kRotateAboutY, {1e-6, 1e-6, 1e-6}, 5, {0, 1, 2, 3, 4}},
      {kRotateAboutX, {1e-6, 1e-6, 1e-6}, 40, {}},
      {kRotateAboutZ, {1e-6, 1e-6, 1e-6}, 4, {0, 1, 2, 3}},
      {kRotateAboutZ, {1e-6, 1e-6, 2e-6}, 7, {0, 1, 3, 5}},
  };
  // The rotation about X writes one line per source sample, so its 40 expected items are filled in
  // here as 0 to 39.
  for (int x = 0; x < 40; ++x) cases[1].before.push_back(x);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.axis);
    TestStore out(Shape{1, 1, 1, c.lines, 48}, {kImageType8Bit});
    ProgressJob job(eOpProjection);
    ASSERT_EQ(View(out, source, 30, c.axis, c.voxel, Maximum(), &job), 1);
    EXPECT_EQ(job.items, c.before);
  }
}

TEST_F(RotatedProjectionTest, TheResultsGeometriesFollowTheAxisTheVoxelsAndTheMode) {
  CImageGeometry source;
  // The four extents differ from each other, so a result that takes its size from the wrong axis
  // cannot pass by chance.
  source.m_nTimePoints = 3, source.m_nPlanes = 4, source.m_nLines = 256, source.m_nSamples = 512;
  source.SetChannelCount(2);
  source.SetChannelDataType(0, kImageType8Bit), source.SetChannelDataType(1, kImageType12Bit);
  // About X the source's 512 samples become the lines; about Z the lines come from the 4 planes
  // and their spacing, with 2 at half spacing and still 1 at a fifth. A single time index or a
  // preview reduces the times to 1.
  struct Case {
    char axis;
    double z;
    int single, preview;
    DWORD times, lines, samples;
  } cases[] = {
      {'X', 1, 0, 0, 3, 512, 256}, {'x', 100, 0, 0, 3, 512, 401}, {'Y', 1, 1, 0, 1, 256, 512},
      {'Y', 1, 0, 1, 1, 256, 512}, {'Z', 1, 0, 0, 3, 4, 512},     {'Z', 2, 0, 0, 3, 6, 512},
      {'Z', 0.5, 0, 0, 3, 2, 512}, {'Z', 0.2, 0, 0, 3, 1, 512},
  };
  for (const Case& c : cases) {
    CProjectionParameters p;
    p.m_axis = c.axis, p.m_numberAngles = 5, p.m_firstAngle = 0, p.m_differenceAngle = 10;
    p.m_singleTimeIndex = c.single, p.m_timeIndex = 1, p.m_transparency = Maximum();
    CImageGeometry d;
    ASSERT_EQ(ComputeProjectionGeometry(d, &p, source, VoxelSize{1e-6, 1e-6, c.z * 1e-6}, c.preview != 0), 1) << c.axis;
    EXPECT_EQ(d.m_nPlanes, 5u);
    EXPECT_EQ(d.m_nTimePoints, c.times) << c.axis << c.z;
    EXPECT_EQ(d.m_nLines, c.lines) << c.axis << c.z;
    EXPECT_EQ(d.m_nSamples, c.samples) << c.axis << c.z;
    EXPECT_EQ(d.GetChannelDataType(1), kImageType12Bit);
  }
  // The width over the views without the size flag.
  CProjectionParameters p;
  // The views are at 45 and 90 degrees, and the wider one decides.
  p.m_axis = 'Y', p.m_numberAngles = 2, p.m_firstAngle = 45, p.m_differenceAngle = 45, p.m_sizeFlag = 0;
  p.m_transparency = Maximum();
  CImageGeometry d;
  ASSERT_EQ(ComputeProjectionGeometry(d, &p, source, VoxelSize{1e-6, 1e-6, 1e-6}, false), 1);
  // At 45 degrees the width is (512 + 4) * 0.7071 = 364.9, which is truncated to 364 and not
  // rounded.
  EXPECT_EQ(d.m_nSamples, static_cast<DWORD>((512 + 4) * std::cos(kPi / 4)));
  // Stereo: split doubles, red/green gives three channels of the chosen one's type.
  CStereoImageParameters s;
  s.m_transparency = Maximum();
  // With no turning views asked for, the stereo result still has one plane, holding the single
  // pair. Split mode sets the two 512-sample views side by side, hence 1024.
  s.m_split = 1, s.m_numberAngles = 0, s.m_basicAngle = 0, s.m_rightLeftAngle = 0, s.m_differenceAngle = 10;
  s.m_singleTimeIndex = 0, s.m_channel = 1;
  ASSERT_EQ(ComputeStereoGeometry(d, &s, source, VoxelSize{1e-6, 1e-6, 1e-6}, false), 1);
  EXPECT_EQ(d.m_nSamples, 1024u);
  EXPECT_EQ(d.m_nPlanes, 1u);
  EXPECT_EQ(d.m_nChannels, 2u);
  // In the red/green mode the source's two channels do not decide the count: the result has three,
  // each with the type of channel 1. The preview argument also brings the times down to 1.
  s.m_split = 0;
  ASSERT_EQ(ComputeStereoGeometry(d, &s, source, VoxelSize{1e-6, 1e-6, 1e-6}, true), 1);
  EXPECT_EQ(d.m_nChannels, 3u);
  EXPECT_EQ(d.GetChannelDataType(2), kImageType12Bit);
  EXPECT_EQ(d.m_nTimePoints, 1u);
  // Refused sets and sources.
  Boxes();
  // Each row spoils one value of an otherwise accepted set of 5 angles, first angle 0, difference
  // 10 and equal spacing, so the refusal can be traced to that value.
  struct Bad {
    const char* what;
    char axis;
    int angles;
    double first, difference, z;
  } bad[] = {{"axis", 'W', 5, 0, 10, 1}, {"too many angles", 'Y', 1001, 0, 10, 1}, {"first angle", 'Y', 5, 200000, 10, 1},
             {"difference", 'Y', 5, 0, 400, 1}, {"voxel", 'Y', 5, 0, 10, 2e6}};
  for (const Bad& b : bad) {
    CProjectionParameters q;
    q.m_axis = b.axis, q.m_numberAngles = b.angles, q.m_firstAngle = b.first, q.m_differenceAngle = b.difference;
    q.m_transparency = Maximum();
    EXPECT_EQ(ComputeProjectionGeometry(d, &q, source, VoxelSize{1e-6, 1e-6, b.z * 1e-6}, false), 0) << b.what;
    // Boxes empties the record on each call, so this demands exactly one message per refused set.
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Invalid parameter for projection calculation."}) << b.what;
  }
  // The source has channels 0 and 1, so 2 is the first index out of range.
  s.m_channel = 2;
  EXPECT_EQ(ComputeStereoGeometry(d, &s, source, VoxelSize{1e-6, 1e-6, 1e-6}, false), 0);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Invalid parameter for projection calculation."});
}

TEST_F(RotatedProjectionTest, StereoPairsInBothModes) {
  const Shape shape{2, 1, 4, 3, 8};
  TestStore source(shape, {kImageType8Bit}, Texture);
  source->SetVoxelSize(1e-6, 1e-6, 1e-6);
  const CTransparencyParameters maximum = Maximum();
  for (const int split : {0, 1}) {
    CStereoImageParameters s;
    s.m_transparency = maximum;
    // View j is centred on 10 + 30 * j degrees, and its two sides lie half of 6 to either side: 13
    // and 7 degrees for the first view, 43 and 37 for the second.
    s.m_split = split, s.m_numberAngles = 2, s.m_basicAngle = 10, s.m_rightLeftAngle = 6, s.m_differenceAngle = 30;
    s.m_singleTimeIndex = 1, s.m_timeIndex = 1, s.m_channel = 1;
    CImageGeometry d;
    ASSERT_EQ(ComputeStereoGeometry(d, &s, source->GetGeometry(), VoxelSize{1e-6, 1e-6, 1e-6}, false), 1);
    TestStore out(Shape{static_cast<int>(d.m_nChannels), 1, 2, 3, static_cast<int>(d.m_nSamples)}, {kImageType8Bit});
    KernelJob job(eOpStereoImages);
    // The last argument is the index of the view, and the pair is written to the plane of that
    // number.
    for (int j = 0; j < 2; ++j) ASSERT_EQ(RenderStereoPair(&s, &job, out, source, nullptr, 0, j), 1) << split << j;
    // Each view as the renderer draws it on its own.
    const int width = split ? static_cast<int>(d.m_nSamples) / 2 : static_cast<int>(d.m_nSamples);
    for (int j = 0; j < 2; ++j) {
      const double a = j * 30 + 10;
      for (const int side : {0, 1}) {
        // In the red/green mode side 0 goes to channel 0 and side 1 to channel 1. In split mode
        // both sides are in the same channel, one after the other along the line.
        const int channel = split ? 1 : side;  // the split mode's channel 1 as an example
        TestStore alone(Shape{1, 1, 1, 3, width}, {kImageType8Bit});
        ASSERT_EQ(RenderRotatedProjection(alone, 0, 0, 0, 0, 0, source, 0, 1, VoxelSize{1e-6, 1e-6, 1e-6}, false,
                                          side ? a - 3 : a + 3, maximum, kRotateAboutY, nullptr, nullptr),
                  1);
        for (int y = 0; y < 3; ++y) {
          // Only the part of the row that belongs to this side is compared: from side * width on
          // in split mode, the whole row otherwise.
          const std::vector<int> row = Row(out, channel, 0, j, y), want = Row(alone, 0, 0, 0, y);
          EXPECT_EQ(std::vector<int>(row.begin() + (split ? side * width : 0), row.begin() + (split ? side * width : 0) + width),
                    want)
              << split << " view " << j << " side " << side << " line " << y;
        }
      }
      if (!split)
        for (int y = 0; y < 3; ++y) EXPECT_EQ(Row(out, 2, 0, j, y), Row(out, 1, 0, j, y)) << "blue repeats green";
    }
  }
  // No angle between the views: red and green are the same.
  CStereoImageParameters same;
  same.m_transparency = maximum;
  // With a difference of 0 both sides are rendered at 25 degrees.
  same.m_split = 0, same.m_numberAngles = 1, same.m_basicAngle = 25, same.m_rightLeftAngle = 0;
  same.m_singleTimeIndex = 0, same.m_channel = 0;
  TestStore out(Shape{3, 1, 1, 3, 12}, {kImageType8Bit});
  KernelJob job(eOpStereoImages);
  ASSERT_EQ(RenderStereoPair(&same, &job, out, source, nullptr, 0, 0), 1);
  for (int y = 0; y < 3; ++y) EXPECT_EQ(Row(out, 0, 0, 0, y), Row(out, 1, 0, 0, y));
  // The red/green mode needs three channels.
  TestStore two(Shape{2, 1, 1, 3, 12}, {kImageType8Bit});
  // A destination with two channels is refused with -2, distinct from the -1 of a stop, and with
  // one message of the stereo operation's own.
  EXPECT_EQ(RenderStereoPair(&same, &job, two, source, nullptr, 0, 0), -2);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Invalid parameter for stereo image calculation."});
}
