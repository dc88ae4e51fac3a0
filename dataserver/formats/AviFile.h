#pragma once
// CAviFile: the stream and frame lists of one AVI movie (RIFF, numbers
// little-endian) for one format call, and the writer of uncompressed
// movies. Parsing checks every chunk against its list and the file, every
// frame against the file and every index entry against the stream list; a
// frame is decoded only from bytes inside its chunk into a picture of its
// stream's size. The object lives for one format call on one thread.
//
// Decoded frames are rows of the stream's width, top row first: one byte (an
// index) per pixel when decoded indexed, blue, green, red, 0 per pixel when
// decoded in colour.
#include <cstdint>
#include <vector>

#include "platform/base/WinTypes.h"

class CImageDataStore;
class CNativeFileSource;
class CProgressThread;
struct CExportSettings;

struct AviStream {
  uint32_t width = 0, height = 0;                // pixels
  uint32_t alignedWidth = 0, alignedHeight = 0;  // what the compression codes in
  uint32_t bitsPerPixel = 0;
  std::vector<uint8_t> colours;  // entries of blue, green, red, 0; empty when none
  uint32_t compression = 0;      // normalised: "RGB ", "RLE8" or "CRAM"
  bool topDown = false;          // uncompressed rows stored top row first
  bool video = false;
};

struct AviFrame {
  uint32_t stream = 0;
  uint64_t offset = 0;  // of the frame's data in the file
  uint32_t flags = 0;
  uint32_t size = 0;  // bytes of data, rounded up to even
};

class CAviFile {
 public:
  static constexpr uint32_t kKeyFrame = 0x10;
  static constexpr uint32_t Code(const char (&c)[5]) {
    return static_cast<uint32_t>(static_cast<uint8_t>(c[0])) | static_cast<uint32_t>(static_cast<uint8_t>(c[1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(c[2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(c[3])) << 24;
  }

  // True when the file is a RIFF AVI file whose chunks all lie inside it.
  bool Parse(CNativeFileSource& file);
  bool ParseFile(const char* fileName);
  const std::vector<AviStream>& Streams() const { return m_streams; }
  const std::vector<AviFrame>& Frames() const { return m_frames; }
  // The frames of accepted video streams with data: their largest size,
  // their count and the channels (3 when any is deeper than 8 bits, else
  // 1). False without one.
  bool GetFrameExtent(uint32_t& width, uint32_t& height, uint32_t& frames, uint32_t& channels) const;

  // 1 imported, 0 failed, -1 cancelled.
  int ImportFile(CImageDataStore* store, const char* fileName, CProgressThread* progress);
  // The frame chosen for previews (the first key frame from the middle on)
  // fitted into width x height; the caller deletes it.
  HBITMAP CreatePreviewFromFile(const char* fileName, int width, int height);

  // Movie export (1 written, 0 failed and reported, -1 cancelled); the file
  // is written beside its target and replaces it only when complete.
  int WriteSeriesFile(const char* fileName, CImageDataStore* store, const CExportSettings* settings,
                  CProgressThread* progress);
  int WriteImageFile(const char* fileName, CImageDataStore* store, const CExportSettings* settings,
                 CProgressThread* progress);
  int WriteWindowImagesFile(const char* fileName, CImageDataStore* store, const CExportSettings* settings,
                        CProgressThread* progress);
  // RIFF sizes are 32 bits; a smaller limit lets a test reach the refusal.
  void SetSizeLimit(uint64_t bytes) { m_sizeLimit = bytes; }

  // One frame's data decoded into `out` (resized); indexed asks for raw
  // indexes of a stream of 8 bits or less. `previous` is the caller's
  // picture of the stream's last frame, which Video 1 frames only change
  // where they code blocks. False for data that ends early, codes past the
  // picture or an unsupported form.
  static bool DecodeFrame(const AviStream& stream, const uint8_t* data, size_t bytes, bool indexed,
                          std::vector<uint8_t>& previous, std::vector<uint8_t>& out);

 private:
  bool Walk(CNativeFileSource& file, uint64_t begin, uint64_t end, int depth);
  bool ReadStreamFormat(CNativeFileSource& file, uint64_t at, uint32_t size);
  bool ReadIndex(CNativeFileSource& file, uint64_t at, uint32_t size);
  bool ValidFrame(const AviFrame& frame) const;
  int WriteFrames(const char* fileName, CImageDataStore& store, int firstPlane, int endPlane, int firstTime,
                  int endTime, const CExportSettings& settings, CProgressThread* progress);
  void Clear();

  std::vector<AviStream> m_streams;
  std::vector<AviFrame> m_frames;
  uint32_t m_announcedStreams = 0;
  uint32_t m_lastStreamType = 0;
  bool m_useIndex = false;
  bool m_cutMovie = false;  // the movie list runs past the file's end
  bool m_haveMainHeader = false;
  uint64_t m_moviPosition = 0;  // of the "movi" type of the movie list
  uint64_t m_fileSize = 0;
  uint64_t m_sizeLimit = 0xFFFFFFFFull + 8;
};
