/*
 * Finds for each pixel where the surface lies along a Z-stack and stores that position as a 12-bit
 * height, one image line at a time. Calculate checks the stores and allocates the work arrays its
 * mode needs, then feeds every plane of a line through the mode's kernel and, except in centre
 * mode, into the profile block. A fit function then turns these arrays into heights. The optional
 * peak line comes last because some fits set the maxima it reads. Height 0 also serves as the mark
 * for no surface.
 */
#include "dataserver/display/HeightMapCalculator.h"

#include <algorithm>

#include "dataserver/foundation/DynArray.h"
#include "dataserver/foundation/MultiDimArray.h"
#include "dataserver/image/ImageDataAccessor.h"
#include "dataserver/image/ImageDataStore.h"

namespace {

// Full scale of the height image. The crossing fits also store it when the outermost plane is
// already above the threshold, where there is no neighbour to interpolate with.
constexpr int kHeightTop = 4095;

// The work of one line: the profile rows p[h], the per-sample arrays and the
// constants of the computation.
struct LineWork {
  int planes = 0;
  int samples = 0;
  // Intensity limits in source units: a peak must be above lower and may equal upper.
  int lower = 0, upper = 0;
  // How many planes past the current peak FitMaximum tolerates lower values before it stops
  // looking.
  int peakRun = 0;
  double scale = 0;
  WORD** profile = nullptr;  // rows h, modes other than the centre
  WORD* maximum = nullptr;
  WORD* crossing = nullptr;
  // Lowest and highest h at which the line's maximum was seen; allocated for the maximum mode
  // only.
  LONG* firstIndex = nullptr;
  LONG* lastIndex = nullptr;
  LONGLONG* sumHI = nullptr;
  LONGLONG* sumI = nullptr;

