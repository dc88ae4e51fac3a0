// Image windows of a recording: frames made by the view manager, one view per
// mode kept and shown again, the status bar, placement, close and re-attach.
#include <gtest/gtest.h>

#include <algorithm>

#include "dataserver/views/analysis/MeanOfLineView.h"
#include "dataserver/views/analysis/MeanOfRoiView.h"
#include "dataserver/views/analysis/PointScanView.h"
#include "dataserver/views/print/RecordingViewPrintPreview.h"

#include "dataserver/views/modes/Pseudo3dView.h"
#include "dataserver/views/modes/RenderView3d.h"

#include "dataserver/document/tests/RecordingDocumentSupport.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/views/base/RecordingView.h"
#include "dataserver/views/modes/RecordingViewSplitTX.h"
#include "dataserver/views/modes/RecordingViewSplitXT.h"
#include "dataserver/views/modes/RecordingViewTX.h"
#include "dataserver/views/modes/RecordingViewXT.h"
#include "dataserver/views/modes/RecordingViewXY.h"
#include "dataserver/views/status/RecordingViewStatusBar.h"
#include "dataserver/views/modes/RecordingViewDcvOrtho.h"
#include "dataserver/views/modes/RecordingViewLambdaCodeColor.h"
#include "dataserver/views/modes/RecordingViewLambdaCodeMaximum.h"
#include "dataserver/views/modes/RecordingViewDcvXy.h"
#include "dataserver/views/modes/RecordingViewGallery.h"
#include "dataserver/views/modes/RecordingViewOrthogonalSections.h"
#include "dataserver/views/modes/RecordingViewSections.h"
#include "dataserver/views/modes/RecordingViewSplit.h"
#include "dataserver/views/window/ImageWindowViewClasses.h"
#include "dataserver/views/window/ImageWindowManager.h"
#include "dataserver/views/window/RecordingMdiChildWindow.h"
#include "dataserver/views/window/RecordingVbFrameWindow.h"
#include "dataserver/views/window/RegisterImageWindowViews.h"
#include "dataserver/views/window/WindowModeView.h"
#include "platform/afx/Afx.h"
#include "platform/afx/MdiFrameWnd.h"
#include "platform/win/gdi/DisplayMetrics.h"

namespace {

// Works off what is queued for this thread and returns once the queue is empty, without waiting.
// Tests call it after closing a window so that posted messages run before the next check.
void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

// The document lives on the heap with auto-delete off, so the fixture owns it and deletes it only
// after its frame is gone. Tests may close the window themselves; TearDown copes with an attached
// or a detached manager.
class ImageWindowTest : public RecordingDocumentTest {
 protected:
  void SetUp() override {
    RecordingDocumentTest::SetUp();
    app_->SetRegistryKey("Yrel");
    app_->m_pszProfileName = "ImageWindowTest";
    // Overwrites any centre an earlier test left in the profile with a point far off the 1280 x
    // 1024 monitor set below, so a remembered position cannot leak from test to test.
    WriteProfileLong("FirstRecordingDocument", "WindowCenterX", -30000);
    WriteProfileLong("FirstRecordingDocument", "WindowCenterY", -30000);
    yrel::platform::SetDisplayMonitors({{{0, 0, 1280, 1024}, {0, 0, 1280, 1024}}});
    // Has to come before the first window is opened; TearDown takes the registration back with
    // SetFactory(nullptr).
    RegisterImageWindowViews();
    document_ = new CRecordingDocument;
    document_->SetAutoDelete(FALSE);
    document_->SetSession(&session_);
  }
  void TearDown() override {
    // Has to precede DestroyWindow: with auto-delete on, the document could go with its frame and
    // the delete below would be a second one.
    document_->SetAutoDelete(FALSE);  // a display switch turns it on
    if (CFrameWnd* frame = Frame()) frame->DestroyWindow();
    // Messages still queued by the closing window are dispatched while the document exists.
    Pump();
    delete document_;
    CImageWindowPart::SetFactory(nullptr);
    // The monitor layout is not part of the fixture object, so a test that changed it, such as the
    // wide screen one, would otherwise pass it on to the next.
    yrel::platform::SetDisplayMonitors({{{0, 0, 1280, 1024}, {0, 0, 1280, 1024}}});
    RecordingDocumentTest::TearDown();
  }
  CRecordingViewManager& manager() { return document_->ViewManager(); }
  // Null when no window is attached, so a test that has closed its window can still go through
  // TearDown.
  CFrameWnd* Frame() { return manager().IsAttached() ? manager().GetFrameWindow() : nullptr; }
  // Null without a window part or with one of another type. Callers use the result directly, so
  // call it only after a window has been opened.
  CImageWindowManager* Part() { return dynamic_cast<CImageWindowManager*>(manager().GetWindowPart()); }
  // Looks up the mode's handle and returns the view behind it. A mode not yet shown in this window
  // gives null; asking does not create the view.
  CRecordingView* ViewOf(int mode) {
    auto* handle = dynamic_cast<CWindowModeView*>(manager().GetView(mode));
    return handle ? handle->GetView() : nullptr;
  }
  // The first TRUE asks for a top-level frame, CRecordingVbFrameWindow. Tests with an MDI main
  // frame call CreateImageWindow with FALSE instead and get a CRecordingMdiChildWindow.
  BOOL Open(int mode) { return manager().CreateImageWindow(mode, TRUE, TRUE); }

