// The image job's time estimates and line time series on a set-up over the
// hardware double, which knows the line time; the manual clock stands still.
#include <gtest/gtest.h>

#include <vector>

#include "scan/destinations/MemoryScanDestination.h"
#include "scan/jobs/ImageAcquisitionJob.h"
#include "scan/setup/tests/ApplyFixture.h"

namespace {

// A destination that keeps the time stamps it is given.
class StampedImage : public CMemoryScanDestination {
 public:
  // The base class is not called, so the stamps land only in this vector, in the order of the
  // calls, and a later call adds to the earlier ones.
  BOOL AppendTimeStamps(double* values, int count) override {
    stamps.insert(stamps.end(), values, values + count);
    return TRUE;
  }
  std::vector<double> stamps;
};

class ImageAcquisitionTimingTest : public ApplyFixture {
 protected:
  // At 8 bits a line of 16 samples is also 16 bytes, so Feed can pass kSamples as the size of a
  // line buffer.
  static constexpr int kSamples = 16, kLines = 4;
  void SetUp() override {
    ApplyFixture::SetUp();
    CScanParameterSet& set = setup.EditSet();
    set.SetScanDimensionX(kSamples);
    set.SetScanDimensionY(kLines);
    set.SetScanBitsPerSample(8);
    set.SetScanScanMode(eScanModeFrame);
  }
  // The line time is read only after ApplyAll, since it depends on the applied set. A failed
  // ASSERT leaves just this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as
  // well.
  void Apply() {
    ASSERT_TRUE(setup.ApplyAll());
    lineTime = setup.GetLineTime(false);
    ASSERT_GT(lineTime, 0.0);
  }
  // The stamps go in with the first line only; later lines report a count of 0.
  void Feed(CImageAcquisitionJob& job, int lines, const std::vector<double>& stamps = {}) {
    const std::vector<unsigned char> line(kSamples, 50);
    for (int y = 0; y < lines; ++y)
      ASSERT_TRUE(job.ProcessGrabBuffer(line.data(), kSamples, stamps.empty() ? nullptr : stamps.data(),
                                        y == 0 ? int(stamps.size()) : 0));
  }
  double lineTime = 0;
};

TEST_F(ImageAcquisitionTimingTest, TheRemainingTimeFollowsTheBytesStillToCome) {
  // A cycle's work: its lines at the line time and the time reported
  // outside the grab; done of its kLines lines are in.
  struct Case {
    const char* what;
    int timePoints;
    double interval;  // of the first timer, seconds
    int pause;
    // With one of the four lines in, a quarter of a cycle's work comes off: a single frame has 3/4
    // of the work left, the paced series 6 s less that quarter. As a pause, the interval is added
    // to the work of each cycle instead of containing it.
    double (*remaining)(double work, int done);
  } cases[] = {
      {"a single frame", 1, 0, 0, [](double work, int done) { return (kLines - done) * work / kLines; }},
      {"a series paced by its interval", 3, 2.0, 0, [](double work, int done) { return 2.0 * 3 - done * work / kLines; }},
      {"a series with the interval as a pause", 3, 2.0, 1,
       [](double work, int done) { return (work + 2.0) * 3 - done * work / kLines; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CScanParameterSet& set = setup.EditSet();
    set.SetScanTimeSeries(c.timePoints > 1);
    set.SetScanDimensionT(c.timePoints);
    set.SetTimeSeriesIntervalIsTreatedAsPause(c.pause);
    ASSERT_TRUE(set.SetTimerCount(1, false));
    set.SetTimerTimeInterval(0, c.interval);
    ASSERT_NO_FATAL_FAILURE(Apply());
    CMemoryScanDestination image;
    ASSERT_TRUE(image.Allocate(1, 1, c.timePoints, 1, kLines, kSamples));
    CImageAcquisitionJob job;
    ASSERT_TRUE(job.SetDestinationImage(&image) && job.SetSetup(&setup));
    ASSERT_TRUE(job.Start(FALSE));
    const double work = kLines * lineTime;
    EXPECT_NEAR(job.GetRemainingTime(), c.remaining(work, 0), 1e-9);
    ASSERT_NO_FATAL_FAILURE(Feed(job, 1));
    EXPECT_NEAR(job.GetRemainingTime(), c.remaining(work, 1), 1e-9);
    EXPECT_NEAR(job.GetTotalTime(), c.remaining(work, 1), 1e-9) << "the clock stood still since the start";
    // The clock counts milliseconds, so 1500 adds 1.5 s of elapsed time to the total, while the
    // remaining time depends on the lines alone.
    clock_.Advance(1500);
    EXPECT_NEAR(job.GetTotalTime(), 1.5 + c.remaining(work, 1), 1e-6);
    // The extra 0.25 s counts for every cycle and also for the part already done. The single frame
    // gains 0.1875 s, the series with pauses 0.75 - 0.0625 = 0.6875 s, and the paced series loses
    // 0.0625 s because its cycle length is fixed by the interval.
    job.AddTiming(0.25);
    EXPECT_NEAR(job.GetRemainingTime(), c.remaining(work + 0.25, 1), 1e-9) << "the worker's time joins the work";
  }
}

TEST_F(ImageAcquisitionTimingTest, APointTimeSeriesStampsEachLineTwiceNeverGoingBack) {
  CScanParameterSet& set = setup.EditSet();
  set.SetScanScanMode(eScanModePoint);
  set.SetScanTimeSeries(1);
  set.SetScanDimensionT(6);
  ASSERT_NO_FATAL_FAILURE(Apply());
  StampedImage image;
  ASSERT_TRUE(image.Allocate(1, 1, 1, 1, 1, setup.GetPointScanSamples()));
  CImageAcquisitionJob job;
  ASSERT_TRUE(job.SetDestinationImage(&image) && job.SetSetup(&setup));
  ASSERT_TRUE(job.Start(FALSE));
  // The second stamp lies half a line time after the first, before the end of the first pair, so
  // its start is raised to 1.0 + lineTime. Its partner still comes from the raw stamp, giving 1.0
  // + 1.5 * lineTime. The fourth stamp, 10.0, finds no room and is dropped.
  const std::vector<double> stamps = {1.0, 1.0 + lineTime / 2, 9.0, 10.0};
  std::vector<unsigned char> line(size_t(setup.GetPointScanSamples()), 7);
  ASSERT_TRUE(job.ProcessGrabBuffer(line.data(), int64_t(line.size()), stamps.data(), int(stamps.size())));
  // Room for (6 - 0) / 2 = 3 stamps, each followed by itself plus a line time.
  const std::vector<double> expected = {1.0, 1.0 + lineTime, 1.0 + lineTime, 1.0 + 1.5 * lineTime, 9.0,
                                        9.0 + lineTime};
  ASSERT_EQ(image.stamps.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(image.stamps[i], expected[i], 1e-12) << i;
  EXPECT_FALSE(job.IsFinished());
  // Five more buffers complete the six time points; the first one alone must not finish the job.
  for (int t = 1; t < 6; ++t) ASSERT_TRUE(job.ProcessGrabBuffer(line.data(), int64_t(line.size()), nullptr, 0));
  EXPECT_TRUE(job.IsFinished()) << "a line time series ends after its one cycle";
}

}  // namespace
