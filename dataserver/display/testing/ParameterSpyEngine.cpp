/*
 * Paints the visible bitmap in one solid colour and notes what the caller asked for. The image
 * size and colour come from the constructor, so the store is checked for null and remembered but
 * its contents are not read. Each accepted render overwrites the previous record, so a test sees
 * the last one together with the running count.
 */
#include "dataserver/display/testing/ParameterSpyEngine.h"

#include "dataserver/display/DisplayBitmap.h"

int ParameterSpyEngine::RenderDisplayBitmap(CDisplayBitmap* bitmap, CRowBuffer*, CRowBuffer*, CImageDataStore* store,
                                            CDisplayParameters* parameters, double, WORD, BOOL) {
  // Refused calls leave before the counter, so renders and the recorded values stay as they were.
  if (!bitmap || !store || !parameters) return 0;
  ++renders;
  // Values are copied rather than the pointer kept, so they can still be checked after the
  // parameters object has changed or gone.
  lastDisplayMode = parameters->m_displayMode;
  lastSectionX = parameters->m_sectionX, lastSectionY = parameters->m_sectionY, lastSectionZ = parameters->m_sectionZ;
  lastTimeIndex = parameters->m_timeIndex, lastPlane = parameters->m_plane;
  lastStore = store;
  for (int c = 0; c < 3; ++c) lastColours[c] = parameters->GetChannelColor(c);
  for (int y = 0; y < bitmap->GetVisibleHeight(); ++y)
    for (int x = 0; x < bitmap->GetVisibleWidth(); ++x) {
      BYTE* p = bitmap->GetBits() + static_cast<long long>(y) * bitmap->GetStride() + x * bitmap->GetBytesPerPixel();
      // The colour's low byte is red, while the bitmap wants blue first.
      p[0] = (colour_ >> 16) & 0xFF, p[1] = (colour_ >> 8) & 0xFF, p[2] = colour_ & 0xFF;
    }
  return 1;
}

int ParameterSpyEngine::GetImageExtent(RECT* out, CDisplayParameters*, CImageDataStore* store, int kind, double scale,
                                       BOOL) {
  if (!out || !store) return 0;
  // Only the output extent is scaled, rounding to the nearest pixel; other kinds report the
  // unscaled size.
  if (kind == kOutputExtent)
    *out = RECT{0, 0, static_cast<LONG>(width_ * scale + 0.5), static_cast<LONG>(height_ * scale + 0.5)};
  else
    *out = RECT{0, 0, width_, height_};
  return 1;
}

int ParameterSpyEngine::MapImageToOutput(double[4], POINT in, POINT* out, CDisplayParameters*, CImageDataStore*,
                                         double scale, BOOL) {
  *out = POINT{static_cast<LONG>(in.x * scale), static_cast<LONG>(in.y * scale)};
  return 1;
}

int ParameterSpyEngine::MapOutputToImage(double[4], POINT in, POINT* out, CDisplayParameters*, CImageDataStore*,
                                         double scale, BOOL) {
  // Rejects zero and negative scales before dividing, leaving the output point untouched.
  if (scale <= 0) return 0;
  *out = POINT{static_cast<LONG>(in.x / scale), static_cast<LONG>(in.y / scale)};
  return 1;
}

int ParameterSpyEngine::ScaleCoordinate(int outputSpan, int windowSpan, int value) {
  return outputSpan ? static_cast<int>(static_cast<long long>(value) * windowSpan / outputSpan) : 0;
}

int ParameterSpyEngine::UnscaleCoordinate(int windowSpan, int outputSpan, int value) {
  return windowSpan ? static_cast<int>(static_cast<long long>(value) * outputSpan / windowSpan) : 0;
}

int ParameterSpyEngine::RenderOverlayPass(CDisplayBitmap*, int, int, const RECT&, CRowBuffer*, CRowBuffer*,
                                          CDisplayParameters*, CImageDataStore*, BOOL) {
  // Reports success without drawing or counting, so overlay passes do not disturb the record of
  // the last render.
  return 1;
}
