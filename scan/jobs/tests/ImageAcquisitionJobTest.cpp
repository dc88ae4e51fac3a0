// The image acquisition job writes grabbed frame lines into its image.
#include "scan/jobs/ImageAcquisitionJob.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "interfaces/scan/ScanParameterTypes.h"
#include "scan/destinations/MemoryScanDestination.h"
#include "scan/setup/ScanSetup.h"

namespace {

class ImageAcquisitionJobTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CScanParameterSet& set = setup.RunningSet();
    set.SetScanDimensionX(kSamples);
    set.SetScanDimensionY(kLines);
    set.SetScanBitsPerSample(8);
    set.SetScanScanMode(eScanModeFrame);
    ASSERT_TRUE(image.Allocate(1, 2, 1, 1, kLines, kSamples));
    ASSERT_TRUE(job.SetDestinationImage(&image));
    ASSERT_TRUE(job.SetSetup(&setup));
  }
  // Line y of frame f: every sample holds 16 f + y + 1.
  static std::vector<unsigned char> Frame(int f) {
    std::vector<unsigned char> data(size_t(kSamples) * kLines);
    for (int y = 0; y < kLines; ++y) std::memset(&data[size_t(y) * kSamples], 16 * f + y + 1, kSamples);
    return data;
  }
  unsigned char Sample(int channel, int line) {
    DestinationHandle handle = 0;
    auto* p = static_cast<unsigned char*>(image.LockLine(&handle, channel, 0, 0, line, FALSE));
    unsigned char value = p ? p[kSamples - 1] : 0xEE;
    image.ReleaseLine(handle, channel);
    return value;
  }
  static constexpr int kSamples = 8, kLines = 4;
  CScanSetup setup;
  CMemoryScanDestination image;
  CImageAcquisitionJob job;
};

TEST_F(ImageAcquisitionJobTest, ASingleFrameArrivesLineByLineAndFinishes) {
  ASSERT_TRUE(job.Start(FALSE));
  EXPECT_EQ(job.GetBytesToGrab(), kSamples * kLines);
  std::vector<unsigned char> frame = Frame(0);
  // Two buffers of two lines each.
  ASSERT_TRUE(job.ProcessGrabBuffer(frame.data(), 2 * kSamples, nullptr, 0));
  EXPECT_EQ(job.GetProgressY(), 2);
  EXPECT_FALSE(job.IsFinished());
  ASSERT_TRUE(job.ProcessGrabBuffer(frame.data() + 2 * kSamples, 2 * kSamples, nullptr, 0));
  EXPECT_TRUE(job.IsFinished());
  EXPECT_EQ(job.GetProgressY(), 0) << "a frame has just been completed";
  EXPECT_EQ(job.GetBytesGrabbed(), kSamples * kLines);
  for (int y = 0; y < kLines; ++y) {
    EXPECT_EQ(Sample(0, y), y + 1);
    EXPECT_EQ(Sample(1, y), 0) << "the other channel is untouched";
  }
  EXPECT_TRUE(job.Stop());
  EXPECT_FALSE(job.IsRunning());
}

TEST_F(ImageAcquisitionJobTest, AContinuousScanOverwritesTheFrameUntilAStopReachesItsEnd) {
  ASSERT_TRUE(job.Start(TRUE));
  EXPECT_EQ(job.GetBytesToGrab(), CAcquisitionJob::kContinuousBytes);
  for (int f = 0; f < 3; ++f) {
    std::vector<unsigned char> frame = Frame(f);
    ASSERT_TRUE(job.ProcessGrabBuffer(frame.data(), int64_t(frame.size()), nullptr, 0));
    EXPECT_FALSE(job.IsFinished());
    EXPECT_EQ(Sample(0, kLines - 1), 16 * f + kLines);
  }
  EXPECT_EQ(job.GetProgressCycle(), 3);
  job.RequestStop();
  std::vector<unsigned char> frame = Frame(3);
  ASSERT_TRUE(job.ProcessGrabBuffer(frame.data(), kSamples, nullptr, 0));
  EXPECT_FALSE(job.IsFinished()) << "the frame begun is completed first";
  ASSERT_TRUE(job.ProcessGrabBuffer(frame.data() + kSamples, int64_t(frame.size()) - kSamples, nullptr, 0));
  EXPECT_TRUE(job.IsFinished());
  EXPECT_EQ(Sample(0, 0), 16 * 3 + 1);
}

TEST_F(ImageAcquisitionJobTest, ThePartOfABufferThatIsNoWholeLineIsRefusedAndChangesNothing) {
  ASSERT_TRUE(job.Start(FALSE));
  std::vector<unsigned char> frame = Frame(0);
  EXPECT_FALSE(job.ProcessGrabBuffer(frame.data(), kSamples + 3, nullptr, 0));
  EXPECT_EQ(job.GetBytesGrabbed(), 0);
  EXPECT_EQ(Sample(0, 0), 0);
  EXPECT_FALSE(job.ProcessGrabBuffer(nullptr, kSamples, nullptr, 0));
}

TEST_F(ImageAcquisitionJobTest, StartRefusesAnImageThatDoesNotFitTheScan) {
  struct Case {
    const char* what;
    int bits, imageType, imageLines, imageSamples;
  } cases[] = {
      {"8-bit scan into a 12-bit image", 8, 2, kLines, kSamples},
      {"12-bit scan into an 8-bit image", 12, 1, kLines, kSamples},
      {"16-bit samples", 16, 2, kLines, kSamples},
      {"too few lines", 8, 1, kLines - 1, kSamples},
      {"too few samples", 8, 1, kLines, kSamples - 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setup.RunningSet().SetScanBitsPerSample(c.bits);
    CMemoryScanDestination other;
    ASSERT_TRUE(other.Allocate(c.imageType, 1, 1, 1, c.imageLines, c.imageSamples));
    CImageAcquisitionJob refused;
    ASSERT_TRUE(refused.SetDestinationImage(&other));
    ASSERT_TRUE(refused.SetSetup(&setup));
    EXPECT_FALSE(refused.Start(FALSE));
    EXPECT_FALSE(refused.IsRunning());
  }
  CImageAcquisitionJob bare;
  EXPECT_FALSE(bare.Start(FALSE)) << "no image";
}

TEST_F(ImageAcquisitionJobTest, TwelveBitLinesKeepTheirWords) {
  setup.RunningSet().SetScanBitsPerSample(12);
  CMemoryScanDestination wide;
  ASSERT_TRUE(wide.Allocate(2, 1, 1, 1, 1, 2));
  setup.RunningSet().SetScanDimensionX(2);
  setup.RunningSet().SetScanDimensionY(1);
  CImageAcquisitionJob twelve;
  ASSERT_TRUE(twelve.SetDestinationImage(&wide));
  ASSERT_TRUE(twelve.SetSetup(&setup));
  ASSERT_TRUE(twelve.Start(FALSE));
  const WORD line[2] = {0x0ABC, 0x0123};
  ASSERT_TRUE(twelve.ProcessGrabBuffer(line, sizeof line, nullptr, 0));
  DestinationHandle handle = 0;
  auto* p = static_cast<WORD*>(wide.LockLine(&handle, 0, 0, 0, 0, FALSE));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p[0], 0x0ABC);
  EXPECT_EQ(p[1], 0x0123);
  EXPECT_TRUE(twelve.IsFinished());
}

}  // namespace
