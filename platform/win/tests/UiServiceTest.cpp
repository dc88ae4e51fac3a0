/*
 * Checks how message boxes are answered without a user and how work from other threads reaches the
 * main thread. Answers come from a script, from a responder function or from the box's default
 * button, and the calls are recorded until a test takes them. A call from a worker waits until the
 * main thread handles sent messages, either by peeking at its queue or through AnswerWaitingCalls.
 * The tests with workers therefore let the main thread answer before they join the worker. Script
 * and record are shared by the whole process, so the fixture resets them around the tests.
 */
#include <atomic>
#include <chrono>
#include <thread>

#include "platform/win/MessageBox.h"
#include "platform/win/ThreadQueue.h"
#include "platform/win/UiService.h"
#include "platform/win/tests/WinTestFixture.h"

namespace {

using yrel::platform::UiAnswer;
using yrel::platform::UiCall;

class UiServiceTest : public WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    yrel::platform::ClearUiScript();
    // The result is dropped on purpose: taking the calls empties the record, so the counts in a
    // test start at zero.
    yrel::platform::TakeUiCalls();
  }
  void TearDown() override {
    yrel::platform::ClearUiScript();
    WinTest::TearDown();
  }
};

TEST_F(UiServiceTest, ScriptedAnswersAreGivenInOrderAndEveryCallIsRecorded) {
  yrel::platform::SetUiScript({UiAnswer{IDNO}, UiAnswer{IDRETRY}});
  EXPECT_EQ(MessageBoxA(nullptr, "Save changes?", "Yrel", MB_YESNO | MB_ICONQUESTION), IDNO);
  EXPECT_EQ(MessageBoxA(nullptr, "Device busy", "Yrel", MB_ABORTRETRYIGNORE), IDRETRY);
  auto calls = yrel::platform::TakeUiCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].text, "Save changes?");
  EXPECT_EQ(calls[0].caption, "Yrel");
  EXPECT_EQ(calls[0].style, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
  EXPECT_TRUE(calls[0].scripted);
  EXPECT_TRUE(calls[0].fromMainThread);
  EXPECT_EQ(calls[1].text, "Device busy");
  // The calls were handed over by the first take, so a second one finds none.
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty());
}

TEST_F(UiServiceTest, WithoutAScriptAHeadlessBoxGivesItsDefaultButton) {
  struct Case {
    UINT style;
    int answer;
  };
  // The default button is counted from the left, and a style that names none means the first. With
  // MB_YESNOCANCEL | MB_DEFBUTTON3 the buttons are Yes, No and Cancel, so the answer is IDCANCEL.
  const Case cases[] = {{MB_OK, IDOK},
                        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
                        {MB_YESNO, IDYES},
                        {MB_YESNO | MB_DEFBUTTON2, IDNO},
                        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
                        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
                        {MB_RETRYCANCEL, IDRETRY}};
  for (auto& c : cases) EXPECT_EQ(MessageBoxA(nullptr, "text", nullptr, c.style), c.answer) << std::hex << c.style;
  auto calls = yrel::platform::TakeUiCalls();
  ASSERT_EQ(calls.size(), std::size(cases));
  EXPECT_FALSE(calls[0].scripted);
  // The first call passed a null caption, for which a message box uses "Error".
  EXPECT_EQ(calls[0].caption, "Error");
}

TEST_F(UiServiceTest, AResponderAnswersFromTheCall) {
  yrel::platform::SetUiResponder([](const UiCall& call) {
    return UiAnswer{call.text.find("?") != std::string::npos ? IDYES : IDOK};
  });
  EXPECT_EQ(MessageBoxA(nullptr, "Stop the scan?", "", MB_YESNO), IDYES);
  EXPECT_EQ(MessageBoxA(nullptr, "Done.", "", MB_OK), IDOK);
}

