#include "dataserver/views/base/RecordingViewMultipleImage.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

#include "dataserver/display/ImageDisplay.h"
#include "dataserver/document/RecordingDocument.h"
#include "platform/win/WinUser.h"

void CRecordingViewMultipleImage::ChooseGrid(int n, int w, int h, int* columns, int* rows) {
  unsigned long long best = ULLONG_MAX;
  *columns = 1, *rows = std::max(1, n);
  for (int c = 1; c <= n; ++c) {
    const int r = (n + c - 1) / c;
    const long long W = static_cast<long long>(c) * w, H = static_cast<long long>(r) * h;
    const unsigned long long cost = static_cast<unsigned long long>(std::llabs(3 * W - 4 * H) + 12 * (W + H));
    if (cost <= best) best = cost, *columns = c, *rows = r;
  }
}

BOOL CRecordingViewMultipleImage::StripsStandLeft() {
  return static_cast<int>(DisplayMode().GetModeWord() & 0xF) <= 8;
}

BOOL CRecordingViewMultipleImage::GetContentExtent(SIZE* out) const {
  SIZE cell{};
  if (!out || GetImageCellCount() <= 0 || !GetImageExtent(&cell)) return FALSE;
  if (m_strips) {
    // The orientation is the display's, which a const query only reads.
    if (const_cast<CRecordingViewMultipleImage*>(this)->StripsStandLeft()) cell.cx += kStripWidth;
    else cell.cy += kStripWidth;
  }
  const int sx = m_separators ? m_columns - 1 : 0, sy = m_separators ? m_rows - 1 : 0;
  *out = SIZE{sx + m_columns * cell.cx, sy + m_rows * cell.cy};
  return TRUE;
}

BOOL CRecordingViewMultipleImage::CalcImageLayout() {
  m_cells.clear();
  m_empty.clear();
  m_stripRects.clear();
  const int n = GetImageCellCount();
  SIZE cell{};
  if (n <= 0 || !SelectImageCell(0) || !GetImageExtent(&cell)) return FALSE;
  const int extra = m_separators ? 1 : 0;
  const bool left = m_strips && StripsStandLeft(), below = m_strips && !left;
  const int stripX = left ? kStripWidth : 0, stripY = below ? kStripWidth : 0;
  const int columns = m_columns, rows = m_rows;
  ChooseLayout(n, cell.cx + extra + stripX, cell.cy + extra + stripY, &m_columns, &m_rows);
  if (columns != m_columns || rows != m_rows) UpdateScrollSizes();
  RECT placed{};
  if (!CalcImageRect(&placed)) return FALSE;
  const int sx = m_separators ? m_columns - 1 : 0, sy = m_separators ? m_rows - 1 : 0;
  int w = cell.cx, h = cell.cy;
  if (IsFitToWindow()) {
    w = std::max(0, static_cast<int>(placed.right - placed.left - sx) / m_columns - stripX);
    h = std::max(0, static_cast<int>(placed.bottom - placed.top - sy) / m_rows - stripY);
  }
  m_cells.resize(static_cast<size_t>(n));
  if (m_strips) m_stripRects.resize(static_cast<size_t>(n));
  for (int row = 0; row < m_rows; ++row)
    for (int column = 0; column < m_columns; ++column) {
      const int e = row * m_columns + column;
      // The grid position holds the strip and the cell.
      const LONG x = placed.left + column * (w + stripX + extra), y = placed.top + row * (h + stripY + extra);
      RECT whole{x, y, x + w + stripX, y + h + stripY};
      if (column == m_columns - 1) whole.right = placed.right;
      if (row == m_rows - 1) whole.bottom = placed.bottom;
      if (e >= n) {
        m_empty.push_back(RECT{whole.left - extra, whole.top - extra, whole.right + 1, whole.bottom + 1});
        continue;
      }
      RECT image = whole, strip{};
      if (left) strip = RECT{whole.left, whole.top, whole.left + stripX, whole.bottom}, image.left = strip.right;
      if (below) strip = RECT{whole.left, whole.bottom - stripY, whole.right, whole.bottom}, image.bottom = strip.top;
      m_cells[static_cast<size_t>(e)] = image;
      if (m_strips) m_stripRects[static_cast<size_t>(e)] = strip;
    }
  return TRUE;
}

int CRecordingViewMultipleImage::CellAt(POINT pt) const {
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
  for (RECT gap : m_empty) {
    ::OffsetRect(&gap, scroll.x, scroll.y);
    ::FillRect(dc->GetSafeHdc(), &gap, white);
  }
}

