// CTable: the mouse actions of the view: border drags, heading moves,
// double clicks on borders and clicks on rows.
#include <algorithm>
#include <cstdlib>

#include "dataserver/foundation/ErrorRegistry.h"
#include "diagram/render/DrawContext.h"
#include "diagram/table/Table.h"

namespace {
// The narrowest a column gets from a border drag, in pixels.
constexpr LONG kNarrowest = 8;
}  // namespace

// Works only in arrange mode 1 and gives the column left of the hit border its OptimalWidth.
// UsedBorders yields display positions with borders in content coordinates, so x is shifted by the
// scroll offset before comparing, and m_displayOrder turns the position into a column index.
HRESULT CTable::OnDoubleClick(CDrawContext& dc, LONG x, LONG y) {
  if (ColumnArrangeMode != 1 || !InsideClient(x, y)) return S_OK;
  const LONG content = x + m_horizontalOffset;
  for (const auto& [position, border] : UsedBorders()) {
    if (std::abs(border - content) > 2) continue;
    CTableColumn& column = m_columns[static_cast<size_t>(m_displayOrder[static_cast<size_t>(position)])];
    const bool narrower = column.OptimalWidth < column.Width;
    column.Width = column.OptimalWidth;
    column.Weight = column.OptimalWidth;
    // After a column shrinks, the table's right end may lie left of the client's middle; the
    // offset is then lowered to put it at the middle. With client 0..400, total width 900 and
    // offset 800, the end shows at 100, so the offset becomes 700 and the end shows at 200.
    const LONG middle = (ClientLeft + ClientRight) / 2;
    if (narrower && GetTotalWidth() - m_horizontalOffset < middle)
      m_horizontalOffset = std::max<LONG>(GetTotalWidth() - middle, 0);
    return Draw(dc);
  }
  return S_OK;
}

HRESULT CTable::OnButtonDown(CDrawContext& dc, LONG x, LONG y) {
  // Both drags are cleared first, so at most one of the two is active when this returns.
  DragColumn = MovingColumn = -1;
  if (!InsideClient(x, y)) return S_OK;
  const LONG row = RowAt(x, y);
  const LONG content = x + m_horizontalOffset;
  const bool inHeading = y < ClientTop + HeadingHeight;
  const auto borders = UsedBorders();
  for (size_t k = 0; k < borders.size(); ++k) {
    const auto [position, border] = borders[k];
    // In mode 2 the last border has no column after it to trade width with, and DragBorder would
    // answer E_INVALIDARG for it.
    const bool lastInFit = ColumnArrangeMode == 2 && k + 1 == borders.size();
    if ((row >= 0 || inHeading) && ColumnArrangeMode != 0 && std::abs(border - content) <= 2 && !lastInFit) {
      DragColumn = position;
      // DragX starts at the border itself, not at the pointer, which may be 2 pixels off, so the
      // distance dragged is later counted from the border.
      DragX = border;
      DrawResizeLine(dc);
      return S_OK;
    }
    // Tested after the border hit, so a press just left of a border resizes and one further inside
    // the heading starts a move.
    if (inHeading && content < border) {
      MovingColumn = position;
      return S_OK;
    }
  }
  // A row click counts only when there already is a current row and the clicked one differs from
  // it.
  if (row >= 0 && m_currentRow >= 0 && row != m_currentRow) {
    SetCurrentDataRow(row);
    return Draw(dc);
  }
  return S_OK;
}

HRESULT CTable::OnMouseMove(CDrawContext& dc, LONG x) {
  if (DragColumn < 0) return S_OK;
  // This call still uses the old DragX, so it has to come before the assignment; the second call
  // draws at the new position.
  DrawResizeLine(dc);
  DragX = x + m_horizontalOffset;
  DrawResizeLine(dc);
  return S_OK;
}

