#pragma once
// An object embedded in a container document: the item is the object's
// client site (IOleClientSite), its advise sink (IAdviseSink: changes, saves
// and closes arrive as OnChange) and, while it is active in a view, its
// in-place site (IOleInPlaceSite). The object lives in the item's storage
// "Embedding <n>" of the document's root storage; the item's Serialize
// writes its number and drawing aspect and saves the object into the
// storage of the document being saved (and reads them back, loading the
// object from its storage).
//
// In-place activation happens in the view given to DoVerb: the object's
// window goes into the view at OnGetItemPosition, the frames of the view
// hand the object their border space, menu and keys (COleFrameHook), and
// the document's in-place container menu and keys (the template's container
// resource) are the frame's while the object is active.
//
// Ownership: the document owns its items (COleDocument deletes them); the
// item holds its object and its storage and lets them go on Release or
// Delete. Threads: the window thread.
#include "platform/afx/OleDocument.h"
#include "platform/afx/Rect.h"
#include "platform/afx/UnknownPart.h"
#include "platform/com/OleInPlace.h"

class CDC;
class CFrameWnd;
class COleFrameHook;
class CView;

typedef DWORD DVASPECT;
typedef DWORD OLECLOSE;

class COleClientItem : public CDocItem {
  DECLARE_SERIAL(COleClientItem)
 public:
  explicit COleClientItem(COleDocument* container = nullptr);
  ~COleClientItem() override;

  enum ItemState { emptyState, loadedState, openState, activeState, activeUIState };
  enum OLE_NOTIFICATION { OLE_CHANGED, OLE_SAVED, OLE_CLOSED, OLE_RENAMED, OLE_CHANGED_STATE, OLE_CHANGED_ASPECT };

  // A new object of the class, in a new storage of the item; FALSE (and
  // the item empty) when the class cannot be made or started.
  BOOL CreateNewItem(REFCLSID clsid);
  // Runs a verb of the object in the view (OLEIVERB_SHOW, ...): FALSE when
  // the object refuses it.
  virtual BOOL DoVerb(LONG verb, CView* view, LPMSG msg = nullptr);
  void Activate(LONG verb, CView* view, LPMSG msg = nullptr);
  // Ends the object's activation and runs it no more (saving it first when asked).
  void Close(OLECLOSE option = OLECLOSE_SAVEIFDIRTY);
  // Lets the object and the storage go; the item is empty afterwards.
  void Release(OLECLOSE option = OLECLOSE_NOSAVE);
  // Releases the object and takes the item out of its document (deleting it when asked).
  void Delete(BOOL autoDelete = TRUE);
  // Ends in-place activation (the object stays running) / only its user interface.
  void Deactivate();
  void DeactivateUI();
  // Tells the active object its place and clip in the view (null: OnGetItemPosition, the view's client area).
  virtual BOOL SetItemRects(LPCRECT position = nullptr, LPCRECT clip = nullptr);
  // Draws the object's picture into the rectangle (logical units of the DC).
  BOOL Draw(CDC* dc, LPCRECT bounds, DVASPECT aspect = static_cast<DVASPECT>(-1));

  ItemState GetItemState() const { return m_nItemState; }
  BOOL IsInPlaceActive() const { return m_nItemState == activeState || m_nItemState == activeUIState; }
  BOOL IsOpen() const { return m_nItemState == openState; }
  // The view the object is active in, and the object's window there.
  CView* GetActiveView() const { return m_pView; }
  CWnd* GetInPlaceWindow();
  DVASPECT GetDrawAspect() const { return m_nDrawAspect; }
  DWORD GetItemNumber() const { return m_dwItemNumber; }
  void GetClassID(CLSID* clsid) const;
  // The object's extent for the aspect (0.01 mm); FALSE when it gives none.
  BOOL GetExtent(LPSIZE size, DVASPECT aspect = static_cast<DVASPECT>(-1));
  COleDocument* GetDocument() const { return m_pDocument; }

  // ---- overridables ----
  // The object told of a change (the base marks the document modified, or
  // empties the active state when the object closed).
  virtual void OnChange(OLE_NOTIFICATION code, DWORD param);
  // The object asks for a new place; the base takes it.
  virtual BOOL OnChangeItemPosition(const CRect& position);
  // The object's place in the view while active in place (base: the place last given).
  virtual void OnGetItemPosition(CRect& position);
  virtual void OnGetClipRect(CRect& clip);
  virtual void OnActivate();
  virtual void OnActivateUI();
  virtual void OnDeactivateUI(BOOL undoable);
  virtual void OnDeactivate();
  virtual void OnShowItem();
  // Whether the object may be active in place in the view (base: while the view's window exists).
  virtual BOOL CanActivate();
  // The frame windows the object's bars and menu go to: the view's top-level frame, and its document frame.
  virtual CFrameWnd* GetDocFrame();
  virtual CFrameWnd* GetTopLevelFrame();

