// The tests' insertable objects (SampleObject.h) as an in-process server.
#include <string>
#include <vector>

#include "platform/afx/testing/SampleObject.h"
#include "platform/atl/AtlBase.h"
#include "platform/base/Module.h"
#include "platform/com/DocObject.h"
#include "platform/com/OleRegistry.h"
#include "platform/com/Persist.h"
#include "platform/com/ServerRegistry.h"
#include "platform/com/Utf16.h"
#include "platform/registry/Registry.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Menus.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/WindowStyles.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

// Serves two insertable COM classes from one shared implementation, with a flag to tell them
// apart: the document is activated through its container's document site, the shape goes in place
// by itself. Both routes meet in GoInPlace, which makes the window and then, if asked, the user
// interface; EndInPlace takes them down in reverse order. The text travels from storage to text_,
// into the edit field on activation, back through OnTextChanged on each edit and out through Save.
// Steps along the way are added to a log that tests read. The exported functions hand over to the
// ATL module, and registration adds further keys.
constexpr UINT kEditId = 100;
constexpr UINT kClearCommand = 0x7001;  // the merged popup's one item

std::string Narrow(const std::u16string& text) { return yrel::com::Utf16ToUtf8(text); }

// Returns a counted reference the caller must release, or null when the object is null or lacks
// the interface.
template <class Interface>
Interface* Ask(IUnknown* object) {
  Interface* found = nullptr;
  if (object) object->QueryInterface(__uuidof(Interface), reinterpret_cast<void**>(&found));
  return found;
}

// Takes the pointer by reference and leaves it null, so dropping the same member twice releases it
// once.
template <class Interface>
void Drop(Interface*& held) {
  if (held) held->Release();
  held = nullptr;
}

LRESULT CALLBACK SampleWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

void RegisterSampleWindowClass() {
  // The static's initialiser runs on the first call only, so each activation can call this without
  // registering the class again.
  static const bool registered = [] {
    WNDCLASSA kind{};
    kind.lpfnWndProc = SampleWindowProc;
    kind.lpszClassName = kSampleWindowClass;
    kind.hInstance = YREL_THIS_MODULE();
    return RegisterClassA(&kind) != 0;
  }();
  (void)registered;
}

