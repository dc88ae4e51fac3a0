/*
 * Runs one measuring scan on a worker thread and reduces its histograms to a single brightness
 * figure. Start refuses while the hardware reports grabbing or bleaching, then StartLocked changes
 * parameters, gains and integrator modes step by step and undoes them itself if a step fails. Once
 * the thread has started, the undoing falls to Run, which scans, averages, restores the hardware
 * and drops the borrowed pointers through Forget. m_gains, m_integrationTime and m_savedDimensionX
 * carry what is needed for that from one thread to the other.
 */
#include "scan/jobs/IntegratorAdjustmentJob.h"

#include <new>

#include "platform/base/EventObject.h"
#include "platform/base/KernelObject.h"
#include "platform/base/SectionLock.h"
#include "platform/base/WaitableObject.h"
#include "scan/hardware/HardwareAccess.h"
#include "scan/hardware/HardwareComError.h"
#include "scan/hardware/ScanHardwareModel.h"
#include "scan/parameters/ScanParameterSet.h"

using yrel::platform::SectionLock;

namespace {

// A hardware call that may report its failure as an exception.
template <class Call>
bool Safely(Call call) {
  // Folds both kinds of failure, a FALSE result and a CHardwareComError, into false, so the undo
  // loops can go on to the next device after one fails. Other exceptions still pass through.
  try {
    return call() != FALSE;
  } catch (const CHardwareComError&) {
    return false;
  }
}

bool Named(const CSafeString& name) { return name.GetLength() > 1; }

}  // namespace

CIntegratorAdjustmentJob::CIntegratorAdjustmentJob() {
  InitializeCriticalSection(&m_lock);
  // Manual reset and initially unset: a wait before the first run times out, and after a run every
  // waiter gets through until StartLocked resets it.
  m_ended = CreateEvent(nullptr, TRUE, FALSE, nullptr);
}

CIntegratorAdjustmentJob::~CIntegratorAdjustmentJob() {
  // The thread must be stopped first, because Run uses the destination, the event and the lock
  // that are released below.
  StopThread(kDefaultStopTimeoutMs);
  m_destination.reset();
  m_channels.reset();
  if (m_ended) CloseHandle(m_ended);
  DeleteCriticalSection(&m_lock);
}

void CIntegratorAdjustmentJob::SetRequest(double pixelPeriod, double ratio, long mode) {
  m_pixelPeriod = pixelPeriod;
  m_ratio = ratio;
  m_mode = mode;
}

BOOL CIntegratorAdjustmentJob::WaitForEnd(DWORD timeoutMs) {
  return m_ended && WaitForSingleObject(m_ended, timeoutMs) == WAIT_OBJECT_0;
}

BOOL CIntegratorAdjustmentJob::Start(IScanJobEngine* engine, CHardwareAccess* access,
                                     const CScanHardwareModel* model) {
  if (!engine || !access || !model) return FALSE;
  if (Safely([&] { return access->DspIsGrabbing(); }) || Safely([&] { return access->DspIsBleaching(); }))
    return FALSE;
  if (IsRunning()) return FALSE;
  if (!engine->GetScanParameters() || !engine->GetRunningScanParameters()) return FALSE;
  m_engine = engine;
  m_access = access;
  m_model = model;
  m_destination.reset();
  m_channels.reset();
  SectionLock hold(m_lock);
  const BOOL started = StartLocked();
  if (!started) Forget();
  return started;
}

