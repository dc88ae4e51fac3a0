#pragma once
// CScanSetup: the scan controller's two parameter sets, the edit set that
// clients change and the running set that holds what was last applied to
// the hardware, and their set-up from the scan hardware model.
//
// Owner: the scan engine, constructed and destroyed with it. Threads: every
// member runs under the engine's lock (Initialize takes it itself); the sets
// have no lock of their own. The access layer and the model are the
// engine's and outlive this object.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/CriticalSection.h"
#include "platform/base/SectionLock.h"
#include "platform/com/HResult.h"
#include "scan/automation/ScanSetupOperations.h"
#include "scan/parameters/ScanParameterSet.h"
#include "scan/setup/DeviceGuard.h"
#include "scan/setup/HardwareSnapshot.h"
#include "scan/setup/ScanField.h"
#include "scan/setup/ScanLockFlags.h"
#include "scan/setup/SpectralMaps.h"
#include "scan/setup/SplinePath.h"

class CHardwareAccess;
class CLaserShutterControl;
class CScanHardwareModel;

// The part of the camera's frame it reads out, in pixels of its mode;
// right and bottom lie one past the region.
struct CCameraRegion {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const CCameraRegion&) const = default;
};
// A region of width x height centred in a mode's frame, shifted by the
// offsets and moved back inside the frame with its size kept.
CCameraRegion CenteredCameraRegion(int modeWidth, int modeHeight, int width, int height, double offsetX,
                                   double offsetY);

// One entry of the electronics unit's event table.
struct CDspEventEntry {
  long event = 0;
  long actions = 0;
  float start = 0;
  float interval = 0;
  long triggerOut = 0;
  long volume = 0;
  bool operator==(const CDspEventEntry&) const = default;
};

class CScanSetup : public IScanSetupOperations {
 public:
  static constexpr int kEventEntries = 6;
  static constexpr int kRatioChannels = 10;

  CScanSetup() = default;
  CScanSetup(const CScanSetup&) = delete;
  CScanSetup& operator=(const CScanSetup&) = delete;

  // Sizes the edit set from the model (four tracks with a detector,
  // attenuator and beam-splitter entry per device, one bleach, one used time
  // stage, ten ratio channels), loads the integration-time options,
  // invalidates the running set, switches on every detector with a
  // photomultiplier and sends the bidirectional correction angles.
  // E_INVALIDARG without access, model or lock; E_OUTOFMEMORY when a resize
  // fails; E_UNEXPECTED when the stage cannot be marked used; E_FAIL when
  // the hardware refuses. Steps done stay done.
  // The apply operations also need the laser shutter control.
  HRESULT Initialize(CHardwareAccess* access, const CScanHardwareModel* model, CRITICAL_SECTION* lock,
                     CLaserShutterControl* shutters = nullptr);
  // The access layer, the model and the laser shutter control are all present.
  bool HasHardwareLinks() const { return access_ && model_ && shutters_; }

  // IScanSetupOperations. Every apply compares the requested (edit) set
  // with the current (running) set group by group, sends only what differs
  // and copies it into the current set; true also while its group is locked
  // or the set-up held. A failure invalidates the current set and forgets
  // the snapshot, so the next apply resends everything.
  CScanParameterSet* RequestedSet() override { return HasHardwareLinks() ? &edit_ : nullptr; }
  CScanParameterSet* CurrentSet() override { return HasHardwareLinks() ? &running_ : nullptr; }
  const CScanHardwareModel* HardwareModel() override { return model_; }
  CRITICAL_SECTION* Lock() override { return lock_; }
  // The whole apply step: every group of the requested set in the fixed
  // order (scan parameters, detectors, attenuators, beam splitters, tracks,
  // ratios, events, time series, bleach, scan regions, spline pixel time),
  // stopping at the first that fails. The entry point of a scan start.
  bool ApplyAll();
  // Takes a whole parameter set as the requested one (null: the requested
  // set as it stands) and runs ApplyAll; false when it cannot be copied.
  bool ApplyParameterSet(const CScanParameterSet* set);
  // Objective, camera, direction, processing mode, averaging, scan field
  // and its DACs, Z scanner, region masks; then frequency and events.
  bool ApplyScanParameters() override;
  bool ApplyScanRegions() override;
  // Spline modes: re-sends the path (DACs, points, frequency) when the pixel
  // time or the positions changed; true at once outside them.
  bool ApplySplinePixelTime() override;
  bool ApplyTracks() override;
  bool ApplyDetectors() override;
  bool ApplyAttenuators() override;
  bool ApplyBeamSplitters() override;
  bool ApplyRatios() override;
  bool ApplyEvents() override;
  bool ApplyTimeSeries() override;
  bool ApplyBleach() override;
  // Both light paths (lamps, condenser, field stop, filters, tube lens).
  bool ApplyTransmittedLightPath();

