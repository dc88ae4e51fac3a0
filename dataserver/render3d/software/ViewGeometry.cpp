/*
 * Factors a view into two mappings that meet in an intermediate image: from sample positions to
 * that image, and from window pixels to it. Setup and SetupDirection store matrices that know no
 * window size; the Get methods then multiply in size and zoom, so a resize or zoom needs no new
 * set-up. Products apply their right-hand factor first, so chains read from right to left.
 * GetPictureSize builds on the presentation matrix, the overlay matrix and the offsets, and so
 * depends on an earlier successful Setup.
 */
#include "dataserver/render3d/software/ViewGeometry.h"

#include <cmath>

#include "dataserver/foundation/ErrorRegistry.h"

namespace {

// Sets just the four elements of the turn and so relies on a new CMatrix4 being the identity, as
// TurnX and Linear do too.
CMatrix4 TurnZ(double angle) {
  CMatrix4 m;
  const double c = std::cos(angle), s = std::sin(angle);
  m.SetElement(0, 0, c), m.SetElement(0, 1, -s), m.SetElement(1, 0, s), m.SetElement(1, 1, c);
  return m;
}

CMatrix4 TurnX(double angle) {
  CMatrix4 m;
  const double c = std::cos(angle), s = std::sin(angle);
  m.SetElement(1, 1, c), m.SetElement(1, 2, -s), m.SetElement(2, 1, s), m.SetElement(2, 2, c);
  return m;
}

CMatrix4 Scaling(double x, double y, double z) {
  CMatrix4 m;
  m.SetScaling(x, y, z);
  return m;
}

CMatrix4 Shift(double x, double y, double z) {
  CMatrix4 m;
  m.AddTranslation(x, y, z);
  return m;
}

CMatrix4 Product(const CMatrix4& a, const CMatrix4& b) {
  CMatrix4 m;
  CMatrix4::Multiply(m, a, b);
  return m;
}

// The rule of both set-ups: the axis whose component of the viewing
// direction is largest, z winning ties, then y.
int AxisOf(double dx, double dy, double dz) {
  if (std::fabs(dx) > std::fabs(dz) && std::fabs(dx) > std::fabs(dy)) return 2;
  if (std::fabs(dy) > std::fabs(dz)) return 1;
  return 0;
}

// Length of the ray's step from slice to slice, in x spacings. A ray along z with ratioZ 2 gives d
// = (0, 0, 1) and 2; one that also moves a sample in x, with ratios of 1, gives sqrt(2). A
// singular matrix yields 1.0, a neutral exponent.
double SliceDistance(const CMatrix4& m, int axis, double ratioY, double ratioZ) {
  double d[3];
  if (!SolveSliceRay(m, axis, d)) return 1.0;
  return std::sqrt(d[0] * d[0] + d[1] * ratioY * d[1] * ratioY + d[2] * ratioZ * d[2] * ratioZ);
}

// The linear part of the view (its translation only pans the picture).
CMatrix4 Linear(const CMatrix4& view) {
  CMatrix4 m;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) m.SetElement(r, c, view.GetElement(r, c));
  return m;
}

}  // namespace

// Fixes the component along the axis at 1 and solves the other two by Cramer's rule. With e(0, 0)
// = e(1, 1) = 1, e(0, 2) = 0.3 and the other elements used 0, axis 0 gives den = 1 and d = (-0.3,
// 0, 1): the ray moves -0.3 samples in x per slice. On a false return d is left unwritten.
bool SolveSliceRay(const CMatrix4& m, int axis, double d[3]) {
  auto e = [&m](int r, int c) { return m.GetElement(r, c); };
  double den;
  switch (axis) {
    case 0:
      den = e(0, 0) * e(1, 1) - e(1, 0) * e(0, 1);
      if (std::fabs(den) < 1e-300) return false;
      d[2] = 1, d[0] = (e(0, 1) * e(1, 2) - e(1, 1) * e(0, 2)) / den, d[1] = (e(1, 0) * e(0, 2) - e(0, 0) * e(1, 2)) / den;
      return true;
    case 1:
      den = e(0, 0) * e(1, 2) - e(1, 0) * e(0, 2);
      if (std::fabs(den) < 1e-300) return false;
      d[1] = 1, d[0] = (e(1, 1) * e(0, 2) - e(0, 1) * e(1, 2)) / den, d[2] = (e(0, 0) * e(1, 1) - e(1, 0) * e(0, 1)) / -den;
      return true;
    case 2:
      den = e(0, 1) * e(1, 2) - e(1, 1) * e(0, 2);
      if (std::fabs(den) < 1e-300) return false;
      d[0] = 1, d[1] = (e(1, 0) * e(0, 2) - e(0, 0) * e(1, 2)) / den, d[2] = (e(1, 0) * e(0, 1) - e(0, 0) * e(1, 1)) / -den;
      return true;
    default: return false;
  }
}

