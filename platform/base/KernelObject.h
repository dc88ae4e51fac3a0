#pragma once
// Kernel objects behind HANDLEs: threads, events, mutexes, semaphores, files,
// file mappings and find searches all derive from KernelObject. A HANDLE is a
// checked entry of one process-wide table, so a stale or foreign handle is
// refused with ERROR_INVALID_HANDLE instead of being dereferenced.
//
// Ownership: the table holds one reference per open handle; code that looks a
// handle up holds its own shared_ptr for the duration of the call, so
// CloseHandle on another thread never frees an object that is in use.
#include <memory>

#include "platform/base/WinTypes.h"

namespace yrel::platform {

class KernelObject {
 public:
  virtual ~KernelObject() = default;
  // Called when one handle to the object is closed (before the table drops its
  // reference); objects that track open handles (share modes) override it.
  virtual void OnHandleClosed() {}
};

// Enters an object into the handle table and returns its new handle.
HANDLE InsertHandle(std::shared_ptr<KernelObject> object);

// The object behind a handle, or null (with ERROR_INVALID_HANDLE set) when the
// handle is not open.
std::shared_ptr<KernelObject> LookupHandle(HANDLE handle);

void SetInvalidHandleError();

// The object behind a handle when it is of type T, else null with
// ERROR_INVALID_HANDLE set.
template <class T>
std::shared_ptr<T> LookupHandleAs(HANDLE handle) {
  auto object = std::dynamic_pointer_cast<T>(LookupHandle(handle));
  if (!object && handle) SetInvalidHandleError();
  return object;
}

// Removes a handle from the table; false when it was not open.
bool RemoveHandle(HANDLE handle);

// The number of open handles (for leak checks in tests).
size_t OpenHandleCount();

}  // namespace yrel::platform

BOOL CloseHandle(HANDLE handle);

#define DUPLICATE_CLOSE_SOURCE 0x00000001
#define DUPLICATE_SAME_ACCESS 0x00000002

// Handles of this process only; process handles are ignored.
BOOL DuplicateHandle(HANDLE sourceProcess, HANDLE sourceHandle, HANDLE targetProcess,
                     LPHANDLE targetHandle, DWORD desiredAccess, BOOL inheritHandle, DWORD options);

// The pseudo handle of the current process.
HANDLE GetCurrentProcess();