// One object of either class; `document` says which.
class CSampleObject : public IOleObject,
                      public IPersistStorage,
                      public IViewObject2,
                      public IOleInPlaceObject,
                      public IOleInPlaceActiveObject,
                      public IOleDocument,
                      public IOleDocumentView,
                      public IPrint,
                      public ISampleObject {
 public:
  // The flag picks the colour, the class id and the way DoVerb activates; nothing changes it
  // later.
  CSampleObject(bool document) : document_(document) {}
  virtual ~CSampleObject() { EndInPlace(); ReleaseAll(); }

  void Log(const std::string& entry) { log_ += entry + "\n"; }
  COLORREF Color() const { return document_ ? kSampleDocumentColor : kSampleShapeColor; }
  const CLSID& Clsid() const { return document_ ? CLSID_SampleDocument : CLSID_SampleShape; }

  void OnTextChanged() {
    // window_ is null while CreateWindowExA is still running and again once EndInPlace has begun
    // to destroy the window, so notifications from those phases leave the text alone.
    if (!window_) return;
    char text[1024] = {};
    GetDlgItemTextA(window_, kEditId, text, sizeof text);
    text_ = text;
    dirty_ = true;
    if (viewSink_) viewSink_->OnViewChange(DVASPECT_CONTENT, -1);
  }

  // ---- IUnknown (the derived class's map answers QueryInterface) ----

  // ---- IOleObject ----
  STDMETHODIMP SetClientSite(IOleClientSite* site) override {
    // The new site is counted before the old one is dropped, so passing the site already held
    // cannot free it in between. Null just clears it.
    if (site) site->AddRef();
    Drop(site_);
    site_ = site;
    return S_OK;
  }
  STDMETHODIMP GetClientSite(IOleClientSite** site) override {
    if (!site) return E_POINTER;
    *site = site_;
    if (site_) site_->AddRef();
    return S_OK;
  }
  STDMETHODIMP SetHostNames(LPCOLESTR, LPCOLESTR) override { return S_OK; }
  STDMETHODIMP Close(DWORD option) override {
    Log("Close");
    EndInPlace();
    // Saving goes through the site, which owns the storage; the other close options end the
    // activation without saving.
    if (option == OLECLOSE_SAVEIFDIRTY && dirty_ && site_) site_->SaveObject();
    // The loop runs over a copy, because a sink that calls Advise from OnClose could make the
    // vector reallocate under it.
    for (IAdviseSink* sink : std::vector<IAdviseSink*>(sinks_))
      if (sink) sink->OnClose();
    return S_OK;
  }
  STDMETHODIMP SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
  STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker** moniker) override {
    if (moniker) *moniker = nullptr;
    return E_NOTIMPL;
  }
  STDMETHODIMP InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
  STDMETHODIMP GetClipboardData(DWORD, IDataObject** data) override {
    if (data) *data = nullptr;
    return E_NOTIMPL;
  }
  STDMETHODIMP DoVerb(LONG verb, MSG*, IOleClientSite* site, LONG, HWND, LPCRECT) override {
    Log("DoVerb " + std::to_string(verb));
    // A site set earlier wins; the verb's own site is kept only when there is none yet.
    if (site && !site_) SetClientSite(site);
    switch (verb) {
      case OLEIVERB_PRIMARY:
      case OLEIVERB_SHOW:
      case OLEIVERB_UIACTIVATE:
      case OLEIVERB_INPLACEACTIVATE: {
        // Three of the four verbs also bring up the menu and the focus. OLEIVERB_INPLACEACTIVATE
        // stops at the window, so a shape then logs "InPlaceActivate" but no "UIActivate".
        const bool ui = verb != OLEIVERB_INPLACEACTIVATE;
        // An active document asks its site to show it; others go in place themselves.
        if (IOleDocumentSite* documentSite = document_ ? Ask<IOleDocumentSite>(site_) : nullptr) {
          Log("ActivateMe");
          // No window is made here. The container is expected to call back through CreateView or
          // SetInPlaceSite and then UIActivate, which leads to GoInPlace. A document whose site is
          // no document site takes the plain path below.
          const HRESULT hr = documentSite->ActivateMe(nullptr);
          documentSite->Release();
          return hr;
        }
        IOleInPlaceSite* inPlace = Ask<IOleInPlaceSite>(site_);
        const HRESULT hr = inPlace ? GoInPlace(inPlace, ui) : E_NOINTERFACE;
        if (inPlace) inPlace->Release();
        return hr;
      }
      case OLEIVERB_HIDE:
        // Only the window disappears; the object stays in place, and a later Show makes it visible
        // again.
        if (window_) ShowWindow(window_, SW_HIDE);
        return S_OK;
      case OLEIVERB_DISCARDUNDOSTATE:
        return S_OK;
      default:
        return E_NOTIMPL;
    }
  }
  STDMETHODIMP EnumVerbs(IEnumOLEVERB** verbs) override { return OleRegEnumVerbs(Clsid(), verbs); }
  STDMETHODIMP Update() override { return S_OK; }
  STDMETHODIMP IsUpToDate() override { return S_OK; }
  STDMETHODIMP GetUserClassID(CLSID* clsid) override {
    if (!clsid) return E_POINTER;
    *clsid = Clsid();
    return S_OK;
  }
  STDMETHODIMP GetUserType(DWORD form, LPOLESTR* type) override { return OleRegGetUserType(Clsid(), form, type); }
  STDMETHODIMP SetExtent(DWORD, SIZEL* size) override {
    // The size is taken as given, whatever the aspect, and GetExtent hands it back for the content
    // aspect.
    if (size) extent_ = *size;
    return S_OK;
  }
  STDMETHODIMP GetExtent(DWORD aspect, SIZEL* size) override {
    if (!size) return E_POINTER;
    if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    *size = extent_;
    return S_OK;
  }
  STDMETHODIMP Advise(IAdviseSink* sink, DWORD* connection) override {
    if (!sink || !connection) return E_POINTER;
    // The reference is kept until Unadvise or the destructor drops it.
    sink->AddRef();
    sinks_.push_back(sink);
    *connection = static_cast<DWORD>(sinks_.size());
    return S_OK;
  }
  STDMETHODIMP Unadvise(DWORD connection) override {
    // Connections are the index plus one, which keeps 0 free as an invalid number. The first sink
    // gets 1, at index 0.
    if (connection == 0 || connection > sinks_.size() || !sinks_[connection - 1]) return OLE_E_NOCONNECTION;
    sinks_[connection - 1]->Release();
    // The slot is emptied, not erased, so other connections keep their numbers: after 2 is
    // dropped, 3 is still at index 2. A second Unadvise(2) finds null and gets OLE_E_NOCONNECTION.
    sinks_[connection - 1] = nullptr;
    return S_OK;
  }
  STDMETHODIMP EnumAdvise(IEnumSTATDATA** advise) override {
    if (advise) *advise = nullptr;
    return E_NOTIMPL;
  }
  STDMETHODIMP GetMiscStatus(DWORD aspect, DWORD* status) override {
    // The answer comes from the registry, that is from the MiscStatus values DllRegisterServer
    // writes.
    return OleRegGetMiscStatus(Clsid(), aspect, status);
  }
  STDMETHODIMP SetColorScheme(tagLOGPALETTE*) override { return E_NOTIMPL; }

  // ---- IPersistStorage ----
  STDMETHODIMP GetClassID(CLSID* clsid) override { return GetUserClassID(clsid); }
  STDMETHODIMP IsDirty() override { return dirty_ ? S_OK : S_FALSE; }
  STDMETHODIMP InitNew(IStorage* storage) override {
    if (!storage) return E_POINTER;
    Log("InitNew");
    // Only the reference is taken here; the "Text" stream first comes into being in Save.
    Hold(storage);
    text_.clear();
    return S_OK;
  }
  STDMETHODIMP Load(IStorage* storage) override {
    if (!storage) return E_POINTER;
    IStream* stream = nullptr;
    HRESULT hr = storage->OpenStream(u"Text", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream);
    // Leaving before any member is touched keeps the previous text and storage when the stream
    // cannot be opened.
    if (FAILED(hr)) return hr;
    // The stream has neither length nor terminator, so reading goes on until a read yields
    // nothing: 700 bytes arrive as 512, then 188, then 0.
    std::string bytes;
    char buffer[512];
    ULONG read = 0;
    while (SUCCEEDED(stream->Read(buffer, sizeof buffer, &read)) && read) bytes.append(buffer, read);
    stream->Release();
    text_ = bytes;
    Log("Load");
    Hold(storage);
    return S_OK;
  }
  STDMETHODIMP Save(IStorage* storage, BOOL) override {
    if (!storage) return E_POINTER;
    IStream* stream = nullptr;
    // STGM_CREATE replaces a stream of that name, so a shorter text leaves no tail of a longer one
    // behind.
    HRESULT hr = storage->CreateStream(u"Text", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &stream);
    if (FAILED(hr)) return hr;
    ULONG written = 0;
    hr = stream->Write(text_.data(), static_cast<ULONG>(text_.size()), &written);
    stream->Release();
    // dirty_ is not cleared here: the save counts as done only when the container calls
    // SaveCompleted.
    Log("Save");
    return hr;
  }
  STDMETHODIMP SaveCompleted(IStorage* storage) override {
    // A null storage means the one already held stays in use; otherwise the object moves to the
    // new one.
    if (storage) Hold(storage);
    dirty_ = false;
    return S_OK;
  }
  STDMETHODIMP HandsOffStorage() override {
    // After this the object holds no storage until SaveCompleted, Load or InitNew supplies one.
    Drop(storage_);
    return S_OK;
  }

  // ---- IViewObject2 ----
  STDMETHODIMP Draw(DWORD aspect, LONG, void*, DVTARGETDEVICE*, HDC, HDC dc, LPCRECTL bounds, LPCRECTL,
                    ContinueDrawing, ULONG_PTR) override {
    if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    if (!dc || !bounds) return E_INVALIDARG;
    // The bounds come as a RECTL, while FillRect wants a RECT. Just the colour is drawn; the text
    // shows only in the edit field while active.
    RECT rect{bounds->left, bounds->top, bounds->right, bounds->bottom};
    HBRUSH brush = CreateSolidBrush(Color());
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
    return S_OK;
  }
  STDMETHODIMP GetColorSet(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, tagLOGPALETTE** colors) override {
    if (colors) *colors = nullptr;
    return S_FALSE;
  }
  STDMETHODIMP Freeze(DWORD, LONG, void*, DWORD*) override { return E_NOTIMPL; }
  STDMETHODIMP Unfreeze(DWORD) override { return E_NOTIMPL; }
  STDMETHODIMP SetAdvise(DWORD, DWORD, IAdviseSink* sink) override {
    // There is room for one view sink: a new one replaces the old, and null ends the
    // notifications. OnTextChanged is what calls it.
    if (sink) sink->AddRef();
    Drop(viewSink_);
    viewSink_ = sink;
    return S_OK;
  }
  STDMETHODIMP GetAdvise(DWORD*, DWORD*, IAdviseSink** sink) override {
    if (sink) {
      *sink = viewSink_;
      if (viewSink_) viewSink_->AddRef();
    }
    return S_OK;
  }
  // Forwards to the IOleObject method of the same name, so both interfaces report one size.
  STDMETHODIMP GetExtent(DWORD aspect, LONG, DVTARGETDEVICE*, LPSIZEL size) override { return GetExtent(aspect, size); }

  // ---- IOleWindow, IOleInPlaceObject, IOleInPlaceActiveObject ----
  STDMETHODIMP GetWindow(HWND* window) override {
    if (!window) return E_POINTER;
    *window = window_;
    // A null handle with E_FAIL tells the caller that the object is not in place.
    return window_ ? S_OK : E_FAIL;
  }
  STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
  STDMETHODIMP InPlaceDeactivate() override {
    // Ends the user interface as well, while UIDeactivate below leaves the window standing.
    EndInPlace();
    return S_OK;
  }
  STDMETHODIMP UIDeactivate() override {
    EndUserInterface();
    return S_OK;
  }
  STDMETHODIMP SetObjectRects(LPCRECT position, LPCRECT) override {
    if (!position) return E_POINTER;
    Place(*position);
    return S_OK;
  }
  STDMETHODIMP ReactivateAndUndo() override { return INPLACE_E_NOTUNDOABLE; }
  // The container's keys (Esc among them) stay the container's.
  STDMETHODIMP TranslateAccelerator(MSG*) override { return S_FALSE; }
  STDMETHODIMP OnFrameWindowActivate(BOOL) override { return S_OK; }
  STDMETHODIMP OnDocWindowActivate(BOOL) override { return S_OK; }
  STDMETHODIMP ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) override { return S_OK; }
  STDMETHODIMP EnableModeless(BOOL) override { return S_OK; }

  // ---- IOleDocument and its one view ----
  STDMETHODIMP CreateView(IOleInPlaceSite* site, IStream*, DWORD, IOleDocumentView** view) override {
    if (!view) return E_POINTER;
    Log("CreateView");
    // The object is its own view, so creating one only records the site and returns another
    // interface of the same object.
    SetInPlaceSite(site);
    *view = static_cast<IOleDocumentView*>(this);
    // The caller will release the pointer it gets, so it must be counted.
    AddRefObject();
    return S_OK;
  }
  STDMETHODIMP GetDocMiscStatus(DWORD* status) override {
    if (!status) return E_POINTER;
    *status = 0;
    return S_OK;
  }
  STDMETHODIMP EnumViews(IEnumOleDocumentViews**, IOleDocumentView** view) override {
    if (view) {
      *view = static_cast<IOleDocumentView*>(this);
      AddRefObject();
    }
    return S_OK;
  }
  STDMETHODIMP SetInPlaceSite(IOleInPlaceSite* site) override {
    if (site) site->AddRef();
    // Moving to another site while active first ends the activation, which still notifies the old
    // site through inPlaceSite_. Setting the same site again leaves the window alone.
    if (viewSite_ && viewSite_ != site) EndInPlace();
    Drop(viewSite_);
    viewSite_ = site;
    return S_OK;
  }
  STDMETHODIMP GetInPlaceSite(IOleInPlaceSite** site) override {
    if (!site) return E_POINTER;
    *site = viewSite_;
    if (viewSite_) viewSite_->AddRef();
    return S_OK;
  }
  STDMETHODIMP GetDocument(IUnknown** document) override {
    if (!document) return E_POINTER;
    *document = static_cast<IOleObject*>(this);
    AddRefObject();
    return S_OK;
  }
  STDMETHODIMP SetRect(LPRECT view) override {
    if (!view) return E_POINTER;
    Log("SetRect");
    Place(*view);
    return S_OK;
  }
  STDMETHODIMP GetRect(LPRECT view) override {
    if (!view) return E_POINTER;
    *view = place_;
    return S_OK;
  }
  STDMETHODIMP SetRectComplex(LPRECT view, LPRECT, LPRECT, LPRECT) override { return SetRect(view); }
  STDMETHODIMP Show(BOOL show) override {
    if (window_) ShowWindow(window_, show ? SW_SHOW : SW_HIDE);
    return S_OK;
  }
  STDMETHODIMP UIActivate(BOOL activate) override {
    if (!activate) {
      EndUserInterface();
      return S_OK;
    }
    // A view needs its site before it can be activated, so SetInPlaceSite or CreateView has to
    // come first.
    return viewSite_ ? GoInPlace(viewSite_, true) : E_UNEXPECTED;
  }
  STDMETHODIMP Open() override { return E_NOTIMPL; }
  STDMETHODIMP CloseView(DWORD) override {
    Log("CloseView");
    EndInPlace();
    return S_OK;
  }
  STDMETHODIMP SaveViewState(IStream*) override { return E_NOTIMPL; }
  STDMETHODIMP ApplyViewState(IStream*) override { return E_NOTIMPL; }
  STDMETHODIMP Clone(IOleInPlaceSite*, IOleDocumentView**) override { return E_NOTIMPL; }

  // ---- IPrint ----
  STDMETHODIMP SetInitialPageNum(LONG) override { return S_OK; }
  STDMETHODIMP GetPageInfo(LONG* first, LONG* pages) override {
    if (first) *first = 1;
    if (pages) *pages = 1;
    return S_OK;
  }
  STDMETHODIMP Print(DWORD, DVTARGETDEVICE** device, PAGESET**, STGMEDIUM*, IContinueCallback*, LONG,
                     LONG* printed, LONG* last) override {
    // The output path travels as the device's port name, and an offset of 0 means that there is
    // none.
    if (!device || !*device || !(*device)->tdPortNameOffset) return E_INVALIDARG;
    // The offset counts bytes from the start of the structure, hence the step through BYTE* before
    // the cast to UTF-16.
    const auto* port = reinterpret_cast<const char16_t*>(reinterpret_cast<const BYTE*>(*device) + (*device)->tdPortNameOffset);
    const std::string path = Narrow(port);
    Log("Print " + path);
    HDC printer = CreateDCA("WINSPOOL", "PDF", nullptr, nullptr);
    if (!printer) return E_FAIL;
    DOCINFOA job{sizeof(DOCINFOA), "Sample", path.c_str(), nullptr, 0};
    // The page is started only if the document was, and a failure of either skips the drawing.
    bool ok = StartDocA(printer, &job) > 0 && StartPage(printer) > 0;
    if (ok) {
      // The page's upper left quarter in the object's colour.
      RECT quarter{0, 0, GetDeviceCaps(printer, HORZRES) / 2, GetDeviceCaps(printer, VERTRES) / 2};
      HBRUSH brush = CreateSolidBrush(Color());
      FillRect(printer, &quarter, brush);
      DeleteObject(brush);
      ok = EndPage(printer) > 0 && EndDoc(printer) > 0;
    }
    DeleteDC(printer);
    // The page count reports success too: 1 when the page and document both ended well, else 0.
    if (printed) *printed = ok ? 1 : 0;
    if (last) *last = 1;
    return ok ? S_OK : E_FAIL;
  }

  // ---- ISampleObject ----
  STDMETHODIMP GetLog(BSTR* log) override {
    if (!log) return E_POINTER;
    const std::u16string text = yrel::com::Utf8ToUtf16(log_);
    *log = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return S_OK;
  }
  STDMETHODIMP GetText(BSTR* text) override {
    if (!text) return E_POINTER;
    const std::u16string wide = yrel::com::Utf8ToUtf16(text_);
    *text = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
    return S_OK;
  }

 protected:
  // The count lives in the most derived class, so the shared code reaches it through this hook.
  virtual void AddRefObject() = 0;

 private:
  void Hold(IStorage* storage) {
    // Counted first, because SaveCompleted may pass the very storage already held.
    storage->AddRef();
    Drop(storage_);
    storage_ = storage;
  }

  void Place(const RECT& place) {
    // Remembered even without a window, so GetRect can answer; activation then overwrites it with
    // the position the site gives.
    place_ = place;
    // MoveWindow takes a size, not a corner: {10, 20, 210, 120} becomes 200 by 100 at (10, 20).
    if (window_) MoveWindow(window_, place.left, place.top, place.right - place.left, place.bottom - place.top, TRUE);
  }

  // Works in two stages, each skipped when already done. A call with ui set on an object that is
  // only in place therefore adds just the user interface, and a repeated call changes nothing.
  HRESULT GoInPlace(IOleInPlaceSite* site, bool ui) {
    if (!window_) {
      // Only S_OK is consent; S_FALSE is a success code but means no, so SUCCEEDED would not do
      // here.
      if (site->CanInPlaceActivate() != S_OK) {
        Log("Refused");
        return E_FAIL;
      }
      Log("InPlaceActivate");
      // This reference lasts until EndInPlace, so the site can still be told of the end even if
      // the caller releases its own.
      site->AddRef();
      Drop(inPlaceSite_);
      inPlaceSite_ = site;
      site->OnInPlaceActivate();
      HWND parent = nullptr;
      RECT position{}, clip{};
      OLEINPLACEFRAMEINFO info{sizeof(OLEINPLACEFRAMEINFO), FALSE, nullptr, nullptr, 0};
      site->GetWindow(&parent);
      // The frame and the document window come back counted; EndInPlace releases them. The second
      // may be null, hence the tests before its use.
      site->GetWindowContext(&frame_, &uiWindow_, &position, &clip, &info);
      RegisterSampleWindowClass();
      // The object travels as the creation parameter, from which WM_CREATE stores it with the
      // window.
      window_ = CreateWindowExA(0, kSampleWindowClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, position.left,
                                position.top, position.right - position.left, position.bottom - position.top, parent,
                                nullptr, YREL_THIS_MODULE(), this);
      if (!window_) {
        // The site was already told of the activation, so it must hear of the end as well.
        site->OnInPlaceDeactivate();
        Drop(inPlaceSite_);
        return E_FAIL;
      }
      place_ = position;
      // Without this the field would open empty, and the first edit would replace the loaded text
      // with what was typed.
      SetDlgItemTextA(window_, kEditId, text_.c_str());
    }
    if (ui && !uiActive_) {
      Log("UIActivate");
      uiActive_ = true;
      inPlaceSite_->OnUIActivate();
      if (frame_) {
        frame_->SetActiveObject(this, u"Sample");
        menu_ = CreateMenu();
        OLEMENUGROUPWIDTHS widths{};
        // The container puts its popups into the still empty menu and reports how many each group
        // has, so this must come before the object adds its own.
        frame_->InsertMenus(menu_, &widths);
        HMENU popup = CreatePopupMenu();
        AppendMenuA(popup, MF_STRING, kClearCommand, "&Clear");
        // Goes right behind the container's first group: with a width of 2 its popups are at 0 and
        // 1, and "&Sample" lands at 2.
        InsertMenuA(menu_, static_cast<UINT>(widths.width[0]), MF_BYPOSITION | MF_POPUP,
                    reinterpret_cast<UINT_PTR>(popup), "&Sample");
        // Kept so that EndUserInterface can find this popup again among the container's.
        ownPopup_ = popup;
        frame_->SetMenu(menu_, nullptr, window_);
      }
      if (uiWindow_) uiWindow_->SetActiveObject(this, u"Sample");
      SetFocus(GetDlgItem(window_, kEditId));
    }
    return S_OK;
  }

  void EndUserInterface() {
    if (!uiActive_) return;
    Log("UIDeactivate");
    // Cleared before the container is called, so a nested UIDeactivate from there returns at once.
    uiActive_ = false;
    if (frame_) {
      // The frame gives up the shared menu before it is taken apart.
      frame_->SetMenu(nullptr, nullptr, nullptr);
      // Runs from the end, because removing an item shifts those behind it. RemoveMenu detaches
      // the popup without destroying it, which is why it gets its own DestroyMenu below.
      for (int p = GetMenuItemCount(menu_) - 1; p >= 0; --p)
        if (GetSubMenu(menu_, p) == ownPopup_) RemoveMenu(menu_, static_cast<UINT>(p), MF_BYPOSITION);
      // The container takes its popups out first; DestroyMenu would otherwise destroy them along
      // with the menu.
      frame_->RemoveMenus(menu_);
      DestroyMenu(menu_);
      DestroyMenu(ownPopup_);
      menu_ = ownPopup_ = nullptr;
      frame_->SetActiveObject(nullptr, nullptr);
    }
    if (uiWindow_) uiWindow_->SetActiveObject(nullptr, nullptr);
    if (inPlaceSite_) inPlaceSite_->OnUIDeactivate(FALSE);
  }

  void EndInPlace() {
    if (!window_) return;
    // Comes before the window goes, while the frame, the site and the menu are all still held.
    EndUserInterface();
    Log("InPlaceDeactivate");
    HWND window = window_;
    // Cleared before the destruction, so a nested call ends at the test above and late edit
    // notifications are ignored.
    window_ = nullptr;
    DestroyWindow(window);
    // Moved to a local so that the members are already clean when the site is called; its
    // reference is given up only after that call.
    IOleInPlaceSite* site = inPlaceSite_;
    inPlaceSite_ = nullptr;
    Drop(frame_);
    Drop(uiWindow_);
    if (site) {
      site->OnInPlaceDeactivate();
      site->Release();
    }
  }

  void ReleaseAll() {
    // By reference, so the slots themselves become null; those emptied by Unadvise are passed
    // over. The in-place pointers are missing here because EndInPlace releases them.
    for (IAdviseSink*& sink : sinks_) Drop(sink);
    Drop(viewSink_);
    Drop(viewSite_);
    Drop(site_);
    Drop(storage_);
  }

  bool document_;
  std::string log_;
  std::string text_;
  // Set by an edit and cleared by SaveCompleted; Close and IsDirty read it.
  bool dirty_ = false;
  // In OLE's unit of 0.01 mm, so 50 by 30 mm until the container sets another size.
  SIZEL extent_{5000, 3000};
  IOleClientSite* site_ = nullptr;
  IStorage* storage_ = nullptr;
  // Position plus one is the connection number; entries may be null and are never removed.
  std::vector<IAdviseSink*> sinks_;
  IAdviseSink* viewSink_ = nullptr;
  // The site given to the view, kept across activations; inPlaceSite_ below is held only while the
  // object is in place.
  IOleInPlaceSite* viewSite_ = nullptr;
  IOleInPlaceSite* inPlaceSite_ = nullptr;
  IOleInPlaceFrame* frame_ = nullptr;
  IOleInPlaceUIWindow* uiWindow_ = nullptr;
  // Not null exactly while the object is in place; the activation code tests this, not a separate
  // flag.
  HWND window_ = nullptr;
  RECT place_{};
  bool uiActive_ = false;
  HMENU menu_ = nullptr;
  // Owned here, apart from the shared menu it is inserted into.
  HMENU ownPopup_ = nullptr;
};

