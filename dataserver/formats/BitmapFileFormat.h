#pragma once
// The raster rows of the format table: a picture travels as a packed DIB,
// written and read by the row's own file operations. Recognition and the
// import dialog's description come from the row's information query.
#include "dataserver/formats/ImageFileFormat.h"
#include "dataserver/formats/PackedDib.h"

class CBitmapFileFormat : public CImageFileFormat {
 public:
  bool Recognize(const char* fileName, int* recognized) override;
  // "%ld x %ld\n%ld bpp\n" and the size text.
  bool DescribeFile(CSafeString& out, const char* fileName) override;

  // 1 written, -1 cancelled, 0 failed; a failed or cancelled write keeps
  // the previous file and leaves no partial one.
  virtual int WriteBitmap(const char* fileName, const BYTE* dib, CProgressThread* progress) = 0;
  // 1 with a new DIB for the caller, -1 cancelled, 0 failed.
  virtual int ReadBitmap(DibPtr& dib, const char* fileName, CProgressThread* progress,
                         CWorkerThread* stopSource) = 0;
  virtual bool GetBitmapInfo(const char* fileName, LONG* width, LONG* height, int* bitsPerPixel) = 0;
};
