/*
 * Translates the compatibility object's calls into calls on the scan engine and its set-up.
 * Calculations hold the engine lock, fetch the set-up, let it compute into locals and copy these
 * to the caller's variables on success. Apply calls run one or more steps of the engine's apply
 * step in a fixed order. Scan, trigger and event calls go to the engine itself, with types
 * converted on the way. No state is kept here beyond the reference to the engine, so each call
 * sees the set-up, model or worker the engine has at that moment.
 */
#include "scan/engine/EngineOperations.h"

#include <algorithm>
#include <new>

#include "interfaces/scan/RastrionEventTypes.h"
#include "platform/base/SectionLock.h"
#include "scan/automation/ScanSetupOperations.h"
#include "scan/engine/ReadBackGrabWorker.h"
#include "scan/engine/ScanEngine.h"
#include "scan/hardware/ScanHardwareModel.h"
#include "scan/setup/ScanParameterQueries.h"

using yrel::platform::SectionLock;


// Leads to the set-up's own set, not a copy, so what a client writes through it is an edit of the
// requested set. Null without a set-up.
CScanParameterSet* CEngineOperations::CurrentSet() {
  CScanSetup* setup = m_engine.GetSetup();
  return setup ? &setup->EditSet() : nullptr;
}

CScanParameterSet* CEngineOperations::RunningSet() {
  CScanSetup* setup = m_engine.GetSetup();
  return setup ? &setup->RunningSet() : nullptr;
}

CHardwareAccess* CEngineOperations::Access() { return m_engine.GetHardwareAccess(); }
const CScanHardwareModel* CEngineOperations::Model() { return m_engine.GetHardwareModel(); }
const CHardwareRef* CEngineOperations::Hardware() { return m_engine.GetHardwareRef(); }
bool CEngineOperations::HasCore() { return m_engine.GetSetup() != nullptr; }

// Works on the lock over everything, not on the separate scan size, rotation or time series locks;
// the answer is the engine's.
long CEngineOperations::LockHardware(long value) { return m_engine.SetLockFlag(EScanLock::kLockAll, value); }

// One lock spans the whole list, so no other thread holding the engine lock gets between two
// steps. Nothing is rolled back: if the second of four steps fails, the first stays applied and
// the last two are not run.
bool CEngineOperations::Apply(std::initializer_list<bool (IScanSetupOperations::*)()> operations) {
  SectionLock hold(*m_engine.GetLock());
  IScanSetupOperations* step = m_engine.GetApplyStep();
  if (!step) return false;
  for (auto operation : operations)
    if (!(step->*operation)()) return false;
  return true;
}

bool CEngineOperations::ApplyScanSettings() { return Apply({&IScanSetupOperations::ApplyScanParameters}); }
bool CEngineOperations::UpdateTiming() { return Apply({&IScanSetupOperations::ApplySplinePixelTime}); }
bool CEngineOperations::ApplyAttenuatorSettings() { return Apply({&IScanSetupOperations::ApplyAttenuators}); }
// Four steps in this order: tracks, detectors, beam splitters, ratios. If the detectors fail, the
// tracks are already applied while beam splitters and ratios keep their former state.
bool CEngineOperations::ApplyDetectorSettings() {
  return Apply({&IScanSetupOperations::ApplyTracks, &IScanSetupOperations::ApplyDetectors,
                &IScanSetupOperations::ApplyBeamSplitters, &IScanSetupOperations::ApplyRatios});
}
// Applies the scan parameters before the tracks; a failure of the former leaves the tracks
// untouched.
bool CEngineOperations::ApplyMultiplexSettings() {
  return Apply({&IScanSetupOperations::ApplyScanParameters, &IScanSetupOperations::ApplyTracks});
}
bool CEngineOperations::ApplyTimeSeriesSettings() {
  return Apply({&IScanSetupOperations::ApplyEvents, &IScanSetupOperations::ApplyTimeSeries});
}
bool CEngineOperations::ApplyBleachSettings() { return Apply({&IScanSetupOperations::ApplyBleach}); }
bool CEngineOperations::ApplyRoiSettings() { return Apply({&IScanSetupOperations::ApplyScanRegions}); }

