/*
 * Keeps the sinks connected for one outgoing interface and delivers events to them, while its own
 * lifetime is the container's. The member Advise stores the reference gained by asking the sink
 * for iid_, Unadvise gives it up, and Sinks copies the list so that Fire can call out without
 * holding the lock. The free Advise and Unadvise at the end serve the client's side: they look up
 * the point on a source by IID and forward to it.
 */
#include "platform/com/ConnectionPoint.h"

#include "platform/com/DispatchCall.h"
#include "platform/com/Enumerators.h"

namespace yrel::com {

ConnectionPoint::ConnectionPoint(IConnectionPointContainer* container, const IID& iid)
    : container_(container), iid_(iid) {}

ConnectionPoint::ConnectionPoint(ContainerResolver resolve, void* owner, const IID& iid)
    : resolve_(resolve), owner_(owner), iid_(iid) {}

// Sinks that were not unadvised still have the reference taken in Advise, which is given back
// here. The list is walked without the lock, so no other thread may still be using the point.
ConnectionPoint::~ConnectionPoint() {
  for (Connection& c : connections_) c.sink->Release();
}

STDMETHODIMP ConnectionPoint::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_POINTER;
  if (riid == IID_IUnknown || riid == IID_IConnectionPoint) {
    *object = static_cast<IConnectionPoint*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) ConnectionPoint::AddRef() { return Container()->AddRef(); }

STDMETHODIMP_(ULONG) ConnectionPoint::Release() { return Container()->Release(); }

STDMETHODIMP ConnectionPoint::GetConnectionInterface(IID* iid) {
  if (!iid) return E_POINTER;
  *iid = iid_;
  return S_OK;
}

STDMETHODIMP ConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** container) {
  if (!container) return E_POINTER;
  *container = Container();
  (*container)->AddRef();
  return S_OK;
}

STDMETHODIMP ConnectionPoint::Advise(IUnknown* sink, DWORD* cookie) {
  if (!cookie) return E_POINTER;
  *cookie = 0;
  // The cookie is already 0 when a sink is refused, a value that marks no connection because
  // numbering starts at 1.
  if (!sink) return E_POINTER;
  void* wanted = nullptr;
  // The reference from QueryInterface becomes the connection's own, and the stored pointer is the
  // outgoing interface itself. The call runs the sink's code, so it is made before the lock is
  // taken.
  if (FAILED(sink->QueryInterface(iid_, &wanted)) || !wanted) return CONNECT_E_CANNOTCONNECT;
  std::lock_guard<std::mutex> guard(lock_);
  *cookie = nextCookie_++;
  connections_.push_back(Connection{*cookie, static_cast<IUnknown*>(wanted)});
  return S_OK;
}

STDMETHODIMP ConnectionPoint::Unadvise(DWORD cookie) {
  IUnknown* sink = nullptr;
  {
    std::lock_guard<std::mutex> guard(lock_);
    for (auto it = connections_.begin(); it != connections_.end(); ++it) {
      if (it->cookie == cookie) {
        // Only the list entry goes under the lock. Release follows outside it, because dropping
        // the last reference can run sink code that calls back into this point, and lock_ is not
        // recursive.
        sink = it->sink;
        connections_.erase(it);
        break;
      }
    }
  }
  if (!sink) return CONNECT_E_NOCONNECTION;
  sink->Release();
  return S_OK;
}

STDMETHODIMP ConnectionPoint::EnumConnections(IEnumConnections** connections) {
  if (!connections) return E_POINTER;
  std::vector<CONNECTDATA> items;
  {
    std::lock_guard<std::mutex> guard(lock_);
    for (const Connection& c : connections_) {
      // Added while the lock still holds the connection in place; otherwise a concurrent Unadvise
      // could free the sink before the list has its own reference.
      c.sink->AddRef();
      items.push_back(CONNECTDATA{c.sink, c.cookie});
    }
  }
  return CreateConnectionEnum(std::move(items), connections);
}

std::vector<IUnknown*> ConnectionPoint::Sinks() const {
  std::lock_guard<std::mutex> guard(lock_);
  std::vector<IUnknown*> sinks;
  sinks.reserve(connections_.size());
  for (const Connection& c : connections_) {
    c.sink->AddRef();
    sinks.push_back(c.sink);
  }
  return sinks;
}

// A sink without IDispatch is skipped and does not count as a failure. With several sinks, result
// ends up as the answer of the last one invoked; with none it is left alone. It must be an
// initialized VARIANT, since it is cleared before an answer is stored.
HRESULT ConnectionPoint::Fire(DISPID dispid, const VARIANT* args, UINT count, VARIANT* result) const {
  HRESULT outcome = S_OK;
  for (IUnknown* sink : Sinks()) {
    IDispatch* dispatch = nullptr;
    if (SUCCEEDED(sink->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)))) {
      VARIANT answer;
      VariantInit(&answer);
      HRESULT hr = DispatchInvoke(dispatch, dispid, DISPATCH_METHOD, args, count, &answer);
      if (FAILED(hr)) outcome = hr;
      if (result) {
        // The answer moves into result by plain copy, so this branch must not clear answer as
        // well.
        VariantClear(result);
        *result = answer;
      } else {
        VariantClear(&answer);
      }
      dispatch->Release();
    }
    sink->Release();
  }
  return outcome;
}

namespace {
// On success the caller owns the reference in point and releases it after use; the container's
// reference is only needed for the lookup.
HRESULT FindPoint(IUnknown* source, REFIID iid, IConnectionPoint** point) {
  if (!source) return E_INVALIDARG;
  IConnectionPointContainer* container = nullptr;
  HRESULT hr = source->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container));
  if (FAILED(hr)) return hr;
  hr = container->FindConnectionPoint(iid, point);
  container->Release();
  return hr;
}
}  // namespace

HRESULT Advise(IUnknown* source, IUnknown* sink, REFIID iid, DWORD* cookie) {
  IConnectionPoint* point = nullptr;
  HRESULT hr = FindPoint(source, iid, &point);
  if (FAILED(hr)) return hr;
  hr = point->Advise(sink, cookie);
  point->Release();
  return hr;
}

HRESULT Unadvise(IUnknown* source, REFIID iid, DWORD cookie) {
  IConnectionPoint* point = nullptr;
  HRESULT hr = FindPoint(source, iid, &point);
  if (FAILED(hr)) return hr;
  hr = point->Unadvise(cookie);
  point->Release();
  return hr;
}

}  // namespace yrel::com
