#pragma once
// A render window events sink for tests: it records every Invoke (id,
// interface, locale, flags, argument counts, whether a result was asked
// for, the first argument when it is a VT_I4) and answers `failure`;
// onEvent, when set, runs inside each event.
#include <atomic>
#include <functional>
#include <vector>

#include "interfaces/render3d/RenderWindowEvents.h"
#include "platform/com/Dispatch.h"

namespace yrel::testing {

class RecordingEventSink final : public IDispatch {
 public:
  struct Call {
    DISPID id;
    GUID iid;
    LCID locale;
    WORD flags;
    UINT arguments;
    UINT named;
    bool wantsResult;
    LONG firstArgument;
  };

  STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == DIID_RenderWindowEvents) {
      *object = static_cast<IDispatch*>(this);
      AddRef();
      return S_OK;
    }
    return *object = nullptr, E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
  STDMETHODIMP_(ULONG) Release() override { return --refs; }
  STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID id, REFIID riid, LCID locale, WORD flags, DISPPARAMS* parameters, VARIANT* result,
                      EXCEPINFO*, UINT*) override {
    Call call{id, riid, locale, flags, 0, 0, result != nullptr, -1};
    if (parameters) {
      call.arguments = parameters->cArgs;
      call.named = parameters->cNamedArgs;
      if (parameters->cArgs && parameters->rgvarg && parameters->rgvarg[0].vt == VT_I4)
        call.firstArgument = parameters->rgvarg[0].lVal;
    }
    calls.push_back(call);
    ids.push_back(id);
    if (onEvent) onEvent();
    return failure;
  }
  int Count(DISPID id) const {
    int n = 0;
    for (DISPID each : ids) n += each == id;
    return n;
  }

  std::atomic<ULONG> refs{1};
  HRESULT failure = S_OK;
  std::vector<Call> calls;
  std::vector<DISPID> ids;
  std::function<void()> onEvent;
  DWORD cookie = 0;  // the test's, where it keeps it with the sink
};

}  // namespace yrel::testing
