#pragma once
// A window class for tests that records every message its windows receive
// and can be told how to answer chosen messages. Header-only so any test
// program of the platform layer can use it.
//
// Threads: the log is guarded; windows may live on any thread.
#include <algorithm>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

#include "platform/win/WinUser.h"

namespace yrel::testing {

struct RecordedMessage {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

class MessageRecorder {
 public:
  static MessageRecorder& Instance() {
    static MessageRecorder recorder;
    return recorder;
  }

  static constexpr const char* kClassName = "YrelTestRecorder";

  // Registers the class once.
  static void Register() {
    static std::once_flag once;
    std::call_once(once, [] {
      WNDCLASSA wc{};
      wc.lpfnWndProc = &MessageRecorder::Proc;
      wc.lpszClassName = kClassName;
      RegisterClassA(&wc);
    });
  }

  static HWND Create(HWND parent = nullptr, DWORD style = WS_OVERLAPPEDWINDOW, RECT r = RECT{10, 20, 310, 220},
                     UINT_PTR id = 0) {
    Register();
    return CreateWindowExA(0, kClassName, "test", style, r.left, r.top, r.right - r.left, r.bottom - r.top, parent,
                           reinterpret_cast<HMENU>(id), nullptr, nullptr);
  }

  void Clear() {
    std::lock_guard<std::mutex> guard(lock_);
    log_.clear();
  }

  std::vector<RecordedMessage> Log() {
    std::lock_guard<std::mutex> guard(lock_);
    return log_;
  }

  // The messages of one window with numbers in the given set, in order.
  std::vector<UINT> Messages(HWND hwnd, std::vector<UINT> only = {}) {
    std::vector<UINT> result;
    for (auto& m : Log()) {
      if (hwnd && m.hwnd != hwnd) continue;
      if (!only.empty() && std::find(only.begin(), only.end(), m.message) == only.end()) continue;
      result.push_back(m.message);
    }
    return result;
  }

  // Answers a message number with a function instead of DefWindowProc.
  void Answer(UINT message, std::function<LRESULT(HWND, WPARAM, LPARAM)> answer) {
    std::lock_guard<std::mutex> guard(lock_);
    answers_[message] = std::move(answer);
  }

  void ClearAnswers() {
    std::lock_guard<std::mutex> guard(lock_);
    answers_.clear();
  }

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    MessageRecorder& self = Instance();
    std::function<LRESULT(HWND, WPARAM, LPARAM)> answer;
    {
      std::lock_guard<std::mutex> guard(self.lock_);
      self.log_.push_back(RecordedMessage{hwnd, message, wParam, lParam});
      auto it = self.answers_.find(message);
      if (it != self.answers_.end()) answer = it->second;
    }
    if (answer) return answer(hwnd, wParam, lParam);
    return DefWindowProcA(hwnd, message, wParam, lParam);
  }

  std::mutex lock_;
  std::vector<RecordedMessage> log_;
  std::map<UINT, std::function<LRESULT(HWND, WPARAM, LPARAM)>> answers_;
};

}  // namespace yrel::testing
