// The mean-of-regions job against a plain loop over the synthetic frames it
// was fed: each region's value is the mean of the samples under its mask
// and within its planes, running line by line and started afresh at every
// time point; ratios and unmixing beside the image job's values of the same
// frames.
#include "scan/jobs/MeanOfRoisJob.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "interfaces/scan/ScanParameterTypes.h"
#include "scan/destinations/MemoryScanDestination.h"
#include "scan/jobs/ImageAcquisitionJob.h"
#include "scan/parameters/ScanRoiList.h"
#include "scan/setup/ScanSetup.h"

namespace {

constexpr int kSamples = 40, kLines = 12;

// A sample of track k, detector d at time point t, plane z, (x, y).
int Raw(int k, int d, int t, int z, int y, int x) { return (31 * k + 17 * d + 13 * t + 7 * z + 5 * y + 3 * x) % 230 + 10; }

struct Region {
  int left, top, width, height, first, last;
  // A rectangle with a diagonal cut: pixels with x - left >= y - top.
  bool Contains(int x, int y) const {
    return x >= left && x < left + width && y >= top && y < top + height && x - left >= y - top;
  }
};

class MeanOfRoisJobTest : public ::testing::Test {
 protected:
  // tracks x detectors acquired, frame by frame.
  void Describe(int mode, int tracks, int detectors, int bits, int planes, int timePoints) {
    CScanParameterSet& set = setup.RunningSet();
    set.SetScanDimensionX(kSamples);
    set.SetScanDimensionY(kLines);
    set.SetScanDimensionZ(planes);
    set.SetScanDimensionT(timePoints);
    set.SetScanBitsPerSample(bits);
    set.SetScanScanMode(mode);
    set.SetScanTimeSeries(1);
    set.SetScanTrackMultiplexType(eMultiplexTypeFrame);
    set.SetScanUseScanRois(0);  // the whole frame is scanned; the regions measure
    ASSERT_TRUE(set.SetTrackCount(tracks, false));
    for (int t = 0; t < tracks; ++t) {
      set.SetTrackAcquire(t, 1);
      ASSERT_TRUE(set.SetDetectorCount(t, detectors, false));
      for (int d = 0; d < detectors; ++d) set.SetDetectorAcquire(t, d, 1);
    }
    ASSERT_TRUE(job.SetSetup(&setup));
  }
  void AddRegion(const Region& r) {
    regions.push_back(r);
    const int rowBytes = ((r.width + 31) / 32) * 4;
    std::vector<unsigned char> bits(size_t(rowBytes) * r.height, 0);
    for (int y = 0; y < r.height; ++y)
      for (int x = 0; x < r.width; ++x)
        if (r.Contains(r.left + x, r.top + y)) bits[size_t(y) * rowBytes + x / 8] |= uint8_t(1u << (x % 8));
    CScanRoiList* list = setup.RunningSet().GetScanRoiList();
    CRegionMask* mask = list->GetOrCreate(list->GetSize());
    ASSERT_NE(mask, nullptr);
    ASSERT_TRUE(mask->Set(bits.data(), bits.size(), r.left, r.top, r.width, r.height, r.first, r.last));
  }
  BOOL Bind(int channels, int planes, int timePoints) {
    return means.Allocate(5, channels, timePoints, planes, 1, 1) && job.SetDestinationImage(&means);
  }
  float Value(int channel, int t, int region) {
    DestinationHandle handle = 0;
    auto* p = static_cast<float*>(means.LockLine(&handle, channel, t, region, 0, FALSE));
    const float value = p ? *p : -1.0f;
    means.ReleaseLine(handle, channel);
    return value;
  }
  // One grab line of a track: its detectors' lines one after the other.
  static std::vector<unsigned char> GrabLine(int k, int detectors, int bits, int t, int z, int y) {
    std::vector<unsigned char> line;
    for (int d = 0; d < detectors; ++d)
      for (int x = 0; x < kSamples; ++x) {
        const int v = bits == 8 ? Raw(k, d, t, z, y, x) : Raw(k, d, t, z, y, x) * 13;
        line.push_back(uint8_t(v & 0xFF));
        if (bits != 8) line.push_back(uint8_t(v >> 8));
      }
    return line;
  }
  // The plain loop: mean of region r over what has been fed of time point t
  // (planes before z whole, plane z up to line y).
  double Reference(int r, int k, int d, int bits, int t, int z, int y) const {
    const Region& region = regions[size_t(r)];
    double sum = 0;
    long count = 0;
    for (int p = 0; p <= z; ++p) {
      if (p < region.first || p > region.last) continue;
      for (int line = 0; line < (p < z ? kLines : y + 1); ++line)
        for (int x = 0; x < kSamples; ++x)
          if (region.Contains(x, line)) {
            sum += bits == 8 ? Raw(k, d, t, p, line, x) : Raw(k, d, t, p, line, x) * 13;
            ++count;
          }
    }
    return count ? sum / double(count) : 0.0;
  }

