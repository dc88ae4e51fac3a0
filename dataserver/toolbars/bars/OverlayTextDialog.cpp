/*
 * Lets the user type the overlay text and choose its font, and tells the owner of each change
 * while the dialog is open. The two dialog templates are registered before the first dialog is
 * constructed. Typing copies the edit field into m_text and posts EN_CHANGE; the font button runs
 * the system font dialog and posts code 0. The owner's window gets these notices, while its notify
 * window decides where the dialog appears.
 */
#include "dataserver/toolbars/bars/OverlayTextDialog.h"

#include "platform/afx/FrameWnd.h"
#include "platform/win/CommonDialogs.h"
#include "platform/win/Dialogs.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/WinUser.h"

namespace {

// The first script is the text dialog, the second a reduced layout for the system font dialog.
// ChooseFont finds its controls by their ids, so those of the second script must not be
// renumbered.
const char* const kScripts[] = {
    R"(3121 DIALOGEX 0, 0, 233, 129
STYLE WS_POPUP | WS_CAPTION | WS_VISIBLE
CAPTION "Text"
FONT 8, "MS Sans Serif"
BEGIN
    CONTROL         "", 2009, "Static", SS_BLACKRECT | NOT WS_VISIBLE, 6, 5, 179, 119
    EDITTEXT        2441, 12, 11, 165, 106, ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN
    DEFPUSHBUTTON   "&OK", 1, 192, 4, 35, 33
    PUSHBUTTON      "&Cancel", 2, 192, 51, 35, 33
    PUSHBUTTON      "&Font ...", 2442, 192, 90, 35, 33
END
)",
    R"(3058 DIALOGEX 13, 54, 264, 147
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Font"
FONT 8, "Helv"
BEGIN
    LTEXT           "&Font:", 1088, 6, 3, 40, 9
    COMBOBOX        1136, 6, 13, 94, 54, CBS_SIMPLE | WS_VSCROLL | WS_TABSTOP
    LTEXT           "Font St&yle:", 1089, 108, 3, 44, 9
    COMBOBOX        1137, 108, 13, 64, 54, CBS_SIMPLE | WS_VSCROLL | WS_TABSTOP
    LTEXT           "&Size:", 1090, 179, 3, 30, 9
    COMBOBOX        1138, 179, 13, 32, 54, CBS_SIMPLE | WS_VSCROLL | WS_TABSTOP
    DEFPUSHBUTTON   "&OK", 1, 218, 6, 40, 14
    PUSHBUTTON      "&Cancel", 2, 218, 23, 40, 14
    LTEXT           "Sample:", 1073, 98, 72, 30, 9
    CTEXT           "AaBbYyZz", 1092, 104, 81, 149, 37, NOT WS_VISIBLE
END
)",
};

void EnsureTemplates() {
  // The static initialiser runs once per process, so further dialogs do not register the scripts
  // again.
  static const bool entered = [] {
    for (const char* script : kScripts) yrel::platform::AddDialogScript(AfxGetResourceHandle(), script);
    return true;
  }();
  (void)entered;
}

// Called in the constructor's initialiser list, so the template is registered before the base
// class receives its id.
UINT TemplateId() {
  EnsureTemplates();
  return kOverlayTextDialogId;
}

}  // namespace

COverlayTextDialog::COverlayTextDialog(COverlayTextOwner* owner)
    : CExtendedDialog(TemplateId(), nullptr), m_owner(owner) {}

void COverlayTextDialog::SetText(const char* text) {
  m_text.Assign(text ? text : "");
  // Without a window the text just waits in m_text until OnInitDialog shows it.
  if (m_hWnd) ShowText();
}

void COverlayTextDialog::ShowText() {
  // The edit field reports its own change; the owner already knows this text.
  m_showingText = true;
  SetControlText(kOverlayTextEditId, m_text);
  m_showingText = false;
}

BOOL COverlayTextDialog::GetText(CSafeString& text) const { return text.Assign(m_text) >= 0; }

