/*
 * Connects the host to the FCS document server and lets automation clients reach it. CFcs owns the
 * connection: Connect creates the document and hands it the root object and an event handler,
 * events and page calls then go to it, and Disconnect takes the objects back. CoFcs is what
 * clients hold; it passes their calls to its CFcs. The connected flag and the dispatch pointer are
 * both tested before an event or page call uses the document, so without a connection events are
 * ignored and pages return 0.
 */
#include "automation/host/Fcs.h"

#include "automation/core/KqvMember.h"
#include "automation/core/KqvServices.h"
#include "automation/core/ServerDispatch.h"
#include "automation/host/Kqv.h"

CFcs::CFcs() {
  CFcs::Initialize();
  // The host keeps one reference to the peer for its whole life, so each request for the
  // automation object gets the same one.
  peer_ = new CoFcs(this);
  peer_->AddRef();
}

CFcs::~CFcs() {
  // An exception must not leave a destructor; the document is released below in either case.
  try {
    Disconnect();
  } catch (...) {
  }
  document_.ReleaseDispatch();
  // Clients may still hold the peer, so it is detached before the host gives up its reference. Its
  // members return E_UNEXPECTED once GetHost gives null.
  peer_->Disconnect();
  peer_->Release();
}

void CFcs::Initialize() {
  CKqvInterface::Initialize();
  m_strInterfaceClass = "CFcs";
  owner_ = nullptr;
}

IFcs* CFcs::GetAutomationObject() {
  // This reference belongs to the caller, who must release it.
  peer_->AddRef();
  return peer_;
}

BOOL CFcs::Connect(CKqv* owner) {
  if (m_bInterfaceConnected) return TRUE;
  // The first owner is kept, even through Disconnect, so a later Connect with null can still
  // succeed.
  if (!owner_) owner_ = owner;
  CKqvServices* services = KqvServices();
  if (!owner_ || !services) return FALSE;
  if (!CreateServerDispatch(document_, kFluxpanelDocumentProgId)) return FALSE;
  try {
    if (IDispatch* root = owner_->GetRootDispatch()) {
      document_.SetKqvObject(root);
      root->Release();  // the document keeps its own reference
    }
    if (IDispatch* handler = services->CreateEventHandler()) {
      document_.SetEventHandler(handler);
      handler->Release();
    }
  } catch (CException* e) {
    e->Delete();
    // A document that was set up only halfway is dropped, so the next attempt starts with a new
    // one.
    document_.ReleaseDispatch();
    return FALSE;
  }
  // Set only after both objects are handed over; events and page calls that arrive earlier are
  // ignored.
  m_bInterfaceConnected = TRUE;
  return TRUE;
}

void CFcs::Disconnect() {
  if (!m_bInterfaceConnected || !document_.m_lpDispatch) {
    m_bInterfaceConnected = FALSE;
    return;
  }
  try {
    // The document holds references to host objects. They are taken back before the release, since
    // a server that others keep alive would otherwise keep them too.
    document_.ReleaseEventHandler();
    document_.SetKqvObject(static_cast<IDispatch*>(nullptr));
  } catch (CException* e) {
    // A failing server does not stop the disconnection: the release and the flag below still
    // follow.
    e->Delete();
  }
  document_.ReleaseDispatch();
  m_bInterfaceConnected = FALSE;
}

void CFcs::OnEvent(LONG eventNumber, const VARIANT& parameter) {
  if (!m_bInterfaceConnected || !document_.m_lpDispatch) return;
  try {
    document_.ThrowEvent(eventNumber, parameter);
  } catch (CException* e) {
    e->Delete();  // the other receivers still get the event
  }
}

void CFcs::OnPropertyEvent(LONG eventNumber, const char* objectName, LONG propertyNumber, const VARIANT& parameter) {
  if (!m_bInterfaceConnected || !document_.m_lpDispatch) return;
  try {
    document_.ThrowPropertyEvent(eventNumber, objectName ? objectName : "", propertyNumber, parameter);
  } catch (CException* e) {
    e->Delete();
  }
}

template <class Call>
SHORT CFcs::PageCall(Call call) {
  // Unlike the event methods this catches nothing, so a server's exception reaches the caller; for
  // client calls that is the KqvMember in CoFcs::Page.
  if (!m_bInterfaceConnected || !document_.m_lpDispatch) return 0;
  return call(document_);
}

