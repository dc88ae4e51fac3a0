// A client's view of the scan controller: "Rastrion.YrelRastrion" created by
// ProgID beside the booted hardware server, scanning the simulated instrument.
#include <gtest/gtest.h>

#include <utility>

#include <string>

#include "dataserver/image/ImageDataBridge.h"
#include "interfaces/scan/YrelRastrion.h"
#include "platform/atl/AtlBase.h"
#include "platform/base/Clock.h"
#include "platform/com/Bstr.h"
#include "platform/win/UiService.h"
#include "scan/hardware/tests/KetraSession.h"

namespace {

// Waits (yielding) until the condition holds or the unit has produced
// `lines` more lines without it.
template <class Condition>
bool Within(uint64_t lines, Condition condition) {
  auto& board = yrel::instrument::SimulatedBoard::Instance();
  const uint64_t limit = board.LinesProduced() + lines;
  for (;;) {
    if (condition()) return true;
    if (board.LinesProduced() > limit && !condition()) return false;
    Sleep(1);
  }
}

bool Scanning(IYrelRastrion* rastrion) {
  BOOL scanning = 0;
  return SUCCEEDED(rastrion->IsScanning(&scanning)) && scanning == VARIANT_TRUE;
}

class RastrionServer : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(session.Boot());
    ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(RASTRION_SERVER_PATH), S_OK);
    ASSERT_EQ(rastrion.CoCreateInstance(u"Rastrion.YrelRastrion"), S_OK);
    yrel::instrument::SimulatedBoard::Instance().SetUnpaced(true);
  }
  void TearDown() override {
    if (rastrion) rastrion->Initialize(nullptr);
    rastrion.Release();
    yrel::instrument::SimulatedBoard::Instance().SetUnpaced(false);
    yrel::platform::TakeUiCalls();
  }
  KetraSession session;
  CComPtr<IYrelRastrion> rastrion;
};

TEST_F(RastrionServer, WithoutAnEngineEveryScanningMemberRefuses) {
  BOOL flag = 5;
  LONG state = 5;
  EXPECT_EQ(rastrion->StartContinuousGrab(), E_ACCESSDENIED);
  EXPECT_EQ(rastrion->StartSingleGrab(), E_ACCESSDENIED);
  EXPECT_EQ(rastrion->Stop(), E_FAIL);
  EXPECT_EQ(rastrion->Finish(), E_FAIL);
  EXPECT_EQ(rastrion->IsScanning(&flag), E_FAIL);
  EXPECT_EQ(rastrion->GetScanState(&state), E_FAIL);
  EXPECT_EQ(rastrion->SetDestinationImage(0, eDestinationImageXyzt, nullptr), E_FAIL);
  EXPECT_EQ(rastrion->IsScanning(nullptr), E_INVALIDARG);
  IDispatch* child = reinterpret_cast<IDispatch*>(1);
  EXPECT_EQ(rastrion->get_ScanParameters(&child), E_FAIL) << "the children are not built";
  EXPECT_EQ(child, nullptr);
  EXPECT_EQ(rastrion->get_ScanParameters(nullptr), E_POINTER);
  EXPECT_EQ(rastrion->Initialize(nullptr), S_OK) << "a null document tears down";
}

