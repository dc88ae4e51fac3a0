#pragma once
// The colocalisation parameter file (".col"): the region and threshold
// settings of the histogram view's colocalisation analysis. Binary,
// little-endian: the 52-byte header text with its zero, seven 32-bit
// fields (mask mode, quadrant selection, both thresholds x 255, both in
// intensity units, image regions present), three reserved zeros, then
// three blocks each after its 32-bit length: the scatter overlay block (A),
// the 256 x 256 scatter ink mask (B, 0 or 65536 bytes) and the image
// overlay block (C).
//
// A file is checked whole before anything of it is used: the header, each
// length inside the file, each overlay block's own total equal to its
// length, B 0 or 65536, nothing after C. Plain functions; any thread.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/WinTypes.h"

struct ColocalisationParameters {
  static constexpr const char* kHeader = "GK - KQV770 Colocalization Parameters, Version 1.00";
  static constexpr size_t kHeaderSize = 52;
  static constexpr size_t kMaskSize = 256 * 256;

  int32_t maskMode = 0;
  int32_t quadrantMode = 0;
  int32_t threshold1Of255 = 0, threshold2Of255 = 0;  // fraction x 255, truncated
  int32_t threshold1 = 0, threshold2 = 0;            // (range - 1) x fraction, truncated
  int32_t imageRegionsPresent = 0;
  std::vector<BYTE> scatterRegions;  // overlay block, or empty
  std::vector<BYTE> scatterMask;     // empty or kMaskSize bytes
  std::vector<BYTE> imageRegions;    // overlay block, or empty
};

// The file's bytes.
std::vector<BYTE> FormatColocalisationParameters(const ColocalisationParameters& parameters);
// TRUE with *out filled when the bytes are a whole, consistent file; else
// FALSE, *out untouched and the reason in *error (may be null).
BOOL ParseColocalisationParameters(const BYTE* data, size_t size, ColocalisationParameters* out,
                                   std::string* error = nullptr);
