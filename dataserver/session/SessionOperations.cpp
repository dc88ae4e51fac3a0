/*
 * Starts, follows and ends the session's scans and camera acquisitions, and owns the modeless
 * dialogs that belong to them. The scan entry points all lead into Start, which ends the camera
 * job, replaces the previous scan job and makes the destination the current document; the camera
 * driver starts share StartCamera in the same way. Each job member holds one reference, given up
 * when the job is stopped or replaced or the session ends. The last scan destination is a bare
 * pointer without a reference, so it is tested with IsLiveWindow before it is used.
 */
#include "dataserver/session/SessionOperations.h"

#include <algorithm>
#include <new>

#include "dataserver/calc/DeconvolutionJob.h"
#include "dataserver/calc/ImageOperationDialog.h"
#include "dataserver/camera/CameraDialog.h"
#include "dataserver/camera/FrameGrabberJob.h"
#include "dataserver/camera/PhotometricsCamera.h"
#include "dataserver/session/CameraGrabJob.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/session/DarvoSessionRoot.h"
#include "dataserver/session/ScanJob.h"
#include "platform/base/Clock.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinUser.h"

namespace {
constexpr DWORD kMsgNoSession = 3280;
constexpr DWORD kMsgInvalidScanParameter = 3322;
constexpr LONG kLineScanDisplayMode = 19;

// Serves the main thread's queue (a job may wait for a box or a posted
// notice) until `done` holds, for up to 5 s; whether it held.
template <class Done>
bool ServeQueueUntil(Done done) {
  // 500 rounds of 10 ms make the 5 s; time spent in the dispatched messages comes on top. Those
  // messages can run other session code, so a caller must expect the session's state to have moved
  // on when this returns.
  for (int poll = 0; poll < 500; ++poll) {
    if (done()) return true;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    // Asked again after the messages, because one of them may have met the condition and the sleep
    // would then be wasted.
    if (!done()) Sleep(10);
  }
  return done();
}
}  // namespace

CSessionOperations::~CSessionOperations() {
  // The camera job is asked to stop and let go without waiting.
  if (m_pCameraJob) {
    m_pCameraJob->RequestStop();
    m_pCameraJob->Release();
  }
  m_pCameraJob = nullptr;
  if (m_pScanJob) m_pScanJob->Release();
  m_pScanJob = nullptr;
  m_camera.reset();
  CloseAllDialogs();
  // The deconvolution server kept across runs ends with the session that
  // ran them, not with the process.
  ReleaseSharedDeconvolutionServer();
}

int CSessionOperations::StopCameraJob() {
  if (!m_pCameraJob) return 0;
  m_pCameraJob->RequestStop();
  // The job may need this thread's messages to finish, so the queue is served instead of blocking.
  // The wait is bounded: when it runs out, the reference is given up below although the job has
  // not finished.
  ServeQueueUntil([this] { return m_pCameraJob->IsFinished(); });
  const int result = static_cast<int>(m_pCameraJob->Release());
  m_pCameraJob = nullptr;
  return result;
}

CRecordingDocument* CSessionOperations::StartCamera(CFrameGrabber* driver, int mode) {
  if (!CheckSession()) return nullptr;
  // The old acquisition has to end before a new one starts. This also leaves m_pCameraJob null,
  // which is what the failure exits below rely on.
  StopCameraJob();
  COleRecording* recording = m_root->EnsureSessionRecording();
  // A running scan is halted so that the scanner and the camera do not both work for the session
  // at once.
  if (recording) recording->Halt();
  CRecordingDocument* target = m_root->GetRecordingDocument(nullptr, TRUE);
  auto* job = new (std::nothrow) CFrameGrabberJob();
  if (!job) {
    ReportMessage(kMsgLowOnMemory);
    return nullptr;
  }
  // The target goes in by address, so the job may put another document in its place; the value
  // after the start is the one made current and returned.
  const BOOL started = mode == CFrameGrabberJob::kSingle ? job->StartSingle(this, &target, recording, driver)
                                                          : job->StartContinuous(this, &target, recording, driver);
  if (!started) {
    job->Release();
    m_root->RefreshCurrentDocument();
    return nullptr;
  }
  m_pCameraJob = job;
  m_root->SetCurrentDocument(target);
  m_root->RefreshCurrentDocument();
  return target;
}

