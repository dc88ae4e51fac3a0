#pragma once
// The display server's windows on the simulated instrument: the hardware
// server itself ("Ketra.Document", its library from the build) booted from
// the simulated instrument's installation, its FCS measurement controller
// read back by vtable for the checks, and a controller session the test
// connects to it. Every box is answered OK unless a test scripts otherwise.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "fcs/display/document/FcsControllerSession.h"
#include "fcs/display/testing/FcsTestApp.h"
#include "fcs/display/testing/FcsUiCalls.h"
#include "interfaces/hardware/IFcsController.h"
#include "interfaces/hardware/IHardware.h"
#include "platform/afx/OleControlSite.h"
#include "platform/atl/AtlBase.h"
#include "platform/com/Apartment.h"
#include "platform/com/testing/ServerLibraries.h"
#include "platform/instrument/CanGateway.h"
#include "platform/instrument/SimulatedBoard.h"
#include "platform/instrument/install/InstrumentInstall.h"
#include "platform/testing/TestHome.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UiService.h"

class FcsInstrumentFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    yrel::platform::TakeUiCalls();
    yrel::platform::AnswerEveryCall(IDOK);
#ifdef OUTSIDE_CONTROLS_PATH
    // What the library's start does for its dialogs' outside controls.
    ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(OUTSIDE_CONTROLS_PATH), S_OK);
    AfxEnableControlContainer();
#endif
    ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(KETRA_SERVER_PATH), S_OK);
    ASSERT_TRUE(yrel::instrument::InstallSimulatedInstrument(yrel::testing::TestHome()));
    yrel::instrument::SimulatedBoard::Instance().Reset();
    // Ideal detectors: every photon passes wherever the pinholes stand.
    for (int d = 0; d < 2; ++d) yrel::instrument::SimulatedBoard::Instance().SetFcsPinholeSpot(d, nullptr);
    ASSERT_EQ(ketra.CoCreateInstance(u"Ketra.Document"), S_OK);
    VARIANT_BOOL booted = VARIANT_FALSE;
    ASSERT_EQ(ketra->bBootAll(1, &booted), S_OK);
    ASSERT_EQ(booted, VARIANT_TRUE);
    // The boot runs on its own thread; it is over once the server says so.
    VARIANT_BOOL complete = VARIANT_FALSE;
    for (int i = 0; i < 10000 && !complete; ++i) {
      ketra->bIsBootComplete(&complete);
      Drain();
      if (!complete) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(complete, VARIANT_TRUE);
    CComPtr<IDispatch> objects;
    ASSERT_EQ(ketra->pHardwareObjects(&objects), S_OK);
    ASSERT_EQ(objects->QueryInterface(IID_IHardware, reinterpret_cast<void**>(&hardware)), S_OK);
    ASSERT_EQ(hardware->get_pFcsController(&controller), S_OK);
    ASSERT_NE(controller, nullptr) << "the simulated instrument has an FCS unit";
    ASSERT_EQ(controller->QueryInterface(__uuidof(IFcsController), reinterpret_cast<void**>(&fcs)), S_OK);
    yrel::platform::TakeUiCalls();
  }
  void TearDown() override {
    session.reset();
    if (fcs) fcs->StopMeasure();
    fcs.Release();
    controller.Release();
    hardware.Release();
    if (ketra) {
      VARIANT_BOOL ok;
      ketra->bBootAll(0, &ok);
    }
    ketra.Release();
    Drain();
    yrel::platform::ClearUiScript();
    yrel::platform::TakeUiCalls();
    CoFreeUnusedLibraries();
    CoUninitialize();
  }

  // The stand's visual and side port sliders are moved by hand: visual 1
  // with side port 2 is the FCS light path, visual 2 with side port 1 the
  // eyepieces'.
  static void MoveStandSlidersByHand(long vis, long sidePort) {
    yrel::instrument::CanGateway::Instance().MoveShutterByHand('H', 8, vis);
    yrel::instrument::CanGateway::Instance().MoveShutterByHand('H', 9, sidePort);
  }
  eSystemstate ControllersSystemState() {
    eSystemstate state = eSystemstateUndefined;
    fcs->GetSystemState(&state);
    return state;
  }
  // Into the FCS light path, so that no tubus slider window opens.
  bool MoveToFcsLightPath() {
    MoveStandSlidersByHand(1, 2);
    return PumpUntil([&] { return ControllersSystemState() == eSystemstateFCS; });
  }

  // The session connected to the booted server, as the display server's
  // root connects it.
  bool ConnectSession() { return session->Connect(ketra) != FALSE; }

  // Serves the window thread until the condition holds or the time is up.
  static bool PumpUntil(const std::function<bool()>& condition,
                        std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      Drain();
      if (condition()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    Drain();
    return condition();
  }
  // Once stage and focus have stopped: their positions in metres.
  bool StageAndFocus(double& x, double& y, double& z) {
    if (!PumpUntil([&] {
          VARIANT_BOOL busy = VARIANT_TRUE;
          return SUCCEEDED(fcs->IsStageOrFocusBusy(&busy)) && !busy;
        }))
      return false;
    VARIANT_BOOL ok = VARIANT_FALSE, focusOk = VARIANT_FALSE;
    fcs->GetCurrentStagePosition(&x, &y, &ok);
    fcs->GetCurrentFocusPosition(&z, &focusOk);
    return ok && focusOk;
  }
  // Moves stage and focus by the controller and waits for them.
  bool MoveTo(double x, double y, double z) {
    VARIANT_BOOL ok = VARIANT_FALSE, focusOk = VARIANT_FALSE;
    fcs->MoveStageToPosition(x, y, &ok);
    fcs->MoveFocusToPosition(z, &focusOk);
    double ax = 0, ay = 0, az = 0;
    return ok && focusOk && StageAndFocus(ax, ay, az);
  }
  // The controller's data of the last XYZ scan of a channel.
  std::vector<double> ControllersScanData(LONG channel, LONG direction, LONG points) {
    std::vector<double> data(static_cast<size_t>(points));
    LONG valid = 0;
    if (FAILED(fcs->GetXYZScanData(channel, direction, points, data.data(), &valid))) return {};
    data.resize(static_cast<size_t>(std::clamp<LONG>(valid, 0, points)));
    return data;
  }

  static std::vector<std::string> BoxTexts() { return yrel::fcs::testing::TakeBoxTexts(); }
  static void Drain() { yrel::fcs::testing::DrainMessages(); }

  FcsTestApp app;
  CComPtr<IKetra> ketra;
  CComPtr<IHardware> hardware;
  CComPtr<IDispatch> controller;
  CComPtr<IFcsController> fcs;
  std::unique_ptr<CFcsControllerSession> session = std::make_unique<CFcsControllerSession>();
};
