#pragma once
// CControlClass<Traits>: a control class over a window class's member
// bodies (CViewObject): a requires-save flag that every successful change
// sets and its saved properties in a client's stream or storage ("Contents"). The container side of a
// control (in-place activation, drawing for the container) is not served yet.
//
// Traits give, beside CViewObject's: ClassId(), and
// Save(stream, view, width, height) / Load(stream, view, &width, &height).
//
// Owner: its COM references (counted with interlocked operations); one
// module lock while it lives. Threads: any; Load and Save hold the view's
// object lock exclusive.
#include "diagram/classes/ViewObject.h"
#include "diagram/module/ControlPersistence.h"

template <class Traits>
class CControlClass final : public CViewObject<Traits, CControlClass<Traits>>,
                            public CControlPersistence<CControlClass<Traits>> {
  using Base = CViewObject<Traits, CControlClass<Traits>>;
  friend Base;

 public:
  static constexpr LONG kDefaultExtent = 5080;  // 0.01 mm: two inches

  static const CLSID& ClassId() { return Traits::ClassId(); }

  // One IUnknown for the view's interfaces and the persistence ones.
  STDMETHODIMP_(ULONG) AddRef() override { return Base::AddRef(); }
  STDMETHODIMP_(ULONG) Release() override { return Base::Release(); }
  STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
    if (HRESULT hr = this->QueryBase(riid, object); hr != E_NOINTERFACE) return hr;
    if (riid == IID_IPersist || riid == IID_IPersistStreamInit)
      *object = static_cast<IPersistStreamInit*>(this);
    else if (riid == IID_IPersistStorage)
      *object = static_cast<IPersistStorage*>(this);
    else
      return E_NOINTERFACE;
    this->AddRef();
    return S_OK;
  }

  HRESULT SaveProperties(IStream* stream) {
    return Traits::Save(stream, this->m_view, m_extentWidth, m_extentHeight);
  }
  HRESULT LoadProperties(IStream* stream) {
    return Traits::Load(stream, this->m_view, &m_extentWidth, &m_extentHeight);
  }
  LONG ExtentWidth() const { return m_extentWidth; }
  LONG ExtentHeight() const { return m_extentHeight; }

 protected:
  void OnContentChanged() override { this->SetRequiresSave(); }

 private:
  CControlClass() = default;
  ~CControlClass() override = default;

  LONG m_extentWidth = kDefaultExtent, m_extentHeight = kDefaultExtent;
};
