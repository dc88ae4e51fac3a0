#pragma once
// BoundDispatch: the automation object of one object the hardware server
// owns (a device, an objective, a favourite). Owned by its clients and by
// the object, which detaches it before it goes; a client holding it
// afterwards gets E_FAIL. Calls from any thread. A call counts itself in
// while it runs, and Detach (or Attach of another object) waits until the
// calls of other threads are out, so the object stays alive for each. No
// lock is held across a call: a call that fires events whose sinks call
// back into this object from another thread, while that thread holds a
// lock the call waits for, would otherwise never end.
#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/atl/AtlBase.h"

namespace yrel::hardware {

template <class Interface, class Object>
class BoundDispatch : public CComObjectRootEx<CComMultiThreadModel>, public IDispatchImpl<Interface> {
 public:
  // A thread inside a call may detach the object itself: it waits only for
  // the calls of other threads.
  void Attach(Object* object) {
    std::unique_lock<std::mutex> guard(lock_);
    const std::thread::id self = std::this_thread::get_id();
    idle_.wait(guard, [&] {
      return std::all_of(callers_.begin(), callers_.end(), [&](std::thread::id caller) { return caller == self; });
    });
    object_ = object;
  }
  void Detach() { Attach(nullptr); }

 protected:
  static SHORT YesNo(bool value) { return value ? 1 : 0; }
  // Sets *out to what `read` gives of the bound object; E_POINTER without
  // an out, E_FAIL when none is bound.
  template <typename Out, typename Read>
  HRESULT Answer(Out* out, Read read) {
    if (!out) return E_POINTER;
    const Use use(*this);
    if (!use.object) return E_FAIL;
    *out = read(*use.object);
    return S_OK;
  }
  template <typename Act>
  HRESULT Do(Act act) {
    const Use use(*this);
    if (!use.object) return E_FAIL;
    act(*use.object);
    return S_OK;
  }

 private:
  // One call's hold on the bound object, from its start to its end.
  struct Use {
    explicit Use(BoundDispatch& owner) : owner(owner) {
      std::lock_guard<std::mutex> guard(owner.lock_);
      object = owner.object_;
      if (object) owner.callers_.push_back(std::this_thread::get_id());
    }
    ~Use() {
      if (!object) return;
      std::lock_guard<std::mutex> guard(owner.lock_);
      owner.callers_.erase(std::find(owner.callers_.begin(), owner.callers_.end(), std::this_thread::get_id()));
      owner.idle_.notify_all();
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    BoundDispatch& owner;
    Object* object = nullptr;
  };

  std::mutex lock_;
  std::condition_variable idle_;
  std::vector<std::thread::id> callers_;  // one entry per call running, nested ones too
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
