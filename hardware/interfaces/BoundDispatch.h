#pragma once
// BoundDispatch: the automation object of one object the hardware server
// owns (a device, an objective, a favourite). Owned by its clients and by
// the object, which detaches it before it goes; a client holding it
// afterwards gets E_FAIL. Calls from any thread; the lock keeps the object
// alive for each and runs one call at a time (a reboot replaces what other
// calls read). Events the object raises during a call go out after the
// lock is let go (DeviceCallEvents).
#include <mutex>

#include "hardware/core/HardwareEvents.h"
#include "platform/atl/AtlBase.h"

namespace yrel::hardware {

template <class Interface, class Object>
class BoundDispatch : public CComObjectRootEx<CComMultiThreadModel>, public IDispatchImpl<Interface> {
 public:
  void Attach(Object* object) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    object_ = object;
  }
  void Detach() { Attach(nullptr); }

 protected:
  static SHORT YesNo(bool value) { return value ? 1 : 0; }
  // Sets *out to what `read` gives of the bound object, under the lock;
  // E_POINTER without an out, E_FAIL when none is bound.
  template <typename Out, typename Read>
  HRESULT Answer(Out* out, Read read) {
    if (!out) return E_POINTER;
    const DeviceCallEvents events;
    std::lock_guard<std::recursive_mutex> guard(lock_);
    if (!object_) return E_FAIL;
    *out = read(*object_);
    return S_OK;
  }
  template <typename Act>
  HRESULT Do(Act act) {
    const DeviceCallEvents events;
    std::lock_guard<std::recursive_mutex> guard(lock_);
    if (!object_) return E_FAIL;
    act(*object_);
    return S_OK;
  }

 private:
  std::recursive_mutex lock_;
  Object* object_ = nullptr;
};

// Makes an object's automation object with one reference held, bound to it.
template <class Dispatch, class Object>
Dispatch* MakeBoundDispatch(Object* object) {
  CComObject<Dispatch>* dispatch = nullptr;
  if (FAILED(CComObject<Dispatch>::CreateInstance(&dispatch))) return nullptr;
  dispatch->AddRef();
  dispatch->Attach(object);
  return dispatch;
}

// Detaches and lets go of it.
template <class Dispatch>
void DropBoundDispatch(Dispatch*& dispatch) {
  if (!dispatch) return;
  dispatch->Detach();
  dispatch->Release();
  dispatch = nullptr;
}

}  // namespace yrel::hardware
