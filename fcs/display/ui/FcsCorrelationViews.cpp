/*
 * Arranges the panes of three display modes and sets the document's bars to suit the mode being
 * entered. CreatePanes splits a layout tree and hangs the panes into it, giving up the whole
 * arrangement if a step fails; ApplyPaneVisibility then marks what is shown, lays out and
 * repaints. In the correlation view the bar's toggles choose the diagrams, and the pane weights go
 * to the profile when the layout changes and come back at the next creation. The fit and
 * coincidence views use constant weights and show all their panes.
 */
#include "fcs/display/ui/FcsCorrelationViews.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "dataserver/display/PaneLayout.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/foundation/SafeString.h"
#include "fcs/display/ui/FcsCorrelationDialogBar.h"
#include "fcs/display/ui/FcsDisplayBarTables.h"
#include "fcs/display/ui/FcsPaneCreators.h"
#include "fcs/display/ui/FcsPaneViews.h"
#include "fcs/display/ui/FcsPrintDialogBar.h"
#include "fcs/display/ui/FcsTableDialogBar.h"
#include "fcs/display/ui/FcsViewManager.h"
#include "fcs/display/ui/FcsViewSelectDialogBar.h"
#include "platform/win/WinUser.h"
#include "platform/win/WindowStyles.h"

IMPLEMENT_DYNCREATE(CFcsCorrelationView, CFcsMultiPaneView)
IMPLEMENT_DYNCREATE(CFcsFitView, CFcsMultiPaneView)
IMPLEMENT_DYNCREATE(CFcsCoincidenceView, CFcsMultiPaneView)

