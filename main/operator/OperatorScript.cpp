#include "main/operator/OperatorScript.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>
#include <strings.h>

#include "interfaces/dataserver/ToolbarButtonQuery.h"
#include "platform/base/Clock.h"
#include "platform/base/ProcessId.h"
#include "platform/base/ThreadObject.h"
#include "platform/win/Controls.h"
#include "platform/win/DesktopInput.h"
#include "platform/win/InputState.h"
#include "platform/win/MenuWindow.h"
#include "platform/win/Menus.h"
#include "platform/win/VirtualKeys.h"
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

// A toolbar button below a window: a strip that answers the button query
// for the caption ("#<id>": the command id). The strip and the button's place in it.
HWND FindToolbarButton(HWND parent, const std::string& name, RECT& place) {
  static const UINT query = RegisterWindowMessageA(kToolbarButtonQuery);
  const bool byId = name.size() > 1 && name[0] == '#';
  for (HWND w = GetWindow(parent, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
    if (!IsWindowVisible(w)) continue;
    ToolbarButtonQuery asked = {byId ? nullptr : name.c_str(), byId ? std::atoi(name.c_str() + 1) : 0, {}};
    if (SendMessageA(w, query, 0, reinterpret_cast<LPARAM>(&asked)) == 1) {
      place = asked.place;
      return w;
    }
    if (HWND below = FindToolbarButton(w, name, place)) return below;
  }
  return nullptr;
}

// The visible drop-down list below a window that offers `item`.
HWND FindComboWith(HWND parent, const std::string& item, LRESULT& index) {
  for (HWND w = GetWindow(parent, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
    if (!IsWindowVisible(w)) continue;
    char className[64] = {};
    GetClassNameA(w, className, sizeof className);
    if (strcasecmp(className, "ComboBox") == 0) {
      index = SendMessageA(w, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(item.c_str()));
      if (index != CB_ERR) return w;
    }
    if (HWND below = FindComboWith(w, item, index)) return below;
  }
  return nullptr;
}

// The visible top-level window of this program with that caption, else any
// visible window with it (a dialog before the button that opens it).
// How many visible top-level windows of this program have the caption.
int CountTopLevel(const std::string& caption) {
  int count = 0;
  for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
    DWORD process = 0;
    GetWindowThreadProcessId(w, &process);
    if (IsWindowVisible(w) && process == GetCurrentProcessId() && Text(w) == caption) ++count;
  }
  return count;
}

HWND FindVisibleWindow(const std::string& caption) {
  for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
    DWORD process = 0;
    GetWindowThreadProcessId(w, &process);
    if (IsWindowVisible(w) && process == GetCurrentProcessId() && Text(w) == caption) return w;
  }
  return FindVisible(GetDesktopWindow(), caption, false);
}

