// Frame-grabber grabs through the session operations on real documents:
// channel fitting beside laser channels, reuse refusals, the continuous
// one-frame delay, the stop and its wait, on the board double's known picture.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "dataserver/camera/FrameGrabberJob.h"
#include "dataserver/camera/testing/TestFrameGrabber.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/document/testing/ScriptedScanJob.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/image/ImageMessages.h"
#include "dataserver/overlay/ChannelColorTable.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/session/DarvoSessionApp.h"
#include "dataserver/session/DarvoSessionRoot.h"
#include "dataserver/session/DarvoTemplateServer.h"
#include "dataserver/session/SessionOperations.h"
#include "dataserver/session/tests/SessionTestSupport.h"
#include "dataserver/document/ImageWindowPart.h"
#include "dataserver/views/window/RegisterImageWindowViews.h"
#include "platform/base/ManualClock.h"
#include "platform/com/Apartment.h"
#include "platform/win/UiService.h"

namespace {

// Runs a logged-in session with image window views and hands the tests its operations object. A
// grab works on its job's own thread, so a test waits for the job or stops it before it reads the
// store or the driver's counters.
class FrameGrabberJobTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    // Drops calls left by earlier tests, so the tests below can count the boxes they raise
    // themselves.
    yrel::platform::TakeUiCalls();
    app = std::make_unique<CDarvoSessionApp>();
    ASSERT_TRUE(app->InitInstance());
    ASSERT_EQ(app->GetTemplateServer()->CreateInstance(nullptr, IID_IDarvo, reinterpret_cast<void**>(&darvo)), S_OK);
    root = static_cast<CDarvoSessionRoot*>(darvo);
    SHORT ok = 0;
    darvo->Login(&ok);
    operations = root->EnsureOperations();
    ASSERT_NE(operations, nullptr);
    RegisterImageWindowViews();
  }
  void TearDown() override {
    // Comes first, because a running job still uses the driver and the document that are released
    // below.
    operations->StopCameraJob();
    // The factory is shared by all image windows of the process and would otherwise carry over
    // into the next test.
    CImageWindowPart::SetFactory(nullptr);
    for (CTestFrameGrabber* driver : drivers) driver->Release();
    darvo->Release();
    Pump();
    app->ExitInstance();
    app.reset();
    yrel::platform::ClearUiScript();
    CoUninitialize();
  }
  // The fixture keeps the creation reference until TearDown, so tests never release a driver and
  // can read its counters after the job has gone.
  CTestFrameGrabber* Driver(int width, int height, BOOL colour, int bits) {
    auto* driver = new CTestFrameGrabber(width, height, colour, bits);
    drivers.push_back(driver);
    return driver;
  }
  static bool WaitFinished(IBackgroundJob* job) {
    // Real time, at most 20 seconds: a hanging job makes the check fail instead of blocking the
    // test run.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!job->IsFinished() && std::chrono::steady_clock::now() < limit)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return job->IsFinished();
  }
  // A grab that ran to its end; the target.
  CRecordingDocument* GrabSingle(CTestFrameGrabber* driver) {
    CRecordingDocument* target = operations->StartCameraSingle(driver);
    // A refused grab leaves no job to wait for; the null goes to the caller, which decides whether
    // it is an error.
    if (!target) return nullptr;
    // Once the thread has ended, the picture and the counters no longer change under the reader.
    EXPECT_TRUE(WaitFinished(operations->GetCameraJob()));
    return target;
  }
  // A new window holding `channels` 8-bit laser channels of 32 x 16.
  CRecordingDocument* LaserWindow(int channels, int planes = 1) {
    CRecordingDocument* window = operations->MakeNewImageDocument(32, 16, planes, 1, channels, 1, 2, TRUE);
    EXPECT_NE(window, nullptr);
    // The current document is the one a grab considers for re-use, so the next grab meets this
    // window.
    if (window) root->SetCurrentDocument(window);
    return window;
  }
  // Gives name and colour as one string, or "?" without a colour table. The colour has red in its
  // lowest byte, so a red channel reads "TV R/0000FF" and a blue one "TV B/FF0000".
  static std::string ChannelName(CImageDataStore* store, int channel) {
    CChannelColorTable* colours = nullptr;
    if (!store->GetChannelColorTable(&colours) || !colours) return "?";
    CSafeString name;
    colours->GetChannelName(name, channel);
    const int colour = colours->GetChannelColor(channel);
    // GetChannelColorTable hands out a use of the table, which is given back after the last read.
    colours->DropUse();
    char text[64];
    std::snprintf(text, sizeof text, "%s/%06X", static_cast<const char*>(name), colour);
    return text;
  }
  // Compares every pixel of a channel with the picture the double computes for the same sensor
  // pixel, band and frame. The ASSERTs end only this helper; the calling test goes on.
  static void ExpectPicture(CImageDataStore* store, CTestFrameGrabber* driver, int channel, int band, int frame) {
    const CImageGeometry geometry = store->GetGeometry();
    const int bits = driver->GetBitsPerSample();
    const int type = geometry.GetChannelDataType(channel);
    // Two bytes per sample, enough for either data type.
    std::vector<BYTE> bytes(geometry.m_nSamples * 2);
    // The frame sits in the middle of the sensor, moved by the offset: 5 + (96 - 40) / 2 = 33.
    // With a binning of 2, image column 3 is then sensor column 33 + 6 = 39.
    const int left = driver->GetOffsetX() + (driver->GetSensorWidth() - driver->GetFrameWidth()) / 2;
    const int top = driver->GetOffsetY() + (driver->GetSensorHeight() - driver->GetFrameHeight()) / 2;
    for (DWORD y = 0; y < geometry.m_nLines; ++y) {
      ASSERT_TRUE(store->ReadLine(channel, 0, 0, static_cast<int>(y), static_cast<int>(geometry.m_nSamples), type,
                                  bytes.data()));
      for (DWORD x = 0; x < geometry.m_nSamples; ++x) {
        const int expected = CTestFrameGrabber::Picture(left + static_cast<int>(x) * driver->GetBinningX(),
                                                        top + static_cast<int>(y) * driver->GetBinningY(), frame, band, bits);
        // Type 2 holds words with the low byte first: bytes 34 and 02 (hex) make 0x0234. Other
        // types are read as one byte.
        const int value = type == 2 ? bytes[2 * x] | (bytes[2 * x + 1] << 8) : bytes[x];
        ASSERT_EQ(value, expected) << "channel " << channel << " at " << x << "," << y;
      }
    }
  }

  std::unique_ptr<CDarvoSessionApp> app;
  IDarvo* darvo = nullptr;
  CDarvoSessionRoot* root = nullptr;
  CSessionOperations* operations = nullptr;
  // One reference each, released in TearDown after the camera job has been stopped.
  std::vector<CTestFrameGrabber*> drivers;
};

