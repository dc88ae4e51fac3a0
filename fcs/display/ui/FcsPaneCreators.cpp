/*
 * Builds the pane windows that a split view puts into its layout tree. Each public creator picks a
 * class or a maker slot, stores the new object in the caller's pointer and passes it to
 * CreatePaneWindow, which creates the window, attaches the document and runs the initial update.
 * Makers registered beforehand replace the built-in classes for the diagram, fit and coincidence
 * panes; the two table panes have fixed classes.
 */
#include "fcs/display/ui/FcsPaneCreators.h"

#include <new>

#include "platform/afx/CreateContext.h"
#include "platform/afx/Document.h"
#include "fcs/display/ui/FcsPaneViews.h"
#include "platform/win/WinUser.h"

namespace {

constexpr DWORD kPaneStyle = 0x50000000;  // child, visible

// Shared by all views and read at each creation, so a change affects only panes made later. Null
// selects the built-in view.
FcsPaneMaker g_diagramMakers[kFcsPaneMakerCount] = {};

// On FALSE the object is not freed here; the caller still holds the pointer and has to destroy it.
// The 10 by 10 size is provisional until the layout moves the pane.
BOOL CreatePaneWindow(CView* pane, CWnd* parent, CCreateContext* context) {
  if (!pane) return FALSE;
  if (!parent || !parent->GetSafeHwnd() ||
      !pane->Create(nullptr, nullptr, kPaneStyle, RECT{0, 0, 10, 10}, parent, 0, context)) {
    return FALSE;
  }
  // A pane shows its parent's document, reached through the document's views.
  if (context && context->m_pCurrentDoc) context->m_pCurrentDoc->AddView(pane);
  // Comes after AddView so that the pane can already reach its document.
  pane->OnInitialUpdate();
  return TRUE;
}

template <typename Pane>
BOOL CreatePaneOf(CView*& out, CWnd* parent, CCreateContext* context) {
  out = new (std::nothrow) Pane;
  return CreatePaneWindow(out, parent, context);
}

// The configuration is also the slot index and is not range-checked; the creators below pass 0 to
// 3. A maker is not told the number, so it must be registered in the matching slot.
BOOL CreateDiagramPane(CView*& out, CWnd* parent, CCreateContext* context, int configuration) {
  if (FcsPaneMaker maker = g_diagramMakers[configuration]) {
    out = maker();
  } else {
    auto* pane = new (std::nothrow) CFcsDiagramPaneView;
    if (pane) pane->SetConfiguration(configuration);
    out = pane;
  }
  return CreatePaneWindow(out, parent, context);
}

BOOL CreateMadePane(CView*& out, CWnd* parent, CCreateContext* context, int pane, int kind) {
  if (FcsPaneMaker maker = g_diagramMakers[pane]) {
    out = maker();
    return CreatePaneWindow(out, parent, context);
  }
  // No maker: a plain view of the kind.
  auto* plain = new (std::nothrow) CFcsView;
  // Set before the window exists, so the kind is already known during creation and the initial
  // update.
  if (plain) plain->SetKind(kind);
  out = plain;
  return CreatePaneWindow(out, parent, context);
}

}  // namespace

// An index outside the table is ignored; passing null brings the built-in view back.
void SetFcsDiagramPaneMaker(int pane, FcsPaneMaker maker) {
  if (pane >= 0 && pane < kFcsPaneMakerCount) g_diagramMakers[pane] = maker;
}

BOOL CreateCountRatePane(CView*& pane, CWnd* parent, CCreateContext* context) {
  return CreateDiagramPane(pane, parent, context, 0);
}
BOOL CreateCorrelationPane(CView*& pane, CWnd* parent, CCreateContext* context) {
  return CreateDiagramPane(pane, parent, context, 1);
}
BOOL CreateCountRateHistogramPane(CView*& pane, CWnd* parent, CCreateContext* context) {
  return CreateDiagramPane(pane, parent, context, 2);
}
BOOL CreatePulseDensityHistogramPane(CView*& pane, CWnd* parent, CCreateContext* context) {
  return CreateDiagramPane(pane, parent, context, 3);
}
BOOL CreateResultTablePane(CView*& pane, CWnd* parent, CCreateContext* context) {
  return CreatePaneOf<CFcsTableView>(pane, parent, context);
}
// The three fit diagram panes have separate maker slots but share one view kind, so without makers
// they are identical plain views.
BOOL CreateFitCurvePane(CView*& pane, CWnd* parent, CCreateContext* context) {
  return CreateMadePane(pane, parent, context, kFcsFitCurvePane, kFcsViewFit);
}
BOOL CreateFitDeviationPane(CView*& pane, CWnd* parent, CCreateContext* context) {
  return CreateMadePane(pane, parent, context, kFcsFitDeviationPane, kFcsViewFit);
}
BOOL CreateFitParametersPane(CView*& pane, CWnd* parent, CCreateContext* context) {
  return CreateMadePane(pane, parent, context, kFcsFitParametersPane, kFcsViewFit);
}
BOOL CreateFitTablePane(CView*& pane, CWnd* parent, CCreateContext* context) {
  return CreatePaneOf<CFcsFitTableView>(pane, parent, context);
}
BOOL CreateCoincidencePane(CView*& pane, CWnd* parent, CCreateContext* context) {
  return CreateMadePane(pane, parent, context, kFcsCoincidencePane, kFcsViewCoincidence);
}
