#pragma once
// ClientEventLog: the event handler a client hands to "Darvo.Document"
// (SetEventHandler) or to "Ketra.Document", or advises as the sink of an
// event dispinterface whose members 1 and 2 take the same arguments
// (_IHardwareEvent, _IYrelRastrionEvents): it answers ThrowEvent (DISPID 1,
// event and value) and ThrowObjectPropertyChanged (DISPID 2, event, object
// name, property and value) and keeps every call in order, with the thread
// it came on.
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
  // How the event (and property) number came: a 32-bit integer is VT_I4.
  VARTYPE eventType = VT_EMPTY, propertyType = VT_EMPTY;
  std::string object;     // property events only
  LONG propertyNumber = 0;
  VARTYPE valueType = VT_EMPTY;
  LONG value = 0;         // the parameter as an integer, when it is one
  std::thread::id thread;
};

class ClientEventLog final : public IDispatch {
 public:
  // `source`: the event interface it also answers as a sink; none by default.
  static CComPtr<ClientEventLog> Create(const IID& source = IID_NULL);

  std::vector<ClientEvent> Events() const;
  // Calls of one kind and number (and, for property events, object name)
  // whose numbers came as 32-bit integers, as the interface declares them.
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
  explicit ClientEventLog(const IID& source) : source_(source) {}
  ~ClientEventLog() = default;

  const IID source_;

  std::atomic<ULONG> references_{0};
  mutable std::mutex lock_;
  std::vector<ClientEvent> events_;
};

}  // namespace yrel::session::testing
