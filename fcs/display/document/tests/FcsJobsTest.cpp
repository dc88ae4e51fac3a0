// Background jobs: progress and result of a job, a job that misses its stop,
// the job list, the "Remaining Operations..." dialog and its progress bar,
// and the measurement job's two starts.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "dataserver/foundation/DarvoApp.h"
#include "fcs/display/CorvistoResource.h"
#include "fcs/display/data/FcsData.h"
#include "fcs/display/document/FcsJob.h"
#include "fcs/display/document/FcsJobList.h"
#include "fcs/display/document/FcsMeasureJob.h"
#include "fcs/display/document/RemainingOperationsDialog.h"
#include "fcs/display/document/tests/GatedJob.h"
#include "platform/base/Clock.h"
#include "platform/base/EventObject.h"
#include "platform/base/KernelObject.h"
#include "platform/base/WaitableObject.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UiService.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

// A result that tells when it goes.
class CountedResult : public CFcsJobResult {
 public:
  explicit CountedResult(std::atomic<int>& gone) : m_gone(gone) {}
  // The last Release may come from a job's thread, which is why the counter is atomic.
  ~CountedResult() override { ++m_gone; }

 private:
  // Belongs to the test and has to outlive the result.
  std::atomic<int>& m_gone;
};

// Fixture for the job tests. It starts and ends with an empty list of UI calls, so a test can
// count exactly the windows it caused, and it owns the event by which a gated job tells that it
// has been deleted.
class FcsJobs : public ::testing::Test {
 protected:
  void SetUp() override { yrel::platform::TakeUiCalls(); }
  void TearDown() override {
    yrel::platform::ClearUiScript();
    yrel::platform::TakeUiCalls();
    // A job given this event signals it from its destructor's side, so tests that pass it on wait
    // with Gone() before they end.
    CloseHandle(gone);
  }
  // Waits for a job's thread to have deleted it.
  bool Gone() { return WaitForSingleObject(gone, 20000) == WAIT_OBJECT_0; }
  CDarvoApp app;
  // A manual-reset event, not signalled at first: once set it stays set, even if the job goes
  // before the test begins to wait.
  HANDLE gone = CreateEventA(nullptr, TRUE, FALSE, nullptr);
};

TEST_F(FcsJobs, ProgressAdvancesByItsStepAndFinishingReleasesTheResult) {
  auto* job = new CGatedJob(TRUE);
  EXPECT_EQ(job->GetStatusTextId(), 0);
  EXPECT_TRUE(job->IsViewPolling());
  EXPECT_TRUE(job->IsStopOnClose());
  EXPECT_EQ(job->Items().GetHead().correlation, -1);
  // Progress counts in steps: the unsigned overload adds whole steps, the other one a fraction of
  // a step. Here that is 2 x 0.125 + 0.5 x 0.125 = 0.3125.
  job->SetProgressStep(0.125);
  job->AdvanceProgress(2u);
  job->AdvanceProgress(0.5);
  EXPECT_DOUBLE_EQ(job->GetProgress(), 0.3125);
  EXPECT_FALSE(job->IsDone());

  std::atomic<int> resultsGone{0};
  auto* result = new CountedResult(resultsGone);
  job->SetResult(result);
  result->Release();  // the job holds it now
  // AcquireResult hands out a reference of its own, which the caller releases; kept here, it would
  // hold the result alive beyond Finish().
  CFcsJobResult* held = job->AcquireResult();
  EXPECT_EQ(held, result);
  held->Release();
  job->SetFreeStatusText("12 s left");
  CSafeString text;
  ASSERT_TRUE(job->GetFreeStatusText(text));
  EXPECT_STREQ(text, "12 s left");

  // Finishing marks the job as done and lets go of the result at once, although the test still
  // holds the job.
  job->Finish();
  EXPECT_TRUE(job->IsDone());
  EXPECT_EQ(resultsGone, 1);
  EXPECT_EQ(job->AcquireResult(), nullptr);
  job->SetProgressStep(1.0);
  EXPECT_FALSE(job->IsDone()) << "a new step starts the job over";
  EXPECT_EQ(job->GetProgress(), 0.0);
  job->Release();
}

