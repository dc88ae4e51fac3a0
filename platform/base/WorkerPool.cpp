#include "platform/base/WorkerPool.h"

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace yrel::platform {
namespace {

// How long a worker that has just left a job, or a caller waiting for its
// workers, keeps looking before it sleeps: calls made back to back then find
// the workers awake (no futex wake, no task switch), and an idle process
// stops burning processor time this soon after its last call.
constexpr std::chrono::microseconds kSpin{50};

void Relax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  __asm__ __volatile__("yield");
#endif
}

// Spins until `done()` or kSpin has passed; true when done.
template <class Done>
bool SpinFor(Done done) {
  const auto until = std::chrono::steady_clock::now() + kSpin;
  for (;;) {
    for (int i = 0; i < 16; ++i) {
      if (done()) return true;
      Relax();
    }
    if (std::chrono::steady_clock::now() > until) return done();
  }
}

// Takes `mutex`, trying a while before sleeping on it: it is held for a few
// instructions at a time, and the caller and a worker reach for it together
// at every call (a sleep there costs more than the whole call).
void Take(std::mutex& mutex) {
  for (int i = 0; i < 256; ++i) {
    if (mutex.try_lock()) return;
    Relax();
  }
  mutex.lock();
}

// Takes back the mutex `hold` has let go of.
void Retake(std::unique_lock<std::mutex>& hold) {
  std::mutex& mutex = *hold.mutex();
  Take(mutex);
  hold = std::unique_lock<std::mutex>(mutex, std::adopt_lock);
}

// Set when the pool has ended, or in a child after fork (its workers stayed
// in the parent): calls then run on the calling thread alone.
std::atomic<bool> g_workersGone{false};

// One call's work, in the caller's frame; linked while workers may join it.
struct PostedShares {
  void (*call)(void*);
  void* share;
  int welcome;  // workers that may still join
  int wakes;    // sleepers the next worker to join is to wake (one each)
  uint64_t serial;  // the call's number, which no other call has
  std::atomic<int> inside;  // workers in `call` now; changed under the mutex
  bool linked;
  PostedShares* next;
  std::condition_variable left;  // `inside` fell to 0
};

class KeptWorkers {
 public:
  // Never destroyed: a worker may still sleep on its condition variable
  // when the process ends without the workers being joined (in a child after
  // fork), and destroying it then would wait for that worker for ever.
  static KeptWorkers& Get() {
    static KeptWorkers* const pool = new KeptWorkers;
    static Ender ender{*pool};
    return *pool;
  }

  // Offers `job` to up to `helpers` idle workers (starting them on first
  // use); false when none is idle.
  bool Post(PostedShares& job, int helpers) {
    int welcome = 0, wake = 0;
    {
      Take(m_mutex);
      std::lock_guard<std::mutex> hold(m_mutex, std::adopt_lock);
      if (!m_tried) Start();
      // Workers just started count as idle: they take the job once they run.
      welcome = job.welcome = std::min(helpers, m_started - m_busy - m_promised);
      if (welcome <= 0) return false;
      job.linked = true;
      job.next = m_jobs;
      m_jobs = &job;
      m_promised += welcome;
      // Spinning workers see the count move and need no wake.
      const int spinners = std::min(welcome, m_spinning);
      m_spinning -= spinners;
      m_claimed += spinners;
      wake = welcome - spinners;
      job.wakes = std::max(wake - 1, 0);
      job.serial = m_posted.fetch_add(1, std::memory_order_release) + 1;
    }
    // One sleeper is woken here, with the mutex free; each worker that joins
    // wakes the next, so the caller pays for one wake only.
    if (wake > 0) m_wake.notify_one();
    return true;
  }

  // Lets no more workers join `job` and waits for those inside to leave.
  void Close(PostedShares& job) {
    Take(m_mutex);
    std::unique_lock<std::mutex> hold(m_mutex, std::adopt_lock);
    if (job.linked) Unlink(job);
    if (job.inside.load(std::memory_order_relaxed) != 0) {
      // Workers near their end are waited for awake; the mutex is taken
      // after, so that the last one has let go of `job` when this returns.
      hold.unlock();
      SpinFor([&] { return job.inside.load(std::memory_order_acquire) == 0; });
      Retake(hold);
    }
    job.left.wait(hold, [&] { return job.inside.load(std::memory_order_relaxed) == 0; });
  }

  int Started() {
    std::lock_guard<std::mutex> hold(m_mutex);
    return m_ending ? 0 : m_started;
  }

 private:
  KeptWorkers() = default;

  // Joins the workers at the process's end, as the statics made before the
  // pool's first use are destroyed.
  struct Ender {
    KeptWorkers& pool;
    ~Ender() {
      if (g_workersGone.exchange(true)) return;  // a forked child: nothing to join
      {
        std::lock_guard<std::mutex> hold(pool.m_mutex);
        pool.m_ending = true;
      }
      pool.m_wake.notify_all();
      for (int i = 0; i < pool.m_started; ++i) pthread_join(pool.m_threads[i], nullptr);
    }
  };

  // Under the mutex, once.
  void Start() {
    m_tried = true;
    pthread_atfork(nullptr, nullptr, [] { g_workersGone.store(true); });
    const unsigned cores = std::thread::hardware_concurrency();
    const int wanted = std::min<int>(WorkerPool::kMostWorkers, cores > 1 ? static_cast<int>(cores) - 1 : 0);
    // Workers take no signals: those go to the process's own threads.
    sigset_t all, before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    while (m_started < wanted && pthread_create(&m_threads[m_started], nullptr, &Main, this) == 0) {
      pthread_setname_np(m_threads[m_started], "yrel-worker");
      ++m_started;
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
  }

  void Unlink(PostedShares& job) {
    PostedShares** at = &m_jobs;
    while (*at != &job) at = &(*at)->next;
    *at = job.next;
    job.linked = false;
    m_promised -= job.welcome;
    job.welcome = 0;
  }

  static void* Main(void* self) {
    static_cast<KeptWorkers*>(self)->Serve();
    return nullptr;
  }

  // Under the mutex (given back meanwhile): spins until a job is posted or
  // kSpin has passed.
  void Spin(std::unique_lock<std::mutex>& hold) {
    ++m_spinning;
    const uint64_t seen = m_posted.load(std::memory_order_relaxed);
    hold.unlock();
    SpinFor([&] { return m_posted.load(std::memory_order_acquire) != seen; });
    Retake(hold);
    // Which spinner a call counted on does not matter: one of them stops.
    if (m_claimed > 0)
      --m_claimed;
    else
      --m_spinning;
  }

  // Under the mutex: the newest job open to this worker, which does not join
  // the call it has just left again (that place is kept for a worker that
  // has not been in).
  PostedShares* OpenJob(uint64_t left) {
    PostedShares* job = m_jobs;
    while (job && job->serial == left) job = job->next;
    return job;
  }

  void Serve() {
    std::unique_lock<std::mutex> hold(m_mutex);
    uint64_t left = 0;  // the serial of the job this worker has just left
    for (;;) {
      if (left && !OpenJob(left) && !m_ending) Spin(hold);
      PostedShares* open = nullptr;
      m_wake.wait(hold, [&] { return m_ending || (open = OpenJob(left)) != nullptr; });
      if (!open) return;  // ending
      PostedShares& job = *open;
      --job.welcome;
      --m_promised;
      const bool wakeNext = job.wakes > 0;
      if (wakeNext) --job.wakes;
      if (job.welcome == 0) Unlink(job);
      job.inside.fetch_add(1, std::memory_order_relaxed);
      ++m_busy;
      hold.unlock();
      if (wakeNext) m_wake.notify_one();
      try {
        job.call(job.share);
      } catch (...) {  // the share notes its own failure
      }
      Retake(hold);
      --m_busy;
      left = job.serial;
      // Notified under the mutex: the caller cannot leave (and end `job`)
      // before this thread lets go of it.
      if (job.inside.fetch_sub(1, std::memory_order_release) == 1) job.left.notify_one();
    }
  }

  std::mutex m_mutex;
  std::condition_variable m_wake;
  PostedShares* m_jobs = nullptr;
  pthread_t m_threads[WorkerPool::kMostWorkers] = {};
  int m_started = 0, m_busy = 0, m_promised = 0;  // busy: inside a job; promised: welcomed, not yet in
  int m_spinning = 0, m_claimed = 0;  // workers spinning; of those, the ones a call counts on
  std::atomic<uint64_t> m_posted{0};  // calls posted so far, watched by spinners
  bool m_tried = false, m_ending = false;
};

}  // namespace

void WorkerPool::RunShares(int helpers, void (*call)(void*), void* share) {
  helpers = std::min(helpers, kMostWorkers);
  if (helpers <= 0 || g_workersGone.load()) return call(share);
  KeptWorkers& pool = KeptWorkers::Get();
  PostedShares job{call, share, 0, 0, 0, {0}, false, nullptr, {}};
  if (!pool.Post(job, helpers)) return call(share);
  struct Leave {
    KeptWorkers& pool;
    PostedShares& job;
    ~Leave() { pool.Close(job); }
  } leave{pool, job};
  call(share);
}

int WorkerPool::Workers() { return g_workersGone.load() ? 0 : KeptWorkers::Get().Started(); }

}  // namespace yrel::platform
