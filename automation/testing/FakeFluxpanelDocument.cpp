#include "automation/testing/FakeFluxpanelDocument.h"

#include "automation/core/ModuleVersion.h"
#include "platform/com/Bstr.h"
#include "platform/com/ClassObjects.h"
#include "platform/com/Guid.h"
#include "platform/com/RunningObjects.h"
#include "platform/registry/Registry.h"

namespace kqv::testing {

namespace {

FakeFluxpanelDocument* g_last = nullptr;

HRESULT Make(FakeFluxpanelDocument** made) {
  CComObject<FakeFluxpanelDocument>* object = nullptr;
  const HRESULT hr = CComObject<FakeFluxpanelDocument>::CreateInstance(&object);
  if (FAILED(hr)) return hr;
  object->AddRef();
  g_last = object;
  *made = object;
  return S_OK;
}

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
    FakeFluxpanelDocument* made = nullptr;
    HRESULT hr = Make(&made);
    if (FAILED(hr)) return hr;
    hr = made->QueryInterface(iid, object);
    made->Release();
    return hr;
  }
  STDMETHODIMP LockServer(BOOL) override { return S_OK; }
};

Factory g_factory;

void WriteProgId() {
  HKEY key = nullptr;
  const std::string progIdKey = std::string(kFluxpanelDocumentProgId) + "\\CLSID";
  if (RegCreateKeyExA(HKEY_CLASSES_ROOT, progIdKey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
      ERROR_SUCCESS)
    return;
  const std::string clsid = yrel::com::GuidToString(CLSID_FluxpanelDocument);
  RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(clsid.c_str()),
                 static_cast<DWORD>(clsid.size() + 1));
  RegCloseKey(key);
}

std::string Text(const VARIANT& v) {
  VARIANT copy;
  VariantInit(&copy);
  if (FAILED(VariantChangeType(&copy, &v, 0, VT_BSTR))) return "?";
  std::string text = yrel::com::BstrToUtf8(copy.bstrVal);
  VariantClear(&copy);
  return text;
}

}  // namespace

FakeFluxpanelDocument::~FakeFluxpanelDocument() {
  LetGo();
  if (g_last == this) g_last = nullptr;
}

HRESULT FakeFluxpanelDocument::RegisterDocumentClass(DWORD* cookie) {
  WriteProgId();
  return CoRegisterClassObject(CLSID_FluxpanelDocument, &g_factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, cookie);
}

void FakeFluxpanelDocument::RevokeDocumentClass(DWORD cookie) { CoRevokeClassObject(cookie); }

HRESULT FakeFluxpanelDocument::RegisterRunning(FakeFluxpanelDocument** made, DWORD* cookie) {
  WriteProgId();
  HRESULT hr = Make(made);
  if (FAILED(hr)) return hr;
  return RegisterActiveObject(static_cast<IDispatch*>(*made), CLSID_FluxpanelDocument, ACTIVEOBJECT_STRONG, cookie);
}

FakeFluxpanelDocument* FakeFluxpanelDocument::Last() { return g_last; }

void FakeFluxpanelDocument::LetGo() {
  for (IDispatch** held : {&root_, &darvo_, &handler_}) {
    if (*held) (*held)->Release();
    *held = nullptr;
  }
}

