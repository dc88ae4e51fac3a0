#pragma once
// CGrowArray<T>: a growable array of values (numbers, fixed records, records
// with text fields) with no spare capacity: every growth allocates a block of
// exactly the new count and copies. Every operation is virtual and growth
// always goes through SetSize. Results are 1 for success and 0 for failure;
// nothing throws. An index out of range reads the default element.
//
// Owner: the command group or root object that embeds it; main thread only.
// The destructor destroys the elements and frees the block.
#include <new>
#include <type_traits>

#include "uiroot/framework/ContainerMemory.h"

namespace frontis {

template <class T>
class CGrowArray {
 public:
  CGrowArray() = default;
  explicit CGrowArray(const T& defaultElement) : m_Default(defaultElement) {}
  CGrowArray(const CGrowArray&) = delete;
  CGrowArray& operator=(const CGrowArray&) = delete;
  virtual ~CGrowArray() { FreeBlock(); }

  // Frees the storage; for n > 0 a block of n default elements.
  virtual int Create(int n) {
    FreeBlock();
    if (n <= 0) return 0;
    T* block = Fill(nullptr, 0, n);
    if (!block) return 0;
    Take(block, n);
    return 1;
  }

  virtual int SetSize(int n) {
    if (n < 0) return 0;
    if (n == m_nCount) return 1;
    if (n == 0) {
      FreeBlock();
      return 1;
    }
    if (n < m_nCount) {  // the block and the elements behind the count stay
      m_nCount = n;
      return 1;
    }
    T* block = Fill(m_pData, m_nCount, n);
    if (!block) return 0;
    Take(block, n);
    return 1;
  }

  virtual int SetAtGrow(int i, const T& e) {
    if (i < 0) return 0;
    if (i >= m_nCount) {
      const T value(e);  // e may be an element of the block the growth frees
      if (!SetSize(i + 1)) return 0;
      m_pData[i] = value;
      return 1;
    }
    m_pData[i] = e;
    return 1;
  }

  virtual int SetFromBuffer(const T* p, int n) {
    if (!p) return 0;
    for (int i = 0; i < n; ++i)
      if (!SetAtGrow(i, p[i])) return 0;
    return 1;
  }

  virtual T& GetAt(int i) { return i < 0 || i >= m_nCount ? m_Default : m_pData[i]; }

  virtual int RemoveAt(int i) {
    if (i < 0 || i >= m_nCount) return 0;
    for (int k = i + 1; k < m_nCount; ++k) m_pData[k - 1] = m_pData[k];
    if (--m_nCount == 0) FreeBlock();
    return 1;
  }

  virtual int InsertAt(int i, const T& e) {
    if (i < 0) return 0;
    if (i >= m_nCount) return SetAtGrow(i, e);
    T* block = static_cast<T*>(CContainerMemory::Allocate(sizeof(T) * static_cast<size_t>(m_nCount + 1)));
    if (!block) return 0;
    for (int k = 0; k < i; ++k) new (&block[k]) T(m_pData[k]);
    new (&block[i]) T(e);
    for (int k = i; k < m_nCount; ++k) new (&block[k + 1]) T(m_pData[k]);
    Take(block, m_nCount + 1);
    return 1;
  }

  virtual int Add(const T& e) { return SetAtGrow(m_nCount, e); }

  virtual T& RemoveLast() {
    if (m_nCount == 0) return m_Default;
    m_LastRemoved = m_pData[m_nCount - 1];
    if (--m_nCount == 0) FreeBlock();
    return m_LastRemoved;
  }

  int GetCount() const { return m_nCount; }
  // Whether a block is held (none after the count reached 0).
  bool HasStorage() const { return m_pData != nullptr; }
  // Elements the block holds, also those behind a lowered count.
  int GetBlockCount() const { return m_nBlock; }
  // An element of the block, also behind the count; for a caller that knows it is there.
  const T& BlockAt(int i) const { return m_pData[i]; }

 private:
  // A new block of n elements: the first `keep` copied from `from`, the rest default.
  T* Fill(const T* from, int keep, int n) {
    T* block = static_cast<T*>(CContainerMemory::Allocate(sizeof(T) * static_cast<size_t>(n)));
    if (!block) return nullptr;
    for (int k = 0; k < keep; ++k) new (&block[k]) T(from[k]);
    for (int k = keep; k < n; ++k) new (&block[k]) T(m_Default);
    return block;
  }
  void Take(T* block, int n) {
    FreeBlock();
    m_pData = block;
    m_nBlock = n;
    m_nCount = n;
  }
  void FreeBlock() {
    if (m_pData) {
      if constexpr (!std::is_trivially_destructible_v<T>)
        for (int k = 0; k < m_nBlock; ++k) m_pData[k].~T();
      CContainerMemory::Free(m_pData);
    }
    m_pData = nullptr;
    m_nBlock = 0;
    m_nCount = 0;
  }

  T* m_pData = nullptr;
  T m_Default{};
  T m_LastRemoved{};
  int m_nCount = 0;
  int m_nBlock = 0;  // constructed elements in the block
};

}  // namespace frontis
