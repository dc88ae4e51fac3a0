// The camera library bound at run time, on the simulated camera: loading and
// its refusals, the set-up, a snap on the test clock and the light reference.
#include "dataserver/camera/PhotometricsCamera.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <chrono>
#include <string>
#include <thread>

#include <vector>

#include "dataserver/camera/DezirevSettings.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "platform/base/Clock.h"
#include "platform/base/ManualClock.h"
#include "platform/base/Module.h"
#include "platform/instrument/camera/SimulatedCameraLibrary.h"
#include "platform/win/InputState.h"

namespace {

using Entry = intptr_t (*)(intptr_t, intptr_t);

// Holds its own handle on the simulated library beside the camera object's. The simulator's state
// and hooks thus stay reachable after the camera has unloaded or has refused to load.
class PhotometricsCameraTest : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    simulator = LoadLibraryA(CPhotometricsCamera::kLibraryName);
    ASSERT_NE(simulator, nullptr);
    Hook<void (*)()>("SimulatedCameraReset")();
  }
  void TearDown() override {
    // The camera lets go first, so the reset and the release of the last handle here do not pull
    // the library away under it.
    camera.Unload();
    Hook<void (*)()>("SimulatedCameraReset")();
    FreeLibrary(simulator);
    ReportingTest::TearDown();
  }
  template <class F>
  F Hook(const char* name) {
    return reinterpret_cast<F>(GetProcAddress(simulator, name));
  }
  // Asks the library directly and not through the camera object, so a test sees what really
  // arrived there.
  intptr_t Get(const char* name) { return Hook<Entry>(name)(0, 0); }

  HMODULE simulator = nullptr;
  CPhotometricsCamera camera;
};

TEST_F(PhotometricsCameraTest, TheSimulatedCameraLoadsAndTakesTheSetUp) {
  ASSERT_TRUE(camera.Load()) << camera.LastError();
  DezirevSettings settings;
  settings.sizeX = 1317, settings.sizeY = 1035, settings.binning = 2;
  settings.minimumLevel = 5, settings.maximumLevel = 4000, settings.exposureTime = 30;
  camera.SetUp(settings);
  // Binning divides the size and drops the remainder: 1317 / 2 gives 658 and 1035 / 2 gives 517.
  EXPECT_EQ(Get("PhotometricsGetImageSizeX"), 658);
  EXPECT_EQ(Get("PhotometricsGetImageSizeY"), 517);
  EXPECT_EQ(Get("PhotometricsGetImageBinX"), 2);
  EXPECT_EQ(Get("PhotometricsGetImageMin"), 5);
  EXPECT_EQ(Get("PhotometricsGetImageMax"), 4000);
  EXPECT_EQ(Get("PhotometricsGetExpoTime"), 30);
  EXPECT_TRUE(camera.Unload());
  EXPECT_EQ(camera.GetImageCounter(), 0) << "unloaded, a wrapper does nothing";
}

TEST_F(PhotometricsCameraTest, ALibraryThatIsMissingIncompleteOrRefusesIsNotKept) {
  Dl_info info{};
  // dladdr names the shared object that holds LoadLibraryA, and the test libraries are looked for
  // in the same folder.
  ASSERT_NE(dladdr(reinterpret_cast<const void*>(&LoadLibraryA), &info), 0);
  std::string folder = info.dli_fname;
  // Keeps the last slash. Without any slash find_last_of gives npos, npos + 1 wraps to 0, and the
  // folder becomes empty.
  folder.erase(folder.find_last_of('/') + 1);
  EXPECT_FALSE(camera.Load((folder + "libyrel_photomdll_incomplete.so").c_str()));
  EXPECT_FALSE(camera.IsLoaded());
  // The error names the entry that could not be found, and a library that is only partly bound
  // does not count as loaded.
  EXPECT_NE(camera.LastError().find("PhotometricsGetCurrentTmp"), std::string::npos) << camera.LastError();

  Hook<void (*)(int)>("SimulatedCameraSetFault")(kCameraRefusesInit);
  EXPECT_FALSE(camera.Load());
  EXPECT_NE(camera.LastError().find("could not start"), std::string::npos) << camera.LastError();
  // Cleared here, otherwise the next Load could fail for this reason and not for the missing file.
  Hook<void (*)(int)>("SimulatedCameraSetFault")(kCameraNoFault);

  yrel::platform::RegisterLibraryAlias(CPhotometricsCamera::kLibraryName, "libyrel_no_such_camera.so");
  EXPECT_FALSE(camera.Load());
  // The alias holds for the whole process, and the fixture loads by the same name, so it is put
  // back before the results are checked. LastError still holds the text of the failed Load.
  yrel::platform::RegisterLibraryAlias(CPhotometricsCamera::kLibraryName, (folder + "libyrel_photomdll.so").c_str());
  EXPECT_NE(camera.LastError().find("cannot be loaded"), std::string::npos) << camera.LastError();
  EXPECT_NE(camera.LastError().find("PhotomDll.DLL"), std::string::npos) << "names the library";
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty()) << "no box of the system's own";
}

