#pragma once
// CAutoBrightnessContrastWorker: sets the detection chain of every acquired
// channel so that its image uses the detector's range. Start applies a fast
// version of the user's parameters (line or frame, every eighth line,
// bidirectional, no time series, at most the pixel time of speed 10) under
// the global hold and scans into the user's images and a histogram; each
// pass steps the photomultiplier gain, then the amplifier gain and offset
// (AutoBcRecord); on success the settings found go into the requested set,
// where the user sees them, and releasing the hold applies them. A camera
// track's channels step the camera's exposure instead (in the camera mode
// that gathers the most light when only cameras are adjusted, the result
// scaled back to the user's mode); with camera and other tracks the system
// mode follows the track being adjusted.
//
// Owner: the engine (made per start). Threads: Start on the client's
// thread under the engine lock; Run on the worker's thread, which takes the
// lock for its end.
#include <memory>
#include <vector>

#include "scan/destinations/HistogramScanDestination.h"
#include "scan/engine/AutoBcRecord.h"
#include "scan/engine/ScanWorker.h"
#include "scan/jobs/ImageAcquisitionJob.h"
#include "scan/jobs/JobGroup.h"

class CAutoBrightnessContrastWorker : public CScanWorker {
 public:
  static constexpr int kMostPasses = 12;
  static constexpr long kFastSpeed = 10;
  static constexpr double kTrackReadySeconds = 6.0;

  CAutoBrightnessContrastWorker(int track, int detector);
  ~CAutoBrightnessContrastWorker() override;

  // The run's target is the user's destination group (may be empty).
  BOOL Start(const CEngineRun& run) override;
  const std::vector<CAutoBcRecord>& Records() const { return m_records; }

 protected:
  DWORD Run() override;

 private:
  BOOL Prepare(const CEngineRun& run);
  BOOL SetUpRun(const CEngineRun& run);
  void ChooseCameraMode(CScanSetup& setup, const CScanHardwareModel& model);
  BOOL FillRecords(const CEngineRun& run);
  BOOL AdjustTrack(int track);
  BOOL ApplyWorkingSettings(int track);
  BOOL SendAmplifier(const CAutoBcRecord& record, int track);
  // FALSE when a histogram cannot be read; done when every channel finished.
  BOOL EvaluatePass(int track, bool* done);
  BOOL WriteResults();
  bool InTrack(const CAutoBcRecord& record, int track) const { return track < 0 || record.track == track; }

  int m_track;
  int m_detector;  // kept; every channel of the map is adjusted
  bool m_trackByTrack = false;
  bool m_spectral = false;
  bool m_adjustAmplifierGain = true;
  bool m_cameraPresent = false, m_otherPresent = false;
  double m_exposureFactor = 1.0;  // found exposure to the user's camera mode
  std::unique_ptr<CJobGroup> m_group;
  std::unique_ptr<CImageAcquisitionJob> m_histogramJob;
  std::unique_ptr<CHistogramScanDestination> m_histogram;
  std::vector<CAutoBcRecord> m_records;  // one per row of the histogram job's map
};
