#pragma once
// CValueArray<T>: a growable array of plain values with a default value (0)
// answered for reads outside it. Writing at or past the end grows the array
// up to the index, filling with the default value; it shrinks only through
// RemoveAt, RemoveAll and SetSize.
//
// Owner: whoever holds it. Threads: none of its own. Nothing throws: writers
// answer 1/0 when memory runs out and keep what they held.
#include <cstdlib>
#include <cstring>
#include <type_traits>

template <class T>
class CValueArray {
  static_assert(std::is_trivially_copyable_v<T>, "plain values only");

 public:
  CValueArray() = default;
  CValueArray(const CValueArray&) = delete;
  CValueArray& operator=(const CValueArray&) = delete;
  virtual ~CValueArray() { RemoveAll(); }

  virtual int Create(int n) {
    RemoveAll();
    if (n < 1) return 0;
    return SetSize(n);
  }

  virtual int SetSize(int n) {
    if (n <= 0) {
      RemoveAll();
      return 1;
    }
    auto* grown = static_cast<T*>(std::realloc(m_data, sizeof(T) * static_cast<size_t>(n)));
    if (!grown) return 0;
    m_data = grown;
    for (int i = m_count; i < n; ++i) m_data[i] = m_default;
    m_count = n;
    return 1;
  }

  virtual int SetAt(int index, T value) {
    if (index < 0) return 0;
    if (index >= m_count && !SetSize(index + 1)) return 0;
    m_data[index] = value;
    return 1;
  }

  virtual int SetFrom(const T* buffer, int n) {
    if (!buffer) return 0;
    for (int i = 0; i < n; ++i)
      if (!SetAt(i, buffer[i])) return 0;
    return 1;
  }

  virtual T GetAt(int index) const { return index < 0 || index >= m_count ? m_default : m_data[index]; }

  virtual int RemoveAt(int index) {
    if (index < 0 || index >= m_count) return 0;
    std::memmove(m_data + index, m_data + index + 1, sizeof(T) * static_cast<size_t>(m_count - index - 1));
    if (--m_count == 0) RemoveAll();
    return 1;
  }

  virtual int Add(T value) { return SetAt(m_count, value); }

  virtual T Pop() {
    if (m_count == 0) return m_default;
    const T value = m_data[m_count - 1];
    RemoveAt(m_count - 1);
    return value;
  }

  void RemoveAll() {
    std::free(m_data);
    m_data = nullptr;
    m_count = 0;
  }

  int GetCount() const { return m_count; }

 private:
  T* m_data = nullptr;
  T m_default{};
  int m_count = 0;
};
