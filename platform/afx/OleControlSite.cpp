/*
 * Hosts ActiveX controls as child windows of dialogs and other windows. CreateEmbeddedControl
 * makes one reference-counted site per control; the site activates the control in place,
 * subclasses the window it gets back and records it in a map from window to site. Later lookups,
 * such as the CWnd property and method calls, go from the window handle through that map to the
 * control's interfaces. Events travel the other way, from the control's connection point through
 * the sink to the parent CWnd's OnEvent. Destruction of the control's window drives the cleanup:
 * WM_NCDESTROY removes the map entry, disconnects and closes the control, and gives up the
 * creator's count.
 */
#include "platform/afx/OleControlSite.h"

#include <cstdio>
#include <map>
#include <mutex>

#include "platform/afx/Exception.h"
#include "platform/afx/OleDispatchDriver.h"
#include "platform/com/Com.h"
#include "platform/com/ConnectionPoints.h"
#include "platform/com/OleControl.h"
#include "platform/com/TypeInfo.h"
#include "platform/win/Dialogs.h"

namespace {

class COleControlSite;

// Hands the control's events to the parent window's event sink map.
class CEventSink final : public IDispatch {
 public:
  explicit CEventSink(COleControlSite* site) : site_(site) {}
  // Must be set before the sink is advised: a connection point usually asks the sink for the
  // source interface itself, and QueryInterface accepts that IID only once it is known here.
  void SetEventsIid(const IID& iid) { events_ = iid; }

  STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;
  STDMETHODIMP GetTypeInfoCount(UINT* count) override {
    if (count) *count = 0;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID dispid, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override;

 private:
  // Not counted. The sink is a member of the site, so the two share one lifetime.
  COleControlSite* site_;
  IID events_ = IID_IDispatch;
};

// Client site and in-place site of a single control. It must be made with new, since the last
// Release deletes it.
class COleControlSite final : public IOleClientSite, public IOleInPlaceSite {
 public:
  COleControlSite(HWND parent, const RECT& place, UINT id) : parent_(parent), place_(place), id_(id), sink_(this) {}

  // Creates, activates and connects the control; its window, or null.
  HWND Create(REFCLSID clsid, DWORD style, LPCSTR text);
  IUnknown* Control() const { return control_; }
  IDispatch* Dispatch() const { return dispatch_; }

  void OnEvent(DISPID dispid, DISPPARAMS* params) {
    // The parent may go while the handler runs; the site stays until the
    // control's window is destroyed. The count is given back also when the
    // handler fails, or the site would outlive its window.
    AddRef();
    struct Hold {
      COleControlSite* site;
      ~Hold() { site->Release(); }
    } hold{this};
    // Only a parent with a permanent CWnd gets the event; for other parents it is dropped.
    if (CWnd* owner = CWnd::FromHandlePermanent(parent_)) owner->OnEvent(id_, dispid, params);
  }

