#pragma once
// CScanSetup: the scan controller's two parameter sets, the edit set that
// clients change and the running set that holds what was last applied to
// the hardware, and their set-up from the scan hardware model.
//
// Owner: the scan engine, constructed and destroyed with it. Threads: every
// member runs under the engine's lock (Initialize takes it itself); the sets
// have no lock of their own. The access layer and the model are the
// engine's and outlive this object.
#include <string>

#include "platform/base/CriticalSection.h"
#include "platform/com/HResult.h"
#include "scan/parameters/ScanParameterSet.h"
#include "scan/setup/HardwareSnapshot.h"
#include "scan/setup/ScanField.h"
#include "scan/setup/ScanLockFlags.h"
#include "scan/setup/SpectralMaps.h"

class CHardwareAccess;
class CScanHardwareModel;

class CScanSetup {
 public:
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
  HRESULT Initialize(CHardwareAccess* access, const CScanHardwareModel* model, CRITICAL_SECTION* lock);

  CScanParameterSet& EditSet() { return edit_; }
  const CScanParameterSet& EditSet() const { return edit_; }
  CScanParameterSet& RunningSet() { return running_; }
  const CScanParameterSet& RunningSet() const { return running_; }
  CHardwareAccess* Access() const { return access_; }
  const CScanHardwareModel* Model() const { return model_; }
  CRITICAL_SECTION* Lock() const { return lock_; }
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
  // Runs ComputeScanField and copies each result to its destination, if given.
  int GetScanFieldInfo(const CScanFieldRequest& request, long* samples, long* turnAround, long* oversampling,
                       double* pixelSizeX, double* pixelSizeY, double* offsetRangeX, double* offsetRangeY);
  // Seconds of one scan line of a set; 0 on failure.
  double ComputeLineTime(const CScanParameterSet* set, bool countTracks);
  double GetLineTime(bool allTracks);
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
  // The spectral block the routing serves (set while stepping through blocks).
  int CurrentSpectralBlock() const { return currentSpectralBlock_; }
  void SetCurrentSpectralBlock(int block) { currentSpectralBlock_ = block; }

  CScanLockFlags& LockFlags() { return locks_; }
  // The track the hardware is set up for.
  int CurrentTrack() const { return currentTrack_; }
  void SetCurrentTrack(int track) { currentTrack_ = track; }

  // Hardware readiness (ScanSetupReadiness.cpp). Both waits poll every
  // 100 ms and leave the engine lock (held once by the caller) while they
  // sleep. WaitForHardwareReady answers 0 when nothing of the current track
  // is busy, 1 with the busy devices in the message after the timeout;
  // WaitForShuttersReady 1 when no shutter is busy, 0 after the timeout.
  int WaitForHardwareReady(double timeoutSeconds, bool leaveOutDsp, std::string* message);
  int WaitForShuttersReady(double timeoutSeconds);
  // 1 when every pinhole used by the running set is adjusted for its
  // track's beam splitters, else 0 with the pinholes named in the message.
  int CheckPinholesAdjusted(std::string* message);

 private:
  HRESULT SizeEditSet();
  bool Ready() const { return access_ && model_; }
  std::string BusyDevices(bool leaveOutDsp);
  bool AnyShutterBusy();
  void SleepUnlocked(DWORD milliseconds);

  CScanParameterSet edit_;
  CScanParameterSet running_;
  CHardwareSnapshot snapshot_;
  CScanLockFlags locks_;
  int currentSpectralBlock_ = 0;
  int currentTrack_ = 0;
  CHardwareAccess* access_ = nullptr;
  const CScanHardwareModel* model_ = nullptr;
  CRITICAL_SECTION* lock_ = nullptr;
};
