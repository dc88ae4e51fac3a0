#include "dataserver/topography/SurfaceRasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "dataserver/drawing/GdiScopes.h"
#include "dataserver/topography/Pseudo3dRenderer.h"
#include "dataserver/topography/SurfaceProjection.h"

using gdi_scope::Owned;
using gdi_scope::Selection;

namespace {

constexpr int kLevels = 4096;
// Heights are 16-bit table entries.
constexpr int kMaxHeight = 65535;

double Fraction(double v) { return v - std::floor(v); }

// v + 0.5, kept in the int range; Round is its floor, so Round(v) >= c
// exactly when HalfUp(v) >= c.
double HalfUp(double v) { return std::clamp(v, -1e9, 1e9) + 0.5; }

// floor(v + 0.5) without a library call: truncation moved down for negatives.
int Round(double v) {
  const double w = HalfUp(v);
  const int t = static_cast<int>(w);
  return t - (t > w);
}

// The column's walk through the data: rows t0 .. t1 of the work bitmap,
// starting at sample (g, h) and at index start of the step tables.
struct Walk {
  int t0 = 0, t1 = 0;
  int g = 0, h = 0;
  int startX = 0, startY = 0;
};

// Where a table walk starts so that its rounding continues the fraction of
// the start position.
int TableShift(double step, double start, int t0, int t1, int n) {
  const double f = Fraction(std::fabs(step));
  if (f < 1e-10) return 0;
  const double a = 1 / f;
  const double u = Fraction(std::fabs(start));
  int shift = static_cast<int>(std::floor(step > 0 ? u * a : (1 - u) * a));
  if (shift + t1 + 10 - t0 >= 2 * n) shift -= static_cast<int>(std::floor(a));
  if (shift < 1 - n) shift = 0;
  return shift;
}

// The solid fill brush and 1-pixel pen of grid cells and GDI profiles,
// selected into the context for the object's life.
class CellTools {
 public:
  CellTools(HDC dc, COLORREF fill, COLORREF line)
      : brush_(CreateSolidBrush(fill)), pen_(CreatePen(PS_SOLID, 1, line)), brushSelected_(dc, brush_.get()),
        penSelected_(dc, pen_.get()) {}
  bool ok() const { return brush_.get() && pen_.get(); }

 private:
  Owned<HBRUSH> brush_;
  Owned<HPEN> pen_;
  Selection brushSelected_, penSelected_;
};

// out[k] = max(out[k], row[k]); the buffers never overlap.
void MaxInto(BYTE* __restrict out, const BYTE* __restrict row, int n) {
  int k = 0;
#if defined(__SSE2__)
  for (; k + 16 <= n; k += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + k));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + k));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), _mm_max_epu8(a, b));
  }
#endif
  for (; k < n; ++k) out[k] = out[k] < row[k] ? row[k] : out[k];
}

}  // namespace

CSurfaceRasterizer::Colour CSurfaceRasterizer::PaletteColour(const BYTE* palette, int i) {
  i = std::clamp(i, 0, 255);
  return Colour{palette[i], palette[256 + i], palette[512 + i]};
}

void CSurfaceRasterizer::BuildStepTables(double slope, int n, int unit, int* positions, int* steps) {
  auto round = [slope](double v) { return slope > 0 ? std::floor(v) : std::ceil(v); };
  for (int t = -n; t <= 2 * n; ++t) positions[t + n] = static_cast<int>(round(slope * t));
  for (int t = -n; t < 2 * n; ++t) steps[t + n] = (positions[t + n + 1] - positions[t + n]) * unit;
}

int CSurfaceRasterizer::BuildHeightTable(std::vector<int>& heights, int span, int base, int range) {
  int s = 0, r = range;
  while (r >= kLevels) r /= 2, ++s;
  if (r < 1) r = 1;
  heights.assign(static_cast<size_t>(r) + 1, 0);
  for (int k = 0; k <= r; ++k) {
    const uint32_t h = static_cast<uint32_t>(k) * static_cast<uint32_t>(std::max(span, 0)) / static_cast<uint32_t>(r);
    heights[static_cast<size_t>(k)] = std::clamp(static_cast<int>(h) + base, 0, kMaxHeight);
  }
  return s;
}