bool CEngineOperations::ComputeScanGeometry(const CScanGeometryRequest& request, CScanGeometry& geometry) {
  SectionLock hold(*m_engine.GetLock());
  CScanSetup* setup = m_engine.GetSetup();
  if (!setup) return false;
  // The request is copied field by field into the set-up's own form; samples become pixelsX. The
  // results go straight into the caller's geometry, so its contents count only when the answer is
  // true.
  CScanFieldRequest field;
  field.pixelsX = request.samples;
  field.lines = request.lines;
  field.offsetX = request.offsetX;
  field.offsetY = request.offsetY;
  field.zoomX = request.zoomX;
  field.zoomY = request.zoomY;
  field.rotation = request.rotation;
  field.objective = static_cast<const char*>(request.objective);
  field.pointMode = request.point;
  return setup->GetScanFieldInfo(field, nullptr, nullptr, nullptr, &geometry.rotationUsed, &geometry.spacingX,
                                 &geometry.spacingY, &geometry.travelX, &geometry.travelY) != 0;
}

// A frame of the requested set's lines (one for the line modes).
bool CEngineOperations::ComputeFrameTime(double& seconds, int samples, double zoomX, double zoomY, double pixelTime,
                                         int lineAverage, int tracks, bool bidirectional, bool onTheFly, bool point) {
  SectionLock hold(*m_engine.GetLock());
  CScanSetup* setup = m_engine.GetSetup();
  if (!setup) return false;
  const CScanParameterSet& set = setup->EditSet();
  CLineTiming timing;
  timing.pixelsX = samples;
  timing.pixelTime = pixelTime;
  // The smaller zoom means the larger field and so the longer mirror travel: with zoomX 2 and
  // zoomY 1 the line is timed for 1.
  timing.zoom = std::min(zoomX, zoomY);
  timing.lineAverage = lineAverage;
  // Tracks count towards the line time only when they share a pass. With three tracks this passes
  // 3 on the fly and 1 otherwise, so the result then covers a single track.
  timing.tracks = onTheFly ? tracks : 1;
  timing.bidirectional = bidirectional;
  timing.point = point;
  timing.onePassPair = onTheFly;
  const int mode = set.GetScanScanMode();
  // The stack modes are tested as a range, so the enumeration must keep them contiguous from
  // eScanModeStackFocus to eScanModeStackScanner.
  const bool frame = mode == eScanModeFrame || (mode >= eScanModeStackFocus && mode <= eScanModeStackScanner);
  double value = 0.0;
  // Lines come from the edited set, not from an argument: a set with 512 lines is timed for 512 in
  // a frame or stack mode, and for 1 in the others.
  if (!setup->ComputeFrameTime(&value, timing, frame ? set.GetScanDimensionY() : 1)) return false;
  seconds = value;
  return true;
}

// The spacing the focus drive can keep at one plane per frame.
bool CEngineOperations::AdjustPlaneSpacing(double& metres, int scanMode, double frameTime) {
  SectionLock hold(*m_engine.GetLock());
  CScanSetup* setup = m_engine.GetSetup();
  if (!setup) return false;
  // The set-up adjusts a copy, so a failure leaves the caller's spacing as it was.
  double step = metres;
  if (!setup->AdjustZStepToFocusSpeed(&step, scanMode, frameTime)) return false;
  metres = step;
  return true;
}

// Every used track in one pass, and a focus drive to move.
bool CEngineOperations::IsOnTheFlyPossible(const CScanParameterSet& set) {
  SectionLock hold(*m_engine.GetLock());
  const CScanHardwareModel* model = m_engine.GetHardwareModel();
  CSafeString focus;
  // The model is tested first because the query and the focus lookup both need it. A focus drive
  // with an empty name counts as none.
  return model && yrel::scan::queries::IsSinglePassScan(&set, model) != 0 && model->GetFocusDriveName(focus) &&
         focus.GetLength() > 0;
}

