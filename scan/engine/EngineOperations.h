#pragma once
// CEngineOperations: the scan engine as the compatibility object reaches it
// (IScanEngineOperations): the set-up's two parameter sets, the apply step
// of each group, the set-up's field and timing arithmetic, and the engine's
// scans, events, triggers and destination channel maps.
//
// The compatibility object's "current" set is the one clients edit (the
// set-up's requested set); its "running" set is the one in effect. Its
// IsScanning is the engine's IsGrabbing, its IsJobActive the engine's
// IsScanning. Bleach, brightness/contrast, bi-directional shift and
// read-back runs start the engine's own workers; spline paths are checked
// by the set-up and on-the-fly timing follows the focus drive. An operation
// answers false when the engine lacks the part it needs (no set-up, no
// read-back worker or calibration).
//
// Owner: the scan engine, for its whole life. Threads: every operation takes
// the engine lock itself (it nests with a caller's).
#include "scan/compat/ScanEngineOperations.h"

class CScanEngine;
class CScanSetup;
class IScanSetupOperations;

class CEngineOperations : public IScanEngineOperations {
 public:
  explicit CEngineOperations(CScanEngine& engine) : m_engine(engine) {}

  CScanParameterSet* CurrentSet() override;
  CScanParameterSet* RunningSet() override;
  CHardwareAccess* Access() override;
  const CScanHardwareModel* Model() override;
  const CHardwareRef* Hardware() override;
  bool HasCore() override;

  long LockHardware(long value) override;
  bool ApplyScanSettings() override;
  bool UpdateTiming() override;
  bool ApplyAttenuatorSettings() override;
  bool ApplyDetectorSettings() override;
  bool ApplyMultiplexSettings() override;
  bool ApplyTimeSeriesSettings() override;
  bool ApplyBleachSettings() override;
  bool ApplyRoiSettings() override;

  bool ComputeScanGeometry(const CScanGeometryRequest& request, CScanGeometry& geometry) override;
  bool ComputeFrameTime(double& seconds, int samples, double zoomX, double zoomY, double pixelTime, int lineAverage,
                        int tracks, bool bidirectional, bool onTheFly, bool point) override;
  bool AdjustPlaneSpacing(double& metres, int scanMode, double frameTime) override;
  bool IsOnTheFlyPossible(const CScanParameterSet& set) override;
  double ComputeLineTime() override;
  int GetPointsPerLine() override;
  bool ComputePixelTimeForSpeed(double& seconds, int speed, int samples, double zoomX, bool point) override;
  bool ComputeSpeedForPixelTime(int& speed, double seconds, int samples, double zoomX, bool point) override;
  int CheckSplineSpeed(int samples, double pixelTime, const CScanParameterSet& set, const char* objective) override;
  bool ComputeSamplesIncludingTurnaround(int& total, int& dead, double& factor, int samples, bool point) override;
  bool GetExcitationFactors(double& factor, double& second, double& third, double pixelTime, int samples) override;
  bool IsCameraTrack(const CScanParameterSet& set, int track) override;
  bool ArePinholesAdjusted(CSafeString& message) override;
  bool GetAmplifierOfDetector(int& amplifier, int track, int detector, const CScanParameterSet& set) override;
  int GetReadBackState() override;

  bool SetNoStackInterval(bool noInterval) override;
  HRESULT StartSingleScan() override;
  HRESULT StartContinuousScan() override;
  HRESULT Halt() override;
  HRESULT Finish() override;
  bool IsScanning() override;
  bool IsJobActive() override;
  HRESULT GetScanState(long* state) override;
  HRESULT StartBleach() override;
  HRESULT StartDdsCorrection(int track, int detector) override;
  HRESULT StartAutoBrightnessContrast(int track, int detector) override;
  HRESULT StartReadBack(int average, bool continuous) override;
  HRESULT StartAuxiliaryWorker() override;
  bool ReadBackVector(std::vector<uint16_t>& first, std::vector<uint16_t>& second) override;
  bool GetReadBackCalibration(int which, double& value) override;
  bool SetReadBackCalibration(int which, double value) override;

  HRESULT ActivateTimer(long index) override;
  HRESULT ActivateMarker(long index) override;
  HRESULT EnableTriggerInEvent(long index, bool enable) override;
  HRESULT SendTriggerOut(long index) override;
  HRESULT GetEventCount(long* count) override;
  HRESULT RemoveEvents(CReportedEvent* events, long n) override;
  uint64_t GetBytesGrabbed() override;
  HRESULT GetNoodleLength(double* length) override;

  CChannelMap* GetChannelMap(int image) override;

 private:
  // The apply operations in order, stopping at the first that fails; false
  // without an apply step.
  bool Apply(std::initializer_list<bool (IScanSetupOperations::*)()> operations);

  CScanEngine& m_engine;
};
