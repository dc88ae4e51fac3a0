#include "main/configuration/DesktopIconDialog.h"

#include <string>

#include "platform/base/Module.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinUser.h"
#include "platform/win/WindowStyles.h"

namespace {

struct IconNameState {
  CSmallString* name = nullptr;
  std::string text;  // follows the edit at every change
};

std::string EditText(HWND edit) {
  std::string text(static_cast<size_t>(GetWindowTextLengthA(edit)) + 1, '\0');
  text.resize(static_cast<size_t>(GetWindowTextA(edit, text.data(), static_cast<int>(text.size()))));
  return text;
}

INT_PTR CALLBACK IconNameProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* state = reinterpret_cast<IconNameState*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: {
      state = reinterpret_cast<IconNameState*>(lParam);
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      HWND edit = GetDlgItem(dialog, kDesktopIconNameId);
      HWND ok = GetDlgItem(dialog, IDOK);
      if (!state || !edit || !ok || !SetWindowTextA(edit, state->name->GetText())) {
        EndDialog(dialog, 0);
        return TRUE;
      }
      state->text = EditText(edit);
      EnableWindow(ok, !state->text.empty());
      return TRUE;
    }
    case WM_COMMAND:
      if (!state) return FALSE;
      if (LOWORD(wParam) == kDesktopIconNameId && HIWORD(wParam) == EN_CHANGE) {
        state->text = EditText(GetDlgItem(dialog, kDesktopIconNameId));
        EnableWindow(GetDlgItem(dialog, IDOK), !state->text.empty());
        return TRUE;
      }
      if (LOWORD(wParam) == IDOK) {
        if (state->text.empty()) return TRUE;
        EndDialog(dialog, state->name->Assign(state->text.c_str()) ? 1 : 0);
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, 2);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

INT_PTR AskDesktopIconName(HWND owner, CSmallString& name) {
  IconNameState state;
  state.name = &name;
  return DialogBoxParamA(YREL_THIS_MODULE(), MAKEINTRESOURCEA(kDesktopIconDialogId), owner, &IconNameProc,
                         reinterpret_cast<LPARAM>(&state));
}
