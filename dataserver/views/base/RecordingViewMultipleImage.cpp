/*
 * Arranges several images of one recording in a grid and draws them to a window, bitmap, metafile
 * or page. CalcImageLayout is the hub: it picks columns and rows and stores cell, strip and empty
 * rectangles in client coordinates, which drawing, hit testing and extent queries then read.
 * DrawCellGrid paints the background and goes through DrawAllCells to DrawCell, shifting the
 * rectangles by the scroll position. One renderer serves all cells, so SelectImageCell has to come
 * before each Paint. Measuring at another zoom changes the view's own state for a moment, then
 * restores it and lays the grid out again.
 */
#include "dataserver/views/base/RecordingViewMultipleImage.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

#include "dataserver/display/ImageDisplay.h"
#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/document/RecordingDocument.h"
#include "platform/win/WinUser.h"

// Tries every column count with just enough rows for n. The first cost term is zero at a 4:3 grid,
// the second favours a small one. Five cells of 100 x 100 cost 8900, 6600, 6100, 7600 and 8300 for
// 1 to 5 columns, so 3 columns and 2 rows win. With n of 0 or less the loop is skipped and the
// grid stays 1 x 1.
void CRecordingViewMultipleImage::ChooseGrid(int n, int w, int h, int* columns, int* rows) {
  unsigned long long best = ULLONG_MAX;
  *columns = 1, *rows = std::max(1, n);
  for (int c = 1; c <= n; ++c) {
    const int r = (n + c - 1) / c;
    // Widened to 64 bits before multiplying, so large grids do not overflow an int.
    const long long W = static_cast<long long>(c) * w, H = static_cast<long long>(r) * h;
    const unsigned long long cost = static_cast<unsigned long long>(std::llabs(3 * W - 4 * H) + 12 * (W + H));
    // The <= lets a later, wider grid replace an equally cheap one.
    if (cost <= best) best = cost, *columns = c, *rows = r;
  }
}

LRESULT CRecordingViewMultipleImage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT || GetImageCellCount() <= 0 || !m_hWnd)
    return CRecordingViewWithZoom::WindowProc(message, wParam, lParam);
  PAINTSTRUCT paint{};
  HDC hdc = ::BeginPaint(m_hWnd, &paint);
  if (!hdc) return 0;
  // Clipped before OnPrepareDC, while the context still uses the client coordinates in which
  // rcPaint is given.
  if (!::IsRectEmpty(&paint.rcPaint))
    ::IntersectClipRect(hdc, paint.rcPaint.left, paint.rcPaint.top, paint.rcPaint.right, paint.rcPaint.bottom);
  {
    // The inner block ends dc's life before EndPaint gives up the HDC it wraps.
    CDC dc(hdc);
    OnPrepareDC(&dc);
    OnDraw(&dc);
  }
  ::EndPaint(m_hWnd, &paint);
  return 0;
}

BOOL CRecordingViewMultipleImage::StripsStandLeft() {
  // Only the low four bits count: 0x18 gives 8 and stands left, 0x19 gives 9 and stands below.
  return static_cast<int>(DisplayMode().GetModeWord() & 0xF) <= 8;
}

// Splits the strip width into room that every grid position repeats (perCell) and room the grid
// carries one time (once). At most one of the four values is nonzero, and callers tell the strip's
// side from which one it is.
void CRecordingViewMultipleImage::GetStripRoom(SIZE* perCell, SIZE* once) {
  *perCell = SIZE{}, *once = SIZE{};
  if (!m_strips) return;
  switch (GetStripLayout()) {
    case kStripSharedLeft: once->cx = kStripWidth; break;
    case kStripPerColumnTop: once->cy = kStripWidth; break;
    default:
      if (StripsStandLeft()) perCell->cx = kStripWidth;
      else perCell->cy = kStripWidth;
      break;
  }
}

