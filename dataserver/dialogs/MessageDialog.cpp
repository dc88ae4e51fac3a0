/*
 * Runs a message box whose low four style bits choose up to three buttons out of a template
 * holding eight. Show stores text and style before the modal loop, because the layout and the
 * close handling read them. The initialisation measures the text, fits the window to the text and
 * the button row, and shows only the chosen buttons. The text itself is painted on the dialog, and
 * a click ends the loop with the button's id, which Show returns.
 */
#include "dataserver/dialogs/MessageDialog.h"

#include <algorithm>

#include "dataserver/foundation/FileHelpers.h"
#include "dataserver/dialogs/MessageText.h"
#include "platform/win/Controls.h"
#include "platform/win/IconMessages.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

constexpr int kTextArea = DialogFrameworkIds{}.messageText;
// The order matters: EnsureTemplate pairs this array by index with its captions and positions. It
// holds the data server's own "Yes to All" id, so code that looks up controls must replace that
// entry with m_ids.yesToAll.
constexpr int kRowButtons[8] = {IDYES, kIdYesToAll, IDNO, IDOK, IDABORT, IDRETRY, IDCANCEL, IDIGNORE};

HINSTANCE CurrentIconModule() {
  HINSTANCE module = nullptr;
  CurrentDialogFrameworkIds(&module);
  return module;
}

// The data server's template 3071, made once and kept as a resource of every
// module; a server with its own set carries its template in its resources.
void EnsureTemplate() {
  static const bool made = [] {
    if (yrel::platform::FindDialogResource(nullptr, MAKEINTRESOURCE(kMessageDialogTemplate))) return true;
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t.cx = 393;
    t.cy = 63;
    t.items.push_back({WC_STATIC, "", 100, SS_ICON | WS_VISIBLE, 0, 11, 10, 21, 20});
    t.items.push_back({WC_BUTTON, "", kTextArea, BS_GROUPBOX, 0, 42, 12, 341, 17});
    const char* names[8] = {"&Yes", "Yes to &All", "&No", "&OK", "&Abort", "&Retry", "&Cancel", "&Ignore"};
    const int xs[8] = {11, 59, 106, 153, 200, 247, 294, 341};
    for (int i = 0; i < 8; ++i)
      t.items.push_back({WC_BUTTON, names[i], kRowButtons[i], WS_VISIBLE | WS_TABSTOP, 0, xs[i], 37, 41, 14});
    yrel::platform::AddDialogResource(nullptr, MAKEINTRESOURCE(kMessageDialogTemplate), t);
    return true;
  }();
  (void)made;
}

}  // namespace

CMessageDialog::CMessageDialog() : CMessageDialog(CurrentDialogFrameworkIds(), CurrentIconModule()) {}

CMessageDialog::CMessageDialog(const DialogFrameworkIds& ids, HINSTANCE iconModule, CWnd* parent)
    : CExtendedDialog(ids.messageTemplate, parent), m_ids(ids), m_iconModule(iconModule) {}

// Accepts the "Yes to All" id of the set in use, not the constant in the row array, so a server
// with another id for it still gets its click handled.
bool CMessageDialog::IsRowButton(int id) const {
  for (int button : kRowButtons)
    if (id == (button == kIdYesToAll ? m_ids.yesToAll : button)) return true;
  return false;
}

// Fills only as many entries as it returns; the rest of the array stays unset, so callers must go
// by the count. A value without a case gets a single OK.
int CMessageDialog::ButtonsOf(UINT style, int buttons[3], int yesToAll) {
  switch (style & 0xF) {
    case MB_OKCANCEL: buttons[0] = IDOK, buttons[1] = IDCANCEL; return 2;
    case MB_ABORTRETRYIGNORE: buttons[0] = IDABORT, buttons[1] = IDRETRY, buttons[2] = IDIGNORE; return 3;
    case MB_YESNOCANCEL: buttons[0] = IDYES, buttons[1] = IDNO, buttons[2] = IDCANCEL; return 3;
    case MB_YESNO: buttons[0] = IDYES, buttons[1] = IDNO; return 2;
    case MB_RETRYCANCEL: buttons[0] = IDRETRY, buttons[1] = IDCANCEL; return 2;
    case kStyleYesYesToAllNo: buttons[0] = IDYES, buttons[1] = yesToAll, buttons[2] = IDNO; return 3;
    default: buttons[0] = IDOK; return 1;
  }
}

