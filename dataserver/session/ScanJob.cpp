#include "dataserver/session/ScanJob.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "dataserver/document/RecordingDocument.h"
#include "dataserver/foundation/DarvoException.h"
#include "dataserver/foundation/FileHelpers.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ModuleStrings.h"
#include "dataserver/image/ImageDataBridge.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/RecordingTimeLine.h"
#include "dataserver/overlay/ChannelColorTable.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/parameters/OleTrack.h"
#include "dataserver/session/DarvoSessionRoot.h"
#include "dataserver/session/ScanProgressText.h"
#include "dataserver/session/ScanStoreLayout.h"
#include "dataserver/session/SessionOperations.h"
#include "interfaces/scan/OldRastrion.h"
#include "interfaces/scan/YrelRastrion.h"
#include "platform/afx/FrameWnd.h"
#include "platform/base/Clock.h"
#include "platform/base/Utf8.h"
#include "platform/win/WinUser.h"

namespace {
constexpr UINT kStrScanning = 4051;
constexpr UINT kStrUnnamed = 4236;
constexpr char kOffLineMark[] = " OFF LINE";
constexpr DWORD kMsgInvalidChannels = 3276;
constexpr DWORD kMsgInvalidScanParameter = 3322;
constexpr DWORD kMsgNoScanParameters = 3398;
constexpr DWORD kMsgNoHardware = 3380;
constexpr DWORD kMsgNoChannel = 3379;
constexpr DWORD kMsgInvalidThreadInfo = 3430;
constexpr DWORD kMsgNoHardwareForDisplay = 3432;
constexpr DWORD kMsgCannotCreateWindow = 3227;
constexpr DWORD kMsgNoSession = 3280;
constexpr DWORD kMsgInvalidNewWindow = 3295;
constexpr DWORD kMsgAddressSpace = 4390;
constexpr DWORD kMsgCannotStartGrab = 3477 | kMessageAppendSystemText;
constexpr LONG kEndlessRepetitions = 2147483647;
constexpr LONG kEventScanEnd = 8;
constexpr LONG kEventAutoBCEnd = 10;
constexpr int kPollMs = 20;
constexpr int kEndPolls = 30;
constexpr int kEndPollMs = 100;

bool ModeIs(COleRecording* recording, const char* mode) {
  return yrel::platform::EqualNoCaseUtf8(static_cast<const char*>(recording->GetScanMode()), mode);
}

template <class T>
void ReleaseInto(T*& object) {
  if (object) object->Release();
  object = nullptr;
}

// A new bridge of the store bound as the controller's destination slot; a
// store of floats is a regions' table. Null after reporting.
CImageDataBridge* BindStore(COleRecording* recording, LONG slot, CImageDataStore* store) {
  CImageDataBridge* bridge = nullptr;
  if (FAILED(CreateImageDataBridge(&bridge)) || !bridge) {
    ReportOutOfMemory();
    return nullptr;
  }
  bridge->AddRef();
  bridge->SetStore(store);
  const BOOL table = store->GetGeometry().GetChannelDataType(0) == 5;
  if (!recording->SetDestinationImage(slot, table, static_cast<IImageDataProvider*>(bridge))) {
    bridge->Release();
    ReportSystemResourcesError(kMsgAddressSpace);
    return nullptr;
  }
  return bridge;
}

bool IsMeanOfRois(COleRecording* recording) { return ModeIs(recording, "MeanOfRoi") || ModeIs(recording, "StackMeanOfRoi"); }

// A new window in a mode of the display part (2 the single image, 19 the
// line scan); 0 picks the data's default. A client may keep it hidden.
int ShowInMode(CRecordingDocument* document, LONG mode, BOOL visible) {
  const DWORD flags = visible ? 0 : CRecordingDocument::kSwitchHidden;
  return mode == 0 ? document->SwitchDisplayMode(0, flags) : document->SwitchViewMode(static_cast<int>(mode), flags);
}
}  // namespace

// ---- the job list's and the views' part ----

BOOL CScanJob::TakeNewData() { return m_reports.exchange(0) > 0 ? TRUE : FALSE; }

BOOL CScanJob::GetScanProgress(ScanProgressReport* report) {
  if (!report) return FALSE;
  report->kind = 1;
  report->line = m_y.load();
  report->plane = m_z.load();
  report->time = m_time.load();
  report->pass = 0;  // the channels are scanned together
  return TRUE;
}

// ---- the job ----

CScanJob::CScanJob() {
  SetName(FindModuleString(kStrScanning));
  m_display = TRUE;
  m_stopAtExit = TRUE;
}

CScanJob::~CScanJob() {
  ReleaseInto(m_progressStore);
  ReleaseInto(m_liveImage);
  ReleaseInto(m_bridge);
  ReleaseInto(m_imageBridge);
  ReleaseInto(m_rastrion);
  ReleaseInto(m_oldRastrion);
  ReleaseInto(m_recording);
}

int CScanJob::NewWindowMode(Type type, COleRecording* recording) {
  switch (type) {
    case kPlaneSelectHorizontal: return 22;
    case kVerticalPlaneSelectRange: return 23;
    case kMeanOfRois: return 17;
    case kReadBack: return 20;
    case kPlaneSelectPoint: return 29;
    default: break;
  }
  const bool timeSeries = recording->GetTimeSeries() != 0;
  if (recording->GetSpectralScanInfo(nullptr, nullptr, nullptr) && !ModeIs(recording, "LineSelect")) return 10;
  if ((ModeIs(recording, "Line") || ModeIs(recording, "Point")) && timeSeries) return 3;
  if (ModeIs(recording, "Line") || ModeIs(recording, "ReadBack") || ModeIs(recording, "LineSelect")) return 20;
  if (ModeIs(recording, "Point")) return 25;
  return 2;
}

