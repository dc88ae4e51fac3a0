#pragma once
// CObjectLock: the shared/exclusive lock of one diagram or table view,
// taken by every automation member (getters shared, setters exclusive) and
// by the view's window handlers.
//
// Owners are remembered by thread id and nest their holds; a writer may also
// read, and a reader may become a writer. At most three threads read at a
// time. A waiting writer does not hold new readers back, so a steady stream
// of readers can keep it waiting. Waits block on a condition variable,
// without time-out, rather than polling with sleeps: a sleep would read the
// platform clock, which a test may hold still.
//
// Upgrade: LockExclusive by a thread that reads while others read gives its
// shared holds back, waits for the exclusive hold and then takes the same
// number of shared holds again. Between the give-back and the exclusive hold
// another writer may change the object.
#include <condition_variable>
#include <mutex>

#include "platform/base/WinTypes.h"

class CObjectLock {
 public:
  static constexpr int kReaderSlots = 3;

  CObjectLock();
  CObjectLock(const CObjectLock&) = delete;
  CObjectLock& operator=(const CObjectLock&) = delete;

  // One attempt each; TRUE when the hold was taken.
  BOOL TryLockShared();
  BOOL TryLockExclusive();
  // Wait as long as needed.
  void LockShared();
  void LockExclusive();
  // Give back one hold of the calling thread; FALSE (and nothing changes)
  // when the caller holds none of that kind.
  BOOL UnlockShared();
  BOOL UnlockExclusive();

  // State for checks: the calling thread's depths, the writer (0: none),
  // the total shared holds, and the number of threads waiting.
  int SharedDepth() const;
  int ExclusiveDepth() const;
  DWORD Writer() const;
  LONG ReaderCount() const;
  int Waiting() const;

 private:
  // All private steps run under m_guard.
  bool TrySharedLocked(DWORD caller);
  bool TryExclusiveLocked(DWORD caller);
  int SlotOf(DWORD caller) const;

  mutable std::mutex m_guard;
  std::condition_variable m_changed;
  LONG m_readerCount = 0;
  DWORD m_readerThread[kReaderSlots];
  LONG m_readerDepth[kReaderSlots];
  DWORD m_writerThread = 0;
  LONG m_writerDepth = 0;
  int m_waiting = 0;
};

// Holds the lock shared for a scope.
class CSharedLockGuard {
 public:
  explicit CSharedLockGuard(CObjectLock& lock) : m_lock(lock) { m_lock.LockShared(); }
  ~CSharedLockGuard() { m_lock.UnlockShared(); }
  CSharedLockGuard(const CSharedLockGuard&) = delete;
  CSharedLockGuard& operator=(const CSharedLockGuard&) = delete;

 private:
  CObjectLock& m_lock;
};

// Holds the lock exclusive for a scope.
class CExclusiveLockGuard {
 public:
  explicit CExclusiveLockGuard(CObjectLock& lock) : m_lock(lock) { m_lock.LockExclusive(); }
  ~CExclusiveLockGuard() { m_lock.UnlockExclusive(); }
  CExclusiveLockGuard(const CExclusiveLockGuard&) = delete;
  CExclusiveLockGuard& operator=(const CExclusiveLockGuard&) = delete;

 private:
  CObjectLock& m_lock;
};
