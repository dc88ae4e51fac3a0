#include "dataserver/camera/drivers/MeteorIIGrabber.h"

#include <algorithm>

#include "dataserver/image/ImageDataStore.h"

namespace {

constexpr long kInquireWidth = 1002, kInquireHeight = 1003, kInquireColour = 1018, kInquireChannels = 4001;
constexpr long kHueReference = 4006, kSaturationReference = 4007, kBrightnessReference = 4008,
               kContrastReference = 4009;
constexpr long kScaleX = 4011, kScaleY = 4012, kGrabMode = 4016, kGain = 4019, kSizeX = 4022, kSizeY = 4023,
               kStartX = 4024, kStartY = 4025, kControl4075 = 4075, kAutoGain = 4242;
constexpr double kOn = -9997, kOff = -9999;

const char* const kCameras[6][2] = {{"M_RS170", "RS170"}, {"M_CCIR", "CCIR"}, {"M_NTSC", "NTSC"},
                                    {"M_NTSC_YC", "NTSC_YC"}, {"PAL.DCF", "PAL"}, {"M_PAL_YC", "PAL_YC"}};

}  // namespace

CMeteorIIGrabber::CMeteorIIGrabber() : CFrameGrabberCommon(6, 4) { m_format.Assign("M_PAL_YC"); }

CMeteorIIGrabber::~CMeteorIIGrabber() { Close(); }

long CMeteorIIGrabber::ReferenceLevel(double value) {
  const double v = ClampUnit(value);
  return static_cast<long>(1 - v + 254 * v);
}

long CMeteorIIGrabber::ChannelWord(int index) {
  // The fourth input has a word of its own, not 0x20000000 shifted out of 32 bits.
  static const long kWords[4] = {0x20000000L, 0x40000000L, 0x80000000L, 0x01000000L};
  return index >= 0 && index < 4 ? kWords[index] : 0;
}

BOOL CMeteorIIGrabber::BuildCameraTable() {
  for (int k = 0; k < 6; ++k)
    if (!m_cameraNames.Cell(0, k)->Assign(kCameras[k][0]) || !m_cameraNames.Cell(1, k)->Assign(kCameras[k][1]))
      return FALSE;
  return TRUE;
}

BOOL CMeteorIIGrabber::GetName(CSafeString& out) { return out.Assign("Matrox Meteor-II") ? TRUE : FALSE; }

void CMeteorIIGrabber::FreeBuffers() {
  for (CMilGrabBuffer& buffer : m_buffers) buffer.Free(m_library);
}

BOOL CMeteorIIGrabber::Open(const char* camera) {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  if (camera && !SelectCamera(camera)) return FALSE;
  FreeBuffers();
  if (m_digitizer && m_library.MdigFree) m_library.MdigFree(m_digitizer);
  m_digitizer = 0;
  m_appliedFormat.Empty();
  m_appliedChannel = -1;
  if (!m_library.Load()) return FALSE;
  if (!SetUp()) return FALSE;
  return EnsureCameraTable();
}

void CMeteorIIGrabber::Close() {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  FreeBuffers();
  if (m_digitizer && m_library.MdigFree) m_library.MdigFree(m_digitizer);
  m_digitizer = 0;
  m_appliedFormat.Empty();
  m_appliedChannel = -1;
  m_colourAnswer = FALSE;
  m_library.Unload();
}

BOOL CMeteorIIGrabber::SelectChannel(const char* name) {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  if (!m_digitizer) return FALSE;
  const long count = m_library.MdigInquire(m_digitizer, kInquireChannels, nullptr);
  const int index = FindChannel(name, static_cast<int>(std::min<long>(count, 4)));
  if (index < 0) return FALSE;
  m_channel = index;
  return SetUp();
}

