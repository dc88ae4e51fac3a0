#pragma once
// Events and frame timestamps the transceiver collected for the client,
// oldest first. Each buffer has its own lock; any thread.
#include <deque>

#include "interfaces/hardware/YrelDspTypes.h"
#include "platform/base/CriticalSection.h"

namespace yrel::hardware {

template <class T>
class DspRecordBuffer {
 public:
  DspRecordBuffer() { InitializeCriticalSection(&lock_); }
  ~DspRecordBuffer() { DeleteCriticalSection(&lock_); }
  DspRecordBuffer(const DspRecordBuffer&) = delete;
  DspRecordBuffer& operator=(const DspRecordBuffer&) = delete;

  bool Append(const T& value) {
    EnterCriticalSection(&lock_);
    bool ok = true;
    try {
      items_.push_back(value);
    } catch (...) {
      ok = false;
    }
    LeaveCriticalSection(&lock_);
    return ok;
  }
  long Count() const {
    EnterCriticalSection(&lock_);
    long n = static_cast<long>(items_.size());
    LeaveCriticalSection(&lock_);
    return n;
  }
  // Moves the n oldest into out; refused (nothing removed) without out or
  // with fewer than n waiting.
  bool Remove(T* out, long n) {
    if (!out || n < 0) return false;
    EnterCriticalSection(&lock_);
    const bool ok = static_cast<long>(items_.size()) >= n;
    if (ok)
      for (long i = 0; i < n; ++i) {
        out[i] = items_.front();
        items_.pop_front();
      }
    LeaveCriticalSection(&lock_);
    return ok;
  }
  void Clear() {
    EnterCriticalSection(&lock_);
    items_.clear();
    LeaveCriticalSection(&lock_);
  }

 private:
  mutable CRITICAL_SECTION lock_;
  std::deque<T> items_;
};

using DspEventBuffer = DspRecordBuffer<YrelDspEvent>;
using DspTimestampBuffer = DspRecordBuffer<double>;

}  // namespace yrel::hardware
