#pragma once
// The unnamed row of another imaging program's experiments: a folder of
// 2-D TIFF files listed by a binary index file ("lei"). Opening one TIFF
// of the experiment imports its whole series as one recording, pixels read
// through a private 12-bit TIFF reader or the 8-bit TIFF row. Import only;
// no name, so no filter entry. One thread.
#include <memory>

#include "dataserver/formats/ImageFileFormat.h"
#include "dataserver/formats/LeiIndexFile.h"

class CLeiExperimentFormat : public CImageFileFormat {
 public:
  CLeiExperimentFormat();
  ~CLeiExperimentFormat() override;
  const char* GetName() const override { return ""; }
  bool CanImport() const override { return true; }
  bool AppendFilter(CSafeString&, bool) const override { return true; }
  bool Recognize(const char* fileName, int* recognized) override;
  int ReadGeometry(CImageGeometry& geometry, CImageDataStore* store, int imageIndex, double voxelSizes[3],
                   const char* fileName) override;
  int ImportImages(CImageDataStore* destination, int a, int b, const char* fileName, const CImportSettings* settings,
                   CProgressThread* progress) override;
  HBITMAP CreatePreview(const char* fileName, CWorkerThread* stopSource, int width, int height) override;
  bool DescribeFile(CSafeString& out, const char* fileName) override;

 private:
  bool Find(const char* fileName, LeiSeriesInfo& info);
  bool IsTwelveBit(const char* fileName);
  std::unique_ptr<CImageFileFormat> m_tiff12, m_tiff8;
};