CRecordingDocument* CSessionOperations::StartCameraSingle(CFrameGrabber* driver) {
  return StartCamera(driver, CFrameGrabberJob::kSingle);
}

CRecordingDocument* CSessionOperations::StartCameraContinuous(CFrameGrabber* driver) {
  return StartCamera(driver, CFrameGrabberJob::kContinuous);
}

CRecordingDocument* CSessionOperations::CreateGrabDocument() {
  return m_root ? m_root->NewRecordingDocument() : nullptr;
}

// Without a session root the number is 0.
LONG CSessionOperations::TakeDocumentNumber() { return m_root ? m_root->NextScanNumber() : 0; }

void CSessionOperations::PostGrabNotice(LONG) {
  // The end of a grab has no post-scan steps: the windows follow it as a
  // job that progressed.
  if (m_root) m_root->PostJobProgressNotice();
}

void CSessionOperations::PostFrameNotice() {
  if (m_root) m_root->PostJobProgressNotice();
}

int CSessionOperations::CameraDialog() {
  if (!CheckSession()) return 0;
  // There is one camera dialog at a time: an open one is brought to the front and counts as
  // success.
  if (ActivateDialogOfClass(RUNTIME_CLASS(CCameraDialog))) return 1;
  auto* dialog = new (std::nothrow) CCameraDialog();
  // Registration comes last, so a failure at any step leaves nothing in the dialog list. The
  // dialog is then still owned here: its window, if it got one, is destroyed before the object is
  // deleted.
  if (!dialog || !dialog->ShowModeless(this) || !dialog->m_hWnd || !AddDialog(dialog)) {
    if (dialog && dialog->m_hWnd) dialog->DestroyWindow();
    delete dialog;
    ReportMessage(kMsgLowOnMemory);
    return 0;
  }
  return 1;
}

int CSessionOperations::CameraControl() {
  if (!CheckSession()) return 0;
  if (!m_camera) {
    // The camera stays in a local until Load has succeeded. After a failed load m_camera is still
    // null, and the next call tries again; after a good one the same camera serves later calls.
    auto camera = std::make_unique<CPhotometricsCamera>();
    BOOL loaded;
    {
      // The inner block ends the wait cursor before a message can be shown.
      CWaitCursor wait;
      loaded = camera->Load();
    }
    if (!loaded) {
      ReportMessage(kMsgLowOnMemory);
      return 0;
    }
    m_camera = std::move(camera);
  }
  if (ActivateDialogOfClass(RUNTIME_CLASS(CPhotometricsDialog))) return 1;
  auto* dialog = new (std::nothrow) CPhotometricsDialog();
  if (!dialog || !dialog->Show(this) || !AddDialog(dialog)) {
    if (dialog && dialog->m_hWnd) dialog->DestroyWindow();
    delete dialog;
    ReportMessage(kMsgLowOnMemory);
    return 0;
  }
  return 1;
}

double CSessionOperations::GetObjectiveMagnification() {
  return m_root ? m_root->ReadObjectiveMagnification() : 0.0;
}

