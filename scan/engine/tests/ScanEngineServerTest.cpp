// The engine on the hardware server itself, booted on the simulated instrument.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "dataserver/image/ImageDataBridge.h"
#include "interfaces/scan/ScanHardwareIdentifiers.h"
#include "interfaces/scan/ScanParameterTypes.h"
#include "interfaces/scan/YrelRastrion.h"
#include "platform/base/Clock.h"
#include "platform/base/Module.h"
#include "platform/base/SectionLock.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UiService.h"
#include "scan/compat/ScanEngineOperations.h"
#include "scan/engine/ReadBackGrabWorker.h"
#include "scan/jobs/IntegratorAdjustmentJob.h"
#include "scan/jobs/JobGroup.h"
#include "scan/jobs/MeanOfRoisJob.h"
#include "scan/engine/ScanEngine.h"
#include "scan/engine/ScanWorker.h"
#include "scan/hardware/tests/KetraSession.h"
#include "dataserver/foundation/RegistryPath.h"

namespace {

// The engine lives in an inner block, so it is destroyed while the booted session is still there
// and before the UI calls are taken at the end.
TEST(ScanEngineServer, InitializeWithTheBootedHardwareServer) {
  KetraSession session;
  ASSERT_NO_FATAL_FAILURE(session.Boot());
  CRegistryPath settings;
  settings.SetBasePath(CHardwareAccess::kSettingsPath);
  settings.WriteLong(nullptr, "Trace", 0);
  {
    CScanEngine engine;
    ASSERT_EQ(engine.Initialize(session.Document()), S_OK);
    ASSERT_NE(engine.GetEventThread(), nullptr);
    EXPECT_TRUE(engine.GetEventThread()->PollEvents()) << "the unit's event queue answers";
    CSafeString dsp;
    engine.GetHardwareModel()->GetDspName(dsp);
    EXPECT_STREQ(dsp, "Dsp1");
    EXPECT_EQ(engine.SendTriggerOut(0), S_OK);
    // Starts at -1, a value the check for zero or more refuses, so the test also fails if the call
    // succeeds without writing a count.
    LONG count = -1;
    ASSERT_EQ(engine.GetNumberEvents(&count), S_OK);
    EXPECT_GE(count, 0);
    // Called by hand instead of being left to the destructor, so that the cleared hardware access
    // can be read from an engine that still exists.
    engine.Teardown();
    EXPECT_EQ(engine.GetHardwareAccess(), nullptr);
  }
  yrel::platform::TakeUiCalls();
}

// Waits (yielding) until the condition holds or the unit has produced
// `lines` more lines without it.
template <class Condition>
bool Within(uint64_t lines, Condition condition) {
  // The budget is counted in lines of the board, not in seconds, so a slow machine does not use it
  // up sooner. With 5000 lines produced and a budget of 100000, the wait gives up once the count
  // has passed 105000.
  auto& board = yrel::instrument::SimulatedBoard::Instance();
  const uint64_t limit = board.LinesProduced() + lines;
  for (;;) {
    if (condition()) return true;
    // The condition is asked a second time because the board runs on between the two tests: it may
    // have come true after the first look and before the line count was read.
    if (board.LinesProduced() > limit && !condition()) return false;
    Sleep(1);
  }
}

// Boots the simulated instrument and gives each test an initialized engine with a small frame
// already applied: 128 samples by 16 lines, one detector of track 0. At one byte a sample that is
// 2048 bytes a frame, the number behind most byte counts below. The board is one shared instance,
// so whatever a test changes on it has to be put back.
class ScanEngineScan : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure inside Boot only returns from Boot. The wrapper makes it end SetUp as well,
    // so nothing below runs on a session that did not come up.
    ASSERT_NO_FATAL_FAILURE(session.Boot());
    CRegistryPath settings;
    settings.SetBasePath(CHardwareAccess::kSettingsPath);
    settings.WriteLong(nullptr, "Trace", 0);
    // Set on the shared board, not on this fixture, which is why TearDown has to switch it off
    // again.
    yrel::instrument::SimulatedBoard::Instance().SetUnpaced(true);
    ASSERT_EQ(engine.Initialize(session.Document()), S_OK);
    // Requested, then applied: the end of every scan applies the requested set again.
    CScanParameterSet& set = engine.GetSetup()->EditSet();
    set.SetScanDimensionX(128);
    set.SetScanDimensionY(16);
    set.SetScanZoomX(1.0);
    set.SetScanScanMode(eScanModeFrame);
    set.SetTrackAcquire(0, 1);
    set.SetDetectorAcquire(0, 0, 1);
    // The setters above change the requested set alone. The frame reaches the running set, which
    // the workers are given as their parameters, by this call.
    ASSERT_TRUE(engine.ApplyAll());
  }
  void TearDown() override {
    // Must also work on an engine that is already torn down: the test that tears down during a
    // scan gets here with its engine closed. It comes before the pacing is restored, so no scan is
    // left when the board changes its speed.
    engine.Teardown();
    yrel::instrument::SimulatedBoard::Instance().SetUnpaced(false);
    yrel::platform::TakeUiCalls();
  }
  // Declared before the engine and so destroyed after it. The engine is initialized with this
  // session's document, so the order of the two members matters.
  KetraSession session;
  CScanEngine engine;
};

TEST_F(ScanEngineScan, AContinuousScanRunsUntilStopAndRefusesASecondStart) {
  // Before the first scan progress and bytes are zero, while both times answer -1, which stands
  // for no time known rather than a time of zero.
  EXPECT_EQ(engine.GetProgress(), 0.0);
  EXPECT_EQ(engine.GetProgressRemainingTime(), -1.0);
  EXPECT_EQ(engine.GetProgressTotalTime(), -1.0);
  EXPECT_EQ(engine.GetProgressBytesGrabbed(), 0);
  EXPECT_EQ(engine.Stop(), S_OK) << "nothing to stop";
  auto& board = yrel::instrument::SimulatedBoard::Instance();
  ASSERT_EQ(engine.StartContinuousGrab(), S_OK) << "no destination bound: the group is empty and the scan runs";
  EXPECT_TRUE(engine.IsScanning());
  EXPECT_TRUE(engine.IsGrabbing());
  EXPECT_EQ(engine.StartSingleGrab(), E_ACCESSDENIED);
  // The count is taken after the start, and 3 * 16 = 48 further lines are awaited. One frame is 16
  // lines, so a scan that ended after a single frame could not get there.
  const uint64_t before = board.LinesProduced();
  ASSERT_TRUE(Within(100000, [&] { return board.LinesProduced() >= before + 3 * 16; }))
      << "the unit scans frame after frame";
  EXPECT_TRUE(engine.IsScanning()) << "the second start left the running scan alone";
  ASSERT_EQ(engine.Stop(), S_OK);
  // Stop returns before the scan is known to be over, so the end is awaited before the board is
  // looked at.
  ASSERT_TRUE(Within(100000, [&] { return !engine.IsScanning(); })) << "the worker ends after the stop";
  EXPECT_FALSE(board.Scanning()) << "the unit was stopped";
  EXPECT_FALSE(engine.IsGrabbing());
  // The refused start and the stop must leave nothing behind that blocks a later run, so the same
  // engine is started and stopped once more.
  ASSERT_EQ(engine.StartContinuousGrab(), S_OK) << "a new start after the end";
  ASSERT_EQ(engine.Stop(), S_OK);
  ASSERT_TRUE(Within(100000, [&] { return !engine.IsScanning(); }));
}

TEST_F(ScanEngineScan, TeardownDuringAScanStopsTheUnit) {
  ASSERT_EQ(engine.StartContinuousGrab(), S_OK);
  auto& board = yrel::instrument::SimulatedBoard::Instance();
  // Waits for the board itself and not just for the engine's own state, so that the teardown meets
  // a unit that is really scanning.
  ASSERT_TRUE(Within(100000, [&] { return board.Scanning(); }));
  engine.Teardown();
  // Checked without a wait: Teardown has to bring the worker and the unit to an end before it
  // returns.
  EXPECT_FALSE(engine.IsScanning());
  EXPECT_FALSE(board.Scanning());
  EXPECT_EQ(engine.GetHardwareAccess(), nullptr);
}

// Every byte the worker hands on, in order.
class CollectingJob : public CAcquisitionJob {
 public:
  // The job needs no preparation, so it accepts the start whatever the argument is.
  int Start(BOOL) override { return 1; }
  // Copies the bytes during the call and keeps no pointer into the worker's buffer. Nothing guards
  // the vector, so the tests read it after the worker has ended.
  int ProcessGrabBuffer(const void* data, int64_t bytes, const double*, int) override {
    const unsigned char* p = static_cast<const unsigned char*>(data);
    received.insert(received.end(), p, p + bytes);
    return 1;
  }
  // Compared with "at least", since the last buffer may carry the count past the wanted number. A
  // job whose wanted count was left at 0 is finished before its first byte.
  int IsFinished() override { return received.size() >= wanted ? 1 : 0; }
  size_t wanted = 0;
  std::vector<unsigned char> received;
};