// The cases cover 12-bit grey, which is stored as type 2, binned 8-bit grey, and colour, which
// takes three channels.
TEST_F(FrameGrabberJobTest, ASingleGrabFillsANewWindowWithTheBoardsPictureAndDescribesIt) {
  struct Case {
    int bits;
    BOOL colour;
    int binning;
    int type;
    const char* names[3];
  } cases[] = {
      {12, FALSE, 1, 2, {"TV/FFFFFF"}},
      {8, FALSE, 2, 1, {"TV/FFFFFF"}},
      {8, TRUE, 1, 1, {"TV R/0000FF", "TV G/00FF00", "TV B/FF0000"}},
  };
  for (const Case& c : cases) {
    // Labels a failure with bits and colour in one number: 120, 80 or 81.
    SCOPED_TRACE(c.bits * 10 + c.colour);
    CTestFrameGrabber* driver = Driver(96, 64, c.colour, c.bits);
    driver->SetFrameWidth(40);
    driver->SetFrameHeight(30);
    driver->SetOffsetX(5);
    driver->SetBinningX(c.binning);
    driver->SetBinningY(c.binning);
    // Without a current document the grab must open a new window and cannot re-use that of the
    // previous case.
    root->SetCurrentDocument(nullptr);
    CRecordingDocument* window = GrabSingle(driver);
    ASSERT_NE(window, nullptr);
    // rfind with position 0 matches only at the start, so the title must begin with "Unnamed".
    EXPECT_EQ(std::string(window->GetTitle()).rfind("Unnamed", 0), 0u) << window->GetTitle();
    CImageDataStore* store = window->PeekMainStore();
    const CImageGeometry geometry = store->GetGeometry();
    const int bands = c.colour ? 3 : 1;
    EXPECT_EQ(geometry.m_nChannels, static_cast<DWORD>(bands));
    // Binning divides the frame: 40 x 30 binned by 2 gives 20 x 15 pixels.
    EXPECT_EQ(geometry.m_nSamples, static_cast<DWORD>(40 / c.binning));
    EXPECT_EQ(geometry.m_nLines, static_cast<DWORD>(30 / c.binning));
    for (int band = 0; band < bands; ++band) {
      EXPECT_EQ(geometry.GetChannelDataType(band), c.type);
      EXPECT_EQ(ChannelName(store, band), c.names[band]);
      // The new window has camera channels only, so band and channel numbers agree, and a fresh
      // driver's first frame is 0.
      ExpectPicture(store, driver, band, band, 0);
    }
    // A single grab prepares, starts, copies and ends exactly once, and it ends without an abort.
    EXPECT_EQ(driver->prepares, 1);
    EXPECT_EQ(driver->starts, 1);
    EXPECT_EQ(driver->copies, 1);
    EXPECT_EQ(driver->ends, 1);
    EXPECT_EQ(driver->aborts, 0);
    COleRecording* recording = nullptr;
    ASSERT_TRUE(store->GetRecording(&recording));
    EXPECT_STREQ(recording->GetScanMode(), "TV");
    EXPECT_EQ(recording->GetZoomX(), c.binning);
    // The recording counts in micrometres and the store in metres: a binning of 2 gives 2.0 here
    // and 2e-6 for the voxel size.
    EXPECT_NEAR(recording->GetSampleSpacing(), c.binning * 1.0, 1e-9) << "micrometres";
    EXPECT_NEAR(recording->GetLineSpacing(), c.binning * 1.0, 1e-9);
    recording->Release();
    EXPECT_NEAR(store->GetVoxelSizeX(), c.binning * 1e-6, 1e-15) << "no objective answers: 1x";
  }
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty());
}

