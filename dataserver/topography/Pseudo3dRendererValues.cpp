// CPseudo3dRenderer's value export: the samples the grid shows, as text.
#include <cmath>
#include <new>

#include "dataserver/topography/Pseudo3dRenderer.h"

namespace {

// The header gives the unit factors in metres, so the export is in micrometres: with a factor of
// 1e-6, column 20 is written as 20.00.
constexpr double kMicro = 1e6;

// The start of a walk from low in steps that ends exactly on high - 1.
int AnchoredAtEnd(int low, int high, int step) { return low + (high - 1 - low) % step; }

}  // namespace

BOOL CPseudo3dRenderer::ProfilesAlongRows() {
  // 3645 is 20 × 180 + 45: the 45 centres the test on 0 and 180 degrees, the rest keeps negative
  // angles positive for fmod. A turn of -45 gives 0 (rows), 45 gives 90 (columns), 135 gives 0
  // again.
  if (m_autoProfileDirection) return std::fmod(GetTurnAngle() + 3645.0, 180.0) < 90.0;
  return !m_profilesAlongColumns;
}

BOOL CPseudo3dRenderer::CopyValuesAsTable(CSafeString& text, const RECT& dataRect, const BYTE* samples, int stride,
                                          int width, int height) {
  try {
    return CopyValues(text, false, dataRect, samples, stride, width, height);
  } catch (const std::bad_alloc&) {
    return FALSE;  // the text written so far stays
  }
}

BOOL CPseudo3dRenderer::CopyValuesAsList(CSafeString& text, const RECT& dataRect, const BYTE* samples, int stride,
                                         int width, int height) {
  try {
    return CopyValues(text, true, dataRect, samples, stride, width, height);
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
}

BOOL CPseudo3dRenderer::CopyValues(CSafeString& text, bool list, const RECT& dataRect, const BYTE* samples,
                                   int stride, int width, int height) {
  // Emptied before the checks, so a refused call leaves no text of an earlier export.
  text.Empty();
  const RECT& r = dataRect;
  if (!EnsureProjection(TRUE) || !samples || width <= 0 || height <= 0 || stride < width || r.left < 0 ||
      r.top < 0 || r.right > width || r.bottom > height || r.left >= r.right || r.top >= r.bottom)
    return FALSE;
  const bool alongRows = ProfilesAlongRows() != FALSE;
  const bool profiles = m_surfaceMode == eSurfaceProfiles || m_surfaceMode == eSurfacePaletteProfiles;
  // A step of 0 would divide by zero in AnchoredAtEnd and keep the loops below from ending.
  int stepX = m_gridStepX > 0 ? m_gridStepX : 1, stepY = m_gridStepY > 0 ? m_gridStepY : 1;
  // A profile is written with each of its samples; the grid step only spaces the profiles from one
  // another.
  if (profiles) (alongRows ? stepX : stepY) = 1;
  const CSurfaceProjection& p = *m_projection;
  int firstColumn = r.left, firstRow = r.top;
  // The row or column that faces the viewer is always included.
  if (alongRows) {
    // Rows 0 to 99 in steps of 10 start at 0 + 99 % 10 = 9 and so end on row 99.
    if (p.ProjectDepth(0, 0, 0) > p.ProjectDepth(0, 1, 0)) firstRow = AnchoredAtEnd(r.top, r.bottom, stepY);
  } else if (p.ProjectDepth(0, 0, 0) >= p.ProjectDepth(1, 0, 0)) {
    firstColumn = AnchoredAtEnd(r.left, r.right, stepX);
  }
  const double fx = m_unitFactorX * kMicro, fy = m_unitFactorY * kMicro, fz = m_unitFactorZ * kMicro;
  if (list) {
    if (!text.Append("X\tY\tZ\r\n")) return FALSE;
  } else {
    // Each head begins with a tab, which leaves the first cell empty above the "Y: " cells.
    for (int x = firstColumn; x < r.right; x += stepX)
      if (!text.AppendFormat("\tX: %.2lf", x * fx)) return FALSE;
    if (!text.Append("\r\n")) return FALSE;
  }
  for (int y = firstRow; y < r.bottom; y += stepY) {
    // Widened before multiplying, since y × stride can exceed an int in a large image.
    const BYTE* line = samples + static_cast<size_t>(y) * static_cast<size_t>(stride);
    if (!list && !text.AppendFormat("Y: %.2lf", y * fy)) return FALSE;
    for (int x = firstColumn; x < r.right; x += stepX) {
      const int appended = list ? text.AppendFormat("%.2lf\t%.2lf\t%.2lf\r\n", x * fx, y * fy, line[x] * fz)
                                : text.AppendFormat("\t%.2lf", line[x] * fz);
      if (!appended) return FALSE;
    }
    if (!list && !text.Append("\r\n")) return FALSE;
  }
  return TRUE;
}
