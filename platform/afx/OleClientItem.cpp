/*
 * Embeds an OLE object in a document: makes or loads it in a substorage, draws, activates and
 * saves it. Calls go out through m_lpObject and interfaces queried from it; the object answers
 * through the nested site and sink parts, whose callbacks move m_nItemState between empty, loaded,
 * open, active and UI-active. An outgoing call may thus change the state before it returns, which
 * is why the code tests it again afterwards. Saving into a different root storage takes two steps,
 * Serialize and then CommitItem.
 */
#include "platform/afx/OleClientItem.h"

#include <string>

#include "platform/afx/Archive.h"
#include "platform/afx/Dc.h"
#include "platform/afx/DocTemplate.h"
#include "platform/afx/FrameWnd.h"
#include "platform/afx/MdiFrameWnd.h"
#include "platform/afx/OleDispatchDriver.h"
#include "platform/afx/OleFrameHook.h"
#include "platform/afx/View.h"
#include "platform/afx/WinApp.h"
#include "platform/com/ClassObjects.h"
#include "platform/com/Persist.h"
#include "platform/com/Utf16.h"
#include "platform/win/Accelerators.h"

IMPLEMENT_SERIAL(COleClientItem, CDocItem, 1)

BEGIN_INTERFACE_MAP(COleClientItem, CDocItem)
  INTERFACE_MEMBER(COleClientItem, IID_IOleClientSite, m_xOleClientSite)
  INTERFACE_MEMBER(COleClientItem, IID_IAdviseSink, m_xAdviseSink)
  INTERFACE_MEMBER(COleClientItem, IID_IOleInPlaceSite, m_xOleIPSite)
  INTERFACE_MEMBER(COleClientItem, IID_IOleWindow, m_xOleIPSite)
END_INTERFACE_MAP()

namespace {

// Item 3 lives in the substorage "Embedding 3". Existing files are read by this name, so its form
// must not change.
std::u16string StorageName(DWORD number) {
  return yrel::com::Utf8ToUtf16("Embedding " + std::to_string(number));
}

template <class Interface>
Interface* QueryOfItem(IUnknown* object) {
  // Null for a null object or a missing interface; otherwise the caller holds a reference and must
  // release it.
  Interface* found = nullptr;
  if (object) object->QueryInterface(__uuidof(Interface), reinterpret_cast<void**>(&found));
  return found;
}

}  // namespace

COleClientItem::COleClientItem(COleDocument* container) {
  if (container) container->AddItem(this);
}

COleClientItem::~COleClientItem() {
  Release(OLECLOSE_NOSAVE);
}

BOOL COleClientItem::MakeStorage(IStorage* root, IStorage** storage) {
  *storage = nullptr;
  if (!root) return FALSE;
  return SUCCEEDED(root->CreateStorage(StorageName(m_dwItemNumber).c_str(),
                                       STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, storage)) &&
         *storage;
}

BOOL COleClientItem::CreateNewItem(REFCLSID clsid) {
  // Only an empty item that belongs to a document can be filled.
  if (m_lpObject || !m_pDocument) return FALSE;
  m_dwItemNumber = m_pDocument->GetNewItemNumber();
  if (!MakeStorage(m_pDocument->GetRootStorage(), &m_lpStorage)) return FALSE;
  // Remembers which root m_lpStorage belongs to, with a reference of its own. Serialize compares
  // against it to tell a save in place from a save elsewhere.
  m_lpStorageRoot = m_pDocument->GetRootStorage();
  m_lpStorageRoot->AddRef();
  HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IOleObject,
                                reinterpret_cast<void**>(&m_lpObject));
  if (SUCCEEDED(hr)) {
    WriteClassStg(m_lpStorage, clsid);
    // Some objects want their site before their storage (OLEMISC_SETCLIENTSITEFIRST), so this
    // precedes InitNew.
    m_lpObject->SetClientSite(&m_xOleClientSite);
    IPersistStorage* persist = QueryOfItem<IPersistStorage>(m_lpObject);
    hr = persist ? persist->InitNew(m_lpStorage) : E_NOINTERFACE;
    if (persist) persist->Release();
  }
  return FinishCreate(hr);
}

