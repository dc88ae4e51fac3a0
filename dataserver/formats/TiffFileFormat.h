#pragma once
// The "TIF - Tagged Image File (*.tif)" (no compression) and "TIFLZW -
// Compressed TIFF (*.tif)" (LZW) rows: 8-bit and 24-bit pictures through
// libtiff, bottom-up BGR DIBs turned into top-down RGB rows and back; the
// DIB's pixels per metre become the file's resolution (pixels a centimetre).
#include "dataserver/formats/BitmapFileFormat.h"

class CTiffFileFormat : public CBitmapFileFormat {
 public:
  explicit CTiffFileFormat(bool compressed) : m_compressed(compressed) {}
  const char* GetName() const override;
  bool CanImport() const override { return !m_compressed; }
  bool CanExport() const override { return true; }
  bool AppendFilter(CSafeString& filter, bool forExport) const override;
  bool GetNameForExportFormat(CSafeString& out, enumExportFormats value) const override;
  int WriteBitmap(const char* fileName, const BYTE* dib, CProgressThread* progress) override;
  int ReadBitmap(DibPtr& dib, const char* fileName, CProgressThread* progress, CWorkerThread* stopSource) override;
  bool GetBitmapInfo(const char* fileName, LONG* width, LONG* height, int* bitsPerPixel) override;
  // Its files carry the DIB's pixels per metre as their resolution.
  bool WritesPixelSize() const override { return true; }

 private:
  bool m_compressed;
};
