/*
 * Brings up a session app on fake hardware and leaves a live root in the fixture. SetUp writes the
 * CLSID under the ProgID and registers both class objects before InitInstance runs, then creates
 * the root through the template server. TearDown goes backwards: the root is released, the class
 * objects are revoked, the app exits, and COM is closed last.
 */
#pragma once
// A session root over the hardware server's double: "Ketra.Document" hands
// out the double's document, the scan controller is the fake one, and every
// box is answered OK.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "dataserver/session/DarvoSessionApp.h"
#include "dataserver/session/DarvoSessionRoot.h"
#include "dataserver/session/DarvoTemplateServer.h"
#include "hardware/testing/doubles/FakeHardwareServer.h"
#include "interfaces/hardware/IHardware.h"
#include "platform/com/ClassObjects.h"
#include "platform/registry/Registry.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UiService.h"
#include "scan/testing/FakeYrelRastrion.h"

// The class object of "Ketra.Document": every instance is the double's document.
class FakeKetraDocumentFactory : public IClassFactory {
 public:
  explicit FakeKetraDocumentFactory(yrel::hardware::testing::FakeHardwareServer& server) : server_(server) {}
  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    *out = (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IClassFactory)) ? this : nullptr;
    return *out ? S_OK : E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP CreateInstance(IUnknown*, REFIID iid, void** out) override {
    // No new object is made: two creations share one document, so state set through one shows in
    // the other.
    return server_.Document()->QueryInterface(iid, out);
  }
  STDMETHODIMP LockServer(BOOL) override { return S_OK; }

 private:
  yrel::hardware::testing::FakeHardwareServer& server_;
};

class FakeHardwareSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    yrel::platform::TakeUiCalls();
    // Scripted before the app starts, so a box raised during InitInstance is answered as well.
    yrel::platform::AnswerEveryCall(IDOK);
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, "Ketra.Document\\CLSID", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    const char* clsid = "{FDF93F09-3E18-11D1-9D9B-00C04FC34C0D}";
    // A REG_SZ size counts the terminating zero: 38 characters give 39 bytes.
    RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(clsid), DWORD(std::strlen(clsid) + 1));
    RegCloseKey(key);
    ASSERT_EQ(CoRegisterClassObject(CLSID_KetraDocument, &factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                                    &ketraCookie),
              S_OK);
    ASSERT_EQ(yrel::scan::testing::FakeYrelRastrion::RegisterFactory(&rastrionCookie), S_OK);
    app = std::make_unique<CDarvoSessionApp>();
    ASSERT_TRUE(app->InitInstance());
    ASSERT_EQ(app->GetTemplateServer()->CreateInstance(nullptr, IID_IDarvo, reinterpret_cast<void**>(&darvo)), S_OK);
    // Same object as darvo, without a reference of its own; only darvo is released.
    root = static_cast<CDarvoSessionRoot*>(darvo);
  }
  void TearDown() override {
    // TearDown also runs after a failed ASSERT in SetUp, so each pointer and cookie may still be
    // zero here.
    if (darvo) darvo->Release();
    if (ketraCookie) CoRevokeClassObject(ketraCookie);
    if (rastrionCookie) yrel::scan::testing::FakeYrelRastrion::RevokeFactory(rastrionCookie);
    if (app) app->ExitInstance();
    app.reset();
    yrel::platform::ClearUiScript();
    CoUninitialize();
  }

  // Declared before the factory, which keeps a reference to it.
  yrel::hardware::testing::FakeHardwareServer server;
  FakeKetraDocumentFactory factory{server};
  DWORD ketraCookie = 0, rastrionCookie = 0;
  std::unique_ptr<CDarvoSessionApp> app;
  IDarvo* darvo = nullptr;
  CDarvoSessionRoot* root = nullptr;
};
