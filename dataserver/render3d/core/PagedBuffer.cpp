#include "dataserver/render3d/core/PagedBuffer.h"

#include <cstring>

#include "dataserver/foundation/ErrorRegistry.h"
#include "platform/base/FileMapping.h"
#include "platform/base/SystemInfo.h"
#include "platform/base/VirtualMemory.h"

size_t GetPageSize() {
  static const size_t page = [] {
    SYSTEM_INFO info{};
    GetSystemInfo(&info);
    return static_cast<size_t>(info.dwPageSize);
  }();
  return page;
}

size_t RoundToPages(size_t bytes) {
  const size_t page = GetPageSize();
  if (page == 0) return bytes;
  if (bytes > static_cast<size_t>(-1) - page) return 0;
  return (bytes + page - 1) / page * page;
}

BOOL CPagedBuffer::Reserve(size_t bytes) {
  const size_t wanted = RoundToPages(bytes);
  if (bytes && !wanted) return RecordOutOfMemory(), FALSE;
  if (wanted <= m_reserved) return TRUE;
  void* region = VirtualAlloc(nullptr, wanted, MEM_RESERVE, PAGE_NOACCESS);
  if (!region) return RecordOutOfMemory(), FALSE;
  if (m_committed) {
    void* committed = VirtualAlloc(region, m_committed, MEM_COMMIT, PAGE_READWRITE);
    if (committed != region) {
      if (committed) VirtualFree(committed, m_committed, MEM_DECOMMIT);
      VirtualFree(region, 0, MEM_RELEASE);
      if (committed) return RecordError(E_UNEXPECTED), FALSE;
      return RecordOutOfMemory(), FALSE;
    }
    ++m_commitCalls;
    std::memcpy(region, m_base, m_committed);
  }
  if (m_base) VirtualFree(m_base, 0, MEM_RELEASE);
  m_base = region;
  m_reserved = wanted;
  return TRUE;
}

void* CPagedBuffer::Commit(size_t bytes) {
  if (bytes <= m_committed) return m_base;
  const size_t wanted = RoundToPages(bytes);
  if (!wanted) return RecordOutOfMemory(), nullptr;
  // Growing past the reservation reserves twice what it held (address
  // space is plentiful), so that a growing block moves only now and then.
  if (wanted > m_reserved) {
    const size_t doubled = m_reserved <= static_cast<size_t>(-1) / 4 ? 2 * m_reserved : 0;
    if (!Reserve(doubled > wanted ? doubled : wanted)) return nullptr;
  }
  if (wanted > m_committed) {
    BYTE* start = static_cast<BYTE*>(m_base) + m_committed;
    void* committed = VirtualAlloc(start, wanted - m_committed, MEM_COMMIT, PAGE_READWRITE);
    if (committed != start) {
      if (committed) {
        VirtualFree(committed, wanted - m_committed, MEM_DECOMMIT);
        return RecordError(E_UNEXPECTED), nullptr;
      }
      return RecordOutOfMemory(), nullptr;
    }
    ++m_commitCalls;
    m_committed = wanted;
  }
  return m_base;
}

void CPagedBuffer::Free() {
  if (m_base) {
    if (m_committed) VirtualFree(m_base, m_committed, MEM_DECOMMIT);
    VirtualFree(m_base, 0, MEM_RELEASE);
  }
  m_base = nullptr;
  m_reserved = m_committed = 0;
}

void CPagedBuffer::MoveFrom(CPagedBuffer& other) {
  if (&other == this) return;
  Free();
  m_reserved = other.m_reserved;
  m_committed = other.m_committed;
  m_base = other.m_base;
  other.m_reserved = other.m_committed = 0;
  other.m_base = nullptr;
}
