#pragma once
// A document that can be embedded in a container (and be one itself): it
// answers the object's interfaces for its container (IOleObject,
// IPersistStorage, IViewObject2, IOleInPlaceObject, IOleInPlaceActiveObject)
// and is shown in place in the container's window: the verbs show
// (primary, show, in-place and UI activate) make its template's in-place
// frame (CreateOleFrame) with a view of it in the site's window, build the
// shared menu of the container's groups and the template's in-place server
// menu, put the frame's bars into the container's frames and give the
// container the document's active object. The document's picture and extent
// come from its embedded item (OnGetEmbeddedItem); its storage is the one
// the container gives (InitNew, Load, Save and SaveCompleted go through the
// document's LoadFromStorage and SaveToStorage). A document that cannot be
// active in place (the site refuses) is not shown: it has no window of its
// own outside a container.
//
// Ownership: a document made for a client lives while the client holds it
// and until it is closed: closing it (the framework's or the client's Close)
// ends its activation and tells the client (IAdviseSink::OnClose); the last
// release deletes it. Threads: the window thread.
#include <vector>

#include "platform/afx/OleDocument.h"
#include "platform/afx/Rect.h"
#include "platform/afx/UnknownPart.h"
#include "platform/com/OleInPlace.h"
#include "platform/com/Persist.h"

class COleIPFrameWnd;
class COleServerItem;

class COleServerDoc : public COleDocument {
  DECLARE_DYNAMIC(COleServerDoc)
 public:
  COleServerDoc();
  ~COleServerDoc() override;

  // The item that stands for the whole document (made on first use).
  COleServerItem* GetEmbeddedItem();
  // Whether a container holds the document (it was given a storage or a site).
  BOOL IsEmbedded() const { return m_bEmbedded; }
  // Whether the document is active in place in a container (its in-place frame exists).
  BOOL IsInPlaceActive() const { return m_pInPlaceFrame != nullptr; }
  COleIPFrameWnd* GetInPlaceFrame() const { return m_pInPlaceFrame; }
  IOleClientSite* GetClientSite() const { return m_lpClientSite; }

  // Leaves the in-place user interface (bars, shared menu, the container's
  // active object); the document stays shown in place.
  virtual void OnDeactivateUI(BOOL undoable);
  // Leaves in-place activation: the in-place frame goes.
  virtual void OnDeactivate();
  // The container gave a new place (and clip) in its window's client pixels.
  virtual void OnSetItemRects(LPCRECT position, LPCRECT clip);
  // Tells the container that the document's picture changed.
  void NotifyChanged();
  // Saves the document for the item into a storage (the "Embed Source" of its data); FALSE on failure.
  BOOL SaveItemToStorage(COleServerItem* item, IStorage* storage);

  void OnCloseDocument() override;
  void SetModifiedFlag(BOOL modified = TRUE) override;

  COleServerItem* m_pEmbeddedItem = nullptr;
  CLSID m_clsidServer{};  // the class containers make the document as

 protected:
  virtual COleServerItem* OnGetEmbeddedItem() = 0;
  void OnFinalRelease() override;
  // Shows the document in place (with its user interface when asked); FALSE when it cannot be.
  BOOL ActivateInPlace(BOOL withUserInterface);
  BOOL ActivateUserInterface();
  void ReleaseSite();

  IOleClientSite* m_lpClientSite = nullptr;  // one reference
  IOleInPlaceSite* m_lpInPlaceSite = nullptr;
  COleIPFrameWnd* m_pInPlaceFrame = nullptr;
  HMENU m_hSharedMenu = nullptr;
  BOOL m_bEmbedded = FALSE;
  BOOL m_bUIActive = FALSE;
  BOOL m_bClosed = FALSE;
  BOOL m_bFinalRelease = FALSE;
  std::vector<std::pair<DWORD, IAdviseSink*>> m_advisers;
  DWORD m_dwNextConnection = 1;
  IAdviseSink* m_lpViewAdvise = nullptr;

