/*
 * Serves the display code's engine calls from a plain TestImage in memory. Rendering scales by
 * whole-number division from the full bitmap size to the image size and writes the table colour of
 * the sample found, while the extent and mapping calls apply a single scale factor. The store
 * pointer is a TestImage address in disguise, converted back before the image is used. Counters
 * and the last overlay offset stay behind for the test to read.
 */
#include "dataserver/display/testing/LookupTableEngine.h"

#include "dataserver/display/DisplayBitmap.h"

namespace {
// Reverses TestImage::Store(), so it holds only for pointers made there.
TestImage* ImageOf(CImageDataStore* store) { return reinterpret_cast<TestImage*>(store); }
}  // namespace

int LookupTableEngine::IsStoreReadable(CImageDataStore* store) { return store && ImageOf(store)->readable; }

int LookupTableEngine::RenderDisplayBitmap(CDisplayBitmap* bitmap, CRowBuffer*, CRowBuffer*, CImageDataStore* store,
                                           CDisplayParameters*, double, WORD, BOOL) {
  if (!bitmap || !store) return 0;
  const TestImage& image = *ImageOf(store);
  ++renders;
  // Samples are found relative to the full size, not the visible part, so a scrolled bitmap shows
  // the right section: origin 10, x 5, full width 80 and image width 40 give 15 * 40 / 80 = sample
  // 7.
  const POINT origin = bitmap->GetVisibleOrigin();
  const int fullWidth = bitmap->GetFullWidth(), fullHeight = bitmap->GetFullHeight();
  if (fullWidth <= 0 || fullHeight <= 0) return 0;
  for (int y = 0; y < bitmap->GetVisibleHeight(); ++y)
    for (int x = 0; x < bitmap->GetVisibleWidth(); ++x) {
      const int sx = static_cast<int>(static_cast<long long>(origin.x + x) * image.width / fullWidth);
      const int sy = static_cast<int>(static_cast<long long>(origin.y + y) * image.height / fullHeight);
      const COLORREF c = image.ColourAt(sx, sy);
      BYTE* p = bitmap->GetBits() + static_cast<long long>(y) * bitmap->GetStride() + x * bitmap->GetBytesPerPixel();
      // A COLORREF has red in its low byte but the bitmap stores blue first, hence the reversed
      // order.
      p[0] = (c >> 16) & 0xFF, p[1] = (c >> 8) & 0xFF, p[2] = c & 0xFF;
    }
  return 1;
}

int LookupTableEngine::GetImageExtent(RECT* out, CDisplayParameters*, CImageDataStore* store, int kind, double scale,
                                      BOOL) {
  if (!out || !store) return 0;
  const TestImage& image = *ImageOf(store);
  // Adding 0.5 rounds to the nearest pixel: 5 samples at scale 0.5 become 3, not 2.
  if (kind == kOutputExtent)
    *out = RECT{0, 0, static_cast<LONG>(image.width * scale + 0.5), static_cast<LONG>(image.height * scale + 0.5)};
  else
    *out = RECT{0, 0, image.width, image.height};
  return 1;
}

int LookupTableEngine::MapImageToOutput(double[4], POINT in, POINT* out, CDisplayParameters*, CImageDataStore*,
                                        double scale, BOOL) {
  *out = POINT{static_cast<LONG>(in.x * scale), static_cast<LONG>(in.y * scale)};
  return 1;
}

int LookupTableEngine::MapOutputToImage(double[4], POINT in, POINT* out, CDisplayParameters*, CImageDataStore*,
                                        double scale, BOOL) {
  if (scale <= 0) return 0;
  *out = POINT{static_cast<LONG>(in.x / scale), static_cast<LONG>(in.y / scale)};
  return 1;
}

int LookupTableEngine::ScaleCoordinate(int outputSpan, int windowSpan, int value) {
  // An empty output span gives 0 instead of a division by zero.
  return outputSpan ? static_cast<int>(static_cast<long long>(value) * windowSpan / outputSpan) : 0;
}

int LookupTableEngine::UnscaleCoordinate(int windowSpan, int outputSpan, int value) {
  return windowSpan ? static_cast<int>(static_cast<long long>(value) * outputSpan / windowSpan) : 0;
}

int LookupTableEngine::RenderOverlayPass(CDisplayBitmap*, int xOffset, int yOffset, const RECT&, CRowBuffer*,
                                         CRowBuffer*, CDisplayParameters*, CImageDataStore*, BOOL) {
  ++secondPasses;
  lastPassOffset = POINT{xOffset, yOffset};
  return 1;
}
