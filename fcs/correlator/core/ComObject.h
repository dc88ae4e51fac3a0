#pragma once
// Reference counting, QueryInterface and ISupportErrorInfo for the server's
// objects, each of which implements one interface. An object lives until its last reference
// goes; the counts are atomic, so references may move between threads.
#include <atomic>

#include "fcs/correlator/core/ServerLock.h"
#include "platform/com/ErrorInfo.h"
#include "platform/com/Unknown.h"

namespace correlix {

template <class Interface>
class ComObject : public Interface, public ISupportErrorInfo {
 public:
  ComObject() { ObjectCreated(); }
  ComObject(const ComObject&) = delete;
  ComObject& operator=(const ComObject&) = delete;

  STDMETHODIMP QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    if (iid == IID_IUnknown || iid == __uuidof(Interface)) {
      *object = static_cast<Interface*>(this);
      AddRef();
      return S_OK;
    }
    if (iid == IID_ISupportErrorInfo) {
      *object = static_cast<ISupportErrorInfo*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP InterfaceSupportsErrorInfo(REFIID iid) override {
    return iid == __uuidof(Interface) ? S_OK : S_FALSE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
  STDMETHODIMP_(ULONG) Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

 protected:
  virtual ~ComObject() { ObjectDestroyed(); }

 private:
  std::atomic<ULONG> references_{1};
};

}  // namespace correlix