// The laser channels hold indices 0 and 1, so the camera starts at 2 and needs one channel for
// grey or three for colour.
TEST_F(FrameGrabberJobTest, TheCameraChannelsAreFittedBesideLaserChannelsAndKeptOnTheNextGrab) {
  struct Case {
    BOOL colour;
    std::vector<int> indices;
    DWORD channels;
  } cases[] = {{FALSE, {2}, 3}, {TRUE, {2, 3, 4}, 5}};
  for (const Case& c : cases) {
    CRecordingDocument* window = LaserWindow(2);
    ASSERT_NE(window, nullptr);
    CTestFrameGrabber* driver = Driver(64, 32, c.colour, 8);
    driver->SetFrameWidth(32);
    driver->SetFrameHeight(16);
    ASSERT_EQ(GrabSingle(driver), window) << "the current window is re-used";
    CImageDataStore* store = window->PeekMainStore();
    EXPECT_EQ(store->GetGeometry().m_nChannels, c.channels);
    if (c.colour) {
      // The store remembers which channel serves each camera colour; this is how a later grab can
      // find its channels again.
      EXPECT_EQ(store->GetCameraChannel(CImageDataStore::kCameraRed), 2);
      EXPECT_EQ(store->GetCameraChannel(CImageDataStore::kCameraGreen), 3);
      EXPECT_EQ(store->GetCameraChannel(CImageDataStore::kCameraBlue), 4);
      EXPECT_EQ(ChannelName(store, 4), "TV B/FF0000");
    } else {
      EXPECT_EQ(store->GetCameraChannel(CImageDataStore::kCameraGrey), 2);
      EXPECT_EQ(ChannelName(store, 2), "TV/FFFFFF");
    }
    // The indices are listed in band order: for colour, channels 2, 3 and 4 hold bands 0, 1 and 2.
    for (size_t k = 0; k < c.indices.size(); ++k) ExpectPicture(store, driver, c.indices[k], static_cast<int>(k), 0);

    // Recoloured by the user: a second grab keeps the indices and the colour.
    CChannelColorTable* colours = nullptr;
    ASSERT_TRUE(store->GetChannelColorTable(&colours));
    // A colour that no camera channel gets by default, so a reset by the second grab would show.
    colours->SetChannelColor(c.indices[0], 0x123456);
    colours->DropUse();
    root->SetCurrentDocument(window);
    ASSERT_EQ(GrabSingle(driver), window);
    EXPECT_EQ(store->GetGeometry().m_nChannels, c.channels) << "no channel added again";
    // Compares only the six colour digits at the end of the string, whatever the channel's name.
    EXPECT_EQ(ChannelName(store, c.indices[0]).substr(ChannelName(store, c.indices[0]).size() - 6), "123456");
    // The driver counts frames across grabs, so the second picture is frame 1; finding it proves
    // that the channel was written again.
    ExpectPicture(store, driver, c.indices[0], 0, 1);
  }
}

