/*
 * Stands in for the server's client in tests: it owns a parent window, records incoming events and
 * runs the message loop. Invoke turns the two known event forms into Call records under the lock,
 * so events may come on threads other than the test's, and Calls hands out a copy. Drain and
 * PumpUntil work on the calling thread's queue, so they belong on the thread that made the window.
 */
#include "fcs/display/testing/TestHost.h"

#include "platform/base/ThreadObject.h"
#include "platform/com/Bstr.h"
#include "platform/com/Variant.h"
#include "platform/win/WindowStyles.h"

namespace yrel::fcs::testing {

namespace {

const VARIANT& Value(const VARIANT& arg) {
  // Follows one level of reference: a VT_BYREF | VT_VARIANT argument gives the inner variant,
  // while VT_BYREF | VT_I4 comes back unchanged.
  return arg.vt == (VT_BYREF | VT_VARIANT) && arg.pvarVal ? *arg.pvarVal : arg;
}

LONG LongOf(const VARIANT& arg) {
  VARIANT converted;
  VariantInit(&converted);
  // Text "12" gives 12, and what cannot convert gives 0, so a recorded 0 may also mean a failed
  // conversion.
  if (FAILED(VariantChangeType(&converted, &Value(arg), 0, VT_I4))) return 0;
  return converted.lVal;
}

}  // namespace

TestHost::TestHost() {
  m_window = CreateWindowExA(0, "STATIC", "Test host", WS_OVERLAPPEDWINDOW, 0, 0, 320, 200, nullptr, nullptr,
                             nullptr, nullptr);
}

TestHost::~TestHost() {
  if (m_window && IsWindow(m_window)) DestroyWindow(m_window);
}

std::vector<TestHost::Call> TestHost::Calls() {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_calls;
}

void TestHost::ClearCalls() {
  std::lock_guard<std::mutex> guard(m_lock);
  m_calls.clear();
}

void TestHost::Drain() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
    if (msg.message != WM_QUIT) DispatchMessageA(&msg);
}

bool TestHost::PumpUntil(const std::function<bool()>& condition, int turns) {
  for (int i = 0; i < turns; ++i) {
    if (condition()) return true;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    Drain();
  }
  // Looks once more, since the last Drain may have met the condition; with turns 0 this is the one
  // check.
  return condition();
}

STDMETHODIMP TestHost::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IDispatch)) {
    *object = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP TestHost::GetTypeInfoCount(UINT* count) {
  if (count) *count = 0;
  return S_OK;
}

STDMETHODIMP TestHost::Invoke(DISPID dispid, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                              UINT*) {
  if (result) VariantInit(result);
  Call call;
  call.dispid = dispid;
  call.onMainThread = yrel::platform::IsMainThread();
  // Arguments stand last first.
  const UINT count = params ? params->cArgs : 0;
  if (dispid == 1 && count == 2) {
    // ThrowEvent(5, 7) arrives as rgvarg[1] = 5 and rgvarg[0] = 7.
    call.event = LongOf(params->rgvarg[1]);
    call.parameter = LongOf(params->rgvarg[0]);
  } else if (dispid == 2 && count == 4) {
    call.event = LongOf(params->rgvarg[3]);
    const VARIANT& name = Value(params->rgvarg[2]);
    if (name.vt == VT_BSTR) call.objectName = yrel::com::BstrToUtf8(name.bstrVal);
    call.property = LongOf(params->rgvarg[1]);
    call.parameter = LongOf(params->rgvarg[0]);
  } else {
    return DISP_E_MEMBERNOTFOUND;
  }
  std::lock_guard<std::mutex> guard(m_lock);
  m_calls.push_back(call);
  return S_OK;
}

}  // namespace yrel::fcs::testing
