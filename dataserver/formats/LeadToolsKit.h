#pragma once
// The records and entry points of the run-time-loaded imaging kit, as the
// format handler calls them and a kit build must provide them. Rows of 24
// bits hold red, green, blue; a bitmap whose view perspective is
// kKitBottomLeft numbers its rows from the bottom.
#include <cstdint>

#include "platform/win/gdi/GdiTypes.h"

constexpr int32_t kKitBottomLeft = 2;

struct KitFileInfo {
  int32_t width;
  int32_t height;
  int32_t bitsPerPixel;
  int32_t format;  // the kit's code of the file's format
};

struct KitBitmapHandle {
  int32_t width;
  int32_t height;
  int32_t bitsPerPixel;
  int32_t bytesPerLine;
  int32_t viewPerspective;
  RGBQUAD colors[256];  // the bitmap's colour table (blue, green, red, 0)
  int32_t accessed;
  void* data;  // the kit's pixel block
};

extern "C" {
typedef int (*KitFileInfoFn)(const char* file, KitFileInfo* info);
typedef int (*KitLoadBitmapFn)(const char* file, KitBitmapHandle* bitmap, int bits, int order);
typedef int (*KitInitBitmapFn)(KitBitmapHandle* bitmap, int width, int height, int bits);
typedef int (*KitRowFn)(KitBitmapHandle* bitmap, BYTE* buffer, int row, int bytes);
typedef int (*KitBitmapFn)(KitBitmapHandle* bitmap);
typedef int (*KitCreateBitmapFn)(KitBitmapHandle* bitmap, int memory, int width, int height, int bits, int order,
                                 const RGBQUAD* palette, int bytesPerLine);
typedef int (*KitSaveBitmapFn)(const char* file, KitBitmapHandle* bitmap, int format, int bits, int qualityFactor);
}
