/*
 * Presents one scan engine to automation clients and ties its lifetime to a document. The child
 * objects are made once in FinalConstruct and live as long as the controller, while Initialize
 * replaces the engine and attaches the children to it, or leaves them detached for a null
 * document. Each parameter view exists twice, a writable one on the edit set and a read-only one
 * on the running set. Commands go through Locked, which holds the engine's lock for the call.
 * Engine events reach clients through m_events, and Teardown must cut every link to the engine
 * before the engine is destroyed.
 */
#include "scan/server/YrelRastrion.h"

#include <new>

#include "platform/base/SectionLock.h"
#include "platform/com/Bstr.h"
#include "scan/automation/YrelRastrionOptions.h"
#include "scan/automation/YrelScanHardwareInfo.h"
#include "scan/automation/YrelScanParameters.h"
#include "scan/automation/YrelStackBrightnessCorrectionParameters.h"
#include "scan/automation/YrelTimeSeriesParameters.h"
#include "scan/compat/OldRastrion.h"
#include "scan/engine/HardwareEventSink.h"
#include "scan/engine/YrelScanCalibration.h"
#include "scan/setup/ScanParameterQueries.h"

using yrel::platform::SectionLock;

namespace {
// A client may still hold the child: it answers without engine and no
// longer asks the controller for interfaces.
template <class T>
void ReleaseChild(T*& child) {
  if (child) {
    // This has to come before Release, which may destroy the child. The pointer is passed by
    // reference so that the member itself ends up null.
    child->ForgetController();
    child->Release();
  }
  child = nullptr;
}
}  // namespace

CYrelRastrion::CYrelRastrion() : m_events(&Point()) {}

// Every child is attempted even if an earlier one failed, and one check at the end decides.
// Children made before a failure stay in their members, and the destructor, which tests each for
// null, releases them.
HRESULT CYrelRastrion::FinalConstruct() {
  IUnknown* self = GetUnknown();
  m_scanParameters = CYrelScanParameters::Create(self);
  // The cast names one interface as the way to IUnknown, because a class with several COM
  // interfaces has more than one such base. These extra pointers are cleared in the destructor
  // before the child is released.
  if (m_scanParameters) m_scanParametersUnknown = static_cast<IYrelScanParameters*>(m_scanParameters);
  m_runningScanParameters = CYrelScanParameters::Create(self);
  m_timeSeries = CYrelTimeSeriesParameters::Create(self);
  m_runningTimeSeries = CYrelTimeSeriesParameters::Create(self);
  m_stackCorrection = CYrelStackBrightnessCorrectionParameters::Create(self);
  m_runningStackCorrection = CYrelStackBrightnessCorrectionParameters::Create(self);
  m_hardwareInfo = CYrelScanHardwareInfo::Create(self);
  if (m_hardwareInfo) m_hardwareInfoUnknown = static_cast<IYrelScanHardwareInfo*>(m_hardwareInfo);
  m_options = CYrelRastrionOptions::Create(self);
  m_calibration = CYrelScanCalibration::Create(self);
  // The nothrow form yields null on lack of memory, so this object can join the common check below
  // instead of throwing out of a COM call.
  m_old = new (std::nothrow) COldRastrion;
  if (m_old) {
    m_old->SetController(self);
    m_oldUnknown = static_cast<IOldRastrion*>(m_old);
  }
  const bool made = m_scanParameters && m_runningScanParameters && m_timeSeries && m_runningTimeSeries && m_stackCorrection && m_runningStackCorrection &&
                    m_hardwareInfo && m_options && m_calibration && m_old;
  if (!made) return E_OUTOFMEMORY;
  // The children start unattached and the parameter views read-only, so a
  // put before the first Initialize is refused as access denied.
  return S_OK;
}

