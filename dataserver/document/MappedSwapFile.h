#pragma once
// A swap file mapped on demand: a temporary file (deleted when closed) with
// one read-write mapping, of which windows ("views") at the allocation
// granularity are mapped for the ranges callers ask for. Views stay mapped
// after their last release and serve later requests that fall into them;
// beyond four views an idle one is recycled for a new range.
// Owned by the memory manager's block entry; any thread (own lock).
#include <mutex>
#include <vector>

#include "dataserver/document/ImageSwapFile.h"

class CMappedSwapFile final : public CImageSwapFile {
 public:
  static constexpr ULONGLONG kGranularity = 1 << 20;  // views of 1 MiB: few remaps on a 64-bit address space
  static constexpr size_t kRecycleThreshold = 4;

  CMappedSwapFile() = default;
  CMappedSwapFile(const CMappedSwapFile&) = delete;
  CMappedSwapFile& operator=(const CMappedSwapFile&) = delete;
  ~CMappedSwapFile() override { Close(); }

  BOOL Create(ULONGLONG size, const char* preferredFolder) override;
  UINT MapRange(ULONGLONG offset, size_t count, BOOL write, BYTE** out) override;
  void ReleaseRange(UINT view) override;
  ULONGLONG Size() const override { return m_size; }
  void Close();
  // A silent file reports nothing when it cannot be made (its owner does).
  void SetSilent(bool silent) { m_silent = silent; }
  // Bytes mapped into the address space now (views in use or idle).
  size_t MappedBytes() const;

 private:
  struct View {
    BYTE* base = nullptr;  // null: empty slot
    ULONGLONG offset = 0;
    size_t length = 0;
    int uses = 0;
  };

  mutable std::mutex m_lock;
  HANDLE m_file = nullptr;
  HANDLE m_mapping = nullptr;
  ULONGLONG m_size = 0;
  std::vector<View> m_views;
  size_t m_created = 0;  // views mapped into empty or new slots
  bool m_silent = false;
};
