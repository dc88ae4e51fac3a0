// The application first: its headers bring the framework in the order they need.
#include "automation/host/KqvVbaApp.h"
#include "automation/host/KqvVbaDoc.h"
#include "automation/host/KqvVbaDocPeer.h"

#include "automation/core/KqvMember.h"
#include "interfaces/automation/Kqv7VbaEnums.h"
#include "platform/afx/View.h"
#include "platform/com/Enumerators.h"

namespace {

// An ignored put answers this success code.
constexpr HRESULT kIgnoredPut = 50;

}  // namespace

// The connection point gets this object twice over: as the untyped pointer it hands back to
// Container, and through that as the container it belongs to. DVobrinDocEvents is the one event
// interface it serves.
CKqvVbaDocPeer::CKqvVbaDocPeer(CKqvVbaDoc* document)
    : CApcDualSite(document), point_(&CKqvVbaDocPeer::Container, this, IID_DVobrinDocEvents) {}

IConnectionPointContainer* CKqvVbaDocPeer::Container(void* self) {
  // The inner cast must name the exact class that was passed in as `this`. A void pointer cast
  // straight to a base would skip the base's offset and give a wrong address, as this class has
  // several bases.
  return static_cast<IConnectionPointContainer*>(static_cast<CKqvVbaDocPeer*>(self));
}

STDMETHODIMP CKqvVbaDocPeer::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  // Each interface is a separate base at its own offset, so the cast chooses the pointer the
  // caller will use. IProvideClassInfo2 extends IProvideClassInfo, so one pointer answers both.
  if (iid == IID_IConnectionPointContainer) *out = static_cast<IConnectionPointContainer*>(this);
  else if (iid == IID_IProvideClassInfo || iid == IID_IProvideClassInfo2) *out = static_cast<IProvideClassInfo2*>(this);
  else if (iid == IID_IApcProjectHost) *out = static_cast<IApcProjectHost*>(this);
  else return CApcDualSite::QueryInterface(iid, out);
  // Reached only for the interfaces matched above; the base's QueryInterface returns directly and
  // accounts for its own reference.
  AddRef();
  return S_OK;
}

STDMETHODIMP CKqvVbaDocPeer::ShowProject() {
  CKqvVbaDoc* doc = GetHost();
  if (!doc) return E_UNEXPECTED;
  CKqvModuleScope scope;
  // Only the first view is used. A project without a view or a parent frame still answers S_OK,
  // with nothing brought up.
  POSITION at = doc->GetFirstViewPosition();
  CView* view = at ? doc->GetNextView(at) : nullptr;
  if (CFrameWnd* frame = view ? view->GetParentFrame() : nullptr) {
    frame->ActivateFrame();
    ::BringWindowToTop(frame->m_hWnd);
  }
  return S_OK;
}

STDMETHODIMP CKqvVbaDocPeer::SaveProject() {
  CKqvVbaDoc* doc = GetHost();
  if (!doc) return E_UNEXPECTED;
  CKqvModuleScope scope;
  // A cancelled Save As counts as a failure here too, so the saved event is posted only after a
  // save that took place.
  if (!doc->Save()) return E_FAIL;
  if (CKqvVbaApp* app = CKqvVbaApp::Get()) {
    VARIANT empty;
    VariantInit(&empty);
    app->PostEvent(kqv7vba::eEventMacroSaved, empty);
  }
  return S_OK;
}

STDMETHODIMP CKqvVbaDocPeer::EnumConnectionPoints(IEnumConnectionPoints** points) {
  if (!points) return E_POINTER;
  *points = nullptr;
  auto* point = const_cast<yrel::com::ConnectionPoint*>(&point_);
  point->AddRef();
  return yrel::com::CreateConnectionPointEnum({point}, points);
}

STDMETHODIMP CKqvVbaDocPeer::FindConnectionPoint(REFIID iid, IConnectionPoint** point) {
  if (!point) return E_POINTER;
  *point = nullptr;
  // This is the sole outgoing interface; a refused request leaves the caller's pointer null.
  if (iid != IID_DVobrinDocEvents) return CONNECT_E_NOCONNECTION;
  *point = const_cast<yrel::com::ConnectionPoint*>(&point_);
  (*point)->AddRef();
  return S_OK;
}

HRESULT CKqvVbaDocPeer::Fire(DISPID event, const VARIANT* args, UINT count) const {
  return point_.Fire(event, args, count);
}

