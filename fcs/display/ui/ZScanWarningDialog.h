#pragma once
// The warning before a position scan that moves the focus drive.
//
// Owner: the caller, for one question on the window thread.
#include "dataserver/dialogs/ExtendedDialog.h"

// CFcsZScanWarningDialog ("Warning", template 4088): asks whether a scan
// that moves the focus drive may run, the focus range in millimetres
// (given in metres). IDOK ("Continue") to go on, IDCANCEL otherwise.
class CFcsZScanWarningDialog : public CExtendedDialog {
 public:
  CFcsZScanWarningDialog(CWnd* parent, double start, double end);
  ~CFcsZScanWarningDialog() override;
  INT_PTR DoModal() override;
  BOOL OnInitDialog() override;

 private:
  double m_start, m_end;
  HFONT m_font = nullptr;
};