TEST_F(FcsJobs, AJobThatMissesItsStopIsReportedAbandonedAndKeepsItsContainer) {
  auto* data = new CFcsData;
  auto* job = new CGatedJob(TRUE, false, gone);
  job->AttachData(data);
  ASSERT_TRUE(job->Resume());
  // The gate is still shut, so the thread can't end within 30 ms. Stop then gives up waiting,
  // returns the code of a running thread, marks the job as done and shows one message.
  EXPECT_EQ(job->Stop(30), kThreadStillActive);
  EXPECT_TRUE(job->IsDone());
  const auto calls = yrel::platform::TakeUiCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_NE(calls[0].text.find("Abnormal termination of a program thread"), std::string::npos) << calls[0].text;

  job->Open();  // the thread still runs and still holds its job
  job->Release();
  ASSERT_TRUE(Gone());
  // The double tells it is gone before the job's own part lets go of the
  // container, on the job's thread: only the test's reference is left then.
  LONG held = 0;
  // Polls for up to 20000 rounds of at least 1 ms, because the event comes slightly before the
  // job's reference is dropped.
  for (int waited = 0; waited < 20000; ++waited) {
    // Release returns the remaining count, so this pair reads the count without changing it: 2, 3,
    // 2 while the job still holds the container, and 1, 2, 1 afterwards.
    data->AddRef();
    held = data->Release();
    if (held == 1) break;
    Sleep(1);
  }
  EXPECT_EQ(held, 1);
  EXPECT_EQ(data->Release(), 0);
}

TEST_F(FcsJobs, TheContainerOfADocumentLivesAsLongAsTheJobThatWorksOnIt) {
  auto* data = new CFcsData;
  auto* job = new CGatedJob(TRUE, true, gone);
  job->AttachData(data);
  // AttachData took a reference for the job, so one remains after the test gives up its own, and
  // the container can still be used through the job.
  EXPECT_EQ(data->Release(), 1) << "the document lets go";
  EXPECT_EQ(job->GetData()->GetTotalNumberCorrelations(), 0);
  // Nothing here resumed the job, yet releasing it has to lead to its deletion.
  job->Release();
  ASSERT_TRUE(Gone());
}

// Add and First(&lost) first drop finished jobs and then compare the progress display of the old
// first job with that of the new one. The two flags report a change of that display, not whether
// it is on.
TEST_F(FcsJobs, TheListDropsFinishedJobsAndTellsHowTheFirstJobsDisplayChanged) {
  CFcsJobList list;
  auto* shown = new CGatedJob(TRUE);
  shown->SetProgressDisplay(TRUE);
  auto* plain = new CGatedJob(TRUE);
  BOOL gained = FALSE, lost = FALSE;
  // The list was empty and the new first job shows no progress, so there is nothing to gain or
  // lose.
  ASSERT_TRUE(list.Add(plain, &gained, &lost));
  EXPECT_FALSE(gained);
  EXPECT_FALSE(lost);
  plain->Finish();
  ASSERT_TRUE(list.Add(shown, &gained, &lost));
  EXPECT_TRUE(gained) << "the finished first job went; the new first one shows progress";
  EXPECT_FALSE(lost);
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(list.First(), shown);
  auto* second = new CGatedJob(TRUE);
  ASSERT_TRUE(list.Add(second, &gained, &lost));
  EXPECT_FALSE(gained) << "the first job showed progress before and still does";
  EXPECT_FALSE(lost);
  EXPECT_EQ(list.Count(), 2);
  shown->Finish();
  EXPECT_EQ(list.First(), shown) << "without asking, nothing is dropped";
  // Passing the flag is what makes First clean up; the finished job goes and the next one moves to
  // the front.
  EXPECT_EQ(list.First(&lost), second);
  EXPECT_TRUE(lost) << "the new first job shows no progress";
  EXPECT_EQ(list.Count(), 1);
  second->Finish();
  EXPECT_EQ(list.First(&lost), nullptr);
  EXPECT_FALSE(lost) << "the first job had no progress display to lose";
  EXPECT_EQ(list.Count(), 0);
  // The test kept its own reference to each job, so jobs the list had dropped could still be
  // compared above.
  second->Release();
  shown->Release();
  plain->Release();
}

