// The plane shift and the contrast interpolation against straightforward
// readings of their rules on small stacks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "dataserver/calc/InterpolateCbParameters.h"
#include "dataserver/calc/PixelShiftParameters.h"
#include "dataserver/calc/kernels/KernelConventions.h"
#include "dataserver/calc/kernels/ShiftInterpolationKernels.h"
#include "dataserver/calc/testing/CalculationTestStores.h"
#include "dataserver/foundation/testing/ReportingFixture.h"

using calctest::KernelJob;
using calctest::Sample;
using calctest::Shape;
using calctest::TestStore;

namespace {

class ShiftInterpolationKernelsTest : public ReportingTest {
 protected:
  // Taking the calls also empties the record, which is why a later call in the same test expects
  // one new text and not the earlier one again.
  std::vector<std::string> Boxes() {
    std::vector<std::string> texts;
    for (const auto& call : yrel::platform::TakeUiCalls()) texts.push_back(call.text);
    return texts;
  }
};

// Values run from 1 to 250, so no source sample equals the 0 written outside the plane, and 16
// times a value, at most 4000, still fits in 12 bits.
double Pattern(int c, int t, int z, int y, int x) { return 1 + ((x * 7 + y * 13 + z * 29 + t * 31 + c * 37) % 250); }

CPixelShiftParameters Shift(int x, int y, std::vector<int> use) {
  CPixelShiftParameters p;
  p.m_shiftX = x, p.m_shiftY = y;
  // All four channels are set explicitly; those past the end of the list are switched off.
  for (int c = 0; c < 4; ++c) p.SetUseChannel(c, c < static_cast<int>(use.size()) ? use[static_cast<size_t>(c)] : 0);
  p.m_previewPlane = p.m_previewTime = 0;
  return p;
}

}  // namespace

TEST_F(ShiftInterpolationKernelsTest, ShiftedChannelsTakeTheSourceSampleAtTheOffsetAndZeroOutside) {
  struct Case {
    // On the 10 by 5 plane, 11, -30 and a vertical 7 push the shifted channel wholly outside, so
    // it must come out all zero; the last case is a plain copy.
    int dx, dy;
  } cases[] = {{3, 0}, {0, -2}, {-4, 1}, {2, 3}, {11, 0}, {-30, 0}, {0, 7}, {0, 0}};
  const Shape shape{2, 2, 2, 5, 10};
  for (const int from : {kImageType8Bit, kImageType12Bit})
    for (const int to : {kImageType8Bit, kImageType12Bit}) {
      // 12-bit samples are multiples of 16, so narrowing to 8 bits loses nothing and gives the
      // pattern back.
      auto value = [&](int c, int t, int z, int y, int x) { return (from == kImageType12Bit ? 16 : 1) * Pattern(c, t, z, y, x); };
      TestStore source(shape, {from}, value);
      for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.dx) + "," + std::to_string(k.dy) + " " + std::to_string(from) + "->" + std::to_string(to));
        const CPixelShiftParameters p = Shift(k.dx, k.dy, {1, 0});
        // The filler 99 makes sure that an expected zero was written by the kernel and not left
        // over from a fresh store.
        TestStore destination(shape, {to}, [](int, int, int, int, int) { return 99; });
        KernelJob job(eOpPlaneShift);
        // One step per sample over both channels, 400 in all, so the unshifted channel must count
        // towards progress too.
        job.SetScale(1.0 / (2 * 2 * 2 * 5 * 10), TRUE);
        ASSERT_EQ(PlaneShiftKernel(&p, &job, 0, destination, source), kKernelDone);
        EXPECT_NEAR(job.GetProgress(), 1.0, 1e-9);
        for (int c = 0; c < 2; ++c)
          for (int t = 0; t < 2; ++t)
            for (int z = 0; z < 2; ++z)
              for (int y = 0; y < 5; ++y)
                for (int x = 0; x < 10; ++x) {
                  // Only channel 0 is in use for the shift. With an offset of 3, x = 0 reads
                  // source x = 3, and x = 7 to 9 read past the edge and become 0.
                  const int sx = c == 0 ? x + k.dx : x, sy = c == 0 ? y + k.dy : y;
                  double want = sx >= 0 && sx < 10 && sy >= 0 && sy < 5 ? value(c, t, z, sy, sx) : 0;
                  if (from != to) want = to == kImageType8Bit ? std::floor(want / 16) : want * 16;
                  ASSERT_EQ(Sample(destination, c, t, z, y, x), want) << c << t << z << y << x;
                }
      }
    }
}