CYrelRastrion::~CYrelRastrion() {
  // Teardown comes first, while the engine and its lock still exist and the children can be
  // detached under that lock. Only then are the event delivery stopped and the children released.
  Teardown();
  m_events.Stop(5000);
  // The old object is cut off from the controller before it is released, since a client may hold a
  // reference that outlives this destructor.
  if (m_old) m_old->SetController(nullptr);
  m_oldUnknown = nullptr;
  if (m_old) m_old->Release();
  m_old = nullptr;
  m_scanParametersUnknown = nullptr;
  m_hardwareInfoUnknown = nullptr;
  ReleaseChild(m_scanParameters);
  ReleaseChild(m_runningScanParameters);
  ReleaseChild(m_options);
  ReleaseChild(m_calibration);
  ReleaseChild(m_hardwareInfo);
  ReleaseChild(m_runningStackCorrection);
  ReleaseChild(m_stackCorrection);
  ReleaseChild(m_runningTimeSeries);
  ReleaseChild(m_timeSeries);
}

// Works with or without an engine, so Initialize and the destructor can call it freely. The
// hardware sink goes first because it calls back into this object, and m_events gives up the lock
// pointer because that lock belongs to the engine.
void CYrelRastrion::Teardown() {
  SetHardwareEventSink(nullptr);
  m_events.SetEngineLock(nullptr);
  if (m_engine) {
    // The inner block ends before the engine is reset: the lock must be left before the engine
    // that owns it is destroyed.
    SectionLock hold(*m_engine->GetLock());
    DetachChildren();
  }
  m_engine.reset();
}

// Writable views stay writable, so their members answer "not attached".
void CYrelRastrion::DetachChildren() {
  // The null tests matter when FinalConstruct failed part way and the destructor runs with some
  // children missing. The third argument is the read-only flag, FALSE for the edit views and TRUE
  // for the running ones. The caller holds the engine's lock.
  if (m_scanParameters) m_scanParameters->Attach(nullptr, nullptr, FALSE, nullptr);
  if (m_runningScanParameters) m_runningScanParameters->Attach(nullptr, nullptr, TRUE, nullptr);
  if (m_timeSeries) m_timeSeries->Attach(nullptr, nullptr, FALSE, nullptr);
  if (m_stackCorrection) m_stackCorrection->Attach(nullptr, nullptr, FALSE, nullptr);
  if (m_runningTimeSeries) m_runningTimeSeries->Attach(nullptr, nullptr, TRUE, nullptr);
  if (m_runningStackCorrection) m_runningStackCorrection->Attach(nullptr, nullptr, TRUE, nullptr);
  if (m_hardwareInfo) m_hardwareInfo->Attach(nullptr, nullptr, nullptr);
  if (m_options) m_options->Attach(nullptr, nullptr);
  if (m_calibration) m_calibration->Attach(nullptr, nullptr, nullptr, nullptr);
  if (m_old) m_old->SetEngine(nullptr, nullptr);
}

// Needs an engine with a setup and an apply step; Initialize checks both before calling, and
// nothing is tested again here.
void CYrelRastrion::AttachChildren() {
  CScanEngine& engine = *m_engine;
  CRITICAL_SECTION* lock = engine.GetLock();
  SectionLock hold(*lock);
  IScanSetupOperations* setup = engine.GetApplyStep();
  // Both sets live inside the engine's setup, and the children receive plain pointers to them.
  // That is why DetachChildren must run before the engine goes. Edits reach only the requested
  // set, while the running views show the other.
  CScanParameterSet* requested = &engine.GetSetup()->EditSet();
  CScanParameterSet* current = &engine.GetSetup()->RunningSet();
  m_scanParameters->Attach(setup, requested, FALSE, lock);
  m_runningScanParameters->Attach(setup, current, TRUE, lock);
  m_timeSeries->Attach(setup, requested, FALSE, lock);
  m_stackCorrection->Attach(setup, requested, FALSE, lock);
  m_runningTimeSeries->Attach(setup, current, TRUE, lock);
  m_runningStackCorrection->Attach(setup, current, TRUE, lock);
  m_hardwareInfo->Attach(setup, engine.GetHardwareModel(), lock);
  m_options->Attach(setup, lock);
  m_calibration->Attach(&engine, engine.GetReadBackCalibration(), engine.GetHardwareAccess(), lock);
  m_old->SetEngine(engine.GetOperations(), lock);
}

