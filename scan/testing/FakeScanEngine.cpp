#include "scan/testing/FakeScanEngine.h"

#include <cstring>

#include "scan/destinations/DestinationLineCursor.h"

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
    running.SetScanPixelPeriod(edit.GetScanPixelPeriod());
    running.SetDefaultIntegrationTimeRatio(edit.GetDefaultIntegrationTimeRatio());
    running.SetUseMaximumPossibleIntegrationTime(edit.GetUseMaximumPossibleIntegrationTime());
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
