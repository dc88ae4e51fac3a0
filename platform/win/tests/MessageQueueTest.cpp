/*
 * Checks how a thread's message queue orders, filters, delivers and ends, for posted and sent
 * messages, quit requests, timers and painting. The usual path is to make a recording window,
 * drain what its creation queued, then post or send and compare what PeekMessageA or GetMessageA
 * returns or what the recorder logged. Timers run on a manual clock that the tests advance, so a
 * timer comes due only when a test says so. Tests with a second thread wait on atomics until its
 * window, queue or timer exists, and join it before they end.
 */
#include <atomic>
#include <thread>

#include "platform/win/TimerClock.h"
#include "platform/win/tests/WinTestFixture.h"

using yrel::platform::win::AdvanceManualClock;
using yrel::testing::RecordedMessage;

namespace {

using MessageQueueTest = WinTest;

TEST_F(MessageQueueTest, PrivateMessagesArriveExactlyAsPostedAndInOrder) {
  HWND hwnd = Make();
  DrainQueue();
  struct Case {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };
  // The values include -1 and 0xFFFFFFFF, so a parameter cut short or changed in sign on the way
  // would show.
  const Case cases[] = {{1025, 7, 0x12345678}, {1026, 0, -1}, {1028, 0xFFFFFFFFu, 3}, {1029, 32, 0}, {1125, 42, 99},
                        {WM_USER + 100, 1, 2}};
  for (auto& c : cases) ASSERT_TRUE(PostMessageA(hwnd, c.message, c.wParam, c.lParam));
  for (auto& c : cases) {
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, hwnd);
    EXPECT_EQ(msg.message, c.message);
    EXPECT_EQ(msg.wParam, c.wParam);
    EXPECT_EQ(msg.lParam, c.lParam);
  }
  MSG msg;
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessageQueueTest, PeekWithoutRemovingLeavesTheMessageAndFiltersSelectByRange) {
  HWND hwnd = Make();
  DrainQueue();
  PostMessageA(hwnd, 1025, 1, 0);
  PostMessageA(hwnd, 1029, 2, 0);
  MSG msg;
  // The filter passes over the older 1025. The same peek with PM_REMOVE then finds 1029 again,
  // which shows that this one left it in the queue.
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 1029, 1029, PM_NOREMOVE));
  EXPECT_EQ(msg.wParam, 2u);
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 1029, 1029, PM_REMOVE));
  // A range of 0 to 0 means no filter, so the skipped 1025 comes out now.
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, 1025u);
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessageQueueTest, DispatchCallsTheWindowProcedureWithTheMessage) {
  HWND hwnd = Make();
  DrainQueue();
  recorder().Clear();
  PostMessageA(hwnd, 1125, 5, 6);
  MSG msg;
  ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
  DispatchMessageA(&msg);
  auto log = recorder().Log();
  // One entry only: neither taking nor dispatching a private message adds others.
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].message, 1125u);
  EXPECT_EQ(log[0].wParam, 5u);
  EXPECT_EQ(log[0].lParam, 6);
}

TEST_F(MessageQueueTest, AMouseMessageTakenLetsItsWindowChooseTheCursorFirstUnlessTheMouseIsCaptured) {
  HWND hwnd = Make();
  DrainQueue();
  const struct {
    const char* name;
    UINT message;
    bool captured, asks;
  } cases[] = {
      {"a move", WM_MOUSEMOVE, false, true},       {"a press", WM_LBUTTONDOWN, false, true},
      {"a release", WM_RBUTTONUP, false, true},    {"a move under capture", WM_MOUSEMOVE, true, false},
      {"a wheel turn", WM_MOUSEWHEEL, false, false}, {"a private message", WM_USER + 7, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.captured) SetCapture(hwnd);
    recorder().Clear();
    PostMessageA(hwnd, c.message, 0, MAKELPARAM(5, 6));
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    DispatchMessageA(&msg);
    // Ends the capture before the next case; without a capture it has nothing to release.
    ReleaseCapture();
    std::vector<RecordedMessage> log;
    // Capture changes come from the test's own SetCapture and ReleaseCapture, so they are left out
    // of the count.
    for (const RecordedMessage& m : recorder().Log())
      if (m.message != WM_CAPTURECHANGED) log.push_back(m);
    ASSERT_EQ(log.size(), c.asks ? 2u : 1u);
    if (c.asks) {
      EXPECT_EQ(log[0].message, static_cast<UINT>(WM_SETCURSOR));
      EXPECT_EQ(log[0].wParam, reinterpret_cast<WPARAM>(hwnd));
      // The low word says where the mouse is, the high word which mouse message caused the
      // question.
      EXPECT_EQ(log[0].lParam, MAKELPARAM(HTCLIENT, c.message));
    }
    EXPECT_EQ(log.back().message, c.message);
  }
}