LRESULT CALLBACK SampleWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Null until WM_CREATE has stored the object and after WM_DESTROY has cleared it, so each use
  // below tests it.
  auto* object = reinterpret_cast<CSampleObject*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  switch (message) {
    case WM_CREATE: {
      auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
      SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
      // Leaves a margin of 4 on each side: a window 200 wide gets a field of 192. WM_SIZE repeats
      // the same sum.
      CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 4, 4, create->cx - 8, create->cy - 8,
                      window, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kEditId)), nullptr, nullptr);
      return 0;
    }
    case WM_SIZE:
      MoveWindow(GetDlgItem(window, kEditId), 4, 4, LOWORD(lParam) - 8, HIWORD(lParam) - 8, TRUE);
      return 0;
    case WM_SETFOCUS:
      // Focus given to the outer window is passed on, so typing goes to the field.
      SetFocus(GetDlgItem(window, kEditId));
      return 0;
    case WM_ERASEBKGND: {
      RECT client;
      GetClientRect(window, &client);
      HBRUSH brush = CreateSolidBrush(object ? object->Color() : 0);
      FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
      DeleteObject(brush);
      // Nonzero says the background is done; the window class has no brush of its own.
      return 1;
    }
    case WM_COMMAND:
      if (object && LOWORD(wParam) == kEditId && HIWORD(wParam) == EN_CHANGE) object->OnTextChanged();
      return 0;
    case WM_DESTROY:
      // Cuts the link to the object, so messages that arrive later cannot reach it.
      SetWindowLongPtrA(window, GWLP_USERDATA, 0);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

