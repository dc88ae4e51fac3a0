#pragma once
// Spreads the correlation modules of one block over a few threads: the
// caller's thread takes modules 0, T, 2T, ..., worker t modules t, t + T, ...
// (T threads in all), and Run returns when every module has had the block.
// A module is always driven by one thread at a time and sees its blocks in
// order, so its results are those of the one-thread chain. The workers spin
// briefly between blocks before they sleep; owned by the correlator.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace correlix {

class ModuleWorkers {
 public:
  // Job k of a block; called with k = 0 .. jobs - 1.
  using Job = void (*)(void* context, size_t k);

  // `threads` counts the caller's thread; fewer are used when fewer can be started.
  explicit ModuleWorkers(int threads);
  ~ModuleWorkers();
  ModuleWorkers(const ModuleWorkers&) = delete;
  ModuleWorkers& operator=(const ModuleWorkers&) = delete;

  int Threads() const { return static_cast<int>(workers_.size()) + 1; }
  void Run(size_t jobs, Job job, void* context);

 private:
  struct Worker {
    std::atomic<uint32_t> go{0};    // blocks handed to this worker
    std::atomic<uint32_t> done{0};  // blocks it has finished
    std::thread thread;
  };
  void Loop(int index);
  void RunShare(size_t first) const;

  std::vector<std::unique_ptr<Worker>> workers_;
  std::atomic<bool> stop_{false};
  // The current block; written before the workers' go counters move on.
  size_t jobs_ = 0;
  Job job_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace correlix
