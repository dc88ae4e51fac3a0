/*
 * Drives the data server as a late-bound client and puts each test's session up and down around
 * it. SetUp makes the root object, LogInAndBoot logs in before it boots, and SetUpTracks then
 * fills the recording that the root hands out after login. BootForFrames runs these in order and
 * installs the manual clock last. A fatal assertion returns only from the function it stands in,
 * so a caller that goes on must ask HasFatalFailure first. TearDown takes it all back, on the real
 * clock.
 */
#include "dataserver/session/tests/client/ClientSession.h"

#include <algorithm>

#include "fcs/display/testing/FakeCorvisto.h"
#include "platform/com/testing/ServerLibraries.h"
#include "platform/instrument/SimulatedBoard.h"
#include "platform/instrument/install/InstrumentInstall.h"
#include "platform/testing/TestHome.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UiService.h"

using namespace yrel::session::testing;

void ClientSession::SetUpTestSuite() {
  ASSERT_TRUE(yrel::instrument::InstallSimulatedInstrument(yrel::testing::TestHome()));
}

void ClientSession::SetUp() {
  ASSERT_EQ(CoInitialize(nullptr), S_OK);
  // Drops the calls left by an earlier test, so that Shown reports this test's boxes alone.
  yrel::platform::TakeUiCalls();
  yrel::platform::AnswerEveryCall(IDOK);
  for (const char* server : {KETRA_SERVER_PATH, RASTRION_SERVER_PATH, DARVO_SERVER_PATH})
    ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(server), S_OK) << server;
  // The simulated instrument has an FCS unit: the data server's boot asks for its display server.
  ASSERT_EQ(yrel::fcs::testing::FakeCorvisto::RegisterFactory(&fcsDisplayCookie), S_OK);
  // The board is one instance for the whole process; its state from the previous test goes before
  // a server is created.
  yrel::instrument::SimulatedBoard::Instance().Reset();
  session = CreateByProgId(u"Darvo.Document");
  ASSERT_TRUE(session);
  events = ClientEventLog::Create();
}

void ClientSession::TearDown() {
  // The shutdown waits for the hardware's threads on the real clock.
  clock.reset();
  // GoogleTest runs TearDown even when SetUp failed, so the root may be null here and the cookie
  // still 0.
  if (session) {
    // Unsaved scans are closed without asking, as a macro ends its session.
    Call(session, darvo::kCloseAllImageWindows, {SHORT(0)});
    // The results from here on are dropped: a test may already have shut down and logged out
    // itself, and the cleanup below has to run in any case.
    Call(session, darvo::kShutDownHardware);
    Call(session, darvo::kReleaseEventHandler);
    Call(session, darvo::kLogout);
  }
  // The references go by hand because the fixture's members are destroyed only after
  // CoUninitialize. The event handler outlives the root and the pumped messages, so a late notice
  // still finds it.
  session.Release();
  PumpMessages();
  events.Release();
  if (fcsDisplayCookie) yrel::fcs::testing::FakeCorvisto::RevokeFactory(fcsDisplayCookie);
  CoFreeUnusedLibraries();
  yrel::platform::ClearUiScript();
  CoUninitialize();
}

void ClientSession::LogInAndBoot(SHORT dummy) {
  // The members answer an automation boolean, where true is -1.
  ASSERT_EQ(CallLong(session, darvo::kLogin), -1);
  ASSERT_EQ(CallLong(session, darvo::kSetEventHandler, {CComVariant(static_cast<IDispatch*>(events))}), -1);
  ASSERT_EQ(CallLong(session, darvo::kBootHardware, {CComVariant(dummy)}), -1) << Shown();
}

void ClientSession::SetUpFrame(int samples, int lines) { SetUpTracks({TrackShape{1}}, samples, lines); }