TEST_F(MessageQueueTest, EachSystemCursorIsItsOwnHandle) {
  const HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW), wait = LoadCursorA(nullptr, IDC_WAIT);
  EXPECT_NE(arrow, wait);
  EXPECT_EQ(LoadCursorA(nullptr, IDC_WAIT), wait) << "one handle per cursor";
  EXPECT_EQ(LoadCursorA(nullptr, MAKEINTRESOURCEA(7)), arrow) << "no system cursor: the arrow";
  SetCursor(wait);
  EXPECT_EQ(GetCursor(), wait);
  // Puts the arrow back, so the wait cursor does not stay set after this test.
  SetCursor(arrow);
}

TEST_F(MessageQueueTest, PostingToADestroyedWindowFails) {
  HWND hwnd = Make();
  DestroyWindow(hwnd);
  EXPECT_FALSE(PostMessageA(hwnd, 1025, 0, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  // Sending to a window that is gone returns 0 and does not block.
  EXPECT_EQ(SendMessageA(hwnd, WM_USER, 0, 0), 0);
}

TEST_F(MessageQueueTest, SendMessageOnTheSameThreadCallsTheProcedureDirectly) {
  HWND hwnd = Make();
  // The answer mixes both parameters, 4 * 10 + 2 = 42, so the result shows that each arrived and
  // that the return value came back.
  recorder().Answer(WM_USER + 5, [](HWND, WPARAM w, LPARAM l) { return static_cast<LRESULT>(w * 10 + l); });
  EXPECT_EQ(SendMessageA(hwnd, WM_USER + 5, 4, 2), 42);
}

TEST_F(MessageQueueTest, SendMessageAcrossThreadsBlocksUntilTheTargetThreadHandlesIt) {
  std::atomic<HWND> workerWindow{nullptr};
  std::atomic<DWORD> handledOn{0};
  std::atomic<bool> release{false};
  recorder().Answer(WM_USER + 7, [&](HWND, WPARAM w, LPARAM) {
    // Taken inside the handler, so it tells which thread ran the window procedure.
    handledOn = yrel::platform::CurrentQueueThreadId();
    return static_cast<LRESULT>(w + 1);
  });
  std::thread worker([&] {
    workerWindow = yrel::testing::MessageRecorder::Create(nullptr, WS_POPUP);
    MSG msg;
    // Handle sent messages until told to stop (the loop sees no posted messages).
    while (!release) {
      // PeekMessageA runs messages sent from other threads while it looks, even when it has
      // nothing to return.
      PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE);
      std::this_thread::yield();
    }
    // A window can be destroyed only by the thread that made it, so the worker does this itself.
    DestroyWindow(workerWindow);
  });
  while (!workerWindow) std::this_thread::yield();
  LRESULT result = SendMessageA(workerWindow, WM_USER + 7, 41, 0);
  EXPECT_EQ(result, 42);
  EXPECT_NE(handledOn.load(), yrel::platform::CurrentQueueThreadId());
  // Set only after the send has returned; earlier, the worker could leave its loop and destroy the
  // window before handling the message.
  release = true;
  worker.join();
}

TEST_F(MessageQueueTest, ASenderWaitingForAnotherThreadStillHandlesMessagesSentToIt) {
  HWND mine = Make();
  std::atomic<HWND> workerWindow{nullptr};
  std::atomic<bool> release{false};
  // The worker, while handling our message, sends one back to our window.
  recorder().Answer(WM_USER + 8, [&](HWND, WPARAM, LPARAM) { return SendMessageA(mine, WM_USER + 9, 0, 0) + 1; });
  recorder().Answer(WM_USER + 9, [](HWND, WPARAM, LPARAM) { return static_cast<LRESULT>(100); });
  std::thread worker([&] {
    workerWindow = yrel::testing::MessageRecorder::Create(nullptr, WS_POPUP);
    MSG msg;
    while (!release) {
      PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE);
      std::this_thread::yield();
    }
    DestroyWindow(workerWindow);
  });
  while (!workerWindow) std::this_thread::yield();
  // The worker's handler gets 100 from this thread's window and adds 1. This thread must therefore
  // run WM_USER + 9 while it waits here; otherwise both threads would wait for each other forever.
  EXPECT_EQ(SendMessageA(workerWindow, WM_USER + 8, 0, 0), 101);
  release = true;
  worker.join();
}

