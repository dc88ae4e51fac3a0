/*
 * Keeps one heap-allocated state per control window in a process-wide table, and gives control
 * procedures shared font handling, parent notifications and text painting. A state entered by
 * SetControlState is found again by window handle, supplies the font for WM_GETFONT and
 * PaintTextControl, and leaves when CommonControlMessage sees WM_NCDESTROY. The mutex covers the
 * table alone: the pointer from FindControlState is used after unlocking and holds until that
 * window's state is replaced or dropped.
 */
#include "platform/win/ControlBase.h"

#include <map>
#include <mutex>

#include "platform/win/WindowClassTable.h"
#include "platform/win/gdi/WinGdi.h"

namespace yrel::platform::win {

namespace {

std::mutex& Lock() {
  static std::mutex lock;
  return lock;
}

// The map is allocated once and not freed, so a window destroyed during static destruction can
// still be looked up.
std::map<HWND, std::unique_ptr<ControlState>>& States() {
  static auto* states = new std::map<HWND, std::unique_ptr<ControlState>>;
  return *states;
}

}  // namespace

ControlState* FindControlState(HWND hwnd) {
  std::lock_guard<std::mutex> guard(Lock());
  auto it = States().find(hwnd);
  return it == States().end() ? nullptr : it->second.get();
}

void SetControlState(HWND hwnd, std::unique_ptr<ControlState> state) {
  std::lock_guard<std::mutex> guard(Lock());
  States()[hwnd] = std::move(state);
}

void DropControlState(HWND hwnd) {
  // Declared before the guard, so it is destroyed after the guard unlocks: a state's destructor
  // may then use this table without deadlocking on the non-recursive mutex.
  std::unique_ptr<ControlState> gone;
  std::lock_guard<std::mutex> guard(Lock());
  auto it = States().find(hwnd);
  if (it == States().end()) return;
  gone = std::move(it->second);
  States().erase(it);
}

void NotifyCommand(HWND control, UINT code) {
  HWND parent = GetParent(control);
  if (!parent) return;
  // The id goes in the low word and the code in the high: id 5 with EN_CHANGE (0x0300) gives
  // 0x03000005.
  SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code), reinterpret_cast<LPARAM>(control));
}

// The header must begin any larger record, since the parent casts lParam back to that record. The
// send is synchronous, so the record may live on the caller's stack.
LRESULT NotifyHeader(HWND control, NMHDR* header, UINT code) {
  HWND parent = GetParent(control);
  if (!parent) return 0;
  header->hwndFrom = control;
  header->idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(control));
  header->code = code;
  return SendMessageA(parent, WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header));
}

bool CommonControlMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
  switch (message) {
    case WM_SETFONT:
      if (auto* state = FindControlState(hwnd)) state->font = reinterpret_cast<HFONT>(wParam);
      result = 0;
      return true;
    case WM_GETFONT: {
      auto* state = FindControlState(hwnd);
      result = reinterpret_cast<LRESULT>(state ? state->font : nullptr);
      return true;
    }
    case WM_NCDESTROY:
      DropControlState(hwnd);
      result = 0;
      return false;  // the default procedure still runs
  }
  return false;
}

void PaintTextControl(HWND hwnd, HDC hdc, UINT ctlColor, const std::string& text, UINT format) {
  RECT client;
  GetClientRect(hwnd, &client);
  // Edits and list boxes sit on the window colour, the rest on the face
  // colour; a disabled edit is coloured as static text, on the face colour.
  if (ctlColor == WM_CTLCOLOREDIT && !IsWindowEnabled(hwnd)) ctlColor = WM_CTLCOLORSTATIC;
  int face = ctlColor == WM_CTLCOLOREDIT || ctlColor == WM_CTLCOLORLISTBOX ? COLOR_WINDOW : COLOR_BTNFACE;
  // Defaults go in before the parent is asked, so colours its handler sets on this context
  // survive.
  SetBkColor(hdc, GetSysColor(face));
  SetTextColor(hdc, GetSysColor(IsWindowEnabled(hwnd) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
  HBRUSH brush = nullptr;
  if (HWND parent = GetParent(hwnd))
    brush = reinterpret_cast<HBRUSH>(SendMessageA(parent, ctlColor, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(hwnd)));
  FillRect(hdc, &client, brush ? brush : GetSysColorBrush(face));
  auto* state = FindControlState(hwnd);
  HGDIOBJ old = SelectObject(hdc, state && state->font ? state->font : GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(hdc, TRANSPARENT);
  DrawTextA(hdc, text.c_str(), -1, &client, format);
  SelectObject(hdc, old);
}

std::string WindowText(HWND hwnd) {
  int length = GetWindowTextLengthA(hwnd);
  // One extra character takes the terminator and is cut off afterwards: "OK" uses a buffer of 3,
  // then shrinks to 2.
  std::string text(static_cast<size_t>(length) + 1, '\0');
  GetWindowTextA(hwnd, text.data(), length + 1);
  text.resize(static_cast<size_t>(length));
  return text;
}

void RegisterControlClass(const char* name, WNDPROC proc, UINT style, LPCSTR cursor) {
  WNDCLASSEXA info{};
  info.cbSize = sizeof(info);
  info.style = style | CS_GLOBALCLASS;
  info.lpfnWndProc = proc;
  info.lpszClassName = name;
  info.hCursor = LoadCursorA(nullptr, cursor ? cursor : IDC_ARROW);
  AddWindowClass(info);
}

}  // namespace yrel::platform::win
