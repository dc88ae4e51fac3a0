// The edit class: single- and multi-line text fields with a selection, a
// modify flag and a text limit.
#include <algorithm>
#include <cctype>

#include "platform/win/ControlBase.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/gdi/WinGdi.h"

namespace yrel::platform::win {

namespace {

struct EditState : ControlState {
  bool modified = false;
  size_t selStart = 0;
  size_t selEnd = 0;
  size_t limit = 30000;
};

LONG_PTR Style(HWND hwnd) { return GetWindowLongPtrA(hwnd, GWL_STYLE); }

void SetText(HWND hwnd, const std::string& text) { DefWindowProcA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str())); }

void Changed(HWND hwnd) {
  InvalidateRect(hwnd, nullptr, TRUE);
  NotifyCommand(hwnd, EN_UPDATE);
  NotifyCommand(hwnd, EN_CHANGE);
}

// Replaces the selection by `insert`; false when the limit refuses it.
bool Replace(HWND hwnd, EditState& state, const std::string& insert) {
  std::string text = WindowText(hwnd);
  size_t a = std::min(state.selStart, state.selEnd), b = std::max(state.selStart, state.selEnd);
  a = std::min(a, text.size()), b = std::min(b, text.size());
  std::string next = text.substr(0, a) + insert + text.substr(b);
  if (next.size() > state.limit) {
    NotifyCommand(hwnd, EN_MAXTEXT);
    return false;
  }
  SetText(hwnd, next);
  state.selStart = state.selEnd = a + insert.size();
  state.modified = true;
  Changed(hwnd);
  return true;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    size_t end = text.find('\n', start);
    std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    if (end == std::string::npos) return lines;
    start = end + 1;
  }
}

size_t LineStart(const std::string& text, size_t line) {
  size_t at = 0;
  for (size_t i = 0; i < line; ++i) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) return std::string::npos;
    at = end + 1;
  }
  return at;
}

