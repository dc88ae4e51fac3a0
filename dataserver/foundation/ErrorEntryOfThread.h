#pragma once
// The keeper of a thread's entry in the error registry (diagram flavour):
// made on the thread when it first records, it erases that thread's entry
// when deleted. The registry holds one per thread in a ModuleThreadLocal,
// which deletes it as its thread ends, or, when the library goes, on the
// thread that unloads it; so it keeps the id of the thread it was made on.
#include "platform/base/WinTypes.h"

class CErrorEntryOfThread {
 public:
  CErrorEntryOfThread();
  ~CErrorEntryOfThread();
  CErrorEntryOfThread(const CErrorEntryOfThread&) = delete;
  CErrorEntryOfThread& operator=(const CErrorEntryOfThread&) = delete;

  DWORD ThreadId() const { return m_threadId; }

 private:
  DWORD m_threadId;
};