  CScanSetup setup;
  CMemoryScanDestination means;
  CMeanOfRoisJob job;
  std::vector<Region> regions;
};

// Frames and stacks of two tracks of two channels, track after track: after
// the first line of each time point a region holds that line's mean alone,
// after the volume the mean over all its planes; a region whose planes the
// scan never reaches reads 0.
TEST_F(MeanOfRoisJobTest, TwoTracksOfTwoChannelsHoldTheirRegionsMeansLineByLine) {
  const struct {
    const char* what;
    int mode, planes, bits;
  } cases[] = {
      {"frame series, 8 bits", eScanModeFrame, 1, 8},
      {"frame series, 12 bits", eScanModeFrame, 1, 12},
      {"focus stacks", eScanModeStackFocus, 6, 8},
      {"on-the-fly stacks", eScanModeStackOnTheFly, 6, 12},
      {"scanner stacks", eScanModeStackScanner, 6, 8},
  };
  constexpr int kTimes = 3;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    regions.clear();
    setup.RunningSet().SetScanRoiCount(0);
    Describe(c.mode, 2, 2, c.bits, c.planes, kTimes);
    AddRegion({0, 0, 10, 6, 0, 99});
    AddRegion({5, 3, 33, 9, 2, 4});  // planes 2-4 only
    AddRegion({30, 0, 10, 12, 0, 0});
    ASSERT_TRUE(Bind(4, 3, kTimes));
    ASSERT_EQ(job.Start(FALSE), 1);
    ASSERT_EQ(job.GetGroupCount(), 2) << "a group per track";
    for (int t = 0; t < kTimes; ++t)
      for (int z = 0; z < c.planes; ++z)
        for (int k = 0; k < 2; ++k)
          for (int y = 0; y < kLines; ++y) {
            const std::vector<unsigned char> line = GrabLine(k, 2, c.bits, t, z, y);
            ASSERT_EQ(job.ProcessGrabBuffer(line.data(), int64_t(line.size()), nullptr, 0), 1);
            const bool firstLine = z == 0 && y == 0, volumeEnd = z == c.planes - 1 && y == kLines - 1;
            if (!firstLine && !volumeEnd) continue;
            for (int d = 0; d < 2; ++d)
              for (int r = 0; r < 3; ++r)
                ASSERT_NEAR(Value(2 * k + d, t, r), Reference(r, k, d, c.bits, t, z, y), 1e-3)
                    << "t " << t << " track " << k << " detector " << d << " region " << r
                    << (firstLine ? " after the first line" : " after the volume");
          }
    if (c.planes == 1)
      for (int ch = 0; ch < 4; ++ch) EXPECT_EQ(Value(ch, 1, 1), 0.0f) << "planes 2-4 are not in a frame";
    EXPECT_TRUE(job.IsFinished()) << "a single scan ends after its time points";
    EXPECT_EQ(job.Stop(), 1);
  }
}

// With scan regions in use the unit scans only their rows (3 to 8 here):
// the lines that come are placed on those rows of the frame.
TEST_F(MeanOfRoisJobTest, WithScanRegionsOnlyTheirRowsAreScannedAndMeasured) {
  Describe(eScanModeFrame, 1, 1, 8, 1, 1);
  setup.RunningSet().SetScanUseScanRois(1);
  AddRegion({4, 3, 12, 4, 0, 0});
  AddRegion({20, 5, 10, 4, 0, 0});
  ASSERT_TRUE(Bind(1, 2, 1));
  ASSERT_EQ(job.Start(FALSE), 1);
  for (int y = 3; y <= 8; ++y) {
    const std::vector<unsigned char> line = GrabLine(0, 1, 8, 0, 0, y);
    ASSERT_EQ(job.ProcessGrabBuffer(line.data(), int64_t(line.size()), nullptr, 0), 1);
  }
  EXPECT_TRUE(job.IsFinished()) << "six lines make the frame";
  for (int r = 0; r < 2; ++r) EXPECT_NEAR(Value(0, 0, r), Reference(r, 0, 0, 8, 0, 0, 8), 1e-3) << "region " << r;
}

