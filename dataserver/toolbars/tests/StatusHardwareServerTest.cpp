// The status window's own connection to the hardware server, created by its
// ProgID and booted on the simulated instrument (with its motorised stage).
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/toolbars/StatusDialog.h"
#include "hardware/testing/ClockDriver.h"
#include "interfaces/hardware/IHardware.h"
#include "platform/atl/AtlBase.h"
#include "platform/atl/CComDispatchDriver.h"
#include "platform/base/Clock.h"
#include "platform/base/ManualClock.h"
#include "platform/com/testing/ServerLibraries.h"
#include "platform/instrument/SimulatedBoard.h"
#include "platform/instrument/install/InstrumentInstall.h"
#include "platform/testing/TestHome.h"

namespace {

// The stage is called by dispatch number, so these must equal the numbers the server's stage
// objects answer to.
constexpr DISPID kStageItem = 5, kStageMove = 14, kStageBusy = 16;  // IStage

// Lends the recording and drops the events, which these tests do not check.
struct HardwareSession final : IStatusOwner {
  COleRecording* GetScanRecording() override { return recording; }
  void FireDataServerEvent(LONG, LONG) override {}
  COleRecording* recording = nullptr;
};

// Boots a real document on the simulated board for each test. The dialog's thread makes a
// connection of its own, so what it reads has to come from the shared instrument and not from this
// fixture's pointers.
class StatusWithHardwareServer : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    // COM has to be running on this thread before the server is created; S_OK also shows that it
    // was not initialised here already.
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    // Registration makes the ProgID resolvable, and the instrument must be installed before the
    // boot.
    ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(KETRA_SERVER_PATH), S_OK);
    ASSERT_TRUE(yrel::instrument::InstallSimulatedInstrument(yrel::testing::TestHome()));
    // The board is one object for the whole process, so positions left by an earlier test are
    // cleared here.
    yrel::instrument::SimulatedBoard::Instance().Reset();
    ASSERT_EQ(document.CoCreateInstance(u"Ketra.Document"), S_OK);
    VARIANT_BOOL booted = VARIANT_FALSE;
    ASSERT_EQ(document->bBootAll(1, &booted), S_OK);
    ASSERT_EQ(booted, VARIANT_TRUE);
    VARIANT_BOOL complete = VARIANT_FALSE;
    // The boot goes on after bBootAll returns. The loop asks up to 5000 times with 2 ms pauses, so
    // a boot that hangs fails after ten seconds or more instead of blocking the run.
    for (int i = 0; i < 5000 && !complete; ++i) {
      document->bIsBootComplete(&complete);
      if (!complete) Sleep(2);
    }
    ASSERT_EQ(complete, VARIANT_TRUE);
    app->SetRegistryKey("Yrel");
    app->m_pszProfileName = "StatusWithHardwareServer";
    // Rows these tests do not look at are switched off; the position row is the one they read.
    for (const char* key : {"ScanInformationObjective", "ScanInformationPixelDepth", "ScanInformationStackSize",
                            "ScanInformationAverage", "ScanInformationMemoryNextScan", "ScanInformationFreeRam",
                            "ScanInformationFreePageFile", "ScanInformationMemoryType"})
      WriteProfileLong("ScanInformationFlags", key, 0);
    WriteProfileLong("ScanInformationFlags", "ScanInformationPosition", 1);
    session.recording = new COleRecording;
  }
  void TearDown() override {
    dialog.reset();
    // TearDown also runs when an ASSERT ended SetUp early, so the recording and the document may
    // still be null.
    if (session.recording) session.recording->Release();
    Pump();
    if (document) {
      VARIANT_BOOL ok;
      // Shuts the instrument down while the document still exists to take the call.
      document->bBootAll(0, &ok);
    }
    // The pointer must be let go before COM is closed; left to the fixture's destructor, its
    // Release would come after CoUninitialize.
    document.Release();
    CoFreeUnusedLibraries();
    CoUninitialize();
    ReportingTest::TearDown();
  }
  // Moves the booted stage as any client does, and waits until it stands.
  void MoveStage(yrel::platform::ManualClock& clock, double x, double y) {
    CComPtr<IDispatch> hardware;
    ASSERT_EQ(document->pHardwareObjects(&hardware), S_OK);
    // Asks the object for IHardware; the pointer is null when the interface is not supported,
    // which the next line catches.
    CComQIPtr<IHardware> root(hardware.p);
    ASSERT_TRUE(root);
    CComPtr<IDispatch> stages;
    ASSERT_EQ(root->get_pStage(&stages), S_OK);
    CComVariant item;
    CComDispatchDriver collection(stages);
    ASSERT_EQ(collection.InvokeN(kStageItem, {CComVariant(u"Stage")}, &item), S_OK);
    ASSERT_EQ(item.vt, VT_DISPATCH);
    CComDispatchDriver stage(item.pdispVal);
    // The test's ManualClock replaces real time, so the move and the polling run while
    // RunWithClock drives that clock.
    yrel::hardware::testing::RunWithClock(clock, [&] {
      stage.InvokeN(kStageMove, {CComVariant(x), CComVariant(y)});
      // Busy starts at 1 so that the stage is asked at least once; the loop ends when it answers
      // 0.
      for (CComVariant busy(short(1)); busy.iVal != 0; Sleep(20)) stage.InvokeN(kStageBusy, {}, &busy);
      return true;
    });
  }
  std::string StagePositionText() const {
    const CStatusCells& cells = dialog->Cells();
    for (int i = 0; i + 1 < cells.GetCount(); ++i)
      if (std::string(cells.GetAt(i).text) == "Stage Position") return cells.GetAt(i + 1).text;
    return "<none>";
  }

  CComPtr<IKetra> document;
  HardwareSession session;
  std::unique_ptr<CStatusDialog> dialog;
};