// Uses the columns and rows of the latest layout, so CalcImageLayout has to run first for a
// current answer. Separators count only between cells: 3 x 2 cells of 100 x 80 with separators and
// left strips give 2 + 3 * 107 = 323 by 1 + 2 * 80 = 161.
BOOL CRecordingViewMultipleImage::GetContentExtent(SIZE* out) const {
  SIZE cell{};
  if (!out || GetImageCellCount() <= 0 || !GetImageExtent(&cell)) return FALSE;
  // The orientation is the display's, which a const query only reads.
  SIZE perCell{}, once{};
  const_cast<CRecordingViewMultipleImage*>(this)->GetStripRoom(&perCell, &once);
  const int sx = m_separators ? m_columns - 1 : 0, sy = m_separators ? m_rows - 1 : 0;
  *out = SIZE{sx + m_columns * (cell.cx + perCell.cx) + once.cx, sy + m_rows * (cell.cy + perCell.cy) + once.cy};
  return TRUE;
}

BOOL CRecordingViewMultipleImage::GetDisplayZoom(double* zoom) {
  if (!zoom) return FALSE;
  if (!IsFitToWindow()) return CRecordingViewWithZoom::GetDisplayZoom(zoom);
  // A view of one image without a grid: its cell is the placed image.
  RECT cell{};
  if (GetImageCellCount() > 0) {
    // A fitted zoom is read off a laid-out cell, so the layout is made here if there is none yet.
    // Cell 0 is selected so that GetImageSize below answers for the same image; a cell 256 wide
    // for a source 512 wide gives 0.5.
    if (m_cells.empty()) CalcImageLayout();
    if (m_cells.empty() || !SelectImageCell(0)) return FALSE;
    cell = m_cells.front();
  } else if (!CalcImageRect(&cell)) {
    return FALSE;
  }
  SIZE source{};
  if (!GetImageSize(&source) || source.cx <= 0 || source.cy <= 0) return FALSE;
  if (cell.right <= cell.left || cell.bottom <= cell.top) return FALSE;
  *zoom = static_cast<double>(cell.right - cell.left) / source.cx;
  return TRUE;
}

// The old rectangles go first, so a FALSE return leaves no cells for drawing or hit testing. Cell
// 0 supplies the size used for the whole grid.
BOOL CRecordingViewMultipleImage::CalcImageLayout() {
  m_cells.clear();
  m_empty.clear();
  m_stripRects.clear();
  const int n = GetImageCellCount();
  SIZE cell{};
  if (n <= 0 || !SelectImageCell(0) || !GetImageExtent(&cell)) return FALSE;
  const int extra = m_separators ? 1 : 0;
  SIZE perCell{}, once{};
  GetStripRoom(&perCell, &once);
  const bool left = perCell.cx > 0, below = perCell.cy > 0;
  const int stripX = perCell.cx, stripY = perCell.cy;
  const int columns = m_columns, rows = m_rows;
  // An override of ChooseLayout must give at least one column and one row, since both divide
  // below, and enough positions for all n cells, since any cell beyond the grid would keep an
  // empty rectangle.
  ChooseLayout(n, cell.cx + extra + stripX + once.cx, cell.cy + extra + stripY + once.cy, &m_columns, &m_rows);
  if (columns != m_columns || rows != m_rows) UpdateScrollSizes();
  RECT placed{};
  if (!CalcImageRect(&placed)) return FALSE;
  const int sx = m_separators ? m_columns - 1 : 0, sy = m_separators ? m_rows - 1 : 0;
  int w = cell.cx, h = cell.cy;
  // Fitted cells share what separators and the common strip leave. With 1000 pixels, 3 columns,
  // separators and left strips, w is (1000 - 2) / 3 - 7 = 325. The clamp keeps a tiny window from
  // producing negative sizes.
  if (IsFitToWindow()) {
    w = std::max(0, static_cast<int>(placed.right - placed.left - sx - once.cx) / m_columns - stripX);
    h = std::max(0, static_cast<int>(placed.bottom - placed.top - sy - once.cy) / m_rows - stripY);
  }
  m_cells.resize(static_cast<size_t>(n));
  const StripLayout layout = GetStripLayout();
  if (m_strips)
    m_stripRects.resize(static_cast<size_t>(layout == kStripSharedLeft ? 1 : layout == kStripPerColumnTop ? std::min(n, m_columns) : n));
  if (m_strips && layout == kStripSharedLeft)
    m_stripRects[0] = RECT{placed.left, placed.top, placed.left + kStripWidth, placed.bottom};
  const LONG x0 = placed.left + once.cx, y0 = placed.top + once.cy;
  for (int row = 0; row < m_rows; ++row)
    for (int column = 0; column < m_columns; ++column) {
      // Positions count row by row, so the unused ones come last: 5 cells in a 3 x 2 grid leave
      // only position 5 empty.
      const int e = row * m_columns + column;
      // The grid position holds the strip and the cell.
      const LONG x = x0 + column * (w + stripX + extra), y = y0 + row * (h + stripY + extra);
      RECT whole{x, y, x + w + stripX, y + h + stripY};
      // The last column and row take up the remainder of the division. In the 1000-pixel example
      // the third column starts at 666 and would end at 998; it is stretched to 1000.
      if (column == m_columns - 1) whole.right = placed.right;
      if (row == m_rows - 1) whole.bottom = placed.bottom;
      if (e >= n) {
        // Reaches back over the separator pixel before the position too. The background is painted
        // before the cells, so their separators still end up on top.
        m_empty.push_back(RECT{whole.left - extra, whole.top - extra, whole.right + 1, whole.bottom + 1});
        continue;
      }
      // The strip is cut out of the grid position and the image keeps the rest, so the two never
      // overlap.
      RECT image = whole, strip{};
      if (left) strip = RECT{whole.left, whole.top, whole.left + stripX, whole.bottom}, image.left = strip.right;
      if (below) strip = RECT{whole.left, whole.bottom - stripY, whole.right, whole.bottom}, image.bottom = strip.top;
      m_cells[static_cast<size_t>(e)] = image;
      if (left || below) m_stripRects[static_cast<size_t>(e)] = strip;
      if (m_strips && layout == kStripPerColumnTop && row == 0)
        m_stripRects[static_cast<size_t>(column)] = RECT{whole.left, placed.top, whole.right, placed.top + kStripWidth};
    }
  return TRUE;
}

