#pragma once
// CSaveMethodDialog ("Save Method", template 4086): the name, category and
// comment under which the current measure parameters are saved as a method.
// OK stores them into the parameters (the name without leading and
// trailing blanks) and ends only with a name; the caller then writes the
// method to the database.
//
// Owner: its caller, for one save. Threads: the main thread.
#include "dataserver/dialogs/ExtendedDialog.h"

class CFcsMeasureParameters;

class CSaveMethodDialog : public CExtendedDialog {
 public:
  // parameters: not owned; null shows empty fields after the report.
  explicit CSaveMethodDialog(CFcsMeasureParameters* parameters, CWnd* parent = nullptr);
  INT_PTR DoModal() override;
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  CFcsMeasureParameters* m_parameters;
};