int CScanJob::MainStoreKind(COleRecording* recording) {
  const bool timeSeries = recording->GetTimeSeries() != 0;
  if (ModeIs(recording, "MeanOfRoi") || ModeIs(recording, "StackMeanOfRoi")) return kImageKindMeanOfRoi;
  if (ModeIs(recording, "Line")) return kImageKindLineScan;
  if (ModeIs(recording, "Point")) return kImageKindPointScan;
  if (timeSeries) {
    if (ModeIs(recording, "ZScan")) return kImageKindLineTimeSeries;
    if (ModeIs(recording, "Stack")) return kImageKindStackTimeSeries;
    return kImageKindFrameTimeSeries;
  }
  if (ModeIs(recording, "LineSelect")) return kImageKindLineScan;
  if (ModeIs(recording, "ZScan")) return kImageKindZScan;
  return kImageKindFrame;
}

namespace {
// The scan's end lets go of everything its start held.
void ReleaseHolds(COleRecording* recording) {
  recording->SetHoldFlags(COleRecording::kAllHoldFlags, FALSE);
  recording->SetTracksKeepSpeed(FALSE);
  recording->SetTracksKeepSampling(FALSE);
  recording->SendSamplingAfterFastScan();
}

// What a start holds on the recording for its scan: the values the
// controller moves itself, and the tracks' speed and sampling. A start
// refused because the recording still scans leaves the running scan's
// holds alone; a start that fails lets go of all it held, the free-curve
// holds of the binding included.
class StartHolds {
 public:
  StartHolds(COleRecording* recording, long flags, bool keepSpeed, bool keepSampling)
      : m_recording(recording && !recording->IsScanning() ? recording : nullptr) {
    if (!m_recording) return;
    if (flags) m_recording->SetHoldFlags(flags, TRUE);
    if (keepSpeed) m_recording->SetTracksKeepSpeed(TRUE);
    if (keepSampling) m_recording->SetTracksKeepSampling(TRUE);
  }
  CRecordingDocument* Started(CRecordingDocument* result) {
    if (!result && m_recording) ReleaseHolds(m_recording);
    return result;
  }

 private:
  COleRecording* m_recording;
};

// A stack moves the focus, a z-scan the focus and the beam's start.
long ModeHolds(COleRecording* recording) {
  if (!recording) return 0;
  if (ModeIs(recording, "Stack")) return COleRecording::kHoldZOffset;
  if (ModeIs(recording, "ZScan")) return COleRecording::kHoldZOffset | COleRecording::kHoldXyOffset;
  return 0;
}

// A continuous scan also runs at the controller's speed and sampling and
// turns the scan direction itself.
StartHolds ContinuousHolds(COleRecording* recording, long flags) {
  return StartHolds(recording, flags | COleRecording::kHoldScanDirection, true, true);
}
}  // namespace

CRecordingDocument* CScanJob::StartScanning(CDarvoSessionRoot* root, CRecordingDocument* window,
                                            COleRecording* recording, Type type, BOOL visible, BOOL continuous) {
  if (continuous) {
    StartHolds holds = ContinuousHolds(recording, ModeHolds(recording));
    return holds.Started(StartJob(root, window, recording, type, visible, continuous, FALSE, 0));
  }
  StartHolds holds(recording, ModeHolds(recording), false, false);
  // A camera recording scans in the mode whose frame fits; its own settings
  // come back once the scan has started.
  const bool camera = recording && !recording->IsScanning();
  if (camera) recording->SelectCameraMode();
  CRecordingDocument* result = StartJob(root, window, recording, type, visible, continuous, FALSE, 0);
  if (camera) recording->RestoreCameraSettings();
  return holds.Started(result);
}

CRecordingDocument* CScanJob::StartSingle(CDarvoSessionRoot* root, CRecordingDocument* window,
                                          COleRecording* recording, BOOL visible) {
  return StartScanning(root, window, recording, kSingle, visible, FALSE);
}

CRecordingDocument* CScanJob::StartContinuous(CDarvoSessionRoot* root, CRecordingDocument* window,
                                              COleRecording* recording, BOOL visible) {
  return StartScanning(root, window, recording, kContinuous, visible, TRUE);
}

CRecordingDocument* CScanJob::StartFast(CDarvoSessionRoot* root, CRecordingDocument* window,
                                        COleRecording* recording) {
  // The scan starts without averaging; the recording keeps its own numbers
  // for the next scan (the controller keeps the start's while it scans).
  const bool prepare = recording && !recording->IsScanning();
  m_fast = prepare ? TRUE : FALSE;
  if (prepare) recording->PrepareFastScan();
  CRecordingDocument* result = StartScanning(root, window, recording, kContinuous, TRUE, TRUE);
  if (prepare) recording->RestoreAfterFastScan();
  return result;
}

CRecordingDocument* CScanJob::StartAutoBrightnessContrast(CDarvoSessionRoot* root, CRecordingDocument* window,
                                                          COleRecording* recording, LONG order) {
  StartHolds holds = ContinuousHolds(recording, 0);
  return holds.Started(StartJob(root, window, recording, kAutoBrightnessContrast, TRUE, FALSE, TRUE, order));
}

