#pragma once
// The base of every top-level dialog of the method-development interface.
// It behaves as a window of the host program: owned by the host's main
// window, the other windows of the process disabled while it runs modally,
// its centre kept in the profile under its caption, and it is created only
// with the link to the servers, whose broadcasts it then takes.
//
// Ownership: the opener owns the object; a modeless dialog's window closes
// on OK or Cancel, the object stays. Threads: the host's main thread.
#include "fcs/methodui/link/FcsServerLink.h"
#include "platform/afx/Dialog.h"

class FcsDoc;

class CHostedDialog : public CDialog, public CFcsLinkWindow {
 public:
  CHostedDialog(UINT templateId, CWnd* parent = nullptr);
  ~CHostedDialog() override;

  void AttachLink(CFcsServerLink* link);
  CFcsServerLink* GetLink() const { return m_link; }
  void SetOwnerDocument(FcsDoc* owner) { m_owner = owner; }
  FcsDoc* GetOwnerDocument() const { return m_owner; }

  // The host program's main window, or null.
  static HWND FindHostMainWindow();
  // The hosted dialog of this module that is active, or null.
  static HWND ActiveDialog();

  INT_PTR DoModal() override;
  BOOL CreateModeless();

  BOOL ReportInvalidField(CWnd* control, UINT stringId, BOOL ask);
  BOOL ReportInvalidFieldText(CWnd* control, LPCSTR text, BOOL ask);
  BOOL NotifyAll(long code, LPCSTR text);
  // The combo boxes are this dialog's, or those of `in` (a page of it).
  BOOL GetComboText(int controlId, CString& text, HWND in = nullptr) const;
  void FillCarrierCombo(BOOL newEntry, LPCSTR name);
  void FillBeamPathCombo(BOOL newEntry, LPCSTR name, HWND in = nullptr);
  void SetTitleSuffix(LPCSTR name);

  // A text of the module's string table with "%1" replaced by `insert`.
  static CString LoadMessage(UINT stringId, const CString& insert = CString());
  // A date and time as the user reads it ("M/D/YYYY h:mm:ss AM").
  static CString DateText(DATE date);

  static LONG GetProfileLong(LPCSTR section, LPCSTR entry, LONG defaultValue, LONG minimum, LONG maximum);
  static BOOL WriteProfileLong(LPCSTR section, LPCSTR entry, LONG value);

  const CString& PositionSection() const { return m_positionSection; }

  // ---- the link's broadcasts; nothing in the base ----
  HWND GetLinkHwnd() const override { return m_hWnd; }
  void OnThrowEvent(long, VARIANT*) override {}
  void OnThrowPropertyEvent(long, const char*, long, VARIANT*) override {}

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnEvent(UINT ctrlId, DISPID dispid, DISPPARAMS* params) override;

  BOOL m_modal = FALSE;
  UINT m_templateId;

 private:
  void RestorePosition();
  void StorePosition();
  void FillCombo(HWND in, int controlId, BOOL newEntry, LPCSTR name, BOOL selectNew, bool carriers);

  CString m_positionSection;
  CFcsServerLink* m_link = nullptr;
  FcsDoc* m_owner = nullptr;
  HICON m_icon = nullptr;
  HBRUSH m_background = nullptr;
};