// The common end of creating and loading. Failure undoes the item and its substorage; success
// connects the notifications and makes the item loaded.
BOOL COleClientItem::FinishCreate(HRESULT made) {
  if (FAILED(made) || !m_lpObject) {
    // Has to precede DestroyElement, because m_lpStorage holds the substorage open exclusively.
    Release(OLECLOSE_NOSAVE);
    if (m_pDocument && m_pDocument->GetRootStorage())
      m_pDocument->GetRootStorage()->DestroyElement(StorageName(m_dwItemNumber).c_str());
    return FALSE;
  }
  CWinApp* app = AfxGetApp();
  const std::u16string application = yrel::com::Utf8ToUtf16(app && app->m_pszAppName ? app->m_pszAppName : "");
  const std::u16string title = yrel::com::Utf8ToUtf16(m_pDocument ? m_pDocument->GetTitle().str() : "");
  m_lpObject->SetHostNames(application.c_str(), title.c_str());
  // 0 stands for no connection, so that Release knows there is nothing to unadvise.
  if (FAILED(m_lpObject->Advise(&m_xAdviseSink, &m_dwConnection))) m_dwConnection = 0;
  if (IViewObject* view = QueryOfItem<IViewObject>(m_lpObject)) {
    // The second channel: the connection above reports saving, renaming and closing, this one
    // changes of the picture.
    view->SetAdvise(DVASPECT_CONTENT, 0, &m_xAdviseSink);
    view->Release();
  }
  m_nItemState = loadedState;
  return TRUE;
}

IOleInPlaceObject* COleClientItem::InPlaceObject() const { return QueryOfItem<IOleInPlaceObject>(m_lpObject); }

void COleClientItem::GetClassID(CLSID* clsid) const {
  *clsid = GUID_NULL;
  // GUID_NULL remains when the item is empty or its object has no IPersistStorage.
  if (IPersistStorage* persist = QueryOfItem<IPersistStorage>(m_lpObject)) {
    persist->GetClassID(clsid);
    persist->Release();
  }
}

BOOL COleClientItem::DoVerb(LONG verb, CView* view, LPMSG msg) {
  if (!m_lpObject) return FALSE;
  Activate(verb, view, msg);
  return m_nItemState != emptyState && m_lastVerbResult == S_OK;
}

void COleClientItem::Activate(LONG verb, CView* view, LPMSG msg) {
  if (!m_lpObject) return;
  // Active in another view: it leaves that one first.
  if (view && m_pView && view != m_pView && IsInPlaceActive()) Deactivate();
  // Must be set before the verb runs: during DoVerb the object calls back into GetWindow,
  // CanInPlaceActivate and GetWindowContext, which all need the view.
  if (view) m_pView = view;
  CRect position;
  OnGetItemPosition(position);
  m_lastVerbResult = m_lpObject->DoVerb(verb, msg, &m_xOleClientSite, -1, m_pView ? m_pView->m_hWnd : nullptr,
                                        &position);
  // Folds other success codes into S_OK, because the item's own DoVerb compares with S_OK exactly.
  if (SUCCEEDED(m_lastVerbResult)) m_lastVerbResult = S_OK;
  // A verb that neither opened nor activated the object leaves no view bound to the item.
  if (!IsInPlaceActive() && !IsOpen()) m_pView = nullptr;
}

void COleClientItem::Close(OLECLOSE option) {
  if (!m_lpObject) return;
  if (IsInPlaceActive()) Deactivate();
  m_lpObject->Close(option);
  // Callbacks during Close may have emptied the item; it then stays empty.
  if (m_nItemState != emptyState) m_nItemState = loadedState;
}

