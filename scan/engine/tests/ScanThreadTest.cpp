#include "scan/engine/ScanThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// Runs until stopped and counts its runs; ignores the stop while `stubborn`.
class CountingThread : public CScanThread {
 public:
  ~CountingThread() override { EndThread(); }
  std::atomic<int> runs{0};
  std::atomic<bool> stubborn{false};
  std::atomic<bool> started{false};
  DWORD result = 7;

 protected:
  DWORD Run() override {
    ++runs;
    started = true;
    while (!WaitForStopRequest(0) || stubborn) std::this_thread::yield();
    return result;
  }
};

TEST(ScanThreadTest, StopEndsTheThreadAndResumeStartsItAgain) {
  CountingThread thread;
  EXPECT_EQ(thread.Stop(100), CScanThread::kStillActive) << "no thread yet";
  EXPECT_FALSE(thread.IsRunning());
  ASSERT_TRUE(thread.Resume());
  while (!thread.started) std::this_thread::yield();
  EXPECT_TRUE(thread.IsRunning());
  EXPECT_TRUE(thread.Resume()) << "a running thread just goes on";
  EXPECT_EQ(thread.Stop(5000), 7u);
  EXPECT_FALSE(thread.IsRunning());
  thread.started = false;
  ASSERT_TRUE(thread.Resume()) << "an ended thread starts anew with a fresh stop event";
  while (!thread.started) std::this_thread::yield();
  EXPECT_EQ(thread.runs, 2);
  EXPECT_EQ(thread.Stop(5000), 7u);
}

TEST(ScanThreadTest, AThreadThatDoesNotEndIsAbandonedNotKilled) {
  CountingThread thread;
  thread.stubborn = true;
  ASSERT_TRUE(thread.Resume());
  while (!thread.started) std::this_thread::yield();
  EXPECT_EQ(thread.Stop(0), CScanThread::kStillActive);
  EXPECT_TRUE(thread.IsRunning()) << "it keeps running and its object stays";
  thread.result = 3;
  thread.stubborn = false;
  while (thread.IsRunning()) std::this_thread::yield();
  EXPECT_EQ(thread.Stop(0), 3u) << "its end is collected later";
}

}  // namespace