// Drives a worker directly, without the engine's own start, destinations or job group, so that it
// shows what the worker hands to a job. The run borrows everything it names: the job is a local
// and the rest belongs to the engine.
TEST_F(ScanEngineScan, ASingleFrameOfTheSpecimenReachesTheJobWhole) {
  CScanWorker worker;
  CollectingJob job;
  job.wanted = 128 * 16;  // one channel, 8 bits
  CEngineRun run;
  run.target = &job;
  run.setup = engine.GetSetup();
  // The running set and not the requested one, as the worker has to scan with the values that were
  // applied to the hardware.
  run.parameters = &engine.GetSetup()->RunningSet();
  run.model = engine.GetHardwareModel();
  run.access = engine.GetHardwareAccess();
  run.lock = engine.GetLock();
  {
    // The worker is started with its engine's lock held. The block ends before the wait, because a
    // worker cannot end while that lock is held and the wait would then be in vain.
    yrel::platform::SectionLock hold(*engine.GetLock());
    ASSERT_TRUE(worker.Start(run));
  }
  ASSERT_TRUE(Within(100000, [&] { return !worker.IsRunning(); }));
  // The qualified name calls the thread class's own Stop, past any override. The worker has
  // already ended here, and the answer must still be TRUE.
  EXPECT_EQ(worker.CScanThread::Stop(0), DWORD(TRUE));
  EXPECT_TRUE(worker.IsDataComplete());
  // More than a frame may have been collected, as the job is asked whether it is finished while
  // whole buffers come in. What is surplus must still be made of 128-byte lines.
  ASSERT_GE(job.received.size(), job.wanted);
  EXPECT_EQ(job.received.size() % 128, 0u) << "whole lines";
  size_t lit = 0;
  // Adds 1 for each sample above zero. More than 1024 of the 2048 samples must be lit, which
  // neither a cleared buffer nor a few stray values reach.
  for (size_t i = 0; i < job.wanted; ++i) lit += job.received[i] > 0;
  EXPECT_GT(lit, job.wanted / 2) << "the specimen's photons, not an empty buffer";
  EXPECT_FALSE(yrel::instrument::SimulatedBoard::Instance().Scanning());
}

// A data server image store of 128 x 16 8-bit samples behind its bridge.
struct BridgedImage {
  // The defaults fit the fixture's frame. Type 1 is used here for one-byte samples, type 2 for
  // samples of two bytes and type 5 for floats.
  explicit BridgedImage(int lines = 16, int samples = 128, int type = 1) {
    store = new CImageDataStore;
    const int types[] = {type};
    // Allocate answers 1 on success. The bridge is created only after that, so a failed allocation
    // leaves the bridge and the image null and ok false.
    ok = store->Allocate(1, 1, 1, lines, samples, types, 0, nullptr) == 1 && CreateImageDataBridge(&bridge) == S_OK;
    if (ok) {
      bridge->SetStore(store);
      // The tests bind the plain IUnknown, the form the engine takes. QueryInterface adds a
      // reference, which the destructor's Release on the image gives back.
      ok = bridge->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&image)) == S_OK;
    }
  }
  ~BridgedImage() {
    // The image goes first, then the store behind its bridge. Both are tested for null because a
    // constructor that failed half way leaves them unset.
    if (image) image->Release();
    if (store) store->Release();
  }
  CImageDataStore* store = nullptr;
  CImageDataBridge* bridge = nullptr;
  IUnknown* image = nullptr;
  bool ok = false;
};

// One frame as the unit scans it, taken by a job of the test's own.
std::vector<unsigned char> ReferenceFrame(CScanEngine& engine) {
  // Runs a worker as the single frame test does, but returns an empty vector on failure, because a
  // fatal assertion cannot be used in a function that returns a value. Callers therefore check the
  // size, 2048 bytes, before they compare.
  CScanWorker worker;
  CollectingJob job;
  job.wanted = 128 * 16;
  CEngineRun run;
  run.target = &job;
  run.setup = engine.GetSetup();
  run.parameters = &engine.GetSetup()->RunningSet();
  run.model = engine.GetHardwareModel();
  run.access = engine.GetHardwareAccess();
  run.lock = engine.GetLock();
  {
    yrel::platform::SectionLock hold(*engine.GetLock());
    if (!worker.Start(run)) return {};
  }
  if (!Within(100000, [&] { return !worker.IsRunning(); })) return {};
  // The job may have received more than a frame, so the surplus is cut and callers get 2048 bytes,
  // line y starting at byte y * 128.
  job.received.resize(job.wanted);
  return job.received;
}

TEST_F(ScanEngineScan, TheSpecimensFrameArrivesLineByLineInTheBoundImage) {
  // Both scans draw the same noise.
  yrel::instrument::SimulatedBoard::Instance().FixNoise(0);
  // Taken before an image is bound and with the noise already fixed, so that the engine's scan
  // below must reproduce it byte for byte.
  const std::vector<unsigned char> reference = ReferenceFrame(engine);
  ASSERT_EQ(reference.size(), 128u * 16u);
  BridgedImage image;
  ASSERT_TRUE(image.ok);
  ASSERT_EQ(engine.SetDestinationImage(0, eDestinationImageTypeXYZT, image.image), S_OK);
  ASSERT_EQ(engine.StartSingleGrab(), S_OK);
  ASSERT_TRUE(Within(100000, [&] { return !engine.IsScanning(); })) << "a single frame ends on its own";
  EXPECT_EQ(engine.GetProgressBytesGrabbed(), 128 * 16);
  EXPECT_EQ(engine.GetProgress(), 1.0);
  // Reads the result through the engine's binding of slot 0, the way a job reaches its image, and
  // not through the store.
  CScanDestination* binding = engine.GetDestinationBinding(0);
  ASSERT_NE(binding, nullptr);
  for (int y = 0; y < 16; ++y) {
    DestinationHandle handle = 0;
    auto* line = static_cast<const unsigned char*>(binding->LockLine(&handle, 0, 0, 0, y, FALSE));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(std::vector<unsigned char>(line, line + 128),
              std::vector<unsigned char>(reference.begin() + y * 128, reference.begin() + (y + 1) * 128))
        << "line " << y;
    // Each successful LockLine is paired with a release by its own handle before the next line is
    // locked.
    binding->ReleaseLine(handle, 0);
  }
  // The fixed noise belongs to the shared board and would otherwise stay in force for the tests
  // that follow.
  yrel::instrument::SimulatedBoard::Instance().FixNoise(std::nullopt);
}

// Two tracks of two detectors each, one after the other or in one pass:
// every line of every channel is the one the unit produced for it.
TEST_F(ScanEngineScan, TwoTracksOfTwoChannelsLandChannelByChannelAsTheUnitScannedThem) {
  // The cases vary one thing at a time: the sample size, whether the tracks change by frame or by
  // line, and whether the scan repeats. All expect the same layout in the image.
  const struct {
    const char* what;
    int bits, multiplex;
    bool continuous;
  } cases[] = {{"8 bits, track after track", 8, eMultiplexTypeFrame, false},
               {"12 bits, track after track", 12, eMultiplexTypeFrame, false},
               {"8 bits, both tracks in one pass", 8, eMultiplexTypeLine, false},
               {"continuous, track after track", 8, eMultiplexTypeFrame, true}};
  auto& board = yrel::instrument::SimulatedBoard::Instance();
  // Each track's scan, and each cycle's, draws the same noise as the reference lines.
  board.FixNoise(0);
  // The cases share one engine, so a case starts from the set the case before it left. The bits
  // and the multiplex type are therefore written anew in each turn.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CScanParameterSet& set = engine.GetSetup()->EditSet();
    set.SetScanBitsPerSample(c.bits);
    set.SetScanTrackMultiplexType(c.multiplex);
    for (int t = 0; t < 2; ++t) {
      set.SetTrackAcquire(t, 1);
      for (int d = 0; d < 2; ++d) set.SetDetectorAcquire(t, d, 1);
    }
    ASSERT_TRUE(engine.ApplyAll());
    // Samples of 12 bits are stored in two bytes, so both the store's type and the byte count
    // follow from the bit depth.
    const int type = c.bits == 8 ? 1 : 2, bytes = c.bits == 8 ? 1 : 2;
    CImageDataStore* store = new CImageDataStore;
    const int types[] = {type, type, type, type};
    // Four channels for two tracks of two detectors: detector d of track t lands in channel 2 * t
    // + d, so detector 0 of track 1 is channel 2.
    ASSERT_EQ(store->Allocate(4, 1, 1, 16, 128, types, 0, nullptr), 1);
    CImageDataBridge* bridge = nullptr;
    ASSERT_EQ(CreateImageDataBridge(&bridge), S_OK);
    bridge->SetStore(store);
    IUnknown* image = nullptr;
    ASSERT_EQ(bridge->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&image)), S_OK);
    ASSERT_EQ(engine.SetDestinationImage(0, eDestinationImageTypeXYZT, image), S_OK);
    // One pass over both tracks: 4 * 128 * 16 is 8192 bytes at 8 bits and 16384 at 12 bits.
    const int64_t cycle = 4 * 128 * 16 * bytes;
    if (c.continuous) {
      ASSERT_EQ(engine.StartContinuousGrab(), S_OK);
      // After three cycles, 24576 bytes here, each line of the four channels has been written, so
      // the comparison below cannot meet one that was never filled.
      ASSERT_TRUE(Within(100000, [&] { return engine.GetProgressBytesGrabbed() >= 3 * cycle; })) << "cycle after cycle";
      ASSERT_EQ(engine.Stop(), S_OK);
      ASSERT_TRUE(Within(100000, [&] { return !engine.IsScanning(); }));
      // A grab line holds one line of both detectors of a track, 2 * 128 = 256 bytes at 8 bits. A
      // stop may cut a frame short but not such a line.
      EXPECT_EQ(engine.GetProgressBytesGrabbed() % (2 * 128 * bytes), 0) << "a stop ends with whole grab lines";
    } else {
      ASSERT_EQ(engine.StartSingleGrab(), S_OK);
      ASSERT_TRUE(Within(100000, [&] { return !engine.IsScanning(); })) << "both tracks' frames end the scan";
      EXPECT_EQ(engine.GetProgressBytesGrabbed(), cycle);
      EXPECT_EQ(engine.GetProgress(), 1.0);
    }
    // Guards the test itself: if both tracks produced the same line, samples stored under the
    // wrong track would go unnoticed.
    EXPECT_NE(board.ReferenceLine(8, 0, 0, 128), board.ReferenceLine(8, 1, 0, 128)) << "the tracks differ";
    for (int channel = 0; channel < 4; ++channel)
      for (int y = 0; y < 16; ++y) {
        void* line = nullptr;
        LONG slot = -1;
        ASSERT_EQ(bridge->LockLine(channel, 0, 0, y, FALSE, &slot, &line), S_OK);
        const unsigned char* samples = static_cast<const unsigned char*>(line);
        // Each track's scan starts the unit's line count afresh; one pass counts once.
        const std::vector<BYTE> expected = board.ReferenceLine(uint64_t(y), channel / 2, channel % 2, 128);
        // Channel 3 is checked against track 1, detector 1. In the continuous case the stop may
        // fall inside a cycle, but the fixed noise makes newly written lines equal to the older
        // ones, so the image still matches.
        EXPECT_EQ(std::vector<BYTE>(samples, samples + 128 * bytes), expected) << "channel " << channel << " line " << y;
        bridge->ReleaseBuffer(slot);
      }
    // The slot is emptied before the image is released, so the next case binds its own image to a
    // free slot.
    ASSERT_EQ(engine.SetDestinationImage(0, eDestinationImageTypeXYZT, nullptr), S_OK);
    image->Release();
    store->Release();
  }
  board.FixNoise(std::nullopt);
}