// Answers 0 without a set-up, so a caller that divides by the line time must check it first.
double CEngineOperations::ComputeLineTime() {
  SectionLock hold(*m_engine.GetLock());
  CScanSetup* setup = m_engine.GetSetup();
  return setup ? setup->GetLineTime(false) : 0.0;
}

int CEngineOperations::GetPointsPerLine() {
  SectionLock hold(*m_engine.GetLock());
  CScanSetup* setup = m_engine.GetSetup();
  return setup ? setup->GetPointScanSamples() : 0;
}

// Speed index to pixel time; ComputeSpeedForPixelTime goes the other way. The caller's variable
// changes only on success.
bool CEngineOperations::ComputePixelTimeForSpeed(double& seconds, int speed, int samples, double zoomX, bool point) {
  SectionLock hold(*m_engine.GetLock());
  CScanSetup* setup = m_engine.GetSetup();
  double value = 0.0;
  if (!setup || !setup->ComputePixelTimeForSpeed(&value, speed, samples, zoomX, point)) return false;
  seconds = value;
  return true;
}

bool CEngineOperations::ComputeSpeedForPixelTime(int& speed, double seconds, int samples, double zoomX, bool point) {
  SectionLock hold(*m_engine.GetLock());
  CScanSetup* setup = m_engine.GetSetup();
  // The set-up writes a long while the interface wants an int, hence the local and the conversion
  // below.
  long index = 0;
  if (!setup || !setup->ComputeScanSpeedIndex(&index, seconds, samples, zoomX, point)) return false;
  speed = int(index);
  return true;
}

// Answers a status code, not a yes or no, so a missing set-up has a code of its own. The positions
// come from the set passed in, which need not be the one being edited.
int CEngineOperations::CheckSplineSpeed(int samples, double pixelTime, const CScanParameterSet& set,
                                        const char* objective) {
  SectionLock hold(*m_engine.GetLock());
  CScanSetup* setup = m_engine.GetSetup();
  if (!setup) return kSplinePathNotInitialized;
  return setup->CheckSplinePath(samples, pixelTime, CScanSetup::PositionsOf(set), objective);
}

bool CEngineOperations::ComputeSamplesIncludingTurnaround(int& total, int& dead, double& factor, int samples,
                                                          bool point) {
  SectionLock hold(*m_engine.GetLock());
  CScanSetup* setup = m_engine.GetSetup();
  // The set-up counts in whole numbers; the oversampling is widened to double for the interface,
  // so 2 comes out as 2.0.
  long all = 0, turnAround = 0, oversampling = 1;
  if (!setup || !setup->ComputeLineSamples(&all, &turnAround, &oversampling, samples, point)) return false;
  total = int(all);
  dead = int(turnAround);
  factor = double(oversampling);
  return true;
}

// The laser excites for the whole pixel time (f = 1); the other two
// factors are unused (0). False for a line the set-up cannot scan.
bool CEngineOperations::GetExcitationFactors(double& factor, double& second, double& third, double,
                                             int samples) {
  SectionLock hold(*m_engine.GetLock());
  CScanSetup* setup = m_engine.GetSetup();
  long all = 0, turnAround = 0, oversampling = 1;
  // Run only for its verdict on the line; the three counts are discarded. The pixel time is left
  // unnamed in the signature because it does not affect the result.
  if (!setup || !setup->ComputeLineSamples(&all, &turnAround, &oversampling, samples, false)) return false;
  factor = 1.0;
  second = third = 0.0;
  return true;
}

bool CEngineOperations::IsCameraTrack(const CScanParameterSet& set, int track) {
  SectionLock hold(*m_engine.GetLock());
  const CScanHardwareModel* model = m_engine.GetHardwareModel();
  return model && yrel::scan::queries::TrackUsesCamera(&set, model, track, false) != 0;
}

