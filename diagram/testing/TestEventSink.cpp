/*
 * Accepts events as a plain IDispatch object that also answers to the events interface's own id,
 * under which a connection point asks for its sink.
 */
#include "diagram/testing/TestEventSink.h"

STDMETHODIMP CTestEventSink::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_POINTER;
  if (riid == IID_IUnknown || riid == IID_IDispatch || riid == m_events) {
    *object = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP CTestEventSink::Invoke(DISPID member, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) {
  // Recorded before the handler runs, so the handler already finds its event in the list.
  events.push_back(member);
  if (onEvent) onEvent();
  return S_OK;
}
