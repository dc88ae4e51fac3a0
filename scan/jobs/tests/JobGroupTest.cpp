#include "scan/jobs/JobGroup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "scan/destinations/MemoryScanDestination.h"
#include "scan/parameters/ScanParameterSet.h"
#include "scan/setup/ScanSetup.h"

namespace {

// A job that records the calls it gets in a shared log.
class LogJob : public CAcquisitionJob {
 public:
  // The log is held by reference, so it must outlive the job; the tests declare it first for that
  // reason.
  LogJob(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
  int Start(BOOL) override {
    log_.push_back(name_ + ".Start");
    // Only a successful start marks the job running, and that state is what makes the base class
    // refuse new bindings.
    if (startResult) SetRunning(TRUE);
    return startResult;
  }
  int Stop() override {
    log_.push_back(name_ + ".Stop");
    // The running state is cleared even when stopResult reports a failure.
    SetRunning(FALSE);
    return stopResult;
  }
  int ProcessGrabBuffer(const void*, int64_t bytes, const double*, int) override {
    log_.push_back(name_ + ".Buffer");
    // Bytes count even when bufferResult is 0, so the total shows which buffers arrived, not which
    // succeeded.
    grabbed += bytes;
    return bufferResult;
  }
  int64_t GetBytesGrabbed() override { return grabbed; }
  int GetProgressY() override { return progress; }
  double GetTotalTime() override { return 2.5; }
  void Finish() { SetFinished(TRUE); }
  void SetBytes(int64_t bytes) { SetBytesToGrab(bytes); }

  int startResult = 1, stopResult = 1, bufferResult = 1, progress = 0;
  int64_t grabbed = 0;

 private:
  std::string name_;
  std::vector<std::string>& log_;
};

TEST(JobGroupTest, AnEmptyGroupAnswersNeutralValues) {
  CJobGroup group;
  EXPECT_EQ(group.GetProgressY(), 0);
  EXPECT_EQ(group.GetProgressCycle(), 0);
  EXPECT_EQ(group.GetRemainingTime(), -1.0);
  EXPECT_EQ(group.GetTotalTime(), -1.0);
  EXPECT_EQ(group.GetBytesGrabbed(), 0);
  EXPECT_EQ(group.GetBytesToGrab(), 0);
  EXPECT_EQ(group.IsFinished(), 0);
  // With no job to fail, the group's calls succeed, whereas the bare base job below refuses to
  // start or take a buffer.
  EXPECT_EQ(group.Start(FALSE), 1);
  EXPECT_EQ(group.Stop(), 1);
  EXPECT_EQ(group.ProcessGrabBuffer(nullptr, 0, nullptr, 0), 1);
  EXPECT_EQ(group.GetJob(0), nullptr);
  CAcquisitionJob base;
  EXPECT_EQ(base.GetRemainingTime(), -1.0);
  EXPECT_EQ(base.Start(TRUE), 0) << "the base job cannot scan";
  EXPECT_EQ(base.ProcessGrabBuffer(nullptr, 0, nullptr, 0), 0);
  EXPECT_EQ(base.Stop(), 1);
}

TEST(JobGroupTest, TheCurrentJobAnswersProgressAndAnIndexOutsideFallsBackToTheFirst) {
  std::vector<std::string> log;
  LogJob a("A", log), b("B", log);
  a.progress = 3;
  b.progress = 7;
  // The continuous marker is expected to read back through the group as INT64_MAX.
  b.SetBytes(CAcquisitionJob::kContinuousBytes);
  CJobGroup group;
  ASSERT_TRUE(group.AddJob(&a));
  ASSERT_TRUE(group.AddJob(&b));
  group.SetCurrentJob(1);
  EXPECT_EQ(group.GetProgressY(), 7);
  EXPECT_EQ(group.GetBytesToGrab(), INT64_MAX);
  EXPECT_EQ(group.GetTotalTime(), 2.5);
  // Index 5 is past the two jobs, so progress comes from A (3) and no longer from B (7).
  group.SetCurrentJob(5);
  EXPECT_EQ(group.GetProgressY(), 3);
  EXPECT_EQ(group.GetJobCount(), 2);
  EXPECT_FALSE(group.AddJob(nullptr));
}

TEST(JobGroupTest, AFailingStartStopsOnlyTheJobsStartedBeforeIt) {
  std::vector<std::string> log;
  LogJob a("A", log), b("B", log), c("C", log);
  // B fails in the middle: A is rolled back, B gets no Stop because it never started, and C is not
  // called at all.
  b.startResult = 0;
  CJobGroup group;
  group.AddJob(&a);
  group.AddJob(&b);
  group.AddJob(&c);
  EXPECT_EQ(group.Start(TRUE), 0);
  EXPECT_EQ(log, (std::vector<std::string>{"A.Start", "B.Start", "A.Stop"}));
}

TEST(JobGroupTest, EveryJobSeesEveryBufferAndAFailureIsReported) {
  std::vector<std::string> log;
  LogJob a("A", log), b("B", log);
  a.bufferResult = 0;
  CJobGroup group;
  group.AddJob(&a);
  group.AddJob(&b);
  // Making B current lets GetBytesGrabbed show that B got both buffers, 100 + 50 = 150, although A
  // ahead of it failed each time.
  group.SetCurrentJob(1);
  EXPECT_EQ(group.ProcessGrabBuffer(nullptr, 100, nullptr, 0), 0);
  EXPECT_EQ(group.ProcessGrabBuffer(nullptr, 50, nullptr, 0), 0);
  EXPECT_EQ(b.grabbed, 150) << "a failing job starves no other";
  EXPECT_EQ(group.GetBytesGrabbed(), 150);
  a.bufferResult = 1;
  EXPECT_EQ(group.ProcessGrabBuffer(nullptr, 1, nullptr, 0), 1);
}

TEST(JobGroupTest, StopReachesEveryJobAndFinishedIsAnyJobFinished) {
  std::vector<std::string> log;
  LogJob a("A", log), b("B", log);
  // A fails its Stop first, so the log proves that B is still stopped while the group returns 0.
  a.stopResult = 0;
  CJobGroup group;
  group.AddJob(&a);
  group.AddJob(&b);
  EXPECT_EQ(group.Stop(), 0);
  EXPECT_EQ(log, (std::vector<std::string>{"A.Stop", "B.Stop"}));
  EXPECT_EQ(group.IsFinished(), 0);
  b.Finish();
  EXPECT_EQ(group.IsFinished(), 1);
  group.RequestStop();
  EXPECT_TRUE(a.IsStopRequested());
  EXPECT_TRUE(b.IsStopRequested());
}

TEST(JobGroupTest, BindingsAreRefusedWhileAJobRuns) {
  std::vector<std::string> log;
  LogJob job("J", log);
  CMemoryScanDestination first, second;
  ASSERT_TRUE(job.SetDestinationImage(&first));
  // From here until Stop, the destination, channel map and setup are all refused, and the first
  // destination stays bound.
  ASSERT_EQ(job.Start(FALSE), 1);
  EXPECT_FALSE(job.SetDestinationImage(&second));
  EXPECT_EQ(job.GetDestinationImage(), &first);
  CChannelMap map;
  EXPECT_FALSE(job.SetChannelMap(map));
  EXPECT_FALSE(job.SetSetup(nullptr));
  job.Stop();
  EXPECT_TRUE(job.SetDestinationImage(&second));
  CScanSetup setup;
  ASSERT_TRUE(job.SetSetup(&setup));
  EXPECT_EQ(job.GetParameters(), &setup.RunningSet()) << "the running set is the set in effect";
  // A null setup is accepted on an idle job and takes the parameters away, yet the channel map
  // remains available, at the same address on each call.
  ASSERT_TRUE(job.SetSetup(nullptr));
  EXPECT_EQ(job.GetParameters(), nullptr);
  ASSERT_NE(job.GetChannelMap(), nullptr);
  EXPECT_EQ(job.GetChannelMap(), job.GetChannelMap());
}

TEST(ChannelMapTest, RowsFollowAcquiredDetectorsThenUsedRatios) {
  CScanParameterSet set;
  // Tracks 0 and 2 are acquired. Track 0 gives detectors 0 and 1, track 2 gives detector 1, and
  // ratio 0 is the only used ratio, which makes 3 + 1 = 4 rows. The detectors switched on in
  // tracks 1 and 3 add nothing.
  const std::vector<std::vector<int>> detectors = {{1, 1, 0}, {1, 1}, {0, 1}, {1}};
  const int tracks[4] = {1, 0, 1, 0};
  ASSERT_TRUE(set.SetTrackCount(4, false));
  for (int t = 0; t < 4; ++t) {
    ASSERT_TRUE(set.SetTrackAcquire(t, tracks[t]));
    ASSERT_TRUE(set.SetDetectorCount(t, static_cast<int>(detectors[t].size()), false));
    for (size_t d = 0; d < detectors[t].size(); ++d)
      ASSERT_TRUE(set.SetDetectorAcquire(t, static_cast<int>(d), detectors[t][d]));
  }
  ASSERT_TRUE(set.SetRatioCount(2, false));
  ASSERT_TRUE(set.SetRatioUsed(0, 1));
  ASSERT_TRUE(set.SetRatioUsed(1, 0));
  CChannelMap map;
  EXPECT_EQ(map.FindDetectorChannel(0, 0), -1) << "a new map finds nothing";
  // Sizing and enabling a row by hand does not tie it to a detector, so the lookup must still fail
  // until the map is built.
  ASSERT_TRUE(map.SetRowCount(1));
  ASSERT_TRUE(map.SetEnabled(0, 1));
  EXPECT_EQ(map.FindDetectorChannel(0, 0), -1) << "still unbuilt";
  ASSERT_TRUE(map.BuildFromParameters(&set));
  ASSERT_EQ(map.GetRowCount(), 4);
  // The columns are kind, enabled, detector, track and ratio, with -1 where a row has no such
  // source.
  const int rows[4][5] = {{0, 1, 0, 0, -1}, {0, 1, 1, 0, -1}, {0, 1, 1, 2, -1}, {1, 1, -1, -1, 0}};
  for (int r = 0; r < 4; ++r) {
    EXPECT_EQ(map.GetKind(r), rows[r][0]);
    EXPECT_EQ(map.GetEnabled(r), rows[r][1]);
    EXPECT_EQ(map.GetDetector(r), rows[r][2]);
    EXPECT_EQ(map.GetTrack(r), rows[r][3]);
    EXPECT_EQ(map.GetRatio(r), rows[r][4]);
  }
  // Lookups take the track first and then the detector, and return the row index.
  EXPECT_EQ(map.FindDetectorChannel(2, 1), 2);
  EXPECT_EQ(map.FindRatioChannel(0), 3);
  EXPECT_EQ(map.FindRatioChannel(1), -1);
  EXPECT_EQ(map.FindDetectorChannel(1, 0), -1);
  ASSERT_TRUE(map.SetEnabled(2, 0));
  EXPECT_EQ(map.FindDetectorChannel(2, 1), -1) << "a disabled row is not found";
  CChannelMap copy;
  ASSERT_TRUE(copy.CopyFrom(map));
  EXPECT_EQ(copy.FindRatioChannel(0), 3);
  EXPECT_FALSE(map.BuildFromParameters(nullptr));
}

}  // namespace

// A destination and a job that tell when they go.
class WatchedDestination : public CMemoryScanDestination {
 public:
  explicit WatchedDestination(std::vector<std::string>& log) : log_(log) {}
  ~WatchedDestination() override { log_.push_back("destination gone"); }

