/*
 * Holds the document's results, jobs, window handles and title, and ties them to the automation
 * root, to which commands such as save are routed. Data requests pass through the data link to a
 * container made on first use. Jobs attach from their own threads; work on windows is posted as
 * commands to the remembered view windows and comes back on the main thread through OnCmdMsg. Two
 * locks divide the shared state: one for the container, window handles and raw data source, the
 * other for the job list. The root must be set before a window is opened or a command is routed.
 */
#include "fcs/display/document/FcsDocument.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "dataserver/foundation/DarvoApp.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ModuleStrings.h"
#include "fcs/display/data/FcsData.h"
#include "fcs/display/data/FcsMessages.h"
#include "fcs/display/data/IntervalList.h"
#include "fcs/display/document/FcsDocumentHost.h"
#include "fcs/display/document/FcsJob.h"
#include "fcs/display/document/FcsJobList.h"
#include "fcs/display/document/OleFcsDocument.h"
#include "fcs/display/document/RemainingOperationsDialog.h"
#include "fcs/display/objects/FcsMeasureParameters.h"
#include "platform/afx/FrameWnd.h"
#include "platform/afx/PrintInfo.h"
#include "platform/afx/View.h"
#include "platform/base/ThreadObject.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WinUser.h"

IMPLEMENT_DYNCREATE(CFcsDocument, CDocument)

namespace {

constexpr char kModifiedMark[] = " *";

// The length test keeps the pointer inside the text: a one-character title is never compared.
bool EndsWithMark(const CSafeString& text) {
  const int length = text.GetLength();
  return length >= 2 && std::strcmp(static_cast<const char*>(text) + length - 2, kModifiedMark) == 0;
}

}  // namespace

IFcsData* CFcsDocument::CDataLink::GetDataTarget() { return m_document.GetContainer(); }

// The data link is declared after the view manager, but both are constructed by the time this body
// runs, so its address can be handed over here.
CFcsDocument::CFcsDocument() { m_windows.Attach(this, &m_dataLink); }

CFcsDocument::~CFcsDocument() {
  // Closing the frames below must not delete the document a second time.
  m_bAutoDelete = FALSE;
  // Jobs are waited for first, because they reach the container and the windows through this
  // document.
  if (m_jobs) {
    m_jobs->WaitAll(m_root ? m_root->GetHostJobList() : nullptr);
    m_jobs.reset();
  }
  // A client may still hold the automation object, which can then outlive the document. It is
  // therefore unbound before the document gives up its own reference.
  if (m_automation) {
    m_automation->Unbind();
    m_automation->ExternalRelease();
    m_automation = nullptr;
  }
  if (m_container) {
    m_container->Release();  // a job may hold it on
    m_container = nullptr;
  }
  m_documentation.SetText("");
  m_printState.reset();
  m_windows.DestroyWindows();
}

int CFcsDocument::SetAutomationRoot(IFcsDocumentHost* root) {
  m_root = root;
  return 1;
}

CFcsData* CFcsDocument::GetContainer() {
  // A job thread and the main thread may both ask first; the lock makes sure that just one
  // container is made.
  std::lock_guard<std::mutex> hold(m_lock);
  if (!m_container) m_container = new (std::nothrow) CFcsData(&CFcsMeasureParameters::CreateForRun);
  return m_container;
}

void CFcsDocument::ReplaceContainer(CFcsData* fresh) {
  CFcsData* old = nullptr;
  {
    std::lock_guard<std::mutex> hold(m_lock);
    old = m_container;
    m_container = fresh;
  }
  // Released after the lock is left, so that no destructor runs under it. The refresh below must
  // also stay outside, as reading data goes through GetContainer, which takes the same
  // non-recursive lock.
  if (old) old->Release();
  m_windows.RefreshCurrentView();
}

// ---- made from a raw photon file ----

void CFcsDocument::MarkMadeFromRawData(const char* path) {
  std::lock_guard<std::mutex> hold(m_lock);
  m_origin = kFcsOriginRawDataFile;
  m_rawDataPath = path ? path : "";
}

void CFcsDocument::SetRawDataOptions(const FcsRawDataOptions& options) {
  std::lock_guard<std::mutex> hold(m_lock);
  m_rawDataOptions = options;
  m_hasRawDataOptions = TRUE;
}

