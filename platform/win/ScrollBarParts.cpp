/*
 * Turns a bar's range, page and position into pixels and back, and draws the result. PartsAlong
 * lays out the parts from a ScrollData; CodeAt, PositionAt, Scrollable and DrawBar then work on
 * that layout, so it must be made again after the data or the size changes. Places along the bar
 * count from its own start, and DrawBar adds the rectangle's corner. ClampPosition sets the limit
 * that both layout and stored positions keep to.
 */
#include "platform/win/ScrollBarParts.h"

#include <algorithm>

namespace yrel::platform::win {

int ClampPosition(const ScrollData& d, int pos) {
  // The last page ends at max: range 0..100 with page 10 gives 91, and page 0 or 1 gives 100. A
  // page larger than the range would put this below min, so min wins in the next line.
  int top = d.max - std::max<int>(static_cast<int>(d.page) - 1, 0);
  return std::max(d.min, std::min(pos, std::max(d.min, top)));
}

BarParts PartsAlong(bool vertical, int length, int thickness, const ScrollData& d) {
  BarParts p;
  p.vertical = vertical;
  p.length = length;
  p.thickness = thickness;
  // On a short bar the arrows share the length: length 20 and thickness 16 give two arrows of 10
  // and no track.
  p.arrow = std::min(p.thickness, p.length / 2);
  p.trackStart = p.arrow;
  p.trackLength = std::max(0, p.length - 2 * p.arrow);
  const long long range = static_cast<long long>(d.max) - d.min + 1;
  // Length 200, thickness 16, range 0..100 and page 10 give a track of 168 and a thumb of 168 * 10
  // / 101 = 16. The 64-bit product cannot overflow for a large page.
  p.thumbLength = d.page > 0 && range > 0 ? static_cast<int>(p.trackLength * static_cast<long long>(d.page) / range)
                                          : p.thickness;
  p.thumbLength = std::min(p.trackLength, std::max(8, p.thumbLength));
  p.lastPos = ClampPosition(d, d.max);
  const int span = p.lastPos - d.min;
  const int shown = d.tracking ? d.trackPos : d.pos;
  // In that example position 91 gives 16 + 152 = 168, so the thumb ends at 184, where the arrow
  // begins.
  p.thumbAt = p.trackStart +
              (span > 0 ? static_cast<int>(static_cast<long long>(p.trackLength - p.thumbLength) * (shown - d.min) / span) : 0);
  return p;
}

int PositionAt(const BarParts& p, const ScrollData& d, int thumbAt) {
  const int free = p.trackLength - p.thumbLength;
  // A thumb that fills the track cannot move; this also keeps the division below from dividing by
  // zero.
  if (free <= 0) return d.min;
  const int along = std::max(0, std::min(free, thumbAt - p.trackStart));
  // With the same bar, a thumb at 92 is 76 along, and 91 * 76 / 152 gives position 45.
  return d.min + static_cast<int>(static_cast<long long>(p.lastPos - d.min) * along / free);
}

UINT CodeAt(const BarParts& p, int at) {
  // A thumb filling the track cannot be taken.
  if (at >= p.thumbAt && at < p.thumbAt + p.thumbLength && p.trackLength > p.thumbLength) return kOnThumb;
  return at < p.arrow ? SB_LINEUP : at >= p.length - p.arrow ? SB_LINEDOWN : at < p.thumbAt ? SB_PAGEUP : SB_PAGEDOWN;
}

bool Scrollable(const BarParts& p, const ScrollData& d) {
  // A page covering the range leaves lastPos at min: 0..9 with page 10 gives 0.
  return p.lastPos > d.min && d.disabled != ESB_DISABLE_BOTH;
}

void DrawArrowButton(HDC hdc, const RECT& r, bool vertical, bool forward, bool enabled) {
  FillRect(hdc, &r, GetSysColorBrush(COLOR_BTNFACE));
  RECT edge = r;
  DrawEdge(hdc, &edge, EDGE_RAISED, BF_RECT);
  const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  // A quarter of the shorter side: a 16 by 16 button gets 4.
  const int size = std::max(2, static_cast<int>(std::min(r.right - r.left, r.bottom - r.top)) / 4);
  HPEN grey = enabled ? nullptr : CreatePen(PS_SOLID, 1, RGB(0x80, 0x80, 0x80));
  HGDIOBJ oldBrush = SelectObject(hdc, GetStockObject(enabled ? BLACK_BRUSH : GRAY_BRUSH));
  HGDIOBJ oldPen = SelectObject(hdc, grey ? static_cast<HGDIOBJ>(grey) : GetStockObject(BLACK_PEN));
  POINT tip[3];
  if (vertical)
    tip[0] = {cx, forward ? cy + size : cy - size}, tip[1] = {cx - size, forward ? cy - size / 2 : cy + size / 2},
    tip[2] = {cx + size, forward ? cy - size / 2 : cy + size / 2};
  else
    tip[0] = {forward ? cx + size : cx - size, cy}, tip[1] = {forward ? cx - size / 2 : cx + size / 2, cy - size},
    tip[2] = {forward ? cx - size / 2 : cx + size / 2, cy + size};
  Polygon(hdc, tip, 3);
  // The pen must leave the device context before it is deleted.
  SelectObject(hdc, oldPen);
  SelectObject(hdc, oldBrush);
  if (grey) DeleteObject(grey);
}

namespace {

// The track: the scroll-bar colour, or where that is the buttons' face (as
// in the classic scheme) the light tone halfway to the highlight, so the
// thumb stands out from it.
COLORREF TrackColour() {
  const COLORREF track = GetSysColor(COLOR_SCROLLBAR), face = GetSysColor(COLOR_BTNFACE);
  if (track != face) return track;
  const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
  return RGB((GetRValue(face) + GetRValue(light)) / 2, (GetGValue(face) + GetGValue(light)) / 2,
             (GetBValue(face) + GetBValue(light)) / 2);
}

}  // namespace

void DrawBar(HDC hdc, const RECT& r, const BarParts& p, const ScrollData& d) {
  HBRUSH track = CreateSolidBrush(TrackColour());
  FillRect(hdc, &r, track);
  DeleteObject(track);
  auto along = [&](int from, int to) {
    // Maps a stretch along the bar to a rectangle across its full thickness.
    return p.vertical ? RECT{r.left, r.top + from, r.right, r.top + to} : RECT{r.left + from, r.top, r.left + to, r.bottom};
  };
  const bool scrollable = Scrollable(p, d);
  if (p.arrow > 0) {
    DrawArrowButton(hdc, along(0, p.arrow), p.vertical, false, scrollable && !(d.disabled & ESB_DISABLE_LTUP));
    DrawArrowButton(hdc, along(p.length - p.arrow, p.length), p.vertical, true, scrollable && !(d.disabled & ESB_DISABLE_RTDN));
  }
  if (!scrollable) return;
  RECT thumb = along(p.thumbAt, p.thumbAt + p.thumbLength);
  FillRect(hdc, &thumb, GetSysColorBrush(COLOR_BTNFACE));
  DrawEdge(hdc, &thumb, EDGE_RAISED, BF_RECT);
}

}  // namespace yrel::platform::win
