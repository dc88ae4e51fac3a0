#include "dataserver/display/engine/ScratchPool.h"

#include <cstdlib>

#include "platform/base/ModuleThreadLocal.h"

namespace {
// Not a thread_local object: that would keep the server that paints loaded.
YREL_FIRST_STATIC yrel::platform::ModuleThreadLocal<ScratchPool> g_pools;
}  // namespace

ScratchPool* ScratchPool::ForThisThread() { return g_pools.Get(); }

size_t ScratchPool::ThreadsWithPools() { return g_pools.Count(); }

ScratchPool::ScratchPool() {
  m_backing = static_cast<unsigned char*>(std::malloc(kBackingSize));
  if (!m_backing) return;
  for (int i = 0; i < kSmallCount; ++i) m_small[i] = m_backing + kSmallSize * i;
  for (int j = 0; j < kLargeCount; ++j) m_large[j] = m_backing + kSmallSize * kSmallCount + kLargeSize * j;
}

ScratchPool::~ScratchPool() { std::free(m_backing); }

void* ScratchPool::Alloc(std::size_t size) {
  if (m_backing) {
    if (size <= kSmallSize)
      for (int i = 0; i < kSmallCount; ++i)
        if (!m_smallBusy[i]) {
          m_smallBusy[i] = true;
          return m_small[i];
        }
    if (size <= kLargeSize)
      for (int j = 0; j < kLargeCount; ++j)
        if (!m_largeBusy[j]) {
          m_largeBusy[j] = true;
          return m_large[j];
        }
  }
  ++m_heapRequests;
  return std::malloc(size ? size : 1);
}

void ScratchPool::Free(void* block) {
  if (!block) return;
  for (int i = 0; i < kSmallCount; ++i)
    if (block == m_small[i]) {
      m_smallBusy[i] = false;
      return;
    }
  for (int j = 0; j < kLargeCount; ++j)
    if (block == m_large[j]) {
      m_largeBusy[j] = false;
      return;
    }
  std::free(block);
}

int ScratchPool::BusySlots() const {
  int n = 0;
  for (bool b : m_smallBusy) n += b;
  for (bool b : m_largeBusy) n += b;
  return n;
}

// Without a pool (none could be made, or static destruction has taken it)
// the heap serves; no block of a pool is ever given back then.
void* ScratchAlloc(std::size_t size) {
  if (ScratchPool* pool = ScratchPool::ForThisThread()) return pool->Alloc(size);
  return std::malloc(size ? size : 1);
}
void ScratchFree(void* block) {
  if (ScratchPool* pool = ScratchPool::ForThisThread()) return pool->Free(block);
  std::free(block);
}