// The visible window of a class below a window after `skip` others, in window order.
HWND FindOfClass(HWND parent, const char* wanted, int& skip) {
  for (HWND w = GetWindow(parent, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
    if (!IsWindowVisible(w)) continue;
    char className[64] = {};
    GetClassNameA(w, className, sizeof className);
    if (strcasecmp(className, wanted) == 0 && skip-- == 0) return w;
    if (HWND below = FindOfClass(w, wanted, skip)) return below;
  }
  return nullptr;
}

// The visible edit field below a window after `skip` others, in window order.
HWND FindEdit(HWND parent, int& skip) { return FindOfClass(parent, "Edit", skip); }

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

// Whether the screen shows a window's own picture whole (nothing covers its
// client area); always so headless, where the picture is what is shown.
bool ShownWhole(HWND window) {
  if (yrel::platform::IsHeadless()) return true;
  HBITMAP picture = yrel::platform::win::CaptureWindow(window);
  HBITMAP screen = yrel::platform::win::GrabScreen();
  bool same = false;
  DIBSECTION p = {}, g = {};
  if (picture && screen && GetObject(picture, sizeof p, &p) == sizeof p && GetObject(screen, sizeof g, &g) == sizeof g) {
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    const LONG height = std::abs(p.dsBm.bmHeight), screenHeight = std::abs(g.dsBm.bmHeight);
    same = origin.x >= 0 && origin.y >= 0 && origin.x + p.dsBm.bmWidth <= g.dsBm.bmWidth &&
           origin.y + height <= screenHeight;
    for (LONG y = 0; same && y < height; ++y)
      for (LONG x = 0; same && x < p.dsBm.bmWidth; ++x) {
        const DWORD want = static_cast<const DWORD*>(p.dsBm.bmBits)[y * p.dsBm.bmWidth + x] & 0xFFFFFF;
        const DWORD got =
            static_cast<const DWORD*>(g.dsBm.bmBits)[(origin.y + y) * g.dsBm.bmWidth + origin.x + x] & 0xFFFFFF;
        same = want == got;
      }
  }
  if (picture) DeleteObject(picture);
  if (screen) DeleteObject(screen);
  return same;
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

// The text of a "type" step: quoted, with \n, \t, \" and \\ in it.
std::string TypedText(std::istringstream& in) {
  in >> std::ws;
  std::string text;
  if (in.get() != '"') return text;
  for (int c = in.get(); c != EOF && c != '"'; c = in.get()) {
    if (c == '\\') {
      c = in.get();
      if (c == 'n') c = '\n';
      else if (c == 't') c = '\t';
      else if (c == EOF) break;
    }
    text += static_cast<char>(c);
  }
  return text;
}

// A user's click at a screen point: through the display on a desktop,
// headless through the road the display's input takes into the program.
bool UserClick(HWND window, POINT screen) {
  if (!yrel::platform::IsHeadless()) return yrel::platform::win::DesktopClick(screen);
  HWND root = GetAncestor(window, GA_ROOT);
  yrel::platform::InjectMouse(WM_MOUSEMOVE, screen, 0, root);
  yrel::platform::InjectMouse(WM_LBUTTONDOWN, screen, MK_LBUTTON, root);
  yrel::platform::InjectMouse(WM_LBUTTONUP, screen, 0, root);
  return true;
}

// A user's click of the right button at a screen point, as UserClick.
bool UserRightClick(HWND window, POINT screen) {
  if (!yrel::platform::IsHeadless()) return yrel::platform::win::DesktopClick(screen, true);
  HWND root = GetAncestor(window, GA_ROOT);
  yrel::platform::InjectMouse(WM_MOUSEMOVE, screen, 0, root);
  yrel::platform::InjectMouse(WM_RBUTTONDOWN, screen, MK_RBUTTON, root);
  yrel::platform::InjectMouse(WM_RBUTTONUP, screen, 0, root);
  return true;
}

// A user's drag with the left button held between two screen points:
// through the display on a desktop, headless as the display's input comes.
bool UserDrag(HWND window, POINT from, POINT to) {
  if (!yrel::platform::IsHeadless()) return yrel::platform::win::DesktopDrag(from, to);
  HWND root = GetAncestor(window, GA_ROOT);
  yrel::platform::InjectMouse(WM_MOUSEMOVE, from, 0, root);
  yrel::platform::InjectMouse(WM_LBUTTONDOWN, from, MK_LBUTTON, root);
  const LONG steps = std::max(1L, std::max(std::labs(to.x - from.x), std::labs(to.y - from.y)) / 8);
  for (LONG i = 1; i <= steps; ++i)
    yrel::platform::InjectMouse(WM_MOUSEMOVE,
                                POINT{from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps},
                                MK_LBUTTON, root);
  yrel::platform::InjectMouse(WM_LBUTTONUP, to, 0, root);
  return true;
}

// A user's key stroke with the modifiers held, to the window with the
// keyboard focus; headless as the display's keys come in (the text the
// stroke types noted for TranslateMessage).
bool UserKey(int vk, bool ctrl, bool shift, bool alt) {
  if (!yrel::platform::IsHeadless()) return yrel::platform::win::DesktopKey(vk, ctrl, shift, alt);
  using yrel::platform::InjectKey;
  std::string typed;
  if (!ctrl && !alt) {
    if (vk >= 'A' && vk <= 'Z') typed = std::string(1, static_cast<char>(shift ? vk : vk - 'A' + 'a'));
    else if (vk >= '0' && vk <= '9' && !shift) typed = std::string(1, static_cast<char>(vk));
    else if (vk == VK_SPACE) typed = " ";
    else if (vk == VK_OEM_PERIOD) typed = ".";
    else if (vk == VK_OEM_COMMA) typed = ",";
    else if (vk == VK_OEM_MINUS) typed = "-";
    else if (vk == VK_RETURN) typed = "\r";
    else if (vk == VK_TAB) typed = "\t";
    else if (vk == VK_ESCAPE) typed = "\x1b";
    else if (vk == VK_BACK) typed = "\b";
  }
  const bool system = alt || vk == VK_MENU || vk == VK_F10;
  if (ctrl) InjectKey(WM_KEYDOWN, VK_CONTROL, nullptr, true);
  if (shift) InjectKey(WM_KEYDOWN, VK_SHIFT, nullptr, true);
  if (alt && vk != VK_MENU) InjectKey(WM_SYSKEYDOWN, VK_MENU, nullptr, true);
  if (!alt) yrel::platform::NoteTypedText(vk, typed);
  InjectKey(system ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, nullptr, true);
  InjectKey(system ? WM_SYSKEYUP : WM_KEYUP, vk, nullptr, true);
  if (alt && vk != VK_MENU) InjectKey(WM_SYSKEYUP, VK_MENU, nullptr, true);
  if (shift) InjectKey(WM_KEYUP, VK_SHIFT, nullptr, true);
  if (ctrl) InjectKey(WM_KEYUP, VK_CONTROL, nullptr, true);
  return true;
}

// The position of a menu's item of that caption (the mnemonic's "&" and the
// shortcut after a tab not counted); -1 for none.
int MenuItemNamed(HMENU menu, const std::string& caption) {
  for (int i = 0; menu && i < GetMenuItemCount(menu); ++i) {
    char text[256] = {};
    GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
    std::string shown;
    for (const char* c = text; *c && *c != '\t'; ++c)
      if (*c != '&') shown += *c;
    if (shown == caption) return i;
  }
  return -1;
}

// A key by its name with modifiers before it: "Enter", "Tab", "Shift+Tab",
// "Escape", "F10", "Alt", "Alt+F", "Ctrl+5"; 0 for an unknown name.
int KeyByName(std::string name, bool& ctrl, bool& shift, bool& alt) {
  ctrl = shift = alt = false;
  for (;;) {
    const size_t plus = name.find('+');
    if (plus == std::string::npos || plus + 1 == name.size()) break;
    const std::string modifier = name.substr(0, plus);
    if (strcasecmp(modifier.c_str(), "Ctrl") == 0) ctrl = true;
    else if (strcasecmp(modifier.c_str(), "Shift") == 0) shift = true;
    else if (strcasecmp(modifier.c_str(), "Alt") == 0) alt = true;
    else return 0;
    name = name.substr(plus + 1);
  }
  static const struct {
    const char* name;
    int vk;
  } named[] = {{"Enter", VK_RETURN}, {"Return", VK_RETURN}, {"Tab", VK_TAB},   {"Escape", VK_ESCAPE},
               {"Space", VK_SPACE},  {"Alt", VK_MENU},      {"Left", VK_LEFT}, {"Right", VK_RIGHT},
               {"Up", VK_UP},        {"Down", VK_DOWN},     {"Back", VK_BACK}, {"Delete", VK_DELETE},
               {"Home", VK_HOME},    {"End", VK_END},       {"Break", VK_CANCEL}};
  for (const auto& n : named)
    if (strcasecmp(name.c_str(), n.name) == 0) return n.vk;
  if ((name[0] == 'F' || name[0] == 'f') && name.size() > 1 && std::isdigit(static_cast<unsigned char>(name[1]))) {
    const int f = std::atoi(name.c_str() + 1);
    return f >= 1 && f <= 12 ? VK_F1 + f - 1 : 0;
  }
  if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])))
    return std::toupper(static_cast<unsigned char>(name[0]));
  return 0;
}