  // IUnknown
  STDMETHODIMP QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    // Both bases derive from IUnknown, so the cast names one of them. IUnknown has to come back as
    // the same pointer on each query, because COM compares identity by it.
    if (iid == IID_IUnknown || iid == IID_IOleClientSite) *object = static_cast<IOleClientSite*>(this);
    else if (iid == IID_IOleInPlaceSite || iid == IID_IOleWindow) *object = static_cast<IOleInPlaceSite*>(this);
    else return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
  STDMETHODIMP_(ULONG) Release() override {
    ULONG left = --refs_;
    if (!left) delete this;
    return left;
  }
  // IOleClientSite
  STDMETHODIMP SaveObject() override { return S_OK; }
  STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker** moniker) override {
    if (moniker) *moniker = nullptr;
    return E_NOTIMPL;
  }
  STDMETHODIMP GetContainer(IOleContainer** container) override {
    if (container) *container = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP ShowObject() override { return S_OK; }
  STDMETHODIMP OnShowWindow(BOOL) override { return S_OK; }
  STDMETHODIMP RequestNewObjectLayout() override { return E_NOTIMPL; }
  // IOleWindow
  STDMETHODIMP GetWindow(HWND* window) override {
    if (!window) return E_POINTER;
    *window = parent_;
    return S_OK;
  }
  STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
  // IOleInPlaceSite
  STDMETHODIMP CanInPlaceActivate() override { return S_OK; }
  STDMETHODIMP OnInPlaceActivate() override { return S_OK; }
  STDMETHODIMP OnUIActivate() override { return S_OK; }
  STDMETHODIMP GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, LPRECT position,
                                LPRECT clip, OLEINPLACEFRAMEINFO* info) override {
    // No frame or document window is offered, so the control has nowhere to negotiate menus or
    // toolbars. Position and clip are the same rectangle, which means the control is not clipped
    // further.
    if (frame) *frame = nullptr;
    if (document) *document = nullptr;
    if (position) *position = place_;
    if (clip) *clip = place_;
    if (info) {
      info->fMDIApp = FALSE;
      info->hwndFrame = GetAncestor(parent_, GA_ROOT);
      info->haccel = nullptr;
      info->cAccelEntries = 0;
    }
    return S_OK;
  }
  STDMETHODIMP Scroll(SIZE) override { return E_NOTIMPL; }
  STDMETHODIMP OnUIDeactivate(BOOL) override { return S_OK; }
  STDMETHODIMP OnInPlaceDeactivate() override { return S_OK; }
  STDMETHODIMP DiscardUndoState() override { return S_OK; }
  STDMETHODIMP DeactivateAndUndo() override { return E_NOTIMPL; }
  STDMETHODIMP OnPosRectChange(LPCRECT position) override {
    // GetWindowContext reports this rectangle from now on.
    if (position) place_ = *position;
    return S_OK;
  }

 private:
  ~COleControlSite() = default;
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  void End();

  HWND parent_;
  RECT place_;
  UINT id_;
  // Starts at one for the creator. Once Create succeeds that count belongs to the window and is
  // released at WM_NCDESTROY; on failure CreateEmbeddedControl releases it.
  ULONG refs_ = 1;
  CEventSink sink_;
  IOleObject* control_ = nullptr;
  // Stays null for a control without IDispatch.
  IDispatch* dispatch_ = nullptr;
  HWND window_ = nullptr;
  WNDPROC previous_ = nullptr;
  IID events_{};
  // Zero means no event connection, and End then skips Unadvise.
  DWORD cookie_ = 0;
};

// The map holds plain pointers without a count. An entry is valid because WindowProc erases it
// before the site is released.
struct Sites {
  std::mutex lock;
  std::map<HWND, COleControlSite*> byWindow;
};
Sites& AllSites() {
  // Never destroyed, so a window that goes during static destruction can still look itself up.
  static auto* sites = new Sites;
  return *sites;
}
// The lock covers the lookup only. The pointer returned carries no count and is good only while
// the window exists.
COleControlSite* SiteOf(HWND window) {
  Sites& sites = AllSites();
  std::lock_guard<std::mutex> guard(sites.lock);
  auto it = sites.byWindow.find(window);
  return it == sites.byWindow.end() ? nullptr : it->second;
}

STDMETHODIMP CEventSink::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (iid != IID_IUnknown && iid != IID_IDispatch && iid != events_) return E_NOINTERFACE;
  *object = static_cast<IDispatch*>(this);
  AddRef();
  return S_OK;
}
// The sink's counts are the site's, so a connected control keeps the site alive. The site in turn
// holds the control; End breaks this cycle by disconnecting.
STDMETHODIMP_(ULONG) CEventSink::AddRef() { return site_->AddRef(); }
STDMETHODIMP_(ULONG) CEventSink::Release() { return site_->Release(); }
STDMETHODIMP CEventSink::Invoke(DISPID dispid, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                                UINT*) {
  if (result) VariantInit(result);
  try {
    site_->OnEvent(dispid, params);
  } catch (CException* e) {
    // A handler's failure ends the handler and is reported here, as in the
    // window procedure; it never goes back into the control that fired.
    e->ReportError();
    e->Delete();
  }
  return S_OK;
}

