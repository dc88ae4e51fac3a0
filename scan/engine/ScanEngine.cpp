/*
 * Builds the hardware, set-up and event objects behind a scan controller, takes them down again,
 * and answers client calls that need no new scan. Initialize links the objects in order of
 * dependence and undoes everything on failure; Teardown empties the engine under its lock and
 * deletes outside it. A typical query or command takes the same re-entrant lock, checks that the
 * object it needs exists and passes the call on. The destination slots, the pause flag and the
 * last time series are shared with the code that starts scans.
 */
#include "scan/engine/ScanEngine.h"

#include <algorithm>
#include <iterator>
#include <new>

#include "interfaces/scan/YrelRastrion.h"
#include "platform/base/SectionLock.h"
#include "scan/engine/AutoBrightnessContrastWorker.h"
#include "scan/engine/EngineJobPort.h"
#include "scan/jobs/IntegratorAdjustmentJob.h"
#include "scan/engine/PmtArrayIntensityWorker.h"
#include "scan/engine/ReadBackGrabWorker.h"
#include "scan/hardware/HardwareComError.h"
#include "scan/jobs/ImageAcquisitionJob.h"

using yrel::platform::SectionLock;

// Left to the destructor, the members would go in reverse order, hardware first. Teardown
// therefore resets the owning pointers by hand, threads first and hardware last.
struct CScanEngine::Parts {
  std::unique_ptr<CEngineThread> ownWorker;
  CEngineThread* givenWorker = nullptr;
  std::unique_ptr<CReadBackGrabWorker> readBackGrab;
  std::unique_ptr<CAutoBrightnessContrastWorker> autoBc;
  std::unique_ptr<CIntegratorAdjustmentJob> integrator;
  std::unique_ptr<CPmtArrayIntensityWorker> pmtArray;
  std::unique_ptr<CImageAcquisitionJob> privateJob;
  std::unique_ptr<CJobGroup> jobGroup;
  std::unique_ptr<CTimeSeriesController> timeSeries;
  std::unique_ptr<CZDrive> zDrive;
  std::unique_ptr<CHardwareEventThread> eventThread;
  std::vector<std::unique_ptr<CDestinationSlot>> destinations;
  std::unique_ptr<CLaserShutterControl> shutters;
  std::unique_ptr<CScanSetup> setup;
  std::unique_ptr<CErrorMessageList> errors;
  std::unique_ptr<CHardwareAccess> access;
  std::unique_ptr<CScanHardwareModel> model;
  std::unique_ptr<CHardwareRef> hardware;
};

CScanEngine::CScanEngine() {
  InitializeCriticalSection(&m_lock);
  m_watcher.reset(new CScanEndWatcher([this] {
    // Read once into a local, so the null test and the call see the same worker even if m_watched
    // changes in between.
    CEngineThread* watched = m_watched.load();
    return watched && watched->IsRunning();
  }));
  m_jobPort.reset(new CEngineJobPort(*this));
  m_watcher->Notifier().SetParent(&m_notifier);
}

CScanEngine::~CScanEngine() {
  // The watcher goes first because its callback reads m_watched and its events go to m_notifier;
  // Teardown then finds no watcher to stop. The critical section goes last, since Teardown still
  // enters it.
  m_watcher.reset();
  Teardown();
  DeleteCriticalSection(&m_lock);
}

