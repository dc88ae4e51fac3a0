#pragma once
// The shared/exclusive lock that guards a 3D library object (a render window
// or a render series with the objects bound to it), offered to clients so
// that they can read or change several settings as one step. Shared holds
// run side by side; an exclusive hold is the calling thread's alone and may
// be re-entered, also with shared holds. The blocking forms wait by yielding
// the processor, sleeping 100 ms after every 1000th failed try.
#include "platform/com/Unknown.h"

struct ISharedLock : IUnknown {
  STDMETHOD(LockShared)() PURE;
  // E_ACCESSDENIED when another thread holds the lock exclusively.
  STDMETHOD(TryLockShared)() PURE;
  // E_UNEXPECTED when the waiting would never end (another thread that
  // holds the lock shared waits for it too).
  STDMETHOD(LockExclusive)() PURE;
  // E_ACCESSDENIED when another thread holds the lock.
  STDMETHOD(TryLockExclusive)() PURE;
  // E_UNEXPECTED when the calling thread holds no such hold.
  STDMETHOD(UnlockShared)() PURE;
  STDMETHOD(UnlockExclusive)() PURE;

 protected:
  ~ISharedLock() = default;
};
YREL_DECLARE_IID(ISharedLock, 0x93672557, 0x4016, 0x42FF, 0xAE, 0x42, 0x60, 0x13, 0x0F, 0x88, 0x6E, 0xAE);
