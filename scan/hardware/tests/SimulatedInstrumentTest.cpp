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
#include "scan/hardware/HardwareAccess.h"
#include "scan/hardware/HardwareRef.h"
#include "scan/hardware/ScanHardwareModel.h"
#include "scan/hardware/tests/KetraSession.h"

namespace {

TEST(SimulatedInstrument, TheScanControllerIdentifiesTheSimulatedScanHead) {
  // Declared first and so destroyed last: the model and the reference are gone before the session
  // shuts the server down and leaves COM.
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
  // Identified without the board, this is 1, unlike the 0 of a model that was never identified.
  EXPECT_EQ(model.HasNoZovInterfaceBoard(), 1);
  EXPECT_TRUE(ref.GetDsp("Dsp1"));
  CSafeString report;
  ASSERT_EQ(model.Dump(report), 1);
  EXPECT_NE(std::string(report).find("\nDSP : Dsp1"), std::string::npos);
}

}  // namespace

namespace {

// Walks the access layer in working order: initialise it with an attached reference and an
// identified model, set tracks, multiplexer, frequency and field, then start, take buffers and
// stop.
TEST(SimulatedInstrument, AScanOnDsp1RunsThroughTheAccessLayer) {
  KetraSession session;
  ASSERT_NO_FATAL_FAILURE(session.Boot());
  CHardwareRef ref;
  ASSERT_EQ(ref.Attach(session.Document()), 1);
  CScanHardwareModel model;
  ASSERT_EQ(model.Identify(&ref), 1);
  CHardwareAccess access;
  ASSERT_TRUE(access.Initialize(&ref, &model));
  ASSERT_TRUE(access.DspSetUsedTracks(1, 0, 0, 0, 0));
  ASSERT_TRUE(access.DspSetMultiplexer(0, 0, -1, -1, -1));
  ASSERT_TRUE(access.DspSetScanFrequency(1000.0, 1.0));
  // 128 x 16 pixels over the whole field, no rotation.
  ASSERT_TRUE(access.DspSetScanField(128, 16, 1, 1, 0, 31.0, 255.0, 1.0, 0, 1, 1, 1, 1, 0, 0, 16, 0, 0));
  ASSERT_TRUE(access.DspStartScan(SCANFLAG_CONTINUOUS));
  long total = 0;
  // Runs until 2 * 128 * 16 = 4096 bytes have arrived, however they are split into buffers; the
  // limit of 50 keeps a stalled scan from looping forever.
  for (int i = 0; i < 50 && total < 2 * 128 * 16; ++i) {
    long bytes = 0, stamps = 0, handle = 0;
    void* data = nullptr;
    // Preset to TRUE, so the check passes only if the call itself clears it.
    BOOL error = TRUE;
    ASSERT_TRUE(access.DspWaitForNextGrabBuffer(10.0, &bytes, &data, &stamps, &handle, &error));
    EXPECT_FALSE(error);
    ASSERT_NE(data, nullptr);
    total += bytes;
    // Each buffer is handed back by its handle before the next wait.
    ASSERT_TRUE(access.DspReleaseGrabBuffer(handle));
  }
  EXPECT_GE(total, 2 * 128 * 16);
  ASSERT_TRUE(access.DspStopScan());
  // Once the scan stopped and its last buffers are taken, a wait answers pending.
  bool pending = false;
  // Buffers filled before the stop may still be queued, so they are taken and released until a
  // wait returns false. The bound ends the loop if that never happens, and the test then fails on
  // pending.
  for (int i = 0; i < 200 && !pending; ++i) {
    long bytes = 0, stamps = 0, handle = 0;
    void* data = nullptr;
    BOOL error = TRUE;
    if (access.DspWaitForNextGrabBuffer(0.0, &bytes, &data, &stamps, &handle, &error)) {
      access.DspReleaseGrabBuffer(handle);
      continue;
    }
    // A false return alone could also mean a failure; the cleared error flag marks it as pending.
    EXPECT_FALSE(error);
    pending = true;
  }
  EXPECT_TRUE(pending);
}

}  // namespace
