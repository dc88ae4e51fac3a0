/*
 * Builds the root object of the stand controller and ties together its aggregated children, the
 * hardware document with its event sink, and the element set. The children exist from
 * FinalConstruct on but get elements only in Initialize, which first connects to the document,
 * then fills the set and hands it out. Children, sink and elements share the root's one hub by
 * plain pointer. FinalRelease undoes this, disconnecting from hardware events before anything is
 * freed.
 */
#include "stand/controller/MicroscopeController.h"

#include <new>

#include "platform/com/ClassObjects.h"
#include "stand/elements/DeviceDispatch.h"

namespace stativo {
namespace {
// In-process server, in-process handler, local server and remote server.
constexpr DWORD kDocumentContext = 0x17;
}  // namespace

// The caller gets two views of one object: unknown holds the counted reference, and child is a
// plain pointer into the same object, valid only as long as that reference is held.
template <class Child>
HRESULT CMicroscopeController::CreateChild(IUnknown* outer, IUnknown** unknown, Child** child) {
  CComAggObject<Child>* inner = nullptr;
  HRESULT hr = CComAggObject<Child>::CreateInstance(outer, &inner);
  if (FAILED(hr)) return hr;
  inner->AddRef();
  *unknown = inner;
  *child = &inner->m_contained;
  return S_OK;
}

HRESULT CMicroscopeController::FinalConstruct() {
  // When the root is itself aggregated, its children must answer to the outermost object, or
  // QueryInterface on a child would miss the client's identity.
  IUnknown* outer = m_pOuterUnknown ? m_pOuterUnknown : GetUnknown();
  HRESULT hr = CreateChild(outer, &infoUnknown_, &info_);
  if (SUCCEEDED(hr)) hr = CreateChild(outer, &ctlUnknown_, &ctl_);
  if (SUCCEEDED(hr)) hr = CreateChild(outer, &settingsUnknown_, &settings_);
  if (SUCCEEDED(hr)) hr = CreateChild(outer, &maintainUnknown_, &maintain_);
  if (FAILED(hr)) return hr == E_OUTOFMEMORY ? hr : E_OUTOFMEMORY;
  // Only the settings object joins the hub, so it is the hub's first listener.
  info_->AttachHub(&hub_);
  ctl_->AttachHub(&hub_);
  settings_->AttachHub(&hub_);
  maintain_->AttachHub(&hub_);
  return S_OK;
}

void CMicroscopeController::ReleaseChild(IUnknown** unknown) {
  if (*unknown) (*unknown)->Release();
  *unknown = nullptr;
}

void CMicroscopeController::FinalRelease() {
  Disconnect();
  ReleaseChild(&infoUnknown_);
  ReleaseChild(&ctlUnknown_);
  ReleaseChild(&settingsUnknown_);
  ReleaseChild(&maintainUnknown_);
  info_ = nullptr;
  ctl_ = nullptr;
  settings_ = nullptr;
  maintain_ = nullptr;
  // The children hold plain pointers to the set, and the set was given the link, so they are
  // dropped in that order.
  elements_.reset();
  link_.reset();
  document_.Release();
  if (sink_) {
    sink_->ClearRoot();
    sink_->Release();
    sink_ = nullptr;
  }
}

HRESULT CMicroscopeController::Connect() {
  // A document marks the root as connected, so a repeated Initialize opens no second one.
  if (document_) return S_OK;
  if (!sink_) {
    HRESULT hr = CComObject<CHardwareEventSink>::CreateInstance(&sink_);
    if (FAILED(hr)) return hr;
    sink_->AddRef();
  }
  sink_->SetHub(&hub_);
  CComPtr<IDispatch> document;
  HRESULT hr = CoCreateInstance(CLSID_KetraDocument, nullptr, kDocumentContext, IID_IKetra,
                                reinterpret_cast<void**>(&document));
  if (FAILED(hr)) return hr;
  document_ = document;
  CComPtr<IHardware> hardware;
  hr = CHardwareLookup(document_).Hardware(&hardware);
  if (FAILED(hr)) return E_UNEXPECTED;
  DWORD cookie = CHardwareEventSink::kNotAdvised;
  hr = AtlAdvise(hardware, sink_->GetUnknown(), IID__IHardwareEvent, &cookie);
  if (SUCCEEDED(hr)) sink_->cookie = cookie;
  return hr;
}

void CMicroscopeController::Disconnect() {
  if (!document_ || !sink_) return;
  // The sink lets go of the root first: should the unadvise fail, a later
  // hardware event finds nothing to call.
  sink_->ClearRoot();
  CComPtr<IHardware> hardware;
  if (SUCCEEDED(CHardwareLookup(document_).Hardware(&hardware)) && sink_->cookie != CHardwareEventSink::kNotAdvised) {
    // On failure document_ and sink_ both stay set, and FinalRelease drops them after this
    // returns.
    if (FAILED(AtlUnadvise(hardware, IID__IHardwareEvent, sink_->cookie))) return;
    sink_->cookie = CHardwareEventSink::kNotAdvised;
  }
  document_.Release();
  sink_->Release();
  sink_ = nullptr;
}

STDMETHODIMP CMicroscopeController::Initialize() {
  HRESULT hr = Connect();
  if (FAILED(hr)) return hr;
  if (!info_ || !ctl_ || !settings_ || !maintain_) return E_UNEXPECTED;
  if (!link_) link_.reset(new (std::nothrow) CMicroControllerLink(this));
  if (!link_) return E_OUTOFMEMORY;
  // A second Initialize reuses the link and the set, so pointers already given to the children
  // stay good while Create runs again.
  if (!elements_) {
    elements_.reset(new (std::nothrow) CMicroElementSet);
    if (!elements_) return E_OUTOFMEMORY;
    elements_->AttachHub(&hub_);
  }
  hr = elements_->Create(document_, settings_, link_.get());
  if (FAILED(hr)) return hr;
  info_->SetElementSet(elements_.get());
  ctl_->SetElementSet(elements_.get());
  maintain_->SetElementSet(elements_.get());
  return settings_->BindElementSet(elements_.get());
}

// Resets the set but does not free it, since the children still point to it; the document and the
// event subscription also stay until FinalRelease.
STDMETHODIMP CMicroscopeController::DeInitialize() {
  if (elements_) elements_->Reset();
  return S_OK;
}

// The query goes through the child's inner unknown, because a QueryInterface on the contained
// object would be passed on to the outer one.
template <class I, class Child>
HRESULT CMicroscopeController::GetChild(Child* child, IUnknown* unknown, I** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!child || !unknown) return E_FAIL;
  return unknown->QueryInterface(__uuidof(I), reinterpret_cast<void**>(out));
}

STDMETHODIMP CMicroscopeController::get_MicroscopeInfo(IMicroscopeInfo** info) {
  return GetChild(info_, infoUnknown_, info);
}
STDMETHODIMP CMicroscopeController::get_MicroscopeCtl(IMicroscopeCtl** control) {
  return GetChild(ctl_, ctlUnknown_, control);
}
STDMETHODIMP CMicroscopeController::get_MicroscopeMaintain(IMicroscopeMaintain** maintain) {
  return GetChild(maintain_, maintainUnknown_, maintain);
}
STDMETHODIMP CMicroscopeController::get_MicroscopeSettings(IMicroscopeSettings** settings) {
  return GetChild(settings_, settingsUnknown_, settings);
}

}  // namespace stativo
