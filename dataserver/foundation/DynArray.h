#pragma once
// CDynArray<T>: the growable array of bytewise-copied elements (numbers,
// pointers, plain records).
//
// The block comes from the C heap and grows exactly to the size asked for.
// An index out of range reads the default element, so readers never fail;
// writers return 0. Every operation a derived class may change is virtual, and
// the bulk operations go through SetAtGrow, so overriding it changes them too.
//
// Owner: whoever holds the array; it frees its block when destroyed.
// Threads: none of its own; the owner guards an array shared between threads.
#include <cstdlib>
#include <cstring>
#include <type_traits>

template <class T>
class CDynArray {
  static_assert(std::is_trivially_copyable_v<T>, "CDynArray holds bytewise-copied elements");

 public:
  CDynArray() = default;
  CDynArray(const CDynArray&) = delete;
  CDynArray& operator=(const CDynArray&) = delete;
  virtual ~CDynArray() { Free(); }

  // Exactly count default elements; 0 (and an empty array) for count <= 0.
  virtual int Create(int count) {
    Free();
    if (count <= 0) return 0;
    if (!SetSize(count)) return 0;
    return 1;
  }

  // As Create, except that a count of 0 succeeds with an empty array.
  int CreateOrEmpty(int count) {
    if (count == 0) {
      Free();
      return 1;
    }
    return Create(count);
  }

  // Grows to exactly count (new elements are the default element) or shrinks
  // the size keeping the block; 0 leaves the array unchanged.
  virtual int SetSize(int count) {
    if (count < 0) return 0;
    if (count == 0) {
      Free();
      return 1;
    }
    if (count == m_size) return 1;
    if (count > m_capacity) {
      void* grown = std::realloc(m_data, sizeof(T) * static_cast<size_t>(count));
      if (!grown) return 0;
      m_data = static_cast<T*>(grown);
      m_capacity = count;
    }
    for (int i = m_size; i < count; ++i) m_data[i] = m_default;
    m_size = count;
    return 1;
  }

  virtual int SetAtGrow(int index, T value) {
    if (index < 0) return 0;
    if (index >= m_size && !SetSize(index + 1)) return 0;
    m_data[index] = value;
    return 1;
  }

  // Stores count values from index 0 on; elements beyond count stay.
  virtual int SetFromBuffer(const T* values, int count) {
    if (!values) return 0;
    for (int i = 0; i < count; ++i) {
      if (!SetAtGrow(i, values[i])) return 0;
    }
    return 1;
  }

  virtual T GetAt(int index) const { return InRange(index) ? m_data[index] : m_default; }

  // The element, or the default element itself when out of range.
  virtual T* ElementAt(int index) { return InRange(index) ? &m_data[index] : &m_default; }

  virtual int InsertAt(int index, T value) {
    if (index < 0 || index > m_size) return 0;
    const int oldSize = m_size;
    if (!SetSize(oldSize + 1)) return 0;
    std::memmove(static_cast<void*>(m_data + index + 1), static_cast<const void*>(m_data + index),
                 sizeof(T) * static_cast<size_t>(oldSize - index));
    m_data[index] = value;
    return 1;
  }

  // Removes one element; an array that becomes empty releases its block.
  virtual int RemoveAt(int index) {
    if (!InRange(index)) return 0;
    std::memmove(static_cast<void*>(m_data + index), static_cast<const void*>(m_data + index + 1),
                 sizeof(T) * static_cast<size_t>(m_size - index - 1));
    --m_size;
    if (m_size == 0) Free();
    return 1;
  }

  virtual int Add(T value) { return SetAtGrow(m_size, value); }

  // The last element, removed; the default element when empty. A block of
  // more than kPopKeep elements is released when the array becomes empty.
  virtual T Pop() {
    if (m_size == 0) return m_default;
    const T value = m_data[--m_size];
    if (m_size == 0 && m_capacity > kPopKeep) Free();
    return value;
  }

  void Free() {
    std::free(m_data);
    m_data = nullptr;
    m_size = 0;
    m_capacity = 0;
  }

  // A copy of another array's elements (not its default element).
  int CopyFrom(const CDynArray& other) {
    if (&other == this) return 1;
    if (other.m_size == 0) {
      Free();
      return 1;
    }
    if (other.m_size > m_capacity) {
      void* grown = std::realloc(m_data, sizeof(T) * static_cast<size_t>(other.m_size));
      if (!grown) return 0;
      m_data = static_cast<T*>(grown);
      m_capacity = other.m_size;
    }
    std::memcpy(static_cast<void*>(m_data), static_cast<const void*>(other.m_data),
                sizeof(T) * static_cast<size_t>(other.m_size));
    m_size = other.m_size;
    return 1;
  }

  // Takes over the other's block, size and capacity (this one's block is
  // freed first); the other is left empty. Default elements stay.
  void TakeBlockFrom(CDynArray& other) {
    if (&other == this) return;
    Free();
    m_data = other.m_data;
    m_size = other.m_size;
    m_capacity = other.m_capacity;
    other.m_data = nullptr;
    other.m_size = 0;
    other.m_capacity = 0;
  }

  int GetSize() const { return m_size; }
  int GetCapacity() const { return m_capacity; }
  T* GetData() { return m_data; }
  const T* GetData() const { return m_data; }
  // Owners that want another default element set it before filling.
  T& DefaultElement() { return m_default; }
  const T& DefaultElement() const { return m_default; }

  static constexpr int kPopKeep = 100;

 protected:
  bool InRange(int index) const { return index >= 0 && index < m_size; }

  T* m_data = nullptr;
  T m_default{};
  int m_size = 0;      // elements in use
  int m_capacity = 0;  // elements the block holds
};
