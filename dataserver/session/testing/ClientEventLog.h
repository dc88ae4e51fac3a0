#pragma once
// ClientEventLog: the event handler a client hands to "Darvo.Document"
// (SetEventHandler): it answers ThrowEvent (DISPID 1) and
// ThrowObjectPropertyChanged (DISPID 2) and keeps every call in order, with
// the thread it came on.
//
// Counted: Create gives one reference; the session holds its own while the
// handler is set. Threads: plain events arrive on the thread that fired them,
// property events on the session's main thread; the log takes a lock.
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/atl/AtlBase.h"

namespace yrel::session::testing {

struct ClientEvent {
  bool property = false;  // ThrowObjectPropertyChanged, not ThrowEvent
  LONG event = 0;
  std::string object;     // property events only
  LONG propertyNumber = 0;
  VARTYPE valueType = VT_EMPTY;
  LONG value = 0;         // the parameter as an integer, when it is one
  std::thread::id thread;
};

class ClientEventLog final : public IDispatch {
 public:
  static CComPtr<ClientEventLog> Create();

  std::vector<ClientEvent> Events() const;
  // Calls of one kind and number (and, for property events, object name).
  size_t Count(bool property, LONG event, const char* object = nullptr) const;
  void Clear();

  STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;
  STDMETHODIMP GetTypeInfoCount(UINT* count) override;
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                      UINT*) override;

 private:
  ClientEventLog() = default;
  ~ClientEventLog() = default;

  std::atomic<ULONG> references_{0};
  mutable std::mutex lock_;
  std::vector<ClientEvent> events_;
};

}  // namespace yrel::session::testing