namespace {
// Saves the scan values a selection scan changes and restores them after it.
struct SavedScanValues {
  explicit SavedScanValues(COleRecording* r)
      : recording(r),
        mode(r->GetScanMode()),
        special(r->GetSpecialScanMode()),
        rois(r->GetUseROIs()),
        timeSeries(r->GetTimeSeries()),
        sample0Z(r->GetSample0Z()),
        planes(r->GetPlanesPerVolume()) {}
  void Restore(bool withZ) {
    recording->SetScanMode(mode);
    recording->SetSpecialScanMode(special);
    recording->SetUseROIs(rois ? -1 : 0);
    recording->SetTimeSeries(timeSeries ? -1 : 0);
    if (withZ) {
      recording->SetSample0Z(sample0Z);
      recording->SetPlanesPerVolume(planes);
    }
  }
  COleRecording* recording;
  CSafeString mode, special;
  short rois, timeSeries;
  double sample0Z;
  long planes;
};
}  // namespace

CRecordingDocument* CScanJob::StartPlaneSelectHorizontal(CDarvoSessionRoot* root, CRecordingDocument* window,
                                                         COleRecording* recording) {
  if (!recording) return StartJob(root, window, recording, kPlaneSelectHorizontal, TRUE, FALSE, FALSE, 0);
  SavedScanValues saved(recording);
  recording->SetScanMode("Plane");
  recording->SetSpecialScanMode("NoSpecialMode");
  recording->SetUseROIs(0);
  recording->SetTimeSeries(0);
  CRecordingDocument* result = StartJob(root, window, recording, kPlaneSelectHorizontal, TRUE, FALSE, FALSE, 0);
  if (result) result->SwitchViewMode(22, 0);
  saved.Restore(false);
  return result;
}

CRecordingDocument* CScanJob::StartPlaneSelectPoint(CDarvoSessionRoot* root, CRecordingDocument* window,
                                                    COleRecording* recording) {
  if (!recording) return StartJob(root, window, recording, kPlaneSelectPoint, TRUE, FALSE, FALSE, 0);
  SavedScanValues saved(recording);
  recording->SetScanMode("Plane");
  recording->SetSpecialScanMode("NoSpecialMode");
  recording->SetUseROIs(0);
  recording->SetTimeSeries(0);
  recording->SetSamplesPerLine(512);
  recording->SetLinesPerPlane(512);
  CRecordingDocument* result = StartJob(root, window, recording, kPlaneSelectPoint, TRUE, FALSE, FALSE, 0);
  if (result) result->SwitchViewMode(29, 0);
  saved.Restore(false);
  return result;
}

CRecordingDocument* CScanJob::StartVerticalPlaneSelectRange(CDarvoSessionRoot* root, CRecordingDocument* window,
                                                            COleRecording* recording) {
  if (!recording) return StartJob(root, window, recording, kVerticalPlaneSelectRange, TRUE, FALSE, FALSE, 0);
  SavedScanValues saved(recording);
  const long n = std::min<long>(saved.planes, 1000);
  saved.planes = n;
  recording->SetScanMode("ZScan");
  recording->SetUseROIs(0);
  recording->SetTimeSeries(0);
  recording->SetSample0Z(saved.sample0Z + (n - 1) * recording->GetPlaneSpacing() / 2);
  recording->SetPlanesPerVolume(2 * n - 1);
  StartHolds holds(recording, ModeHolds(recording), false, false);
  CRecordingDocument* result =
      holds.Started(StartJob(root, window, recording, kVerticalPlaneSelectRange, TRUE, FALSE, FALSE, 0));
  if (result) result->SwitchViewMode(23, 0);
  saved.Restore(true);
  return result;
}

CRecordingDocument* CScanJob::StartMeanOfRois(CDarvoSessionRoot* root, CRecordingDocument* window,
                                              COleRecording* recording) {
  if (!recording) return StartJob(root, window, recording, kMeanOfRois, TRUE, FALSE, FALSE, 0);
  const CSafeString mode = recording->GetScanMode();
  recording->SetScanMode(ModeIs(recording, "Stack") ? "StackMeanOfRoi" : "MeanOfRoi");
  CRecordingDocument* result = StartJob(root, window, recording, kMeanOfRois, TRUE, FALSE, FALSE, 0);
  recording->SetScanMode(mode);
  return result;
}

CRecordingDocument* CScanJob::StartReadBack(CDarvoSessionRoot* root, CRecordingDocument* window,
                                            COleRecording* recording) {
  if (!recording) return StartJob(root, window, recording, kReadBack, TRUE, TRUE, FALSE, 0);
  const CSafeString mode = recording->GetScanMode();
  recording->SetScanMode("ReadBack");
  // A read-back keeps the controller's sampling.
  StartHolds holds(recording, 0, false, true);
  CRecordingDocument* result = holds.Started(StartJob(root, window, recording, kReadBack, TRUE, TRUE, FALSE, 0));
  recording->SetScanMode(mode);
  return result;
}

BOOL CScanJob::CanReuse(CDarvoSessionRoot* root, CRecordingDocument* window, COleRecording* recording,
                        BOOL visible) {
  if (!visible || !root || !window || !root->IsValidRecordingDocument(window)) return FALSE;
  if (!window->GetMayScanInto() || window->IsImageBeingModified()) return FALSE;
  if (!window->StopScanningJob(1000)) return FALSE;
  return WouldReuse(root, window, recording, visible);
}

