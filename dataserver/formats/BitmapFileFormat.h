#pragma once
// The raster rows of the format table: a picture travels as a packed DIB,
// written and read by the row's own file operations. Recognition and the
// import dialog's description come from the row's information query.
#include <string>

#include "dataserver/formats/ImageFileFormat.h"
#include "dataserver/formats/PackedDib.h"

class CBitmapFileFormat : public CImageFileFormat {
 public:
  // One picture per time point and plane for frames, per time point for
  // line stacks, else one picture of the time points.
  static DWORD PictureCount(const CImageGeometry& geometry);
  // The name of export number i of n: "<name>%03d<ext>" when n > 1.
  static std::string NumberedName(const char* fileName, DWORD i, DWORD n);
  // The name after a numbered one ("x007.bmp" -> "x008.bmp"); false when
  // the name part does not end in three digits.
  static bool NextNumberedName(const std::string& fileName, std::string& next);

  int ReadGeometry(CImageGeometry& geometry, CImageDataStore* store, int imageIndex, double voxelSizes[3],
                   const char* fileName) override;
  int ImportImages(CImageDataStore* destination, int a, int b, const char* fileName, const CImportSettings* settings,
                   CProgressThread* progress) override;
  int ExportSeries(CImageDataStore* source, const char* fileName, const char* formatName,
                   const CExportSettings* settings, CProgressThread* progress) override;
  int ExportImage(CImageDataStore* source, const char* fileName, const char* formatName,
                  const CExportSettings* settings, CProgressThread* progress) override;
  // The gallery, window and full-resolution pictures of the settings'
  // image window, one file each (numbered for a series).
  int ExportWindowImages(CImageDataStore* source, const char* fileName, const char* formatName,
                         const CExportSettings* settings, CProgressThread* progress) override;
  bool Recognize(const char* fileName, int* recognized) override;
  // A DIB section fitted into width x height with the file's proportions;
  // none, without a message, for a file it cannot read.
  HBITMAP CreatePreview(const char* fileName, CWorkerThread* stopSource, int width, int height) override;
  // "%ld x %ld\n%ld bpp\n" and the size text.
  bool DescribeFile(CSafeString& out, const char* fileName) override;

  // 1 written, -1 cancelled, 0 failed; a failed or cancelled write keeps
  // the previous file and leaves no partial one.
  virtual int WriteBitmap(const char* fileName, const BYTE* dib, CProgressThread* progress) = 0;
  // 1 with a new DIB for the caller, -1 cancelled, 0 failed.
  virtual int ReadBitmap(DibPtr& dib, const char* fileName, CProgressThread* progress,
                         CWorkerThread* stopSource) = 0;
  virtual bool GetBitmapInfo(const char* fileName, LONG* width, LONG* height, int* bitsPerPixel) = 0;
  // Writes a 24-bit bitmap a view rendered; with a pixel size (metres, x
  // and y) for a row that writes one. 1, -1 or 0; throws on failure.
  virtual int ExportBitmapHandle(HBITMAP bitmap, const char* fileName, const char* formatName,
                                 CProgressThread* progress, const double pixelMetres[2] = nullptr);
  // Whether the row's files carry the picture's pixel size, which its DIBs
  // then hold as their pixels per metre (else the DIBs' standard density).
  virtual bool WritesPixelSize() const { return false; }
  // A read bitmap as the import takes it: 8 or 24 bits, bottom-up,
  // uncompressed; throws 3455.
  DibPtr Normalize(DibPtr dib, const char* fileName);

 protected:
  // Builds picture `picture` of the store (forced channel >= 0: that channel
  // alone, for spectral recordings) and writes it. Throws on failure.
  int RenderImageToBitmap(CImageDataStore* store, DWORD picture, int forcedChannel, const char* fileName,
                          const char* formatName, const CExportSettings& settings, CProgressThread* progress);
  // The DIB's pixels per metre from a pixel size (metres), for a row that
  // writes it; nothing for a size not above 0.
  void TakePixelSize(BYTE* dib, double x, double y) const;

 private:
  // The write's result; a failed write throws 3419 on a full drive, else 3385.
  int Written(int result, const char* fileName, const char* formatName);
};
