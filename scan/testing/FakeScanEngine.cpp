#include "scan/testing/FakeScanEngine.h"

#include <algorithm>
#include <cstring>

#include "scan/destinations/DestinationLineCursor.h"

namespace yrel::scan::testing {

bool FakeScanEngine::Call(const std::string& name) {
  calls.push_back(name);
  return failing.count(name) == 0;
}

int FakeScanEngine::CountCalls(const std::string& name) const {
  return int(std::count(calls.begin(), calls.end(), name));
}

long FakeScanEngine::LockHardware(long value) {
  Call("LockHardware(" + std::to_string(value) + ")");
  const long previous = lockValue;
  lockValue = value;
  return previous;
}

bool FakeScanEngine::ComputeScanGeometry(const CScanGeometryRequest& request, CScanGeometry& out) {
  lastGeometryRequest = request;
  if (!Call("ComputeScanGeometry")) return false;
  out = geometry;
  return true;
}

bool FakeScanEngine::ComputeFrameTime(double& seconds, int, double, double, double, int, int, bool, bool, bool) {
  if (!Call("ComputeFrameTime")) return false;
  seconds = frameTime;
  return true;
}

bool FakeScanEngine::AdjustPlaneSpacing(double& metres, int, double) {
  if (!Call("AdjustPlaneSpacing")) return false;
  if (adjustedSpacing >= 0) metres = adjustedSpacing;
  return true;
}

bool FakeScanEngine::ComputePixelTimeForSpeed(double& seconds, int speed, int, double, bool) {
  if (!Call("ComputePixelTimeForSpeed(" + std::to_string(speed) + ")")) return false;
  seconds = speed * pixelTimePerSpeed;
  return true;
}

bool FakeScanEngine::ComputeSpeedForPixelTime(int& speed, double seconds, int, double, bool) {
  if (!Call("ComputeSpeedForPixelTime")) return false;
  speed = int(seconds / pixelTimePerSpeed + 0.5);
  return true;
}

int FakeScanEngine::CheckSplineSpeed(int, double, const CScanParameterSet&, const char*) {
  Call("CheckSplineSpeed");
  if (splineChecks.empty()) return 0;
  const int answer = splineChecks.front();
  splineChecks.erase(splineChecks.begin());
  return answer;
}

bool FakeScanEngine::ComputeSamplesIncludingTurnaround(int& total, int& dead, double& factor, int samples, bool) {
  if (!Call("ComputeSamplesIncludingTurnaround")) return false;
  total = samplesIncludingTurnaround ? samplesIncludingTurnaround : samples;
  dead = deadSamples;
  factor = 1.0;
  return true;
}

bool FakeScanEngine::GetExcitationFactors(double& factor, double& second, double& third, double, int) {
  if (!Call("GetExcitationFactors")) return false;
  factor = excitationFactor;
  second = third = 0.0;
  return true;
}

bool FakeScanEngine::ArePinholesAdjusted(CSafeString& message) {
  Call("ArePinholesAdjusted");
  message.Assign(pinholeMessage.c_str());
  return pinholesAdjusted;
}

bool FakeScanEngine::GetAmplifierOfDetector(int& amplifier, int, int, const CScanParameterSet&) {
  Call("GetAmplifierOfDetector");
  amplifier = amplifierOfDetector;
  return amplifierOfDetector >= 0;
}

bool FakeScanEngine::SetNoStackInterval(bool noInterval) {
  noStackInterval = noInterval;
  return Call("SetNoStackInterval");
}

HRESULT FakeScanEngine::GetScanState(long* state) {
  if (!state) return E_INVALIDARG;
  *state = scanState;
  return Result("GetScanState");
}

HRESULT FakeScanEngine::StartDdsCorrection(int track, int) {
  ddsTrack = track;
  return Result("StartDdsCorrection");
}

HRESULT FakeScanEngine::StartAutoBrightnessContrast(int track, int detector) {
  autoBcTrack = track;
  autoBcDetector = detector;
  return Result("StartAutoBrightnessContrast");
}

HRESULT FakeScanEngine::StartReadBack(int average, bool continuous) {
  readBackAverage = average;
  readBackContinuous = continuous;
  return Result("StartReadBack");
}

bool FakeScanEngine::ReadBackVector(std::vector<uint16_t>& first, std::vector<uint16_t>& second) {
  if (!Call("ReadBackVector")) return false;
  first = readBackFirst;
  second = readBackSecond;
  return true;
}

bool FakeScanEngine::GetReadBackCalibration(int which, double& value) {
  if (!Call("GetReadBackCalibration") || which < 0 || which > 3) return false;
  value = readBackCalibration[which];
  return true;
}

bool FakeScanEngine::SetReadBackCalibration(int which, double value) {
  if (!Call("SetReadBackCalibration") || which < 0 || which > 3) return false;
  readBackCalibration[which] = value;
  return true;
}

HRESULT FakeScanEngine::ActivateTimer(long index) {
  lastTimer = index;
  return Result("ActivateTimer");
}
HRESULT FakeScanEngine::ActivateMarker(long index) {
  lastMarker = index;
  return Result("ActivateMarker");
}
HRESULT FakeScanEngine::EnableTriggerInEvent(long index, bool enable) {
  lastTrigger = index;
  lastTriggerEnable = enable;
  return Result("EnableTriggerInEvent");
}
HRESULT FakeScanEngine::SendTriggerOut(long index) {
  lastTrigger = index;
  return Result("SendTriggerOut");
}

HRESULT FakeScanEngine::GetEventCount(long* count) {
  if (!count) return E_INVALIDARG;
  *count = long(events.size());
  return Result("GetEventCount");
}

HRESULT FakeScanEngine::RemoveEvents(CReportedEvent* out, long n) {
  if (!Call("RemoveEvents")) return E_FAIL;
  if (!out || n < 0 || size_t(n) > events.size()) return E_INVALIDARG;
  for (long i = 0; i < n; ++i) {
    out[i] = events.front();
    events.pop_front();
  }
  return S_OK;
}

HRESULT FakeScanEngine::GetNoodleLength(double* length) {
  if (!length) return E_INVALIDARG;
  *length = noodleLength;
  return Result("GetNoodleLength");
}

CChannelMap* FakeScanEngine::GetChannelMap(int image) {
  return image >= 0 && image < 2 && hasMap[image] ? &maps[image] : nullptr;
}


BOOL FakeScanEngine::SetEngineLockFlag(EngineLock lock, BOOL value) {
  calls.push_back("Lock" + std::to_string(int(lock)) + "=" + std::to_string(value));
  const BOOL previous = locks[lock];
  locks[lock] = value;
  return previous;
}

BOOL FakeScanEngine::SetJobFlag(BOOL value) {
  calls.push_back("JobFlag=" + std::to_string(value));
  const BOOL previous = jobFlag;
  jobFlag = value;
  // Clearing a set flag applies the edit set, as far as the jobs change it.
  if (previous && !value) {
    running.SetScanPixelPeriod(current.GetScanPixelPeriod());
    running.SetDefaultIntegrationTimeRatio(current.GetDefaultIntegrationTimeRatio());
    running.SetUseMaximumPossibleIntegrationTime(current.GetUseMaximumPossibleIntegrationTime());
  }
  return previous;
}

BOOL FakeScanEngine::SetJobDestination(CScanDestination* destination) {
  calls.push_back("SetJobDestination");
  if (scanning) return FALSE;
  jobDestination = destination;
  return TRUE;
}

BOOL FakeScanEngine::ComputeIntegrationTime(double* time, double pixelPeriod, int samples) {
  calls.push_back("ComputeIntegrationTime(" + std::to_string(samples) + ")");
  if (!integrationTimeOk || !time) return FALSE;
  *time = pixelPeriod * running.GetDefaultIntegrationTimeRatio();
  return TRUE;
}

BOOL FakeScanEngine::RunJobScan() {
  calls.push_back("RunJobScan");
  if (!scanOk || !jobDestination) return FALSE;
  ++scans;
  scannedDimensionX = running.GetScanDimensionX();
  CDestinationLineCursor cursor(jobDestination);
  const int samples = jobDestination->GetSamplesPerLine();
  const int channels = channelsToWrite < 0 ? jobDestination->GetChannelCount() : channelsToWrite;
  for (int c = 0; c < channels; ++c) {
    const unsigned value = frameValues.empty() ? 0 : frameValues[std::min<size_t>(c, frameValues.size() - 1)];
    const int bytes = jobDestination->GetBytesPerSample(c);
    for (int t = 0; t < jobDestination->GetTimePointCount(); ++t)
      for (int z = 0; z < jobDestination->GetPlaneCount(); ++z)
        for (int y = 0; y < jobDestination->GetLineCount(); ++y) {
          auto* line = static_cast<unsigned char*>(cursor.LockLine(c, t, z, y, TRUE));
          if (!line) return FALSE;
          for (int x = 0; x < samples; ++x) std::memcpy(line + x * bytes, &value, size_t(bytes));
        }
  }
  cursor.ReleaseLine();
  return TRUE;
}

void FakeScanEngine::OnJobScanEnd() {
  calls.push_back("OnJobScanEnd");
  jobDestination = nullptr;
}

}  // namespace yrel::scan::testing