int CMessageDialog::DefaultButtonOf(UINT style, int yesToAll) {
  int buttons[3];
  int count = ButtonsOf(style, buttons, yesToAll);
  // A default position beyond the row falls back to the first button: MB_YESNO with MB_DEFBUTTON3
  // asks for index 2 of 2 buttons and gets IDYES.
  int which = (style & MB_DEFBUTTON2) ? 1 : (style & MB_DEFBUTTON3) ? 2 : 0;
  return which < count ? buttons[which] : buttons[0];
}

// Answers with a button that the style really shows: Cancel where there is one, else the declining
// button, else OK.
int CMessageDialog::CloseResultOf(UINT style) {
  switch (style & 0xF) {
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
    case MB_RETRYCANCEL: return IDCANCEL;
    case MB_ABORTRETRYIGNORE: return IDABORT;
    case MB_YESNO:
    case kStyleYesYesToAllNo: return IDNO;
    default: return IDOK;
  }
}

int CMessageDialog::Show(const char* text, UINT style) {
  if (!text || !m_text.Assign(text)) return 0;
  m_style = style;
  if (m_ids.messageTemplate == kMessageDialogTemplate) EnsureTemplate();
  INT_PTR result = DoModal();
  // A dialog that could not be run gives 0, as a failed layout does.
  return result < 0 ? 0 : static_cast<int>(result);
}

