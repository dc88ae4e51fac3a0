#pragma once
// IScanEngineOperations: what the compatibility object asks of the scan
// engine and its core: the parameter sets, the apply operations of each
// group of settings, scan geometry and timing, scan, bleach and read-back
// starts, events, triggers and the destination images' channel maps.
//
// Implemented by the scan engine (and by the test double in scan/testing).
// Threads: each operation takes the engine's or the core's lock itself;
// callers hold none. The engine outlives the objects it is handed to.
#include <cstdint>
#include <vector>

#include "dataserver/foundation/SafeString.h"
#include "platform/com/HResult.h"
#include "scan/jobs/ChannelMap.h"

class CHardwareAccess;
class CHardwareRef;
class CScanHardwareModel;
class CScanParameterSet;

// Scan geometry for a line or frame; lengths in metres, angles in degrees.
struct CScanGeometryRequest {
  int samples = 0;
  int lines = 0;
  double offsetX = 0.0, offsetY = 0.0;
  double zoomX = 1.0, zoomY = 1.0;
  double rotation = 0.0;
  CSafeString objective;
  bool point = false;
};
struct CScanGeometry {
  double rotationUsed = 0.0;
  double spacingX = 0.0, spacingY = 0.0;
  double travelX = 0.0, travelY = 0.0;
};

// A reported event as it leaves the engine's queue (24 bytes on the wire).
struct CReportedEvent {
  double time = 0.0;
  int32_t kind = 0;
  int32_t longParameter = 0;
  double doubleParameter = 0.0;
};

class IScanEngineOperations {
 public:
  virtual ~IScanEngineOperations() = default;

  // The parts the engine owns; any may be null before Initialize.
  virtual CScanParameterSet* CurrentSet() = 0;
  virtual CScanParameterSet* RunningSet() = 0;
  virtual CHardwareAccess* Access() = 0;
  virtual const CScanHardwareModel* Model() = 0;
  virtual const CHardwareRef* Hardware() = 0;
  virtual bool HasCore() = 0;

  // Core: locks and the apply operations of each group (true also while locked).
  virtual long LockHardware(long value) = 0;
  virtual bool ApplyScanSettings() = 0;
  virtual bool UpdateTiming() = 0;
  virtual bool ApplyAttenuatorSettings() = 0;
  virtual bool ApplyDetectorSettings() = 0;
  virtual bool ApplyMultiplexSettings() = 0;
  virtual bool ApplyTimeSeriesSettings() = 0;
  virtual bool ApplyBleachSettings() = 0;
  virtual bool ApplyRoiSettings() = 0;

  // Core: geometry and timing (seconds, metres).
  virtual bool ComputeScanGeometry(const CScanGeometryRequest& request, CScanGeometry& geometry) = 0;
  virtual bool ComputeFrameTime(double& seconds, int samples, double zoomX, double zoomY, double pixelTime,
                                int lineAverage, int tracks, bool bidirectional, bool onTheFly, bool point) = 0;
  virtual bool AdjustPlaneSpacing(double& metres, int scanMode, double frameTime) = 0;
  virtual bool IsOnTheFlyPossible(const CScanParameterSet& set) = 0;
  virtual double ComputeLineTime() = 0;
  virtual int GetPointsPerLine() = 0;
  virtual bool ComputePixelTimeForSpeed(double& seconds, int speed, int samples, double zoomX, bool point) = 0;
  virtual bool ComputeSpeedForPixelTime(int& speed, double seconds, int samples, double zoomX, bool point) = 0;
  virtual int CheckSplineSpeed(int samples, double pixelTime, const CScanParameterSet& set,
                               const char* objective) = 0;
  virtual bool ComputeSamplesIncludingTurnaround(int& total, int& dead, double& factor, int samples, bool point) = 0;
  virtual bool GetExcitationFactors(double& factor, double& second, double& third, double pixelTime,
                                    int samples) = 0;
  virtual bool IsCameraTrack(const CScanParameterSet& set, int track) = 0;
  virtual bool ArePinholesAdjusted(CSafeString& message) = 0;
  virtual bool GetAmplifierOfDetector(int& amplifier, int track, int detector, const CScanParameterSet& set) = 0;
  virtual int GetReadBackState() = 0;

  // Engine: jobs, scans and their state.
  virtual bool SetNoStackInterval(bool noInterval) = 0;
  virtual HRESULT StartSingleScan() = 0;
  virtual HRESULT StartContinuousScan() = 0;
  virtual HRESULT Halt() = 0;
  virtual HRESULT Finish() = 0;
  virtual bool IsScanning() = 0;
  virtual bool IsJobActive() = 0;
  virtual HRESULT GetScanState(long* state) = 0;
  virtual HRESULT StartBleach() = 0;
  virtual HRESULT StartDdsCorrection(int track, int detector) = 0;
  virtual HRESULT StartAutoBrightnessContrast(int track, int detector) = 0;
  virtual HRESULT StartReadBack(int average, bool continuous) = 0;
  virtual HRESULT StartAuxiliaryWorker() = 0;
  // The read-back job's positions: first and second sample (low 12 bits) each.
  virtual bool ReadBackVector(std::vector<uint16_t>& first, std::vector<uint16_t>& second) = 0;
  // The scanner read-back calibration: 0 offset X, 1 offset Y, 2 factor X, 3 factor Y.
  virtual bool GetReadBackCalibration(int which, double& value) = 0;
  virtual bool SetReadBackCalibration(int which, double value) = 0;

  // Engine: time-series events and triggers.
  virtual HRESULT ActivateTimer(long index) = 0;
  virtual HRESULT ActivateMarker(long index) = 0;
  virtual HRESULT EnableTriggerInEvent(long index, bool enable) = 0;
  virtual HRESULT SendTriggerOut(long index) = 0;
  virtual HRESULT GetEventCount(long* count) = 0;
  virtual HRESULT RemoveEvents(CReportedEvent* events, long n) = 0;
  virtual uint64_t GetBytesGrabbed() = 0;
  virtual HRESULT GetNoodleLength(double* length) = 0;

  // The channel map of destination image 0 or 1; null when there is none.
  virtual CChannelMap* GetChannelMap(int image) = 0;
};
