// The controller session against the hardware server itself, booted on the
// simulated instrument: the FCS controller it hands out takes the measure
// parameters; a server without one is reported once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dataserver/foundation/DarvoApp.h"
#include "fcs/display/document/FcsControllerSession.h"
#include "fcs/display/objects/FcsControllerDriver.h"
#include "fcs/display/objects/FcsMeasureParameters.h"
#include "interfaces/hardware/IHardware.h"
#include "platform/atl/AtlBase.h"
#include "platform/base/Clock.h"
#include "platform/com/Apartment.h"
#include "platform/com/DispatchCall.h"
#include "platform/com/testing/ServerLibraries.h"
#include "platform/instrument/SimulatedBoard.h"
#include "platform/instrument/install/InstrumentInstall.h"
#include "platform/testing/TestHome.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UiService.h"

namespace {

namespace dispid = yrel::fcs;

class RealHardwareServer : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    yrel::platform::TakeUiCalls();
    yrel::platform::AnswerEveryCall(IDOK);
    ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(KETRA_SERVER_PATH), S_OK);
    ASSERT_TRUE(yrel::instrument::InstallSimulatedInstrument(yrel::testing::TestHome()));
    yrel::instrument::SimulatedBoard::Instance().Reset();
    ASSERT_EQ(document.CoCreateInstance(u"Ketra.Document"), S_OK);
    VARIANT_BOOL booted = VARIANT_FALSE;
    ASSERT_EQ(document->bBootAll(1, &booted), S_OK);
    ASSERT_EQ(booted, VARIANT_TRUE);
    // The boot runs on its own thread; it is over once the server says so.
    VARIANT_BOOL complete = VARIANT_FALSE;
    for (int i = 0; i < 5000 && !complete; ++i) {
      document->bIsBootComplete(&complete);
      if (!complete) Sleep(2);
    }
    ASSERT_EQ(complete, VARIANT_TRUE);
    yrel::platform::TakeUiCalls();
  }
  void TearDown() override {
    if (document) {
      VARIANT_BOOL ok;
      document->bBootAll(0, &ok);
    }
    document.Release();
    yrel::platform::ClearUiScript();
    CoFreeUnusedLibraries();
    CoUninitialize();
  }
  // The FCS controller the booted server hands out, or null.
  CComPtr<IDispatch> ServersController() {
    CComVariant objects;
    CComPtr<IHardware> hardware;
    CComPtr<IDispatch> controller;
    if (SUCCEEDED(yrel::com::DispatchInvoke(document, 3, DISPATCH_METHOD, nullptr, 0, &objects)) &&
        objects.vt == VT_DISPATCH && objects.pdispVal &&
        SUCCEEDED(objects.pdispVal->QueryInterface(IID_IHardware, reinterpret_cast<void**>(&hardware))))
      hardware->get_pFcsController(&controller);
    return controller;
  }

  CDarvoApp app;
  CComPtr<IKetra> document;
};

TEST_F(RealHardwareServer, TheSessionConnectsToTheServersControllerOrReportsOnceThatThereIsNone) {
  CComPtr<IDispatch> controller = ServersController();
  CFcsControllerSession session;
  const BOOL connected = session.Connect(document);
  if (!controller) {
    EXPECT_FALSE(connected);
    std::vector<std::string> boxes;
    for (const auto& call : yrel::platform::TakeUiCalls())
      if (call.kind == yrel::platform::UiKind::Box) boxes.push_back(call.text);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Unable to connect to the FCM-Controller"), std::string::npos) << boxes[0];
    return;
  }
  // The controller keeps what the session sent.
  ASSERT_TRUE(connected);
  CFcsMeasureParameters* parameters = session.GetMeasureParameters();
  ASSERT_NE(parameters, nullptr);
  const yrel::fcs::CFcsControllerDriver driver(controller);
  LONG direction = -1, repeats = -1;
  ASSERT_EQ(driver.GetLong(dispid::kDispWorkingDirection, direction), S_OK);
  ASSERT_EQ(driver.GetLong(dispid::kDispMeasureRepeatCount, repeats), S_OK);
  EXPECT_EQ(direction, parameters->WorkingDirection);
  EXPECT_EQ(repeats, parameters->MeasureRepeatCount);
}

}  // namespace
