#pragma once
// COwnerThreadLock: a recursive spin lock without kernel objects, for short
// sections of the display and rendering code. The lock word may be shared by
// several lock records; a record is used by one lock at a time.
// Threads: any; only the owner's Unlock releases (another thread's does
// nothing).
#include <atomic>

#include "platform/base/WinTypes.h"

class COwnerThreadLock {
 public:
  explicit COwnerThreadLock(volatile LONG* word) : m_word(word) {}

  // Never blocks: TRUE when the caller now owns (or already owned) the lock.
  BOOL TryLock();
  // Spins yielding, and sleeps 100 ms of real time after every 1000th failed try.
  void Lock();
  void Unlock();
  // Unlock through a guard's pointer; nothing for null.
  static void Unlock(COwnerThreadLock* lock) {
    if (lock) lock->Unlock();
  }

  DWORD GetOwner() const { return m_owner.load(); }

 private:
  volatile LONG* m_word;
  std::atomic<DWORD> m_owner{0};
  UINT m_recursion = 0;  // written by the owner only
};
