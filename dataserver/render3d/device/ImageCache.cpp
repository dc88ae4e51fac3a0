/*
 * Reads a rendered frame back from OpenGL, keeps it as tightly packed RGB rows and draws it again
 * on request. Store reads BGRA into a scratch buffer, packs it into the inherited array and
 * measures the speed of the whole transfer; Restore sends that array to the chosen buffer. Both
 * first set the neutral pixel state, because rows without padding are assumed throughout. The
 * binding's context must be current for either call.
 */
#include "dataserver/render3d/device/ImageCache.h"

#include <cstdint>
#include <cstring>
#include <new>

#include "dataserver/foundation/ErrorRegistry.h"
#include "platform/base/Clock.h"

namespace {

// Red, green, blue of a BGRA pixel in the low three bytes (bytes R, G, B).
uint32_t Rgb(const BYTE* pixel) {
  uint32_t value;
  std::memcpy(&value, pixel, 4);
  // The bytes 10 20 30 FF (hex) load as 0xFF302010 on a little-endian machine, swap to 0x102030FF
  // and shift to 0x00102030, which leaves red, 30, in the lowest byte.
  return __builtin_bswap32(value) >> 8;
}

}  // namespace

void PackBgraToRgb(const BYTE* bgra, BYTE* rgb, size_t pixels) {
  size_t i = 0;
  // Four pixels make three words.
  for (; i + 4 <= pixels; i += 4, bgra += 16, rgb += 12) {
    const uint32_t p0 = Rgb(bgra), p1 = Rgb(bgra + 4), p2 = Rgb(bgra + 8), p3 = Rgb(bgra + 12);
    // The first word takes p0 and the red of p1, the second the rest of p1 with red and green of
    // p2, the third the blue of p2 and all of p3.
    const uint32_t w0 = p0 | p1 << 24, w1 = p1 >> 8 | p2 << 16, w2 = p2 >> 16 | p3 << 8;
    std::memcpy(rgb, &w0, 4);
    std::memcpy(rgb + 4, &w1, 4);
    std::memcpy(rgb + 8, &w2, 4);
  }
  // The one to three pixels left over go byte by byte: of six pixels, four are packed above and
  // two here.
  for (; i < pixels; ++i, bgra += 4, rgb += 3) {
    rgb[0] = bgra[2];
    rgb[1] = bgra[1];
    rgb[2] = bgra[0];
  }
}

void SetNeutralPixelState(COpenGlBinding& gl, bool reading) {
  // With the default alignment of 4, a 5 pixel RGB row of 15 bytes would be taken as 16 and the
  // image would shear.
  gl.glPixelStorei(GL_PACK_ALIGNMENT, 1);
  gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl.glPixelStorei(reading ? GL_PACK_SWAP_BYTES : GL_UNPACK_SWAP_BYTES, 0);
  gl.glPixelStorei(reading ? GL_PACK_LSB_FIRST : GL_UNPACK_LSB_FIRST, 0);
  gl.glPixelStorei(reading ? GL_PACK_ROW_LENGTH : GL_UNPACK_ROW_LENGTH, 0);
  gl.glPixelTransferi(GL_MAP_COLOR, 0);
  gl.glPixelTransferi(GL_MAP_STENCIL, 0);
  gl.glPixelTransferi(GL_INDEX_SHIFT, 0);
  gl.glPixelTransferi(GL_INDEX_OFFSET, 0);
  for (GLenum scale : {GL_RED_SCALE, GL_GREEN_SCALE, GL_BLUE_SCALE, GL_ALPHA_SCALE, GL_DEPTH_SCALE})
    gl.glPixelTransferf(scale, 1.0f);
  for (GLenum bias : {GL_RED_BIAS, GL_GREEN_BIAS, GL_BLUE_BIAS, GL_ALPHA_BIAS, GL_DEPTH_BIAS})
    gl.glPixelTransferf(bias, 0.0f);
}

HRESULT CImageCache::Store(COpenGlBinding* binding, int width, int height, BOOL fromBackBuffer) {
  // Cleared first, so that each early return, the one for an empty size included, leaves the cache
  // invalid.
  m_valid = FALSE;
  if (!binding || width < 0 || height < 0) return RecordError(E_INVALIDARG);
  if (width == 0 || height == 0) return S_OK;
  // The array is made anew just when the frame size changes; its dimensions are rows, then bytes a
  // row.
  if (Rows() != height || RowBytes() != 3 * width) {
    if (!Create(1, 2, height, 3 * width)) return RecordError(E_OUTOFMEMORY);
  }
  LARGE_INTEGER frequency{}, start{}, end{};
  const BOOL timed = QueryPerformanceFrequency(&frequency) && QueryPerformanceCounter(&start);
  SetNeutralPixelState(*binding, true);
  binding->glReadBuffer(fromBackBuffer ? GL_BACK : GL_FRONT);
  if (HRESULT hr = COpenGlBinding::CheckGlError(binding); FAILED(hr)) return hr;
  // Mesa hands its own BGRA layout over with a plain copy, far faster than
  // its RGB conversion; the rows are packed to RGB here.
  const size_t pixels = static_cast<size_t>(width) * height;
  try {
    m_readBack.resize(pixels * 4);
  } catch (const std::bad_alloc&) {
    return RecordError(E_OUTOFMEMORY);
  }
  binding->glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, m_readBack.data());
  if (HRESULT hr = COpenGlBinding::CheckGlError(binding); FAILED(hr)) return hr;
  PackBgraToRgb(m_readBack.data(), static_cast<BYTE*>(GetData()), pixels);
  // The time includes the packing: 500,000 pixels in 10 ms give 5e7 a second. If the counter did
  // not advance, the previous rate stays.
  if (timed && QueryPerformanceCounter(&end) && end.QuadPart > start.QuadPart)
    m_transferRate = static_cast<double>(width) * height * static_cast<double>(frequency.QuadPart) /
                     static_cast<double>(end.QuadPart - start.QuadPart);
  m_valid = TRUE;
  return S_OK;
}

// Draws what the array holds without looking at m_valid, so a caller has to ask IsValid itself.
// The matrices and the depth test are left changed.
HRESULT CImageCache::Restore(COpenGlBinding* binding, BOOL intoBackBuffer) {
  if (!binding) return RecordError(E_INVALIDARG);
  if (Rows() == 0 || RowBytes() == 0) return S_OK;
  COpenGlBinding& gl = *binding;
  gl.glMatrixMode(GL_PROJECTION);
  gl.glLoadIdentity();
  gl.glMatrixMode(GL_MODELVIEW);
  gl.glLoadIdentity();
  // Under identity matrices this is the lower left corner of the viewport, where the first of the
  // bottom-up rows belongs.
  gl.glRasterPos3i(-1, -1, 0);
  gl.glDisable(GL_DEPTH_TEST);
  SetNeutralPixelState(gl, false);
  gl.glDrawBuffer(intoBackBuffer ? GL_BACK : GL_FRONT);
  if (HRESULT hr = COpenGlBinding::CheckGlError(binding); FAILED(hr)) return hr;
  gl.glDrawPixels(RowBytes() / 3, Rows(), GL_RGB, GL_UNSIGNED_BYTE, GetData());
  return COpenGlBinding::CheckGlError(binding);
}
