// The list box class: single and multiple selection, item data, sorted
// lists, the find messages, a settable item height and fixed-height owner
// drawing (the parent draws each row on WM_DRAWITEM), a horizontal
// extent its rows scroll sideways over, and tab stops its rows' columns
// line up at.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win/ControlBase.h"
#include "platform/win/Dialogs.h"
#include "platform/win/ItemList.h"
#include "platform/win/ListBoxExtent.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowScrollBars.h"
#include "platform/win/gdi/WinGdi.h"

namespace yrel::platform::win {

namespace {

constexpr int kItemHeight = 13;
// A sideways line: about a character of the list's font.
constexpr int kColumnStep = 8;

// What one list box keeps between messages. The handlers change it and invalidate the window;
// WM_PAINT then draws the rows and updates the scroll bars from it.
struct ListBoxState : ControlState {
  ItemList items;
  // The selected row of a single-selection list. With multiple selection the items' own flags hold
  // the selection, and this is the row last clicked or moved to, from which a Shift click extends.
  // -1 means none.
  int current = -1;
  int top = 0;
  int itemHeight = kItemHeight;
  int extent = 0;  // pixels the rows may take; 0: the client width
  int left = 0;    // pixels scrolled sideways
  std::vector<int> tabStops;  // dialog units; none: every 32, one: every that many
  bool initialised = false;
};

LONG_PTR Style(HWND hwnd) { return GetWindowLongPtrA(hwnd, GWL_STYLE); }
// Either style counts as multiple selection; the extended one differs only in how clicks are
// handled.
bool Multiple(HWND hwnd) { return Style(hwnd) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL); }

ListBoxState& State(HWND hwnd) {
  auto& state = StateOf<ListBoxState>(hwnd);
  if (!state.initialised) {
    // The sort style is read once, at the window's first message; changing it later does not
    // affect where items are added.
    state.items.SetSorted(Style(hwnd) & LBS_SORT);
    state.initialised = true;
  }
  return state;
}

int ClientWidth(HWND hwnd) {
  RECT client;
  GetClientRect(hwnd, &client);
  return client.right;
}

// The sideways offset kept within the extent (none when the rows fit).
void ClampLeft(HWND hwnd, ListBoxState& state) {
  // With extent 300 and a client width of 200, left stays within 0 to 100. With extent 0 the inner
  // value is negative and left becomes 0.
  state.left = std::max(0, std::min(state.left, state.extent - ClientWidth(hwnd)));
}

LRESULT CopyText(const ItemList& items, int index, LPARAM buffer) {
  if (!items.Valid(index)) return LB_ERR;
  const std::string& text = items.At(index).text;
  // Copies the terminator too, so the buffer must hold one byte more than the length returned.
  if (buffer) std::memcpy(reinterpret_cast<char*>(buffer), text.c_str(), text.size() + 1);
  return static_cast<LRESULT>(text.size());
}

// The first tab stop right of x, both in pixels from the row's start.
int NextTabStop(const std::vector<int>& stops, int x, int unitX) {
  // Four horizontal dialog units make one base unit: with unitX 8, a stop at 32 lies at 64 pixels.
  auto pixels = [unitX](int units) { return units * unitX / 4; };
  if (stops.size() > 1)
    for (int stop : stops)
      if (pixels(stop) > x) return pixels(stop);
  // Multiples of the step in dialog units, each converted on its own.
  const int step = std::max(1, stops.size() == 1 ? stops.front() : 32);
  // A list of several stops gets here once x has reached the last of them. The positions are not
  // sums of a rounded step: with unitX 6 and step 5 they are 7, 15, 22 pixels, not 7, 14, 21.
  int units = step;
  while (pixels(units) <= x) units += step;
  return pixels(units);
}

// A row of a list with LBS_USETABSTOPS: each text after a tab starts at
// the next tab stop.
void DrawTabbedRow(HDC hdc, const std::string& text, RECT row, const std::vector<int>& stops, int unitX) {
  // Stops are measured from the row's own start, which may be negative when scrolled sideways, so
  // the columns stay aligned and move with the row.
  const int start = row.left;
  size_t from = 0;
  while (true) {
    const size_t tab = text.find('\t', from);
    const std::string part = text.substr(from, tab == std::string::npos ? std::string::npos : tab - from);
    DrawTextA(hdc, part.c_str(), -1, &row, DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
    if (tab == std::string::npos) return;
    SIZE extent{};
    GetTextExtentPoint32A(hdc, part.c_str(), static_cast<int>(part.size()), &extent);
    // With unitX 8 and default stops, a first part 14 pixels wide puts the next at start + 64. A
    // part ending exactly at 64 goes on to 128, as the stop must lie beyond it.
    row.left = start + NextTabStop(stops, row.left - start + extent.cx, unitX);
    from = tab + 1;
  }
}

// Moves the current row. In a single-selection list the flags follow it, and index -1 clears them
// all; in a multiple one the caller has to set the flags itself.
void Select(HWND hwnd, ListBoxState& state, int index, bool notify) {
  state.current = index;
  if (!Multiple(hwnd))
    for (int i = 0; i < state.items.Count(); ++i) state.items.At(i).selected = i == index;
  InvalidateRect(hwnd, nullptr, TRUE);
  // Sent last, so a parent that asks for the selection while handling it gets the new one.
  if (notify && (Style(hwnd) & LBS_NOTIFY)) NotifyCommand(hwnd, LBN_SELCHANGE);
}

LRESULT CALLBACK ListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  auto& state = State(hwnd);
  // The common handler goes first; a message it answers does not reach the switch below.
  if (CommonControlMessage(hwnd, message, wParam, lParam, result)) return result;
  ItemList& items = state.items;
  // Goes through the signed type so that a -1 sent as wParam arrives as -1. Some messages carry
  // something other than an index here.
  int index = static_cast<int>(static_cast<intptr_t>(wParam));
  LPCSTR text = reinterpret_cast<LPCSTR>(lParam);
  switch (message) {
    case LB_ADDSTRING: {
      int at = items.Add(text ? text : "");
      // Keeps the current row on the same item: if row 2 is current and the text lands at 1, it
      // becomes 3. With no current row, -1 is below any position and stays.
      if (state.current >= at) ++state.current;
      InvalidateRect(hwnd, nullptr, TRUE);
      return at;
    }
    case LB_INSERTSTRING: {
      int at = items.Insert(index, text ? text : "");
      if (state.current >= at) ++state.current;
      InvalidateRect(hwnd, nullptr, TRUE);
      return at;
    }
    case LB_DELETESTRING:
      if (!items.Remove(index)) return LB_ERR;
      // Deleting the current item leaves none current; deleting one above it moves the index down
      // by one.
      if (state.current == index) state.current = -1;
      else if (state.current > index) --state.current;
      InvalidateRect(hwnd, nullptr, TRUE);
      return items.Count();
    case LB_RESETCONTENT:
      items.Clear();
      state.current = -1, state.top = 0;
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case LB_GETCOUNT: return items.Count();
    case LB_GETCURSEL:
      if (Multiple(hwnd)) return state.current;
      return items.Valid(state.current) ? state.current : LB_ERR;
    case LB_SETCURSEL:
      if (Multiple(hwnd)) return LB_ERR;
      // An invalid index, such as -1, clears the selection, though the answer is then LB_ERR. No
      // LBN_SELCHANGE is sent for a change the program makes.
      Select(hwnd, state, items.Valid(index) ? index : -1, false);
      return items.Valid(index) ? index : LB_ERR;
    case LB_GETSEL: return items.Valid(index) ? items.At(index).selected : LB_ERR;
    case LB_SETSEL: {
      // Here the index comes in lParam and the new state in wParam. Index -1 sets all the items
      // and leaves the current row alone.
      int which = static_cast<int>(lParam);
      if (!Multiple(hwnd)) return LB_ERR;
      for (int i = 0; i < items.Count(); ++i)
        if (which == -1 || i == which) items.At(i).selected = wParam != 0;
      if (which >= 0) state.current = which;
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    case LB_GETSELCOUNT: {
      if (!Multiple(hwnd)) return LB_ERR;
      int n = 0;
      for (int i = 0; i < items.Count(); ++i) n += items.At(i).selected;
      return n;
    }
    case LB_GETSELITEMS: {
      if (!Multiple(hwnd)) return LB_ERR;
      auto* out = reinterpret_cast<INT*>(lParam);
      int n = 0;
      // For this message wParam is the number of entries the buffer holds, so the copying stops
      // there.
      for (int i = 0; i < items.Count() && n < index; ++i)
        if (items.At(i).selected) out[n++] = i;
      return n;
    }
    case LB_GETTEXT: return CopyText(items, index, lParam);
    case LB_GETTEXTLEN: return items.Valid(index) ? static_cast<LRESULT>(items.At(index).text.size()) : LB_ERR;
    case LB_GETITEMDATA: return items.Valid(index) ? static_cast<LRESULT>(items.At(index).data) : LB_ERR;
    case LB_SETITEMDATA:
      if (!items.Valid(index)) return LB_ERR;
      items.At(index).data = static_cast<ULONG_PTR>(lParam);
      return LB_OKAY;
    case LB_FINDSTRING: return text ? items.Find(index, text, false) : LB_ERR;
    case LB_FINDSTRINGEXACT: return text ? items.Find(index, text, true) : LB_ERR;
    case LB_SELECTSTRING: {
      int found = text ? items.Find(index, text, false) : -1;
      if (found < 0) return LB_ERR;
      Select(hwnd, state, found, false);
      return found;
    }
    case LB_GETTOPINDEX: return state.top;
    case LB_SETTOPINDEX:
      // Index 0 is accepted even in an empty list.
      if (!items.Valid(index) && index != 0) return LB_ERR;
      state.top = index;
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case LB_GETITEMHEIGHT: return state.itemHeight;
    case LB_SETITEMHEIGHT: {
      const int height = static_cast<int>(LOWORD(lParam));
      // Refusing zero matters beyond drawing: the hit test and the scroll code divide by the item
      // height.
      if (height <= 0 || height > 255) return LB_ERR;
      state.itemHeight = height;
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    case LB_GETITEMRECT: {
      // The rectangle may lie outside the client area: with top 5 and height 13, item 3 spans -26
      // to -13.
      if (!items.Valid(index) || !lParam) return LB_ERR;
      RECT client;
      GetClientRect(hwnd, &client);
      *reinterpret_cast<RECT*>(lParam) = RECT{0, (index - state.top) * state.itemHeight, client.right,
                                              (index - state.top + 1) * state.itemHeight};
      return 1;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      SetFocus(hwnd);
      // With top 5 and height 13, a click at y 30 hits row 5 + 2 = 7. A click below the last item
      // takes the focus but changes nothing.
      int hit = state.top + GET_Y_LPARAM(lParam) / state.itemHeight;
      if (!items.Valid(hit)) return 0;
      // The first press of the pair has already dealt with the selection, so this one only
      // notifies.
      if (message == WM_LBUTTONDBLCLK) {
        if (Style(hwnd) & LBS_NOTIFY) NotifyCommand(hwnd, LBN_DBLCLK);
        return 0;
      }
      // An extended list selects the item clicked alone, with Ctrl toggles
      // it and with Shift takes the items from the last one clicked.
      const bool extended = Style(hwnd) & LBS_EXTENDEDSEL;
      if (extended && (wParam & MK_SHIFT) && items.Valid(state.current)) {
        // Works in both directions: from current 4, a click on 2 selects 2 to 4. With Ctrl held
        // too, items outside the range keep their state. The current row does not move, so another
        // Shift click extends from the same item.
        const int from = std::min(state.current, hit), to = std::max(state.current, hit);
        for (int i = 0; i < items.Count(); ++i)
          items.At(i).selected = (i >= from && i <= to) || ((wParam & MK_CONTROL) && items.At(i).selected);
        InvalidateRect(hwnd, nullptr, TRUE);
        if (Style(hwnd) & LBS_NOTIFY) NotifyCommand(hwnd, LBN_SELCHANGE);
        return 0;
      }
      // A single-selection list takes neither branch; Select sets its flags. For the others Select
      // makes the clicked row current and notifies.
      if (extended && !(wParam & MK_CONTROL))
        for (int i = 0; i < items.Count(); ++i) items.At(i).selected = i == hit;
      else if (Multiple(hwnd))
        items.At(hit).selected = !items.At(hit).selected;
      Select(hwnd, state, hit, true);
      return 0;
    }
    case WM_KEYDOWN: {
      int next = state.current;
      if (wParam == VK_UP) next = std::max(0, state.current - 1);
      else if (wParam == VK_DOWN) next = std::min(items.Count() - 1, state.current + 1);
      else if (wParam == VK_HOME) next = 0;
      else if (wParam == VK_END) next = items.Count() - 1;
      // In an empty list no key gives a valid row, so nothing happens. In a multiple-selection
      // list the keys move the current row without changing the items' flags.
      if (next != state.current && items.Valid(next)) Select(hwnd, state, next, true);
      return 0;
    }
    // Inside a dialog this keeps the arrow keys for the list instead of moving the focus.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
      if (Style(hwnd) & LBS_NOTIFY) NotifyCommand(hwnd, LBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      if (Style(hwnd) & LBS_NOTIFY) NotifyCommand(hwnd, LBN_KILLFOCUS);
      return 0;
    case LB_SETTABSTOPS: {
      const int count = static_cast<int>(static_cast<intptr_t>(wParam));
      const int* stops = reinterpret_cast<const int*>(lParam);
      // A count of 0 needs no array and brings back the default stops.
      if (count < 0 || (count > 0 && !stops)) return FALSE;
      state.tabStops.assign(stops, stops + count);
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case LB_GETHORIZONTALEXTENT: return state.extent;
    case LB_SETHORIZONTALEXTENT:
      state.extent = std::max(0, static_cast<int>(static_cast<intptr_t>(wParam)));
      // A smaller extent may leave the old offset too far right.
      ClampLeft(hwnd, state);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_HSCROLL:
      state.left = OffsetAfter(wParam, state.left, ClientWidth(hwnd), state.extent, kColumnStep);
      ClampLeft(hwnd, state);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_VSCROLL: {
      RECT client;
      GetClientRect(hwnd, &client);
      // The page is the number of whole rows: 100 pixels at height 13 give 7.
      state.top = TopRowAfter(wParam, state.top, client.bottom / state.itemHeight, items.Count());
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hwnd, &ps);
      if (!hdc) return 0;
      PaintTextControl(hwnd, hdc, WM_CTLCOLORLISTBOX, "", 0);
      RECT client;
      GetClientRect(hwnd, &client);
      HGDIOBJ old = SelectObject(hdc, state.font ? state.font : GetStockObject(DEFAULT_GUI_FONT));
      const int h = state.itemHeight;
      const bool ownerDrawn = (Style(hwnd) & LBS_OWNERDRAWFIXED) != 0;
      const bool tabbed = (Style(hwnd) & LBS_USETABSTOPS) != 0;
      // Measured with the font the rows are drawn in; lists without tab stops do not need it.
      const int unitX =
          tabbed ? DialogBaseUnitsOf(state.font ? state.font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT))).cx
                 : 0;
      // A row cut off by the bottom edge is still drawn: at height 13 in 100 pixels, the eighth
      // starts at 91.
      for (int i = state.top; i < items.Count() && (i - state.top) * h < client.bottom; ++i) {
        // Scrolled by 40 with extent 300 and client width 200, a row runs from -40 to 260, so the
        // highlight reaches the right edge.
        RECT row{-state.left, (i - state.top) * h, std::max<int>(client.right, state.extent) - state.left,
                 (i - state.top + 1) * h};
        bool selected = items.At(i).selected;
        if (ownerDrawn) {
          DRAWITEMSTRUCT item{ODT_LISTBOX, static_cast<UINT>(GetDlgCtrlID(hwnd)), static_cast<UINT>(i), ODA_DRAWENTIRE,
                              static_cast<UINT>(selected ? ODS_SELECTED : 0), hwnd, hdc, row, items.At(i).data};
          // Sent, not posted, because the structure and the device context are good only during
          // this paint.
          SendMessageA(GetParent(hwnd), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
          continue;
        }
        if (selected) FillRect(hdc, &row, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(hdc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        // Indents the text after the fill, so the highlight still covers the row's full width.
        row.left += 2;
        if (tabbed) DrawTabbedRow(hdc, items.At(i).text, row, state.tabStops, unitX);
        else DrawTextA(hdc, items.At(i).text.c_str(), -1, &row, DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
      }
      SelectObject(hdc, old);
      // The bars are brought up to date here, so handlers that change rows or offsets need only
      // invalidate.
      ShowRowsOnBar(hwnd, state.top, client.bottom / state.itemHeight, items.Count());
      ShowSpanOnBar(hwnd, SB_HORZ, state.left, client.right, std::max<int>(state.extent, client.right));
      EndPaint(hwnd, &ps);
      return 0;
    }
    // Reports the background as handled, so DefWindowProcA does not erase it before the paint.
    case WM_ERASEBKGND: return 1;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

// Without CS_DBLCLKS a second press would come as another WM_LBUTTONDOWN, toggling the item again
// in a multiple-selection list, and LBN_DBLCLK would not be sent.
void RegisterListBoxClass() { RegisterControlClass(WC_LISTBOX, ListBoxProc, CS_DBLCLKS); }

}  // namespace yrel::platform::win
