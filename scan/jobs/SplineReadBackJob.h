#pragma once
// CSplineReadBackJob: the job of a spline read-back scan. Each block holds
// the raw read-back samples of a forward and a backward line (turn-around
// samples included); the forward line's samples between the turn-arounds
// become scanner positions through the read-back calibration, which keeps
// them as the measured path, and, with a destination, go to its line 0 as
// X, Y pairs of floats. A single scan ends after one block, a stop request
// at the next block.
//
// Owner: the engine's destination slot, for one scan. Threads: Start, Stop
// and ProcessGrabBuffer under the job lock from the worker's thread;
// setters only while idle.
#include <cstdint>
#include <vector>

#include "scan/jobs/AcquisitionJob.h"
#include "scan/jobs/ReadBackResampler.h"

class CReadBackCalibration;

class CSplineReadBackJob : public CAcquisitionJob {
 public:
  // Each FALSE while the job runs.
  BOOL SetReadBackCalibration(CReadBackCalibration* calibration);
  BOOL SetDeadSamples(int before, int after);
  // Metres per read-back step.
  BOOL SetScaleFactors(double y, double x);

  int Start(BOOL continuous) override;
  int Stop() override;
  int ProcessGrabBuffer(const void* data, int64_t bytes, const double* stamps, int stampCount) override;
  int GetProgressCycle() override;
  // 0 without a destination.
  int64_t GetBytesGrabbed() override;

 private:
  CReadBackCalibration* m_calibration = nullptr;  // the engine's
  int m_before = -1, m_after = -1;
  double m_scaleY = 1.0, m_scaleX = 1.0;
  BOOL m_continuous = FALSE;
  int m_samples = 0;  // positions per line
  int64_t m_blockBytes = 0;
  int m_blocks = 0;
  std::vector<CReadBackPosition> m_positions;
  std::vector<uint16_t> m_raw;  // the forward line's samples of one block
};
