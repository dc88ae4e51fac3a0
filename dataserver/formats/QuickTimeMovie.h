#pragma once
// Movies in the QuickTime file format (numbers big-endian) read as
// recordings: the sample tables of the video tracks become a frame table,
// each frame one time point of one 8-bit channel (palette movies) or three
// (red, green, blue). Every table count is capped by its atom's size and
// every sample must lie inside the file before anything grows; a malformed
// movie fails. The object lives for one format call on one thread.
//
// The sample decoders unpack one video sample into a decode buffer that
// the caller owns and keeps from frame to frame (indexed output one byte
// per pixel, colour output blue, green, red and a fourth byte per pixel;
// rows of decode-width pixels, top row first). Every read stays inside the
// sample's bytes and every write inside width x height pixels: a malformed
// sample fails. They use no state of the object.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/base/WinTypes.h"

class CImageDataStore;
class CNativeFileSource;
class CProgressThread;
struct CExportSettings;

struct QtFrameRecord {
  uint32_t width, height;              // pixels
  uint32_t decodeWidth, decodeHeight;  // the decode buffer's rows and row length
  uint32_t decodeDepth;                // bits per pixel the decoder is chosen by
  uint32_t codec;
  uint32_t fileOffset, byteCount;
};

class CQuickTimeMovie {
 public:
  // 1 when the file holds at least one readable frame.
  int ParseFile(const char* fileName);
  int ParseAtoms(CNativeFileSource& file);
  // Largest width and height, frames, channels (3 when any frame is deeper
  // than 8 bits); 0 before a parse filled the table.
  int GetFrameExtent(uint32_t& width, uint32_t& height, uint32_t& frames, uint32_t& channels) const;
  void Clear() {
    m_frames.clear();
    m_palette.clear();
  }
  // 1 imported, 0 failed, -1 cancelled (the frames so far stay).
  int ImportFile(CImageDataStore* store, const char* fileName, CProgressThread* progress);
  int ImportFrames(CImageDataStore* store, CNativeFileSource& file, CProgressThread* progress);
  // The middle frame fitted into width x height; the caller deletes it.
  HBITMAP CreatePreviewFromFile(const char* fileName, int width, int height);
  HBITMAP CreatePreview(CNativeFileSource& file, int width, int height);

  // Movie export: frames as uncompressed samples, then the one video
  // track. The file is written beside its target and replaces it only when
  // complete. 1 written, 0 failed (a file that cannot be made is reported),
  // -1 cancelled. All planes and time points; the settings' one image; the
  // image window's renderings (all the first one's size).
  int WriteSeriesFile(const char* fileName, CImageDataStore* store, const CExportSettings* settings,
                      CProgressThread* progress);
  int WriteImageFile(const char* fileName, CImageDataStore* store, const CExportSettings* settings,
                     CProgressThread* progress);
  int WriteWindowImagesFile(const char* fileName, CImageDataStore* store, const CExportSettings* settings,
                            CProgressThread* progress);
  // Movies end before 4 GB; a smaller limit lets a test reach it.
  void SetSizeLimit(uint64_t bytes) { m_sizeLimit = bytes; }

  const std::vector<QtFrameRecord>& Frames() const { return m_frames; }
  // Empty or 256 entries of blue, green, red, 0.
  const std::vector<uint8_t>& Palette() const { return m_palette; }

  // The four-character code of a codec as it stands in the file.
  static constexpr uint32_t Code(const char (&c)[5]) {
    return static_cast<uint32_t>(static_cast<uint8_t>(c[0])) << 24 | static_cast<uint32_t>(static_cast<uint8_t>(c[1])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(c[2])) << 8 | static_cast<uint8_t>(c[3]);
  }
  // Whether a decoder writes one byte (palette index) per pixel.
  static bool IsIndexed(uint32_t codec, int depth);

  // 1 decoded, 0 failed or no decoder for the codec and depth. `palette`
  // (256 x blue, green, red, 0) may be null.
  static int DecodeSample(uint8_t* buffer, const uint8_t* sample, size_t bytes, int width, int height, int depth,
                          const uint8_t* palette, uint32_t codec);

  static int DecodeRaw1(uint8_t* out, const uint8_t* in, size_t bytes, int width, int height, const uint8_t* palette);
  static int DecodeRaw4(uint8_t* out, const uint8_t* in, size_t bytes, int width, int height, const uint8_t* palette);
  static int DecodeRaw8(uint8_t* out, const uint8_t* in, size_t bytes, int width, int height, const uint8_t* palette);
  static int DecodeRaw16(uint8_t* out, const uint8_t* in, size_t bytes, int width, int height, const uint8_t* palette);
  static int DecodeRaw24(uint8_t* out, const uint8_t* in, size_t bytes, int width, int height, const uint8_t* palette);
  static int DecodeRaw32(uint8_t* out, const uint8_t* in, size_t bytes, int width, int height, const uint8_t* palette);
  // Animation at depth 1, 2, 4, 8, 16, 24 or 32.
  static int DecodeAnimation(uint8_t* out, const uint8_t* in, size_t bytes, int width, int height, int depth);
  static int DecodeAppleVideo(uint8_t* out, const uint8_t* in, size_t bytes, int width, int height,
                              const uint8_t* palette);
  static int DecodeAppleGraphics(uint8_t* out, const uint8_t* in, size_t bytes, int width, int height,
                                 const uint8_t* palette);
  static int DecodePlanarRgb8(uint8_t* out, const uint8_t* in, size_t bytes, int width, int height,
                              const uint8_t* palette);
  static int DecodePlanarRgb24(uint8_t* out, const uint8_t* in, size_t bytes, int width, int height,
                               const uint8_t* palette);
  static int DecodeComponentVideo(uint8_t* out, const uint8_t* in, size_t bytes, int width, int height,
                                  const uint8_t* palette);

 private:
  bool DecodeFrame(CNativeFileSource& file, const QtFrameRecord& frame, std::vector<uint8_t>& sample,
                   uint8_t* buffer) const;

  int WriteFrames(const char* fileName, CImageDataStore& store, int firstPlane, int endPlane, int firstTime,
                  int endTime, const CExportSettings& settings, CProgressThread* progress);

  std::vector<QtFrameRecord> m_frames;
  std::vector<uint8_t> m_palette;
  uint64_t m_sizeLimit = 0xFFFFFFFFull;
};

// Microsoft Video 1 at 16 bits (4 x 4 blocks, bottom block row first) into
// blue, green, red, 0 pixels of rows of `width`, top row first. 1 decoded,
// 0 for data that ends early or codes past the picture.
int DecodeVideo1Rgb15(uint8_t* out, const uint8_t* in, size_t bytes, int width, int height, const uint8_t* palette);