// A data server image store behind its bridge.
struct BridgedStore {
  // The general form of the bridge fixture: the sizes run from the outermost, channels, to the
  // innermost, samples. Region means use it with one line of one sample and a plane for each
  // region.
  BridgedStore(int channels, int timePoints, int planes, int lines, int samples, int type) {
    store = new CImageDataStore;
    // Allocate reads one type for each channel, so the single type given here is repeated.
    const std::vector<int> types(size_t(channels), type);
    ok = store->Allocate(channels, timePoints, planes, lines, samples, types.data(), 0, nullptr) == 1 &&
         CreateImageDataBridge(&bridge) == S_OK;
    if (ok) {
      bridge->SetStore(store);
      ok = bridge->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&image)) == S_OK;
    }
  }
  ~BridgedStore() {
    if (image) image->Release();
    if (store) store->Release();
  }
  // A copy would hold the same raw pointers, and its destructor would release them a second time.
  BridgedStore(const BridgedStore&) = delete;
  BridgedStore& operator=(const BridgedStore&) = delete;
  CImageDataStore* store = nullptr;
  CImageDataBridge* bridge = nullptr;
  IUnknown* image = nullptr;
  bool ok = false;
};

// Two regions of the 128 x 16 frame, every other pixel of their rectangles.
struct TestRegion {
  // The rectangle is in pixels of the frame. The last two numbers are the range in which the
  // region counts, so a region whose range starts at 1 has no share in a first, single frame.
  int left, top, width, height, first, last;
};
// The first covers x 10 to 59 and y 2 to 10, the second x 64 to 103 and all 16 lines. They do not
// overlap, and both lie within 128 x 16.
constexpr TestRegion kTestRegions[] = {{10, 2, 50, 9, 0, 9}, {64, 0, 40, 16, 1, 2}};

// Asserts fatally, which returns from this function alone, so callers wrap it in
// ASSERT_NO_FATAL_FAILURE.
void SetTestRegions(CScanParameterSet& set) {
  set.SetScanUseScanRois(0);
  ASSERT_TRUE(set.SetScanRoiCount(2));
  for (int j = 0; j < 2; ++j) {
    const TestRegion& r = kTestRegions[j];
    // Mask rows are padded to whole groups of 32 bits. Width 50 gives (50 + 31) / 32 = 2 groups,
    // thus 8 bytes a row, and width 40 also gives 8.
    const int rowBytes = ((r.width + 31) / 32) * 4;
    std::vector<unsigned char> bits(size_t(rowBytes) * r.height, 0);
    // Odd rows start one pixel later, which makes a checkerboard with the lowest bit leftmost: x =
    // 10 is bit 2 of byte 1. The first region gets 25 pixels in each of 9 rows, 225 in all.
    for (int y = 0; y < r.height; ++y)
      for (int x = (y % 2); x < r.width; x += 2) bits[size_t(y) * rowBytes + x / 8] |= uint8_t(1u << (x % 8));
    ASSERT_TRUE(set.SetScanRoiMask(j, bits.data(), bits.size(), r.left, r.top, r.width, r.height, r.first, r.last));
  }
}

// A region slot of the engine gets its job in frames and every stack mode.
TEST_F(ScanEngineScan, AMeanOfRegionsSlotGetsItsJobInFramesAndEveryStackMode) {
  for (int mode : {eScanModeFrame, eScanModeStackFocus, eScanModeStackOnTheFly, eScanModeStackScanner}) {
    SCOPED_TRACE(mode);
    CScanParameterSet& set = engine.GetSetup()->EditSet();
    set.SetScanScanMode(mode);
    // A stack mode needs several planes to be a stack, so it gets three, while the frame mode is
    // put back to one.
    set.SetScanDimensionZ(mode == eScanModeFrame ? 1 : 3);
    set.SetScanScalingZ(1e-6);
    set.SetScanTimeSeries(1);
    set.SetScanDimensionT(1);
    ASSERT_NO_FATAL_FAILURE(SetTestRegions(set));
    ASSERT_TRUE(engine.ApplyAll());
    // One float for each region and channel: the planes count the regions, so two regions need two
    // planes of a single sample.
    BridgedStore means(1, 1, 2, 1, 1, 5);
    ASSERT_TRUE(means.ok);
    ASSERT_EQ(engine.SetDestinationImage(0, eDestinationImageMeanOfRois, means.image), S_OK);
    ASSERT_EQ(engine.StartSingleGrab(), S_OK);
    ASSERT_NE(engine.GetJobGroup(), nullptr);
    ASSERT_EQ(engine.GetJobGroup()->GetJobCount(), 1);
    // The cast is the real check: a job of another class in the slot would pass the count above
    // but give null here.
    auto* job = dynamic_cast<CMeanOfRoisJob*>(engine.GetJobGroup()->GetJob(0));
    ASSERT_NE(job, nullptr);
    // Which job was made is settled at the start, so the scan need not run to its end. Stop
    // answers S_OK even if the scan has already finished.
    ASSERT_EQ(engine.Stop(), S_OK);
    ASSERT_TRUE(Within(100000, [&] { return !engine.IsScanning(); }));
    // The job pointer is still good after the scan, because the engine keeps the group of its last
    // scan until the next start.
    EXPECT_EQ(job->GetRegionCount(), 2) << "the worker started it with the set's regions";
    // The means store is destroyed at the end of this turn, so the slot is emptied first.
    ASSERT_EQ(engine.SetDestinationImage(0, eDestinationImageMeanOfRois, nullptr), S_OK);
  }
}