HRESULT CYrelRastrion::Initialize(IUnknown* document) {
  m_events.Stop(5000);  // restarted by the next queued event
  // Children are made only in FinalConstruct, so a missing one cannot be replaced now. The test
  // stands before Teardown, so this refusal leaves the engine as it was.
  if (!m_scanParameters || !m_runningScanParameters || !m_timeSeries || !m_runningTimeSeries || !m_stackCorrection || !m_runningStackCorrection || !m_hardwareInfo ||
      !m_options || !m_calibration || !m_old)
    return E_UNEXPECTED;
  // The previous engine is gone before a new one is tried. If a later step fails, the controller
  // is left without an engine and does not fall back to the old one.
  Teardown();
  if (!document) return S_OK;
  std::unique_ptr<CScanEngine> engine(new (std::nothrow) CScanEngine);
  if (!engine) return E_OUTOFMEMORY;
  // Set before the engine's own Initialize so that events raised during start-up already have
  // somewhere to go.
  engine->Notifier().SetParent(&m_events);
  HRESULT hr = engine->Initialize(document);
  if (FAILED(hr)) return hr;
  // The member takes the engine only after it has initialised; on the failure path above the local
  // pointer destroys it. It must be in place before the sink is connected, as the event handler
  // returns at once without an engine.
  m_engine = std::move(engine);
  if (FAILED(SetHardwareEventSink(document)) || !m_engine->GetSetup() || !m_engine->GetApplyStep()) {
    Teardown();
    return E_UNEXPECTED;
  }
  AttachChildren();
  m_events.SetEngineLock(m_engine->GetLock());
  return S_OK;
}

// Drops the present sink, then connects a new one if a document is given. Null therefore means
// disconnect only, which is how Teardown uses it.
HRESULT CYrelRastrion::SetHardwareEventSink(IUnknown* document) {
  if (m_hardwareEvents) {
    // Release alone need not end the events, since the connection can hold a reference of its own;
    // Disconnect ends it first.
    m_hardwareEvents->Disconnect();
    m_hardwareEvents->Release();
    m_hardwareEvents = nullptr;
  }
  if (!document) return S_OK;
  CHardwareEventSink* sink = nullptr;
  if (FAILED(CHardwareEventSink::Create(&sink)) || !sink) return E_OUTOFMEMORY;
  const HRESULT hr = sink->Connect(document, this);
  if (FAILED(hr)) {
    sink->Release();
    return hr;
  }
  // The member keeps the reference that came from Create. It is given back at the next call, or
  // just above if connecting failed.
  m_hardwareEvents = sink;
  return S_OK;
}

void CYrelRastrion::OnHardwarePropertyEvent(LONG eventNumber, BSTR, LONG, const VARIANT&) {
  // Only events 26, 27 and 28 lead to a refresh; 25 or 29 is dropped before the lock is taken. The
  // other arguments are not used, because the whole hardware model is read again.
  if (eventNumber < 26 || eventNumber > 28 || !m_engine) return;
  SectionLock hold(*m_engine->GetLock());
  m_engine->RefreshHardwareModel();
}

// QueryInterface adds a reference for the caller, who must release it. The controller keeps its
// own, so the child survives either side letting go first.
HRESULT CYrelRastrion::HandOut(IUnknown* child, IDispatch** out) {
  if (!child) return E_FAIL;
  return child->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(out));
}

// Before Initialize a child is handed out unattached and its members refuse.
#define YREL_RASTRION_CHILD(name, member)                   \
  HRESULT CYrelRastrion::get_##name(IDispatch** child) {    \
    if (!child) return E_POINTER;                           \
    *child = nullptr;                                       \
    return HandOut(static_cast<IUnknown*>(static_cast<IDispatch*>(member)), child); \
  }
// Each getter clears the caller's pointer before it asks for the interface. A missing child stays
// null through both casts and ends as E_FAIL in HandOut.
YREL_RASTRION_CHILD(ScanParameters, m_scanParameters)
YREL_RASTRION_CHILD(RunningScanParameters, m_runningScanParameters)
YREL_RASTRION_CHILD(TimeSeriesParameters, m_timeSeries)
YREL_RASTRION_CHILD(RunningTimeSeriesParameters, m_runningTimeSeries)
YREL_RASTRION_CHILD(StackBrightnessCorrectionParameters, m_stackCorrection)
YREL_RASTRION_CHILD(RunningStackBrightnessCorrectionParameters, m_runningStackCorrection)
YREL_RASTRION_CHILD(ScanHardwareInfo, m_hardwareInfo)
YREL_RASTRION_CHILD(ScanOptions, m_options)
YREL_RASTRION_CHILD(ScanCalibration, m_calibration)
#undef YREL_RASTRION_CHILD

