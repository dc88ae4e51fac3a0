#pragma once
// CHardwareEventSink: the scan controller's subscription to the hardware
// server's _IHardwareEvent on its hardware objects. ThrowPropertyEvent and
// ThrowEvent reach the owner; every Invoke answers S_OK. Disconnecting first
// drops the link to the owner, so even when the server refuses the Unadvise
// no later event reaches an owner that may be gone.
//
// Owner: reference counted (made with count 1 for its creator). Threads:
// events may arrive on any thread; the owner link is guarded.
#include <mutex>

#include "interfaces/hardware/IHardware.h"
#include "platform/com/Dispatch.h"
#include "scan/engine/HardwareEventOwner.h"

class CHardwareEventSink final : public IDispatch {
 public:
  static HRESULT Create(CHardwareEventSink** sink);

  // Advises on the document's hardware objects (a connection held before is
  // cancelled first); a null document only cancels.
  HRESULT Connect(IUnknown* document, IHardwareEventOwner* owner);
  HRESULT Disconnect();
  BOOL IsConnected() const { return m_cookie != 0; }

  STDMETHODIMP QueryInterface(REFIID riid, void** object) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;
  STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID member, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                      EXCEPINFO* excepInfo, UINT* argErr) override;

 private:
  CHardwareEventSink() = default;
  ~CHardwareEventSink();

  volatile LONG m_references = 1;
  std::mutex m_ownerLock;
  IHardwareEventOwner* m_owner = nullptr;
  IDispatch* m_hardware = nullptr;  // the hardware objects advised on
  DWORD m_cookie = 0;
};
