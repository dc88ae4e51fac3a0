// The camera command classes over the simulated camera library: the
// loader's names, folder and shared module, initialisation real and
// simulated, the exposure, binning and frame rules, settings pending during
// a grab, acquisition (fast and aborted), black reference and the library
// faults.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "hardware/microscope/CameraLibrary.h"
#include "hardware/microscope/CmdCameraKaltrix.h"
#include "hardware/testing/ClockDriver.h"
#include "hardware/testing/ErrorRecorder.h"
#include "platform/base/Module.h"
#include "platform/base/ManualClock.h"
#include "platform/instrument/camera/kaltrix/SimulatedKaltrix.h"

namespace yrel::hardware {
namespace {

// Hooks and cameras must name the same library, so that a fault or colour set through a hook
// reaches the simulation the camera command talks to.
constexpr const char* kLibrary = "libsimcam.so";

// The simulated camera's hooks, reached through the loaded library.
struct Hooks {
  // This load goes straight to the platform and not through CCameraLibrary, so it does not show up
  // in Users(), which the first test expects to start at 0.
  Hooks() {
    module = LoadLibraryA(CCameraLibrary::ResolvePath(kLibrary).c_str());
    reset = reinterpret_cast<void (*)()>(GetProcAddress(module, "SimulatedKaltrixReset"));
    fault = reinterpret_cast<void (*)(int)>(GetProcAddress(module, "SimulatedKaltrixSetFault"));
    colour = reinterpret_cast<void (*)(int)>(GetProcAddress(module, "SimulatedKaltrixSetColour"));
    pattern = reinterpret_cast<int (*)(int, int, int, int)>(GetProcAddress(module, "SimulatedKaltrixPattern"));
    frames = reinterpret_cast<int (*)()>(GetProcAddress(module, "SimulatedKaltrixFrames"));
  }
  // Cameras are locals of the test bodies, so they are gone before this fixture member gives up
  // its own hold on the module.
  ~Hooks() { FreeLibrary(module); }
  HMODULE module;
  void (*reset)();
  void (*fault)(int);
  void (*colour)(int);
  int (*pattern)(int, int, int, int);
  int (*frames)();
};

class CameraCommandTest : public ::testing::Test {
 protected:
  // The simulation's settings live in the module, not in the fixture, so each test resets them. If
  // the library or the export is missing, the assertion ends the test before a null pointer is
  // called.
  void SetUp() override {
    ASSERT_NE(hooks_.reset, nullptr);
    hooks_.reset();
  }
  // Returns the camera even when opening fails, so a test can examine the failed object. opened_
  // holds the outcome of the latest call only.
  std::unique_ptr<CCmdCameraKaltrix> Open(bool simulated = false, const char* library = kLibrary) {
    auto camera = std::make_unique<CCmdCameraKaltrix>(simulated);
    camera->SetControlLibrary(library);
    opened_ = camera->OpenCamera();
    return camera;
  }
  Hooks hooks_;
  testing::ErrorRecorder errors_;
  BOOL opened_ = FALSE;
};

TEST_F(CameraCommandTest, TheLoaderMapsNamesKeepsToItsFolderAndSharesTheModule) {
  const struct {
    const char* decorated;
    const char* plain;
  } names[] = {{"_VornInit@0", "VornInit"},
               {"_VOrnIsAvailable@0", "VOrnIsAvailable"},
               {"_VornGetResolutionValues@16", "VornGetResolutionValues"},
               {"VornPlain", "VornPlain"}};
  // The leading underscore and the "@" with its number go, so "_VornInit@0" becomes "VornInit"; an
  // undecorated name passes unchanged.
  for (const auto& n : names) EXPECT_EQ(CCameraLibrary::PlainName(n.decorated), n.plain);
  const std::string folder = CCameraLibrary::ResolvePath("x");
  ASSERT_FALSE(folder.empty());
  // The resolved path ends in the one-letter name "x", so cutting one character leaves the folder
  // with its separator.
  const std::string base = folder.substr(0, folder.size() - 1);
  // Only the last path component survives, with either kind of slash; a last component of ".." or
  // an empty name resolves to nothing.
  EXPECT_EQ(CCameraLibrary::ResolvePath("..\\..\\system\\libsimcam.so"), base + "libsimcam.so");
  EXPECT_EQ(CCameraLibrary::ResolvePath("/etc/../tmp/libsimcam.so"), base + "libsimcam.so");
  EXPECT_EQ(CCameraLibrary::ResolvePath("dir/.."), "");
  EXPECT_EQ(CCameraLibrary::ResolvePath(""), "");

  EXPECT_EQ(CCameraLibrary::Users(kLibrary), 0);
  auto first = Open();
  auto second = Open();
  EXPECT_TRUE(first->Loaded() && second->Loaded());
  EXPECT_EQ(CCameraLibrary::Users(kLibrary), 2);
  // Closing one camera lowers the count from 2 to 1, and the other must go on working with the
  // shared module.
  first.reset();
  EXPECT_EQ(CCameraLibrary::Users(kLibrary), 1);
  long exposure = 0;
  EXPECT_TRUE(second->GetExposure(&exposure));  // the module is still there
  second.reset();
  EXPECT_EQ(CCameraLibrary::Users(kLibrary), 0);

  for (const char* bad : {"libsimcam_incomplete.so", "libnothere.so"}) {
    errors_.Clear();
    auto camera = Open(false, bad);
    EXPECT_FALSE(opened_) << bad;
    EXPECT_FALSE(camera->Loaded());
    EXPECT_TRUE(errors_.Contains("Can't load camera functions"));
    EXPECT_FALSE(camera->SetExposure(1000));  // real without the library
    EXPECT_EQ(camera->GetCurrentBinning(), -1);
  }
  // The recorder is cleared at the start of each pass, so this checks the last library,
  // "libnothere.so".
  EXPECT_TRUE(errors_.Contains("Failed to load DLL!"));
}

TEST_F(CameraCommandTest, InitialisationReadsTheCameraOrBuildsTheSimulatedTable) {
  // Real and simulated cameras must list the same resolutions; a colour sensor adds kind 3 as the
  // second entry, which shifts the indices of the later kinds.
  const struct {
    bool simulated, colour;
    std::vector<long> kinds;
  } cases[] = {{false, false, {1, 4, 5}}, {false, true, {1, 3, 4, 5}}, {true, false, {1, 4, 5}}, {true, true, {1, 3, 4, 5}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.simulated) + std::to_string(c.colour));
    // Colour is set in the library here and on the command below, so the real and the simulated
    // camera are both told of it.
    hooks_.colour(c.colour);
    auto camera = std::make_unique<CCmdCameraKaltrix>(c.simulated);
    camera->SetControlLibrary(kLibrary);
    if (c.colour) camera->SetColorSensor();
    ASSERT_TRUE(camera->OpenCamera());
    ASSERT_EQ(camera->GetResolutionCount(), long(c.kinds.size()));
    for (size_t i = 0; i < c.kinds.size(); ++i) {
      CameraResolution r;
      ASSERT_TRUE(camera->GetResolutionValues(long(i), r));
      EXPECT_EQ(r.kind, c.kinds[i]);
    }
    CameraResolution none;
    // The count itself is the first index out of range: with three entries, 0 to 2 are valid and 3
    // fails.
    EXPECT_FALSE(camera->GetResolutionValues(long(c.kinds.size()), none));
    EXPECT_EQ(camera->GetColorMode(), c.colour ? TRUE : FALSE);
    EXPECT_EQ(camera->IsColorSensor(), c.colour ? TRUE : FALSE);
    EXPECT_EQ(camera->MaxWidth(), 1300);
    EXPECT_EQ(camera->MaxHeight(), 1030);
  }
  // A sensor size from the record wins; colour on a monochrome sensor is refused.
  hooks_.colour(0);
  auto camera = std::make_unique<CCmdCameraKaltrix>(false);
  camera->SetControlLibrary(kLibrary);
  camera->SetSensorSize(1000, 800);
  ASSERT_TRUE(camera->OpenCamera());
  EXPECT_EQ(camera->MaxWidth(), 1000);
  EXPECT_FALSE(camera->SetColorMode(TRUE));
  EXPECT_TRUE(errors_.Contains("Colormode not possible!"));

