/*
 * Filters the keyboard input of an edit control before the standard edit sees it. Stepping keys go
 * to the parent as one message with a key code, characters of a number fall through to CEdit, and
 * Tab, Escape and Enter become messages posted to the parent. What Enter does depends on the
 * modified flag and on the kind of parent.
 */
#include "dataserver/dialogs/NumericEdit.h"

#include <cstring>

#include "dataserver/dialogs/ExtendedDialogBar.h"
#include "dataserver/dialogs/ExtendedDialogView.h"
#include "platform/afx/Dialog.h"

namespace {

constexpr int kVkBack = 0x08, kVkTab = 0x09, kVkReturn = 0x0D, kVkShift = 0x10, kVkEscape = 0x1B;
constexpr int kVkPrior = 0x21, kVkNext = 0x22, kVkUp = 0x26, kVkDown = 0x28;

// Gives 0 for any key that does not step, which WindowProc takes as "leave it to the edit".
int KeyCode(WPARAM key, bool down) {
  switch (key) {
    case kVkUp: return down ? kKeyUpDown : kKeyUpUp;
    case kVkDown: return down ? kKeyDownDown : kKeyDownUp;
    case kVkPrior: return down ? kKeyPageUpDown : kKeyPageUpUp;
    case kVkNext: return down ? kKeyPageDownDown : kKeyPageDownUp;
    default: return 0;
  }
}

// The test for 0 is needed because strchr also finds the terminating zero of its string.
bool IsNumberCharacter(int c) {
  return (c >= '0' && c <= '9') || (c != 0 && std::strchr(".,eEfFgG+-", c) != nullptr) || c == kVkBack;
}

}  // namespace

bool CNumericEdit::ParentIsDialog() const {
  CWnd* parent = CWnd::FromHandlePermanent(::GetParent(m_hWnd));
  return parent && parent->IsKindOf(RUNTIME_CLASS(CDialog));
}

bool CNumericEdit::ParentTakesKeys() const {
  CWnd* parent = CWnd::FromHandlePermanent(::GetParent(m_hWnd));
  return parent && (parent->IsKindOf(RUNTIME_CLASS(CDialog)) || parent->IsKindOf(RUNTIME_CLASS(CExtendedDialogBar)) ||
                    parent->IsKindOf(RUNTIME_CLASS(CExtendedDialogView)));
}

LRESULT CNumericEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  HWND parent = ::GetParent(m_hWnd);
  switch (message) {
    case WM_GETDLGCODE:
      // Without this flag a dialog would keep Enter, Escape and Tab for itself, and the WM_CHAR
      // branch would not see them.
      return CEdit::WindowProc(message, wParam, lParam) | DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
    case WM_KEYUP:
      if (int code = KeyCode(wParam, message == WM_KEYDOWN); code && ParentTakesKeys()) {
        ::SendMessageA(parent, kMsgNumericEditKey, static_cast<WPARAM>(GetDlgCtrlID()), code);
        return 0;
      }
      break;
    case WM_CHAR: {
      int c = static_cast<int>(wParam);
      if (IsNumberCharacter(c)) break;
      if (c == kVkTab) {
        ::PostMessageA(parent, WM_NEXTDLGCTL, (::GetKeyState(kVkShift) & 0x8000) ? 1 : 0, 0);
        return 0;
      }
      if (c == kVkEscape || c == 3) {
        // The field no longer counts as modified when the posted IDCANCEL is handled.
        SetModify(FALSE);
        ::PostMessageA(parent, WM_COMMAND, IDCANCEL, 0);
        return 0;
      }
      if (c == kVkReturn) {
        // Enter in an unmodified field presses the dialog's default button. In a modified one it
        // posts EN_KILLFOCUS instead, so the parent treats the text as if the field had been left
        // while the focus stays. A second Enter can then press the button if the flag was cleared
        // meanwhile.
        bool modified = GetModify() != 0;
        if (!modified && ParentIsDialog()) {
          LRESULT defId = ::SendMessageA(parent, DM_GETDEFID, 0, 0);
          int id = HIWORD(defId) == DC_HASDEFID ? LOWORD(defId) : IDOK;
          ::PostMessageA(parent, WM_COMMAND, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(::GetDlgItem(parent, id)));
        } else if (modified && ParentTakesKeys()) {
          ::PostMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), EN_KILLFOCUS), reinterpret_cast<LPARAM>(m_hWnd));
        }
        return 0;
      }
      ::MessageBeep(static_cast<UINT>(-1));
      return 0;
    }
    case WM_SYSCOMMAND:
      // The system uses the low four bits of wParam itself, so they are masked off before
      // comparing.
      if ((wParam & 0xFFF0) == SC_KEYMENU) return ::SendMessageA(parent, WM_SYSCOMMAND, wParam, lParam);
      break;
    default:
      break;
  }
  return CEdit::WindowProc(message, wParam, lParam);
}
