/*
 * Turns view settings (target rectangle, two angles, axis scales, data box) into a 3x3 matrix with
 * offsets, and into the inverse of that mapping. Each setter stores its input and then runs
 * Update, which derives everything again from the settings, so the order of setter calls does not
 * affect the result. The projection methods read just the derived values. Serialization carries
 * settings and derived values together and does not run Update after reading, so a loaded record
 * projects with the numbers it holds.
 */
#include "dataserver/topography/SurfaceProjection.h"

#include <algorithm>
#include <cmath>

#include "dataserver/foundation/ParameterArchive.h"

int CSurfaceProjection::SetTargetRect(const RECT& rect) {
  // An empty rectangle has no positive width or height, and Update divides by both.
  if (IsRectEmpty(&rect)) return 0;
  m_targetRect = rect;
  Update();
  return 1;
}

int CSurfaceProjection::SetTipAngle(double degrees) {
  m_tipAngle = degrees;
  Update();
  return 1;
}

int CSurfaceProjection::SetTurnAngle(double degrees) {
  m_turnAngle = degrees;
  Update();
  return 1;
}

int CSurfaceProjection::SetScales(double sx, double sy, double sz) {
  // Written as negated comparisons so that NaN, which fails every comparison, is refused too.
  // Update divides by each scale.
  if (!(sx >= 1e-20) || !(sy >= 1e-20) || !(sz >= 1e-20)) return 0;
  m_scaleX = sx, m_scaleY = sy, m_scaleZ = sz;
  Update();
  return 1;
}

int CSurfaceProjection::SetXRange(double minimum, double maximum) {
  if (!(maximum - minimum >= 1e-20)) return 0;
  m_xMin = minimum, m_xMax = maximum;
  Update();
  return 1;
}

int CSurfaceProjection::SetYRange(double minimum, double maximum) {
  if (!(maximum >= minimum)) return 0;
  m_yMin = minimum, m_yMax = maximum;
  Update();
  return 1;
}

int CSurfaceProjection::SetZRange(double minimum, double maximum) {
  if (!(maximum - minimum >= 1e-20)) return 0;
  m_zMin = minimum, m_zMax = maximum;
  Update();
  return 1;
}

double CSurfaceProjection::XUnitLength() const { return std::hypot(m_matrix[kX][0], m_matrix[kY][0]); }

// The depth row is left out, so foreshortening shows: at turn 0 and tip 20 a y unit keeps sin 20,
// about 0.34, of its scaled length.
double CSurfaceProjection::YUnitLength() const { return std::hypot(m_matrix[kX][1], m_matrix[kY][1]); }

void CSurfaceProjection::Update() {
  // Radians per degree: acos(0) is a quarter turn.
  const double k = std::acos(0.0) / 90.0;
  const double t = m_turnAngle * k, r = m_tipAngle * k;
  // Rows are screen x, depth and screen y; columns are data x, y and z. The rows are orthonormal,
  // which lets the transpose serve as inverse below.
  const double rotation[3][3] = {{std::cos(t), std::sin(t), 0},
                                 {std::sin(t) * std::cos(r), -std::cos(t) * std::cos(r), std::sin(r)},
                                 {std::sin(t) * std::sin(r), -std::cos(t) * std::sin(r), -std::cos(r)}};
  const double scales[3] = {m_scaleX, m_scaleY, m_scaleZ};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      m_matrix[i][j] = rotation[i][j] * scales[j];
      m_inverse[j][i] = rotation[i][j] / scales[j];  // the transpose, rows divided by the scales
    }
  // The bounds below go through ProjectX and ProjectY, which add the offsets, so old ones must be
  // cleared first.
  m_offsetX = m_offsetD = m_offsetY = 0;
  // Fit: the box's screen extent into the target, proportions kept.
  auto bounds = [&](double* xLow, double* xHigh, double* yLow, double* yHigh) {
    *xLow = *yLow = 1e300, *xHigh = *yHigh = -1e300;
    // The mapping is linear, so the eight corners give the extremes of the whole box.
    for (const double x : {m_xMin, m_xMax})
      for (const double y : {m_yMin, m_yMax})
        for (const double z : {m_zMin, m_zMax}) {
          const double sx = ProjectX(x, y, z), sy = ProjectY(x, y, z);
          *xLow = std::min(*xLow, sx), *xHigh = std::max(*xHigh, sx);
          *yLow = std::min(*yLow, sy), *yHigh = std::max(*yHigh, sy);
        }
  };
  double xLow, xHigh, yLow, yHigh;
  bounds(&xLow, &xHigh, &yLow, &yHigh);
  const RECT& target = m_targetRect;
  // The larger ratio wins, so both directions fit: an extent of 4 by 2 in a 200 by 200 target
  // gives H = 0.02 and a picture of 200 by 100.
  const double H = std::max((xHigh - xLow) / (target.right - target.left), (yHigh - yLow) / (target.bottom - target.top));
  if (H > 0 && std::isfinite(H)) {
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) m_matrix[i][j] /= H, m_inverse[i][j] *= H;
  }
  // Measured again at the final scale, with the offsets still zero.
  bounds(&xLow, &xHigh, &yLow, &yHigh);
  // Brings the midpoints together: extent -100 to 100 in target 0 to 200 gives offset 100.
  m_offsetX = (target.right + target.left - xHigh - xLow) / 2;
  m_offsetY = (target.top + target.bottom - yHigh - yLow) / 2;
  // The inverse applied to the negated offsets; the depth term drops out because m_offsetD is 0
  // here.
  for (int i = 0; i < 3; ++i) m_inverseOffset[i] = -(m_offsetX * m_inverse[i][0]) - m_offsetY * m_inverse[i][2];
}

