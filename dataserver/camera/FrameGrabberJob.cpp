/*
 * Carries one camera acquisition from the choice of a document to the last frame. Both entry
 * points go through Start into Prepare, which picks or creates the document, resets its recording
 * parameters, has ShapeStore make room for one grey or three colour channels, and resumes the
 * thread once the fields Run reads are set. Run then works the driver in the order prepare, start,
 * copy, and Finish ends the grab and posts the notices. The frame count and the new-data flag are
 * atomic because other threads may read them. The session is kept without a reference, so it must
 * outlive the run.
 */
#include "dataserver/camera/FrameGrabberJob.h"

#include <new>
#include <vector>

#include "dataserver/camera/CameraGrabSession.h"
#include "dataserver/camera/FrameGrabber.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/foundation/MessageCodes.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ModuleStrings.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelColorTable.h"
#include "dataserver/parameters/OleRecording.h"
#include "platform/afx/FrameWnd.h"
#include "platform/base/ThreadObject.h"
#include "platform/win/WinUser.h"

namespace {

constexpr DWORD kMsgInvalidGrabParameter = 3330;
constexpr DWORD kMsgBinningTooBig = 3437;
constexpr DWORD kMsgCannotCreateView = 3227;
constexpr DWORD kMsgCannotStartGrab = 3477 | kMessageAppendSystemText;
constexpr DWORD kMsgInvalidGrabInformation = 3428;
constexpr DWORD kMsgGrabMemory = 3431;
constexpr DWORD kMsgGrabNotStarted = 3429;
constexpr UINT kStrGrabbing = 4048, kStrUnnamed = 4236;
constexpr int kXYMode = 2, kXYModeAlternative = 14;
constexpr int kType8 = 1, kType12 = 2;
constexpr int kMaxChannels = 64;
constexpr LONG kGrabEndNotice = 8;
constexpr COLORREF kWhite = 0xFFFFFF, kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000;

using Cam = CImageDataStore::CameraChannel;

// Meant for channel numbers from 0 up: an unset camera index is negative and so matches none of
// them.
bool IsCameraChannel(const CImageDataStore& store, int channel) {
  for (Cam which : {CImageDataStore::kCameraGrey, CImageDataStore::kCameraRed, CImageDataStore::kCameraGreen,
                    CImageDataStore::kCameraBlue})
    if (store.GetCameraChannel(which) == channel) return true;
  return false;
}

// The store's channels the camera indices name: red, green and blue when
// set, grey when set and none of the three.
int UsedCameraChannels(const CImageDataStore& store) {
  const int r = store.GetCameraChannel(CImageDataStore::kCameraRed);
  const int g = store.GetCameraChannel(CImageDataStore::kCameraGreen);
  const int b = store.GetCameraChannel(CImageDataStore::kCameraBlue);
  const int grey = store.GetCameraChannel(CImageDataStore::kCameraGrey);
  int used = (r >= 0) + (g >= 0) + (b >= 0);
  // Grey may share its number with a colour index, and the channel then counts once: red 2, green
  // 3, blue 4 and grey 2 give 3, not 4.
  if (grey >= 0 && grey != r && grey != g && grey != b) ++used;
  return used;
}

}  // namespace

CFrameGrabberJob::CFrameGrabberJob() {
  m_display = TRUE;
  SetName("Grabbing");
}

// Gives back the references taken just before Resume; both pointers are still null when Prepare
// failed earlier.
CFrameGrabberJob::~CFrameGrabberJob() {
  if (m_driver) m_driver->Release();
  if (m_store) m_store->Release();
}

BOOL CFrameGrabberJob::StartSingle(ICameraGrabSession* session, CRecordingDocument** document,
                                   COleRecording* sessionRecording, CFrameGrabber* driver) {
  return Start(session, document, sessionRecording, driver, kSingle);
}

BOOL CFrameGrabberJob::StartContinuous(ICameraGrabSession* session, CRecordingDocument** document,
                                       COleRecording* sessionRecording, CFrameGrabber* driver) {
  return Start(session, document, sessionRecording, driver, kContinuous);
}

