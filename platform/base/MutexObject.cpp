/*
 * Implements mutexes in two layers: an owner and recursion count for the threads of this process
 * and, for a named mutex, a shared lock held for the process as a whole. A wait asks IsReadyFor,
 * which may already take the shared lock; then Acquire records the owner, or Unreserve gives the
 * lock back. ReleaseLocked and AbandonLocked end the ownership and wake the waiters. The wait lock
 * guards all this state.
 */
#include "platform/base/MutexObject.h"

#include "platform/base/Clock.h"
#include "platform/base/LastError.h"
#include "platform/base/NamedObjects.h"
#include "platform/base/SharedMutexFile.h"
#include "platform/base/ThreadObject.h"

namespace yrel::platform {

MutexObject::MutexObject() = default;

MutexObject::MutexObject(std::unique_ptr<SharedMutexFile> shared) : shared_(std::move(shared)) {}

MutexObject::~MutexObject() {
  if (sharedHeld_) shared_->Unlock(false);
}

bool MutexObject::IsReadyFor(const WaitContext& wait) {
  if (owner_ == wait.threadId) return true;
  if (owner_ != 0) return false;
  // Asking has a side effect here: the shared lock is taken and stays reserved until Acquire or
  // Unreserve.
  if (shared_ && !sharedHeld_) {
    if (!shared_->TryLock(&sharedAbandoned_)) return false;
    sharedHeld_ = true;
  }
  return true;
}

DWORD MutexObject::Acquire(const WaitContext& wait) {
  if (owner_ == wait.threadId) {
    ++recursion_;
    return WAIT_OBJECT_0;
  }
  owner_ = wait.threadId;
  recursion_ = 1;
  wait.thread->AddOwnedMutexLocked(shared_from_this());
  // Reading and clearing both marks together tells only the first new owner; its recursive
  // acquires return earlier with WAIT_OBJECT_0.
  bool abandoned = abandoned_ || sharedAbandoned_;
  abandoned_ = sharedAbandoned_ = false;
  if (shared_) shared_->MarkOwned();
  return abandoned ? WAIT_ABANDONED_0 : WAIT_OBJECT_0;
}

void MutexObject::Unreserve(const WaitContext&) {
  // An owned mutex keeps its shared lock, since IsReadyFor also answers true for a recursive wait
  // that reserved nothing.
  if (owner_ == 0 && sharedHeld_) {
    shared_->Unlock(false);
    sharedHeld_ = sharedAbandoned_ = false;
  }
}

bool MutexObject::ReleaseLocked(DWORD threadId) {
  if (owner_ != threadId || owner_ == 0) return false;
  // Two acquires need two releases: the first leaves the count at 1 and the owner in place.
  if (--recursion_ > 0) return true;
  owner_ = 0;
  // This can drop the owner's reference to the mutex, so the caller must hold one of its own, as
  // ReleaseMutex does.
  if (ThreadObject* self = CurrentThreadObjectIfAny()) self->RemoveOwnedMutexLocked(this);
  if (sharedHeld_) {
    shared_->Unlock(true);
    sharedHeld_ = false;
  }
  WakeWaitersLocked();
  return true;
}

void MutexObject::AbandonLocked() {
  owner_ = 0;
  recursion_ = 0;
  if (sharedHeld_) {
    shared_->Unlock(false);  // the file keeps the mark for every process
    sharedHeld_ = false;
  } else {
    abandoned_ = true;
  }
  WakeWaitersLocked();
}

}  // namespace yrel::platform

using namespace yrel::platform;

HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES, BOOL initialOwner, LPCSTR name) {
  HANDLE handle = CreateNamedObject(name, IsObjectOfType<MutexObject>,
                                    [](const std::string& key, bool& existedElsewhere) -> std::shared_ptr<KernelObject> {
                                      if (key.empty()) return std::make_shared<MutexObject>();
                                      DWORD error = ERROR_SUCCESS;
                                      auto shared = SharedMutexFile::Open(key, true, &existedElsewhere, &error);
                                      if (!shared) {
                                        SetLastError(error);
                                        return nullptr;
                                      }
                                      return std::make_shared<MutexObject>(std::move(shared));
                                    });
  if (!handle) return nullptr;
  // Saved first, so the caller gets this outcome whatever the lookup and wait leave in the last
  // error.
  DWORD outcome = GetLastError();
  // Only the creator of the mutex takes the initial ownership.
  if (initialOwner && outcome == ERROR_SUCCESS) {
    auto mutex = LookupWaitable(handle);
    WaitableObject* objects[] = {mutex.get()};
    WaitForObjects(objects, 1, false, NowMs());
  }
  SetLastError(outcome);
  return handle;
}

HANDLE OpenMutexA(DWORD, BOOL, LPCSTR name) {
  return OpenNamedObject(name, IsObjectOfType<MutexObject>, [](const std::string& key) -> std::shared_ptr<KernelObject> {
    DWORD error = ERROR_SUCCESS;
    auto shared = SharedMutexFile::Open(key, false, nullptr, &error);
    // The error is dropped because OpenNamedObject reports a null as ERROR_FILE_NOT_FOUND.
    if (!shared) return nullptr;
    return std::make_shared<MutexObject>(std::move(shared));
  });
}

BOOL ReleaseMutex(HANDLE mutex) {
  // Declared before the guard, so this reference goes only after the wait lock is released.
  auto object = LookupHandleAs<MutexObject>(mutex);
  if (!object) return FALSE;
  std::lock_guard<std::mutex> guard(WaitLock());
  if (!object->ReleaseLocked(GetCurrentThreadId())) {
    SetLastError(ERROR_NOT_OWNER);
    return FALSE;
  }
  return TRUE;
}