 private:
  std::vector<std::string>& log_;
};

// Its progress of 9 and byte count of 640 differ from the given job's values, so an answer can be
// traced to the adopted job.
class WatchedJob : public CAcquisitionJob {
 public:
  explicit WatchedJob(std::vector<std::string>& log) : log_(log) {}
  ~WatchedJob() override { log_.push_back("job gone"); }
  int GetProgressY() override { return 9; }
  int64_t GetBytesGrabbed() override { return 640; }

 private:
  std::vector<std::string>& log_;
};

TEST(JobGroupTest, AdoptedJobsAndKeptDestinationsLiveAsLongAsTheGroupJobsFirst) {
  std::vector<std::string> log;
  LogJob given("Given", log);
  given.progress = 1;
  {
    // The inner block ends the group's life before the log and the given job are checked.
    CJobGroup group;
    ASSERT_TRUE(group.AddJob(&given));
    ASSERT_TRUE(group.AdoptJob(std::make_unique<WatchedJob>(log)));
    EXPECT_FALSE(group.AdoptJob(nullptr));
    group.SetCurrentJob(1);
    // The destination is handed over after the job and must still go after it, so release is not
    // simply the reverse of the order of arrival.
    group.KeepDestination(std::make_unique<WatchedDestination>(log));
    EXPECT_EQ(group.GetJobCount(), 2);
    EXPECT_EQ(group.GetProgressY(), 9) << "the adopted job answers while the group lives";
    EXPECT_EQ(group.GetBytesGrabbed(), 640);
  }
  EXPECT_EQ(log, (std::vector<std::string>{"job gone", "destination gone"}))
      << "the group's own go with it, the job before what it wrote into";
  EXPECT_EQ(given.GetProgressY(), 1) << "a job only given stays its giver's";
}
