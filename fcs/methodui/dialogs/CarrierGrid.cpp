/*
 * Lays a sample carrier out as square cells in a dialog frame and translates between mouse points,
 * cell indexes, position names and stage millimetres. Attach fixes the drawing rectangle, the
 * mouse origin and the font, and has to come before Load or Layout, which derive the cell centres
 * from that rectangle. Indexes run row by row from 0, while names count rows and columns from 1. A
 * state byte per cell drives the painting: 0 is empty, 1 selected, 2 the filled current cell.
 * Mouse points arrive relative to the origin control and are shifted into dialog coordinates.
 */
#include "fcs/methodui/dialogs/CarrierGrid.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/win/WindowMessages.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

// Shared by all grids of the module and not cleared by Reset; a single grid also needs its own
// reference point to count as oriented.
BOOL g_oriented = FALSE;  // set once a carrier was oriented in this module

// A band may be dragged in any direction, so its two corners are sorted into left, top, right and
// bottom.
RECT Normalised(POINT a, POINT b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

}  // namespace

CCarrierGrid::~CCarrierGrid() {
  if (m_font) DeleteObject(m_font);
}

// May be called again: the font copy of an earlier call is deleted first. The closing Reset drops
// the layout, whose centres belonged to the former rectangle.
void CCarrierGrid::Attach(HWND dialog, int frameId, int originId) {
  m_owner = dialog;
  m_rect = {};
  if (HWND frame = GetDlgItem(dialog, frameId)) {
    GetWindowRect(frame, &m_rect);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&m_rect), 2);
  }
  // Without an origin control the origin stays at 0,0 and mouse points are taken as dialog
  // coordinates.
  m_origin = {};
  if (HWND origin = originId ? GetDlgItem(dialog, originId) : nullptr) {
    RECT r{};
    GetWindowRect(origin, &r);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    m_origin = {r.left, r.top};
  }
  if (m_font) DeleteObject(m_font);
  m_font = nullptr;
  LOGFONTA font{};
  HFONT dialogFont = reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0));
  // The font is copied because the dialog owns its own; the destructor may delete only this copy.
  if (dialogFont && GetObjectA(dialogFont, sizeof(font), &font)) m_font = CreateFontIndirectA(&font);
  Reset();
}

void CCarrierGrid::Reset() {
  m_rows = m_columns = 0;
  m_rowDistance = m_columnDistance = 0;
  m_cellCount = 0;
  // -1000 mm stands for "no reference", the same value that a stored -1 m gives after conversion.
  m_referenceX = m_referenceY = -1000.0;
  m_current = -1;
  m_centres.clear();
  m_states.clear();
}

void CCarrierGrid::Load(CFcsServerLink* link) {
  if (!link) return Reset();
  CKqvProxy<IFcsSampleCarrier>& carrier = link->methodDatabase.sampleCarrier.driver;
  struct Geometry {
    LONG rows = 0, columns = 0;
    double rowGap = 0, columnGap = 0, x = -1, y = -1;
  };
  // All six values are read before Layout runs, so the grid is built from one complete set.
  const Geometry g = FcsCall([&] {
    Geometry read;
    read.rows = carrier.get_Rows();
    read.columns = carrier.get_Columns();
    read.rowGap = carrier.get_RowGap();
    read.columnGap = carrier.get_ColumnGap();
    read.x = carrier.get_ReferencePositionX();
    read.y = carrier.get_ReferencePositionY();
    return read;
  });
  Layout(g.rows, g.columns, g.rowGap, g.columnGap, g.x, g.y);
}

