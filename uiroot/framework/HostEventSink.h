#pragma once
// CHostEventSink: one of the root's three event sinks (the automation host's
// application, the stand controller, the dye database). A plain dispatch
// object owned by the root: reference counting answers 1; it answers its
// event interface, IUnknown and IDispatch; every member it does not know is
// accepted and ignored. Events go to the command groups through the shared
// value store:
// - host and stand controller: ThrowEvent (DISPID 1: event number, VARIANT)
//   as DispatchEvent, ThrowPropertyEvent (DISPID 2: event number, object
//   name, property number, VARIANT) as DispatchPropertyEvent;
// - dye database: DISPID 1 with an integer first argument as property event
//   100 of object "DyeDB" with the integer as property number and VT_I4 0.
// Arguments that do not convert are ignored.
//
// Owner: the root, which advises it on the source and unadvises it before it
// deletes it. Main thread only.
#include "platform/com/Dispatch.h"

namespace frontis {

class CCommandGroupList;

class CHostEventSink final : public IDispatch {
 public:
  enum class Kind { kHostEvents, kDyeDatabaseEvents };
  static constexpr LONG kDyeDatabaseEvent = 100;

  CHostEventSink(const IID& events, Kind kind, CCommandGroupList& store);
  CHostEventSink(const CHostEventSink&) = delete;
  CHostEventSink& operator=(const CHostEventSink&) = delete;
  ~CHostEventSink();

  // Advises on the source's connection point for the event interface.
  HRESULT Advise(IUnknown* source);
  // Unadvises from the source it was advised on (nothing when it was not).
  void Unadvise();
  DWORD GetCookie() const { return cookie_; }
  static constexpr DWORD kNotAdvised = 0xFEFEFEFE;

  STDMETHOD(QueryInterface)(REFIID iid, void** out) override;
  STDMETHOD_(ULONG, AddRef)() override { return 1; }
  STDMETHOD_(ULONG, Release)() override { return 1; }
  STDMETHOD(GetTypeInfoCount)(UINT* count) override;
  STDMETHOD(GetTypeInfo)(UINT, LCID, ITypeInfo** info) override;
  STDMETHOD(GetIDsOfNames)(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
  STDMETHOD(Invoke)(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result, EXCEPINFO*, UINT*) override;

 private:
  IID events_;
  Kind kind_;
  CCommandGroupList& store_;
  IUnknown* source_ = nullptr;  // one reference while advised
  DWORD cookie_ = kNotAdvised;
};

}  // namespace frontis
