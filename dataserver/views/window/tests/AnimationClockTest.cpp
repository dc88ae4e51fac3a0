// The animation clock steps a playing animation at its frame rate from its
// own thread and posts each new position to the view, which draws it on the
// user-interface thread; a late frame does not start a burst, and a source
// that stops playing stops the stepping.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "dataserver/document/tests/RecordingDocumentSupport.h"
#include "dataserver/views/modes/RecordingViewXY.h"
#include "dataserver/views/window/AnimationClock.h"
#include "dataserver/views/window/AnimationSource.h"
#include "dataserver/views/window/RegisterImageWindowViews.h"
#include "dataserver/views/window/WindowModeView.h"
#include "dataserver/views/window/tests/ViewTestSupport.h"
#include "platform/afx/FrameWnd.h"
#include "platform/base/ManualClock.h"
#include "platform/win/gdi/DisplayMetrics.h"

namespace {

// Counts its steps and notes the thread that made them. The clock's thread and the test share
// steps, time and stepThread, which Step changes under the lock; playing is atomic, so a test can
// switch it while the thread runs. The rate has no such protection and must be set before the
// clock starts.
class SteppingSource final : public IAnimationSource {
 public:
  BOOL IsPlaying() override { return playing.load(); }
  double GetFrameRate() override { return rate; }
  BOOL Step() override {
    std::lock_guard<std::mutex> guard(lock);
    ++steps;
    stepThread = std::this_thread::get_id();
    // The position runs 1, 2, 3, 0 and round again, so it stays within the four time points that
    // the fixture puts in the document.
    time = (time + 1) % 4;
    return TRUE;
  }
  void GetPosition(int* plane, int* t) override {
    std::lock_guard<std::mutex> guard(lock);
    *plane = 0, *t = time;
  }
  int Steps() {
    std::lock_guard<std::mutex> guard(lock);
    return steps;
  }
  std::atomic<bool> playing{true};
  double rate = 10;
  std::mutex lock;
  int steps = 0, time = 0;
  std::thread::id stepThread;
};

class AnimationClockTest : public RecordingDocumentTest {
 protected:
  void SetUp() override {
    RecordingDocumentTest::SetUp();
    // One fixed monitor of 1280 by 1024, so the window's placement does not depend on the machine
    // that runs the test.
    yrel::platform::SetDisplayMonitors({{{0, 0, 1280, 1024}, {0, 0, 1280, 1024}}});
    RegisterImageWindowViews();
    document_.SetSession(&session_);
    // The sizes are channels, time points, planes, lines and samples. The four time points match
    // the wrap in SteppingSource::Step.
    Fill(document_, 1, 4, 1, 6, 8);
    ASSERT_TRUE(document_.ViewManager().CreateImageWindow(kViewModeXY, TRUE, TRUE));
    auto* handle = dynamic_cast<CWindowModeView*>(document_.ViewManager().GetCurrentView());
    view_ = handle ? dynamic_cast<CRecordingViewXY*>(handle->GetView()) : nullptr;
    ASSERT_NE(view_, nullptr);
  }
  void TearDown() override {
    // The document is a member of the fixture, so closing its window must not delete it. This has
    // to be set before the frame is destroyed.
    document_.SetAutoDelete(FALSE);
    if (CFrameWnd* frame = document_.ViewManager().GetFrameWindow()) frame->DestroyWindow();
    // The factory is set through a static method, so it would otherwise carry over into the next
    // test.
    CImageWindowPart::SetFactory(nullptr);
    RecordingDocumentTest::TearDown();
  }
  // Empties the message queue without waiting for more. Positions posted by the clock reach the
  // view when this runs, which lets a test look at the view before and after the delivery.
  static void Pump() {
    MSG message{};
    while (::PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&message);
  }
  // Members are destroyed in reverse order, so the document goes before the session and the engine
  // declared above it.
  StoreGreyEngine engine_;
  SessionDouble session_;
  CRecordingDocument document_;
  CRecordingViewXY* view_ = nullptr;
};

}  // namespace

