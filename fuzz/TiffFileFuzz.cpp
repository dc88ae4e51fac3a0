// A TIFF file read through the 8/24-bit TIFF format of the raster rows.
#include "dataserver/formats/TiffFileFormat.h"
#include "fuzz/RasterFileFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::ReadRasterFile<CTiffFileFormat>(data, size, ".tif", false);
}