// Two running jobs differ in the constructor's flag, which decides what WaitAll does with them:
// one is stopped and waited for, the other is handed to the second list with its thread still
// running.
TEST_F(FcsJobs, ClosingStopsJobsThatStopOnCloseAndMovesTheOthers) {
  auto* stopping = new CGatedJob(TRUE);
  auto* staying = new CGatedJob(FALSE);
  ASSERT_TRUE(stopping->Resume());
  ASSERT_TRUE(staying->Resume());
  // Declared outside the inner block so that it outlives the closing list and keeps the job it
  // takes over.
  CFcsJobList other;
  {
    CFcsJobList list;
    list.Add(stopping);
    list.Add(staying);
    list.WaitAll(&other);
    EXPECT_EQ(list.Count(), 0);
  }
  EXPECT_TRUE(stopping->IsDone());
  EXPECT_FALSE(stopping->IsRunning());
  EXPECT_EQ(other.Count(), 1);
  EXPECT_EQ(other.First(), staying);
  EXPECT_TRUE(staying->IsRunning());
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty()) << "no dialog";
  stopping->Release();
  staying->Release();
}

// The job does not stop on close and there is no other list to take it, so WaitAll has to show the
// dialog. The responder lets the job end while the dialog is open.
TEST_F(FcsJobs, AJobNobodyTakesIsWaitedForWithTheDialogUntilItIsDone) {
  auto* job = new CGatedJob(FALSE, false);
  job->SetStatusTextId(IDS_FCS_SAVING_FILES);
  ASSERT_TRUE(job->Resume());
  std::string status;
  int asked = 0;
  yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
    yrel::platform::UiAnswer answer;
    answer.result = yrel::fcs::CRemainingOperationsDialog::kProgressBar;  // a control that does not end it
    if (call.kind != yrel::platform::UiKind::Dialog) return answer;
    ++asked;
    char text[64] = {};
    GetDlgItemTextA(call.window, yrel::fcs::CRemainingOperationsDialog::kStatusText, text, sizeof text);
    status = text;
    // The job ends; the next tick of the dialog's timer sees it.
    job->Open();
    // The thread must have ended before the tick is sent; a tick that came too early would leave
    // the dialog open and it would ask again.
    EXPECT_TRUE(job->WaitEnded());
    SendMessageA(call.window, WM_TIMER, 3627, 0);
    return answer;
  });
  {
    CFcsJobList list;
    list.Add(job);
    list.WaitAll(nullptr);
  }
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(status, "Saving Files");
  EXPECT_TRUE(job->IsDone());
  job->Release();
}

TEST_F(FcsJobs, CancellingTheDialogStopsTheJob) {
  auto* job = new CGatedJob(FALSE);
  ASSERT_TRUE(job->Resume());
  yrel::platform::AnswerEveryCall(IDCANCEL);
  yrel::fcs::CRemainingOperationsDialog dialog;
  // The dialog itself just reports the cancel and leaves the job alone; stopping it is done by
  // WaitAll below.
  EXPECT_FALSE(dialog.RunModal(job));
  EXPECT_TRUE(job->IsRunning());
  {
    CFcsJobList list;
    list.Add(job);
    // Forgets the dialog opened directly above, so the count below covers WaitAll.
    yrel::platform::TakeUiCalls();
    list.WaitAll(nullptr);  // the dialog is cancelled again, then the job is stopped
  }
  // One call is the dialog; a job that missed its stop would have added the message about an
  // abnormal termination.
  EXPECT_EQ(yrel::platform::TakeUiCalls().size(), 1u);
  EXPECT_FALSE(job->IsRunning());
  EXPECT_TRUE(job->IsDone());
  job->Release();
}

// With no job or a finished one there is nothing to wait for, and RunModal returns TRUE, the same
// as after a completed wait.
TEST_F(FcsJobs, TheDialogIsNotShownForNoJobOrAFinishedOne) {
  yrel::fcs::CRemainingOperationsDialog dialog;
  EXPECT_TRUE(dialog.RunModal(nullptr));
  auto* job = new CGatedJob(TRUE);
  job->Finish();
  EXPECT_TRUE(dialog.RunModal(job));
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty());
  job->Release();
}

