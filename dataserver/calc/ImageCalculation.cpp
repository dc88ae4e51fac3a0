/*
 * Runs an image operation as a background job around a registered engine. Launch takes the engine,
 * holds the stores and lets the engine prepare the job; Run then hands the work to that same
 * engine, and OnRunEnd lets the stores go. Meanwhile other threads read progress through atomics,
 * or from a delegate job guarded by a mutex.
 */
#include "dataserver/calc/ImageCalculation.h"

#include <atomic>
#include <cstdio>
#include <new>

#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ModuleStrings.h"
#include "dataserver/image/ImageDataStore.h"

namespace {
std::atomic<IImageCalculationEngine*> g_engine{nullptr};
constexpr DWORD kLowOnMemory = 0x13000D1Du;  // "System is low on memory."
}  // namespace

// The exchange hands back the previous engine, so a caller can restore it; nothing here deletes
// either one.
IImageCalculationEngine* SetImageCalculationEngine(IImageCalculationEngine* engine) { return g_engine.exchange(engine); }
IImageCalculationEngine* GetImageCalculationEngine() { return g_engine.load(); }

CImageCalculation::~CImageCalculation() {
  // The stop comes first because a running thread may still be using the stores.
  Stop(kDefaultStopTimeoutMs);
  ReleaseStores();
}

BOOL CImageCalculation::BuildResultName(UINT titleId, const char* first, const char* second) {
  CSafeString title;
  // A string that cannot be loaded counts as no title, so the name falls back to the sources.
  if (titleId && !LoadModuleString(titleId, title)) title.Empty();
  const bool hasTitle = title.GetLength() > 0, hasFirst = first && *first;
  try {
    if (!hasTitle && !hasFirst) {
      m_resultName.clear();
    } else if (m_description.IsPreview) {
      m_resultName = std::string(title) + " - " + "Preview";
    } else if (hasFirst) {
      m_resultName = hasTitle ? std::string(title) + " - " + first : std::string(first);
      if (second && *second) m_resultName += std::string(" , ") + second;
    } else {
      m_resultName = static_cast<const char*>(title);
    }
  } catch (const std::bad_alloc&) {
    m_resultName.clear();
    ReportMessage(kLowOnMemory);
    return FALSE;
  }
  return TRUE;
}

void CImageCalculation::HoldStores(const CalculationStores& stores) {
  ReleaseStores();
  m_stores = stores;
  // A store given in two places is counted twice, and ReleaseStores releases it once for each
  // place.
  for (CImageDataStore* store : {m_stores.destination, m_stores.source1, m_stores.source2})
    if (store) store->AddRef();
}

void CImageCalculation::ReleaseStores() {
  CImageDataStore* held[3] = {m_stores.destination, m_stores.source1, m_stores.source2};
  // The members are cleared before the first Release, so a repeated call, as from the destructor
  // after OnRunEnd, finds nothing to release.
  m_stores.destination = m_stores.source1 = m_stores.source2 = nullptr;
  for (CImageDataStore* store : held)
    if (store) store->Release();
}

BOOL CImageCalculation::Launch(const CalculationStores& stores) {
  // The engine is remembered in the job, so registering another one later does not change who runs
  // it.
  m_engine = GetImageCalculationEngine();
  if (!m_engine) {
    ReportNotSupportedError(kMsgCalculationUnavailable);
    return FALSE;
  }
  HoldStores(stores);
  if (m_engine->Prepare(*this, m_stores)) return TRUE;
  ReleaseStores();
  m_resultName.clear();
  return FALSE;
}

DWORD CImageCalculation::Run() { return m_engine ? m_engine->Run(*this) : 0; }

DWORD CInnerJobCalculation::Run() { return m_engine ? m_engine->RunOwnJob(*this) : 0; }

CImageCalculation* NewImageCalculation(int kind) {
  CImageCalculation* job = kind == eOp3dReconstruction || kind == eOpDeconvolution
                               ? new (std::nothrow) CInnerJobCalculation()
                               : new (std::nothrow) CImageCalculation();
  if (job) job->SetCode(kind);
  return job;
}

void CImageCalculation::OnRunEnd() {
  m_newData = true;  // the views draw the end once more
  CJobThread::OnRunEnd();
  ReleaseStores();
}

void CImageCalculation::SetDelegate(CProgressThread* job) {
  // The same lock is held while the delegate is called, so once SetDelegate(nullptr) returns, no
  // call from here is still using the old delegate.
  std::lock_guard<std::mutex> guard(m_delegateLock);
  m_delegate = job;
}

double CImageCalculation::GetProgress() const {
  std::lock_guard<std::mutex> guard(m_delegateLock);
  return m_delegate ? m_delegate->GetProgress() : CJobThread::GetProgress();
}

BOOL CImageCalculation::GetProgressText(CSafeString& text) const {
  std::lock_guard<std::mutex> guard(m_delegateLock);
  if (m_delegate) {
    CSafeString own;
    // An empty text from the delegate falls through to this job's own text.
    if (m_delegate->GetProgressText(own) && own.GetLength() > 0) return text.Assign(own);
  }
  return CJobThread::GetProgressText(text);
}

BOOL CImageCalculation::GetProgressText(char* text, int size) {
  if (!text || size <= 0) return FALSE;
  CSafeString progress;
  if (!GetProgressText(progress) || progress.GetLength() == 0) {
    *text = '\0';
    return FALSE;
  }
  // A longer text is cut to size - 1 characters and still ends with a zero.
  std::snprintf(text, static_cast<size_t>(size), "%s", static_cast<const char*>(progress));
  return TRUE;
}

BOOL CImageCalculation::RequestStop() {
  {
    std::lock_guard<std::mutex> guard(m_delegateLock);
    // Both jobs get the request: the delegate under the lock, then this one after the lock is
    // released.
    if (m_delegate) m_delegate->RequestStop();
  }
  return CJobThread::RequestStop();
}

void CImageCalculation::NoteNewData(LONG plane, LONG time) {
  m_framePlane.store(plane, std::memory_order_relaxed);
  m_frameTime.store(time, std::memory_order_relaxed);
  m_framesDone.fetch_add(1, std::memory_order_relaxed);
  // The flag is set last with release order, so a thread that takes it through TakeNewData also
  // sees the plane and time stored before it.
  m_newData.store(true, std::memory_order_release);
}

BOOL CImageCalculation::GetScanProgress(ScanProgressReport* report) {
  if (!report) return FALSE;
  *report = ScanProgressReport{};
  report->kind = 3;  // whole frames: the view draws each finished plane
  report->plane = m_framePlane;
  report->time = m_frameTime;
  report->frames = m_framesDone;
  return TRUE;
}
