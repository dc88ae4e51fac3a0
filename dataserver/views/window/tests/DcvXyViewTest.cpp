// The XY mode's view offers deconvolution for z-scans only: a frame never
// makes the worker, a z-scan not marked as calculated data turns the switch
// off, and with it on the shown section is restored and the view told.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "dataserver/calc/DeconvolutionImageProvider.h"
#include "dataserver/calc/DeconvolutionJob.h"
#include "dataserver/calc/testing/FakeDeconvolutionServer.h"
#include "dataserver/document/tests/RecordingDocumentSupport.h"
#include "dataserver/toolbars/bars/AspectRatioDialogBar.h"
#include "dataserver/toolbars/bars/SliceDialogBar.h"
#include "dataserver/views/modes/RecordingViewDcvXy.h"
#include "dataserver/views/window/RegisterImageWindowViews.h"
#include "dataserver/views/window/WindowModeView.h"
#include "dataserver/views/window/tests/ViewTestSupport.h"
#include "platform/afx/FrameWnd.h"
#include "platform/base/ManualClock.h"
#include "platform/com/Apartment.h"
#include "platform/win/gdi/DisplayMetrics.h"

namespace {

// The fixture's channel call notes its channel and method and leaves the section as it was
// extracted. A test opens a small recording, sets the bar's buttons, has the view take them over
// by a reset or a command, and waits on a manual clock until the worker is idle. Tests may open
// several recordings in turn, which is why the document is held by pointer.
class DcvXyViewTest : public RecordingDocumentTest {
 protected:
  void SetUp() override {
    RecordingDocumentTest::SetUp();
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    // The buttons are offered only where the outside server can be made.
    server_ = std::make_unique<FakeDeconvolutionServerInstall>();
    ReleaseSharedDeconvolutionServer();  // an answer of an earlier test is asked again
    yrel::platform::SetDisplayMonitors({{{0, 0, 1280, 1024}, {0, 0, 1280, 1024}}});
    RegisterImageWindowViews();
    // Runs on the worker's thread and writes channels_ and method_ without a lock, so a test reads
    // them once WaitForTimedWaiters has found the worker idle. A test that needs another behaviour
    // replaces the call before it opens the window.
    CRecordingViewDcvXy::SetChannelCall([this](CImageDataStore*, int channel, const CDeconvolutionParameters& p) {
      channels_.push_back(channel);
      method_ = p.method;
      return 1;
    });
  }
  void TearDown() override {
    // The window goes first, while the channel call that its worker may be using is still set.
    Close();
    CRecordingViewDcvXy::SetChannelCall(nullptr);
    CImageWindowPart::SetFactory(nullptr);
    server_.reset();
    CoUninitialize();
    RecordingDocumentTest::TearDown();
  }
  // Channel c, plane z, sample x of the 8-bit recordings.
  static int Value(int x, int z, int c) { return 7 * x + 30 * z + 100 * c; }
  // Closes what an earlier call opened, so a loop over cases can call it again and again. The
  // recording has two channels, four planes and one line of eight samples, which makes the x-z
  // section 8 wide and 4 high.
  void Open(int kind, int dataKind, int type = kImageType16Bit, int times = 1) {
    Close();
    document_ = std::make_unique<CRecordingDocument>();
    document_->SetSession(&session_);
    CImageDataStore* store = Fill(*document_, 2, times, 4, 1, 8, type);
    // The 8-bit recording gets its own samples, so that a result can be compared over the whole
    // section; they are written for time 0.
    if (type == kImageType8Bit)
      for (int c = 0; c < 2; ++c)
        for (int z = 0; z < 4; ++z) {
          std::vector<BYTE> line(8);
          for (int x = 0; x < 8; ++x) line[static_cast<size_t>(x)] = static_cast<BYTE>(Value(x, z, c));
          store->WriteLine(c, 0, z, 0, 8, kImageType8Bit, line.data());
        }
    store->SetVoxelSize(0.1e-6, 0.1e-6, 0.4e-6);
    // Both kinds are set before the window is made, because the view decides by them whether to
    // deconvolve.
    store->SetImageKind(kind);
    store->SetDataKind(dataKind);
    ASSERT_TRUE(document_->ViewManager().CreateImageWindow(kViewModeXY, TRUE, TRUE));
    auto* handle = dynamic_cast<CWindowModeView*>(document_->ViewManager().GetCurrentView());
    view_ = handle ? dynamic_cast<CRecordingViewDcvXy*>(handle->GetView()) : nullptr;
    ASSERT_NE(view_, nullptr);
  }
  void Close() {
    // Nothing open is no error, so a test may close its window itself and TearDown can call this
    // again. Afterwards view_ must not be used until the next Open.
    if (!document_) return;
    // The unique_ptr owns the document; without this, losing its last view would make the document
    // delete itself and the reset below would delete it a second time.
    document_->SetAutoDelete(FALSE);
    if (CFrameWnd* frame = document_->ViewManager().GetFrameWindow()) frame->DestroyWindow();
    document_.reset();
  }
  std::unique_ptr<FakeDeconvolutionServerInstall> server_;
  StoreGreyEngine engine_;
  SessionDouble session_;
  std::unique_ptr<CRecordingDocument> document_;
  CRecordingViewDcvXy* view_ = nullptr;
  // The x-z aspect-ratio bar's switch and fast button, as the user leaves them.
  void PressSwitch(BOOL on, BOOL fast) {
    // Only the buttons change here. The view learns of them through a display reset or the bar's
    // switch command, which the test has to cause itself.
    auto* bar = view_->GetBar<CAspectRatioDialogBar>(kBarAspectXZ);
    ASSERT_NE(bar, nullptr);
    bar->SetDeconvolutionEnabled(on);
    bar->SetFastDeconvolution(fast);
  }
  // The grey the view shows at sample x of plane z.
  int ShownGrey(const Surface& surface, int x, int z) {
    RECT image{};
    EXPECT_TRUE(view_->CalcImageRect(&image));
    const int w = image.right - image.left, h = image.bottom - image.top;
    // The middle of a cell in a picture of 8 samples by 4 planes, at whatever size it is drawn. In
    // an 80 by 40 picture sample 3 of plane 2 is read at 7 * 80 / 16 = 35 across and 5 * 40 / 8 =
    // 25 down.
    return surface.Grey(image.left + (2 * x + 1) * w / 16, image.top + (2 * z + 1) * h / 8);
  }
  // The z-scan restored with the switch on; the worker idle.
  void OpenRestored(yrel::platform::ManualClock& clock, int kind = kImageKindZScan, int times = 1) {
    // The caller makes the clock before this call, so that the worker, which starts in here,
    // already waits on it.
    Open(kind, kDataKindCalculated, kImageType16Bit, times);
    PressSwitch(TRUE, FALSE);
    view_->ResetModeAndDisplay();
    ASSERT_NE(view_->GetWorker(), nullptr);
    ASSERT_TRUE(clock.WaitForTimedWaiters(1));
    ASSERT_TRUE(view_->GetWorker()->IsResultValid());
  }
  std::vector<int> channels_;
  // Stays -1 until a channel has been computed.
  int method_ = -1;
};

}  // namespace

