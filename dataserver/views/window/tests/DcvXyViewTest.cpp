// The XY mode's view offers deconvolution for z-scans only: a frame never
// makes the worker, a z-scan not marked as calculated data turns the switch
// off, and with it on the shown section is restored and the view told.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "dataserver/calc/DeconvolutionJob.h"
#include "dataserver/calc/testing/FakeDeconvolutionServer.h"
#include "dataserver/document/tests/RecordingDocumentSupport.h"
#include "dataserver/toolbars/bars/AspectRatioDialogBar.h"
#include "dataserver/views/modes/RecordingViewDcvXy.h"
#include "dataserver/views/window/RegisterImageWindowViews.h"
#include "dataserver/views/window/WindowModeView.h"
#include "dataserver/views/window/tests/ViewTestSupport.h"
#include "platform/afx/FrameWnd.h"
#include "platform/base/ManualClock.h"
#include "platform/com/Apartment.h"
#include "platform/win/gdi/DisplayMetrics.h"

namespace {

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
    CRecordingViewDcvXy::SetChannelCall([this](CImageDataStore*, int channel, const CDeconvolutionParameters& p) {
      channels_.push_back(channel);
      method_ = p.method;
      return 1;
    });
  }
  void TearDown() override {
    Close();
    CRecordingViewDcvXy::SetChannelCall(nullptr);
    CImageWindowPart::SetFactory(nullptr);
    server_.reset();
    CoUninitialize();
    RecordingDocumentTest::TearDown();
  }
  void Open(int kind, int dataKind) {
    Close();
    document_ = std::make_unique<CRecordingDocument>();
    document_->SetSession(&session_);
    CImageDataStore* store = Fill(*document_, 2, 1, 4, 1, 8);
    store->SetImageKind(kind);
    store->SetDataKind(dataKind);
    ASSERT_TRUE(document_->ViewManager().CreateImageWindow(kViewModeXY, TRUE, TRUE));
    auto* handle = dynamic_cast<CWindowModeView*>(document_->ViewManager().GetCurrentView());
    view_ = handle ? dynamic_cast<CRecordingViewDcvXy*>(handle->GetView()) : nullptr;
    ASSERT_NE(view_, nullptr);
  }
  void Close() {
    if (!document_) return;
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
    auto* bar = view_->GetBar<CAspectRatioDialogBar>(kBarAspectXZ);
    ASSERT_NE(bar, nullptr);
    bar->SetDeconvolutionEnabled(on);
    bar->SetFastDeconvolution(fast);
  }
  std::vector<int> channels_;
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
  ASSERT_TRUE(::PeekMessage(&message, view_->m_hWnd, WM_COMMAND, WM_COMMAND, PM_NOREMOVE));
  EXPECT_EQ(message.wParam, CDeconvolutionWorker::kResultReady);
}

TEST_F(DcvXyViewTest, TheButtonsTheDialogAndTheSliceBarRecomputeAndTheStatusLineShowsTheProgress) {
  yrel::platform::ManualClock clock;
  // The first computation waits until the test has seen its progress.
  std::mutex lock;
  std::condition_variable opened;
  bool open = false;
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
    work();
    EXPECT_EQ(channels_.size() - before, 2 * c.computations);
    EXPECT_EQ(view_->IsFastOn() != FALSE, c.fast);
  }
  CRecordingViewDcvXy::SetParameterEditor(nullptr);

  const size_t before = channels_.size();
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
