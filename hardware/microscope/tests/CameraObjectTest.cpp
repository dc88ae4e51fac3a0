// The camera object over the simulated camera library: its record, the
// resolution table, exposure in seconds, the port and pixel size, grabs of
// one and of several frames through the grab buffers with one time stamp
// per frame, settings made during a grab, the simulated test image, and
// the library faults falling back to "Dummy".
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "hardware/core/HardwareSystem.h"
#include "hardware/microscope/CameraLibrary.h"
#include "hardware/microscope/CameraObject.h"
#include "hardware/microscope/ObjRevOle.h"
#include "hardware/microscope/ObjectiveOle.h"
#include "hardware/microscope/tests/RevolverDouble.h"
#include "hardware/testing/ClockDriver.h"
#include "hardware/testing/ErrorRecorder.h"
#include "hardware/testing/MapRecord.h"
#include "platform/atl/AtlBase.h"
#include "platform/base/Clock.h"
#include "platform/base/ManualClock.h"
#include "platform/base/Module.h"
#include "platform/com/Bstr.h"

namespace yrel::hardware {
namespace {

using testing::MapRecord;
using testing::RevolverDouble;

MapRecord CameraRecord(const std::string& status = "", bool rgb = false, const std::string& library = "libsimcam.so") {
  return MapRecord{{"ID Available", std::string("Kaltrix")},
                   {"Kind", std::string("Kaltrix")},
                   {"Status", status},
                   {"Summary", std::string("camera")},
                   {"Control Dll", library},
                   {"Port", std::string("spl")},
                   {"RGB", rgb},
                   {"Pixel Size X", 6.45},
                   {"Pixel Size Y", 6.45},
                   {"Binning Brightness", std::string("Square")},
                   {"Adapter Magnification", 0.63},
                   {"CCD Size X", std::monostate{}},
                   {"CCD Size Y", std::monostate{}}};
}

// The fixture keeps its own handle on the simulated library beside the camera's, so that a test
// can steer it and compute expected samples. The camera goes first in TearDown and the handle
// last, because the function pointers below point into the library. Time stands on a manual clock,
// so calls that wait go through Run.
class CameraObjectTest : public ::testing::Test {
 protected:
  // Drives the manual clock while `f` runs and hands back only its result; a test that needs the
  // elapsed time calls RunWithClock itself. The result is taken from a pair, so `f` has to return
  // a value, which is why lambdas with nothing to tell end in `return true`.
  template <class F>
  auto Run(F f) {
    return testing::RunWithClock(clock_, std::move(f)).first;
  }
  void SetUp() override {
    library_ = LoadLibraryA(CCameraLibrary::ResolvePath("libsimcam.so").c_str());
    // The reset comes before a camera exists, so each test begins with the library in the same
    // state, whatever colour setting an earlier test left in it.
    reinterpret_cast<void (*)()>(GetProcAddress(library_, "SimulatedKaltrixReset"))();
    colour_ = reinterpret_cast<void (*)(int)>(GetProcAddress(library_, "SimulatedKaltrixSetColour"));
    pattern_ = reinterpret_cast<int (*)(int, int, int, int)>(GetProcAddress(library_, "SimulatedKaltrixPattern"));
  }
  void TearDown() override {
    // Releasing the camera may have to wait for its work to end, and that wait passes only while
    // the clock is driven.
    Run([&] {
      camera_.reset();
      return true;
    });
    FreeLibrary(library_);
  }
  // Builds a camera from the record and makes camera_ its single owner here. A second call in one
  // test releases the earlier camera, so a reference from an earlier Make must not be used
  // afterwards. The release happens outside Run, so a grab should have ended before.
  CCameraObject& Make(const MapRecord& record, bool init = true) {
    CComObject<CCameraObject>* object = nullptr;
    EXPECT_EQ(CComObject<CCameraObject>::CreateInstance(&object), S_OK);
    // CreateInstance hands out an object with a reference count of zero; this reference is the one
    // that the deleter below gives back.
    object->AddRef();
    camera_.reset(object, [](CComObject<CCameraObject>* o) { o->Release(); });
    // The fields have to be read before Init, which opens the library and the camera they name.
    EXPECT_TRUE(object->ReadFieldsData(record, false));
    if (init) Run([&] { return object->Init(); });
    return *object;
  }
  // The string returned belongs to the caller, so it is converted first and then freed.
  std::string Status() {
    BSTR text = nullptr;
    camera_->strStatus(&text);
    std::string s = yrel::com::BstrToUtf8(text);
    SysFreeString(text);
    return s;
  }
  // Takes `count` frames through the grab buffers; the first sample of
  // each row 0 pixel 1, in order.
  std::vector<uint16_t> Take(int count, long* bytes = nullptr) {
    std::vector<uint16_t> firsts;
    Run([&] {
      for (int i = 0; i < count; ++i) {
        long valid = 0, stamps = 0, handle = 0;
        void* data = nullptr;
        // The ten seconds are time on the manual clock. A failed wait ends the loop early, so
        // callers see it as fewer samples than they asked for.
        if (camera_->WaitForNextGrabBuffer(10.0, &valid, &data, &stamps, &handle) != S_OK) break;
        EXPECT_EQ(stamps, 1);
        // Samples are 16 bits wide, so index 1 is the second pixel of the first row; the tests
        // compare it with the library's pattern for x = 1.
        firsts.push_back(static_cast<uint16_t*>(data)[1]);
        if (bytes) *bytes = valid;
        // Each buffer is given back before the next wait, so the test holds one at a time however
        // many frames it takes.
        EXPECT_EQ(camera_->ReleaseGrabBuffer(handle), S_OK);
      }
      return true;
    });
    return firsts;
  }
  // Polls until the camera no longer reports a grab or the query fails. Taking the last frame does
  // not yet mean that the grab has ended, so tests call this before they count time stamps or
  // start again.
  void WaitIdle() {
    Run([&] {
      BOOL grabbing = TRUE;
      while (camera_->IsGrabbing(&grabbing) == S_OK && grabbing) Sleep(10);
      return true;
    });
  }

