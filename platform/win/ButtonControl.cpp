// The button class: push buttons, check boxes, radio buttons, group boxes
// and owner-drawn buttons.
#include <algorithm>

#include "platform/win/ControlBase.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/gdi/WinGdi.h"

namespace yrel::platform::win {

namespace {

// What one button window remembers between messages; Click, Paint and the window procedure fetch
// it by window handle through StateOf.
struct ButtonState : ControlState {
  UINT check = BST_UNCHECKED;
  bool pushed = false;
  bool focused = false;
};

// The button types are numbers within the masked bits, not separate flags, so callers compare the
// result for equality.
UINT Kind(HWND hwnd) { return static_cast<UINT>(GetWindowLongPtrA(hwnd, GWL_STYLE) & BS_TYPEMASK); }

// The radio buttons of the button's group: from the group's first control
// (WS_GROUP) up to the next group.
std::vector<HWND> RadioGroup(HWND button) {
  // Collects all of the parent's children in sibling order first, as the group can reach to both
  // sides of the button.
  HWND parent = GetParent(button);
  std::vector<HWND> all;
  for (HWND h = GetWindow(parent, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) all.push_back(h);
  size_t self = 0;
  while (self < all.size() && all[self] != button) ++self;
  // Steps back to the nearest sibling with WS_GROUP, the button itself included, or to the first
  // child when none has it.
  size_t first = self;
  while (first > 0 && !(GetWindowLongPtrA(all[first], GWL_STYLE) & WS_GROUP)) --first;
  std::vector<HWND> group;
  for (size_t i = first; i < all.size(); ++i) {
    // The first control's own WS_GROUP opens the group; only a later one closes it.
    if (i > first && (GetWindowLongPtrA(all[i], GWL_STYLE) & WS_GROUP)) break;
    UINT kind = Kind(all[i]);
    char name[16] = {};
    GetClassNameA(all[i], name, sizeof(name));
    // The class is checked as well, because another class may use the same style bits for
    // something else.
    if (std::string(name) == WC_BUTTON && (kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON)) group.push_back(all[i]);
  }
  return group;
}

// Only the automatic types change their check here; the plain ones wait for a BM_SETCHECK. The
// notification goes last, so its handler already reads the new check.
void Click(HWND hwnd) {
  auto& state = StateOf<ButtonState>(hwnd);
  switch (Kind(hwnd)) {
    case BS_AUTOCHECKBOX: state.check = state.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED; break;
    // Steps through unchecked (0), checked (1) and indeterminate (2), then back to 0.
    case BS_AUTO3STATE: state.check = (state.check + 1) % 3; break;
    case BS_AUTORADIOBUTTON:
      // Goes through BM_SETCHECK so that each radio button updates its own state and repaints,
      // leaving just the clicked one checked.
      for (HWND other : RadioGroup(hwnd))
        SendMessageA(other, BM_SETCHECK, other == hwnd ? BST_CHECKED : BST_UNCHECKED, 0);
      break;
  }
  InvalidateRect(hwnd, nullptr, TRUE);
  NotifyCommand(hwnd, BN_CLICKED);
}

void Paint(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hwnd, &ps);
  if (!hdc) return;
  auto& state = StateOf<ButtonState>(hwnd);
  RECT client;
  GetClientRect(hwnd, &client);
  UINT kind = Kind(hwnd);
  if (kind == BS_OWNERDRAW) {
    // The parent does the drawing. It gets the state bits it needs to show a pressed, focused or
    // disabled button, and the paint DC to draw on.
    DRAWITEMSTRUCT item{ODT_BUTTON, static_cast<UINT>(GetDlgCtrlID(hwnd)), 0, ODA_DRAWENTIRE,
                        static_cast<UINT>((state.pushed ? ODS_SELECTED : 0) | (state.focused ? ODS_FOCUS : 0) |
                                          (IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED)),
                        hwnd, hdc, client, 0};
    SendMessageA(GetParent(hwnd), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
  } else {
    std::string text = WindowText(hwnd);
    bool box = kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE || kind == BS_AUTO3STATE ||
               kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON;
    if (box && (GetWindowLongPtrA(hwnd, GWL_STYLE) & BS_PUSHLIKE)) {
      // A push-like check box or radio button: a push button that stays
      // pressed while it is checked.
      PaintTextControl(hwnd, hdc, WM_CTLCOLORBTN, text, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
      RECT frame = client;
      DrawEdge(hdc, &frame, state.pushed || state.check ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    } else if (box) {
      PaintTextControl(hwnd, hdc, WM_CTLCOLORSTATIC, "", 0);
      // A 13-pixel square, centred in height: in a client area 21 high it runs from 4 to 17.
      RECT mark{0, (client.bottom - 13) / 2, 13, (client.bottom - 13) / 2 + 13};
      // A box that takes no clicks lies on the face colour with a grey edge and mark.
      const bool enabled = IsWindowEnabled(hwnd);
      // Only the grey pen is created here. It stays null for an enabled button, which draws with
      // the stock black pen, and that null later decides whether there is a pen to delete.
      HPEN edge = enabled ? nullptr : CreatePen(PS_SOLID, 1, GetSysColor(COLOR_GRAYTEXT));
      HGDIOBJ oldPen = SelectObject(hdc, edge ? static_cast<HGDIOBJ>(edge) : GetStockObject(BLACK_PEN));
      SelectObject(hdc, enabled ? GetStockObject(WHITE_BRUSH) : static_cast<HGDIOBJ>(GetSysColorBrush(COLOR_BTNFACE)));
      if (kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON) Ellipse(hdc, mark.left, mark.top, mark.right, mark.bottom);
      else Rectangle(hdc, mark.left, mark.top, mark.right, mark.bottom);
      // The earlier pen goes back first, as a pen must not be deleted while it is selected into a
      // DC.
      SelectObject(hdc, oldPen);
      if (edge) DeleteObject(edge);
      if (state.check) {
        // Three pixels in from each side leave a 7-pixel square, filled black for checked and grey
        // for indeterminate; a disabled button uses grey text colour for both.
        RECT inner{mark.left + 3, mark.top + 3, mark.right - 3, mark.bottom - 3};
        FillRect(hdc, &inner,
                 !enabled ? GetSysColorBrush(COLOR_GRAYTEXT)
                          : static_cast<HBRUSH>(GetStockObject(state.check == BST_CHECKED ? BLACK_BRUSH : GRAY_BRUSH)));
      }
      // Starts 4 pixels to the right of the 13-pixel mark.
      RECT label{17, 0, client.right, client.bottom};
      SetBkMode(hdc, TRANSPARENT);
      auto* font = FindControlState(hwnd);
      HGDIOBJ old = SelectObject(hdc, font && font->font ? font->font : GetStockObject(DEFAULT_GUI_FONT));
      if (GetWindowLongPtrA(hwnd, GWL_STYLE) & BS_MULTILINE) {
        // Wrapped at word breaks, the lines centred in height together.
        RECT needed = label;
        // DT_CALCRECT only measures. If the wrapped text needs 26 of 40 pixels, it starts at (40 -
        // 26) / 2 = 7; text taller than the button starts at 0, so its first line stays visible.
        DrawTextA(hdc, text.c_str(), -1, &needed, DT_WORDBREAK | DT_CALCRECT);
        label.top = std::max<LONG>(0, (client.bottom - (needed.bottom - needed.top)) / 2);
        DrawTextA(hdc, text.c_str(), -1, &label, DT_WORDBREAK);
      } else {
        DrawTextA(hdc, text.c_str(), -1, &label, DT_SINGLELINE | DT_VCENTER);
      }
      SelectObject(hdc, old);
    } else if (kind == BS_GROUPBOX) {
      PaintTextControl(hwnd, hdc, WM_CTLCOLORSTATIC, "", 0);
      // The frame's top edge lies at 6, so that it runs at the height of the caption, which has
      // the rows from 0 to 14.
      RECT frame{0, 6, client.right, client.bottom};
      DrawEdge(hdc, &frame, EDGE_ETCHED, BF_RECT);
      // In the control's font, as the frame's caption band is measured.
      RECT label{8, 0, client.right, 14};
      auto* font = FindControlState(hwnd);
      HGDIOBJ old = SelectObject(hdc, font && font->font ? font->font : GetStockObject(DEFAULT_GUI_FONT));
      DrawTextA(hdc, text.c_str(), -1, &label, DT_SINGLELINE);
      SelectObject(hdc, old);
    } else {
      // A caption wider than the button (a file's path) keeps its start and
      // its last part, the middle left out, rather than losing both ends.
      PaintTextControl(hwnd, hdc, WM_CTLCOLORBTN, text, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_PATH_ELLIPSIS);
      RECT frame = client;
      DrawEdge(hdc, &frame, state.pushed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
      if (kind == BS_DEFPUSHBUTTON) FrameRect(hdc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
  }
  EndPaint(hwnd, &ps);
}

LRESULT CALLBACK ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  auto& state = StateOf<ButtonState>(hwnd);
  // The handling shared by the controls comes first; a message it takes never reaches the switch
  // below.
  if (CommonControlMessage(hwnd, message, wParam, lParam, result)) return result;
  switch (message) {
    case BM_GETCHECK: return state.check;
    case BM_SETCHECK:
      // The low two bits hold the three check values; anything above them is dropped, so it cannot
      // mix with the pushed and focus bits in BM_GETSTATE.
      state.check = static_cast<UINT>(wParam) & 3;
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case BM_GETSTATE:
      return state.check | (state.pushed ? BST_PUSHED : 0) | (state.focused ? BST_FOCUS : 0);
    case BM_SETSTATE:
      state.pushed = wParam != 0;
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case BM_SETSTYLE: {
      LONG_PTR style = GetWindowLongPtrA(hwnd, GWL_STYLE);
      // Swaps only the type bits, so that BS_MULTILINE, BS_PUSHLIKE and WS_GROUP survive a change
      // between a plain and a default push button.
      SetWindowLongPtrA(hwnd, GWL_STYLE, (style & ~BS_TYPEMASK) | (wParam & BS_TYPEMASK));
      if (lParam) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    case BM_CLICK:
      Click(hwnd);
      return 0;
    // Dialog keyboard handling relies on these codes to find the default button and the radio
    // buttons. A group box reports itself as static.
    case WM_GETDLGCODE: {
      UINT kind = Kind(hwnd);
      if (kind == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
      if (kind == BS_PUSHBUTTON || kind == BS_OWNERDRAW) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
      if (kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON) return DLGC_BUTTON | DLGC_RADIOBUTTON;
      if (kind == BS_GROUPBOX) return DLGC_STATIC;
      return DLGC_BUTTON;
    }
    case WM_NCHITTEST:
      // A group frame lets the mouse through to the controls inside it.
      if (Kind(hwnd) == BS_GROUPBOX) return HTTRANSPARENT;
      break;
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONDOWN:
      // The second press of a double click pushes the button again.
      if (Kind(hwnd) == BS_GROUPBOX) return 0;
      state.pushed = true;
      // With the capture, the release arrives here even when the mouse has left the button, so it
      // cannot stay pushed.
      SetCapture(hwnd);
      SetFocus(hwnd);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_LBUTTONUP: {
      if (!state.pushed) return 0;
      // Cleared before Click, so that the repaint and the parent's handler find the button up
      // again. A release outside the client area cancels the click and only repaints.
      state.pushed = false;
      ReleaseCapture();
      RECT client;
      GetClientRect(hwnd, &client);
      // The signed macros matter: under capture the pointer may be left of or above the button,
      // which gives negative coordinates.
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      if (PtInRect(&client, p)) Click(hwnd);
      else InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    case WM_KEYUP:
      // The space bar clicks on release, so the repeated key-downs of a held key do not click
      // again and again.
      if (wParam == VK_SPACE) Click(hwnd);
      return 0;
    case WM_SETFOCUS:
      state.focused = true;
      if (GetWindowLongPtrA(hwnd, GWL_STYLE) & BS_NOTIFY) NotifyCommand(hwnd, BN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      state.focused = false;
      if (GetWindowLongPtrA(hwnd, GWL_STYLE) & BS_NOTIFY) NotifyCommand(hwnd, BN_KILLFOCUS);
      return 0;
    case WM_PAINT:
      Paint(hwnd);
      return 0;
    case WM_ERASEBKGND:
      // Claims the background as erased, so nothing is wiped before Paint draws over it, which
      // would flicker.
      return 1;
    case WM_SETTEXT: {
      // The default handling stores the new text first; the repaint then shows it.
      LRESULT r = DefWindowProcA(hwnd, message, wParam, lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return r;
    }
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

// CS_DBLCLKS makes the system send WM_LBUTTONDBLCLK for a quick second press, which is why the
// procedure handles it like WM_LBUTTONDOWN.
void RegisterButtonClass() { RegisterControlClass(WC_BUTTON, ButtonProc, CS_DBLCLKS); }

}  // namespace yrel::platform::win
