/*
 * Serves a document as an embedded OLE object: storage, verbs, drawing and in-place activation.
 * The nested interface objects mostly check arguments and forward to the document. Activation has
 * two levels, first the in-place frame (ActivateInPlace), then menu, bars and keys
 * (ActivateUserInterface), and they are undone in the reverse order. The calls to the site come in
 * pairs, so every path that announced an activation must also announce its end. Calls to sites and
 * sinks can come back into the document or release it, hence the temporary references and the
 * members cleared early.
 */
#include "platform/afx/OleServerDoc.h"

#include <string>

#include "platform/afx/Archive.h"
#include "platform/afx/Dc.h"
#include "platform/afx/DocTemplate.h"
#include "platform/afx/OleDataSource.h"
#include "platform/afx/OleDispatchDriver.h"
#include "platform/afx/OleIPFrameWnd.h"
#include "platform/afx/OleServerItem.h"
#include "platform/afx/View.h"
#include "platform/com/OleRegistry.h"
#include "platform/com/Utf16.h"
#include "platform/win/Accelerators.h"
#include "platform/win/Menus.h"

IMPLEMENT_DYNAMIC(COleServerDoc, COleDocument)

BEGIN_INTERFACE_MAP(COleServerDoc, COleDocument)
  INTERFACE_MEMBER(COleServerDoc, IID_IOleObject, m_xOleObject)
  INTERFACE_MEMBER(COleServerDoc, IID_IPersistStorage, m_xPersistStorage)
  INTERFACE_MEMBER(COleServerDoc, IID_IPersist, m_xPersistStorage)
  INTERFACE_MEMBER(COleServerDoc, IID_IViewObject, m_xViewObject)
  INTERFACE_MEMBER(COleServerDoc, IID_IViewObject2, m_xViewObject)
  INTERFACE_MEMBER(COleServerDoc, IID_IOleInPlaceObject, m_xOleInPlaceObject)
  INTERFACE_MEMBER(COleServerDoc, IID_IOleWindow, m_xOleInPlaceObject)
  INTERFACE_MEMBER(COleServerDoc, IID_IOleInPlaceActiveObject, m_xOleInPlaceActiveObject)
END_INTERFACE_MAP()

namespace {

// Gives null for a null object or an unsupported interface; otherwise the caller owns one
// reference.
template <class Interface>
Interface* QueryOfDoc(IUnknown* object) {
  Interface* found = nullptr;
  if (object) object->QueryInterface(__uuidof(Interface), reinterpret_cast<void**>(&found));
  return found;
}

template <class Interface>
void ReleaseHeld(Interface*& held) {
  if (held) held->Release();
  held = nullptr;
}

// An exception that carries no OLE failure code counts as a read fault; Save turns that into a
// write fault.
HRESULT ResultOf(CException* e) {
  auto* ole = dynamic_cast<COleException*>(e);
  return ole && FAILED(ole->m_sc) ? ole->m_sc : STG_E_READFAULT;
}

}  // namespace

COleServerDoc::COleServerDoc() = default;

COleServerDoc::~COleServerDoc() {
  // The links are cut on both sides before the window goes, so that the frame's destructor does
  // not write into a document being destroyed.
  if (m_pInPlaceFrame) {
    COleIPFrameWnd* frame = m_pInPlaceFrame;
    m_pInPlaceFrame = nullptr;
    frame->m_pServerDoc = nullptr;
    frame->DestroyWindow();
  }
  ReleaseSite();
  for (auto& [connection, sink] : m_advisers) sink->Release();
  m_advisers.clear();
  ReleaseHeld(m_lpViewAdvise);
}

COleServerItem* COleServerDoc::GetEmbeddedItem() {
  // A null answer is not remembered: the next call asks OnGetEmbeddedItem again.
  if (!m_pEmbeddedItem) m_pEmbeddedItem = OnGetEmbeddedItem();
  return m_pEmbeddedItem;
}

void COleServerDoc::ReleaseSite() {
  ReleaseHeld(m_lpInPlaceSite);
  ReleaseHeld(m_lpClientSite);
}

