#pragma once
// CMeanOfRoisJob: fills a destination of region means: one float (data type
// 5) per channel, time point and scan region (the destination's plane), the
// running mean intensity under the region's mask, updated line by line while
// the frame of that time point is scanned and started afresh at the next
// time point. The value is the mean times the frame sum count. Without scan
// regions the whole frame is the one region. This form serves one detector
// channel of one track in frame scans of a time series.
//
// Owner: the engine's destination slot. Threads: Start and Stop under the
// job lock from the worker's thread; ProcessGrabBuffer on the worker's
// thread; progress getters from any thread.
#include <vector>

#include "scan/destinations/RoiMeanAccumulator.h"
#include "scan/jobs/AcquisitionJob.h"
#include "scan/jobs/ScanOrderCursor.h"

class CMeanOfRoisJob : public CAcquisitionJob {
 public:
  // Fails without image, parameters or time series, for a sample width
  // other than 8 or 12, a destination channel not of floats, a destination
  // not of one sample, one line and one plane per region, or a region mask
  // that cannot be read.
  int Start(BOOL continuous) override;
  int Stop() override;
  // Whole lines only.
  int ProcessGrabBuffer(const void* data, int64_t bytes, const double* stamps, int stampCount) override;
  int GetProgressY() override;
  int GetProgressTime() override;
  int GetProgressCycle() override;
  int64_t GetBytesGrabbed() override;
  int UsesScanRegions() override { return 1; }

 private:
  BOOL AddRegions();
  BOOL ProcessGrabLine(const unsigned char* source);

  CRoiMeanAccumulator m_regions;
  CScanOrderCursor m_cursor;
  BOOL m_continuous = FALSE;
  int m_samples = 0, m_lines = 0, m_timePoints = 1;
  int m_mode = 8;
  int m_channel = 0;
  int m_sumCount = 1;
  int m_lastTimePoint = -1;
  int64_t m_lineBytes = 0;
  std::vector<unsigned char> m_line;
};
