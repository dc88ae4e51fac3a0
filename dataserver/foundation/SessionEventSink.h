#pragma once
// CSessionEventSink: receives the events of one connection point of the
// scan controller (_IYrelRastrionEvents) or the hardware server
// (_IHardwareEvent) and hands them to its target (a server's root): DISPID
// 1 (event, parameter) as a plain event on the firing thread, DISPID 2
// (event, object name, property, parameter) as a property event, which the
// target moves to the main thread. Every other DISPID is ignored.
//
// Owner: the target; AddRef and Release answer 1. It holds the source
// it is advised on until Unadvise. Threads: Advise and Unadvise on the main
// thread; Invoke on the source's threads.
#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"

// Who receives a sink's events (on the firing thread).
class IEventSinkTarget {
 public:
  virtual ~IEventSinkTarget() = default;
  virtual BOOL ThrowEventVariant(LONG event, const VARIANT* parameter) = 0;
  virtual BOOL ThrowObjectPropertyChanged(LONG event, const char* objectName, LONG property,
                                          const VARIANT* parameter) = 0;
};

class CSessionEventSink : public IDispatch {
 public:
  static constexpr DWORD kNotAdvised = 0xFEFEFEFE;

  CSessionEventSink(REFIID events, IEventSinkTarget& target) : m_events(events), m_target(target) {}
  ~CSessionEventSink() { Unadvise(); }
  CSessionEventSink(const CSessionEventSink&) = delete;
  CSessionEventSink& operator=(const CSessionEventSink&) = delete;

  // Advises on the source's connection point of the sink's events (an
  // earlier connection is first undone).
  HRESULT Advise(IUnknown* source);
  HRESULT Unadvise();
  BOOL IsAdvised() const { return m_cookie != kNotAdvised; }

  STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
  STDMETHODIMP_(ULONG) AddRef() override { return 1; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID dispid, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override;

 private:
  IID m_events;
  IEventSinkTarget& m_target;
  IUnknown* m_source = nullptr;  // counted while advised
  DWORD m_cookie = kNotAdvised;
};
