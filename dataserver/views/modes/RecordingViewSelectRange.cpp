/*
 * Lets the user pick a range and a current position along the image's vertical axis by dragging
 * three horizontal lines. The positions are stored in axis units, not pixels; Axis supplies count,
 * step and origin, and RowOf and PositionAt convert between positions and window rows. WindowProc
 * catches the nearest line on a press, moves it while the button is held and reports on release,
 * while the link reaches the same three values through the getters and setters. Through the
 * setters and during a drag, a bound that passes the other pushes it along.
 */
#include "dataserver/views/modes/RecordingViewSelectRange.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "dataserver/document/RecordingDocument.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/views/modes/OverlayLine.h"
#include "dataserver/views/modes/SelectionLinkBinding.h"
#include "dataserver/views/modes/SelectionGeometry.h"
#include "platform/afx/Dialog.h"
#include "platform/base/Module.h"

IMPLEMENT_DYNCREATE(CRecordingViewSelectRange, CRecordingViewXY)

LinkResult CRangeSelectionInterface::Op4(LinkWord value) {
  return m_view.GetUpperPosition(reinterpret_cast<double*>(value));
}
LinkResult CRangeSelectionInterface::Op5(LinkWord value) {
  return m_view.GetLowerPosition(reinterpret_cast<double*>(value));
}
LinkResult CRangeSelectionInterface::Op6(LinkWord value) {
  return m_view.GetCurrentPosition(reinterpret_cast<double*>(value));
}
LinkResult CRangeSelectionInterface::Op7(LinkWord low, LinkWord high) {
  return m_view.SetUpperPosition(DoubleOfLinkWords(low, high));
}
LinkResult CRangeSelectionInterface::Op8(LinkWord low, LinkWord high) {
  return m_view.SetLowerPosition(DoubleOfLinkWords(low, high));
}
LinkResult CRangeSelectionInterface::Op9(LinkWord low, LinkWord high) {
  return m_view.SetCurrentPosition(DoubleOfLinkWords(low, high));
}

CRecordingViewSelectRange::~CRecordingViewSelectRange() {
  if (CRecordingDocument* document = GetRecordingDocument())
    UnbindSelectionLink<IRangeSelectionLink>(document->m_xRangeSelectionLink, m_selection);
}

// Returns FALSE without data or with an empty axis. The outputs may have been written even then,
// so use them only after TRUE.
BOOL CRecordingViewSelectRange::Axis(int* count, double* step, double* origin) const {
  CRecordingDocument* document = GetRecordingDocument();
  CImageDataStore* store = document ? document->PeekMainStore() : nullptr;
  if (!store || !store->HasData()) return FALSE;
  const CImageGeometry g = store->GetGeometry();
  // The axis the image shows vertically (the XY view draws such recordings as x-z).
  if (Geometry().IsZScan() || Geometry().IsZScanTimeSeries()) {
    // The store keeps no z origin: positions count from the first plane.
    *count = static_cast<int>(g.m_nPlanes);
    *step = store->GetVoxelSizeZ();
    *origin = 0;
  } else {
    // Only the y origin is wanted; x and rotation just receive the other two results.
    double x = 0, rotation = 0;
    *count = static_cast<int>(g.m_nLines);
    *step = store->GetVoxelSizeY();
    store->GetPositionAndRotation(x, *origin, rotation);
  }
  return *count > 0;
}

// Without an axis the value passes unchanged, so a position set before there is data is stored as
// given.
double CRecordingViewSelectRange::Clamp(double value) const {
  int count = 0;
  double step = 0, origin = 0;
  if (!Axis(&count, &step, &origin)) return value;
  return ClampRangePosition(value, origin, step, count);
}

void CRecordingViewSelectRange::OnInitialUpdate() {
  CRecordingViewXY::OnInitialUpdate();
  int count = 0;
  double step = 0, origin = 0;
  if (Axis(&count, &step, &origin)) {
    // The span runs from the first to the last row, hence count - 1. With 101 rows, step 0.5 and
    // origin 10 it is 50, and the lines start at 22.5, 35 and 47.5.
    const double span = step * (count - 1);
    m_lower = origin + span * 0.25;
    m_current = origin + span * 0.5;
    m_upper = origin + span * 0.75;
  }
  // Bound last, so that a client reading through the link finds the starting positions filled in.
  if (CRecordingDocument* document = GetRecordingDocument())
    BindSelectionLink<IRangeSelectionLink>(document->m_xRangeSelectionLink, m_selection);
}

