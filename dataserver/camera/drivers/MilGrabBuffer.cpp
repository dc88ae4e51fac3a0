#include "dataserver/camera/drivers/MilGrabBuffer.h"

#include "dataserver/camera/drivers/MilLibrary.h"
#include "dataserver/image/ImageDataStore.h"

namespace {
constexpr long kBufferWidth = 1002, kBufferHeight = 1003;
constexpr long kBufferAddress = static_cast<long>(0x80000000u), kBufferPitch = 0x08000000;
constexpr long kBandRed = 0x1000, kBandGreen = 0x2000, kBandBlue = 0x4000;
}  // namespace

void CMilGrabBuffer::Free(CMilLibrary& library) {
  Restore();
  if (library.MbufFree) {
    for (MilId& band : m_bands)
      if (band) library.MbufFree(band);
    if (m_whole) library.MbufFree(m_whole);
    if (m_buffer) library.MbufFree(m_buffer);
  }
  m_bands[0] = m_bands[1] = m_bands[2] = 0;
  m_whole = m_buffer = 0;
  m_width = m_height = m_targetSamples = m_targetLines = 0;
}

BOOL CMilGrabBuffer::Allocate(CMilLibrary& library, int width, int height, int targetSamples, int targetLines,
                              BOOL colour) {
  if (m_buffer && width == m_width && height == m_height && targetSamples == m_targetSamples &&
      targetLines == m_targetLines && (colour != FALSE) == (m_colour != FALSE))
    return TRUE;
  Free(library);
  if (!library.IsLoaded()) return FALSE;
  const MilId system = library.GetSystem();
  bool ok;
  if (colour) {
    ok = library.MbufAllocColor(system, 3, width, height, 8, 0x14080C, &m_buffer) &&
         library.MbufChildColor2d(m_buffer, -1, 0, 0, width, height, &m_whole) &&
         library.MbufChildColor(m_buffer, kBandRed, &m_bands[0]) &&
         library.MbufChildColor(m_buffer, kBandGreen, &m_bands[1]) &&
         library.MbufChildColor(m_buffer, kBandBlue, &m_bands[2]);
  } else {
    ok = library.MbufAllocColor(system, 1, width, height, 8, 0x10000C, &m_buffer) &&
         library.MbufChildColor2d(m_buffer, -1, 0, 0, width, height, &m_whole) &&
         library.MbufChildColor(m_buffer, 0, &m_bands[0]);
  }
  if (!ok) {
    Free(library);
    return FALSE;
  }
  m_width = width, m_height = height, m_targetSamples = targetSamples, m_targetLines = targetLines;
  m_colour = colour;
  return TRUE;
}

GrabFrame CMilGrabBuffer::Band(CMilLibrary& library, int band) const {
  GrabFrame frame;
  if (band < 0 || band > 2 || !m_bands[band]) return frame;
  void* address = nullptr;
  library.MbufInquire(m_bands[band], kBufferAddress, &address);
  frame.data = static_cast<const BYTE*>(address);
  frame.width = static_cast<int>(library.MbufInquire(m_bands[band], kBufferWidth, nullptr));
  frame.height = static_cast<int>(library.MbufInquire(m_bands[band], kBufferHeight, nullptr));
  frame.pitch = static_cast<size_t>(library.MbufInquire(m_bands[band], kBufferPitch, nullptr));
  frame.bytesPerSample = 1;
  return frame;
}

BOOL CMilGrabBuffer::Install(CMilLibrary& library, CImageDataStore* store, ImageWord* root,
                             const CImageGeometry& geometry) {
  const int bands = m_colour ? 3 : 1;
  for (int k = 0; k < bands; ++k) {
    const int channel = m_colour ? store->GetCameraChannel(static_cast<CImageDataStore::CameraChannel>(1 + k))
                                 : store->GetCameraChannel(CImageDataStore::kCameraGrey);
    if (!m_tables[k].Install(store, root, geometry, channel, Band(library, k))) {
      Restore();
      return FALSE;
    }
  }
  return TRUE;
}

void CMilGrabBuffer::Restore() {
  for (CGrabLineTable& table : m_tables) table.Restore();
}
