#include "hardware/core/ErrorLogDialog.h"

#include <algorithm>

#include "platform/base/Module.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialogs.h"
#include "platform/win/IconMessages.h"
#include "platform/win/ListBoxExtent.h"
#include "platform/win/SystemMenu.h"
#include "platform/win/gdi/WinGdi.h"

namespace yrel::hardware {
namespace {

// The window's icon, reports wider than the list scrolled to sideways, and
// a fixed size: Size and Maximize of its window menu greyed.
void Prepare(HWND dialog) {
  HICON icon = LoadIconA(YREL_THIS_MODULE(), MAKEINTRESOURCE(CErrorLogDialog::kIcon));
  SendMessageA(dialog, WM_SETICON, ICON_BIG, LPARAM(icon));
  SendMessageA(dialog, WM_SETICON, ICON_SMALL, LPARAM(icon));
  RECT client{};
  GetClientRect(GetDlgItem(dialog, CErrorLogDialog::kList), &client);
  SendDlgItemMessageA(dialog, CErrorLogDialog::kList, LB_SETHORIZONTALEXTENT, WPARAM(4 * client.right), 0);
  HMENU menu = GetSystemMenu(dialog, FALSE);
  for (UINT position : {2u, 4u}) EnableMenuItem(menu, position, MF_BYPOSITION | MF_DISABLED | MF_GRAYED);
}

INT_PTR CALLBACK ErrorLogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      Prepare(dialog);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == CErrorLogDialog::kClear) {
        SendDlgItemMessageA(dialog, CErrorLogDialog::kList, LB_RESETCONTENT, 0, 0);
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        ShowWindow(dialog, SW_HIDE);
        return TRUE;
      }
      return FALSE;
    case WM_CLOSE:
      ShowWindow(dialog, SW_HIDE);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

CErrorLogDialog::CErrorLogDialog() {
  window_ = CreateDialogParamA(YREL_THIS_MODULE(), MAKEINTRESOURCE(kDialog), nullptr, ErrorLogProc, 0);
  if (window_) thread_ = GetWindowThreadProcessId(window_, nullptr);
}

CErrorLogDialog::~CErrorLogDialog() {
  if (Usable()) DestroyWindow(window_);
}

bool CErrorLogDialog::Usable() const {
  return window_ && IsWindow(window_) && thread_ == yrel::platform::CurrentQueueThreadId();
}

void CErrorLogDialog::Append(const std::vector<std::string>& lines, const std::string& separator) {
  if (!Usable()) return;
  ShowWindow(window_, SW_SHOWNA);
  for (const std::string& line : lines) SendDlgItemMessageA(window_, kList, LB_ADDSTRING, 0, LPARAM(line.c_str()));
  SendDlgItemMessageA(window_, kList, LB_ADDSTRING, 0, LPARAM(separator.c_str()));
  const LRESULT count = SendDlgItemMessageA(window_, kList, LB_GETCOUNT, 0, 0);
  SendDlgItemMessageA(window_, kList, LB_SETTOPINDEX, WPARAM(std::max<LRESULT>(0, count - 12)), 0);
  UpdateWindow(GetDlgItem(window_, kList));
}

}  // namespace yrel::hardware