HRESULT CKqvVbaDocPeer::AppDual(IVobrinApp** value) {
  *value = nullptr;
  // GetApplicationDispatch hands over a reference, which is released below once the query has
  // given the caller one of its own. Without an application object or its dispatch the answer is
  // E_NOINTERFACE and a null value.
  CKqvVbaApp* app = CKqvVbaApp::Get();
  IDispatch* site = app ? app->GetApplicationDispatch() : nullptr;
  if (!site) return E_NOINTERFACE;
  const HRESULT hr = site->QueryInterface(IID_IVobrinApp, reinterpret_cast<void**>(value));
  site->Release();
  return hr;
}

STDMETHODIMP CKqvVbaDocPeer::get_Application(IVobrinApp** value) {
  // A document that has gone is reported before a null out-pointer, so E_UNEXPECTED wins when both
  // apply.
  if (!GetHost()) return E_UNEXPECTED;
  if (!value) return E_INVALIDARG;
  CKqvModuleScope scope;
  return AppDual(value);
}

STDMETHODIMP CKqvVbaDocPeer::get_Parent(IVobrinApp** value) { return get_Application(value); }

// Shared opening of the getters: it declares `doc`, then checks the document, the engine project
// and the out-pointer in that order. Even the getters that read only the header therefore answer
// E_FAIL without an engine project. The body is a single macro argument, so a comma in it must
// stand inside parentheses, and it must return by itself.
#define YREL_DOC_GET_(body)                              \
  CKqvVbaDoc* doc = GetHost();                           \
  if (!doc) return E_UNEXPECTED;                         \
  CKqvModuleScope scope;                                 \
  if (!doc->GetEngineProject()) return E_FAIL;           \
  if (!value) return kNullOutPointer;                    \
  body

STDMETHODIMP CKqvVbaDocPeer::get_Name(BSTR* value) {
  YREL_DOC_GET_(*value = nullptr; return doc->GetEngineProject()->get_Name(value);)
}

STDMETHODIMP CKqvVbaDocPeer::put_Name(BSTR value) {
  CKqvVbaDoc* doc = GetHost();
  if (!doc) return E_UNEXPECTED;
  CKqvModuleScope scope;
  if (!doc->GetEngineProject()) return E_FAIL;
  // A null BSTR is the usual form of an empty string, so it is passed on as one.
  return doc->GetEngineProject()->put_Name(value ? value : u"");
}

STDMETHODIMP CKqvVbaDocPeer::get_Version(LONG* value) {
  YREL_DOC_GET_(*value = doc->Header().GetVersion(); return S_OK;)
}

STDMETHODIMP CKqvVbaDocPeer::get_Author(BSTR* value) {
  YREL_DOC_GET_(*value = nullptr; return KqvPutString(value, doc->Header().GetAuthor().c_str());)
}

STDMETHODIMP CKqvVbaDocPeer::get_Revision(LONG* value) {
  YREL_DOC_GET_(*value = doc->Header().GetRevision(); return S_OK;)
}

STDMETHODIMP CKqvVbaDocPeer::get_Created(BSTR* value) {
  YREL_DOC_GET_(*value = nullptr; return KqvPutString(value, doc->Header().GetCreated().c_str());)
}

STDMETHODIMP CKqvVbaDocPeer::get_Modified(BSTR* value) {
  YREL_DOC_GET_(*value = nullptr; return KqvPutString(value, doc->Header().GetModified().c_str());)
}

STDMETHODIMP CKqvVbaDocPeer::get_ModifiedAuthor(BSTR* value) {
  YREL_DOC_GET_(*value = nullptr; return KqvPutString(value, doc->Header().GetModifiedAuthor().c_str());)
}

#undef YREL_DOC_GET_

STDMETHODIMP CKqvVbaDocPeer::put_Revision(LONG value) {
  CKqvVbaDoc* doc = GetHost();
  if (!doc) return E_UNEXPECTED;
  // Unlike get_Revision, this needs no engine project, since it touches only the header.
  doc->Header().SetRevision(value);
  return S_OK;
}

// This put and the four below leave the header as it is. Their answer, 50, is positive, so
// SUCCEEDED accepts it while a comparison with S_OK does not.
STDMETHODIMP CKqvVbaDocPeer::put_Version(LONG) { return GetHost() ? kIgnoredPut : E_UNEXPECTED; }
STDMETHODIMP CKqvVbaDocPeer::put_Author(BSTR) { return GetHost() ? kIgnoredPut : E_UNEXPECTED; }
STDMETHODIMP CKqvVbaDocPeer::put_Created(BSTR) { return GetHost() ? kIgnoredPut : E_UNEXPECTED; }
STDMETHODIMP CKqvVbaDocPeer::put_Modified(BSTR) { return GetHost() ? kIgnoredPut : E_UNEXPECTED; }
STDMETHODIMP CKqvVbaDocPeer::put_ModifiedAuthor(BSTR) { return GetHost() ? kIgnoredPut : E_UNEXPECTED; }
