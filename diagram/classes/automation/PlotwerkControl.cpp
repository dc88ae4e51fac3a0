/*
 * Gives the diagram control its COM identity, lifetime, event connection and persistence around
 * one view. View events pass through the relay to the event source, which calls the connected
 * sinks. Saving and loading go to the DiagramProperties functions, with the extent supplied by the
 * control because it is kept here and not in the view.
 */
#include "diagram/classes/automation/PlotwerkControl.h"

#include <new>

#include "diagram/classes/automation/DiagramProperties.h"
#include "diagram/module/ModuleLock.h"
#include "interfaces/plotwerk/PlotwerkClasses.h"
#include "platform/base/Interlocked.h"
#include "platform/com/Enumerators.h"

HRESULT CPlotwerkControl::CreateInstance(IUnknown* outer, REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (outer) return CLASS_E_NOAGGREGATION;
  CPlotwerkControl* created = new (std::nothrow) CPlotwerkControl;
  if (!created) return E_OUTOFMEMORY;
  // This reference keeps the object alive during the query. The Release below then leaves the
  // caller's reference as the only one, or deletes the object if the query failed.
  created->AddRef();
  HRESULT hr = created->QueryInterface(iid, object);
  created->Release();
  return hr;
}

const CLSID& CPlotwerkControl::ClassId() { return CLSID_PlotwerkControl; }

CPlotwerkControl::CPlotwerkControl() : m_events(&Container, this, IID__IPlotwerkEvents), m_relay(m_events) {
  ModuleLock();
  m_view.SetEventSink(&m_relay);
}

CPlotwerkControl::~CPlotwerkControl() {
  // The sink goes first, so that destroying the window cannot send events through a control that
  // is already being torn down.
  m_view.SetEventSink(nullptr);
  m_view.DestroyHandle();
  ModuleUnlock();
}

IConnectionPointContainer* CPlotwerkControl::Container(void* owner) {
  // The void pointer must be turned back into the exact type the constructor passed; the
  // conversion to the interface then adjusts the address. Casting straight to the interface would
  // skip that adjustment.
  return static_cast<CPlotwerkControl*>(owner);
}

STDMETHODIMP CPlotwerkControl::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  // IUnknown has to give the same pointer on each query, since COM clients compare it for
  // identity; with several interface bases, one of them must be chosen and kept.
  if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IPlotwerk || riid == IID_IPlotwerkControl)
    *object = static_cast<IPlotwerkControl*>(this);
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

STDMETHODIMP_(ULONG) CPlotwerkControl::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&m_refs)); }

STDMETHODIMP_(ULONG) CPlotwerkControl::Release() {
  // The count is kept in a local because m_refs is gone once the object is deleted.
  LONG left = InterlockedDecrement(&m_refs);
  if (left == 0) delete this;
  return static_cast<ULONG>(left);
}

STDMETHODIMP CPlotwerkControl::EnumConnectionPoints(IEnumConnectionPoints** points) {
  if (!points) return E_POINTER;
  return yrel::com::CreateConnectionPointEnum({&m_events}, points);
}

STDMETHODIMP CPlotwerkControl::FindConnectionPoint(REFIID riid, IConnectionPoint** point) {
  if (!point) return E_POINTER;
  *point = nullptr;
  if (riid != IID__IPlotwerkEvents) return CONNECT_E_NOCONNECTION;
  *point = &m_events;
  // The event source counts on its owner, so a client holding the connection point keeps the whole
  // control alive.
  m_events.AddRef();
  return S_OK;
}

STDMETHODIMP CPlotwerkControl::CEventRelay::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (riid != IID_IUnknown && riid != IID_IPlotwerkEventSink) return E_NOINTERFACE;
  *object = static_cast<IPlotwerkEventSink*>(this);
  // No reference is added: the relay is a member and lives exactly as long as the control.
  return S_OK;
}

STDMETHODIMP CPlotwerkControl::CEventRelay::OnEvent(DISPID eventNumber, UINT argumentCount, VARIANT* arguments) {
  return m_source.Fire(eventNumber, argumentCount, arguments);
}

HRESULT CPlotwerkControl::SaveProperties(IStream* stream) {
  return SaveDiagramProperties(stream, m_view, m_extentWidth, m_extentHeight);
}

HRESULT CPlotwerkControl::LoadProperties(IStream* stream) {
  // The extent members are written only after the whole stream has passed its check, so a failed
  // load keeps the old extent.
  return LoadDiagramProperties(stream, m_view, &m_extentWidth, &m_extentHeight);
}
