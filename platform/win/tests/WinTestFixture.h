/*
 * SetUp counts the live windows, Make notes each window it creates, and TearDown destroys those
 * still alive and expects the first count again. A derived fixture must run this SetUp before
 * making windows. A window made by another call has to be destroyed by its test or added to
 * created_.
 */
#pragma once
// The fixture of the window-layer tests: a manual clock, a clean recorder and
// no windows left behind.
#include <gtest/gtest.h>

#include <string>

#include "platform/win/TimerClock.h"
#include "platform/win/WinUser.h"
#include "platform/win/testing/MessageRecorder.h"

class WinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    yrel::platform::win::UseManualClock(100000);
    recorder().Clear();
    recorder().ClearAnswers();
    windowsBefore_ = yrel::platform::LiveWindowCount();
    DrainQueue();
  }
  void TearDown() override {
    // Destroying a parent or owner takes its children and owned windows along, so later handles
    // may already be dead.
    for (HWND hwnd : created_)
      if (IsWindow(hwnd)) DestroyWindow(hwnd);
    DrainQueue();
    recorder().ClearAnswers();
    EXPECT_EQ(yrel::platform::LiveWindowCount(), windowsBefore_) << "a test left windows behind";
    yrel::platform::win::UseRealClock();
  }

  static yrel::testing::MessageRecorder& recorder() { return yrel::testing::MessageRecorder::Instance(); }

  HWND Make(HWND parent = nullptr, DWORD style = WS_OVERLAPPEDWINDOW, RECT r = RECT{10, 20, 310, 220}, UINT_PTR id = 0) {
    HWND hwnd = yrel::testing::MessageRecorder::Create(parent, style, r, id);
    if (hwnd) created_.push_back(hwnd);
    return hwnd;
  }

  // Dispatches everything queued for this thread (paint included).
  static int DrainQueue() {
    MSG msg;
    int n = 0;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      // WM_QUIT belongs to no window, so it is dropped uncounted.
      if (msg.message == WM_QUIT) continue;
      DispatchMessageA(&msg);
      ++n;
    }
    return n;
  }

  static std::string WindowTextOf(HWND hwnd) {
    char text[256] = {};
    GetWindowTextA(hwnd, text, sizeof(text));
    return text;
  }

  std::vector<HWND> created_;
  size_t windowsBefore_ = 0;
};
