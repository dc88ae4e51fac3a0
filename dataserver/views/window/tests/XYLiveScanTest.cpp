// The XY view follows a scan that a writer thread writes into the
// recording's store: each status tick redraws the lines the scan's progress
// report names, and only those; a finished scan shows what a full redraw
// shows; "Stop" stops the scan.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "dataserver/document/testing/ScriptedScanJob.h"
#include "dataserver/document/tests/RecordingDocumentSupport.h"
#include "dataserver/overlay/RecordingTimeLine.h"
#include "dataserver/views/modes/RecordingViewXY.h"
#include "dataserver/views/window/RegisterImageWindowViews.h"
#include "dataserver/views/window/WindowModeView.h"
#include "dataserver/views/window/tests/ViewTestSupport.h"
#include "platform/afx/FrameWnd.h"
#include "platform/win/gdi/DisplayMetrics.h"

namespace {

constexpr int kLines = 12, kSamples = 16;
// Red and green differ, so no grey of the picture can equal it; a pixel that still has it was not
// drawn.
constexpr DWORD kSentinel = 0xFF00FF;

// Never 0, so a written line differs from an empty one.
WORD Specimen(int c, int t, int z, int y, int x) {
  return static_cast<WORD>((3 + x + 7 * y + 61 * z + 97 * t + 31 * c) % 251 + 1);
}

struct Segment {
  int plane, time, first, last;
};
// One move of the script. With advance above 0 the job writes that many lines, one tick follows
// and the window is compared with redrawn. With 0 the job just moves to the given line, without a
// tick or a check, so redrawn stays empty.
struct Step {
  int advance;                      // lines to write; 0: jump
  int time, plane, pass, line;      // the jump's next line
  std::vector<Segment> redrawn;     // in drawing order
};
struct Case {
  const char* name;
  int channels, times, planes;
  LONG kind;
  BOOL inTurn;
  std::vector<Step> steps;
};

Step Advance(int lines, std::vector<Segment> redrawn) { return Step{lines, 0, 0, 0, 0, std::move(redrawn)}; }
Step Jump(int time, int plane, int pass, int line) { return Step{0, time, plane, pass, line, {}}; }

// The window is opened in Open() rather than in SetUp(), as a test may run several cases. The
// order is Open, Start, then job advances with view ticks after them, then Close. The picture of
// 16 samples by 12 lines takes 32 by 24 pixels at zoom 1.
class XYLiveScanTest : public RecordingDocumentTest {
 protected:
  void SetUp() override {
    RecordingDocumentTest::SetUp();
    yrel::platform::SetDisplayMonitors({{{0, 0, 1280, 1024}, {0, 0, 1280, 1024}}});
    RegisterImageWindowViews();
  }
  void TearDown() override {
    Close();
    CImageWindowPart::SetFactory(nullptr);
    RecordingDocumentTest::TearDown();
  }
  // An empty recording in an XY window at zoom 1 (each line two rows).
  void Open(int channels, int times, int planes) {
    document_ = std::make_unique<CRecordingDocument>();
    document_->SetSession(&session_);
    CImageDataStore* store = nullptr;
    ASSERT_EQ(document_->GetMainStore(&store), 1);
    std::vector<int> types(static_cast<size_t>(channels), kImageType16Bit);
    ASSERT_TRUE(store->Allocate(channels, times, planes, kLines, kSamples, types.data(), 0, nullptr));
    ASSERT_TRUE(document_->ViewManager().CreateImageWindow(kViewModeXY, TRUE, TRUE));
    auto* handle = dynamic_cast<CWindowModeView*>(document_->ViewManager().GetCurrentView());
    ASSERT_NE(handle, nullptr);
    view_ = dynamic_cast<CRecordingViewXY*>(handle->GetView());
    ASSERT_NE(view_, nullptr);
    ::MoveWindow(view_->m_hWnd, 0, 0, 200, 160, TRUE);
    view_->SetZoomIndex(1);
    ASSERT_TRUE(view_->CalcImageRect(&image_));
  }
  void Start(LONG kind, BOOL inTurn) {
    job_ = ScriptedScanJob::Create(document_->PeekMainStore(), kind, inTurn, Specimen);
    ASSERT_NE(job_, nullptr);
    ASSERT_EQ(document_->AddScanJob(job_), 1);
  }
  // Runs at the end of a case and again from TearDown, which also covers a test left early by an
  // ASSERT; the null checks and resets make a second run do nothing. Auto delete is cleared first,
  // as the unique_ptr must be the one to delete the document.
  void Close() {
    if (document_) {
      document_->SetAutoDelete(FALSE);
      if (CFrameWnd* frame = document_->ViewManager().GetFrameWindow()) frame->DestroyWindow();
      document_.reset();
    }
    if (job_) job_->Release();
    job_ = nullptr;
  }
  void Sentinel() { FillClientWithSentinel(view_->m_hWnd); }
  // Line y of the picture shows what the store holds in line y of (plane, time).
  bool LineShows(const WindowPicture& picture, int y, int plane, int time) const {
    // The reference is the store's present content, not Specimen, so a line redrawn before it was
    // written must show as empty. Mind the order: ReadLine takes the time before the plane, this
    // method the plane before the time.
    std::vector<WORD> samples(kSamples);
    document_->PeekMainStore()->ReadLine(0, time, plane, y, kSamples, kImageType16Bit, samples.data());
    for (int row = 0; row < 2; ++row)
      for (int x = 0; x < kSamples; ++x)
        for (int column = 0; column < 2; ++column) {
          const DWORD grey = static_cast<DWORD>(samples[static_cast<size_t>(x)] & 0xFF) * 0x010101;
          if (picture.At(image_.left + 2 * x + column, image_.top + 2 * y + row) != grey) return false;
        }
    return true;
  }
  bool LineUntouched(const WindowPicture& picture, int y) const {
    for (int row = 0; row < 2; ++row)
      for (int x = 0; x < 2 * kSamples; ++x)
        if (picture.At(image_.left + x, image_.top + 2 * y + row) != kSentinel) return false;
    return true;
  }