// The virtual key and shift state that type a character; 0 for none.
int KeyOfCharacter(char c, bool& shift) {
  shift = c >= 'A' && c <= 'Z';
  if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
  if (shift || (c >= '0' && c <= '9')) return c;
  switch (c) {
    case ' ': return VK_SPACE;
    case '.': return VK_OEM_PERIOD;
    case ',': return VK_OEM_COMMA;
    case '-': return VK_OEM_MINUS;
    case '\n': return VK_RETURN;
    case '\t': return VK_TAB;
  }
  return 0;
}

POINT ScreenCentre(HWND window) {
  RECT place = {};
  GetClientRect(window, &place);
  POINT centre{(place.left + place.right) / 2, (place.top + place.bottom) / 2};
  ClientToScreen(window, &centre);
  return centre;
}

}  // namespace

bool COperatorScript::Fail(bool late, const std::string& why) {
  if (late) {
    m_failed = true;
    Log("operator failed: " + why);
  }
  return false;
}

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
    // A user's input is taken by the program before the next step: keys
    // typed after a click go to the window the click gave the focus.
    if (std::exchange(script->m_inputGiven, false)) break;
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
    // A button of one window when its caption follows.
    const std::string owner = Argument(in);
    HWND scope = owner.empty() ? GetDesktopWindow() : FindVisibleWindow(owner);
    HWND button = scope ? FindVisible(scope, caption, true) : nullptr;
    RECT place = {};
    if (button) {
      GetClientRect(button, &place);
    } else if (!owner.empty() && scope) {
      button = FindToolbarButton(scope, caption, place);  // drawn inside a strip, not a window
    }
    if (!button) {
      if (late) {
        m_failed = true;
        Log("operator failed: no button " + caption + (owner.empty() ? "" : " in " + owner));
      }
      return false;
    }
    // As a user: a button of a window that a modal dialog has disabled
    // cannot be pressed until the dialog ends.
    if (!IsWindowEnabled(button) || !IsWindowEnabled(GetAncestor(button, GA_ROOT))) {
      if (late) {
        m_failed = true;
        Log("operator failed: button " + caption + " stays disabled");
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
  if (verb == "click" || verb == "clickat" || verb == "clickfield") {
    // "click": the visible button of the caption (of the window named after it),
    // or a button drawn inside a strip; "clickat": a point of the window of the
    // caption; "clickfield": the first (or n-th) edit field of that window.
    const std::string caption = Argument(in);
    HWND target = nullptr;
    POINT at{};
    bool centre = true;
    int clicks = 1;  // "clickfield" with a count: a double or triple click
    if (verb == "click") {
      const std::string owner = Argument(in);
      HWND scope = owner.empty() ? GetDesktopWindow() : FindVisibleWindow(owner);
      target = scope ? FindVisible(scope, caption, true) : nullptr;
      if (!target && scope) target = FindVisible(scope, caption, false);  // a text: the click lands beside the controls
      if (!target && !owner.empty() && scope) {
        RECT place = {};
        if ((target = FindToolbarButton(scope, caption, place))) {
          at = POINT{(place.left + place.right) / 2, (place.top + place.bottom) / 2};
          ClientToScreen(target, &at);
          centre = false;
        }
      }
    } else if (verb == "clickat") {
      target = FindVisibleWindow(caption);
      in >> at.x >> at.y;
      if (target) ClientToScreen(target, &at);
      centre = false;
    } else {
      int skip = 0;
      if (in >> skip) --skip;
      if (!(in >> clicks) || clicks < 1) clicks = 1;
      HWND window = FindVisibleWindow(caption);
      target = window && skip >= 0 ? FindEdit(window, skip) : nullptr;
    }
    if (target && IsWindowEnabled(target) && IsWindowEnabled(GetAncestor(target, GA_ROOT))) {
      if (!m_answers.empty()) yrel::platform::SetUiScript(m_answers);
      m_answers.clear();
      bool clicked = true;
      for (int k = 0; k < clicks && clicked; ++k) clicked = UserClick(target, centre ? ScreenCentre(target) : at);
      if (clicked) return m_inputGiven = true;
      return Fail(true, "the click on " + caption + " reached no window of the program");
    }
    return Fail(late, "nothing to click for " + caption + (target ? " (disabled)" : ""));
  }
  if (verb == "rightclickat") {
    // A real click of the right button at a point of the window's client area.
    const std::string caption = Argument(in);
    HWND target = FindVisibleWindow(caption);
    POINT at{};
    in >> at.x >> at.y;
    if (!target || !IsWindowEnabled(target)) return Fail(late, "nothing to right-click in " + caption);
    ClientToScreen(target, &at);
    if (UserRightClick(target, at)) return m_inputGiven = true;
    return Fail(true, "the right-click in " + caption + " reached no window of the program");
  }
  if (verb == "popup") {
    // A real click on the item of an open pop-up menu (a context menu or a
    // sub-menu opened from it) that offers it.
    const std::string item = Argument(in);
    for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
      char className[16] = {};
      GetClassNameA(w, className, sizeof className);
      if (std::string(className) != "#32768" || !IsWindowVisible(w)) continue;
      const int row = MenuItemNamed(yrel::platform::win::MenuOfWindow(w), item);
      if (row < 0) continue;
      const RECT place = yrel::platform::win::MenuRowOnScreen(w, row);
      if (UserClick(w, POINT{(place.left + place.right) / 2, (place.top + place.bottom) / 2}))
        return m_inputGiven = true;
      return Fail(true, "the click on the menu item " + item + " reached no window of the program");
    }
    return Fail(late, "no open menu offers " + item);
  }
  if (verb == "drag" || verb == "slide") {
    // "drag": between two points of the window's client area; "slide": the
    // n-th slider's thumb to where it stands at a value (the control draws
    // it 5 pixels in from each end of its length).
    const std::string caption = Argument(in);
    HWND window = FindVisibleWindow(caption), target = window;
    POINT ends[2] = {};
    if (verb == "drag") {
      in >> ends[0].x >> ends[0].y >> ends[1].x >> ends[1].y;
    } else {
      int skip = 0, value = 0;
      in >> skip >> value;
      --skip;
      target = window && skip >= 0 ? FindOfClass(window, "msctls_trackbar32", skip) : nullptr;
      if (target) {
        RECT client{};
        GetClientRect(target, &client);
        const bool vertical = (GetWindowLong(target, GWL_STYLE) & TBS_VERT) != 0;
        const LONG low = static_cast<LONG>(SendMessageA(target, TBM_GETRANGEMIN, 0, 0));
        const LONG high = static_cast<LONG>(SendMessageA(target, TBM_GETRANGEMAX, 0, 0));
        const LONG length = (vertical ? client.bottom : client.right) - 10;
        auto along = [&](LONG v) { return 5 + (high > low ? length * (v - low) / (high - low) : 0); };
        const LONG across = (vertical ? client.right : client.bottom) / 2;
        const LONG at = along(static_cast<LONG>(SendMessageA(target, TBM_GETPOS, 0, 0))), to = along(value);
        ends[0] = vertical ? POINT{across, at} : POINT{at, across};
        ends[1] = vertical ? POINT{across, to} : POINT{to, across};
      }
    }
    if (!target || !IsWindowEnabled(target) || !IsWindowEnabled(GetAncestor(target, GA_ROOT)))
      return Fail(late, "nothing to " + verb + " in " + caption);
    ClientToScreen(target, &ends[0]);
    ClientToScreen(target, &ends[1]);
    if (UserDrag(target, ends[0], ends[1])) return m_inputGiven = true;
    return Fail(true, "the " + verb + " in " + caption + " reached no window of the program");
  }
  if (verb == "include") {
    in >> std::ws;
    std::string path;
    std::getline(in, path);
    std::ifstream steps(path);
    if (!steps) return Fail(late, "no steps in " + path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(steps, line);)
      if (!line.empty() && line[0] != '#') lines.push_back(line);
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(m_next) + 1, lines.begin(), lines.end());
    return true;
  }
  if (verb == "waitfile") {
    // A file the program writes for the user (a path of this machine).
    in >> std::ws;
    std::string path;
    std::getline(in, path);
    if (std::ifstream(path)) return true;
    return Fail(late, "no file " + path);
  }
  if (verb == "menu") {
    // Clicks on the bar's item, then (once its menu shows) on the item of it.
    const std::string caption = Argument(in), item = Argument(in), sub = Argument(in);
    HWND window = FindVisibleWindow(caption);
    HMENU bar = window ? GetMenu(window) : nullptr;
    const int top = bar ? MenuItemNamed(bar, item) : -1;
    if (top < 0) return Fail(late, "no menu " + item + " in " + caption);
    if (m_menuStage == 2 || (m_menuStage == 1 && sub.empty())) {
      m_menuStage = 0;
      return true;
    }
    HMENU menu = m_menuStage == 0 ? bar : GetSubMenu(bar, top);
    const int at = m_menuStage == 0 ? top : MenuItemNamed(menu, sub);
    RECT place{};
    if (at < 0 || !GetMenuItemRect(window, menu, static_cast<UINT>(at), &place))
      return Fail(late, "the menu item " + (m_menuStage == 0 ? item : sub) + " is not shown");
    if (!UserClick(window, POINT{(place.left + place.right) / 2, (place.top + place.bottom) / 2}))
      return Fail(true, "the click on the menu item reached no window of the program");
    ++m_menuStage;
    return false;
  }
  if (verb == "key") {
    // "key Shift+Tab", or the modifiers after the key: "key Break ctrl".
    std::string name, modifier;
    in >> name;
    bool ctrl = false, shift = false, alt = false;
    const int vk = KeyByName(name, ctrl, shift, alt);
    while (in >> modifier) {
      ctrl = ctrl || modifier == "ctrl";
      shift = shift || modifier == "shift";
      alt = alt || modifier == "alt";
    }
    if (!vk) return Fail(true, "unknown key " + name);
    if (!m_answers.empty()) yrel::platform::SetUiScript(m_answers);
    m_answers.clear();
    if (UserKey(vk, ctrl, shift, alt)) return m_inputGiven = true;
    return Fail(true, "the key " + name + " reached no window of the program");
  }
  if (verb == "type") {
    // One key a tick, as a typist's keys come: each is taken by the program
    // before the next is struck. The text is quoted, with \n, \t, \" and \\.
    const std::string text = TypedText(in);
    if (m_typed >= text.size()) {
      m_typed = 0;
      return true;
    }
    const char c = text[m_typed];
    bool shift = false;
    const int vk = KeyOfCharacter(c, shift);
    const bool typed = yrel::platform::IsHeadless() ? vk && UserKey(vk, false, shift, false)
                                                    : yrel::platform::win::DesktopType(std::string(1, c).c_str());
    if (!typed) return Fail(true, std::string("cannot type '") + c + "'");
    ++m_typed;
    return false;
  }
  if (verb == "waitopen" || verb == "waitclosed") {
    const std::string caption = Argument(in);
    // "waitopen" with a count waits for that many top-level windows of the caption.
    int wanted = 0;
    std::string count;
    in >> count;
    const bool counted = verb == "waitopen" && (wanted = std::atoi(count.c_str())) > 0;
    // "waitclosed ... top" looks at top-level windows only (a button may share the caption).
    const bool topOnly = verb == "waitclosed" && count == "top";
    // "waitclosed ... [top] <seconds>" waits that long for a window a long task closes.
    DWORD seconds = kLongestWaitMs / 1000;
    if (verb == "waitclosed") {
      if (topOnly) in >> seconds;
      else if (!count.empty() && std::isdigit(static_cast<unsigned char>(count[0]))) seconds = std::atoi(count.c_str());
    }
    const bool open = counted ? CountTopLevel(caption) >= wanted
                      : topOnly ? CountTopLevel(caption) > 0
                                : FindVisible(GetDesktopWindow(), caption, false) != nullptr;
    if (open == (verb == "waitopen")) return true;
    if (GetTickCount() - m_waitStart > seconds * 1000) {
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
    HWND window = FindVisibleWindow(caption);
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
  if (verb == "waitshown") {
    const std::string caption = Argument(in);
    HWND window = FindVisibleWindow(caption);
    if (window && ShownWhole(window)) return true;
    if (late) {
      m_failed = true;
      Log("operator failed: waitshown " + caption + (window ? " (covered on the screen)" : ""));
    }
    return false;
  }
  if (verb == "waitdisabled") {
    const std::string caption = Argument(in);
    const std::string owner = Argument(in);
    DWORD seconds = kLongestWaitMs / 1000;
    in >> seconds;
    HWND scope = owner.empty() ? GetDesktopWindow() : FindVisibleWindow(owner);
    HWND button = scope ? FindVisible(scope, caption, true) : nullptr;
    if (!button || !IsWindowEnabled(button)) return true;
    if (GetTickCount() - m_waitStart > seconds * 1000) {
      m_failed = true;
      Log("operator failed: waitdisabled " + caption + (owner.empty() ? "" : " in " + owner) + " (still there after " +
          std::to_string(seconds) + " s)");
    }
    return false;
  }
  if (verb == "waitfocus") {
    const std::string caption = Argument(in);
    const std::string owner = Argument(in);
    DWORD seconds = kLongestWaitMs / 1000;
    in >> seconds;
    HWND scope = owner.empty() ? GetDesktopWindow() : FindVisibleWindow(owner);
    HWND control = scope ? FindVisible(scope, caption, true) : nullptr;
    if (control && GetFocus() == control) return true;
    if (GetTickCount() - m_waitStart > seconds * 1000) {
      m_failed = true;
      Log("operator failed: waitfocus " + caption + (owner.empty() ? "" : " in " + owner));
    }
    return false;
  }
  if (verb == "waitsteady") {
    const std::string caption = Argument(in);
    DWORD ms = 500, seconds = kLongestWaitMs / 1000;
    in >> ms >> seconds;
    HWND window = FindVisibleWindow(caption);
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
    if (now - m_waitStart > seconds * 1000) {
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
    // A file dialog's type, by its place in the list from 1.
    if (!(in >> answer.number)) answer.number = 0;
    m_answers.push_back(answer);
    return true;
  }
  if (verb == "shown") {
    // The next box or dialog is the desktop's, for the user to work.
    yrel::platform::UiAnswer answer;
    answer.show = true;
    m_answers.push_back(answer);
    return true;
  }
  if (verb == "box") {
    const std::string text = Argument(in), button = Argument(in);
    yrel::platform::ShownBox box;
    switch (yrel::platform::ClickShownBox(text, button, box)) {
      case yrel::platform::BoxClick::Waiting: return Fail(late, "no box shows \"" + text + "\"");
      case yrel::platform::BoxClick::Clicked:
        Log("box \"" + box.caption + "\": " + box.text);
        m_inputGiven = true;
        return true;
      case yrel::platform::BoxClick::NoButton:
        return Fail(true, "the box \"" + box.text + "\" has no button \"" + button + "\"");
    }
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
    int skip = 0;
    if (in >> skip) --skip;
    HWND window = FindVisibleWindow(caption);
    HWND edit = window && skip >= 0 ? FindEdit(window, skip) : nullptr;
    if (edit) {
      // Typed in and left, as a user does: the field takes its value when it loses the focus.
      SetFocus(edit);
      SetWindowTextA(edit, text.c_str());
      SendMessageA(edit, EM_SETMODIFY, TRUE, 0);  // typed, not set by the program
      SetFocus(window);
      return true;
    }
    if (late) {
      m_failed = true;
      Log("operator failed: no edit field in " + caption);
    }
    return false;
  }
  if (verb == "choose") {
    const std::string caption = Argument(in);
    const std::string item = Argument(in);
    HWND window = FindVisibleWindow(caption);
    LRESULT index = CB_ERR;
    HWND combo = window ? FindComboWith(window, item, index) : nullptr;
    if (combo) {
      // Chosen as the user does: the list's owner hears of the new selection.
      SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
      SendMessageA(GetParent(combo), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(combo));
      return true;
    }
    if (late) {
      m_failed = true;
      Log("operator failed: no list offers " + item + " in " + caption);
    }
    return false;
  }
  if (verb == "move") {
    const std::string caption = Argument(in);
    LONG left = 0, top = 0;
    in >> left >> top;
    HWND window = FindVisibleWindow(caption);
    RECT place = {};
    if (window && GetWindowRect(window, &place)) {
      // Dragged by its caption: the size stays, and the window hears the
      // drag's WM_MOVING with the rectangle it is dragged to (which it may
      // change) before it moves there.
      RECT moving{left, top, left + place.right - place.left, top + place.bottom - place.top};
      SendMessageA(window, WM_MOVING, 0, reinterpret_cast<LPARAM>(&moving));
      if (yrel::platform::IsHeadless()) {
        MoveWindow(window, moving.left, moving.top, moving.right - moving.left, moving.bottom - moving.top, TRUE);
        return true;
      }
      // On a desktop the display moves it, as a window manager does, and
      // the step ends when the window is there: the next click lands on it.
      POINT client{0, 0};
      ClientToScreen(window, &client);
      const POINT to{moving.left + client.x - place.left, moving.top + client.y - place.top};
      if (yrel::platform::win::DesktopMoveWindow(window, to)) return true;
      return Fail(true, "the display did not move " + caption);
    }
    if (late) {
      m_failed = true;
      Log("operator failed: no window " + caption + " to move");
    }
    return false;
  }
  if (verb == "windows") {
    LogWindows(GetDesktopWindow(), "");
    return true;
  }
  if (verb == "pointer") {
    // The pointer moved to a point of the window's client area, and the
    // picture the desktop then shows for it: its size and hot spot.
    const std::string caption = Argument(in);
    HWND window = FindVisibleWindow(caption);
    POINT at{};
    in >> at.x >> at.y;
    if (!window || yrel::platform::IsHeadless()) return Fail(late, "no pointer over " + caption);
    // The program chooses the cursor as the pointer's move reaches it: the
    // picture is read a little later.
    if (!m_pointed) {
      ClientToScreen(window, &at);
      if (!yrel::platform::win::DesktopPointTo(at)) return Fail(true, "the pointer reached no window at " + caption);
      m_pointed = true;
      return false;
    }
    if (GetTickCount() - m_waitStart < 300) return false;
    m_pointed = false;
    yrel::platform::win::PointerPicture picture;
    if (!yrel::platform::win::DesktopPointer(&picture)) return Fail(true, "the desktop shows no pointer over " + caption);
    Log("pointer: " + std::to_string(picture.width) + " x " + std::to_string(picture.height) + " hot " +
        std::to_string(picture.xHot) + "," + std::to_string(picture.yHot));
    return true;
  }
  if (verb == "where") {
    // The screen point a click on the button (of the window) would take:
    // for a user outside the program, who clicks there while it is busy.
    const std::string caption = Argument(in), owner = Argument(in);
    HWND scope = owner.empty() ? GetDesktopWindow() : FindVisibleWindow(owner);
    HWND target = scope ? FindVisible(scope, caption, true) : nullptr;
    if (!target) return Fail(late, "no button " + caption + " to place");
    const POINT at = ScreenCentre(target);
    Log("where: \"" + caption + "\" " + std::to_string(at.x) + "," + std::to_string(at.y));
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
    // A child's place is given in its parent's client area.
    POINT corner{place.left, place.top};
    if (!indent.empty()) ScreenToClient(parent, &corner);
    // Option and check buttons say whether they are set, as the user sees it.
    const bool checked = strcasecmp(className, "Button") == 0 && SendMessageA(w, BM_GETCHECK, 0, 0) == BST_CHECKED;
    Log("window: " + indent + className + " \"" + Text(w) + "\" " + std::to_string(place.right - place.left) + " x " +
        std::to_string(place.bottom - place.top) +
        (indent.empty() ? " at " : " in ") + std::to_string(corner.x) + "," + std::to_string(corner.y) +
        (checked ? " checked" : ""));
    // A list's entries as it shows them, the chosen one marked.
    if (strcasecmp(className, "ListBox") == 0) {
      const LRESULT count = SendMessageA(w, LB_GETCOUNT, 0, 0), chosen = SendMessageA(w, LB_GETCURSEL, 0, 0);
      for (LRESULT i = 0; i < count && i < 100; ++i) {
        char entry[256] = {};
        if (SendMessageA(w, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0) >= static_cast<LRESULT>(sizeof entry)) continue;
        SendMessageA(w, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(entry));
        Log("item: " + indent + "  \"" + entry + "\"" + (i == chosen ? " chosen" : ""));
      }
    }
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