TEST_F(DcvXyViewTest, OnlyAZScanOfCalculatedDataIsDeconvolved) {
  struct Case {
    const char* name;
    int kind, dataKind;
    bool worker, on;
  } cases[] = {{"a frame: the switch stays, nothing is made", kImageKindFrame, kDataKindCalculated, false, true},
               {"a z-scan of scan data", kImageKindZScan, kDataKindOriginal, true, false},
               {"a calculated z-scan", kImageKindZScan, kDataKindCalculated, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(c.kind, c.dataKind);
    PressSwitch(TRUE, FALSE);
    view_->ResetModeAndDisplay();
    // Worker and switch are separate answers. A frame leaves the switch on but gets no worker; a
    // z-scan of scan data has its worker and loses the switch.
    EXPECT_EQ(view_->GetWorker() != nullptr, c.worker);
    EXPECT_EQ(view_->IsDeconvolutionOn() != FALSE, c.on);
    if (!c.worker) EXPECT_TRUE(channels_.empty());
  }
}

TEST_F(DcvXyViewTest, TheShownSectionIsRestoredAndTheViewTold) {
  yrel::platform::ManualClock clock;
  Open(kImageKindZScan, kDataKindCalculated);
  PressSwitch(TRUE, TRUE);
  view_->ResetModeAndDisplay();
  ASSERT_NE(view_->GetWorker(), nullptr);
  ASSERT_TRUE(clock.WaitForTimedWaiters(1)) << "the worker has done the request";
  EXPECT_EQ(channels_, (std::vector<int>{0, 1}));
  EXPECT_EQ(method_, 2) << "fast";
  EXPECT_TRUE(view_->GetWorker()->IsResultValid());
  MSG message{};
  // The worker's notice is still in the queue, as nothing has dispatched messages since the reset.
  // PM_NOREMOVE leaves it there.
  ASSERT_TRUE(::PeekMessage(&message, view_->m_hWnd, WM_COMMAND, WM_COMMAND, PM_NOREMOVE));
  EXPECT_EQ(message.wParam, CDeconvolutionWorker::kResultReady);
}

TEST_F(DcvXyViewTest, TheButtonsTheDialogAndTheSliceBarRecomputeAndTheStatusLineShowsTheProgress) {
  yrel::platform::ManualClock clock;
  // The first computation waits until the test has seen its progress.
  std::mutex lock;
  std::condition_variable opened;
  bool open = false;
  // The call refers to locals of this test, so the window is closed at the end before they go. The
  // condition is checked under the lock, so opening the gate before the worker reaches it is not
  // missed.
  CRecordingViewDcvXy::SetChannelCall([&](CImageDataStore*, int channel, const CDeconvolutionParameters& p) {
    std::unique_lock<std::mutex> guard(lock);
    opened.wait(guard, [&] { return open; });
    channels_.push_back(channel);
    method_ = p.method;
    return 1;
  });
  Open(kImageKindZScan, kDataKindCalculated);
  PressSwitch(TRUE, FALSE);
  view_->ResetModeAndDisplay();
  ASSERT_NE(view_->GetWorker(), nullptr);
  // The worker is held at the gate, so the job is certain to be unfinished while its text is read.
  IBackgroundJob* job = document_->GetCurrentScanJob();
  ASSERT_NE(job, nullptr) << "the request is the document's job";
  char text[64] = {};
  EXPECT_TRUE(job->GetProgressText(text, sizeof text));
  EXPECT_STREQ(text, "Calculating DCV");
  {
    std::lock_guard<std::mutex> guard(lock);
    open = true;
    opened.notify_all();
  }
  ASSERT_TRUE(clock.WaitForTimedWaiters(1));
  EXPECT_TRUE(job->IsFinished());
  // As the gate stays open from here on, one advance is enough to have a pending request computed.
  auto work = [&] {
    clock.Advance(100);
    ASSERT_TRUE(clock.WaitForTimedWaiters(1));
  };
  view_->OnFastDeconvolution(TRUE);
  work();
  EXPECT_EQ(method_, 2);
  view_->OnFastDeconvolution(FALSE);
  work();
  EXPECT_EQ(method_, 1);
  // Normal, fast and normal again, with two channels each.
  EXPECT_EQ(channels_.size(), 6u) << "three computations of two channels";

  struct Case {
    const char* name;
    int answer, method;
    size_t computations;
    bool fast;
  } cases[] = {{"cancelled: nothing", 0, 2, 0, false}, {"OK: taken over, fast follows", 1, 2, 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t before = channels_.size();
    CRecordingViewDcvXy::SetParameterEditor([&](CWnd*, CDeconvolutionParameters* set) {
      set->method = c.method;
      return c.answer;
    });
    view_->OnDeconvolutionParameters();
    // Run for the cancelled case too, so that a request made by mistake would show in the count.
    work();
    EXPECT_EQ(channels_.size() - before, 2 * c.computations);
    EXPECT_EQ(view_->IsFastOn() != FALSE, c.fast);
  }
  // TearDown resets the channel call but not the editor, which refers to locals of this test.
  CRecordingViewDcvXy::SetParameterEditor(nullptr);

  const size_t before = channels_.size();
  // The view is at plane 0 and time 0 after opening, so this is no move. The next call goes to
  // plane 3, and that one section costs two channel calls.
  EXPECT_FALSE(view_->OnSliceBarMoved(0, 0)) << "the shown position: nothing";
  EXPECT_TRUE(view_->OnSliceBarMoved(3, 0));
  work();
  EXPECT_EQ(view_->GetWorker()->GetRequestPlane(), 3);
  EXPECT_EQ(channels_.size() - before, 2u);
  Close();  // the worker's call refers to this test's gate
}

TEST_F(DcvXyViewTest, TheAspectBarsSwitchCommandStartsTheRestorationInTheButtonsMode) {
  yrel::platform::ManualClock clock;
  Open(kImageKindZScan, kDataKindCalculated);
  PressSwitch(FALSE, FALSE);
  view_->ResetModeAndDisplay();
  EXPECT_FALSE(view_->IsDeconvolutionOn());
  // The button is down now, but there is no display reset this time: the command alone must make
  // the view read both the switch and the fast button.
  PressSwitch(TRUE, TRUE);
  ::SendMessage(view_->m_hWnd, WM_COMMAND, kCmdDeconvolution, 0);
  EXPECT_TRUE(view_->IsDeconvolutionOn());
  ASSERT_NE(view_->GetWorker(), nullptr);
  ASSERT_TRUE(clock.WaitForTimedWaiters(1));
  EXPECT_EQ(channels_, (std::vector<int>{0, 1}));
  EXPECT_EQ(method_, 2) << "the fast button was down";
}

TEST_F(DcvXyViewTest, TheDeconvolutionButtonsAreOfferedOnlyWhereTheServerCanBeMade) {
  struct Case {
    const char* name;
    // The case with the server comes first, since the server is not installed again once it has
    // been taken away.
    bool server;
    int visible;
  } cases[] = {{"the server installed", true, 3}, {"no server on the machine", false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.server) server_.reset();
    Open(kImageKindZScan, kDataKindCalculated);
    auto* bar = view_->GetBar<CAspectRatioDialogBar>(kBarAspectXZ);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->m_deconvolution.GetVisibleCount(), c.visible);
    Close();
  }
}

// Without a call of its own the view has the outside server restore the
// section: every channel in place, and the view draws the result.
TEST_F(DcvXyViewTest, TheOutsideServerRestoresTheShownSectionByDefault) {
  CRecordingViewDcvXy::SetChannelCall(nullptr);
  // Declared before the window is opened and outlives it, as the test closes the window itself at
  // the end.
  CDeconvolutionImageProvider images;
  yrel::platform::ManualClock clock;
  Open(kImageKindZScan, kDataKindCalculated, kImageType8Bit);
  PressSwitch(TRUE, FALSE);
  view_->ResetModeAndDisplay();
  ASSERT_NE(view_->GetWorker(), nullptr);
  ASSERT_TRUE(clock.WaitForTimedWaiters(1));
  // A message shown to the user during the restoration fails the test and brings its text along.
  for (const auto& call : yrel::platform::TakeUiCalls()) ADD_FAILURE() << "reported: " << call.text;
  CImageDataStore* result = view_->GetWorker()->LockResult();
  ASSERT_NE(result, nullptr);
  // The server double restores by inverting each sample against full scale.
  for (int c = 0; c < 2; ++c)
    for (int z = 0; z < 4; ++z) {
      std::vector<BYTE> line(8);
      ASSERT_TRUE(result->ReadLine(c, 0, z, 0, 8, kImageType8Bit, line.data()));
      // Each sample is compared with the opposite of its recorded value: the largest, 239, must
      // come back as 16.
      for (int x = 0; x < 8; ++x) EXPECT_EQ(line[static_cast<size_t>(x)], 255 - Value(x, z, c)) << c << z << x;
    }
  const auto& runs = server_->State().runs;
  // The section goes to the server channel by channel, as a flat picture whose height is the
  // number of planes. The view's normal method, 1 in the channel call, arrives there as 20.
  ASSERT_EQ(runs.size(), 2u) << "one run a channel";
  for (const DeconvolutionRun& run : runs) {
    EXPECT_EQ(run.width, 8);
    EXPECT_EQ(run.height, 4) << "the section's planes";
    EXPECT_EQ(run.depth, 1);
    EXPECT_EQ(run.sampleType, 3);
    EXPECT_EQ(run.method, 20) << "normal restoration";
    EXPECT_EQ(run.resultWritten, S_OK);
  }
  // Every LockResult needs its UnlockResult; here the result is given back before the view draws
  // from it. The probe then expects 255 - 81 = 174.
  view_->GetWorker()->UnlockResult();
  auto surface = DrawIntoSurface(view_);
  EXPECT_EQ(ShownGrey(*surface, 3, 2), 255 - Value(3, 2, 0)) << "the view draws the restored section";
  Close();
}

// A display reset (the channels changed, the recording was replaced) sets
// the deconvolution up as entering the mode does.
TEST_F(DcvXyViewTest, APlainDisplayResetSetsTheDeconvolutionUp) {
  struct Case {
    const char* name;
    int dataKind;
    bool on;
    std::vector<int> channels;
  } cases[] = {{"calculated data: the section is restored", kDataKindCalculated, true, {0, 1}},
               {"scan data: the switch goes off", kDataKindOriginal, false, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    yrel::platform::ManualClock clock;
    Open(kImageKindZScan, kDataKindCalculated);
    // The kind changes behind the view's back after opening, so it is the reset below that has to
    // notice it. Clearing the list makes sure that only calls caused by that reset are counted.
    document_->PeekMainStore()->SetDataKind(c.dataKind);
    channels_.clear();
    PressSwitch(TRUE, TRUE);
    view_->ResetDisplay();
    EXPECT_EQ(view_->IsDeconvolutionOn() != FALSE, c.on);
    // The bar's button has to follow the view's state, or it would show a switch that has no
    // effect.
    EXPECT_EQ(view_->GetBar<CAspectRatioDialogBar>(kBarAspectXZ)->IsDeconvolutionEnabled() != FALSE, c.on);
    if (c.on) ASSERT_TRUE(clock.WaitForTimedWaiters(1));
    EXPECT_EQ(channels_, c.channels);
    if (c.on) EXPECT_EQ(method_, 2) << "the fast button";
    Close();
  }
}

TEST_F(DcvXyViewTest, MovingTheSliceBarRestoresTheSectionOfTheNewTimePoint) {
  yrel::platform::ManualClock clock;
  OpenRestored(clock, kImageKind9, 3);  // a z-scan time series
  channels_.clear();
  CSliceDialogBar* slice = view_->GetBar<CSliceDialogBar>(kBarSlice);
  ASSERT_NE(slice, nullptr);
  // Moving the slider in code tells the view nothing; the command sent after it does.
  slice->SetSecondSliderPos(2);
  ::SendMessage(view_->m_hWnd, WM_COMMAND, CRecordingViewXY::kSliceTimeSlider, 0);
  EXPECT_EQ(view_->GetTimePosition(), 2);
  // Checked before the clock moves, while the worker is still waiting, so the new result cannot
  // have arrived yet.
  EXPECT_FALSE(view_->GetWorker()->IsResultValid()) << "the old time point's result is gone";
  clock.Advance(100);
  ASSERT_TRUE(clock.WaitForTimedWaiters(1));
  EXPECT_EQ(view_->GetWorker()->GetRequestTime(), 2);
  EXPECT_EQ(channels_, (std::vector<int>{0, 1}));
  CImageDataStore* result = view_->GetWorker()->LockResult();
  ASSERT_NE(result, nullptr);
  std::vector<WORD> line(8);
  ASSERT_TRUE(result->ReadLine(1, 0, 3, 0, 8, kImageType16Bit, line.data()));
  // The sample itself names its origin: x counts 1, a plane 100, a time point 1000 and a channel
  // 10000, so a section taken from the old time point would lack the 2000.
  EXPECT_EQ(line[5], 5 + 300 + 2000 + 10000) << "sample 5 of plane 3 at time 2, channel 1";
  view_->GetWorker()->UnlockResult();
}

// The restored section is drawn with the recording's contrast; where it
// cannot be drawn the window's background colour shows.
TEST_F(DcvXyViewTest, TheRestoredSectionIsDrawnWithTheRecordingsContrastOrTheBackground) {
  yrel::platform::ManualClock clock;
  OpenRestored(clock);
  CChannelLookupTables* tables = nullptr;
  ASSERT_TRUE(document_->PeekMainStore()->GetLookupTables(&tables));
  BYTE inverted[256];
  for (int v = 0; v < 256; ++v) inverted[v] = static_cast<BYTE>(255 - v);
  ASSERT_TRUE(tables->SetCurveFromTable8(0, inverted));
  tables->DropUse();
  // The worker's call leaves the section as extracted: channel 0 is x + 100 z.
  auto surface = DrawIntoSurface(view_);
  EXPECT_EQ(ShownGrey(*surface, 3, 2), 255 - ((3 + 200) & 0xFF));
  EXPECT_EQ(ShownGrey(*surface, 5, 1), 255 - ((5 + 100) & 0xFF));

  CRecordingViewOptions options;
  options.m_background = RGB(10, 20, 30);
  document_->ViewManager().SetViewOptions(&options);
  // With the engine refusing to render, the image area is left to the background. The pixel read
  // lies inside the image's rectangle, not beside it.
  engine_.failRenders = true;
  surface = DrawIntoSurface(view_);
  RECT image{};
  ASSERT_TRUE(view_->CalcImageRect(&image));
  // Pixel has red in the high byte, whereas RGB() packs red into the low one; the constant is
  // therefore not the value of m_background.
  EXPECT_EQ(surface->Pixel(image.left + 3, image.top + 3), 0x0A141Eu) << "red 10, green 20, blue 30";
  engine_.failRenders = false;
  document_->ViewManager().SetViewOptions(nullptr);
}

// A stop (the view closing) reaches the outside server's run in progress:
// the run is aborted, the remaining channel is not run and the worker ends.
TEST_F(DcvXyViewTest, AStopAbortsTheOutsideServersRunAndEndsTheWorker) {
  CRecordingViewDcvXy::SetChannelCall(nullptr);
  CDeconvolutionImageProvider images;
  yrel::platform::ManualClock clock;
  Open(kImageKindZScan, kDataKindCalculated, kImageType8Bit);
  // Set on the thread of the run and polled by the test, hence atomic. abortsSeen is a plain int,
  // because the test reads it after Stop has reported the thread's end.
  std::atomic<bool> inRun{false};
  int abortsSeen = -1;
  {
    // The server double reads its hook on another thread, so the hook is set and later removed
    // under the state's lock.
    std::lock_guard<std::mutex> guard(server_->State().lock);
    // The run lasts until it is aborted (the run's own reset is abort 1).
    server_->State().duringRun = [&] {
      inRun = true;
      // Bounded to 500 looks of 10 ms, so that a stop which does not reach the run ends in a
      // failed check and not in a hanging test. These waits use real time; the manual clock does
      // not drive them.
      for (int i = 0; i < 500 && abortsSeen < 2; ++i) {
        {
          // Held just for the look and released before sleeping, so that the abort can be counted
          // in between.
          std::lock_guard<std::mutex> inner(server_->State().lock);
          abortsSeen = server_->State().aborts;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    };
  }
  PressSwitch(TRUE, FALSE);
  view_->ResetModeAndDisplay();
  CDeconvolutionWorker* worker = view_->GetWorker();
  ASSERT_NE(worker, nullptr);
  // Stopping makes sense only once the first channel's run is in progress; an earlier stop would
  // not show that a run is aborted.
  for (int i = 0; i < 500 && !inRun; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(inRun);
  EXPECT_EQ(worker->Stop(kDefaultStopTimeoutMs), 0u) << "the worker's thread has ended";
  EXPECT_EQ(abortsSeen, 2) << "the stop aborted the run";
  // The recording has two channels, so a second entry would mean the worker went on after the
  // stop.
  EXPECT_EQ(server_->State().runs.size(), 1u) << "channel 1 is not run";
  EXPECT_FALSE(worker->IsResultValid());
  for (const auto& call : yrel::platform::TakeUiCalls()) ADD_FAILURE() << "reported: " << call.text;
  {
    // The hook refers to locals of this test, while the server double lives on until TearDown.
    std::lock_guard<std::mutex> guard(server_->State().lock);
    server_->State().duringRun = nullptr;
  }
  Close();
}