BOOL CFcsDocument::GetRawDataSource(CSafeString& path, FcsRawDataOptions& options) const {
  std::lock_guard<std::mutex> hold(m_lock);
  // All three parts are needed, since the origin and path are set in one call and the options in
  // another, possibly later and from a job's thread.
  if (m_origin != kFcsOriginRawDataFile || m_rawDataPath.empty() || !m_hasRawDataOptions) return FALSE;
  options = m_rawDataOptions;
  return path.Assign(m_rawDataPath.c_str()) != 0;
}

int CFcsDocument::GetOrigin() const {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_origin;
}

BOOL CFcsDocument::ReloadRawData() {
  CSafeString path;
  FcsRawDataOptions options;
  if (!GetRawDataSource(path, options)) return FALSE;
  // Drops finished jobs first, so that the test below refuses only for a job that is still listed.
  GetFirstJob(TRUE);
  if (HasJobs()) return FALSE;
  return RouteCommand(kFcsCommandReloadRawData);
}

BOOL CFcsDocument::OpenWindow(int kind, BOOL activate) {
  if (!m_root) {
    ReportMessage(kMsgNoSessionRoot);
    return FALSE;
  }
  if (kind == 0) kind = kFcsViewCorrelation;
  // Off while the window is being made, so that a view going away during a failed creation does
  // not delete the document. It is switched on only after success.
  m_bAutoDelete = FALSE;
  // One frame per document: a second open shows the mode in it (an
  // unknown mode is reported by the frame's creation).
  const BOOL made = m_windows.GetFrames().empty() || kind < kFcsViewCorrelation || kind > kFcsViewDocumentation
                        ? m_windows.CreateDisplayFrame(kind, CFcsViewManager::kHostFrame, m_root->GetFrameOwner())
                        : m_windows.SwitchDisplayMode(kind, TRUE, FALSE);
  if (made) {
    RememberViewWindows();
    const std::vector<CFrameWnd*> frames = m_windows.GetFrames();
    if (activate && !frames.empty()) frames.back()->ActivateFrame();
  }
  m_root->MakeCurrentDocument(this);
  if (made) m_bAutoDelete = TRUE;
  return made;
}

// Unlike the destructor this keeps the list object, so further jobs can be attached afterwards.
void CFcsDocument::ReleaseJobs() {
  if (!m_jobs) return;
  m_jobs->WaitAll(m_root ? m_root->GetHostJobList() : nullptr);
}

void CFcsDocument::MakeCurrentDocument() {
  if (m_root) m_root->MakeCurrentDocument(this);
}

void CFcsDocument::DetachFrame(CFrameWnd* frame) {
  // The last view going would delete the document inside the detach.
  const BOOL autoDelete = m_bAutoDelete;
  // The old setting is back in place before the view list change is announced below, so the
  // deletion happens there, after the last use of a member.
  m_bAutoDelete = FALSE;
  m_windows.DetachFrame(frame);
  m_bAutoDelete = autoDelete;
  OnChangedViewList();  // may delete the document
}

// ---- jobs ----

BOOL CFcsDocument::AttachJob(CFcsJob* job) {
  if (!job) return FALSE;
  // Filled in under the job lock and acted on after it, because the display update takes that
  // non-recursive lock again to fetch the first job.
  BOOL gained = FALSE, lost = FALSE;
  {
    std::lock_guard<std::mutex> hold(m_jobLock);
    if (!m_jobs) {
      m_jobs.reset(new (std::nothrow) CFcsJobList);
      if (!m_jobs) {
        ReportMessage(kMsgFcsLowOnMemory);
        return FALSE;
      }
    }
    if (!m_jobs->Add(job, &gained, &lost)) return FALSE;
  }
  if (gained) {
    // A worker asks the main thread for the window work.
    if (yrel::platform::IsMainThread()) m_windows.JobDisplayBegun();
    else PostCommandToViews(kFcsCommandJobDisplay);
  }
  if (lost) PostToFirstView(kFcsCommandJobDisplay);
  return TRUE;
}

CFcsJob* CFcsDocument::FirstJob(BOOL dropFinished, BOOL acquire) {
  BOOL lost = FALSE;
  CFcsJob* job = nullptr;
  {
    std::lock_guard<std::mutex> hold(m_jobLock);
    if (!m_jobs) return nullptr;
    job = m_jobs->First(dropFinished ? &lost : nullptr);
    // The reference is taken while the lock is still held; otherwise another thread could drop the
    // job between finding it and keeping it.
    if (job && acquire) job->AddRef();
  }
  if (lost) PostToFirstView(kFcsCommandJobDisplay);
  return job;
}

