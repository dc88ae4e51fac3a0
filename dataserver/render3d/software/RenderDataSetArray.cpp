/*
 * Keeps a table of pointers to individually allocated data sets and owns both the table and the
 * sets. Growing and inserting build a new table and move only the pointers, so an element keeps
 * its address until it is removed or the array is emptied. m_count is the number of valid entries
 * and is raised only once an entry is in place, which keeps partly completed operations
 * consistent. Allocations go through NewTable and NewItem, where tests can make them fail.
 */
#include "dataserver/render3d/software/RenderDataSetArray.h"

#include <atomic>
#include <cstring>
#include <new>
#include <utility>

namespace {
std::atomic<int> g_failingAllocations{0};
std::atomic<int> g_passingAllocations{0};

// The passing counter is used up only while failures are pending. FailNextAllocations(1, 2) lets
// two allocations through, fails the third and leaves later ones alone.
bool AllocationFails() {
  if (g_failingAllocations.load() <= 0) return false;
  if (g_passingAllocations.load() > 0) {
    g_passingAllocations.fetch_sub(1);
    return false;
  }
  g_failingAllocations.fetch_sub(1);
  return true;
}
}  // namespace

void CRenderDataSetArray::FailNextAllocations(int count, int skip) {
  g_passingAllocations.store(skip);
  g_failingAllocations.store(count);
}

CRenderDataSet** CRenderDataSetArray::NewTable(int n) {
  if (AllocationFails()) return nullptr;
  return new (std::nothrow) CRenderDataSet*[static_cast<size_t>(n)];
}

CRenderDataSet* CRenderDataSetArray::NewItem() {
  if (AllocationFails()) return nullptr;
  return new (std::nothrow) CRenderDataSet;
}

CRenderDataSetArray::~CRenderDataSetArray() { RemoveAll(); }

void CRenderDataSetArray::RemoveAll() { Truncate(0); }

// Deletes from the end and frees the table once nothing is left; it also frees a table whose first
// element could not be made.
void CRenderDataSetArray::Truncate(int n) {
  while (m_count > n) delete m_items[--m_count];
  if (m_count == 0) {
    delete[] m_items;
    m_items = nullptr;
  }
}

bool CRenderDataSetArray::Grow(int n) {
  CRenderDataSet** table = NewTable(n);
  if (!table) return false;
  // Must come before the old table is deleted. Entries from m_count up stay unset, and nothing
  // reads them until the loop below fills them.
  if (m_count > 0) std::memcpy(table, m_items, sizeof(CRenderDataSet*) * static_cast<size_t>(m_count));
  delete[] m_items;
  m_items = table;
  // The sets made before memory runs out stay: the count says how many.
  while (m_count < n) {
    std::unique_ptr<CRenderDataSet> item(NewItem());
    if (!item || !item->CopyFrom(&m_default)) return false;
    m_items[m_count++] = item.release();
  }
  return true;
}

// Builds the longer table before touching the old one, so on failure the array is unchanged and
// the item still belongs to the caller.
bool CRenderDataSetArray::Insert(int index, CRenderDataSet* item) {
  CRenderDataSet** table = NewTable(m_count + 1);
  if (!table) return false;
  for (int i = 0; i < index; ++i) table[i] = m_items[i];
  table[index] = item;
  for (int i = index; i < m_count; ++i) table[i + 1] = m_items[i];
  delete[] m_items;
  m_items = table;
  ++m_count;
  return true;
}

// Discards the old elements first, unlike Resize, and answers 0 for n <= 0 although the array is
// then empty.
int CRenderDataSetArray::SetSize(int n) {
  RemoveAll();
  if (n <= 0) return 0;
  CRenderDataSet** table = NewTable(n);
  if (!table) return 0;
  m_items = table;
  for (int i = 0; i < n; ++i) {
    CRenderDataSet* item = NewItem();
    if (!item || !item->CopyFrom(&m_default)) {
      delete item;
      if (m_count == 0) RemoveAll();
      return 0;
    }
    m_items[i] = item;
    m_count = i + 1;
  }
  return 1;
}

int CRenderDataSetArray::Resize(int n) {
  if (n == m_count) return 1;
  if (n <= 0) {
    RemoveAll();
    return 1;
  }
  if (n < m_count) {
    Truncate(n);
    return 1;
  }
  return Grow(n) ? 1 : 0;
}

