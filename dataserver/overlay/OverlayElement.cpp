#include "dataserver/overlay/OverlayElement.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/overlay/OverlayPens.h"
#include "dataserver/overlay/ViewMapping.h"
#include "platform/win/WinUser.h"

LOGFONTA DefaultOverlayTextFont() {
  LOGFONTA font{};
  font.lfHeight = 20;
  font.lfWeight = 400;
  font.lfPitchAndFamily = 0x22;
  std::strcpy(font.lfFaceName, "Arial");
  return font;
}

namespace {
std::atomic<unsigned long long> g_nextSerial{1};
}  // namespace

COverlayElement::COverlayElement(int creationStyle, int kindName)
    : m_creationStyle(creationStyle),
      m_textFont(DefaultOverlayTextFont()),
      m_kindName(kindName),
      m_serial(g_nextSerial.fetch_add(1, std::memory_order_relaxed)) {}

COverlayElement::~COverlayElement() = default;

BOOL COverlayElement::RasterOutline(HDC, double, double, double, double, int*, int*, const RECT&) const {
  return FALSE;
}

BOOL COverlayElement::GetMaskRect(RECT*) const { return FALSE; }

void COverlayElement::SetActiveKnot(int knot) { m_activeKnot = knot; }

BOOL COverlayElement::UpdateLabel() { return TRUE; }

BOOL COverlayElement::AddKnots(const OverlayPoint* points, int count) {
  if (count <= 0) return TRUE;
  if (!points) return FALSE;
  for (int i = 0; i < count; ++i)
    if (!AddKnot(&points[i], nullptr)) return FALSE;
  return TRUE;
}

BOOL COverlayElement::GetKnot(int, OverlayPoint*) const { return FALSE; }

BOOL COverlayElement::HasFiniteKnots() const {
  OverlayPoint p;
  for (int i = 0; GetKnot(i, &p); ++i)
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return FALSE;
  return TRUE;
}

BOOL COverlayElement::GetCenterSize(double*, double*, double*, double*) const { return FALSE; }

BOOL COverlayElement::SetCenterSize(double, double, double, double) { return FALSE; }

BOOL COverlayElement::IsRegion() const { return FALSE; }

BOOL COverlayElement::IsCircle() const { return FALSE; }

BOOL COverlayElement::SetPalette(const BYTE*, const BYTE*, const BYTE*, double, double, const char*) { return TRUE; }

void COverlayElement::SetArrowHeadSize(int size) { m_arrowHeadSize = size; }

void COverlayElement::SetSpotSize(double size) { m_spotSize = size; }

double COverlayElement::GetSpotSize() const { return m_spotSize; }

BOOL COverlayElement::DrawSegment(HDC hdc, const OverlayPoint& from, const OverlayPoint& to) const {
  return DrawLineWithPen(hdc, from, to, m_colour, m_lineWidth);
}

BOOL COverlayElement::DrawPolyline(HDC hdc, const OverlayPoint* points, int count) const {
  return DrawPolylineWithPen(hdc, points, count, m_colour, m_lineWidth);
}

BOOL COverlayElement::DrawEllipse(HDC hdc, const OverlayPoint& corner1, const OverlayPoint& corner2) const {
  return DrawEllipseWithPen(hdc, corner1, corner2, m_colour, m_lineWidth);
}

BOOL COverlayElement::DrawBezier(HDC hdc, const OverlayPoint* points, int count) const {
  return DrawBezierWithPen(hdc, points, count, m_colour, m_lineWidth);
}

BOOL COverlayElement::DrawKnotHandle(HDC hdc, const OverlayPoint& point) const {
  return DrawFilledSquare(hdc, point, m_knotHandleHalfSize, m_colour, m_lineWidth);
}

BOOL COverlayElement::SetMeasureFlags(int flags) {
  m_measureFlags = flags;
  if (!flags) return TRUE;
  m_numberShown = FALSE;
  return UpdateLabel();
}

BOOL COverlayElement::SetNumber(int number) {
  m_number = number;
  m_numberShown = number > 0 ? TRUE : FALSE;
  if (number <= 0) return TRUE;
  return m_labelText.Format(" %ld ", static_cast<long>(number));
}

BOOL COverlayElement::GetKindName(CSafeString& out) const { return out.LoadString(static_cast<UINT>(m_kindName)); }

void COverlayElement::SetPixelSize(double x, double y) {
  const bool changed = x != m_pixelSize[0] || y != m_pixelSize[1];
  m_pixelSize[0] = x, m_pixelSize[1] = y;
  if (changed) UpdateLabel();
}

BOOL COverlayElement::RefuseKnotMove() {
  ReportInternalError(kMsgCannotMoveKnot);
  return FALSE;
}

BOOL COverlayElement::RefuseKnot() {
  ReportInternalError(kMsgCannotSetKnot);
  return FALSE;
}