  static int IsPointMode(int mode) { return mode == eScanModePoint ? 1 : 0; }
  static int IsLineMode(int mode) { return (mode >= eScanModeLine && mode <= eScanModeZScanScanner) || mode == eScanModeReadBack ? 1 : 0; }
  static int IsSplineMode(int mode) { return mode >= eScanModeSpline && mode <= eScanModeSplineReadBack ? 1 : 0; }

  // Lock and hold setters: any non-zero state sets, 0 releases; each keeps
  // the state as given, returns the one before (for the caller to restore)
  // and, on release, re-applies the groups it held (ScanSetupLocks.cpp).
  int32_t HoldScanSize(int32_t state) { return SetLock(EScanLock::kHoldScanSize, state); }
  int32_t LockScanSize(int32_t state) { return SetLock(EScanLock::kScanSize, state); }
  int32_t LockOffset(int32_t state) { return SetLock(EScanLock::kOffset, state); }
  int32_t LockZoom(int32_t state) { return SetLock(EScanLock::kZoom, state); }
  int32_t LockRotation(int32_t state) { return SetLock(EScanLock::kRotation, state); }
  int32_t LockBiDirectional(int32_t state) { return SetLock(EScanLock::kBiDirectional, state); }
  int32_t LockAverage(int32_t state) { return SetLock(EScanLock::kAverage, state); }
  int32_t LockObjective(int32_t state) { return SetLock(EScanLock::kObjective, state); }
  int32_t LockFrequency(int32_t state) { return SetLock(EScanLock::kFrequency, state); }
  int32_t LockDetectors(int32_t state) { return SetLock(EScanLock::kDetectors, state); }
  int32_t LockAttenuators(int32_t state) { return SetLock(EScanLock::kAttenuators, state); }
  int32_t LockBeamSplitters(int32_t state) { return SetLock(EScanLock::kBeamSplitters, state); }
  int32_t LockCollimators(int32_t state) { return SetLock(EScanLock::kCollimators, state); }
  int32_t LockTracks(int32_t state) { return SetLock(EScanLock::kTracks, state); }
  int32_t LockRatios(int32_t state) { return SetLock(EScanLock::kRatios, state); }
  int32_t LockTimeSeries(int32_t state) { return SetLock(EScanLock::kTimeSeries, state); }
  int32_t LockBleach(int32_t state) { return SetLock(EScanLock::kBleach, state); }
  int32_t LockTransmissionBeampath(int32_t state) { return SetLock(EScanLock::kTransmissionBeampath, state); }
  int32_t LockReflectionBeampath(int32_t state) { return SetLock(EScanLock::kReflectionBeampath, state); }
  int32_t HoldAll(int32_t state) { return SetLock(EScanLock::kHoldAll, state); }
  int32_t LockAll(int32_t state) { return SetLock(EScanLock::kLockAll, state); }
  int32_t SetLock(EScanLock group, int32_t state);

  // Tracks, detectors, beam splitters (ScanSetupTracks.cpp); 1 or 0.
  // changed is set when a filter wheel coupled to a beam splitter moved.
  int ApplyDetectorFilter(int track, int detector, const CScanParameterSet* set, bool* changed);
  int ApplyBeamSplitterFilter(int track, int splitter, const CScanParameterSet* set, bool* changed);
  int MovePinholesToStoredPositions();

  // Events, time series, bleach and region masks (ScanSetupEvents.cpp).
  int SelectTimeStageInterval(int stage);
  int EnableTriggerInReport(int input, bool on);
  int IsTriggerInReportEnabled(int input) const;
  // The regions of a plane (-1: all) as segment tables on the electronics
  // unit, offsets in frame pixels, sample counts times the oversampling.
  // A bleach mask is never widened to meet the unit's limits: when it
  // would have to be, nothing is sent and the answer is 0.
  int ApplyScanRegionMask(long offsetX, long offsetY, long pixelsX, long lines, long interpolationY,
                          long oversampling, int plane);
  int ApplyBleachRegionMask(long offsetX, long offsetY, long pixelsX, long lines, long interpolationY,
                            long oversampling);
  void ClearShutterState();
  const std::array<CDspEventEntry, kEventEntries>& SentEvents() const { return sentEvents_; }

