#include "fcs/correlator/core/ModuleWorkers.h"

#include <system_error>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace correlix {

void SpinPause() {
#if defined(__x86_64__) || defined(__i386__)
  _mm_pause();
#else
  std::this_thread::yield();
#endif
}

namespace {

// Blocks follow each other within microseconds while data stream in, so a
// short spin saves a sleep and a wake-up per block.
constexpr int kSpins = 20000;

template <class T>
T AwaitChange(const std::atomic<T>& value, T seen) {
  for (int i = 0; i < kSpins; ++i) {
    const T now = value.load(std::memory_order_acquire);
    if (now != seen) return now;
    SpinPause();
  }
  for (;;) {
    value.wait(seen, std::memory_order_acquire);
    const T now = value.load(std::memory_order_acquire);
    if (now != seen) return now;
  }
}

uint32_t RoundOf(uint64_t state) { return static_cast<uint32_t>(state >> 32); }
size_t NextOf(uint64_t state) { return static_cast<size_t>((state >> 16) & 0xFFFF); }
size_t JobsOf(uint64_t state) { return static_cast<size_t>(state & 0xFFFF); }

}  // namespace

ModuleWorkers::ModuleWorkers(int threads) {
  for (int t = 1; t < threads; ++t) {
    try {
      threads_.emplace_back([this] { Loop(); });
    } catch (const std::system_error&) {
      break;
    }
  }
}

ModuleWorkers::~ModuleWorkers() {
  stop_.store(true, std::memory_order_release);
  state_.fetch_add(uint64_t{1} << 32, std::memory_order_release);
  state_.notify_all();
  for (auto& t : threads_) t.join();
}

void ModuleWorkers::Work(uint32_t round) {
  uint64_t s = state_.load(std::memory_order_acquire);
  for (;;) {
    if (RoundOf(s) != round || NextOf(s) >= JobsOf(s)) return;
    if (!state_.compare_exchange_weak(s, s + (uint64_t{1} << 16), std::memory_order_acq_rel,
                                      std::memory_order_acquire))
      continue;
    // The round cannot end before this job is done, so job_ is still its own.
    job_(context_, NextOf(s));
    if (done_.fetch_add(1, std::memory_order_acq_rel) + 1 == JobsOf(s)) done_.notify_one();
    s = state_.load(std::memory_order_acquire);
  }
}

void ModuleWorkers::Loop() {
  // From the state the workers were made with: a thread that starts late
  // still sees every change since.
  uint64_t seen = 0;
  for (;;) {
    seen = AwaitChange(state_, seen);
    if (stop_.load(std::memory_order_acquire)) return;
    Work(RoundOf(seen));
  }
}

void ModuleWorkers::Run(size_t jobs, Job job, void* context) {
  if (jobs == 0) return;
  job_ = job;
  context_ = context;
  done_.store(0, std::memory_order_relaxed);
  const uint32_t round = RoundOf(state_.load(std::memory_order_relaxed)) + 1;
  state_.store((uint64_t{round} << 32) | jobs, std::memory_order_release);
  if (jobs > 1) state_.notify_all();
  Work(round);
  uint32_t now = done_.load(std::memory_order_acquire);
  while (now != jobs) now = AwaitChange(done_, now);
}

}  // namespace correlix
