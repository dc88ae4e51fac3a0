// One movie sample through the sample decoders: the first byte picks the
// codec and depth, the second and third the picture's size in blocks; the
// decode buffer is exactly the picture, so a stray write is caught.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "dataserver/formats/QuickTimeMovie.h"

namespace {

struct Decoder {
  uint32_t codec;  // 0: Video 1
  int depth;
};

const Decoder kDecoders[] = {
    {CQuickTimeMovie::Code("raw "), 1},  {CQuickTimeMovie::Code("raw "), 4},  {CQuickTimeMovie::Code("raw "), 8},
    {CQuickTimeMovie::Code("raw "), 16}, {CQuickTimeMovie::Code("raw "), 24}, {CQuickTimeMovie::Code("raw "), 32},
    {CQuickTimeMovie::Code("rle "), 1},  {CQuickTimeMovie::Code("rle "), 2},  {CQuickTimeMovie::Code("rle "), 4},
    {CQuickTimeMovie::Code("rle "), 8},  {CQuickTimeMovie::Code("rle "), 16}, {CQuickTimeMovie::Code("rle "), 24},
    {CQuickTimeMovie::Code("rle "), 32}, {CQuickTimeMovie::Code("rpza"), 16}, {CQuickTimeMovie::Code("smc "), 8},
    {CQuickTimeMovie::Code("8BPS"), 8},  {CQuickTimeMovie::Code("8BPS"), 24}, {CQuickTimeMovie::Code("yuv2"), 24},
    {0, 16},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const Decoder& d = kDecoders[data[0] % (sizeof kDecoders / sizeof kDecoders[0])];
  const int width = 4 * (1 + data[1] % 16), height = 4 * (1 + data[2] % 16);
  std::vector<uint8_t> buffer(static_cast<size_t>(width) * height * 4);
  const uint8_t* sample = data + 3;
  const size_t bytes = size - 3;
  std::vector<uint8_t> copy(sample, sample + bytes);  // exact bounds for the reads
  if (d.codec == 0)
    DecodeVideo1Rgb15(buffer.data(), copy.data(), copy.size(), width, height, nullptr);
  else
    CQuickTimeMovie::DecodeSample(buffer.data(), copy.data(), copy.size(), width, height, d.depth, nullptr, d.codec);
  return 0;
}
