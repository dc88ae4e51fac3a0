/*
 * Describes .bmp to code that works through CBitmapFileFormat. It both imports and exports and
 * adds no state of its own, so its calls need no order; the text of GetName also serves as the
 * export format's name.
 */
#pragma once
// The "BMP - Windows Bitmap (*.bmp)" row.
#include "dataserver/formats/BitmapFileFormat.h"

class CBmpFileFormat : public CBitmapFileFormat {
 public:
  const char* GetName() const override { return "BMP - Windows Bitmap (*.bmp)"; }
  bool CanImport() const override { return true; }
  bool CanExport() const override { return true; }
  bool AppendFilter(CSafeString& filter, bool forExport) const override;
  bool GetNameForExportFormat(CSafeString& out, enumExportFormats value) const override;
  int WriteBitmap(const char* fileName, const BYTE* dib, CProgressThread* progress) override;
  int ReadBitmap(DibPtr& dib, const char* fileName, CProgressThread* progress, CWorkerThread* stopSource) override;
  bool GetBitmapInfo(const char* fileName, LONG* width, LONG* height, int* bitsPerPixel) override;
};