// May run again on an emptied item, as when Delete is followed by the destructor: pointers are
// tested before use and nulled afterwards.
void COleClientItem::Release(OLECLOSE option) {
  if (m_lpObject) {
    if (IsInPlaceActive()) Deactivate();
    if (IViewObject* view = QueryOfItem<IViewObject>(m_lpObject)) {
      // A null sink ends the view connection, so that the object does not keep a pointer to
      // m_xAdviseSink beyond the item's life.
      view->SetAdvise(DVASPECT_CONTENT, 0, nullptr);
      view->Release();
    }
    if (m_dwConnection) m_lpObject->Unadvise(m_dwConnection);
    m_dwConnection = 0;
    m_lpObject->Close(option);
    m_lpObject->SetClientSite(nullptr);
    IOleObject* object = m_lpObject;
    // Cleared before the last reference goes, so a callback made meanwhile finds no object to
    // call.
    m_lpObject = nullptr;
    object->Release();
  }
  OnActiveStateEnded();
  // Substorages go before their root: once a root storage is released, storages opened from it are
  // no longer usable.
  for (IStorage** storage : {&m_lpNewStorage, &m_lpStorage, &m_lpStorageRoot})
    if (*storage) {
      (*storage)->Release();
      *storage = nullptr;
    }
  m_nItemState = emptyState;
  m_pView = nullptr;
}

// Unlike Release, this also removes the item's data from the document's storage and the item from
// its list. With autoDelete FALSE the C++ object stays with the caller.
void COleClientItem::Delete(BOOL autoDelete) {
  Release(OLECLOSE_NOSAVE);
  if (COleDocument* doc = m_pDocument) {
    if (m_dwItemNumber && doc->GetRootStorage()) doc->GetRootStorage()->DestroyElement(StorageName(m_dwItemNumber).c_str());
    doc->RemoveItem(this);
  }
  if (autoDelete) delete this;
}

void COleClientItem::Deactivate() {
  if (!IsInPlaceActive()) return;
  // The object normally reports back through OnInPlaceDeactivate during this call; the state has
  // then changed and the last step does nothing.
  if (IOleInPlaceObject* inPlace = InPlaceObject()) {
    inPlace->InPlaceDeactivate();
    inPlace->Release();
  }
  // An object that did not report its end still ends here.
  if (IsInPlaceActive()) OnDeactivate();
}

void COleClientItem::DeactivateUI() {
  if (m_nItemState != activeUIState) return;
  if (IOleInPlaceObject* inPlace = InPlaceObject()) {
    inPlace->UIDeactivate();
    inPlace->Release();
  }
  // Skipped when the object already called OnUIDeactivate, so the hooks are not told twice.
  if (m_nItemState == activeUIState) OnDeactivateUI(FALSE);
}

// A null position stands for the item's own position, a null clip for the view's client area.
BOOL COleClientItem::SetItemRects(LPCRECT position, LPCRECT clip) {
  if (!IsInPlaceActive()) return FALSE;
  CRect place, clipping;
  if (position) place = *position;
  else OnGetItemPosition(place);
  if (clip) clipping = *clip;
  else OnGetClipRect(clipping);
  IOleInPlaceObject* inPlace = InPlaceObject();
  if (!inPlace) return FALSE;
  const HRESULT hr = inPlace->SetObjectRects(&place, &clipping);
  inPlace->Release();
  return SUCCEEDED(hr);
}

BOOL COleClientItem::Draw(CDC* dc, LPCRECT bounds, DVASPECT aspect) {
  if (!dc || !bounds) return FALSE;
  IViewObject* view = QueryOfItem<IViewObject>(m_lpObject);
  if (!view) return FALSE;
  RECTL rect{bounds->left, bounds->top, bounds->right, bounds->bottom};
  // Aspect -1 stands for the item's own m_nDrawAspect; the -1 after it is the index that means the
  // whole object.
  const HRESULT hr = view->Draw(aspect == static_cast<DVASPECT>(-1) ? m_nDrawAspect : aspect, -1, nullptr, nullptr,
                                nullptr, dc->m_hDC, &rect, nullptr, nullptr, 0);
  view->Release();
  return SUCCEEDED(hr);
}

