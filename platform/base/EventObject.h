#pragma once
// Events: manual-reset events stay signalled until reset and release every
// waiter; auto-reset events release exactly one waiter and reset themselves.
// Named events are shared within the process only.
//
// Ownership: shared by its handles; state guarded by the wait lock.
#include "platform/base/WaitableObject.h"

#define EVENT_MODIFY_STATE 0x0002u
#define EVENT_ALL_ACCESS 0x001F0003u

namespace yrel::platform {

class EventObject : public WaitableObject {
 public:
  EventObject(bool manualReset, bool signalled) : manualReset_(manualReset), signalled_(signalled) {}

  bool IsReadyFor(const WaitContext& wait) override;
  DWORD Acquire(const WaitContext& wait) override;

  void Set();
  void Reset();
  // Releases the threads waiting now (manual reset: all, auto reset: one)
  // and leaves the event reset.
  void Pulse();

 private:
  const bool manualReset_;
  bool signalled_;
};

}  // namespace yrel::platform

HANDLE CreateEventA(LPSECURITY_ATTRIBUTES attributes, BOOL manualReset, BOOL initialState, LPCSTR name);
#define CreateEvent CreateEventA
HANDLE OpenEventA(DWORD desiredAccess, BOOL inheritHandle, LPCSTR name);
#define OpenEvent OpenEventA
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);
BOOL PulseEvent(HANDLE event);
