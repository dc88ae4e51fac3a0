/*
 * Keeps the profile lines handed to a pane and supplies the defaults a derived pane can override:
 * a fixed natural size and a white client area.
 */
#include "dataserver/topography/views/TopographyPane.h"

#include <algorithm>

#include "dataserver/topography/views/TopographyView.h"
#include "platform/afx/Dc.h"
#include "platform/win/gdi/WinGdi.h"

IMPLEMENT_DYNAMIC(CTopographyPane, CRecordingView)

CTopographyView* CTopographyPane::GetTopographyView() const {
  // A parent of another class gives null through the dynamic_cast, so a caller has to test the
  // result.
  return m_hWnd ? dynamic_cast<CTopographyView*>(CWnd::FromHandle(::GetParent(m_hWnd))) : nullptr;
}

void CTopographyPane::SetProfileLine(int index, int count, const TopographyProfileLine& line) {
  if (index < 0) return;
  // Cuts or extends the list to count first, a negative count emptying it; index 2 with count 1
  // then ends with three lines.
  m_lines.resize(static_cast<size_t>(std::max(count, 0)));
  if (static_cast<size_t>(index) >= m_lines.size()) m_lines.resize(static_cast<size_t>(index) + 1);
  m_lines[static_cast<size_t>(index)] = line;
}

BOOL CTopographyPane::GetPreferredSize(RECT* rect) const {
  if (!rect) return FALSE;
  *rect = RECT{0, 0, m_preferred.cx, m_preferred.cy};
  return TRUE;
}

void CTopographyPane::OnDraw(CDC* dc) {
  if (!dc || !m_hWnd) return;
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  HBRUSH white = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
  ::FillRect(dc->GetSafeHdc(), &client, white);
}