  // A member, so it outlives the document, which TearDown deletes while still pointing to this
  // session.
  SessionDouble session_;
  CRecordingDocument* document_ = nullptr;
};

}  // namespace

TEST_F(ImageWindowTest, TheXYWindowHasItsViewAsPaneAndAStatusBar) {
  // The first argument is the channel count and the last two are lines and samples: 64 lines of
  // 128 samples here.
  Fill(*document_, 1, 1, 1, 64, 128);
  // Opens the window through the document rather than through Open(); this path also turns
  // auto-delete on, which TearDown has to undo.
  ASSERT_TRUE(document_->SwitchDisplayMode(eDisplayModeXY, 0));
  CFrameWnd* frame = Frame();
  ASSERT_NE(frame, nullptr);
  EXPECT_NE(dynamic_cast<CRecordingVbFrameWindow*>(frame), nullptr);
  CRecordingView* xy = ViewOf(kViewModeXY);
  ASSERT_NE(dynamic_cast<CRecordingViewXY*>(xy), nullptr);
  EXPECT_EQ(frame->GetActiveView(), xy);
  // An MFC frame gives the client area left over by the bars to the child with this id, so the
  // shown view must carry it.
  EXPECT_EQ(xy->GetDlgCtrlID(), AFX_IDW_PANE_FIRST);
  EXPECT_TRUE(::IsWindowVisible(xy->m_hWnd));
  ASSERT_NE(Part()->GetStatusBar(), nullptr);
  EXPECT_EQ(::GetParent(Part()->GetStatusBar()->m_hWnd), frame->m_hWnd);
  RECT client{};
  ::GetClientRect(xy->m_hWnd, &client);
  // The fit index of 128 samples on 1024 lines is 1, and 64 lines at zoom 2
  // are raised to zoom 4 to reach 1/1.7 of the required height (at least
  // 256, or the docked bars' height); the client is at least that high.
  const int required = std::max(256, xy->GetMinimumImageHeight());
  // Shows that index 1 is too small: 64 lines at zoom 2 give 128 pixels, and 128 x 1.7 is cut to
  // 217, below the minimum of 256. Index 2 gives 256 pixels, and 256 x 1.7 is 435.
  EXPECT_LT(static_cast<int>(128 * 1.7), required);
  EXPECT_EQ(xy->GetZoomIndex(), 2);
  // 128 samples at zoom 4.
  EXPECT_EQ(client.right, 512);
  EXPECT_EQ(client.bottom, std::max(256, xy->GetMinimumImageHeight()));
}

