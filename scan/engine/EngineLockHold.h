#pragma once
// CEngineLockHold: holds the engine lock, when there is one, for a scope.
// The engine's parts may run without a lock in their tests.
#include "platform/base/CriticalSection.h"

class CEngineLockHold {
 public:
  explicit CEngineLockHold(CRITICAL_SECTION* lock) : m_lock(lock) {
    if (m_lock) EnterCriticalSection(m_lock);
  }
  ~CEngineLockHold() {
    if (m_lock) LeaveCriticalSection(m_lock);
  }
  CEngineLockHold(const CEngineLockHold&) = delete;
  CEngineLockHold& operator=(const CEngineLockHold&) = delete;

 private:
  CRITICAL_SECTION* m_lock;
};
