// The end of a frame scan as a macro waits for it: the document it got from
// StartScan reads busy while the unit scans and stops reading busy as soon
// as the frame's last line is in, with every value of the frame there.
#include <algorithm>

#include "dataserver/session/tests/client/ClientSession.h"
#include "platform/base/Clock.h"
#include "platform/instrument/SimulatedBoard.h"

using namespace yrel::session::testing;

namespace {

constexpr int kFrame = 512;
// The scan job looks at the scan controller every 20 ms; the scan ends
// within that, the unit's release and a few pump steps of the last line.
// (Waiting out a buffer that never comes after the last one took 200 ms.)
constexpr uint64_t kJobPollMs = 20, kEndBoundMs = 3 * kJobPollMs, kStepMs = 2;

class ScanEndTest : public ClientSession {
 protected:
  void SetUp() override {
    ClientSession::SetUp();
    if (HasFatalFailure()) return;
    BootForFrames(kFrame, kFrame);
  }
};

TEST_F(ScanEndTest, AFrameScansDocumentIsBusyUntilItsLastLineIsInAndNoLonger) {
  ClientPump pump(clock.get());
  auto& board = yrel::instrument::SimulatedBoard::Instance();
  board.ClearCommandLog();
  CComPtr<IDispatch> document = StartScanning();
  ASSERT_TRUE(document) << Shown();
  // The unit's scan start resets its line count: from then on it counts this frame.
  constexpr int kScanStart = 5;
  auto started = [&] {
    const auto log = board.CommandLog();
    return std::any_of(log.begin(), log.end(), [](const auto& c) { return c.Identifier() == kScanStart; });
  };
  ASSERT_TRUE(pump.Until(started));

  bool busyThroughout = true;
  ASSERT_TRUE(pump.Until([&] {
    if (board.LinesProduced() >= kFrame) return true;
    busyThroughout = busyThroughout && CallLong(document, document::kIsBusy) == -1;
    return false;
  })) << "the unit scans the frame";
  EXPECT_TRUE(busyThroughout) << "busy while the unit scans";
  const uint64_t lastLine = yrel::platform::NowMs();

  // From the last line on, time moves in steps, each only once every thread
  // is asleep again: whatever the step let the system do is done, so the
  // simulated time counted is the system's own, however loaded the machine.
  bool idle = false;
  for (uint64_t waited = 0; waited <= kEndBoundMs; waited += kStepMs) {
    ASSERT_TRUE(SettleThreads()) << "a thread kept running " << yrel::platform::NowMs() - lastLine
                                 << " ms after the frame's last line";
    idle = CallLong(document, document::kIsBusy) == 0;
    if (idle) break;
    clock->Advance(kStepMs);
  }
  EXPECT_TRUE(idle) << "IsBusy goes False within " << kEndBoundMs << " ms of the frame's last line, at "
                    << yrel::platform::NowMs() - lastLine << " ms";
  const std::vector<BYTE> atEnd = ReadFrame(document, kFrame, kFrame);

  // Nothing of the frame comes later: its values were all there at the end.
  ASSERT_TRUE(pump.UntilScanEnds(session));
  for (int step = 0; step < 100; ++step) pump.Step();
  EXPECT_TRUE(atEnd == ReadFrame(document, kFrame, kFrame)) << "the frame changed after IsBusy went False";
  EXPECT_TRUE(BeadsInEveryQuadrant(atEnd, kFrame, kFrame));
  EXPECT_EQ(Shown(), "");
}

}  // namespace
