/*
 * Finds component spectra in the stack itself by treating pixels as points and looking for extreme
 * ones. ExtractComponentSpectra gathers the channels that have a colour and calls
 * FindComponentVertices, which walks the stack twice. The first pass builds the covariance matrix,
 * whose eigenvectors come from ComputeSymmetricEigensystem. The second projects each accepted
 * pixel onto the first b eigenvectors and offers it to CSimplexSearch, which swaps in pixels that
 * enlarge the spanned volume. The pixels it ends with are turned back into channel spectra,
 * normalised and sorted into R.
 */
#include "dataserver/calc/spectral/SpectralComponents.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

#include "dataserver/calc/ImageCalculation.h"
#include "dataserver/calc/SpectralDcvParameters.h"
#include "dataserver/calc/kernels/KernelConventions.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelColorTable.h"

namespace {

// Square root of a² + b² without squaring large values: the smaller side is divided by the larger.
// For 3 and 4 this is 4 * sqrt(1 + 0.75²) = 4 * 1.25 = 5.
double Hypotenuse(double a, double b) {
  const double x = std::fabs(a), y = std::fabs(b);
  if (x > y) return x * std::sqrt(1.0 + (y / x) * (y / x));
  return y == 0 ? 0.0 : y * std::sqrt(1.0 + (x / y) * (x / y));
}

}  // namespace

