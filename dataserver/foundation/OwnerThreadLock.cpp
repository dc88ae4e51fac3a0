#include "dataserver/foundation/OwnerThreadLock.h"

#include "platform/base/Clock.h"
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

void COwnerThreadLock::Lock() {
  for (unsigned failures = 1; !TryLock(); ++failures) Sleep(failures % 1000 == 0 ? 100 : 0);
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