void COleServerDoc::NotifyChanged() {
  if (m_lpViewAdvise) m_lpViewAdvise->OnViewChange(DVASPECT_CONTENT, -1);
  // The loop runs over a copy, because a sink may call Advise or Unadvise from its callback and so
  // change m_advisers.
  std::vector<IAdviseSink*> sinks;
  for (auto& [connection, sink] : m_advisers) sinks.push_back(sink);
  for (IAdviseSink* sink : sinks) sink->OnDataChange(nullptr, nullptr);
}

void COleServerDoc::SetModifiedFlag(BOOL modified) {
  const BOOL was = IsModified();
  COleDocument::SetModifiedFlag(modified);
  // Only the step from unmodified to modified is reported: three edits in a row send one
  // notification, and the next comes after the flag has been cleared.
  if (modified && !was && m_bEmbedded) NotifyChanged();
}

BOOL COleServerDoc::SaveItemToStorage(COleServerItem* item, IStorage* storage) {
  if (!item || !storage) return FALSE;
  IStorage* own = m_lpRootStg;
  // SetRootStorage replaces the document's storage for the time of the save; this reference keeps
  // the old one alive until it is put back.
  if (own) own->AddRef();
  SetRootStorage(storage);
  BOOL saved = TRUE;
  try {
    WriteClassStg(storage, m_clsidServer);
    SaveToStorage(item);
    saved = SUCCEEDED(storage->Commit(STGC_DEFAULT));
  } catch (CException* e) {
    e->Delete();
    saved = FALSE;
  }
  // The document's items stay in the storages they had.
  CommitItems(FALSE);
  SetRootStorage(own);
  if (own) own->Release();
  return saved;
}

// ---- activation ----

BOOL COleServerDoc::ActivateInPlace(BOOL withUserInterface) {
  // An in-place frame that was only hidden, as by OLEIVERB_HIDE, is shown again without asking the
  // site anew.
  if (m_pInPlaceFrame) {
    m_pInPlaceFrame->ShowWindow(SW_SHOW);
    return !withUserInterface || ActivateUserInterface();
  }
  CDocTemplate* docTemplate = GetDocTemplate();
  IOleInPlaceSite* site = QueryOfDoc<IOleInPlaceSite>(m_lpClientSite);
  if (!site || !docTemplate || !docTemplate->m_pOleFrameClass) {
    if (site) site->Release();
    return FALSE;
  }
  // A refusal comes as S_FALSE, which is also a success code, so the test is for S_OK itself.
  if (site->CanInPlaceActivate() != S_OK) {
    site->Release();
    return FALSE;
  }
  // From here on, a failure must be answered with OnInPlaceDeactivate.
  site->OnInPlaceActivate();
  HWND parent = nullptr;
  IOleInPlaceFrame* frame = nullptr;
  IOleInPlaceUIWindow* document = nullptr;
  RECT position{}, clip{};
  OLEINPLACEFRAMEINFO info{sizeof(OLEINPLACEFRAMEINFO), FALSE, nullptr, nullptr, 0};
  HRESULT hr = site->GetWindow(&parent);
  if (SUCCEEDED(hr)) hr = site->GetWindowContext(&frame, &document, &position, &clip, &info);
  // Only the rectangles are needed at this level; ActivateUserInterface fetches the two interfaces
  // again when it needs them.
  ReleaseHeld(frame);
  ReleaseHeld(document);
  COleIPFrameWnd* made = nullptr;
  if (SUCCEEDED(hr) && parent)
    made = DYNAMIC_DOWNCAST(COleIPFrameWnd, docTemplate->CreateOleFrame(CWnd::FromHandle(parent), this, TRUE));
  if (!made) {
    site->OnInPlaceDeactivate();
    site->Release();
    return FALSE;
  }
  // The reference from the query passes to m_lpInPlaceSite, so there is no Release here. The
  // frame's m_lpIPSite borrows it and stays valid until OnDeactivate has destroyed the frame.
  m_lpInPlaceSite = site;
  m_pInPlaceFrame = made;
  made->m_pServerDoc = this;
  made->m_lpIPSite = site;
  made->InitialUpdateFrame(this, FALSE);
  made->RepositionFrame(&position, &clip);
  made->ShowWindow(SW_SHOW);
  return !withUserInterface || ActivateUserInterface();
}