BOOL COleClientItem::GetExtent(LPSIZE size, DVASPECT aspect) {
  if (!m_lpObject || !size) return FALSE;
  SIZEL extent{};
  if (FAILED(m_lpObject->GetExtent(aspect == static_cast<DVASPECT>(-1) ? m_nDrawAspect : aspect, &extent)))
    return FALSE;
  // Passed on in the object's unit, HIMETRIC (0.01 mm): 2540 is one inch, not a pixel count.
  size->cx = extent.cx;
  size->cy = extent.cy;
  return TRUE;
}

CWnd* COleClientItem::GetInPlaceWindow() {
  if (!IsInPlaceActive()) return nullptr;
  IOleInPlaceObject* inPlace = InPlaceObject();
  HWND window = nullptr;
  if (inPlace) {
    inPlace->GetWindow(&window);
    inPlace->Release();
  }
  // The window is the server's and may already be gone, hence the IsWindow test.
  return window && ::IsWindow(window) ? CWnd::FromHandle(window) : nullptr;
}

CFrameWnd* COleClientItem::GetTopLevelFrame() {
  CFrameWnd* frame = m_pView ? m_pView->GetParentFrame() : nullptr;
  return frame ? frame->GetTopLevelFrame() : nullptr;
}

// For a view in an MDI child this is the child frame; where the view sits directly in the main
// frame it equals GetTopLevelFrame.
CFrameWnd* COleClientItem::GetDocFrame() { return m_pView ? m_pView->GetParentFrame() : nullptr; }

// ---- overridables ----

void COleClientItem::OnChange(OLE_NOTIFICATION code, DWORD) {
  switch (code) {
    case OLE_CHANGED:
    case OLE_SAVED:
      if (m_pDocument) m_pDocument->SetModifiedFlag();
      break;
    case OLE_CLOSED:
      // Touches only an item open in its own window; the in-place states end through OnDeactivate.
      if (m_nItemState == openState) m_nItemState = loadedState;
      break;
    default:
      break;
  }
}

BOOL COleClientItem::OnChangeItemPosition(const CRect& position) {
  // Stored even while inactive, as OnGetItemPosition hands it out at the next activation.
  m_rectPosition = position;
  if (IsInPlaceActive()) SetItemRects(&position);
  return TRUE;
}

void COleClientItem::OnGetItemPosition(CRect& position) { position = m_rectPosition; }

void COleClientItem::OnGetClipRect(CRect& clip) {
  RECT client{0, 0, 0, 0};
  if (m_pView && m_pView->m_hWnd) m_pView->GetClientRect(&client);
  clip = client;
}

void COleClientItem::OnActivate() {
  // One item of a view is active in place at a time.
  if (!m_pDocument) return;
  // Items active in other views of the same document are left alone.
  POSITION at = m_pDocument->GetStartPosition();
  while (COleClientItem* other = m_pDocument->GetNextClientItem(at))
    if (other != this && other->IsInPlaceActive() && other->m_pView == m_pView) other->Close();
}

// A missing hook is skipped: m_pInPlaceDoc is made only when the document's frame is not the
// top-level one.
void COleClientItem::OnActivateUI() {
  // The frames give the object their keys and menu from now on.
  for (COleFrameHook* hook : {m_pInPlaceFrame, m_pInPlaceDoc})
    if (hook && hook->m_pFrameWnd) hook->m_pFrameWnd->m_pNotifyHook = hook;
}

void COleClientItem::OnDeactivateUI(BOOL) {
  // Set before the hooks are told, so a DeactivateUI called from there returns at once.
  m_nItemState = activeState;
  for (COleFrameHook* hook : {m_pInPlaceDoc, m_pInPlaceFrame})
    if (hook) hook->OnUIDeactivated();
}

