// The apply step on the hardware server itself, booted on the simulated
// instrument: a parameter set reaches the electronics unit and the camera once.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "interfaces/scan/ScanHardwareIdentifiers.h"
#include "interfaces/scan/ScanParameterTypes.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UiService.h"
#include "scan/hardware/HardwareAccess.h"
#include "scan/hardware/HardwareRef.h"
#include "scan/hardware/ScanHardwareModel.h"
#include "scan/hardware/tests/KetraSession.h"
#include "scan/setup/LaserShutterControl.h"
#include "scan/setup/ScanSetup.h"
#include "dataserver/foundation/RegistryPath.h"

namespace {

// The set-up on the booted server, tracing every level; the access layer
// asks whether to keep tracing, and keeps it.
class ScanSetupInstrument : public ::testing::Test {
 protected:
  // The order matters: the trace setting is written before the access layer is built, the model
  // identified before the access layer is initialized with it, and the shutter control attached
  // before the set-up receives it.
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(session.Boot());
    settings.SetBasePath(CHardwareAccess::kSettingsPath);
    settings.WriteLong(nullptr, "Trace", -1);
    ASSERT_EQ(ref.Attach(session.Document()), 1);
    ASSERT_EQ(model.Identify(&ref), 1);
    yrel::platform::UiAnswer keep;
    keep.result = IDNO;
    // The question comes up while the access layer is constructed, so its answer has to be queued
    // first. IDNO is the answer that leaves tracing on; without tracing, the texts these tests
    // search would be missing.
    yrel::platform::SetUiScript({keep});
    access = std::make_unique<CHardwareAccess>();
    yrel::platform::ClearUiScript();
    // Discards the recorded question so that it does not linger in the UI log.
    yrel::platform::TakeUiCalls();
    ASSERT_TRUE(access->Initialize(&ref, &model));
    InitializeCriticalSection(&lock);
    // Set only once the critical section exists. TearDown runs even when an assertion above ended
    // SetUp early, and must not delete a section that was never initialized.
    locked = true;
    setup = std::make_unique<CScanSetup>();
    ASSERT_TRUE(shutters.Attach(&setup->RunningSet(), access.get(), &model, &lock));
    ASSERT_EQ(setup->Initialize(access.get(), &model, &lock, &shutters), S_OK);
    // Starting from the set-up's own values means that a test's edits are the only differences.
    // CopyFrom answers 0 on success.
    ASSERT_EQ(wanted.CopyFrom(&setup->EditSet()), 0);
    // Empties the trace of everything the start-up wrote.
    Traced();
  }
  // The set-up goes first because it was given the address of the lock, which must outlive it. The
  // trace setting is written back to 0 since it is stored outside the fixture.
  void TearDown() override {
    setup.reset();
    if (locked) DeleteCriticalSection(&lock);
    settings.WriteLong(nullptr, "Trace", 0);
  }
  // The trace since the last look.
  std::string Traced() {
    CSafeString text;
    access->GetTraceText(text);
    return std::string(text);
  }
  KetraSession session;
  CRegistryPath settings;
  CHardwareRef ref;
  CScanHardwareModel model;
  std::unique_ptr<CHardwareAccess> access;
  CRITICAL_SECTION lock;
  bool locked = false;
  CLaserShutterControl shutters;
  std::unique_ptr<CScanSetup> setup;
  // The tests edit this separate set and hand it over, instead of writing to the edit set
  // directly.
  CScanParameterSet wanted;
};