TEST_F(ShiftInterpolationKernelsTest, AShiftPreviewTakesItsPlaneAndAnInvalidSetIsTold) {
  const Shape shape{1, 3, 4, 3, 6};
  TestStore source(shape, {kImageType8Bit}, Pattern);
  CPixelShiftParameters p = Shift(1, 1, {1});
  p.m_previewPlane = 9, p.m_previewTime = 1;  // the plane is limited to the last
  TestStore destination(Shape{1, 1, 1, 3, 6}, {kImageType8Bit});
  KernelJob job(eOpPlaneShift);
  ASSERT_EQ(PlaneShiftKernel(&p, &job, 1, destination, source), kKernelDone);
  // The third argument 1 selected the preview, so the single destination plane holds time 1, plane
  // 3. With the offset of (1, 1), its first sample is 1 + 7 + 13 + 87 + 31 = 139.
  EXPECT_EQ(Sample(destination, 0, 0, 0, 0, 0), Pattern(0, 1, 3, 1, 1));
  // Row 2 would read row 3 of a plane three rows high, so it is zero.
  EXPECT_EQ(Sample(destination, 0, 0, 0, 2, 0), 0);
  EXPECT_EQ(PlaneShiftKernel(nullptr, &job, 0, destination, source), kKernelInvalid);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Invalid parameter for plane shift operation."});
  KernelJob stopping(eOpPlaneShift);
  // With no checks allowed, the job asks to stop at once, and the kernel must report that instead
  // of completion.
  stopping.stopAfterChecks = 0;
  EXPECT_EQ(PlaneShiftKernel(&p, &stopping, 0, destination, source), kKernelStopped);
}

TEST_F(ShiftInterpolationKernelsTest, ContrastTablesFollowTheSlopeAndBrightnessOfEachImage) {
  struct Case {
    double contrast, brightness;
  } cases[] = {{0.5, 0.5}, {0.75, 0.5}, {0.25, 0.6}, {0.999, 0.5}, {0.1, 0.0}, {0.9, 1.0}};
  for (const Case& k : cases)
    for (const int from : {kImageType8Bit, kImageType12Bit})
      for (const int to : {kImageType8Bit, kImageType12Bit}) {
        CInterpolateCbParameters p;
        p.m_startIndex = 0, p.m_endIndex = 0, p.m_ignoreOutside = 0;
        // Equal start and end values keep interpolation between planes out of this test.
        for (auto v : {CInterpolateCbParameters::kStartContrast, CInterpolateCbParameters::kEndContrast})
          p.Set(v, 0, k.contrast);
        for (auto v : {CInterpolateCbParameters::kStartBrightness, CInterpolateCbParameters::kEndBrightness})
          p.Set(v, 0, k.brightness);
        CImageGeometry d, s;
        d.SetChannelCount(1), s.SetChannelCount(1);
        d.SetChannelDataType(0, to), s.SetChannelDataType(0, from);
        const auto tables = BuildContrastTables(&p, 0, d, s);
        ASSERT_EQ(tables.size(), 1u);
        // Contrast 0.5 gives slope 1 and 0.75 gives slope 2. Above 0.995 the slope is fixed at
        // 10000, almost a step, which also avoids dividing by zero at 1.
        const double f = k.contrast > 0.995 ? 10000 : 0.5 / (1 - k.contrast);
        const int top = to == kImageType8Bit ? 255 : 4095, half = (top + 1) / 2;
        // The table has an entry for each source level, so its length follows the source type
        // while its values follow the destination type.
        for (int j = 0; j < (from == kImageType8Bit ? 256 : 4096); ++j) {
          // The source level in the destination's range, pivoting about its middle.
          const double level = to == kImageType8Bit ? (from == kImageType8Bit ? j : j / 16) : (from == kImageType8Bit ? 16.0 * j : j);
          // Brightness 0 lowers an 8-bit result by 256, its whole range, but a 12-bit one by 2048,
          // half its range.
          const double span = to == kImageType8Bit ? 512 : 4096;  // the brightness's reach
          // For 8 bits to 8 bits, contrast 0.75, brightness 0.5 and j = 100, this is 128 + (100 -
          // 128) * 2 = 72.
          const double want = half + (level - half) * f + (k.brightness - 0.5) * span;
          const int expected = static_cast<int>(std::clamp(std::trunc(want), 0.0, double(top)));
          // One level of difference is allowed for rounding; the neutral 8-bit table below must
          // match exactly.
          ASSERT_NEAR(tables[0][static_cast<size_t>(j)], expected, 1) << k.contrast << " " << j;
        }
        if (k.contrast == 0.5 && k.brightness == 0.5)
          for (int j = 0; j < 256; ++j)
            if (from == to && from == kImageType8Bit) ASSERT_EQ(tables[0][static_cast<size_t>(j)], j);
      }
}