void CSurfaceRasterizer::BuildLevelTable(const BYTE* palette, std::vector<Colour>& table, int L) {
  if (L < 1) L = 1;
  table.resize(static_cast<size_t>(L) + 1);
  for (int k = 0; k < L; ++k) table[static_cast<size_t>(k)] = PaletteColour(palette, static_cast<int>(int64_t(k) * 256 / L));
  table[static_cast<size_t>(L)] = PaletteColour(palette, 255);
}

int CSurfaceRasterizer::RenderFilledSurface(const RECT& work, const RECT& data, BYTE* bits, int bitmapStride,
                                            int margin, const BYTE* samples, int stride, const BYTE* palette) {
  const CSurfaceProjection& P = m_projection;
  const double m = P.Matrix(CSurfaceProjection::kY, 2);
  if (!bits || !samples || !palette || std::fabs(m) < 1e-20 || std::fabs(P.Inverse(2, 1)) < 1e-20) return 0;
  const int zMin = m_renderer.m_zMin, zMax = m_renderer.m_zMax;
  const int n = work.bottom - work.top;
  if (n <= 0 || zMax <= zMin) return 0;
  // Each screen column is the image of one line on the floor: its ground
  // point under the bottom row, and (dx, dy) per row upward.
  const double q = P.Inverse(0, 1) / P.Inverse(2, 1), r = P.Inverse(1, 1) / P.Inverse(2, 1);
  const double a = P.Inverse(0, 0) - q * P.Inverse(2, 0), dx = q * P.Inverse(2, 2) - P.Inverse(0, 2);
  const double b = P.Inverse(1, 0) - r * P.Inverse(2, 0), dy = r * P.Inverse(2, 2) - P.Inverse(1, 2);
  // A view so steep that a column's floor line leaves the int range (angles
  // from a damaged settings file) draws nothing.
  auto tooSteep = [n](double d, int unit) {
    return !std::isfinite(d) || std::fabs(d) * 2 * n > double(1 << 20) || (std::fabs(d) + 1) * unit > double(1 << 30);
  };
  if (tooSteep(dx, 1) || tooSteep(dy, stride)) return 0;
  const double B = n;
  const double x0 = -dx * B + q * zMin + P.InverseOffset(0) - q * P.InverseOffset(2);
  const double y0 = -dy * B + r * zMin + P.InverseOffset(1) - r * P.InverseOffset(2);
  // Heights in 16.16 fixed point: K of zMin (normally 0), L of zMax.
  const double i = std::floor(m * -65536.0), j = std::floor(m * zMin * 65536.0);
  const int K = static_cast<int>(std::clamp(std::floor((j + i * zMin) / 65536), 0.0, double(kMaxHeight)));
  const int L = static_cast<int>(std::clamp(std::floor((j + i * zMax) / 65536), double(K), double(kMaxHeight)));

  std::vector<int> px, sx, py, sy, heights;
  std::vector<Colour> side, front, colours;
  try {
    px.resize(3 * static_cast<size_t>(n) + 1), sx.resize(3 * static_cast<size_t>(n));
    py.resize(3 * static_cast<size_t>(n) + 1), sy.resize(3 * static_cast<size_t>(n));
    BuildLevelTable(palette, side, L);
    front = side;
    for (size_t k = 0; k < front.size(); k += 2) front[k] = Colour{0, 0, 0};
    const int shift = BuildHeightTable(heights, L - K, K, zMax - zMin);
    const int levels = static_cast<int>(heights.size()) - 1;
    colours.resize(heights.size());
    // Reduced levels spread over the whole palette.
    for (int k = 0; k < levels; ++k) colours[static_cast<size_t>(k)] = PaletteColour(palette, k * 256 / levels);
    colours[static_cast<size_t>(levels)] = PaletteColour(palette, 255);
    BuildStepTables(dx, n, 1, px.data(), sx.data());
    BuildStepTables(dy, n, stride, py.data(), sy.data());
    // One height and colour per sample byte: the level tables through the
    // clamped level (sample - zMin) >> shift.
    int height[256];
    Colour colour[256];
    for (int v = 0; v < 256; ++v) {
      const int level = std::clamp((v - zMin) >> shift, 0, levels);
      height[v] = heights[static_cast<size_t>(level)];
      colour[v] = colours[static_cast<size_t>(level)];
    }
    GdiFlush();
    const double left = data.left, right = data.right, top = data.top, bottom = data.bottom;
    auto inside = [&](int gx, int gy) { return gx >= left && gx < right && gy >= top && gy < bottom; };
    // The highest ground row whose column reaches the full height still writes inside the bitmap.
    const int lastRow = n + margin - 2 - L, firstRow = 1 - margin;
    for (int X = work.left; X < work.right; ++X) {
      const double gx0 = X * a + x0, gy0 = X * b + y0;
      // 1. The rows between the bounds of both directions.
      double bounds[4];
      int count = 0;
      if (std::fabs(dx) >= 1e-10)
        bounds[count++] = std::floor((left - gx0) / dx), bounds[count++] = std::floor((right - gx0) / dx);
      if (std::fabs(dy) >= 1e-10)
        bounds[count++] = std::floor((top - gy0) / dy), bounds[count++] = std::floor((bottom - gy0) / dy);
      if (count == 0) continue;
      std::sort(bounds, bounds + count);
      double t0d = count == 4 ? bounds[1] : bounds[0], t1d = count == 4 ? bounds[2] : bounds[1];
      t0d = std::max(t0d, double(firstRow + 1)), t1d = std::min(t1d, double(lastRow) - 1);
      if (!(t0d <= t1d + 1)) continue;
      Walk w;
      w.t0 = static_cast<int>(t0d), w.t1 = static_cast<int>(t1d);
      // 2. The first of three rows whose sample lies in the data.
      bool found = false;
      for (int t = w.t0 - 1; t <= w.t0 + 1 && !found; ++t) {
        const int gx = static_cast<int>(std::floor(gx0 + t * dx)), gy = static_cast<int>(std::floor(gy0 + t * dy));
        if (inside(gx, gy)) w.t0 = t, w.g = gx, w.h = gy, found = true;
      }
      if (!found) continue;
      // 3. The step tables continue the start's fraction.
      const int shiftX = TableShift(dx, gx0 + w.t0 * dx, w.t0, w.t1, n);
      const int shiftY = TableShift(dy, gy0 + w.t0 * dy, w.t0, w.t1, n);
      w.startX = n + shiftX, w.startY = n + shiftY;
      const int span = w.t1 + 1 - w.t0;
      if (std::min(w.startX, w.startY) < 0 || std::max(w.startX, w.startY) + span + 1 > 3 * n) continue;
      // 4. The walk ends at the last of three rows that still lies in the data.
      found = false;
      for (int t = w.t1 + 1; t >= w.t1 - 1 && !found; --t) {
        if (t < w.t0) break;
        const int k = t - w.t0;
        const int gx = w.g + px[static_cast<size_t>(w.startX + k)] - px[static_cast<size_t>(w.startX)];
        const int gy = w.h + py[static_cast<size_t>(w.startY + k)] - py[static_cast<size_t>(w.startY)];
        if (inside(gx, gy)) w.t1 = std::min(t, lastRow), found = true;
      }
      if (!found || w.t1 < w.t0) continue;
      // The walk, front to back: every sample where it rises above the
      // horizon h (pixels between the ground row and the pixel to write next).
      BYTE* p = bits + static_cast<ptrdiff_t>(w.t0) * bitmapStride + 3 * X;
      const BYTE* s = samples + static_cast<ptrdiff_t>(w.h) * stride + w.g;
      const int* stepX = sx.data() + w.startX;
      const int* stepY = sy.data() + w.startY;
      const Colour* faces = front.data();
      int hz = 0;
      for (int k = 0, steps = w.t1 - w.t0; k <= steps; ++k) {
        const int v = *s;
        const int e = height[v];
        if (e >= hz) {
          for (int level = hz + 1; level <= e; ++level, p += bitmapStride) {
            const Colour& c = faces[level];
            p[0] = c.b, p[1] = c.g, p[2] = c.r;
          }
          const Colour& c = colour[v];
          p[0] = c.b, p[1] = c.g, p[2] = c.r;
          p += bitmapStride;
          hz = e + 1;
        }
        faces = side.data();
        if (k == steps) break;
        // One row up the ground: the horizon comes one pixel nearer.
        --hz;
        s += stepX[k] + stepY[k];
      }
    }
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return 1;
}

namespace {

// The pixels of the work rectangle that nearer profiles have drawn, for
// drawing the profiles front to back: a pixel takes the first profile that
// reaches it, which is the picture the profiles painted back to front make,
// while hidden pixels cost a test rather than a write. One mark per pixel,
// and per screen column a run of rows known to be marked: a fill reaches
// down to its base and the bases of the profiles behind lie higher, so
// that run grows upward and most hidden rows are skipped as one.
class DrawnPixels {
 public:
  DrawnPixels(const RECT& work, BYTE* bits, int bitmapStride)
      : bits_(bits),
        stride_(bitmapStride),
        left_(work.left),
        top_(work.top),
        right_(work.right),
        bottom_(work.bottom),
        rows_(work.bottom - work.top),
        marks_(static_cast<size_t>(work.right - work.left) * static_cast<size_t>(work.bottom - work.top)),
        from_(static_cast<size_t>(work.right - work.left), 1),
        to_(static_cast<size_t>(work.right - work.left), 0) {}

  int Top() const { return top_; }
  int Bottom() const { return bottom_; }

  // One outline pixel, unless it lies outside or is drawn.
  void Put(int x, int y, BYTE b, BYTE g, BYTE r) {
    if (x < left_ || x >= right_ || y < top_ || y >= bottom_) return;
    const size_t c = static_cast<size_t>(x - left_);
    if (y >= from_[c] && y <= to_[c]) return;
    BYTE& mark = marks_[c * static_cast<size_t>(rows_) + static_cast<size_t>(y - top_)];
    if (mark) return;
    mark = 1;
    BYTE* q = Pixel(x, y);
    q[0] = b, q[1] = g, q[2] = r;
  }

  // Rows high .. low (inside the rectangle, high <= low) of column x, each
  // free pixel in colour(y).
  template <class Colour>
  void Fill(int x, int high, int low, const Colour& colour) {
    const size_t c = static_cast<size_t>(x - left_);
    int& from = from_[c];
    int& to = to_[c];
    if (from > to) {
      Paint(x, high, low, colour);
      from = high, to = low;
      return;
    }
    Paint(x, high, std::min(low, from - 1), colour);
    Paint(x, std::max(high, to + 1), low, colour);
    if (high <= to + 1 && low >= from - 1)
      from = std::min(from, high), to = std::max(to, low);
    else
      from = high, to = low;
  }

 private:
  BYTE* Pixel(int x, int y) const {
    return bits_ + static_cast<ptrdiff_t>(bottom_ - 1 - y) * stride_ + 3 * static_cast<ptrdiff_t>(x - left_);
  }
  template <class Colour>
  void Paint(int x, int high, int low, const Colour& colour) {
    if (low < high) return;
    BYTE* mark = marks_.data() + static_cast<size_t>(x - left_) * static_cast<size_t>(rows_) +
                 static_cast<size_t>(low - top_);
    BYTE* q = Pixel(x, low);
    // Upward on screen is upward in the bottom-up bitmap.
    for (int y = low; y >= high; --y, --mark, q += stride_) {
      if (*mark) continue;
      *mark = 1;
      colour(y, q);
    }
  }

  BYTE* bits_;
  ptrdiff_t stride_;
  int left_, top_, right_, bottom_, rows_;
  std::vector<BYTE> marks_;
  std::vector<int> from_, to_;  // per column the marked run; empty while from > to
};

}  // namespace

int CSurfaceRasterizer::RenderProfilesRaster(const RECT& data, const RECT& work, BYTE* bits, int bitmapStride,
                                             const BYTE* samples, int stride, int width, int height) {
  (void)width, (void)height;
  if (!bits || !samples) return 0;
  const CSurfaceProjection& P = m_projection;
  CPseudo3dRenderer& R = m_renderer;
  const bool palette = R.m_surfaceMode == CPseudo3dRenderer::eSurfacePaletteProfiles;
  const bool rows = R.ProfilesAlongRows() != FALSE;
  const int W = work.right - work.left, H = work.bottom - work.top;
  if (W <= 0 || H <= 0) return 1;
  const double zBase = R.m_zMin;
  try {
    GdiFlush();
    std::vector<Colour> levels;
    if (palette) {
      const double full = (R.m_zMin - R.m_zMax) * P.Matrix(CSurfaceProjection::kY, 2);
      BuildLevelTable(R.m_palette.get(), levels, std::clamp(Round(full), 1, kMaxHeight));
    }
    const Colour fill = FromColorRef(R.m_fillColor), line = FromColorRef(R.m_lineColor);
    // Profiles run along `length` positions; `lines` of them lie across.
    const int first = rows ? data.left : data.top, end = rows ? data.right : data.bottom;
    const int lineFirst = rows ? data.top : data.left, lineEnd = rows ? data.bottom : data.right;
    const int length = end - first;
    if (length <= 0 || lineEnd <= lineFirst) return 1;
    const int step = std::max(1, rows ? R.m_gridStepY : R.m_gridStepX);
    const bool fromFar = rows ? P.ProjectDepth(0, 0, 0) > P.ProjectDepth(0, 1, 0)
                              : P.ProjectDepth(0, 0, 0) > P.ProjectDepth(1, 0, 0);
    const int direction = fromFar ? -step : step;
    const int start = fromFar ? lineEnd - 1 : lineFirst;
    auto project = [&](double along, double across, double z, double* sx, double* sy) {
      const double x = rows ? along : across, y = rows ? across : along;
      *sx = P.ProjectX(x, y, z), *sy = P.ProjectY(x, y, z);
    };
    // Profiles nearer than a pixel on screen are merged by maximum: each
    // drawn profile takes its own line and the next `extra` profile lines,
    // so the drawn ones lie at least a pixel apart.
    const double perLine = rows ? P.Matrix(CSurfaceProjection::kY, 1) : P.Matrix(CSurfaceProjection::kY, 0);
    const double apart = perLine * direction;
    const int lineCount = lineEnd - lineFirst;
    const int extra = apart < 1e-10 ? 1 : static_cast<int>(std::min(std::floor(1 / apart), double(lineCount)));
    const int merge = 1 + extra;
    // The drawn profiles back to front: first line and lines merged.
    std::vector<std::pair<int, int>> profiles;
    for (int l = start; l >= lineFirst && l < lineEnd; l += direction * merge) {
      // The line itself and the next merged lines, cut at the data's end.
      int lines = merge;
      while (lines > 1 && (l + direction * (lines - 1) < lineFirst || l + direction * (lines - 1) >= lineEnd)) --lines;
      profiles.emplace_back(l, lines);
    }
    // Screen x grows along the profile in this order.
    const double xPerPosition = rows ? P.Matrix(CSurfaceProjection::kX, 0) : P.Matrix(CSurfaceProjection::kX, 1);
    const bool reversed = xPerPosition < 0;
    std::vector<BYTE> merged(static_cast<size_t>(length) + 100);
    // A screen column's run of profile points keeps at most four: its first,
    // highest, lowest and last.
    std::vector<POINT> points(2 * static_cast<size_t>(length) + 4);
    DrawnPixels drawn(work, bits, bitmapStride);
    // Bresenham: the start pixel and every pixel up to, not with, the end.
    auto segment = [&drawn, &line](POINT from, POINT to) {
      int x = from.x, y = from.y;
      const int tx = to.x, ty = to.y;
      if (x == tx && y == ty) return drawn.Put(x, y, line.b, line.g, line.r);
      const int ddx = std::abs(tx - x), ddy = -std::abs(ty - y);
      const int ix = x < tx ? 1 : -1, iy = y < ty ? 1 : -1;
      int err = ddx + ddy;
      while (x != tx || y != ty) {
        drawn.Put(x, y, line.b, line.g, line.r);
        const int e2 = 2 * err;
        if (e2 >= ddy) err += ddy, x += ix;
        if (e2 <= ddx) err += ddx, y += iy;
      }
    };
    // The projection is linear: per-call tables of the screen offsets of
    // each position along the profile (in drawing order) and of each
    // sample value, and per profile the offset of its line.
    std::vector<double> alongX(static_cast<size_t>(length)), alongY(static_cast<size_t>(length));
    for (int k = 0; k < length; ++k) {
      const int index = reversed ? length - 1 - k : k;
      double x, y;
      project(first + index, 0, 0, &x, &y);
      alongX[static_cast<size_t>(k)] = x, alongY[static_cast<size_t>(k)] = y;
    }
    // Samples that surely share a screen column with the one before them
    // (the widest position step, with room for rounding).
    double widest = 0;
    for (int k = 1; k < length; ++k)
      widest = std::max(widest, alongX[static_cast<size_t>(k)] - alongX[static_cast<size_t>(k - 1)]);
    const int sure = widest > 1e-6 ? std::max(0, static_cast<int>(std::min((1 - 1e-6) / widest, 1e6)) - 1) : 0;
    double valueY[256];
    {
      double x0, y0;
      project(0, 0, 0, &x0, &y0);
      for (int v = 0; v < 256; ++v) {
        double x, y;
        project(0, 0, v, &x, &y);
        // Screen x does not depend on the value.
        valueY[v] = y - y0;
      }
    }
    const size_t positionStep = rows ? 1 : static_cast<size_t>(stride);
    const ptrdiff_t lineStep = rows ? static_cast<ptrdiff_t>(stride) : 1;
    const int workTop = drawn.Top(), workBottom = drawn.Bottom();
    for (auto profile = profiles.rbegin(); profile != profiles.rend(); ++profile) {
      const int l = profile->first, lines = profile->second;
      const BYTE* origin = samples + (rows ? static_cast<size_t>(l) * stride + first
                                           : static_cast<size_t>(first) * stride + l);
      BYTE* out = merged.data();
      if (rows) {
        // Along rows the lines are contiguous: a running maximum line by line.
        std::copy(origin, origin + length, out);
        for (int m = 1; m < lines; ++m) MaxInto(out, origin + direction * m * lineStep, length);
      } else {
        for (int k = 0; k < length; ++k) {
          const BYTE* at = origin + static_cast<size_t>(k) * positionStep;
          BYTE v = *at;
          for (int m = 1; m < lines; ++m) v = std::max(v, at[direction * m]);
          out[k] = v;
        }
      }
      if (reversed) std::reverse(out, out + length);
      double lineX, lineY, zeroX, zeroY;
      project(0, l, 0, &lineX, &lineY);
      project(0, 0, 0, &zeroX, &zeroY);
      lineX -= zeroX, lineY -= zeroY;
      // The points, (round(screen x), round(screen y)) of each sample, a
      // screen column's run at a time: rounding keeps the order, so the
      // run's highest and lowest point are those of its exact heights.
      size_t count = 0;
      for (int k = 0; k < length;) {
        const int column = Round(alongX[static_cast<size_t>(k)] + lineX);
        const double next = column + 1.0;
        const double head = alongY[static_cast<size_t>(k)] + lineY + valueY[out[k]];
        double high = head, low = head, tail = head;
        int n = 1;
        // After the first run, a run starts within one position's width of
        // its column's left edge: its next `sure` samples need no test.
        for (const int stop = k > 0 ? std::min(k + 1 + sure, length) : 0; ++k < stop; ++n) {
          tail = alongY[static_cast<size_t>(k)] + lineY + valueY[out[k]];
          high = std::min(high, tail), low = std::max(low, tail);
        }
        for (; k < length && HalfUp(alongX[static_cast<size_t>(k)] + lineX) < next; ++k, ++n) {
          tail = alongY[static_cast<size_t>(k)] + lineY + valueY[out[k]];
          high = std::min(high, tail), low = std::max(low, tail);
        }
        points[count++] = POINT{column, Round(head)};
        if (n > 2) points[count++] = POINT{column, Round(high)}, points[count++] = POINT{column, Round(low)};
        if (n > 1) points[count++] = POINT{column, Round(tail)};
      }
      // The base under the last and the first sample.
      double bx0, by0, bx1, by1;
      project(first + (reversed ? length - 1 : 0), l, zBase, &bx0, &by0);
      project(first + (reversed ? 0 : length - 1), l, zBase, &bx1, &by1);
      const POINT base0{Round(bx0), Round(by0)}, base1{Round(bx1), Round(by1)};
      // The outline before the fill: it is drawn over its own profile's fill.
      // The segments between the points of one screen column cover the rows
      // between their highest and lowest point: drawn as one vertical run.
      for (size_t k = 0; k < count;) {
        size_t e = k;
        int high = points[k].y, low = high;
        while (e + 1 < count && points[e + 1].x == points[k].x) ++e, high = std::min<int>(high, points[e].y), low = std::max<int>(low, points[e].y);
        for (int y = high; e > k && y <= low; ++y) drawn.Put(points[k].x, y, line.b, line.g, line.r);
        if (e + 1 < count) segment(points[e], points[e + 1]);
        k = e + 1;
      }
      segment(points[count - 1], base1);
      segment(base1, base0);
      segment(base0, points[0]);
      // Fill, column by column from the base up to below the profile's top.
      const int c0 = std::max(std::min(base0.x, base1.x), static_cast<int>(work.left));
      const int c1 = std::min(std::max(base0.x, base1.x), static_cast<int>(work.right) - 1);
      const int last = static_cast<int>(levels.size()) - 1;
      size_t at = 0;
      for (int c = c0; c <= c1; ++c) {
        const double tBase = base1.x != base0.x ? double(c - base0.x) / (base1.x - base0.x) : 0.0;
        const int baseY = Round(base0.y + tBase * (base1.y - base0.y));
        while (at + 1 < count && points[at + 1].x < c) ++at;
        int topY;
        if (points[at].x == c || at + 1 >= count) {
          topY = points[at].y;
          for (size_t k = at; k < count && points[k].x == c; ++k) topY = std::min<int>(topY, points[k].y);
        } else {
          const POINT& p1 = points[at];
          const POINT& p2 = points[at + 1];
          if (p2.x == c) {
            topY = p2.y;
            for (size_t k = at + 1; k < count && points[k].x == c; ++k) topY = std::min<int>(topY, points[k].y);
          } else {
            topY = Round(p1.y + double(c - p1.x) * (p2.y - p1.y) / (p2.x - p1.x) - 0.5);
          }
        }
        const int low = std::min(baseY, workBottom - 1);
        const int high = std::max(topY + 1, workTop);
        if (low < high) continue;
        if (palette) {
          const Colour* table = levels.data();
          drawn.Fill(c, high, low, [table, last, baseY](int y, BYTE* q) {
            const Colour k = table[std::min(baseY - y, last)];
            q[0] = k.b, q[1] = k.g, q[2] = k.r;
          });
        } else {
          const BYTE b = fill.b, g = fill.g, r = fill.r;
          drawn.Fill(c, high, low, [b, g, r](int, BYTE* q) { q[0] = b, q[1] = g, q[2] = r; });
        }
      }
    }
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return 1;
}

int CSurfaceRasterizer::RenderProfilesGdi(HDC dc, const RECT& data, const BYTE* samples, int stride, int width,
                                          int height) {
  (void)width, (void)height;
  if (!dc || !samples) return 0;
  const CSurfaceProjection& P = m_projection;
  CPseudo3dRenderer& R = m_renderer;
  const CellTools tools(dc, R.m_fillColor, R.m_lineColor);
  if (!tools.ok()) return 0;
  const bool rows = R.ProfilesAlongRows() != FALSE;
  const int first = rows ? data.left : data.top, end = rows ? data.right : data.bottom;
  const int lineFirst = rows ? data.top : data.left, lineEnd = rows ? data.bottom : data.right;
  const int length = end - first;
  if (length <= 0) return 1;
  const int step = std::max(1, rows ? R.m_gridStepY : R.m_gridStepX);
  const bool fromFar = rows ? P.ProjectDepth(0, 0, 0) > P.ProjectDepth(0, 1, 0)
                            : P.ProjectDepth(0, 0, 0) > P.ProjectDepth(1, 0, 0);
  const int direction = fromFar ? -step : step;
  std::vector<POINT> points;
  try {
    points.resize(static_cast<size_t>(length) + 2);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  for (int l = fromFar ? lineEnd - 1 : lineFirst; l >= lineFirst && l < lineEnd; l += direction) {
    auto point = [&](int along, double z) {
      const double x = rows ? along : l, y = rows ? l : along;
      return POINT{TruncateToPixel(P.ProjectX(x, y, z)), TruncateToPixel(P.ProjectY(x, y, z))};
    };
    for (int k = 0; k < length; ++k) {
      const int along = first + k;
      const int x = rows ? along : l, y = rows ? l : along;
      points[static_cast<size_t>(k)] = point(along, samples[static_cast<size_t>(y) * stride + x]);
    }
    points[static_cast<size_t>(length)] = point(end - 1, 0);
    points[static_cast<size_t>(length) + 1] = point(first, 0);
    Polygon(dc, points.data(), length + 2);
  }
  return 1;
}

int CSurfaceRasterizer::RenderGrid(HDC dc, const RECT& data, const BYTE* samples, int stride) {
  if (!dc || !samples) return 0;
  const CSurfaceProjection& P = m_projection;
  CPseudo3dRenderer& R = m_renderer;
  const CellTools tools(dc, R.m_fillColor, R.m_lineColor);
  if (!tools.ok()) return 0;
  const int xExtent = data.right - data.left, yExtent = data.bottom - data.top;
  auto stepOf = [](int step, int extent) {
    if (static_cast<long long>(step) * 100 < extent) step = extent / 100;
    return std::max(step, 1);
  };
  const int sx = stepOf(R.m_gridStepX, xExtent), sy = stepOf(R.m_gridStepY, yExtent);
  const bool rowsFromBottom = P.ProjectDepth(0, 0, 0) >= P.ProjectDepth(0, 1, 0);
  const bool columnsFromRight = P.ProjectDepth(0, 0, 0) >= P.ProjectDepth(1, 0, 0);
  const int y0 = rowsFromBottom ? data.bottom - 1 : data.top, dyStep = rowsFromBottom ? -sy : sy;
  const int x0 = columnsFromRight ? data.right - 1 : data.left, dxStep = columnsFromRight ? -sx : sx;
  auto at = [&](int x, int y) {
    const double z = samples[static_cast<size_t>(y) * stride + x];
    return POINT{TruncateToPixel(P.ProjectX(x, y, z)), TruncateToPixel(P.ProjectY(x, y, z))};
  };
  auto inRows = [&](int y) { return y >= data.top && y < data.bottom; };
  auto inColumns = [&](int x) { return x >= data.left && x < data.right; };
  for (int ya = y0; inRows(ya) && inRows(ya + dyStep); ya += dyStep) {
    for (int xa = x0; inColumns(xa) && inColumns(xa + dxStep); xa += dxStep) {
      const int xb = xa + dxStep, yb = ya + dyStep;
      const POINT cell[4] = {at(xa, ya), at(xa, yb), at(xb, yb), at(xb, ya)};
      Polygon(dc, cell, 4);
    }
  }
  return 1;
}
