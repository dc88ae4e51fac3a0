#pragma once
// CPrintBar ("Print"), docked at the right of a print sheet: paste, delete,
// print, printer setup, landscape and portrait paper, and the enlargement
// of the selected item (the print preview bar's control, 0.25 to 10 in
// sixteenths). The bar keeps the state of its buttons and values; the
// print sheet reads it and does the work.
//
// Owner: the print sheet view; window thread only.
#include "dataserver/toolbars/bars/PrintDialogBar.h"

enum : int {
  kCmdSheetPaste = 2531,
  kCmdSheetDelete = 2528,
  kCmdSheetLandscape = 2530,
  kCmdSheetPortrait = 2532,
};

class CPrintBar : public CPrintDialogBar {
  DECLARE_DYNCREATE(CPrintBar)

 public:
  BOOL CreateToolButtons() override;
  // The sheet's enlargement may also be typed (taken when the field is left).
  DWORD EnlargementEditStyle() const override { return ES_CENTER; }
  // The print preview bar's layout with the trackbar at least 200 pixels high.
  CSize CalcLayout(int minWidth, int minHeight) override;

  void EnableEnlargement(bool on) { SetEnlargementEnabled(on); }
  void EnableOrientation(bool on);
  void SetOrientation(bool landscape);
  bool IsLandscape() const { return m_toolbar.IsButtonDown(kCmdSheetLandscape) != FALSE; }
  void EnablePaste(bool on) { m_toolbar.EnableButton(kCmdSheetPaste, on); }
  void EnableDelete(bool on) { m_toolbar.EnableButton(kCmdSheetDelete, on); }
  bool IsPasteEnabled() const;
  bool IsDeleteEnabled() const;

 protected:
  DECLARE_MESSAGE_MAP()
};
