#pragma once
// The "TIFF 12-bit (*.tif)" and "TIFF 16-bit (*.tif)" rows: uncompressed
// little-endian 16-bit TIFF files (grey, palette index or RGB, planar or
// chunky) read as 12-bit channels, with their numbered series as planes,
// and images of a recording or rendered window bitmaps written as 16-bit
// files. Holds no per-file state; the table (or an importer) owns it and
// uses it on one thread. Every file it writes goes beside its target and
// replaces it only when complete.
#include <string>
#include <vector>

#include "dataserver/formats/ImageFileFormat.h"
#include "dataserver/formats/Tiff16Header.h"

class CWorkerThread;

class CTiff16Format : public CImageFileFormat {
 public:
  enum Row { eTwelveBit, eSixteenBit, eSixteenBitHidden };
  explicit CTiff16Format(Row row, int sampleBits = 0) : m_row(row), m_b12Bit(row == eTwelveBit), m_nSampleBits(sampleBits) {}

  const char* GetName() const override;
  bool CanImport() const override { return m_row != eSixteenBitHidden; }
  bool CanExport() const override { return m_row != eSixteenBitHidden; }
  bool AppendFilter(CSafeString& filter, bool forExport) const override;
  bool GetNameForExportFormat(CSafeString& out, enumExportFormats value) const override;
  // Silent. True with *recognized 0 for another kind of file; false when
  // the file cannot be mapped or the pointer is null (reported).
  bool Recognize(const char* fileName, int* recognized) override;
  // The first file's size with one plane per file of its numbered series;
  // channels of type 12-bit; store and voxel sizes untouched.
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

  // 1 and the header for a valid file; 0 otherwise, with *notThisFormat set
  // (and 3364 unless silent) for a file of another kind, left 0 when the
  // file cannot be mapped.
  int ParseHeader(const char* fileName, Tiff16Info* info, BOOL silent, int* notThisFormat);
  // Image `imageIndex` of the store (plane-major over time points; an x-z
  // or x-t section for line recordings) as grey from channels[0] or RGB
  // from the three (-1: zeros). 1, 0 (reported) or -1 when stopped.
  int WriteImage(CImageDataStore* store, int imageIndex, const int channels[3], const char* fileName,
                 CProgressThread* progress, BOOL mono);
  // A bottom-up 24-bit pixel buffer (blue, green, red) as an RGB file.
  int WriteRgbBuffer(const BYTE* bits, int width, int stride, int height, const char* fileName,
                     CProgressThread* progress, const double pixelMetres[2] = nullptr);
  // A 24-bit bitmap as an RGB file.
  int WriteBitmap(HBITMAP bitmap, const char* fileName, CProgressThread* progress,
                  const double pixelMetres[2] = nullptr);

  // The file and its numbered successors that open (the first always).
  static std::vector<std::string> SeriesOf(const char* fileName);

 private:
  // Writes the file of `samples` (1 or 3) per pixel; `row` fills row r of
  // words (16-bit, already scaled) and returns false to fail the write. A
  // pixel size (metres, x and y, both above 0) is written as the resolution.
  template <class RowSource>
  int WriteFile(const char* fileName, uint32_t width, uint32_t height, int samples, CProgressThread* progress,
                const double pixelMetres[2], RowSource&& row);

  Row m_row;
  int m_b12Bit;
  int m_nSampleBits;
};