BOOL COverlayElement::AppendLabelSeparator() {
  return m_labelText.IsEmpty() ? TRUE : m_labelText.Append(" ,  ");
}

int COverlayElement::LabelFontSize(const CViewMapping*) const {
  // An automatic size stays the one of zoom 1 at every zoom: grown with it
  // the value no longer fits beside the shape, shrunk it cannot be read.
  constexpr int kAutomaticLabelSize = 10;
  const int size = m_labelFontSize == 0 ? kAutomaticLabelSize : m_labelFontSize;
  return size < 1 ? 1 : size;
}

const char* COverlayElement::LabelFontFace() const {
  return m_labelFontName.IsEmpty() ? "MS Sans Serif" : static_cast<const char*>(m_labelFontName);
}

BOOL COverlayElement::MeasureText(HDC hdc, const char* text, const char* face, int size, RECT* out) {
  *out = RECT{0, 0, 0, 0};
  HDC screen = nullptr;
  if (!hdc || IsMetafileDC(hdc)) hdc = screen = GetDC(nullptr);
  const BOOL measured = DrawTextWithFontName(nullptr, hdc, text, out, face, size, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX,
                                             RGB(0, 0, 0), kNoColor, TRANSPARENT);
  if (screen) ReleaseDC(nullptr, screen);
  return measured;
}

BOOL COverlayElement::PaintText(HDC hdc, const char* text, const char* face, int size, RECT* rect, COLORREF colour,
                               UINT extraFormat) {
  return DrawTextWithFontName(nullptr, hdc, text, rect, face, size, DT_SINGLELINE | DT_NOPREFIX | extraFormat, colour,
                              kNoColor, TRANSPARENT);
}

BOOL COverlayElement::DrawLabel(HDC hdc, const CViewMapping* mapping) {
  if (!LabelShown()) return TRUE;
  const char* face = LabelFontFace();
  const int size = LabelFontSize(mapping);
  RECT extent;
  if (!MeasureText(hdc, m_labelText, face, size, &extent)) return FALSE;
  const OverlayPoint at = MapToWindow(mapping, m_labelPosition);
  // The label point is a knot, where the element's lines meet: the text
  // starts a little right of and below it, so no line crosses its first
  // character.
  constexpr LONG kLabelGap = 3;
  const LONG x = MovedLong(TruncToLong(at.x), kLabelGap), y = MovedLong(TruncToLong(at.y), kLabelGap);
  RECT window{x, y, MovedLong(x, int64_t(extent.right) - extent.left), MovedLong(y, int64_t(extent.bottom) - extent.top)};
  // A label near the view's right or lower edge goes to the other side of
  // its place (ending a little left of or above it), clear of the element
  // drawn from there, when it fits the view so; its stored position stays.
  // One that fits neither side moves in as far as the view needs to show
  // it whole (its start at the view's edge when it is wider than the view),
  // above its place where it fits there, so that it runs over no line
  // drawn right of the knot.
  if (mapping) {
    const RECT& view = mapping->GetWindowRect();
    const LONG knotX = TruncToLong(at.x), knotY = TruncToLong(at.y);
    const LONG width = window.right - window.left, height = window.bottom - window.top;
    // Ending the gap left of or above the knot.
    const LONG left = MovedLong(knotX, -(kLabelGap + width)), top = MovedLong(knotY, -(kLabelGap + height));
    LONG dx = 0, dy = 0;
    bool above = false;
    if (window.right > view.right) {
      if (left >= view.left) {
        dx = left - window.left;
      } else {
        dx = std::max<LONG>(view.left, MovedLong(view.right, -width)) - window.left;
        above = top >= view.top;
      }
    }
    if (above || window.bottom > view.bottom)
      dy = (top >= view.top ? top : std::max<LONG>(view.top, MovedLong(view.bottom, -height))) - window.top;
    OffsetRect(&window, dx, dy);
  }
  m_labelRect = window;
  if (mapping) {
    POINT a, b;
    mapping->WindowToImage(POINT{window.left, window.top}, &a);
    mapping->WindowToImage(POINT{window.right, window.bottom}, &b);
    m_labelRect = RECT{a.x, a.y, b.x, b.y};
  }
  if (m_labelText.IsEmpty()) return TRUE;
  return PaintText(hdc, m_labelText, face, size, &window, m_colour);
}

double COverlayElement::HitTestLabel(const OverlayPoint& point, const CViewMapping* mapping, double distance) {
  m_labelGrabbed = FALSE;
  if (!LabelShown()) return distance;
  const double hit = m_hitTolerance - 0.00001;
  if (distance < hit) return distance;
  RECT r = m_labelRect;
  if (mapping) mapping->ImageRectToWindow(&r);
  if (PointInRect(&r, &point)) {
    m_labelGrabbed = TRUE;
    return hit;
  }
  return 1e10;
}