TEST_F(PhotometricsCameraTest, ASnapExposesOnTheClockAndFillsTheBuffer) {
  yrel::platform::ManualClock clock;
  ASSERT_TRUE(camera.Load()) << camera.LastError();
  DezirevSettings settings;
  settings.sizeX = 64, settings.sizeY = 20, settings.exposureTime = 100;
  camera.SetUp(settings);
  // With the wait off, SnapSingleImage returns while the exposure is still to come, which is why
  // the counter below is still 0.
  camera.SetEnableImageWait(0);
  // Filled with 0xFFFF and not with zeros, so a pixel left unwritten cannot pass for a dark one.
  std::vector<uint16_t> image(64 * 20, 0xFFFF);
  ASSERT_TRUE(camera.SnapSingleImage(image.data()));
  EXPECT_EQ(camera.GetImageCounter(), 0);
  EXPECT_TRUE(camera.GetEnableAcquireImage());
  // The exposure: ten steps of 10 ms on the test clock, then the read-out.
  for (int step = 0; step < 10; ++step) {
    // Waits until the camera is asleep on the clock before moving it. An advance made too early
    // would pass before the wait began, and that step of the exposure would be missing.
    ASSERT_TRUE(clock.WaitForTimedWaiters(1)) << step;
    EXPECT_EQ(camera.GetImageCounter(), 0) << "still exposing";
    clock.Advance(10);
  }
  // The read-out runs on without the manual clock, so this wait is limited in real time.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (camera.GetImageCounter() == 0 && std::chrono::steady_clock::now() < limit) std::this_thread::yield();
  ASSERT_EQ(camera.GetImageCounter(), 1);
  EXPECT_EQ(camera.GetPixelCounter(), 64 * 20);
  auto pattern = Hook<int (*)(int, int, int)>("SimulatedCameraPattern");
  // The buffer holds the rows one after another: pixel (3, 2) is at 2 * 64 + 3 = 131.
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 64; ++x) ASSERT_EQ(image[y * 64 + x], pattern(x, y, 0)) << x << "," << y;
}

TEST_F(PhotometricsCameraTest, TheLightReferenceIsRefusedWhileAnAcquisitionRuns) {
  // Nothing advances this clock, so the 50 ms exposure cannot finish and the acquisition is still
  // running when the light reference is asked for.
  yrel::platform::ManualClock clock;
  ASSERT_TRUE(camera.Load());
  DezirevSettings settings;
  settings.sizeX = 16, settings.sizeY = 10, settings.exposureTime = 50;
  std::vector<uint16_t> image(16 * 10);
  camera.SetUp(settings);
  ASSERT_TRUE(camera.SetEnableAcquireImage(1, image.data()));
  // The beep count runs on through the process, so only the difference is compared.
  const unsigned beeps = yrel::platform::BeepCount();
  EXPECT_FALSE(camera.ExposeLightReference(&settings));
  EXPECT_EQ(yrel::platform::BeepCount(), beeps + 1);
  EXPECT_TRUE(camera.SetEnableAcquireImage(0, nullptr));
  EXPECT_FALSE(camera.GetEnableAcquireImage());
  // The acquisition has ended by now, so this refusal comes from the null settings, and it shows a
  // box where the earlier one beeped.
  EXPECT_FALSE(camera.ExposeLightReference(nullptr));
  EXPECT_EQ(yrel::platform::TakeUiCalls().back().text, "Invalid parameter for camera grab");
}

}  // namespace
