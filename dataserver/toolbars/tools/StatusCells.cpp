/*
 * Repaints a status window cell by cell so that unchanged cells are left alone. Take compares the
 * new layout with the kept one by position and marks what differs; Paint then draws the marked
 * cells through DrawCell and drops the marks. Take has to run before Paint, as Paint works from
 * the kept copies.
 */
#include "dataserver/toolbars/tools/StatusCells.h"

#include <cstring>

#include "dataserver/drawing/GdiHelpers.h"
#include "platform/afx/Dialog.h"
#include "platform/base/Module.h"
#include "platform/win/Resources.h"

namespace {

// Pixels of a bar's filled part.
int BarFill(const StatusCellSpec& c) {
  // A cell 176 pixels wide leaves 100 for the bar. Used fractions of 0.501 and 0.509 both give 50,
  // so SameLook sees no change between them; fractions outside 0..1 are clamped.
  const int width = (c.rect.right - c.rect.left) - 6 - 70;
  if (width <= 0) return 0;
  const double used = c.usedFraction < 0 ? 0 : (c.usedFraction > 1 ? 1 : c.usedFraction);
  return static_cast<int>(width * used);
}

// Whatever DrawCell reads must be compared here, or a change to it would leave the old picture
// standing. A bar is compared by its filled pixels, not by its fraction.
bool SameLook(const StatusCellSpec& a, const StatusCellSpec& b) {
  return a.kind == b.kind && a.text == b.text && EqualRect(&a.rect, &b.rect) && a.bold == b.bold &&
         a.edge == b.edge && (a.kind != StatusCellKind::kBar || (a.barColor == b.barColor && BarFill(a) == BarFill(b)));
}

// The cells' 8-point standard font at the face's own proportions. The face it
// names is a bitmap face that keeps its proportions whatever width is asked;
// the scalable face standing in for it would be stretched to the standard
// font's width, and the labels and the clock cut.
HFONT CellFont(bool bold) {
  HFONT standard = CreateFontByName(bold ? "MS Sans Serif Bold" : "MS Sans Serif", 8);
  LOGFONTA face{};
  const bool described = standard && GetObjectA(standard, sizeof face, &face) == sizeof face;
  // face is a copy, so the font that supplied it can go. The font returned belongs to the caller,
  // who must delete it.
  if (standard) DeleteObject(standard);
  if (!described) return nullptr;
  face.lfWidth = 0;
  return CreateFontIndirectA(&face);
}

void DrawText(HDC dc, const char* text, RECT r, bool bold) {
  HFONT font = CellFont(bold);
  if (!font) return;
  DrawTextWithFont(nullptr, dc, text, &r, font, DT_LEFT | DT_VCENTER | DT_SINGLELINE, RGB(0, 0, 0),
                   GetSysColor(COLOR_BTNFACE), OPAQUE);
  DeleteObject(font);
}

void DrawLamp(HDC dc, const RECT& square) {
  HBITMAP lamp = LoadBitmapA(YREL_THIS_MODULE(), MAKEINTRESOURCEA(kStatusLampPicture));
  HDC source = lamp ? CreateCompatibleDC(dc) : nullptr;
  if (source) {
    BITMAP size{};
    GetObjectA(lamp, sizeof size, &size);
    HGDIOBJ old = SelectObject(source, lamp);
    StretchBlt(dc, square.left, square.top, square.right - square.left, square.bottom - square.top, source, 0, 0,
               size.bmWidth, size.bmHeight, SRCCOPY);
    // A bitmap still selected into a device context cannot be deleted, so the old one goes back
    // first.
    SelectObject(source, old);
    DeleteDC(source);
  }
  if (lamp) DeleteObject(lamp);
}

void DrawCell(HDC dc, const StatusCellSpec& c) {
  RECT r = c.rect;
  if (c.edge) {
    DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT);
    InflateRect(&r, -2, -2);
  }
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  if (c.kind == StatusCellKind::kBar) {
    FrameRectColor(dc, r, face);
    InflateRect(&r, -1, -1);
    DrawText(dc, c.text.c_str(), RECT{r.left, r.top, r.left + 70, r.bottom}, false);
    RECT bar{r.left + 70, r.top, r.right, r.bottom};
    InflateRect(&bar, -1, -1);
    const int fill = BarFill(c);
    if (fill > 0) FillRectFast(dc, RECT{bar.left, bar.top, bar.left + fill, bar.bottom}, c.barColor);
    // Repainting the unfilled rest erases the longer fill of an earlier value.
    if (bar.left + fill < bar.right) FillRectFast(dc, RECT{bar.left + fill, bar.top, bar.right, bar.bottom}, face);
    return;
  }
  if (c.kind == StatusCellKind::kMode && !c.text.empty() && c.text != " ") {
    // The lamp in a square of the cell's inner height, the text 2 pixels right of it.
    const int side = r.bottom - r.top;
    DrawLamp(dc, RECT{r.left, r.top, r.left + side, r.bottom});
    r.left += side + 2;
  }
  DrawText(dc, c.text.c_str(), r, c.bold);
}

}  // namespace

int CStatusCells::Take(const std::vector<StatusCellSpec>& cells) {
  if (m_cells.size() > cells.size()) m_cells.resize(cells.size());
  int dirty = 0;
  for (size_t i = 0; i < cells.size(); ++i) {
    if (i >= m_cells.size()) {
      m_cells.push_back({cells[i], true});
    } else if (!SameLook(m_cells[i].spec, cells[i])) {
      m_cells[i].spec = cells[i];
      m_cells[i].dirty = true;
    }
    // A mark left from an earlier Take and not yet painted counts again. Selector cells are marked
    // but not counted, since Paint does not draw them.
    if (m_cells[i].dirty && cells[i].kind != StatusCellKind::kSelector) ++dirty;
  }
  return dirty;
}

int CStatusCells::Paint(HDC dc) {
  int drawn = 0;
  for (Cell& cell : m_cells) {
    if (!cell.dirty) continue;
    // The mark goes even when dc is null or the cell is a selector.
    cell.dirty = false;
    if (cell.spec.kind == StatusCellKind::kSelector || !dc) continue;
    DrawCell(dc, cell.spec);
    ++drawn;
  }
  return drawn;
}