RECT CRecordingViewMultipleImage::GetCellFrame(size_t i) const {
  RECT frame = i < m_cells.size() ? m_cells[i] : RECT{};
  // A shared strip belongs to the whole grid, so it is left out of cell 0's frame.
  if (i < m_stripRects.size() && GetStripLayout() != kStripSharedLeft) ::UnionRect(&frame, &frame, &m_stripRects[i]);
  if (m_separators) frame.right += 1, frame.bottom += 1;
  return frame;
}

int CRecordingViewMultipleImage::CellAt(POINT pt) const {
  // PtInRect excludes the right and bottom edges, so points on separators or strips belong to no
  // cell.
  for (size_t i = 0; i < m_cells.size(); ++i)
    if (::PtInRect(&m_cells[i], pt)) return static_cast<int>(i);
  return -1;
}

int CRecordingViewMultipleImage::MapPointToImageCell(POINT* out, POINT pt) const {
  *out = POINT{0, 0};
  if (m_cells.empty()) return -1;
  if (const int inside = CellAt(pt); inside >= 0) {
    const RECT& c = m_cells[static_cast<size_t>(inside)];
    *out = POINT{pt.x - c.left, pt.y - c.top};
    return inside;
  }
  long long best = LLONG_MAX;
  int found = -1;
  for (size_t i = 0; i < m_cells.size(); ++i) {
    const RECT& c = m_cells[i];
    const POINT corners[4] = {{c.left, c.top}, {c.right, c.top}, {c.right, c.bottom}, {c.left, c.bottom}};
    // Ties keep the first corner found. Between cells spanning x 0 to 100 and 101 to 201, both 100
    // high, the point (100, 50) maps to cell 0 at (100, 0). A right or bottom corner thus yields a
    // coordinate equal to the cell's width or height, one past its last pixel.
    for (const POINT& k : corners) {
      const long long dx = pt.x - k.x, dy = pt.y - k.y, d = dx * dx + dy * dy;
      if (d < best) best = d, found = static_cast<int>(i), *out = POINT{k.x - c.left, k.y - c.top};
    }
  }
  return found;
}

void CRecordingViewMultipleImage::PaintGridBackground(CDC* dc) {
  PaintBackground(dc);
  const CPoint scroll = GetScrollPosition();
  auto white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  // Each gap is a copy, so the scroll shift does not alter the stored client coordinates.
  for (RECT gap : m_empty) {
    ::OffsetRect(&gap, scroll.x, scroll.y);
    ::FillRect(dc->GetSafeHdc(), &gap, white);
  }
}

