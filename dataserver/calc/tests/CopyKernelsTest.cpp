// The copy kernels: type conversions of the channel copy and the duplicate,
// strides and clipping of the subregion copy, and the written contrast.
#include <gtest/gtest.h>

#include <memory>

#include <string>
#include <vector>

#include "dataserver/calc/SubregionCopyRecord.h"
#include "dataserver/calc/kernels/CopyKernels.h"
#include "dataserver/calc/kernels/KernelConventions.h"
#include "dataserver/calc/testing/CalculationTestStores.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/overlay/ChannelLookupTables.h"

using calctest::KernelJob;
using calctest::Line;
using calctest::Sample;
using calctest::Shape;
using calctest::TestStore;

namespace {

class CopyKernelsTest : public ReportingTest {
 protected:
  // Tests also call this just before the call they check and drop the result, so that messages
  // from earlier steps don't enter the comparison.
  std::vector<std::string> Boxes() {
    std::vector<std::string> texts;
    for (const auto& call : yrel::platform::TakeUiCalls()) texts.push_back(call.text);
    return texts;
  }
};

// The value fits 8 bits and is unique while x and y stay below 4, z and t below 2 and c below 4.
// Beyond that, positions can share a value: x = 4, y = 0 gives 4, and so does x = 0, y = 1.
double Pattern(int c, int t, int z, int y, int x) { return (x + 4 * y + 16 * z + 32 * t + 64 * c) % 256; }

// Each vector lists x, y, z, t in that order and needs four entries, as they are indexed
// unchecked.
CSubregionCopyRecord Region(std::vector<int> start, std::vector<int> stride, std::vector<int> to,
                            std::vector<int> toStride, std::vector<int> size) {
  CSubregionCopyRecord r;
  for (int i = 0; i < 4; ++i) {
    r.sourceStart[i] = start[i], r.sourceStride[i] = stride[i];
    r.destinationStart[i] = to[i], r.destinationStride[i] = toStride[i], r.size[i] = size[i];
  }
  return r;
}

}  // namespace

TEST_F(CopyKernelsTest, ChannelCopyAndDuplicateConvertBetweenTheTypes) {
  // Going from 12 to 8 bits divides by 16 (4095 becomes 255), and going back multiplies by 16, so
  // 255 becomes 4080 and not the full scale of 4095. Equal types, float included, keep the value.
  struct Case {
    int from, to;
    double value, want;
  } cases[] = {{kImageType12Bit, kImageType8Bit, 4095, 255}, {kImageType8Bit, kImageType12Bit, 255, 4080},
               {kImageType12Bit, kImageType12Bit, 1234, 1234}, {kImageType8Bit, kImageType8Bit, 77, 77},
               {kImageTypeFloat, kImageTypeFloat, -2.5, -2.5}};
  // Shapes list channels, time points, planes, lines and samples; Sample and the fill functions
  // take their indices in the same order.
  const Shape shape{2, 2, 3, 2, 5};
  for (const Case& c : cases) {
    TestStore source(shape, {c.from}, [&](int ch, int t, int z, int y, int x) { return x == 1 ? c.value : ch + t + z + y; });
    TestStore copy(Shape{1, 2, 3, 2, 5}, {c.to});
    KernelJob job(eOpCopy);
    // Progress is weighted per sample: one channel holds 2 * 3 * 2 * 5 = 60 of them. The duplicate
    // below covers both channels and therefore scales by 120.
    job.SetScale(1.0 / (2 * 3 * 2 * 5), TRUE);
    ASSERT_EQ(CopyChannelKernel(&job, copy, 0, source, 1), kKernelDone);
    EXPECT_EQ(Sample(copy, 0, 1, 2, 1, 1), c.want);
    EXPECT_NEAR(job.GetProgress(), 1.0, 1e-12);
    TestStore duplicate(shape, {c.to});
    KernelJob whole(eOpDuplicate);
    whole.SetScale(1.0 / (2 * 2 * 3 * 2 * 5), TRUE);
    ASSERT_EQ(DuplicateKernel(&whole, duplicate, source), kKernelDone);
    for (int ch = 0; ch < 2; ++ch) EXPECT_EQ(Sample(duplicate, ch, 1, 2, 0, 1), c.want) << ch;
    EXPECT_NEAR(whole.GetProgress(), 1.0, 1e-12) << "a duplicate's progress ends at 1";
  }
}

