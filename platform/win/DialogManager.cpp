// Dialog boxes: creation from templates, the dialog procedure's default
// handling, the modal loop, keyboard navigation and the dialog-item calls.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/win/ControlBase.h"
#include "platform/win/Dialogs.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/UiService.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowClassTable.h"
#include "platform/win/gdi/WinGdi.h"
#include "platform/win/qt/GuiApplication.h"

namespace yrel::platform::win {

namespace {

constexpr char kDialogClass[] = "#32770";
constexpr int kDialogExtra = 32;  // DWLP_MSGRESULT, DWLP_DLGPROC, DWLP_USER
// Bounds the headless loop, where a dialog procedure that never calls EndDialog would otherwise be
// asked for presses without end.
constexpr int kMaxScriptedPresses = 8;

// What the manager keeps for each dialog window, beside the window's own extra bytes. The modal
// loop holds a pointer to it and reads `ended` and `result` from it, so both must be read before
// the window is destroyed.
struct DialogState : ControlState {
  SIZE baseUnits{6, 13};  // pixels per 4 horizontal and 8 vertical dialog units
  // Set once creation has handed over the font it made; WM_NCDESTROY then deletes the dialog's
  // font.
  bool ownFont = false;
  // Set by EndDialog, which neither destroys the window nor stops a loop itself: the modal loop
  // tests this flag after each message.
  bool ended = false;
  INT_PTR result = 0;
  // The button Enter presses when the focus is on no push button. Creation replaces it when the
  // template has a default push button, and DM_SETDEFID at any later time; 0 means there is none.
  int defId = IDOK;
};

// Makes the controls whose template class starts with '{'. While it is null, a dialog with such an
// item fails to be created.
std::atomic<yrel::platform::DialogControlCreator> g_controlCreator{nullptr};

// Null for a window without state and for one whose state belongs to another kind of control, so
// callers test the result before use.
DialogState* FindDialog(HWND hwnd) { return dynamic_cast<DialogState*>(FindControlState(hwnd)); }

int ToPixelsX(const DialogState& s, int units) { return (units * s.baseUnits.cx + 2) / 4; }
int ToPixelsY(const DialogState& s, int units) { return (units * s.baseUnits.cy + 4) / 8; }

bool IsPushButton(HWND hwnd) {
  LRESULT code = SendMessageA(hwnd, WM_GETDLGCODE, 0, 0);
  return code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON);
}

// Reports a click to the dialog without touching the button. A disabled button swallows the press,
// but an id without a control is still sent, with a null handle: that is how Escape and WM_CLOSE
// cancel a dialog that has no Cancel button.
void PressButton(HWND dialog, int id) {
  HWND control = GetDlgItem(dialog, id);
  if (control && !IsWindowEnabled(control)) return;
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control));
}

// The direct children in sibling order, gathered before use so that messages sent to one control
// can't upset the walk to the next.
std::vector<HWND> Controls(HWND dialog) {
  std::vector<HWND> out;
  for (HWND h = GetWindow(dialog, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) out.push_back(h);
  return out;
}

// A field the dialog gives the focus to has its text selected, to be typed over.
void FocusControl(HWND control) {
  SetFocus(control);
  if (SendMessageA(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessageA(control, EM_SETSEL, 0, -1);
}

LRESULT CALLBACK DialogWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefDlgProcA(hwnd, message, wParam, lParam);
}

}  // namespace

// Has to run before the first dialog window is created, since creation finds the class by name.
// The extra bytes asked for here are where DefDlgProcA looks for the dialog procedure and its
// result.
void RegisterDialogClass() {
  WNDCLASSEXA info{};
  info.cbSize = sizeof(info);
  info.style = CS_GLOBALCLASS | CS_DBLCLKS;
  info.lpfnWndProc = DialogWindowProc;
  info.cbWndExtra = kDialogExtra;
  info.lpszClassName = kDialogClass;
  info.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  AddWindowClass(info);
}

}  // namespace yrel::platform::win

using namespace yrel::platform::win;

void yrel::platform::SetDialogControlCreator(DialogControlCreator creator) { g_controlCreator.store(creator); }