// Prepare can fail before or after the thread was resumed. The stop request is for the second
// case: a running Run sees it at its next poll and leaves through Finish.
BOOL CFrameGrabberJob::Start(ICameraGrabSession* session, CRecordingDocument** document,
                             COleRecording* sessionRecording, CFrameGrabber* driver, Mode mode) {
  m_mode = mode;
  if (Prepare(session, document, sessionRecording, driver)) return TRUE;
  RequestStop();
  SetFinished(true);
  return FALSE;
}

BOOL CFrameGrabberJob::CanReuseDocument(ICameraGrabSession* session, CRecordingDocument* document,
                                        CFrameGrabber* driver) {
  if (!session || !document || !driver || !session->IsOpenDocument(document)) return FALSE;
  if (document->ViewManager().IsResultDocument() || !document->GetMayScanInto() || document->IsImageBeingModified())
    return FALSE;
  // A target needs a live window that is not minimised; otherwise the grab goes to a new document.
  CFrameWnd* frame = document->ViewManager().GetFrameWindow();
  if (!frame || !frame->m_hWnd || ::IsIconic(frame->m_hWnd)) return FALSE;
  CImageDataStore* store = document->PeekMainStore();
  if (store) {
    const CImageGeometry geometry = store->GetGeometry();
    if (geometry.m_nPlanes > 1 || geometry.m_nTimePoints > 1) return FALSE;
    // An upper bound on the channels after the grab: each camera index still unset counts as one
    // more. With 62 channels, a colour driver and no red, green or blue set, the count is 65 and
    // the document is refused, before anything in it was touched.
    int count = static_cast<int>(geometry.m_nChannels);
    if (driver->IsColour())
      count += (store->GetCameraChannel(CImageDataStore::kCameraRed) < 0) +
               (store->GetCameraChannel(CImageDataStore::kCameraGreen) < 0) +
               (store->GetCameraChannel(CImageDataStore::kCameraBlue) < 0);
    else
      count += store->GetCameraChannel(CImageDataStore::kCameraGrey) < 0;
    if (count > kMaxChannels) return FALSE;
  }
  // Last, once every other condition holds: a laser scan is stopped, any
  // other running job refuses.
  return document->StopScanningJob(1000) ? TRUE : FALSE;
}