TEST_F(ImageWindowTest, ViewsAreMadeOncePerModeAndShownAgainWithTheirZoom) {
  Fill(*document_, 1, 1, 1, 64, 64);
  ASSERT_TRUE(Open(kViewModeXY));
  CRecordingView* xy = ViewOf(kViewModeXY);
  ASSERT_NE(xy, nullptr);
  xy->SetZoomIndex(2);
  ASSERT_TRUE(manager().SwitchMode(kViewModeGallery, TRUE, FALSE));
  CRecordingView* gallery = ViewOf(kViewModeGallery);
  ASSERT_NE(gallery, nullptr);
  EXPECT_FALSE(::IsWindowVisible(xy->m_hWnd));
  // The hidden view gives up the pane id; if two children kept it, the frame could lay out the
  // wrong one.
  EXPECT_EQ(xy->GetDlgCtrlID(), 0);
  EXPECT_EQ(gallery->GetDlgCtrlID(), AFX_IDW_PANE_FIRST);
  ASSERT_TRUE(manager().SwitchMode(kViewModeXY, TRUE, FALSE));
  EXPECT_EQ(ViewOf(kViewModeXY), xy) << "the very same view";
  EXPECT_EQ(ViewOf(kViewModeGallery), gallery);
  EXPECT_EQ(xy->GetZoomIndex(), 2);
  EXPECT_TRUE(::IsWindowVisible(xy->m_hWnd));
  EXPECT_FALSE(::IsWindowVisible(gallery->m_hWnd));
  EXPECT_TRUE(xy->IsCurrentView(xy));
  EXPECT_FALSE(xy->IsCurrentView(gallery)) << "hidden, though its window lives";
  // Switching to the mode already shown counts as success, not as a refused switch.
  EXPECT_TRUE(manager().SwitchMode(kViewModeXY, TRUE, FALSE)) << "the current mode again";
}

