/*
 * Fetches and measures a bar's title, then paints it into the rectangle that the bar's layout has
 * stored in it.
 */
#include "dataserver/toolbars/bars/BarTitle.h"

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/foundation/ModuleStrings.h"

BOOL CBarTitle::Measure(CWnd* bar) {
  if (m_stringId) {
    CSafeString text;
    if (!LoadModuleString(m_stringId, text)) return FALSE;
    m_text = static_cast<const char*>(text);
  }
  RECT r{};
  if (!bar || !MeasureTextInWindow(m_text.c_str(), bar, &r, nullptr, 0)) return FALSE;
  m_size = SIZE{r.right - r.left, r.bottom - r.top};
  return TRUE;
}

void CBarTitle::Paint(CWnd* bar, HDC dc) const {
  // The rectangle is empty until a layout fills it, so a paint before that draws nothing.
  if (!bar || IsRectEmpty(&m_rect)) return;
  RECT r = m_rect;
  DrawTextPlain(bar->m_hWnd, dc, m_text.c_str(), &r, DT_CENTER | DT_SINGLELINE | DT_VCENTER, RGB(0, 0, 0),
                GetSysColor(COLOR_BTNFACE), 0);
}
