#pragma once
// CImageAcquisitionJob: turns the grab buffers of a scan into the lines of
// one destination image. Start works out the grab geometry (frame, scan
// region, samples, lines and planes of one grab), builds the channel tables
// (one group per track, or one for all tracks of a single-pass scan; ratio
// and unmixing entries), allocates every buffer the data path needs and
// sets up the counters. ProcessGrabBuffer then takes the raw lines group by
// group: unpacking (oversampling, interleaved pairs, cameras), Y
// interpolation, frame averaging or summing, scan region masks, online
// ratios with first-image references and linear unmixing. The groups follow
// each other as the scan order says; the worker switches the hardware's
// track when GetProgressTrack changes at a frame boundary.
//
// Owner: the engine's destination slot, or a calibration worker with a
// private destination. Threads: Start, Stop, the tables and the counters
// under the job lock; ProcessGrabBuffer on the worker's thread; progress
// getters from any thread, under the job lock (at most one buffer's wait).
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "scan/destinations/MemoryScanDestination.h"
#include "scan/jobs/AcquisitionJob.h"
#include "scan/jobs/GrabChannelGroup.h"
#include "scan/setup/ScanRegionSet.h"

class CImageAcquisitionJob : public CAcquisitionJob {
 public:
  CImageAcquisitionJob();
  ~CImageAcquisitionJob() override;

  // Fails (job stays stopped, image untouched) without image, set-up or
  // parameters, for a sample width other than 8 or 12 or an image channel of
  // another data type, an image smaller than one grab, a channel table that
  // cannot be built or missing memory.
  int Start(BOOL continuous) override;
  // Frees the buffers, scratch images and the ratio and unmixing tables;
  // the groups' counters stay for the progress of the scan just ended.
  int Stop() override;
  // TRUE when all data was used or the job finished; FALSE on an error or
  // when the data end in the middle of a line.
  int ProcessGrabBuffer(const void* data, int64_t bytes, const double* stamps, int stampCount) override;

  int GetProgressY() override;
  int GetProgressZ() override;
  int GetProgressTime() override;
  int GetProgressTrack() override;
  int GetProgressChannel() override;
  int GetProgressAverage() override;
  int GetProgressCycle() override;
  // Seconds; -1 for a continuous scan, without parameters or line time.
  double GetRemainingTime() override;
  double GetTotalTime() override;
  void AddTiming(double seconds) override;
  int64_t GetBytesGrabbed() override;
  int UsesScanRegions() override;
  int IsFinished() override;

  // The tables as built by the last Start (for the engine and tests).
  int GetGroupCount() const { return static_cast<int>(m_groups.size()); }
  const CGrabChannelGroup* GetGroup(int g) const;
  int GetRatioEntryCount() const { return static_cast<int>(m_ratios.size()); }
  int GetUnmixEntryCount() const { return static_cast<int>(m_unmixing.size()); }
  int64_t GetLinesPerCycle() const { return m_linesPerCycle; }
  int GetSampleWidth() const { return m_sampleWidth; }

 protected:
  // One grab line of group g; `written` tells how many destination lines it made.
  virtual BOOL ProcessGrabLine(const unsigned char* data, int group, int* written);
  // The online ratios and the unmixing of the current line of group g.
  virtual BOOL ComputeRatios(int group);
  virtual BOOL ComputeUnmixing(int group);
  // The bytes one grab line of group g takes in the grab data.
  int64_t GrabLineBytes(int group) const;
  // Seconds from a high-resolution counter (the platform's replaceable clock).
  static double ElapsedSeconds();

  // The cursor of the group whose data come next; null without tables.
  const CScanOrderCursor* CurrentCursor() const;
  BOOL StartLocked(BOOL continuous);
  // The counters and clocks of a run that starts now; running is set.
  void BeginRun();
  void ClearTables();
  void ReleaseBuffers();
  BOOL ComputeGeometry();
  BOOL BuildChannelTables();
  // Channels of the destination image the tables write.
  int CountDestinationChannels() const;
  BOOL BuildDetectorGroups();
  BOOL BuildSpectralGroups();
  BOOL BuildSpectralVideoGroups();
  BOOL BuildRatioEntries();
  BOOL FindRatioSource(int track, int channel, CRatioSource* source) const;
  CLineTarget NextStoreChannel();
  BOOL SetUpGroupGeometry();
  BOOL AllocateScratch();
  void SetUpCounting(BOOL continuous);
  BOOL SourceLine(const unsigned char* raw, CGrabChannelGroup& group, int d, const unsigned char** line);
  BOOL WriteOutputLine(CGrabChannelGroup& group, CGrabSubChannel& sub, const unsigned char* line, int outputLine);
  void HandleTimeStamps(const double* stamps, int count);
  double CycleWorkSeconds() const;
  int SampleBytes() const { return m_sampleWidth == 8 ? 1 : 2; }

  std::vector<std::unique_ptr<CGrabChannelGroup>> m_groups;
  std::vector<CRatioEntry> m_ratios;
  std::vector<CUnmixEntry> m_unmixing;
  std::atomic<int> m_currentGroup{0};

  // Frame geometry: the frame, the scan region within it and one grab.
  int m_frameWidth = 0, m_frameHeight = 0;
  int m_regionX = 0, m_regionY = 0, m_regionWidth = 0, m_regionLines = 1;
  int m_regionFirstPlane = 0, m_regionPlanes = 1;
  int m_destinationX = 0;  // column of the region's first sample in the destination
  bool m_masksByRow = false, m_masksByPlane = false;
  bool m_fit = false;  // the destination holds only the region
  // Group offsets and lines in frame pixels, never fitted to the region
  // (set by a job that places lines in the frame itself).
  bool m_frameCoordinates = false;
  CScanRegionSet m_regions;
  int m_samples = 0, m_lines = 0, m_planes = 1, m_timePoints = 1;

  // Scratch images and line buffers.
  CMemoryScanDestination m_lineStore;
  int m_storeChannels = 0;
  CMemoryScanDestination m_references;
  int m_referenceChannels = 0;
  CMemoryScanDestination m_accumulator;
  int m_accumulatorChannels = 0;
  int m_accumulatorBytes = 0;
  std::vector<unsigned char> m_accumulationLine, m_ratioLines[2], m_conversion[3], m_interpolationLine,
      m_regionLine, m_maskRow;

  BOOL m_continuous = FALSE;
  int m_sampleWidth = 8;
  int m_averages = 1, m_sums = 1;
  double m_startTime = 0;
  bool m_lineTimeSeries = false;
  double m_lineTime = 0, m_pixelPeriod = 0, m_lastStamp = 0;
  bool m_writeNext = true;  // alternation of a line time series with interval
  int64_t m_linesPerCycle = 0, m_cameraFramesPerCycle = 0;
  double m_cycleStart = -1, m_cycleDuration = 0;
  double m_firstPlaneTime = 0, m_laterPlaneSum = 0, m_outsideEstimate = 0;
  int m_lastTimingPlane = -1;
  std::vector<double> m_stampBuffer;
};
