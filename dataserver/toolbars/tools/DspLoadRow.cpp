/*
 * Draws one load row: a framed bar split at the load fraction, and the percentage as centred text.
 * A failed step skips the later drawing steps and makes the result false.
 */
#include "dataserver/toolbars/tools/DspLoadRow.h"

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/foundation/SafeString.h"

BOOL DrawDspLoadRow(HDC dc, const RECT& bar, const RECT& cell, double x, COLORREF colour) {
  if (!dc) return FALSE;
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  RECT r = bar;
  BOOL ok = Draw3dFrame(dc, r, TRUE);
  InflateRect(&r, -1, -1);
  ok = ok && FrameRectColor(dc, r, face);
  InflateRect(&r, -1, -1);
  if (r.right > r.left) {
    int split = r.left;
    if (x > 1e-10) {
      // With 40 inner pixels, 0.5 gives 19.5 and so 20 filled; any load above the threshold shows
      // at least one pixel. Comparing before the cast keeps huge values from overflowing the int.
      const double filled = x * (r.right - r.left - 1);
      split = filled >= r.right - r.left ? r.right : r.left + static_cast<int>(filled) + 1;
    }
    if (split > r.right) split = r.right;
    if (split > r.left) ok = ok && FillRectFast(dc, RECT{r.left, r.top, split, r.bottom}, colour);
    if (split < r.right) ok = ok && FillRectFast(dc, RECT{split, r.top, r.right, r.bottom}, face);
  }
  CSafeString text;
  RECT t = cell;
  return ok && text.Format("%3.0lf%%", x * 100.0) &&
         DrawTextWithFontName(nullptr, dc, text, &t, "MS Sans Serif", 8, DT_CENTER | DT_VCENTER | DT_SINGLELINE,
                              RGB(0, 0, 0), face, OPAQUE);
}