// Also cleans up after a failed Initialize, so parts may be null here; moving or resetting an
// empty pointer does nothing, and a second call finds nothing left. Call it without holding the
// engine lock, or the waits below would keep that lock from the event thread.
void CScanEngine::Teardown() {
  // Must come before the workers are taken out: the watcher calls IsRunning on one of them and
  // could otherwise reach a deleted object.
  StopScanEndWatcher();
  Parts parts;
  {
    SectionLock hold(m_lock);
    parts.ownWorker = std::move(m_ownWorker);
    parts.readBackGrab = std::move(m_readBackGrab);
    parts.autoBc = std::move(m_autoBc);
    parts.integrator = std::move(m_integrator);
    parts.pmtArray = std::move(m_pmtArray);
    parts.privateJob = std::move(m_privateJob);
    CEngineThread* cached[] = {parts.ownWorker.get(), parts.readBackGrab.get(), parts.pmtArray.get(),
                               parts.autoBc.get()};
    // A current worker that is none of the engine's own belongs to a caller, so it is remembered
    // for stopping but not deleted. Without a current worker the result is null either way, and
    // the wait below is skipped.
    if (std::find(std::begin(cached), std::end(cached), m_worker) == std::end(cached)) parts.givenWorker = m_worker;
    m_worker = nullptr;
    parts.jobGroup = std::move(m_jobGroup);
    parts.timeSeries = std::move(m_timeSeries);
    parts.zDrive = std::move(m_zDrive);
    parts.eventThread = std::move(m_eventThread);
    parts.destinations = std::move(m_destinations);
    // A vector that was moved from by assignment has no guaranteed content; clearing makes it
    // surely empty for the next use.
    m_destinations.clear();
    parts.shutters = std::move(m_shutters);
    // This raw pointer aims at the set-up, so it must be cleared in the same locked step that
    // gives the set-up away.
    m_applyStep = nullptr;
    parts.setup = std::move(m_setup);
    m_pause = FALSE;
    m_noStackInterval = false;
    parts.errors = std::move(m_errors);
    parts.access = std::move(m_access);
    parts.model = std::move(m_model);
    parts.hardware = std::move(m_hardware);
  }
  // Outside the lock: the event thread may be waiting for it to poll. The
  // threads go first, then what they used. A worker that does not end in
  // time is abandoned and waited for, so nothing it uses goes before it.
  parts.ownWorker.reset();
  parts.readBackGrab.reset();
  parts.pmtArray.reset();
  parts.autoBc.reset();
  // Its scan has ended with the workers; what it restores is still there.
  parts.integrator.reset();
  // Each pass waits up to 5000 ms and the loop repeats while the thread is still active, because
  // the worker may be using the objects deleted below. The qualified name calls the base class's
  // Stop even if the worker's class overrides it.
  if (parts.givenWorker)
    while (parts.givenWorker->CScanThread::Stop(5000) == CScanThread::kStillActive && parts.givenWorker->IsRunning()) {
    }
  parts.timeSeries.reset();
  parts.zDrive.reset();
  parts.eventThread.reset();
  // The group goes before the destinations and the private job, since its jobs write into the
  // bindings and the private job may be its target.
  parts.jobGroup.reset();
  parts.destinations.clear();
  parts.privateJob.reset();
  parts.shutters.reset();
  parts.setup.reset();
  parts.errors.reset();
  // From here the order is the reverse of the linking in Initialize: access was given the model
  // and the hardware, the model was given the hardware.
  parts.access.reset();
  parts.model.reset();
  parts.hardware.reset();
}

// May be called again: the old state goes first, even when the new document is null. The failure
// path runs Teardown only after the locked block has closed, because the event thread may already
// be running and waiting for the lock.
HRESULT CScanEngine::Initialize(IUnknown* document) {
  Teardown();
  if (!document) return E_INVALIDARG;
  bool ok = false;
  {
    SectionLock hold(m_lock);
    try {
      CComPtr<IDispatch> dispatch;
      ok = SUCCEEDED(document->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch))) && dispatch;
      if (ok) m_errors.reset(new (std::nothrow) CErrorMessageList);
      if (ok) m_hardware.reset(new (std::nothrow) CHardwareRef);
      if (ok) m_model.reset(new (std::nothrow) CScanHardwareModel);
      if (ok) m_access.reset(new (std::nothrow) CHardwareAccess);
      if (ok) m_shutters.reset(new (std::nothrow) CLaserShutterControl);
      if (ok) m_setup.reset(new (std::nothrow) CScanSetup);
      if (ok && m_setup) m_applyStep = m_setup.get();
      if (ok) m_eventThread.reset(new (std::nothrow) CHardwareEventThread);
      // Allocation without exceptions yields null when memory runs out, so this one test covers
      // all the objects before the first of them is used.
      ok = ok && m_errors && m_hardware && m_model && m_access && m_shutters && m_setup && m_applyStep &&
           m_eventThread;
      // The order matters and the first failure ends the chain: the model is identified through
      // the attached hardware, access needs both, the shutters need access, and the set-up takes
      // all but the hardware reference directly.
      ok = ok && m_hardware->Attach(dispatch) && m_model->Identify(m_hardware.get()) &&
           m_access->Initialize(m_hardware.get(), m_model.get()) &&
           m_shutters->Attach(&m_setup->RunningSet(), m_access.get(), m_model.get(), &m_lock) &&
           SUCCEEDED(m_setup->Initialize(m_access.get(), m_model.get(), &m_lock, m_shutters.get()));
      if (ok) {
        // The parent is set before Attach starts the thread, so no early event is lost for want of
        // a receiver.
        m_eventThread->Notifier().SetParent(&m_notifier);
        // The thread starts now and polls once the lock is free.
        ok = m_eventThread->Attach(m_setup.get(), m_access.get(), &m_lock);
      }
    } catch (const CHardwareComError&) {
      ok = false;
    }
  }
  if (!ok) {
    Teardown();
    return E_FAIL;
  }
  return S_OK;
}

