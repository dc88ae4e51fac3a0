#include "dataserver/render3d/core/PagedArray.h"

#include <cstring>

#include "dataserver/foundation/ErrorRegistry.h"

namespace {
constexpr size_t kOneMiB = 0x100000;
constexpr size_t kFirstCapacity = 0x4000;
}  // namespace

size_t CPagedArray::GrownCapacity(size_t capacity, size_t needed, size_t size, size_t linearStep) {
  if (size == 0) return 0;
  size_t grown;
  if (capacity == 0) {
    grown = kFirstCapacity;
  } else if (needed > kOneMiB / size) {
    grown = needed + linearStep;
    if (grown < needed) return 0;
  } else {
    grown = 2 * needed;
  }
  if (grown < needed) grown = needed;
  if (grown > static_cast<size_t>(-1) / size) return 0;
  return grown;
}

bool CPagedArray::EnsureCapacity(size_t needed, size_t size, size_t linearStep) {
  if (needed <= m_capacity && GetBase()) return true;
  const size_t capacity = GrownCapacity(m_capacity, needed, size, linearStep);
  if (capacity == 0) return RecordOutOfMemory(), false;
  if (!Commit(capacity * size)) return false;
  m_capacity = capacity;
  m_elements = GetBase();
  return true;
}

void* CPagedArray::Append(size_t n, size_t size, size_t linearStep) {
  const size_t needed = m_count + n;
  if (needed < m_count) return RecordOutOfMemory(), nullptr;
  if (!EnsureCapacity(needed, size, linearStep)) return nullptr;
  void* first = static_cast<BYTE*>(m_elements) + m_count * size;
  m_count = needed;
  return first;
}

bool CPagedArray::CopyFrom(const CPagedArray& other, size_t size) {
  if (&other == this) return true;
  Release();
  if (other.m_count == 0) return true;
  const size_t capacity = other.m_count > kFirstCapacity ? other.m_count : kFirstCapacity;
  if (capacity > static_cast<size_t>(-1) / size || !Commit(capacity * size)) return Release(), false;
  m_elements = GetBase();
  m_capacity = capacity;
  m_count = other.m_count;
  std::memcpy(m_elements, other.m_elements, m_count * size);
  return true;
}

void CPagedArray::MoveFrom(CPagedArray& other) {
  if (&other == this) return;
  CPagedBuffer::MoveFrom(other);
  m_elements = other.m_elements;
  m_count = other.m_count;
  m_cursor = other.m_cursor;
  m_capacity = other.m_capacity;
  other.m_elements = nullptr;
  other.m_count = other.m_cursor = other.m_capacity = 0;
}

void CPagedArray::Release() {
  Free();
  m_elements = nullptr;
  m_count = m_cursor = m_capacity = 0;
}