  hooks_.fault(kKaltrixInitError);
  errors_.Clear();
  // Either a missing library or a failed opening satisfies this. Open() runs on the left of &&, so
  // opened_ already holds its result when it is read.
  EXPECT_FALSE(Open()->Loaded() && opened_);
  EXPECT_TRUE(errors_.Contains("the API failed to detect the camera"));
}

TEST_F(CameraCommandTest, ExposureAndBinningRules) {
  auto camera = Open();
  ASSERT_TRUE(opened_);
  long minimum = 0, maximum = 0, step = 0;
  ASSERT_TRUE(camera->GetExposureRange(&minimum, &maximum, &step));
  EXPECT_EQ(minimum, 614);
  EXPECT_FALSE(camera->GetExposureRange(nullptr, &maximum, &step));
  // Exposures snap down to whole steps of 614: 1300 holds two, giving 1228. Anything lower than
  // one step, negatives included, becomes 614. 700000000 is first capped at 600000000 and then
  // snapped to 599999572.
  const struct {
    long asked, requested;
  } exposures[] = {{1000, 614}, {1300, 1228}, {614, 614}, {0, 614}, {-5000, 614}, {700000000, 614 + (600000000 - 614) / 614 * 614}};
  for (const auto& e : exposures) {
    EXPECT_TRUE(camera->SetExposure(e.asked));
    long read = 0;
    EXPECT_TRUE(camera->GetExposure(&read));
    EXPECT_EQ(read, e.requested) << e.asked;
  }

  // A refused binning still stores a substitute: asking for 7 at resolution 0 returns FALSE and
  // leaves 5. Index 1 of the monochrome list and index 2 of the colour list are both kind 4, where
  // the binning falls back to 1.
  const struct {
    bool colour;
    long resolution, asked, stored;
    BOOL result;
  } binnings[] = {
      {false, 0, 4, 4, TRUE}, {false, 0, 7, 5, FALSE}, {false, 1, 2, 1, FALSE}, {true, 0, 4, 5, FALSE},
      {true, 0, 3, 3, TRUE},  {true, 2, 3, 1, FALSE},  {false, 0, 0, 1, FALSE},
  };
  for (const auto& b : binnings) {
    SCOPED_TRACE(std::to_string(b.colour) + " " + std::to_string(b.resolution) + " " + std::to_string(b.asked));
    hooks_.colour(b.colour);
    auto c = Open();
    ASSERT_TRUE(c->SetResolution(b.resolution));
    EXPECT_EQ(c->SetBinning(b.asked), b.result);
    EXPECT_EQ(c->Binning(), b.stored);
  }
}

TEST_F(CameraCommandTest, FramesInSensorPixelsAndSettingsPendingDuringAGrab) {
  auto camera = Open();
  ASSERT_TRUE(opened_);
  // Each edge is rounded down by itself: 10 to 8 and 650 to 648 horizontally, 11 to 10 and 515 to
  // 514 vertically. The data size is then 648 - 8 = 640 by 514 - 10 = 504.
  ASSERT_TRUE(camera->SetFrame({10, 11, 650, 515}));
  EXPECT_EQ(camera->SensorFrame().left, 8);  // a multiple of 4
  EXPECT_EQ(camera->SensorFrame().top, 10);  // even
  EXPECT_EQ(camera->SensorFrame().right, 648);
  EXPECT_EQ(camera->SensorFrame().bottom, 514);
  long width = 0, height = 0;
  ASSERT_TRUE(camera->GetDataSize(&width, &height));
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 504);
  CameraRect frame;
  ASSERT_TRUE(camera->GetFrame(frame));
  EXPECT_EQ(frame.right, 648);

