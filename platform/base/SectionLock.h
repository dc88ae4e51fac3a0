#pragma once
// Holds a critical section for the rest of a scope.
#include "platform/base/CriticalSection.h"

namespace yrel::platform {

class SectionLock {
 public:
  explicit SectionLock(CRITICAL_SECTION& section) : section_(section) { EnterCriticalSection(&section_); }
  ~SectionLock() { LeaveCriticalSection(&section_); }
  SectionLock(const SectionLock&) = delete;
  SectionLock& operator=(const SectionLock&) = delete;

 private:
  CRITICAL_SECTION& section_;
};

}  // namespace yrel::platform
