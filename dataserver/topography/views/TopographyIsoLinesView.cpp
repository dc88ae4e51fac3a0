#include "dataserver/topography/views/TopographyIsoLinesView.h"

#include "platform/win/WinUser.h"

IMPLEMENT_DYNCREATE(CTopographyIsoLinesView, CTopographyPane)

void CTopographyIsoLinesView::SetMarkers(BOOL shown1, BOOL shown2, double distance1, double distance2) {
  m_shown[0] = shown1, m_shown[1] = shown2, m_distance[0] = distance1, m_distance[1] = distance2;
  if (m_hWnd) ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}