  // While grabbing, the setters succeed but only note the values; the getters keep answering with
  // what the library holds until the pending settings are applied.
  camera->SetGrabbing(true);
  EXPECT_TRUE(camera->SetFrame({0, 0, 1300, 1030}));
  // 12280 is 20 steps of 614, so it needs no rounding and can be compared exactly after it is
  // applied.
  EXPECT_TRUE(camera->SetExposure(12280));
  EXPECT_TRUE(camera->AnyPending());
  camera->GetDataSize(&width, &height);
  EXPECT_EQ(width, 640);  // the library still has the old frame
  long exposure = 0;
  camera->GetExposure(&exposure);
  EXPECT_NE(exposure, 12280);
  EXPECT_TRUE(camera->ApplyPendingFrame() && camera->ApplyPendingExposure());
  EXPECT_FALSE(camera->AnyPending());
  camera->GetDataSize(&width, &height);
  EXPECT_EQ(width, 1300);
  camera->GetExposure(&exposure);
  EXPECT_EQ(exposure, 12280);
  camera->SetGrabbing(false);

  // Resolution and binning change the size of the frames that follow.
  ASSERT_TRUE(camera->SetFrame({0, 0, 1300, 1030}));
  ASSERT_TRUE(camera->SetResolution(2));
  // Index 2 is kind 5 on this monochrome camera and triples the width: 3 * 1300 = 3900.
  EXPECT_EQ(camera->DataWidth(), 3900);
  ASSERT_TRUE(camera->SetResolution(0) && camera->SetBinning(2));
  EXPECT_EQ(camera->DataWidth(), 650);
  // Binning by 2 halves 1300 by 1030 to 650 by 515; at two bytes per pixel that makes 669500
  // bytes.
  EXPECT_EQ(camera->UpdateFrameByteSize(), size_t(650) * 515 * 2);
}