  void Serialize(CArchive& archive) override;
  BOOL IsBlank() const override { return m_lpObject == nullptr; }
  // After the document's save: the storage saved to becomes the item's (success) or is dropped.
  void CommitItem(BOOL success);

  LPOLEOBJECT m_lpObject = nullptr;

 protected:
  // Starts the object as the loaded or created one: client site, host names, advise.
  BOOL FinishCreate(HRESULT made);
  // The object's in-place interface (a reference), or null.
  IOleInPlaceObject* InPlaceObject() const;
  // The storage the item's object is kept in, made in the document's root storage.
  BOOL MakeStorage(IStorage* root, IStorage** storage);
  void OnActiveStateEnded();
  // The document deletes its items; the object's references do not.
  void OnFinalRelease() override {}

  IStorage* m_lpStorage = nullptr;      // the object's storage
  IStorage* m_lpStorageRoot = nullptr;  // the root storage it is kept in
  IStorage* m_lpNewStorage = nullptr;   // the one of a save under way
  HRESULT m_lastVerbResult = S_OK;
  DWORD m_dwItemNumber = 0;
  DVASPECT m_nDrawAspect = DVASPECT_CONTENT;
  ItemState m_nItemState = emptyState;
  CView* m_pView = nullptr;
  HWND m_hWndServer = nullptr;  // the object's window while active in place
  CRect m_rectPosition{10, 10, 210, 210};
  DWORD m_dwConnection = 0;
  COleFrameHook* m_pInPlaceFrame = nullptr;
  COleFrameHook* m_pInPlaceDoc = nullptr;

  struct XOleClientSite : AfxNestedInterface<IOleClientSite> {
    using AfxNestedInterface::AfxNestedInterface;
    COleClientItem* Outer() { return static_cast<COleClientItem*>(m_pOuter); }
    STDMETHODIMP SaveObject() override;
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker** moniker) override;
    STDMETHODIMP GetContainer(IOleContainer** container) override;
    STDMETHODIMP ShowObject() override;
    STDMETHODIMP OnShowWindow(BOOL show) override;
    STDMETHODIMP RequestNewObjectLayout() override { return E_NOTIMPL; }
  } m_xOleClientSite{this};
  struct XAdviseSink : AfxNestedInterface<IAdviseSink> {
    using AfxNestedInterface::AfxNestedInterface;
    COleClientItem* Outer() { return static_cast<COleClientItem*>(m_pOuter); }
    STDMETHODIMP_(void) OnDataChange(FORMATETC*, STGMEDIUM*) override;
    STDMETHODIMP_(void) OnViewChange(DWORD aspect, LONG) override;
    STDMETHODIMP_(void) OnRename(IMoniker*) override;
    STDMETHODIMP_(void) OnSave() override;
    STDMETHODIMP_(void) OnClose() override;
  } m_xAdviseSink{this};
  struct XOleIPSite : AfxNestedInterface<IOleInPlaceSite> {
    using AfxNestedInterface::AfxNestedInterface;
    COleClientItem* Outer() { return static_cast<COleClientItem*>(m_pOuter); }
    STDMETHODIMP GetWindow(HWND* window) override;
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP CanInPlaceActivate() override;
    STDMETHODIMP OnInPlaceActivate() override;
    STDMETHODIMP OnUIActivate() override;
    STDMETHODIMP GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, LPRECT position,
                                  LPRECT clip, OLEINPLACEFRAMEINFO* info) override;
    STDMETHODIMP Scroll(SIZE) override { return S_FALSE; }
    STDMETHODIMP OnUIDeactivate(BOOL undoable) override;
    STDMETHODIMP OnInPlaceDeactivate() override;
    STDMETHODIMP DiscardUndoState() override { return S_OK; }
    STDMETHODIMP DeactivateAndUndo() override;
    STDMETHODIMP OnPosRectChange(LPCRECT position) override;
  } m_xOleIPSite{this};

  DECLARE_INTERFACE_MAP()
  friend class COleFrameHook;
};
