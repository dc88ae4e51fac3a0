#include "platform/base/WorkerPool.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/testing/TestHome.h"

extern char** environ;

using yrel::platform::WorkerPool;

// The leak checker cannot stop the threads of a forked child's parent and
// would wait for them at the child's end: it is off in the forked child.
static std::atomic<bool> g_inForkedChild{false};
extern "C" int __lsan_is_turned_off() { return g_inForkedChild.load() ? 1 : 0; }

namespace {

// Threads that entered a share, each once.
struct Arrivals {
  std::mutex mutex;
  std::set<std::thread::id> ids;
  void Note() {
    std::lock_guard<std::mutex> hold(mutex);
    ids.insert(std::this_thread::get_id());
  }
  size_t Count() {
    std::lock_guard<std::mutex> hold(mutex);
    return ids.size();
  }
};

// Waits up to `seconds` for `done()`.
template <class Done>
bool WaitFor(Done done, double seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

int TasksOfThisProcess() {
  int n = 0;
  if (DIR* dir = opendir("/proc/self/task")) {
    while (dirent* entry = readdir(dir))
      if (entry->d_name[0] != '.') ++n;
    closedir(dir);
  }
  return n;
}

}  // namespace

TEST(WorkerPool, EveryShareOnceOnTheCallerAndNoCallOutlivesTheRun) {
  struct Case {
    int helpers, shares;
  };
  for (const Case& c : {Case{0, 50}, Case{1, 1}, Case{2, 7}, Case{3, 1000}, Case{4, 333}, Case{9, 64}}) {
    std::vector<std::atomic<int>> done(static_cast<size_t>(c.shares));
    std::atomic<int> next{0}, inside{0};
    Arrivals arrivals;
    const std::thread::id caller = std::this_thread::get_id();
    WorkerPool::Run(c.helpers, [&] {
      ++inside;
      arrivals.Note();
      for (int i; (i = next++) < c.shares;) {
        ++done[static_cast<size_t>(i)];
        // Workers dawdle, so a caller that did not wait for them would be seen.
        if (std::this_thread::get_id() != caller) std::this_thread::sleep_for(std::chrono::microseconds(300));
      }
      if (std::this_thread::get_id() != caller) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      --inside;
    });
    EXPECT_EQ(inside.load(), 0) << c.helpers << " helpers";
    for (int i = 0; i < c.shares; ++i) ASSERT_EQ(done[static_cast<size_t>(i)].load(), 1) << i;
    EXPECT_EQ(arrivals.ids.count(caller), 1u);
    const size_t most = 1 + static_cast<size_t>(std::min({c.helpers, WorkerPool::kMostWorkers, WorkerPool::Workers()}));
    EXPECT_LE(arrivals.ids.size(), most) << c.helpers << " helpers";
  }
}

TEST(WorkerPool, IdleWorkersJoinUpToTheHelpersAsked) {
  WorkerPool::Run(1, [] {});  // started
  const int workers = WorkerPool::Workers();
  EXPECT_LE(workers, WorkerPool::kMostWorkers);
  if (workers < 2) GTEST_SKIP() << "fewer than two workers on this machine";
  // Every worker at once too: each that joins wakes the next.
  for (int helpers : {1, 2, workers}) {
    Arrivals arrivals;
    // Everyone waits until more than were asked for have come, or time runs
    // out: exactly 1 + helpers arrive, however long they wait.
    WorkerPool::Run(helpers, [&] {
      arrivals.Note();
      WaitFor([&] { return arrivals.Count() > static_cast<size_t>(helpers) + 1; }, 0.3);
    });
    // The caller waited long enough in its own part for the helpers to wake.
    EXPECT_EQ(arrivals.Count(), static_cast<size_t>(helpers) + 1) << helpers;
  }
}

// A call that waits in its own part until `want` workers have joined (or
// `seconds` have passed); the workers that came.
size_t WorkersJoining(int want, double seconds) {
  Arrivals arrivals;
  const std::thread::id caller = std::this_thread::get_id();
  WorkerPool::Run(want, [&] {
    if (std::this_thread::get_id() != caller) return arrivals.Note();
    WaitFor([&] { return arrivals.Count() >= static_cast<size_t>(want); }, seconds);
  });
  return arrivals.Count();
}

// Processor time of this process so far.
double ProcessSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

TEST(WorkerPool, WorkersJoinCallsMadeBackToBackAndAfterTheyFellAsleep) {
  WorkerPool::Run(1, [] {});  // started
  const int workers = WorkerPool::Workers();
  if (workers < 1) GTEST_SKIP() << "no workers on this machine";
  const int want = std::min(workers, 2);
  // Back to back: the workers that just left are still awake.
  for (int i = 0; i < 200; ++i) ASSERT_EQ(WorkersJoining(want, 2.0), static_cast<size_t>(want)) << i;
  // Long after: they gave up waiting, went to sleep and are woken.
  for (int i = 0; i < 3; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    ASSERT_EQ(WorkersJoining(want, 2.0), static_cast<size_t>(want)) << i;
  }
  // Idle workers take no processor time once they sleep.
  WorkersJoining(workers, 2.0);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  const double before = ProcessSeconds();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_LT(ProcessSeconds() - before, 0.05);
}

TEST(WorkerPool, NoWorkerOutlivesItsCallWhenTwoThreadsCallBackToBack) {
  constexpr int kCalls = 3000, kShares = 8;
  auto caller = [](int* failures) {
    for (int c = 0; c < kCalls; ++c) {
      std::atomic<int> next{0}, inside{0}, done{0};
      WorkerPool::Run(c % 4 + 1, [&] {
        ++inside;
        for (int i; (i = next++) < kShares;) ++done;
        --inside;
      });
      if (inside.load() != 0 || done.load() != kShares) ++*failures;
    }
  };
  int failures[2] = {0, 0};
  std::thread other(caller, &failures[1]);
  caller(&failures[0]);
  other.join();
  EXPECT_EQ(failures[0], 0);
  EXPECT_EQ(failures[1], 0);
}

TEST(WorkerPool, AThrowOnAWorkerIsDroppedAndOnTheCallerPassedOnAfterTheWorkersLeft) {
  const std::thread::id caller = std::this_thread::get_id();
  std::atomic<int> inside{0}, workersIn{0};
  bool thrown = false;
  try {
    WorkerPool::Run(3, [&] {
      ++inside;
      if (std::this_thread::get_id() == caller) {
        // Gives a worker the chance to come in first, if there is one.
        WaitFor([&] { return workersIn.load() > 0; }, WorkerPool::Workers() ? 2.0 : 0.0);
        --inside;
        throw std::runtime_error("caller");
      }
      ++workersIn;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      --inside;
      throw std::runtime_error("worker");
    });
  } catch (const std::runtime_error& e) {
    thrown = std::string(e.what()) == "caller";
    EXPECT_EQ(inside.load(), 0);
  }
  EXPECT_TRUE(thrown);
  if (WorkerPool::Workers()) EXPECT_GT(workersIn.load(), 0);
  // Still serving.
  std::atomic<int> calls{0};
  WorkerPool::Run(3, [&] { ++calls; });
  EXPECT_GE(calls.load(), 1);
}

TEST(WorkerPool, RunsNestedAndFromSeveralThreadsAtOnce) {
  constexpr int kCallers = 5, kOuter = 40, kInner = 50;
  std::vector<std::atomic<int>> done(kCallers * kOuter * kInner);
  auto caller = [&](int who) {
    std::atomic<int> outer{0};
    WorkerPool::Run(3, [&] {
      for (int o; (o = outer++) < kOuter;) {
        std::atomic<int> inner{0};
        WorkerPool::Run(2, [&] {
          for (int i; (i = inner++) < kInner;) ++done[static_cast<size_t>((who * kOuter + o) * kInner + i)];
        });
      }
    });
  };
  std::vector<std::thread> callers;
  for (int who = 1; who < kCallers; ++who) callers.emplace_back(caller, who);
  caller(0);
  for (std::thread& t : callers) t.join();
  for (size_t i = 0; i < done.size(); ++i) ASSERT_EQ(done[i].load(), 1) << i;
}

// The child's side; skipped unless started by the test below. The counter
// is made before the pool's first use, so it is destroyed after the pool.
TEST(WorkerPoolChild, UsesThePoolAndEnds) {
  const char* report = getenv("YREL_TEST_POOL_REPORT");
  if (!report) GTEST_SKIP() << "runs as the child process of the worker pool test";
  struct TasksAtTheEnd {
    std::string path;
    int before = TasksOfThisProcess();
    int workers = 0;
    ~TasksAtTheEnd() { std::ofstream(path) << before << ' ' << workers << ' ' << TasksOfThisProcess() << '\n'; }
  };
  static TasksAtTheEnd counter{report};
  std::atomic<int> calls{0};
  WorkerPool::Run(3, [&] {
    ++calls;
    WaitFor([&] { return calls.load() > 1; }, 1.0);
  });
  counter.workers = WorkerPool::Workers();
}

// Waits up to a minute for the child, killed if it hangs; it must exit with 0.
void ExpectEndsWithZero(pid_t child) {
  int status = 0;
  const bool ended = WaitFor([&] { return waitpid(child, &status, WNOHANG) == child; }, 60.0);
  if (!ended) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  }
  ASSERT_TRUE(ended) << "the child hung at its end";
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(WorkerPool, AProcessUsingItEndsWithItsWorkersGone) {
  const std::string report = yrel::testing::TestHome() + "/pool-report";
  std::vector<std::string> settings = {"YREL_TEST_POOL_REPORT=" + report};
  std::vector<char*> environment;
  for (char** entry = environ; *entry; ++entry) environment.push_back(*entry);
  for (auto& setting : settings) environment.push_back(setting.data());
  environment.push_back(nullptr);
  std::string filter = "--gtest_filter=WorkerPoolChild.UsesThePoolAndEnds";
  char self[] = "/proc/self/exe";
  char* arguments[] = {self, filter.data(), nullptr};
  pid_t child = 0;
  ASSERT_EQ(posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, arguments, environment.data()), 0);
  ExpectEndsWithZero(child);
  int before = -1, workers = -1, after = -1;
  std::ifstream(report) >> before >> workers >> after;
  ASSERT_GE(before, 1) << "no report";
  if (workers == 0) GTEST_SKIP() << "no workers on this machine";
  EXPECT_GT(workers, 0);
  // Every worker joined before the later static objects' end.
  EXPECT_LE(after, before);
}

TEST(WorkerPool, AForkedChildRunsAloneAndEnds) {
  WorkerPool::Run(3, [] {});  // workers started in this process
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    g_inForkedChild = true;
    // The workers stayed in the parent: the shares run here, and the end of
    // the process must not wait for them.
    const std::thread::id self = std::this_thread::get_id();
    std::atomic<int> calls{0}, elsewhere{0};
    WorkerPool::Run(3, [&] {
      ++calls;
      if (std::this_thread::get_id() != self) ++elsewhere;
    });
    std::exit(calls == 1 && elsewhere == 0 && WorkerPool::Workers() == 0 ? 0 : 1);
  }
  ExpectEndsWithZero(child);
}
