// The spline read-back job: each block's forward line between the
// turn-arounds becomes the measured path and the destination's line of
// position pairs; without a destination it still counts blocks; and what
// it refuses to start with.
#include "scan/jobs/SplineReadBackJob.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "scan/destinations/MemoryScanDestination.h"
#include "scan/jobs/ReadBackCalibration.h"
#include "scan/setup/ScanSetup.h"
#include "dataserver/foundation/RegistryPath.h"

namespace {

// A line is therefore 2 + 6 + 3 = 11 samples, of which only the six in the middle belong to the
// image.
constexpr int kPixels = 6, kBefore = 2, kAfter = 3;

class SplineReadBackJobTest : public ::testing::Test {
 protected:
  // Writes neutral registry values before creating the calibration, which reads them on
  // construction, then gives the job everything Start checks, so that a test can break one
  // condition at a time. The Y scale (2.0) comes before the X scale (0.5).
  void SetUp() override {
    CRegistryPath settings;
    settings.SetBasePath(CReadBackCalibration::kSettingsPath);
    settings.WriteDouble(nullptr, "ReadBackOffsetX", 0.0, 1);
    settings.WriteDouble(nullptr, "ReadBackOffsetY", 0.0, 1);
    settings.WriteDouble(nullptr, "ReadBackFactorX", 1.0, 2);
    settings.WriteDouble(nullptr, "ReadBackFactorY", 1.0, 2);
    calibration = std::make_unique<CReadBackCalibration>();
    setup.RunningSet().SetScanScanMode(eScanModeSplineReadBack);
    setup.RunningSet().SetScanDimensionX(kPixels);
    ASSERT_TRUE(job.SetSetup(&setup));
    ASSERT_TRUE(job.SetReadBackCalibration(calibration.get()));
    ASSERT_TRUE(job.SetDeadSamples(kBefore, kAfter));
    ASSERT_TRUE(job.SetScaleFactors(2.0, 0.5));
  }
  // A forward and a backward line; forward sample i reads X 2048 + 10 i, Y 2048 - i.
  static std::vector<unsigned char> Block() {
    const int line = kPixels + kBefore + kAfter;
    // Two lines of four bytes per sample; the backward one stays zero, so using it by mistake
    // would give positions far from the expected ones.
    std::vector<unsigned char> bytes(size_t(line) * 8, 0);
    for (int i = 0; i < line; ++i) {
      const int p = i - kBefore;
      // X sits in the high half and Y in the low half, so on a little-endian machine Y comes first
      // in memory. The top four bits of each half are set and must be ignored. For p = 1 the
      // halves carry 2058 and 2047, which scale to X 5 and Y -2.
      const uint32_t raw = (uint32_t(2048 + 10 * p) << 16) | uint32_t(2048 - p) | 0xF000F000u;
      std::memcpy(&bytes[size_t(i) * 4], &raw, 4);
    }
    return bytes;
  }
  CScanSetup setup;
  std::unique_ptr<CReadBackCalibration> calibration;
  // Declared last and so destroyed first, while the setup and calibration it was given still
  // exist.
  CSplineReadBackJob job;
};

TEST_F(SplineReadBackJobTest, TheForwardLineBecomesThePathAndTheDestinationsPositions) {
  CMemoryScanDestination image;
  // A destination line needs two values per pixel, X and then Y.
  ASSERT_TRUE(image.Allocate(5, 1, 1, 1, 1, 2 * kPixels));
  ASSERT_TRUE(job.SetDestinationImage(&image));
  ASSERT_TRUE(job.Start(TRUE));
  EXPECT_FALSE(job.SetDeadSamples(0, 0)) << "not while running";
  // Both blocks go in as one buffer, so a single call has to split it and count two cycles.
  std::vector<unsigned char> two = Block();
  const std::vector<unsigned char> one = Block();
  two.insert(two.end(), one.begin(), one.end());
  ASSERT_TRUE(job.ProcessGrabBuffer(two.data(), int64_t(two.size()), nullptr, 0));
  EXPECT_EQ(job.GetProgressCycle(), 2);
  EXPECT_EQ(job.GetBytesGrabbed(), int64_t(two.size()));
  EXPECT_FALSE(job.IsFinished());
  // The turn-around samples at both ends are dropped before the path is set.
  ASSERT_EQ(calibration->GetPositionCount(), kPixels);
  DestinationHandle handle = 0;
  const auto* pairs = static_cast<const float*>(image.LockLine(&handle, 0, 0, 0, 0, FALSE));
  for (int p = 0; p < kPixels; ++p) {
    EXPECT_FLOAT_EQ(pairs[2 * p], float(0.5 * 10 * p)) << "X in steps times its scale " << p;
    EXPECT_FLOAT_EQ(pairs[2 * p + 1], float(2.0 * -p)) << "Y " << p;
  }
  // The job finishes when the next block is processed, so one more is fed before checking.
  job.RequestStop();
  ASSERT_TRUE(job.ProcessGrabBuffer(one.data(), int64_t(one.size()), nullptr, 0));
  EXPECT_TRUE(job.IsFinished());
}

TEST_F(SplineReadBackJobTest, WithoutDestinationBlocksAreCountedAndAStopEndsAtOnce) {
  ASSERT_TRUE(job.Start(TRUE));
  const std::vector<unsigned char> one = Block();
  ASSERT_TRUE(job.ProcessGrabBuffer(one.data(), int64_t(one.size()), nullptr, 0));
  EXPECT_EQ(job.GetProgressCycle(), 1);
  EXPECT_EQ(job.GetBytesGrabbed(), 0) << "nothing kept without a destination";
  job.RequestStop();
  ASSERT_TRUE(job.ProcessGrabBuffer(one.data(), int64_t(one.size()), nullptr, 0));
  EXPECT_TRUE(job.IsFinished());
  // The block that arrives after the stop request is still counted.
  EXPECT_EQ(job.GetProgressCycle(), 2);
}

// The setters accept each of these bad values and only Start refuses them. A refused Start leaves
// the job idle, which is why the later setter calls still succeed.
TEST_F(SplineReadBackJobTest, StartRefusesOtherModesDestinationsAndMissingParts) {
  CMemoryScanDestination words, shortLine;
  ASSERT_TRUE(words.Allocate(2, 1, 1, 1, 1, 2 * kPixels));
  // Holds six values per line, one per pixel, where the position pairs need twelve.
  ASSERT_TRUE(shortLine.Allocate(5, 1, 1, 1, 1, kPixels));
  for (CMemoryScanDestination* wrong : {&words, &shortLine}) {
    ASSERT_TRUE(job.SetDestinationImage(wrong));
    EXPECT_FALSE(job.Start(FALSE));
  }
  // No destination is a valid setup, so clearing it leaves the condition under test as the only
  // reason for each refusal below.
  ASSERT_TRUE(job.SetDestinationImage(nullptr));
  setup.RunningSet().SetScanScanMode(eScanModeReadBack);
  EXPECT_FALSE(job.Start(FALSE)) << "plain read-back mode";
  setup.RunningSet().SetScanScanMode(eScanModeSplineReadBack);
  ASSERT_TRUE(job.SetDeadSamples(-1, 3));
  EXPECT_FALSE(job.Start(FALSE)) << "turn-around not set";
  ASSERT_TRUE(job.SetDeadSamples(kBefore, kAfter));
  ASSERT_TRUE(job.SetReadBackCalibration(nullptr));
  EXPECT_FALSE(job.Start(FALSE));
}

}  // namespace