TEST_F(MeanOfRoisJobTest, TheFrameSumCountScalesTheMean) {
  Describe(eScanModeFrame, 1, 1, 8, 1, 1);
  AddRegion({0, 0, 8, 2, 0, 0});
  setup.RunningSet().SetScanFilterMethod(eFilterMethodSum);
  setup.RunningSet().SetScanFilterMode(eFilterModeFrame);
  setup.RunningSet().SetScanFilterSamplingNumber(4);
  ASSERT_TRUE(Bind(1, 1, 1));
  ASSERT_EQ(job.Start(FALSE), 1);
  const std::vector<unsigned char> line(kSamples, 10);
  for (int frame = 0; frame < 4; ++frame)
    for (int y = 0; y < kLines; ++y) {
      ASSERT_EQ(job.ProcessGrabBuffer(line.data(), kSamples, nullptr, 0), 1);
      ASSERT_FLOAT_EQ(Value(0, 0, 0), 40.0f) << "frame " << frame << " line " << y;
    }
  EXPECT_TRUE(job.IsFinished()) << "four frames are summed";
}

TEST_F(MeanOfRoisJobTest, WithoutRegionsTheWholeFrameIsOne) {
  Describe(eScanModeFrame, 1, 1, 8, 1, 1);
  ASSERT_TRUE(Bind(1, 1, 1));
  ASSERT_EQ(job.Start(FALSE), 1);
  std::vector<unsigned char> frame(size_t(kSamples) * kLines);
  for (size_t i = 0; i < frame.size(); ++i) frame[i] = uint8_t(i % 2 ? 30 : 10);
  ASSERT_EQ(job.ProcessGrabBuffer(frame.data(), int64_t(frame.size()), nullptr, 0), 1);
  EXPECT_FLOAT_EQ(Value(0, 0, 0), 20.0f);
}

TEST_F(MeanOfRoisJobTest, StartRefusesWhatCannotHoldTheMeans) {
  Describe(eScanModeFrame, 1, 1, 8, 1, 3);
  AddRegion({0, 0, 8, 2, 0, 0});
  AddRegion({8, 0, 8, 2, 0, 0});
  AddRegion({16, 0, 8, 2, 0, 0});
  struct Row {
    const char* what;
    int type, channels, planes, lines, samples;
    bool timeSeries;
    int bits;
  } const rows[] = {
      {"no time series", 5, 1, 3, 1, 1, false, 8},      {"16-bit channel", 2, 1, 3, 1, 1, true, 8},
      {"planes for 4 regions", 5, 1, 4, 1, 1, true, 8}, {"two lines", 5, 1, 3, 2, 1, true, 8},
      {"two samples", 5, 1, 3, 1, 2, true, 8},          {"16-bit samples", 5, 1, 3, 1, 1, true, 16},
      {"a channel nothing fills", 5, 2, 3, 1, 1, true, 8},
  };
  for (const Row& row : rows) {
    setup.RunningSet().SetScanTimeSeries(row.timeSeries ? 1 : 0);
    setup.RunningSet().SetScanBitsPerSample(row.bits);
    ASSERT_TRUE(means.Allocate(row.type, row.channels, 3, row.planes, row.lines, row.samples));
    ASSERT_TRUE(job.SetDestinationImage(&means));
    EXPECT_EQ(job.Start(FALSE), 0) << row.what;
    EXPECT_FALSE(job.IsRunning()) << row.what;
  }
  setup.RunningSet().SetScanTimeSeries(1);
  setup.RunningSet().SetScanBitsPerSample(12);
  ASSERT_TRUE(Bind(1, 3, 3));
  EXPECT_EQ(job.Start(FALSE), 1);
  EXPECT_EQ(job.Start(FALSE), 0) << "running already";
  const std::vector<uint16_t> line(kSamples, 0xF123);
  ASSERT_EQ(job.ProcessGrabBuffer(line.data(), kSamples * 2, nullptr, 0), 1);
  EXPECT_FLOAT_EQ(Value(0, 0, 1), 4095.0f) << "as the image job: 12-bit samples above full scale are lowered to it";
  EXPECT_EQ(job.ProcessGrabBuffer(line.data(), 3, nullptr, 0), 0) << "no part lines";
}

