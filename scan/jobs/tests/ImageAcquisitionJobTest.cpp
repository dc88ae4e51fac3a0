// The image acquisition job: grab lines of several tracks and channels into
// the destination image, with averaging, sums, interpolation, regions,
// ratios and unmixing checked against double-precision references.
#include "scan/jobs/ImageAcquisitionJob.h"
#include "scan/jobs/ReadBackCalibration.h"
#include "scan/jobs/SplineImageAcquisitionJob.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "interfaces/dataserver/RegionMask.h"
#include "interfaces/scan/ScanParameterTypes.h"
#include "scan/destinations/MemoryScanDestination.h"
#include "scan/setup/ScanSetup.h"

namespace {

// A raw sample of track t, detector d, frame f at (x, y): distinct per
// channel and frame, never 0 or full scale.
int Raw(int t, int d, int f, int y, int x) { return (40 * t + 17 * d + 9 * f + 5 * y + x) % 200 + 20; }

// Fixture that describes a small scan in the running parameter set, makes synthetic grab data for
// it and reads the image back, so a test can compare a stored sample with the formula that
// produced it. gtest builds a fresh fixture for each test; tests that loop over cases make a new
// image and job per case and call Describe again.
class ImageAcquisitionJobTest : public ::testing::Test {
 protected:
  static constexpr int kSamples = 8, kLines = 4;

  void SetUp() override { Describe(1, 1, 8); }
  // tracks x detectors, all acquired, frame mode.
  void Describe(int tracks, int detectors, int bits) {
    // The running set alone is filled: the jobs here take their scan from it, and the edit set
    // plays no part.
    CScanParameterSet& set = setup.RunningSet();
    set.SetScanDimensionX(kSamples);
    set.SetScanDimensionY(kLines);
    set.SetScanDimensionZ(1);
    set.SetScanBitsPerSample(bits);
    set.SetScanScanMode(eScanModeFrame);
    // The ASSERT macros return without a value, so Describe has to be void. A failing one leaves
    // Describe, not the test that called it.
    ASSERT_TRUE(set.SetTrackCount(tracks, false));
    for (int t = 0; t < tracks; ++t) {
      set.SetTrackAcquire(t, 1);
      ASSERT_TRUE(set.SetDetectorCount(t, detectors, false));
      for (int d = 0; d < detectors; ++d) set.SetDetectorAcquire(t, d, 1);
    }
  }
  // Makes one image frame out of several grabbed ones, combined as a mean or a sum by the method.
  // It has to be called before the job's Start to have an effect on that scan.
  void Average(int method, int frames) {
    CScanParameterSet& set = setup.RunningSet();
    set.SetScanFilterMode(eFilterModeFrame);
    set.SetScanFilterMethod(method);
    set.SetScanFilterSamplingNumber(frames);
  }
  // Both bindings have to be in place before Start. The parameter hides the fixture's own image,
  // so a test with a local image passes that one here.
  bool Bind(CMemoryScanDestination& image, CImageAcquisitionJob& to) {
    return to.SetDestinationImage(&image) && to.SetSetup(&setup);
  }
  // One grab line of track t: its detectors' lines one after the other.
  std::vector<unsigned char> GrabLine(int t, int detectors, int f, int y, int bits, int samples = kSamples,
                                      int (*value)(int, int, int, int, int) = Raw) {
    std::vector<unsigned char> line;
    for (int d = 0; d < detectors; ++d)
      for (int x = 0; x < samples; ++x) {
        // The callback takes track, detector, frame, line and sample in that order. It is a plain
        // function pointer, so tests can pass a lambda only as long as it captures nothing.
        const int v = value(t, d, f, y, x);
        line.push_back(static_cast<unsigned char>(bits == 8 ? v : v & 0xFF));
        // Deeper samples take two bytes, low byte first: 4000 is 0x0FA0 and goes out as A0, 0F.
        if (bits != 8) line.push_back(static_cast<unsigned char>(v >> 8));
      }
    return line;
  }
  std::vector<unsigned char> GrabFrame(int t, int detectors, int f, int bits, int lines = kLines) {
    std::vector<unsigned char> frame;
    for (int y = 0; y < lines; ++y) {
      const std::vector<unsigned char> line = GrabLine(t, detectors, f, y, bits);
      frame.insert(frame.end(), line.begin(), line.end());
    }
    return frame;
  }
  // Reads one sample under a read lock. The answer -1 means the line could not be locked; a stored
  // sample cannot give it, since BYTE and WORD are unsigned. Only images of 8-bit or 16-bit
  // integer samples can be read this way.
  static int Sample(CMemoryScanDestination& image, int channel, int time, int plane, int line, int x) {
    DestinationHandle handle = 0;
    void* p = image.LockLine(&handle, channel, time, plane, line, FALSE);
    if (!p) return -1;
    const int v = image.GetBytesPerSample(channel) == 1 ? static_cast<BYTE*>(p)[x] : static_cast<WORD*>(p)[x];
    image.ReleaseLine(handle, channel);
    return v;
  }

