#pragma once
// CMessageDialog: the data server's own message box - the usual button sets
// plus Yes / Yes to All / No, sized to its text, captioned with the product
// model. Show runs it modally and gives the id of the pressed button.
//
// Made, shown and destroyed by the caller on the window thread.
#include "dataserver/dialogs/ExtendedDialog.h"
#include "dataserver/foundation/SafeString.h"

inline constexpr UINT kMessageDialogTemplate = 3071;
inline constexpr int kIdYesToAll = 4255;
inline constexpr UINT kStyleYesYesToAllNo = 15;  // style bits 0-3

class CMessageDialog : public CExtendedDialog {
 public:
  CMessageDialog();

  // The pressed button (IDOK ... IDNO, kIdYesToAll), or 0 when the dialog
  // could not lay itself out or text is null.
  int Show(const char* text, UINT style);

  BOOL OnInitDialog() override;
  void OnCancel() override { EndDialog(IDCANCEL); }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  const RECT& TextRect() const { return m_textRect; }

  // The buttons of a style from left to right, and the default one.
  static int ButtonsOf(UINT style, int buttons[3]);
  static int DefaultButtonOf(UINT style);
  static int CloseResultOf(UINT style);

 private:
  void PaintText();

  CSafeString m_text;
  UINT m_style = 0;
  RECT m_textRect{};
};
