#pragma once
// A dialog as the framework wraps it: made from a dialog resource (or a
// template in memory), modal with DoModal or modeless with Create, with
// data exchange on OK.
//
// Ownership: the caller owns the CDialog; a modeless one is destroyed with
// DestroyWindow (or its owner), the object stays the caller's.
#include "platform/afx/Wnd.h"
#include "platform/win/Dialogs.h"

class CDialog : public CWnd {
  DECLARE_DYNAMIC(CDialog)
 public:
  CDialog() = default;
  explicit CDialog(UINT templateId, CWnd* parent = nullptr);
  explicit CDialog(LPCSTR templateName, CWnd* parent = nullptr);

  // Runs the dialog; IDOK, IDCANCEL, another EndDialog value, or -1 when the
  // dialog could not be made.
  virtual INT_PTR DoModal();
  BOOL Create(UINT templateId, CWnd* parent = nullptr);
  BOOL CreateIndirect(LPCDLGTEMPLATE dialog, CWnd* parent = nullptr);
  void EndDialog(int result);

  virtual BOOL OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();
  BOOL PreTranslateMessage(MSG* msg) override;
  void GotoDlgCtrl(CWnd* control);
  void NextDlgCtrl() const { ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, 0, 0); }
  void PrevDlgCtrl() const { ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, 1, 0); }

  LPCSTR m_lpszTemplateName = nullptr;
  LPCDLGTEMPLATE m_lpDialogTemplate = nullptr;
  CWnd* m_pParentWnd = nullptr;
  UINT m_nIDHelp = 0;

 protected:
  LPCDLGTEMPLATE Template() const;
  bool modal_ = false;
  DECLARE_MESSAGE_MAP()
};

// The dialog procedure of framework dialogs.
INT_PTR CALLBACK AfxDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The module whose resources the framework looks in (null: any).
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE instance);
