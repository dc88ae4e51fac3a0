#pragma once
// The first picture of a saved frame file (a native file is a TIFF file):
// the 8-bit samples of one of its channels (the first when not named; a
// picture of several channels holds them side by side in each pixel or in
// planes of their own), row by row from the top.
#include <tiffio.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace yrel::frames {

struct Frame {
  int width = 0, height = 0;
  std::vector<unsigned char> samples;
};

inline bool ReadFrame(const char* path, Frame& frame, std::string& why, int channel = 0) {
  TIFFSetWarningHandler(nullptr);  // the native file's own tags
  TIFF* tiff = TIFFOpen(path, "r");
  if (!tiff) return why = "not a TIFF file", false;
  uint32_t width = 0, height = 0;
  uint16_t bits = 0, samplesPerPixel = 1, planar = PLANARCONFIG_CONTIG;
  TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samplesPerPixel);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
  // Side by side in each pixel, or one plane of samples per channel.
  const bool planes = planar == PLANARCONFIG_SEPARATE;
  const size_t rowBytes = size_t(width) * (planes ? 1 : samplesPerPixel);
  bool ok = width > 0 && height > 0 && bits == 8 && size_t(TIFFScanlineSize(tiff)) == rowBytes;
  if (!ok) why = "the first picture is not of 8-bit samples";
  if (ok && (channel < 0 || channel >= samplesPerPixel))
    ok = false, why = "the first picture has " + std::to_string(samplesPerPixel) + " channel(s)";
  frame.width = int(width), frame.height = int(height);
  frame.samples.resize(size_t(width) * height);
  std::vector<unsigned char> row(rowBytes);
  for (uint32_t y = 0; ok && y < height; ++y) {
    if (TIFFReadScanline(tiff, row.data(), y, planes ? uint16_t(channel) : 0) < 0) ok = false, why = "a row cannot be read";
    for (uint32_t x = 0; ok && x < width; ++x)
      frame.samples[size_t(y) * width + x] = row[planes ? x : size_t(x) * samplesPerPixel + channel];
  }
  TIFFClose(tiff);
  return ok;
}

// The full-size pictures of a saved stack (its planes, each of one 8-bit
// sample per channel, the channels stored one after the other) and the
// colour the file stores for each channel.
struct Stack {
  int width = 0, height = 0, planes = 0, channels = 0;
  std::vector<unsigned char> samples;  // plane, channel, row, sample
  std::vector<std::array<int, 3>> colours;
  int Sample(int plane, int channel, size_t pixel) const {
    return samples[(size_t(plane) * size_t(channels) + size_t(channel)) * size_t(width) * size_t(height) + pixel];
  }
};

// The colours of the main image's channels (0x00bbggrr each): the first
// directory's private tag points at the 512-byte information block, whose
// word at 108 is the offset of the colour table: its length, the number of
// colours, of names, the offset of the colours in it.
inline bool ReadStoredColours(const char* path, std::vector<std::array<int, 3>>& colours, std::string& why) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<unsigned char> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  auto le32 = [&](size_t at) {
    return at + 4 <= file.size() ? uint32_t(file[at]) | uint32_t(file[at + 1]) << 8 | uint32_t(file[at + 2]) << 16 |
                                       uint32_t(file[at + 3]) << 24
                                 : 0u;
  };
  auto le16 = [&](size_t at) { return at + 2 <= file.size() ? uint16_t(file[at] | file[at + 1] << 8) : uint16_t(0); };
  if (file.size() < 8 || le16(0) != 0x4949 || le16(2) != 42) return why = "not a little-endian TIFF file", false;
  const size_t ifd = le32(4);
  size_t info = 0;
  for (uint16_t e = 0, n = le16(ifd); e < n; ++e) {
    const size_t at = ifd + 2 + 12 * size_t(e);
    if (le16(at) == 34412 && le32(at + 4) >= 512) info = le32(at + 8);
  }
  const size_t table = info ? le32(info + 108) : 0;
  const uint32_t length = le32(table), count = le32(table + 4), first = le32(table + 12);
  if (!table || table + length > file.size() || first + 4 * size_t(count) > length) return why = "no colours", false;
  colours.clear();
  for (uint32_t c = 0; c < count; ++c) {
    const uint32_t colour = le32(table + first + 4 * c);
    colours.push_back({int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF)});
  }
  return true;
}

inline bool ReadStack(const char* path, Stack& stack, std::string& why) {
  if (!ReadStoredColours(path, stack.colours, why)) return false;
  TIFFSetWarningHandler(nullptr);
  TIFF* tiff = TIFFOpen(path, "r");
  if (!tiff) return why = "not a TIFF file", false;
  bool ok = true;
  do {
    uint32_t width = 0, height = 0, kind = 0;
    uint16_t bits = 0, samplesPerPixel = 1, planar = 1;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SUBFILETYPE, &kind);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samplesPerPixel);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
    if (kind != 0) continue;  // a thumbnail
    if (stack.planes == 0) stack.width = int(width), stack.height = int(height), stack.channels = samplesPerPixel;
    if (int(width) != stack.width || int(height) != stack.height || samplesPerPixel != stack.channels || bits != 8 ||
        (samplesPerPixel > 1 && planar != PLANARCONFIG_SEPARATE)) {
      ok = false, why = "the planes are not alike, of 8-bit samples stored channel by channel";
      break;
    }
    const size_t at = stack.samples.size();
    stack.samples.resize(at + size_t(width) * height * samplesPerPixel);
    for (uint16_t c = 0; ok && c < samplesPerPixel; ++c)
      for (uint32_t y = 0; ok && y < height; ++y)
        if (TIFFReadScanline(tiff, &stack.samples[at + (size_t(c) * height + y) * width], y, c) < 0)
          ok = false, why = "a row cannot be read";
    ++stack.planes;
  } while (ok && TIFFReadDirectory(tiff));
  TIFFClose(tiff);
  if (ok && stack.channels > int(stack.colours.size())) ok = false, why = "fewer colours than channels";
  return ok && stack.planes > 0;
}

}  // namespace yrel::frames