// In a 480 x 320 frame at 0,0, 8 rows and 12 columns at 9 mm give dx = dy = 36. The first centre
// is (480 - 11 * 36) / 2 = 42 across and (320 - 7 * 36) / 2 = 34 down. The space between cells is
// 25 / 12 + 1 = 3, so each cell is 33 pixels wide.
void CCarrierGrid::Layout(LONG rows, LONG columns, double rowGap, double columnGap, double referenceX,
                          double referenceY) {
  Reset();
  m_rowDistance = rowGap * 1000.0;
  m_columnDistance = columnGap * 1000.0;
  m_referenceX = referenceX * 1000.0;
  m_referenceY = referenceY * 1000.0;
  // A carrier without a row or a column has no cells to lay out.
  if (rows < 1 || columns < 1) return;
  m_rows = rows;
  m_columns = columns;
  m_cellCount = rows * columns;
  const int w = m_rect.right - m_rect.left, h = m_rect.bottom - m_rect.top;
  // Only the drawing uses this lower limit of 2.25 mm; the stage coordinates keep the true
  // distances.
  const double columnPitch = m_columnDistance > 2.25 ? m_columnDistance : 2.25;
  const double rowPitch = m_rowDistance > 2.25 ? m_rowDistance : 2.25;
  // The frame's width stands for 120 mm and its height for 80 mm. The next line caps the pitch so
  // that all columns together take at most nine tenths of the width. A single column needs no
  // pitch.
  int dx = columns == 1 ? 0 : static_cast<int>(w * columnPitch / 120.0 + 0.5);
  dx = std::min(dx, static_cast<int>(w * 0.9 / columns));
  int dy = rows == 1 ? 0 : static_cast<int>(h * rowPitch / 80.0 + 0.5);
  dy = std::min(dy, static_cast<int>(h * 0.9 / rows));
  const int x0 = m_rect.left + (w - (columns - 1) * dx) / 2;
  const int y0 = m_rect.top + (h - (rows - 1) * dy) / 2;
  // The space between cells shrinks as the grid grows: 26 for a single cell, 3 for 12 columns, 1
  // for 48.
  const int q = 25 / std::max(rows, columns) + 1;
  int size = 75;
  // A direction with one cell has pitch 0 and must not take part in the minimum, or the cell size
  // would fall to the lower limit.
  if (dx == 0 && dy == 0) size = 75;
  else if (dx == 0) size = dy - q;
  else if (dy == 0) size = dx - q;
  else size = std::min(dx, dy) - q;
  m_cellSize = std::clamp(size, 8, 75);
  m_centres.reserve(static_cast<size_t>(m_cellCount));
  for (LONG r = 0; r < rows; ++r)
    for (LONG c = 0; c < columns; ++c) m_centres.push_back({x0 + static_cast<LONG>(c) * dx, y0 + static_cast<LONG>(r) * dy});
  m_states.assign(static_cast<size_t>(m_cellCount), 0);
  // Below 16 pixels of pitch only every second column or row is labelled.
  m_columnStep = columns > 1 && dx < 16 ? 2 : 1;
  m_rowStep = rows > 1 && dy < 16 ? 2 : 1;
  const POINT first = m_centres.front(), last = m_centres.back();
  m_rowLabelLeft = first.x - m_cellSize / 2 - 10;
  m_rowLabelRight = last.x + m_cellSize / 2 + 10;
  m_columnLabelTop = first.y - m_cellSize / 2;
  m_columnLabelBottom = last.y + m_cellSize / 2 + 14;
}

void CCarrierGrid::SetOrientation(double referenceX, double referenceY) {
  g_oriented = TRUE;
  m_referenceX = referenceX * 1000.0;
  m_referenceY = referenceY * 1000.0;
}

BOOL CCarrierGrid::IsModuleOriented() { return g_oriented; }

BOOL CCarrierGrid::IsOriented() const { return g_oriented && m_referenceX != -1000.0 && m_referenceY != -1000.0; }

// The far edges are computed from the near ones, so an odd size survives the integer halving: a
// size of 33 runs from centre - 16 to centre + 17.
RECT CCarrierGrid::CellRect(int index) const {
  if (index < 0 || index >= m_cellCount) return {};
  const POINT c = m_centres[static_cast<size_t>(index)];
  const LONG left = c.x - m_cellSize / 2, top = c.y - m_cellSize / 2;
  return {left, top, left + m_cellSize, top + m_cellSize};
}

int CCarrierGrid::HitTest(int x, int y) const {
  const POINT p{x + m_origin.x, y + m_origin.y};
  if (!PtInRect(&m_rect, p)) return -1;
  for (int i = 0; i < m_cellCount; ++i) {
    const RECT r = CellRect(i);
    if (PtInRect(&r, p)) return i;
  }
  return -1;
}

BOOL CCarrierGrid::Contains(int x, int y) const {
  const POINT p{x + m_origin.x, y + m_origin.y};
  return PtInRect(&m_rect, p);
}

// Up to 16 rows get letters, 64 + row giving 'A' for row 1 and 'P' for row 16. Larger carriers use
// numbers, as in "17 - 3".
CString CCarrierGrid::PositionName(int row, int column) const {
  if (row < 1 || row > m_rows || column < 1 || column > m_columns) return CString();
  char text[64] = {};
  if (m_rows <= 16) std::snprintf(text, sizeof(text), "%c - %d", 64 + row, column);
  else std::snprintf(text, sizeof(text), "%d - %d", row, column);
  return CString(text);
}

