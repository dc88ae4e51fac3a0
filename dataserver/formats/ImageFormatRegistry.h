#pragma once
// The one list of the file formats the data server exports to and imports
// from, in the order of its table (every lookup takes the first row that
// qualifies). Created on the stack or as a dialog's member, on one thread;
// each operation marked "rebuilds" recreates the format objects, so no
// format outlives the next such call.
#include <memory>
#include <vector>

#include "dataserver/formats/ImageFileFormat.h"

class CImageFormatRegistry {
 public:
  CImageFormatRegistry() = default;

  // Rebuilds; false (reported) when memory runs out.
  bool Build();
  CImageFileFormat* FindImportFormat(const char* fileName, bool silent);
  CImageFileFormat* FindExportFormat(const char* formatName);

  // These rebuild the list first.
  int ReadGeometry(CImageGeometry& geometry, CImageDataStore* store, int imageIndex, double voxelSizes[3],
                   const char* fileName, bool silent);
  int ImportImages(CImageDataStore* store, int a, int b, const char* fileName, const CImportSettings* settings,
                   CProgressThread* progress);
  int Export(CImageDataStore* store, const char* fileName, const char* formatName, const CExportSettings* settings,
             CProgressThread* progress);
  bool BuildFilter(CSafeString& out, bool forExport);
  HBITMAP CreatePreview(const char* fileName, CWorkerThread* stopSource, int width, int height);
  bool DescribeFile(CSafeString& out, const char* fileName);
  bool GetNameForExportFormat(CSafeString& out, enumExportFormats value);

  // These work on the list of the last rebuilding call.
  bool IsFolderFormat(const char* name) const;
  bool GetRatioChannels(int* channels, int* ratios, const char* name) const;
  bool IsMovieFormat(const char* name) const;
  bool WritesNumberedFiles(const char* name) const;

  size_t FormatCount() const { return m_formats.size(); }
  CImageFileFormat* Format(size_t index) const { return m_formats[index].get(); }

 private:
  std::vector<std::unique_ptr<CImageFileFormat>> m_formats;
  bool m_movies = true;  // the movie rows are added only when set
};
