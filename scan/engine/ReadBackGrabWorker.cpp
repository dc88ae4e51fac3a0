/*
 * Grabs one line in read-back mode and hands it out as pairs of 12-bit x and y values. Prepare
 * borrows the set-up and switches it to the first detector of the first track, StartGrab binds a
 * job and a one-line memory image to it, and the base class's Run does the scan. The image
 * outlives the run, so GetVectorSize and GetVector can be called afterwards, until a later Start
 * discards it.
 */
#include "scan/engine/ReadBackGrabWorker.h"

#include <algorithm>
#include <new>

#include "interfaces/scan/ScanParameterTypes.h"
#include "scan/destinations/MemoryScanDestination.h"
#include "scan/engine/CalibrationHold.h"
#include "scan/engine/EngineLockHold.h"
#include "scan/hardware/HardwareAccess.h"
#include "scan/hardware/HardwareComError.h"
#include "scan/jobs/ReadBackJob.h"
#include "scan/setup/ScanSetup.h"

CReadBackGrabWorker::~CReadBackGrabWorker() { EndThread(); }

BOOL CReadBackGrabWorker::Start(const CEngineRun& run) {
  try {
    return Prepare(run);
  } catch (const CHardwareComError&) {
    return FALSE;
  }
}

BOOL CReadBackGrabWorker::Prepare(const CEngineRun& run) {
  if (!MayStartCalibration(run)) return FALSE;
  if (!run.setup->RequestedSet() || !run.setup->CurrentSet()) return FALSE;
  CEngineLockHold hold(run.lock);
  // The job was given a bare pointer to the image, so it goes before the image does.
  m_job.reset();
  m_image.reset();
  CCalibrationHold borrowed;
  if (!borrowed.Begin(*run.setup, CCalibrationHold::kScannerLocks)) return FALSE;
  CScanParameterSet& set = borrowed.Requested();
  set.SetScanScanMode(eScanModeReadBack);
  set.SetScanBitsPerSample(12);
  set.SetScanTimeSeries(0);
  set.SetScanFilterMethod(eFilterMethodAverage);
  set.SetScanFilterSamplingNumber(m_average);
  set.SetScanTrackMultiplexType(eMultiplexTypeLine);
  for (int t = 0; t < set.GetTrackCount(); ++t) set.SetTrackAcquire(t, t == 0 ? 1 : 0);
  for (int d = 0; d < set.GetDetectorCount(0); ++d) set.SetDetectorAcquire(0, d, d == 0 ? 1 : 0);
  for (int r = 0; r < set.GetRatioCount(); ++r) set.SetRatioUsed(r, 0);
  borrowed.Apply();
  const BOOL started = StartGrab(run);
  borrowed.End(started != FALSE);
  return started;
}

BOOL CReadBackGrabWorker::StartGrab(const CEngineRun& run) {
  CScanSetup& setup = *run.setup;
  const CScanParameterSet& current = setup.RunningSet();
  long samples = 0, dead = 0, oversampling = 1;
  // The count is worked out from the running set's line length, which is why Prepare calls Apply
  // before this.
  if (!setup.ComputeLineSamples(&samples, &dead, &oversampling, current.GetScanDimensionX(), false)) return FALSE;
  m_image.reset(new (std::nothrow) CMemoryScanDestination);
  m_job.reset(new (std::nothrow) CReadBackJob);
  // Four words are reserved per sample: with 512 samples the line is 2048 words long and
  // GetVectorSize reports 1024 pairs of two words each.
  if (!m_image || !m_job || !m_image->Allocate(2, 1, 1, 1, 1, int(samples) * 4)) return FALSE;
  if (!m_job->SetDestinationImage(m_image.get()) || !m_job->SetSetup(&setup)) return FALSE;
  CEngineRun own = run;
  own.continuous = FALSE;
  own.target = m_job.get();
  own.parameters = &setup.RunningSet();
  own.shutters = nullptr;
  own.timeSeries = nullptr;
  own.zDrive = nullptr;
  return CScanWorker::Start(own);
}

DWORD CReadBackGrabWorker::Run() {
  // Lock and set-up are picked up before the base Run, so that the closing HoldAll(0) does not
  // depend on what it leaves in the run record.
  CRITICAL_SECTION* lock = EngineLock();
  CScanSetup* setup = CurrentRun().setup;
  const DWORD result = CScanWorker::Run();
  CEngineLockHold hold(lock);
  try {
    if (setup) setup->HoldAll(0);
  } catch (const CHardwareComError&) {
  }
  return result;
}

int CReadBackGrabWorker::GetVectorSize() { return m_image ? m_image->GetSamplesPerLine() / 2 : 0; }

BOOL CReadBackGrabWorker::GetVector(uint16_t* x, uint16_t* y, int count) {
  if (!x || !y || !m_image || count < 0) return FALSE;
  DestinationHandle handle = 0;
  const auto* line = static_cast<const uint16_t*>(m_image->LockLine(&handle, 0, 0, 0, 0, FALSE));
  if (!line) return FALSE;
  const int n = std::min(count, GetVectorSize());
  for (int i = 0; i < n; ++i) {
    // One raw sample is two words in the unit's byte order: Y low, X high.
    y[i] = uint16_t(line[2 * i] & 0xFFF);
    x[i] = uint16_t(line[2 * i + 1] & 0xFFF);
  }
  // A caller asking for more than was grabbed gets zeros in the remainder: count 1100 with 1024
  // pairs clears the last 76.
  for (int i = n; i < count; ++i) x[i] = y[i] = 0;
  m_image->ReleaseLine(handle, 0);
  return TRUE;
}
