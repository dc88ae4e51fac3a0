#include "diagram/window/TooltipWindow.h"

#include <gtest/gtest.h>

#include "dataserver/foundation/ErrorRegistry.h"
#include "diagram/module/PlotwerkErrors.h"
#include "platform/com/HResult.h"
#include "platform/win/InputState.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/TimerClock.h"

namespace {

class TooltipWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(StartPlotwerkErrors(), S_OK);
    yrel::platform::win::UseManualClock(5000);
    SetCursorPos(100, 100);
    tip.SetText("Peak\nat 488 nm");
  }
  void TearDown() override {
    tip.DestroyHandle();
    Drain();
    yrel::platform::win::UseRealClock();
    ClearRecordedError();
  }
  static void Drain() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }
  // ms of the test clock in 20 ms timer steps.
  static void Run(int ms) {
    for (int t = 0; t < ms; t += 20) {
      yrel::platform::win::AdvanceManualClock(20);
      Drain();
    }
  }
  // The pointer is read from the message being processed, as when the view
  // arms the tooltip from its mouse handler: take one message first.
  static void TakeAMessage() {
    PostMessageA(nullptr, WM_NULL, 0, 0);
    MSG msg;
    PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE);
  }
  void Arm() {
    TakeAMessage();
    ASSERT_EQ(tip.TrackArea(90, 90, 120, 120), S_OK);
  }

  CTooltipWindow tip;
};

TEST_F(TooltipWindowTest, WithoutDelayItShowsAtTheFirstTickBelowTheCursor) {
  tip.SetShowDelay(0);
  Arm();
  EXPECT_TRUE(tip.IsArmed());
  EXPECT_FALSE(tip.IsVisible());
  Run(20);
  ASSERT_TRUE(tip.IsVisible());
  EXPECT_EQ(tip.GetLeft(), 100);
  EXPECT_GE(tip.GetTop(), 100 + GetSystemMetrics(SM_CYCURSOR) - 32);
  EXPECT_GT(tip.GetWidth(), 6);
  EXPECT_GT(tip.GetHeight(), 4);
}

TEST_F(TooltipWindowTest, SmallMovesKeepTheWaitAndLargerOnesRestartIt) {
  Arm();
  Run(200);
  SetCursorPos(102, 98);  // within half the 4 x 4 tolerance
  Run(220);
  EXPECT_TRUE(tip.IsVisible());

  tip.Hide();
  Run(20);  // hidden while in the area: no reappearance
  EXPECT_FALSE(tip.IsVisible());
  SetCursorPos(200, 200);  // leaving the area ends the watching
  Run(20);
  EXPECT_FALSE(tip.IsArmed());

  SetCursorPos(100, 100);
  Arm();
  Run(200);
  SetCursorPos(103, 100);  // three pixels: the wait starts over
  Run(300);
  EXPECT_FALSE(tip.IsVisible());
  Run(140);
  EXPECT_TRUE(tip.IsVisible());
}

TEST_F(TooltipWindowTest, AButtonPressWhileWaitingEndsTheWatching) {
  Arm();
  Run(100);
  yrel::platform::InjectMouse(WM_LBUTTONDOWN, POINT{100, 100}, MK_LBUTTON);
  Run(20);
  EXPECT_FALSE(tip.IsArmed());
  Run(600);
  EXPECT_FALSE(tip.IsVisible());
  yrel::platform::InjectMouse(WM_LBUTTONUP, POINT{100, 100}, 0);
  Drain();
  Arm();
  EXPECT_TRUE(tip.IsArmed());
}

TEST_F(TooltipWindowTest, TheDisplayTimeHidesItOnceUnlessNegativeOrHuge) {
  struct Case {
    double displayTime;
    bool shownAfterTwoSeconds;
  } cases[] = {{1.0, false}, {1e10, true}, {-1, true}};
  for (const Case& c : cases) {
    CTooltipWindow window;
    window.SetText("annotation");
    window.SetShowDelay(0);
    window.SetDisplayTime(c.displayTime);
    TakeAMessage();
    ASSERT_EQ(window.TrackArea(90, 90, 120, 120), S_OK);
    Run(20);
    EXPECT_TRUE(window.IsVisible()) << c.displayTime;
    Run(2000);
    EXPECT_EQ(window.IsVisible() != FALSE, c.shownAfterTwoSeconds) << c.displayTime;
    window.DestroyHandle();
  }
}

TEST_F(TooltipWindowTest, TrackAreaDoesNothingWhenItCannotOrNeedNotWatch) {
  CTooltipWindow empty;
  EXPECT_EQ(empty.TrackArea(90, 90, 120, 120), S_OK);
  EXPECT_FALSE(empty.IsArmed());
  EXPECT_EQ(tip.TrackArea(120, 90, 120, 120), S_OK);
  EXPECT_EQ(tip.TrackArea(90, 120, 120, 90), S_OK);
  EXPECT_FALSE(tip.IsArmed());
  EXPECT_EQ(tip.GetHwnd(), nullptr);
  Arm();
  EXPECT_EQ(tip.TrackArea(0, 0, 10, 10), S_OK);  // already watching: the first area stays
  tip.SetShowDelay(0);
  Run(20);
  EXPECT_TRUE(tip.IsVisible());
}

TEST_F(TooltipWindowTest, NearTheDesktopsCornerItIsKeptOnScreen) {
  RECT desktop{};
  GetWindowRect(GetDesktopWindow(), &desktop);
  SetCursorPos(desktop.right - 2, desktop.bottom - 2);
  tip.SetShowDelay(0);
  TakeAMessage();
  ASSERT_EQ(tip.TrackArea(desktop.right - 10, desktop.bottom - 10, desktop.right, desktop.bottom), S_OK);
  Run(20);
  ASSERT_TRUE(tip.IsVisible());
  EXPECT_EQ(tip.GetRight(), desktop.right);
  EXPECT_EQ(tip.GetBottom(), desktop.bottom);
  EXPECT_LT(tip.GetLeft(), desktop.right - 2);
}

}  // namespace
