#pragma once
// COutsideControl<Derived>: what every control of the outside dialog
// library shares: the container protocol (CComControl), IDispatch by DISPID
// with the stock Enabled and Caption members, one connection point for the
// events (IID_OutsideControlEvents, the default source its class info
// names) and a window that paints the caption.
//
// Derived gives ClassId(), Member(dispid, flags, params, result) for its own
// members (DISP_E_MEMBERNOTFOUND for others), Paint(dc, client) and may
// override OnMessage(hwnd, message, wParam, lParam, &handled).
//
// Owner: its COM references (the window holds none). Threads: the window
// thread; events are sent there.
#include <string>
#include <vector>

#include "interfaces/controls/OutsideControls.h"
#include "platform/atl/CComControl.h"
#include "platform/base/Interlocked.h"
#include "platform/com/Bstr.h"
#include "platform/com/ConnectionPoint.h"
#include "platform/com/TypeInfo.h"
#include "platform/com/Variant.h"
#include "platform/win/Controls.h"
#include "platform/win/gdi/WinGdi.h"

namespace outside {

// The number of the argument at `index` (first argument 0), or false.
bool ArgumentNumber(DISPPARAMS* params, UINT index, double* value);
bool ArgumentText(DISPPARAMS* params, UINT index, std::string* text);
// The caption drawn in `box` with the window's font, left or centred.
void DrawCaption(HWND window, HDC dc, RECT box, const std::string& text, UINT format);
// The library's module lock: live objects keep it loaded.
void LockModule();
void UnlockModule();

}  // namespace outside

