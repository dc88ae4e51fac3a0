#pragma once
// CIndexedHeap: a min-heap of (record, key) items in an implicit two-child
// tree, the smallest key on top. Every record keeps its own item index in a
// signed 32-bit position field (at a fixed byte offset inside the record),
// so that an item can be removed from anywhere when its key changes.
// Items hold the whole record pointer; a mesh store that moves its records
// corrects them (ShiftRecords).
//
// Owner: the surface builder that embeds it, on one thread. Only Push can
// fail (the item array cannot grow); the heap is then unchanged.
#include <cstddef>

#include "platform/base/WinTypes.h"

class CIndexedHeap {
 public:
  struct Item {
    void* record;
    float key;
  };

  // positionOffset: where the record's position field lies.
  explicit CIndexedHeap(size_t positionOffset) : m_positionOffset(positionOffset) {}
  ~CIndexedHeap();
  CIndexedHeap(const CIndexedHeap&) = delete;
  CIndexedHeap& operator=(const CIndexedHeap&) = delete;

  BOOL Push(void* record, float key);
  // The removed item's record; null for an empty heap or an index outside
  // 0..count-1.
  void* RemoveAt(int index);
  // Frees the item array; count and capacity 0.
  void Free();

  int GetCount() const { return m_count; }
  const Item* GetItems() const { return m_items; }
  Item* GetItems() { return m_items; }
  // Adds `delta` bytes to every record pointer (the records moved).
  void ShiftRecords(ptrdiff_t delta);

 private:
  LONG& Position(void* record) const {
    return *reinterpret_cast<LONG*>(static_cast<BYTE*>(record) + m_positionOffset);
  }
  void Place(int index, const Item& item) {
    m_items[index] = item;
    Position(item.record) = index;
  }

  int m_count = 0;
  int m_capacity = 0;
  Item* m_items = nullptr;
  size_t m_positionOffset;
};