HRESULT CTable::DragBorder(LONG delta) {
  // Used columns up to the dragged border and after it, by column index.
  std::vector<LONG> before, after;
  for (const auto& [position, border] : UsedBorders()) {
    (void)border;
    (position <= DragColumn ? before : after).push_back(m_displayOrder[static_cast<size_t>(position)]);
  }
  auto width = [&](LONG column) { return m_columns[static_cast<size_t>(column)].Width; };
  if (ColumnArrangeMode == 1) {
    // Growing affects just the column left of the border; shrinking starts there and hands what it
    // cannot take to the next column leftwards. Widths 50 and 20 with delta -30: the 20 stops at
    // 8, delta becomes -18, and the 50 ends at 32.
    if (delta > 0) return before.empty() ? S_OK : SetColumnWidth(before.back(), width(before.back()) + delta);
    for (auto it = before.rbegin(); it != before.rend() && delta < 0; ++it) {
      const LONG w = width(*it) + delta;
      if (w >= kNarrowest) return SetColumnWidth(*it, w);
      SetColumnWidth(*it, kNarrowest);
      delta = w - kNarrowest;
    }
    return S_OK;
  }
  if (ColumnArrangeMode != 2) return S_OK;
  // Fit: the width moves between the two sides; no column ends up below
  // the narrowest width, so the move is limited to what the losing side has.
  std::vector<LONG>& losing = delta < 0 ? before : after;
  std::vector<LONG>& gaining = delta < 0 ? after : before;
  if (losing.empty() || gaining.empty()) return RecordError(E_INVALIDARG);
  // Summed in 64 bits so that many wide columns cannot overflow a LONG.
  long long spare = 0;
  for (LONG column : losing) spare += std::max<LONG>(width(column) - kNarrowest, 0);
  const LONG amount = static_cast<LONG>(std::min<long long>(std::abs(static_cast<long long>(delta)), spare));
  if (amount == 0) return S_OK;
  // In both directions the gainer is the column that touches the dragged border.
  const LONG gainer = delta < 0 ? gaining.front() : gaining.back();
  SetColumnWidth(gainer, width(gainer) + amount);
  // The losers share the amount evenly, the remainder going to the outer
  // one (leftmost when the border moved left, rightmost otherwise); a
  // column stopped at the narrowest width passes its share on.
  LONG remaining = amount;
  // Each pass collects anew the columns that can still shrink. Losers 50, 10 and 40 with amount
  // 30: a share of 10 leaves 40, 8 and 30 with 8 remaining, then a share of 4 leaves 36, 8 and 26.
  // The cap by spare ensures the losers can cover the amount.
  while (remaining > 0) {
    std::vector<LONG> active;
    for (LONG column : losing)
      if (width(column) > kNarrowest) active.push_back(column);
    if (active.empty()) break;
    const LONG share = remaining / static_cast<LONG>(active.size());
    if (share == 0) {
      const LONG outer = delta < 0 ? active.front() : active.back();
      SetColumnWidth(outer, width(outer) - 1);
      --remaining;
      continue;
    }
    for (LONG column : active) {
      const LONG take = std::min<LONG>(share, width(column) - kNarrowest);
      SetColumnWidth(column, width(column) - take);
      remaining -= take;
    }
  }
  return S_OK;
}

// The first border right of contentX identifies the column dropped on; a drop beyond the last
// border moves nothing.
void CTable::MoveHeading(LONG contentX) {
  const LONG m = MovingColumn;
  for (const auto& [j, border] : UsedBorders()) {
    if (border <= contentX) continue;
    const LONG width = Column(m_displayOrder[static_cast<size_t>(j)]).Width;
    LONG target = j;
    // The half of the column that is hit decides the side. Moving position 0 onto position 2 with
    // border 300 and width 100, a drop at 240 gives target 1 and one at 260 gives target 2.
    if (j < m && contentX > border - width / 2 && j < GetColumnCount() - 1) target = j + 1;
    else if (j > m && contentX <= border - width / 2 && j > 0) target = j - 1;
    if (target != m) MoveColumn(target, m);
    return;
  }
}

HRESULT CTable::OnButtonUp(CDrawContext& dc, LONG x) {
  HRESULT result = S_OK;
  if (DragColumn >= 0) {
    DrawResizeLine(dc);
    // The inner max keeps the upper bound from falling below the lower one in a very narrow
    // client, which std::clamp does not allow.
    DragX = std::clamp<LONG>(DragX, m_horizontalOffset + ClientLeft + 3,
                             std::max(m_horizontalOffset + ClientLeft + 3, m_horizontalOffset + ClientRight));
    // Ends as the content position of the dragged border, so delta is the distance it was moved.
    LONG widths = 0;
    for (const auto& [position, border] : UsedBorders())
      if (position <= DragColumn) widths = border;
    const LONG delta = DragX - widths;
    if (delta != 0) {
      result = DragBorder(delta);
      if (SUCCEEDED(result)) result = Draw(dc);
    }
  } else if (MovingColumn >= 0) {
    // The order is copied so that a drop that changes nothing costs no redraw.
    const std::vector<LONG> order = m_displayOrder;
    MoveHeading(x + m_horizontalOffset);
    if (order != m_displayOrder) result = Draw(dc);
  }
  DragColumn = MovingColumn = -1;
  DragX = 0;
  return result;
}
