/*
 * Builds a fake stand, a document over it and a controller root, and hands each test the root's
 * four children. SetUp stops short of initializing, so a test can first change the devices or
 * check what the objects answer too early. The double logs the calls it receives; Initialize
 * empties that log, so Calls then counts only what the test itself caused.
 */
#pragma once
// The controller root over the hardware server double's standard stand and
// revolver, with its four children; Initialize is the test's to call.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "hardware/testing/doubles/FakeDocumentClass.h"
#include "hardware/testing/doubles/FakeHardwareServer.h"
#include "hardware/testing/doubles/FakeStandDevices.h"
#include "platform/registry/Registry.h"
#include "stand/controller/MicroscopeController.h"
#include "stand/controller/SettingsStore.h"
#include "stand/controller/StandValues.h"

namespace stativo::testing {

class StandObjects : public ::testing::Test {
 public:
  using Devices = yrel::hardware::testing::FakeStandDevices;

  // S_OK is required because S_FALSE would mean that COM was already initialized on this thread.
  void SetUp() override {
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    RegDeleteTreeA(HKEY_CURRENT_USER, CSettingsStore::kStoreKey);
    Stand().AddStandardStand();
    Stand().AddStandardRevolver();
    Stand().FindFilterSet("Tubelens")->filters = {{"Lens 1x"}, {"Lens KQV"}};
    Stand().FindFilterSet("NDD_NT1")->filters.push_back({"HAL Mirror"});
    document = std::make_unique<yrel::hardware::testing::FakeDocumentClass>(server);
    CComObject<CMicroscopeController>* object = nullptr;
    ASSERT_EQ(CComObject<CMicroscopeController>::CreateInstance(&object), S_OK);
    root = object;
    ASSERT_EQ(root->get_MicroscopeInfo(&info), S_OK);
    ASSERT_EQ(root->get_MicroscopeCtl(&ctl), S_OK);
    ASSERT_EQ(root->get_MicroscopeSettings(&settings), S_OK);
    ASSERT_EQ(root->get_MicroscopeMaintain(&maintain), S_OK);
  }
  // Interfaces must be released while COM is still up, so CoUninitialize comes last.
  void TearDown() override {
    info.Release();
    ctl.Release();
    settings.Release();
    maintain.Release();
    root.Release();
    document.reset();
    CoUninitialize();
  }
  void Initialize() {
    ASSERT_EQ(root->Initialize(), S_OK);
    server.calls.clear();
  }
  Devices& Stand() { return server.Stand(); }
  // Calls whose log name begins with prefix.
  int Calls(const std::string& prefix) const {
    int count = 0;
    // A match at index 0 means begins with: "HAL.put_b" counts both "HAL.put_bOn" and
    // "HAL.put_bRemote".
    for (const std::string& call : server.calls) count += call.rfind(prefix, 0) == 0 ? 1 : 0;
    return count;
  }
  static std::string Text(BSTR text) { return std::string(FromBstr(text)); }

  // Declared before the document, which is built on it, and so destroyed after it.
  yrel::hardware::testing::FakeHardwareServer server;
  std::unique_ptr<yrel::hardware::testing::FakeDocumentClass> document;
  CComPtr<IMicroscopeController> root;
  CComPtr<IMicroscopeInfo> info;
  CComPtr<IMicroscopeCtl> ctl;
  CComPtr<IMicroscopeSettings> settings;
  CComPtr<IMicroscopeMaintain> maintain;
};

}  // namespace stativo::testing
