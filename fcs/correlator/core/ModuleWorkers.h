#pragma once
// Spreads the jobs of one block (the channels' decoding, then the
// correlation modules) over the caller's thread and a few worker threads:
// every thread takes the next job not yet taken until none is left, and Run
// returns when all are done. A module is driven by one thread at a time and
// sees its blocks in order, so its results are those of the one-thread
// chain. The workers spin briefly between blocks before they sleep; owned
// by the correlator.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

namespace correlix {

// One short wait of a spinning thread.
void SpinPause();

class ModuleWorkers {
 public:
  // Job k of a block; called with k = 0 .. jobs - 1.
  using Job = void (*)(void* context, size_t k);
  static constexpr size_t kMaxJobs = 0xFFFF;

  // `threads` counts the caller's thread; fewer are used when fewer can be started.
  explicit ModuleWorkers(int threads);
  ~ModuleWorkers();
  ModuleWorkers(const ModuleWorkers&) = delete;
  ModuleWorkers& operator=(const ModuleWorkers&) = delete;

  int Threads() const { return static_cast<int>(threads_.size()) + 1; }
  // At most kMaxJobs jobs.
  void Run(size_t jobs, Job job, void* context);

 private:
  void Loop();
  // Takes and runs jobs of the round `round` while any is left.
  void Work(uint32_t round);

  // Round number (high 32 bits), next job (bits 16..31), job count (low 16
  // bits) in one word, so that a thread late from an earlier round can never
  // take a job of the current one.
  std::atomic<uint64_t> state_{0};
  std::atomic<uint32_t> done_{0};
  std::atomic<bool> stop_{false};
  // The current round's job; written before state_ announces the round.
  Job job_ = nullptr;
  void* context_ = nullptr;
  std::vector<std::thread> threads_;
};

}  // namespace correlix