// The pointer comes without a reference, so a caller that waits or serves messages uses
// AcquireFirstJob instead.
CFcsJob* CFcsDocument::GetFirstJob(BOOL dropFinished) { return FirstJob(dropFinished, FALSE); }

CFcsJob* CFcsDocument::AcquireFirstJob(BOOL dropFinished) { return FirstJob(dropFinished, TRUE); }

BOOL CFcsDocument::HasJobs() const {
  std::lock_guard<std::mutex> hold(m_jobLock);
  return m_jobs && m_jobs->Count() > 0;
}

void CFcsDocument::RequestStopFirstJob() {
  if (CFcsJob* job = GetFirstJob(FALSE)) job->RequestStop();
}

int CFcsDocument::StopFirstJob(DWORD timeoutMs) {
  CFcsJob* job = AcquireFirstJob(FALSE);
  if (!job) return 1;
  int answer = 1;
  // Only a job showing the scanning text is stopped here. Any other job is left running and just
  // asked whether it is done. The reference keeps the job alive through a stop that may last up to
  // the timeout.
  if (job->GetStatusTextId() == IDS_FCS_SCANNING) job->Stop(timeoutMs);
  else answer = job->IsDone() ? 1 : 0;
  job->Release();
  return answer;
}

// Runs on the main thread for command 1270. With no job, a finished one or one the views poll, the
// views are passed null. The reference is held until they have been notified.
void CFcsDocument::UpdateJobDisplay() {
  m_windows.RefreshProgressDisplay();
  IFcsJobStatus* job = AcquireFirstJobStatus();
  // A job the views poll reaches them at their timer's ticks.
  m_windows.NotifyMeasureProgress(job && !job->IsDone() && !job->IsViewPolling() ? job : nullptr);
  if (job) ReleaseJobStatus(job);
}

IFcsJobStatus* CFcsDocument::AcquireFirstJobStatus() {
  std::lock_guard<std::mutex> hold(m_jobLock);
  CFcsJob* job = m_jobs ? m_jobs->First() : nullptr;
  if (job) job->AddRef();
  return job;
}

// The count belongs to CFcsJob, not to the status interface, hence the cast back; null is ignored.
void CFcsDocument::ReleaseJobStatus(IFcsJobStatus* job) {
  if (auto* owned = dynamic_cast<CFcsJob*>(job)) owned->Release();
}

// ---- automation ----

IDispatch* CFcsDocument::GetAutomationObject() {
  // Made once and kept: the document holds its own reference until its destructor, and each caller
  // gets a further one.
  if (!m_automation) m_automation = new (std::nothrow) COleFcsDocument(this);
  return m_automation ? m_automation->GetIDispatch(TRUE) : nullptr;
}

void CFcsDocument::Reuse() {
  if (!m_root) return;
  CSafeString name;
  // Data set 0 must have a method name as well as parameters of the concrete class; if either is
  // missing, the same message appears and the current parameters stay as they are.
  if (!m_dataLink.GetMethodName(0, name) || name.IsEmpty()) {
    ReportMessage(kMsgNoMethodInformation);
    return;
  }
  auto* parameters = dynamic_cast<CFcsMeasureParameters*>(m_dataLink.GetMeasureParameters(0));
  if (!parameters) {
    ReportMessage(kMsgNoMethodInformation);
    return;
  }
  m_root->ReuseParameters(*parameters);
}

// ---- title and closing ----

void CFcsDocument::SetModifiedFlag(BOOL modified) {
  // The flag changes at once on the calling thread, while the title follows later when a worker
  // made the change.
  m_bModified = modified;
  if (yrel::platform::IsMainThread()) UpdateTitle();
  else PostCommandToViews(kFcsCommandModifiedFlag);
}

// Setting the title to itself is enough, because SetTitle adds or removes the mark according to
// the flag. The copy keeps the text valid while the stored title is replaced.
void CFcsDocument::UpdateTitle() {
  const CString current = GetTitle();
  SetTitle(current);
}

