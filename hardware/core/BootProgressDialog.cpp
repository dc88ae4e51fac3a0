/*
 * Creates the boot's progress window, moves it on with each ShowStep and destroys it with the
 * object; without a window the methods do nothing.
 */
#include "hardware/core/BootProgressDialog.h"

#include "hardware/core/KetraApp.h"
#include "platform/base/Module.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialogs.h"

namespace yrel::hardware {
namespace {

// TRUE for WM_INITDIALOG lets Windows set the default focus; FALSE leaves other messages to the
// dialog's default handling.
INT_PTR CALLBACK ProgressProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

}  // namespace

CBootProgressDialog::CBootProgressDialog(int steps, const std::string& caption) {
  window_ = CreateDialogParamA(YREL_THIS_MODULE(), MAKEINTRESOURCE(kBootProgressDialog),
                               KetraApplication::MainWindow(), ProgressProc, 0);
  if (!window_) return;
  SetWindowTextA(window_, caption.c_str());
  // The range ends at steps and each advance is 1, so with 30 steps the 30th ShowStep fills the
  // bar.
  SendDlgItemMessageA(window_, kBootProgressBar, PBM_SETRANGE32, 0, steps);
  SendDlgItemMessageA(window_, kBootProgressBar, PBM_SETPOS, 0, 0);
  SendDlgItemMessageA(window_, kBootProgressBar, PBM_SETSTEP, 1, 0);
}

CBootProgressDialog::~CBootProgressDialog() {
  if (window_) DestroyWindow(window_);
}

void CBootProgressDialog::ShowStep(const std::string& name) {
  if (!window_) return;
  SetDlgItemTextA(window_, kBootProgressStep, name.c_str());
  SendDlgItemMessageA(window_, kBootProgressBar, PBM_STEPIT, 0, 0);
}

}  // namespace yrel::hardware
