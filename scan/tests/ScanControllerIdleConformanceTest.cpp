// What every scan controller the data server may be given answers alike:
// the server "Rastrion.YrelRastrion" and the double the session tests use,
// each initialised with the booted hardware server's document and idle.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "dataserver/image/ImageDataBridge.h"
#include "dataserver/image/ImageDataStore.h"
#include "interfaces/scan/YrelRastrion.h"
#include "platform/atl/AtlBase.h"
#include "platform/win/UiService.h"
#include "scan/hardware/tests/KetraSession.h"
#include "scan/testing/FakeYrelRastrion.h"

namespace {

using yrel::scan::testing::FakeYrelRastrion;

// The name becomes the suffix of the test name; isDouble picks what SetUp registers and whether
// TearDown sends the closing call.
struct Implementation {
  const char* name;
  bool isDouble;
};

class IdleScanControllerConformance : public ::testing::TestWithParam<Implementation> {
 protected:
  // Whichever branch ran, the object is then created through the same CLSID and driven through the
  // same interfaces, so the tests need not know which one they hold.
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(session.Boot());
    if (GetParam().isDouble) {
      ASSERT_EQ(FakeYrelRastrion::RegisterFactory(&cookie), S_OK);
    } else {
      ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(RASTRION_SERVER_PATH), S_OK);
    }
    ASSERT_EQ(CoCreateInstance(CLSID_YrelRastrion, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                               reinterpret_cast<void**>(&automation)),
              S_OK);
    // Both are initialised the way the data server does it: by DISPID.
    VARIANT document;
    // Filled by hand and never cleared, so no reference is counted on the VARIANT's behalf.
    document.vt = VT_UNKNOWN;
    document.punkVal = session.Document();
    DISPPARAMS initialize = {&document, nullptr, 1, 0};
    ASSERT_EQ(automation->Invoke(0, IID_NULL, 0, DISPATCH_METHOD, &initialize, nullptr, nullptr, nullptr), S_OK);
    ASSERT_EQ(automation->QueryInterface(IID_IYrelRastrion, reinterpret_cast<void**>(&rastrion)), S_OK);
  }
  // GoogleTest runs TearDown even when a fatal assertion ended SetUp early, so the pointers and
  // the cookie are tested before use.
  void TearDown() override {
    if (rastrion) rastrion->Release();
    // The server gets the DISPID 0 call again, this time with a null document, while automation
    // still holds it; the double is released without that call.
    if (!GetParam().isDouble && automation) {
      VARIANT none;
      none.vt = VT_UNKNOWN;
      none.punkVal = nullptr;
      DISPPARAMS teardown = {&none, nullptr, 1, 0};
      automation->Invoke(0, IID_NULL, 0, DISPATCH_METHOD, &teardown, nullptr, nullptr, nullptr);
    }
    if (automation) automation->Release();
    if (cookie) FakeYrelRastrion::RevokeFactory(cookie);
    yrel::platform::TakeUiCalls();
  }

  KetraSession session;
  DWORD cookie = 0;
  IDispatch* automation = nullptr;
  IYrelRastrion* rastrion = nullptr;
};

TEST_P(IdleScanControllerConformance, AnIdleControllerReportsNoGrabAndNoProgress) {
  // The flag starts at 5, neither TRUE nor FALSE, so a method that returns S_OK without writing
  // its result fails the test.
  BOOL flag = 5;
  ASSERT_EQ(rastrion->IsGrabbing(&flag), S_OK);
  EXPECT_EQ(flag, 0);
  flag = 5;
  ASSERT_EQ(rastrion->IsScanning(&flag), S_OK);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(rastrion->Stop(), S_OK) << "nothing to stop is no failure";
  double value = 5;
  ASSERT_EQ(rastrion->GetProgress(&value), S_OK);
  EXPECT_EQ(value, 0.0);
  // The fourth argument may be null; channel and average are passed too, but their idle values are
  // left open.
  LONG y = 5, z = 5, time = 5, channel = 5, average = 5, cycle = 5;
  ASSERT_EQ(rastrion->GetProgressCoordinates(&y, &z, &time, nullptr, &channel, &average, &cycle), S_OK);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(z, 0);
  EXPECT_EQ(time, 0);
  EXPECT_EQ(cycle, 0);
  ASSERT_EQ(rastrion->GetProgressRemainingTime(&value), S_OK);
  EXPECT_LT(value, 0.0) << "no scan, no remaining time";
  ASSERT_EQ(rastrion->GetProgressTotalTime(&value), S_OK);
  // Only an upper bound is set, so 0.0 and a negative value such as -1.0 both pass, while 1.0
  // fails.
  EXPECT_LT(value, 1.0) << "no scan, no total time the progress text would show";
}

TEST_P(IdleScanControllerConformance, MissingOutArgumentsAreRefused) {
  EXPECT_EQ(rastrion->IsGrabbing(nullptr), E_INVALIDARG);
  EXPECT_EQ(rastrion->IsScanning(nullptr), E_INVALIDARG);
  EXPECT_EQ(rastrion->GetProgress(nullptr), E_INVALIDARG);
  EXPECT_EQ(rastrion->GetProgressRemainingTime(nullptr), E_INVALIDARG);
  EXPECT_EQ(rastrion->GetProgressTotalTime(nullptr), E_INVALIDARG);
}

TEST_P(IdleScanControllerConformance, AnImageBridgeIsBoundAsDestinationAndDroppedAgain) {
  auto* store = new CImageDataStore;
  const int types[] = {1};
  ASSERT_EQ(store->Allocate(1, 1, 1, 8, 32, types, 0, nullptr), 1);
  CImageDataBridge* bridge = nullptr;
  ASSERT_EQ(CreateImageDataBridge(&bridge), S_OK);
  // This is the one reference the test takes, so the closing Release returns 0 only if the
  // controller gave back whatever it took while the bridge was bound.
  bridge->AddRef();
  bridge->SetStore(store);
  EXPECT_EQ(rastrion->SetDestinationImage(0, eDestinationImageTypeXYZT, static_cast<IImageDataProvider*>(bridge)), S_OK);
  EXPECT_EQ(rastrion->SetDestinationImage(0, eDestinationImageTypeXYZT, nullptr), S_OK);
  // Index 1 was never bound here, and clearing it must still succeed.
  EXPECT_EQ(rastrion->SetDestinationImage(1, eDestinationImageTypeXYZT, nullptr), S_OK);
  EXPECT_EQ(bridge->Release(), 0u) << "the controller holds no reference after the drop";
  // The store is released last, so it still exists while the bridge's final release runs.
  store->Release();
}

TEST_P(IdleScanControllerConformance, ItsEventsAreOfferedAsAConnectionPoint) {
  CComQIPtr<IConnectionPointContainer> container(automation);
  ASSERT_TRUE(container);
  CComPtr<IConnectionPoint> point;
  EXPECT_EQ(container->FindConnectionPoint(IID__IYrelRastrionEvents, &point), S_OK);
  EXPECT_TRUE(point);
}

// GoogleTest needs unique suffixes of letters, digits and underscores, so the name of a new
// Implementation must keep to that.
INSTANTIATE_TEST_SUITE_P(Implementations, IdleScanControllerConformance,
                         ::testing::Values(Implementation{"Server", false}, Implementation{"Double", true}),
                         [](const ::testing::TestParamInfo<Implementation>& info) { return info.param.name; });

}  // namespace
