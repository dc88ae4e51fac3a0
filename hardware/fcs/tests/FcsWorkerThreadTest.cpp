// The FCS controller's worker threads: the stop protocol with its exit
// codes, a sequence that cannot stop itself, one that ignores its stop and
// is left to end on its own, and a stop request that is consumed once.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "hardware/fcs/FcsWorkerThread.h"
#include "hardware/testing/ClockDriver.h"
#include "platform/base/EventObject.h"
#include "platform/base/KernelObject.h"
#include "platform/base/ManualClock.h"
#include "platform/base/WaitableObject.h"

namespace yrel::hardware {
namespace {

// Shared between a test and its sequence. Each test declares it before the worker, so it is
// destroyed after the worker.
struct Body {
  CFcsWorkerThread* worker = nullptr;
  // Manual reset: once set it stays set, so it does not matter whether the sequence is waiting
  // yet.
  HANDLE go = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  std::atomic<bool> done{false};
  // 0 means that Stop has not returned yet; the test spins on that value.
  std::atomic<DWORD> ownStop{0};
  std::atomic<int> requests{0};
  ~Body() { CloseHandle(go); }
};

DWORD Returns(void* context) {
  static_cast<Body*>(context)->done = true;
  return 1;
}

DWORD StopsItself(void* context) {
  auto* body = static_cast<Body*>(context);
  // Called on the worker's own thread, where waiting for the thread to end could never succeed.
  body->ownStop = body->worker->Stop(1000);
  WaitForSingleObject(body->go, INFINITE);
  return 1;
}

DWORD IgnoresItsStop(void* context) {
  WaitForSingleObject(static_cast<Body*>(context)->go, INFINITE);
  // The last use of the context: once the test sees done, it may destroy the Body.
  static_cast<Body*>(context)->done = true;
  return 1;
}

DWORD CountsRequests(void* context) {
  auto* body = static_cast<Body*>(context);
  WaitForSingleObject(body->go, INFINITE);
  // Looking three times shows that the first look consumes the request; a request that stayed set
  // would count 3.
  for (int i = 0; i < 3; ++i) body->requests += body->worker->IsStopRequested() ? 1 : 0;
  return 1;
}

// Watches without calling Stop, so the end it sees is the sequence's own.
void WaitUntilEnded(CFcsWorkerThread& worker) {
  while (worker.IsRunning()) std::this_thread::yield();
}

TEST(FcsWorkerThread, StoppingAnEndedSequenceGivesItsExitCodeWithoutARequest) {
  Body body;
  CFcsWorkerThread worker;
  body.worker = &worker;
  EXPECT_EQ(worker.Stop(10000), CFcsWorkerThread::kStillActive) << "nothing to stop";
  ASSERT_TRUE(worker.Start(&Returns, &body));
  EXPECT_FALSE(body.done) << "created suspended";
  ASSERT_TRUE(worker.Resume());
  WaitUntilEnded(worker);
  EXPECT_TRUE(body.done);
  EXPECT_EQ(worker.Stop(10000), 1u);
  EXPECT_FALSE(worker.IsStopRequested()) << "no request was signalled";
  EXPECT_FALSE(worker.Abandoned());
}

TEST(FcsWorkerThread, ASequenceCannotStopItself) {
  Body body;
  CFcsWorkerThread worker;
  body.worker = &worker;
  ASSERT_TRUE(worker.Start(&StopsItself, &body));
  ASSERT_TRUE(worker.Resume());
  while (body.ownStop == 0) std::this_thread::yield();
  EXPECT_EQ(body.ownStop, CFcsWorkerThread::kStillActive);
  EXPECT_TRUE(worker.IsRunning());
  // The sequence waits on go and not on its stop request, so it must be released before Stop can
  // get its exit code.
  SetEvent(body.go);
  EXPECT_EQ(worker.Stop(10000), 1u);
}

TEST(FcsWorkerThread, ASequenceThatIgnoresItsStopIsReportedAndLeftToEndOnItsOwn) {
  platform::ManualClock clock;
  Body body;
  std::vector<std::string> reports;
  auto worker = std::make_unique<CFcsWorkerThread>("measurement",
                                                   [&reports](const std::string& text) { reports.push_back(text); });
  ASSERT_TRUE(worker->Start(&IgnoresItsStop, &body));
  ASSERT_TRUE(worker->Resume());
  // The 5000 ms pass on the driven clock, so the timeout does not depend on real time.
  const auto [code, waited] = testing::RunWithClock(clock, [&] { return worker->Stop(5000); });
  EXPECT_EQ(code, CFcsWorkerThread::kStillActive);
  EXPECT_GE(waited, 5000u);
  EXPECT_TRUE(worker->Abandoned());
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], "The measurement did not stop within 5000 ms and is left to end on its own");
  EXPECT_FALSE(body.done) << "not killed";
  // The abandoned thread still uses body, so the test must let it finish before body goes out of
  // scope.
  SetEvent(body.go);
  while (!body.done) std::this_thread::yield();
}

TEST(FcsWorkerThread, TwoRequestsBeforeTheSequenceLooksAreSeenOnce) {
  Body body;
  CFcsWorkerThread worker;
  body.worker = &worker;
  ASSERT_TRUE(worker.Start(&CountsRequests, &body));
  EXPECT_TRUE(worker.SignalStop());  // resumes the thread too
  EXPECT_TRUE(worker.SignalStop());
  // The sequence is held until both requests are in, so neither can fall between two of its looks.
  SetEvent(body.go);
  WaitUntilEnded(worker);
  EXPECT_EQ(body.requests, 1);
  EXPECT_EQ(worker.Stop(10000), 1u);
}

}  // namespace
}  // namespace yrel::hardware
