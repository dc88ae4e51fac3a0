#include "platform/base/EventObject.h"

#include "platform/base/LastError.h"
#include "platform/base/NamedObjects.h"

namespace yrel::platform {

bool EventObject::IsReadyFor(const WaitContext& wait) { return signalled_ || wait.WasPulsed(this); }

DWORD EventObject::Acquire(const WaitContext&) {
  if (!manualReset_) signalled_ = false;
  return WAIT_OBJECT_0;
}

void EventObject::Set() {
  std::lock_guard<std::mutex> guard(WaitLock());
  signalled_ = true;
  WakeWaitersLocked();
}

void EventObject::Reset() {
  std::lock_guard<std::mutex> guard(WaitLock());
  signalled_ = false;
}

void EventObject::Pulse() {
  std::lock_guard<std::mutex> guard(WaitLock());
  signalled_ = false;
  WaitContext* chosen = nullptr;
  for (WaitContext* wait : BlockedWaitsLocked()) {
    if (!wait->Contains(this)) continue;
    if (manualReset_) {
      wait->pulsed.push_back(this);
    } else if (!chosen || (chosen->waitAll && !wait->waitAll)) {
      chosen = wait;  // the first waiter, preferring one that this pulse alone releases
    }
  }
  if (chosen) chosen->pulsed.push_back(this);
  WakeWaitersLocked();
}

}  // namespace yrel::platform

using namespace yrel::platform;

HANDLE CreateEventA(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCSTR name) {
  return CreateNamedObject(name, IsObjectOfType<EventObject>,
                           [&](const std::string&, bool&) -> std::shared_ptr<KernelObject> {
                             return std::make_shared<EventObject>(manualReset != FALSE, initialState != FALSE);
                           });
}

HANDLE OpenEventA(DWORD, BOOL, LPCSTR name) { return OpenNamedObject(name, IsObjectOfType<EventObject>, nullptr); }

BOOL SetEvent(HANDLE event) {
  auto object = LookupHandleAs<EventObject>(event);
  if (!object) return FALSE;
  object->Set();
  return TRUE;
}

BOOL ResetEvent(HANDLE event) {
  auto object = LookupHandleAs<EventObject>(event);
  if (!object) return FALSE;
  object->Reset();
  return TRUE;
}

BOOL PulseEvent(HANDLE event) {
  auto object = LookupHandleAs<EventObject>(event);
  if (!object) return FALSE;
  object->Pulse();
  return TRUE;
}
