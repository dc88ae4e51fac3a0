#include "platform/base/MemoryProbe.h"

#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Whether every byte of the range lies in mappings with a permission
// ('r' at index 0, 'w' at index 1 of the maps line).
bool MappedWith(uintptr_t address, size_t size, int index, char permission) {
  FILE* maps = fopen("/proc/self/maps", "r");
  if (!maps) return false;
  uintptr_t covered = address;
  const uintptr_t end = address + size;
  char line[512];
  while (covered < end && fgets(line, sizeof line, maps)) {
    unsigned long start = 0, stop = 0;
    char permissions[5] = {};
    if (sscanf(line, "%lx-%lx %4s", &start, &stop, permissions) != 3) continue;
    if (stop <= covered) continue;
    if (start > covered || permissions[index] != permission) break;
    covered = stop;
  }
  fclose(maps);
  return covered >= end;
}

// Reads [address, address + size) into scratch through the kernel, which
// reports a fault instead of raising one; where that call is not allowed,
// the mappings tell.
bool Readable(uintptr_t address, size_t size) {
  char scratch[4096];
  while (size > 0) {
    size_t chunk = size < sizeof scratch ? size : sizeof scratch;
    iovec local{scratch, chunk};
    iovec remote{reinterpret_cast<void*>(address), chunk};
    ssize_t got = process_vm_readv(getpid(), &local, 1, &remote, 1, 0);
    if (got < 0 && errno != EFAULT) return MappedWith(address, size, 0, 'r');
    if (got != static_cast<ssize_t>(chunk)) return false;
    address += chunk;
    size -= chunk;
  }
  return true;
}

bool Writable(uintptr_t address, size_t size) { return MappedWith(address, size, 1, 'w'); }

}  // namespace

BOOL IsBadReadPtr(const void* pointer, UINT_PTR size) {
  if (size == 0) return FALSE;
  const uintptr_t address = reinterpret_cast<uintptr_t>(pointer);
  if (!pointer || address + size < address) return TRUE;
  return Readable(address, size) ? FALSE : TRUE;
}

BOOL IsBadWritePtr(LPVOID pointer, UINT_PTR size) {
  if (size == 0) return FALSE;
  const uintptr_t address = reinterpret_cast<uintptr_t>(pointer);
  if (!pointer || address + size < address) return TRUE;
  return Writable(address, size) ? FALSE : TRUE;
}

BOOL IsBadStringPtrA(LPCSTR text, UINT_PTR max) {
  if (max == 0) return FALSE;
  if (!text) return TRUE;
  uintptr_t address = reinterpret_cast<uintptr_t>(text);
  for (UINT_PTR checked = 0; checked < max;) {
    // Up to the end of the page: a readable page is readable whole.
    size_t chunk = 4096 - (address % 4096);
    if (chunk > max - checked) chunk = max - checked;
    if (!Readable(address, chunk)) return TRUE;
    if (memchr(reinterpret_cast<const void*>(address), 0, chunk)) return FALSE;
    address += chunk;
    checked += chunk;
  }
  return FALSE;
}
