#include "scan/server/YrelRastrion.h"

#include <new>

#include "platform/base/SectionLock.h"
#include "scan/automation/YrelScanHardwareInfo.h"

using yrel::platform::SectionLock;

CYrelRastrion::CYrelRastrion() : m_events(&Point()) {}

CYrelRastrion::~CYrelRastrion() {
  Teardown();
  m_events.Stop(5000);
  if (m_hardwareInfo) m_hardwareInfo->Release();
}

void CYrelRastrion::Teardown() {
  m_events.SetEngineLock(nullptr);
  if (m_hardwareInfo) m_hardwareInfo->Attach(nullptr, nullptr, nullptr);
  m_engine.reset();
}

HRESULT CYrelRastrion::Initialize(IUnknown* document) {
  m_events.Stop(5000);  // restarted by the next queued event
  Teardown();
  if (!document) return S_OK;
  std::unique_ptr<CScanEngine> engine(new (std::nothrow) CScanEngine);
  if (!engine) return E_OUTOFMEMORY;
  engine->Notifier().SetParent(&m_events);
  HRESULT hr = engine->Initialize(document);
  if (FAILED(hr)) return hr;
  if (!engine->GetSetup()) return E_UNEXPECTED;
  m_events.SetEngineLock(engine->GetLock());
  if (m_hardwareInfo) m_hardwareInfo->Attach(nullptr, engine->GetHardwareModel(), engine->GetLock());
  m_engine = std::move(engine);
  return S_OK;
}

// The children are not built: a getter has nothing to hand out.
#define YREL_RASTRION_CHILD(name)                       \
  HRESULT CYrelRastrion::get_##name(IDispatch** child) { \
    if (!child) return E_POINTER;                       \
    *child = nullptr;                                   \
    return E_FAIL;                                      \
  }
YREL_RASTRION_CHILD(ScanParameters)
YREL_RASTRION_CHILD(TimeSeriesParameters)
YREL_RASTRION_CHILD(StackBrightnessCorrectionParameters)
YREL_RASTRION_CHILD(RunningScanParameters)
YREL_RASTRION_CHILD(RunningTimeSeriesParameters)
YREL_RASTRION_CHILD(RunningStackBrightnessCorrectionParameters)
YREL_RASTRION_CHILD(ScanCalibration)
YREL_RASTRION_CHILD(ScanOptions)
#undef YREL_RASTRION_CHILD

// The identified hardware; before Initialize its members answer E_ACCESSDENIED.
HRESULT CYrelRastrion::get_ScanHardwareInfo(IDispatch** child) {
  if (!child) return E_POINTER;
  *child = nullptr;
  if (!m_hardwareInfo) {
    m_hardwareInfo = CYrelScanHardwareInfo::Create(GetUnknown());
    if (!m_hardwareInfo) return E_OUTOFMEMORY;
    if (m_engine) m_hardwareInfo->Attach(nullptr, m_engine->GetHardwareModel(), m_engine->GetLock());
  }
  return m_hardwareInfo->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(child));
}

HRESULT CYrelRastrion::get_OldRastrion(IDispatch** child) {
  if (child) *child = nullptr;
  return E_FAIL;
}

HRESULT CYrelRastrion::SetDestinationImage(LONG index, LONG type, IUnknown* image) {
  if (!m_engine) return E_FAIL;
  SectionLock hold(*m_engine->GetLock());
  return m_engine->SetDestinationImage(index, type, image);
}

HRESULT CYrelRastrion::StartSingleGrab() {
  if (!m_engine) return E_ACCESSDENIED;
  SectionLock hold(*m_engine->GetLock());
  return m_engine->StartSingleGrab();
}

HRESULT CYrelRastrion::StartContinuousGrab() {
  if (!m_engine) return E_ACCESSDENIED;
  SectionLock hold(*m_engine->GetLock());
  return m_engine->StartContinuousGrab();
}

HRESULT CYrelRastrion::StartBleach() { return m_engine ? E_NOTIMPL : E_ACCESSDENIED; }

HRESULT CYrelRastrion::Stop() {
  if (!m_engine) return E_FAIL;
  SectionLock hold(*m_engine->GetLock());
  return m_engine->Stop();
}

HRESULT CYrelRastrion::Finish() {
  if (!m_engine) return E_FAIL;
  SectionLock hold(*m_engine->GetLock());
  return m_engine->Finish();
}

HRESULT CYrelRastrion::TimeSeriesPause(BOOL) { return m_engine ? E_NOTIMPL : E_FAIL; }

HRESULT CYrelRastrion::StartAutoBrightnessContrastAdjustment(LONG, LONG) { return m_engine ? E_NOTIMPL : E_FAIL; }

HRESULT CYrelRastrion::IsScanning(BOOL* scanning) {
  if (!scanning) return E_INVALIDARG;
  if (!m_engine) return E_FAIL;
  SectionLock hold(*m_engine->GetLock());
  *scanning = m_engine->IsScanning() ? VARIANT_TRUE : 0;
  return S_OK;
}

HRESULT CYrelRastrion::IsGrabbing(BOOL* grabbing) {
  if (!grabbing) return E_INVALIDARG;
  if (!m_engine) return E_FAIL;
  SectionLock hold(*m_engine->GetLock());
  *grabbing = m_engine->IsGrabbing() ? VARIANT_TRUE : 0;
  return S_OK;
}

HRESULT CYrelRastrion::GetScanState(LONG* state) {
  if (!state) return E_INVALIDARG;
  if (!m_engine) return E_FAIL;
  SectionLock hold(*m_engine->GetLock());
  return m_engine->GetScanState(state);
}

// The progress getters take no lock here: the engine guards its own state.
HRESULT CYrelRastrion::GetProgress(DOUBLE* progress) {
  if (!progress) return E_INVALIDARG;
  if (!m_engine) return E_FAIL;
  *progress = m_engine->GetProgress();
  return S_OK;
}

HRESULT CYrelRastrion::GetProgressCoordinates(LONG* y, LONG* z, LONG* time, LONG* track, LONG* channel, LONG* average,
                                              LONG* cycle) {
  if (!m_engine) return E_FAIL;
  return m_engine->GetProgressCoordinates(y, z, time, track, channel, average, cycle);
}

HRESULT CYrelRastrion::GetProgressRemainingTime(DOUBLE* seconds) {
  if (!seconds) return E_INVALIDARG;
  if (!m_engine) return E_FAIL;
  *seconds = m_engine->GetProgressRemainingTime();
  return S_OK;
}

HRESULT CYrelRastrion::GetProgressTotalTime(DOUBLE* seconds) {
  if (!seconds) return E_INVALIDARG;
  if (!m_engine) return E_FAIL;
  *seconds = m_engine->GetProgressTotalTime();
  return S_OK;
}
