/*
 * Commits a block on the first request, copies the caller's byte range into it and keeps it until
 * destruction or a move.
 */
#include "dataserver/render3d/stages/VirtualBlock.h"

#include <atomic>
#include <cstring>

#include "platform/base/FileMapping.h"
#include "platform/base/VirtualMemory.h"

namespace {
std::atomic<int> g_refusals{0};
}

void CVirtualBlock::RefuseNextCopies(int count) { g_refusals.store(count); }

CVirtualBlock::~CVirtualBlock() {
  if (m_block) VirtualFree(m_block, 0, MEM_RELEASE);
}

CVirtualBlock& CVirtualBlock::operator=(CVirtualBlock&& other) noexcept {
  // Without this test a self-move would release the block and then null its only pointer.
  if (this != &other) {
    if (m_block) VirtualFree(m_block, 0, MEM_RELEASE);
    m_block = other.m_block;
    other.m_block = nullptr;
  }
  return *this;
}

void* CVirtualBlock::GetExecutableCopy(const void* start, const void* end) {
  // Once a block exists the arguments are ignored, so a different range still yields the first
  // copy, patches included.
  if (m_block) return m_block;
  const char* from = static_cast<const char*>(start);
  const char* to = static_cast<const char*>(end);
  if (!from || to <= from) return nullptr;
  if (g_refusals.load() > 0) {
    g_refusals.fetch_sub(1);
    return nullptr;
  }
  const size_t size = static_cast<size_t>(to - from);
  void* block = VirtualAlloc(nullptr, size, MEM_COMMIT, PAGE_READWRITE);
  if (!block) return nullptr;
  std::memcpy(block, from, size);
  m_block = block;
  return m_block;
}
