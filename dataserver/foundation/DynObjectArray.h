#pragma once
// CDynObjectArray<T>: the growable array of objects with constructors,
// destructors and an assignment that can fail (strings, nested arrays,
// records). An element type with `int CopyFrom(const T&)` is assigned through
// it and its flag is passed on; any other is assigned with operator=.
// An element type with `int TakeOverFrom(T&)` owns a block that moves with
// it: where an element changes place within the array (growth, removal,
// insertion, the popped element) its block is handed over, not copied.
//
// The elements live in one array created with new[]; growth creates a new
// array of exactly the new size and assigns the old elements into it. An index
// out of range reads the default element. The virtual operations stand in the
// same order as the original containers' tables, RemoveAt before InsertAt.
//
// Owner: whoever holds the array; it destroys its elements when destroyed.
// Threads: none of its own; the owner guards an array shared between threads.
#include <concepts>
#include <new>

template <class T>
int AssignArrayElement(T& target, const T& source) {
  if constexpr (requires { { target.CopyFrom(source) } -> std::convertible_to<int>; }) {
    return target.CopyFrom(source);
  } else {
    target = source;
    return 1;
  }
}

// Moves source's contents into target: a hand-over where the type offers
// one (source is left empty), else a copy.
template <class T>
int MoveArrayElement(T& target, T& source) {
  if constexpr (requires { { target.TakeOverFrom(source) } -> std::convertible_to<int>; }) {
    return target.TakeOverFrom(source);
  } else {
    return AssignArrayElement(target, static_cast<const T&>(source));
  }
}

template <class T>
class CDynObjectArray {
 public:
  CDynObjectArray() = default;
  CDynObjectArray(const CDynObjectArray&) = delete;
  CDynObjectArray& operator=(const CDynObjectArray&) = delete;
  virtual ~CDynObjectArray() { Destroy(); }

  virtual int Create(int count) {
    Destroy();
    if (count <= 0) return 0;
    T* created = new (std::nothrow) T[static_cast<size_t>(count)];
    if (!created) return 0;
    m_data = created;
    m_allocated = count;
    m_size = count;
    for (int i = 0; i < count; ++i) {
      if (!AssignArrayElement(m_data[i], m_default)) return 0;
    }
    return 1;
  }

  virtual int SetSize(int count) {
    if (count < 0) return 0;
    if (count == 0) {
      Destroy();
      return 1;
    }
    if (count == m_size) return 1;
    if (count < m_size) {
      m_size = count;
      return 1;
    }
    T* grown = new (std::nothrow) T[static_cast<size_t>(count)];
    if (!grown) return 0;
    // The defaults first: a failed copy leaves every element where it was.
    for (int i = m_size; i < count; ++i) {
      if (!AssignArrayElement(grown[i], m_default)) {
        delete[] grown;
        return 0;
      }
    }
    for (int i = 0; i < m_size; ++i) {
      if (!MoveArrayElement(grown[i], m_data[i])) {
        for (int back = 0; back < i; ++back) MoveArrayElement(m_data[back], grown[back]);
        delete[] grown;
        return 0;
      }
    }
    delete[] m_data;
    m_data = grown;
    m_allocated = count;
    m_size = count;
    return 1;
  }

  virtual int SetAtGrow(int index, const T& value) {
    if (index < 0) return 0;
    if (index >= m_size) {
      // The value may be one of our own elements, which growth destroys.
      T copy;
      if (!AssignArrayElement(copy, value) || !SetSize(index + 1)) return 0;
      return AssignArrayElement(m_data[index], copy);
    }
    return AssignArrayElement(m_data[index], value);
  }

  virtual int SetFromBuffer(const T* values, int count) {
    if (!values) return 0;
    for (int i = 0; i < count; ++i) {
      if (!SetAtGrow(i, values[i])) return 0;
    }
    return 1;
  }

  virtual T& GetAt(int index) { return InRange(index) ? m_data[index] : m_default; }

  virtual T& ElementAt(int index) { return GetAt(index); }

  virtual int RemoveAt(int index) {
    if (!InRange(index)) return 0;
    for (int i = index; i + 1 < m_size; ++i) {
      if (!MoveArrayElement(m_data[i], m_data[i + 1])) return 0;
    }
    --m_size;
    if (m_size == 0) Destroy();
    return 1;
  }

  virtual int InsertAt(int index, const T& value) {
    if (index < 0 || index > m_size) return 0;
    if (index == m_size) return Add(value);
    T copy;
    if (!AssignArrayElement(copy, value)) return 0;
    const int oldSize = m_size;
    if (!SetSize(oldSize + 1)) return 0;
    for (int i = oldSize; i > index; --i) {
      if (!MoveArrayElement(m_data[i], m_data[i - 1])) return 0;
    }
    return AssignArrayElement(m_data[index], copy);
  }

  virtual int Add(const T& value) { return SetAtGrow(m_size, value); }

  // The last element, moved into the popped element; the default element
  // when empty. The array's storage is released when it becomes empty.
  virtual T& Pop() {
    if (m_size == 0) return m_default;
    MoveArrayElement(m_popped, m_data[m_size - 1]);
    --m_size;
    if (m_size == 0) Destroy();
    return m_popped;
  }

  int GetSize() const { return m_size; }
  const T& GetAt(int index) const { return InRange(index) ? m_data[index] : m_default; }
  T* GetData() { return m_data; }
  T& DefaultElement() { return m_default; }
  // Whether the array holds storage (also after shrinking its size).
  bool HasStorage() const { return m_data != nullptr; }

 protected:
  bool InRange(int index) const { return index >= 0 && index < m_size; }

  void Destroy() {
    delete[] m_data;
    m_data = nullptr;
    m_size = 0;
    m_allocated = 0;
  }

  T* m_data = nullptr;
  T m_default{};
  T m_popped{};
  int m_size = 0;       // elements in use
  int m_allocated = 0;  // elements constructed in m_data
};