TEST_F(RastrionServer, AutomationReachesTheMembersByTheirDispatchIds) {
  const struct {
    const char16_t* name;
    DISPID id;
  } members[] = {{u"Initialize", 0},   {u"ScanParameters", 1},  {u"ScanHardwareInfo", 4},
                 {u"OldRastrion", 10}, {u"SetDestinationImage", 11}, {u"StartContinuousGrab", 21},
                 {u"Stop", 23},        {u"IsScanning", 30},      {u"GetScanState", 32}};
  CComQIPtr<IDispatch> automation(rastrion);
  ASSERT_TRUE(automation);
  for (const auto& member : members) {
    LPOLESTR name = const_cast<LPOLESTR>(member.name);
    DISPID id = -99;
    EXPECT_EQ(automation->GetIDsOfNames(IID_NULL, &name, 1, 0, &id), S_OK);
    EXPECT_EQ(id, member.id);
  }
  // Stop by DISPID: refused without an engine, done with one.
  DISPPARAMS none = {nullptr, nullptr, 0, 0};
  EXPECT_NE(automation->Invoke(23, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr), S_OK);
  VARIANT document;
  document.vt = VT_UNKNOWN;
  document.punkVal = session.Document();
  DISPPARAMS initialize = {&document, nullptr, 1, 0};
  ASSERT_EQ(automation->Invoke(0, IID_NULL, 0, DISPATCH_METHOD, &initialize, nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(automation->Invoke(23, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr), S_OK);
}

TEST_F(RastrionServer, TheProgressOfAScanIsAnsweredByTheEngineItWasInitialisedWith) {
  double value = 5;
  LONG y = 5, z = 5, time = 5, track = 5, channel = 5, average = 5, cycle = 5;
  EXPECT_EQ(rastrion->GetProgress(&value), E_FAIL);
  EXPECT_EQ(rastrion->GetProgressCoordinates(&y, &z, &time, &track, &channel, &average, &cycle), E_FAIL);
  EXPECT_EQ(rastrion->GetProgressRemainingTime(&value), E_FAIL);
  EXPECT_EQ(rastrion->GetProgressTotalTime(&value), E_FAIL);
  EXPECT_EQ(rastrion->GetProgress(nullptr), E_INVALIDARG);
  ASSERT_EQ(rastrion->Initialize(session.Document()), S_OK);
  ASSERT_EQ(rastrion->GetProgress(&value), S_OK);
  EXPECT_EQ(value, 0.0) << "nothing grabbed";
  // Every coordinate may be left out; the scan job asks without the track.
  ASSERT_EQ(rastrion->GetProgressCoordinates(&y, &z, &time, nullptr, &channel, &average, &cycle), S_OK);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(cycle, 0);
  ASSERT_EQ(rastrion->GetProgressRemainingTime(&value), S_OK);
  EXPECT_EQ(value, -1.0) << "no scan, no time";
  ASSERT_EQ(rastrion->GetProgressTotalTime(&value), S_OK);
  EXPECT_EQ(value, -1.0);
  EXPECT_EQ(rastrion->GetProgressTotalTime(nullptr), E_INVALIDARG);
  CComQIPtr<IDispatch> automation(rastrion);
  for (const auto& [name, id] : {std::pair<const char16_t*, DISPID>{u"GetProgress", 100},
                                 {u"GetProgressCoordinates", 102},
                                 {u"GetProgressRemainingTime", 105},
                                 {u"GetProgressTotalTime", 106}}) {
    LPOLESTR text = const_cast<LPOLESTR>(name);
    DISPID found = -99;
    EXPECT_EQ(automation->GetIDsOfNames(IID_NULL, &text, 1, 0, &found), S_OK);
    EXPECT_EQ(found, id);
  }
}

// A data server image store of 128 x 16 8-bit samples behind its bridge.
struct BridgedImage {
  BridgedImage() {
    store = new CImageDataStore;
    const int types[] = {1};
    ok = store->Allocate(1, 1, 1, 16, 128, types, 0, nullptr) == 1 && CreateImageDataBridge(&bridge) == S_OK;
    if (ok) {
      bridge->SetStore(store);
      ok = bridge->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&image)) == S_OK;
    }
  }
  ~BridgedImage() {
    if (image) image->Release();
    if (store) store->Release();
  }
  CImageDataStore* store = nullptr;
  CImageDataBridge* bridge = nullptr;
  IUnknown* image = nullptr;
  bool ok = false;
};

TEST_F(RastrionServer, InitializedWithTheBootedHardwareServerItBindsImagesAndGuardsItsScans) {
  ASSERT_EQ(rastrion->Initialize(session.Document()), S_OK);
  LONG state = -1;
  ASSERT_EQ(rastrion->GetScanState(&state), S_OK);
  EXPECT_EQ(state, 0) << "ready";
  BOOL flag = 5;
  ASSERT_EQ(rastrion->IsScanning(&flag), S_OK);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(rastrion->Stop(), S_OK) << "nothing to stop";
  // No parameter set has been given a scan geometry: the engine refuses to start.
  EXPECT_EQ(rastrion->StartContinuousGrab(), E_FAIL);
  BridgedImage image;
  ASSERT_TRUE(image.ok);
  ASSERT_EQ(rastrion->SetDestinationImage(0, eDestinationImageXyzt, image.image), S_OK);
  EXPECT_EQ(rastrion->StartContinuousGrab(), E_UNEXPECTED) << "no scan mode: the bound image gets no job";
  EXPECT_FALSE(Scanning(rastrion));
  EXPECT_FALSE(yrel::instrument::SimulatedBoard::Instance().Scanning());
  ASSERT_EQ(rastrion->SetDestinationImage(0, eDestinationImageXyzt, nullptr), S_OK);
  // A second Initialize makes a new engine; a null one leaves none.
  ASSERT_EQ(rastrion->Initialize(session.Document()), S_OK);
  ASSERT_EQ(rastrion->GetScanState(&state), S_OK);
  ASSERT_EQ(rastrion->Initialize(nullptr), S_OK);
  EXPECT_EQ(rastrion->GetScanState(&state), E_FAIL);
}

}  // namespace

TEST_F(RastrionServer, TheHardwareInformationFollowsTheEngineItWasMadeFor) {
  CComPtr<IDispatch> child;
  ASSERT_EQ(rastrion->get_ScanHardwareInfo(&child), S_OK);
  CComPtr<IYrelScanHardwareInfo> info;
  ASSERT_EQ(child->QueryInterface(__uuidof(IYrelScanHardwareInfo), reinterpret_cast<void**>(&info)), S_OK);
  BSTR dump = nullptr;
  EXPECT_EQ(info->Dump(&dump), E_ACCESSDENIED) << "no hardware identified before Initialize";

  ASSERT_EQ(rastrion->Initialize(session.Document()), S_OK);
  ASSERT_EQ(info->Dump(&dump), S_OK);
  const std::string text = yrel::com::BstrToUtf8(dump);
  SysFreeString(dump);
  EXPECT_NE(text.find("Pmt1"), std::string::npos) << text;

  CComPtr<IDispatch> again;
  ASSERT_EQ(rastrion->get_ScanHardwareInfo(&again), S_OK);
  EXPECT_EQ(again.p, child.p) << "one child for the controller's life";

  ASSERT_EQ(rastrion->Initialize(nullptr), S_OK);
  EXPECT_EQ(info->Dump(&dump), E_ACCESSDENIED) << "the torn-down engine's model is not read";
}
