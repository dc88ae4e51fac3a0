// CTable: painting the heading row, the visible body rows and the rest of
// the client area, and the drag line of a border drag.
#include <algorithm>

#include "dataserver/foundation/ErrorRegistry.h"
#include "diagram/render/DrawContext.h"
#include "diagram/table/Table.h"

namespace {
// White text on dark selection colours, black on light ones.
LONG SelectedTextColour(LONG selection) {
  // Adds up the three colour bytes (0 to 765) and splits near the middle: the default 0x800000
  // sums to 128 and gets white text, 0xFFFFFF sums to 765 and gets black.
  const LONG sum = (selection & 0xFF) + ((selection >> 8) & 0xFF) + ((selection >> 16) & 0xFF);
  return sum < 385 ? 0xFFFFFF : 0x000000;
}
}  // namespace

// Paints the used columns in display order, with x starting left of the client by the scroll
// offset. It relies on the heights and widths that CalculateExtents stored, and a failing text
// ends it at once, leaving the rest unpainted.
HRESULT CTable::Draw(CDrawContext& dc) {
  const LONG top = ClientTop;
  LONG x = ClientLeft - m_horizontalOffset;
  // Heading row.
  dc.SetFontKind(HeadingFontKind);
  dc.SetFontHeight(HeadingFontHeight);
  dc.SetTextColour(0);
  dc.SetBackColour(ColourButtonFace);
  dc.SetTextAlign(0);
  for (LONG c : m_displayOrder) {
    const CTableColumn& column = Column(c);
    if (!column.Use) continue;
    const LONG x0 = x;
    x = x0 + column.Width;
    dc.Frame3d(x0, top, x, top + HeadingHeight, false);
    // Centres the heading by its measured width: in a column from 0 to 108 a heading 100 wide
    // starts at 4. One wider than the column starts just inside the frame.
    const LONG xt = std::max<LONG>((x0 + x - column.HeadingWidth) / 2, x0 + 1);
    dc.FillRect(x0 + 1, top + 1, x - 1, top + 4);
    dc.FillRect(x0 + 1, top + 4, xt, top + HeadingHeight - 1);
    CSafeString heading;
    if (HRESULT hr = GetHeadingText(c, &heading); FAILED(hr)) return hr;
    dc.DrawTextBlock(xt, top + 4, x - xt - 1, HeadingHeight - 5, heading);
  }
  const LONG columnsEnd = x;
  // Body rows.
  dc.SetFontKind(BodyFontKind);
  dc.SetFontHeight(BodyFontHeight);
  LONG y = top + HeadingHeight;
  const LONG visible = VisibleRowCount();
  for (LONG k = 0; k < visible; ++k) {
    const LONG r = DisplayRowToDataRow(m_firstVisibleRow + k);
    // Leaving before y advances lets the closing fill start directly under the last row drawn.
    if (r < 0) break;
    const LONG yTop = y;
    y += RowHeight;
    // The current row is highlighted only while no row is selected; otherwise the selection alone
    // decides.
    const bool selected = HasSelectedRows() ? IsRowSelected(r) != 0 : r == m_currentRow;
    x = ClientLeft - m_horizontalOffset;
    for (LONG c : m_displayOrder) {
      const CTableColumn& column = Column(c);
      if (!column.Use) continue;
      const LONG x0 = x;
      x = x0 + column.Width;
      if (selected) {
        dc.SetBackColour(GetSelectionColor());
        dc.SetTextColour(SelectedTextColour(GetSelectionColor()));
      } else {
        dc.SetBackColour(GetCellFillColor(r, c));
        dc.SetTextColour(GetCellTextColor(r, c));
      }
      CSafeString text;
      if (HRESULT hr = GetCellText(r, c, &text); FAILED(hr)) return hr;
      int tw = 0, th = 0;
      if (HRESULT hr = dc.MeasureTextBlock(&tw, &th, text); FAILED(hr)) return hr;
      // Keeps the column's widest text near the middle whatever the alignment. With Width 100,
      // CellWidth 60 and th 16, pad is 20: the left group (0 to 2) starts at x0 + 28, the right
      // group (6 to 8) ends at x - 29.
      const LONG pad = std::max<LONG>((column.Width - column.CellWidth) / 2, 0);
      const LONG align = GetColumnTextAlign(c);
      if (align < 0 || align > 8) return RecordError(E_UNEXPECTED);
      LONG left = x0, right = x - 1;
      if (align <= 2) left = std::max<LONG>(x0 + pad + th / 2, x0);
      else if (align >= 6) right = std::min<LONG>(x - th / 2 - pad - 1, x);
      dc.SetTextAlign(align);
      dc.FillRect(x0, yTop, left, y - 1);
      dc.FillRect(right, yTop, x, y - 1);
      dc.DrawTextBlock(left, yTop, right - left, RowHeight - 1, text);
      if (r == m_currentRow) {
        dc.SetLineWidth(2);
        dc.FocusRect(x0, yTop, x - 1, y - 1);
      }
      dc.SetLineWidth(1);
      dc.SetLineColour(GetGridColor());
      dc.MoveTo(x - 1, yTop);
      dc.LineTo(x - 1, y - 1);
    }
    dc.SetLineWidth(1);
    dc.SetLineColour(GetGridColor());
    dc.MoveTo(ClientLeft, y - 1);
    dc.LineTo(x - 1, y - 1);
  }
  // The rest.
  dc.SetBackColour(GetFillColor());
  dc.FillRect(columnsEnd, ClientTop, ClientRight, ClientBottom);
  dc.FillRect(ClientLeft, y, ClientRight, ClientBottom);
  return dc.TakeLastError();
}

void CTable::DrawResizeLine(CDrawContext& dc) {
  // DragX is a content position, so the scroll offset comes off. The inner max keeps the upper
  // bound from dropping below the lower one in a very narrow client, which std::clamp requires.
  const LONG xl = std::clamp<LONG>(DragX - m_horizontalOffset, ClientLeft + 3, std::max(ClientLeft + 3, ClientRight));
  dc.SetLineWidth(3);
  dc.SetLineColour(ColourNegate);
  dc.MoveTo(xl, ClientTop);
  dc.LineTo(xl, ClientBottom);
}