  // Members are destroyed in reverse order, so the job goes before the image and the setup it was
  // bound to. Keep the job last.
  CScanSetup setup;
  CMemoryScanDestination image;
  CImageAcquisitionJob job;
};

// Sends one whole frame per track. Image channels run through the detectors of track 0 and then
// those of track 1, so channel 3 is track 1, detector 1, which c / 2 and c % 2 work out in the
// final check.
TEST_F(ImageAcquisitionJobTest, TwoTracksOfTwoChannelsLandChannelByChannel) {
  for (int bits : {8, 12}) {
    SCOPED_TRACE(bits);
    Describe(2, 2, bits);
    CMemoryScanDestination four;
    ASSERT_TRUE(four.Allocate(bits == 8 ? 1 : 2, 4, 1, 1, kLines, kSamples));
    CImageAcquisitionJob two;
    ASSERT_TRUE(Bind(four, two));
    ASSERT_TRUE(two.Start(FALSE));
    ASSERT_EQ(two.GetGroupCount(), 2) << "a group per track";
    const int sample = bits == 8 ? 1 : 2;
    EXPECT_EQ(two.GetGroup(0)->bytesPerLine, 2 * kSamples * sample);
    // Two tracks of two detectors, 8 samples and 4 lines: 128 bytes at 8 bits, 256 at 12 bits,
    // where a sample fills two bytes.
    EXPECT_EQ(two.GetBytesToGrab(), 2 * 2 * kSamples * kLines * sample);
    for (int t = 0; t < 2; ++t) {
      EXPECT_EQ(two.GetProgressTrack(), t);
      // Progress names the first image channel of the group whose data come next: 0 for track 0
      // and 2 for track 1.
      EXPECT_EQ(two.GetProgressChannel(), 2 * t);
      const std::vector<unsigned char> frame = GrabFrame(t, 2, 0, bits);
      ASSERT_TRUE(two.ProcessGrabBuffer(frame.data(), int64_t(frame.size()), nullptr, 0));
      EXPECT_EQ(two.GetProgressY(), 0) << "a frame boundary";
    }
    EXPECT_TRUE(two.IsFinished());
    EXPECT_EQ(two.GetBytesGrabbed(), two.GetBytesToGrab());
    for (int c = 0; c < 4; ++c)
      for (int y = 0; y < kLines; ++y)
        for (int x = 0; x < kSamples; ++x)
          ASSERT_EQ(Sample(four, c, 0, 0, y, x), Raw(c / 2, c % 2, 0, y, x)) << "channel " << c << " line " << y;
    EXPECT_TRUE(two.Stop());
    EXPECT_EQ(two.GetBytesGrabbed(), two.GetBytesToGrab()) << "the count outlives the scan";
  }
}

// The map's row number is the image channel. Row 0 names track 1 and row 1 names track 0, so the
// two tracks change places in the image compared with the default order.
TEST_F(ImageAcquisitionJobTest, TheChannelMapPicksEachDetectorsImageChannel) {
  Describe(2, 1, 8);
  CChannelMap map;
  ASSERT_TRUE(map.SetRow(0, CChannelMap::kKindDetector, 1, 0, 1, -1));  // track 1 first
  ASSERT_TRUE(map.SetRow(1, CChannelMap::kKindDetector, 1, 0, 0, -1));
  map.SetDefault(FALSE);
  ASSERT_TRUE(image.Allocate(1, 2, 1, 1, kLines, kSamples));
  ASSERT_TRUE(Bind(image, job));
  ASSERT_TRUE(job.SetChannelMap(map));
  ASSERT_TRUE(job.Start(FALSE));
  for (int t = 0; t < 2; ++t) {
    const std::vector<unsigned char> frame = GrabFrame(t, 1, 0, 8);
    ASSERT_TRUE(job.ProcessGrabBuffer(frame.data(), int64_t(frame.size()), nullptr, 0));
  }
  EXPECT_EQ(Sample(image, 0, 0, 0, 2, 3), Raw(1, 0, 0, 2, 3));
  EXPECT_EQ(Sample(image, 1, 0, 0, 2, 3), Raw(0, 0, 0, 2, 3));
  job.Stop();

  // This map has a row for track 0 alone while both tracks still acquire. Start has to refuse,
  // because track 1's data would have nowhere to go.
  CChannelMap missing;
  ASSERT_TRUE(missing.SetRow(0, CChannelMap::kKindDetector, 1, 0, 0, -1));
  missing.SetDefault(FALSE);
  CImageAcquisitionJob refused;
  ASSERT_TRUE(Bind(image, refused));
  ASSERT_TRUE(refused.SetChannelMap(missing));
  EXPECT_FALSE(refused.Start(FALSE)) << "track 1 has no image channel";
}

TEST_F(ImageAcquisitionJobTest, AveragesAndSumsRunPerGroupInTheScanOrder) {
  // Frame mode scans line, average, plane: with two tracks the groups
  // alternate after every frame and each group's averages come first.
  struct Case {
    const char* what;
    int method, bits, frames;
    int (*value)(int, int, int, int, int);
    // The means use 16-bit fixed-point weights and truncate. For three frames the weight is 65536
    // / 3 = 21845, and 21845 * 300 >> 16 gives 99, not 100; for two frames the weight 32768 is
    // exact, and only an odd sum loses its half.
    int (*expected)(int t, int y, int x);
  } cases[] = {
      {"mean of 3 frames of 100", eFilterMethodAverage, 8, 3, [](int, int, int, int, int) { return 100; },
       [](int, int, int) { return 99; }},
      {"mean of two frames", eFilterMethodAverage, 8, 2, Raw,
       [](int t, int y, int x) { return (Raw(t, 0, 0, y, x) + Raw(t, 0, 1, y, x)) * 32768 >> 16; }},
      {"8-bit sums saturate at 255", eFilterMethodSum, 8, 2, [](int, int, int, int, int) { return 200; },
       [](int, int, int) { return 255; }},
      {"12-bit sums saturate at 4095", eFilterMethodSum, 12, 2,
       [](int, int, int, int y, int) { return 1000 + 1500 * (y % 2); },
       [](int, int y, int) { return y % 2 ? 4095 : 2000; }},
  };
  // The sum cases hold values on both sides of the limit: 200 + 200 = 400 is stored as 255, and on
  // the 12-bit image 1000 + 1000 stays 2000 while 2500 + 2500 = 5000 becomes 4095.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Describe(2, 1, c.bits);
    Average(c.method, c.frames);
    CMemoryScanDestination two;
    ASSERT_TRUE(two.Allocate(c.bits == 8 ? 1 : 2, 2, 1, 1, kLines, kSamples));
    CImageAcquisitionJob summing;
    ASSERT_TRUE(Bind(two, summing));
    ASSERT_TRUE(summing.Start(FALSE));
    // Frames are the outer loop because the groups take turns after each frame: the data arrive as
    // frame 0 of track 0, frame 0 of track 1, then frame 1 of track 0.
    for (int f = 0; f < c.frames; ++f)
      for (int t = 0; t < 2; ++t) {
        EXPECT_EQ(summing.GetProgressTrack(), t);
        // Both tracks report the same f, since each group counts its averages by itself and a
        // group's counter moves on only after its own frame.
        EXPECT_EQ(summing.GetProgressAverage(), f);
        for (int y = 0; y < kLines; ++y) {
          const std::vector<unsigned char> line = GrabLine(t, 1, f, y, c.bits, kSamples, c.value);
          // One grab line per call: a buffer may carry less than a frame, and the job picks up
          // where the last one ended.
          ASSERT_TRUE(summing.ProcessGrabBuffer(line.data(), int64_t(line.size()), nullptr, 0));
        }
      }
    EXPECT_TRUE(summing.IsFinished());
    for (int t = 0; t < 2; ++t)
      for (int y = 0; y < kLines; ++y)
        for (int x = 0; x < kSamples; ++x)
          ASSERT_EQ(Sample(two, t, 0, 0, y, x), c.expected(t, y, x)) << "track " << t << " line " << y;
  }
}