BOOL CScanJob::WouldReuse(CDarvoSessionRoot* root, CRecordingDocument* window, COleRecording* recording,
                          BOOL visible) {
  if (!visible || !root || !window || !root->IsValidRecordingDocument(window)) return FALSE;
  if (!window->GetMayScanInto() || window->IsImageBeingModified()) return FALSE;
  // A scan the user is to watch does not go into a window laid down as an icon.
  CFrameWnd* frame = window->ViewManager().GetFrameWindow();
  if (frame && frame->m_hWnd && ::IsIconic(frame->m_hWnd)) return FALSE;
  CImageDataStore* store = window->PeekMainStore();
  if (store && store->HasData() && !window->IsModified()) {
    // A saved image keeps its window: the user sees it beside the new scan.
    COleRecording* saved = nullptr;
    const bool inDatabase = store->GetRecording(&saved) && saved && !saved->GetDatabasePath().IsEmpty();
    if (saved) saved->Release();
    if (inDatabase) return FALSE;
  }
  if (store && store->HasData()) {
    // A window with derived channels takes only plane scans within 8 channels.
    int derived = 0;
    const int channels = static_cast<int>(store->GetGeometry().m_nChannels);
    for (int c = 0; c < channels; ++c)
      if (store->IsMarkedChannel(c)) ++derived;
    if (derived > 0 &&
        (!ModeIs(recording, "Plane") || derived + recording->GetNumberOfImageChannels() > 8))
      return FALSE;
  }
  return TRUE;
}

BOOL CScanJob::WouldDropUnsavedImage(CDarvoSessionRoot* root, CRecordingDocument* window, COleRecording* recording) {
  if (!root || !recording || !window || !root->IsValidRecordingDocument(window)) return FALSE;
  if (!window->IsModified()) return FALSE;
  // The scan that has every value in shows its finished image while the
  // controller winds down (seconds on a busy machine); any other job is live.
  if (IBackgroundJob* job = window->GetCurrentScanJob()) {
    CSessionOperations* operations = root->Operations();
    CScanJob* scan = operations ? operations->GetCurrentScanJob() : nullptr;
    if (!scan || job != static_cast<IBackgroundJob*>(scan) || !scan->HasGrabbedAll()) return FALSE;
  }
  CImageDataStore* store = window->PeekMainStore();
  if (!store || !store->HasData()) return FALSE;
  // Asked without stopping anything: a cancelled start leaves the scan to end.
  return WouldReuse(root, window, recording, TRUE);
}

CRecordingDocument* CScanJob::StartJob(CDarvoSessionRoot* root, CRecordingDocument* window, COleRecording* recording,
                                    Type type, BOOL visible, BOOL continuous, BOOL autoBC, LONG order) {
  m_type = type;
  m_postScanCopy = type != kPlaneSelectPoint;
  if (!root) {
    ReportInternalError(kMsgNoSession);
    FinishFailedStart();
    return nullptr;
  }
  if (!recording) {
    ReportInternalError(kMsgNoScanParameters);
    FinishFailedStart();
    return nullptr;
  }
  if (!recording->IsConnected()) {
    ReportUserInputError(kMsgNoHardware);
    FinishFailedStart();
    return nullptr;
  }
  if (recording->IsScanning()) {
    FinishFailedStart();
    return nullptr;
  }
  if (recording->GetNumberOfChannels() < 1) {
    ReportUserInputError(kMsgNoChannel);
    FinishFailedStart();
    return nullptr;
  }
  const long channels = recording->GetNumberOfImageChannels();
  if (channels == 0) {
    ReportInternalError(kMsgInvalidChannels);
    FinishFailedStart();
    return nullptr;
  }
  if (!scanstores::IsBuiltMode(recording)) {
    ReportInternalError(kMsgInvalidScanParameter);
    FinishFailedStart();
    return nullptr;
  }
  CRecordingDocument* document = nullptr;
  bool created = false;
  if (CanReuse(root, window, recording, visible) && scanstores::BuildStores(root, window, recording)) {
    const int mode = NewWindowMode(type, recording);
    if (scanstores::KeepsDisplayMode(window->GetViewMode(), mode, recording) ||
        window->SwitchViewMode(mode, 0))
      document = window;
  }
  if (!document) {
    // At most eight detection channels; a lambda stack's one spectral
    // channel gives an image channel for each of its steps.
    if (recording->GetNumberOfChannels() > 8) {
      ReportInternalError(kMsgInvalidChannels);
      FinishFailedStart();
      return nullptr;
    }
    document = root->NewRecordingDocument();
    if (!document) {
      FinishFailedStart();
      return nullptr;
    }
    created = true;
    // The colours go into the stores before the view is made: the view
    // takes its display's channel colours from them when it first shows.
    if (!scanstores::BuildStores(root, document, recording) ||
        (scanstores::CopyChannelColors(document, recording),
         !document->SwitchViewMode(NewWindowMode(type, recording), visible ? 0 : CRecordingDocument::kSwitchHidden))) {
      ReportSystemResourcesError(kMsgCannotCreateWindow);
      document->OnCloseDocument();
      FinishFailedStart();
      return nullptr;
    }
  }
  if (!BindAndStart(root, document, recording, continuous, autoBC, order) ||
      !document->AddScanJob(this)) {
    RequestStop();
    FinishFailedStart();
    ClearDestinations(recording);
    if (created) document->OnCloseDocument();
    return nullptr;
  }
  // A reused window's views take this scan's channel colours.
  if (!created) document->ViewManager().UpdateChannels();
  document->SetScanned(TRUE);
  root->SetSelectionDestination(type == kPlaneSelectHorizontal || type == kVerticalPlaneSelectRange ||
                                        type == kPlaneSelectPoint
                                    ? document
                                    : nullptr);
  return document;
}

