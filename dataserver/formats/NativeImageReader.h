#pragma once
// Reads one image of a native image file (index 0, 1 or 2 of its chain)
// into an image data store: its geometry, its attributes and its channel
// data, optionally reduced by integer steps in X and Y, Z and time and read
// as 8-bit channels. Every size and offset from the file is checked against
// the file before anything is allocated or read; a file that breaks a rule
// is reported as not valid and nothing of it is taken over. One operation
// per object at a time, on the caller's thread.
#include "dataserver/foundation/ProgressThread.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/formats/NativeDirectory.h"

class COleRecording;

class CNativeImageReader {
 public:
  // Steps are clamped to 1..10.
  void SetSteps(int xy, int z, int t);
  void SetEightBit(BOOL on) { m_eightBit = on; }

  BOOL ReadImageInfo(CImageGeometry* geometry, double* voxelSize, const char* fileName, int image, BOOL silent);
  BOOL ReadAttributes(CImageDataStore* store, const char* fileName, int image, BOOL silent);
  // 1 success, 0 failure, -1 cancelled.
  int ReadImageData(const char* fileName, CImageDataStore* store, CProgressThread* progress, int image, BOOL silent);
  // Image 0 into store1, 1 into store2, 2 into store3 (null ones skipped),
  // stopping at the first result other than 1.
  int ReadImages(const char* fileName, CImageDataStore* store1, CImageDataStore* store2, CImageDataStore* store3,
                 CProgressThread* progress, BOOL silent);

  // Fills a recording from the scan information of an image: TRUE with the
  // recording unchanged when the image has none. A block that runs past the
  // file is reported as not valid and leaves the recording unchanged; FALSE
  // also when the recording cannot create an item (the items before stay).
  BOOL ReadRecording(COleRecording* recording, const char* fileName, int image, BOOL silent);

  // The code of the last message reported (silent ones included); 0 when none.
  DWORD GetLastMessage() const { return m_lastMessage; }

 private:
  // 1 found, 0 the chain ends before the image (no message), -1 reported.
  int Locate(CNativeFileSource& file, const char* fileName, int image, BOOL silent, NativeDirectory& dir);
  int Report(DWORD code, const char* fileName, BOOL silent);
  void Reduced(const NativeDirectory& dir, int& x, int& y, int& z, int& t) const;
  int StoreType(const NativeDirectory& dir, int channel) const;
  int ReadPlanes(CNativeFileSource& file, const NativeDirectory& dir, CImageDataStore& store,
                 CProgressThread* progress);

  int m_xy = 1, m_z = 1, m_t = 1;
  BOOL m_eightBit = FALSE;
  DWORD m_lastMessage = 0;
};
