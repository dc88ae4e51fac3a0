#pragma once
// The rows of the earlier generation's 8-bit TIFF layout: "KQV 6 - TIFF
// (*.tif)" reads grey, palette and RGB files with their information block
// (pixel sizes and scan kind), with their numbered series; "KQV 6 - TIFF RGB
// Planar (*.tif)" and "KQV 6 - TIFF Chunky (*.tif)" write 8-bit views of a
// recording's channels or rendered window bitmaps. Holds no per-file state;
// the table owns it and uses it on one thread. Every file it writes goes
// beside its target and replaces it only when complete.
#include <string>

#include "dataserver/formats/ImageFileFormat.h"
#include "dataserver/formats/Kqv6TiffHeader.h"

class CKqv6TiffFormat : public CImageFileFormat {
 public:
  enum Row { eReader, ePlanarWriter, eChunkyWriter };
  explicit CKqv6TiffFormat(Row row) : m_row(row), m_bChunky(row == eChunkyWriter) {}

  const char* GetName() const override;
  bool CanImport() const override { return m_row == eReader; }
  bool CanExport() const override { return m_row != eReader; }
  bool AppendFilter(CSafeString& filter, bool forExport) const override;
  bool GetNameForExportFormat(CSafeString& out, enumExportFormats value) const override;
  bool Recognize(const char* fileName, int* recognized) override;
  // Sizes from the information block (metres); planes or time points from
  // the numbered series.
  int ReadGeometry(CImageGeometry& geometry, CImageDataStore* store, int imageIndex, double voxelSizes[3],
                   const char* fileName) override;
  int ImportImages(CImageDataStore* destination, int a, int b, const char* fileName, const CImportSettings* settings,
                   CProgressThread* progress) override;
  HBITMAP CreatePreview(const char* fileName, CWorkerThread* stopSource, int width, int height) override;
  bool DescribeFile(CSafeString& out, const char* fileName) override;
  int ExportImage(CImageDataStore* source, const char* fileName, const char* formatName,
                  const CExportSettings* settings, CProgressThread* progress) override;
  int ExportSeries(CImageDataStore* source, const char* fileName, const char* formatName,
                   const CExportSettings* settings, CProgressThread* progress) override;
  int ExportWindowImages(CImageDataStore* source, const char* fileName, const char* formatName,
                         const CExportSettings* settings, CProgressThread* progress) override;

  // 1 for a valid file; 0 otherwise, with *notThisFormat set (and 3363
  // unless silent) for a file of another kind.
  int ParseHeader(const char* fileName, Kqv6TiffInfo* info, BOOL silent, int* notThisFormat);
  // Image `imageIndex` of the store as 8-bit grey or RGB (planar unless
  // chunky), with the information block when one is given.
  int WriteImage(CImageDataStore* store, int imageIndex, const int channels[3], const char* fileName,
                 const BYTE* infoBlock, int infoSize, CProgressThread* progress, BOOL chunky, BOOL mono);
  // A bottom-up 24-bit pixel buffer (blue, green, red) as an RGB file.
  int WriteRgbBuffer(const BYTE* bits, int width, int stride, int height, const char* fileName, const BYTE* infoBlock,
                     int infoSize, CProgressThread* progress, BOOL chunky);
  // A 24-bit bitmap as an RGB file; the store gives the pixel sizes.
  int WriteBitmap(CImageDataStore* store, HBITMAP bitmap, const char* fileName, CProgressThread* progress,
                  const double pixelMetres[2]);

 private:
  // The information block of an export: flags from the store and the
  // channels written; third size in micrometres or seconds.
  static void ExportBlock(CImageDataStore& store, BYTE* block, int channelsWritten, int imageIndex, double third);

  Row m_row;
  int m_bChunky;
};