HRESULT FakeFluxpanelDocument::Page(const char* name, SHORT* result) {
  Log(name);
  if (!result) return E_POINTER;
  *result = root_ ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

STDMETHODIMP FakeFluxpanelDocument::MethodAdministration(SHORT* r) { return Page("MethodAdministration", r); }
STDMETHODIMP FakeFluxpanelDocument::Measure(SHORT* r) { return Page("Measure", r); }
STDMETHODIMP FakeFluxpanelDocument::MethodDevelopment(SHORT* r) { return Page("MethodDevelopment", r); }
STDMETHODIMP FakeFluxpanelDocument::Evaluate(SHORT* r) { return Page("Evaluate", r); }
STDMETHODIMP FakeFluxpanelDocument::Laser(SHORT* r) { return Page("Laser", r); }
STDMETHODIMP FakeFluxpanelDocument::Pinhole(SHORT* r) { return Page("Pinhole", r); }
STDMETHODIMP FakeFluxpanelDocument::Adjust(SHORT* r) { return Page("Adjust", r); }
STDMETHODIMP FakeFluxpanelDocument::Micro(SHORT* r) { return Page("Micro", r); }
STDMETHODIMP FakeFluxpanelDocument::BeamPath(SHORT* r) { return Page("BeamPath", r); }
STDMETHODIMP FakeFluxpanelDocument::SampleCarrier(SHORT* r) { return Page("SampleCarrier", r); }
STDMETHODIMP FakeFluxpanelDocument::Options(SHORT* r) { return Page("Options", r); }
STDMETHODIMP FakeFluxpanelDocument::HardwareSettings(SHORT* r) { return Page("HardwareSettings", r); }

STDMETHODIMP FakeFluxpanelDocument::SetKqvObject(IDispatch* root, SHORT* result) {
  Log(root ? "SetKqvObject(root)" : "SetKqvObject(null)");
  if (!result) return E_POINTER;
  *result = VARIANT_FALSE;
  if (!root) {
    LetGo();
    *result = VARIANT_TRUE;
    return S_OK;
  }
  // The data server's document, as the method-development interface takes it.
  DISPPARAMS none{};
  VARIANT darvo;
  VariantInit(&darvo);
  if (FAILED(root->Invoke(11, IID_NULL, 0, DISPATCH_METHOD, &none, &darvo, nullptr, nullptr)) ||
      darvo.vt != VT_DISPATCH || !darvo.pdispVal) {
    VariantClear(&darvo);
    return S_OK;
  }
  if (root_) root_->Release();
  if (darvo_) darvo_->Release();
  root->AddRef();
  root_ = root;
  darvo_ = darvo.pdispVal;  // the reference the root handed out
  *result = VARIANT_TRUE;
  return S_OK;
}

STDMETHODIMP FakeFluxpanelDocument::SetEventHandler(IDispatch* handler) {
  Log(handler ? "SetEventHandler(handler)" : "SetEventHandler(null)");
  if (handler) handler->AddRef();
  if (handler_) handler_->Release();
  handler_ = handler;
  return S_OK;
}

STDMETHODIMP FakeFluxpanelDocument::ReleaseEventHandler() {
  Log("ReleaseEventHandler");
  if (handler_) handler_->Release();
  handler_ = nullptr;
  return S_OK;
}

STDMETHODIMP FakeFluxpanelDocument::ThrowEvent(LONG eventNumber, VARIANT parameter) {
  if (failEvents) return E_FAIL;
  if (root_) Log("ThrowEvent(" + std::to_string(eventNumber) + "," + Text(parameter) + ")");
  return S_OK;
}

STDMETHODIMP FakeFluxpanelDocument::ThrowPropertyEvent(LONG eventNumber, BSTR objectName, LONG propertyNumber,
                                                       VARIANT parameter) {
  if (failEvents) return E_FAIL;
  if (root_)
    Log("ThrowPropertyEvent(" + std::to_string(eventNumber) + "," +
        (objectName ? yrel::com::BstrToUtf8(objectName) : std::string()) + "," + std::to_string(propertyNumber) +
        "," + Text(parameter) + ")");
  return S_OK;
}

STDMETHODIMP FakeFluxpanelDocument::GetVersion(BSTR* version) {
  Log("GetVersion");
  if (!version) return E_POINTER;
  CString text;
  ReadOwnVersionValue("000004b0", "FileVersion", text);
  *version = yrel::com::BstrFromUtf8(text.str());
  return *version ? S_OK : E_OUTOFMEMORY;
}

}  // namespace kqv::testing