// E_INVALIDARG is returned before the first member is written, so a refused view leaves the
// previous set-up in place.
HRESULT CViewGeometry::Setup(const CMatrix4& view, int nx, int ny, int nz, double ratioY, double ratioZ, int mx,
                             int my, int mz) {
  if (nx < 1 || ny < 1 || nz < 1) return RecordError(E_INVALIDARG);
  CMatrix4 a = Linear(view);
  a.ScaleColumns(1, ratioY, ratioZ);
  CMatrix4 b;
  if (!b.SetInverseOf(a)) return RecordError(E_INVALIDARG);
  // Column 2 of the inverse is the viewing direction in sample steps, so uneven voxel sizes
  // already count in the choice of axis.
  const int axis = AxisOf(b.GetElement(0, 2), b.GetElement(1, 2), b.GetElement(2, 2));
  // The slices' first axis turned onto the image's x axis; their second
  // axis, the one the walk steps along (y for axis 0, z for axes 1 and 2),
  // sets the row scale.
  const int first = axis == 2 ? 1 : 0, second = axis == 0 ? 1 : 2;
  const double theta = -std::atan2(a.GetElement(1, first), a.GetElement(0, first));
  CMatrix4 m0 = Product(TurnZ(theta), a);
  // After the turn e is the positive length of a step along the first axis, while the second axis
  // may run up or down, hence the absolute value. Dividing by e and j makes these steps one column
  // and one row in size.
  const double e = m0.GetElement(0, first), j = std::fabs(m0.GetElement(1, second));
  if (e < 1e-12 || j < 1e-12) return RecordError(E_INVALIDARG);
  m0.PreMultiplyBy(Scaling(1 / e, 1 / j, 1));
  double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
  for (int k = 0; k < 8; ++k) {
    const double x = k & 1 ? nx - 1 + mx : -mx, y = k & 2 ? ny - 1 + my : -my, z = k & 4 ? nz - 1 + mz : -mz;
    const double px = m0.TransformX(x, y, z), py = m0.TransformY(x, y, z);
    minX = std::fmin(minX, px), maxX = std::fmax(maxX, px), minY = std::fmin(minY, py), maxY = std::fmax(maxY, py);
  }
  minX -= 1, minY -= 1, maxX += 1, maxY += 1;
  // The shift is a whole number, so samples keep their place against the pixel grid. Padded bounds
  // of -3.4 and 10.2 give a shift of 4 and a width of 11 + 4 + 1 = 16.
  m0.AddTranslation(-std::floor(minX), -std::floor(minY), 0);
  m_width = static_cast<int>(std::ceil(maxX) - std::floor(minX)) + 1;
  m_height = static_cast<int>(std::ceil(maxY) - std::floor(minY)) + 1;
  const double d = std::sqrt(static_cast<double>(nx) * nx + ny * ratioY * ny * ratioY + nz * ratioZ * nz * ratioZ);
  const double cx = m0.TransformX((nx - 1) * 0.5, (ny - 1) * 0.5, (nz - 1) * 0.5);
  const double cy = m0.TransformY((nx - 1) * 0.5, (ny - 1) * 0.5, (nz - 1) * 0.5);
  // Turns window axes as the slices were turned, scales diagonals to columns and rows, then moves
  // to the volume's projected centre. GetPresentationMatrix later divides by zoom times the
  // smaller side, so a view length of d spans 600 pixels in an 800 x 600 window at zoom 1.
  m_presentation = Product(Product(Shift(cx, cy, 0), Scaling(d / e, d / j, d)), TurnZ(theta));
  m_halfExtent = Scaling((nx - 1) * 0.5, (ny - 1) * ratioY * 0.5, (nz - 1) * ratioZ * 0.5);
  // Overlay base: view coordinates from the volume centre -> picture units.
  CMatrix4 inverse;
  if (!inverse.SetInverseOf(m_presentation)) return RecordError(E_UNEXPECTED);
  CMatrix4 centred = Product(Product(m0, Shift((nx - 1) * 0.5, (ny - 1) * 0.5, (nz - 1) * 0.5)), Scaling(1, 1 / ratioY, 1 / ratioZ));
  CMatrix4 viewInverse;
  if (!viewInverse.SetInverseOf(Linear(view))) return RecordError(E_UNEXPECTED);
  m_overlay = Product(Product(inverse, centred), viewInverse);
  m_sampleToImage.Assign(m0);
  m_axis = axis;
  m_sliceDistance = SliceDistance(m0, axis, ratioY, ratioZ);
  return S_OK;
}

