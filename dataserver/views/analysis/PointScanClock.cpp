/*
 * Converts between sample numbers and recorded times, treating the scan's lines in pairs.
 * TimeOfSample goes from a sample to its pair, the pair's start stamp and a time per sample;
 * IndexAtTime goes back through FindPair and SampleInPair. Both directions take the slope from
 * PairSlope, which keeps them consistent. Stamps are not cached: each lookup asks the time line,
 * which must therefore stay alive while the clock is in use.
 */
#include "dataserver/views/analysis/PointScanClock.h"

#include <algorithm>
#include <cmath>

#include <climits>

#include "dataserver/image/ImageDataStore.h"
#include "dataserver/image/ImageGeometry.h"
#include "dataserver/overlay/RecordingTimeLine.h"

void CPointScanClock::Bind(CImageDataStore* store, CRecordingTimeLine* timeLine, int lineLimit) {
  *this = CPointScanClock();
  if (!store) return;
  const CImageGeometry geometry = store->GetGeometry();
  // The counts are unsigned 32-bit values, so they are capped before the cast could turn them
  // negative.
  const int samples = static_cast<int>(std::min<DWORD>(geometry.m_nSamples, INT_MAX));
  const int timePoints = static_cast<int>(std::min<DWORD>(geometry.m_nTimePoints, INT_MAX));
  // A negative limit, or one not below the number of time points, means all lines.
  Set(timeLine, samples, lineLimit >= 0 && lineLimit < timePoints ? lineLimit : timePoints, store->GetTimeInterval());
}

bool CPointScanClock::Stamp(int line, double* time) const {
  if (!m_timeLine || line < 0 || line >= m_lines) return false;
  return m_timeLine->GetTimeStamp(line, time) != FALSE && std::isfinite(*time);
}

bool CPointScanClock::PairSlope(int pair, double* slope) const {
  double start = 0, next = 0, before = 0;
  if (m_samples <= 0 || !Stamp(2 * pair, &start)) return false;
  const double s = m_samples;
  // Stamps 2.0 and 2.5 with 100 samples give 0.005 per sample. If the second stamp is missing or
  // does not rise, the distance to the line before serves, then the nominal interval; without one
  // the slope is 0.
  if (Stamp(2 * pair + 1, &next) && next > start) {
    *slope = (next - start) / s;
  } else if (pair > 0 && Stamp(2 * pair - 1, &before) && start > before) {
    *slope = (start - before) / s;
  } else {
    *slope = m_interval > 0 ? m_interval / s : 0.0;
  }
  return true;
}

bool CPointScanClock::TimeOfSample(long long sample, double* time) const {
  if (m_samples <= 0 || sample < 0) return false;
  const long long pairSamples = 2LL * m_samples;
  const long long pair = sample / pairSamples;
  double start = 0, slope = 0;
  if (!Stamp(static_cast<int>(2 * pair), &start) || !PairSlope(static_cast<int>(pair), &slope)) return false;
  *time = start + static_cast<double>(sample - pair * pairSamples) * slope;
  return true;
}

long long CPointScanClock::SampleInPair(int pair, double time) const {
  double start = 0, slope = 0;
  const long long first = 2LL * pair * m_samples;
  if (!Stamp(2 * pair, &start) || !PairSlope(pair, &slope) || slope <= 0 || time <= start) return first;
  // A time computed for a sample finds that sample despite rounding.
  const double offset = std::floor((time - start) / slope + 1e-6);
  // An odd line count leaves the last pair with one line: with 5 lines of 100 samples, pair 2 ends
  // at 500, not 600.
  const long long end = std::min<long long>(first + 2LL * m_samples, static_cast<long long>(m_lines) * m_samples);
  // Tested before the cast, because an infinite or very large offset does not fit an integer.
  if (!(offset < static_cast<double>(end - first))) return end - 1;
  return first + static_cast<long long>(offset);
}

bool CPointScanClock::Holds(int pair, double time) const {
  double start = 0, end = 0;
  // The end is exclusive, so a time on a border belongs to the later pair. The next pair's stamp
  // must exist, which is why IndexAtTime treats the last pair separately.
  return Stamp(2 * pair, &start) && Stamp(2 * pair + 2, &end) && start <= time && time < end;
}

int CPointScanClock::FindPair(double time, int pairs, int hint) const {
  if (pairs <= 0) return -1;
  // Left to right across a diagram: the pair found last or the next one.
  if (hint >= 0 && hint < pairs && Holds(hint, time)) return hint;
  // A hint of -1 tries pair 0 here.
  if (hint + 1 >= 0 && hint + 1 < pairs && Holds(hint + 1, time)) return hint + 1;
  // Stamps rise: the last pair starting at or before the time.
  int low = 0, high = pairs - 1, found = -1;
  while (low <= high) {
    const int mid = low + (high - low) / 2;
    double start = 0;
    if (!Stamp(2 * mid, &start)) return -1;
    if (start <= time) {
      found = mid, low = mid + 1;
    } else {
      high = mid - 1;
    }
  }
  if (found >= 0 && Holds(found, time)) return found;
  // Stamps that fall somewhere: the first pair that holds the time.
  for (int p = 0; p < pairs; ++p) {
    if (Holds(p, time)) return p;
  }
  return -1;
}

long long CPointScanClock::IndexAtTime(double time, int* hint) const {
  if (!IsValid() || std::isnan(time)) return -1;
  // A time before zero maps to the first sample, provided there are lines.
  if (time < 0 || m_lines <= 0) return time < 0 && m_lines > 0 ? 0 : -1;
  // The pair that holds the last line runs on past its stamps.
  const int last = (m_lines - 1) / 2;
  double lastStart = 0;
  if (!Stamp(2 * last, &lastStart)) return -1;
  if (time >= lastStart) {
    const long long k = SampleInPair(last, time);
    if (k == static_cast<long long>(m_lines) * m_samples - 1) *hint = last;
    return k;
  }
  // `last` is passed as the count, so the search covers only the pairs before it: with 5 lines,
  // pairs 0 and 1.
  const int pair = FindPair(time, last, *hint);
  if (pair < 0) return -1;
  *hint = pair;
  return SampleInPair(pair, time);
}