void CScanJob::FinishFailedStart() { SetFinished(true); }

BOOL CScanJob::HasGrabbedAll() { return !m_continuous && !IsFinished() && GetProgressFraction() >= 1.0; }

void CScanJob::ClearDestinations(COleRecording* recording) {
  if (!recording) return;
  recording->SetDestinationImage(0, FALSE, nullptr);
  recording->SetDestinationImage(1, FALSE, nullptr);
}

BOOL CScanJob::BindAndStart(CDarvoSessionRoot* root, CRecordingDocument* window, COleRecording* recording,
                            BOOL continuous, BOOL autoBC, LONG order) {
  CImageDataStore* main = window->PeekMainStore();
  COleRecording* own = nullptr;
  const bool readBack = ModeIs(recording, "ReadBack");
  if (!main || (!readBack && !main->HasData()) || !main->GetRecording(&own)) {
    ReportInternalError(kMsgInvalidScanParameter);
    return FALSE;
  }
  own->Release();
  // A line selection scans the overview, a read-back its own store; every
  // other mode the main image.
  CImageDataStore* store = main;
  if (ModeIs(recording, "LineSelect") && (!window->GetStore(2, &store, FALSE) || !store || !store->HasData())) {
    ReportInternalError(kMsgInvalidScanParameter);
    return FALSE;
  }
  if (readBack && (!window->GetStore(scanstores::kReadBackStore, &store, FALSE) || !store || !store->HasData())) {
    ReportInternalError(kMsgInvalidScanParameter);
    return FALSE;
  }
  // A regions' scan fills its table; with the live image shown, the image
  // beside it too.
  CImageDataStore* liveImage = nullptr;
  if (IsMeanOfRois(recording)) {
    CImageDataStore* table = scanstores::TableStore(window);
    if (!table) {
      ReportInternalError(kMsgInvalidScanParameter);
      return FALSE;
    }
    if (table != main) liveImage = main;
    store = table;
  }
  const CImageGeometry geometry = store->GetGeometry();
  if (geometry.m_nSamples == 0 || geometry.m_nLines == 0 || geometry.m_nPlanes == 0 || geometry.m_nTimePoints == 0 ||
      geometry.m_nChannels == 0) {
    ReportInternalError(kMsgInvalidScanParameter);
    return FALSE;
  }
  // Free-curve scans follow the window's choice: a curve drawn in its line
  // selection, or a straight line; the curve moves the beam's start and
  // zoom, a free-curve z-scan the focus too.
  if (ModeIs(recording, "Line") || readBack || ModeIs(recording, "ZScan")) {
    if (window->m_xLineScanLink.IsCurve())
      recording->SetNoodleMode(-1);
    else if (window->m_xLineScanLink.IsStraightLine())
      recording->SetNoodleMode(0);
  }
  if (ModeIs(recording, "Line") || ModeIs(recording, "ZScan")) {
    if (recording->GetNoodleMode()) {
      const bool line = ModeIs(recording, "Line");
      main->SetImageKind(line ? kImageKind8 : (recording->GetTimeSeries() ? kImageKind10 : kImageKind9));
      recording->SetHoldFlags(
          COleRecording::kHoldXyOffset | COleRecording::kHoldXyZoom | (line ? 0 : COleRecording::kHoldZOffset), TRUE);
    }
  }
  ClearDestinations(recording);
  CImageDataBridge* bridge = BindStore(recording, 0, store);
  CImageDataBridge* imageBridge = nullptr;
  IOldRastrion* old = nullptr;
  IYrelRastrion* engine = nullptr;
  auto fail = [&] {
    ReleaseInto(old);
    ReleaseInto(engine);
    ReleaseInto(bridge);
    ReleaseInto(imageBridge);
    return FALSE;
  };
  if (!bridge) return fail();
  if (liveImage && !(imageBridge = BindStore(recording, 1, liveImage))) return fail();
  if (recording->GetTimeSeries() && !store->ResetTimeStamps(static_cast<int>(geometry.m_nTimePoints))) {
    ReportOutOfMemory();
    return fail();
  }
  // The controller is reached through the session recording's pointer.
  HardwareAddress address{};
  if (IOldRastrion* held = recording->GetHardwareInterface(address)) {
    held->QueryInterface(IID_IOldRastrion, reinterpret_cast<void**>(&old));
    held->QueryInterface(IID_IYrelRastrion, reinterpret_cast<void**>(&engine));
  }
  if (!old || !engine) {
    ReportSystemResourcesError(kMsgNoHardwareForDisplay);
    return fail();
  }
  if (!recording->StartScan(continuous, autoBC, FALSE, FALSE, order)) return fail();
  m_bridge = bridge;
  m_imageBridge = imageBridge;
  if (liveImage) {
    m_liveImage = liveImage;
    liveImage->AddRef();
  }
  m_oldRastrion = old;
  m_rastrion = engine;
  m_recording = recording;
  m_recording->AddRef();
  m_root = root;
  // The window's recording remembers when and by whom it was scanned.
  const DATE started = root->SessionTime();
  m_frameStartTime = started;
  if (main->GetRecording(&own)) {
    own->SetStartScanTime(started);
    own->SetSample0Date(started);
    CSafeString user;
    GetUserName(user);  // empty without a user
    own->SetUser(user);
    const CImageGeometry dimensions = main->GetGeometry();
    own->SetImageCounts(static_cast<long>(dimensions.m_nSamples), static_cast<long>(dimensions.m_nLines),
                        static_cast<long>(dimensions.m_nPlanes), static_cast<long>(dimensions.m_nTimePoints),
                        static_cast<long>(dimensions.m_nChannels));
    own->Release();
  }
  // A reused window shows the channels in the colours of this scan too,
  // and none of the shapes drawn over its last recording.
  scanstores::CopyChannelColors(window, recording);
  if (!readBack) scanstores::ForgetDrawnOverlays(main);
  m_progressStore = store;
  store->AddRef();
  m_destination = window;
  m_autoBC = autoBC;
  m_continuous = continuous || autoBC;
  // Frame averaging repeats the frame; else line averaging the line.
  long repetitions = recording->GetMode2SamplingNumber();
  if (repetitions <= 1) repetitions = recording->GetMode1SamplingNumber();
  m_repetitions = repetitions < 1 ? 1 : repetitions;
  m_cycleMode = m_repetitions > 1;
  if (m_repetitions == kEndlessRepetitions) m_continuous = TRUE;
  SetName(FindModuleString(kStrScanning));
  SetText(FindModuleString(kStrScanning));
  // Described before the thread runs: the main thread never waits for the
  // image lock while a grab writes.
  if (!readBack) scanstores::Describe(main, recording, TRUE, ModeIs(recording, "Stack"), 0.0);
  m_timeCount = static_cast<LONG>(geometry.m_nTimePoints);
  m_passLines = static_cast<LONG>(geometry.m_nLines);
  m_passPlanes = std::max<LONG>(1, static_cast<LONG>(geometry.m_nPlanes));
  m_passTimes = std::max<LONG>(1, m_timeCount);
  if (!Start() || !Resume()) {
    ReportSystemResourcesError(kMsgCannotStartGrab);
    recording->Halt();
    return FALSE;
  }
  CSafeString title;
  LoadModuleString(kStrUnnamed, title);
  // The overview a line scan is chosen on names the window with the number
  // of the line scan that follows it.
  const LONG number = ModeIs(recording, "LineSelect") ? root->PeekScanNumber() : root->NextScanNumber();
  title.AppendFormat("%0ld", static_cast<long>(number));
  // A scan of the off-line system shows no specimen: its window says so.
  if (root->IsHardwareOffline()) title.Append(kOffLineMark);
  window->SetTitle(title);
  window->SetModifiedFlag(TRUE);
  return TRUE;
}

