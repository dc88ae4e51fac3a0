/*
 * Turns stored dye spectra into the matrices of a linear unmixing. BuildReferenceSpectra first
 * narrows the channels to the range that all component spectra cover, then samples each spectrum
 * at the channel centres. ComputeUnmixingMatrix takes such an R and solves the least-squares
 * problem for one subset of rows and columns through the normal equations, inverting the small
 * Gram matrix in place with GaussJordanInverse. The masks count from R's own first row and column,
 * so column 0 stands for source channel `first`, not channel 0.
 */
#include "dataserver/calc/spectral/UnmixingMatrix.h"

#include <algorithm>
#include <new>

#include "dataserver/calc/SpectralDcvParameters.h"
#include "dataserver/image/ImageDataStore.h"

double ChannelCentreWavelength(const CImageDataStore* source, int channel) {
  double start = 0, end = 0;
  source->GetDetectionRange(channel, start, end);
  return (start + end) / 2;
}

namespace {

// The first segment i of the wavelengths that holds the centre, or -1.
int SegmentOf(const std::vector<double>& lambda, size_t count, double centre) {
  // Writing i + 1 < count keeps an empty list from wrapping the unsigned count. A centre on a
  // shared wavelength goes to the earlier segment: with 500, 510 and 520 nm, a centre of 510 gives
  // segment 0.
  for (size_t i = 0; i + 1 < count; ++i)
    if (lambda[i] - kWavelengthTolerance < centre && lambda[i + 1] + kWavelengthTolerance > centre)
      return static_cast<int>(i);
  return -1;
}

}  // namespace

BOOL BuildReferenceSpectra(CMatrix& R, std::vector<double>& background, const CSpectralDcvParameters& set,
                           CImageDataStore* source, int& first, int& end) {
  if (!source) return FALSE;
  const int channels = static_cast<int>(source->GetGeometry().m_nChannels);
  const int backgroundSlot = set.GetBackgroundIndex();
  first = 0, end = channels;
  int components = 0;
  bool hasBackground = false;
  std::vector<double> centres(static_cast<size_t>(channels));
  for (int j = 0; j < channels; ++j) centres[static_cast<size_t>(j)] = ChannelCentreWavelength(source, j);
  for (int s = 0; s < CSpectralDcvParameters::kMaxChannels; ++s) {
    if (!set.HasSpectrum(s)) continue;
    // The background does not narrow the range; where its curve does not reach, it is sampled as
    // 0.
    if (s == backgroundSlot) {
      hasBackground = true;
      continue;
    }
    ++components;
    const std::vector<double>& lambda = set.Channel(s)->wavelengths;
    // A spectrum that meets no channel keeps lo = channels and hi = 0, which empties the common
    // range.
    int lo = channels, hi = 0;
    for (int j = 0; j < channels; ++j)
      if (SegmentOf(lambda, lambda.size(), centres[static_cast<size_t>(j)]) >= 0) {
        lo = std::min(lo, j);
        hi = std::max(hi, j + 1);
      }
    // Intersects the ranges: components covering channels 2 to 7 and 4 to 9 leave first = 4 and
    // end = 8, so four columns.
    first = std::max(first, lo);
    end = std::min(end, hi);
  }
  const int columns = std::max(end - first, 0);
  if (components < 1 || columns < 1) {
    // Nothing to sample: the range is empty and the caller refuses it.
    R.Free();
    background.clear();
    return TRUE;
  }
  if (!R.SetSize(components, columns)) return FALSE;
  try {
    background.assign(hasBackground ? static_cast<size_t>(columns) : 0, 0.0);
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  int row = 0;
  for (int s = 0; s < CSpectralDcvParameters::kMaxChannels; ++s) {
    if (!set.HasSpectrum(s)) continue;
    const SpectralDcvChannel& slot = *set.Channel(s);
    std::vector<double> v = slot.intensities;
    const std::vector<double>& lambda = slot.wavelengths;
    const size_t m = std::min(v.size(), lambda.size());
    const bool isBackground = s == backgroundSlot;
    if (!isBackground) {
      double largest = 0;
      for (size_t i = 0; i < m; ++i) largest = std::max(largest, v[i]);
      // A peak of 0.001 or less stays unscaled, which also avoids dividing by zero. The background
      // is left out because it keeps its absolute units.
      if (largest > 0.001)
        for (double& value : v) value /= largest;
    }
    for (int j = first; j < end; ++j) {
      const double G = centres[static_cast<size_t>(j)];
      const int i = SegmentOf(lambda, m, G);
      double value = 0;
      if (i >= 0) {
        const size_t k = static_cast<size_t>(i);
        // Linear between neighbours: 0.2 at 500 nm and 0.6 at 510 nm give 0.4 at 505 nm.
        // Wavelengths that nearly coincide take the left value, as the division would blow up.
        value = lambda[k + 1] > lambda[k] + kWavelengthTolerance
                    ? v[k] + (v[k + 1] - v[k]) * (G - lambda[k]) / (lambda[k + 1] - lambda[k])
                    : v[k];
      }
      if (isBackground) background[static_cast<size_t>(j - first)] = value;
      else if (row < R.GetRows()) R.Row(row)[j - first] = value;
      else return FALSE;
    }
    if (!isBackground) ++row;
  }
  return TRUE;
}

BOOL ComputeUnmixingMatrix(CMatrix& P, const CMatrix& R, const CChannelMask& M, const CChannelMask& N) {
  const int n = R.GetRows(), C = R.GetColumns();
  if (n < 1 || C < 1 || !P.SetSize(n, C)) return FALSE;
  std::vector<int> used;
  for (int j = 0; j < n; ++j)
    if (N.Test(j)) used.push_back(j);
  const int s = static_cast<int>(used.size());
  if (s == 0) return TRUE;
  CMatrix G;
  if (!G.SetSize(s, s)) return FALSE;
  for (int a = 0; a < s; ++a)
    for (int b = 0; b < s; ++b) {
      // Gram matrix of the used components over the channels in M; index a counts used components,
      // and used[a] is the row in R.
      const double* ra = R.Row(used[static_cast<size_t>(a)]);
      const double* rb = R.Row(used[static_cast<size_t>(b)]);
      double sum = 0;
      for (int c = 0; c < C; ++c)
        if (M.Test(c)) sum += ra[c] * rb[c];
      G.Row(a)[b] = sum;
    }
  if (!GaussJordanInverse(G)) return TRUE;  // singular: P stays zero
  for (int a = 0; a < s; ++a) {
    double* p = P.Row(used[static_cast<size_t>(a)]);
    for (int c = 0; c < C; ++c) {
      if (!M.Test(c)) continue;
      double sum = 0;
      // A single component {1, 0.5} has Gram value 1.25 and inverse 0.8, so its row is {0.8, 0.4};
      // applied to the spectrum {2, 1} it returns 2.
      for (int b = 0; b < s; ++b) sum += G.Row(a)[b] * R.Row(used[static_cast<size_t>(b)])[c];
      p[c] = sum;
    }
  }
  return TRUE;
}

BOOL GaussJordanInverse(CMatrix& A) {
  if (A.GetRows() < 1 || A.GetRows() != A.GetColumns()) return FALSE;
  return SUCCEEDED(MatrixInverse(A)) ? TRUE : FALSE;
}
