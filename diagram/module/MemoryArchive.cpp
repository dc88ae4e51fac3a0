/*
 * Stores archive bytes in one malloc buffer with a single position shared by reading and writing.
 * SetData replaces the contents for loading, while Write extends them for storing. The position
 * stays between 0 and m_size, and m_size never exceeds m_capacity.
 */
#include "diagram/module/MemoryArchive.h"

#include <cstdlib>
#include <cstring>

#include "dataserver/foundation/ErrorRegistry.h"
#include "diagram/module/PlotwerkErrors.h"

CMemoryArchive::~CMemoryArchive() { std::free(m_buffer); }

HRESULT CMemoryArchive::SetData(const void* bytes, LONG count) {
  if (!bytes || count < 1) return RecordError(E_INVALIDARG);
  // One extra zero byte follows the data; it counts in the capacity but not in the size, so Read
  // never returns it.
  BYTE* copy = static_cast<BYTE*>(std::malloc(static_cast<size_t>(count) + 1));
  if (!copy) return RecordOutOfMemory();
  std::memcpy(copy, bytes, static_cast<size_t>(count));
  copy[count] = 0;
  std::free(m_buffer);
  m_buffer = copy;
  m_capacity = count + 1;
  m_position = 0;
  m_size = count;
  return S_OK;
}

HRESULT CMemoryArchive::Read(void* buffer, LONG count) {
  if (!buffer || count <= 0) return RecordError(E_INVALIDARG);
  // The sum is formed in 64 bits so it cannot wrap. A read crossing the end copies nothing and
  // leaves the position alone: position 6 plus 4 fails against a size of 8.
  if (static_cast<long long>(m_position) + count > m_size) return RecordError(kPlotwerkErrEndOfFile);
  std::memcpy(buffer, m_buffer + m_position, static_cast<size_t>(count));
  m_position += count;
  return S_OK;
}

HRESULT CMemoryArchive::Write(const void* buffer, LONG count) {
  if (!buffer || count <= 0) return RecordError(E_INVALIDARG);
  const long long needed = static_cast<long long>(m_position) + count;
  // Keeping one growth step below the limit lets the rounded capacity still fit a LONG.
  if (needed > INT32_MAX - kGrowth) return RecordOutOfMemory();
  if (needed > m_capacity) {
    // Rounds up to a whole step: 300 needed bytes give (300 + 255) / 256 = 2 steps, or 512.
    LONG capacity = static_cast<LONG>((needed + kGrowth - 1) / kGrowth * kGrowth);
    if (capacity == 0) capacity = kGrowth;
    BYTE* grown = static_cast<BYTE*>(std::realloc(m_buffer, static_cast<size_t>(capacity)));
    if (!grown) return RecordOutOfMemory();
    std::memset(grown + m_capacity, 0, static_cast<size_t>(capacity - m_capacity));
    m_buffer = grown;
    m_capacity = capacity;
  }
  std::memcpy(m_buffer + m_position, buffer, static_cast<size_t>(count));
  m_position += count;
  // Overwriting earlier bytes, as EndBlock does to fill in a size, must not shorten the archive.
  if (m_position > m_size) m_size = m_position;
  return S_OK;
}

HRESULT CMemoryArchive::Seek(LONG position) {
  // A position equal to the size is valid; it is where the next write appends.
  if (position < 0 || position > m_size) return RecordError(E_INVALIDARG);
  m_position = position;
  return S_OK;
}
