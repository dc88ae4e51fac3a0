// What a recording document does for scans into it: its job list, the
// display prepared for a live scan, and the reuse of its scan parameters.
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ModuleStrings.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/document/RecordingSession.h"
#include "dataserver/document/JobList.h"
#include "platform/afx/View.h"
#include "platform/base/Utf8.h"

namespace {
constexpr DWORD kMsgNoScanParameters = 3398;       // "No scan parameter infomation."
constexpr DWORD kMsgNotScanParameters = 3239;      // "There is no scan parameter infomation for the image.\nImported file?"
constexpr UINT kCmdScanJobsChanged = 1771;
constexpr UINT kStrScanning = 4051;

// The modes whose views show the samples as a scan fills them.
bool ShowsLiveSamples(int viewMode) {
  switch (viewMode) {
    case kViewModeXY:
    case kViewModeXY22:
    case kViewModeXY23:
    case kViewModeXT:
    case kViewModeTX:
    case kViewModeSplitXT:
    case kViewModeSplitTX:
    case kViewModeSplitXY:
    case kViewModeGallery:
    case kViewModeHistogram:
    case kViewModeScanMeanOfRoi:
    case kViewModeLinescan:
    case kViewModeLineSelect:
    case kViewModePointScan:
      return true;
    default:
      return false;
  }
}

// Scan mode names are compared without regard to case, so "stack" matches "Stack".
bool ModeIs(const CSafeString& mode, const char* name) {
  return yrel::platform::EqualNoCaseUtf8(static_cast<const char*>(mode), name);
}
}  // namespace

// Picks one of three actions from the mode shown when the scan starts. Lambda mean goes to the
// gallery, a mode that does not follow scans goes to XY, and a mode that follows them stays,
// refreshed only if it shows live samples. A following mode outside that list is left as it is.
void CRecordingDocument::PrepareDisplayForScan() {
  const int mode = m_viewManager.GetMode();
  if (mode == kViewModeLambdaMean) SwitchDisplayMode(eDisplayModeGallery, 0);
  else if (!CRecordingViewManager::FollowsScan(mode)) SwitchDisplayMode(eDisplayModeXY, 0);
  else if (ShowsLiveSamples(mode)) m_viewManager.RefreshAfterScanStart();
  // The mode is read again because SwitchDisplayMode may have changed it above.
  if (m_viewManager.GetMode() != kViewModeTopography) m_viewManager.RefreshSecondDisplay();
  m_viewManager.FireImageWindowEvent(kImageWindowDisplaySwitched, 0);
}

// Posted rather than sent, so the command is handled later from the message queue and not inside
// the job call that noticed the change. Without a first view that has a window, nothing is posted.
void CRecordingDocument::PostScanJobsChanged() {
  if (!m_viewList.empty() && m_viewList.front()->m_hWnd)
    m_viewList.front()->PostMessage(WM_COMMAND, kCmdScanJobsChanged, 0);
}

// Returns 1 when the list took the job, 0 when memory ran out or the list refused it. The list is
// made with the first job, using nothrow so that a failed allocation arrives as null and can be
// reported.
int CRecordingDocument::AddScanJob(IBackgroundJob* job) {
  if (!m_pScanJobs) m_pScanJobs = new (std::nothrow) CJobList;
  if (!m_pScanJobs) {
    ReportMessage(kMsgLowOnMemory);
    return 0;
  }
  // Add sets the two flags independently, so one call can both prepare the display and announce an
  // ended job. They are looked at only after Add succeeded.
  BOOL started = FALSE, ended = FALSE;
  if (!m_pScanJobs->Add(job, &started, &ended)) return 0;
  if (started) PrepareDisplayForScan();
  if (ended) PostScanJobsChanged();
  return 1;
}

// More than a getter: asking for the first job can reveal that one has ended, and the first view
// is then told. The notice is held back while the job now first is a live display.
// IsLiveScanRunning and StopScanningJob come through here and can post it too.
IBackgroundJob* CRecordingDocument::GetCurrentScanJob() {
  if (!m_pScanJobs) return nullptr;
  BOOL ended = FALSE;
  IBackgroundJob* job = m_pScanJobs->FirstJob(&ended);
  if (ended && !(job && job->IsLiveDisplay())) PostScanJobsChanged();
  return job;
}

