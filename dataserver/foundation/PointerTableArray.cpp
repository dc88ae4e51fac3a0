#include "dataserver/foundation/PointerTableArray.h"

#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <vector>

CPointerTableArray::~CPointerTableArray() { CPointerTableArray::Free(); }

void CPointerTableArray::Free() {
  std::free(m_block);
  std::free(m_tables);
  std::free(m_sizes);
  m_block = nullptr;
  m_tables = nullptr;
  m_sizes = nullptr;
  m_root = nullptr;
  m_dimensionCount = 0;
  m_elementSize = 0;
}

int CPointerTableArray::GetDimension(int index) const {
  return index >= 0 && index < m_dimensionCount ? m_sizes[index] : 0;
}

void* CPointerTableArray::Create(int elementSize, int dimensionCount, ...) {
  Free();
  if (elementSize <= 0 || dimensionCount <= 0) return nullptr;
  std::vector<int> outer(static_cast<size_t>(dimensionCount));
  va_list args;
  va_start(args, dimensionCount);
  for (int i = 0; i < dimensionCount; ++i) outer[i] = va_arg(args, int);
  va_end(args);
  // Elements and pointer counts, with overflow checks.
  size_t elements = 1, pointers = 0, rowsAbove = 1;
  for (int i = 0; i < dimensionCount; ++i) {
    if (outer[i] <= 0) return nullptr;
    if (elements > SIZE_MAX / static_cast<size_t>(outer[i])) return nullptr;
    elements *= static_cast<size_t>(outer[i]);
    if (i + 1 < dimensionCount) {
      rowsAbove *= static_cast<size_t>(outer[i]);
      pointers += rowsAbove;
    }
  }
  if (elements > SIZE_MAX / static_cast<size_t>(elementSize)) return nullptr;
  m_sizes = static_cast<int*>(std::malloc(sizeof(int) * static_cast<size_t>(dimensionCount)));
  m_block = std::calloc(elements, static_cast<size_t>(elementSize));
  m_tables = pointers ? static_cast<void**>(std::malloc(sizeof(void*) * pointers)) : nullptr;
  if (!m_sizes || !m_block || (pointers && !m_tables)) {
    Free();
    return nullptr;
  }
  m_dimensionCount = dimensionCount;
  m_elementSize = static_cast<size_t>(elementSize);
  for (int i = 0; i < dimensionCount; ++i) m_sizes[i] = outer[dimensionCount - 1 - i];
  if (dimensionCount == 1) {
    m_root = m_block;
    return m_root;
  }
  // Level l (0 = outermost) holds one pointer per index prefix of length l + 1.
  void** level = m_tables;
  size_t count = static_cast<size_t>(outer[0]);
  for (int l = 0; l + 1 < dimensionCount; ++l) {
    void** next = level + count;
    const bool last = l + 2 == dimensionCount;
    const size_t fan = static_cast<size_t>(outer[l + 1]);
    for (size_t i = 0; i < count; ++i)
      level[i] = last ? static_cast<void*>(static_cast<char*>(m_block) + i * fan * m_elementSize)
                      : static_cast<void*>(next + i * fan);
    level = next;
    count *= fan;
  }
  m_root = m_tables;
  return m_root;
}
