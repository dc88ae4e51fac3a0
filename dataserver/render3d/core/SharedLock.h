#pragma once
// CSharedLock: the lock of a 3D library object that a client's calls and a
// render thread reach at the same time (a render window, a render series,
// a progress record, a render pipeline). Any number of threads hold it
// shared at once; one thread holds it exclusively, and only while no other
// thread holds it at all. The holder re-enters either kind as often as it
// likes; holds are counted per thread, so an unlock by a thread that holds
// nothing is refused and changes nothing.
//
// A thread that holds the lock shared may ask for it exclusively: it waits
// for the other threads' holds to end. When a second such thread asks too,
// neither could ever go on: the second is refused instead.
//
// The blocking forms wait without a time-out, yielding the processor after
// each refused try and sleeping 100 ms after every 1000th. The lock's own
// state is guarded by a mutex held only for one state change.
//
// Owner: embedded in the object it guards, or pointed to by objects the
// owner owns (a null pointer guards nothing: the guards do nothing). Any
// thread.
#include <mutex>
#include <vector>

#include "platform/base/WinTypes.h"

class CSharedLock {
 public:
  CSharedLock() = default;
  CSharedLock(const CSharedLock&) = delete;
  CSharedLock& operator=(const CSharedLock&) = delete;

  void LockShared();
  BOOL TryLockShared();
  // FALSE (nothing changes) when the calling thread holds no shared hold.
  BOOL UnlockShared();
  // FALSE, with E_UNEXPECTED recorded, when the wait could never end.
  BOOL LockExclusive();
  BOOL TryLockExclusive();
  // FALSE (nothing changes) when the calling thread does not hold it exclusively.
  BOOL UnlockExclusive();

  // The shared holds of all threads, the exclusive holder (0: none) and its
  // extra levels beyond the first.
  LONG GetShareCount() const;
  DWORD GetOwner() const;
  LONG GetRecursion() const;
  // The refused tries of the calling thread's last blocking acquire.
  static DWORD LastWaitTries();

 private:
  struct Holds {
    DWORD thread;
    LONG shared;
    LONG exclusive;
  };
  enum class Try { Granted, Refused, Deadlock };

  Try AttemptShared(DWORD self);
  Try AttemptExclusive(DWORD self, bool waiting);
  Holds* HoldsOf(DWORD thread);
  bool OthersHoldShared(DWORD self) const;
  void DropEmpty();

  mutable std::mutex m_guard;
  std::vector<Holds> m_holds;  // one entry per thread that holds anything
  LONG m_shareCount = 0;
  DWORD m_owner = 0;
  DWORD m_upgrader = 0;  // a shared holder waiting for the exclusive hold
};

// Scope guards over a lock pointer that may be null. The shared guard takes
// a shared hold, the exclusive guard an exclusive one; both give it back at
// scope exit unless released (Release) or disarmed (Disarm) earlier.
class CSharedReadGuard {
 public:
  explicit CSharedReadGuard(CSharedLock* lock) : m_lock(lock) {
    if (m_lock) m_lock->LockShared();
  }
  ~CSharedReadGuard() { Release(); }
  CSharedReadGuard(const CSharedReadGuard&) = delete;
  CSharedReadGuard& operator=(const CSharedReadGuard&) = delete;
  void Release() {
    if (m_lock) m_lock->UnlockShared();
    m_lock = nullptr;
  }
  void Disarm() { m_lock = nullptr; }

 private:
  CSharedLock* m_lock;
};

class CExclusiveGuard {
 public:
  // A lock whose wait could never end is not taken (and not given back).
  explicit CExclusiveGuard(CSharedLock* lock) : m_lock(lock) {
    if (m_lock && !m_lock->LockExclusive()) m_lock = nullptr;
    m_granted = m_lock != nullptr || lock == nullptr;
  }
  ~CExclusiveGuard() { Release(); }
  CExclusiveGuard(const CExclusiveGuard&) = delete;
  CExclusiveGuard& operator=(const CExclusiveGuard&) = delete;
  // FALSE when the lock was refused (E_UNEXPECTED recorded).
  BOOL IsGranted() const { return m_granted; }
  void Release() {
    if (m_lock) m_lock->UnlockExclusive();
    m_lock = nullptr;
  }
  void Disarm() { m_lock = nullptr; }

 private:
  CSharedLock* m_lock;
  BOOL m_granted;
};