// One sequence serves both directions, so the order of the items is the stored format. A failed
// read returns with the earlier members already overwritten.
int CSurfaceProjection::SerializeItems(CParameterArchive& a) {
  int corners[4] = {m_targetRect.left, m_targetRect.top, m_targetRect.right, m_targetRect.bottom};
  for (int& c : corners)
    if (!a.ExchangeBinaryInt(c)) return 0;
  m_targetRect = RECT{corners[0], corners[1], corners[2], corners[3]};
  double* values[] = {&m_tipAngle, &m_turnAngle, &m_xMin, &m_xMax, &m_yMin, &m_yMax, &m_zMin, &m_zMax,
                      &m_scaleX,   &m_scaleY,    &m_scaleZ};
  for (double* v : values)
    if (!a.ExchangeBinaryDouble(*v)) return 0;
  for (auto& row : m_matrix)
    for (double& v : row)
      if (!a.ExchangeBinaryDouble(v)) return 0;
  for (double* v : {&m_offsetX, &m_offsetD, &m_offsetY})
    if (!a.ExchangeBinaryDouble(*v)) return 0;
  for (auto& row : m_inverse)
    for (double& v : row)
      if (!a.ExchangeBinaryDouble(v)) return 0;
  for (double& v : m_inverseOffset)
    if (!a.ExchangeBinaryDouble(v)) return 0;
  return 1;
}

bool CSurfaceProjection::IsFinite() const {
  const double values[] = {m_tipAngle, m_turnAngle, m_xMin, m_xMax, m_yMin, m_yMax, m_zMin, m_zMax,
                           m_scaleX, m_scaleY, m_scaleZ, m_offsetX, m_offsetD, m_offsetY};
  for (double v : values)
    if (!std::isfinite(v)) return false;
  for (int i = 0; i < 3; ++i) {
    if (!std::isfinite(m_inverseOffset[i])) return false;
    for (int j = 0; j < 3; ++j)
      if (!std::isfinite(m_matrix[i][j]) || !std::isfinite(m_inverse[i][j])) return false;
  }
  // The stored matrix may still overflow on the box's own corners.
  for (const double x : {m_xMin, m_xMax})
    for (const double y : {m_yMin, m_yMax})
      for (const double z : {m_zMin, m_zMax})
        if (!std::isfinite(ProjectX(x, y, z)) || !std::isfinite(ProjectY(x, y, z)) ||
            !std::isfinite(ProjectDepth(x, y, z)))
          return false;
  return true;
}

int CSurfaceProjection::Serialize(CParameterArchive& archive) {
  if (archive.IsWriting()) return SerializeItems(archive);
  // Reading fills a copy, so a short or refused record leaves this object unchanged.
  CSurfaceProjection read = *this;
  if (!read.SerializeItems(archive) || !read.IsFinite()) return 0;
  *this = read;
  return 1;
}
