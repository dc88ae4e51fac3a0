#pragma once
// CEventSource: the one connection point of a diagram or table class.
//
// Sinks that answer IPlotwerkEventSink are kept as direct sinks and called
// with a plain virtual call; others must answer the class's event interface
// and are called through IDispatch::Invoke. A sink that answers both is only
// a direct sink. Cookies come from monotonic counters in two ranges (dispatch
// sinks below kDirectCookieBase, direct sinks from it on), are never reused
// and stay valid until Unadvise.
//
// Owner: a member of the owning class; its reference count is the owner's.
// Threads: any. Fire calls every sink outside the lists' lock, on a snapshot,
// so a sink may advise or unadvise from inside a call.
#include <mutex>
#include <vector>

#include "interfaces/plotwerk/PlotwerkEvents.h"
#include "platform/com/ConnectionPoint.h"

class CEventSource final : public IConnectionPoint {
 public:
  static constexpr DWORD kDirectCookieBase = 0x80000000u;

  // iid: the class's event interface; resolve(owner) gives the container.
  CEventSource(yrel::com::ConnectionPoint::ContainerResolver resolve, void* owner, const IID& iid);
  ~CEventSource();
  CEventSource(const CEventSource&) = delete;
  CEventSource& operator=(const CEventSource&) = delete;

  STDMETHODIMP QueryInterface(REFIID riid, void** object) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;
  STDMETHODIMP GetConnectionInterface(IID* iid) override;
  STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer** container) override;
  STDMETHODIMP Advise(IUnknown* sink, DWORD* cookie) override;
  STDMETHODIMP Unadvise(DWORD cookie) override;
  // Lists the dispatch sinks only.
  STDMETHODIMP EnumConnections(IEnumConnections** connections) override;

  // Delivers one event to every dispatch sink, then to every direct sink;
  // arguments in DISPPARAMS order. Sinks' results are ignored: S_OK.
  HRESULT Fire(DISPID eventNumber, UINT argumentCount, VARIANT* arguments);

 private:
  struct DirectSink {
    DWORD cookie;
    IPlotwerkEventSink* sink;
  };

  yrel::com::ConnectionPoint m_dispatchSinks;
  std::mutex m_guard;
  std::vector<DirectSink> m_directSinks;
  DWORD m_nextDirectCookie = kDirectCookieBase;
};