LRESULT CALLBACK EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  auto& state = StateOf<EditState>(hwnd);
  if (CommonControlMessage(hwnd, message, wParam, lParam, result)) return result;
  bool multiline = Style(hwnd) & ES_MULTILINE;
  switch (message) {
    case WM_SETTEXT: {
      // The limit holds for typing only; a program may set a longer text.
      std::string text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
      SetText(hwnd, text);
      state.modified = false;
      state.selStart = state.selEnd = 0;
      Changed(hwnd);
      return TRUE;
    }
    case EM_GETMODIFY: return state.modified;
    case EM_SETMODIFY: state.modified = wParam != 0; return 0;
    case EM_GETSEL: {
      auto start = static_cast<DWORD>(std::min(state.selStart, state.selEnd));
      auto end = static_cast<DWORD>(std::max(state.selStart, state.selEnd));
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = start;
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = end;
      return MAKELRESULT(start, end);
    }
    case EM_SETSEL: {
      size_t size = WindowText(hwnd).size();
      auto start = static_cast<intptr_t>(wParam), end = static_cast<intptr_t>(lParam);
      // -1 as the start removes the selection; -1 as the end selects to the end.
      if (start < 0) {
        state.selStart = state.selEnd = std::min(state.selEnd, size);
      } else {
        state.selStart = std::min<size_t>(static_cast<size_t>(start), size);
        state.selEnd = end < 0 ? size : std::min<size_t>(static_cast<size_t>(end), size);
      }
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    case EM_REPLACESEL: Replace(hwnd, state, lParam ? reinterpret_cast<LPCSTR>(lParam) : ""); return 0;
    case EM_LIMITTEXT: state.limit = wParam ? wParam : 0x7FFFFFFE; return 0;
    case EM_GETLIMITTEXT: return static_cast<LRESULT>(state.limit);
    case EM_SETREADONLY: {
      LONG_PTR style = Style(hwnd);
      SetWindowLongPtrA(hwnd, GWL_STYLE, wParam ? (style | ES_READONLY) : (style & ~ES_READONLY));
      return TRUE;
    }
    case EM_CANUNDO: return FALSE;
    case EM_GETLINECOUNT: return multiline ? static_cast<LRESULT>(Lines(WindowText(hwnd)).size()) : 1;
    case EM_LINEINDEX: {
      std::string text = WindowText(hwnd);
      size_t line = static_cast<intptr_t>(wParam) < 0 ? Lines(text.substr(0, state.selEnd)).size() - 1 : wParam;
      size_t at = LineStart(text, line);
      return at == std::string::npos ? -1 : static_cast<LRESULT>(at);
    }
    case EM_LINELENGTH: {
      std::string text = WindowText(hwnd);
      size_t index = std::min<size_t>(wParam, text.size());
      size_t start = text.rfind('\n', index == 0 ? 0 : index - 1);
      start = (start == std::string::npos || start >= index) ? 0 : start + 1;
      if (index == 0) start = 0;
      size_t end = text.find('\n', start);
      std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return static_cast<LRESULT>(line.size());
    }
    case EM_GETLINE: {
      std::vector<std::string> lines = Lines(WindowText(hwnd));
      if (wParam >= lines.size() || !lParam) return 0;
      // The buffer's first WORD holds its size; the line is not terminated.
      auto* buffer = reinterpret_cast<char*>(lParam);
      WORD size = *reinterpret_cast<WORD*>(buffer);
      size_t n = std::min<size_t>(size, lines[wParam].size());
      std::copy(lines[wParam].begin(), lines[wParam].begin() + static_cast<ptrdiff_t>(n), buffer);
      return static_cast<LRESULT>(n);
    }
    case WM_CHAR: {
      if (Style(hwnd) & ES_READONLY) return 0;
      char c = static_cast<char>(wParam);
      if (c == '\b') {
        if (state.selStart == state.selEnd && state.selStart > 0) --state.selStart;
        Replace(hwnd, state, "");
        return 0;
      }
      if (c == '\r') {
        if (multiline && (Style(hwnd) & ES_WANTRETURN)) Replace(hwnd, state, "\r\n");
        return 0;
      }
      if (static_cast<unsigned char>(c) < 0x20 && c != '\t') return 0;
      if ((Style(hwnd) & ES_NUMBER) && !std::isdigit(static_cast<unsigned char>(c))) {
        MessageBeep(0);
        return 0;
      }
      if (Style(hwnd) & ES_UPPERCASE) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (Style(hwnd) & ES_LOWERCASE) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      Replace(hwnd, state, std::string(1, c));
      return 0;
    }
    case WM_KEYDOWN: {
      size_t size = WindowText(hwnd).size();
      switch (wParam) {
        case VK_LEFT: state.selStart = state.selEnd = state.selEnd ? state.selEnd - 1 : 0; break;
        case VK_RIGHT: state.selStart = state.selEnd = std::min(size, state.selEnd + 1); break;
        case VK_HOME: state.selStart = state.selEnd = 0; break;
        case VK_END: state.selStart = state.selEnd = size; break;
        case VK_DELETE:
          if (Style(hwnd) & ES_READONLY) return 0;
          if (state.selStart == state.selEnd && state.selEnd < size) ++state.selEnd;
          Replace(hwnd, state, "");
          break;
      }
      return 0;
    }
    case WM_GETDLGCODE: {
      LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
      if (multiline && (Style(hwnd) & ES_WANTRETURN)) code |= DLGC_WANTALLKEYS;
      return code;
    }
    case WM_SETFOCUS:
      NotifyCommand(hwnd, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      NotifyCommand(hwnd, EN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDOWN:
      SetFocus(hwnd);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hwnd, &ps);
      if (!hdc) return 0;
      std::string text = WindowText(hwnd);
      if (Style(hwnd) & ES_PASSWORD) text.assign(text.size(), '*');
      UINT align = (Style(hwnd) & ES_RIGHT) ? DT_RIGHT : (Style(hwnd) & ES_CENTER) ? DT_CENTER : DT_LEFT;
      PaintTextControl(hwnd, hdc, WM_CTLCOLOREDIT, text,
                       DT_NOPREFIX | align | (multiline ? DT_WORDBREAK : DT_SINGLELINE | DT_VCENTER));
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND: return 1;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

void RegisterEditClass() { RegisterControlClass(WC_EDIT, EditProc, CS_DBLCLKS); }

}  // namespace yrel::platform::win