// Announces the activation to the site first, then builds the bars and the shared menu, and makes
// the document the active object of the container's windows. Each failure after the announcement
// takes it back with OnUIDeactivate.
BOOL COleServerDoc::ActivateUserInterface() {
  if (m_bUIActive) return TRUE;
  if (!m_pInPlaceFrame || !m_lpInPlaceSite) return FALSE;
  m_lpInPlaceSite->OnUIActivate();
  IOleInPlaceFrame* frame = nullptr;
  IOleInPlaceUIWindow* document = nullptr;
  RECT position{}, clip{};
  OLEINPLACEFRAMEINFO info{sizeof(OLEINPLACEFRAMEINFO), FALSE, nullptr, nullptr, 0};
  if (FAILED(m_lpInPlaceSite->GetWindowContext(&frame, &document, &position, &clip, &info)) || !frame) {
    ReleaseHeld(document);
    m_lpInPlaceSite->OnUIDeactivate(FALSE);
    return FALSE;
  }
  const BOOL bars = m_pInPlaceFrame->MakeContainerFrames(frame, document);
  if (bars) {
    // The shared menu: the container's groups around the in-place server menu's
    // popups (Edit first, Help last, the rest as the object group).
    HMENU own = m_pInPlaceFrame->m_hMenuDefault;
    m_hSharedMenu = CreateMenu();
    OLEMENUGROUPWIDTHS widths{};
    // The container inserts its own popups and reports how many went into its groups: width[0] for
    // the first, width[2] for the middle one.
    frame->InsertMenus(m_hSharedMenu, &widths);
    const int count = own ? GetMenuItemCount(own) : 0;
    // Inserts the popup itself, not a copy, so it then hangs in both menus; OnDeactivateUI has to
    // take it out again.
    auto insert = [&](int from, UINT at) {
      char text[256] = {};
      GetMenuStringA(own, static_cast<UINT>(from), text, sizeof text, MF_BYPOSITION);
      if (HMENU popup = GetSubMenu(own, from))
        InsertMenuA(m_hSharedMenu, at, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(popup), text);
    };
    // Example: the container has File and Window (width[0] 1, width[2] 0), the server Edit, View,
    // Insert and Help. Edit goes to 1, View to 1+1+0 = 2, Insert to 3 and Help to the end, which
    // gives File, Edit, View, Insert, Window, Help.
    if (count > 0) insert(0, static_cast<UINT>(widths.width[0]));
    for (int i = 1; i + 1 < count; ++i) insert(i, static_cast<UINT>(widths.width[0] + i + widths.width[2]));
    if (count > 1) insert(count - 1, static_cast<UINT>(-1));
    frame->SetMenu(m_hSharedMenu, nullptr, m_pInPlaceFrame->m_hWnd);
    const std::u16string name = yrel::com::Utf8ToUtf16(GetTitle().str());
    // Through this object the container offers its keys to the document and reports border
    // changes.
    frame->SetActiveObject(&m_xOleInPlaceActiveObject, name.c_str());
    if (document) document->SetActiveObject(&m_xOleInPlaceActiveObject, name.c_str());
    m_bUIActive = TRUE;
    if (CView* view = m_pInPlaceFrame->GetActiveView()) view->SetFocus();
  }
  ReleaseHeld(frame);
  ReleaseHeld(document);
  if (!bars) m_lpInPlaceSite->OnUIDeactivate(FALSE);
  return bars;
}

