/*
 * Serves ranges of a large swap file through a pool of mapped views. Create picks a folder and
 * opens the file and its mapping; MapRange then hands out a pointer with a view number, which
 * ReleaseRange takes back. A released view can stay mapped as idle, to serve again or be recycled.
 * HoldWriteWindow keeps one writable view in use ahead of a sequential writer. m_lock guards the
 * slots; m_windowLock, taken before it, keeps window moves apart.
 */
#include "dataserver/foundation/MappedViewCache.h"

#include <algorithm>
#include <new>
#include <string>

#include "dataserver/foundation/FileBackedBlock.h"
#include "dataserver/foundation/FileHelpers.h"
#include "dataserver/foundation/FolderTree.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/PathName.h"
#include "platform/base/Drives.h"
#include "platform/base/Environment.h"
#include "platform/base/FileApi.h"
#include "platform/base/FileMapping.h"
#include "platform/base/KernelObject.h"
#include "platform/base/LastError.h"
#include "platform/base/SystemInfo.h"
#include "platform/base/TempFile.h"

namespace {
constexpr DWORD kMsgNoFixedDriveWithSpace = 0x13100CA3u;
constexpr uint64_t kViewGranularity = 65536;
}  // namespace

CMappedViewCache::CMappedViewCache() {
  SYSTEM_INFO info{};
  GetSystemInfo(&info);
  // A view has to start at a multiple of the system's allocation granularity; 64 KB is the least
  // used here.
  m_granularity = info.dwAllocationGranularity > kViewGranularity ? info.dwAllocationGranularity : kViewGranularity;
}

bool CMappedViewCache::TryFolder(const char* candidate, uint64_t size) {
  if (!candidate || !*candidate) return false;
  CSafeString folder;
  if (!folder.Assign(candidate)) throw std::bad_alloc();
  if (folder.GetAtFromEnd(0) != '\\' && folder.GetAtFromEnd(0) != '/' && !folder.Append("\\")) throw std::bad_alloc();
  CPathName parts;
  if (!parts.SetPath(folder) || !parts.Split()) throw std::bad_alloc();
  parts.m_name.Empty();
  parts.m_ext.Empty();
  if (!parts.MakePath()) throw std::bad_alloc();
  if (!CreateFolderTree(parts.m_path)) return false;
  // The free space must exceed size + 1000: a size of 1,000,000 needs at least 1,001,001 bytes.
  if (GetPathDriveType(parts.m_path) != DRIVE_FIXED || GetDiskFreeBytes(parts.m_path) <= size + 1000) return false;
  char name[MAX_PATH];
  // With the number 0 the call creates an empty file to claim the name, which is why Create opens
  // it with CREATE_ALWAYS.
  if (!GetTempFileNameA(parts.m_path, "kqv", 0, name)) return false;
  return m_path.Assign(name) != 0;
}