TEST_F(ImageWindowTest, ClosingReleasesEveryViewAndReattachingMakesNewOnes) {
  Fill(*document_, 1, 1, 1, 32, 32);
  ASSERT_TRUE(Open(kViewModeXY));
  ASSERT_TRUE(manager().SwitchMode(kViewModeHistogram, TRUE, FALSE));
  // Both pointers are taken while the window is open and must not be followed after the close,
  // which ends the views.
  CRecordingView* xy = ViewOf(kViewModeXY);
  CRecordingView* histogram = ViewOf(kViewModeHistogram);
  ::SendMessageA(Frame()->m_hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
  // Lets anything the close has posted run before the manager's state is read.
  Pump();
  EXPECT_FALSE(manager().IsAttached());
  EXPECT_EQ(manager().GetCurrentView(), nullptr);
  EXPECT_EQ(manager().GetView(kViewModeXY), nullptr) << "handles dropped";
  (void)xy, (void)histogram;  // their windows are gone with the frame
  ASSERT_TRUE(Open(kViewModeXY));
  EXPECT_NE(ViewOf(kViewModeXY), nullptr);
  EXPECT_EQ(manager().GetView(kViewModeHistogram), nullptr) << "nothing of the old window is reused";
}

TEST_F(ImageWindowTest, OpeningAgainWhileTheWindowIsOpenShowsTheModeInIt) {
  Fill(*document_, 1, 1, 1, 32, 32);
  ASSERT_TRUE(Open(kViewModeXY));
  CFrameWnd* frame = Frame();
  ASSERT_NE(frame, nullptr);
  CRecordingView* xy = ViewOf(kViewModeXY);
  // With a window attached, CreateImageWindow acts like a mode switch: the frame and the views
  // already made stay, and only the current mode changes.
  ASSERT_TRUE(Open(kViewModeGallery));
  Pump();
  EXPECT_EQ(Frame(), frame) << "the document keeps its one window";
  EXPECT_TRUE(::IsWindow(frame->m_hWnd));
  EXPECT_EQ(manager().GetMode(), kViewModeGallery);
  EXPECT_EQ(ViewOf(kViewModeXY), xy) << "the views of the window are kept";
  EXPECT_FALSE(Open(16)) << "a mode without a window of its own is still refused";
}

TEST_F(ImageWindowTest, CloseLetsHiddenViewsReleaseTheirResourcesToo) {
  Fill(*document_, 1, 1, 1, 32, 32);
  ASSERT_TRUE(Open(kViewModeXY));
  ASSERT_TRUE(manager().SwitchMode(kViewModeGallery, TRUE, FALSE));
  CRecordingView* xy = ViewOf(kViewModeXY);
  CRecordingView* gallery = ViewOf(kViewModeGallery);
  auto* frame = dynamic_cast<CRecordingVbFrameWindow*>(Frame());
  ASSERT_NE(frame, nullptr);
  // Calls the hook directly and does not pump afterwards, because both views are asked for their
  // state next and must still exist as objects.
  frame->Hooks().OnSysCommand(SC_CLOSE);
  // The XY view is hidden at this point; releasing only the current view would leave it holding
  // its resources.
  EXPECT_TRUE(xy->IsReleased());
  EXPECT_TRUE(gallery->IsReleased());
}

TEST_F(ImageWindowTest, ModesWithoutAWindowOfTheirOwnAreRefused) {
  // The int{} casts give the braced list a single element type next to the plain numbers 0 and 30.
  for (int mode : {int{kViewModeMeanOfRoi}, int{kViewModeMeanOfLine}, int{kViewModePrintPreview}, 0, 30}) {
    EXPECT_FALSE(Open(mode)) << mode;
    // Each pass expects exactly one message, so the list has to start empty for every mode; a
    // second message for the same refusal would fail too.
    EXPECT_EQ(Shown(), std::vector<std::string>{"Invalid parameter for create image window!"}) << mode;
  }
  EXPECT_FALSE(manager().IsAttached());
}

TEST_F(ImageWindowTest, AFailedAttachLeavesNothingBehind) {
  // There is no delete in this test: an MFC frame made with new deletes itself when its window is
  // destroyed.
  auto* frame = new CFrameWnd;
  ASSERT_TRUE(frame->LoadFrame(0, WS_OVERLAPPEDWINDOW));
  EXPECT_FALSE(manager().Attach(frame, 1)) << "no such mode";
  EXPECT_FALSE(manager().IsAttached());
  // A failed attach has to undo the child windows it made, since the same frame is attached again
  // below and must not end up with two sets.
  EXPECT_EQ(::GetWindow(frame->m_hWnd, GW_CHILD), nullptr) << "status bar and views gone";
  EXPECT_TRUE(manager().Attach(frame, kViewModeXY));
  EXPECT_NE(::GetWindow(frame->m_hWnd, GW_CHILD), nullptr);
  // Destroying the frame from outside also detaches the manager, without a call to it.
  frame->DestroyWindow();
  EXPECT_FALSE(manager().IsAttached());
}

TEST_F(ImageWindowTest, TheFirstWindowOnAWideScreenOpensOnTheSecondMonitor) {
  // Set before the window is opened, as placement depends on the monitor. A single monitor 3840
  // wide is treated as two of 1920 side by side, so the right half starts at x = 1920.
  yrel::platform::SetDisplayMonitors({{{0, 0, 3840, 1080}, {0, 0, 3840, 1080}}});
  Fill(*document_, 1, 1, 1, 100, 100);
  ASSERT_TRUE(Open(kViewModeXY));
  RECT window{};
  ::GetWindowRect(Frame()->m_hWnd, &window);
  EXPECT_GE(window.left, 1920);
  EXPECT_LE(window.right, 3840);
  // The centre is stored under a section other than the one SetUp writes. The default of 0 cannot
  // pass for it, because the whole window lies right of 1920.
  EXPECT_EQ(GetProfileLong("MROpenedRecordingDocument", "WindowCenterX", 0, -100000, 100000),
            (window.left + window.right) / 2);
}

TEST_F(ImageWindowTest, MovingRemembersTheCentreOfTheFirstWindow) {
  ASSERT_TRUE(Open(kViewModeXY));
  // WM_MOVING carries the proposed window rectangle in lParam, and the centre is taken from it:
  // (100 + 300) / 2 = 200 and (200 + 500) / 2 = 350, replacing the values from SetUp.
  RECT moving{100, 200, 300, 500};
  ::SendMessageA(Frame()->m_hWnd, WM_MOVING, 0, reinterpret_cast<LPARAM>(&moving));
  EXPECT_EQ(GetProfileLong("FirstRecordingDocument", "WindowCenterX", 0, -100000, 100000), 200);
  EXPECT_EQ(GetProfileLong("FirstRecordingDocument", "WindowCenterY", 0, -100000, 100000), 350);
}

// The session hears of a window made active, by the message each kind of
// frame is activated with, and not of one made inactive or of another child.
TEST_F(ImageWindowTest, ActivatingEitherKindOfFrameTellsTheSession) {
  ASSERT_TRUE(Open(kViewModeXY));
  HWND top = Frame()->m_hWnd;
  const struct {
    WPARAM state;
    int told;
  } states[] = {{WA_ACTIVE, 1}, {WA_INACTIVE, 0}, {WA_CLICKACTIVE, 1}};
  for (const auto& c : states) {
    // Only the difference is checked, since opening the window may already have told the session
    // something.
    const int before = session_.documentChanges;
    ::SendMessageA(top, WM_ACTIVATE, c.state, 0);
    EXPECT_EQ(session_.documentChanges - before, c.told) << "state " << c.state;
  }
  // The first window has to go before a child can be made: opening with a window still attached
  // would only show the mode in that one.
  Frame()->DestroyWindow();
  Pump();

  auto* main = new CMDIFrameWnd;
  ASSERT_TRUE(main->LoadFrame(0));
  // Set while the child window is opened and used, and cleared again before the main frame is
  // destroyed so that the application keeps no dead pointer.
  app_->m_pMainWnd = main;
  ASSERT_TRUE(manager().CreateImageWindow(kViewModeXY, FALSE, TRUE));
  HWND child = Frame()->m_hWnd;
  ASSERT_NE(dynamic_cast<CRecordingMdiChildWindow*>(Frame()), nullptr);
  // In WM_MDIACTIVATE sent to a child, wParam is the window losing activation and lParam the one
  // gaining it. The session is told only when lParam is the child itself.
  int before = session_.documentChanges;
  ::SendMessageA(child, WM_MDIACTIVATE, 0, reinterpret_cast<LPARAM>(child));
  EXPECT_EQ(session_.documentChanges - before, 1) << "the child made active";
  // The main frame's handle merely serves as a window other than the child, so here the child is
  // the one losing activation.
  before = session_.documentChanges;
  ::SendMessageA(child, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child), reinterpret_cast<LPARAM>(main->m_hWnd));
  EXPECT_EQ(session_.documentChanges, before) << "another child made active";
  ::SendMessageA(child, WM_ACTIVATE, WA_ACTIVE, 0);
  EXPECT_EQ(session_.documentChanges, before) << "a child is not activated as a top-level window";
  Frame()->DestroyWindow();
  Pump();
  app_->m_pMainWnd = nullptr;
  main->DestroyWindow();
}