// Writing index 4 of a two-element array first makes elements 2 to 4 as copies of m_default, then
// overwrites element 4.
int CRenderDataSetArray::SetAtGrow(int index, const CRenderDataSet* source) {
  if (index < 0 || !source) return 0;
  if (index >= m_count && !Resize(index + 1)) return 0;
  return m_items[index]->CopyFrom(source);
}

// Elements from n on are kept; an n of 0 or less changes nothing and succeeds.
int CRenderDataSetArray::SetFromArray(const CRenderDataSet* block, int n) {
  if (!block) return 0;
  for (int i = 0; i < n; ++i)
    if (!SetAtGrow(i, &block[i])) return 0;
  return 1;
}

// Out of range gives the shared m_default itself, so a change made through that pointer also
// reaches elements that Grow or SetSize create later.
CRenderDataSet* CRenderDataSetArray::GetAt(int index) {
  return index >= 0 && index < m_count ? m_items[index] : &m_default;
}

CRenderDataSet* CRenderDataSetArray::ElementAt(int index) { return GetAt(index); }

int CRenderDataSetArray::RemoveAt(int index) {
  if (index < 0 || index >= m_count) return 0;
  delete m_items[index];
  // Closes the gap within the same table; its length is not reduced.
  for (int i = index; i + 1 < m_count; ++i) m_items[i] = m_items[i + 1];
  --m_count;
  if (m_count == 0) RemoveAll();
  return 1;
}

int CRenderDataSetArray::InsertAt(int index, const CRenderDataSet* source) {
  if (index < 0 || index > m_count || !source) return 0;
  std::unique_ptr<CRenderDataSet> copy(NewItem());
  if (!copy || !copy->CopyFrom(source)) return 0;
  return InsertAt(index, std::move(copy));
}

BOOL CRenderDataSetArray::InsertAt(int index, std::unique_ptr<CRenderDataSet>&& dataSet) {
  if (index < 0 || index > m_count || !dataSet) return FALSE;
  if (!Insert(index, dataSet.get())) return FALSE;
  // Released only after Insert has stored the pointer; until then the unique_ptr is the sole
  // owner, and a failure leaves it so.
  dataSet.release();
  return TRUE;
}

int CRenderDataSetArray::Add(const CRenderDataSet* source) { return SetAtGrow(m_count, source); }

CRenderDataSet* CRenderDataSetArray::RemoveLast() {
  if (m_count == 0) return &m_default;
  // The contents must be moved out before Truncate deletes the element. The returned set belongs
  // to the array and is overwritten by the next RemoveLast.
  m_removed.TakeFrom(m_items[m_count - 1]);
  Truncate(m_count - 1);
  return &m_removed;
}

BOOL CRenderDataSetArray::Reset(int n) {
  RemoveAll();
  return n <= 0 || SetSize(n) ? TRUE : FALSE;
}

BOOL CRenderDataSetArray::Assign(const CRenderDataSetArray* other) {
  if (other == this) return TRUE;
  // Runs before the null test, so a null or empty source leaves an empty array and counts as
  // success. The self test above it keeps the source from being wiped.
  RemoveAll();
  if (!other || other->m_count == 0) return TRUE;
  if (!Reset(other->m_count)) return FALSE;
  for (int i = 0; i < m_count; ++i)
    if (!m_items[i]->CopyFrom(other->m_items[i])) return FALSE;
  return TRUE;
}

CRenderDataSet* CRenderDataSetArray::GetOrCreate(int index) {
  if (index < 0) return nullptr;
  if (index >= m_count && !Grow(index + 1)) return nullptr;
  return m_items[index];
}

CRenderDataSet* CRenderDataSetArray::InsertNew(int index) {
  if (index < 0 || index > m_count) return nullptr;
  // Starts as a newly constructed set, not as a copy of m_default as in Grow.
  std::unique_ptr<CRenderDataSet> fresh(NewItem());
  if (!fresh || !InsertAt(index, std::move(fresh))) return nullptr;  // a failed insert deletes it here
  return m_items[index];
}

void CRenderDataSetArray::Swap(CRenderDataSetArray& other) {
  std::swap(m_items, other.m_items);
  std::swap(m_count, other.m_count);
}