void COleServerDoc::OnDeactivateUI(BOOL undoable) {
  if (!m_bUIActive) return;
  // Cleared before any outside call, so that a nested call returns at once.
  m_bUIActive = FALSE;
  COleIPFrameWnd* frame = m_pInPlaceFrame;
  if (frame) {
    // Hiding the bars also lays out the container frames again, which asks for the border space
    // without them.
    for (COleCntrFrameWnd* container : {frame->GetContainerDocFrame(), frame->GetContainerFrame()})
      if (container) container->ShowBars(FALSE);
    // The frame is held as an IOleInPlaceUIWindow, but the menu calls belong to IOleInPlaceFrame.
    IOleInPlaceFrame* top =
        frame->GetContainerFrame() ? QueryOfDoc<IOleInPlaceFrame>(frame->GetContainerFrame()->m_lpUIWindow) : nullptr;
    if (top) {
      // The container stops showing the shared menu before it is taken apart.
      top->SetMenu(nullptr, nullptr, nullptr);
      // The server's popups are its own menu's: they leave before the shared menu goes.
      HMENU own = frame->m_hMenuDefault;
      // Runs from the end, because removing an entry moves the later ones down by one.
      for (int p = m_hSharedMenu ? GetMenuItemCount(m_hSharedMenu) - 1 : -1; p >= 0; --p)
        for (int i = 0; own && i < GetMenuItemCount(own); ++i)
          if (GetSubMenu(m_hSharedMenu, p) == GetSubMenu(own, i)) {
            // RemoveMenu detaches the popup without destroying it, so the server's own menu can
            // use it at the next activation.
            RemoveMenu(m_hSharedMenu, static_cast<UINT>(p), MF_BYPOSITION);
            break;
          }
      if (m_hSharedMenu) top->RemoveMenus(m_hSharedMenu);
      top->SetActiveObject(nullptr, nullptr);
      top->Release();
    }
    if (COleCntrFrameWnd* doc = frame->GetContainerDocFrame())
      if (doc->m_lpUIWindow) doc->m_lpUIWindow->SetActiveObject(nullptr, nullptr);
  }
  // DestroyMenu also destroys the popups still attached, which is why both sides have taken theirs
  // out by now.
  if (m_hSharedMenu) DestroyMenu(m_hSharedMenu);
  m_hSharedMenu = nullptr;
  if (m_lpInPlaceSite) m_lpInPlaceSite->OnUIDeactivate(undoable);
}

void COleServerDoc::OnDeactivate() {
  if (!m_pInPlaceFrame) return;
  // The site may drop its references during the calls below; this one keeps the document alive to
  // the end of the method.
  InternalAddRef();
  OnDeactivateUI(FALSE);
  COleIPFrameWnd* frame = m_pInPlaceFrame;
  // Cleared before the window is destroyed, so that a second OnDeactivate from within returns at
  // once.
  m_pInPlaceFrame = nullptr;
  if (frame) {
    frame->m_pServerDoc = nullptr;
    // The view goes with the frame; the document stays.
    const BOOL autoDelete = m_bAutoDelete;
    m_bAutoDelete = FALSE;
    frame->DestroyWindow();
    m_bAutoDelete = autoDelete;
  }
  // The site hears of the end once the window is gone, and the member is already null if it calls
  // back.
  IOleInPlaceSite* site = m_lpInPlaceSite;
  m_lpInPlaceSite = nullptr;
  if (site) {
    site->OnInPlaceDeactivate();
    site->Release();
  }
  InternalRelease();
}

void COleServerDoc::OnSetItemRects(LPCRECT position, LPCRECT clip) {
  if (m_pInPlaceFrame && position) m_pInPlaceFrame->RepositionFrame(position, clip ? clip : position);
}

void COleServerDoc::OnCloseDocument() {
  // Guards against closing twice, and tells OnFinalRelease that only the deletion is left to do.
  if (m_bClosed) return;
  m_bClosed = TRUE;
  // Deactivation and the OnClose calls can make the client release the document; this reference
  // defers the deletion until the method is done.
  InternalAddRef();
  OnDeactivate();
  // The client learns that the object closed, and lets it go.
  std::vector<IAdviseSink*> sinks;
  for (auto& [connection, sink] : m_advisers) sinks.push_back(sink);
  for (IAdviseSink* sink : sinks) sink->OnClose();
  ReleaseSite();
  // A document a client still holds leaves the framework now and goes with the client's last release.
  const BOOL held = m_bEmbedded && !m_bFinalRelease;
  const BOOL autoDelete = m_bAutoDelete;
  // Keeps the base class from deleting the document, whose members are still used below.
  m_bAutoDelete = FALSE;
  COleDocument::OnCloseDocument();
  m_bAutoDelete = autoDelete;
  if (m_pDocTemplate) m_pDocTemplate->RemoveDocument(this);
  if (held) {
    InternalRelease();  // at zero (the client let go meanwhile) OnFinalRelease deletes
    return;
  }
  // A document in its final release is deleted directly, as the one reference left is the
  // artificial one from OnFinalRelease.
  if (m_bAutoDelete || m_bFinalRelease) delete this;
  else InternalRelease();
}

