/*
 * Serves the intensities of a point scan to a diagram by sample index, by time or as statistics
 * over a time span. Bind ties the source to a store, its time line and a CPointScanClock, which
 * turns times into sample numbers and sets how many lines count. Single values go through
 * SampleValue, which keeps one line of display values in m_line and calls LoadLine when another
 * line is needed. Means and range statistics skip that buffer and walk the raw lines through
 * ReadRaw. Until Bind succeeds, the clock counts no lines and GetSampleCount is 0.
 */
#include "dataserver/views/analysis/PointScanDataSource.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "dataserver/display/engine/EngineEntryPoints.h"
#include "dataserver/image/ImageDataAccessor.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/image/ImageGeometry.h"

void CPointScanDataSource::Reset() {
  m_timeLine = nullptr;
  m_store = nullptr;
  m_first = -1, m_lineLimit = -1, m_step = 1, m_channel = 0;
  m_cachedLine = 0, m_samples = 1, m_hint = 0;
  m_dataType = 0;
  m_clock = CPointScanClock();
  m_line.Free();
}

// The clock and cache are reset before the first early return, so a failed binding cannot answer
// from the previous store. The store pointer stays set even when the result is FALSE.
BOOL CPointScanDataSource::Bind(CImageDataStore* store, int channel, int first, int lineLimit, int step) {
  m_store = store;
  m_first = first, m_lineLimit = lineLimit, m_step = step;
  m_hint = 0, m_cachedLine = -1;
  m_timeLine = nullptr;
  m_clock = CPointScanClock();
  if (!store) return FALSE;
  m_timeLine = store->GetTimeLine();
  if (!m_timeLine) return FALSE;
  const CImageGeometry geometry = store->GetGeometry();
  // The store counts samples in a DWORD; the cap keeps a huge count from turning negative in the
  // int.
  m_samples = static_cast<int>(std::min<DWORD>(geometry.m_nSamples, INT_MAX));
  if (m_samples <= 0) return FALSE;
  m_channel = channel;
  m_dataType = channel >= 0 && static_cast<DWORD>(channel) < geometry.m_nChannels ? geometry.GetChannelDataType(channel)
                                                                                   : 0;
  m_clock.Bind(store, m_timeLine, lineLimit);
  return m_line.SetSize(m_samples) ? TRUE : FALSE;
}

// Leaves m_line to the caller. m_cachedLine describes the contents of that buffer, so a caller
// that cannot bring the buffer along must set it to -1.
void CPointScanDataSource::CopyMembers(const CPointScanDataSource& other) {
  m_timeLine = other.m_timeLine;
  m_store = other.m_store;
  m_first = other.m_first, m_lineLimit = other.m_lineLimit, m_step = other.m_step;
  m_channel = other.m_channel, m_cachedLine = other.m_cachedLine;
  m_samples = other.m_samples, m_hint = other.m_hint;
  m_dataType = other.m_dataType;
  m_clock = other.m_clock;
}

BOOL CPointScanDataSource::CopyFrom(const CPointScanDataSource* other) {
  if (!other) {
    Reset();
    return TRUE;
  }
  if (other == this) return TRUE;
  CopyMembers(*other);
  // The binding is already copied here. When the buffer cannot follow, -1 makes the next
  // SampleValue load its line again.
  if (!m_line.CopyFrom(other->m_line)) {
    m_line.Free();
    m_cachedLine = -1;
    return FALSE;
  }
  return TRUE;
}

void CPointScanDataSource::MoveFrom(CPointScanDataSource* other) {
  if (!other) {
    Reset();
    return;
  }
  if (other == this) return;
  CopyMembers(*other);
  m_line.Free();
  // The arrays copy bytewise; the other is left with an empty buffer.
  if (!m_line.CopyFrom(other->m_line)) m_cachedLine = -1;
  // The other source stays bound and usable: with -1 as its cached line, its next read sizes the
  // buffer and loads the line again.
  other->m_line.Free();
  other->m_cachedLine = -1;
}