namespace {

constexpr const char* kFlagsSection = "FcsDiagramFlags";

// The display bar with the mode's button down, and the table bar while
// its "Columns" button is.
void ShowModeBars(CFcsViewManager& manager, UINT modeCommand) {
  CFcsViewSelectDialogBar* select = manager.GetViewSelectBar();
  manager.ShowBar(select, TRUE);
  manager.ShowBar(manager.GetTableBar(), select && select->IsColumnsButtonDown());
  if (select) select->PressModeButton(modeCommand);
}

// At least 300 high, more if the bars are taller: a bar height of 420 gives 400 x 420, and no
// manager gives 400 x 300.
BOOL PreferredDiagramSize(CFcsViewManager* manager, RECT& size) {
  size = RECT{0, 0, 400, std::max(300, manager ? manager->GetBarHeight() : 0)};
  return TRUE;
}

// A stored weight; missing, unreadable or outside 0 .. 1000 gives the default.
double ReadWeight(const char* key, double defaultValue) {
  CSafeString text;
  if (!GetProfileStringValue(text, kFlagsSection, key, "") || text.IsEmpty()) return defaultValue;
  const char* begin = text;
  char* end = nullptr;
  const double value = std::strtod(begin, &end);
  // strtod stops at the first character it cannot use, so "2.5x" counts as 2.5; "x" leaves end at
  // begin and "1200" is out of range, and both give the default.
  if (end == begin || value < 0.0 || value > 1000.0) return defaultValue;
  return value;
}

void Redraw(HWND window) {
  if (window) ::RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

}  // namespace

// ---- correlation view ----

void CFcsCorrelationView::OnEnterDisplayMode() {
  CFcsViewManager* manager = GetViewManager();
  if (!manager) return;
  UpdateModeButtons();
  manager->ShowBar(manager->GetPrintBar(), FALSE);
  manager->ShowBar(manager->GetCorrelationBar(), TRUE);
  ShowModeBars(*manager, kFcsCmdCorrelationMode);
}

void CFcsCorrelationView::OnLeaveDisplayMode() {
  // The select and table bars stay as they are, because the next mode's OnEnterDisplayMode sets
  // them itself.
  if (CFcsViewManager* manager = GetViewManager()) manager->ShowBar(manager->GetCorrelationBar(), FALSE);
}

void CFcsCorrelationView::OnDisplayModeActivated() {
  CFcsMultiPaneView::OnDisplayModeActivated();
  ApplyPaneVisibility();
  // The buttons follow the rows of the table pane just rebuilt.
  UpdateModeButtons();
}

void CFcsCorrelationView::UpdateDisplayMode() {
  CFcsMultiPaneView::UpdateDisplayMode();
  ApplyPaneVisibility();
}

void CFcsCorrelationView::OnInitialUpdate() {
  CFcsMultiPaneView::OnInitialUpdate();
  if (CFcsTableView* table = GetTablePane()) table->RebuildTable();
}

BOOL CFcsCorrelationView::GetPreferredSize(RECT& size) { return PreferredDiagramSize(GetViewManager(), size); }

// The table sits at depth 1, index 1. No layout, no pane there or a pane of another class all give
// null, so callers have to test the result.
CFcsTableView* CFcsCorrelationView::GetTablePane() const {
  CPaneLayout* layout = GetPaneLayout();
  CWnd* pane = nullptr;
  if (!layout || !layout->GetPaneWindow(&pane, 1, 1)) return nullptr;
  return dynamic_cast<CFcsTableView*>(pane);
}

BOOL CFcsCorrelationView::CreatePanes() {
  if (!ResetPaneLayout()) return FALSE;
  CPaneLayout& tree = *GetPaneLayout();
  // A pane's address is its depth followed by one index per level: 3, 0, 1, 0 is the upper row,
  // right column, upper half. The diagram row is split into two columns and both columns into two
  // rows, which with the table makes five leaves.
  bool ok = tree.SplitIntoRows(2, 0) && tree.SplitIntoColumns(2, 1, 0) && tree.SplitIntoRows(2, 2, 0, 0) &&
            tree.SplitIntoRows(2, 2, 0, 1);
  // The histogram creators are named by the data their pane reads: the
  // pulse distance pane shows the count-rate histogram values.
  const struct {
    PaneCreator creator;
    int depth, a, b, c;
  } panes[] = {{CreateCountRatePane, 3, 0, 0, 0},
               {CreateCorrelationPane, 3, 0, 0, 1},
               {CreateCountRateHistogramPane, 3, 0, 1, 1},
               {CreatePulseDensityHistogramPane, 3, 0, 1, 0},
               {CreateResultTablePane, 1, 1, 0, 0}};
  for (const auto& p : panes) {
    if (!ok) break;
    CView* pane = CreatePane(p.creator);
    ok = pane && (p.depth == 3 ? tree.SetPaneWindow(pane, 3, p.a, p.b, p.c) : tree.SetPaneWindow(pane, 1, p.a));
    // This pane did not get into the tree, so DestroyWindows below would not reach it; the panes
    // placed earlier are left to that call.
    if (pane && !ok) pane->DestroyWindow();
  }
  // Row i belongs to kWeightKeys[i] and to path i in OnPaneLayoutChanged. The three orders have to
  // change together, or a stored weight lands on another pane: "Ratio201" is index 3, which is
  // depth 2, path 0, 1.
  const struct {
    int depth, a, b, c;
    double defaultWeight;
  } weights[8] = {{1, 0, 0, 0, 3.0}, {1, 1, 0, 0, 1.0}, {2, 0, 0, 0, 2.0}, {2, 0, 1, 0, 1.0},
                  {3, 0, 0, 0, 1.0}, {3, 0, 0, 1, 1.0}, {3, 0, 1, 0, 1.0}, {3, 0, 1, 1, 1.0}};
  for (int i = 0; ok && i < 8; ++i) {
    const auto& w = weights[i];
    ok = tree.SetPaneWeight(ReadWeight(kWeightKeys[i], w.defaultWeight), w.depth, w.a, w.b, w.c) != 0;
  }
  // The table shows before the bar is there to say which diagrams do.
  ok = ok && tree.ShowPane(TRUE, 1, 1);
  if (!ok) {
    tree.DestroyWindows();
    ResetPaneLayout();
    return FALSE;
  }
  return TRUE;
}

BOOL CFcsCorrelationView::ApplyPaneVisibility() {
  CFcsViewManager* manager = GetViewManager();
  CFcsCorrelationDialogBar* bar = manager ? manager->GetCorrelationBar() : nullptr;
  CPaneLayout* tree = GetPaneLayout();
  if (!bar || !tree) return FALSE;
  // Column and row within the diagram area, in FcsCorrelationDiagram order: switch 2 drives the
  // upper right pane and switch 3 the one below it.
  const int paths[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
  for (int diagram = 0; diagram < 4; ++diagram)
    if (!tree->ShowPane(bar->IsDiagramShown(diagram), 3, 0, paths[diagram][0], paths[diagram][1])) return FALSE;
  if (!tree->ShowPane(TRUE, 1, 1)) return FALSE;
  LayOutPanes();
  Redraw(m_hWnd);
  return TRUE;
}

void CFcsCorrelationView::OnPaneLayoutChanged() {
  CPaneLayout* tree = GetPaneLayout();
  if (!tree) return;
  const int paths[8][4] = {{1, 0, 0, 0}, {1, 1, 0, 0}, {2, 0, 0, 0}, {2, 0, 1, 0},
                           {3, 0, 0, 0}, {3, 0, 0, 1}, {3, 0, 1, 0}, {3, 0, 1, 1}};
  // Ends at the first weight the tree cannot give; keys written before it keep their new values. A
  // weight of 1.5 is stored as "1.50000", which ReadWeight parses at the next CreatePanes.
  for (int i = 0; i < 8; ++i) {
    double weight = 0.0;
    if (!tree->GetPaneWeight(&weight, paths[i][0], paths[i][1], paths[i][2], paths[i][3])) return;
    char text[64];
    std::snprintf(text, sizeof text, "%.5lf", weight);
    WriteProfileStringValue(kFlagsSection, kWeightKeys[i], text);
  }
}

int CFcsCorrelationView::SetCorrelationDiagrams(BOOL countRate, BOOL correlation, BOOL countRateHistogram,
                                                BOOL pulseDistanceHistogram) {
  CFcsViewManager* manager = GetViewManager();
  CFcsCorrelationDialogBar* bar = manager ? manager->GetCorrelationBar() : nullptr;
  if (!bar) return 0;
  const BOOL shown[4] = {countRate, correlation, countRateHistogram, pulseDistanceHistogram};
  // A refused button ends the call with 0, and the switches set before it stay set. The result of
  // the layout is not passed on: 1 means that the bar took all four states.
  for (int i = 0; i < 4; ++i)
    if (!bar->ShowDiagram(i, shown[i])) return 0;
  ApplyPaneVisibility();
  return 1;
}

int CFcsCorrelationView::GetCorrelationDiagrams(BOOL* countRate, BOOL* correlation, BOOL* countRateHistogram,
                                                BOOL* pulseDistanceHistogram) const {
  const int result = CFcsMultiPaneView::GetCorrelationDiagrams(countRate, correlation, countRateHistogram,
                                                               pulseDistanceHistogram);
  // Asking for the switches also brings the panes into line with them, which changes the view and
  // so needs the const_cast; the caller still gets the base class's result.
  const_cast<CFcsCorrelationView*>(this)->ApplyPaneVisibility();
  return result;
}

BOOL CFcsCorrelationView::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
  // A range test, so the ids of the other two diagram commands have to lie between these ends.
  // With handlerInfo set the framework is merely looking for a handler, and the base answers. The
  // id is not used further, as OnPaneSwitch rereads all four switches.
  if (code == CN_COMMAND && !handlerInfo && id >= kFcsCmdCountRateDiagram && id <= kFcsCmdPulseHistogram) {
    OnPaneSwitch();
    return TRUE;
  }
  return CFcsMultiPaneView::OnCmdMsg(id, code, extra, handlerInfo);
}

LRESULT CFcsCorrelationView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Keys always work the result table, whichever pane had the focus.
  if (message == WM_KEYDOWN) {
    // Without a live table window the key is dropped: the result is 0 and the base class does not
    // see it.
    CFcsTableView* table = GetTablePane();
    return table && ::IsWindow(table->GetSafeHwnd()) ? ::SendMessageA(table->GetSafeHwnd(), message, wParam, lParam)
                                                      : 0;
  }
  return CFcsMultiPaneView::WindowProc(message, wParam, lParam);
}

