// CPseudo3dRenderer's value tables: the samples the grid shows, as text.
#include <cmath>
#include <new>

#include "dataserver/topography/Pseudo3dRenderer.h"

namespace {

constexpr double kMicro = 1e6;

// The sampled positions from first (or an anchor that keeps the last one)
// to the end in steps.
struct Walk {
  int first, end, step;
};

// The start of a walk from low to high that ends exactly on high - 1.
int AnchoredAtEnd(int low, int high, int step) { return low + (high - 1 - low) % step; }

}  // namespace

int CPseudo3dRenderer::SetUnitFactor(int i, double factor) {
  if (!(factor >= 1e-50)) return 0;
  m_unitFactor[i] = factor;
  return 1;
}

BOOL CPseudo3dRenderer::CopyValuesAsTable(CSafeString& text, const RECT& dataRect, const BYTE* samples, int stride,
                                          int width, int height) const {
  try {
    return CopyValues(text, false, dataRect, samples, stride, width, height);
  } catch (const std::bad_alloc&) {
    return FALSE;  // the text written so far stays
  }
}

BOOL CPseudo3dRenderer::CopyValuesAsList(CSafeString& text, const RECT& dataRect, const BYTE* samples, int stride,
                                         int width, int height) const {
  try {
    return CopyValues(text, true, dataRect, samples, stride, width, height);
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
}

BOOL CPseudo3dRenderer::CopyValues(CSafeString& text, bool list, const RECT& dataRect, const BYTE* samples,
                                   int stride, int width, int height) const {
  text.Empty();
  const RECT& r = dataRect;
  if (!samples || width <= 0 || height <= 0 || stride < width || r.left < 0 || r.top < 0 || r.right > width ||
      r.bottom > height || r.left >= r.right || r.top >= r.bottom)
    return FALSE;
  // The view's projection: depth grows toward the viewer; one step along
  // y changes it by -cos(turn) cos(tip), one along x by sin(turn) cos(tip).
  const double k = std::acos(0.0) / 90.0;
  const double turn = m_rotation * k, tip = m_tilt * k;
  const double depthPerY = -std::cos(turn) * std::cos(tip), depthPerX = std::sin(turn) * std::cos(tip);
  const bool alongRows =
      m_autoProfileDirection ? std::fmod(m_rotation + 3645.0, 180.0) < 90.0 : m_profilesAlongColumns == 0;
  const bool profiles = m_mode == kModeProfile || m_mode == kModeThree;
  int stepX = m_gridX > 0 ? m_gridX : 1, stepY = m_gridY > 0 ? m_gridY : 1;
  if (profiles) (alongRows ? stepX : stepY) = 1;
  Walk columns{r.left, r.right, stepX}, rows{r.top, r.bottom, stepY};
  if (alongRows) {
    if (0.0 > depthPerY) rows.first = AnchoredAtEnd(r.top, r.bottom, stepY);
  } else if (0.0 >= depthPerX) {
    columns.first = AnchoredAtEnd(r.left, r.right, stepX);
  }
  const double fx = m_unitFactor[0] * kMicro, fy = m_unitFactor[1] * kMicro, fz = m_unitFactor[2] * kMicro;
  auto ok = [](int appended) { return appended != 0; };
  if (list) {
    if (!ok(text.Append("X\tY\tZ\r\n"))) return FALSE;
  } else {
    for (int x = columns.first; x < columns.end; x += columns.step)
      if (!ok(text.AppendFormat("\tX: %.2lf", x * fx))) return FALSE;
    if (!ok(text.Append("\r\n"))) return FALSE;
  }
  for (int y = rows.first; y < rows.end; y += rows.step) {
    const BYTE* line = samples + static_cast<size_t>(y) * static_cast<size_t>(stride);
    if (!list && !ok(text.AppendFormat("Y: %.2lf", y * fy))) return FALSE;
    for (int x = columns.first; x < columns.end; x += columns.step) {
      const int appended = list ? text.AppendFormat("%.2lf\t%.2lf\t%.2lf\r\n", x * fx, y * fy, line[x] * fz)
                                : text.AppendFormat("\t%.2lf", line[x] * fz);
      if (!ok(appended)) return FALSE;
    }
    if (!list && !ok(text.Append("\r\n"))) return FALSE;
  }
  return TRUE;
}
