#pragma once
// COwningPtrArray<T>: a list of elements that each live in an allocation of
// their own, owned by the array, so an element keeps its address for its
// whole life; only the pointer buffer moves. The buffer grows to exactly the
// new count. Nothing throws: operations answer 1/0 or a null pointer.
//
// A read outside the list hands out the embedded default element as const,
// so no write can reach it; writers use GetOrCreate or InsertNew. Copies are
// deep: an element that is itself a list is copied with its own CopyFrom.
//
// Owner: whoever holds the array. Threads: none of its own.
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

template <class T>
class COwningPtrArray {
 public:
  COwningPtrArray() = default;
  COwningPtrArray(const COwningPtrArray&) = delete;
  COwningPtrArray& operator=(const COwningPtrArray&) = delete;
  virtual ~COwningPtrArray() { DeleteAll(); }

  // Exactly count new elements; 0 for count <= 0 or when one cannot be made
  // (the count is then the elements made so far).
  virtual int Create(int count) {
    DeleteAll();
    if (count <= 0) return 0;
    if (!Reserve(count)) return 0;
    return Fill(count);
  }

  // Grows with new elements or deletes from the end; count <= 0 empties.
  virtual int SetSize(int count) {
    if (count == m_count) return 1;
    if (count <= 0) {
      DeleteAll();
      return 1;
    }
    if (count < m_count) {
      while (m_count > count) delete m_items[--m_count];
      return 1;
    }
    if (!Reserve(count)) return 0;
    return Fill(count);
  }

  // A deep copy of other's elements.
  virtual int CopyFrom(const COwningPtrArray& other) {
    if (&other == this) return 1;
    DeleteAll();
    if (other.m_count == 0) return 1;
    if (!Create(other.m_count)) return 0;
    for (int i = 0; i < m_count; ++i)
      if (!CopyElement(*m_items[i], *other.m_items[i])) return 0;
    return 1;
  }

  // The element, or the const default element outside 0 .. count - 1.
  virtual const T* GetAt(int index) const { return InRange(index) ? m_items[index] : &m_default; }

  // The element, made (with every element before it) when past the end;
  // null for a negative index or when an allocation fails.
  virtual T* GetOrCreate(int index) {
    if (index < 0) return nullptr;
    if (index >= m_count && (!Reserve(index + 1) || !Fill(index + 1))) return nullptr;
    return m_items[index];
  }

  // Inserts an element allocated with new; the array owns it on success.
  virtual int InsertAt(int index, T* element) {
    if (index < 0 || index > m_count || !element) return 0;
    T** grown = static_cast<T**>(std::malloc(sizeof(T*) * size_t(m_count + 1)));
    if (!grown) return 0;
    if (index > 0) std::memcpy(grown, m_items, sizeof(T*) * size_t(index));
    grown[index] = element;
    if (m_count > index) std::memcpy(grown + index + 1, m_items + index, sizeof(T*) * size_t(m_count - index));
    std::free(m_items);
    m_items = grown;
    m_buffer = ++m_count;
    return 1;
  }

  virtual T* InsertNew(int index) {
    if (index < 0 || index > m_count) return nullptr;
    T* element = new (std::nothrow) T();
    if (!element) return nullptr;
    if (!InsertAt(index, element)) {
      delete element;
      return nullptr;
    }
    return element;
  }

  virtual int RemoveAt(int index) {
    if (!InRange(index)) return 0;
    delete m_items[index];
    std::memmove(m_items + index, m_items + index + 1, sizeof(T*) * size_t(m_count - index - 1));
    --m_count;
    return 1;
  }

  int GetSize() const { return m_count; }
  // Pointers the buffer holds (at least the count).
  int GetBufferSize() const { return m_buffer; }
  const T& DefaultElement() const { return m_default; }

 private:
  bool InRange(int index) const { return index >= 0 && index < m_count; }

  void DeleteAll() {
    for (int i = 0; i < m_count; ++i) delete m_items[i];
    std::free(m_items);
    m_items = nullptr;
    m_count = 0;
    m_buffer = 0;
  }

  // A buffer of exactly count pointers holding the current ones; growth
  // after a shrink or a removal gives up the larger buffer they left.
  bool Reserve(int count) {
    if (count == m_buffer) return true;
    T** grown = static_cast<T**>(std::malloc(sizeof(T*) * size_t(count)));
    if (!grown) return false;
    if (m_count > 0) std::memcpy(grown, m_items, sizeof(T*) * size_t(m_count));
    std::free(m_items);
    m_items = grown;
    m_buffer = count;
    return true;
  }

  // New elements up to count; 0 when one cannot be made.
  int Fill(int count) {
    while (m_count < count) {
      T* element = new (std::nothrow) T();
      if (!element) return 0;
      m_items[m_count++] = element;
    }
    return 1;
  }

  static int CopyElement(T& target, const T& source) {
    if constexpr (requires { target.CopyFrom(source); }) {
      return target.CopyFrom(source) ? 1 : 0;
    } else if constexpr (std::is_trivially_copyable_v<T>) {
      std::memcpy(static_cast<void*>(&target), static_cast<const void*>(&source), sizeof(T));
      return 1;
    } else {
      target = source;
      return 1;
    }
  }

  T** m_items = nullptr;
  T m_default{};
  int m_count = 0;
  int m_buffer = 0;
};
