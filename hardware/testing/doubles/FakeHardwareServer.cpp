#include "hardware/testing/doubles/FakeHardwareServer.h"

#include <algorithm>
#include <string>

#include "hardware/testing/doubles/FakeDeviceTree.h"
#include "hardware/testing/doubles/FakeOwnedObject.h"
#include "hardware/testing/doubles/FakeStandDevices.h"
#include "platform/atl/AtlBase.h"
#include "platform/atl/CComVariant.h"
#include "platform/com/Bstr.h"
#include "platform/com/Utf16.h"

namespace yrel::hardware::testing {
namespace {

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
  STDMETHOD(bIsFiberOut)(SHORT* value) override {
    if (!Enter("bIsFiberOut")) return E_FAIL;
    if (value == nullptr) return E_POINTER;
    *value = server_.fiberOut;
    return S_OK;
  }
  // The stand models.
  STDMETHOD(bIsTolmarin)(SHORT* value) override { return Model("bIsTolmarin", server_.StandDevices().tolmarin, value); }
  STDMETHOD(bIsDravinelZarn)(SHORT* value) override {
    return Model("bIsDravinelZarn", server_.StandDevices().dravinelZarn, value);
  }
  STDMETHOD(bIsUlviktonKasp)(SHORT* value) override {
    return Model("bIsUlviktonKasp", server_.StandDevices().ulviktonKasp, value);
  }
  STDMETHOD(bIsUlvi)(SHORT* value) override {
    if (!Enter("bIsUlvi")) return E_FAIL;
    if (value == nullptr) return E_POINTER;
    *value = server_.ulvi;
    return S_OK;
  }

 private:
  HRESULT Model(const char* name, bool is, SHORT* value) {
    if (!Enter(name)) return E_FAIL;
    if (value == nullptr) return E_POINTER;
    *value = is ? 1 : 0;
    return S_OK;
  }

 public:

