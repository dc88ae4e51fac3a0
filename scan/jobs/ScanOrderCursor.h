#pragma once
// CScanOrderCursor: where the next grab line of one channel group lands:
// line, plane, average, time point and cycle, advanced one line per step in
// the scan order of the parameter set. A step tells when the next group's
// data follow (several groups: after a volume for the YZSAT order, after a
// frame for the others).
//
// Owner: its channel group of the image acquisition job. Threads: stepped
// by the scan worker; progress readers read the counters without a lock.
#include <atomic>
#include <cstdint>

#include "interfaces/scan/ScanParameterTypes.h"
#include "platform/base/WinTypes.h"

class CScanOrderCursor {
 public:
  explicit CScanOrderCursor(int order = eScanOrderYZSAT) : m_order(order) {}

  // Lines first .. end - 1, planes first .. end - 1; T time points, A averages.
  void SetUp(int firstLine, int endLine, int firstPlane, int endPlane, int timePoints, int averages, int groups);
  void Reset();
  // One line further; TRUE when the next group follows.
  BOOL Step();

  int64_t GetSteps() const { return m_steps; }
  int GetLine() const { return m_line; }
  int GetPlane() const { return m_plane; }
  int GetAverage() const { return m_average; }
  int GetTimePoint() const { return m_time; }
  int GetCycle() const { return m_cycle; }
  int GetFirstLine() const { return m_firstLine; }
  int GetFirstPlane() const { return m_firstPlane; }
  int GetOrder() const { return m_order; }

 private:
  // Advances one counter; true when it wrapped to its start.
  static bool Advance(std::atomic<int>& counter, int first, int end);

  int m_order;
  int m_firstLine = 0, m_endLine = 1, m_firstPlane = 0, m_endPlane = 1;
  int m_timePoints = 1, m_averages = 1, m_groups = 1;
  std::atomic<int64_t> m_steps{0};
  std::atomic<int> m_line{0}, m_plane{0}, m_average{0}, m_time{0}, m_cycle{0};
};
