/*
 * Drives threads through StartThread and the Win32-style calls and checks how they start, suspend,
 * take priorities, end and report their codes. Start and ExitCodeOf wrap the calls so that a
 * failure shows up in the test, and StopWorker plays the stopping side against a worker body that
 * waits on an event. Where a test creates a ManualClock, it first waits until a thread is blocked
 * in a timed wait and only then advances the time, so the result does not hang on scheduling. The
 * tests that change the caller's own priority or the main thread id put them back, since later
 * tests run on the same thread.
 */
#include <gtest/gtest.h>

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/base/EventObject.h"
#include "platform/base/LastError.h"
#include "platform/base/ManualClock.h"
#include "platform/base/ThreadObject.h"

using namespace yrel::platform;

namespace {

// The caller owns the returned handle and must close it. The EXPECT only records a failed start,
// so the test goes on with a null handle.
HANDLE Start(std::function<DWORD()> body, DWORD flags = 0, DWORD* id = nullptr) {
  HANDLE thread = StartThread(std::move(body), 0, flags, id);
  EXPECT_NE(thread, nullptr);
  return thread;
}

// A thread that has not ended reports STILL_ACTIVE, so a test that wants the final code waits on
// the handle first.
DWORD ExitCodeOf(HANDLE thread) {
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(thread, &code));
  return code;
}

// The shared worker protocol: stopping resumes the thread, hands it the
// caller's priority, sets the stop event and waits 5000 ms before giving up on it.
struct StopOutcome {
  DWORD wait = 0;
  DWORD exitCode = 0;
  bool terminated = false;
};

StopOutcome StopWorker(HANDLE thread, HANDLE stop) {
  StopOutcome outcome;
  // Takes off one suspension only: a worker suspended twice would stay stopped and the wait below
  // would run into its time-out. On a running thread it changes nothing.
  ResumeThread(thread);
  SetThreadPriority(thread, GetThreadPriority(GetCurrentThread()));
  SetEvent(stop);
  outcome.wait = WaitForSingleObject(thread, 5000);
  if (outcome.wait == WAIT_OBJECT_0) {
    // Read only after the handle is signalled; before that the code would still be STILL_ACTIVE.
    GetExitCodeThread(thread, &outcome.exitCode);
  } else {
    // Terminating does not kill a running body here: it marks the thread abandoned and fixes its
    // exit code at 0, while the body runs on to its own end.
    outcome.terminated = TerminateThread(thread, 0) != FALSE;
    // Tells a stop that gave up from a worker that ended with code 0.
    outcome.exitCode = STILL_ACTIVE;
  }
  return outcome;
}

}  // namespace

TEST(WorkerProtocol, AWorkerThatHonoursTheStopEventEndsWithItsOwnCode) {
  ManualClock clock;
  // Manual reset, so the event stays set however often the worker looks at it.
  HANDLE stop = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  std::atomic<int> rounds{0};
  HANDLE thread = Start(
      [&] {
        while (WaitForSingleObject(stop, 100) == WAIT_TIMEOUT) ++rounds;
        return DWORD{42};
      },
      CREATE_SUSPENDED);
  // A suspended thread already counts as active although its body has not begun.
  EXPECT_EQ(ExitCodeOf(thread), STILL_ACTIVE);
  EXPECT_EQ(ResumeThread(thread), 1u);
  // Returns once the worker is blocked in its 100 ms wait. Advancing earlier could move the clock
  // before the deadline is set, and the round would not come.
  ASSERT_TRUE(clock.WaitForTimedWaiters(1));
  clock.Advance(100);
  // The worker counts the round before it waits again, so a second timed wait proves that rounds
  // has its new value.
  ASSERT_TRUE(clock.WaitForTimedWaiters(1));
  EXPECT_EQ(rounds, 1);

  StopOutcome outcome = StopWorker(thread, stop);
  EXPECT_EQ(outcome.wait, WAIT_OBJECT_0);
  // The 42 comes from the body's own return, which shows that the stop did not replace the code.
  EXPECT_EQ(outcome.exitCode, 42u);
  EXPECT_FALSE(IsThreadAbandoned(thread));
  CloseHandle(thread);
  CloseHandle(stop);
}

