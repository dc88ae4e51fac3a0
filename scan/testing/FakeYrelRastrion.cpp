#include "scan/testing/FakeYrelRastrion.h"

#include "platform/com/ClassObjects.h"

namespace yrel::scan::testing {

namespace {

std::atomic<FakeYrelRastrion*> g_last{nullptr};

class Factory : public IClassFactory {
 public:
  STDMETHODIMP QueryInterface(REFIID iid, void** object) override {
    if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IClassFactory)) {
      *object = static_cast<IClassFactory*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
    if (outer) return CLASS_E_NOAGGREGATION;
    CComObject<FakeYrelRastrion>* made = nullptr;
    HRESULT hr = CComObject<FakeYrelRastrion>::CreateInstance(&made);
    if (FAILED(hr)) return hr;
    made->AddRef();
    hr = made->QueryInterface(iid, object);
    if (SUCCEEDED(hr)) g_last = made;
    made->Release();
    return hr;
  }
  STDMETHODIMP LockServer(BOOL) override { return S_OK; }
};

Factory g_factory;

}  // namespace

FakeYrelRastrion::FakeYrelRastrion() {
  old.outer = static_cast<IDispatch*>(this);
  old.grab = &grab;
  grab.onEnd = [this] {
    if (fireScanEnd) FirePropertyEvent(8, u"Rastrion", 0);
  };
}

FakeYrelRastrion::~FakeYrelRastrion() {
  grab.Shutdown();
  FakeYrelRastrion* self = this;
  g_last.compare_exchange_strong(self, nullptr);
}

HRESULT FakeYrelRastrion::RegisterFactory(DWORD* cookie) {
  return CoRegisterClassObject(CLSID_YrelRastrion, &g_factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, cookie);
}

HRESULT FakeYrelRastrion::RevokeFactory(DWORD cookie) { return CoRevokeClassObject(cookie); }

FakeYrelRastrion* FakeYrelRastrion::Last() { return g_last.load(); }

void FakeYrelRastrion::Log(const std::string& call) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_calls.push_back(call);
}

std::vector<std::string> FakeYrelRastrion::Calls() {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_calls;
}

HRESULT FakeYrelRastrion::FireEvent(LONG event, LONG parameter) {
  return IConnectionPointImpl<FakeYrelRastrion, &IID__IYrelRastrionEvents>::FireEvent(
      1, {CComVariant(event), CComVariant(parameter)});
}

HRESULT FakeYrelRastrion::FirePropertyEvent(LONG event, const char16_t* object, LONG property) {
  return IConnectionPointImpl<FakeYrelRastrion, &IID__IYrelRastrionEvents>::FireEvent(
      2, {CComVariant(event), CComVariant(object), CComVariant(property), CComVariant()});
}

STDMETHODIMP FakeYrelRastrion::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}

STDMETHODIMP FakeYrelRastrion::Invoke(DISPID dispid, REFIID, LCID, WORD flags, DISPPARAMS* params,
                                      VARIANT* result, EXCEPINFO*, UINT*) {
  // As the controller's dispatch table: a method is called, a property got.
  if ((dispid == 0 && !(flags & DISPATCH_METHOD)) || (dispid == 10 && !(flags & DISPATCH_PROPERTYGET))) {
    Log("Invoke " + std::to_string(dispid) + " with flags " + std::to_string(flags));
    return DISP_E_MEMBERNOTFOUND;
  }
  if (dispid == 0) {  // Initialize(HarwareControl)
    Log("Initialize");
    if (failing.count("Initialize")) return E_FAIL;
    if (!params || params->cArgs != 1) return DISP_E_BADPARAMCOUNT;
    const VARIANT& arg = params->rgvarg[0];
    initializedWith = arg.vt == VT_UNKNOWN ? arg.punkVal : arg.vt == VT_DISPATCH ? arg.pdispVal : nullptr;
    return S_OK;
  }
  if (dispid == 10) {  // OldRastrion
    Log("OldRastrion");
    if (failing.count("OldRastrion")) return E_FAIL;
    if (!result) return E_POINTER;
    VariantInit(result);
    // The compatibility object is no dispatch object here: it goes as IUnknown.
    result->vt = VT_UNKNOWN;
    result->punkVal = static_cast<IOldRastrion*>(&old);
    result->punkVal->AddRef();  // the caller's
    return S_OK;
  }
  Log("Invoke " + std::to_string(dispid));
  return DISP_E_MEMBERNOTFOUND;
}

}  // namespace yrel::scan::testing