// The value is one past the largest raw value of the type, for example 256 for samples of 0 to
// 255.
double CPointScanDataSource::GetMaximum() {
  switch (m_dataType) {
    case kImageType8Bit:
      return 256.0;
    case kImageType12Bit:
      return 4096.0;
    case kImageType16Bit:
      return 65536.0;
    default:
      return 0.0;
  }
}

// Reads the line as a profile from x = 0 to x = m_samples, with the line number as the fourth
// coordinate. m_cachedLine is set only after the values are copied, so a failed or short profile
// is never taken for a cached line.
bool CPointScanDataSource::LoadLine(int line) {
  if (!m_store || m_samples <= 0) return false;
  if (!m_line.SetSize(m_samples)) return false;
  int* values = nullptr;
  int count = 0;
  const double from[4] = {0, 0, 0, static_cast<double>(line)};
  const double to[4] = {static_cast<double>(m_samples), 0, 0, static_cast<double>(line)};
  const int ok = GetLineProfile(&values, &count, nullptr, m_store, m_channel, from, to, FALSE);
  const bool whole = ok && values && count >= m_samples;
  if (whole) {
    for (int i = 0; i < m_samples; ++i) *m_line.ElementAt(i) = values[i];
    m_cachedLine = line;
  }
  // The profile array belongs to this method whatever the result; free accepts null.
  std::free(values);
  return whole;
}

bool CPointScanDataSource::SampleValue(long long sample, double* value) {
  if (sample < 0 || m_samples <= 0) return false;
  const long long line = sample / m_samples;
  if (line > INT_MAX) return false;
  if (line != m_cachedLine && !LoadLine(static_cast<int>(line))) return false;
  *value = m_line.GetAt(static_cast<int>(sample % m_samples));
  return true;
}

double CPointScanDataSource::GetValue(int index) {
  // The sum is formed in 64 bits because index * m_step can exceed an int. With first 0 and step
  // 4, index 3 gives k = 12 and the mean of samples 12 to 15.
  const long long k = static_cast<long long>(std::max(m_first, 0)) + static_cast<long long>(index) * m_step;
  if (m_step > 1) {
    if (k > INT_MAX) return 0.0;
    return Mean(static_cast<int>(k), static_cast<int>(std::min<long long>(k + m_step, INT_MAX)));
  }
  double value = 0.0;
  return SampleValue(k, &value) ? value : 0.0;
}

// Cuts the range at line ends because the accessor hands out one line at a time. With 100 samples
// per line, [250, 420) is visited as [250, 300), [300, 400) and [400, 420). The caller must keep
// the range inside the counted lines and check the data type first, since a type that is not 12 or
// 16 bit is read as bytes. On a missing line it returns false after earlier pieces were already
// visited, so partial results must be dropped.
template <class Visit>
bool CPointScanDataSource::ReadRaw(long long first, long long end, Visit visit) {
  CImageDataAccessor access(m_store);
  const bool words = m_dataType == kImageType12Bit || m_dataType == kImageType16Bit;
  for (long long k = first; k < end;) {
    const int line = static_cast<int>(k / m_samples);
    const long long lineStart = static_cast<long long>(line) * m_samples;
    const long long lineEnd = std::min<long long>(end, lineStart + m_samples);
    const void* data = access.GetLine(m_channel, line, 0, 0, FALSE);
    if (!data) return false;
    const size_t from = static_cast<size_t>(k - lineStart), to = static_cast<size_t>(lineEnd - lineStart);
    if (words)
      visit(static_cast<const WORD*>(data) + from, static_cast<const WORD*>(data) + to);
    else
      visit(static_cast<const BYTE*>(data) + from, static_cast<const BYTE*>(data) + to);
    k = lineEnd;
  }
  return true;
}

