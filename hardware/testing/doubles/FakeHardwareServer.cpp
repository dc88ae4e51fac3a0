#include "hardware/testing/doubles/FakeHardwareServer.h"

#include <algorithm>
#include <string>

#include "platform/atl/CComVariant.h"
#include "platform/atl/IDispatchImpl.h"
#include "platform/com/Bstr.h"
#include "platform/com/ConnectionPoint.h"

// Every member of a declared interface as a logged E_NOTIMPL; the doubles
// below override the members they play.
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define YREL_FAKE_STUB_(kind, dispid, name, params) YREL_FAKE_STUB_##kind(name, params)
#define YREL_FAKE_STUB_METHOD(name, params) \
  STDMETHOD(name) params override { return Unplayed(#name); }
#define YREL_FAKE_STUB_PROPGET(name, params) \
  STDMETHOD(get_##name) params override { return Unplayed("get_" #name); }
#define YREL_FAKE_STUB_PROPPUT(name, params) \
  STDMETHOD(put_##name) params override { return Unplayed("put_" #name); }
#define YREL_FAKE_STUB_PROPPUTREF(name, params) \
  STDMETHOD(putref_##name) params override { return Unplayed("putref_" #name); }
#define YREL_FAKE_STUB_NAME(name, params)

namespace yrel::hardware::testing {
namespace {

// IUnknown of an object the double owns: references only count, and the
// interfaces it answers are the ones Answers names.
template <class Interface, class Base = Interface>
class Owned : public Base {
 public:
  explicit Owned(FakeHardwareServer& server) : server_(server) {}
  virtual ~Owned() = default;
  STDMETHOD(QueryInterface)(REFIID iid, void** out) override {
    if (out == nullptr) return E_POINTER;
    *out = Answers(iid) ? static_cast<Interface*>(this) : nullptr;
    if (*out == nullptr) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  STDMETHOD_(ULONG, AddRef)() override { return ++references_; }
  STDMETHOD_(ULONG, Release)() override { return --references_; }

 protected:
  virtual bool Answers(REFIID iid) { return iid == IID_IUnknown || iid == __uuidof(Interface); }
  // Logs the call; false when the test made the member fail.
  bool Enter(const char* name) {
    server_.calls.push_back(name);
    return server_.failing.count(name) == 0;
  }
  HRESULT Unplayed(const char* name) {
    server_.calls.push_back(name);
    return E_NOTIMPL;
  }
  FakeHardwareServer& server_;

 private:
  ULONG references_ = 1;
};

class KetraStubs : public Owned<IKetra, IDispatchImpl<IKetra>> {
 public:
  using Owned::Owned;
  IKETRA_MEMBERS(YREL_FAKE_STUB_)
};
class HardwareStubs : public Owned<IHardware, IDispatchImpl<IHardware>> {
 public:
  using Owned::Owned;
  IHARDWARE_MEMBERS(YREL_FAKE_STUB_)
};
class SystemInfoStubs : public Owned<ISystemInfo, IDispatchImpl<ISystemInfo>> {
 public:
  using Owned::Owned;
  ISYSTEMINFO_MEMBERS(YREL_FAKE_STUB_)
};

class FakeSystemInfo final : public SystemInfoStubs {
 public:
  using SystemInfoStubs::SystemInfoStubs;
  STDMETHOD(bIsFCS)(SHORT* value) override {
    if (!Enter("bIsFCS")) return E_FAIL;
    if (value == nullptr) return E_POINTER;
    *value = server_.isFcs;
    return S_OK;
  }
  STDMETHOD(bIsKQV)(SHORT* value) override {
    if (!Enter("bIsKQV")) return E_FAIL;
    if (value == nullptr) return E_POINTER;
    *value = server_.isKqv;
    return S_OK;
  }
  STDMETHOD(bIsUlvi)(SHORT* value) override {
    if (!Enter("bIsUlvi")) return E_FAIL;
    if (value == nullptr) return E_POINTER;
    *value = server_.ulvi;
    return S_OK;
  }

 protected:
  bool Answers(REFIID iid) override { return Owned::Answers(iid) || iid == IID_IDispatch; }
};

// The hardware objects' _IHardwareEvent connection point.
class FakeHardwareEvents final : public IConnectionPointContainer {
 public:
  explicit FakeHardwareEvents(IUnknown& owner) : owner_(owner), point_(this, IID__IHardwareEvent) {}
  STDMETHOD(QueryInterface)(REFIID iid, void** out) override {
    if (out == nullptr) return E_POINTER;
    if (iid == IID_IConnectionPointContainer) {
      *out = static_cast<IConnectionPointContainer*>(this);
      AddRef();
      return S_OK;
    }
    return owner_.QueryInterface(iid, out);
  }
  STDMETHOD_(ULONG, AddRef)() override { return owner_.AddRef(); }
  STDMETHOD_(ULONG, Release)() override { return owner_.Release(); }
  STDMETHOD(EnumConnectionPoints)(IEnumConnectionPoints**) override { return E_NOTIMPL; }
  STDMETHOD(FindConnectionPoint)(REFIID iid, IConnectionPoint** point) override {
    if (point == nullptr) return E_POINTER;
    *point = nullptr;
    if (iid != IID__IHardwareEvent) return CONNECT_E_NOCONNECTION;
    *point = &point_;
    point_.AddRef();
    return S_OK;
  }
  yrel::com::ConnectionPoint& Point() { return point_; }

 private:
  IUnknown& owner_;
  yrel::com::ConnectionPoint point_;
};

class FakeHardware final : public HardwareStubs {
 public:
  FakeHardware(FakeHardwareServer& server, FakeSystemInfo& info, IDispatch& fcsController)
      : HardwareStubs(server), info_(info), fcsController_(fcsController), events_(*static_cast<IHardware*>(this)) {}
  STDMETHOD(get_pFcsController)(IDispatch** out) override {
    if (!Enter("pFcsController")) return E_FAIL;
    if (out == nullptr) return E_POINTER;
    *out = &fcsController_;
    return S_OK;
  }
  STDMETHOD(QueryInterface)(REFIID iid, void** out) override {
    if (out != nullptr && iid == IID_IConnectionPointContainer) return events_.QueryInterface(iid, out);
    return HardwareStubs::QueryInterface(iid, out);
  }
  yrel::com::ConnectionPoint& Events() { return events_.Point(); }
  STDMETHOD(get_pSystemInfo)(IDispatch** out) override {
    if (!Enter("pSystemInfo")) return E_FAIL;
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (!server_.hasSystemInfo) return E_NOINTERFACE;
    *out = &info_;
    info_.AddRef();
    return S_OK;
  }
  STDMETHOD(GetImageAxisState)(BOOL* exchangeXY, BOOL* mirrorX, BOOL* mirrorY) override {
    if (!Enter("GetImageAxisState")) return E_FAIL;
    if (exchangeXY == nullptr || mirrorX == nullptr || mirrorY == nullptr) return E_POINTER;
    *exchangeXY = server_.exchangeXY;
    *mirrorX = server_.mirrorX;
    *mirrorY = server_.mirrorY;
    return S_OK;
  }

 protected:
  bool Answers(REFIID iid) override {
    if (iid == __uuidof(IHardware)) return server_.answersIHardware;
    return iid == IID_IUnknown || iid == IID_IDispatch;
  }

 private:
  FakeSystemInfo& info_;
  IDispatch& fcsController_;
  FakeHardwareEvents events_;
};

class FakeKetra final : public KetraStubs {
 public:
  FakeKetra(FakeHardwareServer& server, FakeHardware& hardware) : KetraStubs(server), hardware_(hardware) {}
  STDMETHOD(strKetraVersion)(BSTR* version) override {
    if (!Enter("strKetraVersion")) return E_FAIL;
    if (version == nullptr) return E_POINTER;
    *version = yrel::com::BstrFromUtf8("Fake hardware server");
    return S_OK;
  }
  STDMETHOD(lBootMode)(LONG* mode) override {
    if (!Enter("lBootMode")) return E_FAIL;
    if (mode == nullptr) return E_POINTER;
    *mode = server_.bootMode;
    return S_OK;
  }
  STDMETHOD(bBootAll)(LONG lMode, VARIANT_BOOL* result) override {
    return Boot("bBootAll(" + std::to_string(lMode) + ")", lMode, result);
  }
  STDMETHOD(bBootAllNew)(LONG lMode, VARIANT_BOOL* result) override {
    return Boot("bBootAllNew(" + std::to_string(lMode) + ")", lMode, result);
  }
  STDMETHOD(bBootAllWithDatabase)(LONG lMode, BSTR strDatabase, VARIANT_BOOL* result) override {
    return Boot("bBootAllWithDatabase(" + std::to_string(lMode) + "," + yrel::com::BstrToUtf8(strDatabase) + ")", lMode,
                result);
  }
  STDMETHOD(pHardwareObjects)(IDispatch** out) override {
    if (!Enter("pHardwareObjects")) return E_FAIL;
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (!server_.hasHardwareObjects) return S_OK;
    *out = static_cast<IHardware*>(&hardware_);
    hardware_.AddRef();
    return S_OK;
  }

 protected:
  bool Answers(REFIID iid) override { return Owned::Answers(iid) || iid == IID_IDispatch; }

 private:
  HRESULT Boot(const std::string& call, LONG mode, VARIANT_BOOL* result) {
    if (!Enter(call.c_str())) return E_FAIL;
    if (result == nullptr) return E_POINTER;
    const bool ok = mode == 0 || server_.bootSucceeds;
    if (ok) server_.bootMode = mode;
    *result = ok ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  }
  FakeHardware& hardware_;
};

class FakeFcsController final : public Owned<IFcsController> {
 public:
  using Owned::Owned;
  STDMETHOD(GetCurrentFocusPosition)(double* z, BOOL* success) override {
    if (!Enter("GetCurrentFocusPosition")) return E_FAIL;
    if (z == nullptr || success == nullptr) return E_POINTER;
    *z = server_.focusZ;
    *success = server_.focusRead;
    return S_OK;
  }
  STDMETHOD(GetCurrentStagePosition)(double* x, double* y, BOOL* success) override {
    if (!Enter("GetCurrentStagePosition")) return E_FAIL;
    if (x == nullptr || y == nullptr || success == nullptr) return E_POINTER;
    *x = server_.stageX;
    *y = server_.stageY;
    *success = server_.stageRead;
    return S_OK;
  }
};

// The FCS controller as IHardware.pFcsController hands it out: a dispatch
// object that answers IFcsController with the controller above.
class FcsControllerObject final : public IDispatch {
 public:
  explicit FcsControllerObject(FakeFcsController& controller) : controller_(controller) {}
  STDMETHOD(QueryInterface)(REFIID iid, void** out) override {
    if (out == nullptr) return E_POINTER;
    if (iid == __uuidof(IFcsController)) return controller_.QueryInterface(iid, out);
    *out = iid == IID_IUnknown || iid == IID_IDispatch ? static_cast<IDispatch*>(this) : nullptr;
    return *out ? S_OK : E_NOINTERFACE;
  }
  STDMETHOD_(ULONG, AddRef)() override { return 2; }
  STDMETHOD_(ULONG, Release)() override { return 1; }
  STDMETHOD(GetTypeInfoCount)(UINT*) override { return E_NOTIMPL; }
  STDMETHOD(GetTypeInfo)(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHOD(GetIDsOfNames)(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHOD(Invoke)(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return DISP_E_MEMBERNOTFOUND;
  }

 private:
  FakeFcsController& controller_;
};

}  // namespace

struct FakeHardwareServer::Objects {
  explicit Objects(FakeHardwareServer& server)
      : info(server), fcs(server), fcsObject(fcs), hardware(server, info, fcsObject), document(server, hardware) {}
  FakeSystemInfo info;
  FakeFcsController fcs;
  FcsControllerObject fcsObject;
  FakeHardware hardware;
  FakeKetra document;
};

FakeHardwareServer::FakeHardwareServer() : objects_(new Objects(*this)) {}
FakeHardwareServer::~FakeHardwareServer() { delete objects_; }

IDispatch* FakeHardwareServer::Document() { return &objects_->document; }
IFcsController* FakeHardwareServer::FcsController() { return &objects_->fcs; }

HRESULT FakeHardwareServer::FireEvent(LONG event, LONG parameter) {
  CComVariant args[] = {CComVariant(event), CComVariant(parameter)};
  return objects_->hardware.Events().Fire(1, args, 2);
}

HRESULT FakeHardwareServer::FirePropertyEvent(LONG event, const char16_t* object, LONG property) {
  CComVariant args[] = {CComVariant(event), CComVariant(object), CComVariant(property), CComVariant()};
  return objects_->hardware.Events().Fire(2, args, 4);
}

int FakeHardwareServer::CountCalls(const std::string& name) const {
  return static_cast<int>(std::count(calls.begin(), calls.end(), name));
}

}  // namespace yrel::hardware::testing