BOOL CMeteorIIGrabber::SetUp() {
  if (!m_library.IsLoaded() && !m_library.Load()) return FALSE;
  if (m_digitizer && m_appliedFormat.Compare(m_format) == 0) {
    if (m_channel != m_appliedChannel) {
      m_library.MdigChannel(m_digitizer, ChannelWord(m_channel));
      m_appliedChannel = m_channel;
    }
    return TRUE;
  }
  if (m_digitizer) {
    FreeBuffers();
    m_library.MdigFree(m_digitizer);
    m_digitizer = 0;
    m_sensorWidth = m_sensorHeight = 0;
  }
  if (!m_library.MdigAlloc(m_library.GetSystem(), 0, m_format, 0x10000000, &m_digitizer) || !m_digitizer) {
    m_digitizer = 0;
    return FALSE;
  }
  m_appliedFormat = m_format;
  m_library.MdigChannel(m_digitizer, ChannelWord(m_channel));
  m_appliedChannel = m_channel;
  m_sensorWidth = static_cast<int>(m_library.MdigInquire(m_digitizer, kInquireWidth, nullptr)) / 4 * 4;
  m_sensorHeight = static_cast<int>(m_library.MdigInquire(m_digitizer, kInquireHeight, nullptr)) / 4 * 4;
  m_colourAnswer = m_library.MdigInquire(m_digitizer, kInquireColour, nullptr) ? TRUE : FALSE;
  m_frameWidth = std::min(m_frameWidth, m_sensorWidth);
  m_frameHeight = std::min(m_frameHeight, m_sensorHeight);
  CFrameGrabberCommon::SetOffsetX(m_offsetX);
  CFrameGrabberCommon::SetOffsetY(m_offsetY);
  m_library.MdigControl(m_digitizer, kScaleX, 1.0 / m_binningX);
  m_library.MdigControl(m_digitizer, kScaleY, 1.0 / m_binningY);
  SendWindow();
  m_library.MdigControl(m_digitizer, kControl4075, kOff);
  SendPicture();
  return TRUE;
}

void CMeteorIIGrabber::SendWindow() {
  if (!m_digitizer) return;
  m_library.MdigControl(m_digitizer, kSizeX, m_frameWidth);
  m_library.MdigControl(m_digitizer, kSizeY, m_frameHeight);
  m_library.MdigControl(m_digitizer, kStartX, WindowLeft());
  m_library.MdigControl(m_digitizer, kStartY, WindowTop());
}

void CMeteorIIGrabber::OnWindowChanged() {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  SendWindow();
}

void CMeteorIIGrabber::SendGain() {
  if (m_digitizer && !m_autoGain) m_library.MdigControl(m_digitizer, kGain, m_gain * 255);
}

void CMeteorIIGrabber::SendPicture() {
  if (!m_digitizer) return;
  if (HasHueSaturation()) {
    m_library.MdigReference(m_digitizer, kHueReference, ReferenceLevel(m_hue));
    m_library.MdigReference(m_digitizer, kSaturationReference, ReferenceLevel(m_saturation));
  }
  m_library.MdigReference(m_digitizer, kBrightnessReference, ReferenceLevel(m_brightness));
  m_library.MdigReference(m_digitizer, kContrastReference, ReferenceLevel(m_contrast));
  SendGain();
  m_library.MdigControl(m_digitizer, kAutoGain, m_autoGain ? kOn : kOff);
}

void CMeteorIIGrabber::SetHue(double value) {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  m_hue = ClampUnit(value);
  if (m_digitizer && HasHueSaturation()) m_library.MdigReference(m_digitizer, kHueReference, ReferenceLevel(m_hue));
}

void CMeteorIIGrabber::SetSaturation(double value) {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  m_saturation = ClampUnit(value);
  if (m_digitizer && HasHueSaturation())
    m_library.MdigReference(m_digitizer, kSaturationReference, ReferenceLevel(m_saturation));
}

void CMeteorIIGrabber::SetBrightness(double value) {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  m_brightness = ClampUnit(value);
  if (m_digitizer) m_library.MdigReference(m_digitizer, kBrightnessReference, ReferenceLevel(m_brightness));
}

void CMeteorIIGrabber::SetContrast(double value) {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  m_contrast = ClampUnit(value);
  if (m_digitizer) m_library.MdigReference(m_digitizer, kContrastReference, ReferenceLevel(m_contrast));
}

