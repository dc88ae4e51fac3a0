// A recording connected to the hardware server itself, created by its ProgID
// and booted on the simulated instrument, with a scan controller double.
#include <gtest/gtest.h>

#include <string>

#include "dataserver/parameters/OleRecording.h"
#include "interfaces/hardware/IHardware.h"
#include "platform/atl/AtlBase.h"
#include "platform/com/testing/ServerLibraries.h"
#include "platform/instrument/install/InstrumentInstall.h"
#include "platform/instrument/SimulatedBoard.h"
#include "platform/registry/Registry.h"
#include "platform/testing/TestHome.h"
#include "scan/testing/FakeOldRastrion.h"

namespace {

// Runs a recording against the registered server library instead of doubles of it. Each test
// starts COM, registers the library, installs a simulated instrument into a test home and resets
// the board before it gets a fresh recording. The document stays null until a test creates one,
// and TearDown then switches it off and releases it before COM is closed.
class RecordingWithHardwareServer : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(KETRA_SERVER_PATH), S_OK);
    const std::string home = yrel::testing::TestHome();
    ASSERT_TRUE(yrel::instrument::InstallSimulatedInstrument(home));
    yrel::instrument::SimulatedBoard::Instance().Reset();
    recording = new COleRecording;
  }
  void TearDown() override {
    // The recording is released before the document, so nothing of it still refers to the server
    // when that is switched off.
    recording->Release();
    if (document) {
      // This pointer holds a reference of its own up to the end of the block. That reference is
      // therefore gone before the libraries are unloaded and COM is closed.
      CComQIPtr<IKetra> ketra(document);
      VARIANT_BOOL ok;
      if (ketra) ketra->bBootAll(0, &ok);
      document->Release();
    }
    CoFreeUnusedLibraries();
    CoUninitialize();
  }

  IDispatch* document = nullptr;
  COleRecording* recording = nullptr;
  yrel::scan::testing::FakeOldRastrion controller;
};

TEST_F(RecordingWithHardwareServer, ConnectsOnceTheServerHasBootedAndReadsItsStand) {
  document = CreateHardwareServerDocument();
  ASSERT_NE(document, nullptr);
  // The refused call must also leave the controller alone: its count stays at the 1 it starts
  // with.
  EXPECT_FALSE(recording->Connect(document, &controller, nullptr)) << "no hardware objects before a boot";
  EXPECT_EQ(controller.references, 1u);
  CComQIPtr<IKetra> ketra(document);
  ASSERT_TRUE(ketra);
  VARIANT_BOOL booted = VARIANT_FALSE;
  ASSERT_EQ(ketra->bBootAll(1, &booted), S_OK);
  ASSERT_EQ(booted, VARIANT_TRUE);
  ASSERT_TRUE(recording->Connect(document, &controller, nullptr));
  EXPECT_EQ(recording->GetStandIsUlvi(), 1) << "the simulated instrument has an Ulvi stand";
  EXPECT_EQ(controller.CountCalls("RecordingSet"), 2) << "the parameter set was rebuilt";
  recording->Disconnect();
}

}  // namespace
