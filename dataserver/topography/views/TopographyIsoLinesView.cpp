#include "dataserver/topography/views/TopographyIsoLinesView.h"

#include <new>

#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/OverlayElement.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/toolbars/volume/TopographyDialogBar.h"
#include "dataserver/topography/views/TopographyGradient.h"
#include "dataserver/topography/views/TopographyView.h"
#include "platform/win/WinUser.h"

IMPLEMENT_DYNCREATE(CTopographyIsoLinesView, CRecordingViewXY)

CTopographyIsoLinesView::~CTopographyIsoLinesView() { DiscardGradientImage(); }

CTopographyView* CTopographyIsoLinesView::GetTopographyView() const {
  return m_hWnd ? dynamic_cast<CTopographyView*>(CWnd::FromHandle(::GetParent(m_hWnd))) : nullptr;
}

void CTopographyIsoLinesView::DiscardGradientImage() {
  if (m_gradient) m_gradient->Release();
  m_gradient = nullptr;
}

CImageDataStore* CTopographyIsoLinesView::GetGradientImage() const {
  CTopographyView* view = GetTopographyView();
  CImageDataStore* map = view ? view->GetHeightMap() : nullptr;
  if (!map || !map->HasData()) return nullptr;
  if (!m_gradient) {
    if (!(m_gradient = new (std::nothrow) CImageDataStore)) return nullptr;
    if (!ComputeHeightGradient(m_gradient, map)) {
      m_gradient->Release();
      m_gradient = nullptr;
    }
  }
  return m_gradient;
}

CImageDataStore* CTopographyIsoLinesView::QueryRecording() const {
  CTopographyView* view = GetTopographyView();
  CTopographyDialogBar* bar = view ? view->Bar() : nullptr;
  CImageDataStore* shown = nullptr;
  if (bar) {
    const int item = bar->GetDisplayItem();
    if (item == kCmdTopo2dHeight || item == kCmdTopoIsoHeight) shown = view->GetHeightMap();
    else if (item == kCmdTopo2dGradient) shown = GetGradientImage();
    else shown = view->GetIntensityMap();
  }
  return shown && shown->HasData() ? shown : CRecordingViewXY::QueryRecording();
}

BOOL CTopographyIsoLinesView::GetPreferredSize(RECT* rect) const {
  if (!rect) return FALSE;
  CImageDataStore* store = m_hWnd ? QueryRecording() : nullptr;
  const CImageGeometry g = store && store->HasData() ? store->GetGeometry() : CImageGeometry{};
  *rect = g.m_nSamples ? RECT{0, 0, static_cast<LONG>(g.m_nSamples), static_cast<LONG>(g.m_nLines)} : RECT{0, 0, 256, 256};
  return TRUE;
}

void CTopographyIsoLinesView::SetMarkers(BOOL shown1, BOOL shown2, double distance1, double distance2) {
  m_shown[0] = shown1, m_shown[1] = shown2, m_distance[0] = distance1, m_distance[1] = distance2;
  if (m_hWnd) ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

BOOL CTopographyIsoLinesView::GetOverlayLine(int index, TopographyProfileLine* line) const {
  CTopographyView* view = GetTopographyView();
  CImageDataStore* stack = view ? view->GetStack() : nullptr;
  CVectorOverlay* overlay = nullptr;
  if (!line || index < 0 || !stack || !stack->GetOverlay(1, &overlay) || !overlay) return FALSE;
  BOOL found = FALSE;
  for (int i = 0, lines = 0; !found && i < overlay->GetElementCount(); ++i) {
    OverlayElementInfo info;
    if (overlay->GetElementType(i) != kOverlayLine || !overlay->GetElement(i, info) || info.knots.size() < 2) continue;
    if (lines++ == index) {
      *line = TopographyProfileLine{info.knots[0].x, info.knots[0].y, info.knots[1].x, info.knots[1].y};
      found = TRUE;
    }
  }
  overlay->DropUse();
  return found;
}