// The lock covers only the reading of the pointer. As with the getters below, the object lives
// until the next Teardown, so a caller must not keep the pointer beyond that.
CScanSetup* CScanEngine::GetSetup() {
  SectionLock hold(m_lock);
  return m_setup.get();
}
CScanHardwareModel* CScanEngine::GetHardwareModel() {
  SectionLock hold(m_lock);
  return m_model.get();
}
CHardwareAccess* CScanEngine::GetHardwareAccess() {
  SectionLock hold(m_lock);
  return m_access.get();
}
CErrorMessageList* CScanEngine::GetErrorList() {
  SectionLock hold(m_lock);
  return m_errors.get();
}
CLaserShutterControl* CScanEngine::GetLaserShutterControl() {
  SectionLock hold(m_lock);
  return m_shutters.get();
}
CHardwareEventThread* CScanEngine::GetEventThread() {
  SectionLock hold(m_lock);
  return m_eventThread.get();
}

CHardwareRef* CScanEngine::GetHardwareRef() {
  SectionLock hold(m_lock);
  return m_hardware.get();
}

IScanSetupOperations* CScanEngine::GetApplyStep() {
  SectionLock hold(m_lock);
  return m_applyStep;
}

LONG CScanEngine::SetLockFlag(EScanLock group, LONG value) {
  SectionLock hold(m_lock);
  if (!m_setup) return 0;
  return m_setup->SetLock(group, value);
}

// Groups applied before a failing one stay applied; nothing is rolled back. Without a set-up the
// answer is FALSE.
BOOL CScanEngine::ApplyAll() {
  SectionLock hold(m_lock);
  IScanSetupOperations* step = m_applyStep;
  return step && step->ApplyScanParameters() && step->ApplyDetectors() && step->ApplyAttenuators() &&
         step->ApplyBeamSplitters() && step->ApplyTracks() && step->ApplyRatios() && step->ApplyEvents() &&
         step->ApplyTimeSeries() && step->ApplyBleach() && step->ApplyScanRegions() &&
         step->ApplySplinePixelTime();
}

HRESULT CScanEngine::RefreshHardwareModel() {
  SectionLock hold(m_lock);
  if (!m_hardware || !m_model) return E_FAIL;
  try {
    return m_model->Refresh(m_hardware.get()) ? S_OK : E_FAIL;
  } catch (const CHardwareComError&) {
    return E_FAIL;
  }
}

void CScanEngine::OnHardwarePropertyEvent(LONG eventNumber, BSTR, LONG, const VARIANT&) {
  if (eventNumber >= 26 && eventNumber <= 28) RefreshHardwareModel();
}

