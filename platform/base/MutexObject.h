#pragma once
// Mutexes: owned by one thread at a time, recursively; only the owner may
// release; a mutex whose owner ends without releasing it is abandoned, and the
// next thread that gets it learns so once (WAIT_ABANDONED). A named mutex is
// shared with the other processes of the same program folder (see
// SharedMutexFile): a second process's CreateMutex of the name answers
// ERROR_ALREADY_EXISTS, and a process that dies owning it abandons it.
//
// Ownership: shared by its handles and, while owned, by the owning thread's
// object. State guarded by the wait lock.
#include <memory>

#include "platform/base/WaitableObject.h"

#define MUTEX_MODIFY_STATE 0x0001u
#define MUTEX_ALL_ACCESS 0x001F0001u

namespace yrel::platform {

class SharedMutexFile;

class MutexObject : public WaitableObject, public std::enable_shared_from_this<MutexObject> {
 public:
  MutexObject();
  explicit MutexObject(std::unique_ptr<SharedMutexFile> shared);
  ~MutexObject() override;

  bool IsReadyFor(const WaitContext& wait) override;
  DWORD Acquire(const WaitContext& wait) override;
  void Unreserve(const WaitContext& wait) override;
  bool NeedsPolling() const override { return shared_ != nullptr; }

  // With the wait lock held. False when the thread does not own the mutex.
  bool ReleaseLocked(DWORD threadId);
  // With the wait lock held: the owner ended without releasing.
  void AbandonLocked();

 private:
  DWORD owner_ = 0;  // thread id, 0 when free
  DWORD recursion_ = 0;
  bool abandoned_ = false;
  std::unique_ptr<SharedMutexFile> shared_;  // null for an unnamed mutex
  bool sharedHeld_ = false;                  // this process holds the shared ownership
  bool sharedAbandoned_ = false;             // ... and found it abandoned
};

}  // namespace yrel::platform

HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES attributes, BOOL initialOwner, LPCSTR name);
#define CreateMutex CreateMutexA
HANDLE OpenMutexA(DWORD desiredAccess, BOOL inheritHandle, LPCSTR name);
#define OpenMutex OpenMutexA
BOOL ReleaseMutex(HANDLE mutex);
