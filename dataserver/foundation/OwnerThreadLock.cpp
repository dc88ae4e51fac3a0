#include "dataserver/foundation/OwnerThreadLock.h"

#include <chrono>
#include <thread>

#include "platform/base/Interlocked.h"
#include "platform/base/ThreadObject.h"

BOOL COwnerThreadLock::TryLock() {
  DWORD self = GetCurrentThreadId();
  if (InterlockedExchange(m_word, 1) == 0) {
    m_owner = self;
    m_recursion = 0;
    return TRUE;
  }
  if (m_owner.load() == self) {
    ++m_recursion;
    return TRUE;
  }
  return FALSE;
}

// The backoff is real time: under a test clock a sleep would last until the
// test moves the clock on, and the waiter would hold up the lock's owner.
void COwnerThreadLock::Lock() {
  for (unsigned failures = 1; !TryLock(); ++failures) {
    if (failures % 1000 == 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    else
      std::this_thread::yield();
  }
}

void COwnerThreadLock::Unlock() {
  if (m_owner.load() != GetCurrentThreadId()) return;
  if (m_recursion > 0) {
    --m_recursion;
    return;
  }
  m_owner = 0;
  InterlockedExchange(m_word, 0);
}
