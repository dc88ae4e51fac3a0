#include "dataserver/document/JobList.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "dataserver/foundation/JobThread.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/document/RemainingOperationsDialog.h"
#include "platform/base/Clock.h"
#include "platform/base/ManualClock.h"
#include "platform/afx/ResourceScope.h"
#include "platform/win/Dialogs.h"
#include "platform/win/UiService.h"

namespace {

// A job that runs until it is asked to stop or the test lets it finish.
class TestJob : public CJobThread {
 public:
  TestJob(bool display, bool stopAtExit, std::atomic<int>* deleted = nullptr) : m_deleted(deleted) {
    m_display = display;
    m_stopAtExit = stopAtExit;
    SetName("Saving cells.kqv");
  }
  ~TestJob() override {
    if (m_deleted) ++*m_deleted;
  }
  std::atomic<bool> finish{false};

 protected:
  DWORD Run() override {
    while (!finish && !WaitForStopRequest(0)) Sleep(0);
    return 0;
  }

 private:
  std::atomic<int>* m_deleted;
};

// Waits (serving the queue) until the job's thread has ended. The thread
// drops its own reference after it stops running, so the wait ends with
// joining it.
void WaitForEnd(CJobThread& job) {
  while (job.IsRunning()) {
    ReportingTest::Pump();
    Sleep(0);
  }
  job.Stop(kDefaultStopTimeoutMs);
}

using JobListTest = ReportingTest;

TEST_F(JobListTest, DisplayJobsTellWhenTheFirstStartsAndTheLastEnds) {
  std::atomic<int> deleted{0};
  auto* display = new TestJob(true, true, &deleted);
  auto* plain = new TestJob(false, true, &deleted);
  ASSERT_TRUE(display->Resume());
  ASSERT_TRUE(plain->Resume());
  CJobList list;
  BOOL started = FALSE, ended = TRUE;
  ASSERT_TRUE(list.Add(display, &started, &ended));
  EXPECT_TRUE(started);
  EXPECT_FALSE(ended);
  display->finish = true;
  WaitForEnd(*display);
  display->Release();  // the list's reference is the last but for the thread's
  ASSERT_TRUE(list.Add(plain, &started, &ended));
  EXPECT_FALSE(started);
  EXPECT_TRUE(ended) << "the finished display job was purged";
  EXPECT_EQ(deleted.load(), 1);
  EXPECT_EQ(list.FirstJob(), plain);
  plain->finish = true;
  WaitForEnd(*plain);
  BOOL endedAgain = FALSE;
  EXPECT_EQ(list.FirstJob(&endedAgain), nullptr) << "a finished only job is released";
  EXPECT_FALSE(endedAgain) << "a plain job ending is no display change";
  plain->Release();
  EXPECT_EQ(deleted.load(), 2);
}

// A job that writes samples into its owner (a calculation): its end leaves
// samples the views have not shown yet.
class DataJob : public TestJob {
 public:
  DataJob() : TestJob(false, true) {}
  BOOL TakeNewData() override { return pending.exchange(false) ? TRUE : FALSE; }
  std::atomic<bool> pending{true};
};

TEST_F(JobListTest, AJobEndingWithSamplesNotYetShownTellsItsEndButLetsADisplayJobStart) {
  // Through FirstJob (the views' poll) and through Add of a display job.
  for (const bool byAdd : {false, true}) {
    SCOPED_TRACE(byAdd ? "Add" : "FirstJob");
    auto* data = new DataJob;
    ASSERT_TRUE(data->Resume());
    CJobList list;
    ASSERT_TRUE(list.Add(data));
    data->finish = true;
    WaitForEnd(*data);
    if (byAdd) {
      auto* display = new TestJob(true, true);
      ASSERT_TRUE(display->Resume());
      BOOL started = FALSE, ended = TRUE;
      ASSERT_TRUE(list.Add(display, &started, &ended));
      EXPECT_TRUE(started) << "no display job was purged";
      EXPECT_FALSE(ended) << "the added job changes the display itself";
      display->finish = true;
      WaitForEnd(*display);
      display->Release();
    } else {
      BOOL ended = FALSE;
      EXPECT_EQ(list.FirstJob(&ended), nullptr);
      EXPECT_TRUE(ended) << "the samples it left must be shown";
      BOOL again = FALSE;
      list.FirstJob(&again);
      EXPECT_FALSE(again) << "its end is told once";
    }
    EXPECT_FALSE(data->pending) << "the purge took the job's last samples";
    data->Release();
  }
}

TEST_F(JobListTest, AnEndingOwnerStopsJobsThatMayBeCutShortAndHandsOverTheOthers) {
  std::atomic<int> deleted{0};
  auto* cut = new TestJob(false, true, &deleted);
  auto* keep = new TestJob(false, false, &deleted);
  ASSERT_TRUE(cut->Resume());
  ASSERT_TRUE(keep->Resume());
  CJobList document, session;
  document.Add(cut);
  document.Add(keep);
  cut->Release();
  keep->Release();
  document.WaitAllOrHandOver(&session);
  EXPECT_EQ(document.GetCount(), 0);
  EXPECT_EQ(deleted.load(), 1) << "the stop-at-exit job was stopped and released";
  ASSERT_EQ(session.GetCount(), 1);
  EXPECT_EQ(session.FirstJob(), keep);
  EXPECT_TRUE(keep->IsRunning());

  // At the session's end the dialog waits for it; the job finishing closes
  // the dialog on its next timer tick.
  yrel::platform::ManualClock clock;
  std::string shownName;
  Respond([&](HWND dialog) {
    char text[64] = {};
    GetDlgItemTextA(dialog, CRemainingOperationsDialog::kNameField, text, sizeof(text));
    shownName = text;
    keep->finish = true;
    WaitForEnd(*keep);
    clock.Advance(CRemainingOperationsDialog::kTimerPeriodMs);
    Pump();
    return IDOK;  // not pressed: the dialog has closed itself
  });
  session.WaitAll();
  EXPECT_EQ(shownName, "Saving cells.kqv");
  EXPECT_EQ(session.GetCount(), 0);
  EXPECT_EQ(deleted.load(), 2);
}

TEST_F(JobListTest, CancellingTheWaitStopsTheJob) {
  std::atomic<int> deleted{0};
  auto* job = new TestJob(false, false, &deleted);
  ASSERT_TRUE(job->Resume());
  CJobList list;
  list.Add(job);
  job->Release();
  Respond([](HWND) { return IDCANCEL; });
  list.WaitAll();
  EXPECT_EQ(deleted.load(), 1) << "stopped after the cancelled wait";
}

// A job that must not be cut short: it finishes on its own a little later,
// and tells whether a stop request ended it first.
class SlowJob : public CJobThread {
 public:
  SlowJob() { m_stopAtExit = false; }
  std::atomic<bool> cutShort{false};