TEST_F(ShiftInterpolationKernelsTest, TheInterpolationMapsEveryPlaneThroughItsOwnTables) {
  const Shape shape{2, 2, 4, 3, 5};
  TestStore source(shape, {kImageType12Bit}, [](int c, int t, int z, int y, int x) { return 16 * Pattern(c, t, z, y, x); });
  CInterpolateCbParameters p;
  p.m_startIndex = 0, p.m_endIndex = 3, p.m_ignoreOutside = 0;
  // Only channel 1 is set, going from neutral on plane 0 to slope 2.5 and raised brightness on
  // plane 3; channel 0 keeps its defaults.
  p.Set(CInterpolateCbParameters::kStartContrast, 1, 0.5), p.Set(CInterpolateCbParameters::kEndContrast, 1, 0.8);
  p.Set(CInterpolateCbParameters::kStartBrightness, 1, 0.5), p.Set(CInterpolateCbParameters::kEndBrightness, 1, 0.8);
  TestStore destination(shape, {kImageType8Bit});
  KernelJob job(eOpInterpolateContrastBrightness);
  job.SetScale(1.0 / (2 * 4 * 3 * 5), TRUE);
  ASSERT_EQ(InterpolateContrastKernel(&p, &job, 0, destination, source), kKernelDone);
  EXPECT_NEAR(job.GetProgress(), 1.0, 1e-9);
  CImageGeometry d = destination->GetGeometry(), s = source->GetGeometry();
  for (int z = 0; z < 4; ++z) {
    // Tables depend on the plane, so they are rebuilt for each z. The expected values come from
    // the same builder, whose formula the previous test checks; this one checks which table each
    // sample goes through.
    const auto tables = BuildContrastTables(&p, z, d, s);
    for (int c = 0; c < 2; ++c)
      for (int t = 0; t < 2; ++t)
        for (int y = 0; y < 3; ++y)
          for (int x = 0; x < 5; ++x)
            ASSERT_EQ(Sample(destination, c, t, z, y, x), tables[c][static_cast<size_t>(16 * Pattern(c, t, z, y, x))])
                << c << t << z << y << x;
  }
  // Channel 0 is neutral: 12-bit values narrowed to 8 bits.
  EXPECT_EQ(Sample(destination, 0, 1, 2, 1, 3), Pattern(0, 1, 2, 1, 3));
  // The source level is 125 after narrowing. The end settings give 128 - 3 * 2.5 + 153.6, about
  // 274, which is limited to 255.
  EXPECT_NE(Sample(destination, 1, 0, 3, 0, 0), Pattern(1, 0, 3, 0, 0));

  // A preview at a plane beyond the stack is told.
  p.m_previewPlane = 4;
  // Both channels are kept, with one time and one plane; plane 4 is refused here, whereas the
  // plane shift limits it to the last plane.
  TestStore preview(Shape{2, 1, 1, 3, 5}, {kImageType8Bit});
  EXPECT_EQ(InterpolateContrastKernel(&p, &job, 1, preview, source), kKernelInvalid);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Invalid parameters for interpolation."});
  p.m_previewPlane = 2, p.m_previewTime = 1;
  ASSERT_EQ(InterpolateContrastKernel(&p, &job, 1, preview, source), kKernelDone);
  // The tables must be those of source plane 2, although the result lies in plane 0 of the
  // preview.
  const auto tables = BuildContrastTables(&p, 2, preview->GetGeometry(), s);
  EXPECT_EQ(Sample(preview, 1, 0, 0, 2, 4), tables[1][static_cast<size_t>(16 * Pattern(1, 1, 2, 2, 4))]);
  // Channel counts must agree.
  TestStore fewer(Shape{1, 2, 4, 3, 5}, {kImageType8Bit});
  EXPECT_EQ(InterpolateContrastKernel(&p, &job, 0, fewer, source), kKernelInvalid);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Invalid parameters for interpolation."});
}
