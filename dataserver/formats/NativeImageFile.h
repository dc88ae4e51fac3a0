#pragma once
// The native image file as its users hold it, by value: it creates its
// codec on first use (and deletes it with itself) and hands its reading
// settings to the codec before each reading call. One thread at a time.
#include <functional>
#include <memory>

#include "dataserver/formats/NativeImageCodec.h"

class CNativeImageFile {
 public:
  // Makes the codec; null when it cannot (the default one fails only when
  // memory runs out).
  using CodecFactory = std::function<CNativeImageCodec*()>;

  CNativeImageFile() = default;
  explicit CNativeImageFile(CodecFactory factory) : m_factory(std::move(factory)) {}
  CNativeImageFile(const CNativeImageFile&) = delete;
  CNativeImageFile& operator=(const CNativeImageFile&) = delete;

  // Limited to 1..10.
  void SetXYStep(int step) { m_xyStep = Limited(step); }
  void SetZStep(int step) { m_zStep = Limited(step); }
  void SetTimeStep(int step) { m_timeStep = Limited(step); }
  void SetEightBit(BOOL on) { m_eightBit = on; }
  int GetXYStep() const { return m_xyStep; }
  int GetZStep() const { return m_zStep; }
  int GetTimeStep() const { return m_timeStep; }
  BOOL GetEightBit() const { return m_eightBit; }

  // 1 success, 0 failure, -1 cancelled.
  int ReadImages(const char* fileName, CImageDataStore* store1, CImageDataStore* store2, CImageDataStore* store3,
                 CProgressThread* progress, BOOL silent);
  int WriteImages(const char* fileName, CImageDataStore* store1, CImageDataStore* store2, CImageDataStore* store3,
                  CProgressThread* progress, BOOL compress);
  // The caller deletes the bitmap. A negative index asks for the middle one.
  HBITMAP GetPreviewBitmap(const char* fileName, int timePoint, int plane, int left, int top, int right, int bottom,
                           HANDLE cancelEvent, BOOL silent);
  // Voxel sizes in metres.
  BOOL ReadImageInfo(CImageGeometry& geometry, double* voxelSize, const char* fileName, int image, BOOL silent);
  BOOL ReadAttributes(CImageDataStore* store, const char* fileName, BOOL withScanInfo, int image, BOOL silent);

  // The codec, once a call has made it; null before.
  CNativeImageCodec* GetCodec() const { return m_codec.get(); }

 private:
  static int Limited(int step) { return step < 1 ? 1 : step > 10 ? 10 : step; }
  // Makes the codec when there is none; reports and fails when it cannot.
  bool EnsureCodec(DWORD failureCode);
  void PassSettings();

  CodecFactory m_factory;
  std::unique_ptr<CNativeImageCodec> m_codec;
  int m_xyStep = 1, m_zStep = 1, m_timeStep = 1;
  BOOL m_eightBit = FALSE;
};
