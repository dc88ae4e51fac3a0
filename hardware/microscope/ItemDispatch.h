#pragma once
// ItemDispatch: the automation object of one item a device owns (an
// objective, a favourite). Owned by its clients and by the item, which
// detaches it before it goes; a client holding it afterwards gets E_FAIL.
#include <mutex>

#include "platform/atl/AtlBase.h"

namespace yrel::hardware {

template <class Interface, class Item>
class ItemDispatch : public CComObjectRootEx<CComMultiThreadModel>, public IDispatchImpl<Interface> {
 public:
  void Attach(Item* item) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    item_ = item;
  }

 protected:
  static SHORT YesNo(bool value) { return value ? 1 : 0; }
  // *out := what `read` gives of the item, under the lock; E_POINTER
  // without an out, E_FAIL when the item is gone.
  template <typename Out, typename Read>
  HRESULT Answer(Out* out, Read read) {
    if (!out) return E_POINTER;
    std::lock_guard<std::recursive_mutex> guard(lock_);
    if (!item_) return E_FAIL;
    *out = read(*item_);
    return S_OK;
  }

 private:
  std::recursive_mutex lock_;
  Item* item_ = nullptr;
};

// Makes an item's automation object with one reference held, bound to it.
template <class Dispatch, class Item>
Dispatch* MakeItemDispatch(Item* item) {
  CComObject<Dispatch>* dispatch = nullptr;
  if (FAILED(CComObject<Dispatch>::CreateInstance(&dispatch))) return nullptr;
  dispatch->AddRef();
  dispatch->Attach(item);
  return dispatch;
}

template <class Dispatch>
void DropItemDispatch(Dispatch*& dispatch) {
  if (!dispatch) return;
  dispatch->Attach(nullptr);
  dispatch->Release();
  dispatch = nullptr;
}

}  // namespace yrel::hardware