// Tries the preferred folder, TEMP, the program's folder and then the roots of C: to Z:. The first
// folder that passes is final: if its file cannot be opened or mapped, no other is tried.
BOOL CMappedViewCache::Create(uint64_t size, const char* preferredFolder) {
  Close();
  try {
    bool found = TryFolder(preferredFolder, size);
    if (!found) {
      CSafeString temp;
      temp.GetEnvironmentVariable("TEMP");
      found = TryFolder(temp, size);
    }
    if (!found) {
      CPathName program;
      if (program.SetModulePath(nullptr) && program.Split()) {
        CSafeString folder;
        folder.Format("%s%s", static_cast<const char*>(program.m_drive), static_cast<const char*>(program.m_dir));
        found = TryFolder(folder, size);
      }
    }
    for (char letter = 'C'; !found && letter <= 'Z'; ++letter) {
      CSafeString root;
      root.Format("%c:\\", letter);
      found = TryFolder(root, size);
    }
    if (found) {
      // Share mode 0 keeps other opens out while the cache holds the file, and the system deletes
      // it when its handle closes.
      m_file = CreateFileA(m_path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
      if (m_file != INVALID_HANDLE_VALUE) {
        MoveFileExA(m_path, nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
        // Windows reads a backslash in the name of a kernel object as the end of a namespace
        // prefix, so the path cannot serve unchanged.
        if (!m_mappingName.Assign(m_path) || !m_mappingName.ReplaceChar('\\', '/')) throw std::bad_alloc();
        // Creating the mapping extends the empty file to `size`; a size of 0 fails here, because
        // an empty file cannot be mapped.
        m_mapping = CreateFileMappingA(m_file, nullptr, PAGE_READWRITE, HighWord(size), LowWord(size), m_mappingName);
        if (m_mapping) {
          m_fileSize = size;
          return TRUE;
        }
      }
    }
    // Close makes system calls that can overwrite the error code, so it is kept for the report.
    DWORD error = GetLastError();
    Close();
    SetLastError(error);
    ReportMessage(kMsgNoFixedDriveWithSpace);
  } catch (const std::bad_alloc&) {
    Close();
    ReportMessage(kMsgLowOnMemory);
  }
  return FALSE;
}

// Empties the slot but leaves it in the vector, so the numbers of the other views stay valid. Uses
// still held are dropped.
void CMappedViewCache::Unmap(Slot& slot) {
  if (!slot.base) return;
  // No flush: the swap file is deleted when closed, and its pages stay in
  // the shared mapping after the view goes, so a synchronous write of them
  // would protect nothing and cost a disk write per recycled view.
  UnmapViewOfFile(slot.base);
  slot.base = nullptr;
  slot.uses = 0;
}

UINT CMappedViewCache::MapRange(uint64_t offset, uint64_t count, BOOL bWrite, void** pointer, UINT hint) {
  std::lock_guard<std::mutex> guard(m_lock);
  bool mapped = false;
  return MapRangeLocked(offset, count, bWrite, pointer, hint, &mapped);
}

// The caller must hold m_lock. Returns the slot's index + 1, which leaves 0 for failure; *mapped
// tells a view made just now from one that was there before.
UINT CMappedViewCache::MapRangeLocked(uint64_t offset, uint64_t count, BOOL bWrite, void** pointer, UINT hint,
                                      bool* mapped) {
  *mapped = false;
  if (!m_mapping || !pointer) return 0;
  // A range beyond the file is refused rather than served by a short view.
  if (count == 0 || offset >= m_fileSize || count > m_fileSize - offset) return 0;
  // Adds a use and points into the view: offset 70000 in a view that starts at 65536 gives base +
  // 4464.
  auto serve = [&](UINT index) {
    Slot& slot = m_slots[index];
    ++slot.uses;
    *pointer = static_cast<char*>(slot.base) + (offset - slot.offset);
    return index + 1;
  };
  // The slot may have been recycled since the caller got this number, so it has to pass the same
  // tests as in the search below.
  if (hint >= 1 && hint <= m_slots.size()) {
    Slot& slot = m_slots[hint - 1];
    if (slot.Covers(offset, count) && (!bWrite || slot.writable)) return serve(hint - 1);
  }
  const UINT slotCount = static_cast<UINT>(m_slots.size());
  int idle = -1, empty = -1;
  for (UINT i = 0; i < slotCount; ++i) {
    UINT index = (m_cursor + i) % slotCount;
    Slot& slot = m_slots[index];
    if (!slot.base) {
      if (empty < 0) empty = static_cast<int>(index);
    } else if (slot.Covers(offset, count)) {
      // A read-only view that covers a range to be written can neither serve nor count as idle
      // here; the search goes on.
      if (!bWrite || slot.writable) return serve(index);
    } else if (slot.uses == 0 && idle < 0) {
      idle = static_cast<int>(index);
    }
  }
  // Widens the range to whole granules: with 65536, offset 70000 and count 100000 give start 65536
  // and end 196608, as the last byte is 169999. The end is then cut to the file's size.
  uint64_t start = offset - offset % m_granularity;
  uint64_t end = (offset + count - 1) - (offset + count - 1) % m_granularity + m_granularity;
  if (end > m_fileSize) end = m_fileSize;
  UINT index;
  // Past the threshold an idle view is recycled even when empty slots remain. Below it an empty
  // slot comes first, then an idle view, and the vector grows only when there is neither.
  // Recycling leaves m_createdViews as it is; Close sets it back to 0.
  if (m_createdViews > kRecycleThreshold && idle >= 0) {
    index = static_cast<UINT>(idle);
    Unmap(m_slots[index]);
  } else if (empty >= 0) {
    index = static_cast<UINT>(empty);
    ++m_createdViews;
  } else if (idle < 0) {
    try {
      m_slots.resize(m_slots.size() + kRecycleThreshold);
    } catch (const std::bad_alloc&) {
      return 0;
    }
    // The old count is the index of the first slot just added.
    index = slotCount;
    ++m_createdViews;
  } else {
    index = static_cast<UINT>(idle);
    Unmap(m_slots[index]);
  }
  // Taken only now, because the resize above can move the slots and leave earlier references
  // dangling.
  Slot& slot = m_slots[index];
  slot.base = MapViewOfFile(m_mapping, bWrite ? FILE_MAP_WRITE : FILE_MAP_READ, HighWord(start), LowWord(start),
                            static_cast<SIZE_T>(end - start));
  // A failed mapping leaves base null, so the slot counts as empty for the next search.
  if (!slot.base) return 0;
  *mapped = true;
  slot.offset = start;
  slot.length = end - start;
  slot.writable = bWrite != FALSE;
  slot.uses = 0;
  // The next search starts one slot further on, which spreads the recycling over the pool.
  m_cursor = (m_cursor + 1) % static_cast<UINT>(m_slots.size());
  return serve(index);
}

void CMappedViewCache::ReleaseRange(UINT view, BOOL bUnmap) {
  std::lock_guard<std::mutex> guard(m_lock);
  if (view < 1 || view > m_slots.size()) return;
  Slot& slot = m_slots[view - 1];
  // An extra release is ignored, so the count cannot fall below 0.
  if (!slot.base || slot.uses == 0) return;
  if (--slot.uses == 0 && bUnmap) Unmap(slot);
}

BOOL CMappedViewCache::HoldWriteWindow(uint64_t offset, uint64_t count, uint64_t ahead) {
  std::lock_guard<std::mutex> moving(m_windowLock);
  uint64_t length = std::min(kFirstWindowBytes, ahead);
  {
    std::lock_guard<std::mutex> guard(m_lock);
    // Compared by subtraction, since offset + count could wrap round.
    if (!m_mapping || count == 0 || offset >= m_fileSize || count > m_fileSize - offset) return FALSE;
    if (m_window) {
      const Slot& slot = m_slots[m_window - 1];
      if (slot.Covers(offset, count)) return TRUE;
      // A writer going on past the window's end gets one twice as long; one
      // that jumps elsewhere starts again with a short one.
      const uint64_t end = slot.offset + slot.length;
      // After a 1 MB window at 0, a write at 1.5 MB gets 2 MB, while one at 3 MB starts again with
      // the first length; `ahead` limits both.
      if (offset >= end && offset - end < slot.length) length = std::min(2 * slot.length, ahead);
    }
  }
  // The old window becomes an idle view like any other; the new one is
  // made by the usual rules and holds its use until it moves. Only a view
  // mapped just now has pages to bring in: a writable view that served
  // before had them made writable then.
  ReleaseRange(m_window, FALSE);
  m_window = 0;
  // At least the range asked for, even when `ahead` is smaller, and no further than the end of the
  // file.
  length = std::min(std::max(length, count), m_fileSize - offset);
  void* pointer = nullptr;
  bool mapped = false;
  UINT view;
  {
    // m_lock was let go before ReleaseRange, which takes it itself; a std::mutex cannot be locked
    // twice by one thread.
    std::lock_guard<std::mutex> guard(m_lock);
    view = MapRangeLocked(offset, length, TRUE, &pointer, 0, &mapped);
  }
  if (!view) return FALSE;
  m_window = view;
  WIN32_MEMORY_RANGE_ENTRY range{pointer, static_cast<SIZE_T>(length)};
  // Only a hint to the system: the result is not tested, because pages that were not fetched come
  // in at their first use.
  if (mapped) PrefetchVirtualMemory(GetCurrentProcess(), 1, &range, 0);
  return TRUE;
}

UINT CMappedViewCache::GetMappedViewCount() const {
  std::lock_guard<std::mutex> guard(m_lock);
  UINT mapped = 0;
  for (const Slot& slot : m_slots)
    if (slot.base) ++mapped;
  return mapped;
}

// Also ends views still in use, so pointers handed out earlier become invalid. Can be called
// again, or before any Create, since each handle and the path are tested first.
void CMappedViewCache::Close() {
  std::lock_guard<std::mutex> guard(m_lock);
  for (Slot& slot : m_slots) Unmap(slot);
  m_window = 0;
  m_slots.clear();
  m_slots.shrink_to_fit();
  if (m_mapping) CloseHandle(m_mapping);
  if (m_file != INVALID_HANDLE_VALUE) CloseHandle(m_file);
  // Covers a file that TryFolder created but Create could not open, for which no delete-on-close
  // handle exists.
  if (!m_path.IsEmpty()) DeleteFileA(m_path);
  m_mapping = nullptr;
  m_file = INVALID_HANDLE_VALUE;
  m_mappingName.Empty();
  m_path.Empty();
  m_fileSize = 0;
  m_createdViews = 0;
  m_cursor = 0;
}
