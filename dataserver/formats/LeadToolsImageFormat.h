#pragma once
// The common raster formats (TIFF, bitmaps, PCX, PSD, Sun raster, PICT,
// Targa, PNG, EPS, JPEG) through the imaging kit, loaded on first use from
// the installation folder. Without the kit it recognises no file, adds no
// filter entry and claims no name, so shared names reach the built-in rows.
#include <memory>
#include <string>

#include "dataserver/formats/BitmapFileFormat.h"
#include "dataserver/formats/LeadToolsApi.h"

class CLeadToolsImageFormat : public CBitmapFileFormat {
 public:
  const char* GetName() const override { return ""; }
  bool CanImport() const override { return true; }
  bool CanExport() const override { return true; }
  // A name of the loaded set's write table, case-sensitive.
  bool IsFormat(const char* name, int* isThis) const override;
  bool Recognize(const char* fileName, int* recognized) override;
  bool AppendFilter(CSafeString& filter, bool forExport) const override;
  bool GetNameForExportFormat(CSafeString& out, enumExportFormats value) const override;

  int ExportSeries(CImageDataStore* source, const char* fileName, const char* formatName,
                   const CExportSettings* settings, CProgressThread* progress) override;
  int ExportImage(CImageDataStore* source, const char* fileName, const char* formatName,
                  const CExportSettings* settings, CProgressThread* progress) override;
  int ExportWindowImages(CImageDataStore* source, const char* fileName, const char* formatName,
                         const CExportSettings* settings, CProgressThread* progress) override;

  int WriteBitmap(const char* fileName, const BYTE* dib, CProgressThread* progress) override;
  int ReadBitmap(DibPtr& dib, const char* fileName, CProgressThread* progress, CWorkerThread* stopSource) override;
  bool GetBitmapInfo(const char* fileName, LONG* width, LONG* height, int* bitsPerPixel) override;

  // Writes a 24-bit bitmap of a window in the format `formatName`; throws
  // 3385 without the kit, 3301 for another kind of bitmap.
  int WriteWindowBitmap(HBITMAP bitmap, const char* fileName, const char* formatName, CProgressThread* progress);

 private:
  // The kit, loaded on the first call; a failed load is tried again next time.
  LeadToolsApi* EnsureLoaded() const;

  mutable std::unique_ptr<LeadToolsApi> m_api;
  // The export's format name: the bitmap writes take their kit code and
  // quality from its row.
  std::string m_formatName;
};
