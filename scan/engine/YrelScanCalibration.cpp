/*
 * Serves calibration calls by three routes. The stored settings go through static functions of
 * CScanCalibrationSettings and work without an attachment, the spline factors and offsets live in
 * the attached read-back object, and the runs and their results belong to the engine. The shift
 * correction crosses over: its setters also need the hardware link, because the unit must accept a
 * pair before it is stored. Output pointers are checked before links, so a null pointer gives
 * E_INVALIDARG even while detached.
 */
#include "scan/engine/YrelScanCalibration.h"

#include <new>

#include "scan/engine/EngineLockHold.h"
#include "scan/engine/PmtArrayIntensityWorker.h"
#include "scan/engine/ReadBackGrabWorker.h"
#include "scan/engine/ScanEngine.h"
#include "scan/hardware/HardwareAccess.h"
#include "scan/hardware/HardwareComError.h"
#include "scan/jobs/ReadBackCalibration.h"
#include "scan/setup/ScanCalibrationSettings.h"

using Settings = CScanCalibrationSettings;

// Answers null when memory runs out, since the allocation does not throw.
CYrelScanCalibration* CYrelScanCalibration::Create(IUnknown* controller) {
  return new (std::nothrow) CYrelScanCalibration(controller);
}

void CYrelScanCalibration::Attach(CScanEngine* engine, CReadBackCalibration* readBack, CHardwareAccess* access,
                                  CRITICAL_SECTION* lock) {
  // The previous lock is kept in a local because m_lock is overwritten below, and the section left
  // must be the one entered. On the first Attach there is no previous lock and the links are set
  // without one; a detach with null links still runs under the old lock.
  CRITICAL_SECTION* held = m_lock;
  if (held) EnterCriticalSection(held);
  m_engine = engine;
  m_readBack = readBack;
  m_access = access;
  m_lock = lock;
  if (held) LeaveCriticalSection(held);
}

// True is reported as -1, the automation form of true, and not as 1.
HRESULT CYrelScanCalibration::get_AutoBCAdjustAmplifierGain(BOOL* value) {
  if (!value) return E_INVALIDARG;
  *value = Settings::ReadAutoBcAdjustAmplifierGain() ? -1 : 0;
  return S_OK;
}

// Any nonzero value counts as true, so the -1 from the getter can be written back unchanged.
HRESULT CYrelScanCalibration::put_AutoBCAdjustAmplifierGain(BOOL value) {
  return Settings::WriteAutoBcAdjustAmplifierGain(value != 0) ? S_OK : E_FAIL;
}

HRESULT CYrelScanCalibration::get_AutoBCAdjustmentLevel(LONG detector, double* value) {
  if (!value) return E_INVALIDARG;
  *value = Settings::ReadAutoBcAdjustmentLevel(detector);
  return S_OK;
}

HRESULT CYrelScanCalibration::put_AutoBCAdjustmentLevel(LONG detector, double value) {
  return Settings::WriteAutoBcAdjustmentLevel(detector, value) ? S_OK : E_FAIL;
}

HRESULT CYrelScanCalibration::get_AutoBCAfterwardsGainCorrection(LONG detector, double* value) {
  if (!value) return E_INVALIDARG;
  *value = Settings::ReadAutoBcAfterwardsGainCorrection(detector);
  return S_OK;
}

HRESULT CYrelScanCalibration::put_AutoBCAfterwardsGainCorrection(LONG detector, double value) {
  return Settings::WriteAutoBcAfterwardsGainCorrection(detector, value) ? S_OK : E_FAIL;
}

HRESULT CYrelScanCalibration::get_BiDirectionalShiftCorrectionX(double* value) {
  if (!value) return E_INVALIDARG;
  *value = Settings::ReadCorrectionAngleX();
  return S_OK;
}

HRESULT CYrelScanCalibration::get_BiDirectionalShiftCorrectionY(double* value) {
  if (!value) return E_INVALIDARG;
  *value = Settings::ReadCorrectionAngleY();
  return S_OK;
}

// The unit comes first and the settings second: when the unit refuses the pair, the stored values
// stay as they were. E_FAIL alone does not tell which of the two steps failed; after a failed
// store the unit already has the new pair. m_access must not be null here, which both callers
// check.
HRESULT CYrelScanCalibration::PutShiftCorrection(double x, double y) {
  try {
    if (!m_access->DspSetBiDirectionalShiftCorrection(x, y)) return E_FAIL;
  } catch (const CHardwareComError&) {
    // A hardware communication error becomes the same E_FAIL as a refusal, so this exception does
    // not cross the COM interface.
    return E_FAIL;
  }
  return Settings::WriteBiDirectionalShiftCorrection(x, y) ? S_OK : E_FAIL;
}

// The unit takes both axes in one call, so the other axis is filled in from the stored settings.
// With 0.2 and 0.5 stored, putting X to 0.3 sends 0.3 and 0.5.
HRESULT CYrelScanCalibration::put_BiDirectionalShiftCorrectionX(double value) {
  if (!m_access) return E_FAIL;
  double y = 0.0;
  const HRESULT hr = get_BiDirectionalShiftCorrectionY(&y);
  return FAILED(hr) ? hr : PutShiftCorrection(value, y);
}

// Mirror of the X setter: the stored X goes out again with the new Y.
HRESULT CYrelScanCalibration::put_BiDirectionalShiftCorrectionY(double value) {
  if (!m_access) return E_FAIL;
  double x = 0.0;
  const HRESULT hr = get_BiDirectionalShiftCorrectionX(&x);
  return FAILED(hr) ? hr : PutShiftCorrection(x, value);
}

