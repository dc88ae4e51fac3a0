#include "dataserver/overlay/RecordingTimeLine.h"

#include <algorithm>
#include <new>

using Hold = std::lock_guard<std::recursive_mutex>;

int CRecordingTimeLine::SetStampCount(int n) {
  if (n < 0) return 0;
  Hold hold(m_lock);
  try {
    if (static_cast<size_t>(n) == m_stamps.size())
      std::fill(m_stamps.begin(), m_stamps.end(), 0.0);
    else
      m_stamps.assign(static_cast<size_t>(n), 0.0);
  } catch (const std::bad_alloc&) {
    m_stamps.clear();
    return 0;
  }
  return 1;
}

int CRecordingTimeLine::GetStampCount() const {
  Hold hold(m_lock);
  return static_cast<int>(m_stamps.size());
}

BOOL CRecordingTimeLine::GetStamp(int index, double& value) const {
  Hold hold(m_lock);
  if (index < 0 || static_cast<size_t>(index) >= m_stamps.size()) return FALSE;
  value = m_stamps[static_cast<size_t>(index)];
  return TRUE;
}

int CRecordingTimeLine::SetStamps(int first, int count, const double* values) {
  if (first < 0 || count <= 0 || !values) return 0;
  Hold hold(m_lock);
  int written = 0;
  for (size_t i = static_cast<size_t>(first); written < count && i < m_stamps.size(); ++i) m_stamps[i] = values[written++];
  return written;
}

double* CRecordingTimeLine::CreateStampArray(int n) const {
  Hold hold(m_lock);
  if (n <= 0 || static_cast<size_t>(n) > m_stamps.size()) return nullptr;
  auto* copy = new (std::nothrow) double[static_cast<size_t>(n)];
  if (!copy) return nullptr;
  for (size_t i = 0; i < static_cast<size_t>(n); ++i) copy[i] = m_stamps[i] - m_stamps[0];
  return copy;
}

BOOL CRecordingTimeLine::GetTotalTime(double& value) const {
  Hold hold(m_lock);
  if (m_stamps.empty()) return FALSE;
  value = m_stamps.back() - m_stamps.front();
  return TRUE;
}

BOOL CRecordingTimeLine::HasValidStamps() const {
  Hold hold(m_lock);
  if (m_stamps.size() < 2 || !(m_stamps.back() > m_stamps.front())) return FALSE;
  return std::is_sorted(m_stamps.begin(), m_stamps.end()) ? TRUE : FALSE;
}

int CRecordingTimeLine::AddEvent(double time, int kind, const char* text) {
  Hold hold(m_lock);
  auto at = std::upper_bound(m_events.begin(), m_events.end(), time,
                             [](double t, const Event& e) { return t < e.time; });
  try {
    at = m_events.insert(at, Event{time, kind, text ? text : ""});
  } catch (const std::bad_alloc&) {
    return -1;
  }
  return static_cast<int>(at - m_events.begin());
}

BOOL CRecordingTimeLine::RemoveEvent(int index) {
  Hold hold(m_lock);
  if (index < 0 || static_cast<size_t>(index) >= m_events.size()) return FALSE;
  m_events.erase(m_events.begin() + index);
  return TRUE;
}

BOOL CRecordingTimeLine::IsEventKind(int index, int kind) const {
  Hold hold(m_lock);
  return index >= 0 && static_cast<size_t>(index) < m_events.size() && m_events[static_cast<size_t>(index)].kind == kind;
}

double CRecordingTimeLine::GetEventStoredTime(int index) const {
  Hold hold(m_lock);
  if (index < 0 || static_cast<size_t>(index) >= m_events.size()) return 0.0;
  return m_events[static_cast<size_t>(index)].time;
}

int CRecordingTimeLine::GetEventDescription(CSafeString& text, int index) const {
  Hold hold(m_lock);
  text.Empty();
  if (index < 0 || static_cast<size_t>(index) >= m_events.size()) return 1;
  return text.Assign(m_events[static_cast<size_t>(index)].text.c_str());
}

int CRecordingTimeLine::GetEventCount() const {
  Hold hold(m_lock);
  return static_cast<int>(m_events.size());
}

void CRecordingTimeLine::ClearEvents() {
  Hold hold(m_lock);
  m_events.clear();
}

int CRecordingTimeLine::CopyStampsFrom(const CRecordingTimeLine& source, int first, int last, int step) {
  if (&source == this) return 1;
  std::vector<double> taken;
  {
    Hold hold(source.m_lock);
    const int count = static_cast<int>(source.m_stamps.size());
    if (last < 0 || last >= count) last = count - 1;
    try {
      for (int i = std::max(first, 0); i <= last; i += std::max(step, 1)) taken.push_back(source.m_stamps[static_cast<size_t>(i)]);
    } catch (const std::bad_alloc&) {
      return 0;
    }
  }
  Hold hold(m_lock);
  m_stamps.swap(taken);
  return 1;
}
