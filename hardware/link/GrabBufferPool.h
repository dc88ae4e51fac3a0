#pragma once
// The two grab buffers the transceiver reads response sets into and lends
// out in place: the worker takes a free buffer, reads a set into it and
// queues pieces of its data; the client waits for the next piece, uses it and
// releases it. A buffer is free again when neither the reader nor any queued
// or lent piece uses it (use counts change atomically).
//
// Owned by the transceiver. One worker and one client thread.
#include <atomic>
#include <cstdint>
#include <deque>

#include "platform/base/CriticalSection.h"
#include "platform/base/WinTypes.h"

namespace yrel::hardware {

struct GrabPiece {
  int buffer = -1;
  uint8_t* data = nullptr;
  uint32_t length = 0;
  uint32_t timestamps = 0;
  LONG handle = 0;  // non-zero serial of the piece
};

class GrabBufferPool {
 public:
  GrabBufferPool();
  ~GrabBufferPool();
  GrabBufferPool(const GrabBufferPool&) = delete;
  GrabBufferPool& operator=(const GrabBufferPool&) = delete;

  // Takes the link's transfer buffers; false without a buffer or events.
  bool SetUp(uint8_t* first, uint8_t* second, uint32_t size);
  uint32_t BufferSize() const { return size_; }

  // Worker side.
  // Null after the time-out, or at once when `abort` (an event) is set.
  uint8_t* TakeFree(uint32_t bytes, DWORD timeoutMs, HANDLE abort = nullptr);
  bool GiveBack(const uint8_t* address);
  bool Queue(uint8_t* data, uint32_t length, uint32_t timestamps);
  void DropQueued();

  // Client side. Wait answers false on time-out; `failed` (checked before and
  // while waiting) makes it give up at once.
  bool Wait(DWORD timeoutMs, const std::atomic<bool>& failed, GrabPiece* piece);
  bool Release(LONG handle);
  size_t QueuedCount() const;

 private:
  int BufferOf(const uint8_t* address) const;

  struct Buffer {
    uint8_t* address = nullptr;
    uint32_t size = 0;
    std::atomic<int> use{0};
  };
  Buffer buffers_[2];
  int count_ = 0;
  uint32_t size_ = 0;
  mutable CRITICAL_SECTION lock_;
  std::deque<GrabPiece> queue_;
  GrabPiece lent_;
  LONG serial_ = 0;
  HANDLE freed_ = nullptr;
  HANDLE filled_ = nullptr;
};

}  // namespace yrel::hardware
