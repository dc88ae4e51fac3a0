#pragma once
// CMeanOfRoisJob: fills a destination of region means: one float (data type
// 5) per channel, time point and scan region (the destination's plane), the
// running mean intensity under the region's mask and within its plane
// range, updated line by line while the frame or stack of that time point
// is scanned and started afresh at the next time point. The value is the
// mean times the frame sum count; a region without a counted pixel reads 0.
// Without scan regions the whole frame is the one region.
//
// The image acquisition job's tables serve it: every track and channel,
// cameras, interleaved pairs, oversampling and 16-bit output, the scan
// order of frames and stacks. Ratios and unmixing work on the region values
// (the line kernels' formulas, unclamped); channels that only feed them are
// kept in a float scratch store of one value per region.
//
// Owner: the engine's destination slot. Threads: as the image job's.
#include <vector>

#include "scan/destinations/RoiMeanAccumulator.h"
#include "scan/jobs/ImageAcquisitionJob.h"

class CMeanOfRoisJob : public CImageAcquisitionJob {
 public:
  CMeanOfRoisJob();
  ~CMeanOfRoisJob() override;

  // Fails (job stopped) without image, set-up, parameters or time series,
  // for a sample width other than 8 or 12, a destination channel not of
  // floats, a destination not of one sample, one line and one plane per
  // region or not of the channels the tables write, a region mask that
  // cannot be read, or a table that cannot be built.
  int Start(BOOL continuous) override;
  int Stop() override;

  int GetRegionCount() const { return m_sums.GetRegionCount(); }

 protected:
  BOOL ProcessGrabLine(const unsigned char* data, int group, int* written) override;
  BOOL ComputeRatios(int group) override;
  BOOL ComputeUnmixing(int group) override;

 private:
  // A source with first images in one region: the sum of the values of the
  // time points finished, and the latest value of the time point `time`.
  struct CReferenceMean {
    double sum = 0;
    float latest = 0;
    int time = -1;
  };

  BOOL StartMeans(BOOL continuous);
  BOOL AddRegions();
  BOOL AllocateMeans();
  // The line placed in frame pixels, added to every region's sums of the channel.
  BOOL AddToRegions(const CGrabChannelGroup& group, const unsigned char* line, int channel, int plane, int y);
  // Every region's value of the channel into the sub-channel's destination.
  BOOL WriteMeans(const CGrabSubChannel& sub, int channel, int time, bool skippable);
  BOOL ReadValue(const CLineTarget& target, int time, int region, float* value);
  float ReferenceValue(int reference, int region, int time, int firstImages, float value);

  CRoiMeanAccumulator m_sums;
  int m_regionCount = 1;
  int m_sumCount = 1;
  int m_lastTimePoint = -1;
  std::vector<int> m_firstChannel;  // per group: its first channel of the sums
  std::vector<CReferenceMean> m_referenceMeans;  // reference x region
};
