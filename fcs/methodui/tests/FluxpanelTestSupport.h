#pragma once
// What the method-development tests share: the libraries registered in the
// test's own registry, the FCS display server's root made by ProgID, a host
// root object and data server document that hand it out, and an event
// handler that records what it is told.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "fcs/display/testing/FcsUiCalls.h"
#include "fcs/methodui/link/FcsServerLink.h"
#include "fcs/methodui/link/FluxpanelModule.h"
#include "platform/afx/WinApp.h"
#include "platform/atl/AtlBase.h"
#include "platform/com/Bstr.h"
#include "platform/com/ClassObjects.h"
#include "platform/com/DispatchCall.h"
#include "platform/com/testing/CountedDispatch.h"
#include "platform/com/testing/ServerLibraries.h"
#include "platform/registry/Registry.h"
#include "platform/testing/TestHome.h"
#include "platform/win/WinUser.h"

namespace fluxpanel::testing {

inline VARIANT Long(LONG value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4, v.lVal = value;
  return v;
}
inline VARIANT Object(IDispatch* object) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_DISPATCH, v.pdispVal = object;
  return v;
}
inline VARIANT Text(const char* text) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BSTR, v.bstrVal = yrel::com::BstrFromUtf8(text);
  return v;
}

// Hands out what the window system has queued for this thread.
inline void Drain() {
  MSG msg;
  for (int i = 0; i < 10000 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

// The data server's document as Fluxpanel calls it: Corvisto (114) with the
// FCS display server's root, Options (18) with none, StopScan (42) stopped.
class DarvoStandIn final : public yrel::com::testing::CountedDispatch {
 public:
  STDMETHOD(Invoke)(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result, EXCEPINFO*, UINT*) override {
    calls.push_back(id);
    if (id == 114) {
      if (!result) return E_POINTER;
      result->vt = VT_DISPATCH;
      result->pdispVal = corvisto;
      if (corvisto) corvisto->AddRef();
      return S_OK;
    }
    if (id == 18) {
      result->vt = VT_DISPATCH, result->pdispVal = nullptr;
      return S_OK;
    }
    if (id == 42) {
      stopWait = params && params->cArgs == 1 ? params->rgvarg[0].dblVal : -1;
      result->vt = VT_I2, result->iVal = -1;
      return S_OK;
    }
    return DISP_E_MEMBERNOTFOUND;
  }
  IDispatch* corvisto = nullptr;
  std::vector<DISPID> calls;
  double stopWait = 0;
};

// The automation host's root object: ExternalDarvoObject (11).
class KqvStandIn final : public yrel::com::testing::CountedDispatch {
 public:
  STDMETHOD(Invoke)(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*, UINT*) override {
    if (id != 11) return DISP_E_MEMBERNOTFOUND;
    result->vt = VT_DISPATCH;
    result->pdispVal = darvo;
    if (darvo) darvo->AddRef();
    return S_OK;
  }
  IDispatch* darvo = nullptr;
};

// The host's IEventInterface: ThrowEvent (1) recorded with its VARIANT's type.
class EventRecorder final : public yrel::com::testing::CountedDispatch {
 public:
  struct Event {
    LONG number;
    VARTYPE vt;
  };
  STDMETHOD(Invoke)(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override {
    if (id != 1 || !params || params->cArgs != 2) return DISP_E_MEMBERNOTFOUND;
    VARIANT number;
    VariantInit(&number);
    if (FAILED(VariantChangeType(&number, &params->rgvarg[1], 0, VT_I4))) return DISP_E_TYPEMISMATCH;
    events.push_back({number.lVal, params->rgvarg[0].vt});
    return S_OK;
  }
  std::vector<Event> events;
};

// The FCS display server's root, made by ProgID from its library.
class CorvistoFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every test starts from the method database the server carries, not
    // from what an earlier test stored.
    std::remove((yrel::testing::TestHome() + "/METHODS/Methods.mdb").c_str());
    // Nor from message dialogs an earlier test noted and never looked at,
    // nor from the last settings and options earlier roots left in the
    // profiles.
    yrel::fcs::testing::NotedMessages().clear();
    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Gorm Kvist Pelm GmbH\\Fluxpanel");
    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Gorm Kvist Pelm GmbH\\Darvo");
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(CORVISTO_SERVER_PATH), S_OK);
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(u"Corvisto.Document", &clsid), S_OK);
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                               reinterpret_cast<void**>(&corvisto)),
              S_OK);
    darvo.corvisto = corvisto;
    kqv.darvo = &darvo;
  }
  void TearDown() override {
    darvo.corvisto = nullptr;
    corvisto.Release();
    Drain();
    CoFreeUnusedLibraries();
    CoUninitialize();
  }
  // The count of references the server's root holds now.
  ULONG RootReferences() {
    corvisto.p->AddRef();
    return corvisto.p->Release();
  }

  // The library's application object, and a server link bound to the
  // stand-in data server and the real display server.
  void MakeLink() {
    app = std::make_unique<CWinApp>("Fluxpanel");
    app->SetRegistryKey("Gorm Kvist Pelm GmbH");
    SetFluxpanelApp(app.get());
    link = std::make_unique<CFcsServerLink>();
    darvo.AddRef();
    link->darvo.AttachDispatch(&darvo);
    corvisto.p->AddRef();
    link->corvisto.AttachDispatch(corvisto.p);
  }
  void DropLink() {
    link.reset();
    SetFluxpanelApp(nullptr);
    app.reset();
  }

  CComPtr<IDispatch> corvisto;
  DarvoStandIn darvo;
  KqvStandIn kqv;
  std::unique_ptr<CWinApp> app;
  std::unique_ptr<CFcsServerLink> link;
};

}  // namespace fluxpanel::testing
