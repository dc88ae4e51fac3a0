// The scan controller's hardware layer on the hardware server itself,
// booted on the simulated instrument.
#include <gtest/gtest.h>

#include <string>

#include "interfaces/hardware/IHardware.h"
#include "platform/atl/AtlBase.h"
#include "platform/com/testing/ServerLibraries.h"
#include "platform/instrument/SimulatedBoard.h"
#include "platform/instrument/install/InstrumentInstall.h"
#include "platform/testing/TestHome.h"
#include "scan/hardware/HardwareRef.h"
#include "scan/hardware/ScanHardwareModel.h"
#include "scan/hardware/tests/KetraSession.h"

namespace {

TEST(SimulatedInstrument, TheScanControllerIdentifiesTheSimulatedScanHead) {
  KetraSession session;
  ASSERT_NO_FATAL_FAILURE(session.Boot());
  CHardwareRef ref;
  ASSERT_EQ(ref.Attach(session.Document()), 1);
  ASSERT_EQ(ref.IsBound(), 1);
  CScanHardwareModel model;
  ASSERT_EQ(model.Identify(&ref), 1);
  CSafeString name;
  model.GetDspName(name);
  EXPECT_STREQ(name, "Dsp1");
  EXPECT_EQ(model.HasNoZovInterfaceBoard(), 1);
  EXPECT_TRUE(ref.GetDsp("Dsp1"));
  CSafeString report;
  ASSERT_EQ(model.Dump(report), 1);
  EXPECT_NE(std::string(report).find("\nDSP : Dsp1"), std::string::npos);
}

}  // namespace