BOOL CIntegratorAdjustmentJob::StartLocked() {
  CScanParameterSet* edit = m_engine->GetScanParameters();
  CScanParameterSet* running = m_engine->GetRunningScanParameters();
  std::unique_ptr<CScanParameterSet> saved(new (std::nothrow) CScanParameterSet);
  // CopyFrom returns 0 on success. Nothing outside the job has been changed yet, so this failure
  // can return without undoing anything.
  if (!saved || saved->CopyFrom(edit) != 0) return FALSE;
  m_gains.SetSize(0);
  m_integrationTime = 0;
  // The running set's line length goes back too, whatever the outcome.
  m_savedDimensionX = running->GetScanDimensionX();
  m_restoreDimensionX = true;
  // The returned settings are kept and handed back below, so flags that were set before stay set.
  const BOOL lockAll = m_engine->SetEngineLockFlag(IScanJobEngine::kLockAll, FALSE);
  const BOOL lockSize = m_engine->SetEngineLockFlag(IScanJobEngine::kLockScanSize, FALSE);
  const BOOL lockRotation = m_engine->SetEngineLockFlag(IScanJobEngine::kLockRotation, FALSE);
  const BOOL lockSeries = m_engine->SetEngineLockFlag(IScanJobEngine::kLockTimeSeries, FALSE);
  m_engine->SetJobFlag(TRUE);
  edit->SetScanPixelPeriod(m_pixelPeriod);
  edit->SetDefaultIntegrationTimeRatio(m_ratio);
  edit->SetUseMaximumPossibleIntegrationTime(FALSE);
  running->SetScanDimensionX(512);
  m_engine->SetJobFlag(FALSE);
  m_engine->SetJobFlag(TRUE);

  BOOL started = FALSE;
  do {
    if (!ReadAndNeutraliseGains()) break;
    m_destination.reset(new (std::nothrow) CHistogramScanDestination);
    m_channels.reset(new (std::nothrow) CChannelMap);
    if (!m_destination || !m_channels || !m_channels->BuildFromParameters(running)) break;
    const int bits = running->GetScanBitsPerSample();
    const int type = bits == 8 ? 1 : bits == 12 ? 2 : bits == 16 ? 3 : 0;
    if (!type || !m_destination->Allocate(type, m_channels->GetRowCount(), running->GetScanDimensionT(),
                                          running->GetScanDimensionZ(), running->GetScanDimensionY(),
                                          running->GetScanDimensionX()))
      break;
    if (!m_engine->SetJobDestination(m_destination.get())) break;
    double time = 0;
    if (!m_engine->ComputeIntegrationTime(&time, running->GetScanPixelPeriod(), running->GetScanDimensionX())) break;
    m_integrationTime = time;
    if (!SetIntegratorModes()) break;
    // Reset before the thread can run: a short run could otherwise set the event first and have it
    // wiped, leaving waiters stuck.
    ResetEvent(m_ended);
    started = Create() && Resume();
  } while (false);

  m_engine->SetEngineLockFlag(IScanJobEngine::kLockAll, lockAll);
  m_engine->SetEngineLockFlag(IScanJobEngine::kLockScanSize, lockSize);
  m_engine->SetEngineLockFlag(IScanJobEngine::kLockRotation, lockRotation);
  m_engine->SetEngineLockFlag(IScanJobEngine::kLockTimeSeries, lockSeries);
  edit->CopyFrom(saved.get());
  // On success Run does this undoing after the scan. On failure, clearing m_restoreDimensionX
  // keeps the Forget in Start from writing the line length a second time.
  if (!started) {
    WriteBackGains();
    if (m_integrationTime > 0) ApplyIntegrationTime(m_model->GetNumberDetectors(), false);
    m_engine->SetJobFlag(FALSE);
    running->SetScanDimensionX(m_savedDimensionX);
    m_restoreDimensionX = false;
  }
  return started;
}

BOOL CIntegratorAdjustmentJob::ReadAndNeutraliseGains() {
  const int tracks = m_model->GetNumberTracks();
  const int amplifiers = m_model->GetNumberAmplifiers();
  if (!m_gains.SetSize(tracks)) return FALSE;
  for (int t = 0; t < tracks; ++t) {
    CDynArray<double>* row = m_gains.GetOrCreate(t);
    for (int a = 0; a < amplifiers; ++a) {
      CSafeString name;
      if (!m_model->GetAmplifierName(a, name)) continue;
      double value = 0;
      // The old value is stored before 1.0 is written, so a gain is not overwritten without a copy
      // to restore it from.
      const bool ok = row && Safely([&] { return m_access->ReadAmplifierGainCorrection(name, t, &value); }) &&
                      row->SetAtGrow(a, value) &&
                      Safely([&] { return m_access->WriteAmplifierGainCorrection(name, t, 1.0); });
      if (ok) continue;
      // Put back what was written: this track's earlier amplifiers, then the
      // earlier tracks, each in reverse order.
      for (int tt = t; tt >= 0; --tt) {
        const CDynArray<double>* saved = m_gains.GetAt(tt);
        for (int aa = (tt == t ? a : amplifiers) - 1; aa >= 0; --aa) {
          CSafeString other;
          if (m_model->GetAmplifierName(aa, other))
            Safely([&] { return m_access->WriteAmplifierGainCorrection(other, tt, saved->GetAt(aa)); });
        }
      }
      // Emptied so that the WriteBackGains in StartLocked's failure path finds nothing left to
      // write.
      m_gains.SetSize(0);
      return FALSE;
    }
  }
  return TRUE;
}