BOOL CFrameGrabberJob::ShapeStore(CImageDataStore* store, int bands, int type, int lines, int samples,
                                  bool changed[3], bool& refresh) {
  // A copy, taken before the store is reshaped, since the types and the refresh test below need
  // the former layout.
  const CImageGeometry old = store->GetGeometry();
  const int n = store->HasData() ? static_cast<int>(old.m_nChannels) : 0;
  const int used = UsedCameraChannels(*store);
  const int before[4] = {store->GetCameraChannel(CImageDataStore::kCameraGrey),
                         store->GetCameraChannel(CImageDataStore::kCameraRed),
                         store->GetCameraChannel(CImageDataStore::kCameraGreen),
                         store->GetCameraChannel(CImageDataStore::kCameraBlue)};
  refresh = false;
  // The store is empty or holds camera channels alone, so there is nothing to preserve and it is
  // laid out anew, with the camera channels numbered from 0.
  if (n == 0 || n == used) {
    CImageGeometry geometry;
    geometry.SetChannelCount(bands);
    for (int c = 0; c < bands; ++c) geometry.SetChannelDataType(c, type);
    geometry.m_nTimePoints = geometry.m_nPlanes = 1;
    geometry.m_nLines = static_cast<DWORD>(lines);
    geometry.m_nSamples = static_cast<DWORD>(samples);
    int anything = 0;
    if (!store->Reallocate(geometry, anything)) return FALSE;
    if (bands == 1) {
      store->SetCameraChannel(CImageDataStore::kCameraGrey, 0);
      store->SetCameraChannel(CImageDataStore::kCameraRed, -1);
      store->SetCameraChannel(CImageDataStore::kCameraGreen, -1);
      store->SetCameraChannel(CImageDataStore::kCameraBlue, -1);
    } else {
      store->SetCameraChannel(CImageDataStore::kCameraGrey, -1);
      store->SetCameraChannel(CImageDataStore::kCameraRed, 0);
      store->SetCameraChannel(CImageDataStore::kCameraGreen, 1);
      store->SetCameraChannel(CImageDataStore::kCameraBlue, 2);
    }
    changed[0] = changed[1] = changed[2] = anything != 0;
    refresh = anything != 0;
    return TRUE;
  }
  // Other channels are present and must survive. Camera channels are re-used and only the
  // shortfall is appended: 3 channels of which 1 is grey, with 3 bands wanted, give 3 - 1 + 3 = 5.
  // With fewer bands than camera channels the count stays, so surplus channels are kept rather
  // than removed.
  const int count = bands > used ? n - used + bands : n;
  std::vector<int> types(static_cast<size_t>(count));
  // Appended channels and every present camera channel take the camera's type; the others keep
  // theirs. This has to come before the indices are reassigned, as it asks for the old ones.
  for (int c = 0; c < count; ++c)
    types[c] = (c >= n || IsCameraChannel(*store, c)) ? type : old.GetChannelDataType(c);
  if (!store->Resize(count, types.data(), lines, samples)) return FALSE;
  int next = n;  // the next appended channel
  // The first camera channel at or after from, among the n channels that existed before; -1 when
  // there is none. Appended channels are handed out through next instead.
  auto firstCamera = [&](int from) {
    for (int c = from; c < n; ++c)
      if (IsCameraChannel(*store, c)) return c;
    return -1;
  };
  if (bands == 1) {
    int grey = firstCamera(0);
    if (grey < 0) grey = next++;
    // A colour index on the channel that grey takes over is cleared, so that one channel does not
    // stand for two bands. Colour indices on other channels stay set.
    for (Cam which : {CImageDataStore::kCameraRed, CImageDataStore::kCameraGreen, CImageDataStore::kCameraBlue})
      if (store->GetCameraChannel(which) == grey) store->SetCameraChannel(which, -1);
    store->SetCameraChannel(CImageDataStore::kCameraGrey, grey);
    changed[0] = grey != before[0] || grey >= n;
  } else {
    // Candidates decided on the old indices, in order, each after the last.
    int from = 0;
    int chosen[3];
    // With n = 3 and grey on channel 2, red takes 2, the search from 3 finds nothing, and green
    // and blue get the appended 3 and 4.
    for (int k = 0; k < 3; ++k) {
      int index = firstCamera(from);
      if (index < 0) index = next++;
      chosen[k] = index;
      from = index + 1;
    }
    // Grey loses its index when a colour band took its channel, but keeps it on a channel of its
    // own.
    if (before[0] >= 0 && (before[0] == chosen[0] || before[0] == chosen[1] || before[0] == chosen[2]))
      store->SetCameraChannel(CImageDataStore::kCameraGrey, -1);
    const Cam bandsOf[3] = {CImageDataStore::kCameraRed, CImageDataStore::kCameraGreen, CImageDataStore::kCameraBlue};
    for (int k = 0; k < 3; ++k) {
      store->SetCameraChannel(bandsOf[k], chosen[k]);
      // A band counts as changed when its index moved or its channel is new; before holds grey
      // first, hence k + 1. Prepare sets the default colour only for changed bands.
      changed[k] = chosen[k] != before[k + 1] || chosen[k] >= n;
    }
  }
  refresh = changed[0] || changed[1] || changed[2] || old.m_nLines != static_cast<DWORD>(lines) ||
            old.m_nSamples != static_cast<DWORD>(samples) || count != n;
  return TRUE;
}

