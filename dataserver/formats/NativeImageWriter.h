#pragma once
// Saves up to three image data stores (the main image and its companions)
// into one native image file: a little-endian TIFF per image, chained through
// the information block. The save goes to a new file beside the target that
// replaces it only when every image is complete, so a failed or cancelled
// save leaves the previous file as it was and nothing of its own behind.
// One save per object at a time, on the caller's thread (a job thread).
#include <cstdint>
#include <string>
#include <vector>

#include "dataserver/foundation/ProgressThread.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/formats/LzwEncoderTables.h"

class CNativeFileSink;
class COleRecording;

class CNativeImageWriter {
 public:
  // 1 success, 0 failure (reported), -1 cancelled through the progress.
  int WriteImages(const char* fileName, CImageDataStore* store1, CImageDataStore* store2, CImageDataStore* store3,
                  CProgressThread* progress, BOOL compress);

  // The code of the last message reported; 0 when none.
  DWORD GetLastMessage() const { return m_lastMessage; }
  // Bytes an image may end at (the 32-bit offsets of the format); smaller
  // limits let a test reach the limit without writing gigabytes.
  void SetSizeLimit(uint64_t bytes) { m_sizeLimit = bytes; }
  // The recording whose parameters the main image carries as its scan
  // information; none (null) saves the file without that block.
  void SetRecording(COleRecording* recording) { m_recording = recording; }

 private:
  int WriteImage(CNativeFileSink& file, CImageDataStore& store, BOOL compress);
  int Report(DWORD code, const char* fileName);
  bool Cancelled();
  void Advance(double samples);

  std::string m_fileName;
  CProgressThread* m_progress = nullptr;
  double m_done = 0;
  uint64_t m_start = 0;        // start of the next image in the file
  int64_t m_previousNext = -1;  // file position of the previous image's next-image field
  uint64_t m_sizeLimit = 0x100000000ull;
  DWORD m_lastMessage = 0;
  COleRecording* m_recording = nullptr;
  CLzwEncoderTables m_tables;
};