void COleServerDoc::OnFinalRelease() {
  if (m_bClosed) {
    delete this;
    return;
  }
  // The client's last release of an open document closes and deletes it.
  m_bFinalRelease = TRUE;
  // The count has reached zero, and the paired references taken while closing would bring it there
  // again and start a second final release. From 1 they go up to 2 or 3 and back, until
  // OnCloseDocument deletes the document.
  m_dwRef = 1;
  OnCloseDocument();
}

// ---- IPersistStorage ----

STDMETHODIMP COleServerDoc::XPersistStorage::GetClassID(CLSID* clsid) {
  if (!clsid) return E_POINTER;
  *clsid = Outer()->m_clsidServer;
  return S_OK;
}

STDMETHODIMP COleServerDoc::XPersistStorage::IsDirty() { return Outer()->IsModified() ? S_OK : S_FALSE; }

// Only takes over the storage and marks the document as embedded; its contents are left as they
// are.
STDMETHODIMP COleServerDoc::XPersistStorage::InitNew(IStorage* storage) {
  if (!storage) return E_POINTER;
  COleServerDoc* doc = Outer();
  doc->m_bEmbedded = TRUE;
  doc->SetRootStorage(storage);
  return S_OK;
}

STDMETHODIMP COleServerDoc::XPersistStorage::Load(IStorage* storage) {
  if (!storage) return E_POINTER;
  COleServerDoc* doc = Outer();
  doc->m_bEmbedded = TRUE;
  doc->DeleteContents();
  doc->SetRootStorage(storage);
  try {
    doc->m_bSameAsLoad = TRUE;
    doc->LoadFromStorage();
  } catch (CException* e) {
    const HRESULT hr = ResultOf(e);
    e->Delete();
    // A load that broke off leaves no half-read contents behind.
    doc->DeleteContents();
    return hr;
  }
  doc->COleDocument::SetModifiedFlag(FALSE);
  return S_OK;
}

// Writes with the given storage as a temporary root, then puts the old one back. After a success
// the items' new state stays pending until SaveCompleted; after a failure it is dropped here.
STDMETHODIMP COleServerDoc::XPersistStorage::Save(IStorage* storage, BOOL sameAsLoad) {
  if (!storage) return E_POINTER;
  COleServerDoc* doc = Outer();
  IStorage* own = doc->m_lpRootStg;
  if (own) own->AddRef();
  doc->SetRootStorage(storage);
  // The caller's flag counts only if the storage really is the one the document has now.
  doc->m_bSameAsLoad = sameAsLoad && storage == own;
  HRESULT hr = S_OK;
  try {
    WriteClassStg(storage, doc->m_clsidServer);
    doc->SaveToStorage();
  } catch (CException* e) {
    hr = ResultOf(e);
    if (hr == STG_E_READFAULT) hr = STG_E_WRITEFAULT;
    e->Delete();
  }
  // Until SaveCompleted the document keeps the storage it had.
  doc->SetRootStorage(own);
  if (own) own->Release();
  doc->m_bSameAsLoad = FALSE;
  if (FAILED(hr)) doc->CommitItems(FALSE);
  return hr;
}

// Ends what Save began: with a storage the document moves to it and the items commit, with null it
// keeps the storage it has and the items do not.
STDMETHODIMP COleServerDoc::XPersistStorage::SaveCompleted(IStorage* storage) {
  COleServerDoc* doc = Outer();
  if (storage) doc->SetRootStorage(storage);
  doc->CommitItems(storage != nullptr);
  doc->COleDocument::SetModifiedFlag(FALSE);
  std::vector<IAdviseSink*> sinks;
  for (auto& [connection, sink] : doc->m_advisers) sinks.push_back(sink);
  for (IAdviseSink* sink : sinks) sink->OnSave();
  return S_OK;
}

