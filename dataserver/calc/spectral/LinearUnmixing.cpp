/*
 * Expresses each pixel spectrum as a weighted sum of reference spectra and writes the weights as
 * result channels. RunLinearUnmixing obtains the reference matrix R, either from the parameter set
 * or from the stack itself, then reads the source line by line as values from 0 to 1. Each pixel
 * is multiplied by an unmixing matrix chosen by two masks: the channels it may use and the
 * components still allowed. CUnmixingCache keeps these matrices, so pixels with equal masks share
 * one computation. With autoscale the stack is walked twice, first for the largest weights and
 * then for the output.
 */
#include "dataserver/calc/spectral/LinearUnmixing.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <deque>
#include <vector>

#include "dataserver/calc/ImageCalculation.h"
#include "dataserver/calc/SpectralDcvParameters.h"
#include "dataserver/calc/kernels/KernelConventions.h"
#include "dataserver/calc/spectral/SpectralComponents.h"
#include "dataserver/calc/spectral/UnmixingMatrix.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelColorTable.h"

namespace {

// The unmixing matrices of one run by their key; the hundredth entry is
// reused once all are taken.
class CUnmixingCache {
 public:
  // Keeps only a reference, so R must outlive the cache and stay unchanged while it is used;
  // stored matrices would otherwise belong to different spectra.
  explicit CUnmixingCache(const CMatrix& R) : m_R(R) {}
  // The matrix of the key, computed on a miss; null when that fails.
  const CMatrix* Find(const CChannelMask& M, const CChannelMask& N) {
    for (Entry& e : m_entries)
      if (e.channels == M && e.components == N) return ++m_hits, &e.matrix;
    // Below the limit a miss adds an entry. At the limit back() is the last entry and is
    // overwritten, which also changes the matrix behind a pointer returned for it earlier, so a
    // caller must finish with a result before the next Find.
    if (static_cast<int>(m_entries.size()) < kUnmixingCacheSize) m_entries.emplace_back();
    Entry& e = m_entries.back();
    ++m_misses;
    // The masks are stored only after success. A failed entry is removed, so no key can lead to a
    // half-written matrix; a full cache then shrinks to 99 entries.
    if (!ComputeUnmixingMatrix(e.matrix, m_R, M, N)) {
      m_entries.pop_back();
      return nullptr;
    }
    e.channels = M, e.components = N;
    return &e.matrix;
  }
  long long Misses() const { return m_misses; }
  long long Hits() const { return m_hits; }

 private:
  struct Entry {
    CChannelMask channels, components;
    CMatrix matrix;
  };
  const CMatrix& m_R;
  std::deque<Entry> m_entries;  // a deque: entries never move
  long long m_misses = 0, m_hits = 0;
};

// Full-scale sample value. Any type other than 8-bit gets the 12-bit value, so callers check the
// type first.
double Scale(int type) { return type == kImageType8Bit ? 255.0 : 4095.0; }

}  // namespace

BOOL PrepareUnmixingDestination(CImageGeometry& result, const CSpectralDcvParameters* set,
                                const CImageGeometry& source, BOOL preview) {
  const int components = set ? set->GetComponentCount() : 0;
  if (!set || source.m_nChannels < 1 || components < 1) {
    ReportMessage(kMsgInvalidUnmixing);
    return FALSE;
  }
  result.m_nSamples = source.m_nSamples;
  result.m_nLines = source.m_nLines;
  result.m_nPlanes = preview ? 1 : source.m_nPlanes;
  result.m_nTimePoints = preview ? 1 : source.m_nTimePoints;
  // Three components with residuals give four channels. The residual is the last one, which
  // RunLinearUnmixing relies on when it derives K.
  const int channels = components + (set->GetResiduals() ? 1 : 0);
  result.SetChannelCount(channels);
  for (int c = 0; c < channels; ++c) result.SetChannelDataType(c, source.GetChannelDataType(0));
  return TRUE;
}

double GetSpectrumMeanWavelength(const CSpectralDcvParameters& set, int n) {
  int ordinal = 0;
  for (int s = 0; s < CSpectralDcvParameters::kMaxChannels; ++s) {
    if (!set.HasSpectrum(s)) continue;
    // Only slots with a spectrum advance the ordinal: with spectra in slots 0 and 3, n = 1 selects
    // slot 3.
    if (ordinal++ != n) continue;
    const SpectralDcvChannel& slot = *set.Channel(s);
    double weighted = 0, total = 0;
    for (size_t i = 0; i < slot.wavelengths.size(); ++i) {
      // A wavelength without an intensity weighs 0. Wavelengths of 500 and 600 nm with intensities
      // 1 and 3 give (500 + 1800) / 4 = 575 nm.
      const double v = i < slot.intensities.size() ? slot.intensities[i] : 0.0;
      weighted += v * slot.wavelengths[i];
      total += v;
    }
    return total > 0.001 ? weighted / total : 0.0;
  }
  return 0.0;
}