DWORD CScanJob::Run() {
  DWORD result = 0;
  try {
    if (!m_destination || !m_root || !m_recording || !m_progressStore) throw new CInternalError(kMsgInvalidThreadInfo);
    if (FAILED(CoInitialize(nullptr))) throw new CSystemResourcesError(kMsgNoHardwareForDisplay);
    struct Uninitialize {
      ~Uninitialize() { CoUninitialize(); }
    } uninitialize;
    const LONG timeCount = m_timeCount;
    SetScale(1.0, TRUE);
    bool stopped = true;
    LONG taken = 0;
    // Where the scan stood: in a continuous scan a place before the last one
    // starts a new pass over the same frame (other scans keep their first).
    std::array<LONG, 4> place{};
    while (!WaitForStopRequest(kPollMs)) {
      LONG y = 0, z = 0, time = 0, channel = 0, average = 0, cycle = 0;
      double progress = 0;
      BOOL grabbing = FALSE;
      if (FAILED(m_rastrion->GetProgressCoordinates(&y, &z, &time, nullptr, &channel, &average, &cycle)) ||
          FAILED(m_rastrion->GetProgress(&progress)) || FAILED(m_rastrion->IsGrabbing(&grabbing)))
        break;
      LONG state = 0;
      if (FAILED(m_oldRastrion->GetReadBackState(&state))) state = 0;
      m_messageId = state == 1 ? 3921 : state == 2 ? 3920 : state == 3 ? 3919 : 0;
      LONG events = 0;
      if (SUCCEEDED(m_oldRastrion->GetNumberEvents(&events)) && events > taken) {
        VARIANT block;
        VariantInit(&block);
        if (SUCCEEDED(m_oldRastrion->GetEvents(taken, events - 1, &block)))
          m_progressStore->AddScanEvents(&block, events - taken, m_recording);
        VariantClear(&block);
        taken = events;
        if (m_liveImage) scanstores::CopyTimeStamps(m_progressStore, m_liveImage);
      }
      if (!grabbing) {
        m_rastrion->Stop();
        result = 1;
        stopped = false;
        break;
      }
      ScanProgressState text;
      text.cycleMode = m_cycleMode;
      text.average = average;
      text.time = time;
      text.timeCount = timeCount;
      text.timesKnown = SUCCEEDED(m_rastrion->GetProgressRemainingTime(&text.remaining)) &&
                        SUCCEEDED(m_rastrion->GetProgressTotalTime(&text.total));
      CSafeString line;
      if (ComposeScanProgressText(text, line)) SetText(line);
      // The engine's cursor names the next line to fill: once a frame's last
      // line is in, it is back at the start while the engine winds down,
      // which would leave the frame's last lines unshown until the scan's
      // end. (Stacks and series keep the cursor: their end shows the plane
      // the slice bar names.)
      if (!m_continuous && progress >= 1.0 && m_passPlanes == 1 && m_passTimes == 1) y = std::max<LONG>(0, m_passLines - 1);
      const std::array<LONG, 4> now{time, z, channel, y};
      if (m_continuous && now < place) m_frameStartTime = m_root->SessionTime();
      place = now;
      m_y = y;
      m_z = z;
      m_time = time;
      m_cycle = cycle;
      // A continuous scan has no end the controller could measure its bytes
      // against (its fraction stays near 0): the bar follows each pass instead.
      if (m_continuous && m_passLines > 0)
        progress = double((int64_t(time) * m_passPlanes + z) * m_passLines + y + 1) /
                   double(int64_t(m_passTimes) * m_passPlanes * m_passLines);
      SetProgress(std::clamp(progress, 0.0, 1.0));
      ++m_reports;
      PostProgressNotice(false);
    }
    if (stopped) m_rastrion->Stop();
    for (int poll = 0; poll < kEndPolls; ++poll) {
      BOOL grabbing = FALSE;
      if (FAILED(m_rastrion->IsGrabbing(&grabbing))) {
        result = 0;
        break;
      }
      if (!grabbing) break;
      Sleep(kEndPollMs);
    }
  } catch (CDarvoException* error) {
    error->ShowMessage();
    error->Delete();
    result = 0;
  } catch (...) {
    ReportOutOfMemory();
    result = 0;
  }
  m_result = result;
  return result;
}

