/*
 * Stores the rectangle as two opposite corners in image metres and does its sizing in the turned
 * system, where width and height are plain differences; ToFrame leads in and FromFrame back.
 * HandlePoints derives the grab points from the corners on each call, so HitTest and Lines work
 * from the same geometry. A mouse gesture runs Press, Drag, Release: Press stores the handle in
 * m_active, which decides what Drag changes and which call Release makes. Drag alters only this
 * object; the target hears of the result at Release, or when crop is switched.
 */
#include "dataserver/views/modes/ScanAreaFrame.h"

#include <algorithm>
#include <cmath>

#include "dataserver/views/modes/ScanAreaTarget.h"

namespace {

// A length in metres: the floor for voxel sizes, the smallest frame accepted from the scan and the
// shortest pointer distance that still gives an angle.
constexpr double kTiny = 1e-10;
constexpr double kPi = 3.14159265358979323846;

double Radians(double degrees) { return degrees * (kPi / 2) / 90; }
double Degrees(double radians) { return radians * 90 / (kPi / 2); }

double Distance(FramePoint a, FramePoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Perpendicular when the foot lies between the ends, else to the nearer end.
double DistanceToSegment(FramePoint p, FramePoint a, FramePoint b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length2 = dx * dx + dy * dy;
  // Both sides are squared lengths, hence the squared limit; a segment shrunk to a point would
  // otherwise divide by zero below.
  if (length2 < kTiny * kTiny) return Distance(p, a);
  // The foot's position as a fraction of the segment. For a = (0,0), b = (10,0), p = (4,3) it is
  // 0.4, and the cross product 30 over length 10 gives the distance 3.
  const double s = ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2;
  if (s <= 0) return Distance(p, a);
  if (s >= 1) return Distance(p, b);
  return std::fabs((p.x - a.x) * dy - (p.y - a.y) * dx) / std::sqrt(length2);
}

FramePoint Mid(FramePoint a, FramePoint b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

}  // namespace

// The two turns run in opposite senses, so with angle equal to the scan rotation they cancel and
// the frame lies parallel to the image. The offset is subtracted between them, so it is measured
// along the stage axes, not the frame's.
FramePoint CScanAreaFrame::ToFrame(FramePoint p, double angle, double ox, double oy) const {
  const double qx = p.x - m_image.samples * m_image.voxelX / 2;
  const double qy = p.y - m_image.lines * m_image.voxelY / 2;
  const double r = Radians(m_image.scanRotation), a = Radians(angle);
  const double u = std::cos(r) * qx + std::sin(r) * qy + m_image.originX - ox;
  const double v = std::cos(r) * qy - std::sin(r) * qx + m_image.originY - oy;
  return {std::cos(a) * u - std::sin(a) * v, std::sin(a) * u + std::cos(a) * v};
}

// Undoes ToFrame step by step in reverse order; a point comes back unchanged only when angle and
// offsets are the same in both calls.
FramePoint CScanAreaFrame::FromFrame(FramePoint f, double angle, double ox, double oy) const {
  const double r = Radians(m_image.scanRotation), a = Radians(angle);
  const double u = std::cos(a) * f.x + std::sin(a) * f.y - m_image.originX + ox;
  const double v = std::cos(a) * f.y - std::sin(a) * f.x - m_image.originY + oy;
  const double qx = std::cos(r) * u - std::sin(r) * v;
  const double qy = std::sin(r) * u + std::cos(r) * v;
  return {qx + m_image.samples * m_image.voxelX / 2, qy + m_image.lines * m_image.voxelY / 2};
}

void CScanAreaFrame::FrameCorners(FramePoint* low, FramePoint* high) const {
  const FramePoint a = ToFrame(m_corner1, m_rotation, 0, 0), b = ToFrame(m_corner2, m_rotation, 0, 0);
  // Sorted because the stored corners may be any opposite pair once seen through the frame
  // rotation; callers can rely on low <= high.
  if (low) *low = {std::min(a.x, b.x), std::min(a.y, b.y)};
  if (high) *high = {std::max(a.x, b.x), std::max(a.y, b.y)};
}

double CScanAreaFrame::Width() const {
  FramePoint low, high;
  FrameCorners(&low, &high);
  return high.x - low.x;
}

double CScanAreaFrame::Height() const {
  FramePoint low, high;
  FrameCorners(&low, &high);
  return high.y - low.y;
}

// The smallest half extent a drag may leave, and the divisor in Lines, so it must stay above zero
// even when the voxel size is 0.
double CScanAreaFrame::MinX() const { return std::max(m_image.voxelX, kTiny); }
double CScanAreaFrame::MinY() const { return std::max(m_image.voxelY, kTiny); }

// Uses the current m_rotation, so a new rotation has to be stored before this call.
void CScanAreaFrame::SetFrameCorners(FramePoint low, FramePoint high) {
  m_corner1 = FromFrame(low, m_rotation, 0, 0);
  m_corner2 = FromFrame(high, m_rotation, 0, 0);
}

void CScanAreaFrame::SetCropOn(BOOL on) {
  const double w = m_image.voxelX * m_image.samples, h = m_image.voxelY * m_image.lines;
  if (on) {
    m_cropOn = TRUE;
    if (!m_hasFrame) {
      // Starting from the scan rotation makes the first frame upright in the image. With w = 400
      // the corners lie at 100 and 300, and the reference width is 200.
      m_rotation = m_image.scanRotation;
      m_corner1 = {w * 0.25, h * 0.25};
      m_corner2 = {w * 0.75, h * 0.75};
      m_refWidth = m_corner2.x - m_corner1.x;
      m_refHeight = m_corner2.y - m_corner1.y;
      m_hasFrame = TRUE;
    }
    ApplyFrame(TRUE, FALSE);
    if (m_target) m_target->BeginScanArea(0);
    return;
  }
  m_cropOn = FALSE;
  m_active = kFrameNone;
  // The whole image goes out as the scan's area; the frame comes back when
  // crop is switched on again.
  const FramePoint saved1 = m_corner1, saved2 = m_corner2;
  // ApplyFrame reads the member corners, so they are replaced for the call and put back after it.
  // The rectangle sent has the image's size and centre but keeps the frame's rotation.
  const FramePoint centre = ToFrame({w / 2, h / 2}, m_rotation, 0, 0);
  m_corner1 = FromFrame({centre.x - w / 2, centre.y - h / 2}, m_rotation, 0, 0);
  m_corner2 = FromFrame({centre.x + w / 2, centre.y + h / 2}, m_rotation, 0, 0);
  ApplyFrame(FALSE, FALSE);
  m_corner1 = saved1;
  m_corner2 = saved2;
}

BOOL CScanAreaFrame::SetFrameFromScan(double rotation, double ox, double oy, double width, double height) {
  if (width < kTiny || height < kTiny || !m_cropOn) return FALSE;
  m_rotation = rotation;
  m_offsetX = ox;
  m_offsetY = oy;
  m_refWidth = width;
  m_refHeight = height;
  // FromFrame adds the offset back, so the frame's centre lands on stage position (ox, oy). The
  // target is not called from here, as the values come from its side.
  m_corner1 = FromFrame({-width / 2, -height / 2}, rotation, ox, oy);
  m_corner2 = FromFrame({width / 2, height / 2}, rotation, ox, oy);
  m_hasFrame = TRUE;
  return TRUE;
}

BOOL CScanAreaFrame::ResetFrame() {
  const BOOL wasOn = m_cropOn;
  m_cropOn = FALSE;
  m_active = kFrameNone;
  m_corner1 = m_corner2 = FramePoint{0, 0};
  m_hasFrame = FALSE;
  return wasOn;
}

void CScanAreaFrame::ApplyFrame(BOOL start, BOOL final) {
  if (!m_target) return;
  const FramePoint a = ToFrame(m_corner1, m_rotation, 0, 0), b = ToFrame(m_corner2, m_rotation, 0, 0);
  // At angle 0 the points are plain stage coordinates, which give the centre; the size must come
  // from the turned points a and b, where the sides are parallel to the axes.
  const FramePoint sa = ToFrame(m_corner1, 0, 0, 0), sb = ToFrame(m_corner2, 0, 0, 0);
  m_target->SetScanArea(0, m_rotation, (sa.x + sb.x) / 2, (sa.y + sb.y) / 2, std::fabs(b.x - a.x),
                        std::fabs(b.y - a.y), start, final);
}

CScanAreaFrame::Handles CScanAreaFrame::HandlePoints() const {
  FramePoint low, high;
  FrameCorners(&low, &high);
  const double cx = (low.x + high.x) / 2, cy = (low.y + high.y) / 2;
  const double w = high.x - low.x, h = high.y - low.y;
  auto back = [this](double x, double y) { return FromFrame({x, y}, m_rotation, 0, 0); };
  Handles out;
  out.corner[0] = back(low.x, low.y);
  out.corner[1] = back(high.x, low.y);
  out.corner[2] = back(high.x, high.y);
  out.corner[3] = back(low.x, high.y);
  out.centre = back(cx, cy);
  // The outer points lie half a frame size beyond the sides, so each centre line is twice as long
  // as the frame. With low.y = 10 and high.y = 30 they are at 0 and 40.
  out.outer[0] = back(cx, low.y - h / 2);
  out.outer[1] = back(cx, high.y + h / 2);
  out.outer[2] = back(low.x - w / 2, cy);
  out.outer[3] = back(high.x + w / 2, cy);
  out.edge[0] = back(low.x, cy);
  out.edge[1] = back(high.x, cy);
  out.edge[2] = back(cx, low.y);
  out.edge[3] = back(cx, high.y);
  return out;
}

// Later stages may override earlier ones: centre, arms, edge midpoints, corners, and last the
// interior as a move. Distances are taken along the image axes, also for a turned frame.
int CScanAreaFrame::HitTest(FramePoint p, double t, BOOL edgeSizing) const {
  if (!m_cropOn || !m_hasFrame || m_image.samples <= 0 || m_image.lines <= 0) return kFrameNone;
  const Handles h = HandlePoints();
  double best = 1000000;
  auto near = [&p](FramePoint q, double limit) {
    return std::fabs(p.x - q.x) <= limit && std::fabs(p.y - q.y) <= limit;
  };
  int result = near(h.centre, t) ? kFrameCentre : kFrameNone;

  // Arms: beside the centre line across them, so the centre itself stays a move.
  const struct {
    int handle;
    FramePoint end, acrossFrom, acrossTo;
  } arms[] = {{kFrameArmTop, h.outer[0], h.outer[2], h.outer[3]},
              {kFrameArmBottom, h.outer[1], h.outer[2], h.outer[3]},
              {kFrameArmLeft, h.outer[2], h.outer[0], h.outer[1]},
              {kFrameArmRight, h.outer[3], h.outer[0], h.outer[1]}};
  for (const auto& arm : arms) {
    const double d = DistanceToSegment(p, h.centre, arm.end);
    // Near the centre more than one arm can be within tolerance; best keeps the closest.
    if (d <= t && DistanceToSegment(p, arm.acrossFrom, arm.acrossTo) > t && d < best) {
      result = arm.handle;
      best = d;
    }
  }

  if (edgeSizing) {
    const struct {
      int handle;
      FramePoint at;
    } edges[] = {{kFrameEdgeLeft, h.edge[0]}, {kFrameEdgeTop, h.edge[2]}, {kFrameEdgeRight, h.edge[1]},
                 {kFrameEdgeBottom, h.edge[3]}};
    for (const auto& edge : edges)
      if (near(edge.at, 2 * t)) {
        // Replaces an arm without comparing distances, because the edge midpoints lie on the arms
        // and would otherwise be hard to grab.
        result = edge.handle;
        best = std::min(std::fabs(p.x - edge.at.x), std::fabs(p.y - edge.at.y));
      }
  }

  for (int corner = 0; corner < 4; ++corner) {
    const double dx = std::fabs(p.x - h.corner[corner].x), dy = std::fabs(p.y - h.corner[corner].y);
    // A corner beats an earlier hit when it is closer along at least one axis. The loop index
    // doubles as the handle value, so the order in HandlePoints must match the enum.
    if (dx <= t && dy <= t && (dx < best || dy < best)) {
      if (corner == kFrameCornerD) return kFrameCornerD;
      result = corner;
      best = std::min(dx, dy);
    }
  }

  // Arms turn the frame only outside it or within t of its sides; deeper inside, a hit on an arm
  // becomes a move. Edge and corner hits skip this step.
  if (result == kFrameNone || (result >= kFrameArmTop && result <= kFrameArmRight)) {
    FramePoint low, high;
    FrameCorners(&low, &high);
    const FramePoint f = ToFrame(p, m_rotation, 0, 0);
    if (result == kFrameNone) {
      if (f.x >= low.x && f.x < high.x && f.y >= low.y && f.y < high.y) result = kFrameCentre;
    } else if (f.x > low.x + t && f.x < high.x - t && f.y > low.y + t && f.y < high.y - t) {
      result = kFrameCentre;
    }
  }
  return result;
}

BOOL CScanAreaFrame::Press(FramePoint p, double tolerance, BOOL edgeSizing) {
  m_active = HitTest(p, tolerance, edgeSizing);
  m_last = p;
  return m_active != kFrameNone;
}

BOOL CScanAreaFrame::Drag(FramePoint m) {
  if (!m_cropOn || m_active == kFrameNone || m_image.samples <= 0 || m_image.lines <= 0) return FALSE;
  if (m_active == kFrameCentre) {
    const double dx = m.x - m_last.x, dy = m.y - m_last.y;
    // Shifting both corners equally in image metres leaves size and rotation alone. m_last
    // advances each time, so every call adds only the newest step.
    m_corner1 = {m_corner1.x + dx, m_corner1.y + dy};
    m_corner2 = {m_corner2.x + dx, m_corner2.y + dy};
    m_last = m;
    return TRUE;
  }
  FramePoint low, high;
  FrameCorners(&low, &high);
  const FramePoint centre{(low.x + high.x) / 2, (low.y + high.y) / 2};
  double halfW = (high.x - low.x) / 2, halfH = (high.y - low.y) / 2;
  const FramePoint f = ToFrame(m, m_rotation, 0, 0);

  if (m_active >= kFrameCornerA && m_active <= kFrameCornerD) {
    // Sizing is about the fixed centre, so the opposite corner moves too. The reference size sets
    // the ratio: at 200 x 100, half extents of 50 and 40 become 80 and 40. Edge drags leave the
    // reference as it is.
    halfW = std::max(std::fabs(f.x - centre.x), MinX());
    halfH = std::max(std::fabs(f.y - centre.y), MinY());
    // The follower only grows, so the one-voxel minimum holds for both.
    if (halfH * m_refWidth >= halfW * m_refHeight)
      halfW = halfH * m_refWidth / m_refHeight;
    else
      halfH = halfW * m_refHeight / m_refWidth;
  } else if (m_active >= kFrameArmTop && m_active <= kFrameArmRight) {
    const FramePoint c = Mid(m_corner1, m_corner2);
    // At the centre the pointer has no direction, so the old rotation stays.
    if (std::fabs(m.x - c.x) < kTiny && std::fabs(m.y - c.y) < kTiny) return FALSE;
    double angle = 0;
    switch (m_active) {
      // Each case measures from its own arm's rest direction, so all four give 0 for a frame
      // upright in the image. Pulling the right arm to (+10, -10) from the centre gives atan2(10,
      // 10), 45 degrees.
      case kFrameArmTop: angle = std::atan2(c.x - m.x, c.y - m.y); break;
      case kFrameArmBottom: angle = std::atan2(m.x - c.x, m.y - c.y); break;
      case kFrameArmLeft: angle = std::atan2(m.y - c.y, c.x - m.x); break;
      default: angle = std::atan2(c.y - m.y, m.x - c.x); break;
    }
    m_rotation = Degrees(angle) + m_image.scanRotation;
    // Frame coordinates change with the rotation, so the centre is mapped again under the new
    // angle; this turns the frame in place. The half extents from the old angle remain valid,
    // being lengths.
    const FramePoint turned = ToFrame(c, m_rotation, 0, 0);
    SetFrameCorners({turned.x - halfW, turned.y - halfH}, {turned.x + halfW, turned.y + halfH});
    return TRUE;
  } else if (m_active == kFrameEdgeLeft || m_active == kFrameEdgeRight) {
    halfW = std::max(std::fabs(f.x - centre.x), MinX());
  } else {
    halfH = std::max(std::fabs(f.y - centre.y), MinY());
  }
  SetFrameCorners({centre.x - halfW, centre.y - halfH}, {centre.x + halfW, centre.y + halfH});
  return TRUE;
}

BOOL CScanAreaFrame::Release() {
  const int handle = m_active;
  // Cleared before the target is called, so no handle is active during the call.
  m_active = kFrameNone;
  if (handle == kFrameNone) return FALSE;
  // Relies on the enum order: corners, centre and arms come before the edges. They send the whole
  // area as final, even if the pointer never moved, while an edge sends only the dimension it
  // sizes.
  if (handle <= kFrameArmRight) {
    ApplyFrame(FALSE, TRUE);
  } else if (m_target && (handle == kFrameEdgeTop || handle == kFrameEdgeBottom)) {
    m_target->SetScanHeight(0, Height());
  } else if (m_target) {
    m_target->SetScanWidth(0, Width());
  }
  return TRUE;
}

FrameCursor CScanAreaFrame::CursorFor(int handle) const {
  if (handle >= kFrameCornerA && handle <= kFrameCornerD) return kFrameCursorCorner;
  if (handle == kFrameCentre) return kFrameCursorMove;
  if (handle >= kFrameArmTop && handle <= kFrameArmRight) return kFrameCursorRotate;
  if (handle < kFrameEdgeLeft || handle > kFrameEdgeBottom) return kFrameCursorArrow;
  // Adding 720 keeps fmod from returning a negative value for moderate negative angles, and 180
  // suffices because a double arrow looks the same half a turn on. A difference of -30 gives 150,
  // so a left edge shows northwest-southeast.
  const double a = std::fmod(m_rotation - m_image.scanRotation + 720, 180);
  const bool across = handle == kFrameEdgeLeft || handle == kFrameEdgeRight;
  if (a > 157.5) return across ? kFrameCursorWestEast : kFrameCursorNorthSouth;
  if (a > 112.5) return across ? kFrameCursorNorthwestSoutheast : kFrameCursorNortheastSouthwest;
  if (a > 67.5) return across ? kFrameCursorNorthSouth : kFrameCursorWestEast;
  if (a > 22.5) return across ? kFrameCursorNortheastSouthwest : kFrameCursorNorthwestSoutheast;
  return across ? kFrameCursorWestEast : kFrameCursorNorthSouth;
}

std::array<FrameLine, 6> CScanAreaFrame::Lines() const {
  const Handles h = HandlePoints();
  const double vx = MinX(), vy = MinY();
  // Metres become pixels per axis, since the voxel sizes in x and y may differ.
  auto pixel = [vx, vy](FramePoint p) { return FramePoint{p.x / vx, p.y / vy}; };
  const FramePoint a = pixel(h.corner[0]), b = pixel(h.corner[1]), c = pixel(h.corner[2]), d = pixel(h.corner[3]);
  // The side a-b has its own colour, so the frame's top stays recognisable after a turn.
  return {FrameLine{a, b, kTopSideColour, 3},
          FrameLine{b, c, kSideColour, 3},
          FrameLine{c, d, kSideColour, 3},
          FrameLine{d, a, kSideColour, 3},
          FrameLine{pixel(h.outer[0]), pixel(h.outer[1]), kSideColour, 1},
          FrameLine{pixel(h.outer[2]), pixel(h.outer[3]), kSideColour, 1}};
}