// With 12 columns, index 13 is row 13 / 12 + 1 = 2 and column 13 % 12 + 1 = 2, named "B - 2".
CString CCarrierGrid::IndexName(int index) const {
  if (index < 0 || index >= m_cellCount) return CString();
  return PositionName(index / m_columns + 1, index % m_columns + 1);
}

CString CCarrierGrid::NameAt(int x, int y) const { return IndexName(HitTest(x, y)); }

BYTE CCarrierGrid::IsSelected(int index) const {
  return index >= 0 && index < m_cellCount ? m_states[static_cast<size_t>(index)] : 0;
}

// Changes the state without invalidating the cell; a visible change needs a repaint from the
// caller.
void CCarrierGrid::Select(int index, BYTE state) {
  if (index >= 0 && index < m_cellCount) m_states[static_cast<size_t>(index)] = state;
}

// The former current cell is emptied whatever state it had. Any index out of range, such as -1,
// just clears the mark.
void CCarrierGrid::SetCurrent(int index, BOOL marked) {
  if (m_current >= 0 && m_current < m_cellCount) {
    m_states[static_cast<size_t>(m_current)] = 0;
    Invalidate(CellRect(m_current));
  }
  if (index >= 0 && index < m_cellCount) {
    m_states[static_cast<size_t>(index)] = marked ? 2 : 0;
    Invalidate(CellRect(index));
    m_current = index;
  } else {
    m_current = -1;
  }
}

void CCarrierGrid::SelectAll(BYTE state) {
  std::fill(m_states.begin(), m_states.end(), state);
  Invalidate(m_rect);
}

// Rows go down the drawing while stage y falls. Without a reference the carrier is centred on 0,0:
// cell 0 of 8 x 12 at 9 mm lies at (1 - 6.5) * 9 = -49.5 and (4.5 - 1) * 9 = 31.5.
void CCarrierGrid::StagePosition(int index, double& x, double& y) const {
  x = y = 0;
  if (index < 0 || index >= m_cellCount) return;
  const int r = index / m_columns, c = index % m_columns;
  if (m_referenceX > -1000.0 && m_referenceY > -1000.0) {
    x = m_referenceX + c * m_columnDistance;
    y = m_referenceY - r * m_rowDistance;
  } else {
    x = (c + 1 - (m_columns + 1) / 2.0) * m_columnDistance;
    y = ((m_rows + 1) / 2.0 - (r + 1)) * m_rowDistance;
  }
}

// Gives -1 before any orientation in the module or for a point outside the carrier's bounds;
// distance is then left unwritten, so callers preset it.
int CCarrierGrid::NearestPosition(double x, double y, double* distance) const {
  if (!g_oriented || m_cellCount < 1) return -1;
  if (x < m_referenceX - m_columnDistance / 2 || y < m_referenceY - (m_rows + 0.5) * m_rowDistance ||
      x > m_referenceX + (m_columns + 0.5) * m_columnDistance || y > m_referenceY + m_rowDistance / 2)
    return -1;
  int best = 0;
  double bestDistance = 1000.0;
  for (int i = 0; i < m_cellCount; ++i) {
    double cx = 0, cy = 0;
    StagePosition(i, cx, cy);
    const double d = std::hypot(x - cx, y - cy);
    if (d < bestDistance) bestDistance = d, best = i;
  }
  if (distance) *distance = bestDistance;
  return best;
}

void CCarrierGrid::Invalidate(const RECT& r) const {
  // No background erase is asked for, because Paint fills the whole rectangle itself.
  if (m_owner && IsWindow(m_owner)) InvalidateRect(m_owner, &r, FALSE);
}

void CCarrierGrid::ToggleCell(int index) {
  // The index is not checked here; callers pass a hit cell or a loop index. Any state other than 0
  // becomes 0.
  BYTE& state = m_states[static_cast<size_t>(index)];
  state = state == 0 ? 1 : 0;
}

void CCarrierGrid::BeginBand(int x, int y) {
  m_bandStart = {x + m_origin.x, y + m_origin.y};
  // An end of -1 means that no band is on the screen yet, so the first TrackBand has nothing to
  // remove.
  m_bandEnd = {-1, -1};
}

