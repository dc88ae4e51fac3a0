/*
 * Checks the progress value, finished flag and text that a worker thread shares with its watchers.
 * Counts and progress steps are multiplied by the scale in force at the call; setting a scale with
 * reset clears the value, the step total and the finished flag, and without reset keeps them. The
 * thread tests go through Start, Resume, Stop and Release in that order, and one test reads the
 * text while another thread replaces it.
 */
#include "dataserver/foundation/ProgressThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "dataserver/foundation/JobThread.h"

namespace {

// Waits for its stop request; counts the runs that ended.
class WaitingProgress : public CProgressThread {
 public:
  std::atomic<int> started{0};
  std::atomic<int> ended{0};
  // Stays -1 until a run begins; the first run stores 0 here and the second should store 1.
  std::atomic<int> endedBeforeLastStart{-1};

 protected:
  DWORD Run() override {
    // Stored before started is raised, so a test that has seen the new count of starts reads the
    // value of that same run.
    endedBeforeLastStart = ended.load();
    ++started;
    while (!WaitForStopRequest(INFINITE)) {
    }
    ++ended;
    return 0;
  }
};

// Gives up after 20 seconds without reporting it; the checks after the call then show the failure.
void WaitFor(const std::atomic<int>& value, int wanted) {
  auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (value.load() < wanted && std::chrono::steady_clock::now() < limit) std::this_thread::yield();
}

}  // namespace

TEST(ProgressThread, SetOverwritesAndAddAccumulatesAtTheScale) {
  struct Case {
    const char* name;
    void (*step)(CProgressThread&);
    double expected;
  };
  const Case cases[] = {
      {"SetCount", [](CProgressThread& p) { p.SetCount(3); }, 0.75},
      {"SetProgress", [](CProgressThread& p) { p.SetProgress(1.5); }, 0.375},
      {"AddCount", [](CProgressThread& p) { p.AddCount(3); }, 0.5 + 0.75},
      {"AddProgress", [](CProgressThread& p) { p.AddProgress(1.5); }, 0.5 + 0.375},
  };
  for (const Case& c : cases) {
    CProgressThread progress;
    progress.SetScale(0.25, TRUE);
    // Leaves 2 * 0.25 = 0.5 as the value before the step. The Set calls replace it, the Add calls
    // add to it.
    progress.SetCount(2);
    c.step(progress);
    EXPECT_DOUBLE_EQ(progress.GetProgress(), c.expected) << c.name;
  }
}

TEST(ProgressThread, ScaleWithoutResetKeepsTheValueAndChangesLaterSteps) {
  CProgressThread progress;
  progress.SetScale(0.1, TRUE);
  progress.AddCount(4);
  progress.SetSteps(3, 10);
  // The 4 * 0.1 gathered so far stays 0.4. The new scale counts for later steps alone, so one more
  // count gives 0.4 + 0.5 = 0.9.
  progress.SetScale(0.5, FALSE);
  EXPECT_DOUBLE_EQ(progress.GetProgress(), 0.4);
  EXPECT_EQ(progress.GetStepTotal(), 10);
  progress.AddCount(1);
  EXPECT_DOUBLE_EQ(progress.GetProgress(), 0.9);
  progress.SetScale(2, TRUE);
  EXPECT_DOUBLE_EQ(progress.GetProgress(), 0);
  EXPECT_EQ(progress.GetStepTotal(), 0);
}

TEST(ProgressThread, CoordinatesKindAndCodeAreStoredAndHandedOut) {
  CProgressThread progress;
  EXPECT_EQ(progress.GetCoordinate1() + progress.GetCoordinate6(), 0);
  for (int i = 0; i < CProgressThread::kCoordinateCount; ++i) progress.SetCoordinate(i, 10 + i);
  // Valid indexes run from 0 to 5; the values read below must be untouched by these two calls.
  progress.SetCoordinate(6, 99);  // outside: ignored
  progress.SetCoordinate(-1, 99);
  const LONG got[] = {progress.GetCoordinate1(), progress.GetCoordinate2(), progress.GetCoordinate3(),
                      progress.GetCoordinate4(), progress.GetCoordinate5(), progress.GetCoordinate6()};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(got[i], 10 + i) << i;
  progress.m_progressKind = 2;
  progress.m_statusCode = 5;
  EXPECT_EQ(progress.m_progressKind + progress.m_statusCode, 7);
}

TEST(ProgressThread, FinishedIsSetAtARunsEndAndClearedByStartAndReset) {
  auto* job = new CJobThread;  // its run ends at once
  EXPECT_FALSE(job->IsFinished());
  ASSERT_TRUE(job->Start());
  ASSERT_TRUE(job->Resume());
  job->Stop(5000);
  EXPECT_TRUE(job->IsFinished());
  job->SetScale(1, FALSE);
  EXPECT_TRUE(job->IsFinished()) << "a scale without reset keeps it";
  job->SetScale(1, TRUE);
  EXPECT_FALSE(job->IsFinished());
  // No run is started between the reset and this Stop, yet the flag is expected to be set again.
  job->Stop(5000);
  EXPECT_TRUE(job->IsFinished());
  ASSERT_TRUE(job->Start());
  EXPECT_FALSE(job->IsFinished());
  job->Stop(5000);
  job->Release();
}

TEST(ProgressThread, StartOnARunningThreadStopsItFirst) {
  auto* progress = new WaitingProgress;
  ASSERT_TRUE(progress->Start());
  ASSERT_TRUE(progress->Resume());
  WaitFor(progress->started, 1);
  // This Start waits for the first run to end, since ended is read as 1 directly after it. The new
  // run begins with the Resume below.
  ASSERT_TRUE(progress->Start());
  EXPECT_EQ(progress->ended.load(), 1) << "the first run was stopped";
  ASSERT_TRUE(progress->Resume());
  WaitFor(progress->started, 2);
  EXPECT_EQ(progress->endedBeforeLastStart.load(), 1);
  progress->Stop(5000);
  EXPECT_EQ(progress->ended.load(), 2);
  progress->Release();
}

TEST(ProgressThread, TextCopiesNeverSeeAHalfReplacedText) {
  CProgressThread progress;
  // The two texts differ in length and letter, so a mixture of both matches neither of them.
  const std::string a(200, 'a'), b(300, 'b');
  progress.SetText(a.c_str());
  std::atomic<bool> done{false};
  std::thread writer([&] {
    for (int i = 0; i < 2000; ++i) progress.SetText(i % 2 ? a.c_str() : b.c_str());
    done = true;
  });
  int bad = 0;
  while (!done) {
    CSafeString copy;
    ASSERT_TRUE(progress.GetProgressText(copy));
    const std::string text = static_cast<const char*>(copy);
    if (text != a && text != b) ++bad;
  }
  // The writer must be done before the last text is checked. Its last pass has i = 1999, an odd
  // number, so the text left is a.
  writer.join();
  EXPECT_EQ(bad, 0);
  CSafeString last;
  EXPECT_TRUE(progress.GetText(last));
  EXPECT_STREQ(last, a.c_str());
  // A null text is stored as an empty one, and reading it still succeeds.
  progress.SetText(nullptr);
  EXPECT_TRUE(progress.GetProgressText(last));
  EXPECT_STREQ(last, "");
}