TEST_F(StatusWithHardwareServer, TheThreadsOwnConnectionReadsWhereTheStageAndTheFocusStand) {
  yrel::platform::ManualClock clock;
  MoveStage(clock, 100.0, -50.0);
  // A second connection beside the fixture's document: finding the position that the other one set
  // shows that both reach the same stage.
  std::unique_ptr<IStatusHardware> hardware = ConnectStatusHardware();
  ASSERT_TRUE(hardware);
  // Starting values that differ from the expected position, so a read that succeeds without
  // writing X and Y fails.
  double x = 0, y = 0, z = -1;
  ASSERT_TRUE(hardware->ReadStage(&x, &y));
  EXPECT_DOUBLE_EQ(x, 100.0);
  EXPECT_DOUBLE_EQ(y, -50.0);
  EXPECT_TRUE(hardware->ReadFocus(&z));
  BOOL answered = FALSE;
  LONG state = -1;
  EXPECT_TRUE(hardware->ReadSystemState(&answered, &state));
}

TEST_F(StatusWithHardwareServer, TheWindowShowsTheStageWhereItStandsAtTheFirstTickAndEventsMoveIt) {
  yrel::platform::ManualClock clock;
  MoveStage(clock, 250.5, -12.3);  // on the stage's 0.1 µm steps
  dialog = std::make_unique<CStatusDialog>();  // the default connection: "Ketra.Document"
  ASSERT_TRUE(dialog->Show(&session));
  // The first tick comes once the thread's starting read is done.
  for (int i = 0; i < 5000 && dialog->Poller().State().ticks == 0; ++i) {
    // The starting read takes an unknown amount of real time, so the clock is stepped until a tick
    // is counted. Pumping inside the loop is needed because the thread may be waiting for this one
    // to carry out a call.
    clock.Advance(100);
    Pump();  // calls the thread hands to the window thread
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_GT(dialog->Poller().State().ticks, 0);
  Pump();
  // rfind with position 0 tests for a prefix; the focus value after "Z: " is left open.
  EXPECT_EQ(StagePositionText().rfind("X: 250.50 \xC2\xB5m,  Y: -12.30 \xC2\xB5m,  Z: ", 0), 0u) << StagePositionText();
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_R8;
  v.dblVal = 300;
  // Only X arrives by event, so Y must keep the -12.30 read from the hardware.
  dialog->OnHardwareEvent(12, "Stage", 1, v);
  dialog->Update();
  EXPECT_EQ(StagePositionText().rfind("X: 300.00 \xC2\xB5m,  Y: -12.30 \xC2\xB5m,  Z: ", 0), 0u) << StagePositionText();
}

}  // namespace
