#pragma once
// The host's non-modal information window (dialog template 164): an icon
// and a text. It deletes itself when its window goes.
#include "automation/tools/KqvDialogs.h"

class CKqvInfoWindow : public CKqvNonModalDialog {
 public:
  // Makes and shows the window; null when it cannot be made.
  static CKqvInfoWindow* Show(HWND parent, LPCSTR text);
  BOOL OnInitDialog() override;

 protected:
  void PostNcDestroy() override { delete this; }

 private:
  CKqvInfoWindow(HWND parent, LPCSTR text);
  CString text_;
};