TEST_F(ImageWindowTest, StopInTheStatusBarAsksTheScanToStop) {
  JobDouble job{true, "Scanning"};
  document_->AddScanJob(&job);
  ASSERT_TRUE(Open(kViewModeXY));
  CRecordingViewStatusBar* bar = Part()->GetStatusBar();
  // Puts the bar into its running state, as a scan in progress would, before the button is
  // pressed.
  bar->SetStatus(TRUE, TRUE, TRUE, "Scanning", nullptr, 0.5);
  HWND stop = ::GetDlgItem(bar->m_hWnd, kStatusStopButton);
  ::SendMessageA(bar->m_hWnd, WM_COMMAND, MAKEWPARAM(kStatusStopButton, BN_CLICKED), reinterpret_cast<LPARAM>(stop));
  // The request may travel from the bar to the job by a posted message, so the queue is served
  // before the check.
  Pump();
  EXPECT_TRUE(job.stopRequested);
  // The job is a local that dies before TearDown runs, so the document has to give it up here.
  document_->HandOverScanJobs();
}

TEST_F(ImageWindowTest, ClosingTheWindowHandsARunningScanToTheSession) {
  JobDouble job{true, "Scanning"};
  // A job that need not stop at exit is passed on when the window closes, rather than being asked
  // to stop.
  job.stopAtExit = false;
  document_->AddScanJob(&job);
  ASSERT_TRUE(Open(kViewModeXY));
  Frame()->DestroyWindow();
  Pump();
  EXPECT_EQ(session_.jobs.GetCount(), 1) << "the scan goes on in the session";
  EXPECT_FALSE(job.stopRequested);
  EXPECT_EQ(document_->GetCurrentScanJob(), nullptr) << "the document lives on without it";
  // The session still lists the local job. Letting it stop now allows the list to be worked off
  // before the job goes out of scope.
  job.stopAtExit = true;
  session_.jobs.WaitAllOrHandOver(nullptr);
}