template <class Derived>
class COutsideControl : public CComControl<Derived>,
                        public IDispatch,
                        public IConnectionPointContainer,
                        public IProvideClassInfo2 {
 public:
  COutsideControl() : m_events(&Resolve, this, IID_OutsideControlEvents) { outside::LockModule(); }

  static const IID& EventsIid() { return IID_OutsideControlEvents; }
  static DWORD ViewStatus() { return VIEWSTATUS_OPAQUE; }
  // The face is filled before Paint; a control that shows what lies under
  // it says false.
  static constexpr bool kFillsClient = true;
  HRESULT IsDirty() { return S_FALSE; }
  void SetRequiresSave() {}

  // IUnknown
  STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (riid == IID_IUnknown || riid == IID_IOleObject) *object = static_cast<IOleObject*>(this);
    else if (riid == IID_IDispatch) *object = static_cast<IDispatch*>(this);
    else if (riid == IID_IOleInPlaceObjectWindowless || riid == IID_IOleInPlaceObject || riid == IID_IOleWindow)
      *object = static_cast<IOleInPlaceObjectWindowless*>(this);
    else if (riid == IID_IOleInPlaceActiveObject) *object = static_cast<IOleInPlaceActiveObject*>(this);
    else if (riid == IID_IOleControl) *object = static_cast<IOleControl*>(this);
    else if (riid == IID_IViewObject || riid == IID_IViewObject2 || riid == IID_IViewObjectEx)
      *object = static_cast<IViewObjectEx*>(this);
    else if (riid == IID_IConnectionPointContainer) *object = static_cast<IConnectionPointContainer*>(this);
    else if (riid == IID_IProvideClassInfo || riid == IID_IProvideClassInfo2)
      *object = static_cast<IProvideClassInfo2*>(this);
    else return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&m_refs)); }
  STDMETHODIMP_(ULONG) Release() override {
    LONG left = InterlockedDecrement(&m_refs);
    if (left == 0) delete static_cast<Derived*>(this);
    return static_cast<ULONG>(left);
  }

  // IDispatch: by DISPID only.
  STDMETHODIMP GetTypeInfoCount(UINT* count) override {
    if (count) *count = 0;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
    if (info) *info = nullptr;
    return E_NOTIMPL;
  }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
  STDMETHODIMP Invoke(DISPID dispid, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                      UINT*) override {
    if (result) VariantInit(result);
    DISPPARAMS none{};
    if (!params) params = &none;
    const bool get = flags & DISPATCH_PROPERTYGET, put = flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF);
    if (dispid == outside::kEnabled) {
      if (put) {
        double on = 0;
        if (!outside::ArgumentNumber(params, 0, &on)) return DISP_E_TYPEMISMATCH;
        if (HWND w = this->ControlWindow()) EnableWindow(w, on != 0);
        else m_enabled = on != 0;
        return S_OK;
      }
      if (get && result) result->vt = VT_BOOL, result->boolVal = Enabled() ? VARIANT_TRUE : VARIANT_FALSE;
      return S_OK;
    }
    if (dispid == outside::kCaption) {
      if (put) {
        std::string text;
        if (!outside::ArgumentText(params, 0, &text)) return DISP_E_TYPEMISMATCH;
        SetCaption(text);
        return S_OK;
      }
      if (get && result) result->vt = VT_BSTR, result->bstrVal = yrel::com::BstrFromUtf8(Caption().c_str());
      return S_OK;
    }
    return static_cast<Derived*>(this)->Member(dispid, flags, params, result);
  }

  // IConnectionPointContainer: the one event point.
  STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints** points) override {
    if (points) *points = nullptr;
    return E_NOTIMPL;
  }
  STDMETHODIMP FindConnectionPoint(REFIID riid, IConnectionPoint** point) override {
    if (!point) return E_POINTER;
    *point = nullptr;
    if (riid != IID_OutsideControlEvents) return CONNECT_E_NOCONNECTION;
    *point = &m_events;
    m_events.AddRef();
    return S_OK;
  }

  // IProvideClassInfo2
  STDMETHODIMP GetClassInfo(ITypeInfo** info) override {
    if (info) *info = nullptr;
    return E_NOTIMPL;
  }
  STDMETHODIMP GetGUID(DWORD kind, GUID* guid) override {
    if (!guid) return E_POINTER;
    *guid = GUID_NULL;
    if (kind != GUIDKIND_DEFAULT_SOURCE_DISP_IID) return E_INVALIDARG;
    *guid = IID_OutsideControlEvents;
    return S_OK;
  }

  // The control window's messages: the caption is its window text.
  LRESULT ProcessControlMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    bool handled = false;
    LRESULT answer = static_cast<Derived*>(this)->OnMessage(hwnd, message, wParam, lParam, &handled);
    if (handled) return answer;
    switch (message) {
      case WM_CREATE:
        SetWindowTextA(hwnd, m_caption.c_str());
        if (!m_enabled) EnableWindow(hwnd, FALSE);
        return 0;
      case WM_SETTEXT:
      case WM_ENABLE: {
        LRESULT done = DefWindowProcA(hwnd, message, wParam, lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return done;
      }
      case WM_ERASEBKGND:
        return 1;
      case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT client;
        GetClientRect(hwnd, &client);
        if (Derived::kFillsClient) FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
        static_cast<Derived*>(this)->Paint(hwnd, dc, client);
        EndPaint(hwnd, &ps);
        return 0;
      }
      default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
  }

  LRESULT OnMessage(HWND, UINT, WPARAM, LPARAM, bool*) { return 0; }

 protected:
  ~COutsideControl() {
    this->ReleaseContainer();
    outside::UnlockModule();
  }

  // Sends an event with its arguments in call order.
  void Fire(DISPID dispid, std::vector<VARIANT> args = {}) {
    AddRef();  // a handler may end the dialog holding this control
    m_events.Fire(dispid, args.data(), static_cast<UINT>(args.size()));
    Release();
  }
  bool Enabled() const {
    HWND w = this->ControlWindow();
    return w ? IsWindowEnabled(w) != FALSE : m_enabled;
  }
  std::string Caption() const {
    HWND w = this->ControlWindow();
    if (!w) return m_caption;
    char text[1024] = {};
    GetWindowTextA(w, text, sizeof text);
    return text;
  }
  void SetCaption(const std::string& text) {
    m_caption = text;
    if (HWND w = this->ControlWindow()) SetWindowTextA(w, text.c_str());
  }

 private:
  static IConnectionPointContainer* Resolve(void* self) {
    return static_cast<IConnectionPointContainer*>(static_cast<COutsideControl*>(self));
  }

  volatile LONG m_refs = 1;
  yrel::com::ConnectionPoint m_events;
  std::string m_caption;
  bool m_enabled = true;
};