BOOL CRecordingViewSelectRange::GetUpperPosition(double* value) const {
  if (value) *value = m_upper;
  return TRUE;
}
BOOL CRecordingViewSelectRange::GetLowerPosition(double* value) const {
  if (value) *value = m_lower;
  return TRUE;
}
BOOL CRecordingViewSelectRange::GetCurrentPosition(double* value) const {
  if (value) *value = m_current;
  return TRUE;
}

// The bound being set wins. With a range of 20 to 40, an upper position of 15 pulls the lower one
// down to 15 as well.
BOOL CRecordingViewSelectRange::SetUpperPosition(double value) {
  m_upper = Clamp(value);
  if (m_lower > m_upper) m_lower = m_upper;
  Redraw();
  return TRUE;
}

BOOL CRecordingViewSelectRange::SetLowerPosition(double value) {
  m_lower = Clamp(value);
  if (m_upper < m_lower) m_upper = m_lower;
  Redraw();
  return TRUE;
}

// The current position is limited to the axis only; it may lie outside the lower and upper bounds.
BOOL CRecordingViewSelectRange::SetCurrentPosition(double value) {
  m_current = Clamp(value);
  Redraw();
  return TRUE;
}

void CRecordingViewSelectRange::Redraw() {
  if (m_hWnd && ::IsWindow(m_hWnd)) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

// Leaves images alone while neither side is more than 1.6 times the other, and otherwise gives the
// factor that makes them square. An extent of 512 by 16 yields 32, so the height becomes 512; a
// tall one of 16 by 512 yields 1/32 and shrinks to 16.
double CRecordingViewSelectRange::GetVerticalStretch() const {
  SIZE extent{};
  if (!GetImageExtent(&extent) || extent.cx <= 0 || extent.cy <= 0) return 1.0;
  const double width = extent.cx, height = extent.cy;
  if (width * 1.6 >= height && width <= height * 1.6) return 1.0;
  return width / height;
}

BOOL CRecordingViewSelectRange::GetContentExtent(SIZE* out) const {
  if (!GetImageExtent(out)) return FALSE;
  // At least one row is kept, so an extent of zero height does not lead to an empty image.
  out->cy = std::max<LONG>(1, static_cast<LONG>(std::lround(out->cy * GetVerticalStretch())));
  return TRUE;
}

// Gives the middle of the position's row band. With 10 rows in an image 200 pixels high, index 3
// lands at 3.5 * 20 = 70 pixels below the top. A zero step is refused because the index is found
// by dividing by it.
BOOL CRecordingViewSelectRange::RowOf(double position, LONG* row) const {
  int count = 0;
  double step = 0, origin = 0;
  RECT image{};
  if (!Axis(&count, &step, &origin) || step == 0 || !CalcImageRect(&image)) return FALSE;
  const double index = (position - origin) / step;
  *row = image.top + static_cast<LONG>(std::floor((index + 0.5) * (image.bottom - image.top) / count));
  return TRUE;
}

BOOL CRecordingViewSelectRange::PositionAt(LONG row, double* position) const {
  int count = 0;
  double step = 0, origin = 0;
  RECT image{};
  if (!Axis(&count, &step, &origin) || !CalcImageRect(&image) || image.bottom <= image.top) return FALSE;
  // Positions snap to whole rows: 70 pixels down in that image of 200 pixels and 10 rows gives
  // index 3 again. Rows above or below the image are limited to the first or last index, so a
  // captured drag can leave the window.
  const double index = std::floor(static_cast<double>(row - image.top) * count / (image.bottom - image.top));
  *position = Clamp(origin + step * std::clamp(index, 0.0, static_cast<double>(count - 1)));
  return TRUE;
}

double& CRecordingViewSelectRange::PositionOf(int target) {
  // Anything but kLower and kUpper means the current position, so callers must sort out kNone
  // first.
  return target == kLower ? m_lower : target == kUpper ? m_upper : m_current;
}

int CRecordingViewSelectRange::LineNear(POINT pt, int distance) const {
  RECT image{};
  if (!CalcImageRect(&image) || pt.x < image.left || pt.x > image.right) return kNone;
  int chosen = kNone;
  // Starting one above the limit lets a line exactly at that distance still be caught.
  LONG best = distance + 1;
  // The order must match the Target values, since the loop reads entry target - 1. It also settles
  // ties: lower before upper before current.
  const double positions[] = {m_lower, m_upper, m_current};
  for (int target = kLower; target <= kCurrent; ++target) {
    LONG row = 0;
    if (!RowOf(positions[target - 1], &row)) continue;
    const LONG d = std::abs(pt.y - row);
    // A later line wins only when strictly nearer.
    if (d <= distance && d < best) {
      chosen = target;
      best = d;
    }
  }
  return chosen;
}

void CRecordingViewSelectRange::OnDraw(CDC* dc) {
  LockView();
  ShowFirstSection();
  CRecordingViewXY::OnDraw(dc);
  RECT image{};
  if (CalcImageRect(&image)) {
    const CPoint scroll = GetScrollPosition();
    // The current position is drawn last and so covers a bound in the same row.
    const struct {
      double position;
      COLORREF colour;
    } lines[] = {{m_lower, kBoundColour}, {m_upper, kBoundColour}, {m_current, kCurrentColour}};
    for (const auto& line : lines) {
      LONG row = 0;
      if (!RowOf(line.position, &row)) continue;
      DrawOverlayLine(dc->GetSafeHdc(), POINT{image.left + scroll.x, row + scroll.y},
                      POINT{image.right + scroll.x, row + scroll.y}, line.colour, 1);
    }
  }
  UnlockView();
}

LRESULT CRecordingViewSelectRange::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const POINT pt{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  CRecordingDocument* document = GetRecordingDocument();
  const BOOL scanning = document && document->IsLiveScanRunning();
  switch (message) {
    case WM_LBUTTONDOWN: {
      // No drag can start during a live scan. A caught line jumps to the pointer's row at once,
      // without waiting for a move.
      const int target = scanning ? kNone : LineNear(pt, kCatchDistance);
      double position = 0;
      if (target != kNone && PositionAt(pt.y, &position)) {
        PositionOf(target) = position;
        m_drag = target;
        ::SetCapture(m_hWnd);
        Redraw();
      }
      return 0;
    }
    // The line cursor appears within 19 pixels, one less than a press accepts, so outside a scan
    // it shows only where a press would catch a line.
    case WM_MOUSEMOVE: {
      if (scanning) return 0;
      ::SetCursor(m_drag != kNone || LineNear(pt, kCatchDistance - 1) != kNone
                      ? ::LoadCursor(YREL_THIS_MODULE(), MAKEINTRESOURCE(kLineCursor))
                      : ::LoadCursor(nullptr, IDC_ARROW));
      double position = 0;
      if ((wParam & MK_LBUTTON) && m_drag != kNone && PositionAt(pt.y, &position)) {
        PositionOf(m_drag) = position;
        // Keeps lower at or below upper by the same rule as the setters: the dragged bound pushes
        // the other.
        if (m_drag == kLower && m_lower > m_upper) m_upper = m_lower;
        if (m_drag == kUpper && m_upper < m_lower) m_lower = m_upper;
        Redraw();
      }
      return 0;
    }
    case WM_LBUTTONUP:
      // Not tied to the scan state, so a drag that was under way when a scan began still ends and
      // reports. The target is cleared first, so GetDragTarget already gives kNone during the
      // report.
      if (m_drag != kNone) {
        m_drag = kNone;
        OnRangeChanged();
        if (::GetCapture() == m_hWnd) ::ReleaseCapture();
      }
      return 0;
    case WM_SETCURSOR:
      return 0;
    default:
      break;
  }
  return CRecordingViewXY::WindowProc(message, wParam, lParam);
}