int RunLinearUnmixing(CSpectralDcvParameters* set, CImageCalculation* job, CImageDataStore* destination,
                      CImageDataStore* source, UnmixingCacheCounts* counts) {
  if (!set || !job || !ValidateStore(destination) || !ValidateStore(source)) return ReportKernelFailure(kMsgInvalidUnmixing);
  const CImageGeometry d = destination->GetGeometry(), g = source->GetGeometry();
  // Channel counts are not compared, since the source counts spectral channels and the destination
  // counts components.
  if (d.m_nTimePoints != g.m_nTimePoints || d.m_nPlanes != g.m_nPlanes || d.m_nLines != g.m_nLines ||
      d.m_nSamples != g.m_nSamples)
    return ReportKernelFailure(kMsgInvalidUnmixing);
  std::vector<BYTE> block = set->BinaryBlock();
  if (block.empty()) {
    ReportMessage(kMsgUnmixingLowOnMemory);
    return kKernelNoBuffers;
  }
  destination->SetUnmixingBlock(std::move(block));

  const bool autoscale = set->GetAutoscale() != 0, residuals = set->GetResiduals() != 0,
             ignoreNeg = set->GetIgnoreNeg() != 0;
  const int T = static_cast<int>(d.m_nTimePoints), Z = static_cast<int>(d.m_nPlanes),
            Y = static_cast<int>(d.m_nLines), X = static_cast<int>(d.m_nSamples), Cd = static_cast<int>(d.m_nChannels);
  const int K = Cd - (residuals ? 1 : 0);
  if (K < 1) return kKernelNoBuffers;
  // Holds the largest weight per component during the maxima pass, then the factor that brings
  // this maximum to 1.
  std::vector<double> scale(static_cast<size_t>(K), 0.0);
  CChannelColorTable* colours = nullptr;
  if (!source->GetChannelColorTable(&colours) || !colours) return kKernelInvalid;

  CMatrix R;
  std::vector<double> background;
  int first = 0, end = 0;
  // Progress per line. An extraction reports Cd * X / 4 per line in each of its two passes, hence
  // the halving below; autoscale halves the remainder again for its two passes. With Cd = 4 and X
  // = 512, extraction takes 1024 of 2048 and each autoscale pass 512.
  double step = static_cast<double>(Cd) * X;
  bool spectra = false;
  if (set->GetAce()) {
    spectra = ExtractComponentSpectra(R, *set, source, job, Cd) != 0;
    first = 0, end = R.GetColumns();
    step *= 0.5;
  } else {
    spectra = BuildReferenceSpectra(R, background, *set, source, first, end) != 0;
  }
  if (!spectra || end <= first || R.GetRows() != K || R.GetColumns() != end - first) {
    colours->DropUse();
    // A stopped extraction also returns success but leaves R unfilled, so it arrives here through
    // the size test. The stop request is checked first, to keep a user's stop from being reported
    // as bad spectra.
    if (spectra && job->WaitForStopRequest(0)) return kKernelStopped;
    ReportMessage(kMsgUnmixingSpectra);
    return kKernelInvalid;
  }
  if (job->WaitForStopRequest(0)) {
    colours->DropUse();
    return kKernelStopped;
  }
  const int Nc = end - first;
  CChannelMask enabled(Nc, false);
  // Bit c stands for source channel first + c; a channel with colour 0 takes no part in the fit.
  for (int c = 0; c < Nc; ++c)
    if (colours->GetChannelColor(first + c) != 0) enabled.Set(c);
  colours->DropUse();

  std::vector<double> lineBuffer, results;
  try {
    // Both buffers are interleaved by pixel: channel c of pixel i is at i * Nc + c, and result k
    // at i * Cd + k.
    lineBuffer.assign(static_cast<size_t>(X) * Nc, 0.0);
    results.assign(static_cast<size_t>(X) * Cd, 0.0);
  } catch (const std::bad_alloc&) {
    ReportMessage(kMsgUnmixingLowOnMemory);
    return kKernelNoBuffers;
  }
  const UnmixingExposureMasks exposure = set->GetExposureMasks();
  std::vector<int> sourceTypes(static_cast<size_t>(Nc));
  for (int c = 0; c < Nc; ++c) sourceTypes[static_cast<size_t>(c)] = g.GetChannelDataType(first + c);

  CUnmixingCache cache(R);
  CKernelLine in(source), out(destination);
  CChannelMask M(Nc, false), N(K, true);
  const CChannelMask allComponents(K, true);

  // One pass over the stack; the maxima pass only gathers the largest coefficients.
  auto pass = [&](bool maxima, double lineStep) -> int {
    for (int t = 0; t < T; ++t)
      for (int z = 0; z < Z; ++z)
        for (int y = 0; y < Y; ++y) {
          // The progress display names the line being written.
          if (!maxima) SetCurrentIndices(job, t, z, 0, y);
          for (int c = 0; c < Nc; ++c) {
            const int type = sourceTypes[static_cast<size_t>(c)];
            if (type != kImageType8Bit && type != kImageType12Bit) continue;
            const void* line = in.Get(first + c, t, z, y, false);
            if (!line) return ReportKernelFailure(kMsgInvalidUnmixing);
            const double f = 1.0 / Scale(type);
            double* x = lineBuffer.data() + c;
            if (type == kImageType8Bit) {
              const auto* s = static_cast<const BYTE*>(line);
              for (int i = 0; i < X; ++i) x[static_cast<size_t>(i) * Nc] = s[i] * f;
            } else {
              const auto* s = static_cast<const WORD*>(line);
              for (int i = 0; i < X; ++i) x[static_cast<size_t>(i) * Nc] = s[i] * f;
            }
          }
          in.Release();
          for (int i = 0; i < X; ++i) {
            double* x = lineBuffer.data() + static_cast<size_t>(i) * Nc;
            double* a = results.data() + static_cast<size_t>(i) * Cd;
            M.Reset(Nc, false);
            for (int c = 0; c < Nc; ++c) {
              // Tested on the raw values, before the background is subtracted. In 8-bit data this
              // drops 255 and 0; in 12-bit data it drops 4091 and above, and 4 and below.
              const bool keep = (!exposure.ignoreOverexposed || x[c] < 0.999) &&
                                (!exposure.ignoreUnderexposed || x[c] > 0.001);
              if (keep) M.Set(c);
            }
            if (!background.empty())
              for (int c = 0; c < Nc; ++c) x[c] -= background[static_cast<size_t>(c)];
            M.And(enabled);
            N = allComponents;
            // With ignoreNeg each round removes the component with the most negative weight and
            // fits the rest again. N loses one bit per round, so a pixel needs at most K fits.
            // Without ignoreNeg the first fit stands, with its negative weights set to 0.
            for (;;) {
              const CMatrix* P = cache.Find(M, N);
              if (!P) {
                ReportMessage(kMsgUnmixingSpectra);
                return kKernelInvalid;
              }
              int mostNegative = -1;
              double lowest = 0;
              for (int k = 0; k < K; ++k) {
                const double* p = P->Row(k);
                double v = 0;
                for (int c = 0; c < Nc; ++c) v += p[c] * x[c];
                if (v >= 0) {
                  // The limit of 1 applies only without autoscale; otherwise larger weights must
                  // survive so that the maximum can be found and divided out.
                  a[k] = !maxima && !autoscale ? std::min(v, 1.0) : v;
                } else {
                  a[k] = 0.0;
                  if (v < lowest) lowest = v, mostNegative = k;
                }
              }
              if (!ignoreNeg || mostNegative < 0) break;
              N.Clear(mostNegative);
              if (!N.Any()) break;
            }
            if (maxima) {
              for (int k = 0; k < K; ++k) scale[static_cast<size_t>(k)] = std::max(scale[static_cast<size_t>(k)], a[k]);
              continue;
            }
            // The residual is the largest absolute deviation over all Nc channels, masked ones
            // included. It has to come before the autoscale step, while the weights still match
            // the units of R.
            if (residuals) {
              double worst = 0;
              for (int c = 0; c < Nc; ++c) {
                double fit = 0;
                for (int k = 0; k < K; ++k) fit += R.Row(k)[c] * a[k];
                worst = std::max(worst, std::fabs(fit - x[c]));
              }
              a[K] = std::min(worst, 1.0);
            }
            // Only the K components are scaled; the residual keeps its own units.
            if (autoscale)
              for (int k = 0; k < K; ++k) a[k] *= scale[static_cast<size_t>(k)];
          }
          if (!maxima)
            for (int k = 0; k < Cd; ++k) {
              const int type = d.GetChannelDataType(k);
              if (type != kImageType8Bit && type != kImageType12Bit) continue;
              void* line = out.Get(k, t, z, y, true);
              if (!line) return ReportKernelFailure(kMsgInvalidUnmixing);
              const double full = Scale(type);
              const double* a = results.data() + k;
              // Truncated toward zero; clamped so that no value wraps around.
              if (type == kImageType8Bit) {
                auto* s = static_cast<BYTE*>(line);
                for (int i = 0; i < X; ++i)
                  s[i] = static_cast<BYTE>(std::clamp(a[static_cast<size_t>(i) * Cd] * full, 0.0, full));
              } else {
                auto* s = static_cast<WORD*>(line);
                for (int i = 0; i < X; ++i)
                  s[i] = static_cast<WORD>(std::clamp(a[static_cast<size_t>(i) * Cd] * full, 0.0, full));
              }
              out.Release();
            }
          if (!EndOfLine(job, lineStep, &in, &out)) return kKernelStopped;
        }
    return kKernelDone;
  };

  // Copies the cache counts on each way out from here on, stops and failures included; the earlier
  // returns leave counts untouched.
  auto counted = [&](int result) {
    if (counts) counts->hits = cache.Hits(), counts->misses = cache.Misses();
    return result;
  };
  if (autoscale) {
    step *= 0.5;
    const int result = pass(true, step);
    if (result != kKernelDone) return counted(result);
    // A maximum of 0.8 becomes the factor 1.25. A component that is 0 throughout keeps its 0,
    // which avoids a division by zero.
    for (double& s : scale)
      if (s > 1e-20) s = 1.0 / s;
  }
  return counted(pass(false, step));
}
