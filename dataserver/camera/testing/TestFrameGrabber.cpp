/*
 * Simulates a grabber whose frames are computed from a formula, so that a copied image can be
 * checked sample by sample. PrepareGrab forgets earlier frames, each start gives the running frame
 * its number, and CopyFrame draws the completed one into the store. Start is shared by single and
 * continuous grabs, which differ in when a frame counts as completed.
 */
#include "dataserver/camera/testing/TestFrameGrabber.h"

#include "dataserver/camera/GrabFrameCopy.h"
#include "dataserver/image/ImageDataStore.h"

CTestFrameGrabber::CTestFrameGrabber(int width, int height, BOOL colour, int bits)
    : CFrameGrabberCommon(1, 1), m_colour(colour), m_bits(bits) {
  m_sensorWidth = width;
  m_sensorHeight = height;
  FitWindowToSensor();
}

// The modulus keeps samples within the bit depth: at 8 bits, x 10, y 20, frame 1, band 0 give 70 +
// 260 + 29 = 359, stored as 103.
int CTestFrameGrabber::Picture(int x, int y, int frame, int band, int bits) {
  const int top = (1 << bits) - 1;
  return (x * 7 + y * 13 + frame * 29 + band * 61) % (top + 1);
}

BOOL CTestFrameGrabber::BuildCameraTable() {
  return m_cameraNames.Cell(0, 0)->Assign("TEST") && m_cameraNames.Cell(1, 0)->Assign("Test Camera");
}

BOOL CTestFrameGrabber::Open(const char* camera) { return !camera || SelectCamera(camera); }

BOOL CTestFrameGrabber::PrepareGrab(CImageDataStore*, BOOL) {
  ++prepares;
  m_acquired = m_pending = -1;
  return failPrepare ? FALSE : TRUE;
}

BOOL CTestFrameGrabber::Start() {
  ++starts;
  if (stallStart) {
    std::unique_lock<std::mutex> hold(m_stallLock);
    stalled = true;
    // The predicate also covers an Unstall that came first. m_released is never reset, so one
    // Unstall lets all later starts through.
    m_unstalled.wait(hold, [this] { return m_released; });
  }
  if (failStart) return FALSE;
  // The running acquisition completes when the next one starts.
  m_acquired = m_pending;
  // After PrepareGrab the first continuous start leaves nothing to copy, and the second completes
  // the first's frame. PrepareGrab does not reset starts, so numbers keep rising across grabs, and
  // a failed start uses one up.
  m_pending = starts - 1;
  return TRUE;
}

BOOL CTestFrameGrabber::StartSingleGrab(CFrameGrabberJob*) {
  if (!Start()) return FALSE;
  m_acquired = m_pending;  // a single frame completes before the copy
  return TRUE;
}

BOOL CTestFrameGrabber::StartNextGrab(CFrameGrabberJob*) { return Start(); }

void CTestFrameGrabber::Unstall() {
  std::lock_guard<std::mutex> hold(m_stallLock);
  m_released = true;
  m_unstalled.notify_all();
}

BOOL CTestFrameGrabber::CopyFrame(CImageDataStore* store, BOOL) {
  ++copies;
  if (!store || m_acquired < 0) return FALSE;
  const int samples = m_frameWidth / m_binningX, lines = m_frameHeight / m_binningY;
  const int bytes = m_bits > 8 ? 2 : 1;
  const int bands = m_colour ? 3 : 1;
  const CImageGeometry* geometry = nullptr;
  ImageWord* root = store->LockData(&geometry);
  if (!root) return FALSE;
  BOOL ok = TRUE;
  for (int band = 0; band < bands; ++band) {
    std::vector<BYTE> frame(static_cast<size_t>(samples) * lines * bytes);
    for (int y = 0; y < lines; ++y)
      for (int x = 0; x < samples; ++x) {
        // Maps a binned sample back to the sensor: with window left 100 and binning 2, x = 3 reads
        // column 106.
        const int value = Picture(WindowLeft() + x * m_binningX, WindowTop() + y * m_binningY, m_acquired, band, m_bits);
        BYTE* at = &frame[(static_cast<size_t>(y) * samples + x) * bytes];
        at[0] = static_cast<BYTE>(value & 0xFF);
        if (bytes == 2) at[1] = static_cast<BYTE>(value >> 8);
      }
    const int channel = m_colour ? store->GetCameraChannel(static_cast<CImageDataStore::CameraChannel>(1 + band))
                                 : store->GetCameraChannel(CImageDataStore::kCameraGrey);
    GrabFrame grabbed{frame.data(), samples, lines, static_cast<size_t>(samples) * bytes, bytes};
    // The copy stands before && ok so that the remaining bands are still written after one fails.
    ok = CopyGrabFrame(root, *geometry, channel, grabbed) && ok;
  }
  store->UnlockData();
  copiedFrame = m_acquired;
  return ok;
}

BOOL CTestFrameGrabber::EndGrab(CFrameGrabberJob*, CImageDataStore*, BOOL) {
  ++ends;
  return TRUE;
}
