/*
 * Keeps a growable array of render settings beside a template record and a spare one. Growing goes
 * through Resize, which fills new entries from the template and moves the old ones into a larger
 * block, so pointers to entries do not survive it. Shrinking mostly just lowers the count.
 */
#include "dataserver/render3d/com/RenderPropertyList.h"

#include <new>
#include <utility>

CRenderPropertyList::~CRenderPropertyList() { FreeBlock(); }

void CRenderPropertyList::FreeBlock() {
  delete[] m_entries;
  m_entries = nullptr;
  m_count = 0;
}

bool CRenderPropertyList::Reset(int n) {
  FreeBlock();
  if (n <= 0) return false;
  m_entries = new (std::nothrow) CRenderPropertyData[static_cast<size_t>(n)];
  if (!m_entries) return false;
  // The count follows each filled entry, so a failed copy leaves only complete entries in the
  // list.
  for (int i = 0; i < n; ++i) {
    if (!m_entries[i].Assign(&m_template)) return false;
    m_count = i + 1;
  }
  return true;
}

bool CRenderPropertyList::Resize(int n) {
  if (n < 0) return false;
  if (n == m_count) return true;
  if (n == 0) {
    FreeBlock();
    return true;
  }
  if (n < m_count) {
    m_count = n;
    return true;
  }
  auto* block = new (std::nothrow) CRenderPropertyData[static_cast<size_t>(n)];
  if (!block) return false;
  // New entries are filled before the old ones are moved, so a failure here leaves the list
  // untouched. From 3 to 5, entries 3 and 4 are filled first, then 0 to 2 move over.
  for (int i = m_count; i < n; ++i)
    if (!block[i].Assign(&m_template)) {
      delete[] block;
      return false;
    }
  for (int i = 0; i < m_count; ++i) block[i].TakeFrom(&m_entries[i]);
  delete[] m_entries;
  m_entries = block;
  m_count = n;
  return true;
}

bool CRenderPropertyList::Holds(const CRenderPropertyData& record) const {
  return m_entries && &record >= m_entries && &record < m_entries + m_count;
}

bool CRenderPropertyList::SetAt(int i, const CRenderPropertyData& record) {
  if (i < 0) return false;
  if (i >= m_count && Holds(record)) {
    // Growing moves the entries: copy the record out of the list first.
    CRenderPropertyData copy;
    return copy.Assign(&record) && SetAt(i, copy);
  }
  // Setting index 5 in a list of 3 grows it to 6; entries 3 and 4 stay copies of the template.
  if (i >= m_count && !Resize(i + 1)) return false;
  return m_entries[i].Assign(&record) != 0;
}

bool CRenderPropertyList::SetAll(const CRenderPropertyData* records, int n) {
  if (!records) return false;
  for (int i = 0; i < n; ++i)
    if (!SetAt(i, records[i])) return false;
  return true;
}

CRenderPropertyData* CRenderPropertyList::GetAt(int i) {
  // An index outside the list gives the template, never null; a change made through that pointer
  // reaches entries added later.
  return i >= 0 && i < m_count ? &m_entries[i] : &m_template;
}

const CRenderPropertyData* CRenderPropertyList::GetAt(int i) const {
  return i >= 0 && i < m_count ? &m_entries[i] : &m_template;
}

bool CRenderPropertyList::RemoveAt(int i) {
  if (i < 0 || i >= m_count) return false;
  for (int k = i; k + 1 < m_count; ++k) m_entries[k].TakeFrom(&m_entries[k + 1]);
  if (--m_count == 0) FreeBlock();
  return true;
}

bool CRenderPropertyList::InsertAt(int i, const CRenderPropertyData& record) {
  if (i < 0 || i > m_count) return false;
  if (i == m_count) return Append(record);
  // The shift below would move a record that lies in this list, so it is copied out first.
  if (Holds(record)) {
    CRenderPropertyData copy;
    return copy.Assign(&record) && InsertAt(i, copy);
  }
  if (!Resize(m_count + 1)) return false;
  // Runs from the end so nothing is overwritten early: inserting at 1 among 3 moves 2 to 3, then 1
  // to 2.
  for (int k = m_count - 1; k > i; --k) m_entries[k].TakeFrom(&m_entries[k - 1]);
  return m_entries[i].Assign(&record) != 0;
}

bool CRenderPropertyList::Append(const CRenderPropertyData& record) { return SetAt(m_count, record); }

CRenderPropertyData* CRenderPropertyList::PopLast() {
  if (m_count <= 0) return &m_template;
  // Moved to the spare because the block may be freed next; the result holds until the next
  // PopLast reuses the spare.
  m_spare.TakeFrom(&m_entries[m_count - 1]);
  if (--m_count == 0) FreeBlock();
  return &m_spare;
}

// Exchanges the entries only; each list keeps its own template and spare.
void CRenderPropertyList::Swap(CRenderPropertyList& other) {
  std::swap(m_entries, other.m_entries);
  std::swap(m_count, other.m_count);
}
