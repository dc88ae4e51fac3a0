// Scans saved into an image database and reopened from it: the reopened
// document is the saved one sample for sample, in the channel colours the
// recording holds, with the scan information it was saved with; and each
// saved frame carries the time it was itself acquired, not the time of the
// session's first scan.
#include <cmath>
#include <string>

#include "dataserver/session/tests/client/ClientSession.h"
#include "dataserver/session/tests/client/NativeRoundTrip.h"
#include "platform/instrument/SimulatedBoard.h"

using namespace yrel::session::testing;

namespace {

constexpr double kMsPerDay = 86400000.0;

class SavedScanTest : public ClientSession {
 protected:
  void SetUp() override {
    ClientSession::SetUp();
    if (HasFatalFailure()) return;
    BootForFrames(kSamples, kLines);
  }

  static double Date(IDispatch* document, DISPID member) {
    CComPtr<IDispatch> recording = CallObject(document, document::kRecording);
    const CComVariant value = Call(recording, member);
    return value.vt == VT_DATE || value.vt == VT_R8 ? value.dblVal : -1;
  }

  // The colour of the first data channel of the recording's first track.
  static LONG RecordingColour(IDispatch* document) {
    CComPtr<IDispatch> recording = CallObject(document, document::kRecording);
    CComPtr<IDispatch> tracks = CallObject(recording, recording::kTracks);
    CComPtr<IDispatch> track = CallObject(tracks, collection::kItem, {LONG(0)});
    CComPtr<IDispatch> channels = CallObject(track, track::kDataChannels);
    CComPtr<IDispatch> channel = CallObject(channels, collection::kItem, {LONG(0)});
    return CallLong(channel, data::kColorRef);
  }
};

TEST_F(SavedScanTest, AReopenedScanIsTheSavedOneWithItsColoursAndItsOwnAcquisitionTime) {
  ClientPump pump(clock.get());
  struct Saved {
    CComPtr<IDispatch> document, reopened;
    double started = 0, acquired = 0;
  };
  Saved scans[2];
  constexpr uint64_t kBetweenMs = 10 * 60 * 1000;  // the user waits ten minutes before the second scan
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i == 0 ? "first scan" : "second scan");
    if (i == 1) clock->Advance(kBetweenMs);
    Saved& s = scans[i];
    s.document = StartScanning();
    ASSERT_TRUE(s.document) << Shown();
    ASSERT_TRUE(pump.UntilScanEnds(session));
    ASSERT_TRUE(BeadsInEveryQuadrant(ReadFrame(s.document, kSamples, kLines), kSamples, kLines));
    // The window shows the channel in the recording's colour.
    const LONG colour = RecordingColour(s.document);
    EXPECT_EQ(CallLong(s.document, document::kGetChannelColor, {LONG(0)}), colour);
    s.started = Date(s.document, recording::kStartScanTime);
    s.acquired = Date(s.document, recording::kGetSample0Time);
    EXPECT_GT(s.started, 0);
    EXPECT_NEAR(s.acquired, s.started, 1000 / kMsPerDay) << "a single frame is acquired as its scan starts";

    std::string file;
    s.reopened = SaveAndReopen(session, s.document, "scan" + std::to_string(i), pump, &file);
    ASSERT_TRUE(s.reopened) << Shown();
    EXPECT_TRUE(SameDocument(s.document, s.reopened));
    EXPECT_EQ(CallLong(s.reopened, document::kGetChannelColor, {LONG(0)}), colour) << "reopened in its colour";
    EXPECT_NEAR(Date(s.reopened, recording::kStartScanTime), s.started, 1000 / kMsPerDay);
    EXPECT_NEAR(Date(s.reopened, recording::kGetSample0Time), s.acquired, 1000 / kMsPerDay);
    EXPECT_TRUE(TiffinfoReads(file));
  }
  // Each frame has its own time: the second was taken ten minutes after the first.
  EXPECT_NEAR((scans[1].acquired - scans[0].acquired) * kMsPerDay, double(kBetweenMs), 5000.0);
  EXPECT_NEAR((scans[1].started - scans[0].started) * kMsPerDay, double(kBetweenMs), 5000.0);
  EXPECT_EQ(CallLong(session, darvo::kCloseAllImageWindows, {SHORT(0)}), -1);
  EXPECT_EQ(Shown(), "");
}

TEST_F(SavedScanTest, AContinuousScansFrameIsDatedByTheLastPassNotTheScansStart) {
  ClientPump pump(clock.get());
  CComPtr<IDispatch> document = StartScanning(darvo::kStartContinuousScan);
  ASSERT_TRUE(document) << Shown();
  auto& board = yrel::instrument::SimulatedBoard::Instance();
  const uint64_t start = board.LinesProduced();
  ASSERT_TRUE(pump.Until([&] { return board.LinesProduced() >= start + 3 * kLines + kLines / 2; }));
  EXPECT_NE(CallLong(session, darvo::kStopScan, {0.0}), -12345);
  ASSERT_TRUE(pump.UntilScanEnds(session));
  const double started = Date(document, recording::kStartScanTime);
  const double acquired = Date(document, recording::kGetSample0Time);
  EXPECT_GT(started, 0);
  EXPECT_GT(acquired, started) << "the frame kept is a later pass than the first";
  CComPtr<IDispatch> reopened = SaveAndReopen(session, document, "continuous", pump);
  ASSERT_TRUE(reopened) << Shown();
  EXPECT_TRUE(SameDocument(document, reopened));
  EXPECT_NEAR(Date(reopened, recording::kGetSample0Time), acquired, 1000 / kMsPerDay);
  EXPECT_EQ(CallLong(session, darvo::kCloseAllImageWindows, {SHORT(0)}), -1);
  EXPECT_EQ(Shown(), "");
}

}  // namespace
