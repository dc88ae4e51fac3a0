#pragma once
// CFcsTableDialogBar: the "Table" bar of an FCS document window: which
// columns the result table shows (eight identification and seventeen
// result columns), its three colours (selection, unsuccessful fit, fixed
// fit parameter; colour popups of 20 swatches) and the two row options,
// all kept in the profile section "FcsTableColumns".
//
// Owner: the document's view manager. Threads: the main thread.
#include <memory>

#include "dataserver/toolbars/controls/KqvToolbarControl.h"
#include "fcs/display/ui/FcsDialogBarWithPipes.h"

enum FcsTableColour { kFcsSelectionColour, kFcsUnsuccessfulFitColour, kFcsFixedParameterColour };

class CFcsTableDialogBar : public CFcsDialogBarWithPipes {
  DECLARE_DYNCREATE(CFcsTableDialogBar)
 public:
  static constexpr int kColumnFlags = 8, kResultFlags = 17;

  CFcsTableDialogBar();
  BOOL InitBar() override;
  BOOL CreateBar(CWnd* parentFrame, DWORD style, UINT id) override;
  void CalcBarSize(SIZE& size, int proposedWidth, int proposedHeight) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  // The flag of result-table column `column` (0..24); the outliers column
  // is never shown.
  BOOL IsColumnShown(int column) const;
  COLORREF GetColour(int colour) const;
  COLORREF GetOutlierColour() const { return 0; }
  BOOL IsOrderByCorrelation() const { return m_order; }
  BOOL IsHidingUnusedRows() const { return m_hide; }
  CKqvToolbarControl& ColourSelector(int colour) { return *m_selectors[colour]; }
  HWND GetColumnBox(int column) const;
  HWND GetOptionBox(int option) const { return option == 0 ? m_orderBox : m_hideBox; }

 private:
  BOOL m_flags[kColumnFlags + kResultFlags] = {};
  COLORREF m_colours[3] = {};
  BOOL m_order = FALSE, m_hide = FALSE;
  HWND m_boxes[kColumnFlags + kResultFlags] = {};
  HWND m_orderBox = nullptr, m_hideBox = nullptr;
  std::unique_ptr<CKqvToolbarControl> m_selectors[3];
};
