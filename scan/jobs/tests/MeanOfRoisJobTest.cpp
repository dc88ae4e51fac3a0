// The mean-of-regions job beside an image job fed the same frames: each
// region's value is the mean over the image store's pixels under its mask,
// running line by line and started afresh at every time point.
#include "scan/jobs/MeanOfRoisJob.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "interfaces/scan/ScanParameterTypes.h"
#include "scan/destinations/MemoryScanDestination.h"
#include "scan/jobs/ImageAcquisitionJob.h"
#include "scan/parameters/ScanRoiList.h"
#include "scan/setup/ScanSetup.h"

namespace {

constexpr int kSamples = 40, kLines = 12, kTimePoints = 3;

class MeanOfRoisJobTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CScanParameterSet& set = setup.RunningSet();
    set.SetScanDimensionX(kSamples);
    set.SetScanDimensionY(kLines);
    set.SetScanDimensionT(kTimePoints);
    set.SetScanBitsPerSample(8);
    set.SetScanScanMode(eScanModeFrame);
    set.SetScanTimeSeries(1);
    ASSERT_TRUE(set.SetTrackCount(1, false));
    ASSERT_TRUE(set.SetDetectorCount(0, 1, false));
    set.SetTrackAcquire(0, 1);
    set.SetDetectorAcquire(0, 0, 1);
    ASSERT_TRUE(pixels.Allocate(1, 1, 1, 1, kLines, kSamples));
    ASSERT_TRUE(image.SetDestinationImage(&pixels));
    ASSERT_TRUE(image.SetSetup(&setup));
    ASSERT_TRUE(job.SetSetup(&setup));
  }
  // A region: a rectangle with a diagonal cut (pixels with x - left >= y - top).
  void AddRegion(int left, int top, int width, int height) {
    const int rowBytes = ((width + 31) / 32) * 4;
    std::vector<unsigned char> bits(size_t(rowBytes) * height, 0);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (x >= y) bits[size_t(y) * rowBytes + x / 8] |= uint8_t(1u << (x % 8));
    CScanRoiList* list = setup.RunningSet().GetScanRoiList();
    CRegionMask* mask = list->GetOrCreate(list->GetSize());
    ASSERT_NE(mask, nullptr);
    ASSERT_TRUE(mask->Set(bits.data(), bits.size(), left, top, width, height, 0, 0));
  }
  BOOL Bind(int planes) {
    return means.Allocate(5, 1, kTimePoints, planes, 1, 1) && job.SetDestinationImage(&means);
  }
  float Value(int t, int region) {
    DestinationHandle handle = 0;
    auto* p = static_cast<float*>(means.LockLine(&handle, 0, t, region, 0, FALSE));
    const float value = p ? *p : -1.0f;
    means.ReleaseLine(handle, 0);
    return value;
  }
  // The mean of the image store's pixels under region r, lines 0 .. lines - 1.
  double Reference(int r, int lines) {
    const CRegionMask* mask = setup.RunningSet().GetScanRoiList()->GetAt(r);
    double sum = 0;
    int count = 0;
    for (int y = 0; y < lines; ++y) {
      DestinationHandle handle = 0;
      auto* line = static_cast<unsigned char*>(pixels.LockLine(&handle, 0, 0, 0, y, FALSE));
      for (int x = 0; x < kSamples; ++x)
        if (mask->Contains(x - mask->Left(), y - mask->Top())) {
          sum += line[x];
          ++count;
        }
      pixels.ReleaseLine(handle, 0);
    }
    return count ? sum / count : 0.0;
  }
  CScanSetup setup;
  CMemoryScanDestination pixels, means;
  CImageAcquisitionJob image;
  CMeanOfRoisJob job;
};

