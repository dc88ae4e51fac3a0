#pragma once
// The directory of one native image sub-file as the acceptance rules find
// it: the information block, per stored plane where its strip offsets stand
// and how it is compressed, the same for the thumbnails, and the channel
// types. Built and owned by one reading operation.
#include <cstdint>
#include <vector>

#include "dataserver/formats/ImageInfoBlock.h"
#include "dataserver/formats/NativeFileSource.h"

enum NativeCompression : int {
  kStripRaw = 1,
  kStripLzw = 5,
  kStripLzwDifferenced = 6,
};

struct NativeDirectory {
  uint64_t base = 0;  // absolute offset of the sub-file
  ImageInfoBlock info;
  int width = 0, height = 0, planes = 0;  // W, H, N of the stored planes
  bool meanOfRegions = false;
  std::vector<uint64_t> stripOffsets;  // absolute position of each plane's strip-offset array
  std::vector<int> compression;
  std::vector<uint64_t> thumbOffsets;
  int thumbSamples = 0;
  std::vector<int> channelTypes;
  uint64_t colorMap = 0;  // absolute; 0 without

  // Reads and checks the directory of the sub-file at `base`; false when the
  // file is not a valid native file there.
  bool Read(CNativeFileSource& file, uint64_t base);
};
