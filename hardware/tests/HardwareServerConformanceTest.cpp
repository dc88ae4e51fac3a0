// What a client relies on of the hardware server's document, its hardware
// objects and system information: the double under hardware/testing and the
// server itself (booted on the simulated instrument) answer the same.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "hardware/testing/doubles/FakeHardwareServer.h"
#include "interfaces/hardware/IHardware.h"
#include "interfaces/hardware/ISystemInfo.h"
#include "platform/atl/AtlBase.h"
#include "platform/com/testing/ServerLibraries.h"
#include "platform/instrument/install/InstrumentInstall.h"
#include "platform/instrument/SimulatedBoard.h"
#include "platform/registry/Registry.h"
#include "platform/testing/TestHome.h"

namespace {

// One implementation of the hardware server, with or without its hardware objects.
class ServerUnderTest {
 public:
  virtual ~ServerUnderTest() = default;
  virtual void Start(bool withHardwareObjects) = 0;
  virtual IDispatch* Document() = 0;
};

class Double final : public ServerUnderTest {
 public:
  void Start(bool withHardwareObjects) override {
    server_.hasHardwareObjects = withHardwareObjects;
    server_.bootMode = withHardwareObjects ? 1 : 0;  // booted as the server is below
  }
  IDispatch* Document() override { return server_.Document(); }

 private:
  yrel::hardware::testing::FakeHardwareServer server_;
};

class Server final : public ServerUnderTest {
 public:
  void Start(bool withHardwareObjects) override {
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    initialised_ = true;
    ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(KETRA_SERVER_PATH), S_OK);
    ASSERT_EQ(document_.CoCreateInstance(u"Ketra.Document"), S_OK);
    if (!withHardwareObjects) return;
    const std::string home = yrel::testing::TestHome();
    ASSERT_TRUE(yrel::instrument::InstallSimulatedInstrument(home));
    yrel::instrument::SimulatedBoard::Instance().Reset();
    VARIANT_BOOL booted = VARIANT_FALSE;
    ASSERT_EQ(document_->bBootAll(1, &booted), S_OK);
    ASSERT_EQ(booted, VARIANT_TRUE);
  }
  IDispatch* Document() override { return document_; }
  ~Server() override {
    if (document_) {
      VARIANT_BOOL ok;
      document_->bBootAll(0, &ok);
    }
    document_.Release();
    if (initialised_) {
      CoFreeUnusedLibraries();
      CoUninitialize();
    }
  }

 private:
  CComPtr<IKetra> document_;
  bool initialised_ = false;
};

struct Implementation {
  const char* name;
  std::function<std::unique_ptr<ServerUnderTest>()> make;
};

HRESULT CallMethod(IDispatch* object, DISPID member, VARIANT* result) {
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  return object->Invoke(member, IID_NULL, 0, DISPATCH_METHOD, &none, result, nullptr, nullptr);
}

class HardwareServerConformance : public ::testing::TestWithParam<Implementation> {
 protected:
  void Start(bool withHardwareObjects) {
    server = GetParam().make();
    server->Start(withHardwareObjects);
  }
  // The hardware objects as a client reaches them: DISPID 3 of the document.
  CComPtr<IHardware> Hardware() {
    CComVariant objects;
    EXPECT_EQ(CallMethod(server->Document(), 3, &objects), S_OK);
    EXPECT_EQ(objects.vt, VT_DISPATCH);
    CComPtr<IHardware> hardware;
    if (objects.vt == VT_DISPATCH && objects.pdispVal)
      objects.pdispVal->QueryInterface(__uuidof(IHardware), reinterpret_cast<void**>(&hardware));
    return hardware;
  }
  std::unique_ptr<ServerUnderTest> server;
};

TEST_P(HardwareServerConformance, TheDocumentNamesItsHardwareObjectsMember) {
  Start(true);
  if (HasFatalFailure()) return;
  LPOLESTR name = const_cast<LPOLESTR>(u"pHardwareObjects");
  DISPID id = -1;
  ASSERT_EQ(server->Document()->GetIDsOfNames(IID_NULL, &name, 1, 0, &id), S_OK);
  EXPECT_EQ(id, 3);
}

