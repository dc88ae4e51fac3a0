/*
 * Grows a block inside reserved address space: Commit makes pages usable and calls Reserve when
 * the reservation is too small. Pointers into the block stay valid until Reserve has to move it.
 */
#include "dataserver/render3d/core/ReservedArray.h"

#include <cstring>

#include "dataserver/foundation/ErrorRegistry.h"
#include "platform/base/FileMapping.h"
#include "platform/base/VirtualMemory.h"

namespace {

constexpr size_t kPage = 4096;

size_t WholePages(size_t bytes) { return (bytes + kPage - 1) / kPage * kPage; }

}  // namespace

BOOL CReservedArray::Reserve(size_t bytes) {
  // Rounding up adds up to a page, which would wrap around for sizes this close to the maximum.
  if (bytes > static_cast<size_t>(-1) - kPage) return RecordOutOfMemory(), FALSE;
  const size_t wanted = WholePages(bytes);
  if (wanted <= m_reserved) return TRUE;
  void* region = VirtualAlloc(nullptr, wanted, MEM_RESERVE, PAGE_NOACCESS);
  if (!region) return RecordOutOfMemory(), FALSE;
  // The old block is left alone until the new region is committed and filled, so a failure here
  // loses nothing.
  if (m_committed) {
    void* committed = VirtualAlloc(region, m_committed, MEM_COMMIT, PAGE_READWRITE);
    if (committed != region) {
      VirtualFree(region, 0, MEM_RELEASE);
      if (committed) return RecordError(E_UNEXPECTED), FALSE;
      return RecordOutOfMemory(), FALSE;
    }
    std::memcpy(region, m_base, m_committed);
  }
  if (m_base) VirtualFree(m_base, 0, MEM_RELEASE);
  m_base = region;
  m_elements = region;
  m_reserved = wanted;
  return TRUE;
}

void* CReservedArray::Commit(size_t bytes) {
  if (bytes <= m_committed) return m_base;
  if (bytes > m_reserved && !Reserve(bytes)) return nullptr;
  const size_t wanted = WholePages(bytes);
  // Computed after Reserve, which may have changed the base. Only the pages past the committed
  // part are requested.
  BYTE* start = static_cast<BYTE*>(m_base) + m_committed;
  void* committed = VirtualAlloc(start, wanted - m_committed, MEM_COMMIT, PAGE_READWRITE);
  if (committed != start) {
    if (committed) return RecordError(E_UNEXPECTED), nullptr;
    return RecordOutOfMemory(), nullptr;
  }
  m_committed = wanted;
  return m_base;
}

void CReservedArray::Release() {
  if (m_base) VirtualFree(m_base, 0, MEM_RELEASE);
  m_base = nullptr;
  m_elements = nullptr;
  m_reserved = m_committed = 0;
  m_count = m_cursor = m_capacity = 0;
}
