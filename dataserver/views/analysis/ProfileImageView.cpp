/*
 * Draws the image pane with the profile line's markers and, on request, the diagram over the
 * image, and turns mouse input into notices to the parent window. The line is not kept here: it is
 * read afresh from overlay element 0 whenever it is needed. GetMarkerPoints and DiagramInImage
 * compute in image pixels, and KnotScale supplies the factors to window pixels at drawing time.
 * Both sample at m_plane and m_time, so the slice positions must be set before painting. m_pressed
 * links the mouse messages: button-down sets it, moves test it and button-up clears it.
 */
#include "dataserver/views/analysis/ProfileImageView.h"

#include <algorithm>
#include <cmath>

#include "dataserver/display/ImageDisplay.h"
#include "dataserver/document/ImageWindowBars.h"
#include "dataserver/toolbars/bars/AspectRatioDialogBar.h"
#include "dataserver/toolbars/measure/ProfileDialogBar.h"
#include "dataserver/toolbars/window/ImageWindowBars.h"
#include "dataserver/views/analysis/ChannelColours.h"
#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/image/ImageGeometry.h"
#include "platform/afx/Dc.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"
#include "platform/win/WindowMessages.h"

IMPLEMENT_DYNCREATE(CProfileImageView, CRecordingViewXY)

CVectorOverlay* CProfileImageView::Overlay() const {
  CImageDisplay* display = GetBoundDisplay();
  CImageDataStore* store = QueryRecording();
  if (!display || !store) return nullptr;
  // A failed cast gives null just as a missing display or store does, so callers need one test for
  // all three cases.
  return dynamic_cast<CVectorOverlay*>(display->GetImageOverlay(store, TRUE).Get());
}

// The output is reset first, so on FALSE the caller holds type 0 and no knots. The mouse-move code
// ignores the result and compares two such lines, which relies on this.
BOOL CProfileImageView::GetLineKnots(ProfileLine* line) const {
  *line = ProfileLine();
  const CVectorOverlay* overlay = Overlay();
  if (!overlay || overlay->GetElementCount() < 1) return FALSE;
  line->type = overlay->GetElementType(0);
  OverlayPoint knot{};
  // The knots are not counted beforehand; the loop ends at the first index the overlay refuses.
  for (int k = 0; overlay->GetElementKnot(0, k, &knot); ++k) line->knots.push_back(CDoublePoint{knot.x, knot.y});
  return TRUE;
}

