#include "hardware/testing/doubles/FakeHardwareServer.h"

#include <algorithm>

#include "hardware/testing/doubles/FakeDeviceTree.h"
#include "platform/atl/IDispatchImpl.h"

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
  STDMETHOD(bIsUlvi)(SHORT* value) override {
    if (!Enter("bIsUlvi")) return E_FAIL;
    if (value == nullptr) return E_POINTER;
    *value = server_.ulvi;
    return S_OK;
  }
  STDMETHOD(bIsFiberOut)(SHORT* value) override {
    if (!Enter("bIsFiberOut")) return E_FAIL;
    if (value == nullptr) return E_POINTER;
    *value = server_.fiberOut;
    return S_OK;
  }

 protected:
  bool Answers(REFIID iid) override { return Owned::Answers(iid) || iid == IID_IDispatch; }
};

class FakeHardware final : public HardwareStubs {
 public:
  FakeHardware(FakeHardwareServer& server, FakeSystemInfo& info) : HardwareStubs(server), info_(info) {}
  STDMETHOD(get_pSystemInfo)(IDispatch** out) override {
    if (!Enter("pSystemInfo")) return E_FAIL;
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (!server_.hasSystemInfo) return E_NOINTERFACE;
    *out = &info_;
    info_.AddRef();
    return S_OK;
  }
#define YREL_FAKE_COLLECTION_(member) \
  STDMETHOD(get_##member)(IDispatch * *out) override { return FakeCollection(server_, #member, out); }
  YREL_FAKE_COLLECTION_(pFilterSets)
  YREL_FAKE_COLLECTION_(pObjectiveRevolvers)
  YREL_FAKE_COLLECTION_(pCollimators)
  YREL_FAKE_COLLECTION_(pDsps)
  YREL_FAKE_COLLECTION_(pPinholes)
  YREL_FAKE_COLLECTION_(pServos)
  YREL_FAKE_COLLECTION_(pFocus)
  YREL_FAKE_COLLECTION_(pPhotoDetectors)
  YREL_FAKE_COLLECTION_(pShutters)
  YREL_FAKE_COLLECTION_(pLasers)
  YREL_FAKE_COLLECTION_(pLaserLines)
  YREL_FAKE_COLLECTION_(pDACs)
  YREL_FAKE_COLLECTION_(pSwitches)
  YREL_FAKE_COLLECTION_(pIntegrators)
  YREL_FAKE_COLLECTION_(pScanner)
  YREL_FAKE_COLLECTION_(pAmplifiers)
  YREL_FAKE_COLLECTION_(pLamps)
  YREL_FAKE_COLLECTION_(pHighResFoc)
  YREL_FAKE_COLLECTION_(pVideoSwitches)
  YREL_FAKE_COLLECTION_(pCameras)
#undef YREL_FAKE_COLLECTION_
  STDMETHOD(bGetSystemState)(LONG* state, LONG* kind, VARIANT_BOOL* result) override {
    if (!Enter("bGetSystemState")) return E_FAIL;
    if (!state || !kind || !result) return E_POINTER;
    *state = server_.systemState;
    *kind = server_.systemKind;
    *result = VARIANT_TRUE;
    return S_OK;
  }
  STDMETHOD(bSetSystemState)(LONG state, VARIANT_BOOL* result) override {
    server_.calls.push_back("bSetSystemState(" + std::to_string(state) + ")");
    if (server_.failing.count("bSetSystemState")) return E_FAIL;
    server_.systemState = state;
    if (result) *result = VARIANT_TRUE;
    return S_OK;
  }
  STDMETHOD(bIsSystemModeBusy)(VARIANT_BOOL* result) override {
    if (!Enter("bIsSystemModeBusy")) return E_FAIL;
    if (!result) return E_POINTER;
    *result = server_.systemModeBusy;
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
};

class FakeKetra final : public KetraStubs {
 public:
  FakeKetra(FakeHardwareServer& server, FakeHardware& hardware) : KetraStubs(server), hardware_(hardware) {}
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

}  // namespace

struct FakeHardwareServer::Objects {
  explicit Objects(FakeHardwareServer& server)
      : info(server), hardware(server, info), document(server, hardware), fcs(server) {}
  FakeSystemInfo info;
  FakeHardware hardware;
  FakeKetra document;
  FakeFcsController fcs;
};

FakeHardwareServer::FakeHardwareServer() : objects_(new Objects(*this)) { LoadDefaultScanHead(); }
FakeHardwareServer::~FakeHardwareServer() { delete objects_; }

IDispatch* FakeHardwareServer::Document() { return &objects_->document; }
IFcsController* FakeHardwareServer::FcsController() { return &objects_->fcs; }

int FakeHardwareServer::CountCalls(const std::string& name) const {
  return static_cast<int>(std::count(calls.begin(), calls.end(), name));
}

}  // namespace yrel::hardware::testing