// Chooses the side of the frame with more room, the right one on a tie, then shifts the dialog
// back onto the screen, over the frame if need be. On a screen 1280 wide, a frame from 600 to 1200
// has 80 free on the right and 600 on the left, so a dialog 300 wide goes to 300 to 600.
RECT COverlayTextDialog::PlaceBeside(const RECT& frame, const RECT& dialog, const RECT& screen) {
  const int width = dialog.right - dialog.left, height = dialog.bottom - dialog.top;
  RECT d{};
  if (screen.right - frame.right < frame.left - screen.left) {
    d = RECT{frame.left - width, frame.top, frame.left, frame.top + height};
    if (d.left < screen.left) OffsetRect(&d, screen.left - d.left, 0);
  } else {
    d = RECT{frame.right, frame.top + kOverlayTextRightDrop, frame.right + width,
             frame.top + kOverlayTextRightDrop + height};
    if (d.right > screen.right) OffsetRect(&d, screen.right - d.right, 0);
  }
  // A dialog that reaches 100 below the screen's lower edge moves up by 100.
  if (d.bottom > screen.bottom)
    OffsetRect(&d, 0, screen.bottom - d.bottom);
  else if (d.top < screen.top)
    OffsetRect(&d, 0, screen.top - d.top);
  return d;
}

BOOL COverlayTextDialog::OnInitDialog() {
  const BOOL result = CExtendedDialog::OnInitDialog();
  ShowText();
  CWnd* notify = m_owner ? m_owner->GetNotifyWindow() : nullptr;
  // With no window to stand beside, the dialog keeps the position it was created with.
  if (!notify || !notify->m_hWnd) return result;
  CWnd* frame = notify->GetParentFrame();
  RECT r{}, d{};
  ::GetWindowRect(frame && frame->m_hWnd ? frame->m_hWnd : notify->m_hWnd, &r);
  ::GetWindowRect(m_hWnd, &d);
  // These metrics describe the primary monitor, so the dialog is always moved onto that one.
  const RECT screen{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
  d = PlaceBeside(r, d, screen);
  ::MoveWindow(m_hWnd, d.left, d.top, d.right - d.left, d.bottom - d.top, TRUE);
  return result;
}

BOOL COverlayTextDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  if (id == kOverlayTextEditId && code == EN_CHANGE) {
    OnTextChanged();
    return TRUE;
  }
  if (id == kOverlayTextFontButtonId && code == BN_CLICKED) {
    OnFont();
    return TRUE;
  }
  // OK and Cancel are left to the base class.
  return CExtendedDialog::OnCommand(wParam, lParam);
}

void COverlayTextDialog::OnTextChanged() {
  if (!m_owner || m_showingText) return;
  // The text is stored before the notice is posted, so the owner's GetText finds the new text.
  GetControlText(kOverlayTextEditId, m_text);
  PostToOwner(EN_CHANGE);
}

void COverlayTextDialog::OnFont() {
  // The font dialog edits a copy, so a cancel leaves m_font unchanged.
  LOGFONTA font = m_font;
  CHOOSEFONTA choose{};
  choose.lStructSize = sizeof choose;
  choose.hwndOwner = m_hWnd;
  choose.lpLogFont = &font;
  choose.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_NOVECTORFONTS | CF_NOSIMULATIONS | CF_NOSCRIPTSEL |
                 CF_NOVERTFONTS | CF_ENABLETEMPLATE;
  choose.hInstance = AfxGetResourceHandle();
  choose.lpTemplateName = MAKEINTRESOURCE(kOverlayFontDialogTemplateId);
  const HWND active = ::GetActiveWindow();
  WindowLists lists;
  // The process's windows are disabled while the font dialog runs. If that fails, no dialog opens
  // and no notice is posted.
  if (!DisableProcessWindows(lists)) return;
  if (::ChooseFontA(&choose)) m_font = font;
  // The windows are restored after OK and cancel alike, and before the activation, since a
  // disabled window should not become the active one.
  RestoreProcessWindows(lists);
  if (active) ::SetActiveWindow(active);
  // Posted after a cancel too; the owner then copies the same font again.
  PostToOwner(0);
}

// Posts instead of sending, so the handler here returns before the owner reacts. The low word
// carries the dialog's id and the high word the code, as COverlayDialogBar::WindowProc unpacks
// them.
void COverlayTextDialog::PostToOwner(int code) {
  CWnd* window = m_owner ? m_owner->GetOwnerWindow() : nullptr;
  if (window && window->m_hWnd)
    ::PostMessageA(window->m_hWnd, WM_COMMAND, MAKEWPARAM(kOverlayTextDialogId, code),
                   reinterpret_cast<LPARAM>(m_hWnd));
}