// Returns TRUE even when a cell fails, because the background and the white area have been painted
// by then.
BOOL CRecordingViewMultipleImage::DrawCellGrid(CDC* dc) {
  if (GetImageCellCount() <= 0 || !CalcImageLayout()) return FALSE;
  PaintGridBackground(dc);
  RECT clip{};
  ::GetClipBox(dc->GetSafeHdc(), &clip);
  if (DrawAllCells(dc->GetSafeHdc(), m_hWnd, clip)) return TRUE;
  RECT image{};
  if (CalcImageRect(&image)) {
    const CPoint scroll = GetScrollPosition();
    ::OffsetRect(&image, scroll.x, scroll.y);
    ::FillRect(dc->GetSafeHdc(), &image, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  return TRUE;
}

// Selects the cell, then paints image, separator and strip in that order, stopping at the first
// failure. The early returns come before BeginUpdate, so its EndUpdate always matches.
BOOL CRecordingViewMultipleImage::DrawCell(HDC hdc, HWND window, int index, const RECT& cell, const RECT& clip) {
  if (!QueryRecording()) return FALSE;
  const size_t i = static_cast<size_t>(index);
  // The context's offset from the client area (scrolled views draw into a
  // context whose origin is the scroll position).
  const POINT offset = i < m_cells.size() ? POINT{cell.left - m_cells[i].left, cell.top - m_cells[i].top} : POINT{};
  RECT update{};
  // An image outside the clip can still have a strip inside it. SelectImageCell is not called on
  // this path, so the strip has only its index to go by.
  if (!::IntersectRect(&update, &cell, &clip)) return DrawStripAt(hdc, i, offset, cell, clip);
  BeginUpdate();
  SelectImageCell(index);
  Renderer().Invalidate();  // each cell shows other samples
  BOOL drawn = Renderer().Paint(hdc, window, update, cell);
  if (drawn) AfterCellDrawn(hdc, index, cell);
  if (drawn && HasSeparators()) drawn = DrawSeparator(hdc, i, offset);
  if (drawn) drawn = DrawStripAt(hdc, i, offset, cell, clip);
  EndUpdate();
  return drawn;
}

BOOL CRecordingViewMultipleImage::DrawSeparator(HDC hdc, size_t i, POINT offset) {
  // Separators in the user options' background colour (white by default).
  HPEN pen = ::CreatePen(PS_SOLID, 1, Options().GetBackgroundColor());
  if (!pen) return FALSE;
  HGDIOBJ old = ::SelectObject(hdc, pen);
  // GetCellFrame has already added the separator pixel, so the line runs at right - 1 and bottom -
  // 1. LineTo leaves out its end point, hence the target left - 1 to cover the leftmost pixel. The
  // old pen goes back before the new one is deleted.
  RECT frame = GetCellFrame(i);
  ::OffsetRect(&frame, offset.x, offset.y);
  ::MoveToEx(hdc, frame.right - 1, frame.top, nullptr);
  ::LineTo(hdc, frame.right - 1, frame.bottom - 1);
  ::LineTo(hdc, frame.left - 1, frame.bottom - 1);
  ::SelectObject(hdc, old);
  ::DeleteObject(pen);
  return TRUE;
}

BOOL CRecordingViewMultipleImage::DrawStripAt(HDC hdc, size_t index, POINT offset, const RECT& cell, const RECT& clip) {
  // Nothing to draw counts as success, otherwise DrawAllCells would stop at the first cell without
  // a strip.
  if (!m_strips || index >= m_stripRects.size()) return TRUE;
  RECT strip = m_stripRects[index], meets{};
  ::OffsetRect(&strip, offset.x, offset.y);
  if (!::IntersectRect(&meets, &strip, &clip)) return TRUE;
  // The part of the client area shown, in the context's coordinates.
  RECT visible{};
  if (m_hWnd) ::GetClientRect(m_hWnd, &visible);
  ::OffsetRect(&visible, offset.x, offset.y);
  return DrawCellStrip(hdc, static_cast<int>(index), strip, cell, visible);
}

// Relies on the stored layout and does not renew it. A context from GetDC starts at the client
// origin, so the offset is zero, and the shared positions and the cell are set first as in a full
// paint.
BOOL CRecordingViewMultipleImage::RedrawStrip(size_t i) {
  if (!m_hWnd || i >= m_stripRects.size() || i >= m_cells.size()) return FALSE;
  HDC hdc = ::GetDC(m_hWnd);
  if (!hdc) return FALSE;
  RECT clip{};
  ::GetClientRect(m_hWnd, &clip);
  BeginUpdate();
  ApplyStoredPositions();
  SelectImageCell(static_cast<int>(i));
  const BOOL drawn = DrawStripAt(hdc, i, POINT{}, m_cells[i], clip);
  EndUpdate();
  ::ReleaseDC(m_hWnd, hdc);
  return drawn;
}

BOOL CRecordingViewMultipleImage::DrawAllCells(HDC hdc, HWND window, const RECT& clip) {
  const CPoint scroll = GetScrollPosition();
  BOOL drawn = TRUE;
  BeginUpdate();
  // Applied once ahead of the loop, as these positions are common to all cells.
  ApplyStoredPositions();
  const std::vector<RECT>& cells = GetCellRects();
  for (size_t i = 0; i < cells.size() && drawn; ++i) {
    RECT cell = cells[i];
    ::OffsetRect(&cell, scroll.x, scroll.y);
    drawn = DrawCell(hdc, window, static_cast<int>(i), cell, clip);
  }
  EndUpdate();
  return drawn;
}

BOOL CRecordingViewMultipleImage::DrawCellStrip(HDC hdc, int, const RECT& strip, const RECT&, const RECT&) {
  HBRUSH brush = ::CreateSolidBrush(Options().GetBackgroundColor());
  if (!brush) return FALSE;
  ::FillRect(hdc, &strip, brush);
  ::DeleteObject(brush);
  return TRUE;
}

BOOL CRecordingViewMultipleImage::DrawImageFitted(CDC* dc, const RECT* rect) {
  if (!dc || !rect || GetImageCellCount() <= 0) return FALSE;
  LockView();
  // The window's grid, scaled into the rectangle.
  SIZE content{};
  BOOL drawn = FALSE;
  if (CalcImageLayout() && GetContentExtent(&content)) {
    const RECT placed = FitImageInto(content, *rect);
    const double scale = content.cx ? static_cast<double>(placed.right - placed.left) / content.cx : 0;
    RECT image{};
    CalcImageRect(&image);
    drawn = TRUE;
    HDC hdc = dc->GetSafeHdc();
    const std::vector<RECT> cells = GetCellRects();
    const std::vector<RECT> strips = m_strips ? GetStripRects() : std::vector<RECT>{};
    // Takes a rectangle relative to the placed grid, scales it and moves it into the target. One
    // factor, from the widths, serves both axes. At 0.5 the edges 100 and 101 both truncate to 50,
    // so a separator's gap can vanish; no separator is drawn here.
    auto scaled = [&](const RECT& r) {
      return RECT{placed.left + static_cast<LONG>((r.left - image.left) * scale),
                  placed.top + static_cast<LONG>((r.top - image.top) * scale),
                  placed.left + static_cast<LONG>((r.right - image.left) * scale),
                  placed.top + static_cast<LONG>((r.bottom - image.top) * scale)};
    };
    BeginUpdate();
    ApplyStoredPositions();
    for (size_t i = 0; i < cells.size() && drawn; ++i) {
      const RECT target = scaled(cells[i]);
      SelectImageCell(static_cast<int>(i));
      drawn = Renderer().Paint(hdc, nullptr, target, target);
      if (drawn) AfterCellDrawn(hdc, static_cast<int>(i), target);
      // The marker strips as the window shows them.
      if (drawn && i < strips.size()) drawn = DrawCellStrip(hdc, static_cast<int>(i), scaled(strips[i]), target, *rect);
    }
    EndUpdate();
  }
  UnlockView();
  return drawn;
}

// Measures by really switching the view to the given zoom without fit, then puts back zoom, fit
// and scroll position. The closing CalcImageLayout is needed because the stored cells would
// otherwise still describe the trial zoom. On FALSE, out is left untouched.
BOOL CRecordingViewMultipleImage::GetContentExtentAtZoom(int zoomIndex, SIZE* out) {
  if (!out) return FALSE;
  BeginUpdate();
  const int zoom = GetZoomIndex();
  const BOOL fit = IsFitToWindow();
  const CPoint scroll = GetScrollPosition();
  SetFitToWindow(FALSE);
  SetZoomIndex(zoomIndex);
  SIZE extent{};
  const BOOL known = CalcImageLayout() && GetContentExtent(&extent);
  SetZoomIndex(zoom);
  SetFitToWindow(fit);
  if (m_hWnd) ScrollToPosition(scroll);
  CalcImageLayout();
  EndUpdate();
  if (known) *out = SIZE{std::max<LONG>(1, extent.cx), std::max<LONG>(1, extent.cy)};
  return known;
}

BOOL CRecordingViewMultipleImage::GetUnzoomedContentExtent(SIZE* out) { return GetContentExtentAtZoom(0, out); }

BOOL CRecordingViewMultipleImage::CalcMetafileExtent(int index, RECT* rect, double* scale, DWORD* flags) {
  if (index != 0 || !rect) return FALSE;
  // The grid laid out at zoom 0, -1, ... -4 until it has at most 2100 x 2100
  // pixels: separators and strips keep their width at every zoom.
  constexpr long long kMaxPixels = 2100LL * 2100;
  SIZE extent{};
  for (int zoom = 0;; --zoom) {
    if (!GetContentExtentAtZoom(zoom, &extent)) return FALSE;
    // The limit is on area, not on each side: 3000 x 1400 is 4,200,000 pixels and passes under
    // 4,410,000. At the lowest zoom index the extent is accepted whatever its size, which ends the
    // loop.
    if (static_cast<long long>(extent.cx) * extent.cy <= kMaxPixels || zoom <= kMinZoomIndex) break;
  }
  *rect = RECT{0, 0, extent.cx, extent.cy};
  if (scale) *scale = 1.0;
  if (flags) *flags = 1;
  return TRUE;
}

BOOL CRecordingViewMultipleImage::CalcPrintLayout(int item, const RECT* printable, RECT* rect, double* scaleX, double* scaleY,
                                 int* keepAspect, int* drawsScaled) {
  SIZE size{};
  // The cheap checks stand first, so a refused item does not trigger the temporary zoom change.
  if (item != 0 || !printable || !GetUnzoomedContentExtent(&size)) return FALSE;
  return LayoutImageItem(size, *printable, rect, scaleX, scaleY, keepAspect, drawsScaled);
}

BOOL CRecordingViewMultipleImage::DrawToMetafile(CDC* dc, int index, const RECT* rect, double, double) {
  return index == 0 && DrawImageFitted(dc, rect);
}

BOOL CRecordingViewMultipleImage::DrawViewToDevice(CDC* target, int page, const RECT* rect) {
  return page == 0 && target && rect && DrawRenderingFitted(target, *rect, FALSE);
}

BOOL CRecordingViewMultipleImage::GetStretchedImageSize(SIZE* size) {
  return SelectImageCell(0) && GetImageExtent(size);
}

// Paints the same cell 0 that GetStretchedImageSize measures; a subclass that changes one has to
// keep the other in step.
BOOL CRecordingViewMultipleImage::PaintStretchedImage(HDC dc, const RECT& whole) {
  BeginUpdate();
  ApplyStoredPositions();
  SelectImageCell(0);
  Renderer().Invalidate();
  const BOOL drawn = Renderer().Paint(dc, nullptr, whole, whole);
  EndUpdate();
  return drawn;
}

BOOL CRecordingViewMultipleImage::DrawImageStretched(HDC target, const RECT& rect) {
  SIZE size{};
  if (!target || !GetStretchedImageSize(&size) || size.cx <= 0 || size.cy <= 0) return FALSE;
  // The bitmap is owned here and deleted once it has been stretched, whether or not that worked.
  HBITMAP bitmap = DrawIntoNewBitmap(FALSE, size.cx, size.cy,
                                     [&](HDC memory) { return PaintStretchedImage(memory, RECT{0, 0, size.cx, size.cy}); });
  if (!bitmap) return FALSE;  // reported
  const BOOL drawn = DrawBitmapFitted(target, rect, bitmap);
  ::DeleteObject(bitmap);
  if (!drawn) ReportMessage(0x13000D5Cu);  // "Out of drawing resources."
  return drawn;
}
