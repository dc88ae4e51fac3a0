#pragma once
// One file format of the registry's table. Formats hold no state beyond the
// parameters the table gives them; the registry creates them afresh for
// every operation and owns them, on the calling thread.
#include "dataserver/foundation/SafeString.h"
#include "interfaces/dataserver/ExportFormats.h"
#include "platform/base/WinTypes.h"

class CImageGeometry;
class CImageDataStore;
class CProgressThread;
class CWorkerThread;
struct CExportSettings;
struct CImportSettings;

class CImageFileFormat {
 public:
  virtual const char* GetName() const = 0;
  // "%ld Bytes", "%.3lf kByte" or "%.3lf MByte"; false for a missing or empty file.
  virtual bool GetFileSizeText(CSafeString& out, const char* fileName) const;
  virtual ~CImageFileFormat() = default;

  virtual bool CanImport() const { return false; }
  virtual bool CanExport() const { return false; }
  // 1 on success; voxel sizes in metres.
  virtual int ReadGeometry(CImageGeometry& geometry, CImageDataStore* store, int imageIndex, double voxelSizes[3],
                           const char* fileName);
  virtual bool Recognize(const char* fileName, int* recognized);
  // Always true; *isThis when name is null or equals GetName exactly.
  virtual bool IsFormat(const char* name, int* isThis) const;
  // 1 done, -1 cancelled, 0 failed.
  virtual int ImportImages(CImageDataStore* destination, int a, int b, const char* fileName,
                           const CImportSettings* settings, CProgressThread* progress);
  virtual int ExportSeries(CImageDataStore* source, const char* fileName, const char* formatName,
                           const CExportSettings* settings, CProgressThread* progress);
  virtual int ExportImage(CImageDataStore* source, const char* fileName, const char* formatName,
                          const CExportSettings* settings, CProgressThread* progress);
  virtual int ExportWindowImages(CImageDataStore* source, const char* fileName, const char* formatName,
                                 const CExportSettings* settings, CProgressThread* progress);
  virtual HBITMAP CreatePreview(const char* fileName, CWorkerThread* stopSource, int width, int height);
  virtual bool DescribeFile(CSafeString& out, const char* fileName);
  virtual bool AppendFilter(CSafeString& filter, bool forExport) const = 0;
  // These answer only when IsFormat accepts the name.
  virtual bool IsFolderFormat(const char* name) const;
  virtual bool GetRatioChannels(int* channels, int* ratios, const char* name) const;
  virtual bool IsMovieFormat(const char* name) const;
  virtual bool WritesNumberedFiles(const char* name) const;
  virtual bool GetNameForExportFormat(CSafeString& out, enumExportFormats value) const;

 protected:
  bool Accepts(const char* name) const {
    int is = 0;
    return IsFormat(name, &is) && is;
  }
  // Appends "name|pattern|" unless the filter already holds that entry.
  bool AppendEntry(CSafeString& filter, const char* pattern) const;
  static bool AppendNamedEntry(CSafeString& filter, const char* name, const char* pattern);
};