// Nothing needs undoing if the object cannot be made. After that point a failure goes through End,
// which copes with a partly set up site.
HWND COleControlSite::Create(REFCLSID clsid, DWORD style, LPCSTR text) {
  if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                              reinterpret_cast<void**>(&control_))))
    return nullptr;
  control_->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch_));
  // Set before activation, so that the control already has its site when DoVerb makes it call back
  // for the parent window and the rectangle.
  control_->SetClientSite(this);
  IOleInPlaceObject* inPlace = nullptr;
  HWND window = nullptr;
  if (SUCCEEDED(control_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, this, 0, parent_, &place_)) &&
      SUCCEEDED(control_->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&inPlace)))) {
    inPlace->GetWindow(&window);
    inPlace->Release();
  }
  if (!window || !IsWindow(window)) {
    End();
    return nullptr;
  }
  window_ = window;
  {
    Sites& sites = AllSites();
    std::lock_guard<std::mutex> guard(sites.lock);
    // Entered before the subclassing, because WindowProc finds the previous procedure through this
    // map; without an entry, messages would go to DefWindowProc instead of the control.
    sites.byWindow[window] = this;
  }
  previous_ = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WindowProc)));
  SetWindowLongPtrA(window, GWLP_ID, static_cast<LONG_PTR>(id_));
  // The item's tab stop and group go with it; visible and enabled as the item says.
  const DWORD kept = WS_TABSTOP | WS_GROUP;
  DWORD current = static_cast<DWORD>(GetWindowLongPtrA(window, GWL_STYLE));
  // Only the two kept bits are replaced. With a current style of 0x50010000 (tab stop) and an item
  // style of 0x50020000 (group), the result is 0x50020000; the control's other bits stay as it set
  // them.
  SetWindowLongPtrA(window, GWL_STYLE, static_cast<LONG_PTR>((current & ~kept) | (style & kept)));
  if (text && *text) SetWindowTextA(window, text);
  if (style & WS_DISABLED) EnableWindow(window, FALSE);
  // SW_SHOWNA shows the window without activating it.
  ShowWindow(window, (style & WS_VISIBLE) ? SW_SHOWNA : SW_HIDE);
  // Events come from the control's default source interface.
  IProvideClassInfo2* info = nullptr;
  // A control that names no default source interface, or refuses the connection, is still created;
  // it just delivers no events.
  if (SUCCEEDED(control_->QueryInterface(IID_IProvideClassInfo2, reinterpret_cast<void**>(&info)))) {
    if (SUCCEEDED(info->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &events_)) && events_ != GUID_NULL) {
      sink_.SetEventsIid(events_);
      if (FAILED(yrel::com::Advise(control_, static_cast<IDispatch*>(&sink_), events_, &cookie_))) cookie_ = 0;
    }
    info->Release();
  }
  return window;
}

// The control's window is going: the control is closed and let go.
void COleControlSite::End() {
  if (cookie_) yrel::com::Unadvise(control_, events_, cookie_);
  cookie_ = 0;
  if (dispatch_) dispatch_->Release();
  dispatch_ = nullptr;
  if (control_) {
    control_->Close(OLECLOSE_NOSAVE);
    control_->SetClientSite(nullptr);
    control_->Release();
  }
  control_ = nullptr;
}

LRESULT CALLBACK COleControlSite::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  COleControlSite* site = SiteOf(hwnd);
  if (!site) return DefWindowProcA(hwnd, message, wParam, lParam);
  // The control's own procedure runs first, so it sees WM_NCDESTROY while still connected. A
  // handler may destroy the window inside this call and thereby free the site; that is why the
  // site is touched afterwards only for WM_NCDESTROY, the window's last message.
  LRESULT result = CallWindowProcA(site->previous_, hwnd, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    {
      Sites& sites = AllSites();
      std::lock_guard<std::mutex> guard(sites.lock);
      // Erased before End, so that lookups made while the control closes no longer find it.
      sites.byWindow.erase(hwnd);
    }
    site->window_ = nullptr;
    site->End();
    site->Release();
  }
  return result;
}

