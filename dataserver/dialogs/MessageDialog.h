#pragma once
// CMessageDialog: the data server's own message box - the usual button sets
// plus Yes / Yes to All / No, sized to its text, captioned with the product
// model. Show runs it modally and gives the id of the pressed button.
//
// A server that registers its own dialog framework ids (DialogFrameworkIds)
// gets its own template, text area, icon and "Yes to &All" id while its
// resource module is current when the dialog is made.
//
// Made, shown and destroyed by the caller on the window thread.
#include "dataserver/dialogs/DialogFrameworkIds.h"
#include "dataserver/dialogs/ExtendedDialog.h"
#include "dataserver/foundation/SafeString.h"

// The data server's own.
inline constexpr UINT kMessageDialogTemplate = DialogFrameworkIds{}.messageTemplate;
inline constexpr int kIdYesToAll = DialogFrameworkIds{}.yesToAll;
inline constexpr UINT kStyleYesYesToAllNo = 15;  // style bits 0-3

class CMessageDialog : public CExtendedDialog {
 public:
  // With the ids of the current resource module.
  CMessageDialog();
  // With a set of ids; parent owns the dialog (null: none).
  CMessageDialog(const DialogFrameworkIds& ids, HINSTANCE iconModule, CWnd* parent = nullptr);

  // The pressed button (IDOK ... IDNO, kIdYesToAll), or 0 when the dialog
  // could not lay itself out or text is null.
  int Show(const char* text, UINT style);

  BOOL OnInitDialog() override;
  void OnCancel() override { EndDialog(IDCANCEL); }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  const RECT& TextRect() const { return m_textRect; }

  // The buttons of a style from left to right, and the default one
  // ("Yes to &All" answers yesToAll).
  static int ButtonsOf(UINT style, int buttons[3], int yesToAll = kIdYesToAll);
  static int DefaultButtonOf(UINT style, int yesToAll = kIdYesToAll);
  static int CloseResultOf(UINT style);
  int YesToAllId() const { return m_ids.yesToAll; }

 private:
  void PaintText();
  bool IsRowButton(int id) const;

  DialogFrameworkIds m_ids;
  HINSTANCE m_iconModule;
  CSafeString m_text;
  UINT m_style = 0;
  RECT m_textRect{};
};
