// The combo box class: an item list with an edit field (or, for drop-down
// lists, a field that shows the selected item). A drop-down box opens its
// list as a pop-up window below the field: a press on the field of a
// drop-down list or on the arrow button, F4 or Alt+Down. An owner-drawn box
// (fixed heights) has its owner measure and draw the field and the list's
// items; its items keep their texts as well.
#include <algorithm>
#include <cstring>

#include "platform/win/ComboBoxList.h"
#include "platform/win/ControlBase.h"
#include "platform/win/ItemList.h"
#include "platform/win/ScrollBarParts.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/gdi/WinGdi.h"

namespace yrel::platform::win {

namespace {

struct ComboBoxState : ControlState {
  ItemList items;
  int current = -1;
  HWND list = nullptr;  // the dropped-down list, while open
  bool initialised = false;
  size_t limit = 30000;
  int fieldHeight = 15, itemHeight = 13;  // pixels
  int listHeight = 0;                     // the dropped-down height it was last given
  int listWidth = 0;                      // the least width of the list (0: the box's)
};

LONG_PTR Style(HWND hwnd) { return GetWindowLongPtrA(hwnd, GWL_STYLE); }
bool DropList(HWND hwnd) { return (Style(hwnd) & 3) == CBS_DROPDOWNLIST; }
bool Simple(HWND hwnd) { return (Style(hwnd) & 3) == CBS_SIMPLE; }
bool OwnerDrawn(HWND hwnd) { return (Style(hwnd) & CBS_OWNERDRAWFIXED) != 0; }
constexpr int kArrowWidth = 16;  // the button at the field's right
constexpr int kFieldInset = 3;   // the owner's item within the field's border

ComboBoxState& State(HWND hwnd) {
  auto& state = StateOf<ComboBoxState>(hwnd);
  if (!state.initialised) {
    state.items.SetSorted(Style(hwnd) & CBS_SORT);
    state.initialised = true;
  }
  return state;
}

void ShowCurrent(HWND hwnd, ComboBoxState& state) {
  std::string text = state.items.Valid(state.current) ? state.items.At(state.current).text : "";
  DefWindowProcA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  InvalidateRect(hwnd, nullptr, TRUE);
}

// A selection the user made: the field follows and the parent hears of it.
void UserSelect(HWND hwnd, ComboBoxState& state, int index) {
  if (!state.items.Valid(index) || index == state.current) return;
  state.current = index;
  ShowCurrent(hwnd, state);
  NotifyCommand(hwnd, CBN_SELCHANGE);
}

bool Dropped(const ComboBoxState& state) { return state.list && IsWindow(state.list); }

// The owner's heights of the field (item -1) and of the list's items.
void MeasureOwnerItems(HWND hwnd, ComboBoxState& state) {
  HWND parent = GetParent(hwnd);
  if (!parent) return;
  for (int item : {-1, 0}) {
    MEASUREITEMSTRUCT measure{ODT_COMBOBOX, static_cast<UINT>(GetDlgCtrlID(hwnd)), static_cast<UINT>(item), 0,
                              static_cast<UINT>(item == -1 ? state.fieldHeight : state.itemHeight), 0};
    SendMessageA(parent, WM_MEASUREITEM, measure.CtlID, reinterpret_cast<LPARAM>(&measure));
    if (measure.itemHeight > 0 && measure.itemHeight <= 255)
      (item == -1 ? state.fieldHeight : state.itemHeight) = static_cast<int>(measure.itemHeight);
  }
}

// An owner-drawn field: the owner draws the selected item over the window
// colour, which stands for an owner that leaves part of it (or no item).
void PaintOwnerField(HWND hwnd, HDC hdc, ComboBoxState& state, const RECT& client) {
  RECT item{kFieldInset, kFieldInset, std::max<LONG>(kFieldInset, client.right - kArrowWidth - kFieldInset),
            std::max<LONG>(kFieldInset, client.bottom - kFieldInset)};
  FillRect(hdc, &client, GetSysColorBrush(COLOR_WINDOW));
  HGDIOBJ old = SelectObject(hdc, state.font ? state.font : GetStockObject(DEFAULT_GUI_FONT));
  const bool valid = state.items.Valid(state.current);
  UINT itemState = ODS_COMBOBOXEDIT;
  if (GetFocus() == hwnd && !Dropped(state)) itemState |= ODS_SELECTED | ODS_FOCUS;
  if (!IsWindowEnabled(hwnd)) itemState |= ODS_DISABLED;
  DRAWITEMSTRUCT draw{ODT_COMBOBOX, static_cast<UINT>(GetDlgCtrlID(hwnd)), static_cast<UINT>(valid ? state.current : -1),
                      ODA_DRAWENTIRE, itemState, hwnd, hdc, item, valid ? state.items.At(state.current).data : 0};
  if (HWND parent = GetParent(hwnd)) SendMessageA(parent, WM_DRAWITEM, draw.CtlID, reinterpret_cast<LPARAM>(&draw));
  SelectObject(hdc, old);
}

// Sets the field's height; a drop-down box is as high as its field.
void SetFieldHeight(HWND hwnd, ComboBoxState& state, int height) {
  state.fieldHeight = height;
  if (Simple(hwnd)) return;
  RECT r{};
  GetWindowRect(hwnd, &r);
  SetWindowPos(hwnd, nullptr, 0, 0, r.right - r.left, state.fieldHeight + 6,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(hwnd, nullptr, TRUE);
}

// The owner hears of the drop first, and may fill the list then.
void Open(HWND hwnd, ComboBoxState& state) {
  if (Simple(hwnd) || Dropped(state)) return;
  NotifyCommand(hwnd, CBN_DROPDOWN);
  if (!IsWindow(hwnd) || Dropped(state)) return;
  state.list = OpenComboList(hwnd, state.items, state.current, state.itemHeight, state.font, OwnerDrawn(hwnd),
                             state.listWidth);
}

// Shuts the list; a choice selects its highlighted item as a key would.
void Close(HWND hwnd, ComboBoxState& state, bool chosen) {
  if (!Dropped(state)) return;
  HWND list = state.list;
  const int highlighted = ComboListHighlight(list);
  state.list = nullptr;
  CloseComboList(list);
  if (chosen) {
    UserSelect(hwnd, state, highlighted);
    if (!IsWindow(hwnd)) return;
  }
  NotifyCommand(hwnd, chosen ? CBN_SELENDOK : CBN_SELENDCANCEL);
  if (IsWindow(hwnd)) NotifyCommand(hwnd, CBN_CLOSEUP);
}

void Toggle(HWND hwnd, ComboBoxState& state) {
  if (Dropped(state)) Close(hwnd, state, true);
  else Open(hwnd, state);
}

LRESULT CALLBACK ComboBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  auto& state = State(hwnd);
  if (message == WM_CREATE && OwnerDrawn(hwnd)) MeasureOwnerItems(hwnd, state);
  if (message == WM_CREATE && (Style(hwnd) & 3) != CBS_SIMPLE) {
    // As the system's: a drop-down combo box is as high as its field; the
    // height it was made with is its list's, which drops down over others,
    // and so is a scroll bar it asks for: the field shows none.
    if (Style(hwnd) & WS_VSCROLL) SetWindowLongPtrA(hwnd, GWL_STYLE, Style(hwnd) & ~static_cast<LONG_PTR>(WS_VSCROLL));
    RECT r{};
    GetWindowRect(hwnd, &r);
    state.listHeight = r.bottom - r.top;
    SetWindowPos(hwnd, nullptr, 0, 0, r.right - r.left, state.fieldHeight + 6,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  }
  // A later move or size gives the list's height too: the field keeps its own.
  if (message == WM_WINDOWPOSCHANGING && (Style(hwnd) & 3) != CBS_SIMPLE) {
    auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
    if (pos && !(pos->flags & SWP_NOSIZE) && pos->cy != state.fieldHeight + 6) {
      state.listHeight = pos->cy;
      pos->cy = state.fieldHeight + 6;
    }
  }
  if (CommonControlMessage(hwnd, message, wParam, lParam, result)) return result;
  ItemList& items = state.items;
  int index = static_cast<int>(static_cast<intptr_t>(wParam));
  LPCSTR text = reinterpret_cast<LPCSTR>(lParam);
  switch (message) {
    case CB_ADDSTRING: {
      int at = items.Add(text ? text : "");
      if (state.current >= at) ++state.current;
      return at;
    }
    case CB_INSERTSTRING: {
      int at = items.Insert(index, text ? text : "");
      if (state.current >= at) ++state.current;
      return at;
    }
    case CB_DELETESTRING:
      if (!items.Remove(index)) return CB_ERR;
      if (state.current == index) state.current = -1, ShowCurrent(hwnd, state);
      else if (state.current > index) --state.current;
      return items.Count();
    case CB_RESETCONTENT:
      items.Clear();
      state.current = -1;
      ShowCurrent(hwnd, state);
      return CB_OKAY;
    case CB_GETCOUNT: return items.Count();
    case CB_GETCURSEL: return items.Valid(state.current) ? state.current : CB_ERR;
    case CB_SETCURSEL:
      state.current = items.Valid(index) ? index : -1;
      ShowCurrent(hwnd, state);
      return items.Valid(index) ? index : CB_ERR;
    case CB_GETLBTEXT:
      if (!items.Valid(index)) return CB_ERR;
      if (lParam) std::memcpy(reinterpret_cast<char*>(lParam), items.At(index).text.c_str(), items.At(index).text.size() + 1);
      return static_cast<LRESULT>(items.At(index).text.size());
    case CB_GETLBTEXTLEN: return items.Valid(index) ? static_cast<LRESULT>(items.At(index).text.size()) : CB_ERR;
    case CB_GETITEMDATA: return items.Valid(index) ? static_cast<LRESULT>(items.At(index).data) : CB_ERR;
    case CB_SETITEMDATA:
      if (!items.Valid(index)) return CB_ERR;
      items.At(index).data = static_cast<ULONG_PTR>(lParam);
      return CB_OKAY;
    case CB_FINDSTRING: return text ? items.Find(index, text, false) : CB_ERR;
    case CB_FINDSTRINGEXACT: return text ? items.Find(index, text, true) : CB_ERR;
    case CB_SELECTSTRING: {
      int found = text ? items.Find(index, text, false) : -1;
      if (found < 0) return CB_ERR;
      state.current = found;
      ShowCurrent(hwnd, state);
      return found;
    }
    case CB_SHOWDROPDOWN:
      if (wParam) Open(hwnd, state);
      else Close(hwnd, state, false);
      return TRUE;
    case CB_GETDROPPEDSTATE: return Dropped(state);
    case CB_SETDROPPEDWIDTH:
      state.listWidth = std::max(0, static_cast<int>(wParam));
      [[fallthrough]];
    case CB_GETDROPPEDWIDTH: {
      RECT box{};
      GetWindowRect(hwnd, &box);
      return std::max<LRESULT>(state.listWidth, box.right - box.left);
    }
    case CB_GETDROPPEDCONTROLRECT: {
      // The box dropped down: its field's top, its list's height.
      auto* out = reinterpret_cast<RECT*>(lParam);
      if (!out) return CB_ERR;
      GetWindowRect(hwnd, out);
      out->bottom = out->top + std::max(state.listHeight, state.fieldHeight + 6);
      return TRUE;
    }
    case CB_LIMITTEXT: state.limit = wParam ? wParam : 0x7FFFFFFE; return TRUE;
    case CB_SETITEMHEIGHT:
      // -1 is the selection field, any other index the list's items.
      if (lParam <= 0 || lParam > 255) return CB_ERR;
      if (index == -1) SetFieldHeight(hwnd, state, static_cast<int>(lParam));
      else state.itemHeight = static_cast<int>(lParam);
      return CB_OKAY;
    case CB_GETITEMHEIGHT: return index == -1 ? state.fieldHeight : state.itemHeight;
    case WM_SETTEXT:
      if (DropList(hwnd)) {
        int found = text ? items.Find(-1, text, true) : -1;
        if (found < 0) return CB_ERR;
        state.current = found;
        ShowCurrent(hwnd, state);
        return TRUE;
      }
      return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_CHAR: {
      if (DropList(hwnd)) {
        // Typing selects the next item starting with the letter; in an
        // open list it moves the highlight there.
        char prefix[2] = {static_cast<char>(wParam), 0};
        if (Dropped(state)) {
          int found = items.Find(ComboListHighlight(state.list), prefix, false);
          if (found >= 0) SetComboListHighlight(state.list, found);
        } else {
          UserSelect(hwnd, state, items.Find(state.current, prefix, false));
        }
        return 0;
      }
      std::string current = WindowText(hwnd);
      if (wParam == '\b') {
        if (!current.empty()) current.pop_back();
      } else if (wParam >= 0x20 && current.size() < state.limit) {
        current += static_cast<char>(wParam);
      } else {
        return 0;
      }
      DefWindowProcA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(current.c_str()));
      InvalidateRect(hwnd, nullptr, TRUE);
      NotifyCommand(hwnd, CBN_EDITUPDATE);
      NotifyCommand(hwnd, CBN_EDITCHANGE);
      return 0;
    }
    case WM_KEYDOWN:
      if (Dropped(state)) {
        // The open list has the keys: they move its highlight, Enter
        // chooses it, Escape leaves the selection as it was.
        const int at = ComboListHighlight(state.list);
        switch (wParam) {
          case VK_UP: SetComboListHighlight(state.list, at - 1); break;
          case VK_DOWN: SetComboListHighlight(state.list, at + 1); break;
          case VK_PRIOR: SetComboListHighlight(state.list, at - (kComboListRows - 1)); break;
          case VK_NEXT: SetComboListHighlight(state.list, at + (kComboListRows - 1)); break;
          case VK_HOME: SetComboListHighlight(state.list, 0); break;
          case VK_END: SetComboListHighlight(state.list, items.Count() - 1); break;
          case VK_RETURN: case VK_F4: Close(hwnd, state, true); break;
          case VK_ESCAPE: Close(hwnd, state, false); break;
        }
        return 0;
      }
      if (wParam == VK_UP) UserSelect(hwnd, state, std::max(0, state.current - 1));
      else if (wParam == VK_DOWN) UserSelect(hwnd, state, std::min(items.Count() - 1, state.current + 1));
      else if (wParam == VK_F4) Open(hwnd, state);
      return 0;
    case WM_SYSKEYDOWN:
      if (wParam == VK_DOWN || wParam == VK_UP) {
        Toggle(hwnd, state);
        return 0;
      }
      return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {  // a quick second click works the list again
      SetFocus(hwnd);
      // The field of an editable box is its edit; its button drops the list.
      RECT client;
      GetClientRect(hwnd, &client);
      if (Dropped(state)) Close(hwnd, state, false);
      else if (DropList(hwnd) || GET_X_LPARAM(lParam) >= client.right - kArrowWidth) Open(hwnd, state);
      return 0;
    }
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS | (Dropped(state) ? DLGC_WANTALLKEYS : 0);
    case WM_SETFOCUS: NotifyCommand(hwnd, CBN_SETFOCUS); return 0;
    case WM_KILLFOCUS:
      Close(hwnd, state, false);
      if (IsWindow(hwnd)) NotifyCommand(hwnd, CBN_KILLFOCUS);
      return 0;
    case WM_DESTROY:
      if (Dropped(state)) CloseComboList(state.list);
      state.list = nullptr;
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hwnd, &ps);
      if (!hdc) return 0;
      RECT client;
      GetClientRect(hwnd, &client);
      if (OwnerDrawn(hwnd)) PaintOwnerField(hwnd, hdc, state, client);
      else PaintTextControl(hwnd, hdc, WM_CTLCOLOREDIT, WindowText(hwnd), DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
      RECT arrow{client.right - kArrowWidth, 0, client.right, client.bottom};
      DrawArrowButton(hdc, arrow, true, true, IsWindowEnabled(hwnd));
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND: return 1;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

void ComboListEnded(HWND combo, bool chosen) {
  if (auto* state = dynamic_cast<ComboBoxState*>(FindControlState(combo)); state && state->list) Close(combo, *state, chosen);
}

void RegisterComboBoxClass() {
  RegisterControlClass(WC_COMBOBOX, ComboBoxProc, CS_DBLCLKS);
  RegisterComboListClass();
}

}  // namespace yrel::platform::win