HRESULT CYrelRastrion::get_OldRastrion(IDispatch** child) {
  // Written out and not made by the macro because a null argument gives E_FAIL here, where the
  // other getters give E_POINTER.
  if (!child) return E_FAIL;
  *child = nullptr;
  return HandOut(static_cast<IOldRastrion*>(m_old), child);
}

// The caller chooses the answer for a missing engine, so the lambda can count on a live one. The
// lock is released on every way out, and since the lambda runs before this returns, capturing
// arguments by reference is sound.
template <class Call>
HRESULT CYrelRastrion::Locked(HRESULT noEngine, Call call) {
  if (!m_engine) return noEngine;
  SectionLock hold(*m_engine->GetLock());
  return call(*m_engine);
}

HRESULT CYrelRastrion::SetDestinationImage(LONG index, LONG type, IUnknown* image) {
  return Locked(E_FAIL, [&](CScanEngine& e) { return e.SetDestinationImage(index, type, image); });
}

// The three start commands answer E_ACCESSDENIED without an engine; Stop, Finish and the remaining
// Locked calls answer E_FAIL. Clients can tell the two apart.
HRESULT CYrelRastrion::StartSingleGrab() {
  return Locked(E_ACCESSDENIED, [](CScanEngine& e) { return e.StartSingleGrab(); });
}

HRESULT CYrelRastrion::StartContinuousGrab() {
  return Locked(E_ACCESSDENIED, [](CScanEngine& e) { return e.StartContinuousGrab(); });
}

HRESULT CYrelRastrion::StartBleach() {
  return Locked(E_ACCESSDENIED, [](CScanEngine& e) { return e.StartBleach(); });
}

HRESULT CYrelRastrion::Stop() {
  return Locked(E_FAIL, [](CScanEngine& e) { return e.Stop(); });
}

HRESULT CYrelRastrion::Finish() {
  return Locked(E_FAIL, [](CScanEngine& e) { return e.Finish(); });
}

HRESULT CYrelRastrion::TimeSeriesPause(BOOL pause) {
  // Any nonzero value becomes 1, so an automation caller passing VARIANT_TRUE, which is -1, has
  // the same effect as one passing TRUE.
  return Locked(E_FAIL, [&](CScanEngine& e) { return e.TimeSeriesPause(pause ? TRUE : FALSE); });
}

HRESULT CYrelRastrion::StartAutoBrightnessContrastAdjustment(LONG track, LONG detector) {
  return Locked(E_FAIL, [&](CScanEngine& e) { return e.StartAutoBrightnessContrastAdjustment(track, detector); });
}

HRESULT CYrelRastrion::IsScanning(BOOL* scanning) {
  if (!scanning) return E_INVALIDARG;
  // The result is VARIANT_TRUE, that is -1, and not 1, so callers should test for nonzero and not
  // compare with TRUE. Without an engine the variable is left as it was.
  return Locked(E_FAIL, [&](CScanEngine& e) {
    *scanning = e.IsScanning() ? VARIANT_TRUE : 0;
    return S_OK;
  });
}

HRESULT CYrelRastrion::IsGrabbing(BOOL* grabbing) {
  if (!grabbing) return E_INVALIDARG;
  return Locked(E_FAIL, [&](CScanEngine& e) {
    *grabbing = e.IsGrabbing() ? VARIANT_TRUE : 0;
    return S_OK;
  });
}

HRESULT CYrelRastrion::GetScanState(LONG* state) {
  if (!state) return E_INVALIDARG;
  return Locked(E_FAIL, [&](CScanEngine& e) { return e.GetScanState(state); });
}

