#pragma once
// CErrorSourceTearOff: IErrorSource over the calling thread's record in the
// error registry, handed out by a window class's QueryInterface.
//
// Owner: the tear-off holds one counted reference on its owner (the window
// object) and releases it with its last Release; every QueryInterface goes
// to the owner. A new tear-off is made for every query of IErrorSource.
// Threads: any; it keeps no error state of its own.
#include "interfaces/plotwerk/ErrorSource.h"

class CErrorSourceTearOff final : public IErrorSource {
 public:
  // A new tear-off on owner, queried for iid; E_OUTOFMEMORY without memory.
  static HRESULT Create(IUnknown* owner, REFIID iid, void** object);

  STDMETHODIMP QueryInterface(REFIID riid, void** object) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;

  STDMETHODIMP GetTypeInfoCount(UINT* count) override;
  STDMETHODIMP GetTypeInfo(UINT index, LCID lcid, ITypeInfo** typeInfo) override;
  STDMETHODIMP GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid, DISPID* dispids) override;
  STDMETHODIMP Invoke(DISPID member, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                      EXCEPINFO* excepInfo, UINT* argErr) override;

  STDMETHODIMP get_ErrorCode(LONG* Code) override;
  STDMETHODIMP get_ErrorText(BSTR* Text) override;
  STDMETHODIMP_(LONG) GetErrorCode() override;
  STDMETHODIMP FetchError(LONG* Code, BSTR* Text) override;

 private:
  explicit CErrorSourceTearOff(IUnknown* owner);
  ~CErrorSourceTearOff();

  volatile LONG m_refs = 0;
  IUnknown* m_owner;
};