// Only this class's map offers the document, view and print interfaces. The shape inherits their
// code too, but a query for them on it fails, so containers treat it as a plain object.
class CSampleDocument : public CComObjectRootEx<CComSingleThreadModel>,
                        public CComCoClass<CSampleDocument, &CLSID_SampleDocument>,
                        public CSampleObject {
 public:
  CSampleDocument() : CSampleObject(true) {}
  DECLARE_CLASS_REGISTRY("Yrel.SampleDocument.1", "Yrel.SampleDocument", kSampleDocumentName, "Apartment")
  BEGIN_COM_MAP(CSampleDocument)
  COM_INTERFACE_ENTRY(IOleObject)
  COM_INTERFACE_ENTRY(IPersistStorage)
  COM_INTERFACE_ENTRY2(IPersist, IPersistStorage)
  COM_INTERFACE_ENTRY(IViewObject2)
  COM_INTERFACE_ENTRY2(IViewObject, IViewObject2)
  COM_INTERFACE_ENTRY(IOleInPlaceObject)
  COM_INTERFACE_ENTRY2(IOleWindow, IOleInPlaceObject)
  COM_INTERFACE_ENTRY(IOleInPlaceActiveObject)
  COM_INTERFACE_ENTRY(IOleDocument)
  COM_INTERFACE_ENTRY(IOleDocumentView)
  COM_INTERFACE_ENTRY(IPrint)
  COM_INTERFACE_ENTRY(ISampleObject)
  END_COM_MAP()

 protected:
  // Several bases derive from IUnknown, so the cast names one; all of them share a single count.
  void AddRefObject() override { static_cast<IOleObject*>(this)->AddRef(); }
};

