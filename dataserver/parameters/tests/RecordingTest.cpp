/*
 * Checks how a recording limits its scan settings, answers them by scan mode and passes them to a
 * scan controller, here a fake. Connect writes the whole tree to the controller, later setters
 * send their changes as binary blocks, and the tests read these at fixed byte offsets. Values also
 * come back: a corrector hook can alter what the controller holds, and the recording takes that
 * over. A hardware lock or a running scan holds changes back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "dataserver/parameters/OleDetectionChannel.h"
#include "dataserver/parameters/OleDetectionChannels.h"
#include "dataserver/parameters/OleMarker.h"
#include "dataserver/parameters/OleMarkers.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/parameters/OleTimer.h"
#include "dataserver/parameters/OleTimers.h"
#include "dataserver/parameters/OleTrack.h"
#include "dataserver/parameters/OleTracks.h"
#include "dataserver/parameters/RecordLayout.h"
#include "hardware/testing/doubles/FakeHardwareServer.h"
#include "scan/testing/FakeOldRastrion.h"

using yrel::scan::testing::FakeOldRastrion;

namespace {

class Recording : public ::testing::Test {
 protected:
  Recording() : recording(new COleRecording) {}
  // This body runs before the members are destroyed, so the server and controller still exist when
  // the recording is released. Tests that end while connected depend on that.
  ~Recording() override { recording->Release(); }
  // Fetched anew for each check, because a pointer into the vector would not survive a
  // reallocation.
  const BYTE* Block() { return controller.recording.data(); }
  COleTrack* AddTrack() { return static_cast<COleTrack*>(recording->GetTrackList()->AddNewItem()); }

  yrel::hardware::testing::FakeHardwareServer server;
  FakeOldRastrion controller;
  COleRecording* recording;
};

TEST_F(Recording, ANewRecordingHasItsStartingFrame) {
  EXPECT_EQ(recording->GetSamplesPerLine(), 512);
  EXPECT_EQ(recording->GetLinesPerPlane(), 512);
  EXPECT_EQ(recording->GetPlanesPerVolume(), 1);
  EXPECT_EQ(recording->GetStacksPerRecord(), 1) << "no time series, although 10 are stored";
  EXPECT_EQ(recording->GetCameraFrameWidth(), 1300);
}

TEST_F(Recording, FrameCountsAreKeptInTheirRanges) {
  struct Case {
    long set, stored;
  };
  // Plane mode answers 1 whatever is stored, so the limits on the plane count show only in a mode
  // such as Stack.
  recording->SetScanMode("Stack");
  // Only the upper end is limited: 2001 becomes 2000, while 0 and -3 are kept as given. The line
  // count below does have a floor, of 1.
  for (Case c : {Case{5000, 2000}, Case{2001, 2000}, Case{2000, 2000}, Case{-3, -3}, Case{0, 0}, Case{17, 17}}) {
    recording->SetPlanesPerVolume(c.set);
    EXPECT_EQ(recording->GetPlanesPerVolume(), c.stored) << c.set;
  }
  recording->SetLinesPerPlane(0);
  EXPECT_EQ(recording->GetLinesPerPlane(), 1);
}

TEST_F(Recording, FrameGettersFollowTheScanMode) {
  recording->SetSamplesPerLine(256);
  recording->SetLinesPerPlane(128);
  recording->SetPlanesPerVolume(9);
  recording->SetLineScanXyDisplaySize(300);
  struct Case {
    const char* mode;
    long samples, lines, planes;
  };
  // The modes mask the stored counts without overwriting them: Point answers 1 for all three, and
  // the line scan after it still finds 256 samples. Its lower-case name shows that case is
  // ignored. LineSelect takes the display size, 300, for both samples and lines.
  for (const Case& c : {Case{"Point", 1, 1, 1}, Case{"line", 256, 1, 1}, Case{"ZScan", 256, 1, 9},
                        Case{"Plane", 256, 128, 1}, Case{"Stack", 256, 128, 9}, Case{"LineSelect", 300, 300, 1},
                        Case{"TV", 256, 128, 9}}) {
    recording->SetScanMode(c.mode);
    EXPECT_EQ(recording->GetSamplesPerLine(), c.samples) << c.mode;
    EXPECT_EQ(recording->GetLinesPerPlane(), c.lines) << c.mode;
    EXPECT_EQ(recording->GetPlanesPerVolume(), c.planes) << c.mode;
  }
}

TEST_F(Recording, ConnectRebuildsTheWholeTreeInTheScanController) {
  AddTrack()->SetName("T1");
  AddTrack()->SetName("T2");
  auto* channel = static_cast<COleDetectionChannel*>(
      static_cast<COleTrack*>(recording->GetTrackList()->GetItemAt(1))->DetectionChannels()->AddNewItem());
  channel->SetName("Ch1");
  recording->GetTimerList()->AddNewItem();
  recording->GetMarkerList()->AddNewItem();
  // Connect has to clear these first, or more than the recording's own two tracks would remain.
  controller.tracks.resize(5);  // left over from an earlier parameter set
  ASSERT_TRUE(recording->Connect(server.Document(), &controller, nullptr));
  ASSERT_EQ(controller.tracks.size(), 2u);
  EXPECT_EQ(controller.tracks[1].detection.size(), 1u);
  EXPECT_EQ(controller.timers.size(), 1u);
  EXPECT_EQ(controller.markers.size(), 1u);
  char text[51];
  EXPECT_STREQ(TextAt(controller.tracks[1].record.data(), 0, text), "T2");
  EXPECT_STREQ(TextAt(controller.tracks[1].detection[0].data(), 0, text), "Ch1");
  EXPECT_EQ(controller.calls.front(), "TimersDeleteAll");
  EXPECT_EQ(controller.references, 2u) << "one reference while connected";
  recording->Disconnect();
  EXPECT_EQ(controller.references, 1u);
}

TEST_F(Recording, BlockCarriesTheRecordingsValuesAndModeCodes) {
  ASSERT_TRUE(recording->Connect(server.Document(), &controller, nullptr));
  // The last value checked below is an eight-byte double at 278, and 278 + 8 = 286 ends the block.
  ASSERT_EQ(controller.recording.size(), 286u);
  recording->SetZoomX(2.5);
  recording->SetAvailableObjective("Plan-Neofluar 40x");
  recording->SetStartScanTriggerOut("TRIGGER3");
  recording->SetCameraOffsetY(-4.0);
  EXPECT_EQ(DoubleAt(Block(), 158), 2.5);
  char text[51];
  EXPECT_STREQ(TextAt(Block(), 108, text), "Plan-Neofluar 40x");
  EXPECT_EQ(LongAt(Block(), 222), 3);
  EXPECT_EQ(DoubleAt(Block(), 278), -4.0);
  struct Case {
    const char* mode;
    const char* special;
    short noodle;
    long code, specialCode;
  };
  // One recording runs through all the cases, so each sets all three values. Noodle mode gives a
  // line scan the code 8. An empty special mode sends 0 but NoSpecialMode sends 1 in a ZScan, and
  // FocusStep also sends 1 under StackMeanOfRoi, so that code has to be read together with the
  // mode.
  for (const Case& c : {Case{"Point", "", 0, 1, 0}, Case{"Line", "", -1, 8, 0}, Case{"ZScan", "NoSpecialMode", 0, 3, 1},
                        Case{"ZScan", "onthefly", -1, 9, 2}, Case{"Stack", "ZScanner", 0, 4, 3},
                        Case{"StackMeanOfRoi", "FocusStep", 0, 6, 1}, Case{"TV", "", 0, 0, 0}}) {
    recording->SetNoodleMode(c.noodle);
    recording->SetSpecialScanMode(c.special);
    recording->SetScanMode(c.mode);
    EXPECT_EQ(LongAt(Block(), 186), c.code) << c.mode << " " << c.special;
    EXPECT_EQ(LongAt(Block(), 190), c.specialCode) << c.mode << " " << c.special;
  }
}

TEST_F(Recording, PointScansSendTwiceTheStacksAndReadThemBackHalved) {
  ASSERT_TRUE(recording->Connect(server.Document(), &controller, nullptr));
  recording->SetTimeSeries(-1);
  recording->SetStacksPerRecord(6);
  recording->SetScanMode("Point");
  // The 6 stacks go out as 2 * 6 = 12, and the getter halves them again, so callers do not see the
  // doubling.
  EXPECT_EQ(LongAt(Block(), 12), 12);
  EXPECT_EQ(recording->GetStacksPerRecord(), 6);
}

TEST_F(Recording, HardwareLockHoldsChangesUntilItsRelease) {
  COleTrack* track = AddTrack();
  auto* timer = static_cast<COleTimer*>(recording->GetTimerList()->AddNewItem());
  ASSERT_TRUE(recording->Connect(server.Document(), &controller, nullptr));
  // Drops the calls Connect made, so that the list holds only what happens under the lock and at
  // its release.
  controller.calls.clear();
  // The answer is the previous state: 0 here, as nothing was locked, and -1 at the release.
  EXPECT_EQ(recording->LockHardware(-1), 0);
  recording->SetZoomY(3.0);
  track->SetSamplingNumber(8);
  timer->SetTimeInterval(12.0);
  EXPECT_TRUE(controller.calls.empty()) << "nothing reaches the scan controller while locked";
  EXPECT_EQ(recording->LockHardware(0), -1);
  EXPECT_EQ(DoubleAt(Block(), 166), 3.0);
  EXPECT_EQ(LongAt(controller.tracks[0].record.data(), 66), 8);
  EXPECT_EQ(DoubleAt(controller.timers[0].data() + 0, 8), 12.0);
  EXPECT_EQ(controller.calls.front(), "LockHardware(1)") << "sent as one bracketed transfer";
  const auto unlocked = std::find(controller.calls.begin(), controller.calls.end(), "LockHardware(0)");
  // The test has to stop here if the call was not found, since unlocked + 1 would then step past
  // the end of the list.
  ASSERT_NE(unlocked, controller.calls.end());
  EXPECT_EQ(std::vector<std::string>(unlocked + 1, controller.calls.end()),
            (std::vector<std::string>{"IsScanning", "RecordingGet"}))
      << "then the recording reads back what the controller made of the whole set";
  EXPECT_FALSE(controller.hardwareLocked);
}

// The controller works the spacings out from the tracks as well (a track
// that scans with the camera has the camera's pixels): the spacings it gives
// once the tracks have arrived are the recording's.
TEST_F(Recording, SpacingsAfterTheTracksArrivedAreTheRecordings) {
  COleTrack* track = AddTrack();
  ASSERT_TRUE(recording->Connect(server.Document(), &controller, nullptr));
  // The spacings change in the controller's recording only when a track arrives. The recording
  // therefore sees them only if it reads back after sending its tracks; an earlier read would
  // return the old values.
  controller.corrector = [this](const std::string& method, std::vector<BYTE>&) {
    if (method != "TrackSet") return;
    PutDouble(controller.recording.data(), 20, 1.5);
    PutDouble(controller.recording.data(), 28, 1.5);
  };
  recording->LockHardware(-1);
  track->SetSamplingNumber(4);
  recording->LockHardware(0);
  EXPECT_EQ(recording->GetSampleSpacing(), 1.5);
  EXPECT_EQ(recording->GetLineSpacing(), 1.5);
  // With the starting 512 samples per line this is 1.5 * 512 = 768.
  EXPECT_EQ(recording->m_planeWidth, 1.5 * recording->GetSamplesPerLine());
}

TEST_F(Recording, SpacingsTheScanControllerReportsGiveThePlaneSize) {
  ASSERT_TRUE(recording->Connect(server.Document(), &controller, nullptr));
  controller.corrector = [](const std::string& method, std::vector<BYTE>& block) {
    if (method != "RecordingSet") return;
    PutDouble(block.data(), 20, 0.25);
    PutDouble(block.data(), 28, -7.0);
  };
  recording->SetSamplesPerLine(1024);
  EXPECT_EQ(recording->GetSampleSpacing(), 0.25);
  EXPECT_EQ(recording->m_planeWidth, 256.0);
  EXPECT_EQ(recording->GetLineSpacing(), -1.0) << "a negative spacing is unknown";
  // An unknown spacing makes the size unknown too, so it is -1 and not -1 times the number of
  // lines.
  EXPECT_EQ(recording->m_planeHeight, -1.0);
}

TEST_F(Recording, ARunningScanGetsOnlyWhatMayChangeDuringIt) {
  recording->SetScanMode("Stack");
  recording->SetSample0X(5.0);
  ASSERT_TRUE(recording->Connect(server.Document(), &controller, nullptr));
  controller.scanning = true;
  recording->SetHoldFlags(COleRecording::kHoldZOffset, TRUE);
  recording->SetSample0Z(40.0);          // held: the stack moves the focus
  recording->SetSample0X(7.0);           // not held
  recording->SetPositionBCCorrectionFirst(3.0);  // a running stack keeps its own
  recording->SetSamplesPerLine(64);      // frame counts wait for the next scan
  // Connect sent the block before the scan began, so what is held back still shows its value from
  // then: 0.0 for Z and for the correction, 512 for the samples. X goes from 5.0 to 7.0 because it
  // may change during a scan.
  EXPECT_EQ(DoubleAt(Block(), 84), 0.0);
  EXPECT_EQ(DoubleAt(Block(), 68), 7.0);
  EXPECT_EQ(DoubleAt(Block(), 92), 0.0);
  EXPECT_EQ(LongAt(Block(), 0), 512);
  EXPECT_EQ(recording->GetSample0Z(), 40.0) << "the read-back during a scan leaves a held value";
  EXPECT_EQ(recording->GetSamplesPerLine(), 64) << "and takes no frame counts";
  controller.scanning = false;
  // Setting the rotation once the scan is over sends the full block. The hold flag is still set,
  // yet Z arrives as 40.0, so the flag holds a value back only while a scan runs.
  recording->SetRotation(1.0);
  EXPECT_EQ(LongAt(Block(), 0), 64) << "the next full send carries them";
  EXPECT_EQ(DoubleAt(Block(), 84), 40.0);
}

TEST_F(Recording, WaitingForTheScanEndDoesNotHaltIt) {
  ASSERT_TRUE(recording->Connect(server.Document(), &controller, nullptr));
  controller.scanning = true;
  controller.calls.clear();
  EXPECT_FALSE(recording->WaitForScanEnd(0));
  EXPECT_TRUE(controller.scanning);
  EXPECT_EQ(controller.CountCalls("Halt"), 0);
  EXPECT_TRUE(recording->HaltAndWaitForScanEnd(0));
  EXPECT_EQ(controller.CountCalls("Halt"), 1);
  EXPECT_TRUE(recording->WaitForScanEnd(0));
  recording->Disconnect();
  // False is also the answer without a connection, so it does not prove that a scan is still
  // running.
  EXPECT_FALSE(recording->WaitForScanEnd(0));
}

TEST_F(Recording, ItemsReachTheScanControllerThroughTheRecording) {
  ASSERT_TRUE(recording->Connect(server.Document(), &controller, nullptr));
  controller.scanning = true;
  EXPECT_EQ(AddTrack()->IsScanning(), -1);
  // Multiplex orders start at 1 and list positions at 0. The first track has order 1 without being
  // given one.
  EXPECT_EQ(recording->GetTrackByMultiplexOrder(1), recording->GetTrackList()->GetItemAt(0));
  // A track the controller refuses must leave no trace: AddNewItem gives null and the list keeps
  // its one track.
  controller.failing.insert("TrackAdd");
  EXPECT_EQ(AddTrack(), nullptr);
  EXPECT_EQ(recording->GetTrackList()->GetCount(), 1);
}

}  // namespace
