#pragma once
// A few worker threads kept for the process, for work that splits into
// shares taken in turn (each caller's function pulls the next share itself,
// from an atomic counter, until none is left).
//
// The calling thread always takes part, so the work gets done even when no
// worker is free or none could be started. A call returns only once every
// worker that joined it has left its function: nothing posted outlives the
// call, so code of a library unloaded after it is never run, and its frame
// may hold everything the shares use. Workers that have not joined by the
// time the caller has finished its own part do not join at all (a worker
// the machine wakes late costs nothing).
//
// Workers are started on first use, at most kMostWorkers. One that has left
// a call looks for the next for some tens of microseconds (calls made back
// to back need no wake), then sleeps on a condition variable; a caller wakes
// one sleeper and each worker that joins wakes the next. They are joined
// when the process ends (during static destruction, before anything
// constructed ahead of the pool's first use is destroyed). A call made once
// they are gone, or in a child after fork, runs on the calling thread alone.
//
// A share that throws on a worker is dropped there (the function should
// note its own failures); one that throws on the calling thread is passed
// on after the workers have left. Shares should keep no thread_local
// objects with destructors on workers: those would live until the process
// ends.
#include <type_traits>

namespace yrel::platform {

class WorkerPool {
 public:
  static constexpr int kMostWorkers = 4;

  // Calls `share()` on this thread and on up to `helpers` idle workers side
  // by side; returns when all these calls have returned.
  template <class Share>
  static void Run(int helpers, Share&& share) {
    RunShares(helpers, [](void* s) { (*static_cast<std::remove_reference_t<Share>*>(s))(); },
              const_cast<void*>(static_cast<const void*>(&share)));
  }

  // Workers started so far (and not yet ended).
  static int Workers();

 private:
  static void RunShares(int helpers, void (*call)(void*), void* share);
};

}  // namespace yrel::platform
