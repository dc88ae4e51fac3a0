#pragma once
// A macro-style client of "Darvo.Document" on the simulated instrument: the
// hardware server, the scan controller and the data server registered in
// the test's program folder and created by ProgID, a client event handler,
// login and boot, and the session recording set up through its automation
// members. Nothing of the servers is linked: everything goes by DISPID.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dataserver/session/testing/ClientEventLog.h"
#include "dataserver/session/testing/DarvoClient.h"
#include "dataserver/session/testing/DarvoRoad.h"
#include "platform/atl/AtlBase.h"
#include "platform/base/ManualClock.h"

// The frame the road's scans take: 128 samples by 128 lines.
inline constexpr int kSamples = 128, kLines = 128;

class ClientSession : public ::testing::Test {
 public:
  // One track of a recording set up by SetUpTracks: its channel count,
  // the instrument detector of its first channel ("Ch1", "Ch2"; the next
  // channels take the next ones) and the laser line lighting it.
  struct TrackShape {
    int channels = 1;
    int firstDetector = 1;
    double wavelength = 488.0;  // nm
    double power = 10.0;        // percent
  };

 protected:
  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;

  // Login, the event handler and BootHardware with the dummy flag.
  void LogInAndBoot(SHORT dummy);
  // A one-track frame of one 8-bit channel, samples x lines, set through
  // the session recording's automation members.
  void SetUpFrame(int samples, int lines);
  // Tracks of the session recording, each with its detection channels
  // (the instrument's "Ch1", "Ch2"), its laser line for each, and 8-bit data
  // channels into consecutive buffers; any tracks there are removed first.
  // Afterwards the recording's mode is "Plane", one plane, no series.
  void SetUpTracks(const std::vector<TrackShape>& tracks, int samples, int lines);
  // Login and a boot of the simulated instrument (dummy 0), the frame set
  // up, then the manual clock installed for the scans (the boot ran on the
  // real one); the event log starts empty.
  void BootForFrames(int samples, int lines);
  // A session member that starts a scan (StartScan, StartContinuousScan,
  // StartScanMeanOfRois), called while the manual clock moves on: the start
  // waits on it for the track's devices to be ready, and a stack's start for
  // the focus to reach the first plane. The new scan's document, or null.
  CComPtr<IDispatch> StartScanning(DISPID start = yrel::session::testing::darvo::kStartScan);
  // The texts of the message boxes shown since the last call.
  static std::string Shown();
  // The first plane of channel 0 of a scanned document (GetSubregion), row
  // by row; empty when it cannot be read.
  static std::vector<BYTE> ReadFrame(IDispatch* document, int samples, int lines);

  std::unique_ptr<yrel::platform::ManualClock> clock;
  CComPtr<IDispatch> session;
  DWORD fcsDisplayCookie = 0;
  CComPtr<yrel::session::testing::ClientEventLog> events;
};

// Bright beads well above the background in every quadrant of the frame:
// each quadrant's brightest sample at least `factor` times its median
// (the background) and above `floor`.
::testing::AssertionResult BeadsInEveryQuadrant(const std::vector<BYTE>& frame, int samples, int lines,
                                                double factor = 10.0, int floor = 40);