double CPointScanDataSource::Mean(int first, int end) {
  const long long samples = GetSampleCount();
  if (!m_store || samples <= 0) return 0.0;
  if (m_dataType != kImageType8Bit && m_dataType != kImageType12Bit && m_dataType != kImageType16Bit) return 0.0;
  const long long from = std::clamp<long long>(first, 0, samples - 1);
  // The end may equal the sample count because it is exclusive, while the start must name an
  // existing sample.
  const long long to = std::clamp<long long>(end, 0, samples);
  if (to <= from) return 0.0;
  double sum = 0;
  long long read = 0;
  if (!ReadRaw(from, to, [&](const auto* begin, const auto* stop) {
        // Each line is summed in integers, so rounding can only enter when the line sums are added
        // up as doubles.
        unsigned long long part = 0;
        for (const auto* p = begin; p < stop; ++p) part += *p;
        sum += static_cast<double>(part);
        read += stop - begin;
      }))
    return 0.0;
  return read > 0 ? sum / static_cast<double>(read) : 0.0;
}

// m_hint carries the last pair found from call to call, so even this lookup changes the object.
int CPointScanDataSource::IndexAtTime(double time) {
  if (!m_store) return -1;
  const long long k = m_clock.IndexAtTime(time, &m_hint);
  return k > INT_MAX ? INT_MAX : static_cast<int>(k);
}

int CPointScanDataSource::GetSampleBefore(double time, double* t, double* value) {
  const int k = IndexAtTime(time);
  // Covers both -1, no sample found, and 0, where nothing precedes the first sample.
  if (k <= 0 || !t || !value) return 0;
  double at = 0, v = 0;
  if (!m_clock.TimeOfSample(k - 1, &at) || !SampleValue(k - 1, &v)) return 0;
  *t = at, *value = v;
  return 1;
}

int CPointScanDataSource::GetSampleFrom(double time, double* t, double* value) {
  long long k = IndexAtTime(time);
  if (k < 0 || !m_store || !t || !value) return 0;
  double at = 0;
  if (!m_clock.TimeOfSample(k, &at)) return 0;
  // The sample found may begin before `time`; then the next one is taken. If that lies past the
  // last counted sample, its time is not asked for and the check below returns 0.
  if (at < time) {
    ++k;
    if (k < GetSampleCount() && !m_clock.TimeOfSample(k, &at)) return 0;
  }
  if (k >= GetSampleCount()) return 0;
  double v = 0;
  if (!SampleValue(k, &v)) return 0;
  *t = at, *value = v;
  return 1;
}

int CPointScanDataSource::GetRangeStatistics(double time1, double time2, double* first, double* minimum,
                                             double* maximum, double* last) {
  if (!first || !minimum || !maximum || !last) return 0;
  *minimum = 4096.0, *maximum = 0.0;
  const long long k1 = IndexAtTime(time1), k2 = IndexAtTime(time2);
  // The sample at time2 is excluded: k1 = 120 and k2 = 180 read samples 120 to 179. Two times
  // inside the same sample, or an end that gives -1, return 0.
  if (k1 < 0 || k1 >= k2) return 0;
  const long long samples = GetSampleCount();
  if (samples <= 0) return 0;
  const long long from = std::min(k1, samples - 1), to = std::min(k2, samples);
  if (m_dataType != kImageType8Bit && m_dataType != kImageType12Bit && m_dataType != kImageType16Bit) return 1;
  bool any = false;
  double low = 4096.0, high = 0.0, head = 0.0, tail = 0.0;
  const bool read = ReadRaw(from, to, [&](const auto* begin, const auto* stop) {
    if (begin == stop) return;
    // The first value is kept from the first piece only, while the last value is replaced by every
    // later piece and so ends at the final sample.
    if (!any) head = *begin, any = true;
    tail = stop[-1];
    unsigned lo = *begin, hi = *begin;
    for (const auto* p = begin; p < stop; ++p) {
      const unsigned v = *p;
      lo = v < lo ? v : lo;
      hi = v > hi ? v : hi;
    }
    low = std::min<double>(low, lo), high = std::max<double>(high, hi);
  });
  if (!read) return 0;
  if (any) *first = head, *last = tail;
  *minimum = low, *maximum = high;
  return 1;
}
