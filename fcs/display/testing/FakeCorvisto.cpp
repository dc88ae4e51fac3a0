#include "fcs/display/testing/FakeCorvisto.h"

#include <atomic>

#include "platform/com/ClassObjects.h"

namespace yrel::fcs::testing {

namespace {

std::atomic<FakeCorvisto*> g_last{nullptr};

class Factory : public IClassFactory {
 public:
  STDMETHODIMP QueryInterface(REFIID iid, void** object) override {
    *object = IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IClassFactory) ? this : nullptr;
    return *object ? S_OK : E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
    if (outer) return CLASS_E_NOAGGREGATION;
    CComObject<FakeCorvisto>* made = nullptr;
    HRESULT hr = CComObject<FakeCorvisto>::CreateInstance(&made);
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

FakeCorvisto::~FakeCorvisto() {
  FakeCorvisto* self = this;
  g_last.compare_exchange_strong(self, nullptr);
}

HRESULT FakeCorvisto::RegisterFactory(DWORD* cookie) {
  return CoRegisterClassObject(CLSID_Corvisto, &g_factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, cookie);
}

HRESULT FakeCorvisto::RevokeFactory(DWORD cookie) { return CoRevokeClassObject(cookie); }

FakeCorvisto* FakeCorvisto::Last() { return g_last.load(); }

void FakeCorvisto::Log(const std::string& call) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_calls.push_back(call);
}

std::vector<std::string> FakeCorvisto::Calls() {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_calls;
}

STDMETHODIMP FakeCorvisto::get_MoveDuringMeasure(SHORT* value) {
  Log("MoveDuringMeasure");
  if (!value) return E_POINTER;
  *value = moveDuringMeasure;
  return S_OK;
}

STDMETHODIMP FakeCorvisto::put_MoveDuringMeasure(SHORT value) {
  Log("MoveDuringMeasure=");
  moveDuringMeasure = value;
  return S_OK;
}

STDMETHODIMP FakeCorvisto::SetControlProgram(IDispatch* pDispatchPointer) {
  Log(pDispatchPointer ? "SetControlProgram" : "SetControlProgram(null)");
  controlProgram = pDispatchPointer;
  return S_OK;
}

STDMETHODIMP FakeCorvisto::SetParentWindowHandle(LONG) {
  Log("SetParentWindowHandle");
  return S_OK;
}

STDMETHODIMP FakeCorvisto::SetEventHandler(IDispatch* pDispatchPointer, SHORT* result) {
  Log(pDispatchPointer ? "SetEventHandler" : "SetEventHandler(null)");
  eventHandler = pDispatchPointer;
  if (result) *result = -1;
  return S_OK;
}

STDMETHODIMP FakeCorvisto::ReleaseEventHandler() {
  Log("ReleaseEventHandler");
  eventHandler = nullptr;
  return S_OK;
}

STDMETHODIMP FakeCorvisto::MeasureParameters(IDispatch** parameters) {
  Log("MeasureParameters");
  if (!parameters) return E_POINTER;
  *parameters = nullptr;
  return S_OK;
}

STDMETHODIMP FakeCorvisto::StopMeasureAndWait(SHORT* result) {
  Log("StopMeasureAndWait");
  if (!result) return E_POINTER;
  *result = stopAnswer;
  return S_OK;
}

STDMETHODIMP FakeCorvisto::CloseAllImageWindows(SHORT AskForSaveModified, SHORT* result) {
  Log(AskForSaveModified ? "CloseAllImageWindows(ask)" : "CloseAllImageWindows");
  if (!result) return E_POINTER;
  *result = closeAnswer;
  return S_OK;
}

STDMETHODIMP FakeCorvisto::OptionsFcs() {
  Log("OptionsFcs");
  return S_OK;
}

}  // namespace yrel::fcs::testing
