// The digital frame grabber's driver on its simulated board, serial camera
// and analog output: faults, the camera set-up on the line and the board,
// the frame memory's windows, frame ends on the test clock, grabs against
// the sensor's picture and the structured-illumination phases.
#include "dataserver/camera/drivers/PcisdigGrabber.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <atomic>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "dataserver/camera/FrameGrabberJob.h"
#include "dataserver/camera/GrabberLibrary.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/image/ImageDataStore.h"
#include "platform/base/ManualClock.h"
#include "platform/base/Module.h"
#include "platform/instrument/CioDacDevice.h"
#include "platform/instrument/SerialCamera.h"
#include "platform/instrument/camera/SensorModel.h"
#include "platform/instrument/camera/sdig/SimulatedSdig.h"
#include "platform/win/UiService.h"

namespace {

using yrel::instrument::CioDac;
using yrel::instrument::SerialCamera;

// Drives a real driver object against three simulated devices. The serial camera and the analog
// output are process-wide instances, so they are reset both before and after a test. The board
// sits in a library of its own and is steered through functions looked up by name.
class PcisdigGrabberTest : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    SetGrabberLibraryFolder(nullptr);
    SerialCamera::Instance().Reset();
    CioDac::Instance().Reset();
    CSafeString path;
    ASSERT_TRUE(GetGrabberLibraryPath(path, "mvsdig32.DLL"));
    // This handle is held for the whole test, so the function pointers looked up below stay valid
    // even when the driver closes and lets go of its own handle.
    board = LoadLibraryA(path);
    ASSERT_NE(board, nullptr);
    setFault = reinterpret_cast<void (*)(int)>(reinterpret_cast<void*>(GetProcAddress(board, "SimulatedSdigSetFault")));
    takeLog = reinterpret_cast<int (*)(char*, int)>(reinterpret_cast<void*>(GetProcAddress(board, "SimulatedSdigLog")));
    inFocus = reinterpret_cast<int (*)(int, int)>(reinterpret_cast<void*>(GetProcAddress(board, "SimulatedSdigInFocus")));
    reinterpret_cast<void (*)()>(reinterpret_cast<void*>(GetProcAddress(board, "SimulatedSdigReset")))();
    // Drops calls left over from earlier, so a test that reads the UI calls finds its own.
    yrel::platform::TakeUiCalls();
    driver = new CPcisdigGrabber();
  }
  void TearDown() override {
    // The driver goes first, while the board's library is still loaded. setFault points into that
    // library too, so it has to be called before FreeLibrary.
    driver->Release();
    if (store) store->Release();
    setFault(kSdigNoFault);
    SerialCamera::Instance().Reset();
    CioDac::Instance().Reset();
    FreeLibrary(board);
    ReportingTest::TearDown();
  }
  // Taking the log also empties it. Tests therefore call Log() once just to discard the set-up
  // lines before they compare what follows.
  std::string Log() {
    std::vector<char> text(1 << 20);
    takeLog(text.data(), static_cast<int>(text.size()));
    return text.data();
  }
  // Call this after Open and after the size and binning setters, because the store gets its size
  // from the driver's values at this moment. Allocate takes the height before the width, and the
  // integer divisions drop a remainder.
  void MakeStore() {
    const int types[1] = {2};
    store = new CImageDataStore();
    ASSERT_TRUE(store->Allocate(1, 1, 1, driver->GetFrameHeight() / driver->GetBinningY(),
                                driver->GetFrameWidth() / driver->GetBinningX(), types, 0, nullptr));
    store->SetCameraChannel(CImageDataStore::kCameraGrey, 0);
  }
  int Sample(int x, int y) {
    // A read that fails leaves -1, which no stored sample can equal.
    int value = -1;
    store->GetPixelValue(value, 0, 0, 0, y, x);
    return value;
  }
  // Runs work on the calling thread while a second thread moves the manual clock on by 5 ms
  // whenever somebody is waiting on it. Time thus passes only during waits, which lets tests
  // compare elapsed times exactly.
  template <class Work>
  static void OnTheClock(yrel::platform::ManualClock& clock, Work work) {
    std::atomic<bool> done{false};
    std::thread advancer([&] {
      while (!done)
        if (clock.WaitForTimedWaiters(1, std::chrono::milliseconds(20))) clock.Advance(5);
    });
    work();
    done = true;
    // Joined before returning, since the thread refers to the local flag and to the caller's
    // clock.
    advancer.join();
  }

  HMODULE board = nullptr;
  void (*setFault)(int) = nullptr;
  int (*takeLog)(char*, int) = nullptr;
  int (*inFocus)(int, int) = nullptr;
  CPcisdigGrabber* driver = nullptr;
  CImageDataStore* store = nullptr;
};