TEST_F(MessageQueueTest, ThreadMessagesReachTheThreadWithoutAWindow) {
  std::atomic<DWORD> workerId{0};
  // Needs no lock: the worker alone fills it, and it is read only after the join.
  std::vector<MSG> received;
  std::thread worker([&] {
    MSG msg;
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);  // makes the queue
    // Published after the peek above, so the queue exists by the time the main thread posts to
    // this id.
    workerId = yrel::platform::CurrentQueueThreadId();
    while (GetMessageA(&msg, nullptr, 0, 0)) received.push_back(msg);
  });
  while (!workerId) std::this_thread::yield();
  EXPECT_TRUE(PostThreadMessageA(workerId, 1038, 3, 4));
  // WM_QUIT makes GetMessageA return 0, which ends the worker's loop and lets the join finish.
  EXPECT_TRUE(PostThreadMessageA(workerId, WM_QUIT, 0, 0));
  worker.join();
  ASSERT_GE(received.size(), 1u);
  EXPECT_EQ(received[0].hwnd, nullptr);
  EXPECT_EQ(received[0].message, 1038u);
  EXPECT_EQ(received[0].wParam, 3u);
  // No thread has this id, so the post must fail.
  EXPECT_FALSE(PostThreadMessageA(0x7FFFFFF0, 1, 0, 0));
}

