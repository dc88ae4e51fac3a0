#pragma once
// CFcsMethodInformationDialog: the method details report of the current
// data set of a view's document, read-only in a fixed-pitch font, with
// "Copy All" (the text to the clipboard) and "Print..." (the text on one
// printed page, "Cirvexon 2 Method Details"). The report is built once,
// when the dialog opens.
//
// Owner: the caller, on the stack for one DoModal; the caller sets the
// accessor's parent link to the view's document accessor first.
// Threads: the main thread.
#include "dataserver/dialogs/ExtendedDialog.h"
#include "fcs/display/ui/FcsAccessLink.h"

class CFcsMethodInformationDialog : public CExtendedDialog {
 public:
  explicit CFcsMethodInformationDialog(CWnd* parent);
  ~CFcsMethodInformationDialog() override;

  INT_PTR DoModal() override;
  BOOL OnInitDialog() override;
  // Fills the text field; 0 without measure parameters or on failure
  // (the field keeps its text).
  BOOL BuildMethodReport();
  void CopyAll();
  void PrintReport();

  // Forwards to the view's document accessor (set by the caller).
  CFcsAccessLink m_accessor;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  HFONT m_font = nullptr;
};
