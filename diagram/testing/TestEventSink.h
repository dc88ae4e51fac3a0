#pragma once
// CTestEventSink: a client's dispatch sink for one events interface. It
// records the DISPID of every event in order and runs an optional handler
// inside each call (to show that the object's lock is free by then).
//
// Owner: the test, usually on its stack; references are only counted, so a
// test can check that every one handed out came back. Threads: the events
// come on the window thread.
#include <functional>
#include <vector>

#include "platform/com/Dispatch.h"

class CTestEventSink final : public IDispatch {
 public:
  explicit CTestEventSink(const IID& events) : m_events(events) {}

  STDMETHODIMP QueryInterface(REFIID riid, void** object) override;
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
  STDMETHODIMP_(ULONG) Release() override { return --refs; }
  STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID member, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override;

  std::vector<DISPID> events;
  std::function<void()> onEvent;
  ULONG refs = 1;

 private:
  IID m_events;
};
