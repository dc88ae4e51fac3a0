/*
 * Counts grab lines through nested counters in which each wrap carries into the next: lines turn
 * fastest, time points carry into cycles. In YSAZT order averages turn before planes; in other
 * orders planes turn before averages. SetUp fixes the ranges and resets the counters, and Step
 * then moves one line and tells whether the next channel group is due.
 */
#include "scan/jobs/ScanOrderCursor.h"

#include <algorithm>

void CScanOrderCursor::SetUp(int firstLine, int endLine, int firstPlane, int endPlane, int timePoints, int averages,
                             int groups) {
  m_firstLine = firstLine;
  // An empty or reversed range becomes one line: first 5 and end 5 give end 6, so Advance wraps at
  // each step.
  m_endLine = std::max(endLine, firstLine + 1);
  m_firstPlane = firstPlane;
  m_endPlane = std::max(endPlane, firstPlane + 1);
  m_timePoints = std::max(timePoints, 1);
  m_averages = std::max(averages, 1);
  m_groups = std::max(groups, 1);
  Reset();
}

void CScanOrderCursor::Reset() {
  m_steps = 0;
  m_line = m_firstLine;
  m_plane = m_firstPlane;
  m_average = 0;
  m_time = 0;
  m_cycle = 0;
}

bool CScanOrderCursor::Advance(std::atomic<int>& counter, int first, int end) {
  const int next = counter + 1;
  if (next >= end) {
    counter = first;
    return true;
  }
  counter = next;
  return false;
}

BOOL CScanOrderCursor::Step() {
  ++m_steps;
  if (!Advance(m_line, m_firstLine, m_endLine)) return FALSE;
  bool planesWrapped = false;
  if (m_order == eScanOrderYSAZT) {
    if (Advance(m_average, 0, m_averages)) {
      planesWrapped = Advance(m_plane, m_firstPlane, m_endPlane);
      if (planesWrapped && Advance(m_time, 0, m_timePoints)) ++m_cycle;
    }
  } else {
    planesWrapped = Advance(m_plane, m_firstPlane, m_endPlane);
    if (planesWrapped && Advance(m_average, 0, m_averages) && Advance(m_time, 0, m_timePoints)) ++m_cycle;
  }
  if (m_groups <= 1) return FALSE;
  return m_order == eScanOrderYZSAT ? planesWrapped : TRUE;
}
