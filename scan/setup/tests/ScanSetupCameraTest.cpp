// Camera tracks on the hardware double's camera "Kaltrix" (modes: 0 1300 x
// 1030, 1 650 x 515 binned by 2, 2 2600 x 2060 supersampled, then 1300 x 1030
// in colour as its resolution 0): the mode, the centred region and the
// exposure go out only when they differ from what the camera has.
#include <string>
#include <vector>

#include "interfaces/scan/ScanHardwareIdentifiers.h"
#include "scan/setup/tests/ApplyFixture.h"

namespace {

using Calls = std::vector<std::string>;

// Fixture for tests that read the camera double's own call log rather than the trace, so the text
// of a call and its argument order are part of what is checked. The log is emptied by each look,
// and a bare CameraCalls() in a test only discards earlier calls.
class ScanSetupCameraTest : public ApplyFixture {
 protected:
  // The camera is looked up once the base fixture has built the server. Both assertions stop a
  // test early if the double or the model's view of it is absent, as a test body does not run
  // after a fatal failure here.
  void SetUp() override {
    ApplyFixture::SetUp();
    camera = server.FindDevice("pCameras", "Kaltrix");
    ASSERT_NE(camera, nullptr);
    ASSERT_EQ(model.GetNumberCameras(), 1);
  }
  // Track t acquires with this camera channel alone.
  void CameraTrack(int t, int identifier) {
    CScanParameterSet& set = setup.EditSet();
    set.SetTrackAcquire(t, 1);
    // Other channels are switched off first, so that the track cannot turn into a mixed one
    // through a detector left on.
    for (int d = 0; d < set.GetDetectorCount(t); ++d) set.SetDetectorAcquire(t, d, 0);
    // A failed assertion leaves only this helper, not the calling test: the integration time would
    // then stay unset and the test would go on to fail at its call lists.
    ASSERT_TRUE(set.SetDetectorAcquire(t, model.DetectorIndexFromIdentifier(identifier), 1));
    set.SetTrackCameraIntegrationTime(t, 0.05);
  }
  // Changes the edit set only; nothing reaches the camera before an apply.
  void Frame(int binning, int supersampling, int width, int height) {
    CScanParameterSet& set = setup.EditSet();
    set.SetCameraBinning(binning);
    set.SetCameraSuperSampling(supersampling);
    set.SetCameraFrameWidth(width);
    set.SetCameraFrameHeight(height);
  }
  // The camera's settings calls since the last look (its grab polls left out).
  Calls CameraCalls() {
    Calls found;
    for (const std::string& call : DeviceCalls())
      if (call.rfind("Kaltrix.", 0) == 0 && call != "Kaltrix.IsGrabbing()") found.push_back(call);
    return found;
  }
  // Not owned. Tests use it to script answers and failures by method name.
  yrel::hardware::testing::FakeDevice* camera = nullptr;
};

// The region starts at half the difference of the sizes plus the offset, with fractions cut off:
// (1300 - 512) / 2 = 394, and 394 + 10.7 gives 404. An offset beyond an edge moves the region back
// whole instead of cropping it: 394 + 500 + 512 would end at 1406, so it becomes 788 to 1300. The
// expected values run left, top, right, bottom.
TEST(CameraRegion, IsCentredAndKeptInsideTheFrameWithItsSize) {
  const struct {
    const char* what;
    int modeWidth, modeHeight, width, height;
    double offsetX, offsetY;
    CCameraRegion region;
  } cases[] = {
      {"centred", 1300, 1030, 512, 512, 0, 0, {394, 259, 906, 771}},
      {"shifted", 1300, 1030, 512, 512, 10.7, -20.2, {404, 238, 916, 750}},
      {"past the right and bottom edge", 1300, 1030, 512, 512, 500, 400, {788, 518, 1300, 1030}},
      {"past the left and top edge", 1300, 1030, 512, 512, -500, -400, {0, 0, 512, 512}},
      {"odd mode sizes", 651, 515, 100, 100, 0, 0, {275, 207, 375, 307}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CenteredCameraRegion(c.modeWidth, c.modeHeight, c.width, c.height, c.offsetX, c.offsetY), c.region)
        << c.what;
  }
}

// SetFrame takes left, right, top, bottom, unlike the region's own order. In the binned case, (650
// - 512) / 2 = 69 and (515 - 512) / 2 = 1 after truncation, hence 69,581,1,513. A 2000 x 2000
// frame with no supersampling fits no mode of that sampling, so the larger supersampled mode is
// taken. In colour there is no such way out, and the step still answers 1 without a call.
TEST_F(ScanSetupCameraTest, TheModeFitsSamplingSizeAndColour) {
  const struct {
    const char* what;
    int channel, binning, supersampling, width, height;
    Calls calls;
  } cases[] = {
      {"grey", eDetectorCameraMonochrome1, 1, 0, 512, 512,
       {"Kaltrix.put_ColorMode(0)", "Kaltrix.SetResolution(0)", "Kaltrix.SetFrame(394,906,259,771)",
        "Kaltrix.SetExposureTime(0.05)"}},
      {"binned", eDetectorCameraMonochrome1, 2, 0, 512, 512,
       {"Kaltrix.put_ColorMode(0)", "Kaltrix.SetResolution(1)", "Kaltrix.SetFrame(69,581,1,513)",
        "Kaltrix.SetExposureTime(0.05)"}},
      {"supersampled", eDetectorCameraMonochrome1, 1, 2, 2000, 2000,
       {"Kaltrix.put_ColorMode(0)", "Kaltrix.SetResolution(2)", "Kaltrix.SetFrame(300,2300,30,2030)",
        "Kaltrix.SetExposureTime(0.05)"}},
      {"by size alone when no sampling fits", eDetectorCameraMonochrome1, 1, 0, 2000, 2000,
       {"Kaltrix.put_ColorMode(0)", "Kaltrix.SetResolution(2)", "Kaltrix.SetFrame(300,2300,30,2030)",
        "Kaltrix.SetExposureTime(0.05)"}},
      {"a red channel asks for colour", eDetectorCameraRed1, 1, 0, 512, 512,
       {"Kaltrix.put_ColorMode(-1)", "Kaltrix.SetResolution(0)", "Kaltrix.SetFrame(394,906,259,771)",
        "Kaltrix.SetExposureTime(0.05)"}},
      {"no colour mode that large: nothing changes", eDetectorCameraBlue1, 1, 0, 2000, 2000, {}},
  };
  // The snapshot is reset for each case because the apply leaves out what the camera already has.
  // Without that, the second grey case would not show its colour mode call.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CameraTrack(0, c.channel);
    Frame(c.binning, c.supersampling, c.width, c.height);
    setup.Snapshot().ResetAll();
    EXPECT_EQ(setup.ApplyCamera(&setup.EditSet(), 0), 1);
    EXPECT_EQ(CameraCalls(), c.calls);
  }
}

