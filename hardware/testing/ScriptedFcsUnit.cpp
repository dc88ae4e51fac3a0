/*
 * Plays an electronics unit from flags and a queue that the test sets while a client drives it
 * through COM calls. FCS commands are logged by name, start and stop also switch the grabbing
 * flag, and WaitForNextGrabBuffer polls for a buffer, a failure or its deadline. One non-recursive
 * mutex guards the whole state, the reference count included, so Log, AddRef and Release must not
 * be called with it held.
 */
#include "hardware/testing/ScriptedFcsUnit.h"

#include "platform/base/Clock.h"

namespace yrel::hardware::testing {

CComPtr<ScriptedFcsUnit> ScriptedFcsUnit::Make() {
  CComPtr<ScriptedFcsUnit> unit;
  // Attach takes over the reference the object starts with; an assignment would add a second one
  // and the unit would never be deleted.
  unit.Attach(new ScriptedFcsUnit());
  return unit;
}

STDMETHODIMP ScriptedFcsUnit::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (iid == IID_IUnknown || iid == IID_IDispatch || iid == __uuidof(IYrelObject) || iid == __uuidof(IYrelDsp))
    *out = static_cast<IYrelDsp*>(this);
  else if (iid == __uuidof(IYrelDspGrabBuffers))
    *out = static_cast<IYrelDspGrabBuffers*>(this);
  if (!*out) return E_NOINTERFACE;
  AddRef();
  return S_OK;
}

STDMETHODIMP_(ULONG) ScriptedFcsUnit::AddRef() {
  std::lock_guard<std::mutex> guard(lock_);
  return ++references_;
}

STDMETHODIMP_(ULONG) ScriptedFcsUnit::Release() {
  ULONG left;
  {
    // The guard ends before the delete below, because the mutex is a member and must not be
    // destroyed while locked.
    std::lock_guard<std::mutex> guard(lock_);
    left = --references_;
  }
  if (left == 0) delete this;
  return left;
}

void ScriptedFcsUnit::Log(const std::string& call) {
  std::lock_guard<std::mutex> guard(lock_);
  calls_.push_back(call);
}

STDMETHODIMP ScriptedFcsUnit::IsSimulation(VARIANT_BOOL* value) {
  std::lock_guard<std::mutex> guard(lock_);
  *value = simulation_ ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}
STDMETHODIMP ScriptedFcsUnit::IsGrabbing(VARIANT_BOOL* value) {
  std::lock_guard<std::mutex> guard(lock_);
  *value = grabbing_ ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}
STDMETHODIMP ScriptedFcsUnit::IsFCSOverrun(VARIANT_BOOL* value) {
  std::lock_guard<std::mutex> guard(lock_);
  *value = overrun_ ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}
STDMETHODIMP ScriptedFcsUnit::FCSEnter() { return Log("FCSEnter"), S_OK; }
STDMETHODIMP ScriptedFcsUnit::FCSLeave() { return Log("FCSLeave"), S_OK; }
STDMETHODIMP ScriptedFcsUnit::FCSSwitchAPDs(BOOL on) { return Log(on ? "FCSSwitchAPDs(on)" : "FCSSwitchAPDs(off)"), S_OK; }
STDMETHODIMP ScriptedFcsUnit::FCSSwitchAOTFs(LONG track, BOOL on) {
  Log("FCSSwitchAOTFs(" + std::to_string(track) + (on ? ",on)" : ",off)"));
  return S_OK;
}
STDMETHODIMP ScriptedFcsUnit::FCSStartMeasure() {
  // Log takes the same lock, so it has to finish before the guard is made.
  Log("FCSStartMeasure");
  std::lock_guard<std::mutex> guard(lock_);
  grabbing_ = true;
  return S_OK;
}
STDMETHODIMP ScriptedFcsUnit::FCSStopMeasure() {
  Log("FCSStopMeasure");
  std::lock_guard<std::mutex> guard(lock_);
  grabbing_ = false;
  return S_OK;
}

STDMETHODIMP ScriptedFcsUnit::WaitForNextGrabBuffer(double timeout, long* bytes, void** buffer, long* stamps,
                                                    long* handle) {
  // The timeout is in seconds: 0.25 becomes 250 ms.
  const uint64_t deadline = platform::DeadlineAfter(DWORD(timeout * 1000));
  for (;;) {
    {
      // Locked for one look at a time, so Queue and the setters can get in between polls.
      std::lock_guard<std::mutex> guard(lock_);
      // Tested before the queue, so a failed transfer wins even when buffers are waiting.
      if (transferFailed_) return E_FAIL;
      if (!queued_.empty()) {
        // The caller reads lent_'s own storage, so a buffer is valid only until the next
        // successful wait. Three words are reported as 6 bytes.
        lent_ = std::move(queued_.front());
        queued_.pop_front();
        *bytes = long(2 * lent_.size());
        *buffer = lent_.data();
        if (stamps) *stamps = 0;
        *handle = 1;
        return S_OK;
      }
    }
    // Tested after the queue, so a zero timeout still gets a buffer that is already there.
    if (platform::MsUntil(deadline) == 0) return E_PENDING;
    Sleep(1);
  }
}

STDMETHODIMP ScriptedFcsUnit::ReleaseGrabBuffer(long) { return S_OK; }

void ScriptedFcsUnit::SetOverrun(bool on) {
  std::lock_guard<std::mutex> guard(lock_);
  overrun_ = on;
}
void ScriptedFcsUnit::SetSimulation(bool on) {
  std::lock_guard<std::mutex> guard(lock_);
  simulation_ = on;
}
void ScriptedFcsUnit::SetTransferFailure(bool on) {
  std::lock_guard<std::mutex> guard(lock_);
  transferFailed_ = on;
}
void ScriptedFcsUnit::Queue(std::vector<uint16_t> words) {
  std::lock_guard<std::mutex> guard(lock_);
  queued_.push_back(std::move(words));
}
size_t ScriptedFcsUnit::Queued() {
  std::lock_guard<std::mutex> guard(lock_);
  return queued_.size();
}

std::vector<std::string> ScriptedFcsUnit::Calls() {
  std::lock_guard<std::mutex> guard(lock_);
  return calls_;
}

}  // namespace yrel::hardware::testing