// False means either no set-up or pinholes not adjusted. The message tells them apart only in
// part: without a set-up it is left as the caller passed it, otherwise it is replaced, even when
// the answer is true.
bool CEngineOperations::ArePinholesAdjusted(CSafeString& message) {
  SectionLock hold(*m_engine.GetLock());
  CScanSetup* setup = m_engine.GetSetup();
  if (!setup) return false;
  std::string text;
  const bool adjusted = setup->CheckPinholesAdjusted(&text) != 0;
  message.Assign(text.c_str());
  return adjusted;
}

bool CEngineOperations::GetAmplifierOfDetector(int& amplifier, int track, int detector,
                                               const CScanParameterSet& set) {
  SectionLock hold(*m_engine.GetLock());
  CScanSetup* setup = m_engine.GetSetup();
  int index = 0;
  // Looks in the set passed in, not in the edited one, so a caller can ask about a running or
  // stored set.
  if (!setup || !setup->GetAmplifierIndex(&index, track, detector, &set)) return false;
  amplifier = index;
  return true;
}

// The spline path's status: 1 too fast, 2 too much acceleration, 3 outside the field.
int CEngineOperations::GetReadBackState() {
  SectionLock hold(*m_engine.GetLock());
  CScanSetup* setup = m_engine.GetSetup();
  // Without a set-up the answer is 0, which is none of the three error codes.
  return setup ? setup->GetSplinePathStatus() : 0;
}

bool CEngineOperations::SetNoStackInterval(bool noInterval) {
  m_engine.SetNoStackInterval(noInterval);
  return true;
}

HRESULT CEngineOperations::StartSingleScan() { return m_engine.StartSingleGrab(); }
HRESULT CEngineOperations::StartContinuousScan() { return m_engine.StartContinuousGrab(); }
HRESULT CEngineOperations::Halt() { return m_engine.Stop(); }
HRESULT CEngineOperations::Finish() { return m_engine.Finish(); }
bool CEngineOperations::IsScanning() { return m_engine.IsGrabbing() != FALSE; }
bool CEngineOperations::IsJobActive() { return m_engine.IsScanning() != FALSE; }

// LONG and long need not be the same type, so the engine writes into a local. The caller's
// variable keeps its value when the engine reports a failure.
HRESULT CEngineOperations::GetScanState(long* state) {
  if (!state) return E_INVALIDARG;
  LONG value = 0;
  const HRESULT hr = m_engine.GetScanState(&value);
  if (SUCCEEDED(hr)) *state = value;
  return hr;
}

HRESULT CEngineOperations::StartBleach() { return m_engine.StartBleach(); }
HRESULT CEngineOperations::StartDdsCorrection(int track, int detector) {
  return m_engine.StartAutoBiDirectionalShiftCorrection(LONG(track), LONG(detector));
}
HRESULT CEngineOperations::StartAutoBrightnessContrast(int track, int detector) {
  return m_engine.StartAutoBrightnessContrastAdjustment(LONG(track), LONG(detector));
}
HRESULT CEngineOperations::StartReadBack(int average, bool continuous) {
  return m_engine.StartCalibrationReadBackGrab(LONG(average), continuous ? TRUE : FALSE);
}
// The engine answers just yes or no here, so each refusal is reported as out of memory.
HRESULT CEngineOperations::StartAuxiliaryWorker() { return m_engine.StartScanEndWatcher() ? S_OK : E_OUTOFMEMORY; }

