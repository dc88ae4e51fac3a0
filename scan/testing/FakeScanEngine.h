#pragma once
// A scan engine double behind the engine operations the compatibility
// object calls: it owns an edit (current) and a running parameter set, logs
// every call by name, answers geometry, timing, events and read-back from
// settings a test fills in, and fails the operations a test names. The
// access layer, model and hardware reference are the test's, set by it.
// For the jobs it also keeps the engine's lock flags and job flag (clearing
// a set job flag applies the pixel period and integration options of the
// edit set to the running set) and performs a job scan by writing a frame of
// chosen sample values (one per channel) into the job destination.
//
// Owned by the test; one thread at a time.
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "scan/compat/ScanEngineOperations.h"
#include "scan/jobs/ScanJobEngine.h"
#include "scan/parameters/ScanParameterSet.h"

namespace yrel::scan::testing {

class FakeScanEngine : public IScanEngineOperations, public IScanJobEngine {
 public:
  // Calls in order, by name ("ApplyScanSettings", "StartSingleScan" ...).
  std::vector<std::string> calls;
  // Operations (by name) that fail from now on.
  std::set<std::string> failing;
  int CountCalls(const std::string& name) const;

  CScanParameterSet current, running;
  CHardwareAccess* access = nullptr;
  const CScanHardwareModel* model = nullptr;
  const CHardwareRef* hardware = nullptr;
  bool hasCore = true;

  // Answers.
  CScanGeometry geometry;
  CScanGeometryRequest lastGeometryRequest;
  double frameTime = 0.5, lineTime = 0.002, adjustedSpacing = -1.0;
  double pixelTimePerSpeed = 1e-6;  // speed s gives s times this
  std::vector<int> splineChecks;     // answers of CheckSplineSpeed in turn (then 0)
  int samplesIncludingTurnaround = 0, deadSamples = 0;
  double excitationFactor = 1.0;
  std::set<int> cameraTracks;
  std::string pinholeMessage = "Pinholes adjusted";
  bool pinholesAdjusted = true;
  int amplifierOfDetector = -1;
  int readBackState = 0;
  bool scanning = false, jobActive = false;
  long scanState = 0;
  long lockValue = 0;
  std::deque<CReportedEvent> events;
  uint64_t bytesGrabbed = 0;
  double noodleLength = 0.0;
  std::vector<uint16_t> readBackFirst, readBackSecond;
  double readBackCalibration[4] = {0, 0, 1, 1};
  CChannelMap maps[2];
  bool hasMap[2] = {true, true};
  // Arguments of the last starts.
  int autoBcTrack = -99, autoBcDetector = -99, ddsTrack = -99, readBackAverage = -1;
  bool readBackContinuous = false, noStackInterval = false;
  long lastTrigger = -1, lastMarker = -1, lastTimer = -1;
  bool lastTriggerEnable = false;

  CScanParameterSet* CurrentSet() override { return &current; }
  CScanParameterSet* RunningSet() override { return &running; }
  CHardwareAccess* Access() override { return access; }
  const CScanHardwareModel* Model() override { return model; }
  const CHardwareRef* Hardware() override { return hardware; }
  bool HasCore() override { return hasCore; }

  long LockHardware(long value) override;
  bool ApplyScanSettings() override { return Call("ApplyScanSettings"); }
  bool UpdateTiming() override { return Call("UpdateTiming"); }
  bool ApplyAttenuatorSettings() override { return Call("ApplyAttenuatorSettings"); }
  bool ApplyDetectorSettings() override { return Call("ApplyDetectorSettings"); }
  bool ApplyMultiplexSettings() override { return Call("ApplyMultiplexSettings"); }
  bool ApplyTimeSeriesSettings() override { return Call("ApplyTimeSeriesSettings"); }
  bool ApplyBleachSettings() override { return Call("ApplyBleachSettings"); }
  bool ApplyRoiSettings() override { return Call("ApplyRoiSettings"); }