TEST_P(HardwareServerConformance, WithoutHardwareObjectsTheDocumentAnswersNone) {
  Start(false);
  if (HasFatalFailure()) return;
  CComVariant objects;
  ASSERT_EQ(CallMethod(server->Document(), 3, &objects), S_OK);
  EXPECT_TRUE(objects.vt == VT_EMPTY || (objects.vt == VT_DISPATCH && objects.pdispVal == nullptr));
}

TEST_P(HardwareServerConformance, TheHardwareObjectsTellTheImageAxes) {
  Start(true);
  if (HasFatalFailure()) return;
  CComPtr<IHardware> hardware = Hardware();
  ASSERT_TRUE(hardware);
  BOOL exchange = 7, mirrorX = 7, mirrorY = 7;
  EXPECT_EQ(hardware->GetImageAxisState(nullptr, &mirrorX, &mirrorY), E_POINTER);
  ASSERT_EQ(hardware->GetImageAxisState(&exchange, &mirrorX, &mirrorY), S_OK);
  for (BOOL axis : {exchange, mirrorX, mirrorY}) EXPECT_TRUE(axis == 0 || axis == 1 || axis == -1) << axis;
}

TEST_P(HardwareServerConformance, TheSystemInformationTellsTheStand) {
  Start(true);
  if (HasFatalFailure()) return;
  CComPtr<IHardware> hardware = Hardware();
  ASSERT_TRUE(hardware);
  EXPECT_EQ(hardware->get_pSystemInfo(nullptr), E_POINTER);
  CComPtr<IDispatch> info;
  ASSERT_EQ(hardware->get_pSystemInfo(&info), S_OK);
  ASSERT_TRUE(info);
  CComPtr<ISystemInfo> typed;
  EXPECT_EQ(info->QueryInterface(__uuidof(ISystemInfo), reinterpret_cast<void**>(&typed)), S_OK);
  CComVariant ulvi;
  ASSERT_EQ(CallMethod(info, 9, &ulvi), S_OK);
  EXPECT_EQ(ulvi.vt, VT_I2);
}

TEST_P(HardwareServerConformance, TheBootModeFollowsTheBootCalls) {
  Start(true);
  if (HasFatalFailure()) return;
  CComVariant mode;
  ASSERT_EQ(CallMethod(server->Document(), 5, &mode), S_OK);  // lBootMode
  ASSERT_EQ(mode.vt, VT_I4);
  EXPECT_EQ(mode.lVal, 1);
  CComDispatchDriver document(server->Document());
  CComVariant deleted;
  ASSERT_EQ(document.InvokeN(4, {CComVariant(LONG(0))}, &deleted), S_OK);  // bBootAll(0)
  EXPECT_EQ(deleted.vt, VT_BOOL);
  EXPECT_EQ(deleted.boolVal, VARIANT_TRUE);
  mode.Clear();
  ASSERT_EQ(CallMethod(server->Document(), 5, &mode), S_OK);
  EXPECT_EQ(mode.lVal, 0);
}

TEST_P(HardwareServerConformance, TheSystemInformationTellsTheInstrumentKindsAndTheObjectsFireEvents) {
  Start(true);
  if (HasFatalFailure()) return;
  CComPtr<IHardware> hardware = Hardware();
  ASSERT_TRUE(hardware);
  CComPtr<IDispatch> info;
  ASSERT_EQ(hardware->get_pSystemInfo(&info), S_OK);
  for (DISPID kind : {16, 17}) {  // bIsFCS, bIsKQV
    CComVariant answer;
    ASSERT_EQ(CallMethod(info, kind, &answer), S_OK) << kind;
    EXPECT_EQ(answer.vt, VT_I2) << kind;
    // Yes is non-zero (the server answers 1, the double -1); clients test for 0.
    EXPECT_TRUE(answer.iVal == 0 || answer.iVal == 1 || answer.iVal == -1) << kind;
  }
  CComPtr<IConnectionPointContainer> container;
  ASSERT_EQ(hardware->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container)), S_OK);
  CComPtr<IConnectionPoint> point;
  EXPECT_EQ(container->FindConnectionPoint(IID__IHardwareEvent, &point), S_OK);
  EXPECT_TRUE(point);
}

INSTANTIATE_TEST_SUITE_P(Implementations, HardwareServerConformance,
                         ::testing::Values(Implementation{"Double", [] { return std::make_unique<Double>(); }},
                                           Implementation{"Server", [] { return std::make_unique<Server>(); }}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
