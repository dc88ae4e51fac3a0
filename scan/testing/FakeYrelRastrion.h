#pragma once
// A scan controller double as the data server creates it (class
// YrelRastrion): IDispatch with Initialize (DISPID 0, a method taking the
// hardware server's document) and OldRastrion (DISPID 10, a property get:
// refused when asked for as a method only), the connection point of
// _IYrelRastrionEvents, and behind them a FakeOldRastrion that answers
// IOldRastrion and IYrelRastrion. Tests register its class object
// (RegisterFactory) so CoCreateInstance of CLSID_YrelRastrion makes one; the
// last one made is kept for the test to inspect and to fire events from.
// Every call lands in `calls`; members named in `failing` answer E_FAIL.
// Scans started through the compatibility object fill the bound image
// bridge line by line (FakeScanGrab) on the platform clock.
#include <atomic>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "interfaces/scan/YrelRastrion.h"
#include "platform/atl/AtlBase.h"
#include "scan/testing/FakeOldRastrion.h"

namespace yrel::scan::testing {

class FakeYrelRastrion : public CComObjectRootEx<CComMultiThreadModel>,
                         public IDispatch,
                         public IConnectionPointContainerImpl<FakeYrelRastrion>,
                         public IConnectionPointImpl<FakeYrelRastrion, &IID__IYrelRastrionEvents> {
 public:
  BEGIN_COM_MAP(FakeYrelRastrion)
  COM_INTERFACE_ENTRY(IDispatch)
  COM_INTERFACE_ENTRY(IConnectionPointContainer)
  // The compatibility object answers for the scan controller's own interfaces.
  {&IID_IYrelRastrion,
   [](void* self) -> IUnknown* { return static_cast<IYrelRastrion*>(&static_cast<FakeYrelRastrion*>(self)->old); }},
  {&IID_IOldRastrion,
   [](void* self) -> IUnknown* { return static_cast<IOldRastrion*>(&static_cast<FakeYrelRastrion*>(self)->old); }},
  END_COM_MAP()
  BEGIN_CONNECTION_POINT_MAP(FakeYrelRastrion)
  CONNECTION_POINT_ENTRY(IID__IYrelRastrionEvents)
  END_CONNECTION_POINT_MAP()

  FakeYrelRastrion();
  ~FakeYrelRastrion();

  // Registers (or revokes) the class object of CLSID_YrelRastrion.
  static HRESULT RegisterFactory(DWORD* cookie);
  static HRESULT RevokeFactory(DWORD cookie);
  // The last object made through the class object (no reference added).
  static FakeYrelRastrion* Last();

  // Fires FireEvent (1) and FirePropertyEvent (2) on the calling thread.
  HRESULT FireEvent(LONG event, LONG parameter);
  HRESULT FirePropertyEvent(LONG event, const char16_t* object, LONG property);

  std::vector<std::string> Calls();
  std::set<std::string> failing;
  IUnknown* initializedWith = nullptr;  // not counted
  FakeOldRastrion old;
  // The acquisition the compatibility object starts; at its end the double
  // fires the scan-end property event (8, "Rastrion") from the grab thread
  // unless fireScanEnd is cleared.
  FakeScanGrab grab;
  std::atomic<bool> fireScanEnd{true};

  STDMETHODIMP GetTypeInfoCount(UINT* count) override;
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID dispid, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                      UINT*) override;

 private:
  void Log(const std::string& call);
  std::mutex m_lock;
  std::vector<std::string> m_calls;
};

}  // namespace yrel::scan::testing