  // Spline paths (ScanSetupSpline.cpp). The status of a path through the
  // positions (ESplinePathStatus); the path itself only for a status below 4.
  int ComputeSplinePath(CSplinePath* path, long pixelsX, double pixelTime,
                        const std::vector<CScannerPosition>& positions, const char* objective);
  int CheckSplinePath(long pixelsX, double pixelTime, const std::vector<CScannerPosition>& positions,
                      const char* objective);
  // The status of the last path in a spline mode of the requested set, else 0.
  int GetSplinePathStatus() const;
  static std::vector<CScannerPosition> PositionsOf(const CScanParameterSet& set);
  // The packed points last sent with DspSendScannerPositions.
  const std::vector<LONG>& StoredScannerPositions() const { return storedPositions_; }

  // Camera and light path (ScanSetupLightPath.cpp).
  int IsCameraTrack(const CScanParameterSet* set, int track) const;
  // Sets camera 0 for the first camera track from track on: the mode that
  // fits binning, supersampling, frame size and colour, the centred region
  // and the track's exposure, each only when it differs from the snapshot.
  // While the camera grabs or the scan size is held the frame size stays;
  // 1 without a camera track, 0 when the model has no camera or a command fails.
  int ApplyCamera(const CScanParameterSet* set, int track);
  // Sets up the first track, brings the camera port's tube lens and takes the
  // non-descanned main beam splitter out, then runs the camera's own track.
  int SetUpCameraBeamPath();
  int ApplyReflectionShutters(const CScanParameterSet* set);
  int ApplyTransmissionShutters(const CScanParameterSet* set);
  int ApplyLightPathShutters(const CScanParameterSet* set, int track);

  // Track and plane steps of a running scan (ScanSetupSwitching.cpp), on
  // the current set; 1 or 0, nothing rolled back.
  int SetUpTrack(int n);
  int SetStackPlane(int plane);
  int CurrentStackPlane() const { return currentPlane_; }

  CScanParameterSet& EditSet() { return edit_; }
  const CScanParameterSet& EditSet() const { return edit_; }
  CScanParameterSet& RunningSet() { return running_; }
  const CScanParameterSet& RunningSet() const { return running_; }
  CHardwareAccess* Access() const { return access_; }
  const CScanHardwareModel* Model() const { return model_; }
  CRITICAL_SECTION* Lock() const { return lock_; }
  CLaserShutterControl* Shutters() const { return shutters_; }
  // What was last sent to the hardware.
  CHardwareSnapshot& Snapshot() { return snapshot_; }

  // Scan field and timing arithmetic (ScanSetupArithmetic.cpp). Each answers
  // 1, or 0 when not initialised, a hardware query fails or an input lies
  // outside what the arithmetic accepts; outputs are written only on 1.
  // Integration settings come from the edit set.
  int ComputeLineSamples(long* samples, long* turnAround, long* oversampling, long pixelsX, bool pointMode) const;
  int GetPointScanSamples() const;
  int GetSoftwareOversampling(const CScanParameterSet* set) const;
  int ComputeIntegrationTime(double* integration, double* ratio, double* sampleTime, double pixelTime, long pixelsX);
  int ComputeScanField(const CScanFieldRequest& request, CScanFieldGeometry* result);
  // Runs ComputeScanField and copies each result to its destination, if
  // given (the compatibility interface's field-size queries).
  int GetScanFieldInfo(const CScanFieldRequest& request, long* samples, long* turnAround, long* oversampling,
                       double* rotation, double* pixelSizeX, double* pixelSizeY, double* offsetRangeX,
                       double* offsetRangeY);
  // Seconds of one scan line of a set; 0 on failure.
  double ComputeLineTime(const CScanParameterSet* set, bool countTracks);
  double GetLineTime(bool allTracks);
  // Seconds of a frame of `lines` lines; 0 on failure.
  int ComputeFrameTime(double* seconds, const CLineTiming& timing, long lines);
  int ComputeZStep(double* step, const CScanParameterSet* set);
  int AdjustZStepToFocusSpeed(double* step, int scanMode, double lineTime);
  int ComputeScanSpeedIndex(long* index, double pixelTime, long pixelsX, double zoom, bool pointMode);
  int ComputePixelTimeForSpeed(double* pixelTime, long speedIndex, long pixelsX, double zoom, bool pointMode);
  // Sends the scanner frequency and integrator times of the edit set's
  // pixel period and copies the integration settings into the running set.
  int ApplyScanFrequency();
  int ApplyAmplifierGainCorrections();
  // The amplifier a used detector of a track feeds: the count of used
  // detectors of the track before it, or with a spectral interface board the
  // output it is switched to. 0 when it is not used or not routed.
  int GetAmplifierIndex(int* index, int track, int detector, const CScanParameterSet* set) const;

