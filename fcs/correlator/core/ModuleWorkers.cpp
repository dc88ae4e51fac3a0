#include "fcs/correlator/core/ModuleWorkers.h"

#include <algorithm>
#include <system_error>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace correlix {
namespace {

void Pause() {
#if defined(__x86_64__) || defined(__i386__)
  _mm_pause();
#else
  std::this_thread::yield();
#endif
}

// Blocks follow each other within microseconds while data stream in, so a
// short spin saves a sleep and a wake-up per block.
constexpr int kSpins = 20000;

// Waits until `value` differs from `seen`; returns the new value.
uint32_t AwaitChange(const std::atomic<uint32_t>& value, uint32_t seen) {
  for (int i = 0; i < kSpins; ++i) {
    const uint32_t now = value.load(std::memory_order_acquire);
    if (now != seen) return now;
    Pause();
  }
  for (;;) {
    value.wait(seen, std::memory_order_acquire);
    const uint32_t now = value.load(std::memory_order_acquire);
    if (now != seen) return now;
  }
}

}  // namespace

ModuleWorkers::ModuleWorkers(int threads) {
  for (int t = 1; t < threads; ++t) {
    auto worker = std::make_unique<Worker>();
    try {
      const int index = static_cast<int>(workers_.size());
      Worker* w = worker.get();
      workers_.push_back(std::move(worker));
      w->thread = std::thread([this, index] { Loop(index); });
    } catch (const std::system_error&) {
      workers_.pop_back();
      break;
    }
  }
}

ModuleWorkers::~ModuleWorkers() {
  stop_.store(true, std::memory_order_release);
  for (auto& w : workers_) {
    w->go.fetch_add(1, std::memory_order_release);
    w->go.notify_one();
  }
  for (auto& w : workers_) w->thread.join();
}

void ModuleWorkers::RunShare(size_t first) const {
  const size_t step = workers_.size() + 1;
  for (size_t k = first; k < jobs_; k += step) job_(context_, k);
}

void ModuleWorkers::Loop(int index) {
  Worker& self = *workers_[static_cast<size_t>(index)];
  uint32_t seen = 0;
  for (;;) {
    seen = AwaitChange(self.go, seen);
    if (stop_.load(std::memory_order_acquire)) return;
    RunShare(static_cast<size_t>(index) + 1);
    self.done.store(seen, std::memory_order_release);
    self.done.notify_one();
  }
}

void ModuleWorkers::Run(size_t jobs, Job job, void* context) {
  jobs_ = jobs;
  job_ = job;
  context_ = context;
  // Workers without a module in this block are not woken.
  const size_t busy = jobs > 1 ? std::min(workers_.size(), jobs - 1) : 0;
  for (size_t t = 0; t < busy; ++t) {
    workers_[t]->go.fetch_add(1, std::memory_order_release);
    workers_[t]->go.notify_one();
  }
  RunShare(0);
  for (size_t t = 0; t < busy; ++t) {
    Worker& w = *workers_[t];
    const uint32_t target = w.go.load(std::memory_order_relaxed);
    uint32_t now = w.done.load(std::memory_order_acquire);
    while (now != target) now = AwaitChange(w.done, now);
  }
}

}  // namespace correlix
