#pragma once
// The root object's session in a test process: the real servers
// ("Darvo.Document", "Ketra.Document", "Rastrion.YrelRastrion",
// "STATIVO.Microscope") registered for the COM runtime to load, the
// simulated instrument installed and reset, the host started with a user
// interface window as its parent.
#include "automation/host/tests/HostFixture.h"

#include <string>

#include "fcs/display/testing/FakeCorvisto.h"
#include "platform/com/testing/ServerLibraries.h"
#include "platform/instrument/CanGateway.h"
#include "platform/instrument/SimulatedBoard.h"
#include "platform/instrument/install/InstrumentInstall.h"
#include "platform/testing/TestHome.h"

namespace kqv::testing {

inline std::string DatabasePath() { return yrel::testing::TestHome() + "/Database/KetraHardware.mdb"; }

class Session : public HostTest {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(yrel::instrument::InstallSimulatedInstrument(yrel::testing::TestHome())); }
  void SetUp() override {
    HostTest::SetUp();
    if (HasFatalFailure()) return;
    for (const char* path : {KETRA_SERVER_PATH, RASTRION_SERVER_PATH, DARVO_SERVER_PATH, STATIVO_SERVER_PATH})
      ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(path), S_OK) << path;
    // The simulated instrument has an FCS unit: the data server's boot asks for its display server.
    ASSERT_EQ(yrel::fcs::testing::FakeCorvisto::RegisterFactory(&fcsDisplayCookie), S_OK);
    // The simulated instrument as a fresh process finds it: the board and the CAN bus's drives.
    yrel::instrument::SimulatedBoard::Instance().Reset();
    yrel::instrument::CanGateway::Instance().Reset();
    Start();
    if (HasFatalFailure()) return;
    kqv = &app->GetKqv();
    ui = CreateWindowExA(0, "Static", "user interface", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr, nullptr, nullptr,
                         nullptr);
    app->SetParentWindowHandle(ui);
  }
  void TearDown() override {
    if (kqv) kqv->UnInitialize();
    if (app && app->IsStarted()) app->ExitInstance();
    app.reset();
    DestroyWindow(ui);
    if (fcsDisplayCookie) yrel::fcs::testing::FakeCorvisto::RevokeFactory(fcsDisplayCookie);
    HostTest::TearDown();
  }
  DWORD fcsDisplayCookie = 0;
  CKqv* kqv = nullptr;
  HWND ui = nullptr;
};

}  // namespace kqv::testing
