#include "platform/base/WorkerPool.h"

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace yrel::platform {
namespace {

// Set when the pool has ended, or in a child after fork (its workers stayed
// in the parent): calls then run on the calling thread alone.
std::atomic<bool> g_workersGone{false};

// One call's work, in the caller's frame; linked while workers may join it.
struct PostedShares {
  void (*call)(void*);
  void* share;
  int welcome;  // workers that may still join
  int inside;   // workers in `call` now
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
    int welcome = 0;
    {
      std::lock_guard<std::mutex> hold(m_mutex);
      if (!m_tried) Start();
      // Workers just started count as idle: they take the job once they run.
      welcome = job.welcome = std::min(helpers, m_started - m_busy - m_promised);
      if (welcome <= 0) return false;
      job.linked = true;
      job.next = m_jobs;
      m_jobs = &job;
      m_promised += welcome;
    }
    // Woken with the mutex free, so that they need not wait for it one by one.
    for (int i = 0; i < welcome; ++i) m_wake.notify_one();
    return true;
  }

  // Lets no more workers join `job` and waits for those inside to leave.
  void Close(PostedShares& job) {
    std::unique_lock<std::mutex> hold(m_mutex);
    if (job.linked) Unlink(job);
    job.left.wait(hold, [&] { return job.inside == 0; });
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

  void Serve() {
    std::unique_lock<std::mutex> hold(m_mutex);
    for (;;) {
      m_wake.wait(hold, [&] { return m_ending || m_jobs; });
      if (!m_jobs) return;  // ending
      PostedShares& job = *m_jobs;
      --job.welcome;
      --m_promised;
      if (job.welcome == 0) Unlink(job);
      ++job.inside;
      ++m_busy;
      hold.unlock();
      try {
        job.call(job.share);
      } catch (...) {  // the share notes its own failure
      }
      hold.lock();
      --m_busy;
      // Notified under the mutex: the caller cannot leave (and end `job`)
      // before this thread lets go of it.
      if (--job.inside == 0) job.left.notify_one();
    }
  }

  std::mutex m_mutex;
  std::condition_variable m_wake;
  PostedShares* m_jobs = nullptr;
  pthread_t m_threads[WorkerPool::kMostWorkers] = {};
  int m_started = 0, m_busy = 0, m_promised = 0;  // busy: inside a job; promised: welcomed, not yet in
  bool m_tried = false, m_ending = false;
};

}  // namespace

void WorkerPool::RunShares(int helpers, void (*call)(void*), void* share) {
  helpers = std::min(helpers, kMostWorkers);
  if (helpers <= 0 || g_workersGone.load()) return call(share);
  KeptWorkers& pool = KeptWorkers::Get();
  PostedShares job{call, share, 0, 0, false, nullptr, {}};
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
