/*
 * Keeps the smallest key at index 0 by moving a hole through the array instead of swapping items.
 * Each move goes through Place, which also updates the record's position field, so records must be
 * at their stored addresses during Push and RemoveAt.
 */
#include "dataserver/render3d/core/IndexedHeap.h"

#include <climits>
#include <cstdlib>
#include <cstring>

CIndexedHeap::~CIndexedHeap() { std::free(m_items); }

BOOL CIndexedHeap::Push(void* record, float key) {
  if (m_count == m_capacity) {
    if (m_capacity > INT_MAX / 2) return FALSE;
    const int capacity = m_capacity == 0 ? 128 : m_capacity * 2;
    void* grown = std::realloc(m_items, sizeof(Item) * static_cast<size_t>(capacity));
    if (!grown) return FALSE;
    m_items = static_cast<Item*>(grown);
    m_capacity = capacity;
  }
  int n = m_count++;
  while (n > 0) {
    const int parent = (n - 1) / 2;
    if (!(key < m_items[parent].key)) break;
    Place(n, m_items[parent]);
    n = parent;
  }
  Place(n, Item{record, key});
  return TRUE;
}

void* CIndexedHeap::RemoveAt(int index) {
  const int last = m_count - 1;
  if (last < 0 || index < 0 || index > last) return nullptr;
  void* result = m_items[index].record;
  int hole = index;
  for (;;) {
    const int right = 2 * hole + 2;
    // Both children lie before the last item, so the smaller one moves up. When `right` equals
    // `last`, only the left one does, as the last item is placed separately.
    if (right < last) {
      const int child = m_items[right - 1].key < m_items[right].key ? right - 1 : right;
      Place(hole, m_items[child]);
      hole = child;
    } else {
      if (right == last) {
        Place(hole, m_items[right - 1]);
        hole = right - 1;
      }
      break;
    }
  }
  --m_count;
  if (hole == last) return result;
  // The last item fills the hole and rises to its place.
  const Item moved = m_items[last];
  // The last item may come from another branch with a smaller key, so it can rise even above
  // `index`.
  int n = hole;
  while (n > 0) {
    const int parent = (n - 1) / 2;
    if (!(moved.key < m_items[parent].key)) break;
    Place(n, m_items[parent]);
    n = parent;
  }
  Place(n, moved);
  return result;
}

void CIndexedHeap::Free() {
  std::free(m_items);
  m_items = nullptr;
  m_count = m_capacity = 0;
}

void CIndexedHeap::ShiftRecords(ptrdiff_t delta) {
  for (int i = 0; i < m_count; ++i) m_items[i].record = static_cast<BYTE*>(m_items[i].record) + delta;
}