TEST(WorkerProtocol, AStopThatTimesOutAbandonsTheThreadAndItsRealEndStillSignals) {
  // The 5000 ms of the stop pass on this clock, so the time-out is reached without real waiting.
  ManualClock clock;
  HANDLE stop = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  HANDLE letGo = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  HANDLE running = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  std::atomic<bool> finished{false};
  HANDLE thread = Start(
      [&] {
        SetEvent(running);
        WaitForSingleObject(letGo, INFINITE);  // ignores the stop event
        finished = true;
        return DWORD{7};
      },
      CREATE_SUSPENDED);

  StopOutcome outcome;
  // StopWorker blocks until the clock has moved by 5000 ms, so it needs its own thread while the
  // test moves the clock. The outcome is read only after the join.
  std::thread stopper([&] { outcome = StopWorker(thread, stop); });
  // The timed waiter here is the stopper; the worker's waits are INFINITE and are not counted.
  ASSERT_TRUE(clock.WaitForTimedWaiters(1));
  // The body runs before the stop gives up (a thread abandoned before it starts never runs it).
  ASSERT_EQ(WaitForSingleObject(running, INFINITE), WAIT_OBJECT_0);
  // One short of the limit: 4999 of 5000 ms leaves the stop waiting, and the single millisecond
  // below ends it.
  clock.Advance(4999);
  ASSERT_TRUE(clock.WaitForTimedWaiters(1));  // still waiting
  clock.Advance(1);
  stopper.join();

  EXPECT_EQ(outcome.wait, static_cast<DWORD>(WAIT_TIMEOUT));
  EXPECT_TRUE(outcome.terminated);
  EXPECT_TRUE(IsThreadAbandoned(thread));
  EXPECT_FALSE(finished);
  // Not killed: still running, its handle not signalled yet.
  EXPECT_EQ(ExitCodeOf(thread), STILL_ACTIVE);
  EXPECT_EQ(WaitForSingleObject(thread, 0), static_cast<DWORD>(WAIT_TIMEOUT));

  // Lets the abandoned body finish. It returns 7, but the exit code stays the 0 passed to
  // TerminateThread. The body uses locals of this test by reference, so the test must wait for its
  // end before returning.
  SetEvent(letGo);
  EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  EXPECT_TRUE(finished);
  EXPECT_EQ(ExitCodeOf(thread), 0u);  // the termination's code
  CloseHandle(thread);
  CloseHandle(stop);
  CloseHandle(letGo);
  CloseHandle(running);
}