// The unit's frame of two channels into an image and region means at once:
// every region's value is the mean of the image's pixels under its mask.
TEST_F(ScanEngineScan, RegionMeansOfTheSpecimensFrameAreThoseOfItsImage) {
  constexpr int kSamples = 128, kLines = 16;
  CScanParameterSet& set = engine.GetSetup()->EditSet();
  set.SetScanTimeSeries(1);
  set.SetScanDimensionT(1);
  // Turns on the second detector of the track the fixture has set up, so one scan delivers two
  // channels.
  set.SetDetectorAcquire(0, 1, 1);
  ASSERT_NO_FATAL_FAILURE(SetTestRegions(set));
  ASSERT_TRUE(engine.ApplyAll());
  BridgedStore image(2, 1, 1, kLines, kSamples, 1);
  BridgedStore means(2, 1, 2, 1, 1, 5);
  ASSERT_TRUE(image.ok && means.ok);
  // The engine is used for its bindings but is never started here. The test builds the two jobs
  // and their group itself, so that it can ask the image job for its own byte count.
  ASSERT_EQ(engine.SetDestinationImage(0, eDestinationImageTypeXYZT, image.image), S_OK);
  ASSERT_EQ(engine.SetDestinationImage(1, eDestinationImageMeanOfRois, means.image), S_OK);
  CImageAcquisitionJob pixels;
  CMeanOfRoisJob regions;
  CJobGroup group;
  ASSERT_TRUE(pixels.SetDestinationImage(engine.GetDestinationBinding(0)) && pixels.SetSetup(engine.GetSetup()));
  ASSERT_TRUE(regions.SetDestinationImage(engine.GetDestinationBinding(1)) && regions.SetSetup(engine.GetSetup()));
  // Both jobs hang in one group that is the worker's single target, so the image and the means
  // come from the same samples and no fixed noise is needed.
  ASSERT_TRUE(group.AddJob(&pixels) && group.AddJob(&regions));
  CScanWorker worker;
  CEngineRun run;
  run.target = &group;
  run.setup = engine.GetSetup();
  run.parameters = &engine.GetSetup()->RunningSet();
  run.model = engine.GetHardwareModel();
  run.access = engine.GetHardwareAccess();
  run.lock = engine.GetLock();
  {
    yrel::platform::SectionLock hold(*engine.GetLock());
    ASSERT_TRUE(worker.Start(run));
  }
  ASSERT_TRUE(Within(100000, [&] { return !worker.IsRunning(); }));
  EXPECT_EQ(worker.CScanThread::Stop(0), DWORD(TRUE));
  // 2 * 128 * 16 = 4096 bytes. Without this a frame that was cut short would make the comparison
  // below meaningless.
  ASSERT_EQ(pixels.GetBytesGrabbed(), 2 * kSamples * kLines) << "the frame came whole";
  bool lit = false;
  for (int channel = 0; channel < 2; ++channel)
    for (int j = 0; j < 2; ++j) {
      const TestRegion& r = kTestRegions[j];
      double sum = 0;
      long count = 0;
      // Only the first region counts in this one frame. The second starts at 1, so its count stays
      // 0 and its expected mean is 0.
      if (r.first <= 0)
        for (int y = r.top; y < r.top + r.height; ++y) {
          void* line = nullptr;
          LONG slot = -1;
          ASSERT_EQ(image.bridge->LockLine(channel, 0, 0, y, FALSE, &slot, &line), S_OK);
          const unsigned char* samples = static_cast<const unsigned char*>(line);
          for (int x = r.left + ((y - r.top) % 2); x < r.left + r.width; x += 2) {
            sum += samples[x];
            ++count;
          }
          image.bridge->ReleaseBuffer(slot);
        }
      void* value = nullptr;
      LONG slot = -1;
      // The region number goes in as the plane, matching the way the means store is laid out.
      ASSERT_EQ(means.bridge->LockLine(channel, 0, j, 0, FALSE, &slot, &value), S_OK);
      // The value is copied out before the buffer is released, as the pointer belongs to the
      // locked line.
      const float mean = *static_cast<const float*>(value);
      means.bridge->ReleaseBuffer(slot);
      // The stored mean is a float and the reference is summed in double, so they are compared
      // within 1e-3. A count of zero is kept out of the division.
      EXPECT_NEAR(mean, count ? sum / double(count) : 0.0, 1e-3) << "channel " << channel << " region " << j;
      // An image of zeros would agree with means of zeros. At least one mean above zero shows that
      // something was really averaged.
      lit = lit || mean > 0.0f;
    }
  EXPECT_TRUE(lit) << "the specimen's photons";
}

// A grey camera track of the instrument's camera: its frame, the simulated
// camera's pattern, reaches the bound image at 12 bits (rows after the
// first, which carries the frame counter).
TEST_F(ScanEngineScan, ACameraTracksFrameReachesTheImageFromTheInstrumentsCamera) {
  constexpr int kWidth = 64, kHeight = 32;
  CScanParameterSet& set = engine.GetSetup()->EditSet();
  // A negative index means the model knows no such detector, which is checked before it is used to
  // set one.
  const int grey = engine.GetHardwareModel()->DetectorIndexFromIdentifier(eDetectorCameraMonochrome1);
  ASSERT_GE(grey, 0) << "the instrument has a camera";
  // The fixture's detector is switched off with the rest, so the track has the camera alone and
  // can count as a camera track.
  for (int d = 0; d < set.GetDetectorCount(0); ++d) set.SetDetectorAcquire(0, d, 0);
  ASSERT_TRUE(set.SetDetectorAcquire(0, grey, 1));
  set.SetScanBitsPerSample(12);
  set.SetCameraFrameWidth(kWidth);
  set.SetCameraFrameHeight(kHeight);
  ASSERT_TRUE(engine.ApplyAll());
  ASSERT_TRUE(engine.GetSetup()->IsCameraTrack(&engine.GetSetup()->RunningSet(), 0));
  HMODULE library = GetModuleHandleA("libsimcam.so");
  // GetModuleHandle finds a library that is already loaded and does not load one. A null therefore
  // means the server did not bring the camera in, and there is no reference to free afterwards.
  ASSERT_NE(library, nullptr) << "the hardware server loaded the simulated camera";
  auto pattern = reinterpret_cast<int (*)(int, int, int, int)>(GetProcAddress(library, "SimulatedKaltrixPattern"));
  ASSERT_NE(pattern, nullptr);
  // Lines come before samples, so the height is given first. Type 2 holds a 12-bit sample in two
  // bytes.
  BridgedStore image(1, 1, 1, kHeight, kWidth, 2);
  ASSERT_TRUE(image.ok);
  ASSERT_EQ(engine.SetDestinationImage(0, eDestinationImageTypeXYZT, image.image), S_OK);
  ASSERT_EQ(engine.StartSingleGrab(), S_OK);
  // This wait is bounded by the clock, 60 seconds, where Within counts the lines the scanning
  // board produces.
  const DWORD until = GetTickCount() + 60000;
  while (engine.IsScanning() && GetTickCount() < until) Sleep(5);
  ASSERT_FALSE(engine.IsScanning()) << "one camera frame ends the scan";
  // One frame of 64 x 32 samples at two bytes each, 4096 bytes in all.
  EXPECT_EQ(engine.GetProgressBytesGrabbed(), 2 * kWidth * kHeight);
  for (int y = 1; y < kHeight; ++y) {
    void* line = nullptr;
    LONG slot = -1;
    ASSERT_EQ(image.bridge->LockLine(0, 0, 0, y, FALSE, &slot, &line), S_OK);
    const WORD* samples = static_cast<const WORD*>(line);
    // The pattern's values are wider than the image's, so the two lowest bits are dropped: a
    // pattern value of 1000 must arrive as 250.
    for (int x = 0; x < kWidth; ++x)
      ASSERT_EQ(samples[x], pattern(x, y, 0, 0) >> 2) << x << "," << y;
    image.bridge->ReleaseBuffer(slot);
  }
}

TEST_F(ScanEngineScan, AContinuousScanKeepsFillingTheImageUntilStop) {
  BridgedImage image;
  ASSERT_TRUE(image.ok);
  ASSERT_EQ(engine.SetDestinationImage(0, eDestinationImageTypeXYZT, image.image), S_OK);
  ASSERT_EQ(engine.StartContinuousGrab(), S_OK);
  ASSERT_TRUE(Within(100000, [&] { return engine.GetProgressBytesGrabbed() >= 3 * 128 * 16; }))
      << "frame after frame";
  // A continuous scan has no size known beforehand, so the bytes to grab are a fixed constant and
  // not the size of a frame.
  EXPECT_EQ(engine.GetProgressBytesToGrab(), CAcquisitionJob::kContinuousBytes);
  LONG cycle = -1;
  // A caller may pass null for coordinates it does not want. Only the last one, the cycle, is
  // asked for here.
  ASSERT_EQ(engine.GetProgressCoordinates(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &cycle), S_OK);
  // Cycles count from 0. With at least three frames grabbed, the scan is in cycle 2 or has gone
  // beyond it.
  EXPECT_GE(cycle, 2);
  EXPECT_TRUE(engine.IsScanning());
  ASSERT_EQ(engine.Stop(), S_OK);
  ASSERT_TRUE(Within(100000, [&] { return !engine.IsScanning(); }));
  EXPECT_FALSE(yrel::instrument::SimulatedBoard::Instance().Scanning());
  const int64_t stopped = engine.GetProgressBytesGrabbed();
  // The stop may come in the middle of a frame, so the test asks for whole 128-byte lines and not
  // for whole frames.
  EXPECT_EQ(stopped % 128, 0) << "whole lines only";
}

// What a client reads of the last scan once it has ended.
struct FinalProgress {
  LONG coordinates[7] = {-1, -1, -1, -1, -1, -1, -1};  // y, z, time, track, channel, average, cycle
  int64_t grabbed = -1, toGrab = -1;
  // The times start at -2 because -1 is a genuine answer, the one for no time known. A value that
  // was never read can thus be told from it.
  double progress = -1, remaining = -2, total = -2;
  // Compares member by member, the doubles exactly, which is right here as the same answers are
  // read twice and nothing is computed anew.
  bool operator==(const FinalProgress&) const = default;
};

