/*
 * Builds a combo box's drop-down as a pop-up window whose children, a list box and at times a
 * scroll bar, do the showing. The first shown row and the highlight live in the list box and are
 * asked for by message, so there is no second copy to keep in step. Mouse input arrives at the
 * pop-up through capture, while the combo box moves the highlight by function call. A list the
 * user ends reports to the combo box first, which reads the highlight and then destroys the
 * window; the ending flag keeps that teardown from being taken for a cancel.
 */
#include "platform/win/ComboBoxList.h"

#include <algorithm>

#include "platform/win/ControlBase.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowInternals.h"
#include "platform/win/gdi/WinGdi.h"

namespace yrel::platform::win {

namespace {

constexpr const char* kClassName = "ComboLBox";
constexpr int kFrame = 1;  // the black line round the list

// Count and rows are fixed when the list opens; rows is how many fit at once, from 1 to
// kComboListRows.
struct ComboListState : ControlState {
  HWND combo = nullptr;
  HWND items = nullptr;  // the list box child
  HWND bar = nullptr;    // the scroll bar child, when the items do not fit
  int count = 0, rows = 1;
  bool ending = false;   // shutting: losing the mouse is no cancel then
};

// Null for a window without state or with another control's state, so callers test the result.
ComboListState* Find(HWND list) { return dynamic_cast<ComboListState*>(FindControlState(list)); }

RECT ChildRect(HWND child) {
  RECT r{};
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// The item under a point of the pop-up; -1 off the items.
int HitItem(const ComboListState& s, POINT p) {
  RECT r = ChildRect(s.items);
  if (!PtInRect(&r, p)) return -1;
  // At least 1, as it divides below. With height 13 and top row 5, a point 30 pixels down is item
  // 5 + 30 / 13 = 7.
  const int height = std::max<int>(1, static_cast<int>(SendMessageA(s.items, LB_GETITEMHEIGHT, 0, 0)));
  const int hit = static_cast<int>(SendMessageA(s.items, LB_GETTOPINDEX, 0, 0)) + (p.y - r.top) / height;
  // An empty list still shows one blank row, which is no item.
  return hit < s.count ? hit : -1;
}

void SetTop(ComboListState& s, int top) {
  // The last page stays full: 20 items in 8 rows give tops 0 to 12, and a list that fits stays at
  // 0.
  top = std::clamp(top, 0, std::max(0, s.count - s.rows));
  if (top == static_cast<int>(SendMessageA(s.items, LB_GETTOPINDEX, 0, 0))) return;
  SendMessageA(s.items, LB_SETTOPINDEX, static_cast<WPARAM>(top), 0);
  if (s.bar) SendMessageA(s.bar, SBM_SETPOS, static_cast<WPARAM>(top), TRUE);
  InvalidateRect(GetParent(s.items), nullptr, TRUE);
}

// An index out of range changes nothing, so the -1 of a miss in HitItem leaves the highlight where
// it was.
void Highlight(ComboListState& s, int index, bool scroll) {
  if (index < 0 || index >= s.count) return;
  if (index != static_cast<int>(SendMessageA(s.items, LB_GETCURSEL, 0, 0))) {
    SendMessageA(s.items, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    InvalidateRect(GetParent(s.items), nullptr, TRUE);
  }
  if (!scroll) return;
  const int top = static_cast<int>(SendMessageA(s.items, LB_GETTOPINDEX, 0, 0));
  // Scrolls by the least that shows the item: with 8 rows from top 0, item 10 makes the top 3.
  if (index < top) SetTop(s, index);
  else if (index >= top + s.rows) SetTop(s, index - s.rows + 1);
}

// The user ended the list; the combo box closes it.
void End(HWND hwnd, ComboListState& s, bool chosen) {
  if (s.ending) return;
  s.ending = true;
  // The combo box normally destroys the list in this call and the state goes with it, so
  // afterwards only the handle is tested. If the box does not hold this list yet, it does nothing
  // and the list is closed here.
  ComboListEnded(s.combo, chosen);
  if (IsWindow(hwnd)) CloseComboList(hwnd);
}

LRESULT CALLBACK ComboListProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (CommonControlMessage(hwnd, message, wParam, lParam, result)) return result;
  ComboListState* state = Find(hwnd);
  // Messages sent while the window is being created come before its children exist.
  if (!state || !state->items) return DefWindowProcA(hwnd, message, wParam, lParam);
  ComboListState& s = *state;
  const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (message) {
    case WM_MOUSEMOVE:
      Highlight(s, HitItem(s, p), false);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: {
      RECT client;
      GetClientRect(hwnd, &client);
      // Capture also delivers presses outside the window, with coordinates beyond the client area
      // or negative.
      if (!PtInRect(&client, p)) {
        End(hwnd, s, false);
        return 0;
      }
      if (RECT bar = s.bar ? ChildRect(s.bar) : RECT{}; s.bar && PtInRect(&bar, p) && message == WM_LBUTTONDOWN) {
        // The list holds the mouse: the bar hears its press from here.
        SendMessageA(s.bar, WM_LBUTTONDOWN, wParam, MAKELPARAM(p.x - bar.left, p.y - bar.top));
        return 0;
      }
      Highlight(s, HitItem(s, p), false);
      return 0;
    }
    case WM_LBUTTONUP:
      // The release that ends the press which opened the list falls on the
      // field: only one over an item chooses.
      if (int hit = HitItem(s, p); hit >= 0) {
        // The highlight must be set before ending, since the combo box takes its choice from it.
        Highlight(s, hit, false);
        End(hwnd, s, true);
      }
      return 0;
    case WM_MOUSEWHEEL:
      // One notch forward is 120 and moves the top up three rows; the high word is signed, so
      // backward moves it down.
      SetTop(s, static_cast<int>(SendMessageA(s.items, LB_GETTOPINDEX, 0, 0)) -
                    3 * static_cast<short>(HIWORD(wParam)) / 120);
      return 0;
    case WM_VSCROLL: {
      const int top = static_cast<int>(SendMessageA(s.items, LB_GETTOPINDEX, 0, 0));
      switch (LOWORD(wParam)) {
        case SB_LINEUP: SetTop(s, top - 1); break;
        case SB_LINEDOWN: SetTop(s, top + 1); break;
        case SB_PAGEUP: SetTop(s, top - s.rows); break;
        case SB_PAGEDOWN: SetTop(s, top + s.rows); break;
        case SB_TOP: SetTop(s, 0); break;
        case SB_BOTTOM: SetTop(s, s.count); break;
        case SB_THUMBTRACK:
        // The bar's range is that of the top row, so its position needs no scaling.
        case SB_THUMBPOSITION: SetTop(s, static_cast<short>(HIWORD(wParam))); break;
      }
      return 0;
    }
    case WM_CAPTURECHANGED:
      // Another window took the mouse: the list is given up.
      if (reinterpret_cast<HWND>(lParam) != hwnd) End(hwnd, s, false);
      return 0;
    // Activating the pop-up would take the focus from the combo box, which cancels the list when
    // it loses it.
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_DRAWITEM: {
      // The list box's rows are the box's items: its owner draws them.
      const auto* row = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      HWND owner = GetParent(s.combo);
      if (!row || !owner) return FALSE;
      // Works on a copy: only the control's identity changes, while item, state, rectangle and
      // device context stay the list box's.
      DRAWITEMSTRUCT item = *row;
      item.CtlType = ODT_COMBOBOX;
      item.CtlID = static_cast<UINT>(GetDlgCtrlID(s.combo));
      item.hwndItem = s.combo;
      return SendMessageA(owner, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hwnd, &ps);
      if (!hdc) return 0;
      RECT client;
      GetClientRect(hwnd, &client);
      // The children cover all but the kFrame edge, so what remains of this fill is the border.
      FillRect(hdc, &client, GetSysColorBrush(COLOR_WINDOWFRAME));
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND: return 1;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

HWND OpenComboList(HWND combo, const ItemList& items, int current, int itemHeight, HFONT font, bool ownerDrawn,
                   int leastWidth) {
  const int count = items.Count();
  const int rows = std::clamp(count, 1, kComboListRows);
  const bool scrolls = count > rows;
  RECT field{};
  GetWindowRect(combo, &field);
  // Eight rows of 13 pixels make 8 * 13 + 2 = 106.
  const int width = std::max<int>(field.right - field.left, leastWidth), height = rows * itemHeight + 2 * kFrame;
  // Below the field where the screen has room, else above it; always on it.
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  GetMonitorInfoA(MonitorFromRect(&field, MONITOR_DEFAULTTONEAREST), &monitor);
  const RECT screen = monitor.rcMonitor;
  int y = field.bottom;
  // On a screen 600 high, a field from 560 to 581 puts a list of 106 at 560 - 106 = 454. With room
  // on neither side it rests on the screen's bottom edge, over the field.
  if (y + height > screen.bottom) y = field.top - height >= screen.top ? field.top - height : screen.bottom - height;
  // The left edge wins when the list is wider than the screen.
  const int x = std::max<int>(screen.left, std::min<int>(field.left, screen.right - width));
  HWND list = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kClassName, "", WS_POPUP, x, y, width, height, combo,
                              nullptr, nullptr, nullptr);
  if (!list) return nullptr;
  auto& s = StateOf<ComboListState>(list);
  s.combo = combo, s.count = count, s.rows = rows;
  const int barWidth = scrolls ? GetSystemMetrics(SM_CXVSCROLL) : 0;
  const int inner = rows * itemHeight;
  HWND box = CreateWindowExA(0, WC_LISTBOX, "", WS_CHILD | WS_VISIBLE | (ownerDrawn ? LBS_OWNERDRAWFIXED : 0), kFrame, kFrame,
                             std::max(1, width - 2 * kFrame - barWidth), inner, list, reinterpret_cast<HMENU>(1),
                             nullptr, nullptr);
  if (!box) {
    DestroyWindow(list);
    return nullptr;
  }
  if (font) SendMessageA(box, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  // The same height sized the pop-up, so whole rows fill it exactly.
  SendMessageA(box, LB_SETITEMHEIGHT, 0, MAKELPARAM(itemHeight, 0));
  for (int i = 0; i < count; ++i) {
    SendMessageA(box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(items.At(i).text.c_str()));
    // The box is made without LBS_SORT, so row i is the combo box's item i and a highlight can be
    // handed back as it is.
    SendMessageA(box, LB_SETITEMDATA, static_cast<WPARAM>(i), static_cast<LPARAM>(items.At(i).data));
  }
  // From here the window procedure handles messages itself.
  s.items = box;
  if (scrolls) {
    s.bar = CreateWindowExA(0, WC_SCROLLBAR, "", WS_CHILD | WS_VISIBLE | SBS_VERT, width - kFrame - barWidth, kFrame,
                            barWidth, inner, list, reinterpret_cast<HMENU>(2), nullptr, nullptr);
    SendMessageA(s.bar, SBM_SETRANGE, 0, count - rows);
  }
  // Done after the bar exists, so scrolling to the selection moves the bar too, and before
  // showing, so the first paint is right.
  Highlight(s, current, true);
  ShowWindow(list, SW_SHOWNOACTIVATE);
  UpdateWindow(list);
  NativeWaitDrawn(list);  // on the screen before the next click is taken
  // From here on, losing the mouse to another window cancels the list.
  SetCapture(list);
  return list;
}

int ComboListHighlight(HWND list) {
  ComboListState* s = Find(list);
  if (!s || !s->items) return -1;
  const LRESULT at = SendMessageA(s->items, LB_GETCURSEL, 0, 0);
  return at == LB_ERR ? -1 : static_cast<int>(at);
}

// A key step past either end stops there: up from item 0 asks for -1 and stays at 0.
void SetComboListHighlight(HWND list, int index) {
  if (ComboListState* s = Find(list); s && s->items) Highlight(*s, std::clamp(index, 0, s->count - 1), true);
}

int ComboListTop(HWND list) {
  ComboListState* s = Find(list);
  return s && s->items ? static_cast<int>(SendMessageA(s->items, LB_GETTOPINDEX, 0, 0)) : 0;
}

void CloseComboList(HWND list) {
  ComboListState* s = Find(list);
  if (!s) return;
  // Must precede ReleaseCapture, which sends WM_CAPTURECHANGED at once; End would otherwise report
  // a cancel to the combo box.
  s->ending = true;
  if (GetCapture() == list) ReleaseCapture();
  DestroyWindow(list);
}

void RegisterComboListClass() { RegisterControlClass(kClassName, ComboListProc, CS_SAVEBITS); }

}  // namespace yrel::platform::win
