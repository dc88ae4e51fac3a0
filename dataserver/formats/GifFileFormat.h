#pragma once
// The "GIF - CompuServe (*.gif)" row: pictures written as one interlaced
// GIF87a image with a 256-entry global table (24-bit pictures reduced to
// 256 colours first); GIF87a and GIF89a files read into 1, 4 or 8-bit
// bitmaps, every image painted at its place on the logical screen. A screen
// with a side longer than kMaxDibSide is refused by the reader and the
// information query.
#include "dataserver/formats/BitmapFileFormat.h"

class CGifFileFormat : public CBitmapFileFormat {
 public:
  const char* GetName() const override { return "GIF - CompuServe (*.gif)"; }
  bool CanImport() const override { return true; }
  bool CanExport() const override { return true; }
  bool AppendFilter(CSafeString& filter, bool forExport) const override;
  bool GetNameForExportFormat(CSafeString& out, enumExportFormats value) const override;
  int WriteBitmap(const char* fileName, const BYTE* dib, CProgressThread* progress) override;
  int ReadBitmap(DibPtr& dib, const char* fileName, CProgressThread* progress, CWorkerThread* stopSource) override;
  bool GetBitmapInfo(const char* fileName, LONG* width, LONG* height, int* bitsPerPixel) override;

  // The bitmap depth of a logical screen's table size field (flags & 7).
  static int DepthOfTableSize(int sizeField) { return sizeField == 0 ? 1 : sizeField <= 3 ? 4 : 8; }
  // Picture row of the k-th row in an interlaced image of `rows` rows.
  static uint32_t InterlacedRow(uint32_t k, uint32_t rows);
};
