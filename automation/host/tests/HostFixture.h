#pragma once
// The automation host's application object in a test process: made and
// started as the server library does, with every box answered from the UI
// script and the macro engine's log fresh; and an event sink as a client
// advises it on the external entry object.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "automation/host/KqvVbaApp.h"
#include "interfaces/automation/IKqvApplication.h"
#include "platform/atl/AtlBase.h"
#include "platform/base/ThreadObject.h"
#include "platform/com/Bstr.h"
#include "platform/com/testing/ServerLibraries.h"
#include "platform/registry/Registry.h"
#include "platform/vba/ApcControl.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UiService.h"
#include "platform/win/WinUser.h"

namespace kqv::testing {

// Every message waiting in the thread's queue.
inline void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

// One IDispatch::Invoke as a late-binding client makes it, arguments last
// first; the exception's texts are freed unless the caller takes them.
inline HRESULT Call(IDispatch* object, DISPID dispid, WORD flags, const std::vector<CComVariant>& args,
                    VARIANT* result, EXCEPINFO* error = nullptr) {
  std::vector<VARIANT> values(args.begin(), args.end());  // shallow: the list keeps them
  DISPID named = DISPID_PROPERTYPUT;
  DISPPARAMS params{values.empty() ? nullptr : values.data(), nullptr, static_cast<UINT>(values.size()), 0};
  if (flags == DISPATCH_PROPERTYPUT) params.rgdispidNamedArgs = &named, params.cNamedArgs = 1;
  EXCEPINFO ignored{};
  const HRESULT hr = object->Invoke(dispid, IID_NULL, 0, flags, &params, result, error ? error : &ignored, nullptr);
  if (!error) {
    SysFreeString(ignored.bstrSource);
    SysFreeString(ignored.bstrDescription);
    SysFreeString(ignored.bstrHelpFile);
  }
  return hr;
}

// By-reference arguments on the caller's variables (16-bit, 32-bit, yes/no).
inline CComVariant RefVariant(VARTYPE vt, void* value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BYREF | vt;
  v.byref = value;
  return CComVariant(v);
}
inline CComVariant RefI2(SHORT* value) { return RefVariant(VT_I2, value); }
inline CComVariant RefI4(LONG* value) { return RefVariant(VT_I4, value); }
inline CComVariant RefBool(VARIANT_BOOL* value) { return RefVariant(VT_BOOL, value); }

inline std::vector<std::string> Shown() {
  std::vector<std::string> texts;
  for (const auto& call : yrel::platform::TakeUiCalls()) texts.push_back(call.text);
  return texts;
}

// A client's sink of _IKqvApplicationEvents: each call as "ThrowEvent(n,p)"
// or "ThrowPropertyEvent(n,name,p,value)".
class EventSink final : public IDispatch {
 public:
  STDMETHOD(QueryInterface)(REFIID iid, void** out) override {
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID__IKqvApplicationEvents) {
      *out = this;
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHOD_(ULONG, AddRef)() override { return ++refs; }
  STDMETHOD_(ULONG, Release)() override { return --refs; }
  STDMETHOD(GetTypeInfoCount)(UINT*) override { return E_NOTIMPL; }
  STDMETHOD(GetTypeInfo)(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHOD(GetIDsOfNames)(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHOD(Invoke)(DISPID id, REFIID, LCID, WORD, DISPPARAMS* p, VARIANT*, EXCEPINFO*, UINT*) override {
    std::lock_guard<std::mutex> guard(lock);
    auto text = [](const VARIANT& v) {
      VARIANT copy;
      VariantInit(&copy);
      if (v.vt == VT_EMPTY) return std::string("empty");
      if (FAILED(VariantChangeType(&copy, &v, 0, VT_BSTR))) return std::string("?");
      std::string s = yrel::com::BstrToUtf8(copy.bstrVal);
      VariantClear(&copy);
      return s;
    };
    // Arguments stand last first.
    if (id == 1 && p->cArgs == 2)
      events.push_back("ThrowEvent(" + text(p->rgvarg[1]) + "," + text(p->rgvarg[0]) + ")");
    else if (id == 2 && p->cArgs == 4)
      events.push_back("ThrowPropertyEvent(" + text(p->rgvarg[3]) + "," + text(p->rgvarg[2]) + "," +
                       text(p->rgvarg[1]) + "," + text(p->rgvarg[0]) + ")");
    else
      events.push_back("?" + std::to_string(id));
    return fail ? E_FAIL : S_OK;
  }
  std::vector<std::string> Take() {
    std::lock_guard<std::mutex> guard(lock);
    std::vector<std::string> taken;
    taken.swap(events);
    return taken;
  }
  std::mutex lock;
  std::vector<std::string> events;
  ULONG refs = 1;
  bool fail = false;
};

class HostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The user's settings and the class keys as a process of its own starts
    // with them: empty (the machine keys keep the suite's installed instrument).
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_CLASSES_ROOT}) ASSERT_EQ(RegDeleteTreeA(root, nullptr), ERROR_SUCCESS);
    const HRESULT com = CoInitialize(nullptr);
    comEntered = SUCCEEDED(com);
    ASSERT_EQ(com, S_OK) << "the thread is still in COM from an earlier test";
    // The host's dialogs hold controls of the outside library.
    ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(OUTSIDE_CONTROLS_PATH), S_OK);
    yrel::vba::ResetEngine();
    yrel::platform::TakeUiCalls();
    yrel::platform::AnswerEveryCall(IDOK);
    app = std::make_unique<CKqvVbaApp>();
  }
  void TearDown() override {
    if (app && app->IsStarted()) app->ExitInstance();
    app.reset();
    Pump();
    CoFreeUnusedLibraries();
    yrel::platform::ClearUiScript();
    yrel::vba::ResetEngine();
    if (comEntered) CoUninitialize();
  }
  void Start() { ASSERT_TRUE(app->InitInstance()); }

  std::unique_ptr<CKqvVbaApp> app;
  bool comEntered = false;
};

}  // namespace kqv::testing