void CIntegratorAdjustmentJob::WriteBackGains() {
  for (int t = 0; t < m_gains.GetSize(); ++t) {
    const CDynArray<double>* row = m_gains.GetAt(t);
    for (int a = 0; a < row->GetSize(); ++a) {
      CSafeString name;
      if (m_model->GetAmplifierName(a, name))
        Safely([&] { return m_access->WriteAmplifierGainCorrection(name, t, row->GetAt(a)); });
    }
  }
}

void CIntegratorAdjustmentJob::ApplyIntegrationTime(int detectorEnd, bool reverse) {
  for (int i = 0; i < detectorEnd; ++i) {
    const int d = reverse ? detectorEnd - 1 - i : i;
    CSafeString name;
    if (m_model->GetDetectorIntegratorName(d, name) && Named(name))
      Safely([&] { return m_access->ControlIntegratorTime(name, m_integrationTime); });
  }
}

BOOL CIntegratorAdjustmentJob::SetIntegratorModes() {
  const int detectors = m_model->GetNumberDetectors();
  for (int d = 0; d < detectors; ++d) {
    CSafeString name;
    if (!m_model->GetDetectorIntegratorName(d, name) || !Named(name)) continue;
    if (Safely([&] { return m_access->SetIntegratorMode(name, m_mode); })) continue;
    // The named detectors below d already have the new mode, so they get the integration time,
    // last one first. Zeroing it afterwards keeps StartLocked from applying it once more.
    ApplyIntegrationTime(d, true);
    m_integrationTime = 0;
    return FALSE;
  }
  return TRUE;
}

DWORD CIntegratorAdjustmentJob::Run() {
  const BOOL scanned = m_engine->RunJobScan();
  double average = 0;
  BOOL result = FALSE;
  const int channels = m_destination ? m_destination->GetChannelCount() : 0;
  if (scanned && channels > 0) {
    int c = 0;
    // Every channel must yield a mean; one without samples or with fewer than 2 bins ends the loop
    // early, c stays below channels and the run counts as failed.
    for (; c < channels; ++c) {
      DWORD samples = 0;
      int bins = 0;
      const DWORD* histogram = m_destination->GetHistogram(c, &samples, &bins);
      if (!histogram || samples < 1 || bins < 2) break;
      unsigned long long total = 0, weighted = 0;
      for (int k = 0; k < bins; ++k) {
        total += histogram[k];
        weighted += static_cast<unsigned long long>(k) * histogram[k];
      }
      if (total == 0) break;
      // Mean bin as a fraction of the bin count: all samples in bin 128 of 256 give 0.5, all in
      // bin 255 give about 0.996, so 1 is approached but not reached. The 64-bit sums keep bin
      // times count from overflowing 32 bits.
      average += static_cast<double>(weighted) / static_cast<double>(total) / bins;
    }
    if (c == channels) {
      average /= channels;
      result = TRUE;
    }
  }
  // Stored after a failed run too, when it may hold an undivided partial sum, so GetAverage counts
  // only if GetRunResult is TRUE.
  m_average = average;
  m_runResult = result;
  m_engine->OnJobScanEnd();
  {
    // Waits until Start has left StartLocked, so the hardware is not put back while the
    // preparation is still finishing.
    SectionLock hold(m_lock);
    WriteBackGains();
    if (m_integrationTime > 0) ApplyIntegrationTime(m_model->GetNumberDetectors(), false);
    m_engine->SetJobFlag(FALSE);
    Forget();
  }
  // Signalled last, after the results are stored and the restoring calls are made, so a waiter
  // finds both done.
  SetEvent(m_ended);
  return result;
}

void CIntegratorAdjustmentJob::Forget() {
  if (m_restoreDimensionX && m_engine && m_engine->GetRunningScanParameters())
    m_engine->GetRunningScanParameters()->SetScanDimensionX(m_savedDimensionX);
  m_restoreDimensionX = false;
  m_engine = nullptr;
  m_access = nullptr;
  m_model = nullptr;
}