// W must be symmetric; only its lower triangle enters the calculation and symmetry is not checked.
// Row i of E is the eigenvector of values[i]. For rows (2, 1) and (1, 2) the values are 3 and 1.
// On FALSE, E and values may already be resized but hold no result.
BOOL ComputeSymmetricEigensystem(const CMatrix& W, CMatrix& E, CVector& values) {
  const int n = W.GetRows();
  if (n < 1 || W.GetColumns() != n) return FALSE;
  std::vector<double> d, e;
  CMatrix z;  // eigenvectors as columns while reducing
  try {
    d.assign(static_cast<size_t>(n), 0.0);
    e.assign(static_cast<size_t>(n), 0.0);
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  if (!z.SetSize(n, n) || !E.SetSize(n, n) || !values.SetSize(n)) return FALSE;
  auto a = [&](int r, int c) -> double& { return z.Row(r)[c]; };
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) a(r, c) = W.Row(r)[c];
  // Householder reduction to tridiagonal form, keeping the transformation.
  for (int i = n - 1; i > 0; --i) {
    const int l = i - 1;
    double h = 0, scale = 0;
    if (l > 0) {
      for (int k = 0; k <= l; ++k) scale += std::fabs(a(i, k));
      // A row that is already zero left of the diagonal needs no reflection. Its h stays 0, and
      // the accumulation below skips it by that sign.
      if (scale == 0.0) {
        e[static_cast<size_t>(i)] = a(i, l);
      } else {
        for (int k = 0; k <= l; ++k) {
          a(i, k) /= scale;
          h += a(i, k) * a(i, k);
        }
        double f = a(i, l);
        // g takes the sign opposite to f, so that f - g adds two magnitudes and loses no digits to
        // cancellation.
        double g = f >= 0 ? -std::sqrt(h) : std::sqrt(h);
        e[static_cast<size_t>(i)] = scale * g;
        h -= f * g;
        a(i, l) = f - g;
        f = 0;
        for (int j = 0; j <= l; ++j) {
          // The upper triangle now stores the reflection vector divided by h, for the accumulation
          // later. The two sums below therefore read the matrix from its lower triangle only.
          a(j, i) = a(i, j) / h;
          g = 0;
          for (int k = 0; k <= j; ++k) g += a(j, k) * a(i, k);
          for (int k = j + 1; k <= l; ++k) g += a(k, j) * a(i, k);
          e[static_cast<size_t>(j)] = g / h;
          f += e[static_cast<size_t>(j)] * a(i, j);
        }
        const double hh = f / (h + h);
        for (int j = 0; j <= l; ++j) {
          f = a(i, j);
          e[static_cast<size_t>(j)] = g = e[static_cast<size_t>(j)] - hh * f;
          for (int k = 0; k <= j; ++k) a(j, k) -= f * e[static_cast<size_t>(k)] + g * a(i, k);
        }
      }
    } else {
      e[static_cast<size_t>(i)] = a(i, l);
    }
    // d holds h only for the time being; the next loop tests it and then replaces it with the
    // diagonal element.
    d[static_cast<size_t>(i)] = h;
  }
  d[0] = 0;
  e[0] = 0;
  // Builds the product of the reflections in place, from the smallest block outwards. Row and
  // column i are reset to the identity only after their stored vectors have been used.
  for (int i = 0; i < n; ++i) {
    if (d[static_cast<size_t>(i)] != 0.0)
      for (int j = 0; j < i; ++j) {
        double g = 0;
        for (int k = 0; k < i; ++k) g += a(i, k) * a(k, j);
        for (int k = 0; k < i; ++k) a(k, j) -= g * a(k, i);
      }
    d[static_cast<size_t>(i)] = a(i, i);
    a(i, i) = 1.0;
    for (int j = 0; j < i; ++j) a(j, i) = a(i, j) = 0.0;
  }
  // QL with implicit shifts; each rotation also turns the columns of z.
  for (int i = 1; i < n; ++i) e[static_cast<size_t>(i - 1)] = e[static_cast<size_t>(i)];
  e[static_cast<size_t>(n - 1)] = 0;
  for (int l = 0; l < n; ++l) {
    int iterations = 0, m = l;
    do {
      for (m = l; m < n - 1; ++m) {
        const double dd = std::fabs(d[static_cast<size_t>(m)]) + std::fabs(d[static_cast<size_t>(m + 1)]);
        // An off-diagonal element counts as zero once adding it no longer changes the neighbouring
        // diagonal magnitudes. The matrix splits there; m == l means that d[l] is finished.
        if (std::fabs(e[static_cast<size_t>(m)]) + dd == dd) break;
      }
      if (m == l) break;
      // Gives up when 1000 sweeps have not isolated this eigenvalue.
      if (iterations++ == 1000) return FALSE;
      // The shift comes from the 2 by 2 block at l. Element l + 1 exists because m > l here, and
      // the sign choice below keeps the denominator away from zero.
      double g = (d[static_cast<size_t>(l + 1)] - d[static_cast<size_t>(l)]) / (2.0 * e[static_cast<size_t>(l)]);
      double r = Hypotenuse(g, 1.0);
      g = d[static_cast<size_t>(m)] - d[static_cast<size_t>(l)] +
          e[static_cast<size_t>(l)] / (g + (g >= 0 ? std::fabs(r) : -std::fabs(r)));
      double s = 1, c = 1, p = 0;
      int i = m - 1;
      for (; i >= l; --i) {
        double f = s * e[static_cast<size_t>(i)];
        const double b = c * e[static_cast<size_t>(i)];
        e[static_cast<size_t>(i + 1)] = r = Hypotenuse(f, g);
        // A vanished rotation means the matrix has split early. The partial shift is taken back
        // from d[i + 1] and the sweep ends.
        if (r == 0.0) {
          d[static_cast<size_t>(i + 1)] -= p;
          e[static_cast<size_t>(m)] = 0;
          break;
        }
        s = f / r;
        c = g / r;
        g = d[static_cast<size_t>(i + 1)] - p;
        r = (d[static_cast<size_t>(i)] - g) * s + 2.0 * c * b;
        d[static_cast<size_t>(i + 1)] = g + (p = s * r);
        g = c * r - b;
        for (int k = 0; k < n; ++k) {
          f = a(k, i + 1);
          a(k, i + 1) = s * a(k, i) + c * f;
          a(k, i) = c * a(k, i) - s * f;
        }
      }
      // This continue goes to the while test, where m > l still holds, so the search for a split
      // starts again.
      if (r == 0.0 && i >= l) continue;
      d[static_cast<size_t>(l)] -= p;
      e[static_cast<size_t>(l)] = g;
      e[static_cast<size_t>(m)] = 0;
    } while (m != l);
  }
  // Rows of E, eigenvalues decreasing (the last of equal ones moves first).
  std::vector<int> order(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) order[static_cast<size_t>(i)] = i;
  for (int i = 0; i + 1 < n; ++i) {
    int k = i;
    for (int j = i; j < n; ++j)
      if (d[static_cast<size_t>(j)] >= d[static_cast<size_t>(k)]) k = j;
    std::swap(d[static_cast<size_t>(i)], d[static_cast<size_t>(k)]);
    std::swap(order[static_cast<size_t>(i)], order[static_cast<size_t>(k)]);
  }
  for (int i = 0; i < n; ++i) {
    *values.ElementAt(i) = d[static_cast<size_t>(i)];
    for (int k = 0; k < n; ++k) E.Row(i)[k] = a(k, order[static_cast<size_t>(i)]);
  }
  return TRUE;
}

