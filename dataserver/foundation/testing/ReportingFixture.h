#pragma once
// Fixture of the reporting tests: an application object, every box answered
// by `answer` and recorded, and a main frame that shows posted texts.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "dataserver/foundation/DarvoApp.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UiService.h"
#include "platform/win/WinUser.h"

class ReportingTest : public ::testing::Test {
 public:
  static void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }

 protected:
  void SetUp() override {
    yrel::platform::TakeUiCalls();
    yrel::platform::SetUiResponder([this](const yrel::platform::UiCall&) {
      yrel::platform::UiAnswer a;
      a.result = answer.load();
      return a;
    });
    app = std::make_unique<CDarvoApp>();
  }
  void TearDown() override {
    if (frame) DestroyWindow(frame);
    Pump();
    app.reset();
    yrel::platform::ClearUiScript();
    yrel::platform::TakeUiCalls();
  }

  void MakeMainFrame() {
    static bool registered = false;
    if (!registered) {
      WNDCLASSA wc{};
      wc.lpfnWndProc = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message == kPostedTextMessage) return OnPostedText(lParam);
        return DefWindowProcA(hwnd, message, wParam, lParam);
      };
      wc.lpszClassName = "CoreTestMainFrame";
      registered = RegisterClassA(&wc) != 0;
    }
    frame = CreateWindowExA(0, "CoreTestMainFrame", "", 0, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(frame, nullptr);
    app->SetMainFrame(frame);
  }

  // Every dialog is answered by `respond` while it is live; other boxes get OK.
  static void Respond(std::function<int(HWND)> respond) {
    yrel::platform::SetUiResponder([respond](const yrel::platform::UiCall& call) {
      yrel::platform::UiAnswer answer;
      answer.result = call.kind == yrel::platform::UiKind::Dialog ? respond(call.window) : IDOK;
      return answer;
    });
  }

  // Runs `work` on a worker thread while the main thread keeps its queue
  // going (a worker's box is answered there).
  static void RunOnWorker(const std::function<void()>& work) {
    std::atomic<bool> done{false};
    std::thread worker([&] {
      work();
      done = true;
    });
    auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done && std::chrono::steady_clock::now() < limit) {
      Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    worker.join();
    Pump();
  }

  std::unique_ptr<CDarvoApp> app;
  std::atomic<int> answer{IDOK};
  HWND frame = nullptr;
};