BOOL CFrameGrabberJob::Prepare(ICameraGrabSession* session, CRecordingDocument** document,
                               COleRecording* sessionRecording, CFrameGrabber* driver) {
  if (!session || !sessionRecording || !driver || !document) {
    ReportInternalError(kMsgInvalidGrabParameter);
    return FALSE;
  }
  // Guards the divisions further down: a window 4 samples wide with binning 8 would give an image
  // of 0 samples.
  const int bx = driver->GetBinningX(), by = driver->GetBinningY();
  if (driver->GetFrameHeight() < by || driver->GetFrameWidth() < bx) {
    ReportUserInputError(kMsgBinningTooBig);
    return FALSE;
  }
  CRecordingDocument* target = nullptr;
  // A TRUE here may already have stopped a laser scan in the candidate. The candidate must also be
  // able to show an image view, or a new document is made after all.
  if (CanReuseDocument(session, *document, driver)) {
    CRecordingDocument* candidate = *document;
    const int mode = candidate->GetViewMode();
    if (mode == kXYMode || mode == kXYModeAlternative ||
        candidate->ViewManager().MakeSureModeShown(CRecordingViewManager::ModeRequest::kImage))
      target = candidate;
  }
  if (!target) target = session->CreateGrabDocument();
  if (!target) return FALSE;

  CImageDataStore* store = nullptr;
  COleRecording* own = nullptr;
  CChannelColorTable* colours = nullptr;
  if (!target->GetMainStore(&store) || !store || !store->GetRecording(&own) || !own) {
    // From here on each early return has to give back what was obtained so far: the recording,
    // then the colour table, then the two helper recordings.
    if (own) own->Release();
    ReportInternalError(kMsgInvalidGrabParameter);
    return FALSE;
  }
  if (!store->GetChannelColorTable(&colours) || !colours) {
    own->Release();
    ReportMessage(kMsgLowOnMemory);
    return FALSE;
  }
  // The old parameters come back when the set-up fails after the reset.
  COleRecording* fresh = new (std::nothrow) COleRecording;
  COleRecording* backup = new (std::nothrow) COleRecording;
  if (!fresh || !backup) {
    if (fresh) fresh->Release();
    if (backup) backup->Release();
    own->Release();
    colours->DropUse();
    ReportMessage(kMsgLowOnMemory);
    return FALSE;
  }
  // The store's recording object is kept and overwritten in place. The backup is taken first; the
  // copy from a fresh one then clears every parameter, so that none of the former image's settings
  // remain beside those set below.
  backup->CopyFrom(own);
  own->CopyFrom(fresh);
  fresh->Release();
  // Usable only until the backup is released after Resume; it puts the parameters back and drops
  // the references held by this function.
  auto fail = [&] {
    own->CopyFrom(backup);
    backup->Release();
    own->Release();
    colours->DropUse();
    return FALSE;
  };

  double magnification = session->GetObjectiveMagnification();
  // Written as a negated comparison so that a NaN fails it too. The value divides the pixel size
  // below, so zero or an absurd figure becomes 1.
  if (!(magnification >= 0.001) || magnification > 1e6) magnification = 1.0;
  store->SetImageKind(0);
  const int bands = driver->IsColour() ? 3 : 1;
  // From 12 bits on the 12-bit type is used, for 11 bits and fewer the 8-bit type.
  const int type = driver->GetBitsPerSample() > 11 ? kType12 : kType8;
  const int samples = driver->GetFrameWidth() / bx, lines = driver->GetFrameHeight() / by;
  bool changed[3] = {false, false, false};
  bool refresh = false;
  if (!ShapeStore(store, bands, type, lines, samples, changed, refresh)) return fail();
  if (!target->ViewManager().GetCurrentView() && !target->SwitchViewMode(kXYMode, 1)) {
    ReportSystemResourcesError(kMsgCannotCreateView);
    return fail();
  }
  if (bands == 1) {
    const int grey = store->GetCameraChannel(CImageDataStore::kCameraGrey);
    // The colour is set only on a channel that is new to this band, so a re-used channel keeps the
    // colour it had; the name is written each time.
    if (changed[0]) colours->SetChannelColor(grey, kWhite);
    colours->SetChannelName(grey, "TV");
  } else {
    const Cam which[3] = {CImageDataStore::kCameraRed, CImageDataStore::kCameraGreen, CImageDataStore::kCameraBlue};
    const COLORREF colour[3] = {kRed, kGreen, kBlue};
    const char* names[3] = {"TV R", "TV G", "TV B"};
    for (int k = 0; k < 3; ++k) {
      const int channel = store->GetCameraChannel(which[k]);
      if (changed[k]) colours->SetChannelColor(channel, colour[k]);
      colours->SetChannelName(channel, names[k]);
    }
  }
  const CSafeString objective = sessionRecording->GetAvailableObjective();
  own->SetScanMode("TV");
  own->SetSamplesPerLine(samples);
  own->SetLinesPerPlane(lines);
  own->SetPlanesPerVolume(1);
  own->SetStacksPerRecord(1);
  own->SetZoomX(bx);
  own->SetZoomY(by);
  own->SetAvailableObjective(objective);
  // The size of a binned pixel in the object plane, in metres: binning 2, a 1 um pixel and
  // magnification 10 give 2e-7 m, stored as a spacing of 0.2 um.
  const double voxelX = bx * driver->GetPixelWidth() / magnification;
  const double voxelY = by * driver->GetPixelHeight() / magnification;
  own->SetStoredSampleSpacing(voxelX * 1e6);
  own->SetStoredLineSpacing(voxelY * 1e6);
  const double voxelZ = own->GetPlaneSpacing() * 1e-6;
  // A plane spacing that is not positive is replaced by the sample spacing, so the voxel gets a
  // depth above zero.
  store->SetVoxelSize(voxelX, voxelY, voxelZ > 0 ? voxelZ : voxelX);
  if (refresh) target->ViewManager().RecalculateLayout();

  CSafeString name;
  if (!LoadModuleString(kStrGrabbing, name)) {
    ReportMessage(kMsgLowOnMemory);
    return fail();
  }
  SetName(name);
  SetScale(m_mode == kSingle ? 1.0 : 0.0, TRUE);
  // All of this must be set before Resume, since Run reads these fields as soon as the thread
  // runs. The references on driver and store belong to the job and are dropped by its destructor,
  // also when Resume fails.
  m_session = session;
  driver->AddRef();
  m_driver = driver;
  store->AddRef();
  m_store = store;
  m_document = target;
  if (!Resume()) {
    ReportSystemResourcesError(kMsgCannotStartGrab);
    m_document = nullptr;
    return fail();
  }
  // The thread is running, so the old parameters are no longer needed and fail must not be called
  // below.
  backup->Release();
  // The grab replaces the image: a record it was saved in describes it no more.
  own->LeaveDatabase();
  own->Release();
  colours->DropUse();
  if (!target->AddScanJob(this)) return FALSE;
  CSafeString title;
  LoadModuleString(kStrUnnamed, title);
  title.AppendFormat("%0ld", static_cast<long>(session->TakeDocumentNumber()));
  target->SetTitle(title);
  target->SetModifiedFlag(TRUE);
  target->ViewManager().RefreshAfterScanStart();
  *document = target;
  return TRUE;
}