BOOL CRecordingDocument::IsLiveScanRunning() {
  IBackgroundJob* job = GetCurrentScanJob();
  return job && job->IsLiveDisplay();
}

// Stops the current job only if its name is the module's scanning string. Returns 1 when there is
// no job or Stop was called, whatever Stop achieved within the timeout; for a job of another name
// it returns 1 only if that job has finished.
int CRecordingDocument::StopScanningJob(DWORD timeout) {
  IBackgroundJob* job = GetCurrentScanJob();
  if (!job) return 1;
  const char* scanning = FindModuleString(kStrScanning);
  const char* name = job->GetName();
  // Both pointers are tested first because a string_view must not be built from null.
  if (scanning && name && std::string_view(name) == scanning) {
    job->Stop(timeout);
    return 1;
  }
  return job->IsFinished() ? 1 : 0;
}

void CRecordingDocument::RequestStopFirstJob() {
  if (m_pScanJobs) m_pScanJobs->RequestStopFirst();
}

// The document's list is gone afterwards, and the cleared pointer lets AddScanJob start a new one.
// Without a session there is no list to hand over to, and null is passed.
void CRecordingDocument::HandOverScanJobs() {
  if (!m_pScanJobs) return;
  m_pScanJobs->WaitAllOrHandOver(m_pSession ? m_pSession->GetJobList() : nullptr);
  delete m_pScanJobs;
  m_pScanJobs = nullptr;
}

void CRecordingDocument::OnReuseScanParameters() {
  if (!m_pSession || !m_pSession->AcceptsReuseRequest()) return;
  CImageDataStore* store = m_stores[0];
  COleRecording* recording = nullptr;
  // From here on the function holds a reference to the recording, and each later return has to
  // release it.
  if (!store || !store->GetRecording(&recording)) {
    ReportInternalError(kMsgNoScanParameters);
    return;
  }
  if (!recording->HasTrackOne()) {
    recording->Release();
    ReportUserInputError(kMsgNotScanParameters);
    return;
  }
  const CSafeString mode = recording->GetScanMode();
  const bool timeSeries = recording->GetTimeSeries() != 0;
  struct Use {
    bool used;
    ReusedFeature feature;
  };
  // All rows are worked out before the session is asked anything, and the row order is the order
  // of asking. A "Stack" time series with a mode 2 sampling number of 2 and nothing else special
  // asks for kTimeSeries, kStackTimeSeries and kMode2Sampling. The first refusal ends the reuse
  // with nothing taken over.
  const Use uses[] = {
      {ModeIs(mode, "MeanOfRoi") || ModeIs(mode, "StackMeanOfRoi"), ReusedFeature::kMeanOfRoiMode},
      {timeSeries, ReusedFeature::kTimeSeries},
      {timeSeries && recording->HasBleachTrackWithRegions(), ReusedFeature::kBleachTrackWithRegions},
      {timeSeries && ModeIs(mode, "Stack"), ReusedFeature::kStackTimeSeries},
      {ModeIs(mode, "ZScan") && ModeIs(recording->GetSpecialScanMode(), "OnTheFly"), ReusedFeature::kZScanOnTheFly},
      {recording->HasSeveralImagingTracks() != 0, ReusedFeature::kSeveralImagingTracks},
      {recording->GetScanDirection() != 0, ReusedFeature::kScanDirection},
      {recording->GetUseROIs() != 0, ReusedFeature::kRegionsOfInterest},
      {recording->GetMode2Method2SamplingNumber() != 1, ReusedFeature::kMode2Method2Sampling},
      {recording->GetMode2SamplingNumber() != 1, ReusedFeature::kMode2Sampling},
      {recording->CountRatioChannels() >= 1, ReusedFeature::kRatioChannels},
  };
  for (const Use& use : uses)
    if (use.used && !m_pSession->AcceptsReusedFeature(use.feature)) {
      recording->Release();
      return;
    }
  // The session's current recording takes them over (through the session's
  // end of the link).
  m_xCurrentRecordingLink.TakeOverRecording(reinterpret_cast<LinkWord>(recording));
  recording->Release();
}