BOOL CMessageDialog::OnInitDialog() {
  CSafeString model;
  GetProductModelName(model);
  SetWindowText(model);
  HWND self = m_hWnd;
  HWND area = ::GetDlgItem(self, m_ids.messageText);
  // The row: the template's buttons from the leftmost to the rightmost.
  RECT left{}, right{};
  bool haveRow = false;
  for (int button : kRowButtons) {
    const int id = button == kIdYesToAll ? m_ids.yesToAll : button;
    RECT rect{};
    // Controls that are not found are passed over, and the first one found seeds both ends;
    // haveRow stays false only when none is there, which ends the dialog below.
    if (!::GetDlgItem(self, id) || !GetControlRect(id, &rect)) continue;
    if (!haveRow || rect.left < left.left) left = rect;
    if (!haveRow || rect.right > right.right) right = rect;
    haveRow = true;
  }
  HDC hdc = area && haveRow ? ::GetDC(self) : nullptr;
  if (!hdc) {
    EndDialog(0);
    return FALSE;
  }
  // Must be the font that PaintText selects, or the measured size would not match the painted
  // text. It is a stock object, so nothing is deleted.
  HGDIOBJ old = SelectObject(hdc, GetStockObject(DEFAULT_GUI_FONT));
  int textWidth = 0, textHeight = 0;
  bool measured = old && MeasureMessageText(hdc, m_text, &textWidth, &textHeight);
  if (old) SelectObject(hdc, old);
  ::ReleaseDC(self, hdc);
  if (!measured) {
    EndDialog(0);
    return FALSE;
  }
  if (m_ids.messageIcon) {
    HWND icon = ::GetDlgItem(self, static_cast<int>(m_ids.messageIcon));
    HICON picture = icon ? ::LoadIconA(m_iconModule, MAKEINTRESOURCEA(m_ids.messageIcon)) : nullptr;
    if (picture) ::SendMessageA(icon, STM_SETICON, reinterpret_cast<WPARAM>(picture), 0);
  }
  // The text area holds the text too (for readers of the window), hidden
  // behind the painted one.
  ::SetWindowTextA(area, m_text);
  RECT window{};
  ::GetWindowRect(self, &window);
  GetControlRect(m_ids.messageText, &m_textRect);
  const int w = right.right - right.left, h = right.bottom - right.top;
  int buttons[3];
  const int n = ButtonsOf(m_style, buttons, m_ids.yesToAll);
  // The spacing comes from the template's full row of eight buttons with seven gaps. In the
  // template units of EnsureTemplate that is (382 - 11 - 8 * 41) / 7 = 6, so three buttons take 3
  // * 41 + 2 * 6 = 135.
  const int gap = (right.right - left.left - 8 * w) / 7;
  const int row = n * w + (n - 1) * gap;
  int rowLeft = left.left;
  // The text reaches at least as far right as the row, so it sets the width. With text at 50..400
  // measuring 500, rowLeft 20 and row 200, text and window grow by 150; the row starts at 200 when
  // centred on the text, else at 185, midway between the old row start 20 and the text end 550. A
  // text narrower than its area makes move negative and the window shrinks.
  if (rowLeft + row <= m_textRect.left + textWidth) {
    int move = m_textRect.left + textWidth - m_textRect.right;
    m_textRect.right = m_textRect.left + textWidth;
    window.right += move;
    rowLeft = m_ids.centreRowOnText ? m_textRect.left + (textWidth - row) / 2
                                    : (m_textRect.left + textWidth + rowLeft - row) / 2;
  } else {
    // The row reaches further, so it sets the width: the window's right edge follows the row's
    // end. With rowLeft 20, row 200, a template row ending at 620 and a text of 100 at 50, the
    // window loses 400 and the text starts at 70 when centred on the row, else at 85, midway
    // between 50 and 220.
    window.right += rowLeft + row - right.right;
    m_textRect.left = m_ids.centreRowOnText ? rowLeft + (row - textWidth) / 2
                                            : (m_textRect.left + row + rowLeft - textWidth) / 2;
    m_textRect.right = m_textRect.left + textWidth;
  }
  int rowTop = left.top;
  // The height only grows; a short text keeps the template's height. The buttons move down by what
  // the window gains, so the space below them stays the same.
  if (textHeight > m_textRect.bottom - m_textRect.top) {
    int grow = textHeight - (m_textRect.bottom - m_textRect.top);
    window.bottom += grow;
    rowTop += grow;
    m_textRect.bottom = m_textRect.top + textHeight;
  }
  // Hides all eight first, so that only the buttons of this style are visible after the loop
  // below.
  for (int button : kRowButtons) ::ShowWindow(::GetDlgItem(self, button == kIdYesToAll ? m_ids.yesToAll : button), SW_HIDE);
  const int defaultId = DefaultButtonOf(m_style, m_ids.yesToAll);
  for (int i = 0; i < n; ++i) {
    HWND button = ::GetDlgItem(self, buttons[i]);
    ::MoveWindow(button, rowLeft + i * (w + gap), rowTop, w, h, TRUE);
    ::ShowWindow(button, SW_SHOW);
    if (buttons[i] == defaultId) {
      ::SendMessageA(button, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
      // Posted: the dialog manager takes it once the dialog runs.
      ::PostMessageA(self, DM_SETDEFID, static_cast<WPARAM>(defaultId), 0);
      ::SetFocus(button);
    } else {
      ::SendMessageA(button, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    }
  }
  ::MoveWindow(self, window.left, window.top, window.right - window.left, window.bottom - window.top, TRUE);
  // The base class still does its own initialisation, but its answer is dropped: TRUE would let
  // the dialog manager move the focus away from the default button.
  CExtendedDialog::OnInitDialog();
  return FALSE;  // the focus has been set
}

void CMessageDialog::PaintText() {
  PAINTSTRUCT paint{};
  HDC hdc = ::BeginPaint(m_hWnd, &paint);
  if (!hdc) return;
  HGDIOBJ old = SelectObject(hdc, GetStockObject(DEFAULT_GUI_FONT));
  int oldMode = SetBkMode(hdc, TRANSPARENT);
  // Draws from the corner that OnInitDialog computed, so the text sits where the window was sized
  // for it.
  DrawMessageText(hdc, m_text, m_textRect.left, m_textRect.top);
  SetBkMode(hdc, oldMode);
  SelectObject(hdc, old);
  ::EndPaint(m_hWnd, &paint);
}

LRESULT CMessageDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      PaintText();
      return 0;
    case WM_COMMAND: {
      int id = LOWORD(wParam);
      if (HIWORD(wParam) == BN_CLICKED && IsRowButton(id)) {
        // Cancel goes through the virtual OnCancel, which a derived dialog can override; the other
        // buttons end the dialog directly with their id.
        if (id == IDCANCEL)
          OnCancel();
        else
          EndDialog(id);
        return 0;
      }
      break;
    }
    case WM_SYSCOMMAND:
      // The system uses the low four bits of this wParam itself, so they are masked off before the
      // comparison. Default handling would turn the close into IDCANCEL; here a Yes / No box
      // answers IDNO and a plain OK box IDOK.
      if ((wParam & 0xFFF0) == SC_CLOSE) {
        EndDialog(CloseResultOf(m_style));
        return 0;
      }
      break;
    default:
      break;
  }
  return CExtendedDialog::WindowProc(message, wParam, lParam);
}