void CCarrierGrid::TrackBand(HDC dc, int x, int y) {
  // DrawFocusRect inverts pixels, so drawing the same rectangle again removes it. The old band
  // must be redrawn exactly before the end point moves.
  if (m_bandEnd.x != -1) {
    const RECT old = Normalised(m_bandStart, m_bandEnd);
    DrawFocusRect(dc, &old);
  }
  m_bandEnd = {x + m_origin.x, y + m_origin.y};
  const RECT band = Normalised(m_bandStart, m_bandEnd);
  DrawFocusRect(dc, &band);
}

void CCarrierGrid::EndBand(HDC dc, int x, int y) {
  if (m_bandEnd.x != -1) {
    const RECT old = Normalised(m_bandStart, m_bandEnd);
    DrawFocusRect(dc, &old);
  }
  m_bandEnd = {-1, -1};
  const POINT end{x + m_origin.x, y + m_origin.y};
  // HitTest adds the origin itself, so it is taken off the stored start point first.
  const int first = HitTest(m_bandStart.x - m_origin.x, m_bandStart.y - m_origin.y);
  const int last = HitTest(x, y);
  // Press and release in the same cell count as a click and toggle that cell alone.
  if (first >= 0 && first == last) {
    ToggleCell(first);
    Invalidate(CellRect(first));
    return;
  }
  const RECT band = Normalised(m_bandStart, end);
  for (int i = 0; i < m_cellCount; ++i) {
    const RECT r = CellRect(i);
    // Only cells lying wholly inside the band are toggled; one that it merely cuts keeps its
    // state.
    if (r.left >= band.left && r.right <= band.right && r.top >= band.top && r.bottom <= band.bottom) ToggleCell(i);
  }
  Invalidate(band);
}

void CCarrierGrid::Paint(HDC dc) const {
  HGDIOBJ oldFont = m_font ? SelectObject(dc, m_font) : nullptr;
  FillRect(dc, &m_rect, GetSysColorBrush(COLOR_BTNFACE));
  HBRUSH frame = CreateSolidBrush(RGB(0, 0, 0));
  HBRUSH selected = CreateSolidBrush(RGB(0, 128, 0));
  HBRUSH current = CreateSolidBrush(RGB(255, 255, 0));
  HBRUSH other = CreateSolidBrush(RGB(255, 255, 255));
  for (int i = 0; i < m_cellCount; ++i) {
    RECT r = CellRect(i);
    RECT inner = r;
    InflateRect(&inner, -1, -1);
    const BYTE state = m_states[static_cast<size_t>(i)];
    if (state) FillRect(dc, &inner, state == 1 ? selected : state == 2 ? current : other);
    FrameRect(dc, &r, frame);
    // The current cell gets a second frame just inside the first, which marks it even when it
    // isn't filled.
    if (i == m_current) FrameRect(dc, &inner, frame);
  }
  for (HBRUSH b : {frame, selected, current, other}) DeleteObject(b);
  if (m_cellCount > 0) {
    // With this alignment a text's x is its middle and its y its bottom edge, which is why row
    // labels sit 7 pixels below the cell centre.
    const UINT oldAlign = SetTextAlign(dc, TA_BOTTOM | TA_CENTER);
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    char text[32];
    // Starting at the step makes a step of 2 label rows 2, 4, 6 and so on.
    for (LONG row = m_rowStep; row <= m_rows; row += m_rowStep) {
      const CString label = PositionName(row, 1);
      // The row part is cut from the name of the row's first cell: "B - 1" gives "B".
      const std::string name = label.str().substr(0, label.str().find(" - "));
      const int y = m_centres[static_cast<size_t>((row - 1) * m_columns)].y + 7;
      TextOutA(dc, m_rowLabelLeft, y, name.c_str(), static_cast<int>(name.size()));
      TextOutA(dc, m_rowLabelRight, y, name.c_str(), static_cast<int>(name.size()));
    }
    for (LONG column = m_columnStep; column <= m_columns; column += m_columnStep) {
      const int n = std::snprintf(text, sizeof(text), "%d", static_cast<int>(column));
      const int x = m_centres[static_cast<size_t>(column - 1)].x;
      TextOutA(dc, x, m_columnLabelTop, text, n);
      TextOutA(dc, x, m_columnLabelBottom, text, n);
    }
    SetBkMode(dc, oldMode);
    SetTextAlign(dc, oldAlign);
  }
  // The old font goes back into the device context, as a font still selected there can't be
  // deleted by the destructor.
  if (oldFont) SelectObject(dc, oldFont);
}
