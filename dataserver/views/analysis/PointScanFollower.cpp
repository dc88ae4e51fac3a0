#include "dataserver/views/analysis/PointScanFollower.h"

bool CPointScanFollower::Report(int timePoints, int second, int third) {
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_last[0] == timePoints && m_last[1] == second && m_last[2] == third) return false;
  m_last[0] = timePoints, m_last[1] = second, m_last[2] = third;
  // A count of 0 would read as nothing pending: there is nothing to show yet.
  if (timePoints <= 0) return false;
  return m_pending.exchange(timePoints) == 0;
}

void CPointScanFollower::Forget() {
  std::lock_guard<std::mutex> guard(m_lock);
  m_last[0] = m_last[1] = m_last[2] = 0;
}