  platform::ManualClock clock_;
  testing::ErrorRecorder errors_;
  HMODULE library_ = nullptr;
  void (*colour_)(int) = nullptr;
  int (*pattern_)(int, int, int, int) = nullptr;
  std::shared_ptr<CComObject<CCameraObject>> camera_;
};

TEST_F(CameraObjectTest, TheResolutionTableFollowsTheCameraAndItsColourMode) {
  CCameraObject& camera = Make(CameraRecord());
  EXPECT_EQ(Status(), "connected");
  // The binned sizes fit a division by the binning, with the width then lowered to a multiple of 4
  // and the height to a multiple of 2: 1300 / 3 = 433 gives 432 and 1030 / 3 = 343 gives 342. The
  // scanned sizes are two and three times the full 1300 x 1030 and count as binning 1.
  const struct {
    long width, height, mode, binning;
  } expected[] = {{1300, 1030, eStandard, 1}, {648, 514, eBinned, 2}, {432, 342, eBinned, 3},
                  {324, 256, eBinned, 4},     {260, 206, eBinned, 5}, {2600, 2060, eScanned, 1},
                  {3900, 3090, eScanned, 1}};
  LONG count = 0;
  camera.GetResolutionCount(&count);
  ASSERT_EQ(count, 7);
  for (LONG i = 0; i < count; ++i) {
    LONG w = 0, h = 0, mode = -1, binning = 0;
    ASSERT_EQ(camera.GetResolutionValues(i, &w, &h, &mode, &binning), S_OK);
    EXPECT_EQ(w, expected[i].width) << i;
    EXPECT_EQ(h, expected[i].height) << i;
    EXPECT_EQ(mode, expected[i].mode) << i;
    EXPECT_EQ(binning, expected[i].binning) << i;
  }
  LONG w = 0;
  // Index 7 is one past the last entry. One variable can serve for all four results because the
  // call is refused.
  EXPECT_EQ(camera.GetResolutionValues(7, &w, &w, &w, &w), E_INVALIDARG);
  EXPECT_EQ(camera.SetResolution(3), S_OK);
  EXPECT_EQ(camera.CurrentEntry(), 3);
  EXPECT_EQ(camera.SetResolution(-1), E_INVALIDARG);

  // A colour camera: the scanned resolutions go while colour is off.
  colour_(1);
  // Colour was switched on in the library beforehand, so that this camera already meets it in
  // Init. The camera made above is released here.
  CCameraObject& rgb = Make(CameraRecord("", true));
  BOOL possible = FALSE;
  LONG mode = -1;
  rgb.IsColorPossible(&possible);
  EXPECT_TRUE(possible);
  // In colour: the first resolution with binnings 3 and 5, then three
  // scanned ones.
  rgb.GetResolutionCount(&count);
  EXPECT_EQ(count, 6);
  EXPECT_EQ(rgb.put_ColorMode(FALSE), S_OK);
  rgb.GetResolutionCount(&count);
  // The three that remain are the full resolution and binnings 2 and 4, so index 2 below is the
  // last entry.
  EXPECT_EQ(count, 3);  // binnings 2 and 4; no scanned resolution
  LONG width = 0, height = 0, binning = 0;
  rgb.GetResolutionValues(2, &width, &height, &mode, &binning);
  EXPECT_EQ(binning, 4);
}

TEST_F(CameraObjectTest, ExposurePortBinningModeAndPixelSize) {
  CCameraObject& camera = Make(CameraRecord());
  // The camera exposes in whole steps of 614 us: 0.0013 s is about 2.1 steps, so two steps,
  // 0.001228 s, are what it reports back.
  EXPECT_EQ(camera.SetExposureTime(0.0013), S_OK);
  DOUBLE seconds = 0;
  camera.GetExposureTime(&seconds);
  EXPECT_DOUBLE_EQ(seconds, 0.001228);
  DOUBLE minimum = 0, maximum = 0, step = 0;
  EXPECT_EQ(camera.GetExposureTimeRange(&minimum, &maximum, &step), S_OK);
  EXPECT_DOUBLE_EQ(step, 614e-6);
  LONG port = -1, mode = -1;
  camera.GetPort(&port);
  EXPECT_EQ(port, eSPl);  // "spl" without case
  camera.GetBinningMode(&mode);
  EXPECT_EQ(mode, eSquare);

  // 6.45 um pixels, 40x objective, 0.63 adapter, the full 1300 pixel width.
  DOUBLE size = 0;
  // The pixel size needs the system object, a revolver and a current objective. The test adds them
  // one by one and expects a failure until the last is there.
  EXPECT_EQ(camera.GetPixelSize(&size), E_FAIL);  // no system object
  CComObject<CHardwareSystem>* system = nullptr;
  ASSERT_EQ(CComObject<CHardwareSystem>::CreateInstance(&system), S_OK);
  system->AddRef();
  system->Init(0);
  EXPECT_EQ(camera.GetPixelSize(&size), E_FAIL);  // no revolver
  auto revolver = std::make_unique<RevolverDouble>();
  RevolverDouble* r = revolver.get();
  // The device list takes ownership; `r` remains usable for setting the objective only until the
  // list is cleared below.
  CObjRevOle::Devices().Add(std::move(revolver));
  EXPECT_EQ(camera.GetPixelSize(&size), E_FAIL);  // no objective
  r->current = std::make_unique<CObjectiveOle>(MapRecord{{"ID Available", std::string("Plan 40x")},
                                                         {"Magnification", 40.0}},
                                               r);
  EXPECT_EQ(camera.GetPixelSize(&size), S_OK);
  // The total magnification is 40 * 0.63 = 25.2, which makes a pixel about 0.256 um wide.
  EXPECT_DOUBLE_EQ(size, 6.45 / 25.2);
  camera.SetResolution(1);  // binned by 2: half the pixels, each twice the size
  camera.GetPixelSize(&size);
  // The factor is 1300 / 648, about 2.006 and not exactly 2, because the binned width was lowered
  // from 650 to 648.
  EXPECT_DOUBLE_EQ(size, 6.45 / 25.2 / 648 * 1300);
  CObjRevOle::Devices().Clear();
  Run([&] {
    system->Release();
    return true;
  });
}

TEST_F(CameraObjectTest, GrabsDeliverEveryFrameInOrderWithOneTimeStampEach) {
  CCameraObject& camera = Make(CameraRecord());
  camera.SetExposureTime(0.01);
  ASSERT_EQ(Run([&] { return camera.StartGrab(4); }), S_OK);
  long bytes = 0;
  const std::vector<uint16_t> firsts = Take(4, &bytes);
  ASSERT_EQ(firsts.size(), 4u);
  // Two bytes per sample over the full frame: 1300 * 1030 * 2 = 2678000.
  EXPECT_EQ(bytes, 1300L * 1030 * 2);
  // The last argument is the frame's index within the grab, so a lost, repeated or swapped frame
  // shows up as a wrong sample.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(firsts[size_t(i)], pattern_(1, 0, 0, i)) << i;
  WaitIdle();
  long stamps = 0;
  camera.GetNumberTimestamps(&stamps);
  EXPECT_EQ(stamps, 4);
  std::vector<double> times(5, 0.0);
  // Asking for more stamps than are held fails and removes none: the next call still gets all
  // four.
  EXPECT_EQ(camera.RemoveTimestamps(times.data(), 5), E_FAIL);
  EXPECT_EQ(camera.RemoveTimestamps(times.data(), 4), S_OK);
  EXPECT_TRUE(std::is_sorted(times.begin(), times.begin() + 4));
  // Sorted times could all be equal; this makes sure that time really passed between the first
  // frame and the last.
  EXPECT_LT(times[0], times[3]);
  camera.GetNumberTimestamps(&stamps);
  EXPECT_EQ(stamps, 0);

  // A single frame, and a setting made during a free-running grab that is
  // applied between two frames.
  ASSERT_EQ(Run([&] { return camera.StartGrab(1); }), S_OK);
  EXPECT_EQ(Take(1).size(), 1u);
  WaitIdle();
  // The count is far beyond what the test takes, so the grab ends only through StopGrab.
  ASSERT_EQ(Run([&] { return camera.StartGrab(1000000); }), S_OK);
  Take(2);
  EXPECT_EQ(camera.SetExposureTime(0.02), S_OK);
  // During a grab the new exposure is only requested. It becomes the current one between two
  // frames, which the three frames taken next leave time for.
  EXPECT_NE(camera.CommandObject()->CurrentExposure(), camera.CommandObject()->RequestedExposure());
  Take(3);
  EXPECT_EQ(camera.CommandObject()->CurrentExposure(), camera.CommandObject()->RequestedExposure());
  EXPECT_EQ(Run([&] { return camera.StopGrab(); }), S_OK);
  WaitIdle();
  camera.GetNumberTimestamps(&stamps);
  // Starting a grab does not clear the stamps: one is left from the single frame, and two and
  // three come from the frames taken here.
  EXPECT_GE(stamps, 1 + 5);
  EXPECT_LE(stamps, 1 + 5 + 2);  // at most the frames in flight at the stop
}

// The kernel ids of the process's threads and their nice values.
std::map<long, int> ThreadNiceValues() {
  // Linux lists each thread of the process under /proc/self/task and keeps a nice value per
  // thread, so getpriority accepts the thread id. If the directory cannot be opened, the map stays
  // empty.
  std::map<long, int> nice;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task", error)) {
    const long tid = std::stol(entry.path().filename().string());
    // A nice value of -1 is legal and is also what getpriority returns on failure, so only errno
    // tells them apart. A thread that ended after it was listed is left out this way.
    errno = 0;
    const int value = getpriority(PRIO_PROCESS, static_cast<id_t>(tid));
    if (errno == 0) nice[tid] = value;
  }
  return nice;
}

// The grab runs on a thread one step below the caller's priority, so that
// its frames do not take the processor from those who use them; the
// caller's own priority stays.
TEST_F(CameraObjectTest, TheGrabThreadRunsBelowNormalPriority) {
  CCameraObject& camera = Make(CameraRecord());
  camera.SetExposureTime(0.01);
  const int own = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
  // Threads are told apart by id, so this picture has to be taken before the grab starts.
  const std::map<long, int> before = ThreadNiceValues();
  ASSERT_EQ(Run([&] { return camera.StartGrab(1000000); }), S_OK);
  ASSERT_EQ(Take(2).size(), 2u) << "the grab runs";
  std::vector<int> started;
  for (const auto& [tid, nice] : ThreadNiceValues())
    if (!before.count(tid)) started.push_back(nice);
  EXPECT_EQ(Run([&] { return camera.StopGrab(); }), S_OK);
  WaitIdle();
  // A larger nice value means a weaker thread: a caller at 0 expects one at 1. Driving the clock
  // may start threads too, so it is enough that one of the new ones matches.
  EXPECT_NE(std::find(started.begin(), started.end(), own + 1), started.end())
      << "no thread started for the grab runs one step weaker than its caller";
  EXPECT_EQ(getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())), own);
}