// The distances are stored as given, without a range check. GetMarkerPoints limits them to the
// samples of a poly-line or curve, while on a straight line a distance beyond the end lands beyond
// the end.
void CProfileImageView::SetMarkers(BOOL show1, BOOL show2, double distance1, double distance2) {
  m_showMarker1 = show1, m_showMarker2 = show2, m_distance1 = distance1, m_distance2 = distance2;
  if (m_hWnd) ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

BOOL CProfileImageView::GetMarkerPoints(POINT* marker1, POINT* marker2) const {
  ProfileLine line;
  CImageDataStore* store = QueryRecording();
  if (!store || !GetLineKnots(&line) || line.knots.size() < 2) return FALSE;
  const IRecordingGeometry& g = Geometry();
  const double distances[2] = {m_distance1, m_distance2};
  POINT* points[2] = {marker1, marker2};
  if (line.type == kProfilePolyLine || line.type == kProfileCurve) {
    ProfilePlacement placement;
    placement.plane = m_plane, placement.time = m_time;
    placement.verticalZ = IsProfileVerticalAxisZ(g.IsZScan(), g.GetLineCount(), g.GetPlaneCount(), g.GetTimeCount());
    placement.ratio = ProfileZRatio(placement.verticalZ, g.GetVoxelSizeX(), g.GetVoxelSizeZ());
    ProfileSamples samples;
    // Channel 0 is sampled for its positions only; the values go unused. A spacing of zero or less
    // is refused because the distance is divided by it below.
    if (!SampleProfile(store, 0, line, placement, TRUE, TRUE, &samples) || samples.xs.empty() || samples.spacing <= 0)
      return FALSE;
    const int count = static_cast<int>(samples.xs.size());
    for (int m = 0; m < 2; ++m) {
      // With a spacing of 0.5 µm a distance of 1.7 µm gives 3.4, hence sample 3. Distances off
      // either end take the first or last sample.
      const int i = std::clamp(static_cast<int>(distances[m] / samples.spacing), 0, count - 1);
      const size_t k = static_cast<size_t>(i);
      // SampleProfile multiplied the knot's y by the ratio to get planes, and this division undoes
      // it: with ratio 0.25 a knot at y 100 was sampled at z 25 and comes back as 100.
      const double y = placement.verticalZ ? samples.zs[k] / placement.ratio : samples.ys[k];
      *points[m] = POINT{static_cast<LONG>(samples.xs[k]), static_cast<LONG>(y)};
    }
    return TRUE;
  }
  const CDoublePoint a = line.knots[0], b = line.knots[1];
  const double dx = b.x - a.x, dy = b.y - a.y;
  // The length is physical while dx and dy are pixels, so distance / length is the fraction of the
  // line to walk. With 0.1 µm pixels, dx 30 and dy 40 give 5 µm, and a distance of 2.5 µm lies 15
  // across and 20 down from the first knot.
  const double length = std::sqrt(std::pow(g.GetVoxelSizeX() * dx, 2) + std::pow(g.GetVoxelSizeY() * dy, 2));
  const bool placed = (std::fabs(dx) >= 0.001 || std::fabs(dy) >= 0.001) && length > 1e-10;
  for (int m = 0; m < 2; ++m)
    *points[m] = placed ? POINT{static_cast<LONG>(a.x + dx * distances[m] / length),
                                static_cast<LONG>(a.y + dy * distances[m] / length)}
                        : POINT{-1000, -1000};
  return TRUE;
}

std::vector<CProfileImageView::Drawing> CProfileImageView::DiagramInImage() const {
  std::vector<Drawing> drawings;
  ProfileLine line;
  CImageDataStore* store = QueryRecording();
  const CProfileDialogBar* bar = GetBar<CProfileDialogBar>(kBarProfile);
  if (!store || !bar || !GetLineKnots(&line) || !IsStraightProfileType(line.type) || line.knots.size() < 2)
    return drawings;
  const IRecordingGeometry& g = Geometry();
  ProfilePlacement placement;
  placement.plane = m_plane, placement.time = m_time;
  placement.verticalZ = IsProfileVerticalAxisZ(g.IsZScan(), g.GetLineCount(), g.GetPlaneCount(), g.GetTimeCount());
  placement.ratio = ProfileZRatio(placement.verticalZ, g.GetVoxelSizeX(), g.GetVoxelSizeZ());
  const double r = placement.ratio;
  // K counts data rows, planes or lines, whereas knots count shown rows. The factor r converts
  // from shown to data rows, and dividing by r converts back.
  const double W = g.GetSamplesPerLine(), K = placement.verticalZ ? g.GetPlaneCount() : g.GetLineCount();
  // Z images are shown stretched by the x-z bar's factor; the box's short
  // side is half the smaller shown extent (integer halving).
  double c = 1;
  if (placement.verticalZ && g.GetVoxelSizeZ() > 1e-10)
    if (CImageWindowBars* bars = GetBars(); bars && bars->AspectXZ() && bars->AspectXZ()->m_ratio > 1e-10)
      c = bars->AspectXZ()->m_ratio;
  // For example, 512 samples across and 40 planes with r 0.25 and c 1 show 160 rows, so S is 80.
  // An extent of 101 gives 50.
  const double S = static_cast<double>(static_cast<long long>(std::floor(std::min(W, K * c / r))) / 2);
  // The ends clipped to the data, edge by edge.
  double x0 = line.knots[0].x, y0 = line.knots[0].y * r, x1 = line.knots[1].x, y1 = line.knots[1].y * r;
  // Each call cuts the line at one edge and changes the end points in place, so the next call sees
  // the line already shortened. FALSE means both ends lie beyond that edge and nothing is left to
  // draw. A line from (-10, 0) to (30, 40) cut at x = 0 has f = 0.75 and then starts at (0, 10).
  auto clip = [&](bool onX, double limit, bool below) {
    auto outside = [&](double x, double y) { return below ? (onX ? x < limit : y < limit) : (onX ? x >= limit : y >= limit); };
    const bool out0 = outside(x0, y0), out1 = outside(x1, y1);
    if (out0 && out1) return false;
    if (!out0 && !out1) return true;
    double& mx = out0 ? x0 : x1;
    double& my = out0 ? y0 : y1;
    const double ox = out0 ? x1 : x0, oy = out0 ? y1 : y0;
    const double f = onX ? (limit - ox) / (mx - ox) : (limit - oy) / (my - oy);
    const double nx = ox + (mx - ox) * f, ny = oy + (my - oy) * f;
    // The coordinate on the edge is set to the limit itself, so rounding in f cannot leave the end
    // slightly off it. Both new values are computed before this line because mx and my refer to
    // the end being overwritten.
    mx = onX ? limit : nx, my = onX ? ny : limit;
    return true;
  };
  if (!clip(true, 0, true) || !clip(true, W, false) || !clip(false, 0, true) || !clip(false, K, false)) return drawings;
  // Clipping was done in data rows; from here on y is in knot units again, like the result.
  y0 /= r, y1 /= r;
  const double dx = x1 - x0, dy = y1 - y0;
  if (std::fabs(dx) < 1e-10 && std::fabs(dy) < 1e-10) return drawings;
  const double L = std::sqrt(dx * dx + dy * dy);
  const double ux = dx / L, uy = dy / L;
  // Across the line towards the top of the image; for a vertical line to
  // its left when it runs down, to its right when it runs up.
  double nx = 0, ny = 0;
  // The normal has length 1, so S and the sample heights can be multiplied onto it directly. Image
  // y grows downwards: horizontal lines running right or left both get (0, -1), which is up.
  if (std::fabs(dx) < 1e-10) nx = -uy, ny = 0;
  else if (ux > 0) nx = uy, ny = -ux;
  else nx = -uy, ny = ux;
  const double cx = W / 2, cy = K / r / 2;
  // This is the signed way along the normal from the line to the image centre, less half the box,
  // which puts the box evenly around the centre. For a 512 by 512 image, S 256 and a horizontal
  // line at y 400 it is 144 - 128 = 16: the baseline lies at y 384 and the opposite side at 128.
  const double across = (cx - x0) * nx + (cy - y0) * ny - S / 2;
  const double bx = x0 + nx * across, by = y0 + ny * across;
  const double range = store->GetLargestDataType() == kImageType12Bit ? 4096 : 256;
  const std::vector<COLORREF> colours = ChannelDisplayColours(store, g.GetChannelCount());
  for (int c : ProfileChannels(g.IsLambdaStack(), 0, colours)) {
    ProfileSamples samples;
    // A channel that cannot be sampled is left out and the others are still drawn. At least two
    // samples are needed because the step below divides by n - 1.
    if (!SampleProfile(store, c, line, placement, FALSE, TRUE, &samples) || samples.values.size() < 2) continue;
    Drawing d;
    d.colour = colours[static_cast<size_t>(c)];
    const double n = static_cast<double>(samples.values.size());
    for (size_t i = 0; i < samples.values.size(); ++i) {
      // The samples are spread evenly over the clipped length, the first and last falling on the
      // box's short sides: 51 samples over 100 pixels lie 2 apart. A value of half the range rises
      // half of S.
      const double along = static_cast<double>(i) * L / (n - 1), up = samples.values[i] * S / range;
      d.points.push_back(CDoublePoint{bx + ux * along + nx * up, by + uy * along + ny * up});
    }
    drawings.push_back(std::move(d));
  }
  // The box comes last and is therefore drawn over the curves; it is added even when no channel
  // gave one. Repeating b0 closes the outline, since Polyline does not join the last point to the
  // first.
  Drawing box;
  box.colour = bar->GetDrawingColor();
  const CDoublePoint b0{bx, by}, b1{bx + ux * L, by + uy * L};
  box.points = {b0, b1, {b1.x + nx * S, b1.y + ny * S}, {b0.x + nx * S, b0.y + ny * S}, b0};
  drawings.push_back(std::move(box));
  return drawings;
}

BOOL CProfileImageView::KnotScale(RECT* image, double* sx, double* sy) const {
  if (!QueryRecording() || !CalcImageRect(image)) return FALSE;
  const IRecordingGeometry& g = Geometry();
  // Knots are pixels of the shown image: a z image shows its planes
  // vertically, scaled by vz / vx.
  const BOOL z = IsProfileVerticalAxisZ(g.IsZScan(), g.GetLineCount(), g.GetPlaneCount(), g.GetTimeCount());
  // 40 planes with a ratio of 0.25 count as 160 rows, the unit the knots use. Refusing zero
  // extents below protects the two divisions.
  const double rows = z ? g.GetPlaneCount() / ProfileZRatio(z, g.GetVoxelSizeX(), g.GetVoxelSizeZ()) : g.GetLineCount();
  if (g.GetSamplesPerLine() <= 0 || rows <= 0) return FALSE;
  *sx = double(image->right - image->left) / g.GetSamplesPerLine();
  *sy = double(image->bottom - image->top) / rows;
  return TRUE;
}

void CProfileImageView::DrawPolylines(HDC dc, const std::vector<Drawing>& drawings) const {
  RECT image{};
  double sx = 1, sy = 1;
  if (!dc || !KnotScale(&image, &sx, &sy)) return;
  for (const Drawing& d : drawings) {
    std::vector<POINT> window;
    for (const CDoublePoint& p : d.points)
      window.push_back(POINT{static_cast<LONG>(image.left + p.x * sx), static_cast<LONG>(image.top + p.y * sy)});
    HPEN pen = CreatePen(PS_SOLID, 1, d.colour);
    HGDIOBJ old = SelectObject(dc, pen);
    Polyline(dc, window.data(), static_cast<int>(window.size()));
    // The old pen goes back first, because GDI does not delete a pen that is still selected into a
    // device context.
    SelectObject(dc, old);
    DeleteObject(pen);
  }
}

void CProfileImageView::OnDraw(CDC* dc) {
  // The base paints the image first, so that the diagram and then the markers lie on top of it.
  CRecordingViewXY::OnDraw(dc);
  if (dc) {
    const CProfileDialogBar* bar = GetBar<CProfileDialogBar>(kBarProfile);
    if (bar && bar->IsDiagramInImage()) DrawPolylines(dc->GetSafeHdc(), DiagramInImage());
  }
  POINT points[2]{};
  RECT image{};
  double sx = 1, sy = 1;
  if (!dc || (!m_showMarker1 && !m_showMarker2) || !KnotScale(&image, &sx, &sy) ||
      !GetMarkerPoints(&points[0], &points[1]))
    return;
  // Marker 1 red, marker 2 blue: a stroke from the marker six pixels to the right.
  const COLORREF colours[2] = {RGB(255, 0, 0), RGB(0, 0, 255)};
  const BOOL shown[2] = {m_showMarker1, m_showMarker2};
  HDC hdc = dc->GetSafeHdc();
  // The markers are as wide as the line the bar draws.
  const CProfileDialogBar* bar = GetBar<CProfileDialogBar>(kBarProfile);
  // Without a bar or with a width of zero or less the markers are still drawn, one pixel wide.
  const int width = bar && bar->GetLineWidth() > 0 ? bar->GetLineWidth() : 1;
  for (int m = 0; m < 2; ++m) {
    if (!shown[m]) continue;
    // The points are whole image pixels, so an enlarged image moves the marker in steps: at scale
    // 2 and a left edge of 10, pixel 15 is drawn at 40. The stroke's six pixels are window pixels
    // and do not grow with the image.
    const POINT at{static_cast<LONG>(image.left + points[m].x * sx), static_cast<LONG>(image.top + points[m].y * sy)};
    const POINT stroke[2] = {at, POINT{at.x + 6, at.y}};
    HPEN pen = CreatePen(PS_SOLID, width, colours[m]);
    HGDIOBJ old = SelectObject(hdc, pen);
    Polyline(hdc, stroke, 2);
    SelectObject(hdc, old);
    DeleteObject(pen);
  }
}

void CProfileImageView::RedrawDiagramInImage() {
  // The curves and their box follow the line across the whole image, not
  // only where the line itself changed.
  const CProfileDialogBar* bar = GetBar<CProfileDialogBar>(kBarProfile);
  if (m_hWnd && bar && bar->IsDiagramInImage()) ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

// Sent, the notice has been handled by the parent before this returns, which keeps the other panes
// in step with the drag. Posted, it waits in the queue until the current message is done. Without
// a window or parent nothing happens.
void CProfileImageView::NotifyLineChanged(BOOL post) {
  HWND parent = m_hWnd ? ::GetParent(m_hWnd) : nullptr;
  if (!parent) return;
  if (post) ::PostMessage(parent, WM_COMMAND, kCmdLineChanged, reinterpret_cast<LPARAM>(m_hWnd));
  else ::SendMessage(parent, WM_COMMAND, kCmdLineChanged, reinterpret_cast<LPARAM>(m_hWnd));
}

LRESULT CProfileImageView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The cast to SHORT keeps the sign: left of or above the client area the coordinates are
  // negative, and 0xFFF6 must read as -10, not 65526.
  const POINT pt{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
  switch (message) {
    case WM_LBUTTONDOWN: {
      RECT image{};
      // Only overlay editing changes the line.
      m_pressed = GetMouseMode() == kProfileMouseMode && CalcImageRect(&image) && ::PtInRect(&image, pt);
      const LRESULT result = CRecordingViewXY::WindowProc(message, wParam, lParam);
      CVectorOverlay* overlay = Overlay();
      CImageDisplay* display = GetBoundDisplay();
      CImageDataStore* store = QueryRecording();
      OverlayPoint second{};
      // A knot in element 1 shows that the base handler has just begun a second line beside the
      // old one. The press is then replayed: released, the overlay emptied, and pressed again at
      // the same point, so that the new line becomes element 0, the one GetLineKnots reads.
      if (m_pressed && overlay && display && store && overlay->GetElementKnot(1, 0, &second)) {
        // The new line is always the only element.
        display->OnLButtonUp(store, pt.x, pt.y);
        overlay->RemoveAllElements();
        display->OnLButtonDown(store, pt.x, pt.y);
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
      }
      return result;
    }
    case WM_MOUSEMOVE: {
      // The line must be read before the base handler runs, since that is where the drag changes
      // it.
      ProfileLine before;
      GetLineKnots(&before);
      const LRESULT result = CRecordingViewXY::WindowProc(message, wParam, lParam);
      // The button state is tested as well as m_pressed, so a flag left set by a button-up that
      // never arrived here sends no notices.
      if (!m_pressed || !(wParam & MK_LBUTTON)) return result;
      ProfileLine after;
      GetLineKnots(&after);
      // The sizes are compared before std::equal, which reads as many knots from the second list
      // as the first one has.
      const bool moved = before.type != after.type || before.knots.size() != after.knots.size() ||
                         !std::equal(before.knots.begin(), before.knots.end(), after.knots.begin(),
                                     [](const CDoublePoint& a, const CDoublePoint& b) { return a.x == b.x && a.y == b.y; });
      // Diagram and table follow the line while it is dragged.
      if (moved) {
        NotifyLineChanged(FALSE);
        RedrawDiagramInImage();
      }
      return result;
    }
    case WM_LBUTTONUP: {
      const LRESULT result = CRecordingViewXY::WindowProc(message, wParam, lParam);
      // The flag is cleared before the notice goes out, so IsPressed already answers FALSE when
      // the parent handles it. The notice goes out even if the line did not change.
      const BOOL pressed = m_pressed;
      m_pressed = FALSE;
      if (pressed) {
        NotifyLineChanged(TRUE);
        RedrawDiagramInImage();
      }
      return result;
    }
    default: break;
  }
  return CRecordingViewXY::WindowProc(message, wParam, lParam);
}

BOOL CProfileImageView::DrawToMetafile(CDC* dc, int item, const RECT* rect, double scaleX, double scaleY) {
  if (item != 0 || !dc || !rect) return FALSE;
  if (!IsMetafileDC(dc->GetSafeHdc())) return CRecordingViewXY::DrawToMetafile(dc, item, rect, scaleX, scaleY);
  RECT image{};
  // The order matters: DrawMetafileStrip fills in the rectangle that the picture is then fitted
  // into.
  return DrawMetafileStrip(dc, *rect, &image) && DrawRenderingFitted(dc, image);
}