// ---- fit view ----

void CFcsFitView::OnEnterDisplayMode() {
  CFcsViewManager* manager = GetViewManager();
  if (!manager) return;
  UpdateModeButtons();
  manager->ShowBar(manager->GetPrintBar(), FALSE);
  manager->ShowBar(manager->GetCorrelationBar(), FALSE);
  ShowModeBars(*manager, kFcsCmdFitMode);
}

void CFcsFitView::OnDisplayModeActivated() {
  CFcsMultiPaneView::OnDisplayModeActivated();
  ApplyPaneVisibility();
}

BOOL CFcsFitView::GetPreferredSize(RECT& size) {
  // The parameters keep their width: the diagrams get the width of the
  // correlation view's beside them, or the fit curve has no room.
  if (!PreferredDiagramSize(GetViewManager(), size)) return FALSE;
  // With parameters 180 wide the preferred width is 400 + 180 = 580. CreatePanes sets
  // m_parametersWidth; until then it adds 0.
  size.right += m_parametersWidth;
  return TRUE;
}

BOOL CFcsFitView::CreatePanes() {
  if (!ResetPaneLayout()) return FALSE;
  CPaneLayout& tree = *GetPaneLayout();
  bool ok = tree.SplitIntoRows(2, 0) && tree.SplitIntoColumns(2, 1, 0) && tree.SplitIntoRows(2, 2, 0, 0);
  // Each creation depends on the one before, so a non-null table proves that the splits and all
  // four panes succeeded.
  CView* fit = ok ? CreatePane(CreateFitCurvePane) : nullptr;
  CView* deviation = fit ? CreatePane(CreateFitDeviationPane) : nullptr;
  CView* parameters = deviation ? CreatePane(CreateFitParametersPane) : nullptr;
  CView* table = parameters ? CreatePane(CreateFitTablePane) : nullptr;
  ok = table != nullptr;
  // The deviation follows the fit pane's refreshes.
  if (auto* fitPane = dynamic_cast<CFcsView*>(fit); ok && fitPane)
    fitPane->SetCompanionPane(dynamic_cast<CFcsView*>(deviation));
  // The parameters pane's own preferred size becomes its fixed size in the tree. If it has none to
  // give, 0 by 0 is used.
  RECT preferred{0, 0, 0, 0};
  if (auto* view = dynamic_cast<CFcsView*>(parameters); ok && view && !view->GetPreferredSize(preferred))
    preferred = RECT{0, 0, 0, 0};
  m_parametersWidth = preferred.right - preferred.left;
  // The right column is not split further, so the parameters go in at depth 2, while fit and
  // deviation are at depth 3. Diagrams to table are weighted 3 to 1, fit to deviation 2 to 1.
  ok = ok && tree.SetPaneWindow(fit, 3, 0, 0, 0) && tree.SetPaneWindow(deviation, 3, 0, 0, 1) &&
       tree.SetPaneWindow(parameters, 2, 0, 1) && tree.SetPaneWindow(table, 1, 1) &&
       tree.SetPaneFixedSize(preferred.right - preferred.left, preferred.bottom - preferred.top, 2, 0, 1) &&
       tree.SetPaneWeight(3.0, 1, 0) && tree.SetPaneWeight(1.0, 1, 1) && tree.SetPaneWeight(2.0, 2, 0, 0) &&
       tree.SetPaneWeight(1.0, 2, 0, 1) && tree.SetPaneWeight(2.0, 3, 0, 0, 0) && tree.SetPaneWeight(1.0, 3, 0, 0, 1);
  if (!ok) {
    // Panes not yet in the tree go by themselves.
    for (CView* pane : {fit, deviation, parameters, table})
      if (pane && ::IsWindow(pane->GetSafeHwnd())) pane->DestroyWindow();
    ResetPaneLayout();
    return FALSE;
  }
  return TRUE;
}

