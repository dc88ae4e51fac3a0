#pragma once
// CMappedViewCache: windows ("views") of one large temporary swap file,
// mapped on demand. A caller asks for a byte range, gets a pointer into a
// view that covers it, uses it and releases it. Released views stay mapped
// for later requests that fall into them; once more than four views were
// made, an idle one is recycled for a new range rather than mapping another.
//
// Owner: the image memory that swaps out. Threads: MapRange and ReleaseRange
// from any thread (a scan writing, the display reading); Create and Close
// while no range is in use. A pointer stays valid while its use is counted;
// a view in use is never recycled or unmapped.
#include <cstdint>
#include <mutex>
#include <vector>

#include "dataserver/foundation/SafeString.h"
#include "platform/base/KernelObject.h"

class CMappedViewCache {
 public:
  static constexpr UINT kRecycleThreshold = 4;

  CMappedViewCache();
  ~CMappedViewCache() { Close(); }
  CMappedViewCache(const CMappedViewCache&) = delete;
  CMappedViewCache& operator=(const CMappedViewCache&) = delete;

  // A swap file of `size` bytes in the first suitable folder: the preferred
  // one, $TEMP, the program's folder, then the drive roots.
  BOOL Create(uint64_t size, const char* preferredFolder);
  // The number of the view that serves [offset, offset + count) (counted as
  // one use) with *pointer at offset; 0 when the range lies outside the file
  // or the system refuses a view. `hint` is a view number to try first.
  UINT MapRange(uint64_t offset, uint64_t count, BOOL bWrite, void** pointer, UINT hint);
  // One use less; with bUnmap a view no longer used is unmapped. Numbers
  // outside the table (the 0 of a failed MapRange) are ignored.
  void ReleaseRange(UINT view, BOOL bUnmap);
  void Close();

  uint64_t GetFileSize() const { return m_fileSize; }
  uint64_t GetGranularity() const { return m_granularity; }
  const CSafeString& GetPath() const { return m_path; }
  UINT GetCreatedViewCount() const { return m_createdViews; }
  // Mapped views now (slots in use).
  UINT GetMappedViewCount() const;

 private:
  struct Slot {
    void* base = nullptr;  // null: empty slot
    uint64_t offset = 0;
    uint64_t length = 0;
    bool writable = false;
    UINT uses = 0;
    bool Covers(uint64_t first, uint64_t count) const {
      return base && first >= offset && first - offset + count <= length;
    }
  };
  void Unmap(Slot& slot);
  bool TryFolder(const char* folder, uint64_t size);

  HANDLE m_file = INVALID_HANDLE_VALUE;
  HANDLE m_mapping = nullptr;
  CSafeString m_mappingName;
  CSafeString m_path;
  uint64_t m_fileSize = 0;      // bytes
  uint64_t m_granularity;       // bytes; views start at multiples of it
  mutable std::mutex m_lock;
  UINT m_createdViews = 0;
  UINT m_cursor = 0;
  std::vector<Slot> m_slots;
};
