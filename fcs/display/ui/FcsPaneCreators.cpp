#include "fcs/display/ui/FcsPaneCreators.h"

#include <new>
#include <type_traits>

#include "platform/afx/CreateContext.h"
#include "fcs/display/ui/FcsPaneViews.h"
#include "platform/win/WinUser.h"

namespace {

constexpr DWORD kPaneStyle = 0x50000000;  // child, visible

template <typename Pane>
BOOL CreatePaneOf(CView*& out, CWnd* parent, CCreateContext* context, int configuration = -1) {
  auto* pane = new (std::nothrow) Pane;
  out = pane;
  if (!pane) return FALSE;
  if constexpr (std::is_base_of_v<CFcsDiagramPaneView, Pane>) {
    if (configuration >= 0) pane->SetConfiguration(configuration);
  }
  if (!parent || !parent->GetSafeHwnd() ||
      !pane->Create(nullptr, nullptr, kPaneStyle, RECT{0, 0, 10, 10}, parent, 0, context)) {
    return FALSE;
  }
  pane->OnInitialUpdate();
  return TRUE;
}

}  // namespace

BOOL CreateCountRatePane(CView*& pane, CWnd* parent, CCreateContext* context) {
  return CreatePaneOf<CFcsDiagramPaneView>(pane, parent, context, 0);
}
BOOL CreateCorrelationPane(CView*& pane, CWnd* parent, CCreateContext* context) {
  return CreatePaneOf<CFcsDiagramPaneView>(pane, parent, context, 1);
}
BOOL CreateCountRateHistogramPane(CView*& pane, CWnd* parent, CCreateContext* context) {
  return CreatePaneOf<CFcsDiagramPaneView>(pane, parent, context, 2);
}
BOOL CreatePulseDensityHistogramPane(CView*& pane, CWnd* parent, CCreateContext* context) {
  return CreatePaneOf<CFcsDiagramPaneView>(pane, parent, context, 3);
}
BOOL CreateResultTablePane(CView*& pane, CWnd* parent, CCreateContext* context) {
  return CreatePaneOf<CFcsTableView>(pane, parent, context);
}
BOOL CreateFitCurvePane(CView*& pane, CWnd* parent, CCreateContext* context) {
  return CreatePaneOf<CFcsFitDiagramView>(pane, parent, context);
}
BOOL CreateFitDeviationPane(CView*& pane, CWnd* parent, CCreateContext* context) {
  return CreatePaneOf<CFcsFitDeviationDiagramView>(pane, parent, context);
}
BOOL CreateFitParametersPane(CView*& pane, CWnd* parent, CCreateContext* context) {
  return CreatePaneOf<CFcsFitParametersView>(pane, parent, context);
}
BOOL CreateFitTablePane(CView*& pane, CWnd* parent, CCreateContext* context) {
  return CreatePaneOf<CFcsFitTableView>(pane, parent, context);
}
BOOL CreateCoincidencePane(CView*& pane, CWnd* parent, CCreateContext* context) {
  return CreatePaneOf<CFcsCoincidenceDiagramView>(pane, parent, context);
}
