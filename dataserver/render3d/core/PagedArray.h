#pragma once
// CPagedArray: plain elements over a paged buffer. The element pointer is
// the buffer's base while the array holds storage; the count, the fill mark
// (an element index its owner uses, e.g. the committed slots of a mesh row)
// and the capacity in elements are the owner's bookkeeping or kept by
// Append. Elements are not constructed or destroyed.
//
// Growth rule of Append (n more elements of `size` bytes, N = count + n):
// 16384 elements for an empty array; 2 N while N x size stays within 1 MiB;
// beyond that N + the array's linear step; never less than N. A failed
// commit leaves the array unchanged.
//
// Owner: the object that embeds it, one thread.
#include <cstddef>

#include "dataserver/render3d/core/PagedBuffer.h"

class CPagedArray : public CPagedBuffer {
 public:
  CPagedArray() = default;
  ~CPagedArray() { Release(); }
  CPagedArray(const CPagedArray&) = delete;
  CPagedArray& operator=(const CPagedArray&) = delete;

  // The capacity the growth rule gives for `needed` elements of `size`
  // bytes from `capacity`; 0 when it would overflow.
  static size_t GrownCapacity(size_t capacity, size_t needed, size_t size, size_t linearStep);

  // Room for count + n elements; a pointer to the first of the n new ones
  // (the count grows by n), or null (recorded) with the array unchanged.
  void* Append(size_t n, size_t size, size_t linearStep);
  // Room for `needed` elements by the growth rule; false on failure.
  bool EnsureCapacity(size_t needed, size_t size, size_t linearStep);
  // A copy of another array's elements: capacity 16384 or the other's count
  // when larger; false (array cleared) when the commit fails.
  bool CopyFrom(const CPagedArray& other, size_t size);
  // Takes over the other's storage and bookkeeping, leaving it empty.
  void MoveFrom(CPagedArray& other);
  // Frees the buffer; count, mark and capacity 0.
  void Release();
  void Clear() { Release(); }

  void* m_elements = nullptr;  // = the base
  size_t m_count = 0;          // elements in use
  size_t m_cursor = 0;         // fill mark
  size_t m_capacity = 0;       // elements committed
};
