#pragma once
// IApcDual: the kit's dual-site interface. Every host object that the engine
// and automation clients reach is seen through a site: a small COM object
// with the host object's dual interface that forwards to the host object
// while they are connected. A host answers a query for IID_IApcDual with its
// site; the host disconnects the site when it goes, and from then on every
// member answers E_UNEXPECTED (members a site marks as working without a
// host excepted).
//
// CApcDualSite<Host, Interface> is the site template: the derived class
// implements Interface's members and reaches the host through Host() (null
// once disconnected). Owner: the references held on it (no module lock);
// the host keeps one and disconnects before it lets go. Threads: the host's.
#include "platform/atl/IDispatchImpl.h"
#include "platform/base/Interlocked.h"

struct IApcDual : IUnknown {
  STDMETHOD_(BOOL, IsConnected)() PURE;
  // The site's dual interface as IDispatch (a reference for the caller).
  STDMETHOD(GetDispatch)(IDispatch** dispatch) PURE;

 protected:
  ~IApcDual() = default;
};
YREL_DECLARE_IID(IApcDual, 0x6B2E7C03, 0x4F1A, 0x4D6E, 0x9B, 0x30, 0x52, 0x1C, 0x7E, 0x08, 0x3D, 0x41);

template <class Host, class Interface>
class CApcDualSite : public IDispatchImpl<Interface>, public IApcDual {
 public:
  explicit CApcDualSite(Host* host) : host_(host) {}
  virtual ~CApcDualSite() = default;
  CApcDualSite(const CApcDualSite&) = delete;
  CApcDualSite& operator=(const CApcDualSite&) = delete;

  // The host goes: later calls answer E_UNEXPECTED.
  void Disconnect() { host_ = nullptr; }
  Host* GetHost() const { return host_; }

  STDMETHOD(QueryInterface)(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == __uuidof(Interface))
      *out = static_cast<Interface*>(this);
    else if (iid == IID_IApcDual)
      *out = static_cast<IApcDual*>(this);
    else
      return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  STDMETHOD_(ULONG, AddRef)() override { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }
  STDMETHOD_(ULONG, Release)() override {
    const LONG left = InterlockedDecrement(&refs_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }
  STDMETHOD(Invoke)(DISPID member, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                    EXCEPINFO* excepInfo, UINT* argErr) override {
    if (!host_ && !AnswersWithoutHost(member)) return E_UNEXPECTED;
    return IDispatchImpl<Interface>::Invoke(member, riid, lcid, flags, params, result, excepInfo, argErr);
  }
  STDMETHOD_(BOOL, IsConnected)() override { return host_ != nullptr; }
  STDMETHOD(GetDispatch)(IDispatch** dispatch) override {
    if (!dispatch) return E_POINTER;
    *dispatch = static_cast<Interface*>(this);
    AddRef();
    return S_OK;
  }

 protected:
  // The members (by DISPID) that still work once the host has gone.
  virtual bool AnswersWithoutHost(DISPID) const { return false; }

 private:
  Host* host_;
  LONG refs_ = 0;
};
