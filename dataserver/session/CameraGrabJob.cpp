/*
 * Sets up a recording window for a camera image, then runs the acquisition on a worker thread that
 * copies delivered frames into that window. Prepare fills the members and sizes the frame buffer
 * before it starts the thread, because Run reads them without a lock. From then on, the two
 * threads share the image count and the new-data flag as atomics. CanReuse decides between the
 * caller's window and a new one, and ShapeImage gives either the same image layout and recording
 * parameters. Run polls the camera's image counter and reports back through notices posted to the
 * session root.
 */
#include "dataserver/session/CameraGrabJob.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "dataserver/camera/PhotometricsCamera.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/foundation/MessageCodes.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ModuleStrings.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelColorTable.h"
#include "dataserver/parameters/OleDataChannel.h"
#include "dataserver/parameters/OleDataChannels.h"
#include "dataserver/parameters/OleDetectionChannel.h"
#include "dataserver/parameters/OleDetectionChannels.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/parameters/OleTrack.h"
#include "dataserver/parameters/OleTracks.h"
#include "dataserver/session/DarvoSessionRoot.h"
#include "dataserver/session/ScanStoreLayout.h"
#include "platform/afx/FrameWnd.h"
#include "platform/win/WinUser.h"

namespace {

constexpr DWORD kInvalidGrabParameter = 3330;
constexpr DWORD kInvalidGrabInformation = 3428;
constexpr DWORD kCannotCreateWindow = 3227;
constexpr DWORD kCannotStartCamera = 3255;
constexpr DWORD kCannotStartGrab = 3477 | kMessageAppendSystemText;
constexpr UINT kStrGrabbing = 4048, kStrUnnamed = 4236;
constexpr UINT kSimpleBeep = 0xFFFFFFFF;
constexpr int kSingleImageMode = 2, kSingleImageModeAlternative = 14;
// This is the data type code for the channel and for WriteLine, not a number of bits. The data
// channel's bits per sample are set separately, to 12.
constexpr int kTwelveBits = 2;
constexpr LONG kScanEnded = 8;
// The wait between two looks at the camera is a wait for the stop request, so a stop need not sit
// out the 200 ms.
constexpr DWORD kRefreshMs = 200;

}  // namespace

BOOL CCameraGrabJob::GetScanProgress(ScanProgressReport* report) {
  if (!report) return FALSE;
  report->kind = 3;  // whole frames
  // The count is written on the job's thread, hence the atomic load. The line is given as the full
  // height because images arrive whole.
  report->frames = m_images.load();
  report->line = m_height;
  return TRUE;
}

CCameraGrabJob::CCameraGrabJob() {
  SetName(FindModuleString(kStrGrabbing));
  m_display = TRUE;
  m_stopAtExit = TRUE;
}

CCameraGrabJob::~CCameraGrabJob() = default;

// Divides the camera pixel by both magnifications and multiplies it by the binning. With a pitch
// of 6.45, an adaptor of 0.5, a 10x objective and binning 2, this gives 6.45 / 0.5 / 10 * 2 =
// 2.58.
double CCameraGrabJob::PixelSpacing(const DezirevSettings& settings, double objectiveMagnification) {
  // A magnification that cannot be used (NaN, infinite, below 0.001) counts as 1x.
  const double objective =
      (objectiveMagnification >= 0.001 && std::isfinite(objectiveMagnification)) ? objectiveMagnification : 1.0;
  const double adaptor = settings.adaptorMagnification > 0 ? settings.adaptorMagnification : 1.0;
  return settings.pixelPitch / adaptor / objective * std::max(1, settings.binning);
}

// The tests that change nothing come first, since StopScanningJob acts on the document. A window
// that is closed or minimised is refused, and Prepare then makes a new one. A window in another
// view mode is accepted if it can be switched to the single image mode.
BOOL CCameraGrabJob::CanReuse(CDarvoSessionRoot* root, CRecordingDocument* document) const {
  if (!document || !root->IsValidRecordingDocument(document)) return FALSE;
  if (!document->GetMayScanInto() || document->IsImageBeingModified()) return FALSE;
  if (!document->StopScanningJob(1000)) return FALSE;
  CFrameWnd* frame = document->ViewManager().GetFrameWindow();
  if (!frame || !frame->m_hWnd || ::IsIconic(frame->m_hWnd)) return FALSE;
  const int mode = document->GetViewMode();
  return mode == kSingleImageMode || mode == kSingleImageModeAlternative ||
         document->SwitchViewMode(kSingleImageMode, 0);
}

