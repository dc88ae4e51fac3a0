#pragma once
// The "AVI - Video for Windows (*.avi)" row of the format table: movies are
// recognised, described, previewed and imported as recordings, one time
// point per frame, and recordings and window renderings are written as
// uncompressed movies. Holds no state: every call works on a CAviFile of
// its own.
#include "dataserver/formats/ImageFileFormat.h"

class CAviFileFormat : public CImageFileFormat {
 public:
  const char* GetName() const override { return "AVI - Video for Windows (*.avi)"; }
  bool CanImport() const override { return true; }
  bool CanExport() const override { return true; }
  bool GetNameForExportFormat(CSafeString& out, enumExportFormats value) const override;
  int ExportSeries(CImageDataStore* source, const char* fileName, const char* formatName,
                   const CExportSettings* settings, CProgressThread* progress) override;
  int ExportImage(CImageDataStore* source, const char* fileName, const char* formatName,
                  const CExportSettings* settings, CProgressThread* progress) override;
  int ExportWindowImages(CImageDataStore* source, const char* fileName, const char* formatName,
                         const CExportSettings* settings, CProgressThread* progress) override;
  bool AppendFilter(CSafeString& filter, bool forExport) const override;
  // Image 0 only: 1 channel (every stream 8 bits or less) or 3, the frames
  // as time points, one plane, the largest frame.
  int ReadGeometry(CImageGeometry& geometry, CImageDataStore* store, int imageIndex, double voxelSizes[3],
                   const char* fileName) override;
  bool Recognize(const char* fileName, int* recognized) override;
  int ImportImages(CImageDataStore* destination, int a, int b, const char* fileName, const CImportSettings* settings,
                   CProgressThread* progress) override;
  HBITMAP CreatePreview(const char* fileName, CWorkerThread* stopSource, int width, int height) override;
  // "width x height x frames\n\n" and the size text.
  bool DescribeFile(CSafeString& out, const char* fileName) override;
  bool IsMovieFormat(const char* name) const override { return Accepts(name); }
  bool WritesNumberedFiles(const char*) const override { return false; }
};