TEST_F(UiServiceTest, AWorkersQuestionWaitsForTheMainThreadsAnswer) {
  yrel::platform::SetUiScript({UiAnswer{IDNO}});
  std::atomic<int> answer{-1};
  std::thread worker([&] { answer = MessageBoxA(nullptr, "Overwrite?", "Yrel", MB_YESNO); });
  // The question is queued for the main thread; nothing answers it until the
  // main thread handles its messages.
  while (!(GetQueueStatus(QS_SENDMESSAGE) & QS_SENDMESSAGE)) std::this_thread::yield();
  EXPECT_EQ(answer.load(), -1);
  MSG msg;
  // Peeking delivers messages sent by other threads even when it removes nothing, so the box is
  // answered inside this call. It must come before the join, or both threads would wait for each
  // other.
  PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
  worker.join();
  EXPECT_EQ(answer.load(), IDNO);
  auto calls = yrel::platform::TakeUiCalls();
  ASSERT_EQ(calls.size(), 1u);
  // The flag tells which thread asked, not which one gave the answer.
  EXPECT_FALSE(calls[0].fromMainThread);
  EXPECT_EQ(calls[0].text, "Overwrite?");
}

TEST_F(UiServiceTest, AWorkersWorkRunsOnTheMainThreadWhileTheWorkerWaits) {
  const std::thread::id main = std::this_thread::get_id();
  std::atomic<bool> ranOnMain{false}, returned{false};
  std::thread worker([&] {
    // The work compares thread ids where it runs, so the flag becomes true just when that is the
    // main thread.
    yrel::platform::RunOnUiThread([&] { ranOnMain = std::this_thread::get_id() == main; });
    returned = true;
  });
  while (!(GetQueueStatus(QS_SENDMESSAGE) & QS_SENDMESSAGE)) std::this_thread::yield();
  EXPECT_FALSE(returned.load()) << "the worker waits until the main thread takes the work";
  MSG msg;
  PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
  worker.join();
  EXPECT_TRUE(ranOnMain.load());
  EXPECT_TRUE(returned.load());
  bool here = false;
  // A plain bool is enough here, because the work has finished on this same thread when the call
  // returns.
  yrel::platform::RunOnUiThread([&] { here = std::this_thread::get_id() == main; });
  EXPECT_TRUE(here) << "on the main thread the work runs at once";
}

TEST_F(UiServiceTest, AThreadWaitingForAWorkerWithoutALoopAnswersItsQuestion) {
  yrel::platform::SetUiScript({UiAnswer{IDRETRY}});
  MSG msg;
  PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);  // the main thread has its queue
  std::atomic<int> answer{-1};
  std::thread worker([&] { answer = MessageBoxA(nullptr, "Device busy", "Yrel", MB_RETRYCANCEL); });
  // The deadline turns a call that is never answered into a failed test instead of an endless
  // loop.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (answer == -1 && std::chrono::steady_clock::now() < giveUp) {
    yrel::platform::AnswerWaitingCalls();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Noted before the peek below, which would also answer the worker and so hide that
  // AnswerWaitingCalls did not.
  const bool answered = answer != -1;
  if (!answered) PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);  // let the worker go
  // The join precedes the assertion, since leaving the test with a joinable thread would end the
  // whole process.
  worker.join();
  ASSERT_TRUE(answered) << "the worker still waits for the main thread";
  EXPECT_EQ(answer.load(), IDRETRY);
  auto calls = yrel::platform::TakeUiCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_FALSE(calls[0].fromMainThread);

  // A thread that never had a queue is not given one: nothing would ever be
  // asked of it.
  bool hadQueue = true, hasQueue = true;
  std::thread([&] {
    hadQueue = yrel::platform::win::CurrentQueueIfAny() != nullptr;
    yrel::platform::AnswerWaitingCalls();
    hasQueue = yrel::platform::win::CurrentQueueIfAny() != nullptr;
  }).join();
  EXPECT_FALSE(hadQueue);
  EXPECT_FALSE(hasQueue);
}

}  // namespace
