/*
 * Backs the VirtualAlloc family with anonymous private mmap regions. A reservation is address
 * space mapped PROT_NONE, committing opens its pages with mprotect, and decommitting maps fresh
 * PROT_NONE pages over the old ones. A process-wide table records each reservation by base
 * address, and commit, protect and free look the region up there before they touch any page. The
 * table's lock is held over both the lookup and the system call, so a region cannot be released
 * between the two.
 */
#include "platform/base/VirtualMemory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>

#include "platform/base/FileMapping.h"
#include "platform/base/LastError.h"
#include "platform/base/SystemInfo.h"

using namespace yrel::platform;

namespace {

// One reservation as a whole. Protection is kept per region, not per page, so the record holds the
// value last set for any part of it.
struct Region {
  size_t size;       // bytes reserved
  DWORD protect;     // of the last commit, as VirtualProtect reports it
};

// Regions do not overlap, so ordering them by base lets RegionOf find the one holding an address
// with a single search.
struct RegionTable {
  std::mutex lock;
  std::map<uintptr_t, Region> regions;  // by base address
};

// The table is allocated once and not deleted, so memory can still be freed while static
// destructors run.
RegionTable& Regions() {
  static auto* table = new RegionTable;
  return *table;
}

uintptr_t PageSize() { return static_cast<uintptr_t>(sysconf(_SC_PAGESIZE)); }

// Only the low byte selects the protection; modifier bits above it are ignored. PAGE_WRITECOPY
// maps like PAGE_READWRITE, since these mappings are private already. A low byte that is not
// exactly one of the listed values gives false, and flags is left untouched.
bool ProtectionFlags(DWORD protect, int& flags) {
  switch (protect & 0xFF) {
    case PAGE_NOACCESS: flags = PROT_NONE; return true;
    case PAGE_READONLY: flags = PROT_READ; return true;
    case PAGE_READWRITE:
    case PAGE_WRITECOPY: flags = PROT_READ | PROT_WRITE; return true;
    case PAGE_EXECUTE: flags = PROT_EXEC; return true;
    case PAGE_EXECUTE_READ: flags = PROT_READ | PROT_EXEC; return true;
    case PAGE_EXECUTE_READWRITE: flags = PROT_READ | PROT_WRITE | PROT_EXEC; return true;
    default: return false;
  }
}

// Returning null lets a caller set the error and leave in one statement.
void* Fail(DWORD error) {
  SetLastError(error);
  return nullptr;
}

// The large page of x86-64 and arm64 with 4 KB pages.
constexpr size_t kLargePageBytes = size_t{2} << 20;

// Reserves size bytes at a multiple of granule (at wanted when not 0).
void* Reserve(uintptr_t wanted, size_t size, size_t granule = kAllocationGranularity) {
  // With MAP_FIXED_NOREPLACE an occupied range fails with EEXIST instead of being replaced, which
  // plain MAP_FIXED would do.
  if (wanted) {
    void* at = mmap(reinterpret_cast<void*>(wanted), size, PROT_NONE,
                    MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_FIXED_NOREPLACE, -1, 0);
    if (at == MAP_FAILED) return Fail(errno == EEXIST ? ERROR_INVALID_ADDRESS : ERROR_NOT_ENOUGH_MEMORY);
    // Kernels that do not know MAP_FIXED_NOREPLACE treat the address as a hint and may map
    // elsewhere, so such a mapping is undone and reported as an address conflict.
    if (at != reinterpret_cast<void*>(wanted)) {
      munmap(at, size);
      return Fail(ERROR_INVALID_ADDRESS);
    }
    return at;
  }
  // mmap aligns only to pages, so one extra granule is requested; an aligned block of size bytes
  // then fits wherever the mapping lands.
  void* raw = mmap(nullptr, size + granule, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (raw == MAP_FAILED) return Fail(ERROR_NOT_ENOUGH_MEMORY);
  const uintptr_t start = reinterpret_cast<uintptr_t>(raw);
  // Rounds up to the granule, which must be a power of two for the mask to work. With a 2 MB
  // granule, a start of 0x7F0000123000 gives base 0x7F0000200000; 0xDD000 bytes are cut off in
  // front and 0x123000 behind, together the extra granule.
  const uintptr_t base = (start + granule - 1) & ~(uintptr_t{granule} - 1);
  if (base > start) munmap(raw, base - start);
  const uintptr_t end = start + size + granule;
  if (end > base + size) munmap(reinterpret_cast<void*>(base + size), end - (base + size));
  return reinterpret_cast<void*>(base);
}

// The region that holds [start, start + size), or end().
std::map<uintptr_t, Region>::iterator RegionOf(RegionTable& table, uintptr_t start, size_t size) {
  // upper_bound finds the first region based beyond start, so its predecessor is the one region
  // that can contain start. If there is no predecessor, start lies below all regions.
  auto it = table.regions.upper_bound(start);
  if (it == table.regions.begin()) return table.regions.end();
  --it;
  // The range must end within the same region; a range running into a neighbouring reservation is
  // refused.
  if (start + size > it->first + it->second.size) return table.regions.end();
  return it;
}

}  // namespace

LPVOID VirtualAlloc(LPVOID address, SIZE_T size, DWORD allocationType, DWORD protect) {
  int flags = 0;
  const bool reserve = allocationType & MEM_RESERVE, commit = allocationType & MEM_COMMIT;
  if (size == 0 || (!reserve && !commit) || !ProtectionFlags(protect, flags)) return Fail(ERROR_INVALID_PARAMETER);
  const bool large = allocationType & MEM_LARGE_PAGES;
  // Reserve aligns to large pages only when it picks the address itself, hence the demand for a
  // null address.
  if (large && (!reserve || !commit || address || size % kLargePageBytes != 0)) return Fail(ERROR_INVALID_PARAMETER);
  const uintptr_t page = PageSize();
  RegionTable& table = Regions();
  std::lock_guard<std::mutex> guard(table.lock);
  uintptr_t start = reinterpret_cast<uintptr_t>(address);
  // A commit without an address has no region to work in, so it takes this path and creates one.
  if (reserve || !address) {
    start &= ~(uintptr_t{kAllocationGranularity} - 1);
    // Rounding the base down must not shorten the range, so the distance from the rounded base to
    // address is added before rounding up to whole pages.
    const size_t length = (reinterpret_cast<uintptr_t>(address) - start + size + page - 1) & ~(page - 1);
    void* base = large ? Reserve(0, length, kLargePageBytes) : Reserve(start, length);
    if (!base) return nullptr;
    table.regions[reinterpret_cast<uintptr_t>(base)] = Region{length, protect};
    start = reinterpret_cast<uintptr_t>(base);
    if (!commit) return base;
    if (mprotect(base, length, flags) != 0) return Fail(ErrorFromErrno(errno));
    // A hint: a system without large pages backs the region as usual.
    if (large) madvise(base, length, MADV_HUGEPAGE);
    return base;
  }
  // Every page touched by the range is committed. With 4 KB pages, start 0x10FF0 and size 0x20
  // give first 0x10000 and length 0x2000, two pages for 32 bytes.
  const uintptr_t first = start & ~(page - 1);
  const size_t length = ((start + size + page - 1) & ~(page - 1)) - first;
  auto region = RegionOf(table, first, length);
  if (region == table.regions.end()) return Fail(ERROR_INVALID_ADDRESS);
  if (mprotect(reinterpret_cast<void*>(first), length, flags) != 0) return Fail(ErrorFromErrno(errno));
  // Recorded only after mprotect succeeded, so a failed commit leaves the old value for
  // VirtualProtect to report.
  region->second.protect = protect;
  return reinterpret_cast<void*>(first);
}

BOOL VirtualFree(LPVOID address, SIZE_T size, DWORD freeType) {
  const uintptr_t start = reinterpret_cast<uintptr_t>(address);
  RegionTable& table = Regions();
  std::lock_guard<std::mutex> guard(table.lock);
  if (freeType == MEM_RELEASE) {
    // Release needs the exact base; an address inside the region is not found.
    auto it = table.regions.find(start);
    if (it == table.regions.end()) {
      SetLastError(ERROR_INVALID_ADDRESS);
      return FALSE;
    }
    if (size != 0) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    // The length comes from the table entry, so the entry is erased after the unmapping.
    munmap(address, it->second.size);
    table.regions.erase(it);
    return TRUE;
  }
  if (freeType != MEM_DECOMMIT) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const uintptr_t page = PageSize();
  const uintptr_t first = start & ~(page - 1);
  // One byte is enough to find the region; the end of the range is checked separately, because
  // size 0 takes its end from the region found.
  auto region = RegionOf(table, first, 1);
  if (region == table.regions.end()) {
    SetLastError(ERROR_INVALID_ADDRESS);
    return FALSE;
  }
  const uintptr_t end = size ? ((start + size + page - 1) & ~(page - 1)) : region->first + region->second.size;
  if (end > region->first + region->second.size) {
    SetLastError(ERROR_INVALID_ADDRESS);
    return FALSE;
  }
  void* pages = reinterpret_cast<void*>(first);
  // Fresh anonymous pages in place of the old ones: zeroed, inaccessible.
  if (mmap(pages, end - first, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_FIXED, -1, 0) == MAP_FAILED) {
    SetLastErrorFromErrno();
    return FALSE;
  }
  return TRUE;
}

BOOL VirtualProtect(LPVOID address, SIZE_T size, DWORD newProtect, PDWORD oldProtect) {
  int flags = 0;
  if (!ProtectionFlags(newProtect, flags) || !oldProtect) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const uintptr_t page = PageSize();
  const uintptr_t start = reinterpret_cast<uintptr_t>(address) & ~(page - 1);
  const size_t length = ((reinterpret_cast<uintptr_t>(address) + size + page - 1) & ~(page - 1)) - start;
  RegionTable& table = Regions();
  std::lock_guard<std::mutex> guard(table.lock);
  auto region = RegionOf(table, start, length);
  if (region == table.regions.end()) {
    SetLastError(ERROR_INVALID_ADDRESS);
    return FALSE;
  }
  // The previous protection is handed out and replaced only after this succeeds, so a failure
  // changes neither *oldProtect nor the record.
  if (mprotect(reinterpret_cast<void*>(start), length, flags) != 0) {
    SetLastErrorFromErrno();
    return FALSE;
  }
  *oldProtect = region->second.protect;
  region->second.protect = newProtect;
  return TRUE;
}

SIZE_T GetLargePageMinimum() { return kLargePageBytes; }