TEST_F(MeanOfRoisJobTest, AnEmptyRegionAndOneOutsideTheStackReadZeroAndFailNothing) {
  Describe(eScanModeStackFocus, 1, 1, 8, 3, 1);
  AddRegion({0, 0, 10, 6, 0, 2});
  AddRegion({0, 0, 10, 6, 5, 9});  // beyond the three planes
  CScanRoiList* list = setup.RunningSet().GetScanRoiList();
  ASSERT_NE(list->GetOrCreate(2), nullptr);  // an empty region
  ASSERT_TRUE(Bind(1, 3, 1));
  ASSERT_EQ(job.Start(FALSE), 1);
  for (int z = 0; z < 3; ++z)
    for (int y = 0; y < kLines; ++y) {
      const std::vector<unsigned char> line = GrabLine(0, 1, 8, 0, z, y);
      ASSERT_EQ(job.ProcessGrabBuffer(line.data(), int64_t(line.size()), nullptr, 0), 1);
    }
  EXPECT_NEAR(Value(0, 0, 0), Reference(0, 0, 0, 8, 0, 2, kLines - 1), 1e-3);
  EXPECT_EQ(Value(0, 0, 1), 0.0f);
  EXPECT_EQ(Value(0, 0, 2), 0.0f);
}

// Uniform frames: every pixel of a channel holds its time point's value, so
// the image job's pixels and the regions' values follow the same formulas
// (the image's rounded and clamped to 8 bits).
TEST_F(MeanOfRoisJobTest, ARatioWithFirstImagesAndAnUnmixedPairMatchTheImagePath) {
  constexpr int kTimes = 4;
  Describe(eScanModeFrame, 1, 3, 8, 1, kTimes);
  CScanParameterSet& set = setup.RunningSet();
  ASSERT_TRUE(set.SetRatioCount(4, false));
  // Ratio 0: Divide of detector 0 (two first images) by detector 1.
  // Ratio 1: Ref of detector 2 against detector 1. Ratios 2 and 3 unmix the three.
  set.SetRatioUsed(0, 1);
  set.SetRatioType(0, eRatioDivide);
  const double divide[4] = {5.0, 1.0, 30.0, 3.0};
  for (int k = 0; k < 4; ++k) set.SetRatioConstant(0, k, divide[k]);
  set.SetRatioFirstImages(0, 0, 2);
  set.SetRatioUsed(1, 1);
  set.SetRatioType(1, eRatioRef);
  const double ref[4] = {2.0, 0.0, 10.0, 0.0};
  for (int k = 0; k < 4; ++k) set.SetRatioConstant(1, k, ref[k]);
  for (int r = 0; r < 2; ++r) {
    set.SetRatioTrackSource(r, 0, 0);
    set.SetRatioTrackSource(r, 1, 0);
    set.SetRatioChannelSource(r, 1, 1);
  }
  set.SetRatioChannelSource(0, 0, 0);
  set.SetRatioChannelSource(1, 0, 2);
  const double spectra[2][3] = {{1.0, 1.0, 1.0}, {0.0, 1.0, 2.0}};
  for (int r = 2; r < 4; ++r) {
    set.SetRatioUsed(r, 1);
    set.SetRatioType(r, eRatioUnmix);
    for (int k = 0; k < 3; ++k) set.SetRatioConstant(r, k, spectra[r - 2][k]);
    set.SetRatioConstant(r, 32, 1.0);
    set.SetRatioConstant(r, 33, 0.0);
  }
  AddRegion({0, 0, 20, 12, 0, 0});
  AddRegion({20, 4, 20, 8, 0, 0});
  CMemoryScanDestination pixels;
  CImageAcquisitionJob image;
  ASSERT_TRUE(pixels.Allocate(1, 7, kTimes, 1, kLines, kSamples));
  ASSERT_TRUE(image.SetDestinationImage(&pixels) && image.SetSetup(&setup));
  ASSERT_TRUE(Bind(7, 2, kTimes));
  ASSERT_EQ(image.Start(FALSE), 1);
  ASSERT_EQ(job.Start(FALSE), 1);
  // Dye amounts a = 40 + 8 t and b = 6 + 4 t: detector d holds a + d b.
  auto uniform = [](int d, int t) { return 40 + 8 * t + d * (6 + 4 * t); };
  for (int t = 0; t < kTimes; ++t)
    for (int y = 0; y < kLines; ++y) {
      std::vector<unsigned char> line;
      for (int d = 0; d < 3; ++d) line.insert(line.end(), kSamples, uint8_t(uniform(d, t)));
      ASSERT_EQ(image.ProcessGrabBuffer(line.data(), int64_t(line.size()), nullptr, 0), 1);
      ASSERT_EQ(job.ProcessGrabBuffer(line.data(), int64_t(line.size()), nullptr, 0), 1);
    }
  for (int t = 0; t < kTimes; ++t) {
    // The first images' mean: time points 0 and 1 (from time point 1 on).
    const double s1 = t == 0 ? uniform(0, 0) : (uniform(0, 0) + uniform(0, 1)) / 2.0;
    const double expectedDivide = 3.0 + 30.0 * (s1 + 5.0) / (uniform(1, t) + 1.0);
    const double expectedRef = 10.0 * (uniform(2, t) - uniform(1, t) - 2.0) / uniform(1, t);
    for (int r = 0; r < 2; ++r) {
      DestinationHandle handle = 0;
      const auto* p = static_cast<const unsigned char*>(pixels.LockLine(&handle, 3, t, 0, 6, FALSE));
      const int pixelDivide = p ? p[5] : -1;
      pixels.ReleaseLine(handle, 3);
      EXPECT_NEAR(Value(3, t, r), expectedDivide, 1e-3) << "t " << t;
      EXPECT_NEAR(Value(3, t, r), pixelDivide, 0.5) << "the image's divide at t " << t;
      EXPECT_NEAR(Value(4, t, r), expectedRef, 1e-3) << "the kernels' Ref formula, t " << t;
      for (int c : {4, 5, 6}) {
        const auto* q = static_cast<const unsigned char*>(pixels.LockLine(&handle, c, t, 0, 6, FALSE));
        const int pixel = q ? q[25] : -1;
        pixels.ReleaseLine(handle, c);
        EXPECT_NEAR(Value(c, t, r), pixel, 1.0) << "channel " << c << " t " << t << " region " << r;
      }
      EXPECT_NEAR(Value(5, t, r), 40 + 8 * t, 0.5) << "the first dye";
      EXPECT_NEAR(Value(6, t, r), 6 + 4 * t, 0.5) << "the second dye";
    }
  }
}