BOOL CRecordingViewMultipleImage::DrawCell(HDC hdc, HWND window, int index, const RECT& cell, const RECT& clip) {
  CRecordingDocument* document = GetRecordingDocument();
  CRecordingViewManager* manager = GetViewManager();
  CImageDisplay* display = manager ? manager->GetImageDisplay() : nullptr;
  if (!document || !display || !document->PeekMainStore()) return FALSE;
  RECT update{};
  if (!::IntersectRect(&update, &cell, &clip)) return TRUE;
  HPEN pen = ::CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
  if (!pen) return FALSE;
  HGDIOBJ old = ::SelectObject(hdc, pen);
  BeginUpdate();
  SelectImageCell(index);
  display->InvalidateAllBitmaps(display);  // each cell shows other samples
  ImagePaintRequest request;
  request.store = document->PeekMainStore();
  request.target = hdc;
  request.window = window;
  request.update = update;
  request.image = cell;
  request.silent = TRUE;
  const BOOL drawn = display->Paint(request) ? TRUE : FALSE;
  if (drawn) AfterCellDrawn(hdc, index, cell);
  if (drawn && HasSeparators()) {
    ::MoveToEx(hdc, cell.right, cell.top, nullptr);
    ::LineTo(hdc, cell.right, cell.bottom);
    ::LineTo(hdc, cell.left - 1, cell.bottom);
  }
  EndUpdate();
  ::SelectObject(hdc, old);
  ::DeleteObject(pen);
  return drawn;
}

BOOL CRecordingViewMultipleImage::DrawAllCells(HDC hdc, HWND window, const RECT& clip) {
  const CPoint scroll = GetScrollPosition();
  BOOL drawn = TRUE;
  BeginUpdate();
  ApplyStoredPositions();
  const std::vector<RECT>& cells = GetCellRects();
  RECT visible{};
  if (m_strips) {
    ::GetClientRect(window, &visible);
    ::OffsetRect(&visible, scroll.x, scroll.y);
  }
  for (size_t i = 0; i < cells.size() && drawn; ++i) {
    RECT cell = cells[i];
    ::OffsetRect(&cell, scroll.x, scroll.y);
    drawn = DrawCell(hdc, window, static_cast<int>(i), cell, clip);
    if (drawn && m_strips && i < m_stripRects.size()) {
      RECT strip = m_stripRects[i], meets{};
      ::OffsetRect(&strip, scroll.x, scroll.y);
      if (::IntersectRect(&meets, &strip, &clip)) drawn = DrawCellStrip(hdc, static_cast<int>(i), strip, cell, visible);
    }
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
    CRecordingDocument* document = GetRecordingDocument();
    CImageDisplay* display = GetViewManager() ? GetViewManager()->GetImageDisplay() : nullptr;
    const std::vector<RECT> cells = GetCellRects();
    BeginUpdate();
    ApplyStoredPositions();
    for (size_t i = 0; i < cells.size() && drawn && display && document; ++i) {
      const RECT& c = cells[i];
      RECT target{placed.left + static_cast<LONG>((c.left - image.left) * scale),
                  placed.top + static_cast<LONG>((c.top - image.top) * scale),
                  placed.left + static_cast<LONG>((c.right - image.left) * scale),
                  placed.top + static_cast<LONG>((c.bottom - image.top) * scale)};
      SelectImageCell(static_cast<int>(i));
      ImagePaintRequest request;
      request.store = document->PeekMainStore();
      request.target = hdc;
      request.update = target;
      request.image = target;
      request.silent = TRUE;
      drawn = display->Paint(request) ? TRUE : FALSE;
    }
    EndUpdate();
  }
  UnlockView();
  return drawn;
}

BOOL CRecordingViewMultipleImage::GetUnzoomedContentExtent(SIZE* out) {
  if (!out) return FALSE;
  BeginUpdate();
  const int zoom = GetZoomIndex();
  const BOOL fit = IsFitToWindow();
  const CPoint scroll = GetScrollPosition();
  SetFitToWindow(FALSE);
  SetZoomIndex(0);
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

BOOL CRecordingViewMultipleImage::CalcMetafileExtent(int index, RECT* rect, double* scale, DWORD* flags) {
  SIZE extent{};
  if (index != 0 || !rect || !GetUnzoomedContentExtent(&extent)) return FALSE;
  const SIZE picture = MetafilePictureSize(extent);
  *rect = RECT{0, 0, picture.cx, picture.cy};
  if (scale) *scale = 1.0;
  if (flags) *flags = 1;
  return TRUE;
}

BOOL CRecordingViewMultipleImage::CalcPrintLayout(int item, const RECT* printable, RECT* rect, double* scaleX, double* scaleY,
                                 int* keepAspect, int* drawsScaled) {
  SIZE size{};
  if (item != 0 || !printable || !GetUnzoomedContentExtent(&size)) return FALSE;
  return LayoutImageItem(size, *printable, rect, scaleX, scaleY, keepAspect, drawsScaled);
}

BOOL CRecordingViewMultipleImage::DrawToMetafile(CDC* dc, int index, const RECT* rect, double, double) {
  return index == 0 && DrawImageFitted(dc, rect);
}
