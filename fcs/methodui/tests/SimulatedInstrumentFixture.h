#pragma once
// The FCS display server made by ProgID and bound to the hardware server
// booted on the simulated instrument, with its correlator and the outside
// controls registered, and a link and an application object for the
// method-development windows.
// Every box is answered by the UI service's script.
#include <memory>

#include "fcs/methodui/link/FcsServerLink.h"
#include "fcs/methodui/link/FluxpanelModule.h"
#include "fcs/methodui/tests/FluxpanelTestSupport.h"
#include "interfaces/hardware/IHardware.h"
#include "platform/atl/CComDispatchDriver.h"
#include "platform/afx/OleControlSite.h"
#include "platform/afx/WinApp.h"
#include "platform/base/Clock.h"
#include "platform/instrument/SimulatedBoard.h"
#include "platform/instrument/install/InstrumentInstall.h"
#include "platform/testing/TestHome.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UiService.h"

namespace fluxpanel::testing {

class SimulatedInstrumentFixture : public CorvistoFixture {
 protected:
  void SetUp() override {
    yrel::platform::AnswerEveryCall(IDOK);
    ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(KETRA_SERVER_PATH), S_OK);
    ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(CORRELIX_SERVER_PATH), S_OK);  // measurements correlate
    ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(OUTSIDE_CONTROLS_PATH), S_OK);
    ASSERT_TRUE(yrel::instrument::InstallSimulatedInstrument(yrel::testing::TestHome()));
    yrel::instrument::SimulatedBoard::Instance().Reset();
    CorvistoFixture::SetUp();
    ASSERT_EQ(hardware.CoCreateInstance(u"Ketra.Document"), S_OK);
    VARIANT_BOOL booted = VARIANT_FALSE;
    ASSERT_EQ(hardware->bBootAll(1, &booted), S_OK);
    ASSERT_EQ(booted, VARIANT_TRUE);
    VARIANT_BOOL complete = VARIANT_FALSE;
    for (int i = 0; i < 5000 && !complete; ++i) {
      hardware->bIsBootComplete(&complete);
      if (!complete) Sleep(2);
    }
    ASSERT_EQ(complete, VARIANT_TRUE);
    AfxEnableControlContainer();
    MakeLink();
    link->corvisto.SetControlProgram(hardware.p);
    yrel::platform::TakeUiCalls();
  }
  void TearDown() override {
    if (link) link->corvisto.SetControlProgram(static_cast<IDispatch*>(nullptr));
    DropLink();
    Drain();
    if (hardware) {
      VARIANT_BOOL ok;
      hardware->bBootAll(0, &ok);
    }
    hardware.Release();
    yrel::platform::ClearUiScript();
    yrel::platform::TakeUiCalls();
    CorvistoFixture::TearDown();
  }

  // Switches a laser of the simulated instrument on (its state 1) or off
  // (0); false when the hardware server has no such laser.
  bool SwitchOnLaser(const char* name, LONG state = 1) {
    CComVariant objects, lasers, laser;
    if (FAILED(CComDispatchDriver(hardware.p).InvokeN(3, {}, &objects)) || objects.vt != VT_DISPATCH) return false;
    if (FAILED(CComDispatchDriver(objects.pdispVal).GetPropertyByName(u"pLasers", &lasers)) ||
        lasers.vt != VT_DISPATCH)
      return false;
    DISPID item = 0;
    CComVariant key(name);
    if (FAILED(CComDispatchDriver(lasers.pdispVal).GetIDOfName(u"pItem", &item)) ||
        FAILED(yrel::com::DispatchInvoke(lasers.pdispVal, item, DISPATCH_METHOD | DISPATCH_PROPERTYGET, &key, 1,
                                         &laser)) ||
        laser.vt != VT_DISPATCH || !laser.pdispVal)
      return false;
    CComVariant value(state);
    return SUCCEEDED(CComDispatchDriver(laser.pdispVal).PutPropertyByName(u"lState", &value));
  }

  CComPtr<IKetra> hardware;
};

}  // namespace fluxpanel::testing