TEST_F(ScanSetupCameraTest, ASetWithACameraTrackAppliesOnceAndThenOnlyWhatChanged) {
  CameraTrack(0, eDetectorCameraMonochrome1);
  Frame(1, 0, 512, 512);
  ASSERT_TRUE(setup.ApplyAll());
  EXPECT_EQ(CameraCalls(), (Calls{"Kaltrix.put_ColorMode(0)", "Kaltrix.SetResolution(0)",
                                  "Kaltrix.SetFrame(394,906,259,771)", "Kaltrix.SetExposureTime(0.05)"}));
  EXPECT_EQ(setup.RunningSet().GetCameraFrameWidth(), 512);
  // Same edit set, so each of the four values matches what was sent and no call may follow.
  ASSERT_TRUE(setup.ApplyAll());
  EXPECT_EQ(CameraCalls(), Calls{});

  // The cases build on each other, as the edit set is not put back between them. The binning case
  // therefore still has the offset of -100: 69 - 100 is below zero, so the region is held at 0 to
  // 512. Colour mode and exposure are missing from its calls because neither changed.
  const struct {
    const char* what;
    std::function<void(CScanParameterSet&)> change;
    Calls calls;
  } cases[] = {
      {"exposure", [](CScanParameterSet& s) { s.SetTrackCameraIntegrationTime(0, 0.2); },
       {"Kaltrix.SetExposureTime(0.2)"}},
      {"offset", [](CScanParameterSet& s) { s.SetCameraOffsetX(-100); }, {"Kaltrix.SetFrame(294,806,259,771)"}},
      {"binning", [](CScanParameterSet& s) { s.SetCameraBinning(2); },
       {"Kaltrix.SetResolution(1)", "Kaltrix.SetFrame(0,512,1,513)"}},
  };
  for (const auto& c : cases) {
    c.change(setup.EditSet());
    ASSERT_TRUE(setup.ApplyAll()) << c.what;
    EXPECT_EQ(CameraCalls(), c.calls) << c.what;
  }
  EXPECT_EQ(setup.RunningSet().GetCameraBinning(), 2);
  EXPECT_EQ(setup.RunningSet().GetTrackCameraIntegrationTime(0), 0.2);
}