// The dialog procedure sees each message first, and the defaults below run only when it returns 0.
// Until creation stores DWLP_DLGPROC there is no procedure to call, so messages sent from within
// CreateWindowExA get the defaults alone.
LRESULT DefDlgProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtrA(hwnd, DWLP_DLGPROC));
  if (proc) {
    // Cleared so that a handled message answers 0 unless the procedure sets a result. A nested
    // message to the same dialog clears it too, so a procedure must set its result after any such
    // call.
    SetWindowLongPtrA(hwnd, DWLP_MSGRESULT, 0);
    INT_PTR handled = proc(hwnd, message, wParam, lParam);
    if (handled) {
      // These answer with the procedure's own value; the rest through DWLP_MSGRESULT.
      switch (message) {
        case WM_CTLCOLORMSGBOX: case WM_CTLCOLOREDIT: case WM_CTLCOLORLISTBOX: case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG: case WM_CTLCOLORSCROLLBAR: case WM_CTLCOLORSTATIC: case WM_COMPAREITEM:
        case WM_QUERYDRAGICON: case WM_INITDIALOG:
          return handled;
      }
      return GetWindowLongPtrA(hwnd, DWLP_MSGRESULT);
    }
  }
  // Looked up after the procedure has run, because the procedure may destroy the dialog and its
  // state with it.
  DialogState* state = FindDialog(hwnd);
  switch (message) {
    case WM_CLOSE:
      // Closing is only a Cancel press: the window stays until the dialog procedure ends or
      // destroys it, and a disabled Cancel button keeps it open.
      PressButton(hwnd, IDCANCEL);
      return 0;
    case DM_GETDEFID:
      // The id goes in the low word and the marker in the high word: for IDOK (1) the answer is
      // 0x534B0001. Callers take the id out with LOWORD.
      return state && state->defId ? MAKELONG(state->defId, DC_HASDEFID) : 0;
    case DM_SETDEFID:
      if (state) {
        // Every push button is restyled, not just the old and new default, so at most the buttons
        // with the given id show the default frame. Check boxes and other controls don't report
        // the push button codes and keep their style.
        for (HWND control : Controls(hwnd)) {
          LRESULT code = SendMessageA(control, WM_GETDLGCODE, 0, 0);
          if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))
            SendMessageA(control, BM_SETSTYLE, GetDlgCtrlID(control) == static_cast<int>(wParam) ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
        }
        state->defId = static_cast<int>(wParam);
      }
      return TRUE;
    case WM_NEXTDLGCTL: {
      // With lParam set, wParam is the control's handle; otherwise wParam is a direction, non-zero
      // for the previous tab stop.
      HWND next = lParam ? reinterpret_cast<HWND>(wParam) : GetNextDlgTabItem(hwnd, GetFocus(), wParam != 0);
      if (next) FocusControl(next);
      return 0;
    }
    // Focus given to the dialog itself is passed on to its first tab stop; a dialog without one
    // keeps it.
    case WM_SETFOCUS: {
      HWND first = GetNextDlgTabItem(hwnd, nullptr, FALSE);
      if (first) FocusControl(first);
      return 0;
    }
    case WM_SETFONT:
      if (state) state->font = reinterpret_cast<HFONT>(wParam);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(state ? state->font : nullptr);
    case WM_NCDESTROY:
      // The font has to go first, as its handle is read from the state that DropControlState gives
      // up.
      if (state && state->ownFont && state->font) DeleteObject(state->font);
      DropControlState(hwnd);
      break;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

namespace {

// A pop-up dialog opens inside the work area of the monitor nearest to the
// place its template or owner gives, its top-left corner kept in sight when
// it is larger than that area.
POINT OnScreen(POINT at, int width, int height) {
  const RECT place{at.x, at.y, at.x + width, at.y + height};
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (!GetMonitorInfoA(MonitorFromRect(&place, MONITOR_DEFAULTTONEAREST), &info)) return at;
  const RECT& work = info.rcWork;
  // The right edge is applied first and the left last, so the left wins when both can't hold. In a
  // work area from 0 to 1920, a dialog 400 wide asked for at 1700 moves to 1520; one 2000 wide
  // gets max(0, -80) = 0.
  at.x = std::max<LONG>(work.left, std::min<LONG>(at.x, work.right - width));
  at.y = std::max<LONG>(work.top, std::min<LONG>(at.y, work.bottom - height));
  return at;
}

}  // namespace

