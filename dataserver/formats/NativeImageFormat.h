#pragma once
// The native "KQV 7 (*.kqv)" row of the format table: it reads, recognises,
// previews and describes native image files through its own facade and is
// never offered for export (recordings are saved natively by the session).
#include "dataserver/formats/ImageFileFormat.h"
#include "dataserver/formats/NativeImageFile.h"

class CNativeImageFormat : public CImageFileFormat {
 public:
  CNativeImageFormat() = default;
  explicit CNativeImageFormat(CNativeImageFile::CodecFactory factory) : m_file(std::move(factory)) {}

  const char* GetName() const override { return "KQV 7 (*.kqv)"; }
  bool CanImport() const override { return true; }
  bool CanExport() const override { return false; }
  bool AppendFilter(CSafeString& filter, bool forExport) const override;
  int ReadGeometry(CImageGeometry& geometry, CImageDataStore* store, int imageIndex, double voxelSizes[3],
                   const char* fileName) override;
  // Silent: an unrecognised file gives no message.
  bool Recognize(const char* fileName, int* recognized) override;
  int ImportImages(CImageDataStore* destination, int a, int b, const char* fileName, const CImportSettings* settings,
                   CProgressThread* progress) override;
  // The thumbnail of the middle time point and plane.
  HBITMAP CreatePreview(const char* fileName, CWorkerThread* stopSource, int width, int height) override;
  bool DescribeFile(CSafeString& out, const char* fileName) override;

  CNativeImageFile& File() { return m_file; }

 private:
  CNativeImageFile m_file;
};
