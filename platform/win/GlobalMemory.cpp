/*
 * Hands out numeric ids as handles and keeps the bytes of a block in a process-wide map from id to
 * byte vector, under one mutex. Locking and sizing look the id up, and freeing erases it, so a
 * freed or unknown handle is simply not found. CopyGlobalBlock works through these public calls
 * and takes no lock itself, because the mutex is not recursive.
 */
#include "platform/win/GlobalMemory.h"

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/base/LastError.h"

namespace {

struct Blocks {
  std::mutex lock;
  std::map<uintptr_t, std::vector<BYTE>> blocks;
  uintptr_t next = 0x40000;
};

Blocks& Table() {
  // Never deleted, so calls made while static objects are destroyed still find the table.
  static auto* table = new Blocks;
  return *table;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT, SIZE_T bytes) {
  Blocks& t = Table();
  std::lock_guard<std::mutex> guard(t.lock);
  uintptr_t id = t.next;
  // Ids count upwards (0x40000, 0x40008) and are not reused after a free.
  t.next += 8;
  t.blocks[id].assign(bytes, 0);  // always zeroed
  return reinterpret_cast<HGLOBAL>(id);
}

HGLOBAL GlobalFree(HGLOBAL block) {
  Blocks& t = Table();
  std::lock_guard<std::mutex> guard(t.lock);
  if (!t.blocks.erase(reinterpret_cast<uintptr_t>(block))) {
    SetLastError(ERROR_INVALID_HANDLE);
    return block;
  }
  return nullptr;
}

LPVOID GlobalLock(HGLOBAL block) {
  Blocks& t = Table();
  std::lock_guard<std::mutex> guard(t.lock);
  auto it = t.blocks.find(reinterpret_cast<uintptr_t>(block));
  if (it == t.blocks.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return it->second.data();  // blocks never move once allocated
}

// Blocks keep no lock count: after any unlock a block counts as unlocked.
BOOL GlobalUnlock(HGLOBAL) { return FALSE; }

SIZE_T GlobalSize(HGLOBAL block) {
  Blocks& t = Table();
  std::lock_guard<std::mutex> guard(t.lock);
  auto it = t.blocks.find(reinterpret_cast<uintptr_t>(block));
  return it == t.blocks.end() ? 0 : it->second.size();
}

HGLOBAL yrel::platform::CopyGlobalBlock(HGLOBAL block) {
  const SIZE_T size = GlobalSize(block);
  const void* from = GlobalLock(block);
  if (!from) return nullptr;
  // An empty source still gets a block of one byte.
  HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, size ? size : 1);
  if (copy) {
    std::memcpy(GlobalLock(copy), from, size);
    GlobalUnlock(copy);
  }
  GlobalUnlock(block);
  return copy;
}
