#pragma once
// The display server's objects over the hardware server's double:
// "Ketra.Document" (progid and class) hands out the double's document, whose
// FCS controller is the stand-in, and the double carries the FCS filter
// sets and collimators of a two-channel FCS unit. Every box is answered OK
// unless a test scripts otherwise; an application object takes the reports.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dataserver/foundation/DarvoApp.h"
#include "fcs/display/testing/FcsControllerStandIn.h"
#include "fcs/display/testing/FcsTestApp.h"
#include "fcs/display/testing/FcsUiCalls.h"
#include "hardware/testing/doubles/FakeFcsUnit.h"
#include "hardware/testing/doubles/FakeDocumentClass.h"
#include "hardware/testing/doubles/FakeHardwareServer.h"
#include "interfaces/hardware/IHardware.h"
#include "platform/com/Apartment.h"
#include "platform/com/ClassObjects.h"
#include "platform/com/ServerRegistry.h"
#include "platform/com/testing/ServerLibraries.h"
#include "platform/afx/OleControlSite.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UiService.h"
#include "platform/win/WinUser.h"

class FcsSessionFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    yrel::platform::TakeUiCalls();
    yrel::platform::AnswerEveryCall(IDOK);
    ASSERT_TRUE(yrel::hardware::testing::FakeDocumentClass::RegisterProgId());
#ifdef OUTSIDE_CONTROLS_PATH
    // What the library's start does for its dialogs' outside controls.
    ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(OUTSIDE_CONTROLS_PATH), S_OK);
    AfxEnableControlContainer();
#endif
    AddFcsUnit();
    server.fcsController = standIn;
    documentClass = std::make_unique<yrel::hardware::testing::FakeDocumentClass>(server);
  }
  void TearDown() override {
    documentClass.reset();
    Drain();
    yrel::platform::ClearUiScript();
    yrel::platform::TakeUiCalls();
    CoUninitialize();
  }
  ~FcsSessionFixture() override { standIn->Release(); }

  void AddFcsUnit() { yrel::hardware::testing::AddFcsUnit(server); }

  // The double's document, made by its ProgID, as the control program the
  // display server gets.
  IDispatch* ControlProgram() {
    CLSID clsid{};
    EXPECT_EQ(CLSIDFromProgID(u"Ketra.Document", &clsid), S_OK);
    IDispatch* program = nullptr;
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, reinterpret_cast<void**>(&program)),
              S_OK);
    return program;
  }

  // The texts of the boxes shown since the last call.
  static std::vector<std::string> BoxTexts() { return yrel::fcs::testing::TakeBoxTexts(); }

  static void Drain() { yrel::fcs::testing::DrainMessages(); }

  FcsTestApp app;
  yrel::hardware::testing::FakeHardwareServer server;
  yrel::fcs::testing::FcsControllerStandIn* standIn = new yrel::fcs::testing::FcsControllerStandIn;
  std::unique_ptr<yrel::hardware::testing::FakeDocumentClass> documentClass;
};
