// The scan worker on a camera track of the hardware double's camera
// "Kaltrix": the camera grabs in place of the electronics unit, its buffers
// carry time stamps on the unit's clock, and every end stops and drains it.
// And the stand's light path during a scan.
#include <string>
#include <vector>

#include "interfaces/scan/ScanHardwareIdentifiers.h"
#include "scan/engine/tests/SettledStart.h"
#include "scan/engine/tests/ScanWorkerFixture.h"

namespace {

class ScanWorkerCameraTest : public ScanWorkerTest {
 protected:
  void SetUp() override {
    ScanWorkerTest::SetUp();
    camera = server.FindDevice("pCameras", "Kaltrix");
    ASSERT_NE(camera, nullptr);
    // Track 0 acquires with the grey camera channel alone.
    CScanParameterSet& set = setup.RunningSet();
    for (int d = 0; d < set.GetDetectorCount(0); ++d) set.SetDetectorAcquire(0, d, 0);
    ASSERT_TRUE(set.SetDetectorAcquire(0, model.DetectorIndexFromIdentifier(eDetectorCameraMonochrome1), 1));
    dsp->Answer("Time", "10");
    camera->Answer("Time", "2.5").Answer("Timestamps", "1");
    DeviceCalls();
  }
  yrel::hardware::testing::FakeDevice* camera = nullptr;
};

TEST_F(ScanWorkerCameraTest, TheCameraGrabsOneFrameOrFreelyAndTheUnitStaysIdle) {
  const struct {
    const char* what;
    BOOL continuous;
    int finishAfter;
    const char* start;
    int processed;
  } cases[] = {
      {"a single frame", FALSE, 1, "Kaltrix.StartGrab(1)", 1},
      {"a continuous frame scan of one track", TRUE, 0, "Kaltrix.StartGrab(2147483647)", 3},
  };
  int frames = 0;  // the camera counts the frames it ever filled
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    job.Reset();
    job.finishAfter = c.finishAfter;
    frames += 3;
    camera->Answer("Frames", std::to_string(frames));
    CScanWorker worker;
    ASSERT_TRUE(SettledStart(clock_, [&] { return worker.Start(Run(c.continuous)); }));
    EXPECT_EQ(WaitForEnd(worker), DWORD(TRUE));
    const std::vector<std::string> calls = DeviceCalls();
    EXPECT_EQ(Count(calls, c.start), 1);
    int starts = 0;
    for (const std::string& call : calls) starts += call.rfind("Kaltrix.StartGrab(", 0) == 0;
    EXPECT_EQ(starts, 1) << "a free grab is not restarted, a single one needs no more";
    EXPECT_EQ(Count(calls, "Dsp1.StartScan(0)") + Count(calls, "Dsp1.StartScan(1)"), 0);
    EXPECT_EQ(int(job.buffers.size()), c.processed);
    EXPECT_EQ(Count(calls, "Kaltrix.ReleaseGrabBuffer(1)"), 3) << "every camera buffer is released";
    EXPECT_EQ(Count(calls, "Kaltrix.CleanupTimestampBuffer()"), 1);
    EXPECT_EQ(Count(calls, "Kaltrix.StopGrab()"), c.finishAfter > 0 ? 1 : 0) << "stopped once its data is complete";
    EXPECT_EQ(worker.IsDataComplete(), c.finishAfter > 0);
    // The double's stamps count from 0 on the camera's clock (2.5 s); the unit's reads 10 s.
    ASSERT_EQ(int(job.stamps.size()), c.processed);
    EXPECT_DOUBLE_EQ(job.stamps[0], 7.5);
  }
}

TEST_F(ScanWorkerCameraTest, WithTwoCameraTracksEachFrameIsGrabbedAlone) {
  CScanParameterSet& set = setup.RunningSet();
  set.SetTrackAcquire(1, 1);
  ASSERT_TRUE(set.SetDetectorAcquire(1, model.DetectorIndexFromIdentifier(eDetectorCameraMonochrome1), 1));
  job.tracks = 2;
  camera->Answer("Frames", "3");
  CScanWorker worker;
  ASSERT_TRUE(SettledStart(clock_, [&] { return worker.Start(Run(TRUE)); }));
  EXPECT_EQ(WaitForEnd(worker), DWORD(TRUE));
  EXPECT_EQ(job.buffers.size(), 3u);
  const std::vector<std::string> calls = DeviceCalls();
  EXPECT_EQ(Count(calls, "Kaltrix.StartGrab(1)"), 4) << "the start and a restart after each frame";
  EXPECT_EQ(Count(calls, "Kaltrix.StartGrab(2147483647)"), 0);
}

TEST_F(ScanWorkerCameraTest, AStopEndsTheCameraGrabAndDrainsItsBuffers) {
  CScanWorker worker;
  camera->Answer("IsGrabbing", "1");
  EXPECT_FALSE(SettledStart(clock_, [&] { return worker.Start(Run(TRUE)); })) << "the camera still grabs";
  camera->Answer("IsGrabbing", "0").Answer("Frames", "4");
  // The first buffer asks to stop while the camera grabs (on the worker's
  // own thread, the only one touching the double meanwhile).
  job.onBuffer = [&] {
    camera->Answer("IsGrabbing", "1");
    worker.Stop();
  };
  ASSERT_TRUE(SettledStart(clock_, [&] { return worker.Start(Run(TRUE)); }));
  EXPECT_EQ(WaitForEnd(worker), DWORD(TRUE));
  EXPECT_EQ(job.buffers.size(), 1u) << "buffers after the stop are drained unprocessed";
  const std::vector<std::string> calls = DeviceCalls();
  EXPECT_EQ(Count(calls, "Kaltrix.StopGrab()"), 1);
  EXPECT_EQ(Count(calls, "Kaltrix.ReleaseGrabBuffer(1)"), 4);
  EXPECT_TRUE(job.stopped);
}

TEST_F(ScanWorkerTest, AScanRunsInTheReflectionLightPathAndEndsInTheTransmissionOne) {
  CSafeString shutter;
  ASSERT_TRUE(model.GetTransmittedLightShutterName(shutter));
  // The lit track needs the transmitted-light shutter shut while it scans.
  setup.RunningSet().SetTransmittedLightLamp(0, 1);
  job.finishAfter = 1;
  Queue(1);
  Trace();
  CScanWorker worker;
  CEngineRun run = Run(FALSE);
  run.shutters = &shutters;
  ASSERT_TRUE(SettledStart(clock_, [&] { return worker.Start(run); }));
  EXPECT_EQ(WaitForEnd(worker), DWORD(TRUE));
  std::vector<std::string> moves;
  for (const std::string& line : Trace())
    if (line.rfind("ControlShutter " + std::string(shutter), 0) == 0) moves.push_back(line);
  // The track set-up finds the path in transmission mode, the scan shuts the
  // shutter and its end opens it again.
  const std::string name = "ControlShutter " + std::string(shutter);
  EXPECT_EQ(moves, (std::vector<std::string>{name + " -> 1", name + " -> 0", name + " -> 1"}));
}

}  // namespace