TEST_F(ScanSetupCameraTest, WhileTheCameraGrabsTheRegionMovesButKeepsItsSize) {
  CameraTrack(0, eDetectorCameraMonochrome1);
  Frame(1, 0, 512, 512);
  ASSERT_TRUE(setup.ApplyAll());
  // Drops the calls of the first apply, which ran while the camera was idle.
  CameraCalls();
  // From here on the camera reports that it is grabbing, which the camera step polls before it
  // decides what may change.
  camera->Answer("IsGrabbing", "1");

  setup.EditSet().SetCameraOffsetX(10);
  ASSERT_TRUE(setup.ApplyAll());
  EXPECT_EQ(CameraCalls(), Calls{"Kaltrix.SetFrame(404,916,259,771)"});

  // The frame size of a grab comes from the current set: a new size waits.
  setup.EditSet().SetCameraFrameWidth(256);
  // ApplyCamera is called directly from here on, and holding back a change during a grab counts as
  // success.
  EXPECT_EQ(setup.ApplyCamera(&setup.EditSet(), 0), 1);
  EXPECT_EQ(CameraCalls(), Calls{});

  // The mode stays while frames come in.
  setup.EditSet().SetCameraBinning(2);
  EXPECT_EQ(setup.ApplyCamera(&setup.EditSet(), 0), 1);
  // Only the resolution call is ruled out here; the check leaves open whether other settings go
  // out.
  for (const std::string& call : CameraCalls()) EXPECT_EQ(call.find("SetResolution"), std::string::npos) << call;
  // Puts the binning back so that the refusal below comes from the region's size alone.
  setup.EditSet().SetCameraBinning(1);

  // A region of another size than the camera holds is refused, nothing sent.
  setup.Snapshot().SetCameraRight(setup.Snapshot().GetCameraLeft() + 100);
  // The line above makes the snapshot's region 100 wide while the current set has 512. That
  // mismatch is answered with 0, unlike the waiting size change, which is answered with 1.
  EXPECT_EQ(setup.ApplyCamera(&setup.EditSet(), 0), 0);
  EXPECT_EQ(CameraCalls(), Calls{});
}

TEST_F(ScanSetupCameraTest, AFailingCameraCommandFailsTheApplyAndTheNextResendsIt) {
  CameraTrack(0, eDetectorCameraMonochrome1);
  Frame(1, 0, 512, 512);
  // Fails the third of the four camera calls, after colour mode and resolution have been accepted.
  camera->failures["SetFrame"] = E_FAIL;
  EXPECT_FALSE(setup.ApplyAll());
  camera->failures.clear();
  // The calls of the failed apply are dropped unchecked; what counts is that the next one sends
  // all four again, including the two that had gone through.
  CameraCalls();
  ASSERT_TRUE(setup.ApplyAll());
  EXPECT_EQ(CameraCalls(), (Calls{"Kaltrix.put_ColorMode(0)", "Kaltrix.SetResolution(0)",
                                  "Kaltrix.SetFrame(394,906,259,771)", "Kaltrix.SetExposureTime(0.05)"}));
}