void COleClientItem::OnDeactivate() {
  // The UI step needs the hooks, so it comes before OnActiveStateEnded deletes them.
  if (m_nItemState == activeUIState) OnDeactivateUI(FALSE);
  OnActiveStateEnded();
  m_nItemState = m_lpObject ? loadedState : emptyState;
  m_pView = nullptr;
}

void COleClientItem::OnActiveStateEnded() {
  for (COleFrameHook** hook : {&m_pInPlaceDoc, &m_pInPlaceFrame}) {
    delete *hook;
    *hook = nullptr;
  }
  m_hWndServer = nullptr;
}

void COleClientItem::OnShowItem() {}

BOOL COleClientItem::CanActivate() { return m_pView && m_pView->m_hWnd && ::IsWindow(m_pView->m_hWnd); }

// ---- serialisation ----

void COleClientItem::Serialize(CArchive& archive) {
  CDocItem::Serialize(archive);
  if (archive.IsStoring()) {
    // Only the number and the aspect go into the archive; the object's data goes into its
    // substorage. Loading reads the two in this order.
    archive << m_dwItemNumber << static_cast<LONG>(m_nDrawAspect);
    IStorage* root = m_pDocument ? m_pDocument->GetRootStorage() : nullptr;
    IPersistStorage* persist = QueryOfItem<IPersistStorage>(m_lpObject);
    if (!persist || !root) {
      if (persist) persist->Release();
      AfxThrowArchiveException(CArchiveException::genericException);
    }
    HRESULT hr = S_OK;
    if (root == m_lpStorageRoot && m_lpStorage) {
      // Saved into the storage it was read from.
      hr = persist->Save(m_lpStorage, TRUE);
      if (SUCCEEDED(hr)) hr = m_lpStorage->Commit(STGC_DEFAULT);
      // Called even after a failed Save: it ends the object's no-write state after saving, and
      // null means it keeps its present storage.
      persist->SaveCompleted(nullptr);
    } else {
      // Drops a storage left by an earlier save that CommitItem did not finish.
      if (m_lpNewStorage) m_lpNewStorage->Release();
      m_lpNewStorage = nullptr;
      CLSID clsid{};
      persist->GetClassID(&clsid);
      // From here on the first failure stays in hr and the later steps are skipped. The object
      // keeps working with m_lpStorage until CommitItem decides.
      if (!MakeStorage(root, &m_lpNewStorage)) hr = STG_E_CANTSAVE;
      if (SUCCEEDED(hr)) hr = WriteClassStg(m_lpNewStorage, clsid);
      if (SUCCEEDED(hr)) hr = persist->Save(m_lpNewStorage, FALSE);
      if (SUCCEEDED(hr)) hr = m_lpNewStorage->Commit(STGC_DEFAULT);
    }
    // Released ahead of the throw, which would otherwise leak the reference.
    persist->Release();
    if (FAILED(hr)) throw new COleException(hr);
    return;
  }
  LONG aspect = DVASPECT_CONTENT;
  archive >> m_dwItemNumber >> aspect;
  m_nDrawAspect = static_cast<DVASPECT>(aspect);
  auto* doc = DYNAMIC_DOWNCAST(COleDocument, archive.m_pDocument);
  if (doc && m_pDocument != doc) doc->AddItem(this);
  IStorage* root = doc ? doc->GetRootStorage() : nullptr;
  if (!root) AfxThrowArchiveException(CArchiveException::genericException);
  const std::u16string name = StorageName(m_dwItemNumber);
  HRESULT hr = root->OpenStorage(name.c_str(), nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, nullptr, 0, &m_lpStorage);
  // A document opened for reading refuses write access, so read access is tried next.
  if (FAILED(hr)) hr = root->OpenStorage(name.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, &m_lpStorage);
  CLSID clsid{};
  if (SUCCEEDED(hr)) hr = ReadClassStg(m_lpStorage, &clsid);
  if (SUCCEEDED(hr))
    hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IOleObject,
                          reinterpret_cast<void**>(&m_lpObject));
  if (SUCCEEDED(hr)) {
    m_lpObject->SetClientSite(&m_xOleClientSite);
    IPersistStorage* persist = QueryOfItem<IPersistStorage>(m_lpObject);
    hr = persist ? persist->Load(m_lpStorage) : E_NOINTERFACE;
    if (persist) persist->Release();
  }
  if (FAILED(hr) || !m_lpObject) {
    // Cleans up here rather than through FinishCreate, which would destroy the substorage: after a
    // failed load the stored data stays in the document.
    Release(OLECLOSE_NOSAVE);
    throw new COleException(FAILED(hr) ? hr : E_FAIL);
  }
  root->AddRef();
  m_lpStorageRoot = root;
  FinishCreate(S_OK);
}