TEST_F(CameraCommandTest, TheDataSizeNeedsBothOutputs) {
  for (bool simulated : {false, true}) {
    auto camera = Open(simulated);
    ASSERT_TRUE(opened_);
    // The value -7 cannot be a real size, so it shows that a refused call leaves the other output
    // alone.
    long width = -7, height = -7;
    EXPECT_FALSE(camera->GetDataSize(nullptr, &height)) << simulated;
    EXPECT_FALSE(camera->GetDataSize(&width, nullptr)) << simulated;
    EXPECT_EQ(width, -7);
    EXPECT_EQ(height, -7);
    ASSERT_TRUE(camera->GetDataSize(&width, &height));
    EXPECT_EQ(width, 1300);
    EXPECT_EQ(height, 1030);
  }
}

TEST_F(CameraCommandTest, AcquisitionFillsTheTargetWithThePatternAfterTheExposure) {
  // Time moves only when the test advances this clock, so the exposure cannot finish by chance
  // between two calls.
  platform::ManualClock clock;
  auto camera = Open();
  ASSERT_TRUE(opened_);
  camera->SetExposure(20000);  // 19648 us
  // The buffer counts 16-bit pixels while the target size is in bytes: 1300 * 1030 pixels are
  // 2678000 bytes. The vector must outlive the acquisition that writes into it.
  std::vector<uint16_t> frame(camera->UpdateFrameByteSize() / 2, 0);
  camera->SetAcquisitionTarget(frame.data(), frame.size() * 2);
  // Starts as TRUE so that the check after the first call proves Acquire wrote FALSE.
  BOOL done = TRUE;
  EXPECT_TRUE(camera->Acquire(FALSE, &done));  // starts the fast acquisition
  EXPECT_FALSE(done);
  // The exposure is still running: calling again is a success that is simply not done yet.
  EXPECT_TRUE(camera->Acquire(FALSE, &done));
  EXPECT_FALSE(done);
  // 19648 us hold 19 whole milliseconds, after which the frame is expected.
  clock.Advance(19);
  EXPECT_TRUE(camera->Acquire(FALSE, &done));
  EXPECT_TRUE(done);
  EXPECT_EQ(hooks_.frames(), 1);
  // Samples the first, an inner and the last column of row 3; column 7 lies at 1300 * 3 + 7 =
  // 3907.
  for (int x : {0, 7, 1299}) EXPECT_EQ(frame[size_t(1300 * 3 + x)], hooks_.pattern(x, 3, 0, 0));
  EXPECT_TRUE(camera->AbortAcquisition());
  EXPECT_TRUE(camera->AbortAcquisition());  // 11: nothing running, still a success

  hooks_.fault(kKaltrixAbortsAcquisition);
  // This call starts a new acquisition and its result is not checked; the fault is expected to
  // show in the call after it.
  camera->Acquire(FALSE, &done);
  EXPECT_FALSE(camera->Acquire(FALSE, &done));

  // Simulated: done at once, nothing asked of the library.
  auto simulated = Open(true);
  EXPECT_TRUE(simulated->Acquire(TRUE, &done));
  EXPECT_TRUE(done);
  EXPECT_FALSE(simulated->HasFastAcquisition());
}

TEST_F(CameraCommandTest, BlackReferenceAndColourSettings) {
  auto camera = Open();
  ASSERT_TRUE(opened_);
  EXPECT_TRUE(camera->HasBlackRef());
  EXPECT_TRUE(camera->CalculateBlackRef());
  EXPECT_FALSE(CCmdCameraKaltrix::BlackRefRunning());  // the completion came back
  EXPECT_TRUE(camera->SetBlackRef(TRUE));
  EXPECT_TRUE(camera->GetBlackRef());
  EXPECT_TRUE(camera->SetWhiteBalance(1.5, 1.0, 0.5));
  double r = 0, g = 0, b = 0;
  // Red is read back as 1.5 here and as 1.0 after the reset, which shows that both calls took
  // effect.
  EXPECT_TRUE(camera->GetWhiteBalance(&r, &g, &b));
  EXPECT_EQ(r, 1.5);
  EXPECT_TRUE(camera->ResetWhiteBalance());
  EXPECT_TRUE(camera->GetWhiteBalance(&r, &g, &b));
  EXPECT_EQ(r, 1.0);
  EXPECT_FALSE(camera->GetWhiteBalance(nullptr, &g, &b));
  EXPECT_TRUE(camera->EnableColorProcessing(FALSE));
  EXPECT_FALSE(camera->IsColorProcessingEnabled());
  double time = 0;
  EXPECT_TRUE(camera->GetAcquisitionTime(&time));
  long exposure = 0;
  camera->GetExposure(&exposure);
  // The full height of 1030 lines adds 156000 to the exposure, so an exposure of 614 would give
  // 156614.
  EXPECT_DOUBLE_EQ(time, double(exposure) + 1030 * 156000.0 / 1030);
}

}  // namespace
}  // namespace yrel::hardware