TEST_F(CopyKernelsTest, ACopyOfEveryChannelAndRefusedPairs) {
  const Shape shape{3, 1, 1, 2, 4};
  TestStore source(shape, {kImageType8Bit}, Pattern);
  TestStore all(shape, {kImageType8Bit});
  KernelJob job(eOpCopy);
  // The source has channels 0 to 2, so 3 is the first index past the end.
  ASSERT_EQ(CopyChannelKernel(&job, all, 0, source, 3), kKernelDone) << "a channel past the end copies all";
  for (int c = 0; c < 3; ++c) EXPECT_EQ(Line(all, c, 0, 0, 1), Line(source, c, 0, 0, 1)) << c;
  // Each row departs in one respect from a one-channel 8-bit image with the source's planes, lines
  // and samples, so a refusal points to that one condition.
  struct Case {
    const char* name;
    Shape shape;
    int type, destinationChannel;
  } refused[] = {{"other planes", {1, 1, 2, 2, 4}, kImageType8Bit, 0},
                 {"float with integer", {1, 1, 1, 2, 4}, kImageTypeFloat, 0},
                 {"a destination channel past the end", {1, 1, 1, 2, 4}, kImageType8Bit, 1}};
  for (const auto& c : refused) {
    TestStore d(c.shape, {c.type});
    Boxes();
    EXPECT_EQ(CopyChannelKernel(&job, d, c.destinationChannel, source, 0), kKernelInvalid) << c.name;
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Invalid parameter for image copy"}) << c.name;
  }
  // Two channels cannot take a duplicate of three, even though the planes, lines and samples
  // agree.
  TestStore fewer(Shape{2, 1, 1, 2, 4}, {kImageType8Bit});
  Boxes();
  EXPECT_EQ(DuplicateKernel(&job, fewer, source), kKernelInvalid);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Invalid parameter for image duplicate"});
}