TEST_F(AnimationClockTest, PositionsArePostedAtTheFrameRateAndDrawnByTheView) {
  // Time moves just when the test calls Advance, so the step counts below do not depend on the
  // speed of the machine.
  yrel::platform::ManualClock clock;
  SteppingSource source;
  auto* animation = new CAnimationClock(&source, view_->m_hWnd);
  ASSERT_TRUE(animation->Sync());
  // Returns once the clock's thread is back in its timed wait. Until then a step may still be
  // under way, and neither the count nor stepThread could be relied on.
  ASSERT_TRUE(clock.WaitForTimedWaiters(1));
  EXPECT_EQ(source.Steps(), 1) << "the first frame at once";
  EXPECT_NE(source.stepThread, std::this_thread::get_id());
  EXPECT_EQ(view_->GetTimePosition(), 0) << "nothing is drawn from the clock's thread";
  Pump();
  EXPECT_EQ(view_->GetTimePosition(), 1);

  // The time to advance in milliseconds and the total of steps expected after it. The running time
  // is 60, 100, 200, 450, 549, 550 and 650 ms; 549 is 1 ms short of the frame that follows the one
  // at 450.
  struct Step {
    uint64_t advance;
    int steps;
    // 150 ms late at 450 ms: the frame due at 300 and the next one come at
    // once, then one frame every 100 ms from 450 on, not a burst.
  } steps[] = {{60, 1}, {40, 2}, {100, 3}, {250, 5}, {99, 5}, {1, 6}, {100, 7}};
  for (const Step& step : steps) {
    clock.Advance(step.advance);
    ASSERT_TRUE(clock.WaitForTimedWaiters(1));
    EXPECT_EQ(source.Steps(), step.steps) << "after " << step.advance << " ms";
  }
  // The six positions since the last Pump were posted without being drawn. After the queue is
  // emptied the view holds the newest one, 7 % 4 = 3.
  Pump();
  EXPECT_EQ(view_->GetTimePosition(), 7 % 4);

  source.playing = false;
  clock.Advance(100);
  ASSERT_TRUE(clock.WaitForTimedWaiters(1));
  // The count is taken after one more round has passed, so a step that was due when playing
  // changed is already in it. The next 400 ms would be time for four frames.
  const int stopped = source.Steps();
  clock.Advance(400);
  ASSERT_TRUE(clock.WaitForTimedWaiters(1));
  EXPECT_EQ(source.Steps(), stopped) << "a paused animation is not stepped";
  EXPECT_TRUE(animation->Sync()) << "not playing: the thread stops";
  EXPECT_FALSE(animation->IsRunning());
  // The thread has ended by now. It must not outlive this point, because the source and the manual
  // clock it uses are locals of the test.
  animation->Release();
}

TEST_F(AnimationClockTest, AThirdOfASecondPerFrameKeepsItsScheduleOverTenSeconds) {
  // Three frames a second: frame k is due at k / 3 s, to the millisecond,
  // and comes no sooner, however many frames went before.
  yrel::platform::ManualClock clock;
  SteppingSource source;
  source.rate = 3;
  // Without a window there is nobody to post to; this test looks at the step count alone.
  auto* animation = new CAnimationClock(&source, nullptr);
  ASSERT_TRUE(animation->Sync());
  ASSERT_TRUE(clock.WaitForTimedWaiters(1));
  ASSERT_EQ(source.Steps(), 1);
  uint64_t elapsed = 0;
  // Takes the time since the start and advances by the difference, so rounding in one frame's due
  // time does not add up over the others. The argument must not fall below the time already
  // reached, since the difference is unsigned.
  auto advanceTo = [&](uint64_t ms) {
    clock.Advance(ms - elapsed);
    elapsed = ms;
    return clock.WaitForTimedWaiters(1);
  };
  for (int k = 1; k <= 30; ++k) {
    // Rounds k * 1000 / 3 to the nearest millisecond: 1001 / 3 gives 333, 2001 / 3 gives 667 and
    // 3001 / 3 gives 1000.
    const uint64_t due = (k * 1000 + 1) / 3;
    // Looks 2 ms before and 1 ms after the due time. For k = 2 that is 665 ms with two steps and
    // 668 ms with three; the count is one ahead of k because the first frame came at time 0.
    ASSERT_TRUE(advanceTo(due - 2));
    EXPECT_EQ(source.Steps(), k) << "frame " << k << " before " << due << " ms";
    ASSERT_TRUE(advanceTo(due + 1));
    EXPECT_EQ(source.Steps(), k + 1) << "frame " << k << " at " << due << " ms";
  }
  source.playing = false;
  EXPECT_TRUE(animation->Sync());
  animation->Release();
}

TEST_F(AnimationClockTest, AStopAskedForBeforeTheFirstRoundStepsNothing) {
  yrel::platform::ManualClock clock;
  SteppingSource source;
  auto* animation = new CAnimationClock(&source, view_->m_hWnd);
  // The order is the point of the test: the stop is asked for between Create and Resume, so the
  // request is already there when the thread starts its first round.
  ASSERT_TRUE(animation->Create());
  ASSERT_TRUE(animation->RequestStop());
  ASSERT_TRUE(animation->Resume());
  EXPECT_EQ(animation->Stop(5000), 0u);
  EXPECT_EQ(source.Steps(), 0);
  animation->Release();
}