TEST_F(FcsJobs, TheProgressBarFillsItsInnerPartDarkFromTheLeft) {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  // Made from the screen's DC: a fresh memory DC holds a monochrome bitmap, and one compatible
  // with it could not carry the colours compared below.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 120, 20);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  const RECT control{10, 2, 110, 18};  // inner part x 12 to 107, 96 pixels
  const COLORREF face = GetSysColor(COLOR_BTNFACE), dark = RGB(48, 48, 48);
  // The inner part spans offsets 0 to 95. At 0.5 the last dark offset is 47, half of 95 cut to a
  // whole number, so x 12 to 59 are dark and the split is 60; at 1.0 it is 12 + 95 + 1 = 108. The
  // same sum would give 13 for 1e-11, but progress that small has to count as none.
  struct Case {
    double progress;
    int split;  // first x that stays button face
  } cases[] = {{0.0, 12}, {1e-11, 12}, {0.5, 12 + 47 + 1}, {1.0, 108}};
  for (const Case& c : cases) {
    // Painted over for each case, so the bar of the previous one can't be mistaken for this one's.
    PatBlt(dc, 0, 0, 120, 20, WHITENESS);
    yrel::fcs::CRemainingOperationsDialog::DrawProgressBar(dc, control, c.progress);
    for (int x = 12; x < 108; ++x) EXPECT_EQ(GetPixel(dc, x, 10), x < c.split ? dark : face) << c.progress << " " << x;
    EXPECT_EQ(GetPixel(dc, 11, 10), face) << "the ring inside the frame";
    EXPECT_NE(GetPixel(dc, 10, 10), face) << "the frame";
    EXPECT_EQ(GetPixel(dc, 5, 10), RGB(255, 255, 255)) << "nothing outside";
  }
  // The bitmap is taken out of the DC before it is deleted, since GDI does not delete one that is
  // still selected.
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

// A measurement job whose engine start records what it was given.
class RecordingMeasureJob : public CFcsMeasureJob {
 public:
  LONG position = 0, chamber = 0;
  CFcsDocument* document = nullptr;

 protected:
  // Does not touch the session or the parameters, which lets the test pass null for both.
  BOOL StartEngine(CFcsControllerSession*, CFcsDocument* target, CFcsMeasureParameters*, LONG p, LONG c) override {
    document = target;
    position = p;
    chamber = c;
    return TRUE;
  }
};

TEST_F(FcsJobs, TheMeasurementJobStartsTheWholeMeasurementOrOnePosition) {
  auto* job = new RecordingMeasureJob;
  EXPECT_TRUE(job->IsMeasurementJob());
  EXPECT_EQ(job->GetSharedObject(), nullptr);
  // Just an address to recognise; it is compared and not used as a document.
  auto* marker = reinterpret_cast<CFcsDocument*>(job);
  ASSERT_TRUE(job->StartMeasure(nullptr, marker, nullptr));
  // A start of the whole measurement reaches the engine with -2 and -1 in place of a position and
  // a chamber, while the start of one position passes its two numbers through unchanged.
  EXPECT_EQ(job->position, -2);
  EXPECT_EQ(job->chamber, -1);
  EXPECT_EQ(job->document, marker);
  ASSERT_TRUE(job->StartMeasureOnePosition(nullptr, nullptr, nullptr, 4, 7));
  EXPECT_EQ(job->position, 4);
  EXPECT_EQ(job->chamber, 7);
  std::atomic<int> resultsGone{0};
  auto* shared = new CountedResult(resultsGone);
  // The job takes a reference of its own, so the test's Release does not delete the object yet.
  job->HoldSharedObject(shared);
  shared->Release();
  EXPECT_EQ(resultsGone, 0);
  job->Release();
  EXPECT_EQ(resultsGone, 1) << "the job gives its shared object back when it goes";
  CFcsMeasureJob frame;
  EXPECT_FALSE(frame.StartMeasure(nullptr, nullptr, nullptr)) << "the frame alone starts nothing";
}

}  // namespace