// Expands along the first listed row with alternating signs, recursing on the remaining rows and
// columns. Rows (1, 2) and (3, 4) give 1 * 4 - 2 * 3 = -2. The work grows factorially with m, so
// it suits small component counts; zero elements skip their branch.
double GetMinorDeterminant(const CMatrix& U, int m, const int* rows, const int* columns) {
  if (m < 1) return 1.0;
  if (m == 1) return U.Row(rows[0])[columns[0]];
  std::vector<int> rest(static_cast<size_t>(m - 1));
  double sum = 0, sign = 1;
  for (int i = 0; i < m; ++i, sign = -sign) {
    for (int k = 0, w = 0; k < m; ++k)
      if (k != i) rest[static_cast<size_t>(w++)] = columns[k];
    const double element = U.Row(rows[0])[columns[i]];
    if (element != 0.0) sum += sign * element * GetMinorDeterminant(U, m - 1, rows + 1, rest.data());
  }
  return sum;
}

// Row j of F times a vector p gives, up to sign, the determinant of U with row j replaced by p.
// Signs alternate by column only, so odd rows come out negated: rows (1, 2) and (3, 4) yield (4,
// -3) and (2, -1). Offer uses magnitudes, so this does not matter there.
BOOL ComputeCofactorMatrix(CMatrix& F, const CMatrix& U, int n) {
  if (n < 1 || !F.SetSize(n, n)) return FALSE;
  if (n == 1) {
    F.Row(0)[0] = 1.0;
    return TRUE;
  }
  std::vector<int> rows(static_cast<size_t>(n - 1)), columns(static_cast<size_t>(n - 1));
  for (int j = 0; j < n; ++j)
    for (int k = 0; k < n; ++k) {
      for (int r = 0, w = 0; r < n; ++r)
        if (r != j) rows[static_cast<size_t>(w++)] = r;
      for (int c = 0, w = 0; c < n; ++c)
        if (c != k) columns[static_cast<size_t>(w++)] = c;
      F.Row(j)[k] = (k % 2 ? -1.0 : 1.0) * GetMinorDeterminant(U, n - 1, rows.data(), columns.data());
    }
  return TRUE;
}

// A pixel number of -1 marks a row that has not been filled.
CSimplexSearch::CSimplexSearch(int n)
    : m_n(std::max(n, 1)), m_rows(static_cast<size_t>(m_n) * m_n, 0.0), m_pixels(static_cast<size_t>(m_n), -1) {
  m_U.SetSize(m_n, m_n);
  m_F.SetSize(m_n, m_n);
}

void CSimplexSearch::RecomputeCofactors() {
  for (int r = 0; r < m_n; ++r)
    for (int c = 0; c < m_n; ++c) m_U.Row(r)[c] = m_rows[static_cast<size_t>(r) * m_n + c];
  ComputeCofactorMatrix(m_F, m_U, m_n);
}

// Returns the row that p replaced, or -1 when it does not enlarge the volume, which is the
// absolute determinant of the rows taken as vectors from the origin. With n = 2, (1, 0) fills row
// 0 and returns -1; (0, 2) fills row 1 and gives volume 2; (3, 0) would give 6 in row 0 and
// replaces it.
int CSimplexSearch::Offer(const double* p, long long pixel) {
  const int n = m_n;
  // While the volume is 0, p first goes into an all-zero row, even if the test below then returns
  // -1. Without this the cofactors would stay zero for n > 1 and no pixel could be accepted.
  if (m_volume == 0) {
    for (int j = 0; j < n; ++j) {
      const auto row = m_rows.begin() + static_cast<long>(j) * n;
      if (std::all_of(row, row + n, [](double x) { return x == 0; })) {
        std::copy(p, p + n, row);
        m_pixels[static_cast<size_t>(j)] = pixel;
        RecomputeCofactors();
        break;
      }
    }
  }
  int best = 0;
  double largest = -1;
  for (int j = 0; j < n; ++j) {
    double v = 0;
    for (int k = 0; k < n; ++k) v += m_F.Row(j)[k] * p[k];
    if (std::fabs(v) > largest) largest = std::fabs(v), best = j;
  }
  // Equal volumes keep the earlier pixel, so the result depends on the scan order.
  if (largest <= m_volume) return -1;
  std::copy(p, p + n, m_rows.begin() + static_cast<long>(best) * n);
  m_pixels[static_cast<size_t>(best)] = pixel;
  RecomputeCofactors();
  m_volume = largest;
  return best;
}