void CMeteorIIGrabber::SetGain(double value) {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  m_gain = ClampUnit(value);
  SendGain();
}

void CMeteorIIGrabber::SetAutoGain(BOOL on) {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  m_autoGain = on ? TRUE : FALSE;
  if (m_digitizer) m_library.MdigControl(m_digitizer, kAutoGain, m_autoGain ? kOn : kOff);
  SendGain();
}

BOOL CMeteorIIGrabber::PrepareGrab(CImageDataStore* store, BOOL continuous) {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  m_zeroCopy = FALSE;
  if (!m_digitizer || !store) return FALSE;
  m_library.MdigControl(m_digitizer, kScaleX, 1.0 / m_binningX);
  m_library.MdigControl(m_digitizer, kScaleY, 1.0 / m_binningY);
  const int width = m_frameWidth / m_binningX, height = m_frameHeight / m_binningY;
  if (continuous) {
    const CImageGeometry geometry = store->GetGeometry();
    const int samples = static_cast<int>(geometry.m_nSamples), lines = static_cast<int>(geometry.m_nLines);
    if (m_buffers[0].Allocate(m_library, width, height, samples, lines, m_colourAnswer) &&
        m_buffers[1].Allocate(m_library, width, height, samples, lines, m_colourAnswer)) {
      m_zeroCopy = TRUE;
      return TRUE;
    }
  }
  if (m_buffers[0].Allocate(m_library, width, height, width, height, m_colourAnswer) &&
      m_buffers[1].Allocate(m_library, width, height, width, height, m_colourAnswer))
    return TRUE;
  FreeBuffers();  // no grab on half of the buffers
  return FALSE;
}

BOOL CMeteorIIGrabber::StartSingleGrab(CFrameGrabberJob*) {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  if (!m_digitizer || !m_buffers[0].GetBuffer()) return FALSE;
  m_currentB = FALSE;
  m_library.MdigControl(m_digitizer, kGrabMode, 1.0);
  m_library.MdigGrab(m_digitizer, m_buffers[0].GetBuffer());
  ++m_frames;
  return TRUE;
}

BOOL CMeteorIIGrabber::StartNextGrab(CFrameGrabberJob*) {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  if (!m_digitizer || !m_buffers[0].GetBuffer() || !m_buffers[1].GetBuffer()) return FALSE;
  m_currentB = !m_currentB;
  m_library.MdigControl(m_digitizer, kGrabMode, 2.0);
  m_library.MdigGrab(m_digitizer, m_buffers[m_currentB ? 0 : 1].GetBuffer());
  ++m_frames;
  return TRUE;
}

BOOL CMeteorIIGrabber::CopyFrame(CImageDataStore* store, BOOL continuous) {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  if (!store) return FALSE;
  const CImageGeometry* geometry = nullptr;
  ImageWord* root = store->LockData(&geometry);
  if (!root) return FALSE;
  for (CMilGrabBuffer& buffer : m_buffers) buffer.Restore();
  // The buffer to read is the one not grabbed into last.
  CMilGrabBuffer& read = m_buffers[m_currentB ? 1 : 0];
  BOOL ok = FALSE;
  if (continuous && m_zeroCopy) ok = read.Install(m_library, store, root, *geometry);
  if (!ok) {
    ok = TRUE;
    const int bands = read.IsColour() ? 3 : 1;
    for (int k = 0; k < bands; ++k) {
      const int channel = read.IsColour()
                              ? store->GetCameraChannel(static_cast<CImageDataStore::CameraChannel>(1 + k))
                              : store->GetCameraChannel(CImageDataStore::kCameraGrey);
      ok = CopyGrabFrame(root, *geometry, channel, read.Band(m_library, k)) && ok;
    }
  }
  store->UnlockData();
  return ok;
}

BOOL CMeteorIIGrabber::EndGrab(CFrameGrabberJob*, CImageDataStore* store, BOOL continuous) {
  if (continuous) return CopyFrame(store, FALSE);
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  for (CMilGrabBuffer& buffer : m_buffers) buffer.Restore();
  return TRUE;
}
