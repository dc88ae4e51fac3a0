#include "hardware/link/GrabBufferPool.h"

#include "platform/base/Clock.h"
#include "platform/base/EventObject.h"
#include "platform/base/KernelObject.h"
#include "platform/base/WaitableObject.h"

namespace yrel::hardware {

GrabBufferPool::GrabBufferPool() { InitializeCriticalSection(&lock_); }

GrabBufferPool::~GrabBufferPool() {
  if (freed_) CloseHandle(freed_);
  if (filled_) CloseHandle(filled_);
  DeleteCriticalSection(&lock_);
}

bool GrabBufferPool::SetUp(uint8_t* first, uint8_t* second, uint32_t size) {
  DropQueued();
  EnterCriticalSection(&lock_);
  lent_ = GrabPiece();
  count_ = 0;
  for (Buffer& b : buffers_) {
    b.address = nullptr;
    b.size = 0;
    b.use = 0;
  }
  for (uint8_t* address : {first, second})
    if (address) {
      buffers_[count_].address = address;
      buffers_[count_].size = size;
      ++count_;
    }
  size_ = size;
  if (!freed_) freed_ = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  if (!filled_) filled_ = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  const bool ok = count_ > 0 && freed_ && filled_;
  LeaveCriticalSection(&lock_);
  return ok;
}

int GrabBufferPool::BufferOf(const uint8_t* address) const {
  for (int i = 0; i < count_; ++i)
    if (address >= buffers_[i].address && address < buffers_[i].address + buffers_[i].size) return i;
  return -1;
}

uint8_t* GrabBufferPool::TakeFree(uint32_t bytes, DWORD timeoutMs, HANDLE abort) {
  const uint64_t deadline = yrel::platform::DeadlineAfter(timeoutMs);
  for (;;) {
    for (int i = 0; i < count_; ++i) {
      Buffer& b = buffers_[i];
      if (++b.use == 1) {
        if (b.size >= bytes) return b.address;
        --b.use;
        return nullptr;
      }
      --b.use;
    }
    const DWORD left = yrel::platform::MsUntil(deadline);
    HANDLE waits[2] = {freed_, abort};
    const DWORD woke = left == 0 ? WAIT_TIMEOUT : WaitForMultipleObjects(abort ? 2 : 1, waits, FALSE, left);
    if (woke == WAIT_OBJECT_0 + 1) return nullptr;
    if (woke != WAIT_OBJECT_0) {
      // One last look: a release may have come just at the deadline.
      for (int i = 0; i < count_; ++i) {
        Buffer& b = buffers_[i];
        if (++b.use == 1 && b.size >= bytes) return b.address;
        --b.use;
      }
      return nullptr;
    }
  }
}

bool GrabBufferPool::GiveBack(const uint8_t* address) {
  const int i = BufferOf(address);
  if (i < 0) return false;
  if (--buffers_[i].use == 0) SetEvent(freed_);
  return true;
}

bool GrabBufferPool::Queue(uint8_t* data, uint32_t length, uint32_t timestamps) {
  const int i = BufferOf(data);
  if (i < 0) return false;
  ++buffers_[i].use;
  EnterCriticalSection(&lock_);
  GrabPiece piece;
  piece.buffer = i;
  piece.data = data;
  piece.length = length;
  piece.timestamps = timestamps;
  serial_ = serial_ >= 0x7FFFFFFF ? 1 : serial_ + 1;
  piece.handle = serial_;
  queue_.push_back(piece);
  LeaveCriticalSection(&lock_);
  SetEvent(filled_);
  return true;
}

void GrabBufferPool::DropQueued() {
  EnterCriticalSection(&lock_);
  while (!queue_.empty()) {
    const int i = queue_.front().buffer;
    queue_.pop_front();
    if (--buffers_[i].use == 0 && freed_) SetEvent(freed_);
  }
  LeaveCriticalSection(&lock_);
}

bool GrabBufferPool::Wait(DWORD timeoutMs, const std::atomic<bool>& failed, GrabPiece* piece) {
  const uint64_t deadline = yrel::platform::DeadlineAfter(timeoutMs);
  for (;;) {
    if (failed) return false;
    EnterCriticalSection(&lock_);
    if (!queue_.empty()) {
      lent_ = queue_.front();
      queue_.pop_front();
      *piece = lent_;
      LeaveCriticalSection(&lock_);
      return true;
    }
    LeaveCriticalSection(&lock_);
    const DWORD left = yrel::platform::MsUntil(deadline);
    if (left == 0 || !filled_ || WaitForSingleObject(filled_, left) != WAIT_OBJECT_0) {
      EnterCriticalSection(&lock_);
      const bool got = !failed && !queue_.empty();
      if (got) {
        lent_ = queue_.front();
        queue_.pop_front();
        *piece = lent_;
      }
      LeaveCriticalSection(&lock_);
      return got;
    }
  }
}

bool GrabBufferPool::Release(LONG handle) {
  EnterCriticalSection(&lock_);
  if (handle == 0 || lent_.handle != handle) {
    LeaveCriticalSection(&lock_);
    return false;
  }
  const int i = lent_.buffer;
  lent_ = GrabPiece();
  LeaveCriticalSection(&lock_);
  if (--buffers_[i].use == 0) SetEvent(freed_);
  return true;
}

size_t GrabBufferPool::QueuedCount() const {
  EnterCriticalSection(&lock_);
  size_t n = queue_.size();
  LeaveCriticalSection(&lock_);
  return n;
}

}  // namespace yrel::hardware
