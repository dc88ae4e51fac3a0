/*
 * Runs a monochrome frame grabber with two board frames, A and B. PrepareGrab maps both; a single
 * grab fills A and waits for it, while a live grab fills one frame in the background as CopyFrame
 * shows the other. m_currentB says which frame is to be read, and m_pendingJob holds the
 * acquisition still running. Line tables may point a store straight into a frame, so they are
 * restored before frames are freed or prepared anew.
 */
#include "dataserver/camera/drivers/Dt3152Grabber.h"

#include "dataserver/image/ImageDataStore.h"
#include "platform/base/Clock.h"

CDt3152Grabber::CDt3152Grabber() : CFrameGrabberCommon(2, 4) {}

CDt3152Grabber::~CDt3152Grabber() { Close(); }

// Both rows get the same text, as the vendor's name and the shown name do not differ here. The
// cells are used unchecked, so the table must already have two rows and at least two columns.
BOOL CDt3152Grabber::BuildCameraTable() {
  for (int k = 0; k < 2; ++k) {
    const char* name = k == 0 ? "RS170" : "CCIR";
    if (!m_cameraNames.Cell(0, k)->Assign(name) || !m_cameraNames.Cell(1, k)->Assign(name)) return FALSE;
  }
  return TRUE;
}

BOOL CDt3152Grabber::GetName(CSafeString& out) { return out.Assign("Data Translation DT3152") ? TRUE : FALSE; }

void CDt3152Grabber::ReleaseTables() {
  for (CDtGrabFrame& frame : m_frames) frame.Table().Restore();
}

BOOL CDt3152Grabber::Open(const char* camera) {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  // A null camera keeps the current selection; an unknown one fails before anything is released.
  if (camera && !SelectCamera(camera)) return FALSE;
  ReleaseTables();
  for (CDtGrabFrame& frame : m_frames) frame.Free(m_library);
  if (!m_library.Load()) return FALSE;
  if (!SetUp()) return FALSE;
  return EnsureCameraTable();
}

void CDt3152Grabber::Close() {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  ReleaseTables();
  // The order matters: the job is cancelled before the frame it writes into is destroyed, and the
  // frames are freed while the library that must unmap them is still loaded.
  if (m_pendingJob && m_library.IsLoaded()) m_library.OlFgCancelAsyncAcquireJob(m_library.GetDevice(), m_pendingJob, nullptr);
  m_pendingJob = 0;
  for (CDtGrabFrame& frame : m_frames) frame.Free(m_library);
  m_library.Unload();
}

BOOL CDt3152Grabber::SelectChannel(const char* name) {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  const int index = FindChannel(name, 4);
  if (index < 0) return FALSE;
  m_channel = index;
  return SetUp();
}

BOOL CDt3152Grabber::SetUp() {
  // Loads on demand, so a channel can be selected before Open.
  if (!m_library.IsLoaded() && !m_library.Load()) return FALSE;
  m_appliedChannel = m_channel;
  if (m_format.Compare(m_appliedFormat) == 0) return TRUE;
  if (m_format.Compare("RS170") == 0) {
    m_sensorWidth = 640, m_sensorHeight = 480;
  } else {
    // Any format other than RS170 gets the CCIR size.
    m_sensorWidth = 768, m_sensorHeight = 576;
  }
  FitWindowToSensor();
  return TRUE;
}

BOOL CDt3152Grabber::PrepareGrab(CImageDataStore*, BOOL) {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  m_appliedBrightness = m_brightness;
  m_appliedContrast = m_contrast;
  m_pendingJob = 0;
  // The frames hold binned pixels: CCIR at binning 2 by 2 gives 384 x 288.
  const int width = m_sensorWidth / m_binningX, height = m_sensorHeight / m_binningY;
  ReleaseTables();
  // Both frames are prepared even for a single grab. One that already has the right size is kept,
  // so repeated grabs need no new mapping.
  return m_frames[0].Prepare(m_library, width, height) && m_frames[1].Prepare(m_library, width, height);
}

