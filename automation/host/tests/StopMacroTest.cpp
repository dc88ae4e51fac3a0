// The stop-macro window and thread: the tick rule tick by tick and on the thread's timer,
// thread messages 1036-1038, the Stop button, the window's own position key,
// shutdown with a macro running, and the link that a thread outliving the
// application's wait finds cleared.
#include "automation/host/tests/HostFixture.h"

#include <chrono>
#include <thread>

#include "automation/VobrinResource.h"
#include "automation/core/SettingsRegistry.h"
#include "automation/host/StopMacroThread.h"

namespace stop_macro {

// Sanitized, the toolkit's font cache of the stop thread, which draws its
// window's texts, is reported as left when the thread ends (not yet mended):
// the tests that show the window there look for it unsanitized only.
#if defined(__SANITIZE_ADDRESS__)
#define SKIP_WHERE_THE_STOP_THREAD_DRAWS() GTEST_SKIP() << "the stop thread's font cache is left under the sanitizers"
#else
#define SKIP_WHERE_THE_STOP_THREAD_DRAWS() (void)0
#endif

using namespace kqv::testing;

// Waits in real time (the stop thread runs beside the test) for a condition.
template <class Condition>
bool Eventually(Condition&& condition) {
  for (int i = 0; i < 1000; ++i) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return condition();
}

class StopMacro : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    if (HasFatalFailure()) return;
    KqvSetRegistryDword("Vobrin\\Settings", "DisableStopThread", 0);
    Start();
  }
  void TearDown() override {
    yrel::vba::SetMacroRunning(false);
    HostTest::TearDown();
    if (ui) DestroyWindow(ui);
  }
  // The user interface hands over its window: the stop thread starts.
  void Parent() {
    ui = CreateWindowExA(0, "Static", "ui", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(app->SetParentWindowHandle(ui));
    ASSERT_TRUE(app->GetStopMacroThread());
    ASSERT_TRUE(Eventually([&] { return StopWindow() != nullptr; }));
  }
  HWND StopWindow() const { return FindWindowA(nullptr, "Stop Macros"); }

  HWND ui = nullptr;
};

TEST_F(StopMacro, TheWindowShowsAfterFiveTicksOfARunningMacroAndHidesAtTheFirstWithout) {
  auto link = std::make_shared<CStopMacroLink>(app.get());
  CStopMacro window(link, nullptr);
  ASSERT_TRUE(window.CreateModeless());
  struct Tick {
    bool running;
    LONG ticks;
    bool visible;
  };
  const std::vector<Tick> ticks = {
      {true, 1, false}, {true, 2, false}, {true, 3, false}, {true, 4, false}, {true, 5, true},
      {true, 6, true},  {false, 0, false}, {true, 1, false}, {false, 0, false},
  };
  for (size_t i = 0; i < ticks.size(); ++i) {
    yrel::vba::SetMacroRunning(ticks[i].running);
    window.OnTick();
    EXPECT_EQ(window.GetRunningTicks(), ticks[i].ticks) << "tick " << i;
    EXPECT_EQ(IsWindowVisible(window.m_hWnd) != FALSE, ticks[i].visible) << "tick " << i;
  }
  // A cleared link: no application is asked, nothing changes.
  link->Clear();
  yrel::vba::SetMacroRunning(true);
  const int stops = yrel::vba::StopRequests();
  window.OnTick();
  EXPECT_EQ(window.GetRunningTicks(), 0);
  EXPECT_FALSE(link->MacroRunning());
  link->CancelMacros();
  EXPECT_EQ(yrel::vba::StopRequests(), stops);
  window.DestroyWindow();
}

