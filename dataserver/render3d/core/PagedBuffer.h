#pragma once
// CPagedBuffer: a block in reserved address space, committed from its start
// page by page as it grows. Within the reservation the block keeps its
// address; reserving more than it holds moves it: a larger region is
// reserved, the committed bytes are copied there once and the old region is
// released, so the base address changes. Committed pages start zeroed.
//
// Owner: the object that embeds it, on one thread. Failures are recorded for
// the calling thread (E_OUTOFMEMORY when address space or memory runs out,
// E_UNEXPECTED when a commit lands outside the reservation) and leave the
// buffer as it was.
#include <cstddef>

#include "platform/base/WinTypes.h"

// The system's page size, and a byte size rounded up to whole pages (the
// size itself for a page size of 0; 0 when rounding would overflow).
size_t GetPageSize();
size_t RoundToPages(size_t bytes);

class CPagedBuffer {
 public:
  CPagedBuffer() = default;
  ~CPagedBuffer() { Free(); }
  CPagedBuffer(const CPagedBuffer&) = delete;
  CPagedBuffer& operator=(const CPagedBuffer&) = delete;

  // At least `bytes` of address space; FALSE on failure.
  BOOL Reserve(size_t bytes);
  // The first `bytes` committed (reserving first when needed: at least
  // twice the old reservation); the base, or null on failure.
  void* Commit(size_t bytes);
  // Decommits and releases everything.
  void Free();
  // Takes over the other buffer's reservation, leaving it empty.
  void MoveFrom(CPagedBuffer& other);

  void* GetBase() const { return m_base; }
  size_t GetReservedBytes() const { return m_reserved; }
  size_t GetCommittedBytes() const { return m_committed; }
  // System commits made (a commit within committed pages makes none).
  size_t GetCommitCalls() const { return m_commitCalls; }

 private:
  size_t m_reserved = 0;   // bytes of address space
  size_t m_committed = 0;  // bytes committed from the base
  void* m_base = nullptr;
  size_t m_commitCalls = 0;
};
