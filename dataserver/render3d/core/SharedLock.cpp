/*
 * Grants or refuses holds under a short mutex, and lets blocking callers poll for them. LockShared
 * and LockExclusive repeat one attempt with BackOff in between, outside the mutex, so that the
 * holders can unlock meanwhile; the try forms make a single attempt. An attempt or unlock edits
 * the calling thread's entry in m_holds together with m_owner, m_shareCount and m_upgrader, under
 * the same m_guard. HoldsOf, OthersHoldShared and DropEmpty take no lock themselves and need the
 * caller to have it.
 */
#include "dataserver/render3d/core/SharedLock.h"

#include <algorithm>
#include <new>

#include "dataserver/foundation/ErrorRegistry.h"
#include "platform/base/Clock.h"
#include "platform/base/ThreadObject.h"
#include "platform/com/HResult.h"

namespace {

// Written by the blocking acquires as they return, granted or refused; the try forms leave it as
// it was.
thread_local DWORD t_lastWaitTries = 0;

// The wait after the n-th refused try (n from 1).
void BackOff(DWORD tries) { Sleep(tries % 1000 == 0 ? 100 : 0); }

}  // namespace

// The result points into m_holds and is good only until the next push_back or erase.
CSharedLock::Holds* CSharedLock::HoldsOf(DWORD thread) {
  for (Holds& holds : m_holds)
    if (holds.thread == thread) return &holds;
  return nullptr;
}

bool CSharedLock::OthersHoldShared(DWORD self) const {
  return std::any_of(m_holds.begin(), m_holds.end(),
                     [self](const Holds& holds) { return holds.thread != self && holds.shared > 0; });
}

void CSharedLock::DropEmpty() {
  m_holds.erase(std::remove_if(m_holds.begin(), m_holds.end(),
                               [](const Holds& holds) { return holds.shared == 0 && holds.exclusive == 0; }),
                m_holds.end());
}

CSharedLock::Try CSharedLock::AttemptShared(DWORD self) {
  std::lock_guard<std::mutex> guard(m_guard);
  if (m_owner != 0 && m_owner != self) return Try::Refused;
  try {
    Holds* holds = HoldsOf(self);
    if (!holds) {
      m_holds.push_back(Holds{self, 0, 0});
      holds = &m_holds.back();
    }
    ++holds->shared;
  } catch (const std::bad_alloc&) {
    return Try::Refused;  // tried again later
  }
  ++m_shareCount;
  return Try::Granted;
}

CSharedLock::Try CSharedLock::AttemptExclusive(DWORD self, bool waiting) {
  std::lock_guard<std::mutex> guard(m_guard);
  Holds* holds = HoldsOf(self);
  const bool ownsFlag = m_owner == self;
  if ((m_owner == 0 || ownsFlag) && !OthersHoldShared(self)) {
    try {
      if (!holds) {
        m_holds.push_back(Holds{self, 0, 0});
        holds = &m_holds.back();
      }
    } catch (const std::bad_alloc&) {
      return Try::Refused;
    }
    ++holds->exclusive;
    m_owner = self;
    if (m_upgrader == self) m_upgrader = 0;
    return Try::Granted;
  }
  // Only a blocking call registers here, since a try returns at once and keeps nobody waiting.
  // With threads 7 and 9 both holding shared, 7 asks first and becomes m_upgrader; 9 then gets
  // Deadlock, and 7 goes on once 9 has given back its shared holds.
  if (waiting && holds && holds->shared > 0 && !ownsFlag) {
    // A shared holder waits for the others; two such would wait for each other.
    if (m_upgrader != 0 && m_upgrader != self) return Try::Deadlock;
    m_upgrader = self;
  }
  return Try::Refused;
}

void CSharedLock::LockShared() {
  const DWORD self = GetCurrentThreadId();
  DWORD tries = 0;
  while (AttemptShared(self) != Try::Granted) BackOff(++tries);
  t_lastWaitTries = tries;
}

BOOL CSharedLock::TryLockShared() { return AttemptShared(GetCurrentThreadId()) == Try::Granted; }

BOOL CSharedLock::UnlockShared() {
  const DWORD self = GetCurrentThreadId();
  std::lock_guard<std::mutex> guard(m_guard);
  Holds* holds = HoldsOf(self);
  if (!holds || holds->shared == 0) return FALSE;
  --holds->shared;
  --m_shareCount;
  DropEmpty();
  return TRUE;
}

BOOL CSharedLock::LockExclusive() {
  const DWORD self = GetCurrentThreadId();
  DWORD tries = 0;
  for (;;) {
    const Try result = AttemptExclusive(self, true);
    if (result == Try::Granted) break;
    if (result == Try::Deadlock) {
      t_lastWaitTries = tries;
      RecordError(E_UNEXPECTED);
      return FALSE;
    }
    BackOff(++tries);
  }
  t_lastWaitTries = tries;
  return TRUE;
}

BOOL CSharedLock::TryLockExclusive() { return AttemptExclusive(GetCurrentThreadId(), false) == Try::Granted; }

BOOL CSharedLock::UnlockExclusive() {
  const DWORD self = GetCurrentThreadId();
  std::lock_guard<std::mutex> guard(m_guard);
  Holds* holds = HoldsOf(self);
  if (!holds || holds->exclusive == 0 || m_owner != self) return FALSE;
  // The owner's shared holds outlast its last exclusive level, so other threads can then join it
  // as shared holders.
  if (--holds->exclusive == 0) m_owner = 0;
  DropEmpty();
  return TRUE;
}

LONG CSharedLock::GetShareCount() const {
  std::lock_guard<std::mutex> guard(m_guard);
  return m_shareCount;
}

DWORD CSharedLock::GetOwner() const {
  std::lock_guard<std::mutex> guard(m_guard);
  return m_owner;
}

LONG CSharedLock::GetRecursion() const {
  std::lock_guard<std::mutex> guard(m_guard);
  // Three exclusive levels read as 2. Without an owner m_owner is 0, which is no thread's id, so
  // the loop finds nothing.
  for (const Holds& holds : m_holds)
    if (holds.thread == m_owner) return holds.exclusive - 1;
  return 0;
}

DWORD CSharedLock::LastWaitTries() { return t_lastWaitTries; }