  // Scales a plane position to 0..4095, dropping the fraction and clamping both ends. With 5
  // planes the scale is 1023.75, so position 2 gives 2047.
  WORD Height(double position) const {
    const double h = scale * position;
    return static_cast<WORD>(h >= kHeightTop ? kHeightTop : (h <= 0 ? 0 : static_cast<int>(h)));
  }
  bool Valid(int peak) const { return lower < peak && peak <= upper; }
  // The parabola through the peak at f and its neighbours.
  WORD Parabola(int i, int f) const {
    // Needs 0 < f < planes - 1, because both neighbours are read; callers handle the end planes
    // themselves. Values 80, 100, 90 give 10 / 60, so the vertex lies about 0.17 planes above f.
    // Three equal values make the denominator 0 and keep f, and the clamp holds the result within
    // one plane of f.
    const double before = profile[f - 1][i], at = profile[f][i], after = profile[f + 1][i];
    const double denominator = 2.0 * (2.0 * at - before - after);
    double m = denominator != 0 ? (after - before) / denominator : 0.0;
    m = std::clamp(m, -1.0, 1.0);
    return Height(f + m);
  }
};

// Finds the first local maximum met from one end of the stack: from h = 0 upwards with fromLast,
// otherwise from the highest h downwards. It scans the profile itself, since no kernel runs for
// these two modes.
void FitMaximum(const LineWork& w, WORD* heights, bool fromLast) {
  const int n = w.planes, c = w.peakRun;
  for (int i = 0; i < w.samples; ++i) {
    int f = fromLast ? 0 : n - 1;
    int peak = w.profile[f][i];
    if (fromLast) {
      for (int h = 1; h < n; ++h) {
        const int v = w.profile[h][i];
        // The scan ends at a lower value only once the peak has passed the lower limit and h is
        // more than c planes beyond it. With lower 50 and values 10, 60, 80, 70, 200, c = 0 stops
        // at 70 and keeps 80, while c = 1 goes on and finds 200. Equal values neither stop the
        // scan nor move f.
        if (v < peak && peak > w.lower && h > f + c) break;
        if (v > peak) peak = v, f = h;
      }
    } else {
      for (int h = n - 2; h >= 0; --h) {
        const int v = w.profile[h][i];
        if (v < peak && peak > w.lower && h < f - c) break;
        if (v > peak) peak = v, f = h;
      }
    }
    // Stored even when the peak is not valid, because the peak image is made from this array
    // afterwards.
    w.maximum[i] = static_cast<WORD>(peak);
    if (!w.Valid(peak) || f == 0)
      heights[i] = 0;
    else if (f == n - 1)
      heights[i] = w.Height(n - 1);
    else
      heights[i] = w.Parabola(i, f);
  }
}

// Uses the overall maximum. If several planes share it, the height is the midpoint of the first
// and last of them, even with lower values in between: first 1 and last 3 give position 2. A
// single peak plane is refined by the parabola.
void FitMaximumHeight(const LineWork& w, WORD* heights) {
  const int n = w.planes;
  for (int i = 0; i < w.samples; ++i) {
    const int first = w.firstIndex[i], last = w.lastIndex[i];
    if (!w.Valid(w.maximum[i]))
      heights[i] = 0;
    else if (first < last)
      heights[i] = w.Height(0.5 * (first + last));
    else if (first == 0)
      heights[i] = 0;
    else if (first == n - 1)
      heights[i] = w.Height(n - 1);
    else
      heights[i] = w.Parabola(i, first);
  }
}

// Keeps a crossing that was found at position 0 apart from 0, the mark for no surface.
WORD AtLeastOne(WORD height) { return height ? height : 1; }

// Here k is the highest h whose value exceeds lower, so the value x at k + 1 is at or below it and
// the divisor stays positive. A valid maximum ensures that such a k was recorded.
void InterpolateFirstCrossing(const LineWork& w, WORD* heights) {
  const int n = w.planes;
  for (int i = 0; i < w.samples; ++i) {
    const int k = w.crossing[i];
    if (!w.Valid(w.maximum[i])) {
      heights[i] = 0;
    } else if (k == n - 1) {
      heights[i] = kHeightTop;
    } else {
      const double x = w.profile[k + 1][i];
      // Linear interpolation back from k + 1: with lower 100, k = 3, value 140 at k and x = 60,
      // the position is 4 - 40 / 80 = 3.5.
      heights[i] = AtLeastOne(w.Height(k + 1 + (x - w.lower) / (w.profile[k][i] - x)));
    }
  }
}

// Mirror of InterpolateFirstCrossing: k is the lowest h above the threshold, and the crossing lies
// between k - 1 and k.
void InterpolateLastCrossing(const LineWork& w, WORD* heights) {
  for (int i = 0; i < w.samples; ++i) {
    const int k = w.crossing[i];
    if (!w.Valid(w.maximum[i])) {
      heights[i] = 0;
    } else if (k == 0) {
      heights[i] = kHeightTop;
    } else {
      const double x = w.profile[k - 1][i];
      heights[i] = AtLeastOne(w.Height(k - 1 + (w.lower - x) / (w.profile[k][i] - x)));
    }
  }
}

// Intensity-weighted mean of h: values 10 at h = 2 and 30 at h = 3 give 110 / 40 = 2.75. The
// limits test only the maximum; planes below lower still add to both sums.
void ComputeCenterHeight(const LineWork& w, WORD* heights) {
  for (int i = 0; i < w.samples; ++i) {
    if (!w.Valid(w.maximum[i]) || w.sumI[i] == 0)
      heights[i] = 0;
    else
      heights[i] = w.Height(static_cast<double>(w.sumHI[i]) / static_cast<double>(w.sumI[i]));
  }
}

// Checks that a result store matches the source in samples and lines and has the expected type in
// channel 0, since results are written to channel 0, time 0, plane 0.
bool SameFrame(CImageDataStore* store, const CImageGeometry& source, int dataType) {
  const CImageGeometry g = store->GetGeometry();
  return g.m_nSamples == source.m_nSamples && g.m_nLines == source.m_nLines && g.m_nPlanes >= 1 &&
         g.m_nTimePoints >= 1 && g.GetChannelDataType(0) == dataType;
}

}  // namespace

