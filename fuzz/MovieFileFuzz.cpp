// A QuickTime movie read through its format row.
#include "dataserver/formats/QuickTimeFormat.h"
#include "fuzz/MovieFileFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzMovieFile<CQuickTimeFormat>(data, size, ".mov");
}