  SessionDouble session_;
  std::unique_ptr<CRecordingDocument> document_;
  CRecordingViewXY* view_ = nullptr;
  ScriptedScanJob* job_ = nullptr;
  StoreGreyEngine engine_;
  RECT image_{};
};

}  // namespace

TEST_F(XYLiveScanTest, EachTickRedrawsOnlyTheReportedLines) {
  const std::vector<Case> cases = {
      {"lines advance in a plane", 1, 1, 3, 1, FALSE,
       {Advance(5, {{0, 0, 0, 4}}), Advance(3, {{0, 0, 4, 7}})}},
      {"the line goes back", 1, 1, 3, 1, FALSE,
       {Advance(6, {{0, 0, 0, 5}}), Jump(0, 0, 0, 2), Advance(1, {{0, 0, 0, 2}})}},
      {"the next plane: the rest of the last one, then the new one", 1, 1, 3, 1, FALSE,
       {Advance(10, {{0, 0, 0, 9}}), Advance(4, {{0, 0, 9, 11}, {1, 0, 0, 1}})}},
      {"an earlier plane", 1, 1, 3, 1, FALSE,
       {Advance(14, {{0, 0, 0, 11}, {1, 0, 0, 1}}), Jump(0, 0, 0, 3), Advance(1, {{0, 0, 0, 3}})}},
      {"a plane skipped", 1, 1, 3, 1, FALSE,
       {Advance(3, {{0, 0, 0, 2}}), Jump(0, 2, 0, 5), Advance(1, {{0, 0, 5, 11}, {2, 0, 0, 5}})}},
      {"time points stand in for planes", 1, 3, 1, 1, FALSE,
       {Advance(4, {{0, 0, 0, 3}}), Advance(10, {{0, 0, 3, 11}, {0, 1, 0, 1}})}},
      {"a stack in time: the next time point", 1, 2, 2, 1, FALSE,
       {Advance(20, {{0, 0, 0, 11}, {1, 0, 0, 7}}), Advance(8, {{1, 0, 3, 11}, {0, 1, 0, 3}})}},
      {"channels in turn: the next pass", 2, 1, 1, 1, TRUE,
       {Advance(5, {{0, 0, 0, 4}}), Advance(9, {{0, 0, 4, 11}, {0, 0, 0, 1}})}},
      {"line scans of frames (kind 2): the lines advance", 1, 1, 3, 2, FALSE,
       {Advance(5, {{0, 0, 0, 4}}), Advance(3, {{0, 0, 4, 7}})}},
      {"line scans of frames (kind 2): the next plane", 1, 1, 3, 2, FALSE,
       {Advance(10, {{0, 0, 0, 9}}), Advance(4, {{0, 0, 9, 11}, {1, 0, 0, 1}})}},
      {"whole frames: nothing until a frame is complete", 1, 1, 2, 3, FALSE,
       {Advance(5, {}), Advance(7, {{0, 0, 0, 11}}), Advance(3, {})}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(c.channels, c.times, c.planes);
    Start(c.kind, c.inTurn);
    for (size_t i = 0; i < c.steps.size(); ++i) {
      SCOPED_TRACE(i);
      const Step& step = c.steps[i];
      if (!step.advance) {
        job_->JumpTo(step.time, step.plane, step.pass, step.line);
        continue;
      }
      ASSERT_TRUE(job_->Advance(step.advance));
      // The sentinel goes on after the write and right before the tick, so what differs from it
      // afterwards was drawn for this step.
      Sentinel();
      view_->OnTick();
      const WindowPicture picture = CaptureClient(view_->m_hWnd);
      ASSERT_GT(picture.cx, image_.right);
      std::map<int, std::pair<int, int>> shown;  // line -> plane, time
      for (const Segment& s : step.redrawn)
        for (int y = s.first; y <= s.last; ++y) shown[y] = {s.plane, s.time};
      for (int y = 0; y < kLines; ++y) {
        const auto it = shown.find(y);
        if (it == shown.end())
          EXPECT_TRUE(LineUntouched(picture, y)) << "line " << y << " was drawn";
        else
          EXPECT_TRUE(LineShows(picture, y, it->second.first, it->second.second)) << "line " << y;
      }
    }
    Close();
  }
}

TEST_F(XYLiveScanTest, AScanAtItsLineRateEndsAsAFullRedrawShowsIt) {
  Open(1, 1, 2);
  Start(1, FALSE);
  const int perTick = ScriptedScanJob::LinesPerTick(50, 100);  // 5 lines a tick
  ASSERT_EQ(perTick, 5);
  int ticks = 0;
  // Advance returns false once nothing is left to write. The 24 lines of the two planes go out as
  // 5, 5, 5, 5 and 4, hence 5 ticks, which the rounded-up division below gives as (24 + 4) / 5.
  while (job_->Advance(perTick)) {
    view_->OnTick();
    ++ticks;
    ScanProgressReport report;
    ASSERT_TRUE(job_->GetScanProgress(&report));
    if (job_->IsFinished()) continue;
    const WindowPicture picture = CaptureClient(view_->m_hWnd);
    // Lines up to the reported one must show the reported plane; those below may still hold the
    // plane before, so they are not checked.
    for (int y = 0; y <= report.line; ++y)
      EXPECT_TRUE(LineShows(picture, y, report.plane, 0)) << "tick " << ticks << ", line " << y;
  }
  EXPECT_EQ(ticks, (2 * kLines + perTick - 1) / perTick);
  EXPECT_TRUE(job_->IsFinished());
  view_->OnTick();  // the job has ended: the document drops it and has its views read the samples again
  // The test runs no message loop, so queued messages, WM_PAINT among them, are dispatched here
  // before the window is captured.
  MSG message{};
  while (::PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&message);
  EXPECT_TRUE(view_->IsScanFinished());
  EXPECT_EQ(view_->GetStoredProgress().frames, 0) << "the counters are cleared";
  const WindowPicture live = CaptureClient(view_->m_hWnd);
  std::vector<WORD> samples(kSamples);
  for (int y = 0; y < kLines; ++y) {
    EXPECT_TRUE(LineShows(live, y, 1, 0)) << y;
    // LineShows compares the window with the store; this ties the store to what the job was to
    // write. Without it, an empty store and a black picture would agree.
    document_->PeekMainStore()->ReadLine(0, 0, 1, y, kSamples, kImageType16Bit, samples.data());
    EXPECT_EQ(samples[3], Specimen(0, 0, 1, y, 3)) << "the writer wrote line " << y;
  }
  // A full repaint must match the picture that the ticks and the end of the scan built up, outside
  // the image as well.
  view_->Invalidate();
  view_->UpdateWindow();
  const WindowPicture full = CaptureClient(view_->m_hWnd);
  EXPECT_EQ(live.pixels, full.pixels);
}

TEST_F(XYLiveScanTest, StopEndsTheScanAndTheViewStopsFollowing) {
  Open(1, 1, 1);
  Start(1, FALSE);
  ASSERT_TRUE(job_->Advance(4));
  view_->OnTick();
  CFrameWnd* frame = document_->ViewManager().GetFrameWindow();
  ASSERT_NE(frame, nullptr);
  ::SendMessage(frame->m_hWnd, WM_COMMAND, 1002, 0);
  EXPECT_FALSE(job_->Advance(4)) << "a stopped scan writes nothing";
  EXPECT_TRUE(job_->WasStopped());
  EXPECT_TRUE(job_->IsFinished());
  EXPECT_EQ(job_->GetLinesWritten(), 4);
  // No message is dispatched between this fill and the capture, so the check is on what the tick
  // itself draws.
  Sentinel();
  view_->OnTick();
  EXPECT_TRUE(view_->IsScanFinished());
  const WindowPicture picture = CaptureClient(view_->m_hWnd);
  for (int y = 0; y < kLines; ++y) EXPECT_TRUE(LineUntouched(picture, y)) << y;
}

// A stopped controller may deliver lines after the job's last progress
// report: once the scan has ended the window shows every line the store holds.
TEST_F(XYLiveScanTest, LinesDeliveredAfterTheLastReportAreShownOnceTheScanEnds) {
  Open(1, 1, 1);
  Start(1, FALSE);
  ASSERT_TRUE(job_->Advance(4));
  view_->OnTick();
  ASSERT_TRUE(job_->AdvanceUnreported(5));
  ASSERT_EQ(job_->GetLinesWritten(), 9);
  job_->Stop(kDefaultStopTimeoutMs);
  ASSERT_TRUE(job_->IsFinished());
  view_->OnTick();
  MSG message{};
  while (::PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&message);
  ASSERT_TRUE(view_->IsScanFinished());
  const WindowPicture picture = CaptureClient(view_->m_hWnd);
  for (int y = 0; y < 9; ++y) EXPECT_TRUE(LineShows(picture, y, 0, 0)) << "line " << y;
}

// An event marked while no line is due (a frame scan between frames) still
// shows in the marker strip once it falls into the shown time point.
TEST_F(XYLiveScanTest, AnEventOfTheShownTimePointAppearsInTheStripBetweenFrames) {
  struct Case {
    const char* name;
    double at;      // seconds; one time point a second
    DWORD square;   // at the top of the strip
  } cases[] = {{"an event of the shown time point", 0.5, 0xFF0000}, {"an event of a later time point", 2.5, kSentinel}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(1, 3, 1);
    CImageDataStore* store = document_->PeekMainStore();
    store->SetTimeInterval(1.0);
    // Time point 0 is shown and covers 0 to 1 second, so an event at 0.5 falls into it and one at
    // 2.5 into the third.
    view_->SetPositions(0, 0);
    Start(3, FALSE);
    ASSERT_TRUE(job_->Advance(5));  // no frame complete: nothing is drawn
    view_->OnTick();
    RECT strip{};
    ASSERT_TRUE(view_->GetStripRect(&strip));
    // Filled after the first tick and before the event is added, so red in the strip comes from
    // the second tick. 6 of 12 lines make no frame, so the picture itself must stay untouched.
    Sentinel();
    store->GetTimeLine()->AddEvent(c.at, kEventMarker, "stimulus");
    ASSERT_TRUE(job_->Advance(1));
    view_->OnTick();
    const WindowPicture picture = CaptureClient(view_->m_hWnd);
    EXPECT_EQ(picture.At(strip.left + 3, strip.top + 3), c.square);
    for (int y = 0; y < kLines; ++y) EXPECT_TRUE(LineUntouched(picture, y)) << "line " << y;
    Close();
  }
}
