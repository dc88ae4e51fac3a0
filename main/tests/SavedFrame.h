#pragma once
// The first picture of a saved frame file (a native file is a TIFF file):
// its 8-bit grey samples, row by row from the top.
#include <tiffio.h>

#include <cstdint>
#include <string>
#include <vector>

namespace yrel::frames {

struct Frame {
  int width = 0, height = 0;
  std::vector<unsigned char> samples;
};

inline bool ReadFrame(const char* path, Frame& frame, std::string& why) {
  TIFFSetWarningHandler(nullptr);  // the native file's own tags
  TIFF* tiff = TIFFOpen(path, "r");
  if (!tiff) return why = "not a TIFF file", false;
  uint32_t width = 0, height = 0;
  uint16_t bits = 0, samplesPerPixel = 1;
  TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samplesPerPixel);
  bool ok = width > 0 && height > 0 && bits == 8 && samplesPerPixel == 1 &&
            size_t(TIFFScanlineSize(tiff)) == size_t(width);
  if (!ok) why = "the first picture is not of 8-bit grey samples";
  frame.width = int(width), frame.height = int(height);
  frame.samples.resize(size_t(width) * height);
  for (uint32_t y = 0; ok && y < height; ++y)
    if (TIFFReadScanline(tiff, &frame.samples[size_t(y) * width], y) < 0) ok = false, why = "a row cannot be read";
  TIFFClose(tiff);
  return ok;
}

}  // namespace yrel::frames