class CSampleShape : public CComObjectRootEx<CComSingleThreadModel>,
                     public CComCoClass<CSampleShape, &CLSID_SampleShape>,
                     public CSampleObject,
                     public IOleControl {
 public:
  CSampleShape() : CSampleObject(false) {}

  // ---- IOleControl: the ambient changes its container tells of are logged ----
  STDMETHODIMP GetControlInfo(tagCONTROLINFO*) override { return E_NOTIMPL; }
  STDMETHODIMP OnMnemonic(MSG*) override { return E_NOTIMPL; }
  STDMETHODIMP OnAmbientPropertyChange(DISPID dispid) override {
    Log("AmbientChange " + std::to_string(dispid));
    return S_OK;
  }
  STDMETHODIMP FreezeEvents(BOOL) override { return S_OK; }
  DECLARE_CLASS_REGISTRY("Yrel.SampleShape.1", "Yrel.SampleShape", kSampleShapeName, "Apartment")
  BEGIN_COM_MAP(CSampleShape)
  COM_INTERFACE_ENTRY(IOleObject)
  COM_INTERFACE_ENTRY(IPersistStorage)
  COM_INTERFACE_ENTRY2(IPersist, IPersistStorage)
  COM_INTERFACE_ENTRY(IViewObject2)
  COM_INTERFACE_ENTRY2(IViewObject, IViewObject2)
  COM_INTERFACE_ENTRY(IOleInPlaceObject)
  COM_INTERFACE_ENTRY2(IOleWindow, IOleInPlaceObject)
  COM_INTERFACE_ENTRY(IOleInPlaceActiveObject)
  COM_INTERFACE_ENTRY(IOleControl)
  COM_INTERFACE_ENTRY(ISampleObject)
  END_COM_MAP()

 protected:
  void AddRefObject() override { static_cast<IOleObject*>(this)->AddRef(); }
};

