#pragma once
// CControlClass<Traits>: a control class over a window class's member
// bodies (CViewObject): a requires-save flag that every successful change
// sets, its saved properties in a client's stream or storage ("Contents"),
// and the container side of a window-only control (CComControl): while the
// container keeps it active, the view's window fills the control's window.
//
// Traits give, beside CViewObject's: ClassId() and kClassId, Events (the
// source interface), and
// Save(stream, view, width, height) / Load(stream, view, &width, &height) and
// Draw(view, dc, left, top, width, height).
//
// Owner: its COM references (counted with interlocked operations); one
// module lock while it lives. Threads: any; Load and Save hold the view's
// object lock exclusive; the container calls come on the window thread.
#include "dataserver/foundation/ErrorRegistry.h"
#include "diagram/classes/ViewObject.h"
#include "diagram/module/ControlPersistence.h"
#include "platform/atl/CComControl.h"
#include "platform/atl/IProvideClassInfo2Impl.h"
#include "platform/win/Controls.h"

template <class Traits>
class CControlClass : public CViewObject<Traits, CControlClass<Traits>>,
                            public CControlPersistence<CControlClass<Traits>>,
                            public CComControl<CControlClass<Traits>>,
                            public IProvideClassInfo2Impl<Traits::kClassId, typename Traits::Events,
                                                          typename Traits::Interface> {
  using Base = CViewObject<Traits, CControlClass<Traits>>;
  using Control = CComControl<CControlClass<Traits>>;
  friend Base;
  friend Control;

 public:
  using Control::kDefaultExtent;
  using Control::ExtentWidth;
  using Control::ExtentHeight;
  using Control::GetExtent;
  using CControlPersistence<CControlClass<Traits>>::IsDirty;

  static const CLSID& ClassId() { return Traits::ClassId(); }
  static const IID& EventsIid() { return Traits::EventsIid(); }
  static DWORD ViewStatus() { return VIEWSTATUS_OPAQUE | VIEWSTATUS_SOLIDBKGND; }

  // The container's picture of the control over rect, active or not: the
  // view's drawing, kept inside the rectangle.
  HRESULT OnDraw(HDC dc, const RECT& rect) {
    const int saved = SaveDC(dc);
    if (!saved) return E_FAIL;
    IntersectClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
    const HRESULT hr =
        Traits::Draw(this->View(), dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    RestoreDC(dc, saved);
    return hr;
  }

  // One IUnknown for the view's interfaces and the persistence ones.
  STDMETHODIMP_(ULONG) AddRef() override { return Base::AddRef(); }
  STDMETHODIMP_(ULONG) Release() override { return Base::Release(); }
  STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
    if (HRESULT hr = this->QueryBase(riid, object); hr != E_NOINTERFACE) return hr;
    if (riid == IID_IViewObjectEx || riid == IID_IViewObject2 || riid == IID_IViewObject)
      *object = static_cast<IViewObjectEx*>(this);
    else if (riid == IID_IOleInPlaceObjectWindowless || riid == IID_IOleInPlaceObject || riid == IID_IOleWindow)
      *object = static_cast<IOleInPlaceObjectWindowless*>(this);
    else if (riid == IID_IOleInPlaceActiveObject)
      *object = static_cast<IOleInPlaceActiveObject*>(this);
    else if (riid == IID_IOleControl)
      *object = static_cast<IOleControl*>(this);
    else if (riid == IID_IOleObject)
      *object = static_cast<IOleObject*>(this);
    else if (riid == IID_IQuickActivate)
      *object = static_cast<IQuickActivate*>(this);
    else if (riid == IID_IPersist || riid == IID_IPersistStreamInit)
      *object = static_cast<IPersistStreamInit*>(this);
    else if (riid == IID_IPersistStorage)
      *object = static_cast<IPersistStorage*>(this);
    else if (riid == IID_IDataObject)
      *object = static_cast<IDataObject*>(this);
    else if (riid == IID_IProvideClassInfo || riid == IID_IProvideClassInfo2)
      *object = static_cast<IProvideClassInfo2*>(this);
    else
      return E_NOINTERFACE;
    this->AddRef();
    return S_OK;
  }

  HRESULT SaveProperties(IStream* stream) {
    return Traits::Save(stream, this->m_view, ExtentWidth(), ExtentHeight());
  }
  HRESULT LoadProperties(IStream* stream) {
    return Traits::Load(stream, this->m_view, this->ExtentWidthField(), this->ExtentHeightField());
  }

  // The control window's messages: the view's window fills it.
  LRESULT ProcessControlMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
      case WM_CREATE:
        if (FAILED(this->m_view.SetParentWindow(hwnd)) || FAILED(this->m_view.CreateHandle()) ||
            FAILED(this->m_view.SetVisible(true))) {
          ShowRecordedErrors();
          return -1;
        }
        return 0;
      case WM_DESTROY:
        if (FAILED(this->m_view.DestroyHandle())) ShowRecordedErrors();
        return 0;
      case WM_SIZE:
        if (FAILED(this->m_view.Reposition(0, 0, LOWORD(lParam), HIWORD(lParam)))) ShowRecordedErrorsOnce();
        return 0;
      case WM_ERASEBKGND:
        return 1;
      case WM_GETDLGCODE:
        return DLGC_STATIC;
      default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
  }

 protected:
  void OnContentChanged() override { this->SetRequiresSave(); }

  CControlClass() = default;
  ~CControlClass() override { this->ReleaseContainer(); }
};
