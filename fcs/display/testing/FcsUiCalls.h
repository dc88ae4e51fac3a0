#pragma once
// What the display server's tests do with the window system: the messages
// waiting in the thread's queue handled, the buttons the next boxes and
// dialogs are answered with, the texts of the boxes shown since the
// last look, and a main frame that shows the texts workers post.
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "dataserver/foundation/DarvoApp.h"
#include "platform/win/UiService.h"
#include "platform/win/WinUser.h"

namespace yrel::fcs::testing {

inline void DrainMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
    if (msg.message != WM_QUIT) DispatchMessageA(&msg);
}

inline void ScriptButtons(std::initializer_list<int> buttons) {
  std::vector<yrel::platform::UiAnswer> answers;
  for (int button : buttons) {
    yrel::platform::UiAnswer answer;
    answer.result = button;
    answers.push_back(answer);
  }
  yrel::platform::SetUiScript(std::move(answers));
}

inline std::vector<std::string> TakeBoxTexts() {
  std::vector<std::string> texts;
  for (const auto& call : yrel::platform::TakeUiCalls())
    if (call.kind == yrel::platform::UiKind::Box) texts.push_back(call.text);
  return texts;
}

// A hidden main frame of the application whose posted texts become boxes
// on the main thread; the caller destroys it.
inline HWND MakeReportingFrame(CDarvoApp& app) {
  static const bool registered = [] {
    WNDCLASSA wc{};
    wc.lpfnWndProc = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
      if (message == kPostedTextMessage) return OnPostedText(lParam);
      return DefWindowProcA(hwnd, message, wParam, lParam);
    };
    wc.lpszClassName = "FcsTestReportingFrame";
    return RegisterClassA(&wc) != 0;
  }();
  if (!registered) return nullptr;
  HWND frame = CreateWindowExA(0, "FcsTestReportingFrame", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  if (frame) app.SetMainFrame(frame);
  return frame;
}

}  // namespace yrel::fcs::testing