TEST_F(PcisdigGrabberTest, EachFaultMakesOpenFailAndOnlyADeviceErrorIsShown) {
  const struct {
    const char* what;
    // The value -1 is not a board fault: it marks the row where the camera's name is wrong while
    // the board works.
    int fault;
    bool noOutput, noLibrary;
    const char* shown;
  } cases[] = {
      {"no library", kSdigNoFault, false, true, ""},
      {"no analog output", kSdigNoFault, true, false, ""},
      {"no device", kSdigNoDevice, false, false, ""},
      {"a device error", kSdigDeviceError, false, false, "Error: board not found|"},
      {"no frame memory", kSdigNoMemory, false, false, ""},
      {"an unknown camera", -1, false, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    setFault(c.fault < 0 ? kSdigNoFault : c.fault);
    CioDac::Instance().SetInstalled(!c.noOutput);
    SetGrabberLibraryFolder(c.noLibrary ? "/nonexistent-grabber-folder" : nullptr);
    EXPECT_FALSE(driver->Open(c.fault < 0 ? "Other Camera" : "Hamamatsu C4742-95"));
    std::string shown;
    // The texts are joined with a bar after each, so the comparison also catches a second box, and
    // an empty string means that no box appeared.
    for (const auto& call : yrel::platform::TakeUiCalls()) shown += call.text + "|";
    EXPECT_EQ(shown, c.shown);
    driver->Close();
    CioDac::Instance().SetInstalled(true);
    SetGrabberLibraryFolder(nullptr);
  }
  setFault(kSdigNoFault);
  // The same driver object has now been refused six times. That it still opens shows that a failed
  // Open followed by Close leaves nothing behind that blocks the next one.
  EXPECT_TRUE(driver->Open("Hamamatsu C4742-95"));
}

TEST_F(PcisdigGrabberTest, ACameraThatDoesNotAnswerFailsTheOpenAfterItsTimeOut) {
  yrel::platform::ManualClock clock;
  SerialCamera::Instance().SetReplies(yrel::instrument::CameraReplies::kSilent);
  BOOL opened = TRUE;
  const uint64_t start = clock.Now();
  OnTheClock(clock, [&] { opened = driver->Open("Hamamatsu C4742-95"); });
  EXPECT_FALSE(opened);
  // Ten seconds are 2000 steps of the advancing thread. The bound is a lower one because that
  // thread may take a further step before it sees the end.
  EXPECT_GE(clock.Now() - start, 10000u) << "INI waits 10 s";
  // Only the first command was sent: Open gives up at the first missing answer and does not go
  // through the rest of the set-up.
  EXPECT_EQ(SerialCamera::Instance().Commands(), std::vector<std::string>{"INI"});
}

TEST_F(PcisdigGrabberTest, TheCameraSetUpGoesOverTheLineAndToTheBoard) {
  ASSERT_TRUE(driver->Open("Hamamatsu C4742-95"));
  EXPECT_EQ(SerialCamera::Instance().Commands(),
            (std::vector<std::string>{"INI", "AMD N", "SHA F", "SMD N", "AMD N", "NMD S", "SHT 299", "SFD F"}));
  const std::string log = Log();
  // 0x500000 is 5242880, which equals 2 * 1280 * 1024 * 2: two full frames of two-byte samples, in
  // agreement with HasTwoWindows below.
  EXPECT_NE(log.find("reserve 0x500000\n"), std::string::npos) << log;
  // Searching for several lines as one string also fixes the order of these board calls and allows
  // no other call in between.
  EXPECT_NE(log.find("SetInputPitch 1280L\n162 273\n170 18\nparams offset 0\n470 0 0 4095 1 32 0\n"
                     "470 0 0 1279 1 32 1\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("466\n182 1\n"), std::string::npos);
  // Two pieces of 32768 make 65536 entries, one for each 16-bit word. The shift turns the last
  // one, 65535, into 4095, the largest 12-bit sample.
  EXPECT_NE(log.find("table 15 0 32768\ntable 15 32768 32768\n"), std::string::npos) << "entry i is i >> 4";
  EXPECT_TRUE(driver->HasTwoWindows());
  EXPECT_EQ(driver->GetSensorWidth(), 1280);
  EXPECT_EQ(driver->GetSensorHeight(), 1024);
  CSafeString name;
  EXPECT_TRUE(driver->GetChannelName(0, nullptr, name));
  EXPECT_FALSE(driver->GetChannelName(1, nullptr, name));
  EXPECT_FALSE(driver->SelectChannel("Channel 2"));

  // The wanted binning of 6 is not passed through as it is: the camera is told 2, as its command
  // and its state show below.
  driver->SetBinningX(6);
  driver->SetBinningY(6);
  MakeStore();
  // Empties the recorded commands, so the comparison covers those of PrepareGrab alone.
  SerialCamera::Instance().Reset();
  ASSERT_TRUE(driver->PrepareGrab(store, FALSE));
  EXPECT_EQ(SerialCamera::Instance().Commands(), (std::vector<std::string>{"SMD S", "SPX 2", "AMD N", "NMD S", "SHT 299"}));
  EXPECT_EQ(SerialCamera::Instance().State().binning, 2);
  SerialCamera::Instance().Reset();
  // Setting the exposure time sends its commands at once, without another PrepareGrab, and this
  // short time uses NMD F with FBL where the earlier one used NMD S with SHT.
  driver->SetExposureTime(1.0);
  EXPECT_EQ(SerialCamera::Instance().Commands(), (std::vector<std::string>{"AMD N", "NMD F", "FBL 18"}));
}

TEST_F(PcisdigGrabberTest, WithFrameMemoryForOneFrameTheLiveGrabUsesOneWindow) {
  setFault(kSdigOneFrame);
  ASSERT_TRUE(driver->Open("Hamamatsu C4742-95"));
  EXPECT_FALSE(driver->HasTwoWindows());
  driver->SetFrameWidth(64);
  driver->SetFrameHeight(32);
  MakeStore();
  ASSERT_TRUE(driver->PrepareGrab(store, TRUE));
  Log();
  ASSERT_TRUE(driver->StartNextGrab(nullptr));
  ASSERT_TRUE(driver->StartNextGrab(nullptr));
  // With a single window there is no second place to write to, so both grabs go to offset 0.
  EXPECT_EQ(Log(), "params offset 0\nstart 0 offset 0\nparams offset 0\nstart 0 offset 0\n");
}

TEST_F(PcisdigGrabberTest, ASingleGrabCopiesTheCentredWindowOfTheTwelveBitFrame) {
  ASSERT_TRUE(driver->Open("Hamamatsu C4742-95"));
  driver->SetFrameWidth(100);
  driver->SetFrameHeight(50);
  // The offset counts from the centred position, not from the sensor's edge.
  driver->SetOffsetX(-200);
  MakeStore();
  ASSERT_TRUE(driver->PrepareGrab(store, FALSE));
  ASSERT_TRUE(driver->StartSingleGrab(nullptr));
  ASSERT_TRUE(driver->WaitForFrameEnd(nullptr));
  ASSERT_TRUE(driver->CopyFrame(store, FALSE));
  // The window starts at -200 + 590 = 390 across and 487 down, so the store's sample (0, 0) must
  // equal the sensor's pixel (390, 487).
  const int left = -200 + (1280 - 100) / 2, top = (1024 - 50) / 2;
  for (int y = 0; y < 50; y += 7)
    for (int x = 0; x < 100; x += 9) ASSERT_EQ(Sample(x, y), yrel::instrument::SensorSample(left + x, top + y, 0, 0, 12));
  EXPECT_NE(Log().find("start 1000 offset 0"), std::string::npos) << "a single frame";
  ASSERT_TRUE(driver->EndGrab(nullptr, store, FALSE));
}

TEST_F(PcisdigGrabberTest, FrameEndsAreAwaitedOnTheClockAndAStalledBoardIsStopped) {
  // The argument is in seconds. Both results fit 240 polls a second plus 40, cut to a whole
  // number, plus one: 10 s give 2400 + 40, and 0.032 s give 7.68 + 40, cut to 47.
  EXPECT_EQ(CPcisdigGrabber::FrameEndPolls(10.0), 1 + 2440);
  EXPECT_EQ(CPcisdigGrabber::FrameEndPolls(0.032), 1 + 47);
  ASSERT_TRUE(driver->Open("Hamamatsu C4742-95"));
  MakeStore();
  ASSERT_TRUE(driver->PrepareGrab(store, FALSE));
  // Created only after the set-up, because a timed wait on a manual clock ends only when something
  // advances it, and nothing does so until OnTheClock runs.
  yrel::platform::ManualClock clock;
  setFault(kSdigStalls);
  ASSERT_TRUE(driver->StartSingleGrab(nullptr));
  Log();
  BOOL ended = TRUE;
  const uint64_t start = clock.Now();
  OnTheClock(clock, [&] { ended = driver->WaitForFrameEnd(nullptr); });
  EXPECT_FALSE(ended);
  // The equality can be exact because the advancing step is as long as one poll: 48 * 5 = 240 ms.
  EXPECT_EQ(clock.Now() - start, 5u * 48) << "48 polls of 5 ms for 32 ms";
  // The failed wait stops the board by itself; the caller has not asked for it.
  EXPECT_EQ(Log(), "stop\n");
}

TEST_F(PcisdigGrabberTest, TheSectionedImageKeepsTheInFocusLayerOnly) {
  ASSERT_TRUE(driver->Open("Hamamatsu C4742-95"));
  driver->SetFrameWidth(96);
  driver->SetFrameHeight(48);
  // With offset 0 the three phases stand at -4000, 0 and 4000, as the moves in the log show.
  driver->SetSimStep(4000);
  driver->SetSimOffset(0);
  driver->SetSimLinearity(0);
  driver->SetSimMode(1);
  MakeStore();
  ASSERT_TRUE(driver->PrepareGrab(store, FALSE));
  EXPECT_EQ(SerialCamera::Instance().Commands().back(), "EST 299") << "external exposure";
  ASSERT_TRUE(driver->StartSingleGrab(nullptr));
  ASSERT_TRUE(driver->CopyFrame(store, FALSE));
  // The driver polls "busy" until each move has settled: how often depends on the machine's pace.
  std::vector<std::string> moves = CioDac::Instance().Log();
  // Only neighbouring "busy" lines are merged, as the predicate wants both to be that word. A move
  // sent twice in a row would stay in the list and fail the comparison.
  moves.erase(std::unique(moves.begin(), moves.end(), [](const std::string& x, const std::string& y) { return x == "busy" && y == x; }),
              moves.end());
  EXPECT_EQ(moves, (std::vector<std::string>{"set 4000", "busy", "move -4000 40 10", "busy", "move 0 40 10", "busy",
                                             "move 4000 40 10"}));
  const int left = (1280 - 96) / 2, top = (1024 - 48) / 2;
  int checked = 0;
  for (int y = 0; y < 48; y += 5)
    for (int x = 0; x < 96; x += 3) {
      // Three samples a third of a period apart with amplitude A have squared differences that sum
      // to 4.5 * A * A. With A at half the layer this is 9/8 of the layer squared, so a layer of
      // 1000 gives about 1061. A background equal in all phases cancels out in the differences.
      const double expected = 1.0607 * inFocus(left + x, top + y);  // sqrt(9/8) of the layer, no background
      ASSERT_NEAR(Sample(x, y), expected, 0.02 * expected + 16) << x << "," << y;
      ++checked;
    }
  // The loops visit 10 rows of 32 samples, 320 in all; the count guards against a loop that checks
  // nothing.
  EXPECT_GT(checked, 100);
  ASSERT_TRUE(driver->EndGrab(nullptr, store, FALSE));
  EXPECT_EQ(CioDac::Instance().Log().back(), "reset");
}

TEST_F(PcisdigGrabberTest, AStopBetweenTwoPhasesEndsTheGrabAndTheNextStartsFromTheFirstPhase) {
  ASSERT_TRUE(driver->Open("Hamamatsu C4742-95"));
  driver->SetFrameWidth(96);
  driver->SetFrameHeight(48);
  driver->SetSimStep(4000);
  driver->SetSimMode(1);
  MakeStore();
  ASSERT_TRUE(driver->PrepareGrab(store, FALSE));
  // A job whose stop can be asked for: its thread has nothing to do.
  struct StoppableJob : CFrameGrabberJob {
    // Returns at once, because the test needs only the job's stop request, which the driver looks
    // at during the grab.
    DWORD Run() override { return 0; }
  };
  auto* job = new StoppableJob();
  ASSERT_TRUE(job->Create());
  auto moves = [] {
    const auto log = CioDac::Instance().Log();
    // rfind with position 0 tests the start of the line, so "set 4000" is not counted as a move.
    return std::count_if(log.begin(), log.end(), [](const std::string& line) { return line.rfind("move", 0) == 0; });
  };
  {
    // The stop arrives once the second phase has moved, while its frame is awaited.
    yrel::platform::ManualClock clock;
    // -1 means that the grab is still running; 0 and 1 are its result.
    std::atomic<int> started{-1};
    // StartSingleGrab goes through the phases before it returns, so it needs its own thread while
    // this one moves the clock and asks for the stop.
    std::thread grab([&] { started = driver->StartSingleGrab(job) ? 1 : 0; });
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    bool asked = false;
    while (started < 0 && std::chrono::steady_clock::now() < limit) {
      if (!clock.WaitForTimedWaiters(1, std::chrono::milliseconds(20))) continue;
      // At this point the grab is blocked in a timed wait and exactly two moves are logged, so the
      // third phase cannot have begun. The 1 ms steps keep the clock from running far ahead
      // between two looks.
      if (!asked && moves() == 2) {
        job->RequestStop();
        asked = true;
      }
      clock.Advance(1);
    }
    // Joined inside the block, so the clock outlives the thread that waits on it.
    grab.join();
    EXPECT_TRUE(asked);
    EXPECT_EQ(started, 0) << "the stopped grab fails";
  }
  EXPECT_EQ(moves(), 2) << "the last phase never moved";
  job->Release();

  // The next grab takes all three phases again and combines them.
  ASSERT_TRUE(driver->EndGrab(nullptr, store, FALSE));
  CioDac::Instance().Reset();
  ASSERT_TRUE(driver->PrepareGrab(store, FALSE));
  ASSERT_TRUE(driver->StartSingleGrab(nullptr));
  ASSERT_TRUE(driver->CopyFrame(store, FALSE));
  // Three moves show that the phase count went back to the first phase. Had the two finished
  // phases been kept, one move would have completed the set.
  EXPECT_EQ(moves(), 3);
  const int left = (1280 - 96) / 2, top = (1024 - 48) / 2;
  // This is the sensor's centre: 592 + 48 = 640 across and 488 + 24 = 512 down.
  const double expected = 1.0607 * inFocus(left + 48, top + 24);
  EXPECT_NEAR(Sample(48, 24), expected, 0.02 * expected + 16);
  ASSERT_TRUE(driver->EndGrab(nullptr, store, FALSE));
}

}  // namespace