// Must be called with rising h and arrays zeroed at the start of a line. The >= test comes before
// the maximum is raised, so a tie moves only lastIndex while a new maximum moves both.
void TrackMaximum8(WORD* maximum, LONG* firstIndex, LONG* lastIndex, int h, const BYTE* line, int n) {
  for (int i = 0; i < n; ++i) {
    const WORD v = line[i];
    if (v >= maximum[i]) lastIndex[i] = h;
    if (v > maximum[i]) firstIndex[i] = h, maximum[i] = v;
  }
}

void TrackMaximum16(WORD* maximum, LONG* firstIndex, LONG* lastIndex, int h, const WORD* line, int n) {
  for (int i = 0; i < n; ++i) {
    const WORD v = line[i];
    if (v >= maximum[i]) lastIndex[i] = h;
    if (v > maximum[i]) firstIndex[i] = h, maximum[i] = v;
  }
}

// The latest plane above lower overwrites crossing, so the order of calls decides which end of the
// stack is found.
void TrackThresholdCrossing8(WORD* maximum, WORD* crossing, int lower, int h, const BYTE* line, int n) {
  for (int i = 0; i < n; ++i) {
    const WORD v = line[i];
    if (v > lower) crossing[i] = static_cast<WORD>(h);
    if (v > maximum[i]) maximum[i] = v;
  }
}

void TrackThresholdCrossing16(WORD* maximum, WORD* crossing, int lower, int h, const WORD* line, int n) {
  for (int i = 0; i < n; ++i) {
    const WORD v = line[i];
    if (v > lower) crossing[i] = static_cast<WORD>(h);
    if (v > maximum[i]) maximum[i] = v;
  }
}

void AccumulateCenter8(WORD* maximum, LONGLONG* sumHI, LONGLONG* sumI, int h, const BYTE* line, int n) {
  for (int i = 0; i < n; ++i) {
    const WORD v = line[i];
    maximum[i] = std::max(maximum[i], v);
    sumI[i] += v;
    sumHI[i] += static_cast<LONGLONG>(v) * h;
  }
}

void AccumulateCenter16(WORD* maximum, LONGLONG* sumHI, LONGLONG* sumI, int h, const WORD* line, int n) {
  for (int i = 0; i < n; ++i) {
    const WORD v = line[i];
    maximum[i] = std::max(maximum[i], v);
    sumI[i] += v;
    sumHI[i] += static_cast<LONGLONG>(v) * h;
  }
}

// Lets the fits read 16-bit profile rows for both source types.
void WidenLine8To16(WORD* row, const BYTE* line, int n) {
  for (int i = 0; i < n; ++i) row[i] = line[i];
}

// Drops the low four bits to fit 12-bit values into a byte: 4095 becomes 255.
void PeakTo8Bit12(BYTE* line, const WORD* maximum, int n) {
  for (int i = 0; i < n; ++i) line[i] = static_cast<BYTE>(maximum[i] >> 4);
}

void PeakTo8Bit8(BYTE* line, const WORD* maximum, int n) {
  for (int i = 0; i < n; ++i) line[i] = static_cast<BYTE>(maximum[i]);
}

