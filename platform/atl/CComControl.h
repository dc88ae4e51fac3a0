/*
 * Implements the OLE interfaces through which a container hosts, sizes, activates, draws and
 * copies a control, and reaches the concrete class through Self(). Activation state lives in
 * m_inPlaceSite, m_hwnd, m_inPlaceActive and m_uiActive, which InPlaceActivate sets and
 * InPlaceDeactivate clears; a client site has to be set first. Window messages travel from
 * WindowProc, through the pointer stored in the window, to Derived::ProcessControlMessage. Draw
 * and GetData both end in Derived::OnDraw, and m_extent gives the size of the metafile.
 */
#pragma once
// CComControl<Derived>: the container side of a window-only control. The
// container gives it a client site; in-place activation asks that site for
// its in-place site, creates the control's window as a child of the site's
// window at the place GetWindowContext gives, and SetObjectRects moves it.
// Deactivation and Close destroy the window and tell the site. The extent is
// kept in 0.01 mm; misc status, user type and verbs come from the class's
// registry keys. IViewObject::Draw prepares the device context and hands it
// to Derived::OnDraw; IDataObject renders the same drawing as an enhanced
// metafile of the extent.
//
// Derived gives: static ClassId(), EventsIid() and ViewStatus(), IsDirty()
// and SetRequiresSave() (its persistence), its IUnknown (QueryInterface
// answers IConnectionPointContainer for quick activation's event sink),
// ProcessControlMessage(hwnd, message, wParam, lParam) for its window's
// messages (WM_CREATE answering -1 fails the activation), and may hide
// OnDraw(dc, rect). The view's advise sink is kept but never called;
// data advise sinks are refused.
// Derived's destructor calls ReleaseContainer() while it is still whole.
//
// Owner: Derived's COM references; the window holds no reference. Threads:
// the window thread (window calls go there).
#include <string>

#include "platform/base/Module.h"
#include "platform/base/MulDiv.h"
#include "platform/com/ConnectionPoints.h"
#include "platform/com/OleControl.h"
#include "platform/com/OleRegistry.h"
#include "platform/win/Clipboard.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/WindowStyles.h"
#include "platform/win/gdi/WinGdi.h"