TEST_F(MessageQueueTest, QuitComesAfterThePostedMessagesAndEndsGetMessage) {
  HWND hwnd = Make();
  DrainQueue();
  PostMessageA(hwnd, 1025, 0, 0);
  // Quit waits until the posted messages are gone: 1026 is posted after it and still comes first.
  // The exit code 3 then arrives as wParam.
  PostQuitMessage(3);
  PostMessageA(hwnd, 1026, 0, 0);
  MSG msg;
  ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, 1025u);
  ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, 1026u);
  EXPECT_FALSE(GetMessageA(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(MessageQueueTest, RegisteredMessagesAreSharedByNameWithoutCase) {
  UINT quit = RegisterWindowMessageA("YREL_QUIT");
  // Registered messages have the range 0xC000 to 0xFFFF to themselves, apart from the WM_USER and
  // WM_APP numbers.
  EXPECT_GE(quit, 0xC000u);
  EXPECT_LE(quit, 0xFFFFu);
  EXPECT_EQ(RegisterWindowMessageA("yrel_quit"), quit);
  EXPECT_NE(RegisterWindowMessageA("YREL_OPEN_FILE"), quit);
  EXPECT_EQ(RegisterWindowMessageA(""), 0u);
}

TEST_F(MessageQueueTest, MessageFiltersSeeAndCanEatMessages) {
  HWND hwnd = Make();
  DrainQueue();
  // Static because the filter captures nothing and so can be passed as a plain function. It is
  // cleared for the case that the test runs more than once.
  static std::vector<UINT> seen;
  seen.clear();
  auto filter = [](MSG* msg, void*) {
    seen.push_back(msg->message);
    // Returning true eats the message: the filter sees all three, but the loop below gets only
    // 1025 and 1029.
    return msg->message == 1026u;
  };
  yrel::platform::AddMessageFilter(filter, nullptr);
  PostMessageA(hwnd, 1025, 0, 0);
  PostMessageA(hwnd, 1026, 0, 0);
  PostMessageA(hwnd, 1029, 0, 0);
  std::vector<UINT> taken;
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) taken.push_back(msg.message);
  // Removed with the same function and context it was added with, so it does not go on eating
  // messages in later tests.
  yrel::platform::RemoveMessageFilter(filter, nullptr);
  EXPECT_EQ(seen, (std::vector<UINT>{1025, 1026, 1029}));
  EXPECT_EQ(taken, (std::vector<UINT>{1025, 1029}));
}

TEST_F(MessageQueueTest, WindowTimersFireOnTheTestClockOnlyWhenDue) {
  HWND hwnd = Make();
  DrainQueue();
  ASSERT_EQ(SetTimer(hwnd, 3627, 100, nullptr), 3627u);
  MSG msg;
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
  // One millisecond short of the period of 100; the next step of 1 makes the timer due exactly.
  AdvanceManualClock(99);
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
  AdvanceManualClock(1);
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
  EXPECT_EQ(msg.hwnd, hwnd);
  EXPECT_EQ(msg.wParam, 3627u);
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
  // A long pause gives one WM_TIMER, not one per missed period.
  AdvanceManualClock(1000);
  EXPECT_TRUE(PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
  EXPECT_TRUE(KillTimer(hwnd, 3627));
  AdvanceManualClock(1000);
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
  // The timer is already gone, so a second kill reports failure.
  EXPECT_FALSE(KillTimer(hwnd, 3627));
}

TEST_F(MessageQueueTest, TimersComeAfterPostedMessages) {
  HWND hwnd = Make();
  DrainQueue();
  SetTimer(hwnd, 1, 50, nullptr);
  // The timer is 10 ms overdue before 1025 is posted, yet the posted message is still handed out
  // first.
  AdvanceManualClock(60);
  PostMessageA(hwnd, 1025, 0, 0);
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, 1025u);
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
  KillTimer(hwnd, 1);
}

TEST_F(MessageQueueTest, ThreadTimerWithACallbackRunsItOnDispatch) {
  // Static because the callback captures nothing and can report only through variables that
  // outlive the call.
  static int calls;
  static UINT_PTR calledId;
  calls = 0;
  // Without a window the id passed in is not used; the returned one names the timer and is needed
  // to kill it.
  UINT_PTR id = SetTimer(nullptr, 0, 200, [](HWND, UINT message, UINT_PTR timer, DWORD) {
    if (message == WM_TIMER) ++calls;
    calledId = timer;
  });
  ASSERT_NE(id, 0u);
  AdvanceManualClock(200);
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.hwnd, nullptr);
  // The callback runs here, on dispatch; taking the message out of the queue does not call it.
  DispatchMessageA(&msg);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(calledId, id);
  EXPECT_TRUE(KillTimer(nullptr, id));
}

TEST_F(MessageQueueTest, GetMessageWaitsForATimerUntilTheClockIsAdvanced) {
  std::atomic<bool> gotTimer{false};
  std::atomic<bool> ready{false};
  std::thread worker([&] {
    UINT_PTR id = SetTimer(nullptr, 0, 500, nullptr);
    // Set after the timer has started. If the clock moved on before that, the 500 ms would be
    // spent and the worker would wait forever.
    ready = true;
    MSG msg;
    if (GetMessageA(&msg, nullptr, 0, 0) && msg.message == WM_TIMER) gotTimer = true;
    KillTimer(nullptr, id);
  });
  while (!ready) std::this_thread::yield();
  // The clock has not moved yet, so the timer cannot be due however long the worker has been
  // running.
  EXPECT_FALSE(gotTimer.load());
  AdvanceManualClock(500);
  worker.join();
  EXPECT_TRUE(gotTimer.load());
}

