// The tool-tip class: tools are areas of windows with texts; relayed mouse
// moves that rest on a tool for the initial delay (on the window timer's
// clock) show its text, asked for from the tool's window when it is a
// call-back text. The tip window shows the text it holds.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win/ControlBase.h"
#include "platform/win/gdi/WinGdi.h"

namespace yrel::platform::win {

namespace {

constexpr UINT_PTR kShowTimer = 1;

struct ToolTipState : ControlState {
  // One registered area. The text lives in the string here, because SetTool clears info.lpszText
  // after copying what it pointed to.
  struct Tool {
    TOOLINFOA info;
    std::string text;
    bool callback = false;
  };
  std::vector<Tool> tools;
  bool active = true;
  UINT initialDelay = 500;  // milliseconds
  // Both this and shown are indexes into tools, with -1 for none. After the tip appears, pending
  // keeps the same index as shown until Pop clears them.
  int pending = -1;          // the tool under the pointer
  int shown = -1;
};

// A tool's identity is its window plus its id; rectangle, flags and text play no part, so adding
// the same pair twice is refused.
bool Same(const TOOLINFOA& a, const TOOLINFOA& b) { return a.hwnd == b.hwnd && a.uId == b.uId; }

int FindTool(const ToolTipState& s, const TOOLINFOA* info) {
  if (!info) return -1;
  for (size_t i = 0; i < s.tools.size(); ++i)
    if (Same(s.tools[i].info, *info)) return static_cast<int>(i);
  return -1;
}

// The tool at a point of a message's window.
int HitTool(const ToolTipState& s, HWND hwnd, POINT p) {
  for (size_t i = 0; i < s.tools.size(); ++i) {
    const TOOLINFOA& t = s.tools[i].info;
    // With TTF_IDISHWND the id is itself a window handle and that whole window is the tool, so the
    // rectangle is not consulted. Otherwise the point must lie in the rectangle. The first match
    // in order of adding wins.
    if (t.uFlags & TTF_IDISHWND) {
      if (reinterpret_cast<HWND>(t.uId) == hwnd) return static_cast<int>(i);
    } else if (t.hwnd == hwnd && PtInRect(&t.rect, p)) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

void SetTool(ToolTipState::Tool& tool, const TOOLINFOA& info) {
  tool.info = info;
  // LPSTR_TEXTCALLBACKA is a marker and not a readable string, so it is compared before the
  // pointer is copied from. A null text becomes an empty one.
  tool.callback = info.lpszText == LPSTR_TEXTCALLBACKA;
  tool.text = !tool.callback && info.lpszText ? info.lpszText : "";
  // The caller's buffer need not outlive the message, so the pointer is dropped once its text is
  // copied.
  tool.info.lpszText = nullptr;
}

void Show(HWND hwnd, ToolTipState& s, int index) {
  ToolTipState::Tool& tool = s.tools[static_cast<size_t>(index)];
  std::string text = tool.text;
  if (tool.callback) {
    NMTTDISPINFOA ask{};
    ask.hdr.hwndFrom = hwnd;
    ask.hdr.idFrom = tool.info.uId;
    ask.hdr.code = TTN_GETDISPINFOA;
    ask.lParam = tool.info.lParam;
    ask.uFlags = tool.info.uFlags;
    SendMessageA(tool.info.hwnd, WM_NOTIFY, tool.info.uId, reinterpret_cast<LPARAM>(&ask));
    // The answering window may point lpszText at its own string or fill the szText buffer; the
    // buffer is used when the pointer is null or still the call-back marker.
    text = ask.lpszText && ask.lpszText != LPSTR_TEXTCALLBACKA ? ask.lpszText : ask.szText;
  }
  // With no text the tip stays hidden, shown is left alone and no TTN_SHOW is sent.
  if (text.empty()) return;
  s.shown = index;
  SetWindowTextA(hwnd, text.c_str());
  NMHDR show{hwnd, tool.info.uId, TTN_SHOW};
  SendMessageA(tool.info.hwnd, WM_NOTIFY, tool.info.uId, reinterpret_cast<LPARAM>(&show));
  ShowWindow(hwnd, SW_SHOWNOACTIVATE);
}

// Stops a waiting tip as well as a visible one: the timer and pending are cleared even when
// nothing is shown, and TTN_POP goes out just for a visible tip.
void Pop(HWND hwnd, ToolTipState& s) {
  KillTimer(hwnd, kShowTimer);
  s.pending = -1;
  if (s.shown < 0) return;
  const TOOLINFOA& t = s.tools[static_cast<size_t>(s.shown)].info;
  NMHDR pop{hwnd, t.uId, TTN_POP};
  // Cleared before the notification, so a Pop caused by the TTN_POP handler returns early and does
  // not notify twice.
  s.shown = -1;
  ShowWindow(hwnd, SW_HIDE);
  SendMessageA(t.hwnd, WM_NOTIFY, t.uId, reinterpret_cast<LPARAM>(&pop));
}

LRESULT CALLBACK ToolTipProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  auto& s = StateOf<ToolTipState>(hwnd);
  if (CommonControlMessage(hwnd, message, wParam, lParam, result)) return result;
  auto* info = reinterpret_cast<TOOLINFOA*>(lParam);
  switch (message) {
    case TTM_ADDTOOLA: {
      if (!info || FindTool(s, info) >= 0) return FALSE;
      ToolTipState::Tool tool;
      SetTool(tool, *info);
      s.tools.push_back(tool);
      return TRUE;
    }
    case TTM_DELTOOLA: {
      int i = FindTool(s, info);
      if (i < 0) return 0;
      // Pop reads the shown tool's window and id from the list, so it has to run before the erase.
      if (s.shown == i || s.pending == i) Pop(hwnd, s);
      s.tools.erase(s.tools.begin() + i);
      return 0;
    }
    case TTM_UPDATETIPTEXTA: {
      int i = FindTool(s, info);
      if (i < 0) return 0;
      ToolTipState::Tool& tool = s.tools[static_cast<size_t>(i)];
      tool.callback = info->lpszText == LPSTR_TEXTCALLBACKA;
      tool.text = !tool.callback && info->lpszText ? info->lpszText : "";
      if (s.shown == i) SetWindowTextA(hwnd, tool.text.c_str());
      return 0;
    }
    case TTM_GETTEXTA: {
      int i = FindTool(s, info);
      if (i < 0 || !info->lpszText) return 0;
      // The caller's buffer holds 80 characters, as the message defines it.
      const std::string& text = s.tools[static_cast<size_t>(i)].text;
      // The last of the 80 places is kept for the terminator: a text of 100 characters is cut to
      // 79 and the zero goes to index 79.
      size_t n = std::min<size_t>(text.size(), 79);
      std::memcpy(info->lpszText, text.data(), n);
      info->lpszText[n] = 0;
      return 0;
    }
    case TTM_GETTOOLCOUNT: return static_cast<LRESULT>(s.tools.size());
    case TTM_ACTIVATE:
      s.active = wParam != 0;
      if (!s.active) Pop(hwnd, s);
      return 0;
    case TTM_SETDELAYTIME:
      // The delay is the low word read as a signed short, with negative values raised to 0. Other
      // delay kinds are accepted without effect.
      if (wParam == TTDT_INITIAL) s.initialDelay = static_cast<UINT>(std::max<LPARAM>(0, static_cast<short>(LOWORD(lParam))));
      return 0;
    case TTM_POP: Pop(hwnd, s); return 0;
    case TTM_RELAYEVENT: {
      auto* msg = reinterpret_cast<const MSG*>(lParam);
      if (!msg || !s.active) return 0;
      if (msg->message == WM_LBUTTONDOWN || msg->message == WM_RBUTTONDOWN) {
        Pop(hwnd, s);
        return 0;
      }
      if (msg->message != WM_MOUSEMOVE) return 0;
      int hit = HitTool(s, msg->hwnd, POINT{GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam)});
      // Moving within the tool whose tip is visible leaves the tip up and starts no timer.
      if (hit == s.shown && hit >= 0) return 0;
      // The timer starts when the pointer enters a tool; further moves on the same tool do not
      // restart it. Leaving for bare window gives -1, which pops the tip and sets no timer.
      if (hit != s.pending) {
        // Pop resets pending to -1, so the new index has to be stored after it.
        Pop(hwnd, s);
        s.pending = hit;
        if (hit >= 0) SetTimer(hwnd, kShowTimer, s.initialDelay, nullptr);
      }
      return 0;
    }
    case WM_TIMER:
      if (wParam == kShowTimer) {
        // Window timers repeat until killed, so this makes the delay fire once.
        KillTimer(hwnd, kShowTimer);
        if (s.pending >= 0 && s.pending < static_cast<int>(s.tools.size())) Show(hwnd, s, s.pending);
      }
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hwnd, &ps);
      if (!hdc) return 0;
      RECT client;
      GetClientRect(hwnd, &client);
      FillRect(hdc, &client, GetSysColorBrush(COLOR_INFOBK));
      FrameRect(hdc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
      SetBkMode(hdc, TRANSPARENT);
      SetTextColor(hdc, GetSysColor(COLOR_INFOTEXT));
      HGDIOBJ old = SelectObject(hdc, s.font ? s.font : GetStockObject(DEFAULT_GUI_FONT));
      std::string text = WindowText(hwnd);
      InflateRect(&client, -2, -1);
      DrawTextA(hdc, text.c_str(), -1, &client, DT_NOPREFIX);
      SelectObject(hdc, old);
      EndPaint(hwnd, &ps);
      return 0;
    }
    // Reports the background as erased; WM_PAINT fills the whole client area itself, which avoids
    // a flash between the two.
    case WM_ERASEBKGND: return 1;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

void RegisterToolTipClass() { RegisterControlClass(TOOLTIPS_CLASS, ToolTipProc); }

}  // namespace yrel::platform::win
