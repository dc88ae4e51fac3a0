#pragma once
// Carries the four reading settings of a native image file and hands each
// operation to the reader, the writer or the thumbnail preview. Owned by
// one CNativeImageFile, used on its owner's thread, deleted with it.
#include <memory>

#include "dataserver/formats/NativeFilePreview.h"
#include "dataserver/formats/NativeImageReader.h"
#include "dataserver/formats/NativeImageWriter.h"

class CNativeImageCodec {
 public:
  // Without a preview the stored thumbnails are read from the file.
  explicit CNativeImageCodec(std::unique_ptr<CNativeFilePreview> preview = nullptr);
  virtual ~CNativeImageCodec();

  // 1 success, 0 failure, -1 cancelled.
  virtual int WriteImages(const char* fileName, CImageDataStore* store1, CImageDataStore* store2,
                          CImageDataStore* store3, CProgressThread* progress, BOOL compress);
  virtual BOOL ReadImageInfo(CImageGeometry* geometry, double* voxelSize, const char* fileName, int image,
                             BOOL silent);
  // A bitmap the caller deletes, or null.
  virtual HBITMAP GetPreviewBitmap(const char* fileName, int timePoint, int plane, int left, int top, int right,
                                   int bottom, HANDLE cancelEvent, BOOL silent);
  virtual int ReadImages(const char* fileName, CImageDataStore* store1, CImageDataStore* store2,
                         CImageDataStore* store3, CProgressThread* progress, BOOL silent);
  virtual BOOL ReadAttributes(CImageDataStore* store, const char* fileName, BOOL withScanInfo, int image,
                              BOOL silent);
  // Stored as given; the reader limits them.
  virtual void SetXYStep(int step) { m_xyStep = step; }
  virtual void SetZStep(int step) { m_zStep = step; }
  virtual void SetTimeStep(int step) { m_timeStep = step; }
  virtual void SetEightBit(BOOL on) { m_eightBit = on; }

  int GetXYStep() const { return m_xyStep; }
  int GetZStep() const { return m_zStep; }
  int GetTimeStep() const { return m_timeStep; }
  BOOL GetEightBit() const { return m_eightBit; }

 private:
  void Configure(CNativeImageReader& reader) const;

  int m_xyStep = 1, m_zStep = 1, m_timeStep = 1;
  BOOL m_eightBit = FALSE;
  std::unique_ptr<CNativeFilePreview> m_preview;
};

// A device-independent section bitmap with the pixels of a packed bitmap;
// null when the screen or the bitmap cannot be had. The first form says
// nothing; the second reports a missing screen as low memory and a refused
// bitmap with the system's text (both silent on request), as a preview does.
HBITMAP CreateBitmapFromPackedDib(const BYTE* dib);
HBITMAP CreateBitmapFromPackedDib(const BYTE* dib, BOOL silent);

// Fault places of the preview's bitmap (AllocationFaults.h).
inline constexpr const char* kPreviewScreenDcAllocation = "preview screen device context";
inline constexpr const char* kPreviewBitmapAllocation = "preview bitmap";