TEST_F(StopMacro, TheThreadsTimerRunsTheRuleAndItsMessagesAndButtonStopMacros) {
  SKIP_WHERE_THE_STOP_THREAD_DRAWS();
  ASSERT_NO_FATAL_FAILURE(Parent());
  HWND window = StopWindow();
  CStopMacro* stop = app->GetStopMacroThread()->GetWindow();
  ASSERT_TRUE(stop);
  EXPECT_FALSE(IsWindowVisible(window));
  // The window's own timer, on the real clock: shown only from the fifth tick with a running macro.
  yrel::vba::SetMacroRunning(true);
  EXPECT_TRUE(Eventually([&] { return IsWindowVisible(window) != FALSE; }));
  EXPECT_GE(stop->GetRunningTicks(), 5);
  yrel::vba::SetMacroRunning(false);
  EXPECT_TRUE(Eventually([&] { return !IsWindowVisible(window); }));
  EXPECT_EQ(stop->GetRunningTicks(), 0);

  const DWORD thread = app->GetStopMacroThread()->m_nThreadID;
  ASSERT_TRUE(PostThreadMessageA(thread, kStopWindowShow, 0, 0));
  EXPECT_TRUE(Eventually([&] { return IsWindowVisible(window) != FALSE; }));
  ASSERT_TRUE(PostThreadMessageA(thread, kStopWindowHide, 0, 0));
  EXPECT_TRUE(Eventually([&] { return !IsWindowVisible(window); }));

  yrel::vba::SetMacroRunning(true);
  const int before = yrel::vba::StopRequests();
  ASSERT_TRUE(PostThreadMessageA(thread, kStopAllMacros, 0, 0));
  EXPECT_TRUE(Eventually([&] { return yrel::vba::StopRequests() == before + 1; }));
  EXPECT_FALSE(app->MacroRunning());
  // The Stop button: stops the macros and leaves the window open.
  PostMessageA(window, WM_COMMAND, IDC_STOPMACRO_STOP, 0);
  EXPECT_TRUE(Eventually([&] { return yrel::vba::StopRequests() == before + 2; }));
  EXPECT_TRUE(IsWindow(window));
}

// The window is made hidden and takes no activation: handing the interface's
// window over leaves the active window and the interface's last active
// pop-up as they were, whenever the thread gets to make its window.
TEST_F(StopMacro, HandingTheWindowOverLeavesTheActiveWindowAndTheLastActivePopUpAsTheyWere) {
  ui = CreateWindowExA(0, "Static", "ui", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr, nullptr,
                       nullptr);
  HWND popup = CreateWindowExA(0, "Static", "pop-up", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, ui, nullptr, nullptr, nullptr);
  SetActiveWindow(ui);
  SetActiveWindow(popup);
  ASSERT_EQ(GetLastActivePopup(ui), popup);
  ASSERT_TRUE(app->SetParentWindowHandle(ui));
  ASSERT_TRUE(app->GetStopMacroThread());
  ASSERT_TRUE(Eventually([&] { return StopWindow() != nullptr; }));
  // Answered from the thread's message loop only, so after its window is made whole.
  SendMessageA(StopWindow(), WM_NULL, 0, 0);
  EXPECT_FALSE(IsWindowVisible(StopWindow()));
  EXPECT_EQ(GetActiveWindow(), popup);
  EXPECT_EQ(GetLastActivePopup(ui), popup);
  DestroyWindow(popup);
}

TEST_F(StopMacro, ShutdownWithAMacroRunningStopsItEndsTheThreadAndKeepsThePositionUnderItsOwnKey) {
  SKIP_WHERE_THE_STOP_THREAD_DRAWS();
  KqvSetRegistryDword("UI\\WindowPositions\\LaserDlg", "Left", 12345);
  ASSERT_NO_FATAL_FAILURE(Parent());
  HWND window = StopWindow();
  SetWindowPos(window, nullptr, 210, 120, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  yrel::vba::SetMacroRunning(true);
  const int before = yrel::vba::StopRequests();
  const auto start = std::chrono::steady_clock::now();
  app->StopStopMacroThread();  // as shutdown does, after the projects closed
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4)) << "the thread ended within the wait";
  EXPECT_EQ(yrel::vba::StopRequests(), before + 1) << "message 1038 first";
  EXPECT_FALSE(app->MacroRunning());
  EXPECT_FALSE(IsWindow(window));
  EXPECT_FALSE(app->IsStopMacroThreadWanted());
  EXPECT_EQ(KqvGetRegistryDword("UI\\WindowPositions\\StopMacroDlg", "Left"), 210u);
  EXPECT_EQ(KqvGetRegistryDword("UI\\WindowPositions\\LaserDlg", "Left"), 12345u) << "the laser dialog's place is its own";
}

TEST_F(StopMacro, WithDisableStopThreadNoThreadStartsAndShutdownDoesNotWait) {
  KqvSetRegistryDword("Vobrin\\Settings", "DisableStopThread", 1);
  app->ExitInstance();
  app.reset();
  app = std::make_unique<CKqvVbaApp>();
  Start();
  ui = CreateWindowExA(0, "Static", "ui", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(app->SetParentWindowHandle(ui));
  EXPECT_FALSE(app->GetStopMacroThread());
  EXPECT_EQ(FindWindowA(nullptr, "Stop Macros"), nullptr);
  KqvSetRegistryDword("Vobrin\\Settings", "DisableStopThread", 0);
}

}  // namespace stop_macro
