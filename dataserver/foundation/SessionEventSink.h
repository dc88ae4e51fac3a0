#pragma once
// CSessionEventSink: receives the events of one connection point of the
// scan controller (_IYrelRastrionEvents) or the hardware server
// (_IHardwareEvent) and hands them to its target (a server's root): DISPID
// 1 (event, parameter) as a plain event on the firing thread, DISPID 2
// (event, object name, property, parameter) as a property event, which the
// target moves to the main thread. Every other DISPID is ignored.
//
// Owner: the target, holding the first reference. A source firing on
// another thread holds the sink for the length of an event, also one that
// began before Unadvise, so a sink made with new ends through Drop: Unadvise,
// Detach (the target gets nothing more once an event in progress elsewhere
// has returned) and the owner's Release. It holds the source it is advised
// on until Unadvise. Threads: Advise, Unadvise and Detach on the main
// thread; Invoke on the source's threads.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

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

  CSessionEventSink(REFIID events, IEventSinkTarget& target) : m_events(events), m_target(&target) {}
  ~CSessionEventSink() { Unadvise(); }
  // Ends a sink made with new: the deleter of its owner's unique_ptr.
  struct Drop {
    void operator()(CSessionEventSink* sink) const;
  };
  CSessionEventSink(const CSessionEventSink&) = delete;
  CSessionEventSink& operator=(const CSessionEventSink&) = delete;

  // Advises on the source's connection point of the sink's events (an
  // earlier connection is first undone).
  HRESULT Advise(IUnknown* source);
  HRESULT Unadvise();
  BOOL IsAdvised() const { return m_cookie != kNotAdvised; }
  // No event reaches the target any more; returns once the events other
  // threads are handing it have returned (one on this thread may go on), so
  // the target's handling there must not wait for the calling thread.
  void Detach();

  STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;
  STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID dispid, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override;

 private:
  IID m_events;
  std::atomic<ULONG> m_references{1};
  std::mutex m_lock;
  std::condition_variable m_returned;
  IEventSinkTarget* m_target;               // null once detached
  std::vector<std::thread::id> m_handing;  // threads inside the target
  IUnknown* m_source = nullptr;  // counted while advised
  DWORD m_cookie = kNotAdvised;
};
