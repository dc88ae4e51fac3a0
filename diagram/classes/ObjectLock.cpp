#include "diagram/classes/ObjectLock.h"

#include "platform/base/ThreadObject.h"

// Thread ids are never 0, so 0 marks a free slot and "no writer".
namespace {
constexpr DWORD kNone = 0;
}

CObjectLock::CObjectLock() {
  for (int i = 0; i < kReaderSlots; ++i) {
    m_readerThread[i] = kNone;
    m_readerDepth[i] = 0;
  }
}

int CObjectLock::SlotOf(DWORD caller) const {
  for (int i = 0; i < kReaderSlots; ++i)
    if (m_readerThread[i] == caller) return i;
  return -1;
}

bool CObjectLock::TrySharedLocked(DWORD caller) {
  if (m_writerThread != kNone && m_writerThread != caller) return false;
  // Waiting writers are not looked at: a reader that finds a free slot
  // reads, so a thread that holds the lock shared and waits for another
  // thread's getter or paint is never shut out by a third thread's writer.
  int slot = SlotOf(caller);
  if (slot < 0) {
    slot = SlotOf(kNone);
    if (slot < 0) return false;
    m_readerThread[slot] = caller;
  }
  ++m_readerDepth[slot];
  ++m_readerCount;
  return true;
}

bool CObjectLock::TryExclusiveLocked(DWORD caller) {
  if (m_writerThread == kNone) {
    for (int i = 0; i < kReaderSlots; ++i)
      if (m_readerThread[i] != kNone && m_readerThread[i] != caller) return false;
    m_writerThread = caller;
  } else if (m_writerThread != caller) {
    return false;
  }
  ++m_writerDepth;
  return true;
}

BOOL CObjectLock::TryLockShared() {
  std::lock_guard<std::mutex> hold(m_guard);
  return TrySharedLocked(GetCurrentThreadId()) ? TRUE : FALSE;
}

BOOL CObjectLock::TryLockExclusive() {
  std::lock_guard<std::mutex> hold(m_guard);
  return TryExclusiveLocked(GetCurrentThreadId()) ? TRUE : FALSE;
}

void CObjectLock::LockShared() {
  DWORD caller = GetCurrentThreadId();
  std::unique_lock<std::mutex> hold(m_guard);
  if (TrySharedLocked(caller)) return;
  ++m_waiting;
  m_changed.notify_all();  // lets checks see the new waiter
  m_changed.wait(hold, [&] { return TrySharedLocked(caller); });
  --m_waiting;
}

void CObjectLock::LockExclusive() {
  DWORD caller = GetCurrentThreadId();
  std::unique_lock<std::mutex> hold(m_guard);
  if (TryExclusiveLocked(caller)) return;
  // Give the caller's shared holds back so that other readers can finish.
  LONG depth = 0;
  int slot = SlotOf(caller);
  if (slot >= 0) {
    depth = m_readerDepth[slot];
    m_readerCount -= depth;
    m_readerDepth[slot] = 0;
    m_readerThread[slot] = kNone;
  }
  ++m_waiting;
  m_changed.notify_all();
  m_changed.wait(hold, [&] { return TryExclusiveLocked(caller); });
  --m_waiting;
  // As the writer the caller always finds a slot: no other thread reads.
  if (depth > 0) {
    slot = SlotOf(kNone);
    m_readerThread[slot] = caller;
    m_readerDepth[slot] = depth;
    m_readerCount += depth;
  }
}

BOOL CObjectLock::UnlockShared() {
  DWORD caller = GetCurrentThreadId();
  {
    std::lock_guard<std::mutex> hold(m_guard);
    int slot = SlotOf(caller);
    if (slot < 0) return FALSE;
    --m_readerCount;
    if (--m_readerDepth[slot] == 0) m_readerThread[slot] = kNone;
  }
  m_changed.notify_all();
  return TRUE;
}

BOOL CObjectLock::UnlockExclusive() {
  DWORD caller = GetCurrentThreadId();
  {
    std::lock_guard<std::mutex> hold(m_guard);
    if (m_writerThread != caller) return FALSE;
    if (--m_writerDepth == 0) m_writerThread = kNone;
  }
  m_changed.notify_all();
  return TRUE;
}

int CObjectLock::SharedDepth() const {
  std::lock_guard<std::mutex> hold(m_guard);
  int slot = SlotOf(GetCurrentThreadId());
  return slot < 0 ? 0 : m_readerDepth[slot];
}

int CObjectLock::ExclusiveDepth() const {
  std::lock_guard<std::mutex> hold(m_guard);
  return m_writerThread == GetCurrentThreadId() ? m_writerDepth : 0;
}

DWORD CObjectLock::Writer() const {
  std::lock_guard<std::mutex> hold(m_guard);
  return m_writerThread;
}

LONG CObjectLock::ReaderCount() const {
  std::lock_guard<std::mutex> hold(m_guard);
  return m_readerCount;
}

int CObjectLock::Waiting() const {
  std::lock_guard<std::mutex> hold(m_guard);
  return m_waiting;
}
