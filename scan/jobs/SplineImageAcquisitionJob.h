#pragma once
// CSplineImageAcquisitionJob: the image job of a spline scan. The scanner
// runs the spline path at equal time steps; with a read-back calibration
// bound, every raw line is first resampled to equal steps along the
// measured path, then goes the image job's way. Without one it is the image
// job as it stands.
//
// Owner: the engine's destination slot; the calibration is the engine's.
// Threads: as CImageAcquisitionJob; the calibration is changed only while
// the job is idle.
#include <vector>

#include "scan/jobs/ImageAcquisitionJob.h"

class CReadBackCalibration;

class CSplineImageAcquisitionJob : public CImageAcquisitionJob {
 public:
  // FALSE while the job runs.
  BOOL SetReadBackCalibration(CReadBackCalibration* calibration);
  // The image job's start, then the resampling buffer; a scan without
  // sub-channels or without memory fails and leaves the job stopped.
  int Start(BOOL continuous) override;
  int Stop() override;

 protected:
  BOOL ProcessGrabLine(const unsigned char* data, int group, int* written) override;

 private:
  CReadBackCalibration* m_calibration = nullptr;
  std::vector<unsigned char> m_resampled;  // one grab line of the widest group
};
