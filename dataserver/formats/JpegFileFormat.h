#pragma once
// The JPEG rows: "JPEG - JPEG File Interchange Format (*.jpg)" reads, the
// three quality rows write. Pictures go through libjpeg one row at a time,
// bottom-up BGR DIBs turned into top-down RGB rows and back.
#include "dataserver/formats/BitmapFileFormat.h"

class CJpegFileFormat : public CBitmapFileFormat {
 public:
  enum Row { eInterchange, eBest, eMedium, eHighestCompression };
  explicit CJpegFileFormat(Row row);
  const char* GetName() const override;
  bool CanImport() const override { return m_row == eInterchange; }
  bool CanExport() const override { return m_row != eInterchange; }
  bool AppendFilter(CSafeString& filter, bool forExport) const override;
  bool GetNameForExportFormat(CSafeString& out, enumExportFormats value) const override;
  int WriteBitmap(const char* fileName, const BYTE* dib, CProgressThread* progress) override;
  int ReadBitmap(DibPtr& dib, const char* fileName, CProgressThread* progress, CWorkerThread* stopSource) override;
  bool GetBitmapInfo(const char* fileName, LONG* width, LONG* height, int* bitsPerPixel) override;

  double Quality() const { return m_quality; }
  // What jpeg_set_quality receives.
  int LibraryQuality() const { return static_cast<int>(m_quality * 100); }

 private:
  Row m_row;
  double m_quality;
};