TEST_F(ImageWindowTest, TheTickReachesTheCurrentView) {
  ASSERT_TRUE(Open(kViewModeXY));
  auto* frame = dynamic_cast<CRecordingVbFrameWindow*>(Frame());
  frame->Hooks().OnTimer(CImageWindowFrame::kTickTimer);
  MSG msg{};
  // The hook posts the tick instead of calling the view, so it is looked for in the queue of the
  // view's own window. PM_REMOVE takes it out before it can be dispatched.
  ASSERT_TRUE(PeekMessageA(&msg, ViewOf(kViewModeXY)->m_hWnd, WM_TIMER, WM_TIMER, PM_REMOVE));
  EXPECT_EQ(msg.wParam, CImageWindowFrame::kTickTimer);
  // DispatchMessage calls a non-zero lParam of WM_TIMER as a timer procedure, so it has to be 0
  // for the message to reach the view's window procedure.
  EXPECT_EQ(msg.lParam, 0);
}

namespace {
// A running job with a progress report.
class ReportingJob : public JobDouble {
 public:
  ReportingJob() : JobDouble(true, "Scanning") {}
  double GetProgressFraction() override { return fraction; }
  BOOL GetProgressText(char* text, int size) override {
    snprintf(text, static_cast<size_t>(size), "Line %d", line);
    return TRUE;
  }
  UINT GetAlertMessage() override { return alert; }
  double fraction = 0.25;
  int line = 5;
  UINT alert = 0;
};
}  // namespace

TEST_F(ImageWindowTest, TheTickShowsTheJobsProgressAndReadyAfterIt) {
  Fill(*document_, 2, 1, 1, 16, 32);
  ASSERT_TRUE(Open(kViewModeXY));
  CRecordingView* xy = ViewOf(kViewModeXY);
  CRecordingViewStatusBar* bar = Part()->GetStatusBar();
  HWND stop = ::GetDlgItem(bar->m_hWnd, kStatusStopButton);
  // The text gives samples before lines. The zoom of 16 is index 4, as for the 16 x 32 image in
  // the fit index table below.
  EXPECT_STREQ(bar->GetText(), "Ready, 32 x 16 , 2 channels , Display Zoom : 16 ");
  EXPECT_FALSE(::IsWindowVisible(stop));
  ReportingJob job;
  document_->AddScanJob(&job);
  xy->OnTick();
  EXPECT_STREQ(bar->GetText(), "Line 5");
  EXPECT_DOUBLE_EQ(bar->GetFraction(), 0.25);
  EXPECT_TRUE(::IsWindowVisible(stop));
  // The job stays registered with the document; its finished state alone must bring the bar back
  // to "Ready" and hide the stop button.
  job.finished = true;
  job.running = false;
  xy->OnTick();
  EXPECT_STREQ(bar->GetText(), "Ready, 32 x 16 , 2 channels , Display Zoom : 16 ");
  EXPECT_FALSE(::IsWindowVisible(stop));
  document_->HandOverScanJobs();
}

