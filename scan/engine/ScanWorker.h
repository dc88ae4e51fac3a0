#pragma once
// CScanWorker: the default worker of single and continuous grabs. Start
// checks and prepares the hardware under the engine lock; the thread starts
// the electronics unit's scan (or the camera's grab on a camera track), hands every grab buffer with its time stamps
// to the job group and at each frame boundary moves the Z drive, switches
// tracks, waits for the next time point of a time series and restarts the
// hardware when the mode needs it; at the end it stops the hardware and
// releases the buffers still pending (for at most 5000 ms) without
// processing them.
//
// Owner: the engine (its current worker). Threads: Start, Stop and Finish on
// the client's thread under the engine lock; Run on the worker's thread,
// which takes the lock only around the job group's start and at its end.
// The objects of a run are the engine's and are forgotten when Run ends.
#include <vector>

#include "scan/engine/EngineThread.h"

class CScanWorker : public CEngineThread {
 public:
  // Milliseconds the end of a scan may spend releasing pending buffers.
  static constexpr DWORD kDrainTimeoutMs = 5000;
  // Seconds one grab buffer is waited for.
  static constexpr double kBufferWaitSeconds = 0.2;
  // Seconds the start waits for busy devices before it warns and scans.
  static constexpr double kReadyTimeoutSeconds = 5.0;

  ~CScanWorker() override;

  BOOL Start(const CEngineRun& run) override;
  // Asks the thread to stop; TRUE when the request was made or not needed.
  BOOL Stop() override;
  // Asks the jobs to finish what they began; TRUE.
  BOOL Finish() override;
  // The start flags of the hardware scan; FALSE without a run.
  BOOL ComputeStartFlags(long* flags);
  BOOL IsDataComplete() const { return m_dataComplete; }
  // A continuous frame scan of one used track without a time series: the
  // camera grabs freely instead of one frame per start.
  BOOL IsFreeRunningCameraGrab();

 protected:
  DWORD Run() override;
  BOOL GrabLoop();
  BOOL RestartScan(long flags);
  BOOL ProcessNextBuffer(long* bytes);
  // Frame-boundary steps; FALSE ends the loop.
  BOOL NextSection();
  BOOL NextTrack();
  BOOL NextTimePoint();
  BOOL CheckZDrive();
  // The run in progress; a calibration run puts its own job in before the start.
  CEngineRun& CurrentRun() { return m_run; }
  CRITICAL_SECTION* EngineLock() const { return m_lock; }
  // Forgets the objects of the run (the engine lock stays known).
  void Clear();
  // A calibration run may start: the hardware parts are there, the thread
  // is idle and the unit neither grabs nor bleaches.
  BOOL MayStartCalibration(const CEngineRun& run);

 private:
  // The set-up's track step for the first acquired track.
  BOOL SetUpFirstTrack();
  // Pinholes not adjusted and devices still busy after the ready wait go to
  // the error list as warnings; neither stops the start.
  void WarnOfUnreadyHardware();
  BOOL Prepare(const CEngineRun& run);
  // Releases pending buffers without processing them until the hardware is
  // idle and nothing is left, or the drain time-out passes.
  void Drain();
  // Clears the set-up's scan hold and applies what it kept pending.
  void ReleaseScanHold();
  // Starts the Z drive for a volume and goes to plane 0.
  BOOL StartVolume(BOOL first);
  // Whether the run has a time series.
  bool TimeSeriesActive() const;
  // Camera grabs: whether the job group's current track uses a camera,
  // whether the run's hardware has one, and whether either source still works.
  bool CameraTrackNow() const;
  bool HasCamera() const;
  bool HardwareWorking() const;
  // Starts the current track's source: the camera (one frame, or freely)
  // or the electronics unit with the flags.
  BOOL StartSource(long flags);

  CEngineRun m_run;
  CRITICAL_SECTION* m_lock = nullptr;  // the engine's, kept after a run
  BOOL m_dataComplete = FALSE;
  std::vector<double> m_stamps;  // reused between buffers, grown only
  // Seconds: the unit's clock minus the camera's, taken at each camera grab
  // start and added to its buffers' time stamps.
  double m_cameraClockOffset = 0;
};