HRESULT CYrelRastrion::GetNumberEvents(LONG* count) {
  if (!count) return E_INVALIDARG;
  return Locked(E_FAIL, [&](CScanEngine& e) { return e.GetNumberEvents(count); });
}

HRESULT CYrelRastrion::RemoveEvents(tagYrelReportedEvent* events, LONG count) {
  return Locked(E_FAIL, [&](CScanEngine& e) { return e.RemoveEvents(events, count); });
}

HRESULT CYrelRastrion::ActivateTimer(LONG timer) {
  return Locked(E_FAIL, [&](CScanEngine& e) { return e.ActivateTimer(timer); });
}

HRESULT CYrelRastrion::ActivateMarker(LONG marker) {
  return Locked(E_FAIL, [&](CScanEngine& e) { return e.ActivateMarker(marker); });
}

HRESULT CYrelRastrion::SendTriggerOut(LONG pin) {
  return Locked(E_FAIL, [&](CScanEngine& e) { return e.SendTriggerOut(pin); });
}

HRESULT CYrelRastrion::EnableTriggerInEvent(LONG pin, BOOL enable) {
  return Locked(E_FAIL, [&](CScanEngine& e) { return e.EnableTriggerInEvent(pin, enable ? TRUE : FALSE); });
}

// The progress members read the engine without the controller taking its lock.
HRESULT CYrelRastrion::GetProgress(double* progress) {
  if (!progress) return E_INVALIDARG;
  if (!m_engine) return E_FAIL;
  *progress = m_engine->GetProgress();
  return S_OK;
}

HRESULT CYrelRastrion::GetScanOrder(LONG* order) {
  if (!order) return E_INVALIDARG;
  if (!m_engine) return E_FAIL;
  // Reads the running set and not the edit set, so pending edits do not change the answer. An
  // engine without a setup gives 0 together with success.
  CScanSetup* setup = m_engine->GetSetup();
  *order = setup ? yrel::scan::queries::GetScanOrder(&setup->RunningSet()) : 0;
  return S_OK;
}

HRESULT CYrelRastrion::GetProgressCoordinates(LONG* y, LONG* z, LONG* time, LONG* track, LONG* channel,
                                              LONG* average, LONG* cycle) {
  if (!m_engine) return E_FAIL;
  return m_engine->GetProgressCoordinates(y, z, time, track, channel, average, cycle);
}

namespace {
// Splits a 64-bit count for clients limited to 32-bit values: 4294967301 gives high 1 and low 5.
// The high part is optional, and a caller who leaves it out sees only 5 there. The count is made
// unsigned before the shift so that no sign bits are drawn in.
HRESULT SplitCount(int64_t count, ULONG* high, ULONG* low) {
  if (!low) return E_INVALIDARG;
  const uint64_t value = uint64_t(count);
  *low = ULONG(value & 0xFFFFFFFFu);
  if (high) *high = ULONG(value >> 32);
  return S_OK;
}
}  // namespace

HRESULT CYrelRastrion::GetProgressBytesGrabbed(ULONG* high, ULONG* low) {
  // Tested here as well as in SplitCount, so a null pointer gives E_INVALIDARG even when there is
  // no engine.
  if (!low) return E_INVALIDARG;
  if (!m_engine) return E_FAIL;
  return SplitCount(m_engine->GetProgressBytesGrabbed(), high, low);
}

HRESULT CYrelRastrion::GetProgressBytesToGrab(ULONG* high, ULONG* low) {
  if (!low) return E_INVALIDARG;
  if (!m_engine) return E_FAIL;
  return SplitCount(m_engine->GetProgressBytesToGrab(), high, low);
}

HRESULT CYrelRastrion::GetProgressRemainingTime(double* seconds) {
  if (!seconds) return E_INVALIDARG;
  if (!m_engine) return E_FAIL;
  *seconds = m_engine->GetProgressRemainingTime();
  return S_OK;
}

HRESULT CYrelRastrion::GetProgressTotalTime(double* seconds) {
  if (!seconds) return E_INVALIDARG;
  if (!m_engine) return E_FAIL;
  *seconds = m_engine->GetProgressTotalTime();
  return S_OK;
}

