#pragma once
// CControllerChild: the COM identity of one of the scan controller's child
// objects. It answers its own interfaces (Interface and the Also list, all
// through Interface) and hands every other request on to the controller
// until the controller, going first, tells it to forget it. Counted from one
// at creation; the controller's pointer is not counted.
#include <atomic>

#include "platform/atl/IDispatchImpl.h"

template <class Interface, class... Also>
class CControllerChild : public IDispatchImpl<Interface> {
 public:
  STDMETHOD(QueryInterface)(REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == __uuidof(Interface) ||
        ((riid == __uuidof(Also)) || ...)) {
      *object = static_cast<Interface*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return controller_ ? controller_->QueryInterface(riid, object) : E_NOINTERFACE;
  }
  STDMETHOD_(ULONG, AddRef)() override { return ++references_; }
  STDMETHOD_(ULONG, Release)() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }
  // Stops handing interfaces on to the controller (it is going).
  void ForgetController() { controller_ = nullptr; }

 protected:
  explicit CControllerChild(IUnknown* controller) : controller_(controller) {}
  virtual ~CControllerChild() = default;

 private:
  std::atomic<ULONG> references_{1};
  IUnknown* controller_;
};
