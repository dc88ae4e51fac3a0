/*
 * Manages one block of image sources in which m_capacity elements are constructed and the first
 * m_count are in use. New slots receive a copy of m_default through Assign, while growing,
 * removing, inserting and popping move elements with TakeOver, which carries an open lock along.
 * Growing may replace the block, so element pointers from GetAt don't outlast it.
 */
#include "dataserver/render3d/core/ImageSourceArray.h"

#include <new>

CImageSourceArray::~CImageSourceArray() { FreeBlock(); }

void CImageSourceArray::FreeBlock() {
  delete[] m_items;
  m_items = nullptr;
  m_capacity = m_count = 0;
}

bool CImageSourceArray::Reset(int n) {
  FreeBlock();
  if (n <= 0) return false;
  m_items = new (std::nothrow) CImageSource[static_cast<size_t>(n)];
  if (!m_items) return false;
  m_capacity = m_count = n;
  bool ok = true;
  for (int i = 0; i < n; ++i) ok = m_items[i].Assign(&m_default) && ok;
  return ok;
}

bool CImageSourceArray::SetSize(int n) {
  if (n < 0) return false;
  if (n == m_count) return true;
  if (n == 0) {
    FreeBlock();
    return true;
  }
  if (n < m_count) {
    // The surplus elements stay constructed and keep their interfaces until they are reused or the
    // block is freed.
    m_count = n;
    return true;
  }
  if (n > m_capacity) {
    CImageSource* block = new (std::nothrow) CImageSource[static_cast<size_t>(n)];
    if (!block) return false;
    for (int i = 0; i < m_count; ++i) {
      block[i].TakeOver(&m_items[i]);
      // TakeOver leaves the old element its references; Attach(nullptr) drops them.
      m_items[i].Attach(nullptr);
    }
    const int count = m_count;
    delete[] m_items;
    m_items = block;
    m_capacity = n;
    m_count = count;
  }
  bool ok = true;
  // Slots left over from an earlier shrink are reset to the default here too.
  for (int i = m_count; i < n; ++i) ok = m_items[i].Assign(&m_default) && ok;
  m_count = n;
  return ok;
}

bool CImageSourceArray::SetAt(int i, const CImageSource* source) {
  if (i < 0) return false;
  if (i >= m_count && !SetSize(i + 1)) return false;
  return m_items[i].Assign(source) != 0;
}

bool CImageSourceArray::SetMany(const CImageSource* const* sources, int n) {
  if (!sources) return false;
  for (int k = 0; k < n; ++k)
    if (!SetAt(k, sources[k])) return false;
  return true;
}

CImageSource* CImageSourceArray::GetAt(int i) { return i >= 0 && i < m_count ? &m_items[i] : &m_default; }

bool CImageSourceArray::RemoveAt(int i) {
  if (i < 0 || i >= m_count) return false;
  for (int k = i; k + 1 < m_count; ++k) m_items[k].TakeOver(&m_items[k + 1]);
  m_items[m_count - 1].Attach(nullptr);
  if (--m_count == 0) FreeBlock();
  return true;
}

bool CImageSourceArray::InsertAt(int i, const CImageSource* source) {
  if (i == m_count) return Append(source);
  if (i < 0 || i > m_count) return false;
  if (!SetSize(m_count + 1)) return false;
  // Runs from the end down, so each element moves before its slot is overwritten.
  for (int k = m_count - 1; k > i; --k) m_items[k].TakeOver(&m_items[k - 1]);
  m_items[i].Attach(nullptr);
  return m_items[i].Assign(source) != 0;
}

CImageSource* CImageSourceArray::PopLast() {
  if (m_count == 0) return &m_default;
  // The spare holds one element, so the next successful pop replaces what this pointer shows.
  m_spare.TakeOver(&m_items[m_count - 1]);
  m_items[m_count - 1].Attach(nullptr);
  if (--m_count == 0) FreeBlock();
  return &m_spare;
}