 protected:
  DWORD Run() override {
    for (int i = 0; i < 100; ++i) {
      if (WaitForStopRequest(0)) {
        cutShort = true;
        return 0;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return 0;
  }
};

TEST_F(JobListTest, WithoutItsDialogTheWaitStillLetsTheJobFinish) {
  // The dialog's window cannot be made: its template names a control class
  // that does not exist (for this test's resource module only).
  static int module = 0;
  const HINSTANCE broken = reinterpret_cast<HINSTANCE>(&module);
  DialogTemplate unusable;
  unusable.caption = "Remaining Operations...";
  unusable.cx = 299, unusable.cy = 47;
  unusable.Add("NoSuchControlClass", "", CRemainingOperationsDialog::kNameField, 0, 10, 8, 220, 10);
  yrel::platform::AddDialogResource(broken, MAKEINTRESOURCE(kRemainingOperationsTemplate), unusable);
  CAfxResourceScope resources(broken);

  auto* job = new SlowJob;
  job->AddRef();  // the test reads the job after the list has let it go
  ASSERT_TRUE(job->Resume());
  CJobList list;
  list.Add(job);
  job->Release();
  Respond([](HWND) { return IDCANCEL; });  // no dialog may appear; were one shown, it would cancel
  list.WaitAll();
  EXPECT_TRUE(job->IsFinished());
  EXPECT_FALSE(job->cutShort) << "the job was stopped instead of waited for";
  job->Release();
}

// The owner of a finishing job: counts the notices the job posts to it.
int g_notices = 0;
constexpr UINT kJobDoneNotice = WM_USER + 41;
LRESULT CALLBACK NoticeWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kJobDoneNotice) {
    ++g_notices;
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// A job that posts its notice the moment it reports finished.
class NoticeJob : public TestJob {
 public:
  explicit NoticeJob(HWND owner) : TestJob(false, false), m_owner(owner) {}
  BOOL IsFinished() const override {
    if (!finish) return FALSE;
    if (!m_posted.exchange(true)) ::PostMessageA(m_owner, kJobDoneNotice, 0, 0);
    return TRUE;
  }

 private:
  HWND m_owner;
  mutable std::atomic<bool> m_posted{false};
};

TEST_F(JobListTest, TheTickThatClosesTheDialogHandlesWhatTheJobPostedFirst) {
  WNDCLASSA kind{};
  kind.lpfnWndProc = NoticeWindow;
  kind.lpszClassName = "JobListTestNoticeWindow";
  RegisterClassA(&kind);
  HWND owner = CreateWindowExA(0, kind.lpszClassName, "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(owner, nullptr);
  g_notices = 0;
  auto* job = new NoticeJob(owner);
  ASSERT_TRUE(job->Resume());
  int handledByTheTick = -1;
  Respond([&](HWND dialog) {
    job->finish = true;
    WaitForEnd(*job);
    // Only the timer's message, no pump of the test's own.
    ::SendMessageA(dialog, WM_TIMER, CRemainingOperationsDialog::kTimer, 0);
    handledByTheTick = g_notices;
    return IDOK;
  });
  CRemainingOperationsDialog dialog;
  EXPECT_FALSE(dialog.RunFor(job)) << "closed by the finished job, not by OK";
  EXPECT_EQ(handledByTheTick, 1);
  job->Release();
  DestroyWindow(owner);
}

TEST(RemainingOperationsDialog, TheBarFillsWithTheProgress) {
  struct Case {
    double progress;
    int inner, filled;
  } cases[] = {{0.0, 100, 0}, {1e-11, 100, 0}, {1e-9, 100, 1}, {0.5, 101, 51}, {1.0, 100, 100}, {2.0, 100, 100}};
  for (const Case& c : cases)
    EXPECT_EQ(CRemainingOperationsDialog::FilledWidth(c.progress, c.inner), c.filled) << c.progress;
}

}  // namespace