void CScanJob::OnRunEnd() {
  // A stop after the run ends here again: the notice goes once.
  if (m_runEnded.exchange(true)) {
    CJobThread::OnRunEnd();
    return;
  }
  ClearDestinations(m_recording);
  if (m_root) m_root->PostScanEndNotice(m_autoBC ? kEventAutoBCEnd : kEventScanEnd);
  ++m_reports;
  ReleaseInto(m_rastrion);
  ReleaseInto(m_oldRastrion);
  {
    // The progress store goes under the job's lock; the views may still ask.
    ReleaseInto(m_bridge);
    ReleaseInto(m_imageBridge);
    ReleaseInto(m_progressStore);
    ReleaseInto(m_liveImage);
  }
  CJobThread::OnRunEnd();
  // Once the job reads as finished: the views see the end.
  PostProgressNotice(true);
}

void CScanJob::PostProgressNotice(bool always) {
  if (!m_root) return;
  if (m_progressNoticePosted.exchange(true) && !always) return;
  if (!m_root->PostJobProgressNotice()) m_progressNoticePosted = false;
}

int CScanJob::OnScanEndEvent(CRecordingDocument* window, COleRecording* recording) {
  if (!recording) return 0;
  IYrelRastrion* engine = nullptr;
  HardwareAddress address{};
  if (IOldRastrion* held = recording->GetHardwareInterface(address))
    held->QueryInterface(IID_IYrelRastrion, reinterpret_cast<void**>(&engine));
  if (!engine) {
    ReportSystemResourcesError(kMsgNoHardwareForDisplay);
    return 0;
  }
  // The Z offset stays held through the read-back below.
  const bool heldZ = recording->GetHoldFlags() & COleRecording::kHoldZOffset;
  recording->SetHoldFlags(COleRecording::kAllHoldFlags & ~COleRecording::kHoldZOffset, FALSE);
  recording->SetTracksKeepSpeed(FALSE);
  recording->SetTracksKeepSampling(FALSE);
  // Before the read-back: the controller still has a fast scan's sampling.
  recording->SendSamplingAfterFastScan();
  int result = 1;
  if (!recording->IsReadBackScan() && m_postScanCopy && window) {
    LONG y = 0, z = 0, time = -1, track = 0, average = 0, cycle = 0;
    if (SUCCEEDED(engine->GetProgressCoordinates(&y, &z, &time, &track, nullptr, &average, &cycle)) && cycle == 0 &&
        time >= 0) {
      // A stop between two time points: the one the series waited for was never scanned.
      const bool begun = y != 0 || z != 0 || track != 0 || average != 0;
      const int scanned = static_cast<int>(time) + (begun ? 1 : 0);
      if (CImageDataStore* store = window->PeekMainStore()) store->TruncateTimePoints(scanned);
      CImageDataStore* table = scanstores::TableStore(window);
      if (table && table != window->PeekMainStore()) table->TruncateTimePoints(scanned);
    }
    // A clock that stepped back during the series would make the later time
    // points earlier than those before them: they keep the last good time.
    for (CImageDataStore* store : {window->PeekMainStore(), scanstores::TableStore(window)})
      if (CRecordingTimeLine* line = store ? store->GetTimeLine() : nullptr) line->MakeTimeStampsMonotonic();
    result = ApplyScanResult(window, recording);
    // A fast scan's image says how it was scanned: each line and frame once.
    if (CImageDataStore* store = m_fast ? window->PeekMainStore() : nullptr) {
      COleRecording* own = nullptr;
      if (store->GetRecording(&own)) {
        own->PrepareFastScan();
        own->Release();
      }
    }
    // The window holds the frame the last pass began: its first sample's time.
    if (CImageDataStore* store = m_frameStartTime > 0 ? window->PeekMainStore() : nullptr) {
      COleRecording* own = nullptr;
      if (store->GetRecording(&own)) {
        own->SetSample0Date(m_frameStartTime);
        own->Release();
      }
    }
    if (m_repetitions == kEndlessRepetitions && average > 0) {
      COleRecording* own = nullptr;
      if (CImageDataStore* store = window->PeekMainStore(); store && store->GetRecording(&own)) {
        own->SetMode2SamplingNumber(average);
        own->Release();
      }
    }
  }
  // Read back with the Z offset held: the controller still has the one the
  // scan started with, and the recording's own has followed the focus since
  // (its moves back to the start may be heard only now). Let go, it goes to
  // the controller, which has it from then on.
  recording->ReceiveAllFromHardware();
  ReleaseHolds(recording);
  if (heldZ) recording->SendToHardware();
  engine->Release();
  return result;
}