TEST(Threads, ASuspendedThreadStartsOnlyOnItsLastResume) {
  HANDLE started = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  HANDLE thread = Start(
      [&] {
        SetEvent(started);
        return DWORD{0};
      },
      CREATE_SUSPENDED);
  // Suspend and resume answer the count before the call. CREATE_SUSPENDED leaves 1, so this gives
  // 1 and makes it 2; the next resume gives 2 and leaves 1, and the one after gives 1 and lets the
  // thread start.
  EXPECT_EQ(SuspendThread(thread), 1u);
  EXPECT_EQ(ResumeThread(thread), 2u);
  std::this_thread::yield();
  EXPECT_EQ(WaitForSingleObject(started, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  EXPECT_EQ(ResumeThread(thread), 1u);
  EXPECT_EQ(WaitForSingleObject(started, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  // An ended thread whose handle is still open is no error: its suspend count is simply 0.
  EXPECT_EQ(ResumeThread(thread), 0u);
  CloseHandle(thread);
  CloseHandle(started);
}

TEST(Threads, SuspendingARunningThreadStopsItAtItsNextWait) {
  ManualClock clock;
  HANDLE stop = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  std::atomic<int> rounds{0};
  HANDLE thread = Start([&] {
    while (WaitForSingleObject(stop, 10) == WAIT_TIMEOUT) ++rounds;
    return DWORD{0};
  });
  // The worker must already be inside its wait, or the suspension could catch it before the first
  // deadline is set.
  ASSERT_TRUE(clock.WaitForTimedWaiters(1));
  // The count before the call was 0, since the thread was running.
  EXPECT_EQ(SuspendThread(thread), 0u);
  // Deadlines pass and the stop event comes while it is suspended: it neither
  // times out nor sees the event until it is resumed.
  for (int i = 0; i < 3; ++i) clock.Advance(10);
  std::this_thread::yield();
  EXPECT_EQ(rounds, 0);
  EXPECT_EQ(ResumeThread(thread), 1u);
  // After the resume the worker notices the passed deadline, counts it and waits afresh. Only then
  // is rounds settled: three advances of 10 ms while suspended give 1, not 3.
  ASSERT_TRUE(clock.WaitForTimedWaiters(1));
  EXPECT_EQ(rounds, 1);  // one time-out for the whole suspended stretch
  SetEvent(stop);
  EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  CloseHandle(thread);
  CloseHandle(stop);
}

TEST(Threads, TerminatingAThreadThatNeverStartedSkipsItsRoutine) {
  std::atomic<bool> ran{false};
  HANDLE thread = Start(
      [&] {
        ran = true;
        return DWORD{1};
      },
      CREATE_SUSPENDED);
  // No resume is needed: the termination alone ends the thread, signals its handle and sets the
  // code 99 instead of the body's 1.
  EXPECT_TRUE(TerminateThread(thread, 99));
  EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  EXPECT_FALSE(ran);
  EXPECT_EQ(ExitCodeOf(thread), 99u);
  CloseHandle(thread);
}

TEST(Threads, ExitThreadEndsTheRoutineWithItsCodeAndUnwindsIt) {
  std::atomic<bool> unwound{false};
  // Its destructor is the witness: it runs only if ExitThread unwinds the stack of the routine
  // instead of cutting the thread off.
  struct Flag {
    std::atomic<bool>* flag;
    ~Flag() { *flag = true; }
  };
  // The return type is spelled out because the body has no return statement to deduce it from;
  // ExitThread does not come back.
  HANDLE thread = Start([&]() -> DWORD {
    Flag flag{&unwound};
    ExitThread(1234);
  });
  EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(ExitCodeOf(thread), 1234u);
  EXPECT_TRUE(unwound);
  CloseHandle(thread);
}

// A waiter that goes on to end the process must not race what the thread
// still runs on its way out: its thread-local destructors and its key
// destructors (a toolkit's per-thread caches) have run when its handle is set.
std::atomic<int> g_threadCleanUps{0};
struct SlowThreadCleanUp {
  // Keeps threads that did not ask for the slow clean-up from sleeping and counting at their end.
  bool used = false;
  ~SlowThreadCleanUp() {
    if (!used) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    ++g_threadCleanUps;
  }
};
thread_local SlowThreadCleanUp t_slowCleanUp;

TEST(Threads, AThreadIsSeenEndedOnlyAfterItsThreadLocalAndKeyDestructors) {
  g_threadCleanUps = 0;
  static pthread_key_t key;
  static std::atomic<int> keyCleanUps{0};
  // Key and counter are static so that both lambdas can reach them without captures, which the C
  // callback needs to become a plain function pointer.
  ASSERT_EQ(pthread_key_create(&key, [](void*) {
              // The sleep makes a handle that is signalled too early visible: the waiter would
              // then still read 0.
              std::this_thread::sleep_for(std::chrono::milliseconds(150));
              ++keyCleanUps;
            }),
            0);
  HANDLE thread = Start([]() -> DWORD {
    // Touching the object creates this thread's copy, whose destructor then runs at the thread's
    // end.
    t_slowCleanUp.used = true;
    // The stored value only has to be non-null, because pthread runs a key's destructor just for
    // non-null values.
    pthread_setspecific(key, &key);
    return 7;
  });
  EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(g_threadCleanUps, 1);
  EXPECT_EQ(keyCleanUps, 1);
  EXPECT_EQ(ExitCodeOf(thread), 7u);
  CloseHandle(thread);
  pthread_key_delete(key);
}

TEST(Threads, CreateThreadAndTheRuntimeStartPassTheParameterAndReportIds) {
  // The sum proves two things at once: the parameter arrived, and the id seen inside the thread is
  // the one reported to the creator. With value 5 the code is 5 + id.
  static auto win32 = [](LPVOID parameter) -> DWORD { return *static_cast<DWORD*>(parameter) + GetCurrentThreadId(); };
  static auto runtime = [](void* parameter) -> unsigned { return *static_cast<unsigned*>(parameter) * 2; };
  DWORD value = 5;
  DWORD id = 0;
  HANDLE thread = CreateThread(nullptr, 64 * 1024, win32, &value, 0, &id);
  ASSERT_NE(thread, nullptr);
  EXPECT_NE(id, 0u);
  EXPECT_NE(id, GetCurrentThreadId());
  EXPECT_EQ(GetThreadId(thread), id);
  WaitForSingleObject(thread, INFINITE);
  EXPECT_EQ(ExitCodeOf(thread), 5 + id);
  CloseHandle(thread);

  unsigned argument = 21;
  unsigned runtimeId = 0;
  // The runtime start answers an integer, with 0 for failure, which is cast to a handle and closed
  // like any other. The argument 21 comes back doubled as exit code 42.
  uintptr_t started = _beginthreadex(nullptr, 0, runtime, &argument, 0, &runtimeId);
  ASSERT_NE(started, 0u);
  HANDLE runtimeThread = reinterpret_cast<HANDLE>(started);
  WaitForSingleObject(runtimeThread, INFINITE);
  EXPECT_EQ(ExitCodeOf(runtimeThread), 42u);
  EXPECT_EQ(GetThreadId(runtimeThread), runtimeId);
  CloseHandle(runtimeThread);

  // A null start routine is refused without making a thread. Clearing the error first shows that
  // the call itself set it.
  SetLastError(0);
  EXPECT_EQ(CreateThread(nullptr, 0, nullptr, nullptr, 0, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(Threads, PrioritiesAreKeptAndReported) {
  // Kept suspended so that the thread cannot end while its priorities are changed.
  HANDLE thread = Start([] { return DWORD{0}; }, CREATE_SUSPENDED);
  EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_NORMAL);
  for (int priority : {THREAD_PRIORITY_IDLE, THREAD_PRIORITY_LOWEST, THREAD_PRIORITY_BELOW_NORMAL,
                       THREAD_PRIORITY_NORMAL, THREAD_PRIORITY_ABOVE_NORMAL, THREAD_PRIORITY_HIGHEST,
                       THREAD_PRIORITY_TIME_CRITICAL}) {
    EXPECT_TRUE(SetThreadPriority(thread, priority)) << priority;
    EXPECT_EQ(GetThreadPriority(thread), priority);
  }
  // Only the seven named levels are accepted: 3 and -3 lie just past HIGHEST and LOWEST. A refused
  // value leaves the last one set by the loop above in place.
  for (int invalid : {3, -3, 100}) {
    SetLastError(0);
    EXPECT_FALSE(SetThreadPriority(thread, invalid)) << invalid;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_TIME_CRITICAL);
  }
  EXPECT_TRUE(SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_ABOVE_NORMAL));
  EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_ABOVE_NORMAL);
  // Undoes the raise, so that later tests start from a normal caller.
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_NORMAL);
  ResumeThread(thread);
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
}

// On Linux a thread id given to PRIO_PROCESS selects that one thread, so this reads the calling
// thread's nice value and not the whole process's.
int OwnNice() { return getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())); }