TEST_F(ImageAcquisitionJobTest, TwelveBitSamplesAboveFullScaleAreLoweredToIt) {
  Describe(1, 1, 12);
  CMemoryScanDestination twelve;
  ASSERT_TRUE(twelve.Allocate(2, 1, 1, 1, kLines, kSamples));
  ASSERT_TRUE(Bind(twelve, job));
  ASSERT_TRUE(job.Start(FALSE));
  // Values over the limit alternate with values from 4000 to 4007, which lie below 4095 and must
  // pass unchanged. The chequered pattern shows that the limit works sample by sample.
  auto wild = [](int, int, int, int y, int x) { return (x + y) % 2 ? 0xFFFF : 4000 + x; };
  for (int y = 0; y < kLines; ++y) {
    const std::vector<unsigned char> line = GrabLine(0, 1, 0, y, 12, kSamples, wild);
    ASSERT_TRUE(job.ProcessGrabBuffer(line.data(), int64_t(line.size()), nullptr, 0));
  }
  for (int y = 0; y < kLines; ++y)
    for (int x = 0; x < kSamples; ++x) EXPECT_EQ(Sample(twelve, 0, 0, 0, y, x), (x + y) % 2 ? 4095 : 4000 + x);
}

TEST_F(ImageAcquisitionJobTest, TheGroupsFollowEachOtherAsTheScanOrderSays) {
  // Two tracks, three planes of one line each: which track each grab line
  // belongs to, and the plane it lands on.
  struct Case {
    const char* what;
    int mode, multiplex;
    // Entry i tells the track and the plane of grab line i; two tracks of three planes make six
    // lines.
    int track[6], plane[6];
  } cases[] = {
      {"z-scan by frame: a track's whole volume, then the next", eScanModeZScanOnTheFly, eMultiplexTypeFrame,
       {0, 0, 0, 1, 1, 1}, {0, 1, 2, 0, 1, 2}},
      {"z-scan by line: the tracks alternate line by line", eScanModeZScanOnTheFly, eMultiplexTypeLine,
       {0, 1, 0, 1, 0, 1}, {0, 0, 1, 1, 2, 2}},
      {"focus z-scan: every plane sees both tracks", eScanModeZScanFocus, eMultiplexTypeFrame,
       {0, 1, 0, 1, 0, 1}, {0, 0, 1, 1, 2, 2}},
      {"stack: the tracks alternate plane by plane", eScanModeStackFocus, eMultiplexTypeFrame,
       {0, 1, 0, 1, 0, 1}, {0, 0, 1, 1, 2, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Describe(2, 1, 8);
    CScanParameterSet& set = setup.RunningSet();
    set.SetScanScanMode(c.mode);
    set.SetScanTrackMultiplexType(c.multiplex);
    set.SetScanDimensionZ(3);
    // With one line per plane each grab line completes a plane for its track, so a change of track
    // or plane shows at once in the table.
    set.SetScanDimensionY(1);
    CMemoryScanDestination planes;
    ASSERT_TRUE(planes.Allocate(1, 2, 1, 3, 1, kSamples));
    CImageAcquisitionJob ordered;
    ASSERT_TRUE(Bind(planes, ordered));
    ASSERT_TRUE(ordered.Start(FALSE));
    for (int i = 0; i < 6; ++i) {
      // Asked before the line is handed over, progress names the group whose data the job expects
      // next.
      ASSERT_EQ(ordered.GetProgressTrack(), c.track[i]) << "line " << i;
      // The plane number goes in as the frame number, so a line stored on the wrong plane is
      // noticed: track 1, plane 2, sample 1 is 40 + 18 + 1 + 20 = 79, while plane 1 gives 70.
      const std::vector<unsigned char> line = GrabLine(c.track[i], 1, c.plane[i], 0, 8);
      ASSERT_TRUE(ordered.ProcessGrabBuffer(line.data(), int64_t(line.size()), nullptr, 0));
    }
    EXPECT_TRUE(ordered.IsFinished());
    for (int t = 0; t < 2; ++t)
      for (int z = 0; z < 3; ++z) EXPECT_EQ(Sample(planes, t, 0, z, 0, 1), Raw(t, 0, z, 0, 1)) << t << "," << z;
  }
}

// Keeps what the job tells it of time stamps.
class StampCountingImage : public CMemoryScanDestination {
 public:
  // Neither override calls the base class, so this image only records what it is told and the test
  // can compare it afterwards.
  void ResetTimeStamps(int decimation) override { perTimePoint = decimation; }
  BOOL AppendTimeStamps(double* values, int count) override {
    stamps.insert(stamps.end(), values, values + count);
    return TRUE;
  }
  // Stays 0 until ResetTimeStamps is called, which the refused start at the end of the next test
  // relies on.
  int perTimePoint = 0;
  std::vector<double> stamps;
};

TEST_F(ImageAcquisitionJobTest, ATimeSeriesTellsItsImageHowManyStampsATimePointCarries) {
  struct Case {
    const char* what;
    // The expected count is tracks times planes, one stamp per frame of each group: 2 * 1 = 2 for
    // the plain frame and 2 * 3 = 6 for the stack.
    int mode, planes, perTimePoint;
  } cases[] = {{"a frame of two tracks", eScanModeFrame, 1, 2}, {"a stack of three planes", eScanModeStackFocus, 3, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Describe(2, 1, 8);
    CScanParameterSet& set = setup.RunningSet();
    set.SetScanScanMode(c.mode);
    set.SetScanDimensionZ(c.planes);
    set.SetScanTimeSeries(1);
    set.SetScanDimensionT(2);
    StampCountingImage stamped;
    ASSERT_TRUE(stamped.Allocate(1, 2, 2, c.planes, kLines, kSamples));
    CImageAcquisitionJob series;
    ASSERT_TRUE(Bind(stamped, series));
    ASSERT_TRUE(series.Start(FALSE));
    EXPECT_EQ(stamped.perTimePoint, c.perTimePoint);
    const std::vector<double> stamps = {0.5, 0.25, 3.0};
    // A single line of the first frame is enough here: the stamps travel beside the data and are
    // passed on with the buffer that brings them, though no frame is complete yet.
    const std::vector<unsigned char> line = GrabLine(0, 1, 0, 0, 8);
    ASSERT_TRUE(series.ProcessGrabBuffer(line.data(), int64_t(line.size()), stamps.data(), 3));
    EXPECT_EQ(stamped.stamps, stamps) << "an ordinary series passes every stamp on as it came";
  }
  // The setup still describes the series of the last case. Raising it to 12 bits makes it unfit
  // for the 8-bit image below, so Start fails before it has told the image anything.
  setup.RunningSet().SetScanBitsPerSample(12);
  StampCountingImage untouched;
  ASSERT_TRUE(untouched.Allocate(1, 2, 2, 1, kLines, kSamples));
  CImageAcquisitionJob refused;
  ASSERT_TRUE(Bind(untouched, refused));
  EXPECT_FALSE(refused.Start(FALSE));
  EXPECT_EQ(untouched.perTimePoint, 0) << "a start that fails leaves the image alone";
}

TEST_F(ImageAcquisitionJobTest, ABufferEndingInsideALineFails) {
  Describe(1, 2, 8);
  ASSERT_TRUE(image.Allocate(1, 2, 1, 1, kLines, kSamples));
  ASSERT_TRUE(Bind(image, job));
  ASSERT_TRUE(job.Start(FALSE));
  const std::vector<unsigned char> frame = GrabFrame(0, 2, 0, 8);
  // A grab line is two detectors of 8 samples, 16 bytes, so these 24 bytes hold one line and half
  // of the next. The call fails, yet the first line has been stored and counted.
  EXPECT_FALSE(job.ProcessGrabBuffer(frame.data(), 2 * kSamples + kSamples, nullptr, 0));
  EXPECT_EQ(job.GetBytesGrabbed(), 2 * kSamples) << "the whole line went in";
  EXPECT_FALSE(job.ProcessGrabBuffer(nullptr, 16, nullptr, 0));
}

TEST_F(ImageAcquisitionJobTest, StartRefusesWhatDoesNotFit) {
  struct Case {
    const char* what;
    // The image type is 1 for 8-bit and 2 for 12-bit samples. Each case departs from a fitting
    // pair of scan and image in one point, so a refusal can be traced to that point.
    int bits, imageType, imageLines, imageSamples, imageChannels;
  } cases[] = {
      {"8-bit scan into a 12-bit image", 8, 2, kLines, kSamples, 2},
      {"12-bit scan into an 8-bit image", 12, 1, kLines, kSamples, 2},
      {"16-bit samples", 16, 2, kLines, kSamples, 2},
      {"too few lines", 8, 1, kLines - 1, kSamples, 2},
      {"too few channels for the two detectors", 8, 1, kLines, kSamples, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Describe(1, 2, c.bits);
    CMemoryScanDestination other;
    ASSERT_TRUE(other.Allocate(c.imageType, c.imageChannels, 1, 1, c.imageLines, c.imageSamples));
    CImageAcquisitionJob refused;
    ASSERT_TRUE(Bind(other, refused));
    EXPECT_FALSE(refused.Start(FALSE));
    // A refused start has to leave the job as it was before: idle and without groups.
    EXPECT_FALSE(refused.IsRunning());
    EXPECT_EQ(refused.GetGroupCount(), 0);
  }
  // Neither an image nor a setup has been bound to this job.
  CImageAcquisitionJob bare;
  EXPECT_FALSE(bare.Start(FALSE)) << "no image";
}

TEST_F(ImageAcquisitionJobTest, ANarrowerScanIsCentredInAWiderImageWithZerosBeside) {
  CMemoryScanDestination wide;
  ASSERT_TRUE(wide.Allocate(1, 1, 1, 1, kLines + 2, kSamples + 4));
  ASSERT_TRUE(Bind(wide, job));
  ASSERT_TRUE(job.Start(FALSE));
  EXPECT_EQ(job.GetGroup(0)->xOffset, 2);
  EXPECT_EQ(job.GetGroup(0)->firstLine, 1);
  const std::vector<unsigned char> frame = GrabFrame(0, 1, 0, 8);
  ASSERT_TRUE(job.ProcessGrabBuffer(frame.data(), int64_t(frame.size()), nullptr, 0));
  EXPECT_TRUE(job.IsFinished());
  for (int x = 0; x < kSamples + 4; ++x) {
    const bool inside = x >= 2 && x < kSamples + 2;
    EXPECT_EQ(Sample(wide, 0, 0, 0, 1, x), inside ? Raw(0, 0, 0, 0, x - 2) : 0) << x;
  }
}

TEST_F(ImageAcquisitionJobTest, AOnePlaneImageTakesEveryPlaneOfAStack) {
  CScanParameterSet& set = setup.RunningSet();
  set.SetScanScanMode(eScanModeStackFocus);
  set.SetScanDimensionZ(3);
  ASSERT_TRUE(image.Allocate(1, 1, 1, 1, kLines, kSamples));
  ASSERT_TRUE(Bind(image, job));
  ASSERT_TRUE(job.Start(FALSE));
  for (int z = 0; z < 3; ++z) {
    // The plane counter follows the scan, not the image, so it runs to 2 although the image has a
    // single plane.
    EXPECT_EQ(job.GetProgressZ(), z);
    const std::vector<unsigned char> frame = GrabFrame(0, 1, z, 8);
    ASSERT_TRUE(job.ProcessGrabBuffer(frame.data(), int64_t(frame.size()), nullptr, 0));
    // Has to be read inside the loop, because the next plane replaces these samples.
    EXPECT_EQ(Sample(image, 0, 0, 0, 3, 5), Raw(0, 0, z, 3, 5)) << "plane " << z << " overwrote plane 0";
  }
  EXPECT_TRUE(job.IsFinished());
}

TEST_F(ImageAcquisitionJobTest, InterpolatedLinesBlendTheTwoNearestScannedLines) {
  constexpr int kImageLines = 8;
  CScanParameterSet& set = setup.RunningSet();
  set.SetScanDimensionY(kImageLines);
  // A factor of 2 has the scanner take 8 / 2 = 4 lines, from which the job makes the 8 image
  // lines.
  set.SetScanInterpolationY(2);
  ASSERT_TRUE(image.Allocate(1, 1, 1, 1, kImageLines, kSamples));
  ASSERT_TRUE(Bind(image, job));
  ASSERT_TRUE(job.Start(FALSE));
  // Four scanned lines of 40 y + x.
  auto scanned = [](int, int, int, int y, int x) { return 40 * y + x + 10; };
  // The frame is complete after half as many grab lines as the image has lines.
  for (int y = 0; y < kImageLines / 2; ++y) {
    const std::vector<unsigned char> line = GrabLine(0, 1, 0, y, 8, kSamples, scanned);
    ASSERT_TRUE(job.ProcessGrabBuffer(line.data(), int64_t(line.size()), nullptr, 0));
  }
  EXPECT_TRUE(job.IsFinished());
  for (int y = 0; y < kImageLines; ++y) {
    // Image line y sits at scanned position (y - 3.5) / 2 + 1.5, clamped to the scanned lines.
    const double at = std::clamp((y - 3.5) / 2 + 1.5, 0.0, 3.0);
    for (int x = 0; x < kSamples; ++x)
      EXPECT_NEAR(Sample(image, 0, 0, 0, y, x), 40 * at + x + 10, 1.0) << "line " << y;
  }
}

TEST_F(ImageAcquisitionJobTest, AnInterpolatedRegionKeepsEveryRowOfTheLinesTheFieldScans) {
  // Image row y of 8 sits at scanned position (y - 3.5) / 2 + 1.5 of four
  // scanned lines; the field scans the lines around every region row, so
  // rows 2 (0.75) to 5 (2.25) come from scanned lines 0 to 3.
  constexpr int kImageLines = 8;
  struct Case {
    int top, height;               // the region's rows
    int firstScanned, endScanned;  // the scanned lines the field takes
  } cases[] = {{2, 4, 0, 4}, {0, 8, 0, 4}, {1, 3, 0, 3}, {6, 2, 2, 4}, {3, 2, 1, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "rows " << c.top << " to " << c.top + c.height - 1);
    CScanParameterSet& set = setup.RunningSet();
    set.SetScanDimensionY(kImageLines);
    set.SetScanInterpolationY(2);
    // All mask bits are set over the full width, so the region limits the rows alone.
    std::vector<uint32_t> bits(RegionMaskRowWords(kSamples) * size_t(c.height), 0xFFFFFFFFu);
    ASSERT_TRUE(set.SetScanRoiCount(1));
    ASSERT_TRUE(set.SetScanRoiMask(0, bits.data(), bits.size() * 4, 0, c.top, kSamples, c.height, 0, 0));
    set.SetScanUseScanRois(1);
    CMemoryScanDestination frame;
    ASSERT_TRUE(frame.Allocate(1, 1, 1, 1, kImageLines, kSamples));
    CImageAcquisitionJob scan;
    ASSERT_TRUE(Bind(frame, scan));
    ASSERT_TRUE(scan.Start(FALSE));
    ASSERT_TRUE(scan.UsesScanRegions());
    EXPECT_EQ(scan.GetGroup(0)->firstLine, c.top);
    EXPECT_EQ(scan.GetGroup(0)->lines, c.height);
    auto scanned = [](int, int, int, int y, int x) { return 40 * y + x + 10; };
    for (int y = c.firstScanned; y < c.endScanned; ++y) {
      // The value uses the line's number in the full field, so a kept row must come out the same
      // as it would without a region.
      const std::vector<unsigned char> line = GrabLine(0, 1, 0, y, 8, kSamples, scanned);
      ASSERT_TRUE(scan.ProcessGrabBuffer(line.data(), int64_t(line.size()), nullptr, 0));
    }
    EXPECT_TRUE(scan.IsFinished()) << "the frame ends with the lines the scanner sends";
    for (int y = 0; y < kImageLines; ++y) {
      const double at = std::clamp((y - 3.5) / 2 + 1.5, 0.0, 3.0);
      // Rows outside the region stay 0 even if the scanned lines around them were grabbed for a
      // neighbouring row.
      const bool kept = y >= c.top && y < c.top + c.height;
      EXPECT_NEAR(Sample(frame, 0, 0, 0, y, 3), kept ? 40 * at + 13 : 0, 1.0) << "line " << y;
    }
  }
}

TEST_F(ImageAcquisitionJobTest, RegionMasksLimitTheLinesAndSamplesWritten) {
  CScanParameterSet& set = setup.RunningSet();
  // Lines 1 and 2, samples 2 to 5.
  std::vector<uint32_t> bits(RegionMaskRowWords(4) * 2, 0xF);
  ASSERT_TRUE(set.SetScanRoiCount(1));
  ASSERT_TRUE(set.SetScanRoiMask(0, bits.data(), bits.size() * 4, 2, 1, 4, 2, 0, 0));
  set.SetScanUseScanRois(1);
  ASSERT_TRUE(image.Allocate(1, 1, 1, 1, kLines, kSamples));
  // Fills the image with a value the scan cannot produce: Raw ends at 219 and 0xEE is 238. A
  // sample that was written, even with 0, can so be told from one left alone.
  for (int y = 0; y < kLines; ++y) {
    DestinationHandle handle = 0;
    std::memset(image.LockLine(&handle, 0, 0, 0, y, TRUE), 0xEE, kSamples);
  }
  ASSERT_TRUE(Bind(image, job));
  ASSERT_TRUE(job.Start(FALSE));
  EXPECT_TRUE(job.UsesScanRegions());
  EXPECT_EQ(job.GetGroup(0)->lines, 2);
  for (int y = 1; y <= 2; ++y) {
    // The scanner still sends all 8 samples of a line; the mask decides which of them are stored.
    const std::vector<unsigned char> line = GrabLine(0, 1, 0, y, 8);
    ASSERT_TRUE(job.ProcessGrabBuffer(line.data(), int64_t(line.size()), nullptr, 0));
  }
  EXPECT_TRUE(job.IsFinished());
  for (int y = 0; y < kLines; ++y)
    for (int x = 0; x < kSamples; ++x) {
      // Unlike the margins of a centred scan, samples beside the region are not set to zero but
      // keep what the image held.
      const bool inside = y >= 1 && y <= 2 && x >= 2 && x < 6;
      EXPECT_EQ(Sample(image, 0, 0, 0, y, x), inside ? Raw(0, 0, 0, y, x) : 0xEE) << x << "," << y;
    }
}

TEST_F(ImageAcquisitionJobTest, RatioSourcesWithFirstImagesUseTheirMeanFromThatTimePointOn) {
  // Ratio 0 = 100 + a - b, source a with 3 first images, b with 5.
  constexpr int kTimes = 7;
  Describe(1, 2, 8);
  CScanParameterSet& set = setup.RunningSet();
  set.SetScanTimeSeries(1);
  set.SetScanDimensionT(kTimes);
  ASSERT_TRUE(set.SetRatioCount(1, false));
  set.SetRatioUsed(0, 1);
  set.SetRatioType(0, eRatioSubtract);
  for (int k : {0, 1, 2}) set.SetRatioConstant(0, k, 1.0);
  set.SetRatioConstant(0, 3, 100.0);
  for (int s = 0; s < 2; ++s) {
    set.SetRatioTrackSource(0, s, 0);
    set.SetRatioChannelSource(0, s, s);
  }
  set.SetRatioFirstImages(0, 0, 3);
  set.SetRatioFirstImages(0, 1, 5);
  // Three channels: the two detectors first, then the ratio as channel 2.
  ASSERT_TRUE(image.Allocate(1, 3, kTimes, 1, kLines, kSamples));
  ASSERT_TRUE(Bind(image, job));
  ASSERT_TRUE(job.Start(FALSE));
  ASSERT_EQ(job.GetRatioEntryCount(), 1);
  // Time point t: source a holds 10 + 6 t, source b 20 + 2 t.
  auto value = [](int, int d, int f, int, int) { return d == 0 ? 10 + 6 * f : 20 + 2 * f; };
  for (int t = 0; t < kTimes; ++t)
    for (int y = 0; y < kLines; ++y) {
      const std::vector<unsigned char> line = GrabLine(0, 2, t, y, 8, kSamples, value);
      ASSERT_TRUE(job.ProcessGrabBuffer(line.data(), int64_t(line.size()), nullptr, 0));
    }
  EXPECT_TRUE(job.IsFinished());
  // The running mean in 16-bit fixed point: (65536 / k) x sum >> 16.
  auto meanOfFirst = [](int n, int t, int base, int step) {
    // The mean takes in one more image per time point until it has n of them and then stays as it
    // is. At time point 4, source a uses 3 images: 21845 * (10 + 16 + 22) >> 16 = 15. Source b
    // uses 5: 13107 * 120 >> 16 = 23. The ratio is 100 + 15 - 23 = 92.
    const int k = std::min(t, n - 1) + 1;
    int sum = 0;
    for (int i = 0; i < k; ++i) sum += base + step * i;
    return (65536 / k) * sum >> 16;
  };
  // From time point 4 on both means are fixed, so the ratio stays at 92 while the source channels
  // go on rising.
  for (int t = 0; t < kTimes; ++t) {
    const int a = meanOfFirst(3, t, 10, 6), b = meanOfFirst(5, t, 20, 2);
    EXPECT_EQ(Sample(image, 2, t, 0, 1, 4), 100 + a - b) << "time point " << t;
    EXPECT_EQ(Sample(image, 0, t, 0, 1, 4), 10 + 6 * t) << "the source channel itself is unchanged";
  }
}

TEST_F(ImageAcquisitionJobTest, UnmixedChannelsSeparateTheMixedSpectra) {
  // Dye 0 shows in the three channels alike, dye 1 rises over them.
  Describe(1, 3, 8);
  CScanParameterSet& set = setup.RunningSet();
  ASSERT_TRUE(set.SetRatioCount(2, false));
  // Row r holds the share of dye r in each detector channel, so channel d receives dye 0 plus d
  // times dye 1.
  const double spectra[2][3] = {{1.0, 1.0, 1.0}, {0.0, 1.0, 2.0}};
  for (int r = 0; r < 2; ++r) {
    set.SetRatioUsed(r, 1);
    set.SetRatioType(r, eRatioUnmix);
    for (int k = 0; k < 3; ++k) set.SetRatioConstant(r, k, spectra[r][k]);
    set.SetRatioConstant(r, 32, 1.0);
    set.SetRatioConstant(r, 33, 0.0);
  }
  // The three detector channels come first and the two dyes follow as channels 3 and 4.
  ASSERT_TRUE(image.Allocate(1, 5, 1, 1, kLines, kSamples));
  ASSERT_TRUE(Bind(image, job));
  ASSERT_TRUE(job.Start(FALSE));
  // Both ratios are parts of one separation and are solved together, so they make a single entry.
  ASSERT_EQ(job.GetUnmixEntryCount(), 1);
  // Dye amounts 30 + x and 5 + 3 y.
  auto mixed = [](int, int d, int, int y, int x) { return 30 + x + d * (5 + 3 * y); };
  for (int y = 0; y < kLines; ++y) {
    const std::vector<unsigned char> line = GrabLine(0, 3, 0, y, 8, kSamples, mixed);
    ASSERT_TRUE(job.ProcessGrabBuffer(line.data(), int64_t(line.size()), nullptr, 0));
  }
  for (int y = 0; y < kLines; ++y)
    for (int x = 0; x < kSamples; ++x) {
      // At x = 2, y = 1 the dyes are 32 and 8, so the detectors see 32, 40 and 48, and unmixing
      // has to give 32 and 8 back within 1.
      EXPECT_NEAR(Sample(image, 3, 0, 0, y, x), 30 + x, 1) << x << "," << y;
      EXPECT_NEAR(Sample(image, 4, 0, 0, y, x), 5 + 3 * y, 1) << x << "," << y;
    }
}

TEST_F(ImageAcquisitionJobTest, ContinuousScansRunUntilAStopReachesACycleEnd) {
  Describe(2, 1, 8);
  ASSERT_TRUE(image.Allocate(1, 2, 1, 1, kLines, kSamples));
  ASSERT_TRUE(Bind(image, job));
  ASSERT_TRUE(job.Start(TRUE));
  // A continuous scan has no end to count towards, so the total is a fixed marker and both times
  // are -1.
  EXPECT_EQ(job.GetBytesToGrab(), CAcquisitionJob::kContinuousBytes);
  EXPECT_EQ(job.GetRemainingTime(), -1.0);
  EXPECT_EQ(job.GetTotalTime(), -1.0);
  for (int f = 0; f < 3; ++f)
    for (int t = 0; t < 2; ++t) {
      const std::vector<unsigned char> frame = GrabFrame(t, 1, f, 8);
      ASSERT_TRUE(job.ProcessGrabBuffer(frame.data(), int64_t(frame.size()), nullptr, 0));
      EXPECT_FALSE(job.IsFinished());
    }
  // A cycle counts once both tracks have delivered their frame: six frames make three cycles.
  EXPECT_EQ(job.GetProgressCycle(), 3);
  // The stop is requested exactly between two cycles, and still one more full cycle is taken
  // before the job reports its end. The image is thus left with frames of the same cycle for both
  // tracks.
  job.RequestStop();
  const std::vector<unsigned char> first = GrabFrame(0, 1, 3, 8);
  ASSERT_TRUE(job.ProcessGrabBuffer(first.data(), int64_t(first.size()), nullptr, 0));
  EXPECT_FALSE(job.IsFinished()) << "the second track of the cycle is still to come";
  const std::vector<unsigned char> second = GrabFrame(1, 1, 3, 8);
  ASSERT_TRUE(job.ProcessGrabBuffer(second.data(), int64_t(second.size()), nullptr, 0));
  EXPECT_TRUE(job.IsFinished());
  // Each cycle writes over the one before, so the image holds frame 3, the last one sent.
  EXPECT_EQ(Sample(image, 1, 0, 0, 0, 0), Raw(1, 0, 3, 0, 0));
}

}  // namespace

namespace {

// A calibration whose measured path runs at a rising speed: position i at
// x = i^2 (raw values of a unit calibration).
class QuadraticPath : public CReadBackCalibration {
 public:
  // The second word of each pair is X and the first stays constant, so the path is a straight
  // line. Its steps grow as 1, 3, 5 and so on; 16 positions give a length of 225.
  explicit QuadraticPath(int count) {
    std::vector<uint16_t> raw;
    for (int i = 0; i < count; ++i) {
      raw.push_back(2048);
      raw.push_back(uint16_t(2048 + i * i));
    }
    ok = ConvertSamples(raw.data(), count, 1.0, 1.0);
  }
  // A constructor cannot return a result, so the outcome of the conversion is kept for the test to
  // check.
  BOOL ok = FALSE;
};

TEST(SplineImageAcquisitionJobTest, LinesAreResampledToEqualStepsAlongTheMeasuredPath) {
  constexpr int kSamples = 16;
  CScanSetup setup;
  CScanParameterSet& set = setup.RunningSet();
  set.SetScanDimensionX(kSamples);
  set.SetScanDimensionY(1);
  set.SetScanBitsPerSample(8);
  set.SetScanScanMode(eScanModeSpline);
  ASSERT_TRUE(set.SetTrackCount(1, false));
  ASSERT_TRUE(set.SetDetectorCount(0, 1, false));
  set.SetTrackAcquire(0, 1);
  set.SetDetectorAcquire(0, 0, 1);
  // The path has as many positions as the line has samples, so position i belongs to time step i.
  QuadraticPath path(kSamples);
  ASSERT_TRUE(path.ok);
  // Samples rise by 10 per time step.
  std::vector<unsigned char> line(kSamples);
  for (int i = 0; i < kSamples; ++i) line[size_t(i)] = static_cast<unsigned char>(20 + 10 * i);
  struct Case {
    const char* what;
    bool calibrated;
  } cases[] = {{"without a calibration the line stays", false}, {"with one it follows the path", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CMemoryScanDestination image;
    ASSERT_TRUE(image.Allocate(1, 1, 1, 1, 1, kSamples));
    CSplineImageAcquisitionJob job;
    ASSERT_TRUE(job.SetDestinationImage(&image) && job.SetSetup(&setup));
    // A null calibration is accepted and leaves the line processing to the image job.
    ASSERT_TRUE(job.SetReadBackCalibration(c.calibrated ? &path : nullptr));
    ASSERT_TRUE(job.Start(FALSE));
    EXPECT_FALSE(job.SetReadBackCalibration(&path)) << "not while running";
    ASSERT_TRUE(job.ProcessGrabBuffer(line.data(), kSamples, nullptr, 0));
    EXPECT_TRUE(job.IsFinished());
    DestinationHandle handle = 0;
    const auto* out = static_cast<const unsigned char*>(image.LockLine(&handle, 0, 0, 0, 0, FALSE));
    // Output 5 lies at length 15 * 5 = 75, between positions 8 at 64 and 9 at 81. The blend is 8 +
    // 11 / 17 = 8.65 time steps, or 106.5, close to the 106.6 that the square root gives.
    for (int k = 0; k < kSamples; ++k) {
      // Output k lies at path length k / 15 of the whole, time step sqrt(15 k).
      const double at = c.calibrated ? std::sqrt(15.0 * k) : k;
      EXPECT_NEAR(out[k], 20 + 10 * at, 1.5) << "sample " << k;  // fixed-point weights truncate
    }
    job.Stop();
  }
}

}  // namespace