BOOL CFcsFitView::ApplyPaneVisibility() {
  CFcsViewManager* manager = GetViewManager();
  CPaneLayout* tree = GetPaneLayout();
  // The correlation bar has to exist although none of its switches is read here.
  if (!manager || !manager->GetCorrelationBar() || !tree) return FALSE;
  if (!tree->ShowPane(TRUE, 3, 0, 0, 0) || !tree->ShowPane(TRUE, 3, 0, 0, 1) || !tree->ShowPane(TRUE, 2, 0, 1) ||
      !tree->ShowPane(TRUE, 1, 1))
    return FALSE;
  LayOutPanes();
  Redraw(m_hWnd);
  return TRUE;
}

// ---- coincidence view ----

void CFcsCoincidenceView::OnEnterDisplayMode() {
  CFcsViewManager* manager = GetViewManager();
  if (!manager) return;
  UpdateModeButtons();
  manager->ShowBar(manager->GetPrintBar(), FALSE);
  manager->ShowBar(manager->GetViewSelectBar(), TRUE);
  manager->ShowBar(manager->GetCorrelationBar(), FALSE);
  // ShowModeBars does not fit this mode, since it would bring up the table bar while "Columns" is
  // down; here that bar is hidden whatever the button says.
  manager->ShowBar(manager->GetTableBar(), FALSE);
  if (CFcsViewSelectDialogBar* select = manager->GetViewSelectBar()) select->PressModeButton(kFcsCmdCoincidenceMode);
}