// ---- IOleObject ----

STDMETHODIMP COleServerDoc::XOleObject::SetClientSite(IOleClientSite* site) {
  COleServerDoc* doc = Outer();
  if (site) {
    // Taken before the old site is released, so that setting the same site again cannot drop its
    // last reference.
    site->AddRef();
    doc->m_bEmbedded = TRUE;
  }
  ReleaseHeld(doc->m_lpClientSite);
  doc->m_lpClientSite = site;
  return S_OK;
}

STDMETHODIMP COleServerDoc::XOleObject::GetClientSite(IOleClientSite** site) {
  if (!site) return E_POINTER;
  *site = Outer()->m_lpClientSite;
  if (*site) (*site)->AddRef();
  return S_OK;
}

// Ends the activation and tells the sinks, but does not close the document itself: that follows
// from the client's last release.
STDMETHODIMP COleServerDoc::XOleObject::Close(DWORD saveOption) {
  COleServerDoc* doc = Outer();
  doc->InternalAddRef();
  // Every option except OLECLOSE_NOSAVE saves a modified document without asking the user. It
  // happens before the deactivation, while the site is at hand.
  if (saveOption != OLECLOSE_NOSAVE && doc->IsModified() && doc->m_lpClientSite) doc->m_lpClientSite->SaveObject();
  doc->OnDeactivate();
  std::vector<IAdviseSink*> sinks;
  for (auto& [connection, sink] : doc->m_advisers) sinks.push_back(sink);
  for (IAdviseSink* sink : sinks) sink->OnClose();
  doc->InternalRelease();
  return S_OK;
}

STDMETHODIMP COleServerDoc::XOleObject::GetMoniker(DWORD, DWORD, IMoniker** moniker) {
  if (moniker) *moniker = nullptr;
  return E_NOTIMPL;
}

STDMETHODIMP COleServerDoc::XOleObject::GetClipboardData(DWORD, IDataObject** data) {
  if (!data) return E_POINTER;
  *data = nullptr;
  COleServerItem* item = Outer()->GetEmbeddedItem();
  COleDataSource* source = item ? item->OnGetClipboardData(FALSE, nullptr, nullptr) : nullptr;
  if (!source) return E_FAIL;
  // The client's reference is the source's only one.
  *data = source->GetDataObject();
  return S_OK;
}

STDMETHODIMP COleServerDoc::XOleObject::DoVerb(LONG verb, MSG*, IOleClientSite* site, LONG, HWND, LPCRECT) {
  COleServerDoc* doc = Outer();
  // A site passed with the verb is adopted only if none is set; it never replaces an existing one.
  if (site && !doc->m_lpClientSite) SetClientSite(site);
  switch (verb) {
    case OLEIVERB_PRIMARY:
    case OLEIVERB_SHOW:
    case OLEIVERB_UIACTIVATE:
      return doc->ActivateInPlace(TRUE) ? S_OK : E_FAIL;
    case OLEIVERB_INPLACEACTIVATE:
      return doc->ActivateInPlace(FALSE) ? S_OK : E_FAIL;
    case OLEIVERB_HIDE:
      // The user interface goes but the in-place frame stays, hidden, so a later show verb can
      // simply bring it back.
      doc->OnDeactivateUI(FALSE);
      if (doc->m_pInPlaceFrame) doc->m_pInPlaceFrame->ShowWindow(SW_HIDE);
      return S_OK;
    case OLEIVERB_DISCARDUNDOSTATE:
      return S_OK;
    case OLEIVERB_OPEN:
      return E_NOTIMPL;  // no window of its own outside the container
    default:
      // An unknown positive verb gets a success code that names it invalid, an unknown negative
      // one an error.
      return verb > 0 ? OLEOBJ_S_INVALIDVERB : E_NOTIMPL;
  }
}

STDMETHODIMP COleServerDoc::XOleObject::EnumVerbs(IEnumOLEVERB** verbs) {
  return OleRegEnumVerbs(Outer()->m_clsidServer, verbs);
}

