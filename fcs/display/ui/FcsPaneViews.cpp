#include "fcs/display/ui/FcsPaneViews.h"

#include <algorithm>

#include "fcs/display/CorvistoResource.h"
#include "fcs/display/app/FcsModuleResources.h"
#include "fcs/display/report/ReportTable.h"
#include "fcs/display/ui/FcsCorrelationDialogBar.h"
#include "fcs/display/ui/FcsPaneCreators.h"
#include "fcs/display/ui/FcsResultTable.h"
#include "fcs/display/ui/FcsDisplayBarTables.h"
#include "fcs/display/ui/FcsPrintDialogBar.h"
#include "fcs/display/ui/FcsTableDialogBar.h"
#include "fcs/display/ui/FcsTextExport.h"
#include "dataserver/dialogs/ImageFileDialog.h"
#include "fcs/display/data/FcsDataInterface.h"
#include "fcs/display/ui/FcsViewManager.h"
#include "fcs/display/ui/FcsViewSelectDialogBar.h"
#include "platform/afx/CreateContext.h"
#include "platform/afx/Dc.h"
#include "platform/win/Controls.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinUser.h"

IMPLEMENT_DYNCREATE(CFcsCorrelationView, CFcsView)
IMPLEMENT_DYNCREATE(CFcsFitView, CFcsView)
IMPLEMENT_DYNCREATE(CFcsCoincidenceView, CFcsView)
IMPLEMENT_DYNCREATE(CFcsDiagramPaneView, CFcsCorrelationView)

namespace {

// The display bar with the mode's button down, and the table bar while
// its "Columns" button is.
void ShowModeBars(CFcsViewManager& manager, UINT modeCommand) {
  CFcsViewSelectDialogBar* select = manager.GetViewSelectBar();
  manager.ShowBar(select, TRUE);
  manager.ShowBar(manager.GetTableBar(), select && select->IsColumnsButtonDown());
  if (select) select->PressModeButton(modeCommand);
}

BOOL PreferredDiagramSize(CFcsViewManager* manager, RECT& size) {
  size = RECT{0, 0, 400, std::max(300, manager ? manager->GetBarHeight() : 0)};
  return TRUE;
}

}  // namespace

void CFcsCorrelationView::OnEnterDisplayMode() {
  CFcsViewManager* manager = GetViewManager();
  if (!manager) return;
  manager->ShowBar(manager->GetPrintBar(), FALSE);
  manager->ShowBar(manager->GetCorrelationBar(), TRUE);
  ShowModeBars(*manager, kFcsCmdCorrelationMode);
}

void CFcsCorrelationView::OnLeaveDisplayMode() {
  if (CFcsViewManager* manager = GetViewManager()) manager->ShowBar(manager->GetCorrelationBar(), FALSE);
}

BOOL CFcsCorrelationView::GetPreferredSize(RECT& size) { return PreferredDiagramSize(GetViewManager(), size); }

void CFcsFitView::OnEnterDisplayMode() {
  CFcsViewManager* manager = GetViewManager();
  if (!manager) return;
  manager->ShowBar(manager->GetPrintBar(), FALSE);
  manager->ShowBar(manager->GetCorrelationBar(), FALSE);
  ShowModeBars(*manager, kFcsCmdFitMode);
}

BOOL CFcsFitView::GetPreferredSize(RECT& size) { return PreferredDiagramSize(GetViewManager(), size); }

void CFcsCorrelationView::OnInitialUpdate() {
  CFcsView::OnInitialUpdate();
  if (m_table || !m_hWnd) return;
  CCreateContext context;
  context.m_pCurrentDoc = GetDocument();
  CView* pane = nullptr;
  if (!CreateResultTablePane(pane, this, &context)) {
    if (pane && !pane->GetSafeHwnd()) delete pane;
    return;
  }
  m_table = dynamic_cast<CFcsTableView*>(pane);
  if (m_table) {
    m_table->SetViewManager(GetViewManager());
    m_table->RebuildTable();
  }
  PlaceTable();
}

void CFcsCorrelationView::PlaceTable() {
  if (!m_table || !::IsWindow(m_table->GetSafeHwnd())) return;
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  const int top = client.top + (client.bottom - client.top) / 2;
  ::MoveWindow(m_table->GetSafeHwnd(), client.left, top, client.right - client.left, client.bottom - top, TRUE);
}

int CFcsCorrelationView::OnMeasureProgress(IFcsJobStatus* job) {
  CFcsView::OnMeasureProgress(job);
  return m_table && ::IsWindow(m_table->GetSafeHwnd()) ? m_table->OnMeasureProgress(job) : 1;
}

void CFcsCorrelationView::UpdateDisplayMode() {
  if (m_table && ::IsWindow(m_table->GetSafeHwnd())) m_table->UpdateDisplayMode();
}

LRESULT CFcsCorrelationView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // A layout the table asked for from another thread goes back to it.
  if (message == WM_COMMAND && LOWORD(wParam) == CFcsTableView::kLayoutCommand && m_table) {
    ::SendMessageA(m_table->GetSafeHwnd(), WM_COMMAND, wParam, lParam);
    return 0;
  }
  const LRESULT result = CFcsView::WindowProc(message, wParam, lParam);
  if (message == WM_SIZE) PlaceTable();
  if (message == WM_DESTROY) m_table = nullptr;  // its window goes with this one
  return result;
}