CComModule _Module;

BEGIN_OBJECT_MAP(ObjectMap)
OBJECT_ENTRY(CLSID_SampleDocument, CSampleDocument)
OBJECT_ENTRY(CLSID_SampleShape, CSampleShape)
END_OBJECT_MAP()

struct ModuleStart {
  // Runs when the library is loaded and needs _Module and the object map to exist, so it stands
  // after both in the file.
  ModuleStart() { _Module.Init(ObjectMap, YREL_THIS_MODULE()); }
  ~ModuleStart() { _Module.Term(); }
} moduleStart;

// What containers read of a class besides its server: that it is insertable,
// its status (inside-out and shown at once for the document) and, for the
// active document, its "DocObject" key.
bool WriteKey(const std::string& key, const char* value) {
  HKEY handle = nullptr;
  if (RegCreateKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &handle, nullptr) !=
      ERROR_SUCCESS)
    return false;
  // A null value makes the key alone. For a string the size includes the terminator, as REG_SZ
  // expects: "0" is written as 2 bytes.
  const bool ok = !value || RegSetValueExA(handle, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                                           static_cast<DWORD>(std::char_traits<char>::length(value) + 1)) ==
                                ERROR_SUCCESS;
  RegCloseKey(handle);
  return ok;
}

}  // namespace

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* object) {
  return _Module.GetClassObject(clsid, iid, object);
}
STDAPI DllCanUnloadNow() { return _Module.DllCanUnloadNow(); }
STDAPI DllRegisterServer() {
  HRESULT hr = _Module.RegisterServer(FALSE);
  if (FAILED(hr)) return hr;
  const std::string document = "CLSID\\" + yrel::com::GuidToString(CLSID_SampleDocument);
  const std::string shape = "CLSID\\" + yrel::com::GuidToString(CLSID_SampleShape);
  // Written as decimal text: 128 | 256 gives "384".
  const std::string insideOut = std::to_string(OLEMISC_INSIDEOUT | OLEMISC_ACTIVATEWHENVISIBLE);
  // The class must be registered first, since these are subkeys of its CLSID key. The chain stops
  // at the first key that fails.
  const bool ok = WriteKey(document + "\\Insertable", nullptr) && WriteKey(document + "\\DocObject", nullptr) &&
                  WriteKey(document + "\\MiscStatus", insideOut.c_str()) && WriteKey(shape + "\\Insertable", nullptr) &&
                  WriteKey(shape + "\\MiscStatus", "0");
  return ok ? S_OK : E_FAIL;
}
STDAPI DllUnregisterServer() { return _Module.UnregisterServer(FALSE); }
