#pragma once
// CControlClass<Traits>: a control class over a window class's member
// bodies: a requires-save flag that every successful change sets, its saved
// properties in a client's stream or storage ("Contents"), and the events of
// the window class through its connection point. The container side of a
// control (in-place activation, drawing for the container) is not served yet.
//
// Traits give: Members (the member bodies over Interface), Interface and the
// IIDs it answers (BaseIid, InterfaceIid), EventsIid, ClassId(), and
// Save(stream, view, width, height) / Load(stream, view, &width, &height).
//
// Owner: its COM references (counted with interlocked operations); one
// module lock while it lives. Threads: any; Load and Save hold the view's
// object lock exclusive.
#include <new>

#include "diagram/classes/EventSource.h"
#include "diagram/module/ControlPersistence.h"
#include "diagram/module/ModuleLock.h"
#include "interfaces/plotwerk/PlotwerkEvents.h"
#include "platform/base/Interlocked.h"
#include "platform/com/ConnectionPoints.h"
#include "platform/com/Enumerators.h"

template <class Traits>
class CControlClass final : public Traits::Members,
                            public IConnectionPointContainer,
                            public CControlPersistence<CControlClass<Traits>> {
  using Interface = typename Traits::Interface;

 public:
  static constexpr LONG kDefaultExtent = 5080;  // 0.01 mm: two inches

  static HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    auto* created = new (std::nothrow) CControlClass;
    if (!created) return E_OUTOFMEMORY;
    created->AddRef();
    HRESULT hr = created->QueryInterface(iid, object);
    created->Release();
    return hr;
  }
  static const CLSID& ClassId() { return Traits::ClassId(); }

  STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == Traits::BaseIid() || riid == Traits::InterfaceIid())
      *object = static_cast<Interface*>(this);
    else if (riid == IID_IConnectionPointContainer)
      *object = static_cast<IConnectionPointContainer*>(this);
    else if (riid == IID_IPersist || riid == IID_IPersistStreamInit)
      *object = static_cast<IPersistStreamInit*>(this);
    else if (riid == IID_IPersistStorage)
      *object = static_cast<IPersistStorage*>(this);
    else
      return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&m_refs)); }
  STDMETHODIMP_(ULONG) Release() override {
    LONG left = InterlockedDecrement(&m_refs);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }
  STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints** points) override {
    if (!points) return E_POINTER;
    return yrel::com::CreateConnectionPointEnum({&m_events}, points);
  }
  STDMETHODIMP FindConnectionPoint(REFIID riid, IConnectionPoint** point) override {
    if (!point) return E_POINTER;
    *point = nullptr;
    if (riid != Traits::EventsIid()) return CONNECT_E_NOCONNECTION;
    *point = &m_events;
    m_events.AddRef();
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
  class CEventRelay final : public IPlotwerkEventSink {
   public:
    explicit CEventRelay(CEventSource& source) : m_source(source) {}
    STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
      if (!object) return E_POINTER;
      *object = nullptr;
      if (riid != IID_IUnknown && riid != IID_IPlotwerkEventSink) return E_NOINTERFACE;
      *object = static_cast<IPlotwerkEventSink*>(this);
      return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 1; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP OnEvent(DISPID eventNumber, UINT argumentCount, VARIANT* arguments) override {
      return m_source.Fire(eventNumber, argumentCount, arguments);
    }

   private:
    CEventSource& m_source;
  };

  CControlClass() : m_events(&Container, this, Traits::EventsIid()), m_relay(m_events) {
    ModuleLock();
    this->m_view.SetEventSink(&m_relay);
  }
  ~CControlClass() override {
    this->m_view.SetEventSink(nullptr);
    this->m_view.DestroyHandle();
    ModuleUnlock();
  }
  static IConnectionPointContainer* Container(void* owner) { return static_cast<CControlClass*>(owner); }

  volatile LONG m_refs = 0;
  CEventSource m_events;
  CEventRelay m_relay;
  LONG m_extentWidth = kDefaultExtent, m_extentHeight = kDefaultExtent;
};