// Polls up to 50 times with 5 ms pauses, so it gives up after roughly a quarter of a second with
// the job still pending and answers FALSE. Without a job it answers TRUE at once. The caller holds
// the lock throughout.
BOOL CDt3152Grabber::WaitForPendingJob() {
  for (int poll = 0; m_pendingJob && poll < 50; ++poll) {
    int32_t done = 0;
    uint32_t status = 0, count = 0;
    // A failing query counts as done.
    if (m_library.OlFgIsAsyncAcquireJobDone(m_library.GetDevice(), m_pendingJob, &done, &status, &count) != 0 || done)
      m_pendingJob = 0;
    else
      Sleep(5);
  }
  return m_pendingJob == 0;
}

BOOL CDt3152Grabber::StartSingleGrab(CFrameGrabberJob*) {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  // Makes CopyFrame read frame A, the one filled here.
  m_currentB = FALSE;
  // No start succeeds without a frame acquired into frame A.
  if (!m_frames[0].GetFrame() ||
      m_library.OlFgAcquireFrameToDevice(m_library.GetDevice(), m_frames[0].GetFrame()) != 0)
    return FALSE;
  ++m_framesStarted;
  return TRUE;
}

BOOL CDt3152Grabber::StartNextGrab(CFrameGrabberJob*) {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  if (!m_frames[0].GetFrame() || !m_frames[1].GetFrame()) return FALSE;
  // The running job writes into the frame that is about to be read, so it is awaited before the
  // roles change.
  WaitForPendingJob();
  if (m_appliedBrightness != m_brightness || m_appliedContrast != m_contrast) {
    m_appliedBrightness = m_brightness;
    m_appliedContrast = m_contrast;
  }
  // In a running live grab with the flag clear, A is being read while B fills. This call waits for
  // B, sets the flag so that CopyFrame reads B, and starts the next acquisition into A.
  m_currentB = !m_currentB;
  // The frame to read is B when the flag is set: the acquisition goes into the other.
  CDtGrabFrame& next = m_frames[m_currentB ? 0 : 1];
  DtJob job = 0;
  if (m_library.OlFgAsyncAcquireFrameToDevice(m_library.GetDevice(), next.GetFrame(), &job) != 0) return FALSE;
  m_pendingJob = job;
  ++m_framesStarted;
  return TRUE;
}

BOOL CDt3152Grabber::CopyFrame(CImageDataStore* store, BOOL continuous) {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  if (!store) return FALSE;
  const CImageGeometry* geometry = nullptr;
  ImageWord* root = store->LockData(&geometry);
  if (!root) return FALSE;
  ReleaseTables();
  CDtGrabFrame& read = m_frames[m_currentB ? 1 : 0];
  // Window positions are in sensor pixels and the frame is in binned ones: a left edge of 100 at
  // binning 2 starts at column 50.
  const int x0 = WindowLeft() / m_binningX, y0 = WindowTop() / m_binningY;
  const GrabFrame window = read.Window(x0, y0, m_frameWidth / m_binningX, m_frameHeight / m_binningY);
  const int channel = store->GetCameraChannel(CImageDataStore::kCameraGrey);
  BOOL ok = FALSE;
  if (window.data) {
    // A live picture is shown by pointing the store's lines into the frame, without copying. If
    // the table cannot be installed, the pixels are copied instead.
    ok = continuous && read.Table().Install(store, root, *geometry, channel, window);
    if (!ok) ok = CopyGrabFrame(root, *geometry, channel, window);
  }
  // Every path after a successful LockData must arrive here, so a failed window or copy only
  // leaves ok FALSE.
  store->UnlockData();
  return ok;
}

BOOL CDt3152Grabber::EndGrab(CFrameGrabberJob*, CImageDataStore* store, BOOL continuous) {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  WaitForPendingJob();
  m_pendingJob = 0;
  // Passing FALSE forces a real copy of the frame shown last, so the store keeps its picture
  // without depending on the board's memory.
  if (continuous) return CopyFrame(store, FALSE);
  ReleaseTables();
  return TRUE;
}
