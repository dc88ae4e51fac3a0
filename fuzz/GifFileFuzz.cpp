// A GIF file read through the GIF format: screen, frames, extensions and
// their LZW codes.
#include "dataserver/formats/GifFileFormat.h"
#include "fuzz/RasterFileFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::ReadRasterFile<CGifFileFormat>(data, size, ".gif");
}