// Fills the buffer pixel by pixel: channel i of sample x is at x * channels.size() + i. On FALSE a
// line may still be held, and the caller releases it.
BOOL ReadChannelSpectraLine(std::vector<float>& buffer, CKernelLine& source, const std::vector<int>& channels,
                            const std::vector<int>& types, int samples, int line, int plane, int time) {
  const size_t a = channels.size();
  try {
    buffer.resize(static_cast<size_t>(samples) * a);
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  for (size_t i = 0; i < a; ++i) {
    const int type = types[i];
    // A channel of another type keeps what the buffer held, which is 0 in a newly grown buffer.
    if (type != kImageType8Bit && type != kImageType12Bit) continue;
    const void* data = source.Get(channels[i], time, plane, line, false);
    if (!data) return FALSE;
    float* out = buffer.data() + i;
    if (type == kImageType8Bit) {
      const float f = 1.0f / 255.0f;
      const auto* s = static_cast<const BYTE*>(data);
      for (int x = 0; x < samples; ++x) out[static_cast<size_t>(x) * a] = s[x] * f;
    } else {
      const float f = 1.0f / 4095.0f;
      const auto* s = static_cast<const WORD*>(data);
      for (int x = 0; x < samples; ++x) out[static_cast<size_t>(x) * a] = s[x] * f;
    }
    source.Release();
  }
  return TRUE;
}

// Returns 1 with out filled, 0 when no result is possible and -1 when lineDone asked to stop;
// lineDone may be null.
int FindComponentVertices(CImageDataStore* source, const std::vector<int>& enabled, int b,
                          bool (*lineDone)(void* context), void* context, ComponentVertices& out) {
  if (!source || !source->HasData()) return 0;
  const CImageGeometry g = source->GetGeometry();
  const int a = static_cast<int>(enabled.size());
  // No more components than enabled channels: the eigenvectors end there.
  if (a < 1 || b < 1 || b > a) return 0;
  std::vector<int> types;
  for (int c : enabled) types.push_back(g.GetChannelDataType(c));
  const int T = static_cast<int>(g.m_nTimePoints), Z = static_cast<int>(g.m_nPlanes),
            Y = static_cast<int>(g.m_nLines), X = static_cast<int>(g.m_nSamples);
  CKernelLine in(source);
  std::vector<float> buffer;
  // Every accepted pixel (no enabled channel saturated) of the stack; false when stopped.
  auto eachPixel = [&](auto&& use) -> bool {
    for (int t = 0; t < T; ++t)
      for (int z = 0; z < Z; ++z)
        for (int y = 0; y < Y; ++y) {
          if (!ReadChannelSpectraLine(buffer, in, enabled, types, X, y, z, t)) {
            in.Release();
            break;  // the rest of this plane
          }
          in.Release();
          for (int x = 0; x < X; ++x) {
            const float* v = buffer.data() + static_cast<size_t>(x) * a;
            // Full scale is exactly 1.0 here, so an 8-bit 255 in one channel excludes the pixel,
            // while 254 (0.996) is used.
            if (std::all_of(v, v + a, [](float value) { return value < 1.0f; }))
              use(v, ((static_cast<long long>(t) * Z + z) * Y + y) * X + x);
          }
          if (lineDone && !lineDone(context)) return false;
        }
    return true;
  };

  CMatrix W;
  std::vector<double> S(static_cast<size_t>(a), 0.0);
  if (!W.SetSize(a, a)) return 0;
  double n = 0;
  if (!eachPixel([&](const float* x, long long) {
        n += 1;
        for (int l = 0; l < a; ++l) {
          S[static_cast<size_t>(l)] += x[l];
          double* w = W.Row(l);
          for (int m = 0; m <= l; ++m) w[m] += static_cast<double>(x[l]) * x[m];
        }
      }))
    return -1;
  // The covariance divides by n - 1, so at least two accepted pixels are needed.
  if (n <= 1) return 0;
  for (int l = 0; l < a; ++l)
    for (int m = 0; m <= l; ++m) {
      // Covariance from the running sums. Values 0.2 and 0.4 in one channel give (0.2 - 0.6 * 0.6
      // / 2) / 1 = 0.02. Only the lower triangle was summed, and the next line mirrors it.
      W.Row(l)[m] = (W.Row(l)[m] - S[static_cast<size_t>(l)] * S[static_cast<size_t>(m)] / n) / (n - 1);
      W.Row(m)[l] = W.Row(l)[m];
    }
  if (!ComputeSymmetricEigensystem(W, out.E, out.eigenvalues)) return 0;

  CSimplexSearch search(b);
  std::vector<double> e(static_cast<size_t>(b));
  long long projected = 0;
  if (!eachPixel([&](const float* x, long long pixel) {
        ++projected;
        for (int k = 0; k < b; ++k) {
          // The mean is not subtracted, so the transposed eigenvectors alone lead back to channel
          // values in ExtractComponentSpectra.
          const double* v = out.E.Row(k);
          double sum = 0;
          for (int i = 0; i < a; ++i) sum += v[i] * x[i];
          e[static_cast<size_t>(k)] = sum;
        }
        search.Offer(e.data(), pixel);
      }))
    return -1;
  if (projected == 0) return 0;
  out.vertices = search.Vertices();
  out.pixels = search.Pixels();
  return 1;
}

namespace {

struct ExtractionProgress {
  CImageCalculation* job;
  double perLine;
};
// Counts one line and returns false once a stop is requested; without a job the scan just goes on.
bool ExtractionLineDone(void* context) {
  auto* p = static_cast<ExtractionProgress*>(context);
  if (!p->job) return true;
  p->job->AddProgress(p->perLine);
  return !p->job->WaitForStopRequest(0);
}

}  // namespace

// Returns 0 on failure and 1 otherwise. A stopped scan also returns 1, with R untouched, so the
// caller has to check the size of R and the stop request.
int ExtractComponentSpectra(CMatrix& R, const CSpectralDcvParameters& set, CImageDataStore* source,
                            CImageCalculation* job, int progressChannels) {
  if (!source || !source->HasData()) return 0;
  CChannelColorTable* colours = nullptr;
  if (!source->GetChannelColorTable(&colours) || !colours) return 0;
  const CImageGeometry g = source->GetGeometry();
  const int channels = static_cast<int>(g.m_nChannels);
  std::vector<int> enabled;
  for (int c = 0; c < channels; ++c)
    if (colours->GetChannelColor(c) != 0) enabled.push_back(c);
  colours->DropUse();
  const int a = static_cast<int>(enabled.size()), b = static_cast<int>(set.GetAceNumberChannels());
  ExtractionProgress progress{job, static_cast<double>(g.m_nSamples) * progressChannels / 4.0};
  ComponentVertices found;
  const int result = FindComponentVertices(source, enabled, b, ExtractionLineDone, &progress, found);
  if (result < 0) return 1;
  if (result == 0) return 0;

  CMatrix V;
  if (!V.SetSize(b, channels)) return 0;
  const std::vector<double>& U = found.vertices;
  std::vector<double> centre(static_cast<size_t>(b), 0.0);
  for (int l = 0; l < b; ++l) {
    double* v = V.Row(l);
    for (int i = 0; i < a; ++i) {
      double sum = 0;
      // Turns vertex l back into a spectrum by summing the b eigenvectors, each weighted with its
      // coordinate. Values land at their original channel numbers.
      for (int k = 0; k < b; ++k) sum += found.E.Row(k)[i] * U[static_cast<size_t>(l) * b + k];
      v[enabled[static_cast<size_t>(i)]] = sum;
    }
    double largest = 0;
    for (int c : enabled) largest = std::max(largest, v[c]);
    // The lower bound avoids dividing by zero when no channel is positive. A spectrum (0.2, 0.4,
    // -0.1) becomes (0.5, 1, 0).
    largest = std::max(largest, 1e-10);
    for (int c : enabled) v[c] = v[c] >= 0 ? v[c] / largest : 0.0;
    double w = 0, h = 0;
    // Centre of gravity with channels counted from 1: (0.5, 1, 0) gives (0.5 + 2) / 1.5 = 1.67. An
    // empty spectrum gets 0 and sorts behind the others.
    for (int c = 0; c < channels; ++c) w += v[c], h += v[c] * (c + 1);
    centre[static_cast<size_t>(l)] = w > 1e-10 ? h / w : 0.0;
  }
  // Largest centre first; equal centres keep the search's order.
  std::vector<int> order;
  for (int l = 0; l < b; ++l) {
    auto at = std::find_if(order.begin(), order.end(),
                           [&](int o) { return centre[static_cast<size_t>(o)] < centre[static_cast<size_t>(l)]; });
    order.insert(at, l);
  }
  // R spans all source channels, not just the enabled ones, so its columns match source channel
  // numbers from 0.
  if (!R.SetSize(b, channels)) return 0;
  for (int i = 0; i < b; ++i) {
    const double* from = V.Row(order[static_cast<size_t>(i)]);
    std::copy(from, from + channels, R.Row(i));
  }
  return 1;
}