void CFcsDocument::SetTitle(LPCSTR title) {
  if (!title) {
    CDocument::SetTitle(title);
    return;
  }
  // Modified, "Data" becomes "Data *", and a second call leaves it so. Once unmodified, the star
  // is cut off, leaving "Data ", and the trim gives "Data". If a string operation fails, the title
  // is set as it was passed in.
  CSafeString shown;
  bool ok = shown.Assign(title) != 0;
  if (ok && IsModified()) {
    if (!EndsWithMark(shown)) ok = shown.Append(kModifiedMark) != 0;
  } else if (ok && shown.GetLength() > 0 && shown.GetAtFromEnd(0) == '*') {
    CSafeString unmarked;
    ok = shown.Left(unmarked, shown.GetLength() - 1) != 0;
    if (ok) {
      shown.TakeFrom(&unmarked);
      shown.TrimRight();
    }
  }
  CDocument::SetTitle(ok ? static_cast<const char*>(shown) : title);
}

// TRUE lets the closing go on, FALSE keeps the document open. Unmodified documents, and those
// whose root has the question switched off, close without asking.
BOOL CFcsDocument::SaveModified() {
  if (!IsModified()) return TRUE;
  if (m_root && !m_root->IsSaveModifiedBoxOnClose()) return TRUE;
  CSafeString name, pattern, question;
  bool ok = name.Assign(!GetPathName().IsEmpty() ? GetPathName() : GetTitle()) != 0;
  if (ok && EndsWithMark(name)) {
    CSafeString unmarked;
    // Takes off the two characters of the mark: "Data *" has 6, so the first 4, "Data", go into
    // the question.
    ok = name.Left(unmarked, name.GetLength() - 2) != 0;
    if (ok) name.TakeFrom(&unmarked);
  }
  if (ok && name.IsEmpty()) ok = LoadModuleString(IDS_FCS_UNTITLED, name);
  if (ok) ok = LoadModuleString(m_savePromptKind ? IDS_FCS_SAVE_CHANGES_IN : IDS_FCS_SAVE_DOCUMENT, pattern);
  if (ok) ok = question.Format(pattern, static_cast<const char*>(name)) != 0;
  // Without a question the user cannot decide, so the document stays open rather than losing its
  // changes.
  if (!ok) {
    ReportMessage(kMsgFcsLowOnMemory);
    return FALSE;
  }
  // The library's own box, as every box of it: the module's application
  // shows its message dialog (a library's own in a host).
  CDarvoApp* darvo = CDarvoApp::Current();
  CWinApp* app = darvo ? darvo : AfxGetApp();
  const int answer = app ? app->DoMessageBox(question, MB_YESNOCANCEL, 0) : MessageBoxA(nullptr, question, nullptr, MB_YESNOCANCEL);
  // Cancel stops the closing and No gives up the changes; any other answer goes on to save.
  switch (answer) {
    case IDCANCEL:
      return FALSE;
    case IDNO:
      return TRUE;
    default:
      break;
  }
  if (!RouteCommand(kFcsCommandSave)) return FALSE;
  // The document closes once the save has written it: closing stops its
  // jobs, and a stopped save loses the data. Waiting cancelled, it stays
  // open and the save goes on.
  while (CFcsJob* job = AcquireFirstJob(TRUE)) {
    yrel::fcs::CRemainingOperationsDialog wait;
    wait.RunModal(job);
    // Read before the release, which may free the job.
    const BOOL done = job->IsDone();
    job->Release();
    if (!done) return FALSE;
  }
  return TRUE;
}

void CFcsDocument::OnChangedViewList() {
  // Must come before the base call, after which the document may no longer exist.
  RememberViewWindows();
  CDocument::OnChangedViewList();  // may delete the document
}

void CFcsDocument::RememberViewWindows() {
  std::vector<HWND> windows;
  for (CView* view : m_viewList)
    if (HWND window = view->GetSafeHwnd()) windows.push_back(window);
  // The handles are gathered before the lock is taken, so it is held only for the swap.
  std::lock_guard<std::mutex> hold(m_lock);
  m_viewWindows.swap(windows);
}

// Posting returns at once, so a worker never waits for the main thread. A window destroyed since
// its handle was remembered is skipped.
void CFcsDocument::PostToWindows(const std::vector<HWND>& windows, UINT command) {
  for (HWND window : windows)
    if (IsWindow(window)) PostMessageA(window, WM_COMMAND, command, 0);
}

// On the main thread the list is brought up to date first; a worker gets a copy of what was last
// remembered, since it must not walk the views.
std::vector<HWND> CFcsDocument::ViewWindows() {
  if (yrel::platform::IsMainThread()) RememberViewWindows();
  std::lock_guard<std::mutex> hold(m_lock);
  return m_viewWindows;
}

