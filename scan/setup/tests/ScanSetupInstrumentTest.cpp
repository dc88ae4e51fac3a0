// The apply step on the hardware server itself, booted on the simulated
// instrument: a parameter set reaches the electronics unit once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interfaces/scan/ScanParameterTypes.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UiService.h"
#include "scan/hardware/HardwareAccess.h"
#include "scan/hardware/HardwareRef.h"
#include "scan/hardware/ScanHardwareModel.h"
#include "scan/hardware/tests/KetraSession.h"
#include "scan/setup/LaserShutterControl.h"
#include "scan/setup/ScanSetup.h"
#include "scan/support/RegistryPath.h"

namespace {

TEST(ScanSetupInstrument, AParameterSetReachesTheBootedInstrumentOnce) {
  KetraSession session;
  ASSERT_NO_FATAL_FAILURE(session.Boot());
  CRegistryPath settings;
  settings.SetBasePath(CHardwareAccess::kSettingsPath);
  settings.WriteLong(nullptr, "Trace", -1);
  CHardwareRef ref;
  ASSERT_EQ(ref.Attach(session.Document()), 1);
  CScanHardwareModel model;
  ASSERT_EQ(model.Identify(&ref), 1);
  // Tracing on: the access layer asks whether to keep it, and keeps it.
  yrel::platform::UiAnswer keep;
  keep.result = IDNO;
  yrel::platform::SetUiScript({keep});
  CHardwareAccess access;
  yrel::platform::ClearUiScript();
  yrel::platform::TakeUiCalls();
  ASSERT_TRUE(access.Initialize(&ref, &model));
  CRITICAL_SECTION lock;
  InitializeCriticalSection(&lock);
  {
    CScanSetup setup;
    CLaserShutterControl shutters;
    ASSERT_TRUE(shutters.Attach(&setup.RunningSet(), &access, &model, &lock));
    ASSERT_EQ(setup.Initialize(&access, &model, &lock, &shutters), S_OK);
    CScanParameterSet wanted;
    ASSERT_EQ(wanted.CopyFrom(&setup.EditSet()), 0);
    wanted.SetScanDimensionX(128);
    wanted.SetScanDimensionY(16);
    wanted.SetTrackAcquire(0, 1);
    wanted.SetDetectorAcquire(0, 0, 1);
    CSafeString text;
    access.GetTraceText(text);
    EXPECT_TRUE(setup.ApplyParameterSet(&wanted));
    access.GetTraceText(text);
    const std::string first(text);
    long samples = 0, dead = 0, oversampling = 0;
    ASSERT_EQ(setup.ComputeLineSamples(&samples, &dead, &oversampling, 128, false), 1);
    EXPECT_NE(first.find("DspSetScanField -> Pixels X " + std::to_string(samples - 2 * dead) + ", Y 16"),
              std::string::npos)
        << first;
    for (const char* sent : {"DspSetBiDirectional", "DspSetProcessingMode", "DspSetRoiMask", "DspSetBleachRoiMask",
                             "DspSetScanFrequency", "DspSetMultiplexer Track0"})
      EXPECT_NE(first.find(sent), std::string::npos) << sent;
    EXPECT_EQ(setup.RunningSet().GetScanDimensionX(), 128);
    EXPECT_TRUE(setup.ApplyParameterSet(nullptr));
    access.GetTraceText(text);
    EXPECT_EQ(std::string(text).find("DspSet"), std::string::npos) << "nothing the second time: " << text;
  }
  DeleteCriticalSection(&lock);
  settings.WriteLong(nullptr, "Trace", 0);
}

}  // namespace
