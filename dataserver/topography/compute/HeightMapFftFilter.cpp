/*
 * Filters a height map in the frequency domain. The map is stretched by cubic resampling to
 * power-of-two sizes, transformed, multiplied by a real transfer function, transformed back and
 * resampled to its own size. Holes enter as level 0 and are set to 0 again at the end. Output rows
 * are written only after the last transform and allocation, except for maps too small to filter,
 * which are copied.
 */
#include "dataserver/topography/compute/HeightMapFftFilter.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "dataserver/display/FilledMultiDimArray.h"
#include "dataserver/foundation/Fft2D.h"
#include "dataserver/topography/compute/HeightMapLines.h"

namespace {
constexpr double kCubicParameter = -0.8;

// The four taps and weights of every target position.
struct ResamplingTable {
  std::vector<int> taps;      // 4 per target
  std::vector<float> weights;  // 4 per target
  void Build(int targets, int sourceSize, double step) {
    taps.resize(static_cast<size_t>(targets) * 4), weights.resize(static_cast<size_t>(targets) * 4);
    for (int k = 0; k < targets; ++k) {
      const double x = k * step;
      const int base = static_cast<int>(std::floor(x));
      const double d = x - base, e = 1 - d;
      // The factors 1.2 and 2.2 are kCubicParameter + 2 and + 3, so they must change together with
      // it, or the weights no longer sum to 1. For d = 0.5 they are -0.1, 0.6, 0.6 and -0.1.
      const double w[4] = {kCubicParameter * d * e * e, 1.2 * d * d * d - 2.2 * d * d + 1,
                           1.2 * e * e * e - 2.2 * e * e + 1, kCubicParameter * d * d * e};
      for (int t = 0; t < 4; ++t) {
        // Taps beyond either end repeat the border sample.
        taps[k * 4 + t] = std::clamp(base - 1 + t, 0, sourceSize - 1);
        weights[k * 4 + t] = static_cast<float>(w[t]);
      }
    }
  }
  float Apply(const float* line, int k) const {
    const int* t = &taps[static_cast<size_t>(k) * 4];
    const float* w = &weights[static_cast<size_t>(k) * 4];
    return line[t[0]] * w[0] + line[t[1]] * w[1] + line[t[2]] * w[2] + line[t[3]] * w[3];
  }
};

// Never below 1, so a transform has at least two points per direction; 640 gives 10, 512 gives 9.
int Log2AtLeast(int size) {
  int log2 = 1;
  while ((1 << log2) < size) ++log2;
  return log2;
}
}  // namespace

double FftTransferValue(double p, BOOL butterworth, BOOL highpass) {
  if (!highpass) return butterworth ? 1.0 / std::sqrt(1.0 + p * p) : std::exp(-p / 2);
  if (!butterworth) return 1.0 - std::exp(-p / 2);
  return p == 0 ? 0.0 : 1.0 / std::sqrt(1.0 + 1.0 / (p * p));
}

BOOL FilterHeightMapFft(CImageDataStore* outputMap, CImageDataStore* inputMap, BOOL butterworth, BOOL highpass,
                        double cutOffPixels, int degree) {
  if (degree < 1 || !std::isfinite(cutOffPixels)) return FALSE;
  CHeightMapLines input, output;
  if (!input.Open(inputMap, FALSE) || !output.Open(outputMap, TRUE)) return FALSE;
  const int width = std::min(input.Samples(), output.Samples()), height = std::min(input.Lines(), output.Lines());
  // The resampling steps divide by width - 1 and height - 1.
  if (width < 2 || height < 2) {
    for (int y = 0; y < height; ++y) std::copy(input.Row(y), input.Row(y) + width, output.Row(y));
    return TRUE;
  }
  const int log2N = Log2AtLeast(width), log2M = Log2AtLeast(height);
  const int N = 1 << log2N, M = 1 << log2M;
  CFilledMultiDimArray realPlane, imagPlane;
  if (!realPlane.Create(sizeof(float), 2, M, N) || !imagPlane.Create(sizeof(float), 2, M, N)) return FALSE;
  float** re = static_cast<float**>(realPlane.GetAccessRoot());
  float** im = static_cast<float**>(imagPlane.GetAccessRoot());
  try {
    ResamplingTable columns, rows;
    std::vector<float> line(static_cast<size_t>(std::max(width, N)));
    columns.Build(N, width, double(width - 1) / (N - 1));
    rows.Build(M, height, double(height - 1) / (M - 1));
    for (int r = 0; r < M; ++r) {
      const int* t = &rows.taps[static_cast<size_t>(r) * 4];
      const float* w = &rows.weights[static_cast<size_t>(r) * 4];
      for (int x = 0; x < width; ++x)
        line[x] = input.Row(t[0])[x] * w[0] + input.Row(t[1])[x] * w[1] + input.Row(t[2])[x] * w[2] +
                  input.Row(t[3])[x] * w[3];
      for (int k = 0; k < N; ++k) re[r][k] = columns.Apply(line.data(), k);
    }
    // im has not been written up to here, so the transform relies on Create delivering it zeroed.
    if (!Fft2D(re, im, log2N, log2M, 0)) return FALSE;
    const double cut2 = cutOffPixels * cutOffPixels;
    for (int j = 0; j < M; ++j) {
      const double fj = j <= M / 2 ? j : M - j;
      for (int i = 0; i < N; ++i) {
        // The upper half of the indices holds the negative frequencies: with N = 1024, index 1000
        // counts as 24. Equal factors for both signs keep the result real, so im can be ignored
        // afterwards.
        const double fi = i <= N / 2 ? i : N - i;
        // Divided by the map's own size, not N and M, because the stretched grid still spans the
        // same pixels: index 20 over 1000 columns with a cut-off of 50 pixels gives exactly 1.
        const double f2 = fi * fi / (double(width) * width) + fj * fj / (double(height) * height);
        const float H = static_cast<float>(FftTransferValue(std::pow(f2 * cut2, degree), butterworth, highpass));
        re[j][i] *= H, im[j][i] *= H;
      }
    }
    if (!Fft2D(re, im, log2N, log2M, 1)) return FALSE;

    ResamplingTable backColumns, backRows;
    backColumns.Build(width, N, double(N - 1) / (width - 1));
    backRows.Build(height, M, double(M - 1) / (height - 1));
    // The scale removes the gain of N x M from the pair of transforms. A highpass also takes out
    // the mean, so its result swings around 0 and is lifted to the centre level.
    const double scale = 1.0 / (double(N) * M), offset = highpass ? kHeightCentreLevel : 0;
    for (int r = 0; r < height; ++r) {
      const int* t = &backRows.taps[static_cast<size_t>(r) * 4];
      const float* w = &backRows.weights[static_cast<size_t>(r) * 4];
      for (int k = 0; k < N; ++k)
        line[k] = re[t[0]][k] * w[0] + re[t[1]][k] * w[1] + re[t[2]][k] * w[2] + re[t[3]][k] * w[3];
      const WORD* in = input.Row(r);
      WORD* out = output.Row(r);
      for (int x = 0; x < width; ++x)
        out[x] = in[x] ? ClipLevel(backColumns.Apply(line.data(), x) * scale + offset) : 0;
    }
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  return TRUE;
}
