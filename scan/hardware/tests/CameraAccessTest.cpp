// The camera and video-switch wrappers against the double's camera
// "Kaltrix" and video switch: the calls and traces, the refusals while the
// camera grabs, the grab buffers and the video switch's range check.
#include <gtest/gtest.h>

#include <functional>

#include "scan/hardware/tests/AccessFixture.h"

namespace {

using Calls = std::vector<std::string>;

TEST_F(AccessTest, CameraSettingsAndGrabsGoToTheCamera) {
  yrel::hardware::testing::FakeDevice& camera = *server.FindDevice("pCameras", "Kaltrix");
  camera.Answer("PixelSize", "6.45").Answer("Time", "12.5");
  double pixel = 0;
  const struct {
    const char* what;
    std::function<bool()> run;
    Calls calls;
    Calls trace;
  } cases[] = {
      {"resolution", [&] { return access->CameraSetResolution(2) != 0; },
       {"Kaltrix.IsGrabbing()", "Kaltrix.SetResolution(2)"}, {"CameraSetResolution -> 2", "CameraIsGrabbing <- 0 "}},
      {"colour", [&] { return access->CameraSetRGB(TRUE) != 0; }, {"Kaltrix.IsGrabbing()", "Kaltrix.put_ColorMode(-1)"},
       {"CameraSetRGB -> 1 s", "CameraIsGrabbing <- 0 "}},
      {"exposure", [&] { return access->CameraSetExposureTime(0.25) != 0; }, {"Kaltrix.SetExposureTime(0.25)"},
       {"CameraSetExposureTime -> 0.250 s"}},
      {"region in left, right, top, bottom order", [&] { return access->CameraSetRegion(10, 20, 110, 220) != 0; },
       {"Kaltrix.SetFrame(10,110,20,220)"}, {"CameraSetRegion (10,20,110,220)"}},
      {"start", [&] { return access->CameraStartGrab(5) != 0; }, {"Kaltrix.StartGrab(5)"}, {"CameraStartGrab 5 Frames"}},
      {"stop", [&] { return access->CameraStopGrab() != 0; }, {"Kaltrix.StopGrab()"}, {"CameraStopGrab"}},
      {"pixel size in metres", [&] { return access->CameraGetPixelSize(&pixel) && pixel == 6.45e-6; },
       {"Kaltrix.GetPixelSize()"}, {"CameraGetPixelSize <- 6.45 µm"}},
      {"camera time", [&] { return access->CameraGetCurrentTime() == 12.5; }, {"Kaltrix.CameraTime()"},
       {"CameraGetCurrentTime <- 12.500s"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(c.run());
    EXPECT_EQ(DeviceCalls(), c.calls);
    EXPECT_EQ(Trace(), c.trace);
  }

  // While the camera grabs, resolution and colour mode are refused.
  camera.Answer("IsGrabbing", "1");
  EXPECT_FALSE(access->CameraSetResolution(1));
  EXPECT_FALSE(access->CameraSetRGB(FALSE));
  EXPECT_EQ(DeviceCalls(), (Calls{"Kaltrix.IsGrabbing()", "Kaltrix.IsGrabbing()"}));
  const Calls trace = Trace();
  EXPECT_NE(std::find(trace.begin(), trace.end(), "!!! Resolution changed during grab !!!"), trace.end());
  EXPECT_NE(std::find(trace.begin(), trace.end(), "!!! Color mode changed during grab !!!"), trace.end());
  EXPECT_EQ(access->CameraIsGrabbing(), 1);

  // A failing call appends the failure mark and answers FALSE.
  camera.failures["StartGrab"] = E_FAIL;
  Trace();
  EXPECT_FALSE(access->CameraStartGrab(1));
  EXPECT_EQ(Trace(), Calls{"CameraStartGrab 1 Frames!!! FAILED !!!"});
}

TEST_F(AccessTest, CameraGrabBuffersCarryOneTimestampEach) {
  yrel::hardware::testing::FakeDevice& camera = *server.FindDevice("pCameras", "Kaltrix");
  camera.Answer("Frames", "1").Answer("Timestamps", "3");
  long bytes = 0, stamps = 0, handle = 0;
  void* data = nullptr;
  BOOL error = TRUE;
  ASSERT_TRUE(access->CameraWaitForNextGrabBuffer(0.5, &bytes, &data, &stamps, &handle, &error));
  EXPECT_EQ(bytes, 64);
  EXPECT_EQ(stamps, 1);
  EXPECT_FALSE(error);
  EXPECT_TRUE(access->CameraReleaseGrabBuffer(handle));
  EXPECT_FALSE(access->CameraWaitForNextGrabBuffer(0.5, &bytes, &data, &stamps, &handle, &error));
  EXPECT_FALSE(error);  // pending is no error
  long count = 0;
  EXPECT_TRUE(access->CameraGetNumberTimestamps(&count));
  EXPECT_EQ(count, 3);
  double times[3] = {};
  EXPECT_TRUE(access->CameraRemoveTimestamps(times, 3));
  EXPECT_EQ(times[2], 2.0);
  EXPECT_TRUE(access->CameraCleanupTimestampBuffer());
  EXPECT_EQ(Trace(), (Calls{"CameraWaitForNextGrabBuffer -> Timeout 0.500000s ",
                            "CameraWaitForNextGrabBuffer -> Received 64 bytes", "CameraReleaseGrabBuffer",
                            "CameraWaitForNextGrabBuffer -> Timeout 0.500000s ", "CameraWaitForNextGrabBuffer -> Pending",
                            "CameraGetNumberTimestamps Received -> 3 timestamps",
                            "CameraRemoveTimestamps 3 timestamps succeeded", "CameraCleanupTimestampBuffer"}));
  camera.failures["WaitForNextGrabBuffer"] = E_UNEXPECTED;
  EXPECT_FALSE(access->CameraWaitForNextGrabBuffer(0.5, &bytes, &data, &stamps, &handle, &error));
  EXPECT_TRUE(error);
}

TEST_F(AccessTest, TheVideoSwitchTakesZeroBasedChannelsAndRefusesOutOfRange) {
  // The video switch belongs to the spectral interface board.
  server.FindDevice("pDsps", "Dsp1")->Answer("IsZovInterfaceBoard", "1");
  ASSERT_EQ(model.Identify(&ref), 1);
  DeviceCalls();
  Trace();
  const struct {
    long track, video, sum;
    bool accepted;
    const char* call;
  } cases[] = {
      {7, 35, 8, true, "VideoSwitch.SetVideoChannel(7,36,9,-1)"},
      {0, 0, 0, true, "VideoSwitch.SetVideoChannel(0,1,1,-1)"},
      {-1, -1, -1, true, "VideoSwitch.SetVideoChannel(-1,0,0,-1)"},  // signed checks: negatives pass
      {8, 0, 0, false, nullptr},
      {0, 36, 0, false, nullptr},
      {0, 0, 9, false, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.track) + " " + std::to_string(c.video) + " " + std::to_string(c.sum));
    yrel::platform::SetUiScript({yrel::platform::UiAnswer{}});
    EXPECT_EQ(access->ZovVideoSwitchSetVideoChannel(c.track, c.video, c.sum, TRUE) != 0, c.accepted);
    const auto boxes = yrel::platform::TakeUiCalls();
    if (c.accepted) {
      EXPECT_EQ(DeviceCalls(), Calls{c.call});
      EXPECT_TRUE(boxes.empty());
    } else {
      EXPECT_TRUE(DeviceCalls().empty());
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].text, "VideoSwitch Bug");
      EXPECT_EQ(boxes[0].style & 0xF, UINT(MB_OK));
      const Calls trace = Trace();
      ASSERT_FALSE(trace.empty());
      EXPECT_NE(trace.back().find("!!! FAILED !!!"), std::string::npos);
    }
  }
  yrel::platform::ClearUiScript();
  Trace();
  EXPECT_TRUE(access->ZovVideoSwitchFlush());
  EXPECT_EQ(DeviceCalls(), Calls{"VideoSwitch.WriteSwitchRegister()"});
  EXPECT_EQ(Trace(), Calls{"ZovVideoSwitchFlush"});
}

}  // namespace