// A handler that takes longer than its timer's period (a starved machine,
// here the test clock moved on inside the handler) leaves the timer due one
// period after the handling ended, so a loop draining the queue until it is
// empty ends after the one WM_TIMER.
TEST_F(MessageQueueTest, ATimerHandledForLongerThanItsPeriodLetsADrainEndAndComesAPeriodAfterTheHandling) {
  static int handled;
  constexpr UINT kPeriodMs = 100;
  // Longer than two periods, so a timer that counted from its old due time would be due again as
  // soon as the handler returned.
  constexpr UINT kHandlingMs = 250;
  struct Case {
    const char* name;
    bool ofWindow;  // handled by the window procedure, else by a thread timer's callback
  };
  const Case cases[] = {{"window timer", true}, {"thread timer with a callback", false}};
  HWND hwnd = Make();
  // Serves the window timer case; the thread timer's callback below does the same work itself.
  recorder().Answer(WM_TIMER, [](HWND, WPARAM, LPARAM) -> LRESULT {
    ++handled;
    AdvanceManualClock(kHandlingMs);
    return 0;
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrainQueue();
    handled = 0;
    UINT_PTR id = c.ofWindow ? SetTimer(hwnd, 41, kPeriodMs, nullptr)
                             : SetTimer(nullptr, 0, kPeriodMs, [](HWND, UINT, UINT_PTR, DWORD) {
                                 ++handled;
                                 AdvanceManualClock(kHandlingMs);
                               });
    ASSERT_NE(id, 0u);
    HWND owner = c.ofWindow ? hwnd : nullptr;
    AdvanceManualClock(kPeriodMs);
    int rounds = 0;
    MSG msg;
    // The limit of 20 ends the loop even if the timer is due again after every handling, so the
    // test fails on the count and does not hang.
    while (rounds < 20 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      DispatchMessageA(&msg);
      ++rounds;
    }
    EXPECT_EQ(rounds, 1);
    EXPECT_EQ(handled, 1);
    // With the timer set at 0, it fires at 100 and its handling ends at 350. It is next due at
    // 450, so 449 must still give nothing.
    AdvanceManualClock(kPeriodMs - 1);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
    AdvanceManualClock(1);
    // Taken but not dispatched, so the handler does not run and move the clock again.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, owner);
    EXPECT_EQ(msg.wParam, id);
    EXPECT_TRUE(KillTimer(owner, id));
  }
}

TEST_F(MessageQueueTest, InvalidatedWindowsGetPaintAfterPostedMessagesAndBeginPaintValidates) {
  HWND hwnd = Make(nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  DrainQueue();
  RECT part{5, 5, 20, 20};
  InvalidateRect(hwnd, &part, TRUE);
  PostMessageA(hwnd, 1025, 0, 0);
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, 1025u);
  // Paint requests are handed out only once no posted message is left, though the area was
  // invalidated first.
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_PAINT));
  RECT update;
  // Taking WM_PAINT leaves the update area in place; BeginPaint is what clears it.
  EXPECT_TRUE(GetUpdateRect(hwnd, &update, FALSE));
  EXPECT_EQ(update.left, 5);
  EXPECT_EQ(update.bottom, 20);
  PAINTSTRUCT ps;
  BeginPaint(hwnd, &ps);
  EXPECT_EQ(ps.rcPaint.right, 20);
  EndPaint(hwnd, &ps);
  EXPECT_FALSE(GetUpdateRect(hwnd, &update, FALSE));
  // With the area validated, no further WM_PAINT is made. Without BeginPaint the queue would keep
  // offering one.
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

}  // namespace

// F1 translated asks the window with the keyboard for help; a control's
// default procedure passes the request to its parent, naming itself.
TEST_F(MessageQueueTest, F1AsksTheFocusWindowForHelpAndAControlPassesItToItsParent) {
  HWND top = Make();
  // For a child window the menu argument is its control id, here 42, which the help request must
  // carry.
  HWND edit = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 10, 10, 100, 20, top, reinterpret_cast<HMENU>(42),
                              nullptr, nullptr);
  ASSERT_TRUE(edit);
  DrainQueue();
  int helped = 0;
  HWND named = nullptr;
  int control = 0;
  recorder().Answer(WM_HELP, [&](HWND hwnd, WPARAM, LPARAM lParam) -> LRESULT {
    if (hwnd != top) return 0;
    const auto* info = reinterpret_cast<const HELPINFO*>(lParam);
    // Copied out here, because the structure belongs to the sender and is used only while the
    // message is handled.
    ++helped, named = static_cast<HWND>(info->hItemHandle), control = info->iCtrlId;
    return TRUE;
  });
  for (WPARAM key : {WPARAM{VK_F1}, WPARAM{'A'}}) {
    PostMessageA(edit, WM_KEYDOWN, key, 1);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
    // Translation is the step that turns F1 into a help request; the letter A goes the same way
    // and must not cause one.
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
    DrainQueue();
  }
  EXPECT_EQ(helped, 1) << "F1 once, and no other key";
  EXPECT_EQ(named, edit);
  EXPECT_EQ(control, 42);
  // The answer refers to this test's local variables, so it is removed before they go out of
  // scope.
  recorder().ClearAnswers();
  DestroyWindow(edit);
}
