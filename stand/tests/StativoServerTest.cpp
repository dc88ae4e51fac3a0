// The stand controller as its clients meet it: the built server library,
// registered in the test's registry and created by ProgID.
#include <gtest/gtest.h>

#include <string>

#include "hardware/testing/doubles/FakeDocumentClass.h"
#include "hardware/testing/doubles/FakeHardwareServer.h"
#include "hardware/testing/doubles/FakeStandDevices.h"
#include "interfaces/stand/Stativo.h"
#include "platform/atl/AtlBase.h"
#include "platform/com/ServerRegistry.h"
#include "platform/com/testing/ServerLibraries.h"
#include "platform/registry/Registry.h"

namespace {

// Each test registers the built library anew and then looks at it only through the registry and
// COM, so no server class is linked into the test itself.
class StativoServer : public ::testing::Test {
 protected:
  void SetUp() override {
    // S_OK is demanded and not just success: S_FALSE would mean that COM was already initialised
    // on this thread, for instance by a test that did not uninitialise it.
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(STATIVO_SERVER_PATH), S_OK);
  }
  void TearDown() override {
    // Unused libraries are released while COM is still initialised; after CoUninitialize the call
    // would come too late.
    CoFreeUnusedLibraries();
    CoUninitialize();
  }
  // Answers a marker text instead of failing, so a mismatch shows whether the key or the value was
  // absent. A null name reads the key's default value. The buffer holds 512 bytes, and a longer
  // value also ends as "<no value>".
  static std::string ReadValue(HKEY root, const std::string& key, const char* name) {
    char text[512] = {};
    DWORD size = sizeof text;
    HKEY opened = nullptr;
    if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return "<no key>";
    const LONG result = RegQueryValueExA(opened, name, nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size);
    RegCloseKey(opened);
    return result == ERROR_SUCCESS ? std::string(text) : "<no value>";
  }
};

TEST_F(StativoServer, RegistersTheControllerUnderBothProgIds) {
  const std::string key = "CLSID\\{FAA5AF91-1C25-11D4-A746-00104B4C7EAF}";
  EXPECT_EQ(ReadValue(HKEY_CLASSES_ROOT, key, nullptr), "Microscope Class");
  EXPECT_EQ(ReadValue(HKEY_CLASSES_ROOT, key + "\\InprocServer32", "ThreadingModel"), "Apartment");
  EXPECT_EQ(ReadValue(HKEY_CLASSES_ROOT, key + "\\ProgID", nullptr), "STATIVO.Microscope.1");
  EXPECT_EQ(ReadValue(HKEY_CLASSES_ROOT, key + "\\VersionIndependentProgID", nullptr), "STATIVO.Microscope");
  EXPECT_EQ(ReadValue(HKEY_CLASSES_ROOT, "STATIVO.Microscope\\CurVer", nullptr), "STATIVO.Microscope.1");
  HKEY programmable = nullptr;
  EXPECT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, (key + "\\Programmable").c_str(), 0, KEY_READ, &programmable),
            ERROR_SUCCESS);
  // The check above does not stop the test, so the handle may still be null here.
  if (programmable) RegCloseKey(programmable);
  for (const char16_t* progId : {u"STATIVO.Microscope", u"STATIVO.Microscope.1"}) {
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(progId, &clsid), S_OK);
    EXPECT_EQ(clsid, CLSID_MicroscopeController);
  }
  // The children are described in the library only.
  std::string path;
  // The class id is known to clients, yet no in-process server is registered for it; such an
  // object is reached through the controller instead.
  EXPECT_EQ(yrel::com::InprocServerPath(CLSID_MicroscopeInfo, &path), REGDB_E_CLASSNOTREG);
}

TEST_F(StativoServer, ClientsCreateTheControllerAndReachItsChildren) {
  CComPtr<IMicroscopeController> controller;
  ASSERT_EQ(controller.CoCreateInstance(u"STATIVO.Microscope"), S_OK);
  CComPtr<IMicroscopeSettings> settings;
  ASSERT_EQ(controller->get_MicroscopeSettings(&settings), S_OK);
  CComPtr<IMicroscopeSettings> asked;
  // The query stores an added reference straight into the empty smart pointer, which releases it
  // later. Comparing the raw pointers shows that the property and the query lead to one settings
  // interface.
  ASSERT_EQ(controller->QueryInterface(IID_IMicroscopeSettings, reinterpret_cast<void**>(&asked)), S_OK);
  EXPECT_EQ(asked.p, settings.p);
  // By name, as a macro reaches it.
  CComDispatchDriver driver(controller.p);
  CComVariant info;
  ASSERT_EQ(driver.GetPropertyByName(u"MicroscopeInfo", &info), S_OK);
  EXPECT_EQ(info.vt, VT_DISPATCH);
}

TEST_F(StativoServer, InitializeConnectsToTheHardwareServerAndTheEndDisconnects) {
  yrel::hardware::testing::FakeHardwareServer server{yrel::hardware::testing::FakeHardwareServer::Role::kStand};
  server.Stand().AddStandardStand();
  {
    // The inner scope ends the controller before the last check, while the fake server, declared
    // outside, is still there to be asked for its sinks.
    CComPtr<IMicroscopeController> controller;
    ASSERT_EQ(controller.CoCreateInstance(u"STATIVO.Microscope"), S_OK);
    // Without the hardware server the creation error comes back.
    EXPECT_TRUE(FAILED(controller->Initialize()));
    // From here on the document can be created. The same controller is used again, so a failed
    // Initialize must not keep a later one from succeeding.
    yrel::hardware::testing::FakeDocumentClass document(server);
    ASSERT_EQ(controller->Initialize(), S_OK);
    EXPECT_EQ(document.Creations(), 1);
    EXPECT_EQ(server.AdvisedSinks(), 1u);
    ASSERT_EQ(controller->DeInitialize(), S_OK);
    // DeInitialize leaves the sink advised; it goes only when the controller itself is released at
    // the end of this scope.
    EXPECT_EQ(server.AdvisedSinks(), 1u);
    // Hardware events are taken while the controller lives.
    ASSERT_EQ(server.FirePropertyEvent(eEventShutter, "Shutter Auflicht", 1, CComVariant(static_cast<LONG>(2))),
              S_OK);
  }
  EXPECT_EQ(server.AdvisedSinks(), 0u);
}

}  // namespace