// A priority below normal reaches the scheduler as the thread's nice value,
// weaker than the thread started by one step for below normal, two for
// lowest, the weakest there is for idle; one set while the thread waits to
// start applies once it runs; the caller's own nice value stays.
TEST(Threads, APriorityBelowNormalLowersTheThreadsNiceValue) {
  const int callerNice = OwnNice();
  // The weakest nice value is 19. From 16 the cases expect 17, 18 and 19, all different; from 17
  // the lowest priority would meet idle at 19.
  ASSERT_LT(callerNice, 17) << "room to lower a thread";
  struct Case {
    int priority;
    int expected;
    DWORD flags;
  } cases[] = {{THREAD_PRIORITY_BELOW_NORMAL, callerNice + 1, 0},
               {THREAD_PRIORITY_LOWEST, callerNice + 2, 0},
               {THREAD_PRIORITY_IDLE, 19, 0},
               {THREAD_PRIORITY_BELOW_NORMAL, callerNice + 1, CREATE_SUSPENDED}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "priority " << c.priority << (c.flags ? ", set before the start" : ""));
    HANDLE set = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    // -100 lies outside the nice range of -20 to 19, so it can only mean that the thread has not
    // written yet.
    std::atomic<int> before{-100}, after{-100};
    HANDLE thread = Start(
        [&] {
          before = OwnNice();
          // Holds the thread between its two readings, so that the priority can change while it
          // runs.
          WaitForSingleObject(set, 5000);
          after = OwnNice();
          return DWORD{0};
        },
        c.flags);
    if (c.flags & CREATE_SUSPENDED) {
      ASSERT_TRUE(SetThreadPriority(thread, c.priority));
      ResumeThread(thread);
    } else {
      // Polls for up to 500 times 2 ms, one second, until the thread has taken its first reading;
      // setting the priority sooner would spoil it.
      for (int i = 0; i < 500 && before == -100; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
      EXPECT_EQ(before, callerNice) << "a thread starts at its creator's nice value";
      ASSERT_TRUE(SetThreadPriority(thread, c.priority));
    }
    SetEvent(set);
    WaitForSingleObject(thread, 5000);
    EXPECT_EQ(after, c.expected);
    if (c.flags & CREATE_SUSPENDED) EXPECT_EQ(before, c.expected) << "from its first instruction";
    EXPECT_EQ(GetThreadPriority(thread), c.priority);
    CloseHandle(thread);
    CloseHandle(set);
  }
  // Setting another thread's priority must not touch the calling thread.
  EXPECT_EQ(OwnNice(), callerNice);
}