// Generates one Lock method for each group, differing only in the flag it sets. Any nonzero
// argument is stored as 1. Both constants in the lambda are HRESULT values, which gives it the
// single return type that deduction requires.
#define YREL_RASTRION_LOCK(name, group)                                                    \
  HRESULT CYrelRastrion::Lock##name(BOOL lock) {                                           \
    return Locked(E_FAIL, [&](CScanEngine& e) {                                            \
      if (!e.GetSetup()) return E_FAIL;                                                    \
      e.SetLockFlag(EScanLock::group, lock ? 1 : 0);                                       \
      return S_OK;                                                                         \
    });                                                                                    \
  }
// LockAll sets a flag of its own and does not go through the other groups here, so releasing it
// leaves flags set one by one as they were.
YREL_RASTRION_LOCK(All, kLockAll)
YREL_RASTRION_LOCK(ScanSize, kScanSize)
YREL_RASTRION_LOCK(Offset, kOffset)
YREL_RASTRION_LOCK(Zoom, kZoom)
YREL_RASTRION_LOCK(Rotation, kRotation)
YREL_RASTRION_LOCK(BiDirectional, kBiDirectional)
YREL_RASTRION_LOCK(Average, kAverage)
YREL_RASTRION_LOCK(Objective, kObjective)
YREL_RASTRION_LOCK(Frequency, kFrequency)
YREL_RASTRION_LOCK(Detectors, kDetectors)
YREL_RASTRION_LOCK(Attenuators, kAttenuators)
YREL_RASTRION_LOCK(BeamSplitters, kBeamSplitters)
YREL_RASTRION_LOCK(Collimators, kCollimators)
YREL_RASTRION_LOCK(Tracks, kTracks)
YREL_RASTRION_LOCK(Ratios, kRatios)
YREL_RASTRION_LOCK(TimeSeries, kTimeSeries)
YREL_RASTRION_LOCK(Bleach, kBleach)
YREL_RASTRION_LOCK(ReflectionBeampath, kReflectionBeampath)
YREL_RASTRION_LOCK(TransmissionBeampath, kTransmissionBeampath)
#undef YREL_RASTRION_LOCK

HRESULT CYrelRastrion::GetErrorMessage(LONG* type, BSTR* text, double* time) {
  if (!m_engine) return E_FAIL;
  return m_engine->GetErrorMessage(type, text, time);
}

HRESULT CYrelRastrion::get_TraceFlags(LONG* flags) {
  if (!flags) return E_INVALIDARG;
  // One test then covers both a missing engine and an engine without hardware access.
  CHardwareAccess* access = m_engine ? m_engine->GetHardwareAccess() : nullptr;
  if (!access) return E_FAIL;
  // Read into a local first, so the caller's variable keeps its value if the hardware call fails.
  long mask = 0;
  if (!access->GetTraceFlags(&mask)) return E_FAIL;
  *flags = LONG(mask);
  return S_OK;
}

HRESULT CYrelRastrion::put_TraceFlags(LONG flags) {
  CHardwareAccess* access = m_engine ? m_engine->GetHardwareAccess() : nullptr;
  if (!access) return E_FAIL;
  return access->SetTraceFlags(flags) ? S_OK : E_FAIL;
}

HRESULT CYrelRastrion::TraceGet(BSTR* text) {
  if (!text) return E_INVALIDARG;
  // Fetching and converting the text both happen under the engine's lock. The local copy is UTF-8
  // and is turned into a BSTR, which by COM custom the caller must free.
  return Locked(E_FAIL, [&](CScanEngine& e) {
    CHardwareAccess* access = e.GetHardwareAccess();
    if (!access) return E_FAIL;
    CSafeString trace;
    if (!access->GetTraceText(trace)) return E_OUTOFMEMORY;
    *text = yrel::com::BstrFromUtf8(static_cast<const char*>(trace));
    return *text ? S_OK : E_OUTOFMEMORY;
  });
}

// Goes straight to the event queue, so it needs no engine and takes no lock here. It answers S_OK
// whatever the values are.
HRESULT CYrelRastrion::SetTimer(LONG eventNumber, double period) {
  m_events.SetTimer(eventNumber, period);
  return S_OK;
}