HRESULT CViewGeometry::SetupDirection(const CMatrix4& view, int nx, int ny, int nz, double ratioY, double ratioZ,
                                      double azimuth, double elevation) {
  if (nx < 1 || ny < 1 || nz < 1) return RecordError(E_INVALIDARG);
  const double pi = 3.14159265358979323846;
  const double az = azimuth * pi / 180, el = elevation * pi / 180;
  const double u[3] = {std::cos(el) * std::cos(az), std::cos(el) * std::sin(az), std::sin(el)};
  CMatrix4 q;
  if (!q.SetInverseOf(Linear(view))) return RecordError(E_INVALIDARG);
  q.PreMultiplyBy(Scaling(1, 1 / ratioY, 1 / ratioZ));
  const double ux = q.TransformX(u[0], u[1], u[2]), uy = q.TransformY(u[0], u[1], u[2]), uz = q.TransformZ(u[0], u[1], u[2]);
  // Two turns bring the direction onto the positive z axis: alpha moves its x part into y, beta
  // then its y part into z. A direction along z needs no special case, since atan2 accepts two
  // zeros.
  const double alpha = std::atan2(ux, uy);
  const CMatrix4 turn = TurnZ(alpha);
  const double ty = turn.TransformY(ux, uy, uz), tz = turn.TransformZ(ux, uy, uz);
  const double beta = std::atan2(ty, tz);
  CMatrix4 m4 = Product(Product(TurnX(beta), turn), Scaling(2, 2, 2));
  double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
  for (int k = 0; k < 8; ++k) {
    const double x = k & 1 ? nx : -1, y = k & 2 ? ny : -1, z = k & 4 ? nz : -1;
    const double px = m4.TransformX(x, y, z), py = m4.TransformY(x, y, z);
    minX = std::fmin(minX, px), maxX = std::fmax(maxX, px), minY = std::fmin(minY, py), maxY = std::fmax(maxY, py);
  }
  minX -= 1, minY -= 1, maxX += 1, maxY += 1;
  const int width = static_cast<int>(std::ceil(maxX) - std::floor(minX)) + 1;
  const int height = static_cast<int>(std::ceil(maxY) - std::floor(minY)) + 1;
  CMatrix4 inverse;
  if (!inverse.SetInverseOf(m4)) return RecordError(E_INVALIDARG);
  m_directionAxis = AxisOf(inverse.GetElement(0, 2), inverse.GetElement(1, 2), inverse.GetElement(2, 2));
  // Centred on the volume: sample (nx - 1) / 2, ... at the image centre.
  m4.PreMultiplyBy(Shift((width - 1) * 0.5, (height - 1) * 0.5, 0));
  m4.MultiplyBy(Shift(-(nx - 1) * 0.5, -(ny - 1) * 0.5, -(nz - 1) * 0.5));
  // View coordinates from the volume centre -> samples -> walls image.
  m_directionBase = Product(Product(m4, Shift((nx - 1) * 0.5, (ny - 1) * 0.5, (nz - 1) * 0.5)), q);
  m_directionWidth = width, m_directionHeight = height;
  m_directionDiagonal = std::sqrt(static_cast<double>(nx) * nx + ny * ratioY * ny * ratioY + nz * ratioZ * nz * ratioZ);
  m_direction.Assign(m4);
  m_directionSliceDistance = SliceDistance(m4, m_directionAxis, ratioY, ratioZ);
  return S_OK;
}

HRESULT CViewGeometry::GetPresentationMatrix(CMatrix4& out, int width, int height, double zoom) const {
  const double k = zoom * (width < height ? width : height);
  // The negated >= refuses a NaN as well.
  if (!(k >= 1e-40)) return RecordError(E_INVALIDARG);
  out = Product(m_presentation, Scaling(1 / k, 1 / k, 1 / k));
  return S_OK;
}

HRESULT CViewGeometry::GetDirectionPresentationMatrix(CMatrix4& out, int width, int height, double zoom,
                                                      double depth) const {
  const double k = zoom * (width < height ? width : height);
  if (!(k >= 1e-40)) return RecordError(E_INVALIDARG);
  // One pixel covers s x spacings: a diagonal of 200, zoom 1 and a smaller side of 400 give 0.5. A
  // depth of 1 then moves the walls by 100.
  const double s = m_directionDiagonal / k;
  out = Product(Product(m_directionBase, Shift(0, 0, -depth * m_directionDiagonal / 2)), Scaling(s, s, s));
  return S_OK;
}

