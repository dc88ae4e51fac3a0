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
#include "interfaces/hardware/IPhotoDetector.h"
#include "interfaces/hardware/IYrelDsp.h"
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
  void Start(bool withHardwareObjects) override { server_.hasHardwareObjects = withHardwareObjects; }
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

// The DISPID of a member of a declared device interface.
template <class I>
DISPID Member(const char* name) {
  for (const auto& member : yrel::com::DispatchTableOf<I>::Get().Members())
    if (member.name == name) return member.dispid;
  return DISPID_UNKNOWN;
}

TEST_P(HardwareServerConformance, EveryDeviceCollectionAnswersAndAMissingNameGivesNothing) {
  Start(true);
  if (HasFatalFailure()) return;
  CComPtr<IHardware> hardware = Hardware();
  ASSERT_TRUE(hardware);
  struct Kind {
    HRESULT (IHardware::*getter)(IDispatch**);
    DISPID count, item;
  } kinds[] = {
      {&IHardware::get_pPhotoDetectors, 4, 6}, {&IHardware::get_pFilterSets, 1, 3}, {&IHardware::get_pIntegrators, 4, 6},
      {&IHardware::get_pPinholes, 6, 8},       {&IHardware::get_pAmplifiers, 4, 6}, {&IHardware::get_pSwitches, 2, 3},
      {&IHardware::get_pCollimators, 4, 6},    {&IHardware::get_pLasers, 7, 9},     {&IHardware::get_pScanner, 2, 4},
      {&IHardware::get_pDACs, 5, 7},           {&IHardware::get_pServos, 5, 7},     {&IHardware::get_pShutters, 2, 4},
      {&IHardware::get_pLamps, 6, 8},          {&IHardware::get_pHighResFoc, 4, 6}, {&IHardware::get_pFocus, 9, 11},
      {&IHardware::get_pObjectiveRevolvers, 2, 3},
  };
  for (const Kind& kind : kinds) {
    CComPtr<IDispatch> collection;
    ASSERT_EQ((hardware.p->*kind.getter)(&collection), S_OK);
    ASSERT_TRUE(collection);
    CComVariant count;
    ASSERT_EQ(CallMethod(collection, kind.count, &count), S_OK);
    ASSERT_EQ(count.ChangeType(VT_I4), S_OK);
    EXPECT_GE(count.lVal, 0);
    CComVariant name("No such device"), item;
    DISPPARAMS args{&name, nullptr, 1, 0};
    ASSERT_EQ(collection->Invoke(kind.item, IID_NULL, 0, DISPATCH_METHOD, &args, &item, nullptr, nullptr), S_OK);
    EXPECT_TRUE(item.vt == VT_EMPTY || (item.vt == VT_DISPATCH && item.pdispVal == nullptr));
  }
  CComPtr<IDispatch> lines;
  ASSERT_EQ(hardware->get_pLaserLines(&lines), S_OK);
  CComVariant lineCount;
  ASSERT_EQ(CallMethod(lines, 1, &lineCount), S_OK);
  EXPECT_EQ(Member<IPhotoDetector>("pItem"), 6);
}

TEST_P(HardwareServerConformance, TheSignalProcessorIsFoundByName) {
  Start(true);
  if (HasFatalFailure()) return;
  CComPtr<IHardware> hardware = Hardware();
  ASSERT_TRUE(hardware);
  CComPtr<IDispatch> collection;
  ASSERT_EQ(hardware->get_pDsps(&collection), S_OK);
  CComPtr<IYrelDsps> dsps;
  ASSERT_EQ(collection->QueryInterface(__uuidof(IYrelDsps), reinterpret_cast<void**>(&dsps)), S_OK);
  CComPtr<IYrelDsp> dsp, missing;
  ASSERT_EQ(dsps->ItemFromName(CComBSTR("Dsp1"), &dsp), S_OK);
  ASSERT_TRUE(dsp);
  EXPECT_TRUE(FAILED(dsps->ItemFromName(CComBSTR("Dsp9"), &missing)) || !missing);
  CComPtr<IYrelDspGrabBuffers> buffers;
  EXPECT_EQ(dsp->QueryInterface(__uuidof(IYrelDspGrabBuffers), reinterpret_cast<void**>(&buffers)), S_OK);
  CComPtr<IDispatch> info;
  ASSERT_EQ(hardware->get_pSystemInfo(&info), S_OK);
  CComVariant fibre;
  ASSERT_EQ(CallMethod(info, 27, &fibre), S_OK);
  EXPECT_EQ(fibre.vt, VT_I2);
}

INSTANTIATE_TEST_SUITE_P(Implementations, HardwareServerConformance,
                         ::testing::Values(Implementation{"Double", [] { return std::make_unique<Double>(); }},
                                           Implementation{"Server", [] { return std::make_unique<Server>(); }}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