HRESULT CScanEngine::SetDestinationImage(LONG index, LONG type, IUnknown* image) {
  if (index < 0) return E_INVALIDARG;
  SectionLock hold(m_lock);
  try {
    // Growing leaves null entries in between: index 3 on an empty list gives size 4 with entries 0
    // to 2 null, so readers must test the entry as well as the range.
    if (static_cast<size_t>(index) >= m_destinations.size()) m_destinations.resize(size_t(index) + 1);
    if (!m_destinations[size_t(index)]) m_destinations[size_t(index)].reset(new CDestinationSlot);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  CDestinationSlot& slot = *m_destinations[size_t(index)];
  // The last start's job stays with its group, which answers that scan's
  // progress; a job that still writes into the binding keeps it alive there.
  if (slot.job) {
    if (!slot.job->SetDestinationImage(nullptr) && m_jobGroup) m_jobGroup->KeepDestination(std::move(slot.binding));
    slot.job = nullptr;
  }
  if (!image) {
    slot.binding.reset();
    slot.channelMap.reset();
    // The emptied slot stays in the list, so the destination count does not shrink and other
    // indexes keep their meaning.
    slot.type = eDestinationImageTypeInvalid;
    return S_OK;
  }
  // There is no binding in a new or emptied slot, or after the old one was handed to the job
  // group; otherwise the existing binding takes the new image.
  if (!slot.binding) {
    slot.binding.reset(new (std::nothrow) CDestinationImageBinding);
    if (!slot.binding) return E_OUTOFMEMORY;
  }
  slot.type = type;
  return slot.binding->Bind(image) ? S_OK : E_NOINTERFACE;
}

CChannelMap* CScanEngine::GetDestinationChannelMap(int index) {
  SectionLock hold(m_lock);
  if (index < 0 || static_cast<size_t>(index) >= m_destinations.size() || !m_destinations[size_t(index)])
    return nullptr;
  CDestinationSlot& slot = *m_destinations[size_t(index)];
  if (!slot.channelMap) slot.channelMap.reset(new (std::nothrow) CChannelMap);
  return slot.channelMap.get();
}

CScanDestination* CScanEngine::GetDestinationBinding(int index) {
  SectionLock hold(m_lock);
  if (index < 0 || static_cast<size_t>(index) >= m_destinations.size() || !m_destinations[size_t(index)])
    return nullptr;
  return m_destinations[size_t(index)]->binding.get();
}

int CScanEngine::GetDestinationCount() {
  SectionLock hold(m_lock);
  return static_cast<int>(m_destinations.size());
}

HRESULT CScanEngine::GetNumberEvents(LONG* count) {
  if (!count) return E_INVALIDARG;
  SectionLock hold(m_lock);
  *count = m_eventThread ? m_eventThread->GetNumberEvents() : 0;
  return S_OK;
}

HRESULT CScanEngine::RemoveEvents(tagYrelReportedEvent* events, LONG count) {
  // Removing nothing succeeds even with a null array or before Initialize, so this test precedes
  // the others.
  if (count == 0) return S_OK;
  SectionLock hold(m_lock);
  if (!events) return E_INVALIDARG;
  if (!m_eventThread) return E_FAIL;
  return m_eventThread->RemoveEvents(events, count) ? S_OK : E_INVALIDARG;
}

HRESULT CScanEngine::GetScanState(LONG* state) {
  if (!state) return E_INVALIDARG;
  SectionLock hold(m_lock);
  *state = m_eventThread ? m_eventThread->GetScanState() : eScanStateReady;
  return S_OK;
}

HRESULT CScanEngine::SendTriggerOut(LONG pin) {
  SectionLock hold(m_lock);
  if (!m_access || !m_model) return E_FAIL;
  if (pin < 0 || pin >= 4) return E_INVALIDARG;
  try {
    // The pin becomes a one-bit mask: pins 0 to 3 give 1, 2, 4 and 8. The range test above keeps
    // the shift within those four bits.
    return m_access->DspSetSoftwareEvent(32, 1L << pin) ? S_OK : E_FAIL;
  } catch (const CHardwareComError&) {
    return E_FAIL;
  }
}

HRESULT CScanEngine::EnableTriggerInEvent(LONG pin, BOOL enable) {
  SectionLock hold(m_lock);
  if (!m_setup || !m_model || !m_eventThread) return E_FAIL;
  // Clients count pins from 0, the set-up from 1, hence the added one below: pin 0 is passed as 1
  // and pin 3 as 4.
  if (pin < 0 || pin >= 4) return E_INVALIDARG;
  // The set-up object's bit asks the unit to report the input and lets the
  // event thread pass the report on to the clients.
  return m_setup->EnableTriggerInReport(int(pin) + 1, enable != FALSE) ? S_OK : E_FAIL;
}

HRESULT CScanEngine::GetErrorMessage(LONG* type, BSTR* text, double* time) {
  // The engine lock is held only while the list is fetched, not during the call on it.
  CErrorMessageList* errors = GetErrorList();
  return errors ? errors->PopMessage(type, text, time) : E_FAIL;
}

HRESULT CScanEngine::ActivateTimer(LONG index) {
  SectionLock hold(m_lock);
  if (!m_setup) return E_FAIL;
  if (index < 0 || index >= m_setup->RunningSet().GetTimerCount()) return E_INVALIDARG;
  // The controller outlives its scan, so its presence alone does not prove that a time series
  // runs; the scan must be active too.
  if (!m_timeSeries || !IsScanning()) return E_FAIL;
  return m_timeSeries->ActivateTimer(index) ? S_OK : E_FAIL;
}

HRESULT CScanEngine::ActivateMarker(LONG index) {
  SectionLock hold(m_lock);
  if (!m_setup) return E_FAIL;
  if (index < 0 || index >= m_setup->RunningSet().GetMarkerCount()) return E_INVALIDARG;
  if (!m_timeSeries || !IsScanning()) return E_FAIL;
  return m_timeSeries->ActivateMarker(index) ? S_OK : E_FAIL;
}

HRESULT CScanEngine::TimeSeriesPause(BOOL pause) {
  SectionLock hold(m_lock);
  // Stored before the running series is asked, so the flag keeps the new value even when that
  // series refuses and E_FAIL is returned.
  m_pause = pause ? TRUE : FALSE;
  if (m_timeSeries && IsScanning() && !m_timeSeries->SetPause(m_pause)) return E_FAIL;
  return S_OK;
}

BOOL CScanEngine::GetTimeSeriesPause() {
  SectionLock hold(m_lock);
  return m_pause;
}

void CScanEngine::SetNoStackInterval(bool noInterval) {
  SectionLock hold(m_lock);
  // Holds until it is set again or Teardown puts it back to false.
  m_noStackInterval = noInterval;
}