void ClientSession::SetUpTracks(const std::vector<TrackShape>& shapes, int samples, int lines) {
  CComPtr<IDispatch> recording = CallObject(session, darvo::kRecording);
  ASSERT_TRUE(recording) << "the session recording after login";
  CComPtr<IDispatch> tracks = CallObject(recording, recording::kTracks);
  ASSERT_TRUE(tracks);
  // Item 0 is removed each time, which relies on the rest moving down. The count is read once, so
  // the loop ends even if a removal does nothing; the check after it then fails.
  for (LONG left = CallLong(tracks, collection::kCount); left > 0; --left)
    ASSERT_NE(CallLong(tracks, collection::kRemove, {LONG(0)}), -12345) << "a track there before";
  ASSERT_EQ(CallLong(tracks, collection::kCount), 0);
  // Runs on across the tracks: shapes with two channels and one channel get buffers 0, 1 and 2. At
  // the end it is also the number of channels expected of the recording.
  LONG buffer = 0;
  for (size_t t = 0; t < shapes.size(); ++t) {
    CComPtr<IDispatch> track = CallObject(tracks, collection::kAddNew);
    ASSERT_TRUE(track);
    const std::string trackName = "Track" + std::to_string(t + 1);
    ASSERT_EQ(Put(track, track::kName, trackName.c_str()), S_OK);
    ASSERT_EQ(Put(track, track::kMultiplexOrder, LONG(t + 1)), S_OK);
    ASSERT_EQ(Put(track, track::kAcquire, SHORT(-1)), S_OK);
    for (int c = 0; c < shapes[t].channels; ++c) {
      // Detection channels are named after the instrument's detectors.
      const std::string name = "Ch" + std::to_string(shapes[t].firstDetector + c);
      CComPtr<IDispatch> detector = CallObject(CallObject(track, track::kDetectionChannels), collection::kAddNew);
      ASSERT_TRUE(detector);
      ASSERT_EQ(Put(detector, detection::kName, name.c_str()), S_OK);
      ASSERT_EQ(Put(detector, detection::kAcquire, true), S_OK);

      CComPtr<IDispatch> laser = CallObject(CallObject(track, track::kIlluminationChannels), collection::kAddNew);
      ASSERT_TRUE(laser);
      // The line's name is its wavelength cut to whole nanometres: 488.0 gives "488", 632.8 would
      // give "632".
      const std::string line = std::to_string(int(shapes[t].wavelength));
      ASSERT_EQ(Put(laser, illumination::kName, line.c_str()), S_OK);
      ASSERT_EQ(Put(laser, illumination::kWavelength, shapes[t].wavelength), S_OK);
      ASSERT_EQ(Put(laser, illumination::kPower, shapes[t].power), S_OK);
      // Ties the laser to its detection channel by name, so it must be the same string the
      // detector was given above.
      ASSERT_EQ(Put(laser, illumination::kDetectionChannelName, name.c_str()), S_OK);
      ASSERT_EQ(Put(laser, illumination::kAcquire, true), S_OK);

      CComPtr<IDispatch> channel = CallObject(CallObject(track, track::kDataChannels), collection::kAddNew);
      ASSERT_TRUE(channel);
      ASSERT_EQ(Put(channel, data::kName, name.c_str()), S_OK);
      ASSERT_EQ(Put(channel, data::kMMFIndex, buffer++), S_OK);
      ASSERT_EQ(Put(channel, data::kBitsPerSample, LONG(8)), S_OK);
      ASSERT_EQ(Put(channel, data::kAcquire, true), S_OK);
    }
  }

  ASSERT_EQ(Put(recording, recording::kScanMode, "Plane"), S_OK);
  ASSERT_EQ(Put(recording, recording::kSamplesPerLine, LONG(samples)), S_OK);
  ASSERT_EQ(Put(recording, recording::kLinesPerPlane, LONG(lines)), S_OK);
  ASSERT_EQ(Put(recording, recording::kPlanesPerVolume, LONG(1)), S_OK);
  ASSERT_EQ(Put(recording, recording::kStacksPerRecord, LONG(1)), S_OK);
  ASSERT_EQ(Put(recording, recording::kTimeSeries, false), S_OK);
  ASSERT_EQ(Put(recording, recording::kZoomX, 1.0), S_OK);
  ASSERT_EQ(Put(recording, recording::kZoomY, 1.0), S_OK);
  // Every data channel set to acquire must be counted, over all tracks.
  ASSERT_EQ(CallLong(recording, recording::kGetNumberOfChannels), LONG(buffer));
  ASSERT_EQ(Shown(), "");
}

void ClientSession::BootForFrames(int samples, int lines) {
  LogInAndBoot(0);
  // Without this check a failed boot would be followed by a string of misleading failures from the
  // recording.
  if (::testing::Test::HasFatalFailure()) return;
  SetUpFrame(samples, lines);
  if (::testing::Test::HasFatalFailure()) return;
  clock = std::make_unique<yrel::platform::ManualClock>();
  events->Clear();
}

CComPtr<IDispatch> ClientSession::StartScanning(DISPID start) {
  return WhileTicking(clock.get(), [&] { return CallObject(session, start); });
}

// Taking the calls empties the list, so a second call gives "" unless new boxes came. Two boxes
// "a" and "b" give "a | b". Streamed into an assertion, it runs only if that assertion fails.
std::string ClientSession::Shown() {
  std::string texts;
  for (const auto& call : yrel::platform::TakeUiCalls()) texts += (texts.empty() ? "" : " | ") + call.text;
  return texts;
}

std::vector<BYTE> ClientSession::ReadFrame(IDispatch* document, int samples, int lines) {
  LONG bytesPerPixel = 1;
  std::vector<BYTE> frame = GetSubregion(document, 0, samples, lines, 1, 1, bytesPerPixel);
  // Samples wider than one byte count as unreadable, since callers index the frame by pixel.
  return bytesPerPixel == 1 ? frame : std::vector<BYTE>();
}

::testing::AssertionResult BeadsInEveryQuadrant(const std::vector<BYTE>& frame, int samples, int lines,
                                                double factor, int floor) {
  // The indexing below relies on exactly this size; an empty frame from ReadFrame ends here too.
  if (frame.size() != size_t(samples) * lines) return ::testing::AssertionFailure() << "no frame";
  for (int qy = 0; qy < 2; ++qy)
    for (int qx = 0; qx < 2; ++qx) {
      std::vector<BYTE> quadrant;
      // Multiplying before halving leaves no gap for odd sizes: 5 lines split into 0 to 1 and 2 to
      // 4.
      for (int y = qy * lines / 2; y < (qy + 1) * lines / 2; ++y)
        for (int x = qx * samples / 2; x < (qx + 1) * samples / 2; ++x) quadrant.push_back(frame[size_t(y) * samples + x]);
      std::vector<BYTE> sorted = quadrant;
      // Puts just the middle element in its sorted place, which is enough for the median and
      // cheaper than a full sort.
      std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
      const int median = sorted[sorted.size() / 2];
      const int brightest = *std::max_element(quadrant.begin(), quadrant.end());
      // A median of 0 counts as 1, so the factor still asks for something on a black background.
      // With factor 10 and floor 40, a median of 2 needs 40 and a median of 6 needs 60.
      if (brightest < floor || brightest < factor * std::max(median, 1))
        return ::testing::AssertionFailure() << "quadrant (" << qx << ", " << qy << "): brightest " << brightest
                                             << ", background " << median;
    }
  return ::testing::AssertionSuccess();
}