TEST_F(CameraObjectTest, TheGrabBufferMembersCheckTheirArguments) {
  CCameraObject& camera = Make(CameraRecord());
  long valid = 0, stamps = 0, handle = 0;
  void* data = nullptr;
  EXPECT_EQ(camera.WaitForNextGrabBuffer(1.0, &valid, nullptr, &stamps, &handle), E_INVALIDARG);
  // The number of stamps is set to 1 even when the call is refused for its null data pointer.
  EXPECT_EQ(stamps, 1);
  const auto [result, elapsed] = testing::RunWithClock(
      clock_, [&] { return camera.WaitForNextGrabBuffer(0.5, &valid, &data, &stamps, &handle); });
  // No grab is running, so no frame can arrive and the wait uses up its full half second.
  EXPECT_EQ(result, E_PENDING);
  EXPECT_GE(elapsed, 500u);
  EXPECT_EQ(camera.ReleaseGrabBuffer(3), E_INVALIDARG);
  // The null pointer is refused even though a count of zero would write nothing through it.
  EXPECT_EQ(camera.RemoveTimestamps(nullptr, 0), E_INVALIDARG);
  EXPECT_EQ(camera.GetNumberTimestamps(nullptr), E_INVALIDARG);
}

TEST_F(CameraObjectTest, ASimulatedCameraDrawsTheRampAndAFailedLibraryFallsBackToDummy) {
  CCameraObject& dummy = Make(CameraRecord("Dummy"));
  VARIANT_BOOL simulated = VARIANT_FALSE;
  dummy.IsSimulation(&simulated);
  EXPECT_EQ(simulated, VARIANT_TRUE);
  ASSERT_EQ(Run([&] { return dummy.StartGrab(2); }), S_OK);
  Run([&] {
    for (int frame = 0; frame < 2; ++frame) {
      long valid = 0, stamps = 0, handle = 0;
      void* data = nullptr;
      EXPECT_EQ(dummy.WaitForNextGrabBuffer(10.0, &valid, &data, &stamps, &handle), S_OK);
      const auto* samples = static_cast<const uint16_t*>(data);
      // The ramp covers 14 bits, 0 to 16383, across the width and moves on by 16384 / 20 = 819 per
      // frame. In frame 1, x = 1299 gives 819 + 16371 = 17190, which wraps round to 806.
      const long full = 1 << 14, start = frame * (full / 20);
      for (long x : {0L, 1L, 650L, 1299L}) EXPECT_EQ(samples[x], (start + x * full / 1300) % full) << frame << " " << x;
      dummy.ReleaseGrabBuffer(handle);
    }
    return true;
  });
  WaitIdle();

  const struct {
    const char* library;
    const char* error;
  } faults[] = {{"libsimcam_incomplete.so", "Can't load camera functions"}, {"libmissing.so", "Failed to load DLL!"}};
  for (const auto& f : faults) {
    // The faults are reported while Make runs Init, so the recorder has to be emptied before it.
    errors_.Clear();
    CCameraObject& camera = Make(CameraRecord("", false, f.library));
    EXPECT_TRUE(errors_.Contains(f.error)) << f.library;
    EXPECT_TRUE(errors_.Contains("IsHwAccessible failed"));
    EXPECT_EQ(Status(), "Dummy");
    camera.IsSimulation(&simulated);
    EXPECT_EQ(simulated, VARIANT_TRUE);
    LONG count = 0;
    camera.GetResolutionCount(&count);
    // Even without its library the camera offers resolutions, so it can go on as a simulated one.
    EXPECT_GT(count, 0);
  }
  MapRecord other = CameraRecord();
  other.Set("Kind", std::string("Stage"));
  errors_.Clear();
  // The record is still read successfully; it is Init that finds no camera for this kind, and a
  // grab then fails.
  CCameraObject& wrong = Make(other);
  EXPECT_TRUE(errors_.Contains("Camera Type not found!"));
  EXPECT_EQ(wrong.StartGrab(1), E_FAIL);
}