void CFcsCoincidenceView::OnDisplayModeActivated() {
  CFcsMultiPaneView::OnDisplayModeActivated();
  ApplyPaneVisibility();
}

BOOL CFcsCoincidenceView::GetPreferredSize(RECT& size) { return PreferredDiagramSize(GetViewManager(), size); }

BOOL CFcsCoincidenceView::CreatePanes() {
  if (!ResetPaneLayout()) return FALSE;
  CPaneLayout& tree = *GetPaneLayout();
  // One split gives two rows at depth 1, the diagram at index 0 and the table at 1. The steps are
  // chained, so a null table stands for a failure in any of them.
  CView* diagram = tree.SplitIntoRows(2, 0) ? CreatePane(CreateCoincidencePane) : nullptr;
  CView* table = diagram ? CreatePane(CreateResultTablePane) : nullptr;
  const bool ok = table && tree.SetPaneWindow(diagram, 1, 0) && tree.SetPaneWindow(table, 1, 1) &&
                  tree.SetPaneWeight(3.0, 1, 0) && tree.SetPaneWeight(1.0, 1, 1);
  if (!ok) {
    for (CView* pane : {diagram, table})
      if (pane && ::IsWindow(pane->GetSafeHwnd())) pane->DestroyWindow();
    ResetPaneLayout();
    return FALSE;
  }
  return TRUE;
}

BOOL CFcsCoincidenceView::ApplyPaneVisibility() {
  CFcsViewManager* manager = GetViewManager();
  CPaneLayout* tree = GetPaneLayout();
  if (!manager || !manager->GetCorrelationBar() || !tree) return FALSE;
  if (!tree->ShowPane(TRUE, 1, 0) || !tree->ShowPane(TRUE, 1, 1)) return FALSE;
  LayOutPanes();
  Redraw(m_hWnd);
  return TRUE;
}