  // Spectral interface routing (ScanSetupSpectral.cpp); 1 or 0.
  int HasSpectralInterface() const;
  int NeedsSpectralMultiplexing(int* multiplexed, const CScanParameterSet* set) const;
  int BuildSpectralVideoMap(CSpectralMaps* maps, const CScanParameterSet* set) const;
  int BuildSpectralInputMap(CSpectralMaps* maps, const CScanParameterSet* set) const;
  int ComputeSpectralBlocks(CSpectralBlocks* blocks, const CScanParameterSet* set) const;
  int CountSpectralImageChannels(int* count, const CScanParameterSet* set) const;
  // Sends the edit set's routing where it differs from the running set's.
  int ApplySpectralMultiplexer();
  // Routes one spectral block of the running set through the multiplexers
  // and the video switch, sending only what differs from the block routed
  // before (SetUpTrack's step between blocks).
  int RouteSpectralBlock(int block);
  // The spectral block the routing serves (set while stepping through blocks).
  int CurrentSpectralBlock() const { return currentSpectralBlock_; }
  void SetCurrentSpectralBlock(int block) { currentSpectralBlock_ = block; }

  CScanLockFlags& LockFlags() { return locks_; }
  // The track the hardware is set up for.
  int CurrentTrack() const { return currentTrack_; }
  void SetCurrentTrack(int track) { currentTrack_ = track; }

  // Hardware readiness (ScanSetupReadiness.cpp). Both waits poll every
  // 100 ms and leave the engine lock (every level this thread holds) while they
  // sleep. WaitForHardwareReady answers 0 when nothing of the current track
  // is busy, 1 with the busy devices in the message after the timeout;
  // WaitForShuttersReady 1 when no shutter is busy, 0 after the timeout.
  int WaitForHardwareReady(double timeoutSeconds, bool leaveOutDsp, std::string* message);
  int WaitForShuttersReady(double timeoutSeconds);
  // 1 when every pinhole used by the running set is adjusted for its
  // track's beam splitters, else 0 with the pinholes named in the message.
  int CheckPinholesAdjusted(std::string* message);

 private:
  double LineTimeOf(const CLineTiming& timing);
  HRESULT SizeEditSet();
  // Forgets what the hardware holds after a failed apply.
  void ForgetHardware();
  int ScanParametersLocked();
  int TracksLocked();
  int DetectorsLocked();
  int AttenuatorsLocked();
  int BeamSplittersLocked();
  int RatiosLocked();
  int EventsLocked();
  int TimeSeriesLocked();
  int BleachLocked();
  int LightPathLocked();
  int ApplyCondenser(const CScanParameterSet& set, int track);
  int SendSpectralMultiplexer(int track, const CSpectralTrackMap& map, int multiplexed);
  int SendSpectralInputs(int track, const CSpectralTrackMap& map, const CSpectralTrackMap* before, bool* switched);
  int SendRegionMask(const CRegionMask* frame, bool bleach, long pixelsX, long lines, long interpolationY,
                     long oversampling);
  // Runs one apply body under the lock: held/locked answers true, missing
  // links false, a failure forgets the hardware.
  template <class Body>
  bool Apply(Body&& body);
  bool InsideScanApply() const { return scanApplyDepth_ > 0; }
  bool Ready() const { return access_ && model_; }
  std::string BusyDevices(bool leaveOutDsp);
  bool AnyShutterBusy();
  void SleepUnlocked(DWORD milliseconds);

  CScanParameterSet edit_;
  CScanParameterSet running_;
  CHardwareSnapshot snapshot_;
  CScanLockFlags locks_;
  int currentSpectralBlock_ = 0;
  std::optional<CSpectralMaps> routedBlock_;  // what RouteSpectralBlock last put on the board
  int currentTrack_ = 0;
  int currentPlane_ = 0;
  int currentStageInterval_ = 0;
  int scanApplyDepth_ = 0;
  std::vector<LONG> storedPositions_;
  int splineStatus_ = 0;
  int transmissionMode_ = 1;
  long maskOversampling_ = 0;
  std::array<long, 4> cameraOffsets_{};  // scan X, Y; bleach X, Y
  int triggerReportMask_ = 0;
  std::string spotObjective_;  // the objective the bleach spot was placed for
  std::array<CDspEventEntry, kEventEntries> sentEvents_{};
  CHardwareAccess* access_ = nullptr;
  CLaserShutterControl* shutters_ = nullptr;
  const CScanHardwareModel* model_ = nullptr;
  CRITICAL_SECTION* lock_ = nullptr;
};

template <class Body>
bool CScanSetup::Apply(Body&& body) {
  if (!lock_) return false;
  yrel::platform::SectionLock held(*lock_);
  if (locks_.Get(EScanLock::kHoldAll) || locks_.Get(EScanLock::kLockAll)) return true;
  if (!HasHardwareLinks()) return false;
  if (yrel::scan::DeviceGuard(body)) return true;
  ForgetHardware();
  return false;
}
