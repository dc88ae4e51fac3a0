#include "main/operator/OperatorScript.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/base/Clock.h"
#include "platform/base/ProcessId.h"
#include "platform/base/ThreadObject.h"
#include "platform/win/UiService.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/WinUser.h"

namespace {

constexpr UINT kTickMs = 50;
constexpr DWORD kLongestWaitMs = 20000;
COperatorScript* g_playing = nullptr;

std::string Argument(std::istringstream& in) {
  in >> std::ws;
  std::string word;
  if (in.peek() == '"') {
    in.get();
    std::getline(in, word, '"');
  } else {
    std::getline(in, word);
  }
  return word;
}

std::string Text(HWND window) {
  char text[256] = {};
  GetWindowText(window, text, sizeof text);
  return text;
}

// The first visible window of this program, top-level or below one, that has the caption.
HWND FindVisible(HWND parent, const std::string& caption, bool buttonsOnly) {
  for (HWND w = GetWindow(parent, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
    if (!IsWindowVisible(w)) continue;
    if (parent == GetDesktopWindow()) {
      DWORD process = 0;
      GetWindowThreadProcessId(w, &process);
      if (process != GetCurrentProcessId()) continue;
    }
    char className[64] = {};
    GetClassNameA(w, className, sizeof className);
    const bool button = std::string(className) == "BUTTON" || std::string(className) == "Button";
    if (Text(w) == caption && (!buttonsOnly || button)) return w;
    if (HWND below = FindVisible(w, caption, buttonsOnly)) return below;
  }
  return nullptr;
}

}  // namespace

bool COperatorScript::Start() {
  const char* path = std::getenv("YREL_OPERATOR_SCRIPT");
  if (!path || !*path) return false;
  if (const char* log = std::getenv("YREL_OPERATOR_LOG")) m_logPath = log;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') m_lines.push_back(line);
  g_playing = this;
  m_timer = SetTimer(nullptr, 0, kTickMs, &COperatorScript::OnTimer);
  Log("operator: " + std::to_string(m_lines.size()) + " steps from " + path);
  return m_timer != 0;
}

void COperatorScript::Stop() {
  if (m_timer) KillTimer(nullptr, m_timer);
  m_timer = 0;
  if (g_playing == this) g_playing = nullptr;
}

void CALLBACK COperatorScript::OnTimer(HWND, UINT, UINT_PTR, DWORD) {
  COperatorScript* script = g_playing;
  while (script && script->m_next < script->m_lines.size() && !script->m_failed && script->Step()) {
    ++script->m_next;
    script->m_waiting = false;
  }
}

bool COperatorScript::Step() {
  std::istringstream in(m_lines[m_next]);
  std::string verb;
  in >> verb;
  if (!m_waiting) {
    m_waiting = true;
    m_waitStart = GetTickCount();
    Log("step " + std::to_string(m_next + 1) + ": " + m_lines[m_next]);
  }
  const bool late = GetTickCount() - m_waitStart > kLongestWaitMs;
  if (verb == "press") {
    const std::string caption = Argument(in);
    HWND button = FindVisible(GetDesktopWindow(), caption, true);
    if (!button) {
      if (late) {
        m_failed = true;
        Log("operator failed: no button " + caption);
      }
      return false;
    }
    RECT place = {};
    GetClientRect(button, &place);
    const LPARAM at = MAKELPARAM(place.right / 2, place.bottom / 2);
    // The answers given before the press are the script of what it asks.
    if (!m_answers.empty()) yrel::platform::SetUiScript(m_answers);
    m_answers.clear();
    PostMessage(button, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessage(button, WM_LBUTTONUP, 0, at);
    return true;
  }
  if (verb == "waitopen" || verb == "waitclosed") {
    const std::string caption = Argument(in);
    const bool open = FindVisible(GetDesktopWindow(), caption, false) != nullptr;
    if (open == (verb == "waitopen")) return true;
    if (late) {
      m_failed = true;
      Log("operator failed: " + verb + " " + caption);
    }
    return false;
  }
  if (verb == "wait") {
    DWORD ms = 0;
    in >> ms;
    return GetTickCount() - m_waitStart >= ms;
  }
  if (verb == "answer") {
    yrel::platform::UiAnswer answer;
    in >> answer.result;
    answer.text = Argument(in);
    m_answers.push_back(answer);
    return true;
  }
  if (verb == "screenshot") {
    const std::string path = Argument(in);
    if (!yrel::platform::win::SaveScreenshot(path.c_str())) Log("operator: the screen could not be saved to " + path);
    return true;
  }
  if (verb == "log") {
    Log(Argument(in));
    return true;
  }
  m_failed = true;
  Log("operator failed: unknown step " + verb);
  return false;
}

void COperatorScript::Log(const std::string& line) {
  if (m_logPath.empty()) {
    std::fprintf(stderr, "%s\n", line.c_str());
    return;
  }
  std::ofstream(m_logPath, std::ios::app) << line << "\n";
}
