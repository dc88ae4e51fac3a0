// A recording connected to the scan controller's own compatibility object
// (on the engine double): its records reach the current parameter set and
// its scan starts reach the engine.
#include <gtest/gtest.h>

#include <memory>

#include "dataserver/foundation/DarvoApp.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/parameters/OleTrack.h"
#include "dataserver/parameters/tests/RecordingTreeBuilder.h"
#include "hardware/testing/doubles/FakeHardwareServer.h"
#include "platform/win/UiService.h"
#include "scan/compat/OldRastrion.h"
#include "scan/hardware/HardwareRef.h"
#include "scan/hardware/ScanHardwareModel.h"
#include "scan/testing/FakeOldRastrion.h"
#include "scan/testing/FakeScanEngine.h"

namespace {

using yrel::document::testing::RecordingTreeBuilder;

// Joins the recording tree builder to a compatibility object that drives a fake engine, with a
// fake hardware server and a fake controller around it. Tests set values on the recording, connect
// it, and read the results from engine.current and engine.calls.
class CompatibilityObject : public ::testing::Test, protected RecordingTreeBuilder {
 protected:
  void SetUp() override {
    // Removes scripted answers and recorded calls that an earlier test in the same process may
    // have left.
    yrel::platform::ClearUiScript();
    yrel::platform::TakeUiCalls();
    app = std::make_unique<CDarvoApp>();
    // The order matters: the reference is attached first, the model is identified through it, and
    // the detector and attenuator counts below are then taken from the model.
    ASSERT_EQ(ref.Attach(server.Document()), 1);
    ASSERT_EQ(model.Identify(&ref), 1);
    engine.model = &model;
    CScanParameterSet& set = engine.current;
    // The set is sized by hand before anything is sent: four tracks, each with room for every
    // detector and attenuator of the model.
    set.SetTrackCount(4, false);
    for (int t = 0; t < 4; ++t) {
      set.SetDetectorCount(t, model.GetNumberDetectors(), false);
      set.SetAttenuatorCount(t, model.GetNumberAttenuators(), false);
    }
    set.SetBleachCount(1, false);
    set.SetTimeStageCount(1, false);
    set.SetRatioCount(10, false);
    // The object receives a pointer to this lock, so the lock has to be initialised before
    // SetEngine and deleted after the object is released.
    InitializeCriticalSection(&lock);
    object = new COldRastrion();
    // The scan controller's other interfaces come from the controller double.
    object->SetController(static_cast<IOldRastrion*>(&controller));
    object->SetEngine(&engine, &lock);
  }
  void TearDown() override {
    // Disconnects the recording while the object, the engine and the server still exist; the
    // pieces it was connected to are taken down after that.
    recording->Disconnect();
    app.reset();
    object->Release();
    DeleteCriticalSection(&lock);
    yrel::platform::ClearUiScript();
  }

  std::unique_ptr<CDarvoApp> app;
  yrel::hardware::testing::FakeHardwareServer server;
  yrel::scan::testing::FakeOldRastrion controller;
  yrel::scan::testing::FakeScanEngine engine;
  // Declared after the server it attaches to, so it is destroyed before it.
  CHardwareRef ref;
  CScanHardwareModel model;
  CRITICAL_SECTION lock;
  COldRastrion* object = nullptr;
};

TEST_F(CompatibilityObject, ARecordingsRecordsReachTheParameterSetAndItsScanStarts) {
  COleTrack* track = Track(1, {{"Ch2", true}}, {{"Ch2", true}});
  track->SetSamplingNumber(2);
  recording->SetScanMode("Plane");
  recording->SetSamplesPerLine(64);
  recording->SetLinesPerPlane(32);
  recording->SetPlanesPerVolume(16);
  recording->SetZoomX(2.5);
  ASSERT_TRUE(recording->Connect(server.Document(), object, server.FcsController()));
  ASSERT_TRUE(recording->SendAllToHardware());
  // A reference, not a copy: the checks after StartScan see what the start has changed.
  const CScanParameterSet& set = engine.current;
  EXPECT_EQ(set.GetScanDimensionX(), 64);
  EXPECT_EQ(set.GetScanDimensionY(), 32);
  EXPECT_EQ(set.GetScanDimensionZ(), 16);
  EXPECT_EQ(set.GetScanZoomX(), 2.5);
  EXPECT_EQ(set.GetScanFilterSamplingNumber(), 2);
  // The detector's index is looked up by name, not assumed, and checked before it serves as an
  // index into the set.
  const int d = object->DetectorIndexFromName("Ch2");
  ASSERT_GE(d, 0);
  EXPECT_EQ(set.GetTrackAcquire(0), 1);
  EXPECT_EQ(set.GetDetectorAcquire(0, d), 1);
  EXPECT_TRUE(set.IsTrackUsed(0));
  EXPECT_GT(engine.CountCalls("ApplyDetectorSettings"), 0);
  // Drops the calls made while connecting and sending, so the counts below belong to the scan
  // start alone.
  engine.calls.clear();
  // -1 is the automation value for true, so this expects success.
  EXPECT_EQ(recording->StartScan(FALSE, FALSE, FALSE, FALSE, 1), -1);
  EXPECT_EQ(engine.CountCalls("StartSingleScan"), 1);
  // The recording's "Plane" mode arrives in the parameter set as the frame mode.
  EXPECT_EQ(set.GetScanScanMode(), eScanModeFrame);
  // Stops the test on an empty map, because the next check reads row 0.
  ASSERT_GT(engine.maps[0].GetRowCount(), 0);
  EXPECT_EQ(engine.maps[0].GetDetector(0), d) << "the image channel of the track's data channel";
}

// Once connected, a setter sends by itself, without another SendAllToHardware.
TEST_F(CompatibilityObject, ChangedValuesAreSentAgainAndOnlyThen) {
  Track(1, {{"Ch1", true}}, {{"Ch1", true}});
  recording->SetScanMode("Plane");
  ASSERT_TRUE(recording->Connect(server.Document(), object, server.FcsController()));
  ASSERT_TRUE(recording->SendAllToHardware());
  // Starts the count at zero, so the one ApplyScanSettings expected below comes from the zoom
  // change.
  engine.calls.clear();
  recording->SetZoomX(3.0);
  EXPECT_EQ(engine.current.GetScanZoomX(), 3.0);
  EXPECT_EQ(engine.CountCalls("ApplyScanSettings"), 1);
  // Setting 3.0 a second time leaves the count at 1, which shows that the setter compares with the
  // held value before sending.
  recording->SetZoomX(3.0);
  EXPECT_EQ(engine.CountCalls("ApplyScanSettings"), 1) << "an unchanged value sends nothing";
}

}  // namespace