// In each case the grab still succeeds, but in another window, and the laser window keeps its
// single channel.
TEST_F(FrameGrabberJobTest, DocumentsThatCannotTakeTheCameraImageAreNotReused) {
  CTestFrameGrabber* driver = Driver(64, 32, FALSE, 12);
  struct Case {
    const char* why;
    int planes;
    // Makes the window unfit after it was created; null where the plane count alone does so.
    void (*spoil)(CRecordingDocument*);
  } cases[] = {
      {"a stack", 3, nullptr},
      {"reuse refused", 1, [](CRecordingDocument* d) { d->SetMayScanInto(FALSE); }},
      {"a calculation result", 1, [](CRecordingDocument* d) { d->ViewManager().SetResultDocument(TRUE); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    CRecordingDocument* window = LaserWindow(1, c.planes);
    ASSERT_NE(window, nullptr);
    if (c.spoil) c.spoil(window);
    CRecordingDocument* target = GrabSingle(driver);
    ASSERT_NE(target, nullptr);
    EXPECT_NE(target, window);
    EXPECT_EQ(window->PeekMainStore()->GetGeometry().m_nChannels, 1u) << "left as it was";
  }
}

// Every other condition is decided before a window's scan is stopped: a
// window that cannot take the image keeps scanning.
TEST_F(FrameGrabberJobTest, AScanIsStoppedOnlyInAWindowThatIsReused) {
  // The same scan runs in both rounds, and only the window's consent to re-use differs.
  CTestFrameGrabber* driver = Driver(64, 32, FALSE, 12);
  for (const bool refused : {true, false}) {
    SCOPED_TRACE(refused ? "reuse refused" : "reused");
    CRecordingDocument* window = LaserWindow(1);
    ASSERT_NE(window, nullptr);
    // A scripted scan that delivers the constant value 7; only whether it gets stopped matters
    // here.
    ScriptedScanJob* scan = ScriptedScanJob::Create(window->PeekMainStore(), 1, FALSE,
                                                    [](int, int, int, int, int) { return WORD(7); });
    ASSERT_NE(scan, nullptr);
    ASSERT_TRUE(window->AddScanJob(scan));
    // Refused after the scan was added, so the grab meets a window that is scanning and unfit at
    // once.
    if (refused) window->SetMayScanInto(FALSE);
    CRecordingDocument* target = GrabSingle(driver);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target == window, !refused);
    EXPECT_EQ(scan->WasStopped() != FALSE, !refused) << "the scan stops only for a grab into its window";
    // In the refused round the scan has not been stopped by the grab, so the test ends it before
    // giving up its reference.
    scan->Stop(1000);
    scan->Release();
  }
}

TEST_F(FrameGrabberJobTest, AFailedSetUpGivesTheWindowItsRecordingParametersBack) {
  CRecordingDocument* window = LaserWindow(1);
  ASSERT_NE(window, nullptr);
  CImageDataStore* store = window->PeekMainStore();
  COleRecording* recording = nullptr;
  ASSERT_TRUE(store->GetRecording(&recording));
  // Neither value is one the camera would set ("TV" and the binning), so a missing restore cannot
  // go unnoticed.
  recording->SetScanMode("Plane");
  recording->SetZoomX(3.5);
  // Memory for the camera's channel is refused after the parameters were reset.
  ImageMessageSink refuse;
  // Reports 1 MiB of memory, while 1024 x 1024 pixels of two bytes need 2 MiB; the question that
  // follows is answered with no.
  refuse.physicalMemory = [] { return ULONGLONG(1) << 20; };
  refuse.askYesNo = [](DWORD, double, double) { return false; };
  // The sink is shared by the process, so the previous one is put back right after the grab,
  // before any check.
  const ImageMessageSink previous = SetImageMessageSink(refuse);
  CTestFrameGrabber* driver = Driver(1024, 1024, FALSE, 12);
  EXPECT_EQ(operations->StartCameraSingle(driver), nullptr);
  SetImageMessageSink(previous);
  // Read through the pointer fetched before the grab: the values return to the same recording
  // object.
  EXPECT_STREQ(recording->GetScanMode(), "Plane");
  EXPECT_EQ(recording->GetZoomX(), 3.5);
  EXPECT_EQ(store->GetGeometry().m_nChannels, 1u);
  EXPECT_EQ(driver->prepares, 0) << "no thread started";
  recording->Release();
}

// 10 lines binned by 16 leave 10 / 16 = 0 lines, so there is no image to grab. The user gets one
// box, and neither a job nor a prepared driver remains.
TEST_F(FrameGrabberJobTest, ABinningLargerThanTheFrameIsRefused) {
  CTestFrameGrabber* driver = Driver(64, 32, FALSE, 12);
  driver->SetFrameHeight(10);
  driver->SetBinningX(16);
  driver->SetBinningY(16);
  EXPECT_EQ(operations->StartCameraSingle(driver), nullptr);
  const auto calls = yrel::platform::TakeUiCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_NE(calls[0].text.find("Binning factor is too big!"), std::string::npos) << calls[0].text;
  EXPECT_EQ(operations->GetCameraJob(), nullptr);
  EXPECT_EQ(driver->prepares, 0);
}

TEST_F(FrameGrabberJobTest, WithoutADriverTheGrabIsAnInvalidParameter) {
  EXPECT_EQ(operations->StartCameraSingle(nullptr), nullptr);
  EXPECT_EQ(operations->StartCameraContinuous(nullptr), nullptr);
  const auto calls = yrel::platform::TakeUiCalls();
  // One box for each of the two refused starts.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_NE(calls[0].text.find("Invalid parameter for camera grab"), std::string::npos) << calls[0].text;
  EXPECT_EQ(operations->StopCameraJob(), 0) << "no job is kept";
}

// Each start copies the frame completed before it, so the image runs one frame behind. With four
// starts, frames 0, 1 and 2 are copied: three copies, the last of frame 2, which is starts - 2.
TEST_F(FrameGrabberJobTest, AContinuousGrabCopiesTheFrameCompletedBeforeEachStartUntilStopped) {
  CTestFrameGrabber* driver = Driver(48, 24, FALSE, 12);
  CRecordingDocument* window = operations->StartCameraContinuous(driver);
  ASSERT_NE(window, nullptr);
  CFrameGrabberJob* job = operations->GetCameraJob();
  ASSERT_NE(job, nullptr);
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // Waits for a few frames, so the stop falls into a running series and not before the first copy.
  while (job->GetFrameCount() < 3 && std::chrono::steady_clock::now() < limit)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_GE(job->GetFrameCount(), 3);
  // Returns after the job's thread has ended, so the counters read below stand still.
  operations->StopCameraJob();
  EXPECT_EQ(operations->GetCameraJob(), nullptr);
  EXPECT_EQ(driver->aborts, 1);
  EXPECT_EQ(driver->ends, 1);
  EXPECT_EQ(driver->copies, driver->starts - 1) << "the first start copies nothing";
  // Later copies overwrite earlier ones in the same channel, so the store holds the last copied
  // frame.
  ExpectPicture(window->PeekMainStore(), driver, 0, 0, driver->copiedFrame);
  EXPECT_EQ(driver->copiedFrame, driver->starts - 2) << "each copy holds the frame before the last start";
  Pump();
}

TEST_F(FrameGrabberJobTest, ANewGrabStopsTheRunningOneFirst) {
  CTestFrameGrabber* driver = Driver(48, 24, FALSE, 12);
  ASSERT_NE(operations->StartCameraContinuous(driver), nullptr);
  CFrameGrabberJob* first = operations->GetCameraJob();
  // Keeps the first job alive after the operations drop it. It can then still be asked whether it
  // finished, and its address cannot be taken by the second job.
  first->AddRef();
  ASSERT_NE(operations->StartCameraContinuous(driver), nullptr);
  EXPECT_TRUE(first->IsFinished()) << "its thread ended before the second job";
  EXPECT_NE(operations->GetCameraJob(), first);
  first->Release();
  // The first answer is only required not to be negative; the second must be exactly 0, as no job
  // is left.
  EXPECT_EQ(operations->StopCameraJob() >= 0, true);
  EXPECT_EQ(operations->StopCameraJob(), 0) << "nothing left to stop";
}

// The camera job is stopped before the scan's own conditions are checked, so even a start that
// returns null ends the grab.
TEST_F(FrameGrabberJobTest, AScanStartStopsTheCameraJobEvenWhenItFindsNothingToScan) {
  CTestFrameGrabber* driver = Driver(48, 24, FALSE, 12);
  CRecordingDocument* window = operations->StartCameraContinuous(driver);
  ASSERT_NE(window, nullptr);
  CFrameGrabberJob* job = operations->GetCameraJob();
  ASSERT_NE(job, nullptr);
  // The operations let go of the job during StartScan; this reference keeps it readable for the
  // checks.
  job->AddRef();
  EXPECT_EQ(operations->StartScan(window, nullptr, TRUE), nullptr) << "no recording to scan";
  EXPECT_EQ(operations->GetCameraJob(), nullptr);
  EXPECT_TRUE(job->IsFinished());
  EXPECT_EQ(driver->aborts, 1);
  job->Release();
  Pump();
}

TEST_F(FrameGrabberJobTest, AStalledJobIsAbandonedAfterTheWaitAndKeepsItsDriverAndStore) {
  CTestFrameGrabber* driver = Driver(48, 24, FALSE, 12);
  // Set before the grab starts, so the job's first start call already hangs.
  driver->stallStart = true;
  CRecordingDocument* window = operations->StartCameraContinuous(driver);
  ASSERT_NE(window, nullptr);
  CFrameGrabberJob* job = operations->GetCameraJob();
  job->AddRef();
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // Waits until the thread really hangs in the driver; an earlier stop could still end the job
  // normally and never reach the time limit.
  while (!driver->stalled && std::chrono::steady_clock::now() < limit)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(driver->stalled);
  // The wait runs on the test clock, advanced by 10 ms per poll.
  yrel::platform::ManualClock clock;
  const uint64_t before = clock.Now();
  std::atomic<bool> done{false};
  // StopCameraJob blocks this thread while it polls, so a second thread has to move the clock.
  std::thread advancer([&] {
    while (!done) {
      // Time moves only while somebody waits on the clock, one poll of 10 ms at a time. The 20 ms
      // limit lets the loop look at the flag again when nobody waits.
      if (clock.WaitForTimedWaiters(1, std::chrono::milliseconds(20))) clock.Advance(10);
    }
  });
  operations->StopCameraJob();
  // Must come before the join, as the advancer leaves its loop only on this flag.
  done = true;
  advancer.join();
  // 500 polls of 10 ms make 5000 ms; the bound leaves room for one poll.
  EXPECT_GE(clock.Now() - before, 4990u) << "500 polls of 10 ms";
  EXPECT_EQ(operations->GetCameraJob(), nullptr);
  // Abandoned is not finished: the operations have dropped the job while its thread still hangs in
  // the driver.
  EXPECT_FALSE(job->IsFinished());
  driver->Unstall();
  EXPECT_TRUE(WaitFinished(job)) << "the abandoned thread ends by itself";
  // The late thread still ends the driver properly, which needs both driver and store to be alive.
  EXPECT_EQ(driver->ends, 1);
  // Given back only after the thread has ended, as the job was read until then.
  job->Release();
}

}  // namespace
