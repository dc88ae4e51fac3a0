#pragma once
// The first picture of a saved frame file (a native file is a TIFF file):
// the 8-bit samples of one of its channels (the first when not named; a
// picture of several channels holds them side by side in each pixel or in
// planes of their own), row by row from the top.
#include <tiffio.h>

#include <cstdint>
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

}  // namespace yrel::frames