HRESULT CViewGeometry::GetOverlayMatrix(CMatrix4& out, const CMatrix4& t, int width, int height, double zoom) const {
  const double k = zoom * (width < height ? width : height);
  if (!(k >= 1e-40)) return RecordError(E_INVALIDARG);
  // The cube grows to the box's half sizes, is transformed by t, passes the stored view-to-picture
  // matrix and is scaled to pixels. The translation of t is dropped here; GetOffsets delivers it.
  out = Product(Product(Product(Scaling(k, k, k), m_overlay), Linear(t)), m_halfExtent);
  return S_OK;
}

HRESULT CViewGeometry::GetOffsets(long* imageX, long* imageY, long* overlayX, long* overlayY, int width, int height,
                                  double zoom, const CMatrix4& current, const CMatrix4& rendered) const {
  if (!(zoom >= 1e-40)) return RecordError(E_INVALIDARG);
  // Translations are in units of zoom times the smaller side: 0.25 at zoom 1 in an 800 x 600
  // window is 150 pixels. The casts drop fractions towards zero.
  const double n = width < height ? width : height;
  *overlayX = static_cast<long>(zoom * n * current.GetElement(0, 3));
  *overlayY = static_cast<long>(zoom * n * current.GetElement(1, 3));
  CMatrix4 inverse;
  if (!inverse.SetInverseOf(current)) return RecordError(E_INVALIDARG);
  CMatrix4 r = Linear(rendered);
  r.Translate(-inverse.TransformX(0, 0, 0), -inverse.TransformY(0, 0, 0), -inverse.TransformZ(0, 0, 0));
  *imageX = static_cast<long>(zoom * n * r.GetElement(0, 3));
  *imageY = static_cast<long>(zoom * n * r.GetElement(1, 3));
  return S_OK;
}

HRESULT CViewGeometry::GetPictureSize(int* w, int* h, int width, int height, double zoom, bool withOverlay,
                                      const CMatrix4& current, const CMatrix4& rendered) const {
  CMatrix4 p;
  HRESULT hr = GetPresentationMatrix(p, width, height, zoom);
  if (hr < 0) return hr;
  CMatrix4 inverse;
  if (!inverse.SetInverseOf(p)) return RecordError(E_UNEXPECTED);
  double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
  const double cx[4] = {0, static_cast<double>(m_width), static_cast<double>(m_width), 0};
  const double cy[4] = {0, 0, static_cast<double>(m_height), static_cast<double>(m_height)};
  for (int k = 0; k < 4; ++k) {
    const double x = inverse.TransformX(cx[k], cy[k], 0), y = inverse.TransformY(cx[k], cy[k], 0);
    minX = std::fmin(minX, x), maxX = std::fmax(maxX, x), minY = std::fmin(minY, y), maxY = std::fmax(maxY, y);
  }
  double pw = (maxX - minX) + 4, ph = (maxY - minY) + 4;
  if (withOverlay) {
    CMatrix4 o;
    if ((hr = GetOverlayMatrix(o, current, width, height, zoom)) < 0) return hr;
    long ix, iy, fx, fy;
    if ((hr = GetOffsets(&ix, &iy, &fx, &fy, width, height, zoom, current, rendered)) < 0) return hr;
    for (int k = 0; k < 8; ++k) {
      const double x = o.TransformX(k & 1 ? 1 : -1, k & 2 ? 1 : -1, k & 4 ? 1 : -1);
      const double y = o.TransformY(k & 1 ? 1 : -1, k & 2 ? 1 : -1, k & 4 ? 1 : -1);
      minX = std::fmin(minX, x), maxX = std::fmax(maxX, x), minY = std::fmin(minY, y), maxY = std::fmax(maxY, y);
    }
    // Picture and box are displaced against each other, so the surface grows on both sides by the
    // difference: 15 pixels with a span of 200 ask for 30 + 200 + 4 = 234.
    pw = std::fmax(pw, 2.0 * std::labs(ix - fx) + (maxX - minX) + 4);
    ph = std::fmax(ph, 2.0 * std::labs(iy - fy) + (maxY - minY) + 4);
  }
  // Converting a double beyond int's range is undefined, so the size is held at 2e9 first, which
  // leaves room for the 1 added below. A NaN fails the comparison and ends there too.
  int sw = pw < 2e9 ? static_cast<int>(pw) : 2000000000, sh = ph < 2e9 ? static_cast<int>(ph) : 2000000000;
  // Equal parity lets the surface's centre fall on the window's: 300 becomes 301 in an 801-pixel
  // window, 301 becomes 302 in an 800-pixel one. Capping at the window size afterwards keeps the
  // parity.
  sw = (width & 1) ? (sw | 1) : (sw + (sw & 1));
  sh = (height & 1) ? (sh | 1) : (sh + (sh & 1));
  *w = sw < width ? sw : width;
  *h = sh < height ? sh : height;
  return S_OK;
}

void CViewGeometry::CopyFrom(const CViewGeometry* other) {
  if (other && other != this) *this = *other;
}