TEST_F(ImageWindowTest, TheFitIndexFollowsTheImageAndTheScreen) {
  struct Case {
    // Indices are powers of two: 2 is zoom 4, -1 is one half. For 16 lines, fit index 2 gives 64
    // pixels and 3 gives 128, where 128 x 1.7 is still below 256, so 4 is shown. For 4096 lines
    // the start is 0; at -2 the image is still 1024 high and wide, too large for the screen with
    // its frame, and at -3 it is 512.
    int lines, samples, fit, shown;
  } cases[] = {// the fit index when it is at least 1, else 0, ...
               {512, 512, -1, 0},
               // ... raised until 1.7 x the height reaches the required height ...
               {64, 128, 1, 2},
               {16, 32, 2, 4},
               // ... and lowered, not below the fit index, until the frame fits the
               // 1280 x 1024 screen (an image wider than 800 counts as 2000 wide).
               {1024, 100, -2, -1},
               {4096, 4096, -4, -3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    // A fresh document for each case, so neither a window nor a zoom carries over. It lives on the
    // stack next to the fixture's unused document_.
    CRecordingDocument document;
    document.SetSession(&session_);
    Fill(document, 1, 1, 1, c.lines, c.samples);
    ASSERT_TRUE(document.ViewManager().CreateImageWindow(kViewModeXY, TRUE, TRUE));
    auto* handle = dynamic_cast<CWindowModeView*>(document.ViewManager().GetCurrentView());
    ASSERT_NE(handle, nullptr);
    CRecordingView* view = handle->GetView();
    EXPECT_EQ(view->GetFitZoomIndex(), c.fit);
    EXPECT_EQ(view->GetZoomIndex(), c.shown);
    view->SetFitToWindow(TRUE);
    RECT wanted{};
    EXPECT_FALSE(view->CalcFrameRect(&wanted, CRecordingView::kAutomaticZoom, CRecordingView::kAutomaticZoom))
        << "no frame sizing while fitted";
    // A stack object must not be deleted by its closing window, so this comes before
    // DestroyWindow; the pump then empties the queue while the document still exists.
    document.SetAutoDelete(FALSE);
    document.ViewManager().GetFrameWindow()->DestroyWindow();
    Pump();
  }
}

TEST_F(ImageWindowTest, InsideTheProgramsFrameTheWindowIsAChildPlacedInItsClient) {
  auto* main = new CMDIFrameWnd;
  ASSERT_TRUE(main->LoadFrame(0));
  ::MoveWindow(main->m_hWnd, 0, 0, 400, 300, TRUE);
  app_->m_pMainWnd = main;
  Fill(*document_, 1, 1, 1, 512, 512);
  ASSERT_TRUE(manager().CreateImageWindow(kViewModeXY, FALSE, TRUE));
  CFrameWnd* frame = Frame();
  ASSERT_NE(dynamic_cast<CRecordingMdiChildWindow*>(frame), nullptr);
  // The parent of an MDI child is the MDI client window inside the main frame, not the main frame
  // itself.
  HWND client = ::GetParent(frame->m_hWnd);
  RECT area{}, window{};
  ::GetClientRect(client, &area);
  ::GetWindowRect(frame->m_hWnd, &window);
  ::MapWindowPoints(nullptr, client, reinterpret_cast<POINT*>(&window), 2);
  // The window rectangle was mapped from screen to client coordinates, so both rectangles now
  // share one origin.
  EXPECT_GE(window.left, area.left);
  EXPECT_GE(window.top, area.top);
  EXPECT_LE(window.right, area.right) << "a 512 x 512 image is cut to the client";
  EXPECT_LE(window.bottom, area.bottom);
  CRecordingView* xy = ViewOf(kViewModeXY);
  // Switching away and back keeps the same view in a child frame too, as it does in a top-level
  // one.
  ASSERT_TRUE(manager().SwitchMode(kViewModeSplitXY, TRUE, FALSE));
  ASSERT_TRUE(manager().SwitchMode(kViewModeXY, TRUE, FALSE));
  EXPECT_EQ(ViewOf(kViewModeXY), xy);
  // The child goes first, while the main frame that holds it still exists.
  frame->DestroyWindow();
  app_->m_pMainWnd = nullptr;
  main->DestroyWindow();
}

// Needs no fixture: both lookups work without a window, a document or the registration.
TEST(ImageWindowViewClasses, EachBuiltModeHasItsClassAndTheWayBack) {
  struct Case {
    int mode;
    CRuntimeClass* viewClass;
    // What ModeOfViewClass returns for the class. It equals the mode except for the three that
    // open no window of their own, print preview and the two mean views, which lead back to XY.
    int back;
  } cases[] = {{kViewModeXY, RUNTIME_CLASS(CRecordingViewDcvXy), kViewModeXY},
               {kViewModeSplitXY, RUNTIME_CLASS(CRecordingViewSplit), kViewModeSplitXY},
               {kViewModeGallery, RUNTIME_CLASS(CRecordingViewGallery), kViewModeGallery},
               {kViewModeOrthoSections, RUNTIME_CLASS(CRecordingViewDcvOrtho), kViewModeOrthoSections},
               {kViewModeLambdaCoded, RUNTIME_CLASS(CRecordingViewLambdaCodeColor), kViewModeLambdaCoded},
               {kViewModeLambdaMax, RUNTIME_CLASS(CRecordingViewLambdaCodeMaximum), kViewModeLambdaMax},
               {kViewModeCut, RUNTIME_CLASS(CRecordingViewSections), kViewModeCut},
               {kViewModeXT, RUNTIME_CLASS(CRecordingViewXT), kViewModeXT},
               {kViewModeTX, RUNTIME_CLASS(CRecordingViewTX), kViewModeTX},
               {kViewModeSplitXT, RUNTIME_CLASS(CRecordingViewSplitXT), kViewModeSplitXT},
               {kViewModeSplitTX, RUNTIME_CLASS(CRecordingViewSplitTX), kViewModeSplitTX},
               {kViewModePseudo3d, RUNTIME_CLASS(CPseudo3dView), kViewModePseudo3d},
               {kViewMode3d, RUNTIME_CLASS(CRenderView3d), kViewMode3d},
               {kViewModePointScan, RUNTIME_CLASS(CPointScanView), kViewModePointScan},
               {kViewModePrintPreview, RUNTIME_CLASS(CRecordingViewPrintPreview), kViewModeXY},
               // The two analysis modes that open no window of their own.
               {kViewModeMeanOfRoi, RUNTIME_CLASS(CMeanOfRoiView), kViewModeXY},
               {kViewModeMeanOfLine, RUNTIME_CLASS(CMeanOfLineView), kViewModeXY}};
  for (const Case& c : cases) {
    EXPECT_EQ(ViewClassOfMode(c.mode), c.viewClass) << c.mode;
    if (c.viewClass) {
      EXPECT_EQ(ModeOfViewClass(c.viewClass), c.back) << c.mode;
    }
  }
  // The mode that Attach refuses above has no view class either.
  EXPECT_EQ(ViewClassOfMode(1), nullptr);
  // A class that belongs to no mode falls back to XY instead of reporting an error.
  EXPECT_EQ(ModeOfViewClass(RUNTIME_CLASS(CRecordingViewOrthogonalSections)), kViewModeXY)
      << "only the deconvolution form opens the orthogonal sections";
}
