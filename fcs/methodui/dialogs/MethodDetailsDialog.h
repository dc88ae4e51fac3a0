#pragma once
// "Method Details": the report of one method (CMethodDetailsReport) in a
// read-only text field in a fixed-width face, to copy to the clipboard as
// text or print as the job "Cirvexon 2 Method Details".
//
// Ownership: made on the stack for one modal run. Threads: the host's main
// thread.
#include "fcs/methodui/dialogs/HostedDialog.h"
#include "fcs/methodui/dialogs/MethodDetailsReport.h"

class CMethodDetailsDlg : public CHostedDialog {
 public:
  static constexpr UINT kTemplate = 232;

  explicit CMethodDetailsDlg(CWnd* parent = nullptr);
  ~CMethodDetailsDlg() override;

  // Composes the report of the row (null: none selected) and runs the
  // dialog; a failure is told in its box and shows nothing. The focus goes
  // back to `from` afterwards.
  static BOOL ShowMethodDetails(CHostedDialog& from, const MethodListRow* row);

  void SetReport(const CString& methodName, const CString& text) { m_methodName = methodName, m_text = text; }
  const CString& Report() const { return m_text; }
  BOOL CopyAll();
  BOOL Print();

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* exchange) override;
  void OnClickClose() { EndDialog(IDOK); }
  void OnClickCopy() { CopyAll(); }
  void OnClickPrint() { Print(); }
  DECLARE_EVENTSINK_MAP()

 private:
  CString m_text;
  CString m_methodName;
  HFONT m_font = nullptr;
};