// X (high word) first, Y (low word) second.
bool CEngineOperations::ReadBackVector(std::vector<uint16_t>& first, std::vector<uint16_t>& second) {
  SectionLock hold(*m_engine.GetLock());
  // The lock stays held from reading the size to copying the data, so both refer to the same
  // worker. Without a worker the size is 0 and the vectors are left alone.
  CReadBackGrabWorker* worker = m_engine.GetReadBackGrabWorker();
  const int size = worker ? worker->GetVectorSize() : 0;
  if (size <= 0) return false;
  try {
    // Both vectors must have the full size before the worker fills them through raw pointers. From
    // here on a false answer can leave them resized and zeroed, so the caller must not use them
    // then.
    first.assign(size_t(size), 0);
    second.assign(size_t(size), 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return worker->GetVector(first.data(), second.data(), size) != FALSE;
}
// which: 0 offset X, 1 offset Y, 2 factor X, 3 factor Y.
bool CEngineOperations::GetReadBackCalibration(int which, double& value) {
  CReadBackCalibration* calibration = m_engine.GetReadBackCalibration();
  if (!calibration) return false;
  // SetReadBackCalibration uses the same numbering; change both together. An unknown number
  // answers false and leaves value untouched.
  switch (which) {
    case 0: value = calibration->GetOffsetX(); return true;
    case 1: value = calibration->GetOffsetY(); return true;
    case 2: value = calibration->GetFactorX(); return true;
    case 3: value = calibration->GetFactorY(); return true;
    default: return false;
  }
}

bool CEngineOperations::SetReadBackCalibration(int which, double value) {
  CReadBackCalibration* calibration = m_engine.GetReadBackCalibration();
  if (!calibration) return false;
  switch (which) {
    case 0: calibration->SetOffsetX(value); return true;
    case 1: calibration->SetOffsetY(value); return true;
    case 2: calibration->SetFactorX(value); return true;
    case 3: calibration->SetFactorY(value); return true;
    default: return false;
  }
}

HRESULT CEngineOperations::ActivateTimer(long index) { return m_engine.ActivateTimer(LONG(index)); }
HRESULT CEngineOperations::ActivateMarker(long index) { return m_engine.ActivateMarker(LONG(index)); }
HRESULT CEngineOperations::EnableTriggerInEvent(long index, bool enable) {
  return m_engine.EnableTriggerInEvent(LONG(index), enable ? TRUE : FALSE);
}
HRESULT CEngineOperations::SendTriggerOut(long index) { return m_engine.SendTriggerOut(LONG(index)); }

HRESULT CEngineOperations::GetEventCount(long* count) {
  if (!count) return E_INVALIDARG;
  LONG value = 0;
  const HRESULT hr = m_engine.GetNumberEvents(&value);
  if (SUCCEEDED(hr)) *count = value;
  return hr;
}

HRESULT CEngineOperations::RemoveEvents(CReportedEvent* events, long n) {
  // Tested before the pointer, so a null array with a count of 0 succeeds, while a null array with
  // a count of 1 is refused.
  if (n == 0) return S_OK;
  if (!events || n < 0) return E_INVALIDARG;
  std::vector<tagYrelReportedEvent> taken;
  try {
    // Memory is obtained before the engine is asked, so running out of it here loses no events. A
    // count beyond what a vector can hold throws length_error instead of bad_alloc; both give the
    // same answer.
    taken.resize(size_t(n));
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (const std::length_error&) {
    return E_OUTOFMEMORY;
  }
  const HRESULT hr = m_engine.RemoveEvents(taken.data(), LONG(n));
  if (FAILED(hr)) return hr;
  // Reached only after success, so on failure the caller's array is unchanged. The engine's record
  // and the interface's differ in type and are copied member by member.
  for (long i = 0; i < n; ++i) {
    events[i].time = taken[size_t(i)].Time;
    events[i].kind = int32_t(taken[size_t(i)].Event);
    events[i].longParameter = taken[size_t(i)].longParameter;
    events[i].doubleParameter = taken[size_t(i)].doubleParameter;
  }
  return hr;
}

uint64_t CEngineOperations::GetBytesGrabbed() {
  SectionLock hold(*m_engine.GetLock());
  // A progress count is given only during a grab; at other times the answer is 0, whatever the
  // last scan reached.
  return m_engine.IsGrabbing() ? uint64_t(m_engine.GetProgressBytesGrabbed()) : 0;
}

// Only a spline job knows a path length, and none is built.
HRESULT CEngineOperations::GetNoodleLength(double* length) { return m_engine.GetNoodleLength(length); }

// The image number goes to the engine unchecked, and the engine's pointer is passed back as it is.
CChannelMap* CEngineOperations::GetChannelMap(int image) { return m_engine.GetDestinationChannelMap(image); }
