/*
 * Turns a value's index into a sample number and lets the clock turn that into a time. Bind sets
 * up both the store and the clock, and without them the answers are 0.0.
 */
#include "dataserver/views/analysis/PointScanTimeSource.h"

#include <algorithm>

#include "dataserver/image/ImageDataStore.h"

BOOL CPointScanTimeSource::Bind(CImageDataStore* store, int first, int lineLimit, int step) {
  m_store = store;
  m_first = first, m_lineLimit = lineLimit, m_step = step;
  m_timeLine = store ? store->GetTimeLine() : nullptr;
  m_clock.Bind(m_timeLine ? store : nullptr, m_timeLine, lineLimit);
  return TRUE;
}

BOOL CPointScanTimeSource::CopyFrom(const CPointScanTimeSource* other) {
  if (!other) {
    m_timeLine = nullptr, m_store = nullptr;
    m_first = -1, m_lineLimit = -1, m_step = 1;
    m_clock = CPointScanClock();
    return TRUE;
  }
  m_timeLine = other->m_timeLine, m_store = other->m_store;
  m_first = other->m_first, m_lineLimit = other->m_lineLimit, m_step = other->m_step;
  m_clock = other->m_clock;
  return TRUE;
}

double CPointScanTimeSource::GetValue(int index) {
  if (!m_store || !m_clock.IsValid()) return 0.0;
  // With first 100 and step 10, value 3 is sample 130; a negative first counts from sample 0, and
  // 64 bits keep the product from overflowing.
  const long long k = static_cast<long long>(std::max(m_first, 0)) + static_cast<long long>(index) * m_step;
  double t = 0.0;
  return m_clock.TimeOfSample(k, &t) ? t : 0.0;
}

double CPointScanTimeSource::GetMaximum() {
  if (!m_store || !m_clock.IsValid()) return 0.0;
  double latest = 0.0, t = 0.0;
  // Takes the largest stamp, not the last, so the result does not depend on ascending stamps; the
  // first unreadable stamp ends the search.
  for (int i = 0; i < m_clock.Lines() && m_clock.Stamp(i, &t); ++i) latest = std::max(latest, t);
  return latest;
}
