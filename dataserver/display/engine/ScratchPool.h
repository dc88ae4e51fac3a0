#pragma once
// The engine's scratch pool: fixed slots of one backing block for the
// short-lived tables, rows and accumulators of a paint or a measurement,
// so that a repaint normally takes nothing from the heap. Ten small slots
// of 16384 bytes and four large ones of 77824 bytes; larger requests, and
// requests while the slots of their class are busy, come from the heap.
//
// Each thread has its own pool, set up on its first request and freed when
// the thread ends (or the library goes), so painting, preview and
// calculation threads never share a slot. Blocks are not cleared; every caller gives its blocks back before
// it returns.
#include <cstddef>

class ScratchPool {
 public:
  static constexpr std::size_t kSmallSize = 0x4000;
  static constexpr std::size_t kLargeSize = 0x13000;
  static constexpr int kSmallCount = 10;
  static constexpr int kLargeCount = 4;
  static constexpr std::size_t kBackingSize = kSmallSize * kSmallCount + kLargeSize * kLargeCount;

  // This thread's pool; null when none could be made.
  static ScratchPool* ForThisThread();
  // Threads whose pools are alive.
  static std::size_t ThreadsWithPools();
  ScratchPool();
  ~ScratchPool();
  ScratchPool(const ScratchPool&) = delete;
  ScratchPool& operator=(const ScratchPool&) = delete;

  void* Alloc(std::size_t size);
  void Free(void* block);
  int BusySlots() const;
  // Requests served by the heap since the pool was set up.
  std::size_t HeapRequests() const { return m_heapRequests; }
  bool HasBacking() const { return m_backing != nullptr; }

 private:
  unsigned char* m_backing = nullptr;
  unsigned char* m_small[kSmallCount] = {};
  unsigned char* m_large[kLargeCount] = {};
  bool m_smallBusy[kSmallCount] = {};
  bool m_largeBusy[kLargeCount] = {};
  std::size_t m_heapRequests = 0;
};

// A block of at least `size` bytes from this thread's pool, or null.
void* ScratchAlloc(std::size_t size);
// Gives back a block of ScratchAlloc; null is ignored.
void ScratchFree(void* block);

// Holds one scratch block for a scope.
class CScratchBlock {
 public:
  // Takes nothing when `take` is false.
  explicit CScratchBlock(std::size_t size, bool take = true) : m_block(take ? ScratchAlloc(size) : nullptr) {}
  ~CScratchBlock() { ScratchFree(m_block); }
  CScratchBlock(const CScratchBlock&) = delete;
  CScratchBlock& operator=(const CScratchBlock&) = delete;
  template <class T = unsigned char>
  T* Get() const { return static_cast<T*>(m_block); }
  explicit operator bool() const { return m_block != nullptr; }

 private:
  void* m_block;
};
