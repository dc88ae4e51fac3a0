#include "fcs/display/ui/FcsPaneViews.h"

#include "platform/win/WinUser.h"

IMPLEMENT_DYNCREATE(CFcsCorrelationView, CFcsView)
IMPLEMENT_DYNCREATE(CFcsFitView, CFcsView)
IMPLEMENT_DYNCREATE(CFcsCoincidenceView, CFcsView)
IMPLEMENT_DYNCREATE(CFcsCorrelationDiagramView, CFcsCorrelationView)
IMPLEMENT_DYNCREATE(CFcsTableView, CFcsView)
IMPLEMENT_DYNCREATE(CFcsFitDiagramView, CFcsFitView)
IMPLEMENT_DYNCREATE(CFcsFitDeviationDiagramView, CFcsFitView)
IMPLEMENT_DYNCREATE(CFcsFitParametersView, CFcsFitView)
IMPLEMENT_DYNCREATE(CFcsFitTableView, CFcsTableView)
IMPLEMENT_DYNCREATE(CFcsCoincidenceDiagramView, CFcsCoincidenceView)

void CFcsTableView::SetRowCount(int rows) { m_checked.assign(rows > 0 ? static_cast<size_t>(rows) : 0, FALSE); }

BOOL CFcsTableView::IsRowChecked(int row) const {
  return row >= 0 && row < GetRowCount() && m_checked[row];
}

BOOL CFcsTableView::ToggleRow(int row) {
  if (row < 0 || row >= GetRowCount()) return FALSE;
  m_checked[row] = !m_checked[row];
  if (m_hWnd)
    if (HWND parent = ::GetParent(m_hWnd))
      ::SendMessageA(parent, WM_COMMAND, MAKEWPARAM(kCheckBoxCommand, row), reinterpret_cast<LPARAM>(m_hWnd));
  return TRUE;
}