TEST_F(ScanSetupCameraTest, MixedTracksSwitchTheSystemModeAtEachTrack) {
  CameraTrack(0, eDetectorCameraMonochrome1);
  Frame(1, 0, 512, 512);
  CScanParameterSet& set = setup.EditSet();
  // Track 1 gets an ordinary detector, so the two tracks need different system modes.
  set.SetTrackAcquire(1, 1);
  set.SetDetectorAcquire(1, 0, 1);
  ASSERT_TRUE(setup.ApplyAll());
  Trace();
  const struct {
    int n;
    const char* mode;
  } steps[] = {{0, "ControlSystemMode -> TV"}, {1, "ControlSystemMode -> KQV"}, {0, "ControlSystemMode -> TV"}};
  // Going back to track 0 at the end shows that the mode is switched in both directions. Each step
  // must log exactly one mode line, the first one included, although ApplyAll has just run.
  for (const auto& step : steps) {
    ASSERT_EQ(setup.SetUpTrack(step.n), 1);
    Calls modes;
    for (const std::string& line : Trace())
      if (line.rfind("ControlSystemMode", 0) == 0) modes.push_back(line);
    EXPECT_EQ(modes, Calls{step.mode}) << step.n;
  }
  // Asks the server double itself, so the last switch is checked beyond the trace text.
  EXPECT_EQ(server.systemState, 4);
}

TEST_F(ScanSetupCameraTest, TheCameraBeamPathTakesTheCameraPortAndTheCamerasTrack) {
  CameraTrack(0, eDetectorCameraMonochrome1);
  Frame(1, 0, 512, 512);
  ASSERT_TRUE(setup.ApplyAll());
  // The answers are keyed by method and argument: only these two filter positions are scripted as
  // accepted.
  server.FindDevice("pFilterSets", "Tubelens")->Answer("bSetByFilterID(Lens KQV)", "1");
  server.FindDevice("pFilterSets", "FW1")->Answer("bSetByFilterID(None)", "1");
  Trace();
  ASSERT_EQ(setup.SetUpCameraBeamPath(), 1);
  const Calls trace = Trace();
  // The optics must be in place before the unit is told its used tracks, so the order is checked
  // and not just the presence of the lines. The last line names one used track, 4, and fills the
  // other places with -1.
  EXPECT_TRUE(InOrder(trace, {"ControlFilterSet Tubelens -> Lens KQV", "ControlFilterSet FW1 -> None",
                              "DspSetUsedTracks -> Count 1, 4 -1 -1 -1"}))
      << Joined(trace);
  EXPECT_EQ(setup.Snapshot().GetTubeLens(), "Lens KQV");
  EXPECT_EQ(setup.Snapshot().GetBeamSplitterFilter(model.BeamSplitterIndexFromIdentifier(200)), "None");

  // A stand without the camera tube lens still grabs; a beam splitter that
  // refuses ends the step.
  setup.Snapshot().ResetAll();
  server.FindDevice("pFilterSets", "Tubelens")->answers.erase("bSetByFilterID(Lens KQV)");
  EXPECT_EQ(setup.SetUpCameraBeamPath(), 1);
  EXPECT_EQ(setup.Snapshot().GetTubeLens(), "");
  server.FindDevice("pFilterSets", "FW1")->answers.erase("bSetByFilterID(None)");
  // The snapshot is not reset before this call, so the refusal shows only because the splitter is
  // commanded again although the previous call had already placed it.
  EXPECT_EQ(setup.SetUpCameraBeamPath(), 0);
}

}  // namespace