TEST_F(CameraObjectTest, AnErrorByIdIsTheServersMessageUnderTheCamerasNameOrOutOfMemory) {
  CCameraObject& camera = Make(CameraRecord("Dummy"));
  const struct {
    int id;
    const char* text;
  } cases[] = {{227, "IsHwAccessible failed"}, {202, "Dummy"}, {9999, "Out of memory"}};
  for (const auto& c : cases) {
    errors_.Clear();
    camera.ReportErrorById(c.id);
    // The whole list is compared, so a second report beside the expected text fails too.
    EXPECT_EQ(errors_.Texts(), std::vector<std::string>{c.text}) << c.id;
  }
}

TEST_F(CameraObjectTest, TheKindNamesTheCameraInAnyCase) {
  for (const char* kind : {"Kaltrix", "kaltrix", "KALTRIX"}) {
    SCOPED_TRACE(kind);
    MapRecord record = CameraRecord("Dummy");
    record.Set("Kind", std::string(kind));
    errors_.Clear();
    CCameraObject& camera = Make(record);
    EXPECT_FALSE(errors_.Contains("Camera Type not found!"));
    ASSERT_EQ(Run([&] { return camera.StartGrab(1); }), S_OK);
    EXPECT_EQ(Take(1).size(), 1u);
    // The next round's Make releases this camera without driving the clock, so its grab has to be
    // over by then.
    WaitIdle();
  }
}

}  // namespace
}  // namespace yrel::hardware