  bool ComputeScanGeometry(const CScanGeometryRequest& request, CScanGeometry& out) override;
  bool ComputeFrameTime(double& seconds, int, double, double, double, int, int, bool, bool, bool) override;
  bool AdjustPlaneSpacing(double& metres, int, double) override;
  bool IsOnTheFlyPossible(const CScanParameterSet&) override { return Call("IsOnTheFlyPossible"); }
  double ComputeLineTime() override { return Call("ComputeLineTime") ? lineTime : 0.0; }
  int GetPointsPerLine() override { return model ? 500 : 0; }
  bool ComputePixelTimeForSpeed(double& seconds, int speed, int, double, bool) override;
  bool ComputeSpeedForPixelTime(int& speed, double seconds, int, double, bool) override;
  int CheckSplineSpeed(int, double, const CScanParameterSet&, const char*) override;
  bool ComputeSamplesIncludingTurnaround(int& total, int& dead, double& factor, int samples, bool) override;
  bool GetExcitationFactors(double& factor, double& second, double& third, double, int) override;
  bool IsCameraTrack(const CScanParameterSet&, int track) override { return cameraTracks.count(track) != 0; }
  bool ArePinholesAdjusted(CSafeString& message) override;
  bool GetAmplifierOfDetector(int& amplifier, int, int, const CScanParameterSet&) override;
  int GetReadBackState() override { return readBackState; }

  bool SetNoStackInterval(bool noInterval) override;
  HRESULT StartSingleScan() override { return Result("StartSingleScan"); }
  HRESULT StartContinuousScan() override { return Result("StartContinuousScan"); }
  HRESULT Halt() override { return Result("Halt"); }
  HRESULT Finish() override { return Result("Finish"); }
  bool IsScanning() override { return scanning; }
  bool IsJobActive() override { return jobActive; }
  HRESULT GetScanState(long* state) override;
  HRESULT StartBleach() override { return Result("StartBleach"); }
  HRESULT StartDdsCorrection(int track, int detector) override;
  HRESULT StartAutoBrightnessContrast(int track, int detector) override;
  HRESULT StartReadBack(int average, bool continuous) override;
  HRESULT StartAuxiliaryWorker() override { return Result("StartAuxiliaryWorker"); }
  bool ReadBackVector(std::vector<uint16_t>& first, std::vector<uint16_t>& second) override;
  bool GetReadBackCalibration(int which, double& value) override;
  bool SetReadBackCalibration(int which, double value) override;

  HRESULT ActivateTimer(long index) override;
  HRESULT ActivateMarker(long index) override;
  HRESULT EnableTriggerInEvent(long index, bool enable) override;
  HRESULT SendTriggerOut(long index) override;
  HRESULT GetEventCount(long* count) override;
  HRESULT RemoveEvents(CReportedEvent* out, long n) override;
  uint64_t GetBytesGrabbed() override { return bytesGrabbed; }
  HRESULT GetNoodleLength(double* length) override;
  CChannelMap* GetChannelMap(int image) override;

  // The engine as the jobs see it.
  CScanParameterSet* GetScanParameters() override { return &current; }
  CScanParameterSet* GetRunningScanParameters() override { return &running; }
  BOOL SetEngineLockFlag(EngineLock lock, BOOL value) override;
  BOOL SetJobFlag(BOOL value) override;
  BOOL SetJobDestination(CScanDestination* destination) override;
  BOOL ComputeIntegrationTime(double* integrationTime, double pixelPeriod, int samplesPerLine) override;
  BOOL RunJobScan() override;
  void OnJobScanEnd() override;

  BOOL locks[4] = {TRUE, FALSE, TRUE, FALSE};  // LockAll, LockScanSize, LockRotation, LockTimeSeries
  BOOL jobFlag = FALSE;
  BOOL integrationTimeOk = TRUE;
  BOOL scanOk = TRUE;
  CScanDestination* jobDestination = nullptr;
  // Sample value written into channel c (the last value for later channels).
  std::vector<unsigned> frameValues = {2048};
  // Channels the job scan writes (-1: all).
  int channelsToWrite = -1;
  // Job scans run; the running set's line length the last one saw.
  int scans = 0;
  int scannedDimensionX = 0;

 private:
  bool Call(const std::string& name);
  HRESULT Result(const std::string& name) { return Call(name) ? S_OK : E_FAIL; }
};

}  // namespace yrel::scan::testing
