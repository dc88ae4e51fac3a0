/*
 * Turns the rectangles that the text and toolbar functions fill in into plain sizes for layout
 * code, and draws cells in the same font and size that MeasureCell measures with. Changing the
 * font in one of the two places would make cells too small or too large for their text.
 */
#include "dataserver/toolbars/measure/BarMeasures.h"

#include "dataserver/dialogs/DialogControlHelper.h"
#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/toolbars/controls/KqvToolbarControl.h"

namespace bar_measures {

SIZE MeasureLabel(CWnd* window, const char* text) {
  RECT r{};
  CDialogControlHelper::MeasureText(window, text, &r);
  return SizeOf(r);
}

SIZE MeasureCell(CWnd* window, const char* text) {
  RECT r{};
  MeasureTextInWindow(text, window, &r, "MS Sans Serif", 8);
  return SizeOf(r);
}

SIZE ToolbarSize(CKqvToolbarControl& toolbar) {
  RECT r{};
  toolbar.CalcSize(&r);
  return SizeOf(r);
}

void DrawCell(CWnd* bar, HDC dc, const char* text, const RECT& rect) {
  // The drawing function takes a modifiable rectangle, so a copy keeps the caller's layout
  // unchanged.
  RECT r = rect;
  DrawTextWithFontName(bar->m_hWnd, dc, text, &r, "MS Sans Serif", 8, DT_CENTER | DT_VCENTER | DT_SINGLELINE,
                       RGB(0, 0, 0), ::GetSysColor(COLOR_BTNFACE), 0);
}

RECT ButtonScreenRect(CKqvToolbarControl& toolbar, int id) {
  RECT r{};
  toolbar.GetButtonRectById(id, &r);
  toolbar.ClientToScreen(&r);
  return r;
}

}  // namespace bar_measures