TEST_F(ScanSetupInstrument, AParameterSetReachesTheBootedInstrumentOnce) {
  wanted.SetScanDimensionX(128);
  wanted.SetScanDimensionY(16);
  wanted.SetTrackAcquire(0, 1);
  wanted.SetDetectorAcquire(0, 0, 1);
  EXPECT_TRUE(setup->ApplyParameterSet(&wanted));
  const std::string first = Traced();
  // The pixel count sent to the unit is not the 128 asked for but the samples of a line less the
  // dead ones at both ends. It is computed here by the set-up itself, so the test does not depend
  // on the scanner's figures.
  long samples = 0, dead = 0, oversampling = 0;
  ASSERT_EQ(setup->ComputeLineSamples(&samples, &dead, &oversampling, 128, false), 1);
  EXPECT_NE(first.find("DspSetScanField -> Pixels X " + std::to_string(samples - 2 * dead) + ", Y 16"),
            std::string::npos)
      << first;
  for (const char* sent : {"DspSetBiDirectional", "DspSetProcessingMode", "DspSetRoiMask", "DspSetBleachRoiMask",
                           "DspSetScanFrequency", "DspSetMultiplexer Track0"})
    EXPECT_NE(first.find(sent), std::string::npos) << sent;
  EXPECT_EQ(setup->RunningSet().GetScanDimensionX(), 128);
  // Called without a set, the step still succeeds and finds nothing left to send.
  EXPECT_TRUE(setup->ApplyParameterSet(nullptr));
  const std::string second = Traced();
  EXPECT_EQ(second.find("DspSet"), std::string::npos) << "nothing the second time: " << second;
}

TEST_F(ScanSetupInstrument, ACameraTrackReachesTheBootedInstrumentsCamera) {
  ASSERT_GE(model.GetNumberCameras(), 1);
  const int channel = model.DetectorIndexFromIdentifier(eDetectorCameraMonochrome1);
  // A camera without a monochrome channel would give no valid index to switch on below.
  ASSERT_GE(channel, 0);
  wanted.SetTrackAcquire(0, 1);
  wanted.SetDetectorAcquire(0, channel, 1);
  wanted.SetTrackCameraIntegrationTime(0, 0.05);
  // Binning and supersampling are read from mode 0 of camera 0 so that the sampling matches that
  // mode, which is why resolution 0 is expected further down.
  wanted.SetCameraBinning(model.GetCameraModeBinning(0, 0));
  wanted.SetCameraSuperSampling(model.GetCameraModeSuperSampling(0, 0));
  wanted.SetCameraFrameWidth(256);
  wanted.SetCameraFrameHeight(256);
  ASSERT_TRUE(setup->ApplyParameterSet(&wanted));
  const std::string first = Traced();
  // Built from the mode's real size with the same function the camera test checks by numbers, so
  // no frame size of the simulated camera is written into the test.
  const CCameraRegion region =
      CenteredCameraRegion(model.GetCameraModeFrameWidth(0, 0), model.GetCameraModeFrameHeight(0, 0), 256, 256, 0, 0);
  char line[96];
  // The trace prints left, top, right, bottom. Four integers of full length still fit the buffer:
  // 65 characters and the terminator.
  std::snprintf(line, sizeof line, "CameraSetRegion (%d,%d,%d,%d)", region.left, region.top, region.right,
                region.bottom);
  for (const std::string sent : {std::string("CameraSetRGB -> 0"), std::string("CameraSetResolution -> 0"),
                                 std::string(line), std::string("CameraSetExposureTime -> 0.050 s")})
    EXPECT_NE(first.find(sent), std::string::npos) << sent << "\n" << first;
  // The access layer's trace marks failed commands with this text, so the check covers the whole
  // apply and not just the camera lines.
  EXPECT_EQ(first.find("!!! FAILED !!!"), std::string::npos) << first;
  EXPECT_TRUE(setup->ApplyParameterSet(nullptr));
  const std::string second = Traced();
  // The common beginning of the four camera commands above, so one search covers them all.
  EXPECT_EQ(second.find("CameraSet"), std::string::npos) << "nothing the second time: " << second;

  EXPECT_EQ(setup->SetUpCameraBeamPath(), 1);
  const std::string beamPath = Traced();
  // The same used-tracks line as on the hardware double.
  EXPECT_NE(beamPath.find("DspSetUsedTracks -> Count 1, 4 -1 -1 -1"), std::string::npos) << beamPath;
}

}  // namespace
