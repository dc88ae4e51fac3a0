#include "dataserver/render3d/software/RenderDataSetArray.h"

#include <atomic>
#include <new>
#include <utility>

namespace {
std::atomic<int> g_failingAllocations{0};
}

void CRenderDataSetArray::FailNextAllocations(int count) { g_failingAllocations.store(count); }

CRenderDataSet* CRenderDataSetArray::NewBlock(int n) {
  if (g_failingAllocations.load() > 0) {
    g_failingAllocations.fetch_sub(1);
    return nullptr;
  }
  return new (std::nothrow) CRenderDataSet[static_cast<size_t>(n)];
}

CRenderDataSetArray::~CRenderDataSetArray() { RemoveAll(); }

void CRenderDataSetArray::RemoveAll() {
  delete[] m_block;
  m_block = nullptr;
  m_count = 0;
}

int CRenderDataSetArray::SetSize(int n) {
  RemoveAll();
  if (n <= 0) return 0;
  CRenderDataSet* block = NewBlock(n);
  if (!block) return 0;
  m_block = block;
  for (int i = 0; i < n; ++i) {
    if (!m_block[i].CopyFrom(&m_default)) return 0;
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
    m_count = n;
    return 1;
  }
  CRenderDataSet* block = NewBlock(n);
  if (!block) return 0;
  for (int i = 0; i < m_count; ++i) block[i].TakeFrom(&m_block[i]);
  for (int i = m_count; i < n; ++i) {
    if (!block[i].CopyFrom(&m_default)) {
      // The old elements go back where they were.
      for (int k = 0; k < m_count; ++k) m_block[k].TakeFrom(&block[k]);
      delete[] block;
      return 0;
    }
  }
  delete[] m_block;
  m_block = block;
  m_count = n;
  return 1;
}

int CRenderDataSetArray::SetAtGrow(int index, const CRenderDataSet* source) {
  if (index < 0 || !source) return 0;
  if (index >= m_count && !Resize(index + 1)) return 0;
  return m_block[index].CopyFrom(source);
}

int CRenderDataSetArray::SetFromArray(const CRenderDataSet* block, int n) {
  if (!block) return 0;
  for (int i = 0; i < n; ++i)
    if (!SetAtGrow(i, &block[i])) return 0;
  return 1;
}

CRenderDataSet* CRenderDataSetArray::GetAt(int index) {
  return index >= 0 && index < m_count ? &m_block[index] : &m_default;
}

CRenderDataSet* CRenderDataSetArray::ElementAt(int index) { return GetAt(index); }

int CRenderDataSetArray::RemoveAt(int index) {
  if (index < 0 || index >= m_count) return 0;
  for (int i = index; i + 1 < m_count; ++i) m_block[i].TakeFrom(&m_block[i + 1]);
  --m_count;
  if (m_count == 0) RemoveAll();
  return 1;
}

int CRenderDataSetArray::InsertAt(int index, const CRenderDataSet* source) {
  if (index < 0 || index > m_count || !source) return 0;
  if (index == m_count) return Add(source);
  if (!Resize(m_count + 1)) return 0;
  for (int i = m_count - 1; i > index; --i) m_block[i].TakeFrom(&m_block[i - 1]);
  return m_block[index].CopyFrom(source);
}

int CRenderDataSetArray::Add(const CRenderDataSet* source) { return SetAtGrow(m_count, source); }

CRenderDataSet* CRenderDataSetArray::RemoveLast() {
  if (m_count == 0) return &m_default;
  m_removed.TakeFrom(&m_block[m_count - 1]);
  --m_count;
  if (m_count == 0) RemoveAll();
  return &m_removed;
}

BOOL CRenderDataSetArray::Reset(int n) {
  RemoveAll();
  return n <= 0 || SetSize(n) ? TRUE : FALSE;
}

BOOL CRenderDataSetArray::Assign(const CRenderDataSetArray* other) {
  if (other == this) return TRUE;
  RemoveAll();
  if (!other || other->m_count == 0) return TRUE;
  if (!Reset(other->m_count)) return FALSE;
  for (int i = 0; i < m_count; ++i)
    if (!m_block[i].CopyFrom(&other->m_block[i])) return FALSE;
  return TRUE;
}

CRenderDataSet* CRenderDataSetArray::GetOrCreate(int index) {
  if (index < 0) return nullptr;
  if (index >= m_count && !Resize(index + 1)) return nullptr;
  return &m_block[index];
}

CRenderDataSet* CRenderDataSetArray::InsertNew(int index) {
  if (index < 0 || index > m_count) return nullptr;
  CRenderDataSet fresh;
  if (!InsertAt(index, &fresh)) return nullptr;
  return &m_block[index];
}

void CRenderDataSetArray::Swap(CRenderDataSetArray& other) {
  std::swap(m_block, other.m_block);
  std::swap(m_count, other.m_count);
}
