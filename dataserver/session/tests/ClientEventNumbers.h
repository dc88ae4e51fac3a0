/*
 * Keeps every Invoke of DISPID 1 with exactly two arguments as a number and a value at the same
 * index of two parallel vectors, and answers S_OK to other calls without a trace.
 */
#pragma once
// The client's event handler for session tests: the numbers of the plain
// events, with the value each carried.
#include <vector>

#include "platform/com/Dispatch.h"

class EventNumbers : public IDispatch {
 public:
  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    *out = IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IDispatch) ? this : nullptr;
    return *out ? S_OK : E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  // Never deletes: the counts are fixed, and the object belongs to the test.
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override {
    if (id != 1 || params->cArgs != 2) return S_OK;
    // COM passes arguments last first, so index 1 is the first argument.
    events.push_back(params->rgvarg[1].lVal);
    values.push_back(params->rgvarg[0].lVal);
    return S_OK;
  }
  std::vector<LONG> events, values;
};
