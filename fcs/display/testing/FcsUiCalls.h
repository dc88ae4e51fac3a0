#pragma once
// What the display server's tests do with the window system: the messages
// waiting in the thread's queue handled, the buttons the next boxes and
// dialogs are answered with, the texts of the boxes shown since the
// last look, and a main frame that shows the texts workers post.
#include <algorithm>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "dataserver/foundation/DarvoApp.h"
#include "platform/win/Dialogs.h"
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

// The display server's message dialogs (text area 9450) and the window
// system's boxes as they come, with the buttons a dialog showed; answered
// from the queue of buttons given, then with `otherwise`.
struct FcsShownMessage {
  bool dialog = false;
  std::string text;
  std::vector<int> buttons;  // shown, left to right
  int defaultButton = 0;
  bool fromMainThread = false;
  HWND owner = nullptr;
};

class FcsMessageRecorder {
 public:
  explicit FcsMessageRecorder(std::vector<int> answers = {}, int otherwise = IDOK)
      : m_state(std::make_shared<State>()) {
    m_state->answers = std::move(answers);
    m_state->otherwise = otherwise;
    std::shared_ptr<State> state = m_state;
    yrel::platform::SetUiResponder([state](const yrel::platform::UiCall& call) {
      FcsShownMessage shown;
      shown.fromMainThread = call.fromMainThread;
      shown.owner = call.owner;
      shown.text = call.text;
      HWND area = call.kind == yrel::platform::UiKind::Dialog ? GetDlgItem(call.window, kMessageTextArea) : nullptr;
      if (area) {
        shown.dialog = true;
        char text[1024] = {};
        GetWindowTextA(area, text, sizeof text);
        shown.text = text;
        std::vector<std::pair<int, int>> row;  // left edge, id
        for (int id : {IDOK, IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES, IDNO, kYesToAllButton}) {
          HWND button = GetDlgItem(call.window, id);
          if (!button || !IsWindowVisible(button)) continue;
          RECT rect{};
          GetWindowRect(button, &rect);
          row.emplace_back(rect.left, id);
        }
        std::sort(row.begin(), row.end());
        for (const auto& entry : row) shown.buttons.push_back(entry.second);
        shown.defaultButton = LOWORD(SendMessageA(call.window, DM_GETDEFID, 0, 0));
      }
      yrel::platform::UiAnswer answer;
      std::lock_guard<std::mutex> lock(state->lock);
      state->shown.push_back(shown);
      answer.result = state->next < state->answers.size() ? state->answers[state->next++] : state->otherwise;
      return answer;
    });
  }
  ~FcsMessageRecorder() { yrel::platform::AnswerEveryCall(IDOK); }
  std::vector<FcsShownMessage> Take() {
    std::lock_guard<std::mutex> lock(m_state->lock);
    std::vector<FcsShownMessage> shown;
    shown.swap(m_state->shown);
    return shown;
  }
  size_t Count() {
    std::lock_guard<std::mutex> lock(m_state->lock);
    return m_state->shown.size();
  }
  std::vector<std::string> TakeTexts() {
    std::vector<std::string> texts;
    for (const FcsShownMessage& shown : Take()) texts.push_back(shown.text);
    return texts;
  }

  static constexpr int kMessageTextArea = 9450;
  static constexpr int kYesToAllButton = 10000;

 private:
  struct State {
    std::mutex lock;
    std::vector<int> answers;
    size_t next = 0;
    int otherwise = IDOK;
    std::vector<FcsShownMessage> shown;
  };
  std::shared_ptr<State> m_state;
};

// For a test's own responder: when the call runs the display server's
// message dialog, its text is noted (NotedMessages) and true returned.
inline std::vector<std::string>& NotedMessages() {
  static std::vector<std::string> texts;
  return texts;
}
inline bool NoteMessageDialog(const yrel::platform::UiCall& call) {
  if (call.kind != yrel::platform::UiKind::Dialog) return false;
  HWND area = GetDlgItem(call.window, FcsMessageRecorder::kMessageTextArea);
  if (!area) return false;
  char text[1024] = {};
  GetWindowTextA(area, text, sizeof text);
  NotedMessages().push_back(text);
  return true;
}
// The texts of the boxes among the calls, then those noted since the last
// look.
inline std::vector<std::string> BoxAndNotedTexts(const std::vector<yrel::platform::UiCall>& calls) {
  std::vector<std::string> texts;
  for (const auto& call : calls)
    if (call.kind == yrel::platform::UiKind::Box) texts.push_back(call.text);
  texts.insert(texts.end(), NotedMessages().begin(), NotedMessages().end());
  NotedMessages().clear();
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