void CFcsDocument::PostCommandToViews(UINT command) { PostToWindows(ViewWindows(), command); }

// One view is enough for a command the document itself handles: posted to several views, it would
// run once for each.
void CFcsDocument::PostToFirstView(UINT command) {
  const std::vector<HWND> windows = ViewWindows();
  if (!windows.empty()) PostToWindows({windows.front()}, command);
}

// ---- selection ranges ----

void CFcsDocument::SetSelectionRanges(const double* pairs, int count) {
  // The count is in pairs, so 10 means 20 numbers, start and end in turn.
  if (count != 10 || !pairs) return;
  std::copy(pairs, pairs + 20, m_ranges);
  double normalised[20];
  std::copy(pairs, pairs + 20, normalised);
  int kept = 20;
  NormalizeIntervals(normalised, kept);
  std::copy(normalised, normalised + kept, m_ranges);
  // Clears the places of dropped pairs: if 6 numbers are kept, indexes 0 to 5 hold three pairs and
  // 6 to 19 become 0.
  std::fill(m_ranges + kept, m_ranges + 20, 0.0);
}

void CFcsDocument::ClearSelectionRanges() { std::fill(m_ranges, m_ranges + 20, 0.0); }

void CFcsDocument::ShowSelectionRanges(BOOL enable) {
  // Without a diagram window nothing is shown, but the stored ranges remain.
  if (CFcsView* view = m_windows.GetDiagramWindow()) view->ShowSelectionRanges(m_ranges, 10, enable);
}

BOOL CFcsDocument::GetSelectedRange(double& start, double& end) {
  CFcsView* view = m_windows.GetDiagramWindow();
  return view ? view->GetMarkedRange(start, end) : FALSE;
}

// ---- commands ----

BOOL CFcsDocument::RouteCommand(UINT command, int first, int second) {
  // Jobs, saving and raw data reloading depend on the root's answer, so a missing root is reported
  // and counts as failure.
  if (!m_root) {
    ReportMessage(kMsgNoSessionRoot);
    return FALSE;
  }
  return m_root->RouteDocumentCommand(static_cast<FcsRoutedCommand>(command), this, first, second);
}

BOOL CFcsDocument::IsWriteToMethodAllowed() {
  if (!m_root) {
    ReportMessage(kMsgNoSessionRoot);
    return FALSE;
  }
  return m_root->IsWriteToMethodAllowed();
}

BOOL CFcsDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* handlerInfo) {
  // With handler info given, the framework only asks who would handle the command, so nothing may
  // be carried out; such queries go to the base class.
  if (nCode == CN_COMMAND && !handlerInfo) {
    switch (nID) {
      case kFcsCommandReuse:
        Reuse();
        return TRUE;
      case kFcsCommandJobDisplay:
        UpdateJobDisplay();
        return TRUE;
      case kFcsCommandCloseWindow: {
        CView* first = m_viewList.empty() ? nullptr : m_viewList.front();
        if (first && IsWindow(first->GetSafeHwnd()))
          if (CFrameWnd* frame = first->GetParentFrame()) PostMessageA(frame->GetSafeHwnd(), WM_SYSCOMMAND, SC_CLOSE, 0);
        return TRUE;
      }
      case kFcsCommandModifiedFlag:
        UpdateTitle();
        return TRUE;
      case kFcsCommandHideWindows:
      case kFcsCommandShowWindows:
        for (CFrameWnd* frame : m_windows.GetFrames())
          if (IsWindow(frame->GetSafeHwnd()))
            ShowWindow(frame->GetSafeHwnd(), nID == kFcsCommandHideWindows ? SW_HIDE : SW_SHOW);
        // Shown again after a file was read into the data: the view reloads.
        if (nID == kFcsCommandShowWindows) m_windows.RefreshCurrentView();
        return TRUE;
      case kFcsCommandStopJob:
        RequestStopFirstJob();
        return TRUE;
      case kFcsCommandSave:
      case kFcsCommandExport:
        // The result is not passed on: TRUE here means that the command was handled, not that the
        // save or export succeeded.
        RouteCommand(nID);
        return TRUE;
      default:
        break;
    }
  }
  return CDocument::OnCmdMsg(nID, nCode, pExtra, handlerInfo);
}

// Null without a root, which leaves the option query chain with no next node.
IFcsOptionQuery* CFcsDocument::GetNext() { return m_root ? m_root->GetOptionQuery() : nullptr; }