// Returns a value and so checks with EXPECT: a failed read is reported and the comparison goes on
// with the starting values.
FinalProgress ReadProgress(CScanEngine& engine) {
  FinalProgress p;
  LONG* c = p.coordinates;
  EXPECT_EQ(engine.GetProgressCoordinates(&c[0], &c[1], &c[2], &c[3], &c[4], &c[5], &c[6]), S_OK);
  p.grabbed = engine.GetProgressBytesGrabbed();
  p.toGrab = engine.GetProgressBytesToGrab();
  p.progress = engine.GetProgress();
  p.remaining = engine.GetProgressRemainingTime();
  p.total = engine.GetProgressTotalTime();
  return p;
}

// The data server empties the destination slots when its scan job ends and
// asks for the scan's progress afterwards: the engine answers from the job
// group it kept, also when the slot was emptied while the scan still ran.
TEST_F(ScanEngineScan, TheLastScansProgressOutlivesItsEmptiedDestination) {
  const struct {
    const char* what;
    bool continuous, emptyWhileRunning;
  } cases[] = {{"a frame that ended by itself", false, false},
               {"a continuous scan that was stopped", true, false},
               {"a continuous scan whose slot was emptied while it ran", true, true}};
  constexpr int64_t kFrame = 128 * 16;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BridgedImage image;
    ASSERT_TRUE(image.ok);
    ASSERT_EQ(engine.SetDestinationImage(0, eDestinationImageTypeXYZT, image.image), S_OK);
    if (!c.continuous) {
      ASSERT_EQ(engine.StartSingleGrab(), S_OK);
      ASSERT_TRUE(Within(100000, [&] { return !engine.IsScanning(); }));
    } else {
      ASSERT_EQ(engine.StartContinuousGrab(), S_OK);
      ASSERT_TRUE(Within(100000, [&] { return engine.GetProgressBytesGrabbed() >= 2 * kFrame; }));
      if (c.emptyWhileRunning) {
        // Emptied in the middle of the scan. The running job keeps the image it was given, so the
        // byte count must grow by another full frame, 2048 bytes.
        ASSERT_EQ(engine.SetDestinationImage(0, eDestinationImageTypeXYZT, nullptr), S_OK);
        const int64_t emptied = engine.GetProgressBytesGrabbed();
        ASSERT_TRUE(Within(100000, [&] { return engine.GetProgressBytesGrabbed() >= emptied + kFrame; }))
            << "the job goes on into the image it was given";
      }
      ASSERT_EQ(engine.Stop(), S_OK);
      ASSERT_TRUE(Within(100000, [&] { return !engine.IsScanning(); }));
    }
    // Read after the scan has ended, when the numbers no longer move, and before the slot is
    // emptied, so that the two readings differ in the slot alone.
    const FinalProgress ended = ReadProgress(engine);
    // In the last case the slot is empty already, and emptying it again must answer S_OK too.
    ASSERT_EQ(engine.SetDestinationImage(0, eDestinationImageTypeXYZT, nullptr), S_OK);
    EXPECT_EQ(ReadProgress(engine), ended) << "the same answers once the slot is empty";
    if (c.continuous) {
      EXPECT_GE(ended.grabbed, 2 * kFrame);
      EXPECT_EQ(ended.toGrab, CAcquisitionJob::kContinuousBytes);
    } else {
      EXPECT_EQ(ended.grabbed, kFrame);
      EXPECT_EQ(ended.progress, 1.0);
    }
  }
  // The next start lets the last group and what it kept go.
  ASSERT_EQ(engine.StartContinuousGrab(), S_OK);
  // Unlike the cases above, this scan starts with no slot bound, so there is no job to count
  // bytes, and the count of the scan before must be gone.
  ASSERT_EQ(engine.Stop(), S_OK);
  ASSERT_TRUE(Within(100000, [&] { return !engine.IsScanning(); }));
  EXPECT_EQ(engine.GetProgressBytesGrabbed(), 0) << "no destination bound: an empty group";
}

TEST_F(ScanEngineScan, AnImageSlotInAModeWithoutItsJobRefusesTheStart) {
  BridgedImage image;
  ASSERT_TRUE(image.ok);
  ASSERT_EQ(engine.SetDestinationImage(1, eDestinationImageTypeXYZT, image.image), S_OK);
  // Written straight into the running set, without ApplyAll, so that the bad mode is in force when
  // the start looks for the slot's job.
  engine.GetSetup()->RunningSet().SetScanScanMode(eScanModeInvalid);
  EXPECT_EQ(engine.StartSingleGrab(), E_UNEXPECTED);
  // The refusal must come before a worker runs, as otherwise the next start would be denied for a
  // scan still going on.
  EXPECT_FALSE(engine.IsScanning());
  engine.GetSetup()->RunningSet().SetScanScanMode(eScanModeFrame);
  // Slot 1 is emptied so that the last start shows the other half of the rule: an unbound slot is
  // passed over, not refused.
  ASSERT_EQ(engine.SetDestinationImage(1, eDestinationImageTypeXYZT, nullptr), S_OK);
  EXPECT_EQ(engine.StartSingleGrab(), S_OK) << "an empty slot gets no job";
  ASSERT_TRUE(Within(100000, [&] { return !engine.IsScanning(); })) << "the unit's single frame ends the scan";
}

TEST_F(ScanEngineScan, BoardFaultsDuringAContinuousScanEndItCleanly) {
  struct Case {
    const char* what;
    yrel::instrument::BoardFault fault;
    int count;
    bool unitReachable;  // a failed transfer ends the link, so no stop reaches the unit
  } cases[] = {
      {"stalled response sets", yrel::instrument::BoardFault::Stall, 20, true},
      {"failing reads", yrel::instrument::BoardFault::ReadFailure, 3, false},
  };
  auto& board = yrel::instrument::SimulatedBoard::Instance();
  // The order of the cases matters. They share one engine, and the failing reads end its link for
  // good, so a case placed after them could not start its scan.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BridgedImage image;
    ASSERT_TRUE(image.ok);
    ASSERT_EQ(engine.SetDestinationImage(0, eDestinationImageTypeXYZT, image.image), S_OK);
    ASSERT_EQ(engine.StartContinuousGrab(), S_OK);
    // Waits for one whole frame, so that the fault strikes a scan in progress and not its start.
    ASSERT_TRUE(Within(100000, [&] { return engine.GetProgressBytesGrabbed() >= 128 * 16; }));
    board.InjectFault(c.fault, c.count);
    // Whether the fault ends the scan or the scan outlives it, Stop ends it cleanly.
    engine.Stop();
    // The answer of the Stop above is not checked, because the fault may have ended the scan
    // first. What counts is that the engine is idle in the end.
    ASSERT_TRUE(Within(100000, [&] { return !engine.IsScanning(); }));
    board.ClearFaults();
    if (c.unitReachable) EXPECT_FALSE(board.Scanning()) << "the unit was stopped";
    EXPECT_EQ(engine.GetProgressBytesGrabbed() % 128, 0) << "whole lines only";
    // Compares two truths: after stalled sets the start must succeed, after failed reads it must
    // give anything but S_OK.
    EXPECT_EQ(engine.StartContinuousGrab() == S_OK, c.unitReachable) << "a dead link refuses the next start";
    // Called whether or not the start above succeeded. With nothing running it has nothing to do.
    engine.Stop();
    ASSERT_TRUE(Within(100000, [&] { return !engine.IsScanning(); }));
  }
}

}  // namespace