// A thread starts at normal priority whatever the thread that made it runs
// at, as long as the process may raise a thread back to it.
TEST(Threads, AThreadMadeByALoweredThreadStartsAtNormalPriority) {
  const int callerNice = OwnNice();
  std::atomic<int> childNice{-100};
  HANDLE maker = Start([&] {
    HANDLE child = Start([&] {
      childNice = OwnNice();
      return DWORD{0};
    });
    WaitForSingleObject(child, 5000);
    CloseHandle(child);
    return DWORD{0};
  }, CREATE_SUSPENDED);
  // Lowered while still suspended, so the child is certain to be made by a weaker thread.
  ASSERT_TRUE(SetThreadPriority(maker, THREAD_PRIORITY_LOWEST));
  ResumeThread(maker);
  WaitForSingleObject(maker, 5000);
  CloseHandle(maker);
  // Without the privilege to raise a thread the child keeps what it inherited.
  const int saved = OwnNice();
  // Probes the privilege by raising this thread one step. If that fails the comparison below
  // cannot hold and the test is skipped; if it works the old value is put back.
  if (setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), saved - 1) != 0) GTEST_SKIP() << "no privilege";
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), saved);
  EXPECT_EQ(childNice, callerNice);
}

// The handle keeps its old value after CloseHandle, and each call must answer with its own failure
// value: -1 for resume and suspend, THREAD_PRIORITY_ERROR_RETURN for the priority, 0 for the id.
TEST(Threads, StaleHandlesAreRefusedByEveryThreadCall) {
  HANDLE thread = Start([] { return DWORD{0}; });
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  DWORD code = 0;
  SetLastError(0);
  EXPECT_EQ(ResumeThread(thread), static_cast<DWORD>(-1));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(SuspendThread(thread), static_cast<DWORD>(-1));
  EXPECT_FALSE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_ERROR_RETURN);
  EXPECT_EQ(GetThreadId(thread), 0u);
  EXPECT_FALSE(TerminateThread(thread, 0));
  EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(Threads, TheMainThreadIsTheOneThatRanMainAndTestsMayPretend) {
  EXPECT_TRUE(IsMainThread());
  EXPECT_EQ(MainThreadId(), GetCurrentThreadId());
  DWORD workerId = 0;
  // Starts out as the wrong answer, so the check fails if the worker does not write it.
  bool workerIsMain = true;
  std::thread worker([&] {
    workerId = GetCurrentThreadId();
    workerIsMain = IsMainThread();
  });
  worker.join();
  EXPECT_FALSE(workerIsMain);
  EXPECT_NE(workerId, MainThreadId());

  // Makes the id of the ended worker count as the main one, so this thread no longer does. Passing
  // 0 brings the real main thread back, which later tests rely on.
  SetMainThreadIdForTesting(workerId);
  EXPECT_FALSE(IsMainThread());
  EXPECT_EQ(MainThreadId(), workerId);
  SetMainThreadIdForTesting(0);
  EXPECT_TRUE(IsMainThread());
}
