#pragma once
// The host of the FCS display server as the data server plays it in tests:
// a host window (the parent handed in with SetParentWindowHandle), a
// recording event handler (the client's IEventInterface: ThrowEvent,
// DISPID 1, and ThrowObjectPropertyChanged, DISPID 2) that notes each call
// with the thread it came on, and a message loop of its own.
//
// Owner: the test; AddRef and Release only count. Threads: made and
// pumped on the main thread; the handler records whatever thread calls it.
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/com/Dispatch.h"
#include "platform/win/WinUser.h"

namespace yrel::fcs::testing {

class TestHost : public IDispatch {
 public:
  struct Call {
    DISPID dispid = 0;
    LONG event = 0;
    std::string objectName;  // DISPID 2
    LONG property = 0;       // DISPID 2
    LONG parameter = 0;      // a long parameter, else 0
    bool onMainThread = false;
  };

  TestHost();
  ~TestHost();
  TestHost(const TestHost&) = delete;
  TestHost& operator=(const TestHost&) = delete;

  HWND Window() const { return m_window; }
  // The host window as the 32-bit handle SetParentWindowHandle takes.
  LONG WindowHandle() const { return static_cast<LONG>(reinterpret_cast<LONG_PTR>(m_window)); }
  std::vector<Call> Calls();
  void ClearCalls();
  // Dispatches messages until the condition holds or the turns are spent
  // (a turn waits up to 5 ms for a message); whether it held.
  bool PumpUntil(const std::function<bool()>& condition, int turns = 2000);
  // Dispatches what is queued now.
  static void Drain();

  STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
  STDMETHODIMP_(ULONG) AddRef() override { return ++m_references; }
  STDMETHODIMP_(ULONG) Release() override { return --m_references; }
  STDMETHODIMP GetTypeInfoCount(UINT* count) override;
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID dispid, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                      UINT*) override;

  ULONG References() const { return m_references; }

 private:
  HWND m_window = nullptr;
  ULONG m_references = 1;
  std::mutex m_lock;
  std::vector<Call> m_calls;
};

}  // namespace yrel::fcs::testing