int CHeightMapCalculator::Calculate(CImageDataStore* height, CImageDataStore* peak, CImageDataStore* source, int time,
                                    int channel, double upperFraction, double lowerFraction, int peakRun,
                                    double* validFraction, CProgressThread* progress) {
  if (!height || !source) return -2;
  const CImageGeometry g = source->GetGeometry();
  // The signs are tested before the casts, since a negative index would turn into a large unsigned
  // number.
  if (channel < 0 || static_cast<DWORD>(channel) >= g.m_nChannels || time < 0 ||
      static_cast<DWORD>(time) >= g.m_nTimePoints || g.m_nPlanes < 1 || g.m_nLines < 1 || g.m_nSamples < 1)
    return -2;
  const int sourceType = g.GetChannelDataType(channel);
  if (sourceType != kImageType8Bit && sourceType != kImageType12Bit) return -2;
  if (!SameFrame(height, g, kImageType12Bit)) return -2;
  if (peak && !SameFrame(peak, g, kImageType8Bit)) return -2;

  const bool eightBit = sourceType == kImageType8Bit;
  const int mode = m_mode;
  const int n = static_cast<int>(g.m_nPlanes), samples = static_cast<int>(g.m_nSamples);
  const int lines = static_cast<int>(g.m_nLines);
  const double fullScale = eightBit ? 255.0 : 4095.0;

  LineWork w;
  w.planes = n, w.samples = samples, w.peakRun = peakRun;
  // The small addition keeps a fraction that stands for a whole intensity from being truncated to
  // the one below. It adds at most 0.41 at full scale 4095, so whole values are not raised: 1.0
  // still gives 4095.
  w.lower = static_cast<int>((lowerFraction + 0.0001) * fullScale);
  w.upper = static_cast<int>((upperFraction + 0.0001) * fullScale);
  // One plane has no span to scale, so the factor is 0 instead of a division by zero.
  w.scale = n > 1 ? 4095.0 / (n - 1) : 0.0;

  CDynArray<WORD> maximum, crossing;
  CDynArray<LONG> firstIndex, lastIndex;
  CDynArray<LONGLONG> sumHI, sumI;
  CTypedArray<WORD> profile;
  profile.m_fill = 0, profile.m_doFill = 1;
  if (!maximum.Create(samples)) return 0;
  w.maximum = maximum.GetData();
  if (mode == eHeightModeFirst || mode == eHeightModeLast) {
    if (!crossing.Create(samples)) return 0;
    w.crossing = crossing.GetData();
  }
  if (mode == eHeightModeMaximum) {
    if (!firstIndex.Create(samples) || !lastIndex.Create(samples)) return 0;
    w.firstIndex = firstIndex.GetData(), w.lastIndex = lastIndex.GetData();
  }
  if (mode == eHeightModeCenter) {
    if (!sumHI.Create(samples) || !sumI.Create(samples)) return 0;
    w.sumHI = sumHI.GetData(), w.sumI = sumI.GetData();
  } else {
    if (!profile.Create(sizeof(WORD), 2, n, samples)) return 0;
    w.profile = static_cast<WORD**>(profile.GetAccessRoot());
  }

  CImageDataAccessor sourceLines(source), heightLines(height), peakLines(peak);
  long long nonzero = 0;
  for (int y = 0; y < lines; ++y) {
    if (progress) progress->m_currentItem = y;
    // The kernels build on earlier values, so their arrays restart with each line. The profile
    // needs no reset, as each of its rows is overwritten.
    std::fill(w.maximum, w.maximum + samples, WORD{0});
    if (w.crossing) std::fill(w.crossing, w.crossing + samples, WORD{0});
    if (w.firstIndex) std::fill(w.firstIndex, w.firstIndex + samples, 0), std::fill(w.lastIndex, w.lastIndex + samples, 0);
    if (w.sumI) std::fill(w.sumI, w.sumI + samples, 0), std::fill(w.sumHI, w.sumHI + samples, 0);

    for (int step = 0; step < n; ++step) {
      // Last mode visits h from high to low, so its crossing ends at the lowest h above the
      // threshold. The other modes visit h from low to high, which gives first mode the highest
      // such h and maximum mode its first and last index.
      const int plane = mode == eHeightModeLast ? step : n - 1 - step;
      const int h = n - 1 - plane;
      const void* line = sourceLines.GetLine(channel, time, plane, y, FALSE);
      if (!line) return -2;
      const auto* bytes = static_cast<const BYTE*>(line);
      const auto* words = static_cast<const WORD*>(line);
      switch (mode) {
        case eHeightModeFirst:
        case eHeightModeLast:
          eightBit ? TrackThresholdCrossing8(w.maximum, w.crossing, w.lower, h, bytes, samples)
                   : TrackThresholdCrossing16(w.maximum, w.crossing, w.lower, h, words, samples);
          break;
        case eHeightModeCenter:
          eightBit ? AccumulateCenter8(w.maximum, w.sumHI, w.sumI, h, bytes, samples)
                   : AccumulateCenter16(w.maximum, w.sumHI, w.sumI, h, words, samples);
          break;
        case eHeightModeMaximum:
          eightBit ? TrackMaximum8(w.maximum, w.firstIndex, w.lastIndex, h, bytes, samples)
                   : TrackMaximum16(w.maximum, w.firstIndex, w.lastIndex, h, words, samples);
          break;
        // The first and last maximum modes need only the profile copied below.
        default:
          break;
      }
      if (mode != eHeightModeCenter) {
        if (eightBit)
          WidenLine8To16(w.profile[h], bytes, samples);
        else
          std::copy(words, words + samples, w.profile[h]);
      }
      sourceLines.Release();
    }

    // Fetched once all planes of the line are in, because each fit needs the complete profile or
    // sums.
    auto* heights = static_cast<WORD*>(heightLines.GetLine(0, 0, 0, y, TRUE));
    if (!heights) return -2;
    switch (mode) {
      case eHeightModeFirstMaximum: FitMaximum(w, heights, false); break;
      case eHeightModeLastMaximum: FitMaximum(w, heights, true); break;
      case eHeightModeFirst: InterpolateFirstCrossing(w, heights); break;
      case eHeightModeLast: InterpolateLastCrossing(w, heights); break;
      case eHeightModeCenter: ComputeCenterHeight(w, heights); break;
      default: FitMaximumHeight(w, heights); break;
    }
    if (validFraction)
      for (int i = 0; i < samples; ++i) nonzero += heights[i] ? 1 : 0;
    heightLines.Release();

    if (peak) {
      auto* peaks = static_cast<BYTE*>(peakLines.GetLine(0, 0, 0, y, TRUE));
      if (!peaks) return -2;
      eightBit ? PeakTo8Bit8(peaks, w.maximum, samples) : PeakTo8Bit12(peaks, w.maximum, samples);
      peakLines.Release();
    }
    if (progress) {
      // Polled without waiting after the line's results are written, so a stop leaves whole lines
      // behind.
      if (progress->WaitForStopRequest(0)) return -1;
      progress->AddProgress(samples);
    }
  }
  // Reached only by a complete run; after a stop or an error the caller's value is unchanged.
  // Pixels with height 0 count as not valid.
  if (validFraction) {
    const double area = static_cast<double>(samples) * lines;
    *validFraction = area < 1 ? 0.0 : nonzero / area;
  }
  return 1;
}

