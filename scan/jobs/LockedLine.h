#pragma once
// CLockedLine: one line of a scan destination locked for the acquisition
// jobs, released on scope exit. A destination with a single time point or a
// single plane takes index 0 for the one it lacks.
//
// Owner: the job's stack frame; one thread.
#include "scan/destinations/ScanDestination.h"
#include "scan/jobs/GrabChannelGroup.h"

class CLockedLine {
 public:
  CLockedLine() = default;
  CLockedLine(const CLockedLine&) = delete;
  CLockedLine& operator=(const CLockedLine&) = delete;
  ~CLockedLine() { Release(); }
  // Line (time point, plane, line); a single-time-point or single-plane
  // destination takes index 0 for the one it lacks.
  unsigned char* Lock(const CLineTarget& target, int time, int plane, int line, BOOL write) {
    Release();
    if (!target.IsSet()) return nullptr;
    m_target = target;
    m_data = Try(time, plane, line, write);
    if (!m_data && (target.destination->GetTimePointCount() == 1 || target.destination->GetPlaneCount() == 1))
      m_data = Try(target.destination->GetTimePointCount() == 1 ? 0 : time,
                   target.destination->GetPlaneCount() == 1 ? 0 : plane, line, write);
    return m_data;
  }
  void Release() {
    if (m_data) m_target.destination->ReleaseLine(m_handle, m_target.channel);
    m_data = nullptr;
    m_handle = 0;
  }
  int Samples() const { return m_target.destination->GetSamplesPerLine(); }
  int Type() const { return m_target.destination->GetChannelDataType(m_target.channel); }

 private:
  unsigned char* Try(int time, int plane, int line, BOOL write) {
    m_handle = 0;
    return static_cast<unsigned char*>(
        m_target.destination->LockLine(&m_handle, m_target.channel, time, plane, line, write));
  }
  CLineTarget m_target;
  DestinationHandle m_handle = 0;
  unsigned char* m_data = nullptr;
};