// The item's class name must be text that CLSIDFromString accepts; otherwise no window is made.
// Characters are widened one by one, which is exact for ASCII.
HWND CreateDialogControl(HWND dialog, const DialogItemTemplate& item, const RECT& place) {
  CLSID clsid{};
  std::u16string text(item.className.begin(), item.className.end());
  if (FAILED(CLSIDFromString(text.c_str(), &clsid))) return nullptr;
  return yrel::afx::CreateEmbeddedControl(clsid, dialog, place, static_cast<UINT>(item.id), item.style,
                                          item.text.c_str());
}

}  // namespace

// Call this before creating a dialog whose template contains such controls.
void AfxEnableControlContainer() { yrel::platform::SetDialogControlCreator(&CreateDialogControl); }

namespace yrel::afx {

HWND CreateEmbeddedControl(REFCLSID clsid, HWND parent, const RECT& place, UINT id, DWORD style, LPCSTR text) {
  if (!parent || !IsWindow(parent)) return nullptr;
  auto* site = new COleControlSite(parent, place, id);
  HWND window = site->Create(clsid, style, text);
  // A made control's site lives until its window goes (it holds its own count).
  if (!window) site->Release();
  return window;
}

// The pointer is borrowed: no reference is added, so a caller that keeps it must call AddRef. Null
// when the window hosts no control.
IUnknown* EmbeddedControlOf(HWND window) {
  COleControlSite* site = SiteOf(window);
  return site ? site->Control() : nullptr;
}

IDispatch* EmbeddedDispatchOf(HWND window) {
  COleControlSite* site = SiteOf(window);
  return site ? site->Dispatch() : nullptr;
}

}  // namespace yrel::afx

BOOL CWnd::CreateControl(REFCLSID clsid, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  // A CWnd that already has a window is refused. A parent object without a window is turned down
  // by CreateEmbeddedControl.
  if (m_hWnd || !parent) return FALSE;
  HWND window = yrel::afx::CreateEmbeddedControl(clsid, parent->m_hWnd, rect, id, style, windowName);
  return window && Attach(window);
}

LPUNKNOWN CWnd::GetControlUnknown() { return yrel::afx::EmbeddedControlOf(m_hWnd); }

// The variable arguments must match the types listed in paramInfo. They are passed on by pointer,
// and va_end runs on both the normal and the throwing path.
void CWnd::InvokeHelper(DISPID dispid, WORD flags, VARTYPE vtRet, void* pvRet, const BYTE* paramInfo, ...) {
  va_list args;
  va_start(args, paramInfo);
  try {
    AfxDispatchInvoke(yrel::afx::EmbeddedDispatchOf(m_hWnd), dispid, flags, vtRet, pvRet, paramInfo, &args);
  } catch (...) {
    va_end(args);
    throw;
  }
  va_end(args);
}

void CWnd::GetProperty(DISPID dispid, VARTYPE vtProp, void* pvProp) const {
  AfxDispatchInvoke(yrel::afx::EmbeddedDispatchOf(m_hWnd), dispid, DISPATCH_PROPERTYGET, vtProp, pvProp, nullptr,
                    nullptr);
}

void CWnd::SetProperty(DISPID dispid, VARTYPE vtProp, ...) {
  // A parameter list of one type with a closing zero: VT_I4 gives {3, 0}.
  BYTE info[2] = {static_cast<BYTE>(vtProp), 0};
  va_list args;
  va_start(args, vtProp);
  try {
    // An object property is assigned by reference, other types by value: VT_DISPATCH selects
    // DISPATCH_PROPERTYPUTREF, VT_I4 selects DISPATCH_PROPERTYPUT.
    AfxDispatchInvoke(yrel::afx::EmbeddedDispatchOf(m_hWnd), dispid,
                      vtProp == VT_DISPATCH ? DISPATCH_PROPERTYPUTREF : DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, info,
                      &args);
  } catch (...) {
    va_end(args);
    throw;
  }
  va_end(args);
}