 protected:
  bool Answers(REFIID iid) override { return Owned::Answers(iid) || iid == IID_IDispatch; }
};

class FakeHardware final : public HardwareStubs,
                           public IConnectionPointContainerImpl<FakeHardware>,
                           public IConnectionPointImpl<FakeHardware, &IID__IHardwareEvent> {
 public:
  FakeHardware(FakeHardwareServer& server, FakeSystemInfo& info, IDispatch& fcsController)
      : HardwareStubs(server), info_(info), fcsController_(fcsController) {}
  STDMETHOD(get_pFcsController)(IDispatch** out) override {
    if (!Enter("pFcsController")) return E_FAIL;
    if (out == nullptr) return E_POINTER;
    *out = &fcsController_;
    return S_OK;
  }
  BEGIN_CONNECTION_POINT_MAP(FakeHardware)
  CONNECTION_POINT_ENTRY(IID__IHardwareEvent)
  END_CONNECTION_POINT_MAP()

  STDMETHOD(QueryInterface)(REFIID iid, void** out) override {
    if (out && iid == IID_IConnectionPointContainer) {
      if (server_.failing.count("IConnectionPointContainer")) return E_NOINTERFACE;
      *out = static_cast<IConnectionPointContainer*>(this);
      AddRef();
      return S_OK;
    }
    return HardwareStubs::QueryInterface(iid, out);
  }
  STDMETHOD_(ULONG, AddRef)() override { return HardwareStubs::AddRef(); }
  STDMETHOD_(ULONG, Release)() override { return HardwareStubs::Release(); }
  STDMETHOD(FindConnectionPoint)(REFIID iid, IConnectionPoint** point) override {
    if (!Enter("FindConnectionPoint")) return E_FAIL;
    return IConnectionPointContainerImpl::FindConnectionPoint(iid, point);
  }

  // The device tree's collections; the stand's take over the kinds it plays
  // once a test uses it.
#define YREL_FAKE_COLLECTION_(member) \
  STDMETHOD(get_##member)(IDispatch * *out) override { return FakeCollection(server_, #member, out); }
  YREL_FAKE_COLLECTION_(pCollimators)
  YREL_FAKE_COLLECTION_(pDsps)
  YREL_FAKE_COLLECTION_(pPinholes)
  YREL_FAKE_COLLECTION_(pFocus)
  YREL_FAKE_COLLECTION_(pPhotoDetectors)
  YREL_FAKE_COLLECTION_(pLasers)
  YREL_FAKE_COLLECTION_(pLaserLines)
  YREL_FAKE_COLLECTION_(pDACs)
  YREL_FAKE_COLLECTION_(pSwitches)
  YREL_FAKE_COLLECTION_(pIntegrators)
  YREL_FAKE_COLLECTION_(pScanner)
  YREL_FAKE_COLLECTION_(pAmplifiers)
  YREL_FAKE_COLLECTION_(pHighResFoc)
  YREL_FAKE_COLLECTION_(pVideoSwitches)
#undef YREL_FAKE_COLLECTION_
  STDMETHOD(get_pLamps)(IDispatch** out) override {
    if (!server_.StandInUse()) return FakeCollection(server_, "pLamps", out);
    return Collection("pLamps", server_.Stand().Lamps(), out);
  }
  STDMETHOD(get_pServos)(IDispatch** out) override {
    if (!server_.StandInUse()) return FakeCollection(server_, "pServos", out);
    return Collection("pServos", server_.Stand().Servos(), out);
  }
  STDMETHOD(get_pShutters)(IDispatch** out) override {
    if (!server_.StandInUse()) return FakeCollection(server_, "pShutters", out);
    return Collection("pShutters", server_.Stand().Shutters(), out);
  }
  STDMETHOD(get_pFilterSets)(IDispatch** out) override {
    if (!server_.StandInUse()) return FakeCollection(server_, "pFilterSets", out);
    return Collection("pFilterSets", server_.Stand().FilterSets(), out);
  }
  STDMETHOD(get_pObjectiveRevolvers)(IDispatch** out) override {
    if (!server_.StandInUse()) return FakeCollection(server_, "pObjectiveRevolvers", out);
    return Collection("pObjectiveRevolvers", server_.Stand().ObjectiveRevolvers(), out);
  }
  STDMETHOD(get_pPotentialObjectives)(IDispatch** out) override {
    return Collection("pPotentialObjectives", server_.Stand().PotentialObjectives(), out);
  }
  STDMETHOD(get_pInterfaces)(IDispatch** out) override {
    return Collection("pInterfaces", server_.Stand().Interfaces(), out);
  }
  STDMETHOD(get_pCameras)(IDispatch** out) override {
    if (!server_.StandInUse()) return FakeCollection(server_, "pCameras", out);
    if (out) *out = nullptr;
    if (!server_.Stand().hasCameras) {
      server_.calls.push_back("pCameras");
      return E_NOINTERFACE;
    }
    return Collection("pCameras", server_.Stand().Cameras(), out);
  }
  STDMETHOD(bGetSystemState)(LONG* state, LONG* kind, VARIANT_BOOL* known) override {
    if (!Enter("bGetSystemState")) return E_FAIL;
    if (state == nullptr || kind == nullptr || known == nullptr) return E_POINTER;
    if (!server_.StandInUse()) {
      *state = server_.systemState;
      *kind = server_.systemKind;
      *known = VARIANT_TRUE;
      return S_OK;
    }
    const FakeStandDevices& stand = server_.Stand();
    *state = stand.systemState;
    *kind = stand.sliderKind;
    *known = stand.systemStateKnown ? VARIANT_TRUE : VARIANT_FALSE;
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
  HRESULT Collection(const char* name, IDispatch* collection, IDispatch** out) {
    if (!Enter(name)) return E_FAIL;
    if (out == nullptr) return E_POINTER;
    *out = collection;
    collection->AddRef();
    return S_OK;
  }
  FakeSystemInfo& info_;
  IDispatch& fcsController_;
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

FakeHardwareServer::FakeHardwareServer(Role role)
    : objects_(new Objects(*this)), stand_(std::make_unique<FakeStandDevices>(*this)), standInUse_(role == Role::kStand) {
  LoadDefaultScanHead();
}
FakeHardwareServer::~FakeHardwareServer() {
  stand_.reset();
  delete objects_;
}

FakeStandDevices& FakeHardwareServer::Stand() {
  standInUse_ = true;
  return *stand_;
}

HRESULT FakeHardwareServer::FireEvent(LONG eventNr, const VARIANT& value) {
  return objects_->hardware.FireEvent(1, {CComVariant(eventNr), CComVariant(value)});
}

HRESULT FakeHardwareServer::FirePropertyEvent(LONG eventNr, const char* name, LONG propertyNr, const VARIANT& value) {
  CComVariant objectName(name);
  if (!name) SysFreeString(objectName.bstrVal), objectName.bstrVal = nullptr;
  return objects_->hardware.FireEvent(2, {CComVariant(eventNr), objectName, CComVariant(propertyNr), CComVariant(value)});
}

HRESULT FakeHardwareServer::FireEvent(LONG event, LONG parameter) { return FireEvent(event, CComVariant(parameter)); }

HRESULT FakeHardwareServer::FirePropertyEvent(LONG event, const char16_t* object, LONG property) {
  const std::string name = object ? yrel::com::Utf16ToUtf8(object) : std::string();
  return FirePropertyEvent(event, object ? name.c_str() : nullptr, property, CComVariant());
}

size_t FakeHardwareServer::AdvisedSinks() const {
  std::vector<IUnknown*> sinks = objects_->hardware.Point().Sinks();
  for (IUnknown* sink : sinks) sink->Release();
  return sinks.size();
}

IDispatch* FakeHardwareServer::Document() { return &objects_->document; }
IFcsController* FakeHardwareServer::FcsController() { return &objects_->fcs; }

int FakeHardwareServer::CountCalls(const std::string& name) const {
  return static_cast<int>(std::count(calls.begin(), calls.end(), name));
}

}  // namespace yrel::hardware::testing
