/*
 * Registers and creates the hardware server, installs and resets the simulated instrument and then
 * boots the server on it; the destructor shuts all this down in reverse. A failed assertion only
 * leaves Boot, so callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop as well.
 */
#pragma once
// The hardware server loaded by ProgID and booted on the simulated
// instrument, for the tests that run against the server itself.
#include <gtest/gtest.h>

#include "interfaces/hardware/IHardware.h"
#include "platform/atl/AtlBase.h"
#include "platform/com/testing/ServerLibraries.h"
#include "platform/instrument/SimulatedBoard.h"
#include "platform/instrument/install/InstrumentInstall.h"
#include "platform/testing/TestHome.h"

class KetraSession {
 public:
  void Boot() {
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    initialised_ = true;
    ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(KETRA_SERVER_PATH), S_OK);
    ASSERT_EQ(document_.CoCreateInstance(u"Ketra.Document"), S_OK);
    ASSERT_TRUE(yrel::instrument::InstallSimulatedInstrument(yrel::testing::TestHome()));
    yrel::instrument::SimulatedBoard::Instance().Reset();
    VARIANT_BOOL booted = VARIANT_FALSE;
    ASSERT_EQ(document_->bBootAll(1, &booted), S_OK);
    ASSERT_EQ(booted, VARIANT_TRUE);
  }
  IDispatch* Document() { return document_; }
  // Also runs after a Boot that stopped halfway, hence the checks on what was reached.
  ~KetraSession() {
    if (document_) {
      VARIANT_BOOL ok;
      document_->bBootAll(0, &ok);
    }
    // Released by hand because the member's own destructor would run only after CoUninitialize.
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
