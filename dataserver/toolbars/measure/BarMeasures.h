#pragma once
// Measuring and drawing helpers of the measurement bars' layouts: sizes of
// labels (the bar's font), of table cells ("MS Sans Serif" 8 point, as the
// region tables draw them) and of toolbars, one table cell drawn centred,
// and a toolbar button's screen rectangle (where its popup opens).
#include "platform/afx/Wnd.h"
#include "platform/win/gdi/WinGdi.h"

class CKqvToolbarControl;

namespace bar_measures {

inline SIZE SizeOf(const RECT& r) { return SIZE{r.right - r.left, r.bottom - r.top}; }
SIZE MeasureLabel(CWnd* window, const char* text);
SIZE MeasureCell(CWnd* window, const char* text);
SIZE ToolbarSize(CKqvToolbarControl& toolbar);
// Black on the button face, opaque, centred on one line.
void DrawCell(CWnd* bar, HDC dc, const char* text, const RECT& rect);
RECT ButtonScreenRect(CKqvToolbarControl& toolbar, int id);

}  // namespace bar_measures