namespace {

TEST_F(ScanEngineScan, ChangesRequestedDuringAScanWaitForItsEnd) {
  BridgedImage image;
  ASSERT_TRUE(image.ok);
  ASSERT_EQ(engine.SetDestinationImage(0, eDestinationImageTypeXYZT, image.image), S_OK);
  ASSERT_EQ(engine.StartContinuousGrab(), S_OK);
  CScanSetup& setup = *engine.GetSetup();
  // Held from the start itself, so it can be read right after the start without waiting for the
  // first line.
  EXPECT_NE(setup.LockFlags().Get(EScanLock::kHoldScanSize), 0) << "the scan holds its size";
  setup.EditSet().SetScanDimensionX(64);
  setup.EditSet().SetScanDimensionY(8);
  EXPECT_TRUE(engine.ApplyAll()) << "a held set-up is left alone, which is no failure";
  EXPECT_EQ(setup.RunningSet().GetScanDimensionX(), 128) << "the running scan keeps its frame";
  ASSERT_TRUE(Within(100000, [&] { return engine.GetProgressBytesGrabbed() >= 2 * 128 * 16; }));
  // The requested width is now 64. An odd number of such lines would leave a remainder of 64 here,
  // which would show that the new size had slipped into the running scan.
  EXPECT_EQ(engine.GetProgressBytesGrabbed() % 128, 0) << "lines of the first frame's width";
  ASSERT_EQ(engine.Stop(), S_OK);
  ASSERT_TRUE(Within(100000, [&] { return !engine.IsScanning(); }));
  EXPECT_EQ(setup.LockFlags().Get(EScanLock::kHoldScanSize), 0) << "released at the end";
  EXPECT_EQ(setup.RunningSet().GetScanDimensionX(), 64) << "the pending change was applied";
  // Nobody calls ApplyAll again after the stop: the values requested during the scan were taken
  // over as its hold ended.
  EXPECT_EQ(setup.RunningSet().GetScanDimensionY(), 8);
}

TEST_F(ScanEngineScan, ATrackAddedDuringAScanReachesTheHardwareAtItsEnd) {
  ASSERT_EQ(engine.StartContinuousGrab(), S_OK);
  CScanSetup& setup = *engine.GetSetup();
  setup.EditSet().SetTrackAcquire(1, 1);
  setup.EditSet().SetDetectorAcquire(1, 1, 1);
  EXPECT_TRUE(engine.ApplyAll());
  // ApplyAll has answered true above although the track was not taken over, so its answer alone
  // does not tell whether a change is in force.
  EXPECT_EQ(setup.RunningSet().GetTrackAcquire(1), 0) << "the running scan keeps its tracks";
  ASSERT_EQ(engine.Stop(), S_OK);
  ASSERT_TRUE(Within(100000, [&] { return !engine.IsScanning(); }));
  EXPECT_EQ(setup.RunningSet().GetTrackAcquire(1), 1) << "the end of the hold applied the tracks";
  EXPECT_EQ(setup.RunningSet().GetDetectorAcquire(1, 1), 1) << "and the detectors";
}

// The engine's lock members run each flag's own release: a release applies
// even when the flag was not set, setting the attenuator lock sends what is
// pending once more, and the answer is the state as it was given.
TEST_F(ScanEngineScan, TheEngineLockMembersRunTheFlagsOwnRelease) {
  CScanSetup& setup = *engine.GetSetup();
  CScanParameterSet& edit = setup.EditSet();
  // Held by the scan hold, so that only a release can bring them to the hardware.
  ASSERT_EQ(setup.HoldScanSize(1), 0);
  // Requested while the hold is on, so the ApplyAll that follows succeeds but leaves the running
  // width at 128.
  edit.SetScanDimensionX(64);
  ASSERT_TRUE(engine.ApplyAll());
  // Clears the flag in the flag store directly, which runs no release. The width of 64 stays
  // pending with no hold left, the state the next steps need.
  ASSERT_EQ(setup.LockFlags().Set(EScanLock::kHoldScanSize, 0), 1);
  EXPECT_EQ(setup.RunningSet().GetScanDimensionX(), 128);
  EXPECT_EQ(engine.SetLockFlag(EScanLock::kScanSize, 0), 0) << "it was not set";
  EXPECT_EQ(setup.RunningSet().GetScanDimensionX(), 64) << "released anyway: the size groups were applied";

  edit.SetAttenuatorTransmission(0, 0, 0.5);
  // Nothing was locked before, hence the 0. The pending 0.5 is sent as the lock is set, and only
  // later changes are held back.
  EXPECT_EQ(engine.SetLockFlag(EScanLock::kAttenuators, -1), 0);
  EXPECT_EQ(setup.RunningSet().GetAttenuatorTransmission(0, 0), 0.5) << "setting the lock applies once more";
  edit.SetAttenuatorTransmission(0, 0, 0.25);
  ASSERT_TRUE(engine.ApplyAll());
  EXPECT_EQ(setup.RunningSet().GetAttenuatorTransmission(0, 0), 0.5) << "then the attenuators stay";
  // The -1 comes back as it was put in and is not turned into a 1, so callers can restore the
  // state they received.
  EXPECT_EQ(engine.SetLockFlag(EScanLock::kAttenuators, 0), -1) << "the state as given";
  EXPECT_EQ(setup.RunningSet().GetAttenuatorTransmission(0, 0), 0.25);
  EXPECT_EQ(engine.GetOperations()->LockHardware(5), 0);
  EXPECT_EQ(engine.GetOperations()->LockHardware(0), 5);
}

// Walks through the whole compatibility object in one test. The steps build on each other: the
// locks, the bound image, the scan modes and the calibration each start from what the step before
// left, so moving a block can change its results.
TEST_F(ScanEngineScan, TheCompatibilityOperationsReachTheSetupAndTheEngine) {
  IScanEngineOperations& ops = *engine.GetOperations();
  CScanSetup& setup = *engine.GetSetup();
  EXPECT_EQ(ops.CurrentSet(), &setup.EditSet()) << "clients edit the requested set";
  EXPECT_EQ(ops.RunningSet(), &setup.RunningSet());
  EXPECT_EQ(ops.Model(), engine.GetHardwareModel());
  EXPECT_EQ(ops.Access(), engine.GetHardwareAccess());
  EXPECT_EQ(ops.Hardware(), engine.GetHardwareRef());
  EXPECT_TRUE(ops.HasCore());

  // Field arithmetic is the set-up's.
  CScanGeometryRequest request;
  // The same numbers are given to both requests below, so any difference between the two results
  // comes from the compatibility layer and not from the input.
  request.samples = 256;
  request.lines = 256;
  request.zoomX = request.zoomY = 2.0;
  request.rotation = 30;
  CScanGeometry geometry;
  ASSERT_TRUE(ops.ComputeScanGeometry(request, geometry));
  CScanFieldRequest field;
  field.pixelsX = 256;
  field.lines = 256;
  field.zoomX = field.zoomY = 2.0;
  field.rotation = 30;
  CScanFieldGeometry expected;
  ASSERT_EQ(setup.ComputeScanField(field, &expected), 1);
  EXPECT_DOUBLE_EQ(geometry.rotationUsed, 30.0);
  EXPECT_DOUBLE_EQ(geometry.spacingX, expected.pixelSizeX);
  EXPECT_DOUBLE_EQ(geometry.spacingY, expected.pixelSizeY);
  EXPECT_DOUBLE_EQ(geometry.travelX, expected.offsetRangeX);
  EXPECT_GT(geometry.spacingX, 0.0);
  int total = 0, dead = 0;
  double factor = 0.0;
  ASSERT_TRUE(ops.ComputeSamplesIncludingTurnaround(total, dead, factor, 256, false));
  long samples = 0, turnAround = 0, oversampling = 0;
  ASSERT_EQ(setup.ComputeLineSamples(&samples, &turnAround, &oversampling, 256, false), 1);
  EXPECT_EQ(total, samples);
  EXPECT_EQ(dead, turnAround);
  EXPECT_EQ(factor, double(oversampling));
  EXPECT_EQ(ops.GetPointsPerLine(), 500);
  double spacing = 1e-6;
  EXPECT_TRUE(ops.AdjustPlaneSpacing(spacing, eScanModeStackFocus, 0.1));
  EXPECT_EQ(spacing, 1e-6) << "only the on-the-fly modes change the spacing";
  // On the fly the focus drive moves one plane per frame at a speed it has.
  double speed = 1e-6 / 0.1;
  CSafeString focus;
  ASSERT_TRUE(engine.GetHardwareModel()->GetFocusDriveName(focus));
  // Changes the speed in place to one the drive can run, starting from one plane of 1e-6 in a
  // frame of 0.1, which is 1e-5.
  ASSERT_TRUE(engine.GetHardwareAccess()->FocusAdjustToPossibleSpeed(focus, &speed));
  ASSERT_TRUE(ops.AdjustPlaneSpacing(spacing, eScanModeStackOnTheFly, 0.1));
  // The spacing is what the drive covers in one frame: 0.1 times the adjusted speed. It stays at
  // 1e-6 if the drive can run at exactly 1e-5.
  EXPECT_NEAR(spacing, 0.1 * speed, 1e-15);
  // The frame time: the set-up's line time of that line, times the lines.
  CScanParameterSet& edit = setup.EditSet();
  EXPECT_TRUE(ops.IsOnTheFlyPossible(edit)) << "one track and a focus drive";
  double frame = 0.0;
  ASSERT_TRUE(ops.ComputeFrameTime(frame, edit.GetScanDimensionX(), edit.GetScanZoomX(), edit.GetScanZoomY(),
                                   edit.GetScanPixelPeriod(), 1, 1, false, true, false));
  EXPECT_NEAR(frame, setup.ComputeLineTime(&edit, true) * edit.GetScanDimensionY(), 1e-12);
  double twice = 0.0;
  ASSERT_TRUE(ops.ComputeFrameTime(twice, edit.GetScanDimensionX(), edit.GetScanZoomX(), edit.GetScanZoomY(),
                                   edit.GetScanPixelPeriod(), 2, 1, false, true, false));
  EXPECT_NEAR(twice, 2 * frame, 1e-12) << "a line average of two";
  // A refusal is checked with a line far too short, and its answer is false instead of a time for
  // some other line.
  EXPECT_FALSE(ops.ComputeFrameTime(frame, 3, 1.0, 1.0, edit.GetScanPixelPeriod(), 1, 1, false, true, false))
      << "three pixels cannot be scanned";
  {
    double f = 0.0, g = -1.0, h = -1.0;
    ASSERT_TRUE(ops.GetExcitationFactors(f, g, h, edit.GetScanPixelPeriod(), 128));
    EXPECT_EQ(f, 1.0);
    EXPECT_FALSE(ops.GetExcitationFactors(f, g, h, edit.GetScanPixelPeriod(), 3)) << "three pixels cannot be scanned";
  }
  edit.SetTrackAcquire(1, 1);
  edit.SetDetectorAcquire(1, 0, 1);
  edit.SetScanTrackMultiplexType(eMultiplexTypeFrame);
  EXPECT_FALSE(ops.IsOnTheFlyPossible(edit)) << "two tracks one after the other";
  // Only the second track is switched off again. It has to go before the settings are applied
  // further down, so that the scans there run with the one track of the fixture.
  edit.SetTrackAcquire(1, 0);

  // The hardware lock: the previous value back, the release applies.
  EXPECT_EQ(ops.LockHardware(1), 0);
  // Requested after the lock, so the running width stays 128 through the apply and becomes 96 when
  // LockHardware(0) releases it.
  setup.EditSet().SetScanDimensionX(96);
  EXPECT_TRUE(ops.ApplyScanSettings()) << "locked: true, and nothing taken over";
  EXPECT_EQ(setup.RunningSet().GetScanDimensionX(), 128);
  EXPECT_EQ(ops.LockHardware(0), 1);
  EXPECT_EQ(setup.RunningSet().GetScanDimensionX(), 96);
  // Puts the fixture's width back as a request. The detector settings must leave it pending, and
  // the scan settings then take it over.
  setup.EditSet().SetScanDimensionX(128);
  EXPECT_TRUE(ops.ApplyDetectorSettings());
  EXPECT_EQ(setup.RunningSet().GetScanDimensionX(), 96) << "the frame size is no detector setting";
  EXPECT_TRUE(ops.ApplyScanSettings());
  EXPECT_EQ(setup.RunningSet().GetScanDimensionX(), 128);

  // Channel maps only for bound destination indices.
  EXPECT_EQ(ops.GetChannelMap(0), nullptr);
  BridgedImage image;
  ASSERT_TRUE(image.ok);
  ASSERT_EQ(engine.SetDestinationImage(0, eDestinationImageTypeXYZT, image.image), S_OK);
  // Once slot 0 is bound the compatibility object hands out the engine's own map, so both see the
  // same assignments.
  EXPECT_EQ(ops.GetChannelMap(0), engine.GetDestinationChannelMap(0));
  EXPECT_NE(ops.GetChannelMap(0), nullptr);

  // Scanning is grabbing for the compatibility object; bytes only while it grabs.
  EXPECT_FALSE(ops.IsScanning());
  EXPECT_FALSE(ops.IsJobActive());
  EXPECT_EQ(ops.GetBytesGrabbed(), 0u);
  ASSERT_EQ(ops.StartContinuousScan(), S_OK);
  EXPECT_EQ(ops.StartSingleScan(), E_ACCESSDENIED);
  // The bytes are read while the scan runs, as the compatibility object answers 0 as soon as it no
  // longer grabs.
  ASSERT_TRUE(Within(100000, [&] { return ops.GetBytesGrabbed() >= 128 * 16; }));
  EXPECT_TRUE(ops.IsScanning());
  EXPECT_TRUE(ops.IsJobActive());
  long state = -1;
  ASSERT_EQ(ops.GetScanState(&state), S_OK);
  ASSERT_EQ(ops.Halt(), S_OK);
  ASSERT_TRUE(Within(100000, [&] { return !ops.IsJobActive(); }));
  // Unlike the engine's own progress, which keeps the last scan's count after the end.
  EXPECT_EQ(ops.GetBytesGrabbed(), 0u);

  // Events and triggers.
  long count = -1;
  ASSERT_EQ(ops.GetEventCount(&count), S_OK);
  EXPECT_EQ(count, 0);
  // A null buffer is accepted when no events are asked for. With a count of one it is refused, and
  // so is a valid buffer when the queue holds fewer events than asked.
  EXPECT_EQ(ops.RemoveEvents(nullptr, 0), S_OK);
  CReportedEvent event;
  EXPECT_EQ(ops.RemoveEvents(nullptr, 1), E_INVALIDARG);
  EXPECT_EQ(ops.RemoveEvents(&event, 1), E_INVALIDARG) << "none queued";
  EXPECT_EQ(ops.SendTriggerOut(4), E_INVALIDARG);
  EXPECT_EQ(ops.ActivateTimer(0), E_INVALIDARG) << "the running set has no timers";
  // A spline path wider than the field: the compatibility object hears why.
  EXPECT_EQ(ops.GetReadBackState(), 0) << "no spline mode";
  const double x[] = {-1.0, 1.0}, y[] = {0.0, 0.0};
  setup.EditSet().SetScanScanMode(eScanModeSpline);
  ASSERT_TRUE(setup.EditSet().SetScannerPositions(x, y, 2));
  EXPECT_TRUE(ops.ApplyScanSettings()) << "an unusable path is no failure";
  // The refused path shows up in this state and not in the answer of the apply, so a client has to
  // ask for it separately.
  EXPECT_EQ(ops.GetReadBackState(), 3);
  setup.EditSet().SetScanScanMode(eScanModeFrame);
  // The frame mode must be applied again and not just requested, as the read-back state follows
  // what was applied.
  ASSERT_TRUE(ops.ApplyScanSettings());
  EXPECT_EQ(ops.GetReadBackState(), 0);
  // A read-back grab: one line, then the run ends.
  ASSERT_EQ(ops.StartReadBack(1, false), S_OK);
  ASSERT_TRUE(Within(100000, [&] { return !engine.IsScanning(); }));
  std::vector<uint16_t> first, second;
  // The two vectors are checked for equal length alone, since the positions in them depend on the
  // unit.
  EXPECT_TRUE(ops.ReadBackVector(first, second));
  EXPECT_EQ(first.size(), second.size());
  // A bleach runs on its own worker: the engine scans, the compatibility object does not grab.
  ASSERT_EQ(ops.StartBleach(), S_OK);
  EXPECT_FALSE(ops.IsScanning());
  EXPECT_TRUE(engine.IsScanning());
  EXPECT_EQ(ops.StartBleach(), E_ACCESSDENIED) << "one run at a time";
  ASSERT_EQ(ops.Halt(), S_OK);
  // Bounded by the clock to 10 seconds. The difference of two unsigned tick counts stays right
  // even if the counter wraps around in between.
  const DWORD begin = GetTickCount();
  while (engine.IsScanning() && GetTickCount() - begin < 10000) Sleep(1);
  EXPECT_FALSE(engine.IsScanning()) << "the halt ends the bleach";
  double length = -1.0;
  // Has to come before the calibration is first set, because setting a value creates it. From then
  // on the same call answers S_OK with a length of 0.
  EXPECT_EQ(ops.GetNoodleLength(&length), E_FAIL) << "no calibration yet";
  EXPECT_EQ(ops.GetNoodleLength(nullptr), E_INVALIDARG);
  // The read-back calibration is made on first use and keeps what is set.
  double value = 0.0;
  ASSERT_TRUE(ops.SetReadBackCalibration(2, 1.25));
  ASSERT_TRUE(ops.GetReadBackCalibration(2, value));
  EXPECT_EQ(value, 1.25);
  // Index 4 lies outside the calibration's range. The call answers false and does not create
  // another entry.
  EXPECT_FALSE(ops.GetReadBackCalibration(4, value));
  ASSERT_EQ(ops.GetNoodleLength(&length), S_OK);
  EXPECT_EQ(length, 0.0) << "no path measured";
}

}  // namespace