TEST_F(CopyKernelsTest, TheSubregionCopyFollowsStridesAndStaysInsideBothImages) {
  // Larger than the destination below in time points, planes, lines and samples, so both ends can
  // limit a region.
  const Shape sourceShape{1, 3, 4, 6, 10};
  TestStore source(sourceShape, {kImageType8Bit}, Pattern);
  struct Case {
    const char* name;
    CSubregionCopyRecord region;
    // (destination x, y, z, t) -> source (x, y, z, t) of written samples, and one untouched.
    std::vector<std::vector<int>> written;
    std::vector<int> untouched;
  } cases[] = {
      {"whole lines with size -1", Region({0, 1, 0, 0}, {1, 1, 1, 1}, {0, 0, 0, 0}, {1, 1, 1, 1}, {-1, 2, 1, 1}),
       {{0, 0, 0, 0, 0, 1, 0, 0}, {7, 1, 0, 0, 7, 2, 0, 0}},
       {0, 2, 0, 0}},
      {"a source stride of 2 compresses every second sample", Region({1, 0, 0, 0}, {2, 1, 1, 1}, {0, 0, 0, 0}, {1, 1, 1, 1}, {4, 1, 1, 1}),
       {{0, 0, 0, 0, 1, 0, 0, 0}, {1, 0, 0, 0, 3, 0, 0, 0}, {3, 0, 0, 0, 7, 0, 0, 0}},
       {4, 0, 0, 0}},
      {"a destination stride spreads them; stride 0 counts as 1", Region({0, 0, 0, 0}, {0, 0, 0, 0}, {1, 0, 0, 0}, {3, 1, 1, 1}, {3, 1, 1, 1}),
       {{1, 0, 0, 0, 0, 0, 0, 0}, {4, 0, 0, 0, 1, 0, 0, 0}, {7, 0, 0, 0, 2, 0, 0, 0}},
       {2, 0, 0, 0}},
      {"lines past the source are cut", Region({0, 4, 0, 0}, {1, 1, 1, 1}, {0, 0, 0, 0}, {1, 1, 1, 1}, {2, 9, 1, 1}),
       {{0, 0, 0, 0, 0, 4, 0, 0}, {0, 1, 0, 0, 0, 5, 0, 0}},
       {0, 2, 0, 0}},
      {"planes and time points in steps", Region({0, 0, 1, 0}, {1, 1, 2, 2}, {0, 0, 0, 0}, {1, 1, 1, 1}, {1, 1, 5, 5}),
       {{0, 0, 0, 0, 0, 0, 1, 0}, {0, 0, 1, 0, 0, 0, 3, 0}, {0, 0, 1, 1, 0, 0, 3, 2}},
       {0, 0, 2, 0}},
      {"the last step that fits counts (positions 0, 3, 6, 9)", Region({0, 0, 0, 0}, {3, 1, 1, 1}, {0, 0, 0, 0}, {1, 1, 1, 1}, {-1, 1, 1, 1}),
       {{3, 0, 0, 0, 9, 0, 0, 0}},
       {4, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    // The fill is a value the copy cannot produce: an 8-bit sample becomes at most 16 * 255 =
    // 4080, so 4095 proves that a sample was not written.
    TestStore d(Shape{1, 2, 3, 4, 8}, {kImageType12Bit}, [](int, int, int, int, int) { return 4095; });
    KernelJob job(eOpCopySubregion);
    ASSERT_EQ(CopySubregionKernel(&job, &c.region, d, 0, source, 0), kKernelDone) << c.name;
    // The rows hold x, y, z, t while Sample takes time, plane, line, sample, so the indices run
    // backwards. The factor 16 is the 8-bit to 12-bit conversion.
    for (const auto& w : c.written)
      EXPECT_EQ(Sample(d, 0, w[3], w[2], w[1], w[0]), 16 * Pattern(0, w[7], w[6], w[5], w[4]))
          << c.name << " at " << w[0] << "," << w[1] << "," << w[2] << "," << w[3];
    EXPECT_EQ(Sample(d, 0, c.untouched[3], c.untouched[2], c.untouched[1], c.untouched[0]), 4095) << c.name;
    // Progress must end at 1 for clipped regions too, though no scale is set here.
    EXPECT_NEAR(job.GetProgress(), 1.0, 1e-9) << c.name;
  }
  // A destination start beyond the destination does nothing and succeeds.
  TestStore d(Shape{1, 1, 1, 4, 8}, {kImageType8Bit}, [](int, int, int, int, int) { return 9; });
  KernelJob job(eOpCopySubregion);
  // Samples run from 0 to 7, so a start of 8 is the first position outside, and a size of -1 finds
  // nothing that fits.
  const CSubregionCopyRecord beyond = Region({0, 0, 0, 0}, {1, 1, 1, 1}, {8, 0, 0, 0}, {1, 1, 1, 1}, {-1, -1, -1, -1});
  EXPECT_EQ(CopySubregionKernel(&job, &beyond, d, 0, source, 0), kKernelDone);
  EXPECT_EQ(Sample(d, 0, 0, 0, 0, 7), 9);
  // Negative strides and starts are refused.
  for (const CSubregionCopyRecord& bad : {Region({0, 0, 0, 0}, {-1, 1, 1, 1}, {0, 0, 0, 0}, {1, 1, 1, 1}, {2, 1, 1, 1}),
                                          Region({0, 0, 0, 0}, {1, 1, 1, 1}, {0, 0, 0, 0}, {1, -2, 1, 1}, {2, 1, 1, 1}),
                                          Region({-1, 0, 0, 0}, {1, 1, 1, 1}, {0, 0, 0, 0}, {1, 1, 1, 1}, {2, 1, 1, 1})}) {
    // One rule is broken at a time: a source stride, a destination stride, then a source start
    // below zero. A stride of 0 is not among them, since it counts as 1 above.
    Boxes();
    EXPECT_EQ(CopySubregionKernel(&job, &bad, d, 0, source, 0), kKernelInvalid);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Invalid parameter for image copy"});
  }
  // A huge stride is checked in 64 bits: the second position does not wrap into the line.
  const CSubregionCopyRecord huge = Region({1, 0, 0, 0}, {0x7FFFFFFF, 1, 1, 1}, {0, 0, 0, 0}, {1, 1, 1, 1}, {2, 1, 1, 1});
  // The second source position is 1 + 0x7FFFFFFF = 2147483648, one more than a signed 32-bit
  // integer holds. It lies past the ten source samples, so one sample is copied and destination
  // sample 1 keeps its 9.
  ASSERT_EQ(CopySubregionKernel(&job, &huge, d, 0, source, 0), kKernelDone);
  EXPECT_EQ(Sample(d, 0, 0, 0, 0, 0), Pattern(0, 0, 0, 0, 1));
  EXPECT_EQ(Sample(d, 0, 0, 0, 0, 1), 9);
}

TEST_F(CopyKernelsTest, WrittenContrastMapsThroughTheTableOfTheTypePair) {
  auto* held = new CChannelLookupTables;
  // The deleter drops the use taken by creating the tables instead of deleting them, and it also
  // runs when an ASSERT leaves the test early.
  std::unique_ptr<CChannelLookupTables, void (*)(CChannelLookupTables*)> use(held, [](CChannelLookupTables* t) { t->DropUse(); });
  CChannelLookupTables& tables = *held;
  tables.SetChannelCount(1);
  BYTE inverted[256];
  WORD curve12[4096];
  for (int i = 0; i < 256; ++i) inverted[i] = static_cast<BYTE>(255 - i);
  // Half the input, so the curve for 12-bit sources cannot be mistaken for the inverted table or
  // for an unchanged copy.
  for (int i = 0; i < 4096; ++i) curve12[i] = static_cast<WORD>(i / 2);
  struct Case {
    int from, to;
    double value;
  } cases[] = {{kImageType8Bit, kImageType8Bit, 10},
               {kImageType12Bit, kImageType8Bit, 2000},
               {kImageType8Bit, kImageType12Bit, 10},
               {kImageType12Bit, kImageType12Bit, 2000}};
  for (const Case& c : cases) {
    // Every case starts from the inverted table again, because a 12-bit case replaces the curve
    // and would otherwise leave its own to the 8-bit case after it.
    tables.SetCurveFromTable8(0, inverted);
    if (c.from == kImageType12Bit) tables.SetCurve(0, curve12);
    BYTE table8[256], map12to8[4096];
    WORD map16[4096];
    // The expected values are read back from the tables, so this checks which table the kernel
    // picks and how it indexes it, not how the tables are computed.
    ASSERT_TRUE(tables.GetTable8(0, table8, 0));
    ASSERT_TRUE(tables.GetTable12(0, map12to8, 0));
    ASSERT_TRUE(tables.GetTable16(0, map16, 0));
    const int s = static_cast<int>(c.value);
    // The 16-bit table has 4096 entries indexed by 12-bit values, so an 8-bit sample is scaled up
    // first: 10 looks up entry 160, and 255 would look up 4080, still inside. A 12-bit sample of
    // 2000 is its own index.
    const double want = c.to == kImageType8Bit ? (c.from == kImageType8Bit ? table8[s] : map12to8[s])
                                               : (c.from == kImageType8Bit ? map16[16 * s] : map16[s]);
    const Shape shape{1, 1, 2, 2, 3};
    TestStore source(shape, {c.from}, [&](int, int, int, int, int) { return c.value; });
    TestStore d(shape, {c.to});
    KernelJob job(eOpWriteContrastBrightness);
    ASSERT_EQ(WriteContrastBrightnessKernel(&job, d, source, &tables), kKernelDone);
    EXPECT_EQ(Sample(d, 0, 0, 1, 1, 2), want) << c.from << "->" << c.to;
  }
  // Float channels have no display table to write.
  TestStore floats(Shape{1, 1, 1, 2, 3}, {kImageTypeFloat});
  TestStore d(Shape{1, 1, 1, 2, 3}, {kImageTypeFloat});
  KernelJob job(eOpWriteContrastBrightness);
  Boxes();
  EXPECT_EQ(WriteContrastBrightnessKernel(&job, d, floats, &tables), kKernelInvalid);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Invalid parameter for Write Brightness and Contrast"});
}

TEST_F(CopyKernelsTest, SwappedImagesAreCopiedLineByLine) {
  const std::string folder = ::testing::TempDir();
  const Shape shape{2, 2, 3, 5, 64};
  // The conversion to 8 bits divides the factor 16 out exactly. The largest sum in this shape is
  // 64 + 32 + 32 + 16 + 63 = 207, so the pattern does not wrap, and 16 * 207 = 3312 fits 12 bits.
  TestStore source(shape, {kImageType12Bit}, [](int c, int t, int z, int y, int x) { return 16.0 * Pattern(c, t, z, y, x); }, folder);
  TestStore d(shape, {kImageType8Bit}, nullptr, folder);
  KernelJob job(eOpDuplicate);
  ASSERT_EQ(DuplicateKernel(&job, d, source), kKernelDone);
  for (int c = 0; c < 2; ++c)
    for (int z = 0; z < 3; ++z) EXPECT_EQ(Sample(d, c, 1, z, 4, 63), Pattern(c, 1, z, 4, 63)) << c << " " << z;
  // Stopped after the third line: three lines written, the rest untouched.
  TestStore stopped(shape, {kImageType8Bit}, nullptr, folder);
  KernelJob stop(eOpDuplicate);
  stop.stopAfterChecks = 2;
  EXPECT_EQ(DuplicateKernel(&stop, stopped, source), kKernelStopped);
  EXPECT_EQ(Sample(stopped, 0, 0, 0, 2, 5), Pattern(0, 0, 0, 2, 5));
  // The pattern would give 5 + 4 * 3 = 17 here, so 0 shows that the fourth line was not written.
  EXPECT_EQ(Sample(stopped, 0, 0, 0, 3, 5), 0);
}

TEST_F(CopyKernelsTest, EachPlaneStartsWithItsTimePointPlaneAndFirstLineInTheJob) {
  const Shape shape{1, 2, 3, 4, 5};
  TestStore source(shape, {kImageType8Bit}, Pattern);
  // A plane has 4 lines and a time point 3 planes, thus 12 lines. The 6th line is in plane 1; the
  // 13th opens time point 1 at plane 0; the 23rd is the 11th line of time point 1 and so lies in
  // plane 2.
  struct Case {
    int checks;  // lines written before the stop
    LONG time, plane;
  } cases[] = {{1, 0, 0}, {6, 0, 1}, {13, 1, 0}, {23, 1, 2}};
  for (const Case& c : cases) {
    TestStore copy(shape, {kImageType8Bit});
    KernelJob job(eOpCopy);
    // Neither 9 nor the 7s below are expected in any case, so a kernel that left these fields
    // alone would fail the checks.
    job.m_currentItem = 9;
    job.SetCurrentTimePoint(7), job.SetCurrentPlane(7);
    job.stopAfterChecks = c.checks - 1;
    ASSERT_EQ(CopyChannelKernel(&job, copy, 0, source, 0), kKernelStopped) << c.checks;
    EXPECT_EQ(job.GetCurrentTimePoint(), c.time) << c.checks;
    EXPECT_EQ(job.GetCurrentPlane(), c.plane) << c.checks;
    // Still 0 when the stop falls in the middle of a plane, as after 6 or 23 lines: the kernel
    // sets the item where a plane starts and does not advance it line by line.
    EXPECT_EQ(job.m_currentItem, 0) << c.checks;
    TestStore duplicate(shape, {kImageType8Bit});
    KernelJob whole(eOpDuplicate);
    whole.m_currentItem = 9;
    // The duplicate has to stop at the same places as the channel copy, since with a single
    // channel both walk the same lines in the same order.
    whole.stopAfterChecks = c.checks - 1;
    ASSERT_EQ(DuplicateKernel(&whole, duplicate, source), kKernelStopped) << c.checks;
    EXPECT_EQ(whole.GetCurrentTimePoint(), c.time) << c.checks;
    EXPECT_EQ(whole.GetCurrentPlane(), c.plane) << c.checks;
    EXPECT_EQ(whole.m_currentItem, 0) << c.checks;
  }
}
