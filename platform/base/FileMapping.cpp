/*
 * Implements the Win32 file-mapping calls on top of mmap. Creating or opening a mapping yields a
 * handle to a MappingObject that holds a descriptor, a size and a protection reduced to read-only
 * or read-write. Mapping a view turns a part of that object into memory and records it in one
 * process-wide table keyed by base address. Unmapping, flushing and prefetching get only an
 * address, so they depend on that table, under its lock, to find the view's length and kind. A
 * table entry also holds a reference to its mapping, so a view outlives the handle it was made
 * from.
 */
#include "platform/base/FileMapping.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <utility>

#include "platform/base/KernelObject.h"
#include "platform/base/LastError.h"
#include "platform/base/MappingObject.h"
#include "platform/base/NamedObjects.h"
#include "platform/base/SystemInfo.h"
#include "platform/base/VirtualMemory.h"

using namespace yrel::platform;

namespace {

// One live view. The length is needed because munmap takes a size while UnmapViewOfFile gets only
// an address; sharedWrite and offset are read by LargePagePart alone.
struct View {
  std::shared_ptr<MappingObject> mapping;
  size_t length;  // bytes
  bool sharedWrite;  // a writable view of the mapping itself (not a copy)
  ULONGLONG offset;  // in the mapping
};

// Every mapped view of the process by its base address.
struct ViewTable {
  std::mutex lock;
  // Ordered rather than hashed, so that an address inside a view can be resolved with upper_bound
  // and one step back.
  std::map<uintptr_t, View> views;
};

// The table is allocated once and never freed, so views can still be unmapped while static objects
// are being destroyed at exit.
ViewTable& Views() {
  static ViewTable* table = new ViewTable;
  return *table;
}

// Drops the SEC_ flags above the low byte: SEC_COMMIT with PAGE_READWRITE is 0x08000004 and gives
// 0x04.
DWORD BaseProtection(DWORD protect) { return protect & 0xFF; }

// PAGE_WRITECOPY does not count as writable: its stores go to private pages and never reach the
// file, so read access is enough.
bool IsWritableProtection(DWORD protect) {
  DWORD base = BaseProtection(protect);
  return base == PAGE_READWRITE || base == PAGE_EXECUTE_READWRITE;
}

// An existing mapping that another process described, opened here.
std::shared_ptr<KernelObject> OpenDescribed(const MappingDescription& found, std::unique_ptr<SharedMappingRecord> record) {
  // An exact comparison is enough because CreateFileMappingA reduces every protection to
  // PAGE_READWRITE or PAGE_READONLY before it is described. Size and protection come from the
  // description, not from this caller.
  const bool writable = found.protect == PAGE_READWRITE;
  int fd = open(found.backingPath.c_str(), (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC);
  if (fd < 0) {
    SetLastErrorFromErrno();
    return nullptr;
  }
  return std::make_shared<MappingObject>(fd, found.size, found.protect, nullptr, std::move(record));
}

std::shared_ptr<KernelObject> MakeMapping(const std::string& key, std::shared_ptr<FileObject> file, ULONGLONG size,
                                          DWORD protect, bool& existedElsewhere) {
  // An unnamed mapping needs no shared record. It borrows the file's descriptor or creates a
  // memory file, which starts empty and must be given its size before its pages can be touched.
  if (key.empty()) {
    int fd = file ? file->Fd() : memfd_create("mapping", MFD_CLOEXEC);
    if (fd < 0 || (!file && ftruncate(fd, static_cast<off_t>(size)) != 0)) {
      SetLastError(errno == EFBIG || errno == ENOSPC ? ERROR_NOT_ENOUGH_MEMORY : ErrorFromErrno(errno));
      // Only a descriptor made here is closed; a file's descriptor belongs to its FileObject. The
      // error is taken from errno first, since close may change it.
      if (fd >= 0 && !file) close(fd);
      return nullptr;
    }
    return std::make_shared<MappingObject>(fd, size, protect, std::move(file), nullptr);
  }
  // For a mapping without a file the path starts out empty, and the open further down uses the
  // path that the record's Open leaves in this struct.
  MappingDescription mine{file ? file->PosixPath() : std::string(), size, protect};
  MappingDescription found;
  DWORD error = ERROR_SUCCESS;
  auto record = SharedMappingRecord::Open(key, true, &mine, &found, &existedElsewhere, &error);
  if (!record) {
    SetLastError(error);
    return nullptr;
  }
  // The name is already held by another process, so the file, size and protection passed in are
  // dropped in favour of those found.
  if (existedElsewhere) return OpenDescribed(found, std::move(record));
  int fd = file ? file->Fd() : open(mine.backingPath.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    SetLastErrorFromErrno();
    return nullptr;
  }
  return std::make_shared<MappingObject>(fd, size, protect, std::move(file), std::move(record));
}

}  // namespace

HANDLE CreateFileMappingA(HANDLE fileHandle, LPSECURITY_ATTRIBUTES, DWORD protect, DWORD maximumSizeHigh,
                          DWORD maximumSizeLow, LPCSTR name) {
  const DWORD base = BaseProtection(protect);
  if (base != PAGE_READONLY && base != PAGE_READWRITE && base != PAGE_WRITECOPY && base != PAGE_EXECUTE_READ &&
      base != PAGE_EXECUTE_READWRITE) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Views need to know only whether shared writes are allowed, so five protections become two:
  // PAGE_WRITECOPY and PAGE_EXECUTE_READ are kept as PAGE_READONLY.
  const DWORD kept = IsWritableProtection(protect) ? PAGE_READWRITE : PAGE_READONLY;
  ULONGLONG size = (static_cast<ULONGLONG>(maximumSizeHigh) << 32) | maximumSizeLow;
  std::shared_ptr<FileObject> file;
  if (fileHandle != INVALID_HANDLE_VALUE) {
    file = LookupHandleAs<FileObject>(fileHandle);
    if (!file) return nullptr;
    // Read access is required even for a read-write mapping, because every view is mapped with
    // PROT_READ.
    if (!file->CanRead() || (kept == PAGE_READWRITE && !file->CanWrite())) {
      SetLastError(ERROR_ACCESS_DENIED);
      return nullptr;
    }
    struct stat info {};
    if (fstat(file->Fd(), &info) != 0) {
      SetLastErrorFromErrno();
      return nullptr;
    }
    const ULONGLONG fileSize = static_cast<ULONGLONG>(info.st_size);
    // Zero asks for the whole file; if the size is still zero afterwards the file is empty, and
    // mmap cannot map zero bytes.
    if (size == 0) size = fileSize;
    if (size == 0) {
      SetLastError(ERROR_FILE_INVALID);
      return nullptr;
    }
    if (size > fileSize) {
      if (kept != PAGE_READWRITE) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
      }
      // The file must grow before it is mapped, as touching a page wholly past the end of a file
      // raises SIGBUS. A read-only mapping may not change the file and was refused above.
      if (ftruncate(file->Fd(), static_cast<off_t>(size)) != 0) {
        SetLastError(errno == EFBIG || errno == ENOSPC ? ERROR_DISK_FULL : ErrorFromErrno(errno));
        return nullptr;
      }
    }
  } else if (size == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return CreateNamedObject(name, IsObjectOfType<MappingObject>,
                           [&](const std::string& key, bool& existedElsewhere) {
                             return MakeMapping(key, file, size, kept, existedElsewhere);
                           });
}

HANDLE OpenFileMappingA(DWORD desiredAccess, BOOL, LPCSTR name) {
  HANDLE handle = OpenNamedObject(name, IsObjectOfType<MappingObject>, [](const std::string& key) {
    MappingDescription found;
    bool existedElsewhere = false;
    DWORD error = ERROR_SUCCESS;
    // With false and no description of its own, this call only looks for an existing record and
    // does not create one.
    auto record = SharedMappingRecord::Open(key, false, nullptr, &found, &existedElsewhere, &error);
    if (!record) {
      SetLastError(error);
      return std::shared_ptr<KernelObject>();
    }
    return OpenDescribed(found, std::move(record));
  });
  if (!handle) return nullptr;
  auto mapping = LookupHandleAs<MappingObject>(handle);
  // The access can be checked only once the object is known. FILE_MAP_ALL_ACCESS contains the
  // FILE_MAP_WRITE bit, so it too is refused on a read-only mapping. The handle is closed before
  // the error is set, so that closing cannot overwrite it.
  if ((desiredAccess & FILE_MAP_WRITE) && !mapping->Writable()) {
    CloseHandle(handle);
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  return handle;
}

LPVOID MapViewOfFileEx(HANDLE fileMappingObject, DWORD desiredAccess, DWORD fileOffsetHigh, DWORD fileOffsetLow,
                       SIZE_T numberOfBytesToMap, LPVOID baseAddress) {
  auto mapping = LookupHandleAs<MappingObject>(fileMappingObject);
  if (!mapping) return nullptr;
  const ULONGLONG offset = (static_cast<ULONGLONG>(fileOffsetHigh) << 32) | fileOffsetLow;
  // A null base address counts as 0 and passes the check, leaving the choice of place to the
  // kernel.
  if (offset % kAllocationGranularity != 0 ||
      reinterpret_cast<uintptr_t>(baseAddress) % kAllocationGranularity != 0) {
    SetLastError(ERROR_MAPPED_ALIGNMENT);
    return nullptr;
  }
  const bool write = desiredAccess & FILE_MAP_WRITE;
  // Write wins over copy. FILE_MAP_ALL_ACCESS has both bits set (0x0001 and 0x0002) and must give
  // a shared view; only FILE_MAP_COPY without the write bit gives a private one.
  const bool copy = (desiredAccess & FILE_MAP_COPY) && !write;
  // Refusing an offset at or past the end here keeps the subtractions below from wrapping.
  if (offset >= mapping->Size() || (write && !mapping->Writable())) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  const ULONGLONG length = numberOfBytesToMap ? numberOfBytesToMap : mapping->Size() - offset;
  // Comparing with the remainder avoids adding offset and length, which could overflow. In a
  // mapping of 0x30000 bytes at offset 0x10000, 0 bytes gives a length of 0x20000, and a request
  // for 0x20001 fails.
  if (length > mapping->Size() - offset) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  int flags = copy ? MAP_PRIVATE : MAP_SHARED;
  // Plain MAP_FIXED would silently replace whatever is mapped at the address; this flag makes mmap
  // fail with EEXIST instead, reported as ERROR_INVALID_ADDRESS.
  if (baseAddress) flags |= MAP_FIXED_NOREPLACE;
  // A private view may be writable even though the descriptor is read-only, which is why a copy
  // view needs no writable mapping.
  void* view = mmap(baseAddress, length, PROT_READ | (write || copy ? PROT_WRITE : 0), flags, mapping->Fd(),
                    static_cast<off_t>(offset));
  if (view == MAP_FAILED) {
    SetLastError(errno == EEXIST ? ERROR_INVALID_ADDRESS : errno == ENOMEM ? ERROR_NOT_ENOUGH_MEMORY
                                                                          : ErrorFromErrno(errno));
    return nullptr;
  }
  if (baseAddress && view != baseAddress) {  // a kernel that ignores the no-replace request
    munmap(view, length);
    SetLastError(ERROR_INVALID_ADDRESS);
    return nullptr;
  }
  ViewTable& table = Views();
  std::lock_guard<std::mutex> guard(table.lock);
  // The entry takes over this function's reference to the mapping, which keeps it alive until
  // UnmapViewOfFile.
  table.views[reinterpret_cast<uintptr_t>(view)] = View{std::move(mapping), static_cast<size_t>(length), write, offset};
  return view;
}

LPVOID MapViewOfFile(HANDLE fileMappingObject, DWORD desiredAccess, DWORD fileOffsetHigh, DWORD fileOffsetLow,
                     SIZE_T numberOfBytesToMap) {
  return MapViewOfFileEx(fileMappingObject, desiredAccess, fileOffsetHigh, fileOffsetLow, numberOfBytesToMap, nullptr);
}

BOOL UnmapViewOfFile(LPCVOID baseAddress) {
  // Declared before the guard, so it is destroyed after the guard has released the lock.
  std::shared_ptr<MappingObject> mapping;  // let go outside the table's lock
  ViewTable& table = Views();
  std::lock_guard<std::mutex> guard(table.lock);
  auto it = table.views.find(reinterpret_cast<uintptr_t>(baseAddress));
  if (it == table.views.end()) {
    SetLastError(ERROR_INVALID_ADDRESS);
    return FALSE;
  }
  // Unmapping and erasing happen under one lock. Another thread may be given the same address by
  // mmap at once, but it cannot record its view until the old entry is gone, so neither entry
  // destroys the other.
  munmap(const_cast<void*>(baseAddress), it->second.length);
  mapping = std::move(it->second.mapping);
  table.views.erase(it);
  return TRUE;
}

BOOL FlushViewOfFile(LPCVOID baseAddress, SIZE_T numberOfBytesToFlush) {
  const uintptr_t address = reinterpret_cast<uintptr_t>(baseAddress);
  uintptr_t start = 0, end = 0;
  {
    ViewTable& table = Views();
    std::lock_guard<std::mutex> guard(table.lock);
    // Finds the first view that starts above the address; the one before it is the only candidate.
    // With views at 0x10000 (0x5000 bytes) and 0x20000, address 0x12345 falls in the first, while
    // 0x16000 lies past its end and is refused.
    auto it = table.views.upper_bound(address);
    if (it == table.views.begin() || address >= std::prev(it)->first + std::prev(it)->second.length) {
      SetLastError(ERROR_INVALID_ADDRESS);
      return FALSE;
    }
    --it;
    const uintptr_t viewEnd = it->first + it->second.length;
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    // msync demands a page-aligned start, so the range is widened downwards. With 4096-byte pages,
    // 0x100 bytes at 0x12345 become 0x12000 to 0x12445. A count reaching past the view is cut to
    // the view's end.
    start = address & ~(page - 1);
    end = numberOfBytesToFlush && numberOfBytesToFlush < viewEnd - address ? address + numberOfBytesToFlush : viewEnd;
  }
  // Runs after the lock is released, so that a slow write to disk does not hold up other threads
  // that map or unmap.
  if (msync(reinterpret_cast<void*>(start), end - start, MS_SYNC) != 0) {
    SetLastErrorFromErrno();
    return FALSE;
  }
  return TRUE;
}

namespace {

// The part of [first, end) to bring in as large pages: none outside one
// writable shared view; the whole range when it is a whole view of its whole
// mapping (the system fills a large page whole, and here none reaches
// beyond the mapping's end); else the large pages the range covers entirely.
std::pair<uintptr_t, uintptr_t> LargePagePart(uintptr_t first, uintptr_t end) {
  const uintptr_t large = GetLargePageMinimum();
  ViewTable& table = Views();
  std::lock_guard<std::mutex> guard(table.lock);
  auto it = table.views.upper_bound(first);
  if (!large || it == table.views.begin()) return {0, 0};
  --it;
  const View& view = it->second;
  const uintptr_t viewEnd = it->first + view.length;
  if (!view.sharedWrite || end > viewEnd) return {0, 0};
  // A view cannot be longer than what follows its offset, so offset 0 and the full size mean the
  // whole mapping.
  if (first == it->first && end == viewEnd && view.offset == 0 && view.length >= view.mapping->Size()) {
    return {first, end};
  }
  // Rounds the start up and the end down. With large pages of 0x200000, the range 0x300000 to
  // 0x900000 gives 0x400000 to 0x800000. A range that covers no large page gives an end not above
  // the start, which the caller treats as nothing to do.
  return {(first + large - 1) & ~(large - 1), end & ~(large - 1)};
}

}  // namespace

BOOL PrefetchVirtualMemory(HANDLE process, ULONG_PTR numberOfEntries, PWIN32_MEMORY_RANGE_ENTRY virtualAddresses,
                           ULONG flags) {
  if (process != GetCurrentProcess() || flags != 0 || (numberOfEntries && !virtualAddresses)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Populating for writing needs Linux 5.14; a read-only view refuses it and
  // is populated for reading; an older kernel only gets the read-ahead hint.
  constexpr int kPopulateRead = 22, kPopulateWrite = 23;
  const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  for (ULONG_PTR i = 0; i < numberOfEntries; ++i) {
    const uintptr_t first = reinterpret_cast<uintptr_t>(virtualAddresses[i].VirtualAddress) & ~(page - 1);
    const uintptr_t end = reinterpret_cast<uintptr_t>(virtualAddresses[i].VirtualAddress) +
                          virtualAddresses[i].NumberOfBytes;
    // Skips an empty range that starts on a page boundary, and a range whose end wraps round below
    // its start.
    if (end <= first) continue;
    void* start = reinterpret_cast<void*>(first);
    const size_t length = end - first;
    // A writable file view that is brought in whole is filled whole: its
    // file's pages come in large units, one fault and one page-cache entry
    // for each, where the system has them.
    const auto [largeFirst, largeEnd] = LargePagePart(first, end);
    // The hint must come before the pages are populated, since it influences the size of the pages
    // those faults bring in. It is only advice, so its result is ignored.
    if (largeEnd > largeFirst) madvise(reinterpret_cast<void*>(largeFirst), largeEnd - largeFirst, MADV_HUGEPAGE);
    // Tries the strongest request first and stops at the first that succeeds. The result of the
    // last hint is not checked, so a range that cannot be prefetched does not fail the call.
    if (madvise(start, length, kPopulateWrite) == 0) continue;
    if (madvise(start, length, kPopulateRead) == 0) continue;
    madvise(start, length, MADV_WILLNEED);
  }
  return TRUE;
}
