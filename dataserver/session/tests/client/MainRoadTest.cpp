// The main road through "Darvo.Document" as a macro drives it, on the
// booted simulated instrument with the real hardware server and scan
// controller and the board's own pacing: a frame scanned, watched to its
// end through the message loop, read back and checked against the
// specimen; a continuous scan stopped; the hardware shut down.
#include <thread>

#include "dataserver/session/tests/client/ClientSession.h"
#include "interfaces/scan/OldRastrion.h"
#include "platform/instrument/SimulatedBoard.h"

using namespace yrel::session::testing;

namespace {

constexpr DISPID kOldRastrionIsScanning = 49;

class MainRoadTest : public ClientSession {
 protected:
  void SetUp() override {
    ClientSession::SetUp();
    if (HasFatalFailure()) return;
    BootForFrames(kSamples, kLines);
  }
};

TEST_F(MainRoadTest, AFrameScanEndsIsSeenByTheClientAndReadsBackTheSpecimen) {
  ClientPump pump(clock.get());
  for (int scan = 0; scan < 2; ++scan) {
    SCOPED_TRACE(scan == 0 ? "first scan" : "second scan");
    events->Clear();
    CComPtr<IDispatch> document = StartScanning();
    ASSERT_TRUE(document) << Shown();
    EXPECT_EQ(CallLong(session, darvo::kIsScanning), -1);
    ASSERT_TRUE(pump.UntilScanEnds(session)) << "the scan ends by itself";
    EXPECT_FALSE(yrel::instrument::SimulatedBoard::Instance().Scanning());
    EXPECT_EQ(Shown(), "");

    // What the client was told: the scan stopped, then the scan-end notice
    // of the electronics unit, on the session's own thread.
    EXPECT_EQ(events->Count(false, events::kRootScanStopped), 1u);
    EXPECT_EQ(events->Count(true, events::kScanEnd, "Dsp1"), 1u);
    for (const ClientEvent& e : events->Events())
      if (e.property && e.event == events::kScanEnd) {
        EXPECT_EQ(e.propertyNumber, 0);
        EXPECT_EQ(e.thread, std::this_thread::get_id());
      }

    EXPECT_EQ(CallLong(document, document::kIsValid), -1);
    EXPECT_EQ(CallLong(document, document::kGetDimensionX), kSamples);
    EXPECT_EQ(CallLong(document, document::kGetDimensionY), kLines);
    EXPECT_EQ(CallLong(document, document::kGetDimensionChannels), 1);
    const std::vector<BYTE> frame = ReadFrame(document, kSamples, kLines);
    EXPECT_TRUE(BeadsInEveryQuadrant(frame, kSamples, kLines));
    CComPtr<IDispatch> last = CallObject(session, darvo::kGetLastScanDestination);
    EXPECT_EQ(CallLong(last, document::kGetDimensionX), kSamples) << "the last destination is the scanned window";
  }
  EXPECT_EQ(CallLong(session, darvo::kCloseAllImageWindows, {SHORT(0)}), -1);
  EXPECT_FALSE(CallObject(session, darvo::kGetLastScanDestination)) << "the window is closed";
  clock.reset();
  Call(session, darvo::kShutDownHardware);
  EXPECT_EQ(CallLong(session, darvo::kLogout), -1);
  EXPECT_EQ(Shown(), "");
}

TEST_F(MainRoadTest, AContinuousScanRunsUntilStopScanAndEndsWithTheSameNotices) {
  ClientPump pump(clock.get());
  CComPtr<IDispatch> document = StartScanning(darvo::kStartContinuousScan);
  ASSERT_TRUE(document) << Shown();
  auto& board = yrel::instrument::SimulatedBoard::Instance();
  const uint64_t start = board.LinesProduced();
  ASSERT_TRUE(pump.Until([&] { return board.LinesProduced() >= start + 3 * kLines; })) << "frame after frame";
  EXPECT_EQ(CallLong(session, darvo::kIsScanning), -1) << "a continuous scan does not end by itself";
  EXPECT_EQ(events->Count(false, events::kRootScanStopped), 0u);

  // A stop without waiting; the client then watches the scan's end.
  EXPECT_NE(CallLong(session, darvo::kStopScan, {0.0}), -12345);
  ASSERT_TRUE(pump.UntilScanEnds(session));
  EXPECT_FALSE(board.Scanning()) << "the unit stopped scanning";
  EXPECT_EQ(events->Count(false, events::kRootScanStopped), 1u);
  EXPECT_EQ(events->Count(true, events::kScanEnd, "Dsp1"), 1u);
  EXPECT_TRUE(BeadsInEveryQuadrant(ReadFrame(document, kSamples, kLines), kSamples, kLines));
  EXPECT_EQ(CallLong(session, darvo::kCloseAllImageWindows, {SHORT(0)}), -1);
  EXPECT_EQ(Shown(), "");
}

TEST_F(MainRoadTest, RastrionAnswersTheCompatibilityObjectAfterTheBoot) {
  CComPtr<IDispatch> rastrion = CallObject(session, darvo::kRastrion);
  ASSERT_TRUE(rastrion) << "the scan controller's OldRastrion";
  CComPtr<IUnknown> old;
  EXPECT_EQ(rastrion->QueryInterface(IID_IOldRastrion, reinterpret_cast<void**>(&old)), S_OK);
  EXPECT_EQ(CallLong(rastrion, kOldRastrionIsScanning), 0) << "idle after the boot";
}

}  // namespace
