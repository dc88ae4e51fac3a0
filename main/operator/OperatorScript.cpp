#include "main/operator/OperatorScript.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <strings.h>

#include "interfaces/dataserver/ToolbarButtonQuery.h"
#include "platform/base/Clock.h"
#include "platform/base/ProcessId.h"
#include "platform/base/ThreadObject.h"
#include "platform/win/Controls.h"
#include "platform/win/UiService.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/gdi/WinGdi.h"
#include "platform/win/qt/GuiApplication.h"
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

// A button below a window: a button window of the caption, or a button of a
// strip that answers the button query for the caption ("#<id>": the command
// id). The window to click and the button's place in it.
HWND FindButtonIn(HWND parent, const std::string& name, RECT& place) {
  for (HWND w = GetWindow(parent, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
    if (!IsWindowVisible(w)) continue;
    char className[64] = {};
    GetClassNameA(w, className, sizeof className);
    if (strcasecmp(className, "Button") == 0 && Text(w) == name && IsWindowEnabled(w)) {
      GetClientRect(w, &place);
      return w;
    }
    static const UINT query = RegisterWindowMessageA(kToolbarButtonQuery);
    const bool byId = name.size() > 1 && name[0] == '#';
    ToolbarButtonQuery asked = {byId ? nullptr : name.c_str(), byId ? std::atoi(name.c_str() + 1) : 0, {}};
    if (SendMessageA(w, query, 0, reinterpret_cast<LPARAM>(&asked)) == 1) {
      place = asked.place;
      return w;
    }
    if (HWND below = FindButtonIn(w, name, place)) return below;
  }
  return nullptr;
}

// The first visible edit field below a window.
HWND FindEdit(HWND parent) {
  for (HWND w = GetWindow(parent, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
    if (!IsWindowVisible(w)) continue;
    char className[64] = {};
    GetClassNameA(w, className, sizeof className);
    if (std::string(className) == "Edit") return w;
    if (HWND below = FindEdit(w)) return below;
  }
  return nullptr;
}

// The client area of a window as the user sees it: cut from the screen on a
// desktop, the window's own picture headless. Red, green and blue bytes, row
// by row from the top; empty when there is no picture.
std::vector<unsigned char> Shown(HWND window, int& width, int& height) {
  std::vector<unsigned char> rgb;
  RECT client = {};
  GetClientRect(window, &client);
  POINT origin = {0, 0};
  HBITMAP picture = nullptr;
  if (yrel::platform::IsHeadless()) {
    picture = yrel::platform::win::CaptureWindow(window);
  } else {
    ClientToScreen(window, &origin);
    picture = yrel::platform::win::GrabScreen();
  }
  if (!picture) return rgb;
  BITMAP bitmap = {};
  if (GetObject(picture, sizeof bitmap, &bitmap) && bitmap.bmBits && bitmap.bmBitsPixel == 32) {
    width = std::min<int>(client.right, bitmap.bmWidth - origin.x);
    height = std::min<int>(client.bottom, std::abs(bitmap.bmHeight) - origin.y);
    if (width > 0 && height > 0 && origin.x >= 0 && origin.y >= 0) {
      rgb.resize(size_t(width) * size_t(height) * 3);
      const auto* bits = static_cast<const unsigned char*>(bitmap.bmBits);
      for (int y = 0; y < height; ++y) {
        const unsigned char* row = bits + size_t(y + origin.y) * size_t(bitmap.bmWidthBytes) + size_t(origin.x) * 4;
        unsigned char* out = &rgb[size_t(y) * size_t(width) * 3];
        for (int x = 0; x < width; ++x) {  // blue, green, red, unused
          out[3 * x] = row[4 * x + 2];
          out[3 * x + 1] = row[4 * x + 1];
          out[3 * x + 2] = row[4 * x];
        }
      }
    }
  }
  DeleteObject(picture);
  return rgb;
}

// Grey levels of a picture: the mean of red, green and blue.
std::vector<unsigned char> Grey(const std::vector<unsigned char>& rgb) {
  std::vector<unsigned char> grey(rgb.size() / 3);
  for (size_t i = 0; i < grey.size(); ++i)
    grey[i] = static_cast<unsigned char>((rgb[3 * i] + rgb[3 * i + 1] + rgb[3 * i + 2]) / 3);
  return grey;
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Whether a picture shows at least `wanted` grey levels.
bool HasStructure(const std::vector<unsigned char>& grey, int wanted) {
  bool seen[256] = {};
  int levels = 0;
  for (unsigned char v : grey)
    if (!seen[v]) {
      seen[v] = true;
      ++levels;
    }
  return levels >= wanted;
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

static const char* KindName(yrel::platform::UiKind kind) {
  using yrel::platform::UiKind;
  switch (kind) {
    case UiKind::Box: return "box";
    case UiKind::OpenFile: return "open-file dialog";
    case UiKind::SaveFile: return "save-file dialog";
    case UiKind::Dialog: return "dialog";
    default: return "common dialog";
  }
}

void CALLBACK COperatorScript::OnTimer(HWND, UINT, UINT_PTR, DWORD) {
  COperatorScript* script = g_playing;
  // What the program asked since the last tick.
  for (const yrel::platform::UiCall& call : yrel::platform::TakeUiCalls())
    if (script)
      script->Log(std::string("asked: ") + KindName(call.kind) + " \"" + call.caption + "\" \"" + call.text + "\"" +
                  (call.scripted ? " (answered from the script)" : ""));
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
    const std::string inside = Argument(in);
    RECT place = {};
    HWND button = nullptr;
    if (inside.empty()) {
      button = FindVisible(GetDesktopWindow(), caption, true);
      if (button) GetClientRect(button, &place);
    } else if (HWND window = FindVisible(GetDesktopWindow(), caption, false)) {
      button = FindButtonIn(window, inside, place);
    }
    if (!button) {
      if (late) {
        m_failed = true;
        Log("operator failed: no button " + caption + (inside.empty() ? "" : " " + inside));
      }
      return false;
    }
    const LPARAM at = MAKELPARAM((place.left + place.right) / 2, (place.top + place.bottom) / 2);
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
  if (verb == "waitdrawn" || verb == "grab") {
    const std::string caption = Argument(in);
    std::string path;
    int levels = 16;
    if (verb == "grab") {
      in >> std::ws;
      std::getline(in, path);
    } else if (!(in >> levels)) {
      levels = 16;
    }
    HWND window = FindVisible(GetDesktopWindow(), caption, false);
    int width = 0, height = 0;
    const std::vector<unsigned char> rgb = window ? Shown(window, width, height) : std::vector<unsigned char>();
    const std::vector<unsigned char> grey = Grey(rgb);
    if (verb == "waitdrawn" && HasStructure(grey, levels)) return true;
    if (verb == "grab" && !grey.empty()) {
      // A colour picture when the path asks for one (".ppm"), else grey.
      const bool colour = EndsWith(path, ".ppm");
      const std::vector<unsigned char>& pixels = colour ? rgb : grey;
      std::ofstream out(path, std::ios::binary);
      out << (colour ? "P6\n" : "P5\n") << width << " " << height << "\n255\n";
      out.write(reinterpret_cast<const char*>(pixels.data()), std::streamsize(pixels.size()));
      if (out) return true;
      m_failed = true;
      Log("operator failed: the picture could not be written to " + path);
      return false;
    }
    if (late) {
      m_failed = true;
      Log("operator failed: " + verb + " " + caption);
    }
    return false;
  }
  if (verb == "waitsteady") {
    const std::string caption = Argument(in);
    DWORD ms = 500;
    in >> ms;
    HWND window = FindVisible(GetDesktopWindow(), caption, false);
    int width = 0, height = 0;
    std::vector<unsigned char> rgb = window ? Shown(window, width, height) : std::vector<unsigned char>();
    const DWORD now = GetTickCount();
    if (rgb.empty() || rgb != m_steadyPicture) {
      m_steadyPicture.swap(rgb);
      m_steadySince = now;
    } else if (now - m_steadySince >= ms) {
      m_steadyPicture.clear();
      return true;
    }
    if (late) {
      m_failed = true;
      Log("operator failed: waitsteady " + caption);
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
  if (verb == "edit") {
    const std::string caption = Argument(in);
    const std::string text = Argument(in);
    HWND window = FindVisible(GetDesktopWindow(), caption, false);
    HWND edit = window ? FindEdit(window) : nullptr;
    if (edit) {
      // Typed in and left, as a user does: the field takes its value when it loses the focus.
      SetFocus(edit);
      SetWindowTextA(edit, text.c_str());
      SetFocus(window);
      return true;
    }
    if (late) {
      m_failed = true;
      Log("operator failed: no edit field in " + caption);
    }
    return false;
  }
  if (verb == "windows") {
    LogWindows(GetDesktopWindow(), "");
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

void COperatorScript::LogWindows(HWND parent, const std::string& indent) {
  for (HWND w = GetWindow(parent, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
    if (!IsWindowVisible(w)) continue;
    if (parent == GetDesktopWindow()) {
      DWORD process = 0;
      GetWindowThreadProcessId(w, &process);
      if (process != GetCurrentProcessId()) continue;
    }
    char className[64] = {};
    GetClassNameA(w, className, sizeof className);
    RECT place = {};
    GetWindowRect(w, &place);
    // Option and check buttons say whether they are set, as the user sees it.
    const bool checked = strcasecmp(className, "Button") == 0 && SendMessageA(w, BM_GETCHECK, 0, 0) == BST_CHECKED;
    Log("window: " + indent + className + " \"" + Text(w) + "\" " + std::to_string(place.right - place.left) + " x " +
        std::to_string(place.bottom - place.top) + (checked ? " checked" : ""));
    LogWindows(w, indent + "  ");
  }
}

void COperatorScript::Log(const std::string& line) {
  if (m_logPath.empty()) {
    std::fprintf(stderr, "%s\n", line.c_str());
    return;
  }
  std::ofstream(m_logPath, std::ios::app) << line << "\n";
}