// Works on the recording that belongs to the window's store. GetRecording hands out a use of it,
// so every return after that point must release it first. hadView tells a reused window from a new
// one that still needs its view.
BOOL CCameraGrabJob::ShapeImage(CRecordingDocument* document, BOOL hadView, double objectiveMagnification,
                                COleRecording* sessionRecording) {
  CImageDataStore* store = nullptr;
  COleRecording* own = nullptr;
  if (!document->GetMainStore(&store) || !store || !store->GetRecording(&own) || !own) {
    ReportInternalError(kInvalidGrabParameter);
    return FALSE;
  }
  // The window's old scan leaves no parameter behind.
  COleRecording* fresh = new (std::nothrow) COleRecording;
  if (!fresh) {
    own->Release();
    ReportMessage(kMsgLowOnMemory);
    return FALSE;
  }
  own->CopyFrom(fresh);
  own->LeaveDatabase();  // the grab replaces the image its record describes
  fresh->Release();
  scanstores::UseSessionFolders(m_root, store);
  // One plane, one time point and one channel, in the binned size that Prepare has already put
  // into m_width and m_height.
  CImageGeometry geometry;
  geometry.SetChannelCount(1);
  geometry.SetChannelDataType(0, kTwelveBits);
  geometry.m_nSamples = static_cast<DWORD>(m_width);
  geometry.m_nLines = static_cast<DWORD>(m_height);
  geometry.m_nPlanes = geometry.m_nTimePoints = 1;
  int changed = 0;
  store->SetImageKind(kImageKindFrame);
  if (!store->Reallocate(geometry, changed)) {
    own->Release();
    return FALSE;
  }
  const double spacing = PixelSpacing(m_settings, objectiveMagnification);
  own->SetScanMode("TV");
  own->SetSamplesPerLine(m_width);
  own->SetLinesPerPlane(m_height);
  own->SetPlanesPerVolume(1);
  own->SetStacksPerRecord(1);
  own->SetZoomX(m_settings.binning);
  own->SetZoomY(m_settings.binning);
  own->SetStoredSampleSpacing(spacing);
  own->SetStoredLineSpacing(spacing);
  const BOOL described = DescribeCameraTrack(own, sessionRecording);
  // The camera has no depth: the section keeps the fresh recording's spacing.
  const double section = own->GetPlaneSpacing();
  own->Release();
  if (!described) return FALSE;
  // The spacings are in micrometres and the store is given metres: 2.58 becomes 2.58e-6.
  store->SetVoxelSize(spacing * 1e-6, spacing * 1e-6, section * 1e-6);
  if (!hadView) {
    // Auto-delete is off while the view is made, so that a failed creation does not delete the
    // document. Prepare still needs it then, to close it. The former setting is put back on
    // success and failure alike.
    const BOOL autoDelete = document->SetAutoDelete(FALSE);
    const int shown = document->SwitchViewMode(kSingleImageMode, 0);
    document->SetAutoDelete(autoDelete);
    if (!shown) {
      ReportSystemResourcesError(kCannotCreateWindow);
      return FALSE;
    }
    CChannelColorTable* colors = nullptr;
    if (store->GetChannelColorTable(&colors) && colors) {
      colors->SetChannelColor(0, 0xFFFFFF);
      colors->SetChannelName(0, "Ch1");
      colors->DropUse();
    }
  } else if (changed) {
    document->ViewManager().ReshowCurrentMode();
    document->ViewManager().RecalculateLayout();
  }
  return TRUE;
}

BOOL CCameraGrabJob::DescribeCameraTrack(COleRecording* recording, COleRecording* sessionRecording) {
  COleTracks* tracks = recording->GetTrackList();
  // Adds a track only when the list is empty, so the existing first track is renamed instead of
  // gaining a second one beside it. The channels below are handled the same way.
  if (!tracks || (tracks->GetCount() == 0 && !recording->AddTrackWithDataChannel("TV", "Ch1"))) return FALSE;
  auto* track = static_cast<COleTrack*>(tracks->GetItemAt(0));
  if (!track) return FALSE;
  track->SetName("TV");
  COleDetectionChannels* detection = track->DetectionChannels();
  auto* channel = static_cast<COleDetectionChannel*>(detection->GetCount() ? detection->GetItemAt(0)
                                                                          : detection->AppendItem());
  COleDataChannels* data = track->DataChannels();
  auto* first = static_cast<COleDataChannel*>(data->GetCount() ? data->GetItemAt(0) : data->AppendItem());
  if (!channel || !first) {
    ReportMessage(kMsgLowOnMemory);
    return FALSE;
  }
  channel->SetName("Ch1");
  first->SetName("Ch1");
  first->SetColorRef(0x00FFFFFF);
  first->SetBitsPerSample(12);
  recording->SetAvailableObjective(sessionRecording->GetAvailableObjective());
  return TRUE;
}

