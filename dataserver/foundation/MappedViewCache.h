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
  static constexpr uint64_t kFirstWindowBytes = 1u << 20;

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
  // Keeps a writable window mapped and its pages made writable ahead of a
  // writer that goes through the file in order (a scan filling lines): when
  // [offset, offset + count) lies outside the window held now, the window
  // moves to start at offset, within the file: kFirstWindowBytes long after a
  // jump, twice its last length (at most `ahead`) when the writer went on
  // just past its end. The window holds one
  // use of its view, so it is not recycled while held; MapRange serves the
  // ranges inside it from that view. Close lets it go. FALSE when no view
  // could be had (the requests then map as usual).
  BOOL HoldWriteWindow(uint64_t offset, uint64_t count, uint64_t ahead);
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
  // MapRange under m_lock; *mapped tells whether a view was mapped for it.
  UINT MapRangeLocked(uint64_t offset, uint64_t count, BOOL bWrite, void** pointer, UINT hint, bool* mapped);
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
  std::mutex m_windowLock;  // taken before m_lock: one writer moves the window at a time
  UINT m_window = 0;        // view number of the held write window, 0 = none
};
