#pragma once
// The host's non-modal information window (dialog template 164): an icon
// and a text. It closes itself after the given seconds (a timer started when
// it is shown; none for 0 or less) and deletes itself when its window goes.
#include "automation/tools/KqvDialogs.h"

class CKqvInfoDialog : public CKqvNonModalDialog {
 public:
  // Makes and shows the window; null when it cannot be made.
  static CKqvInfoDialog* Show(HWND parent, LPCSTR text, LONG seconds = 0);
  // Closes every information window still shown: the host's module, which
  // holds their code, must not go while windows of others still own them.
  static void CloseAll();
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  void PostNcDestroy() override;

 private:
  CKqvInfoDialog(HWND parent, LPCSTR text, LONG seconds);
  static constexpr UINT_PTR kCloseTimer = 1;
  CString text_;
  LONG seconds_;
};