// Finishes a save into another root: TRUE moves the object to the new storage, FALSE drops that
// storage. After a save in place m_lpNewStorage is null and nothing happens.
void COleClientItem::CommitItem(BOOL success) {
  if (!m_lpNewStorage) return;
  IPersistStorage* persist = QueryOfItem<IPersistStorage>(m_lpObject);
  if (success) {
    // The object changes to the new storage before the old one is released.
    if (persist) persist->SaveCompleted(m_lpNewStorage);
    if (m_lpStorage) m_lpStorage->Release();
    m_lpStorage = m_lpNewStorage;
    if (m_lpStorageRoot) m_lpStorageRoot->Release();
    // The next Serialize into this root then takes the save-in-place path; the document's root
    // must already be the new one here.
    m_lpStorageRoot = m_pDocument ? m_pDocument->GetRootStorage() : nullptr;
    if (m_lpStorageRoot) m_lpStorageRoot->AddRef();
  } else {
    // The object goes on in the storage it had.
    if (persist) persist->SaveCompleted(nullptr);
    m_lpNewStorage->Release();
  }
  m_lpNewStorage = nullptr;
  if (persist) persist->Release();
}

// ---- IOleClientSite ----

STDMETHODIMP COleClientItem::XOleClientSite::SaveObject() {
  // The object's state goes into the document's storage when the document is saved.
  if (Outer()->m_pDocument) Outer()->m_pDocument->SetModifiedFlag();
  return S_OK;
}

STDMETHODIMP COleClientItem::XOleClientSite::GetMoniker(DWORD, DWORD, IMoniker** moniker) {
  if (moniker) *moniker = nullptr;
  return E_NOTIMPL;
}

