/*
 * Tests how a worker thread is started, stopped, ended and kept alive, using a job whose body each
 * test supplies as a lambda. A test creates the job on the heap, starts it with Resume, waits
 * until an atomic or a state flag shows the point it needs, then checks what Stop returns, which
 * messages TakeUiCalls collected and what count Release gives back. The lambdas capture the test's
 * atomics by reference, so the thread must be through with them before the test returns.
 */
#include "dataserver/foundation/WorkerThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/foundation/JobThread.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ThreadsLeftRunning.h"
#include "platform/base/Interlocked.h"
#include "platform/base/ManualClock.h"

using yrel::platform::TakeUiCalls;

namespace {

// Polls about once a millisecond and pumps on each round. It gives up silently after 20 seconds,
// so a caller that depends on the condition has to check it again afterwards.
void WaitUntil(const std::function<bool()>& condition) {
  auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!condition() && std::chrono::steady_clock::now() < limit) {
    ReportingTest::Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// A worker whose run is scripted by the test; tells when it is destroyed.
class ScriptedWorker : public CJobThread {
 public:
  explicit ScriptedWorker(std::atomic<bool>* destroyed = nullptr) : m_destroyed(destroyed) {}
  ~ScriptedWorker() override {
    if (m_destroyed) *m_destroyed = true;
  }
  // Set this before Resume: the new thread reads it without a lock. The default body waits for the
  // stop request and ends with 7, the code that tests using it expect from Stop.
  std::function<DWORD(ScriptedWorker&)> run = [](ScriptedWorker& self) {
    while (!self.WaitForStopRequest(INFINITE)) {
    }
    return DWORD{7};
  };
  // Set on the worker's thread just before the body is called, so a test that sees it true knows
  // that Run has been entered.
  std::atomic<bool> started{false};
  // Called once the job has ended and been marked finished, before its thread goes.
  std::function<void()> afterEnd;

 protected:
  DWORD Run() override {
    started = true;
    return run(*this);
  }
  void OnRunEnd() override {
    // The base class goes first: afterEnd may block, and a test waits for IsFinished to turn true
    // while it does.
    CJobThread::OnRunEnd();
    if (afterEnd) afterEnd();
  }

 private:
  // May be null. Otherwise the flag has to outlive the worker, which can be destroyed after the
  // test has given up its own reference.
  std::atomic<bool>* m_destroyed;
};

// Never looks at the stop event until the test lets it go.
DWORD IgnoreStop(std::atomic<bool>& release) {
  while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return 3;
}

// Counts destructions in the test's counter, which shows when a job has let go of its last use of
// an attachment.
class CountedObject : public CJobAttachment {
 public:
  explicit CountedObject(std::atomic<int>& deleted) : m_deleted(deleted) {}
  ~CountedObject() override { ++m_deleted; }

 private:
  std::atomic<int>& m_deleted;
};

}  // namespace

using WorkerThreadTest = ReportingTest;

TEST_F(WorkerThreadTest, StopWithoutThreadReturnsStillActiveAndReportsNothing) {
  CWorkerThread worker;
  EXPECT_EQ(worker.Stop(100), kThreadStillActive);
  EXPECT_FALSE(worker.IsCreated());
  EXPECT_TRUE(TakeUiCalls().empty());
}

TEST_F(WorkerThreadTest, StopRequestEndsTheRunAndGivesItsExitCode) {
  auto* worker = new ScriptedWorker;
  ASSERT_TRUE(worker->Resume());  // creates and starts in one call
  WaitUntil([&] { return worker->started.load(); });
  EXPECT_TRUE(worker->IsCreated());
  EXPECT_EQ(worker->Stop(5000), 7u);
  EXPECT_EQ(worker->Stop(5000), kThreadStillActive);  // nothing left to stop
  EXPECT_TRUE(TakeUiCalls().empty());
  // The thread has ended and holds no reference any more, so the creator's is the last one.
  EXPECT_EQ(worker->Release(), 0);
}

TEST_F(WorkerThreadTest, StopOfAnEndedThreadCollectsTheExitCode) {
  auto* worker = new ScriptedWorker;
  worker->run = [](ScriptedWorker&) { return DWORD{42}; };
  ASSERT_TRUE(worker->Resume());
  // Checking started as well keeps a thread that has not reached its body from being taken for one
  // that has ended.
  WaitUntil([&] { return worker->started.load() && !worker->IsRunning(); });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(worker->Stop(kDefaultStopTimeoutMs), 42u);
  EXPECT_TRUE(TakeUiCalls().empty());
  worker->Release();
}

// A job seen finished may still be letting go of what it held: a stop with
// no time to wait collects its end, and is no abnormal termination.
TEST_F(WorkerThreadTest, AStopWithoutWaitRightAfterTheRunEndedGivesTheExitCode) {
  // Both timeouts are shorter than the 50 ms that the helper thread below waits before it lets the
  // worker's end go on, so Stop is called while the worker is still held in afterEnd.
  for (const DWORD timeout : {DWORD{0}, DWORD{10}}) {
    SCOPED_TRACE(timeout);
    auto* worker = new ScriptedWorker;
    std::atomic<bool> release{false};
    worker->run = [](ScriptedWorker&) { return DWORD{5}; };
    worker->afterEnd = [&] {
      while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    worker->AddRef();  // the test's own: the worker is watched to its thread's end
    ASSERT_TRUE(worker->Resume());
    WaitUntil([&] { return worker->IsFinished() != FALSE; });
    ASSERT_TRUE(worker->IsFinished());
    ASSERT_TRUE(worker->IsRunning()) << "still at the end of its run";
    std::thread later([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      release = true;
    });
    EXPECT_EQ(worker->Stop(timeout), 5u);
    later.join();
    // A running thread holds a reference of its own, so the counts below are exact only after it
    // has gone: two references are left, the creator's and the one added above, giving 1 and then
    // 0.
    WaitUntil([&] { return !worker->IsRunning(); });
    EXPECT_TRUE(TakeUiCalls().empty());
    EXPECT_EQ(worker->Release(), 1);
    EXPECT_EQ(worker->Release(), 0);
  }
}

TEST_F(WorkerThreadTest, StopFromInsideRunReturnsAtOnce) {
  auto* worker = new ScriptedWorker;
  std::atomic<DWORD> inner{0};
  worker->run = [&](ScriptedWorker& self) {
    // The thread would be waiting for its own end here, so the call has to come back without using
    // up its 5000 ms. The outer Stop still gets the body's exit code, 1.
    inner = self.Stop(5000);
    return DWORD{1};
  };
  ASSERT_TRUE(worker->Resume());
  EXPECT_EQ(worker->Stop(5000), 1u);
  EXPECT_EQ(inner.load(), kThreadStillActive);
  worker->Release();
}

TEST_F(WorkerThreadTest, RunIgnoringTheStopIsLeftRunningReportedAndKeptAlive) {
  MakeMainFrame();
  yrel::platform::ManualClock clock;
  std::atomic<bool> release{false}, destroyed{false};
  std::atomic<int> attachmentsDeleted{0};
  auto* worker = new ScriptedWorker(&destroyed);
  worker->run = [&](ScriptedWorker&) { return IgnoreStop(release); };
  worker->SetAttachment(0, new CountedObject(attachmentsDeleted));
  ASSERT_TRUE(worker->Resume());
  WaitUntil([&] { return worker->started.load(); });
  std::atomic<DWORD> result{0};
  std::thread owner([&] {
    result = worker->Stop(100);
    worker->Release();  // the owner lets go; the running thread keeps it
  });
  // Stop has to be inside its timed wait before the clock moves. The clock is then advanced by
  // 100, exactly the timeout given to Stop, so the timeout passes without real waiting.
  ASSERT_TRUE(clock.WaitForTimedWaiters(1));
  clock.Advance(100);
  owner.join();
  EXPECT_EQ(result.load(), kThreadStillActive);
  EXPECT_FALSE(destroyed);
  EXPECT_EQ(attachmentsDeleted.load(), 0) << "what the running thread uses stays alive";
  EXPECT_TRUE(AnyThreadLeftRunning()) << "the library stays loaded under the thread";
  // The owner is no main thread: its report reaches the main frame.
  std::vector<yrel::platform::UiCall> calls;
  WaitUntil([&] {
    // TakeUiCalls hands over what has been collected so far, so the results of each poll are added
    // up here instead of being lost between rounds.
    for (auto& call : TakeUiCalls()) calls.push_back(call);
    return !calls.empty();
  });
  ASSERT_EQ(calls.size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(calls[0].text.rfind("Abnormal termination of a program thread", 0), 0u);
  release = true;
  // The thread's reference is now the last one, so the worker and its attachment go when the run
  // ends.
  WaitUntil([&] { return destroyed.load(); });
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(attachmentsDeleted.load(), 1);
  WaitUntil([] { return !AnyThreadLeftRunning(); });
  EXPECT_FALSE(AnyThreadLeftRunning()) << "the library is free to go once the thread has ended";
}

TEST_F(WorkerThreadTest, ReleasingTheOwnerReferenceLeavesTheRunGoing) {
  std::atomic<bool> release{false}, destroyed{false};
  auto* worker = new ScriptedWorker(&destroyed);
  worker->run = [&](ScriptedWorker&) { return IgnoreStop(release); };
  ASSERT_TRUE(worker->Resume());
  WaitUntil([&] { return worker->started.load(); });
  // One reference remains, that of the running thread, and it alone keeps the object alive until
  // release is set.
  EXPECT_EQ(worker->Release(), 1);
  EXPECT_FALSE(destroyed);
  release = true;
  WaitUntil([&] { return destroyed.load(); });
  EXPECT_TRUE(destroyed);
}

TEST_F(WorkerThreadTest, MainThreadStopAnswersTheWorkersQuestionMeanwhile) {
  answer = IDNO;
  auto* worker = new ScriptedWorker;
  worker->run = [](ScriptedWorker& self) {
    // The question is asked only after the stop request, when the main thread is already inside
    // Stop. Stop must therefore get the question answered while it waits; the answer becomes the
    // exit code.
    while (!self.WaitForStopRequest(INFINITE)) {
    }
    return static_cast<DWORD>(ReportMessage(0x65000D27, "E:\\x"));
  };
  ASSERT_TRUE(worker->Resume());
  WaitUntil([&] { return worker->started.load(); });
  EXPECT_EQ(worker->Stop(20000), static_cast<DWORD>(IDNO));
  auto calls = TakeUiCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].style & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
  worker->Release();
}

TEST(JobThread, AttachmentsAreCountedAndLetGoWhenTheJobStops) {
  std::atomic<int> deleted{0};
  auto* job = new ScriptedWorker;
  job->SetAttachment(2, nullptr);  // empty slot: nothing happens
  auto* shared = new CountedObject(deleted);
  // With this use and the job's, the count is 2. When the job lets go it falls to 1, so the object
  // survives and the test deletes it itself at the end.
  InterlockedIncrement(&shared->m_useCount);  // the test's own use
  job->SetAttachment(0, new CountedObject(deleted));
  job->SetAttachment(1, shared);
  EXPECT_EQ(shared->m_useCount, 2);
  job->SetAttachment(0, nullptr);  // only use: deleted
  EXPECT_EQ(deleted.load(), 1);
  job->SetAttachment(0, new CountedObject(deleted));
  ASSERT_TRUE(job->Resume());
  EXPECT_EQ(job->Stop(5000), 7u);
  // The first object went when slot 0 was cleared, its replacement when the job stopped: two in
  // all, with the shared one still alive.
  EXPECT_EQ(deleted.load(), 2);
  EXPECT_EQ(job->GetAttachment(1), nullptr);
  EXPECT_EQ(shared->m_useCount, 1);
  EXPECT_EQ(job->GetCancelState(), 1);
  job->Release();
  delete shared;
}