// Leaves m_mode at the maximum mode afterwards. The peak run of 0 has no effect, since only
// FitMaximum reads it.
int CHeightMapCalculator::CalculateTopographyImage(CImageDataStore* height, CImageDataStore* source,
                                                   const TopographyOperationParameters* parameters,
                                                   CProgressThread* progress) {
  if (!height || !source || !parameters) return -2;
  const CImageGeometry g = source->GetGeometry();
  const double area = static_cast<double>(g.m_nSamples) * g.m_nLines;
  if (area <= 1e-20) return -2;
  // Calculate reports samples per line, so with this factor a full run adds up to 1.
  if (progress) progress->SetScale(1.0 / area, FALSE);
  m_mode = eHeightModeMaximum;
  return Calculate(height, nullptr, source, 0, parameters->channel, parameters->upperFraction,
                   parameters->lowerFraction, 0, nullptr, progress);
}

// Prepares the layout that Calculate demands of its height store. If setting the channel count
// fails, the sizes have already been changed.
int SetupTopographyGeometry(CImageGeometry* geometry, CImageDataStore* source,
                            const TopographyOperationParameters* parameters) {
  if (!geometry || !source || !parameters) return 0;
  const CImageGeometry g = source->GetGeometry();
  geometry->m_nSamples = g.m_nSamples;
  geometry->m_nLines = g.m_nLines;
  geometry->m_nPlanes = 1;
  geometry->m_nTimePoints = 1;
  if (!geometry->SetChannelCount(1)) return 0;
  geometry->SetChannelDataType(0, kImageType12Bit);
  return 1;
}