SHORT CFcs::MethodAdministration() { return PageCall([](auto& d) { return d.MethodAdministration(); }); }
SHORT CFcs::Measure() { return PageCall([](auto& d) { return d.Measure(); }); }
SHORT CFcs::MethodDevelopment() { return PageCall([](auto& d) { return d.MethodDevelopment(); }); }
SHORT CFcs::Evaluate() { return PageCall([](auto& d) { return d.Evaluate(); }); }
SHORT CFcs::Laser() { return PageCall([](auto& d) { return d.Laser(); }); }
SHORT CFcs::Pinhole() { return PageCall([](auto& d) { return d.Pinhole(); }); }
SHORT CFcs::Adjust() { return PageCall([](auto& d) { return d.Adjust(); }); }
SHORT CFcs::Micro() { return PageCall([](auto& d) { return d.Micro(); }); }
SHORT CFcs::BeamPath() { return PageCall([](auto& d) { return d.BeamPath(); }); }
SHORT CFcs::SampleCarrier() { return PageCall([](auto& d) { return d.SampleCarrier(); }); }
SHORT CFcs::Options() { return PageCall([](auto& d) { return d.Options(); }); }
SHORT CFcs::HardwareSettings() { return PageCall([](auto& d) { return d.HardwareSettings(); }); }

CString CFcs::GetVersion() {
  // No connection gives an empty text, not an error.
  if (!m_bInterfaceConnected || !document_.m_lpDispatch) return CString();
  return document_.GetVersion();
}

STDMETHODIMP CoFcs::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  // Only the interfaces named here reach the AddRef below; the base class answers the others and
  // returns at once. IProvideClassInfo2 derives from IProvideClassInfo, so one pointer serves
  // both.
  if (iid == IID_ISupportErrorInfo) *out = static_cast<ISupportErrorInfo*>(this);
  else if (iid == IID_IProvideClassInfo || iid == IID_IProvideClassInfo2)
    *out = static_cast<IProvideClassInfo2*>(this);
  else return CApcDualSite::QueryInterface(iid, out);
  AddRef();
  return S_OK;
}

HRESULT CoFcs::Page(VARIANT_BOOL* result, SHORT (CFcs::*page)()) {
  // Fetched on each call, because the peer can outlive its CFcs.
  CFcs* bridge = GetHost();
  if (!bridge) return E_UNEXPECTED;
  return KqvMember(IID_IFcs, [&] {
    *result = VARIANT_FALSE;
    return KqvPutBool(result, (bridge->*page)());
  }, result);
}

STDMETHODIMP CoFcs::MethodAdministration(VARIANT_BOOL* r) { return Page(r, &CFcs::MethodAdministration); }
STDMETHODIMP CoFcs::Measure(VARIANT_BOOL* r) { return Page(r, &CFcs::Measure); }
STDMETHODIMP CoFcs::MethodDevelopment(VARIANT_BOOL* r) { return Page(r, &CFcs::MethodDevelopment); }
STDMETHODIMP CoFcs::Evaluate(VARIANT_BOOL* r) { return Page(r, &CFcs::Evaluate); }
STDMETHODIMP CoFcs::laser(VARIANT_BOOL* r) { return Page(r, &CFcs::Laser); }
STDMETHODIMP CoFcs::pinhole(VARIANT_BOOL* r) { return Page(r, &CFcs::Pinhole); }
STDMETHODIMP CoFcs::Adjust(VARIANT_BOOL* r) { return Page(r, &CFcs::Adjust); }
STDMETHODIMP CoFcs::Micro(VARIANT_BOOL* r) { return Page(r, &CFcs::Micro); }
STDMETHODIMP CoFcs::BeamPath(VARIANT_BOOL* r) { return Page(r, &CFcs::BeamPath); }
STDMETHODIMP CoFcs::SampleCarrier(VARIANT_BOOL* r) { return Page(r, &CFcs::SampleCarrier); }
STDMETHODIMP CoFcs::Options(VARIANT_BOOL* r) { return Page(r, &CFcs::Options); }
STDMETHODIMP CoFcs::HardwareSettings(VARIANT_BOOL* r) { return Page(r, &CFcs::HardwareSettings); }

STDMETHODIMP CoFcs::GetVersion(BSTR* version) {
  CFcs* bridge = GetHost();
  if (!bridge) return E_UNEXPECTED;
  return KqvMember(IID_IFcs, [&] { return KqvPutString(version, bridge->GetVersion()); }, version);
}