int CScanJob::ApplyScanResult(CRecordingDocument* window, COleRecording* recording) {
  CImageDataStore* store = window ? window->PeekMainStore() : nullptr;
  COleRecording* own = nullptr;
  if (!store || !recording || !store->GetRecording(&own)) {
    ReportInternalError(kMsgInvalidScanParameter);
    return 0;
  }
  // The session's recording knows nothing of when this window's scan
  // started: the window's own stamp stays.
  const double started = own->GetStartScanTime();
  own->CopyFrom(recording);
  own->SetStartScanTime(started);
  own->Release();
  store->SetObjectiveSphere(recording->GetObjectiveSphere());
  double length = 0;
  if ((ModeIs(recording, "Line") || ModeIs(recording, "ZScan")) && recording->GetNoodleMode())
    length = recording->GetNoodleLength();
  const BOOL keepZ = store->GetGeometry().m_nPlanes > 1;
  scanstores::Describe(store, recording, FALSE, keepZ, length);
  if (CImageDataStore* table = scanstores::TableStore(window); table && table != store)
    scanstores::CopyTimeStamps(table, store);
  return 1;
}

int CScanJob::PlaceMarker(CRecordingDocument* window, COleRecording* recording, LONG marker) {
  if (!window || !recording) {
    ReportInternalError(kMsgInvalidScanParameter);
    return 0;
  }
  CSafeString text;
  if (!recording->GetMarkerDescription(text, marker)) return 0;
  recording->MarkerActivated(marker);
  CImageDataStore* store = window->PeekMainStore();
  return store && store->AddMarker(recording->GetDspTime(), text) ? 1 : 0;
}

CRecordingDocument* CScanJob::CreateScanWindow(CDarvoSessionRoot* root, COleRecording* recording, LONG displayMode,
                                               BOOL visible) {
  if (!root) {
    ReportInternalError(kMsgNoSession);
    return nullptr;
  }
  if (!recording) {
    ReportInternalError(kMsgNoScanParameters);
    return nullptr;
  }
  const long channels = recording->GetNumberOfChannels();
  if (channels < 1 || channels > 8 || recording->GetNumberOfImageChannels() < 1) {
    ReportInternalError(kMsgInvalidChannels);
    return nullptr;
  }
  CRecordingDocument* document = root->NewRecordingDocument();
  if (!document) return nullptr;
  // The colours go into the stores before the view is made, which takes
  // its display's channel colours from them when it first shows.
  if (!scanstores::BuildStores(root, document, recording) ||
      (scanstores::CopyChannelColors(document, recording), !ShowInMode(document, displayMode, visible))) {
    document->OnCloseDocument();
    ReportSystemResourcesError(kMsgCannotCreateWindow);
    return nullptr;
  }
  return document;
}

CRecordingDocument* CScanJob::MakeImageDocument(CDarvoSessionRoot* root, LONG samples, LONG lines, LONG planes,
                                                LONG times, LONG channels, LONG dataType, LONG displayMode,
                                                BOOL visible) {
  if (!root) {
    ReportInternalError(kMsgNoSession);
    return nullptr;
  }
  if (channels < 1 || channels > 64) {
    ReportInternalError(kMsgInvalidChannels);
    return nullptr;
  }
  if (samples < 1 || samples > 32768 || lines < 1 || lines > 32768 || planes < 1 || planes > 8192 || times < 1 ||
      times > 100000 || CImageGeometry::BytesPerSample(dataType) == 0) {
    ReportInternalError(kMsgInvalidNewWindow);
    return nullptr;
  }
  CImageGeometry geometry;
  geometry.m_nSamples = static_cast<DWORD>(samples);
  geometry.m_nLines = static_cast<DWORD>(lines);
  geometry.m_nPlanes = static_cast<DWORD>(planes);
  geometry.m_nTimePoints = static_cast<DWORD>(times);
  geometry.SetChannelCount(channels);
  for (LONG c = 0; c < channels; ++c)
    if (!geometry.SetChannelDataType(c, dataType)) {
      ReportInternalError(kMsgInvalidNewWindow);
      return nullptr;
    }
  // The size is refused before anything is made when memory cannot hold it.
  if (!scanstores::FitsInMemory(geometry)) {
    ReportSystemResourcesError(kMsgAddressSpace);
    return nullptr;
  }
  CRecordingDocument* document = root->NewRecordingDocument();
  if (!document) return nullptr;
  CImageDataStore* store = nullptr;
  document->GetMainStore(&store);
  if (store) scanstores::UseSessionFolders(root, store);
  int changed = 0;
  if (!store || !store->Reallocate(geometry, changed)) {
    document->OnCloseDocument();
    return nullptr;
  }
  if (!ShowInMode(document, displayMode, visible)) {
    document->OnCloseDocument();
    ReportSystemResourcesError(kMsgCannotCreateWindow);
    return nullptr;
  }
  return document;
}
