#pragma once
// IUnknown for the runtime's own small objects: an atomic reference count
// that deletes the object at zero, and QueryInterface answering IUnknown,
// the interface and the named bases of it (all reached as the interface).
// The first reference belongs to whoever created the object.
#include <atomic>

#include "platform/com/Unknown.h"

namespace yrel::com {

template <class Interface, class... Bases>
class UnknownImpl : public Interface {
 public:
  STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    if (riid == IID_IUnknown || riid == __uuidof(Interface) || ((riid == __uuidof(Bases)) || ...)) {
      *object = static_cast<Interface*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
  STDMETHODIMP_(ULONG) Release() override {
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

 protected:
  UnknownImpl() = default;
  virtual ~UnknownImpl() = default;

 private:
  std::atomic<ULONG> refs_{1};
};

}  // namespace yrel::com