// Every way out of Run after a successful PrepareGrab goes through here, so EndGrab is called once
// per prepared grab. The abort comes before it and is sent only when a stop was requested. The
// new-data flag is set before the notices, so that whoever they wake finds it.
DWORD CFrameGrabberJob::Finish(DWORD result, BOOL abort) {
  if (abort) m_driver->AbortGrab();
  m_driver->EndGrab(this, m_store, m_mode == kContinuous);
  m_newData = true;
  if (m_session) {
    m_session->PostGrabNotice(kGrabEndNotice);
    m_session->PostFrameNotice();
  }
  return result;
}

DWORD CFrameGrabberJob::Run() {
  if (!m_document || !m_driver || !m_session || !m_store) {
    ReportInternalError(kMsgInvalidGrabInformation);
    return 0;
  }
  const BOOL continuous = m_mode == kContinuous;
  if (!m_driver->PrepareGrab(m_store, continuous)) {
    ReportUserInputError(kMsgGrabMemory);
    // EndGrab is left out as nothing was prepared, but the session still gets its end notice.
    m_session->PostGrabNotice(kGrabEndNotice);
    return 0;
  }
  // Counts the frames ready to copy. A live grab starts at -1: its first start makes it 0 and
  // copies nothing, the second makes it 1 and copies the frame before it. A single grab starts at
  // 0 and copies after its only start.
  LONG counter = continuous ? -1 : 0;
  if (IsStopRequested()) return Finish(0, TRUE);
  for (;;) {
    const BOOL started = continuous ? m_driver->StartNextGrab(this) : m_driver->StartSingleGrab(this);
    if (!started) {
      // A start that fails because a stop was requested is a normal end and brings no message; any
      // other failure ends the grab first and is then reported.
      if (IsStopRequested()) return Finish(0, TRUE);
      Finish(0, FALSE);
      ReportInternalError(kMsgGrabNotStarted);
      return 0;
    }
    SetPriority(THREAD_PRIORITY_BELOW_NORMAL);
    if (++counter > 0) {
      m_driver->CopyFrame(m_store, continuous);
      if (!continuous) {
        SetProgress(1.0);
        m_frames = 1;
        // Only a completed single frame gives the result 1; the other ways out return 0.
        return Finish(1, FALSE);
      }
      m_frames = counter;
      m_newData = true;
      m_session->PostFrameNotice();
    }
    if (IsStopRequested()) return Finish(0, TRUE);
  }
}