CRecordingDocument* CSessionOperations::GrabCamera(const DezirevSettings& settings, BOOL focus, BOOL newWindow) {
  if (!CheckSession()) return nullptr;
  auto* job = new (std::nothrow) CCameraGrabJob();
  if (!job) {
    ReportMessage(kMsgOutOfMemory);
    return nullptr;
  }
  // For a new window the target starts as null and Prepare is left to supply the document;
  // otherwise the root's recording document is offered for reuse.
  CRecordingDocument* target = newWindow ? nullptr : m_root->GetRecordingDocument(nullptr, TRUE);
  COleRecording* recording = m_root->EnsureSessionRecording();
  // m_camera is null until CameraControl has loaded it, so the job can be handed no camera here.
  const BOOL prepared = job->Prepare(m_root, &target, recording, m_camera.get(), &settings, focus,
                                      GetObjectiveMagnification());
  // The reference is given up whether or not Prepare succeeded, and no member keeps this job.
  // StopCameraJob therefore does not reach it, and a job that works on after Prepare needs a
  // reference of its own.
  job->Release();
  if (!prepared) return nullptr;
  m_root->SetCurrentDocument(target);
  return target;
}

void CSessionOperations::GrabCameraImage(const DezirevSettings& settings, BOOL focus) {
  GrabCamera(settings, focus, FALSE);
}

void CSessionOperations::GrabCameraImageNew(const DezirevSettings& settings, BOOL focus) {
  GrabCamera(settings, focus, TRUE);
}

void CSessionOperations::ExposeLight(const DezirevSettings& settings) {
  // Without a camera loaded by CameraControl the request is dropped silently.
  if (m_camera) m_camera->ExposeLightReference(&settings);
}