  struct XPersistStorage : AfxNestedInterface<IPersistStorage> {
    using AfxNestedInterface::AfxNestedInterface;
    COleServerDoc* Outer() { return static_cast<COleServerDoc*>(m_pOuter); }
    STDMETHODIMP GetClassID(CLSID* clsid) override;
    STDMETHODIMP IsDirty() override;
    STDMETHODIMP InitNew(IStorage* storage) override;
    STDMETHODIMP Load(IStorage* storage) override;
    STDMETHODIMP Save(IStorage* storage, BOOL sameAsLoad) override;
    STDMETHODIMP SaveCompleted(IStorage* storage) override;
    STDMETHODIMP HandsOffStorage() override { return S_OK; }
  } m_xPersistStorage{this};
  struct XOleObject : AfxNestedInterface<IOleObject> {
    using AfxNestedInterface::AfxNestedInterface;
    COleServerDoc* Outer() { return static_cast<COleServerDoc*>(m_pOuter); }
    STDMETHODIMP SetClientSite(IOleClientSite* site) override;
    STDMETHODIMP GetClientSite(IOleClientSite** site) override;
    STDMETHODIMP SetHostNames(LPCOLESTR, LPCOLESTR) override { return S_OK; }
    STDMETHODIMP Close(DWORD saveOption) override;
    STDMETHODIMP SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker** moniker) override;
    STDMETHODIMP InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP GetClipboardData(DWORD, IDataObject** data) override;
    STDMETHODIMP DoVerb(LONG verb, MSG*, IOleClientSite* site, LONG, HWND, LPCRECT) override;
    STDMETHODIMP EnumVerbs(IEnumOLEVERB** verbs) override;
    STDMETHODIMP Update() override { return S_OK; }
    STDMETHODIMP IsUpToDate() override { return S_OK; }
    STDMETHODIMP GetUserClassID(CLSID* clsid) override;
    STDMETHODIMP GetUserType(DWORD form, LPOLESTR* userType) override;
    STDMETHODIMP SetExtent(DWORD, SIZEL*) override { return E_FAIL; }
    STDMETHODIMP GetExtent(DWORD aspect, SIZEL* size) override;
    STDMETHODIMP Advise(IAdviseSink* sink, DWORD* connection) override;
    STDMETHODIMP Unadvise(DWORD connection) override;
    STDMETHODIMP EnumAdvise(IEnumSTATDATA** advise) override;
    STDMETHODIMP GetMiscStatus(DWORD aspect, DWORD* status) override;
    STDMETHODIMP SetColorScheme(tagLOGPALETTE*) override { return E_NOTIMPL; }
  } m_xOleObject{this};
  struct XViewObject : AfxNestedInterface<IViewObject2> {
    using AfxNestedInterface::AfxNestedInterface;
    COleServerDoc* Outer() { return static_cast<COleServerDoc*>(m_pOuter); }
    STDMETHODIMP Draw(DWORD aspect, LONG, void*, DVTARGETDEVICE*, HDC, HDC dc, LPCRECTL bounds, LPCRECTL,
                      ContinueDrawing, ULONG_PTR) override;
    STDMETHODIMP GetColorSet(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, tagLOGPALETTE** colors) override;
    STDMETHODIMP Freeze(DWORD, LONG, void*, DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP Unfreeze(DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP SetAdvise(DWORD aspects, DWORD flags, IAdviseSink* sink) override;
    STDMETHODIMP GetAdvise(DWORD* aspects, DWORD* flags, IAdviseSink** sink) override;
    STDMETHODIMP GetExtent(DWORD aspect, LONG, DVTARGETDEVICE*, LPSIZEL size) override;
  } m_xViewObject{this};
  struct XOleInPlaceObject : AfxNestedInterface<IOleInPlaceObject> {
    using AfxNestedInterface::AfxNestedInterface;
    COleServerDoc* Outer() { return static_cast<COleServerDoc*>(m_pOuter); }
    STDMETHODIMP GetWindow(HWND* window) override;
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP InPlaceDeactivate() override;
    STDMETHODIMP UIDeactivate() override;
    STDMETHODIMP SetObjectRects(LPCRECT position, LPCRECT clip) override;
    STDMETHODIMP ReactivateAndUndo() override { return INPLACE_E_NOTUNDOABLE; }
  } m_xOleInPlaceObject{this};
  struct XOleInPlaceActiveObject : AfxNestedInterface<IOleInPlaceActiveObject> {
    using AfxNestedInterface::AfxNestedInterface;
    COleServerDoc* Outer() { return static_cast<COleServerDoc*>(m_pOuter); }
    STDMETHODIMP GetWindow(HWND* window) override;
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP TranslateAccelerator(MSG* message) override;
    STDMETHODIMP OnFrameWindowActivate(BOOL) override { return S_OK; }
    STDMETHODIMP OnDocWindowActivate(BOOL) override { return S_OK; }
    STDMETHODIMP ResizeBorder(LPCRECT border, IOleInPlaceUIWindow* window, BOOL frameWindow) override;
    STDMETHODIMP EnableModeless(BOOL) override { return S_OK; }
  } m_xOleInPlaceActiveObject{this};

  DECLARE_INTERFACE_MAP()
  friend class COleIPFrameWnd;
};
