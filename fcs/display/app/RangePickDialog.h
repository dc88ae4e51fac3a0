#pragma once
// CRangePickDialog: a dialog with ten time ranges (start, end in seconds)
// whose "Select >>" buttons let the user pick a range in the count-rate
// diagram of an open FCS document: pressing a row's button captures the
// mouse; the next click names a window, which leads through the document
// window table to its document, whose frame takes input and comes to the
// top while the user marks; the document shows the ten ranges and its
// range marking; pressing the button again takes the marked range into
// that row and disables the frame again.
//
// Owner: the caller, for one DoModal. Threads: the main thread.
#include "dataserver/dialogs/ExtendedDialog.h"
#include "fcs/display/app/FcsDocumentWindowTable.h"

class IFcsRangeTarget;

class CRangePickDialog : public CExtendedDialog {
 public:
  static constexpr int kRanges = 10;

  // `documents` may be null: no window can be picked from.
  CRangePickDialog(UINT templateId, CWnd* parent, CDocTemplate* documents);
  // Runs on the display server's own templates.
  INT_PTR DoModal() override;

  double* Ranges() { return m_ranges; }
  const double* Ranges() const { return m_ranges; }

  // The steps of picking, which the buttons and the captured click drive.
  void BeginPick(int row);
  // The clicked window; TRUE when it belongs to a document that takes ranges.
  BOOL PickWindow(HWND clicked);
  // Takes the document's marked range into the row and ends picking.
  void EndPick();
  BOOL IsPicking() const { return m_pickingRow >= 0; }
  IFcsRangeTarget* PickedTarget() const { return m_target; }
  HWND PickedWindow() const { return m_pickedWindow; }

 protected:
  // The row's "Select >>" button, or 0 when the dialog has none.
  virtual int SelectButtonOfRow(int row) const {
    (void)row;
    return 0;
  }
  // Controls of a row's start and end edits: as loaded, and after a pick.
  virtual void ShowRange(int row) { (void)row; }
  virtual void ShowPickedRange(int row) { ShowRange(row); }
  // The edits read back into the ranges before the document shows them.
  virtual void ReadRanges() {}
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  double m_ranges[2 * kRanges] = {};

 private:
  CDocTemplate* m_documents;
  CFcsDocumentWindowTable m_windows;
  int m_pickingRow = -1;
  HWND m_pickedWindow = nullptr;  // the picked document's frame
  BOOL m_pickedWasDisabled = FALSE;
  IFcsRangeTarget* m_target = nullptr;
};
