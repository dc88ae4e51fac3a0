#pragma once
// The transceiver's output queue: commands waiting for the next request
// block, oldest first. Appends may coalesce: a command (or multi-part group
// numbered 0..k) sent again while an earlier copy still waits updates that
// copy in place instead of queueing a second one. One lock; the filter
// appends under its own lock (filter before queue), the worker pops.
#include <deque>

#include "hardware/link/DspCommand.h"
#include "platform/base/CriticalSection.h"

namespace yrel::hardware {

class DspOutputQueue {
 public:
  DspOutputQueue();
  ~DspOutputQueue();
  DspOutputQueue(const DspOutputQueue&) = delete;
  DspOutputQueue& operator=(const DspOutputQueue&) = delete;

  // False when the command cannot be queued, or (coalescing) when its group
  // arrives out of order; the command then stays queued.
  bool Append(const DspCommand& command, bool coalesce);
  // Takes up to `max` commands, oldest first; answers how many.
  int Pop(DspCommand* out, int max);
  int Count() const;
  void Clear();

 private:
  mutable CRITICAL_SECTION lock_;
  std::deque<DspCommand> queue_;
};

}  // namespace yrel::hardware
