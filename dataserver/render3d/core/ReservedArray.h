#pragma once
// CReservedArray: a block in reserved address space, committed from its
// start as it grows. Reserving more than the reservation holds moves the
// block: a larger region is reserved, the committed bytes are copied there
// and the old region is released, so the base address changes. Committed
// pages start zeroed.
//
// The element pointer, count, cursor and capacity are the owner's
// bookkeeping (elements of the owner's type over the block); the array
// itself only keeps the base address in the element pointer.
//
// Owner: the object that embeds it, on one thread. Failures are recorded for
// the calling thread: E_OUTOFMEMORY when address space or memory runs out,
// E_UNEXPECTED when a commit lands outside the reservation.
#include <cstddef>

#include "platform/base/WinTypes.h"

class CReservedArray {
 public:
  CReservedArray() = default;
  ~CReservedArray() { Release(); }
  CReservedArray(const CReservedArray&) = delete;
  CReservedArray& operator=(const CReservedArray&) = delete;

  // At least `bytes` of address space (whole pages); FALSE on failure, the
  // block then unchanged.
  BOOL Reserve(size_t bytes);
  // The first `bytes` committed (reserving first when needed); the base, or
  // null on failure with the block unchanged.
  void* Commit(size_t bytes);
  // Decommits and releases everything; base null, counters 0.
  void Release();

  void* GetBase() const { return m_base; }
  size_t GetReservedBytes() const { return m_reserved; }
  size_t GetCommittedBytes() const { return m_committed; }

  void* m_elements = nullptr;  // = the base
  size_t m_count = 0;          // elements in use
  size_t m_cursor = 0;         // owner's position
  size_t m_capacity = 0;       // elements committed

 private:
  size_t m_reserved = 0;   // bytes of address space
  size_t m_committed = 0;  // bytes committed from the base
  void* m_base = nullptr;
};
