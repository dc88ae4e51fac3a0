// CTable: measuring, the client rectangle, hit tests and scroll ranges.
#include <algorithm>
#include <cstdlib>

#include "dataserver/foundation/ErrorRegistry.h"
#include "diagram/render/DrawContext.h"
#include "diagram/table/Table.h"

HRESULT CTable::CalculateExtents(CDrawContext& dc) {
  if (m_columns.empty()) return S_OK;
  // Both heights grow as maxima below, so they must restart from zero; otherwise a smaller font
  // could not shrink them.
  HeadingHeight = RowHeight = 0;
  dc.SetFontKind(HeadingFontKind);
  dc.SetFontHeight(HeadingFontHeight);
  for (LONG c = 0; c < GetColumnCount(); ++c) {
    CSafeString heading;
    if (HRESULT hr = GetHeadingText(c, &heading); FAILED(hr)) return hr;
    int w = 0, h = 0;
    if (HRESULT hr = dc.MeasureTextBlock(&w, &h, heading); FAILED(hr)) return hr;
    CTableColumn& column = m_columns[static_cast<size_t>(c)];
    column.HeadingWidth = w;
    column.CellWidth = 0;
    HeadingHeight = std::max<LONG>(HeadingHeight, h + 8);
  }
  dc.SetFontKind(BodyFontKind);
  dc.SetFontHeight(BodyFontHeight);
  for (LONG c = 0; c < GetColumnCount(); ++c) {
    LONG w = 0, h = 0;
    if (HRESULT hr = MeasureColumn(dc, c, &w, &h); FAILED(hr)) return hr;
    CTableColumn& column = m_columns[static_cast<size_t>(c)];
    // Adding the height reserves half a text height on each side, the inset Draw uses: text 44
    // wide and 16 high needs 60.
    column.CellWidth = std::max(column.CellWidth, w + h);
    RowHeight = std::max(RowHeight, h);
  }
  for (CTableColumn& column : m_columns) {
    // Heading width 70 and cell width 60 give 78. Mode 0 keeps the widths already set; the other
    // modes take the optimal one, and mode 2 then fits them by weight, so the weights must be
    // stored first.
    column.OptimalWidth = std::max({0, column.HeadingWidth, column.CellWidth}) + 8;
    column.Weight = column.OptimalWidth;
    if (ColumnArrangeMode != 0) column.Width = column.OptimalWidth;
  }
  if (ColumnArrangeMode == 2) FitColumns();
  return dc.TakeLastError();
}

void CTable::SetClientRect(LONG left, LONG top, LONG right, LONG bottom) {
  if (left == ClientLeft && top == ClientTop && right == ClientRight && bottom == ClientBottom) return;
  ClientLeft = left, ClientTop = top, ClientRight = right, ClientBottom = bottom;
  if (ColumnArrangeMode == 2) FitColumns();
}

LONG CTable::VisibleRowCount() const {
  if (RowHeight <= 0) return 0;
  // Rounds up so that a partly visible last row counts: with heading 24, rows of 16 and a client
  // from 0 to 200 the answer is 11, with a bottom of 201 it is 12. A client shorter than the
  // heading can give a negative value.
  const LONG rows = (ClientBottom + RowHeight - HeadingHeight - ClientTop - 1) / RowHeight;
  return rows < 0 ? 0 : rows;
}

bool CTable::InsideClient(LONG x, LONG y) const {
  return x >= ClientLeft && x < ClientRight && y >= ClientTop && y < ClientBottom;
}

LONG CTable::RowAt(LONG x, LONG y) const {
  if (x < ClientLeft || x >= ClientRight || y < ClientTop + HeadingHeight || y >= ClientBottom || RowHeight <= 0)
    return -1;
  const LONG k = (y - ClientTop - HeadingHeight) / RowHeight;
  if (k >= VisibleRowCount()) return -1;
  return DisplayRowToDataRow(m_firstVisibleRow + k);
}

std::vector<std::pair<LONG, LONG>> CTable::UsedBorders() const {
  std::vector<std::pair<LONG, LONG>> borders;
  LONG right = 0;
  // Stores display positions, not column indices, and unused columns still use up a position:
  // widths 50, unused, 60 give (0, 50) and (2, 110).
  for (size_t j = 0; j < m_displayOrder.size(); ++j) {
    const CTableColumn& column = Column(m_displayOrder[j]);
    if (!column.Use) continue;
    right += column.Width;
    borders.emplace_back(static_cast<LONG>(j), right);
  }
  return borders;
}

LONG CTable::HitTest(LONG x, LONG y) const {
  // A running drag keeps its area wherever the pointer goes, even outside the client.
  if (DragColumn >= 0) return kHitBorder;
  if (MovingColumn >= 0) return kHitHeading;
  const LONG content = x + m_horizontalOffset;
  // The 3 extra pixels match the tolerance of 2 tested below, so the last border can also be
  // caught from its right side.
  if (x < ClientLeft || x >= ClientRight || content >= GetTotalWidth() + 3 || y < ClientTop || y >= ClientBottom ||
      y >= ClientTop + HeadingHeight + VisibleRowCount() * RowHeight)
    return kHitElsewhere;
  const LONG row = RowAt(x, y);
  if (ColumnArrangeMode != 0 && (row >= 0 || y <= ClientTop + HeadingHeight)) {
    const auto borders = UsedBorders();
    for (size_t k = 0; k < borders.size(); ++k) {
      // In mode 2 the columns fill the client width together, so the last border is not offered
      // for dragging.
      if (ColumnArrangeMode == 2 && k + 1 == borders.size()) break;
      if (std::abs(borders[k].second - content) <= 2) return kHitBorder;
    }
  }
  if (y >= ClientTop + HeadingHeight) return row >= 0 ? kHitRow : kHitElsewhere;
  return kHitHeading;
}

CTable::ScrollInfo CTable::GetHorizontalScrollInfo() const {
  return ScrollInfo{0, GetTotalWidth(), ClientRight - ClientLeft, m_horizontalOffset};
}

CTable::ScrollInfo CTable::GetVerticalScrollInfo() const {
  // The page counts only complete rows, so a row cut off at the bottom still counts as one to
  // scroll to.
  return ScrollInfo{0, GetNumberDisplayRows(), FullyVisibleRowCount(), m_firstVisibleRow};
}