STDMETHODIMP COleServerDoc::XOleObject::GetUserClassID(CLSID* clsid) {
  if (!clsid) return E_POINTER;
  *clsid = Outer()->m_clsidServer;
  return S_OK;
}

STDMETHODIMP COleServerDoc::XOleObject::GetUserType(DWORD form, LPOLESTR* userType) {
  return OleRegGetUserType(Outer()->m_clsidServer, form, userType);
}

STDMETHODIMP COleServerDoc::XOleObject::GetExtent(DWORD aspect, SIZEL* size) {
  if (!size) return E_POINTER;
  COleServerItem* item = Outer()->GetEmbeddedItem();
  CSize extent;
  if (!item || !item->OnGetExtent(aspect, extent)) return E_FAIL;
  size->cx = extent.cx;
  size->cy = extent.cy;
  return S_OK;
}

STDMETHODIMP COleServerDoc::XOleObject::Advise(IAdviseSink* sink, DWORD* connection) {
  if (!sink || !connection) return E_POINTER;
  COleServerDoc* doc = Outer();
  // The list holds one reference per entry, given back by Unadvise or the destructor.
  sink->AddRef();
  *connection = doc->m_dwNextConnection++;
  doc->m_advisers.emplace_back(*connection, sink);
  return S_OK;
}

STDMETHODIMP COleServerDoc::XOleObject::Unadvise(DWORD connection) {
  COleServerDoc* doc = Outer();
  for (auto it = doc->m_advisers.begin(); it != doc->m_advisers.end(); ++it)
    if (it->first == connection) {
      IAdviseSink* sink = it->second;
      // The entry leaves the list before the release, which may run client code that comes back
      // here.
      doc->m_advisers.erase(it);
      sink->Release();
      return S_OK;
    }
  return OLE_E_NOCONNECTION;
}

STDMETHODIMP COleServerDoc::XOleObject::EnumAdvise(IEnumSTATDATA** advise) {
  if (advise) *advise = nullptr;
  return E_NOTIMPL;
}

STDMETHODIMP COleServerDoc::XOleObject::GetMiscStatus(DWORD aspect, DWORD* status) {
  if (!status) return E_POINTER;
  *status = 0;
  const HRESULT hr = OleRegGetMiscStatus(Outer()->m_clsidServer, aspect, status);
  // A class that is not registered has no special status: the caller gets S_OK with zero.
  return hr == REGDB_E_CLASSNOTREG ? S_OK : hr;
}

// ---- IViewObject2 ----

STDMETHODIMP COleServerDoc::XViewObject::Draw(DWORD aspect, LONG, void*, DVTARGETDEVICE*, HDC, HDC dc,
                                              LPCRECTL bounds, LPCRECTL, ContinueDrawing, ULONG_PTR) {
  if (!dc || !bounds) return E_INVALIDARG;
  COleServerItem* item = Outer()->GetEmbeddedItem();
  if (!item) return E_FAIL;
  CDC target;
  target.Attach(dc);
  // The caller's device context must come back as it was: RestoreDC undoes the mapping set below,
  // and Detach keeps the local object from disposing of it.
  const int saved = target.SaveDC();
  // The item's logical picture goes onto the bounds.
  POINT origin{bounds->left, bounds->top};
  ::LPtoDP(dc, &origin, 1);
  // Both corners are converted to device pixels under the caller's mapping, so this has to come
  // before SetMapMode.
  POINT corner{bounds->right, bounds->bottom};
  ::LPtoDP(dc, &corner, 1);
  // Equal window and viewport extents make one logical unit one pixel. Bounds of (100,50,300,150)
  // in pixels give the origin (100,50) and extents of 200 by 100, so the item's (0,0) falls on
  // pixel (100,50).
  target.SetMapMode(MM_ANISOTROPIC);
  target.SetViewportOrg(origin.x, origin.y);
  target.SetViewportExt(corner.x - origin.x, corner.y - origin.y);
  target.SetWindowOrg(0, 0);
  target.SetWindowExt(corner.x - origin.x, corner.y - origin.y);
  CSize size;
  item->OnGetExtent(aspect, size);
  const BOOL drawn = item->OnDrawEx(&target, aspect, size);
  target.RestoreDC(saved);
  target.Detach();
  return drawn ? S_OK : DV_E_DVASPECT;
}

