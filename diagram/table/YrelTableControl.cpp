#include "diagram/table/YrelTableControl.h"

#include <new>

#include "diagram/table/TableProperties.h"
#include "diagram/module/ModuleLock.h"
#include "interfaces/plotwerk/PlotwerkClasses.h"
#include "platform/base/Interlocked.h"
#include "platform/com/Enumerators.h"

HRESULT CYrelTableControl::CreateInstance(IUnknown* outer, REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (outer) return CLASS_E_NOAGGREGATION;
  CYrelTableControl* created = new (std::nothrow) CYrelTableControl;
  if (!created) return E_OUTOFMEMORY;
  created->AddRef();
  HRESULT hr = created->QueryInterface(iid, object);
  created->Release();
  return hr;
}

const CLSID& CYrelTableControl::ClassId() { return CLSID_YrelTableControl; }

CYrelTableControl::CYrelTableControl() : m_events(&Container, this, IID__IYrelTableEvents), m_relay(m_events) {
  ModuleLock();
  m_view.SetEventSink(&m_relay);
}

CYrelTableControl::~CYrelTableControl() {
  m_view.SetEventSink(nullptr);
  m_view.DestroyHandle();
  ModuleUnlock();
}

IConnectionPointContainer* CYrelTableControl::Container(void* owner) {
  return static_cast<CYrelTableControl*>(owner);
}

STDMETHODIMP CYrelTableControl::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IYrelTable || riid == IID_IYrelTableControl)
    *object = static_cast<IYrelTableControl*>(this);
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

STDMETHODIMP_(ULONG) CYrelTableControl::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&m_refs)); }

STDMETHODIMP_(ULONG) CYrelTableControl::Release() {
  LONG left = InterlockedDecrement(&m_refs);
  if (left == 0) delete this;
  return static_cast<ULONG>(left);
}

STDMETHODIMP CYrelTableControl::EnumConnectionPoints(IEnumConnectionPoints** points) {
  if (!points) return E_POINTER;
  return yrel::com::CreateConnectionPointEnum({&m_events}, points);
}

STDMETHODIMP CYrelTableControl::FindConnectionPoint(REFIID riid, IConnectionPoint** point) {
  if (!point) return E_POINTER;
  *point = nullptr;
  if (riid != IID__IYrelTableEvents) return CONNECT_E_NOCONNECTION;
  *point = &m_events;
  m_events.AddRef();
  return S_OK;
}

STDMETHODIMP CYrelTableControl::CEventRelay::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (riid != IID_IUnknown && riid != IID_IPlotwerkEventSink) return E_NOINTERFACE;
  *object = static_cast<IPlotwerkEventSink*>(this);
  return S_OK;
}

STDMETHODIMP CYrelTableControl::CEventRelay::OnEvent(DISPID eventNumber, UINT argumentCount, VARIANT* arguments) {
  return m_source.Fire(eventNumber, argumentCount, arguments);
}

HRESULT CYrelTableControl::SaveProperties(IStream* stream) {
  return SaveTableProperties(stream, m_view, m_extentWidth, m_extentHeight);
}

HRESULT CYrelTableControl::LoadProperties(IStream* stream) {
  return LoadTableProperties(stream, m_view, &m_extentWidth, &m_extentHeight);
}
