/*
 * Keeps one process-wide map from handle numbers to shared objects under a single mutex. Inserting
 * gives the object a fresh number, looking up copies its shared_ptr out so that the caller works
 * on it with the mutex released, and removing takes the entry out first and then tells the object.
 * The Win32 calls at the end are built from these steps.
 */
#include "platform/base/KernelObject.h"

#include <mutex>
#include <unordered_map>

#include "platform/base/LastError.h"

namespace yrel::platform {
namespace {

// Handles are small multiples of 4 as on Windows, never 0 and never -1; ids
// are not reused, so a stale handle never reaches a newer object.
struct HandleTable {
  std::mutex lock;
  std::unordered_map<uintptr_t, std::shared_ptr<KernelObject>> entries;
  uintptr_t next = 4;
};

HandleTable& Table() {
  static HandleTable* table = new HandleTable;  // outlives static destructors
  return *table;
}

}  // namespace

void SetInvalidHandleError() { SetLastError(ERROR_INVALID_HANDLE); }

HANDLE InsertHandle(std::shared_ptr<KernelObject> object) {
  HandleTable& table = Table();
  std::lock_guard<std::mutex> guard(table.lock);
  uintptr_t id = table.next;
  table.next += 4;
  table.entries.emplace(id, std::move(object));
  return reinterpret_cast<HANDLE>(id);
}

std::shared_ptr<KernelObject> LookupHandle(HANDLE handle) {
  HandleTable& table = Table();
  std::lock_guard<std::mutex> guard(table.lock);
  auto it = table.entries.find(reinterpret_cast<uintptr_t>(handle));
  if (it == table.entries.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return it->second;
}

bool RemoveHandle(HANDLE handle) {
  // Declared outside the locked block so that OnHandleClosed and the destructor run with the mutex
  // released; it is not recursive, so either of them closing another handle under it would
  // deadlock.
  std::shared_ptr<KernelObject> object;
  {
    HandleTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    auto it = table.entries.find(reinterpret_cast<uintptr_t>(handle));
    if (it == table.entries.end()) return false;
    object = std::move(it->second);
    table.entries.erase(it);
  }
  object->OnHandleClosed();
  return true;  // the object dies here unless someone still uses it
}

size_t OpenHandleCount() {
  HandleTable& table = Table();
  std::lock_guard<std::mutex> guard(table.lock);
  return table.entries.size();
}

}  // namespace yrel::platform

BOOL CloseHandle(HANDLE handle) {
  if (!yrel::platform::RemoveHandle(handle)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

// Not a multiple of 4, so it matches no table entry and CloseHandle refuses it.
HANDLE GetCurrentProcess() { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1)); }

BOOL DuplicateHandle(HANDLE, HANDLE sourceHandle, HANDLE, LPHANDLE targetHandle, DWORD, BOOL,
                     DWORD options) {
  auto object = yrel::platform::LookupHandle(sourceHandle);
  if (!object || !targetHandle) {
    SetLastError(object ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  *targetHandle = yrel::platform::InsertHandle(object);
  // The new entry is in place before the source goes: with source 4 and next id 8, 8 is entered
  // and then 4 removed.
  if (options & DUPLICATE_CLOSE_SOURCE) CloseHandle(sourceHandle);
  return TRUE;
}
