#pragma once
// Reference counting, QueryInterface and ISupportErrorInfo for the server's
// objects, each of which implements one interface. An object lives until its
// last reference goes; the counts are atomic, so references may move between
// threads. Aggregated (created with an outer object), the interface's
// IUnknown members go to the outer object and the creator holds the inner,
// non-delegating IUnknown, which owns the object.
#include <atomic>

#include "fcs/correlator/core/ServerLock.h"
#include "platform/com/ErrorInfo.h"
#include "platform/com/Unknown.h"

namespace correlix {

template <class Interface>
class ComObject : public Interface, public ISupportErrorInfo {
 public:
  using Implemented = Interface;
  ComObject() : inner_(this) { ObjectCreated(); }
  ComObject(const ComObject&) = delete;
  ComObject& operator=(const ComObject&) = delete;

  STDMETHODIMP QueryInterface(REFIID iid, void** object) override {
    if (outer_) return outer_->QueryInterface(iid, object);
    return inner_.QueryInterface(iid, object);
  }
  STDMETHODIMP_(ULONG) AddRef() override { return outer_ ? outer_->AddRef() : inner_.AddRef(); }
  STDMETHODIMP_(ULONG) Release() override { return outer_ ? outer_->Release() : inner_.Release(); }
  STDMETHODIMP InterfaceSupportsErrorInfo(REFIID iid) override {
    return iid == __uuidof(Interface) ? S_OK : S_FALSE;
  }

  // Makes a new object part of `outer`; returns its inner IUnknown (with the one reference).
  IUnknown* Aggregate(IUnknown* outer) {
    outer_ = outer;
    return &inner_;
  }

 protected:
  virtual ~ComObject() { ObjectDestroyed(); }

 private:
  class Inner : public IUnknown {
   public:
    explicit Inner(ComObject* self) : self_(self) {}
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override {
      if (!object) return E_POINTER;
      if (iid == IID_IUnknown) {
        *object = static_cast<IUnknown*>(this);
      } else if (iid == __uuidof(Interface)) {
        *object = static_cast<Interface*>(self_);
      } else if (iid == IID_ISupportErrorInfo) {
        *object = static_cast<ISupportErrorInfo*>(self_);
      } else {
        *object = nullptr;
        return E_NOINTERFACE;
      }
      static_cast<IUnknown*>(*object)->AddRef();
      return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
    STDMETHODIMP_(ULONG) Release() override {
      const ULONG left = --references_;
      if (left == 0) delete self_;
      return left;
    }

   private:
    ComObject* self_;
    std::atomic<ULONG> references_{1};
  };

  Inner inner_;
  IUnknown* outer_ = nullptr;
};

}  // namespace correlix