// TRUE passes ownership to the list, which ends it with delete, so the dialog must come from new.
// On FALSE it still belongs to the caller. Running out of memory is turned into FALSE to give
// callers a single failure path.
BOOL CSessionOperations::AddDialog(CDialog* dialog) {
  if (!dialog) return FALSE;
  try {
    m_dialogs.push_back(dialog);
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  return TRUE;
}

BOOL CSessionOperations::RemoveDialog(CDialog* dialog) {
  const auto it = std::find(m_dialogs.begin(), m_dialogs.end(), dialog);
  if (!dialog || it == m_dialogs.end()) return FALSE;
  // Taken out of the list before its window is destroyed, so that code run by the destruction no
  // longer finds it there. After TRUE the pointer is dead.
  m_dialogs.erase(it);
  if (dialog->m_hWnd) dialog->DestroyWindow();
  delete dialog;
  return TRUE;
}

void CSessionOperations::UpdateDialogs() {
  // A copy is walked, because a dialog's reaction may add to or remove from the list.
  const std::vector<CDialog*> dialogs = m_dialogs;
  for (CDialog* dialog : dialogs)
    if (auto* operation = DYNAMIC_DOWNCAST(CImageOperationDialog, dialog)) operation->OnRecordingsChanged();
}

// The class must match exactly: a dialog of a derived class is not found. One that has lost its
// window is passed over even though it is still in the list.
CDialog* CSessionOperations::ActivateDialogOfClass(const CRuntimeClass* runtimeClass) {
  for (CDialog* dialog : m_dialogs)
    if (dialog->m_hWnd && dialog->GetRuntimeClass() == runtimeClass) {
      ::BringWindowToTop(dialog->m_hWnd);
      return dialog;
    }
  return nullptr;
}

void CSessionOperations::CloseAllDialogs() {
  std::vector<CDialog*> dialogs;
  // The list is emptied before the first window goes. A RemoveDialog called while a dialog closes
  // then finds nothing and returns FALSE, and no dialog is deleted twice.
  dialogs.swap(m_dialogs);
  for (CDialog* dialog : dialogs) {
    if (dialog->m_hWnd) dialog->DestroyWindow();
    delete dialog;
  }
}

BOOL CSessionOperations::CheckSession() const {
  if (m_root) return TRUE;
  ReportInternalError(kMsgNoSession);
  return FALSE;
}

BOOL CSessionOperations::IsLiveWindow(CRecordingDocument* window) const {
  return m_root && window && m_root->IsValidRecordingDocument(window);
}

CRecordingDocument* CSessionOperations::Start(Entry entry, CRecordingDocument* window, COleRecording* recording,
                                              BOOL visible, LONG order) {
  if (!CheckSession()) return nullptr;
  // Every scan start ends the camera's acquisition first, also one that
  // then finds nothing to scan.
  StopCameraJob();
  // A scan still running keeps its job: its end must still be handled.
  if (!recording || recording->IsScanning()) return nullptr;
  // Reached only when the given recording is not scanning, so the old job can be let go; a
  // finished job is kept until this point.
  if (m_pScanJob) m_pScanJob->Release();
  m_pScanJob = nullptr;
  CScanJob* job = new (std::nothrow) CScanJob();
  if (!job) {
    ReportMessage(kMsgLowOnMemory);
    return nullptr;
  }
  CRecordingDocument* destination = nullptr;
  // visible matters only to the single and continuous starts, and order only to the automatic
  // brightness and contrast start; the other entries ignore both.
  switch (entry) {
    case kSingle: destination = job->StartSingle(m_root, window, recording, visible); break;
    case kContinuous: destination = job->StartContinuous(m_root, window, recording, visible); break;
    case kAutoBC: destination = job->StartAutoBrightnessContrast(m_root, window, recording, order); break;
    case kFast: destination = job->StartFast(m_root, window, recording); break;
    case kSelectHorizontal: destination = job->StartPlaneSelectHorizontal(m_root, window, recording); break;
    case kSelectPoint: destination = job->StartPlaneSelectPoint(m_root, window, recording); break;
    case kSelectRange: destination = job->StartVerticalPlaneSelectRange(m_root, window, recording); break;
    case kMeanOfRois: destination = job->StartMeanOfRois(m_root, window, recording); break;
    case kReadBack: destination = job->StartReadBack(m_root, window, recording); break;
  }
  // Stored even when null: a start that fails also forgets the previous scan's window, and
  // GetLastScanDestination then returns null.
  m_pLastScanDestination = destination;
  if (!destination) {
    // m_pScanJob is still null here, so after a failed start IsScanning answers FALSE.
    job->Release();
    return nullptr;
  }
  m_pScanJob = job;
  // The destination is made current before the dialogs are told, so a dialog that asks for the
  // current document gets the new one.
  m_root->SetCurrentDocument(destination);
  UpdateDialogs();
  return destination;
}

CRecordingDocument* CSessionOperations::StartScan(CRecordingDocument* window, COleRecording* recording,
                                                  BOOL visible) {
  return Start(kSingle, window, recording, visible, 0);
}

CRecordingDocument* CSessionOperations::StartScanMeanOfRois(CRecordingDocument* window, COleRecording* recording) {
  return Start(kMeanOfRois, window, recording, TRUE, 0);
}

CRecordingDocument* CSessionOperations::StartReadBackScan(CRecordingDocument* window, COleRecording* recording) {
  return Start(kReadBack, window, recording, TRUE, 0);
}

CRecordingDocument* CSessionOperations::StartContinuousScan(CRecordingDocument* window, COleRecording* recording,
                                                            BOOL visible) {
  return Start(kContinuous, window, recording, visible, 0);
}

CRecordingDocument* CSessionOperations::StartAutoBC(CRecordingDocument* window, COleRecording* recording,
                                                    LONG order) {
  return Start(kAutoBC, window, recording, TRUE, order);
}

CRecordingDocument* CSessionOperations::StartFastScan(CRecordingDocument* window, COleRecording* recording) {
  return Start(kFast, window, recording, TRUE, 0);
}

CRecordingDocument* CSessionOperations::ScanPlaneAndSelectHorizontal(CRecordingDocument* window,
                                                                     COleRecording* recording) {
  return Start(kSelectHorizontal, window, recording, TRUE, 0);
}

CRecordingDocument* CSessionOperations::ScanPlaneAndSelectPoint(CRecordingDocument* window,
                                                                COleRecording* recording) {
  return Start(kSelectPoint, window, recording, TRUE, 0);
}

CRecordingDocument* CSessionOperations::ScanVerticalPlaneAndSelectRange(CRecordingDocument* window,
                                                                        COleRecording* recording) {
  return Start(kSelectRange, window, recording, TRUE, 0);
}

CRecordingDocument* CSessionOperations::NewScanWindow(COleRecording* recording, LONG displayMode) {
  if (!CheckSession()) return nullptr;
  return CScanJob::CreateScanWindow(m_root, recording, displayMode, TRUE);
}

CRecordingDocument* CSessionOperations::MakeNewImageDocument(LONG x, LONG y, LONG z, LONG t, LONG channels,
                                                             LONG dataType, LONG displayMode, BOOL visible) {
  if (!CheckSession()) return nullptr;
  return CScanJob::MakeImageDocument(m_root, x, y, z, t, channels, dataType, displayMode, visible);
}

CRecordingDocument* CSessionOperations::MakeNewLinescanImageDocument(LONG x, LONG z, LONG t, LONG channels,
                                                                     LONG dataType, BOOL visible) {
  if (!CheckSession()) return nullptr;
  CRecordingDocument* document =
      CScanJob::MakeImageDocument(m_root, x, 1, z, t, channels, dataType, kLineScanDisplayMode, visible);
  // The creation call takes a display mode but no kind, so the kind is set afterwards. The image
  // has one line per frame: x = 512 and t = 100 give 100 frames of 512 by 1.
  if (document) document->SetKindLineScan();
  return document;
}

int CSessionOperations::SetMarker(COleRecording* recording, LONG markerNumber) {
  if (!CheckSession()) return 0;
  if (!recording) {
    ReportInternalError(kMsgInvalidScanParameter);
    return 0;
  }
  // No running scan is an ordinary case and gives 0 without a report, while a missing recording or
  // a destination that has closed is reported as an invalid parameter.
  if (!recording->IsScanning()) return 0;
  if (!IsLiveWindow(m_pLastScanDestination)) {
    ReportInternalError(kMsgInvalidScanParameter);
    return 0;
  }
  return CScanJob::PlaceMarker(m_pLastScanDestination, recording, markerNumber);
}

// The job pointer outlives its scan, so having a job is not enough; it must also be unfinished.
BOOL CSessionOperations::IsScanning() const { return m_pScanJob && !m_pScanJob->IsFinished(); }

CRecordingDocument* CSessionOperations::GetLastScanDestination() const {
  return IsLiveWindow(m_pLastScanDestination) ? m_pLastScanDestination : nullptr;
}

BOOL CSessionOperations::AwaitGrabbedScanEnd(CRecordingDocument* window) {
  // Waits only for the scan that fills this very window and has already grabbed everything; in any
  // other case the answer is FALSE at once, without serving the queue.
  if (!m_root || !m_pScanJob || !window || m_pScanJob->GetDestination() != window || !m_pScanJob->HasGrabbedAll())
    return FALSE;
  // Held: what the queue serves may start the next scan, which lets it go.
  CScanJob* job = m_pScanJob;
  job->AddRef();
  // A finished job is not the whole end: its end notices reach this thread through the queue and
  // must have been handled too. FALSE here means that the time ran out first.
  const bool ended = ServeQueueUntil([&] { return job->IsFinished() && m_root->PendingScanEndNotices() == 0; });
  job->Release();
  return ended;
}

int CSessionOperations::OnScanEndEvent(COleRecording* recording) {
  // A window closed during the scan is forgotten here, and the job is then given a null
  // destination. Without a job there is nothing left to handle and the answer is 1.
  if (!IsLiveWindow(m_pLastScanDestination)) m_pLastScanDestination = nullptr;
  if (!m_pScanJob) return 1;
  return m_pScanJob->OnScanEndEvent(m_pLastScanDestination, recording);
}

int CSessionOperations::ApplyScanResult(COleRecording* recording) {
  // A closed destination gives 0 without a report, and the result is not applied.
  if (!IsLiveWindow(m_pLastScanDestination)) return 0;
  return CScanJob::ApplyScanResult(m_pLastScanDestination, recording);
}