namespace {

class NoteRecorder : public CEventNotifier {
 public:
  // Can be called on another thread than the test's, which reads the list meanwhile, so both sides
  // take the lock.
  void Notify(int event, int, double) override {
    yrel::platform::SectionLock hold(lock);
    events.push_back(event);
  }
  // Returns a copy made under the lock, so the caller can search it while further events come in.
  std::vector<int> Events() {
    yrel::platform::SectionLock hold(lock);
    return events;
  }
  NoteRecorder() { InitializeCriticalSection(&lock); }
  ~NoteRecorder() override { DeleteCriticalSection(&lock); }
  CRITICAL_SECTION lock;
  std::vector<int> events;
};

// Covers the refusals while a scan runs, then a grab of two read-back lines whose end the watcher
// reports, and last that the user's scan mode and the locks are back as they were.
TEST_F(ScanEngineScan, AReadBackGrabOfTheUnitEndsWithTheWatchersScanEnd) {
  NoteRecorder notes;
  engine.Notifier().SetParent(&notes);
  ASSERT_EQ(engine.StartContinuousGrab(), S_OK);
  EXPECT_EQ(engine.StartCalibrationReadBackGrab(1, FALSE), E_ACCESSDENIED) << "while a scan runs";
  EXPECT_EQ(engine.StartAutoBiDirectionalShiftCorrection(0, -1), E_ACCESSDENIED);
  EXPECT_EQ(engine.StartPmtArrayIntensityScan(500e-9), E_ACCESSDENIED);
  ASSERT_EQ(engine.Stop(), S_OK);
  ASSERT_TRUE(Within(100000, [&] { return !engine.IsScanning(); }));
  ASSERT_EQ(engine.StartCalibrationReadBackGrab(2, TRUE), S_OK);
  // The watcher is started separately and after the grab. It is the one that reports the end, so
  // without it the wait for event 8 would run out.
  ASSERT_TRUE(engine.StartScanEndWatcher());
  ASSERT_TRUE(Within(100000, [&] { return !engine.IsScanning(); })) << "a read-back grab is a single one";
  const auto ended = [&] {
    const std::vector<int> seen = notes.Events();
    return std::find(seen.begin(), seen.end(), 8) != seen.end();
  };
  // The event follows the end of the scan with a delay, since the watcher looks at intervals. Up
  // to 2000 sleeps of 1 ms give it about two seconds or more.
  for (int i = 0; i < 2000 && !ended(); ++i) Sleep(1);
  const std::vector<int> events = notes.Events();
  EXPECT_NE(std::find(events.begin(), events.end(), 8), events.end()) << "scan end";
  EXPECT_EQ(engine.GetSetup()->EditSet().GetScanScanMode(), eScanModeFrame) << "the user's mode returns";
  // 2 * 600 = 1200 positions. A line is longer than the image's 128 samples because the way around
  // is recorded as well.
  EXPECT_EQ(engine.GetReadBackGrabWorker()->GetVectorSize(), 1200) << "two lines of 600 samples with turn-around";
  EXPECT_EQ(engine.GetSetup()->LockFlags().Get(EScanLock::kHoldAll), 0);
  // The recorder is a local, while the engine belongs to the fixture and lives on into TearDown,
  // so it is detached before it goes out of scope.
  engine.Notifier().SetParent(nullptr);
}

}  // namespace

