/*
 * Implements a connection point that serves two kinds of sink. Sinks that answer
 * IPlotwerkEventSink are kept in a list here, under m_guard; the others go to m_dispatchSinks,
 * which also supplies the reference count and the container. The cookie tells Unadvise which side
 * a sink is on: direct cookies start at kDirectCookieBase. Fire calls the dispatch sinks first,
 * then the direct ones.
 */
#include "diagram/classes/EventSource.h"

#include "platform/com/HResult.h"
#include "platform/com/Variant.h"

CEventSource::CEventSource(yrel::com::ConnectionPoint::ContainerResolver resolve, void* owner, const IID& iid)
    : m_dispatchSinks(resolve, owner, iid) {}

CEventSource::~CEventSource() {
  // Gives back the references that QueryInterface returned in Advise.
  for (DirectSink& entry : m_directSinks) entry.sink->Release();
}

STDMETHODIMP CEventSource::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_POINTER;
  if (riid == IID_IUnknown || riid == IID_IConnectionPoint) {
    *object = static_cast<IConnectionPoint*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CEventSource::AddRef() { return m_dispatchSinks.AddRef(); }

STDMETHODIMP_(ULONG) CEventSource::Release() { return m_dispatchSinks.Release(); }

STDMETHODIMP CEventSource::GetConnectionInterface(IID* iid) { return m_dispatchSinks.GetConnectionInterface(iid); }

STDMETHODIMP CEventSource::GetConnectionPointContainer(IConnectionPointContainer** container) {
  return m_dispatchSinks.GetConnectionPointContainer(container);
}

STDMETHODIMP CEventSource::Advise(IUnknown* sink, DWORD* cookie) {
  if (!cookie) return E_POINTER;
  *cookie = 0;
  if (!sink) return E_POINTER;
  IPlotwerkEventSink* direct = nullptr;
  if (SUCCEEDED(sink->QueryInterface(IID_IPlotwerkEventSink, reinterpret_cast<void**>(&direct))) && direct) {
    std::lock_guard<std::mutex> hold(m_guard);
    // The counter is a DWORD: after 0xFFFFFFFF it wraps to 0 and stays there, so no cookie is
    // handed out twice.
    if (m_nextDirectCookie == 0) {  // the direct range is used up
      direct->Release();
      return CONNECT_E_ADVISELIMIT;
    }
    *cookie = m_nextDirectCookie++;
    // The list takes over the reference from QueryInterface, hence no AddRef.
    m_directSinks.push_back(DirectSink{*cookie, direct});
    return S_OK;
  }
  // Only a sink that has no event interface cannot connect; any other
  // failure to answer is the sink's own and goes back to the caller.
  IID events{};
  m_dispatchSinks.GetConnectionInterface(&events);
  IUnknown* wanted = nullptr;
  if (HRESULT asked = sink->QueryInterface(events, reinterpret_cast<void**>(&wanted)); FAILED(asked)) {
    if (wanted) wanted->Release();
    return asked == E_NOINTERFACE ? CONNECT_E_CANNOTCONNECT : asked;
  }
  // The query was just a probe, so its reference is dropped.
  if (wanted) wanted->Release();
  HRESULT hr = m_dispatchSinks.Advise(sink, cookie);
  // Such a cookie would send Unadvise to the direct list, so the connection is undone.
  if (SUCCEEDED(hr) && *cookie >= kDirectCookieBase) {  // the dispatch range is used up
    m_dispatchSinks.Unadvise(*cookie);
    *cookie = 0;
    return CONNECT_E_ADVISELIMIT;
  }
  return hr;
}

STDMETHODIMP CEventSource::Unadvise(DWORD cookie) {
  if (cookie < kDirectCookieBase) return m_dispatchSinks.Unadvise(cookie);
  IPlotwerkEventSink* sink = nullptr;
  {
    std::lock_guard<std::mutex> hold(m_guard);
    for (auto it = m_directSinks.begin(); it != m_directSinks.end(); ++it) {
      if (it->cookie == cookie) {
        sink = it->sink;
        m_directSinks.erase(it);
        break;
      }
    }
  }
  if (!sink) return CONNECT_E_NOCONNECTION;
  // Released after the lock is dropped: a last Release runs the sink's own code, which may call
  // back here, and std::mutex is not recursive.
  sink->Release();
  return S_OK;
}

STDMETHODIMP CEventSource::EnumConnections(IEnumConnections** connections) {
  return m_dispatchSinks.EnumConnections(connections);
}

HRESULT CEventSource::Fire(DISPID eventNumber, UINT argumentCount, VARIANT* arguments) {
  // Each place holds the pointer the sink answered for the event interface,
  // a dispinterface: its own Invoke is called, not that of whatever the
  // sink answers for IDispatch.
  for (IUnknown* sink : m_dispatchSinks.Sinks()) {
    IDispatch* events = reinterpret_cast<IDispatch*>(sink);
    DISPPARAMS params{arguments, nullptr, argumentCount, 0};
    events->Invoke(eventNumber, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
    sink->Release();
  }
  // The sinks are copied with a reference each and called without the lock, so a handler may call
  // Advise or Unadvise. A sink removed meanwhile stays alive and still gets this event.
  std::vector<IPlotwerkEventSink*> direct;
  {
    std::lock_guard<std::mutex> hold(m_guard);
    direct.reserve(m_directSinks.size());
    for (DirectSink& entry : m_directSinks) {
      entry.sink->AddRef();
      direct.push_back(entry.sink);
    }
  }
  for (IPlotwerkEventSink* sink : direct) {
    sink->OnEvent(eventNumber, argumentCount, arguments);
    sink->Release();
  }
  // What the sinks return is ignored, so one failing sink does not keep the event from the rest.
  return S_OK;
}