template <class Derived>
class CComControl : public IOleObject,
                    public IOleInPlaceObjectWindowless,
                    public IOleInPlaceActiveObject,
                    public IOleControl,
                    public IViewObjectEx,
                    public IQuickActivate,
                    public IDataObject {
 public:
  static constexpr LONG kDefaultExtent = 5080;  // 0.01 mm: two inches

  LONG ExtentWidth() const { return m_extent.cx; }
  LONG ExtentHeight() const { return m_extent.cy; }
  HWND ControlWindow() const { return m_hwnd; }
  bool IsInPlaceActive() const { return m_inPlaceActive; }

  // The control draws nothing for the container unless Derived says so.
  HRESULT OnDraw(HDC, const RECT&) { return S_OK; }

  // IOleObject
  STDMETHODIMP SetClientSite(IOleClientSite* site) override {
    // The new site is referenced before the old one is released, so setting the same site again
    // cannot drop its last reference in between. Null just lets go of the current site.
    if (site) site->AddRef();
    if (m_clientSite) m_clientSite->Release();
    m_clientSite = site;
    return S_OK;
  }
  STDMETHODIMP GetClientSite(IOleClientSite** site) override {
    if (!site) return E_POINTER;
    *site = m_clientSite;
    // The caller gets its own reference to release; with no site set it gets null and still S_OK.
    if (m_clientSite) m_clientSite->AddRef();
    return S_OK;
  }
  STDMETHODIMP SetHostNames(LPCOLESTR, LPCOLESTR) override { return S_OK; }
  STDMETHODIMP Close(DWORD saveOption) override {
    // Saving comes before deactivation, while the window still exists. IsDirty answers S_FALSE for
    // unchanged, which also counts as success, so the test is against S_OK itself.
    if (saveOption != OLECLOSE_NOSAVE && m_clientSite && Self()->IsDirty() == S_OK) m_clientSite->SaveObject();
    return InPlaceDeactivate();
  }
  STDMETHODIMP SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
  STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker** moniker) override { return Without(moniker, E_NOTIMPL); }
  STDMETHODIMP InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
  STDMETHODIMP GetClipboardData(DWORD, IDataObject** data) override { return Without(data, E_NOTIMPL); }
  STDMETHODIMP DoVerb(LONG verb, MSG*, IOleClientSite* site, LONG, HWND, LPCRECT) override {
    // A site passed with the verb is adopted only if none was set earlier; InPlaceActivate fails
    // without one.
    if (!m_clientSite && site) SetClientSite(site);
    switch (verb) {
      case OLEIVERB_PRIMARY:
      case OLEIVERB_SHOW:
      case OLEIVERB_INPLACEACTIVATE:
      case OLEIVERB_UIACTIVATE:
        return InPlaceActivate(verb);
      case OLEIVERB_HIDE:
        UIDeactivate();
        if (m_hwnd) ShowWindow(m_hwnd, SW_HIDE);
        return S_OK;
      default:
        break;
    }
    // Negative numbers are verbs predefined by OLE; those not handled above are refused.
    if (verb < 0) return E_NOTIMPL;
    // A verb the class does not register does the primary one.
    HRESULT hr = InPlaceActivate(OLEIVERB_PRIMARY);
    return FAILED(hr) ? hr : OLEOBJ_S_INVALIDVERB;
  }
  STDMETHODIMP EnumVerbs(IEnumOLEVERB** verbs) override { return OleRegEnumVerbs(Derived::ClassId(), verbs); }
  STDMETHODIMP Update() override { return S_OK; }
  STDMETHODIMP IsUpToDate() override { return S_OK; }
  STDMETHODIMP GetUserClassID(CLSID* clsid) override {
    if (!clsid) return E_POINTER;
    *clsid = Derived::ClassId();
    return S_OK;
  }
  STDMETHODIMP GetUserType(DWORD form, LPOLESTR* userType) override {
    return OleRegGetUserType(Derived::ClassId(), form, userType);
  }
  STDMETHODIMP SetExtent(DWORD aspect, SIZEL* size) override {
    if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    if (!size) return E_POINTER;
    if (size->cx < 0 || size->cy < 0) return E_INVALIDARG;
    // Only a real change asks for a save: a container repeating the stored size, say 5080 by 5080,
    // leaves the control unmodified. Zero sizes are accepted, negative ones are not.
    if (size->cx != m_extent.cx || size->cy != m_extent.cy) Self()->SetRequiresSave();
    m_extent = *size;
    return S_OK;
  }
  STDMETHODIMP GetExtent(DWORD aspect, SIZEL* size) override {
    if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    if (!size) return E_POINTER;
    *size = m_extent;
    return S_OK;
  }
  // The data advise holder is not kept: containers get the view's advise.
  STDMETHODIMP Advise(IAdviseSink*, DWORD* connection) override { return NoAdvise(connection); }
  STDMETHODIMP Unadvise(DWORD) override { return OLE_E_NOCONNECTION; }
  STDMETHODIMP EnumAdvise(IEnumSTATDATA** advise) override { return Without(advise, OLE_E_ADVISENOTSUPPORTED); }
  STDMETHODIMP GetMiscStatus(DWORD aspect, DWORD* status) override {
    return OleRegGetMiscStatus(Derived::ClassId(), aspect, status);
  }
  STDMETHODIMP SetColorScheme(tagLOGPALETTE*) override { return E_NOTIMPL; }

  // IOleWindow
  STDMETHODIMP GetWindow(HWND* window) override {
    if (!window) return E_POINTER;
    *window = m_hwnd;
    // Before activation and after deactivation the caller gets null together with E_FAIL.
    return m_hwnd ? S_OK : E_FAIL;
  }
  STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

  // IOleInPlaceObject
  STDMETHODIMP InPlaceDeactivate() override {
    // The order matters. UIDeactivate needs m_inPlaceSite, so it runs before that is cleared. The
    // active flag drops before DestroyWindow, so a nested call made while the window goes returns
    // at once. The site moves to a local and the member is cleared before the site is told, so a
    // call back from it finds the control already inactive. The reference taken by InPlaceActivate
    // is released last.
    if (!m_inPlaceActive) return S_OK;
    UIDeactivate();
    m_inPlaceActive = false;
    if (m_hwnd) DestroyWindow(m_hwnd);
    m_hwnd = nullptr;
    IOleInPlaceSite* site = m_inPlaceSite;
    m_inPlaceSite = nullptr;
    if (site) {
      site->OnInPlaceDeactivate();
      site->Release();
    }
    return S_OK;
  }
  STDMETHODIMP UIDeactivate() override {
    if (!m_uiActive) return S_OK;
    // Cleared before the site hears of it, so a nested call does not notify twice.
    m_uiActive = false;
    if (m_inPlaceSite) m_inPlaceSite->OnUIDeactivate(FALSE);
    return S_OK;
  }
  STDMETHODIMP SetObjectRects(LPCRECT position, LPCRECT) override {
    if (!position) return E_POINTER;
    // The rectangle holds edges while MoveWindow takes a size: left 10 and right 110 give a width
    // of 100. Without a window the call succeeds and keeps nothing, since activation asks the site
    // for the position anew.
    if (m_hwnd && !MoveWindow(m_hwnd, position->left, position->top, position->right - position->left,
                              position->bottom - position->top, TRUE))
      return E_FAIL;
    return S_OK;
  }
  STDMETHODIMP ReactivateAndUndo() override { return E_NOTIMPL; }

  // IOleInPlaceObjectWindowless: always windowed, so a message the container
  // passes on goes to the control's window.
  STDMETHODIMP OnWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    if (!result) return E_POINTER;
    *result = 0;
    // S_FALSE tells the container that the message was not handled.
    if (!m_hwnd) return S_FALSE;
    *result = SendMessageA(m_hwnd, message, wParam, lParam);
    return S_OK;
  }
  STDMETHODIMP GetDropTarget(IDropTarget** target) override { return Without(target, E_NOTIMPL); }

  // IOleInPlaceActiveObject
  STDMETHODIMP TranslateAccelerator(MSG*) override { return S_FALSE; }
  STDMETHODIMP OnFrameWindowActivate(BOOL) override { return S_OK; }
  STDMETHODIMP OnDocWindowActivate(BOOL) override { return S_OK; }
  STDMETHODIMP ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) override { return S_OK; }
  STDMETHODIMP EnableModeless(BOOL) override { return S_OK; }

  // IOleControl: no mnemonics; ambient changes need no reaction.
  STDMETHODIMP GetControlInfo(tagCONTROLINFO*) override { return E_NOTIMPL; }
  STDMETHODIMP OnMnemonic(MSG*) override { return E_NOTIMPL; }
  STDMETHODIMP OnAmbientPropertyChange(DISPID) override { return S_OK; }
  STDMETHODIMP FreezeEvents(BOOL) override { return S_OK; }

  // IViewObject
  STDMETHODIMP Draw(DWORD aspect, LONG, void*, DVTARGETDEVICE*, HDC, HDC dc, LPCRECTL bounds, LPCRECTL,
                    ContinueDrawing, ULONG_PTR) override {
    if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    if (!dc || !bounds) return E_INVALIDARG;
    RECT rect{bounds->left, bounds->top, bounds->right, bounds->bottom};
    // A metafile recorder gets the bounds unconverted, in its own logical units, and its mapping
    // is left alone. GetData comes this way.
    if (GetObjectType(dc) == OBJ_ENHMETADC) return Self()->OnDraw(dc, rect);
    // Device units from the origin, whatever the container's mapping was.
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    // Has to run while the container's mapping is still in force. With MM_TEXT and a viewport
    // origin of (100, 50), bounds of 0, 0, 200, 100 become 100, 50, 300, 150; the reset below
    // makes those numbers valid logical coordinates.
    LPtoDP(dc, corners, 2);
    rect = RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    int saved = SaveDC(dc);
    // Without a saved state the mapping could not be put back, so the draw fails before changing
    // anything.
    if (!saved) return E_FAIL;
    SetMapMode(dc, MM_TEXT);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetViewportOrgEx(dc, 0, 0, nullptr);
    HRESULT hr = Self()->OnDraw(dc, rect);
    // Done whatever OnDraw returned; this also puts back pens, brushes, fonts and clipping that it
    // left selected.
    RestoreDC(dc, saved);
    return hr;
  }
  STDMETHODIMP GetColorSet(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, tagLOGPALETTE** colors) override {
    if (colors) *colors = nullptr;
    return S_FALSE;
  }
  STDMETHODIMP Freeze(DWORD, LONG, void*, DWORD*) override { return E_NOTIMPL; }
  STDMETHODIMP Unfreeze(DWORD) override { return E_NOTIMPL; }
  STDMETHODIMP SetAdvise(DWORD aspects, DWORD flags, IAdviseSink* sink) override {
    // The sink's own methods are not called here: only its reference is kept.
    IUnknown* held = reinterpret_cast<IUnknown*>(sink);
    // COM interfaces begin with IUnknown's three methods, which lets the sink be counted through
    // the cast pointer. As with the client site, the new reference comes before the old release.
    if (held) held->AddRef();
    if (m_viewSink) m_viewSink->Release();
    m_viewSink = held;
    m_viewAspects = aspects;
    m_viewFlags = flags;
    return S_OK;
  }
  STDMETHODIMP GetAdvise(DWORD* aspects, DWORD* flags, IAdviseSink** sink) override {
    // Each out pointer may be null if the caller does not want that value. A returned sink carries
    // a reference the caller must release.
    if (aspects) *aspects = m_viewAspects;
    if (flags) *flags = m_viewFlags;
    if (sink) {
      *sink = reinterpret_cast<IAdviseSink*>(m_viewSink);
      if (m_viewSink) m_viewSink->AddRef();
    }
    return S_OK;
  }

  // IViewObject2
  STDMETHODIMP GetExtent(DWORD aspect, LONG, DVTARGETDEVICE*, LPSIZEL size) override {
    return GetExtent(aspect, size);
  }

  // IViewObjectEx
  STDMETHODIMP GetRect(DWORD, LPRECTL) override { return E_NOTIMPL; }
  STDMETHODIMP GetViewStatus(DWORD* status) override {
    if (!status) return E_POINTER;
    *status = Derived::ViewStatus();
    return S_OK;
  }
  // PtInRect counts the left and top edges as inside but not the right and bottom ones: for bounds
  // 0, 0, 100, 50 the point (99, 49) is a hit and (100, 50) is outside.
  STDMETHODIMP QueryHitPoint(DWORD aspect, LPCRECT bounds, POINT location, LONG, DWORD* hitResult) override {
    if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    if (!bounds || !hitResult) return E_POINTER;
    *hitResult = PtInRect(bounds, location) ? HITRESULT_HIT : HITRESULT_OUTSIDE;
    return S_OK;
  }
  // Any overlap is a hit. Rectangles that only share an edge have an empty intersection and count
  // as outside.
  STDMETHODIMP QueryHitRect(DWORD aspect, LPCRECT bounds, LPCRECT location, LONG, DWORD* hitResult) override {
    if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    if (!bounds || !location || !hitResult) return E_POINTER;
    RECT common;
    *hitResult = IntersectRect(&common, bounds, location) ? HITRESULT_HIT : HITRESULT_OUTSIDE;
    return S_OK;
  }
  STDMETHODIMP GetNaturalExtent(DWORD, LONG, DVTARGETDEVICE*, HDC, void*, LPSIZEL) override { return E_NOTIMPL; }

  // IQuickActivate
  STDMETHODIMP QuickActivate(QACONTAINER* container, QACONTROL* control) override {
    if (!container || !control) return E_POINTER;
    // A smaller cbSize means that the caller's structure lacks fields used below.
    if (container->cbSize < sizeof(QACONTAINER) || control->cbSize < sizeof(QACONTROL)) return E_INVALIDARG;
    // A null site is passed on too and clears an earlier one, whereas an earlier view sink stays
    // if the container gives none.
    SetClientSite(container->pClientSite);
    if (container->pAdviseSink) SetAdvise(DVASPECT_CONTENT, 0, container->pAdviseSink);
    // Zero stands for no connection and remains the answer when there is no event sink.
    control->dwEventCookie = 0;
    control->dwPropNotifyCookie = 0;
    control->dwPointerActivationPolicy = 0;
    if (container->pUnkEventSink) {
      if (HRESULT hr = AdviseEvents(container->pUnkEventSink, &control->dwEventCookie); FAILED(hr)) return hr;
    }
    control->dwViewStatus = Derived::ViewStatus();
    return GetMiscStatus(DVASPECT_CONTENT, &control->dwMiscStatus);
  }
  STDMETHODIMP SetContentExtent(LPSIZEL size) override { return SetExtent(DVASPECT_CONTENT, size); }
  STDMETHODIMP GetContentExtent(LPSIZEL size) override { return GetExtent(DVASPECT_CONTENT, size); }

  // IDataObject: the content as an enhanced metafile, nothing else.
  STDMETHODIMP GetData(FORMATETC* format, STGMEDIUM* medium) override {
    if (!medium) return E_POINTER;
    if (HRESULT hr = QueryGetData(format); hr != S_OK) return hr;
    // The frame is in 0.01 mm, the drawing in pixels of the screen.
    RECT frame{0, 0, m_extent.cx, m_extent.cy};
    // Without a file name the metafile is kept in memory; without a reference device it is based
    // on the display, whose resolution is used below.
    HDC recorder = CreateEnhMetaFileA(nullptr, nullptr, &frame, nullptr);
    if (!recorder) return E_OUTOFMEMORY;
    HDC screen = GetDC(nullptr);
    int dpiX = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 96, dpiY = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen) ReleaseDC(nullptr, screen);
    // An inch is 2540 units of 0.01 mm, so the default extent of 5080 at 96 dpi gives 192 pixels.
    // MulDiv holds the product in 64 bits, so a large extent does not overflow midway.
    RECTL bounds{0, 0, MulDiv(m_extent.cx, dpiX, 2540), MulDiv(m_extent.cy, dpiY, 2540)};
    HRESULT hr = Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, recorder, &bounds, nullptr, nullptr, 0);
    // Needed even after a failed draw, since closing is what ends the recorder; the picture is
    // then deleted instead of handed over.
    HENHMETAFILE picture = CloseEnhMetaFile(recorder);
    if (FAILED(hr) || !picture) {
      if (picture) DeleteEnhMetaFile(picture);
      return FAILED(hr) ? hr : E_OUTOFMEMORY;
    }
    medium->tymed = TYMED_ENHMF;
    medium->hEnhMetaFile = picture;
    // With no release object the receiver owns the metafile and frees it through ReleaseStgMedium.
    medium->pUnkForRelease = nullptr;
    return S_OK;
  }
  STDMETHODIMP GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  STDMETHODIMP QueryGetData(FORMATETC* format) override {
    if (!format) return E_POINTER;
    if (format->cfFormat != CF_ENHMETAFILE) return DV_E_FORMATETC;
    if (format->dwAspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    // tymed is a set of bits: a request naming several media passes if an enhanced metafile is
    // among them.
    if (!(format->tymed & TYMED_ENHMF)) return DV_E_TYMED;
    return S_OK;
  }
  STDMETHODIMP GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
    if (out) out->ptd = nullptr;
    return E_NOTIMPL;
  }
  STDMETHODIMP SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  STDMETHODIMP EnumFormatEtc(DWORD, IEnumFORMATETC** formats) override { return Without(formats, E_NOTIMPL); }
  STDMETHODIMP DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD* connection) override { return NoAdvise(connection); }
  STDMETHODIMP DUnadvise(DWORD) override { return OLE_E_NOCONNECTION; }
  STDMETHODIMP EnumDAdvise(IEnumSTATDATA** advises) override { return Without(advises, OLE_E_ADVISENOTSUPPORTED); }

 protected:
  CComControl() = default;
  // Protected and not virtual, so outside code cannot delete the object through this base.
  ~CComControl() = default;

  // Deactivates and lets go of the container's objects.
  void ReleaseContainer() {
    // Destroying the window sends messages that reach Derived::ProcessControlMessage, which is why
    // Derived's members must still exist here. Each step accepts an already empty state, so a
    // second call does nothing.
    InPlaceDeactivate();
    SetClientSite(nullptr);
    SetAdvise(0, 0, nullptr);
  }
  // Unlike SetExtent, this and the field pointers below neither check the values nor mark the
  // control as changed.
  void SetExtentValues(LONG width, LONG height) { m_extent = SIZEL{width, height}; }
  LONG* ExtentWidthField() { return &m_extent.cx; }
  LONG* ExtentHeightField() { return &m_extent.cy; }

 private:
  // Valid only because Derived inherits from CComControl<Derived>; nothing checks it at run time.
  Derived* Self() { return static_cast<Derived*>(this); }

  // A refused request that would have handed out an object or a connection.
  template <class Object>
  static HRESULT Without(Object** out, HRESULT hr) {
    if (out) *out = nullptr;
    return hr;
  }
  static HRESULT NoAdvise(DWORD* connection) {
    if (connection) *connection = 0;
    return OLE_E_ADVISENOTSUPPORTED;
  }

  // Makes the control in-place active if it is not yet, and for OLEIVERB_UIACTIVATE goes on to UI
  // active. On an active control the first part is skipped. The state members are set only once
  // the window exists, so a failure on the way leaves the control inactive.
  HRESULT InPlaceActivate(LONG verb) {
    if (!m_clientSite) return E_UNEXPECTED;
    if (!m_inPlaceActive) {
      IOleInPlaceSite* site = nullptr;
      if (FAILED(m_clientSite->QueryInterface(IID_IOleInPlaceSite, reinterpret_cast<void**>(&site))) || !site)
        return E_NOINTERFACE;
      // A site refuses with S_FALSE, which a FAILED test would let through.
      if (site->CanInPlaceActivate() != S_OK) {
        site->Release();
        return E_FAIL;
      }
      if (HRESULT hr = site->OnInPlaceActivate(); FAILED(hr)) {
        site->Release();
        return hr;
      }
      HRESULT hr = CreateControlWindow(site);
      if (FAILED(hr)) {
        // OnInPlaceActivate has already succeeded, so the site must hear that the activation is
        // over before its reference goes.
        site->OnInPlaceDeactivate();
        site->Release();
        return hr;
      }
      // The reference from QueryInterface passes to the member, and InPlaceDeactivate releases it.
      m_inPlaceSite = site;
      m_inPlaceActive = true;
      m_clientSite->ShowObject();
    }
    if (verb == OLEIVERB_UIACTIVATE && !m_uiActive) {
      m_uiActive = true;
      m_inPlaceSite->OnUIActivate();
    }
    return S_OK;
  }

  HRESULT CreateControlWindow(IOleInPlaceSite* site) {
    HWND parent = nullptr;
    if (HRESULT hr = site->GetWindow(&parent); FAILED(hr)) return hr;
    if (!parent) return E_FAIL;
    IOleInPlaceFrame* frame = nullptr;
    IOleInPlaceUIWindow* document = nullptr;
    RECT position{}, clip{};
    OLEINPLACEFRAMEINFO frameInfo{};
    frameInfo.cb = sizeof(frameInfo);
    HRESULT hr = site->GetWindowContext(&frame, &document, &position, &clip, &frameInfo);
    // The control has no use for either object, but both come with a reference. Releasing them
    // before hr is checked covers success and failure alike, which relies on the pointers starting
    // as null.
    if (frame) reinterpret_cast<IUnknown*>(frame)->Release();
    if (document) reinterpret_cast<IUnknown*>(document)->Release();
    if (FAILED(hr)) return hr;
    if (HRESULT registered = RegisterWindowClass(); FAILED(registered)) return registered;
    // The last argument is a CComControl pointer, the type WindowProc casts it back to; with
    // several bases, another pointer type could hold a different address. m_hwnd is still null
    // while WM_CREATE is handled, so Derived has to use the hwnd it is passed.
    HWND created = CreateWindowExA(0, ClassName().c_str(), "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                                   position.left, position.top, position.right - position.left,
                                   position.bottom - position.top, parent, nullptr, Instance(), this);
    if (!created) return E_FAIL;
    m_hwnd = created;
    return S_OK;
  }

  HRESULT AdviseEvents(IUnknown* sink, DWORD* cookie) {
    IConnectionPointContainer* container = nullptr;
    HRESULT hr = Self()->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container));
    if (FAILED(hr)) return hr;
    IConnectionPoint* point = nullptr;
    hr = container->FindConnectionPoint(Derived::EventsIid(), &point);
    // Needed only for the lookup; the connection point carries its own reference.
    container->Release();
    if (FAILED(hr)) return hr;
    hr = point->Advise(sink, cookie);
    point->Release();
    return hr;
  }

  // One window class per control class, removed when its library goes.
  static std::string ClassName() { return "YrelControl" + yrel::com::GuidToString(Derived::ClassId()); }
  // Finds the module that holds this WindowProc, which may be a library and not the program
  // itself, so the window class belongs to the code that serves it.
  static HINSTANCE Instance() {
    return static_cast<HINSTANCE>(yrel::platform::ModuleOfAddress(reinterpret_cast<const void*>(&WindowProc)));
  }
  // The destructor runs with the library's other statics. The flag keeps it from removing a class
  // that was not registered here.
  struct ClassRemoval {
    bool registered = false;
    ~ClassRemoval() {
      if (registered) UnregisterClassA(ClassName().c_str(), Instance());
    }
  };
  static inline ClassRemoval s_classRemoval;

  static HRESULT RegisterWindowClass() {
    const std::string name = ClassName();
    WNDCLASSA existing{};
    // Later controls of the same class find the registration made by the first.
    if (GetClassInfoA(Instance(), name.c_str(), &existing)) return S_OK;
    WNDCLASSA wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &WindowProc;
    wc.hInstance = Instance();
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    // A null brush leaves the background unerased, so Derived's painting has to cover the whole
    // client area.
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    wc.lpszClassName = name.c_str();
    if (!RegisterClassA(&wc)) return E_FAIL;
    s_classRemoval.registered = true;
    return S_OK;
  }

  // WM_NCCREATE stores the control's pointer in the window and then still goes on to Derived,
  // which must answer it with a nonzero value, as DefWindowProc does, or the window is not
  // created.
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
      auto* created = reinterpret_cast<CREATESTRUCTA*>(lParam);
      SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created->lpCreateParams));
    }
    auto* control = reinterpret_cast<CComControl*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    // Messages that arrive before WM_NCCREATE or after WM_NCDESTROY have no control to go to.
    if (!control) return DefWindowProcA(hwnd, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
      // This is the last message a window gets. Cutting both links here means that a window
      // destroyed from outside, for instance along with its parent, leaves no stale handle in the
      // control. Derived does not see this message.
      SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
      if (control->m_hwnd == hwnd) control->m_hwnd = nullptr;
      return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    return control->Self()->ProcessControlMessage(hwnd, message, wParam, lParam);
  }

  // This pointer, m_inPlaceSite and m_viewSink each own one reference when not null.
  IOleClientSite* m_clientSite = nullptr;
  IOleInPlaceSite* m_inPlaceSite = nullptr;
  IUnknown* m_viewSink = nullptr;  // an IAdviseSink
  DWORD m_viewAspects = 0, m_viewFlags = 0;
  // Can be null while m_inPlaceActive is still true, if the window was destroyed from outside.
  HWND m_hwnd = nullptr;
  bool m_inPlaceActive = false;
  // Implies m_inPlaceActive: activation sets it second and deactivation clears it first.
  bool m_uiActive = false;
  SIZEL m_extent{kDefaultExtent, kDefaultExtent};
};