// Ref with c0 = 2, c1 = 0, c2 = 10, c3 = 0, S1 = 30, S2 = 10: the line
// kernel's formula (S1 - S2 - c0) / (S2 + c1) gives 18 in the regions too.
TEST_F(MeanOfRoisJobTest, RegionRatiosUseTheLineKernelsFormulas) {
  Describe(eScanModeFrame, 1, 2, 8, 1, 1);
  CScanParameterSet& set = setup.RunningSet();
  ASSERT_TRUE(set.SetRatioCount(2, false));
  const struct {
    int type;
    double c[4];
    double expected;
  } ratios[2] = {{eRatioRef, {2, 0, 10, 0}, 18.0}, {eRatioSubtract, {1, 0.00005, 1, 7}, 7.0}};
  for (int r = 0; r < 2; ++r) {
    set.SetRatioUsed(r, 1);
    set.SetRatioType(r, ratios[r].type);
    for (int k = 0; k < 4; ++k) set.SetRatioConstant(r, k, ratios[r].c[k]);
    for (int s = 0; s < 2; ++s) {
      set.SetRatioTrackSource(r, s, 0);
      set.SetRatioChannelSource(r, s, s);
    }
  }
  ASSERT_TRUE(Bind(4, 1, 1));
  ASSERT_EQ(job.Start(FALSE), 1);
  std::vector<unsigned char> line(kSamples, 30);
  line.insert(line.end(), kSamples, 10);
  ASSERT_EQ(job.ProcessGrabBuffer(line.data(), int64_t(line.size()), nullptr, 0), 1);
  EXPECT_FLOAT_EQ(Value(2, 0, 0), 18.0f) << "Ref";
  EXPECT_FLOAT_EQ(Value(3, 0, 0), 7.0f) << "Subtract with |c1| below 0.001 keeps only c3, as the kernel";
}

}  // namespace