namespace yrel::platform {

// The caller owns the font returned. The height is negative to ask for the character height rather
// than the cell height, and 36 rounds the division by 72: 8 points at 96 dpi give (768 + 36) / 72
// = 11, passed as -11.
HFONT CreateDialogTemplateFont(int pointSize, const char* face) {
  HDC screen = GetDC(nullptr);
  const int height = -((pointSize * GetDeviceCaps(screen, LOGPIXELSY) + 36) / 72);
  ReleaseDC(nullptr, screen);
  return CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, face ? face : "");
}

// The width is the average over the 52 letters, rounded: an extent of 338 gives 338 / 26 = 13 and
// (13 + 1) / 2 = 7, for 6.5. The height is the font's full cell height. The font stays the
// caller's and is taken out of the device context before that is deleted.
SIZE DialogBaseUnitsOf(HFONT font) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  SIZE extent{};
  GetTextExtentPoint32A(dc, letters, 52, &extent);
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  SelectObject(dc, old);
  DeleteDC(dc);
  return SIZE{(extent.cx / 26 + 1) / 2, tm.tmHeight};
}

}  // namespace yrel::platform

// Measures the template in its own font, creates the hidden window, fills it with controls, sends
// WM_INITDIALOG and only then shows it. Returns null if any control can't be made, or if the
// window was destroyed along the way.
HWND CreateDialogIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATE dialog, HWND parent, DLGPROC proc, LPARAM param) {
  if (!dialog) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  EnsureSystemClasses();
  // The window's size must be known before there is a window to hold state, so the units are
  // worked out here and copied over later.
  DialogState scratch;
  HFONT font = yrel::platform::CreateDialogTemplateFont(dialog->pointSize, dialog->fontFace.c_str());
  scratch.baseUnits = yrel::platform::DialogBaseUnitsOf(font);
  // Held back so the dialog doesn't appear half built; the template's own style is asked again at
  // the end.
  DWORD style = dialog->style & ~WS_VISIBLE;
  // The template gives the client area, and the frame is added around it: 200 by 100 units at 6 by
  // 13 are 300 by 163 pixels before AdjustWindowRectEx.
  RECT frame{0, 0, ToPixelsX(scratch, dialog->cx), ToPixelsY(scratch, dialog->cy)};
  AdjustWindowRectEx(&frame, style, FALSE, dialog->exStyle);
  int width = frame.right - frame.left, tall = frame.bottom - frame.top;
  POINT at{ToPixelsX(scratch, dialog->x), ToPixelsY(scratch, dialog->y)};
  bool child = style & WS_CHILD;
  // A child dialog keeps its position relative to its parent's client area, so it is neither moved
  // to screen coordinates nor kept on a monitor.
  if (!child) {
    // Pop-ups are placed from the owner's client area, or centred.
    if (parent) ClientToScreen(parent, &at);
    if (style & DS_CENTER) {
      RECT around{0, 0, 1280, 1024};
      if (parent) GetWindowRect(parent, &around);
      else around = RECT{0, 0, GetDeviceCaps(GetDC(nullptr), HORZRES), 1024};
      // Replaces the template's position, using the size with its frame: across an owner from 100
      // to 900, a dialog 300 wide starts at 100 + (800 - 300) / 2 = 350.
      at = POINT{around.left + (around.right - around.left - width) / 2, around.top + (around.bottom - around.top - tall) / 2};
    }
  }
  if (!child) at = OnScreen(at, width, tall);
  HWND hwnd = CreateWindowExA(dialog->exStyle, kDialogClass, dialog->caption.c_str(), style, at.x, at.y, width, tall,
                              parent, nullptr, instance, nullptr);
  if (!hwnd) {
    // No state owns the font yet, so it is deleted here. Failures after the hand-over below leave
    // that to WM_NCDESTROY.
    DeleteObject(font);
    return nullptr;
  }
  DialogState& state = StateOf<DialogState>(hwnd);
  state.baseUnits = scratch.baseUnits;
  state.font = font;
  state.ownFont = true;
  // From here on the procedure hears the dialog's messages, starting with the WM_SETFONT below and
  // thus before WM_INITDIALOG.
  SetWindowLongPtrA(hwnd, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
  SendMessageA(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  for (const DialogItemTemplate& item : dialog->items) {
    RECT place{ToPixelsX(state, item.x), ToPixelsY(state, item.y), 0, 0};
    place.right = place.left + ToPixelsX(state, item.cx);
    place.bottom = place.top + ToPixelsY(state, item.cy);
    HWND control = nullptr;
    // Such a class names no window class: the installed creator gets the whole item and its
    // rectangle in client pixels, and returns the window.
    if (!item.className.empty() && item.className[0] == '{') {
      if (yrel::platform::DialogControlCreator create = g_controlCreator.load()) control = create(hwnd, item, place);
    } else {
      // For a child window the menu argument carries the control's id, which GetDlgItem later
      // searches by.
      control = CreateWindowExA(item.exStyle, item.className.c_str(), item.text.c_str(), item.style | WS_CHILD,
                                place.left, place.top, place.right - place.left, place.bottom - place.top, hwnd,
                                reinterpret_cast<HMENU>(static_cast<intptr_t>(item.id)), instance, nullptr);
    }
    // One missing control fails the whole dialog, so a procedure never runs WM_INITDIALOG with
    // part of its controls.
    if (!control) {
      std::fprintf(stderr, "dialog \"%s\": no control of class \"%s\"\n", dialog->caption.c_str(), item.className.c_str());
      DestroyWindow(hwnd);
      return nullptr;
    }
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // The class is checked because the low style bits mean other things elsewhere: ES_CENTER and
    // SS_CENTER have the same value, 1, as BS_DEFPUSHBUTTON. With several default buttons the last
    // one counts.
    if ((item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON && item.className == WC_BUTTON) state.defId = item.id;
  }
  HWND first = GetNextDlgTabItem(hwnd, nullptr, FALSE);
  if (!IsWindow(hwnd)) return nullptr;
  // A non-zero answer asks for the focus to go to `first`; a procedure that has set the focus
  // itself returns 0. It may also destroy the control or the dialog, hence the IsWindow tests here
  // and below.
  if (SendMessageA(hwnd, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param) && first && IsWindow(first)) FocusControl(first);
  if (IsWindow(hwnd) && (dialog->style & WS_VISIBLE)) ShowWindow(hwnd, SW_SHOWNORMAL);
  return IsWindow(hwnd) ? hwnd : nullptr;
}

HWND CreateDialogParamA(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC proc, LPARAM param) {
  const DialogTemplate* dialog = yrel::platform::FindDialogResource(instance, name);
  if (!dialog) {
    SetLastError(1813);  // ERROR_RESOURCE_TYPE_NOT_FOUND
    return nullptr;
  }
  return CreateDialogIndirectParamA(instance, dialog, parent, proc, param);
}

namespace {

// Dispatches what is queued for the dialog's thread without waiting.
void Pump(HWND dialog) {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // Posted again for the loop that runs outside this dialog. Returning at once matters, as
      // this loop would otherwise take the same message back.
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    if (!IsWindow(dialog) || !IsDialogMessageA(dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
}

}  // namespace

// Runs the dialog until EndDialog and returns its result, -1 if it could not be created, or
// IDCANCEL if its window was destroyed without an end.
INT_PTR DialogBoxIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATE dialog, HWND parent, DLGPROC proc, LPARAM param) {
  // The parent may be a control deep in a window; its top-level window is the one to block, and
  // the one the dialog is placed from.
  HWND owner = parent ? GetAncestor(parent, GA_ROOT) : nullptr;
  // A copy, since the child style is taken out and the caller's template must stay as it is.
  DialogTemplate modal = dialog ? *dialog : DialogTemplate{};
  modal.style &= ~WS_CHILD;
  HWND hwnd = CreateDialogIndirectParamA(instance, dialog ? &modal : nullptr, owner, proc, param);
  if (!hwnd) return -1;
  DialogState* state = FindDialog(hwnd);
  if (!state) return -1;
  // An owner that is already disabled, say by another modal dialog, must still be disabled when
  // this one closes.
  bool ownerWasEnabled = owner && IsWindowEnabled(owner);
  if (ownerWasEnabled) EnableWindow(owner, FALSE);
  // The procedure may have called EndDialog during WM_INITDIALOG; such a dialog is not shown
  // again.
  if (!state->ended) ShowWindow(hwnd, SW_SHOWNORMAL);
  if (yrel::platform::IsHeadless()) {
    // Headless: the UI service says which button to press, until the dialog ends.
    for (int presses = 0; IsWindow(hwnd) && !state->ended; ++presses) {
      // Messages queued by the last press or by creation are handled before the next question,
      // since they may end the dialog.
      Pump(hwnd);
      if (state->ended) break;
      if (presses == kMaxScriptedPresses) {
        std::fprintf(stderr, "dialog \"%s\" did not end; cancelled\n", modal.caption.c_str());
        EndDialog(hwnd, IDCANCEL);
        break;
      }
      yrel::platform::UiCall call;
      call.kind = yrel::platform::UiKind::Dialog;
      call.owner = owner;
      call.window = hwnd;
      call.text = call.caption = modal.caption;
      int button = yrel::platform::AskUi(call).result;
      // The responder may have closed it (a field it set, a button it
      // pressed): a closed dialog takes no more presses.
      if (!IsWindow(hwnd) || state->ended) break;
      // An answer of 0 names no button and counts as Cancel.
      PressButton(hwnd, button ? button : IDCANCEL);
    }
  } else {
    MSG msg;
    while (IsWindow(hwnd) && !state->ended) {
      BOOL got = GetMessageA(&msg, nullptr, 0, 0);
      if (got <= 0) {
        // WM_QUIT ends this loop and is posted again so that the loop outside ends as well.
        PostQuitMessage(static_cast<int>(msg.wParam));
        break;
      }
      if (!IsDialogMessageA(hwnd, &msg)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
      }
    }
  }
  // Read before DestroyWindow below, which drops the state.
  INT_PTR result = state && IsWindow(hwnd) ? state->result : IDCANCEL;
  // The owner is enabled before the dialog goes: a disabled window can't be activated, so in the
  // other order the activation could pass to some other window.
  if (ownerWasEnabled) EnableWindow(owner, TRUE);
  if (IsWindow(hwnd)) DestroyWindow(hwnd);
  if (owner && IsWindow(owner)) SetActiveWindow(owner);
  return result;
}

INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC proc, LPARAM param) {
  const DialogTemplate* dialog = yrel::platform::FindDialogResource(instance, name);
  if (!dialog) return -1;
  return DialogBoxIndirectParamA(instance, dialog, parent, proc, param);
}

// Only marks and hides the dialog, so a procedure can go on using its window after the call. The
// modal loop destroys it later; a modeless dialog stays hidden until its creator destroys it.
BOOL EndDialog(HWND dialog, INT_PTR result) {
  DialogState* state = FindDialog(dialog);
  if (!state) return FALSE;
  state->ended = true;
  state->result = result;
  ShowWindow(dialog, SW_HIDE);
  return TRUE;
}

// TRUE means the message has been dealt with here, dispatch included, so the caller must not
// dispatch it again. FALSE leaves it to the caller, as for windows outside this dialog.
BOOL IsDialogMessageA(HWND dialog, LPMSG msg) {
  if (!msg || !dialog || (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd))) return FALSE;
  if (msg->message == WM_KEYDOWN) {
    // The control is shown the key itself, so it can claim some keys and leave others to the
    // dialog.
    LRESULT code = msg->hwnd ? SendMessageA(msg->hwnd, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg)) : 0;
    switch (msg->wParam) {
      case VK_TAB: {
        // Leaving the switch sends the key on to the control as ordinary input.
        if (code & (DLGC_WANTTAB | DLGC_WANTALLKEYS)) break;
        // A child dialog between the focus and this one that takes Tab
        // itself (a page inside a dialog) keeps Tab among its own controls.
        HWND focus = GetFocus(), scope = dialog;
        for (HWND up = focus ? GetParent(focus) : nullptr; up && up != dialog; up = GetParent(up))
          if (SendMessageA(up, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg)) &
              (DLGC_WANTTAB | DLGC_WANTALLKEYS)) {
            scope = up;
            break;
          }
        // GetKeyState is negative while Shift is down, which turns the direction round. Tab is
        // used up even when there is nowhere to go.
        if (HWND next = GetNextDlgTabItem(scope, focus, GetKeyState(VK_SHIFT) < 0)) FocusControl(next);
        return TRUE;
      }
      case VK_RETURN: {
        if (code & DLGC_WANTALLKEYS) break;
        HWND focus = GetFocus();
        // A focused push button takes Enter ahead of the default one. LOWORD strips the marker
        // from DM_GETDEFID's answer, and an id of 0 falls back to IDOK.
        int id = focus && IsChild(dialog, focus) && IsPushButton(focus) ? GetDlgCtrlID(focus) : LOWORD(SendMessageA(dialog, DM_GETDEFID, 0, 0));
        PressButton(dialog, id ? id : IDOK);
        return TRUE;
      }
      case VK_ESCAPE:
        if (code & DLGC_WANTALLKEYS) break;
        PressButton(dialog, IDCANCEL);
        return TRUE;
    }
  }
  TranslateMessage(msg);
  DispatchMessageA(msg);
  return TRUE;
}

