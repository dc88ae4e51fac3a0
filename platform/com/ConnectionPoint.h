#pragma once
// One connection point of an event source. Owned by its container as a
// member: its reference count is the container's, so a client that holds the
// point keeps the container alive.
//
// Advise, Unadvise, enumeration and firing may come from any thread; the sink
// list is guarded, and events are delivered outside the lock to a snapshot of
// the sinks, so a sink may unadvise (or advise) from inside an event. Cookies
// start at 1 and are never reused, so a stale cookie is refused
// (CONNECT_E_NOCONNECTION) rather than ending someone else's connection.
#include <mutex>
#include <vector>

#include "platform/com/ConnectionPoints.h"
#include "platform/com/Dispatch.h"

namespace yrel::com {

class ConnectionPoint final : public IConnectionPoint {
 public:
  // container: the owner's IUnknown; iid: the outgoing interface that sinks
  // must answer QueryInterface for.
  ConnectionPoint(IConnectionPointContainer* container, const IID& iid);
  // For a point that is a member of its container: the container is found
  // through resolve(owner) when first needed, since while the owner is being
  // built it cannot yet be reached as the container.
  using ContainerResolver = IConnectionPointContainer* (*)(void* owner);
  ConnectionPoint(ContainerResolver resolve, void* owner, const IID& iid);
  ~ConnectionPoint();
  ConnectionPoint(const ConnectionPoint&) = delete;
  ConnectionPoint& operator=(const ConnectionPoint&) = delete;

  STDMETHODIMP QueryInterface(REFIID riid, void** object) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;
  STDMETHODIMP GetConnectionInterface(IID* iid) override;
  STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer** container) override;
  STDMETHODIMP Advise(IUnknown* sink, DWORD* cookie) override;
  STDMETHODIMP Unadvise(DWORD cookie) override;
  STDMETHODIMP EnumConnections(IEnumConnections** connections) override;

  const IID& Iid() const { return iid_; }
  // The connected sinks (as the outgoing interface), each with a reference
  // the caller releases.
  std::vector<IUnknown*> Sinks() const;
  // Calls Invoke(dispid, DISPATCH_METHOD) on every sink; args in call order.
  // Returns S_OK, or the last failure of a sink (every sink is still called).
  HRESULT Fire(DISPID dispid, const VARIANT* args, UINT count, VARIANT* result = nullptr) const;

 private:
  struct Connection {
    DWORD cookie;
    IUnknown* sink;
  };
  IConnectionPointContainer* Container() const { return container_ ? container_ : resolve_(owner_); }

  IConnectionPointContainer* container_ = nullptr;
  ContainerResolver resolve_ = nullptr;
  void* owner_ = nullptr;
  IID iid_;
  mutable std::mutex lock_;
  std::vector<Connection> connections_;
  DWORD nextCookie_ = 1;
};

// Advises sink at source's connection point for iid.
HRESULT Advise(IUnknown* source, IUnknown* sink, REFIID iid, DWORD* cookie);
HRESULT Unadvise(IUnknown* source, REFIID iid, DWORD cookie);

}  // namespace yrel::com
