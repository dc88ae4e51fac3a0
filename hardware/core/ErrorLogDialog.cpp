#include "hardware/core/ErrorLogDialog.h"

#include <algorithm>

#include "platform/base/Module.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialogs.h"

namespace yrel::hardware {
namespace {

INT_PTR CALLBACK ErrorLogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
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
