#pragma once
// COwningArray<T>: an array of pointers to heap elements that the array owns.
// It makes the elements (default-constructed), hands out pointers to them and
// destroys them. The pointer table always has exactly the size last asked for,
// so elements never move: a pointer stays valid until its element is removed.
// A read outside the array answers the default element the array keeps.
//
// Owner: whoever holds the array. Threads: none of its own.
// Failures: nothing throws; writers answer 1/0 (or null) and keep what was
// made so far when memory runs out.
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

#include "dataserver/foundation/SmallString.h"

template <class T>
class COwningArray {
 public:
  COwningArray() = default;
  COwningArray(const COwningArray&) = delete;
  COwningArray& operator=(const COwningArray&) = delete;
  virtual ~COwningArray() { RemoveAll(); }

  // n new elements in place of every element; 0 and an empty array for n < 1.
  virtual int Create(int n) {
    RemoveAll();
    if (n < 1) return 0;
    m_items = static_cast<T**>(std::calloc(static_cast<size_t>(n), sizeof(T*)));
    if (!m_items) return 0;
    return Fill(n);
  }

  virtual int SetSize(int n) {
    if (n == m_count) return 1;
    if (n < 1) {
      RemoveAll();
      return 1;
    }
    if (n < m_count) {
      while (m_count > n) {
        --m_count;
        delete m_items[m_count];
        m_items[m_count] = nullptr;
      }
      return 1;
    }
    auto** grown = static_cast<T**>(std::calloc(static_cast<size_t>(n), sizeof(T*)));
    if (!grown) return 0;
    if (m_count > 0) std::memcpy(grown, m_items, sizeof(T*) * static_cast<size_t>(m_count));
    std::free(m_items);
    m_items = grown;
    return Fill(n);
  }

  // Copies the other's elements by assignment; copying an empty array gives
  // an empty array and 0.
  // Elements that cannot be assigned are never copied (0).
  virtual int Copy(const COwningArray& other) {
    if constexpr (!std::is_copy_assignable_v<T>) {
      return 0;
    } else {
      if (&other == this) return 1;
      RemoveAll();
      if (!Create(other.m_count)) return 0;
      for (int i = 0; i < m_count; ++i)
        if (m_items[i] && other.GetAt(i)) *m_items[i] = *other.GetAt(i);
      return 1;
    }
  }

  // The element pointer (null for a hole the array could not fill), or the
  // default element outside 0 .. count - 1.
  virtual T* GetAt(int index) const {
    if (index < 0 || index >= m_count) return const_cast<T*>(&m_default);
    return m_items[index];
  }

  // The element, the array grown up to it; null for a negative index or when
  // memory runs out.
  virtual T* ElementAt(int index) {
    if (index < 0) return nullptr;
    if (index >= m_count && !SetSize(index + 1)) return nullptr;
    return m_items[index];
  }

  // Takes ownership of an element at 0 <= index <= count; on failure the
  // element stays the caller's.
  virtual int InsertAt(int index, T* element) {
    if (index < 0 || index > m_count) return 0;
    auto** grown = static_cast<T**>(std::malloc(sizeof(T*) * static_cast<size_t>(m_count + 1)));
    if (!grown) return 0;
    if (index > 0) std::memcpy(grown, m_items, sizeof(T*) * static_cast<size_t>(index));
    grown[index] = element;
    if (m_count > index)
      std::memcpy(grown + index + 1, m_items + index, sizeof(T*) * static_cast<size_t>(m_count - index));
    std::free(m_items);
    m_items = grown;
    ++m_count;
    return 1;
  }

  virtual T* InsertNewAt(int index) {
    if (index < 0 || index > m_count) return nullptr;
    T* element = new (std::nothrow) T();
    if (!element) return nullptr;
    if (!InsertAt(index, element)) {
      delete element;
      return nullptr;
    }
    return element;
  }

  // Destroys one element; the table keeps its size.
  virtual int RemoveAt(int index) {
    if (index < 0 || index >= m_count) return 0;
    delete m_items[index];
    std::memmove(m_items + index, m_items + index + 1, sizeof(T*) * static_cast<size_t>(m_count - index - 1));
    --m_count;
    m_items[m_count] = nullptr;
    return 1;
  }

  void RemoveAll() {
    for (int i = 0; i < m_count; ++i) delete m_items[i];
    std::free(m_items);
    m_items = nullptr;
    m_count = 0;
  }

  int GetCount() const { return m_count; }
  bool HasTable() const { return m_items != nullptr; }
  const T& DefaultElement() const { return m_default; }

 private:
  // New elements up to n; 0 when one cannot be made (the count says how many were).
  int Fill(int n) {
    while (m_count < n) {
      T* element = new (std::nothrow) T();
      if (!element) return 0;
      m_items[m_count++] = element;
    }
    return 1;
  }

  T** m_items = nullptr;
  T m_default{};
  int m_count = 0;
};

using CSmallStringArray = COwningArray<CSmallString>;
