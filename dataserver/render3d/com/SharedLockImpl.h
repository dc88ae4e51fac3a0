#pragma once
// ISharedLock over an object's CSharedLock, for the 3D library's objects.
// Refusals are recorded for the calling thread: E_ACCESSDENIED for a try
// that another thread's hold refuses, E_UNEXPECTED for an unlock by a thread
// that holds no such hold (the lock stays as it was) or a wait that could
// never end.
#include "dataserver/render3d/core/SharedLock.h"
#include "interfaces/render3d/SharedLock.h"

class ISharedLockImpl : public ISharedLock {
 public:
  STDMETHOD(LockShared)() override;
  STDMETHOD(TryLockShared)() override;
  STDMETHOD(LockExclusive)() override;
  STDMETHOD(TryLockExclusive)() override;
  STDMETHOD(UnlockShared)() override;
  STDMETHOD(UnlockExclusive)() override;

 protected:
  explicit ISharedLockImpl(CSharedLock* lock) : m_exposedLock(lock) {}

 private:
  CSharedLock* m_exposedLock;
};
