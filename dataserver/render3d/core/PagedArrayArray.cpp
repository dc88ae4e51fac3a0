#include "dataserver/render3d/core/PagedArrayArray.h"

#include <new>

CPagedArrayArray::~CPagedArrayArray() {
  FreeBlock();
  m_default.Release();
  m_scratch.Release();
}

void CPagedArrayArray::FreeBlock() {
  delete[] m_data;  // each element frees its buffer
  m_data = nullptr;
  m_size = m_capacity = 0;
}

bool CPagedArrayArray::CopyInto(CPagedArray& slot, const CPagedArray* source) {
  if (!source) return slot.Release(), true;
  return slot.CopyFrom(*source, sizeof(void*));
}

int CPagedArrayArray::Allocate(int count) {
  FreeBlock();
  if (count <= 0) return 0;
  m_data = new (std::nothrow) CPagedArray[static_cast<size_t>(count)];
  if (!m_data) return 0;
  m_size = m_capacity = count;
  for (int i = 0; i < count; ++i)
    if (!CopyInto(m_data[i], &m_default)) return 0;
  return 1;
}

int CPagedArrayArray::SetSize(int count) {
  if (count == m_size) return 1;
  if (count <= 0) return FreeBlock(), 1;
  if (count < m_size) {
    // The elements behind stay allocated until the block is freed.
    for (int i = count; i < m_size; ++i) m_data[i].Release();
    m_size = count;
    return 1;
  }
  if (count > m_capacity) {
    auto* block = new (std::nothrow) CPagedArray[static_cast<size_t>(count)];
    if (!block) return 0;
    for (int i = 0; i < m_size; ++i) block[i].MoveFrom(m_data[i]);
    delete[] m_data;
    m_data = block;
    m_capacity = count;
  }
  for (int i = m_size; i < count; ++i)
    if (!CopyInto(m_data[i], &m_default)) return 0;
  m_size = count;
  return 1;
}

int CPagedArrayArray::SetAtGrow(int index, const CPagedArray* source) {
  if (index < 0) return 0;
  if (index >= m_size && !SetSize(index + 1)) return 0;
  return CopyInto(m_data[index], source && source->m_count ? source : nullptr) ? 1 : 0;
}

int CPagedArrayArray::SetFromBuffer(const CPagedArray* elements, int count) {
  if (!elements) return 0;
  for (int i = 0; i < count; ++i)
    if (!SetAtGrow(i, &elements[i])) return 0;
  return 1;
}

CPagedArray& CPagedArrayArray::GetAt(int index) {
  return index >= 0 && index < m_size ? m_data[index] : m_default;
}

int CPagedArrayArray::RemoveAt(int index) {
  if (index < 0 || index >= m_size) return 0;
  for (int i = index; i + 1 < m_size; ++i) m_data[i].MoveFrom(m_data[i + 1]);
  m_data[m_size - 1].Release();
  if (--m_size == 0) FreeBlock();
  return 1;
}

int CPagedArrayArray::InsertAt(int index, const CPagedArray* source) {
  if (index < 0 || index > m_size) return 0;
  if (index == m_size) return Add(source);
  if (!SetSize(m_size + 1)) return 0;
  for (int i = m_size - 1; i > index; --i) m_data[i].MoveFrom(m_data[i - 1]);
  return CopyInto(m_data[index], source) ? 1 : 0;
}

CPagedArray& CPagedArrayArray::RemoveLast() {
  if (m_size == 0) return m_default;
  m_scratch.MoveFrom(m_data[m_size - 1]);
  if (--m_size == 0) FreeBlock();
  return m_scratch;
}
