/*
 * Keeps 32-bit values in one heap block that SetSize reallocates to the exact count on growth. Add
 * and SetAtGrow grow through SetSize, while the removing methods only lower the count and free the
 * block when it reaches 0.
 */
#include "uiroot/framework/LongArray.h"

#include <cstring>

#include "uiroot/framework/ContainerMemory.h"

namespace frontis {

CLongArray::~CLongArray() { FreeBlock(); }

void CLongArray::FreeBlock() {
  CContainerMemory::Free(m_pData);
  m_pData = nullptr;
  m_nCount = 0;
}

int CLongArray::Create(int n) {
  FreeBlock();
  // Unlike SetSize(0), which succeeds, Create(0) empties the array and answers 0.
  if (n <= 0) return 0;
  m_pData = static_cast<LONG*>(CContainerMemory::Allocate(sizeof(LONG) * static_cast<size_t>(n)));
  if (!m_pData) return 0;
  for (int i = 0; i < n; ++i) m_pData[i] = m_Default;
  m_nCount = n;
  return 1;
}

int CLongArray::SetSize(int n) {
  if (n < 0) return 0;
  if (n == 0) {
    FreeBlock();
    return 1;
  }
  if (n == m_nCount) return 1;
  auto* block = static_cast<LONG*>(CContainerMemory::Reallocate(m_pData, sizeof(LONG) * static_cast<size_t>(n)));
  if (!block) return 0;  // the old block is still held
  m_pData = block;
  // New places get the default: SetAtGrow(5, v) on two elements fills 2 to 5, then overwrites 5.
  for (int i = m_nCount; i < n; ++i) m_pData[i] = m_Default;
  m_nCount = n;
  return 1;
}

int CLongArray::SetAtGrow(int i, LONG value) {
  if (i < 0) return 0;
  if (i >= m_nCount && !SetSize(i + 1)) return 0;
  m_pData[i] = value;
  return 1;
}

int CLongArray::SetFromBuffer(const LONG* p, int n) {
  if (!p) return 0;
  // Elements behind n stay: three values written into five leave indexes 3 and 4 unchanged.
  for (int i = 0; i < n; ++i)
    if (!SetAtGrow(i, p[i])) return 0;
  return 1;
}

LONG CLongArray::GetAt(int i) const { return i < 0 || i >= m_nCount ? m_Default : m_pData[i]; }

int CLongArray::RemoveAt(int i) {
  if (i < 0 || i >= m_nCount) return 0;
  // With five elements and i = 1, the three behind it move down.
  std::memmove(m_pData + i, m_pData + i + 1, sizeof(LONG) * static_cast<size_t>(m_nCount - i - 1));
  if (--m_nCount == 0) FreeBlock();
  return 1;
}

int CLongArray::Add(LONG value) { return SetAtGrow(m_nCount, value); }

LONG CLongArray::RemoveLast() {
  if (m_nCount == 0) return m_Default;
  const LONG value = m_pData[m_nCount - 1];
  if (--m_nCount == 0) FreeBlock();
  return value;
}

}  // namespace frontis