BOOL CCameraGrabJob::Prepare(CDarvoSessionRoot* root, CRecordingDocument** document, COleRecording* sessionRecording,
                             CPhotometricsCamera* camera, const DezirevSettings* settings, BOOL focus,
                             double objectiveMagnification) {
  // Ends a job that will do no work: it is marked as stopped and finished, so that nobody waits
  // for its thread.
  auto fail = [this] {
    RequestStop();
    SetFinished(true);
    return FALSE;
  };
  if (!root || !sessionRecording || !camera || !settings || !document) {
    ReportInternalError(kInvalidGrabParameter);
    return fail();
  }
  // The camera is already acquiring for someone else, so the request is turned down with a beep
  // instead of a message.
  if (camera->GetEnableAcquireImage()) {
    MessageBeep(kSimpleBeep);
    return fail();
  }
  m_root = root;
  m_camera = camera;
  m_settings = *settings;
  m_focus = focus;
  const int binning = std::max(1, m_settings.binning);
  // Integer division drops an incomplete last bin: 1300 pixels at binning 3 give 433. The lower
  // limit of 1 keeps the frame from being empty.
  m_width = std::max(1, m_settings.sizeX / binning);
  m_height = std::max(1, m_settings.sizeY / binning);
  CRecordingDocument* target = CanReuse(root, *document) ? *document : nullptr;
  const BOOL reused = target != nullptr;
  if (!target) target = root->NewRecordingDocument();
  if (!target) return fail();
  if (!ShapeImage(target, reused, objectiveMagnification, sessionRecording)) {
    // Only a window made here is closed again on failure; one passed in by the caller stays open.
    if (!reused) target->OnCloseDocument();
    return fail();
  }
  // Must have its final size before the thread starts, because Run gives the camera a pointer into
  // it and a later resize could move the storage.
  m_frame.assign(static_cast<size_t>(m_width) * m_height, 0);
  // Set before Start, since Run gives up at once when it finds no document.
  m_document = target;
  if (!Start() || !Resume()) {
    ReportSystemResourcesError(kCannotStartGrab);
    m_document = nullptr;
    if (!reused) target->OnCloseDocument();
    return fail();
  }
  // The thread is already running here, so it is asked to stop and is left to finish by itself.
  if (!target->AddScanJob(this)) {
    RequestStop();
    return FALSE;
  }
  CSafeString title;
  LoadModuleString(kStrUnnamed, title);
  title.AppendFormat("%0ld", static_cast<long>(root->NextScanNumber()));
  target->SetTitle(title);
  target->SetModifiedFlag(TRUE);
  target->ViewManager().RecalculateLayout();
  *document = target;
  return TRUE;
}

void CCameraGrabJob::CopyIntoWindow() {
  CImageDataStore* store = m_document ? m_document->PeekMainStore() : nullptr;
  if (!store) return;
  for (int line = 0; line < m_height; ++line)
    store->WriteLine(0, 0, 0, line, m_width, kTwelveBits, &m_frame[static_cast<size_t>(line) * m_width]);
  m_newData = true;
}

void CCameraGrabJob::Refresh() {
  if (m_root) m_root->PostJobProgressNotice();
}

// Returns 1 when a single image was delivered and copied, otherwise 0. Continuous images end only
// by a stop request and so return 0 too.
DWORD CCameraGrabJob::Run() {
  if (!m_document || !m_camera || !m_root || !m_document->PeekMainStore()) {
    ReportInternalError(kInvalidGrabInformation);
    return 0;
  }
  m_camera->SetUp(m_settings);
  m_camera->SetEnableDarkRefImage(m_settings.darkReference);
  m_camera->SetEnableWhiteRefImage(m_settings.lightReference);
  m_camera->SetImageResolution(12);
  m_camera->SetEnableImageWait(0);
  // Turns the camera's pixel counter into a fraction from 0 to 1: 500,000 pixels of a 1000 x 1000
  // image give 0.5. Continuous images have no end to measure against, so their scale is 0.
  const double scale = m_focus ? 0.0 : 1.0 / (static_cast<double>(m_width) * m_height);
  SetScale(scale, TRUE);
  // Read before the camera starts, so that even an image delivered immediately shows up as a
  // difference.
  const int first = m_camera->GetImageCounter();
  const int started = m_focus ? m_camera->SetEnableAcquireImage(1, m_frame.data()) : m_camera->SnapSingleImage(m_frame.data());
  if (!started) {
    ReportSystemResourcesError(kCannotStartCamera);
    return 0;
  }
  DWORD result = 0;
  int last = first;
  for (;;) {
    if (WaitForStopRequest(0)) break;
    const int counter = m_camera->GetImageCounter();
    if (!m_focus && counter != first) {
      CopyIntoWindow();
      m_images = 1;
      result = 1;
      break;
    }
    if (WaitForStopRequest(kRefreshMs)) break;
    if (m_focus) {
      const int now = m_camera->GetImageCounter();
      if (now != last) {
        CopyIntoWindow();
        last = now;
      }
      // Counts by the camera, not by copies: if the counter goes from 40 to 43 between two looks,
      // three images are reported although one was copied.
      m_images = now - first;
    } else {
      SetProgress(m_camera->GetPixelCounter() * scale);
    }
    Refresh();
  }
  // A finished single image needs no cancelling; every other way out of the loop does.
  if (!result) {
    // The camera lets go of the frame buffer before the job may free it.
    m_camera->CancelAcquiring();
    if (m_focus) m_camera->SetEnableAcquireImage(0, nullptr);
  }
  m_root->PostScanEndNotice(kScanEnded);
  Refresh();
  return result;
}
