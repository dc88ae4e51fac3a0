#pragma once
// CViewObject<Traits, Derived>: the COM part every class over a view's
// member bodies shares: creation as a plain object or as part of an outer
// object, interlocked references, one module lock while it lives, and the
// view's events handed to the class's one connection point.
//
// Traits give: Members (the member bodies over Interface), Interface,
// BaseIid(), InterfaceIid() and EventsIid(). Derived answers its further
// interfaces in QueryInterface after QueryBase; it is not final and its
// constructor and destructor are protected, so the aggregated form
// (CComContainedObject<Derived>) can derive from it.
#include <new>

#include "diagram/classes/EventSource.h"
#include "diagram/module/ModuleLock.h"
#include "interfaces/plotwerk/PlotwerkEvents.h"
#include "platform/atl/CComAggObject.h"
#include "platform/base/Interlocked.h"
#include "platform/com/ConnectionPoints.h"
#include "platform/com/Enumerators.h"

template <class Traits, class Derived>
class CViewObject : public Traits::Members, public IConnectionPointContainer {
 protected:
  using Interface = typename Traits::Interface;

 public:
  // The class factory's creator: the plain object without an outer object;
  // with one, the aggregated form, whose own IUnknown is handed out (the
  // factory asks for nothing else).
  static HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (outer) {
      if (iid != IID_IUnknown) return CLASS_E_NOAGGREGATION;
      CComAggObject<Derived>* inner = nullptr;
      if (HRESULT hr = CComAggObject<Derived>::CreateInstance(outer, &inner); FAILED(hr)) return hr;
      inner->AddRef();
      *object = static_cast<IUnknown*>(inner);
      return S_OK;
    }
    Derived* created = new (std::nothrow) Derived;
    if (!created) return E_OUTOFMEMORY;
    created->AddRef();
    HRESULT hr = created->QueryInterface(iid, object);
    created->Release();
    return hr;
  }

  STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&m_refs)); }
  STDMETHODIMP_(ULONG) Release() override {
    LONG left = InterlockedDecrement(&m_refs);
    if (left == 0) delete static_cast<Derived*>(this);
    return static_cast<ULONG>(left);
  }
  // What the aggregated form needs of its inner object. The query answers
  // through Derived's own QueryInterface, whose AddRef then goes to the
  // controlling unknown.
  HRESULT FinalConstruct() { return S_OK; }
  void FinalRelease() {}
  HRESULT _InternalQueryInterface(REFIID riid, void** object) {
    return static_cast<Derived*>(this)->Derived::QueryInterface(riid, object);
  }
  // The controlling unknown while aggregated, else null.
  IUnknown* m_pOuterUnknown = nullptr;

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

 protected:
  CViewObject() : m_events(&Container, this, Traits::EventsIid()), m_relay(m_events) {
    ModuleLock();
    this->m_view.SetEventSink(&m_relay);
  }
  ~CViewObject() override {
    this->m_view.SetEventSink(nullptr);
    this->m_view.DestroyHandle();
    ModuleUnlock();
  }

  // The interfaces every such class answers; E_NOINTERFACE for the others.
  HRESULT QueryBase(REFIID riid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == Traits::BaseIid() || riid == Traits::InterfaceIid())
      *object = static_cast<Interface*>(this);
    else if (riid == IID_IConnectionPointContainer)
      *object = static_cast<IConnectionPointContainer*>(this);
    else
      return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }

 private:
  // Hands the view's events to the event source.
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

  static IConnectionPointContainer* Container(void* owner) { return static_cast<CViewObject*>(owner); }

  volatile LONG m_refs = 0;
  CEventSource m_events;
  CEventRelay m_relay;
};
