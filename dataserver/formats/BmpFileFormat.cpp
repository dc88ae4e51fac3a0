/*
 * Fits the free .bmp functions to the CBitmapFileFormat interface: reading, writing and their
 * results pass through unchanged, and no state is kept between calls.
 */
#include "dataserver/formats/BmpFileFormat.h"

#include "dataserver/formats/BmpFile.h"

bool CBmpFileFormat::AppendFilter(CSafeString& filter, bool) const { return AppendEntry(filter, "*.bmp"); }

bool CBmpFileFormat::GetNameForExportFormat(CSafeString& out, enumExportFormats value) const {
  if (value != eExportBmp) return false;
  out.Assign(GetName());
  return true;
}

int CBmpFileFormat::WriteBitmap(const char* fileName, const BYTE* dib, CProgressThread* progress) {
  return WriteBmpFile(fileName, dib, progress);
}

int CBmpFileFormat::ReadBitmap(DibPtr& dib, const char* fileName, CProgressThread* progress,
                               CWorkerThread* stopSource) {
  return ReadBmpFile(dib, fileName, progress, stopSource);
}

// Each output may be null, and none is written when the header is refused. A top-down bitmap
// stores its height negative, so -480 comes out as 480.
bool CBmpFileFormat::GetBitmapInfo(const char* fileName, LONG* width, LONG* height, int* bitsPerPixel) {
  BITMAPINFOHEADER h;
  if (!ReadBmpInfo(fileName, h)) return false;
  if (width) *width = h.biWidth;
  if (height) *height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  if (bitsPerPixel) *bitsPerPixel = h.biBitCount;
  return true;
}