STDMETHODIMP COleClientItem::XOleClientSite::GetContainer(IOleContainer** container) {
  if (container) *container = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP COleClientItem::XOleClientSite::ShowObject() {
  Outer()->OnShowItem();
  return S_OK;
}

STDMETHODIMP COleClientItem::XOleClientSite::OnShowWindow(BOOL show) {
  COleClientItem* item = Outer();
  // An object active in place keeps its state; open is for one shown in a window of its own.
  if (show && !item->IsInPlaceActive()) item->m_nItemState = openState;
  else if (!show && item->IsOpen()) item->m_nItemState = loadedState;
  return S_OK;
}

// ---- IAdviseSink ----

STDMETHODIMP_(void) COleClientItem::XAdviseSink::OnDataChange(FORMATETC*, STGMEDIUM*) {
  Outer()->OnChange(OLE_CHANGED, DVASPECT_CONTENT);
}
STDMETHODIMP_(void) COleClientItem::XAdviseSink::OnViewChange(DWORD aspect, LONG) {
  Outer()->OnChange(OLE_CHANGED, aspect);
}
STDMETHODIMP_(void) COleClientItem::XAdviseSink::OnRename(IMoniker*) { Outer()->OnChange(OLE_RENAMED, 0); }
STDMETHODIMP_(void) COleClientItem::XAdviseSink::OnSave() { Outer()->OnChange(OLE_SAVED, 0); }
STDMETHODIMP_(void) COleClientItem::XAdviseSink::OnClose() { Outer()->OnChange(OLE_CLOSED, 0); }

// ---- IOleInPlaceSite ----

STDMETHODIMP COleClientItem::XOleIPSite::GetWindow(HWND* window) {
  if (!window) return E_POINTER;
  CView* view = Outer()->m_pView;
  *window = view ? view->m_hWnd : nullptr;
  return *window ? S_OK : E_FAIL;
}

STDMETHODIMP COleClientItem::XOleIPSite::CanInPlaceActivate() {
  COleClientItem* item = Outer();
  // S_FALSE is a plain no rather than an error. An item shown as an icon, for example, is not
  // activated in place.
  return item->m_nDrawAspect == DVASPECT_CONTENT && item->CanActivate() ? S_OK : S_FALSE;
}

STDMETHODIMP COleClientItem::XOleIPSite::OnInPlaceActivate() {
  COleClientItem* item = Outer();
  // Other items active in this view are closed before this one counts as active.
  item->OnActivate();
  item->m_nItemState = activeState;
  return S_OK;
}

STDMETHODIMP COleClientItem::XOleIPSite::OnUIActivate() {
  COleClientItem* item = Outer();
  item->m_nItemState = activeUIState;
  item->OnActivateUI();
  return S_OK;
}

STDMETHODIMP COleClientItem::XOleIPSite::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                                         LPRECT position, LPRECT clip, OLEINPLACEFRAMEINFO* info) {
  if (frame) *frame = nullptr;
  if (document) *document = nullptr;
  COleClientItem* item = Outer();
  CFrameWnd* top = item->GetTopLevelFrame();
  if (!item->m_pView || !top || !frame || !document) return E_FAIL;
  CFrameWnd* docFrame = item->GetDocFrame();
  // Hooks are reused on repeated calls and last until OnActiveStateEnded.
  if (!item->m_pInPlaceFrame) item->m_pInPlaceFrame = new COleFrameHook(top, item);
  // When the view sits directly in the top-level frame, *document stays null, which tells the
  // object that both windows are the same.
  if (docFrame && docFrame != top && !item->m_pInPlaceDoc) item->m_pInPlaceDoc = new COleFrameHook(docFrame, item);
  *frame = item->m_pInPlaceFrame->GetInterface();
  if (item->m_pInPlaceDoc) *document = item->m_pInPlaceDoc->GetInterface();
  CRect place, clipping;
  item->OnGetItemPosition(place);
  item->OnGetClipRect(clipping);
  if (position) *position = place;
  if (clip) *clip = clipping;
  if (info) {
    info->fMDIApp = DYNAMIC_DOWNCAST(CMDIFrameWnd, top) != nullptr;
    info->hwndFrame = top->m_hWnd;
    info->haccel = item->m_pInPlaceFrame->m_hAccelTable;
    // With a null buffer the call just counts the entries.
    info->cAccelEntries = info->haccel ? static_cast<UINT>(CopyAcceleratorTableA(info->haccel, nullptr, 0)) : 0;
  }
  return S_OK;
}

STDMETHODIMP COleClientItem::XOleIPSite::OnUIDeactivate(BOOL undoable) {
  COleClientItem* item = Outer();
  // The test keeps a late or repeated report from running the UI step twice.
  if (item->m_nItemState == activeUIState) item->OnDeactivateUI(undoable);
  return S_OK;
}

STDMETHODIMP COleClientItem::XOleIPSite::OnInPlaceDeactivate() {
  COleClientItem* item = Outer();
  if (item->IsInPlaceActive()) item->OnDeactivate();
  return S_OK;
}

STDMETHODIMP COleClientItem::XOleIPSite::DeactivateAndUndo() {
  Outer()->DeactivateUI();
  return S_OK;
}

STDMETHODIMP COleClientItem::XOleIPSite::OnPosRectChange(LPCRECT position) {
  if (!position) return E_POINTER;
  // OnChangeItemPosition stores the rectangle and answers the object through SetObjectRects, as
  // the in-place protocol expects.
  return Outer()->OnChangeItemPosition(CRect(*position)) ? S_OK : E_FAIL;
}
