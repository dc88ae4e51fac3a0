// An experiment index file read series by series and searched for a name.
#include <cstddef>
#include <cstdint>
#include <string>

#include "dataserver/formats/LeiIndexFile.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::InputFile(".lei");
  if (!fuzz::WriteInput(path, data, size)) return 0;
  CNativeFileSource file;
  if (!file.Open(path.c_str())) return 0;
  LeiSeriesInfo info;
  std::vector<uint32_t> offsets;
  CLeiIndexFile::SeriesOffsets(file, offsets);
  for (size_t i = 0; i < offsets.size() && i < 4; ++i) CLeiIndexFile::ReadSeries(file, static_cast<int>(i), info);
  CLeiIndexFile::FindSeries(path, "a.tif", info);
  return 0;
}
