#include "hardware/link/DspOutputQueue.h"

#include <new>

namespace yrel::hardware {

DspOutputQueue::DspOutputQueue() { InitializeCriticalSection(&lock_); }
DspOutputQueue::~DspOutputQueue() { DeleteCriticalSection(&lock_); }

bool DspOutputQueue::Append(const DspCommand& command, bool coalesce) {
  EnterCriticalSection(&lock_);
  try {
    queue_.push_back(command);
  } catch (const std::bad_alloc&) {
    LeaveCriticalSection(&lock_);
    return coalesce;  // a coalescing command that cannot queue is dropped
  }
  bool accepted = true;
  if (coalesce) {
    const int id = command.Id();
    const int k = command.Number();
    const size_t end = queue_.size();
    // The new group: commands of this identifier numbered k, k-1, ..., 0 that end here.
    size_t start = end - 1;
    bool complete = k == 0;
    int expect = k - 1;
    while (!complete && start > 0) {
      const DspCommand& before = queue_[start - 1];
      if (before.Id() != id) break;
      if (before.Number() != expect) {
        accepted = false;
        break;
      }
      --start;
      complete = expect == 0;
      --expect;
    }
    if (accepted && complete && start >= size_t(k) + 1) {
      const size_t earlier = start - (size_t(k) + 1);
      bool match = true;
      for (int n = 0; n <= k && match; ++n) {
        const DspCommand& c = queue_[earlier + n];
        match = c.Id() == id && c.Number() == n;
      }
      if (match) {
        for (int n = 0; n <= k; ++n) {
          DspCommand& target = queue_[earlier + n];
          const DspCommand& source = queue_[start + n];
          for (int p = 0; p < 7; ++p) target.parameters[p] = source.parameters[p];
        }
        queue_.erase(queue_.begin() + static_cast<long>(start), queue_.end());
      }
    }
  }
  LeaveCriticalSection(&lock_);
  return accepted;
}

int DspOutputQueue::Pop(DspCommand* out, int max) {
  EnterCriticalSection(&lock_);
  int n = 0;
  while (n < max && !queue_.empty()) {
    out[n++] = queue_.front();
    queue_.pop_front();
  }
  LeaveCriticalSection(&lock_);
  return n;
}

int DspOutputQueue::Count() const {
  EnterCriticalSection(&lock_);
  int n = static_cast<int>(queue_.size());
  LeaveCriticalSection(&lock_);
  return n;
}

void DspOutputQueue::Clear() {
  EnterCriticalSection(&lock_);
  queue_.clear();
  LeaveCriticalSection(&lock_);
}

}  // namespace yrel::hardware