namespace {

TEST_F(ScanEngineScan, AScanStartedRightAfterAReadBackGrabIsNotAnnouncedAsItsEnd) {
  NoteRecorder notes;
  engine.Notifier().SetParent(&notes);
  const auto scanEnds = [&] {
    const std::vector<int> seen = notes.Events();
    // Counts the scan ends instead of looking for one, because the read-back grab may rightly have
    // been announced already.
    return std::count(seen.begin(), seen.end(), 8);
  };
  ASSERT_EQ(engine.StartCalibrationReadBackGrab(1, FALSE), S_OK);
  ASSERT_TRUE(engine.StartScanEndWatcher());
  ASSERT_TRUE(Within(100000, [&] { return !engine.IsScanning(); }));
  // Before the watcher looks again (it looks every 100 ms).
  ASSERT_EQ(engine.StartContinuousGrab(), S_OK);
  // Taken after the continuous scan has started, so an announcement of the read-back grab's own
  // end falls into the starting count and not into the difference.
  const auto endsAtStart = scanEnds();
  auto& board = yrel::instrument::SimulatedBoard::Instance();
  const uint64_t before = board.LinesProduced();
  ASSERT_TRUE(Within(100000, [&] { return board.LinesProduced() >= before + 2 * 16; }));
  ASSERT_EQ(engine.Stop(), S_OK);
  ASSERT_TRUE(Within(100000, [&] { return !engine.IsScanning(); }));
  // Four polling intervals, 400 ms at 100 ms each, give the watcher time to report a wrong end
  // before the count is compared.
  Sleep(4 * CScanEndWatcher::kPollMs);
  EXPECT_EQ(scanEnds(), endsAtStart) << "the continuous scan's end is not the read-back grab's";
  engine.Notifier().SetParent(nullptr);
}

// Compares three kinds of run by what the engine and the compatibility object say of them: a
// read-back grab and a shift correction count as grabs, a bleach as scanning only.
TEST_F(ScanEngineScan, ACalibrationRunIsAGrabInAJobGroupOfItsOwn) {
  IScanEngineOperations* old = engine.GetOperations();
  {
    // A worker cannot end while its engine's lock is held.
    yrel::platform::SectionLock hold(*engine.GetLock());
    // With the lock held the grab cannot finish between the start and the checks, which would
    // otherwise depend on how fast its single line is scanned.
    ASSERT_EQ(engine.StartCalibrationReadBackGrab(1, FALSE), S_OK);
    ASSERT_TRUE(engine.IsScanning());
    EXPECT_TRUE(engine.IsGrabbing());
    EXPECT_TRUE(old->IsScanning()) << "the compatibility object reports a scan";
    EXPECT_TRUE(old->IsJobActive());
    ASSERT_NE(engine.GetJobGroup(), nullptr);
    EXPECT_EQ(engine.GetJobGroup()->GetJobCount(), 0) << "the read-back worker grabs into a job of its own";
  }
  ASSERT_TRUE(Within(100000, [&] { return !engine.IsScanning(); }));
  {
    yrel::platform::SectionLock hold(*engine.GetLock());
    ASSERT_EQ(engine.StartAutoBiDirectionalShiftCorrection(0, -1), S_OK);
    ASSERT_TRUE(engine.IsScanning());
    EXPECT_TRUE(engine.IsGrabbing());
    EXPECT_TRUE(old->IsScanning());
  }
  // Ten times the usual budget of lines, as the shift correction is given longer to finish than a
  // plain stop or a single frame.
  ASSERT_TRUE(Within(1000000, [&] { return !engine.IsScanning(); }));
  ASSERT_EQ(engine.StartBleach(), S_OK);
  // The group of the correction before it must be gone: a bleach starts without one, and that is
  // also why it does not count as a grab.
  EXPECT_EQ(engine.GetJobGroup(), nullptr) << "a bleach has no group";
  EXPECT_FALSE(old->IsScanning()) << "and is no grab";
  ASSERT_EQ(engine.Stop(), S_OK);
  ASSERT_TRUE(Within(1000000, [&] { return !engine.IsScanning(); }));
}

TEST_F(ScanEngineScan, TheIntegratorAdjustmentScansTheSpecimenOnceAndPutsTheUsersSetBack) {
  CScanSetup& setup = *engine.GetSetup();
  // Remembered before the start, since the adjustment works with a pixel period of its own and has
  // to bring this one back.
  const double pixel = setup.EditSet().GetScanPixelPeriod();
  double time = 0;
  // Refused for the missing output pointer. Nothing may have been started by it, as the valid call
  // right after must be accepted.
  EXPECT_EQ(engine.StartIntegratorAdjustment(2e-6, 0.5, 9, nullptr), E_INVALIDARG);
  ASSERT_EQ(engine.StartIntegratorAdjustment(2e-6, 0.5, 9, &time), S_OK);
  EXPECT_GT(time, 0.0);
  // The time handed back is the one really used. It may be shorter than the requested 2e-6 but not
  // longer.
  EXPECT_LE(time, 2e-6);
  CIntegratorAdjustmentJob* job = engine.GetIntegratorWorker();
  ASSERT_NE(job, nullptr);
  // The result and the user's set are read after the job's end alone. The wait is limited, so a
  // job that hangs fails the test here.
  ASSERT_TRUE(job->WaitForEnd(20000));
  EXPECT_TRUE(job->GetRunResult()) << "every channel had samples";
  double average = -1;
  ASSERT_EQ(engine.GetIntegratorAdjustmentResult(&average), S_OK);
  EXPECT_GT(average, 0.0) << "the specimen is not black";
  EXPECT_LT(average, 1.0);
  // Exact comparison is right: the old value is put back as it was, not computed again.
  EXPECT_EQ(setup.EditSet().GetScanPixelPeriod(), pixel) << "the user's pixel period is back";
  EXPECT_EQ(setup.LockFlags().Get(EScanLock::kHoldAll), 0);
  EXPECT_FALSE(engine.IsScanning());
}

}  // namespace

namespace {

TEST_F(ScanEngineScan, AReadBackScanKeepsTheUnitsLatestLineInTheBoundImage) {
  CScanSetup& setup = *engine.GetSetup();
  long samples = 0, dead = 0, oversampling = 0;
  // The length of the recorded line, turn-around included, is asked from the set-up, because the
  // image must be made to fit before the scan starts.
  ASSERT_TRUE(setup.ComputeLineSamples(&samples, &dead, &oversampling, 128, false));
  // A sample takes four 16-bit values, so one line is samples * 4 wide. For 600 samples that is
  // 2400 values, or 4800 bytes.
  BridgedImage image(1, int(samples) * 4, 2);
  ASSERT_TRUE(image.ok);
  ASSERT_EQ(engine.SetDestinationImage(0, eDestinationImageTypeXYZT, image.image), S_OK);
  setup.EditSet().SetScanScanMode(eScanModeReadBack);
  setup.EditSet().SetScanBitsPerSample(12);
  ASSERT_TRUE(engine.ApplyAll());
  ASSERT_EQ(engine.StartSingleGrab(), S_OK) << "a read-back slot gets its job";
  ASSERT_TRUE(Within(100000, [&] { return !engine.IsScanning(); }));
  EXPECT_GT(engine.GetProgressBytesGrabbed(), 0) << "whole lines of raw positions arrived";
  // samples * 8 is one line in bytes, four values of two bytes for each sample, so a partial line
  // would leave a remainder.
  EXPECT_EQ(engine.GetProgressBytesGrabbed() % (samples * 8), 0);
  // Filled with 0xFFFF, which the 12-bit check below refuses, so a value the read did not write
  // cannot pass for a measured one.
  std::vector<uint16_t> line(size_t(samples) * 4, 0xFFFF);
  ASSERT_TRUE(image.store->ReadLine(0, 0, 0, 0, int(line.size()), 2, line.data()));
  for (size_t i = 0; i < line.size(); ++i) ASSERT_LE(line[i], 0x0FFF) << "12 bits of each axis only " << i;
  ASSERT_EQ(engine.SetDestinationImage(0, eDestinationImageTypeXYZT, nullptr), S_OK);
}

}  // namespace