TEST_F(MeanOfRoisJobTest, EachRegionHoldsTheMeanOfTheSameFramesPixelsUnderItsMask) {
  AddRegion(0, 0, 10, 6);
  AddRegion(5, 3, 33, 9);
  AddRegion(30, 0, 10, 12);
  ASSERT_TRUE(Bind(3));
  ASSERT_EQ(image.Start(TRUE), 1);
  ASSERT_EQ(job.Start(FALSE), 1);
  std::mt19937 random(7);
  for (int t = 0; t < kTimePoints; ++t) {
    std::vector<unsigned char> frame(size_t(kSamples) * kLines);
    for (auto& b : frame) b = uint8_t(random());
    for (int y = 0; y < kLines; ++y) {
      const unsigned char* line = &frame[size_t(y) * kSamples];
      ASSERT_EQ(image.ProcessGrabBuffer(line, kSamples, nullptr, 0), 1);
      ASSERT_EQ(job.ProcessGrabBuffer(line, kSamples, nullptr, 0), 1);
      // Running: after each line the lines so far.
      if (y == 4)
        for (int r = 0; r < 3; ++r) EXPECT_NEAR(Value(t, r), Reference(r, 5), 1e-3) << "t " << t << " r " << r;
    }
    for (int r = 0; r < 3; ++r) EXPECT_NEAR(Value(t, r), Reference(r, kLines), 1e-3) << "t " << t << " r " << r;
  }
  EXPECT_TRUE(job.IsFinished()) << "a single scan ends after its time points";
  EXPECT_EQ(job.GetBytesGrabbed(), int64_t(kSamples) * kLines * kTimePoints);
}

TEST_F(MeanOfRoisJobTest, TheFrameSumCountScalesTheMean) {
  AddRegion(0, 0, 8, 2);
  setup.RunningSet().SetScanFilterMethod(eFilterMethodSum);
  setup.RunningSet().SetScanFilterMode(eFilterModeFrame);
  setup.RunningSet().SetScanFilterSamplingNumber(4);
  ASSERT_TRUE(Bind(1));
  ASSERT_EQ(job.Start(FALSE), 1);
  const std::vector<unsigned char> line(kSamples, 10);
  ASSERT_EQ(job.ProcessGrabBuffer(line.data(), kSamples, nullptr, 0), 1);
  EXPECT_FLOAT_EQ(Value(0, 0), 40.0f);
}

TEST_F(MeanOfRoisJobTest, WithoutRegionsTheWholeFrameIsOne) {
  ASSERT_TRUE(Bind(1));
  ASSERT_EQ(job.Start(FALSE), 1);
  std::vector<unsigned char> frame(size_t(kSamples) * kLines);
  for (size_t i = 0; i < frame.size(); ++i) frame[i] = uint8_t(i % 2 ? 30 : 10);
  ASSERT_EQ(job.ProcessGrabBuffer(frame.data(), int64_t(frame.size()), nullptr, 0), 1);
  EXPECT_FLOAT_EQ(Value(0, 0), 20.0f);
}

TEST_F(MeanOfRoisJobTest, StartRefusesWhatCannotHoldTheMeans) {
  AddRegion(0, 0, 8, 2);
  AddRegion(8, 0, 8, 2);
  AddRegion(16, 0, 8, 2);
  struct Row {
    const char* what;
    int type, planes, lines;
    bool timeSeries;
    int bits;
  } const rows[] = {
      {"no time series", 5, 3, 1, false, 8}, {"16-bit channel", 2, 3, 1, true, 8},
      {"planes for 4 regions", 5, 4, 1, true, 8}, {"two lines", 5, 3, 2, true, 8},
      {"16-bit samples", 5, 3, 1, true, 16},
  };
  for (const Row& row : rows) {
    setup.RunningSet().SetScanTimeSeries(row.timeSeries ? 1 : 0);
    setup.RunningSet().SetScanBitsPerSample(row.bits);
    ASSERT_TRUE(means.Allocate(row.type, 1, kTimePoints, row.planes, row.lines, 1));
    ASSERT_TRUE(job.SetDestinationImage(&means));
    EXPECT_EQ(job.Start(FALSE), 0) << row.what;
  }
  setup.RunningSet().SetScanTimeSeries(1);
  setup.RunningSet().SetScanBitsPerSample(12);
  ASSERT_TRUE(Bind(3));
  EXPECT_EQ(job.Start(FALSE), 1);
  const std::vector<uint16_t> line(kSamples, 0xF123);
  ASSERT_EQ(job.ProcessGrabBuffer(line.data(), kSamples * 2, nullptr, 0), 1);
  EXPECT_FLOAT_EQ(Value(0, 1), float(0x123)) << "12-bit samples count their low 12 bits";
  EXPECT_EQ(job.ProcessGrabBuffer(line.data(), 3, nullptr, 0), 0) << "no part lines";
}

}  // namespace
