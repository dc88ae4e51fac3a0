/*
 * Paints a two-corner rectangle as a bar of 256 colours and, on request, an axis of values beside
 * it. SetPalette or Deserialize fills the colour table; Draw reads it through EntryColour and
 * hands the inset bar to DrawAxis, which uses the range and title from SetPalette. With no table,
 * drawing and saving both fall back to the same grey ramp, so an element without a palette remains
 * usable.
 */
#include "dataserver/overlay/OverlayPalette.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/SafeString.h"
#include "dataserver/foundation/TextBuffer.h"
#include "dataserver/overlay/OverlayPens.h"
#include "dataserver/overlay/ViewMapping.h"
#include "dataserver/topography/DiagramAxis.h"

namespace {
// Three planes of 256 bytes, in the order red, green, blue.
constexpr int kTableBytes = 768;
// The colour table starts at this offset in the record, which makes the whole record 240 + 768 =
// 1008 bytes.
constexpr int kRectanglePart = 240;

bool Overlaps(const RECT& a, const RECT& b) {
  // Boxes that merely share an edge do not overlap.
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

BOOL COverlayPalette::SetPalette(const BYTE* red, const BYTE* green, const BYTE* blue, double minimum, double maximum,
                                 const char* title) {
  if (!m_table) {
    m_table.reset(new (std::nothrow) BYTE[kTableBytes]);
    if (!m_table) {
      // With no tables given, the grey ramp is wanted anyway and EntryColour yields it without
      // memory, so this is no error.
      if (!red && !green && !blue) return TRUE;
      ReportSystemResourcesError(kMsgElementLowOnMemory);
      return FALSE;
    }
  }
  const BYTE* tables[3] = {red, green, blue};
  for (int plane = 0; plane < 3; ++plane) {
    BYTE* to = m_table.get() + 256 * plane;
    // Each plane falls back on its own: a null green table becomes a ramp while red and blue are
    // copied.
    if (tables[plane]) std::memcpy(to, tables[plane], 256);
    else
      for (int i = 0; i < 256; ++i) to[i] = static_cast<BYTE>(i);
  }
  m_minimum = minimum, m_maximum = maximum;
  return m_title.Assign(title ? title : "");
}

double COverlayPalette::HitTest(const OverlayPoint& point, const CViewMapping* mapping) {
  double d = OutlineDistance(point, mapping);
  if (m_count >= 2) {
    const OverlayPoint a = MapToWindow(mapping, m_corners[0]), b = MapToWindow(mapping, m_corners[1]);
    // The corners may have been dragged in either direction, and PointInRect needs them ordered.
    const RECT box{TruncToLong(std::min(a.x, b.x)), TruncToLong(std::min(a.y, b.y)), TruncToLong(std::max(a.x, b.x)),
                   TruncToLong(std::max(a.y, b.y))};
    // A click on the filled area must count as a hit even far from the outline: with a tolerance
    // of 5, a point 40 pixels inside reports 4.99. A point nearer the outline keeps its smaller
    // distance.
    if (PointInRect(&box, &point) && d >= m_hitTolerance) d = m_hitTolerance - 0.01;
  }
  return HitTestLabel(point, mapping, d);
}

COLORREF COverlayPalette::EntryColour(int i) const {
  // The index must lie in 0 to 255; it is not checked.
  if (!m_table) return RGB(i, i, i);
  return RGB(m_table[i], m_table[256 + i], m_table[512 + i]);
}

BOOL COverlayPalette::Draw(HDC hdc, const CViewMapping* mapping, BOOL selected) {
  DrawOutline(hdc, mapping);
  if (m_count >= 2) {
    const OverlayPoint a = MapToWindow(mapping, m_corners[0]), b = MapToWindow(mapping, m_corners[1]);
    // Half the line width keeps the colours inside the outline: a width of 5 insets the bar by 2.
    const int inset = m_lineWidth / 2;
    RECT bar{TruncMoved(std::min(a.x, b.x), inset), TruncMoved(std::min(a.y, b.y), inset),
             TruncMoved(std::max(a.x, b.x), -inset), TruncMoved(std::max(a.y, b.y), -inset)};
    // A bar beyond any screen (a far or broken corner) is not painted line by
    // line, nor labelled: its label boxes would leave the coordinates.
    const auto near = [](LONG v) { return v >= -(1 << 30) && v <= (1 << 30); };
    // The extents are taken as doubles because the difference of two far 32-bit values can
    // overflow. The limit of 1 << 20 also keeps the products with 255 below within int.
    const bool drawable = static_cast<double>(bar.right) - bar.left <= (1 << 20) &&
                          static_cast<double>(bar.bottom) - bar.top <= (1 << 20) && near(bar.left) &&
                          near(bar.right) && near(bar.top) && near(bar.bottom);
    if (drawable && bar.right > bar.left && bar.bottom > bar.top) {
      const int w = bar.right - bar.left, h = bar.bottom - bar.top;
      // A bar taller than wide runs upwards; a square one counts as horizontal.
      if (w < h) {
        // Row 0 is the top, so the index falls as k grows: for h = 100, rows 0, 50 and 100 take
        // entries 255, 127 and 0. The test above guarantees that h is not zero.
        for (int k = 0; k <= h; ++k)
          DrawLineColor(hdc, bar.left, bar.top + k, bar.right, bar.top + k, 1, EntryColour((h - k) * 255 / h));
      } else {
        for (int k = 0; k <= w; ++k)
          DrawLineColor(hdc, bar.left + k, bar.top, bar.left + k, bar.bottom, 1, EntryColour(k * 255 / w));
      }
      // An empty or reversed range gets no axis.
      if (m_measureFlags && m_maximum - m_minimum > 1e-20) DrawAxis(hdc, mapping, bar);
    }
  }
  if (selected) DrawHandles(hdc, mapping);
  return TRUE;
}

void COverlayPalette::DrawAxis(HDC hdc, const CViewMapping* mapping, const RECT& bar) {
  CDiagramAxis axis;
  axis.SetRange(m_minimum, m_maximum);
  const double a = axis.GetVisibleMinimum(), b = axis.GetVisibleMaximum();
  const char* face = LabelFontFace();
  const int size = LabelFontSize(mapping);
  // This must match the choice in Draw, or the axis would run across the colours.
  const bool vertical = bar.right - bar.left < bar.bottom - bar.top;
  RECT title{};
  if (!m_title.IsEmpty()) MeasureText(hdc, m_title, face, size, &title);
  const LONG titleWidth = title.right - title.left, titleHeight = title.bottom - title.top;
  // Values map to window pixels as value * s + o. The vertical scale is negative because window y
  // grows downwards: a bar from 100 to 300 with visible range 0 to 10 has s = -20 and o = 300, so
  // 10 lands at 100 and 5 at 200.
  const double s = vertical ? (bar.bottom - bar.top) / (a - b) : (bar.right - bar.left) / (b - a);
  const double o = vertical ? bar.bottom - a * s : bar.left - a * s;
  if (vertical && !m_title.IsEmpty()) {
    RECT at{bar.left - titleWidth - titleHeight, bar.top - 2 * titleHeight, 0, 0};
    at.right = at.left + titleWidth, at.bottom = at.top + titleHeight;
    PaintText(hdc, m_title, face, size, &at, m_colour, DT_VCENTER);
  }
  RECT last{0, 0, 0, 0};
  for (int i = 0;; ++i) {
    char* text = axis.GetTickLabel(i);
    if (!text) break;
    CSafeString label;
    const BOOL copied = label.Assign(text);
    // The text is released before the copy is checked, so a failed copy does not leak it.
    StrFree(&text);
    if (!copied) break;
    RECT extent;
    MeasureText(hdc, label, face, size, &extent);
    const LONG tw = extent.right - extent.left, th = extent.bottom - extent.top;
    const double v = axis.GetTickValue(i) * s + o;
    RECT at;
    if (vertical) {
      // The label ends one text height left of the bar: with tw 30, th 12 and the bar at 200 it
      // spans 158 to 188. The tick drawn below fills half that gap.
      at.left = MovedLong(bar.left, -int64_t(tw) - th);
      at.top = TruncToLong(v - th / 2);
    } else {
      at.left = TruncToLong(v - tw / 2);
      at.top = MovedLong(bar.bottom, th);
    }
    at.right = MovedLong(at.left, tw), at.bottom = MovedLong(at.top, th);
    // A crowded label is dropped together with its tick, and last keeps the latest painted box.
    // Horizontal labels 40 wide on ticks 25 pixels apart thus appear at every second tick.
    if (!Overlaps(at, last)) {
      PaintText(hdc, label, face, size, &at, m_colour, DT_VCENTER);
      const LONG t = TruncToLong(v);
      if (vertical) DrawLineColor(hdc, bar.left, t, bar.left - th / 2, t, 1, m_colour);
      else DrawLineColor(hdc, t, bar.bottom, t, bar.bottom + th / 2, 1, m_colour);
      last = at;
    }
  }
  if (!vertical && !m_title.IsEmpty()) {
    RECT at{(bar.left + bar.right - titleWidth) / 2, bar.bottom + 2 * titleHeight, 0, 0};
    at.right = at.left + titleWidth, at.bottom = at.top + titleHeight;
    PaintText(hdc, m_title, face, size, &at, m_colour, DT_VCENTER);
  }
}

int COverlayPalette::GetRecordSize() const { return kRectanglePart + kTableBytes; }

BOOL COverlayPalette::Serialize(BYTE* record, int size) const {
  // The size is tested first, so a short buffer is refused before anything is written.
  if (size < GetRecordSize() || !SerializeWithKnots(record, size, 25, m_corners, 2)) return FALSE;
  BYTE* table = record + kRectanglePart;
  if (m_table) {
    std::memcpy(table, m_table.get(), kTableBytes);
  } else {
    // Writing the ramp that EntryColour shows makes a reloaded element look the same.
    for (int plane = 0; plane < 3; ++plane)
      for (int i = 0; i < 256; ++i) table[256 * plane + i] = static_cast<BYTE>(i);
  }
  return TRUE;
}

BOOL COverlayPalette::Deserialize(const BYTE* record, int size, double sx, double sy) {
  int count = 0;
  if (!DeserializeWithKnots(record, size, 0, 25, sx, sy, 2, m_corners, &count, nullptr)) return FALSE;
  m_count = count;
  // The copy below reads up to byte 1008, beyond the part that holds the knots.
  if (size < GetRecordSize()) return Fault("the record is shorter than its kind's record"), FALSE;
  if (!m_table) {
    m_table.reset(new (std::nothrow) BYTE[kTableBytes]);
    if (!m_table) {
      ReportSystemResourcesError(kMsgElementLowOnMemory);
      return Fault("memory ran out"), FALSE;
    }
  }
  std::memcpy(m_table.get(), record + kRectanglePart, kTableBytes);
  return TRUE;
}