// Converts the edges rather than the size, so rectangles that share an edge in units share it in
// pixels. At 6 by 13, (4, 8, 54, 22) becomes (6, 13, 81, 36). On failure the rectangle is left
// alone.
BOOL MapDialogRect(HWND dialog, LPRECT rect) {
  DialogState* state = FindDialog(dialog);
  if (!state || !rect) return FALSE;
  rect->left = ToPixelsX(*state, rect->left), rect->right = ToPixelsX(*state, rect->right);
  rect->top = ToPixelsY(*state, rect->top), rect->bottom = ToPixelsY(*state, rect->bottom);
  return TRUE;
}

// Measured once from the system font, so it doesn't give the units of a dialog with a font of its
// own; MapDialogRect uses those.
LONG GetDialogBaseUnits() {
  static SIZE units = yrel::platform::DialogBaseUnitsOf(static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
  return MAKELONG(units.cx, units.cy);
}

namespace {
// The tab stops of a dialog in order; a visible, enabled child with the
// control-parent style holds tab stops of its own in its place.
void CollectTabStops(HWND parent, std::vector<HWND>& stops, int depth) {
  for (HWND h : Controls(parent)) {
    const LONG_PTR style = GetWindowLongPtrA(h, GWL_STYLE);
    // Masking both bits lets through only controls that are visible and not disabled. It reads the
    // control's own style, so it also works while the dialog is still hidden, and a hidden
    // container drops out with all it holds.
    if ((style & (WS_VISIBLE | WS_DISABLED)) != WS_VISIBLE) continue;
    // The depth limit bounds the recursion; a container at the limit is treated as a plain
    // control.
    if ((GetWindowLongPtrA(h, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) && depth < 16)
      CollectTabStops(h, stops, depth + 1);
    else if (style & WS_TABSTOP)
      stops.push_back(h);
  }
}
}  // namespace

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  std::vector<HWND> stops;
  CollectTabStops(dialog, stops, 0);
  if (stops.empty()) return nullptr;
  auto it = std::find(stops.begin(), stops.end(), control);
  // A null control, or one that is no tab stop, starts from the end the direction comes from.
  if (it == stops.end()) return previous ? stops.back() : stops.front();
  size_t i = static_cast<size_t>(it - stops.begin());
  // Wraps at both ends. Adding the size first keeps the unsigned index from going below zero: from
  // the first of 3 stops, previous is (0 + 3 - 1) % 3 = 2.
  return previous ? stops[(i + stops.size() - 1) % stops.size()] : stops[(i + 1) % stops.size()];
}

// A group runs from the nearest WS_GROUP control at or before this one to just before the next.
// With WS_GROUP on controls 2 and 5, control 4 has first = 2, last = 5 and k = 2, so the next is
// (2 + 1) % 3 = 0, control 2 again.
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  std::vector<HWND> all = Controls(dialog);
  auto it = std::find(all.begin(), all.end(), control);
  if (it == all.end()) return nullptr;
  size_t i = static_cast<size_t>(it - all.begin());
  size_t first = i;
  while (first > 0 && !(GetWindowLongPtrA(all[first], GWL_STYLE) & WS_GROUP)) --first;
  // Starts past the control, whose own WS_GROUP would otherwise end the group at once. It also
  // makes n at least 1 for the modulo below.
  size_t last = i + 1;
  while (last < all.size() && !(GetWindowLongPtrA(all[last], GWL_STYLE) & WS_GROUP)) ++last;
  size_t n = last - first;
  size_t k = i - first;
  return all[first + (previous ? (k + n - 1) % n : (k + 1) % n)];
}

BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text) {
  HWND control = GetDlgItem(dialog, id);
  return control && SetWindowTextA(control, text);
}

UINT GetDlgItemTextA(HWND dialog, int id, LPSTR text, int maxCount) {
  HWND control = GetDlgItem(dialog, id);
  if (!control) {
    // Leaves the caller an empty text rather than an unset buffer.
    if (text && maxCount > 0) text[0] = 0;
    return 0;
  }
  return static_cast<UINT>(GetWindowTextA(control, text, maxCount));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  // Enough for the longest value, "-2147483648", and its terminator.
  char text[16];
  if (isSigned) std::snprintf(text, sizeof(text), "%d", static_cast<int>(value));
  else std::snprintf(text, sizeof(text), "%u", value);
  return SetDlgItemTextA(dialog, id, text);
}

// A result of 0 is either a real zero or a failure; only `translated` tells them apart.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  if (translated) *translated = FALSE;
  HWND control = GetDlgItem(dialog, id);
  if (!control) return 0;
  std::string text = WindowText(control);
  size_t start = text.find_first_not_of(" \t");
  if (start == std::string::npos) return 0;
  const char* p = text.c_str() + start;
  char* end = nullptr;
  long long value = std::strtoll(p, &end, 10);
  // The whole rest of the text must be the number, so "12a" fails. Reading into 64 bits lets
  // values beyond 32 bits be seen and refused: 4294967295 passes unsigned but not signed. The test
  // for '-' also refuses "-0" when unsigned.
  if (end == p || *end || (!isSigned && (value < 0 || *p == '-')) || value > (isSigned ? 0x7FFFFFFFLL : 0xFFFFFFFFLL) ||
      value < (isSigned ? -0x80000000LL : 0))
    return 0;
  if (translated) *translated = TRUE;
  // A negative value comes back as its bit pattern, -1 as 0xFFFFFFFF, for the caller to cast to
  // int.
  return static_cast<UINT>(value);
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND control = GetDlgItem(dialog, id);
  if (!control) return FALSE;
  SendMessageA(control, BM_SETCHECK, check, 0);
  return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  HWND control = GetDlgItem(dialog, id);
  return control ? static_cast<UINT>(SendMessageA(control, BM_GETCHECK, 0, 0)) : 0;
}

// Both ends of the range are included and ids without a control are skipped. A `check` outside the
// range clears every button in it.
BOOL CheckRadioButton(HWND dialog, int first, int last, int check) {
  for (int id = first; id <= last; ++id)
    if (HWND control = GetDlgItem(dialog, id)) SendMessageA(control, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
  return TRUE;
}

LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND control = GetDlgItem(dialog, id);
  return control ? SendMessageA(control, message, wParam, lParam) : 0;
}
