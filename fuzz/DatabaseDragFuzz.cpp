// The drag-and-drop payload of image database windows ("KQV770 Database Image").
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "dataserver/databases/imagedb/DatabaseDocument.h"
#include "platform/win/GlobalMemory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A movable block of size 0 would be allocated as discarded, with no memory to lock, so empty
  // input gets one byte.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size ? size : 1);
  if (block == nullptr) return 0;
  if (void* bytes = GlobalLock(block)) {
    if (size) std::memcpy(bytes, data, size);
    // The reader is handed the handle, not this pointer, so the lock ends first.
    GlobalUnlock(block);
    CSafeString path;
    std::vector<long> ids;
    CDatabaseDocument::ReadClipboardData(block, path, ids);
  }
  GlobalFree(block);
  return 0;
}