STDMETHODIMP COleServerDoc::XViewObject::GetColorSet(DWORD, LONG, void*, DVTARGETDEVICE*, HDC,
                                                     tagLOGPALETTE** colors) {
  if (colors) *colors = nullptr;
  return S_FALSE;
}

// There is one view sink: a new one replaces the old, null removes it. The new reference is taken
// first in case both are the same.
STDMETHODIMP COleServerDoc::XViewObject::SetAdvise(DWORD, DWORD, IAdviseSink* sink) {
  COleServerDoc* doc = Outer();
  if (sink) sink->AddRef();
  ReleaseHeld(doc->m_lpViewAdvise);
  doc->m_lpViewAdvise = sink;
  return S_OK;
}

STDMETHODIMP COleServerDoc::XViewObject::GetAdvise(DWORD* aspects, DWORD* flags, IAdviseSink** sink) {
  // The answer is fixed, since SetAdvise does not keep the aspect and flags it was given.
  if (aspects) *aspects = DVASPECT_CONTENT;
  if (flags) *flags = 0;
  if (sink) {
    *sink = Outer()->m_lpViewAdvise;
    if (*sink) (*sink)->AddRef();
  }
  return S_OK;
}

STDMETHODIMP COleServerDoc::XViewObject::GetExtent(DWORD aspect, LONG, DVTARGETDEVICE*, LPSIZEL size) {
  return Outer()->m_xOleObject.GetExtent(aspect, size);
}

// ---- IOleInPlaceObject ----

STDMETHODIMP COleServerDoc::XOleInPlaceObject::GetWindow(HWND* window) {
  if (!window) return E_POINTER;
  COleIPFrameWnd* frame = Outer()->m_pInPlaceFrame;
  *window = frame ? frame->m_hWnd : nullptr;
  // Outside in-place activation there is no window, and the call fails with a null handle.
  return *window ? S_OK : E_FAIL;
}

STDMETHODIMP COleServerDoc::XOleInPlaceObject::InPlaceDeactivate() {
  Outer()->OnDeactivate();
  return S_OK;
}

STDMETHODIMP COleServerDoc::XOleInPlaceObject::UIDeactivate() {
  Outer()->OnDeactivateUI(FALSE);
  return S_OK;
}

STDMETHODIMP COleServerDoc::XOleInPlaceObject::SetObjectRects(LPCRECT position, LPCRECT clip) {
  if (!position) return E_POINTER;
  Outer()->OnSetItemRects(position, clip);
  return S_OK;
}

// ---- IOleInPlaceActiveObject ----

STDMETHODIMP COleServerDoc::XOleInPlaceActiveObject::GetWindow(HWND* window) {
  return Outer()->m_xOleInPlaceObject.GetWindow(window);
}

STDMETHODIMP COleServerDoc::XOleInPlaceActiveObject::TranslateAccelerator(MSG* message) {
  COleIPFrameWnd* frame = Outer()->m_pInPlaceFrame;
  // S_FALSE hands the key back to the container, which can then try its own.
  if (!message || !frame || !frame->m_hAccelTable) return S_FALSE;
  return ::TranslateAccelerator(frame->m_hWnd, frame->m_hAccelTable, message) ? S_OK : S_FALSE;
}

STDMETHODIMP COleServerDoc::XOleInPlaceActiveObject::ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL frameWindow) {
  COleIPFrameWnd* frame = Outer()->m_pInPlaceFrame;
  if (!frame) return E_UNEXPECTED;
  // The rectangle passed in is not used: RecalcLayout asks the container for its border itself. If
  // no container frame was made for that window, there is nothing to lay out and the call still
  // succeeds.
  if (COleCntrFrameWnd* container = frameWindow ? frame->GetContainerFrame() : frame->GetContainerDocFrame())
    container->RecalcLayout();
  return S_OK;
}