HRESULT CYrelScanCalibration::StartAutoBiDirectionalShiftCorrection(LONG track, LONG detector) {
  if (!m_engine) return E_UNEXPECTED;
  return m_engine->StartAutoBiDirectionalShiftCorrection(track, detector);
}

// One body for the four getters, which differ only in the member function they pass. The value is
// written only when S_OK is returned.
HRESULT CYrelScanCalibration::GetReadBack(double* value, double (CReadBackCalibration::*get)() const) {
  if (!value) return E_INVALIDARG;
  if (!m_readBack) return E_UNEXPECTED;
  *value = (m_readBack->*get)();
  return S_OK;
}

// The setters return nothing, so S_OK says that the value was handed over, not that it was judged.
HRESULT CYrelScanCalibration::PutReadBack(double value, void (CReadBackCalibration::*set)(double)) {
  if (!m_readBack) return E_UNEXPECTED;
  (m_readBack->*set)(value);
  return S_OK;
}

HRESULT CYrelScanCalibration::get_SplineReadBackFactorX(double* v) { return GetReadBack(v, &CReadBackCalibration::GetFactorX); }
HRESULT CYrelScanCalibration::get_SplineReadBackFactorY(double* v) { return GetReadBack(v, &CReadBackCalibration::GetFactorY); }
HRESULT CYrelScanCalibration::get_SplineReadBackOffsetX(double* v) { return GetReadBack(v, &CReadBackCalibration::GetOffsetX); }
HRESULT CYrelScanCalibration::get_SplineReadBackOffsetY(double* v) { return GetReadBack(v, &CReadBackCalibration::GetOffsetY); }
HRESULT CYrelScanCalibration::put_SplineReadBackFactorX(double v) { return PutReadBack(v, &CReadBackCalibration::SetFactorX); }
HRESULT CYrelScanCalibration::put_SplineReadBackFactorY(double v) { return PutReadBack(v, &CReadBackCalibration::SetFactorY); }
HRESULT CYrelScanCalibration::put_SplineReadBackOffsetX(double v) { return PutReadBack(v, &CReadBackCalibration::SetOffsetX); }
HRESULT CYrelScanCalibration::put_SplineReadBackOffsetY(double v) { return PutReadBack(v, &CReadBackCalibration::SetOffsetY); }

HRESULT CYrelScanCalibration::StartCalibrationReadBackGrab(BOOL continuous, LONG average) {
  if (!m_engine) return E_UNEXPECTED;
  // The engine takes these two arguments in the opposite order to the interface: average first,
  // then the continuous flag.
  const HRESULT hr = m_engine->StartCalibrationReadBackGrab(average, continuous != 0);
  if (FAILED(hr)) return hr;
  // The watcher is started after the run. If it cannot start, the run is stopped again, so a
  // caller that gets a failure has no grab left going.
  if (!m_engine->StartScanEndWatcher()) {
    m_engine->Stop();
    return E_OUTOFMEMORY;
  }
  // Returns the engine's own result rather than S_OK, which keeps any other success code it may
  // give.
  return hr;
}

HRESULT CYrelScanCalibration::GetCalibrationReadBackVectorSize(LONG* size) {
  if (!size) return E_INVALIDARG;
  if (!m_engine) return E_UNEXPECTED;
  // The lock spans both fetching the worker and reading from it, so code holding the same lock
  // cannot change the worker between the two steps.
  CEngineLockHold hold(m_engine->GetLock());
  CReadBackGrabWorker* worker = m_engine->GetReadBackGrabWorker();
  // E_OUTOFMEMORY stands for an engine without a grab worker, while E_UNEXPECTED means that no
  // engine is attached.
  if (!worker) return E_OUTOFMEMORY;
  *size = worker->GetVectorSize();
  return S_OK;
}

// The caller provides both arrays and states their size. The size query and this call lock
// separately, so the size read earlier is not held fixed until the copy; a copy the worker
// declines comes back as E_FAIL.
HRESULT CYrelScanCalibration::GetCalibrationReadBackVector(USHORT* x, USHORT* y, LONG size) {
  if (!x || !y) return E_INVALIDARG;
  if (!m_engine) return E_UNEXPECTED;
  CEngineLockHold hold(m_engine->GetLock());
  CReadBackGrabWorker* worker = m_engine->GetReadBackGrabWorker();
  if (!worker) return E_OUTOFMEMORY;
  return worker->GetVector(x, y, size) ? S_OK : E_FAIL;
}

HRESULT CYrelScanCalibration::StartIntegratorAdjustment(double pixelPeriod, double ratio, LONG mode, double* time) {
  if (!time) return E_INVALIDARG;
  if (!m_engine) return E_UNEXPECTED;
  return m_engine->StartIntegratorAdjustment(pixelPeriod, ratio, mode, time);
}

// The engine's result is passed on as it is; only the null pointer and the missing engine are
// decided here.
HRESULT CYrelScanCalibration::GetIntegratorAdjustmentResult(double* average) {
  if (!average) return E_INVALIDARG;
  if (!m_engine) return E_UNEXPECTED;
  return m_engine->GetIntegratorAdjustmentResult(average);
}

HRESULT CYrelScanCalibration::StartPmtArrayIntensityScan(double centerWavelength) {
  if (!m_engine) return E_UNEXPECTED;
  return m_engine->StartPmtArrayIntensityScan(centerWavelength);
}

// The average is written only on S_OK; each of the three failures leaves the caller's variable
// untouched.
HRESULT CYrelScanCalibration::GetPmtArrayIntensity(LONG channel, double* average) {
  if (!average) return E_INVALIDARG;
  if (!m_engine) return E_UNEXPECTED;
  CPmtArrayIntensityWorker* worker = m_engine->GetPmtArrayWorker();
  if (!worker) return E_OUTOFMEMORY;
  *average = worker->GetIntensity(channel);
  return S_OK;
}
